// How the differences view reaches the differences report, which lies above this library.
#pragma once

#include <memory>

namespace orvo {

class AppContext;
class TDeltaViewFrame;

class DiffsReportLauncher {
public:
    virtual ~DiffsReportLauncher() = default;
    /// Shows the report form for the frame's differences (the frame holds a delta) and writes the report on OK.
    virtual void CreateDiffsReport(TDeltaViewFrame& frame) = 0;
};

/// For a program without the reports: says in the main window's status bar that there is no report. The
/// program hands in the report form's launcher (reports/) instead.
std::shared_ptr<DiffsReportLauncher> defaultDiffsReportLauncher(AppContext& context);

} // namespace orvo
