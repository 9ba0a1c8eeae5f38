// INTERVAL YEAR TO MONTH and INTERVAL DAY TO SECOND with their field ranges.
#pragma once

#include "schema/DataType.h"

namespace orvo::schema {

class IntervalDataType : public DataType {
public:
    /// Interval field codes.
    static constexpr int kYear = 0;
    static constexpr int kMonth = 1;
    static constexpr int kDay = 2;
    static constexpr int kHour = 3;
    static constexpr int kMinute = 4;
    static constexpr int kSecond = 5;

    /// The end field is MONTH for a start of YEAR or MONTH, else SECOND.
    IntervalDataType(int startField, const bdt::NInteger& leadingPrecision, const bdt::NInteger& secondsPrecision);
    IntervalDataType(int startField, const bdt::NInteger& leadingPrecision, int endField,
                     const bdt::NInteger& secondsPrecision);
    IntervalDataType(const IntervalDataType&) = default;

    /// Throws when start is after end or a YEAR/MONTH start has an end after MONTH. A null leading precision
    /// becomes 2, a null seconds precision 6 (null for YEAR TO MONTH); a start outside 0 to 5 changes nothing.
    void setInterval(int startField, const bdt::NInteger& leadingPrecision, int endField,
                     const bdt::NInteger& secondsPrecision);

    std::unique_ptr<DataType> clone() const override;
    std::wstring getText() const override;
    /// 29 for a YEAR or MONTH start, else 30.
    int getDataType() const override;
    int getDataTypeClass() const override { return datatypeclass::kInterval; }
    bool isInterval() const override { return true; }
    /// The leading precision.
    bdt::NInteger getPrecision() const override { return leadingPrecision_; }
    bool equals(const DataType* other) const override;

    bdt::NInteger getSecondsPrecision() const { return secondsPrecision_; }
    int getStartField() const { return startField_; }
    int getEndField() const { return endField_; }

    /// "YEAR" ... "SECOND" indexed by field code, ended by a null entry.
    static const wchar_t* const* getFieldNames();

private:
    int startField_ = kYear;
    int endField_ = kMonth;
    bdt::NInteger leadingPrecision_{2};
    bdt::NInteger secondsPrecision_;
};

} // namespace orvo::schema
