// SQL identifiers: shared, reference-counted, immutable names.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>

namespace orvo::sql {

class Identifier {
public:
    /// Shared value: count, lengths and the NUL-terminated text in one allocation.
    struct StringValue {
        std::atomic<std::uint32_t> refCount;
        /// The length in UTF-16 code units in the low kLengthBits (kLongLength for a longer text, counted when
        /// asked); above them the facts about the text, learnt on first use.
        std::atomic<std::uint32_t> lengthAndFacts;
        std::uint32_t size; // wchar_t elements
        wchar_t* chars() noexcept { return reinterpret_cast<wchar_t*>(this + 1); }
        const wchar_t* chars() const noexcept { return reinterpret_cast<const wchar_t*>(this + 1); }
    };

    constexpr Identifier() noexcept : value_(emptyValue()) {}
    Identifier(const std::wstring& text);
    Identifier(const wchar_t* text);
    Identifier(const wchar_t* first, const wchar_t* last);
    Identifier(const Identifier& other) noexcept : value_(other.value_) { retain(value_); }
    /// Takes the other's value; the other is left empty.
    Identifier(Identifier&& other) noexcept : value_(other.value_) { other.value_ = emptyValue(); }
    ~Identifier() { release(value_); }

    Identifier& operator=(const Identifier& other) noexcept;
    /// Takes the other's value; the other is left empty.
    Identifier& operator=(Identifier&& other) noexcept;
    Identifier& operator=(const std::wstring& text);
    Identifier& operator=(const wchar_t* text);

    void clear() noexcept;

    /// Length in UTF-16 code units.
    std::size_t length() const noexcept
    {
        const std::uint32_t units = value_->lengthAndFacts.load(std::memory_order_relaxed) & kLongLength;
        return units != kLongLength ? units : longLength();
    }
    /// Number of wchar_t elements from begin() to end().
    std::size_t size() const noexcept { return value_->size; }
    bool empty() const noexcept { return value_->size == 0; }
    const wchar_t* c_str() const noexcept { return value_->chars(); }
    const wchar_t* data() const noexcept { return value_->chars(); }
    const wchar_t* begin() const noexcept { return value_->chars(); }
    const wchar_t* end() const noexcept { return value_->chars() + value_->size; }
    std::wstring toString() const { return std::wstring(begin(), end()); }

    bool operator==(const Identifier& other) const noexcept;
    bool operator!=(const Identifier& other) const noexcept { return !(*this == other); }
    /// Exact comparison with a NUL-terminated text, which must not be null.
    bool operator==(const wchar_t* text) const noexcept;
    bool operator!=(const wchar_t* text) const noexcept { return !(*this == text); }

    /// The identifier ordering: UTF-16 code units compared as little-endian bytes.
    bool operator<(const Identifier& other) const noexcept;
    bool operator>(const Identifier& other) const noexcept { return other < *this; }

    /// True when both share one value.
    bool sameValue(const Identifier& other) const noexcept { return value_ == other.value_; }

    // Facts about the text, worked out once per shared value and kept in it: writers that ask for them on
    // every write of a name pay for one look at the text.
    /// Every code unit is below 0x80.
    bool isAscii() const noexcept { return (facts() & kFactAscii) != 0; }
    /// Some character is a control character (util::isCntrl).
    bool hasControl() const noexcept { return (facts() & kFactControl) != 0; }

    /// The dialects that may keep a verdict about a name in its value.
    enum class Dialect : std::uint32_t { Oracle = 1, MySql = 2, Sql92 = 3 };
    /// The verdict the dialect keeps about the name (such as "written without quotes"): -1 when it keeps
    /// none. A value keeps the verdict of one dialect only, the first to keep one.
    int dialectVerdict(Dialect dialect) const noexcept
    {
        const std::uint32_t word = value_->lengthAndFacts.load(std::memory_order_relaxed);
        if ((word & kDialectMask) != static_cast<std::uint32_t>(dialect) << kDialectShift)
            return -1;
        return (word & kVerdictTrue) != 0 ? 1 : 0;
    }
    /// Keeps the verdict, unless the value keeps another dialect's; the verdict must depend on the text only.
    void keepDialectVerdict(Dialect dialect, bool verdict) const noexcept;

private:
    static constexpr unsigned kLengthBits = 25;
    static constexpr std::uint32_t kLongLength = (std::uint32_t{1} << kLengthBits) - 1;
    static constexpr std::uint32_t kVerdictTrue = std::uint32_t{1} << 26;
    static constexpr unsigned kDialectShift = 27;
    static constexpr std::uint32_t kDialectMask = std::uint32_t{3} << kDialectShift;
    static constexpr std::uint32_t kFactControl = std::uint32_t{1} << 29;
    static constexpr std::uint32_t kFactAscii = std::uint32_t{1} << 30;
    static constexpr std::uint32_t kFactsKnown = std::uint32_t{1} << 31;

    std::uint32_t facts() const noexcept
    {
        const std::uint32_t word = value_->lengthAndFacts.load(std::memory_order_relaxed);
        return (word & kFactsKnown) != 0 ? word : learnFacts();
    }
    std::uint32_t learnFacts() const noexcept;
    std::size_t longLength() const noexcept;
    static StringValue* makeValue(const wchar_t* text, std::size_t count);
    /// The empty value is never counted: every thread shares it, and a count would bounce its cache line
    /// between them.
    struct EmptyStorage {
        StringValue value;
        wchar_t terminator;
    };
    static_assert(offsetof(EmptyStorage, terminator) == sizeof(StringValue), "chars() must reach the terminator");
    static EmptyStorage emptyStorage_;
    static constexpr StringValue* emptyValue() noexcept { return &emptyStorage_.value; }
    static void release(StringValue* value) noexcept
    {
        if (value != emptyValue())
            releaseCounted(value);
    }
    static void releaseCounted(StringValue* value) noexcept;
    static void retain(StringValue* value) noexcept
    {
        if (value != emptyValue())
            value->refCount.fetch_add(1, std::memory_order_relaxed);
    }
    void assignText(const wchar_t* text, std::size_t count);

    StringValue* value_;
};

inline bool operator==(const wchar_t* text, const Identifier& ident) noexcept
{
    return ident == text;
}
inline bool operator!=(const wchar_t* text, const Identifier& ident) noexcept
{
    return !(ident == text);
}

std::wstring operator+(const std::wstring& lhs, const Identifier& rhs);
std::wstring operator+(const Identifier& lhs, const std::wstring& rhs);
std::wstring operator+(const Identifier& lhs, const wchar_t* rhs);
std::wstring operator+(const wchar_t* lhs, const Identifier& rhs);
std::wstring& operator+=(std::wstring& lhs, const Identifier& rhs);

/// Writes the code units unformatted (no width or fill).
std::wostream& operator<<(std::wostream& os, const Identifier& ident);

/// Schema mapping: a schema name to the name it is mapped to. Passed by pointer; null means none.
using IdentMap = std::map<Identifier, Identifier>;
using IdentifierSet = std::set<Identifier>;

/// The mapped identifier, or the identifier itself when the map is null or has no entry.
const Identifier& mapIdentifier(const Identifier& ident, const IdentMap* map) noexcept;

/// The shared empty identifier.
const Identifier& EMPTY() noexcept;
const Identifier& PUBLIC();
const Identifier& SYS();
const Identifier& SYSTEM();

} // namespace orvo::sql

using orvo::sql::IdentMap;
