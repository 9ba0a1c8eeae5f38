// The pages of indexes (table and cluster indexes) and of LOB segments.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "delta/IndexDelta.h"
#include "delta/LOBStorageDelta.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/ParallelSpec.h"

namespace orvo {

namespace {

using namespace pagerows;
using schema::Index;
using schema::LOBStorage;

// Builds the comparison pages of an index and of a LOB segment. Tables of rows pair a caption with
// a value getter and with the delta method that tells whether the value differs, and
// addPropertyRows applies a table to the delta and its two objects. Rows that need more than a
// plain getter, such as a mapped owner or a generated name, are added by hand between the tables,
// so the order of the calls shapes the page. Both pages check the delta and its objects before
// they initialise the grid.
const Row<delta::IndexDelta, Index> kIndexTypeRows[] = {
    {L"Index Type", Text<Index>{[](const Index& i) { return i.getIndexTypeName(); }},
     &delta::IndexDelta::getIndexTypeDiffers},
    {L"Unique?", Bool<Index>{[](const Index& i) { return i.isUnique(); }}, &delta::IndexDelta::getUniqueDiffers},
    {L"Reversed?", Bool<Index>{[](const Index& i) { return i.isReversed(); }}, &delta::IndexDelta::getReversedDiffers},
    {L"Function Based?", Bool<Index>{[](const Index& i) { return i.isFunctionBased(); }},
     &delta::IndexDelta::getFunctionBasedDiffers},
    // The state of a bitmap join index's conditions, never their text.
    {L"Join Conditions", Text<Index>{[](const Index&) { return L"...?..."; }},
     &delta::IndexDelta::getJoinConditionsDiffers},
};

// Kept apart from the rows above because the type's owner goes between them, and that row needs
// the page's schema mapping, which a static table cannot know.
const Row<delta::IndexDelta, Index> kIndexTypeObjectRows[] = {
    {L"Index Type Name",
     pagerows::Identifier<Index>{[](const Index& i) -> const sql::Identifier& { return i.getDomainIndexTypeName(); }},
     &delta::IndexDelta::getIndexTypeNameDiffers},
    {L"Index Type Parameters", WString<Index>{[](const Index& i) { return i.getParameters(); }},
     &delta::IndexDelta::getIndexTypeParametersDiffers},
};

// Placed after the compression rows and before storage and parallelism.
const Row<delta::IndexDelta, Index> kIndexSegmentRows[] = {
    {L"Partitioned?", Bool<Index>{[](const Index& i) { return i.isPartitioned(); }},
     &delta::IndexDelta::getPartitionedDiffers},
    {L"Logging?", Bool<Index>{[](const Index& i) { return i.isLogging(); }}, &delta::IndexDelta::getLoggingDiffers},
};

const Row<delta::IndexDelta, Index> kIndexStatusRows[] = {
    {L"Monitoring?", Bool<Index>{[](const Index& i) { return i.isMonitoring(); }},
     &delta::IndexDelta::getMonitoringDiffers},
    {L"Analyzed?", Bool<Index>{[](const Index& i) { return i.isAnalyzed(); }}, &delta::IndexDelta::getAnalyzedDiffers},
    {L"Valid?", Bool<Index>{[](const Index& i) { return i.isValid(); }}, &delta::IndexDelta::getValidDiffers},
};

// The segment name is not in this table because its row also takes a generated flag for each side.
// Chunk states long as its result, so the getter converts whatever integer type getChunk has.
const Row<delta::LOBStorageDelta, LOBStorage> kLobRows[] = {
    {L"Chunk", LongValue<LOBStorage>{[](const LOBStorage& l) -> long { return l.getChunk(); }},
     &delta::LOBStorageDelta::getChunkDiffers},
    {L"Pct Version", NInteger<LOBStorage>{[](const LOBStorage& l) { return l.getPctVersion(); }},
     &delta::LOBStorageDelta::getPctVersionDiffers},
    {L"Retention", NInteger<LOBStorage>{[](const LOBStorage& l) { return l.getRetention(); }},
     &delta::LOBStorageDelta::getRetentionDiffers},
    {L"Free Pools", NInteger<LOBStorage>{[](const LOBStorage& l) { return l.getFreePools(); }},
     &delta::LOBStorageDelta::getFreePoolsDiffers},
    {L"In Row?", Bool<LOBStorage>{[](const LOBStorage& l) { return l.isInRow(); }},
     &delta::LOBStorageDelta::getInRowDiffers},
    {L"Logging?", Bool<LOBStorage>{[](const LOBStorage& l) { return l.isLogging(); }},
     &delta::LOBStorageDelta::getLoggingDiffers},
    {L"Cache Type", Text<LOBStorage>{[](const LOBStorage& l) { return l.getCacheText(); }},
     &delta::LOBStorageDelta::getCacheTypeDiffers},
};

/// The text of the node's ancestor that many levels up; empty above the root.
std::wstring ancestorText(const NavNode& node, int levels)
{
    // Level 0 is the node itself. The loop also ends at a null parent, so asking for 2 levels from
    // a child of the root gives an empty text instead of following a null pointer.
    const NavNode* at = &node;
    for (; levels > 0 && at != nullptr; --levels)
        at = at->parent();
    return at != nullptr ? nodeText(*at) : std::wstring();
}

} // namespace

// Tells its caller three outcomes apart: Hidden for a node without data or not marked different,
// Unchanged for a different node without a complete index delta, and Filled once rows were added.
// The grid is touched only in the last case.
PageFill PropertyPageBuilder::ShowIndexProperties(const NavNode& node)
{
    if (std::holds_alternative<std::monostate>(node.data()) || node.state() != NavState::Different)
        return PageFill::Hidden;
    const auto* index = nodeDelta<delta::IndexDelta>(node);
    // Past this check both objects may be dereferenced freely.
    if (index == nullptr || !bothObjects(*index))
        return PageFill::Unchanged;
    const Index& oldIndex = *index->getOld();
    const Index& newIndex = *index->getNew();
    const std::wstring name = nodeText(node);
    // A cluster index hangs directly under its cluster, so the cluster is 1 level up and the
    // schema 2. Another index has one more node in between, which moves its table to level 2 and
    // the schema to level 3.
    if (node.parent() != nullptr && node.parent()->image() == niCluster)
        grid_.InitPropertyGrid(ancestorText(node, 2), ancestorText(node, 1),
                               L"Cluster index properties (" + name + L")", niIndex);
    else
        grid_.InitPropertyGrid(ancestorText(node, 3), ancestorText(node, 2), L"Index properties (" + name + L")",
                               niIndex);

    grid_.AddIdentifierRow(L"Owner", index->getOwnerDiffers(), rawOwner(oldIndex), rawOwner(newIndex));
    grid_.AddMarkedIdentifierRow(L"Name", index->getNameDiffers(), oldIndex.getName(), oldIndex.isGenerated(),
                                 newIndex.getName(), newIndex.isGenerated());
    addPropertyRows(grid_, kIndexTypeRows, *index, oldIndex, newIndex);
    // The reference side's type owner in the working schema's name.
    grid_.AddIdentifierRow(L"Index Type Owner", index->getIndexTypeOwnerDiffers(),
                           oldIndex.getDomainIndexTypeOwner(nullptr),
                           newIndex.getDomainIndexTypeOwner(context_.schemaMappings()));
    addPropertyRows(grid_, kIndexTypeObjectRows, *index, oldIndex, newIndex);

    // A change between compressed and not compressed is one row; a changed prefix length shows under an equal
    // "Compression?".
    if (const bdt::Boolean compression = index->getCompressionDiffers(); !compression.isNull()) {
        // A null prefix length means the index is not compressed.
        const bool oldCompressed = !oldIndex.getPrefixLength().isNull();
        const bool newCompressed = !newIndex.getPrefixLength().isNull();
        // The flag is worked out here because the delta's own flag also covers a changed prefix
        // length. Null against 2 gives a differing row and no prefix row; 1 against 2 gives an
        // equal "Compression?" and a "Prefix Length" row that carries the delta's flag.
        grid_.AddBoolRow(L"Compression?", bdt::Boolean(oldCompressed != newCompressed), oldCompressed, newCompressed);
        if (oldCompressed == newCompressed)
            grid_.AddNIntegerRow(L"Prefix Length", compression, oldIndex.getPrefixLength(), newIndex.getPrefixLength());
    }

    addPropertyRows(grid_, kIndexSegmentRows, *index, oldIndex, newIndex);
    // The index has no second segment on its page, so the storage captions need no suffix.
    if (const delta::SegmentAttributesDelta* segment = index->getSegmentAttributesDelta())
        grid_.ShowStorage(segment, nullptr);
    // A null flag means the property was not compared: the row is left out and neither text is
    // built.
    if (const bdt::Boolean parallelism = index->getParallelismDiffers(); !parallelism.isNull())
        grid_.AddWStringRow(L"Parallelism", parallelism, oldIndex.getParallel().toString(),
                            newIndex.getParallel().toString());
    addPropertyRows(grid_, kIndexStatusRows, *index, oldIndex, newIndex);
    return PageFill::Filled;
}

// Returns false before the grid is initialised when the node holds no LOB delta with both objects.
// Unlike the index page it does not look at the node's state.
bool PropertyPageBuilder::ShowLobStorageProperties(const NavNode& node)
{
    const auto* lob = nodeDelta<delta::LOBStorageDelta>(node);
    if (lob == nullptr || !bothObjects(*lob))
        return false;
    // The heading names the table; the segment is the first row.
    grid_.InitPropertyGrid(ancestorText(node, 3), ancestorText(node, 2), L"LOB storage properties", niLobSegment);
    const LOBStorage& oldLob = *lob->getOld();
    const LOBStorage& newLob = *lob->getNew();
    grid_.AddMarkedIdentifierRow(L"Segment Name", lob->getSegmentNameDiffers(), oldLob.getSegmentName(),
                                 oldLob.isGeneratedName(), newLob.getSegmentName(), newLob.isGeneratedName());
    addPropertyRows(grid_, kLobRows, *lob, oldLob, newLob);
    // Storage rows come last and are left out when the delta has no segment part.
    if (const delta::SegmentAttributesDelta* segment = lob->getSegmentAttributesDelta())
        grid_.ShowStorage(segment, nullptr);
    return true;
}

} // namespace orvo
