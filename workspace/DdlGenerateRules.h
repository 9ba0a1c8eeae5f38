// What the "Create DDL Script" run derives from the wizard's final state, without widgets.
#pragma once

#include "ddl/DdlContentMask.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvo {

class DdlWizardState;

/// The DDL content mask of the wizard's script type and boxes. Bit 42 and bits 48 to 63 are never set.
schema::DdlContentMask BuildContentMask(const DdlWizardState& state);

/// The version text handed to the scripter for an item of cbTargetVersion; empty for "DEFAULT" or no item,
/// which leaves the choice to the model's own server version.
std::wstring TargetVersionText(int index);

/// The files of a finished run, as the editor question sees them.
struct EditorLaunch {
    /// DDLEditor/ConfirmEditorLaunch: 0 never asks, 2 always, anything else when a file reaches the threshold.
    int confirm = 1;
    /// DDLEditor/DDLFileEdConfirmThreshold, in mebibytes.
    int thresholdMiB = 1;
    std::wstring firstFile;
    std::int64_t firstSize = 0;
    /// Empty for a single script.
    std::wstring secondFile;
    std::int64_t secondSize = 0;
};

/// The question to ask before the editor opens the files, or none when they open at once.
std::optional<std::wstring> EditorQuestion(const EditorLaunch& launch);

} // namespace orvo
