// The modal "Capture Database Definitions": session, schemas and object kinds of a capture.
#pragma once

#include "app/WizardShellOf.h"
#include "workspace/CaptureWizardState.h"

#include <array>
#include <iosfwd>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace orvo {

class AppContext;

/// The catalog prefix of the DBA views for the schema list: the setting when it passes the capture's prefix
/// rule, else the capture's default with one line to the log. The session needs a connection.
std::wstring checkedCatalogPrefixDba(const std::wstring& setting, ora::OraSession* session, std::wostream* log);

class TCaptureWizard : public WizardShellOf<CapturePage> {
    Q_OBJECT
public:
    explicit TCaptureWizard(AppContext& context, QWidget* parent = nullptr);
    ~TCaptureWizard() override;

    /// The one wizard of the run, made on first use and kept in the context.
    static TCaptureWizard& Instance(AppContext& context);

    /// Shows the wizard modally; true when it ended with Finish.
    bool Execute();
    sql::IdentifierSet GetSelectedSchemas() const { return state_.GetSelectedSchemas(); }
    std::uint32_t GetCaptureOptions() const { return state_.GetCaptureOptions(); }

    const CaptureWizardState& state() const { return state_; }
    QCheckBox* checkBox(CaptureBox which) const { return boxes_[static_cast<int>(which)]; }

    QListWidget* lbSessions;
    QPushButton* btnNew;
    QMenu* menuSessions;
    QAction* miNew;
    QAction* miCloseSession;
    QAction* miCloseAllSessions;
    QListWidget* clbSchemas;
    QMenu* menuSchemas;
    QAction* miSelectAllSchemas;
    QAction* miUnselectAllSchemas;
    QPushButton* btnSelectAllSchemas;
    QPushButton* btnUnselectAllSchemas;
    QCheckBox* cbObjectOwnersOnly;
    QLabel* lblMainPrompt;

    // Handlers, each bound to its control.
    void FormShow();
    void FormHide();
    void LoadSessions();
    /// False when a database error closed the wizard.
    bool LoadSchemas();
    void btnNextClick();
    void btnBackClick();
    void btnNewClick();
    void lbSessionsClick();
    void lbSessionsDblClick();
    void menuSessionsPopup();
    void miCloseSessionClick();
    void miCloseAllSessionsClick();
    void SetAllSchemasChecked(bool checked);
    void cbObjectOwnersOnlyClick(bool checked);
    void boxClick(CaptureBox which, bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createSessionPage();
    QWidget* createSchemaPage();
    QWidget* createObjectsPage();
    QCheckBox* addBox(CaptureBox which, const char* name, const char* caption, QWidget* parent);
    void clbSchemasItemChanged(QListWidgetItem* item);
    /// Puts the state into the controls without running their handlers.
    void showState();
    void showSchemas();
    /// The page, its prompt, the buttons and their focus after a page change.
    void pagesPageChanged();

    AppContext& context_;
    CaptureWizardState state_;
    std::array<QCheckBox*, kCaptureBoxCount> boxes_{};
    /// Set while the controls are filled from the state.
    bool filling_ = false;
};

} // namespace orvo
