// One partition of a partitioned table, with its subpartitions.
#pragma once

#include "dbi/Number.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/sql/Identifier.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {

class TableSubpartition;

class TablePartition {
public:
    TablePartition();
    /// Copies every field and each subpartition (a null entry stays null).
    TablePartition(const TablePartition& other);
    TablePartition& operator=(const TablePartition&) = delete;
    ~TablePartition();

    std::unique_ptr<TablePartition> clone() const;

    /// Appends; ownership passes.
    void addSubpartition(TableSubpartition* subpartition);
    unsigned getSubpartitionCount() const { return static_cast<unsigned>(subpartitions_.size()); }
    /// 1-based; std::range_error for 0 or beyond the count.
    TableSubpartition* getTableSubpartitioning(unsigned pos);
    const TableSubpartition* getTableSubpartitioning(unsigned pos) const;

    const sql::Identifier& getName() const { return name_; }
    /// True for a system-generated name.
    bool isGenerated() const { return generated_; }
    /// The bound text (VALUES LESS THAN or VALUES list).
    const std::wstring& getHighValue() const { return highValue_; }
    /// True when the partition has subpartitions.
    const bdt::Boolean& getComposite() const { return composite_; }
    /// Compression code; -1 when not set.
    int getCompression() const { return compression_; }
    const wchar_t* getCompressionText() const;
    const dbi::Number& getMaxSize() const { return maxSize_; }
    const bdt::Boolean& getLogging() const { return logging_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }

    void setName(const sql::Identifier& name) { name_ = name; }
    void setGenerated(bool generated) { generated_ = generated; }
    void setHighValue(const std::wstring& text) { highValue_ = text; }
    void setComposite(const bdt::Boolean& composite) { composite_ = composite; }
    void setCompression(int compression) { compression_ = compression; }
    void setMaxSize(const dbi::Number& size) { maxSize_ = size; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }

private:
    std::vector<std::unique_ptr<TableSubpartition>> subpartitions_;
    sql::Identifier name_;
    bool generated_ = false;
    std::wstring highValue_;
    bdt::Boolean composite_{false};
    int compression_ = -1;
    dbi::Number maxSize_;
    bdt::Boolean logging_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
