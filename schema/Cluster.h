// A cluster: key columns, settings, the tables stored in it and its cluster index.
#pragma once

#include "schema/SchemaObject.h"

#include <list>
#include <memory>
#include <string>

namespace bdt {
class Long;
}

namespace dbi {
class Number;
}

namespace orvo::schema {

class ClusterColumn;
class ColumnList;
class DbObjectVisitor;
class Index;
class ParallelSpec;
class SegmentAttributes;
class Table;

/// The tables stored in a cluster, in order of addition; not owned.
using ClusterTableCntr = std::list<Table*>;

class Cluster : public SchemaObject {
public:
    /// Cluster types.
    static constexpr int kIndexCluster = 0;
    static constexpr int kHashCluster = 1;

    /// A new empty ClusterImpl, owned by the caller.
    static std::unique_ptr<Cluster> create();

    ~Cluster() override;

    /// A new heap copy of columns and settings, without tables and index.
    virtual std::unique_ptr<Cluster> clone() const = 0;

    /// Placed at its ID when it has one, else appended; ownership passes when the call returns.
    virtual void addColumn(ClusterColumn* column) = 0;
    virtual void setClusterType(int type) = 0;
    virtual void setKeySize(const bdt::Long& size) = 0;
    virtual void setSingleTable(bool singleTable) = 0;
    virtual void setCache(bool cache) = 0;
    virtual void setParallel(const ParallelSpec& parallel) = 0;
    /// The HASH IS expression.
    virtual void setHashExpression(const std::wstring& expression) = 0;
    virtual void setHashKeys(const dbi::Number& hashKeys) = 0;

    /// Appends the table and links its clustered organisation to this cluster; null is ignored.
    /// std::runtime_error, with nothing changed, when the table is not clustered.
    virtual void addTable(Table* table) = 0;
    /// Drops the table from the list and unlinks its organisation; false when the table is not listed.
    virtual bool removeTable(Table* table) = 0;
    /// Detaches the index held before and attaches the new one (null allowed); the index stays owned
    /// by its schema.
    virtual void setIndex(Index* index) = 0;

    /// The 1-based ID of the first key column of exactly that name; 0 when none.
    virtual unsigned getColumnID(const sql::Identifier& name) const = 0;
    virtual const sql::Identifier& getColumnName(unsigned id) const = 0;
    virtual unsigned getColumnCount() const = 0;
    /// Fails as ColumnList::getColumn() does for a bad ID.
    virtual const ClusterColumn* getColumn(unsigned id) const = 0;
    /// A list of ClusterColumn.
    virtual const ColumnList& getColumns() const = 0;
    virtual int getClusterType() const = 0;
    virtual const bdt::Long& getKeySize() const = 0;
    virtual bool isSingleTable() const = 0;
    virtual bool isCache() const = 0;
    virtual const ParallelSpec& getParallel() const = 0;
    virtual const std::wstring& getHashExpression() const = 0;
    virtual const dbi::Number& getHashKeys() const = 0;
    /// The cluster index, or null.
    virtual Index* getIndex() const = 0;
    virtual const ClusterTableCntr& getTables() const = 0;
    virtual SegmentAttributes& getSegmentAttributes() = 0;
    virtual const SegmentAttributes& getSegmentAttributes() const = 0;
    virtual void acceptColumns(DbObjectVisitor& visitor) = 0;

    /// "INDEX" or "HASH"; "UNKNOWN" for another code.
    const wchar_t* getClusterTypeName() const;

protected:
    Cluster() = default;
    Cluster(const Cluster&) = default;
};

} // namespace orvo::schema
