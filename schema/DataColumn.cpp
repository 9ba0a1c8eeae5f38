/*
 * Keeps at most one data type per column and accounts for the share held on it. The setters give
 * the old share back and store the new pointer, the copy constructor clones so that the two
 * columns count separately, and the destructor returns what is left. The readers check for a
 * missing type first; getDataType() throws where the others answer a neutral value.
 */
#include "schema/DataColumn.h"

#include <stdexcept>

namespace orvo::schema {

DataColumn::DataColumn(const sql::Identifier& name, DataType* type) : PrimaryColumnObject(name), dataType_(type) {}

DataColumn::DataColumn(const DataColumn& other)
    : PrimaryColumnObject(other), dataType_(other.dataType_ ? other.dataType_->clone().release() : nullptr)
{
}

DataColumn::~DataColumn()
{
    DataType::release(dataType_);
}

void DataColumn::setDataType(DataType* type)
{
    // Releasing a type that is being set again could delete it and leave a dangling pointer.
    if (type == dataType_)
        return;
    DataType::release(dataType_);
    dataType_ = type;
}

void DataColumn::setSharedDataType(const DataType& type)
{
    // The new share first: the type may be the one held already.
    const DataType* shared = type.share();
    DataType::release(dataType_);
    dataType_ = shared;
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
