// The bundled demo database: two application schemas, a user of both, and the logins to capture them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace oraemu {

class DemoDatabase {
public:
    struct Login {
        std::string user;
        std::string password;
        std::string purpose;
    };

    /// The server-type code whose dictionary the demo answers with (10.2.0.4).
    static constexpr int kServerType = 13;

    /// The known logins of the demo.
    static const std::vector<Login>& logins();

    /// Writes the database file (replacing one that is there). Raises std::exception on failure.
    static void write(const std::filesystem::path& output);
};

} // namespace oraemu
