// How the storage clauses of two paired LOB columns differ, their LOB segments' attributes included.
#pragma once

#include "delta/Delta.h"
#include "delta/SegmentAttributesDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class LOBStorage;
}

namespace orvo::delta {

class DeltaOptions;

class LOBStorageDelta : public Delta {
public:
    /// Every flag null, no segment attributes delta.
    LOBStorageDelta(const schema::LOBStorage* oldStorage, const schema::LOBStorage* newStorage) noexcept;
    /// Takes over the segment attributes delta.
    LOBStorageDelta(LOBStorageDelta&&) noexcept = default;
    ~LOBStorageDelta() override;

    /// Null when tables/lob-storage/include is off or nothing compared differs. Two generated
    /// segment names are equal whatever their text.
    static std::unique_ptr<LOBStorageDelta> compare(const schema::LOBStorage* oldStorage,
                                                    const schema::LOBStorage* newStorage, const DeltaOptions& options);

    const schema::LOBStorage* getOld() const noexcept { return old_; }
    const schema::LOBStorage* getNew() const noexcept { return new_; }
    bdt::Boolean getSegmentNameDiffers() const noexcept { return segmentNameDiffers_; }
    bdt::Boolean getChunkDiffers() const noexcept { return chunkDiffers_; }
    bdt::Boolean getPctVersionDiffers() const noexcept { return pctVersionDiffers_; }
    bdt::Boolean getRetentionDiffers() const noexcept { return retentionDiffers_; }
    bdt::Boolean getFreePoolsDiffers() const noexcept { return freePoolsDiffers_; }
    bdt::Boolean getInRowDiffers() const noexcept { return inRowDiffers_; }
    bdt::Boolean getCacheTypeDiffers() const noexcept { return cacheTypeDiffers_; }
    bdt::Boolean getLoggingDiffers() const noexcept { return loggingDiffers_; }
    /// The LOB indexes' segment attributes; null unless both sides have a LOB index and they differ.
    const SegmentAttributesDelta* getSegmentAttributesDelta() const noexcept { return segmentAttributesDelta_.get(); }

    /// A flag is true or the segment attributes differ.
    bool anyDiffers() const noexcept;
    bool isEquivalent() const noexcept { return !anyDiffers(); }

    /// The "lob-segment" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    const schema::LOBStorage* old_;
    const schema::LOBStorage* new_;
    bdt::Boolean segmentNameDiffers_;
    bdt::Boolean chunkDiffers_;
    bdt::Boolean pctVersionDiffers_;
    bdt::Boolean retentionDiffers_;
    bdt::Boolean freePoolsDiffers_;
    bdt::Boolean inRowDiffers_;
    bdt::Boolean cacheTypeDiffers_;
    bdt::Boolean loggingDiffers_;
    std::unique_ptr<SegmentAttributesDelta> segmentAttributesDelta_;
};

} // namespace orvo::delta
