// A column of a view.
#pragma once

#include "schema/VTColumn.h"

namespace orvo::schema {

class ViewColumn : public VTColumn {
public:
    /// Takes ownership of the type.
    ViewColumn(SchemaObject* view, const sql::Identifier& name, DataType* type, bool nullable);
    /// No owner until the new view attaches the copy.
    ViewColumn(const ViewColumn& other);
    ~ViewColumn() override;

    /// 15 (VIEW COLUMN).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ColumnObject> clone() const override;
};

} // namespace orvo::schema
