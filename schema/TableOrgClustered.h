// The organisation of a table stored in a cluster.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/ColumnNameList.h"
#include "schema/TableOrg.h"

namespace orvo::schema {

class Cluster;

class TableOrgClustered : public TableOrg {
public:
    TableOrgClustered();
    /// Copies the cluster columns and the monitoring flag; the copy belongs to no cluster.
    TableOrgClustered(const TableOrgClustered& other);
    /// A cluster that still lists the table is asked to remove it.
    ~TableOrgClustered() override;

    std::unique_ptr<TableOrg> clone() const override;
    /// "CLUSTERED".
    const wchar_t* getTypeName() const override;

    /// The cluster that stores the table; not owned. Cluster::addTable sets it, Cluster::removeTable clears it.
    void setCluster(Cluster* cluster) { cluster_ = cluster; }
    Cluster* getCluster() const { return cluster_; }
    /// The cluster's owner through the map; the shared empty identifier without a cluster.
    const sql::Identifier& getClusterOwner(const IdentMap* map = nullptr) const;
    /// The shared empty identifier without a cluster.
    const sql::Identifier& getClusterName() const;

    /// Records the table column that maps to the cluster key column at that 1-based position (0 appends).
    /// The organisation must be attached to a table that has the column; std::runtime_error otherwise.
    void addClusterColumn(unsigned position, const sql::Identifier& column);
    /// In cluster key order.
    const ColumnNameList& getClusterColumns() const { return clusterColumns_; }
    unsigned getClusterColumnCount() const { return clusterColumns_.getColumnCount(); }
    /// 1-based, with the column list's errors.
    const sql::Identifier& getClusterColumnName(unsigned id) const { return clusterColumns_.getColumnName(id); }

    bool isMonitoring() const { return monitoring_; }
    void setMonitoring(bool monitoring) { monitoring_ = monitoring; }

private:
    Cluster* cluster_ = nullptr;
    ColumnNameList clusterColumns_;
    bool monitoring_ = false;
};

} // namespace orvo::schema
