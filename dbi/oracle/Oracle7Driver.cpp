/*
 * Chooses and loads the OCI client library when the driver is built, then opens connections that
 * use it. The constructor tries its candidates in a fixed order, and connect() logs on before it
 * passes the new connection to addConnection(). Describing and parsing connect texts is left to
 * the base class.
 */
#include "dbi/oracle/Oracle7Driver.h"

#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "foundation/transcode/UtfConversion.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace dbi {

namespace {

std::wstring widen(const char* text)
{
    return transcode::toWString(text, std::strlen(text));
}

/// liboraemu.so in the folder of the running program.
std::wstring bundledEmulator()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return L"liboraemu.so";
    return widen((program.parent_path() / "liboraemu.so").c_str());
}

} // namespace

Oracle7Driver::Oracle7Driver()
{
    std::wstring path = ociLibraryPath;
    if (path.empty()) {
        if (const char* variable = std::getenv("ORVO_OCI_LIBRARY"); variable != nullptr)
            path = widen(variable);
    }
    if (!path.empty()) {
        // A configured path ends the search: when it fails to load, neither libclntsh.so nor the
        // bundled library is tried.
        loadOciLibrary(path.c_str(), true);
        return;
    }
    if (!loadOciLibrary(L"libclntsh.so", false))
        loadOciLibrary(bundledEmulator().c_str(), true);
}

Oracle7Driver::~Oracle7Driver() = default;

Connection* Oracle7Driver::connect(const std::wstring& database, const std::wstring& user, const std::wstring& password)
{
    // The unique_ptr keeps ownership until addConnection() has returned, so an exception there
    // deletes the connection. When the logon itself raises, nothing has been registered.
    auto connection = std::make_unique<Oracle7Connection>(this, database, user, password);
    addConnection(connection.get());
    return connection.release();
}

std::wstring Oracle7Driver::getDescription(const std::wstring& connectText)
{
    return DatabaseDriver::getDescription(connectText);
}

void Oracle7Driver::parseConnectString(const std::wstring& text, std::wstring& database, std::wstring& user,
                                       std::wstring& password)
{
    DatabaseDriver::parseConnectString(text, database, user, password);
}

} // namespace dbi
