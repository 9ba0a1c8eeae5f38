/*
 * Supplies a table type with no data members of its own: a fixed code and name, and a clone() that
 * goes through the copy constructor.
 */
#include "schema/RelationalTable.h"

namespace orvo::schema {

RelationalTable::RelationalTable() = default;

RelationalTable::RelationalTable(const RelationalTable& other) = default;

RelationalTable::~RelationalTable() = default;

std::unique_ptr<TableOfType> RelationalTable::clone() const
{
    return std::make_unique<RelationalTable>(*this);
}

int RelationalTable::getType() const
{
    return tabletype::kRelational;
}

const wchar_t* RelationalTable::getTypeName() const
{
    return L"RELATIONAL";
}

} // namespace orvo::schema
