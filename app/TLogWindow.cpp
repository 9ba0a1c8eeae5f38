/*
 * Shows diagnostic text in a read-only area that OutStream fills, with a button panel below and a
 * context menu to copy, select and save. The Close button and the Escape key both end in hide(),
 * so the text stays and the same window can be shown again. ensureLogWindow creates the context's
 * window on the first call and returns that one afterwards; the context's file dialog and message
 * services must exist by then.
 */
#include "app/TLogWindow.h"

#include "app/AppContext.h"
#include "app/FileDialogService.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/TMainForm.h"
#include "foundation/HelpContexts.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace orvo {

// The text area is created in the initialiser list because OutStream is bound to it there. Members
// are initialised in the order of their declaration, so memLog must stay declared before
// OutStream.
TLogWindow::TLogWindow(FileDialogService& fileDialogs, MessageService& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), memLog(new QPlainTextEdit), OutStream(*memLog), fileDialogs_(fileDialogs),
      messages_(messages)
{
    setObjectName(QStringLiteral("LogWindow"));
    OutStream.setMaxLines(kMaxLines);
    setWindowTitle(QStringLiteral("Message Window"));

    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setParent(this);
    memLog->setReadOnly(true);
    // Nothing to undo in a read-only log; an undo stack would keep the dropped lines.
    memLog->setUndoRedoEnabled(false);
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memLog->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With this policy the text area emits customContextMenuRequested instead of opening its own
    // menu; the handler below opens PopupMenu1.
    memLog->setContextMenuPolicy(Qt::CustomContextMenu);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(46);
    btnClose = new QPushButton(QStringLiteral("Close"), pnlBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(75, 23);
    connect(btnClose, &QPushButton::clicked, this, &TLogWindow::btnCloseClick);
    // The button stays centred in the panel whatever the window's width.
    auto* buttonRow = new QHBoxLayout(pnlBottom);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnClose);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(memLog, 1);
    layout->addWidget(pnlBottom);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    miCopy1 = PopupMenu1->addAction(QStringLiteral("Copy"), this, &TLogWindow::miCopy1Click);
    miCopy1->setShortcut(QKeySequence::Copy);
    miSelectAll1 = PopupMenu1->addAction(QStringLiteral("Select All"), this, &TLogWindow::miSelectAll1Click);
    miSelectAll1->setShortcut(QKeySequence::SelectAll);
    PopupMenu1->addSeparator();
    miSave1 = PopupMenu1->addAction(QStringLiteral("Save as..."), this, &TLogWindow::miSave1Click);
    miSave1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Copy and Select All are the text area's own keys; Save as is the window's.
    miSave1->setShortcutContext(Qt::WindowShortcut);
    // The window itself must carry the action, or Ctrl+S would not work while the popup menu is
    // closed.
    addAction(miSave1);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TLogWindow::PopupMenu1Popup);
    connect(memLog, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { PopupMenu1->popup(memLog->viewport()->mapToGlobal(position)); });

    resize(880, 623);
}

TLogWindow::~TLogWindow() = default;

void TLogWindow::btnCloseClick()
{
    hide();
}

void TLogWindow::PopupMenu1Popup()
{
    miCopy1->setEnabled(memLog->textCursor().hasSelection());
}

void TLogWindow::miCopy1Click()
{
    memLog->copy();
}

void TLogWindow::miSelectAll1Click()
{
    memLog->selectAll();
}

void TLogWindow::miSave1Click()
{
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Save as";
    request.filter = L"Text files (*.txt)|*.txt|All files|*.*";
    request.fileName = L"untitled.txt";
    request.defaultSuffix = L"txt";
    request.mayChangeDirectory = false;
    std::wstring path;
    if (!fileDialogs_.chooseSaveFile(request, path))
        return;
    // Blocks are joined by '\n' with none after the last, so one is added: blocks "a" and "b" give
    // "a\nb\n", while an empty document gives an empty file.
    QString text = memLog->toPlainText();
    if (!memLog->document()->isEmpty())
        text += QLatin1Char('\n');
    if (!WriteTextFile(path, text.toStdString(), false)) {
        // Copied before anything else, since building the message may change errno.
        const int error = errno;
        messages_.show(MessageType::Error,
                       L"Cannot create file \"" + path + L"\". " +
                           QString::fromLocal8Bit(std::strerror(error)).toStdWString(),
                       mbOK | mbHelp, kHelpUiException);
    }
}

void TLogWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing centres the window; later ones leave it where the user put it.
    if (!placed_ && parentWidget() != nullptr) {
        placed_ = true;
        QRect frame = frameGeometry();
        frame.moveCenter(parentWidget()->frameGeometry().center());
        move(frame.topLeft());
    }
    memLog->setFocus();
}

void TLogWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape counts only without modifiers and goes through the button, so both ways of closing
    // run btnCloseClick.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The logging setting is looked at only when the window is created, so changing it later does not
// start or stop the copy here. The context owns the window although the main form is its parent,
// so the window must be destroyed before the form.
TLogWindow& ensureLogWindow(AppContext& context)
{
    if (!context.logWindow) {
        context.logWindow =
            std::make_unique<TLogWindow>(*context.fileDialogs, *context.messages, context.mainForm.get());
        // The window keeps the latest lines of a long log; the log file, when there is one, keeps them all.
        if (context.settings && context.settings->getEnableLogging())
            context.logWindow->OutStream.setCopy(&context.logStream);
    }
    return *context.logWindow;
}

} // namespace orvo
