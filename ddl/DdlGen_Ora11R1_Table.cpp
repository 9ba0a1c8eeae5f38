// The table compression forms of Oracle 11g Release 1.
#include "ddl/DdlGen_Ora11R1.h"

#include <ostream>

namespace orvo::schema {

// Turns the compression number into one keyword line: -1 writes none, 0 and 2 have their own
// wording, and any other number, such as 5, gives plain compress.
void DdlGen_Ora11R1::writeCompressionClause(std::wostream& out, int indent, int compression)
{
    switch (compression) {
    case -1:
        return;
    case 0:
        writeKeywordLine(out, indent, L"nocompress");
        return;
    case 2:
        writeKeywordLine(out, indent, L"compress for all operations");
        return;
    default:
        writeKeywordLine(out, indent, L"compress");
        return;
    }
}

} // namespace orvo::schema
