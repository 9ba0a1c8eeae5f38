// Renaming constraints, from Oracle 9i Release 2 on.
#include "ddl/DdlGen_Ora9iR2.h"

#include <ostream>

namespace orvo::schema {

// Writes one statement from the table's name and the old and new constraint names. The new name
// alone passes requireSafeNames, ahead of the first write, and writeStatementEnd has to come last
// to close the statement.
void DdlGen_Ora9iR2::writeRenameConstraint(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& table, const sql::Identifier& oldName,
                                           const sql::Identifier& newName)
{
    requireSafeNames("DdlGen_Ora9iR2::writeRenameConstraint", {&newName});
    writeAlterTableName(out, owner, table);
    writeKeyword(out, L" rename constraint ");
    writeIdentifier(out, oldName);
    writeKeyword(out, L" to ");
    writeIdentifier(out, newName);
    writeStatementEnd(out);
}

} // namespace orvo::schema
