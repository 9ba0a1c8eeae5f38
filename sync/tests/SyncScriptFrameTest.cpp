/*
 * Checks the writers and helpers that frame a SQL*Plus synchronisation script. The frame cases
 * write into a wide stream with a fresh FrameContext; the text is then compared with an entry of
 * script_frame.txt and passed through a script checker, so a new case needs a golden entry as well
 * as its row here. The other tests build small databases with ModelBuilder and compare names,
 * flags, list orders or the addresses of the model's own objects. Those addresses belong to the
 * models, so each model is declared ahead of the lists and indexes taken from it.
 */
#include "sync/SyncScriptFrame.h"

#include "RecordedTokens.h"

#include "delta/DeltaOptions.h"
#include "delta/ObjGrantsDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/Schema.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "sync/ConstraintNameIndex.h"
#include "sync/OwnerNameSort.h"
#include "testsupport/CaseTable.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/RecordingDdlGenerator.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using sql::Identifier;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;

// What a frame case writes with: a recording generator of owner mode 1 and a WHENEVER state.
struct FrameContext {
    // Starts with no schema prefix mode chosen here; the test body sets one before the case
    // writes, and a case may replace it.
    RecordingDdlGenerator generator{L"ORACLE", L"9.2.0.8"};
    // Handed to the WHENEVER writer as its record of the mode now in force, so successive calls in
    // one case depend on each other.
    bool whenever = false;
    int warnings = 0;
};

// One row of the golden test: write fills the stream, check then looks at what the writing left in
// the context. The default check does nothing, so a case that cares for the text alone can leave
// it out.
struct FrameCase {
    // Serves both as the key in the golden table and as the suffix of the test's name, so it must
    // be unique and hold only characters that GoogleTest takes in a test name.
    std::string name;
    std::function<void(FrameContext&, std::wostream&)> write;
    /// Checked after the writing.
    std::function<void(const FrameContext&)> check = [](const FrameContext&) {};
    /// Whether the text reads as script, filed as "body.<name>"; a case that forces repeated lines or writes
    /// recorded tokens is filed under its name alone.
    bool script = true;
};

// GoogleTest finds this overload by the argument's type and prints the name in failure messages;
// without it the parameter would appear as a dump of bytes.
void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

using orvo::sync::testing::withoutTokenLines;

class FrameTextTest : public ::testing::TestWithParam<FrameCase> {};

// Runs one case and holds it to four things: the stream's formatting state, the case's own check,
// the golden text and the script checker.
TEST_P(FrameTextTest, writesTheGoldenTextAndLeavesTheStreamAsItWas)
{
    FrameContext context;
    // Must come before the write, because a case may set another mode over it, as
    // connectOwnerMode4 does.
    context.generator.setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::OtherSchemas);
    std::wostringstream out;
    // A fill other than the default blank shows up a writer that pads with its own fill and does
    // not put the old one back; it also shows in the text if a writer pads without choosing a
    // fill.
    out.fill(L'#');
    const auto flags = out.flags();
    GetParam().write(context, out);
    EXPECT_EQ(out.fill(), L'#');
    EXPECT_EQ(out.flags(), flags);
    EXPECT_EQ(out.width(), 0);
    GetParam().check(context);

    // The key depends on the script flag: bannerTitle is looked up as "body.bannerTitle", while
    // wheneverOnlyWhereTheModeChanges is looked up under that bare name.
    const auto expected = testsupport::readCaseTable("script_frame.txt");
    const auto found = expected.find((GetParam().script ? "body." : "") + GetParam().name);
    // Has to stop the test, since found is dereferenced next and the end iterator must not be.
    ASSERT_NE(found, expected.end());
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), found->second);
    // The golden comparison takes the whole text, but the checker gets it with the token lines
    // removed.
    const auto checked = testsupport::checkSqlPlusScript(withoutTokenLines(out.str()));
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
}

// A function-local static, because the generator is given its address and the map has to outlive
// that use.
const IdentMap& revokeMap()
{
    static const IdentMap map = {{Identifier(L"A"), Identifier(L"MAPPED")}};
    return map;
}

// Builds a grant on a table name fixed as T under the given owner, so two results differ only in
// owner, grantor, grantee and privilege. The privilege is given by its name and turned into a type
// code here.
schema::Priv grantOn(const wchar_t* owner, const wchar_t* grantor, const wchar_t* grantee, const wchar_t* privilege)
{
    return schema::Priv(sql::QualifiedName(Identifier(owner), Identifier(L"T")), Identifier(grantor),
                        Identifier(grantee), schema::Priv::getPrivTypeCode(privilege), false);
}

INSTANTIATE_TEST_SUITE_P(
    Frame, FrameTextTest,
    ::testing::Values(
        FrameCase{"bannerTitle", [](auto&, auto& out) { delta::writeSectionBanner(out, L"-- Creating views --"); }},
        FrameCase{"bannerWithoutTrailingLineFeeds",
                  [](auto&, auto& out) { delta::writeSectionBanner(out, L"-- Creating tables --\n\n"); }},
        FrameCase{"bannerOfLineFeedsOnly", [](auto&, auto& out) { delta::writeSectionBanner(out, L"\n\n"); }},
        FrameCase{"bannerOfNullText", [](auto&, auto& out) { delta::writeSectionBanner(out, nullptr); }},
        FrameCase{"bannerOfLength",
                  [](auto&, auto& out) { delta::writeSectionBanner(out, L"Dropping views now", 14); }},
        FrameCase{"bannerValueCannotEndTheComment",
                  [](auto&, auto& out) { delta::writeSectionBanner(out, L"Table \"A*/B\"\nDROP TABLE X;\t*/"); }},
        FrameCase{"generatedNameWarningCounts",
                  [](auto& c, auto& out) {
                      // The counter is optional: both calls write, but only the first has a
                      // counter to raise, hence the expected 1.
                      delta::warnGeneratedName(out, &c.warnings);
                      delta::warnGeneratedName(out, nullptr);
                  },
                  [](const FrameContext& c) { EXPECT_EQ(c.warnings, 1); }},
        FrameCase{"boxAroundText",
                  [](auto&, auto& out) {
                      delta::writeBoxedComment(out, L"  Synchronisation script\n  " +
                                                        delta::commentText(L"Reference: \"X*/Y\"\nZ"));
                  }},
        FrameCase{"setLines",
                  [](auto&, auto& out) {
                      delta::writeSet(out, L"concat", L".");
                      delta::writeSetOnOff(out, L"sqlblanklines", true);
                      delta::writeSetOnOff(out, L"define", false);
                  }},
        FrameCase{"wheneverOnlyWhereTheModeChanges",
                  [](auto& c, auto& out) {
                      // The state starts false. Calls one and four change the mode, call two asks
                      // for the mode already in force, and calls three and five do the same with
                      // the last argument true, which forces the line. Those repeats are why the
                      // case is not filed as script.
                      delta::writeWheneverSqlError(out, c.whenever, true, false);
                      delta::writeWheneverSqlError(out, c.whenever, true, false);
                      delta::writeWheneverSqlError(out, c.whenever, true, true);
                      delta::writeWheneverSqlError(out, c.whenever, false, false);
                      delta::writeWheneverSqlError(out, c.whenever, false, true);
                  },
                  [](const FrameContext& c) { EXPECT_FALSE(c.whenever); }, false},
        FrameCase{"connectOwnerMode1",
                  [](auto& c, auto& out) { delta::connectToSchema(out, Identifier(L"SCOTT"), c.generator); },
                  [](const FrameContext& c) { EXPECT_EQ(c.generator.getCurrentSchema(), Identifier(L"SCOTT")); }},
        FrameCase{"connectOwnerMode4",
                  [](auto& c, auto& out) {
                      // Replaces the mode set by the test body, so the same connect as in the case
                      // above is written under the other prefix mode.
                      c.generator.setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::TemplateAlways);
                      delta::connectToSchema(out, Identifier(L"SCOTT"), c.generator);
                  }},
        FrameCase{"connectSameSchemaOnceThenPublic",
                  [](auto& c, auto& out) {
                      // The second call names the schema that the first made current; the third
                      // moves on to PUBLIC, which the check then expects to be the generator's
                      // current schema.
                      delta::connectToSchema(out, Identifier(L"SCOTT"), c.generator);
                      delta::connectToSchema(out, Identifier(L"SCOTT"), c.generator);
                      delta::connectToSchema(out, sql::PUBLIC(), c.generator);
                  },
                  [](const FrameContext& c) { EXPECT_EQ(c.generator.getCurrentSchema(), sql::PUBLIC()); }},
        FrameCase{"callbackWithoutChangeTest",
                  [](auto& c, auto& out) {
                      // Makes SCOTT current beforehand, so a callback that compared schemas would
                      // have nothing to write. The second callback passes a null generator, which
                      // must be accepted too.
                      c.generator.setCurrentSchema(Identifier(L"SCOTT"));
                      delta::connectCallback(out, Identifier(L"SCOTT"), &c.generator);
                      delta::connectCallback(out, Identifier(L"SCOTT"), nullptr);
                  }},
        FrameCase{"revokesConnectAtEachGrantorWithoutMapping",
                  [](auto& c, auto& out) {
                      // The grantors run A, A, B, A. A returns after B, so the text differs
                      // between connecting whenever the grantor changes and gathering the grants
                      // by grantor.
                      static const schema::Priv grants[] = {
                          grantOn(L"A", L"A", L"U", L"SELECT"), grantOn(L"A", L"A", L"V", L"UPDATE"),
                          grantOn(L"A", L"B", L"U", L"SELECT"), grantOn(L"A", L"A", L"W", L"INSERT")};
                      // With A mapped to MAPPED, a mapping applied to the revokes would be visible
                      // in the text. The check expects the map to be null afterwards, so a caller
                      // that still needs its map after writeRevokes has to set it again.
                      c.generator.setIdentMap(&revokeMap());
                      delta::writeRevokes(out, c.generator, {&grants[0], &grants[1], &grants[2], &grants[3]});
                  },
                  [](const FrameContext& c) { EXPECT_EQ(c.generator.getIdentMap(), nullptr); }, false}),
    [](const auto& info) { return info.param.name; });

// Reads the box back line by line. A one-line text should give three lines; the middle one is read
// only to reach the closing line, and a missing line leaves its string empty, which fails the size
// check.
TEST(BoxedCommentTest, boxLinesAreEightyCharacters)
{
    std::wostringstream out;
    delta::writeBoxedComment(out, L"x");
    std::wistringstream lines(out.str());
    std::wstring first;
    std::wstring text;
    std::wstring last;
    std::getline(lines, first);
    std::getline(lines, text);
    std::getline(lines, last);
    EXPECT_EQ(first.size(), 80u);
    EXPECT_EQ(last.size(), 80u);
}

TEST(CommentTextTest, breaksCommentEndsAndBlanksControlCharacters)
{
    EXPECT_EQ(delta::commentText(L"a*/b**/c\n\x1b"
                                 L"d"),
              L"a* /b** /c  d");
    // Two ends in a row are both broken, so four characters become six.
    EXPECT_EQ(delta::commentText(L"*/*/"), L"* /* /");
}

// Names SQL*Plus would not take as they stand in a CONNECT line, with the name as the message shows it.
struct RefusedSchemaCase {
    std::string name;
    // The raw schema name handed to the writers, which may hold control characters.
    std::wstring schema;
    // The same name as the exception's message renders it, without the quotes: a line feed appears
    // as <U+000A>.
    std::string shown;
};

void PrintTo(const RefusedSchemaCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedSchemaTest : public ::testing::TestWithParam<RefusedSchemaCase> {};

// A refusal has to come before the first character is written and before the generator's current
// schema changes; otherwise a half-written CONNECT or a wrong current schema would be left behind.
TEST_P(RefusedSchemaTest, everyConnectWriterRefusesTheNameAndWritesNothing)
{
    const Identifier schema(GetParam().schema);
    // The quotes are part of what is searched for, so the empty name is still a real test: the
    // message must contain "" and not merely any text.
    const std::string quoted = "\"" + GetParam().shown + "\"";
    RecordingDdlGenerator generator(L"ORACLE", L"9.2.0.8");
    // Gives the last check a known value to compare with: after three refusals the generator must
    // still be at SCOTT.
    generator.setCurrentSchema(Identifier(L"SCOTT"));
    // The three entry points that end in a CONNECT line, brought to one signature. They capture by
    // reference, which holds because they are called within this function.
    const std::vector<std::function<void(std::wostream&)>> writers = {
        [&](std::wostream& out) { delta::writeConnect(out, schema, false); },
        [&](std::wostream& out) { delta::connectToSchema(out, schema, generator); },
        [&](std::wostream& out) { delta::connectCallback(out, schema, &generator); }};
    for (const auto& write : writers) {
        std::wostringstream out;
        try {
            write(out);
            // A non-fatal failure, so the loop goes on and the remaining writers are tried as
            // well.
            ADD_FAILURE() << "accepted " << quoted;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(quoted), std::string::npos) << error.what();
        }
        // Placed after the try block so that it applies whether the writer threw or accepted the
        // name.
        EXPECT_TRUE(out.str().empty());
    }
    EXPECT_EQ(generator.getCurrentSchema(), Identifier(L"SCOTT"));
}

// In a CONNECT line a slash parts the user from the password, an ampersand starts a substitution
// variable and a line feed would let the rest run as a command of its own. A lower-case name is
// refused because Oracle folds unquoted names to upper case.
INSTANTIATE_TEST_SUITE_P(Names, RefusedSchemaTest,
                         ::testing::Values(RefusedSchemaCase{"slash", L"A/B", "A/B"},
                                           RefusedSchemaCase{"blank", L"A B", "A B"},
                                           RefusedSchemaCase{"ampersand", L"A&B", "A&B"},
                                           RefusedSchemaCase{"lineFeedAndCommand", L"A\nHOST x", "A<U+000A>HOST x"},
                                           RefusedSchemaCase{"empty", L"", ""},
                                           RefusedSchemaCase{"lowerCase", L"scott", "scott"}),
                         [](const auto& info) { return info.param.name; });

TEST(ConnectTest, unquotedNamesPassUnchanged)
{
    std::wostringstream out;
    // Substitution is switched on only around the CONNECT, whose password and DSN are variables.
    // The dot after each variable ends its name and is not part of the value; && keeps the value,
    // so that later uses do not prompt again.
    delta::writeConnect(out, Identifier(L"APP_$#1"), false);
    EXPECT_EQ(out.str(), L"SET define ON\nCONNECT APP_$#1/&&APP_$#1_PWD.&&AT_DSN.\nSET define OFF\n\n");
}

// Temporary names in a working database with a table T$1, a cluster C$1, a constraint PK$1 and an index IX$1,
// all of schema S.
enum class Lookup { Object, Constraint, Index };

// One request for a temporary name, with the name and the counter expected afterwards.
struct TemporaryNameCase {
    std::string name;
    Lookup lookup;
    std::wstring current;
    // The longest result allowed, suffix included; 0 means no limit.
    int maxLength;
    // The last number used, so the search begins one above it: 6 leads to $7.
    unsigned counter;
    std::wstring expected;
    // Equals the number in the name that was taken, including any that were skipped: T$1 exists,
    // so T goes from 0 to 2.
    unsigned counterAfter;
};

void PrintTo(const TemporaryNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class TemporaryNameTest : public ::testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryNameTest, takesTheFirstFreeNumberedCut)
{
    ModelBuilder model;
    schema::Table& table = model.table(Identifier(L"S"), Identifier(L"T$1"), {L"ID"});
    model.primaryKey(table, Identifier(L"PK$1"), {L"ID"});
    model.index(table, Identifier(L"IX$1"), {L"ID"});
    model.cluster(Identifier(L"S"), Identifier(L"C$1"), {L"K"});
    // Built once the model holds its constraint, so that PK$1 is there to be found.
    const delta::ConstraintNameIndex constraints(model.database());
    const TemporaryNameCase& c = GetParam();
    // A local copy, because the functions advance the counter through their argument and the
    // parameter itself is const.
    unsigned counter = c.counter;
    const Identifier current(c.current);
    const Identifier schema(L"S");
    Identifier result;
    // Each lookup sees only names of its own kind, which is why IX$1 is free for an object though
    // an index has it, and T$1 is free for an index though a table has it.
    switch (c.lookup) {
    case Lookup::Object:
        result = delta::makeTemporaryObjectName(model.database(), schema, current, counter, c.maxLength);
        break;
    case Lookup::Constraint:
        result = delta::makeTemporaryConstraintName(constraints, schema, current, counter, c.maxLength);
        break;
    case Lookup::Index:
        result = delta::makeTemporaryIndexName(model.database(), schema, current, counter, c.maxLength);
        break;
    }
    EXPECT_EQ(result.toString(), c.expected);
    EXPECT_EQ(counter, c.counterAfter);
}

// 29 characters, one short of the limit of 30 used below; k30 fills that limit exactly.
const std::wstring k29 = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
const std::wstring k30 = k29 + L"3";
// 27 units, then a pair that takes units 28 and 29.
const std::wstring kPairAt28 = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0\U0001F600X";

// The cut leaves room for the suffix: 30 less "$7" keeps 28 characters, 30 less "$10" keeps 27.
// Limits count UTF-16 units, while substr counts wchar_t, and the last two rows assume that one
// wchar_t holds the whole emoji. With room for 28 units the pair would end at 29, so 27 characters
// stay; with room for 29 it fits, and 28 characters stay.
INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryNameTest,
    ::testing::Values(
        TemporaryNameCase{"cutTo30", Lookup::Object, k29, 30, 6, k29.substr(0, 28) + L"$7", 7},
        TemporaryNameCase{"fullLengthNameFirstNumber", Lookup::Object, k30, 30, 0, k30.substr(0, 28) + L"$1", 1},
        TemporaryNameCase{"twoDigitsCutOneMore", Lookup::Object, k30, 30, 9, k30.substr(0, 27) + L"$10", 10},
        TemporaryNameCase{"noLimitKeepsTheName", Lookup::Object, k30, 0, 0, k30 + L"$1", 1},
        TemporaryNameCase{"shortNameKept", Lookup::Object, L"EMP", 30, 0, L"EMP$1", 1},
        TemporaryNameCase{"tableTaken", Lookup::Object, L"T", 30, 0, L"T$2", 2},
        TemporaryNameCase{"clusterTaken", Lookup::Object, L"C", 30, 0, L"C$2", 2},
        TemporaryNameCase{"constraintTaken", Lookup::Constraint, L"PK", 30, 0, L"PK$2", 2},
        TemporaryNameCase{"indexTaken", Lookup::Index, L"IX", 30, 0, L"IX$2", 2},
        TemporaryNameCase{"indexNameFreeForObjects", Lookup::Object, L"IX", 30, 0, L"IX$1", 1},
        TemporaryNameCase{"tableNameFreeForIndexes", Lookup::Index, L"T", 30, 0, L"T$1", 1},
        TemporaryNameCase{"cutNeverSplitsAPair", Lookup::Object, kPairAt28, 30, 0, kPairAt28.substr(0, 27) + L"$1", 1},
        TemporaryNameCase{"pairKeptWhenItFits", Lookup::Object, kPairAt28, 31, 0, kPairAt28.substr(0, 28) + L"$1", 1}),
    [](const auto& info) { return info.param.name; });

// A table to build, with the answers expected for it. The builder returns a reference to a table
// inside the model it is given, so that model must outlive the checks.
struct TableCase {
    std::string name;
    std::function<schema::Table&(ModelBuilder&)> build;
    bool keyColumnK;
    bool logging;
};

void PrintTo(const TableCase& c, std::ostream* out)
{
    *out << c.name;
}

class TableAttributeTest : public ::testing::TestWithParam<TableCase> {};

// Asks about both columns: K is the key only in the clustered row, while V must be refused for
// every organisation.
TEST_P(TableAttributeTest, clusterKeyAndLogging)
{
    ModelBuilder model;
    const schema::Table& table = GetParam().build(model);
    EXPECT_EQ(delta::isClusterKeyColumn(table, Identifier(L"K")), GetParam().keyColumnK);
    EXPECT_FALSE(delta::isClusterKeyColumn(table, Identifier(L"V")));
    EXPECT_EQ(delta::isTableLogging(table), GetParam().logging);
}

// The cast is to a reference, so it throws std::bad_cast if the model builder's default
// organisation is not a heap.
schema::Table& heapTable(ModelBuilder& model, bool logging)
{
    schema::Table& table = model.table(Identifier(L"S"), Identifier(L"T"), {L"K", L"V"});
    dynamic_cast<schema::TableOrgHeap&>(*table.getOrganization()).setLogging(logging);
    return table;
}

// The logging argument matters only together with withIndex, since the flag is set on the index
// and not on the table.
schema::Table& iotTable(ModelBuilder& model, bool withIndex, bool logging)
{
    schema::Table& table = model.table(Identifier(L"S"), Identifier(L"T"), {L"K", L"V"});
    table.setOrganization(new schema::TableOrgIot());
    model.primaryKey(table, Identifier(L"T_PK"), {L"K"});
    // The index bears the name of the primary key, T_PK. Without it there is nothing to read the
    // flag from, and the table is expected to count as not logging.
    if (withIndex)
        model.index(table, Identifier(L"T_PK"), {L"K"}, schema::Index::kNormal, true).setLogging(logging);
    return table;
}

INSTANTIATE_TEST_SUITE_P(
    Organisations, TableAttributeTest,
    ::testing::Values(
        TableCase{"heapLogging", [](auto& m) -> schema::Table& { return heapTable(m, true); }, false, true},
        TableCase{"heapNoLogging", [](auto& m) -> schema::Table& { return heapTable(m, false); }, false, false},
        TableCase{"clustered",
                  [](auto& m) -> schema::Table& {
                      // The cluster and the table both have a column K, and the cluster's key
                      // consists of K alone, so V stays an ordinary column.
                      return m.clusteredTable(m.cluster(Identifier(L"S"), Identifier(L"C"), {L"K"}), Identifier(L"S"),
                                              Identifier(L"T"), {L"K", L"V"});
                  },
                  true, false},
        TableCase{"indexOrganisedLoggingKeyIndex", [](auto& m) -> schema::Table& { return iotTable(m, true, true); },
                  false, true},
        TableCase{"indexOrganisedNoLoggingKeyIndex", [](auto& m) -> schema::Table& { return iotTable(m, true, false); },
                  false, false},
        TableCase{"indexOrganisedWithoutKeyIndex", [](auto& m) -> schema::Table& { return iotTable(m, false, true); },
                  false, false},
        TableCase{"temporary",
                  [](auto& m) -> schema::Table& {
                      // Begins as a heap with logging on and then has its organisation replaced,
                      // so the expected false shows that nothing of the heap's flag carries over.
                      schema::Table& table = heapTable(m, true);
                      table.setOrganization(new schema::TableOrgTemp());
                      return table;
                  },
                  false, false}),
    [](const auto& info) { return info.param.name; });

// Joins the grants as grantor/grantee/privilege in list order, for example
// "A/Z/SELECT,A/U/SELECT", so one string comparison covers content and order. The grant option
// does not appear in it.
std::string describe(const std::vector<const schema::Priv*>& grants)
{
    std::string text;
    for (const schema::Priv* grant : grants)
        text += (text.empty() ? "" : ",") +
                transcode::toUtf8Lenient(grant->getGrantor().toString() + L"/" + grant->getGrantee().toString() + L"/" +
                                         grant->getPrivTypeName());
    return text;
}

TEST(RevokeCollectionTest, takesWorkingOnlyGrantsThenGrantOptionsToRemove)
{
    ModelBuilder workingModel;
    ModelBuilder referenceModel;
    schema::Table& working = workingModel.table(Identifier(L"A"), Identifier(L"T"), {L"C"});
    schema::Table& reference = referenceModel.table(Identifier(L"A"), Identifier(L"T"), {L"C"});
    const Identifier owner(L"A");
    // Each grantee stands for one situation. U is granted only in the working table and is
    // revoked; V has the option only there and is revoked too; W lacks the option there, X is the
    // same on both sides and Y exists only in the reference, so these three stay out.
    ModelBuilder::grant(working.getGrants(), owner, Identifier(L"U"), L"SELECT");
    ModelBuilder::grant(working.getGrants(), owner, Identifier(L"V"), L"UPDATE", true);
    ModelBuilder::grant(reference.getGrants(), owner, Identifier(L"V"), L"UPDATE", false);
    ModelBuilder::grant(working.getGrants(), owner, Identifier(L"W"), L"INSERT", false);
    ModelBuilder::grant(reference.getGrants(), owner, Identifier(L"W"), L"INSERT", true);
    ModelBuilder::grant(working.getGrants(), owner, Identifier(L"X"), L"DELETE");
    ModelBuilder::grant(reference.getGrants(), owner, Identifier(L"X"), L"DELETE");
    ModelBuilder::grant(reference.getGrants(), owner, Identifier(L"Y"), L"ALTER");
    const delta::DeltaOptions options;
    const auto grantsDelta =
        delta::ObjGrantsDelta::compare(&working.getGrants(), &reference.getGrants(), options, true);
    // Stops the test on null, because the delta is dereferenced below.
    ASSERT_NE(grantsDelta, nullptr);

    // Already in the list before the call, to show that collecting appends behind what is there
    // and does not start afresh.
    const schema::Priv earlier = grantOn(L"A", L"A", L"Z", L"SELECT");
    std::vector<const schema::Priv*> list = {&earlier};
    delta::collectPrivilegesToRevoke(list, *grantsDelta);
    EXPECT_EQ(describe(list), "A/Z/SELECT,A/U/SELECT,A/V/UPDATE");
}

TEST(RevokeCollectionTest, mergedGrantsKeepOnePerGranteeGrantorAndPrivilege)
{
    // The first two grants are separate objects that agree in grantor, grantee and privilege.
    // Equality therefore has to go by these values, not by address.
    const schema::Priv tableSelect = grantOn(L"A", L"A", L"U", L"SELECT");
    const schema::Priv columnSelect = grantOn(L"A", L"A", L"U", L"SELECT");
    const schema::Priv otherGrantor = grantOn(L"A", L"B", L"U", L"SELECT");
    const schema::Priv otherGrantee = grantOn(L"A", L"A", L"V", L"SELECT");
    const schema::Priv columnUpdate = grantOn(L"A", L"A", L"U", L"UPDATE");
    const schema::Priv secondColumnUpdate = grantOn(L"A", L"A", L"U", L"UPDATE");
    std::vector<const schema::Priv*> list = {&tableSelect};
    // Duplicates are dropped against the list and also among the new grants themselves:
    // columnSelect matches the first entry and secondColumnUpdate matches columnUpdate, so one
    // plus five gives four.
    delta::appendMissingPrivileges(list,
                                   {&columnSelect, &otherGrantor, &otherGrantee, &columnUpdate, &secondColumnUpdate});
    EXPECT_EQ(describe(list), "A/U/SELECT,B/U/SELECT,A/V/SELECT,A/U/UPDATE");
}

// Enough constraints that lookups probe past slots of other names, in two schemas that share names.
TEST(ConstraintNameIndexTest, findsEveryConstraintOfItsOwnerAndNoOther)
{
    ModelBuilder model;
    std::vector<const schema::TableConstraint*> expected;
    // Gives 600 constraints: two owners, 150 tables each, a primary key and a check per table. The
    // primary key names recur under both owners, while the check names carry the owner and so
    // exist under one only.
    for (const wchar_t* owner : {L"A", L"B"}) {
        for (int number = 0; number < 150; ++number) {
            const std::wstring suffix = std::to_wstring(number);
            schema::Table& table = model.table(Identifier(owner), Identifier(L"T" + suffix), {L"ID"});
            expected.push_back(&model.primaryKey(table, Identifier(L"PK" + suffix), {L"ID"}));
            expected.push_back(&model.check(table, Identifier(std::wstring(owner) + L"_CK" + suffix), L"ID > 0"));
        }
    }
    // Two tables of one owner with a check of one name: the first table in name order keeps it.
    schema::Table& first = model.table(Identifier(L"A"), Identifier(L"U1"), {L"ID"});
    schema::Table& second = model.table(Identifier(L"A"), Identifier(L"U2"), {L"ID"});
    const schema::CheckConstraint& kept = model.check(first, Identifier(L"SHARED"), L"ID > 1");
    model.check(second, Identifier(L"SHARED"), L"ID > 2");

    const delta::ConstraintNameIndex index(model.database());
    // Compares addresses, since PK7 of A and PK7 of B would look alike by name.
    for (const schema::TableConstraint* constraint : expected)
        EXPECT_EQ(index.find(constraint->getOwner(), constraint->getName()), constraint)
            << transcode::toUtf8Lenient(constraint->getName().toString());
    EXPECT_EQ(index.find(Identifier(L"A"), Identifier(L"SHARED")), &kept);
    // Three ways to miss: a name that exists only under the other owner, an owner without any
    // constraints, and the first number past the 0 to 149 in use.
    EXPECT_EQ(index.find(Identifier(L"A"), Identifier(L"B_CK7")), nullptr);
    EXPECT_EQ(index.find(Identifier(L"C"), Identifier(L"PK7")), nullptr);
    EXPECT_EQ(index.find(Identifier(L"A"), Identifier(L"PK150")), nullptr);

    ModelBuilder empty;
    // An index over a database without constraints must still answer a lookup, with null.
    EXPECT_EQ(delta::ConstraintNameIndex(empty.database()).find(Identifier(L"A"), Identifier(L"PK1")), nullptr);
}

// Owners whose names sort apart from their objects', in a scrambled order long enough for the sort to
// partition: the keyed sort must leave the very order the plain sort leaves.
TEST(OwnerNameSortTest, leavesTheOrderOfTheSortByOwnerAndName)
{
    ModelBuilder model;
    std::vector<const schema::Table*> tables;
    const std::wstring owners[] = {L"B", L"A", L"AB", L"a", L"\u00e9"};
    // 7 shares no factor with 5, so the owners come round evenly, 12 tables each; 37 shares none
    // with 60, so each number from 0 to 59 comes up once. Number 1 gives AB.A37. Without equal
    // names the sorted order is unique, which matters because std::sort does not keep equal
    // elements in place.
    for (int number = 0; number < 60; ++number) {
        const std::wstring owner = owners[(number * 7) % 5];
        const std::wstring name = (number % 3 == 0 ? L"Z" : L"A") + std::to_wstring((number * 37) % 60);
        tables.push_back(&model.table(Identifier(owner), Identifier(name), {L"ID"}));
    }
    // Copied before either sort runs, because both work in place and have to start from the same
    // scrambled order.
    std::vector<const schema::Table*> expected = tables;
    std::sort(expected.begin(), expected.end(), schema::SchemaObjectNameLess());
    delta::sortByOwnerAndName(tables);
    EXPECT_EQ(tables, expected);
}

// Read off the owners' maps or sorted where the maps cannot give it, the list ends in the order of the plain sort:
// scrambled over several owners, with an element twice, already ascending, short beside a long map, of more owners
// than the maps are read for, and with an element that is not in its owner's map.
TEST(OwnerNameSortTest, readingTheOwnersMapsLeavesTheOrderOfTheSort)
{
    ModelBuilder model;
    // Supplies a table that the first model does not know, for the row with an element missing
    // from its owner's map.
    ModelBuilder other;
    std::vector<const schema::Table*> scrambled;
    const std::wstring owners[] = {L"B", L"A", L"AB", L"a", L"\u00e9"};
    for (int number = 0; number < 60; ++number) {
        const std::wstring name = (number % 3 == 0 ? L"Z" : L"A") + std::to_wstring((number * 37) % 60);
        scrambled.push_back(&model.table(Identifier(owners[(number * 7) % 5]), Identifier(name), {L"ID"}));
    }
    std::vector<const schema::Table*> manyOwners;
    // Twenty owners with one table each, entered from O19 down to O0 so that the list does not
    // arrive sorted.
    for (int number = 0; number < 20; ++number)
        manyOwners.push_back(&model.table(Identifier(L"O" + std::to_wstring(19 - number)), Identifier(L"T"), {L"ID"}));
    std::vector<const schema::Table*> ascending = scrambled;
    std::sort(ascending.begin(), ascending.end(), schema::SchemaObjectNameLess());
    std::vector<const schema::Table*> twice = scrambled;
    // The repeated element is the same pointer, so the expected order stays unique although two
    // entries compare equal.
    twice.push_back(scrambled[7]);
    std::vector<const schema::Table*> notInItsMap = scrambled;
    // The first model has an A1 under owner A, from number 13, but none under B. Owner B does have
    // a map there, so the lookup finds the map and then misses this table in it.
    notInItsMap.push_back(&other.table(Identifier(L"B"), Identifier(L"A1"), {L"ID"}));
    // Looks in the first model only and gives null for an owner without a schema there.
    const auto mapOf = [&model](const Identifier& owner) -> const schema::SchemaTableCntr* {
        const schema::Schema* schema = model.database().getSchema(owner);
        return schema != nullptr ? &schema->getTables() : nullptr;
    };
    // The short row picks two tables whose owners hold twelve each, so the maps are much longer
    // than the list.
    const struct {
        const char* name;
        std::vector<const schema::Table*> list;
    } cases[] = {
        {"scrambled", scrambled},    {"an element twice", twice},
        {"ascending", ascending},    {"short beside its maps", {scrambled[3], scrambled[1]}},
        {"many owners", manyOwners}, {"an element not in its owner's map", notInItsMap},
    };
    for (const auto& each : cases) {
        // Adds the row's name to a failure message, as all rows run within one test.
        SCOPED_TRACE(each.name);
        // The row itself is const, so each of the two sorts gets its own copy of the unsorted
        // list.
        std::vector<const schema::Table*> expected = each.list;
        std::sort(expected.begin(), expected.end(), schema::SchemaObjectNameLess());
        std::vector<const schema::Table*> list = each.list;
        delta::sortByOwnerAndNameInMaps(list, mapOf);
        EXPECT_EQ(list, expected);
    }
}

} // namespace
