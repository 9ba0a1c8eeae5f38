// Comparing two generated models of 5,000 to 20,000 tables, the reference one changed in 1% of its tables, and
// two of 5,000 to 100,000 tables in which every table differs, beside a plain walk that pairs the same tables by
// name and reads the same children.
#include "delta/CompareOptions.h"
#include "delta/CompareOptionsFile.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "schema/CheckConstraint.h"
#include "schema/DataType.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/NumericDataType.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/ModelChanges.h"

#include "TableSweep.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvo::schema::Database;
using orvo::schema::Table;
using orvo::sql::Identifier;

// Tables with their columns, constraints and indexes; the rest of the kinds off.
const char kOptions[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<compare-options sync-compatible="0" version="2.3" >
  <tables include="1" comments="1" name="1" column-order="1" primary-key-columns="1" row-dependencies="1" analyzed="1" monitoring="1" >
    <grants include="1" grant-option="1" />
    <columns include="1" name="1" data-type="1" default-value="1" null-expr-is-empty-default="1" />
    <constraints>
      <not-null-constraints include="1" name="1" enabled-status="1" validated="1" deferability="1" initial-defer-state="1" bad="1" rely="1" />
      <check-constraints include="2" name="1" columns="1" enabled-status="1" validated="1" deferability="1" initial-defer-state="1" bad="1" rely="1" search-condition="1" />
      <unique-keys include="2" name="1" columns="1" enabled-status="1" validated="1" deferability="1" initial-defer-state="1" bad="1" rely="1" constraint-type="1" supporting-index="1" />
      <foreign-keys include="2" name="1" columns="1" enabled-status="1" validated="1" deferability="1" initial-defer-state="1" bad="1" rely="1" match-type="1" update-rule="1" delete-rule="1" />
    </constraints>
  </tables>
  <indexes cluster-indexes="1" table-indexes="ALL" name="1" index-type="1" index-columns="1" uniqueness="1" is-reversed="1" is-function-based="1" prefix-length="1" valid-status="1" bitmap-join-index-conditions="1" analyzed="1" monitoring="1" />
  <common case-sensitive-os-files="0" char-length-type="1" nchar-length-type="1" character-length="1" numeric-scale="1" numeric-precision="1" />
  <code-compare-exact />
</compare-options>
)";

// The options are parsed on the first call and kept for the process. In compareModels that first
// call is the self-comparison ahead of the loop, so parsing is never timed.
const orvo::delta::DeltaOptions& options()
{
    static const auto built = [] {
        auto made = std::make_unique<orvo::delta::DeltaOptions>();
        made->setCompareOptions(*orvo::delta::parseCompareOptions(kOptions, std::strlen(kOptions)));
        return made;
    }();
    return *built;
}

using orvo::testsupport::change;

// Every child list the comparison reads, sorted once so that no timed pass pays for the first sort.
void sortChildren(const Database& db)
{
    for (const auto& [schemaName, schema] : db.getSchemas())
        for (const auto& [name, table] : schema->getTables()) {
            // The getters are called for their effect on the table and their results dropped. The
            // argument true matches the one walkPair passes.
            table->getIndexes(true);
            table->getCheckConstraints();
            table->getUniqueKeys();
            table->getForeignKeys();
            table->getTriggers();
            table->getLOBStorages();
            table->getNotNullConstraints();
        }
}

// Owns both sides of a comparison; the benchmarks only lend them out as raw pointers or
// references.
struct Models {
    std::unique_ptr<Database> working;
    std::unique_ptr<Database> reference;
};

// The reference changed in one table in a hundred, or every table differing.
enum class Changed { OnePercent, EveryTable };

// Models are cached per table count and kind of change, so a comparison and its walk over the same
// key read the very same objects. The returned reference stays valid as further sizes are added,
// because std::map does not move its elements. Each pair built stays in memory until the process
// exits.
const Models& models(int tables, Changed changed = Changed::OnePercent)
{
    static std::map<std::pair<int, Changed>, Models> built;
    Models& slot = built[{tables, changed}];
    // The map lookup creates an empty slot for a new key, so a null working model means this pair
    // has yet to be built.
    if (!slot.working) {
        // For one percent, the same generator runs twice with the same count and only the
        // reference is then changed. For every table, the generator supplies both sides itself.
        if (changed == Changed::OnePercent) {
            slot.working = orvo::testsupport::buildGeneratedModel(tables);
            slot.reference = orvo::testsupport::buildGeneratedModel(tables);
            change(*slot.reference, tables);
        } else {
            orvo::testsupport::GeneratedModelPair pair = orvo::testsupport::buildGeneratedModelPair(tables);
            slot.working = std::move(pair.working);
            slot.reference = std::move(pair.reference);
        }
        // Sorting comes after change(), so the lists are ordered as they stand once the reference
        // has been altered.
        sortChildren(*slot.working);
        sortChildren(*slot.reference);
    }
    return slot;
}

// Child lists side by side, by position, each entry's name read on both sides.
template <class List> unsigned long walkList(const List& w, const List& r)
{
    unsigned long seen = 0;
    // Only positions present on both sides are compared; surplus entries count through the sizes
    // alone. Lists of 3 and 2 entries give two name comparisons plus 5, so the result lies between
    // 5 and 7.
    const std::size_t count = w.size() < r.size() ? w.size() : r.size();
    for (std::size_t at = 0; at < count; ++at)
        seen += w[at]->getName() == r[at]->getName();
    return seen + w.size() + r.size();
}

// The sum has no meaning as a measure of difference. It makes the result depend on each value
// read, so that the compiler cannot drop the reads once the caller consumes it.
unsigned long walkPair(const Table& w, const Table& r)
{
    unsigned long seen = 0;
    const unsigned columns = w.getColumnCount() < r.getColumnCount() ? w.getColumnCount() : r.getColumnCount();
    // Column ids start at 1, so the loop includes the count itself. The data type codes are read
    // only when the two names match.
    for (unsigned id = 1; id <= columns; ++id)
        seen += w.getColumn(id)->getName() == r.getColumn(id)->getName() &&
                w.getColumn(id)->getDataTypeCode() == r.getColumn(id)->getDataTypeCode();
    seen += walkList(w.getIndexes(true), r.getIndexes(true));
    const auto& wIndexes = w.getIndexes(true);
    const auto& rIndexes = r.getIndexes(true);
    // walkList has already read the index names; this second pass adds the column counts, again
    // only where both sides have an entry.
    for (std::size_t at = 0; at < wIndexes.size() && at < rIndexes.size(); ++at)
        seen += wIndexes[at]->getColumnCount() == rIndexes[at]->getColumnCount();
    seen += walkList(w.getCheckConstraints(), r.getCheckConstraints());
    const auto& wChecks = w.getCheckConstraints();
    const auto& rChecks = r.getCheckConstraints();
    for (std::size_t at = 0; at < wChecks.size() && at < rChecks.size(); ++at)
        seen += wChecks[at]->getSearchCondition() == rChecks[at]->getSearchCondition();
    seen += walkList(w.getUniqueKeys(), r.getUniqueKeys());
    seen += walkList(w.getForeignKeys(), r.getForeignKeys());
    seen += walkList(w.getTriggers(), r.getTriggers());
    seen += w.getLOBStorages().size() + r.getLOBStorages().size();
    // A table may lack a primary key, so the names and column counts are read only when both sides
    // have one.
    if (w.getPrimaryKey() && r.getPrimaryKey())
        seen += w.getPrimaryKey()->getName() == r.getPrimaryKey()->getName() &&
                w.getPrimaryKey()->getColumnCount() == r.getPrimaryKey()->getColumnCount();
    seen += w.getComment() == r.getComment();
    return seen;
}

// Baseline: the two table maps merged by name, each common pair's children read once.
unsigned long plainWalk(const Database& working, const Database& reference)
{
    // Both models must contain the schema BENCH, since the lookup result is used directly.
    const auto& w = working.getSchema(Identifier(L"BENCH"))->getTables();
    const auto& r = reference.getSchema(Identifier(L"BENCH"))->getTables();
    unsigned long seen = 0;
    auto wi = w.begin();
    auto ri = r.begin();
    // The merge relies on both maps iterating in ascending name order. With A, B, D against A, C,
    // D it pairs A, skips B, skips C and pairs D. The walk is linear in the two sizes and can stop
    // when either map runs out, as no common name can remain.
    while (wi != w.end() && ri != r.end()) {
        if (wi->first < ri->first)
            ++wi;
        else if (ri->first < wi->first)
            ++ri;
        else
            seen += walkPair(*(wi++)->second, *(ri++)->second);
    }
    return seen;
}

void compareModels(benchmark::State& state, Changed changed)
{
    const int tables = static_cast<int>(state.range(0));
    const Models& pair = models(tables, changed);
    // A model compared with itself must give an empty result; otherwise the timed figures would
    // include false differences. This also serves as an untimed first run of the comparison.
    if (orvo::delta::DatabaseDelta::compare(nullptr, nullptr, pair.working.get(), pair.working.get(), options())) {
        state.SkipWithError("a model compared with itself differs");
        return;
    }
    std::size_t deltas = 0;
    for (auto _ : state) {
        // The result goes out of scope at the end of each pass, so destroying it is timed along
        // with the comparison.
        auto result =
            orvo::delta::DatabaseDelta::compare(nullptr, nullptr, pair.working.get(), pair.reference.get(), options());
        if (!result) {
            state.SkipWithError("the changed model compares equal");
            return;
        }
        deltas = result->getTableDeltas().size();
        benchmark::DoNotOptimize(result.get());
    }
    // Only the every-table case has a known count to hold it to: 5,000 tables must give 5,000
    // deltas. For one percent the count is just reported.
    if (changed == Changed::EveryTable && deltas != static_cast<std::size_t>(tables)) {
        state.SkipWithError("not every table differs");
        return;
    }
    state.counters["table_deltas"] = static_cast<double>(deltas);
    orvo::bench::perTable(state, tables);
}

// Overloads the two-database walk above; the argument types decide which one the call in the loop
// reaches.
void plainWalk(benchmark::State& state, Changed changed)
{
    const int tables = static_cast<int>(state.range(0));
    const Models& pair = models(tables, changed);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainWalk(*pair.working, *pair.reference));
    orvo::bench::perTable(state, tables);
}

// The four functions from here on only fix the kind of change, because a registered benchmark
// receives nothing but its state.
void BM_CompareModels(benchmark::State& state)
{
    compareModels(state, Changed::OnePercent);
}

void BM_PlainWalk(benchmark::State& state)
{
    plainWalk(state, Changed::OnePercent);
}

void BM_CompareEveryTableDiffers(benchmark::State& state)
{
    compareModels(state, Changed::EveryTable);
}

void BM_PlainWalkEveryTableDiffers(benchmark::State& state)
{
    plainWalk(state, Changed::EveryTable);
}

// The sweep carried on to 100,000 tables, where a cost growing with the count of differences shows.
void longSweep(benchmark::internal::Benchmark* bench)
{
    // The shared sweep is applied first and the two larger sizes are added to it, so the smaller
    // sizes match those of the one-percent benchmarks.
    orvo::bench::tableSweep(bench);
    bench->Arg(50000)->Arg(100000);
}

// Each comparison is registered ahead of its walk, so in a full run the walk finds its models
// already built and sorted.
BENCHMARK(BM_CompareModels)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_PlainWalk)->Apply(orvo::bench::tableSweep);
// Only the every-table pair gets the long sweep, since there the number of deltas equals the
// number of tables.
BENCHMARK(BM_CompareEveryTableDiffers)->Apply(longSweep);
BENCHMARK(BM_PlainWalkEveryTableDiffers)->Apply(longSweep);

} // namespace
