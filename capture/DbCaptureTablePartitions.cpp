// The queries of the partitions and subpartitions of captured table partitionings, over the catalog views.
#include "capture/DbCapture.h"

#include "schema/Storage.h"

namespace orvo::schema {

namespace {

/// The parameters that the partitions and subpartitions queries share.
util::paramMap partitionParams(const DbCapture& capture)
{
    const int t = capture.getServerType();
    // The views of partitions and subpartitions name their owner column table_owner, unlike the
    // partitioning query, which passes owner.
    util::paramMap params = capture.sharedParams(L"table_owner");
    params[L"Hint"] = L"CHOOSE";
    // The leading comma is part of the parameter, so the select list stays valid when the column
    // is left out.
    params[L"MaxTransExpr"] = t < 12 ? L", max_trans" : L"";
    params[L"CompressionTypeExpr"] =
        t < 10   ? L"-1"
        : t < 14 ? L"decode(compression, 'DISABLED',0, 'ENABLED',1, -1)"
                 : L"decode(compression, 'DISABLED',0, 'ENABLED',decode(compress_for, 'FOR ALL OPERATIONS',2, 1), "
                   L"-1)";
    params[L"BufferPoolExpr"] =
        L"decode(buffer_pool," + DbCapture::makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    // 2147483645 becomes null, so that no limit is recorded as a size.
    params[L"MaxSizeExpr"] = t < 14 ? L"to_number(NULL)" : L"decode(max_size, 2147483645,to_number(NULL), max_size)";
    return params;
}

} // namespace

// The order by partition_position returns the partitions of a table in their defined order;
// sorting by name could put them in another one.
std::wstring DbCapture::buildTablePartitionQuery() const
{
    util::paramMap params = partitionParams(*this);
    params[L"CompositeExpr"] = L"composite";
    // Finds system-made names by cutting the trailing digits. SYS_P123 leaves SYS_P and is 3
    // characters longer than 5, which gives 1. A partition named just SYS_P has a length
    // difference of 0 and counts as named by the user.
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

// Sorted by partition first, then by position, so the subpartitions of one partition arrive
// together.
std::wstring DbCapture::buildTableSubpartitionQuery() const
{
    util::paramMap params = partitionParams(*this);
    // The same test with a stem of 8 characters: SYS_SUBP42 is 2 longer and gives 1.
    params[L"GeneratedExpr"] = L"decode(rtrim(subpartition_name,'0123456789'), "
                               L"'SYS_SUBP',decode(sign(length(subpartition_name)-8), 1,1, 0), 0)";
    // Below type 10 the alias remains but its value is null.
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

} // namespace orvo::schema
