// Constructing the synchronisation analysis on the delta of two generated models of 5,000 to 20,000 tables in
// which every table differs (one in ten rebuilt, one in 25 clustered), the log going nowhere, beside one walk
// over the same delta that visits every child delta and reads its flags.
#include "ddl/DdlOptions.h"
#include "delta/CkDelta.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/FkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/UkDelta.h"
#include "sync/DbBrenix.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/GeneratedModel.h"

#include "TableSweep.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <ostream>
#include <streambuf>

namespace {

using orvo::delta::DatabaseDelta;

// A wide stream buffer that takes every character and keeps none.
class DiscardingBuffer : public std::wstreambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char_type*, std::streamsize count) override { return count; }
};

struct Compared {
    std::unique_ptr<orvo::testsupport::DeltaFixture> fixture;
    const DatabaseDelta* delta = nullptr;
};

const Compared& compared(int tables)
{
    static std::map<int, Compared> built;
    Compared& slot = built[tables];
    if (!slot.fixture) {
        orvo::testsupport::GeneratedModelPair pair = orvo::testsupport::buildGeneratedModelPair(tables);
        slot.fixture =
            std::make_unique<orvo::testsupport::DeltaFixture>(std::move(pair.working), std::move(pair.reference));
        slot.delta = slot.fixture->compare();
    }
    return slot;
}

unsigned long flag(const bdt::Boolean& value)
{
    return value.isNull() ? 0 : (value.isTrue() ? 2 : 1);
}

// Baseline: every table and cluster delta and each of its child deltas, a few flags of each read.
unsigned long walkDelta(const DatabaseDelta& delta)
{
    unsigned long seen = 0;
    for (const auto& each : delta.getClusterDeltas()) {
        const auto& cluster = static_cast<const orvo::delta::ClusterDelta&>(*each);
        seen += flag(cluster.getNameDiffers()) + cluster.getColumnDeltas().size();
    }
    for (const auto& each : delta.getTableDeltas()) {
        const auto& table = static_cast<const orvo::delta::TableDelta&>(*each);
        seen += flag(table.getNameDiffers()) + flag(table.getOrganizationTypeDiffers()) +
                flag(table.getColumnOrderDiffers()) + (table.getOrganizationDelta() != nullptr);
        seen += table.getExtraColumns().size() + table.getAbsentColumns().size();
        for (const auto& column : table.getColumnDeltas())
            seen += flag(column->getNameDiffers()) + (column->getDataTypeDelta() != nullptr) +
                    static_cast<unsigned long>(column->getNotNullState() + 1);
        seen += table.getExtraIndexes().size() + table.getAbsentIndexes().size();
        for (const auto& index : table.getIndexDeltas())
            seen += flag(index->getNameDiffers()) + flag(index->getIndexTypeDiffers()) + index->anyDiffers();
        seen += table.getExtraCheckConstraints().size() + table.getAbsentCheckConstraints().size();
        for (const auto& check : table.getCheckConstraintDeltas())
            seen += flag(check->getNameDiffers()) + flag(check->getSearchConditionDiffers());
        seen += table.getAbsentUniqueKeys().size() + table.getEquivalentUniqueKeys().size();
        for (const auto& key : table.getUniqueKeyDeltas())
            seen += flag(key->getNameDiffers()) + flag(key->getEnabledDiffers());
        seen += table.getAbsentForeignKeys().size();
        for (const auto& key : table.getForeignKeyDeltas())
            seen += flag(key->getNameDiffers()) + flag(key->getEnabledDiffers());
    }
    return seen;
}

void BM_ConstructAnalysis(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const Compared& slot = compared(tables);
    if (slot.delta == nullptr || slot.delta->getTableDeltas().size() != static_cast<std::size_t>(tables)) {
        state.SkipWithError("not every table differs");
        return;
    }
    DiscardingBuffer buffer;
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

void BM_WalkDelta(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const Compared& slot = compared(tables);
    for (auto _ : state)
        benchmark::DoNotOptimize(walkDelta(*slot.delta));
    orvo::bench::perTable(state, tables);
}

BENCHMARK(BM_ConstructAnalysis)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WalkDelta)->Apply(orvo::bench::tableSweep);

} // namespace
