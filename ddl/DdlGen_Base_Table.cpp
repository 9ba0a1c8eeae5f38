// CREATE TABLE dispatch and the dialect-neutral table forms, which write nothing but the head.
#include "ddl/DdlGen_Base.h"

#include "schema/Index.h"
#include "schema/Table.h"
#include "schema/TableOfType.h"
#include "schema/TableOrg.h"
#include "schema/UniqueConstraint.h"

#include <ostream>

namespace orvo::schema {

// Chooses the CREATE TABLE writer by the kind of table: relational, object or XMLType.
// leavesOutTable makes the same choice among the matching predicates, so the two switches have to
// stay in step when a kind is added. The neutral writers chosen here put out nothing and the
// neutral predicates answer false. Apart from this dispatch stand the common statement head and
// the test for an index that comes with its key.
void DdlGen_Base::writeCreateTable(std::wostream& out, const Table& table, unsigned flags, int notNullMode,
                                   const ColumnList* columns, int columnsNotNullMode)
{
    // A nested table is created through the table that contains it, so it gets no statement of its
    // own, whatever its table type says.
    if (table.getOrganizationType() == tableorg::kNested)
        return;
    switch (table.getTableType()) {
    case tabletype::kRelational:
        writeCreateRelationalTable(out, table, flags, notNullMode, columns, columnsNotNullMode);
        break;
    case tabletype::kObject:
        writeCreateObjectTable(out, table, flags);
        break;
    case tabletype::kXmlType:
        writeCreateXmlTypeTable(out, table, flags);
        break;
    default:
        break;
    }
}

bool DdlGen_Base::leavesOutTable(const Table& table, unsigned flags) const
{
    // The answer is false although writeCreateTable writes nothing for it either: a nested table
    // does not count as left out.
    if (table.getOrganizationType() == tableorg::kNested)
        return false;
    switch (table.getTableType()) {
    case tabletype::kRelational:
        return leavesOutRelationalTable(table, flags);
    case tabletype::kObject:
        return leavesOutObjectTable(table, flags);
    case tabletype::kXmlType:
        return leavesOutXmlTypeTable(table, flags);
    default:
        return false;
    }
}

bool DdlGen_Base::leavesOutRelationalTable(const Table&, unsigned) const
{
    return false;
}

bool DdlGen_Base::leavesOutObjectTable(const Table&, unsigned) const
{
    return false;
}

bool DdlGen_Base::leavesOutXmlTypeTable(const Table&, unsigned) const
{
    return false;
}

void DdlGen_Base::writeCreateRelationalTable(std::wostream&, const Table&, unsigned, int, const ColumnList*, int) {}

void DdlGen_Base::writeCreateObjectTable(std::wostream&, const Table&, unsigned) {}

void DdlGen_Base::writeCreateXmlTypeTable(std::wostream&, const Table&, unsigned) {}

// Stops after the name without a statement end, so the caller has to add the rest of the
// statement.
void DdlGen_Base::writeCreateTableHead(std::wostream& out, const Table& table)
{
    writeKeywordLiteral(out, L"Create ");
    writeKeywordLiteral(out, L"table ");
    writeQualifiedName(out, table.getSchemaName(nullptr), table.getName());
}

void DdlGen_Base::writeOnCommitClause(std::wostream&, int, const Table&) {}

void DdlGen_Base::writeDeferrableClause(std::wostream&, int, int, bool) {}

void DdlGen_Base::writeInlineKeyConstraint(std::wostream&, int, const UniqueConstraint&, bool, bool, bool) {}

bool DdlGen_Base::isConstraintIndexImplicit(const UniqueConstraint& key) const
{
    const Index* index = key.getSupportingIndex();
    if (index == nullptr)
        return false;
    // The top index of an index-organized table is the table's own primary key structure, so it
    // counts without a look at owner or name.
    if (index->getIndexType() == Index::kIotTop)
        return true;
    // Any other index must be unique, generated and in the key's own schema. A key with a given
    // name must also share it with the index: key PK_A with index PK_A passes, with index IX_A it
    // does not. A generated key name is not compared.
    return index->isUnique() && key.getOwner(nullptr) == index->getSchemaName(nullptr) && index->isGenerated() &&
           (!key.isGenerated() || index->getName() == key.getName());
}

} // namespace orvo::schema
