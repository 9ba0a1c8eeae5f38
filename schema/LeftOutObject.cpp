/*
 * Orders left-out objects by owner, then name, then kind. Two entries equal in all three are
 * duplicates to the set, even when their reasons differ.
 */
#include "schema/LeftOutObject.h"

namespace orvo::schema {

bool LeftOutObjectLess::operator()(const LeftOutObject& lhs, const LeftOutObject& rhs) const
{
    if (lhs.owner != rhs.owner)
        return lhs.owner < rhs.owner;
    if (lhs.name != rhs.name)
        return lhs.name < rhs.name;
    return lhs.kind < rhs.kind;
}

} // namespace orvo::schema
