// How two paired check constraints differ, search condition included.
#pragma once

#include "delta/ConstraintDelta.h"

#include <memory>

namespace orvo::schema {
class CheckConstraint;
}

namespace orvo::delta {

class CkDelta : public ConstraintDelta {
public:
    CkDelta(const schema::CheckConstraint* oldConstraint, const schema::CheckConstraint* newConstraint) noexcept;
    CkDelta(const CkDelta&) = default;
    ~CkDelta() override;

    /// Null when equivalent. The conditions are equal when they agree trimmed, or when the working
    /// text normalised equals the reference text normalised through the column renames.
    static std::unique_ptr<CkDelta> compare(const schema::CheckConstraint* oldConstraint,
                                            const schema::CheckConstraint* newConstraint, const DeltaOptions& options);

    const schema::TableConstraint* getOldConstraint() const override;
    const schema::TableConstraint* getNewConstraint() const override;
    bdt::Boolean getSearchConditionDiffers() const noexcept { return searchConditionDiffers_; }

    bool attributesDiffer() const override { return commonAttributesDiffer(); }
    bool isEquivalent() const override { return commonIsEquivalent() && !searchConditionDiffers_.isTrue(); }
    const wchar_t* getElementTag() const override { return L"check-constraint"; }
    /// The "search-condition" text element when the condition was compared.
    void writeExtraElements(std::wostream& out, unsigned level, unsigned indent,
                            const DeltaOptions* options) const override;

private:
    const schema::CheckConstraint* old_;
    const schema::CheckConstraint* new_;
    bdt::Boolean searchConditionDiffers_;
};

} // namespace orvo::delta
