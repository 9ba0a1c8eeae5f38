/*
 * Ties a table to the cluster that stores it and records which table columns map to the cluster
 * key. The cluster is not owned; while set, it supplies the owner and name, and the destructor
 * asks it to drop the table. Cluster columns can be added only once a table is attached, because
 * each name is checked against that table.
 */
#include "schema/TableOrgClustered.h"

#include "foundation/transcode/Win32Text.h"
#include "schema/Cluster.h"
#include "schema/Table.h"

#include <stdexcept>

namespace orvo::schema {

TableOrgClustered::TableOrgClustered() : TableOrg(tableorg::kClustered) {}

// The base copy keeps the source's table pointer, so cluster_ must stay null: otherwise deleting
// an unattached copy would remove the source table from its cluster.
TableOrgClustered::TableOrgClustered(const TableOrgClustered& other)
    : TableOrg(other), clusterColumns_(other.clusterColumns_), monitoring_(other.monitoring_)
{
}

TableOrgClustered::~TableOrgClustered()
{
    if (cluster_ && getTable())
        cluster_->removeTable(getTable());
}

std::unique_ptr<TableOrg> TableOrgClustered::clone() const
{
    return std::make_unique<TableOrgClustered>(*this);
}

const wchar_t* TableOrgClustered::getTypeName() const
{
    return L"CLUSTERED";
}

const sql::Identifier& TableOrgClustered::getClusterOwner(const IdentMap* map) const
{
    return cluster_ ? cluster_->getSchemaName(map) : sql::EMPTY();
}

const sql::Identifier& TableOrgClustered::getClusterName() const
{
    return cluster_ ? cluster_->getName() : sql::EMPTY();
}

void TableOrgClustered::addClusterColumn(unsigned position, const sql::Identifier& column)
{
    const Table* table = getTable();
    if (!table)
        throw std::runtime_error("TableOrgClustered::addClusterColumn(): no associated table");
    // Runs before the list is touched, so a rejected column leaves the recorded ones unchanged.
    if (table->getColumnID(column) == 0) {
        std::wstring message = L"TableOrgClustered::addClusterColumn(): column \"";
        message += column;
        message += L"\" is not valid for table \"";
        message += table->getSchemaName();
        message += L"\".\"";
        message += table->getName();
        message += L"\"";
        // std::runtime_error takes only narrow text, so the wide message is converted first.
        throw std::runtime_error(Win32::WideCharToMultiByte(message));
    }
    if (position == 0)
        clusterColumns_.appendColumn(column);
    else
        clusterColumns_.insertColumn(position, column);
}

} // namespace orvo::schema
