// A large generated model for benchmarks: one schema of many similar tables.
#pragma once

#include <memory>

namespace orvo::schema {
class Database;
}

namespace orvo::testsupport {

/// Schema BENCH of an Oracle 10.2 database with `tableCount` tables TABLE_<n>: ten NUMBER(10) columns,
/// a comment holding "&", primary key TABLE_<n>_PK on its unique index, index TABLE_<n>_IX on two columns
/// and check TABLE_<n>_CK.
std::unique_ptr<schema::Database> buildGeneratedModel(int tableCount);

} // namespace orvo::testsupport
