// The organisation of a heap table.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/TableOrg.h"

#include <memory>

namespace orvo::schema {

class TablePartitioning;

class TableOrgHeap : public TableOrg {
public:
    TableOrgHeap();
    /// Copies the fields and the partitioning deeply.
    TableOrgHeap(const TableOrgHeap& other);
    ~TableOrgHeap() override;

    std::unique_ptr<TableOrg> clone() const override;
    /// "HEAP".
    const wchar_t* getTypeName() const override;

    bool isMonitoring() const { return monitoring_; }
    bool isPartitioned() const { return partitioned_; }
    bool hasRowMovement() const { return rowMovement_; }
    bool isLogging() const { return logging_; }
    /// Null when COMPRESS / NOCOMPRESS is not specified.
    const bdt::Boolean& getCompression() const { return compression_; }
    bool isCached() const { return cached_; }
    const ParallelSpec& getParallel() const { return parallel_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }
    /// Null when the table is not partitioned.
    TablePartitioning* getPartitioning() const { return partitioning_.get(); }

    void setMonitoring(bool monitoring) { monitoring_ = monitoring; }
    void setPartitioned(bool partitioned) { partitioned_ = partitioned; }
    void setRowMovement(bool rowMovement) { rowMovement_ = rowMovement; }
    void setLogging(bool logging) { logging_ = logging; }
    void setCompression(const bdt::Boolean& compression) { compression_ = compression; }
    void setCached(bool cached) { cached_ = cached; }
    void setParallel(const ParallelSpec& parallel) { parallel_ = parallel; }
    void setSegmentAttributes(const SegmentAttributes& attributes) { segmentAttributes_ = attributes; }
    /// Deletes the partitioning held before and takes ownership of the new one (null allowed).
    void setPartitioning(TablePartitioning* partitioning);

private:
    bool monitoring_ = false;
    bool partitioned_ = false;
    bool rowMovement_ = true;
    bool logging_ = true;
    bdt::Boolean compression_;
    bool cached_ = false;
    ParallelSpec parallel_;
    SegmentAttributes segmentAttributes_;
    std::unique_ptr<TablePartitioning> partitioning_;
};

} // namespace orvo::schema
