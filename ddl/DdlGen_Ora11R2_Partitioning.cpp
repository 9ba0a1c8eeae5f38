// Hash composite partitioning, first written by Oracle 11g Release 2.
#include "ddl/DdlGen_Ora11R2.h"

#include "schema/TablePartitioning.h"

namespace orvo::schema {

// Sends partition types 9, 10 and 11 to writeCompositeHashPartitioning and hands every other type
// to the Oracle 11g Release 1 generator, so the forms of earlier releases stay reachable through
// this override.
void DdlGen_Ora11R2::writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                            const TablePartitioning& partitioning)
{
    switch (partitioning.getType()) {
    case 9:
    case 10:
    case 11:
        writeCompositeHashPartitioning(out, indent, flags, table, partitioning);
        break;
    default:
        DdlGen_Ora11R1::writeTablePartitioning(out, indent, flags, table, partitioning);
        break;
    }
}

} // namespace orvo::schema
