// The generator for Oracle 11g Release 2: hash composite partitioning and table compression forms.
#include "ddl/DdlGen_Ora11R2.h"

#include "schema/TablePartitioning.h"

#include <iterator>
#include <ostream>

namespace orvo::schema {

// Extends the Release 1 generator with hash composite partitioning and a wider set of compression
// forms. A partitioning type not handled here moves up the class chain one release at a time,
// while compression is resolved entirely here from a table.
DdlGen_Ora11R2::DdlGen_Ora11R2(const DdlOptions& options, const IdentMap* schemaMap)
    : DdlGen_Ora11R1(options, schemaMap)
{
}

DdlGen_Ora11R2::DdlGen_Ora11R2(const DdlGen_Ora11R2& other) = default;

DdlGen_Ora11R2::~DdlGen_Ora11R2() = default;

DdlGenerator* DdlGen_Ora11R2::clone() const
{
    return new DdlGen_Ora11R2(*this);
}

std::wstring DdlGen_Ora11R2::getServerName() const
{
    return L"Oracle 11 R2 (11.2)";
}

// Hash composite partitioning, first written by Oracle 11g Release 2.

void DdlGen_Ora11R2::writeTablePartitioning(std::wostream& out, int indent, unsigned flags, const Table& table,
                                            const TablePartitioning& partitioning)
{
    switch (partitioning.getType()) {
    case 9:
    case 10:
    case 11:
        writeCompositeHashPartitioning(out, indent, flags, table, partitioning);
        break;
    // Type 12, for instance, goes to the Release 1 generator, which has a case for it; type 1
    // passes through that one as well.
    default:
        DdlGen_Ora11R1::writeTablePartitioning(out, indent, flags, table, partitioning);
        break;
    }
}

// The table compression forms of Oracle 11g Release 2.

void DdlGen_Ora11R2::writeCompressionClause(std::wostream& out, int indent, int compression)
{
    // The compression number is the index, so the order of entries matters: 2 gives compress for
    // oltp, where Release 1 writes compress for all operations.
    static const wchar_t* const kForms[] = {
        L"nocompress",
        L"compress basic",
        L"compress for oltp",
        L"compress for query low",
        L"compress for query high",
        L"compress for archive low",
        L"compress for archive high",
    };
    // Must come before the range check, which would treat -1 as unknown and write compress.
    if (compression == -1)
        return;
    // Guards the array access: 6 is the last valid index, and 7 falls back to plain compress.
    const bool known = compression >= 0 && compression < static_cast<int>(std::size(kForms));
    writeKeywordLine(out, indent, known ? kForms[compression] : L"compress");
}

} // namespace orvo::schema
