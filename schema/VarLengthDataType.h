// Types with a length only: RAW, UROWID, BIT and BIT VARYING.
#pragma once

#include "schema/DataType.h"

namespace orvo::schema {

class VarLengthDataType : public DataType {
public:
    /// Throws std::runtime_error for a null or negative length; the code is not checked.
    VarLengthDataType(int code, const bdt::NInteger& length);
    VarLengthDataType(const VarLengthDataType&) = default;

    std::unique_ptr<DataType> clone() const override;
    /// "BIT" for BIT of length 1, else the name and the length.
    std::wstring getText() const override;
    int getDataType() const override { return code_; }
    int getDataTypeClass() const override { return datatypeclass::kVarLength; }
    bdt::NInteger getLength() const override { return length_; }
    bool equals(const DataType* other) const override;

private:
    void setProperties(int code, const bdt::NInteger& length);

    int code_ = datatype::kUndefined;
    bdt::NInteger length_{0};
};

} // namespace orvo::schema
