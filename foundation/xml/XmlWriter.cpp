#include "foundation/xml/XmlWriter.h"

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"

#include <charconv>
#include <cstring>
#include <ostream>

namespace orvo::xml {

namespace {

constexpr std::size_t kRowLength = 40;
constexpr wchar_t kBlankRow[] = L"                                        ";
constexpr wchar_t kLineFeedRow[] = L"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
static_assert(sizeof kBlankRow / sizeof(wchar_t) == kRowLength + 1);
static_assert(sizeof kLineFeedRow / sizeof(wchar_t) == kRowLength + 1);

// Writes straight into the stream buffer while the sentry holds; a short write marks the
// stream bad so that the caller sees the loss.
class Writer {
public:
    explicit Writer(std::wostream& out) : out_(out), sentry_(out), buffer_(sentry_ ? out.rdbuf() : nullptr) {}

    explicit operator bool() const noexcept { return buffer_ != nullptr; }

    void put(const wchar_t* text, std::size_t length)
    {
        if (length == 0 || !buffer_)
            return;
        if (buffer_->sputn(text, static_cast<std::streamsize>(length)) != static_cast<std::streamsize>(length)) {
            buffer_ = nullptr;
            out_.setstate(std::ios_base::badbit);
        }
    }

    template <std::size_t N> void put(const wchar_t (&text)[N]) { put(text, N - 1); }

    void put(const wchar_t* text) { put(text, std::wcslen(text)); }

    void repeat(const wchar_t* row, unsigned count)
    {
        while (count > 0) {
            const unsigned piece = count < kRowLength ? count : static_cast<unsigned>(kRowLength);
            put(row, piece);
            count -= piece;
        }
    }

    void blanks(unsigned count) { repeat(kBlankRow, count); }
    void lineBreaks(unsigned count) { repeat(kLineFeedRow, count); }

    void text(const wchar_t* begin, const wchar_t* end)
    {
        const wchar_t* run = begin;
        for (const wchar_t* pos = begin; pos != end; ++pos) {
            const wchar_t ch = *pos;
            if (ch >= 0x20 && ch != L'&' && ch != L'<' && ch != L'>')
                continue;
            if (ch == L'\t' || ch == L'\n' || ch == L'\r')
                continue;
            put(run, static_cast<std::size_t>(pos - run));
            run = pos + 1;
            if (ch == L'&')
                put(L"&amp;");
            else if (ch == L'<')
                put(L"&lt;");
            else if (ch == L'>')
                put(L"&gt;");
            // Every other control character is dropped.
        }
        put(run, static_cast<std::size_t>(end - run));
    }

    void attributeText(const wchar_t* begin, const wchar_t* end)
    {
        const wchar_t* run = begin;
        for (const wchar_t* pos = begin; pos != end; ++pos) {
            const wchar_t ch = *pos;
            if (ch >= 0x20 && ch != L'&' && ch != L'<' && ch != L'>' && ch != L'"')
                continue;
            put(run, static_cast<std::size_t>(pos - run));
            run = pos + 1;
            switch (ch) {
            case L'&':
                put(L"&amp;");
                break;
            case L'<':
                put(L"&lt;");
                break;
            case L'>':
                put(L"&gt;");
                break;
            case L'"':
                put(L"&quot;");
                break;
            // References keep these through a reader's attribute-value normalisation.
            case L'\t':
                put(L"&#9;");
                break;
            case L'\n':
                put(L"&#10;");
                break;
            case L'\r':
                put(L"&#13;");
                break;
            default:
                break;
            }
        }
        put(run, static_cast<std::size_t>(end - run));
    }

    void attributeStart(const wchar_t* name)
    {
        put(L" ");
        put(name);
        put(L"=\"");
    }

    void attributeEnd() { put(L"\""); }

    template <typename Integer> void number(Integer value)
    {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        wchar_t wide[16];
        std::size_t length = 0;
        for (const char* pos = digits; pos != result.ptr; ++pos)
            wide[length++] = static_cast<wchar_t>(*pos);
        put(wide, length);
    }

private:
    std::wostream& out_;
    std::wostream::sentry sentry_;
    std::wstreambuf* buffer_;
};

template <typename Integer> void writeNumberAttribute(std::wostream& out, const wchar_t* name, Integer value)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.attributeStart(name);
    writer.number(value);
    writer.attributeEnd();
}

void writeTextAttribute(std::wostream& out, const wchar_t* name, const wchar_t* begin, const wchar_t* end)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.attributeStart(name);
    writer.attributeText(begin, end);
    writer.attributeEnd();
}

void writeTagPiece(std::wostream& out, unsigned blanks, const wchar_t* opening, const wchar_t* name,
                   const wchar_t* closing, unsigned lineBreaks)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.blanks(blanks);
    writer.put(opening);
    if (name)
        writer.put(name);
    if (closing)
        writer.put(closing);
    writer.lineBreaks(lineBreaks);
}

} // namespace

void writeBlanks(std::wostream& out, unsigned count)
{
    Writer writer(out);
    writer.blanks(count);
}

void writeLineBreaks(std::wostream& out, unsigned count)
{
    Writer writer(out);
    writer.lineBreaks(count);
}

void writeEscapedText(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    Writer writer(out);
    if (writer && begin)
        writer.text(begin, end);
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
}

void writeProcessingInstructionStart(std::wostream& out, const wchar_t* target, unsigned blanks)
{
    Writer writer(out);
    if (!writer)
        return;
    writer.blanks(blanks);
    writer.put(L"<?");
    if (target)
        writer.text(target, target + std::wcslen(target));
}

void writeProcessingInstructionEnd(std::wostream& out, unsigned blanks, unsigned lineBreaks)
{
    writeTagPiece(out, blanks, L"?>", nullptr, nullptr, lineBreaks);
}

void writeComment(std::wostream& out, const std::wstring& text, unsigned blanks, unsigned lineBreaks)
{
    writeComment(out, text.data(), text.size(), blanks, lineBreaks);
}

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
}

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
