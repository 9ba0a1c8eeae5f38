// The emulated dictionary of tables, their columns and comments: base tables and catalog views agree.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/DictionaryObjects.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <gtest/gtest.h>

#include <set>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;
using orvo::testsupport::DictionaryFixture;
using orvo::testsupport::Login;

namespace {

using B = DictionaryBuilder;

using DictionaryTablesTest = DictionaryFixtureTest;

// Fills the four values its parameters carry; next, freeLists and pctIncrease keep the defaults of
// Segment until a caller sets them, as EMP does. Sizes are in bytes, while the base tables hold
// them in blocks: the 131072 given for EMP comes back as s.iniexts * ts.blocksize, 16 blocks of
// 8192 in DICT_TS.
B::Segment segment(const char* tablespace, int pctFree, std::int64_t initial, B::BufferPool pool)
{
    B::Segment result;
    result.tablespace = tablespace;
    result.pctFree = pctFree;
    result.initial = initial;
    result.bufferPool = pool;
    return result;
}

/// One of two texts of a query template, by a server-type condition.
const wchar_t* at(bool condition, const wchar_t* yes, const wchar_t* no)
{
    // Both texts are written out at the call, so only the pointer is chosen here. Callers pass
    // literals, whose storage outlives the query being built; a pointer into a temporary string
    // would not.
    return condition ? yes : no;
}

/// A table of the owner, to be given its columns and attributes.
B::Table tableOf(const char* owner, const char* name)
{
    // The remaining members keep the defaults of Table. Fixture tables set just what a test looks
    // for, so a change of a default shows up in the rows of PLAIN_T and its neighbours, which are
    // compared in full.
    B::Table result;
    result.owner = owner;
    result.name = name;
    return result;
}

/// The indexes and constraints of the tables buildTables makes.
void addIndexesAndConstraints(B& builder, int code)
{
    // Builds a plain index that the callers then adjust before handing it to the builder. The
    // initializers of a column are, in order, its name, its expression, whether it descends and a
    // fourth member left empty here; a function-based column leaves the name empty and gives the
    // expression.
    const auto index = [](const char* owner, const char* name, const char* table, B::IndexKind kind,
                          std::vector<B::IndexColumn> columns) {
        B::Index result;
        result.owner = owner;
        result.name = name;
        // The table's owner is derived from its name: HR_T belongs to HR and any other table to
        // SCOTT. An index on a table of a third schema needs this condition extended. Wrapping the
        // literal in std::string makes the comparison look at characters; two bare const char
        // pointers would compare addresses.
        result.tableOwner = table == std::string("HR_T") ? "HR" : "SCOTT";
        result.table = table;
        result.kind = kind;
        result.columns = std::move(columns);
        result.segment.tablespace = "DICT_TS";
        return result;
    };
    // Shares its name with the primary key added further down, and the constraints test expects
    // that key to report PK_EMP as its enforcing index. The Recycle pool gives the index a
    // buffer_pool of 2, which tells it apart from the indexes left in the default pool.
    B::Index pk = index("SCOTT", "PK_EMP", "EMP", B::IndexKind::Normal, {{"EMPNO", {}, false, {}}});
    pk.unique = true;
    pk.segment.bufferPool = B::BufferPool::Recycle;
    builder.addIndex(pk);
    B::Index bitmap = index("SCOTT", "PLAIN_BMP", "PLAIN_T", B::IndexKind::Bitmap, {{"CODE", {}, false, {}}});
    // These three settings drive the less common branches of the index query: unusable reads back
    // as status 0, logging as 0, and a degree of nullopt as DEFAULT in the view, which both
    // queries turn into NULL.
    bitmap.unusable = true;
    bitmap.logging = false;
    bitmap.degree = std::nullopt;
    // AUTO_TS instead of DICT_TS takes the index through the branches that return NULL for
    // next_extent, pct_increase and freelists, so both variants of the query are compared on those
    // too.
    bitmap.segment.tablespace = "AUTO_TS";
    builder.addIndex(bitmap);
    B::Index reverse = index("SCOTT", "PLAIN_REV", "PLAIN_T", B::IndexKind::Normal, {{"ID", {}, false, {}}});
    reverse.reverse = true;
    reverse.analyzed = true;
    builder.addIndex(reverse);
    // The index that carries the rows of IOT_T. The threshold of 30 and the include column 2 must
    // come back unchanged as pct_threshold and include_column, beside index type 4; the test reads
    // these four neighbouring columns as one slice.
    B::Index top = index("SCOTT", "IOT_PK", "IOT_T", B::IndexKind::IotTop, {{"K", {}, false, {}}});
    top.unique = true;
    top.pctThreshold = 30;
    top.includeColumn = 2;
    builder.addIndex(top);
    // Expression and descending index columns exist from server type 6 on: DESCEND and
    // DBA_IND_EXPRESSIONS are refused below it. The index tests start at 6 and can therefore
    // expect EMP_FBI on each profile they visit.
    if (code >= 6)
        builder.addIndex(index("SCOTT", "EMP_FBI", "EMP", B::IndexKind::Normal,
                               {{{}, "UPPER(\"ENAME\")", false, {}}, {"SAL", {}, true, {}}}));
    // Two indexes on the same table with different owners. SCOTT_ON_HR is in USER_INDEXES of SCOTT
    // but drops out of queries that filter on table_owner SCOTT, and HR sees it in ALL_INDEXES
    // because the table is its own. HR_T_IX is the one HR finds in its USER view.
    builder.addIndex(index("SCOTT", "SCOTT_ON_HR", "HR_T", B::IndexKind::Normal, {{"ID", {}, false, {}}}));
    builder.addIndex(index("HR", "HR_T_IX", "HR_T", B::IndexKind::Normal, {{"ID", {}, false, {}}}));
    // The constraints below are copies of this one or of each other, so a value set here carries
    // over to them unless they replace it. A new attribute set on key also reaches the unique,
    // check and foreign constraints.
    B::Constraint key;
    key.owner = "SCOTT";
    key.table = "EMP";
    key.name = "PK_EMP";
    key.kind = B::ConstraintKind::Primary;
    key.columns = {"EMPNO"};
    builder.addConstraint(key);
    B::Constraint unique = key;
    unique.table = "PLAIN_T";
    unique.name = "PLAIN_UK";
    unique.kind = B::ConstraintKind::Unique;
    // The columns are named in the opposite order to the table, where ID comes first. Reading
    // position 1 for CODE and 2 for ID proves that positions follow the key and not the table.
    unique.columns = {"CODE", "ID"};
    // A disabled key has no enforcing index: the base table query joins cd.enabled to the index
    // with an outer join and expects NULL for the index owner and name of PLAIN_UK, and 0 for
    // enabled.
    unique.enabled = false;
    builder.addConstraint(unique);
    B::Constraint check = key;
    check.name = "SAL_CK";
    check.kind = B::ConstraintKind::Check;
    check.columns = {"SAL"};
    check.condition = "sal > 0";
    // The state of the check follows the server type. From 5 on it is deferrable, initially
    // deferred and not validated, which reads as defer_state 2 and validated 0; below that the
    // expected values are 0 and 1. RELY is added from 6, the first type whose view has that
    // column.
    check.deferrable = code >= 5;
    check.deferred = code >= 5;
    check.validated = code < 5;
    check.rely = code >= 6;
    builder.addConstraint(check);
    // Copied from the primary key, so it keeps table EMP and column EMPNO and makes the table
    // reference itself. Cascade is stored as refact 1 and reads back as delete_action 2.
    B::Constraint self = key;
    self.name = "EMP_SELF_FK";
    self.kind = B::ConstraintKind::Foreign;
    self.refOwner = "SCOTT";
    self.refName = "PK_EMP";
    self.deleteRule = B::DeleteRule::Cascade;
    builder.addConstraint(self);
    // Copied from the self reference, which leaves refOwner and refName pointing at the key of
    // SCOTT. That gives a foreign key crossing schemas, the case the second half of the UNION ALL
    // in the constraints test has to find.
    B::Constraint foreign = self;
    foreign.owner = "HR";
    foreign.table = "HR_T";
    // With no name given the constraint gets one the test does not know in advance. Expectations
    // look it up in USER_CONSTRAINTS instead of spelling it out.
    foreign.name = {};
    foreign.columns = {"ID"};
    foreign.deleteRule = B::DeleteRule::SetNull;
    builder.addConstraint(foreign);
}

/// Tables of every kind the profile has, owned by SCOTT (with dictionary access) and HR (without).
void buildTables(const std::filesystem::path& file, const ServerProfile& profile)
{
    // The server type orders the versions: by the comments here, 5 is 8.0, 9 is 9.0 and 10 is 9.2.
    // The conditions on it below leave out objects an older dictionary has no place for, so a test
    // that visits several types must expect shorter lists on the lower ones.
    const int code = profile.serverType();
    B builder(file, profile);
    // The four tablespaces differ in allocation, space management and block size, because the size
    // columns depend on all three. EMP in DICT_TS shows its own NEXT and PCTINCREASE, PLAIN_T in
    // AUTO_TS shows NULL for both, and the 16384 byte blocks of UNIFORM_TS make a wrong block size
    // visible in LOB chunks. Users and segments below refer to these names.
    builder.addTablespace({"DICT_TS", false, B::Allocation::User, false, 8192});
    builder.addTablespace({"UNIFORM_TS", true, B::Allocation::Uniform, false, 16384});
    builder.addTablespace({"AUTO_TS", true, B::Allocation::System, true, 8192});
    builder.addTablespace({"TEMP_TS", true, B::Allocation::Uniform, false, 8192, B::Contents::Temporary});
    // The privilege that lets SCOTT read the SYS tables and DBA views changes at server type 10.
    // HR is given neither, so its queries on DBA_TABLES must fail with 942.
    const char* access = code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    builder.addUser({"SCOTT", "tiger", "DICT_TS", "TEMP_TS", {access}, {}});
    builder.addUser({"HR", "hr", "AUTO_TS", "TEMP_TS", {}, {}});

    B::Table emp = tableOf("SCOTT", "EMP");
    // A column is its name, type, whether it allows NULL, its default text and whether it is
    // hidden. EMPNO does not allow NULL, which also produces a system-named NOT NULL constraint
    // that the constraints test counts. The default of HIREDATE ends in blanks and a line break
    // and must be returned with them.
    emp.columns = {{"EMPNO", "NUMBER(4)", false, {}, false},
                   {"ENAME", "VARCHAR2(10)", true, {}, false},
                   {"HIREDATE", "DATE", true, "SYSDATE  \n", false},
                   {"SAL", "NUMBER(7,2)", true, "0", false}};
    // Placed in DICT_TS, because NEXT and PCTINCREASE read as NULL in the locally allocated
    // tablespaces. The values set here differ from one another, so two size columns exchanged in a
    // query would be noticed.
    emp.segment = segment("DICT_TS", 20, 131072, B::BufferPool::Keep);
    emp.segment.next = 65536;
    emp.segment.freeLists = 2;
    emp.segment.pctIncrease = 50;
    // The attributes are set on all profiles, though queries ask for them only where the columns
    // exist: row movement and monitoring from server type 6, row dependencies from 9, compression
    // from 11. Each is turned away from the value the other tables show.
    emp.compressed = true;
    emp.logging = false;
    emp.cache = true;
    emp.rowMovement = true;
    emp.monitoring = true;
    emp.rowDependencies = true;
    emp.degree = 4;
    // An empty optional stands for DEFAULT: the base query turns it into NULL and the view spells
    // it DEFAULT, padded on the left. Degree is a plain number, so EMP covers both spellings in
    // one row.
    emp.instances = std::nullopt;
    // A row count is the one statistic given, and it is what makes EMP read back as analyzed while
    // the other tables report 0.
    emp.numRows = 14;
    builder.addTable(emp);
    // A NOT NULL constraint that is disabled leaves a negative null$.
    builder.execute("UPDATE \"COL$\" SET \"NULL$\" = -1 WHERE \"NAME\" = 'ENAME'");

    // The table with ordinary settings, against which the special ones stand out. It lies in
    // AUTO_TS and therefore reports NULL for next_extent, pct_increase and freelists.
    B::Table plain = tableOf("SCOTT", "PLAIN_T");
    plain.columns = {{"ID", "INTEGER", true, {}, false}, {"CODE", "CHAR(3)", true, {}, false}};
    plain.segment = segment("AUTO_TS", 10, 65536, B::BufferPool::Default);
    builder.addTable(plain);

    // One call yields three tables: IOT_T itself, an overflow table and a mapping table, the last
    // two under system names that contain a number. The overflow segment sits in the Recycle pool
    // so that its own buffer_pool of 2 can be recognised in the row of SYS_IOT_OVER_.
    B::Table iot = tableOf("SCOTT", "IOT_T");
    iot.kind = B::TableKind::IndexOrganized;
    iot.columns = {{"K", "NUMBER", false, {}, false}, {"V", "VARCHAR2(100)", true, {}, false}};
    iot.overflow = segment("DICT_TS", 15, 65536, B::BufferPool::Recycle);
    iot.mappingTable = true;
    builder.addTable(iot);

    if (code >= 5) {
        B::Table temp = tableOf("SCOTT", "TEMP_T");
        temp.kind = B::TableKind::Temporary;
        // Keeps rows for the session rather than the transaction. The base query reads this from a
        // property bit as 1, the view from a DURATION of SYS$SESSION.
        temp.preserveRows = true;
        temp.columns = {{"X", "NUMBER", true, {}, false}};
        builder.addTable(temp);

        // The type comes before the synonym and the tables that name it. The synonym is there for
        // PEOPLE.OTHER: such a column reports the name of the synonym, ADDR_SYN, as its data type,
        // not ADDRESS_T.
        builder.addObjectType("SCOTT", "ADDRESS_T");
        builder.addSynonym("SCOTT", "ADDR_SYN", "SCOTT", "ADDRESS_T");
        // An object table. The base tables query drops it through bitand(t.property,1) = 0 and it
        // appears in USER_OBJECT_TABLES instead, so the expected table lists do not contain
        // ADDRESSES.
        B::Table addresses = tableOf("SCOTT", "ADDRESSES");
        addresses.objectType = "ADDRESS_T";
        addresses.userDefinedOid = true;
        addresses.columns = {{"STREET", "VARCHAR2(40)", true, {}, false}};
        builder.addTable(addresses);

        B::Table people = tableOf("SCOTT", "PEOPLE");
        // Three ways to use one type: by qualified name, as a REF and through a synonym. WORK must
        // differ from HOME by is_ref 1, and OTHER by its type name. The last column is marked
        // hidden and must stay out of USER_TAB_COLUMNS and of queries that ask for visible
        // columns.
        people.columns = {{"HOME", "SCOTT.ADDRESS_T", true, {}, false},
                          {"WORK", "REF ADDRESS_T", true, {}, false},
                          {"OTHER", "ADDR_SYN", true, {}, false},
                          {"SYS_NC00004$", "NUMBER", true, {}, true}};
        builder.addTable(people);
    }
    if (code >= 9) {
        B::Table times = tableOf("SCOTT", "TIMES");
        // Types whose names or lengths need care. INTERVAL YEAR TO MONTH is given without a
        // precision and reads back with 2. NAME is declared in characters and NNAME in the
        // national character set, so both have a length in characters that differs from the one in
        // bytes.
        times.columns = {{"STAMP", "TIMESTAMP(3) WITH TIME ZONE", true, {}, false},
                         {"SPAN", "INTERVAL DAY(2) TO SECOND(6)", true, {}, false},
                         {"YEARS", "INTERVAL YEAR TO MONTH", true, {}, false},
                         {"NAME", "VARCHAR2(10 CHAR)", true, {}, false},
                         {"NNAME", "NVARCHAR2(5)", true, {}, false}};
        builder.addTable(times);
    }
    if (code >= 12) {
        // A table in the recycle bin. Queries from server type 12 on exclude it, by bit 128 of the
        // object flags or by the DROPPED column; without that condition it would be an additional
        // row in the table lists.
        B::Table dropped = tableOf("SCOTT", "BIN$AAAA==$0");
        dropped.dropped = true;
        dropped.columns = {{"X", "NUMBER", true, {}, false}};
        builder.addTable(dropped);
    }
    if (code >= 5) {
        // A separate owner keeps these tables, indexes and constraints out of the lists for SCOTT,
        // which the other tests compare row by row. LOBS has UNIFORM_TS as its default tablespace,
        // and a LOB that names no tablespace of its own is found there.
        builder.addUser({"LOBS", "lobs", "UNIFORM_TS", "TEMP_TS", {}, {}});
        B::Table docs = tableOf("LOBS", "DOCS");
        // HOME is an object column and not a LOB itself; it is the column that holds the PHOTO
        // attribute given storage further down.
        docs.columns = {{"ID", "NUMBER", true, {}, false},
                        {"BODY", "CLOB", true, {}, false},
                        {"PIC", "BLOB", true, {}, false},
                        {"HOME", "SCOTT.ADDRESS_T", true, {}, false}};
        builder.addTable(docs);
        // No index is added for this key. The LOB test expects a unique index DOCS_UK to be there
        // all the same, and the constraint to point to it.
        B::Constraint docsKey;
        docsKey.owner = "LOBS";
        docsKey.table = "DOCS";
        docsKey.name = "DOCS_UK";
        docsKey.kind = B::ConstraintKind::Unique;
        docsKey.columns = {"ID"};
        builder.addConstraint(docsKey);
        builder.addObjectType("LOBS", "TAGS_T", true);
        B::Table tagged = tableOf("LOBS", "TAGGED");
        tagged.columns = {{"TAGS", "TAGS_T", true, {}, false}};
        builder.addTable(tagged);
        // The storage of the collection column TAGS in TAGGED. Naming parent and parentColumn is
        // what lets sys.ntab$ connect the two, and the nested table then also counts as a
        // secondary object.
        B::Table storage = tableOf("LOBS", "TAGS_NT");
        storage.nested = true;
        storage.parent = "TAGGED";
        storage.parentColumn = "TAGS";
        storage.columns = {{"COLUMN_VALUE", "VARCHAR2(20)", true, {}, false}};
        builder.addTable(storage);
        B::Lob body;
        body.owner = "LOBS";
        body.table = "DOCS";
        body.column = "BODY";
        // Chunks are given in bytes and kept in blocks of the LOB's tablespace. For BODY that is
        // 32768 / 16384 = 2 blocks in UNIFORM_TS, for PIC 8192 / 8192 = 1 in DICT_TS, and the
        // queries multiply back.
        body.chunk = 32768;
        // BODY uses retention and PIC uses a version percentage, so each leaves the other setting
        // empty. How an empty one reads depends on the server type: below 10 the percentage of
        // BODY shows as 101, from 10 on as NULL with a retention of 900.
        body.pctVersion = std::nullopt;
        body.retention = 900;
        body.freePools = 4;
        // CACHE READS exists as an answer from server type 9 on, where it reads as 3. On older
        // profiles BODY is simply not cached and reads as 1.
        body.cache = code >= 9 ? B::LobCache::CacheReads : B::LobCache::NoCache;
        body.logging = false;
        body.inRow = false;
        builder.addLob(body);
        // Starts as a copy of BODY, so owner and table carry over and each storage setting that
        // must differ is replaced. An attribute added to BODY has to be considered here as well,
        // and again for PHOTO, which is copied from PIC.
        B::Lob pic = body;
        pic.column = "PIC";
        // Explicit names for segment and index make generated read as 0, in contrast to BODY and
        // PHOTO, whose names the system makes up.
        pic.segmentName = "PIC_SEG";
        pic.indexName = "PIC_IDX";
        pic.tablespace = "DICT_TS";
        pic.chunk = 8192;
        pic.pctVersion = 20;
        pic.retention = std::nullopt;
        pic.freePools = std::nullopt;
        pic.cache = B::LobCache::Cache;
        pic.logging = true;
        pic.inRow = true;
        builder.addLob(pic);
        B::Lob photo = pic;
        // Storage for an attribute inside an object column. The dictionary reports its column name
        // as the quoted path of column and attribute, and the names inherited from PIC are cleared
        // so that generated ones take their place.
        photo.column = "HOME";
        photo.attribute = "PHOTO";
        photo.segmentName = {};
        photo.indexName = {};
        photo.cache = B::LobCache::NoCache;
        builder.addLob(photo);
    }
    B::Table mine = tableOf("HR", "HR_T");
    mine.columns = {{"ID", "NUMBER", true, {}, false}};
    builder.addTable(mine);
    // Called once the tables of both schemas exist, since the indexes and constraints refer to
    // EMP, PLAIN_T, IOT_T and HR_T by name.
    addIndexesAndConstraints(builder, code);
    builder.addView("SCOTT", "EMP_V", "SELECT empno FROM emp");
    // An empty column name makes the comment one on the table or view itself; with SAL it belongs
    // to the column. The view is included because the comment queries return object type 4 beside
    // 2.
    builder.addComment("SCOTT", "EMP", {}, "Employees");
    builder.addComment("SCOTT", "EMP", "SAL", "Monthly salary");
    builder.addComment("SCOTT", "EMP_V", {}, "A view");
    builder.addComment("SCOTT", "PLAIN_T", {}, "");
    // The single grant HR receives. It is why EMP, its four columns, its comment and its foreign
    // key appear in the ALL views of HR while the rest of the SCOTT schema does not.
    builder.grantObject("HR", "SCOTT", "EMP", "SELECT");
    builder.commit();
}

// The tests of this suite log in to the same set of objects, built by buildTables for the given
// server type. An object added there can therefore change the complete lists that several tests
// expect, not just those of the test it was added for.
ConnectionPtr as(int code, const wchar_t* user, const wchar_t* password)
{
    return connectFixture("tables", buildTables, code, user, password);
}

// The base tables store owners as numbers, so queries on them filter by this value where the views
// filter by name. It is returned as text, ready to be placed in a query. A missing user ends in an
// exception from at(0), not in a query with an empty list.
std::wstring scottNumber(dbi::Connection& connection)
{
    return run(connection, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
}

// The tables query of the capture over the base tables (the template of 8.1.6 to 9.2) and over the tables
// view, as the capture writes them for the profile.
std::wstring baseTablesQuery(int code)
{
    // The order of the columns is a contract with the tests, which address them by position: 3 is
    // temporary, 4 preserve_rows, 6 iot_type, 22 buffer_pool and 23 tablespace_name. The first 24
    // are the same on each profile, and later additions go behind them. The %SCOTT% mark is
    // replaced by the caller.
    std::wstring text =
        L"SELECT /*+CHOOSE*/ o.name AS table_name, decode(t.analyzetime, NULL,0, 1) AS analyzed, "
        L"decode(bitand(t.property,1024), 0,NULL, co.name) AS cluster_name, decode(bitand(o.flags,2), 0,0, 2,1, 0) AS "
        L"temporary, decode(bitand(o.flags,2), 0,NULL, decode(bitand(t.property,8388608), 8388608,1, 0)) AS "
        L"preserve_rows, decode((bitand(t.property,512)+bitand(t.flags, 536870912)), 0,NULL, co.name) AS iot_name, "
        L"decode(bitand(t.property,64), 64,1, decode(bitand(t.property,512), 512,2, decode(bitand(t.flags,536870912), "
        L"536870912,3, 0))) AS iot_type, decode(bitand(t.property,32), 32,1, 0) AS partitioned, "
        L"decode(bitand(o.flags,16), 0,0, 16,1, 0) AS secondary, "
        L"decode(bitand(t.property,32), 32,null, decode(bitand(t.flags,32), 0,1, 0)) AS logging, "
        L"decode(t.degree, NULL,1, 32767,to_number(NULL), t.degree) AS degree, decode(t.instances, NULL,1, "
        L"32767,to_number(NULL), t.instances) AS instances, decode(bitand(t.flags,8), 8,1, 0) AS cache, "
        L"decode(bitand(t.property,32+64), 0,mod(t.pctfree$,100), 64,0) AS pct_free, decode(bitand(t.property,32+64), "
        L"0,t.pctused$, 64,0) AS pct_used, decode(bitand(t.property,32), 0,t.initrans) AS ini_trans, "
        L"s.iniexts * ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), 1,to_number(NULL), s.extsize * "
        L"ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, decode(bitand(ts.flags,3), "
        L"1,to_number(NULL), s.extpct) AS pct_increase, decode(bitand(ts.flags,32), 32,to_number(NULL), "
        L"decode(bitand(o.flags,2), 2,1, decode(s.lists, 0,1, s.lists))) AS freelists, decode(bitand(o.flags,2), 2,0, "
        L"nvl(s.cachehint,-1)) AS buffer_pool, decode(bitand(t.property,4194400), 0,ts.name) AS tablespace_name";
    // From here on columns are appended by server type: 24 and 25 from 6, 26 and 27 from 9, 28
    // from 11. The view query has to add the same ones in the same order, and the kinds in the
    // test follow these steps too.
    if (code >= 6)
        text += L", decode(bitand(t.flags,131072), 131072,1, 0) AS row_movement, decode(bitand(t.flags,2097152), "
                L"2097152,1, 0) AS monitoring";
    if (code >= 9)
        text += L", decode(bitand(t.flags,8388608), 8388608,1, 0) as row_dependencies, decode(bitand(t.property,1024), "
                L"0,to_number(NULL), co.owner#) AS cluster_owner";
    if (code >= 11)
        text += L", decode(bitand(t.property,32), 32,to_number(null), decode(bitand(s.spare1,2048), 2048,1, 0)) AS "
                L"compressed";
    // The segment is joined with (+), so a table without one, such as IOT_T, keeps its row and
    // shows NULL sizes. The object behind t.bobj# is read as co, which supplies the name of the
    // owning index-organized table for overflow and mapping tables.
    text += L" FROM sys.ts$ ts, sys.seg$ s, sys.obj$ co, sys.tab$ t, sys.obj$ o WHERE o.obj# = t.obj# AND "
            L"bitand(t.property,1) = 0 AND t.bobj# = co.obj# (+) AND t.ts# = ts.ts# AND t.file# = s.file# (+) AND "
            L"t.block# = s.block# (+) AND t.ts# = s.ts# (+) AND o.owner# IN (%SCOTT%)";
    // Leaves out tables in the recycle bin: type 2 is a table and bit 128 marks it as dropped. The
    // view query does the same through its DROPPED column.
    if (code >= 12)
        text += L" AND ( o.type# != 2 OR bitand(o.flags,128) != 128 )";
    return text + L" ORDER BY 1";
}

std::wstring viewTablesQuery(int code, const std::wstring& prefix)
{
    // Produces the columns of baseTablesQuery in the same order from a view, translating the words
    // of the view into the numbers of the base tables, such as KEEP to 1. The ltrim around degree
    // and instances matters because the views pad them: without it, DEFAULT would not be
    // recognised and to_number would fail on it.
    std::wstring text =
        L"SELECT /*+FIRST_ROWS*/ table_name, decode(last_analyzed, NULL,0, 1) AS analyzed, cluster_name, temporary, "
        L"%Preserve% AS preserve_rows, iot_name, decode(iot_type, 'IOT',1, 'IOT_OVERFLOW',2, 'IOT_MAPPING',3, 0) AS "
        L"iot_type, partitioned, %Secondary% AS secondary, logging, decode(ltrim(degree),'DEFAULT',to_number(NULL),"
        L"to_number(degree)) AS degree, decode(ltrim(instances),'DEFAULT',to_number(NULL),to_number(instances)) AS "
        L"instances, cache, pct_free, pct_used AS pct_used, ini_trans, initial_extent, next_extent, min_extents, "
        L"max_extents, pct_increase, freelists AS freelists, decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) "
        L"AS "
        L"buffer_pool, tablespace_name";
    // DURATION and SECONDARY are first available with server type 6. Below that a NULL takes their
    // place, so the number of columns and their positions remain the same.
    text = expand(text, L"%Preserve%",
                  code < 6 ? L"to_number(NULL)" : L"decode(duration,'SYS$SESSION',1,'SYS$TRANSACTION',0)");
    text = expand(text, L"%Secondary%", code < 6 ? L"NULL" : L"secondary");
    if (code >= 6)
        text += L", decode(row_movement, 'ENABLED',1, 0) AS row_movement, monitoring";
    if (code >= 9)
        text += L", decode(dependencies, 'ENABLED',1, 0) as row_dependencies, cluster_owner";
    if (code >= 11)
        text += L", decode(compression , 'ENABLED',1, 'DISABLED',0) AS compressed";
    // USER_TABLES has no OWNER column, so that variant starts without a WHERE clause, and the next
    // condition has to choose between WHERE and AND. For type 13 the prefix user gives FROM
    // user_tables WHERE dropped != 'YES', while sys.dba gives FROM sys.dba_tables WHERE owner IN
    // ('SCOTT') AND dropped != 'YES'.
    text += L" FROM " + prefix + L"_tables" + (prefix == L"user" ? L"" : L" WHERE owner IN ('SCOTT')");
    if (code >= 12)
        text += prefix == L"user" ? L" WHERE dropped != 'YES'" : L" AND dropped != 'YES'";
    return text + L" ORDER BY 1";
}

TEST_F(DictionaryTablesTest, tablesReadTheSameThroughTheBaseTablesAndTheViews)
{
    // The types lie on both sides of the points where the queries change, at 6, 9, 11 and 12. For
    // each, the rows of the base tables, the DBA view and the USER view are compared with each
    // other, and then single values with what buildTables stored, so that an error common to both
    // paths is noticed too.
    for (const int code : {5, 8, 10, 11, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring base = expand(baseTablesQuery(code), L"%SCOTT%", scottNumber(*scott));
        // The flag columns as the capture reads them: through the boolean getter.
        std::vector<char> kinds(24, 's');
        // Positions of temporary, partitioned, secondary, logging and cache. The base tables
        // answer 0 or 1 and the views answer with words, and the two agree once they are read as
        // booleans.
        for (const std::size_t flag : {3u, 7u, 8u, 9u, 12u})
            kinds[flag] = 'b';
        if (code >= 6) {
            // Row movement is decoded to a number in both queries and can be read as text, but
            // monitoring comes from the view undecoded and needs the boolean getter.
            kinds.push_back('s');
            kinds.push_back('b');
        }
        // Row dependencies and cluster owner, then compression from 11, are alike in both variants
        // as text. The number of kinds must keep up with the number of columns the queries select.
        if (code >= 9)
            kinds.resize(kinds.size() + 2, 's');
        if (code >= 11)
            kinds.push_back('s');
        const Rows fromBase = readTyped(*scott, base, kinds);
        const Rows fromView = readTyped(*scott, viewTablesQuery(code, L"sys.dba"), kinds);
        // The change below is made on a copy. The check that TEMP_T has preserve_rows 1 reads
        // fromBase on type 5 as well, where the comparable rows have NULL in that column.
        Rows comparable = fromBase;
        // The view of 8.0 has no DURATION: the capture reads preserve_rows as NULL there.
        for (auto& row : comparable) {
            if (code < 6)
                row[4] = L"<null>";
        }
        EXPECT_EQ(comparable, fromView) << code << ": " << narrow(base);
        // The login is SCOTT, so its USER view must give the same rows as the DBA view filtered to
        // SCOTT.
        EXPECT_EQ(readTyped(*scott, viewTablesQuery(code, L"user"), kinds), fromView) << code;

        std::vector<std::wstring> names;
        for (const auto& row : fromBase)
            names.push_back(row[0].substr(0, row[0].find_first_of(L"0123456789")));
        std::vector<std::wstring> expected = {L"EMP",          L"IOT_T",         L"PEOPLE", L"PLAIN_T",
                                              L"SYS_IOT_MAP_", L"SYS_IOT_OVER_", L"TEMP_T", L"TIMES"};
        // TIMES is created from type 9 on. Removing it this way relies on its being last in the
        // sorted list, so a new table that sorts behind it needs a different condition.
        if (code < 9)
            expected.pop_back();
        EXPECT_EQ(names, expected) << code;
        const auto row = [&](const wchar_t* name) {
            // The names were collected in row order, so position i in names and in fromBase is the
            // same table. The search uses the shortened name, which is how the generated tables
            // can be found at all.
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == name)
                    return fromBase[i];
            }
            return std::vector<std::wstring>();
        };
        // EMP: analyzed, logging off, degree 4, DEFAULT instances, cached, sizes in bytes, KEEP pool.
        const std::vector<std::wstring> emp = row(L"EMP");
        // Limited to the 24 columns that exist on each profile; those that depend on the server
        // type are checked separately. Behind the pool stands the arithmetic of the sizes: 131072
        // is 16 blocks and 65536 is 8 blocks of 8192 bytes.
        EXPECT_EQ(std::vector<std::wstring>(emp.begin(), emp.begin() + 24),
                  (std::vector<std::wstring>{L"EMP", L"1",          L"<null>", L"0", L"<null>", L"<null>",
                                             L"0",   L"0",          L"0",      L"0", L"4",      L"<null>",
                                             L"1",   L"20",         L"40",     L"1", L"131072", L"65536",
                                             L"1",   L"2147483645", L"50",     L"2", L"1",      L"DICT_TS"}))
            << code;
        // The IOT has no segment; its overflow segment and mapping table name it.
        EXPECT_EQ(row(L"IOT_T")[6], L"1");
        // For an index-organized table bitand(t.property,32+64) is 64, and that branch of the
        // decode returns 0 rather than the stored value. The mask for the tablespace name also
        // contains 64, which is why the name is NULL in the next check.
        EXPECT_EQ(row(L"IOT_T")[13], L"0");
        EXPECT_EQ(row(L"IOT_T")[23], L"<null>");
        // Position 5 is the name of the table the row belongs to and position 6 its kind: 1 for
        // the index-organized table, 2 for overflow and 3 for mapping.
        EXPECT_EQ(row(L"SYS_IOT_MAP_")[5], L"IOT_T");
        EXPECT_EQ(row(L"SYS_IOT_MAP_")[6], L"3");
        EXPECT_EQ(row(L"SYS_IOT_OVER_")[5], L"IOT_T");
        EXPECT_EQ(row(L"SYS_IOT_OVER_")[6], L"2");
        EXPECT_EQ(row(L"SYS_IOT_OVER_")[22], L"2");
        // A system-allocated tablespace reports no NEXT and no PCTINCREASE, automatic space management no
        // FREELISTS.
        EXPECT_EQ(row(L"PLAIN_T")[17], L"<null>");
        EXPECT_EQ(row(L"PLAIN_T")[20], L"<null>");
        EXPECT_EQ(row(L"PLAIN_T")[21], L"<null>");
        // The temporary table preserves its rows.
        EXPECT_EQ(row(L"TEMP_T")[3], L"1");
        EXPECT_EQ(row(L"TEMP_T")[4], L"1");
        // Compression is the last column from type 11 on, which is what back() relies on. EMP is
        // the compressed table and PLAIN_T the counterexample.
        if (code >= 11) {
            EXPECT_EQ(emp.back(), L"1");
            EXPECT_EQ(row(L"PLAIN_T").back(), L"0");
        }
    }
}

} // namespace

namespace {

// The columns query of the capture from 9.2 on, over the base tables and over DBA_TAB_COLS.
const wchar_t* const kBaseColumns =
    L"SELECT /*+ALL_ROWS*/ o.name AS table_name, decode(c.col#, 0,to_number(null), c.col#) AS column_id, c.name AS "
    L"column_name, decode(c.type#, 1,decode(c.charsetform, 2,'NVARCHAR2', 'VARCHAR2'), 2,'NUMBER', 8,'LONG', "
    L"9,decode(c.charsetform, 2,'NCHAR VARYING', 'VARCHAR'), 12,'DATE', 23,'RAW', 24,'LONG RAW', 69,'ROWID', "
    L"96,decode(c.charsetform, 2,'NCHAR', 'CHAR'), 100,'BINARY_FLOAT', 101,'BINARY_DOUBLE', 105,'MLSLABEL', "
    L"106,'MLSLABEL', 112,decode(c.charsetform, 2,'NCLOB', 'CLOB'), 113,'BLOB', 114,'BFILE', 115,'CFILE', "
    L"58,nvl2(ac.synobj#, (select o.name from sys.obj$ o where o.obj#=ac.synobj#), ot.name), "
    L"111,nvl2(ac.synobj#, (select o.name from sys.obj$ o where o.obj#=ac.synobj#), ot.name), "
    L"121,nvl2(ac.synobj#, (select o.name from sys.obj$ o where o.obj#=ac.synobj#), ot.name), "
    L"122,nvl2(ac.synobj#, (select o.name from sys.obj$ o where o.obj#=ac.synobj#), ot.name), "
    L"123,nvl2(ac.synobj#, (select o.name from sys.obj$ o where o.obj#=ac.synobj#), ot.name), 178,'TIME', "
    L"179,'TIME WITH TIME ZONE', 180,'TIMESTAMP', 181,'TIMESTAMP WITH TIME ZONE', 231,'TIMESTAMP WITH LOCAL TIME "
    L"ZONE', 182,'INTERVAL YEAR-MONTH', 183,'INTERVAL DAY-TIME', 208,'UROWID', 'UNDEFINED') AS data_type, "
    L"c.precision# AS data_precision, c.scale AS data_scale, nvl2(ac.synobj#, (select dto.owner# from sys.obj$ dto "
    L"where dto.obj#=ac.synobj#), ot.owner#) AS data_type_owner, decode(c.type#, 111,1, 0) AS is_ref, "
    L"nvl(decode(c.type#, 1,c.spare3, 9,c.spare3, 96,c.spare3, c.length),0) AS length, decode(c.type#, "
    L"1,decode(bitand(c.property,8388608), 0,0, 1), 9,decode(bitand(c.property,8388608), 0,0, 1), "
    L"96,decode(bitand(c.property,8388608), 0,0, 1)) AS length_is_chars, decode(sign(c.null$), -1,-1, 0,1, 0) AS "
    L"nullable, c.default$ AS data_default FROM sys.col$ c, sys.obj$ o, sys.coltype$ ac, sys.obj$ ot WHERE o.obj# = "
    L"c.obj# AND bitand(c.property,32) = 0 AND c.obj# = ac.obj#(+) AND c.intcol# = ac.intcol#(+) AND ac.toid = "
    L"ot.oid$(+) AND ot.type#(+) = 13 AND o.owner# IN (%SCOTT%) AND ( o.type# = 2 AND o.name IN ('EMP', 'PEOPLE', "
    L"'TIMES') ) ORDER BY 1, 2";

// The counterpart of the base query, column by column. %Where% has to end so that the
// hidden_column condition can follow: either WHERE alone for the USER view, or WHERE with an owner
// condition and AND. Character types report a length in characters, others in bytes, and decode
// without a default leaves length_is_chars NULL for types that are not character types.
const wchar_t* const kViewColumns =
    L"SELECT /*+ALL_ROWS*/ table_name, column_id, column_name, data_type, data_precision, data_scale, "
    L"data_type_owner AS data_type_owner, decode(data_type_mod, 'REF',1, 0) AS is_ref, nvl(decode(data_type, "
    L"'VARCHAR2',char_length, 'VARCHAR',char_length, 'CHAR',char_length, 'NVARCHAR2',char_length, 'NCHAR "
    L"VARYING',char_length, 'NCHAR',char_length, data_length),0) AS length, decode(char_used, 'C',1, 'B',0) AS "
    L"length_is_chars, decode(NULLABLE, 'D',-1, 'Y',1, 0) AS nullable, data_default FROM %Prefix%_tab_cols "
    L"%Where% hidden_column = 'NO' AND table_name IN ('EMP', 'PEOPLE', 'TIMES') ORDER BY 1, 2";

} // namespace

TEST_F(DictionaryTablesTest, columnsReadTheSameThroughTheBaseTablesAndTheViews)
{
    // Each row is table, column number, column name, data type, precision, scale, type owner,
    // is_ref, length, length_is_chars, nullable and default. SAL, for instance, was declared
    // NUMBER(7,2) and gives 7 and 2 with a length of 22. The spelling is that of the views; the
    // base tables differ in two columns and are converted below.
    const Rows expected = {
        {L"EMP", L"1", L"EMPNO", L"NUMBER", L"4", L"0", L"<null>", L"0", L"22", L"<null>", L"0", L"<null>"},
        {L"EMP", L"2", L"ENAME", L"VARCHAR2", L"<null>", L"<null>", L"<null>", L"0", L"10", L"0", L"-1", L"<null>"},
        {L"EMP", L"3", L"HIREDATE", L"DATE", L"<null>", L"<null>", L"<null>", L"0", L"7", L"<null>", L"1",
         L"SYSDATE  \n"},
        {L"EMP", L"4", L"SAL", L"NUMBER", L"7", L"2", L"<null>", L"0", L"22", L"<null>", L"1", L"0"},
        {L"PEOPLE", L"1", L"HOME", L"ADDRESS_T", L"<null>", L"<null>", L"SCOTT", L"0", L"1", L"<null>", L"1",
         L"<null>"},
        {L"PEOPLE", L"2", L"WORK", L"ADDRESS_T", L"<null>", L"<null>", L"SCOTT", L"1", L"36", L"<null>", L"1",
         L"<null>"},
        {L"PEOPLE", L"3", L"OTHER", L"ADDR_SYN", L"<null>", L"<null>", L"SCOTT", L"0", L"1", L"<null>", L"1",
         L"<null>"},
        {L"TIMES", L"1", L"STAMP", L"TIMESTAMP(3) WITH TIME ZONE", L"<null>", L"3", L"<null>", L"0", L"13", L"<null>",
         L"1", L"<null>"},
        {L"TIMES", L"2", L"SPAN", L"INTERVAL DAY(2) TO SECOND(6)", L"2", L"6", L"<null>", L"0", L"11", L"<null>", L"1",
         L"<null>"},
        {L"TIMES", L"3", L"YEARS", L"INTERVAL YEAR(2) TO MONTH", L"2", L"0", L"<null>", L"0", L"5", L"<null>", L"1",
         L"<null>"},
        {L"TIMES", L"4", L"NAME", L"VARCHAR2", L"<null>", L"<null>", L"<null>", L"0", L"10", L"1", L"1", L"<null>"},
        {L"TIMES", L"5", L"NNAME", L"NVARCHAR2", L"<null>", L"<null>", L"<null>", L"0", L"5", L"1", L"1", L"<null>"},
    };
    // Starts at 10, the type from which this form of the query applies: the synobj# column it
    // reads is refused below that. The types that carry PEOPLE and TIMES are thereby present as
    // well.
    for (const int code : {10, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring number = scottNumber(*scott);
        const Outcome dba = run(
            *scott, expand(expand(kViewColumns, L"%Prefix%", L"sys.dba"), L"%Where%", L"WHERE owner IN ('SCOTT') AND"));
        EXPECT_EQ(dba.code, 0) << code;
        EXPECT_EQ(dba.rows, expected) << code;
        const Outcome user = run(*scott, expand(expand(kViewColumns, L"%Prefix%", L"user"), L"%Where%", L"WHERE"));
        EXPECT_EQ(user.rows, expected) << code;
        // The base tables give the type number's name and the owner's number; the rest is the same.
        Outcome base = run(*scott, expand(kBaseColumns, L"%SCOTT%", number));
        // These two checks stop the test, because the loop that follows reads base.rows[i] for
        // each expected row.
        ASSERT_EQ(base.code, 0) << code;
        ASSERT_EQ(base.rows.size(), expected.size()) << code;
        // The base query names a type by its number alone, without the precision the view adds.
        // These are its names for rows 7 to 9, in order STAMP, SPAN and YEARS of TIMES: four rows
        // of EMP and three of PEOPLE come before them. A new column in either table shifts these
        // positions.
        const std::wstring baseTypes[] = {L"TIMESTAMP WITH TIME ZONE", L"INTERVAL DAY-TIME", L"INTERVAL YEAR-MONTH"};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::vector<std::wstring> row = base.rows[i];
            // Replaces the owner number by the name so that the row can be compared as a whole. It
            // applies to the owner column alone, where a number cannot be confused with a length
            // or a position.
            if (row[6] == number)
                row[6] = L"SCOTT";
            if (i >= 7 && i < 10) {
                EXPECT_EQ(row[3], baseTypes[i - 7]);
                // Once the shorter name has been checked, the view's spelling is put in its place,
                // which lets the remaining columns be compared with one set of expectations.
                row[3] = expected[i][3];
            }
            EXPECT_EQ(row, expected[i]) << code;
        }
    }
}

TEST_F(DictionaryTablesTest, viewsSpellTheirFlagsAsTheCaptureReadsThem)
{
    // Type 15 has all the columns this query names, among them DROPPED from 12 and COMPRESSION
    // from 11, so one profile is enough to check the raw words.
    ConnectionPtr scott = as(15, L"scott", L"tiger");
    // No decode here: the words and their padding are the subject. DEGREE and INSTANCES are
    // right-aligned in ten characters and CACHE in five. The rtrim removes the numbers of the
    // generated names, and with them the final 0 of the dropped table, which therefore appears as
    // BIN$AAAA==$.
    EXPECT_EQ(run(*scott, L"SELECT rtrim(table_name, '0123456789') AS t, degree AS d, instances AS i, cache AS c, "
                          L"iot_type AS y, duration "
                          L"AS u, logging AS l, monitoring AS m, row_movement AS r, dependencies AS e, compression AS "
                          L"x, dropped AS p FROM user_tables ORDER BY 1")
                  .rows,
              (Rows{{L"BIN$AAAA==$", L"         1", L"         1", L"    N", L"<null>", L"<null>", L"YES", L"NO",
                     L"DISABLED", L"DISABLED", L"DISABLED", L"YES"},
                    {L"EMP", L"         4", L"   DEFAULT", L"    Y", L"<null>", L"<null>", L"NO", L"YES", L"ENABLED",
                     L"ENABLED", L"ENABLED", L"NO"},
                    {L"IOT_T", L"         1", L"         1", L"    N", L"IOT", L"<null>", L"YES", L"NO", L"DISABLED",
                     L"DISABLED", L"DISABLED", L"NO"},
                    {L"PEOPLE", L"         1", L"         1", L"    N", L"<null>", L"<null>", L"YES", L"NO",
                     L"DISABLED", L"DISABLED", L"DISABLED", L"NO"},
                    {L"PLAIN_T", L"         1", L"         1", L"    N", L"<null>", L"<null>", L"YES", L"NO",
                     L"DISABLED", L"DISABLED", L"DISABLED", L"NO"},
                    {L"SYS_IOT_MAP_", L"         1", L"         1", L"    N", L"IOT_MAPPING", L"<null>", L"YES", L"NO",
                     L"DISABLED", L"DISABLED", L"DISABLED", L"NO"},
                    {L"SYS_IOT_OVER_", L"         1", L"         1", L"    N", L"IOT_OVERFLOW", L"<null>", L"YES",
                     L"NO", L"DISABLED", L"DISABLED", L"DISABLED", L"NO"},
                    {L"TEMP_T", L"         1", L"         1", L"    N", L"<null>", L"SYS$SESSION", L"YES", L"NO",
                     L"DISABLED", L"DISABLED", L"DISABLED", L"NO"},
                    {L"TIMES", L"         1", L"         1", L"    N", L"<null>", L"<null>", L"YES", L"NO", L"DISABLED",
                     L"DISABLED", L"DISABLED", L"NO"}}));
    // Object tables with their type; hidden columns only in the _tab_cols views.
    EXPECT_EQ(
        run(*scott, L"SELECT table_name, object_id_type, table_type_owner, table_type FROM user_object_tables").rows,
        (Rows{{L"ADDRESSES", L"USER-DEFINED", L"SCOTT", L"ADDRESS_T"}}));
    // The two system columns of an object table come first internally but have no column number.
    // STREET is third in the internal order and still has column_id 1, the difference that matters
    // when comments and index columns are joined by one number or the other.
    EXPECT_EQ(
        run(*scott, L"SELECT column_name, hidden_column, column_id FROM user_tab_cols WHERE table_name = "
                    L"'ADDRESSES' ORDER BY internal_column_id")
            .rows,
        (Rows{{L"SYS_NC_OID$", L"YES", L"<null>"}, {L"SYS_NC_ROWINFO$", L"YES", L"<null>"}, {L"STREET", L"NO", L"1"}}));
    EXPECT_EQ(run(*scott, L"SELECT column_name FROM user_tab_columns WHERE table_name = 'PEOPLE' ORDER BY 1").rows,
              (Rows{{L"HOME"}, {L"OTHER"}, {L"WORK"}}));
    // Lengths in characters and in bytes side by side: 10 characters take 40 bytes in NAME, four
    // each, and 5 take 10 bytes in NNAME, two each. Code that shows a declared length has to use
    // CHAR_LENGTH when CHAR_USED is C.
    EXPECT_EQ(run(*scott, L"SELECT char_used AS u, char_length AS l, data_length AS b FROM user_tab_columns WHERE "
                          L"table_name = 'TIMES' AND data_type LIKE '%VARCHAR2' ORDER BY column_id")
                  .rows,
              (Rows{{L"C", L"10", L"40"}, {L"C", L"5", L"10"}}));
    // The LONG columns describe as LONG.
    dbi::auto_statement statement(scott->createStatement());
    dbi::ResultSet* rows = statement->executeQuery(L"SELECT column_name, data_default FROM sys.dba_tab_columns");
    // Columns count from 1, so this is data_default. Type number 8 is LONG, as in the decode of
    // the base columns query. The check concerns the description of the column, and no row is
    // fetched for it.
    EXPECT_EQ(rows->getColumnOracleType(2), 8);
    dbi::auto_statement conditions(scott->createStatement());
    rows = conditions->executeQuery(L"SELECT constraint_name, search_condition FROM user_constraints");
    EXPECT_EQ(rows->getColumnOracleType(2), 8);
}

TEST_F(DictionaryTablesTest, commentsAreKeyedByTheColumnNumberOfTheServer)
{
    // Types 5 and 6 lie on both sides of the change in how comments refer to columns, 13 and 15 on
    // both sides of the change of the object table.
    for (const int code : {5, 6, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // From type 14 on the query reads objects through a different name. It has to be quoted,
        // because an Oracle identifier that starts with an underscore is not valid without quotes.
        const std::wstring objects = code < 14 ? L"obj$" : L"\"_CURRENT_EDITION_OBJ\"";
        const std::wstring type = code < 5 ? L"type" : L"type#";
        // The number in com$ is compared with col# up to type 5 and with intcol# from 6 on. The
        // two differ in tables that have hidden columns, so the wrong join could attach a comment
        // to another column. Bit 32 of the property leaves hidden columns out.
        const std::wstring columnJoin = code < 6 ? L" AND c.col# = co.col# AND bitand(c.property,32) = 0"
                                                 : L" AND c.intcol# = co.col# AND bitand(c.property,32) = 0";
        // Rows are name, object type and text, with 2 for a table and 4 for a view. PLAIN_T has a
        // row in com$ whose text reads as NULL; the queries on the views ask for comments that are
        // not NULL and so return two rows where the base tables return three.
        const Rows tables = {{L"EMP", L"2", L"Employees"}, {L"EMP_V", L"4", L"A view"}, {L"PLAIN_T", L"2", L"<null>"}};
        EXPECT_EQ(run(*scott, L"SELECT /*+ALL_ROWS*/ o.name AS table_name, o." + type +
                                  L" AS table_type, co.comment$ "
                                  L"AS comments FROM sys." +
                                  objects + L" o, sys.com$ co WHERE o." + type + L" IN (2,4) AND o.owner# IN (" +
                                  scottNumber(*scott) + L") AND o.obj# = co.obj# AND co.col# IS NULL ORDER BY 1")
                      .rows,
                  tables)
            << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+ALL_ROWS*/ owner, table_name, decode(table_type, 'TABLE',2,'VIEW',4) AS "
                              L"table_type, comments FROM sys.dba_tab_comments WHERE comments IS NOT NULL AND "
                              L"table_type IN ('TABLE','VIEW') AND owner IN ('SCOTT') ORDER BY 2")
                      .rows,
                  (Rows{{L"SCOTT", L"EMP", L"2", L"Employees"}, {L"SCOTT", L"EMP_V", L"4", L"A view"}}))
            << code;
        // A single column comment exists, so its text must be found with the right column on both
        // paths. Being on SAL, it also fails if the join takes a neighbouring column of EMP.
        const Rows columns = {{L"EMP", L"SAL", L"Monthly salary"}};
        EXPECT_EQ(run(*scott, L"SELECT /*+ALL_ROWS*/ o.name AS table_name, c.name AS column_name, co.comment$ AS "
                              L"comments FROM sys." +
                                  objects + L" o, sys.col$ c, sys.com$ co WHERE o.owner# IN (" + scottNumber(*scott) +
                                  L") AND o." + type + L" IN (2,4) AND o.obj# = co.obj# AND c.obj# = co.obj#" +
                                  columnJoin)
                      .rows,
                  columns)
            << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ table_name, column_name, comments FROM user_col_comments WHERE "
                              L"comments IS NOT NULL")
                      .rows,
                  columns)
            << code;
    }
}

TEST_F(DictionaryTablesTest, userAndAllViewsShowWhatTheUserOwnsOrMayRead)
{
    for (const int code : {8, 13}) {
        // HR has no dictionary privilege and one SELECT grant, on EMP. The USER view is thereby
        // limited to HR_T and the ALL view to HR_T and EMP, although the other tables of SCOTT
        // exist in the same dictionary.
        ConnectionPtr hr = as(code, L"hr", L"hr");
        EXPECT_EQ(run(*hr, L"SELECT table_name FROM user_tables").rows, (Rows{{L"HR_T"}})) << code;
        EXPECT_EQ(run(*hr, L"SELECT owner, table_name FROM all_tables ORDER BY 1").rows,
                  (Rows{{L"HR", L"HR_T"}, {L"SCOTT", L"EMP"}}))
            << code;
        // The four columns of EMP. Columns of PLAIN_T and the others would raise the count if
        // ALL_TAB_COLUMNS showed more than the grant covers.
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM all_tab_columns WHERE owner = 'SCOTT'").rows, (Rows{{L"4"}}));
        EXPECT_EQ(run(*hr, L"SELECT table_name FROM all_tab_comments WHERE owner = 'SCOTT'").rows, (Rows{{L"EMP"}}));
        // 942 is Oracle's error for a table or view that does not exist, also given when the user
        // may not see it. The 904 below means an unknown column, so the view itself was found.
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM sys.dba_tables").code, 942);
        // Oracle's USER views have no owner column.
        EXPECT_EQ(run(*hr, L"SELECT owner FROM user_tables").code, 904);
        EXPECT_EQ(run(*hr, L"SELECT owner FROM user_tab_columns").code, 904);
    }
}

TEST_F(DictionaryTablesTest, theParseAllHarnessSelectsEveryColumnOfTheTableViewsWhereItExists)
{
    // The list of refusals that follows gives a query, the first server type that accepts it and
    // the error expected before. Where a fourth number stands, it is the type from which the view
    // or table itself exists: VIRTUAL_COLUMN needs 14, but the TAB_COLS views start at 9, so 904
    // is the right answer from 9 to 13, while 942 would be right before.
    expectEveryColumnSelectable({"DBA_TABLES", "DBA_OBJECT_TABLES", "DBA_TAB_COLUMNS", "DBA_TAB_COLS",
                                 "DBA_TAB_COMMENTS", "DBA_COL_COMMENTS", "DBA_CONSTRAINTS", "DBA_CONS_COLUMNS",
                                 "DBA_INDEXES", "DBA_IND_COLUMNS", "DBA_IND_EXPRESSIONS", "DBA_LOBS"});
    // Columns before the server type that first has them, and views before theirs.
    expectRefusedBefore({
        {L"SELECT compression FROM sys.dba_tables", 11, 904},
        {L"SELECT dropped FROM user_tables", 12, 904},
        {L"SELECT cluster_owner, dependencies FROM sys.dba_tables", 9, 904},
        {L"SELECT duration, row_movement, monitoring, secondary FROM all_tables", 6, 904},
        {L"SELECT iot_type, temporary, nested, logging FROM sys.dba_tables", 5, 904},
        {L"SELECT hidden_column FROM sys.dba_tab_cols", 9, 942},
        {L"SELECT virtual_column FROM user_tab_cols", 14, 904, 9},
        {L"SELECT char_used, char_length FROM sys.dba_tab_columns", 9, 904},
        {L"SELECT data_type_owner, char_col_decl_length FROM user_tab_columns", 5, 904},
        {L"SELECT table_type FROM sys.dba_object_tables", 5, 942},
        {L"SELECT c.spare3 FROM sys.col$ c", 9, 904},
        {L"SELECT ac.synobj# FROM sys.coltype$ ac", 10, 904, 5},
        {L"SELECT deferrable, deferred, validated, generated, bad FROM user_constraints", 5, 904},
        {L"SELECT rely FROM sys.dba_constraints", 6, 904},
        {L"SELECT index_owner, index_name FROM all_constraints", 9, 904},
        {L"SELECT cd.defer FROM sys.cdef$ cd", 5, 904},
        {L"SELECT index_type, pct_threshold, include_column, logging, generated FROM user_indexes", 5, 904},
        {L"SELECT ityp_owner, ityp_name, funcidx_status, prefix_length FROM sys.dba_indexes", 6, 904},
        {L"SELECT join_index FROM all_indexes", 9, 904},
        {L"SELECT descend FROM user_ind_columns", 6, 904},
        {L"SELECT column_expression FROM sys.dba_ind_expressions", 6, 942},
        {L"SELECT i.indmethod#, ic.spare1 FROM sys.ind$ i, sys.icol$ ic", 6, 904},
        {L"SELECT segment_name, in_row FROM user_lobs", 5, 942},
        {L"SELECT retention, freepools FROM all_lobs", 10, 904, 5},
        {L"SELECT format, partitioned, tablespace_name FROM sys.dba_lobs", 12, 904, 5},
    });
}

TEST_F(DictionaryTablesTest, constraintsReadTheSameThroughTheBaseTablesAndTheViews)
{
    // Type 4 is included for its older form: type instead of type#, and no defer column. The
    // others cover the changes at 6, where RELY appears, and at 9, where the view names the
    // enforcing index.
    for (const int code : {4, 6, 8, 9, 13}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring number = scottNumber(*scott);
        const std::wstring type = code < 5 ? L"type" : L"type#";
        // The state columns of both variants, as the capture builds them for the profile.
        std::wstring sysState =
            L"o.name AS table_name, c.name AS constraint_name, %Generated% AS generated, decode(cd.enabled, NULL,0, 1) "
            L"AS enabled, %Defer% AS defer_state, %Validated% AS validated, %Bad% AS bad, %Rely% AS rely";
        // Both texts list their columns in the same order, so a row of one can be compared with a
        // row of the other. The marks stand for expressions that depend on the server type and are
        // filled in below.
        std::wstring viewState =
            L"c.table_name AS table_name, c.constraint_name AS constraint_name, %Generated% AS generated, c.status AS "
            L"enabled, %Defer% AS defer_state, %Validated% AS validated, %Bad% AS bad, %Rely% AS rely";
        // Replaces the marks one after the other. The text is taken by value, so the caller's
        // string changes only by assigning the result.
        const auto fill = [](std::wstring text, const std::vector<std::pair<const wchar_t*, std::wstring>>& values) {
            for (const auto& [name, value] : values)
                text = expand(text, name, value);
            return text;
        };
        // Without a defer column there is no state to read, and constants take its place: not
        // deferrable, validated, not bad, no RELY. Whether a name was generated is derived from
        // the name itself: SYS_C00123 without its digits is SYS_C and is longer than five
        // characters, giving 1, while a constraint called just SYS_C gives 0.
        if (code < 5) {
            const std::vector<std::pair<const wchar_t*, std::wstring>> old = {
                {L"%Defer%", L"0"}, {L"%Validated%", L"1"}, {L"%Bad%", L"0"}, {L"%Rely%", L"0"}};
            sysState = fill(sysState, old);
            viewState = fill(viewState, old);
            sysState = expand(sysState, L"%Generated%",
                              L"decode(rtrim(c.name,'0123456789'), 'SYS_C',decode(sign(length(c.name)-5), 1,1, 0), 0)");
            viewState = expand(viewState, L"%Generated%",
                               L"decode(rtrim(constraint_name,'0123456789'), 'SYS_C',decode(sign(length("
                               L"constraint_name)-5), 1,1, 0), 0)");
        } else {
            // The bits of cdef$.defer: 1 deferrable, 2 initially deferred, 4 validated, 8
            // generated name, 16 bad and 32 RELY. The first two combine into one state, so SAL_CK
            // with both set reads 2, a constraint with bit 1 alone reads 1, and one without bit 1
            // reads 0 whatever bit 2 says.
            sysState =
                fill(sysState, {{L"%Generated%", L"decode(bitand(cd.defer,8), 8,1, 0)"},
                                {L"%Defer%", L"decode(bitand(cd.defer,1), 1,decode(bitand(cd.defer,2), 2,2, 1), 0)"},
                                {L"%Validated%", L"decode(bitand(cd.defer,4), 4,1, 0)"},
                                {L"%Bad%", L"decode(bitand(cd.defer,16), 16,1, 0)"},
                                {L"%Rely%", code < 6 ? L"0" : L"decode(bitand(cd.defer,32), 32,1, 0)"}});
            viewState = fill(
                viewState, {{L"%Generated%", L"decode(c.generated, 'GENERATED NAME',1, 0)"},
                            {L"%Defer%", L"decode(c.deferrable, 'DEFERRABLE',decode(c.deferred, 'DEFERRED',2, 1), 0)"},
                            {L"%Validated%", L"decode(c.validated, 'VALIDATED',1, 0)"},
                            {L"%Bad%", L"decode(c.bad, 'BAD',1, 0)"},
                            {L"%Rely%", code < 6 ? L"0" : L"decode(c.rely, 'RELY',1, 0)"}});
        }
        // Position 3 is enabled, which the base tables answer with 0 or 1 and the view with a
        // status word. The query on the checks puts the owner in front and therefore uses a list
        // with the boolean one place later.
        const std::vector<char> kinds = {'s', 's', 's', 'b', 's', 's', 's', 's', 's'};
        // NOT NULL constraints: type 7 in the base tables, check constraints with a condition in the views.
        const Rows notNull =
            readTyped(*scott,
                      L"SELECT /*+FIRST_ROWS*/ " + sysState +
                          L", NULL AS search_condition FROM sys.con$ c, "
                          L"sys.obj$ o, sys.cdef$ cd WHERE c.con# = cd.con# AND cd.obj# = o.obj# AND cd." +
                          type + L" = 7 AND c.owner# IN (" + number + L") ORDER BY 1, 2",
                      kinds);
        // One for EMPNO of EMP and one for K of IOT_T, the two columns of SCOTT that do not allow
        // NULL. Sorted by table, the one of EMP comes first.
        ASSERT_EQ(notNull.size(), 2u) << code;
        EXPECT_EQ(notNull[0][1].substr(0, 5), L"SYS_C");
        EXPECT_EQ(std::vector<std::wstring>(notNull[0].begin() + 2, notNull[0].end() - 1),
                  (std::vector<std::wstring>{L"1", L"1", L"0", L"1", L"0", L"0"}));
        // Before type 5 the condition of a NOT NULL constraint has the column name without quotes,
        // from 5 on with them.
        const std::wstring condition = code < 5 ? L"EMPNO IS NOT NULL" : L"\"EMPNO\" IS NOT NULL";
        const Rows checks = readTyped(*scott,
                                      L"SELECT /*+FIRST_ROWS*/ c.owner AS owner, " + viewState +
                                          L", c.search_condition FROM sys.dba_constraints c WHERE c.constraint_type = "
                                          L"'C' AND c.owner IN ('SCOTT') ORDER BY 2, 3",
                                      {'s', 's', 's', 's', 'b', 's', 's', 's', 's', 's'});
        // The views show NOT NULL constraints under the same type C as written checks, so SAL_CK
        // joins the two from above. Within EMP it sorts before the generated name, since SAL
        // precedes SYS.
        ASSERT_EQ(checks.size(), 3u) << code;
        EXPECT_EQ(checks[0][2], L"SAL_CK");
        EXPECT_EQ(checks[0].back(), L"sal > 0");
        // With the owner in front, 5 is defer_state, 6 validated and 8 rely. The expected values
        // follow the conditions in addIndexesAndConstraints and have to change together with them.
        EXPECT_EQ(checks[0][5], code < 5 ? L"0" : L"2") << code;
        EXPECT_EQ(checks[0][6], code < 5 ? L"1" : L"0") << code;
        EXPECT_EQ(checks[0][8], code < 6 ? L"0" : L"1") << code;
        EXPECT_EQ(checks[1][2], notNull[0][1]);
        EXPECT_EQ(checks[1].back(), condition);
        // The row of the view without owner and condition must equal that of the base tables
        // without its condition, which covers name, table and the six state columns in one
        // comparison.
        EXPECT_EQ(std::vector<std::wstring>(checks[1].begin() + 1, checks[1].end() - 1),
                  std::vector<std::wstring>(notNull[0].begin(), notNull[0].end() - 1));
        // Keys with their enforcing index: named by the base tables, and by the views from 9.0.
        const Rows baseKeys = run(*scott, L"SELECT /*+CHOOSE*/ " + sysState + L", cd." + type +
                                              L" AS constraint_type, oi.owner# as index_owner, oi.name as "
                                              L"index_name, 1 as flag FROM sys.con$ c, sys.obj$ o, sys.cdef$ cd, "
                                              L"sys.obj$ oi WHERE c.owner# IN (" +
                                              number + L") AND c.con# = cd.con# AND cd.obj# = o.obj# AND cd." + type +
                                              L" IN (2,3) AND cd.enabled = oi.obj#(+) ORDER BY 2")
                                  .rows;
        // cd.enabled holds the object number of the enforcing index, which is how PK_EMP finds its
        // index by that column. PLAIN_UK is disabled and has no such number; the outer join keeps
        // its row, with NULL for the index. The key types are 2 for primary and 3 for unique.
        EXPECT_EQ(
            baseKeys,
            (Rows{{L"EMP", L"PK_EMP", L"0", L"1", L"0", L"1", L"0", L"0", L"2", number, L"PK_EMP", L"1"},
                  {L"PLAIN_T", L"PLAIN_UK", L"0", L"0", L"0", L"1", L"0", L"0", L"3", L"<null>", L"<null>", L"1"}}))
            << code;
        // The view has no index columns before type 9. NULLs keep the positions, and the final
        // flag tells the reader whether the index could be known, 1, or not, 0.
        const std::wstring index =
            code < 9 ? L"NULL as index_owner, NULL as index_name, 0" : L"index_owner, index_name, 1";
        const Outcome viewKeys =
            run(*scott, L"SELECT /*+CHOOSE*/ c.owner AS owner, " + viewState +
                            L", decode(c.constraint_type, 'P',2, 'U',3, 0) AS constraint_type, " + index +
                            L" as flag FROM sys.dba_constraints c WHERE "
                            L"c.constraint_type IN ('P','U') AND c.owner IN ('SCOTT') "
                            L"ORDER BY 3");
        ASSERT_EQ(viewKeys.rows.size(), 2u) << code;
        // Positions 10 and 11 are the owner and name of the index in the row of PK_EMP, which
        // sorts before PLAIN_UK. On older types the same information is still available from the
        // base tables.
        EXPECT_EQ(viewKeys.rows[0][10], code < 9 ? L"<null>" : L"SCOTT") << code;
        EXPECT_EQ(viewKeys.rows[0][11], code < 9 ? L"<null>" : L"PK_EMP") << code;
        EXPECT_EQ(run(*scott, L"SELECT index_name FROM sys.dba_constraints").code, code < 9 ? 904 : 0) << code;
        // Foreign keys, also of other schemas referencing a key of SCOTT.
        const Rows baseForeign =
            run(*scott, L"SELECT /*+FIRST_ROWS*/ c.owner# AS owner, o.name AS table_name, r.owner# AS r_owner, r.name "
                        L"AS r_constraint_name, decode(cd.refact, 1,2, 2,3, 0) AS delete_action FROM sys.con$ c, "
                        L"sys.con$ r, sys.obj$ o, sys.cdef$ cd WHERE ( c.owner# IN (" +
                            number + L") OR ( c.owner# NOT IN (" + number + L") AND r.owner# IN (" + number +
                            L") ) ) AND c.con# = cd.con# AND cd.obj# = o.obj# AND cd." + type +
                            L" = 4 AND cd.rcon# = r.con# ORDER BY 2")
                .rows;
        const Rows viewForeign =
            run(*scott, L"SELECT /*+FIRST_ROWS*/ c.owner AS owner, c.table_name, c.r_owner, c.r_constraint_name, "
                        L"decode(c.delete_rule, 'RESTRICT',1, 'CASCADE',2, 'SET NULL',3, 'SET DEFAULT',4, 0) AS "
                        L"delete_action FROM sys.dba_constraints c WHERE c.constraint_type = 'R' AND c.owner IN "
                        L"('SCOTT') UNION ALL SELECT c.owner, c.table_name, c.r_owner, c.r_constraint_name, "
                        L"decode(c.delete_rule, 'RESTRICT',1, 'CASCADE',2, 'SET NULL',3, 'SET DEFAULT',4, 0) FROM "
                        L"sys.dba_constraints c WHERE c.constraint_type = 'R' AND c.r_owner IN ('SCOTT') AND c.owner "
                        L"NOT IN ('SCOTT') ORDER BY 2")
                .rows;
        // The self reference of EMP and the reference from HR_T. Only two may come back: in the
        // view query the second part of the UNION ALL excludes constraints owned by SCOTT, without
        // which EMP_SELF_FK would be listed twice.
        ASSERT_EQ(baseForeign.size(), 2u) << code;
        EXPECT_EQ(viewForeign,
                  (Rows{{L"SCOTT", L"EMP", L"SCOTT", L"PK_EMP", L"2"}, {L"HR", L"HR_T", L"SCOTT", L"PK_EMP", L"3"}}))
            << code;
        // The first column of the base rows is skipped and the referenced owner compared as a
        // number, because the base query returns user numbers where the view returns names.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(std::vector<std::wstring>(baseForeign[i].begin() + 1, baseForeign[i].end()),
                      (std::vector<std::wstring>{viewForeign[i][1], number, viewForeign[i][3], viewForeign[i][4]}));
        // Constraint columns in key order; check constraints without positions.
        const Rows columns = {{L"PK_EMP", L"1", L"EMPNO"},
                              {L"PLAIN_UK", L"1", L"CODE"},
                              {L"PLAIN_UK", L"2", L"ID"},
                              {L"SAL_CK", L"<null>", L"SAL"}};
        // Leaves out the self reference by its name, while the view query below does so by
        // constraint type R. Both must remove the same constraints, so another foreign key of
        // SCOTT needs to be added to the condition here.
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ c.name AS constraint_name, cc.pos# AS position, col.name AS "
                              L"column_name FROM sys.con$ c, sys.ccol$ cc, sys.col$ col WHERE c.con# = cc.con# AND "
                              L"cc.obj# = col.obj# AND cc.intcol# = col.intcol# AND c.owner# IN (" +
                                  number + L") AND c.name NOT LIKE 'SYS%' AND c.name <> 'EMP_SELF_FK' ORDER BY 1, 2")
                      .rows,
                  columns)
            << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ a.constraint_name, a.position, a.column_name FROM "
                              L"sys.dba_cons_columns a, sys.dba_constraints c WHERE a.owner IN ('SCOTT') AND c.owner = "
                              L"a.owner AND c.constraint_name = a.constraint_name AND c.constraint_type <> 'R' AND "
                              L"a.constraint_name NOT LIKE 'SYS%' ORDER BY 1, 2")
                      .rows,
                  columns)
            << code;
        // The USER views keep the owner column; ALL shows another schema's constraints on a readable table.
        EXPECT_EQ(run(*scott, L"SELECT owner, constraint_name FROM user_cons_columns WHERE table_name = 'PLAIN_T' "
                              L"ORDER BY position")
                      .rows,
                  (Rows{{L"SCOTT", L"PLAIN_UK"}, {L"SCOTT", L"PLAIN_UK"}}));
        ConnectionPtr hr = as(code, L"hr", L"hr");
        // The foreign key of HR points to a key in a schema it cannot fully read, and the view
        // still names that owner and constraint.
        EXPECT_EQ(run(*hr, L"SELECT owner, r_owner, r_constraint_name FROM user_constraints").rows,
                  (Rows{{L"HR", L"SCOTT", L"PK_EMP"}}))
            << code;
        // The reference of SCOTT appears because HR may read EMP. The name of its own constraint
        // is generated, so the expected row takes it from USER_CONSTRAINTS; descending order by
        // owner puts SCOTT first.
        EXPECT_EQ(run(*hr, L"SELECT owner, constraint_name FROM all_constraints WHERE constraint_type = 'R' ORDER "
                           L"BY 1 DESC")
                      .rows,
                  (Rows{{L"SCOTT", L"EMP_SELF_FK"},
                        {L"HR", run(*hr, L"SELECT constraint_name FROM user_constraints").rows.at(0).at(0)}}))
            << code;
    }
}

TEST_F(DictionaryTablesTest, indexesReadTheSameThroughTheBaseTablesAndTheViews)
{
    // Starts at 6, the first type that has the function-based index in the fixture. The base query
    // gains or loses parts at 9, 12 and 14, and each of these has a type on both sides here.
    for (const int code : {6, 8, 9, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring number = scottNumber(*scott);
        std::wstring base =
            L"SELECT /*+CHOOSE*/ o.owner# AS index_owner, o.name AS index_name, io.owner# AS table_owner, io.name AS "
            L"table_name, decode(bitand(i.property,1), 0,0, 1,1) AS is_unique, decode(bitand(i.property, 16), 0,0, 1) "
            L"AS function_based, decode(i.type#, 1,decode(bitand(i.property,4), 0,0, 4,1), 0) AS reversed, "
            L"decode(i.type#, 1,1, 2,2, 3,3, 4,4, 5,5, 6,6, 7,7, 8,8, 9,9, 0) AS index_type, i.spare2 AS "
            L"prefix_length, decode(i.type#, 4,mod(i.pctthres$,256), to_number(NULL)) AS pct_threshold, i.trunccnt "
            L"AS include_column, decode(bitand(i.property,2), 2,to_number(NULL), decode(bitand(i.flags,4), 0,1, 0)) "
            L"AS logging, ";
        // The status is 0 for unusable, 1 for valid, 2 for in progress and 3 for a partitioned
        // index, which has no status of its own. From 9 on a partitioned index of type 9 is looked
        // at separately and answers 1 or 2 instead.
        base += at(code < 9,
                   L"decode(bitand(i.property,2), 2,3, decode(bitand(i.flags,1), 1,0, decode(bitand(i.flags,8), 8,2, "
                   L"1)))",
                   L"decode(bitand(i.property,2), 2, decode(i.type#, 9,decode(bitand(i.flags,8), 8,2, 1), 3), "
                   L"decode(bitand(i.flags,1), 1,0, decode(bitand(i.flags,8), 8,2, 1)))");
        base += L" AS status, decode(bitand(i.property,2), 2,1, 0) AS partitioned, decode(bitand(o.flags,2), 2,1, 0) "
                L"AS temporary, decode(bitand(o.flags,16), 16,1, 0) AS secondary, decode(bitand(o.flags,4), 4,1, 0) AS "
                L"generated, decode(i.analyzetime, NULL,0, 1) AS analyzed, ";
        base += at(code < 9, L"0", L"decode(bitand(i.property,1024), 1024,1, 0)");
        base +=
            L" AS join_index, ito.owner# AS ityp_owner, ito.name AS ityp_name, decode(i.degree, "
            L"to_number(NULL),1, 32767,to_number(NULL), i.degree) AS degree, decode(i.instances, to_number(NULL),1, "
            L"32767,to_number(NULL), i.instances) AS instances, decode(bitand(i.property,2), 0,i.pctfree$) AS "
            L"pct_free, decode(bitand(i.property,2), 0,i.initrans) AS ini_trans";
        // Left out from type 12 on, which shortens the row by one. Positions from 25 onwards
        // therefore move, and the checks below address later columns from the end of the row.
        base += at(code < 12, L", decode(bitand(i.property,2), 0,i.maxtrans) AS max_trans", L"");
        base += L", s.iniexts * ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), 1,to_number(NULL), "
                L"s.extsize * ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, "
                L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase, decode(bitand(ts.flags,32), "
                L"32,to_number(NULL), decode(bitand(o.flags,2), 2,1, decode(s.lists, 0,1, s.lists))) AS freelists, "
                L"decode(bitand(o.flags,2), 2,0, decode(s.cachehint, 0,0, 1,1, 2,2, -1)) AS buffer_pool, ";
        base += at(code < 14, L"decode(bitand(i.property,34), 0,decode(i.type#, 9,NULL, ts.name))",
                   L"decode(bitand(i.property,34), 0,decode(i.type#, 9,NULL, ts.name), 2,NULL, decode(i.ts#, 0,NULL, "
                   L"ts.name))");
        base += L" AS tablespace_name FROM sys.ts$ ts, sys.seg$ s, sys.obj$ io, sys.ind$ i, sys.obj$ o, sys.obj$ ito "
                L"WHERE io.owner# IN (" +
                number + L") AND io.type# IN (2,3) AND o.type# = 1";
        // Removes indexes in the recycle bin from type 12 on; the view query excludes them through
        // DROPPED. Both conditions start at the same type, as the two results are compared.
        base += at(code >= 12, L" AND bitand(o.flags,128) = 0", L"");
        base += L" AND o.obj# = i.obj# AND i.bo# = io.obj#";
        base += at(code >= 9, L" AND bitand(i.flags,4096) = 0", L"");
        base += L" AND i.ts# = ts.ts#(+) AND i.file# = s.file#(+) AND i.block# = s.block#(+) AND i.ts# = s.ts# (+) "
                L"AND i.indmethod# = ito.obj#(+) ORDER BY 2";
        // The view's words are turned into the numbers of the base query. Removing FUNCTION-BASED
        // from INDEX_TYPE lets FUNCTION-BASED NORMAL count as type 1, the way the base table
        // stores it, and function_based is taken from FUNCIDX_STATUS. instr returns the position
        // of NORMAL/REV, which is 1 for a reversed index and 0 for a bitmap.
        std::wstring view =
            L"SELECT /*+CHOOSE*/ owner AS index_owner, index_name, table_owner, table_name, decode(uniqueness, "
            L"'NONUNIQUE',0, 'UNIQUE',1) AS is_unique, decode(funcidx_status,NULL,0,1) AS function_based, "
            L"instr(index_type,'NORMAL/REV') AS reversed, decode(replace(index_type,'FUNCTION-BASED '),'NORMAL',1,"
            L"'NORMAL/REV',1,'BITMAP',2,'CLUSTER',3,'IOT - TOP',4,'IOT - NESTED',5,'SECONDARY',6,'ANSI',7,'LOB',8,"
            L"'DOMAIN',9,0) AS index_type, prefix_length AS prefix_length, pct_threshold AS pct_threshold, "
            L"include_column AS include_column, logging AS logging, decode(status, 'VALID',1, 'INPROGRS',2, 'N/A',3, "
            L"'UNUSABLE',0, -1) AS status, partitioned AS partitioned, temporary AS temporary, secondary AS "
            L"secondary, generated AS generated, decode(last_analyzed, NULL,0, 1) AS analyzed, ";
        view += at(code < 9, L"0", L"join_index");
        view += L" AS join_index, ityp_owner AS ityp_owner, ityp_name AS ityp_name, decode(degree,'DEFAULT',"
                L"to_number(NULL),to_number(degree)) AS degree, decode(instances,'DEFAULT',to_number(NULL),"
                L"to_number(instances)) AS instances, pct_free, to_number(NULL) AS pct_used, ini_trans";
        view += at(code < 12, L", max_trans", L"");
        view += L", initial_extent, next_extent, min_extents, max_extents, pct_increase, freelists AS freelists, "
                L"decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS buffer_pool, tablespace_name FROM "
                L"sys.dba_indexes WHERE table_owner IN ('SCOTT')";
        view += at(code >= 12, L" AND dropped != 'YES'", L"");
        view += L" ORDER BY 2";
        // 34 columns with max_trans and 33 without. The booleans are logging, partitioned,
        // temporary, secondary, generated and join_index; they lie before max_trans and keep their
        // positions on each profile.
        std::vector<char> kinds(code < 12 ? 34 : 33, 's');
        for (const std::size_t flag : {11u, 13u, 14u, 15u, 16u, 18u})
            kinds[flag] = 'b';
        std::vector<char> viewKinds = kinds;
        // The view query has an additional pct_used after pct_free, at position 24. A kind is
        // inserted there for reading, and the value is erased again before the rows are compared.
        viewKinds.insert(viewKinds.begin() + 24, 's');
        Rows fromBase = readTyped(*scott, base, kinds);
        Rows fromView = readTyped(*scott, view, viewKinds);
        // The views give names where the base tables give user numbers, and no PCT_USED.
        for (auto& row : fromBase) {
            // Positions 0 and 2 are the owners of the index and of its table. A number other than
            // that of SCOTT is left as it is and would make the comparison fail.
            for (const std::size_t owner : {0u, 2u})
                row[owner] = row[owner] == number ? L"SCOTT" : row[owner];
        }
        for (auto& row : fromView)
            row.erase(row.begin() + 24);
        EXPECT_EQ(fromBase, fromView) << code << ": " << narrow(base);
        std::vector<std::wstring> names;
        for (const auto& row : fromView)
            names.push_back(row[1]);
        // The indexes on tables of SCOTT. SCOTT_ON_HR is missing since its table belongs to HR,
        // and the disabled PLAIN_UK contributes no index.
        std::vector<std::wstring> expected = {L"EMP_FBI", L"IOT_PK", L"PK_EMP", L"PLAIN_BMP", L"PLAIN_REV"};
        EXPECT_EQ(names, expected) << code;
        // The comparison above does not end the test, so this prevents the checks by position from
        // reaching rows that are not there, and goes on with the next server type.
        if (fromView.size() != expected.size())
            continue;
        // EMP_FBI: function-based; IOT_PK: IOT - TOP with its threshold and INCLUDING column; PLAIN_BMP: bitmap,
        // unusable, no logging, DEFAULT degree; PLAIN_REV: reverse and analyzed.
        EXPECT_EQ(fromView[0][5], L"1");
        // Index type, prefix length, threshold and include column, positions 7 to 10. Type 4 is
        // the top index of an index-organized table, the one type for which the base query returns
        // a threshold.
        EXPECT_EQ(std::vector<std::wstring>(fromView[1].begin() + 7, fromView[1].begin() + 11),
                  (std::vector<std::wstring>{L"4", L"<null>", L"30", L"2"}));
        EXPECT_EQ(fromView[2][4], L"1");
        // The buffer pool, counted from the end because max_trans shifts it on older types. PK_EMP
        // was put in the Recycle pool, number 2.
        EXPECT_EQ(fromView[2][fromView[2].size() - 2], L"2") << code;
        EXPECT_EQ(fromView[3][7], L"2");
        EXPECT_EQ(fromView[3][11], L"0");
        EXPECT_EQ(fromView[3][12], L"0");
        // Degree was left empty for the bitmap index. The view says DEFAULT, and the query turns
        // that into NULL, as the base query does with 32767.
        EXPECT_EQ(fromView[3][21], L"<null>");
        EXPECT_EQ(fromView[4][6], L"1");
        EXPECT_EQ(fromView[4][17], L"1");
        // The spellings of the views: INDEX_TYPE, and DEGREE without padding.
        EXPECT_EQ(run(*scott, L"SELECT index_name, index_type, degree, status FROM user_indexes ORDER BY 1").rows,
                  (Rows{{L"EMP_FBI", L"FUNCTION-BASED NORMAL", L"1", L"VALID"},
                        {L"IOT_PK", L"IOT - TOP", L"1", L"VALID"},
                        {L"PK_EMP", L"NORMAL", L"1", L"VALID"},
                        {L"PLAIN_BMP", L"BITMAP", L"DEFAULT", L"UNUSABLE"},
                        {L"PLAIN_REV", L"NORMAL/REV", L"1", L"VALID"},
                        {L"SCOTT_ON_HR", L"NORMAL", L"1", L"VALID"}}));
        // Index columns: the function-based and the descending column are hidden columns of the table.
        const std::wstring oldColumns =
            L"SELECT /*+CHOOSE*/ idx.name AS index_name, ic.pos# AS column_position, base.name AS table_name, "
            L"decode(bitand(c.property,524289), 1,ac.name, 524288,ac.name, c.name) AS column_name, "
            L"decode(bitand(c.property,131072), 131072,1, 0) AS descend FROM sys.col$ c, sys.obj$ idx, sys.obj$ base, "
            L"sys.icol$ ic, sys.ind$ i, sys.attrcol$ ac WHERE base.owner# IN (" +
            number +
            L") AND base.type# IN (2,3) AND i.bo# = base.obj# AND i.type# IN (1,2,3,4,6,7,9) AND idx.obj# = i.obj# "
            L"AND ic.obj# = idx.obj# AND ic.bo# = c.obj# AND ic.intcol# = c.intcol# AND c.obj# = ac.obj#(+) AND "
            L"c.intcol# = ac.intcol#(+) ORDER BY 1, 2";
        // Below 9 the index column is found through ic.intcol# alone. From 9 on a join index,
        // marked by bit 1024 of the property, keeps the number in ic.spare2 instead, and the table
        // is taken from ic.bo#, as its columns may belong to a table other than the one indexed.
        const Rows columns =
            code < 9 ? run(*scott, oldColumns).rows
                     : run(*scott, L"SELECT /*+CHOOSE*/ idx.name AS index_name, ic.pos# AS column_position, "
                                   L"t.name AS table_name, decode(ac.name,NULL,c.name,ac.name) AS column_name, "
                                   L"decode(bitand(c.property,131072), 131072,1, 0) AS descend FROM sys.col$ c, "
                                   L"sys.obj$ idx, sys.obj$ base, sys.obj$ t, sys.icol$ ic, sys.ind$ i, "
                                   L"sys.attrcol$ ac WHERE base.owner# IN (" +
                                       number +
                                       L") AND base.type# IN (2,3) AND i.bo# = base.obj# AND i.type# IN "
                                       L"(1,2,3,4,6,7,9) AND idx.obj# = i.obj# AND ic.obj# = idx.obj# AND "
                                       L"ic.bo# = t.obj# AND ic.bo# = c.obj# AND decode(bitand(i.property,1024), "
                                       L"0,ic.intcol#, ic.spare2) = c.intcol# AND c.obj# = ac.obj#(+) AND "
                                       L"c.intcol# = ac.intcol#(+) ORDER BY 1, 2")
                           .rows;
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ index_name, column_position, table_name, column_name, "
                              L"decode(descend, 'DESC',1, 0) AS descend FROM sys.dba_ind_columns WHERE ( index_owner, "
                              L"index_name ) IN ( SELECT owner, index_name FROM sys.dba_indexes WHERE table_owner IN "
                              L"('SCOTT') ) ORDER BY 1, 2")
                      .rows,
                  columns)
            << code;
        // Two columns in EMP_FBI and one in each of the other four indexes.
        ASSERT_EQ(columns.size(), 6u) << code;
        // The expression UPPER("ENAME") is held by a hidden column with a system name, so the
        // index column list shows that name and not ENAME. The text comes from the expressions
        // query below.
        EXPECT_EQ(columns[0][3].substr(0, 6), L"SYS_NC");
        // SAL was declared descending in EMP_FBI, and bit 131072 of its column property says so.
        EXPECT_EQ(columns[1][4], L"1");
        // A descending column counts as an expression as well: SAL has its quoted name as text,
        // next to the real expression on ENAME. In the base tables both are the default$ text of
        // the hidden column.
        const Rows expressions = {{L"EMP_FBI", L"1", L"UPPER(\"ENAME\")"}, {L"EMP_FBI", L"2", L"\"SAL\""}};
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ idx.name AS index_name, ic.pos# AS column_position, c.default$ AS "
                              L"column_expression FROM sys.col$ c, sys.obj$ idx, sys.obj$ base, sys.icol$ ic, sys.ind$ "
                              L"i WHERE bitand(ic.spare1,1) = 1 AND ic.bo# = c.obj# AND ic.intcol# = c.intcol# AND "
                              L"ic.bo# = base.obj# AND ic.obj# = idx.obj# AND idx.obj# = i.obj# AND i.type# IN "
                              L"(1,2,3,4,6,7,9) AND base.owner# IN (" +
                                  number + L") ORDER BY 1, 2")
                      .rows,
                  expressions)
            << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+FIRST_ROWS*/ index_name, column_position, column_expression FROM "
                              L"sys.dba_ind_expressions WHERE table_owner IN ('SCOTT') ORDER BY 1, 2")
                      .rows,
                  expressions)
            << code;
        // Without dictionary access: the user's own indexes, and in ALL another user's index on its table.
        ConnectionPtr hr = as(code, L"hr", L"hr");
        EXPECT_EQ(run(*hr, L"SELECT index_name, table_owner FROM user_indexes").rows, (Rows{{L"HR_T_IX", L"HR"}}));
        // Shows that ALL_INDEXES goes by the table: HR owns HR_T and therefore sees the index
        // SCOTT created on it.
        EXPECT_EQ(
            run(*hr, L"SELECT owner, index_name FROM all_indexes WHERE table_owner = user AND owner != user").rows,
            (Rows{{L"SCOTT", L"SCOTT_ON_HR"}}));
        EXPECT_EQ(run(*hr, L"SELECT index_name, column_name FROM user_ind_columns").rows, (Rows{{L"HR_T_IX", L"ID"}}));
        EXPECT_EQ(run(*hr, L"SELECT index_owner FROM user_ind_columns").code, 904);
    }
}

TEST_F(DictionaryTablesTest, lobStorageReadsTheSameThroughTheBaseTablesAndTheViews)
{
    // The base query has separate forms below 9, from 9, from 10 and from 12, and the list holds a
    // type for each of them.
    for (const int code : {6, 9, 10, 12, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring lobs = run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'LOBS'").rows.at(0).at(0);
        // The columns of both queries are owner, table, column, segment, generated, index, chunk,
        // percentage, retention, free pools, cache, logging, in row, format, partitioned and
        // tablespace, positions 0 to 15. For an attribute of an object column, bit 1 of the
        // property selects the name from attrcol$.
        std::wstring base = L"SELECT /*+CHOOSE*/ o.owner# AS owner, o.name AS table_name, decode(bitand(c.property,1), "
                            L"1,ac.name, c.name) AS column_name, lo.name AS segment_name, decode(bitand(lo.flags,4), "
                            L"4,1, 0) AS generated, io.name AS index_name, ";
        if (code < 9) {
            base +=
                L"l.chunk * ts.blocksize AS chunk, l.pctversion$ AS pctversion, to_number(NULL) AS retention, "
                L"to_number(NULL) AS freepools, decode(l.flags, 0,2, 1) AS cache, decode(bitand(l.flags,2), 2,0, 1) "
                L"AS logging, decode(bitand(l.property,2), 2,1, 0) AS in_row, 0 AS format, 0 AS partitioned, NULL "
                L"AS tablespace_name FROM sys.obj$ o, sys.col$ c, sys.attrcol$ ac, sys.lob$ l, sys.obj$ lo, "
                L"sys.obj$ io, sys.ts$ ts WHERE o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# = l.intcol# AND "
                L"l.lobj# = lo.obj# AND l.ind# = io.obj# AND l.ts# = ts.ts# AND c.obj# = ac.obj#(+) AND c.intcol# "
                L"= ac.intcol#(+) AND bitand(c.property,32768) != 32768";
        } else {
            // From type 12 on bit 8 of the LOB property selects the block size of the owner's
            // temporary tablespace, read as ts1, because the chunk is counted in blocks of the
            // tablespace that really holds it.
            base += at(code < 12, L"l.chunk * ts.blocksize",
                       L"l.chunk * decode(bitand(l.property,8), 8,ts1.blocksize, ts.blocksize)");
            base += L" AS chunk, ";
            // 101 and 102 are stored in place of a percentage and become NULL from type 10 on.
            // Below that the stored number passes through, which is why BODY is expected to show
            // 101 there.
            base += at(code < 10, L"l.pctversion$",
                       L"decode(l.pctversion$, 101,to_number(NULL), 102,to_number(NULL), l.pctversion$)");
            base += L" AS pctversion, ";
            base += at(code < 10, L"to_number(NULL)", L"decode(l.retention, -1,to_number(NULL), l.retention)");
            base += L" AS retention, ";
            // Three stored numbers, 0, 65534 and 65535, mean that no free pools were set and
            // become NULL. The 4 of BODY passes through.
            base += at(code < 10, L"to_number(NULL)",
                       L"decode(l.freepools, 0,to_number(NULL), 65534,to_number(NULL), 65535,to_number(NULL), "
                       L"l.freepools)");
            // Cache and logging share their flag bits. BODY, with CACHE READS and no logging,
            // matches value 16 in both masks: 27 gives cache 3 and 18 gives logging 0. PIC is
            // cached and logged, has none of these bits and falls to the defaults, 2 and 1.
            base += L" AS freepools, decode(bitand(l.flags,27), 1,1, 2,1, 8,3, 16,3, 2) AS cache, "
                    L"decode(bitand(l.flags,18), 2,0, 16,0, 1) AS logging, decode(bitand(l.property,2), 2,1, 0) AS "
                    L"in_row, ";
            // A BLOB, type 113, has no character format and reads 0. Other LOBs read 1 or 2 by bit
            // 512, and BODY is expected to be 2.
            base += at(code < 12, L"0", L"decode(c.type#, 113,0, decode(bitand(l.property,512), 512,1, 2))");
            base += L" AS format, ";
            base += at(code < 12, L"0", L"decode(bitand(ta.property,32), 32,1, 0)");
            base += L" AS partitioned, ";
            base += at(code < 12, L"NULL", L"decode(bitand(l.property,8), 8,ts1.name, ts.name)");
            base += L" AS tablespace_name FROM sys.obj$ o, sys.col$ c, sys.attrcol$ ac, sys.tab$ ta, sys.lob$ l, "
                    L"sys.obj$ lo, sys.obj$ io, sys.ts$ ts";
            // The owner's row in user$ leads to its temporary tablespace, which the chunk and
            // tablespace expressions need from type 12 on. The join to the LOB's own tablespace
            // becomes an outer join at the same point, so a LOB without one keeps its row.
            base += at(code < 12, L"", L", sys.user$ u, sys.ts$ ts1");
            base += L" WHERE o.obj# = c.obj# AND c.obj# = l.obj# AND c.intcol# = l.intcol# AND l.lobj# = lo.obj# AND "
                    L"l.ind# = io.obj#";
            base += at(code < 12, L" AND l.ts# = ts.ts#",
                       L" AND l.ts# = ts.ts#(+) AND u.tempts# = ts1.ts# AND o.owner# = u.user#");
            base += L" AND c.obj# = ac.obj#(+) AND c.intcol# = ac.intcol#(+) AND bitand(c.property,32768) != 32768 AND "
                    L"o.obj# = ta.obj# AND bitand(ta.property, 32) != 32";
        }
        // Sorted by column name, so the path of the PHOTO attribute, which begins with a quotation
        // mark, comes before BODY and PIC. The checks by row number below depend on this.
        base += L" AND (o.owner# IN (" + lobs + L")) ORDER BY 3";
        // The view has no column for a generated name, so the name is taken apart. For
        // SYS_LOB0000000042C00002$$ the first seven characters, the last two and the middle
        // without its digits give SYS_LOB, $$ and C, which together match the pattern. PIC_SEG
        // does not match and gives 0.
        std::wstring view =
            L"SELECT /*+CHOOSE*/ l.owner, l.table_name, l.column_name, l.segment_name, decode(substr(l.segment_name,1,"
            L"7)||substr(l.segment_name,-2,2)||ltrim(rtrim(substr(l.segment_name,8,length(l.segment_name)-9),"
            L"'0123456789'),'0123456789'), 'SYS_LOB$$C',decode(sign(length(l.segment_name)-11), 1,1, 0), 0) AS "
            L"generated, l.index_name, l.chunk, l.pctversion, ";
        view += at(code < 10, L"to_number(NULL)", L"l.retention");
        view += L" AS retention, ";
        view += at(code < 10, L"to_number(NULL)", L"l.freepools");
        view += L" AS freepools, ";
        view += at(code < 9, L"decode(l.cache,'NO',1,'YES',2)", L"decode(l.cache,'NO',1,'YES',2,'CACHEREADS',3)");
        view += L" AS cache, ";
        view += at(code < 10, L"l.logging", L"decode(l.logging, 'YES',1, 'NO',0)");
        view += L" AS logging, l.in_row, ";
        // The second word ends in a blank because the view stores it so, which a check further
        // down confirms. Without the blank the decode would not match and BODY would read 0.
        view += at(code < 12, L"0", L"decode(l.format, 'ENDIAN SPECIFIC',1, 'ENDIAN NEUTRAL ',2, 0)");
        view += L" AS format, ";
        view += at(code < 12, L"0", L"l.partitioned");
        view += L" AS partitioned, ";
        view += at(code < 12, L"NULL", L"tablespace_name");
        view += L" AS tablespace_name FROM sys.dba_lobs l WHERE l.owner IN ('LOBS') ORDER BY 3";
        std::vector<char> kinds(16, 's');
        // Logging, in_row and, at 14, partitioned. Depending on the type the view answers them
        // with YES and NO or with a number, and the boolean getter reads both.
        kinds[11] = 'b';
        kinds[12] = 'b';
        kinds[14] = 'b';
        Rows fromBase = readTyped(*scott, base, kinds);
        const Rows fromView = readTyped(*scott, view, kinds);
        for (auto& row : fromBase)
            row[0] = row[0] == lobs ? L"LOBS" : row[0];
        EXPECT_EQ(fromBase, fromView) << code << ": " << narrow(base);
        // Stops here unless BODY, PIC and the PHOTO attribute are all present, since the rows are
        // read by position from now on.
        ASSERT_EQ(fromView.size(), 3u) << code;
        const bool late = code >= 10;
        const bool newest = code >= 12;
        EXPECT_EQ(fromView[0][2], L"\"HOME\".\"PHOTO\"");
        EXPECT_EQ(fromView[0][4], L"1");
        // The names of segment and index contain numbers that are not known beforehand, so the row
        // is compared with its own values there and their beginnings are checked afterwards. The
        // remaining values come from buildTables; retention, free pools, format and tablespace are
        // expected from the type at which the query can read them.
        EXPECT_EQ(fromView[1],
                  (std::vector<std::wstring>{L"LOBS", L"DOCS", L"BODY", fromView[1][3], L"1", fromView[1][5], L"32768",
                                             late ? L"<null>" : L"101", late ? L"900" : L"<null>",
                                             late ? L"4" : L"<null>", code >= 9 ? L"3" : L"1", L"0", L"0",
                                             newest ? L"2" : L"0", L"0", newest ? L"UNIFORM_TS" : L"<null>"}))
            << code;
        EXPECT_EQ(fromView[1][3].substr(0, 7), L"SYS_LOB");
        EXPECT_EQ(fromView[1][5].substr(0, 6), L"SYS_IL");
        // The contrast to BODY: names given explicitly, so generated is 0, a percentage of 20 in
        // place of a retention, one block of 8192 as chunk, cached, logged and stored in the row.
        EXPECT_EQ(fromView[2], (std::vector<std::wstring>{L"LOBS", L"DOCS", L"PIC", L"PIC_SEG", L"0", L"PIC_IDX",
                                                          L"8192", L"20", L"<null>", L"<null>", L"2", L"1", L"1", L"0",
                                                          L"0", newest ? L"DICT_TS" : L"<null>"}))
            << code;
        if (newest) {
            EXPECT_EQ(run(*scott, L"SELECT format, cache FROM sys.dba_lobs WHERE column_name = 'BODY'").rows,
                      (Rows{{L"ENDIAN NEUTRAL ", L"CACHEREADS"}}));
        }
        // A nested table is a secondary object; read from the base tables it contributes no columns.
        EXPECT_EQ(
            run(*scott, L"SELECT table_name, nested, secondary FROM sys.dba_tables WHERE owner = 'LOBS' ORDER BY 1")
                .rows,
            (Rows{{L"DOCS", L"NO", L"N"}, {L"TAGGED", L"NO", L"N"}, {L"TAGS_NT", L"YES", L"Y"}}));
        // The same three tables through the base tables: bit 8192 of the table property marks
        // nested storage, and bit 16 of the object flags a secondary object. TAGS_NT must have
        // both.
        EXPECT_EQ(run(*scott, L"SELECT o.name, decode(bitand(t.property,8192), 8192,1, decode(bitand(t.property,1), "
                              L"0,0, 1)) AS nested, decode(bitand(o.flags,16), 0,0, 16,1, 0) AS secondary FROM "
                              L"sys.tab$ t, sys.obj$ o WHERE o.obj# = t.obj# AND o.owner# IN (" +
                                  lobs + L") ORDER BY 1")
                      .rows,
                  (Rows{{L"DOCS", L"0", L"0"}, {L"TAGGED", L"0", L"0"}, {L"TAGS_NT", L"1", L"1"}}));
        // The nested table is linked to its parent's column.
        EXPECT_EQ(
            run(*scott, L"SELECT op.name AS parent, c.name AS col, nt.name AS nested FROM sys.ntab$ n, sys.obj$ op, "
                        L"sys.col$ c, sys.obj$ nt WHERE op.obj# = n.obj# AND c.obj# = n.obj# AND c.intcol# = "
                        L"n.intcol# AND nt.obj# = n.ntab# AND op.owner# IN (" +
                            lobs + L")")
                .rows,
            (Rows{{L"TAGGED", L"TAGS", L"TAGS_NT"}}));
        // Both TAGGED and TAGS_NT match the name pattern. The NOT EXISTS removes the nested table
        // by bit 8192, so COLUMN_VALUE does not appear and TAGS is the single column left; bit 512
        // does the same for overflow tables.
        EXPECT_EQ(
            run(*scott, L"SELECT c.name FROM sys.col$ c, sys.obj$ o WHERE o.obj# = c.obj# AND "
                        L"bitand(c.property,32) = 0 AND o.owner# IN (" +
                            lobs +
                            L") AND ( o.type# = 2 AND NOT EXISTS ( SELECT NULL FROM sys.tab$ t WHERE t.obj# = o.obj# "
                            L"AND ( bitand(t.property,512) = 512 OR bitand(t.property,8192) = 8192 ))) AND o.name "
                            L"LIKE 'TAG%'")
                .rows,
            (Rows{{L"TAGS"}}));
        EXPECT_EQ(
            run(*scott, L"SELECT data_type, data_type_owner FROM sys.dba_tab_columns WHERE table_name = 'TAGGED'").rows,
            (Rows{{L"TAGS_T", L"LOBS"}}));
        // The LOB indexes are indexes of type LOB; a key without an index of its own gets one.
        EXPECT_EQ(run(*scott, L"SELECT index_type, generated, uniqueness FROM sys.dba_indexes WHERE owner = 'LOBS' "
                              L"ORDER BY 2, 1")
                      .rows,
                  (Rows{{L"LOB", L"N", L"UNIQUE"},
                        {L"NORMAL", L"N", L"UNIQUE"},
                        {L"LOB", L"Y", L"UNIQUE"},
                        {L"LOB", L"Y", L"UNIQUE"}}));
        // The view names the enforcing index from type 9 on. Joining it to DBA_INDEXES shows that
        // the index made for DOCS_UK really exists and lies on DOCS.
        if (code >= 9) {
            EXPECT_EQ(run(*scott,
                          L"SELECT c.index_name, i.table_name FROM sys.dba_constraints c, sys.dba_indexes i WHERE "
                          L"i.owner = c.index_owner AND i.index_name = c.index_name AND c.owner = 'LOBS'")
                          .rows,
                      (Rows{{L"DOCS_UK", L"DOCS"}}));
        }
    }
}
