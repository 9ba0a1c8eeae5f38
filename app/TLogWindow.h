// The message window: the program's diagnostics, to read, copy and save.
#pragma once

#include "app/TMemoOutStream.h"

#include <QWidget>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace orvo {

class AppContext;
class FileDialogService;
class MessageService;

class TLogWindow : public QWidget {
    Q_OBJECT
public:
    /// "Message Window", non-modal, centred on the parent; main thread only.
    TLogWindow(FileDialogService& fileDialogs, MessageService& messages, QWidget* parent = nullptr);
    ~TLogWindow() override;

    QPlainTextEdit* memLog;
    QWidget* pnlBottom;
    QPushButton* btnClose;
    QMenu* PopupMenu1;
    QAction* miCopy1;
    QAction* miSelectAll1;
    QAction* miSave1;

    /// memLog keeps at least this many of the latest lines (and at most a quarter more); the earlier ones are
    /// dropped.
    static constexpr int kMaxLines = 100000;

    /// Text written here appears in memLog at each flush or full block.
    TMemoOutStream OutStream;

public slots:
    void btnCloseClick();
    void PopupMenu1Popup();
    void miCopy1Click();
    void miSelectAll1Click();
    void miSave1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FileDialogService& fileDialogs_;
    MessageService& messages_;
    bool placed_ = false;
};

/// The context's message window, created on first use; with logging on, its text is copied to the log file.
TLogWindow& ensureLogWindow(AppContext& context);

} // namespace orvo
