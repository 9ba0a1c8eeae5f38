// How writing the synchronisation wizard's product ended.
#pragma once

namespace orvo {

enum class SyncOutcome {
    Written,
    /// Stopped by the user, or not written for what the writer itself reported.
    NotWritten,
    /// A failure, shown to the user, kept it from being written where the wizard's choices said.
    Failed,
};

} // namespace orvo
