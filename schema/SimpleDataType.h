// Types without attributes: ROWID, MLSLABEL, LONG, LONG RAW, the LOBs, BFILE, CFILE, BOOLEAN, UNDEFINED.
#pragma once

#include "schema/DataType.h"

namespace orvo::schema {

class SimpleDataType : public DataType {
public:
    /// UNDEFINED.
    SimpleDataType() = default;
    /// Throws std::runtime_error for a code that is not a simple type.
    explicit SimpleDataType(int code);
    SimpleDataType(const SimpleDataType&) = default;

    std::unique_ptr<DataType> clone() const override;
    int getDataType() const override { return code_; }
    int getDataTypeClass() const override { return datatypeclass::kSimple; }
    bool equals(const DataType* other) const override;
    /// Accepts exactly 0, 12, 14, 16 to 22 and 31.
    virtual void setDataType(int code);

private:
    int code_ = datatype::kUndefined;
};

} // namespace orvo::schema
