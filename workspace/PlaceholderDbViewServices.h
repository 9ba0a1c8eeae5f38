// Stand-ins for the wizards and workers of the schema browser until they are built.
#pragma once

#include "workspace/DbViewServices.h"

namespace orvo {

class AppContext;

/// Each stand-in says in the main window's status bar that its command is not built yet and does nothing; the DDL
/// run is the DDL generation wizard's.
DbViewServices placeholderDbViewServices(AppContext& context);

} // namespace orvo
