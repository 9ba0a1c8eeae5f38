/*
 * Supplies the parts of the table interface that need no data of their own: the factory, which
 * returns a TableImpl, the owning overload of addLOBStorage() and the texts for two codes read
 * through virtual getters.
 */
#include "schema/Table.h"

#include "schema/LOBStorage.h"
#include "schema/TableImpl.h"

namespace orvo::schema {

Table::~Table() = default;

std::unique_ptr<Table> Table::create()
{
    return std::make_unique<TableImpl>();
}

void Table::addLOBStorage(std::unique_ptr<LOBStorage>& storage)
{
    // release() must come second: if the add throws, the unique_ptr still deletes the storage.
    addLOBStorage(storage.get());
    storage.release();
}

const wchar_t* Table::getContainerTypeText() const
{
    switch (getContainerType()) {
    case containertype::kTable:
        return L"TABLE";
    case containertype::kMatView:
        return L"MVIEW";
    case containertype::kMatViewPrebuilt:
        return L"MVIEW PREBUILT";
    default:
        return L"UNKNOWN";
    }
}

const wchar_t* Table::getDurationText() const
{
    switch (getDuration()) {
    case duration::kGlobalTemporary:
        return L"GLOBAL TEMPORARY";
    case duration::kLocalTemporary:
        return L"LOCAL TEMPORARY";
    default:
        return L"PERSISTENT";
    }
}

} // namespace orvo::schema
