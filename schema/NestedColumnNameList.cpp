/*
 * Builds NestedColumnNameObject entries from text or a qualified name and hands them to the
 * ColumnList base.
 */
#include "schema/NestedColumnNameList.h"

#include "schema/NestedColumnNameObject.h"

namespace orvo::schema {

NestedColumnNameList::~NestedColumnNameList() = default;

std::unique_ptr<ColumnList> NestedColumnNameList::clone() const
{
    return std::make_unique<NestedColumnNameList>(*this);
}

void NestedColumnNameList::appendColumn(const std::wstring& text)
{
    auto column = std::make_unique<NestedColumnNameObject>(text);
    ColumnList::appendColumn(column.get());
    // Released only after the base has taken the pointer; if the append throws, the unique_ptr
    // still deletes the column.
    column.release();
}

void NestedColumnNameList::appendColumn(const QualMemberName& name)
{
    auto column = std::make_unique<NestedColumnNameObject>(name);
    ColumnList::appendColumn(column.get());
    column.release();
}

void NestedColumnNameList::insertColumn(unsigned id, const std::wstring& text)
{
    auto column = std::make_unique<NestedColumnNameObject>(id, text);
    ColumnList::insertColumn(column.get());
    column.release();
}

void NestedColumnNameList::addColumnSorted(const std::wstring& text)
{
    appendColumn(text);
    // A single entry is already in order.
    if (getColumnCount() > 1) {
        sortByName();
        // Sorting moves the entries, so the IDs must be assigned again afterwards.
        renumberColumns();
    }
}

} // namespace orvo::schema
