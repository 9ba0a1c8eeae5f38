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

/// Until the reports are built: says so in the main window's status bar.
std::shared_ptr<DiffsReportLauncher> placeholderDiffsReportLauncher(AppContext& context);

} // namespace orvo
