// CREATE TABLE of relational tables for every Oracle release: column list, column definitions, inline keys.
#include "ddl/DdlGen_Oracle.h"

#include "ddl/DdlPhysicalFlags.h"
#include "foundation/util/CaseWriter.h"
#include "foundation/util/Utf16.h"
#include "schema/ColumnList.h"
#include "schema/DataType.h"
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
#include <stdexcept>
#include <vector>

namespace orvo::schema {

namespace {

// Calls `visit` with the table's columns in position order; a position that holds no column is skipped.
template <typename Visit> void forEachColumn(const Table& table, Visit visit)
{
    const ColumnList& list = table.getColumns();
    const bool complete = list.isComplete();
    for (unsigned position = 1; position <= list.getColumnCount(); ++position) {
        if (!complete) {
            try {
                list.getColumn(position);
            } catch (const std::runtime_error&) {
                continue;
            }
        }
        visit(table.getColumn(position));
    }
}

std::vector<const TableColumn*> columnsOf(const Table& table)
{
    std::vector<const TableColumn*> columns;
    columns.reserve(table.getColumns().getColumnCount());
    forEachColumn(table, [&](const TableColumn* column) { columns.push_back(column); });
    return columns;
}

} // namespace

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
    if (table.getDuration() != duration::kPersistent)
        writeOnCommitClause(out, indent, table);
    writeTableOrganization(out, table, flags);
    writeTableProperties(out, table, flags);
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeColumnList(std::wostream& out, int indent, const Table& table, int notNullMode,
                                    const ColumnList* columns, int columnsNotNullMode, bool withDefaults)
{
    writeNewLineIndent(out, indent);
    util::writeText(out, L"(", 1);
    writeNewLineIndent(out, deeper(indent, 2));
    const std::vector<const TableColumn*> tableColumns = columnsOf(table);
    int nameWidth = 0;
    int typeWidth = 0;
    if (indent >= 0) {
        std::size_t longest = 0;
        for (const TableColumn* column : tableColumns)
            longest = std::max(longest, util::utf16Length(column->getName().begin(), column->getName().size()));
        nameWidth = static_cast<int>(longest) + 4;
        typeWidth = 35;
    }
    bool first = true;
    const auto separate = [&] {
        if (first) {
            first = false;
        } else if (indent < 0) {
            util::writeText(out, L", ", 2);
        } else {
            util::writeText(out, L",", 1);
            writeNewLineIndent(out, indent + 2);
        }
    };
    for (const TableColumn* column : tableColumns) {
        separate();
        const int mode =
            columns != nullptr && columns->getColumnID(column->getName()) != 0 ? columnsNotNullMode : notNullMode;
        writeColumnDefinition(out, nameWidth, typeWidth, *column, withDefaults, mode);
    }
    const PrimaryKey* key = table.getPrimaryKey();
    if (table.getOrganizationType() == tableorg::kIndexOrganized && key != nullptr) {
        separate();
        writeInlineKeyConstraint(out, deeper(indent, 2), *key, true, false, omitsKeyName(*key));
    }
    writeNewLineIndent(out, indent);
    util::writeText(out, L")", 1);
}

bool DdlGen_Oracle::leavesOutRelationalTable(const Table& table, unsigned flags) const
{
    return table.getTableType() == tabletype::kRelational && !areTableTextsSafe(table, flags);
}

bool DdlGen_Oracle::checkTableTexts(std::wostream& out, const Table& table, unsigned flags)
{
    if (areTableTextsSafe(table, flags))
        return true;
    writeUnsafeTextWarning(out, L"Table", table.getSchemaName(nullptr), table.getName());
    return false;
}

bool DdlGen_Oracle::areTableTextsSafe(const Table& table, unsigned flags)
{
    const sql::Identifier& owner = table.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Oracle::writeCreateTable", {&owner, &table.getName()});
    bool safe = true;
    forEachColumn(table, [&](const TableColumn* column) {
        requireSafeName("DdlGen_Oracle::writeCreateTable", column->getName());
        if ((flags & physflag::kColumnDefaults) != 0 && !isScriptSafeText(column->getDataDefault()))
            safe = false;
    });
    if (table.getOrganizationType() == tableorg::kExternal) {
        const auto& external = static_cast<const TableOrgExternal&>(*table.getOrganization());
        safe = safe && isScriptSafeText(external.getAccessParameters());
        for (unsigned location = 0; location < external.getLocationCount(); ++location)
            safe = safe && isScriptSafeText(external.getLocationSpec(location));
    }
    if ((flags & physflag::kPartitioning) != 0) {
        const TablePartitioning* partitioning = nullptr;
        if (table.getOrganizationType() == tableorg::kHeap)
            partitioning = static_cast<const TableOrgHeap&>(*table.getOrganization()).getPartitioning();
        else if (table.getOrganizationType() == tableorg::kIndexOrganized)
            partitioning = static_cast<const TableOrgIot&>(*table.getOrganization()).getPartitioning();
        safe = safe && (partitioning == nullptr || arePartitionTextsSafe(*partitioning));
    }
    if (const auto* xml = dynamic_cast<const XmlTypeTable*>(table.getTableTypeObject()))
        safe = safe && isScriptSafeText(xml->getXmlSchemaUrl()) && isScriptSafeText(xml->getXmlElementName());
    return safe;
}

bool DdlGen_Oracle::omitsKeyName(const UniqueConstraint& key)
{
    const Index* index = key.getSupportingIndex();
    return index != nullptr && !key.isGenerated() && (index->isGenerated() || index->getName() != key.getName());
}

void DdlGen_Oracle::writeInlineKeyConstraint(std::wostream& out, int indent, const UniqueConstraint& key, bool enabled,
                                             bool usingIndex, bool omitName)
{
    int column = indent;
    if (!omitName && !key.isGenerated()) {
        column += writeKeyword(out, L"constraint ");
        column += writeIdentifier(out, key.getName());
        out << L' ';
        ++column;
    }
    column += writeKeyword(out, key.getConstraintType() == constrainttype::kPrimaryKey ? L"primary key" : L"unique");
    writeKeyColumns(out, key.getColumns(), column, indent + 2, -1, 80);
    if (key.getDeferrability() != deferrability::kNotDeferrable)
        writeDeferrableClause(out, indent, key.getDeferrability(), false);
    if (enabled && usingIndex && isConstraintIndexImplicit(key)) {
        // This line break is written whatever the layout, so that "using index" starts its own line.
        out << L'\n';
        writeBlanks(out, std::max(1, indent));
        writeKeyword(out, L"using index");
        writeUsingIndexAttributes(out, indent, *key.getSupportingIndex(), 0);
        writeEnableKeyword(out, indent, true, -1);
        return;
    }
    writeEnableKeyword(out, -1, enabled, -1);
}

// Oracle 7.3 has no deferrable constraints.
void DdlGen_Oracle::writeDeferrableClause(std::wostream&, int, int, bool) {}

} // namespace orvo::schema
