// The bundled demo database captured whole: as DEMO through the DBA views against the reviewed snapshot, through
// the base tables against the same snapshot, and as its plain user REPORTS through the user views.
#include "CaptureTestSupport.h"

#include "oraemu/demo/DemoDatabase.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/LOBStorage.h"
#include "schema/Schema.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartitioning.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureCache.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;

const oraemu::DemoDatabase::Login& loginOf(const std::string& user)
{
    for (const oraemu::DemoDatabase::Login& login : oraemu::DemoDatabase::logins())
        if (login.user == user)
            return login;
    throw std::invalid_argument("no demo login " + user);
}

/// The emulator's home holding the demo database, written once per build of the program.
const std::filesystem::path& demoHome()
{
    static const std::filesystem::path home = [] {
        const std::filesystem::path path = testsupport::DictionaryFixture::home() / "demo-capture";
        testsupport::serveFromCache("demo-capture", path, [](const std::filesystem::path& into) {
            oraemu::DemoDatabase::write(into / "demo.db");
        });
        return path;
    }();
    return home;
}

/// One capture of the demo by a login, with what it asked and the model it built.
struct DemoRun {
    int result = -1;
    CatalogMode mode = CatalogMode::SysTables;
    std::string log;
    testsupport::RecordingQuestions questions;
    std::unique_ptr<schema::Database> model;

    std::string askedText() const
    {
        std::string text;
        for (const auto& question : questions.asked)
            text += capture::test::narrow(question.text) + "\n";
        return text;
    }
};

std::unique_ptr<DemoRun> captureDemo(const std::string& user, bool sysTables, const std::set<sql::Identifier>& schemas)
{
    capture::test::harness();
    testsupport::EmulatorHooks::get().setHome(demoHome().c_str());
    const oraemu::DemoDatabase::Login& login = loginOf(user);
    auto session = capture::test::openSession("demo", login.user, login.password);
    auto run = std::make_unique<DemoRun>();
    {
        capture::test::CaptureWithLog capture(session.get());
        capture.capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &run->questions);
        capture.capture.setSchemas(schemas);
        capture.capture.setUseBaseTables(sysTables);
        run->result = capture.capture.captureSchemas();
        run->mode = capture.capture.getCatalogMode();
        run->log = capture::test::narrow(capture.log.str());
        run->model = capture.capture.releaseDatabase();
    }
    return run;
}

/// The demo's application schemas, as DEMO captures them.
const std::set<sql::Identifier> kDemoSchemas{sql::Identifier(L"HR"), sql::Identifier(L"REPORTS"),
                                             sql::Identifier(L"SALES")};

std::string golden()
{
    return testsupport::readTestFile("demo/demo-dba-views.xml");
}

/// The lines of one schema's element in a snapshot document, empty when it has none.
std::string schemaElement(const std::string& document, const std::string& name)
{
    const std::string start = "  <schema name=\"" + name + "\" >\n";
    const std::size_t from = document.find(start);
    if (from == std::string::npos)
        return {};
    const std::size_t to = document.find("  </schema>\n", from);
    return document.substr(from, to == std::string::npos ? std::string::npos : to + 12 - from);
}

TEST(DemoCapture, demoThroughTheDbaViewsEqualsTheReviewedSnapshot)
{
    const auto run = captureDemo("DEMO", false, kDemoSchemas);
    ASSERT_EQ(run->result, 0) << run->log;
    EXPECT_EQ(run->mode, CatalogMode::DbaViews);
    EXPECT_EQ(run->askedText(), "");
    EXPECT_EQ(testsupport::firstDifferingLines(golden(), testsupport::snapshotDocument(*run->model), 12), "");
}

/// The differences that the base tables and the views are known to give, each neutralised on both models. The
/// demo shows none of them, so the base-table capture also equals the snapshot as it stands.
std::vector<testsupport::KnownDifference> baseTableDifferences()
{
    const auto eachSchema = [](schema::Database& model, const auto& change) {
        for (auto& entry : model.getSchemas())
            change(*entry.second);
    };
    return {// Only sys.link$ holds a link's password, shared flag and authentication user; on 10.2 it is read with
            // SYSDBA alone, which DEMO lacks.
            {"linkSecretsAndSharing",
             [eachSchema](schema::Database& model) {
                 eachSchema(model, [](schema::Schema& owner) {
                     for (auto& entry : owner.getDatabaseLinks()) {
                         entry.second->setPassword(L"");
                         entry.second->setShared(false);
                         entry.second->setAuthUserName(sql::Identifier());
                         entry.second->setAuthPassword(L"");
                     }
                 });
             }},
            // The views report a table's compression only from 9.2.0.8 on.
            {"compressionUnknownToOlderViews",
             [eachSchema](schema::Database& model) {
                 eachSchema(model, [](schema::Schema& owner) {
                     for (auto& entry : owner.getTables())
                         if (auto* heap = dynamic_cast<schema::TableOrgHeap*>(entry.second->getOrganization()))
                             heap->setCompression(bdt::Boolean());
                 });
             }},
            // The views list the columns of nested-table storage tables, the base tables do not.
            {"nestedTableColumnsOnlyInTheViews",
             [eachSchema](schema::Database& model) {
                 eachSchema(model, [](schema::Schema& owner) {
                     for (auto& entry : owner.getTables())
                         if (entry.second->getOrganizationType() == 6)
                             entry.second->getColumns() = schema::ColumnList();
                 });
             }},
            // A partitioned IOT's default compression and segment attributes are null in the base tables.
            {"iotPartitioningDefaultsNullInTheBaseTables",
             [eachSchema](schema::Database& model) {
                 eachSchema(model, [](schema::Schema& owner) {
                     for (auto& entry : owner.getTables())
                         if (auto* iot = dynamic_cast<schema::TableOrgIot*>(entry.second->getOrganization()))
                             if (schema::TablePartitioning* partitioning = iot->getPartitioning()) {
                                 partitioning->setDefaultCompression(-1);
                                 partitioning->getSegmentAttributes() = schema::SegmentAttributes();
                             }
                 });
             }},
            // A partitioned LOB takes chunk and cache from the partitioning defaults in the base tables.
            {"partitionedLobStorageDefaults", [eachSchema](schema::Database& model) {
                 eachSchema(model, [](schema::Schema& owner) {
                     for (auto& entry : owner.getTables())
                         for (schema::LOBStorage* storage : entry.second->getLOBStorages())
                             if (storage->getLobPartitioning() != nullptr) {
                                 storage->setChunk(0);
                                 storage->setCacheType(0);
                             }
                 });
             }}};
}

TEST(DemoCapture, demoThroughTheBaseTablesEqualsTheSnapshotApartFromTheKnownDifferences)
{
    const auto run = captureDemo("DEMO", true, kDemoSchemas);
    ASSERT_EQ(run->result, 0) << run->log;
    EXPECT_EQ(run->mode, CatalogMode::SysTables);
    EXPECT_EQ(run->askedText(), "");
    EXPECT_EQ(testsupport::firstDifferingLines(golden(), testsupport::snapshotDocument(*run->model), 12), "");
    const auto views = captureDemo("DEMO", false, kDemoSchemas);
    ASSERT_EQ(views->result, 0) << views->log;
    EXPECT_EQ(testsupport::compareModels(*run->model, *views->model, baseTableDifferences()), "");
}

TEST(DemoCapture, reportsCapturesItsOwnSchemaThroughTheUserViews)
{
    // The schemas asked for are dropped: a plain user reads only its own.
    const auto run = captureDemo("REPORTS", true, kDemoSchemas);
    ASSERT_EQ(run->result, 0) << run->log;
    EXPECT_EQ(run->mode, CatalogMode::UserViews);
    EXPECT_EQ(run->askedText(), "");
    const std::string document = testsupport::snapshotDocument(*run->model);
    EXPECT_NE(document.find(" user-name=\"REPORTS\" "), std::string::npos) << document;
    const std::string reports = schemaElement(document, "REPORTS");
    ASSERT_FALSE(reports.empty()) << document;
    EXPECT_EQ(testsupport::firstDifferingLines(schemaElement(golden(), "REPORTS"), reports), "");
    for (const char* other : {"HR", "SALES", "PUBLIC", "SYS"})
        EXPECT_EQ(schemaElement(document, other), "") << other;
}

} // namespace
