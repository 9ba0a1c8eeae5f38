// A column list of NestedColumnNameObject.
#pragma once

#include "schema/ColumnList.h"

namespace orvo::schema {

class QualMemberName;

class NestedColumnNameList : public ColumnList {
public:
    NestedColumnNameList() = default;
    NestedColumnNameList(const NestedColumnNameList&) = default;
    NestedColumnNameList(NestedColumnNameList&&) noexcept = default;
    NestedColumnNameList& operator=(const NestedColumnNameList&) = default;
    NestedColumnNameList& operator=(NestedColumnNameList&&) noexcept = default;
    ~NestedColumnNameList() override;

    std::unique_ptr<ColumnList> clone() const override;

    using ColumnList::appendColumn;
    using ColumnList::insertColumn;
    /// Appends a new NestedColumnNameObject parsed from the text.
    void appendColumn(const std::wstring& text);
    /// Appends a column of that name and path.
    void appendColumn(const QualMemberName& name);
    /// Places a new NestedColumnNameObject parsed from the text at the ID.
    void insertColumn(unsigned id, const std::wstring& text);
    /// Appends, then keeps the list sorted by head name with IDs 1..n.
    void addColumnSorted(const std::wstring& text);
};

} // namespace orvo::schema
