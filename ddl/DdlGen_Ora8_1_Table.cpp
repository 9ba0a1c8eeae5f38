// Temporary tables and object tables, first written by Oracle 8i.
#include "ddl/DdlGen_Ora8_1.h"

#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableOfType.h"

#include <ostream>
#include <sstream>

namespace orvo::schema {

// Writes the table head, the on commit clause and the whole CREATE TABLE statement of an object
// table. writeCreateObjectTable drives the rest: it checks the table, then writes the head, the
// type name, the inline key, the on commit clause, the object identity, and last the inherited
// organization and properties. The order of these calls is the order of the clauses in the
// statement, so it has to stay as it is.
void DdlGen_Ora8_1::writeCreateTableHead(std::wostream& out, const Table& table)
{
    writeKeywordLiteral(out, L"Create ");
    if (table.getDuration() == duration::kGlobalTemporary)
        writeKeywordLiteral(out, L"global temporary ");
    else if (table.getDuration() == duration::kLocalTemporary)
        writeKeywordLiteral(out, L"local temporary ");
    writeKeywordLiteral(out, L"table ");
    writeQualifiedName(out, table.getSchemaName(nullptr), table.getName());
}

void DdlGen_Ora8_1::writeOnCommitClause(std::wostream& out, int indent, const Table& table)
{
    writeKeywordLine(out, indent, table.isPreserveRows() ? L"on commit preserve rows" : L"on commit delete rows");
}

bool DdlGen_Ora8_1::leavesOutObjectTable(const Table& table, unsigned flags) const
{
    // The type test comes first, so another kind of table gives false without being scanned.
    return table.getTableType() == tabletype::kObject && scanTable(table, flags) != TableScan::kSafe;
}

void DdlGen_Ora8_1::writeCreateObjectTable(std::wostream& out, const Table& table, unsigned flags)
{
    // The cast below relies on this test: the type object is taken as an ObjectTable only for this
    // table type.
    if (table.getTableType() != tabletype::kObject)
        return;
    const auto& objectTable = static_cast<const ObjectTable&>(*table.getTableTypeObject());
    // On false the method ends before the first word of the statement is written.
    if (!checkTableTexts(out, table, flags))
        return;
    const int indent = workingIndent();
    writeCreateTableHead(out, table);
    writeKeywordLiteral(out, L" of ");
    const sql::Identifier& typeOwner = objectTable.getObjectTypeOwner(nullptr);
    // Without a type owner the name can't be given, so an SQL comment marks the gap in the script.
    if (typeOwner.empty())
        out << L"/* unknown type */";
    else
        writeQualifiedName(out, typeOwner, objectTable.getObjectTypeName());
    // Decides two clauses that belong together: when the identifier is not generated, the key is
    // written inline here and writeObjectIdentity later names the primary key as the identifier.
    const bool generatedId = objectTable.isGeneratedObjectId();
    if (!generatedId)
        writeKeyOfObjectTable(out, indent, table);
    // ON COMMIT belongs to temporary tables in Oracle, so a persistent table skips it.
    if (table.getDuration() != duration::kPersistent)
        writeOnCommitClause(out, indent, table);
    writeObjectIdentity(out, indent, table, generatedId, flags);
    writeTableOrganization(out, table, flags);
    writeTableProperties(out, table, flags);
    writeStatementEnd(out);
}

void DdlGen_Ora8_1::writeKeyOfObjectTable(std::wostream& out, int indent, const Table& table)
{
    const PrimaryKey* key = table.getPrimaryKey();
    // Returns before the bracket is opened, since an empty pair of brackets would not be valid
    // SQL.
    if (key == nullptr)
        return;
    writeNewLineIndent(out, indent);
    out << L'(';
    writeInlineKeyConstraint(out, deeper(indent, 2), *key, true, key->getSupportingIndex() != nullptr,
                             omitsKeyName(*key));
    out << L')';
}

void DdlGen_Ora8_1::writeObjectIdentity(std::wostream& out, int indent, const Table& table, bool systemGenerated,
                                        unsigned flags)
{
    writeObjectIdentifierClause(out, indent, systemGenerated);
    // Only a system-generated identifier has an OID index to describe; otherwise the primary key
    // serves as the identifier. The mask passes on just the flag bits in physflag::kAll.
    if (const Index* oidIndex = table.getOidIndex(); systemGenerated && oidIndex != nullptr)
        writeOidIndexClause(out, indent, *oidIndex, flags & physflag::kAll);
}

void DdlGen_Ora8_1::writeSubstitutableClause(std::wostream& out, int indent, bool negated)
{
    writeNewLineIndent(out, indent);
    if (negated)
        writeKeywordLiteral(out, L"not ");
    writeKeywordLiteral(out, L"substitutable at all levels");
}

void DdlGen_Ora8_1::writeObjectIdentifierClause(std::wostream& out, int indent, bool systemGenerated)
{
    // A system-generated identifier is Oracle's default, so leaving the clause out means the same.
    if (systemGenerated)
        return;
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"object identifier is ");
    writeKeywordLiteral(out, L"primary key");
}

void DdlGen_Ora8_1::writeOidIndexClause(std::wostream& out, int indent, const Index& index, unsigned flags)
{
    // A generated name is not written, which lets the server choose one. The keyword is then held
    // back too, until it is known that attributes follow.
    if (!index.isGenerated()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"oidindex ");
        writeQualifiedName(out, index.getSchemaName(nullptr), index.getName());
    }
    if (index.isTemporary())
        return;
    // Collected apart from out, because the brackets may only be written around at least one
    // attribute.
    std::wostringstream attributes;
    if (!writeSegmentAttributes(attributes, deeper(indent, 2), index.getSegmentAttributes(), flags, &index))
        return;
    // A named index already has its keyword from above. A generated one gets it here, so a
    // generated index without attributes leaves nothing in the script.
    if (index.isGenerated())
        writeKeywordLine(out, indent, L"oidindex");
    writeNewLineIndent(out, indent);
    out << L'(' << attributes.str();
    writeNewLineIndent(out, indent);
    out << L')';
}

} // namespace orvo::schema
