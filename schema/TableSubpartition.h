// One subpartition of a table partition.
#pragma once

#include "dbi/Number.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/sql/Identifier.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <string>

namespace orvo::schema {

// Plain holder of one subpartition's properties. The setters store what they are given without
// checking it, so a compression code outside the known range is kept and only shows up as
// "UNSPECIFIED" in the text.
class TableSubpartition {
public:
    TableSubpartition();
    TableSubpartition(const TableSubpartition& other);
    // Assignment is ruled out; a duplicate is made with the copy constructor or clone().
    TableSubpartition& operator=(const TableSubpartition&) = delete;
    ~TableSubpartition();

    std::unique_ptr<TableSubpartition> clone() const;

    const sql::Identifier& getName() const { return name_; }
    /// True for a system-generated name.
    bool isGenerated() const { return generated_; }
    /// The bound text (VALUES LESS THAN or VALUES list).
    const std::wstring& getHighValue() const { return highValue_; }
    /// Compression code; -1 when not set.
    int getCompression() const { return compression_; }
    const wchar_t* getCompressionText() const;
    const dbi::Number& getMaxSize() const { return maxSize_; }
    const bdt::Boolean& getLogging() const { return logging_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    // There is no setter for the segment attributes: callers change them in place through this
    // reference, which is valid only as long as the subpartition lives.
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }

    void setName(const sql::Identifier& name) { name_ = name; }
    void setGenerated(bool generated) { generated_ = generated; }
    void setHighValue(const std::wstring& text) { highValue_ = text; }
    void setCompression(int compression) { compression_ = compression; }
    void setMaxSize(const dbi::Number& size) { maxSize_ = size; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }

private:
    sql::Identifier name_;
    bool generated_ = false;
    std::wstring highValue_;
    // -1 lies below the code range, so an unset value cannot be confused with 0, which is the real
    // code for "NONE".
    int compression_ = -1;
    dbi::Number maxSize_;
    bdt::Boolean logging_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
