// The main window's parts with the comparison user interface.
#pragma once

#include "app/MainFormParts.h"

#include <memory>

namespace orvo {

class AppContext;
class DiffsReportLauncher;

/// Replaces the differences view, the compare wizard, the presentation dialog and the synchronisation wizard of the
/// parts given; the view reaches the differences report through the launcher.
MainFormParts compareUiMainFormParts(AppContext& context, MainFormParts parts,
                                     std::shared_ptr<DiffsReportLauncher> reports);

} // namespace orvo
