// Bitmap join indexes, first written by Oracle 9i.
#include "ddl/DdlGen_Ora9_0.h"

#include "schema/Index.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Ora9_0::writeCreateBitmapJoinIndex(std::wostream& out, const Index& index, unsigned flags)
{
    writeIndexHead(out, L"Create bitmap index ", index);
    writeBitmapJoinIndexBody(out, index, flags);
    writeStatementEnd(out);
}

} // namespace orvo::schema
