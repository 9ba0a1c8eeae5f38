// Constraint statements in the modify forms of Oracle 8i, with novalidate and deferrable keys.
#include "ddl/DdlGen_Ora8_1.h"

#include "schema/UniqueConstraint.h"

#include <ostream>

namespace orvo::schema {

// Writes the ALTER TABLE statements that enable a constraint by name and that add, enable or
// disable a key. The key methods ask capability methods such as canNameSupportingIndex while they
// write, so a later release changes their output by overriding the answer and not the method.
// Enabling goes through MODIFY, and so does disabling unless the index is to be kept.
void DdlGen_Ora8_1::writeEnableConstraint(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& name, int state)
{
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" modify constraint ");
    writeIdentifier(out, name);
    writeConstraintState(out, state);
    writeStatementEnd(out);
}

void DdlGen_Ora8_1::writeAddKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags,
                                          int enableMode, int validateMode, int usingIndexMode, bool omitName)
{
    // The key, its columns and its supporting index are named: one refused name leaves the key out.
    writeNamedObject(out, L"Constraint", key.getSchemaName(nullptr), key.getName(), [&](std::wostream& statement) {
        // The parts go to the stream handed to the lambda, not to out, so that a refused name can
        // still leave the whole key out.
        writeAddKeyHead(statement, key, omitName);
        writeConstraintDeferrability(statement, workingIndent(), key.getDeferrability());
        // Mode 1 forces the enabled form, mode 0 follows the key's own state, and another value
        // such as 2 gives false even for an enabled key.
        const bool enabled = enableMode == 1 || (enableMode == 0 && key.isEnabled());
        if (enabled)
            writeUsingIndexClause(statement, key, flags, usingIndexMode, canNameSupportingIndex());
        writeAddKeyEnd(statement, key, enabled, validateMode);
    });
}

void DdlGen_Ora8_1::writeEnableKeyConstraint(std::wostream& out, const UniqueConstraint& key, unsigned flags,
                                             bool validate, bool byName, int usingIndexMode)
{
    const int indent = workingIndent();
    writeAlterTableOf(out, key);
    writeNewLineIndent(out, indent);
    // The column where the key reference starts, with a negative indent counted as 1. At indent 4
    // and a returned width of 7, it is 11.
    const int column = (indent < 0 ? 1 : indent) + writeKeywordLiteral(out, L"modify ");
    writeKeyReference(out, key, byName, column);
    writeUsingIndexClause(out, key, flags, usingIndexMode, canNameSupportingIndex());
    writeKeywordLine(out, indent, L"enable");
    // Oracle's ENABLE also validates the existing rows by default, so only the opposite case needs
    // a word.
    if (!validate)
        writeKeywordLiteral(out, L" novalidate");
    writeStatementEnd(out);
}

void DdlGen_Ora8_1::writeDisableKeyConstraint(std::wostream& out, const UniqueConstraint& key, bool byName,
                                              bool cascade, bool keepIndex)
{
    const int indent = workingIndent();
    // MODIFY takes no KEEP INDEX: the enable/disable clause is the documented form that does.
    const bool keep = keepIndex && canKeepSupportingIndex();
    writeAlterTableOf(out, key);
    writeNewLineIndent(out, indent);
    const int column = (indent < 0 ? 1 : indent) +
                       (keep ? writeKeywordLiteral(out, L"disable ") : writeKeywordLiteral(out, L"modify "));
    writeKeyReference(out, key, byName, column);
    // In the keep form "disable" already stands before the key; a second one here would break the
    // statement.
    if (!keep)
        writeKeywordLine(out, indent, L"disable");
    if (cascade && canDisableUniqueKeyCascade())
        writeKeywordLine(out, indent, L"cascade");
    // Oracle's grammar puts KEEP INDEX after CASCADE, so these two steps can't be swapped.
    if (keep)
        writeKeywordLine(out, indent, L"keep index");
    writeStatementEnd(out);
}

} // namespace orvo::schema
