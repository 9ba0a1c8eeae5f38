#include "foundation/xml/Utf8XmlWriter.h"

#include "foundation/transcode/Utf8Codec.h"
#include "foundation/transcode/UtfConversion.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <stdexcept>

namespace orvo::xml {

namespace {

constexpr std::size_t kCapacity = 65536;
/// Wide characters escaped per look at the room left; each takes at most six bytes.
constexpr std::size_t kEscapeStep = 1024;
constexpr std::size_t kMaxBytesPerChar = 6;
static_assert(kEscapeStep * kMaxBytesPerChar < kCapacity);

// What stands for each character below '?' in character data (nullptr: the character itself; "": dropped).
constexpr std::size_t kEscapedBelow = 0x3F;
using References = std::array<const char*, kEscapedBelow>;
constexpr References kTextReferences = [] {
    References refs{};
    for (std::size_t ch = 0; ch < 0x20; ++ch)
        refs[ch] = "";
    refs['\t'] = nullptr;
    refs['\n'] = nullptr;
    refs['\r'] = nullptr;
    refs['&'] = "&amp;";
    refs['<'] = "&lt;";
    refs['>'] = "&gt;";
    return refs;
}();
// Attribute values; tab, LF and CR as references keep them through a reader's attribute-value normalisation.
constexpr References kAttributeReferences = [] {
    References refs = kTextReferences;
    refs['\t'] = "&#9;";
    refs['\n'] = "&#10;";
    refs['\r'] = "&#13;";
    refs['"'] = "&quot;";
    return refs;
}();

bool isHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Raises the conversion error that the encoded file stream gives for the unit and the one after it.
[[noreturn]] void raiseInvalid(wchar_t unit, wchar_t next)
{
    const wchar_t units[2] = {unit, next};
    char bytes[8];
    transcode::utf16ToUtf8(bytes, units, 2);
    throw std::logic_error("Utf8XmlWriter: valid text taken for invalid");
}

} // namespace

Utf8XmlWriter::Utf8XmlWriter(Sink& sink, Invalid invalid)
    : sink_(sink), invalid_(invalid), buffer_(new char[kCapacity + kSlack]), end_(buffer_.get()),
      limit_(buffer_.get() + kCapacity + kSlack)
{
}

Utf8XmlWriter::~Utf8XmlWriter() = default;

void Utf8XmlWriter::flush()
{
    drain();
}

void Utf8XmlWriter::drain()
{
    const std::size_t count = static_cast<std::size_t>(end_ - buffer_.get());
    // Emptied first: bytes that the sink refused are not offered again.
    end_ = buffer_.get();
    if (count != 0)
        sink_.write(buffer_.get(), count);
}

void Utf8XmlWriter::putLong(const char* text, std::size_t length)
{
    drain();
    sink_.write(text, length);
}

void Utf8XmlWriter::repeatLong(char ch, unsigned count)
{
    while (count > 0) {
        const unsigned piece = count < kSlack ? count : static_cast<unsigned>(kSlack);
        reserve(piece);
        std::memset(end_, ch, piece);
        end_ += piece;
        count -= piece;
    }
}

std::size_t Utf8XmlWriter::encodeWide(const wchar_t* pos, const wchar_t* end)
{
    const auto unit = static_cast<char32_t>(*pos);
    if (invalid_ == Invalid::Keep) {
        end_ += transcode::encodeUtf8Extended(unit, end_);
        return 1;
    }
    if (unit < 0xD800 || (unit > 0xDFFF && unit <= 0x10FFFF)) {
        end_ += transcode::encodeUtf8(unit, end_);
        return 1;
    }
    const wchar_t next = pos + 1 != end ? pos[1] : L' ';
    if (isHighSurrogate(unit) && isLowSurrogate(static_cast<std::uint32_t>(next))) {
        const char32_t cp = 0x10000 + ((unit & 0x3FF) << 10) + (static_cast<char32_t>(next) & 0x3FF);
        end_ += transcode::encodeUtf8(cp, end_);
        return 2;
    }
    // The stream sees whatever follows; at the end of a piece that is the next piece, never a low surrogate.
    raiseInvalid(*pos, next);
}

template <bool Attribute> void Utf8XmlWriter::escaped(const wchar_t* pos, const wchar_t* end)
{
    const References& refs = Attribute ? kAttributeReferences : kTextReferences;
    while (pos != end) {
        const std::size_t left = static_cast<std::size_t>(end - pos);
        // One character more than the step, so that a pair is never cut.
        const wchar_t* const stop = pos + (left > kEscapeStep + 1 ? kEscapeStep : left);
        reserve(static_cast<std::size_t>(stop - pos + 1) * kMaxBytesPerChar);
        char* out = end_;
        while (pos < stop) {
            const wchar_t ch = *pos;
            if (ch >= static_cast<wchar_t>(kEscapedBelow) && ch < 0x80) {
                *out++ = static_cast<char>(ch);
                ++pos;
            } else if (ch >= 0x80) {
                end_ = out;
                pos += encodeWide(pos, end);
                out = end_;
            } else {
                // A negative value is a control character as well, and dropped.
                if (ch >= 0) {
                    if (const char* ref = refs[static_cast<std::size_t>(ch)]) {
                        while (*ref != '\0')
                            *out++ = *ref++;
                    } else {
                        *out++ = static_cast<char>(ch);
                    }
                }
                ++pos;
            }
        }
        end_ = out;
    }
}

void Utf8XmlWriter::text(const wchar_t* begin, const wchar_t* end)
{
    escaped<false>(begin, end);
}

void Utf8XmlWriter::attributeText(const wchar_t* begin, const wchar_t* end)
{
    escaped<true>(begin, end);
}

void WideStreamSink::write(const char* bytes, std::size_t count)
{
    std::wostream::sentry sentry(out_);
    if (!sentry)
        return;
    std::wstring wide;
    wide.reserve(count);
    // The bytes are the writer's own, so every sequence is whole; the extended forms of Invalid::Keep come back
    // as the values they spell, whatever fault the decoder names.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t idx = 0; idx < count;) {
        const transcode::Utf8Sequence sequence = transcode::decodeUtf8(data + idx, count - idx);
        wide.push_back(static_cast<wchar_t>(sequence.codePoint));
        idx += sequence.length;
    }
    const auto size = static_cast<std::streamsize>(wide.size());
    if (out_.rdbuf()->sputn(wide.data(), size) != size)
        out_.setstate(std::ios_base::badbit);
}

void writeXmlDeclaration(Utf8XmlWriter& out, unsigned blanks, unsigned lineBreaks)
{
    out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"");
    out.blanks(blanks);
    out.put("?>");
    out.lineBreaks(lineBreaks);
}

void writeProcessingInstructionStart(Utf8XmlWriter& out, const wchar_t* target, unsigned blanks)
{
    out.blanks(blanks);
    out.put("<?");
    if (target)
        out.text(target, target + std::char_traits<wchar_t>::length(target));
}

void writeProcessingInstructionEnd(Utf8XmlWriter& out, unsigned blanks, unsigned lineBreaks)
{
    out.blanks(blanks);
    out.put("?>");
    out.lineBreaks(lineBreaks);
}

void writeComment(Utf8XmlWriter& out, const wchar_t* text, std::size_t length, unsigned blanks, unsigned lineBreaks)
{
    out.blanks(blanks);
    out.put("<!-- ");
    if (text)
        out.attributeText(text, text + length);
    out.put(" -->");
    out.lineBreaks(lineBreaks);
}

} // namespace orvo::xml
