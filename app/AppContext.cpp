#include "app/AppContext.h"

#include "app/CommonResources.h"
#include "app/HelpService.h"
#include "app/MessageService.h"
#include "app/ShellService.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TMainForm.h"

#include <QLockFile>

namespace orvo {

AppContext::AppContext() = default;

AppContext::~AppContext()
{
    // The window goes before the services and resources it uses.
    mainForm.reset();
}

} // namespace orvo
