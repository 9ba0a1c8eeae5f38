// The constraint decisions.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/CkDelta.h"
#include "delta/FkDelta.h"
#include "delta/NNDelta.h"
#include "delta/UkDelta.h"
#include "foundation/util/CaseWriter.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/UniqueConstraint.h"
#include "sync/QualifiedNames.h"

#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

namespace orvo::delta {

namespace {

// The text comes from the working side alone. Each use follows a test that the enabled states
// differ, so an enabled working constraint means a disabled reference, and the other way round.
const wchar_t* enabledTransition(const schema::TableConstraint& working)
{
    return working.isEnabled() ? L"enabled -> disabled" : L"disabled -> enabled";
}

// Leaves the outer quotes to the caller, which writes the opening one before the call and the
// closing one after it. Only a changed name needs the quotes in the middle: A renamed to B comes
// out as "A" <==> "B", an unchanged A as "A".
void writeNameChange(std::wostream& out, const schema::TableConstraint& working,
                     const schema::TableConstraint& reference)
{
    out << working.getName();
    if (working.getName() != reference.getName()) {
        out << L"\" <==> \"" << reference.getName();
    }
}

} // namespace

// Indents by two blanks for each level, so level 3 gives six. Level 0 or below still gives one
// blank.
void DbBrenix::writeIndent(std::wostream& out, int level)
{
    // Written as plain blanks, so that the stream's width and adjustment play no part; the usual indents are
    // taken from a run of blanks.
    static constexpr wchar_t kBlanks[] = L"                ";
    const std::size_t count = level > 0 ? static_cast<std::size_t>(2 * level) : 1;
    out.width(0);
    // std::size counts the terminating null of the array too. The strict comparison therefore lets
    // the array serve up to its full run of blanks and never writes the terminator; a longer
    // indent gets a string of its own.
    if (count < std::size(kBlanks))
        util::writeText(out, kBlanks, count);
    else
        out << std::wstring(count, L' ');
}

// Writes the columns in id order, parted by commas without blanks. Ids run from 1 up to and
// including the column count.
void DbBrenix::writeColumnNameList(std::wostream& out, const schema::ColumnList& columns)
{
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        // The comma goes out before the lookup, so a hole keeps its place in the list: with
        // columns 1 and 3 present and 2 missing, the text is "A",,"C".
        if (id > 1) {
            out << L',';
        }
        const schema::ColumnObject* column = nullptr;
        // A missing id shows itself as a std::runtime_error from getColumn. Exceptions outside
        // that class still leave the method, with the list half written.
        try {
            column = columns.getColumn(id);
        } catch (const std::runtime_error&) {
            continue; // a hole
        }
        // A top-level column is quoted here. A nested one is written as its display text, with no
        // quotes added.
        if (column->getDepth() == 0) {
            out << L'"' << column->getName() << L'"';
        } else {
            out << column->getDisplayText();
        }
    }
}

// The tests that the four kinds of constraint share, in the order name, deferrability, initial
// state. The first one that forces a re-build logs its reason and returns true, so the log names
// one cause even where several apply. False means only that nothing shared forces a re-build; the
// caller goes on with the tests of its own kind. The two flags come from the caller because the
// generator answers them separately for each kind. Both constraints of the delta must be present,
// as they are dereferenced at once.
bool DbBrenix::determineCommonConstraintAction(const ConstraintDelta& delta, int level, bool canAlterDeferrability,
                                               bool canAlterInitialDeferState) const
{
    std::wostream& log = *log_;
    const schema::TableConstraint& working = *delta.getOldConstraint();
    const schema::TableConstraint& reference = *delta.getNewConstraint();
    if (delta.getNameDiffers().isTrue()) {
        // A name the user chose in the reference has to be reached, by a rename if the server can
        // do it and by a re-build if not. A generated name is not worth a re-build by itself: it
        // takes the option, or a clash of the working name with another constraint of the
        // reference.
        if (!reference.isGenerated()) {
            if (!generator_->canRenameConstraint()) {
                writeIndent(log, level);
                log << L">> Changed NAME requires constraint re-build because the server does not support re-naming "
                       L"of constraints.\n";
                return true;
            }
        } else if (options_.forceConstraintRenames) {
            writeIndent(log, level);
            log << L">> Changed NAME requires constraint re-build because new name is a generated name and "
                   L"FORCE-CONSTRAINT-RENAMES [ USER -> GENERATED ] is enabled.\n";
            return true;
        } else if (referenceHasConstraint(reference.getOwner(), working.getName())) {
            // Looked up in the reference schema of the same table, where the kept name would clash.
            writeIndent(log, level);
            log << L">> Changed NAME requires constraint re-build because new name is a generated name and although "
                   L"FORCE-CONSTRAINT-RENAMES [ USER -> GENERATED ] is not enabled, the existing name clashes with "
                   L"another constraint.\n";
            return true;
        }
    }
    // A difference that the server can alter in place falls through to the next test and does not
    // count as a reason to re-build. The initial state below is treated alike.
    if (delta.getDeferrableDiffers().isTrue() && !canAlterDeferrability) {
        writeIndent(log, level);
        // As the flag has two values and is known to differ, the working value alone gives the
        // direction of the change.
        log << L">> Changed DEFERRABILITY [ "
            << (working.isDeferrable() ? L"DEFERRABLE -> NOT DEFERRABLE" : L"NOT DEFERRABLE -> DEFERRABLE")
            << L" ] requires constraint re-build ";
        return true;
    }
    if (delta.getInitiallyDeferredDiffers().isTrue() && !canAlterInitialDeferState) {
        writeIndent(log, level);
        log << L">> Changed INITIAL-DEFER-STATE [ "
            << (working.isInitiallyDeferred() ? L"DEFERRED -> IMMEDIATE" : L"IMMEDIATE -> DEFERRED")
            << L" ] requires constraint re-build ";
        return true;
    }
    return false;
}

// Returns true for a re-build and false for a constraint that can stay. analyzeModifiedTable
// queues the delta for re-building on true; on false it looks at whether the name differs and
// queues a rename.
bool DbBrenix::determineNotNullAction(const NNDelta& delta) const
{
    std::wostream& log = *log_;
    const schema::TableConstraint& working = *delta.getOldConstraint();
    const schema::TableConstraint& reference = *delta.getNewConstraint();
    writeIndent(log, 2);
    log << L". Determining required action for not-null constraint \"";
    writeNameChange(log, working, reference);
    log << L"\" on column \"";
    // The log names the first column. The count is tested first so that a constraint without
    // columns gives an empty pair of quotes instead of a request for column 1.
    if (working.getColumnCount() > 0) {
        log << working.getColumns().getColumnName(1);
    }
    log << L"\".\n";
    // The shared tests run before the enabled status, here and in the other three methods, so
    // their reason is the one logged when both would force a re-build.
    if (determineCommonConstraintAction(delta, 3, generator_->canAlterNotNullDeferrability(),
                                        generator_->canAlterNotNullInitialState())) {
        return true;
    }
    if (delta.getEnabledDiffers().isTrue() && !generator_->canAlterNotNullState()) {
        writeIndent(log, 3);
        log << L">> Changed ENABLED STATUS [ " << enabledTransition(working)
            << L" ] requires constraint re-build as the server does not support altering enabled status for  "
               L"not-null constraints.\n";
        return true;
    }
    writeIndent(log, 3);
    log << L">> Not-null constraint is alterable.\n";
    return false;
}

// Same contract as determineNotNullAction: true asks for a re-build, with the reason in the log.
// The enabled status depends on what the server can alter, the condition does not.
bool DbBrenix::determineCheckAction(const CkDelta& delta) const
{
    std::wostream& log = *log_;
    const schema::TableConstraint& working = *delta.getOldConstraint();
    const schema::TableConstraint& reference = *delta.getNewConstraint();
    writeIndent(log, 1);
    util::writeText(log, L". Determining required action for check constraint \"");
    writeNameChange(log, working, reference);
    util::writeText(log, L"\".\n");
    if (determineCommonConstraintAction(delta, 2, generator_->canAlterCheckDeferrability(),
                                        generator_->canAlterCheckInitialState())) {
        return true;
    }
    if (delta.getEnabledDiffers().isTrue() && !generator_->canAlterCheckState()) {
        writeIndent(log, 2);
        log << L">> Changed ENABLED STATUS [ " << enabledTransition(working)
            << L" ] requires constraint re-build as the server does not support altering enabled status for  check "
               L"constraints.\n";
        return true;
    }
    // No capability is asked here: a changed condition means a re-build on every server.
    if (delta.getSearchConditionDiffers().isTrue()) {
        writeIndent(log, 2);
        util::writeText(log, L">> Changed SEARCH-CONDITION requires check constraint re-build.\n");
        return true;
    }
    writeIndent(log, 2);
    util::writeText(log, L">> Check constraint is alterable.\n");
    return false;
}

// Decides for primary and unique keys alike; the kind of the working key selects which of the
// generator's capabilities count. With testSupportingIndex false, a changed column order of the
// index is not looked at. analyzeModifiedTable passes in whether the server can name a supporting
// index.
bool DbBrenix::determineUniqueKeyAction(const UkDelta& delta, bool testSupportingIndex) const
{
    std::wostream& log = *log_;
    const schema::TableConstraint& working = *delta.getOldConstraint();
    const schema::TableConstraint& reference = *delta.getNewConstraint();
    // Taken from the working side, since that is the constraint that would have to be altered. If
    // the reference is of the other kind, the type test below forces the re-build anyway.
    const bool primary = working.getConstraintType() == schema::constrainttype::kPrimaryKey;
    const schema::DdlGenerator& gen = *generator_;
    writeIndent(log, 1);
    log << L". Determining required action for unique constraint \"" << working.getName() << L"\" on (";
    writeColumnNameList(log, working.getColumns());
    log << L").\n";
    if (determineCommonConstraintAction(
            delta, 2, primary ? gen.canAlterPrimaryKeyDeferrability() : gen.canAlterUniqueKeyDeferrability(),
            primary ? gen.canAlterPrimaryKeyInitialState() : gen.canAlterUniqueKeyInitialState())) {
        return true;
    }
    // Turning a primary key into a unique key, or back, is a re-build whatever the server can do.
    if (delta.getConstraintTypeDiffers().isTrue()) {
        writeIndent(log, 2);
        log << L">> Changed CONSTRAINT TYPE [ " << working.getConstraintTypeText() << L" -> "
            << reference.getConstraintTypeText() << L" ] requires unique constraint re-build.\n";
        return true;
    }
    if (delta.getEnabledDiffers().isTrue() &&
        !(primary ? gen.canAlterPrimaryKeyState() : gen.canAlterUniqueKeyState())) {
        writeIndent(log, 2);
        log << L">> Changed ENABLED STATUS [ " << enabledTransition(working)
            << L" ] requires constraint re-build as the server does not support altering enabled status for "
            << (primary ? L"primary-key" : L"unique-key") << L" constraints.\n";
        return true;
    }
    if (testSupportingIndex) {
        // A constraint that is not a UniqueConstraint gives a null pointer here and is then
        // treated like a key without a supporting index.
        const auto* workingKey = dynamic_cast<const schema::UniqueConstraint*>(&working);
        const auto* referenceKey = dynamic_cast<const schema::UniqueConstraint*>(&reference);
        const schema::Index* workingIndex = workingKey != nullptr ? workingKey->getSupportingIndex() : nullptr;
        const schema::Index* referenceIndex = referenceKey != nullptr ? referenceKey->getSupportingIndex() : nullptr;
        // Both sides need an index before their column order can be compared. A key with an index
        // on one side only is not re-built for that reason.
        if (workingIndex != nullptr && referenceIndex != nullptr && delta.getIndexColumnOrderDiffers().isTrue()) {
            writeIndent(log, 2);
            log << L">> Changed SUPPORTING INDEX [ (" << workingIndex->getColumns().getText(nullptr, nullptr)
                << L") -> (" << referenceIndex->getColumns().getText(nullptr, nullptr)
                << L") ] requires unique constraint re-build.\n";
            return true;
        }
    }
    writeIndent(log, 2);
    log << L">> Unique constraint is alterable.\n";
    return false;
}

// Tests the key's own properties first and the key it references last. A change the server can
// alter falls through, so false may still leave differences to be applied in place; the caller
// keeps such a delta in foreignKeyDeltas.
bool DbBrenix::determineForeignKeyAction(const FkDelta& delta) const
{
    std::wostream& log = *log_;
    // The casts are unchecked: both constraints of an FkDelta must be present and must be foreign
    // keys.
    const auto& working = static_cast<const schema::ForeignKey&>(*delta.getOldConstraint());
    const auto& reference = static_cast<const schema::ForeignKey&>(*delta.getNewConstraint());
    const schema::DdlGenerator& gen = *generator_;
    writeIndent(log, 1);
    log << L". Determining required action for foreign-key constraint \"" << working.getName() << L"\" on (";
    writeColumnNameList(log, working.getColumns());
    log << L").\n";
    if (determineCommonConstraintAction(delta, 2, gen.canAlterForeignKeyDeferrability(),
                                        gen.canAlterForeignKeyInitialState())) {
        return true;
    }
    // Writes the indent and then all parts in order, and returns true so that a test can log and
    // decide in one return statement. The line break has to come with the last part.
    auto reason = [&](auto&&... parts) {
        writeIndent(log, 2);
        (log << ... << parts);
        return true;
    };
    if (delta.getEnabledDiffers().isTrue() && !gen.canAlterForeignKeyState()) {
        return reason(L">> Changed ENABLED STATUS [ ", enabledTransition(working),
                      L" ] requires constraint re-build as the server does not support altering enabled status for  "
                      L"foreign-key constraints.\n");
    }
    if (delta.getUpdateRuleDiffers().isTrue() && !gen.canAlterUpdateRule()) {
        return reason(L">> Changed UPDATE ACTION [ ", working.getUpdateActionText(), L" -> ",
                      reference.getUpdateActionText(),
                      L" ] requires foreign-key re-build as the server does not support changing update action.\n");
    }
    if (delta.getDeleteRuleDiffers().isTrue() && !gen.canAlterDeleteRule()) {
        return reason(L">> Changed DELETE ACTION [ ", working.getDeleteActionText(), L" -> ",
                      reference.getDeleteActionText(),
                      L" ] requires foreign-key re-build as the server does not support changing delete action.\n");
    }
    if (delta.getMatchTypeDiffers().isTrue() && !gen.canAlterMatchType()) {
        return reason(L">> Changed MATCH TYPE { ", working.getMatchTypeText(), L" -> ", reference.getMatchTypeText(),
                      L" ] requires foreign-key re-build as the server does not support changing match type.\n");
    }
    // The referenced tables can be compared only when both keys and both their tables are known.
    // If one is missing, these tests are passed over and the foreign key counts as alterable.
    const schema::UniqueConstraint* workingKey = working.getReferencedKey();
    const schema::UniqueConstraint* referenceKey = reference.getReferencedKey();
    if (workingKey != nullptr && referenceKey != nullptr && workingKey->getTable() != nullptr &&
        referenceKey->getTable() != nullptr) {
        const schema::Table& w = *workingKey->getTable();
        const schema::Table& r = *referenceKey->getTable();
        // The working name is taken as it is, the reference name through the schema mappings. If
        // schema A is mapped to B, a reference to A.T equals a working reference to B.T and forces
        // no re-build.
        const sql::QualifiedName wName = makeQualifiedName(w, nullptr);
        const sql::QualifiedName rName = makeQualifiedName(r, schemaMappings_);
        if (rName.getSchema() != wName.getSchema()) {
            return reason(L">> Changed schema for ref'd table [ ", wName, L" -> ", rName,
                          L" ] requires constraint re-build.\n");
        }
        // Both branches ask for a re-build; the kind of schema changes only the message. A table
        // without a schema is reported as non-core.
        if (w.getName() != r.getName()) {
            const schema::Schema* owner = w.getSchema();
            if (owner == nullptr || owner->getType() != schema::Schema::kCore) {
                return reason(L">> Changed name of ref'd table in non-core schema [ ", wName, L" -> ", rName,
                              L" ] requires constraint re-build.\n");
            }
            return reason(L">> Changed name of ref'd table [ ", wName, L" -> ", rName,
                          L" ] requires constraint re-build.\n");
        }
        // No map of renamed columns is passed, unlike in analyzeInwardsForeignKeys, so a renamed
        // column of the referenced key is not matched with its old name here.
        if (!workingKey->getColumns().hasSameColumns(referenceKey->getColumns(), nullptr, true, false)) {
            // Written step by step and not through reason, because writeColumnNameList writes to
            // the stream itself and yields nothing to insert.
            writeIndent(log, 2);
            log << L">> Changed columns for ref'd table " << wName << L" [ (";
            writeColumnNameList(log, workingKey->getColumns());
            log << L") -> (";
            writeColumnNameList(log, referenceKey->getColumns());
            log << L") ] requires constraint re-build.\n";
            return true;
        }
    }
    writeIndent(log, 2);
    log << L">> Foreign-key constraint is alterable.\n";
    return false;
}

} // namespace orvo::delta
