// The compare command: the wizard's pages and buttons, the run's steps and its failures, on the main window.
#include "CompareUiFixture.h"

#include "app/TProgressForm.h"
#include "app/UiException.h"
#include "compare_ui/CompareOptionsPageWidget.h"
#include "compare_ui/CompareOptionsTree.h"
#include "compare_ui/CompareWizardRules.h"
#include "compare_ui/OptionCheckBox.h"
#include "compare_ui/TCompareWizard.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/KeyPresses.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using testsupport::ModelBuilder;

/// SCOTT.EMP with the columns given, and SCOTT.DEPT when asked.
std::unique_ptr<schema::Database> scottModel(const testsupport::Columns& columns, bool withDept)
{
    // A builder with two tables at most: EMP is there in both forms, DEPT only with withDept. The
    // caller owns the model that release() gives back.
    ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.database().setServerVersion(L"9.2.0.8");
    builder.schema(sql::Identifier(L"SCOTT"));
    builder.table(sql::Identifier(L"SCOTT"), sql::Identifier(L"EMP"), columns);
    if (withDept)
        builder.table(sql::Identifier(L"SCOTT"), sql::Identifier(L"DEPT"), {L"DEPTNO"});
    return builder.release();
}

// The tests act as the user on the main window. run() blocks in the wizard's modal loop while a
// timer presses the buttons, and finish() is its short form. Many tests put their own function in
// place of the comparison, to move the clock, count the calls or throw.
class CompareWizardTest : public CompareUiFixture {
protected:
    CompareWizardTest()
    {
        // The models differ in two ways: EMP.ENAME is only in the working one and the table DEPT
        // only in the reference. DEPT is the one extra table that the tests count in a delta.
        giveModel(working, scottModel({L"EMPNO", L"ENAME"}, false));
        giveModel(reference, scottModel({L"EMPNO"}, true));
    }

    /// Made by the window's Compare action, whose first show is cancelled.
    TCompareWizard& wizard()
    {
        // Made on first use, so a derived fixture can still change the context in its constructor.
        // Later calls give the same wizard, so the options and the compare function set on it last
        // from one run to the next.
        if (wizard_ == nullptr) {
            wizard_ = makeCompareWizard();
        }
        return *wizard_;
    }

    /// Runs the command; `onShow` acts on the wizard once it is shown modally (and must close it).
    bool run(std::function<void(TCompareWizard&)> onShow)
    {
        // Fetched before the timer starts, because making the wizard shows it once and cancels it.
        // A timer already running could take that show for the one to act on.
        TCompareWizard& dialog = wizard();
        shown = false;
        auto* timer = new QTimer(window);
        // Run() does not return until the wizard closes, so the click has to come from inside its
        // event loop. The timer polls for that moment.
        QObject::connect(timer, &QTimer::timeout, [this, timer, &dialog, onShow] {
            // Ticks are ignored until the wizard itself is the active modal window. If Run()
            // refuses to show it, onShow is not called and `shown` stays false.
            if (QApplication::activeModalWidget() != &dialog)
                return;
            // Stopped before onShow, which can open a message box or start a comparison with an
            // event loop of its own. A further tick there would call onShow a second time.
            timer->stop();
            shown = true;
            onShow(dialog);
        });
        timer->start(5);
        const bool result = dialog.Run();
        // When the wizard was not shown the timer is still running, and its parent, the window,
        // would keep it alive. Deleting it here ends it with the run.
        delete timer;
        return result;
    }

    // Presses Finish on the first page. The page needs at least one object kind checked
    // beforehand, otherwise the wizard stays open and Run() does not return. The answer is true
    // for a completed comparison, even one without a delta, and false for a failed or cancelled
    // one.
    bool finish()
    {
        return run([](TCompareWizard& dialog) { dialog.btnFinish->click(); });
    }

    // Trimmed, so a status made of blanks alone counts as empty.
    QString statusText() const { return window->sbPanel1->text().trimmed(); }
    // Both conditions matter: the tab has to be visible in the tab bar and also be the current
    // one.
    bool differencesPageShown() const
    {
        return window->pcViews->isTabVisible(window->pcViews->indexOf(window->tsDifferences)) &&
               window->pcViews->currentWidget() == window->tsDifferences;
    }

    // Source of the compare options that the tests write on the page. They include directories,
    // which the cancel tests switch off to tell edited options from those of the last run.
    testsupport::DeltaFixture options;
    // Set by run() once the wizard is up. It tells a run that was refused before the wizard showed
    // from one that the user closed.
    bool shown = false;

private:
    // Null until the first call of wizard(). The fixture does not delete it.
    TCompareWizard* wizard_ = nullptr;
};

// Runs the real comparison inside a wrapper that looks at the window and moves the clock, then
// checks what the run leaves on the view, the status bar, the progress bar and the actions.
TEST_F(CompareWizardTest, aFinishedRunHandsTheDeltaToTheViewWithTheHeadingAndTheTime)
{
    std::vector<int> positions;
    // QProgressBar emits valueChanged only when its value really changes, so the list holds the
    // moves of the bar and not the calls made to it.
    QObject::connect(window->pbProgress, &QProgressBar::valueChanged,
                     [&positions](int value) { positions.push_back(value); });
    bool barShownDuringComparison = false;
    wizard().optionsPage->WriteOptionsPage(options.compareOptions());
    wizard().SetCompareFunction(
        [this, &barShownDuringComparison](delta::ProgressFn progress, void* context,
                                          const schema::Database* workingModel, const schema::Database* referenceModel,
                                          const delta::DeltaOptions& deltaOptions, const std::atomic<bool>* cancel) {
            // isVisibleTo asks whether the bar would show if the window did, so the answer does
            // not depend on the window being on screen.
            barShownDuringComparison = window->pbProgress->isVisibleTo(window) && view->GetDelta() == nullptr;
            // A report of 0 percent must not put a second 0 in the list, since the positions are
            // checked below to rise strictly.
            progress(context, 0);
            // The clock counts milliseconds: 1500 more gives the 1.5 seconds expected in the
            // status text. Only this line moves the time, so the text does not depend on the speed
            // of the machine.
            clock->now += 1500;
            return delta::DatabaseDelta::compare(progress, context, workingModel, referenceModel, deltaOptions, cancel);
        });
    // Larger than a signed 32-bit number can hold (2147483647), so a start time kept in one would
    // spoil the elapsed time. The end, 4000001500, still fits in 32 unsigned bits.
    clock->now = 4000000000u;

    EXPECT_TRUE(finish());
    EXPECT_TRUE(shown);
    ASSERT_NE(view->GetDelta(), nullptr);
    EXPECT_EQ(view->GetDelta()->getWorkingDatabase(), working->GetDatabase());
    // The delta keeps its own copy of the run's options.
    ASSERT_NE(view->GetDelta()->getOptions(), nullptr);
    // Compared by address to show that there are two objects; the next check compares a value in
    // them.
    EXPECT_NE(view->GetDelta()->getOptions(), &wizard().GetDeltaOptions());
    EXPECT_EQ(view->GetDelta()->getOptions()->getTableInclude(), wizard().GetDeltaOptions().getTableInclude());
    EXPECT_EQ(view->GetDelta()->getExtraTables().size(), 1u);
    EXPECT_EQ(view->txtTitle->text(), QStringLiteral("  W  <==>  R"));
    EXPECT_EQ(statusText(), QStringLiteral("Comparison completed [ 1.5 seconds ]"));
    EXPECT_TRUE(differencesPageShown());
    EXPECT_TRUE(barShownDuringComparison);
    EXPECT_FALSE(window->pbProgress->isVisibleTo(window));
    // A null override cursor means that a wait cursor set during the run has been taken back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Stops the test here if the list is too short, because the next lines index into it.
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions[0], 0);
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_GT(positions[i], positions[i - 1]) << i;
    EXPECT_EQ(positions.back(), 100);
    EXPECT_TRUE(window->ActionCreateDiffsReport->isEnabled());

    // Closing the delta empties the view and also disables the report action, which needs a delta
    // to work on.
    window->ActionCloseDelta->trigger();
    EXPECT_EQ(view->GetDelta(), nullptr);
    EXPECT_FALSE(window->ActionCreateDiffsReport->isEnabled());
}

// The reference gets the same table and columns as the working model, so the real comparison finds
// nothing. The run still counts as completed: it answers true, shows the page and writes the time.
TEST_F(CompareWizardTest, identicalModelsGiveTheViewNoDeltaAndStillTheTime)
{
    giveModel(reference, scottModel({L"EMPNO", L"ENAME"}, false));
    wizard().optionsPage->WriteOptionsPage(options.compareOptions());
    wizard().SetCompareFunction([this](delta::ProgressFn progress, void* context, const schema::Database* w,
                                       const schema::Database* r, const delta::DeltaOptions& o,
                                       const std::atomic<bool>* cancel) {
        // 1001 ms has to read 1.001: the thousandths are kept when they are there, while 1500 ms
        // reads 1.5 without trailing zeros.
        clock->now += 1001;
        return delta::DatabaseDelta::compare(progress, context, w, r, o, cancel);
    });
    EXPECT_TRUE(finish());
    EXPECT_EQ(view->GetDelta(), nullptr);
    EXPECT_EQ(statusText(), QStringLiteral("Comparison completed [ 1.001 seconds ]"));
    EXPECT_TRUE(differencesPageShown());
}

// One combination of models. True leaves the fixture's model in place, false replaces it with
// none.
struct MissingModelCase {
    const char* name;
    bool workingModel;
    bool referenceModel;
};

class CompareWizardMissingModel : public CompareWizardTest, public testing::WithParamInterface<MissingModelCase> {};

TEST_P(CompareWizardMissingModel, saysBothSnapshotsAreNeededAndShowsNoWizard)
{
    // Made while both models are still there, because making the wizard involves showing it. The
    // refusal seen below is then the one of run().
    wizard();
    if (!GetParam().workingModel)
        giveModel(working, nullptr);
    if (!GetParam().referenceModel)
        giveModel(reference, nullptr);
    // The answer is arranged before the run, because the message box comes up inside Run() and
    // nothing else would close it.
    messages->expect(mbOK);
    // The click is only a way out: if the wizard did show, it would close and `shown` would report
    // it, instead of the test hanging.
    EXPECT_FALSE(run([](TCompareWizard& dialog) { dialog.btnFinish->click(); }));
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages->shown()[0].text,
              L"You must instantiate both the working and reference snapshots before viewing differences");
    EXPECT_EQ(messages->shown()[0].buttons, static_cast<unsigned>(mbOK | mbHelp));
    EXPECT_EQ(messages->shown()[0].helpContext, 308);
    EXPECT_EQ(view->GetDelta(), nullptr);
    EXPECT_FALSE(differencesPageShown());
    EXPECT_TRUE(statusText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareWizardMissingModel,
                         testing::Values(MissingModelCase{"NoWorkingModel", false, true},
                                         MissingModelCase{"NoReferenceModel", true, false},
                                         MissingModelCase{"NoModels", false, false}),
                         [](const testing::TestParamInfo<MissingModelCase>& info) {
                             // GoogleTest puts this in the test's name, so the case names have to
                             // be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// A first run gives a delta and a set of options. Then the page is edited and the wizard
// cancelled, which must leave the results of that run alone and still keep the edits on the page.
TEST_F(CompareWizardTest, cancelKeepsTheDeltaShownAndWhatTheWizardHolds)
{
    wizard().optionsPage->WriteOptionsPage(options.compareOptions());
    ASSERT_TRUE(finish());
    // Kept for its address: the same pointer after the cancel shows that the delta was not made
    // anew.
    const delta::DatabaseDelta* first = view->GetDelta();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(wizard().GetDeltaOptions().getDirectoryInclude());

    delta::CompareOptions edited = options.compareOptions();
    // The last run had directories on and the page now has them off. After the cancel
    // GetDeltaOptions() must still say on, while ReadOptionsPage() says off.
    edited.setDirectoryInclude(false);
    wizard().optionsPage->WriteOptionsPage(edited);
    wizard().FOptionsFileName = L"/home/scott/mine.xml";
    wizard().FRenamesFileName = L"/home/scott/renames.xml";
    int comparisons = 0;
    wizard().SetCompareFunction([&comparisons](delta::ProgressFn, void*, const schema::Database*,
                                               const schema::Database*, const delta::DeltaOptions&,
                                               const std::atomic<bool>*) {
        ++comparisons;
        return std::unique_ptr<delta::DatabaseDelta>();
    });
    EXPECT_FALSE(run([](TCompareWizard& dialog) { dialog.btkCancel->click(); }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(comparisons, 0);
    EXPECT_EQ(view->GetDelta(), first);
    EXPECT_EQ(view->txtTitle->text(), QStringLiteral("  W  <==>  R"));
    EXPECT_TRUE(wizard().GetDeltaOptions().getDirectoryInclude());

    // The next show offers what the user left.
    delta::CompareOptions onPage;
    wizard().optionsPage->ReadOptionsPage(onPage);
    EXPECT_FALSE(onPage.getDirectoryInclude());
    EXPECT_EQ(wizard().FOptionsFileName, L"/home/scott/mine.xml");
    EXPECT_EQ(wizard().FRenamesFileName, L"/home/scott/renames.xml");
    // A second cancelled show proves that the wizard can be opened again after a cancel.
    EXPECT_FALSE(run([](TCompareWizard& dialog) { dialog.btkCancel->click(); }));
    EXPECT_TRUE(shown);
}

// Finish without a kind is refused with a message while the wizard stays open. Checking a single
// kind then lets the same wizard run.
TEST_F(CompareWizardTest, aFirstShowPicturesEveryKindUncheckedAndFinishWithoutAKindSaysSo)
{
    int comparisons = 0;
    wizard().SetCompareFunction([&comparisons](delta::ProgressFn, void*, const schema::Database*,
                                               const schema::Database*, const delta::DeltaOptions&,
                                               const std::atomic<bool>*) {
        ++comparisons;
        return std::unique_ptr<delta::DatabaseDelta>();
    });
    // Needed before run(), since the Finish click inside it waits for this message to be answered.
    messages->expect(mbOK);
    const bool result = run([](TCompareWizard& dialog) {
        const CompareOptionsTree& tree = dialog.optionsPage->model().tree();
        for (const wchar_t* kind : {L"Directories", L"Libraries", L"Database Links", L"Synonyms", L"Sequences",
                                    L"User Defined Types", L"Packages", L"Functions & Procedures", L"Triggers",
                                    L"Tables", L"Views", L"Materialized Views", L"Constraints"})
            EXPECT_EQ(tree.nodes()[static_cast<std::size_t>(tree.findNode(kind))].stateImage, 1)
                << QString::fromWCharArray(kind).toStdString();
        // Linkage Types is in the tree but is not a kind to compare, so it gives -1 where the
        // unchecked kinds give 1.
        EXPECT_EQ(tree.nodes()[static_cast<std::size_t>(tree.findNode(L"Linkage Types"))].stateImage, -1);
        saveScreenshot(dialog, QStringLiteral("compare-wizard"), QStringLiteral("compare-wizard-nothing-selected"));
        dialog.btnFinish->click();
        EXPECT_TRUE(dialog.isVisible()) << "the wizard stays open";
        // Finish was refused, so this click is what ends Run().
        dialog.btkCancel->click();
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(comparisons, 0);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Information);
    EXPECT_EQ(messages->shown()[0].text, L"No object kind is selected, so nothing would be compared.\n\nCheck the "
                                         L"kinds to compare (Tables, Views, Packages ...) in the tree of the Options "
                                         L"page.");
    EXPECT_EQ(messages->shown()[0].helpContext, 71);
    // A refused Finish must not read like a comparison that found nothing.
    EXPECT_NE(statusText(), QStringLiteral("No differences"));

    // One kind is enough.
    wizard().optionsPage->model().click(wizard().optionsPage->model().box(L"cbSequences"));
    // The counting function returns a null delta without throwing, which is a completed run. The
    // message count stays at one, so this time Finish did not complain.
    EXPECT_TRUE(finish());
    EXPECT_EQ(comparisons, 1);
    EXPECT_EQ(messages->shown().size(), 1u);
}

// Return presses the default button, so the default has to move from Next to Finish on the last
// page.
TEST_F(CompareWizardTest, returnPressesNextOnEveryPageAndFinishOnTheLast)
{
    wizard().optionsPage->WriteOptionsPage(options.compareOptions());
    std::vector<int> pages;
    EXPECT_TRUE(run([&pages](TCompareWizard& dialog) {
        // Two presses lead through three pages. The index is noted after the press, hence 1 and 2
        // and no 0.
        for (int page = 0; page < 2; ++page) {
            EXPECT_TRUE(dialog.btnNext->isDefault()) << page;
            EXPECT_FALSE(dialog.btnFinish->isDefault()) << page;
            pressReturn(dialog);
            pages.push_back(dialog.pages->currentIndex());
        }
        EXPECT_FALSE(dialog.btnNext->isDefault());
        EXPECT_TRUE(dialog.btnFinish->isDefault());
        pressReturn(dialog);
        // If Return did not finish the wizard, this closes it, so the test fails on its checks and
        // does not hang.
        if (dialog.isVisible())
            dialog.btkCancel->click();
    }));
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    EXPECT_NE(view->GetDelta(), nullptr);
    EXPECT_TRUE(messages->shown().empty());
}

// One way for a comparison to fail: `fail` throws, and `text` and `helpContext` are what the error
// message must then show.
struct FailureCase {
    const char* name;
    std::function<void()> fail;
    std::wstring text;
    int helpContext;
};

class CompareWizardFailure : public CompareWizardTest, public testing::WithParamInterface<FailureCase> {};

// A good run comes first, so that there is a delta, a title and an enabled report action for the
// failing run to clear.
TEST_P(CompareWizardFailure, showsTheMessageAndLeavesTheDifferencesPageEmpty)
{
    wizard().optionsPage->WriteOptionsPage(options.compareOptions());
    ASSERT_TRUE(finish());
    ASSERT_NE(view->GetDelta(), nullptr);
    // Removes the text of the good run, so an empty status at the end shows that the failed run
    // wrote none.
    window->ClearStatusText();

    const FailureCase& c = GetParam();
    wizard().SetCompareFunction([&c](delta::ProgressFn progress, void* context, const schema::Database*,
                                     const schema::Database*, const delta::DeltaOptions&,
                                     const std::atomic<bool>*) -> std::unique_ptr<delta::DatabaseDelta> {
        // Moves the bar before the failure, so the test also covers hiding a bar that is partly
        // filled.
        progress(context, 40);
        c.fail();
        // Not reached, as `fail` throws in each of the cases; the lambda's return type still asks
        // for a value.
        return nullptr;
    });
    messages->expect(mbOK);
    EXPECT_FALSE(finish());
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages->shown()[0].text, c.text);
    EXPECT_EQ(messages->shown()[0].buttons, static_cast<unsigned>(mbOK | mbHelp));
    EXPECT_EQ(messages->shown()[0].helpContext, c.helpContext);
    EXPECT_TRUE(differencesPageShown());
    // Without the progress dialog a failure loses the earlier delta too. A cancel under that
    // dialog keeps it, as CompareWizardOnWorker checks.
    EXPECT_EQ(view->GetDelta(), nullptr);
    EXPECT_TRUE(view->txtTitle->text().isEmpty());
    EXPECT_TRUE(statusText().isEmpty());
    EXPECT_FALSE(window->pbProgress->isVisibleTo(window));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window->ActionCreateDiffsReport->isEnabled());
}

// The cases are a standard exception, the program's own and a thrown int, which carries no text
// and gets the general message. In the first, the UTF-8 bytes C3 A9 must arrive as the single
// character U+00E9, so the narrow text has to be read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareWizardFailure,
    testing::Values(FailureCase{"LibraryException", [] { throw std::runtime_error("Comparison failed: \xc3\xa9"); },
                                L"Comparison failed: \u00e9", 501},
                    FailureCase{"FrameworkException", [] { throw UiException(L"Stopped by the view."); },
                                L"Stopped by the view.", 502},
                    FailureCase{"AnythingElse", [] { throw 42; }, L"Unknown exception raised.", 500}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(CompareWizardTest, thePagesFollowTheButtonRulesAndHaveTheirOwnHelp)
{
    struct PageState {
        int index;
        bool back, next, finish;
    };
    std::vector<PageState> states;
    // Records the buttons and then presses Help, so the help contexts line up with the states: the
    // page indexes 0, 1, 2, 1 give 71, 72, 73, 72.
    auto note = [&states](TCompareWizard& dialog) {
        states.push_back({dialog.pages->currentIndex(), dialog.btnBack->isEnabled(), dialog.btnNext->isEnabled(),
                          dialog.btnFinish->isEnabled()});
        dialog.btnHelp->click();
    };
    const bool result = run([&](TCompareWizard& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Compare Databases"));
        note(dialog);
        saveScreenshot(dialog, QStringLiteral("compare-wizard"), QStringLiteral("compare-wizard-options"));
        // The wizard's fixed width leaves the check box room for its whole label.
        const QCheckBox& enforce = *dialog.optionsPage->cbEnforceSyncOptions;
        EXPECT_GE(enforce.width(), enforce.sizeHint().width());
        dialog.btnNext->click();
        note(dialog);
        saveScreenshot(dialog, QStringLiteral("compare-wizard"), QStringLiteral("compare-wizard-map-schema"));
        dialog.btnNext->click();
        note(dialog);
        saveScreenshot(dialog, QStringLiteral("compare-wizard"), QStringLiteral("compare-wizard-object-renames"));
        dialog.btnBack->click();
        note(dialog);
        dialog.btkCancel->click();
    });
    EXPECT_FALSE(result);
    // Asserted, as the checks below index all four states.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0].index, 0);
    EXPECT_FALSE(states[0].back);
    EXPECT_TRUE(states[0].next);
    EXPECT_TRUE(states[0].finish);
    EXPECT_EQ(states[1].index, 1);
    EXPECT_TRUE(states[1].back);
    EXPECT_TRUE(states[1].next);
    EXPECT_TRUE(states[1].finish);
    EXPECT_EQ(states[2].index, 2);
    EXPECT_TRUE(states[2].back);
    EXPECT_FALSE(states[2].next);
    EXPECT_TRUE(states[2].finish);
    EXPECT_EQ(states[3].index, 1);
    EXPECT_EQ(help->contexts, (std::vector<int>{71, 72, 73, 72}));

    // Every show starts on the first page.
    int firstPage = -1;
    // The run before was cancelled on the page with index 1, so a 0 here means that showing the
    // wizard resets the page.
    run([&firstPage](TCompareWizard& dialog) {
        firstPage = dialog.pages->currentIndex();
        dialog.btkCancel->click();
    });
    EXPECT_EQ(firstPage, 0);
    EXPECT_FALSE(wizard().GetEnforceSyncOptions());
}

// `finishable` false switches Finish off on all three pages, but Next only on MapSchema: from
// Options the user can still go on to the mapping, and not past it until it is complete.
TEST(CompareWizardRules, buttonsFollowThePageAndWhetherEverythingIsMapped)
{
    struct Row {
        ComparePage page;
        bool finishable;
        bool back, next, finish;
    };
    for (const Row& row :
         {Row{ComparePage::Options, true, false, true, true}, Row{ComparePage::Options, false, false, true, false},
          Row{ComparePage::MapSchema, true, true, true, true}, Row{ComparePage::MapSchema, false, true, false, false},
          Row{ComparePage::ObjectRenames, true, true, false, true},
          Row{ComparePage::ObjectRenames, false, true, false, false}}) {
        const WizardButtons buttons = compareWizardButtons(row.page, row.finishable);
        EXPECT_EQ(buttons.back, row.back) << testing::PrintToString(row.page) << row.finishable;
        EXPECT_EQ(buttons.next, row.next) << testing::PrintToString(row.page) << row.finishable;
        EXPECT_EQ(buttons.finish, row.finish) << testing::PrintToString(row.page) << row.finishable;
    }
    EXPECT_EQ(compareWizardHelpContext(ComparePage::Options).number(), 71);
    EXPECT_EQ(compareWizardHelpContext(ComparePage::ObjectRenames).number(), 73);
}

// The context starts with 0 as the last percent, so the two reports of 0 move nothing. Of the nine
// reports only the first 1, 37 and 100 differ from the one before, which gives three moves.
TEST(CompareWizardRules, progressMovesTheBarOnlyWhenThePercentChanges)
{
    std::vector<int> positions;
    CompareProgressContext context{[&positions](int position) { positions.push_back(position); }, 0};
    for (unsigned percent : {0u, 0u, 1u, 1u, 1u, 37u, 37u, 100u, 100u})
        EXPECT_TRUE(CompareProgress(&context, percent));
    EXPECT_EQ(positions, (std::vector<int>{1, 37, 100}));
    EXPECT_EQ(context.last, 100u);
    // A null context is allowed: the function still answers true and has no bar to move.
    EXPECT_TRUE(CompareProgress(nullptr, 5));
}

// With the progress dialog, the comparison runs on a worker under it while the main loop runs; the delta
// shown stays until the new one is made, and Cancel keeps it, with its options and the status text.
class CompareWizardOnWorker : public CompareWizardTest {
protected:
    // A progress form in the context is what sends the comparison to a worker. The base
    // constructor does not make the wizard, so the form is in place before the wizard's first
    // show.
    CompareWizardOnWorker()
    {
        context.progressForm = std::make_unique<TProgressForm>(*context.messages, window);
        // A plain pointer for the tests; the context owns the form, and the destructor's reset
        // ends its life.
        progress = context.progressForm.get();
    }
    // Before the window, its parent.
    ~CompareWizardOnWorker() override { context.progressForm.reset(); }

    /// A comparison that waits on the worker until the main thread lets it go, then compares.
    void compareWhenReleased()
    {
        // This function runs on the worker while the main thread reads the results, so the flags
        // it shares with the tests are atomic.
        wizard().SetCompareFunction([this](delta::ProgressFn fn, void* ctx, const schema::Database* w,
                                           const schema::Database* r, const delta::DeltaOptions& o,
                                           const std::atomic<bool>* cancel) {
            onWorker = QThread::currentThread() != QApplication::instance()->thread();
            fn(ctx, 10);
            // 4000 waits of 5 ms limit the hold to about 20 seconds. If a test does not release
            // the worker, the comparison goes on and the test can end.
            for (int wait = 0; wait < 4000 && !released.load(); ++wait)
                QThread::msleep(5);
            // The exception is caught only to note that the comparison itself stopped, and is
            // thrown on so that the run still learns of the cancel.
            try {
                return delta::DatabaseDelta::compare(fn, ctx, w, r, o, cancel);
            } catch (const delta::CompareCancelled&) {
                cancelledInCompare = true;
                throw;
            }
        });
    }

    /// Calls `check` on the main thread every 5 ms, once the dialog shows, until it answers true.
    void whileComparing(std::function<bool()> check)
    {
        // Start this before finish(), which blocks. `check` may refer to variables of the test, so
        // it has to answer true before the test ends.
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, [this, timer, check = std::move(check)] {
            // The timer is already running while the wizard is in front. Those ticks are passed
            // over and not counted.
            if (!progress->isVisible() || QApplication::activeModalWidget() != progress)
                return;
            // Counted before `check` is called, so the first call sees 1.
            ++ticks;
            if (check())
                timer->stop();
        });
        timer->start(5);
    }

    TProgressForm* progress = nullptr;
    std::atomic<bool> released{false};
    std::atomic<bool> onWorker{false};
    /// The comparison itself stopped on Cancel.
    std::atomic<bool> cancelledInCompare{false};
    int ticks = 0;
};

TEST_F(CompareWizardOnWorker, theDialogShowsAndTheLoopRunsWhileTheDeltaShownStays)
{
    wizard().optionsPage->WriteOptionsPage(options.compareOptions());
    // The first run only has to provide a delta, so the worker does not wait. The flag is lowered
    // again before the second run.
    released = true;
    compareWhenReleased();
    ASSERT_TRUE(finish());
    const delta::DatabaseDelta* first = view->GetDelta();
    ASSERT_NE(first, nullptr);

    released = false;
    bool firstShownMeanwhile = false;
    whileComparing([&] {
        // Three ticks with the worker held show that the main loop keeps turning and did not
        // merely run once.
        if (ticks < 3)
            return false;
        EXPECT_EQ(progress->windowTitle(), QStringLiteral("Comparing databases"));
        EXPECT_TRUE(progress->Cancel->isEnabled());
        firstShownMeanwhile = view->GetDelta() == first && differencesPageShown();
        saveScreenshot(*progress, QStringLiteral("compare-wizard"), QStringLiteral("comparison-progress"));
        // Released after the checks and the screenshot: until then the comparison cannot end, so
        // the dialog and the old delta hold still to be looked at.
        released = true;
        return true;
    });
    EXPECT_TRUE(finish());
    EXPECT_TRUE(onWorker);
    EXPECT_GE(ticks, 3) << "the main loop ran during the comparison";
    EXPECT_TRUE(firstShownMeanwhile);
    EXPECT_FALSE(progress->isVisible());
    ASSERT_NE(view->GetDelta(), nullptr);
    // Only the address of the first delta is used here, since the new one has replaced it. The old
    // one stayed while the new one was made, so the two addresses cannot be the same by chance.
    EXPECT_NE(view->GetDelta(), first);
    ASSERT_NE(view->GetDelta()->getOptions(), nullptr);
    EXPECT_EQ(view->GetDelta()->getExtraTables().size(), 1u);
    EXPECT_EQ(view->txtTitle->text(), QStringLiteral("  W  <==>  R"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CompareWizardOnWorker, cancelLeavesTheDeltaShownItsOptionsAndTheStatus)
{
    wizard().optionsPage->WriteOptionsPage(options.compareOptions());
    released = true;
    compareWhenReleased();
    ASSERT_TRUE(finish());
    const delta::DatabaseDelta* first = view->GetDelta();
    ASSERT_NE(first, nullptr);
    // The addresses of both sets of options, the wizard's and the delta's own, are kept so that
    // the test can tell an untouched object from an equal copy.
    const delta::DeltaOptions* firstOptions = &wizard().GetDeltaOptions();
    const delta::DeltaOptions* firstDeltaOptions = first->getOptions();
    ASSERT_TRUE(firstOptions->getDirectoryInclude());
    // A known text, so that the message of the cancel is seen to replace it.
    window->SetStatusText(L"before");

    delta::CompareOptions edited = options.compareOptions();
    edited.setDirectoryInclude(false);
    wizard().optionsPage->WriteOptionsPage(edited);
    released = false;
    whileComparing([&] {
        // Cancel comes before the release, so the comparison starts with the request already made
        // and stops inside compare(). The other way round it could finish first, and
        // cancelledInCompare would stay false.
        progress->Cancel->click();
        released = true;
        return true;
    });
    EXPECT_FALSE(finish());
    EXPECT_TRUE(cancelledInCompare);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(view->GetDelta(), first);
    EXPECT_EQ(view->GetDelta()->getOptions(), firstDeltaOptions);
    EXPECT_TRUE(firstDeltaOptions->getDirectoryInclude());
    EXPECT_EQ(&wizard().GetDeltaOptions(), firstOptions);
    // The page had directories switched off for the cancelled run, so true here shows that the
    // edited options were not taken over.
    EXPECT_TRUE(wizard().GetDeltaOptions().getDirectoryInclude());
    EXPECT_EQ(view->txtTitle->text(), QStringLiteral("  W  <==>  R"));
    // The status bar and the message window say that the comparison was cancelled.
    EXPECT_EQ(statusText(), QStringLiteral("Comparison cancelled"));
    ASSERT_TRUE(context.logWindow);
    EXPECT_THAT(context.logWindow->memLog->toPlainText().toStdString(), testing::HasSubstr("[ Comparison cancelled ]"));
    EXPECT_TRUE(differencesPageShown());
    // A cancel is the user's choice and not a failure, so no message box appears.
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace orvo::test
