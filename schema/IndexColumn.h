// A column of an index: a column or attribute path, an expression or a column of a joined table.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "schema/NestedColumnObject.h"

#include <string>

namespace orvo::schema {

class IndexColumn : public NestedColumnObject {
public:
    /// Column ID 0; the text parsed as QualMemberName::assign() does.
    IndexColumn(const std::wstring& text, bool descending);
    /// Column ID 0, of that name and path.
    IndexColumn(const QualMemberName& name, bool descending);
    /// As above, with the table the column belongs to (the joined table of a bitmap join index).
    IndexColumn(const std::wstring& text, bool descending, const sql::QualifiedName& table);
    IndexColumn(const IndexColumn& other);
    ~IndexColumn() override;

    /// 11 (INDEX COLUMN).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ColumnObject> clone() const override;

    /// Replaces the name by the parse of the text.
    void setName(const std::wstring& text) { assignName(text); }

    /// The column's table with its schema through the map; empty unless a bitmap join index names one.
    sql::QualifiedName getQualifiedTableName(const IdentMap* map) const;
    const sql::Identifier& getTableOwner(const IdentMap* map) const;
    const sql::Identifier& getTableName() const { return table_.getName(); }
    void setTable(const sql::QualifiedName& table) { table_ = table; }

    /// The expression of a function-based index column; empty for a plain column.
    const std::wstring& getExpression() const { return expression_; }
    void setExpression(const std::wstring& expression) { expression_ = expression; }
    bool isDescending() const { return descending_; }

private:
    sql::QualifiedName table_;
    std::wstring expression_;
    bool descending_;
};

} // namespace orvo::schema
