// The converting select, INSERT ... SELECT, the PL/SQL row loop and the classification of new columns.
#include "sync/Migrate.h"

#include "ddl/DdlGenerator.h"
#include "schema/ColumnList.h"
#include "schema/DataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "sync/Migrate_Internal.h"
#include "sync/Migrate_Stage.h"

#include <iterator>
#include <ostream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace orvo::delta {

namespace {

namespace dt = schema::datatype;
using migrate::forEachEntry;

// A range test, so it relies on the numeric type codes lying together between kNumber and
// kBinaryDouble. A code of another kind placed among them would get to_number(null) as its null in
// the select list.
bool isNumeric(int code)
{
    return code >= dt::kNumber && code <= dt::kBinaryDouble;
}

// The value of a new NOT NULL column without default; null when its type has none. The flag tells a keyword.
struct Placeholder {
    const wchar_t* text;
    bool keyword;
};

// Gives a value the NOT NULL column can take. Oracle treats an empty string as null, hence the
// single blank for character types. Texts with words in them carry the flag, so that writeKeyword
// writes them; ' ' and 0 hold no word and are put as they stand.
Placeholder placeholderOf(int code)
{
    switch (code) {
    case dt::kChar:
    case dt::kCharVarying:
    case dt::kVarchar2:
    case dt::kLong:
    case dt::kClob:
        return {L"' '", false};
    case dt::kNChar:
    case dt::kNCharVarying:
    case dt::kNVarchar2:
    case dt::kNClob:
        return {L"n' '", true};
    case dt::kNumber:
    case dt::kInteger:
    case dt::kFloat:
    case dt::kBinaryFloat:
    case dt::kBinaryDouble:
        return {L"0", false};
    case dt::kRowid:
    case dt::kURowid:
        return {L"rowid", true};
    case dt::kRaw:
    case dt::kLongRaw:
    case dt::kBlob:
        return {L"hextoraw('00')", true};
    case dt::kBFile:
        return {L"bfilename('','')", true};
    case dt::kDate:
        return {L"sysdate", true};
    case dt::kTimestamp:
    case dt::kTimestampTz:
    case dt::kTimestampLtz:
        return {L"systimestamp", true};
    case dt::kIntervalYM:
        return {L"interval '0-0' year to month", true};
    case dt::kIntervalDS:
        return {L"interval '0 00:00:00' day to second", true};
    default:
        return {nullptr, false};
    }
}

// The number's decimal digits, placed at the end of `digits`.
std::wstring_view decimalText(int value, wchar_t (&digits)[16])
{
    // Filled backwards from the end, since the last digit comes first. The result is a view into
    // the caller's array and lasts only as long as that does.
    wchar_t* const end = std::end(digits);
    wchar_t* first = end;
    // Widened before the sign is turned, since the lowest int has no positive counterpart in int.
    auto magnitude = static_cast<unsigned>(value < 0 ? -static_cast<long long>(value) : value);
    // The body runs before the test so that 0 still gives one digit.
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = L'-';
    return {first, static_cast<std::size_t>(end - first)};
}

// Calls `visit(newColumn, oldColumn or null, first)` for each column of the new table.
template <typename Visit>
void forEachNewColumn(const schema::Table& newTable, const schema::Table& oldTable, const IdentMap* columnRenames,
                      Visit visit)
{
    migrate::OldColumnFinder oldColumns(oldTable);
    unsigned position = 0;
    forEachEntry(newTable.getColumns(), [&](const schema::ColumnObject& entry, bool first) {
        // Counted before the cast can skip an entry, and from 1: find() takes position - 1 as an
        // index, which would wrap round for 0.
        ++position;
        // A table's columns are table columns: the exact type is checked before the general cast.
        const auto* column = typeid(entry) == typeid(schema::TableColumn)
                                 ? static_cast<const schema::TableColumn*>(&entry)
                                 : dynamic_cast<const schema::TableColumn*>(&entry);
        if (column == nullptr)
            return;
        // The map is asked with the new name and gives the old one, so renames must be keyed by
        // the new column name.
        const sql::Identifier& oldName = sql::mapIdentifier(column->getName(), columnRenames);
        visit(*column, oldColumns.find(oldName, position), first);
    });
}

} // namespace

// Writes an expression and an alias for each new column. The source is chosen in a fixed order:
// the old column, the column's own default, a null if allowed, a placeholder by type, and last a
// null with a remark. So a nullable new column that has a default gets the default. writeRowLoop
// picks its commit interval by the count returned.
int Migrate::writeSelectList(std::wostream& target, const schema::Table& newTable, const schema::Table& oldTable,
                             bool toLob, int indent, const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    const migrate::Output out(os, *stage_);
    static constexpr const char* kOperation = "writeSelectList";
    // The separator and " as " are the same for every column: made once. A column's name is written by the
    // generator once, for the old column of the same name and after " as ".
    migrate::ShortText separator;
    if (indent == 0) {
        separator.append(L", ");
    } else {
        separator.append(L",\n");
        separator.append(indent, L' ');
    }
    const migrate::ShortText as(keywordText(L" as "));
    // Where each name went, for the row loop's values.
    migrate::TextBuffer* const direct = stage_->keepNames ? out.direct() : nullptr;
    std::vector<std::pair<std::size_t, std::size_t>>& names = stage_->names;
    names.clear();
    // Null until the list is known to be full, so that a writer ended by an exception leaves no
    // half-filled list marked as usable.
    stage_->namesOf = nullptr;
    int longCount = 0;
    forEachNewColumn(newTable, oldTable, columnRenames,
                     [&](const schema::TableColumn& column, const schema::TableColumn* oldColumn, bool first) {
                         migrate::requireSafeColumn(kOperation, column);
                         if (!first)
                             out.put(separator.view());
                         const int code = column.getDataTypeCode();
                         // The name as the generator writes it, when the old column of the same name has used it.
                         std::wstring_view name;
                         if (oldColumn != nullptr) {
                             migrate::requireSafeColumn(kOperation, *oldColumn);
                             // Only an equal name can be reused for the alias. After a rename
                             // `name` stays empty, and the generator writes the new name below.
                             if (migrate::sameName(oldColumn->getName(), column.getName()))
                                 name = identifierText(column.getName());
                             writeConversion(out, *oldColumn, column, toLob, longCount, name);
                         } else if (!column.getDataDefault().empty()) {
                             migrate::requireSafeDefault(kOperation, column);
                             out.put(column.getDataDefault());
                             out.put(L" /* <-- Using default */");
                         } else if (column.isNullable()) {
                             // A bare null counts as character data in Oracle, so numbers and
                             // dates get a null of their own type.
                             generator_->writeKeyword(os, isNumeric(code)     ? L"to_number(null)"
                                                          : code == dt::kDate ? L"to_date(null)"
                                                                              : L"null");
                         } else if (const Placeholder placeholder = placeholderOf(code); placeholder.text != nullptr) {
                             if (placeholder.keyword)
                                 generator_->writeKeyword(os, placeholder.text);
                             else
                                 out.put(placeholder.text);
                         } else {
                             generator_->writeKeyword(os, L"null");
                             out.put(L" /* Cannot determine a suitable default for non null datatype ");
                             if (!column.hasNoDataType())
                                 generator_->writeDataType(os, column.getDataType());
                             out.put(L" */");
                         }
                         out.put(as.view());
                         // An offset is kept, not a pointer, because the buffer moves its text
                         // when it grows. The size is read again after the name: 40 before and 46
                         // after give the pair (40, 6).
                         const std::size_t nameAt = direct != nullptr ? direct->text().size() : 0;
                         if (name.empty())
                             generator_->writeIdentifier(os, column.getName());
                         else
                             out.put(name);
                         if (direct != nullptr)
                             names.emplace_back(nameAt, direct->text().size() - nameAt);
                     });
    const schema::ColumnList& columns = newTable.getColumns();
    // An entry skipped because it is no table column makes the counts differ, and then the names
    // are not offered: they could no longer be matched to columns by position.
    if (direct != nullptr && names.size() == columns.getColumnCount() && columns.isComplete())
        stage_->namesOf = &columns;
    staged.finish();
    return longCount;
}

int Migrate::writeSelect(std::wostream& target, const schema::Table& newTable, const schema::Table& oldTable,
                         const sql::Identifier& sourceSchema, const sql::Identifier& sourceName, bool toLob, int indent,
                         const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    const migrate::Output out(os, *stage_);
    migrate::requireSafeTableName("writeSelect", sourceSchema, sourceName);
    generator_->writeKeyword(os, L"select");
    int longCount = 0;
    // A negative indent is passed on as 0, because writeSelectList takes only 0 as the one-line
    // form.
    if (indent <= 0) {
        out.put(L" ");
        longCount = writeSelectList(os, newTable, oldTable, toLob, 0, columnRenames);
        out.put(L" ");
    } else {
        out.put(L"\n");
        // The list goes two blanks deeper than the select, and "from" returns to the select's own
        // indent. With 6, as writeRowLoop passes, columns start after 8 blanks and "from" after 6.
        out.blanks(indent + 2);
        longCount = writeSelectList(os, newTable, oldTable, toLob, indent + 2, columnRenames);
        out.put(L"\n");
        out.blanks(indent);
    }
    generator_->writeKeyword(os, L"from ");
    generator_->writeQualifiedName(os, sourceSchema, sourceName);
    staged.finish();
    return longCount;
}

// INSERT ... SELECT pairs columns by position, not by alias. The name list and the select list
// must therefore run through the same newTable columns in the same order; changing one alone would
// put values into the wrong columns.
void Migrate::writeInsertSelect(std::wostream& target, const schema::Table& newTable,
                                const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                                const schema::Table& oldTable, const sql::Identifier& sourceSchema,
                                const sql::Identifier& sourceName, bool append, const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    const migrate::Output out(os, *stage_);
    static constexpr const char* kOperation = "writeInsertSelect";
    migrate::requireSafeTableName(kOperation, targetSchema, targetName);
    migrate::requireSafeColumns(kOperation, targetSchema, targetName, newTable.getColumns());

    generator_->writeKeyword(os, L"Insert");
    // Oracle reads a hint only right after the statement's first keyword, so it has to stand
    // between Insert and into.
    if (append)
        out.put(L" /*+ APPEND */");
    generator_->writeKeyword(os, L" into ");
    generator_->writeQualifiedName(os, targetSchema, targetName);
    out.put(L"\n  ( ");
    generator_->writeColumnNameList(os, newTable.getColumns(), 4, 1, 0);
    out.put(L" )\n  ");
    writeSelect(os, newTable, oldTable, sourceSchema, sourceName, true, 2, columnRenames);
    generator_->writeStatementEnd(os);
    staged.finish();
}

// Writes a PL/SQL block that runs the converting select as a cursor loop and inserts one row per
// turn. The select's aliases become the fields of the loop record, from which the values are
// taken.
void Migrate::writeRowLoop(std::wostream& target, const schema::Table& newTable, const schema::Table& oldTable,
                           const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                           const sql::Identifier& sourceSchema, const sql::Identifier& sourceName,
                           const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    const migrate::Output out(os, *stage_);
    static constexpr const char* kOperation = "writeRowLoop";
    migrate::requireSafeTableName(kOperation, targetSchema, targetName);
    migrate::requireSafeColumns(kOperation, targetSchema, targetName, newTable.getColumns());

    static const sql::Identifier kCounter(L"COUNT$");
    static const sql::Identifier kRecord(L"ROW$");
    const migrate::ShortText counterText(identifierText(kCounter));
    const std::wstring_view counter = counterText.view();

    generator_->writeKeyword(os, L"Declare\n  ");
    out.put(counter);
    generator_->writeKeyword(os, L" number := 0;\nBegin\n  For ");
    generator_->writeIdentifier(os, kRecord);
    generator_->writeKeyword(os, L" in");
    out.put(cursorBreak_);
    generator_->writeKeyword(os, L"  ( ");
    // Set only now, because the StagedOutput above clears the flag when it takes the stage.
    // writeSelect and writeSelectList then find the stage busy and leave the flag alone.
    stage_->keepNames = true;
    const int longCount = writeSelect(os, newTable, oldTable, sourceSchema, sourceName, false, 6, columnRenames);
    stage_->keepNames = false;
    const int interval = longCount > 0 ? rowsPerCommitLong_ : rowsPerCommit_;
    generator_->writeKeyword(os, L" )\n  Loop\n    Insert into ");
    generator_->writeQualifiedName(os, targetSchema, targetName);
    out.put(L"\n      ( ");
    generator_->writeColumnNameList(os, newTable.getColumns(), 8, 1, 0);
    generator_->writeKeyword(os, L" )\n    values\n      ( ");
    writeValuesList(os, newTable.getColumns(), kRecord, 6);
    out.put(L" );\n    ");
    out.put(counter);
    out.put(L" := ");
    out.put(counter);
    out.put(L" + 1;\n");
    // With an interval of 500 and 1200 rows, the block commits after rows 500 and 1000, and the
    // Commit after the loop keeps the last 200. An interval of 0 leaves just that last Commit, as
    // Oracle's mod(n, 0) is n.
    generator_->writeKeyword(os, L"    If mod(");
    out.put(counter);
    out.put(L",");
    wchar_t digits[16];
    out.put(decimalText(interval, digits));
    generator_->writeKeyword(os, L") = 0 then\n      Commit;\n    End If;\n  End Loop;\n  Commit;\nEnd;\n");
    generator_->writeBlockEnd(os);
    staged.finish();
}

// Follows the order of choice in writeSelectList, so a change to one must be made in the other. An
// entry already there for a column is replaced; those for other names stay, as the map is not
// cleared.
void Migrate::classifyColumns(const schema::Table& newTable, const schema::Table& oldTable,
                              std::map<sql::Identifier, ColumnCopyKind>& kinds, const IdentMap* columnRenames) const
{
    forEachNewColumn(newTable, oldTable, columnRenames,
                     [&](const schema::TableColumn& column, const schema::TableColumn* oldColumn, bool) {
                         // Remains for a NOT NULL column with neither an old column nor a default,
                         // even if placeholderOf has no value for its type.
                         ColumnCopyKind kind = ColumnCopyKind::Placeholder;
                         // The kind of the conversion writeColumnConversion would write.
                         if (oldColumn != nullptr)
                             kind = migrate::conversionKind(*oldColumn, column, true);
                         else if (!column.getDataDefault().empty())
                             kind = ColumnCopyKind::NewDefault;
                         else if (column.isNullable())
                             kind = ColumnCopyKind::Converted;
                         kinds[column.getName()] = kind;
                     });
}

// Returns columns of the old table, in the order of the new one. The pointers belong to oldTable
// and must not outlive it. A new column without an old one is left out, having nothing to convert.
std::vector<const schema::TableColumn*> Migrate::unconvertedColumns(const schema::Table& newTable,
                                                                    const schema::Table& oldTable,
                                                                    const IdentMap* columnRenames) const
{
    std::vector<const schema::TableColumn*> columns;
    forEachNewColumn(newTable, oldTable, columnRenames,
                     [&](const schema::TableColumn& column, const schema::TableColumn* oldColumn, bool) {
                         if (oldColumn != nullptr && migrate::isUnconverted(*oldColumn, column))
                             columns.push_back(oldColumn);
                     });
    return columns;
}

} // namespace orvo::delta
