/*
 * Ties trigger columns into the generic column handling: they report their own object type,
 * dispatch to their own visitor method and clone as ColumnObject.
 */
#include "schema/TriggerColumn.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

int TriggerColumn::getObjectType() const
{
    return objtype::kTriggerColumn;
}

void TriggerColumn::accept(DbObjectVisitor& visitor)
{
    visitor.visitTriggerColumn(*this);
}

std::unique_ptr<ColumnObject> TriggerColumn::clone() const
{
    return std::make_unique<TriggerColumn>(*this);
}

} // namespace orvo::schema
