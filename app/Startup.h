// Program start-up: settings, single instance, log, resources and the window, then the event loop.
#pragma once

#include <QString>

namespace orvo {

class AppContext;

/// The lock file of single-instance mode, in the runtime folder.
QString instanceLockFileName();

/// Removes the private folders that a killed run of the program left in the temporary folder (those whose
/// marker names a process that no longer runs): the zipped save's, the difference pages', the external viewer's
/// and the help's; then the locks of such runs.
void removeStalePrivateFolders();

/// Runs the program in the context that main built (program and settings folders; services set
/// beforehand are kept, the others made). Needs the QApplication. Returns the exit code, 0.
int runProgram(AppContext& context);

} // namespace orvo
