/*
 * Turns the constraints and column limits that the dictionary holds for a table into SQLite
 * triggers and indexes in the sys database, so that a bad row fails with the matching ORA error.
 * refresh reads COL$, CDEF$ and CCOL$, tests existing rows against validated constraints, builds
 * the wanted statements and hands them to replaceTriggers, which executes only the differences.
 * ORAEMU_TRIGGER$ lists what was made per object number; refresh and clear both rely on it. The
 * dictionary rows must therefore be in place before refresh runs, and clear needs the table's own
 * dictionary entry to find its list.
 */
#include "oraemu/ConstraintTriggers.h"

#include "oraemu/OraError.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/sql/SqlTree.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace oraemu {

namespace {

// keepTriggerList spells this prefix out again in its LIKE pattern, so the two must change
// together.
constexpr const char* kTriggerPrefix = "oraemu_ck_";
constexpr const char* kIndexPrefix = "oraemu_ix_";

// What the length and precision checks need from a COL$ row. An empty precision means no number
// check, and an empty chars means that the length counts bytes.
struct ColumnInfo {
    std::string name;
    int type = 0;
    long long length = 0;
    std::optional<long long> precision;
    // May be negative or above the precision; refresh subtracts it from the precision to get the
    // digits allowed before the decimal point.
    std::optional<long long> scale;
    std::optional<long long> chars; ///< character semantics: the length in characters
};

// A CDEF$ row with its name and columns. The types acted on here are 1 check, 2 primary key, 3
// unique, 4 foreign key and 7 NOT NULL.
struct ConstraintInfo {
    int number = 0;
    std::string name;
    int type = 0;
    bool enabled = false;
    // When set, refresh also tests the rows already in the table and throws if one breaks the
    // constraint.
    bool validated = false;
    // For a foreign key: 1 deletes the child rows, 2 sets their columns to null, and other values
    // forbid deleting the parent.
    int deleteRule = 0;
    // In key position order, since pairs matches a foreign key to its parent key by index.
    std::vector<std::string> columns;
    // CON# of the key that a foreign key refers to, or 0 for none.
    int parentKey = 0;
};

std::string literal(const std::string& text)
{
    return SqlEmitter::stringLiteral(text);
}

// A stored name such as SCOTT.EMP is quoted as one identifier, dot included; it is not a schema
// and a table to SQLite.
std::string q(const std::string& name)
{
    return SqlEmitter::quoted(name);
}

// Gives "OWNER.NAME" for an object number, or an empty string if the dictionary has no such
// object. Callers test for empty and skip the constraint.
std::string storedOf(sqlite3* db, int objectNumber)
{
    SqliteStatement name(db, "SELECT u.\"NAME\", o.\"NAME\" FROM \"OBJ$\" o JOIN \"USER$\" u ON u.\"USER#\" ="
                             " o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
    name.bind(1, static_cast<long long>(objectNumber));
    if (!name.step())
        return {};
    return name.text(0) + "." + name.text(1);
}

// The where text is spliced into the query: it must use the alias d for CDEF$ and hold one ?1,
// which takes the value. Sorting by CON# keeps the generated checks in a stable order, so an
// unchanged table yields the same trigger text each time.
std::vector<ConstraintInfo> constraintsOf(sqlite3* db, int serverType, const std::string& where, long long value)
{
    std::vector<ConstraintInfo> out;
    {
        // Below 8.0 cdef$ has TYPE for TYPE# and no DEFER.
        const bool old = serverType < 5;
        // Both forms return the same column positions, so the reading loop needs no version test.
        // The constant 4 makes every constraint of an old dictionary count as validated, as a null
        // DEFER does in a newer one.
        SqliteStatement rows(db, std::string("SELECT d.\"CON#\", n.\"NAME\", d.") + (old ? "\"TYPE\"" : "\"TYPE#\"") +
                                     ", d.\"ENABLED\" IS NOT NULL, " + (old ? "4" : "ifnull(d.\"DEFER\", 4) & 4") +
                                     ", ifnull(d.\"REFACT\", 0), ifnull(d.\"RCON#\", 0)"
                                     " FROM \"CDEF$\" d JOIN \"CON$\" n ON n.\"CON#\" = d.\"CON#\" WHERE " +
                                     where + " ORDER BY d.\"CON#\"");
        rows.bind(1, value);
        while (rows.step()) {
            ConstraintInfo info;
            info.number = static_cast<int>(rows.integer(0));
            info.name = rows.text(1);
            info.type = static_cast<int>(rows.integer(2));
            info.enabled = rows.integer(3) != 0;
            info.validated = rows.integer(4) != 0;
            info.deleteRule = static_cast<int>(rows.integer(5));
            info.parentKey = static_cast<int>(rows.integer(6));
            out.push_back(info);
        }
    }
    // The columns come in a second pass, after the first query is closed. INTCOL# settles the
    // order where POS# is null or equal.
    for (ConstraintInfo& info : out) {
        SqliteStatement columns(
            db, "SELECT k.\"NAME\" FROM \"CCOL$\" c JOIN \"COL$\" k ON k.\"OBJ#\" = c.\"OBJ#\" AND"
                " k.\"INTCOL#\" = c.\"INTCOL#\" WHERE c.\"CON#\" = ?1 ORDER BY c.\"POS#\", k.\"INTCOL#\"");
        columns.bind(1, static_cast<long long>(info.number));
        while (columns.step())
            info.columns.push_back(columns.text(0));
    }
    return out;
}

/// "a = NEW.a AND b = NEW.b" and the like.
std::string pairs(const std::vector<std::string>& left, const std::string& leftPrefix,
                  const std::vector<std::string>& right, const std::string& rightPrefix)
{
    std::string out;
    // Pairs by position and stops at the shorter list. Columns A, B on both sides with prefixes
    // "k." and "NEW." give k."A" = NEW."A" AND k."B" = NEW."B"; an empty list gives an empty
    // string, which callers must not place after WHERE.
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i)
        out += (i == 0 ? "" : " AND ") + leftPrefix + q(left[i]) + " = " + rightPrefix + q(right[i]);
    return out;
}

// Guards the key checks: a row with a null in one of the key's columns is left out of the unique
// and foreign key tests.
std::string allNotNull(const std::vector<std::string>& columns, const std::string& prefix)
{
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i)
        out += (i == 0 ? "" : " AND ") + prefix + q(columns[i]) + " IS NOT NULL";
    return out;
}

// The SELECT has no WHERE of its own, because the trigger helper in refresh appends the condition
// under which it is to raise.
std::string raise(const std::string& message)
{
    return "SELECT oraemu_raise(" + literal(message) + ")";
}

/// Whether the sys database holds the table, from SQLite's own schema hash (no scan of sqlite_master).
bool hasTable(sqlite3* db, const std::string& name)
{
    SqliteStatement columns(db, "SELECT 1 FROM pragma_table_info(?1, 'sys') LIMIT 1");
    columns.bind(1, name);
    return columns.step();
}

/// The list of the row-check triggers by table object number; made once per database, with the triggers it
/// already holds.
void keepTriggerList(DictionaryBuilder& dictionary)
{
    sqlite3* db = dictionary.connection();
    if (hasTable(db, "ORAEMU_TRIGGER$"))
        return;
    dictionary.execute("CREATE TABLE sys.\"ORAEMU_TRIGGER$\" (\"OBJ#\" INTEGER, \"NAME\" TEXT, \"SQL\" TEXT)");
    dictionary.execute("CREATE INDEX sys.\"ORAEMU_TRIGGER$_OBJ\" ON \"ORAEMU_TRIGGER$\" (\"OBJ#\")");
    // Collected first and inserted after the query has closed, so that no read of the schema is
    // open during the writes.
    std::vector<std::array<std::string, 3>> existing;
    {
        SqliteStatement triggers(db, "SELECT name, tbl_name, sql FROM sys.sqlite_master WHERE type = 'trigger' AND"
                                     " name LIKE 'oraemu_ck_%' ORDER BY rowid");
        while (triggers.step())
            existing.push_back({triggers.text(0), triggers.text(1), triggers.text(2)});
    }
    for (const auto& [name, table, sql] : existing) {
        // Splits at the first dot: SCOTT.EMP becomes owner SCOTT and table EMP. Without a dot, or
        // if the table is not in the dictionary, the trigger is listed with a null OBJ#, which a
        // lookup by number does not match.
        const std::size_t dot = table.find('.');
        const auto object = dot == std::string::npos
                                ? std::nullopt
                                : dictionary.findObject(table.substr(0, dot), table.substr(dot + 1), 2);
        dictionary.runStatement("INSERT INTO sys.\"ORAEMU_TRIGGER$\" (\"OBJ#\", \"NAME\", \"SQL\") VALUES (?1, ?2, ?3)",
                                {object ? DictionaryBuilder::Value(std::int64_t{*object}) : DictionaryBuilder::Value(),
                                 DictionaryBuilder::Value(name), DictionaryBuilder::Value(sql)});
    }
}

// The name prefix is the only record of what kind of object a list entry is, and it decides
// between DROP INDEX and DROP TRIGGER.
bool isIndex(const std::string& name)
{
    return name.compare(0, std::strlen(kIndexPrefix), kIndexPrefix) == 0;
}

// The query must select the rows that break a constraint; the first one found is enough. refresh
// calls this before it replaces anything, so a throw leaves the table's present triggers as they
// were.
void failIfAny(sqlite3* db, const std::string& sql, int code, const std::string& detail)
{
    SqliteStatement rows(db, sql);
    if (rows.step())
        throw OraError(code, detail);
}

/// The table's columns with their types' lengths and precisions, in column order.
std::vector<ColumnInfo> columnsOf(DictionaryBuilder& dictionary, int object)
{
    sqlite3* db = dictionary.connection();
    std::vector<ColumnInfo> columns;
    // Character lengths are kept from 9.0.
    SqliteStatement rows(db, std::string("SELECT \"NAME\", \"TYPE#\", \"LENGTH\", \"PRECISION#\", \"SCALE\", ") +
                                 (dictionary.profile().serverType() >= 9 ? "\"SPARE3\"" : "NULL") +
                                 ", ifnull(\"PROPERTY\", 0) FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"COL#\" > 0"
                                 " ORDER BY \"COL#\"");
    rows.bind(1, static_cast<long long>(object));
    while (rows.step()) {
        ColumnInfo info;
        info.name = rows.text(0);
        info.type = static_cast<int>(rows.integer(1));
        info.length = rows.isNull(2) ? 0 : rows.integer(2);
        if (!rows.isNull(3))
            info.precision = rows.integer(3);
        if (!rows.isNull(4))
            info.scale = rows.integer(4);
        // SPARE3 is a length in characters only when this PROPERTY bit is set. Before server type
        // 9 the query returns NULL in its place, so chars stays empty and the byte length applies.
        if (!rows.isNull(5) && (rows.integer(6) & 8388608) != 0)
            info.chars = rows.integer(5);
        columns.push_back(info);
    }
    return columns;
}

/// The triggers by which foreign keys of this and other tables on the table's keys act when a parent row goes.
void addChildTriggers(DictionaryBuilder& dictionary, int object, const std::vector<ConstraintInfo>& constraints,
                      const auto& trigger)
{
    // The trigger argument is the collector from refresh, so these actions join the table's own
    // checks in the same trigger per timing. The constraints are those of the parent table, read
    // by refresh.
    sqlite3* db = dictionary.connection();
    // Selects enabled foreign keys whose referenced key belongs to this table. A foreign key from
    // the table to itself is among them.
    const std::vector<ConstraintInfo> children = constraintsOf(
        db, dictionary.profile().serverType(),
        "d.\"RCON#\" IN (SELECT \"CON#\" FROM \"CDEF$\" WHERE \"OBJ#\" = ?1) AND d.\"ENABLED\" IS NOT NULL", object);
    for (const ConstraintInfo& child : children) {
        std::vector<std::string> keyColumns;
        for (const ConstraintInfo& key : constraints) {
            if (key.number == child.parentKey)
                keyColumns = key.columns;
        }
        int childTable = 0;
        {
            SqliteStatement rows(db, "SELECT \"OBJ#\" FROM \"CDEF$\" WHERE \"CON#\" = ?1");
            rows.bind(1, static_cast<long long>(child.number));
            if (rows.step())
                childTable = static_cast<int>(rows.integer(0));
        }
        std::string childOwner;
        {
            // The owner of the constraint, for the message only; the child table's owner is found
            // separately by storedOf.
            SqliteStatement rows(db, "SELECT u.\"NAME\" FROM \"CON$\" n JOIN \"USER$\" u ON u.\"USER#\" = n.\"OWNER#\""
                                     " WHERE n.\"CON#\" = ?1");
            rows.bind(1, static_cast<long long>(child.number));
            if (rows.step())
                childOwner = rows.text(0);
        }
        const std::string childStored = storedOf(db, childTable);
        // Without the child's stored name or the key's columns the conditions below would come out
        // empty and the SQL malformed.
        if (childStored.empty() || keyColumns.empty())
            continue;
        const std::string match = pairs(child.columns, "c.", keyColumns, "OLD.");
        const std::string qualified = childOwner + "." + child.name;
        // Cascade: once the parent row is gone, the child rows that held its key are deleted,
        // which in turn fires the child table's own delete triggers. The "1" tells the helper to
        // add no condition. SQLite takes no table alias in a DELETE inside a trigger, so the
        // columns are written bare instead of reusing match.
        if (child.deleteRule == 1) {
            trigger(
                "AFTER DELETE", "1", "DELETE FROM " + q(childStored) + " WHERE " + [&] {
                    std::string out;
                    for (std::size_t i = 0; i < child.columns.size() && i < keyColumns.size(); ++i)
                        out += (i == 0 ? "" : " AND ") + q(child.columns[i]) + " = OLD." + q(keyColumns[i]);
                    return out;
                }());
        } else if (child.deleteRule == 2) {
            // For child column DEPT and key column ID this builds SET "DEPT" = NULL WHERE "DEPT" =
            // OLD."ID". The child's own update checks still run, so a NOT NULL column there makes
            // the parent's delete fail.
            std::string set;
            std::string where;
            for (std::size_t i = 0; i < child.columns.size() && i < keyColumns.size(); ++i) {
                set += (i == 0 ? "" : ", ") + q(child.columns[i]) + " = NULL";
                where += (i == 0 ? "" : " AND ") + q(child.columns[i]) + " = OLD." + q(keyColumns[i]);
            }
            trigger("AFTER DELETE", "1", "UPDATE " + q(childStored) + " SET " + set + " WHERE " + where);
        } else {
            // Must run before the delete, so that the parent row is still there when the error is
            // raised.
            trigger("BEFORE DELETE", "EXISTS (SELECT 1 FROM " + q(childStored) + " c WHERE " + match + ")",
                    raise("ORA-02292: integrity constraint (" + qualified + ") violated - child record found"));
        }
        // Applies whatever the delete rule is, since no rule here carries a changed key to the
        // children. Changing key 10 to 20 while a child holds 10 raises; an update that leaves the
        // key at 10 passes through the NOT.
        trigger("BEFORE UPDATE",
                "EXISTS (SELECT 1 FROM " + q(childStored) + " c WHERE " + match + ") AND NOT (" +
                    pairs(keyColumns, "NEW.", keyColumns, "OLD.") + ")",
                raise("ORA-02292: integrity constraint (" + qualified + ") violated - child record found"));
    }
}

/// Replaces the triggers made last time by those of now, leaving those that stay the same.
void replaceTriggers(DictionaryBuilder& dictionary, int object,
                     const std::vector<std::pair<std::string, std::string>>& old, const std::vector<std::string>& names,
                     const std::vector<std::string>& statements)
{
    // Unchanged triggers stay: every trigger made or dropped is a change of the schema, which SQLite reads again.
    for (const auto& [name, sql] : old) {
        // names and statements run in parallel, so the position of the name gives its statement.
        // An entry stays only if both name and text match.
        const auto kept = std::find(names.begin(), names.end(), name);
        if (kept != names.end() && statements[static_cast<std::size_t>(kept - names.begin())] == sql)
            continue;
        // Drops come before the creations below, so a changed statement can take the same name
        // again. IF EXISTS covers objects that are already gone, as SQLite removes a table's
        // triggers and indexes with the table.
        dictionary.execute(std::string(isIndex(name) ? "DROP INDEX IF EXISTS sys." : "DROP TRIGGER IF EXISTS sys.") +
                           q(name));
        dictionary.runStatement("DELETE FROM sys.\"ORAEMU_TRIGGER$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2",
                                {DictionaryBuilder::Value(std::int64_t{object}), DictionaryBuilder::Value(name)});
    }
    for (std::size_t i = 0; i < statements.size(); ++i) {
        // The same comparison from the other side: whatever was kept above is neither created nor
        // listed a second time.
        const bool present = std::any_of(old.begin(), old.end(), [&](const auto& entry) {
            return entry.first == names[i] && entry.second == statements[i];
        });
        if (present)
            continue;
        dictionary.execute(statements[i]);
        dictionary.runStatement("INSERT INTO sys.\"ORAEMU_TRIGGER$\" (\"OBJ#\", \"NAME\", \"SQL\") VALUES (?1, ?2, ?3)",
                                {DictionaryBuilder::Value(std::int64_t{object}), DictionaryBuilder::Value(names[i]),
                                 DictionaryBuilder::Value(statements[i])});
    }
}

} // namespace

// Follows foreign keys in both directions: the parents that this table refers to and the children
// that refer to it. Both sides matter because a link puts checks into the triggers of each.
// Disabled keys count too, each table appears once, and a table that refers to itself is in its
// own list.
std::vector<std::pair<std::string, std::string>>
ConstraintTriggers::linkedTables(DictionaryBuilder& dictionary, const std::string& owner, const std::string& table)
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto object = dictionary.findObject(owner, table, 2);
    if (!object)
        return out;
    SqliteStatement rows(dictionary.connection(),
                         "SELECT u.\"NAME\", o.\"NAME\" FROM \"OBJ$\" o JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\""
                         " WHERE o.\"OBJ#\" IN (SELECT p.\"OBJ#\" FROM \"CDEF$\" c JOIN \"CDEF$\" p ON p.\"CON#\" ="
                         " c.\"RCON#\" WHERE c.\"OBJ#\" = ?1 UNION SELECT c.\"OBJ#\" FROM \"CDEF$\" c JOIN \"CDEF$\" p"
                         " ON p.\"CON#\" = c.\"RCON#\" WHERE p.\"OBJ#\" = ?1)");
    rows.bind(1, static_cast<long long>(*object));
    while (rows.step())
        out.emplace_back(rows.text(0), rows.text(1));
    return out;
}

// Drops all triggers and indexes listed for the table, then their list entries. The table is
// looked up by name, so this has to run while the dictionary still holds it; otherwise nothing is
// done.
void ConstraintTriggers::clear(DictionaryBuilder& dictionary, const std::string& owner, const std::string& table)
{
    sqlite3* db = dictionary.connection();
    const auto object = dictionary.findObject(owner, table, 2);
    if (!object || !hasTable(db, "ORAEMU_TRIGGER$"))
        return;
    // The names are read out first so that no query is open while the schema changes.
    std::vector<std::string> made;
    {
        SqliteStatement triggers(db, "SELECT \"NAME\" FROM sys.\"ORAEMU_TRIGGER$\" WHERE \"OBJ#\" = ?1");
        triggers.bind(1, static_cast<long long>(*object));
        while (triggers.step())
            made.push_back(triggers.text(0));
    }
    for (const std::string& name : made)
        dictionary.execute(std::string(isIndex(name) ? "DROP INDEX IF EXISTS sys." : "DROP TRIGGER IF EXISTS sys.") +
                           q(name));
    dictionary.runStatement("DELETE FROM sys.\"ORAEMU_TRIGGER$\" WHERE \"OBJ#\" = ?1",
                            {DictionaryBuilder::Value(std::int64_t{*object})});
}

// Brings the triggers and indexes of one table in line with its dictionary rows. It does nothing
// if the table is missing from the dictionary or from the sys database, and throws an OraError if
// existing rows break a validated constraint.
void ConstraintTriggers::refresh(DictionaryBuilder& dictionary, const std::string& owner, const std::string& table)
{
    sqlite3* db = dictionary.connection();
    const std::string stored = owner + "." + table;
    const auto object = dictionary.findObject(owner, table, 2);
    if (!object)
        return;
    if (!hasTable(db, stored))
        return;
    // The triggers made last time for this table (by its object number, which a renamed table keeps).
    keepTriggerList(dictionary);
    // What the last refresh made, with its exact text, for replaceTriggers to compare with.
    std::vector<std::pair<std::string, std::string>> old;
    {
        SqliteStatement triggers(db, "SELECT \"NAME\", \"SQL\" FROM sys.\"ORAEMU_TRIGGER$\" WHERE \"OBJ#\" = ?1"
                                     " ORDER BY rowid");
        triggers.bind(1, static_cast<long long>(*object));
        while (triggers.step())
            old.emplace_back(triggers.text(0), triggers.text(1));
    }
    const std::string target = q(stored);
    std::vector<std::string> statements;
    // Named by what they do, so that a change of the table's checks remakes only the triggers that change.
    std::vector<std::string> names;
    // Names the object by a 64-bit FNV-1a hash of its text after the name, in 16 hex digits, so
    // equal text always gets the same name and changed text a new one. Renaming the table changes
    // the name as well, since it contains the stored name.
    const auto add = [&](const char* kind, const char* prefix, const std::string& rest) {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char ch : rest)
            hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
        const std::string name = prefix + stored + "_" + digits;
        // Two keys over the same columns in the same order ask for the same index text, and one
        // index serves both.
        if (std::find(names.begin(), names.end(), name) != names.end())
            return;
        names.push_back(name);
        statements.push_back(std::string("CREATE ") + kind + " sys." + q(name) + " " + rest);
    };
    // One trigger per timing holds every check of the table in order: each trigger is an entry of SQLite's schema,
    // which it reads again at every schema change.
    std::vector<std::pair<std::string, std::vector<std::string>>> checks;
    // Collects a statement under its timing instead of creating a trigger at once. The order of
    // calls is the order in which the checks run, and so decides which error a row with several
    // faults reports.
    const auto trigger = [&](const std::string& timing, const std::string& when, const std::string& body) {
        auto found =
            std::find_if(checks.begin(), checks.end(), [&](const auto& entry) { return entry.first == timing; });
        if (found == checks.end()) {
            checks.emplace_back(timing, std::vector<std::string>());
            found = checks.end() - 1;
        }
        // The body raises, or (when "1") acts on other rows.
        const std::string statement = when == "1" ? body : body + " WHERE " + when;
        // Two NOT NULL constraints on one column give identical statements, as their message names
        // the column and not the constraint; one is enough.
        if (std::find(found->second.begin(), found->second.end(), statement) == found->second.end())
            found->second.push_back(statement);
    };
    // An enabled key's columns are indexed, so that its checks and those of the foreign keys on it find rows fast.
    const auto keyIndex = [&](const std::vector<std::string>& keyColumns) {
        // A plain index, not a unique one: uniqueness is left to the triggers, which can raise the
        // Oracle message with the constraint's name.
        std::string list;
        for (const std::string& column : keyColumns)
            list += (list.empty() ? "" : ", ") + q(column);
        add("INDEX", kIndexPrefix, "ON " + target + " (" + list + ")");
    };
    // Quoted for the text of messages, as in "SCOTT"."EMP"."ENAME", not for use in SQL.
    const std::string quotedOwner = "\"" + owner + "\"";
    // Column types: lengths and precisions.
    const std::vector<ColumnInfo> columns = columnsOf(dictionary, *object);
    for (const ColumnInfo& column : columns) {
        const std::string value = "NEW." + q(column.name);
        const std::string quoted = quotedOwner + ".\"" + table + "\".\"" + column.name + "\"";
        // VARCHAR2, CHAR and RAW columns.
        if (column.type == 1 || column.type == 96 || column.type == 23) {
            // The limit and the measure must use the same unit. In a UTF-8 database the value
            // 'café' has 4 characters but 5 bytes: it fits a limit of 4 characters, while a limit
            // of 4 bytes raises with actual 5, maximum 4.
            const long long maximum = column.chars ? *column.chars : column.length;
            const std::string size = column.chars ? "length(" + value + ")" : "length(CAST(" + value + " AS BLOB))";
            const std::string when = value + " IS NOT NULL AND " + size + " > " + std::to_string(maximum);
            // Built here and not with raise, because the actual length is known only when the
            // trigger runs and has to be concatenated into the message.
            const std::string body =
                "SELECT oraemu_raise(" + literal("ORA-12899: value too large for column " + quoted + " (actual: ") +
                " || " + size + " || " + literal(", maximum: " + std::to_string(maximum) + ")") + ")";
            for (const char* timing : {"BEFORE INSERT", "BEFORE UPDATE"})
                trigger(timing, when, body);
        } else if (column.type == 2 && column.precision && *column.precision > 0) {
            const long long scale = column.scale.value_or(0);
            // Digits allowed before the decimal point. NUMBER(5,2) gives 3, so the limit is 1e3:
            // 999.99 passes, while 999.996 rounds to 1000 and raises. A negative scale widens the
            // range, as NUMBER(3,-2) gives 1e5; the rounding then uses 0 places, since SQLite's
            // round takes no negative count.
            const long long digits = *column.precision - scale;
            const std::string when = value + " IS NOT NULL AND abs(round(CAST(" + value + " AS REAL), " +
                                     std::to_string(scale < 0 ? 0 : scale) + ")) >= 1e" + std::to_string(digits);
            for (const char* timing : {"BEFORE INSERT", "BEFORE UPDATE"})
                trigger(timing, when,
                        raise("ORA-01438: value larger than specified precision allowed for this column"));
        }
    }
    const std::vector<ConstraintInfo> constraints =
        constraintsOf(db, dictionary.profile().serverType(), "d.\"OBJ#\" = ?1", *object);
    // The table of kept check conditions may not exist. Check constraints then match no branch
    // below and add no trigger.
    const bool checksKept = hasTable(db, "ORAEMU_CHECK$");
    for (const ConstraintInfo& c : constraints) {
        if (c.type == 1 && c.enabled && checksKept) {
            // A check added to the table after it was made: its condition over the new row's columns by name.
            SqliteStatement kept(
                db, "SELECT e.\"SQLITE\" FROM sys.\"ORAEMU_CHECK$\" e JOIN \"CDEF$\" d ON"
                    " d.\"CON#\" = e.\"CON#\" AND d.\"CONDITION\" = e.\"CONDITION\" WHERE e.\"CON#\" = ?1");
            kept.bind(1, static_cast<long long>(c.number));
            // No row means that no condition is kept for this constraint, or that its text in
            // CDEF$ differs from the one kept beside the SQLite form. Either way it gets no
            // trigger.
            if (!kept.step())
                continue;
            const std::string condition = kept.text(0);
            const std::string qualified = owner + "." + c.name;
            // NOT of an unknown result is unknown, so a row for which the condition is null
            // passes, as SQL requires of a check.
            if (c.validated)
                failIfAny(db, "SELECT 1 FROM sys." + target + " WHERE NOT (" + condition + ")", 2293, qualified);
            // The condition uses bare column names, so the new row is offered as a one-row
            // subquery with those names. For "SAL" > 0 it selects NEW."SAL" AS "SAL": a value of
            // -5 raises, 5 and null pass.
            std::string row;
            for (const ColumnInfo& column : columns)
                row += (row.empty() ? "SELECT " : ", ") + ("NEW." + q(column.name)) + " AS " + q(column.name);
            if (row.empty())
                continue;
            for (const char* timing : {"BEFORE INSERT", "BEFORE UPDATE"})
                trigger(timing, "EXISTS (SELECT 1 FROM (" + row + ") WHERE NOT (" + condition + "))",
                        raise("ORA-02290: check constraint (" + qualified + ") violated"));
            continue;
        }
        // A disabled constraint gets no trigger, and one without columns would leave the
        // conditions below empty.
        if (!c.enabled || c.columns.empty())
            continue;
        const std::string qualified = owner + "." + c.name;
        // Insert and update need separate statements here only because Oracle reports them with
        // different errors.
        if (c.type == 7) {
            const std::string& column = c.columns.front();
            const std::string quoted = quotedOwner + ".\"" + table + "\".\"" + column + "\"";
            if (c.validated)
                failIfAny(db, "SELECT 1 FROM sys." + target + " WHERE " + q(column) + " IS NULL", 2296, qualified);
            trigger("BEFORE INSERT", "NEW." + q(column) + " IS NULL",
                    raise("ORA-01400: cannot insert NULL into (" + quoted + ")"));
            trigger("BEFORE UPDATE", "NEW." + q(column) + " IS NULL",
                    raise("ORA-01407: cannot update (" + quoted + ") to NULL"));
        } else if (c.type == 2 || c.type == 3) {
            keyIndex(c.columns);
            const std::string match = pairs(c.columns, "k.", c.columns, "NEW.");
            // GROUP BY puts nulls into one group, so the HAVING must exclude them or several rows
            // with a null key would count as duplicates. A primary key reports ORA-02437, a unique
            // key ORA-02299.
            if (c.validated)
                failIfAny(
                    db,
                    "SELECT 1 FROM sys." + target + " k GROUP BY " +
                        [&] {
                            std::string list;
                            for (std::size_t i = 0; i < c.columns.size(); ++i)
                                list += (i == 0 ? "k." : ", k.") + q(c.columns[i]);
                            return list;
                        }() +
                        " HAVING count(*) > 1 AND " + allNotNull(c.columns, "k."),
                    c.type == 2 ? 2437 : 2299, qualified);
            // In an update the row itself still holds its old key, so it is excluded by rowid;
            // otherwise an update that leaves the key alone would collide with itself. The insert
            // check leaves this out, because SQLite does not define NEW.rowid before an insert
            // unless the rowid is given, and the new row is not in the table yet.
            const std::string when = allNotNull(c.columns, "NEW.") + " AND EXISTS (SELECT 1 FROM " + target +
                                     " k WHERE " + match + " AND k.rowid <> NEW.rowid)";
            trigger("BEFORE INSERT",
                    allNotNull(c.columns, "NEW.") + " AND EXISTS (SELECT 1 FROM " + target + " k WHERE " + match + ")",
                    raise("ORA-00001: unique constraint (" + qualified + ") violated"));
            trigger("BEFORE UPDATE", when, raise("ORA-00001: unique constraint (" + qualified + ") violated"));
        } else if (c.type == 4 && c.parentKey != 0) {
            int parentTable = 0;
            std::vector<std::string> parentColumns;
            {
                SqliteStatement parent(db, "SELECT \"OBJ#\" FROM \"CDEF$\" WHERE \"CON#\" = ?1");
                parent.bind(1, static_cast<long long>(c.parentKey));
                if (parent.step())
                    parentTable = static_cast<int>(parent.integer(0));
            }
            // A CON# identifies one constraint, so the loop runs at most once and leaves the list
            // empty if the key is gone.
            for (const ConstraintInfo& key :
                 constraintsOf(db, dictionary.profile().serverType(), "d.\"CON#\" = ?1", c.parentKey))
                parentColumns = key.columns;
            const std::string parentStored = storedOf(db, parentTable);
            if (parentStored.empty())
                continue;
            const std::string match = pairs(parentColumns, "p.", c.columns, "NEW.");
            // The table gets the alias NEW, so that the conditions written for the trigger also
            // work in this query over the existing rows.
            if (c.validated)
                failIfAny(db,
                          "SELECT 1 FROM sys." + target + " NEW WHERE " + allNotNull(c.columns, "NEW.") +
                              " AND NOT EXISTS (SELECT 1 FROM sys." + q(parentStored) + " p WHERE " + match + ")",
                          2298, qualified);
            // The parent's name goes without "sys." here: inside a trigger SQLite looks up a plain
            // name in the trigger's own database.
            const std::string when = allNotNull(c.columns, "NEW.") + " AND NOT EXISTS (SELECT 1 FROM " +
                                     q(parentStored) + " p WHERE " + match + ")";
            for (const char* timing : {"BEFORE INSERT", "BEFORE UPDATE"})
                trigger(timing, when,
                        raise("ORA-02291: integrity constraint (" + qualified + ") violated - parent key not found"));
        }
    }
    // Foreign keys of this and other tables on this table's keys act when a parent row goes.
    addChildTriggers(dictionary, *object, constraints, trigger);
    // A timing has an entry only once a statement was added, so the body is never empty. Any
    // change to a check alters the text of its timing's trigger, and with it the hash in the name,
    // so the other timings' triggers stay.
    for (const auto& [timing, statementsOfTiming] : checks) {
        std::string body;
        for (const std::string& statement : statementsOfTiming)
            body += statement + "; ";
        add("TRIGGER", kTriggerPrefix, timing + " ON " + target + " FOR EACH ROW BEGIN " + body + "END");
    }
    // The first step that alters this table's triggers or indexes. It comes last so that a failed
    // validation above stops before it.
    replaceTriggers(dictionary, *object, old, names, statements);
}

} // namespace oraemu
