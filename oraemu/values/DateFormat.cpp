/*
 * Turns date values into text and text back into date values, both guided by an Oracle format
 * model. Each direction first cuts the whole model into tokens, so a model with an unknown element
 * throws before any output or input is handled. It then walks the tokens in order: formatting
 * appends to a string, parsing moves one position through the text and fills fields of the result.
 * Checks that need several fields wait until the walk is over, since a model may name its elements
 * in any order. Nothing is kept between calls.
 */
#include "oraemu/values/DateFormat.h"

#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"

#include <cstdio>
#include <vector>

namespace oraemu {

namespace {

// Indexed by month minus 1. The names must stay in upper case: reading compares them with
// upper-cased text, and writing only ever lowers letters. The first three letters serve as the
// abbreviation.
constexpr const char* kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                   "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Starts with Sunday to match dayOfWeek, whose 0 is Sunday.
constexpr const char* kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// What an element means, apart from its spelling: HH and HH12 are both Hour12, AM and PM both
// Meridian. The RoundYear elements are written like the plain years and differ only when text is
// read.
enum class Element {
    Year4,
    SignedYear4,
    Year3,
    Year2,
    Year1,
    RoundYear4,
    RoundYear2,
    Century,
    Quarter,
    Month,
    MonthName,
    MonthAbbrev,
    DayOfYear,
    DayOfMonth,
    DayOfWeek,
    DayName,
    DayAbbrev,
    Hour24,
    Hour12,
    Minute,
    Second,
    SecondsOfDay,
    Fraction,
    Meridian,
    MeridianDots,
    Julian,
    Radix,
    ZoneHour,
    ZoneMinute,
    ZoneRegion,
    FillMode,
    Literal
};

struct Token {
    Element element;
    std::string text; ///< the literal, or the element as written (its case shapes names)
    // 0 when FF came without a digit; both directions then use nine digits.
    int digits = 0;   ///< FFn
};

// The name is in upper case, because tokenize raises only the model's letters before comparing.
struct ElementName {
    const char* name;
    Element element;
};

// Longest names first, so that "MONTH" wins over "MON" and "HH24" over "HH".
constexpr ElementName kElements[] = {
    {"SYYYY", Element::SignedYear4}, {"SSSSS", Element::SecondsOfDay}, {"MONTH", Element::MonthName},
    {"YYYY", Element::Year4},        {"RRRR", Element::RoundYear4},    {"HH24", Element::Hour24},
    {"HH12", Element::Hour12},       {"A.M.", Element::MeridianDots},  {"P.M.", Element::MeridianDots},
    {"YYY", Element::Year3},         {"MON", Element::MonthAbbrev},    {"DDD", Element::DayOfYear},
    {"DAY", Element::DayName},       {"TZH", Element::ZoneHour},       {"TZM", Element::ZoneMinute},
    {"TZR", Element::ZoneRegion},    {"YY", Element::Year2},           {"RR", Element::RoundYear2},
    {"CC", Element::Century},        {"MM", Element::Month},           {"DD", Element::DayOfMonth},
    {"DY", Element::DayAbbrev},      {"HH", Element::Hour12},          {"MI", Element::Minute},
    {"SS", Element::Second},         {"FF", Element::Fraction},        {"AM", Element::Meridian},
    {"PM", Element::Meridian},       {"FM", Element::FillMode},        {"Y", Element::Year1},
    {"Q", Element::Quarter},         {"D", Element::DayOfWeek},        {"J", Element::Julian},
    {"X", Element::Radix},
};

// Splits a model into literals and elements, taking the first table entry that fits at each
// position. "YYYY-MM" gives Year4, the literal "-" and Month. Letters and digits that start no
// element make the whole model fail, so plain words have to stand in double quotes.
std::vector<Token> tokenize(std::string_view model)
{
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < model.size()) {
        const char ch = model[pos];
        if (ch == '"') {
            // Quoted text becomes one literal without its quotes; a quote that is never closed is
            // an error.
            const std::size_t end = model.find('"', pos + 1);
            if (end == std::string_view::npos)
                throw OraError(ora::kDateFormatNotRecognized);
            tokens.push_back({Element::Literal, std::string(model.substr(pos + 1, end - pos - 1))});
            pos = end + 1;
            continue;
        }
        // Any other character stands for itself, one token each. Letters go on to the table, which
        // is how "A.M." is found with its dots.
        if (!ascii::isAlpha(ch) && !ascii::isDigit(ch)) {
            tokens.push_back({Element::Literal, std::string(1, ch)});
            ++pos;
            continue;
        }
        bool matched = false;
        for (const auto& candidate : kElements) {
            const std::string_view name = candidate.name;
            // Skips names longer than the rest of the model, which keeps the comparison below
            // inside its bounds.
            if (model.size() - pos < name.size())
                continue;
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i)
                same = ascii::toUpper(model[pos + i]) == name[i];
            if (!same)
                continue;
            Token token{candidate.element, std::string(model.substr(pos, name.size()))};
            pos += name.size();
            // FF takes one digit from 1 to 9 as its precision. "FF3" is one token with digits 3;
            // in "FF0" the 0 is left over and fails as an unknown element.
            if (candidate.element == Element::Fraction && pos < model.size() && model[pos] >= '1' &&
                model[pos] <= '9') {
                token.digits = model[pos] - '0';
                ++pos;
            }
            tokens.push_back(std::move(token));
            matched = true;
            break;
        }
        if (!matched)
            throw OraError(ora::kDateFormatNotRecognized);
    }
    return tokens;
}

/// A name in the case the model wrote it: "MON" -> JAN, "Mon" -> Jan, "mon" -> jan.
std::string shaped(std::string_view name, const std::string& written)
{
    std::string out(name);
    // The first written letter decides the first letter of the name and the second decides all the
    // rest, so "Month" gives January and "MOnth" gives JANUARY.
    const bool firstUpper = !written.empty() && written[0] >= 'A' && written[0] <= 'Z';
    const bool secondUpper = written.size() > 1 && written[1] >= 'A' && written[1] <= 'Z';
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 ? !firstUpper : !secondUpper)
            out[i] = ascii::toLower(out[i]);
    }
    return out;
}

// Pads with zeros to the width unless fill mode is on: 5 at width 2 gives "05", or "5" under FM.
// The width is a minimum, so longer values are not cut.
std::string number(long long value, int width, bool fill)
{
    char buffer[32];
    if (fill)
        std::snprintf(buffer, sizeof buffer, "%lld", value);
    else
        std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

int dayOfWeek(const DateTimeValue& value)
{
    // 1970-01-01 was a Thursday.
    const long long days = value.epochDay();
    // Gives 0 for Sunday to 6 for Saturday. Day 0 gives (0 + 7 + 4) % 7 = 4, Thursday. The added 7
    // is for days before 1970, where % yields a negative remainder: day -1 gives (-1 + 7 + 4) % 7
    // = 3, Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

// Counts from January 1 of the same year, which is day 1. Taking the difference of two day numbers
// leaves leap years to epochDay: March 1 is 60 in 2010 and 61 in 2012.
int dayOfYear(const DateTimeValue& value)
{
    DateTimeValue first = value;
    first.month = 1;
    first.day = 1;
    return static_cast<int>(value.epochDay() - first.epochDay()) + 1;
}

} // namespace

// The month of the value must lie within 1 to 12, as it indexes the name table unchecked.
std::string DateFormat::format(const DateTimeValue& value, std::string_view model)
{
    std::string out;
    bool fill = false;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = value.hour % 12 == 0 ? 12 : value.hour % 12;
    for (const Token& token : tokenize(model)) {
        switch (token.element) {
        case Element::Literal:
            out += token.text;
            break;
        case Element::FillMode:
            // FM is a switch: a second FM in the model brings the padding back.
            fill = !fill;
            break;
        case Element::Year4:
        case Element::RoundYear4:
            out += number(value.year, 4, fill);
            break;
        case Element::SignedYear4:
            // The sign has a place of its own, blank for years that are not negative: 2010 gives "
            // 2010" and -44 gives "-0044". The year is negated first so that the padding counts
            // digits only.
            out += value.year < 0 ? '-' : ' ';
            out += number(value.year < 0 ? -value.year : value.year, 4, fill);
            break;
        case Element::Year3:
            out += number(value.year % 1000, 3, fill);
            break;
        case Element::Year2:
        case Element::RoundYear2:
            out += number(value.year % 100, 2, fill);
            break;
        case Element::Year1:
            out += number(value.year % 10, 1, fill);
            break;
        case Element::Century:
            // A century ends with its hundredth year: 2000 gives 2099 / 100 = 20 and 2001 gives
            // 2100 / 100 = 21.
            out += number((value.year + 99) / 100, 2, fill);
            break;
        case Element::Quarter:
            // March gives 5 / 3 = 1 and April 6 / 3 = 2.
            out += number((value.month + 2) / 3, 1, fill);
            break;
        case Element::Month:
            out += number(value.month, 2, fill);
            break;
        case Element::MonthName: {
            // Padded with blanks to nine, the length of SEPTEMBER, so that columns line up; fill
            // mode leaves the name at its own length. Day names below follow the same rule with
            // WEDNESDAY.
            std::string name = shaped(kMonths[value.month - 1], token.text);
            if (!fill)
                name.resize(9, ' ');
            out += name;
            break;
        }
        case Element::MonthAbbrev:
            out += shaped(std::string_view(kMonths[value.month - 1]).substr(0, 3), token.text);
            break;
        case Element::DayOfYear:
            out += number(dayOfYear(value), 3, fill);
            break;
        case Element::DayOfMonth:
            out += number(value.day, 2, fill);
            break;
        case Element::DayOfWeek:
            // The model counts Sunday as 1, the helper as 0.
            out += number(dayOfWeek(value) + 1, 1, fill);
            break;
        case Element::DayName: {
            std::string name = shaped(kDays[dayOfWeek(value)], token.text);
            if (!fill)
                name.resize(9, ' ');
            out += name;
            break;
        }
        case Element::DayAbbrev:
            out += shaped(std::string_view(kDays[dayOfWeek(value)]).substr(0, 3), token.text);
            break;
        case Element::Hour24:
            out += number(value.hour, 2, fill);
            break;
        case Element::Hour12:
            out += number(hour12, 2, fill);
            break;
        case Element::Minute:
            out += number(value.minute, 2, fill);
            break;
        case Element::Second:
            out += number(value.second, 2, fill);
            break;
        case Element::SecondsOfDay:
            out += number(value.hour * 3600 + value.minute * 60 + value.second, 5, fill);
            break;
        case Element::Fraction: {
            char buffer[16];
            // All nine digits are written first and then cut from the left, so the fraction is
            // truncated, not rounded: 5000000 nanoseconds are "005000000", and FF3 takes "005".
            // One digit of precision at most keeps the cut within the nine.
            std::snprintf(buffer, sizeof buffer, "%09u", static_cast<unsigned>(value.nanos));
            out.append(buffer, static_cast<std::size_t>(token.digits == 0 ? 9 : token.digits));
            break;
        }
        case Element::Meridian:
            out += shaped(value.hour < 12 ? "AM" : "PM", token.text);
            break;
        case Element::MeridianDots:
            out += shaped(value.hour < 12 ? "A.M." : "P.M.", token.text);
            break;
        case Element::Julian:
            // 2440588 is the Julian day number of 1970-01-01, day 0 of epochDay; parse subtracts
            // the same number.
            out += number(value.epochDay() + 2440588, 7, fill);
            break;
        case Element::Radix:
            out += '.';
            break;
        case Element::ZoneHour: {
            const int zone = value.hasZone ? value.zoneMinutes : 0;
            // The sign comes from the whole offset, not from its hours, so -30 minutes keeps its
            // minus as "-00". The minutes are written without a sign: -330 gives "-05" and "30". A
            // value without a zone counts as offset 0.
            out += zone < 0 ? '-' : '+';
            out += number((zone < 0 ? -zone : zone) / 60, 2, false);
            break;
        }
        case Element::ZoneMinute: {
            const int zone = value.hasZone ? value.zoneMinutes : 0;
            out += number((zone < 0 ? -zone : zone) % 60, 2, false);
            break;
        }
        case Element::ZoneRegion:
            out += formatZoneOffset(value.hasZone ? value.zoneMinutes : 0);
            break;
        }
    }
    return out;
}

// Reads text by the model and returns a checked value or throws an OraError. Parts the model or
// the text leaves out keep their starting values: the caller's year and month, day 1, and the time
// DateTimeValue starts with.
DateTimeValue DateFormat::parse(std::string_view text, std::string_view model, int currentYear, int currentMonth)
{
    DateTimeValue value;
    value.year = currentYear;
    value.month = currentMonth;
    value.day = 1;
    bool pm = false;
    bool twelveHour = false;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    // Reads up to maxDigits digits after any blanks and stops early at the first other character.
    // The limit lets unseparated text work: "20100131" under YYYYMMDD splits into 2010, 01 and 31.
    // At least one digit is required.
    const auto readDigits = [&](int maxDigits) {
        skipBlanks();
        long long result = 0;
        int count = 0;
        while (pos < text.size() && count < maxDigits && ascii::isDigit(text[pos])) {
            result = result * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count == 0)
            throw OraError(ora::kNonNumericCharacter);
        return result;
    };
    // Returns the index of the first name found at the position, in any case, and moves past it.
    // Without a match it returns -1 and has skipped only blanks, so the caller can try again with
    // other names.
    const auto readName = [&](const char* const* names, int count, bool abbreviated) {
        skipBlanks();
        for (int i = 0; i < count; ++i) {
            const std::string_view name = abbreviated ? std::string_view(names[i]).substr(0, 3) : names[i];
            if (text.size() - pos < name.size())
                continue;
            bool same = true;
            for (std::size_t k = 0; k < name.size() && same; ++k)
                same = ascii::toUpper(text[pos + k]) == name[k];
            if (same) {
                pos += name.size();
                return i;
            }
        }
        return -1;
    };
    const auto tokens = tokenize(model);
    for (const Token& token : tokens) {
        // Text may end before the model does: "2010-05" under YYYY-MM-DD stops here after the
        // month and gives May 1.
        if (pos >= text.size() && token.element != Element::FillMode)
            break;
        switch (token.element) {
        // A blank in the model may also match nothing: "DD MON" reads "01JAN".
        case Element::Literal:
            // Punctuation in the model matches any punctuation or blank of the text.
            if (pos < text.size() && !ascii::isAlpha(text[pos]) && !ascii::isDigit(text[pos]))
                ++pos;
            else if (token.text != " ")
                throw OraError(ora::kLiteralMismatch);
            break;
        case Element::FillMode:
            break;
        case Element::Year4:
        case Element::SignedYear4:
        case Element::RoundYear4: {
            // The signed year takes a sign before its digits: "-" for a year before Christ.
            bool negative = false;
            if (token.element == Element::SignedYear4) {
                skipBlanks();
                if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
                    negative = text[pos++] == '-';
            }
            const std::size_t start = pos;
            const long long year = readDigits(4);
            // A year of one or two digits under RRRR gets a fixed century: 07 becomes 2007 and 99
            // becomes 1999. YYYY takes the digits as they are.
            value.year = static_cast<int>(pos - start <= 2 && token.element == Element::RoundYear4
                                              ? (year < 50 ? 2000 + year : 1900 + year)
                                              : year);
            if (negative)
                value.year = -value.year;
            break;
        }
        case Element::Year2:
            // YY stays in the current century: with 2024 as the current year, 75 becomes 2075.
            value.year = currentYear / 100 * 100 + static_cast<int>(readDigits(2));
            break;
        case Element::RoundYear2: {
            const int yy = static_cast<int>(readDigits(2));
            const int century = currentYear / 100;
            const int recent = currentYear % 100;
            // RR picks the century by which half both years fall in. With 2024 as the current
            // year, 30 gives 2030 and 75 gives 1975; with 1999, 30 gives 2030 and 75 gives 1975 as
            // well.
            value.year =
                (yy < 50 ? (recent < 50 ? century : century + 1) : (recent < 50 ? century - 1 : century)) * 100 + yy;
            break;
        }
        case Element::Month: {
            const long long month = readDigits(2);
            if (month < 1 || month > 12)
                throw OraError(1843);
            value.month = static_cast<int>(month);
            break;
        }
        case Element::MonthName:
        case Element::MonthAbbrev: {
            // MONTH tries full names first and then abbreviations, so it reads "JAN" too. The
            // other order would take JAN from "JANUARY" and leave "UARY" for the next element.
            int month = readName(kMonths, 12, token.element == Element::MonthAbbrev);
            if (month < 0)
                month = readName(kMonths, 12, true);
            if (month < 0)
                throw OraError(1843);
            value.month = month + 1;
            break;
        }
        case Element::DayOfMonth:
            value.day = static_cast<int>(readDigits(2));
            break;
        case Element::DayName:
        case Element::DayAbbrev:
            // A day name has to be a known one, but it only moves the position and sets no field.
            if (readName(kDays, 7, token.element == Element::DayAbbrev) < 0)
                throw OraError(ora::kLiteralMismatch);
            break;
        case Element::Hour24:
            value.hour = static_cast<int>(readDigits(2));
            break;
        case Element::Hour12:
            value.hour = static_cast<int>(readDigits(2));
            twelveHour = true;
            break;
        case Element::Minute:
            value.minute = static_cast<int>(readDigits(2));
            break;
        case Element::Second:
            value.second = static_cast<int>(readDigits(2));
            break;
        case Element::SecondsOfDay: {
            // 86399 gives 23:59:59. Five digits can hold more than a day has; 86400 gives hour 24,
            // which the hour check at the end refuses.
            const long long seconds = readDigits(5);
            value.hour = static_cast<int>(seconds / 3600);
            value.minute = static_cast<int>(seconds / 60 % 60);
            value.second = static_cast<int>(seconds % 60);
            break;
        }
        case Element::Fraction: {
            const std::size_t start = pos;
            long long fraction = readDigits(token.digits == 0 ? 9 : token.digits);
            // Missing digits on the right count as zeros: "5" is half a second, so it is
            // multiplied up to 500000000 nanoseconds.
            for (std::size_t digits = pos - start; digits < 9; ++digits)
                fraction *= 10;
            value.nanos = static_cast<std::uint32_t>(fraction);
            break;
        }
        case Element::Meridian:
        case Element::MeridianDots: {
            skipBlanks();
            const char first = pos < text.size() ? ascii::toUpper(text[pos]) : '\0';
            if (first != 'A' && first != 'P')
                throw OraError(ora::kLiteralMismatch);
            // Only remembered here, because the model may put the marker before the hour; the hour
            // is converted after the loop.
            pm = first == 'P';
            pos += token.element == Element::Meridian ? 2 : 4;
            twelveHour = true;
            break;
        }
        case Element::Julian: {
            const long long julian = readDigits(7);
            // Only the date fields are copied, so a time read by earlier elements survives.
            const DateTimeValue day = DateTimeValue::fromEpochSeconds((julian - 2440588) * 86400, 0);
            value.year = day.year;
            value.month = day.month;
            value.day = day.day;
            break;
        }
        // Elements that only format supports, such as Q, CC or DDD, end here. They are refused
        // only when text is left for them, as the loop stops once the text is used up.
        default:
            throw OraError(ora::kDateFormatNotRecognized);
        }
    }
    // Trailing blanks are accepted; anything else the model did not cover is an error.
    skipBlanks();
    if (pos < text.size())
        throw OraError(ora::kDateFormatEndsEarly);
    // A marker or HH demands an hour from 1 to 12, even if HH24 read it. The remainder turns 12
    // into 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is 12 and 1 PM is 13.
    if (twelveHour) {
        if (value.hour < 1 || value.hour > 12)
            throw OraError(1850);
        value.hour = value.hour % 12 + (pm ? 12 : 0);
    }
    if (value.hour > 23)
        throw OraError(1850);
    if (value.minute > 59)
        throw OraError(1851);
    if (value.second > 59)
        throw OraError(1852);
    // There is no year 0: the year before 1 is -1. This also catches a year read as "0000".
    if (value.year == 0 || value.year < -4712)
        throw OraError(1841);
    // The day can be judged only now, since its limit depends on the year and month, which a model
    // such as DD/MM/YYYY reads later.
    if (value.day < 1 || value.day > daysInMonth(value.year, value.month))
        throw OraError(1847);
    if (value.year == 1582 && value.month == 10 && value.day > 4 && value.day < 15)
        throw OraError(1839); // the days the Gregorian calendar skipped
    return value;
}

} // namespace oraemu
