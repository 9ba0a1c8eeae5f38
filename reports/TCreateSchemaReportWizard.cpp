/*
 * Collects the settings of a schema report in a modal wizard, then runs the report under the
 * progress dialog. Execute drives the whole path: it shows the dialog, Finish checks the folder
 * and settles where the images go, and RunReport packs the choices into a job for a worker. Finish
 * has to store FImagesFolder before it accepts, since RunReport reads it afterwards. A failed run
 * loops back to the dialog with keepChoices_ set, which FormShow reads. The context holds the one
 * shared wizard, which the service at the end reaches on demand.
 */
#include "reports/TCreateSchemaReportWizard.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/FileDialogService.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "app/UiText.h"
#include "ddl/DdlOptions.h"
#include "foundation/HelpContexts.h"
#include "foundation/util/PathText.h"
#include "reports/CreateSchemaReportThread.h"
#include "reports/SchemaReportWizardRules.h"
#include "workspace/SchemaReportWizard.h"
#include "workspace/TDbViewFrame.h"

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

#include <filesystem>
#include <system_error>

namespace orvo {

namespace {

QPushButton* makeWizardButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Return could then
    // press this one in place of the button the wizard means.
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

/// A radio group of the items with the item checked; the buttons are "<name>0", "<name>1" ...
RadioGroup* makeRadioGroup(const QString& name, const QString& caption, const QStringList& items, int checked,
                           QButtonGroup*& buttons, QWidget* parent)
{
    auto* group = new RadioGroup(caption, items, checked, parent);
    group->nameItems(name);
    // Handed back through the reference so that the caller can keep the button group beside the
    // box; Finish later reads the checked id from such a group.
    buttons = group->buttons();
    return group;
}

/// The row's captions carry their keyboard accelerators.
WizardButtonRow schemaReportButtonRow()
{
    WizardButtonRow row = WizardButtonRow{}.withAccelerators();
    row.cancel.name = QStringLiteral("btnCancel");
    return row;
}

/// Puts the current directory back as it was when the run began, however the run ends.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() : folder_(QDir::currentPath()) {}
    ~CurrentDirectoryKeeper() { QDir::setCurrent(folder_); }
    // A copy would set the directory a second time when it ended, perhaps after other code had
    // moved it, so copying is ruled out.
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    QString folder_;
};

bool isFolderPath(const std::wstring& folder)
{
    // With an error_code the query answers false instead of throwing, so a missing folder, a plain
    // file and a folder that cannot be examined all end in the same refusal.
    std::error_code error;
    return std::filesystem::is_directory(util::toPath(folder), error);
}

} // namespace

// Builds every widget once; later shows only reset the page and the path. The raw pointers need no
// delete, since each widget gets a Qt parent that destroys it. Each page is registered under its
// enum value, which showPage and currentPage then use.
TCreateSchemaReportWizard::TCreateSchemaReportWizard(AppContext& context, QWidget* owner)
    : WizardShellOf(context, owner, kHelpSchemaReportWizard), context_(context)
{
    setObjectName(QStringLiteral("CreateSchemaReportWizard"));
    setWindowTitle(QStringLiteral("Create Schema Report"));
    resize(475, 308);
    pages->setMinimumHeight(233);

    // Kept for its help context: the report is always a multi-page report in a folder.
    pageReportType = new QWidget(pages);
    pageReportType->setObjectName(QStringLiteral("ReportType"));
    auto* typeLayout = new QVBoxLayout(pageReportType);
    Label6 = makeLabel(QStringLiteral("Label6"),
                       QStringLiteral("You may generate either a single page HTML document or a multi-page HTML  "
                                      "document.  Either style can be generated into a nominated folder or "
                                      "alternatively into a single ZIP archive."),
                       pageReportType);
    Label2 =
        makeLabel(QStringLiteral("Label2"), QStringLiteral("Choose the type of report to create. "), pageReportType);
    rgReportType = makeRadioGroup(QStringLiteral("rgReportType"), QStringLiteral("Report Type"),
                                  {QStringLiteral("Single page HTML report"), QStringLiteral("Multi page HTML report")},
                                  1, reportTypeButtons, pageReportType);
    // Disabled with item 1, the multi-page report, checked. The group displays a fixed choice and
    // RunReport does not read it; the format group below is fixed on Folder in the same way.
    rgReportType->setEnabled(false);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Choose the format of the report. "), pageReportType);
    rgReportFormat = makeRadioGroup(QStringLiteral("rgReportFormat"), QStringLiteral("Report Format"),
                                    {QStringLiteral("ZIP Archive"), QStringLiteral("Folder")}, 1, reportFormatButtons,
                                    pageReportType);
    rgReportFormat->setEnabled(false);
    // The casts give the braced list a single element type; with QLabel and RadioGroup pointers
    // mixed, the loop's list type could not be deduced.
    for (QWidget* widget :
         {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label2), static_cast<QWidget*>(rgReportType),
          static_cast<QWidget*>(Label3), static_cast<QWidget*>(rgReportFormat)})
        typeLayout->addWidget(widget);
    typeLayout->addStretch(1);
    addPage(SchemaReportPage::ReportType, pageReportType, kHelpSchemaReportType);

    pageFileName = new QWidget(pages);
    pageFileName->setObjectName(QStringLiteral("FileName"));
    auto* fileLayout = new QVBoxLayout(pageFileName);
    Label1 = makeLabel(QStringLiteral("Label1"),
                       QStringLiteral("Enter the name of the folder in which to create the report. "), pageFileName);
    fileLayout->addWidget(Label1);
    edPath = new QLineEdit(pageFileName);
    edPath->setObjectName(QStringLiteral("edPath"));
    edPath->setMinimumWidth(447);
    fileLayout->addWidget(edPath);
    // Made without a parent: addLayout below hands the row to the page's layout. The stretch added
    // first pushes Browse to the right edge.
    auto* browseRow = new QHBoxLayout;
    btnBrowse = makeWizardButton(QStringLiteral("btnBrowse"), QStringLiteral("Browse"), pageFileName);
    browseRow->addStretch(1);
    browseRow->addWidget(btnBrowse);
    fileLayout->addLayout(browseRow);
    fileLayout->addStretch(1);
    addPage(SchemaReportPage::FileName, pageFileName, kHelpSchemaReportFolder);

    pageReportOptions = new QWidget(pages);
    pageReportOptions->setObjectName(QStringLiteral("ReportOptions"));
    auto* optionsLayout = new QVBoxLayout(pageReportOptions);
    gbReportOptions = new QGroupBox(QStringLiteral("Report Options"), pageReportOptions);
    gbReportOptions->setObjectName(QStringLiteral("gbReportOptions"));
    auto* groupLayout = new QVBoxLayout(gbReportOptions);
    cbIncludeDDL = new QCheckBox(QStringLiteral("Include DDL for each object"), gbReportOptions);
    cbIncludeDDL->setObjectName(QStringLiteral("cbIncludeDDL"));
    cbIncludeDDL->setChecked(true);
    groupLayout->addWidget(cbIncludeDDL);
    optionsLayout->addWidget(gbReportOptions);
    Label8 = makeLabel(QStringLiteral("Label8"),
                       QStringLiteral("Specify the location where the HTML document will  find image files."),
                       pageReportOptions);
    optionsLayout->addWidget(Label8);
    // The captions must stay in the order of SchemaReportImageLocation: its SubFolder value picks
    // the button checked at first, and Finish casts the checked id straight back to the enum.
    rgLocationOfImages =
        makeRadioGroup(QStringLiteral("rgLocationOfImages"), QStringLiteral("Image files are located in"),
                       {QStringLiteral("the report folder"), QStringLiteral("a sub-folder of the report folder"),
                        QStringLiteral("a folder adjacent to the report folder")},
                       static_cast<int>(SchemaReportImageLocation::SubFolder), locationButtons, pageReportOptions);
    optionsLayout->addWidget(rgLocationOfImages);
    optionsLayout->addStretch(1);
    addPage(SchemaReportPage::ReportOptions, pageReportOptions, kHelpSchemaReportOptions);

    bevel1 = new QFrame(this);
    bevel1->setObjectName(QStringLiteral("bevel1"));
    bevel1->setFrameShape(QFrame::HLine);
    bevel1->setFrameShadow(QFrame::Sunken);
    shellLayout()->addWidget(bevel1);
    addButtonRow(schemaReportButtonRow());

    connect(btnBack, &QPushButton::clicked, this, &TCreateSchemaReportWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TCreateSchemaReportWizard::btnNextClick);
    connect(btnFinish, &QPushButton::clicked, this, &TCreateSchemaReportWizard::btnFinishClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TCreateSchemaReportWizard::btnBrowseClick);

    // The wizard starts on the folder page, past the page of fixed choices. btnBackClick goes back
    // no further than this page either.
    showPage(SchemaReportPage::FileName);
    UpdateButtons();
}

// Uses release() rather than reset(), which would delete this object again in the middle of its
// destruction. The comparison leaves the context alone when it holds a different wizard or none.
TCreateSchemaReportWizard::~TCreateSchemaReportWizard()
{
    // Deleted with its owner window while the context still holds it: the context lets go, so that it does
    // not delete the wizard a second time.
    if (context_.schemaReportWizard.get() == this)
        static_cast<void>(context_.schemaReportWizard.release());
}

// The owner counts only in the call that creates the wizard; later calls return the existing one
// and ignore the argument. The downcast relies on the context's pointer never holding any other
// class.
TCreateSchemaReportWizard& TCreateSchemaReportWizard::Instance(AppContext& context, QWidget* owner)
{
    if (!context.schemaReportWizard)
        context.schemaReportWizard = std::make_unique<TCreateSchemaReportWizard>(context, owner);
    return static_cast<TCreateSchemaReportWizard&>(*context.schemaReportWizard);
}

std::wstring TCreateSchemaReportWizard::GetPath() const
{
    return edPath->text().toStdWString();
}

void TCreateSchemaReportWizard::SetPath(const std::wstring& path)
{
    edPath->setText(QString::fromStdWString(path));
}

void TCreateSchemaReportWizard::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Runs at each show, so also at each turn of Execute's loop. It resets the page and, on a fresh
// run, the path, but leaves the DDL box and the image location as they were last set.
void TCreateSchemaReportWizard::FormShow()
{
    showPage(SchemaReportPage::FileName);
    UpdateButtons();
    if (keepChoices_) {
        // Open again after a failed report: the folder is there to be changed.
        edPath->setFocus();
        edPath->selectAll();
        return;
    }
    // Proposes a folder below the current directory: from /home/data the path becomes
    // /home/data/New Folder.
    SetPath((QDir::currentPath() + QStringLiteral("/New Folder")).toStdWString());
    btnFinish->setFocus();
}

// The three flags follow the handlers: the first is true on the page where btnBackClick acts, the
// second on the pages btnNextClick leaves. The folder page gives false, true, true and the options
// page true, false, true.
void TCreateSchemaReportWizard::UpdateButtons()
{
    const SchemaReportPage page = currentPage();
    setButtons({page == SchemaReportPage::ReportOptions, page != SchemaReportPage::ReportOptions,
                page != SchemaReportPage::ReportType});
}

void TCreateSchemaReportWizard::showError(const SchemaReportMessage& message)
{
    context_.messages->show(MessageType::Error, message.text, message.buttons, message.helpContext);
}

bool TCreateSchemaReportWizard::ValidatePath()
{
    // The rules return an empty message for a folder they accept, so emptiness is the success
    // signal here.
    const SchemaReportMessage refusal = ValidateSchemaReportFolder(GetPath());
    if (refusal.empty())
        return true;
    showError(refusal);
    return false;
}

void TCreateSchemaReportWizard::btnNextClick()
{
    // The folder is checked only when leaving its page. A refusal has already been shown by
    // ValidatePath, and the page then stays where it is.
    const SchemaReportPage page = currentPage();
    if (page == SchemaReportPage::ReportType)
        showPage(SchemaReportPage::FileName);
    else if (page == SchemaReportPage::FileName && ValidatePath())
        showPage(SchemaReportPage::ReportOptions);
    UpdateButtons();
}

void TCreateSchemaReportWizard::btnBackClick()
{
    if (currentPage() == SchemaReportPage::ReportOptions)
        showPage(SchemaReportPage::FileName);
    UpdateButtons();
}

void TCreateSchemaReportWizard::btnFinishClick()
{
    // Finish is offered on the folder page too, so the path is checked here. From the options page
    // no second check is made, because btnNextClick opens that page only after ValidatePath has
    // passed.
    if (currentPage() == SchemaReportPage::FileName && !ValidatePath())
        return;
    const auto location = static_cast<SchemaReportImageLocation>(locationButtons->checkedId());
    // The rules ask their questions through this callback and know nothing of the dialog. The
    // error and the decision to close come back separately, so a message is shown whichever way
    // close is set.
    const SchemaReportFinish finish =
        FinishSchemaReportFolder(GetPath(), location, [this](const std::wstring& question) {
            return context_.messages->show(MessageType::Confirmation, question, mbYes | mbNo | mbCancel,
                                           kHelpValidation);
        });
    if (!finish.error.empty())
        showError(finish.error);
    if (!finish.close)
        return;
    FImagesFolder = finish.imageFolder;
    accept();
}

void TCreateSchemaReportWizard::btnBrowseClick()
{
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Choose a directory";
    request.folder = QDir::currentPath().toStdWString();
    // The folder chooser picks a folder; it does not move the program's current directory.
    request.mayChangeDirectory = false;
    std::wstring chosen;
    // When no folder is chosen, the path already typed stays untouched.
    if (context_.fileDialogs->chooseFolder(request, chosen))
        SetPath(chosen);
}

std::unique_ptr<ProgressThread> TCreateSchemaReportWizard::makeWorker(const SchemaReportJob& job) const
{
    if (workerMaker_)
        return workerMaker_(job);
    // The database and the DDL options go to the worker as pointers, so RunReport has to keep both
    // alive until the run has ended.
    return std::make_unique<CreateSchemaReportThread>(job.database, job.outputFolder, job.stylesheetFolder,
                                                      job.imageDestination, job.imageSource, job.resourceSource,
                                                      job.includeDdl, job.ddlMask, job.ddlOptions);
}

// Only prFailed repeats the loop. Dismissing the dialog or a prCancelled run ends with false, and
// prSucceeded ends with true. Clearing keepChoices_ first makes a new call propose a fresh folder
// even if the last one ended after a failure.
bool TCreateSchemaReportWizard::Execute(schema::Database& database)
{
    keepChoices_ = false;
    for (;;) {
        if (exec() != QDialog::Accepted)
            return false;
        const ProgressResult result = RunReport(database);
        if (result != prFailed)
            return result == prSucceeded;
        // The message said why; the wizard opens again with what the user chose.
        keepChoices_ = true;
    }
}

ProgressResult TCreateSchemaReportWizard::RunReport(schema::Database& database)
{
    const std::uint32_t start = context_.clock->milliseconds();
    // A local copy, because the job carries only its address; it has to stay in scope until
    // RunThread returns.
    const schema::DdlOptions options = getDdlOptions(*context_.settings);
    const CurrentDirectoryKeeper currentDirectory;

    const std::wstring path = GetPath();
    // Looks at the folder again, since it may have gone after Finish accepted it. Returning
    // prFailed makes Execute reopen the wizard with the path ready to be changed.
    if (!isFolderPath(path)) {
        showError(SchemaReportMessage{L"Folder \"" + path + L"\" does not exist.", mbOK | mbHelp, kHelpCreateFolder});
        return prFailed;
    }
    TProgressForm* progress = context_.progressForm.get();
    // Without a progress dialog the run counts as cancelled, so Execute returns false instead of
    // opening the wizard again.
    if (progress == nullptr)
        return prCancelled;

    SchemaReportJob job;
    job.database = &database;
    job.outputFolder = path;
    job.stylesheetFolder = context_.settings->getStylesheetsDir();
    job.imageDestination = FImagesFolder;
    job.imageSource = context_.settings->getLocalImagesDir();
    job.resourceSource = context_.settings->getLocalResourcesDir();
    job.includeDdl = cbIncludeDDL->isChecked();
    job.ddlMask = kDdlArchiveMask;
    job.ddlOptions = &options;
    std::unique_ptr<ProgressThread> worker = makeWorker(job);
    if (worker == nullptr)
        return prCancelled;
    progress->setWindowTitle(QStringLiteral("Creating schema report"));
    const ProgressResult result = progress->RunThread(std::move(worker));
    // A failed or cancelled run leaves the status text as it was; only a completed one reports its
    // time.
    if (result != prSucceeded)
        return result;

    const std::uint32_t elapsed = Clock::elapsed(start, context_.clock->milliseconds());
    if (context_.mainForm)
        context_.mainForm->SetStatusText(L"Generation of schema report completed [ " +
                                         util::secondsText(elapsed).toStdWString() + L" seconds ]");
    return prSucceeded;
}

namespace {

/// The one wizard of the context, made when it is first shown.
class SharedSchemaReportWizard : public SchemaReportWizard {
public:
    explicit SharedSchemaReportWizard(AppContext& context) : context_(context) {}
    bool Run(schema::Database& database) override
    {
        // The main window becomes the wizard's owner on first use and may therefore delete it
        // before the context does, the case the destructor provides for.
        return TCreateSchemaReportWizard::Instance(context_, context_.mainForm.get()).Execute(database);
    }

private:
    AppContext& context_;
};

} // namespace

// The service keeps a reference to the context, which therefore has to outlive it. Creating the
// service builds no widgets.
std::shared_ptr<SchemaReportWizard> schemaReportWizardService(AppContext& context)
{
    return std::make_shared<SharedSchemaReportWizard>(context);
}

} // namespace orvo
