/*
 * Builds generated models on demand, keeps them for the rest of the process and scripts one of
 * them to a file through DdlScripter.
 */
#include "DdlScriptFile.h"

#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "schema/Database.h"
#include "testsupport/GeneratedModel.h"

#include <map>
#include <memory>

namespace orvo::bench {

namespace {

// Every kind and statement part but DROP and the physical clauses.
constexpr schema::DdlContentMask kMask = 0xFFFFEFFF | schema::DdlContentFunctionIndexes |
                                         schema::DdlContentClusterIndexes | schema::DdlContentComments |
                                         schema::DdlContentSwitchSchema | schema::DdlContentOrReplace;

} // namespace

const schema::Database& ddlScriptModel(int tables)
{
    // The map is never emptied and holds its models by pointer, so a returned reference stays
    // valid when another size is added.
    static std::map<int, std::unique_ptr<schema::Database>> models;
    auto& slot = models[tables];
    // If the build throws, the slot stays null and the next call for that size builds again.
    if (!slot)
        slot = testsupport::buildGeneratedModel(tables);
    return *slot;
}

void writeDdlScriptFile(const std::string& file, int tables, const std::wstring& ownershipTemplate,
                        const schema::DdlTableShares& shares)
{
    transcode::utf16_ofstream out;
    out.open(std::wstring(file.begin(), file.end()), transcode::kUtf8CodePage, true);
    schema::DdlScripter scripter(schema::DdlOptions(1, 2), kMask, ownershipTemplate, nullptr);
    scripter.setTableShares(shares);
    scripter.setUseSubstitution(!ownershipTemplate.empty());
    // One stream serves as both output arguments, so everything the scripter writes lands in one
    // file.
    scripter.writeScript(out, out, ddlScriptModel(tables), nullptr);
    out.close();
}

} // namespace orvo::bench
