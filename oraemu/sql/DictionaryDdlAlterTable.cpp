// ALTER TABLE, one function per clause: ADD, MODIFY, DROP and SET UNUSED, RENAME, ENABLE and DISABLE,
// physical attributes; partitions are in DictionaryDdlPartitions.cpp.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/Ascii.h"
#include "oraemu/ConstraintTriggers.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"
#include "oraemu/sql/SqlTokenizer.h"
#include "oraemu/values/OracleType.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

/// Disables the enabled foreign keys on a key that is disabled: all of them with CASCADE, else ORA-02297 when
/// there is one.
void disableReferences(B& builder, int key, bool cascade, int offset)
{
    const auto children =
        builder.queryIntegers("SELECT \"CON#\" FROM \"CDEF$\" WHERE \"RCON#\" = ?1 AND \"ENABLED\" IS NOT NULL", {key});
    if (!children.empty() && !cascade)
        throw OraError(2297, {}, offset); // cannot disable constraint - dependencies exist
    for (const auto& child : children)
        builder.setConstraintState(static_cast<int>(child[0]), false, false, {}, false);
}

/// Gives a column of the stored table a new declared type or default: SQLite changes neither in place, so the
/// table is made again with its rows (and row ids) and its indexes; the row checks are made again after the
/// statement.
void rebuildStoredColumn(B& builder, const std::string& owner, const std::string& table, const std::string& column,
                         const std::optional<std::string>& declaredType,
                         const std::optional<std::string>& sqliteDefault)
{
    const std::string stored = owner + "." + table;
    struct StoredColumn {
        std::string name;
        std::string type;
        std::optional<std::string> value;
    };
    std::vector<StoredColumn> columns;
    {
        SqliteStatement info(builder.connection(),
                             "SELECT name, type, dflt_value FROM pragma_table_info(?1, 'sys') ORDER BY cid");
        info.bind(1, stored);
        while (info.step())
            columns.push_back(
                {info.text(0), info.text(1), info.isNull(2) ? std::nullopt : std::optional<std::string>(info.text(2))});
    }
    ConstraintTriggers::clear(builder, owner, table);
    std::vector<std::string> indexes;
    {
        SqliteStatement kept(builder.connection(), "SELECT sql FROM sys.sqlite_master WHERE type = 'index' AND"
                                                   " tbl_name = ?1 AND sql IS NOT NULL ORDER BY rowid");
        kept.bind(1, stored);
        while (kept.step())
            indexes.push_back(kept.text(0));
    }
    const std::string rebuilt = stored + "$default";
    std::string definition;
    std::string names;
    for (StoredColumn& entry : columns) {
        if (entry.name == column && sqliteDefault)
            entry.value = *sqliteDefault;
        if (entry.name == column && declaredType)
            entry.type = *declaredType;
        definition += (definition.empty() ? "" : ", ") + SqlEmitter::quoted(entry.name);
        if (!entry.type.empty())
            definition += " " + SqlEmitter::stringLiteral(entry.type);
        if (entry.value)
            definition += " DEFAULT (" + *entry.value + ")";
        names += ", " + SqlEmitter::quoted(entry.name);
    }
    builder.execute("CREATE TABLE sys." + SqlEmitter::quoted(rebuilt) + " (" + definition + ")");
    builder.execute("INSERT INTO sys." + SqlEmitter::quoted(rebuilt) + " (rowid" + names + ") SELECT rowid" + names +
                    " FROM sys." + SqlEmitter::quoted(stored));
    // Views name the table as written and stay as they are.
    builder.execute("PRAGMA legacy_alter_table = ON");
    builder.execute("DROP TABLE sys." + SqlEmitter::quoted(stored));
    builder.execute("ALTER TABLE sys." + SqlEmitter::quoted(rebuilt) + " RENAME TO " + SqlEmitter::quoted(stored));
    // SQLite keeps an index's statement without its schema, whose quoted name comes first.
    for (std::string sql : indexes) {
        const std::size_t name = sql.find('"');
        if (name == std::string::npos)
            continue;
        sql.insert(name, "sys.");
        builder.execute(sql);
    }
}

/// A declared type as the stored table keeps it: upper case outside quoted names, LONG with TEXT affinity.
std::string storedType(const std::string& type)
{
    std::string upper;
    bool quoted = false;
    for (char ch : type) {
        quoted = ch == '"' ? !quoted : quoted;
        upper += !quoted && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
    return upper == "LONG" ? "LONG TEXT" : upper;
}

/// The text of a condition with a column renamed where it names it.
std::string renamedIn(const std::string& text, const std::string& from, const std::string& to)
{
    std::vector<SqlToken> tokens;
    try {
        tokens = SqlTokenizer::tokenize(text);
    } catch (const OraError&) {
        return text;
    }
    std::string out;
    std::size_t at = 0;
    for (const SqlToken& token : tokens) {
        if ((token.kind != TokenKind::Word && token.kind != TokenKind::QuotedIdentifier) || token.value != from)
            continue;
        out += text.substr(at, token.offset - at);
        out += token.kind == TokenKind::QuotedIdentifier ? SqlEmitter::quoted(to) : to;
        at = token.offset + token.length;
    }
    return out + text.substr(at);
}

/// RENAME COLUMN: the conditions of the table's checks and NOT NULL constraints name the new column, as on the
/// server, and so do the row checks' SQLite forms of them.
void renameInConditions(B& builder, int table, const std::string& from, const std::string& to)
{
    const std::string kind = builder.profile().serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"";
    std::vector<std::pair<std::int64_t, std::string>> conditions;
    {
        SqliteStatement rows(builder.connection(),
                             "SELECT \"CON#\", \"CONDITION\" FROM \"CDEF$\" WHERE \"OBJ#\" = ?1 AND " + kind +
                                 " IN (1, 7) AND \"CONDITION\" IS NOT NULL");
        rows.bind(1, static_cast<long long>(table));
        while (rows.step())
            conditions.emplace_back(rows.integer(0), rows.text(1));
    }
    const bool checksKept = [&] {
        SqliteStatement kept(builder.connection(), "SELECT 1 FROM pragma_table_info('ORAEMU_CHECK$', 'sys') LIMIT 1");
        return kept.step();
    }();
    for (const auto& [number, condition] : conditions) {
        const std::string renamed = renamedIn(condition, from, to);
        if (renamed == condition)
            continue;
        builder.runStatement(
            "UPDATE \"CDEF$\" SET \"CONDITION\" = ?2, \"CONDLENGTH\" = ?3 WHERE \"CON#\" = ?1",
            {B::Value(number), B::Value(renamed), B::Value(static_cast<std::int64_t>(renamed.size()))});
        if (!checksKept)
            continue;
        std::string sqlite;
        {
            SqliteStatement row(
                builder.connection(),
                "SELECT \"SQLITE\" FROM sys.\"ORAEMU_CHECK$\" WHERE \"CON#\" = ?1 AND \"CONDITION\" = ?2");
            row.bind(1, static_cast<long long>(number));
            row.bind(2, condition);
            if (!row.step())
                continue;
            sqlite = row.text(0);
        }
        builder.runStatement("UPDATE sys.\"ORAEMU_CHECK$\" SET \"CONDITION\" = ?2, \"SQLITE\" = ?3 WHERE \"CON#\" = ?1",
                             {B::Value(number), B::Value(renamed), B::Value(renamedIn(sqlite, from, to))});
    }
}

/// The columns among those given that a condition names.
std::set<std::string> columnsNamed(const std::string& condition, const std::vector<std::string>& columns)
{
    std::set<std::string> named;
    try {
        for (const SqlToken& token : SqlTokenizer::tokenize(condition)) {
            if ((token.kind == TokenKind::Word || token.kind == TokenKind::QuotedIdentifier) &&
                std::find(columns.begin(), columns.end(), token.value) != columns.end())
                named.insert(token.value);
        }
    } catch (const OraError&) {
    }
    return named;
}

/// ALTER TABLE ... DROP COLUMN, DROP (columns) and SET UNUSED: the columns leave the dictionary with their
/// indexes and constraints (those of several columns, and keys that foreign keys reference, only with CASCADE
/// CONSTRAINTS) and, when the stored table is not changed by SQL of its own, the stored table.
void dropColumns(B& builder, const std::string& owner, const std::string& table,
                 const std::vector<std::string>& columns, bool cascade, bool stored, int offset)
{
    const int number = tableNumber(builder, owner, table, offset);
    const auto names = builder.columnNames(number);
    for (const std::string& column : columns) {
        if (std::find(names.begin(), names.end(), column) == names.end())
            throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", offset);
    }
    const auto visible = builder.queryIntegers("SELECT count(*) FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"COL#\" > 0",
                                               {std::int64_t{number}});
    if (!visible.empty() && static_cast<std::size_t>(visible[0][0]) <= columns.size())
        throw OraError(12983, {}, offset); // cannot drop all columns in a table
    const std::string key = builder.profile().serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"";
    // A table of the dictionary alone (as in the demo) has no stored table to change.
    stored = stored && hasStoredTable(builder, owner, table);
    if (stored) {
        ConstraintTriggers::clear(builder, owner, table);
        // The views that name a dropped column stay as written, as the server keeps them (invalid).
        builder.execute("PRAGMA legacy_alter_table = ON");
    }
    for (const std::string& column : columns) {
        // Statements are done before SQLite changes the schema, which an open one would lock.
        std::int64_t intcol = 0;
        {
            SqliteStatement numberOf(builder.connection(),
                                     "SELECT \"INTCOL#\" FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2");
            numberOf.bind(1, static_cast<long long>(number));
            numberOf.bind(2, column);
            if (!numberOf.step())
                throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", offset);
            intcol = numberOf.integer(0);
        }
        // Constraints on the column: one of several columns, or a key that foreign keys reference, needs CASCADE.
        for (const auto& row :
             builder.queryIntegers("SELECT c.\"CON#\", c.\"COLS\", c." + key +
                                       " FROM \"CDEF$\" c WHERE c.\"CON#\" IN (SELECT"
                                       " \"CON#\" FROM \"CCOL$\" WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2)",
                                   {number, intcol})) {
            const auto children = builder.queryIntegers(
                "SELECT \"CON#\" FROM \"CDEF$\" WHERE \"RCON#\" = ?1 AND \"CON#\" <> ?1", {row[0]});
            if (!cascade && !children.empty())
                throw OraError(12992, {}, offset); // cannot drop parent key column
            if (!cascade && row[1] > 1 && row[2] != 1)
                throw OraError(12991, {}, offset); // column is referenced in a multi-column constraint
            for (const auto& child : children)
                builder.dropConstraint(static_cast<int>(child[0]), true);
        }
        // Checks name their columns in their condition only.
        std::vector<std::pair<int, std::string>> checks;
        {
            SqliteStatement rows(builder.connection(),
                                 "SELECT \"CON#\", \"CONDITION\" FROM \"CDEF$\" WHERE \"OBJ#\" = ?1"
                                 " AND " +
                                     key + " = 1");
            rows.bind(1, static_cast<long long>(number));
            while (rows.step())
                checks.emplace_back(static_cast<int>(rows.integer(0)), rows.isNull(1) ? std::string() : rows.text(1));
        }
        for (const auto& [check, condition] : checks) {
            const std::set<std::string> named = columnsNamed(condition, names);
            if (named.count(column) == 0)
                continue;
            if (!cascade && named.size() > 1)
                throw OraError(12991, {}, offset); // column is referenced in a multi-column constraint
            builder.dropConstraint(check, true);
        }
        // Indexes on the column go with it, those whose expressions (hidden columns) name it too.
        std::vector<std::int64_t> keyColumns{intcol};
        if (builder.profile().serverType() >= 6) {
            SqliteStatement expressions(builder.connection(),
                                        "SELECT \"INTCOL#\", \"DEFAULT$\" FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND"
                                        " \"PROPERTY\" & 65536 <> 0 AND \"DEFAULT$\" IS NOT NULL");
            expressions.bind(1, static_cast<long long>(number));
            while (expressions.step()) {
                if (columnsNamed(expressions.text(1), names).count(column) != 0)
                    keyColumns.push_back(expressions.integer(0));
            }
        }
        std::set<std::int64_t> indexes;
        for (const std::int64_t keyColumn : keyColumns) {
            for (const auto& row : builder.queryIntegers(
                     "SELECT DISTINCT \"OBJ#\" FROM \"ICOL$\" WHERE \"BO#\" = ?1 AND \"INTCOL#\" = ?2",
                     {number, keyColumn}))
                indexes.insert(row[0]);
        }
        for (const std::int64_t indexNumber : indexes) {
            const std::vector<std::int64_t> row{indexNumber};
            std::string index;
            {
                SqliteStatement name(builder.connection(), "SELECT \"NAME\" FROM \"OBJ$\" WHERE \"OBJ#\" = ?1");
                name.bind(1, static_cast<long long>(row[0]));
                if (name.step())
                    index = name.text(0);
            }
            builder.dropObject(static_cast<int>(row[0]));
            if (stored && !index.empty())
                builder.execute("DROP INDEX IF EXISTS sys." + SqlEmitter::quoted(owner + "." + index));
        }
        builder.invalidateDependentViews(number, column);
        builder.dropColumn(number, column);
        if (stored)
            builder.execute("ALTER TABLE sys." + SqlEmitter::quoted(owner + "." + table) + " DROP COLUMN " +
                            SqlEmitter::quoted(column));
    }
}

/// The stored rows against a column's new type: a length decreased below a value (ORA-01441); a precision or
/// scale decreased (ORA-01440) or a type changed (ORA-01439) over a column that holds values.
void checkRowsFit(B& builder, const std::string& stored, const std::string& column, const ColumnType& before,
                  const ColumnType& after, int offset)
{
    const std::string value = SqlEmitter::quoted(column);
    const auto any = [&](const std::string& condition) {
        SqliteStatement rows(builder.connection(), "SELECT 1 FROM sys." + SqlEmitter::quoted(stored) + " WHERE " +
                                                       value + " IS NOT NULL" + condition + " LIMIT 1");
        return rows.step();
    };
    const auto isCharacter = [](int type) { return type == 1 || type == 96; };
    if (isCharacter(before.type) && isCharacter(after.type)) {
        const std::string size = after.chars ? "length(" + value + ")" : "length(CAST(" + value + " AS BLOB))";
        const long long maximum = after.chars ? *after.chars : after.length;
        if (any(" AND " + size + " > " + std::to_string(maximum)))
            throw OraError(1441, {}, offset);
        return;
    }
    // A DATE becomes a TIMESTAMP with its values.
    if (before.type == 12 && after.type == 180)
        return;
    if (before.type != after.type) {
        if (any({}))
            throw OraError(1439, {}, offset);
        return;
    }
    if (after.type == 2) {
        // NUMBER without a precision holds 38 digits at any scale.
        const long long oldPrecision = before.precision.value_or(38);
        const long long newPrecision = after.precision.value_or(38);
        const bool oldFloating = !before.precision && !before.scale;
        const bool decreased = newPrecision < oldPrecision ||
                               (after.scale && (oldFloating || after.scale.value_or(0) < before.scale.value_or(0)));
        if (decreased && any({}))
            throw OraError(1440, {}, offset);
    }
}

/// The values of a column whose type changed in place, as a server keeps them: a CHAR or NCHAR padded to its new
/// length, a DATE given the fraction of its new TIMESTAMP.
void restoreValues(B& builder, const std::string& stored, const std::string& column, const std::string& declared)
{
    const auto type = parseDeclaredType(declared, 1);
    if (!type)
        return;
    std::string arguments;
    if (type->code == typecode::kChar) {
        std::string upper;
        for (const char ch : declared)
            upper += ascii::toUpper(ch);
        const bool national = upper.rfind("NCHAR", 0) == 0;
        const bool characters = national || upper.find(" CHAR)") != std::string::npos;
        arguments = ", " + std::to_string(typecode::kChar) + ", " +
                    std::to_string(national ? type->size / 2 : type->size) + (characters ? ", 1" : ", 0");
    } else if (type->code == typecode::kTimestamp) {
        arguments = ", " + std::to_string(typecode::kTimestamp) + ", " + std::to_string(type->scale) + ", 0";
    } else {
        return;
    }
    const std::string value = SqlEmitter::quoted(column);
    builder.execute("UPDATE sys." + SqlEmitter::quoted(stored) + " SET " + value + " = ora_store(" + value + arguments +
                    ") WHERE " + value + " IS NOT NULL");
}

} // namespace

void DictionaryDdl::alterTable(const NodeList& nodes)
{
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    std::string owner;
    try {
        owner = ownerFor(name, {"ALTER ANY TABLE"});
    } catch (const OraError& error) {
        // The ALTER privilege on the table opens it too.
        try {
            context_.catalog->resolve(name.owner, name.object, ObjectAccess::Alter);
        } catch (const OraError&) {
            throw error;
        }
        owner = name.owner;
    }
    const std::string table = name.object;
    const int offset = name.offset;
    result_.checkedTables.emplace_back(owner, table);
    if (at >= nodes.size())
        failAtEnd(1735);
    const SqlNode& action = nodes[at];
    if (isWord(action, "ADD")) {
        alterTableAdd(nodes, at, owner, table, offset);
        return;
    }
    if (isWord(action, "MODIFY")) {
        alterTableModify(nodes, at, owner, table, offset);
        return;
    }
    if ((isWord(action, "SPLIT") || isWord(action, "DROP")) && wordAt(nodes, at + 1, "PARTITION")) {
        alterPartitions(nodes, at, owner, table, offset);
        return;
    }
    const bool setUnused = isWord(action, "SET") && wordAt(nodes, at + 1, "UNUSED");
    if (setUnused || isWord(action, "DROP")) {
        alterTableDrop(nodes, at, setUnused, owner, table, offset);
        return;
    }
    if (isWord(action, "RENAME")) {
        alterTableRename(nodes, at, owner, table, offset);
        return;
    }
    if (isWord(action, "ENABLE") || isWord(action, "DISABLE")) {
        alterTableState(nodes, at, owner, table, offset);
        return;
    }
    // Physical attributes, LOGGING and the like.
    alterTablePhysical(nodes, at, owner, table, offset);
}

int DictionaryDdl::constraintNumber(B& builder, const std::string& owner, const std::string& constraint, int offset)
{
    const auto number = builder.findConstraint(owner, constraint);
    if (!number)
        throw OraError(2443, constraint, offset); // cannot drop constraint - nonexistent constraint
    return *number;
}

DictionaryDdl::KeyRef DictionaryDdl::readKeyRef(const NodeList& nodes, std::size_t& k) const
{
    KeyRef ref;
    if (wordAt(nodes, k, "CONSTRAINT")) {
        ++k;
        ref.name = readSimpleName(nodes, k);
    } else if (wordAt(nodes, k, "PRIMARY") && wordAt(nodes, k + 1, "KEY")) {
        ref.primary = true;
        k += 2;
    } else if (wordAt(nodes, k, "UNIQUE")) {
        ++k;
        if (k >= nodes.size() || nodes[k].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, nodes, k);
        ref.columns = nameList(nodes[k++]);
    } else {
        failAt(ora::kMissingKeyword, nodes, k);
    }
    return ref;
}

int DictionaryDdl::resolveKey(B& builder, const std::string& owner, const std::string& table, int offset,
                              const KeyRef& ref)
{
    if (!ref.name.empty())
        return constraintNumber(builder, owner, ref.name, offset);
    const int tableObject = tableNumber(builder, owner, table, offset);
    SqliteStatement keys(builder.connection(),
                         "SELECT c.\"CON#\", (SELECT group_concat(k.\"NAME\", ',') FROM (SELECT k.\"NAME\" FROM"
                         " \"CCOL$\" cc JOIN \"COL$\" k ON k.\"OBJ#\" = cc.\"OBJ#\" AND k.\"INTCOL#\" = cc.\"INTCOL#\""
                         " WHERE cc.\"CON#\" = c.\"CON#\" ORDER BY cc.\"POS#\") k) FROM \"CDEF$\" c WHERE"
                         " c.\"OBJ#\" = ?1 AND c." +
                             std::string(builder.profile().serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"") + " = ?2");
    keys.bind(1, static_cast<long long>(tableObject));
    keys.bind(2, static_cast<long long>(ref.primary ? 2 : 3));
    std::string wanted;
    for (const std::string& column : ref.columns)
        wanted += (wanted.empty() ? "" : ",") + column;
    while (keys.step()) {
        if (ref.primary || keys.text(1) == wanted)
            return static_cast<int>(keys.integer(0));
    }
    throw OraError(ref.primary ? 2441 : 2442, {}, offset); // cannot drop nonexistent primary/unique key
}

void DictionaryDdl::alterTableAdd(const NodeList& nodes, std::size_t at, const std::string& owner,
                                  const std::string& table, int offset)
{
    ++at;
    // ADD (columns and constraints) or ADD one of them.
    NodeList elements;
    if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group && at + 1 == nodes.size())
        elements = nodes[at].children;
    else
        elements.assign(nodes.begin() + static_cast<std::ptrdiff_t>(at), nodes.end());
    for (const NodeList& slice : split(NodeList(elements), commas(elements))) {
        std::size_t k = 0;
        std::string constraintName;
        if (wordAt(slice, k, "CONSTRAINT")) {
            ++k;
            constraintName = readSimpleName(slice, k);
        }
        if (k < slice.size() && isAny(slice[k], {"PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})) {
            ConstraintText text = readConstraint(slice, k, constraintName);
            if (k < slice.size())
                fail(ora::kNotProperlyEnded, slice[k]);
            if (text.constraint.kind == B::ConstraintKind::Check)
                text.sqliteCondition = sqliteCheckCondition(slice);
            result_.dictionaryChanges.push_back([=](B& builder) {
                tableNumber(builder, owner, table, offset);
                addConstraint(builder, owner, table, text);
            });
            continue;
        }
        alterTableAddColumn(slice, k, owner, table, offset);
    }
}

void DictionaryDdl::alterTableAddColumn(const NodeList& slice, std::size_t k, const std::string& owner,
                                        const std::string& table, int offset)
{
    B::Column column;
    column.name = readSimpleName(slice, k);
    const std::size_t typeStart = k;
    while (k < slice.size() &&
           !isAny(slice[k], {"DEFAULT", "CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES"}))
        ++k;
    column.type = textOf(slice, typeStart, k);
    if (column.type.empty())
        failAt(902, slice, k);
    std::vector<ConstraintText> inlineConstraints;
    while (k < slice.size()) {
        if (wordAt(slice, k, "DEFAULT")) {
            const std::size_t from = ++k;
            // The first word is the expression's: DEFAULT NULL [NOT] NULL.
            if (k < slice.size())
                ++k;
            while (k < slice.size() &&
                   !isAny(slice[k], {"CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES"}))
                ++k;
            column.defaultText = textOf(slice, from, k);
        } else if (wordAt(slice, k, "NOT") && wordAt(slice, k + 1, "NULL")) {
            ConstraintText text;
            text.offset = offsetOf(slice[k]);
            k += 2;
            text.constraint.kind = B::ConstraintKind::NotNull;
            text.constraint.columns = {column.name};
            readConstraintState(slice, k, text);
            // A disabled one is kept too, for a later ENABLE.
            if (text.constraint.enabled)
                column.nullable = false;
            else
                inlineConstraints.push_back(text);
        } else if (wordAt(slice, k, "NULL")) {
            ++k;
        } else {
            std::string inlineName;
            if (wordAt(slice, k, "CONSTRAINT")) {
                ++k;
                inlineName = readSimpleName(slice, k);
            }
            if (wordAt(slice, k, "NOT") && wordAt(slice, k + 1, "NULL")) {
                ConstraintText text;
                text.offset = offsetOf(slice[k]);
                k += 2;
                text.constraint.kind = B::ConstraintKind::NotNull;
                text.constraint.name = inlineName;
                text.constraint.columns = {column.name};
                readConstraintState(slice, k, text);
                inlineConstraints.push_back(text);
                continue;
            }
            NodeList rest;
            if (wordAt(slice, k, "PRIMARY") || wordAt(slice, k, "UNIQUE")) {
                rest.push_back(slice[k]);
                if (wordAt(slice, k, "PRIMARY"))
                    rest.push_back(slice[++k]);
                ++k;
                rest.push_back(SqlNode::makeGroup({}, -1));
                std::size_t j = 0;
                const NodeList tail(slice.begin() + static_cast<std::ptrdiff_t>(k), slice.end());
                ConstraintText text;
                text.offset = offset;
                text.constraint.name = inlineName;
                text.constraint.kind =
                    isWord(rest[0], "PRIMARY") ? B::ConstraintKind::Primary : B::ConstraintKind::Unique;
                text.constraint.columns = {column.name};
                readConstraintState(tail, j, text);
                k += j;
                inlineConstraints.push_back(text);
            } else if (wordAt(slice, k, "CHECK") && k + 1 < slice.size()) {
                ConstraintText text;
                text.offset = offsetOf(slice[k]);
                text.constraint.name = inlineName;
                text.constraint.condition = textOf(slice[k + 1].children, 0, slice[k + 1].children.size());
                text.sqliteCondition =
                    sqliteCheckCondition(NodeList(slice.begin() + static_cast<std::ptrdiff_t>(k), slice.end()));
                k += 2;
                readConstraintState(slice, k, text);
                inlineConstraints.push_back(text);
            } else if (wordAt(slice, k, "REFERENCES")) {
                ++k;
                ConstraintText text;
                text.offset = offset;
                text.constraint.name = inlineName;
                text.constraint.kind = B::ConstraintKind::Foreign;
                text.constraint.columns = {column.name};
                const Name parent = readName(slice, k);
                text.refOwner = parent.owner;
                text.refTable = parent.object;
                if (k < slice.size() && slice[k].kind == SqlNode::Kind::Group)
                    text.refColumns = nameList(slice[k++]);
                readConstraintState(slice, k, text);
                inlineConstraints.push_back(text);
            } else {
                failAt(ora::kNotProperlyEnded, slice, k);
            }
        }
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = tableNumber(builder, owner, table, offset);
        const auto names = builder.columnNames(number);
        if (std::find(names.begin(), names.end(), column.name) != names.end())
            throw OraError(1430, {}, offset); // column being added already exists in table
        try {
            builder.addTableColumn(owner, table, column);
        } catch (const std::invalid_argument&) {
            throw OraError(902, {}, offset);
        }
        // A LOB column has its segment in the table's tablespace, as one made with the table.
        if (isLobType(column.type) && builder.profile().serverType() >= 5) {
            B::Lob lob;
            lob.owner = owner;
            lob.table = table;
            lob.column = column.name;
            {
                SqliteStatement place(builder.connection(), "SELECT s.\"NAME\" FROM \"TAB$\" t JOIN \"TS$\" s ON"
                                                            " s.\"TS#\" = t.\"TS#\" WHERE t.\"OBJ#\" = ?1");
                place.bind(1, static_cast<long long>(number));
                if (place.step())
                    lob.tablespace = place.text(0);
            }
            builder.addLob(lob);
        }
        for (const ConstraintText& text : inlineConstraints)
            addConstraint(builder, owner, table, text);
    });
}

void DictionaryDdl::alterTableModify(const NodeList& nodes, std::size_t at, const std::string& owner,
                                     const std::string& table, int offset)
{
    ++at;
    if (wordAt(nodes, at, "CONSTRAINT") || wordAt(nodes, at, "PRIMARY") || wordAt(nodes, at, "UNIQUE")) {
        alterTableModifyKey(nodes, at, owner, table, offset);
        return;
    }
    // MODIFY column attributes, one or a parenthesised list.
    NodeList elements;
    if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group && at + 1 == nodes.size())
        elements = nodes[at].children;
    else
        elements.assign(nodes.begin() + static_cast<std::ptrdiff_t>(at), nodes.end());
    for (const NodeList& slice : split(NodeList(elements), commas(elements))) {
        std::size_t k = 0;
        const std::string column = readSimpleName(slice, k);
        const std::size_t typeStart = k;
        while (k < slice.size() && !isAny(slice[k], {"DEFAULT", "CONSTRAINT", "NOT", "NULL", "ENABLE", "DISABLE"}))
            ++k;
        const std::string type = textOf(slice, typeStart, k);
        std::optional<std::string> defaultText;
        std::string storedDefault; ///< the default in SQLite's terms, for the stored table
        std::optional<ConstraintText> notNull;
        bool makeNullable = false;
        while (k < slice.size()) {
            if (wordAt(slice, k, "DEFAULT")) {
                const std::size_t from = ++k;
                // The first word is the expression's: DEFAULT NULL [NOT] NULL.
                if (k < slice.size())
                    ++k;
                while (k < slice.size() && !isAny(slice[k], {"CONSTRAINT", "NOT", "NULL"}))
                    ++k;
                defaultText = textOf(slice, from, k);
                if (context_.rowChecks && k > from) {
                    NodeList expression(slice.begin() + static_cast<std::ptrdiff_t>(from),
                                        slice.begin() + static_cast<std::ptrdiff_t>(k));
                    Scope none;
                    processExpression(expression, none);
                    SqlEmitter emitter(tokens_, result_.binds);
                    emitter.emit(expression);
                    storedDefault = emitter.text();
                }
                continue;
            }
            std::string constraintName;
            if (wordAt(slice, k, "CONSTRAINT")) {
                ++k;
                constraintName = readSimpleName(slice, k);
            }
            if (wordAt(slice, k, "NOT") && wordAt(slice, k + 1, "NULL")) {
                ConstraintText text;
                text.offset = offsetOf(slice[k]);
                k += 2;
                text.constraint.kind = B::ConstraintKind::NotNull;
                text.constraint.name = constraintName;
                text.constraint.columns = {column};
                readConstraintState(slice, k, text);
                notNull = text;
            } else if (wordAt(slice, k, "NULL")) {
                makeNullable = true;
                ++k;
            } else {
                fail(1735, slice[k]);
            }
        }
        result_.dictionaryChanges.push_back([=](B& builder) {
            const int number = tableNumber(builder, owner, table, offset);
            const auto names = builder.columnNames(number);
            if (std::find(names.begin(), names.end(), column) == names.end())
                throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", offset);
            std::optional<int> current;
            bool currentEnabled = false;
            // Done before the stored table may be made again, which an open statement would lock.
            {
                const bool old = builder.profile().serverType() < 5;
                SqliteStatement present(builder.connection(),
                                        std::string("SELECT c.\"CON#\", c.\"ENABLED\" IS NOT NULL FROM \"CDEF$\" c "
                                                    "JOIN \"CCOL$\" cc ON cc.\"CON#\" ="
                                                    " c.\"CON#\" JOIN \"COL$\" k ON k.\"OBJ#\" = cc.\"OBJ#\" AND"
                                                    " k.\"INTCOL#\" = cc.\"INTCOL#\" WHERE c.\"OBJ#\" = ?1 AND"
                                                    " k.\"NAME\" = ?2 AND c.") +
                                            (old ? "\"TYPE\"" : "\"TYPE#\"") + " = 7");
                present.bind(1, static_cast<long long>(number));
                present.bind(2, column);
                if (present.step()) {
                    current = static_cast<int>(present.integer(0));
                    currentEnabled = present.integer(1) != 0;
                }
            }
            if (!type.empty()) {
                // The new type replaces the column's in col$, keeping its numbers; the rows must fit it.
                const ColumnType before = columnType(builder, number, column);
                try {
                    builder.modifyColumnType(number, owner, column, type);
                } catch (const std::invalid_argument&) {
                    throw OraError(902, {}, offset);
                }
                builder.invalidateDependentViews(number, column);
                checkRowsFit(builder, owner + "." + table, column, before, columnType(builder, number, column), offset);
                // The stored column takes the new type, so that its values keep the affinity a server's type
                // gives them (a NUMBER made VARCHAR2 holds text).
                if (hasStoredTable(builder, owner, table)) {
                    rebuildStoredColumn(builder, owner, table, column, storedType(type), std::nullopt);
                    restoreValues(builder, owner + "." + table, column, storedType(type));
                }
            }
            if (defaultText) {
                builder.runStatement(
                    "UPDATE \"COL$\" SET \"DEFAULT$\" = ?3, \"DEFLENGTH\" = ?4 WHERE \"OBJ#\" ="
                    " ?1 AND \"NAME\" = ?2",
                    {B::Value(std::int64_t{number}), B::Value(column), B::Value(*defaultText),
                     defaultText->empty() ? B::Value() : B::Value(static_cast<std::int64_t>(defaultText->size()))});
                if (!storedDefault.empty() && hasStoredTable(builder, owner, table))
                    rebuildStoredColumn(builder, owner, table, column, std::nullopt, storedDefault);
            }
            if (notNull) {
                if (current && currentEnabled && notNull->constraint.enabled)
                    throw OraError(1442, {}, offset); // column to be modified to NOT NULL is already NOT NULL
                if (current)
                    builder.dropConstraint(*current, true);
                B::Constraint constraint = notNull->constraint;
                constraint.owner = owner;
                constraint.table = table;
                if (!constraint.name.empty() && builder.findConstraint(owner, constraint.name))
                    throw OraError(2264, {}, offset);
                builder.addConstraint(constraint);
            }
            if (makeNullable) {
                // An enabled primary key holds its columns NOT NULL.
                bool keyed = false;
                {
                    SqliteStatement key(builder.connection(),
                                        std::string("SELECT 1 FROM \"CDEF$\" c JOIN \"CCOL$\" cc ON cc.\"CON#\" ="
                                                    " c.\"CON#\" JOIN \"COL$\" k ON k.\"OBJ#\" = cc.\"OBJ#\" AND"
                                                    " k.\"INTCOL#\" = cc.\"INTCOL#\" WHERE c.\"OBJ#\" = ?1 AND"
                                                    " k.\"NAME\" = ?2 AND c.\"ENABLED\" IS NOT NULL AND c.") +
                                            (builder.profile().serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"") + " = 2");
                    key.bind(1, static_cast<long long>(number));
                    key.bind(2, column);
                    keyed = key.step();
                }
                if (!current || keyed)
                    throw OraError(1451, {}, offset); // column to be modified to NULL cannot be modified to NULL
                builder.dropConstraint(*current, true);
                builder.runStatement("UPDATE \"COL$\" SET \"NULL$\" = 0 WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2",
                                     {B::Value(std::int64_t{number}), B::Value(column)});
            }
        });
    }
}

void DictionaryDdl::alterTableModifyKey(const NodeList& nodes, std::size_t at, const std::string& owner,
                                        const std::string& table, int offset)
{
    const KeyRef ref = readKeyRef(nodes, at);
    ConstraintText state;
    state.constraint.enabled = true;
    state.constraint.validated = true;
    bool stateWritten = false;
    bool cascade = false;
    bool keepIndex = false;
    for (std::size_t k = at; k < nodes.size(); ++k) {
        stateWritten = stateWritten || isAny(nodes[k], {"ENABLE", "DISABLE", "VALIDATE", "NOVALIDATE"});
        cascade = cascade || isWord(nodes[k], "CASCADE");
        keepIndex = keepIndex || (isWord(nodes[k], "KEEP") && wordAt(nodes, k + 1, "INDEX"));
    }
    readConstraintState(nodes, at, state);
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = resolveKey(builder, owner, table, offset, ref);
        if (!stateWritten)
            return;
        if (!state.constraint.enabled)
            disableReferences(builder, number, cascade, offset);
        builder.setConstraintState(number, state.constraint.enabled, state.constraint.validated, state.indexName,
                                   keepIndex);
    });
}

void DictionaryDdl::alterTableDrop(const NodeList& nodes, std::size_t at, bool setUnused, const std::string& owner,
                                   const std::string& table, int offset)
{
    at += setUnused ? 2 : 1;
    if (setUnused || wordAt(nodes, at, "COLUMN") || (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group)) {
        // An unused column is gone as a dropped one is, for every view of the dictionary a capture reads.
        std::vector<std::string> columns;
        if (wordAt(nodes, at, "COLUMN")) {
            ++at;
            columns.push_back(readSimpleName(nodes, at));
        } else if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group) {
            columns = nameList(nodes[at++]);
        } else {
            failAt(ora::kMissingLeftParenthesis, nodes, at);
        }
        bool cascade = false;
        while (at < nodes.size()) {
            if (isAny(nodes[at], {"CASCADE", "CONSTRAINTS", "INVALIDATE", "RESTRICT"})) {
                cascade = cascade || isWord(nodes[at], "CASCADE");
                ++at;
            } else if (isWord(nodes[at], "CHECKPOINT")) {
                ++at;
                if (at < nodes.size() && token(nodes[at]) != nullptr && token(nodes[at])->kind == TokenKind::Number)
                    ++at;
            } else {
                fail(ora::kNotProperlyEnded, nodes[at]);
            }
        }
        const bool stored = context_.rowChecks;
        result_.dictionaryChanges.push_back(
            [=](B& builder) { dropColumns(builder, owner, table, columns, cascade, stored, offset); });
        return;
    }
    const KeyRef ref = readKeyRef(nodes, at);
    bool cascade = false;
    bool keepIndex = false;
    while (at < nodes.size()) {
        if (wordAt(nodes, at, "CASCADE")) {
            cascade = true;
            ++at;
        } else if (wordAt(nodes, at, "KEEP") && wordAt(nodes, at + 1, "INDEX")) {
            keepIndex = true;
            at += 2;
        } else if (wordAt(nodes, at, "DROP") && wordAt(nodes, at + 1, "INDEX")) {
            at += 2;
        } else {
            fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = resolveKey(builder, owner, table, offset, ref);
        const auto children = builder.queryIntegers("SELECT \"CON#\" FROM \"CDEF$\" WHERE \"RCON#\" = ?1", {number});
        if (!children.empty() && !cascade)
            throw OraError(2273, {}, offset); // this unique/primary key is referenced by some foreign keys
        for (const auto& child : children)
            builder.dropConstraint(static_cast<int>(child[0]), true);
        builder.dropConstraint(number, keepIndex);
    });
}

void DictionaryDdl::alterTableRename(const NodeList& nodes, std::size_t at, const std::string& owner,
                                     const std::string& table, int offset)
{
    ++at;
    if (wordAt(nodes, at, "TO")) {
        ++at;
        const std::string newName = readSimpleName(nodes, at);
        result_.checkedTables.emplace_back(owner, newName);
        result_.dictionaryChanges.push_back([=](B& builder) {
            const int number = tableNumber(builder, owner, table, offset);
            builder.renameObject(number, newName);
        });
        return;
    }
    const bool isColumn = wordAt(nodes, at, "COLUMN");
    if (!isColumn && !wordAt(nodes, at, "CONSTRAINT"))
        failAt(1735, nodes, at);
    ++at;
    const std::string from = readSimpleName(nodes, at);
    if (!wordAt(nodes, at, "TO"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    const std::string to = readSimpleName(nodes, at);
    const bool stored = context_.rowChecks;
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = tableNumber(builder, owner, table, offset);
        if (isColumn) {
            const auto names = builder.columnNames(number);
            if (std::find(names.begin(), names.end(), from) == names.end())
                throw OraError(ora::kInvalidIdentifier, "\"" + from + "\"", offset);
            if (std::find(names.begin(), names.end(), to) != names.end())
                throw OraError(957, {}, offset); // duplicate column name
            builder.invalidateDependentViews(number, from);
            builder.renameColumn(number, from, to);
            renameInConditions(builder, number, from, to);
            if (stored && hasStoredTable(builder, owner, table)) {
                // The row checks name the column: SQLite renames none in a trigger.
                ConstraintTriggers::clear(builder, owner, table);
                builder.execute("PRAGMA legacy_alter_table = ON");
                builder.execute("ALTER TABLE sys." + SqlEmitter::quoted(owner + "." + table) + " RENAME COLUMN " +
                                SqlEmitter::quoted(from) + " TO " + SqlEmitter::quoted(to));
            }
        } else {
            const int constraint = constraintNumber(builder, owner, from, offset);
            if (builder.findConstraint(owner, to))
                throw OraError(2264, {}, offset);
            builder.renameConstraint(constraint, to);
        }
    });
}

void DictionaryDdl::alterTableState(const NodeList& nodes, std::size_t at, const std::string& owner,
                                    const std::string& table, int offset)
{
    const SqlNode& action = nodes[at];
    // ENABLE|DISABLE [VALIDATE|NOVALIDATE] CONSTRAINT x | PRIMARY KEY | UNIQUE (cols) [USING INDEX] [CASCADE]
    // [KEEP INDEX]; ENABLE|DISABLE ALL TRIGGERS and TABLE LOCK change nothing the dictionary shows here.
    const bool enable = isWord(action, "ENABLE");
    ++at;
    if (wordAt(nodes, at, "ALL") || wordAt(nodes, at, "TABLE") || wordAt(nodes, at, "ROW")) {
        const bool movement = wordAt(nodes, at, "ROW");
        result_.dictionaryChanges.push_back([=](B& builder) {
            const int number = tableNumber(builder, owner, table, offset);
            if (movement)
                builder.runStatement(std::string("UPDATE \"TAB$\" SET \"FLAGS\" = \"FLAGS\" ") +
                                         (enable ? "| 131072" : "& ~131072") + " WHERE \"OBJ#\" = ?1",
                                     {B::Value(std::int64_t{number})});
        });
        return;
    }
    bool validated = enable;
    if (wordAt(nodes, at, "VALIDATE") || wordAt(nodes, at, "NOVALIDATE")) {
        validated = wordAt(nodes, at, "VALIDATE");
        ++at;
    }
    const KeyRef ref = readKeyRef(nodes, at);
    const std::size_t clauses = at;
    ConstraintText state;
    readConstraintState(nodes, at, state);
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    bool cascade = false;
    bool keepIndex = false;
    bool dropIndex = false;
    for (std::size_t k = clauses; k < nodes.size(); ++k) {
        cascade = cascade || isWord(nodes[k], "CASCADE");
        keepIndex = keepIndex || (isWord(nodes[k], "KEEP") && wordAt(nodes, k + 1, "INDEX"));
        dropIndex = dropIndex || (isWord(nodes[k], "DROP") && wordAt(nodes, k + 1, "INDEX"));
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = resolveKey(builder, owner, table, offset, ref);
        const auto used =
            builder.queryIntegers("SELECT ifnull(\"ENABLED\", 0) FROM \"CDEF$\" WHERE \"CON#\" = ?1", {number});
        if (!enable)
            disableReferences(builder, number, cascade, offset);
        builder.setConstraintState(number, enable, validated, state.indexName, keepIndex);
        // DROP INDEX drops the index the key used, also one it found in place.
        if (!enable && dropIndex && !used.empty() && used[0][0] > 1) {
            std::string stored;
            {
                SqliteStatement index(builder.connection(),
                                      "SELECT u.\"NAME\" || '.' || o.\"NAME\" FROM \"OBJ$\" o JOIN \"USER$\" u"
                                      " ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
                index.bind(1, static_cast<long long>(used[0][0]));
                if (index.step())
                    stored = index.text(0);
            }
            if (!stored.empty()) {
                builder.dropObject(static_cast<int>(used[0][0]));
                builder.execute("DROP INDEX IF EXISTS sys." + SqlEmitter::quoted(stored));
            }
        }
    });
}

void DictionaryDdl::alterTablePhysical(const NodeList& nodes, std::size_t at, const std::string& owner,
                                       const std::string& table, int offset)
{
    Physical physical;
    std::size_t k = at;
    readPhysical(nodes, k, physical);
    if (k == at || k < nodes.size()) {
        const std::size_t bad = k < nodes.size() ? k : at;
        fail(ora::kInvalidSqlStatement, nodes[bad], "ALTER TABLE ... " + textOf(nodes[bad]));
    }
    bool wrotePctFree = false;
    bool wroteLogging = physical.logging.has_value();
    for (std::size_t j = at; j < nodes.size(); ++j)
        wrotePctFree = wrotePctFree || isAny(nodes[j], {"PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS"});
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = tableNumber(builder, owner, table, offset);
        if (wroteLogging)
            builder.runStatement(std::string("UPDATE \"TAB$\" SET \"FLAGS\" = \"FLAGS\" ") +
                                     (*physical.logging ? "& ~32" : "| 32") + " WHERE \"OBJ#\" = ?1",
                                 {B::Value(std::int64_t{number})});
        if (wrotePctFree)
            builder.runStatement("UPDATE \"TAB$\" SET \"PCTFREE$\" = ?2, \"PCTUSED$\" = ?3, \"INITRANS\" = ?4,"
                                 " \"MAXTRANS\" = ?5 WHERE \"OBJ#\" = ?1",
                                 {B::Value(std::int64_t{number}), B::Value(std::int64_t{physical.segment.pctFree}),
                                  B::Value(std::int64_t{physical.segment.pctUsed}),
                                  B::Value(std::int64_t{physical.segment.iniTrans}),
                                  B::Value(std::int64_t{physical.segment.maxTrans})});
    });
}

} // namespace oraemu
