// How the PCTFREE, PCTUSED, INITRANS and MAXTRANS of two segments differ under the block mask.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class BlockAttributes;
}

namespace orvo::delta {

class DeltaOptions;

class BlockAttributesDelta : public Delta {
public:
    BlockAttributesDelta(const schema::BlockAttributes* oldAttributes,
                         const schema::BlockAttributes* newAttributes) noexcept;
    BlockAttributesDelta(const BlockAttributesDelta&) = default;
    ~BlockAttributesDelta() override;

    /// Compares the properties whose bit is set in physical/block-attributes; null when none differs.
    static std::unique_ptr<BlockAttributesDelta> compare(const schema::BlockAttributes* oldAttributes,
                                                         const schema::BlockAttributes* newAttributes,
                                                         const DeltaOptions& options);

    const schema::BlockAttributes* getOld() const noexcept { return old_; }
    const schema::BlockAttributes* getNew() const noexcept { return new_; }
    bdt::Boolean getPctFreeDiffers() const noexcept { return pctFreeDiffers_; }
    bdt::Boolean getPctUsedDiffers() const noexcept { return pctUsedDiffers_; }
    bdt::Boolean getIniTransDiffers() const noexcept { return iniTransDiffers_; }
    bdt::Boolean getMaxTransDiffers() const noexcept { return maxTransDiffers_; }
    bool isEquivalent() const noexcept;

    /// The rows of the compared properties; each label gets the suffix when one is given.
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails, const char* labelSuffix) const;

private:
    const schema::BlockAttributes* old_;
    const schema::BlockAttributes* new_;
    bdt::Boolean pctFreeDiffers_;
    bdt::Boolean pctUsedDiffers_;
    bdt::Boolean iniTransDiffers_;
    bdt::Boolean maxTransDiffers_;
};

} // namespace orvo::delta
