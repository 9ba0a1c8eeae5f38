// Range partitioning, first written by Oracle 8.0.
#include "ddl/DdlGen_Ora8_0.h"

#include "schema/TablePartitioning.h"

namespace orvo::schema {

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

} // namespace orvo::schema
