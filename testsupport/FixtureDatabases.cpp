/*
 * Resolves a fixture name to a folder of databases, one file per server profile, and opens
 * connections to them. The folder is registered with the fixture cache at the first request for
 * its name and its path is kept for the rest of the process. A connection makes that folder the
 * emulator's home and then connects by database name.
 */
#include "testsupport/FixtureDatabases.h"

#include "dbi/Connection.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureCache.h"

#include <dlfcn.h>

#include <cstdint>
#include <map>

namespace orvo::testsupport {

namespace {

/// The place of a build function in its program: two fixtures of one name may be written by different functions.
std::string functionKey(FixtureBuild build)
{
    Dl_info info{};
    const auto address = reinterpret_cast<std::uintptr_t>(build);
    if (::dladdr(reinterpret_cast<void*>(build), &info) == 0 || info.dli_fbase == nullptr)
        return std::to_string(address);
    // The offset from the module's load base stays the same when a later process loads the module
    // elsewhere, so the cache key still matches.
    return std::to_string(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

} // namespace

const std::filesystem::path& fixtureHome(const std::string& name, FixtureBuild build, int from)
{
    // The name alone is the key here, so within a process the first build and from given for a
    // name decide.
    static std::map<std::string, std::filesystem::path> homes;
    auto home = homes.find(name);
    if (home == homes.end()) {
        const std::filesystem::path path = DictionaryFixture::home() / name;
        serveFromCache("fixture-" + name + "-" + std::to_string(from) + "-" + functionKey(build), path,
                       [&](const std::filesystem::path& folder) {
                           for (const oraemu::ServerProfile& profile : oraemu::ServerProfile::all()) {
                               // With from 9, a profile of type 8 gets no file, while type 10 of a
                               // fixture IX gets IX10.db.
                               if (profile.serverType() >= from)
                                   build(folder / (name + std::to_string(profile.serverType()) + ".db"), profile);
                           }
                       });
        home = homes.emplace(name, path).first;
    }
    return home->second;
}

ConnectionPtr connectFixture(dbi::Oracle7Driver& driver, const std::string& name, FixtureBuild build, int serverType,
                             const std::wstring& user, const std::wstring& password, int from)
{
    // The home is set before connecting because the connect string is a bare name such as IX10,
    // without a folder.
    EmulatorHooks::get().setHome(fixtureHome(name, build, from).c_str());
    const std::string database = name + std::to_string(serverType);
    return ConnectionPtr(driver.connect(std::wstring(database.begin(), database.end()), user, password),
                         [](dbi::Connection* connection) { connection->close(); });
}

} // namespace orvo::testsupport
