// The checks that stop a synchronisation script before its first drop when the database holds objects that
// the captured model does not: a rebuilt table's drop, and a key's drop with CASCADE, would take them along
// without a word.
#pragma once

#include <iosfwd>

namespace orvo::schema {
class Table;
class UniqueConstraint;
} // namespace orvo::schema

namespace orvo::delta {

/// A PL/SQL block that raises ORA-20002, naming the object, when the dictionary holds a foreign key that refers
/// to one of the table's keys, or an index, a trigger or a table or column grant on the table, that the model's
/// table does not; it reads the ALL views, run as the table's owner. Throws std::invalid_argument for a name that holds
/// a control character.
void writeAddedObjectCheck(std::wostream& out, const schema::Table& table);

/// A PL/SQL block that raises ORA-20002, naming the foreign key, when the dictionary holds one that refers to the
/// key and is not among the model's. Throws std::invalid_argument for a name that holds a control character.
void writeAddedForeignKeyCheck(std::wostream& out, const schema::UniqueConstraint& key);

} // namespace orvo::delta
