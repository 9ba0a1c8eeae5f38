// What the main window asks of the synchronisation wizard.
#pragma once

namespace orvo {

class SyncWizard {
public:
    virtual ~SyncWizard() = default;
    /// Checks that a comparison exists and runs the wizard.
    virtual void Run() = 0;
};

} // namespace orvo
