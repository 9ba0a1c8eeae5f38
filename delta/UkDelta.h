// How two paired primary or unique keys differ, their type and supporting index included.
#pragma once

#include "delta/ConstraintDelta.h"

#include <memory>

namespace orvo::schema {
class UniqueConstraint;
}

namespace orvo::delta {

class UkDelta : public ConstraintDelta {
public:
    UkDelta(const schema::UniqueConstraint* oldConstraint, const schema::UniqueConstraint* newConstraint) noexcept;
    UkDelta(const UkDelta&) = default;
    ~UkDelta() override;

    /// Null when equivalent. The index column order stays null unless both keys have a supporting index.
    static std::unique_ptr<UkDelta> compare(const schema::UniqueConstraint* oldConstraint,
                                            const schema::UniqueConstraint* newConstraint, const DeltaOptions& options);

    const schema::TableConstraint* getOldConstraint() const override;
    const schema::TableConstraint* getNewConstraint() const override;
    /// Primary key against unique key.
    bdt::Boolean getConstraintTypeDiffers() const noexcept { return constraintTypeDiffers_; }
    /// The supporting indexes' column lists differ.
    bdt::Boolean getIndexColumnOrderDiffers() const noexcept { return indexColumnOrderDiffers_; }

    bool attributesDiffer() const override;
    bool isEquivalent() const override;
    const wchar_t* getElementTag() const override { return L"unique-key"; }
    void writeExtraProperties(std::wostream& out, unsigned level, unsigned indent,
                              const DeltaOptions* options) const override;

private:
    const schema::UniqueConstraint* old_;
    const schema::UniqueConstraint* new_;
    bdt::Boolean constraintTypeDiffers_;
    bdt::Boolean indexColumnOrderDiffers_;
};

} // namespace orvo::delta
