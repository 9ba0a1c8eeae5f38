// CREATE TABLE of relational tables for every Oracle release: column list, column definitions, inline keys.
#include "ddl/DdlGen_Oracle.h"

#include "foundation/util/CaseWriter.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/DataType.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOfType.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartitioning.h"
#include "schema/XmlTypeTable.h"

#include <algorithm>
#include <ostream>
#include <typeinfo>
#include <vector>

namespace orvo::schema {

namespace {

// Calls `visit` with the table's columns in position order; a position that holds no column is skipped. The
// list is read directly: a table's columns are TableColumns, and only another class goes through the table,
// which refuses it.
template <typename Visit> void forEachColumn(const Table& table, Visit visit)
{
    const ColumnList& list = table.getColumns();
    const unsigned count = list.getColumnCount();
    // Positions count from 1 up to and including the column count, so a loop from 0 would miss the
    // last column.
    for (unsigned position = 1; position <= count; ++position) {
        const ColumnObject* const column = list.entryAt(position);
        // This test must stay ahead of typeid, which throws when it is applied to a dereferenced
        // null pointer of a polymorphic class.
        if (column == nullptr)
            continue;
        visit(typeid(*column) == typeid(TableColumn) ? static_cast<const TableColumn*>(column)
                                                     : table.getColumn(position));
    }
}

} // namespace

// All checks run before the first character of the statement, so a refused table leaves only its
// warning and never half a CREATE. The names and texts checked depend on flags, so the same flags
// must reach both the check and the writers. A table of another type returns without a warning.
void DdlGen_Oracle::writeCreateRelationalTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                                               const ColumnList* columns, int columnsNotNullMode)
{
    if (table.getTableType() != tabletype::kRelational)
        return;
    if (!checkTableTexts(out, table, flags))
        return;
    const int indent = workingIndent();
    writeCreateTableHead(out, table);
    writeColumnList(out, indent, table, notNullMode, columns, columnsNotNullMode,
                    (flags & physflag::kColumnDefaults) != 0);
    // Only a table whose duration is not persistent gets an ON COMMIT clause, and its place is
    // between the column list and the organisation.
    if (table.getDuration() != duration::kPersistent)
        writeOnCommitClause(out, indent, table);
    writeTableOrganization(out, table, flags);
    writeTableProperties(out, table, flags);
    writeStatementEnd(out);
}

// Columns named in the optional list use columnsNotNullMode and the others use notNullMode. A
// negative indent puts the whole list on one line and switches off the padding of names and types.
void DdlGen_Oracle::writeColumnList(std::wostream& out, int indent, const Table& table, int notNullMode,
                                    const ColumnList* columns, int columnsNotNullMode, bool withDefaults)
{
    // The columns are looked up once, for the name width and the lines; a table of many columns takes a vector.
    constexpr std::size_t kFewColumns = 64;
    const TableColumn* few[kFewColumns];
    std::vector<const TableColumn*> many;
    const TableColumn** listed = few;
    // The buffer is sized by the list's column count, an upper bound, since empty positions are
    // skipped later. A table with 64 columns still fits the array and one with 65 takes the
    // vector. Loops over the buffer must use count, as the slots beyond it are not set.
    if (table.getColumns().getColumnCount() > kFewColumns) {
        many.resize(table.getColumns().getColumnCount());
        listed = many.data();
    }
    std::size_t count = 0;
    std::size_t longest = 0;
    forEachColumn(table, [&](const TableColumn* column) {
        listed[count++] = column;
        longest = std::max(longest, column->getName().length());
    });
    // The widest name plus four gives the name column: if the longest name has 11 characters,
    // types start 15 after the start of the name.
    const int nameWidth = indent >= 0 ? static_cast<int>(longest) + 4 : 0;
    const int typeWidth = indent >= 0 ? 35 : 0;
    // The whole list is built in one stream and goes out in one write.
    ColumnLine line(*this);
    line.appendNewLineIndent(indent);
    line.append(L"(", 1);
    line.appendNewLineIndent(deeper(indent, 2));
    bool first = true;
    // The separator is written before each entry except the first, so neither the last column nor
    // the key constraint needs to know whether something follows.
    const auto separate = [&] {
        if (first) {
            first = false;
        } else if (indent < 0) {
            line.append(L", ", 2);
        } else {
            line.append(L",", 1);
            line.appendNewLineIndent(indent + 2);
        }
    };
    for (std::size_t column_idx = 0; column_idx != count; ++column_idx) {
        const TableColumn& column = *listed[column_idx];
        separate();
        // A column ID of 0 means the name is not in the list. The null test on the list comes
        // first, so callers without a special list pass null.
        const int mode =
            columns != nullptr && columns->getColumnID(column.getName()) != 0 ? columnsNotNullMode : notNullMode;
        appendColumnDefinition(line, nameWidth, typeWidth, column, withDefaults, mode);
    }
    const PrimaryKey* key = table.getPrimaryKey();
    // Oracle demands the primary key of an index-organised table inside CREATE TABLE, so it
    // becomes the last entry of the list. It goes into the stream of the same line object, which
    // keeps it in order with the columns. The arguments ask for an enabled key without a USING
    // INDEX clause.
    if (table.getOrganizationType() == tableorg::kIndexOrganized && key != nullptr) {
        separate();
        writeInlineKeyConstraint(line.stream(), deeper(indent, 2), *key, true, false, omitsKeyName(*key));
    }
    line.appendNewLineIndent(indent);
    line.append(L")", 1);
    line.writeTo(out);
}

DdlGen_Oracle::TableScan DdlGen_Oracle::scanTable(const Table& table, unsigned flags)
{
    // One pass over the columns for their names and defaults; an unsafe name wins over an unsafe text.
    if (!isSafeName(table.getSchemaName(nullptr)) || !isSafeName(table.getName()) ||
        !areTableClauseNamesSafe(table, flags))
        return TableScan::kUnsafeName;
    const ColumnList& list = table.getColumns();
    const bool withDefaults = (flags & physflag::kColumnDefaults) != 0;
    // An unsafe default is only remembered, while an unsafe name returns at once. If column 1 has
    // a bad default and column 3 a bad name, the scan goes on and the result is kUnsafeName. Once
    // one default has failed, the later ones are not examined.
    bool defaultsSafe = true;
    bool tableColumns = true;
    const unsigned count = list.getColumnCount();
    for (unsigned position = 1; position <= count; ++position) {
        const ColumnObject* const column = list.entryAt(position);
        if (column == nullptr)
            continue; // an empty position of the list
        if (!isSafeName(column->getName()))
            return TableScan::kUnsafeName;
        if (typeid(*column) != typeid(TableColumn)) {
            tableColumns = false;
        } else if (withDefaults && defaultsSafe) {
            const std::wstring& defaultText = static_cast<const TableColumn*>(column)->getDataDefault();
            defaultsSafe = defaultText.empty() || isScriptSafeText(defaultText);
        }
    }
    // Another class of entry goes through the table's own lookup, which refuses it.
    if (!tableColumns)
        return areTableTextsSafe(table, flags) ? TableScan::kSafe : TableScan::kUnsafeText;
    // The clause texts are checked last, and only if each default passed.
    return defaultsSafe && areClauseTextsSafe(table, flags) ? TableScan::kSafe : TableScan::kUnsafeText;
}

// This answers, without writing anything, whether the CREATE would be replaced by a warning.
// Tables of other types give false, because this check does not apply to them.
bool DdlGen_Oracle::leavesOutRelationalTable(const Table& table, unsigned flags) const
{
    // A CREATE written before found the texts safe: a later pass asking again gets its verdict.
    return table.getTableType() == tabletype::kRelational && !wereTextsFoundSafe(&table, scanFlags(flags)) &&
           scanTable(table, flags) != TableScan::kSafe;
}

bool DdlGen_Oracle::checkTableTexts(std::wostream& out, const Table& table, unsigned flags)
{
    switch (scanTable(table, flags)) {
    case TableScan::kSafe:
        // The verdict is stored under the table's address and the reduced flags, the same pair
        // that leavesOutRelationalTable looks up. Both sides must reduce the flags in the same
        // way, or the stored result is not found and the table is scanned again.
        noteSafeTexts(&table, scanFlags(flags));
        return true;
    case TableScan::kUnsafeName: {
        // A name that cannot be written leaves the table out as a text that cannot does, rather than the script.
        const sql::Identifier* refused = findUnsafeObjectName(static_cast<const SchemaObject&>(table));
        if (refused == nullptr)
            refused = findUnsafeColumnName(table.getColumns());
        if (refused == nullptr)
            refused = findUnsafeClauseName(table, flags);
        if (refused != nullptr)
            writeUnsafeNameWarning(out, L"Table", table.getSchemaName(nullptr), table.getName(), *refused);
        else
            writeUnsafeNameWarning(out, L"Table", table.getSchemaName(nullptr), table.getName());
        return false;
    }
    case TableScan::kUnsafeText:
        break;
    }
    writeUnsafeTextWarning(out, L"Table", table.getSchemaName(nullptr), table.getName());
    return false;
}

// scanTable turns to this slower check when the list holds an entry that is not exactly a
// TableColumn. Defaults count only when the flags ask for them, since otherwise they are not
// written.
bool DdlGen_Oracle::areTableTextsSafe(const Table& table, unsigned flags)
{
    const sql::Identifier& owner = table.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Oracle::writeCreateTable", {&owner, &table.getName()});
    bool safe = true;
    const bool withDefaults = (flags & physflag::kColumnDefaults) != 0;
    forEachColumn(table, [&](const TableColumn* column) {
        requireSafeName("DdlGen_Oracle::writeCreateTable", column->getName());
        const std::wstring& defaultText = column->getDataDefault();
        if (withDefaults && !defaultText.empty() && !isScriptSafeText(defaultText))
            safe = false;
    });
    return safe && areClauseTextsSafe(table, flags);
}

// These are the texts that come from the model and are neither names nor column defaults. Once one
// fails, the remaining tests are short-circuited and the result stays false.
bool DdlGen_Oracle::areClauseTextsSafe(const Table& table, unsigned flags)
{
    bool safe = true;
    if (table.getOrganizationType() == tableorg::kExternal) {
        const auto& external = static_cast<const TableOrgExternal&>(*table.getOrganization());
        safe = isScriptSafeText(external.getAccessParameters());
        for (unsigned location = 0; location < external.getLocationCount(); ++location)
            safe = safe && isScriptSafeText(external.getLocationSpec(location));
    }
    // Partition texts matter only when the partitioning clause will be written, so this condition
    // must match the one in writeTableProperties.
    if ((flags & physflag::kPartitioning) != 0) {
        const TablePartitioning* partitioning = nullptr;
        if (table.getOrganizationType() == tableorg::kHeap)
            partitioning = static_cast<const TableOrgHeap&>(*table.getOrganization()).getPartitioning();
        else if (table.getOrganizationType() == tableorg::kIndexOrganized)
            partitioning = static_cast<const TableOrgIot&>(*table.getOrganization()).getPartitioning();
        safe = safe && (partitioning == nullptr || arePartitionTextsSafe(*partitioning));
    }
    // The cast yields null both for another kind of table type and for a table without a type
    // object, and both cases skip this check.
    if (const auto* xml = dynamic_cast<const XmlTypeTable*>(table.getTableTypeObject()))
        safe = safe && isScriptSafeText(xml->getXmlSchemaUrl()) && isScriptSafeText(xml->getXmlElementName());
    return safe;
}

// The key's name is dropped when its index has a generated or different name. A key EMP_PK with
// index EMP_PK keeps its name, while with index EMP_IX it is written unnamed. A generated key
// gives false here, but writeInlineKeyConstraint leaves out such a name by itself.
bool DdlGen_Oracle::omitsKeyName(const UniqueConstraint& key)
{
    const Index* index = key.getSupportingIndex();
    return index != nullptr && !key.isGenerated() && (index->isGenerated() || index->getName() != key.getName());
}

void DdlGen_Oracle::writeInlineKeyConstraint(std::wostream& out, int indent, const UniqueConstraint& key, bool enabled,
                                             bool usingIndex, bool omitName)
{
    // The running column starts at the indent. With indent 2 and a six-character name it grows by
    // 11, 6 and 1 to 20, and the words primary key bring it to 31, where writeKeyColumns takes
    // over. The single blank is counted by hand because it is streamed directly.
    int column = indent;
    if (!omitName && !key.isGenerated()) {
        column += writeKeywordLiteral(out, L"constraint ");
        column += writeIdentifier(out, key.getName());
        out << L' ';
        ++column;
    }
    column += writeKeyword(out, key.getConstraintType() == constrainttype::kPrimaryKey ? L"primary key" : L"unique");
    writeKeyColumns(out, key.getColumns(), column, indent + 2, -1, 80);
    if (key.getDeferrability() != deferrability::kNotDeferrable)
        writeDeferrableClause(out, indent, key.getDeferrability(), false);
    // Three conditions must hold: the key is enabled, the caller wants the clause, and the index
    // counts as implicit. The branch then dereferences the supporting index without a test, so
    // isConstraintIndexImplicit must be true only when there is one.
    if (enabled && usingIndex && isConstraintIndexImplicit(key)) {
        // This line break is written whatever the layout, so that "using index" starts its own line.
        out << L'\n';
        // At least one blank is written even for an indent of -1 or 0, so an indent of 4 gives
        // four blanks and -1 gives one.
        writeBlanks(out, std::max(1, indent));
        writeKeywordLiteral(out, L"using index");
        writeUsingIndexAttributes(out, indent, *key.getSupportingIndex(), 0);
        writeEnableKeyword(out, indent, true, -1);
        return;
    }
    // Keys without the index clause, including the one from writeColumnList, end here. The indent
    // of -1 replaces the caller's, unlike in the branch above.
    writeEnableKeyword(out, -1, enabled, -1);
}

// Oracle 7.3 has no deferrable constraints.
void DdlGen_Oracle::writeDeferrableClause(std::wostream&, int, int, bool) {}

} // namespace orvo::schema
