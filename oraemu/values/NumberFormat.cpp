/*
 * Writes a number as text under a format model. The model is read left to right into flags and two
 * digit patterns, one before the point and one after it. The number's digits are then split,
 * rounded to the length of the fraction pattern and laid into the integer pattern from the right,
 * and the sign is added last. A model with X takes its own path and returns hexadecimal text. A
 * number too wide for the model comes back as '#' characters.
 */
#include "oraemu/values/NumberFormat.h"

#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"

namespace oraemu {

namespace {

/// Splits the positional text of a number into its integer and fraction digits.
void digitsOf(const OracleNumber& number, std::string& integer, std::string& fraction)
{
    std::string text = number.toText();
    if (!text.empty() && text[0] == '-')
        text.erase(0, 1);
    const std::size_t point = text.find('.');
    // Without a point, find returns npos and substr takes the whole text as integer digits.
    integer = text.substr(0, point);
    fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
}

/// Rounds the fraction to the given digits, half away from zero, carrying into the integer.
void roundTo(std::string& integer, std::string& fraction, std::size_t digits)
{
    // A short fraction is padded with zeros, so the caller gets exactly the requested digits
    // either way.
    if (fraction.size() <= digits) {
        fraction.append(digits - fraction.size(), '0');
        return;
    }
    const bool up = fraction[digits] >= '5';
    fraction.resize(digits);
    if (!up)
        return;
    // Joining both parts lets a carry cross the point. For 9.96 and one digit, the joined 99 turns
    // into 00, and the 1 put in front gives 10 and 0.
    std::string all = integer + fraction;
    std::size_t i = all.size();
    while (i > 0) {
        --i;
        if (all[i] == '9') {
            all[i] = '0';
            continue;
        }
        ++all[i];
        break;
    }
    // A 0 in front here means the carry ran off the left end, since a digit that was incremented
    // cannot be 0.
    if (i == 0 && all[0] == '0')
        all.insert(all.begin(), '1');
    integer = all.substr(0, all.size() - digits);
    fraction = all.substr(all.size() - digits);
}

} // namespace

std::string NumberFormat::format(const OracleNumber& number, std::string_view model)
{
    bool fill = false;
    // Set by an S that opens the model or directly follows an opening FM; an S elsewhere puts the
    // sign after the digits.
    bool leadingSign = false;
    bool trailingSign = false;
    bool trailingMinus = false;
    std::string integerPattern;
    std::string fractionPattern;
    bool afterPoint = false;
    int hexDigits = 0;
    bool hexLower = false;
    std::size_t pos = 0;
    while (pos < model.size()) {
        const char ch = ascii::toUpper(model[pos]);
        const char next = pos + 1 < model.size() ? ascii::toUpper(model[pos + 1]) : '\0';
        if (ch == 'F' && next == 'M') {
            fill = true;
            pos += 2;
        } else if (ch == 'M' && next == 'I' && pos + 2 == model.size()) {
            trailingMinus = true;
            pos += 2;
        } else if (ch == 'S') {
            (pos == 0 || (fill && pos == 2) ? leadingSign : trailingSign) = true;
            ++pos;
        } else if (ch == 'X') {
            hexLower = model[pos] == 'x';
            ++hexDigits;
            ++pos;
        } else if (ch == '9' || ch == '0') {
            (afterPoint ? fractionPattern : integerPattern) += ch;
            ++pos;
        } else if ((ch == ',' || ch == 'G') && !afterPoint) {
            // G is stored as a comma too, because the digit loop below tests for that character
            // alone.
            integerPattern += ',';
            ++pos;
        } else if ((ch == '.' || ch == 'D') && !afterPoint) {
            afterPoint = true;
            ++pos;
        } else {
            throw OraError(ora::kInvalidNumberFormat);
        }
    }
    std::string integer;
    std::string fraction;
    digitsOf(number, integer, fraction);
    const bool negative = number.isNegative() && !number.isZero();
    if (hexDigits > 0) {
        // Zeros in the model count towards the width and ask for zero padding. 255 with "0XXX" has
        // width 4, giving "00FF" with one blank in front, or without the blank under FM.
        const int width = hexDigits + static_cast<int>(integerPattern.size());
        roundTo(integer, fraction, 0);
        const auto value = OracleNumber::parse(integer.empty() ? "0" : integer)->toInt64();
        std::string hex;
        if (value && !negative) {
            unsigned long long v = static_cast<unsigned long long>(*value);
            do {
                hex.insert(hex.begin(), (hexLower ? "0123456789abcdef" : "0123456789ABCDEF")[v % 16]);
                v /= 16;
            } while (v != 0);
        }
        if (hex.empty() || static_cast<int>(hex.size()) > width)
            return std::string(static_cast<std::size_t>(width + 1), '#');
        if (!integerPattern.empty())
            hex.insert(hex.begin(), static_cast<std::size_t>(width) - hex.size(), '0');
        return fill ? hex : std::string(static_cast<std::size_t>(width + 1) - hex.size(), ' ') + hex;
    }
    roundTo(integer, fraction, fractionPattern.size());
    // A lone zero must not occupy a digit slot, so 0.5 with "9.9" shows no digit before the point.
    if (integer == "0")
        integer.clear();
    // Digits fill the integer pattern from the right; a 0 in the pattern shows leading zeros from there on.
    std::size_t digitSlots = 0;
    for (const char p : integerPattern)
        digitSlots += p != ',';
    // The '#' text covers the patterns, the sign and the point if there is one: 1234 with "999"
    // gives four.
    if (integer.size() > digitSlots)
        return std::string(integerPattern.size() + fractionPattern.size() + (afterPoint ? 2 : 1), '#');
    // Slots before lead have no digit of their own. For 45 with "0999" lead is 2, and the 0 in the
    // pattern turns both of those slots into zeros, giving "0045".
    const std::size_t lead = digitSlots - integer.size();
    std::string body;
    bool zeros = false;
    bool started = false;
    std::size_t slot = 0;
    for (const char p : integerPattern) {
        // A separator before the first shown digit becomes a blank to hold its column, or nothing
        // under FM.
        if (p == ',') {
            if (started)
                body += ',';
            else if (!fill)
                body += ' ';
            continue;
        }
        zeros = zeros || p == '0';
        char digit = ' ';
        if (slot >= lead)
            digit = integer[slot - lead];
        else if (zeros)
            digit = '0';
        started = started || digit != ' ';
        if (digit != ' ' || !fill)
            body += digit;
        ++slot;
    }
    if (afterPoint) {
        body += '.';
        body += fraction;
        if (fill) {
            // FM drops the trailing zeros that 9 would allow.
            std::size_t keep = body.size();
            // Stops at the first 0 in the pattern or nonzero digit: 1.5 gives "1.5" with "FM9.99"
            // but "1.50" with "FM9.90". The point itself stays.
            for (std::size_t i = fractionPattern.size(); i > 0; --i) {
                if (fractionPattern[i - 1] == '9' && body[keep - 1] == '0')
                    --keep;
                else
                    break;
            }
            body.resize(keep);
        }
    } else if (body.find_first_not_of(' ') == std::string::npos) {
        // A zero value with only 9s in the model has no digit yet, so one 0 goes into the last
        // place.
        if (body.empty())
            body = "0";
        else
            body.back() = '0';
    }
    if (leadingSign)
        return std::string(negative ? "-" : "+") + (fill ? body.substr(body.find_first_not_of(' ')) : body);
    if (trailingSign)
        return body + (negative ? "-" : "+");
    if (trailingMinus)
        return body + (negative ? "-" : (fill ? "" : " "));
    if (fill) {
        const std::size_t first = body.find_first_not_of(' ');
        body = first == std::string::npos ? std::string() : body.substr(first);
        return (negative ? "-" : "") + body;
    }
    // The sign takes the place before the first digit.
    const std::size_t first = body.find_first_not_of(' ');
    const std::string sign = negative ? "-" : " ";
    if (first == std::string::npos || first == 0)
        return sign + body;
    return body.substr(0, first - 1) + sign + body.substr(first);
}

} // namespace oraemu
