// The frame's commands: questions, capture and load, clearing and setting the model, DDL, archive and report.
#include "workspace/TDbViewFrame.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/DeltaView.h"
#include "app/FileDialogService.h"
#include "app/FreeingQueue.h"
#include "app/LoadWorker.h"
#include "app/MessageService.h"
#include "app/ProgressThread.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TProgressForm.h"
#include "app/UiText.h"
#include "dbi/oracle/OraSession.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/util/PathText.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "workspace/CaptureWizard.h"
#include "workspace/CaptureWorker.h"
#include "workspace/DbViewHost.h"
#include "workspace/DbViewRules.h"
#include "workspace/DbViewWorkerFactory.h"
#include "workspace/DdlGenerationRun.h"
#include "workspace/DdlScriptRules.h"
#include "workspace/NavigatorModel.h"
#include "workspace/ObjectDetailsKinds.h"
#include "workspace/SaveSnapshotWizard.h"
#include "workspace/SchemaReportWizard.h"
#include "workspace/TDbViewFrameParts.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orvo {

using namespace dbview_frame;

// ---- questions

bool TDbViewFrame::CloseQuery()
{
    // The decision itself is made in the free function; the frame gathers the facts and hands over
    // SaveSnapshot as a callback. That callback answers true when there is no model and false when
    // the wizard is absent or reports failure.
    const UnsavedSnapshot state{database_ != nullptr, modified_, snapshotFile_, GetTitle()};
    // With no settings object the question counts as switched on, so a missing configuration does
    // not silence it.
    const bool prompt = context_.settings == nullptr || context_.settings->getPromptSaveSnapshot();
    return orvo::CloseQuery(state, prompt, *context_.messages, [this] { return SaveSnapshot(); });
}

// Asked before a capture or a load replaces the model. It changes nothing itself: the callers
// clear later, once the user has also got through the wizard or the file dialog.
bool TDbViewFrame::QueryClear()
{
    const UnsavedSnapshot state{database_ != nullptr, modified_, snapshotFile_, GetTitle()};
    const bool promptSave = context_.settings == nullptr || context_.settings->getPromptSaveSnapshot();
    // The two defaults differ: without settings the save question is on, but the extra question
    // about clearing is off.
    const bool promptClear = context_.settings != nullptr && context_.settings->getPromptOnClearSnapshot();
    return orvo::QueryClear(state, promptSave, promptClear, *context_.messages, [this] { return SaveSnapshot(); });
}

bool TDbViewFrame::CanReload() const
{
    return orvo::CanReload(database_ != nullptr, captureSession_, context_.databaseSessions.get());
}

// ---- capture and load

bool TDbViewFrame::Capture()
{
    // The question comes before the wizard, and the model is dropped only in CaptureSchema.
    // Cancelling the wizard therefore leaves the shown model, captureOptions_ and captureSchemas_
    // as they were.
    if (!QueryClear())
        return false;
    CaptureWizard* wizard = services_.captureWizard.get();
    if (wizard == nullptr || !wizard->Execute())
        return false;
    captureOptions_ = wizard->GetCaptureOptions();
    captureSchemas_ = wizard->GetSelectedSchemas();
    return CaptureSchema();
}

// Runs CaptureSchema again with the options and schemas kept from the last capture, without the
// wizard and without asking about unsaved changes.
bool TDbViewFrame::ReloadSnapshot()
{
    if (!CanReload())
        return false;
    return CaptureSchema();
}

// Shared by Capture and ReloadSnapshot; captureOptions_ and captureSchemas_ must be set before the
// call. The old model goes first, so a capture that fails or is cancelled leaves the frame empty.
bool TDbViewFrame::CaptureSchema()
{
    const std::uint32_t start = ticks();
    // Clear resets captureSession_ and modified_ but not the capture options and schemas, which
    // the worker still needs below.
    ClearDatabase();
    ora::OraSession* session = context_.databaseSessions ? context_.databaseSessions->GetCurrentSession() : nullptr;
    const std::wstring caption = captureCaption(session ? session->getUserName() : std::wstring(),
                                                session ? session->getDatabaseName() : std::wstring(), captureSchemas_);
    std::unique_ptr<CaptureWorker> worker =
        services_.workers ? services_.workers->createCaptureWorker(session, captureSchemas_, captureOptions_) : nullptr;
    // The model arrives through CaptureDone, which hands it to SetDatabase. The check below relies
    // on that having happened by the time runWorker returns.
    const ProgressResult code = runWorker(caption, std::move(worker), &TDbViewFrame::CaptureDone);

    bool captured = false;
    std::wstring status;
    // Success alone is not enough: CaptureDone installs nothing if the worker releases a null
    // model, and then database_ is still null.
    if (code == prSucceeded && database_ != nullptr) {
        // A fresh capture exists in no file yet, so it counts as modified. These fields are set
        // after ClearDatabase, which would have reset them.
        modified_ = true;
        captureSession_ = session ? static_cast<unsigned>(session->getSessionNumber()) : 0;
        SetTitle(BuildTitle(database_.get(), snapshotDisplayName_));
        status = completedStatus(L"Capture completed", Clock::elapsed(start, ticks()));
        captured = true;
    } else {
        // Without a model the options and schemas describe nothing, so they go too.
        captureOptions_ = 0;
        captureSchemas_.clear();
    }
    // After a failure the text is empty, so no completion message is given for it.
    showStatus(status);
    return captured;
}

// The static callback gets the frame back through the untyped argument. The worker owns its model
// until ReleaseDatabase; from there ownership passes through SetDatabase to database_.
void TDbViewFrame::CaptureDone(ProgressThread* worker, ProgressResult result, void* argument)
{
    auto* frame = static_cast<TDbViewFrame*>(argument);
    auto* capture = dynamic_cast<CaptureWorker*>(worker);
    if (result != prSucceeded || frame == nullptr || capture == nullptr)
        return;
    if (std::unique_ptr<schema::Database> database = capture->ReleaseDatabase())
        frame->SetDatabase(std::move(database));
}

void TDbViewFrame::LoadDone(ProgressThread* worker, ProgressResult result, void* argument)
{
    auto* frame = static_cast<TDbViewFrame*>(argument);
    auto* load = dynamic_cast<LoadWorker*>(worker);
    if (result != prSucceeded || frame == nullptr || load == nullptr)
        return;
    std::unique_ptr<schema::Database> database = load->ReleaseDatabase();
    if (database == nullptr)
        return;
    // SetDatabase must come before the two setters: if the frame still holds a model, its Clear
    // empties the file path and the display name.
    frame->SetDatabase(std::move(database));
    frame->SetSnapshotFile(load->GetPath());
    frame->SetSnapshotDisplayName(load->GetDocumentName());
}

bool TDbViewFrame::OpenSnapshotFile()
{
    if (!QueryClear())
        return false;
    // The extension is used without a dot. With "snp" the filter below becomes "Snapshot files
    // (*.snp *.zip)|*.snp;*.zip|All files|*.*".
    const std::wstring ext = context_.settings ? context_.settings->getSNPFileExt() : std::wstring(L"snp");
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Open database snapshot file";
    request.filter = L"Snapshot files (*." + ext + L" *.zip)|*." + ext + L";*.zip|All files|*.*";
    request.folder = QDir::currentPath().toStdWString();
    request.defaultSuffix = ext;
    request.mayChangeDirectory = true;
    std::wstring path;
    if (!context_.fileDialogs->chooseOpenFile(request, path))
        return false;

    // Timing starts after the dialog, so the time spent choosing is not counted. The old model is
    // dropped here too, which means a cancelled dialog keeps it but a failed load does not.
    const std::uint32_t start = ticks();
    ClearDatabase();
    std::unique_ptr<LoadWorker> worker = services_.workers ? services_.workers->createLoadWorker(path) : nullptr;
    const ProgressResult code =
        runWorker(L"Reading database snapshot file", std::move(worker), &TDbViewFrame::LoadDone);
    if (code != prSucceeded || database_ == nullptr)
        return false;
    // The title waits until LoadDone has set the display name from which it is built.
    SetTitle(BuildTitle(database_.get(), snapshotDisplayName_));
    showStatus(completedStatus(L"Snapshot loaded", Clock::elapsed(start, ticks())));
    return true;
}

// True means that nothing stands in the way of going on, so it is also the answer when there is no
// model to save.
bool TDbViewFrame::SaveSnapshot()
{
    if (database_ == nullptr)
        return true;
    if (!services_.saveSnapshotWizard || !services_.saveSnapshotWizard->SaveSnapshot(*this))
        return false;
    // The wizard works on the whole frame, so the model is looked up again before it is used.
    if (database_ == nullptr)
        return true;
    edArchiveName->setText(fromWide(database_->getArchiveName()));
    const std::wstring title = BuildTitle(database_.get(), snapshotDisplayName_);
    // Saving can change the names that make up the title. The comparison's heading quotes the
    // titles of both views, so it is renewed with the title, provided that the working view holds
    // a model; a missing reference view gives an empty text.
    if (title != GetTitle()) {
        SetTitle(title);
        DeltaView* deltaView = host_->GetDeltaView();
        SchemaBrowser* working = host_->GetWorkingView();
        SchemaBrowser* reference = host_->GetReferenceView();
        if (deltaView != nullptr && working != nullptr && working->GetDatabase() != nullptr)
            deltaView->SetHeadingCaption(working->GetTitle(), reference ? reference->GetTitle() : std::wstring());
    }
    return true;
}

// ---- clearing and setting the model

void TDbViewFrame::ClearDatabase()
{
    if (database_ == nullptr)
        return;
    // The host hears of the change while the old model is still intact, since Clear takes it away.
    host_->DatabaseChanging(this);
    Clear();
}

// Takes down everything that points into the model before the model itself: navigator, selection,
// grid rows and generator. A new member that holds such a pointer must be reset here as well. On
// an empty frame it does nothing.
void TDbViewFrame::Clear()
{
    if (database_ == nullptr)
        return;
    pnlBody->hide();
    SetTitle(kNoSnapshotTitle);
    {
        HeldUpdates held(tvNavigator);
        navigatorModel_->clear();
    }
    memoScript->clear();
    selectedObject_ = nullptr;
    grantRows_ = schema::DdlPrivColl();
    constraintRows_.clear();
    indexRows_.clear();
    referencingRows_.clear();
    lobStorageRows_.clear();
    selectedConstraintRow_ = 0;
    selectedIndexRow_ = 0;
    selectedLobStorageRow_ = 0;
    clearDetailGrids();
    ddlGenerator_.reset();
    // A large model takes a good part of a second to free: off the main thread, after any comparison that
    // pointed into it. Nothing shown refers to it any more.
    if (context_.freeingQueue)
        context_.freeingQueue->free(std::move(database_));
    // Without a freeing queue this is where the model is deleted, on the calling thread.
    database_.reset();
    modified_ = false;
    captureSession_ = 0;
    // Goes through the setter so that the path fields on the details pane are emptied with the
    // member.
    SetSnapshotFile(std::wstring());
    snapshotDisplayName_.clear();
}

// Takes ownership. A null model leaves the navigator without a database and the Script page
// disabled, and the host is not told.
void TDbViewFrame::SetDatabase(std::unique_ptr<schema::Database> database)
{
    // Kept outside the block so that the error box opens only after the busy cursor and the held
    // updates have ended and the model is on show.
    std::wstring generatorError;
    {
        BusyCursor busy;
        {
            HeldUpdates held(tvNavigator);
            // The old model must be let go before database_ is overwritten, because the navigator
            // and the grids point into it. After ClearDatabase this call finds nothing to do.
            Clear();
            database_ = std::move(database);
            if (database_ != nullptr) {
                // A hand-made snapshot may name a server type without a DDL target: the model stays
                // browsable and only the Script page goes.
                try {
                    ddlGenerator_.reset(schema::DdlGenerator::create(getDdlOptions(*context_.settings),
                                                                     database_->getServerType(),
                                                                     database_->getServerVersion(), nullptr));
                } catch (const std::exception& error) {
                    generatorError = QString::fromUtf8(error.what()).toStdWString();
                }
            }
            navigatorModel_->setDatabase(database_.get());
            tvNavigator->expand(navigatorModel_->rootIndex());
        }
        // Set on every call, so a page disabled for one model comes back with the next one that
        // has a generator.
        pcObjectDetails->setTabEnabled(static_cast<int>(ObjectDetailPage::Script), ddlGenerator_ != nullptr);
        if (database_ != nullptr) {
            // The body is shown last, when the host knows the new model and the database fields
            // are filled.
            host_->DatabaseChanged(this);
            ShowDatabaseDetails(database_.get());
            pnlBody->show();
        }
    }
    if (!generatorError.empty())
        context_.messages->show(MessageType::Error, generatorError, mbOK | mbHelp, kHelpStdException);
}

// ---- DDL, archive, report

bool TDbViewFrame::GenerateDdl()
{
    if (database_ == nullptr || !services_.ddlGeneration)
        return false;
    return services_.ddlGeneration->Generate(*database_, snapshotFile_);
}

void TDbViewFrame::CreateDdlArchive()
{
    if (database_ == nullptr)
        return;
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Create Schema Report";
    request.filter = L"All files|*.*";
    request.folder = (QDir::currentPath() + QStringLiteral("/reports")).toStdWString();
    request.fileName = L"New Folder";
    request.mayChangeDirectory = true;
    std::wstring folder;
    // Repeats until a new folder has been created or the user cancels. Choosing an existing plain
    // file also ends the command.
    for (;;) {
        if (!context_.fileDialogs->chooseSaveFile(request, folder))
            return;
        const QFileInfo chosen(fromWide(folder));
        if (chosen.exists() && !chosen.isDir())
            return;
        std::error_code error;
        // For an existing folder create_directory returns false without setting an error, so
        // EEXIST supplies the reason below. It creates only the last level of the path; a missing
        // parent is an error.
        if (std::filesystem::create_directory(util::toPath(folder), error) && !error)
            break;
        // An existing folder is refused too: the archive never writes into one.
        const std::wstring reason =
            QString::fromLocal8Bit(std::strerror(error ? error.value() : EEXIST)).toStdWString();
        context_.messages->show(MessageType::Error, L"Unable to create the folder \"" + folder + L"\":\n" + reason,
                                mbOK | mbHelp, kHelpCreateFolder);
        // The dialog opens again on the choice made.
        request.folder = chosen.absolutePath().toStdWString();
        request.fileName = chosen.fileName().toStdWString();
    }
    const std::uint32_t start = ticks();
    // The worker writes below the folder it is given; the process's current directory stays as it is.
    const schema::DdlOptions options = getDdlOptions(*context_.settings);
    std::unique_ptr<ProgressThread> worker =
        services_.workers ? services_.workers->createDdlArchiveWorker(*database_, folder, options, kDdlArchiveMask)
                          : nullptr;
    // No completion callback is passed, because the result is files and the frame has no model to
    // take over.
    if (runWorker(L"Creating DDL files", std::move(worker), nullptr) == prSucceeded)
        showStatus(completedStatus(L"Generation of DDL files completed", Clock::elapsed(start, ticks())));
}

bool TDbViewFrame::CreateSchemaReport()
{
    // Says why nothing happens, where the other commands return silently without a model.
    if (database_ == nullptr) {
        context_.messages->show(MessageType::Error,
                                L"You must have a schema loaded in order to create a schema report.", mbOK,
                                kHelpValidation);
        return false;
    }
    return services_.schemaReportWizard && services_.schemaReportWizard->Run(*database_);
}

} // namespace orvo
