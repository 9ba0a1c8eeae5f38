// A column reference by name and attribute path (QualMemberName).
#pragma once

#include "schema/ColumnObject.h"
#include "schema/QualMemberName.h"

namespace orvo::schema {

class NestedColumnObject : public ColumnObject {
public:
    const QualMemberName& getQualMemberName() const { return name_; }

    const sql::Identifier& getName() const override { return name_.getName(); }
    int getDepth() const override { return static_cast<int>(name_.getMemberCount()); }
    const sql::Identifier& getNameSegment(int depth) const override { return name_.getNameSegment(depth); }
    std::wstring getSqlText() const override { return name_.getSqlText(); }
    std::wstring getDisplayText() const override { return name_.getDisplayText(); }
    std::wstring getQuotedText() const override { return name_.getQuotedText(); }
    /// Against a nested column, QualMemberName::isSame; against a plain one, true only without members
    /// and with equal names (the other's through the map).
    bool isSameColumn(const ColumnObject* other, const IdentMap* map) const override;

protected:
    /// The text is parsed as QualMemberName::assign() does.
    explicit NestedColumnObject(const std::wstring& text) : name_(text) {}
    NestedColumnObject(unsigned id, const std::wstring& text) : ColumnObject(id), name_(text) {}
    explicit NestedColumnObject(const QualMemberName& name) : name_(name) {}
    NestedColumnObject(const NestedColumnObject&) = default;
    NestedColumnObject& operator=(const NestedColumnObject&) = default;

    /// Replaces the name by the parse of the text.
    void assignName(const std::wstring& text) { name_.assign(text); }

private:
    QualMemberName name_;
};

} // namespace orvo::schema
