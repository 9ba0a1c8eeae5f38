// The main window: the two schema pages, the differences page, the actions and the status bar.
#pragma once

#include "app/ActionRules.h"
#include "app/MainFormParts.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace orvo::schema {
class Database;
}
namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo {

class AppContext;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    /// Caption: the internal name, a blank and the file version; client area 758 by 506, centred.
    /// Every part must be given (std::invalid_argument otherwise).
    TMainForm(AppContext& context, MainFormParts parts);
    /// Destroys the sessions module when the close did not, then the frames, then saves and drops the settings.
    ~TMainForm() override;

    QToolBar* tbMain;
    QTabWidget* pcViews;
    QWidget* tsDatabase0;
    QWidget* tsDatabase1;
    QWidget* tsDifferences;
    QStatusBar* sbMain;
    QLabel* sbPanel0;
    QLabel* sbPanel1;
    QProgressBar* pbProgress;

    QAction* ActionConnect;
    QAction* ActionDisconnect;
    QAction* ActionDisconnectAll;
    QAction* ActionSelectSession;
    QAction* ActionCapture;
    QAction* ActionReloadSnapshot;
    QAction* ActionOpenSnapshotFile;
    QAction* ActionSaveSnapshot;
    QAction* ActionSaveSnapshotAs;
    QAction* ActionGenerateDDL;
    QAction* ActionCreateSchemaReport;
    QAction* ActionCreateDDLArchive;
    QAction* ActionClearSnapshot;
    QAction* ActionExpandNode;
    QAction* ActionCollapseNode;
    QAction* ActionCompare;
    QAction* ActionSynchronize;
    QAction* ActionCreateDiffsReport;
    QAction* ActionDeltaPresentation;
    QAction* ActionCloseDelta;
    QAction* ActionSwapDBs;
    QAction* ActionShowMessages;
    QAction* ActionPreferences;
    QAction* ActionHelp;
    QAction* ActionAbout;
    QAction* ActionExit;

    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* EditDelete1;
    QAction* EditSelectAll1;

    /// The pop-up menus of the schema browser frames and of the differences view.
    QMenu* SchemaBrowserPopup;
    QMenu* DeltaViewPopup;

    void SetStatusText(const std::wstring& text);
    void ClearStatusText();
    /// The connection state in the first panel and the session actions.
    void UpdateSessionState();
    /// Before the frame's model is replaced or discarded.
    void DatabaseChanging(SchemaBrowser* frame);
    void DatabaseChanged(SchemaBrowser* frame);
    void DeltaChanged();
    void DeltaClosed();
    /// Shows the Differences tab and makes it active.
    void ShowDifferences();
    void CloseDelta();

    SchemaBrowser* GetWorkingView() const { return workingView_.get(); }
    SchemaBrowser* GetReferenceView() const { return referenceView_.get(); }
    DeltaView* GetDeltaView() const { return deltaView_.get(); }
    /// Null on the differences page; else decided by the active page's caption.
    SchemaBrowser* GetCurrentView() const;
    schema::Database* GetWorkingDatabase() const;
    schema::Database* GetReferenceDatabase() const;
    delta::DatabaseDelta* GetDelta() const;
    /// Null until Compare ran first.
    CompareWizard* GetCompareWizard() const { return compareWizard_.get(); }

    void ShowProgressBar();
    void HideProgressBar();
    void SetProgressPosition(int position);

    /// The bodies of Connect, Disconnect and Close All; true when they did something
    /// (Connect: the connect dialog ended with OK).
    bool ConnectSession();
    bool CloseCurrentSession();
    bool CloseAllSessions();

public slots:
    void pcViewsChange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createPages();
    void createStatusBar();
    void FormCreate();
    void FormShow();
    /// Runs the handler behind the pre-hook that clears the status text.
    void bind(QAction* action, std::function<void()> handler);
    void applyRules(const ActionStates& states);
    void SetConnectionStatus(const std::wstring& text);
    void swapDatabases();
    void editCommand(const char* method);
    void selectSession();
    void destroyParts();
    QAction* rulesAction(RuleAction action) const;

    AppContext& context_;
    MainFormParts parts_;
    std::unique_ptr<SchemaBrowser> workingView_;
    std::unique_ptr<SchemaBrowser> referenceView_;
    std::unique_ptr<DeltaView> deltaView_;
    std::unique_ptr<CompareWizard> compareWizard_;
    std::unique_ptr<SyncWizard> syncWizard_;
    std::unique_ptr<DeltaPresentation> deltaPresentation_;
    bool shown_ = false;
};

} // namespace orvo
