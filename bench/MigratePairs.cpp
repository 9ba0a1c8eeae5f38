/*
 * Builds, once per process, matching pairs of old and new tables whose columns differ in type,
 * length, default or nullability, and writes the row copies between them to a file.
 * writeMigrateFile takes the first pairs from migratePairs and passes each to the given writer,
 * insertSelect or rowLoop, which forwards it to delta::Migrate. A pair holds the new table first
 * and the old one second, and both writers rely on that order.
 */
#include "MigratePairs.h"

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

#include <iterator>
#include <memory>
#include <ostream>

namespace orvo::bench {

namespace {

using sql::Identifier;
namespace dt = schema::datatype;

constexpr int kColumns = 10;

// The old and new type of a column: kept, shortened, converted between families, LOB to LONG, and new columns
// (old type 0) with a default, nullable or NOT NULL.
struct ColumnChange {
    int oldType;
    int newType;
    const wchar_t* defaultText;
    bool nullable;
};

// The order matters: migratePairs rotates the first ten entries over the ordinary columns and
// keeps the final three for the last column. A new plain change therefore belongs before the CLOB
// entry.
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

// The length counts only for the character types; NUMBER is always (10,2) and a timestamp has
// precision 6. CLOB and LONG take the default branch.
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

} // namespace

// The pairs of working and reference tables; at most one LONG per table, in the last column of every fifth table.
const MigratePairs& migratePairs()
{
    static std::unique_ptr<MigratePairs> built;
    if (built)
        return *built;
    built = std::make_unique<MigratePairs>();
    const Identifier owner(L"SCOTT");
    // 13 entries less the three for the last column leaves 10.
    constexpr int kPlainChanges = static_cast<int>(std::size(kChanges)) - 3;
    for (int table_idx = 0; table_idx < kMigrateTables; ++table_idx) {
        const Identifier name(L"TABLE_" + std::to_wstring(table_idx));
        schema::Table& oldTable = built->working.table(owner, name, {});
        schema::Table& newTable = built->reference.table(owner, name, {});
        for (int column_idx = 0; column_idx < kColumns; ++column_idx) {
            // Shifting by the table index gives neighbouring tables different column layouts:
            // column 3 of table 7 takes entry 10 % 10 = 0, NUMBER kept as NUMBER.
            int change = (table_idx + column_idx) % kPlainChanges;
            // Table 5 gets entry 10, CLOB to LONG; table 7 gets 11 + 1 = 12, NUMBER to DATE; table
            // 8 gets 11, NVARCHAR2 to VARCHAR2. Entry 10 must stay out of the rotation, or a table
            // could have two LONG columns.
            if (column_idx == kColumns - 1)
                change = table_idx % 5 == 0 ? kPlainChanges : kPlainChanges + 1 + table_idx % 2;
            const ColumnChange& column = kChanges[change];
            const Identifier columnName(L"COLUMN_" + std::to_wstring(column_idx));
            // An old type of 0 leaves the column out of the working table, so the copy has no
            // source column for it. Old character columns have length 20 and new ones 10, which is
            // what makes the shortened cases.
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

void insertSelect(const delta::Migrate& migrate, std::wostream& out, const schema::Table& newTable,
                  const schema::Table& oldTable)
{
    migrate.writeInsertSelect(out, newTable, newTable.getSchemaName(), newTable.getName(), oldTable,
                              oldTable.getSchemaName(), oldTable.getName(), true, nullptr);
}

// Takes the same parameters as insertSelect, so either can be passed as the writer; writeRowLoop
// itself wants both tables before the names.
void rowLoop(const delta::Migrate& migrate, std::wostream& out, const schema::Table& newTable,
             const schema::Table& oldTable)
{
    migrate.writeRowLoop(out, newTable, oldTable, newTable.getSchemaName(), newTable.getName(),
                         oldTable.getSchemaName(), oldTable.getName(), nullptr);
}

// The count must not exceed kMigrateTables, as the loop does not check it against the number of
// pairs. The first call also builds the pairs.
void writeMigrateFile(const std::string& file, MigrateWriter writer, int tables)
{
    std::unique_ptr<schema::DdlGenerator> generator(schema::DdlGenerator::create(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordLower), L"ORACLE",
        L"9.2.0.8", nullptr));
    generator->setCurrentSchema(Identifier(L"SCOTT"));
    // Works through the generator's raw pointer, so the generator is declared first and destroyed
    // last.
    const auto migrate = delta::Migrate::create(generator.get(), L"9.2.0.8");
    transcode::utf16_ofstream out;
    out.open(std::wstring(file.begin(), file.end()), transcode::kUtf8CodePage, false);
    const auto& all = migratePairs().tables;
    for (auto pair = all.begin(); pair != all.begin() + tables; ++pair)
        writer(*migrate, out, *pair->first, *pair->second);
    out.close();
}

} // namespace orvo::bench
