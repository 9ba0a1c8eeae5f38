// Fixture databases of a test, one per server profile, written by one build function, and connections to them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace dbi {
class Connection;
class Oracle7Driver;
} // namespace dbi

namespace oraemu {
class ServerProfile;
} // namespace oraemu

namespace orvo::testsupport {

/// Writes one fixture database for a profile.
using FixtureBuild = void (*)(const std::filesystem::path& file, const oraemu::ServerProfile& profile);
using ConnectionPtr = std::unique_ptr<dbi::Connection, void (*)(dbi::Connection*)>;

/// The folder of the fixture databases "<name><server type>.db" beside the profile databases, written by `build`
/// on first use for every profile from server type `from` on.
const std::filesystem::path& fixtureHome(const std::string& name, FixtureBuild build, int from = 0);
/// A connection through the driver to the fixture database "<name><server type>"; the emulator then serves the
/// fixture folder.
ConnectionPtr connectFixture(dbi::Oracle7Driver& driver, const std::string& name, FixtureBuild build, int serverType,
                             const std::wstring& user, const std::wstring& password, int from = 0);

} // namespace orvo::testsupport
