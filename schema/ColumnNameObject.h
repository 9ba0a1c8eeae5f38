// A plain column name in a name list.
#pragma once

#include "schema/PrimaryColumnObject.h"

namespace orvo::schema {

// Represents a column by name alone, with an optional ID for its place in a list.
class ColumnNameObject : public PrimaryColumnObject {
public:
    explicit ColumnNameObject(const sql::Identifier& name) : PrimaryColumnObject(name) {}
    // ColumnNameList::insertColumn() uses this form, since the base list reads the position from
    // the object.
    ColumnNameObject(unsigned id, const sql::Identifier& name) : PrimaryColumnObject(id, name) {}
    ColumnNameObject(const ColumnNameObject&) = default;

    /// 39 (COLUMN).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ColumnObject> clone() const override;
};

} // namespace orvo::schema
