/*
 * Holds the name, columns and state shared by the constraint kinds. The owner is not stored: it is
 * asked from the table on each call, so a constraint outside a table has an empty owner in its
 * qualified name.
 */
#include "schema/TableConstraint.h"

namespace orvo::schema {

namespace {

// Indexed by the constrainttype codes, so the order must follow their values 0 to 5.
constexpr const wchar_t* kConstraintTypeTexts[] = {
    L"UNKNOWN", L"NOT NULL", L"CHECK", L"PRIMARY KEY", L"UNIQUE KEY", L"FOREIGN KEY",
};

} // namespace

TableConstraint::TableConstraint(Table* table, const sql::Identifier& name, int constraintType, bool generated,
                                 bool enabled, int deferrability, bool validated, bool bad, bool rely)
    : TableComponent(table), name_(name), constraintType_(constraintType), deferrability_(deferrability),
      generated_(generated), enabled_(enabled), validated_(validated), bad_(bad), rely_(rely)
{
}

// Members are listed one by one: a new field must be added here too, or copies lose it.
TableConstraint::TableConstraint(const TableConstraint& other)
    : TableComponent(other), name_(other.name_), columns_(other.columns_), constraintType_(other.constraintType_),
      deferrability_(other.deferrability_), generated_(other.generated_), enabled_(other.enabled_),
      validated_(other.validated_), bad_(other.bad_), rely_(other.rely_)
{
}

TableConstraint::~TableConstraint() = default;

int TableConstraint::getObjectType() const
{
    return objtype::kTableConstraint;
}

const wchar_t* TableConstraint::getConstraintTypeText() const
{
    // Guards the array access: 4 gives "UNIQUE KEY", while -1 or 6 gives "UNKNOWN".
    if (constraintType_ < 0 || constraintType_ > constrainttype::kForeignKey)
        return kConstraintTypeTexts[constrainttype::kUnknown];
    return kConstraintTypeTexts[constraintType_];
}

sql::QualifiedName TableConstraint::getQualifiedName(const IdentMap* map) const
{
    return sql::QualifiedName(getOwner(map), name_);
}

const ColumnObject* TableConstraint::getColumn(unsigned id) const
{
    return columns_.getColumn(id);
}

} // namespace orvo::schema
