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

/// Two models of the same shape in which every table differs.
struct GeneratedModelPair {
    std::unique_ptr<schema::Database> working;
    std::unique_ptr<schema::Database> reference;
};

/// Schema BENCH of two Oracle 10.2 databases with `tableCount` tables TABLE_<n> of ten NUMBER(10) columns, a
/// primary key TABLE_<n>_PK on its unique index, index TABLE_<n>_IX and check TABLE_<n>_CK. In the reference
/// every table has COLUMN_5 widened to NUMBER(12), TABLE_<n>_IX on other columns and its check renamed
/// TABLE_<n>_CK2; every tenth table (n divisible by 10) has COLUMN_6 narrowed to NUMBER(8). Every 25th
/// table (n = 25k) is stored alone in the index cluster CLUSTER_<n> keyed on COLUMN_0, with its index.
GeneratedModelPair buildGeneratedModelPair(int tableCount);

/// The pair of buildGeneratedModelPair in which, on both sides, every table but the first also has the foreign
/// key TABLE_<n>_FK on COLUMN_1 referencing the primary key of TABLE_<n-1>.
GeneratedModelPair buildChainedModelPair(int tableCount);

} // namespace orvo::testsupport
