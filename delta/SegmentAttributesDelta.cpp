/*
 * Compares two sets of segment attributes part by part and writes out the parts that differ. A
 * part is compared only when the options select it, and a null sub-delta stands for both "not
 * compared" and "equal". Neither attribute object is owned, so both must outlive the delta that
 * points to them.
 */
#include "delta/SegmentAttributesDelta.h"

#include "delta/DeltaOptions.h"
#include "schema/SegmentAttributes.h"

namespace orvo::delta {

SegmentAttributesDelta::SegmentAttributesDelta(const schema::SegmentAttributes* oldAttributes,
                                               const schema::SegmentAttributes* newAttributes) noexcept
    : old_(oldAttributes), new_(newAttributes)
{
}

SegmentAttributesDelta::~SegmentAttributesDelta() = default;

std::unique_ptr<SegmentAttributesDelta> SegmentAttributesDelta::compare(const schema::SegmentAttributes* oldAttributes,
                                                                        const schema::SegmentAttributes* newAttributes,
                                                                        const DeltaOptions& options)
{
    // Both sides must be present, as they are dereferenced below.
    ORVO_DELTA_ASSERT(oldAttributes && newAttributes);
    // Only the low four bits of the block options and the low eight of the storage options count
    // here. Values of 0x10 and 0x100 select nothing, and without placement the result is null at
    // once.
    const bool blockMask = (options.getPhysicalBlockAttributes() & 0x0F) != 0;
    const bool storageMask = (options.getPhysicalStorage() & 0xFF) != 0;
    if (!blockMask && !storageMask && !options.getPhysicalPlacement())
        return nullptr;
    // Built as a local and moved to the heap only if some part differs.
    SegmentAttributesDelta delta(oldAttributes, newAttributes);
    if (blockMask)
        delta.blockAttributesDelta_ = BlockAttributesDelta::compare(&oldAttributes->getBlockAttributes(),
                                                                    &newAttributes->getBlockAttributes(), options);
    // Both tablespaces must be named: USERS against an empty one gives no placement delta, USERS
    // against DATA is passed on for comparison.
    if (options.getPhysicalPlacement() && !oldAttributes->getTablespace().empty() &&
        !newAttributes->getTablespace().empty())
        delta.placementDelta_ =
            PlacementDelta::compare(&oldAttributes->getTablespace(), &newAttributes->getTablespace(), options);
    if (storageMask)
        delta.storageDelta_ =
            StorageDelta::compare(&oldAttributes->getStorage(), &newAttributes->getStorage(), options);
    // This tests only whether sub-deltas exist, so any sub-delta a comparison returns counts as a
    // difference.
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<SegmentAttributesDelta>(std::move(delta));
}

void SegmentAttributesDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent,
                                             const DeltaOptions* options, bool includeTextDetails,
                                             const char* labelSuffix) const
{
    // Rows come out as block attributes, storage, then placement; a part without a sub-delta adds
    // none.
    if (blockAttributesDelta_)
        blockAttributesDelta_->writeProperties(out, level, indent, options, includeTextDetails, labelSuffix);
    if (storageDelta_)
        storageDelta_->writeProperties(out, level, indent, options, includeTextDetails, labelSuffix);
    if (placementDelta_)
        placementDelta_->writeProperties(out, level, indent, options, includeTextDetails, labelSuffix);
}

} // namespace orvo::delta
