// List and range-list partitioning, first written by Oracle 9i.
#include "ddl/DdlGen_Ora9_0.h"

#include "schema/TablePartitioning.h"

namespace orvo::schema {

// Sends type 4 to the list writer and type 8 to the composite range writer, and passes every other
// type to the 8.1 generator, which thereby still decides what happens to methods not named here.
void DdlGen_Ora9_0::writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                           const TablePartitioning& partitioning)
{
    switch (partitioning.getType()) {
    case 4:
        writeListPartitioning(out, indent, flags, table, partitioning);
        break;
    case 8:
        writeCompositeRangePartitioning(out, indent, flags, table, partitioning);
        break;
    default:
        DdlGen_Ora8_1::writeTablePartitioning(out, indent, flags, table, partitioning);
        break;
    }
}

} // namespace orvo::schema
