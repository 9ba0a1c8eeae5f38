// The generator for Oracle 11g Release 1: the partitioning and table compression forms it adds.
#include "ddl/DdlGen_Ora11R1.h"

#include "schema/TablePartitioning.h"

#include <ostream>

namespace orvo::schema {

// Extends the Oracle 10g Release 2 generator with the partitioning and compression syntax of 11g.
// Partitioning is dispatched on the numeric type: types new here go to their own writers and the
// rest fall through to the parent class. Compression is mapped from a number to a keyword line,
// and the interval clause appears only when an interval is set.
DdlGen_Ora11R1::DdlGen_Ora11R1(const DdlOptions& options, const IdentMap* schemaMap)
    : DdlGen_Ora10R2(options, schemaMap)
{
}

DdlGen_Ora11R1::DdlGen_Ora11R1(const DdlGen_Ora11R1& other) = default;

DdlGen_Ora11R1::~DdlGen_Ora11R1() = default;

DdlGenerator* DdlGen_Ora11R1::clone() const
{
    return new DdlGen_Ora11R1(*this);
}

std::wstring DdlGen_Ora11R1::getServerName() const
{
    return L"Oracle 11 (11.1)";
}

// System, reference, interval, range-range and list composite partitioning, first written by Oracle 11g.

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
    // These three share one writer, which receives the partitioning object and can read the exact
    // type from it.
    case 12:
    case 13:
    case 14:
        writeCompositeListPartitioning(out, indent, flags, table, partitioning);
        break;
    // A type not listed above, such as 9, is left to the parent generator, so a new case here
    // takes that type away from it.
    default:
        DdlGen_Ora10R2::writeTablePartitioning(out, indent, flags, table, partitioning);
        break;
    }
}

void DdlGen_Ora11R1::writeIntervalClause(std::wostream& out, int indent, unsigned, const Table&,
                                         const TablePartitioning& partitioning)
{
    // Returning before the line break keeps an empty interval from leaving a blank line or a bare
    // keyword in the statement.
    if (partitioning.getInterval().empty())
        return;
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"interval ");
    out << partitioning.getInterval();
}

// The table compression forms of Oracle 11g Release 1.

void DdlGen_Ora11R1::writeCompressionClause(std::wostream& out, int indent, int compression)
{
    switch (compression) {
    // -1 writes nothing at all, unlike 0, which states nocompress explicitly.
    case -1:
        return;
    case 0:
        writeKeywordLine(out, indent, L"nocompress");
        return;
    case 2:
        writeKeywordLine(out, indent, L"compress for all operations");
        return;
    // Any other value, for example 1 or 3, becomes plain compress.
    default:
        writeKeywordLine(out, indent, L"compress");
        return;
    }
}

} // namespace orvo::schema
