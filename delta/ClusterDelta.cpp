/*
 * Compares two clusters setting by setting and writes the result as a "cluster" XML element.
 * compare creates the delta, fills its flags, sub-deltas and column deltas, and returns it only if
 * isEquivalent then finds a difference. Flags stay unassigned for settings that do not apply or
 * are switched off, and writeProperties skips a flag that is null. The delta keeps plain pointers
 * to both clusters and reads their values again in writeXml, so the clusters must outlive it.
 */
#include "delta/ClusterDelta.h"

#include "dbi/Number.h"
#include "delta/ClusterColDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "delta/LeftOutNames.h"
#include "delta/NormalizeSqlText.h"
#include "foundation/bdt/Long.h"
#include "foundation/util/TextRange.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Cluster.h"
#include "schema/Index.h"
#include "schema/ParallelSpec.h"

namespace orvo::delta {

namespace {

// Two texts differ only when both their trimmed and their normalised forms differ; a match after
// trimming spares the normalising.
bool hashExpressionsDiffer(const std::wstring& oldText, const std::wstring& newText)
{
    const util::TextRange oldTrimmed = util::trimmedRange(oldText);
    const util::TextRange newTrimmed = util::trimmedRange(newText);
    if (util::rangesEqual(oldTrimmed.begin, oldTrimmed.end, newTrimmed.begin, newTrimmed.end))
        return false;
    return normalizeSqlText(oldText, true, nullptr) != normalizeSqlText(newText, true, nullptr);
}

} // namespace

ClusterDelta::ClusterDelta(const schema::Cluster* oldCluster, const schema::Cluster* newCluster) noexcept
    : old_(oldCluster), new_(newCluster)
{
}

ClusterDelta::~ClusterDelta() = default;

// Covers what goes into the "properties" element: the flags and the segment attributes. Column
// deltas and the cluster index have elements of their own and are left to isEquivalent. A new flag
// has to be added here too, or compare drops a delta that differs in that flag alone.
bool ClusterDelta::anyDiffers() const noexcept
{
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || keySizeDiffers_.isTrue() ||
           clusterTypeDiffers_.isTrue() || singleTableDiffers_.isTrue() || hashFunctionDiffers_.isTrue() ||
           hashKeysDiffers_.isTrue() || parallelismDiffers_.isTrue() || cacheDiffers_.isTrue() ||
           segmentAttributesDelta_;
}

std::unique_ptr<ClusterDelta> ClusterDelta::compare(const schema::Cluster* oldCluster,
                                                    const schema::Cluster* newCluster, const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldCluster && newCluster);
    auto delta = std::make_unique<ClusterDelta>(oldCluster, newCluster);
    // The new owner is read through the schema mappings, so the old name is matched against the
    // mapped one.
    delta->ownerDiffers_ = oldCluster->getSchemaName() != newCluster->getSchemaName(options.getSchemaMappings());
    delta->nameDiffers_ = oldCluster->getName() != newCluster->getName();
    delta->keySizeDiffers_ = !(oldCluster->getKeySize() == newCluster->getKeySize());
    delta->clusterTypeDiffers_ = oldCluster->getClusterType() != newCluster->getClusterType();
    delta->cacheDiffers_ = oldCluster->isCache() != newCluster->isCache();
    // As the types are equal here, one test for HASH covers both clusters. For other pairs the
    // three flags stay unassigned and get no row.
    if (!delta->clusterTypeDiffers_.isTrue() && oldCluster->getClusterType() == schema::Cluster::kHashCluster) {
        delta->singleTableDiffers_ = oldCluster->isSingleTable() != newCluster->isSingleTable();
        delta->hashKeysDiffers_ = !(oldCluster->getHashKeys() == newCluster->getHashKeys());
        delta->hashFunctionDiffers_ =
            hashExpressionsDiffer(oldCluster->getHashExpression(), newCluster->getHashExpression());
    }
    // Both types are tested because they may still differ at this point. If the test fails, the
    // state stays NotCompared and no "index" element is written.
    if (options.getIndexClusterIndexes() && oldCluster->getClusterType() == schema::Cluster::kIndexCluster &&
        newCluster->getClusterType() == schema::Cluster::kIndexCluster)
        delta->compareClusterIndexes(options);
    if (options.getPhysicalParallelism())
        delta->parallelismDiffers_ = !(oldCluster->getParallel() == newCluster->getParallel());
    // A non-null result counts as a difference in anyDiffers.
    delta->segmentAttributesDelta_ = SegmentAttributesDelta::compare(&oldCluster->getSegmentAttributes(),
                                                                     &newCluster->getSegmentAttributes(), options);
    // No rename map is passed, since ClusterColDelta::compare does not use one. With the option
    // off the list stays empty, which isEquivalent takes as no difference.
    if (options.getClusterColumns())
        compareColumnLists<const IdentMap*>(options, oldCluster->getColumns(), newCluster->getColumns(),
                                            delta->columnDeltas_, ClusterColDelta::compare, nullptr);
    // Must come last, because isEquivalent reads the flags, the column list and the index state
    // set above.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

// Expects two INDEX clusters, which compare has checked. Sets the state on every path, but the
// delta only when both clusters have an index.
void ClusterDelta::compareClusterIndexes(const DeltaOptions& options)
{
    const schema::Index* oldIndex = old_->getIndex();
    const schema::Index* newIndex = new_->getIndex();
    // An index a capture left out is unknown: the other side's is neither dropped nor created.
    const LeftOutNames* leftOut = options.getLeftOutNames();
    // Matches only when exactly one side has an index. The old index is looked up without
    // mappings, the new one with them.
    if (leftOut != nullptr &&
        ((oldIndex && !newIndex && leftOut->isIndex(oldIndex->getQualifiedName(nullptr))) ||
         (newIndex && !oldIndex && leftOut->isIndex(newIndex->getQualifiedName(options.getSchemaMappings()))))) {
        // Equal rather than NotCompared, so writeClusterIndex still writes a bare "index" element.
        clusterIndexState_ = DeltaState::Equal;
        return;
    }
    if (!oldIndex) {
        // Extra means that only the new cluster has an index; with none on either side the state
        // is Equal.
        clusterIndexState_ = newIndex ? DeltaState::Extra : DeltaState::Equal;
    } else if (!newIndex) {
        clusterIndexState_ = DeltaState::Absent;
    } else {
        // A null delta means the indexes match. NotEqual therefore comes with a delta that is set,
        // which writeClusterIndex asserts.
        clusterIndexDelta_ = IndexDelta::compare(oldIndex, newIndex, options);
        clusterIndexState_ = clusterIndexDelta_ ? DeltaState::NotEqual : DeltaState::Equal;
    }
}

// A setting that was compared gets a row even when it is equal, with its flag and both values;
// writeXml calls this only when anyDiffers is true.
void ClusterDelta::writeProperties(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                                   bool includeTextDetails) const
{
    if (!ownerDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                           new_->getSchemaName());
    if (!nameDiffers_.isNull())
        writeIdentifierRow(out, level, indent, L"Name", nameDiffers_.isTrue(), old_->getName(), new_->getName());
    if (!clusterTypeDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Cluster Type", clusterTypeDiffers_.isTrue(), L"string",
                         old_->getClusterTypeName(), new_->getClusterTypeName());
    if (!keySizeDiffers_.isNull())
        writeIntegerRow(out, level, indent, L"Key Size", keySizeDiffers_.isTrue(), old_->getKeySize(),
                        new_->getKeySize());
    if (!singleTableDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Single Table?", singleTableDiffers_.isTrue(), old_->isSingleTable(),
                        new_->isSingleTable());
    if (!hashFunctionDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Hash Function", hashFunctionDiffers_.isTrue(), L"string",
                         old_->getHashExpression(), new_->getHashExpression());
    if (!hashKeysDiffers_.isNull())
        writeNumberRow(out, level, indent, L"Hash Keys", hashKeysDiffers_.isTrue(), old_->getHashKeys(),
                       new_->getHashKeys());
    if (!cacheDiffers_.isNull())
        writeBooleanRow(out, level, indent, L"Cache?", cacheDiffers_.isTrue(), old_->isCache(), new_->isCache());
    // These rows join the same "properties" element, ahead of the parallelism row.
    if (segmentAttributesDelta_)
        segmentAttributesDelta_->writeProperties(out, level, indent, options, includeTextDetails, nullptr);
    if (!parallelismDiffers_.isNull())
        writePropertyRow(out, level, indent, L"Parallelism", parallelismDiffers_.isTrue(), L"string",
                         old_->getParallel().toString(), new_->getParallel().toString());
}

void ClusterDelta::writeClusterIndex(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                                     bool includeTextDetails) const
{
    switch (clusterIndexState_) {
    case DeltaState::NotCompared:
        return;
    case DeltaState::NotEqual:
        ORVO_DELTA_ASSERT(clusterIndexDelta_);
        clusterIndexDelta_->writeXml(out, level, indent, options, includeTextDetails);
        return;
    case DeltaState::Equal:
        xml::writeEmptyElement(out, L"index", level * indent, 1);
        return;
    default: {
        // Reached for Absent and Extra, where just one cluster has an index: the old one for
        // Absent, the new one for Extra.
        const schema::Index* index = old_->getIndex() ? old_->getIndex() : new_->getIndex();
        ORVO_DELTA_ASSERT(index);
        xml::openStartTag(out, L"index", level * indent);
        xml::writeAttribute(out, L"owner", index->getSchemaName());
        xml::writeAttribute(out, L"name", index->getName());
        writeStateAttribute(out, clusterIndexState_);
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    }
}

void ClusterDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                            bool includeTextDetails) const
{
    writeObjectStartTag(out, L"cluster", level, indent, *old_, *new_, options, true);
    const bool differs = anyDiffers();
    // The end tag below is written only when differs is true, so the start tag must be given the
    // same value to keep the element balanced.
    writePropertiesStartTag(out, level + 1, indent, differs);
    if (differs) {
        writeProperties(out, level + 2, indent, options, includeTextDetails);
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    if (!columnDeltas_.empty())
        writeColumnsElement(out, level + 1, indent, old_->getColumns(), new_->getColumns(), columnDeltas_, options,
                            includeTextDetails);
    writeClusterIndex(out, level + 1, indent, options, includeTextDetails);
    xml::writeEndTag(out, L"cluster", level * indent, 1);
}

} // namespace orvo::delta
