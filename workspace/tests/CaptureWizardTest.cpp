// Capturing from the window offscreen against the bundled demo: the wizard's pages, the worker and the frame.
#include "WorkspaceFixture.h"

#include "app/QtMessageService.h"
#include "app/TConnectForm.h"
#include "app/TMainForm.h"
#include "dbi/oracle/Oci7Library.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FakeEnvironment.h"
#include "testsupport/FakeFileSystem.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeRegistryLookup.h"
#include "testsupport/Screenshot.h"
#include "workspace/DbRetrieve.h"
#include "workspace/DbViewServiceWiring.h"
#include "workspace/TCaptureWizard.h"
#include "workspace/WorkspaceMainFormParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace orvo::test {
namespace {

/// The emulator beside the program, the one the driver loads by default.
std::string programEmulator()
{
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/liboraemu.so")).toStdString();
}

QStringList itemTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// A partly checked item counts as checked too, and an empty list passes.
bool noneChecked(const QListWidget& list)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() != Qt::Unchecked)
            return false;
    return true;
}

// Changing the check state makes the list widget emit itemChanged, so the wizard reacts as it does
// to a user's click. A missing or ambiguous name fails the test and leaves the list alone, but
// returns from this helper only.
void check(QListWidget& list, const QString& name)
{
    const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    found.front()->setCheckState(Qt::Checked);
}

/// Runs the steps on the capture wizard once it shows modally; a wizard that should not show fails the test.
void whenWizardShows(QObject* owner, std::function<void(TCaptureWizard&)> steps)
{
    // The call that opens the wizard blocks until it closes, so the steps have to be scheduled
    // beforehand. The timer looks for the wizard every 5 ms and belongs to the owner, which ends
    // the watch if no wizard ever shows.
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [timer, steps] {
        auto* shown = qobject_cast<TCaptureWizard*>(QApplication::activeModalWidget());
        if (shown == nullptr)
            return;
        // Stopped before the steps run, because they may open further modal dialogs whose event
        // loops would otherwise fire this timer again. It is still emitting its signal here, hence
        // deleteLater().
        timer->stop();
        timer->deleteLater();
        steps(*shown);
    });
    timer->start(5);
}

// Runs the real main window with the wired services, so that a capture passes through the action,
// the wizard, the worker and the frame. Tests connect first, schedule their wizard steps next and
// then trigger an action, which returns only after the modal part is over.
class CaptureFromWindow : public FrameFixture {
protected:
    CaptureFromWindow()
    {
        // Set before a test connects, so that sessions run on the emulator.
        dbi::ociLibraryPath = QString::fromStdString(programEmulator()).toStdWString();
        context.mainForm = std::make_unique<TMainForm>(
            context, workspaceMainFormParts(context, otherParts.parts(), wiredDbViewServices(context)));
        window = context.mainForm.get();
        window->resize(900, 600);
    }
    // The window goes while the base fixture's objects it was built with still exist; their own
    // destruction comes after this body.
    ~CaptureFromWindow() override { context.mainForm.reset(); }

    // Null when the working view is not a TDbViewFrame.
    TDbViewFrame* working() const { return dynamic_cast<TDbViewFrame*>(window->GetWorkingView()); }

    void connectAs(const wchar_t* user, const wchar_t* password)
    {
        context.databaseSessions->AddSession(dbi::connect(L"", user, password));
    }

    /// The captions below a node of the working page's navigator.
    QStringList children(const QModelIndex& parent) const
    {
        // The navigator fills its nodes on demand, so the rows must be fetched before they are
        // counted; otherwise an unopened node could look empty.
        NavigatorModel& model = *working()->navigatorModel();
        if (model.canFetchMore(parent))
            model.fetchMore(parent);
        QStringList captions;
        for (int row = 0; row < model.rowCount(parent); ++row)
            captions << model.caption(model.index(row, 0, parent));
        return captions;
    }
    QModelIndex childOf(const QModelIndex& parent, const QString& caption) const
    {
        NavigatorModel& model = *working()->navigatorModel();
        // children() also fetches the rows, so the position found is valid in the model. An
        // unknown caption gives -1 and so an invalid index, which the tests check with isValid().
        const int row = static_cast<int>(children(parent).indexOf(caption));
        return row < 0 ? QModelIndex() : model.index(row, 0, parent);
    }

    // The time between the two parts differs from run to run, so only the beginning and the end
    // are compared.
    bool statusSaysCaptured() const
    {
        const QString status = window->sbPanel1->text();
        return status.startsWith(QStringLiteral(" Capture completed [ ")) &&
               status.endsWith(QStringLiteral(" seconds ]"));
    }

    TMainForm* window = nullptr;
};

TEST_F(CaptureFromWindow, demoUserCapturesHrThroughThreePagesAndReloadsWithoutTheWizard)
{
    connectAs(L"DEMO", L"demo");
    window->show();
    QStringList owners;
    // Scheduled before ActionCapture is triggered, as the trigger does not return while the wizard
    // is open. The owner names are kept outside the steps to compare the reloaded list with them.
    whenWizardShows(window, [this, &owners](TCaptureWizard& wizard) {
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Capture Database Definitions"));
        ASSERT_EQ(wizard.lbSessions->count(), 1);
        EXPECT_TRUE(wizard.btnNext->isEnabled());
        EXPECT_FALSE(wizard.btnBack->isEnabled());
        saveScreenshot(wizard, QStringLiteral("capture-wizard"), QStringLiteral("1_session"));

        wizard.btnNextClick();
        ASSERT_EQ(wizard.pages->currentIndex(), 1);
        EXPECT_TRUE(wizard.windowTitle().startsWith(QStringLiteral("Capture Database Definitions - DEMO")))
            << wizard.windowTitle().toStdString();
        owners = itemTexts(*wizard.clbSchemas);
        for (const char* owner : {"HR", "REPORTS", "SALES"})
            EXPECT_TRUE(owners.contains(QString::fromUtf8(owner))) << owner;
        EXPECT_FALSE(wizard.btnNext->isEnabled());

        // SALES is checked only to show that switching the owners box discards the checks: the
        // list is loaded again with more users and none checked. Switching back must give the
        // first list again.
        check(*wizard.clbSchemas, QStringLiteral("SALES"));
        wizard.cbObjectOwnersOnly->click();
        const QStringList everyone = itemTexts(*wizard.clbSchemas);
        EXPECT_GT(everyone.size(), owners.size());
        EXPECT_TRUE(everyone.contains(QStringLiteral("DEMO")));
        EXPECT_TRUE(noneChecked(*wizard.clbSchemas));
        wizard.cbObjectOwnersOnly->click();
        EXPECT_EQ(itemTexts(*wizard.clbSchemas), owners);

        // HR is checked after both reloads. The prompt and the progress title later name HR alone,
        // so the check on SALES has not come back.
        check(*wizard.clbSchemas, QStringLiteral("HR"));
        EXPECT_TRUE(wizard.btnNext->isEnabled());
        saveScreenshot(wizard, QStringLiteral("capture-wizard"), QStringLiteral("2_schema"));

        wizard.btnNextClick();
        ASSERT_EQ(wizard.pages->currentIndex(), 2);
        EXPECT_EQ(wizard.lblMainPrompt->text(),
                  QStringLiteral("Check those objects that you wish to capture for schema HR."));
        EXPECT_TRUE(wizard.btnFinish->isEnabled());
        saveScreenshot(wizard, QStringLiteral("capture-wizard"), QStringLiteral("3_objects"));
        wizard.btnFinish->click();
    });
    // Returns after the wizard has closed and the capture has run, so the results can be examined
    // directly.
    window->ActionCapture->trigger();

    EXPECT_EQ(context.progressForm->windowTitle(), QStringLiteral("Reading definitions for HR"));
    ASSERT_NE(working()->GetDatabase(), nullptr);
    EXPECT_TRUE(statusSaysCaptured()) << window->sbPanel1->text().toStdString();
    NavigatorModel& model = *working()->navigatorModel();
    const QModelIndex hr = childOf(model.rootIndex(), QStringLiteral("HR"));
    ASSERT_TRUE(hr.isValid()) << children(model.rootIndex()).join(QLatin1Char(',')).toStdString();
    const QModelIndex tables = childOf(hr, QStringLiteral("Tables"));
    ASSERT_TRUE(tables.isValid());
    EXPECT_EQ(children(tables),
              (QStringList{QStringLiteral("DEPARTMENTS"), QStringLiteral("EMPLOYEES"), QStringLiteral("JOB_HISTORY")}));
    working()->tvNavigator->setCurrentIndex(childOf(tables, QStringLiteral("EMPLOYEES")));
    saveScreenshot(*window, QStringLiteral("capture-wizard"), QStringLiteral("4_working_page"));

    ASSERT_TRUE(working()->CanReload());
    // A reload must repeat the capture with the earlier choices. Should the wizard appear all the
    // same, the watcher records the failure and rejects it, since an open modal wizard would block
    // the test forever.
    whenWizardShows(window, [](TCaptureWizard& wizard) {
        ADD_FAILURE() << "Reload showed the wizard";
        wizard.reject();
    });
    window->ActionReloadSnapshot->trigger();
    ASSERT_NE(working()->GetDatabase(), nullptr);
    EXPECT_TRUE(childOf(working()->navigatorModel()->rootIndex(), QStringLiteral("HR")).isValid());
    EXPECT_TRUE(statusSaysCaptured());
}

TEST_F(CaptureFromWindow, theWizardAndAMessageBoxWithoutParentCarryTheProgramsIcon)
{
    connectAs(L"DEMO", L"demo");
    window->show();
    // Copies of a QIcon share their cache key, so equal keys show that the same icon is in use and
    // not merely a similar one.
    const qint64 programIcon = QApplication::windowIcon().cacheKey();
    ASSERT_FALSE(QApplication::windowIcon().isNull()) << "the main window gives the program its icon";
    // A null icon has the key 0, so the comparison at the end also fails if the steps never ran.
    qint64 wizardIcon = 0;
    qint64 boxIcon = 0;
    FakeHelpService boxHelp;
    // A real message service is needed here, for the fixture's own only records its messages and
    // opens no box.
    QtMessageService boxes(boxHelp);
    whenWizardShows(window, [&](TCaptureWizard& wizard) {
        wizardIcon = wizard.windowIcon().cacheKey();
        // Queued before show(), which blocks: the shot fires inside the box's own event loop,
        // reads the icon and closes the box so that the steps can go on.
        QTimer::singleShot(0, [&boxIcon] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxIcon = box->windowIcon().cacheKey();
            box->accept();
        });
        boxes.show(MessageType::Information, L"A box of its own.", mbOK, HelpContext());
        wizard.reject();
    });
    window->ActionCapture->trigger();
    EXPECT_EQ(wizardIcon, programIcon);
    EXPECT_EQ(boxIcon, programIcon);
}

TEST_F(CaptureFromWindow, returnPressesNextOnEachPageAndFinishOnTheLast)
{
    connectAs(L"DEMO", L"demo");
    window->show();
    std::vector<int> pages;
    whenWizardShows(window, [&pages](TCaptureWizard& wizard) {
        // The key goes to the focused widget, as it would for a user, but to the wizard itself
        // when nothing inside the wizard has the focus.
        const auto pressReturn = [&wizard, &pages] {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused != nullptr && focused->window() == &wizard ? focused : &wizard, Qt::Key_Return);
            pages.push_back(wizard.pages->currentIndex());
        };
        EXPECT_TRUE(wizard.btnNext->isDefault());
        pressReturn();
        // No schema checked: neither Next nor Finish can be pressed.
        EXPECT_FALSE(wizard.btnNext->isDefault());
        EXPECT_FALSE(wizard.btnFinish->isDefault());
        pressReturn();
        check(*wizard.clbSchemas, QStringLiteral("HR"));
        EXPECT_TRUE(wizard.btnNext->isDefault());
        pressReturn();
        EXPECT_FALSE(wizard.btnNext->isDefault());
        EXPECT_TRUE(wizard.btnFinish->isDefault());
        pressReturn();
    });
    window->ActionCapture->trigger();
    // Return moves from page 0 to 1, does nothing while no schema is checked, moves to 2 once HR
    // is checked, and finally presses Finish, which leaves the page at 2.
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 2, 2}));
    ASSERT_NE(working()->GetDatabase(), nullptr);
    EXPECT_TRUE(childOf(working()->navigatorModel()->rootIndex(), QStringLiteral("HR")).isValid());
}

TEST_F(CaptureFromWindow, plainUserGoesStraightToTheObjectsAndCapturesItsOwnSchema)
{
    connectAs(L"REPORTS", L"reports");
    // REPORTS gets no choice of schemas, so Next and Back jump between pages 0 and 2. The
    // selection stays empty, and the capture must still read exactly the user's own schema.
    whenWizardShows(window, [](TCaptureWizard& wizard) {
        wizard.btnNextClick();
        ASSERT_EQ(wizard.pages->currentIndex(), 2);
        EXPECT_EQ(wizard.lblMainPrompt->text(),
                  QStringLiteral("Check those objects that you wish to capture for schema REPORTS."));
        EXPECT_TRUE(wizard.GetSelectedSchemas().empty());
        wizard.btnBackClick();
        EXPECT_EQ(wizard.pages->currentIndex(), 0);
        wizard.btnNextClick();
        EXPECT_EQ(wizard.pages->currentIndex(), 2);
        wizard.btnFinish->click();
    });
    window->ActionCapture->trigger();
    EXPECT_EQ(context.progressForm->windowTitle(), QStringLiteral("Reading definitions for REPORTS"));
    ASSERT_NE(working()->GetDatabase(), nullptr);
    EXPECT_EQ(children(working()->navigatorModel()->rootIndex()), QStringList{QStringLiteral("REPORTS")});
}

TEST_F(CaptureFromWindow, anInjectedCaptureErrorReachesTheUserThroughTheWorker)
{
    connectAs(L"DEMO", L"demo");
    testsupport::EmulatorHooks& hooks = testsupport::EmulatorHooks::get();
    // The pattern matches the statements that read sequences, so the listing of the schemas still
    // works and the error 942 arises only once the worker is reading definitions.
    ASSERT_EQ(hooks.injectError("seq\\$|_sequences", 942, 1, 0), 0);
    // The answer is prepared in advance, because the message appears while the trigger below is
    // still running.
    messages->expect(mbOK);
    whenWizardShows(window, [](TCaptureWizard& wizard) {
        wizard.btnNextClick();
        check(*wizard.clbSchemas, QStringLiteral("HR"));
        wizard.btnNextClick();
        wizard.btnFinish->click();
    });
    window->ActionCapture->trigger();
    // The hooks are shared by the whole process, so the injected error is removed before an ASSERT
    // can leave the test early and pass it on to the next one.
    hooks.clearInjectedErrors();
    // A failed capture leaves neither a database nor choices that a reload could repeat.
    EXPECT_EQ(working()->GetDatabase(), nullptr);
    EXPECT_FALSE(working()->CanReload());
    ASSERT_EQ(messages->shown().size(), 1U);
    // rfind() with position 0 tests the beginning of the text only, so the rest of the message may
    // vary.
    EXPECT_EQ(messages->shown()[0].text.rfind(L"DATABASE-ERROR: ORA-00942", 0), 0U)
        << QString::fromStdWString(messages->shown()[0].text).toStdString();
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned{mbOK | mbHelp});
}

TEST_F(CaptureFromWindow, aDatabaseErrorListingTheSchemasClosesTheWizardAsCancelled)
{
    connectAs(L"DEMO", L"demo");
    testsupport::EmulatorHooks& hooks = testsupport::EmulatorHooks::get();
    // This pattern matches the query that lists the users, so the error comes earlier than in the
    // test above: in the wizard itself, on the way to the schema page.
    ASSERT_EQ(hooks.injectError("FROM sys\\.user\\$ u", 1031, 1, 0), 0);
    messages->expect(mbOK);
    // No reject() is needed, as the wizard has to close by itself after the message.
    whenWizardShows(window, [](TCaptureWizard& wizard) { wizard.btnNextClick(); });
    // Execute() is called directly, without the window's action, because its result is what shows
    // the cancellation.
    EXPECT_FALSE(TCaptureWizard::Instance(context).Execute());
    hooks.clearInjectedErrors();
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].text.rfind(L"Database error:\nORA-01031", 0), 0U)
        << QString::fromStdWString(messages->shown()[0].text).toStdString();
    EXPECT_EQ(messages->shown()[0].buttons, unsigned{mbOK | mbHelp});
    EXPECT_EQ(messages->shown()[0].helpContext, 505);
}

TEST_F(CaptureFromWindow, newConnectionRunsTheConnectDialogAndListsTheNewSession)
{
    // The connect dialog's client check sees an empty environment and the emulator beside the program.
    context.programFolder = (QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdWString();
    context.environment = std::make_unique<FakeEnvironment>();
    auto files = std::make_unique<FakeFileSystem>();
    // The subscript alone creates the entry, which is enough for the emulator's file to exist in
    // the fake file system.
    files->files[context.programFolder + L"liboraemu.so"];
    context.fileSystem = std::move(files);
    context.registry = std::make_unique<FakeRegistryLookup>();
    whenWizardShows(window, [this](TCaptureWizard& wizard) {
        EXPECT_EQ(wizard.lbSessions->count(), 0);
        EXPECT_FALSE(wizard.btnNext->isEnabled());
        // A second watcher is needed, since whenWizardShows() recognises the wizard only. It must
        // be running before btnNewClick(), which blocks while the connect dialog is open.
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            auto* form = qobject_cast<TConnectForm*>(QApplication::activeModalWidget());
            if (form == nullptr)
                return;
            timer->stop();
            timer->deleteLater();
            form->cbDSN->setCurrentText(QString());
            form->edUsername->setText(QStringLiteral("DEMO"));
            form->edPassword->setText(QStringLiteral("demo"));
            form->btnOk->click();
        });
        timer->start(5);
        wizard.btnNewClick();
        // The new session is listed and selected at once, so Next is available without a further
        // click.
        ASSERT_EQ(wizard.lbSessions->count(), 1);
        EXPECT_TRUE(wizard.lbSessions->item(0)->isSelected());
        EXPECT_TRUE(wizard.btnNext->isEnabled());
        wizard.reject();
    });
    window->ActionCapture->trigger();
    // Rejecting the wizard afterwards does not take back the connection: the session remains in
    // the context's list.
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 1);
}

/// A capture worker that presses Cancel in the progress dialog at its first progress report.
class CancellingRetrieve : public DbRetrieve {
public:
    using DbRetrieve::DbRetrieve;

protected:
    // The base class reports first, so the dialog has its normal state when Cancel is pressed. The
    // flag is set before the click, so a report that arrives during the click cannot press again.
    void DoUpdateProgress() override
    {
        DbRetrieve::DoUpdateProgress();
        if (!pressed_) {
            pressed_ = true;
            GetForm()->Cancel->click();
        }
    }

private:
    bool pressed_ = false;
};

// Replaces only the capture worker of FakeWorkers. The new worker gets the same schemas and
// options that a capture passes in, so the cancellation is the one special thing about it.
class CancellingWorkers : public FakeWorkers {
public:
    CancellingWorkers(EventLog& log, FakeClock& clock, AppContext& context) : FakeWorkers(log, clock), context_(context)
    {
    }
    std::unique_ptr<CaptureWorker>
    createCaptureWorker(ora::OraSession* session, const std::set<sql::Identifier>& schemas, unsigned options) override
    {
        auto worker = std::make_unique<CancellingRetrieve>(session, *context_.settings, nullptr);
        worker->SetSchemas(schemas);
        worker->SetCaptureOptions(options);
        return worker;
    }

private:
    AppContext& context_;
};

TEST_F(FrameFixture, cancelAtTheFirstProgressReportLeavesThePageEmptyAndReloadUnavailable)
{
    addSession();
    DbViewServices services;
    services.captureWizard = captureWizard;
    services.workers = std::make_shared<CancellingWorkers>(events, *clock, context);
    frame.reset();
    // The fixture's frame was built with other services, so a new one takes its place. The old
    // frame is destroyed first, and the two never exist together.
    frame = std::make_unique<TDbViewFrame>(context, std::make_unique<FakeHost>(events), services);
    captureWizard->options = 0x7dfd6;
    captureWizard->schemas = {sql::Identifier(L"HR")};
    // Cancelling ends like a failed capture: no result, an empty page and nothing to reload, even
    // though the wizard's choices were complete.
    EXPECT_FALSE(frame->Capture());
    EXPECT_EQ(frame->GetDatabase(), nullptr);
    EXPECT_FALSE(frame->CanReload());
}

using CaptureWizardSessions = FrameFixture;

TEST_F(CaptureWizardSessions, catalogRoleListsUsersThroughTheDbaView)
{
    testsupport::DictionaryFixture::useEmulator(programEmulator(), testsupport::DictionaryFixture::home());
    context.databaseSessions->AddSession(dbi::connect(L"dict13", L"CATALOG", L"catalog"));
    testsupport::EmulatorHooks& hooks = testsupport::EmulatorHooks::get();
    // Recording starts after the connection is made, so it holds the statements of the wizard's
    // run rather than those of connecting.
    hooks.recordStatements(1);
    TCaptureWizard& wizard = TCaptureWizard::Instance(context);
    whenWizardShows(frame.get(), [](TCaptureWizard& shown) {
        // Toggled on page 0 the list is loaded at once, and Next keeps it.
        shown.cbObjectOwnersOnly->click();
        shown.btnNextClick();
        ASSERT_EQ(shown.pages->currentIndex(), 1);
        EXPECT_TRUE(itemTexts(*shown.clbSchemas).contains(QStringLiteral("PLAIN")));
        shown.reject();
    });
    EXPECT_FALSE(wizard.Execute());
    hooks.recordStatements(0);
    bool viaDbaView = false;
    // The recorded text must equal the query for a user with the catalog role and the owners box
    // off. It has no EXISTS filter because the steps switched that box off before Next.
    for (int index = 0; index < hooks.recordedCount(); ++index)
        viaDbaView = viaDbaView || hooks.recorded(index, 0) == "SELECT u.username FROM sys.dba_users u";
    EXPECT_TRUE(viaDbaView);
    // Back to the bundled databases for the tests that follow in this process.
    hooks.setHome(nullptr);
}

TEST_F(CaptureWizardSessions, aCatalogPrefixThatFailsTheRuleFallsBackWithALogLine)
{
    ora::OraSession* session = addSession();
    std::wostringstream log;
    // A valid prefix is returned unchanged and logs nothing.
    EXPECT_EQ(checkedCatalogPrefixDba(L"dba", session, &log), L"dba");
    EXPECT_TRUE(log.str().empty());
    // The prefix becomes part of the query's text, dba giving FROM dba_users u, so a value with
    // more than a name in it would change the query. It is replaced by sys.dba, and one warning
    // says so.
    EXPECT_EQ(checkedCatalogPrefixDba(L"sys.dba_users u, x", session, &log), L"sys.dba");
    EXPECT_EQ(log.str(),
              L"WARNING: The setting CatalogPrefixDBA is not a valid catalog prefix; \"sys.dba\" is used.\n");
}

} // namespace
} // namespace orvo::test
