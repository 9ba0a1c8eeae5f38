// The LOB storage step: the storage clause of every LOB column and LOB attribute of the captured tables.
#include "capture/DbCapture.h"
#include "capture/NullableColumns.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/Database.h"
#include "schema/LOBStorage.h"
#include "schema/Table.h"

#include <memory>

namespace orvo::schema {

namespace {

// Used for the row estimate and the closing weight of this step, including the call with zero rows
// for servers below type 5.
constexpr std::size_t kLobSegmentsStep = 26;

/// The columns shared by every base-table template, from column_name to index_name.
constexpr const wchar_t* kBaseNameColumns =
    L"decode(bitand(c.property,1), 1,ac.name, c.name) AS column_name, lo.name AS segment_name, "
    L"decode(bitand(lo.flags,4), 4,1, 0) AS generated, io.name AS index_name, ";

} // namespace

// Returns empty text below server type 5, and otherwise one of three queries: base tables below
// type 9, base tables from type 9, or the catalog views. The three deliver the same column names,
// which fetchLobStorage relies on; values a server type does not have are filled with NULL or 0
// under the same alias.
std::wstring DbCapture::buildLobStorageQuery() const
{
    const int t = serverType_;
    if (t < 5)
        return {};
    util::paramMap params = sharedParams(L"l.owner");
    if (useBaseTables(CaptureQuery::LobStorage)) {
        if (t < 9) {
            // Below server type 6 any property other than 0 means in row; from 6 on just bit 2
            // counts. A property of 1 therefore gives 1 on type 5 but 0 on type 6, and a property
            // of 3 gives 1 on both.
            params[L"InRowExpr"] = t < 6 ? L"decode(l.property, 0,0, 1)" : L"decode(bitand(l.property,2), 2,1, 0)";
            params[L"ExtraPreds"] = t < 6 ? L"" : L" AND bitand(c.property,32768) != 32768";
            // Cache compares the whole flags value, logging just bit 2. Flags of 0 give cache 2
            // and logging 1; flags of 2 give cache 1 and logging 0.
            return util::expandTemplate(
                std::wstring(L"SELECT /*+CHOOSE*/ o.owner# AS owner, o.name AS table_name, ") + kBaseNameColumns +
                    L"l.chunk * ts.blocksize AS chunk, l.pctversion$ AS pctversion, to_number(NULL) AS retention, "
                    L"to_number(NULL) AS freepools, decode(l.flags, 0,2, 1) AS cache, decode(bitand(l.flags,2), "
                    L"2,0, 1) AS logging, %InRowExpr% AS in_row, 0 AS format, 0 AS partitioned, NULL AS "
                    L"tablespace_name FROM sys.obj$ o, sys.col$ c, sys.attrcol$ ac, sys.lob$ l, sys.obj$ lo, "
                    L"sys.obj$ io, sys.ts$ ts WHERE o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# = l.intcol# "
                    L"AND l.lobj# = lo.obj# AND l.ind# = io.obj# AND l.ts# = ts.ts# AND c.obj# = ac.obj#(+) AND "
                    L"c.intcol# = ac.intcol#(+)%ExtraPreds% AND (o.owner# %OwnerIdPred%)",
                params);
        }
        // Server type 10 brings retention and free pools, server type 12 the second tablespace,
        // the format and the partitioned flag. The expressions below must agree on these bounds,
        // since some name aliases that exist just from the same type on.
        const bool from101 = t >= 12;
        const bool from92 = t >= 10;
        params[L"ExtraTables1"] = from101 ? L", sys.user$ u, sys.ts$ ts1" : L"";
        // These predicates belong to the tables in ExtraTables1: ts1 is the temporary tablespace
        // of the table's owner. The join to ts becomes an outer join so that a LOB without a
        // matching tablespace of its own keeps its row and can take its values from ts1.
        params[L"ExtraPreds1"] =
            from101 ? L" AND l.ts# = ts.ts#(+) AND u.tempts# = ts1.ts# AND o.owner# = u.user#" : L" AND l.ts# = ts.ts#";
        // Chunk is stored in blocks and returned in bytes. With bit 8 of the property set, the
        // block size comes from ts1: a chunk of 2 with 8192-byte blocks there gives 16384.
        params[L"ChunkExpr1"] = from101 ? L"l.chunk * decode(bitand(l.property,8), 8,ts1.blocksize, ts.blocksize)"
                                        : L"l.chunk * ts.blocksize";
        // 101 and 102 lie above any percentage and are turned into NULL, so they do not reach the
        // schema object as a PCTVERSION. The second expression does the same for the defaults of a
        // partitioned table.
        params[L"PctVersionExpr1"] =
            from92 ? L"decode(l.pctversion$, 101,to_number(NULL), 102,to_number(NULL), l.pctversion$)"
                   : L"l.pctversion$";
        params[L"PctVersionExpr2"] =
            from92 ? L"decode(plob.defpctver$, 101, to_number(NULL), 102, to_number(NULL), plob.defpctver$)"
                   : L"plob.defpctver$";
        params[L"RetentionExpr"] =
            from92 ? L"decode(l.retention, -1,to_number(NULL), l.retention)" : L"to_number(NULL)";
        // Three stored values, 0, 65534 and 65535, become NULL, so setFreePools receives "not set"
        // for them and not a number.
        params[L"FreePoolsExpr"] = from92 ? L"decode(l.freepools, 0,to_number(NULL), 65534,to_number(NULL), "
                                            L"65535,to_number(NULL), l.freepools)"
                                          : L"to_number(NULL)";
        params[L"TablespaceExpr1"] = from101 ? L"decode(bitand(l.property,8), 8,ts1.name, ts.name)" : L"NULL";
        // Decode treats two NULLs as equal, so this tests whether plob.defts# is NULL. If it is,
        // the name comes from ts2, the default tablespace of the table; otherwise it comes from
        // ts1, the LOB's own default. The chunk in the second half of the query picks its block
        // size by the same test.
        params[L"TablespaceExpr2"] = from101 ? L"decode(NULL, plob.defts#,ts2.name, ts1.name)" : L"NULL";
        params[L"FormatExpr"] = from101 ? L"decode(c.type#, 113,0, decode(bitand(l.property,512), 512,1, 2))" : L"0";
        params[L"PartitionedExpr"] = from101 ? L"decode(bitand(ta.property,32), 32,1, 0)" : L"0";
        // Bit 32 of ta.property divides the tables: the first half takes those without it from
        // lob$, the second takes those with it from the defaults in partlob$. No LOB can meet both
        // tests, so UNION ALL needs no removal of duplicates. The columns are matched by position
        // and must stay in the same order in both halves.
        return util::expandTemplate(
            std::wstring(L"SELECT /*+CHOOSE*/ o.owner# AS owner, o.name AS table_name, ") + kBaseNameColumns +
                L"%ChunkExpr1% AS chunk, %PctVersionExpr1% AS pctversion, %RetentionExpr% AS retention, "
                L"%FreePoolsExpr% AS freepools, decode(bitand(l.flags,27), 1,1, 2,1, 8,3, 16,3, 2) AS cache, "
                L"decode(bitand(l.flags,18), 2,0, 16,0, 1) AS logging, decode(bitand(l.property,2), 2,1, 0) AS "
                L"in_row, %FormatExpr% AS format, %PartitionedExpr% AS partitioned, %TablespaceExpr1% AS "
                L"tablespace_name FROM sys.obj$ o, sys.col$ c, sys.attrcol$ ac, sys.tab$ ta, sys.lob$ l, sys.obj$ "
                L"lo, sys.obj$ io, sys.ts$ ts%ExtraTables1% WHERE o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# "
                L"= l.intcol# AND l.lobj# = lo.obj# AND l.ind# = io.obj#%ExtraPreds1% AND c.obj# = ac.obj#(+) AND "
                L"c.intcol# = ac.intcol#(+) AND bitand(c.property,32768) != 32768 AND o.obj# = ta.obj# AND "
                L"bitand(ta.property, 32) != 32 AND (o.owner# %OwnerIdPred%) UNION ALL SELECT /*+CHOOSE*/ "
                L"o.owner#, o.name, decode(bitand(c.property,1), 1,ac.name, c.name), lo.name, "
                L"decode(bitand(lo.flags,4), 4,1, 0), io.name, plob.defchunk * (decode(NULL, plob.defts#, "
                L"ts2.blocksize, ts1.blocksize)), %PctVersionExpr2%, %RetentionExpr%, %FreePoolsExpr%, "
                L"decode(bitand(plob.defflags,27), 1,1, 2,1, 8,3, 16,3, 2), decode(bitand(plob.defflags,22), 4,1, "
                L"2,0, 16,0), decode(bitand(plob.defpro, 2), 2,1, 0), %FormatExpr%, %PartitionedExpr%, "
                L"%TablespaceExpr2% AS tablespace_name FROM sys.obj$ o, sys.col$ c, sys.attrcol$ ac, sys.partlob$ "
                L"plob, sys.lob$ l, sys.obj$ lo, sys.obj$ io, sys.ts$ ts1, sys.tab$ ta, sys.partobj$ po, sys.ts$ ts2 "
                L"WHERE o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# = l.intcol# AND l.lobj# = lo.obj# AND "
                L"l.ind# = io.obj# AND l.lobj# = plob.lobj# AND plob.defts# = ts1.ts#(+) AND c.obj# = ac.obj#(+) "
                L"AND c.intcol# = ac.intcol#(+) AND bitand(c.property,32768) != 32768 AND o.obj# = ta.obj# AND "
                L"bitand(ta.property,32) = 32 AND o.obj# = po.obj# AND po.defts# = ts2.ts# AND (o.owner# "
                L"%OwnerIdPred%)",
            params);
    }
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    params[L"Hint"] = t < 12 ? L"CHOOSE" : L"ALL_ROWS";
    // The USER_ view has no owner column, so a predicate on l.owner would make the query fail
    // there; the view is limited to the current user anyway.
    params[L"WhereClause"] = userViews ? std::wstring() : L" WHERE l.owner " + ownerNamePred_;
    // Joins the first seven characters, the last two, and the middle without its outer digits.
    // SYS_LOB0000012345C00002$$ has the middle 0000012345C00002, which shrinks to C, so the whole
    // becomes SYS_LOB$$C. Its length is 25, 25 - 11 = 14 has sign 1, and the result is 1. Another
    // letter in the middle would remain and give 0.
    params[L"GeneratedExpr"] =
        L"decode(substr(l.segment_name,1,7)||substr(l.segment_name,-2,2)||ltrim(rtrim(substr(l.segment_name,8,"
        L"length(l.segment_name)-9),'0123456789'),'0123456789'), 'SYS_LOB$$C',decode(sign(length(l.segment_name)-"
        L"11), 1,1, 0), 0)";
    params[L"CacheExpr"] = t < 9 ? L"decode(l.cache,'NO',1,'YES',2)" : L"decode(l.cache,'NO',1,'YES',2,'CACHEREADS',3)";
    params[L"RetentionExpr"] = t < 10 ? L"to_number(NULL)" : L"l.retention";
    params[L"FreePoolsExpr"] = t < 10 ? L"to_number(NULL)" : L"l.freepools";
    params[L"LoggingExpr"] = t < 10 ? L"l.logging" : L"decode(l.logging, 'YES',1, 'NO',0)";
    // The blank at the end of the second text takes part in the comparison and must be kept. A
    // format matching neither text gives 0.
    params[L"FormatExpr"] = t < 12 ? L"0" : L"decode(l.format, 'ENDIAN SPECIFIC',1, 'ENDIAN NEUTRAL ',2, 0)";
    params[L"PartitionedExpr"] = t < 12 ? L"0" : L"l.partitioned";
    params[L"TablespaceExpr"] = t < 12 ? L"NULL" : L"tablespace_name";
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, l.table_name, l.column_name, l.segment_name, %GeneratedExpr% AS "
        L"generated, l.index_name, l.chunk, l.pctversion, %RetentionExpr% AS retention, %FreePoolsExpr% AS "
        L"freepools, %CacheExpr% AS cache, %LoggingExpr% AS logging, l.in_row, %FormatExpr% AS format, "
        L"%PartitionedExpr% AS partitioned, %TablespaceExpr% AS tablespace_name FROM %CatType%_lobs l%WhereClause%",
        params);
}

// Creates a LOBStorage for each usable row, adds it to its table and enters it in lobIndexMap_
// under the name of its index. The segment names set here are what findPartitionedLob searches, so
// this step has to come before the LOB partitioning. It returns false when the capture is
// cancelled or when the question about a missing table is answered with no.
bool DbCapture::fetchLobStorage()
{
    if (serverType_ < 5) {
        addMissingWeight(kLobSegmentsStep, 0);
        return true;
    }
    const std::uint32_t start = tickCount();
    const std::wstring text = buildLobStorageQuery();
    if (text.empty())
        return true;
    dbi::ResultSet* rs = runStepQuery(L"LOB storage...", text, 100);
    const int owner = rs->findColumn(L"OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    const int segmentName = rs->findColumn(L"SEGMENT_NAME");
    const int generated = rs->findColumn(L"GENERATED");
    const int indexName = rs->findColumn(L"INDEX_NAME");
    const int chunk = rs->findColumn(L"CHUNK");
    const int pctVersion = rs->findColumn(L"PCTVERSION");
    const int retention = rs->findColumn(L"RETENTION");
    const int freePools = rs->findColumn(L"FREEPOOLS");
    const int cache = rs->findColumn(L"CACHE");
    const int logging = rs->findColumn(L"LOGGING");
    const int inRow = rs->findColumn(L"IN_ROW");
    const bool ownerByNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;

    // Declared outside the loop and passed by address to askContinue, so that an answer can hold
    // for the later rows as well.
    bool ignoreAll = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kLobSegmentsStep, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        const sql::Identifier table(rs->getString(tableName));
        const sql::Identifier index(rs->getString(indexName));
        // The object stays in the unique_ptr until the row has passed the checks, so the continue
        // and return paths below free it.
        auto storage = std::make_unique<LOBStorage>();
        const std::wstring column = rs->getString(columnName);
        storage->setColumnName(column);
        storage->setSegmentName(sql::Identifier(rs->getString(segmentName)));
        storage->setGeneratedName(rs->getBoolean(generated));
        storage->setChunk(static_cast<int>(rs->getUInt(chunk)));
        storage->setPctVersion(nullableInteger(rs, pctVersion));
        storage->setRetention(nullableInteger(rs, retention));
        storage->setFreePools(nullableInteger(rs, freePools));
        storage->setCacheType(rs->getLong(cache));
        storage->setLogging(rs->getBoolean(logging));
        storage->setInRow(rs->getBoolean(inRow));

        // A missing table that was left out on purpose is skipped silently. This must come before
        // the test that treats a missing table as a logic error, or the user would be asked about
        // it.
        Table* found = database_->findTable(ownerName, table);
        if (found == nullptr && isLeftOut(ownerName, table))
            continue;
        // The column of a LOB attribute is named by its path, of the object type's attribute names.
        if (found != nullptr && !sql::isValidColumnPathText(column.c_str())) {
            leaveOutForPart(L"Table", ownerName, table, L"LOB column", sql::Identifier(column));
            continue;
        }
        if (found != nullptr && !sql::isValidIdentifierText(storage->getSegmentName())) {
            leaveOutForPart(L"Table", ownerName, table, L"LOB segment", storage->getSegmentName());
            continue;
        }
        // The index name is not stored in the LOBStorage but becomes part of the key in
        // lobIndexMap_, so it is checked here like the names that are stored.
        if (found != nullptr && !sql::isValidIdentifierText(index)) {
            leaveOutForPart(L"Table", ownerName, table, L"LOB index", index);
            continue;
        }
        if (found == nullptr) {
            // The question is asked just below server type 12; from 12 on a LOB row without a
            // table is passed over without a message.
            if (serverType_ < 12 &&
                !askContinue(L"LOGIC-ERROR-80: Table not found for LOB storage " + quoteQualifiedName(ownerName, table),
                             &ignoreAll, false, kHelpObjectNotLinked))
                return false;
            continue;
        }
        // The plain pointer is taken before addLOBStorage receives the unique_ptr, because storage
        // may be empty afterwards. The map entry refers to the object through it and does not own
        // it. If the key is already present, emplace keeps the earlier entry.
        LOBStorage* held = storage.get();
        found->addLOBStorage(storage);
        lobIndexMap_.emplace(sql::QualifiedName(ownerName, index), held);
    }
    // The loop also ends when cancelled_ is set, which looks the same as running out of rows.
    // Without this test a partly read step would be closed as finished.
    if (cancelled_)
        return false;
    addMissingWeight(kLobSegmentsStep, rows);
    return endStep(start, L"LOB Segments", rows);
}

} // namespace orvo::schema
