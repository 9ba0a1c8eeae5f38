// The storage clause of one LOB column or LOB attribute of a table.
#pragma once

#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"
#include "schema/QualMemberName.h"

#include <memory>
#include <string>

namespace orvo::schema {

class Index;
class LOBPartitioning;

/// LOB cache modes.
namespace lobcache {
inline constexpr int kUndefined = 0;
inline constexpr int kNotCached = 1;
inline constexpr int kCached = 2;
inline constexpr int kCacheReads = 3;
} // namespace lobcache

/// "UNDEFINED", "NOT CACHED", "CACHED" or "CACHE READS"; "UNDEFINED" for a code outside 0..3.
const wchar_t* lobCacheText(int mode);
/// The four cache-mode names by code, ending with a null entry.
const wchar_t* const* lobCacheTypeNames();

class LOBStorage {
public:
    /// Generated name, chunk 0, cache mode 0, logging and in row on; no index, no partitioning.
    LOBStorage();
    /// Copies every field; the index is cloned and the partitioning copied deeply.
    LOBStorage(const LOBStorage& other);
    LOBStorage& operator=(const LOBStorage&) = delete;
    virtual ~LOBStorage();

    virtual std::unique_ptr<LOBStorage> clone() const;
    /// The LOB column, or the column and the attribute path.
    virtual QualMemberName& getColumnName() { return columnName_; }
    virtual const QualMemberName& getColumnName() const { return columnName_; }
    /// Segment `depth` of the column name, 0 being the table column.
    virtual const sql::Identifier& getNameSegment(int depth) const;
    /// The column name's member count plus 1.
    virtual int getNameSegmentCount() const;

    /// The column and attribute names joined by points, without quotes.
    std::wstring getColumnNameText() const { return columnName_.getDisplayText(); }
    const sql::Identifier& getSegmentName() const { return segmentName_; }
    /// True when the server generated the segment name.
    bool isGeneratedName() const { return generatedName_; }
    int getChunk() const { return chunk_; }
    const bdt::NInteger& getPctVersion() const { return pctVersion_; }
    const bdt::NInteger& getRetention() const { return retention_; }
    const bdt::NInteger& getFreePools() const { return freePools_; }
    int getCacheType() const { return cacheType_; }
    const wchar_t* getCacheText() const { return lobCacheText(cacheType_); }
    bool isLogging() const { return logging_; }
    /// ENABLE STORAGE IN ROW.
    bool isInRow() const { return inRow_; }
    /// The LOB index; null when not described.
    Index* getIndex() const { return index_.get(); }
    /// Null for a LOB of a non-partitioned table.
    LOBPartitioning* getLobPartitioning() const { return partitioning_.get(); }

    /// The text is parsed into the qualified member name (QualMemberName::assign).
    void setColumnName(const std::wstring& text) { columnName_.assign(text); }
    void setSegmentName(const sql::Identifier& name) { segmentName_ = name; }
    void setGeneratedName(bool generated) { generatedName_ = generated; }
    void setChunk(int chunk) { chunk_ = chunk; }
    void setPctVersion(const bdt::NInteger& pctVersion) { pctVersion_ = pctVersion; }
    void setRetention(const bdt::NInteger& retention) { retention_ = retention; }
    void setFreePools(const bdt::NInteger& freePools) { freePools_ = freePools; }
    void setCacheType(int mode) { cacheType_ = mode; }
    void setLogging(bool logging) { logging_ = logging; }
    void setInRow(bool inRow) { inRow_ = inRow; }
    /// Deletes the object held before and takes ownership of the new one (null allowed).
    void setIndex(Index* index);
    void setLobPartitioning(LOBPartitioning* partitioning);

private:
    QualMemberName columnName_;
    sql::Identifier segmentName_;
    bool generatedName_ = true;
    int chunk_ = 0;
    bdt::NInteger pctVersion_;
    bdt::NInteger retention_;
    bdt::NInteger freePools_;
    int cacheType_ = lobcache::kUndefined;
    bool logging_ = true;
    bool inRow_ = true;
    std::unique_ptr<Index> index_;
    std::unique_ptr<LOBPartitioning> partitioning_;
};

} // namespace orvo::schema
