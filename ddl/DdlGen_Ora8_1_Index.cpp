// Domain indexes, first written by Oracle 8i.
#include "ddl/DdlGen_Ora8_1.h"

#include "schema/Index.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Ora8_1::writeCreateDomainIndex(std::wostream& out, const Index& index, unsigned)
{
    writeIndexHead(out, L"Create index ", index);
    writeIndexedColumns(out, workingIndent(), index);
    writeDomainIndexClause(out, index);
    writeStatementEnd(out);
}

} // namespace orvo::schema
