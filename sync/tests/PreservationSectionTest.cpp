// The rows of rebuilt tables: the export list and the copies of clustered tables into heap tables, seen in
// the script bodies of small deltas.
#include "ScriptBodyCases.h"

#include "schema/Cluster.h"
#include "schema/Library.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "schema/View.h"

#include <gtest/gtest.h>

namespace preservation_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sync::testing::BodyCase;
using sync::testing::number;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;

const Identifier kS(L"S");
const char kGoldens[] = "preservation_sections.txt";

/// A static library whose file alone changes: a difference that writes no statement.
void libraryFileChange(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    for (schema::Database* db : {&f.workingDatabase(), &f.referenceDatabase()}) {
        schema::Library* library = db->createLibrary(kS, Identifier(L"LIB"));
        library->setDynamic(false);
        library->setFileName(db == &f.workingDatabase() ? L"/lib/old.so" : L"/lib/new.so");
        library->setValid(true);
    }
}

/// Cluster S.C (K) with its index; each named table holds K and V, V narrowing so that the table is rebuilt.
void clusteredRebuilds(DeltaFixture& f, std::initializer_list<const wchar_t*> tables)
{
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        model->schema(kS);
        schema::Cluster& cluster = model->cluster(kS, Identifier(L"C"), {L"K"});
        model->clusterIndex(cluster, Identifier(L"C_IX"));
        for (const wchar_t* name : tables) {
            schema::Table& table = model->clusteredTable(cluster, kS, Identifier(name), {L"K"});
            model->column(table, Identifier(L"V"), number(model == &f.working() ? 12 : 10), true);
        }
    }
}

/// The heap table S.A (ID, V), or of another name, rebuilt as V narrows.
void ordinaryRebuild(DeltaFixture& f, const wchar_t* name = L"A")
{
    auto [w, r] = f.bothTables(kS, Identifier(name), {L"ID"});
    f.working().column(*w, Identifier(L"V"), number(12), true);
    f.reference().column(*r, Identifier(L"V"), number(10), true);
}

void clusteredTable(DeltaFixture& f)
{
    clusteredRebuilds(f, {L"T"});
}

void clusteredAndOrdinary(DeltaFixture& f)
{
    clusteredRebuilds(f, {L"T"});
    ordinaryRebuild(f);
}

/// The cluster stays, so its rebuilt tables are dropped after their copies.
void clusterStays(delta::SyncAnalysisOptions& options, RecordingDdlGenerator&)
{
    options.clusterEscalationPolicy = delta::ClusterEscalationPolicy::kNever;
}

void exporting(delta::SyncScriptOptions& options)
{
    options.preserveData = false;
}

/// "Use Logging" Never: the copies are written without logging.
void withoutLogging(delta::SyncScriptOptions& options)
{
    options.loggingChoice = delta::LoggingChoice::Never;
}

void fastCopy(delta::SyncScriptOptions& options)
{
    options.preferFastCopy = true;
}

/// A 30-character table name and T, whose first free temporary name is T$3: a view S.T$2 stands on both sides.
void temporaryNames(DeltaFixture& f)
{
    clusteredRebuilds(f, {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", L"T"});
    for (ModelBuilder* model : {&f.working(), &f.reference()})
        model->view(kS, Identifier(L"T$2"), L"SELECT 1 X FROM DUAL", {L"X"});
}

class PreservationSectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(PreservationSectionTest, writesTheBodyOfItsGolden)
{
    sync::testing::expectBody(kGoldens, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreservationSectionTest,
    ::testing::Values(
        BodyCase{"exportWithoutRebuild", libraryFileChange, {}, exporting},
        BodyCase{"exportClusteredAndOrdinary", clusteredAndOrdinary, clusterStays, exporting},
        BodyCase{"exportDeferDropGoesWithItsCluster", clusteredTable, {}, exporting},
        BodyCase{"exportNameCannotEndTheComment", [](DeltaFixture& f) { ordinaryRebuild(f, L"A*/B"); }, {}, exporting},
        BodyCase{"copyAsSelect", clusteredTable, clusterStays, fastCopy},
        BodyCase{"copyByRowLoopWithoutLogging", clusteredTable, clusterStays, withoutLogging},
        BodyCase{"copyWithoutDropInDroppedCluster", clusteredTable, {}, fastCopy},
        BodyCase{"temporaryNamesShareTheCounter", temporaryNames, clusterStays, fastCopy}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace preservation_section_test
