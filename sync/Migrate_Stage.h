// A statement is collected in one growing block and handed to the target stream in one write, so that its many
// short pieces cost a copy each rather than a call into the target's encoding buffer.
#pragma once

#include "foundation/util/CaseWriter.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::schema {
class ColumnList;
} // namespace orvo::schema

namespace orvo::delta::migrate {

/// A wide stream buffer over one block that grows as text is written; the text stays until reset.
class TextBuffer : public std::wstreambuf {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    std::wstring_view text() const noexcept { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }
    void reset() noexcept { setp(storage_.get(), storage_.get() + capacity_); }

    /// Appends again the `count` characters that start `offset` characters into the text.
    void appendOwn(std::size_t offset, std::size_t count);
    /// Appends the text, as the stream would, without the stream's checks or a virtual call.
    void append(std::wstring_view text)
    {
        const std::size_t size = text.size();
        if (size >= 16 || static_cast<std::size_t>(epptr() - pptr()) < size) {
            putLong(text.data(), static_cast<std::streamsize>(size));
            return;
        }
        putShort(pptr(), text.data(), size);
        pbump(static_cast<int>(size));
    }

protected:
    std::streamsize xsputn(const wchar_t* text, std::streamsize count) override;
    int_type overflow(int_type ch) override;

private:
    /// A piece of fewer than 16 characters that fits the room.
    static void putShort(wchar_t* to, const wchar_t* text, std::size_t size) noexcept;
    /// A long piece, or one that needs more room.
    std::streamsize putLong(const wchar_t* text, std::streamsize count);
    /// Room for at least `more` characters after the text.
    void reserve(std::size_t more);

    std::unique_ptr<wchar_t[]> storage_;
    std::size_t capacity_ = 0;
};

/// A stream over a TextBuffer, and whether a writer is using it.
struct Stage {
    TextBuffer buffer;
    std::wostream stream{&buffer};
    bool busy = false;
    /// Where the select list wrote each column's name in the buffer (offset and size), for the row loop's
    /// values, which name the same columns.
    std::vector<std::pair<std::size_t, std::size_t>> names;
    /// The columns whose names `names` holds, all of them; null when it holds none.
    const schema::ColumnList* namesOf = nullptr;
    /// Whether the select list is to keep `names`: only the row loop asks.
    bool keepNames = false;
};

/// Where a writer puts its plain pieces: straight into the stage's buffer when the stream is the stage's, so
/// that a short piece costs a copy; else through the stream.
class Output {
public:
    Output(std::wostream& os, Stage& stage) noexcept : os_(os), direct_(&os == &stage.stream ? &stage.buffer : nullptr)
    {
    }

    std::wostream& stream() const noexcept { return os_; }
    /// The stage's buffer when the pieces go straight into it, else null.
    TextBuffer* direct() const noexcept { return direct_; }
    void put(std::wstring_view text) const;
    /// A literal, whose length is known without a scan.
    template <std::size_t N> void put(const wchar_t (&text)[N]) const { put(std::wstring_view(text, N - 1)); }
    /// `count` blanks; none for a count below 1.
    void blanks(int count) const;

private:
    std::wostream& os_;
    TextBuffer* direct_;
};

/// The stream a writer writes to: the stage, which goes to the target in one write by finish() (or, after an
/// exception, by the destructor), or the target itself when the stage is busy, as it is for a writer called by
/// another one. The stage takes the target's locale and format flags, so formatted output stays the same.
class StagedOutput {
public:
    StagedOutput(Stage& stage, std::wostream& target);
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;
    ~StagedOutput();

    std::wostream& stream() noexcept { return stage_ != nullptr ? stage_->stream : target_; }
    /// Writes the staged text to the target.
    void finish();

private:
    void release() noexcept;

    Stage* stage_ = nullptr;
    std::wostream& target_;
};

inline void Output::put(std::wstring_view text) const
{
    if (direct_ != nullptr)
        direct_->append(text);
    else
        util::writeText(os_, text);
}

inline void Output::blanks(int count) const
{
    static constexpr wchar_t kBlanks[] = L"                                ";
    constexpr int kRun = static_cast<int>(std::size(kBlanks)) - 1;
    for (; count > 0; count -= kRun)
        put(std::wstring_view(kBlanks, static_cast<std::size_t>(count < kRun ? count : kRun)));
}

} // namespace orvo::delta::migrate
