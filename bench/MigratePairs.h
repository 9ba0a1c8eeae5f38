// The rebuilt tables of the row-copy benchmarks and the two row-copy writers, shared by migrate_bench and the
// instruction counts.
#pragma once

#include "testsupport/ModelBuilder.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace orvo::delta {
class Migrate;
}

namespace orvo::schema {
class Table;
}

namespace orvo::bench {

/// The most tables of the sweep; a smaller size writes the first of them.
inline constexpr int kMigrateTables = 20000;

/// Working and reference models of kMigrateTables tables of ten columns with a mix of conversions.
struct MigratePairs {
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    /// (reference, working) tables.
    std::vector<std::pair<const schema::Table*, const schema::Table*>> tables;
};

/// Built once.
const MigratePairs& migratePairs();

/// Writes the row copy of one table pair.
using MigrateWriter = void (*)(const delta::Migrate&, std::wostream&, const schema::Table& newTable,
                               const schema::Table& oldTable);

/// INSERT ... SELECT.
void insertSelect(const delta::Migrate& migrate, std::wostream& out, const schema::Table& newTable,
                  const schema::Table& oldTable);
/// The PL/SQL row loop.
void rowLoop(const delta::Migrate& migrate, std::wostream& out, const schema::Table& newTable,
             const schema::Table& oldTable);

/// The row copies of the first `tables` pairs through the Oracle 9.2 generator into a UTF-8 file.
void writeMigrateFile(const std::string& file, MigrateWriter writer, int tables);

} // namespace orvo::bench
