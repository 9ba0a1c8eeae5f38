// System, reference, interval, range-range and list composite partitioning, first written by Oracle 11g.
#include "ddl/DdlGen_Ora11R1.h"

#include "schema/TablePartitioning.h"

#include <ostream>

namespace orvo::schema {

// Chooses the partitioning writer from the numeric type and writes the interval clause. Types
// without a case here are passed to the Oracle 10g Release 2 generator with the same arguments, so
// each generator in the chain lists just the types it adds or changes.
void DdlGen_Ora11R1::writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                            const TablePartitioning& partitioning)
{
    switch (partitioning.getType()) {
    case 3:
        writeSystemPartitioning(out, indent, flags, table, partitioning);
        break;
    case 5:
        writeReferencePartitioning(out, indent, flags, table, partitioning);
        break;
    case 6:
        writeCompositeRangePartitioning(out, indent, flags, table, partitioning);
        break;
    case 12:
    case 13:
    case 14:
        writeCompositeListPartitioning(out, indent, flags, table, partitioning);
        break;
    default:
        DdlGen_Ora10R2::writeTablePartitioning(out, indent, flags, table, partitioning);
        break;
    }
}

void DdlGen_Ora11R1::writeIntervalClause(std::wostream& out, int indent, unsigned, const Table&,
                                         const TablePartitioning& partitioning)
{
    // Tested before any output, so a table without an interval gets no extra line.
    if (partitioning.getInterval().empty())
        return;
    writeNewLineIndent(out, indent);
    writeKeyword(out, L"interval ");
    // The interval text goes out exactly as stored, right after the trailing space of the keyword.
    out << partitioning.getInterval();
}

} // namespace orvo::schema
