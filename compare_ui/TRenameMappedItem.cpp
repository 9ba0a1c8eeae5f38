/*
 * Runs a modal dialog in which the user edits one name and confirms it with OK. The text present
 * when the dialog appears is remembered as the starting point, typed keys are filtered on their
 * way into the edits, and OK judges the finished text against that starting point, the identifier
 * rules and an optional name-in-use test. The caller has to fill edLeftName and pass the test
 * before showing the dialog, because showing takes the snapshot and hiding drops the test. One
 * instance is kept in the AppContext and shared.
 */
#include "compare_ui/TRenameMappedItem.h"

#include "app/AppContext.h"
#include "app/DialogKeys.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvo {

namespace {

void showError(MessageService& messages, const std::wstring& text)
{
    messages.show(MessageType::Error, text, mbOK, kHelpValidation);
}

} // namespace

TRenameMappedItem::TRenameMappedItem(MessageService& messages, QWidget* parent) : QDialog(parent), messages_(messages)
{
    setObjectName(QStringLiteral("RenameMappedItem"));
    setWindowTitle(QStringLiteral("Rename Assigned Name"));
    setModal(true);

    labelLeftName = new QLabel(QStringLiteral("Working Database"), this);
    edLeftName = new QLineEdit(this);
    edLeftName->setObjectName(QStringLiteral("edLeftName"));
    edLeftName->installEventFilter(this);
    labelLeftName->setBuddy(edLeftName);
    labelArrows = new QLabel(QStringLiteral("<==>"), this);
    labelArrows->setTextFormat(Qt::PlainText);
    labelRightName = new QLabel(QStringLiteral("Reference Database"), this);
    edRightName = new QLineEdit(this);
    edRightName->setObjectName(QStringLiteral("edRightName"));
    edRightName->setEnabled(false);
    edRightName->installEventFilter(this);
    labelRightName->setBuddy(edRightName);
    cbLegalOnly = new QCheckBox(QStringLiteral("Legal Characters Only"), this);
    cbLegalOnly->setObjectName(QStringLiteral("cbLegalOnly"));
    cbLegalOnly->setChecked(true);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    keepDefaultButton(*this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* names = new QGridLayout;
    names->addWidget(labelLeftName, 0, 0);
    names->addWidget(labelRightName, 0, 2);
    names->addWidget(edLeftName, 1, 0);
    names->addWidget(labelArrows, 1, 1);
    names->addWidget(edRightName, 1, 2);
    names->setColumnStretch(0, 1);
    names->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbLegalOnly);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    resize(400, 110);

    // OK goes through btnOkClick and not straight to accept, so a refused name leaves the dialog
    // open. Cancel skips the checks.
    connect(btnOk, &QPushButton::clicked, this, &TRenameMappedItem::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TRenameMappedItem::~TRenameMappedItem() = default;

// Only the call that creates the dialog uses the owner; later calls get the same object back with
// its first parent, whatever they pass.
TRenameMappedItem& TRenameMappedItem::Instance(AppContext& context, QWidget* owner)
{
    if (!context.renameMappedItem) {
        // The dialog has two owners, its Qt parent and the context's pointer. When the parent
        // deletes it, the pointer must let go without deleting, or the dialog would be destroyed
        // twice.
        auto dialog = std::make_unique<TRenameMappedItem>(*context.messages, owner);
        // An owner that goes first takes the dialog with it.
        connect(dialog.get(), &QObject::destroyed, [&context] { (void)context.renameMappedItem.release(); });
        context.renameMappedItem = std::move(dialog);
    }
    return static_cast<TRenameMappedItem&>(*context.renameMappedItem);
}

// The order of the checks matters: an empty text is refused even when the dialog also started
// empty, and an unchanged text leaves before the later checks.
TRenameMappedItem::Outcome TRenameMappedItem::ConfirmName(const std::wstring& shown, const std::wstring& text,
                                                          const NameInUse& inUse, MessageService& messages)
{
    if (text.empty()) {
        showError(messages, L"You must enter a value name.");
        return Outcome::Stay;
    }
    // The comparison is exact, so with "HR" shown, "HR" cancels while "hr" goes on to the
    // remaining checks. An unchanged name is therefore never reported as a clash with itself.
    if (text == shown)
        return Outcome::Cancel;
    // The comparison refuses such a name in its schema mapping.
    if (!sql::isValidIdentifierText(text.c_str())) {
        showError(messages, L"\"" + text + L"\" is not a valid schema name.");
        return Outcome::Stay;
    }
    // Without a test set by the caller, this check is skipped and the name is accepted.
    if (inUse && inUse(text)) {
        showError(messages, L"\"" + text + L"\" clashes with a name already in use in the working database.");
        return Outcome::Stay;
    }
    return Outcome::Accept;
}

TRenameMappedItem::Key TRenameMappedItem::FilterKey(wchar_t typed, bool editEmpty, bool legalOnly)
{
    if (!legalOnly)
        return Key::Typed;
    if (typed >= L'A' && typed <= L'Z')
        return Key::Typed;
    if (typed >= L'a' && typed <= L'z')
        return Key::UpperCased;
    // In an empty edit "7" is dropped, but after "T" it passes and gives "T7". Backspace is listed
    // because the filter sees it as a character too.
    if (!editEmpty &&
        ((typed >= L'0' && typed <= L'9') || typed == L'_' || typed == L'#' || typed == L'$' || typed == L'\b'))
        return Key::Typed;
    return Key::Dropped;
}

void TRenameMappedItem::btnOkClick()
{
    switch (ConfirmName(shownName_, edLeftName->text().toStdWString(), nameInUse_, messages_)) {
    case Outcome::Stay:
        edLeftName->setFocus();
        break;
    case Outcome::Cancel:
        reject();
        break;
    case Outcome::Accept:
        accept();
        break;
    }
}

void TRenameMappedItem::showEvent(QShowEvent* event)
{
    // A window restored from minimised keeps the name it started with.
    if (!event->spontaneous()) {
        // The snapshot is what ConfirmName later compares with, so text set after this point
        // counts as a change by the user.
        shownName_ = edLeftName->text().toStdWString();
        edLeftName->setFocus();
        edLeftName->selectAll();
    }
    QDialog::showEvent(event);
}

void TRenameMappedItem::hideEvent(QHideEvent* event)
{
    // A hide caused by the window system, such as minimising, keeps the test, since the same
    // session goes on afterwards. A real close drops it, so the next caller must set its own.
    if (!event->spontaneous())
        nameInUse_ = nullptr;
    QDialog::hideEvent(event);
}

bool TRenameMappedItem::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if ((edit == edLeftName || edit == edRightName) && edit != nullptr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only typed characters are filtered; shortcuts such as paste and keys without text pass.
        const char16_t typed = text.size() == 1 ? text.at(0).unicode() : 0;
        // Backspace lies below 0x20 and has to be named, while Enter, Tab and Escape stay outside
        // the filter and keep their dialog functions. 0x7F is the text of the Delete key.
        const bool character = typed == u'\b' || (typed >= 0x20 && typed != 0x7F);
        if (character && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            switch (FilterKey(static_cast<wchar_t>(typed), edit->text().isEmpty(), cbLegalOnly->isChecked())) {
            case Key::Typed:
                break;
            case Key::UpperCased: {
                wchar_t upper = static_cast<wchar_t>(typed);
                UpperCaseKey(upper);
                // The capital is inserted here, replacing any selection, and the key event is then
                // swallowed; otherwise the edit would add the small letter as well.
                edit->insert(QString(QChar(static_cast<char16_t>(upper))));
                return true;
            }
            // Returning true ends the event here, so the edit never sees the character.
            case Key::Dropped:
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvo
