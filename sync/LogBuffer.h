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

/// Collects text and writes it to the stream when its buffer is full, on flush() and when it goes out of scope,
/// so that many pieces cost one stream operation rather than a sentry and an insertion each. The stream's width
/// plays no part, so it serves where no width is pending. Whatever else writes to the stream while a buffer
/// holds text must flush it first: `LogBuffer(out) << L"text " << quoted(table) << L".\n";` as a temporary, or
/// one buffer for a decision that flushes it before a nested decision writes.
class LogBuffer {
public:
    explicit LogBuffer(std::wostream& out) noexcept : out_(&out) {}
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;
    ~LogBuffer() noexcept(false) { flush(); }

    template <std::size_t N> LogBuffer& operator<<(const wchar_t (&text)[N]) { return append(text, N - 1); }
    LogBuffer& operator<<(std::wstring_view text) { return append(text.data(), text.size()); }
    LogBuffer& operator<<(const std::wstring& text) { return append(text.data(), text.size()); }
    LogBuffer& operator<<(const sql::Identifier& name) { return append(name.data(), name.size()); }
    // A template so that no number converts to a character.
    template <std::same_as<wchar_t> C> LogBuffer& operator<<(C c) { return append(&c, 1); }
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
    LogBuffer& padded(std::wstring_view text, std::size_t width)
    {
        append(text.data(), text.size());
        for (std::size_t column = text.size(); column < width; ++column) {
            if (size_ == kCapacity) {
                flush();
            }
            buffer_[size_++] = L' ';
        }
        return *this;
    }

    /// Writes what the buffer holds.
    void flush()
    {
        if (size_ != 0) {
            const std::size_t count = size_;
            size_ = 0;
            util::writeText(*out_, buffer_, count);
        }
    }

private:
    static constexpr std::size_t kCapacity = 512;

    LogBuffer& append(const wchar_t* text, std::size_t count)
    {
        if (count > kCapacity - size_) {
            flush();
            if (count > kCapacity) {
                util::writeText(*out_, text, count);
                return *this;
            }
        }
        // memcpy rather than wmemcpy: a constant count is copied inline.
        std::memcpy(buffer_ + size_, text, count * sizeof(wchar_t));
        size_ += count;
        return *this;
    }

    std::wostream* out_;
    std::size_t size_ = 0;
    wchar_t buffer_[kCapacity];
};

} // namespace orvo::delta
