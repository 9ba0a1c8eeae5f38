// The generator for Oracle 9i Release 2: renaming columns and constraints, table compression.
#include "ddl/DdlGen_Ora9iR2.h"

#include "foundation/bdt/Boolean.h"

#include <ostream>

namespace orvo::schema {

// Extends the 9.0 generator with what Release 2 adds: the capability queries answer true for
// renaming columns, clustered columns and constraints, and the rename and compression writers
// supply matching clauses. The class adds no state of its own, so the constructor only passes its
// arguments on and the copy is the default one.
DdlGen_Ora9iR2::DdlGen_Ora9iR2(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora9_0(options, schemaMap)
{
}

DdlGen_Ora9iR2::DdlGen_Ora9iR2(const DdlGen_Ora9iR2& other) = default;

DdlGen_Ora9iR2::~DdlGen_Ora9iR2() = default;

DdlGenerator* DdlGen_Ora9iR2::clone() const
{
    // Overridden so that a copy made through a DdlGenerator pointer keeps the Release 2 behaviour;
    // it is allocated with new for the caller to own.
    return new DdlGen_Ora9iR2(*this);
}

std::wstring DdlGen_Ora9iR2::getServerName() const
{
    return L"Oracle 9iR2 (9.2)";
}

bool DdlGen_Ora9iR2::canRenameColumn() const
{
    return true;
}
bool DdlGen_Ora9iR2::canRenameClusteredColumn() const
{
    return true;
}
bool DdlGen_Ora9iR2::canRenameConstraint() const
{
    return true;
}

// Renaming constraints, from Oracle 9i Release 2 on.

void DdlGen_Ora9iR2::writeRenameConstraint(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& table, const sql::Identifier& oldName,
                                           const sql::Identifier& newName)
{
    // Checked before the first write, and for the new name alone.
    requireSafeNames("DdlGen_Ora9iR2::writeRenameConstraint", {&newName});
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" rename constraint ");
    writeIdentifier(out, oldName);
    writeKeywordLiteral(out, L" to ");
    writeIdentifier(out, newName);
    writeStatementEnd(out);
}

// Table compression, first written by Oracle 9i Release 2.

void DdlGen_Ora9iR2::writeCompressionClause(std::wostream& out, int indent, int compression)
{
    if (compression == -1)
        return;
    // Any value but -1 and 0 gives compress, so 1 and 2 read the same.
    writeKeywordLine(out, indent, compression == 0 ? L"nocompress" : L"compress");
}

void DdlGen_Ora9iR2::writeBooleanCompressionClause(std::wostream& out, int indent, const bdt::Boolean& compression,
                                                   bool always)
{
    if (compression.isNull() || (!always && !compression.isTrue()))
        return;
    writeKeywordLine(out, indent, compression.isTrue() ? L"compress" : L"nocompress");
}

} // namespace orvo::schema
