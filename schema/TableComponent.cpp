/*
 * Answers a component's questions about its schema and table by passing them on to the linked
 * table, with empty results while there is no link.
 */
#include "schema/TableComponent.h"

#include "schema/Table.h"

namespace orvo::schema {

TableComponent::TableComponent(const TableComponent& other) : DbObject(other), table_(nullptr) {}

TableComponent::~TableComponent() = default;

const sql::Identifier& TableComponent::getSchemaName(const IdentMap* map) const
{
    // The function returns a reference, so the fallback must be an object that outlives the call.
    return table_ ? table_->getSchemaName(map) : sql::EMPTY();
}

const sql::Identifier& TableComponent::getTableName() const
{
    return table_ ? table_->getName() : sql::EMPTY();
}

sql::QualifiedName TableComponent::getTableQualifiedName(const IdentMap* map) const
{
    return table_ ? table_->getQualifiedName(map) : sql::QualifiedName();
}

} // namespace orvo::schema
