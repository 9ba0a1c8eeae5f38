/*
 * Describes an external table through its access driver, default directory, access parameters,
 * reject limit and locations in the order added. Each location is its own heap object, so
 * references returned by the getters survive later additions even when the vector reallocates.
 */
#include "schema/TableOrgExternal.h"

namespace orvo::schema {

TableOrgExternal::TableOrgExternal() : TableOrg(tableorg::kExternal) {}

TableOrgExternal::TableOrgExternal(const TableOrgExternal& other)
    : TableOrg(other), driverTypeName_(other.driverTypeName_), defaultDirName_(other.defaultDirName_),
      accessParameters_(other.accessParameters_), rejectLimit_(other.rejectLimit_)
{
    locations_.reserve(other.locations_.size());
    // The entries are unique_ptrs and cannot be copied as a vector; each location is duplicated,
    // so the copy shares none with its source.
    for (const auto& location : other.locations_)
        locations_.push_back(std::make_unique<TLocation>(*location));
}

TableOrgExternal::~TableOrgExternal() = default;

std::unique_ptr<TableOrg> TableOrgExternal::clone() const
{
    return std::make_unique<TableOrgExternal>(*this);
}

const wchar_t* TableOrgExternal::getTypeName() const
{
    return L"EXTERNAL";
}

void TableOrgExternal::addLocation(const sql::Identifier& directory, const std::wstring& spec)
{
    locations_.push_back(std::make_unique<TLocation>(TLocation{directory, spec}));
}

void TableOrgExternal::addLocation(const sql::Identifier& directory, std::wstring&& spec)
{
    // A named rvalue reference is itself an lvalue, so without std::move the text would be copied.
    locations_.push_back(std::make_unique<TLocation>(TLocation{directory, std::move(spec)}));
}

} // namespace orvo::schema
