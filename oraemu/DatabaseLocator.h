// Finds the database file that a connect string names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace oraemu {

class DatabaseLocator {
public:
    /// The database name of a connect string: a plain name, or the SERVICE_NAME (else SID) of a
    /// "(DESCRIPTION=...)" descriptor, or the service of "//host:port/service". An empty string gives
    /// an empty name (the default). Raises OraError 12154 for a descriptor whose parentheses do not
    /// balance or that names no service, and for an easy-connect string without a service.
    static std::string databaseName(std::string_view connect);

    /// The folder holding the databases: the one set by setHome, else ORAEMU_HOME, else the
    /// folder "oraemu-home" beside this library.
    static std::filesystem::path home();
    /// Replaces the folder (an empty path returns to the environment and the default).
    static void setHome(const std::filesystem::path& folder);
    /// For tests: a database missing from the folder `home` is copied there from the folder `source` when it is
    /// first located, so fixtures kept once are copied only where a test opens them.
    static void addSource(const std::filesystem::path& home, const std::filesystem::path& source);

    /// The file of the named database in the home folder. Raises OraError 12154 naming the folder
    /// when there is none (or when the name could reach outside the folder).
    static std::filesystem::path locate(std::string_view connect);

    static constexpr std::string_view kDefaultDatabase = "demo";
};

} // namespace oraemu
