// Hash and range-hash partitioning, first written by Oracle 8i.
#include "ddl/DdlGen_Ora8_1.h"

#include "schema/TablePartitioning.h"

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

} // namespace orvo::schema
