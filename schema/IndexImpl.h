// The index of the schema model.
#pragma once

#include "foundation/bdt/NInteger.h"
#include "schema/ColumnList.h"
#include "schema/Index.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"

#include <atomic>
#include <memory>
#include <vector>

namespace orvo::schema {

// Held by unique_ptr in joinConditions_, so the destructor has to be defined where this struct is
// complete.
struct JoinCond;

// The inline setters store one value each and check nothing, so related settings stay independent:
// setPartitioned(true) alone leaves getPartitioning() null. The atomic counters and unique_ptr
// members rule out a defaulted copy, so a new member must also be added by hand to the copy
// constructor, or copies lose its value.
class IndexImpl : public Index {
public:
    IndexImpl();
    /// Copies everything but the table link; join conditions and partitioning are copied deeply.
    IndexImpl(const IndexImpl& other);
    /// Leaves the table's index list or the cluster, then deletes join conditions and partitioning.
    ~IndexImpl() override;

    /// 10 (INDEX).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<Index> clone() const override;

    // Stores the link alone: the index is not entered in the table's list here, and a previously
    // set table is not told. The pointer is not owned, so the table has to outlive its use through
    // getTable().
    void setTable(SchemaObject* table) override { table_ = table; }
    void setDomainIndexType(const sql::QualifiedName& indexType) override { domainIndexType_ = indexType; }
    void setParameters(const std::wstring& parameters) override { parameters_ = parameters; }
    void setIndexType(int type) override { indexType_ = type; }
    void setPrefixLength(const bdt::NInteger& length) override { prefixLength_ = length; }
    void setReversed(bool reversed) override { reversed_ = reversed; }
    void setParallel(const ParallelSpec& parallel) override { parallel_ = parallel; }
    void setGenerated(bool generated) override { generated_ = generated; }
    void setUniqueness(std::uint8_t uniqueness) override { uniqueness_ = uniqueness; }
    void setLogging(bool logging) override { logging_ = logging; }
    void setValid(bool valid) override { valid_ = valid; }
    void setPartitioned(bool partitioned) override { partitioned_ = partitioned; }
    void setTemporary(bool temporary) override { temporary_ = temporary; }
    void setSecondary(bool secondary) override { secondary_ = secondary; }
    void setMonitoring(bool monitoring) override { monitoring_ = monitoring; }
    void setAnalyzed(bool analyzed) override { analyzed_ = analyzed; }
    void setPartitioning(IndexPartitioning* partitioning) override;

    void insertColumn(IndexColumn* column) override;
    void addColumn(unsigned id, const std::wstring& text, bool descending, const sql::QualifiedName& table) override;
    void setColumnExpression(unsigned id, const std::wstring& expression) override;
    void setBitmapJoinTable(unsigned id, const sql::QualifiedName& table) override;
    void addJoinCondition(const sql::Identifier& factColumn, const sql::Identifier& joinColumn,
                          const sql::QualifiedName& joinTable) override;

    SchemaObject* getTable() const override { return table_; }
    sql::QualifiedName getOwnerQualifiedName(const IdentMap* map) const override;
    const sql::Identifier& getTableOwner(const IdentMap* map) const override;
    const sql::Identifier& getTableName() const override;
    sql::QualifiedName getDomainIndexType(const IdentMap* map) const override;
    const sql::Identifier& getDomainIndexTypeOwner(const IdentMap* map) const override;
    // The name is returned as stored and needs no IdentMap, whereas the owner and the full name
    // take one.
    const sql::Identifier& getDomainIndexTypeName() const override { return domainIndexType_.getName(); }
    const std::wstring& getParameters() const override { return parameters_; }
    int getIndexType() const override { return indexType_; }
    bool isFunctionBased() const override;
    bool hasDescendingColumns() const override;
    // bdt::NInteger can be null, so test isNull() before using the number.
    const bdt::NInteger& getPrefixLength() const override { return prefixLength_; }
    bool isReversed() const override { return reversed_ != 0; }
    const ParallelSpec& getParallel() const override { return parallel_; }
    bool isGenerated() const override { return generated_ != 0; }
    // Only code 1 means unique. A code of 2 is kept as given in uniqueness_ but reads as not
    // unique here, so a plain nonzero test would give another answer.
    bool isUnique() const override { return uniqueness_ == 1; }
    bool isLogging() const override { return logging_ != 0; }
    bool isValid() const override { return valid_ != 0; }
    bool isPartitioned() const override { return partitioned_ != 0; }
    bool isTemporary() const override { return temporary_ != 0; }
    bool isSecondary() const override { return secondary_ != 0; }
    bool isMonitoring() const override { return monitoring_ != 0; }
    bool isAnalyzed() const override { return analyzed_ != 0; }
    const ColumnList& getColumns() const override { return columns_; }
    unsigned getColumnCount() const override { return columns_.getColumnCount(); }
    IndexColumn* getColumn(unsigned id) override;
    const IndexColumn* getColumn(unsigned id) const override;
    unsigned getJoinConditionCount() const override { return static_cast<unsigned>(joinConditions_.size()); }
    sql::QualifiedName getJoinTable(int pos, const IdentMap* map) const override;
    const sql::Identifier& getJoinTableOwner(int pos, const IdentMap* map) const override;
    const sql::Identifier& getJoinTableName(int pos) const override;
    const sql::Identifier& getJoinColumnName(int pos) const override;
    const sql::Identifier& getFactColumnName(int pos) const override;
    SegmentAttributes& getSegmentAttributes() override { return segmentAttributes_; }
    const SegmentAttributes& getSegmentAttributes() const override { return segmentAttributes_; }
    // Null while no partitioning is held, whatever isPartitioned() says; the index keeps
    // ownership, so callers must not delete the result.
    IndexPartitioning* getPartitioning() override { return partitioning_.get(); }
    const IndexPartitioning* getPartitioning() const override { return partitioning_.get(); }
    void acceptColumns(DbObjectVisitor& visitor) override;

private:
    const JoinCond* joinCondition(int pos) const;
    // Being const, it can write its results to no members but the two mutable counters.
    void countColumns() const;

    SchemaObject* table_ = nullptr;
    int indexType_ = kUnknown;
    bdt::NInteger prefixLength_;
    ParallelSpec parallel_;
    // Counted on the first query, and again after the columns change; queries may run on several threads at once.
    mutable std::atomic<int> descendingCount_ = -1;
    // Starts at -1, which no real count can be, so that 0 can mean counted and none found. Each
    // counter is atomic by itself, but the two do not change as one step: a thread may see one
    // already set and the other still -1.
    mutable std::atomic<int> expressionCount_ = -1;
    // The flags are kept as bytes: a bool setter stores 0 or 1, and the getter turns nonzero back
    // into true.
    std::uint8_t reversed_ = 0;
    std::uint8_t uniqueness_ = 0;
    // Logging and validity start at 1, in contrast to the flags around them, so an index nobody
    // configures reads as logging and valid.
    std::uint8_t logging_ = 1;
    std::uint8_t valid_ = 1;
    std::uint8_t partitioned_ = 0;
    std::uint8_t temporary_ = 0;
    std::uint8_t generated_ = 0;
    std::uint8_t secondary_ = 0;
    std::uint8_t monitoring_ = 0;
    std::uint8_t analyzed_ = 0;
    sql::QualifiedName domainIndexType_;
    std::wstring parameters_;
    ColumnList columns_;
    SegmentAttributes segmentAttributes_;
    // Each condition is allocated on its own, so a pointer to one survives growth of the vector
    // but not removal of its entry.
    std::vector<std::unique_ptr<JoinCond>> joinConditions_;
    std::unique_ptr<IndexPartitioning> partitioning_;
};

} // namespace orvo::schema
