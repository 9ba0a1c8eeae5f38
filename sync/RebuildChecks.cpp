#include "sync/RebuildChecks.h"

#include "ddl/DdlScripter.h"

#include <ostream>

namespace orvo::delta {

std::wstring shownTableName(const sql::Identifier& schema, const sql::Identifier& name)
{
    return L"\"" + schema::shownSchemaName(schema.toString()) + L"\".\"" + schema::shownSchemaName(name.toString()) +
           L"\"";
}

void writeRowsHeldPrompt(std::wostream& out, const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                         const sql::Identifier& sourceSchema, const sql::Identifier& sourceName)
{
    // The shown names hold no control character, and the sentence ends in ".", never in the "-" that would
    // continue the line.
    out << L"PROMPT The rows of " << shownTableName(targetSchema, targetName) << L" are held in "
        << shownTableName(sourceSchema, sourceName) << L" until the copy ends.\n\n";
}

} // namespace orvo::delta
