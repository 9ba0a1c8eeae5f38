/*
 * Decides whether a nested column and another column are the same.
 */
#include "schema/NestedColumnObject.h"

namespace orvo::schema {

bool NestedColumnObject::isSameColumn(const ColumnObject* other, const IdentMap* map) const
{
    if (!other)
        return false;
    if (const auto* nested = dynamic_cast<const NestedColumnObject*>(other))
        return name_.isSame(nested->name_, map);
    // A path such as A.B cannot equal the plain column A.
    if (name_.getMemberCount() != 0)
        return false;
    return name_.getName() == sql::mapIdentifier(other->getName(), map);
}

} // namespace orvo::schema
