// How the organisations of two clustered tables differ: their cluster and its key columns.
#pragma once

#include "delta/TableOrgDelta.h"
#include "foundation/bdt/Boolean.h"

#include <memory>

namespace orvo::schema {
class TableOrgClustered;
}

namespace orvo::delta {

class TableOrgClusteredDelta : public TableOrgDelta {
public:
    TableOrgClusteredDelta(const schema::TableOrgClustered* oldOrg, const schema::TableOrgClustered* newOrg) noexcept;
    TableOrgClusteredDelta(TableOrgClusteredDelta&&) noexcept = default;
    ~TableOrgClusteredDelta() override;

    /// Null when equivalent. The new cluster's owner goes through the schema mapping; the cluster
    /// columns are compared, in order and with the table's column renames, only in the same cluster.
    static std::unique_ptr<TableOrgClusteredDelta> compare(const schema::TableOrgClustered* oldOrg,
                                                           const schema::TableOrgClustered* newOrg,
                                                           const DeltaOptions& options, const IdentMap* columnRenames);

    const schema::TableOrgClustered* getOld() const noexcept { return old_; }
    const schema::TableOrgClustered* getNew() const noexcept { return new_; }
    bdt::Boolean getMonitoringDiffers() const noexcept { return monitoringDiffers_; }
    bdt::Boolean getClusterDiffers() const noexcept { return clusterDiffers_; }
    bdt::Boolean getClusterColumnsDiffers() const noexcept { return clusterColumnsDiffers_; }

    bool isEquivalent() const override { return !anyDiffers(); }
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const override;
    bool anyDiffers() const override;

private:
    bdt::Boolean monitoringDiffers_;
    bdt::Boolean clusterDiffers_;
    bdt::Boolean clusterColumnsDiffers_;
    const schema::TableOrgClustered* old_;
    const schema::TableOrgClustered* new_;
};

} // namespace orvo::delta
