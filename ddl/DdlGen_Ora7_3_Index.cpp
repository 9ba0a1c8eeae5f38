// Bitmap indexes, first written by Oracle 7.3.
#include "ddl/DdlGen_Ora7_3.h"

#include "schema/Index.h"

#include <ostream>

namespace orvo::schema {

// Builds a bitmap index statement from the shared index parts, in the order the syntax needs: head
// with names, column list, physical tail, statement end.
void DdlGen_Ora7_3::writeCreateBitmapIndex(std::wostream& out, const Index& index, unsigned flags)
{
    const int indent = workingIndent();
    writeIndexHead(out, L"Create bitmap index ", index);
    writeIndexedColumns(out, indent, index);
    writeIndexTail(out, indent, index, flags);
    writeStatementEnd(out);
}

} // namespace orvo::schema
