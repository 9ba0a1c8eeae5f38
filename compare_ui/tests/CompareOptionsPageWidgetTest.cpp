// The options page offscreen: its generated controls, clicks, the code comparison modes, the tree and its pages.
#include "compare_ui/CompareOptionsPageWidget.h"
#include "app/CommonResources.h"
#include "compare_ui/OptionBoxRules.h"
#include "compare_ui/OptionCheckBox.h"
#include "delta/CompareOptions.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using orvo::OptionBoxModel;
using orvo::OptionsPageId;

// Fixture with a real page on a fake message service. Tests drive it through its model, its
// widgets or its tree and compare the other sides.
class CompareOptionsPageWidgetTest : public testing::Test {
protected:
    CompareOptionsPageWidgetTest() : page(messages, resources) { page.resize(640, 560); }

    /// The names of the container's shown controls, top to bottom.
    std::vector<std::wstring> shownOrder(QWidget* container, std::initializer_list<const wchar_t*> names)
    {
        // Positions mean nothing until the page was shown and its pending layout work has run.
        page.show();
        QApplication::processEvents();
        std::vector<std::pair<int, std::wstring>> shown;
        for (const wchar_t* name : names) {
            QWidget* control = page.control(name);
            // A missing control is reported and skipped, so the remaining names are still
            // examined.
            EXPECT_NE(control, nullptr) << name;
            // Visibility is asked relative to the container, so a control counts even when the
            // container itself sits on a page that is not in front.
            if (control != nullptr && control->isVisibleTo(container))
                shown.emplace_back(control->mapTo(container, QPoint(0, 0)).y(), name);
        }
        // Sorted by top edge only; controls on the same height keep the order in which the caller
        // named them.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        std::vector<std::wstring> order;
        for (const auto& [top, name] : shown)
            order.push_back(name);
        return order;
    }

    /// Shows the notebook page with its tree node selected, without the tree's rules.
    void showPage(OptionsPageId id)
    {
        // The caption links page and tree node: it is the text by which the node is found.
        const QString caption = QString::fromWCharArray(orvo::optionsPageCaption(id));
        // Blocks the tree's signals until the function returns. Otherwise selecting Constraints
        // while tables are unchecked would bring up the refusal message instead of the page.
        const QSignalBlocker blocker(page.tvMain);
        page.tvMain->expandAll();
        page.tvMain->setCurrentItem(page.tvMain->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).front());
        // With the signals blocked nothing else switches the notebook, so it is done here
        // directly.
        page.nbCompareOpts->setCurrentWidget(page.page(id));
    }

    // Declared before the page, which receives both in its constructor: they exist before it and
    // are destroyed after it.
    orvo::test::FakeMessageService messages;
    orvo::CommonResources resources;
    orvo::CompareOptionsPageWidget page;
};

// Walks the boxes of the model, looks up each widget by object name and checks that the page's own
// lookup returns the same one.
TEST_F(CompareOptionsPageWidgetTest, findsEveryControlOfTheTableByItsName)
{
    for (const OptionBoxModel::Box& box : page.model().boxes()) {
        const QString name = QString::fromWCharArray(box.desc->name);
        QWidget* found = page.findChild<QWidget*>(name);
        ASSERT_NE(found, nullptr) << box.desc->name;
        EXPECT_EQ(found, page.control(box.name()));
        switch (box.desc->type) {
        case orvo::OptionControlType::CheckBox:
            // The page's own check box class is required here, not just any QCheckBox.
            EXPECT_NE(qobject_cast<orvo::OptionCheckBox*>(found), nullptr) << box.desc->name;
            break;
        case orvo::OptionControlType::RadioButton:
        case orvo::OptionControlType::RadioItem:
            EXPECT_NE(qobject_cast<QRadioButton*>(found), nullptr) << box.desc->name;
            break;
        case orvo::OptionControlType::RadioGroup:
            // A radio group is a group box; its choices are separate radio buttons, covered by the
            // RadioItem case above.
            EXPECT_NE(qobject_cast<QGroupBox*>(found), nullptr) << box.desc->name;
            break;
        }
    }
    for (const OptionBoxModel::Panel& panel : page.model().panels())
        EXPECT_NE(page.findChild<QWidget*>(QString::fromWCharArray(panel.desc->name)), nullptr) << panel.desc->name;
    EXPECT_EQ(page.nbCompareOpts->count(), orvo::kOptionsPageCount);
    EXPECT_EQ(page.findChild<QTabWidget*>(QStringLiteral("pcTabOptions")), page.pcTabOptions);
    EXPECT_EQ(page.findChild<QTabWidget*>(QStringLiteral("pcConstraints")), page.pcConstraints);
    EXPECT_EQ(page.pcConstraints->count(), 5);
    // A hidden tab still counts in the five above; only its visibility differs.
    EXPECT_FALSE(page.pcConstraints->isTabVisible(page.pcConstraints->indexOf(page.findChild<QWidget*>("tsChecks"))));
    EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("btnReloadOptions"))->text(),
              QStringLiteral("Reload Options"));
    EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("btnSaveOptions"))->text(), QStringLiteral("Save Options"));
    EXPECT_EQ(qobject_cast<QCheckBox*>(page.control(L"cbTabNullExprIsEmptyDefault"))->text(),
              QStringLiteral("Treat \"NULL\" as equal <no default>"));
    EXPECT_EQ(qobject_cast<QCheckBox*>(page.control(L"cbProceduresMenu"))->text(),
              QStringLiteral("Functions and Procedures"));
}

// Follows one box through grayed, checked and unchecked, comparing the state in the model with the
// one in the widget after each step.
TEST_F(CompareOptionsPageWidgetTest, aClickOnABoxGrayedByTheModelChecksIt)
{
    OptionBoxModel::Box& grants = page.model().box(L"cbGrants");
    auto* widget = qobject_cast<QCheckBox*>(page.control(L"cbGrants"));
    std::vector<std::wstring> ran;
    // Replaces the rule of the box with a recorder, so the clicks have no effect on other boxes
    // and each run can be counted.
    grants.rule = [&ran](OptionBoxModel::Box& origin) { ran.emplace_back(origin.name()); };
    showPage(OptionsPageId::CommonProperties);
    page.show();

    // The recorder is already in place here but ends with two entries, one for each click:
    // changeState alters the state without running the rule.
    page.model().changeState(grants, OptionBoxModel::kGrayed);
    EXPECT_EQ(widget->checkState(), Qt::PartiallyChecked);
    // Clicks near the left edge at half height, where the check mark is drawn; a point in the
    // empty space behind the caption might not count as a hit.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    EXPECT_EQ(grants.state, OptionBoxModel::kChecked);
    EXPECT_EQ(widget->checkState(), Qt::Checked);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    EXPECT_EQ(grants.state, OptionBoxModel::kUnchecked);
    EXPECT_EQ(widget->checkState(), Qt::Unchecked);
    EXPECT_EQ(ran, (std::vector<std::wstring>{L"cbGrants", L"cbGrants"}));

    // A write from the program reaches the widget, and the enforcement answer is the box's.
    orvo::delta::CompareOptions options;
    options.setSyncCompatible(true);
    page.WriteOptionsPage(options);
    // The value passes from the options to the box and on to the widget; the answer and the check
    // state must both show it.
    EXPECT_TRUE(page.GetEnforceSyncOptions());
    EXPECT_EQ(page.cbEnforceSyncOptions->checkState(), Qt::Checked);
}

// Switches the mode once by a click and once by writing options, and reads the shown controls
// after each change.
TEST_F(CompareOptionsPageWidgetTest, showsTheCodeComparisonSubOptionsByMode)
{
    showPage(OptionsPageId::CommonProperties);
    auto* tabs = page.findChild<QTabWidget*>(QStringLiteral("pcCommonOptions"));
    QWidget* codeCompare = page.findChild<QWidget*>(QStringLiteral("tsCodeCompare"));
    tabs->setCurrentWidget(codeCompare);
    // Names every candidate control on each call; the hidden ones drop out, so the result shows
    // both what is visible and in which order.
    const auto order = [&] {
        return shownOrder(codeCompare,
                          {L"rbMatchExact", L"rbMatchInExact", L"cbIgnoreCaseInCode", L"cbIgnoreBlankLinesInCode",
                           L"rgSpacesInCode", L"rbMatchSQL", L"cbIgnoreCommentsInSQL"});
    };
    using Names = std::vector<std::wstring>;
    // Exact matching is the starting mode and shows no sub-options, only the three modes.
    EXPECT_EQ(order(), (Names{L"rbMatchExact", L"rbMatchInExact", L"rbMatchSQL"}));
    orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("code-compare-exact"));

    auto* inexact = qobject_cast<QRadioButton*>(page.control(L"rbMatchInExact"));
    QTest::mouseClick(inexact, Qt::LeftButton, {}, QPoint(8, inexact->height() / 2));
    EXPECT_TRUE(page.model().box(L"rbMatchInExact").isChecked());
    // The three sub-options appear directly below their own mode, which pushes the SQL mode down.
    EXPECT_EQ(order(), (Names{L"rbMatchExact", L"rbMatchInExact", L"cbIgnoreCaseInCode", L"cbIgnoreBlankLinesInCode",
                              L"rgSpacesInCode", L"rbMatchSQL"}));
    orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("code-compare-inexact"));

    orvo::delta::CompareOptions sql;
    // Mode 2 is the SQL comparison, and spacing 1 selects the group item with index 1.
    sql.setCodeCompareMode(2);
    sql.setCodeCompareSpaces(1);
    page.WriteOptionsPage(sql);
    EXPECT_FALSE(inexact->isChecked());
    // The spacing group is hidden in SQL mode, as the order below shows, yet its item still takes
    // the written value.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(page.control(L"rgSpacesInCode[1]"))->isChecked());
    EXPECT_EQ(order(), (Names{L"rbMatchExact", L"rbMatchInExact", L"rbMatchSQL", L"cbIgnoreCommentsInSQL"}));
    orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("code-compare-sql"));
}

// Compares positions on screen with the expected row order, then hides one row and measures the
// distance between its neighbours.
TEST_F(CompareOptionsPageWidgetTest, stacksTheShownRowsOfViewsAndPackagesWithoutGaps)
{
    using Names = std::vector<std::wstring>;
    showPage(OptionsPageId::Views);
    // The property group starts hidden, so it has to be shown before its rows can be measured.
    page.model().setPanelShown(page.model().panel(L"gbViews"), true);
    QWidget* views = page.findChild<QWidget*>(QStringLiteral("gbViews"));
    const auto viewOrder = [&] {
        // Deliberately not the expected order, so a result that only echoed the arguments would
        // fail.
        return shownOrder(views, {L"cbViewComments", L"cbViewValidStatus", L"cbViewQuery", L"cbViewColumns",
                                  L"cbViewColumnDataType", L"cbViewGrants"});
    };
    EXPECT_EQ(viewOrder(), (Names{L"cbViewComments", L"cbViewColumns", L"cbViewColumnDataType", L"cbViewQuery",
                                  L"cbViewValidStatus", L"cbViewGrants"}));
    // The grant option shares the row of the grants box instead of taking one of its own.
    EXPECT_EQ(page.control(L"cbViewGrantOption")->y(), page.control(L"cbViewGrants")->y());
    page.model().setVisible(page.model().box(L"cbViewColumnDataType"), false);
    // The layout moves the rows only when its events are processed; without this the old positions
    // would be read.
    QApplication::processEvents();
    // With tops at, say, 20 and 44 the step is 24. The query row must then lie at 68; a gap left
    // by the hidden row would put it at 92.
    const int rowStep = page.control(L"cbViewColumns")->y() - page.control(L"cbViewComments")->y();
    EXPECT_EQ(page.control(L"cbViewQuery")->y() - page.control(L"cbViewColumns")->y(), rowStep)
        << "a hidden row closes its gap";

    showPage(OptionsPageId::Packages);
    page.model().setPanelShown(page.model().panel(L"gbPackages"), true);
    // The source rows come before the valid status rows in both the declaration and the body.
    EXPECT_EQ(shownOrder(page.findChild<QWidget*>(QStringLiteral("gbPackages")),
                         {L"cbPkgDecl", L"cbPkgDeclValidStatus", L"cbPkgDeclSource", L"cbPkgBody",
                          L"cbPkgBodyValidStatus", L"cbPkgBodySource", L"cbPkgGrants"}),
              (Names{L"cbPkgDecl", L"cbPkgDeclSource", L"cbPkgDeclValidStatus", L"cbPkgBody", L"cbPkgBodySource",
                     L"cbPkgBodyValidStatus", L"cbPkgGrants"}));
}

// Here the tree's signals are live, so selecting a node runs the page's own handling, unlike in
// showPage.
TEST_F(CompareOptionsPageWidgetTest, refusesConstraintsWithoutTablesAndKeepsThePageForDependentTypes)
{
    page.show();
    page.ShowFirstNode();
    EXPECT_EQ(page.nbCompareOpts->currentWidget(), page.page(OptionsPageId::CommonProperties));
    const auto node = [this](const char* text) {
        return page.tvMain->findItems(QString::fromLatin1(text), Qt::MatchExactly | Qt::MatchRecursive).front();
    };

    page.tvMain->setCurrentItem(node("Views"));
    EXPECT_EQ(page.nbCompareOpts->currentWidget(), page.page(OptionsPageId::Views));
    // This node has no page of its own: selecting it leaves the page shown before in front.
    page.tvMain->setCurrentItem(node("Dependent Types"));
    EXPECT_EQ(page.nbCompareOpts->currentWidget(), page.page(OptionsPageId::Views));

    // The answer must be queued before the selection, because the message is raised while the
    // current item changes.
    messages.expect(orvo::mbOK);
    page.tvMain->setCurrentItem(node("Constraints"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Information);
    EXPECT_EQ(messages.shown()[0].text, L"You must select tables in order to compare table constraints.");
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK});
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    // The refusal moves the selection back to the first node, and the notebook follows it.
    EXPECT_EQ(page.tvMain->currentItem(), node("Common Properties"));
    EXPECT_EQ(page.nbCompareOpts->currentWidget(), page.page(OptionsPageId::CommonProperties));
    // No rule has run for the tables box yet, so its node has no image.
    EXPECT_TRUE(node("Tables")->icon(0).isNull());

    // Unlike changeState, setState also runs the rule of the box, which the node image at the end
    // proves.
    page.model().setState(page.model().box(L"cbTables"), OptionBoxModel::kChecked);
    page.tvMain->setCurrentItem(node("Constraints"));
    EXPECT_EQ(page.nbCompareOpts->currentWidget(), page.page(OptionsPageId::Constraints));
    // Still the single message from before: with tables checked, Constraints opens without one.
    EXPECT_EQ(messages.shown().size(), 1u);

    // The rule of cbTables gave its node the checked image.
    EXPECT_EQ(node("Tables")->icon(0).pixmap(16, 16).toImage(), resources.ilCompareTree[2].pixmap(16, 16).toImage());
}

TEST_F(CompareOptionsPageWidgetTest, picturesEveryPageInItsInitialState)
{
    page.show();
    // The state pictured: every kind unchecked, its properties hidden; the common options as the form gives them.
    for (const orvo::option_rules::IncludeBox& kind : orvo::option_rules::kIncludeBoxes) {
        const auto* include = qobject_cast<const QCheckBox*>(page.control(kind.include));
        ASSERT_NE(include, nullptr) << kind.include;
        EXPECT_EQ(include->checkState(), Qt::Unchecked) << kind.include;
        const QWidget* properties = page.findChild<QWidget*>(QString::fromWCharArray(kind.propertyGroup));
        ASSERT_NE(properties, nullptr) << kind.propertyGroup;
        // Tests the hidden flag itself. isVisible would also be false for a group that is merely
        // on a page behind the current one.
        EXPECT_TRUE(properties->isHidden()) << kind.propertyGroup;
    }
    EXPECT_TRUE(qobject_cast<const QCheckBox*>(page.control(L"cbIgnoreOSFileCase"))->isChecked());
    for (int index = 0; index < orvo::kOptionsPageCount; ++index) {
        // The cast relies on the page ids running from 0 without gaps up to the page count.
        const auto id = static_cast<OptionsPageId>(index);
        showPage(id);
        QString name = QString::fromWCharArray(orvo::optionsPageCaption(id)).toLower();
        // The ampersand goes first together with its spaces, giving one hyphen. "Common
        // Properties" becomes "common-properties".
        name.replace(QLatin1String(" & "), QLatin1String("-")).replace(QLatin1Char(' '), QLatin1Char('-'));
        // An empty result counts as a failed save. The number is padded to two digits, so index 0
        // gives "page-01-" and the pictures sort in page order.
        EXPECT_FALSE(
            orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"),
                                       QStringLiteral("page-%1-%2").arg(index + 1, 2, 10, QLatin1Char('0')).arg(name))
                .isEmpty());
    }
    // The property panels as the rules will show them, for a reviewer of the generated layout.
    for (OptionBoxModel::Panel& panel : page.model().panels())
        page.model().setPanelShown(panel, true);
    // Each entry gives the page, the tab to bring to front and the picture name; an empty tab
    // means that the page is taken as it is.
    for (const auto& [id, tab, name] :
         {std::tuple{OptionsPageId::Tables, "tsTables", "tables-tables"},
          std::tuple{OptionsPageId::Tables, "tsIndexes", "tables-indexes"},
          std::tuple{OptionsPageId::Tables, "tsColumns", "tables-columns"},
          std::tuple{OptionsPageId::Tables, "tsStorage", "tables-storage"},
          std::tuple{OptionsPageId::Constraints, "tsFKs", "constraints-referential"},
          std::tuple{OptionsPageId::Packages, "", "packages"}, std::tuple{OptionsPageId::Triggers, "", "triggers"}}) {
        showPage(id);
        if (*tab != '\0') {
            QWidget* tabPage = page.findChild<QWidget*>(QString::fromLatin1(tab));
            // A page of a QTabWidget lies in an inner stack, so the tab widget itself is two
            // parents up.
            qobject_cast<QTabWidget*>(tabPage->parentWidget()->parentWidget())->setCurrentWidget(tabPage);
            EXPECT_TRUE(tabPage->isVisible()) << tab;
        }
        EXPECT_FALSE(
            orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("shown-%1").arg(name))
                .isEmpty());
    }
}

// Clicks boxes as a user would and checks what their rules change elsewhere: tree images, other
// boxes, tab visibility and enabled states. The steps build on each other, so their order matters.
TEST_F(CompareOptionsPageWidgetTest, theWidgetsFollowTheRulesOfTheBoxesClicked)
{
    page.show();
    const auto node = [this](const char* text) {
        return page.tvMain->findItems(QString::fromLatin1(text), Qt::MatchExactly | Qt::MatchRecursive).front();
    };
    const auto clickBox = [this](OptionsPageId id, const wchar_t* name) {
        // The box has to be on the current page and laid out first, or the click would go to a
        // hidden widget or use a stale height.
        showPage(id);
        QApplication::processEvents();
        QWidget* widget = page.control(name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    };
    // Icons cannot be compared directly, so both sides are rendered to 16 by 16 images.
    const QImage checkedImage = resources.ilCompareTree[2].pixmap(16, 16).toImage();
    // One click on the group box checks five kinds that have their own boxes and nodes.
    clickBox(OptionsPageId::LinkageTypes, L"cbLinkageTypes");
    for (const char* text : {"Directories", "Libraries", "Database Links", "Synonyms", "Sequences"})
        EXPECT_EQ(node(text)->icon(0).pixmap(16, 16).toImage(), checkedImage) << text;
    for (const wchar_t* include : {L"cbDirectories", L"cbLibraries", L"cbDbLinks", L"cbSynonyms", L"cbSequences"})
        EXPECT_EQ(qobject_cast<QCheckBox*>(page.control(include))->checkState(), Qt::Checked);

    clickBox(OptionsPageId::Tables, L"cbTables");
    QApplication::processEvents();
    EXPECT_TRUE(page.pcTabOptions->isVisible());
    // The triggers page is not in front, so the box is tested relative to that page; the tab
    // control above is on the current page and can be asked directly.
    EXPECT_TRUE(page.control(L"cbTableTriggers")->isVisibleTo(page.page(OptionsPageId::Triggers)));
    EXPECT_FALSE(
        orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("tables-on")).isEmpty());
    // Unchecking must undo both effects, on this page and on the triggers page.
    clickBox(OptionsPageId::Tables, L"cbTables");
    EXPECT_FALSE(page.pcTabOptions->isVisible());
    EXPECT_FALSE(page.control(L"cbTableTriggers")->isVisibleTo(page.page(OptionsPageId::Triggers)));

    // Checks tables again, since the constraint steps that follow start from tables being
    // compared.
    clickBox(OptionsPageId::Tables, L"cbTables");
    clickBox(OptionsPageId::Constraints, L"cbUniqueKeys");
    clickBox(OptionsPageId::Constraints, L"cbForeignKeys");
    QApplication::processEvents();
    EXPECT_TRUE(page.pcConstraints->isVisible());
    // The tab of the kind clicked last, the foreign keys, is in front.
    EXPECT_EQ(page.pcConstraints->currentWidget(), page.findChild<QWidget*>(QStringLiteral("tsFKs")));
    // Only two constraint kinds are checked, so the box that sums them up is grayed rather than
    // checked.
    EXPECT_EQ(qobject_cast<QCheckBox*>(page.control(L"cbConstraints"))->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(
        orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("constraints-two-kinds"))
            .isEmpty());

    // A single box on the common page disables name options on two other pages, one for tables and
    // one for constraints.
    clickBox(OptionsPageId::CommonProperties, L"cbEnforceSyncOptions");
    QApplication::processEvents();
    EXPECT_FALSE(page.control(L"cbTabName")->isEnabled());
    EXPECT_FALSE(page.control(L"cbConName")->isEnabled());
    EXPECT_FALSE(
        orvo::test::saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("common-enforcement-on"))
            .isEmpty());
}

} // namespace
