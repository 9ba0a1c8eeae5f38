/*
 * Compares two temporary-table organisations by compression, monitoring, parallelism and caching,
 * and writes the outcome as property rows. compare() returns null unless one flag is true;
 * otherwise writeProperties() prints each compared property, equal ones too, with values read from
 * the two organisations. Both must therefore outlive the delta.
 */
#include "delta/TableOrgTempDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "schema/TableOrgTemp.h"

namespace orvo::delta {

TableOrgTempDelta::TableOrgTempDelta(const schema::TableOrgTemp* oldOrg, const schema::TableOrgTemp* newOrg) noexcept
    : old_(oldOrg), new_(newOrg)
{
}

TableOrgTempDelta::~TableOrgTempDelta() = default;

std::unique_ptr<TableOrgTempDelta> TableOrgTempDelta::compare(const schema::TableOrgTemp* oldOrg,
                                                              const schema::TableOrgTemp* newOrg,
                                                              const DeltaOptions& options)
{
    // Both sides are dereferenced from here on, so a table present on one side only must be
    // handled by the caller.
    ORVO_DELTA_ASSERT(oldOrg && newOrg);
    TableOrgTempDelta delta(oldOrg, newOrg);
    // Compared only when both settings are known; with one of them null, the flag stays null and
    // the row is omitted.
    if (!oldOrg->getCompression().isNull() && !newOrg->getCompression().isNull())
        delta.compressionDiffers_ = oldOrg->getCompression() != newOrg->getCompression();
    if (options.getTableMonitoring())
        delta.monitoringDiffers_ = oldOrg->isMonitoring() != newOrg->isMonitoring();
    if (options.getPhysicalParallelism())
        delta.parallelismDiffers_ = !(oldOrg->getParallel() == newOrg->getParallel());
    // Caching needs no option, so even with monitoring and parallelism switched off a caching
    // change yields a delta.
    delta.cachedDiffers_ = oldOrg->isCached() != newOrg->isCached();
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<TableOrgTempDelta>(std::move(delta));
}

bool TableOrgTempDelta::anyDiffers() const
{
    // Each flag must appear here, since compare() uses this result to decide whether the delta is
    // kept.
    return compressionDiffers_.isTrue() || monitoringDiffers_.isTrue() || parallelismDiffers_.isTrue() ||
           cachedDiffers_.isTrue();
}

// The options are not needed again, as the null flags already record what was left out.
void TableOrgTempDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*,
                                        bool) const
{
    if (!compressionDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Data Compression?", compressionDiffers_.isTrue(), old_->getCompression(),
                        new_->getCompression());
    if (!cachedDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Cached?", cachedDiffers_.isTrue(), old_->isCached(), new_->isCached());
    if (!parallelismDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Parallelism", parallelismDiffers_.isTrue(), L"string",
                         old_->getParallel().toString(), new_->getParallel().toString());
    if (!monitoringDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Monitoring?", monitoringDiffers_.isTrue(), old_->isMonitoring(),
                        new_->isMonitoring());
}

} // namespace orvo::delta
