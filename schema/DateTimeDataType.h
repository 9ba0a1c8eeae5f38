// DATE, TIME and TIMESTAMP with their time-zone variants.
#pragma once

#include "schema/DataType.h"

namespace orvo::schema {

class DateTimeDataType : public DataType {
public:
    /// DATE.
    DateTimeDataType() = default;
    /// DATE ignores the precision; the others store it, null becoming 6. Throws for a code outside 23 to 28.
    DateTimeDataType(int code, const bdt::NInteger& precision);
    DateTimeDataType(const DateTimeDataType&) = default;

    std::unique_ptr<DataType> clone() const override;
    std::wstring getText() const override;
    int getDataType() const override { return code_; }
    int getDataTypeClass() const override { return datatypeclass::kDateTime; }
    bool isDateTime() const override { return true; }
    /// The fractional-second precision; null for DATE.
    bdt::NInteger getPrecision() const override { return precision_; }
    bool equals(const DataType* other) const override;

private:
    int code_ = datatype::kDate;
    bdt::NInteger precision_;
};

} // namespace orvo::schema
