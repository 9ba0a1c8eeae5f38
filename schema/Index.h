// An index on a table or, for a cluster index, on a cluster.
#pragma once

#include "schema/SchemaObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bdt {
class NInteger;
}

namespace orvo::schema {

class ColumnList;
class DbObjectVisitor;
class IndexColumn;
class IndexPartitioning;
class ParallelSpec;
class SegmentAttributes;

class Index : public SchemaObject {
public:
    /// Index kinds.
    static constexpr int kUnknown = 0;
    static constexpr int kNormal = 1;
    static constexpr int kBitmap = 2;
    static constexpr int kCluster = 3;
    static constexpr int kIotTop = 4;
    static constexpr int kIotNested = 5;
    static constexpr int kSecondary = 6;
    static constexpr int kAnsi = 7;
    static constexpr int kLob = 8;
    static constexpr int kDomain = 9;
    static constexpr int kBitmapJoin = 10;

    /// A new empty IndexImpl, owned by the caller.
    static std::unique_ptr<Index> create();

    ~Index() override;

    /// A new heap copy without table; columns, join conditions and partitioning are copied.
    virtual std::unique_ptr<Index> clone() const = 0;

    /// The table or cluster the index is built on; not owned, null detaches. Table::addIndex and
    /// removeIndex and Cluster::setIndex call it.
    virtual void setTable(SchemaObject* table) = 0;
    /// The indextype of a DOMAIN index.
    virtual void setDomainIndexType(const sql::QualifiedName& indexType) = 0;
    /// The PARAMETERS text of a DOMAIN index.
    virtual void setParameters(const std::wstring& parameters) = 0;
    virtual void setIndexType(int type) = 0;
    /// The key compression prefix length; null when not compressed.
    virtual void setPrefixLength(const bdt::NInteger& length) = 0;
    virtual void setReversed(bool reversed) = 0;
    virtual void setParallel(const ParallelSpec& parallel) = 0;
    /// True for a system-generated name.
    virtual void setGenerated(bool generated) = 0;
    /// The index is unique only for the value 1.
    virtual void setUniqueness(std::uint8_t uniqueness) = 0;
    virtual void setLogging(bool logging) = 0;
    virtual void setValid(bool valid) = 0;
    virtual void setPartitioned(bool partitioned) = 0;
    virtual void setTemporary(bool temporary) = 0;
    virtual void setSecondary(bool secondary) = 0;
    virtual void setMonitoring(bool monitoring) = 0;
    virtual void setAnalyzed(bool analyzed) = 0;
    /// Deletes the partitioning held before and takes ownership of the new one (null allowed).
    virtual void setPartitioning(IndexPartitioning* partitioning) = 0;

    /// Placed at its ID when it has one, else appended; ownership passes when the call returns.
    virtual void insertColumn(IndexColumn* column) = 0;
    /// A new IndexColumn from the text (a column name or quoted attribute path), the flag and the
    /// column's table, placed at the ID (0 appends).
    virtual void addColumn(unsigned id, const std::wstring& text, bool descending, const sql::QualifiedName& table) = 0;
    /// Sets the expression of the column with that ID; an empty text changes nothing and looks nothing up.
    virtual void setColumnExpression(unsigned id, const std::wstring& expression) = 0;
    /// Sets the table of the column with that ID.
    virtual void setBitmapJoinTable(unsigned id, const sql::QualifiedName& table) = 0;
    /// Appends a join condition of a bitmap join index.
    virtual void addJoinCondition(const sql::Identifier& factColumn, const sql::Identifier& joinColumn,
                                  const sql::QualifiedName& joinTable) = 0;

    /// The table or cluster, or null.
    virtual SchemaObject* getTable() const = 0;
    /// The table's or cluster's qualified name through the map; empty without one.
    virtual sql::QualifiedName getOwnerQualifiedName(const IdentMap* map) const = 0;
    /// The table's or cluster's schema through the map; the shared empty identifier without one.
    virtual const sql::Identifier& getTableOwner(const IdentMap* map) const = 0;
    /// The shared empty identifier without a table.
    virtual const sql::Identifier& getTableName() const = 0;
    /// The indextype with its schema through the map.
    virtual sql::QualifiedName getDomainIndexType(const IdentMap* map) const = 0;
    virtual const sql::Identifier& getDomainIndexTypeOwner(const IdentMap* map) const = 0;
    virtual const sql::Identifier& getDomainIndexTypeName() const = 0;
    virtual const std::wstring& getParameters() const = 0;
    virtual int getIndexType() const = 0;
    /// Some column has an expression.
    virtual bool isFunctionBased() const = 0;
    /// Some column is descending.
    virtual bool hasDescendingColumns() const = 0;
    virtual const bdt::NInteger& getPrefixLength() const = 0;
    virtual bool isReversed() const = 0;
    virtual const ParallelSpec& getParallel() const = 0;
    virtual bool isGenerated() const = 0;
    virtual bool isUnique() const = 0;
    virtual bool isLogging() const = 0;
    virtual bool isValid() const = 0;
    virtual bool isPartitioned() const = 0;
    virtual bool isTemporary() const = 0;
    virtual bool isSecondary() const = 0;
    virtual bool isMonitoring() const = 0;
    virtual bool isAnalyzed() const = 0;
    /// A list of IndexColumn.
    virtual const ColumnList& getColumns() const = 0;
    virtual unsigned getColumnCount() const = 0;
    /// Fails as ColumnList::getColumn() does for a bad ID.
    virtual IndexColumn* getColumn(unsigned id) = 0;
    virtual const IndexColumn* getColumn(unsigned id) const = 0;
    virtual unsigned getJoinConditionCount() const = 0;
    // The join-condition getters take a position from 0 and answer empty names beyond the count.
    /// The joined table with its schema through the map.
    virtual sql::QualifiedName getJoinTable(int pos, const IdentMap* map) const = 0;
    virtual const sql::Identifier& getJoinTableOwner(int pos, const IdentMap* map) const = 0;
    virtual const sql::Identifier& getJoinTableName(int pos) const = 0;
    virtual const sql::Identifier& getJoinColumnName(int pos) const = 0;
    virtual const sql::Identifier& getFactColumnName(int pos) const = 0;
    virtual SegmentAttributes& getSegmentAttributes() = 0;
    virtual const SegmentAttributes& getSegmentAttributes() const = 0;
    /// Null when the index is not partitioned.
    virtual IndexPartitioning* getPartitioning() = 0;
    virtual const IndexPartitioning* getPartitioning() const = 0;
    virtual void acceptColumns(DbObjectVisitor& visitor) = 0;

    /// The text of the index's kind; "UNKNOWN" for a code outside the table.
    const wchar_t* getIndexTypeName() const;
    /// "UNKNOWN", "NORMAL", "BITMAP", "CLUSTER", "IOT - TOP", "IOT - NESTED", "SECONDARY", "ANSI", "LOB",
    /// "DOMAIN", "BITMAP JOIN", indexed by code and ended by a null entry.
    static const wchar_t* const* getIndexTypeNames();

protected:
    Index() = default;
    Index(const Index&) = default;
};

} // namespace orvo::schema
