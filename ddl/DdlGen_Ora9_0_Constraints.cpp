// Enabling a key with an index that already exists, from Oracle 9i on.
#include "ddl/DdlGen_Ora9_0.h"

#include "schema/ColumnList.h"
#include "schema/UniqueConstraint.h"

#include <ostream>

namespace orvo::schema {

namespace {

// The tail shared by the three forms: the named index, "enable" and " novalidate" when not validated.
void writeUsingNamedIndex(DdlGen_Ora9_0& generator, std::wostream& out, int indent, const sql::Identifier& indexOwner,
                          const sql::Identifier& indexName, bool validate)
{
    // The three forms all end here, so the two index names are checked in one place and before
    // either is written. The label is that of the common entry method, whichever form made the
    // call.
    DdlGen_Base::requireSafeNames("DdlGen_Ora9_0::writeEnableKeyUsingIndex", {&indexOwner, &indexName});
    DdlGen_Base::writeNewLineIndent(out, indent);
    generator.writeKeywordLiteral(out, L"using index ");
    generator.writeQualifiedName(out, indexOwner, indexName);
    // Oracle's grammar wants the index clause ahead of ENABLE, and NOVALIDATE right after it.
    generator.writeKeywordLine(out, indent, L"enable");
    // A plain ENABLE checks the rows already in the table; novalidate leaves them unchecked and
    // applies the key to later changes only.
    if (!validate)
        generator.writeKeywordLiteral(out, L" novalidate");
    generator.writeStatementEnd(out);
}

} // namespace

// Finds the key by its constraint name, so it serves primary and unique keys alike. It writes the
// ALTER TABLE and MODIFY part and leaves the index, the state and the statement end to
// writeUsingNamedIndex.
void DdlGen_Ora9_0::writeEnableConstraintUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                    const sql::Identifier& table, const sql::Identifier& name,
                                                    const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                                    bool validate)
{
    // Read once and handed on to the tail, so that the "modify", "using index" and "enable" lines
    // share one indent.
    const int indent = workingIndent();
    writeAlterTableName(out, owner, table);
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"modify ");
    writeKeywordLiteral(out, L"constraint ");
    writeIdentifier(out, name);
    writeUsingNamedIndex(*this, out, indent, indexOwner, indexName, validate);
}

// The words "primary key" are enough to find the key, as a table has at most one; no constraint
// name is needed, which suits a key whose name the server generated.
void DdlGen_Ora9_0::writeEnablePrimaryKeyUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                    const sql::Identifier& table, const sql::Identifier& indexOwner,
                                                    const sql::Identifier& indexName, bool validate)
{
    const int indent = workingIndent();
    writeAlterTableName(out, owner, table);
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"modify ");
    writeKeywordLiteral(out, L"primary key");
    writeUsingNamedIndex(*this, out, indent, indexOwner, indexName, validate);
}

// Oracle finds the unique key by its column list here, so the columns have to be those of an
// existing key.
void DdlGen_Ora9_0::writeEnableUniqueUsingIndex(std::wostream& out, const sql::Identifier& owner,
                                                const sql::Identifier& table, const ColumnList& columns,
                                                const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                                bool validate)
{
    const int indent = workingIndent();
    writeAlterTableName(out, owner, table);
    writeNewLineIndent(out, indent);
    // Tracks where the column list starts on the line, with a negative indent counted as 1. With
    // returned widths of 7 and 6, indent 4 gives 4 + 7 + 6 = 17, and indent -1 gives 1 + 7 + 6 =
    // 14.
    int column = (indent < 0 ? 1 : indent) + writeKeywordLiteral(out, L"modify ");
    column += writeKeywordLiteral(out, L"unique");
    writeKeyColumns(out, columns, column, indentWidth_, indentWidth_, 80);
    // Ends the statement as well, so nothing may be written after this call.
    writeUsingNamedIndex(*this, out, indent, indexOwner, indexName, validate);
}

void DdlGen_Ora9_0::writeEnableKeyUsingIndex(std::wostream& out, const UniqueConstraint& key,
                                             const sql::Identifier& indexOwner, const sql::Identifier& indexName,
                                             bool validate, bool byName)
{
    // The name is tested first, so a primary key with byName set also takes the constraint form.
    // Without it, a key whose type is not kPrimaryKey is written as a unique key, by its columns.
    if (byName)
        writeEnableConstraintUsingIndex(out, key.getSchemaName(nullptr), key.getTableName(), key.getName(), indexOwner,
                                        indexName, validate);
    else if (key.getConstraintType() == constrainttype::kPrimaryKey)
        writeEnablePrimaryKeyUsingIndex(out, key.getSchemaName(nullptr), key.getTableName(), indexOwner, indexName,
                                        validate);
    else
        writeEnableUniqueUsingIndex(out, key.getSchemaName(nullptr), key.getTableName(), key.getColumns(), indexOwner,
                                    indexName, validate);
}

} // namespace orvo::schema
