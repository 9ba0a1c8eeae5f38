// The "Create Differences Report" dialog: the report file, the detail of source differences and where the
// report's pages find their images; Run makes the report.
#pragma once

#include "app/RadioGroup.h"
#include "app/WizardShellOf.h"
#include "reports/DiffsReport.h"

#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvo {

class AppContext;
class DiffsReportLauncher;
class TDeltaViewFrame;

/// The wizard's pages, in order.
enum class DiffsReportPage { FileName, ReportOptions };

class TCreateDiffsReportForm : public WizardShellOf<DiffsReportPage> {
    Q_OBJECT
public:
    /// Makes the report; the default writes it through DiffsReport. False after a failure that was shown.
    using ReportMaker = std::function<bool(const DiffsReportInputs&)>;

    TCreateDiffsReportForm(AppContext& context, QWidget* owner = nullptr);
    ~TCreateDiffsReportForm() override;

    /// The program run's dialog, created on first use and kept in the context.
    static TCreateDiffsReportForm& Instance(AppContext& context, QWidget* owner = nullptr);

    /// The view whose delta is reported; not owned.
    void SetDeltaViewFrame(TDeltaViewFrame* frame) { FDeltaViewFrame = frame; }
    void SetReportMaker(ReportMaker maker) { reportMaker_ = std::move(maker); }

    /// Makes the report of the frame's delta; true when it was made.
    bool Run();

    std::wstring ReportPath() const;
    std::wstring StylesheetReference() const { return stylesheet_; }
    std::wstring ImagesFolder() const { return FImagesFolder; }
    int ImageLocation() const;

    QWidget* pageFileName;
    QWidget* pageReportOptions;
    QGroupBox* gbReportOptions;
    QCheckBox* cbIncludeTextDetails;
    QLabel* Label1;
    QLineEdit* edPath;
    QPushButton* btnBrowse;
    QLabel* Label8;
    RadioGroup* rgLocationOfImages;
    QButtonGroup* locationButtons;
    QCheckBox* cbOpenInBrowser;

public slots:
    void btnNextClick();
    void btnBackClick();
    void btnFinishClick();
    void btnBrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool ValidateReportPath();
    bool CreateReport(const DiffsReportInputs& inputs);
    void showPage(DiffsReportPage page);
    void showException(const std::wstring& text, HelpContext helpContext);
    std::wstring htmlExt() const;

    AppContext& context_;
    TDeltaViewFrame* FDeltaViewFrame = nullptr;
    std::wstring FImagesFolder;
    std::wstring stylesheet_;
    ReportMaker reportMaker_;
    /// Set by CreateReport when the user stopped the worker.
    bool cancelled_ = false;
};

/// The differences view's way to the report: the program run's dialog, then the report on OK.
std::shared_ptr<DiffsReportLauncher> diffsReportLauncher(AppContext& context);

} // namespace orvo
