// ALTER TABLE ... RENAME TO and the logging clause of a supporting index, from Oracle 8.0 on.
#include "ddl/DdlGen_Ora8_0.h"

#include "schema/Index.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Ora8_0::renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                const sql::Identifier& newName)
{
    writeAlterRenameStatement(out, L"table", owner, oldName, newName);
}

void DdlGen_Ora8_0::writeUsingIndexAttributes(std::wostream& out, int indent, const Index& index, unsigned flags)
{
    if (!index.isTemporary())
        writeLoggingClause(out, indent, index.isLogging(), true);
    DdlGen_Ora7_3::writeUsingIndexAttributes(out, indent, index, flags);
}

} // namespace orvo::schema
