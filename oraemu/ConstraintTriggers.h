// The server's checks on the rows of a table, from its constraints and column types in the data dictionary:
// SQLite triggers that raise the Oracle errors, and the validation of the rows already there.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace oraemu {

class DictionaryBuilder;

namespace ConstraintTriggers {

/// Makes the table's triggers again from the dictionary: NOT NULL (ORA-01400, ORA-01407), lengths and
/// precisions (ORA-12899, ORA-01438), keys (ORA-00001) and foreign keys on insert, update and delete of a parent
/// (ORA-02291, ORA-02292, ON DELETE CASCADE and SET NULL). Validated constraints are checked on the rows the table
/// holds (ORA-02296, ORA-02437, ORA-02299, ORA-02298). The table is the stored "OWNER.NAME" of a dictionary
/// table; one the dictionary does not hold loses its triggers.
void refresh(DictionaryBuilder& dictionary, const std::string& owner, const std::string& table);
/// Drops the table's row checks and the indexes they use (before SQLite changes the table's columns); refresh()
/// makes them again.
void clear(DictionaryBuilder& dictionary, const std::string& owner, const std::string& table);
/// The tables (owner, name) that the table's foreign keys reference and whose foreign keys reference it.
std::vector<std::pair<std::string, std::string>> linkedTables(DictionaryBuilder& dictionary, const std::string& owner,
                                                              const std::string& table);

} // namespace ConstraintTriggers

} // namespace oraemu
