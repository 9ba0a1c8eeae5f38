// An Oracle INTERVAL YEAR TO MONTH value as a signed count of months.
#pragma once

#include <cstdint>
#include <string>

namespace dbi {

class IntervalYearMonth {
public:
    static constexpr std::int32_t kNull = INT32_MIN;

    IntervalYearMonth() noexcept = default;
    /// Reads "[+|-]years[-months]"; empty or blank text gives null. Raises std::runtime_error
    /// "Not a valid year-month interval" for any other text.
    explicit IntervalYearMonth(const wchar_t* text);
    explicit IntervalYearMonth(const std::wstring& text);

    void setNull() noexcept { months_ = kNull; }
    bool isNull() const noexcept { return months_ == kNull; }
    /// Years × 12 + months; 0 when null.
    std::int32_t getTotalMonths() const noexcept { return isNull() ? 0 : months_; }
    std::int32_t getYears() const noexcept { return getTotalMonths() / 12; }
    /// The months beyond whole years, with the sign of the total.
    std::int32_t getMonths() const noexcept { return getTotalMonths() % 12; }

    /// "1-02", "-1-02"; empty when null.
    std::wstring toString() const;

private:
    std::int32_t months_ = kNull;
};

} // namespace dbi
