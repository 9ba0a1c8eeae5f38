// The wizards and workers of the schema browser, wired to the program's own.
#pragma once

#include "workspace/DbViewServices.h"

namespace orvo {

class AppContext;

/// The capture wizard, the save-snapshot wizard, the DDL run and the workers; the schema report wizard, which lies
/// above this folder, is left for the caller to set.
DbViewServices wiredDbViewServices(AppContext& context);

} // namespace orvo
