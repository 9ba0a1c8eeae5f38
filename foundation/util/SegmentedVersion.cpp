/*
 * Parses dotted version text into one integer and takes major and minor back out of it.
 * parseVersion walks a single pointer through the text, and readField moves it past each field.
 */
#include "foundation/util/SegmentedVersion.h"

#include "foundation/util/CharClass.h"

namespace orvo::util {

namespace {

/// Reads one field at pos: blanks, leading zeros, digits, blanks. False when it has more
/// significant digits than limit.
bool readField(const wchar_t*& pos, int limit, std::int32_t& value, bool& hadDigits)
{
    value = 0;
    hadDigits = false;
    while (isSpace(*pos))
        ++pos;
    // Leading zeros are not counted against the limit, so "007" passes a limit of 2.
    while (*pos == L'0' || digitValue(*pos) == 0) {
        hadDigits = true;
        ++pos;
    }
    int significant = 0;
    for (int digit = digitValue(*pos); digit >= 0; digit = digitValue(*++pos)) {
        // Stopping at the limit, at most 6 here, also keeps value far from overflow.
        if (++significant > limit)
            return false;
        hadDigits = true;
        value = value * 10 + digit;
    }
    while (isSpace(*pos))
        ++pos;
    return true;
}

} // namespace

std::int32_t parseVersion(const wchar_t* text)
{
    const wchar_t* pos = text;
    while (isSpace(*pos))
        ++pos;
    if (*pos == L'\0')
        return 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
    std::int32_t ignored = 0;
    bool hadDigits = false;
    // A dot must follow the major field, so "5" alone is malformed.
    if (!readField(pos, 2, major, hadDigits) || !hadDigits || *pos != L'.')
        return -1;
    ++pos;
    if (!readField(pos, 3, minor, hadDigits) || !hadDigits)
        return -1;
    if (*pos == L'.') {
        ++pos;
        if (!readField(pos, 4, patch, hadDigits))
            return -1;
        // A field after the second dot may be empty: "1.2." is accepted with patch 0, but "1.2..3"
        // stops at the third dot and gives -1.
        if (hadDigits && *pos == L'.') {
            ++pos;
            if (!readField(pos, 6, ignored, hadDigits))
                return -1;
            if (hadDigits && *pos == L'.') {
                ++pos;
                if (!readField(pos, 6, ignored, hadDigits))
                    return -1;
            }
        }
    }
    if (*pos != L'\0')
        return -1;
    // The digit limits keep the fields from overlapping: "1.2.3" gives 10,020,003, and the largest
    // result is 999,999,999.
    return packVersion(major, minor, patch);
}

SegmentedVersion::SegmentedVersion(const wchar_t* text) : packed_(parseVersion(text)), text_(text) {}

SegmentedVersion::SegmentedVersion(std::int32_t major, std::int32_t minor, std::int32_t patch) noexcept
    : packed_(packVersion(major, minor, patch))
{
}

std::int32_t SegmentedVersion::getMajor() const noexcept
{
    return packed_ < 0 ? 0 : packed_ / 10'000'000;
}

std::int32_t SegmentedVersion::getMinor() const noexcept
{
    return packed_ < 0 ? 0 : (packed_ % 10'000'000) / 10'000;
}

} // namespace orvo::util
