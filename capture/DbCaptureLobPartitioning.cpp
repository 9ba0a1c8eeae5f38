// The LOB-partitioning step with its partitions, and the LOB partition templates and subpartitions, which are
// read but not recorded.
#include "capture/DbCapture.h"
#include "capture/PartitionColumns.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/Database.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/Storage.h"
#include "schema/Table.h"

#include <ostream>

namespace orvo::schema {

namespace {

// Each fetch method passes its own step number to both eachRow and addMissingWeight. The two calls
// in a method have to name the same step, or rows counted against one step would be closed against
// another.
constexpr std::size_t kLobPartitioningStep = 45;
constexpr std::size_t kLobTemplatesStep = 46;
constexpr std::size_t kLobPartitionsStep = 47;
constexpr std::size_t kLobSubpartitionsStep = 48;

/// The 'DEFAULT' decode of a storage column of the LOB views.
std::wstring defaultDecode(const wchar_t* column)
{
    // For def_freelists this gives "decode(def_freelists, 'DEFAULT',to_number(NULL),
    // to_number(def_freelists)) AS def_freelists". The word DEFAULT has to be caught first,
    // because to_number would raise an error on it; it arrives as NULL instead. The alias repeats
    // the column name so that the result has the same column names as the base-table query.
    return std::wstring(L"decode(") + column + L", 'DEFAULT',to_number(NULL), to_number(" + column + L")) AS " + column;
}

/// Base tables in mode 0 between the lower bound and the query's limit.
bool lobBaseTables(const DbCapture& capture, CaptureQuery query, int from)
{
    // The lower bound is inclusive and differs by query: 6 for the partitioning and the
    // subpartitions, 9 for the partitions, 10 for the templates. When one of the three conditions
    // fails, the builder falls through to its catalog-view text. With from = 9, server type 8
    // therefore reads the views even in SysTables mode.
    return capture.getCatalogMode() == CatalogMode::SysTables && capture.getServerType() >= from &&
           capture.useBaseTables(query);
}

// Parameters common to the four LOB queries of this step. Placeholders such as %OwnerExpr%,
// %OwnerIdPred%, %CatType% and %WhereClause% are not set by the builders here, so they have to
// come from sharedParams. The caller passes the name its view uses for the owner column:
// table_owner, or user_name for the templates.
util::paramMap lobParams(const DbCapture& capture, const wchar_t* ownerColumn)
{
    const int t = capture.getServerType();
    util::paramMap params = capture.sharedParams(ownerColumn);
    params[L"Hint"] = L"CHOOSE";
    // The fragment brings its own leading AND because the templates put it directly behind the
    // owner predicate. Below server type 12 it is set to empty text, so the placeholder disappears
    // from the query.
    params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND ( o.type# = 2 AND bitand(o.flags,128) != 128 )";
    // The suffix goes before the dollar sign: sys.lobfrag%ViewSuffix%$ becomes sys.lobfragv$ from
    // server type 12 and sys.lobfrag$ below it. sys.lobcomppart%ViewSuffix%$ changes in the same
    // way.
    params[L"ViewSuffix"] = t < 12 ? L"" : L"v";
    // Adds the tablespace number to the join between a LOB fragment and its segment, next to file#
    // and block#. It refers to the aliases lf and s, so a template that uses it must define both.
    params[L"ExtraPred1"] = t < 12 ? L"" : L" AND lf.ts# = s.ts#";
    return params;
}

} // namespace

// Finds the LOB by its segment name, not by its column name, so fetchLobStorage must have filled
// the table's LOB storages first. The result is null when the table is unknown, when it is left
// out, or when none of its LOBs has that segment name; just the last case is logged. The pointer
// refers to an object in the table's own list and must not be deleted by the caller.
LOBStorage* DbCapture::findPartitionedLob(const sql::Identifier& owner, const sql::Identifier& table,
                                          const sql::Identifier& lob)
{
    Table* found = database_->findTable(owner, table);
    // A table that is present in the database can still be marked as left out, so finding it is
    // not enough. Both cases return before the log line, which keeps rows of unwanted tables out
    // of the log.
    if (found == nullptr || isLeftOut(owner, table))
        return nullptr;
    for (LOBStorage* storage : found->getLOBStorages()) {
        if (storage != nullptr && storage->getSegmentName() == lob)
            return storage;
    }
    if (log_ != nullptr)
        *log_ << L"LOB not found for LOB_NAME=\"" << sql::shownName(lob) << L"\".\n";
    return nullptr;
}

// Both branches must deliver the same DEF_ column names, since fetchLobPartitioning looks them up
// by name whichever text ran. They differ in the owner: the base-table text selects the number
// owner#, and the reader tells the two apart by the column type.
std::wstring DbCapture::buildLobPartitioningQuery() const
{
    util::paramMap params = lobParams(*this, L"table_owner");
    if (lobBaseTables(*this, CaptureQuery::LobPartitioning, 6)) {
        // The result uses the codes of the view branch: 1 for NO, 2 for YES, 3 for CACHEREADS.
        // From server type 7, flags of 8 give bitand 8 and so 3, while flags of 0 match no pair
        // and give 2. Below 7 just the two lowest bits are tested and code 3 cannot occur.
        params[L"DefCacheExpr"] = serverType_ < 7 ? L"decode(bitand(plob.defflags,3), 0,2, 1)"
                                                  : L"decode(bitand(plob.defflags,27), 1,1, 2,1, 8,3, 16,3, 2)";
        // There is no default result here. From server type 7, flags of 4 give 1, and 2 or 16 give
        // 0, but flags of 0 match nothing and give NULL. That NULL means no logging default is
        // set, which is why the column is read with nullableBoolean.
        params[L"DefLoggingExpr"] = serverType_ < 7 ? L"decode(bitand(plob.defflags,6), 4,1, 2,0)"
                                                    : L"decode(bitand(plob.defflags,22), 4,1, 2,0, 16,0)";
        // The outer join to ts$ keeps a LOB whose defts# matches no tablespace;
        // def_tablespace_name is then NULL. An inner join would drop the row, and with it the
        // LOBPartitioning that the later partition rows need.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS table_owner, o.name AS table_name, lo.name AS lob_name, plob.defchunk "
            L"AS def_chunk, plob.defpctver$ AS def_pctversion, %DefCacheExpr% AS def_cache, decode(plob.defpro, 0,0, "
            L"1) AS def_in_row, %DefLoggingExpr% AS def_logging, ts.name AS def_tablespace_name, plob.definiexts AS "
            L"def_initial_extent, plob.defextsize AS def_next_extent, plob.defminexts AS def_min_extents, "
            L"plob.defmaxexts AS def_max_extents, plob.defextpct AS def_pct_increase, plob.deflists AS "
            L"def_freelists, plob.defgroups AS def_freelist_groups, decode(plob.defbufpool, 0,0, 1,1, 2,2, -1) AS "
            L"def_buffer_pool FROM sys.obj$ o, sys.col$ c, sys.lob$ l, sys.partlob$ plob, sys.obj$ lo, sys.ts$ ts "
            L"WHERE o.owner# %OwnerIdPred%%DroppedFilterPred% AND o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# "
            L"= l.intcol# AND l.lobj# = lo.obj# AND l.lobj# = plob.lobj# AND plob.defts# = ts.ts#(+) AND "
            L"bitand(c.property,32768) != 32768",
            params);
    }
    // The closing -1 is the result for a buffer pool name outside the list, matching the -1 that
    // the base-table text gives for a number other than 0, 1 or 2.
    params[L"BufferPoolExpr"] = L"decode(def_buffer_pool," + makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    std::wstring storage;
    // Each piece ends in a comma and a blank, so %BufferPoolExpr% follows %StorageExprs% in the
    // template without a separator. A column added to this list needs no change in the template.
    for (const wchar_t* column : {L"def_initial_extent", L"def_next_extent", L"def_min_extents", L"def_max_extents",
                                  L"def_pct_increase", L"def_freelists", L"def_freelist_groups"})
        storage += defaultDecode(column) + L", ";
    params[L"StorageExprs"] = storage;
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, lob_name, def_chunk, def_pctversion, "
        L"decode(def_cache, 'NO',1, 'YES',2, 'CACHEREADS',3) AS def_cache, def_in_row, decode(def_logging, 'YES',1, "
        L"'NO',0) AS def_logging, def_tablespace_name, %StorageExprs%%BufferPoolExpr% AS def_buffer_pool FROM "
        L"%CatType%_part_lobs%WhereClause%",
        params);
}

// Builds one row per LOB partition. Both branches sort by owner, table, LOB and partition
// position, and the sort matters: fetchLobPartitions adds the partitions in row order and does not
// read a position.
std::wstring DbCapture::buildLobPartitionQuery() const
{
    util::paramMap params = lobParams(*this, L"table_owner");
    if (lobBaseTables(*this, CaptureQuery::LobPartitions, 9)) {
        // This predicate contains placeholders of its own, so it is expanded before it goes into
        // the map. The outer expansion can then insert finished text into both halves of the
        // UNION. The shared part names the aliases o, c, l, lo and pobj, which both FROM lists
        // have to define.
        params[L"CommonPred"] = util::expandTemplate(
            L"o.owner# %OwnerIdPred%%DroppedFilterPred% AND pobj.obj# = o.obj# AND o.obj# = c.obj# AND c.obj# = "
            L"l.obj# AND c.intcol# = l.intcol# AND l.lobj# = lo.obj# AND bitand(c.property,32768) != 32768",
            params);
        // The tests on mod(pobj.spare2,256) split the tables between the halves: 256 gives 0 and
        // takes the first, 258 gives 2 and takes the second. The first reads real fragments with
        // their segments, composite 0; the second reads the defaults of composite partitions,
        // which have no segment of their own, composite 1. A UNION takes its column names from the
        // first half and matches columns by position, so both select lists must be changed
        // together.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS table_owner, o.name AS table_name, lo.name AS lob_name, lpo.subname AS "
            L"lob_partition_name, decode(bitand(lpo.flags,4), 4,1, 0) AS generated, lf.frag# AS partition_position, "
            L"0 AS composite, lf.chunk*ts.blocksize AS chunk, lf.pctversion$ AS pctversion, "
            L"decode(bitand(lf.fragflags,27), 1,1, 2,1, 8,3, 16,3, 2) AS cache, decode(lf.fragpro, 0,0, 1) AS "
            L"in_row, decode(bitand(lf.fragflags,18), 2,0, 16,0, 1) AS logging, ts.name AS tablespace_name, "
            L"s.iniexts*ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), 1,to_number(NULL),  "
            L"s.extsize*ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, "
            L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase, decode(s.lists, 0,1, "
            L"s.lists) AS freelists, decode(s.groups, 0,1, s.groups) AS freelist_groups, decode(s.cachehint, 0,0, "
            L"1,1, 2,2, -1) AS buffer_pool FROM sys.obj$ o, sys.col$ c, sys.lob$ l, sys.obj$ lo, "
            L"sys.lobfrag%ViewSuffix%$ lf, sys.obj$ lpo, sys.partobj$ pobj, sys.ts$ ts, sys.seg$ s WHERE "
            L"%CommonPred% AND mod(pobj.spare2,256) = 0 AND l.lobj# = lf.parentobj# AND lf.fragobj# = "
            L"lpo.obj#%ExtraPred1% AND lf.file# = s.file# AND lf.block# = s.block# AND lf.ts# = ts.ts# "
            L"UNION ALL "
            L"SELECT o.owner#, o.name, lo.name, lpo.subname, decode(bitand(lpo.flags,4), 4,1, 0), lcp.part#, 1, "
            L"lcp.defchunk, lcp.defpctver$, decode(bitand(lcp.defflags, 27), 1,1, 2,1, 8,3, 16,3, 2), "
            L"decode(lcp.defpro, 0,0, 1), decode(bitand(lcp.defflags,22), 4,1, 2,0, 16,0), ts.name, "
            L"lcp.definiexts, lcp.defextsize, lcp.defminexts, lcp.defmaxexts, lcp.defextpct, lcp.deflists, "
            L"lcp.defgroups, decode(lcp.defbufpool, 0,0, 1,1, 2,2, -1) FROM sys.obj$ o, sys.col$ c, sys.lob$ l, "
            L"sys.obj$ lo, sys.lobcomppart%ViewSuffix%$ lcp, sys.obj$ lpo, sys.ts$ ts, sys.partobj$ pobj WHERE "
            L"%CommonPred% AND mod(pobj.spare2,256) != 0 AND l.lobj# = lcp.lobj# AND lcp.partobj# = lpo.obj# AND "
            L"lcp.defts# = ts.ts#(+) ORDER BY table_owner, table_name, lob_name, partition_position",
            params);
    }
    // Removes the trailing digits and compares what is left with the nine characters of SYS_LOB_P.
    // SYS_LOB_P21 has length 11, 11 - 9 = 2 has sign 1, and the result is 1. A partition named
    // just SYS_LOB_P gives sign 0 and counts as not generated, as does a name with another stem.
    params[L"GeneratedExpr"] = L"decode(rtrim(lob_partition_name,'0123456789'), "
                               L"'SYS_LOB_P',decode(sign(length(lob_partition_name)-9), 1,1, 0), 0)";
    // Below server type 9 one more text is accepted, N0 written with the digit zero and a trailing
    // blank. Without that pair such a row would give NULL instead of 0. In both forms an unlisted
    // text gives NULL, so the column is read as nullable.
    params[L"CompositeExpr"] =
        serverType_ < 9 ? L"decode(composite, 'YES',1, 'NO',0, 'N0 ',0)" : L"decode(composite, 'YES',1, 'NO',0)";
    params[L"BufferPoolExpr"] = L"decode(buffer_pool," + makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    std::wstring storage;
    for (const wchar_t* column : {L"initial_extent", L"next_extent", L"min_extents", L"max_extents", L"pct_increase",
                                  L"freelists", L"freelist_groups"})
        storage += defaultDecode(column) + L", ";
    params[L"StorageExprs"] = storage;
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, lob_name, lob_partition_name, %GeneratedExpr% "
        L"AS generated, %CompositeExpr% AS composite, chunk, pctversion, decode(cache, 'NO',1, 'YES',2, "
        L"'CACHEREADS',3) AS cache, in_row, decode(logging, 'YES',1, 'NO',0) AS logging, tablespace_name, "
        L"%StorageExprs%%BufferPoolExpr% AS buffer_pool FROM %CatType%_lob_partitions%WhereClause% ORDER BY "
        L"table_owner, table_name, lob_name, partition_position",
        params);
}

// The owner column is called user_name here, unlike the table_owner of the other three queries.
// For a LOB inside an object column, marked by bit 1 of c.property, the base-table text takes the
// name from attrcol$ instead of col$; the outer join to attrcol$ keeps ordinary columns, which
// have no row there.
std::wstring DbCapture::buildLobPartitionTemplateQuery() const
{
    util::paramMap params = lobParams(*this, L"user_name");
    params[L"GeneratedExpr"] = L"0";
    // The bound of 10 equals the server type from which fetchLobPartitioning asks for templates.
    // If one of the two moves, the other has to be looked at as well.
    if (lobBaseTables(*this, CaptureQuery::LobSubpartitionTemplates, 10))
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS table_owner, o.name AS table_name, decode(bitand(c.property,1), "
            L"1,ac.name, c.name) AS lob_column_name, st.spart_name AS subpartition_name, %GeneratedExpr% AS "
            L"generated, lst.lob_spart_name AS lob_segment_name, ts.name AS tablespace_name FROM sys.obj$ o, "
            L"sys.defsubpart$ st, sys.defsubpartlob$ lst, sys.ts$ ts, sys.col$ c, sys.attrcol$ ac WHERE o.owner# "
            L"%OwnerIdPred%%DroppedFilterPred% AND o.obj# = lst.bo# AND st.bo# = lst.bo# AND st.spart_position = "
            L"lst.spart_position AND lst.lob_spart_ts# = ts.ts#(+) AND c.obj# = lst.bo# AND c.intcol# = lst.intcol# "
            L"AND c.obj# = ac.obj#(+) AND c.intcol# = ac.intcol#(+) AND o.namespace = 1 AND o.remoteowner IS NULL "
            L"AND o.linkname IS NULL AND o.subname IS NULL ORDER BY lst.bo#, lst.intcol#, lst.spart_position",
            params);
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, lob_col_name AS lob_column_name, "
        L"subpartition_name, %GeneratedExpr% AS generated, lob_segment_name, tablespace_name FROM "
        L"%CatType%_lob_templates%WhereClause% ORDER BY %OwnerExpr%, table_name, lob_col_name, lob_segment_name",
        params);
}

// Starts from the composite partitions in lobcomppart and goes down to their fragments through
// lf.parentobj# = lcp.partobj#. The table obj$ is joined several times, because the table, the
// LOB, its partition, the table subpartition, the LOB subpartition and the index subpartition each
// take their name from a row of their own.
std::wstring DbCapture::buildLobSubpartitionQuery() const
{
    util::paramMap params = lobParams(*this, L"table_owner");
    if (lobBaseTables(*this, CaptureQuery::LobSubpartitions, 6)) {
        // Same codes as in the partitioning query. Below server type 7 the whole flags value is
        // compared rather than masked, so any value other than 0 gives 1.
        params[L"CacheExpr"] = serverType_ < 7 ? L"decode(lf.fragflags, 0,2, 1)"
                                               : L"decode(bitand(lf.fragflags,27), 1,1, 2,1, 8,3, 16,3, 2)";
        // Unlike the default logging of the partitioning query, this decode ends in a default of
        // 1. A fragment with flags of 0 is therefore reported as logging, not as unset.
        params[L"LoggingExpr"] = serverType_ < 7 ? L"decode(bitand(lf.fragflags,2), 2,0, 1)"
                                                 : L"decode(bitand(lf.fragflags,18), 2,0, 16,0, 1)";
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS table_owner, o.name AS table_name, decode(bitand(c.property,1), "
            L"1,a.name, c.name) AS column_name, lo.name AS lob_name, lpo.subname AS lob_partition_name, spo.subname "
            L"AS subpartition_name, lspo.subname AS lob_subpartition_name, decode(bitand(lspo.flags,4), 4,1, 0) AS "
            L"generated, lispo.subname AS lob_indsubpart_name, lf.chunk * ts.blocksize AS chunk, lf.pctversion$ AS "
            L"pctversion, %CacheExpr% AS cache, decode(lf.fragpro, 0,0, 1) AS in_row, %LoggingExpr% AS logging, "
            L"ts.name AS tablespace_name, s.iniexts * ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), "
            L"1,to_number(NULL),  s.extsize*ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS "
            L"max_extents, decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase, "
            L"decode(s.lists, 0,1, s.lists) AS freelists, decode(s.groups, 0,1, s.groups) AS freelist_groups, "
            L"decode(s.cachehint, 0,0, 1,1, 2,2, -1) AS buffer_pool FROM sys.obj$ o, sys.col$ c, sys.lob$ l, "
            L"sys.obj$ lo, sys.lobcomppart%ViewSuffix%$ lcp, sys.obj$ lpo, sys.lobfrag%ViewSuffix%$ lf, sys.obj$ "
            L"lspo, sys.obj$ spo, sys.obj$ lispo, sys.partobj$ pobj, sys.ts$ ts, sys.seg$ s, sys.attrcol$ a WHERE "
            L"o.owner# %OwnerIdPred%%DroppedFilterPred% AND pobj.obj# = o.obj# AND mod(pobj.spare2,256) != 0 AND "
            L"o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# = l.intcol# AND l.lobj# = lo.obj# AND l.lobj# = "
            L"lcp.lobj# AND lcp.partobj# = lpo.obj# AND lf.parentobj# = lcp.partobj# AND lf.tabfragobj# = spo.obj# "
            L"AND lf.fragobj# = lspo.obj# AND lf.indfragobj# = lispo.obj#%ExtraPred1% AND lf.file# = s.file# AND "
            L"lf.block# = s.block# AND lf.ts# = ts.ts# AND bitand(c.property,32768) != 32768 AND c.obj# = "
            L"a.obj#(+) AND c.intcol# = a.intcol#(+) ORDER BY o.obj#, lo.name, lpo.subname, lf.frag#",
            params);
    }
    // Two stems count as generated, each compared with its own length. SYS_SUBP345 has length 11,
    // and 11 - 8 = 3 gives 1; SYS_LOB_SUBP7 has length 13, and 13 - 12 = 1 gives 1. Either stem
    // without digits gives 0.
    params[L"GeneratedExpr"] = L"decode(rtrim(subpartition_name,'0123456789'), "
                               L"'SYS_SUBP',decode(sign(length(subpartition_name)-8), 1,1, 0), "
                               L"'SYS_LOB_SUBP',decode(sign(length(subpartition_name)-12), 1,1, 0), 0)";
    params[L"BufferPoolExpr"] = L"decode(buffer_pool," + makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, column_name, lob_name, lob_partition_name, "
        L"subpartition_name, lob_subpartition_name, %GeneratedExpr% AS generated, lob_indsubpart_name, chunk, "
        L"pctversion, cache, in_row, decode(logging, 'YES',1, 'NO',0) AS logging, tablespace_name, initial_extent, "
        L"next_extent, min_extents, max_extents, pct_increase, freelists, freelist_groups, %BufferPoolExpr% AS "
        L"buffer_pool FROM %CatType%_lob_subpartitions%WhereClause% ORDER BY table_owner, table_name, lob_name, "
        L"lob_partition_name, subpartition_position",
        params);
}

// Attaches a LOBPartitioning to each LOB that a row matches, then runs the partition step and,
// from server type 10, the template step. It needs the result of fetchLobStorage, and
// fetchLobPartitions in turn needs the objects attached here. False from the row loop or from a
// following step ends the chain at once and is handed to the caller.
bool DbCapture::fetchLobPartitioning()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"LOB partitioning...", buildLobPartitioningQuery(), 64);
    const int owner = rs->findColumn(L"TABLE_OWNER");
    const int table = rs->findColumn(L"TABLE_NAME");
    const int lobName = rs->findColumn(L"LOB_NAME");
    const int chunk = rs->findColumn(L"DEF_CHUNK");
    const int pctVersion = rs->findColumn(L"DEF_PCTVERSION");
    const int cache = rs->findColumn(L"DEF_CACHE");
    const int inRow = rs->findColumn(L"DEF_IN_ROW");
    const int logging = rs->findColumn(L"DEF_LOGGING");
    // The prefix selects the DEF_ columns of this query. The partition query has the same
    // attributes without it, so fetchLobPartitions constructs the same reader with no prefix.
    const partition_columns::SegmentColumns segment(rs, L"DEF_");
    // The base-table text returns owner# as a number and the view text uses %OwnerExpr%. Testing
    // the column type of the result saves repeating the choice between the branches here.
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    unsigned rows = 0;
    unsigned attached = 0;
    // The callback returns true for skipped rows too, so an unmatched LOB does not end the loop.
    // Skipped rows still belong to rows, while attached counts just the LOBs that were given a
    // partitioning.
    const bool done = eachRow(rs, kLobPartitioningStep, RowCost::UpToEstimate, 64, rows, [&] {
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier tableName(rs->getString(table));
        const sql::Identifier lob(rs->getString(lobName));
        LOBStorage* storage = findPartitionedLob(ownerName, tableName, lob);
        if (storage == nullptr)
            return true;
        // The new object is handed to the storage before it is filled; the local pointer serves
        // just for the setters. The defaults read as nullable keep "not set" apart from zero or
        // false.
        auto* partitioning = new LOBPartitioning();
        storage->setLobPartitioning(partitioning);
        partitioning->setChunk(nullableInteger(rs, chunk));
        partitioning->setPctVersion(nullableInteger(rs, pctVersion));
        partitioning->setCacheMode(rs->getLong(cache));
        partitioning->setInRow(nullableBoolean(rs, inRow));
        partitioning->setLogging(nullableBoolean(rs, logging));
        segment.read(*this, partitioning->getSegmentAttributes(), rs);
        ++attached;
        return true;
    });
    if (!done)
        return false;
    addMissingWeight(kLobPartitioningStep, rows);
    if (logQueryTimings_)
        logStep(start, L"LOB Partitioning", rows);
    // With nothing attached, the partition step would find no LOBPartitioning to add to, so its
    // query and the template query are not run. This counts as success.
    if (attached == 0)
        return true;
    if (!fetchLobPartitions())
        return false;
    return serverType_ < 10 || fetchLobPartitionTemplates();
}

// Adds the partitions to the LOBPartitioning objects that fetchLobPartitioning attached, in the
// order of the rows. It creates no missing parent: a row whose LOB is unknown or has no
// partitioning is passed over.
bool DbCapture::fetchLobPartitions()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"LOB partitions...", buildLobPartitionQuery(), 100);
    const int owner = rs->findColumn(L"TABLE_OWNER");
    const int table = rs->findColumn(L"TABLE_NAME");
    const int lobName = rs->findColumn(L"LOB_NAME");
    const int partitionName = rs->findColumn(L"LOB_PARTITION_NAME");
    const int generated = rs->findColumn(L"GENERATED");
    const int composite = rs->findColumn(L"COMPOSITE");
    const int chunk = rs->findColumn(L"CHUNK");
    const int pctVersion = rs->findColumn(L"PCTVERSION");
    const int cache = rs->findColumn(L"CACHE");
    const int inRow = rs->findColumn(L"IN_ROW");
    const int logging = rs->findColumn(L"LOGGING");
    const partition_columns::SegmentColumns segment(rs);
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    unsigned rows = 0;
    const bool done = eachRow(rs, kLobPartitionsStep, RowCost::UpToEstimate, 100, rows, [&] {
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier tableName(rs->getString(table));
        if (database_->findTable(ownerName, tableName) == nullptr)
            return true;
        LOBStorage* storage = findPartitionedLob(ownerName, tableName, sql::Identifier(rs->getString(lobName)));
        // Null covers two cases, a LOB that was not found and a LOB for which the partitioning
        // query returned no usable row.
        LOBPartitioning* partitioning = storage != nullptr ? storage->getLobPartitioning() : nullptr;
        if (partitioning == nullptr)
            return true;
        const sql::Identifier name(rs->getString(partitionName));
        // The name is checked before a LOBPartition exists, so a refused row leaves no half-filled
        // entry behind. The call reports the whole table as the object to leave out, with the
        // partition as the cause.
        if (!sql::isValidIdentifierText(name)) {
            leaveOutForPart(L"Table", ownerName, tableName, L"LOB partition", name);
            return true;
        }
        auto* entry = new LOBPartition();
        partitioning->addLobPartition(entry);
        entry->setName(name);
        entry->setGenerated(rs->getBoolean(generated));
        // The view text can give NULL for composite, whereas both forms of generated end in a
        // default of 0. That is why the two flags are read in different ways.
        entry->setComposite(nullableBoolean(rs, composite));
        entry->setChunk(nullableInteger(rs, chunk));
        entry->setPctVersion(nullableInteger(rs, pctVersion));
        entry->setCacheMode(rs->getLong(cache));
        entry->setInRow(nullableBoolean(rs, inRow));
        entry->setLogging(nullableBoolean(rs, logging));
        segment.read(*this, entry->getSegmentAttributes(), rs);
        return true;
    });
    if (!done)
        return false;
    addMissingWeight(kLobPartitionsStep, rows);
    if (logQueryTimings_)
        logStep(start, L"LOB Partitions", rows);
    return true;
}

// The callback just returns true, so the loop runs through the rows and counts them without
// looking up a column. The count still goes to addMissingWeight and to the timing log.
bool DbCapture::fetchLobPartitionTemplates()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"LOB partition templates...", buildLobPartitionTemplateQuery(), 100);
    unsigned rows = 0;
    if (!eachRow(rs, kLobTemplatesStep, RowCost::UpToEstimate, 100, rows, [] { return true; }))
        return false;
    addMissingWeight(kLobTemplatesStep, rows);
    if (logQueryTimings_)
        logStep(start, L"LOB Partionion Templates", rows);
    return true;
}

// Not part of the chain that fetchLobPartitioning starts, so its query does not depend on whether
// a partitioning was attached. It reads no column, so changes to the select list have no effect on
// the schema objects.
bool DbCapture::fetchLobSubpartitions()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"LOB subpartitions...", buildLobSubpartitionQuery(), 100);
    unsigned rows = 0;
    // When the loop reports false, the method returns before the weight and the timing line, so an
    // unfinished step is not logged as complete.
    if (!eachRow(rs, kLobSubpartitionsStep, RowCost::UpToEstimate, 100, rows, [] { return true; }))
        return false;
    addMissingWeight(kLobSubpartitionsStep, rows);
    if (logQueryTimings_)
        logStep(start, L"LOB Subpartitions", rows);
    return true;
}

} // namespace orvo::schema
