// A column reference by plain name.
#pragma once

#include "schema/ColumnObject.h"

namespace orvo::schema {

class PrimaryColumnObject : public ColumnObject {
public:
    const sql::Identifier& getName() const override { return name_; }
    int getDepth() const override { return 0; }
    /// The name for depth 0; std::runtime_error for any other depth.
    const sql::Identifier& getNameSegment(int depth) const override;
    std::wstring getSqlText() const override;
    std::wstring getDisplayText() const override;
    std::wstring getQuotedText() const override;
    /// False for a nested column with members; else the names compared, the other's through the map.
    bool isSameColumn(const ColumnObject* other, const IdentMap* map) const override;

protected:
    explicit PrimaryColumnObject(const sql::Identifier& name) : name_(name) {}
    PrimaryColumnObject(unsigned id, const sql::Identifier& name) : ColumnObject(id), name_(name) {}
    PrimaryColumnObject(const PrimaryColumnObject&) = default;
    PrimaryColumnObject& operator=(const PrimaryColumnObject&) = default;

private:
    sql::Identifier name_;
};

} // namespace orvo::schema
