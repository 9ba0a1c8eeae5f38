// What the translator makes of one Oracle statement.
#pragma once

#include "oraemu/values/OracleType.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace oraemu {

class DictionaryBuilder;

enum class StatementKind : std::uint8_t {
    Query,
    Insert,
    Update,
    Delete,
    Ddl,
    AlterSession,
    SetTransaction,
    Commit,
    Rollback,
    PlsqlBlock, ///< an anonymous block, run by the PL/SQL interpreter
};

/// One item of the top-level select list.
struct SelectItem {
    std::string name;               ///< the name Oracle gives the column
    bool star = false;              ///< "*" or "t.*"
    std::optional<OracleType> type; ///< inferred for expressions
    std::string table;              ///< for a plain column reference: the stored table
    std::string column;             ///< and its column
};

struct SessionSetting {
    std::string name;  ///< upper case
    std::string value; ///< as written (string literals unquoted)
    int offset = 0;
};

struct Translation {
    StatementKind kind = StatementKind::Query;
    /// SQL function type reported in the cursor (4 SELECT, 3 INSERT, 5 UPDATE, 9 DELETE ...).
    int functionCode = 0;
    /// Statements run before the main one (a DROP for CREATE OR REPLACE VIEW).
    std::vector<std::string> preStatements;
    std::string sql;
    /// (offset in sql, offset in the Oracle text) pairs, ascending.
    std::vector<std::pair<std::size_t, std::size_t>> offsets;
    /// Bind names (upper case, without colon) and their SQLite parameter numbers.
    std::map<std::string, int> binds;
    std::vector<SelectItem> items;
    std::vector<SessionSetting> settings;
    bool readOnlyTransaction = false;
    /// DDL: the changes to the data dictionary, carried out after the SQLite statements, in order.
    std::vector<std::function<void(DictionaryBuilder&)>> dictionaryChanges;
    /// DDL: the tables (owner, name) whose row checks follow their constraints afterwards, with the tables
    /// their foreign keys link them to.
    std::vector<std::pair<std::string, std::string>> checkedTables;

    /// DDL: the statement succeeds with compilation errors (a view left invalid), which the cursor reports as the
    /// server's warning.
    bool compilationErrors = false;
    /// Set when the statement ran and left a view invalid (ALTER VIEW ... COMPILE), which it may find only then.
    std::shared_ptr<bool> leftInvalid;

    /// The offset in the Oracle text of an offset in the SQLite text.
    int originalOffset(int sqliteOffset) const;
};

} // namespace oraemu
