// Writes the synchronized archive of a comparison over the working database's live connection: the export
// archive with the launcher of its unloader, or the loader folder, with the messages of their outcome.
#pragma once

#include "compare_ui/SyncChoices.h"
#include "compare_ui/SyncOutcome.h"
#include "foundation/transcode/CodePage.h"
#include "sync/SyncArchive.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace dbi {
class Connection;
}

namespace orvo {

class AppContext;
class SyncStepLog;

/// What the wizard's pages ask of the archive.
struct SyncArchiveRequest {
    ArchiveType archiveType = ArchiveType::Loader;
    /// The final dump of the export archive.
    std::wstring exportPath;
    /// The folder of the loader archive, created here.
    std::wstring loaderFolder;
    /// The code page of the loader archive's scripts.
    unsigned codePage = transcode::kUtf8CodePage;
    /// The writer's switches; its version is set here.
    delta::SyncArchiveOptions options;
};

/// The command line of the unloader that makes the final dump, run from the dump's folder.
struct UnloadLauncher {
    /// The unloader program, with its folder.
    std::wstring unloader;
    std::wstring user;
    /// Empty for the default database.
    std::wstring database;
    /// File names without folder.
    std::wstring parameterFile;
    std::wstring temporaryDump;
    std::wstring dump;
};

/// The text in single quotes for the POSIX shell, each "'" written as '\''.
std::wstring shellQuoted(const std::wstring& text);

/// The launcher script: asks for the user's password without echo and runs the unloader with it. The
/// password is never part of the text.
std::wstring unloadLauncherText(const UnloadLauncher& launcher);

/// Writes the launcher with LF line ends and mode 0700, through a temporary file beside the path.
void writeUnloadLauncher(const std::wstring& path, const std::wstring& text);

/// The path with the extension of its file name (from its last ".") replaced, or added when it has none.
std::wstring changeFileExt(const std::wstring& path, const std::wstring& ext);

/// The archive a step writes, set up when the step first asks for it, on the step's worker.
using SyncArchiveMaker = std::function<delta::SyncArchive&()>;

/// The parameter file and the dump without table data, then the launcher of the unloader, run at once or
/// explained; not written when the writer counted errors or warnings. `archiveLog` is the archive's log.
SyncOutcome WriteUnloadScripts(AppContext& context, const SyncArchiveMaker& archive, SyncStepLog& archiveLog,
                               dbi::Connection& connection, const std::wstring& exportPath);

/// Creates the folder and writes the loader archive into it. A cancel, or an archive that could not be set up,
/// removes the folder again.
SyncOutcome CreateArchive(AppContext& context, const SyncArchiveMaker& archive, SyncStepLog& archiveLog,
                          const std::wstring& folder, unsigned codePage);

/// Sets up the archive over the comparison and the connection, on the step's worker, and writes the one the
/// request names.
SyncOutcome CreateSyncArchive(AppContext& context, const delta::DatabaseDelta& delta, dbi::Connection& connection,
                              const SyncArchiveRequest& request, std::wostream& log);

} // namespace orvo
