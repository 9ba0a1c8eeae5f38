/*
 * Splits a dump into records in one forward pass that the constructor runs: first the header, then
 * text lines, whose wording decides which binary form is read next. The read functions share the
 * cursor pos_, and each one expects it at the start of its own form, so their order in walk() is
 * the layout of the dump. Whatever does not fit is thrown as a Misfit, which ends the pass but
 * keeps the records gathered so far. listing() turns the records and the error into text that a
 * test can compare.
 */
#include "testsupport/ExportDumpWalker.h"

#include "foundation/transcode/Utf8Codec.h"

#include <cstdint>
#include <utility>

namespace orvo::testsupport {

namespace {

// Offset of the line feed that closes the header's time, so the first line after the header starts
// at 129.
constexpr std::size_t kTimeEnd = 128;
/// Longer row values are listed by their size and first bytes.
constexpr std::size_t kListedValueBytes = 32;

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A dump holds one statement a line: every line that no binary form follows opens a record or a statement, so
// a line that starts with anything else is the rest of a statement broken over lines.
bool opensAStatement(const std::string& line)
{
    // The blank at the end of each opener makes it match whole words: "TABLE " does not accept a
    // line that starts with "TABLESPACE".
    static constexpr const char* kOpeners[] = {"CONNECT ", "TABLE ",  "CREATE ",  "ALTER ",   "COMMENT ON ",
                                               "GRANT ",   "REVOKE ", "AUDIT ",   "ANALYZE ", "INSERT INTO ",
                                               "DROP ",    "RENAME ", "TRUNCATE "};
    if (line == "ENDTABLE" || line == "EXIT")
        return true;
    for (const char* opener : kOpeners)
        if (startsWith(line, opener))
            return true;
    return false;
}

// The backslash is escaped as well, so a \x in the result can only come from an escape: a line
// feed gives \x0A and a backslash \x5C.
std::string printable(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        // Without the cast a byte from 0x80 up could be negative, and the shift below would index
        // outside kDigits.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        }
    }
    return out;
}

std::string sizes(const std::vector<std::size_t>& pieceSizes)
{
    std::string out = "[";
    for (std::size_t idx = 0; idx < pieceSizes.size(); ++idx)
        out += (idx == 0 ? "" : ",") + std::to_string(pieceSizes[idx]);
    return out + "]";
}

} // namespace

// A bad dump does not make the constructor throw: the Misfit ends up in error_ and errorOffset_,
// and callers must ask ok(). A record that was added before its content failed stays in the list,
// possibly incomplete.
ExportDumpWalker::ExportDumpWalker(std::string dump) : dump_(std::move(dump))
{
    try {
        walk();
    } catch (const Misfit& bad) {
        error_ = bad.what;
        errorOffset_ = bad.offset;
    }
}

void ExportDumpWalker::misfit(std::size_t offset, const std::string& what) const
{
    throw Misfit{offset, what};
}

// The reference holds until the next add(), which may move the records to new storage.
ExportDumpWalker::Record& ExportDumpWalker::add(std::size_t offset, const char* kind)
{
    Record& record = records_.emplace_back();
    record.offset = offset;
    record.kind = kind;
    return record;
}

unsigned ExportDumpWalker::readU16()
{
    // pos_ does not pass the end of the dump, so this difference cannot wrap around; the same
    // holds in readBytes().
    if (dump_.size() - pos_ < 2)
        misfit(pos_, "end of dump inside a 16-bit number");
    const auto low = static_cast<unsigned char>(dump_[pos_]);
    const auto high = static_cast<unsigned char>(dump_[pos_ + 1]);
    pos_ += 2;
    // The low byte comes first: 2C 01 gives 300.
    return low | (high << 8u);
}

std::string ExportDumpWalker::readBytes(std::size_t count)
{
    if (dump_.size() - pos_ < count)
        misfit(pos_, "end of dump inside " + std::to_string(count) + " bytes");
    std::string bytes = dump_.substr(pos_, count);
    pos_ += count;
    return bytes;
}

// Returns the line without its line feed, but moves the cursor past it. A last line that lacks one
// is a misfit, not a shorter line.
std::string ExportDumpWalker::readLineBytes()
{
    const std::size_t lineFeed = dump_.find('\n', pos_);
    if (lineFeed == std::string::npos)
        misfit(pos_, "line without a line feed");
    std::string line = dump_.substr(pos_, lineFeed - pos_);
    pos_ = lineFeed + 1;
    return line;
}

// Works in two passes: the first turns the bytes into UTF-16 units and notes where each began, the
// second joins surrogate pairs and writes standard UTF-8. A character above U+FFFF thus takes six
// bytes in the dump and four in the result.
std::string ExportDumpWalker::decode(const std::string& bytes, std::size_t offset) const
{
    std::vector<std::pair<std::uint32_t, std::size_t>> units;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t idx = 0; idx < bytes.size();) {
        // Each UTF-16 unit stands in one to three bytes, a surrogate as it stands.
        const std::uint32_t length = transcode::utf8SequenceLength(data[idx]);
        // A four-byte sequence is refused because such a character has to come as two surrogates
        // of three bytes each. A length of 0 would also keep the loop from advancing.
        if (length == 0 || length > 3)
            misfit(offset + idx, "byte that starts no UTF-16 unit");
        if (bytes.size() - idx < length)
            misfit(offset + idx, "unit cut short");
        const transcode::Utf8Sequence unit = transcode::decodeUtf8(data + idx, length);
        if (unit.fault == transcode::Utf8Fault::BadContinuation)
            misfit(offset + idx + unit.length, "missing continuation byte");
        if (unit.fault == transcode::Utf8Fault::Overlong)
            misfit(offset + idx, "overlong unit");
        units.emplace_back(unit.codePoint, offset + idx);
        idx += length;
    }
    std::string text;
    for (std::size_t idx = 0; idx < units.size(); ++idx) {
        const std::uint32_t unit = units[idx].first;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The test for the last unit must stay in front, as the other two read the unit after
            // it.
            if (idx + 1 == units.size() || units[idx + 1].first < 0xDC00 || units[idx + 1].first > 0xDFFF)
                misfit(units[idx].second, "high surrogate without a low one");
            // For example ED A0 BD ED B8 80 gives the units D83D and DE00, and 0x10000 + (0x3D <<
            // 10) + 0x200 is U+1F600.
            transcode::appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[idx + 1].first - 0xDC00));
            ++idx;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            misfit(units[idx].second, "low surrogate without a high one");
        } else {
            transcode::appendUtf8(text, unit);
        }
    }
    return text;
}

void ExportDumpWalker::readHeader()
{
    // Added before any check, so even a dump with a broken header lists a HEADER record with the
    // fields read up to the fault.
    Record& header = add(0, "HEADER");
    if (dump_.size() < 3 || dump_[0] != '\x03')
        misfit(0, "no header byte 03");
    pos_ = 1;
    const std::size_t charsetAt = pos_;
    // Here the high byte comes first, unlike in readU16(): 03 67 is 871.
    const unsigned charset = (static_cast<unsigned char>(dump_[1]) << 8u) | static_cast<unsigned char>(dump_[2]);
    if (charset != 871)
        misfit(charsetAt, "character set " + std::to_string(charset) + " is not 871");
    pos_ = 3;
    header.fields.push_back(std::to_string(charset));
    // "U|D", "R" and "digits" stand for patterns that the test below spells out; the other two
    // entries must match the line exactly.
    const char* const expected[] = {"EXPORT:V07.02.00", "U|D", "R", "digits", "0"};
    for (const char* field : expected) {
        const std::size_t at = pos_;
        const std::string line = decode(readLineBytes(), at);
        const std::string want = field;
        // For "U|D" the first letter decides and the rest of the line is free, while "R" accepts
        // three whole words.
        const bool fits = want == "U|D" ? !line.empty() && (line[0] == 'U' || line[0] == 'D')
                          : want == "R" ? line == "RENTIRE" || line == "RUSERS" || line == "RTABLES"
                          : want == "digits"
                              ? !line.empty() && line.find_first_not_of("0123456789") == std::string::npos
                              : line == want;
        if (!fits)
            misfit(at, "header line \"" + printable(line) + "\" is not " + want);
        header.fields.push_back(line);
    }
    if (readBytes(1) != std::string(1, '\0'))
        misfit(pos_ - 1, "no 00 before the time");
    // The padding is counted rather than checked, and goes into the fields, so that a listing
    // shows a change in it. The time itself starts at the first byte that is not a blank.
    std::size_t blanks = 0;
    while (pos_ < dump_.size() && dump_[pos_] == ' ') {
        ++pos_;
        ++blanks;
    }
    header.fields.push_back("blanks=" + std::to_string(blanks));
    const std::size_t timeAt = pos_;
    header.text = decode(readLineBytes(), timeAt);
    // The cursor is now one past the line feed, hence the + 1 here and the - 1 in the message.
    if (pos_ != kTimeEnd + 1)
        misfit(pos_ - 1, "the time ends at offset " + std::to_string(pos_ - 1) + ", not 128");
}

void ExportDumpWalker::readCountedPiece()
{
    const std::size_t at = pos_;
    const unsigned count = readU16();
    // Values from 0xFFFD up are markers, so a counted piece holds at most 65532 bytes.
    if (count >= 0xFFFD)
        misfit(at, "marker where a counted piece belongs");
    Record& record = add(at, "PIECE");
    record.text = decode(readBytes(count), at + 2);
}

// Reads either 00 00 for an empty text or the marker FFFD, counted pieces and a closing count of
// 0. FD FF 03 00 "abc" 02 00 "de" 00 00 gives the sizes [3,2] and the text "abcde".
void ExportDumpWalker::readText()
{
    const std::size_t at = pos_;
    const unsigned marker = readU16();
    Record& record = add(at, "TEXT");
    if (marker == 0)
        return;
    if (marker != 0xFFFD)
        misfit(at, "neither 00 00 nor a piece sequence");
    std::string bytes;
    for (;;) {
        const unsigned count = readU16();
        if (count == 0)
            break;
        record.pieceSizes.push_back(count);
        // The pieces are joined before decoding, so a character may be split between two of them.
        bytes += readBytes(count);
    }
    record.text = decode(bytes, at + 2);
}

// Takes the same piece sequence as readText(), but 00 00 in place of the marker is a misfit, and
// each piece is decoded by itself, so no character may cross from one piece to the next.
void ExportDumpWalker::readPieceLines()
{
    const std::size_t at = pos_;
    if (readU16() != 0xFFFD)
        misfit(at, "no piece sequence");
    add(at, "PIECES");
    std::string text;
    for (;;) {
        const std::size_t pieceAt = pos_;
        const unsigned count = readU16();
        if (count == 0)
            break;
        if (count >= 0xFFFD)
            misfit(pieceAt, "marker inside a piece sequence");
        // Nothing else is added during this loop, so back() is still the PIECES record. After a
        // misfit it has the sizes read so far but no text.
        records_.back().pieceSizes.push_back(count);
        text += decode(readBytes(count), pieceAt + 2);
    }
    records_.back().text = text;
}

void ExportDumpWalker::readEmptyPiece()
{
    const std::size_t at = pos_;
    if (readU16() != 0)
        misfit(at, "no empty piece");
    add(at, "EMPTY");
}

void ExportDumpWalker::readLineFeed()
{
    const std::size_t at = pos_;
    if (readBytes(1) != "\n")
        misfit(at, "no line feed");
    add(at, "LF");
}

// Reads the column count, a type and a length for each column, then rows until the marker FFFF and
// its line feed. The values stay raw bytes; the types and lengths are recorded but not held
// against them.
void ExportDumpWalker::readRows()
{
    const std::size_t at = pos_;
    const unsigned columns = readU16();
    add(at, "COLUMNS");
    for (unsigned column = 0; column < columns; ++column) {
        const unsigned type = readU16();
        const unsigned length = readU16();
        records_.back().fields.push_back(std::to_string(type) + "/" + std::to_string(length));
    }
    for (;;) {
        const std::size_t rowAt = pos_;
        // The two bytes are either the end marker or already the head of the row's first value; in
        // the second case the cursor goes back to rowAt below.
        if (readU16() == 0xFFFF) {
            if (readBytes(1) != "\n")
                misfit(pos_ - 1, "no line feed after the end of the rows");
            add(rowAt, "END");
            return;
        }
        // A row without columns would consume nothing, and the loop would read the same place
        // forever.
        if (columns == 0)
            misfit(rowAt, "a row without columns");
        pos_ = rowAt;
        std::vector<std::optional<std::string>> values;
        for (unsigned column = 0; column < columns; ++column) {
            const std::size_t valueAt = pos_;
            const unsigned head = readU16();
            // FFFE stands for NULL and FFFD opens a piece sequence; another head is the byte count
            // of the value, so 00 00 is an empty value and not NULL.
            if (head == 0xFFFE) {
                values.emplace_back();
            } else if (head == 0xFFFD) {
                std::string bytes;
                for (unsigned count = readU16(); count != 0; count = readU16())
                    bytes += readBytes(count);
                values.emplace_back(std::move(bytes));
            } else if (head == 0xFFFF) {
                misfit(valueAt, "end of the rows inside a row");
            } else {
                values.emplace_back(readBytes(head));
            }
        }
        // The row is added once all its values are read, so a misfit inside a row leaves no ROW
        // record for it.
        add(rowAt, "ROW").values = std::move(values);
    }
}

void ExportDumpWalker::walk()
{
    readHeader();
    while (pos_ < dump_.size()) {
        const std::size_t at = pos_;
        const std::string line = decode(readLineBytes(), at);
        // Recorded before the check, so that a line that starts no statement still shows up in the
        // listing ahead of the error.
        add(at, "LINE").text = line;
        if (!opensAStatement(line))
            misfit(at, "line that starts no statement: \"" + printable(line.substr(0, 40)) + "\"");
        if (startsWith(line, "COMMENT ON ") && endsWith(line, " IS")) {
            readCountedPiece();
            readLineFeed();
        } else if (startsWith(line, "ALTER TABLE ") && endsWith(line, " MODIFY DEFAULT")) {
            readCountedPiece();
            readLineFeed();
        } else if (line == "CREATE FORMAT71TRIG ") {
            // This compares the whole line, while the FORMAT71 branch below goes by a prefix whose
            // blank after 71 keeps the two apart.
            readCountedPiece();
            readText();
        } else if (startsWith(line, "CREATE FORMAT71 ")) {
            readPieceLines();
            // Words may stand between CREATE and VIEW, so " VIEW " is searched for anywhere in the
            // line. The closing " AS ", blank included, is what announces the text.
            readLineFeed();
        } else if (startsWith(line, "CREATE ") && line.find(" VIEW ") != std::string::npos && endsWith(line, " AS ")) {
            readText();
            readEmptyPiece();
            readLineFeed();
        } else if (startsWith(line, "INSERT INTO ")) {
            readRows();
        }
    }
}

// Kinds without a branch here (EMPTY, LF, END) show just their offset and name, as in "@129 LF".
// The pieces' sizes are printed too, so two dumps that cut the same text differently give
// different listings.
std::string ExportDumpWalker::listing() const
{
    std::string out;
    for (const Record& record : records_) {
        out += "@" + std::to_string(record.offset) + " " + record.kind;
        if (record.kind == "HEADER") {
            for (const std::string& field : record.fields)
                out += " " + printable(field);
            out += " time=\"" + printable(record.text) + "\"";
        } else if (record.kind == "LINE") {
            out += " " + printable(record.text);
        } else if (record.kind == "PIECE") {
            out += " \"" + printable(record.text) + "\"";
        } else if (record.kind == "TEXT" || record.kind == "PIECES") {
            out += " " + sizes(record.pieceSizes) + " \"" + printable(record.text) + "\"";
        } else if (record.kind == "COLUMNS") {
            out += " " + std::to_string(record.fields.size());
            for (const std::string& field : record.fields)
                out += " " + field;
        } else if (record.kind == "ROW") {
            for (const auto& value : record.values) {
                // NULL is printed bare and an empty value as "", which keeps the two apart. A
                // value of 40 bytes is shown as its size and its first 32 bytes.
                if (!value)
                    out += " NULL";
                else if (value->size() > kListedValueBytes)
                    out += " <" + std::to_string(value->size()) + " bytes \"" +
                           printable(value->substr(0, kListedValueBytes)) + "\"...>";
                else
                    out += " \"" + printable(*value) + "\"";
            }
        }
        out += "\n";
    }
    if (!ok())
        out += "! at " + std::to_string(errorOffset_) + ": " + error_ + "\n";
    return out;
}

} // namespace orvo::testsupport
