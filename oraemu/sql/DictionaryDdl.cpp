// What DDL statements share: reading names, sizes, physical attributes and constraints; adding a constraint;
// the owner a statement writes to; and the dispatch by statement kind to the files that read each kind.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/ConstraintTriggers.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"
#include "oraemu/sql/SqlTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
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

/// Gives a column of the stored table a new default: SQLite changes none in place, so the table is made again
/// with its rows (and row ids) and its indexes; the row checks are made again after the statement.
void setStoredDefault(B& builder, const std::string& owner, const std::string& table, const std::string& column,
                      const std::string& sqliteDefault)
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
        if (entry.name == column)
            entry.value = sqliteDefault;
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

} // namespace

int tableNumber(B& builder, const std::string& owner, const std::string& name, int offset)
{
    if (auto number = builder.findObject(owner, name, 2))
        return *number;
    throw OraError(ora::kTableNotFound, {}, offset);
}

bool hasStoredTable(B& builder, const std::string& owner, const std::string& table)
{
    SqliteStatement present(builder.connection(), "SELECT 1 FROM pragma_table_info(?1, 'sys') LIMIT 1");
    present.bind(1, owner + "." + table);
    return present.step();
}

int typeOf(B& builder, const std::string& owner, const std::string& name, std::initializer_list<int> types)
{
    for (int type : types) {
        if (builder.findObject(owner, name, type))
            return type;
    }
    return 0;
}

std::string oracleTypeText(std::string declared)
{
    if (declared.size() >= 2 && declared.front() == '\'' && declared.back() == '\'')
        declared = declared.substr(1, declared.size() - 2);
    std::string upper;
    for (char ch : declared)
        upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    if (upper == "LONG TEXT")
        return "LONG";
    for (const char* prefix :
         {"VARCHAR2", "NVARCHAR2", "VARCHAR",      "NUMBER",        "DATE",  "CHAR",      "NCHAR",
          "CLOB",     "BLOB",      "NCLOB",        "RAW",           "LONG",  "TIMESTAMP", "INTERVAL",
          "FLOAT",    "INTEGER",   "BINARY_FLOAT", "BINARY_DOUBLE", "ROWID", "UROWID",    "BFILE"}) {
        const std::string word = prefix;
        if (upper.compare(0, word.size(), word) == 0 &&
            (upper.size() == word.size() || upper[word.size()] == '(' || upper[word.size()] == ' '))
            return declared;
    }
    if (upper.find("INT") != std::string::npos || upper.find("NUM") != std::string::npos ||
        upper.find("REAL") != std::string::npos || upper.find("FLOA") != std::string::npos ||
        upper.find("DOUB") != std::string::npos)
        return "NUMBER";
    return "VARCHAR2(4000)";
}

ColumnType columnType(B& builder, int table, const std::string& column)
{
    ColumnType out;
    SqliteStatement row(builder.connection(),
                        std::string("SELECT \"TYPE#\", \"LENGTH\", \"PRECISION#\", \"SCALE\", ") +
                            (builder.profile().serverType() >= 9 ? "\"SPARE3\"" : "NULL") +
                            ", ifnull(\"PROPERTY\", 0) FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2");
    row.bind(1, static_cast<long long>(table));
    row.bind(2, column);
    if (!row.step())
        return out;
    out.type = static_cast<int>(row.integer(0));
    out.length = row.isNull(1) ? 0 : row.integer(1);
    if (!row.isNull(2))
        out.precision = row.integer(2);
    if (!row.isNull(3))
        out.scale = row.integer(3);
    if (!row.isNull(4) && (row.integer(5) & 8388608) != 0)
        out.chars = row.integer(4);
    return out;
}

bool DictionaryDdl::isAny(const SqlNode& node, std::initializer_list<const char*> words) const
{
    for (const char* word : words) {
        if (isWord(node, word))
            return true;
    }
    return false;
}

DictionaryDdl::Name DictionaryDdl::readName(const NodeList& list, std::size_t& at) const
{
    if (at >= list.size() || !(isName(list[at]) || isAnyWord(list[at])))
        failAt(903, list, at);
    Name name{context_.currentSchema, nameOf(list[at]), offsetOf(list[at]), false};
    ++at;
    if (at + 1 < list.size() && isSymbol(list[at], ".") && token(list[at + 1]) != nullptr) {
        name.owner = name.object;
        name.object = nameOf(list[at + 1]);
        name.qualified = true;
        at += 2;
    }
    return name;
}

std::string DictionaryDdl::readSimpleName(const NodeList& list, std::size_t& at) const
{
    if (at >= list.size() || token(list[at]) == nullptr ||
        (token(list[at])->kind != TokenKind::Word && token(list[at])->kind != TokenKind::QuotedIdentifier))
        failAt(ora::kInvalidIdentifier, list, at);
    return nameOf(list[at++]);
}

std::size_t DictionaryDdl::endOffset(const SqlNode& node) const
{
    const int last = node.kind == SqlNode::Kind::Group ? node.closeToken : node.token;
    if (last < 0)
        return sql_.size();
    const SqlToken& t = tokens_[static_cast<std::size_t>(last)];
    return t.offset + t.length;
}

std::string DictionaryDdl::textOf(const NodeList& list, std::size_t begin, std::size_t end) const
{
    if (begin >= end || begin >= list.size())
        return {};
    const auto from = static_cast<std::size_t>(offsetOf(list[begin]));
    const std::size_t to = endOffset(list[std::min(end, list.size()) - 1]);
    return std::string(sql_.substr(from, to - from));
}

std::string DictionaryDdl::textOf(const SqlNode& node) const
{
    const auto from = static_cast<std::size_t>(offsetOf(node));
    return std::string(sql_.substr(from, endOffset(node) - from));
}

std::int64_t DictionaryDdl::readInteger(const NodeList& list, std::size_t& at) const
{
    bool negative = false;
    if (at < list.size() && (isSymbol(list[at], "-") || isSymbol(list[at], "+"))) {
        negative = isSymbol(list[at], "-");
        ++at;
    }
    const SqlToken* t = at < list.size() ? token(list[at]) : nullptr;
    if (t == nullptr || t->kind != TokenKind::Number)
        failAt(ora::kInvalidNumber, list, at);
    ++at;
    const std::int64_t value = std::strtoll(t->value.c_str(), nullptr, 10);
    return negative ? -value : value;
}

std::int64_t DictionaryDdl::readSize(const NodeList& list, std::size_t& at) const
{
    std::int64_t value = readInteger(list, at);
    if (at < list.size() && isAnyWord(list[at])) {
        const std::string unit = nameOf(list[at]);
        const std::int64_t factor = unit == "K"   ? 1024
                                    : unit == "M" ? 1048576
                                    : unit == "G" ? 1073741824
                                    : unit == "T" ? 1099511627776
                                                  : 0;
        if (factor != 0) {
            value *= factor;
            ++at;
        }
    }
    return value;
}

std::vector<std::string> DictionaryDdl::nameList(const SqlNode& group) const
{
    std::vector<std::string> names;
    for (const SqlNode& child : group.children) {
        if (isSymbol(child, ","))
            continue;
        if (token(child) == nullptr)
            fail(ora::kInvalidIdentifier, child);
        names.push_back(nameOf(child));
    }
    return names;
}

void DictionaryDdl::readStorage(const SqlNode& group, B::Segment& segment) const
{
    const NodeList& list = group.children;
    std::size_t at = 0;
    while (at < list.size()) {
        if (wordAt(list, at, "INITIAL")) {
            segment.initial = readSize(list, ++at);
        } else if (wordAt(list, at, "NEXT")) {
            segment.next = readSize(list, ++at);
        } else if (wordAt(list, at, "MINEXTENTS")) {
            segment.minExtents = static_cast<int>(readInteger(list, ++at));
        } else if (wordAt(list, at, "MAXEXTENTS")) {
            if (wordAt(list, ++at, "UNLIMITED")) {
                segment.maxExtents = 2147483645;
                ++at;
            } else {
                segment.maxExtents = readInteger(list, at);
            }
        } else if (wordAt(list, at, "PCTINCREASE")) {
            segment.pctIncrease = static_cast<int>(readInteger(list, ++at));
        } else if (wordAt(list, at, "FREELISTS")) {
            segment.freeLists = static_cast<int>(readInteger(list, ++at));
        } else if (wordAt(list, at, "FREELIST") && wordAt(list, at + 1, "GROUPS")) {
            at += 2;
            segment.freeListGroups = static_cast<int>(readInteger(list, at));
        } else if (wordAt(list, at, "BUFFER_POOL")) {
            ++at;
            segment.bufferPool = wordAt(list, at, "KEEP")      ? B::BufferPool::Keep
                                 : wordAt(list, at, "RECYCLE") ? B::BufferPool::Recycle
                                                               : B::BufferPool::Default;
            ++at;
        } else if (wordAt(list, at, "MAXSIZE")) {
            ++at;
            if (wordAt(list, at, "UNLIMITED"))
                ++at;
            else
                readSize(list, at);
        } else if (isAny(list[at], {"FLASH_CACHE", "CELL_FLASH_CACHE"})) {
            at += 2;
        } else {
            fail(922, list[at]);
        }
    }
}

void DictionaryDdl::readPhysical(const NodeList& list, std::size_t& at, Physical& physical) const
{
    while (at < list.size()) {
        const SqlNode& node = list[at];
        if (isWord(node, "PCTFREE")) {
            physical.segment.pctFree = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "PCTUSED")) {
            physical.segment.pctUsed = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "INITRANS")) {
            physical.segment.iniTrans = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "MAXTRANS")) {
            physical.segment.maxTrans = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "TABLESPACE")) {
            ++at;
            physical.segment.tablespace = readSimpleName(list, at);
        } else if (isWord(node, "STORAGE")) {
            ++at;
            if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
                failAt(ora::kMissingLeftParenthesis, list, at);
            readStorage(list[at++], physical.segment);
        } else if (isWord(node, "LOGGING") || isWord(node, "NOLOGGING")) {
            physical.logging = isWord(node, "LOGGING");
            ++at;
        } else if (isWord(node, "COMPRESS")) {
            physical.compressed = true;
            ++at;
            if (at < list.size() && token(list[at]) != nullptr && token(list[at])->kind == TokenKind::Number)
                physical.prefixLength = static_cast<int>(readInteger(list, at));
            else if (wordAt(list, at, "FOR")) // FOR ALL OPERATIONS, FOR DIRECT_LOAD OPERATIONS
                at += 3;
            else if (wordAt(list, at, "BASIC"))
                ++at;
        } else if (isWord(node, "NOCOMPRESS")) {
            physical.compressed = false;
            ++at;
        } else if (isWord(node, "CACHE") || isWord(node, "NOCACHE")) {
            physical.cache = isWord(node, "CACHE");
            ++at;
        } else if (isWord(node, "PARALLEL")) {
            ++at;
            physical.degree = std::nullopt;
            if (at < list.size() && token(list[at]) != nullptr && token(list[at])->kind == TokenKind::Number)
                physical.degree = static_cast<int>(readInteger(list, at));
            else if (at < list.size() && list[at].kind == SqlNode::Kind::Group)
                ++at;
        } else if (isWord(node, "NOPARALLEL")) {
            physical.degree = 1;
            ++at;
        } else if (isWord(node, "MONITORING") || isWord(node, "NOMONITORING")) {
            physical.monitoring = isWord(node, "MONITORING");
            ++at;
        } else if (isWord(node, "ROWDEPENDENCIES") || isWord(node, "NOROWDEPENDENCIES")) {
            physical.rowDependencies = isWord(node, "ROWDEPENDENCIES");
            ++at;
        } else if ((isWord(node, "ENABLE") || isWord(node, "DISABLE")) && wordAt(list, at + 1, "ROW") &&
                   wordAt(list, at + 2, "MOVEMENT")) {
            physical.rowMovement = isWord(node, "ENABLE");
            at += 3;
        } else if (isWord(node, "REVERSE")) {
            physical.reverse = true;
            ++at;
        } else if (isAny(node, {"NOSORT", "NOREVERSE", "ONLINE", "VISIBLE", "INVISIBLE", "SORT"})) {
            ++at;
        } else if (isWord(node, "COMPUTE") && wordAt(list, at + 1, "STATISTICS")) {
            at += 2;
        } else if (isWord(node, "SEGMENT") && wordAt(list, at + 1, "CREATION")) {
            at += 3;
        } else {
            return;
        }
    }
}

void DictionaryDdl::readConstraintState(const NodeList& list, std::size_t& at, ConstraintText& text) const
{
    B::Constraint& c = text.constraint;
    bool validateWritten = false;
    while (at < list.size()) {
        const SqlNode& node = list[at];
        if (isWord(node, "ENABLE")) {
            c.enabled = true;
            if (!validateWritten)
                c.validated = true;
            ++at;
        } else if (isWord(node, "DISABLE")) {
            c.enabled = false;
            if (!validateWritten)
                c.validated = false;
            ++at;
        } else if (isWord(node, "VALIDATE") || isWord(node, "NOVALIDATE")) {
            c.validated = isWord(node, "VALIDATE");
            validateWritten = true;
            ++at;
        } else if (isWord(node, "DEFERRABLE")) {
            c.deferrable = true;
            ++at;
        } else if (isWord(node, "NOT") && wordAt(list, at + 1, "DEFERRABLE")) {
            c.deferrable = false;
            at += 2;
        } else if (isWord(node, "INITIALLY")) {
            c.deferred = wordAt(list, at + 1, "DEFERRED");
            at += 2;
        } else if (isWord(node, "RELY") || isWord(node, "NORELY")) {
            c.rely = isWord(node, "RELY");
            ++at;
        } else if (isWord(node, "USING") && wordAt(list, at + 1, "INDEX")) {
            at += 2;
            if (at < list.size() && list[at].kind == SqlNode::Kind::Group) {
                ++at; // CREATE INDEX in parentheses: its index is made with the key
            } else if (at < list.size() && isName(list[at]) &&
                       !isAny(list[at], {"TABLESPACE", "PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS", "STORAGE",
                                         "LOGGING", "NOLOGGING", "COMPRESS", "NOCOMPRESS", "REVERSE", "PARALLEL",
                                         "NOPARALLEL", "COMPUTE", "ONLINE", "LOCAL", "GLOBAL"})) {
                std::size_t k = at;
                text.indexName = readName(list, k).object;
                at = k;
            } else {
                Physical physical;
                readPhysical(list, at, physical);
                text.indexPhysical = physical;
            }
        } else if (isWord(node, "EXCEPTIONS") && wordAt(list, at + 1, "INTO")) {
            at += 2;
            readName(list, at);
        } else if (isWord(node, "KEEP") || (isWord(node, "DROP") && wordAt(list, at + 1, "INDEX"))) {
            at += 2;
        } else if (isWord(node, "CASCADE")) {
            ++at;
        } else {
            return;
        }
    }
}

DictionaryDdl::ConstraintText DictionaryDdl::readConstraint(const NodeList& list, std::size_t& at,
                                                            const std::string& name) const
{
    ConstraintText text;
    text.offset = at < list.size() ? offsetOf(list[at]) : static_cast<int>(sql_.size());
    B::Constraint& c = text.constraint;
    c.name = name;
    const auto columns = [&]() {
        if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, list, at);
        return nameList(list[at++]);
    };
    if (wordAt(list, at, "PRIMARY") && wordAt(list, at + 1, "KEY")) {
        at += 2;
        c.kind = B::ConstraintKind::Primary;
        c.columns = columns();
    } else if (wordAt(list, at, "UNIQUE")) {
        ++at;
        c.kind = B::ConstraintKind::Unique;
        c.columns = columns();
    } else if (wordAt(list, at, "CHECK")) {
        ++at;
        c.kind = B::ConstraintKind::Check;
        if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, list, at);
        c.condition = textOf(list[at].children, 0, list[at].children.size());
        ++at;
    } else if (wordAt(list, at, "FOREIGN") && wordAt(list, at + 1, "KEY")) {
        at += 2;
        c.kind = B::ConstraintKind::Foreign;
        c.columns = columns();
        if (!wordAt(list, at, "REFERENCES"))
            failAt(ora::kMissingKeyword, list, at);
        ++at;
        const Name parent = readName(list, at);
        text.refOwner = parent.owner;
        text.refTable = parent.object;
        if (at < list.size() && list[at].kind == SqlNode::Kind::Group)
            text.refColumns = nameList(list[at++]);
        if (wordAt(list, at, "ON") && wordAt(list, at + 1, "DELETE")) {
            at += 2;
            if (wordAt(list, at, "CASCADE")) {
                c.deleteRule = B::DeleteRule::Cascade;
                ++at;
            } else if (wordAt(list, at, "SET") && wordAt(list, at + 1, "NULL")) {
                c.deleteRule = B::DeleteRule::SetNull;
                at += 2;
            } else {
                failAt(ora::kMissingKeyword, list, at);
            }
        }
    } else {
        failAt(902, list, at);
    }
    readConstraintState(list, at, text);
    return text;
}

std::string DictionaryDdl::sqliteCheckCondition(const NodeList& list)
{
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        if (isWord(list[k], "CHECK") && list[k + 1].kind == SqlNode::Kind::Group) {
            NodeList condition = list[k + 1].children;
            Scope none;
            processExpression(condition, none);
            SqlEmitter emitter(tokens_, result_.binds);
            emitter.emit(condition);
            return emitter.text();
        }
    }
    return {};
}

void DictionaryDdl::addConstraint(B& builder, const std::string& owner, const std::string& table, ConstraintText text)
{
    B::Constraint& c = text.constraint;
    c.owner = owner;
    c.table = table;
    if (!c.name.empty() && builder.findConstraint(owner, c.name))
        throw OraError(2264, {}, text.offset); // name already used by an existing constraint
    const int tableObject = tableNumber(builder, owner, table, text.offset);
    const std::vector<std::string> known = builder.columnNames(tableObject);
    for (const std::string& column : c.columns) {
        if (std::find(known.begin(), known.end(), column) == known.end())
            throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", text.offset);
    }
    if (c.kind == B::ConstraintKind::Check && c.columns.empty()) {
        // A check's columns are those its condition names, in the table's order.
        std::set<std::string> named;
        for (const SqlToken& token : SqlTokenizer::tokenize(c.condition)) {
            if (token.kind == TokenKind::Word || token.kind == TokenKind::QuotedIdentifier)
                named.insert(token.value);
        }
        for (const std::string& column : known) {
            if (named.count(column) != 0)
                c.columns.push_back(column);
        }
    }
    if (c.kind == B::ConstraintKind::Foreign) {
        const std::string refOwner = text.refOwner.empty() ? owner : text.refOwner;
        const int parent = tableNumber(builder, refOwner, text.refTable, text.offset);
        // The referenced key: the primary key, or the key on the columns named.
        std::string sql = "SELECT n.\"NAME\", c.\"CON#\" FROM \"CDEF$\" c JOIN \"CON$\" n ON n.\"CON#\" = c.\"CON#\""
                          " WHERE c.\"OBJ#\" = ?1 AND c.\"TYPE#\" IN (2, 3) ORDER BY c.\"TYPE#\", c.\"CON#\"";
        if (builder.profile().serverType() < 5)
            for (std::size_t at = sql.find("c.\"TYPE#\""); at != std::string::npos; at = sql.find("c.\"TYPE#\""))
                sql.replace(at, 9, "c.\"TYPE\"");
        SqliteStatement keys(builder.connection(), sql);
        keys.bind(1, static_cast<long long>(parent));
        std::string found;
        while (keys.step() && found.empty()) {
            const std::string name = keys.text(0);
            const auto number = keys.integer(1);
            std::vector<std::string> keyColumns;
            SqliteStatement columns(
                builder.connection(),
                "SELECT k.\"NAME\" FROM \"CCOL$\" cc JOIN \"COL$\" k ON k.\"OBJ#\" = cc.\"OBJ#\" AND"
                " k.\"INTCOL#\" = cc.\"INTCOL#\" WHERE cc.\"CON#\" = ?1 ORDER BY cc.\"POS#\"");
            columns.bind(1, number);
            while (columns.step())
                keyColumns.push_back(columns.text(0));
            if (text.refColumns.empty() ? keyColumns.size() == c.columns.size() : keyColumns == text.refColumns)
                found = name;
            if (text.refColumns.empty())
                break;
        }
        if (found.empty())
            throw OraError(2270, {}, text.offset); // no matching unique or primary key for this column-list
        c.refOwner = refOwner;
        c.refName = found;
    }
    if (c.kind == B::ConstraintKind::Primary) {
        SqliteStatement primary(builder.connection(),
                                builder.profile().serverType() < 5
                                    ? "SELECT 1 FROM \"CDEF$\" WHERE \"OBJ#\" = ?1 AND \"TYPE\" = 2"
                                    : "SELECT 1 FROM \"CDEF$\" WHERE \"OBJ#\" = ?1 AND \"TYPE#\" = 2");
        primary.bind(1, static_cast<long long>(tableObject));
        if (primary.step())
            throw OraError(2260, {}, text.offset); // table can have only one primary key
    }
    const bool key = c.kind == B::ConstraintKind::Primary || c.kind == B::ConstraintKind::Unique;
    if (key && c.enabled) {
        if (!text.indexName.empty()) {
            if (!builder.findObject(owner, text.indexName, 1))
                throw OraError(1418, {}, text.offset);
            c.index = text.indexName;
        } else {
            // An existing index on the key's columns serves it.
            const int generated = c.name.empty();
            if (generated == 0) {
                if (builder.findObject(owner, c.name, 1))
                    c.index = c.name;
            }
            if (c.index.empty()) {
                const B::Constraint enabled = c;
                B::Constraint disabled = c;
                disabled.enabled = false;
                const int number = builder.addConstraint(disabled);
                builder.setConstraintState(number, true, c.validated, {}, false);
                if (text.indexPhysical) {
                    // The key's own index takes the attributes of USING INDEX.
                    const auto index =
                        builder.queryIntegers("SELECT \"ENABLED\" FROM \"CDEF$\" WHERE \"CON#\" = ?1", {number});
                    if (!index.empty())
                        builder.runStatement("UPDATE \"IND$\" SET \"PCTFREE$\" = ?2, \"INITRANS\" = ?3 WHERE"
                                             " \"OBJ#\" = ?1",
                                             {B::Value(index[0][0]),
                                              B::Value(std::int64_t{text.indexPhysical->segment.pctFree}),
                                              B::Value(std::int64_t{text.indexPhysical->segment.iniTrans})});
                }
                return;
            }
        }
    }
    const int number = builder.addConstraint(c);
    if (!text.sqliteCondition.empty()) {
        // Kept with the condition it was made from, so that a constraint number used again finds no stale one.
        builder.execute("CREATE TABLE IF NOT EXISTS sys.\"ORAEMU_CHECK$\" (\"CON#\" INTEGER PRIMARY KEY,"
                        " \"CONDITION\" TEXT, \"SQLITE\" TEXT)");
        builder.runStatement("INSERT OR REPLACE INTO sys.\"ORAEMU_CHECK$\" VALUES (?1, ?2, ?3)",
                             {B::Value(std::int64_t{number}), B::Value(c.condition), B::Value(text.sqliteCondition)});
    }
}

std::string DictionaryDdl::ownerFor(const Name& name, std::initializer_list<const char*> privileges) const
{
    if (name.owner == context_.user || context_.user == "SYS")
        return name.owner;
    for (const char* privilege : privileges) {
        if (context_.catalog->hasSystemPrivilege(privilege))
            return name.owner;
    }
    throw OraError(ora::kInsufficientPrivileges, {}, name.offset);
}

bool DictionaryDdl::read(const NodeList& nodes)
{
    if (nodes.empty())
        return false;
    if (isWord(nodes[0], "CREATE")) {
        std::size_t at = 1;
        bool replace = false;
        if (wordAt(nodes, at, "OR") && wordAt(nodes, at + 1, "REPLACE")) {
            replace = true;
            at += 2;
        }
        bool force = false;
        bool isPublic = false;
        bool shared = false;
        bool temporary = false;
        bool unique = false;
        bool bitmap = false;
        while (at < nodes.size() &&
               isAny(nodes[at], {"FORCE", "NOFORCE", "PUBLIC", "SHARED", "GLOBAL", "TEMPORARY", "UNIQUE", "BITMAP",
                                 "EDITIONABLE", "NONEDITIONABLE", "AND", "RESOLVE", "COMPILE", "NO"})) {
            force = force || isWord(nodes[at], "FORCE");
            isPublic = isPublic || isWord(nodes[at], "PUBLIC");
            shared = shared || isWord(nodes[at], "SHARED");
            temporary = temporary || isWord(nodes[at], "TEMPORARY");
            unique = unique || isWord(nodes[at], "UNIQUE");
            bitmap = bitmap || isWord(nodes[at], "BITMAP");
            // AND RESOLVE / AND COMPILE / NOFORCE precede JAVA; NO FORCE does not exist.
            ++at;
        }
        if (at >= nodes.size())
            failAtEnd(901);
        const SqlNode& what = nodes[at];
        ++at;
        if (isWord(what, "TABLE"))
            createTable(nodes, at, temporary);
        else if (isWord(what, "INDEX"))
            createIndex(nodes, at, unique, bitmap);
        else if (isWord(what, "VIEW"))
            createView(nodes, at, replace, force);
        else if (isWord(what, "SEQUENCE"))
            createSequence(nodes, at);
        else if (isWord(what, "SYNONYM"))
            createSynonym(nodes, at, isPublic, replace);
        else if (isWord(what, "DATABASE") && wordAt(nodes, at, "LINK"))
            createLink(nodes, at + 1, isPublic, shared);
        else if (isWord(what, "DIRECTORY"))
            createDirectory(nodes, at, replace);
        else if (isWord(what, "LIBRARY"))
            createLibrary(nodes, at, replace);
        else if (isWord(what, "CLUSTER"))
            createCluster(nodes, at);
        else if ((isWord(what, "MATERIALIZED") && wordAt(nodes, at, "VIEW")) || isWord(what, "SNAPSHOT"))
            createMaterializedView(nodes, isWord(what, "SNAPSHOT") ? at : at + 1);
        else if (isWord(what, "PROCEDURE"))
            createUnit(nodes, at, B::UnitKind::Procedure, replace);
        else if (isWord(what, "FUNCTION"))
            createUnit(nodes, at, B::UnitKind::Function, replace);
        else if (isWord(what, "PACKAGE") && wordAt(nodes, at, "BODY"))
            createUnit(nodes, at + 1, B::UnitKind::PackageBody, replace);
        else if (isWord(what, "PACKAGE"))
            createUnit(nodes, at, B::UnitKind::Package, replace);
        else if (isWord(what, "TYPE") && wordAt(nodes, at, "BODY"))
            createUnit(nodes, at + 1, B::UnitKind::TypeBody, replace);
        else if (isWord(what, "TYPE"))
            createUnit(nodes, at, B::UnitKind::Type, replace);
        else if (isWord(what, "TRIGGER"))
            createTrigger(nodes, at, replace);
        else
            return false;
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "TABLE")) {
        alterTable(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "INDEX")) {
        alterIndex(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "SEQUENCE")) {
        alterSequence(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "CLUSTER")) {
        alterCluster(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "TRIGGER")) {
        alterTrigger(nodes);
        return true;
    }
    if (isWord(nodes[0], "DROP")) {
        drop(nodes);
        return true;
    }
    if (isWord(nodes[0], "COMMENT")) {
        comment(nodes);
        return true;
    }
    if (isWord(nodes[0], "RENAME")) {
        rename(nodes);
        return true;
    }
    if (isWord(nodes[0], "GRANT") || isWord(nodes[0], "REVOKE")) {
        grant(nodes, isWord(nodes[0], "REVOKE"));
        return true;
    }
    return false;
}

// ---- ALTER -------------------------------------------------------------------------------------------------

void DictionaryDdl::alterTable(const NodeList& nodes)
{
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    if (name.owner != context_.user && context_.user != "SYS")
        throw OraError(ora::kInsufficientPrivileges, {}, name.offset);
    const std::string owner = name.owner;
    const std::string table = name.object;
    const int offset = name.offset;
    result_.checkedTables.emplace_back(owner, table);
    if (at >= nodes.size())
        failAtEnd(1735);
    const auto constraintNumber = [owner, offset](B& builder, const std::string& constraint) {
        const auto number = builder.findConstraint(owner, constraint);
        if (!number)
            throw OraError(2443, constraint, offset); // cannot drop constraint - nonexistent constraint
        return *number;
    };
    // The constraint of the table a PRIMARY KEY or UNIQUE (cols) clause names.
    struct KeyRef {
        std::string name;
        bool primary = false;
        std::vector<std::string> columns;
    };
    const auto readKeyRef = [&](std::size_t& k) {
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
    };
    const auto resolveKey = [owner, table, offset, constraintNumber](B& builder, const KeyRef& ref) {
        if (!ref.name.empty())
            return constraintNumber(builder, ref.name);
        const int tableObject = tableNumber(builder, owner, table, offset);
        SqliteStatement keys(
            builder.connection(),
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
    };
    const SqlNode& action = nodes[at];
    if (isWord(action, "ADD")) {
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
            B::Column column;
            column.name = readSimpleName(slice, k);
            const std::size_t typeStart = k;
            while (k < slice.size() && !isAny(slice[k], {"DEFAULT", "CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE",
                                                         "CHECK", "REFERENCES"}))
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
                for (const ConstraintText& text : inlineConstraints)
                    addConstraint(builder, owner, table, text);
            });
        }
        return;
    }
    if (isWord(action, "MODIFY")) {
        ++at;
        if (wordAt(nodes, at, "CONSTRAINT") || wordAt(nodes, at, "PRIMARY") || wordAt(nodes, at, "UNIQUE")) {
            const KeyRef ref = readKeyRef(at);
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
                const int number = resolveKey(builder, ref);
                if (!stateWritten)
                    return;
                if (!state.constraint.enabled)
                    disableReferences(builder, number, cascade, offset);
                builder.setConstraintState(number, state.constraint.enabled, state.constraint.validated,
                                           state.indexName, keepIndex);
            });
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
                    checkRowsFit(builder, owner + "." + table, column, before, columnType(builder, number, column),
                                 offset);
                }
                if (defaultText) {
                    builder.runStatement(
                        "UPDATE \"COL$\" SET \"DEFAULT$\" = ?3, \"DEFLENGTH\" = ?4 WHERE \"OBJ#\" ="
                        " ?1 AND \"NAME\" = ?2",
                        {B::Value(std::int64_t{number}), B::Value(column), B::Value(*defaultText),
                         defaultText->empty() ? B::Value() : B::Value(static_cast<std::int64_t>(defaultText->size()))});
                    if (!storedDefault.empty() && hasStoredTable(builder, owner, table))
                        setStoredDefault(builder, owner, table, column, storedDefault);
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
                    if (!current)
                        throw OraError(1451, {}, offset); // column to be modified to NULL cannot be modified to NULL
                    builder.dropConstraint(*current, true);
                    builder.runStatement("UPDATE \"COL$\" SET \"NULL$\" = 0 WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2",
                                         {B::Value(std::int64_t{number}), B::Value(column)});
                }
            });
        }
        return;
    }
    if ((isWord(action, "SPLIT") || isWord(action, "DROP")) && wordAt(nodes, at + 1, "PARTITION")) {
        alterPartitions(nodes, at, owner, table, offset);
        return;
    }
    const bool setUnused = isWord(action, "SET") && wordAt(nodes, at + 1, "UNUSED");
    if (setUnused || isWord(action, "DROP")) {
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
        const KeyRef ref = readKeyRef(at);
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
            const int number = resolveKey(builder, ref);
            const auto children =
                builder.queryIntegers("SELECT \"CON#\" FROM \"CDEF$\" WHERE \"RCON#\" = ?1", {number});
            if (!children.empty() && !cascade)
                throw OraError(2273, {}, offset); // this unique/primary key is referenced by some foreign keys
            for (const auto& child : children)
                builder.dropConstraint(static_cast<int>(child[0]), true);
            builder.dropConstraint(number, keepIndex);
        });
        return;
    }
    if (isWord(action, "RENAME")) {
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
                const int constraint = constraintNumber(builder, from);
                if (builder.findConstraint(owner, to))
                    throw OraError(2264, {}, offset);
                builder.renameConstraint(constraint, to);
            }
        });
        return;
    }
    if (isWord(action, "ENABLE") || isWord(action, "DISABLE")) {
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
        const KeyRef ref = readKeyRef(at);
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
            const int number = resolveKey(builder, ref);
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
        return;
    }
    // Physical attributes, LOGGING and the like.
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
