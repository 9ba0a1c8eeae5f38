// The dialect-neutral writers of schema-level objects: sequences, views, triggers, program units and
// grants, the operations that write nothing outside Oracle, and the script-safety checks they share.
#include "ddl/DdlGen_Base.h"

#include "dbi/Number.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CharClass.h"
#include "foundation/util/NumberText.h"
#include "schema/ColumnList.h"
#include "schema/DbObject.h"
#include "schema/Priv.h"
#include "schema/ProgramUnit.h"
#include "schema/SchemaObject.h"
#include "schema/Sequence.h"
#include "schema/Trigger.h"
#include "schema/TriggerColumn.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>

namespace orvo::schema {

namespace {

// Writes the statements for sequences, views, triggers, program units and grants, and holds the
// checks that keep stored text from breaking a SQL*Plus script. A writer fetches the names, has
// requireSafeNames throw on a control character, and tests embedded stored text by the line rules
// of isSafeForSqlPlus. Text that fails is replaced by a warning comment and counted in
// leftOutCount_, and the run goes on. Drops, and renames through ALTER, have one shared writer
// each, while kinds that exist only in Oracle have empty bodies. writeGrantee changes
// schemaPrefixMode_ for one call and then restores it.
void requireSafeColumnNames(const char* operation, const ColumnList& columns)
{
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        // The handler takes runtime_error alone. A refused name is reported as
        // std::invalid_argument, which derives from logic_error, so it passes through to the
        // caller while an empty position is skipped. Widening the catch to std::exception would
        // silence the check.
        try {
            DdlGen_Base::requireSafeName(operation, columns.getColumnName(id));
        } catch (const std::runtime_error&) {
            // an empty position of the list
        }
    }
}

// True for a trigger on a table, a view, a schema or the database.
bool hasKnownBase(const Trigger& trigger)
{
    // A range test instead of a list: it relies on the base constants being consecutive, with the
    // table first and the database last. A new kind of base has to fit into that order.
    const int base = trigger.getBaseObjectType();
    return base >= Trigger::kBaseTable && base <= Trigger::kBaseDatabase;
}

// Gives the timing word with its trailing space, so that the event can follow directly. Statement,
// row and event triggers share a word here; what sets row triggers apart is the later "for each
// row". An unknown type yields an empty string and not an error.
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
// The events are single bits and can be combined: a trigger on insert, update and delete carries
// 0x7.
constexpr std::uint32_t kUpdateEvent = 0x2;
constexpr std::uint32_t kDeleteEvent = 0x4;

} // namespace

// Script safety.

namespace {

// SQL*Plus reads every line of a statement or a block it is given: "/" runs the buffer, "." ends it and a
// line that starts with "#" runs as a command at once. In a statement (not a block) a line that ends with
// ";" also ends the statement, quotes and comments notwithstanding, and the lines after it become commands.
bool isSafeForSqlPlus(const std::wstring& text, bool inBlock)
{
    std::size_t start = 0;
    // The bound is inclusive so that a last line without a newline is still looked at. For "a\n/"
    // the second pass has start 2 and end 3 and finds the lone slash. An empty text takes one pass
    // over an empty line and is accepted.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        // The line is narrowed from both sides without copying it. Surrounding blanks are dropped
        // first, so "  /  " is treated like "/". For a blank line first and last meet, which is
        // why the tests below ask for first < last before reading a character.
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && util::isSpace(text[first]))
            ++first;
        while (last > first && util::isSpace(text[last - 1]))
            --last;
        // Only a line made up of this one character counts: "a / b" or "/ 2" passes.
        if (last - first == 1 && (text[first] == L'/' || text[first] == L'.'))
            return false;
        if (first < last && text[first] == L'#')
            return false;
        // The last line is held to this as well, so "select 1 from dual;" is refused as statement
        // text. So is a literal broken after a semicolon, such as 'a;' with the newline in place
        // of the closing quote. In a block these line ends are ordinary code and are allowed.
        if (!inBlock && first < last && text[last - 1] == L';')
            return false;
        start = end + 1;
    }
    return true;
}

// Compares without regard to case by raising the text only, so word must be given in capitals. The
// position may lie at or past the end of the text, where the match fails without reading a
// character.
bool startsWithWord(const std::wstring& text, std::size_t pos, const wchar_t* word)
{
    std::size_t index = 0;
    for (; word[index] != L'\0'; ++index) {
        if (pos + index >= text.size() || util::toUpper(text[pos + index]) != word[index])
            return false;
    }
    // The match must end at a word boundary. "TYPE" is found in "type body" and in a text that
    // ends after "type", but not in "types" or "TYPE_X", since letters, digits, "_", "$" and "#"
    // continue an identifier.
    return pos + index == text.size() ||
           !(util::isLetter(text[pos + index]) || util::isDigit(text[pos + index]) || text[pos + index] == L'_' ||
             text[pos + index] == L'$' || text[pos + index] == L'#');
}

// True when "Create " followed by the source starts a block for SQL*Plus.
bool startsBlock(const std::wstring& source)
{
    // Blanks are skipped only up to the end of the first line. A source whose kind word comes
    // after a newline is not taken as a block and falls under the stricter statement rule, where a
    // line ending in ";" is refused.
    std::size_t pos = 0;
    while (pos < source.size() && util::isSpace(source[pos]) && source[pos] != L'\n')
        ++pos;
    for (const wchar_t* word : {L"PROCEDURE", L"FUNCTION", L"PACKAGE", L"TYPE", L"TRIGGER"}) {
        if (startsWithWord(source, pos, word))
            return true;
    }
    return false;
}

} // namespace

// For text that becomes part of a plain statement, such as the subquery of a view or a comment.
bool DdlGen_Base::isScriptSafeText(const std::wstring& text)
{
    return isSafeForSqlPlus(text, false);
}

// For text inside a block, such as a trigger body, where lines may end with ";". A lone "/" or "."
// and a leading "#" are still refused.
bool DdlGen_Base::isScriptSafeBlockText(const std::wstring& text)
{
    return isSafeForSqlPlus(text, true);
}

// Picks the rule from the source itself: "procedure p is ..." is checked as a block, while text
// that opens with another word is checked as a statement.
bool DdlGen_Base::isScriptSafeSource(const std::wstring& source)
{
    return isSafeForSqlPlus(source, startsBlock(source));
}

// Throws std::invalid_argument if the name holds a control character and otherwise does nothing;
// an empty name passes. The loop runs to the end even after a hit, so that the message shows the
// whole name with each control character made visible.
void DdlGen_Base::requireSafeName(const char* operation, const std::wstring& name)
{
    bool safe = true;
    std::wstring shown;
    for (const wchar_t ch : name) {
        if (!util::isCntrl(ch)) {
            shown += ch;
            continue;
        }
        safe = false;
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        // Four hex digits, highest first: a tab, code 9, gives 0, 0, 0, 9 for the shifts 12, 8, 4
        // and 0 and shows as <U+0009>. A code above FFFF would show its low 16 bits only.
        shown += L"<U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            shown += kHex[(static_cast<std::uint32_t>(ch) >> shift) & 0xF];
        shown += L'>';
    }
    if (!safe)
        throw std::invalid_argument(std::string(operation) + "(): refused the name \"" +
                                    transcode::toUtf8Lenient(shown) + "\", which holds a control character.");
}

void DdlGen_Base::requireSafeName(const char* operation, const sql::Identifier& name)
{
    requireSafeName(operation, name.toString());
}

// The pointers are dereferenced without a test, so none may be null. The first refused name ends
// the check, and the exception names that one alone.
void DdlGen_Base::requireSafeNames(const char* operation, std::initializer_list<const sql::Identifier*> names)
{
    for (const sql::Identifier* name : names)
        requireSafeName(operation, *name);
}

// Puts the warning into the script as a comment and sends the same text to the log. It does not
// touch the count of left-out objects; callers that leave something out raise that themselves.
void DdlGen_Base::writeWarning(std::wostream& out, const std::wstring& text)
{
    // The text must not close the comment early.
    std::wstring safe;
    safe.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        safe += text[pos];
        if (text[pos] == L'*' && pos + 1 < text.size() && text[pos + 1] == L'/')
            safe += L' ';
    }
    out << L"/* WARNING: " << safe << L" */\n";
    // The log gets the text as it came in, since the blank is needed only inside the comment.
    logWarning(text);
}

void DdlGen_Base::logWarning(const std::wstring& text)
{
    // Without a log stream the warning is dropped here; the comment in the script is then its only
    // trace.
    if (log_ != nullptr)
        *log_ << L"WARNING: " << text << L'\n';
}

// Stands in for a statement whose stored text failed the line check, and counts it. The names go
// into the message unaltered, so callers run them through requireSafeNames first.
void DdlGen_Base::writeUnsafeTextWarning(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                         const sql::Identifier& name)
{
    ++leftOutCount_;
    writeWarning(out, std::wstring(kind) + L" \"" + owner.toString() + L"\".\"" + name.toString() +
                          L"\" left out: a stored text holds a line that SQL*Plus would read as a command.");
}

unsigned DdlGen_Base::getLeftOutCount() const
{
    return leftOutCount_;
}

// Keeps the pointer, not a copy of the stream, so the stream must outlive its use by the
// generator. Null turns logging off.
void DdlGen_Base::setLogStream(std::wostream* log)
{
    log_ = log;
}

// Names.

void DdlGen_Base::writeLinkName(std::wostream& out, const sql::Identifier& name)
{
    // Link names are written as stored, periods and "@" included; anything else could change the
    // statement, so such a name is quoted.
    bool plain = !name.empty();
    for (const wchar_t ch : name) {
        if (!util::isLetter(ch) && !util::isDigit(ch) && ch != L'_' && ch != L'$' && ch != L'#' && ch != L'.' &&
            ch != L'@')
            plain = false;
    }
    // An empty name is not plain and comes out as a pair of quote characters.
    if (plain) {
        out << name;
        return;
    }
    out << quoteChar_;
    for (const wchar_t ch : name) {
        // A quote character inside the name is doubled, the SQL way to keep it from ending the
        // quoted name. With the double quote as quoteChar_, a"b becomes "a""b".
        if (ch == quoteChar_)
            out << quoteChar_;
        out << ch;
    }
    out << quoteChar_;
}

void DdlGen_Base::writeGrantee(std::wostream& out, const sql::Identifier& grantee)
{
    // PUBLIC is a keyword and not a user, so it bypasses prefix templates and name mapping and
    // follows the keyword style.
    if (grantee == sql::PUBLIC()) {
        writeKeyword(out, L"public");
        return;
    }
    // The grantee is always written: through the template where one is configured, else as the
    // mapped name (the owner-prefix writer would leave it out for the current schema).
    const bool templated = (schemaPrefixMode_ == 3 || schemaPrefixMode_ == 4) && !schemaPrefixTemplate_.empty();
    // writeSchemaPrefix takes its mode from the member, not from an argument, so the member is
    // changed around the call. Modes 3 and 4 with a template become 4, and everything else becomes
    // 2, including mode 3 with an empty template. Both exits put the saved value back; otherwise
    // one failed grantee would change how later names are written.
    const int savedMode = schemaPrefixMode_;
    schemaPrefixMode_ = templated ? 4 : 2;
    try {
        writeSchemaPrefix(out, grantee);
    } catch (...) {
        schemaPrefixMode_ = savedMode;
        throw;
    }
    schemaPrefixMode_ = savedMode;
}

// Directories, libraries, database links and synonyms: Oracle only.

void DdlGen_Base::writeCreateDirectory(std::wostream&, const Directory&, bool) {}

void DdlGen_Base::writeDropDirectory(std::wostream&, const Directory&) {}

void DdlGen_Base::writeCreateLibrary(std::wostream&, const Library&, bool) {}

void DdlGen_Base::writeDropLibrary(std::wostream&, const Library&) {}

void DdlGen_Base::writeCreateDatabaseLink(std::wostream&, const DatabaseLink&, bool) {}

void DdlGen_Base::writeDatabaseLinkStatement(std::wostream&, const sql::Identifier&, const sql::Identifier&, bool,
                                             const std::wstring&, const std::wstring&, const std::wstring&,
                                             const std::wstring&, const std::wstring&, bool)
{
}

void DdlGen_Base::writeDropDatabaseLink(std::wostream&, const DatabaseLink&) {}

void DdlGen_Base::writeSynonymName(std::wostream&, const Synonym&) {}

void DdlGen_Base::writeCreateSynonym(std::wostream&, const Synonym&) {}

void DdlGen_Base::writeDropSynonym(std::wostream&, const Synonym&) {}

void DdlGen_Base::renameSynonym(std::wostream&, const sql::Identifier&, const sql::Identifier&, const sql::Identifier&)
{
}

// Sequences.

void DdlGen_Base::writeSequenceStatement(std::wostream& out, int indent, const Sequence& sequence, unsigned mask,
                                         const std::wstring& startWith)
{
    const sql::Identifier& owner = sequence.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeSequenceStatement", {&owner, &sequence.getName()});

    // Bit 0x01 selects CREATE, and then every option is written whatever the other bits say.
    // Without it the mask lists the options to alter: 0x12 writes the minimum value (0x02) and the
    // cycle setting (0x10) and nothing else.
    const bool create = (mask & 0x01) != 0;
    const auto wanted = [mask, create](unsigned bit) { return create || (mask & bit) != 0; };
    // Starts each option on a new line at the given indent. The ALTER path passes -1 to stay on
    // one line.
    const auto option = [this, &out, indent](const wchar_t* keyword) {
        writeNewLineIndent(out, indent);
        writeKeyword(out, keyword);
    };

    writeKeyword(out, create ? L"Create" : L"Alter");
    writeKeyword(out, L" sequence ");
    writeQualifiedName(out, owner, sequence.getName());

    // The direction decides which limits stand in for missing ones. An increment of zero counts as
    // ascending.
    const bool ascending = !(sequence.getIncrement() < dbi::Number(std::int32_t{0}));
    if (wanted(0x02)) {
        option(L"minvalue ");
        // A null limit is spelled out as a number, so that the statement states it in full.
        // Ascending sequences start from 1 at the bottom, and descending ones have -1 at the top.
        if (sequence.getMinValue().isNull())
            out << (ascending ? L"1" : L"-99999999999999999999999999");
        else
            out << sequence.getMinValue().toString(L'.');
    }
    if (wanted(0x04)) {
        option(L"maxvalue ");
        if (sequence.getMaxValue().isNull())
            out << (ascending ? L"999999999999999999999999999" : L"-1");
        else
            out << sequence.getMaxValue().toString(L'.');
    }
    if (wanted(0x40)) {
        option(L"increment by ");
        out << sequence.getIncrement().toString(L'.');
    }
    // START WITH belongs to CREATE alone. An empty text leaves the clause out, and the database
    // then chooses the start.
    if (create && !startWith.empty()) {
        option(L"start with ");
        out << startWith;
    }
    if (wanted(0x10))
        option(sequence.isCycle() ? L"cycle" : L"nocycle");
    if (wanted(0x08))
        option(sequence.isOrder() ? L"order" : L"noorder");
    if (wanted(0x20)) {
        // A cache size of 0 means that caching is off and needs its own keyword, as "cache 0" is
        // not valid in Oracle.
        if (sequence.getCacheSize() == 0) {
            option(L"nocache");
        } else {
            option(L"cache ");
            out << util::toString(sequence.getCacheSize());
        }
    }
    writeStatementEnd(out);
}

// Writes the start text as given, or no START WITH clause if it is empty. The two variants below
// turn a number into that text.
void DdlGen_Base::writeCreateSequence(std::wostream& out, const Sequence& sequence, const std::wstring& startWith)
{
    writeSequenceStatement(out, workingIndent(), sequence, 0x01, startWith);
}

void DdlGen_Base::writeCreateSequenceStartingAt(std::wostream& out, const Sequence& sequence, const dbi::Number& start)
{
    writeSequenceStatement(out, workingIndent(), sequence, 0x01, start.toString(L'.'));
}

void DdlGen_Base::writeCreateSequenceFromModel(std::wostream& out, const Sequence& sequence, int useLastNumber)
{
    // The last number is used only if asked for and known; a sequence without one falls back to
    // its defined start. With start 1 and last number 500, a nonzero useLastNumber gives "start
    // with 500", and zero gives "start with 1".
    const dbi::Number& start =
        useLastNumber != 0 && !sequence.getLastNumber().isNull() ? sequence.getLastNumber() : sequence.getStartWith();
    writeSequenceStatement(out, workingIndent(), sequence, 0x01, start.toString(L'.'));
}

void DdlGen_Base::writeAlterSequence(std::wostream& out, const Sequence& sequence, unsigned options)
{
    // Always on one line, whatever the layout.
    writeSequenceStatement(out, -1, sequence, options, std::wstring());
}

void DdlGen_Base::writeDropSequence(std::wostream& out, const Sequence& sequence)
{
    writeDropSequenceByName(out, sequence.getSchemaName(nullptr), sequence.getName());
}

void DdlGen_Base::writeDropSequenceByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name)
{
    writeDropStatement(out, L"sequence", owner, name, nullptr);
}

void DdlGen_Base::renameSequence(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                 const sql::Identifier& newName)
{
    // The RENAME statement gets the two bare names and no owner, so it can only act in the current
    // schema. Any other owner is a caller's mistake and throws before output is written.
    if (owner != currentSchema_)
        throw std::logic_error("DdlGen_Base::renameSequence(): owner does not match current schema!");
    requireSafeNames("DdlGen_Base::renameSequence", {&oldName, &newName});
    writeRenameStatement(out, oldName, newName);
}

// Clusters: Oracle only.

void DdlGen_Base::writeCreateCluster(std::wostream&, const Cluster&, unsigned) {}

void DdlGen_Base::writeDropCluster(std::wostream&, const Cluster&) {}

void DdlGen_Base::writeRenameCluster(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                     const sql::Identifier&)
{
}

void DdlGen_Base::writeAlterCluster(std::wostream&, const Cluster&, unsigned) {}

void DdlGen_Base::writeClusterColumn(std::wostream&, int, const ClusterColumn&) {}

void DdlGen_Base::writeClusterTypeClause(std::wostream&, const Cluster&) {}

// Views.

void DdlGen_Base::writeCreateView(std::wostream& out, const View& view, bool orReplace, bool force)
{
    const sql::Identifier& owner = view.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeCreateView", {&owner, &view.getName()});
    requireSafeColumnNames("DdlGen_Base::writeCreateView", view.getColumns());
    // The names are checked before this, so the warning can show them. The subquery is held to the
    // statement rule, and a view that fails it leaves a warning and no part of the CREATE.
    if (!isScriptSafeText(view.getSubquery())) {
        writeUnsafeTextWarning(out, L"View", owner, view.getName());
        return;
    }

    const int indent = workingIndent();
    writeKeyword(out, L"Create");
    if (orReplace)
        writeKeyword(out, L" or replace");
    if (force)
        writeKeyword(out, L" force");
    writeKeyword(out, L" view ");
    writeQualifiedName(out, owner, view.getName());
    // The column list is optional. Without one the view takes its column names from the subquery.
    if (view.getColumnCount() > 0) {
        writeNewLineIndent(out, indent);
        out << L"( ";
        writeColumnNameList(out, view.getColumns(), 4, 1, 0);
        out << L" )";
    }
    writeKeyword(out, L" as");
    // A negative working indent stands for the one-line layout, where a blank takes the place of
    // the line break.
    out << (indent >= 0 ? L'\n' : L' ');
    writeEndOfLine(out, view.getSubquery());
    writeBlockEnd(out);
}

void DdlGen_Base::writeDropView(std::wostream& out, const View& view)
{
    writeDropStatement(out, L"view", view.getSchemaName(nullptr), view.getName(), nullptr);
}

void DdlGen_Base::renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                             const sql::Identifier& newName)
{
    // As with sequences, the RENAME statement carries no owner and would act on a view of the same
    // name in the current schema.
    if (owner != currentSchema_)
        throw std::logic_error("DdlGen_Base::renameView(): owner does not match current schema!");
    requireSafeNames("DdlGen_Base::renameView", {&oldName, &newName});
    writeRenameStatement(out, oldName, newName);
}

void DdlGen_Base::writeCompileView(std::wostream& out, const View& view)
{
    writeCompileStatement(out, L"view", view.getSchemaName(nullptr), view.getName());
}

// The result tells whether the view has a comment, not whether a statement was written. With force
// set and an empty comment the statement is written and the result is false; with text that fails
// the check only a warning is written and the result is true.
bool DdlGen_Base::writeViewComment(std::wostream& out, const View& view, bool force)
{
    const std::wstring& comment = view.getComment();
    if (force || !comment.empty()) {
        const sql::Identifier& owner = view.getSchemaName(nullptr);
        requireSafeNames("DdlGen_Base::writeViewComment", {&owner, &view.getName()});
        if (isScriptSafeText(comment))
            writeCommentOnTable(out, owner, view.getName(), comment);
        else
            writeUnsafeTextWarning(out, L"Comment on view", owner, view.getName());
    }
    return !comment.empty();
}

// Works like writeViewComment, for one column. The position must be that of an existing column,
// since the pointer is used at once. The warning for refused text names the view but not the
// column.
bool DdlGen_Base::writeViewColumnComment(std::wostream& out, const View& view, unsigned position, bool force)
{
    const ViewColumn* column = view.getColumn(position);
    const std::wstring& comment = column->getComment();
    if (force || !comment.empty()) {
        const sql::Identifier& owner = view.getSchemaName(nullptr);
        requireSafeNames("DdlGen_Base::writeViewColumnComment", {&owner, &view.getName(), &column->getName()});
        if (isScriptSafeText(comment))
            writeCommentOnColumn(out, owner, view.getName(), column->getName(), comment);
        else
            writeUnsafeTextWarning(out, L"Comment on view column", owner, view.getName());
    }
    return !comment.empty();
}

// Materialized views: Oracle only.

void DdlGen_Base::writeCreateMatView(std::wostream&, const MatView&) {}

void DdlGen_Base::writeDropMatView(std::wostream&, const MatView&) {}

void DdlGen_Base::renameMatView(std::wostream&, const sql::Identifier&, const sql::Identifier&, const sql::Identifier&)
{
}

// Triggers.

void DdlGen_Base::writeCreateTrigger(std::wostream& out, const Trigger& trigger, bool orReplace)
{
    const sql::Identifier& owner = trigger.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeCreateTrigger", {&owner, &trigger.getName()});
    // writeTriggerSpec writes nothing for an unknown base, so the case has to be caught here,
    // before "Create" goes out. The missing trigger is counted and explained in the script.
    if (!hasKnownBase(trigger)) {
        // Without its specification the statement would be "Create" and the body alone.
        ++leftOutCount_;
        writeWarning(out, L"Trigger \"" + owner.toString() + L"\".\"" + trigger.getName().toString() +
                              L"\" left out: the type of the object it is defined on is unknown.");
        return;
    }
    // Both texts end up inside the trigger's block, so semicolons at line ends are fine in the
    // condition as well as in the body.
    if (!isScriptSafeBlockText(trigger.getBody()) || !isScriptSafeBlockText(trigger.getWhenCondition())) {
        writeUnsafeTextWarning(out, L"Trigger", owner, trigger.getName());
        return;
    }
    writeKeyword(out, orReplace ? L"Create or replace " : L"Create ");
    writeTriggerSpec(out, trigger, false);
    writeEndOfLine(out, trigger.getBody());
    writeBlockEnd(out);
}

// Writes everything between "Create" and the body: name, timing, events, base object, correlation
// names, row clause and condition. An unknown base yields no output at all, and a name with a
// control character throws before the first word. capitalised only changes the first letter of the
// word "trigger", for use without "Create" before it.
void DdlGen_Base::writeTriggerSpec(std::wostream& out, const Trigger& trigger, bool capitalised)
{
    if (!hasKnownBase(trigger))
        return;
    const char* const operation = "DdlGen_Base::writeTriggerSpec";
    const sql::Identifier& owner = trigger.getSchemaName(nullptr);
    // Held in a local variable, as the check below takes the addresses of its schema and name.
    const sql::QualifiedName base = trigger.getBaseObject(nullptr);
    requireSafeNames(operation, {&owner, &trigger.getName(), &base.getSchema(), &base.getName(),
                                 &trigger.getColumnName(), &trigger.getRefNew(), &trigger.getRefOld(),
                                 &trigger.getRefParent(), &trigger.getTableOwner(nullptr)});
    // Covers the columns of the UPDATE OF list, which are written further down from the same
    // trigger.
    requireSafeColumnNames(operation, trigger.getColumns());

    const int indent = workingIndent();
    writeKeyword(out, capitalised ? L"Trigger " : L"trigger ");
    writeQualifiedName(out, owner, trigger.getName());
    writeNewLineIndent(out, indent);
    writeKeyword(out, timingText(trigger.getTriggerType()));

    const int baseType = trigger.getBaseObjectType();
    if (baseType == Trigger::kBaseTable || baseType == Trigger::kBaseView) {
        const std::uint32_t events = trigger.getFiringEvents();
        bool first = true;
        // Puts " or " before each event but the first. Events 0x6 on a trigger with listed columns
        // A and B give "update of A, B or delete", so the column list stays attached to its own
        // event.
        const auto event = [&](const wchar_t* keyword) {
            if (!first)
                writeKeyword(out, L" or ");
            first = false;
            writeKeyword(out, keyword);
        };
        if ((events & kInsertEvent) != 0)
            event(L"insert");
        if ((events & kUpdateEvent) != 0) {
            event(L"update");
            // Tracked apart from the first event: the first listed column opens with " of " and
            // later ones get a comma. If no column is listed, a plain "update" remains, which
            // fires for all columns.
            bool firstColumn = true;
            const ColumnList& columns = trigger.getColumns();
            for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
                const TriggerColumn* column = nullptr;
                // The lookup throws for an empty position, which is skipped here, so gaps in the
                // numbering leave no stray comma in the list.
                try {
                    column = trigger.getColumn(id);
                } catch (const std::runtime_error&) {
                    continue; // an empty position
                }
                // A trigger may hold columns that it merely uses; only those marked as listed
                // belong in the UPDATE OF clause. Writing the others would narrow when the trigger
                // fires.
                if (!column->isInColumnList())
                    continue;
                if (firstColumn)
                    writeKeyword(out, L" of ");
                else
                    out << L", ";
                firstColumn = false;
                writeIdentifier(out, column->getName());
            }
        }
        if ((events & kDeleteEvent) != 0)
            event(L"delete");

        writeNewLineIndent(out, indent);
        writeKeyword(out, L"on ");
        // A column name here means that the trigger is on a nested table column of a view, so the
        // base object follows after "of".
        if (!trigger.getColumnName().empty()) {
            writeKeyword(out, L"nested table ");
            writeIdentifier(out, trigger.getColumnName());
            writeKeyword(out, L" of ");
        }
        writeQualifiedName(out, base);
        // The keyword is written once, and only if at least one correlation name is set, since
        // "referencing" with nothing after it is not valid.
        if (!trigger.getRefNew().empty() || !trigger.getRefOld().empty() || !trigger.getRefParent().empty()) {
            writeNewLineIndent(out, indent);
            writeKeyword(out, L"referencing");
            if (!trigger.getRefNew().empty()) {
                writeKeyword(out, L" new as ");
                writeIdentifier(out, trigger.getRefNew());
            }
            if (!trigger.getRefOld().empty()) {
                writeKeyword(out, L" old as ");
                writeIdentifier(out, trigger.getRefOld());
            }
            if (!trigger.getRefParent().empty()) {
                writeKeyword(out, L" parent as ");
                writeIdentifier(out, trigger.getRefParent());
            }
        }
        const int type = trigger.getTriggerType();
        // Only the two row timings get this clause. A statement trigger must go without it, as it
        // would otherwise become a row trigger, and INSTEAD OF triggers fire per row anyway.
        if (type == Trigger::kBeforeEachRow || type == Trigger::kAfterEachRow) {
            writeNewLineIndent(out, indent);
            writeKeyword(out, L"for each row");
        }
    } else {
        // Schema and database triggers fire on events outside the three DML bits, so the trigger
        // supplies their text already joined with " OR ".
        const std::wstring eventText = trigger.getFiringEventsText(L" OR ");
        writeUpperText(out, eventText.c_str());
        writeNewLineIndent(out, indent);
        writeKeyword(out, L"on ");
        if (baseType == Trigger::kBaseSchema) {
            // The period is written only if a prefix was. Depending on the prefix mode the result
            // is "on OWNER.schema" or just "on schema", which means the current one.
            if (writeSchemaPrefix(out, trigger.getTableOwner(nullptr)) > 0)
                out << L'.';
            writeKeyword(out, L"schema");
        } else {
            writeKeyword(out, L"database");
        }
    }
    // The condition is stored without its parentheses, which are added here.
    if (!trigger.getWhenCondition().empty()) {
        writeNewLineIndent(out, indent);
        writeKeyword(out, L"when (");
        out << trigger.getWhenCondition() << L')';
    }
    // Ends the header line, so that the body put after it by writeCreateTrigger starts on a line
    // of its own.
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
    writeKeyword(out, L"Alter trigger ");
    writeQualifiedName(out, owner, trigger.getName());
    writeEnableKeyword(out, -1, enable, -1);
    writeStatementEnd(out);
}

// Program units.

void DdlGen_Base::writeCreateProgramUnit(std::wostream& out, const ProgramUnit& unit, bool orReplace)
{
    // A unit without source is skipped silently: no warning is written and the count of left-out
    // objects stays as it is.
    if (!unit.hasSource() || unit.getSource().empty())
        return;
    const sql::Identifier& owner = unit.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeCreateProgramUnit", {&owner, &unit.getName()});
    // The source decides for itself whether the block rule or the statement rule applies, since it
    // begins with the kind word that follows "Create".
    if (!isScriptSafeSource(unit.getSource())) {
        std::wstring kind = unit.getObjectTypeName();
        // Keeps the first letter and lowers the rest for the message, so PACKAGE BODY reads as
        // "Package body".
        for (std::size_t pos = 1; pos < kind.size(); ++pos)
            kind[pos] = util::toLower(kind[pos]);
        writeUnsafeTextWarning(out, kind.c_str(), owner, unit.getName());
        return;
    }
    // The source carries the kind and the name; no style applies to it.
    writeKeyword(out, orReplace ? L"Create or replace " : L"Create ");
    writeEndOfLine(out, unit.getSource());
    writeBlockEnd(out);
}

void DdlGen_Base::writeDropProgramUnit(std::wostream& out, const ProgramUnit& unit)
{
    writeDropObject(out, unit);
}

// Does not go through writeCompileStatement, because a body is compiled under the kind of its
// declaration with "body" at the end: a package body P gives "Alter package P compile body". The
// kind words carry their own trailing blank.
void DdlGen_Base::writeCompileProgramUnit(std::wostream& out, const ProgramUnit& unit)
{
    const int code = unit.getObjectType();
    const wchar_t* kind = L"<unknown>";
    switch (code) {
    case objtype::kProcedure:
        kind = L"procedure ";
        break;
    case objtype::kFunction:
        kind = L"function ";
        break;
    case objtype::kPackageDecl:
    case objtype::kPackageBody:
        kind = L"package ";
        break;
    case objtype::kTypeDecl:
    case objtype::kTypeBody:
        kind = L"type ";
        break;
    default:
        break;
    }
    const sql::Identifier& owner = unit.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeCompileProgramUnit", {&owner, &unit.getName()});
    writeKeyword(out, L"Alter ");
    writeKeyword(out, kind);
    writeQualifiedName(out, owner, unit.getName());
    writeKeyword(out, L" compile");
    if (code == objtype::kPackageBody || code == objtype::kTypeBody)
        writeKeyword(out, L" body");
    writeStatementEnd(out);
}

// Uses the object's type name, in small letters, as the kind in the DROP statement. For a package
// body the kind is therefore two words, and the body is dropped without its declaration.
void DdlGen_Base::writeDropObject(std::wostream& out, const SchemaObject& object)
{
    std::wstring kind = object.getObjectTypeName();
    for (wchar_t& ch : kind)
        ch = util::toLower(ch);
    writeDropStatement(out, kind.c_str(), object.getSchemaName(nullptr), object.getName(), nullptr);
}

// The one place where DROP statements are put together. option is a trailing keyword such as
// "force", and null leaves it out together with its blank. The names are checked before anything
// is written.
void DdlGen_Base::writeDropStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                     const sql::Identifier& name, const wchar_t* option)
{
    requireSafeNames("DdlGen_Base::writeDropStatement", {&owner, &name});
    writeKeyword(out, L"Drop ");
    writeKeyword(out, kind);
    out << L' ';
    writeQualifiedName(out, owner, name);
    if (option != nullptr) {
        out << L' ';
        writeKeyword(out, option);
    }
    writeStatementEnd(out);
}

// The new name is written without an owner, as this form of rename cannot move an object to
// another schema. Since the old name is qualified, the object need not be in the current schema,
// unlike with renameView and renameSequence.
void DdlGen_Base::writeAlterRenameStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                            const sql::Identifier& oldName, const sql::Identifier& newName)
{
    requireSafeNames("DdlGen_Base::writeAlterRenameStatement", {&owner, &oldName, &newName});
    writeKeyword(out, L"Alter ");
    writeKeyword(out, kind);
    out << L' ';
    writeQualifiedName(out, owner, oldName);
    writeKeyword(out, L" rename to ");
    writeIdentifier(out, newName);
    writeStatementEnd(out);
}

// Shared by views and triggers, which have no separate body to compile.
void DdlGen_Base::writeCompileStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                        const sql::Identifier& name)
{
    requireSafeNames("DdlGen_Base::writeCompileStatement", {&owner, &name});
    writeKeyword(out, L"Alter ");
    writeKeyword(out, kind);
    out << L' ';
    writeQualifiedName(out, owner, name);
    writeKeyword(out, L" compile");
    writeStatementEnd(out);
}

// Grants.

void DdlGen_Base::writeGrant(std::wostream& out, const Priv& privilege, const sql::Identifier* column)
{
    // Only the column comes from the caller; the remaining parts, including the grant option, are
    // read from the privilege.
    writeGrantStatement(out, privilege.getPrivTypeName(), privilege.getObjectOwner(nullptr), privilege.getObjectName(),
                        privilege.getGrantee(nullptr), privilege.hasGrantOption(), column);
}

void DdlGen_Base::writeRevoke(std::wostream& out, const Priv& privilege)
{
    writeRevokeStatement(out, privilege.getPrivTypeName(), privilege.getObjectOwner(nullptr), privilege.getObjectName(),
                         privilege.getGrantee(nullptr));
}

// Checks all names and the privilege text before the first word, so a refusal throws with nothing
// written. For UPDATE on T with column C and the grant option, the parts come out as UPDATE ( C )
// on T to the grantee, followed by "with grant option".
void DdlGen_Base::writeGrantStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                                      const sql::Identifier& name, const sql::Identifier& grantee, bool grantOption,
                                      const sql::Identifier* column)
{
    const char* const operation = "DdlGen_Base::writeGrantStatement";
    requireSafeNames(operation, {&owner, &name, &grantee});
    requireSafeName(operation, privilege);
    if (column != nullptr)
        requireSafeName(operation, *column);
    writeKeyword(out, L"Grant ");
    writeUpperText(out, privilege.c_str());
    // A null and an empty column both mean the whole object, so the parentheses are never written
    // empty.
    if (column != nullptr && !column->empty()) {
        out << L" ( ";
        writeIdentifier(out, *column);
        out << L" )";
    }
    writeKeyword(out, L" on ");
    writeQualifiedName(out, owner, name);
    writeKeyword(out, L" to ");
    writeGrantee(out, grantee);
    if (grantOption)
        writeKeyword(out, L" with grant option");
    writeStatementEnd(out);
}

// Takes neither a column nor a grant option: Oracle revokes object privileges on the whole object,
// and the grant option goes with them.
void DdlGen_Base::writeRevokeStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                                       const sql::Identifier& name, const sql::Identifier& grantee)
{
    const char* const operation = "DdlGen_Base::writeRevokeStatement";
    requireSafeNames(operation, {&owner, &name, &grantee});
    requireSafeName(operation, privilege);
    writeKeyword(out, L"Revoke ");
    writeUpperText(out, privilege.c_str());
    writeKeyword(out, L" on ");
    writeQualifiedName(out, owner, name);
    writeKeyword(out, L" from ");
    writeGrantee(out, grantee);
    writeStatementEnd(out);
}

} // namespace orvo::schema
