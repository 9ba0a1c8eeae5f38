// NUMBER, INTEGER, FLOAT, BINARY_FLOAT and BINARY_DOUBLE.
#pragma once

#include "schema/DataType.h"

namespace orvo::schema {

class NumericDataType final : public DataType {
public:
    /// NUMBER declarations are normalised: NUMBER(*,0) becomes INTEGER and NUMBER(p) becomes FLOAT(p).
    /// Throws std::runtime_error for a non-numeric code or a precision or scale out of range.
    NumericDataType(int code, const bdt::NInteger& precision, const bdt::NInteger& scale, const bdt::NInteger& length);
    NumericDataType(const NumericDataType&) = default;

    std::unique_ptr<DataType> clone() const override;
    std::wstring getText() const override;
    void appendText(std::wstring& text) const override;
    /// The code after normalisation.
    int getDataType() const override { return code_; }
    int getDataTypeClass() const override { return datatypeclass::kNumeric; }
    bool isNumeric() const override { return true; }
    bdt::NInteger getLength() const override { return length_; }
    bdt::NInteger getPrecision() const override { return precision_; }
    bdt::NInteger getScale() const override { return scale_; }
    bool equals(const DataType* other) const override;

private:
    void setProperties(int code, const bdt::NInteger& precision, const bdt::NInteger& scale,
                       const bdt::NInteger& length);

    int code_ = datatype::kNumber;
    bdt::NInteger precision_;
    bdt::NInteger scale_;
    bdt::NInteger length_;
};

} // namespace orvo::schema
