/*
 * Fetches date-time values in their stored form and splits them into fields with decode(), which
 * checks only the length. GregorianCalendar then checks the fields and builds the result; both its
 * error codes and its exceptions become corruption errors. The column type decides how the stored
 * clock time is shifted between zones, and getString formats what getTimestamp returns.
 */
#include "dbi/oracle/ResultSetDATETIMEColumn.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/SQLException.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "dbi/oracle/Oracle7ResultSet.h"
#include "dbi/oracle/Oracle7Statement.h"

namespace dbi {

namespace {

constexpr int kDate = 12;
constexpr int kTimestampTz = 181;
constexpr int kTimestampLtz = 231;
// Each form extends the one before: 7 bytes reach down to the second, 4 more hold the nanoseconds
// and 2 more the zone.
constexpr unsigned kDateBytes = 7;
constexpr unsigned kTimestampBytes = 11;
constexpr unsigned kTimestampTzBytes = 13;

} // namespace

/// The fields of the stored bytes, before any validation.
struct ResultSetDATETIMEColumn::Fields {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    unsigned nanoseconds;
    /// Seconds east of UTC of a TIMESTAMP WITH TIME ZONE.
    int zone;
};

ResultSetDATETIMEColumn::~ResultSetDATETIMEColumn() = default;

void ResultSetDATETIMEColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), getSize(), getType());
}

// Call it only after isNull() has returned false. The fields may still be out of range, so they
// must go through the calendar before use.
ResultSetDATETIMEColumn::Fields ResultSetDATETIMEColumn::decode() const
{
    const unsigned char* bytes = rowData();
    const unsigned length = rowLength();
    // Fewer bytes than the type's form would leave fields unread; such a value is no date.
    if (length < (getType() == kTimestampTz ? kTimestampTzBytes : kDateBytes))
        raiseCorruption(L"DBI: Error on retrieval of date-time data-type. Invalid length.", false);
    Fields fields{};
    // Century and year of the century are each stored plus 100: bytes 120 and 124 give 12000 + 124
    // - 10100 = 2024.
    fields.year = bytes[0] * 100 + bytes[1] - 10100;
    fields.month = bytes[2];
    fields.day = bytes[3];
    // Hour, minute and second are stored plus one, so midnight is 1, 1, 1.
    fields.hour = bytes[4] - 1;
    fields.minute = bytes[5] - 1;
    fields.second = bytes[6] - 1;
    // A timestamp may arrive in the 7-byte form; its nanoseconds then stay 0 from the
    // initialisation above.
    if (getType() != kDate && length >= kTimestampBytes)
        fields.nanoseconds = (static_cast<unsigned>(bytes[7]) << 24) | (static_cast<unsigned>(bytes[8]) << 16) |
                             (static_cast<unsigned>(bytes[9]) << 8) | bytes[10];
    // The hour is stored plus 20 and the minute plus 60, together 75600 seconds. Bytes 25 and 90
    // give 90000 + 5400 - 75600 = 19800, which is +5:30.
    if (getType() == kTimestampTz)
        fields.zone = bytes[11] * 3600 + bytes[12] * 60 - 75600;
    return fields;
}

Timestamp ResultSetDATETIMEColumn::getTimestamp()
{
    if (isNull())
        return {};
    const Fields fields = decode();
    Oracle7Connection& connection = *resultSet_.getOracleStatement()->getConnection();
    // tzd is the displacement the result carries, and offset shifts the stored clock time to UTC.
    // WITH TIME ZONE fields are already in UTC and keep offset 0. With a session at +2:00, a DATE
    // of 10:00 gets offset -7200, which is 08:00 UTC.
    int tzd = 0;
    int offset = 0;
    switch (getType()) {
    case kTimestampTz:
        tzd = fields.zone;
        break;
    case kTimestampLtz:
        tzd = connection.getSessionTZD();
        offset = -connection.getServerTZD();
        break;
    default:
        tzd = connection.getSessionTZD();
        offset = -tzd;
        break;
    }
    Timestamp timestamp;
    int code = 0;
    try {
        code = GregorianCalendar::getInstance().makeTimestamp(timestamp, tzd, offset, fields.year, fields.month,
                                                              fields.day, fields.hour, fields.minute, fields.second,
                                                              fields.nanoseconds);
    } catch (const SQLException& error) {
        // A displacement or an instant outside the supported range: the bytes are bad.
        raiseCorruption(L"DBI: " + error.getMessage(), false);
    }
    if (code != 0)
        raiseCorruption(std::wstring(L"DBI: ") + GregorianCalendar::getErrorMessage(code), false);
    return timestamp;
}

Date ResultSetDATETIMEColumn::getDate()
{
    if (isNull())
        return {};
    const Fields fields = decode();
    const GregorianCalendar& calendar = GregorianCalendar::getInstance();
    Date date;
    int code = 0;
    try {
        // The zoned types must be shifted before the time is dropped, because the shift can change
        // the day: 23:30 stored with zone +1:00 belongs to the next day. DATE and TIMESTAMP use
        // their stored day as it is.
        if (getType() == kTimestampTz || getType() == kTimestampLtz) {
            int offset = fields.zone;
            if (getType() == kTimestampLtz) {
                Oracle7Connection& connection = *resultSet_.getOracleStatement()->getConnection();
                // Goes from the server's clock straight to the session's: server at 0 and session
                // at 7200 move 23:00 to 01:00 of the next day.
                offset = connection.getSessionTZD() - connection.getServerTZD();
            }
            Timestamp timestamp;
            // Displacement 0 keeps the shifted clock time as it is, so the day taken from get() is
            // the local one.
            code = calendar.makeTimestamp(timestamp, 0, offset, fields.year, fields.month, fields.day, fields.hour,
                                          fields.minute, fields.second, fields.nanoseconds);
            if (code == 0) {
                int day = 0;
                int seconds = 0;
                unsigned nanoseconds = 0;
                timestamp.get(day, seconds, nanoseconds);
                date = Date(day);
            }
        } else {
            code = calendar.makeDate(date, fields.year, fields.month, fields.day);
        }
    } catch (const SQLException& error) {
        raiseCorruption(L"DBI: " + error.getMessage(), false);
    }
    if (code != 0)
        raiseCorruption(std::wstring(L"DBI: ") + GregorianCalendar::getErrorMessage(code), false);
    return date;
}

std::wstring ResultSetDATETIMEColumn::getString()
{
    if (isNull())
        return {};
    return getTimestamp().toString();
}

} // namespace dbi
