// Runs one writer once into a file, for counting its instructions with callgrind (bench/count-instructions):
// the inputs are built and the writer run once to warm them up, then `orvo_counted_run` runs it again; the
// file's size goes to standard output.
#include "DdlScriptFile.h"
#include "DdlScriptFloor.h"
#include "DeltaWalk.h"
#include "MigratePairs.h"
#include "SyncScriptFile.h"
#include "TextMoves.h"
#include "WriteTheBytes.h"
#include "ddl/DdlOptions.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// With callgrind's client requests the inputs are built uninstrumented (--instr-atstart=no), which is much faster.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

// Not inlined and not mangled, so that callgrind's --toggle-collect=orvo_counted_run counts this call alone.
extern "C" __attribute__((noinline)) void orvo_counted_run(const std::function<void()>* run)
{
    (*run)();
}

namespace {

int usage()
{
    std::fputs("usage: count_instructions ddl|ddl-floor|ddl-general-floor|sync|insert-select|row-loop|compare|analysis "
               "TABLES FILE\n"
               "       count_instructions text-moved|text-histogram LINES FILE\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    const std::string_view writer = argv[1];
    const int tables = std::atoi(argv[2]);
    const std::string file = argv[3];
    if (tables <= 0)
        return usage();
    std::function<void()> run;
    orvo::bench::DiscardingBuffer discard;
    std::wostream log(&discard);
    std::unique_ptr<orvo::delta::DbBrenix> analysis;
    if (writer == "ddl") {
        run = [&] { orvo::bench::writeDdlScriptFile(file, tables, L"", orvo::schema::DdlTableShares{1}); };
    } else if (writer == "ddl-floor" || writer == "ddl-general-floor") {
        // The floor counts only when it writes the script's very bytes.
        orvo::bench::writeDdlScriptFile(file, tables, L"", orvo::schema::DdlTableShares{1});
        const std::string script = orvo::bench::readFileBytes(file);
        const std::string header = orvo::bench::ddlScriptHeader(script);
        const auto floor =
            writer == "ddl-floor" ? &orvo::bench::writeDdlScriptFloor : &orvo::bench::writeDdlScriptGeneralFloor;
        run = [&file, tables, header, floor] { floor(file, orvo::bench::ddlScriptModel(tables), header); };
        run();
        if (orvo::bench::readFileBytes(file) != script) {
            std::fputs("count_instructions: the formatting floor's bytes differ from the script's\n", stderr);
            return 1;
        }
    } else if (writer == "sync") {
        const orvo::bench::ComparedPair& slot = orvo::bench::syncScriptPair(tables);
        orvo::bench::writeSyncScriptFile(file, *orvo::bench::syncAnalysis(slot, log));
        analysis = orvo::bench::syncAnalysis(slot, log);
        run = [&] { orvo::bench::writeSyncScriptFile(file, *analysis); };
    } else if (writer == "compare") {
        // Not a writer: the comparison of the every-table-differs pair, to show its cost per table flat.
        const orvo::bench::ComparedPair& slot =
            orvo::bench::comparedPair(tables, &orvo::testsupport::buildGeneratedModelPair);
        run = [&slot] {
            const auto result =
                orvo::delta::DatabaseDelta::compare(nullptr, nullptr, &slot.fixture->workingDatabase(),
                                                    &slot.fixture->referenceDatabase(), slot.fixture->deltaOptions());
            if (!result || result->getTableDeltas().empty())
                std::abort();
        };
    } else if (writer == "analysis") {
        // Not a writer: constructing the synchronisation analysis of analysis_bench, its log going nowhere.
        const orvo::bench::ComparedPair& slot =
            orvo::bench::comparedPair(tables, &orvo::testsupport::buildGeneratedModelPair);
        run = [&slot, &log] {
            const orvo::delta::DbBrenix analysis(log, 2, *slot.delta, slot.fixture->deltaOptions(), nullptr,
                                                 orvo::schema::DdlOptions(1, 1), orvo::delta::SyncAnalysisOptions());
            if (analysis.lists().rebuildTables.empty())
                std::abort();
        };
    } else if (writer == "text-moved" || writer == "text-histogram") {
        // Not a writer: the text comparison of the reordered procedures, or the plain histogram diff of them.
        const auto& texts = orvo::bench::reorderedProcedures(tables);
        const bool histogram = writer == "text-histogram";
        run = [&texts, histogram] {
            const std::size_t changed = histogram ? orvo::bench::histogramDiff(texts.first, texts.second)
                                                  : orvo::bench::textCompareDiff(texts.first, texts.second);
            if (changed == 0)
                std::abort();
        };
    } else if (writer == "insert-select" || writer == "row-loop") {
        if (tables > orvo::bench::kMigrateTables)
            return usage();
        const orvo::bench::MigrateWriter each =
            writer == "insert-select" ? &orvo::bench::insertSelect : &orvo::bench::rowLoop;
        run = [&file, each, tables] { orvo::bench::writeMigrateFile(file, each, tables); };
    } else {
        return usage();
    }
    if (writer != "sync" && writer != "ddl-floor" && writer != "ddl-general-floor" && writer != "compare" &&
        writer != "text-moved" && writer != "text-histogram")
        run();
    CALLGRIND_START_INSTRUMENTATION;
    orvo_counted_run(&run);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%zu\n", orvo::bench::readFileBytes(file).size());
    return 0;
}
