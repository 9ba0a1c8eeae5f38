// The LOB storage of a partitioned table: per-partition LOB storage and subpartition templates.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/NInteger.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <vector>

namespace orvo::schema {

// Forward declarations suffice for the lists of unique_ptr below, as the constructors and the
// destructor are defined in the source file.
class LOBPartition;
class LOBPartitionTemplate;

class LOBPartitioning {
public:
    LOBPartitioning();
    /// Copies the fields and each partition and template (a null entry stays null).
    LOBPartitioning(const LOBPartitioning& other);
    // The lists hold unique_ptr and can't be copied by assignment; use the copy constructor or
    // clone() for a deep copy.
    LOBPartitioning& operator=(const LOBPartitioning&) = delete;
    ~LOBPartitioning();

    std::unique_ptr<LOBPartitioning> clone() const;

    /// Appends; ownership passes.
    void addLobPartition(LOBPartition* partition);
    // Ownership passes here too, so the pointer must come from new, have no other owner and be
    // added only once.
    void addLobPartitionTemplate(LOBPartitionTemplate* partitionTemplate);
    // This is also the highest valid position for getLobPartition(); null entries count as well.
    unsigned getLobPartitionCount() const { return static_cast<unsigned>(partitions_.size()); }
    unsigned getLobPartitionTemplateCount() const { return static_cast<unsigned>(templates_.size()); }
    /// 1-based; std::range_error for 0 or beyond the count.
    LOBPartition* getLobPartition(unsigned pos);
    // The constness reaches the partition itself, so a const partitioning gives out no writable
    // partitions.
    const LOBPartition* getLobPartition(unsigned pos) const;
    // Follows the same 1-based rule and throws the same std::range_error, measured against the
    // template count.
    LOBPartitionTemplate* getLobPartitionTemplate(unsigned pos);
    const LOBPartitionTemplate* getLobPartitionTemplate(unsigned pos) const;

    const bdt::NInteger& getChunk() const { return chunk_; }
    const bdt::NInteger& getPctVersion() const { return pctVersion_; }
    /// LOB cache mode, 0 when not specified.
    int getCacheMode() const { return cacheMode_; }
    // A cache mode outside 0 to 3 reads as "UNDEFINED".
    const wchar_t* getCacheText() const;
    const bdt::Boolean& getInRow() const { return inRow_; }
    const bdt::Boolean& getLogging() const { return logging_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    // Changes made through this reference apply directly to the partitioning; there is no separate
    // setter.
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }

    void setChunk(const bdt::NInteger& chunk) { chunk_ = chunk; }
    void setPctVersion(const bdt::NInteger& pctVersion) { pctVersion_ = pctVersion; }
    // Stores the mode unchecked; an out-of-range value only shows up as "UNDEFINED" in
    // getCacheText().
    void setCacheMode(int mode) { cacheMode_ = mode; }
    void setInRow(const bdt::Boolean& inRow) { inRow_ = inRow; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }

private:
    // Order is the order of adding, and positions handed to the getters are these indexes plus 1.
    std::vector<std::unique_ptr<LOBPartition>> partitions_;
    std::vector<std::unique_ptr<LOBPartitionTemplate>> templates_;
    bdt::NInteger chunk_;
    bdt::NInteger pctVersion_;
    int cacheMode_ = 0;
    bdt::Boolean inRow_;
    bdt::Boolean logging_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
