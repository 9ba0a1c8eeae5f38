/*
 * Runs the modal dialog in which a user picks a session, ticks schemas and chooses object types
 * for a capture. Decisions live in state_; handlers pass the user's action to it, usually have it
 * recompute the buttons, then copy the result back to the widgets with showState. Showing the
 * dialog resets the state and fills the session list, while the schema list is read from the
 * database when Next leaves the first page or the owners-only box is clicked. Programmatic widget
 * updates run with signals blocked, so they do not come back as user clicks. Sessions belong to
 * the application's session list; the rows here hold plain pointers to them.
 */
#include "workspace/TCaptureWizard.h"

#include "app/AppContext.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TMainForm.h"
#include "capture/DbCapture.h"
#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/OraSession.h"
#include "foundation/HelpContexts.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <vector>

namespace orvo {

namespace {

// Item data role under which a session row keeps its OraSession pointer, stored as a quintptr;
// LoadSessions writes it and sessionOf reads it back.
constexpr int kSessionRole = Qt::UserRole;

QString toQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Plain text format keeps Qt from guessing rich text, so characters such as "<" in a prompt appear
// literally.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Reverses the cast made in LoadSessions. A null item gives null, and so does a row without the
// role, because an empty QVariant converts to 0. The pointer is not checked against the open
// sessions, so rows must be rebuilt after a session closes.
ora::OraSession* sessionOf(const QListWidgetItem* item)
{
    return item == nullptr ? nullptr : reinterpret_cast<ora::OraSession*>(item->data(kSessionRole).value<quintptr>());
}

/// The row's buttons carry no control names; Back, Next and Finish their accelerators.
WizardButtonRow captureButtonRow()
{
    return WizardButtonRow{}.withoutNames().withAccelerators();
}

} // namespace

// Passes the setting through DbCapture's setter and returns what its getter then reports, so
// callers should use the result rather than the raw setting. LoadSchemas needs it just for the
// CatalogViews source.
std::wstring checkedCatalogPrefixDba(const std::wstring& setting, ora::OraSession* session, std::wostream* log)
{
    // The capture owns the prefix rule; a capture object that never runs applies it here.
    schema::DbCapture rule(log, session);
    rule.setCatalogPrefixDba(setting);
    return rule.getCatalogPrefixDba();
}

// Builds the pages and wires the buttons, but loads no sessions or schemas; that waits for
// FormShow, which runs each time the dialog is shown by the program.
TCaptureWizard::TCaptureWizard(AppContext& context, QWidget* parent)
    : WizardShellOf(context, parent, kHelpCaptureWizard), context_(context)
{
    setObjectName(QStringLiteral("CaptureWizard"));
    addPage(CapturePage::Session, createSessionPage(), CaptureWizardState::HelpContextOf(CapturePage::Session));
    addPage(CapturePage::Schema, createSchemaPage(), CaptureWizardState::HelpContextOf(CapturePage::Schema));
    addPage(CapturePage::Objects, createObjectsPage(), CaptureWizardState::HelpContextOf(CapturePage::Objects));
    addButtonRow(captureButtonRow());
    // Holds until the first showState, which sets the button from state_.finishEnabled().
    btnFinish->setEnabled(false);

    connect(btnBack, &QPushButton::clicked, this, &TCaptureWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TCaptureWizard::btnNextClick);
    // Finish goes straight to accept without a handler in between, so finishEnabled() is what
    // keeps an incomplete choice from ending the dialog.
    connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
    resize(432, 369);
}

TCaptureWizard::~TCaptureWizard() = default;

// Creates the wizard on the first call and hands back the same object afterwards, owned by the
// context. Since the object is reused, anything that must start fresh for a run has to be reset in
// FormShow, not in the constructor.
TCaptureWizard& TCaptureWizard::Instance(AppContext& context)
{
    if (!context.captureWizard)
        context.captureWizard = std::make_unique<TCaptureWizard>(context);
    // The cast relies on context.captureWizard holding nothing but a TCaptureWizard.
    return static_cast<TCaptureWizard&>(*context.captureWizard);
}

QWidget* TCaptureWizard::createSessionPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Session"));
    lbSessions = new QListWidget(page);
    lbSessions->setObjectName(QStringLiteral("lbSessions"));
    lbSessions->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses in a list widget arrive at its viewport, so the filter goes there. lbSessions
    // must already be set at this point, because eventFilter dereferences it.
    lbSessions->viewport()->installEventFilter(this);
    btnNew = new QPushButton(QStringLiteral("New Connection"), page);
    // Buttons in a QDialog are auto-default unless told otherwise; turning that off keeps Enter
    // from opening a connection when this button has the focus.
    btnNew->setAutoDefault(false);

    menuSessions = new QMenu(this);
    miNew = menuSessions->addAction(QStringLiteral("&Connect"));
    miCloseSession = menuSessions->addAction(QStringLiteral("Close"));
    miCloseAllSessions = menuSessions->addAction(QStringLiteral("Close &All"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Select the session to use for capturing the database definitions. "
                                             "Click New Connection to establish a new session."),
                              page));
    layout->addWidget(wrapped(QStringLiteral("If you wish to capture multiple schema then you must choose  a session "
                                             "which has DBA style privileges."),
                              page));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Sessions"), page));
    layout->addWidget(lbSessions, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnNew);
    layout->addLayout(row);

    // Keyboard and mouse selection both arrive here. The filling_ test ignores changes made while
    // LoadSessions rebuilds the rows, which would otherwise switch the current session.
    connect(lbSessions, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling_)
            lbSessionsClick();
    });
    connect(lbSessions, &QListWidget::itemDoubleClicked, this, [this] { lbSessionsDblClick(); });
    // Enabled states are refreshed before exec, which blocks until the menu closes. The position
    // is in viewport coordinates, hence the mapping through the viewport rather than the list.
    connect(lbSessions, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        menuSessionsPopup();
        menuSessions->exec(lbSessions->viewport()->mapToGlobal(position));
    });
    connect(btnNew, &QPushButton::clicked, this, &TCaptureWizard::btnNewClick);
    connect(miNew, &QAction::triggered, this, &TCaptureWizard::btnNewClick);
    connect(miCloseSession, &QAction::triggered, this, &TCaptureWizard::miCloseSessionClick);
    connect(miCloseAllSessions, &QAction::triggered, this, &TCaptureWizard::miCloseAllSessionsClick);
    return page;
}

QWidget* TCaptureWizard::createSchemaPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Schema"));
    clbSchemas = new QListWidget(page);
    clbSchemas->setObjectName(QStringLiteral("clbSchemas"));
    clbSchemas->setContextMenuPolicy(Qt::CustomContextMenu);
    btnSelectAllSchemas = new QPushButton(QStringLiteral("Select All"), page);
    btnUnselectAllSchemas = new QPushButton(QStringLiteral("Unselect All"), page);
    for (QPushButton* button : {btnSelectAllSchemas, btnUnselectAllSchemas})
        button->setAutoDefault(false);
    cbObjectOwnersOnly = new QCheckBox(QStringLiteral("Show Object Owners Only"), page);
    cbObjectOwnersOnly->setObjectName(QStringLiteral("cbObjectOwnersOnly"));
    cbObjectOwnersOnly->setChecked(true);

    menuSchemas = new QMenu(this);
    miSelectAllSchemas = menuSchemas->addAction(QStringLiteral("Select &All"));
    miUnselectAllSchemas = menuSchemas->addAction(QStringLiteral("&Unselect All"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Select those schemas that you wish to capture."), page));
    auto* body = new QHBoxLayout;
    body->addWidget(clbSchemas, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(btnSelectAllSchemas);
    side->addWidget(btnUnselectAllSchemas);
    side->addStretch(1);
    body->addLayout(side);
    layout->addLayout(body, 1);
    layout->addWidget(cbObjectOwnersOnly);

    // Qt emits itemChanged for any change to an item, including a check state set by code, so
    // showSchemas has to block signals while it fills the list.
    connect(clbSchemas, &QListWidget::itemChanged, this, &TCaptureWizard::clbSchemasItemChanged);
    connect(clbSchemas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { menuSchemas->exec(clbSchemas->viewport()->mapToGlobal(position)); });
    connect(btnSelectAllSchemas, &QPushButton::clicked, this, [this] { SetAllSchemasChecked(true); });
    connect(btnUnselectAllSchemas, &QPushButton::clicked, this, [this] { SetAllSchemasChecked(false); });
    connect(miSelectAllSchemas, &QAction::triggered, this, [this] { SetAllSchemasChecked(true); });
    connect(miUnselectAllSchemas, &QAction::triggered, this, [this] { SetAllSchemasChecked(false); });
    // Uses clicked, not toggled: setChecked does not emit clicked, so restoring the box from
    // state_ cannot start another database query.
    connect(cbObjectOwnersOnly, &QCheckBox::clicked, this, &TCaptureWizard::cbObjectOwnersOnlyClick);
    return page;
}

// Creates one option box, registers it in boxes_ at its enum value and routes clicks to boxClick.
// showState dereferences every slot below kCaptureBoxCount, so a new CaptureBox value also needs
// an addBox call.
QCheckBox* TCaptureWizard::addBox(CaptureBox which, const char* name, const char* caption, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    boxes_[static_cast<int>(which)] = box;
    connect(box, &QCheckBox::clicked, this, [this, which](bool checked) { boxClick(which, checked); });
    return box;
}

QWidget* TCaptureWizard::createObjectsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Objects"));
    // Left blank here; pagesPageChanged fills in the prompt whenever the Objects page is entered.
    lblMainPrompt = wrapped(QString(), page);
    lblMainPrompt->setObjectName(QStringLiteral("lblMainPrompt"));

    auto* schemaTypes = new QGroupBox(QStringLiteral("Schema Object Types"), page);
    auto* schemaGrid = new QGridLayout(schemaTypes);
    schemaGrid->addWidget(addBox(CaptureBox::PrivateSynonyms, "cbPrivateSynonyms", "Private Synonyms", schemaTypes), 0,
                          0);
    schemaGrid->addWidget(addBox(CaptureBox::PrivateDbLinks, "cbPrivateDbLinks", "Private Database Links", schemaTypes),
                          1, 0);
    schemaGrid->addWidget(addBox(CaptureBox::SchemaTriggers, "cbSchemaTriggers", "Schema Triggers", schemaTypes), 2, 0);
    schemaGrid->addWidget(addBox(CaptureBox::Libraries, "cbLibraries", "Libraries", schemaTypes), 3, 0);
    schemaGrid->addWidget(addBox(CaptureBox::Sequences, "cbSequences", "Sequences", schemaTypes), 4, 0);
    schemaGrid->addWidget(addBox(CaptureBox::Tables, "cbTables", "Tables, Clusters, Indexes, MViews", schemaTypes), 0,
                          1);
    schemaGrid->addWidget(addBox(CaptureBox::Views, "cbViews", "Views", schemaTypes), 1, 1);
    schemaGrid->addWidget(addBox(CaptureBox::ObjectTriggers, "cbObjectTriggers", "Table / View Triggers", schemaTypes),
                          2, 1);
    schemaGrid->addWidget(addBox(CaptureBox::Types, "cbTypes", "User DefinedTypes", schemaTypes), 3, 1);
    schemaGrid->addWidget(addBox(CaptureBox::ProgramUnits, "cbProgramUnits", "Procedures and Packages ", schemaTypes),
                          4, 1);

    auto* databaseTypes = new QGroupBox(QStringLiteral("Database Object Types"), page);
    auto* databaseGrid = new QGridLayout(databaseTypes);
    databaseGrid->addWidget(addBox(CaptureBox::PublicSynonyms, "cbPublicSynonyms", "Public Synonyms", databaseTypes), 0,
                            0);
    databaseGrid->addWidget(
        addBox(CaptureBox::PublicDbLinks, "cbPublicDbLinks", "Public Database Links", databaseTypes), 1, 0);
    databaseGrid->addWidget(
        addBox(CaptureBox::DatabaseTriggers, "cbDatabaseTriggers", "Database Triggers", databaseTypes), 0, 1);
    databaseGrid->addWidget(addBox(CaptureBox::Directories, "cbDirectories", "Directories", databaseTypes), 1, 1);

    auto* options = new QGroupBox(QStringLiteral("Object Options"), page);
    auto* optionsGrid = new QGridLayout(options);
    optionsGrid->addWidget(addBox(CaptureBox::ProgramUnitSource, "cbProgramUnitSource", "Program Unit Source", options),
                           0, 0);
    optionsGrid->addWidget(addBox(CaptureBox::Grants, "cbGrants", "Grants", options), 1, 0);
    optionsGrid->addWidget(addBox(CaptureBox::Partitioning, "cbPartitioning", "Partitioning", options), 0, 1);
    optionsGrid->addWidget(addBox(CaptureBox::TriggerColumns, "cbTriggerColumns", "Trigger Columns", options), 1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblMainPrompt);
    layout->addWidget(schemaTypes);
    layout->addWidget(databaseTypes);
    layout->addWidget(options);
    layout->addStretch(1);
    return page;
}

// Shows the dialog modally and returns true when it ends through accept. FormShow runs from the
// show event inside exec, so choices prepared in state_ before this call are subject to its reset.
bool TCaptureWizard::Execute()
{
    // Without a parent Qt has no window to centre on, so the main form is used. For a main frame
    // at (100,100) sized 1000x800 the centre is (599,499), and a 440x400 dialog frame lands at
    // (380,300).
    if (context_.mainForm != nullptr && parentWidget() == nullptr) {
        QRect area = frameGeometry();
        area.moveCenter(context_.mainForm->frameGeometry().center());
        move(area.topLeft());
    }
    return exec() == QDialog::Accepted;
}

void TCaptureWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow for those would throw away the choices made so far.
    if (!event->spontaneous())
        FormShow();
}

void TCaptureWizard::hideEvent(QHideEvent* event)
{
    // Accept and reject both hide the dialog, so the owners-only choice is stored either way; a
    // spontaneous hide such as minimizing stores nothing.
    if (!event->spontaneous())
        FormHide();
    QDialog::hideEvent(event);
}

bool TCaptureWizard::eventFilter(QObject* watched, QEvent* event)
{
    // lbSessionsMouseDown: a right click selects the item under the pointer, then acts as a click.
    if (watched == lbSessions->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // When the row was not selected, setCurrentItem already triggers lbSessionsClick
            // through the selection signal. The explicit call covers a row that was selected
            // before, where no signal is sent. A press on empty space changes nothing.
            if (QListWidgetItem* item = lbSessions->itemAt(mouse->position().toPoint())) {
                lbSessions->setCurrentItem(item);
                lbSessionsClick();
            }
            // Consumes the right press, so the list's own press handling does not run; the context
            // menu request is a separate event and still arrives.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Starts a run: resets state_, lists the sessions, then shows the page that state_ names. The
// owners-only box starts checked when there are no settings. LoadSessions must precede
// UpdateButtons, since it reports whether a session is selected.
void TCaptureWizard::FormShow()
{
    const bool ownersOnly = context_.settings == nullptr || context_.settings->getShowObjectOwnersOnly();
    state_.FormShow(ownersOnly);
    LoadSessions();
    state_.UpdateButtons();
    showState();
    pagesPageChanged();
}

void TCaptureWizard::FormHide()
{
    if (context_.settings != nullptr)
        context_.settings->setShowObjectOwnersOnly(state_.ownersOnly().checked);
}

// Rebuilds the rows from the open sessions and selects the current one. The handlers that open or
// close sessions call it at once, because existing rows may hold pointers to sessions that are
// gone. With no session manager the list ends up empty and nothing is selected.
void TCaptureWizard::LoadSessions()
{
    // Counterpart of SetLoadedSession in LoadSchemas: after the set of sessions may have changed,
    // the earlier record of whose schemas are loaded is dropped.
    state_.ForgetLoadedSession();
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    {
        filling_ = true;
        const QSignalBlocker blocker(lbSessions);
        lbSessions->clear();
        const ora::OraSession* current = sessions != nullptr ? sessions->GetCurrentSession() : nullptr;
        const int count = sessions != nullptr ? sessions->GetSessionCount() : 0;
        for (int index = 0; index < count; ++index) {
            ora::OraSession* session = sessions->GetSession(index);
            // Passing the list to the constructor appends the row and gives the list ownership, so
            // clear() deletes it later.
            auto* item = new QListWidgetItem(toQString(session->getSessionLabel()), lbSessions);
            item->setData(kSessionRole, QVariant::fromValue(reinterpret_cast<quintptr>(session)));
            if (session == current)
                lbSessions->setCurrentItem(item);
        }
        filling_ = false;
    }
    // Signals were blocked during the fill, so lbSessionsClick did not run and the selection has
    // to be reported to state_ here.
    state_.SetSessionSelected(lbSessions->currentItem() != nullptr && lbSessions->currentItem()->isSelected());
}

// Fills state_ with the schemas the current session can offer and redraws the list. Returns false
// just when a database error has been shown and the dialog rejected; callers must then stop. A
// missing session or connection leaves an empty list and still returns true.
bool TCaptureWizard::LoadSchemas()
{
    state_.ClearSchemas();
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    ora::OraSession* session = sessions != nullptr ? sessions->GetCurrentSession() : nullptr;
    if (session == nullptr || session->getConnection() == nullptr) {
        showSchemas();
        return true;
    }
    try {
        const int serverType = session->getServerVersion().getServerType();
        const int privileges = session->getSessionPrivileges(false);
        const bool useRole = context_.settings == nullptr || context_.settings->getUseSelectCatalogRole();
        // The && order matters: the role is looked up only when the setting allows it and the
        // session's privileges do not already give dictionary access.
        const bool hasRole = useRole && !hasDictionaryAccess(serverType, privileges) &&
                             session->hasRole(sql::Identifier(L"SELECT_CATALOG_ROLE"));
        const SchemaListSource source = schemaListSource(serverType, privileges, useRole, hasRole);
        // The user's own schema needs no query; the other sources read names from the first column
        // of the result.
        if (source == SchemaListSource::OwnSchema) {
            state_.SetOwnSchema(session->getUserName());
        } else {
            // Stays empty unless the source is CatalogViews. Without settings the prefix starts
            // from "sys.dba" and still passes through the capture's rule.
            std::wstring catType;
            if (source == SchemaListSource::CatalogViews)
                catType = checkedCatalogPrefixDba(
                    context_.settings != nullptr ? context_.settings->getCatalogPrefixDBA() : L"sys.dba", session,
                    &context_.logStream);
            const std::wstring query = schemaListQuery(source, serverType, state_.ownersOnly().checked, catType);
            // Names are gathered locally first, so an exception halfway through the rows leaves no
            // partial list in state_.
            std::vector<std::wstring> names;
            dbi::auto_statement statement(session->getConnection()->createStatement());
            dbi::ResultSet* rows = statement->executeQuery(query);
            while (rows->next())
                names.push_back(rows->getString(1));
            state_.SetSchemaList(names);
        }
        // Reached only after the list was stored, so a failed load is not recorded as belonging to
        // this session.
        state_.SetLoadedSession(session, sessions->GetCurrentSessionLabel());
    } catch (const dbi::SQLException& error) {
        // Brings the list in line with state_ before the message box opens over it.
        showSchemas();
        context_.messages->show(MessageType::Error, L"Database error:\n" + error.getMessage(), mbOK | mbHelp,
                                kHelpDatabaseError);
        // Ends exec with a rejected result and hides the dialog, which also runs FormHide.
        reject();
        return false;
    }
    showSchemas();
    return true;
}

// Redraws the schema rows and the owners-only box from state_. Rows are added in the order of
// state_.schemas(), and clbSchemasItemChanged depends on that to use a row number as an index.
void TCaptureWizard::showSchemas()
{
    filling_ = true;
    {
        const QSignalBlocker blocker(clbSchemas);
        clbSchemas->clear();
        for (const auto& [name, checked] : state_.schemas()) {
            auto* item = new QListWidgetItem(toQString(name), clbSchemas);
            // Replaces the default flags, which leaves out dragging; UserCheckable lets the user
            // toggle the box that setCheckState makes visible.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    clbSchemas->setEnabled(state_.listEnabled());
    {
        const QSignalBlocker blocker(cbObjectOwnersOnly);
        cbObjectOwnersOnly->setChecked(state_.ownersOnly().checked);
        cbObjectOwnersOnly->setEnabled(state_.ownersOnly().enabled);
    }
    filling_ = false;
}

// Copies caption, option boxes and button states from state_ to the widgets. It leaves the session
// and schema rows alone, so call LoadSessions or showSchemas when those change, and call
// UpdateButtons first when the button flags may be stale.
void TCaptureWizard::showState()
{
    setWindowTitle(toQString(state_.caption()));
    for (int index = 0; index < kCaptureBoxCount; ++index) {
        const CaptureBoxState& box = state_.box(static_cast<CaptureBox>(index));
        // Blocks one box at a time, since setChecked and setEnabled work on the widget itself and
        // need no signal to redraw it.
        const QSignalBlocker blocker(boxes_[index]);
        boxes_[index]->setChecked(box.checked);
        boxes_[index]->setEnabled(box.enabled);
    }
    {
        const QSignalBlocker blocker(cbObjectOwnersOnly);
        cbObjectOwnersOnly->setChecked(state_.ownersOnly().checked);
        cbObjectOwnersOnly->setEnabled(state_.ownersOnly().enabled);
    }
    setButtons({state_.backEnabled(), state_.nextEnabled(), state_.finishEnabled()});
    btnSelectAllSchemas->setEnabled(state_.selectButtonsEnabled());
    btnUnselectAllSchemas->setEnabled(state_.selectButtonsEnabled());
}

// Brings the window in line with state_.page() after a page change or a fresh show. The prompt is
// recomputed on each entry to the Objects page, so it can reflect choices made on the earlier
// pages.
void TCaptureWizard::pagesPageChanged()
{
    showPage(state_.page());
    if (state_.page() == CapturePage::Objects)
        lblMainPrompt->setText(toQString(state_.MainPrompt()));
    state_.UpdateButtons();
    showState();
    // Focus comes after showState because Qt does not give the focus to a disabled button, and the
    // target may have been enabled just now.
    switch (state_.focus()) {
    case CaptureFocus::Next:
        btnNext->setFocus();
        break;
    case CaptureFocus::New:
        btnNew->setFocus();
        break;
    case CaptureFocus::Back:
        btnBack->setFocus();
        break;
    case CaptureFocus::Finish:
        btnFinish->setFocus();
        break;
    }
}

// Leaving the Session page loads the schema list if state_ asks for it for the current session.
// When the load fails the dialog has been rejected, so the page must not advance.
void TCaptureWizard::btnNextClick()
{
    if (state_.page() == CapturePage::Session) {
        const ora::OraSession* current =
            context_.databaseSessions ? context_.databaseSessions->GetCurrentSession() : nullptr;
        if (state_.NeedsSchemaList(current) && !LoadSchemas())
            return;
    }
    state_.Next();
    pagesPageChanged();
}

void TCaptureWizard::btnBackClick()
{
    state_.Back();
    pagesPageChanged();
}

void TCaptureWizard::btnNewClick()
{
    // A missing main form or an unsuccessful connection leaves the rows and state_ as they are.
    if (context_.mainForm == nullptr || !context_.mainForm->ConnectSession())
        return;
    LoadSessions();
    state_.UpdateButtons();
    showState();
}

// Makes the selected row's session the application's current one at once, not at Finish, since
// LoadSchemas works with the current session. With no row selected the current session stays and
// state_ is told that nothing is selected.
void TCaptureWizard::lbSessionsClick()
{
    QListWidgetItem* item = lbSessions->currentItem();
    const bool selected = item != nullptr && item->isSelected();
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    if (selected && sessions != nullptr) {
        ora::OraSession* session = sessionOf(item);
        // Skips the switch when the session is already current, as on the second call that a right
        // click can cause.
        if (session != sessions->GetCurrentSession())
            sessions->SelectSession(session);
    }
    state_.SetSessionSelected(selected);
    state_.UpdateButtons();
    showState();
}

// Acts as Next, but only while that button is enabled, so a double click cannot bypass the
// conditions state_ sets for leaving the page.
void TCaptureWizard::lbSessionsDblClick()
{
    if (btnNext->isEnabled())
        btnNextClick();
}

void TCaptureWizard::menuSessionsPopup()
{
    const bool open = context_.databaseSessions && context_.databaseSessions->GetSessionCount() > 0;
    miCloseSession->setEnabled(open);
    miCloseAllSessions->setEnabled(open);
}

// Closes the current session rather than reading a row. A right click on a row has made that row's
// session current before the menu opens, so the two agree.
void TCaptureWizard::miCloseSessionClick()
{
    if (context_.mainForm == nullptr || !context_.mainForm->CloseCurrentSession())
        return;
    LoadSessions();
    state_.UpdateButtons();
    showState();
}

// Rebuilds the list after a successful close, because its rows still point to the closed sessions.
void TCaptureWizard::miCloseAllSessionsClick()
{
    if (context_.mainForm == nullptr || !context_.mainForm->CloseAllSessions())
        return;
    LoadSessions();
    state_.UpdateButtons();
    showState();
}

// Stores a tick made by the user. The row number is the index into state_.schemas(): unticking the
// third row calls SetSchemaChecked(2, false).
void TCaptureWizard::clbSchemasItemChanged(QListWidgetItem* item)
{
    if (filling_ || item == nullptr)
        return;
    state_.SetSchemaChecked(static_cast<std::size_t>(clbSchemas->row(item)), item->checkState() == Qt::Checked);
    state_.UpdateButtons();
    showState();
}

void TCaptureWizard::SetAllSchemasChecked(bool checked)
{
    state_.SetAllSchemasChecked(checked);
    // Needed besides showState, which does not touch the ticks in the schema rows.
    showSchemas();
    state_.UpdateButtons();
    showState();
}

void TCaptureWizard::cbObjectOwnersOnlyClick(bool checked)
{
    // Must come before LoadSchemas, which reads this flag from state_ to build the query. The
    // reload clears the old list first, so its rows and ticks are replaced.
    state_.SetOwnersOnly(checked);
    if (!LoadSchemas())
        return;
    state_.UpdateButtons();
    showState();
}

void TCaptureWizard::boxClick(CaptureBox which, bool checked)
{
    // Every box is redrawn afterwards, not just the clicked one, so any change ClickBox makes to
    // other boxes becomes visible.
    state_.ClickBox(which, checked);
    showState();
}

} // namespace orvo
