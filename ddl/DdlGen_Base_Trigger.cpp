// The dialect-neutral trigger statements.
#include "ddl/DdlGen_Base.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/ColumnList.h"
#include "schema/Trigger.h"
#include "schema/TriggerColumn.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

namespace orvo::schema {

namespace {

// True for a trigger on a table, a view, a schema or the database.
bool hasKnownBase(const Trigger& trigger)
{
    const int base = trigger.getBaseObjectType();
    // A range test, which holds only while the four kinds have adjacent values with the table
    // lowest and the database highest. A new kind placed between them would be accepted as well.
    return base >= Trigger::kBaseTable && base <= Trigger::kBaseDatabase;
}

// Each text ends in the blank that separates it from the event after it. Statement and row
// triggers share the same words, since the row form is told apart later by "for each row". An
// unknown type gives an empty text, so the event follows directly.
const wchar_t* timingText(int triggerType)
{
    switch (triggerType) {
    case Trigger::kBeforeStatement:
    case Trigger::kBeforeEachRow:
    case Trigger::kBeforeEvent:
        return L"before ";
    case Trigger::kAfterStatement:
    case Trigger::kAfterEachRow:
    case Trigger::kAfterEvent:
        return L"after ";
    case Trigger::kInsteadOf:
        return L"instead of ";
    default:
        return L"";
    }
}

// The DML events of a trigger on a table or a view.
constexpr std::uint32_t kInsertEvent = 0x1;
constexpr std::uint32_t kUpdateEvent = 0x2;
constexpr std::uint32_t kDeleteEvent = 0x4;

} // namespace

// Three checks come before any statement text: names, base type, and the body with its WHEN
// condition. Each failure leaves a warning in the output in place of the trigger and returns, so
// no half-written trigger is left behind.
void DdlGen_Base::writeCreateTrigger(std::wostream& out, const Trigger& trigger, bool orReplace)
{
    const sql::Identifier& owner = trigger.getSchemaName(nullptr);
    // A non-null result is the name that was refused, which the warning then quotes beside the
    // trigger's own name.
    if (const sql::Identifier* refused = findUnsafeObjectName(trigger)) {
        writeUnsafeNameWarning(out, L"Trigger", owner, trigger.getName(), *refused);
        return;
    }
    if (!hasKnownBase(trigger)) {
        // Without its specification the statement would be "Create" and the body alone.
        ++leftOutCount_;
        writeWarning(out, L"Trigger \"" + owner.toString() + L"\".\"" + trigger.getName().toString() +
                              L"\" left out: the type of the object it is defined on is unknown.");
        return;
    }
    // The WHEN condition is checked like the body, because both go into the script exactly as they
    // are, without quoting.
    if (!isScriptSafeBlockText(trigger.getBody()) || !isScriptSafeBlockText(trigger.getWhenCondition())) {
        writeUnsafeTextWarning(out, L"Trigger", owner, trigger.getName());
        return;
    }
    // The trigger's header names its table, its columns and its correlation names.
    writeNamedObject(out, L"Trigger", owner, trigger.getName(), [&](std::wostream& statement) {
        writeKeyword(statement, orReplace ? L"Create or replace " : L"Create ");
        writeTriggerSpec(statement, trigger, false);
        // The specification has ended its line, so the body starts on a fresh one. writeEndOfLine
        // then closes the body's last line if needed, so that the block end does not run into the
        // code.
        writeEndOfLine(statement, trigger.getBody());
        writeBlockEnd(statement);
    });
}

// Writes the header alone, from the word trigger to the WHEN clause; the caller puts CREATE before
// it and the body after it. An unknown base type gives no output at all.
void DdlGen_Base::writeTriggerSpec(std::wostream& out, const Trigger& trigger, bool capitalised)
{
    if (!hasKnownBase(trigger))
        return;
    const char* const operation = "DdlGen_Base::writeTriggerSpec";
    const sql::Identifier& owner = trigger.getSchemaName(nullptr);
    const sql::QualifiedName base = trigger.getBaseObject(nullptr);
    // The names are checked together before the first write, including those that only some of the
    // branches below use, so a refusal cannot come halfway through the header.
    requireSafeNames(operation, {&owner, &trigger.getName(), &base.getSchema(), &base.getName(),
                                 &trigger.getColumnName(), &trigger.getRefNew(), &trigger.getRefOld(),
                                 &trigger.getRefParent(), &trigger.getTableOwner(nullptr)});
    requireSafeColumnNames(operation, trigger.getColumns());

    const int indent = workingIndent();
    writeKeyword(out, capitalised ? L"Trigger " : L"trigger ");
    writeQualifiedName(out, owner, trigger.getName());
    writeNewLineIndent(out, indent);
    writeKeyword(out, timingText(trigger.getTriggerType()));

    const int baseType = trigger.getBaseObjectType();
    // Table and view triggers are built from event bits, schema and database triggers from a ready
    // event text. hasKnownBase has already limited the type to these four, so the else branch
    // needs no further test.
    if (baseType == Trigger::kBaseTable || baseType == Trigger::kBaseView) {
        // The order of the events is fixed, whatever the trigger's source said: bits 0x5 give
        // "insert or delete", bits 0x3 give "insert or update".
        const std::uint32_t events = trigger.getFiringEvents();
        bool first = true;
        const auto event = [&](const wchar_t* keyword) {
            if (!first)
                writeKeywordLiteral(out, L" or ");
            first = false;
            writeKeyword(out, keyword);
        };
        if ((events & kInsertEvent) != 0)
            event(L"insert");
        // The column list belongs to update, so it has to be finished before delete is added, as
        // in "update of A, B or delete".
        if ((events & kUpdateEvent) != 0) {
            event(L"update");
            bool firstColumn = true;
            const ColumnList& columns = trigger.getColumns();
            // Column positions count from 1 and may have gaps. getColumn reports a gap by
            // throwing, so the loop catches the exception and goes on to the next position.
            for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
                const TriggerColumn* column = nullptr;
                try {
                    column = trigger.getColumn(id);
                } catch (const std::runtime_error&) {
                    continue; // an empty position
                }
                // If no column is in the list, " of " is not written at all, and the trigger then
                // fires on an update of any column.
                if (!column->isInColumnList())
                    continue;
                if (firstColumn)
                    writeKeywordLiteral(out, L" of ");
                else
                    out << L", ";
                firstColumn = false;
                writeIdentifier(out, column->getName());
            }
        }
        if ((events & kDeleteEvent) != 0)
            event(L"delete");

        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"on ");
        // A column name here means that the trigger sits on a nested table column: column LINES of
        // view ORDERS_V gives "on nested table LINES of" and then the view.
        if (!trigger.getColumnName().empty()) {
            writeKeywordLiteral(out, L"nested table ");
            writeIdentifier(out, trigger.getColumnName());
            writeKeywordLiteral(out, L" of ");
        }
        writeQualifiedName(out, base);
        // The word referencing needs at least one correlation name after it, so it depends on any
        // of the three being set. Each part brings its own leading blank, so any combination joins
        // up.
        if (!trigger.getRefNew().empty() || !trigger.getRefOld().empty() || !trigger.getRefParent().empty()) {
            writeNewLineIndent(out, indent);
            writeKeywordLiteral(out, L"referencing");
            if (!trigger.getRefNew().empty()) {
                writeKeywordLiteral(out, L" new as ");
                writeIdentifier(out, trigger.getRefNew());
            }
            if (!trigger.getRefOld().empty()) {
                writeKeywordLiteral(out, L" old as ");
                writeIdentifier(out, trigger.getRefOld());
            }
            if (!trigger.getRefParent().empty()) {
                writeKeywordLiteral(out, L" parent as ");
                writeIdentifier(out, trigger.getRefParent());
            }
        }
        const int type = trigger.getTriggerType();
        // Only the two row timings get this line. An INSTEAD OF trigger goes without it, since it
        // fires for each row anyway.
        if (type == Trigger::kBeforeEachRow || type == Trigger::kAfterEachRow) {
            writeNewLineIndent(out, indent);
            writeKeywordLiteral(out, L"for each row");
        }
    } else {
        const std::wstring eventText = trigger.getFiringEventsText(L" OR ");
        writeUpperText(out, eventText.c_str());
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"on ");
        if (baseType == Trigger::kBaseSchema) {
            // The dot depends on what was really written: a result of zero means no prefix, and
            // the line is then just "on schema".
            if (writeSchemaPrefix(out, trigger.getTableOwner(nullptr)) > 0)
                out << L'.';
            writeKeywordLiteral(out, L"schema");
        } else {
            writeKeywordLiteral(out, L"database");
        }
    }
    // The condition is held without the word when and without brackets, so both are added here.
    if (!trigger.getWhenCondition().empty()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"when (");
        out << trigger.getWhenCondition() << L')';
    }
    // This ends the header's last line, and writeCreateTrigger relies on it before it writes the
    // body.
    out << L'\n';
}

void DdlGen_Base::writeDropTrigger(std::wostream& out, const Trigger& trigger)
{
    writeDropStatement(out, L"trigger", trigger.getSchemaName(nullptr), trigger.getName(), nullptr);
}

void DdlGen_Base::writeRenameTrigger(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                     const sql::Identifier& newName)
{
    writeAlterRenameStatement(out, L"trigger", owner, oldName, newName);
}

void DdlGen_Base::writeCompileTrigger(std::wostream& out, const Trigger& trigger)
{
    writeCompileStatement(out, L"trigger", trigger.getSchemaName(nullptr), trigger.getName());
}

void DdlGen_Base::writeEnableTrigger(std::wostream& out, const Trigger& trigger, bool enable)
{
    const sql::Identifier& owner = trigger.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeEnableTrigger", {&owner, &trigger.getName()});
    writeKeywordLiteral(out, L"Alter trigger ");
    writeQualifiedName(out, owner, trigger.getName());
    // The indent of -1 keeps the keyword on the same line. The default of -1 matches neither
    // state, so "enable" is written as well as "disable"; with a default of 1, enabling would give
    // a statement without its verb.
    writeEnableKeyword(out, -1, enable, -1);
    writeStatementEnd(out);
}

} // namespace orvo::schema
