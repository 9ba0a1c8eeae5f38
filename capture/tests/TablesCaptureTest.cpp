// Tablespaces, segment attributes, clusters, tables, external and XMLType tables captured from emulated databases.
#include "CaptureTestSupport.h"

#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/IotOverflow.h"
#include "schema/ObjectTable.h"
#include "schema/Schema.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/XmlTypeTable.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;

using orvo::capture::test::column;
using orvo::capture::test::makeTable;

// Sets up the account that open() connects with, so each fixture build here has to call it. The
// code picks the privilege: a server type of 8 gets SELECT ANY TABLE, while 10 gets SELECT ANY
// DICTIONARY.
void addLogins(Builder& builder, int serverType)
{
    builder.addRole("CONNECT", {"CREATE SESSION"});
    Builder::User dict{"DICT",
                       "dict",
                       "SYSTEM",
                       "SYSTEM",
                       {serverType < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY", "ALTER SESSION"},
                       {"CONNECT"}};
    dict.sysdba = true;
    builder.addUser(dict);
}

/// Four kinds of tablespace and the tables, clusters, external and XMLType tables of HR.
void buildTables(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // The server type decides what the fixture holds. At 5 there is no mapping table, external
    // table or XMLType table; at 10 all three are built. Tests that look for these tables
    // therefore have to run on a high enough type.
    const int code = profile.serverType();
    Builder builder(file, profile);
    // Each tablespace makes readSegmentAttributes() keep a different part of the storage values:
    // SYSTEM loses the free lists, ASSM_TS everything but the buffer pool, UNI_TS everything but
    // the initial extent, and DICT_TS can keep the full set. The rows of SegmentAttributeCases
    // refer to these names.
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addTablespace({"ASSM_TS", true, Builder::Allocation::System, true});
    builder.addTablespace({"DICT_TS", false, Builder::Allocation::User});
    builder.addTablespace({"UNI_TS", true, Builder::Allocation::Uniform});
    addLogins(builder, code);
    builder.addUser({"HR", "hr", "DICT_TS", "SYSTEM", {}, {"CONNECT"}});
    builder.addUser({"ARCHIVE", "archive", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});

    Builder::Table compressed = makeTable("HR", "COMP_HEAP", {column("ID", "NUMBER")});
    compressed.segment.tablespace = "ASSM_TS";
    compressed.compressed = true;
    // An empty degree and an empty instance count have to reach the model as null rather than as 1
    // or 0, which TablesModes checks on this table.
    compressed.degree = std::nullopt;
    compressed.instances = std::nullopt;
    builder.addTable(compressed);

    Builder::Table stored = makeTable("HR", "STORED_HEAP", {column("ID", "NUMBER")});
    // The order here differs from the one describe() writes. After the tablespace come pct_free
    // 20, pct_used 50, ini_trans 2 and max_trans 100, then the extents, pct_increase 10, three
    // free lists and two groups. The model text therefore reads block=2,100,20,50
    // storage=131072,262144,2,50,10,3,2. No value repeats a neighbour that it could be mistaken
    // for, so a swapped column shows up.
    stored.segment = {"DICT_TS", 20, 50, 2, 100, 131072, 262144, 2, 50, 10, 3, 2, Builder::BufferPool::Keep};
    stored.logging = false;
    stored.cache = true;
    stored.degree = 4;
    stored.instances = 2;
    builder.addTable(stored);

    Builder::Table temp = makeTable("HR", "TEMP_T", {column("X", "NUMBER")});
    temp.kind = Builder::TableKind::Temporary;
    temp.preserveRows = true;
    builder.addTable(temp);

    Builder::Table iot = makeTable("HR", "IOT_T", {{"K", "NUMBER", false, {}, false}, column("V", "VARCHAR2(100)")});
    iot.kind = Builder::TableKind::IndexOrganized;
    // The overflow segment has to exist before its fields are set through the arrow. Its pct_free
    // of 15 lets the test tell the overflow attributes from those of the table itself.
    iot.overflow = Builder::Segment{};
    iot.overflow->tablespace = "DICT_TS";
    iot.overflow->pctFree = 15;
    iot.mappingTable = code >= 6;
    builder.addTable(iot);

    Builder::Cluster indexCluster;
    indexCluster.owner = "HR";
    indexCluster.name = "IDX_CLU";
    indexCluster.columns = {column("K", "NUMBER")};
    indexCluster.segment.tablespace = "DICT_TS";
    indexCluster.keySize = 600;
    builder.addCluster(indexCluster);
    Builder::Cluster hashCluster;
    hashCluster.owner = "HR";
    hashCluster.name = "HASH_CLU";
    hashCluster.kind = Builder::ClusterKind::Hash;
    hashCluster.columns = {column("K", "NUMBER")};
    hashCluster.segment.tablespace = "DICT_TS";
    hashCluster.hashKeys = 101;
    hashCluster.hashExpression = "MOD(K, 101)";
    hashCluster.singleTable = false;
    // Only the degree is cleared; the instance count keeps its default, which the test reads back
    // as 1. The pair shows that the two parts of the parallel clause are captured independently.
    hashCluster.degree = std::nullopt;
    builder.addCluster(hashCluster);
    Builder::Table inIndex = makeTable("HR", "IN_IDX", {column("K", "NUMBER"), column("V", "NUMBER")});
    // No cluster owner is given here, unlike in buildOddTables(), so the cluster is found in the
    // table's own schema, HR.
    inIndex.cluster = "IDX_CLU";
    inIndex.clusterColumns = {"K"};
    builder.addTable(inIndex);
    Builder::Table inHash = makeTable("HR", "IN_HASH", {column("K", "NUMBER")});
    inHash.cluster = "HASH_CLU";
    inHash.clusterColumns = {"K"};
    builder.addTable(inHash);

    builder.addObjectType("HR", "TAGS_T", true);
    builder.addTable(makeTable("HR", "TAGGED", {column("TAGS", "TAGS_T")}));
    Builder::Table nested = makeTable("HR", "TAGS_NT", {column("COLUMN_VALUE", "VARCHAR2(20)")});
    // The parent and parent column tie this table to TAGGED.TAGS. It still appears in the model as
    // a table of its own, with organisation 6.
    nested.nested = true;
    nested.parent = "TAGGED";
    nested.parentColumn = "TAGS";
    builder.addTable(nested);

    // The type belongs to ARCHIVE on purpose: open() puts only HR in scope, so POINTS refers to a
    // schema that is not captured itself.
    builder.addObjectType("ARCHIVE", "POINT_T");
    Builder::Table points = makeTable("HR", "POINTS", {column("X", "NUMBER")});
    points.objectType = "ARCHIVE.POINT_T";
    builder.addTable(points);

    if (code >= 9) {
        builder.addDirectory("DATA_DIR", "/data");
        builder.addDirectory("LOG_DIR", "/logs");
        Builder::Table external = makeTable("HR", "EXT_T", {column("A", "NUMBER")});
        // The empty reject limit has to arrive as null. The first location names no directory and
        // the second names LOG_DIR, so the test can tell a location without a directory from one
        // that overrides the default DATA_DIR.
        external.external = Builder::Table::External{"ORACLE_LOADER",
                                                     "DATA_DIR",
                                                     "FIELDS TERMINATED BY ','",
                                                     std::nullopt,
                                                     {{"", "a.csv"}, {"LOG_DIR", "b.csv"}}};
        builder.addTable(external);
    }
    if (code >= 10) {
        Builder::Table order = makeTable("HR", "PO_OR", {});
        order.xml = Builder::Table::Xml{true, "http://example.com/po.xsd", "HR", "PurchaseOrder"};
        builder.addTable(order);
        // The same builder object is used for the second table. Replacing xml with a default value
        // matters, because otherwise PO_CLOB would keep the schema URL, owner and element of
        // PO_OR.
        order.name = "PO_CLOB";
        order.xml = Builder::Table::Xml{};
        builder.addTable(order);
    }

    // PART_HEAP and PART_IOT are the only partitioned tables of the fixture;
    // getPartitionedTableCount() is expected to be 2 because of them.
    Builder::Table partitionedHeap = makeTable("HR", "PART_HEAP", {column("ID", "NUMBER")});
    partitionedHeap.partitioned = true;
    builder.addTable(partitionedHeap);
    Builder::Table partitionedIot = makeTable("HR", "PART_IOT", {{"K", "NUMBER", false, {}, false}});
    partitionedIot.kind = Builder::TableKind::IndexOrganized;
    partitionedIot.partitioned = true;
    builder.addTable(partitionedIot);
    builder.commit();
}

// Owns one session and one capture at a time. A test calls open(), adjusts the returned capture,
// runs it, and then inspects the log, the questions or the released model.
class TablesCaptureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The capture was given a raw pointer to the session, so it has to go first.
        run_.reset();
        session_.reset();
    }

    // Connects to the named fixture as DICT and returns a capture scoped to HR, whose questions go
    // to questions_. A test may change the scope, the catalog mode or the callbacks before it runs
    // the capture. A second call destroys the previous capture, so an earlier returned reference
    // must not be used after it. Calls that share a fixture name here also share its build
    // function and the value of from.
    DbCapture& open(testsupport::FixtureBuild build, const char* name, int serverType, int from)
    {
        capture::test::harness();
        // Assigning session_ below destroys the old session, so a capture left from an earlier
        // open() in the same test has to be gone by then.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), name, build, serverType,
                                                      L"DICT", L"dict", from);
        // The local pointer gives up ownership here, so nothing in open() deletes the connection.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // The capture keeps the address of questions_. That member is declared before run_ and so
        // is destroyed after it.
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        run_->capture.setSchemas({sql::Identifier(L"HR")});
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    // The log text gathered so far by the current capture. Tests search it for SQL and attach it
    // to failed assertions; calling open() again starts a new log.
    std::string log() const { return capture::test::narrow(run_->log.str()); }

    // Holds the scripted answers and records the questions put to them. open() does not clear it,
    // so a test that opens two captures sees the questions of both.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

// Throws instead of returning null, so callers can use the result directly. ASSERT macros need a
// function returning void, and an exception that escapes a test body is reported by googletest as
// a failure of that test.
const schema::Table& modelTable(const schema::Database& model, const wchar_t* name)
{
    const schema::Table* table = model.findTable(sql::Identifier(L"HR"), sql::Identifier(name));
    if (table == nullptr)
        throw std::runtime_error("no table " + capture::test::narrow(name));
    return *table;
}

// Checks the organisation by its dynamic type as well as fetching it: a table of another kind, or
// one without an organisation, throws and names the table. The reference leads into the model, so
// the model has to stay alive while it is used.
template <typename Org> const Org& organizationOf(const schema::Database& model, const wchar_t* name)
{
    const auto* org = dynamic_cast<const Org*>(modelTable(model, name).getOrganization());
    if (org == nullptr)
        throw std::runtime_error("unexpected organisation of " + capture::test::narrow(name));
    return *org;
}

// ---- Segment attributes ----

struct SegmentCase {
    // Used as the googletest parameter name, so it has to be unique within the suite and made of
    // letters, digits or underscores.
    std::string name;
    /// The select list over dual: ini_trans, max_trans, pct_free, pct_used, initial, next, min_extents,
    /// max_extents, pct_increase, freelists, freelist_groups, buffer_pool, tablespace.
    const wchar_t* row;
    const wchar_t* expected; ///< the attributes as describe() writes them
};

// Null becomes a dash so that an unset value differs from zero: a pct_increase of 0 is written as
// 0, a dropped one as a dash. The overloads let describe() treat the getters alike whatever number
// type they return.
std::wstring text(const bdt::NInteger& value)
{
    return value.isNull() ? L"-" : std::to_wstring(value.raw());
}

std::wstring text(const bdt::Long& value)
{
    return value.isNull() ? L"-" : std::to_wstring(value.raw());
}

// The decimal separator is passed explicitly, which keeps the expected texts the same under any
// locale.
std::wstring text(const dbi::Number& value)
{
    return value.isNull() ? L"-" : value.toString(L'.');
}

// Flattens the attributes into one line, so that a failed comparison shows every value at once.
// The block part lists ini_trans, max_trans, pct_free and pct_used; the storage part runs from
// initial to freelist groups. The buffer pool has no null form and is written as a plain number,
// where -1 stands for a pool that is not set: the cases turn both 0 and NULL into -1.
std::wstring describe(const schema::SegmentAttributes& attributes)
{
    const schema::BlockAttributes& block = attributes.getBlockAttributes();
    const schema::Storage& storage = attributes.getStorage();
    return L"ts=" + attributes.getTablespace().toString() + L" block=" + text(block.getIniTrans()) + L"," +
           text(block.getMaxTrans()) + L"," + text(block.getPctFree()) + L"," + text(block.getPctUsed()) +
           L" storage=" + text(storage.getInitial()) + L"," + text(storage.getNext()) + L"," +
           text(storage.getMinExtents()) + L"," + text(storage.getMaxExtents()) + L"," +
           text(storage.getPctIncrease()) + L"," + text(storage.getFreeLists()) + L"," +
           text(storage.getFreeListGroups()) + L" pool=" + std::to_wstring(storage.getBufferPool());
}

class SegmentAttributeCases : public TablesCaptureTest, public ::testing::WithParamInterface<SegmentCase> {};

// Feeds one literal row straight into readSegmentAttributes() instead of running a whole capture,
// so that combinations of values can be tested without a table for each.
TEST_P(SegmentAttributeCases, dropWhatTheTablespaceMakesIrrelevant)
{
    DbCapture& capture = open(&buildTables, "tables", 13, 5);
    capture::test::setUpAsRun(capture, 13, "DICT", true, {sql::Identifier(L"HR")});
    // The definitions have to be loaded before the row is read, because the tablespace named in
    // column 13 decides which values survive. The GONE_TS case covers a name that is not among
    // them.
    ASSERT_TRUE(capture.fetchTablespaces());
    // Each value gets a name of its own: a result set refuses two columns of one name.
    std::wstring select;
    std::wstring row = GetParam().row;
    // Turns the row into a select list, one item per pass: "2, 100, 10" becomes "2 AS c1, 100 AS
    // c2, 10 AS c3". The separator is a comma followed by a space, so a value in a row must not
    // contain that pair.
    for (int column = 1; !row.empty(); ++column) {
        const std::size_t comma = row.find(L", ");
        select += (column > 1 ? L", " : L"") + row.substr(0, comma) + L" AS c" + std::to_wstring(column);
        // At the last item no comma is found: substr() above has already taken the whole rest, and
        // emptying the row ends the loop.
        row = comma == std::wstring::npos ? std::wstring() : row.substr(comma + 2);
    }
    dbi::ResultSet* rs = capture.getRunStatement()->executeQuery(L"SELECT " + select + L" FROM dual");
    ASSERT_TRUE(rs->next());
    schema::SegmentAttributes attributes;
    // The numbers are the one-based positions of the columns in the order documented at
    // SegmentCase::row, with the tablespace last. A change to that order has to be made in both
    // places.
    capture.readSegmentAttributes(attributes, rs, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
    EXPECT_EQ(capture::test::narrow(describe(attributes)), capture::test::narrow(GetParam().expected));
}

// The cases pin down the limits of each rule. A max_extents of 2147483645 or more becomes -1,
// meaning unlimited, while 2147483644 stays. In DICT_TS the free lists are dropped only when lists
// and groups are both 1: 1 and 2 are kept, and so is a group count of 1 beside a null list count.
// In a locally managed tablespace even 3 and 2 are dropped. A single non-null block value, such as
// pct_free 5, is enough to set the block attributes.
INSTANTIATE_TEST_SUITE_P(
    Rows, SegmentAttributeCases,
    ::testing::Values(SegmentCase{"automaticSegmentSpaceKeepsOnlyTheBufferPool",
                                  L"2, 100, 10, 40, 65536, 1048576, 1, 50, 0, 3, 2, 1, 'ASSM_TS'",
                                  L"ts=ASSM_TS block=2,100,10,- storage=-,-,-,-,-,-,- pool=1"},
                      SegmentCase{"uniformKeepsOnlyInitial",
                                  L"2, 100, 10, 40, 65536, 1048576, 1, 50, 5, 3, 2, 0, 'UNI_TS'",
                                  L"ts=UNI_TS block=2,100,10,40 storage=65536,-,-,-,-,-,- pool=-1"},
                      SegmentCase{"systemAllocationDropsTheFreeLists",
                                  L"2, 100, 10, 40, 65536, 1048576, 1, 50, 5, 3, 2, 2, 'SYSTEM'",
                                  L"ts=SYSTEM block=2,100,10,40 storage=65536,1048576,1,50,5,-,- pool=2"},
                      SegmentCase{"missingTablespaceCountsAsLocallyManaged",
                                  L"2, 100, 10, 40, 65536, 1048576, 1, 50, 5, 3, 2, 0, 'GONE_TS'",
                                  L"ts=GONE_TS block=2,100,10,40 storage=65536,1048576,1,50,5,-,- pool=-1"},
                      SegmentCase{"maxExtentsFromTheUnlimitedBoundAreUnlimited",
                                  L"1, 255, 10, 40, 65536, 65536, 1, 2147483645, 0, 1, 1, 0, 'DICT_TS'",
                                  L"ts=DICT_TS block=1,255,10,40 storage=65536,65536,1,-1,0,-,- pool=-1"},
                      SegmentCase{"maxExtentsBeyondThirtyTwoBitsAreUnlimited",
                                  L"1, 255, 10, 40, 65536, 65536, 1, 4294967295, 0, 1, 1, 0, 'DICT_TS'",
                                  L"ts=DICT_TS block=1,255,10,40 storage=65536,65536,1,-1,0,-,- pool=-1"},
                      SegmentCase{"maxExtentsBelowTheBoundStay",
                                  L"1, 255, 10, 40, 65536, 65536, 1, 2147483644, 0, 1, 2, 0, 'DICT_TS'",
                                  L"ts=DICT_TS block=1,255,10,40 storage=65536,65536,1,2147483644,0,1,2 pool=-1"},
                      SegmentCase{"nullFreeListsWithOneGroupAreStored",
                                  L"1, 255, 10, 40, NULL, NULL, NULL, NULL, NULL, NULL, 1, NULL, 'DICT_TS'",
                                  L"ts=DICT_TS block=1,255,10,40 storage=-,-,-,-,-,-,1 pool=-1"},
                      SegmentCase{"emptyStorageAndNullBlockAreNotSet",
                                  L"NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, 0, 'DICT_TS'",
                                  L"ts=DICT_TS block=-,-,-,- storage=-,-,-,-,-,-,- pool=-1"},
                      SegmentCase{"oneBlockValueSetsTheBlockAttributes",
                                  L"NULL, NULL, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
                                  L"ts= block=-,-,5,- storage=-,-,-,-,-,-,- pool=-1"}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

// The query for this server type selects constants for the management columns, so the result does
// not depend on how the builder declared the tablespaces.
TEST_F(TablesCaptureTest, oracle80TablespacesAreDictionaryManaged)
{
    DbCapture& capture = open(&buildTables, "tables", 5, 5);
    capture::test::setUpAsRun(capture, 5, "DICT", true, {sql::Identifier(L"HR")});
    EXPECT_EQ(capture.buildTablespaceQuery(),
              L"SELECT /*+ALL_ROWS*/ tablespace_name, 0 AS block_size, 0 AS locally_managed, 1 AS allocation_type, 0 "
              L"AS auto_segment_space_management FROM sys.dba_tablespaces WHERE contents = 'PERMANENT' AND status != "
              L"'INVALID'");
    ASSERT_TRUE(capture.fetchTablespaces());
    // These three were built with the locally managed flag set, so they show that the constants
    // win. DICT_TS was built without it and would prove nothing.
    for (const wchar_t* name : {L"SYSTEM", L"ASSM_TS", L"UNI_TS"}) {
        const DbCapture::TablespaceDef* found = capture.findTablespace(sql::Identifier(name));
        ASSERT_NE(found, nullptr) << capture::test::narrow(name);
        EXPECT_FALSE(found->locallyManaged);
        EXPECT_EQ(found->allocationType, 1);
        EXPECT_FALSE(found->autoSegmentSpaceManagement);
    }
}

// ---- The tables fixture on 9.2.0.4 ----

struct ModeCase {
    std::string name;
    bool sysTables;
};

class TablesModes : public TablesCaptureTest, public ::testing::WithParamInterface<ModeCase> {};

// Runs the same checks against both catalog modes, so an expectation that depends on the mode has
// to test baseTables, as the one on compression does.
TEST_P(TablesModes, captureOrganisationsFlagsAndSegments)
{
    DbCapture& capture = open(&buildTables, "tables", 10, 5);
    capture.setUseBaseTables(GetParam().sysTables);
    // A completed run returns 0. Other tests here expect 1 when a run is stopped by a question or
    // a progress callback, and 2 when it ends on a database error.
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    const bool baseTables = GetParam().sysTables;
    ASSERT_EQ(capture.getCatalogMode(), baseTables ? CatalogMode::SysTables : CatalogMode::DbaViews);
    EXPECT_EQ(capture.getPartitionedTableCount(), 2U);
    auto model = capture.releaseDatabase();

    // Organisation codes: 1 heap, 2 clustered, 3 index-organised, 4 temporary, 5 external, 6
    // nested. Table type codes: 0 relational, 1 object table, 2 XMLType table. The two are
    // independent: POINTS is a heap by organisation and an object table by type.
    struct OrgFact {
        const wchar_t* table;
        int organization;
        int tableType;
    };
    for (const OrgFact& fact :
         {OrgFact{L"COMP_HEAP", 1, 0}, OrgFact{L"STORED_HEAP", 1, 0}, OrgFact{L"TEMP_T", 4, 0}, OrgFact{L"IOT_T", 3, 0},
          OrgFact{L"IN_IDX", 2, 0}, OrgFact{L"IN_HASH", 2, 0}, OrgFact{L"TAGS_NT", 6, 0}, OrgFact{L"POINTS", 1, 1},
          OrgFact{L"EXT_T", 5, 0}, OrgFact{L"PO_OR", 1, 2}, OrgFact{L"PO_CLOB", 1, 2}, OrgFact{L"PART_HEAP", 1, 0},
          OrgFact{L"PART_IOT", 3, 0}}) {
        const schema::Table& table = modelTable(*model, fact.table);
        EXPECT_EQ(table.getOrganizationType(), fact.organization) << capture::test::narrow(fact.table);
        EXPECT_EQ(table.getTableType(), fact.tableType) << capture::test::narrow(fact.table);
    }
    const schema::Schema* hr = model->getSchema(sql::Identifier(L"HR"));
    ASSERT_NE(hr, nullptr);
    // Oracle gives overflow segments and mapping tables names that begin with SYS_IOT_. Searching
    // backwards from position 0 can match only at the start, so a name holding that text further
    // on is accepted.
    for (const auto& entry : hr->getTables())
        EXPECT_EQ(entry.first.toString().rfind(L"SYS_IOT_", 0), std::wstring::npos)
            << "an overflow segment or mapping table became a table";

    const auto& compressed = organizationOf<schema::TableOrgHeap>(*model, L"COMP_HEAP");
    // The 9.2 views do not report compression.
    EXPECT_EQ(compressed.getCompression().isNull(), !baseTables);
    EXPECT_EQ(compressed.getCompression().isTrue(), baseTables);
    EXPECT_TRUE(compressed.getParallel().getDegree().isNull());
    EXPECT_TRUE(compressed.getParallel().getInstances().isNull());
    EXPECT_EQ(capture::test::narrow(describe(compressed.getSegmentAttributes())),
              "ts=ASSM_TS block=1,255,10,- storage=-,-,-,-,-,-,- pool=-1");

    const auto& stored = organizationOf<schema::TableOrgHeap>(*model, L"STORED_HEAP");
    EXPECT_FALSE(stored.isLogging());
    EXPECT_TRUE(stored.isCached());
    EXPECT_EQ(stored.getParallel().getDegree().raw(), 4);
    EXPECT_EQ(stored.getParallel().getInstances().raw(), 2);
    EXPECT_EQ(capture::test::narrow(describe(stored.getSegmentAttributes())),
              "ts=DICT_TS block=2,100,20,50 storage=131072,262144,2,50,10,3,2 pool=1");

    EXPECT_TRUE(modelTable(*model, L"TEMP_T").isPreserveRows());
    EXPECT_EQ(modelTable(*model, L"TEMP_T").getDuration(), 1);

    const auto& iot = organizationOf<schema::TableOrgIot>(*model, L"IOT_T");
    EXPECT_TRUE(iot.isMapped());
    ASSERT_NE(iot.getOverflow(), nullptr);
    EXPECT_EQ(iot.getOverflow()->getSegmentAttributes().getTablespace(), sql::Identifier(L"DICT_TS"));
    EXPECT_EQ(iot.getOverflow()->getSegmentAttributes().getBlockAttributes().getPctFree().raw(), 15);
    EXPECT_TRUE(organizationOf<schema::TableOrgIot>(*model, L"PART_IOT").isPartitioned());
    EXPECT_TRUE(organizationOf<schema::TableOrgHeap>(*model, L"PART_HEAP").isPartitioned());

    const schema::Cluster* indexCluster = model->findCluster(sql::Identifier(L"HR"), sql::Identifier(L"IDX_CLU"));
    const schema::Cluster* hashCluster = model->findCluster(sql::Identifier(L"HR"), sql::Identifier(L"HASH_CLU"));
    ASSERT_NE(indexCluster, nullptr);
    ASSERT_NE(hashCluster, nullptr);
    EXPECT_EQ(indexCluster->getClusterType(), 0);
    EXPECT_EQ(indexCluster->getKeySize().raw(), 600);
    EXPECT_TRUE(indexCluster->getHashKeys().isNull());
    EXPECT_EQ(hashCluster->getClusterType(), 1);
    EXPECT_EQ(hashCluster->getHashKeys().toString(L'.'), L"101");
    EXPECT_EQ(hashCluster->getHashExpression(), L"MOD(K, 101)");
    EXPECT_TRUE(hashCluster->getParallel().getDegree().isNull());
    EXPECT_EQ(hashCluster->getParallel().getInstances().raw(), 1);
    // Compares addresses, not contents: the table has to point to the very cluster object held by
    // the model, not to an equal copy.
    EXPECT_EQ(organizationOf<schema::TableOrgClustered>(*model, L"IN_IDX").getCluster(), indexCluster);
    EXPECT_EQ(organizationOf<schema::TableOrgClustered>(*model, L"IN_HASH").getCluster(), hashCluster);
    EXPECT_EQ(indexCluster->getTables().size(), 1U);

    EXPECT_TRUE(organizationOf<schema::TableOrgNested>(*model, L"TAGS_NT").isSecondary());
    const auto* points = dynamic_cast<const schema::ObjectTable*>(modelTable(*model, L"POINTS").getTableTypeObject());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getObjectTypeOwner(), sql::Identifier(L"ARCHIVE"));
    EXPECT_EQ(points->getObjectTypeName(), sql::Identifier(L"POINT_T"));
    EXPECT_TRUE(points->isGeneratedObjectId());
    // ARCHIVE was not asked for, yet it is in the model because POINTS uses its type. Its type has
    // to differ from kCore, which keeps it apart from a schema that was captured in its own right.
    const schema::Schema* archive = model->getSchema(sql::Identifier(L"ARCHIVE"));
    ASSERT_NE(archive, nullptr);
    EXPECT_NE(archive->getType(), schema::Schema::kCore);

    const auto& external = organizationOf<schema::TableOrgExternal>(*model, L"EXT_T");
    EXPECT_EQ(external.getDriverTypeName(), sql::Identifier(L"ORACLE_LOADER"));
    EXPECT_EQ(external.getDefaultDirName(), sql::Identifier(L"DATA_DIR"));
    EXPECT_EQ(external.getAccessParameters(), L"FIELDS TERMINATED BY ','");
    EXPECT_TRUE(external.getRejectLimit().isNull());
    ASSERT_EQ(external.getLocationCount(), 2U);
    EXPECT_EQ(external.getLocationSpec(0), L"a.csv");
    // A location without a directory stays empty in the model; the default DATA_DIR is not filled
    // in for it.
    EXPECT_TRUE(external.getLocationDirectory(0).empty());
    EXPECT_EQ(external.getLocationDirectory(1), sql::Identifier(L"LOG_DIR"));
    EXPECT_EQ(external.getLocationSpec(1), L"b.csv");

    const auto* order = dynamic_cast<const schema::XmlTypeTable*>(modelTable(*model, L"PO_OR").getTableTypeObject());
    const auto* clob = dynamic_cast<const schema::XmlTypeTable*>(modelTable(*model, L"PO_CLOB").getTableTypeObject());
    ASSERT_NE(order, nullptr);
    ASSERT_NE(clob, nullptr);
    EXPECT_EQ(order->getXmlSchemaUrl(), L"http://example.com/po.xsd");
    EXPECT_EQ(order->getXmlElementName(), L"PurchaseOrder");
    EXPECT_EQ(order->getXmlSchemaOwner(), sql::Identifier(L"HR"));
    EXPECT_TRUE(clob->getXmlSchemaUrl().empty());
    EXPECT_TRUE(clob->getXmlSchemaOwner().empty());
    EXPECT_TRUE(questions_.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, TablesModes,
                         ::testing::Values(ModeCase{"baseTables", true}, ModeCase{"dbaViews", false}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// Captures the same fixture through both sets of queries and compares the two models, so a
// difference between the modes that is not listed below fails the test.
TEST_F(TablesCaptureTest, baseTablesAndViewsGiveOneModelApartFromCompression)
{
    std::unique_ptr<schema::Database> models[2];
    for (const bool sysTables : {true, false}) {
        DbCapture& capture = open(&buildTables, "tables", 10, 5);
        capture.setUseBaseTables(sysTables);
        ASSERT_EQ(capture.captureSchemas(), 0) << log();
        // The model has to be taken out before the next pass, since open() destroys the capture.
        // Index 0 holds the base table model and index 1 the one from the views.
        models[sysTables ? 0 : 1] = capture.releaseDatabase();
    }
    // The views report compression only from 9.2.0.8 on, and they list the columns of nested tables.
    const std::vector<testsupport::KnownDifference> differences{
        {"compressionUnknownToTheViews",
         [](schema::Database& model) {
             // Sets compression to null, which is what the views yield, on the heap tables. Tables
             // of another organisation fail the cast and are left alone.
             for (auto& entry : model.getSchemas()[sql::Identifier(L"HR")]->getTables())
                 if (auto* heap = dynamic_cast<schema::TableOrgHeap*>(entry.second->getOrganization()))
                     heap->setCompression(bdt::Boolean());
         }},
        {"nestedTableColumnsOnlyInTheViews", [](schema::Database& model) {
             // Organisation 6 marks the nested tables; their column lists are replaced by empty
             // ones so that they compare equal.
             for (auto& entry : model.getSchemas()[sql::Identifier(L"HR")]->getTables())
                 if (entry.second->getOrganizationType() == 6)
                     entry.second->getColumns() = schema::ColumnList();
         }}};
    // An empty string means that no difference is left once the known ones are set aside.
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], differences), "");
}

/// A heap table in the recycle bin and an IOT's overflow and mapping rows whose IOT is not read.
void buildOddTables(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    const int code = profile.serverType();
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    addLogins(builder, code);
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addUser({"OTHER", "other", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    Builder::Table dropped = makeTable("HR", "BIN$AAAA==$0", {column("X", "NUMBER")});
    // Only types from 12 on mark the table as dropped. On 8 and 10 it is an ordinary table with an
    // unusual name.
    dropped.dropped = code >= 12;
    builder.addTable(dropped);
    Builder::Cluster cluster;
    cluster.owner = "OTHER";
    cluster.name = "FAR_CLU";
    cluster.columns = {column("K", "NUMBER")};
    builder.addCluster(cluster);
    // The table lies in HR and its cluster in OTHER. With only HR in scope the cluster cannot be
    // resolved, which the next two tests rely on; a third adds OTHER to the scope.
    Builder::Table far = makeTable("HR", "IN_FAR", {column("K", "NUMBER")});
    far.cluster = "FAR_CLU";
    far.clusterOwner = "OTHER";
    far.clusterColumns = {"K"};
    builder.addTable(far);
    builder.commit();
}

// The base tables give the real owner of the cluster, so the message can name OTHER and tell the
// user which schema to include.
TEST_F(TablesCaptureTest, aClusterOutsideTheCapturedSchemasEndsTheRun)
{
    DbCapture& capture = open(&buildOddTables, "oddtables", 10, 6);
    capture.setUseBaseTables(true);
    EXPECT_EQ(capture.captureSchemas(), 1);
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_EQ(capture::test::narrow(questions_.asked[0].text),
              "ORVO-48: Could not find cluster \"OTHER\".\"FAR_CLU\" for table \"HR\".\"IN_FAR\".  The cluster exists "
              "in a schema that is not included in scope.  You need to include schema \"OTHER\" to resolve this.");
}

// Same fixture, but the views of this server type do not report the cluster's owner. The lookup
// falls back to the table's owner, so the message names HR.FAR_CLU and points to base table
// queries as the way out.
TEST_F(TablesCaptureTest, viewsBeforeNineNameNoClusterOwner)
{
    DbCapture& capture = open(&buildOddTables, "oddtables", 8, 6);
    capture.setUseBaseTables(false);
    EXPECT_EQ(capture.captureSchemas(), 1);
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_EQ(capture::test::narrow(questions_.asked[0].text),
              "ORVO-44: Could not find cluster \"HR\".\"FAR_CLU\" for table \"HR\".\"IN_FAR\".  The cluster most "
              "likely exists in a different schema to the table.  Because this version of the Oracle catalogs does "
              "not handle this, you need to run the capture with base table queries enabled to resolve it.");
}

TEST_F(TablesCaptureTest, tenTwoBaseTablesSkipTheRecycleBinAndMaxTrans)
{
    DbCapture& capture = open(&buildOddTables, "oddtables", 13, 6);
    capture.setUseBaseTables(true);
    // Replaces the scope set by open(). With OTHER included, IN_FAR finds its cluster and the run
    // completes.
    capture.setSchemas({sql::Identifier(L"HR"), sql::Identifier(L"OTHER")});
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    EXPECT_NE(log().find("dropped != 'YES'"), std::string::npos);
    EXPECT_EQ(capture.buildClusterQuery().find(L"max_trans"), std::wstring::npos);
    auto model = capture.releaseDatabase();
    // The name is absent because the query filters on the dropped flag; IN_FAR below shows that
    // other tables of HR still come through.
    EXPECT_EQ(model->findTable(sql::Identifier(L"HR"), sql::Identifier(L"BIN$AAAA==$0")), nullptr);
    EXPECT_NE(model->findTable(sql::Identifier(L"HR"), sql::Identifier(L"IN_FAR")), nullptr);
}

TEST_F(TablesCaptureTest, elevenTwoReadsBothClusterQueriesFromTheViews)
{
    DbCapture& capture = open(&buildOddTables, "oddtables", 15, 6);
    capture::test::setUpAsRun(capture, 15, "DICT", true, {sql::Identifier(L"HR")});
    ASSERT_EQ(capture.getCatalogMode(), CatalogMode::SysTables);
    // The catalog mode is still SysTables, so the view names show that these two queries choose
    // their source by server type and not by mode alone.
    EXPECT_NE(capture.buildClusterQuery().find(L"FROM sys.dba_clusters WHERE owner = 'HR'"), std::wstring::npos);
    EXPECT_NE(capture.buildClusterHashExprQuery().find(L"FROM sys.dba_cluster_hash_expressions"), std::wstring::npos);
}

/// A compressed heap table on a profile whose DBA_TABLES lacks the COMPRESSION column.
void buildWithoutCompression(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // The column is taken out of the profile, so a query on DBA_TABLES that names it is refused by
    // the emulated server.
    Builder builder(file, profile.withoutColumn("DBA_TABLES", "COMPRESSION"));
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    addLogins(builder, profile.serverType());
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    Builder::Table heap = makeTable("HR", "PACKED", {column("ID", "NUMBER")});
    heap.compressed = true;
    builder.addTable(heap);
    builder.commit();
}

TEST_F(TablesCaptureTest, nineTwoEightRetriesTheTablesQueryOnceWithoutCompression)
{
    DbCapture& capture = open(&buildWithoutCompression, "nocompress", 11, 11);
    capture.setUseBaseTables(false);
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    // Both texts are logged: the one the server refused, then the one without the column.
    std::vector<std::string> tableTexts;
    const std::string all = log();
    // For each query on DBA_TABLES this goes back to the nearest preceding SELECT and keeps the
    // text between the two, which is the select list. Searching on from at + 1 moves past the
    // match just handled.
    for (std::size_t at = all.find("FROM sys.dba_tables WHERE"); at != std::string::npos;
         at = all.find("FROM sys.dba_tables WHERE", at + 1))
        tableTexts.push_back(all.substr(all.rfind("SELECT ", at), at - all.rfind("SELECT ", at)));
    // Exactly two texts mean one refused query and one retry. More would mean repeated retries,
    // fewer that the fallback did not run.
    ASSERT_EQ(tableTexts.size(), 2U) << all;
    EXPECT_NE(tableTexts[0].find("decode(compression , 'ENABLED',1, 'DISABLED',0) AS compressed"), std::string::npos)
        << tableTexts[0];
    EXPECT_NE(tableTexts[1].find("to_number(NULL) AS compressed"), std::string::npos) << tableTexts[1];
    auto model = capture.releaseDatabase();
    // The table was built compressed, but the retry selects NULL for that column, so the model
    // says unknown and not false.
    EXPECT_TRUE(organizationOf<schema::TableOrgHeap>(*model, L"PACKED").getCompression().isNull());
}

// Uses the fixture of the previous test on a later server type, where there is no retry: the
// database error is put to the user once and the run returns 2.
TEST_F(TablesCaptureTest, tenTwoEndsTheCaptureOnTheMissingCompressionColumn)
{
    DbCapture& capture = open(&buildWithoutCompression, "nocompress", 13, 11);
    capture.setUseBaseTables(false);
    EXPECT_EQ(capture.captureSchemas(), 2);
    ASSERT_EQ(questions_.asked.size(), 1U);
    const std::string text = capture::test::narrow(questions_.asked[0].text);
    EXPECT_EQ(text.rfind("DATABASE-ERROR: ", 0), 0U) << text;
    EXPECT_NE(text.find("compression"), std::string::npos) << text;
}

/// An IOT whose dictionary row no longer says index-organised: its overflow segment and mapping table are orphans.
void buildOrphans(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    addLogins(builder, profile.serverType());
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    Builder::Table iot = makeTable("HR", "LOST_IOT", {{"K", "NUMBER", false, {}, false}});
    iot.kind = Builder::TableKind::IndexOrganized;
    iot.overflow = Builder::Segment{};
    iot.mappingTable = true;
    // addTable() returns the object number, which the UPDATE below needs to find this table's row
    // in TAB$.
    const int number = builder.addTable(iot);
    // Clearing PROPERTY makes the row look like a plain heap table, while the overflow and mapping
    // rows still refer to it as their IOT. This is why the test expects LOST_IOT to have
    // organisation 1.
    builder.execute("UPDATE \"TAB$\" SET \"PROPERTY\" = 0 WHERE \"OBJ#\" = " + std::to_string(number));
    builder.commit();
}

struct OrphanCase {
    std::string name;
    // 0 cancels the run, 1 continues past this question only, and 2 continues for all of them.
    int answer; ///< to the first question
    int result; ///< of the run
    std::size_t asked;
};

class IotOrphans : public TablesCaptureTest, public ::testing::WithParamInterface<OrphanCase> {};

// The mapping table and the overflow segment raise different errors but share one ignore-all
// choice. Answer 2 to the first question silences the second as well, so one question is asked;
// answer 1 leaves the second to be asked; answer 0 ends the run with 1 after the first.
TEST_P(IotOrphans, askWithOneSharedIgnoreAll)
{
    DbCapture& capture = open(&buildOrphans, "orphans", 10, 10);
    capture.setUseBaseTables(true);
    questions_.answers = {GetParam().answer};
    EXPECT_EQ(capture.captureSchemas(), GetParam().result) << log();
    // Has to be an ASSERT, since the lines below index into the recorded questions.
    ASSERT_EQ(questions_.asked.size(), GetParam().asked);
    EXPECT_EQ(capture::test::narrow(questions_.asked[0].text),
              "LOGIC-ERROR-31: Cannot find IOT table \"HR\".\"LOST_IOT\" for IOT Mapping Table.");
    // Only the start of the second message is compared, up to the point where the segment is
    // named.
    if (GetParam().asked > 1) {
        EXPECT_EQ(capture::test::narrow(questions_.asked[1].text)
                      .rfind("LOGIC-ERROR-32: Cannot find IOT table "
                             "\"HR\".\"LOST_IOT\" for IOT overflow segment ",
                             0),
                  0U);
    }
    // The model can be released after a cancelled run too, and LOST_IOT is already in it by the
    // time the question is asked.
    auto model = capture.releaseDatabase();
    EXPECT_EQ(model->findTable(sql::Identifier(L"HR"), sql::Identifier(L"LOST_IOT"))->getOrganizationType(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, IotOrphans,
                         ::testing::Values(OrphanCase{"continueForAll", 2, 0, 1}, OrphanCase{"continue", 1, 0, 2},
                                           OrphanCase{"cancel", 0, 1, 1}),
                         [](const ::testing::TestParamInfo<OrphanCase>& info) { return info.param.name; });

/// Answers false to the progress text of one step, so that the run stops in that step.
struct CancelCase {
    std::string name;
    // Has to match the capture's own progress text. If that text changes, the callback does not
    // stop the run, which then returns 0 and fails the test.
    const wchar_t* progressText;
};

class TableStepCancel : public TablesCaptureTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(TableStepCancel, endsTheRunWithOne)
{
    DbCapture& capture = open(&buildTables, "tables", 10, 5);
    capture.setUseBaseTables(true);
    // The capture keeps the address of this local object, so it has to stay in scope until
    // captureSchemas() has returned.
    CancelAt cancel{GetParam().progressText};
    capture.setProgressCallback(&CancelAt::callback, &cancel);
    EXPECT_EQ(capture.captureSchemas(), 1);
    // A stopped run still hands over a model, so callers can release it without checking the
    // result first.
    EXPECT_NE(capture.releaseDatabase(), nullptr);
}

// One case for each step whose cancellation is covered. A new step needs its own entry with its
// exact progress text.
INSTANTIATE_TEST_SUITE_P(
    Steps, TableStepCancel,
    ::testing::Values(CancelCase{"tablespaces", L"Tablespaces..."}, CancelCase{"clusters", L"Clusters..."},
                      CancelCase{"hashExpressions", L"Hash Cluster Expressions..."},
                      CancelCase{"externalTables", L"External Tables..."},
                      CancelCase{"externalLocations", L"External Locations..."}, CancelCase{"tables", L"Tables..."},
                      CancelCase{"objectTables", L"Object Tables..."}, CancelCase{"xmlTables", L"XML Tables..."}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

} // namespace
