// The modal "Select Session" dialog: the open sessions, the current one, new and close.
#pragma once

#include <QDialog>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

namespace orvo {

class AppContext;
class TMainForm;

class TSessionsForm : public QDialog {
    Q_OBJECT
public:
    /// Over the main window, whose connect and close operations it runs.
    TSessionsForm(AppContext& context, TMainForm& mainForm);
    ~TSessionsForm() override;

    QListWidget* lbSessions;
    QPushButton* btnOK;
    QPushButton* btnNew;
    QMenu* PopupMenu2;
    QAction* NewSession1;
    QAction* miCloseSession;
    QAction* miCloseAllSessions;

    void FillList();
    void UpdateButtons();

public slots:
    void lbSessionsClick();
    void btnNewClick();
    void miCloseSessionClick();
    void miCloseAllSessionsClick();
    void PopupMenu2Popup();
    /// Escape and the close box end the dialog as OK does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& context_;
    TMainForm& mainForm_;
};

} // namespace orvo
