/*
 * Gives decimal text for the value, and empty text for null (INT32_MIN).
 */
#include "foundation/bdt/NInteger.h"

#include "foundation/util/NumberText.h"

namespace bdt {

std::wstring NInteger::toString() const
{
    return isNull() ? std::wstring() : orvo::util::decimalText(value_);
}

} // namespace bdt
