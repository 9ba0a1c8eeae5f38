// The LOB storage of one subpartition.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"
#include "schema/SegmentAttributes.h"

#include <memory>

namespace orvo::schema {

// The innermost level of LOB storage: a LOBPartition owns objects of this class and clones them
// when it is copied itself.
class LOBSubpartition {
public:
    LOBSubpartition();
    LOBSubpartition(const LOBSubpartition& other);
    // With assignment deleted, an existing subpartition is changed through its setters, and a copy
    // is always a new object.
    LOBSubpartition& operator=(const LOBSubpartition&) = delete;
    ~LOBSubpartition();

    // The caller owns the result. LOBPartition's copy constructor calls this for each entry that
    // isn't null.
    std::unique_ptr<LOBSubpartition> clone() const;

    const sql::Identifier& getName() const { return name_; }
    bool isGenerated() const { return generated_; }
    const bdt::NInteger& getChunk() const { return chunk_; }
    const bdt::NInteger& getPctVersion() const { return pctVersion_; }
    /// LOB cache mode, 0 when not specified.
    int getCacheMode() const { return cacheMode_; }
    // Returns a static name that the caller must not free; a mode outside 0 to 3 gives
    // "UNDEFINED".
    const wchar_t* getCacheText() const;
    const bdt::Boolean& getInRow() const { return inRow_; }
    const bdt::Boolean& getLogging() const { return logging_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    // The only way to change the segment attributes, as the class has no setter for them.
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }

    void setName(const sql::Identifier& name) { name_ = name; }
    void setGenerated(bool generated) { generated_ = generated; }
    void setChunk(const bdt::NInteger& chunk) { chunk_ = chunk; }
    void setPctVersion(const bdt::NInteger& pctVersion) { pctVersion_ = pctVersion; }
    // Accepts any int without a check; getCacheText() handles values outside the known modes.
    void setCacheMode(int mode) { cacheMode_ = mode; }
    void setInRow(const bdt::Boolean& inRow) { inRow_ = inRow; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }

private:
    sql::Identifier name_;
    bool generated_ = false;
    bdt::NInteger chunk_;
    bdt::NInteger pctVersion_;
    // Matches lobcache::kUndefined, so a new subpartition reads as "UNDEFINED".
    int cacheMode_ = 0;
    bdt::Boolean inRow_;
    bdt::Boolean logging_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
