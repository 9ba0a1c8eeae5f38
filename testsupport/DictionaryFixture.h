// Emulated databases with a data dictionary, one per server profile, and the driver pointed at them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dbi {
class Connection;
class Oracle7Driver;
} // namespace dbi

namespace orvo::testsupport {

/// The three logins of every profile database.
struct Login {
    std::string user;     ///< upper case
    std::string password; ///< lower case of the user
    const char* what;     ///< for messages
};

class DictionaryFixture {
public:
    /// DICT: the dictionary-access privilege of its server type; CATALOG: SELECT_CATALOG_ROLE only;
    /// PLAIN: CREATE SESSION only. Every database also has VIEWER (a grant on DBA_VIEWS alone) and ADMIN
    /// (dictionary access and a SYSDBA session; it owns a LOB partition LOB_PARTS P1 and subpartition SP1);
    /// DICT also has ALTER SESSION.
    static const std::vector<Login>& logins();
    /// "dict13" for server type 13.
    static std::string databaseName(int serverType);
    /// The folder of the profile databases, built on first use in a fresh temporary folder.
    static const std::filesystem::path& home();
    /// Loads the emulator library by path for the driver and points it at a folder.
    static void useEmulator(const std::string& libraryPath, const std::filesystem::path& folder);
};

} // namespace orvo::testsupport
