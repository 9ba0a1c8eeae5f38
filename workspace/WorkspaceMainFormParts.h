// The main window's parts with the schema browser frames of the workspace.
#pragma once

#include "app/MainFormParts.h"
#include "workspace/DbViewServices.h"

namespace orvo {

class AppContext;

/// Schema browsers are TDbViewFrames sharing the services; the other parts stay the defaults.
MainFormParts workspaceMainFormParts(AppContext& context, DbViewServices services);

} // namespace orvo
