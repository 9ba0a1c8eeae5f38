// The export-format generator: its set-up and the statements it writes in the dump's own syntax.
#include "ddl/DdlGen_Export.h"

#include "dbi/GregorianCalendar.h"
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/Literal.h"
#include "schema/DbObject.h"
#include "schema/ProgramUnit.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "sync/odx/ExportStream.h"

#include <locale>
#include <sstream>

namespace orvo::schema {

namespace {

/// The name as stored between double quotes. An embedded quote is doubled so that it cannot end the name
/// early; a control character would break the dump's line, so such a name is refused.
std::wstring quotedName(const char* operation, const sql::Identifier& name)
{
    // This can throw, so callers quote their names before they write the first character of a
    // statement.
    DdlGen_Base::requireSafeName(operation, name);
    std::wstring text;
    // The extra two are the outer quotes. Embedded quotes grow the text past this: a"b has 3
    // characters, reserves 5 and ends as "a""b" with 6.
    text.reserve(name.size() + 2);
    text += L'"';
    for (const wchar_t ch : name) {
        if (ch == L'"')
            text += L'"';
        text += ch;
    }
    text += L'"';
    return text;
}

/// The kind word of a program unit's statements, and whether it names a body.
const wchar_t* unitKind(int objectType, bool& body)
{
    // Set ahead of the switch so that a declaration and its body can share one word. A package
    // body gives PACKAGE with body true, and the caller appends BODY.
    body = objectType == objtype::kPackageBody || objectType == objtype::kTypeBody;
    switch (objectType) {
    case objtype::kProcedure:
        return L"PROCEDURE";
    case objtype::kFunction:
        return L"FUNCTION";
    case objtype::kPackageDecl:
    case objtype::kPackageBody:
        return L"PACKAGE";
    case objtype::kTypeDecl:
    case objtype::kTypeBody:
        return L"TYPE";
    default:
        return L"<unknown>";
    }
}

/// Collects what a writer writes; numbers in it never depend on the locale.
class TextCollector : public std::wostringstream {
public:
    // A new stream starts with the global locale; one that groups digits would turn 1000 into
    // 1,000 inside a collected statement.
    TextCollector() { imbue(std::locale::classic()); }
};

} // namespace

// The settings below go to the clone, so the caller's generator keeps its own, and later changes
// to that generator do not reach the dump.
DdlGen_Export::DdlGen_Export(const DdlGenerator& generator) : wrapped_(generator.clone()), clock_(&dbi::Timestamp::now)
{
    // Taken as a copy, changed in two places and set back whole, so the other options of the
    // wrapped generator survive.
    DdlOptions options = wrapped_->getOptions();
    options.identifierStyle = DdlOptions::kIdentifierQuoted;
    options.keywordStyle = DdlOptions::kKeywordUpper;
    wrapped_->setOptions(options);
    wrapped_->setPrettyPrint(false);
    wrapped_->setStatementTerminator(L"\n");
    wrapped_->setBlockTerminator(L"");
    wrapped_->setSchemaPrefixMode(SchemaPrefixMode::OtherSchemas);
}

// The base part is named in the list because a copy constructor that leaves it out would
// default-construct it and lose the other's base state.
DdlGen_Export::DdlGen_Export(const DdlGen_Export& other)
    : DdlGenerator(other), wrapped_(other.wrapped_->clone()), clock_(other.clock_)
{
}

DdlGen_Export::~DdlGen_Export() = default;

DdlGenerator* DdlGen_Export::clone() const
{
    return new DdlGen_Export(*this);
}

void DdlGen_Export::setClock(Clock clock)
{
    // Calling an empty std::function throws std::bad_function_call. Replacing it here lets
    // writeCreateProgramUnit call the clock without a test.
    clock_ = clock ? std::move(clock) : Clock(&dbi::Timestamp::now);
}

void DdlGen_Export::writeExportLiteral(std::wostream& out, const std::wstring& text)
{
    dynamic_cast<odx::ExportStream&>(out).putLine(sql::quoteLiteral(text));
}

void DdlGen_Export::writeCommentOnTable(std::wostream& out, const sql::Identifier&, const sql::Identifier& table,
                                        const std::wstring& text)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    // Quoted before the first output, so a refused name leaves no broken line in the dump.
    const std::wstring tableName = quotedName("DdlGen_Export::writeCommentOnTable", table);
    dump << L"COMMENT ON TABLE " << tableName << L" IS\n";
    writeExportLiteral(dump, text);
}

void DdlGen_Export::writeCommentOnColumn(std::wostream& out, const sql::Identifier&, const sql::Identifier& table,
                                         const sql::Identifier& column, const std::wstring& text)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    const char* const operation = "DdlGen_Export::writeCommentOnColumn";
    // Both names are checked before either is written; a bad column name must not leave a line
    // that stops after the table.
    const std::wstring tableName = quotedName(operation, table);
    const std::wstring columnName = quotedName(operation, column);
    dump << L"COMMENT ON COLUMN " << tableName << L'.' << columnName << L" IS\n";
    writeExportLiteral(dump, text);
}

bool DdlGen_Export::writeTableComment(std::wostream& out, const Table& table, bool always)
{
    // The cast comes before the comment is looked at, so a wrong stream fails for uncommented
    // tables too, not just when the first comment turns up.
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    const std::wstring& comment = table.getComment();
    if (always || !comment.empty())
        writeCommentOnTable(dump, table.getSchemaName(nullptr), table.getName(), comment);
    return !comment.empty();
}

bool DdlGen_Export::writeColumnComment(std::wostream& out, const Table& table, unsigned position, bool always)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    const TableColumn* column = table.getColumn(position);
    const std::wstring& comment = column->getComment();
    if (always || !comment.empty())
        writeCommentOnColumn(dump, table.getSchemaName(nullptr), table.getName(), column->getName(), comment);
    return !comment.empty();
}

// Has to repeat the test for a comment here: a forwarded call would end in the wrapped generator's
// own writeCommentOnTable and miss the dump's syntax.
bool DdlGen_Export::writeViewComment(std::wostream& out, const View& view, bool force)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    const std::wstring& comment = view.getComment();
    if (force || !comment.empty())
        writeCommentOnTable(dump, view.getSchemaName(nullptr), view.getName(), comment);
    return !comment.empty();
}

bool DdlGen_Export::writeViewColumnComment(std::wostream& out, const View& view, unsigned position, bool force)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    const ViewColumn* column = view.getColumn(position);
    const std::wstring& comment = column->getComment();
    if (force || !comment.empty())
        writeCommentOnColumn(dump, view.getSchemaName(nullptr), view.getName(), column->getName(), comment);
    return !comment.empty();
}

void DdlGen_Export::writeAlterColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                            const sql::Identifier& table, const sql::Identifier& column,
                                            const std::wstring& defaultText)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    // Quoting first also makes a bad table name fail before the wrapped generator is asked for its
    // statement.
    const std::wstring tableName = quotedName("DdlGen_Export::writeAlterColumnDefault", table);
    // The wrapped statement keeps its terminator, a line feed, inside the piece.
    TextCollector statement;
    // Collected rather than streamed, because the MODIFY DEFAULT line has to precede it and
    // putLine takes the whole text at once.
    wrapped_->writeAlterColumnDefault(statement, owner, table, column, defaultText);
    dump << L"ALTER TABLE " << tableName << L" MODIFY DEFAULT\n";
    dump.putLine(statement.str());
}

void DdlGen_Export::writeCreateView(std::wostream& out, const View& view, bool orReplace, bool force)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    // The wrapped generator leaves out a view whose names cannot be written, with its warning in the log.
    if (!DdlGen_Base::areObjectNamesSafe(view)) {
        wrapped_->writeCreateView(out, view, orReplace, force);
        return;
    }
    const char* const operation = "DdlGen_Export::writeCreateView";
    // The line is built in memory and streamed once complete, since quoting a column can still
    // throw halfway. View V with columns A and B and both flags set gives CREATE OR REPLACE FORCE
    // VIEW "V" ("A","B") AS.
    std::wstring line = L"CREATE";
    if (orReplace)
        line += L" OR REPLACE";
    if (force)
        line += L" FORCE";
    line += L" VIEW " + quotedName(operation, view.getName());
    // An empty column list is not valid SQL: a view without captured columns takes its query's.
    if (view.getColumnCount() != 0) {
        line += L" (";
        // Column ids start at 1 and the count itself is a valid id, so the loop includes its upper
        // bound.
        for (unsigned id = 1; id <= view.getColumnCount(); ++id) {
            if (id > 1)
                line += L',';
            line += quotedName(operation, view.getColumnName(id));
        }
        line += L')';
    }
    line += L" AS \n";
    dump << line;
    dump.putText(view.getSubquery());
    dump.putString(L"");
    dump.putChar(L'\n');
}

void DdlGen_Export::writeCreateTrigger(std::wostream& out, const Trigger& trigger, bool orReplace)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    if (!DdlGen_Base::areObjectNamesSafe(trigger)) {
        wrapped_->writeCreateTrigger(out, trigger, orReplace);
        return;
    }
    // Not used until the closing ALTER line, but quoted here so that a refusal comes before the
    // CREATE line is out.
    const std::wstring triggerName = quotedName("DdlGen_Export::writeCreateTrigger", trigger.getName());
    TextCollector header;
    header << L"CREATE ";
    // Runs through the wrapped generator into the collector, so the words after "CREATE " reach
    // the dump together as one string.
    writeTriggerSpec(header, trigger, false);
    dump << L"CREATE FORMAT71TRIG \n";
    dump.putString(header.str());
    dump.putText(trigger.getBody());
    // The enabled state is written as a separate statement after the body: a disabled trigger T
    // ends with ALTER TRIGGER "T" DISABLE.
    dump << L"ALTER TRIGGER " << triggerName << (trigger.isEnabled() ? L" ENABLE\n" : L" DISABLE\n");
}

void DdlGen_Export::writeCreateProgramUnit(std::wostream& out, const ProgramUnit& unit, bool orReplace)
{
    auto& dump = dynamic_cast<odx::ExportStream&>(out);
    if (!DdlGen_Base::areObjectNamesSafe(static_cast<const SchemaObject&>(unit))) {
        wrapped_->writeCreateProgramUnit(out, unit, orReplace);
        return;
    }
    bool body = false;
    const wchar_t* const kind = unitKind(unit.getObjectType(), body);
    const std::wstring unitName = quotedName("DdlGen_Export::writeCreateProgramUnit", unit.getName());
    const std::wstring kindWords = std::wstring(kind) + (body ? L" BODY" : L"");
    // The clock is read once for each unit, and before any output; setting a fixed clock makes the
    // stamp repeatable.
    const std::wstring time = dbi::GregorianCalendar::getInstance().format(clock_(), L"%*%s%0%Y-%m-%d:%T");

    // The same kind words and name serve this line and the closing one, so they cannot disagree.
    // The body of package P gives CREATE FORMAT71 PACKAGE BODY "P" here and ALTER PACKAGE BODY "P"
    // COMPILE below.
    dump << L"CREATE FORMAT71 " << kindWords << L' ' << unitName << L" \n";
    dump.beginPieces();
    // The word goes in ahead of the stored source, so the source is expected to start with what
    // follows CREATE.
    dump.putString(L"CREATE ");
    dump.putLines(unit.getSource());
    dump.putString(L"");
    dump.putChar(L'\n');
    dump << L"ALTER " << kindWords << L' ' << unitName << L" COMPILE TIMESTAMP '" << time << L"'\n";
}

} // namespace orvo::schema
