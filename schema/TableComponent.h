// Base of the parts a table holds: the link to the owning table.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "schema/DbObject.h"

namespace orvo::schema {

class Table;

class TableComponent : public DbObject {
public:
    ~TableComponent() override;

    /// Stores the owning table (not owned); the table calls it when it takes the component.
    virtual void setTable(Table* table) { table_ = table; }
    /// Null until a table takes the component.
    Table* getTable() const { return table_; }
    /// The table's owner through the map; the shared empty identifier without a table.
    const sql::Identifier& getSchemaName(const IdentMap* map = nullptr) const;
    /// The shared empty identifier without a table.
    const sql::Identifier& getTableName() const;
    /// Empty without a table.
    sql::QualifiedName getTableQualifiedName(const IdentMap* map = nullptr) const;

protected:
    explicit TableComponent(Table* table) : table_(table) {}
    /// The copy belongs to no table.
    TableComponent(const TableComponent& other);
    TableComponent& operator=(const TableComponent&) = delete;

private:
    Table* table_;
};

} // namespace orvo::schema
