// What the synchronisation wizard's pages choose and the lookups its writers share: the method, the archive
// type, the working session and the folder part of a path.
#pragma once

#include <string>

namespace orvo {

class TDatabaseSessions;

namespace ora {
class OraSession;
}

/// The methods of the first page; the values are the radio group's item indexes.
enum class SyncMethod : int { Script = 0, Archive = 1 };
/// The archive types of the third page; the values are the radio group's item indexes.
enum class ArchiveType : int { Export = 0, Loader = 1 };

inline constexpr SyncMethod kSyncMethodScript = SyncMethod::Script;
inline constexpr SyncMethod kSyncMethodArchive = SyncMethod::Archive;
inline constexpr ArchiveType kArchiveTypeExport = ArchiveType::Export;
inline constexpr ArchiveType kArchiveTypeLoader = ArchiveType::Loader;

/// The group's item index of a choice, and the choice of an item index (any other index: the second item).
constexpr int itemIndexOf(SyncMethod method)
{
    return static_cast<int>(method);
}
constexpr int itemIndexOf(ArchiveType type)
{
    return static_cast<int>(type);
}
constexpr SyncMethod syncMethodOfItem(int index)
{
    return index == itemIndexOf(SyncMethod::Script) ? SyncMethod::Script : SyncMethod::Archive;
}
constexpr ArchiveType archiveTypeOfItem(int index)
{
    return index == itemIndexOf(ArchiveType::Export) ? ArchiveType::Export : ArchiveType::Loader;
}

/// The folder part of a path: up to and including its last "/"; empty when it has none.
std::wstring syncFolderPart(const std::wstring& path);

/// The session with that number when it has a connection; null otherwise.
ora::OraSession* liveSyncSession(const TDatabaseSessions* sessions, int sessionNumber);

/// The process's current folder, the one the wizard's defaults go into.
std::wstring syncCurrentFolder();

} // namespace orvo
