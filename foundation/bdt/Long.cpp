/*
 * Turns the number into decimal text, with null giving empty text.
 */
#include "foundation/bdt/Long.h"

#include "foundation/util/NumberText.h"

namespace bdt {

std::wstring Long::toString() const
{
    return isNull() ? std::wstring() : orvo::util::decimalText(value_);
}

} // namespace bdt
