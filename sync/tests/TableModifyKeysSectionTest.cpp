// The index and key steps of modified tables: what each modified table gets after its column and check
// steps, seen for small deltas with the recording generator.
#include "DecisionCases.h"
#include "RecordedTokens.h"
#include "ScriptBodyCases.h"

#include "delta/DatabaseDelta.h"
#include "delta/TableDelta.h"
#include "delta/UkDelta.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "sync/ConstraintDeltaLess.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"
#include "testsupport/CaseTable.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>

namespace orvo::delta {

/// The steps for every modified table in list order, each after the CONNECT to its owner, as the table
/// modification section writes them after the table's own steps (which are not written here).
struct ModifiedTableKeysProbe {
    static std::wstring write(DbBrenix& object, const SyncScriptOptions& options)
    {
        std::wostringstream out;
        DbBrenix::SyncScriptContext context(out, options);
        object.beginSyncScript(context);
        context.whenever = true;
        const schema::DdlGenerator& generator = *object.generator_;
        context.capabilities.canNameSupportingIndex =
            generator.canNameSupportingIndex() && generator.canQualifySupportingIndex();
        object.analyzeDependencies(context);
        std::sort(context.lists.keyDeltasDeferRely.begin(), context.lists.keyDeltasDeferRely.end(),
                  ConstraintDeltaLess());
        object.generator_->setIdentMap(object.schemaMappings_);
        for (const TableDelta* delta : object.lists_.modifyTables) {
            connectToSchema(out, delta->getNew()->getSchemaName(object.schemaMappings_), *object.generator_);
            object.writeModifiedTableKeys(context, *delta);
        }
        return out.str();
    }
};

} // namespace orvo::delta

namespace table_modify_keys_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sql::QualifiedName;
using sync::testing::BodyCase;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

const Identifier kS(L"S");
const char kGoldens[] = "table_modify_keys_sections.txt";

struct KeyState {
    bool primary = false;
    bool generated = false;
    /// False: no supporting index is known.
    bool enabled = true;
    bool validated = true;
    bool initiallyDeferred = false;
    bool rely = false;
    /// Deferrable but initially immediate, when not initially deferred.
    bool deferrable = false;
};

/// A key on the columns, enabled through the index of its own name when it is enabled.
schema::UniqueConstraint& key(schema::Table& table, const wchar_t* name, const testsupport::Columns& columns,
                              const KeyState& state = {})
{
    const int deferrability = state.initiallyDeferred ? schema::deferrability::kInitiallyDeferred
                              : state.deferrable      ? schema::deferrability::kInitiallyImmediate
                                                      : schema::deferrability::kNotDeferrable;
    std::unique_ptr<schema::UniqueConstraint> made;
    if (state.primary)
        made = std::make_unique<schema::PrimaryKey>(&table, Identifier(name), state.generated, deferrability,
                                                    state.validated, false, state.rely);
    else
        made = std::make_unique<schema::UniqueKey>(&table, Identifier(name), state.generated, deferrability,
                                                   state.validated, false, state.rely);
    for (const std::wstring& column : columns)
        made->addColumn(column);
    made->setSupportingIndex(QualifiedName(state.enabled ? table.getSchemaName() : Identifier(), Identifier(name)));
    schema::UniqueConstraint& result = *made;
    if (state.primary)
        table.setPrimaryKey(static_cast<schema::PrimaryKey*>(made.release()));
    else
        table.addUniqueKey(static_cast<schema::UniqueKey*>(made.release()));
    return result;
}

/// The table S.T (ID, V, W) in both models.
std::pair<schema::Table*, schema::Table*> tables(DeltaFixture& f)
{
    return f.bothTables(kS, Identifier(L"T"), {L"ID", L"V", L"W"});
}

/// The system-named index on V loses its logging in the reference.
void generatedIndexAltered(DeltaFixture& f)
{
    auto [w, r] = tables(f);
    f.working().index(*w, Identifier(L"SYS_IX"), {L"V"}).setGenerated(true);
    schema::Index& index = f.reference().index(*r, Identifier(L"SYS_IX"), {L"V"});
    index.setGenerated(true);
    index.setLogging(false);
}

/// UK_V becomes validated, UK_W no longer is.
void keyValidation(DeltaFixture& f)
{
    auto [w, r] = tables(f);
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        const bool working = model == &f.working();
        schema::Table& table = working ? *w : *r;
        for (const wchar_t* name : {L"UK_V", L"UK_W"}) {
            model->index(table, Identifier(name), {name == std::wstring(L"UK_V") ? L"V" : L"W"}, schema::Index::kNormal,
                         true);
            const bool validated = (name == std::wstring(L"UK_V")) != working;
            key(table, name, {name == std::wstring(L"UK_V") ? L"V" : L"W"}, {.validated = validated});
        }
    }
}

/// The keys UK_B (W), UK_A (V) and primary PK_T (ID), made in that order, each on an index of its name; their
/// states in that order come from `states(working)`.
template <class States> void threeKeys(DeltaFixture& f, States states)
{
    auto [w, r] = tables(f);
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        const bool working = model == &f.working();
        schema::Table& table = working ? *w : *r;
        model->index(table, Identifier(L"UK_B"), {L"W"}, schema::Index::kNormal, true);
        model->index(table, Identifier(L"UK_A"), {L"V"}, schema::Index::kNormal, true);
        model->index(table, Identifier(L"PK_T"), {L"ID"}, schema::Index::kNormal, true);
        const std::array<KeyState, 3> state = states(working);
        key(table, L"UK_B", {L"W"}, state[0]);
        key(table, L"UK_A", {L"V"}, state[1]);
        key(table, L"PK_T", {L"ID"}, state[2]);
    }
}

/// Each key becomes rely.
void keyRely(DeltaFixture& f)
{
    threeKeys(f, [](bool working) {
        return std::array<KeyState, 3>{KeyState{.rely = !working}, KeyState{.rely = !working},
                                       KeyState{.primary = true, .rely = !working}};
    });
}

/// Deferrable keys: PK_T becomes initially deferred; UK_A becomes initially immediate and rely; UK_B stays
/// initially deferred and becomes rely, so its values keep the deferred bit outside the mask.
void keyDeferral(DeltaFixture& f)
{
    threeKeys(f, [](bool working) {
        return std::array<KeyState, 3>{KeyState{.initiallyDeferred = true, .rely = !working},
                                       KeyState{.initiallyDeferred = working, .rely = !working, .deferrable = true},
                                       KeyState{.primary = true, .initiallyDeferred = !working, .deferrable = true}};
    });
}

/// Two new indexes, made in the order IX_B, IX_A.
void newIndexes(DeltaFixture& f)
{
    auto [w, r] = tables(f);
    f.reference().index(*r, Identifier(L"IX_B"), {L"W"});
    f.reference().index(*r, Identifier(L"IX_A"), {L"V"});
}

/// A new enabled primary key PK_T with its user-named index PK_T, beside UK_V becoming validated.
void newKeyWithNamedIndex(DeltaFixture& f)
{
    keyValidation(f);
    schema::Table& r = *f.referenceDatabase().findTable(kS, Identifier(L"T"));
    f.reference().index(r, Identifier(L"PK_T"), {L"ID"}, schema::Index::kNormal, true);
    key(r, L"PK_T", {L"ID"}, {.primary = true});
}

/// A new enabled primary key on the unique index of both models, after UK_V becomes validated; the key's
/// and the index's names are given, or both system-generated.
template <bool generated> void newKeyOnKeptIndex(DeltaFixture& f)
{
    keyValidation(f);
    const wchar_t* name = generated ? L"SYS_C0005" : L"PK_T";
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        schema::Table& table = *model->database().findTable(kS, Identifier(L"T"));
        model->index(table, Identifier(name), {L"ID"}, schema::Index::kNormal, true).setGenerated(generated);
    }
    key(*f.referenceDatabase().findTable(kS, Identifier(L"T")), name, {L"ID"},
        {.primary = true, .generated = generated});
}

/// A new enabled unique key whose supporting index the reference does not hold.
void newKeyWithoutIndex(DeltaFixture& f)
{
    auto [w, r] = tables(f);
    key(*r, L"UK_V", {L"V"});
}

/// Tables of one name under two owners: A.T gets the index IX_A, B.T the index IX_B and a unique key that
/// becomes validated; each table's steps hold only its own.
void sameNameTwoOwners(DeltaFixture& f)
{
    auto [wa, ra] = f.bothTables(Identifier(L"A"), Identifier(L"T"), {L"ID", L"V"});
    auto [wb, rb] = f.bothTables(Identifier(L"B"), Identifier(L"T"), {L"ID", L"V"});
    f.reference().index(*ra, Identifier(L"IX_A"), {L"V"});
    for (schema::Table* table : {wb, rb}) {
        ModelBuilder& model = table == wb ? f.working() : f.reference();
        model.index(*table, Identifier(L"UK_V"), {L"V"}, schema::Index::kNormal, true);
        key(*table, L"UK_V", {L"V"}, {.validated = table == rb});
    }
    f.reference().index(*rb, Identifier(L"IX_B"), {L"ID"});
}

std::wstring writeKeySteps(const BodyCase& c)
{
    DeltaFixture fixture;
    fixture.setWorkingVersion(c.profile.version);
    c.build(fixture);
    std::unique_ptr<sync::testing::Analysis> analysis = sync::testing::analyse(fixture, c.profile, c.setUp);
    if (c.realGenerator) {
        const delta::SyncAnalysisOptions analysisOptions = analysis->object->options();
        analysis->object = std::make_unique<delta::DbBrenix>(analysis->log, 2, fixture.delta(), fixture.deltaOptions(),
                                                             fixture.deltaOptions().getSchemaMappings(),
                                                             schema::DdlOptions(1, 1), analysisOptions);
    }
    delta::SyncScriptOptions options;
    int counter = 0;
    options.nonPortableCounter = &counter;
    std::wstring body = delta::ModifiedTableKeysProbe::write(*analysis->object, options);
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(body, rules);
    std::erase_if(checked.problems, [&](const testsupport::SqlPlusProblem& problem) {
        return sync::testing::isRecordedStatement(body, problem.line);
    });
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
    return body + L"warnings " + std::to_wstring(counter) + L"\n";
}

class TableModifyKeysSectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(TableModifyKeysSectionTest, writesTheGoldenSteps)
{
    const auto expected = testsupport::readCaseTable(kGoldens);
    const std::string actual = transcode::toUtf8Lenient(writeKeySteps(GetParam()));
    const auto found = expected.find("keys." + GetParam().name);
    ASSERT_NE(found, expected.end()) << "no golden text for keys." << GetParam().name << "\n" << actual;
    EXPECT_EQ(actual, found->second);
}

INSTANTIATE_TEST_SUITE_P(
    KeySteps, TableModifyKeysSectionTest,
    ::testing::Values(
        BodyCase{"generatedIndexAltered", generatedIndexAltered}, BodyCase{"keyValidation", keyValidation},
        BodyCase{"keyRely", keyRely}, BodyCase{"keyDeferral", keyDeferral}, BodyCase{"newIndexes", newIndexes},
        BodyCase{"newKeyWithNamedIndex92", newKeyWithNamedIndex},
        BodyCase{"newKeyWithNamedIndex81", newKeyWithNamedIndex, {}, {}, sync::testing::kOracle817},
        BodyCase{"newKeyWithNamedIndex92Real", newKeyWithNamedIndex, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"newKeyWithNamedIndex81Real", newKeyWithNamedIndex, {}, {}, sync::testing::kOracle817, true},
        BodyCase{"newNamedKeyOnKeptIndex", newKeyOnKeptIndex<false>},
        BodyCase{"newGeneratedKeyOnKeptIndex", newKeyOnKeptIndex<true>},
        BodyCase{"newKeyWithoutIndex", newKeyWithoutIndex}, BodyCase{"sameNameTwoOwners", sameNameTwoOwners}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

} // namespace
} // namespace table_modify_keys_section_test
