/*
 * Implements the XMLType kind of table type: copying, a fixed type code and name, and an owner
 * lookup that can apply a rename map.
 */
#include "schema/XmlTypeTable.h"

namespace orvo::schema {

XmlTypeTable::XmlTypeTable() = default;

XmlTypeTable::XmlTypeTable(const XmlTypeTable& other) = default;

XmlTypeTable::~XmlTypeTable() = default;

std::unique_ptr<TableOfType> XmlTypeTable::clone() const
{
    // Runs the defaulted copy constructor, so the four XML fields go along.
    return std::make_unique<XmlTypeTable>(*this);
}

int XmlTypeTable::getType() const
{
    return tabletype::kXmlType;
}

const wchar_t* XmlTypeTable::getTypeName() const
{
    return L"XMLTYPE";
}

const sql::Identifier& XmlTypeTable::getXmlSchemaOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(xmlSchemaOwner_, map);
}

} // namespace orvo::schema
