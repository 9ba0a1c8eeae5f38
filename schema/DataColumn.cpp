#include "schema/DataColumn.h"

#include <stdexcept>

namespace orvo::schema {

DataColumn::DataColumn(const sql::Identifier& name, DataType* type) : PrimaryColumnObject(name), dataType_(type) {}

DataColumn::DataColumn(const DataColumn& other)
    : PrimaryColumnObject(other), dataType_(other.dataType_ ? other.dataType_->clone() : nullptr)
{
}

DataColumn::~DataColumn() = default;

void DataColumn::setDataType(DataType* type)
{
    if (type != dataType_.get())
        dataType_.reset(type);
}

const DataType& DataColumn::getDataType() const
{
    if (!dataType_)
        throw std::runtime_error("DataColumn::getDataType(): NULL pointer.");
    return *dataType_;
}

int DataColumn::getDataTypeCode() const
{
    return dataType_ ? dataType_->getDataType() : datatype::kUndefined;
}

std::wstring DataColumn::getDataTypeText() const
{
    return dataType_ ? dataType_->getText() : std::wstring();
}

bdt::NInteger DataColumn::getLength() const
{
    return dataType_ ? dataType_->getLength() : bdt::NInteger();
}

bdt::NInteger DataColumn::getScale() const
{
    return dataType_ ? dataType_->getScale() : bdt::NInteger();
}

bool DataColumn::isUserDefinedType() const
{
    return dataType_ && dataType_->isUserDefined();
}

} // namespace orvo::schema
