/*
 * Searches the names reachable from a table and hands back the first one the caller's test
 * refuses. findRefusedTablespace goes from the table's organization to its partitioning and then
 * to its LOB storages, while findRefusedColumnType goes through the columns. The first refusal
 * ends a walk, so the order of the steps decides which name is reported. Results point into the
 * visited objects, not to copies, and are usable only while those objects keep the name.
 */
#include "schema/SegmentNames.h"

#include "schema/ColumnList.h"
#include "schema/DataColumn.h"
#include "schema/DataType.h"
#include "schema/Index.h"
#include "schema/IotOverflow.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"

#include <typeinfo>

namespace orvo::schema {

namespace {

// An unspecified tablespace is empty and is passed to the test like any other name, so a test that
// refuses empty names makes this return a pointer to an empty identifier.
const sql::Identifier* refused(const SegmentAttributes& attributes, NameTest accepts)
{
    return accepts(attributes.getTablespace()) ? nullptr : &attributes.getTablespace();
}

// Goes depth first: the partitioning's own tablespace, then each partition followed by its
// subpartitions. If subpartition 2 of partition 1 and partition 2 itself both carry refused names,
// the one from subpartition 2 is returned.
const sql::Identifier* findRefusedPartitionTablespace(const TablePartitioning& partitioning, NameTest accepts)
{
    if (const sql::Identifier* name = refused(partitioning.getSegmentAttributes(), accepts))
        return name;
    // Positions count from 1, so three partitions are read at 1, 2 and 3. A null partition is
    // skipped together with its subpartitions.
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const TablePartition* partition = partitioning.getTablePartitioning(position);
        if (partition == nullptr)
            continue;
        if (const sql::Identifier* name = refused(partition->getSegmentAttributes(), accepts))
            return name;
        for (unsigned sub = 1; sub <= partition->getSubpartitionCount(); ++sub) {
            const TableSubpartition* subpartition = partition->getTableSubpartitioning(sub);
            if (const sql::Identifier* name =
                    subpartition != nullptr ? refused(subpartition->getSegmentAttributes(), accepts) : nullptr)
                return name;
        }
    }
    return nullptr;
}

const sql::Identifier* findRefusedLobTablespace(const LOBStorage& storage, NameTest accepts)
{
    if (const Index* index = storage.getIndex()) {
        if (const sql::Identifier* name = refused(index->getSegmentAttributes(), accepts))
            return name;
    }
    const LOBPartitioning* partitioning = storage.getLobPartitioning();
    // The null test stands in the loop condition, so a LOB without partitioning runs no pass and
    // falls through to the null result.
    for (unsigned position = 1; partitioning != nullptr && position <= partitioning->getLobPartitionCount();
         ++position) {
        const LOBPartition* partition = partitioning->getLobPartition(position);
        if (const sql::Identifier* name =
                partition != nullptr ? refused(partition->getSegmentAttributes(), accepts) : nullptr)
            return name;
    }
    return nullptr;
}

} // namespace

const TablePartitioning* tablePartitioning(const Table& table)
{
    // The static casts rely on the organization type code matching the real class of the
    // organization object, which must exist for both of these codes. With a new code, the matching
    // cast has to be added here and in findRefusedTablespace.
    switch (table.getOrganizationType()) {
    case tableorg::kHeap:
        return static_cast<const TableOrgHeap&>(*table.getOrganization()).getPartitioning();
    case tableorg::kIndexOrganized:
        return static_cast<const TableOrgIot&>(*table.getOrganization()).getPartitioning();
    default:
        return nullptr;
    }
}

const sql::Identifier* findRefusedTablespace(const Table& table, NameTest accepts)
{
    const int organization = table.getOrganizationType();
    if (organization == tableorg::kHeap) {
        const auto& heap = static_cast<const TableOrgHeap&>(*table.getOrganization());
        if (const sql::Identifier* name = refused(heap.getSegmentAttributes(), accepts))
            return name;
    } else if (organization == tableorg::kIndexOrganized) {
        const auto& iot = static_cast<const TableOrgIot&>(*table.getOrganization());
        if (const Index* index = iot.getPrimaryKeyIndex()) {
            if (const sql::Identifier* name = refused(index->getSegmentAttributes(), accepts))
                return name;
        }
        if (const IotOverflow* overflow = iot.getOverflow()) {
            if (const sql::Identifier* name = refused(overflow->getSegmentAttributes(), accepts))
                return name;
        }
    }
    // Partitioning is looked at after the organization's own segments, for heap and
    // index-organized tables alike; other organizations give null here and go straight on to the
    // LOB storages.
    if (const TablePartitioning* partitioning = tablePartitioning(table)) {
        if (const sql::Identifier* name = findRefusedPartitionTablespace(*partitioning, accepts))
            return name;
    }
    for (const LOBStorage* storage : table.getLOBStorages()) {
        if (const sql::Identifier* name = findRefusedLobTablespace(*storage, accepts))
            return name;
    }
    return nullptr;
}

const sql::Identifier* findRefusedColumnType(const Table& table, NameTest accepts)
{
    const ColumnList& columns = table.getColumns();
    const unsigned count = columns.getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        // A table's columns are TableColumns: the exact class is cheaper to ask than a cast.
        const ColumnObject* entry = columns.entryAt(id);
        // typeid compares the exact class, so an object of a class derived from TableColumn takes
        // the dynamic_cast path instead. That cast gives null for an entry that is no DataColumn,
        // and such entries are skipped below.
        const DataColumn* column = entry == nullptr                        ? nullptr
                                   : typeid(*entry) == typeid(TableColumn) ? static_cast<const TableColumn*>(entry)
                                                                           : dynamic_cast<const DataColumn*>(entry);
        if (column == nullptr || !column->isUserDefinedType())
            continue;
        const DataType& type = column->getDataType();
        // The owner is tested before the type name, so when both are refused the owner is the one
        // returned.
        if (!accepts(type.getTypeOwner(nullptr)))
            return &type.getTypeOwner(nullptr);
        if (!accepts(type.getUserTypeName()))
            return &type.getUserTypeName();
    }
    return nullptr;
}

} // namespace orvo::schema
