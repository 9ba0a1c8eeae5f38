/*
 * Implements a table's column on top of VTColumn, adding the default text and the lookup of its
 * place in a cluster key. That lookup goes from the column to its owner, the owner's organisation
 * and then the cluster's column list.
 */
#include "schema/TableColumn.h"

#include "schema/DbObjectVisitor.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"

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

unsigned TableColumn::getClusterKeyPosition() const
{
    const auto* table = dynamic_cast<const Table*>(getOwner());
    if (table == nullptr || table->getOrganizationType() != 2) {
        return 0;
    }
    const auto* clustered = dynamic_cast<const TableOrgClustered*>(table->getOrganization());
    // Matched by name: for cluster columns REGION, DEPT, a column named DEPT gives 2.
    return clustered == nullptr ? 0 : clustered->getClusterColumns().getColumnID(getName());
}

} // namespace orvo::schema
