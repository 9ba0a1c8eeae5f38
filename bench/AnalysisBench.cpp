// Constructing the synchronisation analysis on the delta of two generated models of 5,000 to 20,000 tables in
// which every table differs (one in ten rebuilt, one in 25 clustered), the log going nowhere, beside one walk
// over the same delta that visits every child delta and reads its flags, beside writing the analysis's finished
// log to the same stream, and beside the walk fused with writing only the lines that name the tables and their
// columns.
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "sync/DbBrenix.h"
#include "sync/LogBuffer.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/GeneratedModel.h"

#include "DeltaWalk.h"
#include "TableSweep.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using orvo::delta::DatabaseDelta;

const orvo::bench::ComparedPair& compared(int tables)
{
    return orvo::bench::comparedPair(tables, &orvo::testsupport::buildGeneratedModelPair);
}

void BM_ConstructAnalysis(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const orvo::bench::ComparedPair& slot = compared(tables);
    if (slot.delta == nullptr || slot.delta->getTableDeltas().size() != static_cast<std::size_t>(tables)) {
        state.SkipWithError("not every table differs");
        return;
    }
    orvo::bench::DiscardingBuffer buffer;
    std::wostream log(&buffer);
    orvo::delta::SyncAnalysisOptions options;
    std::size_t rebuilt = 0;
    std::size_t clusters = 0;
    for (auto _ : state) {
        const orvo::delta::DbBrenix analysis(log, 2, *slot.delta, slot.fixture->deltaOptions(), nullptr,
                                             orvo::schema::DdlOptions(1, 1), options);
        rebuilt = analysis.lists().rebuildTables.size();
        clusters = analysis.lists().rebuildClusters.size();
        benchmark::DoNotOptimize(&analysis);
    }
    state.counters["rebuilt_tables"] = static_cast<double>(rebuilt);
    state.counters["rebuilt_clusters"] = static_cast<double>(clusters);
    orvo::bench::perTable(state, tables);
}

// The analysis log of one construction, captured once per table count.
const std::wstring& analysisLog(int tables)
{
    static std::map<int, std::wstring> logs;
    std::wstring& text = logs[tables];
    if (text.empty()) {
        const orvo::bench::ComparedPair& slot = compared(tables);
        std::wostringstream log;
        const orvo::delta::DbBrenix analysis(log, 2, *slot.delta, slot.fixture->deltaOptions(), nullptr,
                                             orvo::schema::DdlOptions(1, 1), orvo::delta::SyncAnalysisOptions());
        text = std::move(log).str();
    }
    return text;
}

// The floor of the analysis: its finished log written to the same discarding stream in one call.
void BM_WriteLogBytes(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const std::wstring& text = analysisLog(tables);
    orvo::bench::DiscardingBuffer buffer;
    std::wostream log(&buffer);
    for (auto _ : state) {
        log.write(text.data(), static_cast<std::streamsize>(text.size()));
        benchmark::ClobberMemory();
    }
    state.counters["chars_per_table"] = static_cast<double>(text.size()) / tables;
    orvo::bench::perTable(state, tables);
}

void BM_WalkDelta(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const orvo::bench::ComparedPair& slot = compared(tables);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvo::bench::walkDelta(*slot.delta));
    orvo::bench::perTable(state, tables);
}

// The least that any analysis of these tables does however it decides: the walk's reads of each table, and in
// the same pass the lines that name the table and its changed columns and its verdict, then the table's row
// among the affected objects, all through the analysis's buffer.
void BM_WalkAndNameLines(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const orvo::bench::ComparedPair& slot = compared(tables);
    orvo::bench::DiscardingBuffer buffer;
    std::wostream log(&buffer);
    unsigned long seen = 0;
    for (auto _ : state) {
        {
            orvo::delta::LogBuffer lines(log);
            for (const auto& each : slot.delta->getTableDeltas()) {
                const auto& table = static_cast<const orvo::delta::TableDelta&>(*each);
                seen += orvo::bench::walkTable(table);
                lines << L". Determining required action for table " << orvo::delta::quoted(*table.getOld()) << L".\n";
                for (const auto& column : table.getColumnDeltas())
                    lines << L"  . Determining required action for column \"" << column->getOld()->getName()
                          << L"\".\n";
                lines << L"  >> Table is alterable.\n";
            }
            for (const auto& each : slot.delta->getTableDeltas()) {
                const orvo::schema::Table& table = *static_cast<const orvo::delta::TableDelta&>(*each).getOld();
                lines << L"   TABLE     MODIFY   " << table.getSchemaName(nullptr) << L" . " << table.getName()
                      << L'\n';
            }
        }
        benchmark::DoNotOptimize(seen);
        benchmark::ClobberMemory();
    }
    orvo::bench::perTable(state, tables);
}

BENCHMARK(BM_ConstructAnalysis)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WalkDelta)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteLogBytes)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WalkAndNameLines)->Apply(orvo::bench::tableSweep);

} // namespace
