// Hash and range-hash partitioning, first written by Oracle 8i.
#include "ddl/DdlGen_Ora8_1.h"

#include "schema/IndexSubpartition.h"
#include "schema/TablePartitioning.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Ora8_1::writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                           const TablePartitioning& partitioning)
{
    switch (partitioning.getType()) {
    case 2:
        writeHashPartitioning(out, indent, flags, table, partitioning);
        break;
    case 7:
        writeCompositeRangePartitioning(out, indent, flags, table, partitioning);
        break;
    default:
        DdlGen_Ora8_0::writeTablePartitioning(out, indent, flags, table, partitioning);
        break;
    }
}

void DdlGen_Ora8_1::writeRebuildIndexSubpartition(std::wostream& out, const sql::Identifier& owner,
                                                  const sql::Identifier& name, const IndexSubpartition& subpartition)
{
    requireSafeNames("DdlGen_Ora8_1::writeRebuildIndexSubpartition", {&owner, &name, &subpartition.getName()});
    // A composite partition holds no segment of its own: the server rebuilds its subpartitions one by one.
    writeKeywordLiteral(out, L"Alter index ");
    writeQualifiedName(out, owner, name);
    writeKeywordLine(out, 2, L"rebuild subpartition");
    out << L' ';
    writeIdentifier(out, subpartition.getName());
    writeStatementEnd(out);
}

} // namespace orvo::schema
