// Columns with their data types and defaults, cluster key columns, and table and column comments captured from
// emulated databases.
#include "CaptureTestSupport.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/CharacterDataType.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgClustered.h"
#include "schema/UserDataType.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;

using orvo::capture::test::column;
using orvo::capture::test::makeTable;

// Gives every fixture database of these tests the same ground: the SYSTEM tablespace, the CONNECT
// role, the login DICT and the schema HR. The tablespace and the role come before the users that
// name them. It does not commit, so the calling build function can go on adding objects and must
// commit itself.
void addBasics(Builder& builder)
{
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    // DICT is the user that open() logs on as, so its name and password here must match the ones
    // passed to connectFixture(). Below server type 10 it gets SELECT ANY TABLE to read the
    // dictionary, from 10 on SELECT ANY DICTIONARY; the character set tests, which run on type 8,
    // take the first branch.
    Builder::User dict{
        "DICT",
        "dict",
        "SYSTEM",
        "SYSTEM",
        {builder.profile().serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY", "ALTER SESSION"},
        {"CONNECT"}};
    dict.sysdba = true;
    builder.addUser(dict);
    // HR is the one schema that open() puts in scope. Objects that a test wants captured belong
    // here, and objects of other users show how the capture treats what lies outside its scope.
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
}

/// A column of every type family, user types, defaults, a view and a cluster with a table in it.
void buildColumns(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    // ARCHIVE stays out of the captured schemas. It exists so that a column of HR can use one of
    // its types, which should bring the schema into the model as a referenced one.
    builder.addUser({"ARCHIVE", "archive", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    // The order of the columns is part of the test: the LONG column L is the 19th of 25, and both
    // numbers are checked through getLongColumnID() and getColumnCount(). A column added before L
    // shifts the first, and one added anywhere changes the second.
    builder.addTable(makeTable("HR", "ALL_TYPES",
                               {column("C_BYTE", "CHAR(10 BYTE)"),
                                column("C_CHAR", "CHAR(10 CHAR)"),
                                column("V_BYTE", "VARCHAR2(20 BYTE)"),
                                column("V_CHAR", "VARCHAR2(20 CHAR)"),
                                column("NC", "NCHAR (5)"),
                                column("NV", "NVARCHAR2 (30)"),
                                column("N", "NUMBER"),
                                column("NP", "NUMBER (7,2)"),
                                column("F", "FLOAT"),
                                column("BF", "BINARY_FLOAT"),
                                column("BD", "BINARY_DOUBLE"),
                                column("D", "DATE"),
                                column("TS3", "TIMESTAMP(3)"),
                                column("TSZ", "TIMESTAMP(6) WITH TIME ZONE"),
                                column("TSL", "TIMESTAMP(6) WITH LOCAL TIME ZONE"),
                                column("IYM", "INTERVAL YEAR(2) TO MONTH"),
                                column("IDS", "INTERVAL DAY(2) TO SECOND(6)"),
                                column("R", "RAW (16)"),
                                column("L", "LONG"),
                                column("CL", "CLOB"),
                                column("NCL", "NCLOB"),
                                column("B", "BLOB"),
                                column("BFL", "BFILE"),
                                column("RID", "ROWID"),
                                column("URID", "UROWID(4000)")}));
    builder.addObjectType("HR", "ADDR_T");
    builder.addObjectType("ARCHIVE", "POINT_T");
    // The type lives in SYS and is reached through a public synonym of the same name, so the
    // unqualified XMLTYPE of column DOC below has to be resolved by way of PUBLIC.
    builder.addObjectType("SYS", "XMLTYPE");
    builder.addSynonym("PUBLIC", "XMLTYPE", "SYS", "XMLTYPE");
    // Three ways to name a user type: a REF to a type of the table's own schema, a type qualified
    // with another schema, and a name found through the public synonym. REQ sets the third value,
    // nullability, to false and is the NOT NULL counterpart to DOC.
    builder.addTable(makeTable("HR", "OBJS",
                               {column("HOME", "REF ADDR_T"),
                                column("AT", "ARCHIVE.POINT_T"),
                                column("DOC", "XMLTYPE"),
                                {"REQ", "NUMBER", false, {}, false}}));
    // Both default texts end in blanks and line breaks, which the capture should strip: "42  \n"
    // must come back as 42. The blank inside 'a b' must survive, so the trimming may touch the end
    // of the text but not its middle.
    builder.addTable(
        makeTable("HR", "DEFAULTS",
                  {{"N", "NUMBER", true, "42  \n", false}, {"S", "VARCHAR2(10)", true, "'a b'\t \r\n", false}}));
    builder.addView("HR", "V", "SELECT n FROM defaults");
    // The view columns are given apart from the query text. S is made not nullable here to show
    // that the flag of a view column reaches the model, although S does not occur in the view's
    // query.
    builder.addViewColumns("HR", "V", {column("N", "NUMBER"), {"S", "VARCHAR2(10)", false, {}, false}});
    Builder::Cluster cluster;
    cluster.owner = "HR";
    cluster.name = "CLU";
    // KS has no length unit in its type. The model is expected to show it as VARCHAR2 (8 BYTE), so
    // the unit is filled in from the byte default.
    cluster.columns = {column("K", "NUMBER"), column("KS", "VARCHAR2(8)")};
    builder.addCluster(cluster);
    Builder::Table clustered = makeTable("HR", "IN_CLU", {column("ID", "NUMBER"), column("NAME", "VARCHAR2(8)")});
    clustered.cluster = "CLU";
    // These are the table's own column names, listed in the order of the cluster key: ID stands
    // for K and NAME for KS. The names differ on purpose from those of the key, so a capture that
    // returned the cluster's columns instead of the table's would be noticed.
    clustered.clusterColumns = {"ID", "NAME"};
    builder.addTable(clustered);
    // An empty column name makes the comment one of the table or view itself; a name attaches it
    // to that column.
    builder.addComment("HR", "ALL_TYPES", "", "Every type");
    builder.addComment("HR", "ALL_TYPES", "NP", "Money");
    builder.addComment("HR", "V", "", "A view");
    builder.addComment("HR", "V", "S", "View column");
    // An empty comment text, which must end as an empty comment in the model and raise no
    // question.
    builder.addComment("HR", "DEFAULTS", "", "");
    builder.commit();
}

// Shared fixture: open() connects to an emulated database and prepares a capture on HR, capture()
// also runs it and hands out the model. The session, the capture with its log and the recorded
// questions are members, so a test can inspect them after the run. Tests that change a setting or
// expect a stop use open() and call captureSchemas() themselves.
class ColumnsCaptureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The capture was built on a raw pointer to the session, so it has to go before the
        // session does.
        run_.reset();
        session_.reset();
    }

    // The returned reference points into run_ and is valid until the next open() or capture() or
    // the end of the test. Settings that differ from the ones made here must be applied to it
    // before captureSchemas().
    DbCapture& open(testsupport::FixtureBuild build, const char* name, int serverType, int from)
    {
        capture::test::harness();
        // A test may open more than once. The old capture is dropped first because the next line
        // destroys the session it points to.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), name, build, serverType,
                                                      L"DICT", L"dict", from);
        // After release() the local unique_ptr no longer deletes the connection; the session is
        // handed the raw pointer.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // Clears the recorded questions and the prepared answers of an earlier run in the same
        // test. A test that wants its own answers must therefore set them after open().
        questions_ = {};
        // The callback receives the address of the member as its context, so questions_ has to
        // live as long as the capture may ask. It is declared before run_ and so destroyed after
        // it.
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        run_->capture.setSchemas({sql::Identifier(L"HR")});
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }

    // For runs that must succeed: the result has to be 0 and no question may have been asked. Both
    // are EXPECT checks, so a failed run is reported with its log and the function still returns
    // whatever model there is.
    std::unique_ptr<schema::Database> capture(testsupport::FixtureBuild build, const char* name, int serverType,
                                              bool sysTables, int from)
    {
        DbCapture& capture = open(build, name, serverType, from);
        capture.setUseBaseTables(sysTables);
        EXPECT_EQ(capture.captureSchemas(), 0) << log();
        // The streamed part is evaluated only when the check fails, which means that at least one
        // question was recorded, so asked[0] exists at that moment.
        EXPECT_TRUE(questions_.asked.empty()) << capture::test::narrow(questions_.asked[0].text);
        // Ownership passes to the caller, so the model outlives the capture. That lets a test hold
        // the model of one run while a second run replaces run_ and session_.
        return capture.releaseDatabase();
    }

    // The log is used in two ways: as the explanation of a failed check, and as the place where
    // tests look for the text of the queries that were sent.
    std::string log() const { return capture::test::narrow(run_->log.str()); }
    // An index past the recorded questions gives an empty string, so a comparison with an expected
    // text fails in the ordinary way instead of reading beyond the vector.
    std::string asked(std::size_t index) const
    {
        return index < questions_.asked.size() ? capture::test::narrow(questions_.asked[index].text) : "";
    }

    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

// Looks in HR only. The reference belongs to the model, which must stay alive while it is used.
const schema::Table& tableOf(const schema::Database& model, const wchar_t* name)
{
    const schema::Table* table = model.findTable(sql::Identifier(L"HR"), sql::Identifier(name));
    // A missing table becomes an exception, which GoogleTest reports as a failure of that test,
    // while the remaining tests still run.
    if (table == nullptr)
        throw std::runtime_error("no table " + capture::test::narrow(name));
    return *table;
}

// The table is checked by tableOf(), but the column is dereferenced at once, so the name must be
// one that the fixture gives the table.
const schema::TableColumn& columnOf(const schema::Database& model, const wchar_t* table, const wchar_t* name)
{
    return *tableOf(model, table).getColumn(sql::Identifier(name));
}

// ---- Columns ----

struct ModeCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters, digits and underscores.
    std::string name;
    // True reads the dictionary's base tables such as COL$ and USER$, false reads the DBA views.
    bool sysTables;
};

class ColumnModes : public ColumnsCaptureTest, public ::testing::WithParamInterface<ModeCase> {};

// Runs the same checks once per catalog mode, so a difference between the base table queries and
// the view queries shows up as a failure of one mode only.
TEST_P(ColumnModes, giveTypesDefaultsAndOwnersOfEveryKindOfColumn)
{
    auto model = capture(&buildColumns, "columns", 13, GetParam().sysTables, 8);
    struct TypeFact {
        const wchar_t* column;
        const char* text;
        int code;
    };
    // Pairs the normalized type text and the numeric type code with each column of ALL_TYPES. The
    // text prints BYTE but leaves out CHAR: CHAR(10 BYTE) gives "CHAR (10 BYTE)", CHAR(10 CHAR)
    // gives "CHAR (10)". The code names the family without length or unit, so both have code 1.
    for (const TypeFact& fact : {
             TypeFact{L"C_BYTE", "CHAR (10 BYTE)", 1},
             TypeFact{L"C_CHAR", "CHAR (10)", 1},
             TypeFact{L"V_BYTE", "VARCHAR2 (20 BYTE)", 4},
             TypeFact{L"V_CHAR", "VARCHAR2 (20)", 4},
             TypeFact{L"NC", "NCHAR (5)", 2},
             TypeFact{L"NV", "NVARCHAR2 (30)", 6},
             TypeFact{L"N", "NUMBER", 7},
             TypeFact{L"NP", "NUMBER (7,2)", 7},
             TypeFact{L"F", "FLOAT", 9},
             TypeFact{L"BF", "BINARY_FLOAT", 10},
             TypeFact{L"BD", "BINARY_DOUBLE", 11},
             TypeFact{L"D", "DATE", 23},
             TypeFact{L"TS3", "TIMESTAMP (3)", 26},
             TypeFact{L"TSZ", "TIMESTAMP (6) WITH TIME ZONE", 27},
             TypeFact{L"TSL", "TIMESTAMP (6) WITH LOCAL TIME ZONE", 28},
             TypeFact{L"IYM", "INTERVAL YEAR (2) TO MONTH", 29},
             TypeFact{L"IDS", "INTERVAL DAY (2) TO SECOND (6)", 30},
             TypeFact{L"R", "RAW (16)", 15},
             TypeFact{L"L", "LONG", 16},
             TypeFact{L"CL", "CLOB", 19},
             TypeFact{L"NCL", "NCLOB", 18},
             TypeFact{L"B", "BLOB", 20},
             TypeFact{L"BFL", "BFILE", 21},
             TypeFact{L"RID", "ROWID", 12},
             TypeFact{L"URID", "UROWID (4000)", 13},
         }) {
        const schema::TableColumn& found = columnOf(*model, L"ALL_TYPES", fact.column);
        EXPECT_EQ(capture::test::narrow(found.getDataTypeText()), fact.text) << capture::test::narrow(fact.column);
        EXPECT_EQ(found.getDataTypeCode(), fact.code) << capture::test::narrow(fact.column);
    }
    // The ID is the position of the LONG column, counted from 1.
    EXPECT_EQ(tableOf(*model, L"ALL_TYPES").getLongColumnID(), 19U);
    EXPECT_EQ(tableOf(*model, L"ALL_TYPES").getColumnCount(), 25U);

    // A cast to a reference throws std::bad_cast when the column did not get a user type, which
    // fails the test at this point.
    const auto& home = dynamic_cast<const schema::UserDataType&>(columnOf(*model, L"OBJS", L"HOME").getDataType());
    EXPECT_TRUE(home.isRef());
    // The fixture wrote ADDR_T without an owner, so HR must have been filled in by the capture.
    EXPECT_EQ(home.getTypeOwner(nullptr), sql::Identifier(L"HR"));
    const auto& at = dynamic_cast<const schema::UserDataType&>(columnOf(*model, L"OBJS", L"AT").getDataType());
    EXPECT_FALSE(at.isRef());
    EXPECT_EQ(at.getTypeOwner(nullptr), sql::Identifier(L"ARCHIVE"));
    // ARCHIVE was not among the schemas to capture. It is in the model because the column AT uses
    // its type, and kReferenced marks it as such.
    const schema::Schema* archive = model->getSchema(sql::Identifier(L"ARCHIVE"));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->getType(), schema::Schema::kReferenced);
    // The public synonym leads to a type of a server-supplied schema: the type's own name is kept.
    const auto& doc = dynamic_cast<const schema::UserDataType&>(columnOf(*model, L"OBJS", L"DOC").getDataType());
    EXPECT_EQ(doc.getTypeOwner(nullptr), sql::Identifier(L"SYS"));
    EXPECT_EQ(doc.getUserTypeName(), sql::Identifier(L"XMLTYPE"));
    EXPECT_TRUE(columnOf(*model, L"OBJS", L"DOC").isNullable());
    EXPECT_FALSE(columnOf(*model, L"OBJS", L"REQ").isNullable());

    EXPECT_EQ(columnOf(*model, L"DEFAULTS", L"N").getDataDefault(), L"42");
    EXPECT_EQ(columnOf(*model, L"DEFAULTS", L"S").getDataDefault(), L"'a b'");

    const schema::View* view = model->findView(sql::Identifier(L"HR"), sql::Identifier(L"V"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getColumnCount(), 2U);
    // Column positions in the model start at 1, so 2 is the second and last column, S.
    EXPECT_EQ(view->getColumnName(2), sql::Identifier(L"S"));
    EXPECT_FALSE(view->getColumn(2)->isNullable());

    const schema::Cluster* cluster = model->findCluster(sql::Identifier(L"HR"), sql::Identifier(L"CLU"));
    ASSERT_NE(cluster, nullptr);
    ASSERT_EQ(cluster->getColumnCount(), 2U);
    EXPECT_EQ(capture::test::narrow(cluster->getColumn(2)->getDataTypeText()), "VARCHAR2 (8 BYTE)");
    // A table that was not captured as clustered gives a null pointer here, which the ASSERT turns
    // into a failure before it is used.
    const auto* clustered =
        dynamic_cast<const schema::TableOrgClustered*>(tableOf(*model, L"IN_CLU").getOrganization());
    ASSERT_NE(clustered, nullptr);
    EXPECT_EQ(capture::test::narrow(clustered->getClusterColumns().getNamesText(L",")), "ID,NAME");

    // Comments.
    EXPECT_EQ(tableOf(*model, L"ALL_TYPES").getComment(), L"Every type");
    EXPECT_EQ(columnOf(*model, L"ALL_TYPES", L"NP").getComment(), L"Money");
    EXPECT_EQ(view->getComment(), L"A view");
    EXPECT_EQ(view->getColumn(2)->getComment(), L"View column");
    EXPECT_TRUE(tableOf(*model, L"DEFAULTS").getComment().empty());
}

// The last argument names the instances after the case, as in
// Modes/ColumnModes.giveTypesDefaultsAndOwnersOfEveryKindOfColumn/baseTables, instead of numbering
// them.
INSTANTIATE_TEST_SUITE_P(Modes, ColumnModes,
                         ::testing::Values(ModeCase{"baseTables", true}, ModeCase{"dbaViews", false}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// Captures one database in both modes and compares the whole models, which also covers properties
// the case by case test does not look at. compareModels() returns a text, and an empty one means
// that no difference was found.
TEST_F(ColumnsCaptureTest, baseTablesAndViewsGiveOneModel)
{
    auto base = capture(&buildColumns, "columns", 13, true, 8);
    auto views = capture(&buildColumns, "columns", 13, false, 8);
    EXPECT_EQ(testsupport::compareModels(*base, *views, {}), "");
}

// The same type is spelled with or without its precision, and as INTERVAL YEAR-MONTH or INTERVAL
// YEAR(4) TO MONTH. The spellings of one type have to lead to one code, such as 29 for both of
// these.
TEST_F(ColumnsCaptureTest, typeNamesOfTheViewsAndTheBaseTablesGiveOneCode)
{
    struct Case {
        const wchar_t* text;
        int code;
    };
    for (const Case& c : {Case{L"TIMESTAMP", 26}, Case{L"TIMESTAMP(6)", 26}, Case{L"TIMESTAMP WITH TIME ZONE", 27},
                          Case{L"TIMESTAMP(9) WITH TIME ZONE", 27}, Case{L"TIMESTAMP WITH LOCAL TIME ZONE", 28},
                          Case{L"INTERVAL YEAR-MONTH", 29}, Case{L"INTERVAL YEAR(4) TO MONTH", 29},
                          Case{L"INTERVAL DAY (2) TO SECOND (6)", 30}, Case{L"NO SUCH TYPE", 0}}) {
        int code = schema::DataType::getTypeCode(c.text);
        // Code 0 means that the general lookup does not know the text, and the date and time
        // lookup gets a second try. NO SUCH TYPE fails in both and keeps 0.
        if (code == 0)
            code = DbCapture::dateTimeTypeCode(c.text, std::wstring(c.text).size());
        EXPECT_EQ(code, c.code) << capture::test::narrow(c.text);
    }
    for (const wchar_t* name : {L"SYS", L"XDB", L"MDSYS", L"EXFSYS"})
        EXPECT_TRUE(DbCapture::isOracleSuppliedSchema(sql::Identifier(name))) << capture::test::narrow(name);
    // Sys is in the list because the comparison is case-sensitive: the quoted name "Sys" is a
    // different schema from SYS. PUBLIC does not count as a supplied schema either.
    for (const wchar_t* name : {L"HR", L"PUBLIC", L"Sys"})
        EXPECT_FALSE(DbCapture::isOracleSuppliedSchema(sql::Identifier(name))) << capture::test::narrow(name);
}

/// A user type reached through the schema's own synonym keeps the synonym's name.
void buildTypeSynonym(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    builder.addObjectType("HR", "ADDR_T");
    builder.addSynonym("HR", "ADDRESS", "HR", "ADDR_T");
    builder.addTable(makeTable("HR", "T", {column("A", "ADDRESS")}));
    builder.commit();
}

// Synonym and type both belong to HR, so the owner alone would not tell them apart; the type name
// does. The model must keep ADDRESS, the name the column was declared with, and not ADDR_T, in
// both catalog modes.
TEST_F(ColumnsCaptureTest, aSynonymOfAUserTypeKeepsTheDictionaryName)
{
    for (const bool sysTables : {true, false}) {
        auto model = capture(&buildTypeSynonym, "typesynonym", 13, sysTables, 13);
        const auto& type = dynamic_cast<const schema::UserDataType&>(columnOf(*model, L"T", L"A").getDataType());
        EXPECT_EQ(type.getTypeOwner(nullptr), sql::Identifier(L"HR")) << sysTables;
        EXPECT_EQ(type.getUserTypeName(), sql::Identifier(L"ADDRESS")) << sysTables;
    }
}

struct CharsetCase {
    // The part before the first underscore is also the name of the fixture database. Cases that
    // share this prefix must therefore share the build function as well.
    std::string name;
    testsupport::FixtureBuild build;
    bool prefer;   ///< PreferCharLengthSemantics
    bool varchar;  ///< the VARCHAR2 column's flag
    bool nvarchar; ///< the NVARCHAR2 column's flag
    bool sysTables;
};

// Neither column states a length unit, so the flag in the model has to come from the character
// sets and the preference. Unlike addBasics(), this function commits, so nothing can be added
// after it.
void buildCharsetTable(Builder& builder)
{
    addBasics(builder);
    builder.addTable(makeTable("HR", "T", {column("V", "VARCHAR2(10)"), column("NV", "NVARCHAR2(10)")}));
    builder.commit();
}

void buildUtf8(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // The first character set is that of the database and governs VARCHAR2, the second is the
    // national one and governs NVARCHAR2. Here both are of variable width.
    Builder builder(file, profile.withCharsets("UTF8", "UTF8"));
    buildCharsetTable(builder);
}

void buildSingleByte(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // A database character set with one byte per character, next to a national one with two-byte
    // units.
    Builder builder(file, profile.withCharsets("WE8ISO8859P1", "AL16UTF16"));
    buildCharsetTable(builder);
}

class CharLengthPlaceholders : public ColumnsCaptureTest, public ::testing::WithParamInterface<CharsetCase> {};

// Server type 8 records no length unit of its own for the columns, so the capture has to choose
// one. With UTF8 the lengths count as bytes even when characters are preferred. With the
// single-byte set VARCHAR2 follows the preference, while NVARCHAR2 counts characters either way.
TEST_P(CharLengthPlaceholders, followTheCharacterSetsBeforeNine)
{
    const CharsetCase& c = GetParam();
    // For "utf8_variableWidthCountsBytes" find() gives 4 and the fixture name is "utf8". The
    // temporary string behind c_str() lives until open() has returned.
    DbCapture& capture = open(c.build, c.name.substr(0, c.name.find('_')).c_str(), 8, 8);
    capture.setUseBaseTables(c.sysTables);
    capture.setPreferCharLengthSemantics(c.prefer);
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    auto model = capture.releaseDatabase();
    // Throws std::bad_cast when the column was not captured with a character type.
    const auto flag = [&](const wchar_t* name) {
        return dynamic_cast<const schema::CharacterDataType&>(columnOf(*model, L"T", name).getDataType())
            .isLengthInChars();
    };
    EXPECT_EQ(flag(L"V"), c.varchar);
    EXPECT_EQ(flag(L"NV"), c.nvarchar);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, CharLengthPlaceholders,
    ::testing::Values(CharsetCase{"utf8_variableWidthCountsBytes", &buildUtf8, true, false, false, true},
                      CharsetCase{"utf8_variableWidthCountsBytesInTheViews", &buildUtf8, true, false, false, false},
                      CharsetCase{"singlebyte_preferredCharactersAndFixedTwoBytes", &buildSingleByte, true, true, true,
                                  true},
                      CharsetCase{"singlebyte_bytesUnlessPreferred", &buildSingleByte, false, false, true, false}),
    [](const ::testing::TestParamInfo<CharsetCase>& info) { return info.param.name; });

/// A cluster and a table of one name.
void buildSameName(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    Builder::Cluster cluster;
    cluster.owner = "HR";
    cluster.name = "SAME";
    cluster.columns = {column("K", "NUMBER")};
    builder.addCluster(cluster);
    builder.addTable(makeTable("HR", "SAME", {column("X", "NUMBER")}));
    builder.commit();
}

// In view mode a cluster and a table of one name cannot be told apart, so the run ends with 1
// after a single message. With base tables the same database is captured without a question.
TEST_F(ColumnsCaptureTest, aClusterNamedAsATableStopsTheViewsOnly)
{
    DbCapture& views = open(&buildSameName, "samename", 13, 13);
    views.setUseBaseTables(false);
    EXPECT_EQ(views.captureSchemas(), 1);
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_EQ(asked(0), "ORVO-49: Cluster \"HR\".\"SAME\" has the same name as a table or view. You need to enable "
                        "base table queries so that this can be resolved.");

    // This call opens the database anew. It clears the question recorded above, which its own
    // check for no questions relies on, and it ends the life of the capture that views refers to.
    auto model = capture(&buildSameName, "samename", 13, true, 13);
    // The cluster and the table must each have received their own column and not that of their
    // namesake: one key column here, X in the table.
    EXPECT_EQ(model->findCluster(sql::Identifier(L"HR"), sql::Identifier(L"SAME"))->getColumnCount(), 1U);
    EXPECT_EQ(tableOf(*model, L"SAME").getColumnName(1), sql::Identifier(L"X"));
}

TEST_F(ColumnsCaptureTest, duplicateNamesAreReadWhenViewsAreNotCaptured)
{
    DbCapture& capture = open(&buildSameName, "samename", 13, 13);
    capture.setUseBaseTables(false);
    // Clears bit 8 of a mask of 21 set bits, which gives 0x1ffeff. Even with this mask the query
    // below still counts views among the objects that can share a name.
    capture.setObjectTypeMask(0x1fffff & ~0x100U);
    EXPECT_EQ(capture.captureSchemas(), 1);
    // Grouping by owner and name finds the names held by more than one object. HR.SAME has a row
    // for the table and a row for the cluster, so its count is 2 and it enters the duplicate set.
    EXPECT_NE(log().find("FROM sys.dba_objects WHERE object_type IN ('TABLE','CLUSTER','VIEW') AND owner = 'HR' "
                         "GROUP BY owner, object_name HAVING count(*) > 1"),
              std::string::npos);
    EXPECT_EQ(capture.getDuplicateNameSet().count(sql::QualifiedName(sql::Identifier(L"HR"), sql::Identifier(L"SAME"))),
              1U);
    // rfind() with position 0 can match only at the start of the text, so this is a prefix check
    // and leaves out the rest of the message.
    EXPECT_EQ(asked(0).rfind("ORVO-49: Cluster \"HR\".\"SAME\"", 0), 0U) << asked(0);
}

/// A column whose type is named "USER-DEFINED" by a type whose owner is gone.
void buildUnknownType(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    builder.addUser({"GHOST", "ghost", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addObjectType("GHOST", "USER-DEFINED");
    // Two columns of the same unknown type, so that the number of questions shows whether an
    // answer was applied to one column or to the rest as well.
    builder.addTable(makeTable("HR", "ODD", {column("A", "GHOST.USER-DEFINED"), column("B", "GHOST.USER-DEFINED")}));
    // Runs after the type and the table were added, so their rows stay and lead to an owner that
    // can no longer be found.
    builder.execute("DELETE FROM \"USER$\" WHERE \"NAME\" = 'GHOST'");
    builder.commit();
}

struct UnknownTypeCase {
    std::string name;
    bool sysTables;
    // The reply given to the question: 0 stops the run, 1 goes on with this column, 2 goes on and
    // does not ask again.
    int answer;
    int result;
    // Follows from the two columns A and B: with answer 1 both are asked about, with 2 just the
    // first, and with 0 the run is over after the first.
    std::size_t asked;
};

class UnknownTypes : public ColumnsCaptureTest, public ::testing::WithParamInterface<UnknownTypeCase> {};

TEST_P(UnknownTypes, askAndBecomeUndefined)
{
    const UnknownTypeCase& c = GetParam();
    DbCapture& capture = open(&buildUnknownType, "unknowntype", 13, 13);
    capture.setUseBaseTables(c.sysTables);
    // Has to follow open(), which empties the questions object together with its answers.
    questions_.answers = {c.answer};
    EXPECT_EQ(capture.captureSchemas(), c.result) << log();
    ASSERT_EQ(questions_.asked.size(), c.asked);
    EXPECT_EQ(asked(0), "ORVO-79: Unhandled data type USER-DEFINED found in column \"A\" of \"HR\".\"ODD\".");
    EXPECT_EQ(questions_.asked[0].choices, 2);
    // After a stop there is no finished model whose columns could be checked, so the case ends
    // here.
    if (c.result != 0)
        return;
    auto model = capture.releaseDatabase();
    // Code 0 marks an undefined type. B must get it too, even where the answer for A meant that B
    // raised no question.
    EXPECT_EQ(columnOf(*model, L"ODD", L"A").getDataTypeCode(), 0);
    EXPECT_EQ(columnOf(*model, L"ODD", L"B").getDataTypeCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnknownTypes,
                         ::testing::Values(UnknownTypeCase{"continueBaseTables", true, 1, 0, 2},
                                           UnknownTypeCase{"continueForAllViews", false, 2, 0, 1},
                                           UnknownTypeCase{"stop", true, 0, 1, 1}),
                         [](const ::testing::TestParamInfo<UnknownTypeCase>& info) { return info.param.name; });

/// A default of 30 characters.
void buildLongDefault(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    // The 26 letters and two quotes alone make 28 characters, far beyond the limit of 10 in the
    // first test. The trailing blank has to be gone when the second test compares the text.
    builder.addTable(makeTable("HR", "T", {{"S", "VARCHAR2(40)", true, "'abcdefghijklmnopqrstuvwxyz' ", false}}));
    builder.commit();
}

// A default beyond the limit is not cut short: the run ends with 1, and the message names the
// column, the table and the limit in force.
TEST_F(ColumnsCaptureTest, aDefaultLongerThanTheSettingStopsTheRun)
{
    DbCapture& capture = open(&buildLongDefault, "longdefault", 13, 13);
    capture.setUseBaseTables(true);
    capture.setMaxDataDefaultExprLength(10);
    EXPECT_EQ(capture.captureSchemas(), 1);
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_EQ(asked(0), "ORVO-70: Length of the default expression for column \"S\" in table \"HR\".\"T\" exceeds "
                        "the current option value of 10.\n\nPlease increase the setting for option \"Max Data Default "
                        "Expr Length\". Alternatively you can set it to zero.");
}

TEST_F(ColumnsCaptureTest, aSettingOfZeroReadsTheDefaultWhole)
{
    DbCapture& capture = open(&buildLongDefault, "longdefault", 13, 13);
    capture.setUseBaseTables(false);
    // Zero switches the limit off, as the message of the preceding test tells the user. The
    // default then arrives complete, apart from its trailing blank.
    capture.setMaxDataDefaultExprLength(0);
    ASSERT_EQ(capture.captureSchemas(), 0) << log();
    auto model = capture.releaseDatabase();
    EXPECT_EQ(columnOf(*model, L"T", L"S").getDataDefault(), L"'abcdefghijklmnopqrstuvwxyz'");
}

/// Two columns of one table with one column number, or a column number no table can have.
template <int Id> void buildColumnId(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    // addTable() returns the object number, which the statement below needs to find the rows of
    // this table in COL$.
    const int number = builder.addTable(makeTable("HR", "T", {column("A", "NUMBER"), column("B", "NUMBER")}));
    // Changes the number of column B behind the builder's back. With Id 1 it collides with A,
    // which already has number 1; with 2000000000 it lies outside the accepted range. The number
    // is a template parameter because a build function is handed just the file and the profile.
    builder.execute("UPDATE \"COL$\" SET \"COL#\" = " + std::to_string(Id) +
                    " WHERE \"OBJ#\" = " + std::to_string(number) + " AND \"NAME\" = 'B'");
    builder.commit();
}

struct ColumnIdCase {
    std::string name;
    testsupport::FixtureBuild build;
    // The two numbers produce different databases, so each case needs a fixture name of its own.
    const char* fixture;
    const char* error;
};

class BadColumnIds : public ColumnsCaptureTest, public ::testing::WithParamInterface<ColumnIdCase> {};

// A damaged column number is not put to the user as a question. It ends captureSchemas() with an
// exception, unlike the stops elsewhere in these tests, which return 1.
TEST_P(BadColumnIds, endTheCapture)
{
    DbCapture& capture = open(GetParam().build, GetParam().fixture, 13, 13);
    capture.setUseBaseTables(true);
    try {
        capture.captureSchemas();
        // Reached only when captureSchemas() returns; without this line a capture that accepted
        // the bad number would pass unnoticed.
        ADD_FAILURE() << "the capture went on";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, BadColumnIds,
                         ::testing::Values(ColumnIdCase{"taken", &buildColumnId<1>, "takenid",
                                                        "ColumnList::insertColumn(): duplicate entry!"},
                                           ColumnIdCase{"beyondAnyTable", &buildColumnId<2000000000>, "hugeid",
                                                        "Column ID 2000000000 is out of range"}),
                         [](const ::testing::TestParamInfo<ColumnIdCase>& info) { return info.param.name; });

// ---- Cluster columns ----

/// A cluster of two key columns with two tables that hold a LONG column.
void buildLongInCluster(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    Builder::Cluster cluster;
    cluster.owner = "HR";
    cluster.name = "KEYS";
    cluster.columns = {column("K1", "NUMBER"), column("K2", "NUMBER")};
    builder.addCluster(cluster);
    // The LONG column stands second, and the second key column B is third of four, so another
    // column follows it. This is the case where a next column exists.
    Builder::Table middle = makeTable(
        "HR", "T_MIDDLE", {column("A", "NUMBER"), column("L", "LONG"), column("B", "NUMBER"), column("C", "NUMBER")});
    middle.cluster = "KEYS";
    middle.clusterColumns = {"A", "B"};
    builder.addTable(middle);
    // Here the key column Z is third of three, behind the LONG column but with nothing after it.
    Builder::Table last =
        makeTable("HR", "T_LAST", {column("A", "NUMBER"), column("L", "LONG"), column("Z", "NUMBER")});
    last.cluster = "KEYS";
    last.clusterColumns = {"A", "Z"};
    builder.addTable(last);
    builder.commit();
}

// Key columns before the LONG column keep their place, so A stays A in both tables. In T_MIDDLE
// the key column at position 3 is read as the one at position 4, which gives A,C. In T_LAST
// position 3 is the last one, so Z stays. Both catalog modes must agree on this.
TEST_F(ColumnsCaptureTest, aColumnFromTheLongOnIsTheNextOneButTheLast)
{
    for (const bool sysTables : {true, false}) {
        auto model = capture(&buildLongInCluster, "longincluster", 13, sysTables, 13);
        const auto keys = [&](const wchar_t* table) {
            return capture::test::narrow(
                dynamic_cast<const schema::TableOrgClustered*>(tableOf(*model, table).getOrganization())
                    ->getClusterColumns()
                    .getNamesText(L","));
        };
        EXPECT_EQ(keys(L"T_MIDDLE"), "A,C") << sysTables;
        EXPECT_EQ(keys(L"T_LAST"), "A,Z") << sysTables;
    }
}

/// A captured cluster that stores a table of OTHER; optionally a heap table of the same name in HR, or a table of HR
/// in the recycle bin instead.
template <int Variant> void buildFarTable(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    builder.addUser({"OTHER", "other", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    Builder::Cluster cluster;
    cluster.owner = "HR";
    cluster.name = "CLU_X";
    cluster.columns = {column("K", "NUMBER")};
    builder.addCluster(cluster);
    // Variant 0 puts the clustered table IN_X in OTHER, variant 1 does the same and adds a plain
    // table IN_X in HR, and variant 2 puts a dropped table with a recycle bin name in HR.
    Builder::Table far =
        makeTable(Variant == 2 ? "HR" : "OTHER", Variant == 2 ? "BIN$ABC==$0" : "IN_X", {column("K", "NUMBER")});
    far.cluster = "CLU_X";
    // Has to be set because the table and its cluster may have different owners; the fixtures that
    // keep both in HR leave it out.
    far.clusterOwner = "HR";
    far.clusterColumns = {"K"};
    far.dropped = Variant == 2;
    builder.addTable(far);
    // The decoy: whoever looks for IN_X under the cluster's owner finds this table, which is in no
    // cluster.
    if (Variant == 1)
        builder.addTable(makeTable("HR", "IN_X", {column("K", "NUMBER")}));
    builder.commit();
}

struct ClusterMessageCase {
    std::string name;
    testsupport::FixtureBuild build;
    const char* fixture;
    int serverType;
    const char* text;
    int helpContext;
};

class ClusterMessages : public ColumnsCaptureTest, public ::testing::WithParamInterface<ClusterMessageCase> {};

// These messages are warnings with no choice to go on, so the run ends with 1 after exactly one of
// them. Base tables are switched on in all four cases; what changes the message is the server type
// and the variant of the fixture.
TEST_P(ClusterMessages, warnAndStopTheRun)
{
    const ClusterMessageCase& c = GetParam();
    DbCapture& capture = open(c.build, c.fixture, c.serverType, 13);
    capture.setUseBaseTables(true);
    EXPECT_EQ(capture.captureSchemas(), 1) << log();
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_EQ(asked(0), c.text);
    EXPECT_TRUE(questions_.asked[0].warning);
    EXPECT_EQ(questions_.asked[0].choices, 0);
    EXPECT_EQ(questions_.asked[0].helpContext, c.helpContext);
}

// On type 14 the table's owner is assumed to be the cluster's, so OTHER.IN_X is reported as
// HR.IN_X: missing in variant 0, not clustered in variant 1. Type 13 knows the real owner and
// names OTHER. For the dropped table the owner HR is in scope already, so the same message comes
// without the advice to include a schema.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClusterMessages,
    ::testing::Values(
        ClusterMessageCase{
            "catalogViewOfElevenAssumesTheClusterOwner", &buildFarTable<0>, "fartable", 14,
            "ORVO-47: Could not find table \"HR\".\"IN_X\" for retrieved cluster-column \"K\" in cluster "
            "\"CLU_X\".  The cluster most likely exists in a different schema to the table. Because "
            "the Oracle catalogs do not handle this, you need to enable the use of base table queries "
            "to resolve it.",
            714},
        ClusterMessageCase{"assumedOwnerWithAnUnclusteredTable", &buildFarTable<1>, "fartableshadow", 14,
                           "ORVO-57: retrieved table \"HR\".\"IN_X\" for retrieved cluster-column \"K\" in cluster "
                           "\"HR\".\"CLU_X\" is not clustered.  The table owner was assumed to be the same as the "
                           "cluster owner. Possibly the table is actually owned by another schema?",
                           717},
        ClusterMessageCase{"baseTablesNameASchemaOutOfScope", &buildFarTable<0>, "fartable", 13,
                           "ORVO-46: Could not find table \"OTHER\".\"IN_X\" for retrieved cluster-column \"K\" in "
                           "cluster \"HR\".\"CLU_X\".  The table exists in a schema that is not included in scope. "
                           "You need to include schema \"OTHER\" to resolve this.",
                           713},
        ClusterMessageCase{"aMissingTableOfACapturedSchema", &buildFarTable<2>, "fartabledropped", 13,
                           "ORVO-46: Could not find table \"HR\".\"BIN$ABC==$0\" for retrieved cluster-column \"K\" "
                           "in cluster \"HR\".\"CLU_X\".",
                           713}),
    [](const ::testing::TestParamInfo<ClusterMessageCase>& info) { return info.param.name; });

// ---- Comments ----

/// A commented table whose tab$ row is gone, so that the tables step does not read it, and a materialized view
/// with a comment.
void buildOddComments(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addBasics(builder);
    const int gone = builder.addTable(makeTable("HR", "GONE", {column("X", "NUMBER")}));
    builder.addComment("HR", "GONE", "", "Lost");
    builder.addComment("HR", "GONE", "X", "Lost too");
    // The comments were added while the table was intact, so their rows remain and point to a
    // table that the capture has not read.
    builder.execute("DELETE FROM \"TAB$\" WHERE \"OBJ#\" = " + std::to_string(gone));
    // The materialized view is built from server type 14 on, the type of the test that looks for
    // its comment. The table MV of the same name comes first and is the object that receives the
    // comment in the model.
    if (profile.serverType() >= 14) {
        builder.addTable(makeTable("HR", "MV", {column("X", "NUMBER")}));
        Builder::MaterializedView view;
        view.owner = "HR";
        view.name = "MV";
        view.query = "SELECT x FROM gone";
        builder.addMaterializedView(view);
        builder.addComment("HR", "MV", "", "Snapshot");
    }
    builder.commit();
}

struct MissingTableCase {
    std::string name;
    int serverType;
    bool sysTables;
    // Whether the comment of the unread table leads to a question. It does for type 10 in both
    // modes and does not for type 13.
    bool asks;
};

class MissingCommentedTable : public ColumnsCaptureTest, public ::testing::WithParamInterface<MissingTableCase> {};

// The run ends with 0 in each case, so the question does not stop it. GONE has a comment on itself
// and one on its column X, yet a single question is expected.
TEST_P(MissingCommentedTable, asksBeforeTenOneOnly)
{
    const MissingTableCase& c = GetParam();
    DbCapture& capture = open(&buildOddComments, "oddcomments", c.serverType, 10);
    capture.setUseBaseTables(c.sysTables);
    EXPECT_EQ(capture.captureSchemas(), 0) << log();
    if (!c.asks) {
        EXPECT_TRUE(questions_.asked.empty()) << asked(0);
        return;
    }
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_EQ(asked(0), "LOGIC-ERROR-23: Could not find table \"HR\".\"GONE\" for retrieved comment");
    EXPECT_EQ(questions_.asked[0].choices, 2);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MissingCommentedTable,
                         ::testing::Values(MissingTableCase{"nineTwoBaseTables", 10, true, true},
                                           MissingTableCase{"nineTwoViews", 10, false, true},
                                           MissingTableCase{"tenTwoBaseTables", 13, true, false}),
                         [](const ::testing::TestParamInfo<MissingTableCase>& info) { return info.param.name; });

// From the views, the comment of a materialized view comes through an extra UNION ALL branch on
// dba_mview_comments. The log proves that the branch was sent, and the model shows that its row
// ended on the table MV.
TEST_F(ColumnsCaptureTest, elevenOneViewsPutAMaterializedViewsCommentOnItsTable)
{
    DbCapture& capture = open(&buildOddComments, "oddcomments", 14, 10);
    capture.setUseBaseTables(false);
    EXPECT_EQ(capture.captureSchemas(), 0) << log();
    EXPECT_NE(log().find("UNION ALL SELECT /*+ALL_ROWS*/ owner AS owner, mview_name AS table_name, 2 AS table_type, "
                         "comments FROM sys.dba_mview_comments WHERE comments IS NOT NULL AND owner = 'HR'"),
              std::string::npos);
    auto model = capture.releaseDatabase();
    EXPECT_EQ(tableOf(*model, L"MV").getComment(), L"Snapshot");
}

// ---- Cancelling ----

/// Answers false to the progress text of one step, so that the run stops in that step.
struct CancelCase {
    std::string name;
    // Compared as a whole with the text that the step reports. A text that no step reports would
    // cancel nothing, and the run would then fail the test by returning 0.
    const wchar_t* progressText;
    bool sysTables;
};

class ColumnStepCancel : public ColumnsCaptureTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ColumnStepCancel, endsTheRunWithOne)
{
    DbCapture& capture = open(&buildColumns, "columns", 13, 8);
    capture.setUseBaseTables(GetParam().sysTables);
    // The capture keeps the address of this local as the callback's context, so it must stay in
    // scope for the whole of captureSchemas().
    CancelAt cancel{GetParam().progressText};
    capture.setProgressCallback(&CancelAt::callback, &cancel);
    EXPECT_EQ(capture.captureSchemas(), 1);
    // A cancelled run still has a database object to hand over, so callers get a model that is
    // incomplete but not null.
    EXPECT_NE(capture.releaseDatabase(), nullptr);
}

// The two column steps are cancelled with base tables and the two comment steps with the views, so
// both modes are covered without running every step twice.
INSTANTIATE_TEST_SUITE_P(Steps, ColumnStepCancel,
                         ::testing::Values(CancelCase{"columns", L"Columns...", true},
                                           CancelCase{"clusterColumns", L"Table-Cluster Columns...", true},
                                           CancelCase{"tableComments", L"Comments...", false},
                                           CancelCase{"columnComments", L"Column Comments...", false}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

} // namespace
