// The page of a changed column: of a table, a view, an index or a cluster.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "delta/ClusterColDelta.h"
#include "delta/DataTypeDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/IndexColDelta.h"
#include "delta/TableColDelta.h"
#include "delta/ViewColDelta.h"
#include "schema/ClusterColumn.h"
#include "schema/DataType.h"
#include "schema/IndexColumn.h"
#include "schema/TableColumn.h"
#include "schema/ViewColumn.h"

namespace orvo {

namespace {

using namespace pagerows;
using schema::IndexColumn;

// Index columns are the one kind here written entirely as plain rows, because none of them needs a
// display condition of its own. The getters returning an identifier name the reference type
// explicitly, since a deduced return type would be a copy and would not fit the function pointer
// in Row.
const Row<delta::IndexColDelta, IndexColumn> kIndexColumnRows[] = {
    {L"Table Owner", pagerows::Identifier<IndexColumn>{[](const IndexColumn& c) -> const sql::Identifier& {
         // Null is passed just as rawOwner does, so no mapping table reaches the getter.
         return c.getTableOwner(nullptr);
     }},
     &delta::IndexColDelta::getTableOwnerDiffers},
    {L"Table Name",
     pagerows::Identifier<IndexColumn>{[](const IndexColumn& c) -> const sql::Identifier& { return c.getTableName(); }},
     &delta::IndexColDelta::getTableNameDiffers},
    {L"Column Name", WString<IndexColumn>{[](const IndexColumn& c) { return c.getNameText(); }},
     &delta::IndexColDelta::getColumnNameDiffers},
    {L"Expression", WString<IndexColumn>{[](const IndexColumn& c) { return c.getExpression(); }},
     &delta::IndexColDelta::getExpressionDiffers},
    {L"Descending?", Bool<IndexColumn>{[](const IndexColumn& c) { return c.isDescending(); }},
     &delta::IndexColDelta::getDescendingDiffers},
};

// A type delta may lack one side; that side then reads as empty text and the row is still added.
std::wstring typeText(const schema::DataType* type)
{
    return type != nullptr ? type->getText() : std::wstring();
}

/// The node's ancestor that many levels up; null above the root.
const NavNode* ancestor(const NavNode& node, int levels)
{
    // Zero levels gives the node itself. The loop stops as soon as it steps past the root, so
    // asking for three levels on a node with only two ancestors yields null.
    const NavNode* at = &node;
    for (int level = 0; level < levels && at != nullptr; ++level)
        at = at->parent();
    return at;
}

/// "Data Type": a data type delta is a difference; without one the equal types show only with
/// pfShowEquivalentProperties and, unless optionOn is null (cluster columns), the kind's data-type option.
template <class Column>
void addDataTypeRow(PropertyGridModel& grid, const PropertyPageContext& context, const delta::DataTypeDelta* types,
                    const Column& oldColumn, const Column& newColumn, bool optionOn)
{
    // With a type delta the row is added whatever the flags and options say, and the texts come
    // from the delta. Without one the texts come from the columns. Cluster columns pass true for
    // optionOn, so for them the presentation flag alone decides.
    if (types != nullptr)
        grid.AddWStringRow(L"Data Type", bdt::Boolean(true), typeText(types->getOld()), typeText(types->getNew()));
    else if (context.showsEquivalentProperties() && optionOn)
        grid.AddWStringRow(L"Data Type", bdt::Boolean(false), oldColumn.getDataTypeText(), newColumn.getDataTypeText());
}

// An empty default gets a visible marker, so a default of 0 that was removed reads as 0 against
// <no-default> instead of against a blank cell.
const wchar_t* defaultText(const schema::TableColumn& column)
{
    return column.getDataDefault().empty() ? L"<no-default>" : column.getDataDefault().c_str();
}

} // namespace

// The class of the node's data selects the kind of column. Everything that can fail is tested
// before InitPropertyGrid, so a false result leaves the previous page in the grid.
bool PropertyPageBuilder::ShowColumnProperties(const NavNode& node)
{
    // Each class test runs only if the earlier ones failed, so at most one of the four pointers is
    // set. The row section below depends on this when it picks its branch by pointer alone.
    const auto* tableColumn = nodeDelta<delta::TableColDelta>(node);
    const auto* viewColumn = tableColumn == nullptr ? nodeDelta<delta::ViewColDelta>(node) : nullptr;
    const auto* indexColumn =
        tableColumn == nullptr && viewColumn == nullptr ? nodeDelta<delta::IndexColDelta>(node) : nullptr;
    const auto* clusterColumn = tableColumn == nullptr && viewColumn == nullptr && indexColumn == nullptr
                                    ? nodeDelta<delta::ClusterColDelta>(node)
                                    : nullptr;
    // Two levels above the column is the node whose text becomes the object name in the heading.
    const NavNode* objectNode = ancestor(node, 2);
    const NavNode* schemaNode = nullptr;
    const wchar_t* caption = nullptr;
    // A delta lacking its old or new column fails its own test, and the other pointers are null,
    // so it ends in the final else and no page is built.
    if (tableColumn != nullptr && bothObjects(*tableColumn)) {
        caption = L"Table column properties (column ";
    } else if (viewColumn != nullptr && bothObjects(*viewColumn)) {
        caption = L"View column properties (column ";
    } else if (indexColumn != nullptr && bothObjects(*indexColumn)) {
        // The climb to the schema starts at the index node, not at the column: two levels if the
        // index's parent is a cluster, otherwise three. Counted from the column node that makes
        // four or five.
        caption = L"Index column properties (column ";
        // The schema of the table or of the cluster that holds the index.
        if (objectNode != nullptr && objectNode->parent() != nullptr)
            schemaNode = ancestor(*objectNode, objectNode->parent()->image() == niCluster ? 2 : 3);
    } else if (clusterColumn != nullptr && bothObjects(*clusterColumn)) {
        caption = L"Cluster column properties (column ";
    } else {
        return false;
    }
    // Index columns have had their own climb above; the fixed three levels here would overwrite it
    // with a node that is too low.
    if (indexColumn == nullptr)
        schemaNode = ancestor(node, 3);
    // Both nodes are dereferenced for the heading, so a tree that is too shallow has to be turned
    // away here.
    if (objectNode == nullptr || schemaNode == nullptr)
        return false;
    // The caption so far ends inside an open bracket; for a table column node with the text ID it
    // becomes "Table column properties (column ID)".
    grid_.InitPropertyGrid(nodeText(*schemaNode), nodeText(*objectNode), caption + nodeText(node) + L")", niColumn);

    const delta::DeltaOptions* options = context_.options;
    if (tableColumn != nullptr) {
        const schema::TableColumn& oldColumn = *tableColumn->getOld();
        const schema::TableColumn& newColumn = *tableColumn->getNew();
        grid_.AddWStringRow(L"Name", tableColumn->getNameDiffers(), oldColumn.getNameText(), newColumn.getNameText());
        addDataTypeRow(grid_, context_, tableColumn->getDataTypeDelta(), oldColumn, newColumn,
                       options != nullptr && options->getColumnDataType());
        // A default that was not compared gets no row, and an equal one needs the presentation
        // flag. Any other state is shown as a difference.
        const delta::DeltaState state = tableColumn->getDataDefaultState();
        if (state != delta::DeltaState::NotCompared &&
            (state != delta::DeltaState::Equal || context_.showsEquivalentProperties()))
            grid_.AddTextRow(L"Data Default", bdt::Boolean(state != delta::DeltaState::Equal), defaultText(oldColumn),
                             defaultText(newColumn));
    } else if (viewColumn != nullptr) {
        const schema::ViewColumn& oldColumn = *viewColumn->getOld();
        const schema::ViewColumn& newColumn = *viewColumn->getNew();
        grid_.AddWStringRow(L"Name", viewColumn->getNameDiffers(), oldColumn.getNameText(), newColumn.getNameText());
        addDataTypeRow(grid_, context_, viewColumn->getDataTypeDelta(), oldColumn, newColumn,
                       options != nullptr && options->getViewColumnDataType());
    } else if (indexColumn != nullptr) {
        addPropertyRows(grid_, kIndexColumnRows, *indexColumn, *indexColumn->getOld(), *indexColumn->getNew());
    } else {
        const schema::ClusterColumn& oldColumn = *clusterColumn->getOld();
        const schema::ClusterColumn& newColumn = *clusterColumn->getNew();
        // Unlike the table and view pages, an undiffering name is tested here before the grid sees
        // it: it needs both the presentation flag and the cluster column name option.
        const bdt::Boolean nameDiffers = clusterColumn->getNameDiffers();
        if (nameDiffers.isTrue() ||
            (context_.showsEquivalentProperties() && options != nullptr && options->getClusterColumnName()))
            grid_.AddWStringRow(L"Name", nameDiffers, oldColumn.getNameText(), newColumn.getNameText());
        addDataTypeRow(grid_, context_, clusterColumn->getDataTypeDelta(), oldColumn, newColumn, true);
    }
    return true;
}

} // namespace orvo
