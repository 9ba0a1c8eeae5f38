// One subpartition of a partition of a composite-partitioned index.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/sql/Identifier.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <string>

namespace orvo::schema {

// A leaf of the partitioning tree: it has no children and no link back to its partition. Usability
// is a nullable flag here, where a partition has a status code.
class IndexSubpartition {
public:
    IndexSubpartition();
    IndexSubpartition(const IndexSubpartition& other);
    // Existing objects cannot be overwritten as a whole; a copy is made through the copy
    // constructor or clone().
    IndexSubpartition& operator=(const IndexSubpartition&) = delete;
    ~IndexSubpartition();

    // The caller owns the result, which belongs to no partition until it is added to one.
    std::unique_ptr<IndexSubpartition> clone() const;

    // Not compared with the names of sibling subpartitions; a lookup by name returns a single
    // match even if several share it.
    void setName(const sql::Identifier& name) { name_ = name; }
    const sql::Identifier& getName() const { return name_; }
    /// True for a system-generated name.
    void setGenerated(bool generated) { generated_ = generated; }
    bool isGenerated() const { return generated_; }
    void setHighValue(const std::wstring& highValue) { highValue_ = highValue; }
    const std::wstring& getHighValue() const { return highValue_; }
    void setCompression(const bdt::Boolean& compression) { compression_ = compression; }
    const bdt::Boolean& getCompression() const { return compression_; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }
    const bdt::Boolean& getLogging() const { return logging_; }
    // Null means the state is not known, and isUnusable() reports true only for a known false.
    void setUsable(const bdt::Boolean& usable) { usable_ = usable; }
    const bdt::Boolean& getUsable() const { return usable_; }
    void setSegmentAttributes(const SegmentAttributes& attributes) { segmentAttributes_ = attributes; }
    // Changes made through this reference act on the subpartition directly.
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }

private:
    sql::Identifier name_;
    bool generated_ = false;
    std::wstring highValue_;
    bdt::Boolean compression_;
    bdt::Boolean logging_;
    bdt::Boolean usable_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
