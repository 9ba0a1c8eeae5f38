// XML text formatted straight into a UTF-8 byte buffer, handed to a sink in large blocks.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>

namespace orvo::xml {

// The same pieces, escapes and layout as the stream functions of XmlWriter.h, without a stream in between:
// each piece is appended to the buffer in place. A character is never split between two writes of the sink.
class Utf8XmlWriter {
public:
    /// Receives the bytes; may throw, the exception then leaves the writing call.
    class Sink {
    public:
        virtual void write(const char* bytes, std::size_t count) = 0;

    protected:
        ~Sink() = default;
    };

    /// What becomes of a lone surrogate or a value beyond U+10FFFF.
    enum class Invalid {
        /// transcode::TranscodeError, as the encoded file stream raises it.
        Raise,
        /// Each wide character encoded on its own in the extended form (surrogates in three bytes, values up to
        /// 0x7FFFFFFF in up to six), so that WideStreamSink gives back the very characters.
        Keep,
    };

    explicit Utf8XmlWriter(Sink& sink, Invalid invalid = Invalid::Raise);
    Utf8XmlWriter(const Utf8XmlWriter&) = delete;
    Utf8XmlWriter& operator=(const Utf8XmlWriter&) = delete;
    /// Drops what was not flushed: the sink may throw, so the destructor never writes.
    ~Utf8XmlWriter();

    /// Hands everything buffered to the sink.
    void flush();

    Invalid invalid() const noexcept { return invalid_; }

    void put(char ch)
    {
        reserve(1);
        *end_++ = ch;
    }
    /// Bytes as they stand: ASCII, or whole characters that another writer formatted.
    void put(const char* text, std::size_t length)
    {
        if (length > kSlack) {
            putLong(text, length);
            return;
        }
        reserve(length);
        std::memcpy(end_, text, length);
        end_ += length;
    }
    template <std::size_t N> void put(const char (&text)[N]) { put(text, N - 1); }

    void blanks(unsigned count) { repeat(' ', count); }
    void lineBreaks(unsigned count) { repeat('\n', count); }

    /// A name of ASCII characters, as it stands: element and attribute names are literals here.
    void name(const char* text) { put(text, std::char_traits<char>::length(text)); }
    /// Character data: & < > escaped, tab, LF and CR kept, other controls dropped.
    void text(const wchar_t* begin, const wchar_t* end);
    /// An attribute value: & < > " and tab, LF, CR as references, other controls dropped.
    void attributeText(const wchar_t* begin, const wchar_t* end);

    template <typename Integer> void number(Integer value)
    {
        reserve(kMaxDigits);
        end_ = std::to_chars(end_, end_ + kMaxDigits, value).ptr;
    }

    /// A blank, name=", the value, ".
    void attributeStart(const char* attribute)
    {
        put(' ');
        name(attribute);
        put("=\"");
    }

private:
    /// Room that small pieces may take without a second look.
    static constexpr std::size_t kSlack = 64;
    static constexpr std::size_t kMaxDigits = 24;

    void reserve(std::size_t count)
    {
        if (static_cast<std::size_t>(limit_ - end_) < count)
            drain();
    }
    void repeat(char ch, unsigned count)
    {
        if (count == 0)
            return;
        if (count <= kSlack) {
            // The whole row is stored, the room is there; only the count is kept.
            reserve(kSlack);
            std::memset(end_, ch, kSlack);
            end_ += count;
        } else {
            repeatLong(ch, count);
        }
    }
    void repeatLong(char ch, unsigned count);
    void putLong(const char* text, std::size_t length);
    void drain();
    /// The non-ASCII wide character at pos into the buffer; returns the characters taken (two for a pair).
    std::size_t encodeWide(const wchar_t* pos, const wchar_t* end);
    template <bool Attribute> void escaped(const wchar_t* pos, const wchar_t* end);

    Sink& sink_;
    Invalid invalid_;
    std::unique_ptr<char[]> buffer_;
    char* end_;
    char* limit_;
};

/// Decodes the writer's bytes (of either Invalid form) onto a wide stream; a failed stream receives nothing.
class WideStreamSink final : public Utf8XmlWriter::Sink {
public:
    explicit WideStreamSink(std::wostream& out) : out_(out) {}
    void write(const char* bytes, std::size_t count) override;

private:
    std::wostream& out_;
};

// The functions of XmlWriter.h for the UTF-8 writer; element and attribute names are ASCII.

inline void writeBlanks(Utf8XmlWriter& out, unsigned count)
{
    out.blanks(count);
}

inline void writeLineBreaks(Utf8XmlWriter& out, unsigned count)
{
    out.lineBreaks(count);
}

inline void writeEscapedText(Utf8XmlWriter& out, const wchar_t* begin, const wchar_t* end)
{
    if (begin)
        out.text(begin, end);
}

inline void writeText(Utf8XmlWriter& out, const std::wstring& text)
{
    out.text(text.data(), text.data() + text.size());
}

void writeXmlDeclaration(Utf8XmlWriter& out, unsigned blanks, unsigned lineBreaks);
void writeProcessingInstructionStart(Utf8XmlWriter& out, const wchar_t* target, unsigned blanks);
void writeProcessingInstructionEnd(Utf8XmlWriter& out, unsigned blanks, unsigned lineBreaks);
void writeComment(Utf8XmlWriter& out, const wchar_t* text, std::size_t length, unsigned blanks, unsigned lineBreaks);

inline void writeComment(Utf8XmlWriter& out, const std::wstring& text, unsigned blanks, unsigned lineBreaks)
{
    writeComment(out, text.data(), text.size(), blanks, lineBreaks);
}

inline void openStartTag(Utf8XmlWriter& out, const char* name, unsigned blanks)
{
    out.blanks(blanks);
    out.put('<');
    out.name(name);
}

inline void closeStartTag(Utf8XmlWriter& out, unsigned blanks, unsigned lineBreaks)
{
    out.blanks(blanks);
    out.put('>');
    out.lineBreaks(lineBreaks);
}

inline void closeEmptyTag(Utf8XmlWriter& out, unsigned blanks, unsigned lineBreaks)
{
    out.blanks(blanks);
    out.put("/>");
    out.lineBreaks(lineBreaks);
}

inline void writeStartElement(Utf8XmlWriter& out, const char* name, unsigned blanks, unsigned lineBreaks)
{
    openStartTag(out, name, blanks);
    out.put('>');
    out.lineBreaks(lineBreaks);
}

inline void writeEmptyElement(Utf8XmlWriter& out, const char* name, unsigned blanks, unsigned lineBreaks)
{
    openStartTag(out, name, blanks);
    out.put("/>");
    out.lineBreaks(lineBreaks);
}

inline void writeEndTag(Utf8XmlWriter& out, const char* name, unsigned blanks, unsigned lineBreaks)
{
    out.blanks(blanks);
    out.put("</");
    out.name(name);
    out.put('>');
    out.lineBreaks(lineBreaks);
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, const wchar_t* begin, const wchar_t* end)
{
    out.attributeStart(name);
    out.attributeText(begin, end);
    out.put('"');
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, const wchar_t* value)
{
    const wchar_t* text = value ? value : L"";
    writeAttribute(out, name, text, text + std::char_traits<wchar_t>::length(text));
}

/// Values are wide text; a narrow one would be taken for a flag.
void writeAttribute(Utf8XmlWriter& out, const char* name, const char* value) = delete;

inline void writeAttribute(Utf8XmlWriter& out, const char* name, const std::wstring& value)
{
    writeAttribute(out, name, value.data(), value.data() + value.size());
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, const orvo::sql::Identifier& value)
{
    writeAttribute(out, name, value.begin(), value.end());
}

template <typename Integer> void writeNumberAttribute(Utf8XmlWriter& out, const char* name, Integer value)
{
    out.attributeStart(name);
    out.number(value);
    out.put('"');
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, int value)
{
    writeNumberAttribute(out, name, value);
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, unsigned value)
{
    writeNumberAttribute(out, name, value);
}

/// "1" or "0".
inline void writeAttribute(Utf8XmlWriter& out, const char* name, bool value)
{
    writeNumberAttribute(out, name, value ? 1 : 0);
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, const bdt::Boolean& value)
{
    if (!value.isNull())
        writeAttribute(out, name, value.isTrue());
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, const bdt::NInteger& value)
{
    if (!value.isNull())
        writeNumberAttribute(out, name, value.raw());
}

inline void writeAttribute(Utf8XmlWriter& out, const char* name, const bdt::Long& value)
{
    if (!value.isNull())
        writeNumberAttribute(out, name, value.raw());
}

} // namespace orvo::xml
