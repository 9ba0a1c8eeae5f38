// The "Create Schema Report" wizard: an empty output folder, the DDL option and where the pages find their
// images; Execute runs the report under the progress dialog.
#pragma once

#include "app/RadioGroup.h"
#include "app/WizardShellOf.h"
#include "ddl/DdlContentMask.h"

#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo::schema {
class Database;
class DdlOptions;
} // namespace orvo::schema

namespace orvo {

class AppContext;
class ProgressThread;
enum class ProgressResult : int;
class SchemaReportWizard;
struct SchemaReportMessage;

/// What the report's worker receives.
struct SchemaReportJob {
    const schema::Database* database = nullptr;
    std::wstring outputFolder;
    std::wstring stylesheetFolder;
    std::wstring imageDestination;
    std::wstring imageSource;
    std::wstring resourceSource;
    bool includeDdl = true;
    schema::DdlContentMask ddlMask = 0;
    /// Alive until the run has ended.
    const schema::DdlOptions* ddlOptions = nullptr;
};

/// The wizard's pages, in order.
enum class SchemaReportPage { ReportType, FileName, ReportOptions };

class TCreateSchemaReportWizard : public WizardShellOf<SchemaReportPage> {
    Q_OBJECT
public:
    /// Makes the report's worker; the default is a CreateSchemaReportThread.
    using WorkerMaker = std::function<std::unique_ptr<ProgressThread>(const SchemaReportJob&)>;

    TCreateSchemaReportWizard(AppContext& context, QWidget* owner = nullptr);
    ~TCreateSchemaReportWizard() override;

    /// The program run's wizard, created on first use and kept in the context.
    static TCreateSchemaReportWizard& Instance(AppContext& context, QWidget* owner = nullptr);

    void SetWorkerMaker(WorkerMaker maker) { workerMaker_ = std::move(maker); }

    /// Shows the wizard and, on OK, writes the report of the database; true when the report ran to its end. A
    /// report that fails after the wizard closed opens it again with its choices, so that another folder can be
    /// chosen.
    bool Execute(schema::Database& database);

    std::wstring GetPath() const;
    void SetPath(const std::wstring& path);
    /// The folder the image files go into, as the last Finish settled it.
    const std::wstring& ImagesFolder() const { return FImagesFolder; }

    QWidget* pageReportType;
    QWidget* pageFileName;
    QWidget* pageReportOptions;
    QLabel* Label6;
    QLabel* Label2;
    RadioGroup* rgReportType;
    QButtonGroup* reportTypeButtons;
    QLabel* Label3;
    RadioGroup* rgReportFormat;
    QButtonGroup* reportFormatButtons;
    QLabel* Label1;
    QLineEdit* edPath;
    QPushButton* btnBrowse;
    QGroupBox* gbReportOptions;
    QCheckBox* cbIncludeDDL;
    QLabel* Label8;
    RadioGroup* rgLocationOfImages;
    QButtonGroup* locationButtons;
    QFrame* bevel1;

public slots:
    void btnBackClick();
    void btnNextClick();
    void btnFinishClick();
    void btnBrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void UpdateButtons();
    /// Shows the refusal of the output folder; true when it is valid.
    bool ValidatePath();
    void showError(const SchemaReportMessage& message);
    std::unique_ptr<ProgressThread> makeWorker(const SchemaReportJob& job) const;
    /// The report into the folder the wizard closed with: prSucceeded, prFailed after a message, or prCancelled
    /// when it could not start.
    ProgressResult RunReport(schema::Database& database);

    AppContext& context_;
    std::wstring FImagesFolder;
    WorkerMaker workerMaker_;
    /// The next show keeps the folder and the choices: the wizard opens again after a failed report.
    bool keepChoices_ = false;
};

/// The schema browser's way to the report: Execute on the program run's wizard.
std::shared_ptr<SchemaReportWizard> schemaReportWizardService(AppContext& context);

} // namespace orvo
