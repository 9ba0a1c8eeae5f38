// The modal "Save Database Snapshot": file, schemas and object kinds, then the save under the progress dialog.
#pragma once

#include "app/WizardShellOf.h"
#include "workspace/SaveSnapshotWizardState.h"

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace dbi {
class Timestamp;
}

namespace orvo::schema {
class Database;
}

namespace orvo {

class AppContext;
class TDbViewFrame;
enum class ProgressResult : int;

class TSaveSnapshotWizard : public WizardShellOf<SnapshotPage> {
    Q_OBJECT
public:
    explicit TSaveSnapshotWizard(AppContext& context, QWidget* parent = nullptr);
    ~TSaveSnapshotWizard() override;

    /// Runs the wizard and the save; true when the snapshot was written. A save that fails opens the wizard
    /// again on its file page with its choices, so that another file can be chosen.
    bool SaveSnapshot(TDbViewFrame* frame);

    const SaveSnapshotWizardState& state() const { return state_; }
    QCheckBox* checkBox(SnapshotBox which) const { return boxes_[static_cast<int>(which)]; }

    /// The time an archive without timestamp gets; a seam for tests.
    std::function<dbi::Timestamp()> now;

    QCheckBox* cbZipped;
    QLineEdit* edArchiveName;
    QLineEdit* edPath;
    QPushButton* btnBrowse;
    QListWidget* clbSchemas;
    QMenu* menuSchemas;
    QPushButton* btnSelectAllSchemas;
    QPushButton* btnUnselectAllSchemas;

    // Handlers, each bound to its control.
    void FormShow();
    void btnNextClick();
    void btnBackClick();
    void btnFinishClick();
    void btnBrowseClick();
    void cbZippedClick(bool checked);
    void edPathChange(const QString& text);
    void boxClick(SnapshotBox which, bool checked);
    void CheckAllSchemas(bool checked);

private:
    QWidget* createFilenamePage();
    QWidget* createSchemasPage();
    QWidget* createObjectsPage();
    QCheckBox* addBox(SnapshotBox which, const char* caption);
    void clbSchemasItemChanged(QListWidgetItem* item);
    /// Puts the state into the controls without running their handlers; the focus moves on page changes only.
    void showState(bool withFocus = false);
    /// The save of the wizard's final state: prSucceeded, prFailed after the worker's message, or prCancelled
    /// when it could not start.
    ProgressResult RunSave(TDbViewFrame& frame, schema::Database& database);

    AppContext& context_;
    SaveSnapshotWizardState state_;
    TDbViewFrame* frame_ = nullptr;
    std::array<QCheckBox*, kSnapshotBoxCount> boxes_{};
};

} // namespace orvo
