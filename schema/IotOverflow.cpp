/*
 * Defines the special members out of line and builds clone() on the defaulted copy constructor.
 */
#include "schema/IotOverflow.h"

namespace orvo::schema {

IotOverflow::IotOverflow() = default;

IotOverflow::IotOverflow(const IotOverflow& other) = default;

IotOverflow::~IotOverflow() = default;

std::unique_ptr<IotOverflow> IotOverflow::clone() const
{
    return std::make_unique<IotOverflow>(*this);
}

} // namespace orvo::schema
