// Log text gathered from its pieces and handed to the stream in few writes.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/util/CaseWriter.h"
#include "schema/SchemaObject.h"

#include <concepts>
#include <cstddef>
#include <cstring>
#include <ios>
#include <ostream>
#include <string>
#include <string_view>

namespace orvo::delta {

/// "schema"."name" of an object, without a mapping, as a piece of a LogBuffer.
struct QuotedName {
    const schema::SchemaObject& object;
};

inline QuotedName quoted(const schema::SchemaObject& object) noexcept
{
    return QuotedName{object};
}

/// Collects text and hands it to the stream when its room is full, on flush() and when it goes out of scope,
/// so that many pieces cost one stream operation rather than a sentry and an insertion each. The text waits in a
/// buffer of its own, never in the stream's put area, which another write may move or free. The stream's width
/// plays no part, so it serves where no width is pending. Whatever else writes to the stream while a buffer holds
/// text must flush it first: `LogBuffer(out) << L"text " << quoted(table) << L".\n";` as a temporary, or one
/// buffer for a decision that flushes it before a nested decision writes.
class LogBuffer {
public:
    explicit LogBuffer(std::wostream& out) noexcept : out_(&out), next_(buffer_) {}
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;
    ~LogBuffer() noexcept(false) { flush(); }

    template <std::size_t N> LogBuffer& operator<<(const wchar_t (&text)[N])
    {
        constexpr std::size_t count = N - 1;
        if (count > room()) {
            return appendSlowly(text, count);
        }
        // memcpy rather than wmemcpy: a constant count is copied inline.
        std::memcpy(next_, text, count * sizeof(wchar_t));
        next_ += count;
        return *this;
    }
    LogBuffer& operator<<(std::wstring_view text) { return append(text.data(), text.size()); }
    LogBuffer& operator<<(const std::wstring& text) { return append(text.data(), text.size()); }
    LogBuffer& operator<<(const sql::Identifier& name) { return append(name.data(), name.size()); }
    // A template so that no number converts to a character.
    template <std::same_as<wchar_t> C> LogBuffer& operator<<(C c)
    {
        if (next_ == buffer_ + kCapacity) {
            return appendSlowly(&c, 1);
        }
        *next_++ = c;
        return *this;
    }
    LogBuffer& operator<<(QuotedName name)
    {
        return *this << L'"' << name.object.getSchemaName(nullptr) << L"\".\"" << name.object.getName() << L'"';
    }

    /// A text that may be null: null leaves the stream bad after what came before, as inserting it would.
    LogBuffer& text(const wchar_t* text)
    {
        if (text == nullptr) {
            flush();
            out_->setstate(std::ios_base::badbit);
            return *this;
        }
        return *this << std::wstring_view(text);
    }

    /// The text left-aligned in a field of `width` blanks.
    [[gnu::noinline]] LogBuffer& padded(std::wstring_view text, std::size_t width)
    {
        append(text.data(), text.size());
        for (std::size_t column = text.size(); column < width; ++column) {
            *this << L' ';
        }
        return *this;
    }

    /// Room for `count` characters that the caller places itself and hands back with placed(); null for a text
    /// longer than any room, to be appended in pieces instead.
    wchar_t* reserve(std::size_t count) { return count <= room() ? next_ : reserveSlowly(count); }
    /// Takes the characters placed from reserve()'s position up to `end`.
    void placed(wchar_t* end) noexcept { next_ = end; }

    /// Writes what the buffer holds.
    void flush()
    {
        const std::size_t count = static_cast<std::size_t>(next_ - buffer_);
        next_ = buffer_;
        if (count != 0) {
            util::writeText(*out_, buffer_, count);
        }
    }

private:
    static constexpr std::size_t kCapacity = 512;

    LogBuffer& append(const wchar_t* text, std::size_t count)
    {
        if (count > room()) {
            return appendSlowly(text, count);
        }
        next_ = util::placeText(next_, text, count);
        return *this;
    }

    [[gnu::noinline]] LogBuffer& appendSlowly(const wchar_t* text, std::size_t count)
    {
        if (wchar_t* const at = reserveSlowly(count)) {
            next_ = util::placeText(at, text, count);
        } else {
            util::writeText(*out_, text, count);
        }
        return *this;
    }

    // Flushes; null for a text longer than the whole buffer.
    [[gnu::noinline]] wchar_t* reserveSlowly(std::size_t count)
    {
        flush();
        return count > kCapacity ? nullptr : next_;
    }

    std::size_t room() const noexcept { return static_cast<std::size_t>(buffer_ + kCapacity - next_); }

    std::wostream* out_;
    wchar_t* next_;
    wchar_t buffer_[kCapacity];
};

} // namespace orvo::delta
