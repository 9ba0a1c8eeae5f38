/*
 * Fills a column list from bare names by wrapping each in a new ColumnNameObject before the base
 * list places it.
 */
#include "schema/ColumnNameList.h"

#include "schema/ColumnNameObject.h"

namespace orvo::schema {

ColumnNameList::~ColumnNameList() = default;

std::unique_ptr<ColumnList> ColumnNameList::clone() const
{
    return std::make_unique<ColumnNameList>(*this);
}

void ColumnNameList::appendColumn(const sql::Identifier& name)
{
    auto column = std::make_unique<ColumnNameObject>(name);
    // The unique_ptr still owns the object during the call, so it is deleted if this throws.
    ColumnList::appendColumn(column.get());
    column.release();
}

void ColumnNameList::insertColumn(unsigned id, const sql::Identifier& name)
{
    auto column = std::make_unique<ColumnNameObject>(id, name);
    ColumnList::insertColumn(column.get());
    column.release();
}

} // namespace orvo::schema
