// How two paired indexes differ: properties, segment attributes and the columns position by position.
#pragma once

#include "delta/Delta.h"
#include "delta/SegmentAttributesDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace orvo::schema {
class Index;
}

namespace orvo::delta {

class IndexDelta : public Delta {
public:
    IndexDelta(const schema::Index* oldIndex, const schema::Index* newIndex) noexcept;
    /// Takes over the segment attributes delta and the column deltas.
    IndexDelta(IndexDelta&&) noexcept = default;
    ~IndexDelta() override;

    /// Null when equivalent. After a different type or function-based state nothing further is compared.
    static std::unique_ptr<IndexDelta> compare(const schema::Index* oldIndex, const schema::Index* newIndex,
                                               const DeltaOptions& options);

    const schema::Index* getOld() const noexcept { return old_; }
    const schema::Index* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getIndexTypeDiffers() const noexcept { return indexTypeDiffers_; }
    bdt::Boolean getUniqueDiffers() const noexcept { return uniqueDiffers_; }
    bdt::Boolean getFunctionBasedDiffers() const noexcept { return functionBasedDiffers_; }
    bdt::Boolean getReversedDiffers() const noexcept { return reversedDiffers_; }
    bdt::Boolean getValidDiffers() const noexcept { return validDiffers_; }
    bdt::Boolean getJoinConditionsDiffers() const noexcept { return joinConditionsDiffers_; }
    bdt::Boolean getIndexTypeOwnerDiffers() const noexcept { return indexTypeOwnerDiffers_; }
    bdt::Boolean getIndexTypeNameDiffers() const noexcept { return indexTypeNameDiffers_; }
    bdt::Boolean getIndexTypeParametersDiffers() const noexcept { return indexTypeParametersDiffers_; }
    bdt::Boolean getCompressionDiffers() const noexcept { return compressionDiffers_; }
    bdt::Boolean getLoggingDiffers() const noexcept { return loggingDiffers_; }
    bdt::Boolean getParallelismDiffers() const noexcept { return parallelismDiffers_; }
    bdt::Boolean getMonitoringDiffers() const noexcept { return monitoringDiffers_; }
    bdt::Boolean getAnalyzedDiffers() const noexcept { return analyzedDiffers_; }
    bdt::Boolean getPartitionedDiffers() const noexcept { return partitionedDiffers_; }
    /// True when a partition or subpartition of one name is usable on one side and unusable on the other.
    bdt::Boolean getPartitionUsableDiffers() const noexcept { return partitionUsableDiffers_; }
    const SegmentAttributesDelta* getSegmentAttributesDelta() const noexcept { return segmentAttributesDelta_.get(); }
    /// Empty when every position is equal and the lengths agree; else one entry per position of
    /// the shorter list, null where equal.
    const std::vector<std::unique_ptr<ColumnDelta>>& getIndexColumnDeltas() const noexcept { return columnDeltas_; }

    /// A flag is true or the segment attributes differ.
    bool anyDiffers() const noexcept;
    bool isEquivalent() const noexcept { return !anyDiffers() && columnDeltas_.empty(); }

    /// The "index" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    void compareColumns(const DeltaOptions& options);
    void compareJoinConditions(const DeltaOptions& options);
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const;

    const schema::Index* old_;
    const schema::Index* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean indexTypeDiffers_;
    bdt::Boolean uniqueDiffers_;
    bdt::Boolean functionBasedDiffers_;
    bdt::Boolean reversedDiffers_;
    bdt::Boolean validDiffers_;
    bdt::Boolean joinConditionsDiffers_;
    bdt::Boolean indexTypeOwnerDiffers_;
    bdt::Boolean indexTypeNameDiffers_;
    bdt::Boolean indexTypeParametersDiffers_;
    bdt::Boolean compressionDiffers_;
    bdt::Boolean loggingDiffers_;
    bdt::Boolean parallelismDiffers_;
    bdt::Boolean monitoringDiffers_;
    bdt::Boolean analyzedDiffers_;
    bdt::Boolean partitionedDiffers_;
    bdt::Boolean partitionUsableDiffers_;
    std::unique_ptr<SegmentAttributesDelta> segmentAttributesDelta_;
    std::vector<std::unique_ptr<ColumnDelta>> columnDeltas_;
};

} // namespace orvo::delta
