// The organisation of a nested-table storage table.
#pragma once

#include "schema/TableOrg.h"

namespace orvo::schema {

class TableOrgNested : public TableOrg {
public:
    TableOrgNested();
    TableOrgNested(const TableOrgNested& other);
    ~TableOrgNested() override;

    std::unique_ptr<TableOrg> clone() const override;
    /// "NESTED".
    const wchar_t* getTypeName() const override;

    /// The table's SECONDARY flag as the data dictionary reports it.
    bool isSecondary() const { return secondary_; }
    void setSecondary(bool secondary) { secondary_ = secondary; }

private:
    bool secondary_ = false;
};

} // namespace orvo::schema
