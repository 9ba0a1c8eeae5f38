// The cluster of the schema model.
#pragma once

#include "dbi/Number.h"
#include "foundation/bdt/Long.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"

namespace orvo::schema {

// Holds the state of a cluster: key columns and settings by value, tables and index as plain
// pointers to objects owned elsewhere. The setters store what they are given without checking it,
// while addTable(), removeTable() and setIndex() also update the link back from the other object.
// Those three must therefore be the way to change these pointers. Column access goes through the
// column list, whose rules for IDs and holes apply here too.
class ClusterImpl : public Cluster {
public:
    ClusterImpl();
    /// Copies columns and settings; the copy has no tables and no index.
    ClusterImpl(const ClusterImpl& other);
    /// Releases every table and the index, then deletes the columns.
    ~ClusterImpl() override;

    /// 6 (CLUSTER).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<Cluster> clone() const override;

    // The column's own ID decides the place: with ID 3 it goes to position 3 even when 1 and 2 are
    // still empty.
    void addColumn(ClusterColumn* column) override;
    void setClusterType(int type) override { clusterType_ = type; }
    void setKeySize(const bdt::Long& size) override { keySize_ = size; }
    void setSingleTable(bool singleTable) override { singleTable_ = singleTable; }
    void setCache(bool cache) override { cache_ = cache; }
    void setParallel(const ParallelSpec& parallel) override { parallel_ = parallel; }
    void setHashExpression(const std::wstring& expression) override { hashExpression_ = expression; }
    void setHashKeys(const dbi::Number& hashKeys) override { hashKeys_ = hashKeys; }

    void addTable(Table* table) override;
    bool removeTable(Table* table) override;
    void setIndex(Index* index) override;

    unsigned getColumnID(const sql::Identifier& name) const override { return columns_.getColumnID(name); }
    // Throws for ID 0, an ID beyond the count or a hole, as the lookup goes through
    // ColumnList::getColumn().
    const sql::Identifier& getColumnName(unsigned id) const override { return columns_.getColumnName(id); }
    unsigned getColumnCount() const override { return columns_.getColumnCount(); }
    const ClusterColumn* getColumn(unsigned id) const override;
    const ColumnList& getColumns() const override { return columns_; }
    int getClusterType() const override { return clusterType_; }
    const bdt::Long& getKeySize() const override { return keySize_; }
    bool isSingleTable() const override { return singleTable_; }
    bool isCache() const override { return cache_; }
    const ParallelSpec& getParallel() const override { return parallel_; }
    const std::wstring& getHashExpression() const override { return hashExpression_; }
    const dbi::Number& getHashKeys() const override { return hashKeys_; }
    Index* getIndex() const override { return index_; }
    const ClusterTableCntr& getTables() const override { return tables_; }
    SegmentAttributes& getSegmentAttributes() override { return segmentAttributes_; }
    const SegmentAttributes& getSegmentAttributes() const override { return segmentAttributes_; }
    // Throws at the first hole, after the columns before it have been visited.
    void acceptColumns(DbObjectVisitor& visitor) override;

private:
    // Owns the key columns; copying the list clones them, so two clusters never share a column
    // object.
    ColumnList columns_;
    // Not owned; while set, the index has been given this cluster through its setTable().
    Index* index_ = nullptr;
    bdt::Long keySize_;
    int clusterType_ = kIndexCluster;
    bool singleTable_ = false;
    bool cache_ = false;
    ParallelSpec parallel_;
    std::wstring hashExpression_;
    dbi::Number hashKeys_;
    // Never holds null, since addTable() ignores it; the destructor relies on this to empty the
    // list.
    ClusterTableCntr tables_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
