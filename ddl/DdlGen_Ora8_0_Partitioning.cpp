// Range partitioning, first written by Oracle 8.0.
#include "ddl/DdlGen_Ora8_0.h"

#include "schema/IndexPartition.h"
#include "schema/TablePartitioning.h"

#include <ostream>

namespace orvo::schema {

// Adds the first partition statements to the Oracle generators: range partitioning for type 1, and
// the rebuild of a single index partition. Other types go to the Oracle 7.3 generator, which ends
// the chain of overrides that later releases build by passing on the types they do not handle.
void DdlGen_Ora8_0::writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                           const TablePartitioning& partitioning)
{
    switch (partitioning.getType()) {
    case 1:
        writeRangePartitioning(out, indent, flags, table, partitioning);
        break;
    default:
        DdlGen_Ora7_3::writeTablePartitioning(out, indent, flags, table, partitioning);
        break;
    }
}

void DdlGen_Ora8_0::writeRebuildIndexPartition(std::wostream& out, const sql::Identifier& owner,
                                               const sql::Identifier& name, const IndexPartition& partition)
{
    // Owner, index and partition names are all checked together before any text is written.
    requireSafeNames("DdlGen_Ora8_0::writeRebuildIndexPartition", {&owner, &name, &partition.getName()});
    // The layout of writeAlterIndex: the clause on its own line.
    writeKeywordLiteral(out, L"Alter index ");
    writeQualifiedName(out, owner, name);
    writeKeywordLine(out, 2, L"rebuild partition");
    out << L' ';
    writeIdentifier(out, partition.getName());
    writeStatementEnd(out);
}

} // namespace orvo::schema
