// A plain column that owns a data type (table, view and cluster columns).
#pragma once

#include "schema/DataType.h"
#include "schema/PrimaryColumnObject.h"

namespace orvo::schema {

class DataColumn : public PrimaryColumnObject {
public:
    ~DataColumn() override;

    /// Gives back the type held before (DataType::release) and takes ownership of the new one.
    void setDataType(DataType* type);
    /// Gives back the type held before and holds a share of the given one, which other columns may hold too.
    void setSharedDataType(const DataType& type);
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
    /// One share of the type (DataType::share), or null.
    const DataType* dataType_;
};

} // namespace orvo::schema
