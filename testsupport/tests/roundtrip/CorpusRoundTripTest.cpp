// The comparison cases and the synchronisation fixtures as model pairs: each side's whole-schema script replayed on
// an empty 10.2 database, the synchronisation script from the one database to the other run and captured again.
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Trigger.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"

#include "capture/DbCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;

constexpr int kServerType = 13;

struct Pair {
    const char* name;
    /// The folder of working.xml and reference.xml, from the repository's root.
    const char* folder;
    /// Why the pair cannot pass yet, or null.
    const char* gap = nullptr;
    /// What both databases hold before the sides are written: the user and its statements.
    const wchar_t* user = nullptr;
    std::vector<std::wstring> before = {};
    /// Whether the trigger bodies of the test's copy of both models are made PL/SQL blocks.
    bool triggerBlocks = false;
};

const Pair kPairs[] = {
    {"capture_mark", "delta/tests/data/cases/capture-mark"},
    {"equivalent_and_one_sided", "delta/tests/data/cases/equivalent-and-one-sided"},
    {"identifier_order", "delta/tests/data/cases/identifier-order"},
    {"nested_index_column", "delta/tests/data/cases/nested-index-column"},
    {"no_difference", "delta/tests/data/cases/no-difference"},
    // Its view reads a table that neither model holds.
    {"other_kinds", "delta/tests/data/cases/other-kinds", nullptr, L"APP", {L"CREATE TABLE t (id NUMBER(10))"}},
    {"package_body", "delta/tests/data/cases/package-body"},
    {"public_and_private", "delta/tests/data/cases/public-and-private"},
    {"schema_and_database_triggers", "delta/tests/data/cases/schema-and-database-triggers"},
    {"table_rename", "delta/tests/data/cases/table-rename"},
    // Its triggers' bodies are no PL/SQL (LOG, NULL).
    {"sync_every_kind", "sync/tests/data/every_kind", nullptr, nullptr, {}, true},
    {"sync_replay", "sync/tests/data/replay"},
    {"sync_archive", "sync/tests/data/archive"},
};

/// A trigger body that is no PL/SQL block ("NULL", "LOG") made one, as the server wants it: the fixtures that
/// hold such bodies test texts, not code.
void asBlocks(schema::Database& model)
{
    for (auto& [name, owner] : model.getSchemas()) {
        for (auto& [triggerName, trigger] : owner->getTriggers()) {
            const std::wstring& body = trigger->getBody();
            if (body.find(L"BEGIN") == std::wstring::npos)
                trigger->setBody(L"BEGIN " + body + L"; END;");
        }
    }
}

std::unique_ptr<schema::Database> side(const Pair& pair, const char* file)
{
    auto model = testsupport::readSnapshotFile(
        testsupport::testDataPathIn(ORVO_REPOSITORY_DIR, std::string(pair.folder) + "/" + file));
    if (pair.triggerBlocks)
        asBlocks(*model);
    return model;
}

/// The schemas a model holds objects in, SYS and PUBLIC aside.
std::vector<std::wstring> schemasOf(const schema::Database& model)
{
    std::vector<std::wstring> names;
    for (const auto& entry : model.getSchemas()) {
        const std::wstring name = entry.first.toString();
        if (name != L"SYS" && name != L"PUBLIC")
            names.push_back(name);
    }
    return names;
}

class PairRoundTrip : public ::testing::TestWithParam<Pair> {};

TEST_P(PairRoundTrip, synchronisesTheWorkingSideToTheReferenceSide)
{
    const Pair pair = GetParam();
    if (pair.gap != nullptr)
        GTEST_SKIP() << pair.gap;
    const auto working = side(pair, "working.xml");
    const auto reference = side(pair, "reference.xml");
    std::set<std::wstring> all;
    for (const auto* model : {working.get(), reference.get()}) {
        for (const std::wstring& name : schemasOf(*model))
            all.insert(name);
    }
    const std::vector<std::wstring> schemas(all.begin(), all.end());
    testsupport::TempFolder folder("roundtrip-pair");

    const auto replayed = [&](RoundTripDatabase& database, const schema::Database& model) {
        const std::vector<std::wstring> own = schemasOf(model);
        const auto result = database.run(
            testsupport::withLinkPasswords(testsupport::wholeSchemaScript(model, own, database.version())));
        EXPECT_EQ(testsupport::replayFailures(result), "");
        return database.capture(L"SYSTEM", schemas, false, CatalogMode::DbaViews);
    };
    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", kServerType, schemas);
    RoundTripDatabase workingDatabase(ORAEMU_LIBRARY_PATH, folder / "working", kServerType, schemas);
    if (pair.user != nullptr) {
        referenceDatabase.execute(pair.user, pair.before);
        workingDatabase.execute(pair.user, pair.before);
    }
    replayed(referenceDatabase, *reference);
    auto model = replayed(workingDatabase, *working);
    ASSERT_FALSE(HasFailure());

    const auto renames = testsupport::testDataPathIn(ORVO_REPOSITORY_DIR, std::string(pair.folder) + "/renames.xml");
    const std::wstring sync = testsupport::synchronisationScript(
        std::move(model), referenceDatabase.capture(L"SYSTEM", schemas, false, CatalogMode::DbaViews), true,
        std::filesystem::exists(renames) ? renames : std::filesystem::path());
    if (!sync.empty()) {
        const auto result = workingDatabase.run(sync, testsupport::synchronisationCheck());
        EXPECT_EQ(result.exitLine, 0u);
        EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);
    }
    EXPECT_EQ(
        testsupport::roundTripDifferences(referenceDatabase.capture(L"SYSTEM", schemas, false, CatalogMode::DbaViews),
                                          workingDatabase.capture(L"SYSTEM", schemas, false, CatalogMode::DbaViews),
                                          testsupport::cannotComeBack()),
        "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, PairRoundTrip, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
