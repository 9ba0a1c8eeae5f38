// The recording generator's compile of materialized views and rebuild of index subpartitions.
#include "testsupport/RecordingDdlGenerator.h"

#include "schema/IndexSubpartition.h"
#include "schema/MatView.h"
#include "testsupport/RecordingTokenLine.h"

namespace orvo::testsupport {

void RecordingDdlGenerator::writeCompileMatView(std::wostream& out, const schema::MatView& matView)
{
    // The operation's name is a literal, so renaming the method does not change the output that
    // tests compare with.
    TokenLine line(*this, out, L"writeCompileMatView");
    line.object(matView);
    line.end();
}

void RecordingDdlGenerator::writeRebuildIndexSubpartition(std::wostream& out, const sql::Identifier& owner,
                                                          const sql::Identifier& name,
                                                          const schema::IndexSubpartition& subpartition)
{
    TokenLine line(*this, out, L"writeRebuildIndexSubpartition");
    line.name(owner, name);
    // Written after the index's qualified name and without an owner. For index IX of owner S and
    // subpartition P1, the arguments are S.IX and then P1, with S taken through the current map.
    line.identifier(subpartition.getName());
    line.end();
}

} // namespace orvo::testsupport
