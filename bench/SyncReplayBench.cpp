// Replaying the synchronisation script of the chained model pair (5,000 tables) on the emulated Oracle, as
// SQL*Plus would run it: the working model's whole-schema script builds the database first, outside the timing;
// the replay of the synchronisation script is timed, and every statement of it that is not a PL/SQL block must run.
#include "SyncScriptFile.h"

#include "DeltaWalk.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/SqlPlusReplay.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace orvo;

/// A temporary folder removed at exit.
struct BenchFolder {
    // The process id in the name keeps two benchmark processes running at once from sharing, or
    // deleting, each other's databases.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvo-sync-replay-" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder()
    {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

constexpr schema::DdlContentMask kWholeSchema =
    0x007FEFFF | schema::DdlContentEnableNotNulls | schema::DdlContentEnableChecks |
    schema::DdlContentEnableUniqueKeys | schema::DdlContentEnableForeignKeys | schema::DdlContentValidateAsDefined |
    schema::DdlContentComments | schema::DdlContentSwitchSchema | schema::DdlContentClusterIndexes;

// The identifier follows the file name of the database to open: `bench` for the build in bench.db,
// `replay` for the timed copy in replay.db. The accounts must match the users that workingDatabase
// creates.
testsupport::SqlPlusLogins logins(const wchar_t* database)
{
    testsupport::SqlPlusLogins out;
    out.connectIdentifier = database;
    out.passwords[L"BENCH"] = L"bench";
    out.passwords[L"SYSTEM"] = L"manager";
    return out;
}

/// Counts of the listing: statements run, failed, and not run other than PL/SQL blocks; the first of the
/// last two kinds.
struct Tally {
    long ran = 0;
    long failed = 0;
    long notRun = 0;
    long blocks = 0;
    // Filled from failed and not-run lines only, never from a PL/SQL block, so it can serve as the
    // text of an error.
    std::string first;
};

// Puts each line of the listing into exactly one counter. " ran " is tested first; then a not-run
// line is a block or another statement, by its first word; a line with neither marker counts as
// failed, even an empty one.
Tally tally(const std::wstring& listing)
{
    Tally out;
    std::wistringstream lines(listing);
    std::wstring line;
    while (std::getline(lines, line)) {
        const std::size_t notRun = line.find(L" not run ");
        if (line.find(L" ran ") != std::wstring::npos) {
            ++out.ran;
            continue;
        }
        // The marker " not run " is nine characters long, so notRun + 9 is where the statement
        // starts. In "7 not run BEGIN" the marker is found at 1 and BEGIN starts at 10. The npos
        // test must come first, as the sum means nothing without a match.
        const bool block = notRun != std::wstring::npos &&
                           (line.compare(notRun + 9, 7, L"DECLARE") == 0 || line.compare(notRun + 9, 5, L"BEGIN") == 0);
        if (block) {
            ++out.blocks;
            continue;
        }
        ++(notRun != std::wstring::npos ? out.notRun : out.failed);
        if (out.first.empty())
            out.first = std::string(line.begin(), line.end());
    }
    return out;
}

/// The emulated database holding the working model, made once per size; the file to copy before each replay.
const std::filesystem::path& workingDatabase(const bench::ComparedPair& slot, int tables, std::string& problem)
{
    // Static, so the folder lasts until the program exits and the databases in it serve every
    // later call.
    static const BenchFolder folder;
    static std::map<int, std::filesystem::path> made;
    // An empty path means that this size has not been built yet. Map references stay valid when
    // other sizes are added, so the returned reference can be kept.
    std::filesystem::path& file = made[tables];
    if (!file.empty())
        return file;
    // The database file is named bench.db for every size, so each size needs a folder of its own.
    const std::filesystem::path home = folder.path / ("build-" + std::to_string(tables));
    std::filesystem::create_directories(home);
    {
        // The builder lives in its own block: it has committed and is destroyed before the driver
        // below works on the same file.
        oraemu::DictionaryBuilder builder(home / "bench.db", oraemu::ServerProfile::forServerType(13));
        for (const char* name : {"SYSTEM", "USERS", "TEMP"}) {
            oraemu::DictionaryBuilder::Tablespace tablespace;
            tablespace.name = name;
            // Both users name TEMP as their temporary tablespace, so it is the one created with
            // temporary contents.
            if (std::string(name) == "TEMP")
                tablespace.contents = oraemu::DictionaryBuilder::Contents::Temporary;
            builder.addTablespace(tablespace);
        }
        for (const auto& [name, password] : {std::pair{"SYSTEM", "manager"}, std::pair{"BENCH", "bench"}}) {
            oraemu::DictionaryBuilder::User user;
            user.name = name;
            user.password = password;
            user.defaultTablespace = std::string(name) == "SYSTEM" ? "SYSTEM" : "USERS";
            user.temporaryTablespace = "TEMP";
            // Oracle demands CREATE SESSION to log on, and UNLIMITED TABLESPACE lets the script
            // create segments without a quota on USERS.
            user.privileges = {"CREATE SESSION", "UNLIMITED TABLESPACE"};
            builder.addUser(user);
        }
        builder.commit();
    }
    schema::DdlScripter scripter(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), kWholeSchema, L"",
        nullptr);
    // The build script targets Oracle 10.2, while syncAnalysis generates the synchronisation
    // script for 9.2.
    scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
    scripter.setVersionInfo({L"Orvo", L"orvo", L"Schema tools", L"1.0.0.0"});
    std::wostringstream out;
    const sql::IdentifierSet selection{sql::Identifier(L"BENCH")};
    scripter.writeScript(out, out, slot.fixture->workingDatabase(), &selection);
    const std::wstring script = out.str();
    const testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(script, {});
    testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, home);
    dbi::Oracle7Driver driver;
    const Tally built =
        tally(testsupport::replaySqlPlusScript(script, checked.units, logins(L"bench"), driver).listing);
    // Blocks that were not run are left out of the check, as they are expected; any other
    // statement that failed or was not run spoils the starting state.
    if (built.failed + built.notRun != 0)
        problem = "the working model's script: " + built.first;
    // Set only after the replay has returned, so an exception on the way leaves the entry empty
    // and the next call builds again.
    file = home / "bench.db";
    return file;
}

// The script is written and split into units once, before the loop. Each iteration then replays
// those units against a fresh copy of the working database, because a replay changes the schema it
// runs on.
void BM_ReplaySyncScript(benchmark::State& state)
{
    // Thousands of commits: the emulated database is opened without a disk sync at each.
    setenv("ORAEMU_SYNCHRONOUS", "OFF", 1);
    const int tables = static_cast<int>(state.range(0));
    const bench::ComparedPair& slot = bench::syncScriptPair(tables);
    std::string problem;
    const std::filesystem::path& working = workingDatabase(slot, tables, problem);
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    bench::DiscardingBuffer buffer;
    std::wostream log(&buffer);
    std::wostringstream out;
    bench::syncAnalysis(slot, log)->writeSyncScript(out, bench::syncScriptOptions());
    const std::wstring script = out.str();
    const testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(script, {});
    // Two levels up from the database file is the shared folder: from build-500/bench.db this
    // leads to replay-500 beside build-500, which is removed along with it at exit.
    const std::filesystem::path home = working.parent_path().parent_path() / ("replay-" + std::to_string(tables));
    std::filesystem::create_directories(home);
    // Must follow workingDatabase, which makes the same call with its build folder.
    testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, home);
    dbi::Oracle7Driver driver;
    Tally last;
    for (auto _ : state) {
        // Copying the database is preparation and stays out of the measured time; reading the
        // listing in tally is inside it.
        state.PauseTiming();
        std::filesystem::copy_file(working, home / "replay.db", std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        last = tally(testsupport::replaySqlPlusScript(script, checked.units, logins(L"replay"), driver).listing);
    }
    state.counters["ran"] = static_cast<double>(last.ran);
    state.counters["blocks_not_run"] = static_cast<double>(last.blocks);
    state.counters["failed"] = static_cast<double>(last.failed);
    state.counters["other_not_run"] = static_cast<double>(last.notRun);
    // Checked after the loop: the counters are already set, and the run is still reported as an
    // error with the first offending line.
    if (last.failed + last.notRun != 0)
        state.SkipWithError(("the synchronisation script: " + last.first).c_str());
}

// One iteration per size, since a single replay is long enough to measure; real time also counts
// waiting for the disk, which CPU time would miss.
BENCHMARK(BM_ReplaySyncScript)->Arg(500)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
