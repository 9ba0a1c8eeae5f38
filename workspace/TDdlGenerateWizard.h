// The modal "Create DDL Script" wizard: nine pages over a DdlWizardState.
#pragma once

#include "app/WizardShellOf.h"
#include "ddl/DdlContentMask.h"
#include "workspace/DdlWizardState.h"

#include <array>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace orvo::schema {
class Database;
}

namespace orvo {

class AppContext;
class DdlGenScript;
enum class ProgressResult : int;

class TDdlGenerateWizard : public WizardShellOf<DdlPage> {
    Q_OBJECT
public:
    explicit TDdlGenerateWizard(AppContext& context, QWidget* parent = nullptr);
    ~TDdlGenerateWizard() override;

    /// The application-wide wizard, created on first use and kept in the context.
    static TDdlGenerateWizard& Instance(AppContext& context, QWidget* owner = nullptr);

    /// The values behind the controls; the caller sets the database and the snapshot file before showing.
    DdlWizardState& state() { return state_; }
    const DdlWizardState& state() const { return state_; }

    /// The code page of the chosen encoding.
    unsigned GetCodePage() const;
    /// The item of cbTargetVersion; 0 is "DEFAULT".
    int GetTargetVersionIndex() const;
    /// Shows the wizard for the model and, when it is finished, writes the script or scripts under the progress
    /// dialog and offers them to the editor. True when the scripts were written. A run that fails opens the
    /// wizard again with its choices, on the page of the file names.
    bool Generate(schema::Database& database, const std::wstring& snapshotFile);
    /// The worker for the wizard's final state: files, encoding, text style, mask, template, schemas, renames,
    /// target and script kind.
    std::unique_ptr<DdlGenScript> MakeWorker(const schema::Database& database) const;
    schema::DdlContentMask BuildContentMask() const;

    /// The check box of an object-type page.
    QCheckBox* box(DdlWizardState::BoxId id) const { return boxes_[id]; }

    QButtonGroup* rgScriptType;
    QLabel* labelChooseFiles;
    QLabel* labelPath;
    QLineEdit* edPath;
    QPushButton* btnBrowse;
    QLabel* labelPath2;
    QLineEdit* edPath2;
    QPushButton* btnBrowse2;
    QComboBox* cbCharSet;
    QListWidget* clbSchemas;
    QMenu* menuSchemas;
    QPushButton* btnSelectAll;
    QPushButton* btnUnselectAll;
    QButtonGroup* rgStartWith;
    QWidget* rgStartWithBox;
    QButtonGroup* rgValidateConstraints;
    QWidget* rgValidateConstraintsBox;
    QCheckBox* cbSubstituteSchemaNames;
    QListWidget* lbSchemaTranslation;
    QPushButton* btnRename;
    QPushButton* btnReset;
    QLineEdit* edServerType;
    QLineEdit* edServerVersion;
    QComboBox* cbTargetVersion;
    QCheckBox* cbOpenInEditor;

public slots:
    void btnNextClick();
    void btnBackClick();
    void btnFinishClick();
    void btnRenameClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildScriptTypePage();
    QWidget* buildNameFilesPage();
    QWidget* buildSchemaPage();
    QWidget* buildObjectTypesPage();
    QWidget* buildGrantTypesPage();
    QWidget* buildIndexTypesPage();
    QWidget* buildConstraintTypesPage();
    QWidget* buildTranslationPage();
    QWidget* buildCompatibilityPage();
    QCheckBox* makeBox(DdlWizardState::BoxId id, const char* name, const char* caption, QWidget* parent);
    /// Shows the state in the controls; the controls' signals stay quiet meanwhile.
    void updateControls();
    /// The scripts of the wizard's final state: prSucceeded, prFailed after the worker's message, or prCancelled
    /// when the run could not start.
    ProgressResult RunScripts(schema::Database& database);

    AppContext& context_;
    DdlWizardState state_;
    std::array<QCheckBox*, DdlWizardState::kBoxCount> boxes_{};
    bool updating_ = false;
    /// The next show keeps the choices: the wizard opens again after a failed run.
    bool keepChoices_ = false;
};

} // namespace orvo
