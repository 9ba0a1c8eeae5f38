// The emulated dictionary of partitioned tables: the partitioning, key columns and subpartition templates read
// the same through the base tables and the views; partitions and subpartitions through the views, with their
// bounds as LONG values, and as TABLE PARTITION and TABLE SUBPARTITION objects.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;
using orvo::testsupport::DictionaryFixture;

namespace {

using B = DictionaryBuilder;
using Method = B::PartitionMethod;
using Compression = B::PartitionCompression;

// Server type codes that the tests loop over. The version switches below fall at 9, 10, 12, 13 and
// 14, and the list has a code on each side of every one of them, for example 10 and 13 around the
// switch at 12. Dropping a code can leave one branch of a query untested.
constexpr int kCodes[] = {6, 9, 10, 13, 14, 15};

// The builder stores these texts as partition bounds and the tests compare high_value with the
// same constants, so spacing counts, including the blank before the year that fills the sign
// position of SYYYY.
const wchar_t* const kDate2009 = L"TO_DATE(' 2009-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', 'NLS_CALENDAR=GREGORIAN')";
const wchar_t* const kDate2010 = L"TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', 'NLS_CALENDAR=GREGORIAN')";

using DictionaryTablePartitioningTest = DictionaryFixtureTest;

// Sets only a name and a bound, leaving the storage fields at their defaults. An empty name asks
// for a generated one, and an empty bound, as used for hash, reference and system partitions,
// reads back as null.
B::TablePartition partition(const std::string& name, const std::wstring& highValue)
{
    B::TablePartition entry;
    entry.name = name;
    entry.highValue = narrow(highValue);
    return entry;
}

// The partitioned flag has to be set before the table is added, because addTablePartitioning
// refuses a table without it; the last refusal case in theBuilderRefusesPartitioningTheServerLacks
// clears it to show this.
B::Table partitionedTable(const std::string& owner, const std::string& name, std::vector<B::Column> columns)
{
    B::Table table;
    table.owner = owner;
    table.name = name;
    table.columns = std::move(columns);
    table.partitioned = true;
    return table;
}

/// SCOTT (with dictionary access) owns range, hash, list, composite range-hash (with a template from 9.2),
/// range-list, interval, reference and system partitioned tables and one partitioned by an object attribute; HR
/// (without) owns a hash-partitioned table.
void buildFixture(const std::filesystem::path& file, const ServerProfile& profile)
{
    // The server type decides which tables exist and which options are set, since the builder
    // throws for partitioning the server lacks. The expected rows in the tests repeat the same
    // thresholds and must change together with them.
    const int code = profile.serverType();
    B builder(file, profile);
    // The two tablespaces serve as the default of one user each, DICT_TS for SCOTT and PART_TS for
    // HR, so a partition that names no tablespace shows which owner's default it took.
    builder.addTablespace({"DICT_TS", false, B::Allocation::User, false, 8192});
    builder.addTablespace({"PART_TS", true, B::Allocation::System, false, 8192});
    // SCOTT needs one of these privileges to read the sys.dba_ views and base tables; the one
    // granted depends on the server type. HR gets none, and the tests rely on its query of a dba_
    // view failing.
    builder.addUser({"SCOTT", "tiger", "DICT_TS", {}, {code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY"}, {}});
    builder.addUser({"HR", "hr", "PART_TS", {}, {}, {}});

    builder.addTable(partitionedTable(
        "SCOTT", "SALES", {column("SALE_ID", "NUMBER"), column("SALE_DATE", "DATE"), column("AMOUNT", "NUMBER")}));
    // The method is left unset, which reads back as range. The table-level defaults set here are
    // checked through the partitioning views, where the initial extent appears in blocks: 131072 /
    // 8192 = 16.
    B::TablePartitioning sales;
    sales.object.keyColumns = {"SALE_DATE"};
    sales.object.defaults.tablespace = "DICT_TS";
    sales.object.defaults.pctFree = 20;
    sales.object.defaults.initial = 131072;
    sales.object.defaults.logging = true;
    sales.object.defaults.bufferPool = B::BufferPool::Keep;
    sales.partitions = {partition("P2008", kDate2009), partition("P2009", kDate2010), partition("PMAX", L"MAXVALUE")};
    // Each partition carries its own attributes and does not take them from the table-level
    // defaults: P2009 sets no pctFree and reads back 10 rather than 20, while P2008 reads 20
    // because it is set here.
    sales.partitions[0].segment.tablespace = "PART_TS";
    sales.partitions[0].segment.pctFree = 20;
    sales.partitions[1].logging = false;
    sales.partitions[1].segment.initial = 262144;
    // The builder throws for partition compression at server type 9, so PMAX is compressed only
    // from 10 on.
    if (code >= 10)
        sales.partitions[2].compression = Compression::Enabled;
    builder.addTablePartitioning("SCOTT", "SALES", sales);

    builder.addTable(partitionedTable("SCOTT", "ORDERS", {column("ORDER_ID", "NUMBER")}));
    B::TablePartitioning orders;
    orders.object.method = Method::Hash;
    orders.object.keyColumns = {"ORDER_ID"};
    // The unnamed first and third partitions receive generated names. SYS_PX1 looks like one of
    // those but is given explicitly, so it checks that the generated flag does not depend on the
    // SYS_P prefix alone.
    orders.partitions = {partition("", L""), partition("SYS_PX1", L""), partition("", L"")};
    builder.addTablePartitioning("SCOTT", "ORDERS", orders);

    builder.addTable(partitionedTable("SCOTT", "RH",
                                      {column("ID", "NUMBER"), column("REGION", "NUMBER"), column("CREATED", "DATE")}));
    B::TablePartitioning rh;
    rh.object.keyColumns = {"CREATED"};
    rh.object.subpartitionMethod = Method::Hash;
    rh.object.subpartitionKeyColumns = {"ID"};
    rh.object.defaultSubpartitionCount = 2;
    // Q1 lists its subpartitions and Q2 has none, so Q2 shows how missing ones are filled in: from
    // the template as Q2_A and Q2_B where there is one, otherwise as two with generated names from
    // the default count.
    rh.partitions = {partition("Q1", kDate2009), partition("Q2", L"MAXVALUE")};
    rh.partitions[0].subpartitions = {partition("Q1_H1", L""), partition("Q1_H2", L"")};
    rh.partitions[0].subpartitions[0].segment.tablespace = "PART_TS";
    // Template A names a tablespace and B does not, which exercises both the explicit tablespace
    // and the fallback for the subpartitions made from them.
    if (code >= 10)
        rh.templates = {{"A", "PART_TS", "", {}}, {"B", "", "", {}}};
    builder.addTablePartitioning("SCOTT", "RH", rh);

    builder.addObjectType("SCOTT", "ADDRESS_T");
    builder.addTable(partitionedTable("SCOTT", "CUSTOMERS", {column("ID", "NUMBER"), column("ADDR", "ADDRESS_T")}));
    B::TablePartitioning customers;
    // The key is an attribute of the object column ADDR, not a column. It reads back as the quoted
    // path "ADDR"."CITY", which the base-table query can only find through attrcol$.
    customers.object.keyColumns = {"ADDR.CITY"};
    customers.partitions = {partition("C1", L"MAXVALUE")};
    builder.addTablePartitioning("SCOTT", "CUSTOMERS", customers);

    builder.addTable(partitionedTable("HR", "HR_PARTS", {column("ID", "NUMBER")}));
    B::TablePartitioning hr;
    // HR's only table names no tablespace for its partitions, so both land in PART_TS, the user's
    // default.
    hr.object.method = Method::Hash;
    hr.object.keyColumns = {"ID"};
    hr.partitions = {partition("H1", L""), partition("H2", L"")};
    builder.addTablePartitioning("HR", "HR_PARTS", hr);

    // List partitioning starts at server type 9; the refusal test shows the builder rejecting it
    // at 8.
    if (code >= 9) {
        builder.addTable(partitionedTable("SCOTT", "REGIONS", {column("REGION", "NUMBER")}));
        B::TablePartitioning regions;
        regions.object.method = Method::List;
        regions.object.keyColumns = {"REGION"};
        regions.partitions = {partition("EAST", L"1, 2"), partition("OTHERS", L"DEFAULT")};
        builder.addTablePartitioning("SCOTT", "REGIONS", regions);
    }
    if (code >= 10) {
        builder.addTable(partitionedTable("SCOTT", "RL", {column("REGION", "NUMBER"), column("CREATED", "DATE")}));
        B::TablePartitioning rl;
        rl.object.keyColumns = {"CREATED"};
        rl.object.subpartitionMethod = Method::List;
        rl.object.subpartitionKeyColumns = {"REGION"};
        // Disabled is not the same as unset: it reads back as 0 in DEF_COMPRESSION_TYPE, while
        // tables that leave it unset read -1.
        rl.object.defaults.compression = Compression::Disabled;
        // For list subpartitions the third field of a template entry holds the bound. R1 lists no
        // subpartitions of its own, so it gets R1_EAST with "1, 2" and R1_REST with DEFAULT.
        rl.templates = {{"EAST", "", "1, 2", {}}, {"REST", "DICT_TS", "DEFAULT", {}}};
        rl.partitions = {partition("R1", L"MAXVALUE")};
        builder.addTablePartitioning("SCOTT", "RL", rl);
    }
    if (code >= 14) {
        builder.addTable(partitionedTable("SCOTT", "EVENTS", {column("ID", "NUMBER"), column("CREATED", "DATE")}));
        // EVENT_LOG is partitioned by reference through a foreign key to this primary key, so the
        // key is added before the constraint that names it.
        B::Constraint key;
        key.owner = "SCOTT";
        key.table = "EVENTS";
        key.name = "EVENTS_PK";
        key.kind = B::ConstraintKind::Primary;
        key.columns = {"ID"};
        builder.addConstraint(key);
        B::TablePartitioning events;
        events.object.keyColumns = {"CREATED"};
        events.object.interval = "NUMTOYMINTERVAL(1,'MONTH')";
        // These table-level defaults show that partitions do not inherit them. E0 sets its own
        // values and reads back 2 and 512, whereas the unnamed partition sets none and reads 0 and
        // null, not 2 and 1000.
        events.object.defaults.compression = Compression::ForAllOperations;
        events.object.defaults.maxSize = 1000;
        events.partitions = {partition("E0", kDate2009), partition("", kDate2010)};
        events.partitions[0].compression = Compression::ForAllOperations;
        events.partitions[0].maxSize = 512;
        builder.addTablePartitioning("SCOTT", "EVENTS", events);

        builder.addTable(partitionedTable("SCOTT", "EVENT_LOG", {column("EVENT_ID", "NUMBER")}));
        B::Constraint reference;
        reference.owner = "SCOTT";
        reference.table = "EVENT_LOG";
        reference.name = "EVENT_LOG_FK";
        reference.kind = B::ConstraintKind::Foreign;
        reference.columns = {"EVENT_ID"};
        reference.refOwner = "SCOTT";
        reference.refName = "EVENTS_PK";
        builder.addConstraint(reference);
        // No key columns are given, because the foreign key named in referenceConstraint supplies
        // the partitioning; the key count therefore reads 0.
        B::TablePartitioning log;
        log.object.method = Method::Reference;
        log.referenceConstraint = "EVENT_LOG_FK";
        log.partitions = {partition("E0", L"")};
        builder.addTablePartitioning("SCOTT", "EVENT_LOG", log);

        builder.addTable(partitionedTable("SCOTT", "SYS_PT", {column("ID", "NUMBER")}));
        B::TablePartitioning system;
        // A system partitioned table has neither key columns nor bounds. It is also marked
        // unusable, which makes it the one table whose VALID column reads 0.
        system.object.method = Method::System;
        system.unusable = true;
        system.partitions = {partition("S1", L""), partition("S2", L"")};
        builder.addTablePartitioning("SCOTT", "SYS_PT", system);
    }
    builder.commit();
}

// Four of the tests connect through here with the same fixture name and builder function, so a
// change in buildFixture can alter the expected rows of all four.
ConnectionPtr as(int code, const wchar_t* user, const wchar_t* password)
{
    return connectFixture("tparts", buildFixture, code, user, password, kCodes[0]);
}

// Picks the variant of a query fragment for a server type, often an empty one to drop a column,
// and nests for three-way choices. It hands back one of the pointers it was given, so the
// arguments must outlive the use, as literals do.
const wchar_t* at(bool condition, const wchar_t* yes, const wchar_t* no)
{
    return condition ? yes : no;
}

// The base tables identify owners by number only, so queries on them need this lookup first. The
// name must be in the stored upper case; if no user matches, at(0) throws and the test fails
// there.
std::wstring userNumber(dbi::Connection& connection, const wchar_t* name)
{
    return run(connection, std::wstring(L"SELECT user# FROM sys.user$ WHERE name = '") + name + L"'").rows.at(0).at(0);
}

/// Rows of a base-table query with the owner's number in the first column named.
Rows named(Rows rows, const std::wstring& number, const wchar_t* owner)
{
    // Makes base-table rows comparable with view rows, which carry the owner's name. A row with
    // another owner's number keeps that number, so it still shows up as a difference.
    for (auto& row : rows)
        row[0] = row[0] == number ? owner : row[0];
    return rows;
}

/// The capture's partitioning query over the base tables.
std::wstring basePartitioningQuery(int code, const std::wstring& owner)
{
    // Folds two methods into one code: parttype is the partitioning method and the lowest byte of
    // spare2 the subpartitioning method. Table RH, range with hash subpartitions, has parttype 1
    // and low byte 2, which gives 7; a low byte of 0 means no subpartitioning and gives 1.
    const std::wstring type =
        L"decode(po.parttype, 1,decode(mod(po.spare2,256), 0,1, 1,6, 2,7, 4,8, 0), 2,decode(mod(po.spare2,256), "
        L"0,2, 1,9, 2,10, 4,11, 0), 3,3, 4,decode(mod(po.spare2,256), 0,4, 1,12, 2,13, 4,14, 0), 5,5, 0)";
    // Bit 1073741824 of trigflag marks the partitioning as unusable, so a set bit gives 0 and a
    // clear one gives 1. Below 13 the view has no status column to compare with, hence the null.
    const std::wstring valid =
        at(code < 13, L"to_number(NULL)", L"decode(bitand(t.trigflag,1073741824), 1073741824,0, 1)");
    // Compression sits in the fifth byte of spare2, reached by dividing by 4294967296 (2 to the
    // 32nd). From 14 on only its low three bits count, and 5 stands for compression of all
    // operations. A byte that matches nothing gives -1, the unset state.
    const std::wstring compression = at(code < 14, L"decode(mod(trunc(po.spare2/4294967296),256), 1,1, 2,0, -1)",
                                        L"decode(bitand(mod(trunc(po.spare2/4294967296),256),7), 1,1, 2,0, 5,2, -1)");
    // More values packed into spare2: the second byte is the subpartition key count and the next
    // two bytes the default subpartition count. For RH the low four bytes are 2 * 65536 + 1 * 256
    // + 2 = 131330, which unpack to a count of 2, one key column and method 2.
    const std::wstring common = L" AS partitioning_type, po.partcnt AS partition_count, "
                                L"mod(trunc(po.spare2/65536),65536) AS def_subpartition_count, po.partkeycols AS "
                                L"partitioning_key_count, mod(trunc(po.spare2/256),256) AS subpartitioning_key_count, ";
    // Both halves of the union share these conditions. A null subname keeps the tables themselves
    // and leaves out their partitions, which are also rows of obj$ under the same name.
    const std::wstring where = L" WHERE o.obj# = po.obj# AND t.obj# = o.obj# AND o.owner# IN (" + owner +
                               L") AND o.subname IS NULL AND o.namespace = 1 AND o.remoteowner IS NULL AND "
                               L"o.linkname IS NULL";
    // Bit 32 of the tablespace flags blanks pct_used here and the freelist columns further down,
    // as those settings have no meaning where the tablespace manages segment space itself.
    std::wstring text = L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, " + type + common + valid +
                        L" AS valid, ts.name AS def_tablespace_name, po.defpctfree AS def_pct_free, "
                        L"decode(bitand(ts.flags,32), 32,to_number(NULL), po.defpctused) AS def_pct_used, "
                        L"po.definitrans AS def_ini_trans";
    // Selected only below 12. The extra column moves everything after it one place to the right,
    // which the tests make up for with their skip offset, and the second half of the union must
    // leave it out in step.
    text += at(code < 12, L", po.defmaxtrans AS def_max_trans", L"");
    text += L", po.deftiniexts AS def_initial_extent, po.defextsize AS def_next_extent, po.defminexts AS "
            L"def_min_extents, po.defmaxexts AS def_max_extents, ";
    text += at(code < 14, L"to_number(NULL)", L"po.defmaxsize");
    text += L" AS def_max_size, po.defextpct AS def_pct_increase, decode(bitand(ts.flags,32), 32,to_number(NULL), "
            L"po.deflists) AS def_freelists, decode(bitand(ts.flags,32), 32,to_number(NULL), po.defgroups) AS "
            L"def_freelist_groups, decode(po.deflogging, 1,1, 2,0) AS def_logging, " +
            compression + L" AS def_compression_type, decode(po.spare1, 0,0, 1,1, 2,2, NULL) AS def_buffer_pool, ";
    // Finds the foreign key (type# 4) that carries bit 512 in defer, the one used for reference
    // partitioning. For EVENT_LOG this gives EVENT_LOG_FK; for tables without such a key the
    // scalar subquery yields null.
    text += at(code < 14, L"NULL",
               L"( SELECT c.name FROM sys.con$ c, sys.cdef$ cd WHERE c.con# = cd.con# AND cd.obj# = o.obj# AND "
               L"cd.type# = 4 AND bitand(cd.defer,512) != 0 )");
    text += L" AS ref_ptn_constraint_name, ";
    text += at(code < 14, L"NULL", L"po.interval_str");
    // The outer join keeps tables without a default tablespace, such as CUSTOMERS, with a null
    // name. The test on bits 64 and 128 of property restricts this half to tables that are not
    // index-organized.
    text += L" AS interval FROM sys.obj$ o, sys.partobj$ po, sys.tab$ t, sys.ts$ ts" + where +
            L" AND po.defts# = ts.ts#(+) AND bitand(t.property,64+128) = 0";
    // The second half takes the tables with either property bit set, the exact complement of the
    // first, so no table is returned twice. Names come from the first half; here the number, order
    // and types of the columns must match it, which is why typed nulls stand in for the storage
    // columns.
    text += L" UNION ALL SELECT o.owner#, o.name, " + type + common + valid +
            L", NULL, to_number(NULL), to_number(NULL), to_number(NULL)";
    text += at(code < 12, L", to_number(NULL)", L"");
    text += L", to_number(NULL), to_number(NULL), to_number(NULL), to_number(NULL), to_number(NULL), "
            L"to_number(NULL), to_number(NULL), to_number(NULL), decode(po.deflogging, 1,1, 2,0), to_number(NULL), "
            L"decode(po.spare1, 0,0, 1,1, 2,2, NULL), NULL, ";
    text += at(code < 14, L"NULL", L"po.interval_str");
    return text + L" FROM sys.obj$ o, sys.partobj$ po, sys.tab$ t" + where + L" AND bitand(t.property,64+128) != 0";
}

// Translates the views' words back into the numeric codes of basePartitioningQuery and keeps the
// same column order, so that whole rows can be compared. The from argument is appended as it is
// and may bring its own WHERE clause.
std::wstring viewPartitioningQuery(int code, const std::wstring& from)
{
    // The views give these settings as text, with the word DEFAULT where nothing was set. That
    // word must become null before the conversion, since to_number would fail on it: '16' gives 16
    // and 'DEFAULT' gives null.
    const auto storage = [](const wchar_t* name) {
        return std::wstring(L"decode(") + name + L", 'DEFAULT',to_number(NULL), to_number(" + name + L"))";
    };
    // Mirrors the two-level decode of the base query: RANGE with HASH gives 7 and RANGE with NONE
    // gives 1. The codes on both sides have to stay in step.
    std::wstring text =
        L"SELECT /*+CHOOSE*/ owner AS table_owner, table_name, decode(partitioning_type, "
        L"'RANGE',decode(subpartitioning_type, 'NONE',1, 'RANGE',6, 'HASH',7, 'LIST',8, 0), "
        L"'HASH',decode(subpartitioning_type, 'NONE',2, 'RANGE',9, 'HASH',10, 'LIST',11, 0), 'SYSTEM',3, "
        L"'LIST',decode(subpartitioning_type, 'NONE',4, 'RANGE',12, 'HASH',13, 'LIST',14, 0), 'REFERENCE',5, 0) AS "
        L"partitioning_type, partition_count, def_subpartition_count, partitioning_key_count, "
        L"subpartitioning_key_count, ";
    text += at(code < 13, L"to_number(NULL)", L"decode(status, 'UNUSABLE',0, 'VALID',1)");
    text += L" AS valid, def_tablespace_name, def_pct_free, def_pct_used, def_ini_trans";
    text += at(code < 12, L", def_max_trans", L"");
    text += L", " + storage(L"def_initial_extent") + L", " + storage(L"def_next_extent") + L", " +
            storage(L"def_min_extents") + L", " + storage(L"def_max_extents") + L", ";
    // Written as a conditional on strings because storage returns a new string, while at accepts
    // only pointers.
    text += code < 14 ? std::wstring(L"to_number(NULL)") : storage(L"def_max_size");
    text += L", " + storage(L"def_pct_increase") +
            L", def_freelists, def_freelist_groups, decode(def_logging, 'YES',1, 'NO',0) AS def_logging, ";
    // Three forms follow the columns the view offers: none below 10, so a constant -1; enabled or
    // disabled up to 13; and from 14 also def_compress_for, which separates code 2 from 1.
    text += at(code < 10, L"-1",
               at(code < 14, L"decode(def_compression, 'DISABLED',0, 'ENABLED',1, -1)",
                  L"decode(def_compression, 'DISABLED',0, 'ENABLED',decode(def_compress_for, 'FOR ALL "
                  L"OPERATIONS',2, 1), -1)"));
    text += L" AS def_compression_type, decode(def_buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS "
            L"def_buffer_pool, ";
    text += at(code < 14, L"NULL AS ref_ptn_constraint_name, NULL AS interval", L"ref_ptn_constraint_name, interval");
    return text + L" FROM " + from;
}

// Reads the same facts from the base tables, the dba_ view and the user_ view and requires
// identical rows. Agreement alone would not notice an error common to all of them, so selected
// columns are then compared with literal values.
TEST_F(DictionaryTablePartitioningTest, partitioningReadsTheSameThroughTheBaseTablesAndTheViews)
{
    for (const int code : kCodes) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring owner = userNumber(*scott, L"SCOTT");
        const Rows fromView =
            run(*scott, viewPartitioningQuery(code, L"sys.dba_part_tables WHERE owner IN ('SCOTT')") + L" ORDER BY 2")
                .rows;
        // Ordering by position 2 sorts by table name over the whole union, and it avoids the owner
        // column, which holds a number here and a name in the view.
        const Rows fromBase = run(*scott, basePartitioningQuery(code, owner) + L" ORDER BY 2").rows;
        EXPECT_EQ(named(fromBase, owner, L"SCOTT"), fromView) << code;
        // The user's own form has no owner column; the capture names the user.
        EXPECT_EQ(run(*scott, viewPartitioningQuery(code, L"user_part_tables") + L" ORDER BY 2").code, 904) << code;
        // Replacing the owner column with the USER function makes the rows equal to those of the
        // dba_ view, so the same expected set serves both.
        EXPECT_EQ(run(*scott, expand(viewPartitioningQuery(code, L"user_part_tables"), L"owner AS table_owner",
                                     L"user AS table_owner") +
                                  L" ORDER BY 2")
                      .rows,
                  fromView)
            << code;

        // TABLE_NAME, PARTITIONING_TYPE, PARTITION_COUNT, DEF_SUBPARTITION_COUNT, PARTITIONING_KEY_COUNT,
        // SUBPARTITIONING_KEY_COUNT, VALID, DEF_TABLESPACE_NAME, DEF_PCT_FREE, DEF_INITIAL_EXTENT, DEF_LOGGING,
        // DEF_COMPRESSION_TYPE, DEF_BUFFER_POOL, REF_PTN_CONSTRAINT_NAME, INTERVAL.
        const int skip = code < 12 ? 1 : 0;
        // Below 12 def_max_trans takes index 12 and pushes the later columns along, so the initial
        // extent is at 13 there and at 12 from type 12 on; skip adds that one place to every index
        // after it.
        Rows spots;
        for (const auto& row : fromView)
            spots.push_back({row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[9], row[12 + skip],
                             row[20 + skip], row[21 + skip], row[22 + skip], row[23 + skip], row[24 + skip]});
        const std::wstring valid = code < 13 ? L"<null>" : L"1";
        // The expected rows are built in the sort order of the table names, so a row for a newer
        // server has to be pushed at its sorted place. CUSTOMERS also shows what unset defaults
        // look like: pct free 10, compression -1, buffer pool 0 and nulls elsewhere.
        Rows expected{{L"CUSTOMERS", L"1", L"1", L"0", L"1", L"0", valid, L"<null>", L"10", L"<null>", L"<null>", L"-1",
                       L"0", L"<null>", L"<null>"}};
        if (code >= 14) {
            // EVENTS comes before EVENT_LOG because S sorts ahead of the underscore in a binary
            // comparison.
            expected.push_back({L"EVENTS", L"1", L"2", L"0", L"1", L"0", L"1", L"<null>", L"10", L"<null>", L"<null>",
                                L"2", L"0", L"<null>", L"NUMTOYMINTERVAL(1,'MONTH')"});
            expected.push_back({L"EVENT_LOG", L"5", L"1", L"0", L"0", L"0", L"1", L"<null>", L"10", L"<null>",
                                L"<null>", L"-1", L"0", L"EVENT_LOG_FK", L"<null>"});
        }
        expected.push_back({L"ORDERS", L"2", L"3", L"0", L"1", L"0", valid, L"<null>", L"10", L"<null>", L"<null>",
                            L"-1", L"0", L"<null>", L"<null>"});
        if (code >= 9)
            expected.push_back({L"REGIONS", L"4", L"2", L"0", L"1", L"0", valid, L"<null>", L"10", L"<null>", L"<null>",
                                L"-1", L"0", L"<null>", L"<null>"});
        expected.push_back({L"RH", L"7", L"2", L"2", L"1", L"1", valid, L"<null>", L"10", L"<null>", L"<null>", L"-1",
                            L"0", L"<null>", L"<null>"});
        if (code >= 10)
            expected.push_back({L"RL", L"8", L"1", L"0", L"1", L"1", valid, L"<null>", L"10", L"<null>", L"<null>",
                                L"0", L"0", L"<null>", L"<null>"});
        // SALES is the table with explicit defaults: the 16 is its 131072-byte initial extent in
        // 8192-byte blocks, and the last 1 is the KEEP buffer pool.
        expected.push_back({L"SALES", L"1", L"3", L"0", L"1", L"0", valid, L"DICT_TS", L"20", L"16", L"1", L"-1", L"1",
                            L"<null>", L"<null>"});
        if (code >= 14)
            expected.push_back({L"SYS_PT", L"3", L"2", L"0", L"0", L"0", L"0", L"<null>", L"10", L"<null>", L"<null>",
                                L"-1", L"0", L"<null>", L"<null>"});
        EXPECT_EQ(spots, expected) << code;
    }
}

// Runs one check twice, for partition keys and subpartition keys, and then compares the templates
// on the server types that have them.
TEST_F(DictionaryTablePartitioningTest, keyColumnsAndTemplatesReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (const int code : kCodes) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring owner = userNumber(*scott, L"SCOTT");
        // Trimming lets the one literal 'TABLE' match whether or not the column is padded.
        const std::wstring objectType = at(code < 10, L"rtrim(object_type)", L"object_type");
        for (const bool sub : {false, true}) {
            // The alias also prefixes the join columns, so a single query text serves both
            // partcol$ and subpartcol$.
            const std::wstring key = sub ? L"spc" : L"pc";
            // Bit 1 of the column's property marks an object attribute, whose readable name is in
            // attrcol$. The outer join to attrcol$ keeps ordinary columns, which use their own
            // name; pos# puts the columns of a key in order, as column_position does in the view
            // query.
            const std::wstring base =
                L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, decode(bitand(c.property,1), "
                L"1,a.name, c.name) AS column_name FROM sys." +
                std::wstring(sub ? L"subpartcol$ " : L"partcol$ ") + key +
                L", sys.obj$ o, sys.col$ c, sys.attrcol$ a "
                L"WHERE " +
                key + L".obj# = o.obj# AND " + key + L".obj# = c.obj# AND c.intcol# = " + key +
                L".intcol# AND o.owner# IN (" + owner +
                L") AND c.obj# = a.obj#(+) AND c.intcol# = a.intcol#(+) AND o.namespace = 1 AND o.remoteowner IS "
                L"NULL AND o.linkname IS NULL AND o.subname IS NULL ORDER BY o.owner#, o.name, " +
                key + L".pos#";
            const Rows fromView =
                run(*scott, L"SELECT /*+CHOOSE*/ owner AS table_owner, name AS table_name, column_name FROM "
                            L"sys.dba_" +
                                std::wstring(sub ? L"subpart" : L"part") + L"_key_columns WHERE " + objectType +
                                L" = 'TABLE' AND owner IN ('SCOTT') ORDER BY table_owner, table_name, "
                                L"column_position")
                    .rows;
            EXPECT_EQ(named(run(*scott, base).rows, owner, L"SCOTT"), fromView) << code << sub;
            Rows expected;
            // Only the composite tables have subpartition keys: RH throughout and RL from 10 on.
            if (sub) {
                expected = {{L"SCOTT", L"RH", L"ID"}};
                if (code >= 10)
                    expected.push_back({L"SCOTT", L"RL", L"REGION"});
            } else {
                expected = {{L"SCOTT", L"CUSTOMERS", L"\"ADDR\".\"CITY\""}};
                if (code >= 14)
                    expected.push_back({L"SCOTT", L"EVENTS", L"CREATED"});
                expected.push_back({L"SCOTT", L"ORDERS", L"ORDER_ID"});
                if (code >= 9)
                    expected.push_back({L"SCOTT", L"REGIONS", L"REGION"});
                expected.push_back({L"SCOTT", L"RH", L"CREATED"});
                if (code >= 10)
                    expected.push_back({L"SCOTT", L"RL", L"CREATED"});
                expected.push_back({L"SCOTT", L"SALES", L"SALE_DATE"});
            }
            EXPECT_EQ(fromView, expected) << code << sub;
        }
        // The object type is blank-padded before 9.2.
        EXPECT_EQ(run(*scott, L"SELECT DISTINCT object_type FROM user_part_key_columns").rows,
                  (Rows{{code < 10 ? L"TABLE      " : L"TABLE"}}))
            << code;
        // Subpartition templates do not exist below 10, where querying their view or base table
        // fails with 942.
        if (code < 10)
            continue;
        // Positions count from 0 in defsubpart$ and from 1 in the view, hence the + 1. The
        // generated flag comes from the object's flags here and from the name prefix in the view
        // query; both give 0 for these templates.
        const Rows fromBase =
            run(*scott, L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, st.spart_name AS "
                        L"subpartition_name, decode(bitand(o.flags,4), 4,1, 0) AS generated, st.spart_position + 1 AS "
                        L"subpartition_position, ts.name AS tablespace_name, st.hiboundval AS high_bound FROM "
                        L"sys.obj$ o, sys.defsubpart$ st, sys.ts$ ts WHERE st.bo# = o.obj# AND st.ts# = ts.ts#(+) AND "
                        L"o.owner# IN (" +
                            owner +
                            L") AND o.namespace = 1 AND o.remoteowner IS NULL AND o.linkname IS NULL AND o.subname IS "
                            L"NULL ORDER BY o.owner#, o.name, st.spart_position")
                .rows;
        const Rows fromView =
            run(*scott, L"SELECT /*+CHOOSE*/ user_name AS table_owner, table_name, subpartition_name, "
                        L"decode(substr(subpartition_name,1,4), 'SYS_',1, 0) AS generated, subpartition_position, "
                        L"tablespace_name, high_bound FROM sys.dba_subpartition_templates WHERE user_name IN ('SCOTT') "
                        L"ORDER BY table_owner, table_name, subpartition_position")
                .rows;
        // Hash templates have no bound and list templates do. A template without a tablespace
        // stays null here, although the subpartitions made from it show DICT_TS.
        const Rows expected{{L"SCOTT", L"RH", L"A", L"0", L"1", L"PART_TS", L"<null>"},
                            {L"SCOTT", L"RH", L"B", L"0", L"2", L"<null>", L"<null>"},
                            {L"SCOTT", L"RL", L"EAST", L"0", L"1", L"<null>", L"1, 2"},
                            {L"SCOTT", L"RL", L"REST", L"0", L"2", L"DICT_TS", L"DEFAULT"}};
        EXPECT_EQ(named(fromBase, owner, L"SCOTT"), expected) << code;
        EXPECT_EQ(fromView, expected) << code;
    }
}

/// The capture's partitions or subpartitions query over the views.
std::wstring partitionsQuery(int code, bool sub, const std::wstring& from)
{
    std::wstring text = L"SELECT /*+CHOOSE*/ table_owner AS table_owner, table_name, ";
    // The two forms have different columns: partitions add composite and subpartition_count,
    // subpartitions add only their own name, so the bound is at index 6 for partitions and 5 for
    // subpartitions. The generated flag needs a fixed prefix followed only by digits: SYS_P12
    // trims to SYS_P and is longer than 5, giving 1; SYS_PX1 trims to SYS_PX, and a bare SYS_P has
    // no digits, so both give 0.
    if (sub)
        text += L"partition_name, subpartition_name, decode(rtrim(subpartition_name,'0123456789'), "
                L"'SYS_SUBP',decode(sign(length(subpartition_name)-8), 1,1, 0), 0) AS generated, ";
    else
        text += L"composite AS composite, partition_name, decode(rtrim(partition_name,'0123456789'), "
                L"'SYS_P',decode(sign(length(partition_name)-5), 1,1, 0), 0) AS generated, subpartition_count AS "
                L"subpartition_count, ";
    // The subpartition view has no high_value column below 10, and a null holds its place so that
    // the later indexes stay the same.
    text += sub && code < 10 ? L"NULL" : L"high_value";
    text += L" AS high_value, decode(logging, 'YES',1, 'NO',0) AS logging, ";
    text += at(code < 10, L"-1",
               at(code < 14, L"decode(compression, 'DISABLED',0, 'ENABLED',1, -1)",
                  L"decode(compression, 'DISABLED',0, 'ENABLED',decode(compress_for, 'FOR ALL OPERATIONS',2, 1), "
                  L"-1)"));
    text += L" AS compression_type, tablespace_name, pct_free, pct_used, ini_trans";
    text += at(code < 12, L", max_trans", L"");
    text += L", initial_extent, next_extent, min_extent AS min_extents, max_extent AS max_extents, pct_increase, "
            L"freelists, freelist_groups, decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS buffer_pool, ";
    // The value 2147483645 is turned into null, while a real limit such as the 512 of E0 passes
    // through unchanged.
    text += at(code < 14, L"to_number(NULL)", L"decode(max_size, 2147483645,to_number(NULL), max_size)");
    text += L" AS max_size FROM " + from;
    // Partitions are sorted by position, not name, so the ORDERS rows come in creation order.
    // Subpartitions are sorted by the name of their partition first and by position only within
    // it.
    return text + (sub ? L" ORDER BY table_owner, table_name, partition_name, subpartition_position"
                       : L" ORDER BY table_owner, table_name, partition_position");
}

// Checks the partition rows of four tables, then the subpartition rows, and last the datatype of
// the bounds.
TEST_F(DictionaryTablePartitioningTest, partitionsAndSubpartitionsReadThroughTheViews)
{
    for (const int code : kCodes) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const Rows partitions =
            run(*scott, partitionsQuery(code, false, L"sys.dba_tab_partitions WHERE table_owner IN ('SCOTT')")).rows;
        // Generated partition names contain an object number, and the partitions are numbered
        // directly after their table. With ORDERS as object 100 the first is SYS_P101, SYS_PX1
        // takes 102 and the third is SYS_P103, so the names are computed from the table's number.
        const std::wstring orders = run(*scott, L"SELECT object_id FROM sys.dba_objects WHERE owner = 'SCOTT' AND "
                                                L"object_name = 'ORDERS' AND object_type = 'TABLE'")
                                        .rows.at(0)
                                        .at(0);
        const std::wstring first = L"SYS_P" + std::to_wstring(std::stoi(orders) + 1);
        const std::wstring third = L"SYS_P" + std::to_wstring(std::stoi(orders) + 3);
        // TABLE_NAME, COMPOSITE, PARTITION_NAME, GENERATED, SUBPARTITION_COUNT, HIGH_VALUE, LOGGING,
        // COMPRESSION_TYPE, TABLESPACE_NAME, PCT_FREE, INITIAL_EXTENT, BUFFER_POOL, MAX_SIZE.
        const int skip = code < 12 ? 1 : 0;
        // As in the partitioning test, max_trans exists only below 12 and shifts the later columns
        // by one, here from index 13 on.
        Rows spots;
        for (const auto& row : partitions) {
            if (row[1] == L"SALES" || row[1] == L"ORDERS" || row[1] == L"RH" || row[1] == L"EVENTS")
                spots.push_back({row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[9], row[10],
                                 row[13 + skip], row[20 + skip], row[21 + skip]});
        }
        // A partition without compression reads 0 where the view has the column; below 10 the
        // query supplies a constant -1 instead.
        const std::wstring off = code < 10 ? L"-1" : L"0";
        Rows expected;
        if (code >= 14) {
            expected.push_back({L"EVENTS", L"NO", L"E0", L"0", L"0", kDate2009, L"1", L"2", L"DICT_TS", L"10", L"65536",
                                L"0", L"512"});
            // The second EVENTS partition has a generated name, so it is looked up as the one
            // partition of the table that is not E0.
            const std::wstring events = run(*scott, L"SELECT subobject_name FROM user_objects WHERE object_name = "
                                                    L"'EVENTS' AND object_type = 'TABLE PARTITION' AND "
                                                    L"subobject_name <> 'E0'")
                                            .rows.at(0)
                                            .at(0);
            expected.push_back({L"EVENTS", L"NO", events, L"1", L"0", kDate2010, L"1", L"0", L"DICT_TS", L"10",
                                L"65536", L"0", L"<null>"});
        }
        expected.push_back(
            {L"ORDERS", L"NO", first, L"1", L"0", L"<null>", L"1", off, L"DICT_TS", L"10", L"65536", L"0", L"<null>"});
        expected.push_back({L"ORDERS", L"NO", L"SYS_PX1", L"0", L"0", L"<null>", L"1", off, L"DICT_TS", L"10", L"65536",
                            L"0", L"<null>"});
        expected.push_back(
            {L"ORDERS", L"NO", third, L"1", L"0", L"<null>", L"1", off, L"DICT_TS", L"10", L"65536", L"0", L"<null>"});
        // A composite partition has no segment of its own.
        expected.push_back(
            {L"RH", L"YES", L"Q1", L"0", L"2", kDate2009, L"1", off, L"DICT_TS", L"10", L"<null>", L"0", L"<null>"});
        expected.push_back(
            {L"RH", L"YES", L"Q2", L"0", L"2", L"MAXVALUE", L"1", off, L"DICT_TS", L"10", L"<null>", L"0", L"<null>"});
        expected.push_back({L"SALES", L"NO", L"P2008", L"0", L"0", kDate2009, L"1", off, L"PART_TS", L"20", L"65536",
                            L"0", L"<null>"});
        // A partition's initial extent is in bytes, 262144 as it was set, unlike the table-level
        // default, which the partitioning view gives in blocks. The 0 after the bound is the
        // logging switched off for this partition.
        expected.push_back({L"SALES", L"NO", L"P2009", L"0", L"0", kDate2010, L"0", off, L"DICT_TS", L"10", L"262144",
                            L"0", L"<null>"});
        expected.push_back({L"SALES", L"NO", L"PMAX", L"0", L"0", L"MAXVALUE", L"1", code < 10 ? L"-1" : L"1",
                            L"DICT_TS", L"10", L"65536", L"0", L"<null>"});
        EXPECT_EQ(spots, expected) << code;

        // Subpartitions: explicit ones, then those of the template (from 9.2) or of the default count.
        const Rows subpartitions =
            run(*scott, partitionsQuery(code, true, L"sys.dba_tab_subpartitions WHERE table_owner IN ('SCOTT')")).rows;
        // Keeps the table, partition and subpartition names, the generated flag, the bound and the
        // tablespace. No skip is needed because max_trans comes after the last of them.
        Rows subspots;
        for (const auto& row : subpartitions)
            subspots.push_back({row[1], row[2], row[3], row[4], row[5], row[8]});
        Rows expectedSub{{L"RH", L"Q1", L"Q1_H1", L"0", L"<null>", L"PART_TS"},
                         {L"RH", L"Q1", L"Q1_H2", L"0", L"<null>", L"DICT_TS"}};
        if (code >= 10) {
            // A subpartition made from a template is named after its partition and the template
            // entry: Q2 and A give Q2_A, which counts as not generated. Template B names no
            // tablespace, so Q2_B ends up in DICT_TS.
            expectedSub.push_back({L"RH", L"Q2", L"Q2_A", L"0", L"<null>", L"PART_TS"});
            expectedSub.push_back({L"RH", L"Q2", L"Q2_B", L"0", L"<null>", L"DICT_TS"});
            expectedSub.push_back({L"RL", L"R1", L"R1_EAST", L"0", L"1, 2", L"DICT_TS"});
            expectedSub.push_back({L"RL", L"R1", L"R1_REST", L"0", L"DEFAULT", L"DICT_TS"});
        } else {
            // Without a template, Q2 gets two subpartitions with generated names, matching its
            // default count of 2. They are read in object number order, the order of their
            // positions, and the size is asserted before they are indexed.
            const Rows generated = run(*scott, L"SELECT subobject_name FROM user_objects WHERE object_type = "
                                               L"'TABLE SUBPARTITION' AND subobject_name LIKE 'SYS_SUBP%' ORDER BY "
                                               L"object_id")
                                       .rows;
            ASSERT_EQ(generated.size(), 2u) << code;
            expectedSub.push_back({L"RH", L"Q2", generated[0][0], L"1", L"<null>", L"DICT_TS"});
            expectedSub.push_back({L"RH", L"Q2", generated[1][0], L"1", L"<null>", L"DICT_TS"});
        }
        EXPECT_EQ(subspots, expectedSub) << code;

        // The bounds are LONG values.
        dbi::auto_statement statement(scott->createStatement());
        // Type code 8 is Oracle's LONG. It is taken from the result set's column description,
        // because the text of the value would look the same for another character type.
        EXPECT_EQ(statement->executeQuery(L"SELECT high_value FROM user_tab_partitions")->getColumnOracleType(1), 8)
            << code;
        // Below 10 the subpartition view has no bound column and the template view does not exist,
        // so both queries would fail.
        if (code >= 10) {
            dbi::auto_statement sub(scott->createStatement());
            EXPECT_EQ(sub->executeQuery(L"SELECT high_value FROM user_tab_subpartitions")->getColumnOracleType(1), 8);
            dbi::auto_statement bound(scott->createStatement());
            EXPECT_EQ(
                bound->executeQuery(L"SELECT high_bound FROM user_subpartition_templates")->getColumnOracleType(1), 8);
        }
    }
}

// Ties the partition views to the object views and obj$ by their counts, then switches to HR to
// check what a user without dictionary access can see.
TEST_F(DictionaryTablePartitioningTest, partitionsAreObjectsAndUsersSeeOnlyTheirOwn)
{
    for (const int code : kCodes) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // Every partition and subpartition is an object, named by its table and its own name; generated names are
        // flagged.
        const Rows counts = run(*scott, L"SELECT object_type, count(*) FROM sys.dba_objects WHERE object_type LIKE "
                                        L"'TABLE%PARTITION' GROUP BY object_type ORDER BY 1")
                                .rows;
        // These counts are the reference for the comparisons below, so both results must hold a
        // row before their cells are used.
        const Rows partitions = run(*scott, L"SELECT count(*) FROM sys.dba_tab_partitions").rows;
        const Rows subpartitions = run(*scott, L"SELECT count(*) FROM sys.dba_tab_subpartitions").rows;
        ASSERT_EQ(partitions.size(), 1u) << code;
        ASSERT_EQ(subpartitions.size(), 1u) << code;
        EXPECT_EQ(counts, (Rows{{L"TABLE PARTITION", partitions[0][0]}, {L"TABLE SUBPARTITION", subpartitions[0][0]}}))
            << code;
        // In obj$ a table partition has type# 19 and a table subpartition type# 34.
        EXPECT_EQ(run(*scott, L"SELECT count(*) FROM sys.obj$ WHERE type# = 19").rows, partitions) << code;
        EXPECT_EQ(run(*scott, L"SELECT count(*) FROM sys.obj$ WHERE type# = 34").rows, subpartitions) << code;
        // The partition counts of the partitioned tables add up to the partitions.
        EXPECT_EQ(run(*scott, L"SELECT sum(partition_count) FROM sys.dba_part_tables").rows, partitions) << code;
        // Bit 4 of flags marks a generated name. The check goes one way only: a flagged object
        // must have a name starting with SYS_, while an explicit name like SYS_PX1 may start that
        // way without the flag.
        EXPECT_EQ(run(*scott, L"SELECT count(*) FROM sys.obj$ WHERE type# IN (19, 34) AND bitand(flags,4) = 4 AND "
                              L"subname NOT LIKE 'SYS_%'")
                      .rows,
                  (Rows{{L"0"}}))
            << code;
        EXPECT_EQ(run(*scott, L"SELECT object_name, subobject_name FROM user_objects WHERE object_type = 'TABLE "
                              L"PARTITION' AND object_name = 'SALES' ORDER BY 2")
                      .rows,
                  (Rows{{L"SALES", L"P2008"}, {L"SALES", L"P2009"}, {L"SALES", L"PMAX"}}))
            << code;

        // HR owns a single partitioned table and has no privilege on SCOTT's, so the all_ views
        // must return HR_PARTS alone.
        ConnectionPtr hr = as(code, L"hr", L"hr");
        EXPECT_EQ(
            run(*hr, L"SELECT table_name, partition_name, tablespace_name FROM user_tab_partitions ORDER BY 2").rows,
            (Rows{{L"HR_PARTS", L"H1", L"PART_TS"}, {L"HR_PARTS", L"H2", L"PART_TS"}}))
            << code;
        EXPECT_EQ(run(*hr, L"SELECT owner, table_name, partitioning_type FROM all_part_tables").rows,
                  (Rows{{L"HR", L"HR_PARTS", L"HASH"}}))
            << code;
        EXPECT_EQ(run(*hr, L"SELECT owner, name, column_name FROM all_part_key_columns").rows,
                  (Rows{{L"HR", L"HR_PARTS", L"ID"}}))
            << code;
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM all_tab_subpartitions").rows, (Rows{{L"0"}})) << code;
        // The two errors differ in kind: 904 means the user_ view has no such column, and 942
        // means that for HR the dba_ view does not exist at all.
        EXPECT_EQ(run(*hr, L"SELECT table_owner FROM user_tab_partitions").code, 904) << code;
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM sys.dba_tab_partitions").code, 942) << code;
    }
}

// Starts from one valid range partitioning, applies a single change per case and expects
// addTablePartitioning to throw invalid_argument.
TEST_F(DictionaryTablePartitioningTest, theBuilderRefusesPartitioningTheServerLacks)
{
    const std::filesystem::path folder = DictionaryFixture::home() / "tablepartitions-refused";
    std::filesystem::create_directories(folder);
    // Pairs a server type with an edit to the valid setup. An empty function marks a control case
    // that must be accepted.
    struct Case {
        int code;
        std::function<void(B::Table&, B::TablePartitioning&)> change;
    };
    // The early cases use a server type that lacks the feature, such as 13 for interval
    // partitioning. The last four use 15 so that age is not the reason: subpartitions without a
    // subpartitioning method, a reference without its constraint, an unknown key column and a
    // table not flagged as partitioned.
    std::vector<Case> cases = {
        {13, [](B::Table&, B::TablePartitioning& p) { p.object.interval = "NUMTOYMINTERVAL(1,'MONTH')"; }},
        {13, [](B::Table&, B::TablePartitioning& p) { p.object.method = Method::System; }},
        {8, [](B::Table&, B::TablePartitioning& p) { p.object.method = Method::List; }},
        {5, [](B::Table&, B::TablePartitioning& p) { p.object.subpartitionMethod = Method::Hash; }},
        {9, [](B::Table&, B::TablePartitioning& p) { p.partitions[0].compression = Compression::Enabled; }},
        {13, [](B::Table&, B::TablePartitioning& p) { p.partitions[0].compression = Compression::ForAllOperations; }},
        {9,
         [](B::Table&, B::TablePartitioning& p) {
             // Hash subpartitioning is itself accepted at 9, as table RH shows, so setting it
             // first leaves the template as the only ground for the refusal.
             p.object.subpartitionMethod = Method::Hash;
             p.templates = {{"A", "", "", {}}};
         }},
        {15, [](B::Table&, B::TablePartitioning& p) { p.partitions[0].subpartitions = {partition("S", L"")}; }},
        {15, [](B::Table&, B::TablePartitioning& p) { p.object.method = Method::Reference; }},
        {15, [](B::Table&, B::TablePartitioning& p) { p.object.keyColumns = {"NO_SUCH_COLUMN"}; }},
        {15, [](B::Table& t, B::TablePartitioning&) { t.partitioned = false; }},
    };
    // The unchanged partitioning is accepted, so that each case fails for its own change.
    cases.insert(cases.begin(), {{5, nullptr}, {15, nullptr}});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Every case writes to its own file, named by its index, so one case cannot meet the
        // tables of another.
        B builder(folder / ("refused" + std::to_string(i) + ".db"), ServerProfile::forServerType(cases[i].code));
        builder.addTablespace({"TS", true, B::Allocation::System, false, 8192});
        builder.addUser({"SCOTT", "tiger", "TS", {}, {}, {}});
        B::Table table = partitionedTable("SCOTT", "T", {column("ID", "NUMBER")});
        B::TablePartitioning partitioning;
        partitioning.object.keyColumns = {"ID"};
        partitioning.partitions = {partition("P1", L"MAXVALUE")};
        // An empty std::function must not be called, as that throws bad_function_call, so the
        // control cases are finished here.
        if (!cases[i].change) {
            builder.addTable(table);
            EXPECT_NO_THROW(builder.addTablePartitioning("SCOTT", "T", partitioning)) << i;
            continue;
        }
        // The change comes before addTable because the last case edits the table itself, which
        // would have no effect on the builder afterwards.
        cases[i].change(table, partitioning);
        builder.addTable(table);
        // Only this call is expected to throw; an exception from addTable above would fail the
        // test instead of passing as a refusal.
        EXPECT_THROW(builder.addTablePartitioning("SCOTT", "T", partitioning), std::invalid_argument) << i;
    }
}

TEST_F(DictionaryTablePartitioningTest, theParseAllHarnessSelectsEveryColumnOfThePartitioningViewsWhereItExists)
{
    expectEveryColumnSelectable({"DBA_PART_TABLES", "DBA_TAB_PARTITIONS", "DBA_TAB_SUBPARTITIONS",
                                 "DBA_PART_KEY_COLUMNS", "DBA_SUBPART_KEY_COLUMNS", "DBA_SUBPARTITION_TEMPLATES"});
    // Each entry gives a statement, the server type from which it works and the error expected
    // before that: 942 where the table or view is missing, 904 where only a column is. The extra
    // number on the 904 entries matches the type at which the view itself appears, 5 for
    // dba_part_tables and 6 for dba_tab_subpartitions, since 904 can only arise once the view
    // exists.
    expectRefusedBefore({
        {L"SELECT table_name FROM sys.dba_part_tables", 5, 942},
        {L"SELECT table_name FROM sys.dba_tab_subpartitions", 6, 942},
        {L"SELECT table_name FROM sys.dba_subpartition_templates", 10, 942},
        {L"SELECT subpartitioning_type, def_subpartition_count FROM sys.dba_part_tables", 6, 904, 5},
        {L"SELECT def_compression FROM sys.dba_part_tables", 10, 904, 5},
        {L"SELECT status FROM sys.dba_part_tables", 13, 904, 5},
        {L"SELECT def_max_size, def_compress_for, ref_ptn_constraint_name, interval FROM sys.dba_part_tables", 14, 904,
         5},
        {L"SELECT composite, subpartition_count FROM sys.dba_tab_partitions", 6, 904, 5},
        {L"SELECT compression FROM sys.dba_tab_partitions", 10, 904, 5},
        {L"SELECT max_size, compress_for FROM sys.dba_tab_partitions", 14, 904, 5},
        {L"SELECT high_value FROM sys.dba_tab_subpartitions", 10, 904, 6},
        {L"SELECT pos# FROM sys.partcol$", 5, 942},
        {L"SELECT intcol# FROM sys.subpartcol$", 6, 942},
        {L"SELECT parameters FROM sys.partobj$", 9, 904, 5},
        {L"SELECT defmaxsize, interval_str FROM sys.partobj$", 14, 904, 5},
        {L"SELECT hiboundval FROM sys.defsubpart$", 10, 942},
        {L"SELECT lob_spart_name FROM sys.defsubpartlob$", 10, 942},
    });
}

} // namespace
