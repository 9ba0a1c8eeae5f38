/*
 * Supplies the fixed type code and name of an object table and resolves the owner of its row type
 * through an optional identifier map.
 */
#include "schema/ObjectTable.h"

namespace orvo::schema {

ObjectTable::ObjectTable() = default;

ObjectTable::ObjectTable(const ObjectTable& other) = default;

ObjectTable::~ObjectTable() = default;

std::unique_ptr<TableOfType> ObjectTable::clone() const
{
    return std::make_unique<ObjectTable>(*this);
}

int ObjectTable::getType() const
{
    return tabletype::kObject;
}

const wchar_t* ObjectTable::getTypeName() const
{
    return L"OBJECT";
}

const sql::Identifier& ObjectTable::getObjectTypeOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(objectType_.getSchema(), map);
}

sql::QualifiedName ObjectTable::getObjectTypeQualifiedName(const IdentMap* map) const
{
    // Only the owner goes through the map; the type's name is taken over unchanged.
    return sql::QualifiedName(getObjectTypeOwner(map), objectType_.getName());
}

} // namespace orvo::schema
