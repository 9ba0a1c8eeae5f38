// Building, copying and tearing down generated schema models of growing size.
#include "schema/CharacterDataType.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectCounter.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgHeap.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

using orvo::schema::Database;
using orvo::schema::Index;
using orvo::schema::Table;
using orvo::sql::Identifier;
using orvo::sql::QualifiedName;

// Times building, cloning and destroying schema models whose table count is the benchmark
// argument, and compares ObjectCounter with a hand-written walk over the same objects. buildModel
// makes each model through addColumns and addIndex. The build, copy and teardown benchmarks warm
// the allocator first and pause the clock around the work they do not measure. The two counting
// benchmarks only read, so they share one cached model per size.
constexpr int kColumnsPerTable = 10;
constexpr int kTablesPerSchema = 1000;

// Zero-pads the number to six digits, so 42 with prefix TABLE_ gives TABLE_000042. The number may
// have at most six digits, because the pad length is an unsigned subtraction.
std::wstring numbered(const wchar_t* prefix, int number)
{
    std::wstring digits = std::to_wstring(number);
    return prefix + std::wstring(6 - digits.size(), L'0') + digits;
}

void addColumns(Table& table)
{
    for (int column = 1; column <= kColumnsPerTable; ++column) {
        // Odd columns are numbers and even ones are character columns, so C000001 and C000003,
        // which buildModel uses for the keys, have the same type.
        orvo::schema::DataType* type = nullptr;
        if (column % 2 == 1)
            type = new orvo::schema::NumericDataType(orvo::schema::datatype::kNumber, 10, 0, bdt::NInteger());
        else
            type = new orvo::schema::CharacterDataType(orvo::schema::datatype::kVarchar2, 40, false);
        // The last argument is false for C000001 alone, the column of the primary key.
        auto added = std::make_unique<orvo::schema::TableColumn>(&table, numbered(L"C", column), type, column != 1);
        // The unique_ptr lets go only after addColumn has returned, so a throw in between still
        // frees the column.
        table.addColumn(added.get());
        added.release();
    }
}

// The index is created through the database, in the table's own schema, and must then be attached
// to the table as a second step.
Index& addIndex(Database& db, Table& table, const std::wstring& name, const wchar_t* column, bool unique)
{
    Index* index = db.createIndex(table.getSchemaName(nullptr), name);
    index->setIndexType(Index::kNormal);
    index->setUniqueness(unique ? 1 : 0);
    index->addColumn(0, column, false, QualifiedName());
    table.addIndex(index);
    return *index;
}

/// Tables of 10 columns, each with a primary key, a foreign key to the previous table's key and two indexes,
/// in schemas of 1,000 tables.
std::unique_ptr<Database> buildModel(int tableCount)
{
    auto db = Database::create();
    orvo::schema::PrimaryKey* previousKey = nullptr;
    for (int number = 0; number < tableCount; ++number) {
        // Integer division groups the tables: 0 to 999 fall in SCHEMA_000000, table 1000 starts
        // SCHEMA_000001, and 5,000 tables make five schemas.
        const Identifier owner(numbered(L"SCHEMA_", number / kTablesPerSchema));
        const std::wstring name = numbered(L"TABLE_", number);
        db->getOrCreateSchema(owner)->setType(orvo::schema::Schema::kCore);
        Table* table = db->createTable(owner, name);
        table->setOrganization(std::make_unique<orvo::schema::TableOrgHeap>().release());
        addColumns(*table);

        auto key = std::make_unique<orvo::schema::PrimaryKey>(table, name + L"_PK", false, 0, true, false, false);
        key->addColumn(L"C000001");
        key->setSupportingIndex(QualifiedName(owner, name + L"_PK"));
        // Kept as a raw pointer because release() empties the unique_ptr, while the foreign key
        // below and the next table still need this key.
        orvo::schema::PrimaryKey* placedKey = key.get();
        table->setPrimaryKey(key.release());
        // Carries the same owner and name as the supporting index set on the key above, so the two
        // must change together.
        addIndex(*db, *table, name + L"_PK", L"C000001", true);

        // Table 0 has no predecessor and refers to its own key; table 1000 refers to the key of
        // table 999, which lies in another schema.
        auto foreignKey = std::make_unique<orvo::schema::ForeignKey>(table, name + L"_FK", false, true, 0, true, false,
                                                                     false, 0, 0, 0);
        foreignKey->addColumn(L"C000003");
        (previousKey ? previousKey : placedKey)->addReferencingKey(foreignKey.get());
        // The same foreign key object is now registered twice, with the key it refers to and with
        // its own table.
        table->addForeignKey(foreignKey.get());
        foreignKey.release();
        addIndex(*db, *table, name + L"_FK_IX", L"C000003", false);
        previousKey = placedKey;
    }
    return db;
}

// A first model of the size makes the allocator take its memory from the system, so that no timed pass pays
// for that alone.
void warmUp(int tableCount)
{
    // The temporary model lives until the end of the statement, so model and clone exist at once,
    // as they do in BM_CopyModel.
    buildModel(tableCount)->clone().reset();
}

void BM_BuildModel(benchmark::State& state)
{
    const auto tableCount = static_cast<int>(state.range(0));
    warmUp(tableCount);
    for (auto _ : state) {
        auto db = buildModel(tableCount);
        benchmark::DoNotOptimize(db.get());
        state.PauseTiming();
        // Reset by hand while the clock is paused; left to the end of the scope, the teardown
        // would be timed.
        db.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_CopyModel(benchmark::State& state)
{
    warmUp(static_cast<int>(state.range(0)));
    // Built once before the loop, so each pass clones the same unchanged source.
    const auto source = buildModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto copy = source->clone();
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_TeardownModel(benchmark::State& state)
{
    const auto tableCount = static_cast<int>(state.range(0));
    warmUp(tableCount);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = buildModel(tableCount);
        state.ResumeTiming();
        // The only model work inside the timed stretch, the mirror image of BM_BuildModel.
        db.reset();
    }
    state.SetComplexityN(state.range(0));
}

const Database& countedModel(int tableCount)
{
    // Static, so the model outlives a single call: the library may run a benchmark function
    // several times, and both counting benchmarks use the same sizes.
    static std::map<int, std::unique_ptr<Database>> models;
    auto& slot = models[tableCount];
    if (!slot)
        slot = buildModel(tableCount);
    return *slot;
}

void perTable(benchmark::State& state)
{
    // The inverted rate reads as time per table: a pass of 1 ms over 5,000 tables shows as 200 ns.
    state.counters["per_table"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ObjectCounter(benchmark::State& state)
{
    const Database& db = countedModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Constructed anew in each pass, so its construction is part of the measured time.
        const orvo::schema::ObjectCounter counter(&db, nullptr);
        benchmark::DoNotOptimize(counter.getTableIndexCount());
    }
    perTable(state);
}

// Baseline: a plain walk over the same objects, every schema, table and index visited once.
void BM_PlainWalk(benchmark::State& state)
{
    const Database& db = countedModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // buildModel adds two kNormal indexes per table and no triggers of its own, so those
        // indexes bring 10,000 to the count at 5,000 tables.
        std::size_t count = 0;
        for (const auto& schema : db.getSchemas()) {
            for (const auto& table : schema.second->getTables()) {
                count += table.second->getTriggers().size();
                for (const Index* index : table.second->getIndexes(false))
                    count += index->getIndexType() == Index::kLob ? 2 : 1;
            }
        }
        benchmark::DoNotOptimize(count);
    }
    perTable(state);
}

BENCHMARK(BM_ObjectCounter)->ArgName("tables")->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWalk)->ArgName("tables")->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_BuildModel)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CopyModel)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Complexity(benchmark::oN);
// The minimum time counts only the unpaused teardown, so a run lasts much longer than a second on
// the wall clock.
BENCHMARK(BM_TeardownModel)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Complexity(benchmark::oN);

} // namespace
