/*
 * Converts the core's names, timestamps and durations into strings for display, and display text
 * back into core types. The identifier form of displayName converts both parts and passes them to
 * the QString form, which does the joining. timestampToString takes its calendar fields from the
 * shared GregorianCalendar instance and leaves the format to the default locale.
 */
#include "app/UiText.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "foundation/sql/Identifier.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/QualMemberName.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace orvo::util {

QString toQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QString toQString(const sql::Identifier& name)
{
    // The length is passed along, so the conversion does not look for a terminator.
    return QString::fromWCharArray(name.data(), static_cast<qsizetype>(name.size()));
}

QString toQString(const schema::QualMemberName& name)
{
    return QString::fromStdWString(name.getDisplayText());
}

std::wstring toStdWString(const QString& text)
{
    return text.toStdWString();
}

sql::Identifier toIdentifier(const QString& text)
{
    return sql::Identifier(text.toStdWString());
}

QString displayName(const sql::Identifier& owner, const sql::Identifier& name)
{
    return displayName(toQString(owner), toQString(name));
}

QString displayName(const QString& owner, const QString& name)
{
    return owner + QStringLiteral(" . ") + name;
}

QString columnNamesText(const schema::ColumnList& columns)
{
    QString text;
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        // The separator goes in before the name is fetched, so a missing column 2 of 3 gives "A, ,
        // C".
        if (id > 1)
            text += QStringLiteral(", ");
        try {
            text += QString::fromStdWString(columns.getColumn(id)->getDisplayText());
        } catch (const std::runtime_error&) {
            // A list still waiting for a column shows the gap empty.
        }
    }
    return text;
}

QString timestampToString(const dbi::Timestamp& timestamp)
{
    if (timestamp.isNull())
        return QString();
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    unsigned nanoseconds = 0;
    const dbi::GregorianCalendar& calendar = dbi::GregorianCalendar::getInstance();
    calendar.breakDownLocal(timestamp, year, month, day, hour, minute, second, nanoseconds);
    QDate date(year, month, day);
    int localDay = 0;
    // A Julian leap day that Qt's proleptic Gregorian calendar lacks: the same day by its number.
    if (!date.isValid() && calendar.toDays(year, month, day, localDay) == 0)
        date = QDate::fromJulianDay(localDay);
    // The fields are local time already; the UTC label keeps Qt from shifting them or meeting a
    // daylight-saving gap. The minimum keeps the milliseconds within QTime's 0 to 999.
    const QDateTime value(date, QTime(hour, minute, second, static_cast<int>(std::min(nanoseconds / 1000000, 999U))),
                          QTimeZone::utc());
    return QLocale().toString(value, QLocale::ShortFormat);
}

QString secondsText(std::uint32_t milliseconds)
{
    char digits[32];
    // Six significant digits: 1500 gives "1.5" and 1234567 gives "1234.57". to_chars writes no
    // terminator, so the length comes from result.ptr.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, milliseconds * 0.001, std::chars_format::general, 6);
    return QString::fromLatin1(digits, result.ptr - digits);
}

} // namespace orvo::util
