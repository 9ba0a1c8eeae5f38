// A large generated schema for capture tests and benchmarks, written with the dictionary builder.
#pragma once

#include <filesystem>

namespace oraemu {
class ServerProfile;
} // namespace oraemu

namespace orvo::testsupport {

/// What buildLargeSchema writes into the schema APP, for checks against a captured model.
struct LargeSchemaCounts {
    int tables = 0;
    int views = 0;    ///< one per 50 tables
    int packages = 0; ///< with a body, one per 50 tables
    /// Per table: ten columns, a primary key, a check, a foreign key to an earlier table (the first table's to
    /// itself), the key's index and two more (one of two columns), a table comment and a grant to APP_ROLE.
    static constexpr int kColumns = 10;
    static constexpr int kIndexes = 3;
};

LargeSchemaCounts largeSchemaCounts(int tables);

/// Writes a database for the profile (from 8.0) in one transaction: the user DICT (dictionary access, ALTER
/// SESSION), the schema APP with `tables` tables T00001 ... and their dependants, and the role APP_ROLE.
void buildLargeSchema(const std::filesystem::path& file, const oraemu::ServerProfile& profile, int tables);

/// The same database with every table's stored table, so that the tables answer queries (without rows); with
/// `widened`, every table has an eleventh column, NOTE VARCHAR2(20), for a second database that differs in each.
void buildLargeStoredSchema(const std::filesystem::path& file, const oraemu::ServerProfile& profile, int tables,
                            bool widened);

} // namespace orvo::testsupport
