/*
 * Turns a data column into a cluster key column by changing its type code, its visitor operation
 * and the class that clone() makes.
 */
#include "schema/ClusterColumn.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

ClusterColumn::ClusterColumn(const sql::Identifier& name, DataType* type) : DataColumn(name, type) {}

ClusterColumn::ClusterColumn(const ClusterColumn& other) = default;

ClusterColumn::~ClusterColumn() = default;

int ClusterColumn::getObjectType() const
{
    return objtype::kClusterColumn;
}

void ClusterColumn::accept(DbObjectVisitor& visitor)
{
    visitor.visitClusterColumn(*this);
}

std::unique_ptr<ColumnObject> ClusterColumn::clone() const
{
    // The copy constructor is defaulted, so DataColumn's copying decides what the clone carries.
    return std::make_unique<ClusterColumn>(*this);
}

} // namespace orvo::schema
