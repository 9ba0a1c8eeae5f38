// Triggers, materialized views, dependencies and grants captured from an emulated database.
#include "CaptureTestSupport.h"

#include "schema/Database.h"
#include "schema/Directory.h"
#include "schema/MatView.h"
#include "schema/ObjGrants.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaDependencyColl.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/FixtureDatabasesTriggers.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;

const sql::Identifier kHr(L"HR");

/// A capture of HR on a fixture database of a profile.
class TriggersGrantsTest : public ::testing::Test {
protected:
    // Makes a fresh session and capture for a server type. The returned capture belongs to run_,
    // so the reference is good only until the next open() or TearDown(). The default login differs
    // from the captured schema HR; one test logs in as HR itself and gets the user views.
    DbCapture& open(int serverType, const wchar_t* user = L"DICT", const wchar_t* password = L"dict")
    {
        capture::test::harness();
        // The old capture holds a plain pointer to the session, so it has to go before the session
        // is replaced on the next line. This matters in tests that call open() twice.
        run_.reset();
        session_ = std::make_unique<ora::OraSession>();
        auto connection =
            testsupport::connectFixture(capture::test::harness().driver(), "triggerGrants",
                                        &testsupport::buildTriggerGrantFixture, serverType, user, password, 5);
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        run_->capture.setSchemas({kHr});
        run_->capture.setLogQueryTimings(true);
        return run_->capture;
    }
    std::wstring log() const { return run_->log.str(); }
    std::string narrowLog() const { return capture::test::narrow(log()); }
    // Runs one full capture and hands the model to the caller, so that it survives the next
    // open(). A failed run is only recorded, together with the log; the macros that stop a test
    // cannot be used in a function that returns a value, so callers test the pointer.
    std::unique_ptr<schema::Database> capture(int serverType, bool sysTables)
    {
        DbCapture& c = open(serverType);
        c.setUseBaseTables(sysTables);
        EXPECT_EQ(c.captureSchemas(), 0) << narrowLog();
        return c.releaseDatabase();
    }

    void TearDown() override
    {
        run_.reset();
        session_.reset();
    }

    // The capture is handed the address of this object, so it is declared ahead of run_: members
    // are destroyed in reverse order, and the callback's target outlives the capture.
    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

const schema::Trigger* triggerOf(const schema::Database& model, const wchar_t* name)
{
    return model.findTrigger(kHr, sql::Identifier(name));
}

// Gives each grant as text in the collection's order, such as HR>SCOTT:UPDATE+, where the plus
// stands for the grant option. Comparing whole lists thus checks order, doubles and missing grants
// at once.
std::vector<std::wstring> grantsOf(const schema::ObjGrants& grants)
{
    std::vector<std::wstring> out;
    for (const schema::Priv& grant : grants)
        out.push_back(grant.getGrantor() + L">" + grant.getGrantee() + L":" + grant.getPrivTypeName() +
                      (grant.hasGrantOption() ? L"+" : L""));
    return out;
}

std::vector<std::wstring> dependenciesOf(const schema::SchemaObject* object)
{
    std::vector<std::wstring> out;
    if (object == nullptr)
        return out;
    const schema::SchemaDependencyColl& list = object->getDependencies();
    for (unsigned i = 0; i < list.getCount(); ++i) {
        const schema::SchemaDependency* d = list.getDependency(i);
        std::wstring text = d->getOwner() + L"." + d->getName();
        if (!d->getDatabaseLink().empty())
            text += L"@" + d->getDatabaseLink();
        out.push_back(text + L" " + std::to_wstring(d->getType()) + (d->isHard() ? L"" : L" soft"));
    }
    return out;
}

// Captures the same fixture twice, from the base tables and from the views, checks the same facts
// on each model and at last compares the two models with each other. The comparison can also catch
// differences in parts that the loop does not name.
TEST_F(TriggersGrantsTest, baseTablesAndDbaViewsGiveOneModel)
{
    std::unique_ptr<schema::Database> models[2];
    models[0] = capture(13, true);
    models[1] = capture(13, false);
    ASSERT_TRUE(models[0] && models[1]);
    for (const auto& model : models) {
        const schema::Trigger* update = triggerOf(*model, L"EMP_BU");
        ASSERT_NE(update, nullptr);
        EXPECT_EQ(update->getTriggerType(), schema::Trigger::kBeforeEachRow);
        // The update flag alone is 2; EMP_AD below has insert and update, 1 + 2 = 3.
        EXPECT_EQ(update->getFiringEvents(), 2U);
        // The two trailing blanks belong to the expected text: the condition is not trimmed.
        EXPECT_EQ(update->getWhenCondition(), L"N.SAL > O.SAL  ");
        EXPECT_EQ(update->getBody(), L"BEGIN NULL; END;\n");
        EXPECT_EQ(update->getRefNew(), sql::Identifier(L"N"));
        EXPECT_EQ(update->getRefOld(), sql::Identifier(L"O"));
        ASSERT_EQ(update->getColumnCount(), 2U);
        const schema::Trigger* nested = triggerOf(*model, L"DEPT_V_PHONES");
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->getBaseObjectType(), schema::Trigger::kBaseView);
        EXPECT_EQ(nested->getColumnName(), sql::Identifier(L"PHONES"));
        EXPECT_FALSE(triggerOf(*model, L"EMP_AD")->isEnabled());
        // "INSERT OR UPDATE" through the views, the insert and update flags in the base tables.
        EXPECT_EQ(triggerOf(*model, L"EMP_AD")->getFiringEvents(), 3U);
        EXPECT_FALSE(triggerOf(*model, L"EMP_AI")->isValid());
        const schema::Schema* hr = model->getSchema(kHr);
        const schema::Schema* sys = model->getSchema(sql::SYS());
        ASSERT_NE(sys, nullptr);
        EXPECT_EQ(sys->getType(), schema::Schema::kCore);
        ASSERT_EQ(hr->getEventTriggers().size(), 1U);
        EXPECT_EQ(hr->getEventTriggers()[0], triggerOf(*model, L"HR_DDL"));
        // HR owns HR_LOGON, yet a trigger on the database is listed with the event triggers of
        // SYS, while the schema trigger HR_DDL stays with HR.
        ASSERT_EQ(sys->getEventTriggers().size(), 1U);
        EXPECT_EQ(sys->getEventTriggers()[0], triggerOf(*model, L"HR_LOGON"));
        EXPECT_EQ(triggerOf(*model, L"HR_LOGON")->getBaseObjectType(), schema::Trigger::kBaseDatabase);

        const schema::MatView* normal = model->findMatView(kHr, sql::Identifier(L"MV_EMP"));
        const schema::MatView* prebuilt = model->findMatView(kHr, sql::Identifier(L"MV_PRE"));
        ASSERT_TRUE(normal && prebuilt);
        ASSERT_NE(normal->getContainerTable(), nullptr);
        // The container table has a name of its own here, so it must be reached through the
        // materialized view and not by the view's name. Container type 1 goes with this view and 2
        // with the prebuilt one.
        EXPECT_EQ(normal->getContainerTable()->getName(), sql::Identifier(L"MV_EMP_TAB"));
        EXPECT_EQ(normal->getContainerTable()->getContainerType(), 1);
        EXPECT_EQ(prebuilt->getContainerTable()->getContainerType(), 2);
        EXPECT_EQ(normal->getSubquery(), L"SELECT id FROM scott.bonus\n");
        EXPECT_EQ(normal->getMasterOwner(nullptr), sql::Identifier(L"SCOTT"));

        const auto* pay = model->findPackage(kHr, sql::Identifier(L"PAY"));
        ASSERT_NE(pay, nullptr);
        // Row i belongs to dependents[i] below, so both lists must change together. The
        // specification and the body of PAY are separate entries with dependencies of their own.
        const std::vector<std::vector<std::wstring>> expectedDependencies = {
            {L"HR.EMP 8", L"HR.DEPT 8"},
            {L"HR.PHONE_T 26 soft"},
            {L"HR.DEPT 8"},
            {L"HR.EMP 8"},
            {L"RHR.RT@REMOTE.WORLD 8", L"RHR.RFN@REMOTE.WORLD 22"}};
        const schema::SchemaObject* dependents[] = {
            model->findView(kHr, sql::Identifier(L"EMP_V")), model->findTable(kHr, sql::Identifier(L"ADDR_TAB")),
            pay->getDecl(), pay->getBody(), model->findObject(kHr, sql::Identifier(L"CALL_REMOTE"))};
        for (std::size_t i = 0; i < std::size(dependents); ++i)
            EXPECT_EQ(dependenciesOf(dependents[i]), expectedDependencies[i]) << i;

        schema::Table* emp = model->findTable(kHr, sql::Identifier(L"EMP"));
        ASSERT_NE(emp, nullptr);
        // The repeated grant only raises the grant option.
        EXPECT_EQ(grantsOf(emp->getGrants()),
                  (std::vector<std::wstring>{L"HR>PUBLIC:SELECT", L"HR>APP_ROLE:SELECT", L"HR>SCOTT:UPDATE+"}));
        // Grantees come into the model as schemas: APP_ROLE as a role and SCOTT as a referenced
        // schema. PUBLIC gets no schema, though it holds a grant on EMP.
        EXPECT_EQ(model->getSchema(sql::PUBLIC()), nullptr);
        EXPECT_EQ(model->getSchema(sql::Identifier(L"APP_ROLE"))->getType(), schema::Schema::kRole);
        EXPECT_EQ(model->getSchema(sql::Identifier(L"SCOTT"))->getType(), schema::Schema::kReferenced);
        const unsigned sal = emp->getColumnID(sql::Identifier(L"SAL"));
        // An ID of 0 means the column was not found, so this stops the test before the ID is used.
        ASSERT_NE(sal, 0U);
        // The column grant stays apart from the table grant: both are UPDATE to SCOTT, but only
        // the one on the table has the grant option.
        EXPECT_EQ(grantsOf(emp->getColumn(sal)->getGrants()), std::vector<std::wstring>{L"HR>SCOTT:UPDATE"});
        const schema::Directory* directory = model->findDirectory(sql::SYS(), sql::Identifier(L"DATA_DIR"));
        ASSERT_NE(directory, nullptr);
        EXPECT_EQ(grantsOf(directory->getGrants()), std::vector<std::wstring>{L"SYS>HR:READ"});
        // The grant on the materialized view is dropped, not given to its container.
        EXPECT_TRUE(model->findTable(kHr, sql::Identifier(L"MV_EMP_TAB"))->getGrants().isEmpty());
    }
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], {}), "");
}

TEST_F(TriggersGrantsTest, userViewsReadTheGrantsOnSysDirectoriesThroughTheAllView)
{
    DbCapture& c = open(13, L"HR", L"hr");
    ASSERT_EQ(c.captureSchemas(), 0) << narrowLog();
    ASSERT_EQ(c.getCatalogMode(), CatalogMode::UserViews);
    // The directory belongs to SYS and not to the user, so its grant comes from a further query
    // part joined by UNION ALL; the log has to show that part.
    EXPECT_NE(log().find(L"UNION ALL SELECT /*+CHOOSE*/ grantee, table_schema AS owner"), std::wstring::npos);
    auto model = c.releaseDatabase();
    const schema::Directory* directory = model->findDirectory(sql::SYS(), sql::Identifier(L"DATA_DIR"));
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(grantsOf(directory->getGrants()), std::vector<std::wstring>{L"SYS>HR:READ"});
}

/// Cancelling at a step's progress text ends the run with 1.
class TriggersGrantsCancel : public TriggersGrantsTest, public ::testing::WithParamInterface<const wchar_t*> {};

// Runs each step name against both sources, with a fresh capture every time. The result 1 means
// cancelled, where the other tests expect 0 for a complete run.
TEST_P(TriggersGrantsCancel, endsTheRunWithOne)
{
    for (const bool sysTables : {true, false}) {
        DbCapture& c = open(13);
        c.setUseBaseTables(sysTables);
        CancelAt cancel{GetParam()};
        c.setProgressCallback(&CancelAt::callback, &cancel);
        EXPECT_EQ(c.captureSchemas(), 1) << sysTables;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TriggersGrantsCancel,
                         ::testing::Values(L"Triggers...", L"Trigger columns...", L"Materialized Views...",
                                           L"Dependencies...", L"Object privileges...", L"Column privileges..."),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             // Test names may not hold blanks or dots, so blanks are skipped and
                             // the copy stops at the first dot: "Trigger columns..." becomes
                             // Triggercolumns. The loop has no other end, so each parameter needs
                             // a dot.
                             std::string name;
                             for (const wchar_t* p = info.param; *p != L'.'; ++p)
                                 if (*p != L' ')
                                     name += static_cast<char>(*p);
                             return name;
                         });

/// Trigger query texts of a mask on a profile.
struct TriggerTextCase {
    std::string name;
    int serverType;
    bool sysTables;
    std::uint32_t mask;
    // An empty list here means that no query text at all is expected; the last check of the test
    // relies on this.
    std::vector<std::wstring> contains;
    std::vector<std::wstring> lacks;
};

class TriggerTexts : public ::testing::TestWithParam<TriggerTextCase> {};

TEST_P(TriggerTexts, holdTheSelectedKindsOnly)
{
    const TriggerTextCase& c = GetParam();
    auto session = capture::test::profileSession(c.serverType, testsupport::DictionaryFixture::logins()[0]);
    std::wostringstream log;
    DbCapture capture(&log, session.get());
    capture::test::setUpAsRun(capture, c.serverType, "DICT", c.sysTables, {kHr});
    capture.setObjectTypeMask(c.mask);
    const std::wstring text = capture.buildTriggerQuery();
    for (const std::wstring& part : c.contains)
        EXPECT_NE(text.find(part), std::wstring::npos) << capture::test::narrow(part) << "\n"
                                                       << capture::test::narrow(text);
    for (const std::wstring& part : c.lacks)
        EXPECT_EQ(text.find(part), std::wstring::npos) << capture::test::narrow(part) << "\n"
                                                       << capture::test::narrow(text);
    EXPECT_EQ(text.empty(), c.contains.empty());
}

// Each term tests one bit of sys_evts and gives its value for firing_events. Masks 262176 to
// 393216 hold 262144 besides the bit itself, as in 262144 + 32. For sys_evts 32 that term gives
// 256; with 262144 also set, bitand yields 262176, which is not 32, and the term gives 0. The
// later term for 262144 then adds 2097152 instead.
const std::wstring kEventSum =
    L"decode(bitand(t.sys_evts,1), 1,8, 0)+ decode(bitand(t.sys_evts,2), 2,16, 0)+ decode(bitand(t.sys_evts,4), 4,32, "
    L"0)+ decode(bitand(t.sys_evts,8), 8,64, 0)+ decode(bitand(t.sys_evts,16), 16,128, 0)+ "
    L"decode(bitand(t.sys_evts,262176), 32,256, 0)+ decode(bitand(t.sys_evts,262208), 64,512, 0)+ "
    L"decode(bitand(t.sys_evts,262272), 128,1024, 0)+ decode(bitand(t.sys_evts,262400), 256,2048, 0)+ "
    L"decode(bitand(t.sys_evts,262656), 512,4096, 0)+ decode(bitand(t.sys_evts,263168), 1024,8192, 0)+ "
    L"decode(bitand(t.sys_evts,264192), 2048,16384, 0)+ decode(bitand(t.sys_evts,266240), 4096,32768, 0)+ "
    L"decode(bitand(t.sys_evts,270336), 8192,65536, 0)+ decode(bitand(t.sys_evts,278528), 16384,131072, 0)+ "
    L"decode(bitand(t.sys_evts,294912), 32768,262144, 0)+ decode(bitand(t.sys_evts,327680), 65536,524288, 0)+ "
    L"decode(bitand(t.sys_evts,393216), 131072,1048576, 0)+ decode(bitand(t.sys_evts,262144), 262144,2097152, 0)+ "
    L"decode(bitand(t.sys_evts,8388608), 8388608,4194304, 0) AS firing_events";

// The masks pick the trigger kinds: 0x3980 is 0x3000 + 0x800 + 0x180 and selects all four, while
// 0x180 alone lacks the trigger bit and gives no text. 0x3000 gives none either on server type 5,
// although 0x1000 does on type 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTexts,
    ::testing::Values(
        TriggerTextCase{"schemaOnlyOnEightOneSeven",
                        8,
                        true,
                        0x1000,
                        {L"FROM sys.dba_triggers t, sys.dba_objects o WHERE ( t.table_owner = 'HR' AND "
                         L"rtrim(t.base_object_type) IN ('SCHEMA') ) AND"},
                        {L"IN ('TABLE", L"= 'DATABASE'"}},
        TriggerTextCase{
            "tableAndDatabaseOnTenTwoBaseTables",
            13,
            true,
            0x2880,
            {L" AND bitand(t.property,1) = 0 AND bitand(t.property,63) < 8",
             L" UNION ALL SELECT /*+CHOOSE*/ trigobj.owner# AS owner",
             L", 3 AS base_object_type, 0 AS table_owner, NULL AS table_name, decode(t.type#, 0,5, 2,6, -1) "
             L"AS trigger_type, " +
                 kEventSum +
                 L" FROM sys.obj$ trigobj, sys.trigger$ t WHERE trigobj.obj# = t.obj# AND "
                 L"bitand(t.property, 63) >= 8 AND bitand(t.property, 63) < 16"},
            {L"2 AS base_object_type", L"bitand(t.property,1) = 1"}},
        TriggerTextCase{"everyKindOnTenTwoViews",
                        13,
                        false,
                        0x3980,
                        {L"WHERE ( ( t.table_owner = 'HR' AND rtrim(t.base_object_type) IN ('TABLE','VIEW','SCHEMA') ) "
                         L"OR rtrim(t.base_object_type) = 'DATABASE' ) AND"},
                        {L"trigger$"}},
        TriggerTextCase{"tablesOnEightZeroTakeTheTypeFromTheName",
                        5,
                        false,
                        0x980,
                        {L"-1 AS base_object_type", L"WHERE ( t.table_owner = 'HR' ) AND"},
                        {L"rtrim(t.base_object_type)"}},
        TriggerTextCase{"noTriggerBit", 13, true, 0x180, {}, {}},
        TriggerTextCase{"schemaTriggersBeforeEightOne", 5, false, 0x3000, {}, {}}),
    [](const ::testing::TestParamInfo<TriggerTextCase>& info) { return info.param.name; });

} // namespace
