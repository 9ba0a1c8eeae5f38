/*
 * Takes one comparison from the user's choices to the delta on show. Run checks that both
 * snapshots exist, runs the dialog modally, and after Finish gathers the run's options in
 * nextOptions_: FormHide puts the schema mapping there while exec is still running, then
 * StoreCompareOptions adds the page's options and the renames. The comparison runs on a worker
 * when there is a progress dialog, otherwise on the calling thread. Only a finished comparison
 * swaps nextOptions_ into FDeltaOptions and hands its delta to the view. The button slots load and
 * save files of options and renames without touching FDeltaOptions.
 */
#include "compare_ui/TCompareWizard.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/DeltaView.h"
#include "app/FileDialogService.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/ProgressThread.h"
#include "app/SchemaBrowser.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "app/UiException.h"
#include "app/UiText.h"
#include "compare_ui/CompareOptionsPageWidget.h"
#include "compare_ui/CompareWizardRules.h"
#include "compare_ui/HourglassCursor.h"
#include "compare_ui/ObjectRenamesPage.h"
#include "compare_ui/SchemaMappingPage.h"
#include "delta/CompareOptions.h"
#include "delta/DatabaseDelta.h"
#include "delta/SchemaObjectRenames.h"
#include "foundation/HelpContexts.h"

#include <QFrame>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace orvo {

// FDeltaOptions and nextRenames_ get objects at once, because GetDeltaOptions and GetNextRenames
// dereference them even before the first comparison. nextOptions_ stays null until NextOptions is
// first called.
TCompareWizard::TCompareWizard(AppContext& context, TMainForm& window)
    : WizardShellOf(context, &window, kHelpCompareWizard), context_(context), window_(window),
      compare_(&delta::DatabaseDelta::compare), files_(*context.settings),
      FDeltaOptions(std::make_unique<delta::DeltaOptions>()),
      nextRenames_(std::make_unique<delta::SchemaObjectRenames>())
{
    setObjectName(QStringLiteral("CompareWizard"));
    setWindowTitle(QStringLiteral("Compare Databases"));
    setFixedSize(480, 573);

    QVBoxLayout* layout = shellLayout();
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setStretchFactor(pages, 0);
    // Of the fixed 573 pixels the pages take 525, which leaves 48 for the line, the button row,
    // the spacing and the bottom margin of 8. A change to one height has to be matched in the
    // others.
    pages->setFixedHeight(525);
    optionsPage = new CompareOptionsPageWidget(*context.messages, *context.commonResources, pages);
    // The model is bound to this wizard's own member, which is how GetOptionsBeforeEnforcement can
    // answer without asking the page.
    optionsPage->model().bindEnforcementSnapshot(FOptionsBeforeEnforcement);
    mappingPage = new SchemaMappingPage(context, pages);
    renamesPage = new ObjectRenamesPage(pages);
    addPage(ComparePage::Options, optionsPage, compareWizardHelpContext(ComparePage::Options));
    addPage(ComparePage::MapSchema, mappingPage, compareWizardHelpContext(ComparePage::MapSchema));
    addPage(ComparePage::ObjectRenames, renamesPage, compareWizardHelpContext(ComparePage::ObjectRenames));
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel1);

    addButtonRow(WizardButtonRow{});
    buttonRow()->setContentsMargins(8, 0, 8, 0);

    connect(btnBack, &QPushButton::clicked, this, &TCompareWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TCompareWizard::btnNextClick);
    // The signal names QDialog::accept, but the call is virtual, so Finish runs the override below
    // with its check for a selected kind.
    connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(pages, &QStackedWidget::currentChanged, this, &TCompareWizard::pagesPageChanged);
    connect(mappingPage, &SchemaMappingPage::mappingChanged, this, &TCompareWizard::pagesPageChanged);
    connect(optionsPage->btnSaveOptions, &QPushButton::clicked, this, &TCompareWizard::btnSaveOptionsClick);
    connect(optionsPage->btnReloadOptions, &QPushButton::clicked, this, &TCompareWizard::btnReloadOptionsClick);
    connect(renamesPage->btnSaveRenames, &QPushButton::clicked, this, &TCompareWizard::btnSaveRenamesClick);
    for (QPushButton* load : {renamesPage->btnLoadRenames, renamesPage->btnAddRename, renamesPage->btnRemoveRename})
        connect(load, &QPushButton::clicked, this, &TCompareWizard::btnLoadRenamesClick);
    // The change signal is connected only after the pages were added, so this direct call gives
    // the buttons their first state.
    pagesPageChanged();
}

TCompareWizard::~TCompareWizard() = default;

bool TCompareWizard::GetEnforceSyncOptions() const
{
    return optionsPage->GetEnforceSyncOptions();
}

// False also when there is no delta view, no delta in it, or a delta without options.
bool TCompareWizard::GetComparedSyncCompatible() const
{
    // The shown comparison keeps its own copy of the options it was made with.
    const DeltaView* view = window_.GetDeltaView();
    const delta::DatabaseDelta* shown = view != nullptr ? view->GetDelta() : nullptr;
    return shown != nullptr && shown->getOptions() != nullptr && shown->getOptions()->getSyncCompatible();
}

void TCompareWizard::WriteOptionsPage(const delta::CompareOptions& options)
{
    optionsPage->WriteOptionsPage(options);
    // Forces again what the file's other options may have changed; the snapshot stays.
    optionsPage->model().ApplySyncEnforcement();
}

void TCompareWizard::GetOptionsToSave(delta::CompareOptions& options) const
{
    optionsPage->model().GetOptionsToSave(options);
}

void TCompareWizard::ResetSchemaMappings()
{
    mappingPage->ResetSchemaMappings();
}

// Answers false for an absent snapshot, a cancelled dialog, a cancelled comparison and a failure.
// A comparison that finds no difference still answers true.
bool TCompareWizard::Run()
{
    SchemaBrowser* working = window_.GetWorkingView();
    SchemaBrowser* reference = window_.GetReferenceView();
    if (working == nullptr || reference == nullptr || working->GetDatabase() == nullptr ||
        reference->GetDatabase() == nullptr) {
        context_.messages->show(
            MessageType::Error,
            L"You must instantiate both the working and reference snapshots before viewing differences", mbOK | mbHelp,
            kHelpBothSnapshots);
        return false;
    }
    // Set before exec, because FormShow builds the mapping lists from these two pointers while the
    // dialog opens. The wizard only borrows the databases.
    FWorkingDatabase = working->GetDatabase();
    FReferenceDatabase = reference->GetDatabase();

    // A cancelled or failed run leaves its options behind. They must go before exec and not after
    // it, since FormHide writes the new mapping into NextOptions() before exec returns.
    nextOptions_.reset();
    if (exec() != QDialog::Accepted)
        return false;
    StoreCompareOptions();

    // Taken after the dialog has closed, so the time reported covers the comparison and not the
    // user's choosing.
    const std::uint32_t start = context_.clock->milliseconds();
    bool done = false;
    std::wstring failure;
    HelpContext failureHelp;
    {
        // This block ends before the error message further down, so the hourglass object is
        // already destroyed when the user has to answer it.
        HourglassCursor hourglass;
        window_.SetProgressPosition(0);
        window_.ShowProgressBar();
        try {
            DeltaView* view = window_.GetDeltaView();
            std::unique_ptr<delta::DatabaseDelta> made;
            if (context_.progressForm) {
                // The delta shown stays while the worker compares, and after Cancel.
                bool cancelled = false;
                // A failure on the worker is thrown again by this call and reaches the handlers
                // below before ClearDelta, so the view still has its delta then.
                made = CompareOnWorker(cancelled);
                if (cancelled) {
                    // The early return skips the common HideProgressBar after the handlers, so
                    // this path hides the bar itself.
                    window_.HideProgressBar();
                    TLogWindow& log = ensureLogWindow(context_);
                    log.OutStream << L"[ Comparison cancelled ]\n\n";
                    log.OutStream.flush();
                    window_.SetStatusText(L"Comparison cancelled");
                    return false;
                }
                view->ClearDelta();
                window_.ShowDifferences();
            } else {
                view->ClearDelta();
                window_.ShowDifferences();
                // Without a progress dialog the comparison blocks the calling thread and reports
                // straight to the main window's bar. The null last argument means that there is no
                // cancel flag to watch.
                CompareProgressContext progress{[this](int position) { window_.SetProgressPosition(position); }, 0};
                made =
                    compare_(&CompareProgress, &progress, FWorkingDatabase, FReferenceDatabase, NextOptions(), nullptr);
            }
            // The delta keeps its own copy of the options: the old one is freed on a thread of its own.
            std::swap(FDeltaOptions, nextOptions_);
            // After the swap nextOptions_ holds the options of the previous comparison, which are
            // freed here. A reference taken earlier from GetDeltaOptions ends with them.
            nextOptions_.reset();
            // The delta may be null, which means that nothing compared differs; the view is given
            // it all the same and the run counts as done.
            view->SetDelta(std::move(made));
            view->SetHeadingCaption(working->GetTitle(), reference->GetTitle());
            done = true;
        } catch (const UiException& error) {
            failure = error.message();
            failureHelp = kHelpUiException;
        } catch (const std::exception& error) {
            failure = util::toStdWString(QString::fromUtf8(error.what()));
            failureHelp = kHelpStdException;
        } catch (...) {
            failure = L"Unknown exception raised.";
            failureHelp = kHelpUnknown;
        }
        window_.HideProgressBar();
    }
    if (!done) {
        context_.messages->show(MessageType::Error, failure, mbOK | mbHelp, failureHelp);
        return false;
    }
    const std::uint32_t elapsed = Clock::elapsed(start, context_.clock->milliseconds());
    window_.SetStatusText(L"Comparison completed [ " + util::toStdWString(util::secondsText(elapsed)) + L" seconds ]");
    return true;
}

// Runs after exec has accepted, so NextOptions() already holds the mapping from FormHide and this
// adds to the same object. The renames are copied, which keeps nextRenames_ available for later
// runs and for saving.
void TCompareWizard::StoreCompareOptions()
{
    delta::CompareOptions options;
    optionsPage->ReadOptionsPage(options);
    options.normalise();
    NextOptions().setCompareOptions(options);
    // A renames file loaded in a cancelled run must not reach the delta shown until then, which the script
    // writer reads, so the renames reach the options only here.
    NextOptions().setRenames(std::make_unique<delta::SchemaObjectRenames>(*nextRenames_));
}

// In an accepted run FormHide is the first caller and so creates the object; later calls get the
// same one until Run swaps it away.
delta::DeltaOptions& TCompareWizard::NextOptions()
{
    if (!nextOptions_)
        nextOptions_ = std::make_unique<delta::DeltaOptions>();
    return *nextOptions_;
}

namespace {

// Runs the comparison on the worker thread. It holds references to members of the wizard and to
// locals of CompareOnWorker, which is possible only because RunThread returns after the worker has
// ended. The caller reads the result and the error after that point.
class CompareThread : public ProgressThread {
public:
    CompareThread(const TCompareWizard::CompareFunction& compare, const schema::Database* working,
                  const schema::Database* reference, const delta::DeltaOptions& options,
                  std::unique_ptr<delta::DatabaseDelta>& result, std::exception_ptr& error)
        : compare_(compare), working_(working), reference_(reference), options_(options), result_(result), error_(error)
    {
    }

protected:
    ProgressResult Run() override
    {
        try {
            SetProgress(0, L"Comparing...");
            // Cancel stops the comparison between two kinds or two runs of objects; what it built is freed here.
            result_ = compare_(&progress, this, working_, reference_, options_, &TerminatedFlag());
        } catch (const delta::CompareCancelled&) {
            // Cancelling is not an error: error_ stays empty, so CompareOnWorker has nothing to
            // throw again.
            return prCancelled;
        } catch (...) {
            // An exception that left a thread's function would end the program, so it is carried
            // to the calling thread with its type intact.
            error_ = std::current_exception();
            return prFailed;
        }
        // A comparison may finish just as Cancel is pressed. It counts as cancelled even though
        // result_ is filled.
        return Terminated() ? prCancelled : prSucceeded;
    }

private:
    // The comparison takes a plain function and a context pointer; the context is the thread
    // passed as `this` in Run. A false answer makes the comparison stop.
    static bool progress(void* self, unsigned percent)
    {
        return static_cast<CompareThread*>(self)->UpdateProgress(percent);
    }

    const TCompareWizard::CompareFunction& compare_;
    const schema::Database* working_;
    const schema::Database* reference_;
    const delta::DeltaOptions& options_;
    std::unique_ptr<delta::DatabaseDelta>& result_;
    std::exception_ptr& error_;
};

} // namespace

// A null result has two meanings, no difference or cancelled, and `cancelled` tells them apart. A
// failure leaves by exception instead.
std::unique_ptr<delta::DatabaseDelta> TCompareWizard::CompareOnWorker(bool& cancelled)
{
    TProgressForm& form = *context_.progressForm;
    // RunThread waits for the worker's end, also after Cancel, so both are set when it returns.
    std::unique_ptr<delta::DatabaseDelta> result;
    std::exception_ptr error;
    form.setWindowTitle(QStringLiteral("Comparing databases"));
    const ProgressResult code = form.RunThread(
        std::make_unique<CompareThread>(compare_, FWorkingDatabase, FReferenceDatabase, NextOptions(), result, error));
    // Checked before the code, so that the handlers in Run see the original exception and can
    // choose its message and help topic.
    if (error)
        std::rethrow_exception(error);
    cancelled = code == prCancelled;
    // Drops a delta that was completed after Cancel had been pressed.
    if (cancelled)
        result.reset();
    return result;
}

void TCompareWizard::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not send the user back to the first page.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TCompareWizard::FormShow()
{
    // The default file is read only while no file has been taken or saved. If it does not exist or
    // fails to load, the name stays empty and the next show tries again.
    if (FOptionsFileName.empty()) {
        const std::wstring file = files_.DefaultOptionsFile();
        std::error_code error;
        // The overload with an error code does not throw: a path that cannot be examined simply
        // counts as no file.
        if (std::filesystem::is_regular_file(toLocalPath(file), error)) {
            if (const std::unique_ptr<delta::CompareOptions> options = LoadOptionsFile(file))
                TakeOptionsFile(file, *options);
        }
    }
    // Lists that are already filled are kept, so the user's mapping survives from one run to the
    // next until ResetSchemaMappings empties them.
    if (mappingPage->ListsEmpty())
        mappingPage->BuildLists(FWorkingDatabase, FReferenceDatabase);
    // QStackedWidget signals only a real change of page, so when the options page is already
    // current the buttons have to be refreshed directly.
    if (currentPage() == ComparePage::Options)
        pagesPageChanged();
    else
        showPage(ComparePage::Options);
    optionsPage->model().ShowStateImages();
    optionsPage->ShowFirstNode();
}

void TCompareWizard::accept()
{
    // Read and normalised just as in StoreCompareOptions, so the check sees the options that the
    // comparison would get.
    delta::CompareOptions options;
    optionsPage->ReadOptionsPage(options);
    options.normalise();
    if (!selectsAnyKind(options)) {
        // A comparison of no kind would report the schemas as equal.
        context_.messages->show(MessageType::Information,
                                L"No object kind is selected, so nothing would be compared.\n\nCheck the kinds "
                                L"to compare (Tables, Views, Packages ...) in the tree of the Options page.",
                                mbOK | mbHelp, kHelpCompareOptions);
        // Leaving without the base call keeps the dialog open with the user's choices in place.
        return;
    }
    QDialog::accept();
}

// Both Finish and Cancel end here. The base call comes first because it sets the result() that
// FormHide reads.
void TCompareWizard::done(int result)
{
    QDialog::done(result);
    FormHide();
}

void TCompareWizard::FormHide()
{
    if (result() == QDialog::Accepted)
        mappingPage->BuildSchemaMapping(NextOptions(), context_.logStream);
}

void TCompareWizard::btnNextClick()
{
    if (currentPage() == ComparePage::Options)
        showPage(ComparePage::MapSchema);
    else if (currentPage() == ComparePage::MapSchema)
        showPage(ComparePage::ObjectRenames);
}

void TCompareWizard::btnBackClick()
{
    if (currentPage() == ComparePage::ObjectRenames)
        showPage(ComparePage::MapSchema);
    else if (currentPage() == ComparePage::MapSchema)
        showPage(ComparePage::Options);
}

bool TCompareWizard::SaveOptionsFile(const std::wstring& file, const delta::CompareOptions& options)
{
    const std::optional<CompareWizardMessage> failure = files_.SaveOptionsFile(file, options);
    if (failure)
        ShowFileMessage(*failure);
    return !failure;
}

bool TCompareWizard::SaveRenamesFile(const std::wstring& file, const delta::SchemaObjectRenames& renames)
{
    const std::optional<CompareWizardMessage> failure = files_.SaveRenamesFile(file, renames);
    if (failure)
        ShowFileMessage(*failure);
    return !failure;
}

std::unique_ptr<delta::CompareOptions> TCompareWizard::LoadOptionsFile(const std::wstring& file)
{
    CompareWizardLoad<delta::CompareOptions> loaded = files_.LoadOptionsFile(file);
    if (loaded.failure)
        ShowFileMessage(*loaded.failure);
    // A member of a local object is not moved implicitly on return, and a unique_ptr cannot be
    // copied, hence the explicit move.
    return std::move(loaded.object);
}

std::unique_ptr<delta::SchemaObjectRenames> TCompareWizard::LoadRenamesFile(const std::wstring& file)
{
    CompareWizardLoad<delta::SchemaObjectRenames> loaded = files_.LoadRenamesFile(file);
    if (loaded.failure)
        ShowFileMessage(*loaded.failure);
    return std::move(loaded.object);
}

void TCompareWizard::ShowFileMessage(const CompareWizardMessage& message)
{
    context_.messages->show(MessageType::Error, message.text, mbOK | mbHelp, message.helpContext);
}

void TCompareWizard::ResetRenameGrids()
{
    renameGrids_ = CompareWizardFiles::ResetRenameGrids();
    renamesPage->ShowGrids(renameGrids_);
}

void TCompareWizard::FillRenameGrids()
{
    const RenamesTab tab = CompareWizardFiles::FillRenameGrids(*nextRenames_, renameGrids_);
    renamesPage->ShowGrids(renameGrids_);
    renamesPage->ShowTab(tab);
}

// Remembering the name also stops FormShow from putting the default file over these options at the
// next show.
void TCompareWizard::TakeOptionsFile(const std::wstring& file, const delta::CompareOptions& options)
{
    WriteOptionsPage(options);
    FOptionsFileName = file;
}

void TCompareWizard::RememberRenamesFile(const std::wstring& file)
{
    FRenamesFileName = file;
    context_.settings->setRenamesDir(fileFolderPart(file));
}

void TCompareWizard::btnSaveOptionsClick()
{
    FileDialogRequest request = files_.PrepareDialog(CompareWizardDialog::SaveOptions, FOptionsFileName);
    request.parent = this;
    // Only the folder from the settings is created, not one that came from a remembered file. The
    // error is not examined, so the dialog opens even if the folder could not be made.
    if (request.folder == context_.settings->getCompareOptionsDir()) {
        // Made when missing, so that the dialog offers the file the first show reads as the default.
        std::error_code error;
        std::filesystem::create_directories(toLocalPath(request.folder), error);
    }
    std::wstring file;
    if (!context_.fileDialogs->chooseSaveFile(request, file))
        return;
    // The forced options are saved with the user's own values, and not normalised.
    delta::CompareOptions options;
    GetOptionsToSave(options);
    // The name changes only after a successful write; after a failure the dialogs go on offering
    // the earlier file.
    if (SaveOptionsFile(file, options))
        FOptionsFileName = file;
}

void TCompareWizard::btnReloadOptionsClick()
{
    FileDialogRequest request = files_.PrepareDialog(CompareWizardDialog::ReloadOptions, FOptionsFileName);
    request.parent = this;
    std::wstring file;
    if (!context_.fileDialogs->chooseOpenFile(request, file))
        return;
    if (const std::unique_ptr<delta::CompareOptions> options = LoadOptionsFile(file))
        TakeOptionsFile(file, *options);
}

void TCompareWizard::btnSaveRenamesClick()
{
    FileDialogRequest request = files_.PrepareDialog(CompareWizardDialog::SaveRenames, FRenamesFileName);
    request.parent = this;
    std::wstring file;
    if (!context_.fileDialogs->chooseSaveFile(request, file))
        return;
    if (SaveRenamesFile(file, *nextRenames_))
        RememberRenamesFile(file);
}

void TCompareWizard::btnLoadRenamesClick()
{
    FileDialogRequest request = files_.PrepareDialog(CompareWizardDialog::LoadRenames, FRenamesFileName);
    request.parent = this;
    std::wstring file;
    if (!context_.fileDialogs->chooseOpenFile(request, file))
        return;
    std::unique_ptr<delta::SchemaObjectRenames> renames = LoadRenamesFile(file);
    // A failed load leaves the earlier renames, their grids and the remembered file as they were.
    if (!renames)
        return;
    nextRenames_ = std::move(renames);
    RememberRenamesFile(file);
    // The reset comes before the fill, so the grids start from their headers and an empty row and
    // not from the rows of the previous file.
    ResetRenameGrids();
    FillRenameGrids();
}

// Serves both the change of page and the change of mapping, because the buttons depend on the
// current page and on whether the mapping can be finished.
void TCompareWizard::pagesPageChanged()
{
    setButtons(compareWizardButtons(currentPage(), mappingPage->IsFinishable()));
}

} // namespace orvo
