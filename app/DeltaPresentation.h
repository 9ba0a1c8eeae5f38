// What the main window asks of the presentation-options dialog of the differences view.
#pragma once

namespace orvo {

class DeltaPresentation {
public:
    virtual ~DeltaPresentation() = default;
    /// Shows the dialog modally; true when it closed with OK.
    virtual bool Execute() = 0;
};

} // namespace orvo
