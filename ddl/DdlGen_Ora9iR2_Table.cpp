// Table compression, first written by Oracle 9i Release 2.
#include "ddl/DdlGen_Ora9iR2.h"

#include "foundation/bdt/Boolean.h"

#include <ostream>

namespace orvo::schema {

// Writes the compression keyword from two kinds of setting: a number, where -1 writes nothing, 0
// nocompress and the rest compress, or a nullable Boolean.
void DdlGen_Ora9iR2::writeCompressionClause(std::wostream& out, int indent, int compression)
{
    if (compression == -1)
        return;
    writeKeywordLine(out, indent, compression == 0 ? L"nocompress" : L"compress");
}

void DdlGen_Ora9iR2::writeBooleanCompressionClause(std::wostream& out, int indent, const bdt::Boolean& compression,
                                                   bool always)
{
    // False needs always to be written; null is dropped even then.
    if (compression.isNull() || (!always && !compression.isTrue()))
        return;
    writeKeywordLine(out, indent, compression.isTrue() ? L"compress" : L"nocompress");
}

} // namespace orvo::schema
