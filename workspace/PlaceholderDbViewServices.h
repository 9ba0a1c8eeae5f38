// The wizards and workers of the schema browser, with stand-ins for those not built yet.
#pragma once

#include "workspace/DbViewServices.h"

namespace orvo {

class AppContext;

/// The capture wizard and worker, the save-snapshot wizard and the DDL run are the real ones; each stand-in says in
/// the main window's status bar that its command is not built yet and does nothing.
DbViewServices placeholderDbViewServices(AppContext& context);

} // namespace orvo
