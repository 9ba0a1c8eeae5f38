/*
 * Converts between year-month text and one signed count of months. Parsing builds the magnitude
 * first and applies the sign last; printing splits the count again and writes the sign once.
 */
#include "dbi/IntervalYearMonth.h"

#include "dbi/DecimalText.h"
#include "dbi/TextScanner.h"

#include <stdexcept>

namespace dbi {

namespace {

[[noreturn]] void throwInvalid()
{
    throw std::runtime_error("Not a valid year-month interval");
}

std::int32_t parseMonths(const wchar_t* text)
{
    TextScanner scanner(text);
    scanner.skipSpace();
    if (scanner.atEnd())
        return IntervalYearMonth::kNull;
    bool negative = false;
    if (!scanner.accept(L'+'))
        negative = scanner.accept(L'-');
    scanner.skipSpace();
    std::int32_t years = 0;
    if (!scanner.readNumber(9, false, years))
        throwInvalid();
    std::int32_t months = 0;
    scanner.skipSpace();
    if (scanner.accept(L'-')) {
        scanner.skipSpace();
        // Twelve or more months are refused, not carried into the years.
        if (!scanner.readNumber(2, false, months) || months > 11)
            throwInvalid();
    }
    scanner.skipSpace();
    if (!scanner.atEnd())
        throwInvalid();
    // Nine digits of years can exceed the 32-bit count of months; such a text is refused.
    const long long total = static_cast<long long>(years) * 12 + months;
    if (total > INT32_MAX)
        throwInvalid();
    // The magnitude is at most INT32_MAX, so a negative total stops at -2147483647 and cannot
    // collide with kNull, which is INT32_MIN.
    return static_cast<std::int32_t>(negative ? -total : total);
}

} // namespace

IntervalYearMonth::IntervalYearMonth(const wchar_t* text) : months_(text ? parseMonths(text) : kNull) {}

IntervalYearMonth::IntervalYearMonth(const std::wstring& text) : months_(parseMonths(text.c_str())) {}

std::wstring IntervalYearMonth::toString() const
{
    std::wstring text;
    if (isNull())
        return text;
    // Division truncates toward zero, so years and months both carry the sign: -14 gives -1 and
    // -2, and negating each prints "-1-02".
    if (months_ < 0) {
        text.push_back(L'-');
        appendDecimal(text, -getYears());
        text.push_back(L'-');
        appendDecimal(text, -getMonths(), 2);
    } else {
        appendDecimal(text, getYears());
        text.push_back(L'-');
        appendDecimal(text, getMonths(), 2);
    }
    return text;
}

} // namespace dbi
