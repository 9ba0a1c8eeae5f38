// DROP and RENAME TABLE, comments and the dialect-neutral column changes.
#include "ddl/DdlGen_Base.h"

#include "ddl/DdlTableColumns.h"
#include "foundation/sql/Literal.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CaseWriter.h"
#include "foundation/util/Utf16.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/DataType.h"
#include "schema/NotNullConstraint.h"
#include "schema/QualMemberName.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::schema {

namespace {

// The names of a column list in position order; an empty position is skipped.
std::vector<sql::Identifier> namesOf(const ColumnList& columns)
{
    std::vector<sql::Identifier> names;
    // In a complete list a position that cannot be read is an error, so the exception goes on to
    // the caller. In an incomplete one the position is left out, and the result can hold fewer
    // names than getColumnCount().
    const bool complete = columns.isComplete();
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        try {
            names.push_back(columns.getColumn(id)->getName());
        } catch (const std::runtime_error&) {
            if (complete)
                throw;
        }
    }
    return names;
}

} // namespace

// Table statements.

void DdlGen_Base::writeDropTable(std::wostream& out, const Table& table, bool cascade)
{
    writeDropTableByName(out, table.getSchemaName(nullptr), table.getName(), cascade);
}

void DdlGen_Base::writeDropTableByName(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& name,
                                       bool cascade)
{
    // A null last argument stands for no trailing clause, so without cascade the statement ends
    // after the name.
    writeDropStatement(out, L"table", owner, name, cascade ? L"cascade constraints" : nullptr);
}

void DdlGen_Base::renameTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                              const sql::Identifier& newName)
{
    // The rename statement carries no owner, so it can only mean a table of the current schema.
    // The test comes before any output, and a mismatch leaves the stream untouched.
    if (owner != currentSchema_)
        throw std::logic_error("DdlGen_Base::renameTable(): owner does not match current schema!");
    writeRenameStatement(out, oldName, newName);
}

// Writes nothing at all, not even a statement end, so a caller gets no empty statement.
void DdlGen_Base::writeAlterTableAttributes(std::wostream&, const Table&, unsigned) {}

void DdlGen_Base::writeAlterTableLogging(std::wostream&, const sql::Identifier&, const sql::Identifier&, bool) {}

// The result tells whether the table has a comment, not whether a statement was written: with
// `always` set and an empty comment, the statement is written and false comes back.
bool DdlGen_Base::writeTableComment(std::wostream& out, const Table& table, bool always)
{
    const std::wstring& comment = table.getComment();
    if (always || !comment.empty())
        writeCommentOnTable(out, table.getSchemaName(nullptr), table.getName(), comment);
    return !comment.empty();
}

bool DdlGen_Base::writeColumnComment(std::wostream& out, const Table& table, unsigned position, bool always)
{
    const TableColumn* column = tableColumnAt(table, position);
    const std::wstring& comment = column->getComment();
    if (always || !comment.empty())
        writeCommentOnColumn(out, table.getSchemaName(nullptr), table.getName(), column->getName(), comment);
    return !comment.empty();
}

// Column statements.

void DdlGen_Base::writeRenameColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                    const sql::Identifier& column, const sql::Identifier& newName)
{
    // The names are checked before the first output, so a refusal by exception leaves no
    // half-written statement behind.
    requireSafeNames("DdlGen_Base::writeRenameColumn", {&column, &newName});
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" rename column ");
    writeIdentifier(out, column);
    writeKeywordLiteral(out, L" to ");
    writeIdentifier(out, newName);
    writeStatementEnd(out);
}

void DdlGen_Base::writeModifyColumnType(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                        const sql::Identifier& column, const DataType& type)
{
    requireSafeName("DdlGen_Base::writeModifyColumnType", column);
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" modify ( ");
    writeIdentifier(out, column);
    util::writeText(out, L" ");
    writeDataType(out, type);
    util::writeText(out, L" )");
    writeStatementEnd(out);
}

// Shares the statement of writeSetColumnDefault, and with it the check that can replace the
// statement by a warning.
void DdlGen_Base::writeAlterColumnDefault(std::wostream& out, const sql::Identifier& owner,
                                          const sql::Identifier& table, const sql::Identifier& column,
                                          const std::wstring& defaultText)
{
    writeSetColumnDefault(out, owner, table, column, defaultText);
}

void DdlGen_Base::writeDropColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                         const sql::Identifier& column)
{
    requireSafeName("DdlGen_Base::writeDropColumnDefault", column);
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" alter column ");
    writeIdentifier(out, column);
    writeKeywordLiteral(out, L" drop default");
    writeStatementEnd(out);
}

// The default is an SQL expression and goes out as it stands, neither quoted nor escaped. That is
// why it must first pass checkColumnDefault; when it does not, the method returns normally with
// only the warning written.
void DdlGen_Base::writeSetColumnDefault(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                        const sql::Identifier& column, const std::wstring& defaultText)
{
    if (!checkColumnDefault(out, "DdlGen_Base::writeSetColumnDefault", owner, table, column, defaultText))
        return;
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" alter column ");
    writeIdentifier(out, column);
    writeKeywordLiteral(out, L" set default ");
    out << defaultText;
    writeStatementEnd(out);
}

// The column must already be in the table object, which describes the wanted state; the statement
// then brings the database to it. A refused default drops the whole statement, not just the
// default clause.
void DdlGen_Base::writeAddColumn(std::wostream& out, const Table& table, const sql::Identifier& column,
                                 bool withDefault, int notNullMode)
{
    const TableColumn& added = columnToAdd("DdlGen_Base::writeAddColumn", table, column);
    // The default is tested only when it will be written; without `withDefault` its text cannot
    // block the statement.
    if (withDefault && !checkColumnDefault(out, "DdlGen_Base::writeAddColumn", table.getSchemaName(nullptr),
                                           table.getName(), column, added.getDataDefault()))
        return;
    writeAlterTable(out, table);
    writeKeywordLiteral(out, L" add column ");
    // Zero widths switch alignment off: the name is followed by one blank and the type by no
    // padding.
    writeColumnDefinition(out, 0, 0, added, withDefault, notNullMode);
    writeStatementEnd(out);
}

// Modes 2 and 3 both give cascade and every other value restrict, whereas writeDropColumns uses
// different words for 2 and 3. The last parameter has no effect here.
void DdlGen_Base::writeDropColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                  const sql::Identifier& column, int dropMode, bool)
{
    requireSafeName("DdlGen_Base::writeDropColumn", column);
    writeAlterTableName(out, owner, table);
    writeKeywordLiteral(out, L" drop column ");
    writeIdentifier(out, column);
    writeKeyword(out, dropMode == 2 || dropMode == 3 ? L" cascade" : L" restrict");
    writeStatementEnd(out);
}

// Works in two passes: the first looks up and checks every column and measures the names, the
// second writes. Output of the statement starts only after all columns have passed, so one refused
// default leaves a warning and no partial list.
void DdlGen_Base::writeAddColumns(std::wostream& out, const Table& table, const ColumnList& columns, bool withDefault,
                                  int notNullMode)
{
    const std::vector<sql::Identifier> names = namesOf(columns);
    if (names.empty())
        return;
    // A single column takes the form without parentheses, which writeAddColumn already produces
    // along with its checks.
    if (names.size() == 1) {
        writeAddColumn(out, table, names.front(), withDefault, notNullMode);
        return;
    }
    // These pointers refer to columns owned by the table, so the table must not change before the
    // second pass ends.
    std::vector<const TableColumn*> added;
    std::size_t longest = 0;
    for (const sql::Identifier& name : names) {
        const TableColumn& column = columnToAdd("DdlGen_Base::writeAddColumns", table, name);
        if (withDefault && !checkColumnDefault(out, "DdlGen_Base::writeAddColumns", table.getSchemaName(nullptr),
                                               table.getName(), name, column.getDataDefault()))
            return;
        added.push_back(&column);
        longest = std::max(longest, util::utf16Length(name.begin(), name.size()));
    }
    const int indent = workingIndent();
    // If the longest name has 6 characters the width is 10: a name written with 2 characters gets
    // 8 blanks after it, one written with 6 gets 4. Zero turns the padding off.
    const int nameWidth = prettyPrint_ ? static_cast<int>(longest) + 4 : 0;
    const int typeWidth = prettyPrint_ ? 35 : 0;
    writeAlterTable(out, table);
    writeKeywordLiteral(out, L" add");
    writeNewLineIndent(out, indent);
    out << L"( ";
    for (std::size_t position = 0; position < added.size(); ++position) {
        if (position > 0) {
            if (prettyPrint_) {
                out << L',';
                // The two extra blanks match the width of the opening "( ", so later names stand
                // under the first one.
                writeNewLineIndent(out, indent + 2);
            } else {
                out << L", ";
            }
        }
        writeColumnDefinition(out, nameWidth, typeWidth, *added[position], withDefault, notNullMode);
    }
    out << L" )";
    writeStatementEnd(out);
}

void DdlGen_Base::writeDropColumns(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                   const ColumnList& columns, int dropMode, bool setUnused)
{
    const std::vector<sql::Identifier> names = namesOf(columns);
    // An empty list would give an empty, invalid column list.
    if (names.empty())
        return;
    // All names are checked before anything is written, so a bad last name cannot leave a
    // statement cut off in the middle.
    for (const sql::Identifier& name : names)
        requireSafeName("DdlGen_Base::writeDropColumns", name);
    const int indent = workingIndent();
    writeAlterTableName(out, owner, table);
    writeKeyword(out, setUnused ? L" set unused" : L" drop");
    if (names.size() == 1) {
        writeKeywordLiteral(out, L" column ");
        writeIdentifier(out, names.front());
        // The separator is written here because the closing words below start without a blank of
        // their own. The list form uses a line break in its place.
        if (dropMode != 0)
            out << L' ';
    } else {
        writeNewLineIndent(out, indent);
        writeKeyColumns(out, columns, indent + 1, indent, -1, 80);
        if (dropMode != 0)
            writeNewLineIndent(out, indent);
    }
    if (dropMode == 2)
        writeKeywordLiteral(out, L"cascade constraints");
    else if (dropMode == 3)
        writeKeywordLiteral(out, L"invalidate");
    writeStatementEnd(out);
}

// Column lines.

namespace {

constexpr wchar_t kLineAndBlanks[] = L"\n                                                                ";
// The array size also counts the line feed and the terminating null; taking off both leaves the
// number of blanks.
constexpr std::size_t kBlankRun = sizeof kLineAndBlanks / sizeof kLineAndBlanks[0] - 2;

} // namespace

/// A wide stream over a buffer that grows as needed and keeps its size between lines. It reports a failed
/// growth by throwing, so that a line is never cut short.
class DdlGen_Base::LineStream final : public std::wostream {
public:
    // The base is built before the member buffer_ exists, so it starts without a buffer, which
    // sets badbit. Calling rdbuf clears that state, and only then may exceptions be switched on:
    // in the other order the constructor itself would throw.
    LineStream() : std::wostream(nullptr)
    {
        rdbuf(&buffer_);
        // Without this the stream operators would swallow an allocation failure from overflow and
        // merely set badbit.
        exceptions(std::ios_base::badbit);
    }

    // The view points into the buffer and holds only until the next append, which may move the
    // text.
    std::wstring_view view() const { return buffer_.view(); }
    // The text must not come from this same stream, since making room can reallocate the buffer
    // before the copy.
    void append(const wchar_t* text, std::size_t count)
    {
        std::memcpy(buffer_.take(count), text, count * sizeof(wchar_t));
    }
    /// Room for `count` characters at the end; those placed there count once given to commit.
    wchar_t* room(std::size_t count) { return buffer_.room(count); }
    // `end` must lie in the space given by the latest room call, with nothing appended in between.
    void commit(const wchar_t* end) { buffer_.commit(end); }
    /// A line feed when asked, then `count` blanks, copied from a run of blanks while they fit in it.
    void appendBlanks(bool newLine, std::size_t count)
    {
        const std::size_t total = count + (newLine ? 1 : 0);
        wchar_t* const to = buffer_.take(total);
        if (count <= kBlankRun) {
            // With a line feed and 4 blanks, 5 characters are copied from the start of the array;
            // without the line feed, 4 are copied from its second character.
            std::memcpy(to, kLineAndBlanks + (newLine ? 0 : 1), total * sizeof(wchar_t));
            return;
        }
        // Too long for the prepared run: the blanks start at offset 1 when a line feed comes
        // first, otherwise at 0.
        std::char_traits<wchar_t>::assign(to + total - count, count, L' ');
        if (newLine)
            *to = L'\n';
    }

    void reset()
    {
        clear();
        buffer_.reset();
    }
    void truncate(std::size_t size) { buffer_.truncate(size); }

private:
    // The put area spans the whole string, so the size of text_ is the capacity; the line itself
    // is what lies between pbase and pptr.
    class Buffer final : public std::wstreambuf {
    public:
        Buffer() : text_(256, L'\0') { reset(); }

        // Moves the write position back to the start and keeps the memory; old characters are
        // simply overwritten.
        void reset() { setp(text_.data(), text_.data() + text_.size()); }
        std::wstring_view view() const { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }

        /// Room for `count` more characters at the end, counted as written.
        wchar_t* take(std::size_t count)
        {
            wchar_t* const at = room(count);
            // The characters count as written before the caller has filled them in, so the caller
            // must fill all of them.
            pbump(static_cast<int>(count));
            return at;
        }
        wchar_t* room(std::size_t count)
        {
            if (static_cast<std::size_t>(epptr() - pptr()) < count)
                grow(count);
            return pptr();
        }
        void commit(const wchar_t* end) { pbump(static_cast<int>(end - pptr())); }
        void truncate(std::size_t size)
        {
            // Only shortens; an equal or larger size changes nothing. pbump moves relative to the
            // current position, hence the setp back to the start first.
            if (size < static_cast<std::size_t>(pptr() - pbase())) {
                setp(text_.data(), text_.data() + text_.size());
                pbump(static_cast<int>(size));
            }
        }

    protected:
        // The stream calls this when the put area is full. An eof argument carries no character,
        // and anything but eof must be returned to signal success.
        int_type overflow(int_type ch) override
        {
            if (traits_type::eq_int_type(ch, traits_type::eof()))
                return traits_type::not_eof(ch);
            *take(1) = traits_type::to_char_type(ch);
            return ch;
        }

    private:
        void grow(std::size_t more)
        {
            // Must be taken before the resize, which can move the text and leave the old pointers
            // invalid.
            const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
            // Doubling keeps repeated growth cheap, and the second term covers one large request:
            // with 256 characters of room, 250 used and 300 more wanted, the new size is 550, not
            // 512.
            text_.resize(std::max(text_.size() * 2, used + more));
            setp(text_.data(), text_.data() + text_.size());
            // pbump takes an int: a line of 2^31 characters is beyond any column list.
            pbump(static_cast<int>(used));
        }

        std::wstring text_;
    };

    Buffer buffer_;
};

// Defined here, as is the destructor, because destroying the kept unique_ptrs needs the complete
// LineStream type.
DdlGen_Base::ColumnLineSlot::ColumnLineSlot() = default;

// A copy starts with no kept streams: unique_ptr cannot be copied, and two generators must not
// share a buffer.
DdlGen_Base::ColumnLineSlot::ColumnLineSlot(const ColumnLineSlot&) {}

DdlGen_Base::ColumnLineSlot::~ColumnLineSlot() = default;

// Borrows a kept stream from the generator or makes a new one. A line opened while another is
// alive finds that stream gone from the list and so gets its own. The generator must outlive the
// line.
DdlGen_Base::ColumnLine::ColumnLine(DdlGen_Base& generator) : generator_(generator)
{
    std::vector<std::unique_ptr<LineStream>>& kept = generator.columnLine_.streams;
    if (kept.empty()) {
        // Room for the streams of the lines nested in this one, so that giving them back never allocates.
        kept.reserve(8);
        stream_ = std::make_unique<LineStream>();
        return;
    }
    stream_ = std::move(kept.back());
    kept.pop_back();
    // The stream may still hold text from a line that was abandoned, for example by an exception,
    // before writeTo.
    stream_->reset();
}

DdlGen_Base::ColumnLine::~ColumnLine()
{
    std::vector<std::unique_ptr<LineStream>>& kept = generator_.columnLine_.streams;
    // push_back within the reserved capacity cannot allocate and so cannot throw out of the
    // destructor. When the list is full the stream is destroyed with this line.
    if (kept.size() < kept.capacity())
        kept.push_back(std::move(stream_));
}

std::wostream& DdlGen_Base::ColumnLine::stream()
{
    return *stream_;
}

void DdlGen_Base::ColumnLine::writeTo(std::wostream& out)
{
    util::writeText(out, stream_->view());
    // Emptied after writing, so the same line object can be filled again.
    stream_->reset();
}

void DdlGen_Base::ColumnLine::appendBlanks(int count)
{
    // Callers pass width differences that can be negative; cast to an unsigned size, such a value
    // would ask for an enormous run.
    if (count > 0)
        stream_->appendBlanks(false, static_cast<std::size_t>(count));
}

void DdlGen_Base::ColumnLine::appendNewLineIndent(int indent)
{
    // A negative indent means one-line output, where a single blank takes the place of the break.
    // An indent of 0 still gives a line feed.
    if (indent < 0)
        stream_->appendBlanks(false, 1);
    else
        stream_->appendBlanks(true, static_cast<std::size_t>(indent));
}

void DdlGen_Base::ColumnLine::append(const wchar_t* text, std::size_t count)
{
    stream_->append(text, count);
}

int DdlGen_Base::ColumnLine::appendIdentifier(const sql::Identifier& name)
{
    int written = 0;
    // The fast path places the name directly in the buffer, with room for two characters beyond
    // its length. On null nothing has been committed, so the slower writer starts at the same
    // position.
    if (const wchar_t* const end = generator_.placeIdentifier(stream_->room(name.size() + 2), name, written)) {
        stream_->commit(end);
        return written;
    }
    return generator_.writeIdentifier(*stream_, name);
}

// Returns the length of the whole path with its dots, for alignment: a name of 3 characters and
// one member of 4 give 3 + 1 + 4 = 8.
int DdlGen_Base::ColumnLine::appendMemberPath(const QualMemberName& path)
{
    int written = appendIdentifier(path.getName());
    for (unsigned depth = 1; depth <= path.getMemberCount(); ++depth) {
        stream_->append(L".", 1);
        written += 1 + appendIdentifier(path.getNameSegment(static_cast<int>(depth)));
    }
    return written;
}

std::wstring_view DdlGen_Base::ColumnLine::view() const
{
    return stream_->view();
}

void DdlGen_Base::ColumnLine::truncate(std::size_t size)
{
    stream_->truncate(size);
}

// The fallback receives no count, so the text must be null-terminated and `count` must be its full
// length.
int DdlGen_Base::ColumnLine::appendKeywordText(const wchar_t* text, std::size_t count)
{
    wchar_t* const at = stream_->room(count);
    if (util::placeCasedAscii(at, generator_.options_.keywordStyle, text, count)) {
        stream_->commit(at + count);
        return static_cast<int>(count);
    }
    return generator_.writeKeyword(*stream_, text);
}

// Helpers of the column statements.

void DdlGen_Base::writeColumnDefinition(std::wostream& out, int nameWidth, int typeWidth, const TableColumn& column,
                                        bool withDefault, int notNullMode)
{
    // The definition is collected in a line first and handed over in one piece, so an exception
    // while building it leaves `out` untouched.
    ColumnLine line(*this);
    appendColumnDefinition(line, nameWidth, typeWidth, column, withDefault, notNullMode);
    line.writeTo(out);
}

void DdlGen_Base::appendColumnDefinition(ColumnLine& line, int nameWidth, int typeWidth, const TableColumn& column,
                                         bool withDefault, int notNullMode)
{
    // This is the line's own stream, so text written through it and text added by the append
    // methods land in one buffer in call order.
    std::wostream& out = line.stream();
    const int nameLength = line.appendIdentifier(column.getName());
    // Keeps at least one blank even when the name is wider than its column: width 10 and length 6
    // give 4, width 0 gives 1.
    line.appendBlanks(std::max(1, nameWidth - nameLength));
    const int typeLength = writeDataType(out, column.getDataType());
    // No minimum is needed here, because each clause that can follow begins with its own blank. A
    // type of 12 characters in a width of 35 gets 23 blanks; one wider than its column gets none.
    line.appendBlanks(typeWidth - typeLength);
    if (withDefault && !column.getDataDefault().empty()) {
        line.appendKeyword(L" default ");
        if (prettyPrint_)
            util::writeText(out, column.getDataDefault());
        else {
            // A stored default often ends with a line feed, which would end a one-line statement early.
            std::wstring oneLine(column.getDataDefault());
            sql::putOnOneLine(oneLine);
            util::writeText(out, oneLine);
        }
    }
    const NotNullConstraint* notNull = column.getNotNullConstraint();
    // Mode 0 writes the column as nullable even if the table object has a not-null constraint for
    // it.
    if (notNull == nullptr || notNullMode == 0) {
        line.appendKeyword(L" null");
        return;
    }
    // A generated name is left out, so the database chooses one of its own.
    if (!notNull->isGenerated()) {
        line.appendKeyword(L" constraint ");
        line.appendIdentifier(notNull->getName());
    }
    line.appendKeyword(L" not null");
    writeDeferrableClause(out, -1, notNull->getDeferrability(), false);
    if (canSetNotNullState()) {
        // Mode 2 always enables, mode 1 follows the constraint's own state, and any other value
        // reaching this point disables.
        const bool enabled = notNullMode == 2 || (notNullMode == 1 && notNull->isEnabled());
        writeEnableKeyword(out, -1, enabled, -1);
    }
}

const TableColumn& DdlGen_Base::columnToAdd(const char* operation, const Table& table, const sql::Identifier& column)
{
    requireSafeNames(operation, {&table.getSchemaName(nullptr), &table.getName(), &column});
    // An ID of 0 means the column is absent. Testing it first gives an error that names operation,
    // table and column. The returned reference belongs to the table.
    if (table.getColumnID(column) == 0)
        throw std::invalid_argument(std::string(operation) + "(): the table " +
                                    transcode::toUtf8Lenient(table.getName().toString()) + " has no column " +
                                    transcode::toUtf8Lenient(column.toString()) + ".");
    return *table.getColumn(column);
}

// Names and default text fail differently: a bad name is refused by requireSafeNames, while unsafe
// text gives a warning in the output and false. On false the caller must write nothing more of its
// statement.
bool DdlGen_Base::checkColumnDefault(std::wostream& out, const char* operation, const sql::Identifier& owner,
                                     const sql::Identifier& table, const sql::Identifier& column,
                                     const std::wstring& defaultText)
{
    requireSafeNames(operation, {&owner, &table, &column});
    if (isScriptSafeText(defaultText))
        return true;
    writeUnsafeTextWarning(out, L"Alter table", owner, table);
    return false;
}

} // namespace orvo::schema
