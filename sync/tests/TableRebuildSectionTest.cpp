// The two passes that re-build tables: creation, the copy of the preserved rows or the import point, the
// deferred NOT NULL constraints, comments and grants; then checks, keys and indexes.
#include "ScriptBodyCases.h"

#include "foundation/transcode/LenientUtf8.h"

#include "ddl/DdlGenerator.h"
#include "schema/CheckConstraint.h"
#include "schema/DateTimeDataType.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace table_rebuild_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sync::testing::BodyCase;
using sync::testing::number;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;

const Identifier kS(L"S");
const char kGoldens[] = "table_rebuild_sections.txt";

/// S.A (ID, V, W): V narrows, so the table is rebuilt; W is nullable on both sides.
std::pair<schema::Table*, schema::Table*> rebuiltTable(DeltaFixture& f)
{
    auto pair = f.bothTables(kS, Identifier(L"A"), {L"ID"});
    f.working().column(*pair.first, Identifier(L"V"), number(12), true);
    f.reference().column(*pair.second, Identifier(L"V"), number(10), true);
    f.working().column(*pair.first, Identifier(L"W"), number(10), true);
    f.reference().column(*pair.second, Identifier(L"W"), number(10), true);
    return pair;
}

void plainRebuild(DeltaFixture& f)
{
    rebuiltTable(f);
}

/// A NOT NULL constraint the reference adds to a column that was nullable; named or system-named.
void addNotNull(schema::Table& table, const wchar_t* name, const wchar_t* column, bool generated, bool validated)
{
    auto constraint =
        std::make_unique<schema::NotNullConstraint>(Identifier(name), generated, true, 0, validated, false, false);
    constraint->addColumn(column);
    table.addNotNullConstraint(constraint.get());
    constraint.release();
}

/// The rebuilt table with a comment, a grant and, in the reference, a validated NOT NULL on W.
void rebuildWithExtras(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f);
    addNotNull(*r, L"A_W_NN", L"W", false, true);
    r->setComment(L"Rows of A");
    ModelBuilder::grant(r->getGrants(), kS, Identifier(L"U"), L"SELECT");
}

/// Deferred NOT NULL constraints: W named and not validated, X system-named and validated, Y disabled in the
/// reference (created disabled and left so).
void deferredNotNulls(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f);
    for (const wchar_t* column : {L"X", L"Y"}) {
        f.working().column(*w, Identifier(column), number(10), true);
        f.reference().column(*r, Identifier(column), number(10), true);
    }
    addNotNull(*r, L"A_W_NN", L"W", false, false);
    addNotNull(*r, L"SYS_C001", L"X", true, true);
    f.reference().notNull(*r, Identifier(L"A_Y_NN"), L"Y", {.enabled = false});
}

/// Two checks (named, system-named), a primary key and an index in the reference.
void checksKeysAndIndex(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f);
    f.reference().check(*r, Identifier(L"A_CK"), L"V > 0");
    f.reference().check(*r, Identifier(L"SYS_C002"), L"W < 10", {.generated = true}).addColumn(L"W");
    f.reference().primaryKey(*r, Identifier(L"A_PK"), {L"ID"});
    f.reference().index(*r, Identifier(L"A_IX"), {L"V"});
}

/// The table moves from schema O to schema N, paired by a rename.
void ownerChanges(DeltaFixture& f)
{
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        const Identifier owner(model == &f.working() ? L"O" : L"N");
        model->schema(owner);
        schema::Table& table = model->table(owner, Identifier(L"A"), {L"ID"});
        model->column(table, Identifier(L"V"), number(model == &f.working() ? 12 : 10), true);
    }
    f.renameTable(sql::QualifiedName(Identifier(L"O"), Identifier(L"A")),
                  sql::QualifiedName(Identifier(L"N"), Identifier(L"A")));
}

/// Schema R of the reference maps to schema O of the working database: the table is created in O.
void mappedOwner(DeltaFixture& f)
{
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        const Identifier owner(model == &f.working() ? L"O" : L"R");
        model->schema(owner);
        schema::Table& table = model->table(owner, Identifier(L"A"), {L"ID"});
        model->column(table, Identifier(L"V"), number(model == &f.working() ? 12 : 10), true);
    }
    f.mapSchema(Identifier(L"O"), Identifier(L"R"));
}

/// A CLOB column N on both sides, cached for reads with a chunk of 16384, its segment named by the user when
/// a name is given: the rebuilt table must keep it so.
void lobColumns(DeltaFixture& f, const wchar_t* segment)
{
    auto [w, r] = rebuiltTable(f);
    for (schema::Table* table : {w, r}) {
        ModelBuilder& model = table == w ? f.working() : f.reference();
        model.column(*table, Identifier(L"N"), new schema::SimpleDataType(schema::datatype::kClob), true);
        auto lob = std::make_unique<schema::LOBStorage>();
        lob->setColumnName(L"N");
        lob->setChunk(16384);
        lob->setCacheType(schema::lobcache::kCacheReads);
        if (segment != nullptr) {
            lob->setSegmentName(Identifier(segment));
            lob->setGeneratedName(false);
        }
        table->addLOBStorage(lob.get());
        lob.release();
    }
}

void lobRebuild(DeltaFixture& f)
{
    lobColumns(f, nullptr);
}

/// The segment A_N_LOB, named on both sides: the old table is copied and dropped before the create names it.
void namedLobSegmentRebuild(DeltaFixture& f)
{
    lobColumns(f, L"A_N_LOB");
}

void loggingRebuild(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f);
    dynamic_cast<schema::TableOrgHeap&>(*r->getOrganization()).setLogging(true);
}

/// Two columns whose values no conversion carries: D from DATE to CLOB, and the second from NUMBER to BLOB.
void unconvertedColumnsNamed(DeltaFixture& f, const wchar_t* second)
{
    auto [w, r] = rebuiltTable(f);
    f.working().column(*w, Identifier(L"D"), new schema::DateTimeDataType(), true);
    f.reference().column(*r, Identifier(L"D"), new schema::SimpleDataType(schema::datatype::kClob), true);
    f.working().column(*w, Identifier(second), number(10), true);
    f.reference().column(*r, Identifier(second), new schema::SimpleDataType(schema::datatype::kBlob), true);
}

void unconvertedColumns(DeltaFixture& f)
{
    unconvertedColumnsNamed(f, L"N");
}

/// The second name needs quotes, which the real generator writes.
void unconvertedQuotedColumn(DeltaFixture& f)
{
    unconvertedColumnsNamed(f, L"Q'X");
}

void exporting(delta::SyncScriptOptions& options)
{
    options.preserveData = false;
}

void fastCopy(delta::SyncScriptOptions& options)
{
    options.preferFastCopy = true;
}

void withoutDirectLoad(delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator)
{
    generator.setCapability(&schema::DdlGenerator::canDirectLoadInsert, false);
}

class TableRebuildSectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(TableRebuildSectionTest, writesTheBodyOfItsGolden)
{
    sync::testing::expectBody(kGoldens, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableRebuildSectionTest,
    ::testing::Values(
        BodyCase{"noRebuildWritesNeitherPass",
                 [](DeltaFixture& f) {
                     auto [w, r] = f.bothTables(kS, Identifier(L"A"), {L"ID"});
                     r->setComment(L"changed");
                 }},
        BodyCase{"exportMarksTheImport", rebuildWithExtras, {}, exporting},
        BodyCase{"importCommentCannotEndTheComment",
                 [](DeltaFixture& f) {
                     auto [w, r] = f.bothTables(kS, Identifier(L"A*/B"), {L"ID"});
                     f.working().column(*w, Identifier(L"V"), number(12), true);
                     f.reference().column(*r, Identifier(L"V"), number(10), true);
                 },
                 {},
                 exporting},
        BodyCase{"rowLoopByDefault", rebuildWithExtras}, BodyCase{"fastCopyAppends", plainRebuild, {}, fastCopy},
        BodyCase{"fastCopyWithoutDirectLoad", plainRebuild, withoutDirectLoad, fastCopy},
        BodyCase{"ownerChangeGrantsTheCopy", ownerChanges, {}, fastCopy},
        BodyCase{"mappedOwnerCopiesWithoutGrant", mappedOwner, {}, fastCopy},
        BodyCase{"loggingNeverSwitchesAroundTheLoad",
                 loggingRebuild,
                 {},
                 [](delta::SyncScriptOptions& o) { o.loggingChoice = delta::LoggingChoice::Never; }},
        BodyCase{"loggingAlwaysWritesNoSwitch",
                 loggingRebuild,
                 {},
                 [](delta::SyncScriptOptions& o) { o.loggingChoice = delta::LoggingChoice::Always; }},
        BodyCase{"deferredNotNullsEnabledAfterTheLoad", deferredNotNulls},
        BodyCase{"pass2ChecksKeysAndIndex", checksKeysAndIndex},
        BodyCase{"realGeneratorRebuild", deferredNotNulls, {}, fastCopy, sync::testing::kOracle92, true},
        BodyCase{"realGeneratorPass2", checksKeysAndIndex, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"realGeneratorKeepsTheLobStorage", lobRebuild, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"namedLobSegmentFreedBeforeTheCreate", namedLobSegmentRebuild, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"namedLobSegmentFastCopy", namedLobSegmentRebuild, {}, fastCopy, sync::testing::kOracle92, true},
        BodyCase{"namedLobSegmentExported", namedLobSegmentRebuild, {}, exporting, sync::testing::kOracle92, true},
        BodyCase{"unconvertedColumnsGuardTheRowLoop", unconvertedColumns},
        BodyCase{"unconvertedColumnsGuardTheFastCopy",
                 unconvertedQuotedColumn,
                 {},
                 fastCopy,
                 sync::testing::kOracle92,
                 true},
        BodyCase{"unconvertedColumnsExportedWithoutGuard", unconvertedColumns, {}, exporting}),
    [](const auto& info) { return info.param.name; });

// The header's summary and the analysis log name each column the guard watches; an export writes no guard, so
// neither names one.
TEST(TableRebuildSection, namesTheUnconvertedColumnsInTheHeaderAndTheLog)
{
    for (const bool preserve : {true, false}) {
        SCOPED_TRACE(preserve);
        DeltaFixture fixture;
        fixture.setWorkingVersion(sync::testing::kOracle92.version);
        unconvertedQuotedColumn(fixture);
        auto analysis = sync::testing::analyse(fixture, sync::testing::kOracle92, {});
        delta::SyncScriptOptions options;
        options.preserveData = preserve;
        std::wostringstream out;
        analysis->object->writeSyncScript(out, options);
        const std::wstring script = out.str();
        const std::wstring header = script.substr(0, script.find(L"SET escape"));
        const std::wstring log = analysis->log.str();
        for (const std::wstring warning :
             {L"WARNING: Column \"S\".\"A\".\"D\": no conversion carries its values into the rebuilt table; the "
              L"script stops before the copy when a row holds one.\n",
              L"WARNING: Column \"S\".\"A\".\"Q'X\": no conversion carries its values into the rebuilt table; the "
              L"script stops before the copy when a row holds one.\n"}) {
            EXPECT_EQ(header.find(warning) != std::wstring::npos, preserve) << transcode::toUtf8Lenient(header);
            EXPECT_EQ(log.find(warning) != std::wstring::npos, preserve) << transcode::toUtf8Lenient(log);
        }
    }
}

} // namespace
} // namespace table_rebuild_section_test
