// The navigator of the differences view on the main window: lazy levels, expand and collapse, the wait
// cursor of large folders, the right press and the splitter's limit.
#include "CompareUiFixture.h"

#include "compare_ui/HourglassCursor.h"
#include "compare_ui/NavTreeModel.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/NumericDataType.h"
#include "schema/Sequence.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <string>

namespace orvo::test {
namespace {

using sql::Identifier;

constexpr int kAllFlags = pfShowEquivalentObjects | pfShowExtraObjects | pfShowAbsentObjects | pfShowChangedObjects |
                          pfShowEquivalentProperties;

// Each test builds two in-memory databases in `fixture`, compares them and gives the delta to the
// frame with SetDelta(). It then drives the tree and checks both sides of the result: the model
// for the rows that exist, the tree view for what is expanded and current. TearDown() runs before
// the members are destroyed, so CloseDelta() still finds the databases alive.
class DeltaViewNavigatorTest : public CompareUiFixture {
protected:
    // The nodes point into the delta and the delta into the fixture's models: both go before the window.
    void TearDown() override { view->CloseDelta(); }

    /// The fixture's comparison, owned by the caller.
    std::unique_ptr<delta::DatabaseDelta> compare()
    {
        // This first comparison only shows whether the fixture can compare at all. A null result
        // goes on to SetDelta(), which then shows the "No differences" root, so a failure here
        // turns up as a wrong caption in the test.
        if (fixture.compare() == nullptr)
            return nullptr;
        // Made anew from the same databases and options, because the caller needs a delta of its
        // own to pass on to SetDelta().
        return delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(), &fixture.referenceDatabase(),
                                             fixture.deltaOptions());
    }

    /// A changed table (a widened column, an extra index), an equal one, an extra sequence and an absent view.
    void multiKind()
    {
        // Both tables start with the same three columns, so the differences between them come only
        // from the changes made to one side below.
        auto [working, reference] =
            fixture.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID", L"CUSTOMER", L"TOTAL"});
        // getColumn() gives a pointer to const, hence the cast. Only the reference column gets the
        // new type, which makes TOTAL a changed column.
        const_cast<schema::TableColumn*>(reference->getColumn(Identifier(L"TOTAL")))
            ->setDataType(new schema::NumericDataType(schema::datatype::kNumber, 12, 2, bdt::NInteger()));
        // The index has the same name on both sides but one column here and two in the reference,
        // so it pairs up as a changed index and not as one absent and one extra.
        fixture.working().index(*working, Identifier(L"ORDERS_IX"), {L"CUSTOMER"});
        fixture.reference().index(*reference, Identifier(L"ORDERS_IX"), {L"CUSTOMER", L"ID"});
        // An object found only in the reference is extra and one found only in the working
        // database is absent. This index and the sequence below are extra, the view is absent.
        fixture.reference().index(*reference, Identifier(L"ORDERS_TOTAL_IX"), {L"TOTAL"});
        fixture.bothTables(Identifier(L"APP"), Identifier(L"CUSTOMERS"), {L"ID"});
        fixture.referenceDatabase().createSequence(Identifier(L"APP"), Identifier(L"ORDER_SEQ"))->setCacheSize(20);
        fixture.working().view(Identifier(L"APP"), Identifier(L"OPEN_ORDERS"), L"SELECT ID FROM ORDERS", {L"ID"});
    }

    NavTreeModel& nav() { return *view->navigatorModel(); }
    /// Shows the window, so that the tree lays out (and fetches) what it expands.
    void showView()
    {
        window->ShowDifferences();
        window->show();
        QApplication::processEvents();
    }
    /// Expands the node as a click on its arrow does; the view fetches a lazy level on its layout.
    void open(const QModelIndex& index)
    {
        view->tvNavigator->expand(index);
        // Runs any layout still pending, so that the rows of a lazy level are there when the
        // caller counts them.
        QApplication::processEvents();
    }
    // Searches only the rows already in the model and fetches nothing, so the parent has to be
    // opened first. A closed lazy folder has no rows and gives an invalid index, as does an
    // unknown caption. With equal captions the first row wins.
    QModelIndex child(const QModelIndex& parent, const QString& text)
    {
        for (int row = 0; row < nav().rowCount(parent); ++row)
            if (nav().index(row, 0, parent).data().toString() == text)
                return nav().index(row, 0, parent);
        return {};
    }

    testsupport::DeltaFixture fixture;
};

TEST_F(DeltaViewNavigatorTest, showsTheRootExpandedOnItsKindFoldersAndSelected)
{
    multiKind();
    showView();
    view->SetDelta(compare());
    QApplication::processEvents();
    const QModelIndex root = nav().rootIndex();
    EXPECT_EQ(root.data().toString(), QStringLiteral("Working  <==>  Reference"));
    EXPECT_EQ(view->tvNavigator->currentIndex(), root);
    EXPECT_TRUE(view->tvNavigator->isExpanded(root));
    EXPECT_TRUE(view->tvNavigator->rootIsDecorated());
    EXPECT_TRUE(view->tvNavigator->isHeaderHidden());
    EXPECT_TRUE(view->tvNavigator->uniformRowHeights());
    EXPECT_EQ(view->tvNavigator->indentation(), 19);
    // One folder for each kind that differs in multiKind(): the sequence, the table and the view.
    ASSERT_EQ(nav().rowCount(root), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex folder = nav().index(row, 0, root);
        // A lazy folder says that it has children, so the tree can draw its arrow, yet holds no
        // rows until it is fetched.
        EXPECT_TRUE(nav().hasChildren(folder)) << folder.data().toString().toStdString();
        EXPECT_EQ(nav().rowCount(folder), 0) << folder.data().toString().toStdString();
    }
    const QModelIndex tables = child(root, QStringLiteral("Tables"));
    open(tables);
    // The single row is the schema APP. ORDERS sits one level further down.
    EXPECT_EQ(nav().rowCount(tables), 1);

    // New presentation options rebuild the tree: the folders are lazy again.
    context.settings->setShowEquivalentObjects(true);
    view->ApplyPresentation();
    EXPECT_EQ(view->GetPresentationFlags() & pfShowEquivalentObjects, pfShowEquivalentObjects);
    // The folder is looked up again, as the rebuild replaced the nodes and `tables` belongs to the
    // old tree.
    EXPECT_EQ(nav().rowCount(child(nav().rootIndex(), QStringLiteral("Tables"))), 0);
}

// A null delta still gives one root that says so, whereas CloseDelta() leaves the model with no
// rows at all. TearDown() closes once more, so closing twice has to work.
TEST_F(DeltaViewNavigatorTest, noDifferencesIsOneRootWithoutDecoration)
{
    view->SetDelta(nullptr);
    const QModelIndex root = nav().rootIndex();
    EXPECT_EQ(root.data().toString(), QStringLiteral("No differences"));
    EXPECT_EQ(root.data(NavTreeModel::StateRole).toInt(), static_cast<int>(NavState::NoDifferences));
    EXPECT_FALSE(nav().hasChildren(root));
    EXPECT_FALSE(view->tvNavigator->rootIsDecorated());
    view->CloseDelta();
    EXPECT_EQ(nav().rowCount({}), 0);
}

// Neither showView() nor open() is called here, so it is ExpandSelected() that has to build the
// lazy levels as well as expand them.
TEST_F(DeltaViewNavigatorTest, expandSelectedOnTheRootBuildsAndExpandsEveryLevel)
{
    multiKind();
    view->SetDelta(compare());
    view->tvNavigator->setCurrentIndex(nav().rootIndex());
    view->ExpandSelected();
    // Walks the tree with a stack of its own: take a node, check it, push its children. Nodes
    // without rows skip the expansion check, as they have nothing to open.
    std::vector<QModelIndex> pending{nav().rootIndex()};
    int nodes = 0;
    while (!pending.empty()) {
        const QModelIndex at = pending.back();
        pending.pop_back();
        ++nodes;
        // Nothing left to fetch at a node means that its level was built, even where it turned out
        // empty.
        EXPECT_FALSE(nav().canFetchMore(at)) << at.data().toString().toStdString();
        if (nav().rowCount(at) > 0) {
            EXPECT_TRUE(view->tvNavigator->isExpanded(at)) << at.data().toString().toStdString();
        }
        for (int row = 0; row < nav().rowCount(at); ++row)
            pending.push_back(nav().index(row, 0, at));
    }
    // Keeps the walk from passing on a nearly empty tree. The root, three kind folders, a schema
    // node in each and the three differing objects already make ten, so there must be more than
    // those.
    EXPECT_GT(nodes, 10);
    const QModelIndex orders = child(child(child(nav().rootIndex(), QStringLiteral("Tables")), QStringLiteral("APP")),
                                     QStringLiteral("ORDERS"));
    // isExpanded() is false for an invalid index too, so without this check the one after the
    // collapse could pass for a node that does not exist.
    ASSERT_TRUE(orders.isValid());
    view->tvNavigator->setCurrentIndex(nav().rootIndex());
    view->CollapseSelected();
    // Collapsing has to reach down the tree: ORDERS itself must be closed, not merely hidden below
    // a closed root.
    EXPECT_FALSE(view->tvNavigator->isExpanded(orders));
    EXPECT_FALSE(view->tvNavigator->isExpanded(nav().rootIndex()));
}

TEST_F(DeltaViewNavigatorTest, theWaitCursorIsTakenAbove500ObjectsOnly)
{
    showView();
    // The two sides of the limit: 500 objects ask for no cursor, 501 ask for one.
    for (const int count : {500, 501}) {
        // Lives for one pass of the loop only, and the delta made below points into it.
        testsupport::DeltaFixture many;
        many.reference().schema(Identifier(L"APP"));
        // The tables T_0, T_1 and so on exist in the reference alone, so each one is a difference
        // and the number of objects equals `count`.
        for (int number = 0; number < count; ++number)
            many.reference().table(Identifier(L"APP"), Identifier(L"T_" + std::to_wstring(number)), {L"C1"});
        ASSERT_NE(many.compare(), nullptr);
        auto owned = delta::DatabaseDelta::compare(nullptr, nullptr, &many.workingDatabase(), &many.referenceDatabase(),
                                                   many.deltaOptions());
        int taken = 0;
        // Counts the requests and returns an empty pointer, so the test sees when the model wants
        // a wait cursor without creating one.
        nav().setWaitCursorFactory([&taken] {
            ++taken;
            return std::unique_ptr<HourglassCursor>();
        });
        view->SetDelta(std::move(owned));
        open(child(nav().rootIndex(), QStringLiteral("Tables")));
        // The total covers both SetDelta() and the opening of the folder, so a second request in
        // either step would fail the test as well.
        EXPECT_EQ(taken, count > 500 ? 1 : 0) << count;
        // Has to happen before `many` goes out of scope at the end of the pass; leaving it to
        // TearDown() would be too late.
        view->CloseDelta();
    }
}

TEST_F(DeltaViewNavigatorTest, aRightPressSelectsTheNodeAndExpandAppliesToIt)
{
    multiKind();
    view->SetDelta(compare());
    window->ShowDifferences();
    // Gives the tree a definite size, so that its rows have rectangles to press on and there is
    // free space below the last one.
    view->tvNavigator->resize(249, 400);
    QApplication::processEvents();
    const QModelIndex tables = child(nav().rootIndex(), QStringLiteral("Tables"));
    // Connected after SetDelta() has selected the root, so the counter sees only what the mouse
    // does.
    int changes = 0;
    QObject::connect(view->tvNavigator->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [&changes] { ++changes; });
    // visualRect() is in viewport coordinates, which is why the mouse events below go to the
    // viewport and not to the tree itself.
    const QPoint at = view->tvNavigator->visualRect(tables).center();
    QTest::mousePress(view->tvNavigator->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view->tvNavigator->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(view->tvNavigator->currentIndex(), tables);
    // One change for press and release together: the release must not select a second time.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(view->tvNavigator->isExpanded(tables));
    // Guards the access to the first action below, which is the one that expands the current node.
    ASSERT_EQ(view->menuNav->actions().size(), 2);
    view->menuNav->actions()[0]->trigger();
    EXPECT_TRUE(view->tvNavigator->isExpanded(tables));
    EXPECT_GT(nav().rowCount(tables), 0);

    // Below the last node the selection stays.
    const QPoint below(10, view->tvNavigator->viewport()->height() - 5);
    // Makes sure that the point is on no node; otherwise the press would rightly move the
    // selection and the last check would mean nothing.
    ASSERT_FALSE(view->tvNavigator->indexAt(below).isValid());
    QTest::mousePress(view->tvNavigator->viewport(), Qt::RightButton, {}, below);
    QTest::mouseRelease(view->tvNavigator->viewport(), Qt::RightButton, {}, below);
    EXPECT_EQ(view->tvNavigator->currentIndex(), tables);
}

TEST_F(DeltaViewNavigatorTest, theSplitterLeavesTheNavigatorAtLeast100Pixels)
{
    window->ShowDifferences();
    window->resize(900, 600);
    QApplication::processEvents();
    EXPECT_FALSE(view->splView->isCollapsible(0));
    EXPECT_TRUE(TDeltaViewFrame::splViewCanResize(100));
    EXPECT_FALSE(TDeltaViewFrame::splViewCanResize(99));
    // Handle 1 is the one between the first and the second widget; Qt keeps handle 0 hidden.
    QWidget* handle = view->splView->handle(1);
    const QPoint grip = handle->rect().center();
    // The distance that would leave the navigator 50 pixels wide. From a width of 249 it is 50 -
    // 249 = -199, so the drag goes well past the limit.
    const int toLeft = 50 - view->tvNavigator->width();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // Built by hand so that the event reports the left button as held during the move, without
    // which a splitter handle does not drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(toLeft, 0)),
                     handle->mapToGlobal(QPointF(grip + QPoint(toLeft, 0))), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(toLeft, 0));
    // The drag asked for 50 and ends at the limit: the navigator stops at 100 and does not stay at
    // its old width.
    EXPECT_EQ(view->tvNavigator->width(), 100);
}

TEST_F(DeltaViewNavigatorTest, screenshotOfAChangedTableOpenedToItsColumnsAndIndexes)
{
    multiKind();
    // Set before the delta is given, so that the first tree already contains the equal objects
    // such as CUSTOMERS.
    context.settings->setShowEquivalentObjects(true);
    view->ApplyPresentation();
    window->resize(900, 600);
    showView();
    view->SetDelta(compare());
    view->SetHeadingCaption(L"APP@DEV (working)", L"app_release.xml (reference)");
    view->ShowDetailPage(DetailPage::dpSummary);
    // The two sizes add up to the window's width of 900.
    view->splView->setSizes({330, 570});
    const QModelIndex root = nav().rootIndex();
    // Each folder is opened before its APP node is looked up, as child() finds nothing in a level
    // not yet fetched.
    for (const QString& kind : {QStringLiteral("Sequences"), QStringLiteral("Tables"), QStringLiteral("Views")}) {
        open(child(root, kind));
        open(child(child(root, kind), QStringLiteral("APP")));
    }
    const QModelIndex orders =
        child(child(child(root, QStringLiteral("Tables")), QStringLiteral("APP")), QStringLiteral("ORDERS"));
    open(orders);
    open(child(orders, QStringLiteral("Columns")));
    const QModelIndex indexes = child(orders, QStringLiteral("Indexes"));
    open(indexes);
    for (int row = 0; row < nav().rowCount(indexes); ++row) {
        open(nav().index(row, 0, indexes));
        // The extra index has no Columns node. child() then gives an invalid index, which
        // QTreeView::expand() ignores.
        open(child(nav().index(row, 0, indexes), QStringLiteral("Columns")));
    }
    view->tvNavigator->setCurrentIndex(indexes);
    // The state pictured: the table open to its columns, and its changed index to the columns that differ.
    EXPECT_TRUE(view->tvNavigator->isExpanded(orders));
    EXPECT_EQ(nav().rowCount(child(orders, QStringLiteral("Columns"))), 3);
    const QModelIndex changedIndex = child(indexes, QStringLiteral("ORDERS_IX"));
    const QModelIndex indexColumns = child(changedIndex, QStringLiteral("Columns"));
    EXPECT_TRUE(view->tvNavigator->isExpanded(indexColumns));
    // CUSTOMER is in both versions of the index and ID only in the reference, which makes two
    // rows.
    EXPECT_EQ(nav().rowCount(indexColumns), 2);
    EXPECT_EQ(nav().rowCount(child(indexes, QStringLiteral("ORDERS_TOTAL_IX"))), 0) << "an extra index has no parts";
    EXPECT_EQ(view->tvNavigator->currentIndex(), indexes);
    EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("navigator")).isEmpty());
}

} // namespace
} // namespace orvo::test
