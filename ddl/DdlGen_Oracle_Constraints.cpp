// Constraint statements in the Oracle 7.3 and 8.0 forms, and the pieces the later releases share.
#include "ddl/DdlGen_Oracle.h"

#include "schema/ColumnList.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/UniqueKey.h"

#include <ostream>

namespace orvo::schema {

// Shared pieces.

void DdlGen_Oracle::writeAddKeyHead(std::wostream& out, const UniqueConstraint& key, bool omitName)
{
    const int indent = workingIndent();
    writeAlterTableOf(out, key);
    writeNewLineIndent(out, indent);
    // The running column is what the wrapping of the column list is measured from. An unnamed key
    // shares its line with "add ", so that width is added; a named key starts a new line after its
    // name, so the width of "add constraint" is deliberately not counted.
    int column = indentWidth_;
    // A generated name is left out even when the caller wants names, so that the database picks
    // its own instead of getting a system name as a user-given one.
    if (omitName || key.isGenerated()) {
        column += writeKeywordLiteral(out, L"add ");
    } else {
        writeKeywordLiteral(out, L"add constraint ");
        writeIdentifier(out, key.getName());
        writeNewLineIndent(out, indent);
    }
    column += writeKeyword(out, key.getConstraintType() == constrainttype::kPrimaryKey ? L"primary key" : L"unique");
    writeKeyColumns(out, key.getColumns(), column, indentWidth_, indentWidth_, 80);
}

void DdlGen_Oracle::writeUsingIndexClause(std::wostream& out, const UniqueConstraint& key, unsigned flags,
                                          int usingIndexMode, bool named)
{
    const Index* index = key.getSupportingIndex();
    // A key without a supporting index has nothing to describe, so the clause is dropped and the
    // statement goes on.
    if (index == nullptr)
        return;
    const int indent = workingIndent();
    // Mode 2 refers to an index by name and also needs `named`; mode 1 spells out the index's
    // attributes. Any other mode, or mode 2 without `named`, writes nothing.
    if (usingIndexMode == 2 && named) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"using index ");
        writeQualifiedName(out, index->getSchemaName(nullptr), index->getName());
    } else if (usingIndexMode == 1) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"using index");
        writeUsingIndexAttributes(out, indent, *index, flags);
    }
}

void DdlGen_Oracle::writeAddKeyEnd(std::wostream& out, const UniqueConstraint& key, bool enabled, int validateMode)
{
    writeEnableKeyword(out, workingIndent(), enabled, -1);
    // NOVALIDATE goes only with an enabled key. Mode 2 forces it and mode 0 follows the key: an
    // enabled, unvalidated key gets it in mode 0 but not in mode 1.
    if (enabled && (validateMode == 2 || (validateMode == 0 && !key.isValidated())))
        writeKeywordLiteral(out, L" novalidate");
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeKeyReference(std::wostream& out, const UniqueConstraint& key, bool byName, int column)
{
    // `column` matters only to the UNIQUE form, whose column list may wrap. A table has at most
    // one primary key, so those two words identify it without columns.
    if (byName) {
        writeKeywordLiteral(out, L"constraint ");
        writeIdentifier(out, key.getName());
    } else if (key.getConstraintType() == constrainttype::kPrimaryKey) {
        writeKeywordLiteral(out, L"primary key");
    } else {
        column += writeKeywordLiteral(out, L"unique");
        writeKeyColumns(out, key.getColumns(), column, indentWidth_, indentWidth_, 80);
    }
}

// Statements.

void DdlGen_Oracle::writeDropConstraint(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                        const sql::Identifier& name)
{
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" drop constraint ");
    writeIdentifier(out, name);
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeEnableConstraint(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& name, int state)
{
    writeAlterTableName(out, owner, table);
    // State 0 disables and any other value enables. The indent of -1 keeps the keyword on the line
    // of ALTER TABLE, unlike the key statements, which pass their working indent.
    writeEnableKeyword(out, -1, state != 0, -1);
    writeKeywordLiteral(out, L" constraint ");
    writeIdentifier(out, name);
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeAddKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags,
                                          int enableMode, int validateMode, int usingIndexMode, bool omitName)
{
    // The key, its columns and its supporting index are named: one refused name leaves the key out.
    writeNamedObject(out, L"Constraint", key.getSchemaName(nullptr), key.getName(), [&](std::wostream& statement) {
        writeAddKeyHead(statement, key, omitName);
        // Mode 1 forces the key on, mode 0 takes the state the key holds, and any other value
        // writes it disabled.
        const bool enabled = enableMode == 1 || (enableMode == 0 && key.isEnabled());
        // Only an enabled key has an index to build, so a disabled one gets no USING INDEX. Mode 2
        // writes nothing here; this form does not refer to an index by name.
        if (enabled && usingIndexMode == 1)
            writeUsingIndexClause(statement, key, flags, usingIndexMode, false);
        writeAddKeyEnd(statement, key, enabled, validateMode);
    });
}

void DdlGen_Oracle::writeDropKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName, bool cascade,
                                           bool keepIndex)
{
    if (key.getConstraintType() == constrainttype::kPrimaryKey) {
        // The constraint type picks the branch and the cast confirms it. If the object's class
        // does not match its type, no statement is written.
        if (const auto* primary = dynamic_cast<const PrimaryKey*>(&key))
            writeDropPrimaryKey(out, *primary, byName, cascade, keepIndex);
    } else if (const auto* unique = dynamic_cast<const UniqueKey*>(&key)) {
        writeDropUniqueKey(out, *unique, byName, cascade, keepIndex);
    }
}

void DdlGen_Oracle::writeEnableKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags, bool,
                                             bool byName, int usingIndexMode)
{
    const int indent = workingIndent();
    writeAlterTableOf(out, key);
    writeNewLineIndent(out, indent);
    // A negative indent means the layout is off, and the count then starts at 1. With an indent of
    // 2, the seven characters of "enable " put the key reference at column 9.
    const int column = (indent < 0 ? 1 : indent) + writeKeywordLiteral(out, L"enable ");
    writeKeyReference(out, key, byName, column);
    if (usingIndexMode == 1)
        writeUsingIndexClause(out, key, flags, usingIndexMode, false);
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeDisableKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName,
                                              bool cascade, bool)
{
    const int indent = workingIndent();
    writeAlterTableOf(out, key);
    writeNewLineIndent(out, indent);
    const int column = (indent < 0 ? 1 : indent) + writeKeywordLiteral(out, L"disable ");
    writeKeyReference(out, key, byName, column);
    // CASCADE needs both the caller's request and a release that accepts it; otherwise the key is
    // disabled without the clause.
    if (cascade && canDisableUniqueKeyCascade())
        writeKeywordLine(out, indent, L"cascade");
    writeStatementEnd(out);
}

void DdlGen_Oracle::writeOnDeleteClause(std::wostream& out, int indent, int action)
{
    // Only the cascade action has a clause in this form; any other action adds nothing to the
    // foreign key.
    if (action == static_cast<int>(ForeignKey::ReferentialAction::raCascade))
        writeReferentialAction(out, indent, 1, action);
}

} // namespace orvo::schema
