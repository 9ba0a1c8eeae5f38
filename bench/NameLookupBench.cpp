// Uses of the emulated Oracle that run a statement per object, at 2,000 and 20,000 tables: one query per table
// through the client library (`StatementPerTable`), beside the same translated query on raw SQLite, and the
// SQL*Loader archive of two captured databases that differ in every table (`LoaderArchive`). Each reports its cost
// per table; the two sizes show whether a name's lookup grows with the database.
#include "capture/DbCapture.h"
#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "testsupport/LargeSchemaGenerator.h"
#include "testsupport/RoundTrip.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace orvo;

constexpr int kServerType = 13;

/// A temporary folder removed at exit; with $NAME_LOOKUP_BENCH_DIR, that folder, kept with its generated
/// databases for the next run.
struct BenchFolder {
    const char* kept = std::getenv("NAME_LOOKUP_BENCH_DIR");
    std::filesystem::path path =
        kept != nullptr ? std::filesystem::path(kept)
                        : std::filesystem::temp_directory_path() / ("name-lookup-bench-" + std::to_string(getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder()
    {
        std::error_code ignored;
        if (kept == nullptr)
            std::filesystem::remove_all(path, ignored);
    }
};

/// The generated database of a size, written unless a kept folder holds it.
void generate(const std::filesystem::path& file, int tables, bool widened)
{
    if (std::filesystem::exists(file))
        return;
    std::filesystem::path partial = file;
    partial += ".part";
    std::filesystem::remove(partial);
    testsupport::buildLargeStoredSchema(partial, oraemu::ServerProfile::forServerType(kServerType), tables, widened);
    std::filesystem::rename(partial, file);
}

const std::filesystem::path& benchFolder()
{
    static const BenchFolder folder;
    return folder.path;
}

std::wstring tableName(int number)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"T%05d", number);
    return text;
}

struct Case;
void capture(Case& made, int tables);

/// The working database (APP's tables as generated) with both captured models, made on first use.
struct Case {
    std::unique_ptr<testsupport::RoundTripDatabase> working;
    std::unique_ptr<schema::Database> workingModel;
    std::unique_ptr<schema::Database> referenceModel;
};

Case& at(int tables, bool captured = false)
{
    static std::map<int, Case> cases;
    auto found = cases.find(tables);
    if (found != cases.end()) {
        if (captured && !found->second.referenceModel)
            capture(found->second, tables);
        return found->second;
    }
    const std::filesystem::path folder = benchFolder() / std::to_string(tables);
    Case made;
    testsupport::RoundTripSetup setup;
    setup.copyOf = folder / "working-source.db";
    std::filesystem::create_directories(folder);
    generate(setup.copyOf, tables, false);
    made.working = std::make_unique<testsupport::RoundTripDatabase>(
        ORAEMU_LIBRARY_PATH, folder / "working", kServerType, std::vector<std::wstring>{L"APP"}, setup);
    if (captured)
        capture(made, tables);
    return cases.emplace(tables, std::move(made)).first->second;
}

/// Both models, each captured from its database: the reference's tables are one column wider.
void capture(Case& made, int tables)
{
    const std::filesystem::path folder = benchFolder() / std::to_string(tables);
    {
        testsupport::RoundTripSetup setup;
        setup.copyOf = folder / "reference-source.db";
        generate(setup.copyOf, tables, true);
        testsupport::RoundTripDatabase reference(ORAEMU_LIBRARY_PATH, folder / "reference", kServerType, {L"APP"},
                                                 setup);
        made.referenceModel = reference.capture(L"DICT", {L"APP"}, true, schema::CatalogMode::SysTables);
    }
    made.workingModel = made.working->capture(L"DICT", {L"APP"}, true, schema::CatalogMode::SysTables);
}

void perTable(benchmark::State& state, int tables)
{
    state.counters["per_table"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * tables,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// A query per table, as the owner, through the client library: each parses, resolves its name and runs.
void BM_StatementPerTable(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Case& made = at(tables);
    dbi::Connection* connection = made.working->connect(L"APP");
    // The first statement reads the database's schema.
    dbi::auto_statement(connection->createStatement())->executeQuery(L"SELECT COUNT(*) FROM " + tableName(1));
    for (auto _ : state) {
        for (int number = 1; number <= tables; ++number) {
            const dbi::auto_statement statement(connection->createStatement());
            dbi::ResultSet* rows = statement->executeQuery(L"SELECT COUNT(*) FROM " + tableName(number));
            if (!rows->next())
                state.SkipWithError("no count");
        }
    }
    connection->close();
    perTable(state, tables);
}

/// Raw SQLite: the same count of each stored table, prepared and stepped on the database file.
void BM_StatementPerTableRawSqlite(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Case& made = at(tables);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(made.working->file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the database");
    sqlite3_exec(db, "SELECT COUNT(*) FROM \"APP.T00001\"", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        for (int number = 1; number <= tables; ++number) {
            char text[64];
            std::snprintf(text, sizeof text, "SELECT COUNT(*) FROM \"APP.T%05d\"", number);
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
            if (sqlite3_step(statement) != SQLITE_ROW)
                state.SkipWithError("no count");
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    perTable(state, tables);
}

/// The SQL*Loader archive that takes the working database's rows to the reference, as the owner: the comparison,
/// then each table's unload query run on the working database and the load scripts written.
void BM_LoaderArchive(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    Case& made = at(tables, true);
    const std::filesystem::path folder = benchFolder() / std::to_string(tables) / "archive";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto working = made.workingModel->clone();
        auto reference = made.referenceModel->clone();
        state.ResumeTiming();
        testsupport::writeLoaderArchive(*made.working, L"APP", std::move(working), std::move(reference), folder);
    }
    perTable(state, tables);
}

void sweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

BENCHMARK(BM_StatementPerTable)->Apply(sweep);
BENCHMARK(BM_StatementPerTableRawSqlite)->Apply(sweep);
BENCHMARK(BM_LoaderArchive)->Apply(sweep);

} // namespace
