// The modal "Open New Connection" dialog: user, password and database, the login history, and the
// connection attempt in a thread of its own.
#pragma once

#include <QDialog>

#include <ostream>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace orvo {

class AppContext;
class ConnectThread;

class TConnectForm : public QDialog {
    Q_OBJECT
public:
    explicit TConnectForm(AppContext& context, QWidget* parent = nullptr);
    /// Writes HistoryVisible; waits for attempts still running and closes what they opened.
    ~TConnectForm() override;

    QLineEdit* edUsername;
    QLineEdit* edPassword;
    QComboBox* cbDSN;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QToolButton* btnShowHistory;
    QToolButton* btnHideHistory;
    QWidget* pnlHistory;
    QTreeWidget* tvHistory;
    QMenu* popupHistory;
    QAction* miExpandAll;
    QAction* miCollapseAll;
    QAction* miDelete;
    QAction* miDeleteAll;
    QAction* miProperties;

    /// Run on the main thread by a thread that ends; calls for any thread but the current one do nothing.
    void ConnectSucceeded(ConnectThread* thread);
    void ConnectFailed(ConnectThread* thread, const std::wstring& errorText);
    /// The thread is about to delete itself.
    void ThreadEnded(ConnectThread* thread);

    void EnableControls();
    void DisableControls();
    bool IsHistoryVisible() const;
    void SetHistoryVisible(bool show);
    void LoadHistory();
    /// The Oracle Net client check over the context's environment, files and registry; fills cbDSN.
    void VerifyNetClient(std::wostream* log);
    /// True while an attempt belongs to the dialog.
    bool IsConnecting() const { return thread_ != nullptr; }
    /// Attempts not yet ended, the current one included.
    int RunningThreadCount() const { return static_cast<int>(threads_.size()); }

public slots:
    void btnOkClick();
    void btnCancelClick();
    void btnHelpClick();
    void tvHistoryClick();
    void tvHistoryDblClick();
    void miDeleteClick();
    void miDeleteAllClick();
    void miPropertiesClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Escape acts as Cancel; the close box only closes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void setControlsEnabled(bool enabled);
    void applyFixedSize();
    int showMessage(int type, const std::wstring& text, unsigned buttons);

    AppContext& context_;
    ConnectThread* thread_ = nullptr;
    std::vector<ConnectThread*> threads_;
    int collapsedHeight_ = 0;
    int collapsedWidth_ = 0;
    int fullHeight_ = 0;
    int fullWidth_ = 0;
    bool clientCheckDone_ = false;
    bool busyCursor_ = false;
};

} // namespace orvo
