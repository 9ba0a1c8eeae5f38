// Turns dates and timestamps into text; the default calendar serves every timestamp text.
#pragma once

#include <memory>
#include <string>

namespace dbi {

class Date;
class Timestamp;

class Calendar {
public:
    virtual ~Calendar();

    /// A new calendar of the same kind, with the same default formats.
    virtual std::unique_ptr<Calendar> clone() const = 0;
    /// Writes the text and its NUL into buffer and returns the number of characters; a null
    /// date writes the empty text, and a null format selects the default date format.
    virtual unsigned format(wchar_t* buffer, unsigned size, const Date* date, const wchar_t* format) const = 0;
    /// As for a date, shown at the timestamp's own displacement.
    virtual unsigned format(wchar_t* buffer, unsigned size, const Timestamp* timestamp,
                            const wchar_t* format) const = 0;

    void setDateFormat(const std::wstring& format) { dateFormat_ = format; }
    void setTimestampFormat(const std::wstring& format) { timestampFormat_ = format; }
    const std::wstring& getDateFormat() const noexcept { return dateFormat_; }
    const std::wstring& getTimestampFormat() const noexcept { return timestampFormat_; }

    /// The timestamp text, at most 254 characters.
    std::wstring format(const Timestamp& timestamp, const wchar_t* format) const;

    /// The process-wide Gregorian calendar.
    static Calendar& getDefault();

protected:
    Calendar() = default;
    Calendar(const Calendar& other) = default;
    Calendar& operator=(const Calendar& other) = default;

private:
    std::wstring dateFormat_;
    std::wstring timestampFormat_;
};

} // namespace dbi
