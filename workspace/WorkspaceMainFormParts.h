// The main window's parts with the schema browser frames of the workspace.
#pragma once

#include "app/MainFormParts.h"
#include "workspace/DbViewServices.h"

namespace orvo {

class AppContext;

/// Replaces the schema browsers of the parts given by TDbViewFrames sharing the services.
MainFormParts workspaceMainFormParts(AppContext& context, MainFormParts parts, DbViewServices services);

} // namespace orvo
