// The converting select, INSERT ... SELECT, the PL/SQL row loop and the classification of new columns.
#include "sync/Migrate.h"

#include "ddl/DdlGenerator.h"
#include "schema/ColumnList.h"
#include "schema/DataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "sync/Migrate_Internal.h"
#include "sync/Migrate_Stage.h"

#include <ostream>
#include <string>
#include <typeinfo>

namespace orvo::delta {

namespace {

namespace dt = schema::datatype;
using migrate::forEachEntry;
using migrate::put;
using migrate::writeBlanks;

bool isNumeric(int code)
{
    return code >= dt::kNumber && code <= dt::kBinaryDouble;
}

// The value of a new NOT NULL column without default; null when its type has none. The flag tells a keyword.
struct Placeholder {
    const wchar_t* text;
    bool keyword;
};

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

// Calls `visit(newColumn, oldColumn or null, first)` for each column of the new table.
template <typename Visit>
void forEachNewColumn(const schema::Table& newTable, const schema::Table& oldTable, const IdentMap* columnRenames,
                      Visit visit)
{
    migrate::OldColumnFinder oldColumns(oldTable);
    unsigned position = 0;
    forEachEntry(newTable.getColumns(), [&](const schema::ColumnObject& entry, bool first) {
        ++position;
        // A table's columns are table columns: the exact type is checked before the general cast.
        const auto* column = typeid(entry) == typeid(schema::TableColumn)
                                 ? static_cast<const schema::TableColumn*>(&entry)
                                 : dynamic_cast<const schema::TableColumn*>(&entry);
        if (column == nullptr)
            return;
        const sql::Identifier& oldName = sql::mapIdentifier(column->getName(), columnRenames);
        visit(*column, oldColumns.find(oldName, position), first);
    });
}

} // namespace

int Migrate::writeSelectList(std::wostream& target, const schema::Table& newTable, const schema::Table& oldTable,
                             bool toLob, int indent, const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    static constexpr const char* kOperation = "writeSelectList";
    int longCount = 0;
    forEachNewColumn(newTable, oldTable, columnRenames,
                     [&](const schema::TableColumn& column, const schema::TableColumn* oldColumn, bool first) {
                         migrate::requireSafeColumn(kOperation, column);
                         if (!first) {
                             if (indent == 0) {
                                 put(os, L", ");
                             } else {
                                 put(os, L",\n");
                                 writeBlanks(os, indent);
                             }
                         }
                         const int code = column.getDataTypeCode();
                         if (oldColumn != nullptr) {
                             migrate::requireSafeColumn(kOperation, *oldColumn);
                             writeColumnConversion(os, *oldColumn, column, toLob, longCount);
                         } else if (!column.getDataDefault().empty()) {
                             migrate::requireSafeDefault(kOperation, column);
                             put(os, column.getDataDefault());
                             put(os, L" /* <-- Using default */");
                         } else if (column.isNullable()) {
                             generator_->writeKeyword(os, isNumeric(code)     ? L"to_number(null)"
                                                          : code == dt::kDate ? L"to_date(null)"
                                                                              : L"null");
                         } else if (const Placeholder placeholder = placeholderOf(code); placeholder.text != nullptr) {
                             if (placeholder.keyword)
                                 generator_->writeKeyword(os, placeholder.text);
                             else
                                 put(os, placeholder.text);
                         } else {
                             generator_->writeKeyword(os, L"null");
                             put(os, L" /* Cannot determine a suitable default for non null datatype ");
                             if (!column.hasNoDataType())
                                 generator_->writeDataType(os, column.getDataType());
                             put(os, L" */");
                         }
                         generator_->writeKeyword(os, L" as ");
                         generator_->writeIdentifier(os, column.getName());
                     });
    staged.finish();
    return longCount;
}

int Migrate::writeSelect(std::wostream& target, const schema::Table& newTable, const schema::Table& oldTable,
                         const sql::Identifier& sourceSchema, const sql::Identifier& sourceName, bool toLob, int indent,
                         const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    migrate::requireSafeTableName("writeSelect", sourceSchema, sourceName);
    generator_->writeKeyword(os, L"select");
    int longCount = 0;
    if (indent <= 0) {
        put(os, L" ");
        longCount = writeSelectList(os, newTable, oldTable, toLob, 0, columnRenames);
        put(os, L" ");
    } else {
        put(os, L"\n");
        writeBlanks(os, indent + 2);
        longCount = writeSelectList(os, newTable, oldTable, toLob, indent + 2, columnRenames);
        put(os, L"\n");
        writeBlanks(os, indent);
    }
    generator_->writeKeyword(os, L"from ");
    generator_->writeQualifiedName(os, sourceSchema, sourceName);
    staged.finish();
    return longCount;
}

void Migrate::writeInsertSelect(std::wostream& target, const schema::Table& newTable,
                                const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                                const schema::Table& oldTable, const sql::Identifier& sourceSchema,
                                const sql::Identifier& sourceName, bool append, const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    static constexpr const char* kOperation = "writeInsertSelect";
    migrate::requireSafeTableName(kOperation, targetSchema, targetName);
    migrate::requireSafeColumns(kOperation, targetSchema, targetName, newTable.getColumns());

    generator_->writeKeyword(os, L"Insert");
    if (append)
        put(os, L" /*+ APPEND */");
    generator_->writeKeyword(os, L" into ");
    generator_->writeQualifiedName(os, targetSchema, targetName);
    put(os, L"\n  ( ");
    generator_->writeColumnNameList(os, newTable.getColumns(), 4, 1, 0);
    put(os, L" )\n  ");
    writeSelect(os, newTable, oldTable, sourceSchema, sourceName, true, 2, columnRenames);
    generator_->writeStatementEnd(os);
    staged.finish();
}

void Migrate::writeRowLoop(std::wostream& target, const schema::Table& newTable, const schema::Table& oldTable,
                           const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                           const sql::Identifier& sourceSchema, const sql::Identifier& sourceName,
                           const IdentMap* columnRenames) const
{
    migrate::StagedOutput staged(*stage_, target);
    std::wostream& os = staged.stream();
    static constexpr const char* kOperation = "writeRowLoop";
    migrate::requireSafeTableName(kOperation, targetSchema, targetName);
    migrate::requireSafeColumns(kOperation, targetSchema, targetName, newTable.getColumns());

    static const sql::Identifier kCounter(L"COUNT$");
    static const sql::Identifier kRecord(L"ROW$");
    const migrate::TextCopy counterText(identifierText(kCounter));
    const std::wstring_view counter = counterText.view();

    generator_->writeKeyword(os, L"Declare\n  ");
    put(os, counter);
    generator_->writeKeyword(os, L" number := 0;\nBegin\n  For ");
    generator_->writeIdentifier(os, kRecord);
    generator_->writeKeyword(os, L" in");
    put(os, cursorBreak_);
    generator_->writeKeyword(os, L"  ( ");
    const int longCount = writeSelect(os, newTable, oldTable, sourceSchema, sourceName, false, 6, columnRenames);
    const int interval = longCount > 0 ? rowsPerCommitLong_ : rowsPerCommit_;
    generator_->writeKeyword(os, L" )\n  Loop\n    Insert into ");
    generator_->writeQualifiedName(os, targetSchema, targetName);
    put(os, L"\n      ( ");
    generator_->writeColumnNameList(os, newTable.getColumns(), 8, 1, 0);
    generator_->writeKeyword(os, L" )\n    values\n      ( ");
    writeValuesList(os, newTable.getColumns(), kRecord, 6);
    put(os, L" );\n    ");
    put(os, counter);
    put(os, L" := ");
    put(os, counter);
    put(os, L" + 1;\n");
    generator_->writeKeyword(os, L"    If mod(");
    put(os, counter);
    put(os, L",");
    put(os, std::to_wstring(interval));
    generator_->writeKeyword(os, L") = 0 then\n      Commit;\n    End If;\n  End Loop;\n  Commit;\nEnd;\n");
    generator_->writeBlockEnd(os);
    staged.finish();
}

void Migrate::classifyColumns(const schema::Table& newTable, const schema::Table& oldTable,
                              std::map<sql::Identifier, ColumnCopyKind>& kinds, const IdentMap* columnRenames) const
{
    // The conversion's text is not wanted: a stream without a buffer drops it.
    std::wostream discard(nullptr);
    int longCount = 0;
    forEachNewColumn(newTable, oldTable, columnRenames,
                     [&](const schema::TableColumn& column, const schema::TableColumn* oldColumn, bool) {
                         ColumnCopyKind kind = ColumnCopyKind::Placeholder;
                         if (oldColumn != nullptr)
                             kind = writeColumnConversion(discard, *oldColumn, column, true, longCount);
                         else if (!column.getDataDefault().empty())
                             kind = ColumnCopyKind::NewDefault;
                         else if (column.isNullable())
                             kind = ColumnCopyKind::Converted;
                         kinds[column.getName()] = kind;
                     });
}

} // namespace orvo::delta
