// The LOB storage of one partition, with its subpartitions.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <vector>

namespace orvo::schema {

class LOBSubpartition;

class LOBPartition {
public:
    LOBPartition();
    /// Copies the fields and each subpartition (a null entry stays null).
    LOBPartition(const LOBPartition& other);
    LOBPartition& operator=(const LOBPartition&) = delete;
    ~LOBPartition();

    std::unique_ptr<LOBPartition> clone() const;

    /// Appends; ownership passes.
    void addLobSubpartition(LOBSubpartition* subpartition);
    unsigned getLobSubpartitionCount() const { return static_cast<unsigned>(subpartitions_.size()); }
    /// 1-based; std::range_error for 0 or beyond the count.
    LOBSubpartition* getLobSubpartition(unsigned pos);
    const LOBSubpartition* getLobSubpartition(unsigned pos) const;

    const sql::Identifier& getName() const { return name_; }
    bool isGenerated() const { return generated_; }
    /// True when the partition has subpartitions; false (not null) by default.
    const bdt::Boolean& getComposite() const { return composite_; }
    const bdt::NInteger& getChunk() const { return chunk_; }
    const bdt::NInteger& getPctVersion() const { return pctVersion_; }
    /// LOB cache mode, 0 when not specified.
    int getCacheMode() const { return cacheMode_; }
    const wchar_t* getCacheText() const;
    const bdt::Boolean& getInRow() const { return inRow_; }
    const bdt::Boolean& getLogging() const { return logging_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }

    void setName(const sql::Identifier& name) { name_ = name; }
    void setGenerated(bool generated) { generated_ = generated; }
    void setComposite(const bdt::Boolean& composite) { composite_ = composite; }
    void setChunk(const bdt::NInteger& chunk) { chunk_ = chunk; }
    void setPctVersion(const bdt::NInteger& pctVersion) { pctVersion_ = pctVersion; }
    void setCacheMode(int mode) { cacheMode_ = mode; }
    void setInRow(const bdt::Boolean& inRow) { inRow_ = inRow; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }

private:
    std::vector<std::unique_ptr<LOBSubpartition>> subpartitions_;
    sql::Identifier name_;
    bool generated_ = false;
    bdt::Boolean composite_{false};
    bdt::NInteger chunk_;
    bdt::NInteger pctVersion_;
    int cacheMode_ = 0;
    bdt::Boolean inRow_;
    bdt::Boolean logging_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
