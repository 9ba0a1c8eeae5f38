// Rows of three columns fetched through dbi, beside the same rows through the nineteen calls alone: the first
// 5,000, 10,000 and 20,000 rows of a million, and all of them.
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/oci7.h"
#include "oraemu/FixtureBuilder.h"
#include "oraemu/TestHookApi.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts allocations made, never blocks still held: the deletes below leave it alone. Both
// benchmarks read it before and after their fetching and keep the difference, so building the
// database and connecting stay out of the figure. Relaxed order is enough, as no other data is
// published through it.
std::atomic<std::uint64_t> allocations{0};

} // namespace

// Counts every allocation of the program, the emulator's included, to show what a row costs.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// Since the replaced operator new takes its blocks from malloc, both forms of delete have to give
// them back with free.
[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

// Sets both the number of rows generated and the "all rows" argument of the benchmarks, so the two
// change together.
constexpr int kRows = 1000000;
// Both benchmarks address the columns by position: 1 the number, 2 the text, 3 the date. A change
// of order here has to be followed there.
const char* const kQuery = "SELECT id, name, created FROM million";

std::string readFile(const char* path)
{
    std::string text;
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr)
        throw std::runtime_error(std::string("missing fixture ") + path);
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, count);
    std::fclose(in);
    return text;
}

/// The folder of the benchmark's database, built once and served by the emulator.
const std::filesystem::path& benchHome()
{
    static const std::filesystem::path folder = [] {
        // Static, because the atexit handler below must be a lambda without captures and can still
        // name it. The process id keeps runs at the same time in separate folders.
        static const auto home = std::filesystem::temp_directory_path() / ("dbi-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        });
        // The time of day is the row number taken as seconds: row 3661 gets 01:01:01, and row
        // 86400 wraps to 00:00:00 of the same day.
        const std::string rows =
            "INSERT INTO \"USER$\" VALUES (100, 'BENCH', 1, oraemu_password_hash('bench'));\n"
            "--@ oracle BENCH\n"
            "CREATE TABLE million (id NUMBER(10) NOT NULL, name VARCHAR2(30), created DATE)\n"
            "--@ sqlite\n"
            "INSERT INTO \"BENCH.MILLION\" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kRows) +
            ") SELECT i, 'name ' || i, '2010-01-01 ' || printf('%02d:%02d:%02d', i / 3600 % 24, i / 60 % 60, i % 60) "
            "FROM n;\n";
        // The second text inserts into USER$ without creating it, so the catalogue's text goes
        // first.
        oraemu::FixtureBuilder::buildFromTexts(home / "bench.db",
                                               {{"catalog.sql", readFile(ORAEMU_CATALOG_PATH)}, {"bench.sql", rows}});
        // The handle is never closed. A later dlopen of the same path yields this same loaded
        // library, so the home set here also holds for the bare calls.
        void* library = dlopen(ORAEMU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            throw std::runtime_error(dlerror());
        reinterpret_cast<OraemuSetHomeFn>(dlsym(library, "oraemuSetHome"))(home.c_str());
        const std::string path = ORAEMU_LIBRARY_PATH;
        dbi::ociLibraryPath = std::wstring(path.begin(), path.end());
        return home;
    }();
    return folder;
}

// Takes totals over all iterations. Rate and invert together turn rows into time per row: 10,000
// rows in 0.02 s are 500,000 a second, shown as 2 µs.
void reportRows(benchmark::State& state, std::size_t rows, std::uint64_t allocated)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(rows));
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/row"] = rows == 0 ? 0.0 : static_cast<double>(allocated) / static_cast<double>(rows);
}

/// Arguments: rows per array fetch; 0 steps through the rows only, 1 also reads every column; the rows to read.
void throughDbi(benchmark::State& state)
{
    // Has to precede connect, because it also sets the library path for dbi.
    benchHome();
    const int fetchRows = static_cast<int>(state.range(0));
    const bool readColumns = state.range(1) != 0;
    const auto limit = static_cast<std::size_t>(state.range(2));
    dbi::Connection* connection = dbi::connect(L"bench", L"bench", L"bench");
    connection->setFetchRows(fetchRows);
    std::size_t rows = 0;
    std::uint64_t allocated = 0;
    {
        // The enclosing block ends the statement's life before the connection is closed.
        dbi::auto_statement statement(connection->createStatement(std::wstring(kQuery, kQuery + std::strlen(kQuery))));
        for (auto _ : state) {
            dbi::ResultSet* result = statement->executeQuery();
            // Read after executeQuery, so the query's execution is timed but its allocations are
            // not counted; the bare calls count theirs from the execution on.
            const std::uint64_t before = allocations.load(std::memory_order_relaxed);
            // The limit is tested first, so next() is not called for a row beyond it.
            for (std::size_t row = 0; row < limit && result->next(); ++row) {
                if (readColumns) {
                    benchmark::DoNotOptimize(result->getInt(1));
                    benchmark::DoNotOptimize(result->getString(2));
                    benchmark::DoNotOptimize(result->getTimestamp(3));
                }
                ++rows;
            }
            result->close();
            allocated += allocations.load(std::memory_order_relaxed) - before;
        }
    }
    reportRows(state, rows, allocated);
    connection->close();
}

struct Calls {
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

const Calls& calls()
{
    static const Calls loaded = [] {
        benchHome();
        void* library = dlopen(ORAEMU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        // A missing symbol throws its own name, so no pointer in the table is null.
        const auto symbol = [&](const char* name) {
            void* address = dlsym(library, name);
            if (address == nullptr)
                throw std::runtime_error(name);
            return address;
        };
        // Filled by position, in the order of the fields. oclose and ocan share a type, so
        // swapping them would still compile.
        return Calls{reinterpret_cast<OrlonFn>(symbol("orlon")),   reinterpret_cast<LdaFn>(symbol("ologof")),
                     reinterpret_cast<OopenFn>(symbol("oopen")),   reinterpret_cast<CdaFn>(symbol("oclose")),
                     reinterpret_cast<OparseFn>(symbol("oparse")), reinterpret_cast<OdefinFn>(symbol("odefin")),
                     reinterpret_cast<OexfetFn>(symbol("oexfet")), reinterpret_cast<OfenFn>(symbol("ofen")),
                     reinterpret_cast<CdaFn>(symbol("ocan"))};
    }();
    return loaded;
}

/// The same rows and buffers as dbi defines them, through the calls alone. Arguments: rows per fetch, rows to read.
void throughTheCalls(benchmark::State& state)
{
    const Calls& oci = calls();
    const int fetchRows = static_cast<int>(state.range(0));
    const auto limit = static_cast<std::size_t>(state.range(1));
    Lda_Def lda{};
    Cda_Def cursor{};
    ub1 hda[OCI7_HDA_SIZE] = {};
    char user[] = "bench@bench";
    char password[] = "bench";
    if (oci.orlon(&lda, hda, reinterpret_cast<text*>(user), static_cast<sword>(std::strlen(user)),
                  reinterpret_cast<text*>(password), static_cast<sword>(std::strlen(password)), 0) != 0 ||
        oci.oopen(&cursor, &lda, nullptr, -1, -1, nullptr, -1) != 0) {
        state.SkipWithError("logon failed");
        return;
    }
    std::string sql = kQuery;
    const auto rowsOf = static_cast<std::size_t>(fetchRows);
    // One array per column, each with a fixed width per row: 500 rows take 11,000, 45,000 and
    // 3,500 bytes. The cursor keeps these addresses, so the vectors must not be resized while it
    // fetches.
    std::vector<ub1> ids(rowsOf * 22);
    std::vector<ub1> names(rowsOf * 90);
    std::vector<ub1> dates(rowsOf * 7);
    // Indicators and lengths hold one run of fetchRows entries per column; with 25 rows the runs
    // start at 0, 25 and 50.
    std::vector<sb2> indicators(rowsOf * 3);
    std::vector<ub2> lengths(rowsOf * 3);
    // Parsing and defining happen once, outside the timing; each iteration only executes the
    // cursor again.
    oci.oparse(&cursor, reinterpret_cast<text*>(sql.data()), static_cast<sb4>(sql.size()), 1, 1);
    oci.odefin(&cursor, 1, ids.data(), 22, 2, -1, indicators.data(), nullptr, -1, -1, lengths.data(), nullptr);
    oci.odefin(&cursor, 2, names.data(), 90, 1, -1, indicators.data() + fetchRows, nullptr, -1, -1,
               lengths.data() + fetchRows, nullptr);
    oci.odefin(&cursor, 3, dates.data(), 7, 12, -1, indicators.data() + 2 * fetchRows, nullptr, -1, -1,
               lengths.data() + 2 * fetchRows, nullptr);
    std::size_t rows = 0;
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations.load(std::memory_order_relaxed);
        // Executes and fetches the first array in one call. rpc then grows over the fetches: for
        // 5,000 rows by 500, nine calls of ofen follow.
        int rc = oci.oexfet(&cursor, static_cast<ub4>(fetchRows), 0, 0);
        while (rc == 0 && cursor.rpc < limit)
            rc = oci.ofen(&cursor, fetchRows);
        // 1403 is Oracle's "no data found", the normal end of the rows and no failure.
        if (rc != 0 && cursor.rc != 1403) {
            state.SkipWithError("fetch failed");
            break;
        }
        // rpc advances by whole arrays, so the cap keeps rows past the limit out of the count.
        rows += std::min<std::size_t>(cursor.rpc, limit);
        // Ends the query with its remaining rows unread, so that the next iteration can execute
        // the cursor afresh.
        oci.ocan(&cursor);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(ids.data());
    }
    reportRows(state, rows, allocated);
    oci.oclose(&cursor);
    oci.ologof(&lda);
}

} // namespace

// Sixteen combinations here and eight for the bare calls; compare those with equal fetch and rows.
BENCHMARK(throughDbi)
    ->ArgNames({"fetch", "columns", "rows"})
    ->ArgsProduct({{25, 500}, {0, 1}, {5000, 10000, 20000, kRows}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(throughTheCalls)
    ->ArgNames({"fetch", "rows"})
    ->ArgsProduct({{25, 500}, {5000, 10000, 20000, kRows}})
    ->Unit(benchmark::kMillisecond);
