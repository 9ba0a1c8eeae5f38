/*
 * Holds a type that is nothing but a code, which setDataType checks for the converting constructor
 * and for later changes alike.
 */
#include "schema/SimpleDataType.h"

#include <stdexcept>

namespace orvo::schema {

SimpleDataType::SimpleDataType(int code)
{
    // Called in the constructor, so this class's own check runs.
    SimpleDataType::setDataType(code);
}

std::unique_ptr<DataType> SimpleDataType::clone() const
{
    return std::make_unique<SimpleDataType>(*this);
}

// The cast gives null for a null argument or another class, so both compare unequal.
bool SimpleDataType::equals(const DataType* other) const
{
    const auto* that = dynamic_cast<const SimpleDataType*>(other);
    return that && code_ == that->code_;
}

void SimpleDataType::setDataType(int code)
{
    const bool simple = code == datatype::kUndefined || code == datatype::kRowid || code == datatype::kMlsLabel ||
                        (code >= datatype::kLong && code <= datatype::kCFile) || code == datatype::kBoolean;
    if (!simple)
        throw std::runtime_error("SimpleDataType::setDataType(): data type " + nameForMessage(code) +
                                 " is not a simple data type.");
    // Reached only by an accepted code; after a throw, as for 15, the former code stays.
    code_ = code;
}

} // namespace orvo::schema
