/*
 * Asks for a target file, schemas and object types on three pages, then saves a frame's database
 * as a snapshot under the progress dialog. SaveSnapshot is the entry: it remembers the frame,
 * loads the state and repeats the dialog and RunSave until the save succeeds or is given up. The
 * choices live in state_, not in the controls, except for the archive name. Handlers pass the
 * user's action to state_, and most then call showState to copy the result back. Since Next and
 * Finish read the database through frame_, the dialog has to be opened through SaveSnapshot.
 */
#include "workspace/TSaveSnapshotWizard.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/FileDialogService.h"
#include "app/TApplicationSettings.h"
#include "app/TProgressForm.h"
#include "dbi/Timestamp.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "workspace/DbSave.h"
#include "workspace/DbViewRules.h"
#include "workspace/TDbViewFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvo {

namespace {

QString qStringOf(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring currentDirectory()
{
    return QDir::currentPath().toStdWString();
}

/// The row's buttons carry no control names; Back and Next their accelerators.
WizardButtonRow saveSnapshotButtonRow()
{
    return WizardButtonRow{}.withoutNames().withAccelerators(false);
}

} // namespace

// The page builders create the controls that showState writes to, and showState touches those of
// all three pages whichever is visible, so every page is built here, up front. The context's
// message service must already exist, as state_ takes it by dereferencing. The member now holds
// the time function that RunSave calls for a missing archive timestamp.
TSaveSnapshotWizard::TSaveSnapshotWizard(AppContext& context, QWidget* parent)
    : WizardShellOf(context, parent, kHelpSnapshotObjects), now(&dbi::Timestamp::now), context_(context),
      state_(*context.messages)
{
    setObjectName(QStringLiteral("SaveSnapshotWizard"));
    setWindowTitle(QStringLiteral("Save Database Snapshot"));
    addPage(SnapshotPage::Filename, createFilenamePage(),
            SaveSnapshotWizardState::HelpContextOf(SnapshotPage::Filename));
    addPage(SnapshotPage::Schemas, createSchemasPage(), SaveSnapshotWizardState::HelpContextOf(SnapshotPage::Schemas));
    addPage(SnapshotPage::Objects, createObjectsPage(), SaveSnapshotWizardState::HelpContextOf(SnapshotPage::Objects));
    addButtonRow(saveSnapshotButtonRow());

    connect(btnBack, &QPushButton::clicked, this, &TSaveSnapshotWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TSaveSnapshotWizard::btnNextClick);
    connect(btnFinish, &QPushButton::clicked, this, &TSaveSnapshotWizard::btnFinishClick);
    resize(560, 420);
}

TSaveSnapshotWizard::~TSaveSnapshotWizard() = default;

QWidget* TSaveSnapshotWizard::createFilenamePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Filename"));
    cbZipped = new QCheckBox(QStringLiteral("As a Zip Archive"), page);
    edArchiveName = new QLineEdit(page);
    edPath = new QLineEdit(page);
    btnBrowse = new QPushButton(QStringLiteral("Browse"), page);
    // Push buttons in a QDialog are auto-default, so without this Enter in one of the edits could
    // press Browse.
    btnBrowse->setAutoDefault(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("You are about to write the current snapshot to a file as XML."), page));
    layout->addWidget(cbZipped);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Enter the archive name (optional):"), page));
    layout->addWidget(edArchiveName);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Enter the name of the snapshot file to be created:"), page));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(edPath, 1);
    pathRow->addWidget(btnBrowse);
    layout->addLayout(pathRow);
    layout->addSpacing(16);
    auto* hint = new QLabel(
        QStringLiteral("Click Finish to write the file.  Click Next> if you wish to filter object types and schemas."),
        page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch(1);

    // The clicked signal comes from the user's action and not from setChecked, so showState can
    // set the box without calling this handler again.
    connect(cbZipped, &QCheckBox::clicked, this, &TSaveSnapshotWizard::cbZippedClick);
    // Unlike clicked, textChanged also fires when code sets the text, which is why showState
    // blocks the edit's signals.
    connect(edPath, &QLineEdit::textChanged, this, &TSaveSnapshotWizard::edPathChange);
    connect(btnBrowse, &QPushButton::clicked, this, &TSaveSnapshotWizard::btnBrowseClick);
    return page;
}

QWidget* TSaveSnapshotWizard::createSchemasPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Schemas"));
    clbSchemas = new QListWidget(page);
    clbSchemas->setContextMenuPolicy(Qt::CustomContextMenu);
    menuSchemas = new QMenu(clbSchemas);
    QAction* miSelectAllSchemas = menuSchemas->addAction(QStringLiteral("Select &All"));
    QAction* miUnselectAllSchemas = menuSchemas->addAction(QStringLiteral("&Unselect All"));
    btnSelectAllSchemas = new QPushButton(QStringLiteral("Select All"), page);
    btnUnselectAllSchemas = new QPushButton(QStringLiteral("Unselect All"), page);
    btnSelectAllSchemas->setAutoDefault(false);
    btnUnselectAllSchemas->setAutoDefault(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Select those schemas that are to be included."), page));
    auto* row = new QHBoxLayout;
    row->addWidget(clbSchemas, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(btnSelectAllSchemas);
    side->addWidget(btnUnselectAllSchemas);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);

    // This signal fires for every change to an item, including text and check marks set by code,
    // so showState has to block the list while it fills it.
    connect(clbSchemas, &QListWidget::itemChanged, this, &TSaveSnapshotWizard::clbSchemasItemChanged);
    // For a scrolling list the position arrives in the coordinates of its viewport, so the
    // viewport, not the list, maps it to the screen.
    connect(clbSchemas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { menuSchemas->popup(clbSchemas->viewport()->mapToGlobal(position)); });
    // The menu entries and the two buttons share one path through the state, so they cannot drift
    // apart.
    connect(miSelectAllSchemas, &QAction::triggered, this, [this] { CheckAllSchemas(true); });
    connect(miUnselectAllSchemas, &QAction::triggered, this, [this] { CheckAllSchemas(false); });
    connect(btnSelectAllSchemas, &QPushButton::clicked, this, [this] { CheckAllSchemas(true); });
    connect(btnUnselectAllSchemas, &QPushButton::clicked, this, [this] { CheckAllSchemas(false); });
    return page;
}

// Creates the check box for one option and files it in boxes_ under its enum value. showState goes
// through every index below kSnapshotBoxCount without a null check, so a new SnapshotBox value
// needs its own addBox call. The box starts without a parent; the layout it is added to gives it
// one.
QCheckBox* TSaveSnapshotWizard::addBox(SnapshotBox which, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    boxes_[static_cast<int>(which)] = box;
    // The lambda captures the enum value, which lets a single handler serve all the boxes.
    connect(box, &QCheckBox::clicked, this, [this, which](bool checked) { boxClick(which, checked); });
    return box;
}

QWidget* TSaveSnapshotWizard::createObjectsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Objects"));

    auto* schemaTypes = new QGroupBox(QStringLiteral("Schema Object Types"), page);
    auto* schemaGrid = new QGridLayout(schemaTypes);
    const std::pair<SnapshotBox, const char*> schemaBoxes[] = {
        {SnapshotBox::PrivateSynonyms, "Private Synonyms"},
        {SnapshotBox::PrivateDatabaseLinks, "Private Database Links"},
        {SnapshotBox::SchemaTriggers, "Schema Triggers"},
        {SnapshotBox::Libraries, "Libraries"},
        {SnapshotBox::Sequences, "Sequences"},
        {SnapshotBox::Tables, "Tables, Clusters, Indexes, MViews"},
        {SnapshotBox::Views, "Views"},
        {SnapshotBox::ObjectTriggers, "Table / View Triggers"},
        {SnapshotBox::UDTs, "User Defined Types"},
        {SnapshotBox::ProgramUnits, "Procedures and Packages"},
    };
    int index = 0;
    for (const auto& [which, caption] : schemaBoxes) {
        // Fills the grid down the columns, five boxes to each: index 6, "Views", gives row 6 % 5 =
        // 1 and column 6 / 5 = 1. The order of the array is therefore the order on screen.
        schemaGrid->addWidget(addBox(which, caption), index % 5, index / 5);
        ++index;
    }

    auto* databaseTypes = new QGroupBox(QStringLiteral("Database Object Types"), page);
    auto* databaseLayout = new QVBoxLayout(databaseTypes);
    databaseLayout->addWidget(addBox(SnapshotBox::PublicSynonyms, "Public Synonyms"));
    databaseLayout->addWidget(addBox(SnapshotBox::PublicDatabaseLinks, "Public Database Links"));
    databaseLayout->addWidget(addBox(SnapshotBox::DatabaseTriggers, "Database Triggers"));
    databaseLayout->addWidget(addBox(SnapshotBox::Directories, "Directories"));

    auto* options = new QGroupBox(QStringLiteral("Object Options"), page);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(addBox(SnapshotBox::BlockAttributes, "Block Attributes"));
    optionsLayout->addWidget(addBox(SnapshotBox::SegmentStorage, "Storage"));
    optionsLayout->addWidget(addBox(SnapshotBox::Placement, "Placement"));
    optionsLayout->addWidget(addBox(SnapshotBox::Partitioning, "Partitioning"));
    optionsLayout->addWidget(addBox(SnapshotBox::Grants, "Grants"));
    optionsLayout->addWidget(addBox(SnapshotBox::LnkPasswords, "Database Link Passwords"));

    auto* lower = new QHBoxLayout;
    lower->addWidget(databaseTypes);
    lower->addWidget(options);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(schemaTypes);
    layout->addLayout(lower);
    layout->addStretch(1);
    return page;
}

// ---- the run

bool TSaveSnapshotWizard::SaveSnapshot(TDbViewFrame* frame)
{
    // Set before FormShow and exec, because FormShow and the button handlers reach the database
    // through this pointer without checking it.
    frame_ = frame;
    schema::Database* database = frame != nullptr ? frame->GetDatabase() : nullptr;
    // Without a frame or a database the wizard is not shown at all, and the caller gets the same
    // false as for a cancelled save.
    if (database == nullptr)
        return false;
    // The archive name goes directly between database and edit, bypassing state_. As showState
    // leaves this edit alone, a name typed before a failed run is still there when the wizard
    // opens again.
    edArchiveName->setText(qStringOf(database->getArchiveName()));
    FormShow();
    // Only prFailed goes round again. Closing the dialog or a cancelled run returns false, and a
    // successful one returns true. FormShow stays outside the loop so that a retry does not load
    // the starting values over the user's choices.
    for (;;) {
        if (exec() != QDialog::Accepted)
            return false;
        const ProgressResult result = RunSave(*frame, *database);
        if (result != prFailed)
            return result == prSucceeded;
        // The worker's message said why; the wizard opens again where the file is chosen.
        state_.Reopen();
        // Called without focus, since the zero-delay timer below sets it. The timer needs a
        // running event loop, which the next exec() supplies after showing the dialog.
        showState();
        // Once shown: the file is there to be changed.
        QTimer::singleShot(0, edPath, [this] {
            edPath->setFocus();
            edPath->selectAll();
        });
    }
}

// Writes the snapshot for the wizard's final state and updates the frame only on success. The
// archive name and timestamp are set on the database before the worker is made and are not taken
// back if the run fails or is cancelled.
ProgressResult TSaveSnapshotWizard::RunSave(TDbViewFrame& frame, schema::Database& database)
{
    // Without a clock both readings are 0, so the status line is built from an elapsed time
    // between two equal values.
    const std::uint32_t start = context_.clock ? context_.clock->milliseconds() : 0;
    database.setArchiveName(edArchiveName->text().toStdWString());
    // Only a missing timestamp is filled in; one that the database already carries, for example
    // from a failed first attempt, is kept.
    if (database.getArchiveTimestamp().isNull())
        database.setArchiveTimestamp(now());

    TProgressForm* progress = context_.progressForm.get();
    // Both are needed below: the worker takes the settings by dereferencing, and the progress
    // dialog runs it. Returning prCancelled rather than prFailed ends the loop in SaveSnapshot
    // instead of opening the wizard again.
    if (progress == nullptr || context_.settings == nullptr)
        return prCancelled;
    progress->setWindowTitle(QStringLiteral("Saving database snapshot"));
    auto worker = std::make_unique<DbSave>(state_.path(), database, state_.GetContentMask(), *context_.settings);
    // A null filter means that none is set on the worker. The filter has to be in place before
    // RunThread, which takes ownership and leaves the local pointer empty.
    if (const sql::IdentifierSet* filter = state_.SchemaFilter())
        worker->SetSchemaFilter(filter);
    const ProgressResult result = progress->RunThread(std::move(worker));
    // On this path the frame keeps its previous file, display name and modified flag, so unsaved
    // changes still count as unsaved.
    if (result != prSucceeded) {
        frame.showStatus(L"Operation cancelled");
        return result;
    }

    // FormShow hands this file to the state on the next save, so the frame must learn the path
    // that was really written.
    frame.SetSnapshotFile(state_.path());
    frame.SetSnapshotDisplayName(state_.DisplayName());
    frame.SetModified(false);
    const std::uint32_t end = context_.clock ? context_.clock->milliseconds() : 0;
    frame.showStatus(completedStatus(L"Snapshot saved", Clock::elapsed(start, end)));
    return prSucceeded;
}

// Loads state_ for a new save from the frame, the settings and the current directory. Without
// settings, the archive is not zipped by default and the state keeps the extension it already had.
void TSaveSnapshotWizard::FormShow()
{
    if (context_.settings != nullptr)
        state_.setSnapshotExtension(context_.settings->getSNPFileExt());
    const bool zippedDefault = context_.settings != nullptr && context_.settings->getSaveSnapshotsZipped();
    state_.FormShow(*frame_->GetDatabase(), frame_->GetSnapshotFile(), zippedDefault, currentDirectory());
    showState(true);
}

// ---- handlers

void TSaveSnapshotWizard::btnNextClick()
{
    // The state decides which page follows and whether the move is allowed; the handler only shows
    // the outcome and moves the focus to the button the state names.
    state_.Next(*frame_->GetDatabase());
    showState(true);
}

void TSaveSnapshotWizard::btnBackClick()
{
    state_.Back();
    showState(true);
}

void TSaveSnapshotWizard::btnFinishClick()
{
    // False keeps the wizard open, and showState runs in both cases so that whatever Finish
    // changed becomes visible. Nothing is written here: accept() ends exec(), and SaveSnapshot
    // then starts the run.
    const bool finished = state_.Finish(*frame_->GetDatabase());
    showState();
    if (finished)
        accept();
}

void TSaveSnapshotWizard::btnBrowseClick()
{
    if (context_.fileDialogs == nullptr)
        return;
    // Missing settings count as permission to change the working directory.
    const bool alter = context_.settings == nullptr || context_.settings->getAlterWorkingDir();
    FileDialogRequest request = state_.BrowseRequest(currentDirectory(), alter);
    request.parent = this;
    std::wstring path;
    // Cancelling the file dialog leaves the path and the rest of the state untouched.
    if (!context_.fileDialogs->chooseSaveFile(request, path))
        return;
    state_.BrowseChosen(path);
    showState();
}

void TSaveSnapshotWizard::cbZippedClick(bool checked)
{
    state_.cbZippedClick(checked);
    showState();
}

void TSaveSnapshotWizard::edPathChange(const QString& text)
{
    // Runs for each edit of the text, so the buttons follow the path while it is being typed.
    state_.edPathChange(text.toStdWString());
    showState();
}

void TSaveSnapshotWizard::boxClick(SnapshotBox which, bool checked)
{
    state_.ClickBox(which, checked);
    // All boxes are shown again, not just the clicked one, so a change the state makes to other
    // boxes appears too.
    showState();
}

void TSaveSnapshotWizard::CheckAllSchemas(bool checked)
{
    // Changes the state first and lets showState tick the rows; with the list's signals blocked,
    // clbSchemasItemChanged does not run once per row.
    state_.CheckAllSchemas(checked);
    showState();
}

void TSaveSnapshotWizard::clbSchemasItemChanged(QListWidgetItem* item)
{
    // The row number serves as the index into the state's schemas, which works because showState
    // lists them in that order and the list must not be sorted separately. No showState is needed,
    // as the item already shows its new mark.
    state_.SetSchemaChecked(static_cast<std::size_t>(clbSchemas->row(item)), item->checkState() == Qt::Checked);
}

// Copies the whole state into the controls, whichever page is visible, so a handler need not know
// what its action changed. The focus moves only on request; otherwise typing a path or ticking a
// box would lose it to a button.
void TSaveSnapshotWizard::showState(bool withFocus)
{
    // Without the blockers, setText would call edPathChange, which calls showState again, and
    // filling the list would report each row as a user's change. They end with the function, on
    // the early return as well.
    const QSignalBlocker blockPath(edPath);
    const QSignalBlocker blockSchemas(clbSchemas);
    const QString path = qStringOf(state_.path());
    // Setting the text moves the cursor to the end, so equal text is left alone; otherwise typing
    // in the middle of a path would make the cursor jump after each character.
    if (edPath->text() != path)
        edPath->setText(path);
    cbZipped->setChecked(state_.zipped());

    const auto& schemas = state_.schemas();
    // Items are created again only when the number of schemas differs. The loop below rewrites
    // every name and mark, so three schemas replaced by three others still come out right, and the
    // scroll position survives an ordinary refresh.
    if (clbSchemas->count() != static_cast<int>(schemas.size())) {
        clbSchemas->clear();
        for (const auto& entry : schemas) {
            auto* item = new QListWidgetItem(qStringOf(entry.first.toString()), clbSchemas);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    for (int row = 0; row < clbSchemas->count(); ++row) {
        QListWidgetItem* item = clbSchemas->item(row);
        const auto& entry = schemas[static_cast<std::size_t>(row)];
        item->setText(qStringOf(entry.first.toString()));
        item->setCheckState(entry.second ? Qt::Checked : Qt::Unchecked);
    }

    for (int index = 0; index < kSnapshotBoxCount; ++index) {
        const BoxState& box = state_.box(static_cast<SnapshotBox>(index));
        boxes_[static_cast<std::size_t>(index)]->setChecked(box.checked);
        boxes_[static_cast<std::size_t>(index)]->setEnabled(box.enabled);
    }

    showPage(state_.page());
    setButtons({state_.backEnabled(), state_.nextEnabled(), state_.finishEnabled()});
    if (!withFocus)
        return;
    // Comes after setButtons because a disabled button cannot take the focus: the one chosen here
    // may have been enabled only a moment ago.
    switch (state_.focus()) {
    case WizardFocus::Next:
        btnNext->setFocus();
        break;
    case WizardFocus::Browse:
        btnBrowse->setFocus();
        break;
    case WizardFocus::Finish:
        btnFinish->setFocus();
        break;
    case WizardFocus::Back:
        btnBack->setFocus();
        break;
    }
}

} // namespace orvo
