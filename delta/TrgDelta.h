// How two triggers differ: base object, firing, referencing names, texts and trigger columns.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class Trigger;
}

namespace orvo::delta {

class DeltaOptions;

class TrgDelta : public Delta {
public:
    /// Every flag null.
    TrgDelta(const schema::Trigger* oldObj, const schema::Trigger* newObj) noexcept;
    ~TrgDelta() override;

    /// Null when the pair is equivalent. The base object is compared only when the base object
    /// types agree.
    static std::unique_ptr<Delta> compare(const schema::Trigger* oldObj, const schema::Trigger* newObj,
                                          const DeltaOptions& options);
    /// compare, typed: for the triggers of a table or a view.
    static std::unique_ptr<TrgDelta> comparePair(const schema::Trigger* oldObj, const schema::Trigger* newObj,
                                                 const DeltaOptions& options);

    const schema::Trigger* getOld() const noexcept { return old_; }
    const schema::Trigger* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getBaseObjectTypeDiffers() const noexcept { return baseObjectTypeDiffers_; }
    bdt::Boolean getBaseObjectOwnerDiffers() const noexcept { return baseObjectOwnerDiffers_; }
    bdt::Boolean getBaseObjectNameDiffers() const noexcept { return baseObjectNameDiffers_; }
    bdt::Boolean getNestedColumnDiffers() const noexcept { return nestedColumnDiffers_; }
    bdt::Boolean getRefOldNameDiffers() const noexcept { return refOldNameDiffers_; }
    bdt::Boolean getRefNewNameDiffers() const noexcept { return refNewNameDiffers_; }
    bdt::Boolean getRefParentNameDiffers() const noexcept { return refParentNameDiffers_; }
    bdt::Boolean getEnabledDiffers() const noexcept { return enabledDiffers_; }
    bdt::Boolean getValidDiffers() const noexcept { return validDiffers_; }
    bdt::Boolean getFiringEventsDiffers() const noexcept { return firingEventsDiffers_; }
    bdt::Boolean getTriggerTypeDiffers() const noexcept { return triggerTypeDiffers_; }
    bdt::Boolean getActionTypeDiffers() const noexcept { return actionTypeDiffers_; }
    bdt::Boolean getWhenClauseDiffers() const noexcept { return whenClauseDiffers_; }
    bdt::Boolean getTriggerActionDiffers() const noexcept { return triggerActionDiffers_; }
    /// The trigger columns.
    bdt::Boolean getColumnsDiffers() const noexcept { return columnsDiffers_; }

    /// Some flag other than the when clause's and the action's is true.
    bool propertiesDiffer() const noexcept;
    bool isEquivalent() const noexcept
    {
        return !propertiesDiffer() && !whenClauseDiffers_.isTrue() && !triggerActionDiffers_.isTrue();
    }

    /// The "trigger" element; written for a non-equivalent delta.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::Trigger* old_;
    const schema::Trigger* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean baseObjectTypeDiffers_;
    bdt::Boolean baseObjectOwnerDiffers_;
    bdt::Boolean baseObjectNameDiffers_;
    bdt::Boolean nestedColumnDiffers_;
    bdt::Boolean refOldNameDiffers_;
    bdt::Boolean refNewNameDiffers_;
    bdt::Boolean refParentNameDiffers_;
    bdt::Boolean enabledDiffers_;
    bdt::Boolean validDiffers_;
    bdt::Boolean firingEventsDiffers_;
    bdt::Boolean triggerTypeDiffers_;
    bdt::Boolean actionTypeDiffers_;
    bdt::Boolean whenClauseDiffers_;
    bdt::Boolean triggerActionDiffers_;
    bdt::Boolean columnsDiffers_;
};

} // namespace orvo::delta
