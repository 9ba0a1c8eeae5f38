/*
 * Implements the nested-table kind of organisation: the constructor hands the base its kind code,
 * and clone() copies the object with its SECONDARY flag.
 */
#include "schema/TableOrgNested.h"

namespace orvo::schema {

TableOrgNested::TableOrgNested() : TableOrg(tableorg::kNested) {}

TableOrgNested::TableOrgNested(const TableOrgNested& other) = default;

TableOrgNested::~TableOrgNested() = default;

std::unique_ptr<TableOrg> TableOrgNested::clone() const
{
    return std::make_unique<TableOrgNested>(*this);
}

const wchar_t* TableOrgNested::getTypeName() const
{
    return L"NESTED";
}

} // namespace orvo::schema
