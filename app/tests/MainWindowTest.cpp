// The main window: its actions and their rules, the status bar, the sessions, swapping and closing.
#include "MainWindowFixture.h"

#include "app/TLogWindow.h"
#include "app/TLoginHistory.h"
#include "app/TSessionsForm.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace {

using orvo::test::MainWindowFixture;

// Runs a real main window over fakes and reads the outcome back from the window's actions, tabs
// and status panels, from the calls the fakes recorded and from the settings file. The tests first
// bring the window into a state with giveModel(), showComparison() or addSession(), then trigger
// actions as a user would. An answer to a question is queued with messages->expect() before the
// action that asks it. The fixture's raw pointers belong to the current window and are renewed by
// rebuild(), so pointers copied before it must not be used afterwards. Commands that open a modal
// dialog are served by a timer started beforehand.
const QString kShotFolder = QStringLiteral("main-window");

class MainWindow : public MainWindowFixture {
protected:
    // The answer is queued first because the question is asked while trigger() is still running.
    void ActionSwapDBsAnswer(orvo::MessageButton answer)
    {
        messages->expect(answer);
        window->ActionSwapDBs->trigger();
    }
    // Finds the page by its widget and not by a fixed index, since a swap reorders the tabs.
    bool differencesTabVisible() const
    {
        return window->pcViews->isTabVisible(window->pcViews->indexOf(window->tsDifferences));
    }
    // Index 0 reads the connection panel and any other index reads the status text. The window
    // puts a space before the text, so expected values start with one.
    QString panel(int index) const { return (index == 0 ? window->sbPanel0 : window->sbPanel1)->text(); }
};

// Checks what the constructor alone sets up: the window is not shown and no model, session or
// comparison has been added.
TEST_F(MainWindow, startsWithTheInitialActionStatesAndNoConnection)
{
    struct Expected {
        QAction* action;
        bool enabled;
        bool visible;
    };
    // The rows describe the working page without a model. Commands that need a model, a session or
    // a comparison start off, while those that can supply one, such as Connect, Capture and Open,
    // start on.
    const std::vector<Expected> table = {
        {window->ActionConnect, true, true},
        {window->ActionDisconnect, false, true},
        {window->ActionDisconnectAll, false, true},
        {window->ActionSelectSession, false, true},
        {window->ActionCapture, true, true},
        {window->ActionReloadSnapshot, true, true},
        {window->ActionOpenSnapshotFile, true, true},
        {window->ActionSaveSnapshot, false, true},
        {window->ActionSaveSnapshotAs, false, true},
        {window->ActionGenerateDDL, false, true},
        {window->ActionCreateSchemaReport, false, true},
        {window->ActionCreateDDLArchive, false, false},
        {window->ActionClearSnapshot, true, true},
        {window->ActionExpandNode, false, true},
        {window->ActionCollapseNode, false, true},
        {window->ActionCompare, false, true},
        {window->ActionSynchronize, false, true},
        {window->ActionCreateDiffsReport, false, false},
        // Qt reads a hidden action as disabled.
        {window->ActionDeltaPresentation, false, false},
        {window->ActionCloseDelta, true, true},
        {window->ActionSwapDBs, false, true},
        {window->ActionShowMessages, true, true},
        {window->ActionPreferences, true, true},
        {window->ActionHelp, true, true},
        {window->ActionAbout, true, true},
        {window->ActionExit, true, true},
        {window->EditCut1, true, true},
        {window->EditCopy1, true, true},
        {window->EditPaste1, true, true},
        {window->EditDelete1, true, true},
        {window->EditSelectAll1, true, true},
    };
    // The object name is added to each message because a failing row would otherwise not say which
    // action it was.
    for (const Expected& row : table) {
        EXPECT_EQ(row.action->isEnabled(), row.enabled) << row.action->objectName().toStdString();
        EXPECT_EQ(row.action->isVisible(), row.visible) << row.action->objectName().toStdString();
    }
    EXPECT_EQ(panel(0), QStringLiteral(" Not connected."));
    EXPECT_FALSE(differencesTabVisible());
    EXPECT_EQ(window->pcViews->currentWidget(), window->tsDatabase0);
    EXPECT_EQ(window->GetCurrentView(), working);
    EXPECT_EQ(window->tbMain->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(window->pbProgress->isVisible());
    EXPECT_EQ(window->pbProgress->width(), 120);
    EXPECT_FALSE(orvo::test::saveScreenshot(*window, kShotFolder, QStringLiteral("main-window-start")).isEmpty());
    // Asked again after the screenshot, so that drawing the window must not bring the progress bar
    // up.
    EXPECT_FALSE(window->pbProgress->isVisible());
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("ORVO ") + QString::fromStdWString(context.versionInfo.getFileVersion()));
}

// Flattens the tool bar into one string, with "|" for a separator, so that a single comparison
// covers the order, the grouping and the number of buttons. The names are the widgets' object
// names, so btnSyncronize has to be spelled as the window spells it.
TEST_F(MainWindow, toolBarHoldsTheTenButtonsInTheirGroups)
{
    QStringList names;
    for (QAction* action : window->tbMain->actions())
        names << (action->isSeparator() ? QStringLiteral("|") : window->tbMain->widgetForAction(action)->objectName());
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("btnCapture btnOpen btnSave | btnConnect | btnSwap btnDifferences btnDeltaPresentation "
                             "btnSyncronize | btnExpandAll btnCollapseAll"));
}

// Takes one window through its states in order: one model, two models, a comparison, and the
// comparison closed. Each block relies on the state the block before it left behind.
TEST_F(MainWindow, rulesFollowTheModelsThePagesAndTheComparison)
{
    window->show();
    giveModel(working);
    EXPECT_TRUE(window->ActionSaveSnapshot->isEnabled());
    EXPECT_TRUE(window->ActionCreateDDLArchive->isVisible());
    EXPECT_TRUE(window->ActionSwapDBs->isEnabled());
    // Compare needs a model on both sides, and only the working browser has one so far.
    EXPECT_FALSE(window->ActionCompare->isEnabled());

    // Save and the DDL archive follow the browser of the current page. The reference browser has
    // no model yet, so both go off although the working model is still there.
    window->pcViews->setCurrentWidget(window->tsDatabase1);
    EXPECT_EQ(window->GetCurrentView(), reference);
    EXPECT_FALSE(window->ActionSaveSnapshot->isEnabled());
    EXPECT_FALSE(window->ActionCreateDDLArchive->isVisible());
    giveModel(reference);
    EXPECT_TRUE(window->ActionCompare->isEnabled());
    EXPECT_FALSE(window->ActionSynchronize->isEnabled());

    window->ActionCompare->trigger();
    // The wizard fake does not exist until Compare has run once, so it is checked before it is
    // used.
    ASSERT_NE(fakes.compareWizard, nullptr);
    EXPECT_EQ(fakes.compareWizard->runs, 1);
    showComparison();
    EXPECT_TRUE(differencesTabVisible());
    EXPECT_EQ(window->pcViews->currentWidget(), window->tsDifferences);
    // The differences page belongs to no schema browser, so there is no current view here and the
    // snapshot commands are hidden.
    EXPECT_EQ(window->GetCurrentView(), nullptr);
    EXPECT_FALSE(window->ActionOpenSnapshotFile->isVisible());
    EXPECT_TRUE(window->ActionCreateDiffsReport->isVisible());
    EXPECT_TRUE(window->ActionCreateDiffsReport->isEnabled());
    EXPECT_TRUE(window->ActionDeltaPresentation->isVisible());
    EXPECT_FALSE(window->ActionSynchronize->isEnabled()) << "the wizard does not enforce the options";
    // Changing the flag does not notify the window. DeltaChanged() is what makes it decide again
    // whether Synchronize is allowed.
    fakes.compareWizard->comparedSyncCompatible = true;
    window->DeltaChanged();
    EXPECT_TRUE(window->ActionSynchronize->isEnabled());
    // On the differences page Expand is passed to the differences view and not to a browser.
    window->ActionExpandNode->trigger();
    EXPECT_EQ(deltaView->calls.back(), "ExpandNode");
    EXPECT_FALSE(orvo::test::saveScreenshot(*window, kShotFolder, QStringLiteral("main-window-differences")).isEmpty());

    window->ActionCloseDelta->trigger();
    EXPECT_FALSE(differencesTabVisible());
    EXPECT_EQ(window->GetDelta(), nullptr);
    EXPECT_NE(window->pcViews->currentWidget(), window->tsDifferences);
}

// Plays the notification pair a browser sends around a model change: DatabaseChanging() has to
// drop the comparison at once, and DatabaseChanged() makes Compare available again.
TEST_F(MainWindow, databaseChangingFromEitherBrowserClosesTheComparison)
{
    giveModel(working);
    giveModel(reference);
    for (orvo::test::FakeSchemaBrowser* changing : {working, reference}) {
        // Each pass needs a comparison of its own, because the pass before closed it.
        showComparison();
        ASSERT_TRUE(differencesTabVisible());
        // The working page is current in both passes. When the working browser changes, Save and
        // Clear must therefore be off; when the reference browser changes, they must stay on.
        window->pcViews->setCurrentWidget(window->tsDatabase0);
        window->DatabaseChanging(changing);
        EXPECT_FALSE(differencesTabVisible());
        EXPECT_FALSE(window->ActionCompare->isEnabled());
        EXPECT_FALSE(deltaView->largeComparison);
        EXPECT_EQ(window->GetDelta(), nullptr);
        // Only the current browser's own actions go off; Swap follows the other browser.
        EXPECT_EQ(window->ActionSaveSnapshot->isEnabled(), changing != working);
        EXPECT_EQ(window->ActionClearSnapshot->isEnabled(), changing != working);
        EXPECT_TRUE(window->ActionSwapDBs->isEnabled());
        // Ends the change, which also restores the state the next pass starts from.
        window->DatabaseChanged(changing);
        EXPECT_TRUE(window->ActionCompare->isEnabled());
    }
}

// Calls DeltaClosed() twice, once on the differences page and once on a schema page, because what
// happens to Expand depends on the current page.
TEST_F(MainWindow, deltaClosedDisablesReportAndSynchronizeAndOnItsPageExpand)
{
    giveModel(working);
    giveModel(reference);
    showComparison();
    // Run here to have the wizard created; before the first Compare, fakes.compareWizard is still
    // null and the next line would dereference it.
    window->ActionCompare->trigger();
    fakes.compareWizard->comparedSyncCompatible = true;
    window->DeltaChanged();
    ASSERT_TRUE(window->ActionSynchronize->isEnabled());
    ASSERT_TRUE(window->ActionExpandNode->isEnabled());
    // Remembered instead of assumed: the rule is that closing the comparison leaves Clear as it
    // was, whichever state that is.
    const bool clearBefore = window->ActionClearSnapshot->isEnabled();
    window->DeltaClosed();
    EXPECT_FALSE(window->ActionCreateDiffsReport->isEnabled());
    EXPECT_FALSE(window->ActionSynchronize->isEnabled());
    EXPECT_FALSE(window->ActionExpandNode->isEnabled());
    EXPECT_FALSE(window->ActionCollapseNode->isEnabled());
    EXPECT_EQ(window->ActionClearSnapshot->isEnabled(), clearBefore);

    window->pcViews->setCurrentWidget(window->tsDatabase0);
    // Changing to a schema page has to turn Expand on again, otherwise the second DeltaClosed()
    // would prove nothing.
    ASSERT_TRUE(window->ActionExpandNode->isEnabled());
    window->DeltaClosed();
    EXPECT_TRUE(window->ActionExpandNode->isEnabled()) << "a schema page keeps its Expand";
}

// Follows the session count up from 0 to 2 and back to 0. Disconnect needs one session, while
// Select needs two, since with one there is nothing to choose.
TEST_F(MainWindow, sessionsSetTheirActionsAndTheConnectionPanel)
{
    addSession(L"DEMO", L"demo");
    EXPECT_TRUE(window->ActionDisconnect->isEnabled());
    EXPECT_TRUE(window->ActionDisconnectAll->isEnabled());
    EXPECT_FALSE(window->ActionSelectSession->isEnabled());
    EXPECT_EQ(panel(0), QStringLiteral(" DEMO"));
    addSession(L"HR", L"hr");
    EXPECT_TRUE(window->ActionSelectSession->isEnabled());
    EXPECT_EQ(panel(0), QStringLiteral(" HR"));
    // Index 0 is the session added first, so the panel goes back from HR to DEMO.
    context.databaseSessions->SelectSession(context.databaseSessions->GetSession(0));
    EXPECT_EQ(panel(0), QStringLiteral(" DEMO"));

    giveModel(working);
    giveModel(reference);
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, kShotFolder, QStringLiteral("main-window-two-sessions")).isEmpty());

    // A cancelled question must leave both sessions open. The same command is then repeated with
    // OK, which closes DEMO and makes the remaining HR current.
    messages->expect(orvo::mbCancel);
    window->ActionDisconnect->trigger();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Close session DEMO?");
    EXPECT_EQ(messages->shown()[0].helpContext, 302);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(orvo::mbOK | orvo::mbCancel | orvo::mbHelp));
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 2);

    messages->expect(orvo::mbOK);
    window->ActionDisconnect->trigger();
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 1);
    EXPECT_FALSE(window->ActionSelectSession->isEnabled());
    EXPECT_EQ(panel(0), QStringLiteral(" HR"));

    messages->expect(orvo::mbOK);
    window->ActionDisconnectAll->trigger();
    // The list of shown messages keeps growing: the cancelled close, the confirmed close and this
    // one make three, so the newest is at index 2.
    ASSERT_EQ(messages->shown().size(), 3u);
    EXPECT_EQ(messages->shown()[2].text, L"Close ALL sessions?");
    EXPECT_EQ(messages->shown()[2].helpContext, 303);
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 0);
    EXPECT_FALSE(window->ActionDisconnect->isEnabled());
    EXPECT_EQ(panel(0), QStringLiteral(" Not connected."));
    // No answer is queued for these two calls. Without a session they return false, and the
    // message count stays at 3.
    EXPECT_FALSE(window->CloseCurrentSession()) << "nothing to close asks nothing";
    EXPECT_FALSE(window->CloseAllSessions());
    EXPECT_EQ(messages->shown().size(), 3u);
}

// A swap exchanges the roles of the two browsers; it does not move a model from one to the other.
// The fixture's working and reference pointers keep naming the same objects, so after one swap the
// window's working view is the object called reference here.
TEST_F(MainWindow, swapExchangesTheModelsAndKeepsWorkingFirst)
{
    window->show();
    // Swap is still off, as neither browser has a model.
    window->ActionSwapDBs->trigger();
    EXPECT_TRUE(messages->shown().empty()) << "no model, no question";

    giveModel(working);
    showComparison();
    window->pcViews->setCurrentWidget(window->tsDatabase1);
    messages->expect(orvo::mbCancel);
    window->ActionSwapDBs->trigger();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Swap working <==> reference snapshots?");
    EXPECT_EQ(messages->shown()[0].helpContext, 307);
    EXPECT_EQ(window->GetWorkingView(), working);

    // Sets the comparison and the page again so that the confirmed swap has a comparison to close
    // and a known page to keep.
    showComparison();
    window->pcViews->setCurrentWidget(window->tsDatabase1);
    ActionSwapDBsAnswer(orvo::mbOK);
    EXPECT_EQ(window->GetWorkingView(), reference);
    EXPECT_EQ(window->GetReferenceView(), working);
    // The only model was in the browser that has just become the reference, so the working side is
    // now empty.
    EXPECT_EQ(window->GetWorkingDatabase(), nullptr);
    EXPECT_NE(window->GetReferenceDatabase(), nullptr);
    EXPECT_EQ(tabText(0), QStringLiteral("Working"));
    EXPECT_EQ(tabText(1), QStringLiteral("Reference"));
    // The page moves to the front together with its browser, while the captions stay with the
    // positions: index 0 reads Working before and after.
    EXPECT_EQ(window->pcViews->widget(0), window->tsDatabase1);
    EXPECT_EQ(window->pcViews->currentWidget(), window->tsDatabase1) << "the active page stays";
    EXPECT_EQ(window->pcViews->tabText(window->pcViews->currentIndex()), QStringLiteral("Working"));
    EXPECT_EQ(window->GetCurrentView(), reference) << "the caption decides";
    EXPECT_FALSE(differencesTabVisible());
    EXPECT_EQ(window->GetDelta(), nullptr);
    EXPECT_EQ(reference->widget()->parentWidget(), window->tsDatabase1) << "frames stay on their pages";

    // A second swap undoes the first. The active page is tsDatabase1 throughout, so it ends up as
    // the Reference tab again.
    ActionSwapDBsAnswer(orvo::mbOK);
    EXPECT_EQ(window->GetWorkingView(), working);
    EXPECT_EQ(window->pcViews->widget(0), window->tsDatabase0);
    EXPECT_EQ(tabText(0), QStringLiteral("Working"));
    EXPECT_EQ(window->pcViews->currentWidget(), window->tsDatabase1);
    EXPECT_EQ(window->GetCurrentView(), reference);
}

// Closing asks the working browser first and stops at the first refusal. The sessions must survive
// a refused close, since the window goes on using them.
TEST_F(MainWindow, aRefusingWorkingBrowserKeepsTheProgramOpenWithoutAskingTheReference)
{
    window->show();
    working->closeAnswer = false;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(working->calls, std::vector<std::string>{"CloseQuery"});
    EXPECT_TRUE(reference->calls.empty());
    EXPECT_TRUE(context.databaseSessions);

    working->closeAnswer = true;
    // Now the working browser agrees, so the question gets as far as the reference browser, whose
    // refusal is enough to keep the window open.
    reference->closeAnswer = false;
    EXPECT_FALSE(window->close());
    EXPECT_EQ(reference->calls, std::vector<std::string>{"CloseQuery"});
    EXPECT_TRUE(context.databaseSessions);
}

// Shutdown has two steps: closing the window releases the sessions, and destroying the form
// releases the settings. The ini file is read after both, when the login history has to be in it.
TEST_F(MainWindow, closingSavesTheLoginHistoryWithTheSettings)
{
    window->show();
    addSession(L"DEMO", L"demo");
    addSession(L"HR", L"hr");
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(context.databaseSessions) << "the sessions module goes when the window closes";
    context.mainForm.reset();
    EXPECT_FALSE(context.settings);
    const std::string ini = folder.read();
    // The search is case-sensitive and the passwords are in lower case, so only the user names can
    // match "DEMO" and "HR".
    EXPECT_NE(ini.find("DEMO"), std::string::npos) << ini;
    EXPECT_NE(ini.find("HR"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Login"), std::string::npos) << ini;
}

// The status text must not outlive what it describes, so an action, a resize and a page change
// each have to remove it.
TEST_F(MainWindow, statusTextIsClearedByAnyActionAndByAResize)
{
    window->show();
    window->SetStatusText(L"Snapshot loaded [ 0.5 seconds ]");
    EXPECT_EQ(panel(1), QStringLiteral(" Snapshot loaded [ 0.5 seconds ]"));
    window->ActionHelp->trigger();
    EXPECT_EQ(panel(1), QString());
    EXPECT_EQ(help->contexts, std::vector<int>{2});

    window->SetStatusText(L"Operation cancelled");
    window->resize(900, 560);
    // Lets Qt deliver pending events before the panel is read.
    QApplication::processEvents();
    EXPECT_EQ(panel(1), QString());
    window->resize(800, 540);
    QApplication::processEvents();
    // The first resize leaves an empty string and this one leaves a single space. The comparison
    // tells them apart, so an emptiness check on the panel would not treat both as cleared.
    EXPECT_EQ(panel(1), QStringLiteral(" "));

    window->SetStatusText(L"Connected.");
    EXPECT_EQ(panel(1), QStringLiteral(" Connected."));
    window->pcViews->setCurrentWidget(window->tsDatabase1);
    EXPECT_EQ(panel(1), QString()) << "a page change clears it";
}

// The window has to be shown first, because Qt reports a child of a hidden window as not visible
// whatever its own state.
TEST_F(MainWindow, progressBarShowsMovesAndHides)
{
    window->show();
    window->ShowProgressBar();
    window->SetProgressPosition(40);
    EXPECT_TRUE(window->pbProgress->isVisible());
    EXPECT_EQ(window->pbProgress->value(), 40);
    window->HideProgressBar();
    EXPECT_FALSE(window->pbProgress->isVisible());
}

TEST_F(MainWindow, commandsGoToTheCurrentBrowserAndModelCommandsNeedAModel)
{
    // Forced on because the action is off without a model. This way the command itself has to
    // refuse: the browser must record Capture but no GenerateDdl.
    window->ActionGenerateDDL->setEnabled(true);
    window->ActionGenerateDDL->trigger();
    window->ActionCapture->trigger();
    EXPECT_EQ(working->calls, std::vector<std::string>{"Capture"});
    giveModel(reference);
    window->pcViews->setCurrentWidget(window->tsDatabase1);
    window->ActionGenerateDDL->trigger();
    // Save As reaches the browser as the call SaveSnapshot.
    window->ActionSaveSnapshotAs->trigger();
    EXPECT_EQ(reference->calls, (std::vector<std::string>{"GenerateDdl", "SaveSnapshot"}));
}

// The local help menu hides the fixture's member of the same name, which is the help service.
TEST_F(MainWindow, helpMenuHidesTheWebAndMailItemsWithoutAnAddress)
{
    QMenu* help = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Help"))
            help = menu->menu();
    ASSERT_NE(help, nullptr);
    // Stands in for opening the menu; the visibility of the items is checked only after this
    // signal.
    emit help->aboutToShow();
    for (const char* name :
         {"miGotoFAQs1", "miBugSearch1", "miGotoDownloads1", "miEmailSupport1", "miEmailFAQs1", "miEmailAdmin1"}) {
        QAction* item = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isVisible()) << name;
    }
    // A submenu is shown or hidden through its menuAction(), so that is what has to be hidden once
    // its items are gone.
    for (const char* name : {"miORVOontheWWW1", "miEmailUs1"}) {
        auto* submenu = window->findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_NE(submenu, nullptr) << name;
        EXPECT_FALSE(submenu->menuAction()->isVisible()) << name;
    }
    // Collects what a user would still see, so an item left visible by mistake fails the test even
    // if it is not in the lists above.
    QStringList shown;
    for (QAction* item : help->actions())
        if (item->isVisible() && !item->isSeparator())
            shown << item->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Contents and Index\tF1"), QStringLiteral("&About ORVO")}));
}

// Triggers the items directly, without opening the menu. The shell fake records in call order, so
// the expected lists must keep the order of the names in the loop.
TEST_F(MainWindow, helpMenuLinksGoToTheShell)
{
    QStringList opened;
    for (const char* name :
         {"miGotoFAQs1", "miBugSearch1", "miGotoDownloads1", "miEmailSupport1", "miEmailFAQs1", "miEmailAdmin1"}) {
        QAction* item = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    EXPECT_EQ(shell->opened,
              (std::vector<std::wstring>{context.settings->getFAQLink(), context.settings->getBugSearchLink(),
                                         context.settings->getDownloadsLink()}));
    EXPECT_EQ(shell->mailed,
              (std::vector<std::wstring>{context.settings->getSupportEmail(), context.settings->getFAQEmail(),
                                         context.settings->getAdminEmail()}));
}

TEST_F(MainWindow, editActionsWorkOnTheFocusedEditor)
{
    // The page owns the editor, so it is deleted together with the window.
    auto* editor = new QLineEdit(window->tsDatabase0);
    window->tsDatabase0->layout()->addWidget(editor);
    window->show();
    window->activateWindow();
    editor->setText(QStringLiteral("schema"));
    editor->setFocus();
    QApplication::processEvents();
    // Some platforms give a window no keyboard focus. The edit actions look for the focused
    // editor, so without it there is nothing to test.
    if (QApplication::focusWidget() != editor)
        GTEST_SKIP() << "no focus on this platform";
    window->EditSelectAll1->trigger();
    EXPECT_EQ(editor->selectedText(), QStringLiteral("schema"));
    window->EditDelete1->trigger();
    EXPECT_EQ(editor->text(), QString());
}

// Checks that the window keeps its wizards and its presentation dialog after first use: a second
// run must count on the same object and not create another.
TEST_F(MainWindow, comparisonCommandsRunThePartsTheWindowMakesOnce)
{
    giveModel(working);
    giveModel(reference);
    EXPECT_EQ(fakes.compareWizard, nullptr) << "made on the first Compare";
    window->ActionCompare->trigger();
    orvo::test::FakeCompareWizard* wizard = fakes.compareWizard;
    ASSERT_NE(wizard, nullptr);
    window->ActionCompare->trigger();
    EXPECT_EQ(fakes.compareWizard, wizard);
    EXPECT_EQ(wizard->runs, 2);

    showComparison();
    // Synchronize is available only for a compatible comparison, and the window learns of it
    // through DeltaChanged().
    wizard->comparedSyncCompatible = true;
    window->DeltaChanged();
    window->ActionSynchronize->trigger();
    window->ActionSynchronize->trigger();
    ASSERT_NE(fakes.syncWizard, nullptr);
    EXPECT_EQ(fakes.syncWizard->runs, 2);

    window->ActionDeltaPresentation->trigger();
    ASSERT_NE(fakes.deltaPresentation, nullptr);
    EXPECT_EQ(deltaView->calls.back(), "ApplyPresentation");
    fakes.deltaPresentation->answer = false;
    // Emptied so that the check below sees only calls made by the cancelled run, not the earlier
    // ApplyPresentation.
    deltaView->calls.clear();
    window->ActionDeltaPresentation->trigger();
    EXPECT_EQ(fakes.deltaPresentation->executions, 2);
    EXPECT_TRUE(deltaView->calls.empty()) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(messages->shown().empty());
}

// One settings text with the tab position and document mode it has to produce. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct TabStyleCase {
    const char* name;
    const char* ini;
    QTabWidget::TabPosition position;
    bool documentMode;
};

class MainWindowTabStyle : public MainWindow, public testing::WithParamInterface<TabStyleCase> {};

// The fixture's constructor has already built a window with default settings, so the case's ini
// needs a rebuild to take effect.
TEST_P(MainWindowTabStyle, followsTheNavigatorSettings)
{
    rebuild(GetParam().ini);
    EXPECT_EQ(window->pcViews->tabPosition(), GetParam().position);
    EXPECT_EQ(window->pcViews->documentMode(), GetParam().documentMode);
}

// TabPosition counts only while the style is tabs: 1 alone gives South, but with Style=1 the tabs
// stay on top and document mode is on. A position out of range, such as 9, falls back to the top.
INSTANTIATE_TEST_SUITE_P(
    Settings, MainWindowTabStyle,
    testing::Values(
        TabStyleCase{"defaultTabsOnTop", "", QTabWidget::North, false},
        TabStyleCase{"tabsAtTheBottom", "[MainNavigator]\nTabPosition=1\n", QTabWidget::South, false},
        TabStyleCase{"tabsOnTheRight", "[MainNavigator]\nTabPosition=3\n", QTabWidget::East, false},
        TabStyleCase{"positionOutOfRangeOnTop", "[MainNavigator]\nTabPosition=9\n", QTabWidget::North, false},
        TabStyleCase{"buttonsIgnoreThePosition", "[MainNavigator]\nStyle=1\nTabPosition=1\n", QTabWidget::North, true},
        TabStyleCase{"flatButtons", "[MainNavigator]\nStyle=2\nTabPosition=2\n", QTabWidget::North, true}),
    [](const testing::TestParamInfo<TabStyleCase>& info) { return std::string(info.param.name); });

// The working folder belongs to the whole process, so it is saved first and put back after the
// first half. The second half depends on that: with StartupWorkingDir=1 the saved folder is
// ignored and the current one must stay as it was.
TEST_F(MainWindow, showingEntersTheLastWorkingFolderAndMaximisesAsSet)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    QTemporaryDir last;
    rebuild("[ApplicationState]\nLastWorkingDir=" + last.path().toStdString() + "\n[Startup]\nStartupWindowState=1\n");
    window->show();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(last.path().toStdString()));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    std::filesystem::current_path(previous);

    QTemporaryDir other;
    rebuild("[ApplicationState]\nLastWorkingDir=" + other.path().toStdString() + "\n[Startup]\nStartupWorkingDir=1\n");
    window->show();
    EXPECT_EQ(std::filesystem::current_path(), previous);
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
}

// A last working folder named outside ASCII is entered at the next start, whatever the locale.
TEST_F(MainWindow, showingEntersALastWorkingFolderNamedOutsideAscii)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    QTemporaryDir root;
    // Written as escaped bytes so that the name does not depend on the encoding of this source
    // file. The local variable hides the fixture's settings folder, which rebuild() still uses.
    const std::string folder =
        root.path().toStdString() + "/My Reports \xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    rebuild("[ApplicationState]\nLastWorkingDir=" + folder + "\n");
    window->show();
    // native() compares the path exactly as stored, without a conversion that could hide a wrong
    // byte.
    EXPECT_EQ(std::filesystem::current_path().native(), folder);
    EXPECT_TRUE(messages->shown().empty());
    std::filesystem::current_path(previous);
}

// That trigger() returns at all shows the window does not block; a modal loop would hold the test
// here.
TEST_F(MainWindow, showMessagesOpensTheMessageWindowWithoutBlocking)
{
    window->show();
    window->ActionShowMessages->trigger();
    ASSERT_TRUE(context.logWindow);
    EXPECT_TRUE(context.logWindow->isVisible());
    EXPECT_FALSE(context.logWindow->isModal());
}

// Each entry removes one part from an otherwise complete set, so the exception can only come from
// that part.
TEST_F(MainWindow, refusesToBeMadeWithAPartMissing)
{
    const std::vector<std::function<void(orvo::MainFormParts&)>> drops = {
        [](orvo::MainFormParts& parts) { parts.schemaBrowser = nullptr; },
        [](orvo::MainFormParts& parts) { parts.deltaView = nullptr; },
        [](orvo::MainFormParts& parts) { parts.compareWizard = nullptr; },
        [](orvo::MainFormParts& parts) { parts.syncWizard = nullptr; },
        [](orvo::MainFormParts& parts) { parts.deltaPresentation = nullptr; },
    };
    // A separate set, so that the fakes already serving the fixture's window are left alone.
    orvo::test::FakeMainFormParts others;
    for (const auto& drop : drops) {
        // Fetched anew for each round, because the constructor takes the parts by move.
        orvo::MainFormParts parts = others.parts();
        drop(parts);
        EXPECT_THROW(orvo::TMainForm(context, std::move(parts)), std::invalid_argument);
    }
}

// Without a model each page still holds its browser's own widget, recognised by its label, and the
// window reports no working database.
TEST_F(MainWindow, pagesHoldTheBrowsersWithoutASnapshot)
{
    window->show();
    const QLabel* text = window->tsDatabase0->findChild<QLabel*>(QStringLiteral("DbView0"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("No model in WORK"));
    EXPECT_NE(window->tsDatabase1->findChild<QLabel*>(QStringLiteral("DbView1")), nullptr);
    EXPECT_EQ(window->GetWorkingDatabase(), nullptr);
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, kShotFolder, QStringLiteral("main-window-placeholders")).isEmpty());
}

TEST_F(MainWindow, selectOpensTheOneSessionsDialogModally)
{
    addSession(L"DEMO", L"demo");
    addSession(L"HR", L"hr");
    window->show();
    int shown = 0;
    for (int run = 0; run < 2; ++run) {
        // Queued before the trigger, because the dialog runs its own event loop and the trigger
        // does not return until it ends. The handler runs inside that loop and closes the dialog
        // with done().
        QTimer::singleShot(0, window, [&] {
            ASSERT_TRUE(context.sessionsForm);
            EXPECT_TRUE(context.sessionsForm->isModal());
            EXPECT_TRUE(context.sessionsForm->isVisible());
            ++shown;
            context.sessionsForm->done(1);
        });
        window->ActionSelectSession->trigger();
    }
    EXPECT_EQ(shown, 2);
    // The dialog still exists after two runs, hidden and owned by the window.
    EXPECT_EQ(context.sessionsForm->parentWidget(), window);
}

} // namespace
