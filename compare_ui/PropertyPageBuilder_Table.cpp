// The page of tables: the general rows, the type rows and the primary key columns; the organisation rows are
// in PropertyPageBuilder_Organisation.cpp.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "delta/TableDelta.h"
#include "delta/TableTypeObjDelta.h"
#include "delta/TableTypeXMLDelta.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableOfType.h"
#include "schema/XmlTypeTable.h"

namespace orvo {

namespace {

using namespace pagerows;
using delta::TableDelta;
using schema::ObjectTable;
using schema::Table;
using schema::XmlTypeTable;

// The table's rows are split over several arrays because ShowTableProperties places computed rows
// between them. Moving an entry to another array therefore moves it on the page.
const Row<TableDelta, Table> kTableHeadRows[] = {
    {L"Owner", pagerows::Identifier<Table>{&rawOwner<Table>}, &TableDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<Table>{&objectName<Table>}, &TableDelta::getNameDiffers},
    {L"Container Type", Text<Table>{[](const Table& t) { return t.getContainerTypeText(); }},
     &TableDelta::getContainerTypeDiffers},
    {L"Table Scope", Text<Table>{[](const Table& t) { return t.getDurationText(); }},
     &TableDelta::getTableScopeDiffers},
    {L"Preserved?", Bool<Table>{[](const Table& t) { return t.isPreserveRows(); }}, &TableDelta::getPreservedDiffers},
    {L"Table Type", Text<Table>{[](const Table& t) { return t.getTableTypeName(); }}, &TableDelta::getTableTypeDiffers},
};

// The row carries no values: only the state of the column order.
const Row<TableDelta, Table> kColumnOrderingRow[] = {
    {L"Column Ordering", Text<Table>{[](const Table&) { return L""; }}, &TableDelta::getColumnOrderingDiffers},
};

// Kept as an array of its own so that the rows from ShowOrganizationRows follow directly after the
// organization type.
const Row<TableDelta, Table> kOrganizationTypeRow[] = {
    {L"Organization Type", Text<Table>{[](const Table& t) { return t.getOrganizationTypeName(); }},
     &TableDelta::getOrganizationTypeDiffers},
};

// These rows close the page, after the organization rows.
const Row<TableDelta, Table> kTableTailRows[] = {
    {L"Row Dependencies?", Bool<Table>{[](const Table& t) { return t.hasRowDependencies(); }},
     &TableDelta::getRowDependenciesDiffers},
    {L"Analyzed?", Bool<Table>{[](const Table& t) { return t.isAnalyzed(); }}, &TableDelta::getAnalyzedDiffers},
};

// These rows read the type object of an object table, not the table itself, so their flags come
// from the type's own delta class.
const Row<delta::TableTypeObjDelta, ObjectTable> kObjectTypeRows[] = {
    {L"Generated Object ID?", Bool<ObjectTable>{[](const ObjectTable& t) { return t.isGeneratedObjectId(); }},
     &delta::TableTypeObjDelta::getGeneratedObjectIdDiffers},
};

// Separate from the tail rows because "Store As" and "XML Schema Owner" are added by code between
// the two.
const Row<delta::TableTypeXMLDelta, XmlTypeTable> kXmlTypeHeadRows[] = {
    {L"Generated Object ID?", Bool<XmlTypeTable>{[](const XmlTypeTable& t) { return t.isGeneratedObjectId(); }},
     &delta::TableTypeXMLDelta::getGeneratedObjectIdDiffers},
};

const Row<delta::TableTypeXMLDelta, XmlTypeTable> kXmlTypeTailRows[] = {
    {L"XML Schema URL", WString<XmlTypeTable>{[](const XmlTypeTable& t) { return t.getXmlSchemaUrl(); }},
     &delta::TableTypeXMLDelta::getXmlSchemaUrlDiffers},
    {L"XML Element Name", WString<XmlTypeTable>{[](const XmlTypeTable& t) { return t.getXmlElementName(); }},
     &delta::TableTypeXMLDelta::getXmlElementNameDiffers},
};

// The storage is derived from the schema URL, not read from a property of its own: an empty URL
// gives "CLOB" and a non-empty one "OBJECT RELATIONAL".
const wchar_t* storeAsText(const XmlTypeTable& type)
{
    return type.getXmlSchemaUrl().empty() ? L"CLOB" : L"OBJECT RELATIONAL";
}

/// The primary key's column names joined by ", "; empty for a table without primary key.
std::wstring primaryKeyColumnsText(const Table& table)
{
    // The pointer is null for a table without a primary key. Key columns ID and LINE give "ID,
    // LINE".
    const schema::PrimaryKey* key = table.getPrimaryKey();
    return key != nullptr ? key->getColumns().getNamesText(L", ") : std::wstring();
}

} // namespace

// Adds the rows that depend on the kind of table. It dereferences the old table unchecked, so it
// must be called with a delta that has one, as ShowTableProperties does after its own null test.
void PropertyPageBuilder::ShowTableTypeRows(const delta::TableDelta& table)
{
    const delta::TableOfTypeDelta* typeDelta = table.getTableTypeDelta();
    if (typeDelta == nullptr)
        return;
    // The old table's type picks the branch, and the dynamic_cast then confirms that the delta is
    // of the matching class. If the two disagree, or one type object is missing, no rows are
    // added.
    switch (table.getOld()->getTableType()) {
    case schema::tabletype::kObject:
        if (const auto* object = dynamic_cast<const delta::TableTypeObjDelta*>(typeDelta);
            object != nullptr && bothObjects(*object))
            addPropertyRows(grid_, kObjectTypeRows, *object, *object->getOld(), *object->getNew());
        break;
    case schema::tabletype::kXmlType:
        if (const auto* xml = dynamic_cast<const delta::TableTypeXMLDelta*>(typeDelta);
            xml != nullptr && bothObjects(*xml)) {
            const XmlTypeTable& oldType = *xml->getOld();
            const XmlTypeTable& newType = *xml->getNew();
            addPropertyRows(grid_, kXmlTypeHeadRows, *xml, oldType, newType);
            // The flags first: no text is built for a property that was not compared.
            if (const bdt::Boolean differs = xml->getStoreAsDiffers(); !differs.isNull())
                grid_.AddTextRow(L"Store As", differs, storeAsText(oldType), storeAsText(newType));
            // The two sides are read differently: the old owner with a null argument, the new one
            // with the context's schema mappings.
            if (const bdt::Boolean differs = xml->getXmlSchemaOwnerDiffers(); !differs.isNull())
                grid_.AddIdentifierRow(L"XML Schema Owner", differs, oldType.getXmlSchemaOwner(nullptr),
                                       newType.getXmlSchemaOwner(context_.schemaMappings()));
            addPropertyRows(grid_, kXmlTypeTailRows, *xml, oldType, newType);
        }
        break;
    // Other table types have no rows of their own, even when a type delta exists.
    default:
        break;
    }
}

// Builds the page by alternating row arrays with computed rows, so the order of the calls is the
// order in which rows reach the grid. False means that no page was started.
bool PropertyPageBuilder::ShowTableProperties(const NavNode& node)
{
    const auto* table = startObjectPage<TableDelta>(grid_, node, L"Table properties", niTable);
    if (table == nullptr)
        return false;
    const Table& oldTable = *table->getOld();
    const Table& newTable = *table->getNew();
    addPropertyRows(grid_, kTableHeadRows, *table, oldTable, newTable);
    ShowTableTypeRows(*table);
    addPropertyRows(grid_, kColumnOrderingRow, *table, oldTable, newTable);
    // This property has a state instead of a differs flag, so it is converted: NotCompared drops
    // the row, Equal gives false, and other states give true. The texts are built only when the
    // row is shown.
    if (const delta::DeltaState state = table->getPrimaryKeyColumnsState(); state != delta::DeltaState::NotCompared)
        grid_.AddWStringRow(L"Primary Key Columns", bdt::Boolean(state != delta::DeltaState::Equal),
                            primaryKeyColumnsText(oldTable), primaryKeyColumnsText(newTable));
    addPropertyRows(grid_, kOrganizationTypeRow, *table, oldTable, newTable);
    // Called between the organization type and the tail rows so that the organization details stay
    // next to their heading row.
    ShowOrganizationRows(*table);
    addPropertyRows(grid_, kTableTailRows, *table, oldTable, newTable);
    return true;
}

} // namespace orvo
