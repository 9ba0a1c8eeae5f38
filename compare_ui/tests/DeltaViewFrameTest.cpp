// The differences view on the main window: its layout, heading, detail pages, report action and wiring.
#include "CompareUiFixture.h"

#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>

#include <set>
#include <string>

namespace orvo::test {
namespace {

/// A tree whose rows appear only when fetched: three levels of two rows.
class LazyTreeModel : public QAbstractItemModel {
public:
    // The internal id of an index is its level: 1 for the top rows, 2 and 3 below them. An index
    // therefore needs no node object behind it.
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        // hasIndex() asks rowCount(), so a row that has not been fetched yet gives an invalid
        // index.
        if (!hasIndex(row, column, parent))
            return {};
        return createIndex(row, column, static_cast<quintptr>(depth(parent) + 1));
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        // Only the first row of each level has children, so the parent is always row 0.
        if (!child.isValid() || child.internalId() <= 1)
            return {};
        return createIndex(0, 0, static_cast<quintptr>(child.internalId() - 1));
    }
    // A level counts no rows until its parent's depth is in the fetched set, then two. Rows other
    // than the first and columns other than the first have no children.
    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.column() > 0 || (parent.isValid() && parent.row() != 0))
            return 0;
        return fetched.count(depth(parent)) != 0 ? 2 : 0;
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("node %1").arg(index.internalId())) : QVariant();
    }
    // Answers true before anything is fetched, which is how a view learns that a row can be
    // expanded. The depth limit of 3 makes the third level the last: a first row at depth 2 has
    // children, one at depth 3 has none.
    bool hasChildren(const QModelIndex& parent) const override
    {
        return !parent.isValid() || (parent.row() == 0 && depth(parent) < 3);
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        // False once the level is in the set, so a loop that fetches while this holds ends after
        // one pass per level.
        return hasChildren(parent) && fetched.count(depth(parent)) == 0;
    }
    void fetchMore(const QModelIndex& parent) override
    {
        // The set changes between the begin and end calls because that insert is what takes
        // rowCount() from 0 to 2, and views must be told before and after it.
        beginInsertRows(parent, 0, 1);
        fetched.insert(depth(parent));
        endInsertRows();
    }

    // The depths of the parents whose rows were fetched, 0 being the invisible root. One number is
    // enough for a level, since only its first row can have children.
    std::set<int> fetched;

private:
    // An invalid index stands for the root and has depth 0.
    static int depth(const QModelIndex& index) { return index.isValid() ? static_cast<int>(index.internalId()) : 0; }
};

// Runs the view inside the main window that the fixture builds, with deltas that are real but
// compare one database model with itself.
class DeltaViewFrameTest : public CompareUiFixture {
protected:
    std::unique_ptr<delta::DatabaseDelta> newDelta()
    {
        // The same model is passed for both sides; the tests need a delta to own and report, not
        // differences in it.
        return std::make_unique<delta::DatabaseDelta>(model.get(), model.get(), nullptr);
    }

    std::unique_ptr<schema::Database> model = schema::Database::create();
};

TEST_F(DeltaViewFrameTest, isTheWindowsViewWithThePartsNamedAsTheFormNamesThem)
{
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), window->tsDifferences);
    // Looks the parts up by object name, so renaming one in the view breaks this list even when
    // the member keeps its name.
    for (const char* name : {"pnlHeading", "pnlTitleFiller", "txtTitle", "menuDeltaView", "tvNavigator", "menuNav",
                             "splView", "pnlDetails", "pnlObjectSummary", "sgObjectSummary", "pnlProperties",
                             "sgProperties", "stPropertiesSchemaName", "stPropertiesObjectName", "pnlTextDiffs",
                             "wbDiffs", "pnlObjectsList", "dgObjectsList"})
        EXPECT_NE(view->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(view->findChild<QTextBrowser*>(QStringLiteral("wbDiffs")), nullptr);
    EXPECT_EQ(view->pnlDetails->count(), 4);
    EXPECT_EQ(view->txtTitle->text(), QStringLiteral(" Differences"));
    // Plain text keeps a title that contains markup from being rendered; the heading test passes
    // such a title.
    EXPECT_EQ(view->txtTitle->textFormat(), Qt::PlainText);
    EXPECT_TRUE(view->txtTitle->font().bold());
    EXPECT_EQ(view->txtTitle->font().pixelSize(), 16);
    EXPECT_TRUE(view->wbDiffs->document()->isEmpty());

    // The order matters as well as the content: presentation, report, separator, close.
    QList<QAction*> heading = view->menuDeltaView->actions();
    ASSERT_EQ(heading.size(), 4);
    EXPECT_EQ(heading[0], window->ActionDeltaPresentation);
    EXPECT_EQ(heading[1], window->ActionCreateDiffsReport);
    EXPECT_TRUE(heading[2]->isSeparator());
    EXPECT_EQ(heading[3], window->ActionCloseDelta);
    EXPECT_EQ(view->menuNav->actions(), (QList<QAction*>{window->ActionExpandNode, window->ActionCollapseNode}));
}

TEST_F(DeltaViewFrameTest, theHeadingJoinsTheTwoTitlesAndCloseEmptiesIt)
{
    // The tags in the second title must come out as typed.
    view->SetHeadingCaption(L"SCOTT@ORCL", L"<b>REF</b>");
    EXPECT_EQ(view->txtTitle->text(), QStringLiteral("  SCOTT@ORCL  <==>  <b>REF</b>"));
    view->CloseDelta();
    EXPECT_TRUE(view->txtTitle->text().isEmpty());
}

TEST_F(DeltaViewFrameTest, showsAtMostOneDetailPanelAndResetsTheGrids)
{
    // The grid is set up first and then shown: ShowPropertyPage() brings the table model up to
    // date, giving the one row and four columns checked next.
    view->propertyGrid().InitPropertyGrid(L"APP", L"T", L"Table", 13);
    view->ShowPropertyPage();
    EXPECT_EQ(view->sgProperties->model()->rowCount(), 1);
    EXPECT_EQ(view->sgProperties->model()->columnCount(), 4);
    // isHidden() is asked instead of isVisible(), because the latter is also false whenever the
    // window around the panel is not shown.
    EXPECT_FALSE(view->pnlProperties->isHidden());
    view->ShowDetailPage(DetailPage::dpTextDiffs);
    EXPECT_TRUE(view->pnlProperties->isHidden());
    EXPECT_FALSE(view->pnlTextDiffs->isHidden());
    EXPECT_EQ(view->pnlDetails->currentWidget(), view->pnlTextDiffs);
    // The page value 1 changes nothing, and the text panel shown before stays.
    view->ShowDetailPage(static_cast<DetailPage>(1));
    EXPECT_FALSE(view->pnlTextDiffs->isHidden());

    // Going from the property page to no page must hide all four panels and also empty the
    // property grid, which returns to no rows and one column.
    view->ShowDetailPage(DetailPage::dpProperties);
    view->ShowDetailPage(DetailPage::dpNone);
    for (QWidget* panel : {view->pnlObjectSummary, view->pnlProperties, view->pnlTextDiffs, view->pnlObjectsList})
        EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();
    EXPECT_EQ(view->sgProperties->model()->rowCount(), 0);
    EXPECT_EQ(view->sgProperties->model()->columnCount(), 1);
}

TEST_F(DeltaViewFrameTest, reportWithoutDifferencesShowsTheErrorAndOpensNothing)
{
    // Prepares the answer for the message box before the call that opens it.
    messages->expect(mbOK);
    view->CreateDiffsReport();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages->shown()[0].text, L"You must have differences in order to report them.");
    EXPECT_EQ(messages->shown()[0].buttons, static_cast<unsigned>(mbOK | mbHelp));
    EXPECT_EQ(messages->shown()[0].helpContext, 309);
    // The error ends the action, so the report dialog was never reached.
    EXPECT_EQ(reports->calls, 0);

    // A comparison without differences holds no delta to report either.
    view->SetDelta(nullptr);
    messages->expect(mbOK);
    view->CreateDiffsReport();
    EXPECT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(reports->calls, 0);

    // Any delta allows the report, even one from a model compared with itself; no message is
    // expected this time.
    view->SetDelta(newDelta());
    view->CreateDiffsReport();
    EXPECT_EQ(reports->calls, 1);
    EXPECT_EQ(reports->lastFrame, view);
}

TEST_F(DeltaViewFrameTest, theWindowEnablesTheReportWithDifferencesAndDisablesItOnClose)
{
    view->SetDelta(newDelta());
    window->ShowDifferences();
    // The window hands out the view's delta, so both must return the same pointer, and both drop
    // it on close.
    EXPECT_EQ(window->GetDelta(), view->GetDelta());
    EXPECT_TRUE(window->ActionCreateDiffsReport->isEnabled());
    window->ActionCloseDelta->trigger();
    EXPECT_EQ(window->GetDelta(), nullptr);
    EXPECT_FALSE(window->ActionCreateDiffsReport->isEnabled());
    // Closing also takes the differences tab off the tab bar.
    EXPECT_FALSE(window->pcViews->isTabVisible(window->pcViews->indexOf(window->tsDifferences)));
}

TEST_F(DeltaViewFrameTest, expandBuildsEveryLazyLevelAndCollapseFoldsThemAgain)
{
    LazyTreeModel lazy;
    view->tvNavigator->setModel(&lazy);
    // No row is current yet, so there is nothing to expand and no level may be fetched.
    view->ExpandSelected();
    EXPECT_TRUE(lazy.fetched.empty());

    // The top rows must be fetched before index() can return one; before that it gives an invalid
    // index.
    while (lazy.canFetchMore({}))
        lazy.fetchMore({});
    const QModelIndex top = lazy.index(0, 0, {});
    view->tvNavigator->setCurrentIndex(top);
    view->ExpandSelected();
    // 0 was fetched by the loop above, 1 and 2 by ExpandSelected() as it went down the first rows.
    // Depth 3 is missing because its rows have no children.
    EXPECT_EQ(lazy.fetched, (std::set<int>{0, 1, 2}));
    const QModelIndex second = lazy.index(0, 0, top);
    EXPECT_TRUE(view->tvNavigator->isExpanded(top));
    EXPECT_TRUE(view->tvNavigator->isExpanded(second));

    view->CollapseSelected();
    EXPECT_FALSE(view->tvNavigator->isExpanded(top));
    // The row below is folded too, so opening the top row again would not show the whole branch.
    EXPECT_FALSE(view->tvNavigator->isExpanded(second));
    // The model is a local of this test, so it is taken off the view before it is destroyed.
    view->tvNavigator->setModel(nullptr);
}

TEST_F(DeltaViewFrameTest, keepsTheLargeComparisonFlag)
{
    EXPECT_FALSE(view->GetLargeComparison());
    view->SetLargeComparison(true);
    EXPECT_TRUE(view->GetLargeComparison());
    // An announced change of the working database resets the flag.
    window->DatabaseChanging(working);
    EXPECT_FALSE(view->GetLargeComparison());
}

TEST_F(DeltaViewFrameTest, screenshotOfTheViewWithItsHeading)
{
    view->SetDelta(newDelta());
    view->SetHeadingCaption(L"SCOTT@ORCL (working)", L"scott.xml (reference)");
    window->ShowDifferences();
    view->ShowDetailPage(DetailPage::dpSummary);
    EXPECT_EQ(view->txtTitle->text(), QStringLiteral("  SCOTT@ORCL (working)  <==>  scott.xml (reference)"));
    EXPECT_EQ(view->currentDetailPage(), DetailPage::dpSummary);
    EXPECT_EQ(view->pnlDetails->currentWidget(), view->pnlObjectSummary);
    // An empty result would mean that no picture was saved.
    EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("delta-view")).isEmpty());
}

} // namespace
} // namespace orvo::test
