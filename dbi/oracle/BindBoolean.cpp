/*
 * Binds one 32-bit integer at construction and passes booleans through it, with the indicator
 * marking NULL.
 */
#include "dbi/oracle/BindBoolean.h"

namespace dbi {

BindBoolean::BindBoolean(Oracle7Statement* statement, const std::wstring& name) : BindVal(statement, name)
{
    bind(&value_, sizeof value_, 3, nullptr);
}

BindBoolean::~BindBoolean() = default;

void BindBoolean::setBoolean(bool value)
{
    value_ = value ? 1 : 0;
    indicator_ = 0;
}

bool BindBoolean::getBoolean()
{
    // NULL reads as false.
    return indicator_ != -1 && value_ != 0;
}

} // namespace dbi
