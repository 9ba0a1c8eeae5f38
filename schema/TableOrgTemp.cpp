/*
 * Implements the temporary-table kind of organisation: the constructor fixes the kind code in the
 * base, and clone() copies all four settings.
 */
#include "schema/TableOrgTemp.h"

namespace orvo::schema {

TableOrgTemp::TableOrgTemp() : TableOrg(tableorg::kTemporary) {}

TableOrgTemp::TableOrgTemp(const TableOrgTemp& other) = default;

TableOrgTemp::~TableOrgTemp() = default;

std::unique_ptr<TableOrg> TableOrgTemp::clone() const
{
    return std::make_unique<TableOrgTemp>(*this);
}

const wchar_t* TableOrgTemp::getTypeName() const
{
    return L"TEMP";
}

} // namespace orvo::schema
