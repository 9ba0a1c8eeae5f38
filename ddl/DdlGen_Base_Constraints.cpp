// Constraint statements every generator writes, and the questions about the indexes of keys.
#include "ddl/DdlGen_Base.h"

#include "ddl/DdlScripter.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"

#include <iterator>
#include <ostream>

namespace orvo::schema {

namespace {

// Same column names (with member paths) in the same order.
bool sameColumns(const ColumnList& left, const ColumnList& right)
{
    // The counts are compared first because the loop runs on the left count alone. Without this,
    // (A) against (A, B) would pass as equal, and (A, B) against (A) would ask the right list for
    // a column it lacks. Two empty lists count as equal.
    if (left.getColumnCount() != right.getColumnCount())
        return false;
    // Column positions start at 1, so the loop includes the count itself. (A, B) against (B, A)
    // already fails at position 1.
    for (unsigned id = 1; id <= left.getColumnCount(); ++id) {
        if (left.getColumn(id)->getNameText() != right.getColumn(id)->getNameText())
            return false;
    }
    return true;
}

// The table's key over the index's columns: its primary key when the lists match, else its first unique key.
const UniqueConstraint* keyOfIndex(const Index& index, const Table*& table)
{
    // The out parameter is set before either return, so callers can read it even when no key is
    // found. It is null when the index has no table or sits on an object that is not a Table.
    table = dynamic_cast<const Table*>(index.getTable());
    if (table == nullptr)
        return nullptr;
    return table->findUniqueKeyByColumns(index.getColumns(), true);
}

} // namespace

// Statement heads and shared pieces.

void DdlGen_Base::writeAlterTableName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name)
{
    // The check comes before the first write, so a name refused here leaves no half statement in
    // the stream. The other heads in these writers pass through this method and get the same check
    // for owner and table.
    requireSafeNames("DdlGen_Base::writeAlterTableName", {&owner, &name});
    writeKeywordLiteral(out, L"Alter table ");
    writeQualifiedName(out, owner, name);
}

void DdlGen_Base::writeAlterTable(std::wostream& out, const Table& table)
{
    writeAlterTableName(out, table.getSchemaName(nullptr), table.getName());
}

// The component carries its table's name, so a constraint can open its statement without the Table
// object. Its own schema name is written as the table's owner.
void DdlGen_Base::writeAlterTableOf(std::wostream& out, const TableComponent& component)
{
    writeAlterTableName(out, component.getSchemaName(nullptr), component.getTableName());
}

void DdlGen_Base::writeConstraintDeferrability(std::wostream& out, int indent, int deferrability)
{
    // A constraint that is not deferrable gets no clause at all. Callers that keep the statement
    // on one line pass -1 as the indent, the others their working indent.
    if (deferrability != deferrability::kNotDeferrable)
        writeDeferrableClause(out, indent, deferrability, false);
}

void DdlGen_Base::writeConstraintState(std::wostream& out, int state)
{
    // State 0 passes false for the enable flag, 1 passes true and adds novalidate, and another
    // nonzero value passes true and adds nothing. So 1 and 2 differ only in the suffix.
    writeEnableKeyword(out, -1, state != 0, -1);
    if (state == 1)
        writeKeywordLiteral(out, L" novalidate");
}

// Operations that only the Oracle generators write.

void DdlGen_Base::writeDropConstraint(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                      const sql::Identifier&)
{
}

void DdlGen_Base::writeEnableConstraint(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                        const sql::Identifier&, int)
{
}

void DdlGen_Base::writeRenameConstraint(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                        const sql::Identifier&, const sql::Identifier&)
{
}

// writeAddPrimaryKey and writeAddUniqueKey both end here with their options unchanged, so one
// implementation serves both kinds of key, and while this body is empty neither of them writes
// anything.
void DdlGen_Base::writeAddKeyConstraint(std::wostream&, const UniqueConstraint&, unsigned, int, int, int, bool) {}

void DdlGen_Base::writeDropKeyConstraint(std::wostream&, const UniqueConstraint&, bool, bool, bool) {}

void DdlGen_Base::writeEnableKeyConstraint(std::wostream&, const UniqueConstraint&, unsigned, bool, bool, int) {}

void DdlGen_Base::writeEnableConstraintUsingIndex(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                                  const sql::Identifier&, const sql::Identifier&,
                                                  const sql::Identifier&, bool)
{
}

void DdlGen_Base::writeEnablePrimaryKeyUsingIndex(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                                  const sql::Identifier&, const sql::Identifier&, bool)
{
}

void DdlGen_Base::writeEnableUniqueUsingIndex(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                              const ColumnList&, const sql::Identifier&, const sql::Identifier&, bool)
{
}

void DdlGen_Base::writeEnableKeyUsingIndex(std::wostream&, const UniqueConstraint&, const sql::Identifier&,
                                           const sql::Identifier&, bool, bool)
{
}

void DdlGen_Base::writeDisableKeyConstraint(std::wostream&, const UniqueConstraint&, bool, bool, bool) {}

// writeAddForeignKey calls this between the update action and the deferrability. With this body
// the delete action of a foreign key does not reach the statement; writeReferentialAction can
// write the text when given a nonzero onDelete.
void DdlGen_Base::writeOnDeleteClause(std::wostream&, int, int) {}

// State changes.

void DdlGen_Base::writeModifyConstraintState(std::wostream& out, const sql::Identifier& owner,
                                             const sql::Identifier& table, const sql::Identifier& name, int mask,
                                             int values)
{
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" modify constraint ");
    writeIdentifier(out, name);
    // This call writes the changed settings and also ends the statement, so nothing may be written
    // after it. The primary key and unique variants differ only in how they identify the
    // constraint and finish the same way.
    writeConstraintStateChanges(out, mask, values);
}

void DdlGen_Base::writeModifyPrimaryKeyState(std::wostream& out, const sql::Identifier& owner,
                                             const sql::Identifier& table, int mask, int values)
{
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" modify primary key");
    writeConstraintStateChanges(out, mask, values);
}

void DdlGen_Base::writeModifyUniqueState(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const ColumnList& columns, int mask, int values)
{
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" modify unique ( ");
    writeColumnNameList(out, columns, 0, 0, 0);
    out << L" )";
    writeConstraintStateChanges(out, mask, values);
}

void DdlGen_Base::writeConstraintStateChanges(std::wostream& out, int mask, int values)
{
    // The mask says which settings to mention, the values say what they become. With only
    // kInitiallyDeferred in the mask and values of 0, the result is "initially immediate" and no
    // rely clause; a bit set in values but not in the mask is ignored. Callers need at least one
    // of the two bits in the mask, or the statement ends without a change.
    if ((mask & constraintstate::kInitiallyDeferred) != 0)
        writeKeyword(out, (values & constraintstate::kInitiallyDeferred) != 0 ? L" initially deferred"
                                                                              : L" initially immediate");
    if ((mask & constraintstate::kRely) != 0)
        writeKeyword(out, (values & constraintstate::kRely) != 0 ? L" rely" : L" norely");
    writeStatementEnd(out);
}

// NOT NULL and CHECK.

void DdlGen_Base::writeAddNotNull(std::wostream& out, const NotNullConstraint& constraint, int state)
{
    writeNamedObject(out, L"Constraint", constraint.getSchemaName(nullptr), constraint.getName(),
                     [&](std::wostream& statement) {
                         // Everything in the body goes to the stream that writeNamedObject hands
                         // over, not to the outer one, so that method stays in control of the
                         // whole statement.
                         writeAlterTableOf(statement, constraint);
                         writeKeywordLiteral(statement, L" modify ");
                         // NOT NULL applies to a single column, so position 1 is the whole column
                         // list.
                         writeIdentifier(statement, constraint.getColumn(1)->getName());
                         // A system-made name is left out so that the database picks its own;
                         // writing it would turn it into a user-given name. A named constraint
                         // gives "modify C constraint N not null", a generated one "modify C not
                         // null".
                         if (!constraint.isGenerated()) {
                             writeKeywordLiteral(statement, L" constraint ");
                             writeIdentifier(statement, constraint.getName());
                         }
                         writeKeywordLiteral(statement, L" not null");
                         writeConstraintDeferrability(statement, -1, constraint.getDeferrability());
                         // The state is written here only where the generator allows it, while
                         // writeAddCheckConstraint writes it without asking.
                         if (canSetNotNullState())
                             writeConstraintState(statement, state);
                         writeStatementEnd(statement);
                     });
}

void DdlGen_Base::writeDropNotNull(std::wostream& out, const NotNullConstraint& constraint, bool byName)
{
    // The request to drop by identity gives way when the generator cannot do it. The name route
    // depends on writeDropConstraint, which writes nothing in this class; the other route sets the
    // column back to null and so works without knowing the constraint's name.
    if (byName || !canDropNotNullByIdentity()) {
        writeDropConstraint(out, constraint.getSchemaName(nullptr), constraint.getTableName(), constraint.getName());
        return;
    }
    writeAlterTableOf(out, constraint);
    writeKeywordLiteral(out, L" modify ");
    writeIdentifier(out, constraint.getColumn(1)->getName());
    writeKeywordLiteral(out, L" null");
    writeStatementEnd(out);
}

void DdlGen_Base::writeAddCheckConstraint(std::wostream& out, const CheckConstraint& constraint, int state)
{
    const sql::Identifier& owner = constraint.getSchemaName(nullptr);
    // Names are tested before the condition, and either failure returns with a warning and no part
    // of the statement written. Only one warning appears even if both are unusable.
    if (!isSafeName(owner) || !isSafeName(constraint.getName())) {
        writeUnsafeNameWarning(out, L"Constraint", owner, constraint.getName());
        return;
    }
    // The condition is written as it stands: a line of it that SQL*Plus would run leaves the statement out.
    if (!isScriptSafeText(constraint.getSearchCondition())) {
        writeUnsafeTextWarning(out, L"Constraint", owner, constraint.getName());
        return;
    }
    writeNamedObject(out, L"Constraint", owner, constraint.getName(), [&](std::wostream& statement) {
        const int indent = workingIndent();
        writeAlterTableOf(statement, constraint);
        writeNewLineIndent(statement, indent);
        writeKeywordLiteral(statement, L"add ");
        // With a name, "add constraint N" takes its own line and the check follows on the next;
        // without one the line reads "add check (".
        if (!constraint.isGenerated()) {
            writeKeywordLiteral(statement, L"constraint ");
            writeIdentifier(statement, constraint.getName());
            writeNewLineIndent(statement, indent);
        }
        writeKeywordLiteral(statement, L"check (");
        statement << constraint.getSearchCondition() << L')';
        writeConstraintDeferrability(statement, indent, constraint.getDeferrability());
        writeConstraintState(statement, state);
        writeStatementEnd(statement);
    });
}

// Keys.

void DdlGen_Base::writeAddPrimaryKey(std::wostream& out, const PrimaryKey& key, unsigned flags, int enableMode,
                                     int validateMode, int usingIndexMode, bool omitName)
{
    writeAddKeyConstraint(out, key, flags, enableMode, validateMode, usingIndexMode, omitName);
}

void DdlGen_Base::writeAddUniqueKey(std::wostream& out, const UniqueKey& key, unsigned flags, int enableMode,
                                    int validateMode, int usingIndexMode, bool omitName)
{
    writeAddKeyConstraint(out, key, flags, enableMode, validateMode, usingIndexMode, omitName);
}

void DdlGen_Base::writeDropPrimaryKey(std::wostream& out, const PrimaryKey& key, bool byName, bool cascade,
                                      bool keepIndex)
{
    writeAlterTableOf(out, key);
    // A table has at most one primary key, so the identity form needs neither name nor columns.
    // The name is used when asked for or when the generator lacks that form.
    if (byName || !canDropPrimaryKeyByIdentity()) {
        writeKeywordLiteral(out, L" drop constraint ");
        writeIdentifier(out, key.getName());
    } else {
        writeKeywordLiteral(out, L" drop primary key");
    }
    // A cascade the generator cannot write is dropped without a warning. Foreign keys that still
    // reference the key may then make the database refuse the drop.
    if (cascade && canDropUniqueKeyCascade())
        writeKeywordLiteral(out, L" cascade");
    // Keeping the index needs the request, the capability and an enabled key together; a disabled
    // key gets no such clause even if the caller asks.
    if (keepIndex && canKeepSupportingIndex() && key.isEnabled())
        writeKeywordLiteral(out, L" keep index");
    writeStatementEnd(out);
}

void DdlGen_Base::writeDropUniqueKey(std::wostream& out, const UniqueKey& key, bool byName, bool cascade,
                                     bool keepIndex)
{
    // Worked out once because both forms below need it, under the same three conditions as for a
    // primary key.
    const bool keep = keepIndex && canKeepSupportingIndex() && key.isEnabled();
    writeAlterTableOf(out, key);
    if (byName || !canDropUniqueKeyByIdentity()) {
        writeKeywordLiteral(out, L" drop constraint ");
        writeIdentifier(out, key.getName());
        // By name the cascade is written without asking the capability, unlike the primary key.
        if (cascade)
            writeKeywordLiteral(out, L" cascade");
        if (keep)
            writeKeywordLiteral(out, L" keep index");
    } else {
        const int indent = workingIndent();
        writeNewLineIndent(out, indent);
        // The value returned by the keyword writer is added to the indent to give the column where
        // the list starts. If indentWidth_ is 4 and "drop unique" counts as 11, that is 15. A
        // table can have several unique keys, so this form identifies the key by its columns.
        const int column = indentWidth_ + writeKeywordLiteral(out, L"drop unique");
        writeKeyColumns(out, key.getColumns(), column, indentWidth_, indentWidth_, 80);
        if (cascade && canDropUniqueKeyCascade()) {
            writeNewLineIndent(out, indent);
            writeKeywordLiteral(out, L"cascade");
        }
        if (keep) {
            writeNewLineIndent(out, indent);
            writeKeywordLiteral(out, L"keep index");
        }
    }
    writeStatementEnd(out);
}

// Foreign keys.

void DdlGen_Base::writeAddForeignKey(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                     const sql::Identifier& name, const ColumnList& columns,
                                     const sql::Identifier& refOwner, const sql::Identifier& refTable,
                                     const ColumnList& refColumns, int deferrability, int updateAction,
                                     int deleteAction, int matchType, int state)
{
    // A key of a system name is named by its table in the warning.
    writeNamedObject(out, name.empty() ? L"Foreign key of table" : L"Constraint", owner, name.empty() ? table : name,
                     [&](std::wostream& statement) {
                         const int indent = workingIndent();
                         writeAlterTableName(statement, owner, table);
                         writeNewLineIndent(statement, indent);
                         // An empty name stands for a system-named key, which is how
                         // writeAddForeignKeyConstraint passes a generated one. The output is then
                         // "add foreign key" on one line instead of "add constraint N" with the
                         // rest below it.
                         if (!name.empty()) {
                             writeKeywordLiteral(statement, L"add constraint ");
                             writeIdentifier(statement, name);
                             writeNewLineIndent(statement, indent);
                         } else {
                             writeKeywordLiteral(statement, L"add ");
                         }
                         writeKeywordLiteral(statement, L"foreign key");
                         writeNewLineIndent(statement, indent);
                         writeKeyColumns(statement, columns, indent + 1, indent, -1, 80);
                         writeNewLineIndent(statement, indent);
                         writeKeywordLiteral(statement, L"references ");
                         writeQualifiedName(statement, refOwner, refTable);
                         // An empty list means the referenced columns are implied: SQL then takes
                         // the primary key of the referenced table. Callers must pass the columns
                         // when the target is a unique key.
                         if (refColumns.getColumnCount() != 0) {
                             writeNewLineIndent(statement, indent);
                             writeKeyColumns(statement, refColumns, indentWidth_ + 1, indentWidth_, -1, 80);
                         }
                         // The order of these clauses is part of the SQL grammar: match, then the
                         // actions, then deferrability, then the state. Moving one can make the
                         // statement invalid.
                         writeMatchClause(statement, indent, matchType);
                         writeOnUpdateClause(statement, indent, updateAction);
                         writeOnDeleteClause(statement, indent, deleteAction);
                         writeConstraintDeferrability(statement, indent, deferrability);
                         // Same reading of the state as in writeConstraintState, but with the
                         // working indent, which that method fixes at -1. A change to what the
                         // states mean has to be made in both places.
                         writeEnableKeyword(statement, indent, state != 0, -1);
                         if (state == 1)
                             writeKeywordLiteral(statement, L" novalidate");
                         writeStatementEnd(statement);
                     });
}

void DdlGen_Base::writeAddForeignKeyConstraint(std::wostream& out, const ForeignKey& key, int state)
{
    const UniqueConstraint* referenced = key.getReferencedKey();
    // With no referenced key there is nothing to write after "references", so the method returns
    // without output, warning or a change to the count of left-out objects.
    if (referenced == nullptr)
        return;
    // A key that cannot be named is left out, and with it every foreign key that references it.
    const Index* index = referenced->getSupportingIndex();
    // The supporting index counts too, although the foreign key never mentions it: a bad index
    // name alone is enough to leave the foreign key out. A key without a supporting index skips
    // that test.
    if (!isSafeName(referenced->getName()) || !areColumnNamesSafe(referenced->getColumns()) ||
        (index != nullptr && !isSafeName(index->getName()))) {
        // This path does not reach writeNamedObject, so the count is raised here by hand. The
        // names go through shownSchemaName before they enter the message.
        ++leftOutCount_;
        writeWarning(out, L"Constraint \"" + shownSchemaName(key.getSchemaName(nullptr).toString()) + L"\".\"" +
                              shownSchemaName(key.getName().toString()) +
                              L"\" left out: the key it references has a name that holds a control character.");
        return;
    }
    // A key that references a primary key over the same columns needs no referenced column list.
    const ColumnList empty;
    // The constraint type matters as much as the columns: a foreign key (ID) to a primary key (ID)
    // drops the list, but to a unique key (ID) it keeps it. Columns (PARENT_ID) to (ID) also keep
    // it, since the names differ.
    const bool implied = referenced->getConstraintType() == constrainttype::kPrimaryKey &&
                         sameColumns(key.getColumns(), referenced->getColumns());
    // The cast gives both arms of the conditional the same type, so the call binds to one of the
    // two existing lists and no temporary is made.
    writeAddForeignKey(out, key.getSchemaName(nullptr), key.getTableName(),
                       key.isGenerated() ? sql::Identifier() : key.getName(), key.getColumns(),
                       referenced->getSchemaName(nullptr), referenced->getTableName(),
                       implied ? empty : static_cast<const ColumnList&>(referenced->getColumns()),
                       key.getDeferrability(), key.getUpdateAction(), key.getDeleteAction(), key.getMatchType(), state);
}

void DdlGen_Base::writeReferentialAction(std::wostream& out, int indent, int onDelete, int action)
{
    // The action code is the index into this array, so the order of the entries must match the
    // codes: 2 gives "cascade", 3 "set null". Insert or reorder entries only together with the
    // codes.
    static constexpr const wchar_t* kActions[] = {L"no action", L"restrict", L"cascade", L"set null", L"set default"};
    writeNewLineIndent(out, indent);
    writeKeyword(out, onDelete == 0 ? L"on update " : L"on delete ");
    // The bounds test keeps a code outside 0 to 4 from reading beyond the array; callers must pass
    // a code in that range to get a complete clause.
    if (action >= 0 && action < static_cast<int>(std::size(kActions)))
        writeKeyword(out, kActions[action]);
}

// The indexes of keys.

bool DdlGen_Base::isIndexCreatedByConstraint(const Index& index) const
{
    const Table* table = nullptr;
    // The match is by columns, not by name, so an index over (A, B) counts when the table has a
    // key on (A, B), whatever the two are called. Schemas are not compared here, and the
    // generator's isConstraintIndexImplicit decides the rest.
    const UniqueConstraint* key = keyOfIndex(index, table);
    return key != nullptr && isConstraintIndexImplicit(*key);
}

bool DdlGen_Base::isIndexOfEnabledKey(const Index& index) const
{
    // A non-unique index is ruled out before the lookup, even if an enabled key relies on it;
    // usesNonUniqueIndex answers for that case.
    if (!index.isUnique())
        return false;
    const Table* table = nullptr;
    const UniqueConstraint* key = keyOfIndex(index, table);
    // The null test on the table must stay ahead of the schema comparison that uses it. An index
    // in another schema than its table does not count, even over the key's columns.
    return table != nullptr && table->getSchemaName(nullptr) == index.getSchemaName(nullptr) && key != nullptr &&
           key->isEnabled();
}

bool DdlGen_Base::usesNonUniqueIndex(const UniqueConstraint& key) const
{
    const Index* index = key.getSupportingIndex();
    // This goes from key to index through the supporting index itself, with no comparison of
    // columns. A disabled key, a missing index or an index owned by another schema than the key
    // gives false, and the null test must come before isUnique.
    return key.isEnabled() && index != nullptr && !index->isUnique() &&
           key.getOwner(nullptr) == index->getSchemaName(nullptr);
}

} // namespace orvo::schema
