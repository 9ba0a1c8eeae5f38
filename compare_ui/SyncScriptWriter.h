// Writes the DDL update script of a comparison: the synchronisation analysis and its script, with the
// messages and log lines of its outcome.
#pragma once

#include "compare_ui/SyncOutcome.h"
#include "foundation/transcode/CodePage.h"
#include "sync/DbBrenix.h"

#include <iosfwd>
#include <string>

namespace orvo {

class AppContext;

/// What the wizard's pages ask of the script.
struct SyncScriptRequest {
    std::wstring path;
    unsigned codePage = transcode::kUtf8CodePage;
    bool validationSection = false;
    /// Counts the statements that name objects with generated names, and warns when there are any.
    bool warnOnNonPortable = true;
    /// The analysis switches; workingDbIsLive is set from the working session.
    delta::SyncAnalysisOptions analysis;
    /// The writer's switches; its counter and version are set here.
    delta::SyncScriptOptions script;
};

/// The script header's version strings, from the program's version information.
schema::DdlScriptVersion syncScriptVersion(const AppContext& context);

/// Writes the script to a temporary file beside the path and renames it into place when complete.
/// The working database is live when that session has a connection.
SyncOutcome CreateDdlUpdateScript(AppContext& context, const delta::DatabaseDelta& delta, int workingSession,
                                  const SyncScriptRequest& request, std::wostream& log);

} // namespace orvo
