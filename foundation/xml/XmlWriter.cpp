/*
 * Writes XML to a wide stream piece by piece; a call gathers its text in a Writer on the stack and
 * hands it over with finish() before returning. Nothing is remembered between calls, so the caller
 * keeps the order: openStartTag, the attributes, then closeStartTag or closeEmptyTag, and
 * writeEndTag after the content. Two tables decide what each low character becomes, one for
 * character data and one for attribute values. The tag functions share writeTagPiece, and the
 * attribute overloads end in writeTextAttribute or writeNumberAttribute.
 */
#include "foundation/xml/XmlWriter.h"

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"

#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <ostream>

namespace orvo::xml {

namespace {

// repeat() copies a whole row at a time, so both rows must hold exactly this many characters; the
// assertions below count one more for the terminating null.
constexpr std::size_t kRowLength = 40;
constexpr wchar_t kBlankRow[] = L"                                        ";
constexpr wchar_t kLineFeedRow[] = L"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
static_assert(sizeof kBlankRow / sizeof(wchar_t) == kRowLength + 1);
static_assert(sizeof kLineFeedRow / sizeof(wchar_t) == kRowLength + 1);

// Character data: what stands for each character below '?' (nullptr: the character itself; "": dropped).
constexpr std::size_t kEscapedBelow = 0x3F;
constexpr auto kTextReferences = [] {
    std::array<const wchar_t*, kEscapedBelow> refs{};
    for (std::size_t ch = 0; ch < 0x20; ++ch)
        refs[ch] = L"";
    // XML 1.0 allows these three controls in text, so the entries made by the loop are undone;
    // this must come after the loop.
    refs[L'\t'] = nullptr;
    refs[L'\n'] = nullptr;
    refs[L'\r'] = nullptr;
    refs[L'&'] = L"&amp;";
    refs[L'<'] = L"&lt;";
    refs[L'>'] = L"&gt;";
    return refs;
}();
// Attribute values; the references for tab, LF and CR keep them through a reader's attribute-value
// normalisation.
constexpr auto kAttributeReferences = [] {
    // Starting from the text table keeps its dropped controls and its three escapes; only the
    // entries that differ in an attribute are set.
    std::array<const wchar_t*, kEscapedBelow> refs = kTextReferences;
    refs[L'\t'] = L"&#9;";
    refs[L'\n'] = L"&#10;";
    refs[L'\r'] = L"&#13;";
    refs[L'"'] = L"&quot;";
    return refs;
}();
// The longest of the references above.
constexpr std::size_t kLongestReference = 6;

// Gathers the pieces of one call in a chunk and hands them to the stream buffer in one write while the sentry
// holds; a short write marks the stream bad so that the caller sees the loss. finish() hands over the rest; it is
// never called from the destructor, since the buffer may throw.
class Writer {
public:
    // If the sentry refuses the stream, buffer_ is null, the object tests false and send()
    // discards whatever it is given. The sentry must live as long as the Writer, because its end
    // is what flushes a stream with unitbuf.
    explicit Writer(std::wostream& out) : out_(out)
    {
        // For a good stream without a tie and without unitbuf the sentry does nothing but hold; any other stream
        // takes the real one.
        if (out.rdstate() == std::ios_base::goodbit && !out.tie() && !(out.flags() & std::ios_base::unitbuf)) {
            buffer_ = out.rdbuf();
        } else {
            sentry_.emplace(out);
            buffer_ = *sentry_ ? out.rdbuf() : nullptr;
        }
    }

    explicit operator bool() const noexcept { return buffer_ != nullptr; }

    void finish()
    {
        // used_ is cleared first: should the buffer throw, the same chunk is not handed over a
        // second time.
        const std::size_t used = used_;
        used_ = 0;
        send(chunk_, used);
    }

    // Text that does not fit makes the chunk go out first, which keeps the order. With 500
    // characters used, 20 more do not fit the 12 left, so the chunk is sent and the text starts at
    // 0. A text of more than 512 characters skips the chunk altogether.
    void put(const wchar_t* text, std::size_t length)
    {
        if (length > kChunkSize - used_) {
            finish();
            if (length > kChunkSize) {
                send(text, length);
                return;
            }
        }
        std::memcpy(chunk_ + used_, text, length * sizeof(wchar_t));
        used_ += length;
    }

    // For string literals: N counts the terminating null, which is left out.
    template <std::size_t N> void put(const wchar_t (&text)[N]) { put(text, N - 1); }

    /// A name, up to its terminating null.
    void putName(const wchar_t* text)
    {
        // Copies and looks for the null in one pass. With 510 characters used, the name abc puts
        // in two, sends the full chunk and goes round again for the c. A name that ends exactly at
        // the edge takes one more round, which finds the null at once.
        for (;;) {
            wchar_t* const out = chunk_ + used_;
            const std::size_t room = kChunkSize - used_;
            std::size_t idx = 0;
            for (wchar_t ch; idx < room && (ch = text[idx]) != L'\0'; ++idx)
                out[idx] = ch;
            used_ += idx;
            if (idx < room)
                return;
            text += idx;
            finish();
        }
    }

    void repeat(const wchar_t (&row)[kRowLength + 1], unsigned count)
    {
        // A count of 100 goes out as 40, 40 and 20; the characters copied beyond the last piece
        // are overwritten by whatever follows.
        while (count > 0) {
            if (kChunkSize - used_ < kRowLength)
                finish();
            // The whole row is copied, the chunk has room for it; only the piece counts.
            const unsigned piece = count < kRowLength ? count : static_cast<unsigned>(kRowLength);
            std::memcpy(chunk_ + used_, row, kRowLength * sizeof(wchar_t));
            used_ += piece;
            count -= piece;
        }
    }

    void blanks(unsigned count) { repeat(kBlankRow, count); }
    void lineBreaks(unsigned count) { repeat(kLineFeedRow, count); }

    void text(const wchar_t* begin, const wchar_t* end) { escaped(begin, end, kTextReferences); }
    void attributeText(const wchar_t* begin, const wchar_t* end) { escaped(begin, end, kAttributeReferences); }

    void attributeStart(const wchar_t* name)
    {
        put(L" ");
        putName(name);
        put(L"=\"");
    }

    void attributeEnd() { put(L"\""); }

    template <typename Integer> void number(Integer value)
    {
        // Sixteen characters hold any 32-bit value: the longest, -2147483648, takes 11.
        // std::to_chars ignores the locale, so no group separators can appear.
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        const auto length = static_cast<std::size_t>(result.ptr - digits);
        if (length > kChunkSize - used_)
            finish();
        wchar_t* out = chunk_ + used_;
        for (std::size_t idx = 0; idx < length; ++idx)
            out[idx] = static_cast<wchar_t>(digits[idx]);
        used_ += length;
    }

private:
    static constexpr std::size_t kChunkSize = 512;

    // The inner loop stops at 506, so a character taken at 505 may still grow to six and end at
    // 511, inside the chunk. If 506 or more are used on entry, the loop takes nothing, finish()
    // empties the chunk and the next round starts at 0.
    void escaped(const wchar_t* pos, const wchar_t* end, const std::array<const wchar_t*, kEscapedBelow>& refs)
    {
        while (pos != end) {
            wchar_t* out = chunk_ + used_;
            // Room for a reference after every character taken.
            wchar_t* const limit = chunk_ + kChunkSize - kLongestReference;
            while (pos != end && out < limit) {
                const wchar_t ch = *pos++;
                // Characters from the question mark up have no table entry and are copied at once.
                if (ch >= static_cast<wchar_t>(kEscapedBelow)) {
                    *out++ = ch;
                } else if (ch >= 0) {
                    if (const wchar_t* ref = refs[static_cast<std::size_t>(ch)]) {
                        while (*ref != L'\0')
                            *out++ = *ref++;
                    } else {
                        *out++ = ch;
                    }
                }
                // A negative value is a control character as well, and dropped.
            }
            // The position is written back before finish(), which sends used_ characters.
            used_ = static_cast<std::size_t>(out - chunk_);
            if (pos != end)
                finish();
        }
    }

    void send(const wchar_t* text, std::size_t length)
    {
        if (length == 0 || !buffer_)
            return;
        // After a short write buffer_ is null, so later pieces are discarded instead of following
        // a gap. It is cleared before setstate, which throws if the caller enabled exceptions for
        // badbit.
        if (buffer_->sputn(text, static_cast<std::streamsize>(length)) != static_cast<std::streamsize>(length)) {
            buffer_ = nullptr;
            out_.setstate(std::ios_base::badbit);
        }
    }

    std::wostream& out_;
    std::optional<std::wostream::sentry> sentry_;
    std::wstreambuf* buffer_ = nullptr;
    std::size_t used_ = 0;
    wchar_t chunk_[kChunkSize];
};

// Digits and a minus sign need no escaping, so the number bypasses the tables.
template <typename Integer> void writeNumberAttribute(std::wostream& out, const wchar_t* name, Integer value)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.attributeStart(name);
    writer.number(value);
    writer.attributeEnd();
    writer.finish();
}

// The range may contain null characters; the table drops them like other controls.
void writeTextAttribute(std::wostream& out, const wchar_t* name, const wchar_t* begin, const wchar_t* end)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.attributeStart(name);
    writer.attributeText(begin, end);
    writer.attributeEnd();
    writer.finish();
}

// The common shape of the tag functions: blanks, opening, name, closing, line feeds. A null name
// or closing is left out, so openStartTag ends right after the name and attributes can follow.
// Opening and closing go through putName because they arrive as pointers without a length.
void writeTagPiece(std::wostream& out, unsigned blanks, const wchar_t* opening, const wchar_t* name,
                   const wchar_t* closing, unsigned lineBreaks)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.blanks(blanks);
    writer.putName(opening);
    if (name)
        writer.putName(name);
    if (closing)
        writer.putName(closing);
    writer.lineBreaks(lineBreaks);
    writer.finish();
}

} // namespace

void writeBlanks(std::wostream& out, unsigned count)
{
    // No test of the writer is needed: on a refused stream the blanks only fill the chunk and
    // send() drops them.
    Writer writer(out);
    writer.blanks(count);
    writer.finish();
}

void writeLineBreaks(std::wostream& out, unsigned count)
{
    Writer writer(out);
    writer.lineBreaks(count);
    writer.finish();
}

// A null begin stands for no text, and end is then not looked at. Otherwise both pointers must
// bound one array with end not before begin, since the loop stops only when they are equal.
void writeEscapedText(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    Writer writer(out);
    if (writer && begin)
        writer.text(begin, end);
    writer.finish();
}

void writeText(std::wostream& out, const std::wstring& text)
{
    writeEscapedText(out, text.data(), text.data() + text.size());
}

void writeXmlDeclaration(std::wostream& out, unsigned blanks, unsigned lineBreaks)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.put(L"<?xml version=\"1.0\" encoding=\"UTF-8\"");
    writer.blanks(blanks);
    writer.put(L"?>");
    writer.lineBreaks(lineBreaks);
    writer.finish();
}

// The instruction stays open: the caller adds its data and then calls
// writeProcessingInstructionEnd. A null target leaves just the opening mark. Unlike element names,
// the target passes through the character data table.
void writeProcessingInstructionStart(std::wostream& out, const wchar_t* target, unsigned blanks)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.blanks(blanks);
    writer.put(L"<?");
    if (target)
        writer.text(target, target + std::wcslen(target));
    writer.finish();
}

void writeProcessingInstructionEnd(std::wostream& out, unsigned blanks, unsigned lineBreaks)
{
    writeTagPiece(out, blanks, L"?>", nullptr, nullptr, lineBreaks);
}

void writeComment(std::wostream& out, const std::wstring& text, unsigned blanks, unsigned lineBreaks)
{
    writeComment(out, text.data(), text.size(), blanks, lineBreaks);
}

// A null text leaves just the two blanks that belong to the marks, whatever length says. Since the
// attribute table is used, line breaks within the text come out as references.
void writeComment(std::wostream& out, const wchar_t* text, std::size_t length, unsigned blanks, unsigned lineBreaks)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.blanks(blanks);
    writer.put(L"<!-- ");
    if (text)
        writer.attributeText(text, text + length);
    writer.put(L" -->");
    writer.lineBreaks(lineBreaks);
    writer.finish();
}

// The tag is left open until closeStartTag or closeEmptyTag; attributes written in between land
// inside it.
void openStartTag(std::wostream& out, const wchar_t* name, unsigned blanks)
{
    writeTagPiece(out, blanks, L"<", name, nullptr, 0);
}

void closeStartTag(std::wostream& out, unsigned blanks, unsigned lineBreaks)
{
    writeTagPiece(out, blanks, L">", nullptr, nullptr, lineBreaks);
}

void closeEmptyTag(std::wostream& out, unsigned blanks, unsigned lineBreaks)
{
    writeTagPiece(out, blanks, L"/>", nullptr, nullptr, lineBreaks);
}

void writeStartElement(std::wostream& out, const wchar_t* name, unsigned blanks, unsigned lineBreaks)
{
    writeTagPiece(out, blanks, L"<", name, L">", lineBreaks);
}

void writeEmptyElement(std::wostream& out, const wchar_t* name, unsigned blanks, unsigned lineBreaks)
{
    writeTagPiece(out, blanks, L"<", name, L"/>", lineBreaks);
}

void writeEndTag(std::wostream& out, const wchar_t* name, unsigned blanks, unsigned lineBreaks)
{
    writeTagPiece(out, blanks, L"</", name, L">", lineBreaks);
}

// Null is written as an empty value, whereas the nullable number types below leave the whole
// attribute out.
void writeAttribute(std::wostream& out, const wchar_t* name, const wchar_t* value)
{
    const wchar_t* text = value ? value : L"";
    writeTextAttribute(out, name, text, text + std::wcslen(text));
}

void writeAttribute(std::wostream& out, const wchar_t* name, const std::wstring& value)
{
    writeTextAttribute(out, name, value.data(), value.data() + value.size());
}

void writeAttribute(std::wostream& out, const wchar_t* name, const orvo::sql::Identifier& value)
{
    writeTextAttribute(out, name, value.begin(), value.end());
}

void writeAttribute(std::wostream& out, const wchar_t* name, int value)
{
    writeNumberAttribute(out, name, value);
}

void writeAttribute(std::wostream& out, const wchar_t* name, unsigned value)
{
    writeNumberAttribute(out, name, value);
}

// std::to_chars does not accept a bool, hence the int.
void writeAttribute(std::wostream& out, const wchar_t* name, bool value)
{
    writeNumberAttribute(out, name, value ? 1 : 0);
}

void writeAttribute(std::wostream& out, const wchar_t* name, const bdt::Boolean& value)
{
    if (!value.isNull())
        writeAttribute(out, name, value.isTrue());
}

void writeAttribute(std::wostream& out, const wchar_t* name, const bdt::NInteger& value)
{
    if (!value.isNull())
        writeNumberAttribute(out, name, value.raw());
}

void writeAttribute(std::wostream& out, const wchar_t* name, const bdt::Long& value)
{
    if (!value.isNull())
        writeNumberAttribute(out, name, value.raw());
}

} // namespace orvo::xml
