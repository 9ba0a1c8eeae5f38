// Base of the table constraints: name, constrained columns and the state flags.
#pragma once

#include "schema/NestedColumnNameList.h"
#include "schema/TableComponent.h"

#include <string>

namespace orvo::schema {

class ColumnObject;

/// Constraint-type codes.
namespace constrainttype {
inline constexpr int kUnknown = 0;
inline constexpr int kNotNull = 1;
inline constexpr int kCheck = 2;
inline constexpr int kPrimaryKey = 3;
inline constexpr int kUniqueKey = 4;
inline constexpr int kForeignKey = 5;
} // namespace constrainttype

/// Deferrability codes.
namespace deferrability {
inline constexpr int kNotDeferrable = 0;
inline constexpr int kInitiallyImmediate = 1;
inline constexpr int kInitiallyDeferred = 2;
} // namespace deferrability

class TableConstraint : public TableComponent {
public:
    ~TableConstraint() override;

    /// 12 (TABLE CONSTRAINT) for every constraint.
    int getObjectType() const override;

    const sql::Identifier& getName() const { return name_; }
    int getConstraintType() const { return constraintType_; }
    int getDeferrability() const { return deferrability_; }
    bool isGenerated() const { return generated_; }
    bool isEnabled() const { return enabled_; }
    bool isValidated() const { return validated_; }
    bool isBad() const { return bad_; }
    bool isRely() const { return rely_; }
    bool isDeferrable() const { return deferrability_ != deferrability::kNotDeferrable; }
    bool isInitiallyDeferred() const { return deferrability_ == deferrability::kInitiallyDeferred; }
    /// "UNKNOWN", "NOT NULL", "CHECK", "PRIMARY KEY", "UNIQUE KEY" or "FOREIGN KEY".
    const wchar_t* getConstraintTypeText() const;

    /// The table's owner through the map: a constraint lives in its table's schema.
    const sql::Identifier& getOwner(const IdentMap* map = nullptr) const { return getSchemaName(map); }
    /// getOwner(map) and the constraint name.
    sql::QualifiedName getQualifiedName(const IdentMap* map = nullptr) const;

    /// Appends a column parsed from the text (name with optional member path).
    void addColumn(const std::wstring& text) { columns_.appendColumn(text); }
    /// Appends a column of that name and path.
    void addColumn(const QualMemberName& name) { columns_.appendColumn(name); }
    /// Appends, then keeps the list sorted by name with IDs 1..n.
    void addColumnSorted(const std::wstring& text) { columns_.addColumnSorted(text); }
    /// Places the column at that ID, with the list's errors for 0 or a taken ID.
    void insertColumn(unsigned id, const std::wstring& text) { columns_.insertColumn(id, text); }
    unsigned getColumnCount() const { return columns_.getColumnCount(); }
    /// 1-based; the column list's errors for a bad ID.
    const ColumnObject* getColumn(unsigned id) const;
    const NestedColumnNameList& getColumns() const { return columns_; }

protected:
    TableConstraint(Table* table, const sql::Identifier& name, int constraintType, bool generated, bool enabled,
                    int deferrability, bool validated, bool bad, bool rely);
    /// Copies name, columns, type, deferrability and the flags; the copy belongs to no table.
    TableConstraint(const TableConstraint& other);

    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    sql::Identifier name_;
    NestedColumnNameList columns_;
    int constraintType_;
    int deferrability_;
    bool generated_;
    bool enabled_;
    bool validated_;
    bool bad_;
    bool rely_;
};

} // namespace orvo::schema
