/*
 * Creates program units by object-type code and stores their source text. Each setSource()
 * overload replaces the text, sets the wrapped flag and marks the source as present, even for an
 * empty text; none touches the valid flag.
 */
#include "schema/ProgramUnit.h"

#include "foundation/util/Utf16.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredFunction.h"
#include "schema/StoredProcedure.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

namespace orvo::schema {

ProgramUnit::ProgramUnit() = default;

// Members are listed by hand, so a new field must be added here or copies will get its default
// value.
ProgramUnit::ProgramUnit(const ProgramUnit& other)
    : SchemaObject(other), valid_(other.valid_), hasSource_(other.hasSource_), wrapped_(other.wrapped_),
      source_(other.source_)
{
}

ProgramUnit::~ProgramUnit() = default;

std::unique_ptr<ProgramUnit> ProgramUnit::create(int objectType)
{
    switch (objectType) {
    case objtype::kProcedure:
        return std::make_unique<StoredProcedure>();
    case objtype::kFunction:
        return std::make_unique<StoredFunction>();
    case objtype::kPackageDecl:
        return std::make_unique<PackageDecl>();
    case objtype::kPackageBody:
        return std::make_unique<PackageBody>();
    case objtype::kTypeDecl:
        return std::make_unique<UDTDecl>();
    case objtype::kTypeBody:
        return std::make_unique<UDTBody>();
    default:
        // Callers must check for null before using the result.
        return nullptr;
    }
}

void ProgramUnit::setSource(const std::wstring& source, bool wrapped)
{
    source_ = source;
    wrapped_ = wrapped;
    hasSource_ = true;
}

void ProgramUnit::setSource(std::wstring&& source, bool wrapped)
{
    source_ = std::move(source);
    wrapped_ = wrapped;
    hasSource_ = true;
}

void ProgramUnit::setSource(const char16_t* units, std::size_t count, bool wrapped)
{
    // Built locally, so an allocation failure leaves the unit's old source and flags untouched.
    std::wstring text;
    text.reserve(count);
    for (std::size_t pos = 0; pos < count; ++pos) {
        const auto unit = static_cast<wchar_t>(units[pos]);
        // The bounds check comes before the look at the next unit, so a high surrogate at the very
        // end is kept alone.
        if (util::isHighSurrogate(unit) && pos + 1 < count &&
            util::isLowSurrogate(static_cast<wchar_t>(units[pos + 1]))) {
            // The increment consumes the low half. For example D83D DE00 becomes 10000 + (3D <<
            // 10) + 200 = 1F600, all in hex.
            const auto low = static_cast<wchar_t>(units[++pos]);
            text.push_back(static_cast<wchar_t>(util::kFirstSupplementary + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        } else {
            text.push_back(unit);
        }
    }
    source_ = std::move(text);
    wrapped_ = wrapped;
    hasSource_ = true;
}

} // namespace orvo::schema
