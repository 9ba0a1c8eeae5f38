// The HTML differences report: the delta as XML, transformed by an outside XSLT processor with the
// program's stylesheets.
#pragma once

#include "foundation/HelpContext.h"

#include <functional>
#include <memory>
#include <string>

namespace dbi {
class Timestamp;
}

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo::util {
class DesKeySchedule;
}

namespace orvo {

class MessageService;
struct ProcessorCommand;
struct ProcessorRun;
class TApplicationSettings;

/// Where the report's pages look for their images (the dialog's choice).
enum class ReportImageLocation {
    InstallationFolder = 0,
    WebSite = 1,
    ReportFolder = 2,
    ImagesSubfolder = 3,
};

/// What the dialog collected.
struct DiffsReportInputs {
    const delta::DatabaseDelta* delta = nullptr;
    /// The report file.
    std::wstring reportPath;
    bool includeTextDetails = true;
    int imageLocation = static_cast<int>(ReportImageLocation::InstallationFolder);
    /// The xml-stylesheet reference of the intermediate XML; empty for none.
    std::wstring stylesheetHref;
    /// The folder that receives the image files after the report; empty for none.
    std::wstring imagesFolder;
    /// The report's timestamp; null: the local time of the run.
    const dbi::Timestamp* reportTimestamp = nullptr;
};

/// The report path made absolute against the current folder, as the processor runs in another one.
std::wstring absoluteReportPath(const std::wstring& path);

class DiffsReport {
public:
    /// Receives the progress position, 0 to 100.
    using ProgressSink = std::function<void(int)>;
    /// Runs the processor's command; by default at once, waiting until it ends.
    using ProcessorRunner = std::function<ProcessorRun(const ProcessorCommand&)>;
    /// Receives the text of each step as it begins.
    using StepSink = std::function<void(const std::wstring&)>;
    /// Asked while the XML is written; true stops the run, which then leaves nothing behind.
    using CancelCheck = std::function<bool()>;

    /// `keySchedule` is the program run's stylesheet key: built from DiffReporting/StylesheetKey by the
    /// first report that meets an enciphered entry, then kept. Every reference must outlive the report.
    DiffsReport(DiffsReportInputs inputs, const TApplicationSettings& settings,
                std::unique_ptr<util::DesKeySchedule>& keySchedule, ProgressSink progress, MessageService& messages);
    ~DiffsReport();

    void setProcessorRunner(ProcessorRunner runner) { runner_ = std::move(runner); }
    void setStepSink(StepSink steps) { steps_ = std::move(steps); }
    void setCancelCheck(CancelCheck cancelled) { cancelled_ = std::move(cancelled); }

    /// Makes the report; false after a failure, which has been shown, or when the run was cancelled (in the
    /// XML or the processor's run), which leaves no report file and no temporary file of the run.
    bool CreateReport();

    /// Unpacks every entry of the archive into the folder as <base>.xsl, enciphered ".e" entries
    /// deciphered and %ImagesDir% of the "parameters" entry filled in for the image location.
    bool PrepareReportStylesheets(const std::wstring& archive, const std::wstring& folder, int imageLocation);
    /// Writes the differences document; `position` grows by `weight`, which is then shown. False, without a
    /// message, when the cancel check stopped it.
    bool WriteDifferencesXml(const std::wstring& file, int& position, int weight);
    /// The value %ImagesDir% stands for: text with a trailing "/" unless empty.
    std::wstring ImagesDirFor(int imageLocation) const;

private:
    void progress(int position);
    void step(const wchar_t* text);
    bool error(const std::wstring& text, HelpContext helpContext = {}, bool withHelp = false);
    /// The key schedule, built when missing; null after a failure, which has been shown.
    const util::DesKeySchedule* stylesheetKey(const std::wstring& archive);
    /// What the failure message adds about the files a failed run leaves and what becomes of them.
    std::wstring leftoversNote(const std::wstring& xmlFile, const std::wstring& stylesheetFolder) const;

    DiffsReportInputs inputs_;
    const TApplicationSettings& settings_;
    std::unique_ptr<util::DesKeySchedule>& keySchedule_;
    ProgressSink progress_;
    MessageService& messages_;
    ProcessorRunner runner_;
    StepSink steps_;
    CancelCheck cancelled_;
};

} // namespace orvo
