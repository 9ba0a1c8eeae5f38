/*
 * Writes a whole synchronisation script for the two models of a fixture, and offers helpers that
 * switch on grant comparison and describe what the script checker finds. The models are compared
 * first, then the optional hook sees the delta, and only then is the analysis built, so the hook
 * can still influence the script.
 */
#include "OracleScript.h"

#include "ddl/DdlOptions.h"
#include "delta/CompareOptionDesc.h"
#include "delta/DatabaseDelta.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <sstream>
#include <stdexcept>

namespace orvo::sync::testing {

std::wstring oracleSyncScript(testsupport::DeltaFixture& fixture, const delta::SyncAnalysisOptions& options,
                              const std::function<void(const delta::DatabaseDelta&)>& prepare)
{
    const delta::DatabaseDelta* result = fixture.compare();
    if (result == nullptr)
        throw std::logic_error("the two models do not differ");
    if (prepare)
        prepare(*result);
    delta::SyncAnalysisOptions fixed = options;
    // The caller's options are const, so a copy takes the clock. It returns a default-constructed
    // timestamp, which keeps the time of the run out of the script.
    fixed.clock = [] { return dbi::Timestamp(); };
    std::wostringstream log;
    delta::DbBrenix analysis(
        log, 2, *result, fixture.deltaOptions(), fixture.deltaOptions().getSchemaMappings(),
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), fixed);
    std::wostringstream out;
    analysis.writeSyncScript(out, delta::SyncScriptOptions());
    return out.str();
}

void compareGrants(testsupport::DeltaFixture& fixture)
{
    for (const delta::CompareOptionDesc& desc : delta::getCompareOptionDescs()) {
        if (desc.kind == delta::CompareOptionKind::Grants)
            desc.set(fixture.compareOptions(), 1);
    }
}

std::string frameProblems(const std::wstring& body)
{
    testsupport::SqlPlusCheckOptions check;
    check.frameRules = true;
    return testsupport::describeProblems(testsupport::checkSqlPlusScript(body, check));
}

} // namespace orvo::sync::testing
