/*
 * Supplies the steps that benchmarks of the synchronisation script share. syncScriptPair yields
 * the compared models, syncAnalysis joins their delta to a DDL generator that the analysis then
 * owns, and writeSyncScriptFile lets such an analysis write its script straight into an encoded
 * file.
 */
#include "SyncScriptFile.h"

#include "DeltaWalk.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/utf16_ofstream.h"

#include <ostream>

namespace orvo::bench {

const ComparedPair& syncScriptPair(int tables)
{
    return comparedPair(tables, &testsupport::buildChainedModelPair);
}

std::unique_ptr<delta::DbBrenix> syncAnalysis(const ComparedPair& slot, std::wostream& log)
{
    std::unique_ptr<schema::DdlGenerator> generator(
        schema::DdlGenerator::create(schema::DdlOptions(1, 1), L"ORACLE", L"9.2.0.8", nullptr));
    return std::make_unique<delta::DbBrenix>(log, 2, *slot.delta, slot.fixture->deltaOptions(), nullptr,
                                             std::move(generator), delta::SyncAnalysisOptions());
}

delta::SyncScriptOptions syncScriptOptions()
{
    delta::SyncScriptOptions options;
    options.version = {L"Orvo", L"orvo", L"Schema tools", L"1.0.0.0"};
    return options;
}

void writeSyncScriptFile(const std::string& file, delta::DbBrenix& object)
{
    transcode::utf16_ofstream out;
    // Set before open, so that a failed open, write or close throws and no benchmark measures a
    // missing or truncated file.
    out.exceptions(std::ios::badbit | std::ios::failbit);
    out.open(std::wstring(file.begin(), file.end()), transcode::kUtf8CodePage, true);
    object.writeSyncScript(out, syncScriptOptions());
    out.close();
}

} // namespace orvo::bench
