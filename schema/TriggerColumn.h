// A column of a trigger: a name of its UPDATE OF list or one it refers to.
#pragma once

#include "schema/PrimaryColumnObject.h"

namespace orvo::schema {

class TriggerColumn : public PrimaryColumnObject {
public:
    TriggerColumn(const sql::Identifier& name, bool inList) : PrimaryColumnObject(name), inList_(inList) {}
    TriggerColumn(unsigned id, const sql::Identifier& name, bool inList)
        : PrimaryColumnObject(id, name), inList_(inList)
    {
    }
    TriggerColumn(const TriggerColumn&) = default;

    /// 20 (TRIGGER COLUMN).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ColumnObject> clone() const override;

    /// True when the column stands in the trigger's UPDATE OF column list.
    bool isInColumnList() const { return inList_; }
    void setInColumnList(bool inList) { inList_ = inList; }

private:
    bool inList_;
};

} // namespace orvo::schema
