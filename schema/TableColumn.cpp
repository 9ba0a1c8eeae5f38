#include "schema/TableColumn.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

TableColumn::TableColumn(SchemaObject* table, const sql::Identifier& name, DataType* type, bool nullable)
    : VTColumn(table, name, type, nullable)
{
}

TableColumn::TableColumn(const TableColumn& other) : VTColumn(other), dataDefault_(other.dataDefault_) {}

TableColumn::~TableColumn() = default;

int TableColumn::getObjectType() const
{
    return objtype::kTableColumn;
}

void TableColumn::accept(DbObjectVisitor& visitor)
{
    visitor.visitTableColumn(*this);
}

std::unique_ptr<ColumnObject> TableColumn::clone() const
{
    return std::make_unique<TableColumn>(*this);
}

} // namespace orvo::schema
