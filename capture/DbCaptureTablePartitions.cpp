// The partitions and subpartitions of captured table partitionings, read from the catalog views.
#include "capture/DbCapture.h"
#include "capture/PartitionColumns.h"

#include "dbi/ResultSet.h"
#include "schema/Storage.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"

namespace orvo::schema {

namespace {

constexpr std::size_t kPartitionsStep = 43;
constexpr std::size_t kSubpartitionsStep = 44;

using partition_columns::nullableBoolean;
using partition_columns::SegmentColumns;

/// The parameters that the partitions and subpartitions queries share.
util::paramMap partitionParams(const DbCapture& capture)
{
    const int t = capture.getServerType();
    util::paramMap params = capture.sharedParams(L"table_owner");
    params[L"Hint"] = L"CHOOSE";
    params[L"MaxTransExpr"] = t < 12 ? L", max_trans" : L"";
    params[L"CompressionTypeExpr"] =
        t < 10   ? L"-1"
        : t < 14 ? L"decode(compression, 'DISABLED',0, 'ENABLED',1, -1)"
                 : L"decode(compression, 'DISABLED',0, 'ENABLED',decode(compress_for, 'FOR ALL OPERATIONS',2, 1), "
                   L"-1)";
    params[L"BufferPoolExpr"] =
        L"decode(buffer_pool," + DbCapture::makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    params[L"MaxSizeExpr"] = t < 14 ? L"to_number(NULL)" : L"decode(max_size, 2147483645,to_number(NULL), max_size)";
    return params;
}

} // namespace

std::wstring DbCapture::buildTablePartitionQuery() const
{
    util::paramMap params = partitionParams(*this);
    params[L"CompositeExpr"] = L"composite";
    params[L"GeneratedExpr"] =
        L"decode(rtrim(partition_name,'0123456789'), 'SYS_P',decode(sign(length(partition_name)-5), 1,1, 0), 0)";
    params[L"SubpartitionCountExpr"] = L"subpartition_count";
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, %CompositeExpr% AS composite, partition_name, "
        L"%GeneratedExpr% AS generated, %SubpartitionCountExpr% AS subpartition_count, high_value, "
        L"decode(logging, 'YES',1, 'NO',0) AS logging, %CompressionTypeExpr% AS compression_type, tablespace_name, "
        L"pct_free, pct_used, ini_trans%MaxTransExpr%, initial_extent, next_extent, min_extent AS min_extents, "
        L"max_extent AS max_extents, pct_increase, freelists, freelist_groups, %BufferPoolExpr% AS buffer_pool, "
        L"%MaxSizeExpr% AS max_size FROM %CatType%_tab_partitions%WhereClause% ORDER BY table_owner, table_name, "
        L"partition_position",
        params);
}

std::wstring DbCapture::buildTableSubpartitionQuery() const
{
    util::paramMap params = partitionParams(*this);
    params[L"GeneratedExpr"] = L"decode(rtrim(subpartition_name,'0123456789'), "
                               L"'SYS_SUBP',decode(sign(length(subpartition_name)-8), 1,1, 0), 0)";
    params[L"HighValueExpr"] = serverType_ < 10 ? L"NULL" : L"high_value";
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, partition_name, subpartition_name, "
        L"%GeneratedExpr% AS generated, %HighValueExpr% AS high_value, decode(logging, 'YES',1, 'NO',0) AS logging, "
        L"%CompressionTypeExpr% AS compression_type, tablespace_name, pct_free, pct_used, ini_trans%MaxTransExpr%, "
        L"initial_extent, next_extent, min_extent AS min_extents, max_extent AS max_extents, pct_increase, "
        L"freelists, freelist_groups, %BufferPoolExpr% AS buffer_pool, %MaxSizeExpr% AS max_size FROM "
        L"%CatType%_tab_subpartitions%WhereClause% ORDER BY table_owner, table_name, partition_name, "
        L"subpartition_position",
        params);
}

bool DbCapture::fetchTablePartitions()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Table partitions...", buildTablePartitionQuery(), 0);
    applyHighValueLimit(rs);
    const partition_columns::ObjectColumns object(rs, L"TABLE");
    const int composite = rs->findColumn(L"COMPOSITE");
    const int partitionName = rs->findColumn(L"PARTITION_NAME");
    const int generated = rs->findColumn(L"GENERATED");
    const int subpartitionCount = rs->findColumn(L"SUBPARTITION_COUNT");
    const int highValue = rs->findColumn(L"HIGH_VALUE");
    const int logging = rs->findColumn(L"LOGGING");
    const int compression = rs->findColumn(L"COMPRESSION_TYPE");
    const int maxSize = rs->findColumn(L"MAX_SIZE");
    const SegmentColumns segment(rs);
    bool ignoreCorrupt = false;
    std::uint64_t subpartitionSum = 0;
    unsigned rows = 0;
    const bool done = eachRow(rs, kPartitionsStep, RowCost::EachRow, 100, rows, [&] {
        const sql::Identifier ownerName = readOwner(rs, object.owner, object.byNumber);
        const sql::Identifier tableName(rs->getString(object.name));
        const sql::Identifier partition(rs->getString(partitionName));
        // Read before the lookup: the limit holds for partitions of tables outside the model as well.
        std::wstring bound;
        if (!readHighValue(ownerName, tableName, partition, L"Retrieve table partitions", L"TABLE PARTITION", rs,
                           highValue, bound, &ignoreCorrupt))
            return false;
        TablePartitioning* partitioning = findTablePartitioning(ownerName, tableName);
        if (partitioning == nullptr)
            return true;
        auto* entry = new TablePartition();
        partitioning->addPartition(entry);
        entry->setComposite(nullableBoolean(rs, composite));
        entry->setName(partition);
        entry->setGenerated(rs->getBoolean(generated));
        entry->setHighValue(bound);
        entry->setCompression(rs->getLong(compression));
        entry->setMaxSize(rs->getNumber(maxSize));
        entry->setLogging(nullableBoolean(rs, logging));
        segment.read(*this, entry->getSegmentAttributes(), rs);
        subpartitionSum += rs->getUInt(subpartitionCount);
        return true;
    });
    if (!done)
        return false;
    if (logQueryTimings_)
        logStep(start, L"Table Partitions", rows);
    return subpartitionSum == 0 || fetchTableSubpartitions();
}

bool DbCapture::fetchTableSubpartitions()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Table subpartitions...", buildTableSubpartitionQuery(), 0);
    applyHighValueLimit(rs);
    const partition_columns::ObjectColumns object(rs, L"TABLE");
    const int partitionName = rs->findColumn(L"PARTITION_NAME");
    const int subpartitionName = rs->findColumn(L"SUBPARTITION_NAME");
    const int generated = rs->findColumn(L"GENERATED");
    const int highValue = rs->findColumn(L"HIGH_VALUE");
    const int logging = rs->findColumn(L"LOGGING");
    const int compression = rs->findColumn(L"COMPRESSION_TYPE");
    const int maxSize = rs->findColumn(L"MAX_SIZE");
    const SegmentColumns segment(rs);
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    const bool done = eachRow(rs, kSubpartitionsStep, RowCost::EachRow, 100, rows, [&] {
        const sql::Identifier ownerName = readOwner(rs, object.owner, object.byNumber);
        const sql::Identifier tableName(rs->getString(object.name));
        const sql::Identifier partition(rs->getString(partitionName));
        const sql::Identifier subpartition(rs->getString(subpartitionName));
        std::wstring bound;
        if (!readHighValue(ownerName, tableName, subpartition, L"Retrieve table subpartitions", L"TABLE SUBPARTITION",
                           rs, highValue, bound, &ignoreCorrupt))
            return false;
        TablePartitioning* partitioning = findTablePartitioning(ownerName, tableName);
        if (partitioning == nullptr)
            return true;
        TablePartition* parent = nullptr;
        for (unsigned pos = 1; pos <= partitioning->getPartitionCount() && parent == nullptr; ++pos) {
            TablePartition* candidate = partitioning->getTablePartitioning(pos);
            if (candidate != nullptr && candidate->getName() == partition)
                parent = candidate;
        }
        if (parent == nullptr)
            return true;
        auto* entry = new TableSubpartition();
        parent->addSubpartition(entry);
        entry->setName(subpartition);
        entry->setGenerated(rs->getBoolean(generated));
        entry->setHighValue(bound);
        entry->setCompression(rs->getLong(compression));
        entry->setMaxSize(rs->getNumber(maxSize));
        entry->setLogging(nullableBoolean(rs, logging));
        segment.read(*this, entry->getSegmentAttributes(), rs);
        return true;
    });
    if (!done)
        return false;
    if (logQueryTimings_)
        logStep(start, L"Table Subpartitions", rows);
    return true;
}

} // namespace orvo::schema
