// The checks that stop a synchronisation script before its first drop when the database holds objects that
// the captured model does not: a rebuilt or re-created table's drop, a key's drop with CASCADE, a column's drop
// and a cluster's drop with its tables would take them along without a word.
#pragma once

#include <iosfwd>
#include <vector>

namespace orvo::schema {
class Cluster;
class Table;
class TableColumn;
class UniqueConstraint;
} // namespace orvo::schema

namespace orvo::delta {

/// The dictionary views a check reads.
enum class CheckViews : int {
    /// The ALL views, run as the table's owner: what the owner may read.
    All = 0,
    /// The DBA views, run as an administrator: every schema's objects.
    Dba = 1,
};

// Each block raises ORA-20002, naming the first object found, and throws std::invalid_argument for a name that
// holds a control character, before writing anything.

/// A PL/SQL block for a table that is dropped: a constraint of any type on the table, a foreign key that refers to
/// one of its keys, an index, a trigger or a table or column grant on it, that the model's table does not hold.
void writeAddedObjectCheck(std::wostream& out, const schema::Table& table, CheckViews views = CheckViews::All);

/// A PL/SQL block for a key dropped with CASCADE: a foreign key that refers to the key and is not among the model's.
void writeAddedForeignKeyCheck(std::wostream& out, const schema::UniqueConstraint& key,
                               CheckViews views = CheckViews::All);

/// A PL/SQL block for columns dropped from a table (not empty): a constraint on one of them, a foreign key that
/// refers to a key holding one, an index on one or a grant on one, that the model's table does not hold.
void writeDroppedColumnCheck(std::wostream& out, const schema::Table& table,
                             const std::vector<const schema::TableColumn*>& columns,
                             CheckViews views = CheckViews::All);

/// A PL/SQL block for a cluster dropped with its tables: a table in it that the model's cluster does not hold.
void writeClusterTableCheck(std::wostream& out, const schema::Cluster& cluster, CheckViews views = CheckViews::All);

} // namespace orvo::delta
