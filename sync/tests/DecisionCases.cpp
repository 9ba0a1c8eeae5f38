/*
 * Takes a decision case from empty models to the comparison with its golden text. runCase lets the
 * case fill a fixture, analyse compares the two models and puts a DbBrenix over the delta, and the
 * case's own closure gives the verdict that is appended to the log. The delta is reached through
 * the fixture, which runCase therefore declares first so that it outlives the analysis.
 */
#include "DecisionCases.h"

#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/CaseTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace orvo::sync::testing {

std::unique_ptr<Analysis>
analyse(testsupport::DeltaFixture& fixture, const Profile& profile,
        const std::function<void(delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator&)>& setUp)
{
    const delta::DatabaseDelta* result = fixture.compare();
    // Null means that the models are equal. Such a case has no delta to decide on, so it is
    // stopped here as a mistake in the case.
    if (result == nullptr) {
        throw std::logic_error("the two models do not differ");
    }
    auto generator = std::make_unique<testsupport::RecordingDdlGenerator>(profile.serverType, profile.version);
    delta::SyncAnalysisOptions options;
    options.forceConstraintRenames = false;
    options.forceIndexRenames = false;
    options.includeBlockAttributes = true;
    options.includeSegmentStorage = true;
    options.includePlacement = true;
    options.clock = [] { return dbi::Timestamp(); };
    if (setUp) {
        // Has to come after the settings above, so that a case can overrule them, and before the
        // generator is moved into the object.
        setUp(options, *generator);
    }
    auto analysis = std::make_unique<Analysis>();
    // The log sits in the same heap object, so its address stays valid when the pointer is
    // returned. Declared before `object`, it is also destroyed after it.
    analysis->object =
        std::make_unique<delta::DbBrenix>(analysis->log, 2, *result, fixture.deltaOptions(),
                                          fixture.deltaOptions().getSchemaMappings(), std::move(generator), options);
    analysis->log.str(std::wstring());
    return analysis;
}

std::string verdict(bool rebuild)
{
    return rebuild ? "true" : "false";
}

std::string mask(unsigned value)
{
    // Room for "0x", the eight digits of a 32-bit value and the terminator; 10 becomes "0xa".
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

std::string runCase(const DecisionCase& c)
{
    testsupport::DeltaFixture fixture;
    fixture.setWorkingVersion(c.profile.version);
    c.build(fixture);
    const std::unique_ptr<Analysis> analysis = analyse(fixture, c.profile, c.setUp);
    const std::string result = c.decide(*analysis->object, fixture);
    return transcode::toUtf8Lenient(analysis->log.str()) + "-> " + result + "\n";
}

void expectCase(const std::string& goldenFile, const DecisionCase& c)
{
    const std::map<std::string, std::string> expected = testsupport::readCaseTable(goldenFile);
    const auto found = expected.find(c.name);
    // Returns from this function when the name is missing, so the end iterator is not dereferenced
    // below.
    ASSERT_NE(found, expected.end()) << "no golden text for " << c.name;
    EXPECT_EQ(runCase(c), found->second);
}

void expectEveryGoldenCaseListed(const std::string& goldenFile, const std::vector<DecisionCase>& cases)
{
    for (const auto& [name, text] : testsupport::readCaseTable(goldenFile)) {
        bool listed = false;
        for (const DecisionCase& c : cases) {
            listed = listed || c.name == name;
        }
        // EXPECT and not ASSERT, so that one run names all the unlisted entries.
        EXPECT_TRUE(listed) << "golden case not run: " << name;
    }
}

} // namespace orvo::sync::testing
