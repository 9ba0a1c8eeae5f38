/*
 * Asks for a report path, options and an image location on two wizard pages, then builds the
 * differences report and may open it in the browser. The launcher hands over the compare frame,
 * runs the dialog and calls Run() only after it was accepted. Finish settles the images folder;
 * Run() then packs the widget values into DiffsReportInputs, and CreateReport() does the work, on
 * a worker thread when a progress dialog exists. Exceptions from either thread end up in the
 * handlers of Run(). One form is kept in AppContext, so typed values last from one report to the
 * next.
 */
#include "reports/TCreateDiffsReportForm.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/FileDialogService.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/ProgressThread.h"
#include "app/ShellService.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "app/UiException.h"
#include "app/UiText.h"
#include "compare_ui/DiffsReportLauncher.h"
#include "compare_ui/HourglassCursor.h"
#include "compare_ui/TDeltaViewFrame.h"
#include "foundation/HelpContexts.h"
#include "reports/DiffsReportChoices.h"
#include "reports/ProcessRunner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace orvo {

namespace {

/// The worker's message boxes, shown on the main thread while the worker waits.
class WorkerMessages : public MessageService {
public:
    explicit WorkerMessages(ProgressThread& worker) : worker_(worker) {}
    // The report sees a plain MessageService and need not know which thread it runs on; the worker
    // passes the box on and hands back the answer.
    MessageButton show(MessageType type, const std::wstring& text, unsigned buttons, HelpContext helpContext) override
    {
        return static_cast<MessageButton>(worker_.MessageBox(text, type, buttons, helpContext));
    }

private:
    ProgressThread& worker_;
};

/// Makes the whole report on a worker under the progress dialog: the stylesheets, the XML and the XSLT
/// processor's run, so that the window keeps painting and Cancel can stop the XML and the processor. What the
/// report throws is kept for the main thread.
class DiffsReportWorker : public ProgressThread {
public:
    // The inputs, the flag and the exception slot are the caller's own variables, held by
    // reference, so the caller must not return before the thread has ended.
    DiffsReportWorker(const DiffsReportInputs& inputs, AppContext& context, bool& made, std::exception_ptr& error)
        : inputs_(inputs), context_(context), window_(context.mainForm.get()), made_(made), error_(error)
    {
    }

protected:
    ProgressResult Run() override
    {
        SetProgress(0, L"Creating differences report...");
        WorkerMessages messages(*this);
        // One check serves both the report's own steps and the processor's run, so a single Cancel
        // reaches whichever is active.
        const auto cancelled = [this] { return Terminated(); };
        DiffsReport report(
            inputs_, *context_.settings, context_.stylesheetKeySchedule,
            [this](int position) {
                // Remembered because the step texts below arrive without a position of their own.
                position_ = position;
                SetProgress(static_cast<unsigned>(position));
            },
            messages);
        // SetProgress takes position and text together; sending the last position again changes
        // the text without moving the bar.
        report.setStepSink([this](const std::wstring& text) { SetProgress(static_cast<unsigned>(position_), text); });
        report.setCancelCheck(cancelled);
        report.setProcessorRunner([this, cancelled](const ProcessorCommand& command) {
            SetProgress(static_cast<unsigned>(position_), L"Running the XSLT processor...");
            return runProcessor(command, cancelled);
        });
        try {
            made_ = report.CreateReport();
        } catch (...) {
            // An exception that left the thread's function could not reach the main thread's
            // handlers. It is stored here and thrown again in CreateReport().
            error_ = std::current_exception();
            return prFailed;
        }
        // Success is tested before Terminated(), so a Cancel that comes after the report was
        // finished does not discard it. Without a report, Terminated() tells a cancel from a
        // failure.
        if (made_)
            return prSucceeded;
        return Terminated() ? prCancelled : prFailed;
    }

    /// The main window's progress bar moves with the dialog's.
    void DoUpdateProgress() override
    {
        ProgressThread::DoUpdateProgress();
        if (window_ != nullptr)
            window_->SetProgressPosition(position_);
    }

private:
    const DiffsReportInputs& inputs_;
    AppContext& context_;
    TMainForm* window_;
    bool& made_;
    std::exception_ptr& error_;
    /// Written by the worker, read on the main thread while the worker waits.
    int position_ = 0;
};

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default; with that on, Enter in the path field could
    // press Browse.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TCreateDiffsReportForm::TCreateDiffsReportForm(AppContext& context, QWidget* owner)
    : WizardShellOf(context, owner, kHelpDiffsReportOptions), context_(context)
{
    setObjectName(QStringLiteral("CreateDiffsReportForm"));
    setWindowTitle(QStringLiteral("Create Differences Report"));
    resize(475, 308);
    pages->setMinimumHeight(233);

    pageFileName = new QWidget(pages);
    pageFileName->setObjectName(QStringLiteral("FileName"));
    auto* fileLayout = new QVBoxLayout(pageFileName);
    gbReportOptions = new QGroupBox(QStringLiteral("Report Options"), pageFileName);
    gbReportOptions->setObjectName(QStringLiteral("gbReportOptions"));
    auto* optionsLayout = new QVBoxLayout(gbReportOptions);
    cbIncludeTextDetails = new QCheckBox(QStringLiteral("Include details of source code differences"), gbReportOptions);
    cbIncludeTextDetails->setObjectName(QStringLiteral("cbIncludeTextDetails"));
    cbIncludeTextDetails->setChecked(true);
    optionsLayout->addWidget(cbIncludeTextDetails);
    fileLayout->addWidget(gbReportOptions);
    Label1 = new QLabel(QStringLiteral("Enter the name of the report file to create. "), pageFileName);
    Label1->setObjectName(QStringLiteral("Label1"));
    fileLayout->addWidget(Label1);
    auto* pathRow = new QHBoxLayout;
    edPath = new QLineEdit(pageFileName);
    edPath->setObjectName(QStringLiteral("edPath"));
    btnBrowse = makeButton(QStringLiteral("btnBrowse"), QStringLiteral("Browse"), pageFileName);
    pathRow->addWidget(edPath, 1);
    pathRow->addWidget(btnBrowse);
    fileLayout->addLayout(pathRow);
    fileLayout->addStretch(1);
    addPage(DiffsReportPage::FileName, pageFileName, kHelpDiffsReportFileName);

    pageReportOptions = new QWidget(pages);
    pageReportOptions->setObjectName(QStringLiteral("ReportOptions"));
    auto* imageLayout = new QVBoxLayout(pageReportOptions);
    Label8 = new QLabel(QStringLiteral("Specify the location where the HTML document will  find image files."),
                        pageReportOptions);
    Label8->setObjectName(QStringLiteral("Label8"));
    imageLayout->addWidget(Label8);
    // Only the checked button's id is passed on, as a bare int, to ChooseImagesFolder and to the
    // report inputs. The items must therefore stay in step with what those expect of each number.
    rgLocationOfImages = new RadioGroup(QStringLiteral("Image files found in"),
                                        {QStringLiteral("ORVO installation folders"), QStringLiteral("ORVO WWW Site"),
                                         QStringLiteral("Same folder as the HTML report"),
                                         QStringLiteral("\"images\" sub-folder relative to the HTML report")},
                                        0, pageReportOptions);
    rgLocationOfImages->nameItems(QStringLiteral("rgLocationOfImages"));
    locationButtons = rgLocationOfImages->buttons();
    imageLayout->addWidget(rgLocationOfImages);
    imageLayout->addStretch(1);
    addPage(DiffsReportPage::ReportOptions, pageReportOptions, kHelpDiffsReportOptions);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    cbOpenInBrowser = new QCheckBox(QStringLiteral("Open in browser on completion"), this);
    cbOpenInBrowser->setObjectName(QStringLiteral("cbOpenInBrowser"));
    cbOpenInBrowser->setChecked(true);
    cbOpenInBrowser->setToolTip(QStringLiteral("Opens the generated XML file using your default browser."));

    shellLayout()->addWidget(bevel);
    shellLayout()->addWidget(cbOpenInBrowser);
    addButtonRow(WizardButtonRow{}.withAccelerators());

    connect(btnNext, &QPushButton::clicked, this, &TCreateDiffsReportForm::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TCreateDiffsReportForm::btnBackClick);
    connect(btnFinish, &QPushButton::clicked, this, &TCreateDiffsReportForm::btnFinishClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TCreateDiffsReportForm::btnBrowseClick);

    // Must come after the pages are built, because it writes the default path into edPath.
    FormCreate();
}

TCreateDiffsReportForm::~TCreateDiffsReportForm() = default;

// The form is made on the first call; later calls return the same one and ignore owner. The cast
// is valid only as long as context.diffsReportForm holds nothing but this type.
TCreateDiffsReportForm& TCreateDiffsReportForm::Instance(AppContext& context, QWidget* owner)
{
    if (!context.diffsReportForm)
        context.diffsReportForm = std::make_unique<TCreateDiffsReportForm>(context, owner);
    return static_cast<TCreateDiffsReportForm&>(*context.diffsReportForm);
}

std::wstring TCreateDiffsReportForm::htmlExt() const
{
    // The extension is kept without its dot; the default name and the dialog filter add it
    // themselves.
    return context_.settings ? context_.settings->getHTMLFileExt() : std::wstring(L"htm");
}

void TCreateDiffsReportForm::FormCreate()
{
    // The file name is appended with no separator, so the configured folder has to end in one.
    // Without settings the stylesheet reference stays empty.
    if (context_.settings)
        stylesheet_ = context_.settings->getDiffReportXSLTFolder() + L"report.xsl";
    // In "/home/me" with the extension "htm" this gives "/home/me/diffs.htm". It is set once, when
    // the form is made, so a later change of directory or extension does not alter the field.
    edPath->setText(QDir::currentPath() + QStringLiteral("/diffs.") + QString::fromStdWString(htmlExt()));
}

void TCreateDiffsReportForm::showEvent(QShowEvent* event)
{
    // The form is reused, so it goes back to the first page before it appears; otherwise it would
    // open on the page where it was last closed.
    FormShow();
    QDialog::showEvent(event);
}

void TCreateDiffsReportForm::FormShow()
{
    showPage(DiffsReportPage::FileName);
}

void TCreateDiffsReportForm::showPage(DiffsReportPage page)
{
    WizardShellOf::showPage(page);
    // Back works on the second page only and Next on the first only, while Finish is open on both,
    // so the image choice can be left at its default.
    setButtons({page == DiffsReportPage::ReportOptions, page == DiffsReportPage::FileName, true});
}

std::wstring TCreateDiffsReportForm::ReportPath() const
{
    return edPath->text().toStdWString();
}

int TCreateDiffsReportForm::ImageLocation() const
{
    return locationButtons->checkedId();
}

bool TCreateDiffsReportForm::ValidateReportPath()
{
    std::wstring path = ReportPath();
    const std::wstring before = path;
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function. The check may rewrite path, so a copy is compared afterwards.
    const bool valid = orvo::ValidateReportPath(path, htmlExt(), *context_.messages);
    // Written back even when the check fails, so the user sees the path that was judged. An
    // unchanged text is left alone, because setText would move the cursor and clear the undo
    // history.
    if (path != before)
        edPath->setText(QString::fromStdWString(path));
    return valid;
}

void TCreateDiffsReportForm::btnNextClick()
{
    // The second page is reached only with a path that passed the check; btnFinishClick counts on
    // this.
    if (currentPage() == DiffsReportPage::FileName && ValidateReportPath())
        showPage(DiffsReportPage::ReportOptions);
}

void TCreateDiffsReportForm::btnBackClick()
{
    if (currentPage() == DiffsReportPage::ReportOptions)
        showPage(DiffsReportPage::FileName);
}

void TCreateDiffsReportForm::btnFinishClick()
{
    // On the second page the path has already passed at Next and cannot be edited there, so it is
    // checked only when Finish is pressed on the first.
    if (currentPage() == DiffsReportPage::FileName && !ValidateReportPath())
        return;
    // Fills FImagesFolder, which Run() reads later, so it has to succeed before the dialog is
    // accepted. A false result keeps the dialog open.
    if (!ChooseImagesFolder(ImageLocation(), ReportPath(), *context_.messages, FImagesFolder))
        return;
    accept();
}

void TCreateDiffsReportForm::btnBrowseClick()
{
    const std::wstring ext = htmlExt();
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Create Differences Report";
    // Labels and patterns alternate between bars: "htm" gives "HTML files (*.htm)|*.htm|All
    // files|*.*".
    request.filter = L"HTML files (*." + ext + L")|*." + ext + L"|All files|*.*";
    request.defaultSuffix = ext;
    const std::wstring path = ReportPath();
    const std::wstring folder = reportFolderPart(path);
    // The dialog is preset only when the typed folder exists. Cutting the file name by length
    // relies on the folder part being the unchanged beginning of path.
    if (!path.empty() && !folder.empty() && QDir(QString::fromStdWString(folder)).exists()) {
        request.folder = folder;
        request.fileName = path.substr(folder.size());
    }
    std::wstring chosen;
    if (context_.fileDialogs->chooseSaveFile(request, chosen))
        edPath->setText(QString::fromStdWString(chosen));
}

bool TCreateDiffsReportForm::CreateReport(const DiffsReportInputs& inputs)
{
    // A maker that has been set replaces the whole report run, progress dialog included.
    if (reportMaker_)
        return reportMaker_(inputs);
    if (TProgressForm* progress = context_.progressForm.get()) {
        // RunThread waits for the worker's end, also after Cancel, so both are set when it returns.
        bool made = false;
        std::exception_ptr error;
        progress->setWindowTitle(QStringLiteral("Creating differences report"));
        // True for a cancel alone. A failure leaves it false, which lets Run() tell the two apart.
        cancelled_ =
            progress->RunThread(std::make_unique<DiffsReportWorker>(inputs, context_, made, error)) == prCancelled;
        // Thrown again on the calling thread with its type kept, so the handlers in Run() work as
        // they do for a report made without a worker.
        if (error)
            std::rethrow_exception(error);
        return made;
    }
    // Without a progress dialog the report runs on the calling thread, with no cancel check and no
    // step texts; the call returns when it is done.
    TMainForm* window = context_.mainForm.get();
    DiffsReport report(
        inputs, *context_.settings, context_.stylesheetKeySchedule,
        [window](int position) {
            if (window)
                window->SetProgressPosition(position);
        },
        *context_.messages);
    return report.CreateReport();
}

void TCreateDiffsReportForm::showException(const std::wstring& text, HelpContext helpContext)
{
    context_.messages->show(MessageType::Error, text, mbOK | mbHelp, helpContext);
}

bool TCreateDiffsReportForm::Run()
{
    // Needs a frame with a comparison result; without one nothing is shown or changed.
    if (FDeltaViewFrame == nullptr || FDeltaViewFrame->GetDelta() == nullptr)
        return false;
    const bool openInBrowser = cbOpenInBrowser->isChecked();
    const std::uint32_t start = context_.clock->milliseconds();
    TMainForm* window = context_.mainForm.get();
    DiffsReportInputs inputs;
    inputs.delta = FDeltaViewFrame->GetDelta();
    // The same absolute path goes to the report and into the browser's URL, so a relative name
    // means one file in both places.
    inputs.reportPath = absoluteReportPath(ReportPath());
    inputs.includeTextDetails = cbIncludeTextDetails->isChecked();
    inputs.imageLocation = ImageLocation();
    inputs.stylesheetHref = stylesheet_;
    inputs.imagesFolder = FImagesFolder;

    bool made = false;
    // The form outlives a run, so a cancel from the previous report must not be taken for one in
    // this report.
    cancelled_ = false;
    {
        HourglassCursor hourglass;
        if (window) {
            window->SetProgressPosition(0);
            window->ShowProgressBar();
        }
        // Every handler leaves made false and lets control go on, so the progress bar is hidden
        // after a failure too. The handlers differ in the text and the help topic they show.
        try {
            made = CreateReport(inputs);
        } catch (const UiException& failure) {
            showException(failure.message(), kHelpUiException);
        } catch (const std::exception& failure) {
            showException(QString::fromUtf8(failure.what()).toStdWString(), kHelpStdException);
        } catch (...) {
            showException(L"Unknown exception raised.", kHelpUnknown);
        }
        if (window)
            window->HideProgressBar();
    }
    if (!made && cancelled_) {
        // The report shown before, if any, stays as it was.
        TLogWindow& log = ensureLogWindow(context_);
        log.OutStream << L"[ Differences report cancelled ]\n\n";
        log.OutStream.flush();
        if (window)
            window->SetStatusText(L"Differences report cancelled");
    }
    // Cancelled and failed runs both end here, before the elapsed time or the browser can suggest
    // a finished report.
    if (!made)
        return false;
    // A 32-bit count of milliseconds wraps after about 49.7 days, so the difference is left to
    // Clock::elapsed.
    const std::uint32_t elapsed = Clock::elapsed(start, context_.clock->milliseconds());
    if (window)
        window->SetStatusText(L"Operation completed [ " + util::secondsText(elapsed).toStdWString() + L" seconds ]");
    if (openInBrowser) {
        std::wstring reason;
        bool opened = false;
        {
            // The inner block ends the hourglass before the error box below waits for an answer.
            HourglassCursor hourglass;
            opened = context_.shell->ShellOpen(MakeFileUrl(inputs.reportPath), reason);
        }
        if (!opened)
            context_.messages->show(MessageType::Error, L"Error executing browser to view report: " + reason, mbOK,
                                    HelpContext());
    }
    // A browser that failed to start does not change the result: the report itself was made.
    return true;
}

namespace {

// Lets the compare window start a report through the DiffsReportLauncher interface, without
// knowing this form.
class FormDiffsReportLauncher : public DiffsReportLauncher {
public:
    explicit FormDiffsReportLauncher(AppContext& context) : context_(context) {}
    void CreateDiffsReport(TDeltaViewFrame& frame) override
    {
        TCreateDiffsReportForm& form = TCreateDiffsReportForm::Instance(context_, context_.mainForm.get());
        // Set anew for each report, before the dialog runs, because the form is shared and Run()
        // takes the comparison result from this frame.
        form.SetDeltaViewFrame(&frame);
        if (form.exec() == QDialog::Accepted)
            form.Run();
    }

private:
    AppContext& context_;
};

} // namespace

std::shared_ptr<DiffsReportLauncher> diffsReportLauncher(AppContext& context)
{
    // The launcher keeps a reference to context, which must therefore outlive every holder of the
    // returned pointer.
    return std::make_shared<FormDiffsReportLauncher>(context);
}

} // namespace orvo
