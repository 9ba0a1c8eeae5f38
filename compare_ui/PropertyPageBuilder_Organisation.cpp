// The organisation rows of the table page: heap, temporary, clustered, index-organized and external tables.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "dbi/Number.h"
#include "delta/TableDelta.h"
#include "delta/TableOrgClusteredDelta.h"
#include "delta/TableOrgExternalDelta.h"
#include "delta/TableOrgHeapDelta.h"
#include "delta/TableOrgIotDelta.h"
#include "delta/TableOrgTempDelta.h"
#include "schema/IotOverflow.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"

namespace orvo {

namespace {

using namespace pagerows;
using delta::TableOrgClusteredDelta;
using delta::TableOrgExternalDelta;
using delta::TableOrgHeapDelta;
using delta::TableOrgIotDelta;
using delta::TableOrgTempDelta;
using schema::TableOrgClustered;
using schema::TableOrgExternal;
using schema::TableOrgHeap;
using schema::TableOrgIot;
using schema::TableOrgTemp;

// The segment attribute rows stand between these two tables.
const Row<TableOrgHeapDelta, TableOrgHeap> kHeapHeadRows[] = {
    {L"Data Compression?", NullableBool<TableOrgHeap>{[](const TableOrgHeap& o) { return o.getCompression(); }},
     &TableOrgHeapDelta::getCompressionDiffers},
    {L"Partitioned?", Bool<TableOrgHeap>{[](const TableOrgHeap& o) { return o.isPartitioned(); }},
     &TableOrgHeapDelta::getPartitionedDiffers},
    {L"Row Movement?", Bool<TableOrgHeap>{[](const TableOrgHeap& o) { return o.hasRowMovement(); }},
     &TableOrgHeapDelta::getRowMovementDiffers},
    {L"Logging?", Bool<TableOrgHeap>{[](const TableOrgHeap& o) { return o.isLogging(); }},
     &TableOrgHeapDelta::getLoggingDiffers},
    {L"Cache?", Bool<TableOrgHeap>{[](const TableOrgHeap& o) { return o.isCached(); }},
     &TableOrgHeapDelta::getCachedDiffers},
};

// Parallelism is turned into a new string by its getter, so its row is of the WString kind, which
// takes text by value.
const Row<TableOrgHeapDelta, TableOrgHeap> kHeapTailRows[] = {
    {L"Parallelism", WString<TableOrgHeap>{[](const TableOrgHeap& o) { return o.getParallel().toString(); }},
     &TableOrgHeapDelta::getParallelismDiffers},
    {L"Monitoring?", Bool<TableOrgHeap>{[](const TableOrgHeap& o) { return o.isMonitoring(); }},
     &TableOrgHeapDelta::getMonitoringDiffers},
};

// A temporary table shows its cache setting alone; no storage rows are added for it.
const Row<TableOrgTempDelta, TableOrgTemp> kTempRows[] = {
    {L"Cache?", Bool<TableOrgTemp>{[](const TableOrgTemp& o) { return o.isCached(); }},
     &TableOrgTempDelta::getCachedDiffers},
};

// Follows the "Cluster" row, which is built in showClustered because it needs the schema mapping.
// The columns are joined into one text, so columns A and B read "A, B".
const Row<TableOrgClusteredDelta, TableOrgClustered> kClusteredTailRows[] = {
    {L"Clustered Columns",
     WString<TableOrgClustered>{[](const TableOrgClustered& o) { return o.getClusterColumns().getNamesText(L", "); }},
     &TableOrgClusteredDelta::getClusterColumnsDiffers},
    {L"Monitoring?", Bool<TableOrgClustered>{[](const TableOrgClustered& o) { return o.isMonitoring(); }},
     &TableOrgClusteredDelta::getMonitoringDiffers},
};

// Stands before the overflow segment's rows, which depend on the overflow state and are therefore
// added in code.
const Row<TableOrgIotDelta, TableOrgIot> kIotHeadRows[] = {
    {L"Mapped?", Bool<TableOrgIot>{[](const TableOrgIot& o) { return o.isMapped(); }},
     &TableOrgIotDelta::getMappedDiffers},
    {L"Pct Threshold", WString<TableOrgIot>{[](const TableOrgIot& o) { return o.getPctThreshold().toString(); }},
     &TableOrgIotDelta::getPctThresholdDiffers},
    {L"Include Column", pagerows::Identifier<TableOrgIot>{[](const TableOrgIot& o) -> const sql::Identifier& {
         return o.getIncludeColumnName();
     }},
     &TableOrgIotDelta::getIncludeColumnDiffers},
};

// Separate from the head rows so that it lands after the overflow rows.
const Row<TableOrgIotDelta, TableOrgIot> kIotTailRows[] = {
    {L"Monitoring?", Bool<TableOrgIot>{[](const TableOrgIot& o) { return o.isMonitoring(); }},
     &TableOrgIotDelta::getMonitoringDiffers},
};

// Only whether the parameters and the locations differ is shown, never their texts.
const Row<TableOrgExternalDelta, TableOrgExternal> kExternalRows[] = {
    {L"Driver Type", pagerows::Identifier<TableOrgExternal>{[](const TableOrgExternal& o) -> const sql::Identifier& {
         return o.getDriverTypeName();
     }},
     &TableOrgExternalDelta::getDriverTypeDiffers},
    {L"Default Directory",
     pagerows::Identifier<TableOrgExternal>{
         [](const TableOrgExternal& o) -> const sql::Identifier& { return o.getDefaultDirName(); }},
     &TableOrgExternalDelta::getDefaultDirectoryDiffers},
    {L"Access Parameters", Text<TableOrgExternal>{[](const TableOrgExternal&) { return L"...?..."; }},
     &TableOrgExternalDelta::getAccessParametersDiffers},
    {L"Locations", Text<TableOrgExternal>{[](const TableOrgExternal&) { return L"...?..."; }},
     &TableOrgExternalDelta::getLocationsDiffers},
    {L"Reject Limit", WString<TableOrgExternal>{[](const TableOrgExternal& o) {
         // A null limit means that no number of rejected rows ends the load, which is shown as the
         // keyword.
         return o.getRejectLimit().isNull() ? std::wstring(L"UNLIMITED") : o.getRejectLimit().toString(L'.');
     }},
     &TableOrgExternalDelta::getRejectLimitDiffers},
};

// Needs a delta with both organisations, which organizationDelta has checked before the call. The
// same holds for the other show functions here.
void showHeap(PropertyGridModel& grid, const TableOrgHeapDelta& heap)
{
    addPropertyRows(grid, kHeapHeadRows, heap, *heap.getOld(), *heap.getNew());
    // The storage rows must be added between the two tables to keep their place on the page.
    grid.ShowStorage(heap.getSegmentAttributesDelta(), nullptr);
    addPropertyRows(grid, kHeapTailRows, heap, *heap.getOld(), *heap.getNew());
}

/// The cluster names, qualified on both sides only when the owners differ (the new one mapped).
void showClustered(PropertyGridModel& grid, const TableOrgClusteredDelta& clustered, const IdentMap* mappings)
{
    const TableOrgClustered& oldOrg = *clustered.getOld();
    const TableOrgClustered& newOrg = *clustered.getNew();
    // A row that was not compared is skipped before any owner or name is read.
    if (const bdt::Boolean differs = clustered.getClusterDiffers(); !differs.isNull()) {
        const sql::Identifier& oldOwner = oldOrg.getClusterOwner(nullptr);
        // The new owner is read through the mapping so that two schemas mapped to each other count
        // as the same owner.
        const sql::Identifier& newOwner = newOrg.getClusterOwner(mappings);
        std::wstring oldText = oldOrg.getClusterName().toString();
        std::wstring newText = newOrg.getClusterName().toString();
        // With old owner A and cluster C, a new owner that maps to A leaves both texts as "C"; one
        // that maps to X gives "A.C" and "X.C". Qualifying both sides keeps the texts comparable.
        if (oldOwner != newOwner) {
            oldText = oldOwner.toString() + L"." + oldText;
            newText = newOwner.toString() + L"." + newText;
        }
        grid.AddWStringRow(L"Cluster", differs, oldText, newText);
    }
    addPropertyRows(grid, kClusteredTailRows, clustered, oldOrg, newOrg);
}

const sql::Identifier& overflowSegmentName(const TableOrgIot& org)
{
    // The function returns a reference, so the empty name needs an object that outlives the call;
    // a temporary would leave the caller with a dangling reference.
    static const sql::Identifier kNoSegment;
    return org.getOverflow() != nullptr ? org.getOverflow()->getSegmentName() : kNoSegment;
}

// Adds the head rows, then the overflow segment if it was compared, then the monitoring row.
void showIot(PropertyGridModel& grid, const TableOrgIotDelta& iot)
{
    const TableOrgIot& oldOrg = *iot.getOld();
    const TableOrgIot& newOrg = *iot.getNew();
    addPropertyRows(grid, kIotHeadRows, iot, oldOrg, newOrg);
    // NotCompared drops the whole overflow block, the name row included.
    if (const delta::DeltaState state = iot.getOverflowState(); state != delta::DeltaState::NotCompared) {
        // Two segments that differ only in logging or storage make an equal row: the rows below show how.
        grid.AddPropertyRow(L"IOT Overflow Segment",
                            state == delta::DeltaState::NotEqual ? delta::DeltaState::Equal : state,
                            overflowSegmentName(oldOrg).toString(), overflowSegmentName(newOrg).toString(), pvkText);
        // Only a segment that differs gets detail rows. In the other compared states the name row
        // alone tells the result, with an empty name for a side without an overflow segment.
        if (state == delta::DeltaState::NotEqual) {
            // A side without an overflow segment counts as not logging, which also keeps the null
            // pointer from being followed.
            if (const bdt::Boolean differs = iot.getOverflowLoggingDiffers(); !differs.isNull())
                grid.AddBoolRow(L"Logging? (Overflow)", differs,
                                oldOrg.getOverflow() != nullptr && oldOrg.getOverflow()->isLogging(),
                                newOrg.getOverflow() != nullptr && newOrg.getOverflow()->isLogging());
            // The suffix tells these captions from those of the table's own properties, as
            // "Logging? (Overflow)" does above.
            grid.ShowStorage(iot.getOverflowSegmentAttributesDelta(), L" (Overflow)");
        }
    }
    addPropertyRows(grid, kIotTailRows, iot, oldOrg, newOrg);
}

/// The organisation delta as the class D with both organisations, or null.
template <class D> const D* organizationDelta(const delta::TableOrgDelta& organization)
{
    // The static type is the common base, so the cast checks at run time that the delta really is
    // a D. A null result makes the caller add no rows.
    const auto* typed = dynamic_cast<const D*>(&organization);
    return typed != nullptr && bothObjects(*typed) ? typed : nullptr;
}

} // namespace

// Adds to a page that is already started: it does not initialise the grid, so the caller has to do
// that first.
void PropertyPageBuilder::ShowOrganizationRows(const delta::TableDelta& table)
{
    // Without an organisation delta there is nothing to compare, and the page stays as it is.
    const delta::TableOrgDelta* organization = table.getOrganizationDelta();
    if (organization == nullptr)
        return;
    // The old table picks the kind of rows, so the delta passed in must have an old table. If the
    // organisation delta is of another class than that kind calls for, organizationDelta returns
    // null and the case adds nothing.
    switch (table.getOld()->getOrganizationType()) {
    case schema::tableorg::kHeap:
        if (const auto* heap = organizationDelta<TableOrgHeapDelta>(*organization))
            showHeap(grid_, *heap);
        break;
    case schema::tableorg::kClustered:
        // Of these kinds only the clustered one needs the schema mapping, for the owner of the new
        // cluster.
        if (const auto* clustered = organizationDelta<TableOrgClusteredDelta>(*organization))
            showClustered(grid_, *clustered, context_.schemaMappings());
        break;
    case schema::tableorg::kIndexOrganized:
        if (const auto* iot = organizationDelta<TableOrgIotDelta>(*organization))
            showIot(grid_, *iot);
        break;
    case schema::tableorg::kTemporary:
        // One table covers the whole page part here, as for external tables, so no show function
        // is needed.
        if (const auto* temp = organizationDelta<TableOrgTempDelta>(*organization))
            addPropertyRows(grid_, kTempRows, *temp, *temp->getOld(), *temp->getNew());
        break;
    case schema::tableorg::kExternal:
        if (const auto* external = organizationDelta<TableOrgExternalDelta>(*organization))
            addPropertyRows(grid_, kExternalRows, *external, *external->getOld(), *external->getNew());
        break;
    // An organisation type without a case adds no rows and is not an error.
    default:
        break;
    }
}

} // namespace orvo
