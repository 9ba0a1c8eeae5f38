/*
 * Runs the login dialog: user, password and database come from typed text or from a click in the
 * login history tree and go to a ConnectThread, so the window stays usable during the attempt. The
 * thread answers through ConnectSucceeded, ConnectFailed and ThreadEnded. thread_ names the one
 * attempt whose answer still counts, while threads_ also keeps cancelled attempts until they end.
 * Each showing passes through FormShow, which rebuilds the tree and resets the fields. Tree items
 * hold plain pointers to login records, so a record and its item have to go together.
 */
#include "app/TConnectForm.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/ConnectString.h"
#include "app/ConnectThread.h"
#include "app/DialogKeys.h"
#include "app/Environment.h"
#include "app/FileSystem.h"
#include "app/HelpService.h"
#include "app/MessageService.h"
#include "app/NetClientCheck.h"
#include "app/RegistryLookup.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TLogWindow.h"
#include "app/TLoginHistory.h"
#include "app/TLoginRecord.h"
#include "app/UiText.h"
#include "foundation/HelpContexts.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

// Positions in the shared ilDbObjects icon list; LoadHistory uses an empty icon when the list is
// missing or too short.
constexpr int kImageDatabase = 2;
constexpr int kImageRecord = 4;
constexpr int kImageRecordInUse = 5;
// Stands in the tree for an empty database name; tvHistoryClick turns it back into empty text.
const wchar_t* const kDefaultNode = L"<default>";
const wchar_t* const kSection = L"ConnectForm";

// Null for a null item and also for a database node, which carries no user data. The record
// belongs to the login history, not to the tree.
TLoginRecord* recordOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<TLoginRecord*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

/// The text on one line: each run of control characters (a pasted line break among them) becomes one blank,
/// so that no line of it reaches the settings file on its own.
QString oneLine(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inRun = false;
    for (const QChar ch : text) {
        // A carriage return and a line feed are both control characters: in "AB\r\nCD" the first
        // adds the blank, the second finds inRun set and adds nothing, giving "AB CD".
        const bool control = ch.category() == QChar::Other_Control;
        if (control && !inRun)
            result += QLatin1Char(' ');
        else if (!control)
            result += ch;
        inRun = control;
    }
    return result;
}

std::wstring dsnText(const std::wstring& dsn)
{
    return dsn.empty() ? std::wstring(kDefaultNode) : dsn;
}

} // namespace

TConnectForm::TConnectForm(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("ConnectForm"));
    setWindowTitle(QStringLiteral("Open New Connection"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(399, 468);

    auto* fields = new QGridLayout;
    edUsername = new QLineEdit(this);
    edUsername->setObjectName(QStringLiteral("edUsername"));
    edUsername->setToolTip(QStringLiteral("Enter username"));
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setToolTip(QStringLiteral("Enter the password for this user"));
    edPassword->setEchoMode(QLineEdit::Password);
    cbDSN = new QComboBox(this);
    cbDSN->setObjectName(QStringLiteral("cbDSN"));
    cbDSN->setToolTip(QStringLiteral("Enter database name"));
    cbDSN->setEditable(true);
    // Enter in the edit field must not add the typed text to the list; names come from the client
    // check and LoadHistory.
    cbDSN->setInsertPolicy(QComboBox::NoInsert);
    // textEdited fires for the user's edits only, so the setText below does not call this handler
    // again. Text set by code is cleaned in btnOkClick instead.
    connect(cbDSN->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString line = oneLine(text);
        // Replaced only when something changed, because setText moves the cursor to the end.
        if (line != text)
            cbDSN->lineEdit()->setText(line);
    });
    fields->addWidget(new QLabel(QStringLiteral("Username:"), this), 0, 0);
    fields->addWidget(edUsername, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    fields->addWidget(edPassword, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Database:"), this), 2, 0);
    fields->addWidget(cbDSN, 2, 1);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a dialog are auto-default, so without this Enter would press Cancel while it
    // has the focus.
    btnCancel->setAutoDefault(false);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoDefault(false);
    keepDefaultButton(*this);
    helpOnF1(*this, *btnHelp);
    btnShowHistory = new QToolButton(this);
    btnShowHistory->setObjectName(QStringLiteral("btnShowHistory"));
    btnShowHistory->setToolTip(QStringLiteral("Show previous connections"));
    btnShowHistory->setAutoRaise(true);
    btnShowHistory->setArrowType(Qt::DownArrow);
    // This hidden state is what IsHistoryVisible reads: the dialog starts with the history open.
    btnShowHistory->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnShowHistory);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);

    pnlHistory = new QWidget(this);
    pnlHistory->setObjectName(QStringLiteral("pnlHistory"));
    auto* history = new QVBoxLayout(pnlHistory);
    history->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    auto* pnlHistoryHead = new QLabel(QStringLiteral("  Previous connections"), pnlHistory);
    pnlHistoryHead->setObjectName(QStringLiteral("pnlHistoryHead"));
    btnHideHistory = new QToolButton(pnlHistory);
    btnHideHistory->setObjectName(QStringLiteral("btnHideHistory"));
    btnHideHistory->setToolTip(QStringLiteral("Hide previous connections"));
    btnHideHistory->setAutoRaise(true);
    btnHideHistory->setArrowType(Qt::UpArrow);
    head->addWidget(pnlHistoryHead, 1);
    head->addWidget(btnHideHistory);
    history->addLayout(head);
    tvHistory = new QTreeWidget(pnlHistory);
    tvHistory->setObjectName(QStringLiteral("tvHistory"));
    tvHistory->setHeaderHidden(true);
    tvHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses reach the viewport of a scroll area, not the tree itself, so the filter has to
    // sit there.
    tvHistory->viewport()->installEventFilter(this);
    history->addWidget(tvHistory);

    popupHistory = new QMenu(this);
    popupHistory->setObjectName(QStringLiteral("popupHistory"));
    miExpandAll = popupHistory->addAction(QStringLiteral("Expand All"));
    miCollapseAll = popupHistory->addAction(QStringLiteral("Collapse All"));
    popupHistory->addSeparator();
    miDelete = popupHistory->addAction(QStringLiteral("Delete"));
    miDeleteAll = popupHistory->addAction(QStringLiteral("Delete All"));
    popupHistory->addSeparator();
    miProperties = popupHistory->addAction(QStringLiteral("Properties"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(pnlHistory, 1);

    connect(btnOk, &QPushButton::clicked, this, &TConnectForm::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TConnectForm::btnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, &TConnectForm::btnHelpClick);
    connect(btnShowHistory, &QToolButton::clicked, this, [this] { SetHistoryVisible(true); });
    connect(btnHideHistory, &QToolButton::clicked, this, [this] { SetHistoryVisible(false); });
    connect(tvHistory, &QTreeWidget::itemClicked, this, &TConnectForm::tvHistoryClick);
    connect(tvHistory, &QTreeWidget::itemDoubleClicked, this, &TConnectForm::tvHistoryDblClick);
    // The signal's position is relative to the viewport, hence the mapping through it.
    connect(tvHistory, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupHistory->popup(tvHistory->viewport()->mapToGlobal(at)); });
    connect(miExpandAll, &QAction::triggered, tvHistory, &QTreeWidget::expandAll);
    connect(miCollapseAll, &QAction::triggered, tvHistory, &QTreeWidget::collapseAll);
    connect(miDelete, &QAction::triggered, this, &TConnectForm::miDeleteClick);
    connect(miDeleteAll, &QAction::triggered, this, &TConnectForm::miDeleteAllClick);
    connect(miProperties, &QAction::triggered, this, &TConnectForm::miPropertiesClick);
}

TConnectForm::~TConnectForm()
{
    // collapsedHeight_ stays 0 until the first FormShow, so a dialog that was never shown leaves
    // the stored choice alone.
    if (collapsedHeight_ != 0 && context_.settings)
        context_.settings->writeComponentFlag(kSection, L"HistoryVisible", IsHistoryVisible());
    // The override cursor is a stack shared by the whole application; this takes off the entry
    // DisableControls pushed.
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
    // The wait must come before the delete, so that no object is destroyed while its thread still
    // runs. ThreadEnded changes threads_ and therefore must not run during this loop.
    for (ConnectThread* thread : threads_) {
        thread->Unbind();
        thread->wait();
        delete thread;
    }
}

void TConnectForm::VerifyNetClient(std::wostream* log)
{
    // A system implementation is made only for what the context lacks. These pointers are declared
    // before `check`, which works on references to them, and so outlive it. context_.messages has
    // no such substitute and must be set.
    const std::unique_ptr<Environment> systemEnvironment = context_.environment ? nullptr : Environment::system();
    const std::unique_ptr<FileSystem> systemFiles = context_.fileSystem ? nullptr : FileSystem::system();
    const std::unique_ptr<RegistryLookup> systemRegistry = context_.registry ? nullptr : RegistryLookup::system();
    NetClientCheck::Options options;
    options.programFolder = context_.programFolder;
    // Without settings the options keep their default values.
    if (context_.settings) {
        options.registryKey = context_.settings->getOracleRegistryKey();
        options.suppressWarnings = context_.settings->getSuppressOraConfigWarnings();
        options.doTnsNamesLookup = context_.settings->getDoTNSNamesLookup();
    }
    NetClientCheck check(context_.environment ? *context_.environment : *systemEnvironment,
                         context_.fileSystem ? *context_.fileSystem : *systemFiles,
                         context_.registry ? *context_.registry : *systemRegistry, *context_.messages, options);
    check.VerifyNetClient(log, cbDSN);
}

int TConnectForm::showMessage(int type, const std::wstring& text, unsigned buttons)
{
    // Returns the button chosen; callers compare it with mbOK, so any other way out of a question
    // counts as a refusal.
    return context_.messages->show(static_cast<MessageType>(type), text, buttons, kHelpValidation);
}

void TConnectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow for them would wipe what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TConnectForm::FormShow()
{
    // Done once per dialog object, however often it is shown. The log stays null unless the
    // settings ask for the report.
    if (!clientCheckDone_) {
        std::wostream* log = nullptr;
        if (context_.settings && context_.settings->getShowVerifyOfOraConfig()) {
            TLogWindow& window = ensureLogWindow(context_);
            window.memLog->clear();
            window.show();
            log = &window.OutStream;
            *log << L"\nVerifying the installation of the Oracle Net client:\n\n";
        }
        VerifyNetClient(log);
        clientCheckDone_ = true;
        if (log != nullptr)
            log->flush();
    }
    // Has to follow the client check, which also fills cbDSN: LoadHistory skips names that are
    // already in the list.
    LoadHistory();
    // Measured once, while the history panel is still showing: a height of 468 with a panel of 300
    // leaves 168 for the collapsed dialog. SetHistoryVisible(false) needs both values, so they are
    // set before it is called.
    if (collapsedHeight_ == 0) {
        collapsedHeight_ = height() - pnlHistory->height();
        collapsedWidth_ = width();
        if (!context_.settings || !context_.settings->readComponentFlag(kSection, L"HistoryVisible", true))
            SetHistoryVisible(false);
    }
    // An attempt left over from an earlier showing loses its claim here, so its late answer is
    // ignored. The database text is kept; only user and password are cleared.
    thread_ = nullptr;
    edUsername->clear();
    edPassword->clear();
    EnableControls();
    edUsername->setFocus();
}

// Builds one node per run of records with the same database, ignoring case, so it relies on the
// history keeping such records together. ORCL, orcl, TEST gives two nodes; ORCL, TEST, ORCL would
// give three.
void TConnectForm::LoadHistory()
{
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    TLoginHistory* logins = sessions ? sessions->GetLoginHistory() : nullptr;
    // Adding the first item to an empty combo box changes its edit text, so the typed text is
    // saved here and put back after the loop.
    const QString typed = cbDSN->currentText();
    tvHistory->setUpdatesEnabled(false);
    tvHistory->clear();
    QTreeWidgetItem* database = nullptr;
    QTreeWidgetItem* remembered = nullptr;
    std::wstring previous;
    const auto icon = [this](const std::vector<QIcon>* list, int index) {
        return list && index < static_cast<int>(list->size()) ? list->at(index) : QIcon();
    };
    const std::vector<QIcon>* images = context_.commonResources ? &context_.commonResources->ilDbObjects : nullptr;
    for (int i = 0; logins && i < logins->GetCount(); ++i) {
        TLoginRecord* record = logins->GetRecord(i);
        const QString dsn = QString::fromStdWString(record->GetDSN());
        // The null test matters for a first record with an empty database: it equals the empty
        // `previous`, yet needs a node to hang on.
        if (database == nullptr || dsn.compare(QString::fromStdWString(previous), Qt::CaseInsensitive) != 0) {
            database = new QTreeWidgetItem(tvHistory, QStringList(QString::fromStdWString(dsnText(record->GetDSN()))));
            database->setIcon(0, icon(images, kImageDatabase));
            previous = record->GetDSN();
            // MatchFixedString compares whole names without regard to case, so "orcl" is not added
            // beside "ORCL".
            if (!dsn.isEmpty() && cbDSN->findText(dsn, Qt::MatchFixedString) < 0)
                cbDSN->addItem(dsn);
            // Empty typed text matches the node of the empty database name as well.
            if (dsn.compare(typed, Qt::CaseInsensitive) == 0)
                remembered = database;
        }
        auto* item = new QTreeWidgetItem(database, QStringList(QString::fromStdWString(record->GetUsername())));
        // A borrowed pointer: once the history drops the record, this item must be deleted or the
        // tree reloaded.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(record)));
        item->setIcon(0, icon(images, record->GetConnectionCount() > 0 ? kImageRecordInUse : kImageRecord));
    }
    cbDSN->setEditText(typed);
    if (remembered) {
        tvHistory->setCurrentItem(remembered);
        remembered->setExpanded(true);
    }
    tvHistory->setUpdatesEnabled(true);
}

void TConnectForm::setControlsEnabled(bool enabled)
{
    // btnHelp is not in the list, so help stays available during an attempt.
    for (QWidget* control : std::initializer_list<QWidget*>{btnOk, btnCancel, cbDSN, edUsername, edPassword,
                                                            btnShowHistory, btnHideHistory, tvHistory})
        control->setEnabled(enabled);
}

void TConnectForm::EnableControls()
{
    // The flag allows one push per pop, so this may be called without a DisableControls before it,
    // as FormShow does.
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    setControlsEnabled(true);
}

void TConnectForm::DisableControls()
{
    if (!busyCursor_) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
    }
    setControlsEnabled(false);
}

bool TConnectForm::IsHistoryVisible() const
{
    // isHidden tells whether the button itself was hidden, so the answer holds even before the
    // dialog is on screen, where isVisible would be false either way.
    return btnShowHistory->isHidden();
}

void TConnectForm::applyFixedSize()
{
    // With the history open the size limits are lifted and the user can resize; collapsed, the
    // dialog is pinned to the size FormShow measured.
    if (IsHistoryVisible()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(collapsedWidth_, collapsedHeight_);
    }
}

void TConnectForm::SetHistoryVisible(bool show)
{
    if (show == IsHistoryVisible())
        return;
    // The limits must be lifted before the resize, or it would be held to the collapsed size. The
    // full size is always known here, because the dialog starts open and so was hidden once
    // before.
    if (show) {
        btnShowHistory->hide();
        pnlHistory->show();
        applyFixedSize();
        resize(fullWidth_, fullHeight_);
    } else {
        // Taken before the panel goes, as the size to return to.
        fullHeight_ = height();
        fullWidth_ = width();
        pnlHistory->hide();
        // Showing the button flips IsHistoryVisible, which applyFixedSize asks, so it has to come
        // first.
        btnShowHistory->show();
        applyFixedSize();
    }
}

void TConnectForm::btnOkClick()
{
    if (edUsername->text().isEmpty()) {
        showMessage(int(MessageType::Error), L"Username must be entered", mbOK);
        edUsername->setFocus();
        return;
    }
    // The username field may hold a whole connect string; the parts found in it are spread over
    // the other fields below.
    const ConnectString parts = parseConnectString(edUsername->text().toStdWString());
    if (parts.user.empty()) {
        showMessage(int(MessageType::Error), L"Username not specified in connection string", mbOK);
        edUsername->setFocus();
        return;
    }
    // The question comes up only if both places hold a password and they differ. With "a" in the
    // password field and "b" in the string, OK puts "b" in the field; any other answer ends the
    // click with no attempt started.
    if (!parts.password.empty()) {
        const std::wstring typed = edPassword->text().toStdWString();
        if (!typed.empty() && typed != parts.password &&
            showMessage(int(MessageType::Confirmation),
                        L"You have specified a password in both the Username and Password fields.  Use the value "
                        L"in the Username field?",
                        mbOK | mbCancel) != mbOK) {
            edUsername->setFocus();
            return;
        }
        edPassword->setText(QString::fromStdWString(parts.password));
    }
    if (!parts.database.empty()) {
        const std::wstring typed = cbDSN->currentText().toStdWString();
        if (!typed.empty() && typed != parts.database &&
            showMessage(int(MessageType::Confirmation),
                        L"You have specified a database in both the Username and Database fields.  Use the value "
                        L"in the Username field?",
                        mbOK | mbCancel) != mbOK) {
            edUsername->setFocus();
            return;
        }
        cbDSN->setEditText(oneLine(QString::fromStdWString(parts.database)));
    }
    // Also covers text that came from the tree or a list entry and never passed the textEdited
    // handler.
    cbDSN->setEditText(oneLine(cbDSN->currentText()));
    // Cut down to the bare user only after both questions, so a refusal leaves the connect string
    // as typed.
    edUsername->setText(QString::fromStdWString(parts.user));

    auto* thread = new ConnectThread(this, cbDSN->currentText().toStdWString(), edUsername->text().toStdWString(),
                                     edPassword->text().toStdWString());
    // Both are set before the start, so that an answer finds its thread registered as the current
    // one.
    thread_ = thread;
    threads_.push_back(thread);
    DisableControls();
    // DisableControls switches Cancel off with the rest, but it is the way to stop the attempt; it
    // can take the focus only once enabled.
    btnCancel->setEnabled(true);
    btnCancel->setFocus();
    thread->start();
}

void TConnectForm::ConnectSucceeded(ConnectThread* thread)
{
    // A cancelled attempt may still succeed later; its answer is dropped here and the dialog does
    // not close.
    if (thread != thread_)
        return;
    thread_ = nullptr;
    if (context_.databaseSessions) {
        // The connection goes into the session list first and is then released from the thread.
        // Without a list neither step happens.
        context_.databaseSessions->AddSession(thread->GetConnection());
        thread->ReleaseConnection();
    }
    EnableControls();
    // The dialog may have been closed during the attempt; the session is added all the same, but
    // there is no dialog left to accept.
    if (isVisible())
        done(QDialog::Accepted);
}

void TConnectForm::ConnectFailed(ConnectThread* thread, const std::wstring& errorText)
{
    if (thread != thread_)
        return;
    // thread_ is cleared only after the message is answered, so IsConnecting stays true while it
    // shows.
    if (!errorText.empty())
        showMessage(int(MessageType::Error), errorText, mbOK);
    else
        showMessage(int(MessageType::Error), L"Connection failed (no error text returned).", mbOK);
    thread_ = nullptr;
    EnableControls();
    // Follows EnableControls, because a disabled button cannot take the focus.
    btnCancel->setFocus();
}

void TConnectForm::ThreadEnded(ConnectThread* thread)
{
    // Unlike the two answers above, this applies to cancelled attempts too: the thread deletes
    // itself next, so its pointer must leave both threads_ and thread_.
    threads_.erase(std::remove(threads_.begin(), threads_.end(), thread), threads_.end());
    if (thread == thread_)
        thread_ = nullptr;
}

void TConnectForm::btnCancelClick()
{
    // With no attempt under way Cancel closes the dialog; otherwise it gives up the attempt and
    // leaves the dialog open.
    if (thread_ == nullptr) {
        reject();
        return;
    }
    btnCancel->setEnabled(false);
    thread_->Terminate();
    // The thread stays in threads_ until ThreadEnded, but no longer counts as current, so a new
    // attempt can start while the old one winds down.
    thread_ = nullptr;
    EnableControls();
}

void TConnectForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape even during an attempt. Here the key follows btnCancelClick,
    // and it is swallowed while Cancel is disabled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (btnCancel->isEnabled())
            btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TConnectForm::btnHelpClick()
{
    context_.help->showTopic(L"connecting.htm");
}

void TConnectForm::tvHistoryClick()
{
    QTreeWidgetItem* item = tvHistory->currentItem();
    if (item == nullptr)
        return;
    // A database node sets the database only; user and password are cleared, since they may belong
    // to another login.
    if (item->parent() == nullptr) {
        const QString text = item->text(0);
        cbDSN->setEditText(text == QString::fromWCharArray(kDefaultNode) ? QString() : text);
        edUsername->clear();
        edPassword->clear();
        return;
    }
    if (TLoginRecord* record = recordOf(item)) {
        const std::wstring& dsn = record->GetDSN();
        cbDSN->setEditText(dsn == kDefaultNode ? QString() : QString::fromStdWString(dsn));
        edUsername->setText(QString::fromStdWString(record->GetUsername()));
        edPassword->setText(QString::fromStdWString(record->GetPassword()));
        // With the focus on OK, Enter connects with the recorded login straight away.
        btnOk->setFocus();
    }
}

void TConnectForm::tvHistoryDblClick()
{
    QTreeWidgetItem* item = tvHistory->currentItem();
    // The first click of the pair has already filled the fields through tvHistoryClick. On a
    // database node a double click starts no attempt.
    if (item != nullptr && item->parent() != nullptr)
        btnOkClick();
}

bool TConnectForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvHistory->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The menu actions work on the current item, so the item under the pointer is made current
        // before the menu opens. The event still goes on to the tree.
        if (mouse->button() == Qt::RightButton) {
            if (QTreeWidgetItem* item = tvHistory->itemAt(mouse->position().toPoint()))
                tvHistory->setCurrentItem(item);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TConnectForm::miDeleteClick()
{
    QTreeWidgetItem* item = tvHistory->currentItem();
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    if (item == nullptr || sessions == nullptr)
        return;
    TLoginHistory* logins = sessions->GetLoginHistory();
    if (item->parent() == nullptr) {
        if (showMessage(int(MessageType::Confirmation),
                        L"Delete all login history for database " + item->text(0).toStdWString() + L"?",
                        mbOK | mbCancel) != mbOK)
            return;
        // Runs backwards because deleting a child moves the later ones down by one: with three
        // children, 2, 1, 0 reaches each of them.
        for (int i = item->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* child = item->child(i);
            TLoginRecord* record = recordOf(child);
            // Logins with open connections stay, record and item both.
            if (record != nullptr && record->GetConnectionCount() > 0)
                continue;
            if (record != nullptr)
                logins->RemoveRecord(record);
            delete child;
        }
        // The database node goes only if no login in use was left under it.
        if (item->childCount() == 0)
            delete item;
        return;
    }
    TLoginRecord* record = recordOf(item);
    if (record == nullptr)
        return;
    const std::wstring name = record->GetUsername() + L"@" + dsnText(record->GetDSN());
    // A login in use is refused without a question, for instance when SCOTT@ORCL has 2
    // connections.
    if (record->GetConnectionCount() > 0) {
        showMessage(int(MessageType::Confirmation),
                    L"Cannot remove login record. " + name + L" has " + std::to_wstring(record->GetConnectionCount()) +
                        L" current connections.",
                    mbOK);
        return;
    }
    if (showMessage(int(MessageType::Confirmation), L"Delete login record for " + name + L"?", mbOK | mbCancel) != mbOK)
        return;
    // Last use of the record; its item is deleted right after, so no pointer to it stays in the
    // tree.
    logins->RemoveRecord(record);
    delete item;
}

void TConnectForm::miDeleteAllClick()
{
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    if (sessions == nullptr ||
        showMessage(int(MessageType::Confirmation), L"Are you sure you wish to erase ALL login history?",
                    mbOK | mbCancel) != mbOK)
        return;
    sessions->GetLoginHistory()->Clear(false);
    // The old items still point at records that were just cleared, so the tree is rebuilt at once
    // from what the history now holds.
    LoadHistory();
}

void TConnectForm::miPropertiesClick()
{
    TLoginRecord* record = recordOf(tvHistory->currentItem());
    // Database nodes have no record, so nothing is shown for them.
    if (record == nullptr)
        return;
    const int count = record->GetConnectionCount();
    // The password itself is not shown, only whether one is recorded. A count of 0 reads "No open
    // connections".
    showMessage(int(MessageType::Information),
                L"Database: " + record->GetDSN() + L"\nUsername: " + record->GetUsername() + L"\nPassword: " +
                    (record->GetPassword().empty() ? L"not recorded" : L"recorded") + L"\nLast Login: " +
                    util::timestampToString(record->GetTime()).toStdWString() + L"\n [ " +
                    (count == 0 ? std::wstring(L"No") : std::to_wstring(count)) + L" open connections ]",
                mbOK);
}

} // namespace orvo
