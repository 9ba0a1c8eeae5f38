// Oracle 9i form of CREATE MATERIALIZED VIEW, with the build, index and update clauses.
#include "ddl/DdlGen_Ora9_0.h"

#include "schema/MatView.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Ora9_0::writeCreateMatView(std::wostream& out, const MatView& matView)
{
    if (leaveOutUnsafeMatView(out, matView, "DdlGen_Ora9_0::writeCreateMatView"))
        return;
    const int indent = workingIndent();
    writeMatViewHeader(out, matView);
    writeNewLineIndent(out, indent);
    if (matView.isPrebuilt()) {
        writeKeyword(out, L"on prebuilt table");
        writeKeyword(out, L" with reduced precision");
    } else {
        writeKeyword(out, L"build immediate");
    }
    writeNewLineIndent(out, indent);
    writeKeyword(out, L"using");
    writeKeyword(out, L" no index");
    writeMatViewRefresh(out, matView);
    if (matView.isUpdatable()) {
        writeNewLineIndent(out, indent);
        writeKeyword(out, L"for update");
    }
    writeMatViewQuery(out, matView);
    writeBlockEnd(out);
}

} // namespace orvo::schema
