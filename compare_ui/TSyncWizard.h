// The synchronisation wizard: turns the differences shown into a DDL update script or a synchronized archive.
#pragma once

#include "app/RadioGroup.h"
#include "app/SyncWizard.h"
#include "app/WizardShellOf.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/SyncWizardFlow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class AppContext;
class TMainForm;

class TSyncWizard : public WizardShellOf<SyncPage>, public SyncWizard {
public:
    TSyncWizard(AppContext& context, TMainForm& window);
    ~TSyncWizard() override;

    void Run() override { (void)RunWizard(); }
    /// The whole use of the wizard; false when nothing was written. A product that fails after the wizard closed
    /// opens it again with its choices, on the page of its path.
    bool RunWizard();

    // Method
    RadioGroup* rgSyncMethod;
    // DdlScriptMethod
    QCheckBox* cbValidationScript;
    QCheckBox* cbIntPreserve;
    QCheckBox* cbAvoidGeneratedNames;
    QCheckBox* cbWarnOnNonPortable;
    RadioGroup* rgClusterEscalation;
    QCheckBox* cbDBLinkPasswords;
    QCheckBox* cbForceConValidate;
    QCheckBox* cbForceDropColumnDefaults;
    QCheckBox* cbSetDroppedToUnused;
    QCheckBox* cbPreferFastCopy;
    RadioGroup* rgUseLogging;
    QCheckBox* cbBlockAttributes;
    QCheckBox* cbStorage;
    QCheckBox* cbPlacement;
    RadioGroup* rgAsValidated;
    QLineEdit* edDdlPath;
    QComboBox* cbSyncScriptCharSet;
    QPushButton* btnDdlBrowse;
    // ArchiveMethod
    RadioGroup* rgArchiveType;
    QCheckBox* cbPreExtractionValidation;
    QCheckBox* cbVerboseLoggingForArchiver;
    QCheckBox* cbEnforceConsistency;
    // ExportMethod
    QLineEdit* edExpPath;
    QPushButton* btnExpBrowse;
    // LoaderMethod
    RadioGroup* rgAliasUsage;
    QCheckBox* cbUidSubstitution;
    QLineEdit* edLdrPath;
    QPushButton* btnLdrBrowse;

    void FormShow();
    void pagesPageChanged();
    void btnBackClick();
    void btnNextClick();
    void btnFinishClick();
    void btnDdlBrowseClick();
    void btnExpBrowseClick();
    void btnLdrBrowseClick();

    /// The code page of the selected encoding, 0 when none is selected.
    unsigned selectedCodePage() const;
    SyncScriptChoices scriptChoices() const;
    SyncArchiveRequest archiveRequest() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildMethodPage();
    QWidget* buildScriptPage();
    QWidget* buildArchivePage();
    QWidget* buildExportPage();
    QWidget* buildLoaderPage();
    void fillEncodings();

    /// The product the wizard closed with, its log in front and its result in the status bar.
    SyncOutcome WriteProduct();
    SyncOutcome CreateDdlUpdateScript();
    SyncOutcome CreateSyncArchive();
    void browseFile(QLineEdit* edit, const std::wstring& title, const std::wstring& ext, const std::wstring& filter);

    AppContext& context_;
    TMainForm& window_;
    SyncWizardFlow flow_;
    delta::DatabaseDelta* delta_ = nullptr;
    /// The next show keeps the page: the wizard opens again after a product that failed.
    bool keepPage_ = false;
};

} // namespace orvo
