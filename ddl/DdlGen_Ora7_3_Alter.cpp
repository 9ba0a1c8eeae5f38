// ALTER TABLE for the changeable attributes and the column changes in the form of every Oracle release.
#include "ddl/DdlGen_Ora7_3.h"

#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"

#include <ostream>
#include <sstream>
#include <string>

namespace orvo::schema {

// Turns changes to an existing table into ALTER TABLE statements. Attribute changes are chosen by
// the table's organisation and collected in a buffer, and the statement is written only if some
// clause came out; the logging change on its own works the same way. The column methods check
// their names or default text before they write, then emit head, clause and statement end in that
// order. The clause writers are virtual, so a later release such as Oracle 8.0 reuses this code
// and still gets its own logging, cache, monitoring and parallel clauses.
void DdlGen_Ora7_3::writeAlterTableAttributes(std::wostream& out, const Table& table, unsigned changes)
{
    const int indent = workingIndent();
    const unsigned physical = changes & physflag::kSegmentAttributes;
    const TableOrg* organization = table.getOrganization();
    // The clauses go to a buffer first: with none of them written, "Alter table" and the name alone would
    // be an invalid statement, so nothing is written.
    std::wostringstream clauses;
    switch (table.getOrganizationType()) {
    case tableorg::kHeap: {
        const auto& heap = static_cast<const TableOrgHeap&>(*organization);
        if (physical != 0)
            writePhysicalAttributes(clauses, indent, heap.getSegmentAttributes(), physical, &table);
        // The last argument asks for the clause even when the attribute is off. Without it,
        // turning logging off would write nothing under Oracle 8.0, whereas here it gives
        // "nologging". The cache, monitoring and parallel calls pass true for the same reason.
        if ((changes & alterflag::kLogging) != 0)
            writeLoggingClause(clauses, indent, heap.isLogging(), true);
        if ((changes & alterflag::kCache) != 0)
            writeCacheClause(clauses, indent, heap.isCached(), true);
        if ((changes & alterflag::kMonitoring) != 0)
            writeMonitoringClause(clauses, indent, heap.isMonitoring(), true);
        if ((changes & alterflag::kParallel) != 0)
            writeParallelClause(clauses, indent, heap.getParallel(), true);
        break;
    }
    case tableorg::kTemporary:
        if ((changes & alterflag::kCache) != 0)
            writeCacheClause(clauses, indent, static_cast<const TableOrgTemp&>(*organization).isCached(), true);
        break;
    case tableorg::kIndexOrganized: {
        const PrimaryKey* key = table.getPrimaryKey();
        // An index-organised table keeps its rows in the index of its primary key, so segment,
        // logging and parallel settings are read from that index. With no key or no supporting
        // index the buffer stays empty and no statement is written, not even for monitoring.
        const Index* index = key != nullptr ? key->getSupportingIndex() : nullptr;
        if (index == nullptr)
            break;
        if ((changes & alterflag::kMonitoring) != 0)
            writeMonitoringClause(clauses, indent, static_cast<const TableOrgIot&>(*organization).isMonitoring(), true);
        if (physical != 0)
            writePhysicalAttributes(clauses, indent, index->getSegmentAttributes(), physical, index);
        // The key index has change bits of its own. The kLogging and kParallel bits that a heap
        // table reads have no effect in this case.
        if ((changes & alterflag::kKeyIndexLogging) != 0)
            writeLoggingClause(clauses, indent, index->isLogging(), true);
        if ((changes & alterflag::kKeyIndexParallel) != 0)
            writeParallelClause(clauses, indent, index->getParallel(), true);
        break;
    }
    case tableorg::kClustered:
        if ((changes & alterflag::kMonitoring) != 0)
            writeMonitoringClause(clauses, indent, static_cast<const TableOrgClustered&>(*organization).isMonitoring(),
                                  true);
        break;
    case tableorg::kExternal: {
        const auto& external = static_cast<const TableOrgExternal&>(*organization);
        // The same argument is read here as extparam bits, not alterflag bits, so a caller must
        // build the mask for the organisation of the table it passes.
        if ((changes & extparam::kRejectLimit) != 0) {
            clauses << L' ';
            writeRejectLimit(clauses, external);
        } else if ((changes & (extparam::kAll & ~extparam::kRejectLimit)) != 0) {
            // The check gets the real stream and not the buffer, so anything it writes reaches the
            // script even though returning here drops the ALTER TABLE statement.
            if (!checkTableTexts(out, table, 0))
                return;
            writeExternalParameters(clauses, indent, external, changes & extparam::kAll);
        }
        break;
    }
    default:
        break;
    }
    const std::wstring text = clauses.str();
    if (text.empty())
        return;
    writeAlterTable(out, table);
    out << text;
    writeStatementEnd(out);
}

void DdlGen_Ora7_3::writeAlterTableLogging(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& name, bool logging)
{
    std::wostringstream clause;
    writeLoggingClause(clause, workingIndent(), logging, true);
    // The clause is tried in a buffer because its writer depends on the release. If it yields
    // nothing, a bare "Alter table" with a name must not be left in the script.
    if (clause.str().empty())
        return;
    writeAlterTableName(out, owner, name);
    out << clause.str();
    writeStatementEnd(out);
}

void DdlGen_Ora7_3::writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                           const sql::Identifier& table, const sql::Identifier& column)
{
    // The column name is checked before the first write, so an exception from the check cannot
    // leave half a statement in the stream.
    requireSafeName("DdlGen_Ora7_3::writeDropColumnDefault", column);
    writeAlterTableName(out, owner, table);
    // The SQL comment goes into the generated script to tell its reader that the column ends up
    // with an explicit default of null, not with no default at all. An insert that leaves the
    // column out stores null either way.
    out << L" /* Approximate of DROP DEFAULT ==> */";
    writeKeywordLiteral(out, L" modify ( ");
    writeIdentifier(out, column);
    writeKeywordLiteral(out, L" default null");
    out << L" )";
    writeStatementEnd(out);
}

void DdlGen_Ora7_3::writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& column,
                                          const std::wstring& defaultText)
{
    // The default is SQL text that is written below exactly as given, without quoting. A string
    // default must therefore bring its own quotes: the text 'N' ends the statement with default
    // 'N' ). When the check returns false, no ALTER TABLE is written.
    if (!checkColumnDefault(out, "DdlGen_Ora7_3::writeSetColumnDefault", owner, table, column, defaultText))
        return;
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" modify ( ");
    writeIdentifier(out, column);
    writeKeywordLiteral(out, L" default ");
    out << defaultText << L" )";
    writeStatementEnd(out);
}

void DdlGen_Ora7_3::writeAddColumn(std::wostream& out, const Table& table, const sql::Identifier& column,
                                   bool withDefault, int notNullMode)
{
    const TableColumn& added = columnToAdd("DdlGen_Ora7_3::writeAddColumn", table, column);
    // The default text is checked only when it will be written. With withDefault false the test
    // stops at its first operand, and a column whose default would not pass can still be added
    // without it.
    if (withDefault && !checkColumnDefault(out, "DdlGen_Ora7_3::writeAddColumn", table.getSchemaName(nullptr),
                                           table.getName(), column, added.getDataDefault()))
        return;
    writeAlterTable(out, table);
    writeKeywordLiteral(out, L" add ");
    writeColumnDefinition(out, 0, 0, added, withDefault, notNullMode);
    writeStatementEnd(out);
}

void DdlGen_Ora7_3::writeDropColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    const sql::Identifier& column, int dropMode, bool setUnused)
{
    requireSafeName("DdlGen_Ora7_3::writeDropColumn", column);
    writeAlterTableName(out, owner, table);
    writeKeyword(out, setUnused ? L" set unused column " : L" drop column ");
    writeIdentifier(out, column);
    // Mode 2 also drops the constraints that refer to the column, and mode 3 marks dependent
    // objects invalid. Any other mode adds no suffix, so the statement ends after the column name.
    // The suffix is chosen the same way for "set unused".
    if (dropMode == 2)
        writeKeywordLiteral(out, L" cascade constraints");
    else if (dropMode == 3)
        writeKeywordLiteral(out, L" invalidate");
    writeStatementEnd(out);
}

} // namespace orvo::schema
