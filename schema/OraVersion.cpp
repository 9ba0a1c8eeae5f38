/*
 * Parses dotted server version texts into five numbers, orders versions and derives a server type
 * from them. Both text assignments, and through them the text constructors, end in assign(), which
 * runs parse() and then stores the numbers and the text. The comparisons look at three numbers
 * while getServerType() also reads the patch, so versions that compare equal can still differ in
 * server type.
 */
#include "schema/OraVersion.h"

#include "foundation/util/CharClass.h"
#include "foundation/util/NumberText.h"

#include <cwchar>

namespace orvo::schema {

namespace {

/// Reads one number: blanks, leading zeros, at most limit further digits, blanks. False when
/// it has more significant digits than limit.
bool readNumber(const wchar_t*& pos, const wchar_t* end, int limit, std::uint32_t& value, bool& hadDigits)
{
    value = 0;
    hadDigits = false;
    while (pos != end && util::isSpace(*pos))
        ++pos;
    // Leading zeros mark a number as present but do not count towards the limit, so "007" passes a
    // limit of 2 with the value 7.
    while (pos != end && util::digitValue(*pos) == 0) {
        hadDigits = true;
        ++pos;
    }
    int significant = 0;
    for (; pos != end && util::digitValue(*pos) >= 0; ++pos) {
        // The limit also rules out overflow: six digits give at most 999999.
        if (++significant > limit)
            return false;
        hadDigits = true;
        value = value * 10 + static_cast<std::uint32_t>(util::digitValue(*pos));
    }
    while (pos != end && util::isSpace(*pos))
        ++pos;
    return true;
}

/// The five numbers of a version text; false when it does not parse.
bool parse(const wchar_t* pos, const wchar_t* end, std::uint32_t (&numbers)[5])
{
    for (auto& number : numbers)
        number = 0;
    while (pos != end && util::isSpace(*pos))
        ++pos;
    // A blank text succeeds with five zeros, so the version ends up empty rather than failed.
    if (pos == end)
        return true;
    bool hadDigits = false;
    // The point and a second number are required, so "9" alone fails while "9.2" parses.
    if (!readNumber(pos, end, 2, numbers[0], hadDigits) || !hadDigits || pos == end || *pos != L'.')
        return false;
    ++pos;
    if (!readNumber(pos, end, 6, numbers[1], hadDigits) || !hadDigits)
        return false;
    // The third number may be empty; a fourth and fifth follow only a number with digits.
    for (int idx = 2; idx < 5 && pos != end && *pos == L'.'; ++idx) {
        ++pos;
        if (!readNumber(pos, end, 6, numbers[idx], hadDigits))
            return false;
        // "9.2." is accepted with a release of 0, but "9.2..1" stops here at its second point and
        // fails the end check.
        if (!hadDigits)
            break;
    }
    return pos == end;
}

} // namespace

OraVersion::OraVersion(const wchar_t* text)
{
    *this = text;
}

OraVersion::OraVersion(const std::wstring& text)
{
    *this = text;
}

OraVersion& OraVersion::operator=(const wchar_t* text)
{
    if (text == nullptr)
        text = L"";
    assign(text, std::wcslen(text));
    return *this;
}

OraVersion& OraVersion::operator=(const std::wstring& text)
{
    assign(text.data(), text.size());
    return *this;
}

void OraVersion::assign(const wchar_t* text, std::size_t length)
{
    // parse() zeroes its output before reading, so it works on a local array; otherwise a bad text
    // would wipe the members.
    std::uint32_t numbers[5];
    if (parse(text, text + length, numbers)) {
        major_ = static_cast<std::int32_t>(numbers[0]);
        minor_ = numbers[1];
        release_ = numbers[2];
        patch_ = numbers[3];
        port_ = numbers[4];
    } else {
        major_ = -1;
    }
    // The text is kept even when it did not parse.
    text_.assign(text, length);
}

const std::wstring& OraVersion::toString() const
{
    if (text_.empty() && isValid()) {
        text_ = util::toString(major_);
        int count = 1;
        if (patch_ != 0 && port_ != 0)
            count = 5;
        else if (release_ != 0)
            count = 3;
        else if (minor_ != 0)
            count = 2;
        const std::uint32_t rest[4] = {minor_, release_, patch_, port_};
        for (int idx = 0; idx + 1 < count; ++idx)
            text_ += L'.' + util::toString(rest[idx]);
    }
    return text_;
}

bool OraVersion::operator<(const OraVersion& other) const noexcept
{
    if (major_ != other.major_)
        return major_ < other.major_;
    if (minor_ != other.minor_)
        return minor_ < other.minor_;
    return release_ < other.release_;
}

bool OraVersion::operator<=(const OraVersion& other) const noexcept
{
    if (major_ != other.major_)
        return major_ < other.major_;
    if (minor_ != other.minor_)
        return minor_ < other.minor_;
    return release_ <= other.release_;
}

int OraVersion::getServerType() const noexcept
{
    switch (major_) {
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return minor_ < 3 ? 3 : 4;
    case 8:
        if (minor_ == 0)
            return 5;
        // For example 8.1.5 gives 6, 8.1.6 gives 7 and 8.1.7 gives 8.
        return release_ < 6 ? 6 : release_ == 6 ? 7 : 8;
    case 9:
        if (minor_ < 2)
            return 9;
        return minor_ == 2 && release_ == 0 && patch_ < 6 ? 10 : 11;
    case 10:
        return minor_ < 2 ? 12 : 13;
    case 11:
        return minor_ < 2 ? 14 : 15;
    default:
        // Type 0 also covers the empty (0) and failed (-1) versions; 12 and above share type 16.
        return major_ < 5 ? 0 : 16;
    }
}

} // namespace orvo::schema
