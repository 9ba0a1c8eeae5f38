// What the main window asks of the compare wizard.
#pragma once

namespace orvo {

class CompareWizard {
public:
    virtual ~CompareWizard() = default;
    /// Whether the comparison shown was made with synchronization compatible options; false when none is.
    virtual bool GetComparedSyncCompatible() const = 0;
    /// Empties the schema lists and the mapped list.
    virtual void ClearSchemaMappings() = 0;
    /// Needs both models; runs the wizard and the comparison and shows the differences.
    virtual void RunComparison() = 0;
};

} // namespace orvo
