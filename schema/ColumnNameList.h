// A column list of ColumnNameObject.
#pragma once

#include "schema/ColumnList.h"

namespace orvo::schema {

class ColumnNameList : public ColumnList {
public:
    ColumnNameList() = default;
    ColumnNameList(const ColumnNameList&) = default;
    ColumnNameList(ColumnNameList&&) noexcept = default;
    ColumnNameList& operator=(const ColumnNameList&) = default;
    ColumnNameList& operator=(ColumnNameList&&) noexcept = default;
    ~ColumnNameList() override;

    std::unique_ptr<ColumnList> clone() const override;

    using ColumnList::appendColumn;
    using ColumnList::insertColumn;
    /// Appends a new ColumnNameObject of that name.
    void appendColumn(const sql::Identifier& name);
    /// Places a new ColumnNameObject of that name at the ID.
    void insertColumn(unsigned id, const sql::Identifier& name);
};

} // namespace orvo::schema
