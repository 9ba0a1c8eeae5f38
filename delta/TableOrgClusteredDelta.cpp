/*
 * Compares two clustered-table organisations and writes the outcome as property rows. compare()
 * fills a local delta flag by flag and moves it to the heap only when at least one flag is true.
 * writeProperties() later reads the values again through the two stored pointers, so both
 * organisations must outlive the delta. A flag left null means that the property was not compared.
 */
#include "delta/TableOrgClusteredDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "schema/TableOrgClustered.h"

namespace orvo::delta {

namespace {

// Builds the cell text for one cluster: owner HR and name EMP give "HR.EMP" with the owner and
// "EMP" without it.
std::wstring clusterText(const sql::Identifier& owner, const sql::Identifier& name, bool withOwner)
{
    std::wstring text;
    if (withOwner) {
        text.assign(owner.c_str(), owner.size());
        text += L'.';
    }
    text.append(name.c_str(), name.size());
    return text;
}

// The separator closes one quote and opens the next, so columns A and B come out as "A", "B" once
// the outer quotes are added.
std::wstring quotedColumns(const schema::ColumnList& columns)
{
    return L"\"" + columns.getText(L"\", \"", nullptr) + L"\"";
}

} // namespace

TableOrgClusteredDelta::TableOrgClusteredDelta(const schema::TableOrgClustered* oldOrg,
                                               const schema::TableOrgClustered* newOrg) noexcept
    : old_(oldOrg), new_(newOrg)
{
}

TableOrgClusteredDelta::~TableOrgClusteredDelta() = default;

std::unique_ptr<TableOrgClusteredDelta> TableOrgClusteredDelta::compare(const schema::TableOrgClustered* oldOrg,
                                                                        const schema::TableOrgClustered* newOrg,
                                                                        const DeltaOptions& options,
                                                                        const IdentMap* columnRenames)
{
    ORVO_DELTA_ASSERT(oldOrg && newOrg);
    TableOrgClusteredDelta delta(oldOrg, newOrg);
    if (options.getTableMonitoring())
        delta.monitoringDiffers_ = oldOrg->isMonitoring() != newOrg->isMonitoring();
    // Only the new owner is mapped, so a cluster in a mapped schema can still count as the same
    // one.
    if (oldOrg->getClusterOwner() != newOrg->getClusterOwner(options.getSchemaMappings()) ||
        oldOrg->getClusterName() != newOrg->getClusterName()) {
        delta.clusterDiffers_ = true;
    } else {
        delta.clusterDiffers_ = false;
        // Key columns are compared only within the same cluster; otherwise this flag stays null
        // and the cluster row alone reports the change.
        delta.clusterColumnsDiffers_ =
            !oldOrg->getClusterColumns().hasSameColumns(newOrg->getClusterColumns(), columnRenames, true, false);
    }
    if (delta.isEquivalent())
        return nullptr;
    return std::make_unique<TableOrgClusteredDelta>(std::move(delta));
}

bool TableOrgClusteredDelta::anyDiffers() const
{
    return monitoringDiffers_.isTrue() || clusterDiffers_.isTrue() || clusterColumnsDiffers_.isTrue();
}

void TableOrgClusteredDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent,
                                             const DeltaOptions* options, bool) const
{
    if (!clusterDiffers_.isNull()) {
        const sql::Identifier& oldOwner = old_->getClusterOwner();
        const sql::Identifier& newOwner = new_->getClusterOwner(options ? options->getSchemaMappings() : nullptr);
        // Owners are shown on both sides or on neither, so the row never differs just by a prefix.
        const bool withOwner = oldOwner != newOwner;
        writePropertyRow(out, level, indent, L"Cluster", clusterDiffers_.isTrue(), L"string",
                         clusterText(oldOwner, old_->getClusterName(), withOwner),
                         clusterText(newOwner, new_->getClusterName(), withOwner));
    }
    // Unlike the other rows, this one is left out when the columns were compared and found equal.
    if (clusterColumnsDiffers_.isTrue())
        writePropertyRow(out, level, indent, L"Clustered Columns", true, L"string",
                         quotedColumns(old_->getClusterColumns()), quotedColumns(new_->getClusterColumns()));
    if (!monitoringDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Monitoring?", monitoringDiffers_.isTrue(), old_->isMonitoring(),
                        new_->isMonitoring());
}

} // namespace orvo::delta
