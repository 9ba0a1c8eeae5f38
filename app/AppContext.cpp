/*
 * Builds the context with its freeing queue and takes the windows down in a fixed order. The many
 * includes supply the complete types that the unique_ptr members need in order to delete their
 * objects.
 */
#include "app/AppContext.h"

#include "app/Clock.h"
#include "app/CommonResources.h"
#include "app/Environment.h"
#include "app/FileDialogService.h"
#include "app/FileSystem.h"
#include "app/FreeingQueue.h"
#include "app/HelpService.h"
#include "app/MessageService.h"
#include "app/PrivateTempFolder.h"
#include "app/RegistryLookup.h"
#include "app/ShellService.h"
#include "app/TApplicationSettings.h"
#include "app/TConnectForm.h"
#include "app/TDatabaseSessions.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "app/TOptionsForm.h"
#include "app/TProgressForm.h"
#include "app/TSessionsForm.h"
#include "foundation/util/DesKeySchedule.h"

#include <QDialog>
#include <QLockFile>

namespace orvo {

AppContext::AppContext() : freeingQueue(std::make_unique<FreeingQueue>()) {}

AppContext::~AppContext()
{
    // Members are destroyed in reverse order of declaration, so without this call databaseSessions
    // would go before the windows.
    closeWindows();
}

void AppContext::closeWindows()
{
    // The windows go before the services and resources they use.
    logWindow.reset();
    progressForm.reset();
    sessionsForm.reset();
    connectForm.reset();
    optionsForm.reset();
    renameSchema.reset();
    renameMappedItem.reset();
    ddlGenerateWizard.reset();
    captureWizard.reset();
    diffsReportForm.reset();
    schemaReportWizard.reset();
    // Last, because deleting a Qt widget also deletes the children it still has.
    mainForm.reset();
}

} // namespace orvo
