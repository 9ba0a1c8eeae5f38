/*
 * Turns the dictionary description into an ordered list of SQLite statements for one server
 * profile; nothing is executed here. A first pass over dictionaryObjects() gathers the columns
 * that each base table has on the profile, and a second one lets the Generator append DDL to a
 * single list. The gathered map decides which indexes can be created and which old column names
 * view texts must use. Tables bring their column types and indexes, while views bring their forms,
 * column types and public names. The result must be run in order, because rows are inserted into
 * tables created earlier in the list.
 */
#include "oraemu/dictionary/DictionarySchema.h"

#include "oraemu/dictionary/DictionaryObjects.h"
#include "oraemu/sql/SqlTree.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace oraemu {

namespace {

// These come before any dictionary object, because describing an object already inserts into
// oraemu_column_types and, for public names, into oraemu_synonyms and oraemu_dictionary_privs.
// Their primary keys make a second row for the same column or synonym fail.
constexpr const char* kEmulatorTables[] = {
    "CREATE TABLE oraemu_config (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE oraemu_sys_privs (grantee TEXT NOT NULL, privilege TEXT NOT NULL, PRIMARY KEY (grantee, "
    "privilege))",
    "CREATE TABLE oraemu_role_grants (grantee TEXT NOT NULL, granted_role TEXT NOT NULL,"
    " default_role INTEGER NOT NULL DEFAULT 1, PRIMARY KEY (grantee, granted_role))",
    // Grants on the dictionary's own views; those on objects are in objauth$ (both read as oraemu_tab_privs).
    "CREATE TABLE oraemu_dictionary_privs (grantee TEXT NOT NULL, owner TEXT NOT NULL, table_name TEXT NOT NULL,"
    " privilege TEXT NOT NULL, PRIMARY KEY (grantee, owner, table_name, privilege))",
    "CREATE TABLE oraemu_synonyms (owner TEXT NOT NULL, synonym_name TEXT NOT NULL, table_owner TEXT NOT NULL,"
    " table_name TEXT NOT NULL, PRIMARY KEY (owner, synonym_name))",
    "CREATE TABLE oraemu_column_types (table_name TEXT NOT NULL, column_name TEXT NOT NULL,"
    " data_type TEXT NOT NULL, PRIMARY KEY (table_name, column_name))",
};

/// The base tables' indexes: the keys that views and the capture look rows up by, as a server's dictionary has
/// them. Each holds only the key, so rows of one key still come in the order they were written; none leads with
/// an owner or a name, so that reading a schema's objects keeps the order of the table.
struct BaseIndex {
    const char* table;
    // Key columns in index order; they also become part of the index's name.
    std::vector<const char*> columns;
    /// A partial index's rows; only a query that names the same condition reads it.
    const char* where = nullptr;
};

// The list is built on first use and shared by every profile. It may name tables or columns that a
// profile lacks, since Generator::indexes() skips those. That is why OBJ$ can list both TYPE# and
// TYPE: only the entry whose column exists gives an index.
const std::vector<BaseIndex>& baseIndexes()
{
    static const std::vector<BaseIndex> indexes = {
        {"USER$", {"USER#"}},
        {"OBJ$", {"OBJ#"}},
        {"OBJ$", {"OID$"}},
        // The objects that are not valid, read by every name's lookup (below 8.0 the type is "TYPE").
        {"OBJ$", {"TYPE#"}, "\"STATUS\" <> 1"},
        {"OBJ$", {"TYPE"}, "\"STATUS\" <> 1"},
        {"SYN$", {"OBJ#"}},
        {"LINK$", {"OWNER#"}},
        {"DIR$", {"OBJ#"}},
        {"LIBRARY$", {"OBJ#"}},
        {"SEQ$", {"OBJ#"}},
        {"VIEW$", {"OBJ#"}},
        {"SOURCE$", {"OBJ#", "LINE"}},
        {"SUM$", {"OBJ#"}},
        {"TAB$", {"OBJ#"}},
        {"TAB$", {"BOBJ#"}},
        {"CLU$", {"OBJ#"}},
        {"SEG$", {"TS#", "FILE#", "BLOCK#"}},
        {"COL$", {"OBJ#", "INTCOL#"}},
        {"COLTYPE$", {"OBJ#", "INTCOL#"}},
        {"ATTRCOL$", {"OBJ#", "INTCOL#"}},
        {"COM$", {"OBJ#"}},
        {"NTAB$", {"OBJ#"}},
        {"EXTERNAL_TAB$", {"OBJ#"}},
        {"EXTERNAL_LOCATION$", {"OBJ#"}},
        {"ORAEMU_XML_TABLES$", {"OBJ#"}},
        {"CON$", {"CON#"}},
        {"CDEF$", {"CON#"}},
        {"CDEF$", {"OBJ#"}},
        {"CDEF$", {"ROBJ#"}},
        // The foreign keys on a key, read for every table a statement creates or alters.
        {"CDEF$", {"RCON#"}},
        {"CCOL$", {"CON#"}},
        {"CCOL$", {"OBJ#"}},
        {"IND$", {"OBJ#"}},
        {"IND$", {"BO#"}},
        {"ICOL$", {"OBJ#"}},
        {"ICOL$", {"BO#"}},
        {"JIJOIN$", {"OBJ#"}},
        {"ORAEMU_INDEX_PARAMETERS$", {"OBJ#"}},
        {"LOB$", {"OBJ#", "INTCOL#"}},
        {"LOB$", {"LOBJ#"}},
        {"OBJAUTH$", {"OBJ#"}},
        {"OBJAUTH$", {"GRANTEE#"}},
        {"DEPENDENCY$", {"D_OBJ#"}},
        {"DEPENDENCY$", {"P_OBJ#"}},
        {"TRIGGER$", {"OBJ#"}},
        {"TRIGGER$", {"BASEOBJECT"}},
        {"TRIGGERCOL$", {"OBJ#"}},
        {"VIEWTRCOL$", {"OBJ#"}},
        {"ORAEMU_SNAPSHOTS$", {"OBJ#"}},
        {"PARTOBJ$", {"OBJ#"}},
        {"PARTCOL$", {"OBJ#"}},
        {"SUBPARTCOL$", {"OBJ#"}},
        {"ORAEMU_TAB_PARTITIONS$", {"OBJ#"}},
        {"ORAEMU_TAB_PARTITIONS$", {"BO#"}},
        {"ORAEMU_TAB_SUBPARTITIONS$", {"OBJ#"}},
        {"ORAEMU_TAB_SUBPARTITIONS$", {"POBJ#"}},
        {"DEFSUBPART$", {"BO#"}},
        {"DEFSUBPARTLOB$", {"BO#"}},
        {"INDPART$", {"OBJ#"}},
        {"INDPART$", {"BO#"}},
        {"INDCOMPART$", {"OBJ#"}},
        {"INDCOMPART$", {"BO#"}},
        {"INDSUBPART$", {"OBJ#"}},
        {"INDSUBPART$", {"POBJ#"}},
        {"INDPART_PARAM$", {"OBJ#"}},
        {"PARTLOB$", {"LOBJ#"}},
        {"PARTLOB$", {"TABOBJ#"}},
        {"LOBFRAG$", {"FRAGOBJ#"}},
        {"LOBFRAG$", {"PARENTOBJ#"}},
        {"LOBCOMPPART$", {"PARTOBJ#"}},
        {"LOBCOMPPART$", {"LOBJ#"}},
    };
    return indexes;
}

// The rows of TABLE_PRIVILEGE_MAP, the same on every profile. The numbers are stored as given and
// have gaps (13 to 15, 19, 25), so they must not be derived from the position in this array.
constexpr std::pair<int, const char*> kTablePrivileges[] = {
    {0, "ALTER"},          {1, "AUDIT"},       {2, "COMMENT"},    {3, "DELETE"},  {4, "GRANT"},
    {5, "INDEX"},          {6, "INSERT"},      {7, "LOCK"},       {8, "RENAME"},  {9, "SELECT"},
    {10, "UPDATE"},        {11, "REFERENCES"}, {12, "EXECUTE"},   {16, "CREATE"}, {17, "READ"},
    {18, "WRITE"},         {20, "ENQUEUE"},    {21, "DEQUEUE"},   {22, "UNDER"},  {23, "ON COMMIT REFRESH"},
    {24, "QUERY REWRITE"}, {26, "DEBUG"},      {27, "FLASHBACK"},
};

std::string literal(const std::string& text)
{
    return SqlEmitter::stringLiteral(text);
}

std::string quoted(const std::string& name)
{
    return SqlEmitter::quoted(name);
}

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not expanded again. The searched text must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// A column must pass two tests: its range of server types, and the profile's own list of missing
// columns. Both tableColumns() and the DDL use this function, which keeps the map and the created
// tables in step.
bool exists(const DictionaryObject& object, const DictionaryColumn& column, const ServerProfile& profile)
{
    return profile.covers(column.from, column.until) && !profile.lacksColumn(object.name, column.name);
}

/// The columns that each base table has on the profile.
using TableColumns = std::map<std::string, std::set<std::string>>;

TableColumns tableColumns(const ServerProfile& profile)
{
    TableColumns tables;
    for (const DictionaryObject& object : dictionaryObjects()) {
        if (object.kind != DictionaryKind::Table || !profile.covers(object.from, object.until))
            continue;
        // The entry is made even before a column is found, so every base table the profile covers
        // is a key of the map and later at() calls on such a table succeed.
        std::set<std::string>& columns = tables[object.name];
        for (const DictionaryColumn& column : object.columns) {
            if (exists(object, column, profile))
                columns.insert(column.name);
        }
    }
    return tables;
}

// Upper case is left out on purpose: the SQL keywords in these texts are written in capitals, so a
// word such as ON or JOIN after a table name is not mistaken for an alias.
bool isAliasChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

/// The base tables that the text names with an alias: "OBJ$" o, JOIN "USER$" AS u. An alias given to two
/// tables maps to both.
std::map<std::string, std::set<std::string>> aliasTables(const std::string& text, const TableColumns& tables)
{
    std::map<std::string, std::set<std::string>> aliases;
    // Quotes are consumed in pairs, and the search goes on after the closing one. In "OBJ$" o ON
    // o."OBJ#" the first pair names a table and gives the alias o; the second is not a table and
    // is passed over.
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open + 1, close - open - 1);
        open = close;
        if (tables.count(name) == 0)
            continue;
        std::size_t pos = close + 1;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (text.compare(pos, 3, "AS ") == 0)
            pos += 3;
        // A table name followed by a keyword, a bracket or the end of the text has no alias to
        // record.
        if (pos >= text.size() || !(text[pos] >= 'a' && text[pos] <= 'z'))
            continue;
        const std::size_t start = pos;
        while (pos < text.size() && isAliasChar(text[pos]))
            ++pos;
        // A set is kept because a subquery may reuse an alias of the outer query for another
        // table, and the scan does not track which scope it is in.
        aliases[text.substr(start, pos - start)].insert(name);
    }
    return aliases;
}

/// Below 8.0 some base tables spell TYPE# and CYCLE# without the '#'. Each alias."X#" whose tables all have
/// X and not X# on the profile is rewritten; any other reference is left for the server to refuse.
void renameOldColumns(std::string& text, const TableColumns& tables)
{
    static const std::pair<std::string, std::string> kOldNames[] = {{"TYPE#", "TYPE"}, {"CYCLE#", "CYCLE"}};
    std::map<std::string, std::set<std::string>> aliases;
    bool scanned = false;
    for (const auto& [current, old] : kOldNames) {
        // The reference starts at the dot, so a column written without an alias is not touched.
        const std::string reference = ".\"" + current + "\"";
        for (std::size_t pos = text.find(reference); pos != std::string::npos; pos = text.find(reference, pos + 1)) {
            std::size_t start = pos;
            while (start > 0 && isAliasChar(text[start - 1]))
                --start;
            // Aliases are scanned only once a candidate name turns up. The map stays valid across
            // replacements, since it holds names rather than positions and only column names
            // change.
            if (!scanned) {
                aliases = aliasTables(text, tables);
                scanned = true;
            }
            const auto alias = aliases.find(text.substr(start, pos - start));
            if (alias == aliases.end())
                continue;
            bool rename = true;
            for (const std::string& table : alias->second) {
                const std::set<std::string>& columns = tables.at(table);
                // Every table behind the alias has to agree. If o stood for one table with TYPE
                // and another with TYPE#, the rename would break one of the two references, so
                // neither is changed.
                rename = rename && columns.count(current) == 0 && columns.count(old) != 0;
            }
            // Two characters, the dot and the opening quote, are skipped and the closing quote
            // stays: o."TYPE#" becomes o."TYPE".
            if (rename)
                text.replace(pos + 2, current.size(), old);
        }
    }
}

/// SQLite text of the profile: the obj$ type names, and the column names of the profile's base tables.
std::string adapt(std::string text, const ServerProfile& profile, const TableColumns& tables)
{
    // This expansion has to come before the renaming, because it brings in o."TYPE#", which may
    // itself need the old spelling. A text that uses the placeholder must give OBJ$ the alias o.
    if (text.find("{object_type}") != std::string::npos) {
        std::string names = "CASE o.\"TYPE#\"";
        // Type numbers without a name on this server type get no branch of their own and fall
        // through to the ELSE, as do numbers from 128 up.
        for (int type = 0; type < 128; ++type) {
            const std::string name = objectTypeName(type, profile.serverType());
            if (name != "UNDEFINED")
                names += " WHEN " + std::to_string(type) + " THEN " + literal(name);
        }
        names += " ELSE 'UNDEFINED' END";
        replaceAll(text, "{object_type}", names);
    }
    renameOldColumns(text, tables);
    return text;
}

/// The SQLite column type: one that keeps the value as it was written where Oracle's could not be.
std::string declared(const DictionaryColumn& column)
{
    // Without a declared type SQLite stores the value unconverted. Declared NUMBER, the column
    // would have numeric affinity, and a digit string beyond 64 bits could turn into a
    // floating-point value and lose digits.
    if (column.exact)
        return "";
    // LONG alone would also get numeric affinity, so that the text 010 would be stored as 10. The
    // word TEXT in the type gives text affinity; VARCHAR2 types get it from the CHAR they contain.
    if (column.type == "LONG")
        return "LONG TEXT";
    return column.type;
}

using Form = DictionaryForm;

std::string formName(const std::string& name, Form form)
{
    if (form == Form::Dba)
        return name;
    // The first four characters are taken to be DBA_, so DBA_PART_TABLES becomes USER_PART_TABLES
    // or ALL_PART_TABLES.
    return (form == Form::User ? "USER_" : "ALL_") + name.substr(4);
}

// Appends the statements of one object at a time to out. The tables map must have been made from
// the same profile, and the profile is held by reference, so it has to outlive the generator.
struct Generator {
    const ServerProfile& profile;
    TableColumns tables;
    std::vector<std::string> out;

    // Records the Oracle type apart from the DDL, which cannot carry it for view columns and loses
    // it for exact ones.
    void columnType(const std::string& object, const DictionaryColumn& column)
    {
        out.push_back("INSERT INTO oraemu_column_types VALUES (" + literal(object) + ", " + literal(column.name) +
                      ", " + literal(column.type) + ")");
    }

    // The synonym is made in either case; without the grant the name resolves through PUBLIC but
    // brings no SELECT privilege with it.
    void publicName(const std::string& name, bool grant)
    {
        out.push_back("INSERT INTO oraemu_synonyms VALUES ('PUBLIC', " + literal(name) + ", 'SYS', " + literal(name) +
                      ")");
        if (grant)
            out.push_back("INSERT INTO oraemu_dictionary_privs VALUES ('PUBLIC', 'SYS', " + literal(name) +
                          ", 'SELECT')");
    }

    void table(const DictionaryObject& object)
    {
        std::string ddl = "CREATE TABLE " + quoted(object.name) + " (";
        bool first = true;
        for (const DictionaryColumn& column : object.columns) {
            if (!exists(object, column, profile))
                continue;
            ddl += (first ? "" : ", ") + quoted(column.name) + (declared(column).empty() ? "" : " ") + declared(column);
            first = false;
            columnType(object.name, column);
        }
        out.push_back(ddl + ")");
        indexes(object);
    }

    /// The table's indexes whose columns it has on the profile, created with it so that the builder's own
    /// lookups use them too.
    void indexes(const DictionaryObject& object)
    {
        // The lookup relies on statements() passing only tables the profile covers, as these are
        // the ones tableColumns() entered.
        const std::set<std::string>& columns = tables.at(object.name);
        for (const BaseIndex& index : baseIndexes()) {
            if (object.name != index.table)
                continue;
            std::string name = "oraemu_" + object.name;
            std::string keys;
            bool present = true;
            for (const char* column : index.columns) {
                present = present && columns.count(column) != 0;
                name += std::string("_") + column;
                keys += (keys.empty() ? "" : ", ") + quoted(column);
            }
            if (!present)
                continue;
            // The suffix keeps a partial index apart from a full one on the same key. Only key
            // columns were checked above, so the condition may use just columns that exist
            // wherever the key does.
            if (index.where != nullptr)
                name += "_INVALID";
            out.push_back("CREATE INDEX " + quoted(name) + " ON " + quoted(object.name) + " (" + keys + ")" +
                          (index.where != nullptr ? std::string(" WHERE ") + index.where : std::string()));
        }
    }

    void view(const DictionaryObject& object, Form form)
    {
        const std::string name = formName(object.name, form);
        // The column names, the select list and the type rows are all taken from this one filtered
        // list, so names and expressions pair up by position.
        std::vector<const DictionaryColumn*> columns;
        for (const DictionaryColumn& column : object.columns) {
            if (!exists(object, column, profile))
                continue;
            if (!shownIn(column, form))
                continue;
            columns.push_back(&column);
        }
        std::string names;
        for (const DictionaryColumn* column : columns)
            names += (names.empty() ? "" : ", ") + quoted(column->name);
        std::string body;
        // A text that is already a whole query is used as it stands: column expressions, joins,
        // the WHERE condition and the conditions of the USER and ALL forms are not added. It must
        // return the shown columns in their order.
        if (object.from_.rfind("SELECT", 0) == 0 || object.from_.rfind("WITH", 0) == 0) {
            body = object.from_;
        } else {
            body = "SELECT ";
            for (std::size_t k = 0; k < columns.size(); ++k)
                body += (k == 0 ? "" : ", ") + columns[k]->expression;
            body += " FROM " + object.from_;
            // A column whose expression uses a join's alias should not have a wider range of
            // server types than that join, or the view would refer to an alias that is not there.
            for (const DictionaryJoin& join : object.joins) {
                if (profile.covers(join.from, join.until))
                    body += join.text;
            }
            std::vector<std::string> conditions;
            if (!object.where.empty())
                conditions.push_back(object.where);
            if (form == Form::User && !object.ownerExpression.empty())
                conditions.push_back(object.ownerExpression + " = ora_user()");
            if (form == Form::All) {
                // Without a condition of its own the ALL form needs allNameExpression, which is
                // compared with the granted object's name. The placeholder is replaced afterwards,
                // so it works in both the default and a custom condition.
                std::string condition = object.allCondition;
                if (condition.empty())
                    condition = "{owner} = ora_user() OR EXISTS (SELECT 1 FROM oraemu_tab_privs p"
                                " WHERE p.owner = {owner} AND p.table_name = " +
                                object.allNameExpression +
                                " AND p.grantee IN (SELECT \"GRANTEE\" FROM \"ORAEMU_SESSION_GRANTEES\"))";
                replaceAll(condition, "{owner}", object.ownerExpression);
                conditions.push_back(condition);
            }
            // Each condition gets its own brackets, since the default ALL condition contains an
            // OR. Unbracketed, the part after the OR would escape the object's own WHERE
            // condition.
            for (std::size_t k = 0; k < conditions.size(); ++k)
                body += (k == 0 ? " WHERE (" : " AND (") + conditions[k] + ")";
        }
        // The text is adapted only when complete, so that aliases introduced by the joins and
        // conditions are known to the renaming as well.
        out.push_back("CREATE VIEW " + quoted(name) + " (" + names + ") AS " + adapt(body, profile, tables));
        for (const DictionaryColumn* column : columns)
            columnType(name, *column);
        // Each form of a catalog view gets a public synonym, but PUBLIC may select from a DBA_
        // form only if the object is marked public. Other views get a synonym and grant together
        // or neither.
        if (object.kind == DictionaryKind::CatalogView)
            publicName(name, form != Form::Dba || object.isPublic);
        else if (object.isPublic)
            publicName(name, true);
    }
};

} // namespace

std::vector<std::string> DictionarySchema::statements(const ServerProfile& profile)
{
    Generator generator{profile, tableColumns(profile), {}};
    auto& out = generator.out;
    out.assign(std::begin(kEmulatorTables), std::end(kEmulatorTables));
    for (const DictionaryObject& object : dictionaryObjects()) {
        if (!profile.covers(object.from, object.until))
            continue;
        if (object.kind == DictionaryKind::Table) {
            generator.table(object);
            if (object.isPublic)
                generator.publicName(object.name, true);
            continue;
        }
        // Plain views take this path too: the Dba form leaves their name unchanged.
        generator.view(object, Form::Dba);
        if (object.kind == DictionaryKind::CatalogView && object.userForm)
            generator.view(object, Form::User);
        if (object.kind == DictionaryKind::CatalogView && object.allForm)
            generator.view(object, Form::All);
    }
    const auto config = [&](const char* name, const std::string& value) {
        out.push_back(std::string("INSERT INTO oraemu_config VALUES (") + literal(name) + ", " + literal(value) + ")");
    };
    config("charset", profile.charset());
    config("ncharset", profile.nationalCharset());
    config("client_charsets", "AL24UTFFSS,UTF8,AL32UTF8");
    config("dbtimezone", "+00:00");
    config("server_type", std::to_string(profile.serverType()));
    config("global_name", "ORAEMU.WORLD");
    // These rows are written on every profile and do not pass through adapt(). The USER$ columns
    // not listed stay NULL.
    out.push_back("INSERT INTO \"USER$\" (\"USER#\", \"NAME\", \"TYPE#\") VALUES (0, 'SYS', 1), (1, 'PUBLIC', 0)");
    // The inserts from here on give no column list, so the number of values must equal the number
    // of columns the table has on the profile.
    out.push_back("INSERT INTO \"DUAL\" VALUES ('X')");
    for (const auto& component : profile.components())
        out.push_back("INSERT INTO \"PRODUCT_COMPONENT_VERSION\" VALUES (" + literal(component.product) + ", " +
                      literal(component.version) + ", " + literal(component.status) + ")");
    for (const auto& banner : profile.banners())
        out.push_back("INSERT INTO \"V$VERSION\" VALUES (" + literal(banner) + ")");
    for (const auto& [number, name] : kTablePrivileges)
        out.push_back("INSERT INTO \"TABLE_PRIVILEGE_MAP\" VALUES (" + std::to_string(number) + ", " + literal(name) +
                      ")");
    return out;
}

} // namespace oraemu
