/*
 * Builds one emulated database file per server profile, with a fixed set of logins, and points the
 * driver at the emulator library. The files are made on the first call of home(), through the
 * fixture cache, and databaseName() gives the builder and the tests the same file stem.
 * useEmulator() is independent of that: it takes any folder, home() or another, and leaves the
 * library path in dbi::ociLibraryPath, where EmulatorHooks::get() finds it.
 */
#include "testsupport/DictionaryFixture.h"

#include "dbi/oracle/Oci7Library.h"
#include "oraemu/TestHookApi.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "testsupport/FixtureCache.h"
#include "testsupport/TempFolder.h"

#include <dlfcn.h>

#include <stdexcept>

namespace orvo::testsupport {

const std::vector<Login>& DictionaryFixture::logins()
{
    static const std::vector<Login> list = {
        {"DICT", "dict", "dictionary access"},
        {"CATALOG", "catalog", "SELECT_CATALOG_ROLE only"},
        {"PLAIN", "plain", "no dictionary access"},
    };
    return list;
}

std::string DictionaryFixture::databaseName(int serverType)
{
    return "dict" + std::to_string(serverType);
}

namespace {

void buildProfileDatabases(const std::filesystem::path& path)
{
    for (const oraemu::ServerProfile& profile : oraemu::ServerProfile::all()) {
        oraemu::DictionaryBuilder builder(path / (DictionaryFixture::databaseName(profile.serverType()) + ".db"),
                                          profile);
        builder.addTablespace({"SYSTEM", true, oraemu::DictionaryBuilder::Allocation::System});
        builder.addRole("CONNECT", {"CREATE SESSION"});
        builder.addRole("SELECT_CATALOG_ROLE");
        // Server types below 10 get SELECT ANY TABLE, the others SELECT ANY DICTIONARY: type 9
        // takes the first, type 13 the second.
        const char* access = profile.serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
        builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {access, "ALTER SESSION"}, {"CONNECT"}});
        builder.addUser({"CATALOG", "catalog", "SYSTEM", "SYSTEM", {}, {"CONNECT", "SELECT_CATALOG_ROLE"}});
        builder.addUser({"PLAIN", "plain", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
        // Beside the three logins: one grant on one catalog view, and a SYSDBA session.
        builder.addUser({"VIEWER", "viewer", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
        builder.grantObject("VIEWER", "SYS", "DBA_VIEWS", "SELECT");
        builder.addUser({"ADMIN", "admin", "SYSTEM", "SYSTEM", {access}, {"CONNECT"}, true});
        // A LOB partition and subpartition, whose type names differ between releases.
        builder.addObject("ADMIN", "LOB_PARTS", 40, true, "P1");
        builder.addObject("ADMIN", "LOB_PARTS", 41, true, "SP1");
        builder.commit();
    }
}

} // namespace

const std::filesystem::path& DictionaryFixture::home()
{
    // Removed with all the fixtures in it when the process ends.
    static const TempFolder folder("orvo-dictionary");
    // The comma expression drops the call's result and yields true, so the static fills the folder
    // once per process. If the fill throws, the static stays uninitialised and the next call tries
    // again in the same folder.
    static const bool filled = (serveFromCache("profiles", folder.path(), &buildProfileDatabases), true);
    (void)filled;
    return folder.path();
}

void DictionaryFixture::useEmulator(const std::string& libraryPath, const std::filesystem::path& folder)
{
    // The handle is not closed, so the library stays loaded, and with it the folder set below.
    void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error(std::string("cannot load the emulator: ") + dlerror());
    auto setHome = reinterpret_cast<OraemuSetHomeFn>(dlsym(handle, "oraemuSetHome"));
    if (setHome == nullptr)
        throw std::runtime_error("the emulator lacks oraemuSetHome");
    serveFixturesThrough(handle);
    setHome(folder.c_str());
    // Each byte becomes one wide character; EmulatorHooks::get() narrows them back to the same
    // path.
    dbi::ociLibraryPath = std::wstring(libraryPath.begin(), libraryPath.end());
}

} // namespace orvo::testsupport
