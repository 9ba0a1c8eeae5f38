// Oracle 9i form of CREATE MATERIALIZED VIEW, with the build, index and update clauses.
#include "ddl/DdlGen_Ora9_0.h"

#include "schema/MatView.h"

#include <ostream>

namespace orvo::schema {

// Builds the statement in clause order: header, build or prebuilt clause, index clause, refresh,
// for update, query. Header, refresh and query come from virtual writers that a later release can
// override on its own.
void DdlGen_Ora9_0::writeCreateMatView(std::wostream& out, const MatView& matView)
{
    // Runs before any output, since it writes the warning that takes the statement's place.
    if (leaveOutUnsafeMatView(out, matView))
        return;
    const int indent = workingIndent();
    writeMatViewHeader(out, matView);
    writeNewLineIndent(out, indent);
    if (matView.isPrebuilt()) {
        writeKeywordLiteral(out, L"on prebuilt table");
        writeKeywordLiteral(out, L" with reduced precision");
    } else {
        writeKeywordLiteral(out, L"build immediate");
    }
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"using");
    writeKeywordLiteral(out, L" no index");
    writeMatViewRefresh(out, matView);
    if (matView.isUpdatable()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"for update");
    }
    writeMatViewQuery(out, matView);
    writeBlockEnd(out);
}

} // namespace orvo::schema
