// How an index is partitioned: method, locality, key columns, defaults and its partitions.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "schema/NestedColumnNameList.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {

class IndexPartition;
class NestedColumnNameObject;

class IndexPartitioning {
public:
    /// Partitioning types.
    static constexpr int kTypeUnknown = 0;
    static constexpr int kTypeRange = 1;
    static constexpr int kTypeHash = 2;
    static constexpr int kTypeSystem = 3;
    static constexpr int kTypeList = 4;
    /// Subpartitioning types.
    static constexpr int kSubtypeNone = 0;
    static constexpr int kSubtypeHash = 1;
    static constexpr int kSubtypeSystem = 2;
    static constexpr int kSubtypeList = 3;
    /// Localities.
    static constexpr int kGlobal = 0;
    static constexpr int kLocal = 1;
    /// Alignments.
    static constexpr int kAlignNone = 0;
    static constexpr int kAlignNonPrefixed = 1;
    static constexpr int kAlignPrefixed = 2;

    IndexPartitioning();
    /// Deep: key lists copied, every partition cloned (a null entry stays null).
    IndexPartitioning(const IndexPartitioning& other);
    IndexPartitioning& operator=(const IndexPartitioning&) = delete;
    ~IndexPartitioning();

    std::unique_ptr<IndexPartitioning> clone() const;

    /// ColumnList::addColumn() on the partitioning key; the pointer is released once the list holds it.
    void addPartitioningKeyColumn(std::unique_ptr<NestedColumnNameObject>& column);
    void addSubpartitioningKeyColumn(std::unique_ptr<NestedColumnNameObject>& column);
    /// Appends a new key column parsed from the text as QualMemberName::assign() does.
    void addPartitioningKeyColumn(const std::wstring& column);
    void addSubpartitioningKeyColumn(const std::wstring& column);

    unsigned getPartitionKeyCount() const { return partitioningKey_.getColumnCount(); }
    unsigned getSubpartitionKeyCount() const { return subpartitioningKey_.getColumnCount(); }
    /// By 1-based column ID, failing as ColumnList::getColumn() does.
    const NestedColumnNameObject* getPartitioningKeyColumn(unsigned id) const;
    const NestedColumnNameObject* getSubpartitioningKeyColumn(unsigned id) const;
    const NestedColumnNameList& getPartitioningKeyColumns() const { return partitioningKey_; }
    const NestedColumnNameList& getSubpartitioningKeyColumns() const { return subpartitioningKey_; }

    /// Appended; ownership passes.
    void addPartition(IndexPartition* partition);
    unsigned getPartitionCount() const { return static_cast<unsigned>(partitions_.size()); }
    /// The partition at the 1-based position; std::range_error for 0 or beyond the count.
    IndexPartition* getIndexPartitioning(unsigned pos);
    const IndexPartition* getIndexPartitioning(unsigned pos) const;

    void setPartitioningType(int type) { partitioningType_ = type; }
    int getPartitioningType() const { return partitioningType_; }
    void setSubpartitioningType(int type) { subpartitioningType_ = type; }
    int getSubpartitioningType() const { return subpartitioningType_; }
    void setLocality(int locality) { locality_ = locality; }
    int getLocality() const { return locality_; }
    void setDefaultSubpartitionCount(const bdt::Long& count) { defaultSubpartitionCount_ = count; }
    const bdt::Long& getDefaultSubpartitionCount() const { return defaultSubpartitionCount_; }
    void setParameters(const std::wstring& parameters) { parameters_ = parameters; }
    const std::wstring& getParameters() const { return parameters_; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    int getAlignment() const { return alignment_; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }
    const bdt::Boolean& getLogging() const { return logging_; }
    void setSegmentAttributes(const SegmentAttributes& attributes) { segmentAttributes_ = attributes; }
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }

    // The texts of the codes; "UNKNOWN" for a code outside its table.
    /// "UNKNOWN", "RANGE", "HASH", "SYSTEM", "LIST".
    const wchar_t* getPartitioningTypeText() const;
    /// "NONE", "HASH", "SYSTEM", "LIST".
    const wchar_t* getSubpartitioningTypeText() const;
    /// "GLOBAL", "LOCAL".
    const wchar_t* getLocalityText() const;
    /// "NONE", "NON-PREFIXED", "PREFIXED".
    const wchar_t* getAlignmentText() const;

private:
    NestedColumnNameList partitioningKey_;
    NestedColumnNameList subpartitioningKey_;
    std::vector<std::unique_ptr<IndexPartition>> partitions_;
    int partitioningType_ = kTypeUnknown;
    int subpartitioningType_ = kSubtypeNone;
    int locality_ = kGlobal;
    bdt::Long defaultSubpartitionCount_;
    std::wstring parameters_;
    int alignment_ = kAlignNone;
    bdt::Boolean logging_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
