#include "foundation/util/CaseWriter.h"

#include "foundation/util/CharClass.h"
#include "foundation/util/Utf16.h"

#include <cwchar>

namespace orvo::util {

namespace {

/// Puts characters into the stream buffer, counting UTF-16 code units; a refused put marks the
/// stream bad and stops the writer.
class BufferWriter {
public:
    explicit BufferWriter(std::wostream& out) noexcept : out_(out), buffer_(out.rdbuf()) {}

    bool put(wchar_t ch)
    {
        if (failed_)
            return false;
        if (std::wostream::traits_type::eq_int_type(buffer_->sputc(ch), std::wostream::traits_type::eof())) {
            failed_ = true;
            return false;
        }
        units_ += isSupplementary(ch) ? 2 : 1;
        return true;
    }

    std::size_t finish()
    {
        if (failed_)
            out_.setstate(std::ios_base::badbit);
        return units_;
    }

private:
    std::wostream& out_;
    std::wstreambuf* buffer_;
    std::size_t units_ = 0;
    bool failed_ = false;
};

template <typename Write>
std::size_t writeWith(std::wostream& out, const wchar_t* begin, const wchar_t* end, Write write)
{
    if (begin == nullptr)
        return 0;
    const std::wostream::sentry sentry(out);
    if (!sentry || out.rdbuf() == nullptr)
        return 0;
    if (end == nullptr)
        end = begin + std::wcslen(begin);
    BufferWriter writer(out);
    try {
        write(writer, begin, end);
    } catch (...) {
        // As the stream's own insertions do: a failing buffer makes the stream bad, and the
        // buffer's exception goes on only when the stream throws on a bad state.
        try {
            out.setstate(std::ios_base::badbit);
        } catch (const std::ios_base::failure&) {
        }
        if ((out.exceptions() & std::ios_base::badbit) != 0)
            throw;
    }
    return writer.finish();
}

} // namespace

std::size_t writeUpper(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
        for (; pos != last && writer.put(toUpper(*pos)); ++pos) {
        }
    });
}

std::size_t writeLower(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
        for (; pos != last && writer.put(toLower(*pos)); ++pos) {
        }
    });
}

std::size_t writeLower(std::wostream& out, const std::wstring& text)
{
    return writeLower(out, text.data(), text.data() + text.size());
}

std::size_t writeInitCap(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
        while (pos != last) {
            if (!writer.put(*pos++))
                return;
            for (; pos != last && isUpper(*pos); ++pos)
                if (!writer.put(toLower(*pos)))
                    return;
            for (; pos != last && !isUpper(*pos); ++pos)
                if (!writer.put(*pos))
                    return;
        }
    });
}

std::size_t writeCased(std::wostream& out, int mode, const wchar_t* begin, const wchar_t* end)
{
    switch (mode) {
    case 0:
        return writeUpper(out, begin, end);
    case 1:
        return writeLower(out, begin, end);
    default:
        return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
            for (; pos != last && writer.put(*pos); ++pos) {
            }
        });
    }
}

std::size_t writeCased(std::wostream& out, int mode, const std::wstring& text)
{
    return writeCased(out, mode, text.data(), text.data() + text.size());
}

} // namespace orvo::util
