// The differences view's selection dispatch on the main window: the assertion box and the pages of nodes.
#include "CompareUiFixture.h"

#include "compare_ui/NavTreeModel.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/Sequence.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTreeView>

#include <map>
#include <utility>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;

// The tests select nodes, or call the frame's handlers directly, and check which detail page
// appears and what it holds. Message boxes go into `boxes` instead of onto the screen, so a test
// can demand a certain box or demand that there was none. The delta points into `fixture`, so
// TearDown() closes it while the databases still exist.
class DeltaViewSelectionTest : public CompareUiFixture {
protected:
    void SetUp() override
    {
        // A real message box would wait for a user and hold up the test. The hook writes into this
        // object, which still exists when TearDown() closes the delta.
        view->applicationMessageBox = [this](const QString& text, const QString& caption) {
            boxes.emplace_back(text, caption);
        };
    }
    void TearDown() override { view->CloseDelta(); }

    testsupport::DeltaFixture fixture;
    // The text comes first and the caption second, in the order of the hook's arguments.
    std::vector<std::pair<QString, QString>> boxes;
};

TEST_F(DeltaViewSelectionTest, aChangeWithoutANodeShowsTheAssertionBox)
{
    // Calls the handler directly, as a selection in the tree would come with a node.
    view->tvNavigatorChange(nullptr);
    // Stops the test before boxes[0] is read from an empty vector.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("TDeltaViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"));
    EXPECT_EQ(boxes[0].second, QStringLiteral("ASSERTION"));
}

TEST_F(DeltaViewSelectionTest, selectingAnExtraObjectShowsNoDetailPage)
{
    fixture.working().schema(Identifier(L"APP"));
    fixture.reference().schema(Identifier(L"APP"));
    // Created in the reference only, which makes the sequence extra. The schema APP exists on both
    // sides, so the sequence is the one object that differs.
    fixture.referenceDatabase().createSequence(Identifier(L"APP"), Identifier(L"ORDER_SEQ"))->setCacheSize(20);
    ASSERT_NE(fixture.compare(), nullptr);
    view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                 &fixture.referenceDatabase(), fixture.deltaOptions()));
    NavTreeModel& nav = *view->navigatorModel();
    // Rows can be addressed by position here: with a single difference the kind folder, its schema
    // and the sequence are each at row 0 of their level.
    const QModelIndex folder = nav.index(0, 0, nav.rootIndex());
    // Asks the model itself, without waiting for the tree's layout. One fetch of the folder builds
    // the schema level and the objects below it, so both can be indexed right after.
    nav.fetchMore(folder);
    const QModelIndex sequence = nav.index(0, 0, nav.index(0, 0, folder));
    // An invalid index would only clear the selection, and the hidden pages below could then pass
    // without any sequence selected.
    ASSERT_TRUE(sequence.isValid());
    view->tvNavigator->setCurrentIndex(sequence);
    // isHidden() tells whether the frame hid the panel. isVisible() would be false as well for a
    // panel in a window that is not shown, and so prove nothing.
    EXPECT_TRUE(view->pnlProperties->isHidden());
    EXPECT_TRUE(view->pnlObjectSummary->isHidden());
    EXPECT_TRUE(view->pnlObjectsList->isHidden());
    EXPECT_TRUE(view->pnlTextDiffs->isHidden());
    // Showing no page is a regular result for an extra object and not the assertion case of a
    // missing node.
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
    // The root may already be current after SetDelta(), and selecting it again would send no
    // change. Clearing the index first makes the next line a real change that fills the page.
    view->tvNavigator->setCurrentIndex(QModelIndex());
    view->tvNavigator->setCurrentIndex(nav.rootIndex());
    EXPECT_FALSE(view->pnlObjectSummary->isHidden());
    EXPECT_EQ(view->pnlObjectSummaryHead->text(), QStringLiteral("Database Summary"));
    // The reference is kept for the whole test: the grid goes on using this model, and its
    // contents change with the selected node.
    const QAbstractItemModel& summary = *view->sgObjectSummary->model();
    // GONE is a difference among tables, and tables are the only kind in either database, hence
    // one row.
    ASSERT_EQ(summary.rowCount(), 1);
    EXPECT_EQ(summary.columnCount(), 7);
    // The raw cell data has three digits in front of the caption, "013" before Tables here and
    // "006" before APP further down, so the comparison has to include them.
    EXPECT_EQ(summary.index(0, 0).data().toString(), QStringLiteral("013Tables"));
    EXPECT_EQ(summary.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Object Type"));
    EXPECT_EQ(view->sgObjectSummary->horizontalHeader()->height(), 22);
    EXPECT_EQ(view->sgObjectSummary->rowHeight(0), 17);
    EXPECT_EQ(view->sgObjectSummary->columnWidth(0), 120);
    EXPECT_EQ(view->sgObjectSummary->columnWidth(6), 75);

    window->ShowDifferences();
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("database-summary"))
            .isEmpty());

    // No object was recorded as left out in this test, so the note stays hidden. The last test of
    // the file covers the other case.
    EXPECT_TRUE(view->pnlObjectSummaryLeftOut->isHidden());

    // The handler counts grid rows from 1, with the header as row 0. Row 1 is therefore row 0 of
    // the model, the Tables line.
    view->sgObjectSummaryDblClick(1);
    const QModelIndex tables = view->tvNavigator->currentIndex();
    EXPECT_EQ(tables.data().toString(), QStringLiteral("Tables"));
    EXPECT_EQ(view->pnlObjectSummaryHead->text(), QStringLiteral("Tables Summary"));
    // The same model now lists the schemas of the selected folder instead of the kinds.
    EXPECT_EQ(summary.index(0, 0).data().toString(), QStringLiteral("006APP"));
    EXPECT_EQ(summary.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Schema"));

    // From a folder's summary the double click goes one level down to the schema node, and that
    // one shows the objects list in place of a summary.
    view->sgObjectSummaryDblClick(1);
    const QModelIndex app = view->tvNavigator->currentIndex();
    EXPECT_EQ(app.data().toString(), QStringLiteral("APP"));
    EXPECT_FALSE(view->pnlObjectsList->isHidden());
    EXPECT_EQ(view->stObjectsListSchemaName->text(), QStringLiteral("APP"));
    EXPECT_EQ(view->stObjectsListCaption->text(), QStringLiteral("Tables"));
    // The selected node stands for a schema, so there is no object to name in the heading.
    EXPECT_TRUE(view->stObjectsListObjectName->isHidden());
    const QAbstractItemModel& list = *view->dgObjectsList->model();
    // The list mirrors the node's children row by row, with the caption in column 1. Comparing it
    // with the navigator keeps the test free of a fixed number of rows.
    EXPECT_EQ(list.rowCount(), nav.rowCount(app));
    EXPECT_EQ(list.index(0, 1).data(), nav.index(0, 0, app).data());
    EXPECT_EQ(view->dgObjectsList->columnWidth(0), 20);
    EXPECT_EQ(view->dgObjectsList->columnWidth(1), 221);
    QApplication::processEvents();
    EXPECT_FALSE(orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("objects-list"))
                     .isEmpty());

    // Again counted from 1: the first line of the list is child 0 of the schema node.
    view->dgObjectsListDblClick(1);
    EXPECT_EQ(view->tvNavigator->currentIndex(), nav.index(0, 0, app));
    // A row past the end of the list is ignored: the selection stays and no box appears.
    view->dgObjectsListDblClick(99);
    EXPECT_EQ(view->tvNavigator->currentIndex(), nav.index(0, 0, app));
    EXPECT_TRUE(boxes.empty());
}

// Makes one table for each of the four states and looks for the state's colour in the pixels
// actually drawn.
TEST_F(DeltaViewSelectionTest, objectsListDrawsEachChildInItsStateColour)
{
    const Identifier app(L"APP");
    fixture.bothTables(app, Identifier(L"SAME"), {L"ID"});
    fixture.working().table(app, Identifier(L"GONE"), {L"ID"});
    fixture.reference().table(app, Identifier(L"NEWT"), {L"ID"});
    // The table is the same on both sides and only the reference gets the check constraint, so CHG
    // is changed and neither extra nor absent.
    fixture.working().table(app, Identifier(L"CHG"), {L"C1"});
    fixture.reference().check(fixture.reference().table(app, Identifier(L"CHG"), {L"C1"}), Identifier(L"CHG_CK"),
                              L"C1 > 0");
    ASSERT_NE(fixture.compare(), nullptr);
    // The list is to contain SAME too, which is equal on both sides. This is set before SetDelta()
    // so that the tree is built with it.
    context.settings->setShowEquivalentObjects(true);
    view->ApplyPresentation();
    view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                 &fixture.referenceDatabase(), fixture.deltaOptions()));
    NavTreeModel& nav = *view->navigatorModel();
    const QModelIndex tables = nav.index(0, 0, nav.rootIndex());
    nav.fetchMore(tables);
    // Row 0 of Tables is the schema APP, the only schema here; selecting it fills the objects
    // list.
    view->tvNavigator->setCurrentIndex(nav.index(0, 0, tables));
    ASSERT_FALSE(view->pnlObjectsList->isHidden());
    window->ShowDifferences();
    window->resize(900, 500);
    window->show();
    // A selected row would be painted in highlight colours and spoil the pixel counts.
    view->dgObjectsList->selectionModel()->clear();
    QApplication::processEvents();

    // Grabs the viewport and not the whole table, so that the rectangles of visualRect() can be
    // used as pixel positions in the image.
    const QImage image = view->dgObjectsList->viewport()->grab().toImage();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb green = qRgb(0x00, 0x80, 0x00);
    const QRgb red = qRgb(0xFF, 0x00, 0x00);
    const QRgb blue = qRgb(0x00, 0x00, 0xFF);
    // Sorted by caption: CHG changed, GONE absent, NEWT extra, SAME equivalent.
    const std::pair<const char*, QRgb> rows[] = {{"CHG", blue}, {"GONE", red}, {"NEWT", green}, {"SAME", black}};
    ASSERT_EQ(view->dgObjectsList->model()->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(view->dgObjectsList->model()->index(row, 1).data().toString(), QString::fromLatin1(rows[row].first));
        // The text right of the kind image.
        const QRect cell = view->dgObjectsList->visualRect(view->dgObjectsList->model()->index(row, 1));
        // Counts how often each exact colour occurs in the cell. Setting the alpha bits makes a
        // pixel comparable with the qRgb() values, which are opaque.
        std::map<QRgb, int> counts;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left() + 26; x < cell.right(); ++x)
                ++counts[image.pixel(x, y) | 0xFF000000u];
        for (const QRgb colour : {black, green, red, blue}) {
            if (colour == rows[row].second) {
                // The row's own colour has to occur and the other three must not. For GONE that
                // means some red and no black, green or blue pixel. Blended pixels at the edges of
                // letters are other values and do not count for either check.
                EXPECT_GT(counts[colour], 0) << rows[row].first;
            } else {
                EXPECT_EQ(counts[colour], 0) << rows[row].first << " " << std::hex << colour;
            }
        }
    }
}

// Feeds the grid by hand, without any delta, so that one page can show equal, changed, extra and
// absent properties together.
TEST_F(DeltaViewSelectionTest, propertyPageShowsRowsOfEveryState)
{
    PropertyGridModel& grid = view->propertyGrid();
    // Set before the rows are added: Tablespace and Monitoring are passed as unchanged and are
    // still among the eight rows expected.
    grid.setPresentationFlags(pfShowEquivalentProperties);
    grid.InitPropertyGrid(L"APP", L"ORDERS", L"Table", 13);
    grid.AddWStringRow(L"Tablespace", bdt::Boolean(false), L"USERS", L"USERS");
    grid.AddPropertyRow(L"Comment", delta::DeltaState::Extra, L"", L"Orders of the shop", pvkText);
    grid.AddPropertyRow(L"Cache", delta::DeltaState::Absent, L"CACHE", L"", pvkText);
    grid.AddLongRow(L"Initial Extent", bdt::Boolean(true), bdt::Long(65536), bdt::Long(131072));
    grid.AddBoolRow(L"Logging", bdt::Boolean(true), true, false);
    grid.AddNullableBoolRow(L"Monitoring", bdt::Boolean(false), bdt::Boolean(true), bdt::Boolean(true));
    // An unset value against false is passed as a change, so the page has to draw a row with a
    // value on one side only.
    grid.AddNullableBoolRow(L"Row Movement", bdt::Boolean(true), bdt::Boolean(), bdt::Boolean(false));
    grid.AddMarkedIdentifierRow(L"Primary Key", bdt::Boolean(true), Identifier(L"ORDERS_PK"), true,
                                Identifier(L"ORDERS_ID_PK"), false);
    view->ShowPropertyPage();
    EXPECT_FALSE(view->pnlProperties->isHidden());
    const QAbstractItemModel& rows = *view->sgProperties->model();
    // One row for each of the eight Add calls above, in the order of the calls: row 0 is
    // Tablespace.
    EXPECT_EQ(rows.rowCount(), 8);
    EXPECT_EQ(rows.columnCount(), 4);
    EXPECT_EQ(rows.index(0, 1).data().toString(), QStringLiteral("Tablespace"));
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Property"));
    EXPECT_EQ(view->stPropertiesCaption->text(), QStringLiteral("Table"));
    EXPECT_EQ(view->stPropertiesSchemaName->text(), QStringLiteral("APP"));
    window->ShowDifferences();
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("property-page"))
            .isEmpty());
}

TEST_F(DeltaViewSelectionTest, theDatabaseSummaryNamesWhatTheCapturesLeftOut)
{
    fixture.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID"});
    fixture.working().table(Identifier(L"APP"), Identifier(L"GONE"), {L"ID"});
    fixture.reference().table(Identifier(L"APP"), Identifier(L"KEPT"), {L"ID"});
    // KEPT is equal on both sides, so it is the record below and no difference that brings it onto
    // the page.
    fixture.working().table(Identifier(L"APP"), Identifier(L"KEPT"), {L"ID"});
    // Recorded in the reference only, and before the comparison is made. The side shows up in the
    // expected text as "the reference capture".
    fixture.reference().database().addLeftOutObject(
        {L"Table", Identifier(L"APP"), Identifier(L"KEPT"), L"a column name holds a control character."});
    ASSERT_NE(fixture.compare(), nullptr);
    view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                 &fixture.referenceDatabase(), fixture.deltaOptions()));
    NavTreeModel& nav = *view->navigatorModel();
    // The root is selected anew for the same reason as in the summary test: without a change of
    // the current index the page would not be filled.
    view->tvNavigator->setCurrentIndex(QModelIndex());
    view->tvNavigator->setCurrentIndex(nav.rootIndex());
    EXPECT_FALSE(view->pnlObjectSummaryLeftOut->isHidden());
    // The line below the heading is put together from the record: its type, the quoted schema and
    // name, the capture it was left out of, and the reason word for word.
    EXPECT_EQ(view->pnlObjectSummaryLeftOut->text(),
              QStringLiteral("Not compared, and left untouched by a synchronisation script:\n"
                             "Table \"APP\".\"KEPT\" left out of the reference capture: a column name holds a "
                             "control character."));
    window->ShowDifferences();
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("summary-left-out"))
            .isEmpty());
}

} // namespace
} // namespace orvo::test
