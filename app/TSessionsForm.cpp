/*
 * Lists the open sessions in a modal dialog and makes the chosen one current. A selection takes
 * effect at once through lbSessionsClick(), not when OK is pressed, so the ways of closing the
 * dialog all end with the same code. The list is a snapshot holding raw session pointers: after a
 * successful connect or close, and on each show, FillList() rebuilds it and UpdateButtons() then
 * derives the buttons from the new selection.
 */
#include "app/TSessionsForm.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/DialogKeys.h"
#include "app/TDatabaseSessions.h"
#include "app/TMainForm.h"
#include "dbi/oracle/OraSession.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Indexes into ilButtons, which therefore needs at least eleven images.
constexpr int kSessionsImageConnect = 0;
constexpr int kSessionsImageClose = 10;

// Reads back the pointer that FillList() stored as an integer. No item, or an item without that
// data, gives null. The item does not own the session.
ora::OraSession* sessionOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<ora::OraSession*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

TSessionsForm::TSessionsForm(AppContext& context, TMainForm& mainForm)
    : QDialog(&mainForm), context_(context), mainForm_(mainForm)
{
    setObjectName(QStringLiteral("SessionsForm"));
    setWindowTitle(QStringLiteral("Select Session"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(387, 229);

    lbSessions = new QListWidget(this);
    lbSessions->setObjectName(QStringLiteral("lbSessions"));
    lbSessions->setFixedSize(282, 212);
    lbSessions->setContextMenuPolicy(Qt::CustomContextMenu);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    keepDefaultButton(*this);
    btnOK->setAutoDefault(true);
    btnNew = new QPushButton(QStringLiteral("New"), this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnNew);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lbSessions);
    layout->addLayout(buttons);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    NewSession1 = PopupMenu2->addAction(QStringLiteral("&Connect"));
    NewSession1->setObjectName(QStringLiteral("NewSession1"));
    PopupMenu2->addSeparator();
    miCloseSession = PopupMenu2->addAction(QStringLiteral("Close"));
    miCloseSession->setObjectName(QStringLiteral("miCloseSession"));
    miCloseAllSessions = PopupMenu2->addAction(QStringLiteral("Close &All"));
    miCloseAllSessions->setObjectName(QStringLiteral("miCloseAllSessions"));
    if (context_.commonResources) {
        NewSession1->setIcon(context_.commonResources->ilButtons.at(kSessionsImageConnect));
        miCloseSession->setIcon(context_.commonResources->ilButtons.at(kSessionsImageClose));
    }

    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnNew, &QPushButton::clicked, this, &TSessionsForm::btnNewClick);
    connect(NewSession1, &QAction::triggered, this, &TSessionsForm::btnNewClick);
    connect(miCloseSession, &QAction::triggered, this, &TSessionsForm::miCloseSessionClick);
    connect(miCloseAllSessions, &QAction::triggered, this, &TSessionsForm::miCloseAllSessionsClick);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TSessionsForm::PopupMenu2Popup);
    // Follows the current row rather than clicks, so moving with the arrow keys switches sessions
    // too.
    connect(lbSessions, &QListWidget::currentItemChanged, this, &TSessionsForm::lbSessionsClick);
    connect(lbSessions, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
    // A scroll area reports this position in viewport coordinates, hence the mapping through the
    // viewport.
    connect(lbSessions, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { PopupMenu2->popup(lbSessions->viewport()->mapToGlobal(position)); });
    // Mouse presses on the rows are delivered to the viewport, not to the list widget itself.
    lbSessions->viewport()->installEventFilter(this);
}

TSessionsForm::~TSessionsForm() = default;

void TSessionsForm::FillList()
{
    const TDatabaseSessions* sessions = context_.databaseSessions.get();
    const ora::OraSession* current = sessions ? sessions->GetCurrentSession() : nullptr;
    // Keeps clear() and setCurrentItem() from running lbSessionsClick() on a half-built list. The
    // buttons are not updated meanwhile, so callers follow with UpdateButtons().
    const QSignalBlocker blocker(lbSessions);
    lbSessions->clear();
    const int count = sessions ? sessions->GetSessionCount() : 0;
    for (int i = 0; i < count; ++i) {
        ora::OraSession* session = sessions->GetSession(i);
        auto* item = new QListWidgetItem(QString::fromStdWString(session->getSessionLabel()), lbSessions);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(session)));
        // With no current session no row is chosen here, and UpdateButtons() then disables OK.
        if (session == current)
            lbSessions->setCurrentItem(item);
    }
}

void TSessionsForm::UpdateButtons()
{
    // A row can be current without being selected, so both are required. Focus moves to New when
    // there is nothing to accept.
    btnOK->setEnabled(lbSessions->currentItem() != nullptr && lbSessions->currentItem()->isSelected());
    if (btnOK->isEnabled())
        btnOK->setFocus();
    else
        btnNew->setFocus();
}

void TSessionsForm::lbSessionsClick()
{
    QListWidgetItem* item = lbSessions->currentItem();
    btnOK->setEnabled(item != nullptr);
    TDatabaseSessions* sessions = context_.databaseSessions.get();
    ora::OraSession* session = sessionOf(item);
    // Choosing the session that is already current does not select it again. With sessions A and B
    // and A current, moving to B calls SelectSession(B), while returning to the row of the current
    // session calls nothing.
    if (sessions != nullptr && session != nullptr && session != sessions->GetCurrentSession())
        sessions->SelectSession(session);
}

void TSessionsForm::btnNewClick()
{
    // On false the list and the selection stay as they were.
    if (mainForm_.ConnectSession()) {
        FillList();
        UpdateButtons();
    }
}

void TSessionsForm::miCloseSessionClick()
{
    // No item is passed: a right press has already made the row under the mouse current and
    // selected its session. The rebuild afterwards drops the stored pointer of the closed session.
    if (mainForm_.CloseCurrentSession()) {
        FillList();
        UpdateButtons();
    }
}

void TSessionsForm::miCloseAllSessionsClick()
{
    if (mainForm_.CloseAllSessions()) {
        FillList();
        UpdateButtons();
    }
}

void TSessionsForm::PopupMenu2Popup()
{
    // Evaluated at each opening, because the number of sessions changes while the dialog is up.
    // Connect stays available even with none.
    const bool open = context_.databaseSessions && context_.databaseSessions->GetSessionCount() > 0;
    miCloseSession->setEnabled(open);
    miCloseAllSessions->setEnabled(open);
}

void TSessionsForm::reject()
{
    // Escape and the close box end like OK, since there is no pending choice to discard.
    done(1);
}

void TSessionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Must come before UpdateButtons(), which reads the selection made here.
    FillList();
    UpdateButtons();
}

bool TSessionsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbSessions->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // A press on the empty area finds no item and leaves the selection alone, but is still
            // consumed below.
            if (QListWidgetItem* item = lbSessions->itemAt(mouse->position().toPoint())) {
                lbSessions->setCurrentItem(item);
                // setCurrentItem() emits no change when the row was already current, so the
                // handler is called directly to cover that case as well.
                lbSessionsClick();
            }
            // Stops the list from handling the press itself; the context menu request is a
            // separate event and still arrives.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvo
