// How two sequences differ, grants included, with the restart request the differences view sets.
#pragma once

#include "dbi/Number.h"
#include "delta/Delta.h"
#include "delta/ObjGrantsDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class Sequence;
}

namespace orvo::delta {

class DeltaOptions;

class SequenceDelta : public Delta {
public:
    /// Restart requests for the synchronisation script.
    enum ResetMode : int {
        NoReset = 0,
        ResetToValue = 1,
        ResetToStartWith = 2,
        ResetToLastNumber = 3,
    };

    /// Every flag null, no reset request, no grants delta.
    SequenceDelta(const schema::Sequence* oldObj, const schema::Sequence* newObj) noexcept;
    ~SequenceDelta() override;
    SequenceDelta(SequenceDelta&&) noexcept = default;

    /// Null when the pair is equivalent. Start-with is compared only when neither side has a last
    /// number, last-number only when both have one.
    static std::unique_ptr<Delta> compare(const schema::Sequence* oldObj, const schema::Sequence* newObj,
                                          const DeltaOptions& options);

    const schema::Sequence* getOld() const noexcept { return old_; }
    const schema::Sequence* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getMinimumDiffers() const noexcept { return minimumDiffers_; }
    bdt::Boolean getMaximumDiffers() const noexcept { return maximumDiffers_; }
    bdt::Boolean getIncrementDiffers() const noexcept { return incrementDiffers_; }
    bdt::Boolean getCacheSizeDiffers() const noexcept { return cacheSizeDiffers_; }
    bdt::Boolean getCycleDiffers() const noexcept { return cycleDiffers_; }
    bdt::Boolean getOrderDiffers() const noexcept { return orderDiffers_; }
    bdt::Boolean getStartWithDiffers() const noexcept { return startWithDiffers_; }
    bdt::Boolean getLastNumberDiffers() const noexcept { return lastNumberDiffers_; }
    /// Null when the grants were not compared or are equal.
    const ObjGrantsDelta* getGrantsDelta() const noexcept { return grantsDelta_.get(); }

    /// One of ResetMode; NoReset unless the differences view asked for a restart.
    int getResetMode() const noexcept { return resetMode_; }
    /// The restart value of ResetToValue; null otherwise.
    const dbi::Number& getResetValue() const noexcept { return resetValue_; }
    /// Set by the differences view; never written into the differences document.
    void setResetRequest(int mode, const dbi::Number& value);

    /// Some flag is not null.
    bool anyCompared() const noexcept;
    /// Some flag is true.
    bool propertiesDiffer() const noexcept;
    bool isEquivalent() const noexcept { return !propertiesDiffer() && resetMode_ == NoReset && !grantsDelta_; }

    /// The "sequence" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::Sequence* old_;
    const schema::Sequence* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean minimumDiffers_;
    bdt::Boolean maximumDiffers_;
    bdt::Boolean incrementDiffers_;
    bdt::Boolean cacheSizeDiffers_;
    bdt::Boolean cycleDiffers_;
    bdt::Boolean orderDiffers_;
    bdt::Boolean startWithDiffers_;
    bdt::Boolean lastNumberDiffers_;
    int resetMode_ = NoReset;
    dbi::Number resetValue_;
    std::unique_ptr<ObjGrantsDelta> grantsDelta_;
};

} // namespace orvo::delta
