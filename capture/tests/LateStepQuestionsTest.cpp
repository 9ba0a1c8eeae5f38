// What the trigger, materialized-view, dependency and grant steps ask, log and skip for rows the model cannot take.
#include "CaptureTestSupport.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaDependencyColl.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/FixtureDatabasesTriggers.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;

const sql::Identifier kHr(L"HR");

// Gives an enabled-by-default row trigger of HR on INSERT with an empty body. The tests depend
// only on its name, base and timing, so the rest is fixed here.
Builder::Trigger trigger(const char* name, Builder::TriggerBase base, const char* baseName,
                         Builder::TriggerTiming timing)
{
    Builder::Trigger result;
    result.owner = "HR";
    result.name = name;
    result.base = base;
    result.baseName = baseName;
    result.timing = timing;
    result.eachRow = true;
    result.events = {"INSERT"};
    result.body = "BEGIN NULL; END;";
    return result;
}

// An empty column stands for a grant on the whole object, a filled one for a grant on that column.
Builder::ObjectGrant grant(const char* grantee, const char* owner, const char* name, const char* privilege,
                           const char* column)
{
    Builder::ObjectGrant result;
    result.grantee = grantee;
    result.owner = owner;
    result.name = name;
    result.privilege = privilege;
    result.column = column;
    return result;
}

/// Triggers on a table and a view that the model never gets (obj$ rows only), a materialized view without its
/// container, dependencies of an index, on a Java resource and on a remote table without owner, a package body
/// without specification and column grants on a hidden column.
void buildOdd(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    const int code = profile.serverType();
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addRole("APP_ROLE");
    // The dictionary login needs a privilege that suits the server: types 5, 8 and 9 get SELECT
    // ANY TABLE, types 10 and 13 SELECT ANY DICTIONARY.
    const char* access = code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {access, "ALTER SESSION"}, {"CONNECT"}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addUser({"SCOTT", "tiger", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addUser({"ACME", "acme", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    Builder::Table emp;
    emp.owner = "HR";
    emp.name = "EMP";
    // The last flag marks SECRET as hidden. The column grants below name it, and through the views
    // the capture cannot find it in the table.
    emp.columns = {{"ID", "NUMBER", true, {}, false}, {"SECRET", "NUMBER", true, {}, true}};
    builder.addTable(emp);
    Builder::Table bonus;
    bonus.owner = "ACME";
    bonus.name = "BONUS";
    bonus.columns = {{"AMOUNT", "NUMBER", true, {}, false}};
    builder.addTable(bonus);
    builder.addView("HR", "EMP_V", "SELECT id FROM emp");

    // Types 2 and 4 are a table and a view. With no addTable or addView behind them, the two
    // triggers below have a base that exists by name but cannot be captured.
    builder.addObject("HR", "GHOST", 2);
    builder.addObject("HR", "GHOST_V", 4);
    builder.addTrigger(trigger("GHOST_T", Builder::TriggerBase::Table, "GHOST", Builder::TriggerTiming::Before));
    builder.addTrigger(trigger("GHOST_VT", Builder::TriggerBase::View, "GHOST_V", Builder::TriggerTiming::InsteadOf));

    // GONE is added nowhere, which raises the container question. WEIRD is no known refresh type
    // and is expected back as 4, while COMMIT is expected back as mode 2.
    Builder::MaterializedView gone;
    gone.owner = "HR";
    gone.name = "MV_GONE";
    gone.container = "GONE";
    gone.query = "SELECT 1 FROM dual";
    gone.refreshType = "WEIRD";
    gone.refreshMode = "COMMIT";
    gone.masterOwner = "SCOTT";
    gone.master = "BONUS";
    builder.addMaterializedView(gone);

    Builder::Index index;
    index.owner = "HR";
    index.name = "EMP_IX";
    index.tableOwner = "HR";
    index.table = "EMP";
    index.columns = {{"ID", {}, false, {}}};
    builder.addIndex(index);
    builder.addObject("HR", "RES", 30);
    builder.addProgramUnit("HR", "CALL_REMOTE", Builder::UnitKind::Procedure, {"PROCEDURE call_remote IS\n"});
    builder.addProgramUnit("HR", "ONLY_BODY", Builder::UnitKind::PackageBody, {"PACKAGE BODY only_body IS\n"});
    // Each row takes another path: the index (type 1) has no object in the model to hang a
    // dependency on, type 30 is an unknown reference type, and the remote table has a link but no
    // owner.
    builder.addDependency({"HR", "EMP_IX", 1, "HR", "EMP", 2, false, {}});
    builder.addDependency({"HR", "EMP_V", 4, "HR", "RES", 30, false, {}});
    builder.addDependency({"HR", "CALL_REMOTE", 7, "", "RT", 2, false, "REMOTE.WORLD"});

    // The first grant is on a package that has only a body. The next two name the hidden column
    // for a user and for a role, so that one question for two grants can be told from two. The
    // last gives HR a privilege on another owner's table, which matters when HR itself logs in.
    builder.grantObject(grant("SCOTT", "HR", "ONLY_BODY", "EXECUTE", ""));
    builder.grantObject(grant("SCOTT", "HR", "EMP", "SELECT", "SECRET"));
    builder.grantObject(grant("APP_ROLE", "HR", "EMP", "SELECT", "SECRET"));
    builder.grantObject(grant("HR", "ACME", "BONUS", "SELECT", ""));
    builder.commit();
}

// Each test opens a fixture database, runs the capture or one of its steps, and then compares the
// recorded questions, the log and the released model. Questions are kept across calls of open(),
// while the session and the capture are replaced.
class LateStepQuestionsTest : public ::testing::Test {
protected:
    // Connects, then configures a capture limited to HR. The returned reference is valid until the
    // next open() or TearDown. Tests that need another answer or another timing setting must
    // change it after this call, since it sets both.
    DbCapture& open(const char* fixture, testsupport::FixtureBuild build, int serverType, const wchar_t* user,
                    const wchar_t* password, bool sysTables)
    {
        capture::test::harness();
        // The old capture goes first, because it was built on the raw pointer of the session that
        // the next line replaces.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), fixture, build, serverType,
                                                      user, password, 5);
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // Answer 2 also sets a step's ignore-all flag, so later questions under the same flag are
        // not asked.
        questions_.defaultAnswer = 2;
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        run_->capture.setSchemas({kHr});
        // The WARNING lines about dependencies are written only with timings on.
        run_->capture.setLogQueryTimings(true);
        run_->capture.setUseBaseTables(sysTables);
        return run_->capture;
    }
    DbCapture& openOdd(int serverType, bool sysTables, const wchar_t* user = L"DICT", const wchar_t* password = L"dict")
    {
        return open("lateOdd", &buildOdd, serverType, user, password, sysTables);
    }
    std::wstring log() const { return run_->log.str(); }
    /// The texts asked that begin with the prefix, sorted.
    std::vector<std::wstring> asked(const std::wstring& prefix) const
    {
        std::vector<std::wstring> out;
        // Comparing from position 0 is fine for texts shorter than the prefix: they simply differ.
        for (const auto& question : questions_.asked)
            if (question.text.compare(0, prefix.size(), prefix) == 0)
                out.push_back(question.text);
        // Makes the comparison independent of the order in which the capture meets the rows.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The capture holds a raw pointer to the session, so it is destroyed first.
    void TearDown() override
    {
        run_.reset();
        session_.reset();
    }

    // Declared ahead of run_, whose callback points here, and therefore destroyed after it.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

// The questions are listed as the test collects them: those numbered 89 first, then those numbered
// 90, each group sorted.
struct MissingBaseCase {
    std::string name;
    int serverType;
    bool sysTables;
    std::vector<std::wstring> questions;
};

class MissingTriggerBase : public LateStepQuestionsTest, public ::testing::WithParamInterface<MissingBaseCase> {};

// Runs a whole capture in which both triggers lack a base. Whatever is asked, neither trigger may
// reach the model, and with none recorded the step that reads trigger columns must not run.
TEST_P(MissingTriggerBase, asksAsTheServerRequiresAndReadsNoTriggerColumns)
{
    const MissingBaseCase& c = GetParam();
    // The answer is overridden only after this call, because open() sets it back to 2, which would
    // silence the second question.
    DbCapture& capture = openOdd(c.serverType, c.sysTables);
    // Tables and views missing share one ignore-all flag: continue without it.
    questions_.defaultAnswer = 1;
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    // The two numbers are gathered one after the other, so the result has a fixed order even when
    // both occur.
    std::vector<std::wstring> questions = asked(L"LOGIC-ERROR-89: ");
    for (const std::wstring& text : asked(L"LOGIC-ERROR-90: "))
        questions.push_back(text);
    EXPECT_EQ(questions, c.questions);
    for (const auto& question : questions_.asked) {
        // Other questions are recorded in the same run, such as the one on the missing container,
        // and may carry another help context.
        if (question.text.find(L"not found for trigger") != std::wstring::npos) {
            EXPECT_EQ(question.helpContext, 503);
        }
    }
    // No table or view trigger was recorded.
    EXPECT_EQ(log().find(L"Trigger columns"), std::wstring::npos);
    auto model = capture.releaseDatabase();
    EXPECT_EQ(model->findTrigger(kHr, sql::Identifier(L"GHOST_T")), nullptr);
    EXPECT_EQ(model->findTrigger(kHr, sql::Identifier(L"GHOST_VT")), nullptr);
}

// Compared character for character, spacing included.
const std::wstring kTableMissing = L"LOGIC-ERROR-90: Table  \"HR\".\"GHOST\"not found for trigger \"HR\".\"GHOST_T\"";
const std::wstring kViewMissing = L"LOGIC-ERROR-89: View \"HR\".\"GHOST_V\"not found for trigger \"HR\".\"GHOST_VT\"";

// Type 10 asks about both bases, each by its kind. Type 13 drops the table trigger without a
// question and asks only about the view. Type 5 read through the views cannot tell the kinds
// apart, so both texts carry number 89 and say "Table or view"; sorted, GHOST comes before GHOST_V
// because the closing quote ranks below the underscore.
INSTANTIATE_TEST_SUITE_P(
    Profiles, MissingTriggerBase,
    ::testing::Values(
        MissingBaseCase{"nineTwoBaseTables", 10, true, {kViewMissing, kTableMissing}},
        MissingBaseCase{"tenTwoDropsTheTableTrigger", 13, true, {kViewMissing}},
        MissingBaseCase{
            "eightZeroByName",
            5,
            false,
            {L"LOGIC-ERROR-89: Table or view \"HR\".\"GHOST\"not found for trigger \"HR\".\"GHOST_T\"",
             L"LOGIC-ERROR-89: Table or view \"HR\".\"GHOST_V\"not found for trigger \"HR\".\"GHOST_VT\""}}),
    [](const ::testing::TestParamInfo<MissingBaseCase>& info) { return info.param.name; });

// The counterpart to the missing bases: here both exist, so on type 5 the capture must find out by
// name whether each is a table or a view. The trigger counts at the end show that the triggers
// were also attached to their bases, not just stored in the model.
TEST_F(LateStepQuestionsTest, eightZeroResolvesTheBaseTypeByName)
{
    DbCapture& capture = open("triggerGrants", &testsupport::buildTriggerGrantFixture, 5, L"DICT", L"dict", false);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    auto model = capture.releaseDatabase();
    const schema::Trigger* table = model->findTrigger(kHr, sql::Identifier(L"EMP_BU"));
    const schema::Trigger* view = model->findTrigger(kHr, sql::Identifier(L"DEPT_V_PHONES"));
    // Fatal, because both pointers are dereferenced next.
    ASSERT_TRUE(table && view);
    EXPECT_EQ(table->getBaseObjectType(), schema::Trigger::kBaseTable);
    EXPECT_EQ(view->getBaseObjectType(), schema::Trigger::kBaseView);
    EXPECT_EQ(model->findTable(kHr, sql::Identifier(L"EMP"))->getTriggers().size(), 3U);
    EXPECT_EQ(model->findView(kHr, sql::Identifier(L"DEPT_V"))->getTriggers().size(), 1U);
}

// text is the complete question; the part before its first colon also serves as the search prefix.
struct ContainerCase {
    std::string name;
    int serverType;
    std::wstring text;
    int helpContext;
};

class MissingContainer : public LateStepQuestionsTest, public ::testing::WithParamInterface<ContainerCase> {};

// The missing container must not cost the view: it stays in the model without a container table,
// with its refresh settings and master owner intact.
TEST_P(MissingContainer, asksWithTheServersExplanationAndKeepsTheView)
{
    const ContainerCase& c = GetParam();
    DbCapture& capture = openOdd(c.serverType, false);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    // For "LOGIC-ERROR-77: Container table ..." the prefix is "LOGIC-ERROR-77". Searching by
    // number rather than by full text makes a changed wording fail with both texts shown, and the
    // size check proves that the question came once.
    const std::vector<std::wstring> questions = asked(c.text.substr(0, c.text.find(L':')));
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0], c.text);
    for (const auto& question : questions_.asked) {
        if (question.text == c.text) {
            EXPECT_EQ(question.helpContext, c.helpContext);
        }
    }
    auto model = capture.releaseDatabase();
    const schema::MatView* view = model->findMatView(kHr, sql::Identifier(L"MV_GONE"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContainerTable(), nullptr);
    // The unknown type WEIRD gives 4, and COMMIT gives 2.
    EXPECT_EQ(view->getRefreshType(), 4);
    EXPECT_EQ(view->getRefreshMode(), 2);
    EXPECT_TRUE(view->isValid());
    // Only HR was chosen for capture. SCOTT enters the model because the view's master lies there,
    // and is therefore marked as merely referenced.
    const schema::Schema* master = model->getSchema(sql::Identifier(L"SCOTT"));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->getType(), schema::Schema::kReferenced);
    EXPECT_EQ(view->getMasterOwner(nullptr), sql::Identifier(L"SCOTT"));
}

// Head and tail are the same for both servers; only the number and the explanation between them
// differ.
const wchar_t* const kContainerHead = L"Container table \"HR\".\"GONE\" not found for materialized view.\n\n";
const wchar_t* const kContainerTail = L"\n\nPlease correct this problem before attempting to synchronize.";

// Type 9 gives an unknown cause with help context 503, type 8 its own explanation with 723. The
// first literal is wrapped in std::wstring because + cannot join two plain character pointers.
INSTANTIATE_TEST_SUITE_P(
    Profiles, MissingContainer,
    ::testing::Values(ContainerCase{"nineZero", 9,
                                    std::wstring(L"LOGIC-ERROR-77: ") + kContainerHead +
                                        L"The cause of this is unknown." + kContainerTail,
                                    503},
                      ContainerCase{"eightOneSeven", 8,
                                    std::wstring(L"ORVO-78: ") + kContainerHead +
                                        L"This is most likely due to a bug in Oracle 8 allowing container tables for "
                                        L"materialized views to be dropped/re-named." +
                                        kContainerTail,
                                    723}),
    [](const ::testing::TestParamInfo<ContainerCase>& info) { return info.param.name; });

// Runs the materialized-view step alone. setUpAsRun must come first, as it prepares the state that
// captureSchemas would otherwise set up before this step.
TEST_F(LateStepQuestionsTest, eightZeroViewsAreNeverRefreshedNotPrebuiltAndNotValid)
{
    DbCapture& capture = openOdd(5, false);
    capture::test::setUpAsRun(capture, 5, "DICT", false, {kHr});
    ASSERT_TRUE(capture.fetchMatViews());
    auto model = capture.releaseDatabase();
    const schema::MatView* view = model->findMatView(kHr, sql::Identifier(L"MV_GONE"));
    ASSERT_NE(view, nullptr);
    // The fixture says COMMIT, which types 8 and 9 report as 2; type 5 gives 0 whatever was
    // stored. In the same way the view counts as not valid here, though it does on the newer
    // servers.
    EXPECT_EQ(view->getRefreshMode(), 0);
    EXPECT_FALSE(view->isPrebuilt());
    EXPECT_FALSE(view->isValid());
    // Type 5 shares the question number of type 8.
    EXPECT_EQ(asked(L"ORVO-78: ").size(), 1U);
}

// Neither kind of odd dependency stops the capture or asks anything: each gets a line of its own
// and then a total for its kind. The dependency on the remote table is in neither total, since it
// is recorded.
TEST_F(LateStepQuestionsTest, dependenciesWithoutObjectOrKnownTypeAreCountedUnderTimings)
{
    DbCapture& capture = openOdd(13, false);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    const std::wstring text = log();
    for (const wchar_t* line :
         {L"WARNING: Object not found for dependency for \"HR\".\"EMP_IX\" (type #1) --> \"HR\".\"EMP\" (type #2).\n",
          L"WARNING: Unknown dependency reference type for \"HR\".\"EMP_V\" (type #4) --> \"HR\".\"RES\".\n",
          L"WARNING: 1 unknown dependency reference types found.\n",
          L"WARNING: 1  dependencies without corresponding objects.\n"})
        EXPECT_NE(text.find(line), std::wstring::npos) << capture::test::narrow(line) << capture::test::narrow(text);
    // The row with the unknown type was only logged, so the view is left without dependencies.
    auto model = capture.releaseDatabase();
    EXPECT_EQ(model->findView(kHr, sql::Identifier(L"EMP_V"))->getDependencies().getCount(), 0U);
    // The views give the remote table no owner: it is recorded with an empty one.
    const schema::SchemaObject* remote = model->findObject(kHr, sql::Identifier(L"CALL_REMOTE"));
    ASSERT_NE(remote, nullptr);
    ASSERT_EQ(remote->getDependencies().getCount(), 1U);
    const schema::SchemaDependency* dependency = remote->getDependencies().getDependency(0);
    EXPECT_TRUE(dependency->getOwner().empty());
    EXPECT_EQ(dependency->getName(), sql::Identifier(L"RT"));
    EXPECT_EQ(dependency->getDatabaseLink(), sql::Identifier(L"REMOTE.WORLD"));
}

// Uses the same fixture and server as the test before, so the warnings would be there if timings
// were on. They are switched off after openOdd, which turns them on.
TEST_F(LateStepQuestionsTest, warningsStayOutOfTheLogWithoutTimings)
{
    DbCapture& capture = openOdd(13, false);
    capture.setLogQueryTimings(false);
    ASSERT_EQ(capture.captureSchemas(), 0);
    EXPECT_EQ(log().find(L"WARNING: "), std::wstring::npos);
}

// Captures the same database twice, first through the views and then from the base tables, and
// compares what the grants on the hidden column lead to.
TEST_F(LateStepQuestionsTest, aHiddenColumnGrantAsksOnceThroughTheViewsAndIsNotReadFromTheBaseTables)
{
    const std::wstring question = L"LOGIC-ERROR-94: Column \"SECRET\" not found in table \"HR\".\"EMP\" for column "
                                  L"privilege";
    DbCapture& views = openOdd(13, false);
    ASSERT_EQ(views.captureSchemas(), 0) << capture::test::narrow(log());
    // SCOTT and APP_ROLE both hold a grant on SECRET, yet one text is expected: the default answer
    // 2 settles the second grant along with the first.
    EXPECT_EQ(asked(L"LOGIC-ERROR-94"), std::vector<std::wstring>{question});
    auto model = views.releaseDatabase();
    // The package is in the model although only its body exists, so its declaration is null.
    const schema::StoredPackage* package = model->findPackage(kHr, sql::Identifier(L"ONLY_BODY"));
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->getDecl(), nullptr);

    // open() does not empty the list, and the question from the first run would be found again
    // below.
    questions_.asked.clear();
    // This destroys the capture that views refers to; the model was released before and lives on.
    DbCapture& base = openOdd(13, true);
    ASSERT_EQ(base.captureSchemas(), 0) << capture::test::narrow(log());
    EXPECT_TRUE(asked(L"LOGIC-ERROR-94").empty());
}

// HR asks for the base tables but lacks the rights, so the capture falls back to the user views.
// These also show HR's grant on BONUS of ACME, which must neither bring ACME into the model nor
// raise a question.
TEST_F(LateStepQuestionsTest, userViewsSkipGrantsOnObjectsOfOtherOwners)
{
    DbCapture& capture = openOdd(13, true, L"HR", L"hr");
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    ASSERT_EQ(capture.getCatalogMode(), CatalogMode::UserViews);
    auto model = capture.releaseDatabase();
    EXPECT_EQ(model->getSchema(sql::Identifier(L"ACME")), nullptr);
    EXPECT_TRUE(asked(L"LOGIC-ERROR-93").empty());
}

} // namespace
