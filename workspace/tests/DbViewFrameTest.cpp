// The frame's commands with fake wizards and workers run by the real progress dialog.
#include "WorkspaceFixture.h"

#include "schema/Schema.h"
#include "testsupport/FileFaults.h"
#include "testsupport/Screenshot.h"
#include "testsupport/SnapshotModel.h"
#include "workspace/DbViewRules.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <filesystem>
#include <fstream>

namespace orvo::test {
namespace {

class DbViewFrame : public FrameFixture {
protected:
    /// A successful capture of a model named ORCL through a DEMO session.
    void captureOnce()
    {
        // Goes through the real Capture() command, so the frame has a session, capture choices and
        // an unsaved model afterwards. The events are cleared so that a test sees only what its
        // own steps cause.
        addSession();
        workers->model = [] { return namedModel(); };
        ASSERT_TRUE(frame->Capture());
        events.clear();
    }

    /// Presses Cancel once the progress dialog shows.
    void cancelWhenShown()
    {
        // Must be called before the command that opens the dialog, because that command does not
        // return until the run is over. The timer fires from the event loop in the meantime, and
        // as a child of the frame it is deleted with it.
        auto* timer = new QTimer(frame.get());
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            // Ticks that come before the dialog is visible are let pass, and the next one looks
            // again.
            if (!context.progressForm->isVisible())
                return;
            // Stopped before the click, so that events handled during the click cannot press the
            // button a second time.
            timer->stop();
            context.progressForm->Cancel->click();
        });
        timer->start(5);
    }
};

TEST_F(DbViewFrame, startsEmptyAndAnswersWithoutQuestions)
{
    EXPECT_EQ(frame->GetTitle(), L"There is no snapshot in this view.");
    EXPECT_EQ(frame->txtTitle->text(), QStringLiteral("  There is no snapshot in this view."));
    EXPECT_TRUE(frame->pnlBody->isHidden());
    // With nothing to save, saving and closing both count as done and return true without the
    // wizard. Reloading has nothing to repeat and returns false.
    EXPECT_TRUE(frame->SaveSnapshot());
    EXPECT_TRUE(frame->CloseQuery());
    EXPECT_FALSE(frame->ReloadSnapshot());
    EXPECT_EQ(saveWizard->calls, 0);
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("workspace"), QStringLiteral("empty-frame")).isEmpty());
}

TEST_F(DbViewFrame, successfulCaptureIsUnsavedReloadableAndTimedInAnyLocale)
{
    // Copied into a string at once, because the buffer that setlocale() returns may be overwritten
    // by its next call.
    const std::string oldLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A QLocale built without arguments is the current default, so this keeps the value to
    // restore.
    const QLocale oldDefault;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ora::OraSession* session = addSession();
    captureWizard->schemas = {sql::Identifier(L"HR")};
    workers->model = [] { return namedModel(); };

    const bool captured = frame->Capture();
    // Both locales are put back before the first assertion, so a failure cannot leave the German
    // ones in force for later tests.
    QLocale::setDefault(oldDefault);
    std::setlocale(LC_ALL, oldLocale.c_str());

    ASSERT_TRUE(captured);
    // The time keeps its decimal point. Formatting it by the German locale would give 1,234.
    EXPECT_EQ(host->status, L"Capture completed [ 1.234 seconds ]");
    EXPECT_EQ(events, (EventLog{"createCaptureWorker", "DatabaseChanged"}));
    EXPECT_EQ(workers->captureSession, session);
    EXPECT_EQ(workers->captureOptions, 0x5U);
    // Searching from position 0 tests the beginning only, so the title may go on after the schema
    // name.
    EXPECT_EQ(context.progressForm->windowTitle().toStdWString().rfind(L"Reading definitions for HR", 0), 0U);
    EXPECT_TRUE(frame->GetModified());
    EXPECT_EQ(frame->GetCaptureSession(), static_cast<unsigned>(session->getSessionNumber()));
    EXPECT_EQ(frame->GetSessionNumber(), session->getSessionNumber());
    EXPECT_NE(frame->GetSessionNumber(), 0);
    EXPECT_EQ(frame->GetTitle(), L"ORCL [ ORACLE 10.2.0.1.0 ]");
    EXPECT_FALSE(frame->pnlBody->isHidden());
    EXPECT_TRUE(frame->CanReload());

    // Closing the connection is enough to rule out a reload, even though the captured model is
    // still shown.
    session->close();
    EXPECT_FALSE(frame->CanReload()) << "the session has no connection any more";
}

TEST_F(DbViewFrame, captureOverAnUnsavedCaptureAsksToSaveAndClearsBeforeTheWorker)
{
    captureOnce();
    // Queued before Capture(), which asks about the unsaved model first. The answer No gives the
    // model up, so the save wizard must not be called.
    messages->expect(mbNo);
    ASSERT_TRUE(frame->Capture());
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].helpContext, 304);
    // The old model is gone before the new worker is made, so the two captures do not overlap in
    // the frame.
    EXPECT_EQ(events, (EventLog{"DatabaseChanging", "createCaptureWorker", "DatabaseChanged"}));
    EXPECT_EQ(saveWizard->calls, 0);
}

TEST_F(DbViewFrame, cancelledCaptureLeavesTheFrameEmptyEvenWhenTheWorkerFinished)
{
    captureOnce();
    messages->expect(mbNo);
    // The scripted worker reports success, yet Cancel was pressed, and the frame has to go by the
    // cancel and drop the result.
    workers->capture = WorkerScript{prSucceeded, true};
    cancelWhenShown();

    EXPECT_FALSE(frame->Capture());
    EXPECT_EQ(frame->GetDatabase(), nullptr);
    EXPECT_TRUE(frame->pnlBody->isHidden());
    EXPECT_EQ(frame->GetTitle(), L"There is no snapshot in this view.");
    EXPECT_FALSE(frame->CanReload());
    EXPECT_FALSE(frame->ReloadSnapshot());
    EXPECT_EQ(frame->GetCaptureOptions(), 0U);
    EXPECT_TRUE(frame->GetCaptureSchemas().empty());
    EXPECT_EQ(host->status, L"");
    // The previous model was cleared before the worker started, so a cancel does not bring it
    // back. As no new model arrives, DatabaseChanged must be absent.
    EXPECT_EQ(events, (EventLog{"DatabaseChanging", "createCaptureWorker"}));
}

TEST_F(DbViewFrame, failedCaptureForgetsTheCaptureChoices)
{
    addSession();
    captureWizard->schemas = {sql::Identifier(L"HR")};
    // Fails after the wizard has supplied HR, so the empty choices checked below show that they
    // were reset and not merely left unset.
    workers->capture = WorkerScript{prFailed, false};
    EXPECT_FALSE(frame->Capture());
    EXPECT_EQ(frame->GetCaptureOptions(), 0U);
    EXPECT_TRUE(frame->GetCaptureSchemas().empty());
    EXPECT_EQ(host->status, L"");
}

TEST_F(DbViewFrame, reloadCapturesAgainWithTheSameChoicesWithoutQuestions)
{
    captureWizard->schemas = {sql::Identifier(L"HR")};
    captureOnce();
    // From here on the wizard would not finish. The reload succeeds all the same, which shows that
    // it uses the stored choices and does not ask again.
    captureWizard->finish = false;
    EXPECT_TRUE(frame->ReloadSnapshot());
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(workers->captureSchemas, (std::set<sql::Identifier>{sql::Identifier(L"HR")}));
    // A reload replaces the model in the same order as a new capture: clear, make the worker, show
    // the result.
    EXPECT_EQ(events, (EventLog{"DatabaseChanging", "createCaptureWorker", "DatabaseChanged"}));
}

TEST_F(DbViewFrame, clearAsksNothingAndKeepsTheCaptureChoices)
{
    captureWizard->schemas = {sql::Identifier(L"HR")};
    captureOnce();
    ASSERT_NE(frame->GetSessionNumber(), 0);
    frame->ClearDatabase();
    EXPECT_EQ(frame->GetSessionNumber(), 0) << "a cleared frame is tied to no session";
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(events, (EventLog{"DatabaseChanging"}));
    EXPECT_EQ(frame->GetDatabase(), nullptr);
    EXPECT_FALSE(frame->GetModified());
    // Unlike a failed or cancelled capture, clearing leaves the options and schemas in place. Only
    // the model, its modified state and the session number are reset.
    EXPECT_EQ(frame->GetCaptureOptions(), 0x5U);
    EXPECT_EQ(frame->GetCaptureSchemas().size(), 1U);
}

TEST_F(DbViewFrame, openingASnapshotShowsItsDocumentNameAndFolder)
{
    workers->model = [] { return namedModel(L"PROD"); };
    dialogs->expect(std::wstring(L"/data/snaps/x.snp"));
    ASSERT_TRUE(frame->OpenSnapshotFile());

    // The fake records what it was asked with, so the dialog's settings can be checked after the
    // command has returned.
    const FileDialogRequest& request = dialogs->shown().at(0).request;
    EXPECT_EQ(request.title, L"Open database snapshot file");
    EXPECT_EQ(request.filter, L"Snapshot files (*.snp *.zip)|*.snp;*.zip|All files|*.*");
    EXPECT_EQ(request.defaultSuffix, L"snp");
    EXPECT_EQ(request.folder, QDir::currentPath().toStdWString());
    EXPECT_TRUE(request.mayChangeDirectory);

    // The brackets hold the document name here, where a captured model shows the server version.
    EXPECT_EQ(frame->GetTitle(), L"PROD [ x.snp ]");
    EXPECT_EQ(host->status, L"Snapshot loaded [ 1.234 seconds ]");
    EXPECT_FALSE(frame->GetModified());
    // A model from a file has no capture session, which is why it cannot be reloaded.
    EXPECT_EQ(frame->GetCaptureSession(), 0U);
    EXPECT_FALSE(frame->CanReload());
    EXPECT_EQ(frame->GetSnapshotFile(), L"/data/snaps/x.snp");
    EXPECT_EQ(frame->edLocation->text(), QStringLiteral("/data/snaps/"));
    EXPECT_EQ(frame->edFileName->text(), QStringLiteral("x.snp"));
}

TEST_F(DbViewFrame, cancelledOpenDialogKeepsTheModel)
{
    captureOnce();
    // Two answers are needed: No to the question about the unsaved capture, then no file from the
    // dialog. The model must survive both, so it may be cleared only once a file has been chosen.
    messages->expect(mbNo);
    dialogs->expect(std::nullopt);
    EXPECT_FALSE(frame->OpenSnapshotFile());
    EXPECT_NE(frame->GetDatabase(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(DbViewFrame, saveShowsTheNewTitleAndArchiveName)
{
    workers->model = [] { return namedModel(); };
    dialogs->expect(std::wstring(L"/data/x.snp"));
    ASSERT_TRUE(frame->OpenSnapshotFile());
    // Changed directly in the model, so the title and the edit field can show the new name only if
    // SaveSnapshot() refreshes them.
    frame->GetDatabase()->setArchiveName(L"Release 7");
    EXPECT_TRUE(frame->SaveSnapshot());
    EXPECT_EQ(frame->GetTitle(), L"Release 7");
    EXPECT_EQ(frame->edArchiveName->text(), QStringLiteral("Release 7"));

    // When the wizard does not save, its result must reach the caller, so that a command depending
    // on the save can stop.
    saveWizard->saves = false;
    EXPECT_FALSE(frame->SaveSnapshot());
}

class DdlArchive : public DbViewFrame {
protected:
    // Opens a snapshot through the fake dialog, since the archive command needs a model. That
    // leaves one request in the dialog's record, so the tests below take the last request and not
    // the first.
    void SetUp() override
    {
        workers->model = [] { return namedModel(); };
        dialogs->expect(std::wstring(L"/data/x.snp"));
        ASSERT_TRUE(frame->OpenSnapshotFile());
        events.clear();
        ASSERT_TRUE(output.isValid());
    }
    QTemporaryDir output;
};

TEST_F(DdlArchive, aFolderThatCannotBeMadeShowsTheReasonAndOpensTheDialogAgainOnIt)
{
    struct Case {
        const char* name;
        std::wstring folder;
        const wchar_t* reason;
    };
    const std::wstring root = output.path().toStdWString();
    const std::filesystem::path locked = output.filePath(QStringLiteral("locked")).toStdString();
    // Lives until the end of the test, because the third case needs the folder locked while the
    // loop runs.
    const orvo::testsupport::ReadOnlyFolder readOnly(locked);
    std::vector<Case> cases = {
        {"existing", root, L"File exists"},
        {"missingParent", root + L"/missing/ddl", L"No such file or directory"},
    };
    // Added only where the lock has an effect. For a user such as root the folder could be created
    // and no error would appear.
    if (readOnly.holds())
        cases.push_back({"readOnlyParent", root + L"/locked/ddl", L"Permission denied"});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The fakes keep their records from one case to the next, so each case counts from what
        // was there before it.
        const std::size_t messagesBefore = messages->shown().size();
        const std::size_t dialogsBefore = dialogs->shown().size();
        // The first answer is the folder that cannot be made. The second, a cancel, ends the
        // command when the dialog opens again.
        dialogs->expect(test.folder);
        dialogs->expect(std::nullopt);
        messages->expect(mbOK);
        const QString before = QDir::currentPath();
        frame->CreateDdlArchive();
        // File dialogs may change the working directory, and the command must leave it as it was.
        EXPECT_EQ(QDir::currentPath(), before);
        ASSERT_EQ(messages->shown().size(), messagesBefore + 1);
        const auto& shown = messages->shown().back();
        EXPECT_EQ(shown.type, MessageType::Error);
        EXPECT_EQ(shown.text, L"Unable to create the folder \"" + test.folder + L"\":\n" + std::wstring(test.reason));
        EXPECT_EQ(shown.buttons, unsigned{mbOK | mbHelp});
        EXPECT_EQ(shown.helpContext, 306);
        // The dialog opens again on the folder chosen.
        ASSERT_EQ(dialogs->shown().size(), dialogsBefore + 2);
        const orvo::FileDialogRequest& again = dialogs->shown().back().request;
        // Splits the path into its parent and its last part: for root/missing/ddl the dialog must
        // open on root/missing with ddl as the name, even though that parent does not exist.
        const QFileInfo chosen(QString::fromStdWString(test.folder));
        EXPECT_EQ(again.folder, chosen.absolutePath().toStdWString());
        EXPECT_EQ(again.fileName, chosen.fileName().toStdWString());
        // No worker may be made when its folder is missing.
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(DdlArchive, intoANewFolderGivesTheWorkerThatFolderAndTheArchiveMask)
{
    const std::wstring folder = (output.path() + QStringLiteral("/New Folder")).toStdWString();
    dialogs->expect(folder);
    const QString before = QDir::currentPath();
    frame->CreateDdlArchive();
    EXPECT_EQ(QDir::currentPath(), before);

    const FileDialogRequest& request = dialogs->shown().back().request;
    // The dialog starts in reports below the working directory. The name checked next is the
    // command's own suggestion, as the request is made before the answer is given.
    EXPECT_EQ(request.folder, (before + QStringLiteral("/reports")).toStdWString());
    EXPECT_EQ(request.fileName, L"New Folder");
    // The folder has to exist by the time the command is done, and the worker must have been given
    // exactly the path chosen.
    EXPECT_TRUE(std::filesystem::is_directory(QString::fromStdWString(folder).toStdString()));
    EXPECT_EQ(events, (EventLog{"createDdlArchiveWorker"}));
    EXPECT_EQ(workers->archiveFolder, folder);
    EXPECT_EQ(workers->archiveMask, 0x0000FB1BFFFFFFFFULL);
    EXPECT_EQ(host->status, L"Generation of DDL files completed [ 1.234 seconds ]");
}

// Choosing an existing file stops without a message, unlike choosing an existing folder, which
// shows "File exists". The second round covers a cancelled dialog, and neither may create a
// worker.
TEST_F(DdlArchive, ontoAFileOrCancelledStopsSilently)
{
    const QString file = output.path() + QStringLiteral("/taken");
    std::ofstream(file.toStdString()) << "x";
    dialogs->expect(file.toStdWString());
    frame->CreateDdlArchive();
    dialogs->expect(std::nullopt);
    frame->CreateDdlArchive();
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(DbViewFrame, titlesAndNamesFromASnapshotAreNeverMarkup)
{
    auto model = namedModel();
    model->setArchiveName(L"<b>bold</b>");
    frame->SetDatabase(std::move(model));
    frame->SetTitle(BuildTitle(frame->GetDatabase(), L""));
    // A QLabel guesses the format unless told otherwise and would show this name in bold with its
    // tags gone. Plain text keeps the characters of names that come from a file.
    EXPECT_EQ(frame->txtTitle->textFormat(), Qt::PlainText);
    EXPECT_EQ(frame->stObjectName->textFormat(), Qt::PlainText);
    EXPECT_EQ(frame->GetTitle(), L"<b>bold</b>");
}

TEST_F(DbViewFrame, schemaReportWithoutModelShowsItsMessage)
{
    messages->expect(mbOK);
    EXPECT_FALSE(frame->CreateSchemaReport());
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].text, L"You must have a schema loaded in order to create a schema report.");
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned{mbOK});
    EXPECT_EQ(messages->shown()[0].helpContext, 28440);
}

TEST_F(DbViewFrame, unknownServerTypeKeepsTheModelBrowsableWithoutScript)
{
    auto model = namedModel();
    // A server type for which no DDL generator can be made, while the rest of the model is usable.
    model->setServerType(L"SYBASE");
    auto schema = orvo::schema::Schema::create(model.get());
    schema->setName(sql::Identifier(L"APP"));
    schema->setType(orvo::schema::Schema::kCore);
    // The unique pointer gives the schema up here, and the model takes it over.
    model->addSchema(schema.release());
    model->createTable(sql::Identifier(L"APP"), sql::Identifier(L"T1"));
    messages->expect(mbOK);

    frame->SetDatabase(std::move(model));

    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned{mbOK | mbHelp});
    EXPECT_EQ(messages->shown()[0].helpContext, 501);
    EXPECT_NE(frame->GetDatabase(), nullptr);
    // The failure costs only the script: the model stays, the generator is null and its page is
    // disabled.
    EXPECT_EQ(frame->GetDdlGenerator(), nullptr);
    EXPECT_FALSE(frame->pcObjectDetails->isTabEnabled(static_cast<int>(ObjectDetailPage::Script)));
    EXPECT_FALSE(frame->pnlBody->isHidden());
    // The wait cursor and the paused tree updates must be undone on the error path too, or the
    // window would look frozen.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(frame->tvNavigator->updatesEnabled());
    select(QStringLiteral("APP"), QStringLiteral("Tables"), QStringLiteral("T1"));
    EXPECT_EQ(frame->stObjectName->text(), QStringLiteral("APP . T1"));

    // A model of a known type afterwards must bring the generator and the page back, so the
    // disabled state does not stick.
    frame->SetDatabase(namedModel());
    EXPECT_NE(frame->GetDdlGenerator(), nullptr);
    EXPECT_TRUE(frame->pcObjectDetails->isTabEnabled(static_cast<int>(ObjectDetailPage::Script)));
}

TEST_F(DbViewFrame, navigatorKeepsAtLeast100PixelsAndARightClickSelects)
{
    frame->SetDatabase(snapshotModel());
    frame->show();
    // Lets the layout run after show(), so that the splitter has real sizes to work with.
    QApplication::processEvents();
    EXPECT_FALSE(TDbViewFrame::splitterNavCanResize(99));
    EXPECT_TRUE(TDbViewFrame::splitterNavCanResize(100));
    // Asks for one pixel less than the minimum. The pane must still get 100 or more and must not
    // be collapsible to nothing.
    frame->splitterNav->setSizes({99, 600});
    EXPECT_GE(frame->splitterNav->sizes().at(0), 100);
    EXPECT_FALSE(frame->splitterNav->isCollapsible(0));

    const QModelIndex hr = child(navigator().rootIndex(), QStringLiteral("HR"));
    // visualRect() is in viewport coordinates, so the click below goes to the viewport and not to
    // the tree widget itself.
    const QPoint at = frame->tvNavigator->visualRect(hr).center();
    QTest::mouseClick(frame->tvNavigator->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(frame->tvNavigator->currentIndex(), hr);
    EXPECT_FALSE(frame->pnlDBDetails->isHidden());
}

TEST_F(DbViewFrame, aChangeWithoutDataShowsTheAssertionBox)
{
    frame->SetDatabase(namedModel());
    // An invalid index carries no node, and the handler must report that in a box instead of using
    // it.
    frame->tvNavigatorChange(QModelIndex());
    EXPECT_EQ(boxes,
              (std::vector<std::wstring>{L"ASSERTION: TDbViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"}));
}

TEST_F(DbViewFrame, expandNodeBuildsEverythingBelowTheSelectedNodeAndCollapseFoldsIt)
{
    frame->SetDatabase(snapshotModel());
    const QModelIndex root = navigator().rootIndex();
    frame->tvNavigator->setCurrentIndex(root);
    frame->ExpandNode();
    // Looked up only after ExpandNode(), as the nodes below the root are built by that call.
    const QModelIndex tables = child(child(root, QStringLiteral("APP")), QStringLiteral("Tables"));
    EXPECT_TRUE(frame->tvNavigator->isExpanded(tables));
    EXPECT_GT(navigator().rowCount(tables), 5);
    EXPECT_TRUE(frame->tvNavigator->updatesEnabled());
    frame->CollapseNode();
    // Both the nested node and the selected root must be folded, so collapsing works through the
    // levels below and not just the top one.
    EXPECT_FALSE(frame->tvNavigator->isExpanded(tables));
    EXPECT_FALSE(frame->tvNavigator->isExpanded(root));
}

TEST_F(DbViewFrame, screenshotsOfTheSnapshotModel)
{
    workers->model = [] { return snapshotModel(); };
    workers->document = L"app.snp";
    dialogs->expect(std::wstring(L"/data/snaps/app.snp"));
    ASSERT_TRUE(frame->OpenSnapshotFile());
    // Selecting the root brings up the database page for the first picture.
    frame->tvNavigator->setCurrentIndex(navigator().rootIndex());
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("workspace"), QStringLiteral("database-details")).isEmpty());

    const QModelIndex emp = select(QStringLiteral("APP"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    // Opens the schema and then its Tables node, so that EMP is visible in the tree in the second
    // picture.
    frame->tvNavigator->expand(emp.parent().parent());
    frame->tvNavigator->expand(emp.parent());
    // Checked before the picture is taken, so that it is known to show the table meant.
    EXPECT_EQ(frame->stObjectName->text(), QStringLiteral("APP . EMP"));
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("workspace"), QStringLiteral("table-emp")).isEmpty());
}

} // namespace
} // namespace orvo::test
