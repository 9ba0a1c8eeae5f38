// Builds an emulated database file from SQL fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace oraemu {

/// A fixture is SQL in sections. A line "--@ sqlite" starts SQLite statements run on the file as
/// they stand (the catalog, bulk rows); a line "--@ oracle USER" starts Oracle statements, separated
/// by ';', run as that user through the translator. A file begins in a SQLite section. In SQLite
/// sections the function oraemu_password_hash(password) gives the salted hash that USER$ keeps.
class FixtureBuilder {
public:
    /// Writes the database beside the output and renames it into place when complete. Raises
    /// std::runtime_error naming the fixture and line of a statement that fails.
    static void build(const std::filesystem::path& output, const std::vector<std::filesystem::path>& fixtures);
    /// The same from fixture texts; names are used in messages.
    static void buildFromTexts(const std::filesystem::path& output,
                               const std::vector<std::pair<std::string, std::string>>& namedTexts);
};

} // namespace oraemu
