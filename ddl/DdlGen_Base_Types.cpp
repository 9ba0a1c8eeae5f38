// Layout helpers, sizes, comments, renames and the dialect-neutral data-type spellings.
#include "ddl/DdlGen_Base.h"

#include "dbi/Number.h"
#include "ddl/DdlTypeText.h"
#include "foundation/sql/Literal.h"
#include "foundation/util/CaseWriter.h"
#include "schema/CharacterDataType.h"
#include "schema/ColumnList.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvo::schema {

namespace {

// Supplies the pieces other writers build statements from: blanks and line breaks, key column
// lists, sizes, comments, renames and data type names. renameObject and writeDataType are
// dispatchers that pick a method by object type code or data type class. The type writers return
// the count from the writer they call, so lengths can be added up. Key columns are built in a
// ColumnLine first, because their layout depends on their length.
void writePadded(std::wostream& out, std::wstring_view text, int width)
{
    // A text wider than the width makes the count negative, which writeBlanks takes as nothing to
    // do. The text is therefore never cut, only left unaligned.
    DdlGen_Base::writeBlanks(out, width - static_cast<int>(text.size()));
    util::writeText(out, text);
}

// Blanks and control characters are skipped when looking for a closing line feed.
bool isBlankOrControl(wchar_t ch)
{
    // The delete character 0x7f lies apart from the other control characters. A line feed is below
    // 0x20 and passes too, so writeEndOfLine has to test for it first.
    return ch == L' ' || ch < 0x20 || ch == 0x7f;
}

// A line feed and the blanks of an indent, so that a new line and its indent go out in one write.
constexpr wchar_t kLineAndBlanks[] = L"\n                                                                ";
// Two is taken off for the line feed at the front and the null at the end, which leaves the number
// of blanks.
constexpr int kBlankRun = static_cast<int>(sizeof kLineAndBlanks / sizeof kLineAndBlanks[0]) - 2;

} // namespace

// Layout helpers.

void DdlGen_Base::writeBlanks(std::wostream& out, int count)
{
    // The offset of 1 steps over the line feed. A count of kBlankRun + 6 goes out as one full run
    // and one of 6; zero or less writes nothing.
    for (; count > 0; count -= kBlankRun)
        util::writeText(out, kLineAndBlanks + 1, static_cast<std::size_t>(count < kBlankRun ? count : kBlankRun));
}

// A negative indent stands for one-line layout and writes a single blank in place of the line
// break. Zero gives a bare line feed.
void DdlGen_Base::writeNewLineIndent(std::wostream& out, int indent)
{
    if (indent < 0) {
        util::writeText(out, kLineAndBlanks + 1, 1);
        return;
    }
    // Line feed and blanks are one slice of the array, hence the plus one: an indent of 4 writes 5
    // characters. A deeper indent than the array holds takes the slower way below.
    if (indent <= kBlankRun) {
        util::writeText(out, kLineAndBlanks, static_cast<std::size_t>(indent) + 1);
        return;
    }
    out << L'\n';
    writeBlanks(out, indent);
}

void DdlGen_Base::writeEnableKeyword(std::wostream& out, int indent, bool state, int defaultState)
{
    // The state counts as 1 or 0 here. With a default of 1, an enabled object writes nothing and a
    // disabled one writes "disable"; a default outside 0 and 1 makes the keyword appear in both
    // states.
    if ((state ? 1 : 0) == defaultState)
        return;
    writeNewLineIndent(out, indent);
    writeKeyword(out, state ? L"enable" : L"disable");
}

// Writes the text and sees to it that its last line is ended. It walks back over trailing blanks
// and control characters: a line feed found on the way is enough, any other character means that
// one is added. So "end;" followed by two blanks gets a line feed, and a text of blanks alone does
// too, but an empty text writes nothing.
void DdlGen_Base::writeEndOfLine(std::wostream& out, const std::wstring& text)
{
    if (text.empty())
        return;
    out << text;
    for (auto ch = text.rbegin(); ch != text.rend(); ++ch) {
        if (*ch == L'\n')
            return;
        if (!isBlankOrControl(*ch))
            break;
    }
    out << L'\n';
}

// The list is built in a buffer because appendKeyColumns may have to take back its first attempt,
// which could not be done on a stream.
void DdlGen_Base::writeKeyColumns(std::wostream& out, const ColumnList& columns, int column, int indent, int offset,
                                  int width)
{
    ColumnLine line(*this);
    appendKeyColumns(line, columns, column, indent, offset, width);
    line.writeTo(out);
}

// Appends the names in brackets, on one line where they fit. column is the position on the current
// line at which the text begins. In the broken form, a negative offset keeps the opening bracket
// on that line, and an offset of zero or more moves it to a new line at indent plus offset.
void DdlGen_Base::appendKeyColumns(ColumnLine& line, const ColumnList& columns, int column, int indent, int offset,
                                   int width)
{
    // The line may already hold text, so its length is kept both to measure the names and to cut
    // back to.
    const std::size_t start = line.view().size();
    line.append(L" ( ", 3);
    appendColumnNameList(line, columns, 0, 0, 0);
    // The one-line form stays when it fits; else it is built again over several lines.
    const std::size_t names = line.view().size() - start - 3;
    // The 5 covers three characters before the names and two after them. From column 20, names of
    // 30 characters need a width of at least 55. Without pretty printing the width plays no part.
    if (!prettyPrint_ || column + static_cast<int>(names) + 5 <= width) {
        line.append(L" )", 2);
        return;
    }
    // The opening bracket is taken back along with the names, since it may have to move to the
    // next line.
    line.truncate(start);
    if (offset < 0) {
        line.append(L" ( ", 3);
        // The opening " ( " takes three characters, so the names begin at column + 3.
        appendColumnNameList(line, columns, column + 3, 1, 0);
        line.append(L" )", 2);
        return;
    }
    line.append(L"\n", 1);
    line.appendBlanks(indent + offset);
    line.append(L"( ", 2);
    // On its own line the bracket has no blank before it, so only two characters are added: indent
    // 4 and offset 2 put the names at 8.
    appendColumnNameList(line, columns, indent + offset + 2, 1, 0);
    line.append(L" )", 2);
}

// Sizes.

void DdlGen_Base::writeSize(std::wostream& out, const dbi::Number& value, int width, int suffixWidth)
{
    // Only values that fit 32 bits are scaled; larger ones are written in full.
    const dbi::Number limit(static_cast<std::uint32_t>(4294967295u));
    // Null is ruled out before the comparison and goes on as 0 bytes. The limit itself is not
    // below the limit, so 4294967295 is written in full here too.
    if (!value.isNull() && !(value < limit)) {
        writePadded(out, value.toString(L'.'), width);
        return;
    }
    const std::uint32_t bytes = value.isNull() ? 0 : value.toULong();
    // The unit letter follows the keyword style: small for the lower and as-written styles, a
    // capital for the others.
    const bool lower =
        options_.keywordStyle == DdlOptions::kKeywordLower || options_.keywordStyle == DdlOptions::kKeywordAsWritten;
    const wchar_t* suffix = nullptr;
    std::uint32_t shown = bytes;
    // The larger unit is tried first, because a multiple of 1048576 is also one of 1024. So
    // 2097152 becomes 2M, 10240 becomes 10K and 1500 stays as it is. Zero passes the first test
    // and becomes 0M.
    if ((bytes & 0xfffffu) == 0) {
        shown = bytes >> 20;
        suffix = lower ? L"m" : L"M";
    } else if ((bytes & 0x3ffu) == 0) {
        shown = bytes >> 10;
        suffix = lower ? L"k" : L"K";
    }
    // Ten places are enough for the largest 32-bit value, 4294967295. No closing null is needed,
    // as the view below carries its length.
    wchar_t digits[10];
    wchar_t* const digitsEnd = digits + sizeof digits / sizeof digits[0];
    wchar_t* first = digitsEnd;
    // Division yields the last digit first, so the array is filled from its end. Testing after the
    // first pass lets zero still produce one digit.
    do {
        *--first = static_cast<wchar_t>(L'0' + shown % 10);
        shown /= 10;
    } while (shown != 0);
    const std::wstring_view text(first, static_cast<std::size_t>(digitsEnd - first));
    if (suffix == nullptr) {
        writePadded(out, text, width);
        return;
    }
    // The number gives up suffixWidth places to the unit, so the whole still fills width. With
    // width 8 and suffixWidth 2, 10240 puts "10" at the end of the first six places and K in the
    // eighth.
    writePadded(out, text, width - suffixWidth);
    writePadded(out, suffix, suffixWidth);
}

// Comments and renames.

void DdlGen_Base::writeCommentText(std::wostream& out, const std::wstring& text)
{
    // The caller has just written the object's name with nothing after it, so the blank before
    // "is" is needed.
    writeKeywordLiteral(out, L" is");
    // An empty text, which removes the comment, stays on the line.
    if (prettyPrint_ && !text.empty())
        writeNewLineIndent(out, indentWidth_);
    else
        out << L' ';
    sql::writeQuotedLiteral(out, text);
    writeStatementEnd(out);
}

void DdlGen_Base::writeCommentOnTable(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                      const std::wstring& text)
{
    requireSafeNames("DdlGen_Base::writeCommentOnTable", {&owner, &table});
    // The test comes before the first keyword, so a refused text leaves a warning in place of the
    // statement and not behind a piece of it.
    if (!isScriptSafeText(text)) {
        writeUnsafeTextWarning(out, L"Comment on table", owner, table);
        return;
    }
    writeKeywordLiteral(out, L"Comment on table ");
    writeQualifiedName(out, owner, table);
    writeCommentText(out, text);
}

void DdlGen_Base::writeCommentOnColumn(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& table,
                                       const sql::Identifier& column, const std::wstring& text)
{
    requireSafeNames("DdlGen_Base::writeCommentOnColumn", {&owner, &table, &column});
    // The warning names the table but not the column.
    if (!isScriptSafeText(text)) {
        writeUnsafeTextWarning(out, L"Comment on column", owner, table);
        return;
    }
    writeKeywordLiteral(out, L"Comment on column ");
    writeQualifiedName(out, owner, table);
    out << L'.';
    writeIdentifier(out, column);
    writeCommentText(out, text);
}

// The statement has no place for a schema, so the caller has to make sure that the current one is
// meant, as renameSequence does.
void DdlGen_Base::writeRenameStatement(std::wostream& out, const sql::Identifier& oldName,
                                       const sql::Identifier& newName)
{
    requireSafeNames("DdlGen_Base::writeRenameStatement", {&oldName, &newName});
    writeKeywordLiteral(out, L"Rename ");
    writeIdentifier(out, oldName);
    writeKeywordLiteral(out, L" to ");
    writeIdentifier(out, newName);
    writeStatementEnd(out);
}

// Passes the owner and both names to the rename method for the type code. A code without a case
// throws before anything is written. The methods keep their own rules: renameSequence, for one,
// also throws for an owner other than the current schema.
void DdlGen_Base::renameObject(std::wostream& out, int objectType, const sql::Identifier& owner,
                               const sql::Identifier& oldName, const sql::Identifier& newName)
{
    switch (objectType) {
    case 4:
        renameSynonym(out, owner, oldName, newName);
        break;
    case 5:
        renameSequence(out, owner, oldName, newName);
        break;
    case 6:
        writeRenameCluster(out, owner, oldName, newName);
        break;
    case 8:
        renameTable(out, owner, oldName, newName);
        break;
    case 10:
        writeRenameIndex(out, owner, oldName, newName);
        break;
    case 14:
        renameView(out, owner, oldName, newName);
        break;
    case 16:
        renameMatView(out, owner, oldName, newName);
        break;
    case 19:
        writeRenameTrigger(out, owner, oldName, newName);
        break;
    case 32:
        writeRenameDatabaseLink(out, owner, oldName, newName);
        break;
    default:
        throw std::logic_error("DdlGen_Base::renameObject(): unsupported object type.");
    }
}

// Data types.

int DdlGen_Base::writeDataType(std::wostream& out, const DataType& type)
{
    // The class code alone decides the cast. Nothing checks a static_cast at run time, so an
    // object whose code does not match its real type would be read as the wrong one.
    switch (type.getDataTypeClass()) {
    case datatypeclass::kCharacter:
        return writeCharacterType(out, static_cast<const CharacterDataType&>(type));
    case datatypeclass::kNumeric:
        return writeNumericType(out, static_cast<const NumericDataType&>(type));
    case datatypeclass::kVarLength:
        return writeRawType(out, static_cast<const VarLengthDataType&>(type));
    case datatypeclass::kDateTime:
        return writeDateTimeType(out, static_cast<const DateTimeDataType&>(type));
    case datatypeclass::kInterval:
        return writeIntervalType(out, static_cast<const IntervalDataType&>(type));
    case datatypeclass::kUserDefined: {
        const auto& user = static_cast<const UserDataType&>(type);
        // The count of the optional "ref " is kept so that the result covers both parts; a plain
        // user type starts from 0.
        int written = user.isRef() ? writeKeywordLiteral(out, L"ref ") : 0;
        return written + writeQualifiedName(out, user.getTypeOwner(nullptr), user.getUserTypeName());
    }
    default:
        break;
    }
    // This cast is checked, unlike those above, because the class codes without a case say nothing
    // certain about the object's type.
    if (const auto* simple = dynamic_cast<const SimpleDataType*>(&type))
        return writeSimpleType(out, *simple);
    // A type of another class without a simple spelling: its code's name.
    return writeKeyword(out, type.getTypeName());
}

int DdlGen_Base::writeCharacterType(std::wostream& out, const CharacterDataType& type)
{
    const int length = type.getLength().getValue();
    switch (type.getDataType()) {
    case datatype::kChar:
        // One is the default length of CHAR and can go unsaid: 1 gives "char", 10 gives "char
        // (10)". The length is passed in both cases, though the short text has no place for it.
        return writeTypeText(*this, out, length == 1 ? L"char" : L"char (%d)", length);
    case datatype::kNChar:
        return writeTypeText(*this, out, length == 1 ? L"nchar" : L"nchar (%d)", length);
    case datatype::kCharVarying:
    case datatype::kVarchar2:
        // The Oracle kinds take the standard SQL spelling, so a varchar2 of 30 becomes "char
        // varying (30)". The length is written even when it is 1.
        return writeTypeText(*this, out, L"char varying (%d)", length);
    case datatype::kNCharVarying:
    case datatype::kNVarchar2:
        return writeTypeText(*this, out, L"nchar varying (%d)", length);
    default:
        return writeKeywordLiteral(out, L"undefined");
    }
}

int DdlGen_Base::writeNumericType(std::wostream& out, const NumericDataType& type)
{
    const bdt::NInteger precision = type.getPrecision();
    const bdt::NInteger scale = type.getScale();
    switch (type.getDataType()) {
    case datatype::kNumber:
        // Null parts are sorted out before their values are read. No precision and no scale gives
        // "number", scale 2 alone gives "number (*,2)", and 10 with 2 gives "number (10,2)". A
        // precision of 10 with a null or zero scale gives "number (10)", since zero is the default
        // scale.
        if (precision.isNull() && scale.isNull())
            return writeKeywordLiteral(out, L"number");
        if (precision.isNull())
            return writeTypeText(*this, out, L"number (*,%d)", scale.getValue());
        if (!scale.isNull() && scale.getValue() != 0)
            return writeTypeText(*this, out, L"number (%d,%d)", precision.getValue(), scale.getValue());
        return writeTypeText(*this, out, L"number (%d)", precision.getValue());
    case datatype::kInteger:
        // The same text that kNumber yields for a null precision and a scale of 0.
        return writeKeywordLiteral(out, L"number (*,0)");
    case datatype::kFloat:
        // Oracle's FLOAT has a default precision of 126 binary digits, so the plain word means the
        // same.
        if (precision.getValue() == 126)
            return writeKeywordLiteral(out, L"float");
        return writeTypeText(*this, out, L"float (%d)", precision.getValue());
    case datatype::kBinaryFloat:
        return writeKeywordLiteral(out, L"float");
    case datatype::kBinaryDouble:
        return writeKeywordLiteral(out, L"double");
    default:
        return writeKeywordLiteral(out, L"undefined");
    }
}

int DdlGen_Base::writeRawType(std::wostream& out, const VarLengthDataType& type)
{
    const int length = type.getLength().getValue();
    switch (type.getDataType()) {
    case datatype::kURowid:
        // The type becomes a plain char, and its real name and length survive only inside a SQL
        // comment, which a database ignores. The raw type below is treated alike.
        return writeTypeText(*this, out, L"char /* urowid (%d) */", length);
    case datatype::kRaw:
        return writeTypeText(*this, out, L"char /* raw (%d) */", length);
    case datatype::kBit:
        return writeTypeText(*this, out, length == 1 ? L"bit" : L"bit (%d)", length);
    case datatype::kBitVarying:
        return writeTypeText(*this, out, L"bit varying (%d)", length);
    default:
        return writeKeywordLiteral(out, L"undefined");
    }
}

int DdlGen_Base::writeSimpleType(std::wostream& out, const SimpleDataType& type)
{
    switch (type.getDataType()) {
    case datatype::kRowid:
    case datatype::kMlsLabel:
    case datatype::kLong:
    case datatype::kLongRaw:
    case datatype::kNClob:
    case datatype::kClob:
    case datatype::kBlob:
    case datatype::kBFile:
    case datatype::kCFile:
        // These kinds all end as a char without a length, and unlike urowid and raw they leave no
        // note of the real type.
        return writeKeywordLiteral(out, L"char");
    case datatype::kBoolean:
        return writeKeywordLiteral(out, L"boolean");
    default:
        // A kind without a case falls back to its own type name here, where the other type writers
        // put "undefined" or nothing.
        return writeKeyword(out, type.getTypeName());
    }
}

int DdlGen_Base::writeDateTimeType(std::wostream& out, const DateTimeDataType& type)
{
    const int precision = type.getPrecision().getValue();
    switch (type.getDataType()) {
    case datatype::kDate:
        // A date has no precision to show, so the value read above goes unused.
        return writeKeywordLiteral(out, L"date");
    case datatype::kTime:
        return writeTypeText(*this, out, L"time (%d)", precision);
    case datatype::kTimeTz:
        return writeTypeText(*this, out, L"time (%d) with time zone", precision);
    case datatype::kTimestamp:
        return writeTypeText(*this, out, L"timestamp (%d)", precision);
    case datatype::kTimestampTz:
    case datatype::kTimestampLtz:
        // Both zoned kinds share one spelling, so the local time zone variant can no longer be
        // told from the other: with precision 6 each gives "timestamp (6) with time zone".
        return writeTypeText(*this, out, L"timestamp (%d) with time zone", precision);
    default:
        return writeKeywordLiteral(out, L"undefined");
    }
}

int DdlGen_Base::writeIntervalType(std::wostream& out, const IntervalDataType& type)
{
    switch (type.getDataType()) {
    case datatype::kIntervalYM:
        return writeTypeText(*this, out, L"interval year (%d) to month", type.getPrecision().getValue());
    case datatype::kIntervalDS:
        // The first number is for the days and the second for the fractions of a second: 2 and 6
        // give "interval day (2) to second (6)".
        return writeTypeText(*this, out, L"interval day (%d) to second (%d)", type.getPrecision().getValue(),
                             type.getSecondsPrecision().getValue());
    default:
        // Nothing is written for an unknown interval kind, and the count of 0 says so.
        return 0;
    }
}

} // namespace orvo::schema
