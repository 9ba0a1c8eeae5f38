/*
 * Moves dates and timestamps through one 7-byte buffer bound at construction. The setters let the
 * calendar split a value into fields, which store encodes; the getters undo the same offsets and
 * have the calendar build the value, raising SQLDataCorruption when it returns an error code. The
 * indicator alone tells NULL from a value: setting a null leaves the old bytes in the buffer.
 */
#include "dbi/oracle/BindDate.h"

#include "dbi/Date.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/Timestamp.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "dbi/oracle/Oracle7Statement.h"

namespace dbi {

BindDate::BindDate(Oracle7Statement* statement, const std::wstring& name) : BindVal(statement, name)
{
    bind(buffer_, sizeof buffer_, 12, nullptr);
}

BindDate::~BindDate() = default;

// Both year bytes carry an offset of 100 and the time bytes an offset of 1: 2024-03-05 10:20:30
// becomes 120, 124, 3, 5, 11, 21, 31.
void BindDate::store(int year, int month, int day, int hour, int minute, int second) noexcept
{
    // Century and year of the century by truncating division: Oracle's form for years before 1.
    buffer_[0] = static_cast<unsigned char>(year / 100 + 100);
    // The remainder keeps the sign of the year: -44 gives the bytes 100 and 56, from which the
    // getters compute 0 * 100 - 44.
    buffer_[1] = static_cast<unsigned char>(year % 100 + 100);
    buffer_[2] = static_cast<unsigned char>(month);
    buffer_[3] = static_cast<unsigned char>(day);
    buffer_[4] = static_cast<unsigned char>(hour + 1);
    buffer_[5] = static_cast<unsigned char>(minute + 1);
    buffer_[6] = static_cast<unsigned char>(second + 1);
}

void BindDate::setDate(const Date& value)
{
    if (value.isNull()) {
        indicator_ = -1;
        return;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    GregorianCalendar::getInstance().breakDown(value, year, month, day);
    // A Date brings no time of day here, so midnight is stored, as time bytes 1, 1, 1.
    store(year, month, day, 0, 0, 0);
    indicator_ = 0;
}

void BindDate::setDate(const Timestamp& value)
{
    if (value.isNull()) {
        indicator_ = -1;
        return;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    unsigned nanoseconds = 0;
    GregorianCalendar::getInstance().breakDown(value, statement_->getConnection()->getSessionTZD(), year, month, day,
                                               hour, minute, second, nanoseconds);
    store(year, month, day, hour, minute, second);
    indicator_ = 0;
}

void BindDate::raiseCorrupt(int code) const
{
    throw SQLDataCorruption(std::wstring(L"DBI: ") + GregorianCalendar::getErrorMessage(code), 0, statement_->getSQL(),
                            0, getName(), formatDataDump(12, buffer_, sizeof buffer_, false));
}

Date BindDate::getDate()
{
    if (indicator_ == -1)
        return Date();
    // The bytes promote to int, so the differences may go below zero.
    const int year = (buffer_[0] - 100) * 100 + (buffer_[1] - 100);
    Date date;
    if (const int code = GregorianCalendar::getInstance().makeDate(date, year, buffer_[2], buffer_[3]))
        raiseCorrupt(code);
    return date;
}

Timestamp BindDate::getTimestamp()
{
    if (indicator_ == -1)
        return Timestamp();
    const int year = (buffer_[0] - 100) * 100 + (buffer_[1] - 100);
    const int tzd = statement_->getConnection()->getSessionTZD();
    Timestamp timestamp;
    if (const int code = GregorianCalendar::getInstance().makeTimestamp(
            timestamp, tzd, -tzd, year, buffer_[2], buffer_[3], buffer_[4] - 1, buffer_[5] - 1, buffer_[6] - 1, 0))
        raiseCorrupt(code);
    return timestamp;
}

} // namespace dbi
