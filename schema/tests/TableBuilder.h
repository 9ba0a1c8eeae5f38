// Helpers that build tables, columns, constraints and indexes for the table tests.
#pragma once

#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/UniqueKey.h"
#include "schema/VarLengthDataType.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace orvo::schema::test {

// The caller owns the table, which has a name but no columns, table type or organisation yet.
inline std::unique_ptr<Table> makeTable(const wchar_t* owner, const wchar_t* name)
{
    auto table = Table::create();
    table->setQualifiedName(sql::QualifiedName(owner, name));
    return table;
}

/// NUMBER, RAW(16) or a simple type.
inline DataType* makeType(int code)
{
    // The three numeric attributes of the type stay null, as for a NUMBER declared without
    // precision or scale.
    if (code == datatype::kNumber)
        return new NumericDataType(code, bdt::NInteger(), bdt::NInteger(), bdt::NInteger());
    // The length is fixed at 16, the size of the object identifier column in the table tests.
    if (code == datatype::kRaw)
        return new VarLengthDataType(code, 16);
    return new SimpleDataType(code);
}

// Adds a nameable column at the end of the table; the type is NUMBER unless a code is given.
inline void addColumn(Table& table, const wchar_t* name, int typeCode = datatype::kNumber)
{
    auto column = std::make_unique<TableColumn>(&table, sql::Identifier(name), makeType(typeCode), true);
    // The pointer is released only after the table has accepted the column, so a column refused
    // with an exception is still deleted here.
    table.addColumn(column.get());
    column.release();
}

// The constraint is not attached to a table and belongs to the caller, which lets tests offer one
// that the table must refuse.
inline std::unique_ptr<NotNullConstraint> notNull(const wchar_t* name, const wchar_t* column)
{
    auto constraint = std::make_unique<NotNullConstraint>(sql::Identifier(name), false, true, 0, true, false, false);
    constraint->addColumn(column);
    return constraint;
}

// The table owns the constraint afterwards; the returned pointer is borrowed and ends with the
// table.
inline NotNullConstraint* addNotNull(Table& table, const wchar_t* name, const wchar_t* column)
{
    auto constraint = notNull(name, column);
    table.addNotNullConstraint(constraint.get());
    return constraint.release();
}

// Ownership passes to the table as in addNotNull, and the result is a borrowed pointer.
inline UniqueKey* addUniqueKey(Table& table, const wchar_t* name, std::initializer_list<const wchar_t*> columns)
{
    auto key = std::make_unique<UniqueKey>(nullptr, sql::Identifier(name), false, 0, true, false, false);
    for (const wchar_t* column : columns)
        key->addColumn(column);
    table.addUniqueKey(key.get());
    return key.release();
}

/// An index of the given kind on the columns; the caller owns it as the schema would.
inline std::unique_ptr<Index> makeIndex(const wchar_t* owner, const wchar_t* name, int type, bool unique,
                                        std::initializer_list<const wchar_t*> columns)
{
    // Adding the index to a table only links the two, so this pointer must be kept for as long as
    // the index is needed.
    std::unique_ptr<Index> index(Index::create());
    index->setQualifiedName(sql::QualifiedName(owner, name));
    index->setIndexType(type);
    index->setUniqueness(unique ? 1 : 0);
    // The columns go in one at a time in list order, which matters to lookups that compare column
    // order.
    for (const wchar_t* column : columns)
        index->addColumn(0, column, false, sql::QualifiedName());
    return index;
}

} // namespace orvo::schema::test
