// The partitions and subpartitions steps of captured table and index partitionings: one fetcher for each step,
// taking the kind of object partitioned.
#include "capture/DbCapture.h"
#include "capture/PartitionColumns.h"

#include "dbi/ResultSet.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"

namespace orvo::schema {

namespace {

using partition_columns::EntryColumns;
using partition_columns::PartitionRow;
using partition_columns::PartitionStep;

/// The partitions steps of tables and of indexes.
constexpr PartitionStep kPartitionSteps[2] = {
    {43, L"Table partitions...", L"TABLE", nullptr, L"PARTITION_NAME", L"HIGH_VALUE", L"Retrieve table partitions",
     L"TABLE PARTITION", false, L"Table Partitions"},
    {52, L"Index partitions...", L"INDEX", nullptr, L"PARTITION_NAME", L"HIGH_VALUE", L"Retrieve index partitions",
     L"INDEX PARTITION", false, L"Index Partitions"},
};

/// The subpartitions steps of tables and of indexes.
constexpr PartitionStep kSubpartitionSteps[2] = {
    {44, L"Table subpartitions...", L"TABLE", L"PARTITION_NAME", L"SUBPARTITION_NAME", L"HIGH_VALUE",
     L"Retrieve table subpartitions", L"TABLE SUBPARTITION", false, L"Table Subpartitions"},
    {53, L"Index subpartitions...", L"INDEX", L"PARTITION_NAME", L"SUBPARTITION_NAME", L"HIGH_VALUE",
     L"Retrieve index subpartitions", L"INDEX SUBPARTITION", false, L"Index Subpartitions"},
};

// The index counterpart of findTablePartitioning. Null means either that the index is not in the
// model or that it is not partitioned; the callers below treat the two alike and pass the null on.
IndexPartitioning* partitioningOf(Database& database, const sql::Identifier& owner, const sql::Identifier& index)
{
    Index* found = database.findIndex(owner, index);
    return found != nullptr ? found->getPartitioning() : nullptr;
}

} // namespace

// Also brings in the table's subpartitions when the partitions report any, because fetchPartitions
// goes on to that step itself.
bool DbCapture::fetchTablePartitions()
{
    return fetchPartitions(false);
}

bool DbCapture::fetchTableSubpartitions()
{
    return fetchSubpartitions(false);
}

bool DbCapture::fetchIndexPartitions()
{
    return fetchPartitions(true);
}

bool DbCapture::fetchIndexSubpartitions()
{
    return fetchSubpartitions(true);
}

// Reads the partitions of one kind of object and then, if needed, their subpartitions. The result
// covers both steps, so false may come from either of them.
bool DbCapture::fetchPartitions(bool index)
{
    const PartitionStep& shape = kPartitionSteps[index ? 1 : 0];
    // Adds up the subpartition counts of the partitions entered in the model. Counts of 4, 4 and 0
    // give 8 and lead to the subpartitions query; if the sum stays 0, that query is not run at
    // all.
    std::uint64_t subpartitionSum = 0;
    const std::wstring query = index ? buildIndexPartitionQuery() : buildTablePartitionQuery();
    // The lookups in this outer lambda depend on the kind, because the table and index queries
    // return different columns.
    const bool done = fetchPartitionStep(shape, query, [&](dbi::ResultSet* rs) {
        const EntryColumns columns(rs);
        const int composite = rs->findColumn(L"COMPOSITE");
        const int subpartitionCount = rs->findColumn(L"SUBPARTITION_COUNT");
        // A table partition's compression is a type and it has a maximum size; an index partition has a status
        // and parameters.
        const int compression = rs->findColumn(index ? L"COMPRESSION" : L"COMPRESSION_TYPE");
        // The 0 stands in for a column that this kind's query is not asked for. It is harmless
        // only as long as the handler reads maxSize for tables, and status and parameters for
        // indexes.
        const int maxSize = index ? 0 : rs->findColumn(L"MAX_SIZE");
        const int status = index ? rs->findColumn(L"STATUS") : 0;
        const int parameters = index ? rs->findColumn(L"PARAMETERS") : 0;
        // The sum is held by reference because it is read after the step ends; a copy would leave
        // it at 0 and subpartitions would be skipped. The column numbers are copied, since they
        // belong to the outer lambda, which has returned by then.
        return [=, this, &shape, &subpartitionSum](const PartitionRow& row) {
            if (!index) {
                // The partitioning may be null, and add then has nothing to attach to. A null
                // entry skips the setters and the sum, so partitions outside the model do not
                // trigger the subpartitions step.
                if (TablePartition* entry = columns.add(*this, findTablePartitioning(row.owner, row.object),
                                                        &TablePartitioning::addPartition, rs, row)) {
                    entry->setComposite(nullableBoolean(rs, composite));
                    entry->setCompression(rs->getLong(compression));
                    entry->setMaxSize(rs->getNumber(maxSize));
                    subpartitionSum += rs->getUInt(subpartitionCount);
                }
                return true;
            }
            std::wstring text;
            // Read before the partition is added, so a failure here leaves no half-filled entry
            // behind. It runs even for an index that is not in the model, and false ends the whole
            // step.
            if (!readParametersColumn(row.owner, row.object, row.name, shape.queryText, shape.objectType, rs,
                                      parameters, text, row.ignoreCorrupt))
                return false;
            if (IndexPartition* entry = columns.add(*this, partitioningOf(*database_, row.owner, row.object),
                                                    &IndexPartitioning::addPartition, rs, row)) {
                entry->setComposite(nullableBoolean(rs, composite));
                entry->setStatus(rs->getLong(status));
                entry->setCompression(nullableBoolean(rs, compression));
                entry->setParameters(text);
                subpartitionSum += rs->getUInt(subpartitionCount);
            }
            return true;
        };
    });
    // The order matters: subpartitions are attached to partitions found by name, so they are
    // fetched after the partitions step has finished, and not at all if it stopped early.
    return done && (subpartitionSum == 0 || fetchSubpartitions(index));
}

// Needs the partitions in the model already, since it looks up parents and does not create them.
bool DbCapture::fetchSubpartitions(bool index)
{
    const std::wstring query = index ? buildIndexSubpartitionQuery() : buildTableSubpartitionQuery();
    return fetchPartitionStep(kSubpartitionSteps[index ? 1 : 0], query, [&](dbi::ResultSet* rs) {
        const EntryColumns columns(rs);
        // A table subpartition's compression is a type and it has a maximum size; an index subpartition is usable
        // or not.
        const int compression = rs->findColumn(index ? L"COMPRESSION" : L"COMPRESSION_TYPE");
        // As in fetchPartitions, 0 marks a column that the handler does not read for this kind.
        const int maxSize = index ? 0 : rs->findColumn(L"MAX_SIZE");
        const int usable = index ? rs->findColumn(L"USABLE") : 0;
        return [=, this](const PartitionRow& row) {
            if (index) {
                // The parent's name comes from the PARTITION_NAME column set in
                // kSubpartitionSteps. Neither the partitioning nor the parent is checked for null
                // here, so partitionNamed and add both have to accept a null.
                IndexPartition* parent =
                    partition_columns::partitionNamed(partitioningOf(*database_, row.owner, row.object), row.parent,
                                                      &IndexPartitioning::getIndexPartitioning);
                if (IndexSubpartition* entry =
                        columns.add(*this, parent, &IndexPartition::addIndexSubpartition, rs, row)) {
                    entry->setUsable(nullableBoolean(rs, usable));
                    entry->setCompression(nullableBoolean(rs, compression));
                }
            } else {
                TablePartition* parent = partition_columns::partitionNamed(
                    findTablePartitioning(row.owner, row.object), row.parent, &TablePartitioning::getTablePartitioning);
                if (TableSubpartition* entry = columns.add(*this, parent, &TablePartition::addSubpartition, rs, row)) {
                    entry->setCompression(rs->getLong(compression));
                    entry->setMaxSize(rs->getNumber(maxSize));
                }
            }
            // A subpartition whose parent is not in the model is dropped and the step goes on.
            return true;
        };
    });
}

} // namespace orvo::schema
