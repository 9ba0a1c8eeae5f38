// The table type of a relational table.
#pragma once

#include "schema/TableOfType.h"

namespace orvo::schema {

class RelationalTable : public TableOfType {
public:
    RelationalTable();
    RelationalTable(const RelationalTable& other);
    ~RelationalTable() override;

    std::unique_ptr<TableOfType> clone() const override;
    /// 0.
    int getType() const override;
    /// "RELATIONAL".
    const wchar_t* getTypeName() const override;
};

} // namespace orvo::schema
