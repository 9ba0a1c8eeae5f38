// How the NOT NULL constraints of two paired columns differ; their column is never compared.
#pragma once

#include "delta/ConstraintDelta.h"

#include <memory>

namespace orvo::schema {
class NotNullConstraint;
}

namespace orvo::delta {

// Adds the two typed constraint pointers to ConstraintDelta. The difference flags and the tests on
// them come from the base class.
class NNDelta : public ConstraintDelta {
public:
    NNDelta(const schema::NotNullConstraint* oldConstraint, const schema::NotNullConstraint* newConstraint) noexcept;
    // Copies the pointers and not the constraints; compare() uses it to return its local result.
    NNDelta(const NNDelta&) = default;
    ~NNDelta() override;

    /// Null when equivalent.
    static std::unique_ptr<NNDelta> compare(const schema::NotNullConstraint* oldConstraint,
                                            const schema::NotNullConstraint* newConstraint,
                                            const DeltaOptions& options);

    const schema::TableConstraint* getOldConstraint() const override;
    const schema::TableConstraint* getNewConstraint() const override;
    bool attributesDiffer() const override { return commonAttributesDiffer(); }
    // Answers from the state that compareCommon() has filled, so the result means nothing before
    // that call.
    bool isEquivalent() const override { return commonIsEquivalent(); }
    const wchar_t* getElementTag() const override { return L"not-null"; }

private:
    // Kept in the concrete type, while the getters hand them out as TableConstraint. The delta
    // does not delete them, so the constraints must outlive it.
    const schema::NotNullConstraint* old_;
    const schema::NotNullConstraint* new_;
};

} // namespace orvo::delta
