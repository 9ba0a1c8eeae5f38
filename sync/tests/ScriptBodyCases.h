// Script-body cases: two models, the target and the options, and the body of the synchronisation script
// written for them, compared with the golden "body.<case>" of a case table.
#pragma once

#include "DecisionCases.h"
#include "ScriptBody.h"

#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/CaseTable.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::sync::testing {

struct BodyCase {
    std::string name;
    std::function<void(testsupport::DeltaFixture&)> build;
    std::function<void(delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator&)> setUp = {};
    std::function<void(delta::SyncScriptOptions&)> script = {};
    Profile profile = kOracle92;
    /// The target's own generator in place of the recording one; setUp then sees a generator it does not use.
    bool realGenerator = false;
};

inline void PrintTo(const BodyCase& c, std::ostream* out)
{
    *out << c.name;
}

/// Whether the 1-based line is one of the recording generator's statement lines, "<" ... ">", which stand
/// for statements the checker does not read.
inline bool isRecordedStatement(const std::wstring& text, unsigned line)
{
    std::size_t start = 0;
    for (unsigned number = 1; number < line && start != std::wstring::npos; ++number) {
        start = text.find(L'\n', start);
        if (start != std::wstring::npos)
            ++start;
    }
    if (start == std::wstring::npos)
        return false;
    const std::size_t end = text.find(L'\n', start);
    const std::wstring_view content =
        std::wstring_view(text).substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    return content.size() >= 2 && content.front() == L'<' && content.back() == L'>';
}

/// The body of the case's script with "Warn On Generated Names" on; the body must pass the SQL*Plus
/// checker's frame rules.
inline std::wstring writeBody(const BodyCase& c)
{
    testsupport::DeltaFixture fixture;
    fixture.setWorkingVersion(c.profile.version);
    c.build(fixture);
    std::unique_ptr<Analysis> analysis = analyse(fixture, c.profile, c.setUp);
    if (c.realGenerator) {
        delta::SyncAnalysisOptions options = analysis->object->options();
        analysis->object = std::make_unique<delta::DbBrenix>(analysis->log, 2, fixture.delta(), fixture.deltaOptions(),
                                                             fixture.deltaOptions().getSchemaMappings(),
                                                             schema::DdlOptions(1, 1), options);
    }
    delta::SyncScriptOptions options;
    int counter = 0;
    options.nonPortableCounter = &counter;
    if (c.script)
        c.script(options);
    std::wostringstream out;
    analysis->object->writeSyncScript(out, options);
    const std::wstring body = scriptBody(out.str());
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(body, rules);
    std::erase_if(checked.problems,
                  [&](const testsupport::SqlPlusProblem& problem) { return isRecordedStatement(body, problem.line); });
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
    return body;
}

/// Compares the case's body with its golden in the case table.
inline void expectBody(const std::string& goldenFile, const BodyCase& c)
{
    const auto expected = testsupport::readCaseTable(goldenFile);
    const std::string actual = transcode::toUtf8Lenient(writeBody(c));
    const auto found = expected.find("body." + c.name);
    ASSERT_NE(found, expected.end()) << "no golden text for body." << c.name << "\n" << actual;
    EXPECT_EQ(actual, found->second);
}

} // namespace orvo::sync::testing
