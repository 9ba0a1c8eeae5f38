// Capturing a generated schema in base-table mode, beside "raw SQLite": the SQLite statements the capture ran, as
// the statement recorder kept them, with the same binds, on a connection opened as the emulator opens its own,
// stepping through every row. The ratio is the cost of the emulator, the driver and the model; the sweep over
// 1,000, 2,500 and 5,000 tables shows how the capture grows.
#include "capture/DbCapture.h"
#include "dbi/Connection.h"
#include "dbi/oracle/OraSession.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/Session.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/LargeSchemaGenerator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orvo;

constexpr int kServerType = 13;

/// A temporary folder removed at exit.
struct BenchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("capture-bench-" + std::to_string(getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& benchFolder()
{
    static const BenchFolder folder;
    return folder.path;
}

std::string databaseName(int tables)
{
    return "large" + std::to_string(tables);
}

/// The generated database of a size, written on first use.
const std::filesystem::path& database(int tables)
{
    static std::map<int, std::filesystem::path> files;
    auto found = files.find(tables);
    if (found == files.end()) {
        const std::filesystem::path file = benchFolder() / (databaseName(tables) + ".db");
        testsupport::buildLargeSchema(file, oraemu::ServerProfile::forServerType(kServerType), tables);
        found = files.emplace(tables, file).first;
    }
    return found->second;
}

dbi::Oracle7Driver& driver()
{
    // Kept to the end of the process: its connections must not log off after the library's own statics died.
    static dbi::Oracle7Driver* instance = [] {
        testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, benchFolder());
        return new dbi::Oracle7Driver();
    }();
    return *instance;
}

/// A session of DICT on the generated database of a size.
std::unique_ptr<ora::OraSession> openSession(int tables)
{
    database(tables);
    auto session = std::make_unique<ora::OraSession>();
    const std::string name = databaseName(tables);
    session->setConnection(driver().connect(std::wstring(name.begin(), name.end()), L"DICT", L"dict"));
    return session;
}

/// One capture of APP in mode 0; answers the run's result.
int captureOnce(ora::OraSession& session, std::size_t* tablesCaptured = nullptr)
{
    std::wostringstream log;
    schema::DbCapture capture(&log, &session);
    capture.setSchemas({sql::Identifier(L"APP")});
    capture.setUseBaseTables(true);
    const int result = capture.captureSchemas();
    if (tablesCaptured != nullptr) {
        const auto model = capture.releaseDatabase();
        const schema::Schema* app = model ? model->getSchema(sql::Identifier(L"APP")) : nullptr;
        *tablesCaptured = app != nullptr ? app->getTables().size() : 0;
    }
    return result;
}

/// A recorded statement: its SQLite text and its binds in parameter order.
struct Replayed {
    std::string sql;
    std::vector<std::string> binds; ///< values; "<null>" for NULL
};

/// The SQLite statements of one capture of a size, recorded once.
const std::vector<Replayed>& recordedStatements(int tables)
{
    static std::map<int, std::vector<Replayed>> recorded;
    auto found = recorded.find(tables);
    if (found != recorded.end())
        return found->second;
    auto session = openSession(tables);
    auto& hooks = testsupport::EmulatorHooks::get();
    hooks.recordStatements(1);
    const int result = captureOnce(*session);
    hooks.recordStatements(0);
    if (result != 0)
        throw std::runtime_error("the recorded capture answered " + std::to_string(result));
    std::vector<Replayed> statements;
    for (int index = 0; index < hooks.recordedCount(); ++index) {
        Replayed statement{hooks.recorded(index, 1), {}};
        if (statement.sql.empty())
            continue;
        std::istringstream lines(hooks.recorded(index, 2));
        for (std::string line; std::getline(lines, line);)
            statement.binds.push_back(line.substr(line.find('=') + 1));
        statements.push_back(std::move(statement));
    }
    hooks.recordStatements(0);
    return recorded[tables] = std::move(statements);
}

void bindValue(sqlite3_stmt* statement, int parameter, const std::string& value)
{
    std::int64_t number = 0;
    const char* end = value.data() + value.size();
    if (value == "<null>")
        sqlite3_bind_null(statement, parameter);
    else if (!value.empty() && std::from_chars(value.data(), end, number).ptr == end)
        sqlite3_bind_int64(statement, parameter, number);
    else
        sqlite3_bind_text(statement, parameter, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

/// Prepares, binds and steps through every row of each statement; answers the rows read.
std::size_t replay(sqlite3* db, const std::vector<Replayed>& statements)
{
    std::size_t rows = 0;
    for (const Replayed& replayed : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, replayed.sql.c_str(), static_cast<int>(replayed.sql.size()), &statement, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db) + "\n" + replayed.sql);
        for (std::size_t i = 0; i < replayed.binds.size(); ++i)
            bindValue(statement, static_cast<int>(i + 1), replayed.binds[i]);
        const int columns = sqlite3_column_count(statement);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("cannot step: ") + sqlite3_errmsg(db) + "\n" + replayed.sql);
    }
    return rows;
}

void perTable(benchmark::State& state, int tables)
{
    state.counters["per_table"] = benchmark::Counter(
        static_cast<double>(tables), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(tables);
}

void BM_Capture(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    auto session = openSession(tables);
    std::size_t captured = 0;
    if (captureOnce(*session, &captured) != 0 || captured != static_cast<std::size_t>(tables)) {
        state.SkipWithError("the capture failed or missed tables");
        return;
    }
    for (auto _ : state) {
        if (captureOnce(*session) != 0) {
            state.SkipWithError("the capture failed");
            break;
        }
    }
    perTable(state, tables);
}

void BM_RawSqlite(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const std::vector<Replayed>& statements = recordedStatements(tables);
    const auto session = oraemu::Session::open(database(tables), "DICT");
    std::size_t rows = 0;
    try {
        for (auto _ : state)
            rows = replay(session->db(), statements);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["statements"] = static_cast<double>(statements.size());
    state.counters["rows"] = static_cast<double>(rows);
    perTable(state, tables);
}

void sweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")
        ->Arg(1000)
        ->Arg(2500)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime()
        ->Complexity(benchmark::oN);
}

BENCHMARK(BM_Capture)->Apply(sweep);
BENCHMARK(BM_RawSqlite)->Apply(sweep);

} // namespace
