// A column name with optional attribute path in a nested name list.
#pragma once

#include "schema/NestedColumnObject.h"

namespace orvo::schema {

class NestedColumnNameObject : public NestedColumnObject {
public:
    explicit NestedColumnNameObject(const std::wstring& text) : NestedColumnObject(text) {}
    NestedColumnNameObject(unsigned id, const std::wstring& text) : NestedColumnObject(id, text) {}
    explicit NestedColumnNameObject(const QualMemberName& name) : NestedColumnObject(name) {}
    NestedColumnNameObject(const NestedColumnNameObject&) = default;

    /// 39 (COLUMN).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ColumnObject> clone() const override;
};

} // namespace orvo::schema
