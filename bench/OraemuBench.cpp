// Rows of three columns through the nineteen calls, beside "raw SQLite": the same SQL on a connection opened as the
// emulator opens its own (an in-memory database with the file attached as "sys", the same flags and pragmas). The
// sweep reads the first 5,000 to 20,000 rows and then all million.
#include "dbi/oracle/oci7.h"
#include "oraemu/FixtureBuilder.h"
#include "oraemu/TestHookApi.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Sets both the rows generated into the table and the largest row limit of the sweeps, so the last
// size reads the whole table.
constexpr int kRows = 1000000;

/// A temporary folder removed at exit.
struct BenchFolder {
    // The process id keeps two runs at the same time out of each other's folder.
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("oraemu-bench-" + std::to_string(getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder()
    {
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

/// The database of the benchmark, built once in a temporary folder.
const std::filesystem::path& benchDatabase()
{
    // Declared before the file so that it is constructed first; the initializer below writes into
    // this folder.
    static const BenchFolder folderHolder;
    static const std::filesystem::path file = [] {
        const auto& folder = folderHolder.path;
        const auto path = folder / "bench.db";
        const std::string catalog = [] {
            std::string text;
            FILE* in = std::fopen(ORAEMU_CATALOG_PATH, "rb");
            if (in == nullptr)
                throw std::runtime_error("missing catalog fixture");
            char buffer[4096];
            std::size_t count = 0;
            // Reads in blocks until fread returns 0, so the catalog may have any length.
            while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                text.append(buffer, count);
            std::fclose(in);
            return text;
        }();
        // The recursive query counts i from 1 to kRows and derives the row from it. The time of
        // day is i in seconds, wrapped daily: 3661 gives 01:01:01 and 86400 gives 00:00:00 again,
        // with the date unchanged. The password hashed here must match the one the benchmarks log
        // on with.
        const std::string rows =
            "INSERT INTO \"USER$\" VALUES (100, 'BENCH', 1, oraemu_password_hash('bench'));\n"
            "--@ oracle BENCH\n"
            "CREATE TABLE million (id NUMBER(10) NOT NULL, name VARCHAR2(30), created DATE)\n"
            "--@ sqlite\n"
            "INSERT INTO \"BENCH.MILLION\" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kRows) +
            ") SELECT i, 'name ' || i, '2010-01-01 ' || printf('%02d:%02d:%02d', i / 3600 % 24, i / 60 % 60, i % 60) "
            "FROM n;\n";
        oraemu::FixtureBuilder::buildFromTexts(path, {{"catalog.sql", catalog}, {"bench.sql", rows}});
        return path;
    }();
    return file;
}

// The entry points looked up by oci(), which fills them by position. The order matters: oclose and
// ocan share a type, so exchanging them would still compile.
struct Oci {
    OrlonFn orlon;
    LdaFn ologof;
    OopenFn oopen;
    CdaFn oclose;
    OparseFn oparse;
    OdefinFn odefin;
    OexfetFn oexfet;
    OfenFn ofen;
    CdaFn ocan;
};

// Loads the emulator once, on first use, and leaves it loaded so that the pointers stay valid
// until exit. Callers fetch it before their timed loops, which keeps loading and building the
// database out of the results.
const Oci& oci()
{
    static const Oci calls = [] {
        // RTLD_NOW resolves the library's symbols at load, so an unresolved one fails here rather
        // than during a measurement.
        void* handle = dlopen(ORAEMU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error(dlerror());
        const auto symbol = [&](const char* name) {
            void* address = dlsym(handle, name);
            if (address == nullptr)
                throw std::runtime_error(name);
            return address;
        };
        // The home must be set before a logon. Asking for its path also builds the database if
        // this is the first use.
        reinterpret_cast<OraemuSetHomeFn>(symbol("oraemuSetHome"))(benchDatabase().parent_path().c_str());
        return Oci{reinterpret_cast<OrlonFn>(symbol("orlon")),   reinterpret_cast<LdaFn>(symbol("ologof")),
                   reinterpret_cast<OopenFn>(symbol("oopen")),   reinterpret_cast<CdaFn>(symbol("oclose")),
                   reinterpret_cast<OparseFn>(symbol("oparse")), reinterpret_cast<OdefinFn>(symbol("odefin")),
                   reinterpret_cast<OexfetFn>(symbol("oexfet")), reinterpret_cast<OfenFn>(symbol("ofen")),
                   reinterpret_cast<CdaFn>(symbol("ocan"))};
    }();
    return calls;
}

// Each iteration is a full query: parse, define, execute, fetch up to the limit, cancel. The first
// argument is the rows per fetch, the second the row limit.
void throughTheCalls(benchmark::State& state)
{
    const Oci& calls = oci();
    const int fetchRows = static_cast<int>(state.range(0));
    const std::size_t limit = static_cast<std::size_t>(state.range(1));
    Lda_Def lda{};
    Cda_Def cursor{};
    ub1 hda[OCI7_HDA_SIZE] = {};
    char user[] = "bench@bench";
    char password[] = "bench";
    if (calls.orlon(&lda, hda, reinterpret_cast<text*>(user), -1, reinterpret_cast<text*>(password), -1, 0) != 0 ||
        calls.oopen(&cursor, &lda, nullptr, -1, -1, nullptr, -1) != 0) {
        state.SkipWithError("logon failed");
        return;
    }
    char sql[] = "SELECT id, name, created FROM million";
    // Each buffer holds one batch of fixed-width slots: at 500 rows per fetch the ids take 500 *
    // 22 = 11,000 bytes. The widths must agree with those passed to odefin.
    std::vector<ub1> ids(static_cast<std::size_t>(fetchRows) * 22);
    std::vector<ub1> names(static_cast<std::size_t>(fetchRows) * 90);
    std::vector<ub1> dates(static_cast<std::size_t>(fetchRows) * 7);
    // Indicators and lengths are split into three runs of fetchRows entries, one per column: at 25
    // rows they start at 0, 25 and 50.
    std::vector<sb2> indicators(static_cast<std::size_t>(fetchRows) * 3);
    std::vector<ub2> lengths(static_cast<std::size_t>(fetchRows) * 3);
    std::size_t rows = 0;
    for (auto _ : state) {
        // The first 1 after the length asks for a deferred parse, which may then be done with the
        // execute.
        calls.oparse(&cursor, reinterpret_cast<text*>(sql), -1, 1, 1);
        // The types 2, 1 and 12 are Oracle's NUMBER, VARCHAR2 and DATE, so numbers and dates are
        // delivered in their internal form rather than as text.
        calls.odefin(&cursor, 1, ids.data(), 22, 2, -1, indicators.data(), nullptr, -1, -1, lengths.data(), nullptr);
        calls.odefin(&cursor, 2, names.data(), 90, 1, -1, indicators.data() + fetchRows, nullptr, -1, -1,
                     lengths.data() + fetchRows, nullptr);
        calls.odefin(&cursor, 3, dates.data(), 7, 12, -1, indicators.data() + 2 * fetchRows, nullptr, -1, -1,
                     lengths.data() + 2 * fetchRows, nullptr);
        // Executes and fetches the first batch in one call, so the loop below only fetches what
        // remains.
        int rc = calls.oexfet(&cursor, static_cast<ub4>(fetchRows), 0, 0);
        // rpc counts the rows since the execute, not those of the last batch. For 5,000 rows at
        // 500 per fetch, the first batch is followed by nine calls of ofen.
        while (rc == 0 && cursor.rpc < limit)
            rc = calls.ofen(&cursor, fetchRows);
        // 1403 is Oracle's "no data found", the normal end of the rows.
        if (rc != 0 && rc != 1403) {
            state.SkipWithError("fetch failed");
            break;
        }
        // A last batch may pass the limit when the batch size does not divide it; the excess is
        // not counted.
        rows += std::min<std::size_t>(cursor.rpc, limit);
        // Gives up the rows left unread, so the next iteration starts the cursor afresh.
        calls.ocan(&cursor);
        benchmark::DoNotOptimize(ids.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(rows));
    calls.oclose(&cursor);
    calls.ologof(&lda);
}

// The statement is prepared once and only reset per iteration, so unlike throughTheCalls this
// leaves parsing out of the time.
void rawSqlite(benchmark::State& state)
{
    const std::size_t limit = static_cast<std::size_t>(state.range(0));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("open failed");
        return;
    }
    // With both settings off, a double-quoted name that matches no column is an error instead of a
    // string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    const std::string attach = "ATTACH DATABASE '" + benchDatabase().string() + "' AS sys";
    if (sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA case_sensitive_like = ON; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        state.SkipWithError("attach failed");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT ID, NAME, CREATED FROM sys.\"BENCH.MILLION\"", -1, &stmt, nullptr);
    std::size_t rows = 0;
    for (auto _ : state) {
        // A limited read stops in the middle of the result; the reset takes the statement back to
        // the first row.
        sqlite3_reset(stmt);
        // The limit is tested before the step, so no row beyond it is read.
        for (std::size_t row = 0; row < limit && sqlite3_step(stmt) == SQLITE_ROW; ++row) {
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 2));
            ++rows;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(rows));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

/// A statement of about 2 MB made of one chain: the translator refuses each before it builds the tree.
std::string chainedStatement(int kind)
{
    constexpr std::size_t kSize = 2 * 1024 * 1024;
    std::string sql;
    // The spare 64 bytes cover the overshoot of the last term and the tail: at worst 17 characters
    // of a CASE arm and 14 of its ending.
    sql.reserve(kSize + 64);
    const auto fill = [&](const char* head, const char* term, const char* tail) {
        sql = head;
        // Terms are added whole until the size is reached: "SELECT 1" is 8 characters, so kind 0
        // gets 1,048,572 terms of "+1".
        while (sql.size() < kSize)
            sql += term;
        sql += tail;
    };
    switch (kind) {
    case 0:
        fill("SELECT 1", "+1", " FROM dual");
        break;
    case 1:
        fill("SELECT 'a'", " || 'a'", " FROM dual");
        break;
    case 2:
        fill("SELECT 1 FROM dual WHERE 1 = 1", " AND 1 = 1", "");
        break;
    case 3:
        fill("SELECT CASE", " WHEN 1 = 2 THEN 1", " END FROM dual");
        break;
    default: {
        // Half the size for each side: 1,048,576 opening parentheses and as many closing ones.
        const std::size_t depth = kSize / 2;
        sql = "SELECT " + std::string(depth, '(') + "1" + std::string(depth, ')') + " FROM dual";
        break;
    }
    }
    return sql;
}

// Times how long a refusal takes. A failing parse is the expected result here, and a successful
// one stops the benchmark with an error.
void refusedChains(benchmark::State& state)
{
    const Oci& calls = oci();
    Lda_Def lda{};
    Cda_Def cursor{};
    ub1 hda[OCI7_HDA_SIZE] = {};
    char user[] = "bench@bench";
    char password[] = "bench";
    if (calls.orlon(&lda, hda, reinterpret_cast<text*>(user), -1, reinterpret_cast<text*>(password), -1, 0) != 0 ||
        calls.oopen(&cursor, &lda, nullptr, -1, -1, nullptr, -1) != 0) {
        state.SkipWithError("logon failed");
        return;
    }
    std::string sql = chainedStatement(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The 0 after the length asks for the parse at once, where throughTheCalls defers it, so
        // the refusal has to come from this call.
        if (calls.oparse(&cursor, reinterpret_cast<text*>(sql.data()), static_cast<sb4>(sql.size()), 0, 1) == 0) {
            state.SkipWithError("the chain was not refused");
            break;
        }
    }
    // Reported as bytes of statement text per second, which makes the kinds comparable although
    // their lengths differ slightly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sql.size()));
    calls.oclose(&cursor);
    calls.ologof(&lda);
}

} // namespace

BENCHMARK(refusedChains)
    ->ArgName("kind") // 0 +1 terms, 1 || terms, 2 AND conditions, 3 CASE arms, 4 nested parentheses
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);
// The product gives eight runs, each fetch size with each row limit, passed in the order of the
// names.
BENCHMARK(throughTheCalls)
    ->ArgNames({"fetch", "rows"})
    ->ArgsProduct({{25, 500}, {5000, 10000, 20000, kRows}})
    ->Unit(benchmark::kMillisecond);
// The same row limits as above, so the rows per second can be set side by side; there is no fetch
// size because SQLite steps one row at a time.
BENCHMARK(rawSqlite)->ArgName("rows")->Arg(5000)->Arg(10000)->Arg(20000)->Arg(kRows)->Unit(benchmark::kMillisecond);
