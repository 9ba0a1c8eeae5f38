// How two clusters of the same name differ: settings, hash properties, key columns and cluster index.
#pragma once

#include "delta/Delta.h"
#include "delta/IndexDelta.h"
#include "delta/SegmentAttributesDelta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace orvo::schema {
class Cluster;
}

namespace orvo::delta {

// Result of one comparison. The constructor only stores the two clusters; compare does the work,
// so a delta built directly has nothing compared. Pointers returned by the getters of sub-deltas
// belong to this object and end with it.
class ClusterDelta : public Delta {
public:
    ClusterDelta(const schema::Cluster* oldCluster, const schema::Cluster* newCluster) noexcept;
    ~ClusterDelta() override;

    /// Null when equivalent. Hash properties only for two HASH clusters, the cluster index only
    /// for two INDEX clusters.
    static std::unique_ptr<ClusterDelta> compare(const schema::Cluster* oldCluster, const schema::Cluster* newCluster,
                                                 const DeltaOptions& options);

    const schema::Cluster* getOld() const noexcept { return old_; }
    const schema::Cluster* getNew() const noexcept { return new_; }
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getKeySizeDiffers() const noexcept { return keySizeDiffers_; }
    bdt::Boolean getClusterTypeDiffers() const noexcept { return clusterTypeDiffers_; }
    // Assigned only when both clusters are HASH clusters, like the hash function and hash keys
    // flags.
    bdt::Boolean getSingleTableDiffers() const noexcept { return singleTableDiffers_; }
    bdt::Boolean getHashFunctionDiffers() const noexcept { return hashFunctionDiffers_; }
    bdt::Boolean getHashKeysDiffers() const noexcept { return hashKeysDiffers_; }
    // Assigned only when the options ask for physical parallelism.
    bdt::Boolean getParallelismDiffers() const noexcept { return parallelismDiffers_; }
    bdt::Boolean getCacheDiffers() const noexcept { return cacheDiffers_; }
    /// DeltaState of the two cluster indexes; NotCompared unless both are INDEX clusters.
    DeltaState getClusterIndexState() const noexcept { return clusterIndexState_; }
    /// Set only with the state NotEqual.
    const IndexDelta* getClusterIndexDelta() const noexcept { return clusterIndexDelta_.get(); }
    // Null when the comparison of segment attributes returned nothing.
    const SegmentAttributesDelta* getSegmentAttributesDelta() const noexcept { return segmentAttributesDelta_.get(); }
    const std::vector<std::unique_ptr<ColumnDelta>>& getColumnDeltas() const noexcept { return columnDeltas_; }

    bool anyDiffers() const noexcept;
    bool isEquivalent() const noexcept
    {
        // Relies on the order of DeltaState: states that mean no difference, NotCompared and
        // Equal, must come before Extra, and those that mean a difference must not.
        return columnDeltas_.empty() && !anyDiffers() && clusterIndexState_ < DeltaState::Extra;
    }

    /// The "cluster" element.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    // Call only for two INDEX clusters, with old_ and new_ set.
    void compareClusterIndexes(const DeltaOptions& options);
    void writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                         bool includeTextDetails) const;
    void writeClusterIndex(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                           bool includeTextDetails) const;

    // Both clusters are borrowed, must not be null, and are read again when the XML is written.
    const schema::Cluster* old_;
    const schema::Cluster* new_;
    // Each flag has three states: true, false, or null for a setting that was not compared. Null
    // and false are not the same to writeProperties, which writes a row for false and none for
    // null.
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean keySizeDiffers_;
    bdt::Boolean clusterTypeDiffers_;
    bdt::Boolean singleTableDiffers_;
    bdt::Boolean hashFunctionDiffers_;
    bdt::Boolean hashKeysDiffers_;
    bdt::Boolean parallelismDiffers_;
    bdt::Boolean cacheDiffers_;
    // Stays NotCompared when the option for cluster indexes is off or either cluster is not an
    // INDEX cluster.
    DeltaState clusterIndexState_ = DeltaState::NotCompared;
    std::unique_ptr<IndexDelta> clusterIndexDelta_;
    std::unique_ptr<SegmentAttributesDelta> segmentAttributesDelta_;
    // Empty when the key columns match or the option for cluster columns is off.
    std::vector<std::unique_ptr<ColumnDelta>> columnDeltas_;
};

} // namespace orvo::delta
