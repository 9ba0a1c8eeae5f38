// Writing the row copies of 5,000 to 20,000 rebuilt tables of ten columns (INSERT ... SELECT and the PL/SQL row loop)
// through the Oracle 9.2 generator into a UTF-8 file, beside "write the bytes": the same file's bytes written with one
// call and renamed into place.
#include "TableSweep.h"
#include "WriteTheBytes.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "schema/CharacterDataType.h"
#include "schema/DateTimeDataType.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "sync/Migrate.h"
#include "testsupport/ModelBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using orvo::sql::Identifier;
namespace dt = orvo::schema::datatype;
namespace schema = orvo::schema;

// The most tables of the sweep; a smaller size writes the first of them.
constexpr int kTables = 20000;
constexpr int kColumns = 10;

// The old and new type of a column: kept, shortened, converted between families, LOB to LONG, and new columns
// (old type 0) with a default, nullable or NOT NULL.
struct ColumnChange {
    int oldType;
    int newType;
    const wchar_t* defaultText;
    bool nullable;
};

constexpr ColumnChange kChanges[] = {
    {dt::kNumber, dt::kNumber, L"", false},
    {dt::kChar, dt::kChar, L"", true},
    {dt::kNumber, dt::kVarchar2, L"", true},
    {dt::kVarchar2, dt::kNumber, L"", true},
    {dt::kDate, dt::kTimestamp, L"", true},
    {dt::kVarchar2, dt::kVarchar2, L"", true},
    {dt::kDate, dt::kDate, L"", false},
    {0, dt::kChar, L"'N'", false},
    {0, dt::kNumber, L"", true},
    {0, dt::kDate, L"", false},
    {dt::kClob, dt::kLong, L"", true},
    {dt::kNVarchar2, dt::kVarchar2, L"", true},
    {dt::kNumber, dt::kDate, L"", true},
};

schema::DataType* makeType(int code, int length)
{
    const bdt::NInteger none;
    switch (code) {
    case dt::kChar:
    case dt::kVarchar2:
    case dt::kNVarchar2:
        return new schema::CharacterDataType(code, length, false);
    case dt::kNumber:
        return new schema::NumericDataType(code, 10, 2, none);
    case dt::kDate:
        return new schema::DateTimeDataType();
    case dt::kTimestamp:
        return new schema::DateTimeDataType(code, 6);
    default:
        return new schema::SimpleDataType(code);
    }
}

struct Pairs {
    orvo::testsupport::ModelBuilder working;
    orvo::testsupport::ModelBuilder reference;
    std::vector<std::pair<const schema::Table*, const schema::Table*>> tables;
};

// The pairs of working and reference tables; at most one LONG per table, in the last column of every fifth table.
const Pairs& pairs()
{
    static std::unique_ptr<Pairs> built;
    if (built)
        return *built;
    built = std::make_unique<Pairs>();
    const Identifier owner(L"SCOTT");
    constexpr int kPlainChanges = static_cast<int>(std::size(kChanges)) - 3;
    for (int table_idx = 0; table_idx < kTables; ++table_idx) {
        const Identifier name(L"TABLE_" + std::to_wstring(table_idx));
        schema::Table& oldTable = built->working.table(owner, name, {});
        schema::Table& newTable = built->reference.table(owner, name, {});
        for (int column_idx = 0; column_idx < kColumns; ++column_idx) {
            int change = (table_idx + column_idx) % kPlainChanges;
            if (column_idx == kColumns - 1)
                change = table_idx % 5 == 0 ? kPlainChanges : kPlainChanges + 1 + table_idx % 2;
            const ColumnChange& column = kChanges[change];
            const Identifier columnName(L"COLUMN_" + std::to_wstring(column_idx));
            if (column.oldType != 0)
                built->working.column(oldTable, columnName, makeType(column.oldType, 20), true);
            schema::TableColumn& added =
                built->reference.column(newTable, columnName, makeType(column.newType, 10), column.nullable);
            added.setDataDefault(column.defaultText);
        }
        built->tables.emplace_back(&newTable, &oldTable);
    }
    return *built;
}

std::string scratchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvo-migrate-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

using Writer = void (*)(const orvo::delta::Migrate&, std::wostream&, const schema::Table&, const schema::Table&);

void insertSelect(const orvo::delta::Migrate& migrate, std::wostream& out, const schema::Table& newTable,
                  const schema::Table& oldTable)
{
    migrate.writeInsertSelect(out, newTable, newTable.getSchemaName(), newTable.getName(), oldTable,
                              oldTable.getSchemaName(), oldTable.getName(), true, nullptr);
}

void rowLoop(const orvo::delta::Migrate& migrate, std::wostream& out, const schema::Table& newTable,
             const schema::Table& oldTable)
{
    migrate.writeRowLoop(out, newTable, oldTable, newTable.getSchemaName(), newTable.getName(),
                         oldTable.getSchemaName(), oldTable.getName(), nullptr);
}

void writeFile(const std::string& file, Writer writer, int tables)
{
    std::unique_ptr<schema::DdlGenerator> generator(schema::DdlGenerator::create(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordLower), L"ORACLE",
        L"9.2.0.8", nullptr));
    generator->setCurrentSchema(Identifier(L"SCOTT"));
    const auto migrate = orvo::delta::Migrate::create(generator.get(), L"9.2.0.8");
    transcode::utf16_ofstream out;
    out.open(std::wstring(file.begin(), file.end()), 65001, false);
    const auto& all = pairs().tables;
    for (auto pair = all.begin(); pair != all.begin() + tables; ++pair)
        writer(*migrate, out, *pair->first, *pair->second);
    out.close();
}

// The file of each writer and size, written once, as its bytes.
const std::string& fileBytes(Writer writer, int tables)
{
    static std::map<std::pair<Writer, int>, std::string> texts;
    std::string& bytes = texts[{writer, tables}];
    if (bytes.empty()) {
        const std::string file = scratchFile("bytes.sql");
        writeFile(file, writer, tables);
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
    }
    return bytes;
}

void report(benchmark::State& state, Writer writer, int tables)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes(writer, tables).size()));
    orvo::bench::perTable(state, tables);
}

void writeThrough(benchmark::State& state, Writer writer)
{
    const int tables = static_cast<int>(state.range(0));
    fileBytes(writer, tables);
    const std::string file = scratchFile("copies.sql");
    for (auto _ : state)
        writeFile(file, writer, tables);
    std::filesystem::remove(file);
    report(state, writer, tables);
}

void baseline(benchmark::State& state, Writer writer)
{
    const int tables = static_cast<int>(state.range(0));
    const std::string& bytes = fileBytes(writer, tables);
    const std::string file = scratchFile("plain.sql");
    for (auto _ : state) {
        if (!orvo::bench::writeTheBytes(file, bytes))
            state.SkipWithError("write the bytes failed");
    }
    std::filesystem::remove(file);
    report(state, writer, tables);
}

void BM_WriteInsertSelect(benchmark::State& state)
{
    writeThrough(state, insertSelect);
}

void BM_WriteTheInsertBytes(benchmark::State& state)
{
    baseline(state, insertSelect);
}

void BM_WriteRowLoop(benchmark::State& state)
{
    writeThrough(state, rowLoop);
}

void BM_WriteTheRowLoopBytes(benchmark::State& state)
{
    baseline(state, rowLoop);
}

BENCHMARK(BM_WriteInsertSelect)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteTheInsertBytes)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteRowLoop)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteTheRowLoopBytes)->Apply(orvo::bench::tableSweep);

} // namespace
