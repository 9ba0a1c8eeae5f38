/*
 * Lookups that report a missing result by value, as an empty string, a null pointer or ".", so
 * callers decide what to tell the user.
 */
#include "compare_ui/SyncChoices.h"

#include "app/TDatabaseSessions.h"
#include "dbi/oracle/OraSession.h"
#include "foundation/transcode/LenientUtf8.h"

#include <filesystem>
#include <system_error>

namespace orvo {

std::wstring syncFolderPart(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    // Keeping the slash makes "/sync.sql" give "/", the root, and not an empty string.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

ora::OraSession* liveSyncSession(const TDatabaseSessions* sessions, int sessionNumber)
{
    // Number 0 stands for no working session.
    if (sessions == nullptr || sessionNumber == 0)
        return nullptr;
    ora::OraSession* session = sessions->FindSession(sessionNumber);
    return session != nullptr && session->getConnection() != nullptr ? session : nullptr;
}

std::wstring syncCurrentFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::wstring(L".") : transcode::fromUtf8Lenient(folder.string());
}

} // namespace orvo
