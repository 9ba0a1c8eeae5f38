// A plain column that owns a data type (table, view and cluster columns).
#pragma once

#include "schema/DataType.h"
#include "schema/PrimaryColumnObject.h"

#include <memory>

namespace orvo::schema {

class DataColumn : public PrimaryColumnObject {
public:
    ~DataColumn() override;

    /// Deletes the type held before and takes ownership of the new one.
    void setDataType(DataType* type);
    /// std::runtime_error when the column has no type.
    const DataType& getDataType() const;

    // Readers that answer neutral values for a column without a type.
    int getDataTypeCode() const;
    std::wstring getDataTypeText() const;
    bdt::NInteger getLength() const;
    bdt::NInteger getScale() const;
    bool isUserDefinedType() const;
    bool hasNoDataType() const { return !dataType_; }

protected:
    /// Column ID 0; takes ownership of the type, which may be null.
    DataColumn(const sql::Identifier& name, DataType* type);
    /// Copies ID and name and clones the type.
    DataColumn(const DataColumn& other);
    DataColumn& operator=(const DataColumn&) = delete;

private:
    std::unique_ptr<DataType> dataType_;
};

} // namespace orvo::schema
