// How two paired foreign keys differ, their referenced keys and rules included.
#pragma once

#include "delta/ConstraintDelta.h"

#include <memory>

namespace orvo::schema {
class ForeignKey;
}

namespace orvo::delta {

class FkDelta : public ConstraintDelta {
public:
    FkDelta(const schema::ForeignKey* oldConstraint, const schema::ForeignKey* newConstraint) noexcept;
    FkDelta(const FkDelta&) = default;
    ~FkDelta() override;

    /// Null when equivalent. The referenced owner and table are compared whatever the switches say:
    /// the reference side's referenced table goes through the renames and the schema mappings.
    static std::unique_ptr<FkDelta> compare(const schema::ForeignKey* oldConstraint,
                                            const schema::ForeignKey* newConstraint, const DeltaOptions& options);

    const schema::TableConstraint* getOldConstraint() const override;
    const schema::TableConstraint* getNewConstraint() const override;
    bdt::Boolean getRefTableOwnerDiffers() const noexcept { return refTableOwnerDiffers_; }
    bdt::Boolean getRefTableNameDiffers() const noexcept { return refTableNameDiffers_; }
    bdt::Boolean getRefColumnsDiffers() const noexcept { return refColumnsDiffers_; }
    bdt::Boolean getUpdateRuleDiffers() const noexcept { return updateRuleDiffers_; }
    bdt::Boolean getDeleteRuleDiffers() const noexcept { return deleteRuleDiffers_; }
    bdt::Boolean getMatchTypeDiffers() const noexcept { return matchTypeDiffers_; }

    bool attributesDiffer() const override;
    bool isEquivalent() const override;
    const wchar_t* getElementTag() const override { return L"foreign-key"; }
    void writeExtraProperties(std::wostream& out, unsigned level, unsigned indent,
                              const DeltaOptions* options) const override;

private:
    bool anyOwnFlag() const noexcept;

    const schema::ForeignKey* old_;
    const schema::ForeignKey* new_;
    bdt::Boolean refTableOwnerDiffers_;
    bdt::Boolean refTableNameDiffers_;
    bdt::Boolean refColumnsDiffers_;
    bdt::Boolean updateRuleDiffers_;
    bdt::Boolean deleteRuleDiffers_;
    bdt::Boolean matchTypeDiffers_;
};

} // namespace orvo::delta
