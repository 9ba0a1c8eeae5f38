/*
 * Compares the block properties of two segments and prints the outcome as rows. The compare
 * function fills one three-state flag per property: null means not compared, otherwise the flag
 * says whether the values differ. isEquivalent and writeProperties read those flags, the first
 * treating null as no difference, the second skipping it. The delta keeps plain pointers to both
 * attribute objects, so they must outlive it.
 */
#include "delta/BlockAttributesDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/RowLabel.h"
#include "schema/BlockAttributes.h"
#include "schema/DdlPhysicalFlags.h"

namespace orvo::delta {

BlockAttributesDelta::BlockAttributesDelta(const schema::BlockAttributes* oldAttributes,
                                           const schema::BlockAttributes* newAttributes) noexcept
    : old_(oldAttributes), new_(newAttributes)
{
}

BlockAttributesDelta::~BlockAttributesDelta() = default;

std::unique_ptr<BlockAttributesDelta> BlockAttributesDelta::compare(const schema::BlockAttributes* oldAttributes,
                                                                    const schema::BlockAttributes* newAttributes,
                                                                    const DeltaOptions& options)
{
    // The option is held in a signed byte: only its low four bits select properties.
    const unsigned mask =
        static_cast<unsigned>(options.getPhysicalBlockAttributes()) & schema::physflag::kBlockAttributes;
    // With no property selected the function returns before touching either pointer; past this
    // point both are dereferenced and must not be null.
    if (mask == 0)
        return nullptr;
    BlockAttributesDelta delta(oldAttributes, newAttributes);
    // A flag whose bit is clear stays null. With only kPctFree set and values 10 and 20,
    // pctFreeDiffers_ becomes true and the other three remain null, so one row is written later.
    // With 10 and 10 the result is a null pointer.
    if (mask & schema::physflag::kPctFree)
        delta.pctFreeDiffers_ = oldAttributes->getPctFree() != newAttributes->getPctFree();
    if (mask & schema::physflag::kPctUsed)
        delta.pctUsedDiffers_ = oldAttributes->getPctUsed() != newAttributes->getPctUsed();
    if (mask & schema::physflag::kIniTrans)
        delta.iniTransDiffers_ = oldAttributes->getIniTrans() != newAttributes->getIniTrans();
    if (mask & schema::physflag::kMaxTrans)
        delta.maxTransDiffers_ = oldAttributes->getMaxTrans() != newAttributes->getMaxTrans();
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<BlockAttributesDelta>(delta);
}

// Tests isTrue rather than negating the flags, so a property that was not compared cannot make the
// delta count as a difference.
bool BlockAttributesDelta::isEquivalent() const noexcept
{
    return !pctFreeDiffers_.isTrue() && !pctUsedDiffers_.isTrue() && !iniTransDiffers_.isTrue() &&
           !maxTransDiffers_.isTrue();
}

void BlockAttributesDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*,
                                           bool, const char* labelSuffix) const
{
    // Checks for null, not for true: a compared property that is equal still gets its row, marked
    // as not differing, once another property has caused the delta to exist.
    if (!pctFreeDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Percent Free", labelSuffix).c_str(), pctFreeDiffers_.isTrue(),
                        old_->getPctFree(), new_->getPctFree());
    if (!pctUsedDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Percent Used", labelSuffix).c_str(), pctUsedDiffers_.isTrue(),
                        old_->getPctUsed(), new_->getPctUsed());
    if (!iniTransDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Ini Trans", labelSuffix).c_str(), iniTransDiffers_.isTrue(),
                        old_->getIniTrans(), new_->getIniTrans());
    if (!maxTransDiffers_.isNull())
        writeIntegerRow(out, level, indent, rowLabel(L"Max Trans", labelSuffix).c_str(), maxTransDiffers_.isTrue(),
                        old_->getMaxTrans(), new_->getMaxTrans());
}

} // namespace orvo::delta
