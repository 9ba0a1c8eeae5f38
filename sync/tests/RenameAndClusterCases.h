// Script-body cases of the rename and cluster sections: two models, the recording generator's answers and
// options, and the body of the whole synchronisation script compared with its golden.
#pragma once

#include "DecisionCases.h"
#include "RecordedTokens.h"
#include "ScriptBody.h"

#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/CaseTable.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace orvo::sync::testing {

using SectionSetUp = std::function<void(delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator&)>;

struct SectionCase {
    std::string name;
    std::function<void(testsupport::DeltaFixture&)> build;
    SectionSetUp setUp = nullptr;
    /// "Warn On Generated Names".
    bool warnGeneratedNames = false;
};

inline void PrintTo(const SectionCase& c, std::ostream* out)
{
    *out << c.name;
}

inline void expectCleanFrame(const std::wstring& text)
{
    testsupport::SqlPlusCheckOptions options;
    options.frameRules = true;
    const auto result = testsupport::checkSqlPlusScript(withoutTokenLines(text), options);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
}

/// The body of the case's script on Oracle 9.2, with internal preservation; it passes the frame rules.
inline std::wstring sectionBody(const SectionCase& c)
{
    testsupport::DeltaFixture fixture;
    c.build(fixture);
    const auto analysis = analyse(fixture, kOracle92, c.setUp);
    delta::SyncScriptOptions options;
    int warnings = 0;
    if (c.warnGeneratedNames)
        options.nonPortableCounter = &warnings;
    std::wostringstream out;
    analysis->object->writeSyncScript(out, options);
    const std::wstring body = scriptBody(out.str());
    expectCleanFrame(body);
    return body;
}

/// Compares the body with the golden "body.<name>" of the file.
inline void expectSectionBody(const std::string& goldenFile, const SectionCase& c)
{
    const auto cases = testsupport::readCaseTable(goldenFile);
    const auto found = cases.find("body." + c.name);
    ASSERT_NE(found, cases.end()) << "no golden text for body." << c.name;
    EXPECT_EQ(transcode::toUtf8Lenient(sectionBody(c)), found->second);
}

} // namespace orvo::sync::testing
