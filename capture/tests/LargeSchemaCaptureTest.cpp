// The generated large schema, captured whole: every generated object arrives in the model.
#include "CaptureTestSupport.h"

#include "dbi/Connection.h"
#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/ObjGrants.h"
#include "schema/Schema.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/UniqueConstraint.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/LargeSchemaGenerator.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo;

// Goes to the generator and to largeSchemaCounts, so changing it moves the built schema and the
// expected counts together.
constexpr int kTables = 60;

// connectFixture calls its builder with just a file and a profile; this wrapper supplies the table
// count.
void buildSixtyTables(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    testsupport::buildLargeSchema(file, profile, kTables);
}

// sysTables goes to setUseBaseTables; the name becomes the suffix of the test's name.
struct LargeSchemaMode {
    const char* name;
    bool sysTables;
};

class LargeSchemaCapture : public ::testing::TestWithParam<LargeSchemaMode> {};

TEST_P(LargeSchemaCapture, capturesEveryGeneratedObject)
{
    capture::test::harness();
    auto session = std::make_unique<ora::OraSession>();
    auto connection = testsupport::connectFixture(capture::test::harness().driver(), "largeSchema", &buildSixtyTables,
                                                  13, L"DICT", L"dict", 13);
    // release() gives up the local ownership, so from here on the session holds the connection.
    session->setConnection(connection.release());
    // The callback gets this object's address, so it must outlive the capture.
    testsupport::RecordingQuestions questions;
    auto run = std::make_unique<capture::test::CaptureWithLog>(session.get());
    run->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
    run->capture.setSchemas({sql::Identifier(L"APP")});
    run->capture.setUseBaseTables(GetParam().sysTables);
    ASSERT_EQ(run->capture.captureSchemas(), 0) << capture::test::narrow(run->log.str());
    EXPECT_TRUE(questions.asked.empty());
    // The model is taken out before the capture and then the session are destroyed, so the checks
    // below also show that it can be read without either.
    const std::unique_ptr<schema::Database> model = run->capture.releaseDatabase();
    run.reset();
    session.reset();

    const testsupport::LargeSchemaCounts expected = testsupport::largeSchemaCounts(kTables);
    const schema::Schema* app = model->getSchema(sql::Identifier(L"APP"));
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->getTables().size(), static_cast<std::size_t>(expected.tables));
    EXPECT_EQ(app->getViews().size(), static_cast<std::size_t>(expected.views));
    // A wrong count ends the test here, before begin() is dereferenced.
    ASSERT_EQ(app->getPackages().size(), static_cast<std::size_t>(expected.packages));
    EXPECT_NE(app->getPackages().begin()->second->getBody(), nullptr);
    // This total would not notice an index attached to the wrong table; the count per table in the
    // loop does.
    EXPECT_EQ(app->getIndexes().size(), static_cast<std::size_t>(expected.tables * expected.kIndexes));
    for (const auto& [name, table] : app->getTables()) {
        SCOPED_TRACE(capture::test::narrow(name.toString()));
        EXPECT_EQ(table->getColumnCount(), static_cast<unsigned>(expected.kColumns));
        EXPECT_NE(table->getPrimaryKey(), nullptr);
        // Fatal, because the next line reads element 0; the same holds for the foreign keys.
        ASSERT_EQ(table->getCheckConstraints().size(), 1U);
        EXPECT_EQ(table->getCheckConstraints()[0]->getSearchCondition(), L"AMOUNT >= 0");
        ASSERT_EQ(table->getForeignKeys().size(), 1U);
        EXPECT_NE(table->getForeignKeys()[0]->getReferencedKey(), nullptr);
        EXPECT_EQ(table->getIndexes(false).size(), static_cast<std::size_t>(expected.kIndexes));
        EXPECT_EQ(table->getComment(), L"Generated table " + name.toString());
        EXPECT_EQ(table->getGrants().getCount(), 1U);
    }
}

// Both modes must meet the same expectations, whichever dictionary source the capture reads.
INSTANTIATE_TEST_SUITE_P(Modes, LargeSchemaCapture,
                         ::testing::Values(LargeSchemaMode{"baseTables", true}, LargeSchemaMode{"dbaViews", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
