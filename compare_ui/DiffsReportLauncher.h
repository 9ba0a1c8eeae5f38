// How the differences view reaches the differences report, which lies above this library.
#pragma once

namespace orvo {

class TDeltaViewFrame;

class DiffsReportLauncher {
public:
    virtual ~DiffsReportLauncher() = default;
    /// Shows the report form for the frame's differences (the frame holds a delta) and writes the report on OK.
    virtual void CreateDiffsReport(TDeltaViewFrame& frame) = 0;
};

} // namespace orvo
