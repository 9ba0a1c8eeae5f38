/*
 * Lets the user rename one entry of a list that belongs to the caller. The caller sets the list
 * and the index before each show, because showEvent reads them to fill the edit and hideEvent
 * forgets the list when the dialog closes. OK passes the typed text to ConfirmName, which checks
 * it and writes the new name straight into the list. The outcome it returns decides whether the
 * dialog stays open, rejects or accepts.
 */
#include "workspace/TRenameSchema.h"

#include "app/AppContext.h"
#include "app/DialogKeys.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"

#include <QCheckBox>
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

void showRenameError(MessageService& messages, const std::wstring& text)
{
    messages.show(MessageType::Error, text, mbOK, kHelpValidation);
}

} // namespace

TRenameSchema::TRenameSchema(MessageService& messages, QWidget* parent) : QDialog(parent), messages_(messages)
{
    setObjectName(QStringLiteral("RenameSchema"));
    setWindowTitle(QStringLiteral("Rename Schema or Role"));
    setModal(true);

    labelNewName = new QLabel(QStringLiteral("Enter the new name for the schema / role."), this);
    edNewName = new QLineEdit(this);
    edNewName->setObjectName(QStringLiteral("edNewName"));
    // Lets eventFilter see a key press before the edit does, so a letter can be replaced before it
    // is inserted.
    edNewName->installEventFilter(this);
    cbUpperOnly = new QCheckBox(QStringLiteral("Upper-case"), this);
    cbUpperOnly->setObjectName(QStringLiteral("cbUpperOnly"));
    cbUpperOnly->setChecked(true);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    keepDefaultButton(*this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbUpperOnly);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelNewName);
    layout->addWidget(edNewName);
    layout->addLayout(buttons);
    resize(320, 110);

    connect(btnOk, &QPushButton::clicked, this, &TRenameSchema::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TRenameSchema::~TRenameSchema() = default;

TRenameSchema& TRenameSchema::Instance(AppContext& context, QWidget* owner)
{
    // The owner counts only in the call that creates the dialog; later calls ignore it. The
    // context's message service must exist by then, as it is dereferenced here.
    if (!context.renameSchema)
        context.renameSchema = std::make_unique<TRenameSchema>(*context.messages, owner);
    return static_cast<TRenameSchema&>(*context.renameSchema);
}

TRenameSchema::Outcome TRenameSchema::ConfirmName(std::vector<std::wstring>* names, int index, std::wstring& text,
                                                  MessageService& messages)
{
    if (names == nullptr || index < 0 || static_cast<std::size_t>(index) >= names->size())
        return Outcome::Cancel;
    // A reference into the caller's list, so the assignment at the end is the rename itself.
    std::wstring& entry = (*names)[index];
    if (text.empty()) {
        showRenameError(messages, L"You must enter a name.");
        // The old name travels back through the reference parameter, and btnOkClick puts it into
        // the edit.
        text = entry;
        return Outcome::Stay;
    }
    // Must come before the loop below, which does not skip the entry itself: an unchanged name
    // would be reported as clashing with itself.
    if (text == entry)
        return Outcome::Cancel;
    // The new names go into the generated DDL between double quotes.
    if (!sql::isValidIdentifierText(text.c_str())) {
        showRenameError(messages, L"\"" + text + L"\" is not a valid schema name.");
        return Outcome::Stay;
    }
    // The comparison is case-sensitive: with "HR" in the list, "HR" typed for another entry is
    // refused but "hr" passes.
    for (const std::wstring& name : *names) {
        if (name == text) {
            showRenameError(messages, L"\"" + text + L"\" clashes with a schema / role already in use.");
            return Outcome::Stay;
        }
    }
    entry = text;
    return Outcome::Accept;
}

void TRenameSchema::btnOkClick()
{
    std::wstring text = edNewName->text().toStdWString();
    switch (ConfirmName(names_, index_, text, messages_)) {
    case Outcome::Stay:
        edNewName->setText(QString::fromStdWString(text));
        edNewName->setFocus();
        break;
    case Outcome::Cancel:
        reject();
        break;
    case Outcome::Accept:
        accept();
        break;
    }
}

void TRenameSchema::showEvent(QShowEvent* event)
{
    // A window restored from minimised keeps what was typed.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // Without a list, or with an index outside it, the edit opens empty, and OK on a typed name
    // then ends as Cancel.
    const bool hasEntry = names_ != nullptr && index_ >= 0 && static_cast<std::size_t>(index_) < names_->size();
    edNewName->setText(hasEntry ? QString::fromStdWString((*names_)[index_]) : QString());
    edNewName->setFocus();
    QDialog::showEvent(event);
}

void TRenameSchema::hideEvent(QHideEvent* event)
{
    // Minimising also hides the window, but spontaneously, and must not lose the list. A real
    // close drops the pointer, so the dialog does not hold on to a list the caller may destroy.
    if (!event->spontaneous()) {
        names_ = nullptr;
        index_ = 0;
    }
    QDialog::hideEvent(event);
}

bool TRenameSchema::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edNewName && event->type() == QEvent::KeyPress && cbUpperOnly->isChecked()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, and characters that need two UTF-16 units go on
        // to the edit unchanged.
        if (text.size() == 1) {
            wchar_t typed = text.at(0).unicode();
            UpperCaseKey(typed);
            if (typed != text.at(0).unicode()) {
                // When "a" becomes "A", the capital is inserted at the cursor, replacing any
                // selection, and true swallows the original key; otherwise the edit would add "a"
                // as well. A character that upper-casing leaves alone takes the normal path.
                edNewName->insert(QString(QChar(static_cast<char16_t>(typed))));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvo
