/*
 * Builds index columns from a text or a ready name and answers which table they belong to. The
 * table's schema goes through the caller's map at each request, so the stored name stays unmapped.
 */
#include "schema/IndexColumn.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

IndexColumn::IndexColumn(const std::wstring& text, bool descending) : NestedColumnObject(text), descending_(descending)
{
}

IndexColumn::IndexColumn(const QualMemberName& name, bool descending)
    : NestedColumnObject(name), descending_(descending)
{
}

IndexColumn::IndexColumn(const std::wstring& text, bool descending, const sql::QualifiedName& table)
    : NestedColumnObject(text), table_(table), descending_(descending)
{
}

IndexColumn::IndexColumn(const IndexColumn& other) = default;

IndexColumn::~IndexColumn() = default;

int IndexColumn::getObjectType() const
{
    return objtype::kIndexColumn;
}

void IndexColumn::accept(DbObjectVisitor& visitor)
{
    visitor.visitIndexColumn(*this);
}

std::unique_ptr<ColumnObject> IndexColumn::clone() const
{
    return std::make_unique<IndexColumn>(*this);
}

sql::QualifiedName IndexColumn::getQualifiedTableName(const IdentMap* map) const
{
    const sql::Identifier& schema = table_.getSchema();
    const sql::Identifier& mapped = sql::mapIdentifier(schema, map);
    // Compares addresses, not texts: getting the same object back means the map replaced nothing,
    // and the name is returned as stored. Otherwise a new name joins the mapped schema to the old
    // table name.
    if (&mapped == &schema)
        return table_;
    return sql::QualifiedName(mapped, table_.getName());
}

const sql::Identifier& IndexColumn::getTableOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(table_.getSchema(), map);
}

} // namespace orvo::schema
