/*
 * Builds, shares and compares immutable names. makeValue puts the count, the length word and the
 * text into one allocation; copying a name moves a pointer and a count, and releaseCounted frees
 * the block when the last holder lets go. Empty text leads to one static value, which is neither
 * counted nor freed. Facts and dialect verdicts are learnt on demand and put into the atomic word
 * that also holds the length, so all holders of a value share them.
 */
#include "foundation/sql/Identifier.h"

#include "foundation/util/CaseWriter.h"
#include "foundation/util/CharClass.h"
#include "foundation/util/Utf16.h"
#include "foundation/util/WideChunk.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <ostream>
#include <stdexcept>

namespace orvo::sql {

// Its facts are known from the start, so that no thread writes to it.
constinit Identifier::EmptyStorage Identifier::emptyStorage_{{{1}, {kFactsKnown | kFactAscii}, 0}, L'\0'};

// The text may be null when the count is 0, as it is then not read. The new value starts with a
// count of 1, which belongs to the caller.
Identifier::StringValue* Identifier::makeValue(const wchar_t* text, std::size_t count)
{
    if (count == 0)
        return emptyValue();
    const std::size_t units = util::utf16Length(text, count);
    // Both lengths are narrowed to 32 bits below, so a longer text is refused before anything is
    // allocated.
    if (units > UINT32_MAX)
        throw std::length_error("identifier too long");
    void* raw = ::operator new(sizeof(StringValue) + (count + 1) * sizeof(wchar_t));
    // The length has 25 bits, and their top value, 33554431, marks a text too long to store. A
    // text of that many units or more gets the marker; the bits above stay zero, so no fact is
    // known yet.
    const auto held = units < kLongLength ? static_cast<std::uint32_t>(units) : kLongLength;
    auto* value = new (raw) StringValue{{1}, {held}, static_cast<std::uint32_t>(count)};
    std::wmemcpy(value->chars(), text, count);
    value->chars()[count] = L'\0';
    return value;
}

void Identifier::releaseCounted(StringValue* value) noexcept
{
    // fetch_sub returns the count from before, so 1 means this was the last holder. The acquire
    // and release order makes other threads' uses of the value finish before it is destroyed.
    if (value->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The block came from a plain operator new larger than the struct, so it is destroyed and
        // freed in two steps, not by a delete expression.
        value->~StringValue();
        ::operator delete(value);
    }
}

std::size_t Identifier::longLength() const noexcept
{
    return util::utf16Length(value_->chars(), value_->size);
}

namespace {

// An ASCII text's controls are below 0x20 and 0x7F: no table needed.
bool isAsciiText(const wchar_t* text, std::size_t count, bool& control) noexcept
{
    using util::chunk::Chunk;
    using util::chunk::Unit;
    // A text shorter than one chunk cannot be loaded as a chunk, so it is read unit by unit.
    if (count < util::chunk::kUnits) {
        Unit all = 0;
        for (std::size_t index = 0; index != count; ++index) {
            const auto unit = static_cast<Unit>(text[index]);
            all |= unit;
            control = control || unit < 0x20 || unit == 0x7F;
        }
        // The or-ed units stay below 0x80 exactly when each of them is below it.
        return all < 0x80;
    }
    Chunk all{};
    Chunk controls{};
    const auto take = [&](const wchar_t* at) {
        const Chunk piece = util::chunk::load(at);
        all |= piece;
        controls |= util::chunk::lanes(piece < Unit{0x20}) | util::chunk::lanes(piece == Unit{0x7F});
    };
    // The last chunk ends at the end of the text and may overlap the one before, which does no
    // harm to or-ed results. If a chunk held 4 units, a text of 10 would be loaded at 0, 4 and 6.
    const std::size_t last = count - util::chunk::kUnits;
    for (std::size_t at = 0; at < last; at += util::chunk::kUnits)
        take(text + at);
    take(text + last);
    control = util::chunk::any(controls);
    return !util::chunk::any(all & static_cast<Unit>(~Unit{0x7F}));
}

} // namespace

std::uint32_t Identifier::learnFacts() const noexcept
{
    bool control = false;
    const bool ascii = isAsciiText(begin(), size(), control);
    // The first pass looks for ASCII controls alone, so other text goes through isCntrl too. A
    // control already found ends this loop before its first step.
    if (!ascii) {
        for (const wchar_t* ch = begin(); ch != end() && !control; ++ch)
            control = util::isCntrl(*ch);
    }
    // Set even when no other fact holds, or facts() would look at the text again on each call.
    std::uint32_t facts = kFactsKnown;
    if (ascii)
        facts |= kFactAscii;
    if (control)
        facts |= kFactControl;
    // Every thread learns the same facts: or-ing them in twice does no harm.
    return value_->lengthAndFacts.fetch_or(facts, std::memory_order_relaxed) | facts;
}

void Identifier::keepDialectVerdict(Dialect dialect, bool verdict) const noexcept
{
    // The dialect goes into bits 27 and 28, where 0 means none, and the verdict into bit 26: MySql
    // with true gives 0x14000000. Both are stored in one exchange, so a reader cannot see the
    // dialect without its verdict.
    const std::uint32_t kept =
        (static_cast<std::uint32_t>(dialect) << kDialectShift & kDialectMask) | (verdict ? kVerdictTrue : 0);
    std::uint32_t word = value_->lengthAndFacts.load(std::memory_order_relaxed);
    // A loop, as other facts may be learnt at the same time; the first dialect to keep a verdict wins.
    while ((word & kDialectMask) == 0 &&
           !value_->lengthAndFacts.compare_exchange_weak(word, word | kept, std::memory_order_relaxed)) {
    }
}

Identifier::Identifier(const std::wstring& text) : value_(makeValue(text.data(), text.size())) {}

Identifier::Identifier(const wchar_t* text) : value_(text ? makeValue(text, std::wcslen(text)) : emptyValue()) {}

Identifier::Identifier(const wchar_t* first, const wchar_t* last)
    : value_(last > first ? makeValue(first, static_cast<std::size_t>(last - first)) : emptyValue())
{
}

Identifier& Identifier::operator=(const Identifier& other) noexcept
{
    // Equal pointers cover self-assignment and names that already share a value; no count changes
    // then.
    if (value_ != other.value_) {
        retain(other.value_);
        release(value_);
        value_ = other.value_;
    }
    return *this;
}

Identifier& Identifier::operator=(Identifier&& other) noexcept
{
    // Without this check a self-move would release the value and leave the name empty.
    if (this != &other) {
        release(value_);
        value_ = other.value_;
        other.value_ = emptyValue();
    }
    return *this;
}

void Identifier::assignText(const wchar_t* text, std::size_t count)
{
    if (count == 0 && value_->size == 0)
        return;
    // Made before the old value is released: the text may point into this very name, and a throw
    // leaves the name as it was.
    StringValue* fresh = makeValue(text, count);
    release(value_);
    value_ = fresh;
}

Identifier& Identifier::operator=(const std::wstring& text)
{
    assignText(text.data(), text.size());
    return *this;
}

Identifier& Identifier::operator=(const wchar_t* text)
{
    assignText(text, text ? std::wcslen(text) : 0);
    return *this;
}

void Identifier::clear() noexcept
{
    if (value_->size != 0) {
        release(value_);
        value_ = emptyValue();
    }
}

bool Identifier::operator==(const Identifier& other) const noexcept
{
    if (value_ == other.value_)
        return true;
    if (value_->size != other.value_->size)
        return false;
    return value_->size == 0 || std::wmemcmp(value_->chars(), other.value_->chars(), value_->size) == 0;
}

bool Identifier::operator==(const wchar_t* text) const noexcept
{
    const std::size_t count = std::wcslen(text);
    return count == value_->size && std::wmemcmp(value_->chars(), text, count) == 0;
}

bool Identifier::operator<(const Identifier& other) const noexcept
{
    if (value_ == other.value_)
        return false;
    // Byte order differs from code point order: "A" is 41 00 and U+0100 is 00 01, so U+0100 sorts
    // first. IdentMap and IdentifierSet are sorted by this.
    return util::compareUtf16Bytes(value_->chars(), value_->size, other.value_->chars(), other.value_->size) < 0;
}

std::wstring operator+(const std::wstring& lhs, const Identifier& rhs)
{
    std::wstring result;
    result.reserve(lhs.size() + rhs.size());
    // Appending by range keeps a NUL inside the name, where a C string would end.
    result.append(lhs).append(rhs.begin(), rhs.end());
    return result;
}

std::wstring operator+(const Identifier& lhs, const std::wstring& rhs)
{
    std::wstring result;
    result.reserve(lhs.size() + rhs.size());
    result.append(lhs.begin(), lhs.end()).append(rhs);
    return result;
}

std::wstring operator+(const Identifier& lhs, const wchar_t* rhs)
{
    std::wstring result(lhs.begin(), lhs.end());
    if (rhs)
        result.append(rhs);
    return result;
}

std::wstring operator+(const wchar_t* lhs, const Identifier& rhs)
{
    std::wstring result = lhs ? std::wstring(lhs) : std::wstring();
    result.append(rhs.begin(), rhs.end());
    return result;
}

std::wstring& operator+=(std::wstring& lhs, const Identifier& rhs)
{
    return lhs.append(rhs.begin(), rhs.end());
}

std::wostream& operator<<(std::wostream& os, const Identifier& ident)
{
    // A plain stream, the usual log or script, takes the text into its put area; a sentry would do nothing.
    if (util::isPlainStream(os)) {
        util::writeText(os, ident.begin(), ident.size());
        return os;
    }
    const std::wostream::sentry guard(os);
    if (!guard || !os.rdbuf()) {
        os.setstate(std::ios_base::badbit);
        return os;
    }
    const auto count = static_cast<std::streamsize>(ident.size());
    // A short write becomes badbit, so the caller can see that text was lost.
    if (os.rdbuf()->sputn(ident.data(), count) != count)
        os.setstate(std::ios_base::badbit);
    return os;
}

namespace {

[[gnu::noinline]] const Identifier& mapIdentifierSlowly(const Identifier& ident, const IdentMap& map) noexcept
{
    const auto found = map.find(ident);
    return found == map.end() ? ident : found->second;
}

} // namespace

// The result refers to the argument or to an entry of the map, so it lives no longer than they do.
// One step is taken: with A to B and B to C, A gives B.
const Identifier& mapIdentifier(const Identifier& ident, const IdentMap* map) noexcept
{
    // Most names are asked for without a map: that answer takes no frame of the lookup's.
    if (map == nullptr)
        return ident;
    return mapIdentifierSlowly(ident, *map);
}

const Identifier& EMPTY() noexcept
{
    static const Identifier value;
    return value;
}

// Built on first use, which makes it usable from other static initialisers. Unlike EMPTY() it
// allocates, so it may throw.
const Identifier& PUBLIC()
{
    static const Identifier value(L"PUBLIC");
    return value;
}

const Identifier& SYS()
{
    static const Identifier value(L"SYS");
    return value;
}

const Identifier& SYSTEM()
{
    static const Identifier value(L"SYSTEM");
    return value;
}

} // namespace orvo::sql
