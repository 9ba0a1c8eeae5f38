// The partitioning of a heap or index-organized table: method, keys, defaults, partitions and templates.
#pragma once

#include "dbi/Number.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/sql/Identifier.h"
#include "schema/NestedColumnNameList.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {

class ColumnObject;
class SubpartTemplate;
class TablePartition;

/// "NONE", "RANGE", ... "LIST-LIST" for the partitioning method codes 0 to 14; "UNKNOWN" for a negative code.
const wchar_t* partitioningTypeText(int type);
/// "NONE", "BASIC", ... "ARCHIVE HIGH" for the compression codes 0 to 6; "UNSPECIFIED" for a negative code.
const wchar_t* compressionTypeText(int compression);
/// The partitioning method texts by code, ending with a null entry.
const wchar_t* const* partitioningTypeNames();
/// The compression texts by code, ending with a null entry.
const wchar_t* const* compressionTypeNames();

class TablePartitioning {
public:
    TablePartitioning();
    /// Deep: key lists, partitions and templates are copied (null entries stay null).
    TablePartitioning(const TablePartitioning& other);
    TablePartitioning& operator=(const TablePartitioning&) = delete;
    ~TablePartitioning();

    std::unique_ptr<TablePartitioning> clone() const;

    /// Appends a column text (a name with an optional member path).
    void addPartitionKeyColumn(const std::wstring& column) { partitionKeyColumns_.appendColumn(column); }
    void addSubpartitionKeyColumn(const std::wstring& column) { subpartitionKeyColumns_.appendColumn(column); }
    const NestedColumnNameList& getPartitionKeyColumns() const { return partitionKeyColumns_; }
    const NestedColumnNameList& getSubpartitionKeyColumns() const { return subpartitionKeyColumns_; }
    unsigned getPartitionKeyColumnCount() const { return partitionKeyColumns_.getColumnCount(); }
    unsigned getSubpartitionKeyColumnCount() const { return subpartitionKeyColumns_.getColumnCount(); }
    /// 1-based, with the column list's errors.
    const ColumnObject* getPartitionKeyColumn(unsigned id) const;
    const ColumnObject* getSubpartitionKeyColumn(unsigned id) const;

    /// Appends; ownership passes.
    void addPartition(TablePartition* partition);
    unsigned getPartitionCount() const { return static_cast<unsigned>(partitions_.size()); }
    /// 1-based; std::range_error for 0 or beyond the count.
    TablePartition* getTablePartitioning(unsigned pos);
    const TablePartition* getTablePartitioning(unsigned pos) const;

    /// Appends; ownership passes.
    void addSubpartTemplate(SubpartTemplate* subpartTemplate);
    unsigned getSubpartTemplateCount() const { return static_cast<unsigned>(templates_.size()); }
    /// 1-based; std::range_error for 0 or beyond the count.
    SubpartTemplate* getSubpartTemplate(unsigned pos);
    const SubpartTemplate* getSubpartTemplate(unsigned pos) const;

    /// The partitioning method code.
    int getType() const { return type_; }
    const wchar_t* getTypeText() const { return partitioningTypeText(type_); }
    const bdt::Long& getDefaultSubpartCount() const { return defaultSubpartCount_; }
    /// The key column counts as the data dictionary reports them.
    const bdt::Long& getPartitioningKeyCount() const { return partitioningKeyCount_; }
    const bdt::Long& getSubpartitioningKeyCount() const { return subpartitioningKeyCount_; }
    const dbi::Number& getDefaultMaxSize() const { return defaultMaxSize_; }
    /// Compression code; -1 when not set.
    int getDefaultCompression() const { return defaultCompression_; }
    const wchar_t* getDefaultCompressionText() const { return compressionTypeText(defaultCompression_); }
    const bdt::Boolean& getDefaultLogging() const { return defaultLogging_; }
    bdt::Boolean getValid() const { return valid_; }
    /// The foreign key a REFERENCE-partitioned table is partitioned by.
    const sql::Identifier& getRefPtnConstraintName() const { return refPtnConstraintName_; }
    /// The INTERVAL expression of an interval-partitioned table.
    const std::wstring& getInterval() const { return interval_; }
    /// The table-level defaults for partitions.
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }

    void setPartitioningType(int type) { type_ = type; }
    void setDefaultSubpartitionCount(const bdt::Long& count) { defaultSubpartCount_ = count; }
    void setPartitioningKeyCount(const bdt::Long& count) { partitioningKeyCount_ = count; }
    void setSubpartitioningKeyCount(const bdt::Long& count) { subpartitioningKeyCount_ = count; }
    void setDefaultMaxSize(const dbi::Number& size) { defaultMaxSize_ = size; }
    void setDefaultCompression(int compression) { defaultCompression_ = compression; }
    void setDefaultLogging(const bdt::Boolean& logging) { defaultLogging_ = logging; }
    void setValid(const bdt::Boolean& valid) { valid_ = valid; }
    void setRefPtnConstraintName(const sql::Identifier& name) { refPtnConstraintName_ = name; }
    void setInterval(const std::wstring& interval) { interval_ = interval; }

private:
    NestedColumnNameList partitionKeyColumns_;
    NestedColumnNameList subpartitionKeyColumns_;
    std::vector<std::unique_ptr<TablePartition>> partitions_;
    std::vector<std::unique_ptr<SubpartTemplate>> templates_;
    int type_ = 0;
    bdt::Long defaultSubpartCount_;
    bdt::Long partitioningKeyCount_;
    bdt::Long subpartitioningKeyCount_;
    dbi::Number defaultMaxSize_;
    int defaultCompression_ = -1;
    bdt::Boolean defaultLogging_;
    bdt::Boolean valid_;
    sql::Identifier refPtnConstraintName_;
    std::wstring interval_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
