/*
 * Checks the attributes of a start tag against the element's declarations, then answers lookups by
 * name, by position or as a number. The constructor either throws or leaves given_ parallel to
 * attributes_: entry i describes the name at 2 * i and the value at 2 * i + 1, and later calls
 * rely on this without checking again. The attribute texts are not copied, so the caller's array,
 * the parser and the entry must outlive the object. The number getters share scanNumber and differ
 * in how they treat sign and range.
 */
#include "foundation/xml/AttributeList.h"

#include "foundation/util/CharClass.h"
#include "foundation/util/NumberText.h"
#include "foundation/xml/EltEntry.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"

#include <cwchar>
#include <limits>
#include <string>

namespace XmlSaxParser {

namespace {

// The text must not be null, because a std::wstring is built straight from the pointer.
std::wstring quoted(const wchar_t* text)
{
    return L"\"" + std::wstring(text) + L"\"";
}

// What the C library's 32-bit base-10 conversion sees: leading blanks, a sign and digits.
// Without digits nothing is consumed and the value is 0.
struct ScannedNumber {
    const wchar_t* end;
    bool negative = false;
    bool overflow = false; // magnitude above 2^32 - 1
    std::uint64_t magnitude = 0;
};

// Leaves end just after the last digit, so that the caller can judge what follows. Digits after an
// overflow are still passed over; otherwise the rest of a long number would look like text behind
// it. The magnitude has no use once overflow is set.
ScannedNumber scanNumber(const wchar_t* text) noexcept
{
    ScannedNumber result{text};
    const wchar_t* pos = text;
    while (orvo::util::isSpace(*pos))
        ++pos;
    if (*pos == L'+' || *pos == L'-') {
        result.negative = *pos == L'-';
        ++pos;
    }
    const wchar_t* digits = pos;
    constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
    for (; *pos >= L'0' && *pos <= L'9'; ++pos) {
        if (!result.overflow) {
            // The limit is tested after each digit, so magnitude is at most 2^32 - 1 before the
            // multiplication and the 64-bit result cannot wrap. 4294967295 is kept; 4294967296
            // sets overflow.
            result.magnitude = result.magnitude * 10 + static_cast<std::uint64_t>(*pos - L'0');
            if (result.magnitude > kLimit)
                result.overflow = true;
        }
    }
    // Going back to the start makes onlySpaceFollows stop at a lone sign, so "-" is rejected,
    // while an empty or blank text passes and reads as 0.
    if (pos == digits)
        return ScannedNumber{text};
    result.end = pos;
    return result;
}

bool onlySpaceFollows(const wchar_t* pos) noexcept
{
    while (orvo::util::isSpace(*pos))
        ++pos;
    return *pos == L'\0';
}

} // namespace

AttributeList::AttributeList(Parser& parser, const EltEntry& entry, const wchar_t* const* attributes)
    : parser_(&parser), entry_(&entry), attributes_(attributes), given_(inlineGiven_)
{
    // The pairs are counted first so that given_ has room for all of them before the second loop
    // writes to it. Up to 16 fit in the object without an allocation. A null array counts as no
    // attributes.
    int total = 0;
    for (const wchar_t* const* attr = attributes; attr && attr[0]; attr += 2)
        ++total;
    if (total > kInlineGiven) {
        moreGiven_ = std::make_unique<Given[]>(static_cast<std::size_t>(total));
        given_ = moreGiven_.get();
    }
    int requiredGiven = 0;
    for (const wchar_t* const* attr = attributes; attr && attr[0]; attr += 2) {
        const wchar_t* name = attr[0];
        const wchar_t* value = attr[1];
        const AttributeDef* def = entry.findAttributeDef(name);
        if (!def)
            throw SAXParseException(SaxErrorCode::InvalidAttribute, 0,
                                    L"invalid attribute " + quoted(name) + L" in element " + quoted(entry.getTag()),
                                    parser.getLocator());
        if (def->getKind() == AttributeDef::kRequired)
            ++requiredGiven;
        // For an attribute without a list, -1 is stored and is no error. For an enumerated one the
        // next check ensures that the stored index is 0 or more.
        const int enumIndex = def->isEnumerated() ? def->getValueIndex(value) : -1;
        if (def->isEnumerated() && enumIndex < 0)
            throw SAXParseException(SaxErrorCode::InvalidAttribute, 0,
                                    L"invalid value " + quoted(value) + L" for enumerated attribute " + quoted(name) +
                                        L" in element " + quoted(entry.getTag()),
                                    parser.getLocator());
        // AttributeDef gives a fixed attribute a default in every case. The tag may therefore
        // leave the attribute out, but if it gives a value, that must equal the declared text
        // exactly.
        if (def->getKind() == AttributeDef::kFixed) {
            const wchar_t* fixed = def->getDefaultValue();
            if (std::wcscmp(value, fixed ? fixed : L"") != 0)
                throw SAXParseException(SaxErrorCode::InvalidAttribute, 0,
                                        L"invalid value " + quoted(value) + L" for attribute " + quoted(name) +
                                            L" with #FIXED value " + quoted(fixed ? fixed : L"") + L" in element " +
                                            quoted(entry.getTag()),
                                        parser.getLocator());
        }
        given_[count_] = Given{def, enumIndex};
        ++count_;
    }
    // Only the numbers are compared, which relies on a name occurring once per start tag, as XML
    // demands. With 3 required attributes declared and 1 given, missing is 2.
    const int missing = entry.getRequiredCount() - requiredGiven;
    if (missing >= 1)
        throw SAXParseException(SaxErrorCode::InvalidAttribute, 0,
                                orvo::util::decimalText(missing) + L" required attribute" +
                                    (missing == 1 ? L" is" : L"s are") + L" absent in element " +
                                    quoted(entry.getTag()),
                                parser.getLocator());
}

const wchar_t* AttributeList::findGiven(const wchar_t* name) const noexcept
{
    const int index = getIndex(name);
    return index < 0 ? nullptr : attributes_[2 * index + 1];
}

// Null has two meanings here: the element does not declare the name, or it declares it without a
// default and the tag leaves it out.
const wchar_t* AttributeList::getValue(const wchar_t* name) const noexcept
{
    if (const wchar_t* given = findGiven(name))
        return given;
    const AttributeDef* def = entry_->findAttributeDef(name);
    return def ? def->getDefaultValue() : nullptr;
}

// Positions cover only what the tag gives, in its order; a declared default for an omitted
// attribute is not reachable by index.
const wchar_t* AttributeList::getValue(int index) const
{
    if (index < 0 || index >= count_)
        throw SAXParseException(SaxErrorCode::TableOrCall, 0,
                                L"attribute index out of range for element " + quoted(entry_->getTag()),
                                parser_->getLocator());
    return attributes_[2 * index + 1];
}

const wchar_t* AttributeList::getName(int index) const
{
    if (index < 0 || index >= count_)
        throw SAXParseException(SaxErrorCode::TableOrCall, 0,
                                L"attribute index out of range for element " + quoted(entry_->getTag()),
                                parser_->getLocator());
    return attributes_[2 * index];
}

int AttributeList::getIndex(const wchar_t* name) const noexcept
{
    for (int index = 0; index < count_; ++index) {
        const wchar_t* given = attributes_[2 * index];
        // Comparing the first characters saves the wcscmp call for names that start differently.
        // For an empty name this reads its NUL, so the name must not be null.
        if (given[0] == name[0] && std::wcscmp(given, name) == 0)
            return index;
    }
    return -1;
}

int AttributeList::getEnumIndex(const wchar_t* name) const
{
    const int index = getIndex(name);
    // The constructor has already found the declaration of a given attribute; the entry is
    // searched only for one that the tag leaves out.
    const AttributeDef* def = index >= 0 ? given_[index].def : entry_->findAttributeDef(name);
    if (!def)
        throw SAXParseException(SaxErrorCode::TableOrCall, 0,
                                L"getEnumIndex(<name>): attribute " + quoted(name) + L" is not valid for element " +
                                    quoted(entry_->getTag()),
                                parser_->getLocator());
    if (!def->isEnumerated())
        throw SAXParseException(SaxErrorCode::TableOrCall, 0,
                                L"getEnumIndex(<name>): attribute " + quoted(name) + L" in element " +
                                    quoted(entry_->getTag()) + L" is not an enumerated type",
                                parser_->getLocator());
    // Passing null asks for the position of the default, so an omitted attribute without a default
    // gives -1.
    return index >= 0 ? given_[index].enumIndex : def->getValueIndex(nullptr);
}

std::int32_t AttributeList::readSigned(const wchar_t* name, const wchar_t* value) const
{
    const ScannedNumber number = scanNumber(value);
    // Blanks may follow the digits, so "12 " is accepted, but "12x" and "1.5" are errors.
    if (!onlySpaceFollows(number.end))
        throw SAXParseException(SaxErrorCode::InvalidAttribute, 0,
                                L"attribute " + std::wstring(name) + L"=" + quoted(value) +
                                    L" is not a valid number (INTEGER).",
                                parser_->getLocator());
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
    if (number.negative) {
        // The negative side reaches one further than the positive: "-2147483648" has the magnitude
        // kMaxPositive + 1 and is exact, while "-2147483649" clamps to the same result.
        if (number.overflow || number.magnitude > kMaxPositive + 1)
            return std::numeric_limits<std::int32_t>::min();
        // Negated in 64 bits, because 2147483648 does not fit a signed 32-bit value before the
        // sign is applied.
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(number.magnitude));
    }
    if (number.overflow || number.magnitude > kMaxPositive)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(number.magnitude);
}

// Uses findGiven and not getValue, so a default in the declaration is ignored and the caller's
// defaultValue counts when the tag has no such attribute.
int AttributeList::getInteger(const wchar_t* name, int defaultValue) const
{
    const wchar_t* value = findGiven(name);
    return value ? readSigned(name, value) : defaultValue;
}

std::int32_t AttributeList::getLong(const wchar_t* name, std::int32_t defaultValue) const
{
    const wchar_t* value = findGiven(name);
    return value ? readSigned(name, value) : defaultValue;
}

std::uint32_t AttributeList::getUnsigned(const wchar_t* name, std::uint32_t defaultValue) const
{
    const wchar_t* value = findGiven(name);
    if (!value)
        return defaultValue;
    const ScannedNumber number = scanNumber(value);
    if (!onlySpaceFollows(number.end))
        throw SAXParseException(SaxErrorCode::InvalidAttribute, 0,
                                L"attribute " + std::wstring(name) + L"=" + quoted(value) +
                                    L" is not a valid number (UNSIGNED INTEGER).",
                                parser_->getLocator());
    // Tested before the sign, so "-4294967296" also gives 4294967295 and does not wrap.
    if (number.overflow)
        return std::numeric_limits<std::uint32_t>::max();
    const auto magnitude = static_cast<std::uint32_t>(number.magnitude);
    // Unsigned subtraction works modulo 2^32: "-2" gives 4294967294.
    return number.negative ? static_cast<std::uint32_t>(0u - magnitude) : magnitude;
}

} // namespace XmlSaxParser
