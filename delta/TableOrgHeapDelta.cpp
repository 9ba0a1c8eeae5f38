/*
 * Compares two heap-table organisations and writes the outcome as property rows. compare() decides
 * for each property whether it can or should be compared, stores a three-state flag, and hands the
 * segment attributes to a nested delta. It returns null when neither a flag nor the nested delta
 * reports a difference. writeProperties() then prints a row for each flag that is not null, equal
 * values included, and lets the nested delta add its own rows in between.
 */
#include "delta/TableOrgHeapDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "schema/TableOrgHeap.h"

namespace orvo::delta {

TableOrgHeapDelta::TableOrgHeapDelta(const schema::TableOrgHeap* oldOrg, const schema::TableOrgHeap* newOrg) noexcept
    : old_(oldOrg), new_(newOrg)
{
}

TableOrgHeapDelta::~TableOrgHeapDelta() = default;

std::unique_ptr<TableOrgHeapDelta> TableOrgHeapDelta::compare(const schema::TableOrgHeap* oldOrg,
                                                              const schema::TableOrgHeap* newOrg,
                                                              const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldOrg && newOrg);
    TableOrgHeapDelta delta(oldOrg, newOrg);
    // A null compression setting is unknown rather than off, so one unknown side leaves the flag
    // null and no row is written.
    if (!oldOrg->getCompression().isNull() && !newOrg->getCompression().isNull())
        delta.compressionDiffers_ = oldOrg->getCompression() != newOrg->getCompression();
    if (options.getTableMonitoring())
        delta.monitoringDiffers_ = oldOrg->isMonitoring() != newOrg->isMonitoring();
    if (options.getPhysicalLogging())
        delta.loggingDiffers_ = oldOrg->isLogging() != newOrg->isLogging();
    if (options.getPhysicalParallelism())
        delta.parallelismDiffers_ = !(oldOrg->getParallel() == newOrg->getParallel());
    // Three cases arise. If one table is partitioned, the first flag is true and row movement
    // stays null. If both are, the first flag is false and row movement is compared. If neither
    // is, both flags stay null and no partitioning rows appear.
    if (options.getPhysicalPartitioning()) {
        if (oldOrg->isPartitioned() != newOrg->isPartitioned()) {
            delta.partitionedDiffers_ = true;
        } else if (oldOrg->isPartitioned()) {
            delta.partitionedDiffers_ = false;
            delta.rowMovementDiffers_ = oldOrg->hasRowMovement() != newOrg->hasRowMovement();
        }
    }
    // No option governs caching, so this flag is set in each comparison and the row appears
    // whenever a delta is returned.
    delta.cachedDiffers_ = oldOrg->isCached() != newOrg->isCached();
    // The nested comparison receives the options itself; a null result adds neither a difference
    // nor rows.
    delta.segmentAttributesDelta_ =
        SegmentAttributesDelta::compare(&oldOrg->getSegmentAttributes(), &newOrg->getSegmentAttributes(), options);
    if (delta.isEquivalent())
        return nullptr;
    // The delta has to be moved, because it owns the nested delta through a unique_ptr.
    return std::make_unique<TableOrgHeapDelta>(std::move(delta));
}

bool TableOrgHeapDelta::anyDiffers() const
{
    // The nested delta counts as a difference by merely existing. A new property must be added
    // here as well, or compare() would drop deltas in which it is the only change.
    return compressionDiffers_.isTrue() || monitoringDiffers_.isTrue() || partitionedDiffers_.isTrue() ||
           rowMovementDiffers_.isTrue() || loggingDiffers_.isTrue() || parallelismDiffers_.isTrue() ||
           cachedDiffers_.isTrue() || segmentAttributesDelta_;
}

void TableOrgHeapDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent,
                                        const DeltaOptions* options, bool includeTextDetails) const
{
    if (!compressionDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Data Compression?", compressionDiffers_.isTrue(), old_->getCompression(),
                        new_->getCompression());
    if (!partitionedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Partitioned?", partitionedDiffers_.isTrue(), old_->isPartitioned(),
                        new_->isPartitioned());
    if (!rowMovementDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Row Movement?", rowMovementDiffers_.isTrue(), old_->hasRowMovement(),
                        new_->hasRowMovement());
    if (!loggingDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Logging?", loggingDiffers_.isTrue(), old_->isLogging(),
                        new_->isLogging());
    if (!cachedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Cached?", cachedDiffers_.isTrue(), old_->isCached(), new_->isCached());
    // Where this call stands fixes the place of the segment rows: after caching and before
    // parallelism.
    if (segmentAttributesDelta_)
        segmentAttributesDelta_->writeProperties(out, level, indent, options, includeTextDetails, nullptr);
    if (!parallelismDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Parallelism", parallelismDiffers_.isTrue(), L"string",
                         old_->getParallel().toString(), new_->getParallel().toString());
    if (!monitoringDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Monitoring?", monitoringDiffers_.isTrue(), old_->isMonitoring(),
                        new_->isMonitoring());
}

} // namespace orvo::delta
