/*
 * Assembles the values that describe dictionary tables and views, with their SQL held as text;
 * nothing is run here. Column makers produce a column, and modifiers take one by value, set a
 * single field and return it, so calls nest as in upTo(vcol(...), 8). table and view gather
 * columns into an object, which publicObject and forms then refine. No state is shared between
 * calls.
 */
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

DictionaryColumn col(std::string name, std::string type, int from, int until)
{
    DictionaryColumn column;
    column.name = std::move(name);
    column.type = std::move(type);
    column.from = from;
    column.until = until;
    return column;
}

// Has no upper version bound of its own, so the column keeps the default of col; wrap it in upTo
// to end it.
DictionaryColumn vcol(std::string name, std::string type, std::string expression, int from)
{
    DictionaryColumn column = col(std::move(name), std::move(type), from);
    column.expression = std::move(expression);
    return column;
}

DictionaryColumn exact(DictionaryColumn column)
{
    column.exact = true;
    return column;
}

DictionaryColumn notInUser(DictionaryColumn column)
{
    column.notInUser = true;
    return column;
}

DictionaryColumn notInAll(DictionaryColumn column)
{
    column.notInAll = true;
    return column;
}

DictionaryColumn userOnly(DictionaryColumn column)
{
    column.userOnly = true;
    return column;
}

DictionaryColumn allOnly(DictionaryColumn column)
{
    column.allOnly = true;
    return column;
}

DictionaryObject table(std::string name, std::vector<DictionaryColumn> columns, int from)
{
    DictionaryObject object;
    object.name = std::move(name);
    object.kind = DictionaryKind::Table;
    object.from = from;
    object.columns = std::move(columns);
    return object;
}

// The parameter from is the SQL source and goes to from_, while since is the first version and
// goes to the field from.
DictionaryObject view(std::string name, DictionaryKind kind, std::vector<DictionaryColumn> columns, std::string from,
                      std::string where, int since)
{
    DictionaryObject object;
    object.name = std::move(name);
    object.kind = kind;
    object.from = since;
    object.columns = std::move(columns);
    object.from_ = std::move(from);
    object.where = std::move(where);
    return object;
}

DictionaryObject publicObject(DictionaryObject object)
{
    object.isPublic = true;
    return object;
}

// Sets all five fields, so a second call replaces what the first one gave.
DictionaryObject forms(DictionaryObject object, std::string owner, bool user, bool all, std::string allName,
                       std::string allCondition)
{
    object.ownerExpression = std::move(owner);
    object.userForm = user;
    object.allForm = all;
    object.allNameExpression = std::move(allName);
    object.allCondition = std::move(allCondition);
    return object;
}

DictionaryColumn upTo(DictionaryColumn column, int until)
{
    column.until = until;
    return column;
}

// Quotes inside the names are not doubled, so pass plain identifiers.
std::string q(const char* alias, const char* column)
{
    return std::string(alias) + ".\"" + column + "\"";
}

std::vector<DictionaryColumn> sameColumns(const DictionaryObject& table)
{
    std::vector<DictionaryColumn> columns;
    for (const DictionaryColumn& column : table.columns) {
        // Copying first keeps the version range and the other flags; only the expression and exact
        // are replaced.
        DictionaryColumn copy = column;
        copy.expression = "t.\"" + column.name + "\"";
        copy.exact = false;
        columns.push_back(copy);
    }
    return columns;
}

std::string bufferPoolName(const std::string& value)
{
    return "CASE " + value + " WHEN 0 THEN 'DEFAULT' WHEN 1 THEN 'KEEP' WHEN 2 THEN 'RECYCLE' END";
}

std::string defaultText(const std::string& value)
{
    // The value is pasted in twice, as written. The cast makes both branches text.
    return "CASE WHEN " + value + " IS NULL THEN 'DEFAULT' ELSE CAST(" + value + " AS TEXT) END";
}

} // namespace oraemu::dictionary
