/*
 * Leads the user through the pages of a wizard that turns a comparison's delta into either a DDL
 * update script or an archive, and then writes the chosen product. RunWizard drives it: flow_
 * supplies the delta, the dialog runs until Finish accepts a path, and WriteProduct reads the
 * controls and calls the matching writer. The current page is held by flow_, and pagesPageChanged
 * brings the visible page and the buttons into line with it. A failed product opens the dialog
 * again on the same page, which keepPage_ tells FormShow. The delta must be fetched before
 * anything is written, as both writers dereference delta_.
 */
#include "compare_ui/TSyncWizard.h"

#include "app/AppContext.h"
#include "app/FileDialogService.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/SyncScriptWriter.h"
#include "dbi/oracle/OraSession.h"
#include "delta/DatabaseDelta.h"
#include "foundation/HelpContexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Word wrap lets a long paragraph follow the width of the page; without it the label would ask for
// the width of its whole text in one line.
QLabel* wrapped(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

// The two flags are independent and stand side by side, so mind their order: true, false gives a
// ticked box that the user cannot untick, and false, true an empty box that can be ticked.
QCheckBox* checkBox(const char* name, const char* text, bool checked, bool enabled, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(checked);
    box->setEnabled(enabled);
    return box;
}

/// The synchronisation wizard's buttons carry no control names.
WizardButtonRow kSyncButtonRow()
{
    return WizardButtonRow{}.withoutNames();
}

} // namespace

// The build methods parent their pages to the base's page stack and set the control members, so
// they have to run before the encodings are filled and before the browse buttons are connected.
TSyncWizard::TSyncWizard(AppContext& context, TMainForm& window)
    : WizardShellOf(context, &window, kHelpSyncWizard), context_(context), window_(window), flow_(context, window)
{
    setObjectName(QStringLiteral("SyncWizard"));
    setWindowTitle(QStringLiteral("Syncronize Databases"));
    resize(528, 454);
    addPage(SyncPage::Method, buildMethodPage(), syncWizardHelpContext(SyncPage::Method));
    addPage(SyncPage::DdlScript, buildScriptPage(), syncWizardHelpContext(SyncPage::DdlScript));
    addPage(SyncPage::ArchiveMethod, buildArchivePage(), syncWizardHelpContext(SyncPage::ArchiveMethod));
    addPage(SyncPage::ExportFile, buildExportPage(), syncWizardHelpContext(SyncPage::ExportFile));
    addPage(SyncPage::LoaderFolder, buildLoaderPage(), syncWizardHelpContext(SyncPage::LoaderFolder));
    addButtonRow(kSyncButtonRow());
    // Needs the encoding box that buildScriptPage creates.
    fillEncodings();

    // Connected after the pages are added, so page changes during construction do not reach flow_.
    // From here on, a change made in the stack itself is reported to flow_ first, and the buttons
    // are then set for the new page.
    connect(pages, &QStackedWidget::currentChanged, this, [this] {
        flow_.setPage(currentPage());
        pagesPageChanged();
    });
    connect(btnBack, &QPushButton::clicked, this, &TSyncWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TSyncWizard::btnNextClick);
    connect(btnFinish, &QPushButton::clicked, this, &TSyncWizard::btnFinishClick);
    connect(btnDdlBrowse, &QPushButton::clicked, this, &TSyncWizard::btnDdlBrowseClick);
    connect(btnExpBrowse, &QPushButton::clicked, this, &TSyncWizard::btnExpBrowseClick);
    connect(btnLdrBrowse, &QPushButton::clicked, this, &TSyncWizard::btnLdrBrowseClick);
}

QWidget* TSyncWizard::buildMethodPage()
{
    auto* method = new QWidget(pages);
    method->setObjectName(QStringLiteral("Method"));
    auto* methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(wrapped("Choose the method of synchronization.:", method));
    methodLayout->addWidget(wrapped("You may create a DDL update script that can be executed via SQL*Plus. This script "
                                    "performs a \"destructive\" update of your database. That is it alters and drops "
                                    "existing objects and creates new objects.  Table data and sequence values are "
                                    "preserved.",
                                    method));
    methodLayout->addWidget(
        wrapped("Alternatively you may choose to create a \"synchronized\" copy of your database in "
                "the form of an archive. This archive may be used to create a copy of your "
                "original schema modified to be identical (in structure) to the reference "
                "database.",
                method));
    // The item's position is what syncMethodOfItem translates later, in btnNextClick and in
    // WriteProduct. Item 0, the script, is selected at the start; a reordering here has to be
    // matched there.
    rgSyncMethod =
        new RadioGroup(QStringLiteral("Method"), {"DDL Update Script", "Synchronized Archive (copy)"}, 0, method);
    methodLayout->addWidget(rgSyncMethod);
    methodLayout->addStretch();
    return method;
}

QWidget* TSyncWizard::buildScriptPage()
{
    auto* script = new QWidget(pages);
    script->setObjectName(QStringLiteral("DdlScriptMethod"));
    auto* scriptLayout = new QVBoxLayout(script);
    scriptLayout->addWidget(wrapped("Choose the options for the generated DDL synchronization script.", script));
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    scriptLayout->addLayout(columns);
    // This box and the next are disabled, so the user cannot change them, yet scriptChoices still
    // reads them: validation arrives as false and data preservation as true.
    cbValidationScript = checkBox("cbValidationScript", "Include pre-update validation", false, false, script);
    cbIntPreserve = checkBox("cbIntPreserve", "Preserve table data internally", true, false, script);
    cbAvoidGeneratedNames = checkBox("cbAvoidGeneratedNames", "Avoid using generated names", false, true, script);
    cbWarnOnNonPortable =
        checkBox("cbWarnOnNonPortable", "Warn if non-portabable DDL is generated", true, true, script);
    // Items count from 0, so the 1 below preselects "ANY table in the cluster is dropped".
    // scriptChoices casts the position straight to the policy value, which makes the order of
    // these texts part of the logic.
    rgClusterEscalation =
        new RadioGroup(QStringLiteral("Escalate Table Drop to Cluster Drop When"),
                       {"NEVER", "ANY table in the cluster is dropped", "> 50% of tables in the cluster are dropped",
                        "ALL tables in the cluster are dropped"},
                       1, script);
    cbDBLinkPasswords = checkBox("cbDBLinkPasswords", "Database Link Passwords", false, true, script);
    cbForceConValidate = checkBox("cbForceConValidate", "Force Constraint Validate State", false, true, script);
    // The start value comes from the application settings once, while the page is built; a tick
    // changed here is not written back by this class.
    cbForceDropColumnDefaults = checkBox("cbForceDropColumnDefaults", "Force drop of column defaults",
                                         context_.settings->getForceDropOfColumnDefaults(), true, script);
    cbSetDroppedToUnused = checkBox("cbSetDroppedToUnused", "Set dropped columns to unused", false, true, script);
    cbPreferFastCopy = checkBox("cbPreferFastCopy", "Prefer Fast Copy", false, true, script);
    // The position is cast to delta::LoggingChoice in scriptChoices, so these items must not be
    // reordered or extended without the enumeration.
    rgUseLogging =
        new RadioGroup(QStringLiteral("Use Logging"), {"Tables and Indexes", "Tables Only", "Never"}, 0, script);
    cbBlockAttributes = checkBox("cbBlockAttributes", "Block Attributes", false, true, script);
    cbStorage = checkBox("cbStorage", "Storage", false, true, script);
    cbPlacement = checkBox("cbPlacement", "Placement", false, true, script);
    rgAsValidated =
        new RadioGroup(QStringLiteral("Constraint Validate State "), {"Ignore", "Include", "Force"}, 0, script);
    rgAsValidated->hide();
    for (QWidget* widget : {static_cast<QWidget*>(cbValidationScript), static_cast<QWidget*>(cbIntPreserve),
                            static_cast<QWidget*>(cbAvoidGeneratedNames), static_cast<QWidget*>(cbWarnOnNonPortable),
                            static_cast<QWidget*>(rgClusterEscalation)})
        left->addWidget(widget);
    for (QWidget* widget : {static_cast<QWidget*>(cbDBLinkPasswords), static_cast<QWidget*>(cbForceConValidate),
                            static_cast<QWidget*>(cbForceDropColumnDefaults),
                            static_cast<QWidget*>(cbSetDroppedToUnused), static_cast<QWidget*>(cbPreferFastCopy),
                            static_cast<QWidget*>(rgUseLogging), static_cast<QWidget*>(cbBlockAttributes),
                            static_cast<QWidget*>(cbStorage), static_cast<QWidget*>(cbPlacement)})
        right->addWidget(widget);
    scriptLayout->addWidget(wrapped("Enter the path of the DDL script to be created.", script));
    auto* bgFile = new QGroupBox(QStringLiteral("DDL File"), script);
    // The path has the group's whole width, the encoding its own row, so that a path is seen whole.
    auto* fileRows = new QVBoxLayout(bgFile);
    auto* fileLayout = new QHBoxLayout;
    auto* encodingLayout = new QHBoxLayout;
    fileRows->addLayout(fileLayout);
    fileRows->addLayout(encodingLayout);
    edDdlPath = new QLineEdit(bgFile);
    edDdlPath->setObjectName(QStringLiteral("edDdlPath"));
    cbSyncScriptCharSet = new QComboBox(bgFile);
    cbSyncScriptCharSet->setObjectName(QStringLiteral("cbSyncScriptCharSet"));
    // The box is sized for 16 characters and not for its longest entry, so a long encoding name
    // cannot widen the page.
    cbSyncScriptCharSet->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbSyncScriptCharSet->setMinimumContentsLength(16);
    btnDdlBrowse = new QPushButton(QStringLiteral("Browse"), bgFile);
    fileLayout->addWidget(edDdlPath, 1);
    fileLayout->addWidget(btnDdlBrowse);
    encodingLayout->addWidget(new QLabel(QStringLiteral("Encoding:"), bgFile));
    encodingLayout->addWidget(cbSyncScriptCharSet);
    encodingLayout->addStretch(1);
    scriptLayout->addWidget(bgFile);
    return script;
}

QWidget* TSyncWizard::buildArchivePage()
{
    auto* archive = new QWidget(pages);
    archive->setObjectName(QStringLiteral("ArchiveMethod"));
    auto* archiveLayout = new QVBoxLayout(archive);
    archiveLayout->addWidget(wrapped("The archive can be created as a single Oracle EXPort compatible file that may be "
                                     "imported by the IMPort utility.  This archive contains all DDL to  create the "
                                     "database plus all table data and sequence values.",
                                     archive));
    archiveLayout->addWidget(wrapped("Alternatively, the archive can be created as two DDL scripts plus a number of "
                                     "SQL*Loader control and data files.  All files are created in a single folder.",
                                     archive));
    // SQL*Loader, item 1, is preselected. archiveTypeOfItem translates the position, for the page
    // that follows, for the request and for the closing status text.
    rgArchiveType = new RadioGroup(QStringLiteral("Archive Type"), {"Oracle Export", "SQL*Loader"}, 1, archive);
    archiveLayout->addWidget(rgArchiveType);
    cbPreExtractionValidation = checkBox("cbPreExtractionValidation",
                                         "Perform validation prior to creating the archive", false, false, archive);
    cbPreExtractionValidation->setToolTip(
        QStringLiteral("Execute validation queries prior to data extraction. WARNING: This is very slow!"));
    cbVerboseLoggingForArchiver = checkBox("cbVerboseLoggingForArchiver", "Verbose Logging", true, true, archive);
    cbVerboseLoggingForArchiver->setToolTip(QStringLiteral("Write detailed diagnostics."));
    cbEnforceConsistency = checkBox("cbEnforceConsistency", "Enforce Consistency", true, false, archive);
    cbEnforceConsistency->setToolTip(QStringLiteral("Enforce cross table consistency."));
    archiveLayout->addWidget(cbPreExtractionValidation);
    archiveLayout->addWidget(cbVerboseLoggingForArchiver);
    archiveLayout->addWidget(cbEnforceConsistency);
    archiveLayout->addStretch();
    return archive;
}

QWidget* TSyncWizard::buildExportPage()
{
    auto* exportPage = new QWidget(pages);
    exportPage->setObjectName(QStringLiteral("ExportMethod"));
    auto* exportLayout = new QVBoxLayout(exportPage);
    exportLayout->addWidget(wrapped("Enter the path of the archive file to be created.", exportPage));
    auto* groupBox1 = new QGroupBox(QStringLiteral("Archive File"), exportPage);
    auto* exportFile = new QHBoxLayout(groupBox1);
    edExpPath = new QLineEdit(groupBox1);
    edExpPath->setObjectName(QStringLiteral("edExpPath"));
    btnExpBrowse = new QPushButton(QStringLiteral("Browse"), groupBox1);
    exportFile->addWidget(edExpPath, 1);
    exportFile->addWidget(btnExpBrowse);
    exportLayout->addWidget(groupBox1);
    exportLayout->addStretch();
    return exportPage;
}

// The path entered here names a folder, unlike the script and export pages, which name a file;
// btnFinishClick therefore uses a separate check for it.
QWidget* TSyncWizard::buildLoaderPage()
{
    auto* loader = new QWidget(pages);
    loader->setObjectName(QStringLiteral("LoaderMethod"));
    auto* loaderLayout = new QVBoxLayout(loader);
    rgAliasUsage =
        new RadioGroup(QStringLiteral("Use Schema Names from"), {"Working Database", "Reference Database"}, 1, loader);
    cbUidSubstitution =
        checkBox("cbUidSubstitution", "Use Substitution Parameters for Schema Names", true, true, loader);
    loaderLayout->addWidget(rgAliasUsage);
    loaderLayout->addWidget(cbUidSubstitution);
    loaderLayout->addWidget(wrapped("Enter the path of the folder in which to create the archive.", loader));
    auto* groupBox2 = new QGroupBox(QStringLiteral("Archive Folder"), loader);
    auto* loaderFolder = new QHBoxLayout(groupBox2);
    edLdrPath = new QLineEdit(groupBox2);
    edLdrPath->setObjectName(QStringLiteral("edLdrPath"));
    btnLdrBrowse = new QPushButton(QStringLiteral("Browse"), groupBox2);
    loaderFolder->addWidget(edLdrPath, 1);
    loaderFolder->addWidget(btnLdrBrowse);
    loaderLayout->addWidget(groupBox2);
    loaderLayout->addStretch();
    return loader;
}

// listCodePages fills the list and returns the position to select in it. That position fits the
// box because the box starts empty and takes the entries in the same order.
void TSyncWizard::fillEncodings()
{
    std::vector<std::pair<std::wstring, unsigned>> codePages;
    const int selected = context_.settings->listCodePages(codePages);
    // The code page number travels as the item's data, so selectedCodePage never has to parse the
    // displayed name.
    for (const auto& [name, codePage] : codePages)
        cbSyncScriptCharSet->addItem(QString::fromStdWString(name), codePage);
    cbSyncScriptCharSet->setCurrentIndex(selected);
}

TSyncWizard::~TSyncWizard() = default;

// Gives 0 when no entry is selected, for example when the list is empty. Both the script and the
// archive take their code page from here.
unsigned TSyncWizard::selectedCodePage() const
{
    return cbSyncScriptCharSet->currentIndex() < 0 ? 0 : cbSyncScriptCharSet->currentData().toUInt();
}

void TSyncWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Runs at each show and serves two cases: a fresh run starts at the method page, while a run
// repeated after a failure stays on its page and puts the cursor in the path to correct.
void TSyncWizard::FormShow()
{
    SyncWizardPaths paths{edDdlPath->text().toStdWString(), edExpPath->text().toStdWString(),
                          edLdrPath->text().toStdWString()};
    // The present texts go in together with the defaults' folder and extension, so paths from an
    // earlier show are known to the function; whatever it leaves in the structure is written back
    // to the edits.
    fillSyncWizardDefaults(paths, SyncWizardFlow::currentFolder(), context_.settings->getDDLFileExt());
    edDdlPath->setText(QString::fromStdWString(paths.script));
    edExpPath->setText(QString::fromStdWString(paths.exportFile));
    edLdrPath->setText(QString::fromStdWString(paths.loaderFolder));
    if (!keepPage_)
        flow_.setPage(SyncPage::Method);
    // Setting the page in flow_ alone does not move the stack. This must also come before the
    // focus is set below, because an edit on a hidden page cannot take it.
    pagesPageChanged();
    if (!keepPage_)
        return;
    // Open again after a failed product: its path is there to be changed.
    QLineEdit* path = nullptr;
    switch (flow_.page()) {
    case SyncPage::DdlScript:
        path = edDdlPath;
        break;
    case SyncPage::ExportFile:
        path = edExpPath;
        break;
    case SyncPage::LoaderFolder:
        path = edLdrPath;
        break;
    case SyncPage::Method:
    case SyncPage::ArchiveMethod:
        break;
    }
    if (path != nullptr) {
        // With the whole path selected, typing replaces it at once.
        path->setFocus();
        path->selectAll();
    }
}

// Makes the dialog follow flow_. Showing a page can raise currentChanged, whose handler calls this
// method again; by then both pages agree, so the inner call only sets the buttons and the
// recursion ends.
void TSyncWizard::pagesPageChanged()
{
    if (currentPage() != flow_.page())
        showPage(flow_.page());
    setButtons(flow_.buttons());
}

// Moves flow_ first and then the display, the same pattern as btnNextClick; calling showPage
// directly would leave the decision about the page outside flow_.
void TSyncWizard::btnBackClick()
{
    flow_.Back();
    pagesPageChanged();
}

// Both choices are passed whatever page is shown, and flow_ decides which of them matters for the
// step.
void TSyncWizard::btnNextClick()
{
    flow_.Next(syncMethodOfItem(rgSyncMethod->itemIndex()), archiveTypeOfItem(rgArchiveType->itemIndex()));
    pagesPageChanged();
}

// Finish only validates the path and closes the dialog; the product is written afterwards by
// RunWizard. Each page with a path has its own check, and the pages without one ignore the click.
void TSyncWizard::btnFinishClick()
{
    QLineEdit* edit = nullptr;
    std::optional<std::wstring> path;
    switch (flow_.page()) {
    case SyncPage::DdlScript:
        edit = edDdlPath;
        path = flow_.checkScriptPath(edit->text().toStdWString());
        break;
    case SyncPage::ExportFile:
        edit = edExpPath;
        path = flow_.checkExportPath(edit->text().toStdWString());
        break;
    case SyncPage::LoaderFolder:
        edit = edLdrPath;
        path = flow_.checkLoaderFolder(edit->text().toStdWString());
        break;
    case SyncPage::Method:
    case SyncPage::ArchiveMethod:
        return;
    }
    // Without an approved path the dialog stays open on this page, with the user's text untouched.
    if (!path)
        return;
    // The check may return a path that differs from the typed one. It has to go back into the
    // edit, because WriteProduct and the request builders read the edits and not this local value.
    edit->setText(QString::fromStdWString(*path));
    accept();
}

// Shared by the script and export pages. The dialog opens at the path already entered when its
// folder exists, otherwise in the current folder with no file name proposed. Cancelling leaves the
// edit as it was.
void TSyncWizard::browseFile(QLineEdit* edit, const std::wstring& title, const std::wstring& ext,
                             const std::wstring& filter)
{
    FileDialogRequest request;
    request.parent = this;
    request.title = title;
    request.filter = filter;
    request.defaultSuffix = ext;
    const std::wstring text = edit->text().toStdWString();
    const std::wstring folder = syncFolderPart(text);
    if (!text.empty() && !folder.empty() && QFileInfo(QString::fromStdWString(folder)).isDir()) {
        request.folder = folder;
        // Relies on the folder part being the beginning of the text, separator included. For
        // "C:\out\sync.sql" with the folder "C:\out\", 7 characters are cut off and "sync.sql"
        // remains as the file name.
        request.fileName = text.substr(folder.size());
    } else {
        request.folder = SyncWizardFlow::currentFolder();
    }
    std::wstring chosen;
    if (context_.fileDialogs->chooseSaveFile(request, chosen))
        edit->setText(QString::fromStdWString(chosen));
}

void TSyncWizard::btnDdlBrowseClick()
{
    const std::wstring ext = context_.settings->getDDLFileExt();
    browseFile(edDdlPath, L"Create DDL Synchronization Script As", ext, syncScriptFilter(ext));
}

// The extension serves twice, as the suffix for a name typed without one and as the source of the
// file filter.
void TSyncWizard::btnExpBrowseClick()
{
    const std::wstring ext = context_.settings->getDMPFileExt();
    browseFile(edExpPath, L"Create Export Archive As", ext, syncExportFilter(ext));
}

// Uses the save dialog to pick a folder path, so the whole text of the edit is tried as the start
// folder and is not split into folder and name. The chosen path is checked only at Finish.
void TSyncWizard::btnLdrBrowseClick()
{
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Create Archive In";
    request.filter = L"All files|*.*";
    const QString text = edLdrPath->text();
    request.folder = !text.isEmpty() && QFileInfo(text).isDir() ? text.toStdWString() : SyncWizardFlow::currentFolder();
    std::wstring chosen;
    if (context_.fileDialogs->chooseSaveFile(request, chosen))
        edLdrPath->setText(QString::fromStdWString(chosen));
}

// Returns true only when a product was written. Cancelling, a run that flow_ refuses and an
// outcome of NotWritten all give false, while Failed goes round the loop again until the user
// succeeds or cancels.
bool TSyncWizard::RunWizard()
{
    // Fetched before the dialog opens, so a run that cannot start never shows the wizard.
    delta_ = flow_.checkRun();
    if (delta_ == nullptr)
        return false;
    // A leftover true from an earlier failed run would open this one on the old page.
    keepPage_ = false;
    for (;;) {
        if (exec() != QDialog::Accepted)
            return false;
        const SyncOutcome outcome = WriteProduct();
        if (outcome != SyncOutcome::Failed)
            return outcome == SyncOutcome::Written;
        // The message said why; the wizard opens again where its path is chosen, above the message window
        // that holds the log.
        keepPage_ = true;
        // The next exec has not shown the dialog yet, so raising it right here would come too
        // early. A timer of 0 fires once the event loop inside exec is running, and lifts the
        // wizard above the log window that WriteProduct brought forward.
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
        });
    }
}

// Writes the product chosen in the controls and reports it in the status bar. Failed and
// NotWritten share the same status text; the difference between them matters only to RunWizard,
// which repeats after the first and stops after the second.
SyncOutcome TSyncWizard::WriteProduct()
{
    TLogWindow& log = ensureLogWindow(context_);
    log.OutStream.clear();
    window_.ClearStatusText();
    SyncOutcome outcome = SyncOutcome::NotWritten;
    std::wstring result;
    if (syncMethodOfItem(rgSyncMethod->itemIndex()) == kSyncMethodScript) {
        // The script's log window is open while the script is being made. The archive branch does
        // not open it, so there it appears only if something was logged.
        log.show();
        outcome = CreateDdlUpdateScript();
        result = outcome == SyncOutcome::Written
                     ? L"DDL script \"" + edDdlPath->text().toStdWString() + L"\" created successfully"
                     : std::wstring(L"DDL script not created");
    } else {
        outcome = CreateSyncArchive();
        const bool written = outcome == SyncOutcome::Written;
        const bool exportArchive = archiveTypeOfItem(rgArchiveType->itemIndex()) == kArchiveTypeExport;
        result = exportArchive
                     ? (written ? L"Export archive files written beside \"" + edExpPath->text().toStdWString() + L"\""
                                : std::wstring(L"Export archive not created"))
                     : (written ? L"SQL*Loader archive created in \"" + edLdrPath->text().toStdWString() + L"\""
                                : std::wstring(L"SQL*Loader archive not created"));
    }
    // Flushed before the log is examined, so that text still held in the stream counts when the
    // code decides whether to show the window.
    log.OutStream.flush();
    // A step's log is its result: shown in front, also when the window was open behind the main window.
    if (!log.memLog->document()->isEmpty()) {
        log.show();
        log.raise();
        log.activateWindow();
        // A logged run thus ends as, for example: SQL*Loader archive not created (see the Message
        // Window).
        result += L" (see the Message Window)";
    }
    window_.SetStatusText(result);
    return outcome;
}

// Copies the controls of the script page into a plain structure, so the writer does not depend on
// widgets. Disabled boxes are read like the others and deliver their fixed state.
SyncScriptChoices TSyncWizard::scriptChoices() const
{
    SyncScriptChoices choices;
    choices.path = edDdlPath->text().toStdWString();
    choices.codePage = selectedCodePage();
    choices.validationScript = cbValidationScript->isChecked();
    choices.preserveData = cbIntPreserve->isChecked();
    choices.avoidGeneratedNames = cbAvoidGeneratedNames->isChecked();
    choices.warnOnNonPortable = cbWarnOnNonPortable->isChecked();
    // The groups' items stand in the order of the policies' values.
    choices.clusterEscalation = static_cast<delta::ClusterEscalationPolicy>(rgClusterEscalation->itemIndex());
    choices.dbLinkPasswords = cbDBLinkPasswords->isChecked();
    choices.forceConstraintValidate = cbForceConValidate->isChecked();
    choices.forceDropColumnDefaults = cbForceDropColumnDefaults->isChecked();
    choices.setDroppedUnused = cbSetDroppedToUnused->isChecked();
    choices.preferFastCopy = cbPreferFastCopy->isChecked();
    // "Tables Only" is item 1 and so becomes the logging choice with the value 1.
    choices.logging = static_cast<delta::LoggingChoice>(rgUseLogging->itemIndex());
    choices.blockAttributes = cbBlockAttributes->isChecked();
    choices.storage = cbStorage->isChecked();
    choices.placement = cbPlacement->isChecked();
    return choices;
}

// Fills both paths whatever the archive type is; archiveType tells which kind was chosen.
SyncArchiveRequest TSyncWizard::archiveRequest() const
{
    SyncArchiveRequest request;
    request.archiveType = archiveTypeOfItem(rgArchiveType->itemIndex());
    request.exportPath = edExpPath->text().toStdWString();
    request.loaderFolder = edLdrPath->text().toStdWString();
    // The encoding box stands on the script page, so an archive uses whatever is selected there,
    // at first the entry that the settings proposed.
    request.codePage = selectedCodePage();
    request.options.verboseLogging = cbVerboseLoggingForArchiver->isChecked();
    request.options.substituteSchemaNames = cbUidSubstitution->isChecked();
    return request;
}

// The orvo:: prefix is required: inside the class the plain name finds this method, which hides
// the free function of the same name.
SyncOutcome TSyncWizard::CreateDdlUpdateScript()
{
    return orvo::CreateDdlUpdateScript(context_, *delta_, flow_.workingSession(), syncScriptRequest(scriptChoices()),
                                       ensureLogWindow(context_).OutStream);
}

// The archive writer needs an open connection, whereas the script writer is handed the working
// session as it stands. The session is therefore looked up again at this point, after the user has
// spent time in the dialog.
SyncOutcome TSyncWizard::CreateSyncArchive()
{
    ora::OraSession* session = liveSyncSession(context_.databaseSessions.get(), flow_.workingSession());
    if (session == nullptr) {
        // No other path helps here: the wizard is not shown again.
        context_.messages->show(MessageType::Error, L"No session or DBI connection open.", mbOK | mbHelp,
                                kHelpNoSession);
        // Failed would make RunWizard open the wizard again; NotWritten ends the run with false.
        return SyncOutcome::NotWritten;
    }
    return orvo::CreateSyncArchive(context_, *delta_, *session->getConnection(), archiveRequest(),
                                   ensureLogWindow(context_).OutStream);
}

} // namespace orvo
