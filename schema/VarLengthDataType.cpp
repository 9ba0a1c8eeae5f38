/*
 * Holds a type code with its length and renders both as text. The constructor goes through one
 * check, so an object with a null or negative length never comes into being.
 */
#include "schema/VarLengthDataType.h"

#include "foundation/util/NumberText.h"

#include <stdexcept>

namespace orvo::schema {

VarLengthDataType::VarLengthDataType(int code, const bdt::NInteger& length)
{
    setProperties(code, length);
}

void VarLengthDataType::setProperties(int code, const bdt::NInteger& length)
{
    // Null is tested before the raw value is read, and both tests come before the members are
    // assigned. Length 0 is accepted.
    if (length.isNull() || length.raw() < 0)
        throw std::runtime_error(std::string("VarLengthDataType::setProperties(): Length must not be ") +
                                 (length.isNull() ? "NULL" : "less than zero") + " for variable length data type [ " +
                                 nameForMessage(code) + " ].");
    code_ = code;
    length_ = length;
}

std::unique_ptr<DataType> VarLengthDataType::clone() const
{
    return std::make_unique<VarLengthDataType>(*this);
}

std::wstring VarLengthDataType::getText() const
{
    // BIT of length 1 gives "BIT", while BIT of length 8 gives "BIT (8)". Other types show the
    // length even when it is 1.
    if (code_ == datatype::kBit && length_.raw() == 1)
        return getTypeName(code_);
    return getTypeName(code_) + L" (" + util::decimalText(length_.raw()) + L")";
}

bool VarLengthDataType::equals(const DataType* other) const
{
    const auto* that = dynamic_cast<const VarLengthDataType*>(other);
    return that && code_ == that->code_ && length_ == that->length_;
}

} // namespace orvo::schema
