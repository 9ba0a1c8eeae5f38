// A column of a table.
#pragma once

#include "schema/VTColumn.h"

namespace orvo::schema {

class NotNullConstraint;

class TableColumn : public VTColumn {
public:
    /// Takes ownership of the type; empty default, no not-null constraint.
    TableColumn(SchemaObject* table, const sql::Identifier& name, DataType* type, bool nullable);
    /// Copies the column and its default; no owner and no not-null constraint until the new table links them.
    TableColumn(const TableColumn& other);
    ~TableColumn() override;

    /// 9 (TABLE COLUMN).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ColumnObject> clone() const override;

    /// The DEFAULT expression as captured; empty when none.
    const std::wstring& getDataDefault() const { return dataDefault_; }
    void setDataDefault(const std::wstring& text) { dataDefault_ = text; }
    /// The table's constraint that makes this column NOT NULL; not owned; null when none.
    NotNullConstraint* getNotNullConstraint() const { return notNullConstraint_; }
    void setNotNullConstraint(NotNullConstraint* constraint) { notNullConstraint_ = constraint; }
    /// The 1-based position of the column in its clustered table's cluster key; 0 when not in one.
    unsigned getClusterKeyPosition() const;

private:
    std::wstring dataDefault_;
    NotNullConstraint* notNullConstraint_ = nullptr;
};

} // namespace orvo::schema
