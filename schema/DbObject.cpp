/*
 * Translates between object-type codes and their names. One table of rows feeds two maps, one for
 * each direction, and the two static lookups of DbObject read them. Because some names and one
 * code occur twice, going there and back need not return the starting value.
 */
#include "schema/DbObject.h"

#include <iterator>
#include <map>

namespace orvo::schema {

namespace {

// A literal type, so that the table can be constexpr.
struct TypeRow {
    const wchar_t* name;
    int code;
};

// The code of every row equals its position, except SECURITY_PROFILE, which shares 49 with RULE.
constexpr TypeRow kTypeRows[] = {
    {L"UNKNOWN", 0},
    {L"NON EXISTENT", 1},
    {L"DATABASE", 2},
    {L"SCHEMA", 3},
    {L"SYNONYM", 4},
    {L"SEQUENCE", 5},
    {L"CLUSTER", 6},
    {L"CLUSTER COLUMN", 7},
    {L"TABLE", 8},
    {L"TABLE COLUMN", 9},
    {L"INDEX", 10},
    {L"INDEX COLUMN", 11},
    {L"TABLE CONSTRAINT", 12},
    {L"TABLE CONSTRAINT COLUMN", 13},
    {L"VIEW", 14},
    {L"VIEW COLUMN", 15},
    {L"MATERIALIZED VIEW", 16},
    {L"MATERIALIZED VIEW COLUMN", 17},
    {L"MATERIALIZED VIEW LOG", 18},
    {L"TRIGGER", 19},
    {L"TRIGGER COLUMN", 20},
    {L"PROCEDURE", 21},
    {L"FUNCTION", 22},
    {L"PACKAGE", 23},
    {L"PACKAGE", 24},
    {L"PACKAGE BODY", 25},
    {L"TYPE", 26},
    {L"TYPE", 27},
    {L"TYPE BODY", 28},
    {L"JAVA CLASS", 29},
    {L"JAVA SOURCE", 30},
    {L"JAVA RESOURCE", 31},
    {L"DATABASE LINK", 32},
    {L"DIMENSION", 33},
    {L"DIRECTORY", 34},
    {L"LIBRARY", 35},
    {L"INDEX TYPE", 36},
    {L"OPERATOR", 37},
    {L"CONTEXT", 38},
    {L"COLUMN", 39},
    {L"QUEUE", 40},
    {L"RULE_SET", 41},
    {L"RESOURCE_PLAN", 42},
    {L"CONSUMER_GROUP", 43},
    {L"SUBSCRIPTION", 44},
    {L"LOCATION", 45},
    {L"XML_SCHEMA", 46},
    {L"JAVA_DATA", 47},
    {L"SECURITY_PROFILE", 49},
    {L"RULE", 49},
    {L"CAPTURE", 50},
    {L"APPLY", 51},
    {L"EVALUATION_CONTEXT", 52},
    {L"JOB", 53},
    {L"PROGRAM", 54},
    {L"JOB_CLASS", 55},
    {L"WINDOW", 56},
    {L"WINDOW_GROUP", 57},
    {L"SCHEDULE", 58},
    {L"CHAIN", 59},
    {L"FILE_GROUP", 60},
};
// Adding or removing a row stops the build until this count is adjusted.
static_assert(std::size(kTypeRows) == 61);

// Both maps are filled row by row, so a later row with the same key wins.
const std::map<int, std::wstring>& codeToName()
{
    // Built on the first call only; the language makes this initialization thread-safe.
    static const std::map<int, std::wstring> map = [] {
        std::map<int, std::wstring> result;
        // Code 49 ends up as "RULE", since that row follows "SECURITY_PROFILE".
        for (const TypeRow& row : kTypeRows)
            result[row.code] = row.name;
        return result;
    }();
    return map;
}

const std::map<std::wstring, int>& nameToCode()
{
    static const std::map<std::wstring, int> map = [] {
        std::map<std::wstring, int> result;
        // "PACKAGE" gives 24 and not 23, and "TYPE" gives 27 and not 26, so code 23 turned into a
        // name and back becomes 24.
        for (const TypeRow& row : kTypeRows)
            result[row.name] = row.code;
        return result;
    }();
    return map;
}

} // namespace

const std::wstring& DbObject::getTypeName(int code)
{
    const auto& map = codeToName();
    const auto found = map.find(code);
    // Falls back to the row with code 0, for example for code 61. That row must stay in the table,
    // or at(0) would throw. Returning a map element keeps the reference valid after the call.
    return found != map.end() ? found->second : map.at(0);
}

int DbObject::getTypeCode(const std::wstring& name)
{
    const auto& map = nameToCode();
    const auto found = map.find(name);
    // The result 0 is also the code of "UNKNOWN", so a caller cannot tell that name from an
    // unlisted one.
    return found != map.end() ? found->second : 0;
}

} // namespace orvo::schema
