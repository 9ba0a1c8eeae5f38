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
#include "testsupport/FixtureDatabases.h"
#include "testsupport/FixtureDatabasesTriggers.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;

const sql::Identifier kHr(L"HR");

/// A capture of HR on a fixture database of a profile.
class TriggersGrantsTest : public ::testing::Test {
protected:
    DbCapture& open(int serverType, const wchar_t* user = L"DICT", const wchar_t* password = L"dict")
    {
        capture::test::harness();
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

    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

const schema::Trigger* triggerOf(const schema::Database& model, const wchar_t* name)
{
    return model.findTrigger(kHr, sql::Identifier(name));
}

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
        EXPECT_EQ(update->getFiringEvents(), 2U);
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
        EXPECT_FALSE(triggerOf(*model, L"EMP_AI")->isValid());
        const schema::Schema* hr = model->getSchema(kHr);
        const schema::Schema* sys = model->getSchema(sql::SYS());
        ASSERT_NE(sys, nullptr);
        EXPECT_EQ(sys->getType(), schema::Schema::kCore);
        ASSERT_EQ(hr->getEventTriggers().size(), 1U);
        EXPECT_EQ(hr->getEventTriggers()[0], triggerOf(*model, L"HR_DDL"));
        ASSERT_EQ(sys->getEventTriggers().size(), 1U);
        EXPECT_EQ(sys->getEventTriggers()[0], triggerOf(*model, L"HR_LOGON"));
        EXPECT_EQ(triggerOf(*model, L"HR_LOGON")->getBaseObjectType(), schema::Trigger::kBaseDatabase);

        const schema::MatView* normal = model->findMatView(kHr, sql::Identifier(L"MV_EMP"));
        const schema::MatView* prebuilt = model->findMatView(kHr, sql::Identifier(L"MV_PRE"));
        ASSERT_TRUE(normal && prebuilt);
        ASSERT_NE(normal->getContainerTable(), nullptr);
        EXPECT_EQ(normal->getContainerTable()->getName(), sql::Identifier(L"MV_EMP_TAB"));
        EXPECT_EQ(normal->getContainerTable()->getContainerType(), 1);
        EXPECT_EQ(prebuilt->getContainerTable()->getContainerType(), 2);
        EXPECT_EQ(normal->getSubquery(), L"SELECT id FROM scott.bonus\n");
        EXPECT_EQ(normal->getMasterOwner(nullptr), sql::Identifier(L"SCOTT"));

        const auto* pay = model->findPackage(kHr, sql::Identifier(L"PAY"));
        ASSERT_NE(pay, nullptr);
        const std::vector<std::vector<std::wstring>> expectedDependencies = {{L"HR.EMP 8", L"HR.DEPT 8"},
                                                                             {L"HR.PHONE_T 26 soft"},
                                                                             {L"HR.DEPT 8"},
                                                                             {L"HR.EMP 8"},
                                                                             {L"RHR.RT@REMOTE.WORLD 8"}};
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
        EXPECT_EQ(model->getSchema(sql::PUBLIC()), nullptr);
        EXPECT_EQ(model->getSchema(sql::Identifier(L"APP_ROLE"))->getType(), schema::Schema::kRole);
        EXPECT_EQ(model->getSchema(sql::Identifier(L"SCOTT"))->getType(), schema::Schema::kReferenced);
        const unsigned sal = emp->getColumnID(sql::Identifier(L"SAL"));
        ASSERT_NE(sal, 0U);
        EXPECT_EQ(grantsOf(emp->getColumn(sal)->getGrants()), std::vector<std::wstring>{L"HR>SCOTT:UPDATE"});
        const schema::Directory* directory = model->findDirectory(sql::SYS(), sql::Identifier(L"DATA_DIR"));
        ASSERT_NE(directory, nullptr);
        EXPECT_EQ(grantsOf(directory->getGrants()), std::vector<std::wstring>{L"SYS>HR:READ"});
    }
    EXPECT_EQ(testsupport::compareModels(*models[0], *models[1], {}), "");
}

} // namespace
