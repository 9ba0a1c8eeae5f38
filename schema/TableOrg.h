// Base of the table organisations: heap, clustered, index-organized, temporary, external, nested.
#pragma once

#include <memory>

namespace orvo::schema {

class Table;

/// Organisation type codes; 0 is what a table without organisation reports.
namespace tableorg {
inline constexpr int kNone = 0;
inline constexpr int kHeap = 1;
inline constexpr int kClustered = 2;
inline constexpr int kIndexOrganized = 3;
inline constexpr int kTemporary = 4;
inline constexpr int kExternal = 5;
inline constexpr int kNested = 6;
} // namespace tableorg

class TableOrg {
public:
    virtual ~TableOrg();

    /// A new copy of the same subclass; it keeps pointing to this organisation's table until attached to another.
    virtual std::unique_ptr<TableOrg> clone() const = 0;
    virtual const wchar_t* getTypeName() const = 0;

    int getTypeCode() const { return typeCode_; }
    /// The table that owns the organisation; not owned; null until Table::setOrganization attaches it.
    Table* getTable() const { return table_; }
    void setTable(Table* table) { table_ = table; }

protected:
    explicit TableOrg(int typeCode) : typeCode_(typeCode) {}
    TableOrg(const TableOrg&) = default;
    TableOrg& operator=(const TableOrg&) = delete;

private:
    int typeCode_;
    Table* table_ = nullptr;
};

} // namespace orvo::schema
