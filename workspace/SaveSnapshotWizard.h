// The save-snapshot wizard as the schema browser uses it.
#pragma once

namespace orvo {

class TDbViewFrame;

class SaveSnapshotWizard {
public:
    virtual ~SaveSnapshotWizard() = default;
    /// Saves the frame's model; on success sets the frame's snapshot file and display name and clears its
    /// unsaved-changes flag. False when nothing was saved.
    virtual bool SaveSnapshot(TDbViewFrame& frame) = 0;
};

} // namespace orvo
