// The differences view's selection dispatch on the main window: the assertion box and the pages of nodes.
#include "CompareUiFixture.h"

#include "compare_ui/NavTreeModel.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/Sequence.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTreeView>

#include <utility>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;

class DeltaViewSelectionTest : public CompareUiFixture {
protected:
    void SetUp() override
    {
        view->applicationMessageBox = [this](const QString& text, const QString& caption) {
            boxes.emplace_back(text, caption);
        };
    }
    void TearDown() override { view->CloseDelta(); }

    testsupport::DeltaFixture fixture;
    std::vector<std::pair<QString, QString>> boxes;
};

TEST_F(DeltaViewSelectionTest, aChangeWithoutANodeShowsTheAssertionBox)
{
    view->tvNavigatorChange(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("TDeltaViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"));
    EXPECT_EQ(boxes[0].second, QStringLiteral("ASSERTION"));
}

TEST_F(DeltaViewSelectionTest, selectingAnExtraObjectShowsNoDetailPage)
{
    fixture.working().schema(Identifier(L"APP"));
    fixture.reference().schema(Identifier(L"APP"));
    fixture.referenceDatabase().createSequence(Identifier(L"APP"), Identifier(L"ORDER_SEQ"))->setCacheSize(20);
    ASSERT_NE(fixture.compare(), nullptr);
    view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                 &fixture.referenceDatabase(), fixture.deltaOptions()));
    NavTreeModel& nav = *view->navigatorModel();
    const QModelIndex folder = nav.index(0, 0, nav.rootIndex());
    nav.fetchMore(folder);
    const QModelIndex sequence = nav.index(0, 0, nav.index(0, 0, folder));
    ASSERT_TRUE(sequence.isValid());
    view->tvNavigator->setCurrentIndex(sequence);
    EXPECT_TRUE(view->pnlProperties->isHidden());
    EXPECT_TRUE(view->pnlObjectSummary->isHidden());
    EXPECT_TRUE(view->pnlObjectsList->isHidden());
    EXPECT_TRUE(view->pnlTextDiffs->isHidden());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DeltaViewSelectionTest, summaryDoubleClickSelectsTheFolderAndTheListSelectsTheChild)
{
    fixture.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID"});
    fixture.working().table(Identifier(L"APP"), Identifier(L"GONE"), {L"ID"});
    ASSERT_NE(fixture.compare(), nullptr);
    view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                 &fixture.referenceDatabase(), fixture.deltaOptions()));
    NavTreeModel& nav = *view->navigatorModel();
    view->tvNavigator->setCurrentIndex(QModelIndex());
    view->tvNavigator->setCurrentIndex(nav.rootIndex());
    EXPECT_FALSE(view->pnlObjectSummary->isHidden());
    EXPECT_EQ(view->pnlObjectSummaryHead->text(), QStringLiteral("Database Summary"));
    ASSERT_EQ(view->sgObjectSummary->rowCount(), 2);
    EXPECT_EQ(view->sgObjectSummary->item(1, 0)->text(), QStringLiteral("013Tables"));

    window->ShowDifferences();
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("cui-03"), QStringLiteral("database-summary")).isEmpty());

    view->sgObjectSummaryDblClick(1);
    const QModelIndex tables = view->tvNavigator->currentIndex();
    EXPECT_EQ(tables.data().toString(), QStringLiteral("Tables"));
    EXPECT_EQ(view->pnlObjectSummaryHead->text(), QStringLiteral("Tables Summary"));
    EXPECT_EQ(view->sgObjectSummary->item(1, 0)->text(), QStringLiteral("006APP"));

    view->sgObjectSummaryDblClick(1);
    const QModelIndex app = view->tvNavigator->currentIndex();
    EXPECT_EQ(app.data().toString(), QStringLiteral("APP"));
    EXPECT_FALSE(view->pnlObjectsList->isHidden());
    EXPECT_EQ(view->stObjectsListSchemaName->text(), QStringLiteral("APP"));
    EXPECT_EQ(view->stObjectsListCaption->text(), QStringLiteral("Tables"));
    EXPECT_TRUE(view->stObjectsListObjectName->isHidden());
    EXPECT_EQ(view->dgObjectsList->rowCount(), nav.rowCount(app) + 1);
    QApplication::processEvents();
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("cui-03"), QStringLiteral("objects-list")).isEmpty());

    view->dgObjectsListDblClick(1);
    EXPECT_EQ(view->tvNavigator->currentIndex(), nav.index(0, 0, app));
    view->dgObjectsListDblClick(99);
    EXPECT_EQ(view->tvNavigator->currentIndex(), nav.index(0, 0, app));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DeltaViewSelectionTest, propertyPageShowsRowsOfEveryState)
{
    PropertyGridModel& grid = view->propertyGrid();
    grid.setPresentationFlags(pfShowEquivalentProperties);
    grid.InitPropertyGrid(L"APP", L"ORDERS", L"Table", 13);
    grid.AddWStringRow(L"Tablespace", bdt::Boolean(false), L"USERS", L"USERS");
    grid.AddPropertyRow(L"Comment", 1, L"", L"Orders of the shop", pvkText);
    grid.AddPropertyRow(L"Cache", 2, L"CACHE", L"", pvkText);
    grid.AddLongRow(L"Initial Extent", bdt::Boolean(true), bdt::Long(65536), bdt::Long(131072));
    grid.AddBoolRow(L"Logging", bdt::Boolean(true), true, false);
    grid.AddNullableBoolRow(L"Monitoring", bdt::Boolean(false), bdt::Boolean(true), bdt::Boolean(true));
    grid.AddNullableBoolRow(L"Row Movement", bdt::Boolean(true), bdt::Boolean(), bdt::Boolean(false));
    grid.AddMarkedIdentifierRow(L"Primary Key", bdt::Boolean(true), Identifier(L"ORDERS_PK"), true,
                                Identifier(L"ORDERS_ID_PK"), false);
    view->ShowPropertyPage();
    EXPECT_FALSE(view->pnlProperties->isHidden());
    EXPECT_EQ(view->sgProperties->rowCount(), 9);
    EXPECT_EQ(view->sgProperties->columnCount(), 4);
    EXPECT_EQ(view->stPropertiesSchemaName->text(), QStringLiteral("APP"));
    window->ShowDifferences();
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("cui-03"), QStringLiteral("property-page")).isEmpty());
}

} // namespace
} // namespace orvo::test
