// The result of a worker run under the progress dialog.
#pragma once

namespace orvo {

/// Its value is the dialog's modal result.
enum class ProgressResult : int { prSucceeded = 1, prCancelled = 2, prFailed = 3 };
using enum ProgressResult;

} // namespace orvo
