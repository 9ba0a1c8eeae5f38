// The Julian calendar up to 1582-10-04 and the Gregorian calendar from 1582-10-15.
#pragma once

#include "dbi/Calendar.h"

#include <cstdint>
#include <ctime>

namespace dbi {

class Date;
class Timestamp;

/// Years are historical: -4713 to 9999, no year 0 (1 BC is -1). Validating operations return
/// an error code: 0 success, 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second.
class GregorianCalendar : public Calendar {
public:
    GregorianCalendar();
    GregorianCalendar(const GregorianCalendar& other);
    ~GregorianCalendar() override;

    /// The one calendar of the process, created on first use.
    static GregorianCalendar& getInstance();

    std::unique_ptr<Calendar> clone() const override;
    unsigned format(wchar_t* buffer, unsigned size, const Date* date, const wchar_t* format) const override;
    unsigned format(wchar_t* buffer, unsigned size, const Timestamp* timestamp, const wchar_t* format) const override;
    using Calendar::format;

    /// Reads ISO 8601 text ("2024-03-05T10:20:30.25+01:00", or a date alone at midnight UTC);
    /// empty text gives null. Raises SQLException for any other text.
    Timestamp parseTimestamp(const wchar_t* text) const;

    /// The message of an error code; empty outside 0 to 6.
    static const wchar_t* getErrorMessage(int code) noexcept;

    int julianCalendarToDays(int year, int month, int day) const noexcept;
    int gregorianCalendarToDays(int year, int month, int day) const noexcept;
    /// Validates and converts; the eleven dates 1582-10-05 to 1582-10-14 do not exist (code 3).
    int toDays(int year, int month, int day, int& days) const noexcept;
    /// Day numbers of 0 and below give -4713-01-01.
    void toDate(int days, int& year, int& month, int& day) const noexcept;

    bool isLeapYear(int year) const noexcept;
    /// 0 for a month outside 1 to 12.
    int daysInMonth(int year, int month) const noexcept;
    /// 1 for January 1.
    int dayOfYear(int days) const noexcept;
    /// The day number of the last day of that day's month.
    int lastDayOfMonth(int days) const noexcept;
    /// The day the given number of months later; the last day of a month stays the last day.
    int addMonths(int months, int days) const;
    /// Days (1 to 7) from one day of the week to the next target day, both 1 to 7.
    int nextWeekDay(int weekday, int target) const;

    int timeToSeconds(int hour, int minute, int second, int& seconds) const noexcept;
    /// Seconds outside 0 to 86399 are taken as 86399.
    void secondsToTime(int seconds, int& hour, int& minute, int& second) const noexcept;

    int makeDate(Date& date, int year, int month, int day) const;
    /// The instant is the given time plus offset seconds; tzd is the displacement kept.
    int makeTimestamp(Timestamp& timestamp, int tzd, int offset, int year, int month, int day, int hour, int minute,
                      int second, unsigned nanoseconds) const;
    /// As above, raising SQLException with the error code's message.
    Timestamp makeTimestamp(int tzd, int offset, int year, int month, int day, int hour, int minute, int second,
                            unsigned nanoseconds) const;
    /// A C tm read as year + 1900 and month + 1.
    Timestamp fromTm(const std::tm& time, int tzd, int offset) const;

    void breakDown(const Date& date, int& year, int& month, int& day) const noexcept;
    /// The instant shifted by offset seconds.
    void breakDown(const Timestamp& timestamp, int offset, int& year, int& month, int& day, int& hour, int& minute,
                   int& second, unsigned& nanoseconds) const noexcept;
    /// The local time of the timestamp's own displacement.
    void breakDown(const Timestamp& timestamp, int& year, int& month, int& day, int& hour, int& minute, int& second,
                   unsigned& nanoseconds) const noexcept;
    /// The process's local standard time (no daylight saving).
    void breakDownLocal(const Timestamp& timestamp, int& year, int& month, int& day, int& hour, int& minute,
                        int& second, unsigned& nanoseconds) const noexcept;

    /// The same breakdowns as C tm values, with weekday, day of the year and the runtime's
    /// daylight flag.
    std::tm toTm(const Date& date) const noexcept;
    std::tm toTm(const Timestamp& timestamp, int offset) const noexcept;
    std::tm toTm(const Timestamp& timestamp) const noexcept;
    std::tm toTmLocal(const Timestamp& timestamp) const noexcept;

private:
    int dateToDays(int year, int month, int day) const noexcept;
    void localDay(const Timestamp& timestamp, int offset, int& day, int& seconds) const noexcept;
    std::tm makeTm(int day, int seconds) const noexcept;

    int daysPriorCutover_;
    int skippedDays_;
    int cutoverYear_;
    int cutoverMonth_;
    int cutoverDay_;
};

} // namespace dbi
