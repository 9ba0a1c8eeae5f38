// The index-partitioning step and the queries of its key-column sub-steps, and the PARAMETERS reader.
#include "capture/DbCapture.h"
#include "capture/NullableColumns.h"
#include "capture/PartitionColumns.h"

#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexPartitioning.h"
#include "schema/Storage.h"

namespace orvo::schema {

namespace {

// Reads the partitioning properties of indexes from the Oracle data dictionary and attaches them
// to the Index objects found in database_. The main query and the key-column queries come in two
// variants, one over the sys base tables and one over the catalog views, which translate to common
// column names and codes so that one set of lookups can read either result. The fetch walks the
// rows, sums their partition and key counts, and then runs the sub-steps that those sums call for.
// The indexes must be in database_ beforehand, because a row without a match is passed over.
constexpr std::size_t kIndexPartitioningStep = 49;

/// The key-column query of an index partitioning over a base key table or a key-columns view.
std::wstring indexKeyColumnQuery(const DbCapture& capture, CaptureQuery query, const wchar_t* keyTable,
                                 const wchar_t* alias, const wchar_t* view)
{
    const int t = capture.getServerType();
    util::paramMap params = capture.sharedParams(L"owner");
    params[L"Hint"] = L"CHOOSE";
    params[L"KeyTable"] = keyTable;
    params[L"KeyAlias"] = alias;
    params[L"View"] = view;
    if (t >= 6 && capture.useBaseTables(query)) {
        // Clusters (type# 3) pass on the first half of the OR, so the flag test affects tables
        // alone. A table with flags 130 has bit 128 set, fails both halves and takes its indexes
        // out of the result.
        params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND ( bo.type# != 2 OR bitand(bo.flags,128) != 128 )";
        // The index owner is returned as a number here and as a name in the view variant.
        // Requiring a null subname keeps the object row of the index itself and leaves out those
        // of its partitions. Sorting by pos# delivers the columns of an index in key order. The
        // outer join to attrcol$ keeps columns that have no attribute name, and decode takes that
        // name when property bit 1 is set.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ io.owner# AS index_owner, io.name AS index_name, decode(bitand(c.property,1), "
            L"1,a.name, c.name) AS column_name FROM sys.obj$ bo, sys.ind$ i, sys.obj$ io, %KeyTable% %KeyAlias%, "
            L"sys.col$ c, sys.attrcol$ a WHERE bo.owner# %OwnerIdPred% AND bo.type# IN (2,3)%DroppedFilterPred% AND "
            L"i.bo# = bo.obj# AND io.obj# = i.obj# AND %KeyAlias%.obj# = i.obj# AND c.obj# = i.bo# AND c.intcol# = "
            L"%KeyAlias%.intcol# AND a.obj#(+) = c.obj# AND a.intcol#(+) = c.intcol# AND io.namespace = 4 AND "
            L"io.remoteowner IS NULL AND io.linkname IS NULL AND io.subname IS NULL ORDER BY io.owner#, io.name, "
            L"%KeyAlias%.pos#",
            params);
    }
    // User-views mode takes the "all" prefix, because the text selects and joins on owner columns,
    // which the USER_ views of these catalogs do not have.
    params[L"CatType"] = capture.getCatalogMode() == CatalogMode::UserViews ? capture.getCatalogPrefixAll()
                                                                            : capture.getCatalogPrefixDba();
    // On the lower server types trailing blanks are stripped first, so that a padded 'INDEX  '
    // still compares equal to 'INDEX'.
    params[L"ObjectTypeExpr"] = t < 10 ? L"rtrim(c.object_type)" : L"c.object_type";
    params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND i.dropped = 'NO'";
    // The filter is on the owner of the table, not of the index, so an index that another user
    // created on a selected table is included. column_position plays the part of pos# in the
    // ordering.
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ c.owner AS index_owner, c.name AS index_name, c.column_name FROM %CatType%_%View% c, "
        L"%CatType%_indexes i WHERE %ObjectTypeExpr% = 'INDEX' AND i.table_owner %OwnerPred% AND i.table_type IN "
        L"('TABLE','CLUSTER')%DroppedFilterPred% AND c.owner = i.owner AND c.name = i.index_name ORDER BY c.owner, "
        L"c.name, c.column_position",
        params);
}

} // namespace

// Returns true when the value was read. For corrupt data the decision passes to
// reportDataCorruption, whose result becomes the return value: true means carry on with the row,
// false means give up. Other exceptions go through to the caller.
bool DbCapture::readParametersColumn(const sql::Identifier& owner, const sql::Identifier& index,
                                     const sql::Identifier& partition, const wchar_t* queryText,
                                     const wchar_t* objectType, dbi::ResultSet* rs, int column, std::wstring& target,
                                     bool* ignoreAll)
{
    try {
        // When getString throws, the assignment does not happen and target keeps its earlier
        // content, so callers should pass in the value they want to see for an unreadable column.
        target = rs->getString(column);
        return true;
    } catch (const dbi::SQLDataCorruption& error) {
        return reportDataCorruption(error, ignoreAll, queryText, objectType, owner, index, partition);
    }
}

// Both variants yield the same column names except for the max-trans column, which depends on the
// server type. Neither sorts its rows, since the fetch looks up the index of each row by name.
std::wstring DbCapture::buildIndexPartitioningQuery() const
{
    const int t = serverType_;
    util::paramMap params = sharedParams(L"owner");
    params[L"DefParametersExpr"] = t < 9 ? L"NULL" : L"po.parameters";
    // spare2 packs three values: the subpartitioning type in the low byte, the subpartition key
    // count in the next byte and the default subpartition count above them. For 524546 (8*65536 +
    // 1*256 + 2) the count is 8, the key count is 1 and the type code is 2, which the query turns
    // into 1, the code the view variant gives 'HASH'. The view variant replaces both expressions
    // further down.
    params[L"DefSubpartitionCountExpr"] = L"mod(trunc(po.spare2/65536),65536)";
    params[L"SubpartKeyCountExpr"] = L"mod(trunc(po.spare2/256),256)";
    if (catalogMode_ == CatalogMode::SysTables && t >= 6 && useBaseTables(CaptureQuery::IndexPartitioning)) {
        params[L"Hint"] = L"CHOOSE";
        // The comma belongs to the parameter, so from server type 12 the column disappears
        // together with its separator. The positions of later columns then shift, which is why
        // columns have to be found by name.
        params[L"MaxTransExpr"] = t < 12 ? L", po.defmaxtrans AS def_max_trans" : L"";
        params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND ( bo.type# != 2 OR bitand(bo.flags,128) != 128 )";
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ io.owner# AS index_owner, io.name AS index_name, decode(po.parttype, 1,1, 2,2, 3,3, "
            L"4,4, 0) AS partitioning_type, decode(mod(po.spare2, 256), 0,0, 2,1, 3,2, 4,3, 0) AS "
            L"subpartitioning_type, po.partcnt AS partition_count, %DefSubpartitionCountExpr% AS "
            L"def_subpartition_count, po.partkeycols AS partitioning_key_count, %SubpartKeyCountExpr% AS "
            L"subpartitioning_key_count, decode(bitand(po.flags, 1), 1,1, 0) AS locality, decode(po.partkeycols, "
            L"0,0, decode(bitand(po.flags,2), 2,2, 1)) AS alignment, %DefParametersExpr% AS def_parameters, "
            L"decode(po.deflogging, 1,1, 2,0) AS def_logging, ts.name AS def_tablespace_name, po.defpctfree AS "
            L"def_pct_free, po.definitrans AS def_ini_trans%MaxTransExpr%, po.deftiniexts AS def_initial_extent, "
            L"po.defextsize AS def_next_extent, po.defminexts AS def_min_extents, po.defmaxexts AS def_max_extents, "
            L"po.defextpct AS def_pct_increase, po.deflists AS def_freelists, po.defgroups AS def_freelist_groups, "
            L"decode(po.spare1, 0,0, 1,1, 2,2, -1) AS def_buffer_pool FROM sys.obj$ bo, sys.obj$ io, sys.partobj$ "
            L"po, sys.ts$ ts, sys.ind$ i WHERE bo.owner# %OwnerIdPred% AND bo.type# IN (2,3)%DroppedFilterPred% AND "
            L"i.bo# = bo.obj# AND i.obj# = io.obj# AND io.obj# = po.obj# AND po.defts# = ts.ts#(+)",
            params);
    }
    params[L"Hint"] = L"ALL_ROWS";
    params[L"CatType"] = catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_;
    params[L"SubpartitioningTypeExpr"] = t < 10 ? L"decode(p.subpartitioning_type, 'HASH',1, 'SYSTEM',2, 0)"
                                                : L"decode(p.subpartitioning_type, 'HASH',1, 'SYSTEM',2, 'LIST',3, 0)";
    // These replace the base-table expressions set at the top, whose po alias does not exist in
    // the view query.
    params[L"DefSubpartitionCountExpr"] = L"p.def_subpartition_count";
    params[L"SubpartKeyCountExpr"] = L"p.subpartitioning_key_count";
    params[L"DefParametersExpr"] = t < 9 ? L"NULL" : L"p.def_parameters";
    params[L"MaxTransExpr"] = t < 12 ? L", p.def_max_trans" : L"";
    // A pool name outside the list becomes -1, the same fallback as in the base-table variant.
    params[L"BufferPoolExpr"] = L"decode(def_buffer_pool," + makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND i.dropped = 'NO'";
    // With foreign indexes present, rows are chosen through the owner of the table, which takes
    // the join to the indexes view; otherwise a plain filter on the index owner does. The clause
    // is expanded at once, so CatType and DroppedFilterPred must be set before this statement.
    params[L"OwnerClause"] =
        foreignIndexCount_ != 0
            ? util::expandTemplate(L", %CatType%_indexes i WHERE i.table_owner %OwnerPred% AND i.table_type IN "
                                   L"('TABLE','CLUSTER')%DroppedFilterPred% AND p.owner = i.owner AND p.index_name = "
                                   L"i.index_name",
                                   params)
            : util::expandTemplate(L" WHERE p.owner %OwnerPred%", params);
    // The extent columns can hold the word 'DEFAULT', on which to_number would raise an error, so
    // decode maps it to NULL first and converts the other values. Writing to_number(NULL) rather
    // than NULL also makes the result column numeric.
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ p.owner AS index_owner, p.index_name, decode(p.partitioning_type, 'RANGE',1, 'HASH',2, "
        L"'SYSTEM',3, 'LIST',4, 0) AS partitioning_type, %SubpartitioningTypeExpr% AS subpartitioning_type, "
        L"p.partition_count, %DefSubpartitionCountExpr% AS def_subpartition_count, p.partitioning_key_count, "
        L"%SubpartKeyCountExpr% AS subpartitioning_key_count, decode(p.locality, 'LOCAL',1, 0) AS locality, "
        L"decode(p.alignment, 'PREFIXED',2, 'NON_PREFIXED',1, 0) AS alignment, %DefParametersExpr% AS "
        L"def_parameters, decode(p.def_logging, 'YES',1, 'NO',0) AS def_logging, p.def_tablespace_name, "
        L"p.def_pct_free, p.def_ini_trans%MaxTransExpr%, decode(p.def_initial_extent, 'DEFAULT',to_number(NULL), "
        L"to_number(p.def_initial_extent)) AS def_initial_extent, decode(p.def_next_extent, "
        L"'DEFAULT',to_number(NULL), to_number(p.def_next_extent)) AS def_next_extent, decode(p.def_min_extents, "
        L"'DEFAULT',to_number(NULL), to_number(p.def_min_extents)) AS def_min_extents, decode(p.def_max_extents, "
        L"'DEFAULT',to_number(NULL), to_number(p.def_max_extents)) AS def_max_extents, decode(p.def_pct_increase, "
        L"'DEFAULT',to_number(NULL), to_number(p.def_pct_increase)) AS def_pct_increase, p.def_freelists, "
        L"p.def_freelist_groups, %BufferPoolExpr% AS def_buffer_pool FROM %CatType%_part_indexes p%OwnerClause%",
        params);
}

std::wstring DbCapture::buildIndexPartitionKeyColumnQuery() const
{
    return indexKeyColumnQuery(*this, CaptureQuery::IndexPartitionKeyColumns, L"sys.partcol$", L"pc",
                               L"part_key_columns");
}

std::wstring DbCapture::buildIndexSubpartitionKeyColumnQuery() const
{
    return indexKeyColumnQuery(*this, CaptureQuery::IndexSubpartitionKeyColumns, L"sys.subpartcol$", L"spc",
                               L"subpart_key_columns");
}

// Returns false as soon as the row loop or a sub-step fails; partitionings attached up to then
// stay on their indexes.
bool DbCapture::fetchIndexPartitioning()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Index partitioning...", buildIndexPartitioningQuery(), 64);
    const partition_columns::ObjectColumns object(rs, L"INDEX");
    const int type = rs->findColumn(L"PARTITIONING_TYPE");
    const int subType = rs->findColumn(L"SUBPARTITIONING_TYPE");
    const int partitionCount = rs->findColumn(L"PARTITION_COUNT");
    const int defSubpartitionCount = rs->findColumn(L"DEF_SUBPARTITION_COUNT");
    const int keyCount = rs->findColumn(L"PARTITIONING_KEY_COUNT");
    const int subKeyCount = rs->findColumn(L"SUBPARTITIONING_KEY_COUNT");
    const int locality = rs->findColumn(L"LOCALITY");
    const int alignment = rs->findColumn(L"ALIGNMENT");
    const int parameters = rs->findColumn(L"DEF_PARAMETERS");
    const int logging = rs->findColumn(L"DEF_LOGGING");
    const partition_columns::SegmentColumns segment(rs, L"DEF_");

    // Lives outside the row callback so that a choice recorded for one corrupt row still holds for
    // the rows after it.
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    unsigned attached = 0;
    std::uint64_t partitionSum = 0;
    std::uint64_t keySum = 0;
    std::uint64_t subKeySum = 0;
    const bool done = eachRow(rs, kIndexPartitioningStep, RowCost::UpToEstimate, 64, rows, [&] {
        const sql::Identifier ownerName = readOwner(rs, object.owner, object.byNumber);
        const sql::Identifier indexName(rs->getString(object.name));
        // Created anew for each row, so an unreadable value that is ignored leaves empty
        // parameters instead of those of the previous index.
        std::wstring defaults;
        if (!readParametersColumn(ownerName, indexName, sql::Identifier(), L"Retrieve index partitioning",
                                  L"INDEX PARTITIONING", rs, parameters, defaults, &ignoreCorrupt))
            return false;
        // Skipped rows add nothing to the sums or to attached, so the sub-steps are decided by
        // captured indexes alone.
        Index* index = database_->findIndex(ownerName, indexName);
        if (index == nullptr)
            return true;
        auto* partitioning = new IndexPartitioning();
        // Attached before it is filled, so the index already holds the object if one of the reads
        // below throws. Nothing in this method deletes it.
        index->setPartitioning(partitioning);
        partitioning->setPartitioningType(rs->getLong(type));
        partitioning->setSubpartitioningType(rs->getLong(subType));
        partitioning->setDefaultSubpartitionCount(nullableLong(rs, defSubpartitionCount));
        partitioning->setLocality(rs->getLong(locality));
        partitioning->setAlignment(rs->getLong(alignment));
        partitioning->setParameters(defaults);
        // The decode has no default, so a def_logging value other than the two it lists arrives as
        // NULL and has to stay distinct from false.
        partitioning->setLogging(nullableBoolean(rs, logging));
        segment.read(*this, partitioning->getSegmentAttributes(), rs);
        partitionSum += rs->getUInt(partitionCount);
        keySum += rs->getUInt(keyCount);
        subKeySum += rs->getUInt(subKeyCount);
        ++attached;
        return true;
    });
    if (!done)
        return false;
    addMissingWeight(kIndexPartitioningStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Index Partitioning", rows);
    // Rows may have been read without one matching a captured index, so this tests attached and
    // not rows.
    if (attached == 0)
        return true;
    // Each sum serves only as a test for zero. If the captured indexes have 2 and 1 key columns
    // but no subpartition keys, the first query runs and the second is skipped. These calls come
    // after the row loop because the partitionings they add to must exist by then.
    if (keySum != 0 && !fetchIndexPartitionKeyColumns())
        return false;
    if (subKeySum != 0 && !fetchIndexSubpartitionKeyColumns())
        return false;
    if (partitionSum != 0 && !fetchIndexPartitions())
        return false;
    return true;
}

} // namespace orvo::schema
