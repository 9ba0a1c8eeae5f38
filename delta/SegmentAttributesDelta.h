// How the block attributes, storage clauses and tablespaces of two segments differ.
#pragma once

#include "delta/BlockAttributesDelta.h"
#include "delta/Delta.h"
#include "delta/PlacementDelta.h"
#include "delta/StorageDelta.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class SegmentAttributes;
}

namespace orvo::delta {

class DeltaOptions;

class SegmentAttributesDelta : public Delta {
public:
    SegmentAttributesDelta(const schema::SegmentAttributes* oldAttributes,
                           const schema::SegmentAttributes* newAttributes) noexcept;
    /// Takes over the sub-deltas.
    SegmentAttributesDelta(SegmentAttributesDelta&&) noexcept = default;
    ~SegmentAttributesDelta() override;

    /// Null when nothing selected by the physical options differs. A side without a tablespace
    /// is never a placement difference.
    static std::unique_ptr<SegmentAttributesDelta> compare(const schema::SegmentAttributes* oldAttributes,
                                                           const schema::SegmentAttributes* newAttributes,
                                                           const DeltaOptions& options);

    const schema::SegmentAttributes* getOld() const noexcept { return old_; }
    const schema::SegmentAttributes* getNew() const noexcept { return new_; }
    const BlockAttributesDelta* getBlockAttributesDelta() const noexcept { return blockAttributesDelta_.get(); }
    const StorageDelta* getStorageDelta() const noexcept { return storageDelta_.get(); }
    const PlacementDelta* getPlacementDelta() const noexcept { return placementDelta_.get(); }
    bool isEquivalent() const noexcept { return !blockAttributesDelta_ && !storageDelta_ && !placementDelta_; }

    /// The block attribute, storage and placement rows, each label followed by the suffix when
    /// one is given (" (Overflow)" for an overflow segment).
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails, const char* labelSuffix) const;

private:
    const schema::SegmentAttributes* old_;
    const schema::SegmentAttributes* new_;
    std::unique_ptr<BlockAttributesDelta> blockAttributesDelta_;
    std::unique_ptr<StorageDelta> storageDelta_;
    std::unique_ptr<PlacementDelta> placementDelta_;
};

} // namespace orvo::delta
