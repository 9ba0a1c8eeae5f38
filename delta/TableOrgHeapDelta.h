// How the organisations of two heap tables differ.
#pragma once

#include "delta/SegmentAttributesDelta.h"
#include "delta/TableOrgDelta.h"
#include "foundation/bdt/Boolean.h"

#include <memory>

namespace orvo::schema {
// Only pointers to this type are used here, while the segment attributes header is included in
// full for the owned member below.
class TableOrgHeap;
}

namespace orvo::delta {

// Result of comparing two heap organisations: three-state flags, an owned nested delta for the
// segment attributes, and borrowed pointers to both sides. Since the nested delta is held by
// unique_ptr, an instance can be moved but not copied.
class TableOrgHeapDelta : public TableOrgDelta {
public:
    TableOrgHeapDelta(const schema::TableOrgHeap* oldOrg, const schema::TableOrgHeap* newOrg) noexcept;
    /// Takes over the segment attributes delta.
    TableOrgHeapDelta(TableOrgHeapDelta&&) noexcept = default;
    ~TableOrgHeapDelta() override;

    /// Null when equivalent. Compression only when both settings are known; row movement only
    /// for two partitioned tables.
    static std::unique_ptr<TableOrgHeapDelta> compare(const schema::TableOrgHeap* oldOrg,
                                                      const schema::TableOrgHeap* newOrg, const DeltaOptions& options);

    const schema::TableOrgHeap* getOld() const noexcept { return old_; }
    const schema::TableOrgHeap* getNew() const noexcept { return new_; }
    // Null when either side's compression setting is unknown, whatever the options say.
    bdt::Boolean getCompressionDiffers() const noexcept { return compressionDiffers_; }
    bdt::Boolean getMonitoringDiffers() const noexcept { return monitoringDiffers_; }
    // Null also when neither table is partitioned, not just when the option is off.
    bdt::Boolean getPartitionedDiffers() const noexcept { return partitionedDiffers_; }
    bdt::Boolean getRowMovementDiffers() const noexcept { return rowMovementDiffers_; }
    bdt::Boolean getLoggingDiffers() const noexcept { return loggingDiffers_; }
    bdt::Boolean getParallelismDiffers() const noexcept { return parallelismDiffers_; }
    bdt::Boolean getCachedDiffers() const noexcept { return cachedDiffers_; }
    // Null when no segment attribute difference was found. The pointer stays owned by this delta
    // and must not be deleted or kept longer than it.
    const SegmentAttributesDelta* getSegmentAttributesDelta() const noexcept { return segmentAttributesDelta_.get(); }

    bool isEquivalent() const override { return !anyDiffers(); }
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const override;
    bool anyDiffers() const override;

private:
    bdt::Boolean compressionDiffers_;
    bdt::Boolean monitoringDiffers_;
    bdt::Boolean partitionedDiffers_;
    // Set only together with a false partitionedDiffers_, so it never accompanies a change between
    // partitioned and unpartitioned.
    bdt::Boolean rowMovementDiffers_;
    bdt::Boolean loggingDiffers_;
    bdt::Boolean parallelismDiffers_;
    bdt::Boolean cachedDiffers_;
    // Has no separate flag: its presence is the difference that anyDiffers() tests.
    std::unique_ptr<SegmentAttributesDelta> segmentAttributesDelta_;
    // Borrowed, like new_; both organisations must live until the last writeProperties() call.
    const schema::TableOrgHeap* old_;
    const schema::TableOrgHeap* new_;
};

} // namespace orvo::delta
