/*
 * Gives a view's column its object type, visitor call and copy; the shared column data lives in
 * the base.
 */
#include "schema/ViewColumn.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

ViewColumn::ViewColumn(SchemaObject* view, const sql::Identifier& name, DataType* type, bool nullable)
    : VTColumn(view, name, type, nullable)
{
}

ViewColumn::ViewColumn(const ViewColumn& other) = default;

ViewColumn::~ViewColumn() = default;

int ViewColumn::getObjectType() const
{
    return objtype::kViewColumn;
}

void ViewColumn::accept(DbObjectVisitor& visitor)
{
    visitor.visitViewColumn(*this);
}

// The clone has no owner; ViewImpl's copy constructor shows the setOwner() call that must follow.
std::unique_ptr<ColumnObject> ViewColumn::clone() const
{
    return std::make_unique<ViewColumn>(*this);
}

} // namespace orvo::schema
