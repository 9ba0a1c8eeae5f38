// ALTER TABLE ... MODIFY of columns: new types, defaults and nullity.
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

} // namespace oraemu
