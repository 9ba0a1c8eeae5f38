// LOB storage, indexes, their columns, expressions and bitmap-join conditions captured from emulated databases.
#include "CaptureTestSupport.h"

#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/LOBStorage.h"
#include "schema/ParallelSpec.h"
#include "schema/Schema.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableOrgIot.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/FixtureDatabasesIndexes.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::DbCapture;
using schema::Index;
using Builder = oraemu::DictionaryBuilder;

// Wraps a wide literal as an identifier, so that comparisons are made between identifiers and not
// between raw strings.
sql::Identifier id(const wchar_t* name)
{
    return sql::Identifier(name);
}

// Holds the one capture run of a test: a session on a fixture database, the capture with its log,
// and the recorder of the questions it asks. A test calls open() when it wants to set options or
// run single steps itself, or capture() for a whole run that hands back the model. Each open()
// replaces the previous run, but questions_ is kept, so recorded questions add up over several
// runs within one test.
class IndexesCaptureTest : public ::testing::Test {
protected:
    // The capture works on the raw pointer session_.get(), so run_ has to go before the session it
    // uses.
    void TearDown() override
    {
        run_.reset();
        session_.reset();
    }

    // Builds the whole chain anew: fixture connection, session, capture. The returned reference
    // points into run_ and is good only until the next open() or until run_ is reset.
    DbCapture& open(testsupport::FixtureBuild build, const char* name, int serverType, int from,
                    const wchar_t* user = L"DICT", const wchar_t* password = L"dict")
    {
        capture::test::harness();
        // Dropped before session_ is assigned below, because that assignment destroys the old
        // session while an old capture would still point at it.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), name, build, serverType, user,
                                                      password, from);
        // After release() the local unique_ptr no longer deletes the connection; the session is
        // handed the raw pointer.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // The recorder is registered by address, which is why questions_ must live longer than
        // run_.
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        // Only the dictionary login is narrowed to HR. A login as another user, such as HR itself,
        // sets no schema list here, which the user-mode test depends on.
        if (std::wstring(user) == L"DICT")
            run_->capture.setSchemas({id(L"HR")});
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    // Runs all steps in one catalog mode, base tables or views, and gives the model away to the
    // caller. The capture object stays in run_, so its log and counters can still be read
    // afterwards.
    std::unique_ptr<schema::Database> capture(testsupport::FixtureBuild build, const char* name, int serverType,
                                              int from, bool sysTables)
    {
        DbCapture& capture = open(build, name, serverType, from);
        capture.setUseBaseTables(sysTables);
        const int result = capture.captureSchemas();
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void. After a
        // failed run the code goes on and returns whatever the capture releases, so callers check
        // the pointer where it matters.
        EXPECT_EQ(result, 0) << log();
        return capture.releaseDatabase();
    }

    std::string log() const { return capture::test::narrow(run_->log.str()); }

    /// Sets the capture up as the run does for DICT capturing HR, with the fixture's user number of HR.
    void setUpForSteps(DbCapture& capture, int serverType, bool sysTables)
    {
        capture::test::setUpAsRun(capture, serverType, "DICT", sysTables, {id(L"HR")});
        // The views are filtered by owner name, so the user number looked up below is needed for
        // the base tables only.
        if (!sysTables)
            return;
        dbi::ResultSet* rs = capture.getRunStatement()->executeQuery(L"SELECT user# FROM sys.user$ WHERE name = 'HR'");
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(rs->next());
        // The map is replaced as a whole, so that HR's number in this fixture is its only entry,
        // and the owner predicates are rebuilt afterwards. In the other order they would not
        // reflect the new entry.
        capture.userNames().clear();
        capture.userNames()[rs->getNumber(1)] = id(L"HR");
        capture.buildOwnerIdPredicates();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // capture goes before the session, and the recorder it reports to goes last.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

// Throws when the table is missing, so that callers can chain on the reference without a null
// check; GoogleTest reports the exception as a failure of the test. The reference points into the
// model, which has to stay alive while it is used.
const schema::Table& tableOf(const schema::Database& model, const wchar_t* owner, const wchar_t* name)
{
    const schema::Table* table = model.findTable(id(owner), id(name));
    if (table == nullptr)
        throw std::runtime_error("no table " + capture::test::narrow(name));
    return *table;
}

const Index& indexOf(const schema::Database& model, const wchar_t* owner, const wchar_t* name)
{
    const Index* index = model.findIndex(id(owner), id(name));
    if (index == nullptr)
        throw std::runtime_error("no index " + capture::test::narrow(name));
    return *index;
}

// Searches by the full column text, so a LOB inside an object column is asked for with its path,
// for example "ADDR.PHOTO".
const schema::LOBStorage& lobOf(const schema::Table& table, const wchar_t* column)
{
    for (const schema::LOBStorage* storage : table.getLOBStorages()) {
        if (storage->getColumnNameText() == column)
            return *storage;
    }
    throw std::runtime_error("no LOB storage of " + capture::test::narrow(column));
}

/// Each column as name, "(expression)" or "TABLE.NAME", with " DESC" for a descending one, joined by ",".
std::string columnsOf(const Index& index)
{
    std::string out;
    // Column positions of an index count from 1, so the loop includes getColumnCount() itself.
    for (unsigned pos = 1; pos <= index.getColumnCount(); ++pos) {
        const schema::IndexColumn* column = index.getColumn(pos);
        // An expression takes precedence over the display name and is put in parentheses, which
        // lets the tests tell an expression that was read from a plain or hidden column name.
        std::string text = column->getExpression().empty() ? capture::test::narrow(column->getDisplayText())
                                                           : "(" + capture::test::narrow(column->getExpression()) + ")";
        // Only columns that carry a table name of their own get the prefix. For the bitmap-join
        // index this gives "SALES.DIM_T" plus "." plus "REGION", while an ordinary index column
        // stays "NAME".
        if (!column->getTableName().empty())
            text = capture::test::narrow(column->getQualifiedTableName(nullptr).toString(L".", L"")) + "." + text;
        // For EMP_FN_IX the first pass adds (UPPER("NAME")) and the second adds ",SAL DESC", so
        // the separator precedes each column but the first.
        out += (pos > 1 ? "," : "") + text + (column->isDescending() ? " DESC" : "");
    }
    return out;
}

/// What both catalog modes of the 10.1 profile give.
void expectTenOneModel(const schema::Database& model)
{
    const schema::Table& docs = tableOf(model, L"HR", L"DOCS");
    // A fatal assertion in this helper ends the helper alone; the calling test carries on with its
    // remaining checks.
    ASSERT_EQ(docs.getLOBStorages().size(), 3U);
    const schema::LOBStorage& body = lobOf(docs, L"BODY");
    EXPECT_TRUE(body.isGeneratedName());
    // rfind with start 0 can match at the beginning only, so a result of 0 means that the name
    // starts with SYS_LOB.
    EXPECT_EQ(body.getSegmentName().toString().rfind(L"SYS_LOB", 0), 0U);
    EXPECT_EQ(body.getCacheType(), schema::lobcache::kCacheReads);
    EXPECT_EQ(body.getChunk(), 16384);
    EXPECT_EQ(body.getRetention().toString(), L"900");
    EXPECT_EQ(body.getFreePools().toString(), L"4");
    EXPECT_EQ(body.getPctVersion().toString(), L"10");
    EXPECT_TRUE(body.isLogging());
    EXPECT_TRUE(body.isInRow());
    const schema::LOBStorage& pic = lobOf(docs, L"PIC");
    EXPECT_FALSE(pic.isGeneratedName());
    EXPECT_EQ(pic.getSegmentName(), id(L"PIC_SEG"));
    EXPECT_EQ(pic.getCacheType(), schema::lobcache::kNotCached);
    EXPECT_FALSE(pic.isLogging());
    EXPECT_FALSE(pic.isInRow());
    // Values that were not set must arrive as null and not as 0, since BODY shows that real
    // numbers, 900 and 4, are kept in the same two fields.
    EXPECT_TRUE(pic.getRetention().isNull());
    EXPECT_TRUE(pic.getFreePools().isNull());
    EXPECT_EQ(pic.getPctVersion().toString(), L"20");
    // The path of an object attribute is split into the column ADDR and one member, PHOTO. Segment
    // 1 is therefore the first member after the column.
    const schema::LOBStorage& photo = lobOf(docs, L"ADDR.PHOTO");
    EXPECT_EQ(photo.getColumnName().getName(), id(L"ADDR"));
    ASSERT_EQ(photo.getColumnName().getMemberCount(), 1U);
    EXPECT_EQ(photo.getNameSegment(1), id(L"PHOTO"));
    // LOB indexes hang on their storage only. Looking up the same qualified name in the model must
    // find nothing, otherwise the index would show up a second time as an ordinary one.
    for (const schema::LOBStorage* storage : docs.getLOBStorages()) {
        ASSERT_NE(storage->getIndex(), nullptr) << capture::test::narrow(storage->getColumnNameText());
        EXPECT_EQ(storage->getIndex()->getIndexType(), Index::kLob);
        EXPECT_EQ(model.findIndex(storage->getIndex()->getQualifiedName()), nullptr);
    }
    EXPECT_EQ(pic.getIndex()->getName(), id(L"PIC_IX"));
    EXPECT_EQ(pic.getIndex()->getColumnCount(), 0U);

    const schema::Table& emp = tableOf(model, L"HR", L"EMP");
    const Index& name = indexOf(model, L"HR", L"EMP_NAME_IX");
    EXPECT_EQ(name.getIndexType(), Index::kNormal);
    EXPECT_FALSE(name.isUnique());
    EXPECT_TRUE(name.isValid());
    EXPECT_TRUE(name.isLogging());
    // Compares addresses: the index has to be linked to the very table object that the model
    // holds, not to an equal copy.
    EXPECT_EQ(name.getTable(), &emp);
    EXPECT_EQ(columnsOf(name), "NAME");
    const Index& unique = indexOf(model, L"HR", L"EMP_ID_UK");
    EXPECT_TRUE(unique.isUnique());
    EXPECT_EQ(unique.getSegmentAttributes().getTablespace(), id(L"IDX_TS"));
    EXPECT_EQ(unique.getSegmentAttributes().getBlockAttributes().getPctFree().toString(), L"5");
    const Index& reverse = indexOf(model, L"HR", L"EMP_CODE_REV");
    EXPECT_TRUE(reverse.isReversed());
    // A prefix length of 1 on the two columns CODE and NAME covers CODE alone.
    EXPECT_EQ(reverse.getPrefixLength().toString(), L"1");
    EXPECT_EQ(columnsOf(reverse), "CODE,NAME");
    const Index& bitmap = indexOf(model, L"HR", L"EMP_DEPT_BIX");
    EXPECT_EQ(bitmap.getIndexType(), Index::kBitmap);
    EXPECT_FALSE(bitmap.isUnique());
    const Index& function = indexOf(model, L"HR", L"EMP_FN_IX");
    EXPECT_EQ(columnsOf(function), "(UPPER(\"NAME\")),SAL DESC");
    EXPECT_TRUE(function.isFunctionBased());
    const Index& unusable = indexOf(model, L"HR", L"EMP_BAD_IX");
    EXPECT_FALSE(unusable.isValid());
    // Degree and instances are read independently: here the degree is unset while the instances
    // are 2.
    EXPECT_TRUE(unusable.getParallel().getDegree().isNull());
    EXPECT_EQ(unusable.getParallel().getInstances().toString(), L"2");
    const Index& domain = indexOf(model, L"HR", L"EMP_TXT_IX");
    EXPECT_EQ(domain.getIndexType(), Index::kDomain);
    EXPECT_FALSE(domain.isUnique());
    EXPECT_EQ(domain.getDomainIndexType(nullptr), sql::QualifiedName(id(L"TXT"), id(L"TXTIDX")));
    // The run is limited to HR, so TXT is in the model only because a domain index names its index
    // type there. Such a schema is marked as referenced and not as captured.
    ASSERT_NE(model.getSchema(id(L"TXT")), nullptr);
    EXPECT_EQ(model.getSchema(id(L"TXT"))->getType(), schema::Schema::kReferenced);

    const Index& join = indexOf(model, L"HR", L"EMP_BJ_IX");
    EXPECT_EQ(join.getIndexType(), Index::kBitmapJoin);
    // The indexed column belongs to the dimension table, not to EMP. The join condition is held
    // separately and pairs the fact column EMP.DEPT_ID with DIM_T.ID; its positions count from 0,
    // unlike the index columns.
    EXPECT_EQ(columnsOf(join), "SALES.DIM_T.REGION");
    ASSERT_EQ(join.getJoinConditionCount(), 1U);
    EXPECT_EQ(join.getFactColumnName(0), id(L"DEPT_ID"));
    EXPECT_EQ(join.getJoinColumnName(0), id(L"ID"));
    EXPECT_EQ(join.getJoinTable(0, nullptr), sql::QualifiedName(id(L"SALES"), id(L"DIM_T")));
    // The dimension table lies in SALES, outside the captured schema, yet the model has to hold it
    // so that the index can refer to it.
    EXPECT_NE(model.findTable(id(L"SALES"), id(L"DIM_T")), nullptr);
    EXPECT_EQ(model.getSchema(id(L"SALES"))->getType(), schema::Schema::kReferenced);

    const schema::Cluster* cluster = model.findCluster(id(L"HR"), id(L"EMP_CLU"));
    ASSERT_NE(cluster, nullptr);
    // A cluster index is reached through its cluster, the counterpart of getTable() for table
    // indexes.
    ASSERT_NE(cluster->getIndex(), nullptr);
    EXPECT_EQ(cluster->getIndex()->getName(), id(L"EMP_CLU_IX"));
    EXPECT_FALSE(cluster->getIndex()->isUnique());
    EXPECT_EQ(columnsOf(*cluster->getIndex()), "DEPTNO");

    const auto* iot = dynamic_cast<const schema::TableOrgIot*>(tableOf(model, L"HR", L"IOT_T").getOrganization());
    ASSERT_NE(iot, nullptr);
    EXPECT_EQ(iot->getPctThreshold().toString(), L"30");
    // The include column is kept as a column number, so the expected text is "3" and not a name.
    EXPECT_EQ(iot->getIncludeColumn().toString(), L"3");
    EXPECT_EQ(indexOf(model, L"HR", L"IOT_T_PK").getIndexType(), Index::kIotTop);

    const Index& temporary = indexOf(model, L"HR", L"TMP_IX");
    EXPECT_TRUE(temporary.isTemporary());
    EXPECT_TRUE(temporary.getSegmentAttributes().getTablespace().empty());

    // The index belongs to SALES but its table to HR. It is captured because of the table, filed
    // under its own owner, and linked to the same EMP object as HR's indexes.
    const Index& foreign = indexOf(model, L"SALES", L"EMP_SAL_IX");
    EXPECT_EQ(foreign.getTable(), &emp);
    EXPECT_EQ(columnsOf(foreign), "DEPT_ID,SAL");
}

// Captures one fixture in both catalog modes, checks each model against the same expectations, and
// then compares the two with each other, which also catches differences in properties that
// expectTenOneModel does not look at.
TEST_F(IndexesCaptureTest, baseTablesAndViewsGiveOneModelOnTenOne)
{
    std::unique_ptr<schema::Database> models[2];
    for (const bool sysTables : {true, false}) {
        // The base-table run goes into slot 0 and the view run into slot 1. Each model is released
        // from its capture, so the first survives when the second open() destroys the first run.
        models[sysTables ? 0 : 1] = capture(&testsupport::buildIndexFixture, "indexes", 12, 5, sysTables);
        const std::string text = log();
        // These fragments occur only in base-table queries. Without this check both passes could
        // use the same mode and the comparison would prove nothing.
        EXPECT_EQ(text.find("sys.partlob$ plob") != std::string::npos, sysTables) << text;
        EXPECT_EQ(text.find("sys.ind$ i, sys.obj$ o") != std::string::npos, sysTables) << text;
        ASSERT_NE(models[sysTables ? 0 : 1], nullptr);
        expectTenOneModel(*models[sysTables ? 0 : 1]);
        // The streamed text is evaluated only when the assertion fails, so asked[0] is not touched
        // while the list is empty.
        EXPECT_TRUE(questions_.asked.empty()) << capture::test::narrow(questions_.asked[0].text);
        EXPECT_EQ(run_->capture.getForeignIndexCount(), 1U);
    }
    // The comparison returns the differences as text, so an empty string means equal models.
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], {}), "");
}

} // namespace

namespace {

// Logged in as HR, the capture reads the user views, which list the user's own indexes. An index
// that SALES owns on an HR table can come only from the ALL part joined by UNION ALL, whose
// condition owner != user keeps HR's own indexes from being read twice.
TEST_F(IndexesCaptureTest, userModeReadsAnotherUsersIndexFromTheAllPart)
{
    DbCapture& capture = open(&testsupport::buildIndexFixture, "indexes", 13, 5, L"HR", L"pw");
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    EXPECT_EQ(capture.getCatalogMode(), schema::CatalogMode::UserViews);
    const std::string text = log();
    EXPECT_NE(text.find("FROM user_indexes WHERE table_owner = user AND dropped != 'YES' UNION ALL SELECT"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("FROM all_indexes WHERE owner != user AND table_owner = user"), std::string::npos) << text;
    auto model = capture.releaseDatabase();
    const Index& foreign = indexOf(*model, L"SALES", L"EMP_SAL_IX");
    EXPECT_EQ(foreign.getTable(), &tableOf(*model, L"HR", L"EMP"));
    EXPECT_EQ(columnsOf(indexOf(*model, L"HR", L"EMP_NAME_IX")), "NAME");
    EXPECT_EQ(capture.getForeignIndexCount(), 1U);
    EXPECT_EQ(model->findIndex(id(L"HR"), id(L"BIN$IX==$0")), nullptr);
}

TEST_F(IndexesCaptureTest, anIndexInTheRecycleBinIsNotCapturedOnTenTwo)
{
    for (const bool sysTables : {true, false}) {
        auto model = capture(&testsupport::buildIndexFixture, "indexes", 13, 5, sysTables);
        ASSERT_NE(model, nullptr);
        // The bin is filtered in the SQL itself: by bit 128 of the object flags in the base
        // tables, and by the DROPPED column in the views.
        EXPECT_NE(log().find(sysTables ? "AND bitand(o.flags,128) = 0" : "AND dropped != 'YES'"), std::string::npos);
        EXPECT_EQ(model->findIndex(id(L"HR"), id(L"BIN$IX==$0")), nullptr);
        EXPECT_NE(model->findIndex(id(L"HR"), id(L"EMP_NAME_IX")), nullptr);
        // The table keeps its own list of indexes, so a dropped index has to be absent there as
        // well as from the lookup by name.
        for (const Index* index : tableOf(*model, L"HR", L"EMP").getIndexes(false))
            EXPECT_NE(index->getName(), id(L"BIN$IX==$0"));
    }
}

/// HR.SEGS with three CLOBs whose segments are named as the cases below need, the first of them without a
/// PCTVERSION (the dictionary's 101).
void buildLobNames(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    testsupport::addIndexFixtureBase(builder);
    Builder::Table table;
    table.owner = "HR";
    table.name = "SEGS";
    table.columns = {{"A", "CLOB", true, {}, false}, {"B", "CLOB", true, {}, false}, {"C", "CLOB", true, {}, false}};
    builder.addTable(table);
    // A has the generated form and 25 characters. B starts and ends like a generated name but has
    // only 9 characters, and C does not follow the pattern at all.
    const char* names[][2] = {{"A", "SYS_LOB0000051234C00004$$"}, {"B", "SYS_LOB$$"}, {"C", "MY_LOB_SEG"}};
    for (const auto& [column, segment] : names) {
        Builder::Lob lob;
        lob.owner = "HR";
        lob.table = "SEGS";
        lob.column = column;
        lob.segmentName = segment;
        // The comparison with a std::string compares the characters; two const char pointers would
        // be compared by address. B and C keep the builder's default, which reads back as 10.
        if (column == std::string("A"))
            lob.pctVersion = std::nullopt;
        builder.addLob(lob);
    }
    builder.commit();
}

// The prefix alone does not decide. A, with 25 characters, counts as generated, while B,
// "SYS_LOB$$" with 9, is at or below the limit of eleven and is taken for a name chosen by a user.
TEST_F(IndexesCaptureTest, theViewsCountOnlyASystemPatternLongerThanElevenAsGenerated)
{
    auto model = capture(&buildLobNames, "lobnames", 13, 10, false);
    ASSERT_NE(model, nullptr);
    const schema::Table& table = tableOf(*model, L"HR", L"SEGS");
    EXPECT_TRUE(lobOf(table, L"A").isGeneratedName());
    EXPECT_FALSE(lobOf(table, L"B").isGeneratedName());
    EXPECT_FALSE(lobOf(table, L"C").isGeneratedName());
    EXPECT_TRUE(lobOf(table, L"A").getPctVersion().isNull());
}

// The query itself turns the stored 101 into null. B's 10 shows that other values pass through the
// decode unchanged.
TEST_F(IndexesCaptureTest, baseTablesOnNineTwoReadPctVersionOneHundredOneAsNull)
{
    auto model = capture(&buildLobNames, "lobnames", 10, 10, true);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(log().find("decode(l.pctversion$, 101,to_number(NULL)"), std::string::npos);
    const schema::Table& table = tableOf(*model, L"HR", L"SEGS");
    EXPECT_TRUE(lobOf(table, L"A").getPctVersion().isNull());
    EXPECT_EQ(lobOf(table, L"B").getPctVersion().toString(), L"10");
}

// One profile and catalog mode, with asks telling whether an unmatched LOB row leads to a
// question. The name becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
struct MissingTableCase {
    std::string name;
    int serverType;
    bool sysTables;
    bool asks;
};

class LobOfAMissingTable : public IndexesCaptureTest, public ::testing::WithParamInterface<MissingTableCase> {};

// Runs the LOB step alone. The three LOB rows of SEGS then find no table: profile 10 asks once for
// each row in both modes, while profile 13 drops them silently. In neither case does the step fail
// or leave an entry in the LOB index map.
TEST_P(LobOfAMissingTable, asksBeforeTenOneAndIsDroppedFromIt)
{
    const MissingTableCase& c = GetParam();
    DbCapture& capture = open(&buildLobNames, "lobnames", c.serverType, 10);
    setUpForSteps(capture, c.serverType, c.sysTables);
    // No tables step: every LOB row names a table that the model does not hold.
    ASSERT_TRUE(capture.fetchLobStorage()) << log();
    EXPECT_TRUE(capture.getLobIndexMap().empty());
    if (!c.asks) {
        EXPECT_TRUE(questions_.asked.empty());
        return;
    }
    ASSERT_EQ(questions_.asked.size(), 3U);
    EXPECT_EQ(capture::test::narrow(questions_.asked[0].text),
              "LOGIC-ERROR-80: Table not found for LOB storage \"HR\".\"SEGS\"");
    EXPECT_FALSE(questions_.asked[0].warning);
    EXPECT_EQ(questions_.asked[0].choices, 2);
    EXPECT_EQ(questions_.asked[0].helpContext, 503);
}

INSTANTIATE_TEST_SUITE_P(Profiles, LobOfAMissingTable,
                         ::testing::Values(MissingTableCase{"nineTwoBaseTables", 10, true, true},
                                           MissingTableCase{"nineTwoViews", 10, false, true},
                                           MissingTableCase{"tenTwoViews", 13, false, false}),
                         [](const ::testing::TestParamInfo<MissingTableCase>& info) { return info.param.name; });

/// Two LOBs of HR.DOCS whose rows name the same LOB index.
void buildSharedLobIndex(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    testsupport::addIndexFixtureBase(builder);
    Builder::Table table;
    table.owner = "HR";
    table.name = "DOCS";
    table.columns = {{"FIRST", "CLOB", true, {}, false}, {"SECOND", "BLOB", true, {}, false}};
    builder.addTable(table);
    for (const char* column : {"FIRST", "SECOND"}) {
        Builder::Lob lob;
        lob.owner = "HR";
        lob.table = "DOCS";
        lob.column = column;
        lob.indexName = std::string(column) + "_IX";
        builder.addLob(lob);
    }
    // There is no WHERE, so both rows now point at FIRST_IX. SECOND_IX still exists as an object
    // but no LOB names it any more. The last argument of objectNumber is the dictionary's object
    // type, 1 for an index.
    builder.execute("UPDATE \"LOB$\" SET \"IND#\" = " + std::to_string(builder.objectNumber("HR", "FIRST_IX", 1)));
    builder.commit();
}

// The map is keyed by the qualified index name, so the second row meets a key that is already
// there. The first entry must stay, which the column name FIRST proves.
TEST_F(IndexesCaptureTest, twoLobRowsWithOneIndexNameKeepTheFirstInTheMap)
{
    DbCapture& capture = open(&buildSharedLobIndex, "sharedlobindex", 12, 12);
    setUpForSteps(capture, 12, true);
    // The tables have to be in the model first, since a LOB row without its table adds nothing to
    // the map.
    ASSERT_GT(capture.captureTables(false), 0);
    ASSERT_TRUE(capture.fetchLobStorage());
    ASSERT_EQ(capture.getLobIndexMap().size(), 1U) << log();
    const auto entry = capture.getLobIndexMap().begin();
    EXPECT_EQ(entry->first, sql::QualifiedName(id(L"HR"), id(L"FIRST_IX")));
    EXPECT_EQ(entry->second->getColumnNameText(), L"FIRST");
}

} // namespace

namespace {

// Each value selects one deviation that buildFault puts into an otherwise regular dictionary, so
// that a test sees the effect of one cause at a time.
enum class Fault {
    Ansi,
    NoIot,
    NoLobStorage,
    NoTable,
    NoCluster,
    BadPosition,
    HugePosition,
    NoJoinIndex,
    LongExpression
};

/// HR.EMP with a CLOB, a normal index and the one fault.
template <Fault fault> void buildFault(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    testsupport::addIndexFixtureBase(builder);
    Builder::Table emp;
    emp.owner = "HR";
    emp.name = "EMP";
    emp.columns = {{"ID", "NUMBER", false, {}, false},
                   {"NAME", "VARCHAR2(30)", true, {}, false},
                   {"DEPT_ID", "NUMBER", true, {}, false},
                   {"DOC", "CLOB", true, {}, false}};
    builder.addTable(emp);
    const auto index = [&](const char* name, Builder::IndexKind kind, std::vector<Builder::IndexColumn> columns,
                           const char* table = "EMP") {
        Builder::Index entry;
        entry.owner = "HR";
        entry.name = name;
        entry.tableOwner = "HR";
        entry.table = table;
        entry.kind = kind;
        entry.columns = std::move(columns);
        return entry;
    };
    // Present in every variant, so that a test can check that a regular index is still captured
    // and linked beside the faulty one.
    builder.addIndex(index("EMP_NAME_IX", Builder::IndexKind::Normal, {{"NAME", {}, false, {}}}));
    // Creates an object entry with a name but no table or cluster definition behind it, and makes
    // the index refer to it as its base object. The capture can then name the base object in its
    // message but finds no such object in the model. The type is 2 for a table and 3 for a
    // cluster.
    const auto pointAt = [&](int index, const char* name, int type) {
        const int target = builder.addObject("HR", name, type);
        builder.execute("UPDATE \"IND$\" SET \"BO#\" = " + std::to_string(target) +
                        " WHERE \"OBJ#\" = " + std::to_string(index));
    };
    switch (fault) {
    case Fault::Ansi:
        // The kind is passed as the bare number 7, which the capture reports as index type ANSI.
        builder.addIndex(index("EMP_ANSI_IX", static_cast<Builder::IndexKind>(7), {{"ID", {}, false, {}}}));
        break;
    case Fault::NoIot:
        // EMP is built as an ordinary table, so an index of kind IOT-TOP on it has no
        // index-organized table to belong to.
        builder.addIndex(index("EMP_TOP", Builder::IndexKind::IotTop, {{"ID", {}, false, {}}}));
        break;
    case Fault::NoLobStorage: {
        Builder::Lob lob;
        lob.owner = "HR";
        lob.table = "EMP";
        lob.column = "DOC";
        lob.indexName = "EMP_DOC_IX";
        builder.addLob(lob);
        // The index EMP_DOC_IX stays in the dictionary, but the only LOB row no longer names it,
        // so it cannot be matched to a storage.
        builder.execute("UPDATE \"LOB$\" SET \"IND#\" = -1");
        break;
    }
    case Fault::NoTable:
        pointAt(builder.addIndex(index("LOST_IX", Builder::IndexKind::Normal, {{"ID", {}, false, {}}})), "NOTAB", 2);
        break;
    case Fault::NoCluster: {
        Builder::Cluster cluster;
        cluster.owner = "HR";
        cluster.name = "C1";
        cluster.columns = {{"K", "NUMBER", true, {}, false}};
        builder.addCluster(cluster);
        pointAt(builder.addIndex(index("C1_IX", Builder::IndexKind::Cluster, {{"K", {}, false, {}}}, "C1")), "NOCLU",
                3);
        break;
    }
    case Fault::BadPosition: {
        const int number =
            builder.addIndex(index("EMP_FN_IX", Builder::IndexKind::Normal, {{{}, "UPPER(\"NAME\")", false, {}}}));
        // Valid positions start at 1, so 0 lies just below the range.
        builder.execute("UPDATE \"ICOL$\" SET \"POS#\" = 0 WHERE \"OBJ#\" = " + std::to_string(number));
        break;
    }
    case Fault::HugePosition: {
        const int number = builder.addIndex(index("EMP_ID_IX", Builder::IndexKind::Normal, {{"ID", {}, false, {}}}));
        // 4000000000 fits into an unsigned 32-bit number but exceeds the signed maximum of
        // 2147483647, so the value reaches the capture as a number too large for a position and
        // not merely as a wrong one.
        builder.execute("UPDATE \"ICOL$\" SET \"POS#\" = 4000000000 WHERE \"OBJ#\" = " + std::to_string(number));
        break;
    }
    case Fault::NoJoinIndex: {
        Builder::Table dim;
        dim.owner = "HR";
        dim.name = "DIM_T";
        dim.columns = {{"ID", "NUMBER", false, {}, false}};
        builder.addTable(dim);
        Builder::Index join = index("EMP_BJ_IX", Builder::IndexKind::Bitmap, {{"ID", {}, false, "DIM_T"}});
        join.joins = {{"DEPT_ID", "HR", "DIM_T", "ID"}};
        builder.addIndex(join);
        // A condition whose object is the fact table itself, not an index.
        const int fact = builder.objectNumber("HR", "EMP", 2);
        // Column 3 of EMP is DEPT_ID and column 1 of DIM_T is ID, so both columns resolve and only
        // the object number fails to lead to an index. The proper condition of EMP_BJ_IX is there
        // as well.
        builder.execute("INSERT INTO \"JIJOIN$\" (\"OBJ#\", \"TAB1OBJ#\", \"TAB1COL#\", \"TAB2OBJ#\", \"TAB2COL#\", "
                        "\"JOINOP\", \"FLAGS\") VALUES (" +
                        std::to_string(fact) + ", " + std::to_string(fact) + ", 3, " +
                        std::to_string(builder.objectNumber("HR", "DIM_T", 2)) + ", 1, 0, 0)");
        break;
    }
    case Fault::LongExpression:
        // The expression UPPER("NAME")||'-' has 18 characters: above the limit of 10 in the
        // question case, and well below the 500 used by the others.
        builder.addIndex(index("EMP_FN_IX", Builder::IndexKind::Normal, {{{}, "UPPER(\"NAME\")||'-'", false, {}}}));
        break;
    }
    builder.commit();
}

// One fault with the answer given and the question expected. An answer of 1 continues and 0
// cancels; result is what captureSchemas() returns, 0 for a complete run and 1 for one that
// stopped. Where choices is 0, the answer does not steer the run.
struct QuestionCase {
    std::string name;
    testsupport::FixtureBuild build;
    const char* fixture;
    bool sysTables;
    int answer;
    int limit; ///< MaxIndexExprLength
    int result;
    const char* text;
    bool warning;
    int choices;
    int helpContext;
};

class IndexQuestions : public IndexesCaptureTest, public ::testing::WithParamInterface<QuestionCase> {};

// Expects exactly one question per run and compares its whole text, its kind and its help context.
TEST_P(IndexQuestions, askWithTheirTextAndHelpContext)
{
    const QuestionCase& c = GetParam();
    DbCapture& capture = open(c.build, c.fixture, 12, 12);
    capture.setUseBaseTables(c.sysTables);
    capture.setMaxIndexExprLength(c.limit);
    questions_.defaultAnswer = c.answer;
    EXPECT_EQ(capture.captureSchemas(), c.result) << log();
    ASSERT_EQ(questions_.asked.size(), 1U) << capture::test::narrow(questions_.asked.back().text);
    EXPECT_EQ(capture::test::narrow(questions_.asked[0].text), c.text);
    EXPECT_EQ(questions_.asked[0].warning, c.warning);
    EXPECT_EQ(questions_.asked[0].choices, c.choices);
    EXPECT_EQ(questions_.asked[0].helpContext, c.helpContext);
    // Only a completed run is asked for its model; there the regular index must still be linked to
    // EMP.
    if (c.result != 0)
        return;
    auto model = capture.releaseDatabase();
    EXPECT_EQ(indexOf(*model, L"HR", L"EMP_NAME_IX").getTable(), &tableOf(*model, L"HR", L"EMP"));
}

// Both answers and both catalog modes occur among the rows. The expression over the limit ends
// with 1 although the answer is 1, because that message offers no choices. The join condition
// without an index is only a warning, and the run completes.
INSTANTIATE_TEST_SUITE_P(
    Faults, IndexQuestions,
    ::testing::Values(
        QuestionCase{"ansiTypeInTheViews", &buildFault<Fault::Ansi>, "fault_ansi", false, 1, 500, 0,
                     "FEATURE NOT IMPLMENTED: : Index type ANSI is currently not handled by ORVO.\n\nIndex: "
                     "\"HR\".\"EMP_ANSI_IX\"\n\nIf you choose to continue this index will be ignored.",
                     false, 2, 507},
        QuestionCase{"ansiTypeCancelled", &buildFault<Fault::Ansi>, "fault_ansi", true, 0, 500, 1,
                     "FEATURE NOT IMPLMENTED: : Index type ANSI is currently not handled by ORVO.\n\nIndex: "
                     "\"HR\".\"EMP_ANSI_IX\"\n\nIf you choose to continue this index will be ignored.",
                     false, 2, 507},
        QuestionCase{"iotTopOnAHeapTable", &buildFault<Fault::NoIot>, "fault_iot", true, 1, 500, 0,
                     "LOGIC-ERROR-81: Could not find IOT table \"HR\".\"EMP\" for retrieved IOT-TOP index "
                     "\"HR\".\"EMP_TOP\"",
                     false, 2, 503},
        QuestionCase{"lobIndexWithoutStorage", &buildFault<Fault::NoLobStorage>, "fault_lob", true, 1, 500, 0,
                     "LOGIC-ERROR-82: Could not find LOB storage for retrieved LOB index \"HR\".\"EMP_DOC_IX\"", false,
                     2, 503},
        QuestionCase{"indexOfAMissingTable", &buildFault<Fault::NoTable>, "fault_table", true, 1, 500, 0,
                     "LOGIC-ERROR-84: Could not find TABLE \"HR\".\"NOTAB\" for retrieved index \"HR\".\"LOST_IX\"",
                     false, 2, 503},
        QuestionCase{"indexOfAMissingClusterCancelled", &buildFault<Fault::NoCluster>, "fault_cluster", false, 0, 500,
                     1, "LOGIC-ERROR-85: Could not find CLUSTER \"HR\".\"NOCLU\" for retrieved index \"HR\".\"C1_IX\"",
                     false, 2, 503},
        QuestionCase{"expressionPositionZero", &buildFault<Fault::BadPosition>, "fault_position", true, 1, 500, 0,
                     "LOGIC-ERROR-87: Column position out of range for retrieved column expression for index "
                     "\"HR\".\"EMP_FN_IX\"",
                     false, 2, 503},
        QuestionCase{"joinConditionWithoutIndex", &buildFault<Fault::NoJoinIndex>, "fault_join", false, 1, 500, 0,
                     "LOGIC-ERROR-183: Could not find index \"HR\".\"EMP\" for retrieved join condition for fact "
                     "column \"DEPT_ID\"",
                     true, 0, 0},
        QuestionCase{"expressionOverTheLimit", &buildFault<Fault::LongExpression>, "fault_long", true, 1, 10, 1,
                     "ORVO-72: Length of the column expression for index column #1 in index \"HR\".\"EMP_FN_IX\" "
                     "exceeds the current option value of 10.\n\nPlease increase the setting for option \"Max Index "
                     "Expr Length\". Alternatively you can set it to zero.",
                     false, 0, 706}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

// Looks at what is left in the model once the questions are passed over: the row in question is
// skipped, while the objects around it remain.
TEST_F(IndexesCaptureTest, continuedQuestionsSkipTheirRowsAndGoOn)
{
    auto ansi = capture(&buildFault<Fault::Ansi>, "fault_ansi", 12, 12, true);
    EXPECT_EQ(ansi->findIndex(id(L"HR"), id(L"EMP_ANSI_IX")), nullptr);
    auto lob = capture(&buildFault<Fault::NoLobStorage>, "fault_lob", 12, 12, false);
    EXPECT_EQ(lob->findIndex(id(L"HR"), id(L"EMP_DOC_IX")), nullptr);
    const schema::TableLOBCntr& storages = tableOf(*lob, L"HR", L"EMP").getLOBStorages();
    ASSERT_EQ(storages.size(), 1U);
    // The LOB storage itself is kept and simply has no index.
    EXPECT_EQ(storages[0]->getIndex(), nullptr);
    auto position = capture(&buildFault<Fault::BadPosition>, "fault_position", 12, 12, false);
    // With the expression skipped, the column falls back to its hidden dictionary name. EMP has
    // four columns, so the hidden column of the function index is number 5, hence SYS_NC00005$.
    EXPECT_EQ(columnsOf(indexOf(*position, L"HR", L"EMP_FN_IX")), "SYS_NC00005$");
}

// Unlike position 0, which leads to a question and can be skipped, a position this large ends the
// run with an exception.
TEST_F(IndexesCaptureTest, aColumnPositionNoIndexCanHaveIsRefused)
{
    DbCapture& capture = open(&buildFault<Fault::HugePosition>, "fault_huge", 12, 12);
    capture.setUseBaseTables(true);
    EXPECT_THROW(capture.captureSchemas(), std::runtime_error);
}

// Zero turns the length check off, so the 18 characters that fail under a limit of 10 are read
// whole and no question is asked.
TEST_F(IndexesCaptureTest, aLimitOfZeroReadsTheLongExpressionWhole)
{
    DbCapture& capture = open(&buildFault<Fault::LongExpression>, "fault_long", 12, 12);
    capture.setUseBaseTables(true);
    capture.setMaxIndexExprLength(0);
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    EXPECT_TRUE(questions_.asked.empty());
    auto model = capture.releaseDatabase();
    EXPECT_EQ(columnsOf(indexOf(*model, L"HR", L"EMP_FN_IX")), "(UPPER(\"NAME\")||'-')");
}

TEST_F(IndexesCaptureTest, anIndexWhoseTableIsMissingStaysInItsSchemaUnattached)
{
    for (const bool sysTables : {true, false}) {
        // The recorder keeps its entries across open(), so without clearing, the second pass would
        // count two questions.
        questions_.asked.clear();
        auto model = capture(&buildFault<Fault::NoTable>, "fault_table", 12, 12, sysTables);
        ASSERT_EQ(questions_.asked.size(), 1U);
        const Index& lost = indexOf(*model, L"HR", L"LOST_IX");
        EXPECT_EQ(lost.getTable(), nullptr);
        // The columns are read independently of the table link, so the index keeps its column
        // although it is attached to nothing.
        EXPECT_EQ(columnsOf(lost), "ID");
        // The capture's map refers to the same Index object as the model, compared by address.
        // This has to be checked before the run is reset, since the map goes with it.
        EXPECT_EQ(run_->capture.getObjIndexMap().back()->index, &lost);
        // The capture goes first; the model still owns the index, once.
        run_.reset();
        // Walks the whole model after the capture is gone, so anything in it that still depended
        // on the capture would show up here.
        EXPECT_FALSE(testsupport::snapshotDocument(*model).empty());
    }
}

/// Answers false to the progress text of one step, so that the run stops in that step.
struct CancelCase {
    std::string name;
    const wchar_t* progressText;
};

class IndexStepCancel : public IndexesCaptureTest, public ::testing::WithParamInterface<CancelCase> {};

// Whichever step is cancelled, the run has to return 1 and the log must not contain the entry of
// the expressions step, even when that step is the one cancelled.
TEST_P(IndexStepCancel, endsTheRunWithOne)
{
    DbCapture& capture = open(&testsupport::buildIndexFixture, "indexes", 12, 5);
    capture.setUseBaseTables(true);
    CancelAt cancel{GetParam().progressText};
    capture.setProgressCallback(&CancelAt::callback, &cancel);
    EXPECT_EQ(capture.captureSchemas(), 1);
    EXPECT_EQ(log().find("Index Column Expressions ["), std::string::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(Steps, IndexStepCancel,
                         ::testing::Values(CancelCase{"lobStorage", L"LOB storage..."},
                                           CancelCase{"indexes", L"Indexes..."},
                                           CancelCase{"indexColumns", L"Index Columns..."},
                                           CancelCase{"joinConditions", L"Bitmap-join Index Conditions..."},
                                           CancelCase{"linking", L"Linking indexes..."},
                                           CancelCase{"expressions", L"Index column expressions..."}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

} // namespace

namespace {

// The fixture has three LOB rows, so an estimate of 1000 lies above the real count and one of 1
// below it.
struct LobEstimateCase {
    std::string name;
    int estimate;
};

class LobStorageProgress : public IndexesCaptureTest, public ::testing::WithParamInterface<LobEstimateCase> {};

// Progress is settled by the estimate and not by the rows read: starting from 0, the done weight
// ends at 1000 or at 1, although three rows were fetched each time. That keeps the total
// consistent when an estimate was wrong.
TEST_P(LobStorageProgress, advancesByTheEstimateWhateverTheRows)
{
    DbCapture& capture = open(&buildLobNames, "lobnames", 13, 10);
    setUpForSteps(capture, 13, false);
    // Without the tables, profile 13 drops the LOB rows and the final count would be 0 instead of
    // 3.
    ASSERT_GT(capture.captureTables(false), 0);
    capture.setEstimatedRows(26, GetParam().estimate);
    capture.setDoneWeight(0, 1000000);
    ASSERT_TRUE(capture.fetchLobStorage());
    EXPECT_EQ(capture.getDoneWeight(), static_cast<unsigned>(GetParam().estimate));
    // The released database is a temporary that lives until the end of the full expression, long
    // enough for size() to be read and compared.
    EXPECT_EQ(tableOf(*capture.releaseDatabase(), L"HR", L"SEGS").getLOBStorages().size(), 3U);
}

INSTANTIATE_TEST_SUITE_P(Estimates, LobStorageProgress,
                         ::testing::Values(LobEstimateCase{"fewerRowsThanEstimated", 1000},
                                           LobEstimateCase{"moreRowsThanEstimated", 1}),
                         [](const ::testing::TestParamInfo<LobEstimateCase>& info) { return info.param.name; });

// For server type 4 the LOB query is empty. The step must still succeed and add its estimate of 7
// to the progress, while the log shows that no SQL was run.
TEST(LobStorageOnOracleSeven, runsNoQueryAndAdvancesByTheEstimate)
{
    // The session and the text stream are declared before the capture, which uses both by pointer
    // and so must be destroyed first.
    auto session = capture::test::profileSession(4, testsupport::DictionaryFixture::logins()[0]);
    std::wostringstream text;
    DbCapture capture(&text, session.get());
    capture::test::setUpAsRun(capture, 4, "DICT", false);
    EXPECT_TRUE(capture.buildLobStorageQuery().empty());
    capture.setEstimatedRows(26, 7);
    capture.setDoneWeight(0, 1000);
    EXPECT_TRUE(capture.fetchLobStorage());
    EXPECT_EQ(capture.getDoneWeight(), 7U);
    EXPECT_EQ(text.str().find(L"SQL:"), std::wstring::npos);
}

} // namespace
