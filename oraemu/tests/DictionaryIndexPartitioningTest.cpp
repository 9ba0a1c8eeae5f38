// The emulated dictionary of partitioned indexes and partitioned LOBs: base tables and catalog views agree on
// index partitionings, partitions and subpartitions, and on LOB partitioning defaults, partitions, subpartitions
// and templates.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <gtest/gtest.h>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;
using orvo::testsupport::DictionaryFixture;

namespace {

using B = DictionaryBuilder;

// The lowest server code these tests connect with, handed to connectFixture for each connection.
// The codes are not plain release numbers: what the comments here call 9.0 is tested as code 9 and
// 9.2 as code 10, so a condition such as code < 10 reads as "before 9.2".
constexpr int kFirst = 6;

using DictionaryIndexPartitioningTest = DictionaryFixtureTest;

// Sets just the name and the bound and leaves the other fields at their defaults. The bound is the
// text of a SQL expression, not a date value, and the high_value checks expect the same text back
// character for character.
B::TablePartition tablePartition(const char* name, const char* bound)
{
    B::TablePartition partition;
    partition.name = name;
    partition.highValue = bound;
    return partition;
}

/// SCOTT owns SALES, range-partitioned by date with a CLOB, its local prefixed index (one partition unusable and
/// NOLOGGING) and a global range index (one generated partition name); and ORDERS, range-hash partitioned with a
/// CLOB, and its local non-prefixed composite index. From 9.0 a local domain index on SALES with partition
/// parameters; from 9.2 ORDERS takes its subpartitions from a template with a LOB segment.
void buildFixture(const std::filesystem::path& file, const ServerProfile& profile)
{
    // The code decides which features the fixture gets: cache reads from 7, the domain index from
    // 9 and subpartition templates from 10. The tests repeat the same limits in their expected
    // rows, so a limit moved here has to move there too.
    const int code = profile.serverType();
    B builder(file, profile);
    // The block sizes, 8192 for DATA_TS and 4096 for IDX_TS, are built into many expected numbers.
    // Defaults are stored in blocks, so a 16384 byte chunk reads as 2 in DATA_TS but as 4 in
    // IDX_TS.
    builder.addTablespace({"DATA_TS", true, B::Allocation::System, false, 8192});
    builder.addTablespace({"IDX_TS", false, B::Allocation::User, false, 4096});
    // SCOTT reads sys tables and DBA views in nearly every test and needs a privilege for it,
    // which one depending on the code. HR gets none, so that the last part of the user and all
    // forms test can expect error 942 from a DBA view.
    builder.addUser({"SCOTT", "tiger", "DATA_TS", {}, {code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY"}, {}});
    builder.addUser({"HR", "hr", "DATA_TS", {}, {}, {}});

    B::Table sales;
    sales.owner = "SCOTT";
    sales.name = "SALES";
    sales.columns = {column("ID", "NUMBER"), column("SALE_DATE", "DATE"), column("REGION", "NUMBER(2)"),
                     column("NOTE", "CLOB")};
    sales.partitioned = true;
    builder.addTable(sales);
    B::TablePartitioning salesParts;
    salesParts.object.keyColumns = {"SALE_DATE"};
    salesParts.object.defaults.tablespace = "DATA_TS";
    // This date text is the same as the one ORDERS uses for O2009. The index partition test relies
    // on that: it takes the high value from the first row, an ORDERS_LX partition, and expects it
    // in the SALES_LX and SALES_TX rows as well.
    salesParts.partitions = {tablePartition("P2009", "TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS')"),
                             tablePartition("P2010", "MAXVALUE")};
    builder.addTablePartitioning("SCOTT", "SALES", salesParts);

    B::Index local;
    local.owner = "SCOTT";
    local.name = "SALES_LX";
    local.tableOwner = "SCOTT";
    local.table = "SALES";
    local.columns = {{"SALE_DATE", {}, false, {}}, {"ID", {}, false, {}}};
    local.partitioned = true;
    // The index has to be added before its partitioning, because addIndexPartitioning throws
    // std::invalid_argument for an index name it does not know.
    builder.addIndex(local);
    // Defaults of the whole index, as opposed to those of a single partition. The initial extent
    // of 16384 bytes comes back as 4, since IDX_TS has 4096 byte blocks, and the defaults left
    // unset here, such as the next extent, come back as null.
    B::PartitioningObject localObject;
    localObject.keyColumns = {"SALE_DATE"};
    localObject.local = true;
    localObject.prefixed = true;
    localObject.defaults.tablespace = "IDX_TS";
    localObject.defaults.initial = 16384;
    localObject.defaults.logging = false;
    // Nearly every setting differs from the default, so that a column mixed up with its neighbour
    // shows in the expected row. The initial extent is 10 blocks of 4096 bytes and is read back as
    // 40960, because a partition with a segment reports bytes rather than blocks.
    B::IndexPartition p2009;
    p2009.name = "P2009";
    p2009.highValue = salesParts.partitions[0].highValue;
    p2009.segment.tablespace = "IDX_TS";
    p2009.segment.pctFree = 5;
    p2009.segment.initial = 40960;
    p2009.segment.freeLists = 2;
    p2009.segment.bufferPool = B::BufferPool::Keep;
    p2009.status = B::IndexPartitionStatus::Unusable;
    p2009.logging = false;
    p2009.compressed = true;
    // Sets nothing beyond name and bound, so this partition is usable and counts among the six
    // USABLE rows of the status test.
    B::IndexPartition p2010;
    p2010.name = "P2010";
    p2010.highValue = "MAXVALUE";
    builder.addIndexPartitioning("SCOTT", "SALES_LX", localObject, {p2009, p2010});

    // Copying the local index keeps the table, its owner and the partitioned flag; only the name
    // and the columns change. Whether an index is local is not part of B::Index but of the
    // partitioning object, where globalObject leaves local unset.
    B::Index global = local;
    global.name = "SALES_GX";
    global.columns = {{"REGION", {}, false, {}}};
    builder.addIndex(global);
    B::PartitioningObject globalObject;
    globalObject.keyColumns = {"REGION"};
    globalObject.prefixed = true;
    B::IndexPartition low;
    low.name = "R_LOW";
    low.highValue = "10";
    // Left without a name on purpose of the generated-name check: the builder makes one up that
    // starts with SYS_P, and the row must then report generated as 1.
    B::IndexPartition rest;
    rest.highValue = "MAXVALUE";
    builder.addIndexPartitioning("SCOTT", "SALES_GX", globalObject, {low, rest});

    B::Lob note;
    note.owner = "SCOTT";
    note.table = "SALES";
    note.column = "NOTE";
    note.segmentName = "SALES_NOTE_LOB";
    builder.addLob(note);
    // These are the values at the level of the whole LOB. They show up twice: as the defaults in
    // the partitioned LOB row, where chunk is 2 and initial extent 8 in blocks of 8192, and as the
    // actual settings of a partition that has no fragment of its own.
    B::LobPartitioning notes;
    notes.owner = "SCOTT";
    notes.table = "SALES";
    notes.column = "NOTE";
    notes.chunk = 16384;
    notes.cache = B::LobCache::Cache;
    notes.defaults.tablespace = "DATA_TS";
    notes.defaults.initial = 65536;
    // A fragment stands on its own settings and does not fall back to those of the LOB. The cache
    // field is not set here, and the partition is expected to read as not cached although the LOB
    // default is cached.
    B::LobFragment first;
    first.name = "NOTE_P2009";
    first.segment.tablespace = "IDX_TS";
    first.chunk = 8192;
    first.pctVersion = 20;
    first.logging = false;
    first.inRow = false;
    first.segment.bufferPool = B::BufferPool::Recycle;
    // One fragment for a table of two partitions. The second LOB partition therefore gets a
    // generated SYS_LOB_P name and the LOB level values: a chunk of 16384, cached, in DATA_TS.
    notes.partitions = {first};
    builder.addLobPartitioning(notes);

    B::Table orders;
    orders.owner = "SCOTT";
    orders.name = "ORDERS";
    orders.columns = {column("ID", "NUMBER"), column("ORDER_DATE", "DATE"), column("DOC", "CLOB")};
    orders.partitioned = true;
    builder.addTable(orders);
    B::TablePartitioning orderParts;
    orderParts.object.keyColumns = {"ORDER_DATE"};
    // The method, the key and the count end up packed into one number, PARTOBJ$.SPARE2, which the
    // base queries take apart again. The count of 2 gives each of the two partitions two
    // subpartitions, hence the four rows per index or LOB in the subpartition checks.
    orderParts.object.subpartitionMethod = B::PartitionMethod::Hash;
    orderParts.object.subpartitionKeyColumns = {"ID"};
    orderParts.object.defaultSubpartitionCount = 2;
    orderParts.partitions = {tablePartition("O2009", "TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS')"),
                             tablePartition("O2010", "MAXVALUE")};
    // Templates are described from code 10 on, matching the LOB template views, which are refused
    // with 942 before it. S1 places its LOB segment in IDX_TS and S2 names no tablespace, which
    // the template test expects as a null tablespace name rather than a missing row.
    if (code >= 10)
        orderParts.templates = {{"S1", "DATA_TS", {}, {{"DOC", "DOC_S1", "IDX_TS"}}},
                                {"S2", {}, {}, {{"DOC", "DOC_S2", {}}}}};
    builder.addTablePartitioning("SCOTT", "ORDERS", orderParts);

    B::Index composite;
    composite.owner = "SCOTT";
    composite.name = "ORDERS_LX";
    composite.tableOwner = "SCOTT";
    composite.table = "ORDERS";
    composite.columns = {{"ID", {}, false, {}}};
    composite.partitioned = true;
    builder.addIndex(composite);
    // Starts from the table's own partitioning object so that keys, method and subpartition count
    // agree with ORDERS. The prefixed flag stays unset, which fits an index on ID whose partitions
    // follow ORDER_DATE, and the index is reported as NON_PREFIXED.
    B::PartitioningObject compositeObject = orderParts.object;
    compositeObject.local = true;
    B::IndexPartition o2009;
    o2009.name = "O2009";
    o2009.highValue = orderParts.partitions[0].highValue;
    o2009.segment.tablespace = "IDX_TS";
    o2009.segment.initial = 8192;
    o2009.logging = false;
    // Unusable, but with logging left at its default although the partition around it is
    // NOLOGGING. The expected row shows usable 0 and logging 1, so a subpartition carries its own
    // flags and does not take them from its partition.
    B::IndexSubpartition named;
    named.name = "O2009_S1";
    named.segment.tablespace = "IDX_TS";
    named.unusable = true;
    // The second entry is wholly default and receives a generated SYS_SUBP name, which gives one
    // named and one generated row within the same partition.
    o2009.subpartitions = {named, B::IndexSubpartition{}};
    // The copy keeps the tablespace, the 8192 byte initial extent and NOLOGGING. Name, bound and
    // subpartitions must be replaced afterwards, or the second partition would repeat the first
    // one's name and bound.
    B::IndexPartition o2010 = o2009;
    o2010.name = "O2010";
    o2010.highValue = "MAXVALUE";
    o2010.subpartitions = {B::IndexSubpartition{}, B::IndexSubpartition{}};
    builder.addIndexPartitioning("SCOTT", "ORDERS_LX", compositeObject, {o2009, o2010});

    B::Lob doc;
    doc.owner = "SCOTT";
    doc.table = "ORDERS";
    doc.column = "DOC";
    builder.addLob(doc);
    B::LobPartitioning docs;
    docs.owner = "SCOTT";
    docs.table = "ORDERS";
    docs.column = "DOC";
    // No value differs from both true and false here: neither logging bit is set in the stored
    // flags, and def_logging is read back as null instead of 1 or 0.
    docs.logging = std::nullopt;
    B::LobFragment docFirst;
    docFirst.name = "DOC_O2009";
    docFirst.segment.tablespace = "IDX_TS";
    // With IDX_TS blocks of 4096 bytes this becomes 4. The partition is composite, so it holds
    // defaults for its subpartitions and its chunk is shown in blocks, unlike the byte value of
    // NOTE_P2009.
    docFirst.chunk = 16384;
    // Cache reads exist from code 7. Below it the flag decoding knows just cached and not cached,
    // so the fixture uses plain caching and the tests expect 2 instead of 3.
    docFirst.cache = code >= 7 ? B::LobCache::CacheReads : B::LobCache::Cache;
    B::LobFragment docSecond;
    docSecond.name = "DOC_O2010";
    docs.partitions = {docFirst, docSecond};
    B::LobFragment ownSubpartition;
    ownSubpartition.name = "DOC_O2009_S1";
    ownSubpartition.logging = false;
    // The outer list runs over the partitions and the inner one over the subpartitions of each.
    // One entry is given, for the first subpartition of DOC_O2009; the other three LOB
    // subpartitions are left to the builder, which generates SYS_LOB_SUBP names.
    docs.subpartitions = {{ownSubpartition}};
    builder.addLobPartitioning(docs);

    // Partition parameters are kept in INDPART_PARAM$, which is refused with 942 before code 9, so
    // the domain index is left out there. That is why the tests expect 5 or 6 partitioned indexes
    // and 10 or 12 index partitions.
    if (code >= 9) {
        builder.addUser({"CTXSYS", "ctx", "DATA_TS", {}, {}, {}});
        // Registers the object that the index below refers to as its indextype, under the same
        // owner and name.
        builder.addObject("CTXSYS", "CONTEXT", 32);
        B::Index text;
        text.owner = "SCOTT";
        text.name = "SALES_TX";
        text.tableOwner = "SCOTT";
        text.table = "SALES";
        text.kind = B::IndexKind::Domain;
        text.columns = {{"NOTE", {}, false, {}}};
        text.indextypeOwner = "CTXSYS";
        text.indextype = "CONTEXT";
        text.partitioned = true;
        builder.addIndex(text);
        // Keeps the key, the local and prefixed flags and the defaults of SALES_LX and adds the
        // parameters. The partition key is thus SALE_DATE while the index column is NOTE, and the
        // key column test expects SALE_DATE for SALES_TX.
        B::PartitioningObject textObject = localObject;
        textObject.parameters = "LEXER sales_lexer";
        B::IndexPartition t2009;
        t2009.name = "T2009";
        t2009.highValue = p2009.highValue;
        t2009.parameters = "MEMORY 10M";
        // Stored as a flag bit of its own, which the base query for domain partitions decodes to
        // status 2 and the view spells INPROGRS.
        t2009.status = B::IndexPartitionStatus::InProgress;
        // The copy keeps the MEMORY 10M parameters, so both partitions have a parameter row. The
        // status has to be set back to usable, or the status test would count two INPROGRS
        // partitions instead of one.
        B::IndexPartition t2010 = t2009;
        t2010.name = "T2010";
        t2010.highValue = "MAXVALUE";
        t2010.status = B::IndexPartitionStatus::Usable;
        builder.addIndexPartitioning("SCOTT", "SALES_TX", textObject, {t2009, t2010});
    }
    // Comes after the last table, index and LOB has been described, so that the file holds the
    // complete fixture when the tests connect to it.
    builder.commit();
}

// The one way the tests of this file, apart from those on refused input and selectable columns,
// get a connection. They share the label and the builder function, so a change to buildFixture
// shifts the row positions and counts that are asserted in several tests at once.
ConnectionPtr as(int code, const wchar_t* user, const wchar_t* password)
{
    return connectFixture("ipart", buildFixture, code, user, password, kFirst);
}

// Picks between two wide literals inside a concatenation. The result is still a plain pointer, and
// two pointers cannot be added, so callers wrap it in std::wstring wherever the text to its left
// is not a string yet.
const wchar_t* at(bool condition, const wchar_t* yes, const wchar_t* no)
{
    return condition ? yes : no;
}

/// The user number of SCOTT as text, and rows whose first column holds it given SCOTT's name.
struct Owner {
    // Kept as text because the queries paste it into their IN lists and compare it with the first
    // column of a row, which arrives as text too.
    std::wstring number;
    // Bridges two differences between base tables and views. Base rows hold an owner number where
    // views hold a name, and some base queries carry a position column the view query does not
    // select. The rows are taken by value, so the caller's copy is untouched. A number other than
    // SCOTT's stays as it is and makes the comparison fail.
    Rows named(Rows rows, std::size_t drop = 0) const
    {
        for (auto& row : rows) {
            row[0] = row[0] == number ? L"SCOTT" : row[0];
            // Zero means that nothing is dropped, so the owner column itself cannot be removed
            // this way. The index counts from 0 in the row as the base query returns it and must
            // lie within the row.
            if (drop != 0)
                row.erase(row.begin() + static_cast<std::ptrdiff_t>(drop));
        }
        return rows;
    }
};

Owner scottOwner(dbi::Connection& connection)
{
    // The checked at calls turn an empty result, for example after a refused query, into an
    // exception here rather than an undefined read further on.
    return {run(connection, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0)};
}

// Returns the given text from code 12 on and an empty string before. It mostly carries the filter
// on dropped tables, bit 128 of OBJ$.FLAGS in the base queries and DROPPED = 'NO' in the view
// queries, but the LOB queries also use it for a join condition that exists only from the same
// code.
std::wstring dropped(int code, const wchar_t* text)
{
    return code >= 12 ? text : L"";
}

// Turns a name such as indpart$ into indpartv$ when placed before the dollar sign. The v forms are
// refused with 942 before code 12, so the base queries must fall back to the plain tables there.
std::wstring suffix(int code)
{
    return code >= 12 ? L"v" : L"";
}

// Some view columns are text that reads DEFAULT where the base table holds null. The decode maps
// that word to null first, since to_number would fail on it. The alias has to bring its own dot:
// def_initial_extent with p. gives decode(p.def_initial_extent, 'DEFAULT',to_number(NULL),
// to_number(p.def_initial_extent)) AS def_initial_extent.
std::wstring defaultDecode(const wchar_t* column, const wchar_t* alias = L"")
{
    return std::wstring(L"decode(") + alias + column + L", 'DEFAULT',to_number(NULL), to_number(" + alias + column +
           L")) AS " + column;
}

// Reads one row per partitioned index straight from PARTOBJ$. SPARE2 packs three numbers:
// subpartitioning type in the lowest byte, subpartition key count in the next, default
// subpartition count above. ORDERS_LX has 2 * 65536 + 1 * 256 + 2 = 131330, which comes apart into
// type 2 (decoded to 1, hash), 1 key and 2 subpartitions. The tablespace is outer joined, so an
// index without a default one, such as SALES_GX, keeps its row.
std::wstring baseIndexPartitioning(int code, const std::wstring& owner)
{
    return L"SELECT /*+CHOOSE*/ io.owner# AS index_owner, io.name AS index_name, decode(po.parttype, 1,1, 2,2, 3,3, "
           L"4,4, 0) AS partitioning_type, decode(mod(po.spare2, 256), 0,0, 2,1, 3,2, 4,3, 0) AS "
           L"subpartitioning_type, po.partcnt AS partition_count, mod(trunc(po.spare2/65536),65536) AS "
           L"def_subpartition_count, po.partkeycols AS partitioning_key_count, mod(trunc(po.spare2/256),256) AS "
           L"subpartitioning_key_count, decode(bitand(po.flags, 1), 1,1, 0) AS locality, decode(po.partkeycols, 0,0, "
           L"decode(bitand(po.flags,2), 2,2, 1)) AS alignment, " +
           std::wstring(at(code < 9, L"NULL", L"po.parameters")) +
           L" AS def_parameters, decode(po.deflogging, 1,1, 2,0) AS def_logging, ts.name AS def_tablespace_name, "
           L"po.defpctfree AS def_pct_free, po.definitrans AS def_ini_trans" +
           at(code < 12, L", po.defmaxtrans AS def_max_trans", L"") +
           L", po.deftiniexts AS def_initial_extent, po.defextsize AS def_next_extent, po.defminexts AS "
           L"def_min_extents, po.defmaxexts AS def_max_extents, po.defextpct AS def_pct_increase, po.deflists AS "
           L"def_freelists, po.defgroups AS def_freelist_groups, decode(po.spare1, 0,0, 1,1, 2,2, -1) AS "
           L"def_buffer_pool FROM sys.obj$ bo, sys.obj$ io, sys.partobj$ po, sys.ts$ ts, sys.ind$ i WHERE bo.owner# "
           L"IN (" +
           owner + L") AND bo.type# IN (2,3)" +
           dropped(code, L" AND ( bo.type# != 2 OR bitand(bo.flags,128) != 128 )") +
           L" AND i.bo# = bo.obj# AND i.obj# = io.obj# AND io.obj# = po.obj# AND po.defts# = ts.ts#(+) ORDER BY 2";
}

// Must list the same columns in the same order as baseIndexPartitioning, because the rows are
// compared whole. The view's words are decoded back to the numbers of the base query, for example
// LOCAL to 1 and NON_PREFIXED to 1. Parameters are replaced by NULL before code 9, where the view
// lacks the column and would answer 904.
std::wstring viewIndexPartitioning(int code)
{
    return L"SELECT /*+ALL_ROWS*/ p.owner AS index_owner, p.index_name, decode(p.partitioning_type, 'RANGE',1, "
           L"'HASH',2, 'SYSTEM',3, 'LIST',4, 0) AS partitioning_type, " +
           std::wstring(at(code < 10, L"decode(p.subpartitioning_type, 'HASH',1, 'SYSTEM',2, 0)",
                           L"decode(p.subpartitioning_type, 'HASH',1, 'SYSTEM',2, 'LIST',3, 0)")) +
           L" AS subpartitioning_type, p.partition_count, p.def_subpartition_count, p.partitioning_key_count, "
           L"p.subpartitioning_key_count, decode(p.locality, 'LOCAL',1, 0) AS locality, decode(p.alignment, "
           L"'PREFIXED',2, 'NON_PREFIXED',1, 0) AS alignment, " +
           at(code < 9, L"NULL", L"p.def_parameters") +
           L" AS def_parameters, decode(p.def_logging, 'YES',1, 'NO',0) AS def_logging, p.def_tablespace_name, "
           L"p.def_pct_free, p.def_ini_trans" +
           at(code < 12, L", p.def_max_trans", L"") + L", " + defaultDecode(L"def_initial_extent", L"p.") + L", " +
           defaultDecode(L"def_next_extent", L"p.") + L", " + defaultDecode(L"def_min_extents", L"p.") + L", " +
           defaultDecode(L"def_max_extents", L"p.") + L", " + defaultDecode(L"def_pct_increase", L"p.") +
           L", p.def_freelists, p.def_freelist_groups, decode(def_buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS "
           L"def_buffer_pool FROM sys.dba_part_indexes p WHERE p.owner IN ('SCOTT') ORDER BY 2";
}

// Joins up to three selects, since index partitions are kept in different places. Ordinary
// partitions come from INDPART$ with their segment, composite ones from INDCOMPART$, which has
// defaults instead of a segment, and from code 9 domain index partitions from INDPART$ with their
// parameter row. Each branch must give the same columns in the same order, so a column that
// depends on the code has to change in all of them.
std::wstring baseIndexPartitions(int code, const std::wstring& owner)
{
    const std::wstring common = L" FROM sys.obj$ bo, sys.ind$ i, sys.obj$ io, ";
    // The index object is reached through the partition: ip.bo# is the index, i.bo# the base
    // table, and io is the object row of the partition itself, whose subname is the partition
    // name. The owner condition is placed on the base table, not on the index.
    const std::wstring where = L" WHERE bo.owner# IN (" + owner + L") AND bo.type# IN (2,3)" +
                               dropped(code, L" AND ( bo.type# != 2 OR bitand(bo.flags,128) != 128 )") +
                               L" AND i.bo# = bo.obj# AND ip.bo# = i.obj# AND io.obj# = ip.obj#";
    // Holds the partition position, which the view query leaves out. It is needed for the final
    // sort, and the test removes it from the rows before comparing.
    const std::wstring head = L"SELECT /*+CHOOSE*/ io.owner# AS index_owner, io.name AS index_name, ip.part# AS "
                              L"partition_position, io.subname AS partition_name, decode(bitand(io.flags,4), 4,1, 0) "
                              L"AS generated, ";
    const std::wstring compression = L"decode(bitand(ip.flags,1024), 0,0, 1024,1)";
    // MAXTRANS is read up to code 11 only. The column disappears from both sides at 12, and the
    // tests erase it from their expected rows at the same limit.
    const std::wstring maxTrans1 = code < 12 ? L", ip.maxtrans AS max_trans" : L"";
    // The inner join with SEG$ limits this branch to partitions that have a segment. Extents are
    // multiplied by the block size and come out in bytes: 10 blocks of 4096 give 40960. The
    // tablespace flags turn values into null: next extent and percent increase where the low two
    // bits are 1, free lists where bit 32 is set.
    std::wstring text =
        head +
        L"0 AS composite, 0 AS subpartition_count, ip.hiboundval AS high_value, decode(bitand(ip.flags,1), "
        L"1,3, 1) AS status, decode(mod(trunc(ip.flags/4),2), 0,1, 0) AS logging, " +
        compression +
        L" AS compression, '' AS parameters, ts.name AS tablespace_name, ip.pctfree$ AS pct_free, ip.initrans AS "
        L"ini_trans" +
        maxTrans1 +
        L", s.iniexts*ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), 1,to_number(NULL), "
        L"s.extsize*ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, "
        L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase, decode(bitand(ts.flags,32), "
        L"32,to_number(NULL), decode(s.lists, 0,1, s.lists)) AS freelists, decode(bitand(ts.flags,32), "
        L"32,to_number(NULL), decode(s.groups, 0,1, s.groups)) AS freelist_groups, decode(s.cachehint, 0,0, 1,1, "
        L"2,2) AS buffer_pool" +
        common + L"sys.indpart" + suffix(code) + L"$ ip, sys.ts$ ts, sys.seg$ s" + where +
        L" AND ts.ts# = ip.ts# AND ip.file# = s.file# AND ip.block# = s.block# AND ip.ts# = s.ts#";
    // A composite partition has no status of its own, hence the constant 0, which the view query
    // matches by decoding N/A through its fallback. Extents stay in blocks here: O2009 shows 2 for
    // 8192 bytes and 256 for 1048576. The default tablespace is outer joined, so a partition
    // without one is not lost.
    text += L" UNION ALL " + head +
            L"1 AS composite, ip.subpartcnt AS subpartition_count, ip.hiboundval AS high_value, 0 AS status, "
            L"decode(ip.deflogging, 1,1, 2,0) AS logging, " +
            (code < 10 ? L"to_number(NULL)" : compression) +
            L" AS compression, '' AS parameters, ts.name AS tablespace_name, ip.defpctfree AS pct_free, "
            L"ip.definitrans AS ini_trans" +
            (code < 12 ? L", ip.defmaxtrans" : L"") +
            L", ip.definiexts AS initial_extent, ip.defextsize AS next_extent, ip.defminexts AS min_extents, "
            L"ip.defmaxexts AS max_extents, ip.defextpct AS pct_increase, ip.deflists AS freelists, ip.defgroups AS "
            L"freelist_groups, decode(ip.defbufpool, 0,0, 1,1, 2,2) AS buffer_pool" +
            common + L"sys.indcompart" + suffix(code) + L"$ ip, sys.ts$ ts" + where + L" AND ip.defts# = ts.ts#(+)";
    // Domain index partitions are recognised by their row in INDPART_PARAM$. Status is decided in
    // order: bit 1 means unusable and wins over bit 4096, which means in progress; with neither it
    // is usable. Tablespace is null and the extent columns are the constant 0, as the view shows
    // for these partitions.
    if (code >= 9)
        text += L" UNION ALL " + head +
                L"0 AS composite, 0 AS subpartition_count, ip.hiboundval AS high_value, decode(bitand(ip.flags,1), "
                L"1,3, decode(bitand(ip.flags,4096), 4096,2, 1)) AS status, decode(mod(trunc(ip.flags/4),2), 0,1, 0) "
                L"AS logging, " +
                compression +
                L" AS compression, ipp.parameters AS parameters, NULL AS tablespace_name, ip.pctfree$ AS pct_free, "
                L"ip.initrans AS ini_trans" +
                maxTrans1 +
                L", 0 AS initial_extent, 0 AS next_extent, 0 AS min_extents, 0 AS max_extents, 0 AS pct_increase, 0 "
                L"AS freelists, 0 AS freelist_groups, 0 AS buffer_pool" +
                common + L"sys.indpart" + suffix(code) + L"$ ip, sys.indpart_param$ ipp" + where +
                L" AND ip.obj# = ipp.obj#";
    // Sorts the whole union by owner number, index name and partition position. Positions are used
    // because an expression alias in one branch need not exist in the others.
    return text + L" ORDER BY 1, 2, 3";
}

// The view has no generated flag, so it is worked out from the name. Trailing digits are cut off,
// and the rest must be exactly SYS_P or SYS_IL_P with at least one digit removed: SYS_P21 leaves
// SYS_P and is longer than 5, giving 1, while O2009 leaves O and gives 0. A user-chosen name of
// that shape would count as generated too.
std::wstring viewIndexPartitions(int code)
{
    return L"SELECT /*+CHOOSE*/ p.index_owner, p.index_name, p.partition_name, "
           L"decode(rtrim(p.partition_name,'0123456789'), 'SYS_IL_P',decode(sign(length(p.partition_name)-8), 1,1, "
           L"0), 'SYS_P',decode(sign(length(p.partition_name)-5), 1,1, 0), 0) AS generated, p.composite AS "
           L"composite, subpartition_count AS subpartition_count, p.high_value, decode(p.status, 'USABLE',1, "
           L"'INPROGRS',2, 'UNUSABLE',3, 0) AS status, decode(p.logging, 'YES',1, 'NO',0) AS logging, "
           L"decode(p.compression, 'ENABLED',1, 'DISABLED',0) AS compression, " +
           std::wstring(at(code < 9, L"NULL", L"p.parameters")) +
           L" AS parameters, p.tablespace_name, p.pct_free, p.ini_trans" + at(code < 12, L", p.max_trans", L"") +
           L", p.initial_extent, p.next_extent, p.min_extent AS min_extents, p.max_extent AS max_extents, "
           L"p.pct_increase, p.freelists, p.freelist_groups, decode(p.buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) "
           L"AS buffer_pool FROM sys.dba_ind_partitions p WHERE p.index_owner IN ('SCOTT') ORDER BY p.index_owner, "
           L"p.index_name, p.partition_position";
}

// Takes one row per index subpartition with its segment. The index partition is found through
// POBJ#, then tied to the index by owner and name rather than by object number. Extents are in
// bytes as for ordinary partitions. Rows are sorted by partition name, not by position, and the
// view query sorts the same way so that the lists line up.
std::wstring baseIndexSubpartitions(int code, const std::wstring& owner)
{
    // The composite partition po of a subpartition is its POBJ#; po names the index it belongs to.
    return L"SELECT /*+CHOOSE*/ po.owner# AS index_owner, po.name AS index_name, po.subname AS partition_name, "
           L"so.subname AS subpartition_name, decode(bitand(so.flags,4), 4,1, 0) AS generated, " +
           std::wstring(at(code < 10, L"NULL", L"isp.hiboundval")) +
           L" AS high_value, decode(bitand(isp.flags,1), 1,0, 1) AS usable, decode(mod(trunc(isp.flags/4),2), 0,1, 0) "
           L"AS logging, " +
           at(code < 10, L"to_number(NULL)", L"decode(bitand(isp.flags,1024), 0,0, 1024,1)") +
           L" AS compression, ts.name AS tablespace_name, isp.pctfree$ AS pct_free, isp.initrans AS ini_trans" +
           at(code < 12, L", isp.maxtrans AS max_trans", L"") +
           L", s.iniexts*ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), 1,to_number(NULL), "
           L"s.extsize*ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, "
           L"decode(bitand(ts.flags,3), 1,to_number(NULL),  s.extpct) AS pct_increase, decode(bitand(ts.flags,32), "
           L"32,to_number(NULL), decode(s.lists, 0,1, s.lists)) AS freelists, decode(bitand(ts.flags,32), "
           L"32,to_number(NULL), decode(s.groups, 0,1, s.groups)) AS freelist_groups, decode(s.cachehint, 0,0, 1,1, "
           L"2,2, -1) AS buffer_pool FROM sys.obj$ bo, sys.ind$ i, sys.obj$ io, sys.obj$ po, sys.obj$ so, "
           L"sys.indsubpart$ isp, sys.ts$ ts, sys.seg$ s WHERE bo.owner# IN (" +
           owner + L") AND bo.type# IN (2,3)" +
           dropped(code, L" AND ( bo.type# != 2 OR bitand(bo.flags,128) != 128 )") +
           L" AND i.bo# = bo.obj# AND io.obj# = i.obj# AND so.obj# = isp.obj# AND po.obj# = isp.pobj# AND po.owner# = "
           L"io.owner# AND po.name = io.name AND isp.ts# = ts.ts# AND isp.file# = s.file# AND isp.block# = s.block# "
           L"AND isp.ts# = s.ts# ORDER BY po.owner#, po.name, po.subname, isp.subpart#";
}

// One text serves the DBA and the user form. The view name gets the alias p, and the clause
// follows it directly, so it must begin with its own comma or WHERE, or be empty. The owner is an
// expression because a user view has no owner column; the caller passes user there, which ends up
// in both the select list and the sort.
std::wstring viewIndexSubpartitions(int code, const std::wstring& from, const std::wstring& owner,
                                    const std::wstring& clause)
{
    return L"SELECT /*+CHOOSE*/ " + owner +
           L" AS index_owner, p.index_name, p.partition_name, p.subpartition_name, "
           L"decode(rtrim(p.subpartition_name,'0123456789'), "
           L"'SYS_IL_SUBP',decode(sign(length(p.subpartition_name)-11), "
           L"1,1, 0), 'SYS_SUBP',decode(sign(length(subpartition_name)-8), 1,1, 0), 0) AS generated, " +
           at(code < 10, L"NULL", L"p.high_value") +
           L" AS high_value, decode(p.status, 'USABLE',1, 0) AS usable, decode(p.logging, 'YES',1, 'NO',0) AS "
           L"logging, " +
           at(code < 10, L"to_number(NULL)", L"decode(p.compression, 'ENABLED',1, 'DISABLED',0)") +
           L" AS compression, p.tablespace_name, p.pct_free, p.ini_trans" + at(code < 12, L", p.max_trans", L"") +
           L", p.initial_extent, p.next_extent, p.min_extent AS min_extents, p.max_extent AS max_extents, "
           L"p.pct_increase, p.freelists, p.freelist_groups, decode(p.buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) "
           L"AS buffer_pool FROM " +
           from + L" p" + clause + L" ORDER BY " + owner + L", p.index_name, p.partition_name, p.subpartition_position";
}

// Compares three levels in turn, index, partition and subpartition, each first as base against
// view and then against fixed rows. The first comparison shows that both agree, the second that
// they agree on the right values.
TEST_F(DictionaryIndexPartitioningTest, indexPartitionsReadTheSameThroughTheBaseTablesAndTheViews)
{
    // The codes lie on both sides of the limits in the queries: parameters at 9, compression and
    // subpartition bounds at 10, the v tables and the loss of MAXTRANS at 12.
    for (const int code : {6, 9, 10, 12, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const Owner owner = scottOwner(*scott);
        // The width of a base partition row, with the position column and, before code 12,
        // max_trans. The view row is one shorter, which is why its kinds use columns - 1.
        const std::size_t columns = code < 12 ? 24 : 23;

        const Rows partitioning = run(*scott, viewIndexPartitioning(code)).rows;
        EXPECT_EQ(owner.named(run(*scott, baseIndexPartitioning(code, owner.number)).rows), partitioning) << code;
        // The three indexes, the LOB indexes of both partitioned LOBs, and the domain index from 9.0.
        ASSERT_EQ(partitioning.size(), code < 9 ? 5u : 6u) << code;
        // Written with all 24 columns of the older form; def_max_trans at index 15 is erased from
        // code 12. Rows come sorted by index name, which puts ORDERS_LX, SALES_GX and SALES_LX at
        // 0, 1 and 2 for each code, ahead of the later additions.
        std::vector<std::wstring> localRow{L"SCOTT",  L"SALES_LX", L"1",      L"0",      L"2",      L"0",
                                           L"1",      L"0",        L"1",      L"2",      L"<null>", L"0",
                                           L"IDX_TS", L"10",       L"1",      L"255",    L"4",      L"<null>",
                                           L"<null>", L"<null>",   L"<null>", L"<null>", L"<null>", L"0"};
        if (code >= 12)
            localRow.erase(localRow.begin() + 15);
        EXPECT_EQ(partitioning[2], localRow) << code;
        EXPECT_EQ(partitioning[0][1], L"ORDERS_LX");
        // Columns 2 to 9 in order: range, hash, 2 partitions, 2 subpartitions by default, 1 key, 1
        // subpartition key, local, and alignment 1 for not prefixed.
        EXPECT_EQ(std::vector<std::wstring>(partitioning[0].begin() + 2, partitioning[0].begin() + 10),
                  (std::vector<std::wstring>{L"1", L"1", L"2", L"2", L"1", L"1", L"1", L"1"}))
            << code;
        EXPECT_EQ(partitioning[1][9], L"2") << code; // the global index is prefixed

        std::vector<char> kinds(columns - 1, 's');
        // Column 4 is composite, which the view query selects without a decode. Read with kind b
        // it is compared as 1 or 0.
        kinds[4] = 'b';
        // Dropping column 2, the position, moves the later columns one place to the left. After
        // that composite is at index 4 on this side as well.
        Rows fromBase =
            owner.named(readTyped(*scott, baseIndexPartitions(code, owner.number), std::vector<char>(columns, 's')), 2);
        for (auto& row : fromBase)
            row[4] = row[4] == L"1" ? L"1" : L"0";
        const Rows fromView = readTyped(*scott, viewIndexPartitions(code), kinds);
        EXPECT_EQ(fromBase, fromView) << code;
        // ORDERS_LX O2009 (composite, its subpartitions' defaults), then SALES_GX with a generated name.
        ASSERT_GE(fromView.size(), 6u);
        // Takes the high value from the row itself and checks it apart below, which keeps the long
        // date text out of the table. The numbers are defaults in blocks, such as 2 for the
        // initial extent. The entry at index 14 is max_trans and goes away from code 12.
        std::vector<std::wstring> compositeRow{
            L"SCOTT",  L"ORDERS_LX",   L"O2009", L"0",          L"1",
            L"2",      fromView[0][6], L"0",     L"0",          code < 10 ? L"<null>" : L"0",
            L"<null>", L"IDX_TS",      L"10",    L"1",          L"255",
            L"2",      L"256",         L"1",     L"2147483645", L"0",
            L"1",      L"1",           L"0"};
        if (code >= 12)
            compositeRow.erase(compositeRow.begin() + 14);
        EXPECT_EQ(fromView[0], compositeRow) << code;
        EXPECT_EQ(fromView[0][6], L"TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS')");
        // Comparing the name with itself leaves the index name and the generated flag as the real
        // checks; the name's prefix is tested next, since its digits are up to the builder.
        EXPECT_EQ(std::vector<std::wstring>(fromView[3].begin() + 1, fromView[3].begin() + 4),
                  (std::vector<std::wstring>{L"SALES_GX", fromView[3][2], L"1"}));
        EXPECT_EQ(fromView[3][2].substr(0, 5), L"SYS_P");
        // Row 4 is the first SALES_LX partition, after two rows each for ORDERS_LX and SALES_GX.
        // Status 3 is unusable, logging is 0, compression 1, and the sizes are in bytes here:
        // 40960 and 1048576.
        std::vector<std::wstring> unusable{L"SCOTT",       L"SALES_LX", L"P2009", L"0",     L"0",       L"0",
                                           fromView[0][6], L"3",        L"0",     L"1",     L"<null>",  L"IDX_TS",
                                           L"5",           L"1",        L"255",   L"40960", L"1048576", L"1",
                                           L"2147483645",  L"0",        L"2",     L"1",     L"1"};
        if (code >= 12)
            unusable.erase(unusable.begin() + 14);
        EXPECT_EQ(fromView[4], unusable) << code;
        if (code >= 9) {
            // Six indexes with two partitions each. SALES_TX sorts after SALES_LX, so its
            // partitions are rows 6 and 7, before the LOB indexes with their SYS_IL names.
            ASSERT_EQ(fromView.size(), 12u);
            EXPECT_EQ(std::vector<std::wstring>(fromView[6].begin() + 1, fromView[6].begin() + 12),
                      (std::vector<std::wstring>{L"SALES_TX", L"T2009", L"0", L"0", L"0", fromView[0][6], L"2", L"1",
                                                 L"0", L"MEMORY 10M", L"<null>"}));
            EXPECT_EQ(fromView[6].back(), L"0");
        }

        std::vector<char> subkinds(code < 12 ? 21 : 20, 's');
        // The join with DBA_INDEXES limits the rows by the owner of the table, just as the base
        // query filters on the base table's owner and not on the index's.
        const Rows subpartitions =
            readTyped(*scott,
                      viewIndexSubpartitions(code, L"sys.dba_ind_subpartitions", L"p.index_owner",
                                             L", sys.dba_indexes i WHERE i.table_owner IN ('SCOTT') AND i.table_type "
                                             L"IN ('TABLE','CLUSTER')" +
                                                 dropped(code, L" AND i.dropped = 'NO'") +
                                                 L" AND p.index_owner = i.owner AND p.index_name = i.index_name"),
                      subkinds);
        EXPECT_EQ(owner.named(readTyped(*scott, baseIndexSubpartitions(code, owner.number), subkinds)), subpartitions)
            << code;
        // ORDERS_LX's four, then the LOB index's of ORDERS.DOC.
        ASSERT_EQ(subpartitions.size(), 8u) << code;
        // The initial extent is 65536, not the 8192 given for the partition, because the
        // subpartition's own segment left it unset. Index 12 is max_trans, erased from code 12.
        std::vector<std::wstring> named{L"SCOTT",    L"ORDERS_LX",  L"O2009",
                                        L"O2009_S1", L"0",          L"<null>",
                                        L"0",        L"1",          code < 10 ? L"<null>" : L"0",
                                        L"IDX_TS",   L"10",         L"1",
                                        L"255",      L"65536",      L"1048576",
                                        L"1",        L"2147483645", L"0",
                                        L"1",        L"1",          L"0"};
        if (code >= 12)
            named.erase(named.begin() + 12);
        EXPECT_EQ(subpartitions[0], named) << code;
        EXPECT_EQ(subpartitions[1][4], L"1");
        EXPECT_EQ(subpartitions[1][3].substr(0, 8), L"SYS_SUBP");
        // The user's own form names the session user as the owner.
        EXPECT_EQ(readTyped(*scott, viewIndexSubpartitions(code, L"user_ind_subpartitions", L"user", L""), subkinds),
                  subpartitions)
            << code;
    }
}

// Checks partition and subpartition key columns with one query text, switching the table and its
// alias. The LOB indexes do not appear in the expected rows, and SALES_TX is added from code 9 for
// the partition keys alone, as it has no subpartitions.
TEST_F(DictionaryIndexPartitioningTest, indexKeyColumnsReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (const int code : {6, 9, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const Owner owner = scottOwner(*scott);
        for (const bool sub : {false, true}) {
            const std::wstring keys = sub ? L"subpartcol$ spc" : L"partcol$ pc";
            const std::wstring alias = sub ? L"spc" : L"pc";
            // A key is stored as a column number of the base table, so the name is looked up in
            // COL$ through i.bo#, not in the index. The attribute name is used where bit 1 of the
            // property is set; ATTRCOL$ is outer joined so that ordinary columns keep their row.
            // The empty subname keeps the index object itself apart from its partitions.
            const Rows base = owner.named(
                run(*scott,
                    L"SELECT /*+CHOOSE*/ io.owner# AS index_owner, io.name AS index_name, decode(bitand(c.property,1), "
                    L"1,a.name, c.name) AS column_name FROM sys.obj$ bo, sys.ind$ i, sys.obj$ io, sys." +
                        keys + L", sys.col$ c, sys.attrcol$ a WHERE bo.owner# IN (" + owner.number +
                        L") AND bo.type# IN (2,3)" +
                        dropped(code, L" AND ( bo.type# != 2 OR bitand(bo.flags,128) != 128 )") +
                        L" AND i.bo# = bo.obj# AND io.obj# = i.obj# AND " + alias +
                        L".obj# = i.obj# AND c.obj# = "
                        L"i.bo# AND c.intcol# = " +
                        alias +
                        L".intcol# AND a.obj#(+) = c.obj# AND a.intcol#(+) = "
                        L"c.intcol# AND io.namespace = 4 AND io.remoteowner IS NULL AND io.linkname IS NULL AND "
                        L"io.subname IS NULL ORDER BY io.owner#, io.name, " +
                        alias + L".pos#")
                    .rows);
            // The same DBA view lists keys of tables and of indexes, so the object type has to be
            // tested. Before code 10 it is trimmed first, so that a value padded with blanks still
            // equals INDEX.
            const Rows view =
                run(*scott, std::wstring(L"SELECT /*+CHOOSE*/ c.owner AS index_owner, c.name AS index_name, "
                                         L"c.column_name FROM sys.dba_") +
                                (sub ? L"subpart" : L"part") + L"_key_columns c, sys.dba_indexes i WHERE " +
                                at(code < 10, L"rtrim(c.object_type)", L"c.object_type") +
                                L" = 'INDEX' AND i.table_owner IN ('SCOTT') AND i.table_type IN ('TABLE','CLUSTER')" +
                                dropped(code, L" AND i.dropped = 'NO'") +
                                L" AND c.owner = i.owner AND c.name = i.index_name ORDER BY c.owner, c.name, "
                                L"c.column_position")
                    .rows;
            Rows expected = sub ? Rows{{L"SCOTT", L"ORDERS_LX", L"ID"}}
                                : Rows{{L"SCOTT", L"ORDERS_LX", L"ORDER_DATE"},
                                       {L"SCOTT", L"SALES_GX", L"REGION"},
                                       {L"SCOTT", L"SALES_LX", L"SALE_DATE"}};
            if (code >= 9 && !sub)
                expected.push_back({L"SCOTT", L"SALES_TX", L"SALE_DATE"});
            EXPECT_EQ(base, expected) << code << sub;
            EXPECT_EQ(view, expected) << code << sub;
        }
    }
}

// Reads the LOB level defaults from PARTLOB$. Cache is decoded to 1 for no, 2 for yes and 3 for
// cache reads, the last from code 7 on. Logging is two-sided: one bit says yes, another no, and
// with neither the decode yields null, as for ORDERS.DOC. Sizes are in blocks, and the tablespace
// is outer joined as it may be unset.
std::wstring baseLobPartitioning(int code, const std::wstring& owner)
{
    return L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, lo.name AS lob_name, plob.defchunk AS "
           L"def_chunk, plob.defpctver$ AS def_pctversion, " +
           std::wstring(at(code < 7, L"decode(bitand(plob.defflags,3), 0,2, 1)",
                           L"decode(bitand(plob.defflags,27), 1,1, 2,1, 8,3, 16,3, 2)")) +
           L" AS def_cache, decode(plob.defpro, 0,0, 1) AS def_in_row, " +
           at(code < 7, L"decode(bitand(plob.defflags,6), 4,1, 2,0)",
              L"decode(bitand(plob.defflags,22), 4,1, 2,0, 16,0)") +
           L" AS def_logging, ts.name AS def_tablespace_name, plob.definiexts AS def_initial_extent, plob.defextsize "
           L"AS "
           L"def_next_extent, plob.defminexts AS def_min_extents, plob.defmaxexts AS def_max_extents, plob.defextpct "
           L"AS def_pct_increase, plob.deflists AS def_freelists, plob.defgroups AS def_freelist_groups, "
           L"decode(plob.defbufpool, 0,0, 1,1, 2,2, -1) AS def_buffer_pool FROM sys.obj$ o, sys.col$ c, sys.lob$ l, "
           L"sys.partlob$ plob, sys.obj$ lo, sys.ts$ ts WHERE o.owner# IN (" +
           owner + L")" + dropped(code, L" AND ( o.type# = 2 AND bitand(o.flags,128) != 128 )") +
           L" AND o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# = l.intcol# AND l.lobj# = lo.obj# AND l.lobj# = "
           L"plob.lobj# AND plob.defts# = ts.ts#(+) AND bitand(c.property,32768) != 32768 ORDER BY 2";
}

// Needs no code, since the columns are the same for each tested one. Unlike in the index view, the
// free list columns can read DEFAULT too and go through the same decode. The in_row column is
// selected as it is and left to the reader's kind b.
std::wstring viewLobPartitioning()
{
    return L"SELECT /*+CHOOSE*/ table_owner AS table_owner, table_name, lob_name, def_chunk, def_pctversion, "
           L"decode(def_cache, 'NO',1, 'YES',2, 'CACHEREADS',3) AS def_cache, def_in_row, decode(def_logging, 'YES',1, "
           L"'NO',0) AS def_logging, def_tablespace_name, " +
           defaultDecode(L"def_initial_extent") + L", " + defaultDecode(L"def_next_extent") + L", " +
           defaultDecode(L"def_min_extents") + L", " + defaultDecode(L"def_max_extents") + L", " +
           defaultDecode(L"def_pct_increase") + L", " + defaultDecode(L"def_freelists") + L", " +
           defaultDecode(L"def_freelist_groups") +
           L", decode(def_buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS def_buffer_pool FROM sys.dba_part_lobs "
           L"WHERE table_owner IN ('SCOTT') ORDER BY 2";
}

// The low byte of SPARE2 in the table's PARTOBJ$ row splits the work: 0 takes the first branch,
// where a partition has a segment in LOBFRAG$ and sizes in bytes, anything else the second, where
// LOBCOMPPART$ holds defaults in blocks. The test runs it from code 9, so the flags have just the
// decoding that applies from code 7.
std::wstring baseLobPartitions(int code, const std::wstring& owner)
{
    const std::wstring common = L" WHERE o.owner# IN (" + owner + L")" +
                                dropped(code, L" AND ( o.type# = 2 AND bitand(o.flags,128) != 128 )") +
                                L" AND pobj.obj# = o.obj# AND o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# = "
                                L"l.intcol# AND l.lobj# = lo.obj# AND bitand(c.property,32768) != 32768";
    const std::wstring head = L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, lo.name AS lob_name, "
                              L"lpo.subname AS lob_partition_name, decode(bitand(lpo.flags,4), 4,1, 0) AS generated, ";
    return head +
           L"lf.frag# AS partition_position, 0 AS composite, lf.chunk*ts.blocksize AS chunk, lf.pctversion$ AS "
           L"pctversion, decode(bitand(lf.fragflags,27), 1,1, 2,1, 8,3, 16,3, 2) AS cache, decode(lf.fragpro, 0,0, 1) "
           L"AS in_row, decode(bitand(lf.fragflags,18), 2,0, 16,0, 1) AS logging, ts.name AS tablespace_name, "
           L"s.iniexts*ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), 1,to_number(NULL),  "
           L"s.extsize*ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, "
           L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase, decode(s.lists, 0,1, s.lists) "
           L"AS freelists, decode(s.groups, 0,1, s.groups) AS freelist_groups, decode(s.cachehint, 0,0, 1,1, 2,2, -1) "
           L"AS buffer_pool FROM sys.obj$ o, sys.col$ c, sys.lob$ l, sys.obj$ lo, sys.lobfrag" +
           suffix(code) + L"$ lf, sys.obj$ lpo, sys.partobj$ pobj, sys.ts$ ts, sys.seg$ s" + common +
           L" AND mod(pobj.spare2,256) = 0 AND l.lobj# = lf.parentobj# AND lf.fragobj# = lpo.obj#" +
           dropped(code, L" AND lf.ts# = s.ts#") +
           L" AND lf.file# = s.file# AND lf.block# = s.block# AND lf.ts# = ts.ts# UNION ALL " + head +
           L"lcp.part# AS partition_position, 1 AS composite, lcp.defchunk AS chunk, lcp.defpctver$ AS pctversion, "
           L"decode(bitand(lcp.defflags, 27), 1,1, 2,1, 8,3, 16,3, 2) AS cache, decode(lcp.defpro, 0,0, 1) AS in_row, "
           L"decode(bitand(lcp.defflags,22), 4,1, 2,0, 16,0) AS logging, ts.name AS tablespace_name, lcp.definiexts AS "
           L"initial_extent, lcp.defextsize AS next_extent, lcp.defminexts AS min_extents, lcp.defmaxexts AS "
           L"max_extents, lcp.defextpct AS pct_increase, lcp.deflists AS freelists, lcp.defgroups AS freelist_groups, "
           L"decode(lcp.defbufpool, 0,0, 1,1, 2,2, -1) AS buffer_pool FROM sys.obj$ o, sys.col$ c, sys.lob$ l, "
           L"sys.obj$ lo, sys.lobcomppart" +
           suffix(code) + L"$ lcp, sys.obj$ lpo, sys.ts$ ts, sys.partobj$ pobj" + common +
           L" AND mod(pobj.spare2,256) != 0 AND l.lobj# = lcp.lobj# AND lcp.partobj# = lpo.obj# AND lcp.defts# = "
           L"ts.ts#(+) ORDER BY table_owner, table_name, lob_name, partition_position";
}

// Before code 9 the view spells a LOB partition that is not composite as N0 with a zero and a
// trailing blank, so the decode accepts that next to NO; without it composite would be null. The
// generated flag is derived from the name as for index partitions, here with the prefix SYS_LOB_P.
std::wstring viewLobPartitions(int code)
{
    return L"SELECT /*+CHOOSE*/ table_owner AS table_owner, table_name, lob_name, lob_partition_name, "
           L"decode(rtrim(lob_partition_name,'0123456789'), 'SYS_LOB_P',decode(sign(length(lob_partition_name)-9), "
           L"1,1, 0), 0) AS generated, " +
           std::wstring(
               at(code < 9, L"decode(composite, 'YES',1, 'NO',0, 'N0 ',0)", L"decode(composite, 'YES',1, 'NO',0)")) +
           L" AS composite, chunk, pctversion, decode(cache, 'NO',1, 'YES',2, 'CACHEREADS',3) AS cache, in_row, "
           L"decode(logging, 'YES',1, 'NO',0) AS logging, tablespace_name, " +
           defaultDecode(L"initial_extent") + L", " + defaultDecode(L"next_extent") + L", " +
           defaultDecode(L"min_extents") + L", " + defaultDecode(L"max_extents") + L", " +
           defaultDecode(L"pct_increase") + L", " + defaultDecode(L"freelists") + L", " +
           defaultDecode(L"freelist_groups") +
           L", decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS buffer_pool FROM sys.dba_lob_partitions "
           L"WHERE table_owner IN ('SCOTT') ORDER BY table_owner, table_name, lob_name, partition_position";
}

// Each LOBFRAG$ row leads to three object rows: the table's subpartition, the LOB's own and that
// of the LOB index, which supply the three subpartition names. The parent is found through
// LOBCOMPPART$. The generated flag is taken from the LOB's subpartition. Chunk and extents are
// multiplied by the block size and so are in bytes.
std::wstring baseLobSubpartitions(int code, const std::wstring& owner)
{
    return L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, decode(bitand(c.property,1), 1,a.name, "
           L"c.name) AS column_name, lo.name AS lob_name, lpo.subname AS lob_partition_name, spo.subname AS "
           L"subpartition_name, lspo.subname AS lob_subpartition_name, decode(bitand(lspo.flags,4), 4,1, 0) AS "
           L"generated, lispo.subname AS lob_indsubpart_name, lf.chunk * ts.blocksize AS chunk, lf.pctversion$ AS "
           L"pctversion, " +
           std::wstring(at(code < 7, L"decode(lf.fragflags, 0,2, 1)",
                           L"decode(bitand(lf.fragflags,27), 1,1, 2,1, 8,3, 16,3, 2)")) +
           L" AS cache, decode(lf.fragpro, 0,0, 1) AS in_row, " +
           at(code < 7, L"decode(bitand(lf.fragflags,2), 2,0, 1)", L"decode(bitand(lf.fragflags,18), 2,0, 16,0, 1)") +
           L" AS logging, ts.name AS tablespace_name, s.iniexts * ts.blocksize AS initial_extent, "
           L"decode(bitand(ts.flags,3), 1,to_number(NULL),  s.extsize*ts.blocksize) AS next_extent, s.minexts AS "
           L"min_extents, s.maxexts AS max_extents, decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS "
           L"pct_increase, decode(s.lists, 0,1, s.lists) AS freelists, decode(s.groups, 0,1, s.groups) AS "
           L"freelist_groups, decode(s.cachehint, 0,0, 1,1, 2,2, -1) AS buffer_pool FROM sys.obj$ o, sys.col$ c, "
           L"sys.lob$ l, sys.obj$ lo, sys.lobcomppart" +
           suffix(code) + L"$ lcp, sys.obj$ lpo, sys.lobfrag" + suffix(code) +
           L"$ lf, sys.obj$ lspo, sys.obj$ spo, sys.obj$ lispo, sys.partobj$ pobj, sys.ts$ ts, sys.seg$ s, "
           L"sys.attrcol$ a WHERE o.owner# IN (" +
           owner + L")" + dropped(code, L" AND ( o.type# = 2 AND bitand(o.flags,128) != 128 )") +
           L" AND pobj.obj# = o.obj# AND mod(pobj.spare2,256) != 0 AND o.obj# = c.obj# AND c.obj# = l.obj# AND "
           L"c.intcol# = l.intcol# AND l.lobj# = lo.obj# AND l.lobj# = lcp.lobj# AND lcp.partobj# = lpo.obj# AND "
           L"lf.parentobj# = lcp.partobj# AND lf.tabfragobj# = spo.obj# AND lf.fragobj# = lspo.obj# AND "
           L"lf.indfragobj# = lispo.obj#" +
           dropped(code, L" AND lf.ts# = s.ts#") +
           L" AND lf.file# = s.file# AND lf.block# = s.block# AND lf.ts# = ts.ts# AND bitand(c.property,32768) != "
           L"32768 AND c.obj# = a.obj#(+) AND c.intcol# = a.intcol#(+) ORDER BY o.obj#, lo.name, lpo.subname, lf.frag#";
}

// Two columns differ from the base query by design of the view text: cache is not decoded and
// stays a word, and generated is judged from the table's subpartition name instead of the LOB's.
// The test takes both out before comparing.
std::wstring viewLobSubpartitions()
{
    return L"SELECT /*+CHOOSE*/ table_owner AS table_owner, table_name, column_name, lob_name, lob_partition_name, "
           L"subpartition_name, lob_subpartition_name, decode(rtrim(subpartition_name,'0123456789'), "
           L"'SYS_SUBP',decode(sign(length(subpartition_name)-8), 1,1, 0), "
           L"'SYS_LOB_SUBP',decode(sign(length(subpartition_name)-12), 1,1, 0), 0) AS generated, lob_indsubpart_name, "
           L"chunk, pctversion, cache, in_row, decode(logging, 'YES',1, 'NO',0) AS logging, tablespace_name, "
           L"initial_extent, next_extent, min_extents, max_extents, pct_increase, freelists, freelist_groups, "
           L"decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS buffer_pool FROM sys.dba_lob_subpartitions "
           L"WHERE table_owner IN ('SCOTT') ORDER BY table_owner, table_name, lob_name, lob_partition_name, "
           L"subpartition_position";
}

// Goes through LOB defaults, LOB partitions and LOB subpartitions for each code. SALES.NOTE covers
// partitions with their own segments and ORDERS.DOC the composite case.
TEST_F(DictionaryIndexPartitioningTest, lobPartitionsReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (const int code : {6, 7, 9, 12, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const Owner owner = scottOwner(*scott);

        std::vector<char> kinds(17, 's');
        // Column 6 is def_in_row, which neither query needs to bring to the same form because it
        // is read as a yes or no on both sides.
        kinds[6] = 'b';
        const Rows partitioning = readTyped(*scott, viewLobPartitioning(), kinds);
        EXPECT_EQ(owner.named(readTyped(*scott, baseLobPartitioning(code, owner.number), kinds)), partitioning) << code;
        ASSERT_EQ(partitioning.size(), 2u) << code;
        // ORDERS.DOC: nothing said of logging; SALES.NOTE: cached, 16 KB chunks (2 blocks), 64 KB initial extents.
        EXPECT_EQ(partitioning[0][7], L"<null>") << code;
        EXPECT_EQ(partitioning[1], (std::vector<std::wstring>{L"SCOTT", L"SALES", L"SALES_NOTE_LOB", L"2", L"10", L"2",
                                                              L"1", L"1", L"DATA_TS", L"8", L"<null>", L"<null>",
                                                              L"<null>", L"<null>", L"<null>", L"<null>", L"0"}))
            << code;

        std::vector<char> partKinds(20, 's');
        partKinds[9] = 'b';
        const Rows partitions = readTyped(*scott, viewLobPartitions(code), partKinds);
        // The base query is compared from code 9. Its rows have the position at index 5, so in_row
        // is at 10 there and at 9 once the position has been dropped, where the view has it.
        if (code >= 9) {
            std::vector<char> baseKinds(21, 's');
            baseKinds[10] = 'b';
            EXPECT_EQ(owner.named(readTyped(*scott, baseLobPartitions(code, owner.number), baseKinds), 5), partitions)
                << code;
        }
        ASSERT_EQ(partitions.size(), 4u) << code;
        // A composite LOB partition shows its subpartitions' defaults: 4 blocks of IDX_TS, cache reads.
        EXPECT_EQ(partitions[0], (std::vector<std::wstring>{L"SCOTT",      L"ORDERS", partitions[0][2],
                                                            L"DOC_O2009",  L"0",      L"1",
                                                            L"4",          L"10",     code >= 7 ? L"3" : L"2",
                                                            L"1",          L"1",      L"IDX_TS",
                                                            L"16",         L"256",    L"1",
                                                            L"2147483645", L"0",      L"1",
                                                            L"1",          L"0"}))
            << code;
        // The second SALES partition follows the two of ORDERS, so this is row 2, NOTE_P2009.
        // Cache is 1, not cached, since the fragment left it unset, and its chunk is in bytes,
        // 8192, where the composite row above has blocks.
        EXPECT_EQ(
            partitions[2],
            (std::vector<std::wstring>{
                L"SCOTT", L"SALES", L"SALES_NOTE_LOB", L"NOTE_P2009", L"0",       L"0", L"8192",       L"20", L"1",
                L"0",     L"0",     L"IDX_TS",         L"65536",      L"1048576", L"1", L"2147483645", L"0",  L"1",
                L"1",     L"2"}))
            << code;
        // The partition without a fragment: generated name, then the LOB level settings, with the
        // 16384 byte chunk in bytes because this partition has a segment.
        EXPECT_EQ(partitions[3][3].substr(0, 9), L"SYS_LOB_P");
        EXPECT_EQ(std::vector<std::wstring>(partitions[3].begin() + 4, partitions[3].begin() + 12),
                  (std::vector<std::wstring>{L"1", L"0", L"16384", L"10", L"2", L"1", L"1", L"DATA_TS"}));
        EXPECT_EQ(run(*scott, L"SELECT composite AS c FROM user_lob_partitions WHERE table_name = 'SALES'").rows,
                  (Rows{{code < 9 ? L"N0 " : L"NO"}, {code < 9 ? L"N0 " : L"NO"}}))
            << code;

        // Subpartitions: the view's cache is its text and its generated flag that of the table's subpartition, so
        // both are compared apart.
        std::vector<char> subKinds(23, 's');
        subKinds[12] = 'b';
        // Not const, unlike the other view rows, because two columns are cut out of both lists
        // below.
        Rows fromView = readTyped(*scott, viewLobSubpartitions(), subKinds);
        Rows fromBase = owner.named(readTyped(*scott, baseLobSubpartitions(code, owner.number), subKinds));
        ASSERT_EQ(fromView.size(), 4u) << code;
        // Row 1 is the subpartition that was not described, so it takes cache reads from its
        // partition DOC_O2009. The view gives the word and the base query the number for the same
        // flag.
        EXPECT_EQ(fromView[1][11], code >= 7 ? L"CACHEREADS" : L"YES") << code;
        EXPECT_EQ(fromBase[1][11], code >= 7 ? L"3" : L"2") << code;
        EXPECT_EQ(fromBase[0][7], L"0");
        EXPECT_EQ(fromBase[1][7], L"1");
        for (auto* rows : {&fromView, &fromBase}) {
            for (auto& row : *rows) {
                // The higher index goes first; erasing 7 before it would shift cache to 10. From
                // here on the logging column is at 11 instead of 13, and the LOB index
                // subpartition name at 7 instead of 8.
                row.erase(row.begin() + 11);
                row.erase(row.begin() + 7);
            }
        }
        EXPECT_EQ(fromBase, fromView) << code;
        EXPECT_EQ(std::vector<std::wstring>(fromView[0].begin() + 2, fromView[0].begin() + 7),
                  (std::vector<std::wstring>{L"DOC", fromView[0][3], L"DOC_O2009", fromView[0][5], L"DOC_O2009_S1"}))
            << code;
        EXPECT_EQ(fromView[0][11], L"0") << code; // NOLOGGING
        EXPECT_EQ(fromView[1][6].substr(0, 12), L"SYS_LOB_SUBP");
        EXPECT_EQ(fromView[1][7].substr(0, 11), L"SYS_IL_SUBP");
    }
}

// Starts at code 10, the first with template views. The DBA form names its owner column user_name
// and the user form has none, so the latter selects user to give the same rows.
TEST_F(DictionaryIndexPartitioningTest, lobTemplatesReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (const int code : {10, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const Owner owner = scottOwner(*scott);
        // DEFSUBPART$ holds the template's subpartitions and DEFSUBPARTLOB$ their LOB segments,
        // matched by table and position. The base rows are sorted by position and the view rows by
        // segment name; both give the same order because DOC_S1 sorts before DOC_S2.
        const Rows base =
            run(*scott,
                L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, decode(bitand(c.property,1), "
                L"1,ac.name, c.name) AS lob_column_name, st.spart_name AS subpartition_name, 0 AS generated, "
                L"lst.lob_spart_name AS lob_segment_name, ts.name AS tablespace_name FROM sys.obj$ o, "
                L"sys.defsubpart$ st, sys.defsubpartlob$ lst, sys.ts$ ts, sys.col$ c, sys.attrcol$ ac WHERE "
                L"o.owner# IN (" +
                    owner.number + L")" + dropped(code, L" AND ( o.type# = 2 AND bitand(o.flags,128) != 128 )") +
                    L" AND o.obj# = lst.bo# AND st.bo# = lst.bo# AND st.spart_position = lst.spart_position AND "
                    L"lst.lob_spart_ts# = ts.ts#(+) AND c.obj# = lst.bo# AND c.intcol# = lst.intcol# AND "
                    L"c.obj# = ac.obj#(+) AND c.intcol# = ac.intcol#(+) AND o.namespace = 1 AND o.remoteowner "
                    L"IS NULL AND o.linkname IS NULL AND o.subname IS NULL ORDER BY lst.bo#, lst.intcol#, "
                    L"lst.spart_position")
                .rows;
        const Rows expected{{L"SCOTT", L"ORDERS", L"DOC", L"S1", L"0", L"DOC_S1", L"IDX_TS"},
                            {L"SCOTT", L"ORDERS", L"DOC", L"S2", L"0", L"DOC_S2", L"<null>"}};
        EXPECT_EQ(owner.named(base), expected) << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ user_name AS table_owner, table_name, lob_col_name AS "
                              L"lob_column_name, subpartition_name, 0 AS generated, lob_segment_name, tablespace_name "
                              L"FROM sys.dba_lob_templates WHERE user_name IN ('SCOTT') ORDER BY user_name, "
                              L"table_name, lob_col_name, lob_segment_name")
                      .rows,
                  expected)
            << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ user AS table_owner, table_name, lob_col_name AS lob_column_name, "
                              L"subpartition_name, 0 AS generated, lob_segment_name, tablespace_name FROM "
                              L"user_lob_templates ORDER BY user, table_name, lob_col_name, lob_segment_name")
                      .rows,
                  expected)
            << code;
    }
}

// Looks at the described type of the column alone and reads no row. Type 8 is Oracle's code for
// LONG. The list includes the bound of index subpartitions, a column that is refused before code
// 10, so the codes start there.
TEST_F(DictionaryIndexPartitioningTest, highValuesAreLongs)
{
    for (const int code : {10, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        for (const wchar_t* sql :
             {L"SELECT hiboundval FROM sys.indpart$", L"SELECT hiboundval FROM sys.indcompart$",
              L"SELECT hiboundval FROM sys.indsubpart$", L"SELECT high_value FROM user_ind_partitions",
              L"SELECT high_value FROM all_ind_subpartitions"}) {
            dbi::auto_statement statement(scott->createStatement());
            EXPECT_EQ(statement->executeQuery(sql)->getColumnOracleType(1), 8) << code << narrow(sql);
        }
    }
}

// Ties the object list to the tables it describes: the number of objects of each type must equal
// the number of rows in the tables that hold the partitions.
TEST_F(DictionaryIndexPartitioningTest, partitionObjectsMatchTheirBaseTables)
{
    for (const int code : {6, 9, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const Rows counts =
            run(*scott, L"SELECT object_type AS t, count(*) AS n FROM sys.dba_objects WHERE owner = 'SCOTT' AND "
                        L"object_type IN ('INDEX PARTITION', 'INDEX SUBPARTITION', 'LOB PARTITION', 'LOB "
                        L"SUBPARTITION', 'UNDEFINED') GROUP BY object_type ORDER BY 1")
                .rows;
        const auto count = [&](const wchar_t* sql) { return run(*scott, sql).rows.at(0).at(0); };
        // Composite partitions have a table of their own, so both counts are added. From code 9
        // the sum is 12: two for each of the four named indexes and two for each of the two LOB
        // indexes.
        const std::wstring indexPartitions = std::to_wstring(std::stoi(count(L"SELECT count(*) FROM sys.indpart$")) +
                                                             std::stoi(count(L"SELECT count(*) FROM sys.indcompart$")));
        // LOBFRAG$ keeps partitions and subpartitions together, told apart by the fragment type P
        // or S. Composite LOB partitions are not in it and are added from LOBCOMPPART$.
        const std::wstring lobPartitions =
            std::to_wstring(std::stoi(count(L"SELECT count(*) FROM sys.lobfrag$ WHERE fragtype$ = 'P'")) +
                            std::stoi(count(L"SELECT count(*) FROM sys.lobcomppart$")));
        const std::wstring lobSubpartitions = count(L"SELECT count(*) FROM sys.lobfrag$ WHERE fragtype$ = 'S'");
        const std::wstring indexSubpartitions = count(L"SELECT count(*) FROM sys.indsubpart$");
        // Between 8.1 and 9.0 LOB partitions are spelled as subpartitions, and LOB subpartitions not at all.
        const Rows expected = code <= 9 ? Rows{{L"INDEX PARTITION", indexPartitions},
                                               {L"INDEX SUBPARTITION", indexSubpartitions},
                                               {L"LOB SUBPARTITION", lobPartitions},
                                               {L"UNDEFINED", lobSubpartitions}}
                                        : Rows{{L"INDEX PARTITION", indexPartitions},
                                               {L"INDEX SUBPARTITION", indexSubpartitions},
                                               {L"LOB PARTITION", lobPartitions},
                                               {L"LOB SUBPARTITION", lobSubpartitions}};
        EXPECT_EQ(counts, expected) << code;
        EXPECT_EQ(indexPartitions, code < 9 ? L"10" : L"12") << code;
        EXPECT_EQ(indexSubpartitions, L"8") << code;
    }
}

// Checks the words the views show, where the other tests decode them to numbers, and what a user
// who owns nothing gets to see.
TEST_F(DictionaryIndexPartitioningTest, userAndAllFormsShowTheUsersOwnPartitions)
{
    ConnectionPtr scott = as(15, L"scott", L"tiger");
    EXPECT_EQ(run(*scott, L"SELECT index_name AS i, locality AS l, alignment AS a FROM user_part_indexes WHERE "
                          L"index_name NOT LIKE 'SYS%' ORDER BY 1")
                  .rows,
              (Rows{{L"ORDERS_LX", L"LOCAL", L"NON_PREFIXED"},
                    {L"SALES_GX", L"GLOBAL", L"PREFIXED"},
                    {L"SALES_LX", L"LOCAL", L"PREFIXED"},
                    {L"SALES_TX", L"LOCAL", L"PREFIXED"}}));
    // All twelve partitions by status. N/A stands for the four composite ones, two of ORDERS_LX
    // and two of the LOB index on ORDERS.DOC. INPROGRS is T2009 and UNUSABLE is P2009, which
    // leaves six usable.
    EXPECT_EQ(run(*scott, L"SELECT status AS s, count(*) AS n FROM all_ind_partitions GROUP BY status ORDER BY 1").rows,
              (Rows{{L"INPROGRS", L"1"}, {L"N/A", L"4"}, {L"UNUSABLE", L"1"}, {L"USABLE", L"6"}}));
    // Error 904 is Oracle's invalid identifier: the user forms exist but have no owner column.
    EXPECT_EQ(run(*scott, L"SELECT index_owner FROM user_ind_partitions").code, 904);
    EXPECT_EQ(run(*scott, L"SELECT table_owner FROM user_part_lobs").code, 904);
    for (const int code : {6, 15}) {
        // HR owns no objects and has no privilege on SCOTT's, so the user and all forms answer
        // with zero rows rather than an error. The DBA view is refused outright with 942, table or
        // view does not exist.
        ConnectionPtr hr = as(code, L"hr", L"hr");
        for (const wchar_t* view : {L"user_part_indexes", L"all_ind_partitions", L"all_ind_subpartitions",
                                    L"all_part_lobs", L"all_lob_partitions", L"user_lob_subpartitions"})
            EXPECT_EQ(run(*hr, std::wstring(L"SELECT count(*) FROM ") + view).rows, (Rows{{L"0"}}))
                << code << narrow(view);
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM sys.dba_ind_partitions").code, 942) << code;
    }
}

// Builds small dictionaries directly, without connecting to them, and expects
// std::invalid_argument for descriptions that contradict what has been added before.
TEST_F(DictionaryIndexPartitioningTest, theBuilderRefusesPartitionsItCannotDescribe)
{
    const std::filesystem::path folder = DictionaryFixture::home() / "ipart-refused";
    std::filesystem::create_directories(folder);
    for (const int code : {6, 15}) {
        // Each code gets a file of its own, as a builder works for a single server profile.
        B builder(folder / ("refused" + std::to_string(code) + ".db"), ServerProfile::forServerType(code));
        builder.addTablespace({"DATA_TS", true, B::Allocation::System, false, 8192});
        builder.addUser({"SCOTT", "tiger", "DATA_TS", {}, {}, {}});
        B::Table plain;
        plain.owner = "SCOTT";
        plain.name = "PLAIN";
        plain.columns = {column("ID", "NUMBER"), column("DOC", "CLOB")};
        builder.addTable(plain);
        B::Index index;
        index.owner = "SCOTT";
        index.name = "PLAIN_X";
        index.tableOwner = "SCOTT";
        index.table = "PLAIN";
        index.columns = {{"ID", {}, false, {}}};
        builder.addIndex(index);
        B::Lob lob;
        lob.owner = "SCOTT";
        lob.table = "PLAIN";
        lob.column = "DOC";
        builder.addLob(lob);
        B::PartitioningObject object;
        object.keyColumns = {"ID"};
        // PLAIN_X exists but was added without the partitioned flag, so it cannot take a
        // partitioning. The next call fails for a different reason, an index name that was never
        // added.
        EXPECT_THROW(builder.addIndexPartitioning("SCOTT", "PLAIN_X", object, {}), std::invalid_argument) << code;
        EXPECT_THROW(builder.addIndexPartitioning("SCOTT", "MISSING", object, {}), std::invalid_argument) << code;
        B::LobPartitioning partitioning;
        partitioning.owner = "SCOTT";
        partitioning.table = "PLAIN";
        partitioning.column = "DOC";
        // Here DOC is a LOB but its table is not partitioned; afterwards ID is not a LOB column at
        // all.
        EXPECT_THROW(builder.addLobPartitioning(partitioning), std::invalid_argument) << code;
        partitioning.column = "ID";
        EXPECT_THROW(builder.addLobPartitioning(partitioning), std::invalid_argument) << code;

        // Reuses the description with a new name and the flag set, so the failures below come from
        // the partitions and not from the index.
        index.name = "PART_X";
        index.partitioned = true;
        builder.addIndex(index);
        B::IndexPartition domain;
        domain.parameters = "MEMORY 1M";
        B::IndexPartition both = domain;
        both.subpartitions = {B::IndexSubpartition{}};
        // Before code 9 parameters alone are refused, as there is no table to keep them in. From 9
        // on they are accepted for a plain partition but not together with subpartitions.
        if (code < 9)
            EXPECT_THROW(builder.addIndexPartitioning("SCOTT", "PART_X", object, {domain}), std::invalid_argument);
        else
            EXPECT_THROW(builder.addIndexPartitioning("SCOTT", "PART_X", object, {both}), std::invalid_argument);
    }
}

TEST_F(DictionaryIndexPartitioningTest, everyColumnOfTheViewsIsSelectable)
{
    expectEveryColumnSelectable({"DBA_PART_INDEXES", "DBA_IND_PARTITIONS", "DBA_IND_SUBPARTITIONS", "DBA_PART_LOBS",
                                 "DBA_LOB_PARTITIONS", "DBA_LOB_SUBPARTITIONS", "DBA_LOB_TEMPLATES"});
    // Each entry gives a query, the first code that accepts it and the error expected before that.
    // 942 stands for a missing table or view and 904 for a missing column. The 904 entries also
    // carry a 6, the code at which entries for views of this family become known at all; below it
    // the error would be a different one.
    expectRefusedBefore({
        {L"SELECT index_name FROM user_part_indexes", 6, 942},
        {L"SELECT def_parameters FROM all_part_indexes", 9, 904, 6},
        {L"SELECT parameters FROM sys.dba_ind_partitions", 9, 904, 6},
        {L"SELECT high_value, compression FROM user_ind_subpartitions", 10, 904, 6},
        {L"SELECT lob_col_name FROM all_lob_templates", 10, 942},
        {L"SELECT lob_indsubpart_name FROM user_lob_subpartitions", 6, 942},
        {L"SELECT isp.pobj#, isp.hiboundval FROM sys.indsubpart$ isp", 10, 904, 6},
        {L"SELECT ipp.parameters FROM sys.indpart_param$ ipp", 9, 942},
        {L"SELECT ip.hiboundval FROM sys.indpartv$ ip", 12, 942},
        {L"SELECT ip.subpartcnt FROM sys.indcompartv$ ip", 12, 942},
        {L"SELECT lf.fragflags FROM sys.lobfragv$ lf", 12, 942},
        {L"SELECT lcp.defchunk FROM sys.lobcomppartv$ lcp", 12, 942},
        {L"SELECT plob.defpro FROM sys.partlob$ plob", 6, 942},
    });
}

} // namespace
