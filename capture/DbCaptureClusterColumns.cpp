// The cluster columns step: which table column holds each key column of the table's cluster.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"

namespace orvo::schema {

// Builds and runs the query that pairs each cluster key column with a table column, then records
// the pairs on the captured tables. The query reads either the sys base tables or the CLU_COLUMNS
// catalog view. Both forms return the same six column names, so one loop can read either, but only
// the base tables supply the table's owner. Clusters with their columns, and tables with their
// columns and organization, must already be in database_, because rows are resolved against them.
// A row that cannot be resolved warns and ends the step with false.
std::wstring DbCapture::buildClusterColumnQuery() const
{
    // All three conditions must hold for the base tables to be read; otherwise control falls
    // through to the view query at the end. In both base-table forms ownerIdPred_ is appended
    // straight after "oc.owner# ", so it has to bring its own comparison operator.
    if (catalogMode_ == CatalogMode::SysTables && serverType_ >= 4 && useBaseTables(CaptureQuery::ClusterColumns)) {
        if (serverType_ == 4)
            return L"SELECT /*+CHOOSE*/ oc.owner# AS cluster_owner, oc.name AS cluster_name, cc.name AS "
                   L"clu_column_name, ot.owner# AS table_owner, ot.name AS table_name, tc.name AS tab_column_name "
                   L"FROM sys.obj$ oc, sys.col$ cc, sys.obj$ ot, sys.col$ tc, sys.tab$ t WHERE oc.owner# " +
                   ownerIdPred_ +
                   L" AND oc.obj#    = cc.obj# AND t.clu#     = oc.obj# AND t.obj#     = tc.obj# AND tc.segcol# = "
                   L"cc.segcol# AND t.obj#     = ot.obj# AND oc.type    = 3";
        // This form takes the name from attrcol$ when the lowest bit of tc.property is set. The
        // (+) outer join keeps columns that have no attrcol$ row, which would otherwise vanish
        // from the result.
        return L"SELECT /*+CHOOSE*/ oc.owner# AS cluster_owner, oc.name AS cluster_name, cc.name AS clu_column_name, "
               L"ot.owner# AS table_owner, ot.name AS table_name, decode(bitand(tc.property,1), 1,ac.name, tc.name) "
               L"AS tab_column_name FROM sys.obj$ oc, sys.col$ cc, sys.obj$ ot, sys.col$ tc, sys.tab$ t, "
               L"sys.attrcol$ ac WHERE oc.owner# " +
               ownerIdPred_ +
               L" AND oc.obj#    = cc.obj# AND t.bobj#    = oc.obj# AND t.obj#     = tc.obj# AND tc.segcol# = "
               L"cc.segcol# AND t.obj#     = ot.obj# AND oc.type#   = 3 AND tc.obj#    = ac.obj#(+) AND tc.intcol# "
               L"= ac.intcol#(+)";
    }
    util::paramMap params = sharedParams(L"owner");
    params[L"CluOwnerExpr"] = params[L"OwnerExpr"];
    // The view has a single owner column, that of the cluster, so the table owner is selected as
    // NULL. The reading loop takes that NULL as its cue to assume the cluster's owner.
    params[L"TabOwnerExpr"] = L"NULL";
    return util::expandTemplate(L"SELECT /*+CHOOSE*/ %CluOwnerExpr% AS cluster_owner, CLUSTER_NAME, CLU_COLUMN_NAME, "
                                L"%TabOwnerExpr% AS table_owner, TABLE_NAME, TAB_COLUMN_NAME FROM "
                                L"%CatType%_CLU_COLUMNS%WhereClause%",
                                params);
}

// Returns false at the first row that contradicts the captured schema, leaving pairs from earlier
// rows in place and skipping endStep. Cancellation merely stops the loop, so endStep still runs
// and decides the result.
bool DbCapture::captureClusterColumns()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Table-Cluster Columns...", buildClusterColumnQuery(), 50);
    const int clusterOwner = rs->findColumn(L"CLUSTER_OWNER");
    const int clusterName = rs->findColumn(L"CLUSTER_NAME");
    const int tableOwner = rs->findColumn(L"TABLE_OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int clusterColumnName = rs->findColumn(L"CLU_COLUMN_NAME");
    const int tableColumnName = rs->findColumn(L"TAB_COLUMN_NAME");
    // Owners arrive as user numbers from the base tables but may be names from the view, so the
    // column type, read once before the loop, decides how each is converted.
    const bool clusterOwnerByNumber = rs->getColumnType(clusterOwner) == dbi::column_type::kNumber;
    const bool tableOwnerByNumber = rs->getColumnType(tableOwner) == dbi::column_type::kNumber;
    while (!cancelled_ && rs->next()) {
        const sql::Identifier ownerOfCluster = readOwner(rs, clusterOwner, clusterOwnerByNumber);
        const bool ownerAssumed = rs->isNull(tableOwner);
        // With a NULL table owner, a row for cluster APP.C and table T is looked up as APP.T.
        // ownerAssumed is kept because the later warnings must say the owner was a guess.
        sql::Identifier ownerOfTable = ownerOfCluster;
        if (!ownerAssumed)
            ownerOfTable = tableOwnerByNumber ? lookupUserName(rs->getNumber(tableOwner))
                                              : sql::Identifier(rs->getString(tableOwner));
        const sql::Identifier cluster(rs->getString(clusterName));
        const sql::Identifier table(rs->getString(tableName));
        const sql::Identifier clusterColumn(rs->getString(clusterColumnName));
        sql::Identifier tableColumn(rs->getString(tableColumnName));

        // Left out with its cluster or for one of its names, which cannot match here.
        if (isLeftOut(ownerOfCluster, cluster) || isLeftOut(ownerOfTable, table))
            continue;
        const std::wstring quotedCluster = quoteQualifiedName(ownerOfCluster, cluster);
        // Lookups come after the left-out test, since a row for an omitted cluster or table would
        // find nothing here and abort the whole step.
        Cluster* found = database_->findCluster(ownerOfCluster, cluster);
        if (found == nullptr) {
            showWarning(L"LOGIC-ERROR-45: Could not find cluster " + quotedCluster + L" for retrieved column " +
                            quoteIdentifier(clusterColumn) + L".",
                        kHelpObjectNotLinked);
            return false;
        }
        // Positions count from 1, and 0 means the cluster has no such column.
        const unsigned position = found->getColumnID(clusterColumn);
        if (position == 0) {
            showWarning(L"LOGIC-ERROR-43: Column " + quoteIdentifier(clusterColumn) +
                            L" is not a valid column for cluster " + quotedCluster + L".",
                        kHelpObjectNotLinked);
            return false;
        }
        Table* owner = database_->findTable(ownerOfTable, table);
        const std::wstring quotedTable = quoteQualifiedName(ownerOfTable, table);
        if (owner == nullptr) {
            const std::wstring missing = L"Could not find table " + quotedTable + L" for retrieved cluster-column " +
                                         quoteIdentifier(clusterColumn) + L" in cluster ";
            // An assumed owner makes a table in another schema the likely cause, so this warning
            // points to base table queries, which return the real owner. With a known owner, the
            // else branch checks whether its schema is in scope instead.
            if (ownerAssumed) {
                showWarning(L"ORVO-47: " + missing + quoteIdentifier(cluster) +
                                L".  The cluster most likely exists in a different schema to the table. Because the "
                                L"Oracle catalogs do not handle this, you need to enable the use of base table "
                                L"queries to resolve it.",
                            kHelpClusterInOtherSchema);
            } else {
                const Schema* schema = database_->getSchema(ownerOfTable);
                // A schema that is absent, or present only as referenced, counts as out of scope.
                // The null test must stay first because getType is called through the pointer.
                const bool outOfScope = schema == nullptr || schema->getType() == Schema::kReferenced;
                showWarning(L"ORVO-46: " + missing + quotedCluster +
                                (outOfScope ? L".  The table exists in a schema that is not included in scope. You "
                                              L"need to include schema " +
                                                  quoteIdentifier(ownerOfTable) + L" to resolve this."
                                            : std::wstring(L".")),
                            kHelpClusteredTableOutside);
            }
            return false;
        }
        // This test is what permits the static_cast to TableOrgClustered at the end of the loop.
        if (owner->getOrganizationType() != tableorg::kClustered) {
            showWarning(L"ORVO-57: retrieved table " + quotedTable + L" for retrieved cluster-column " +
                            quoteIdentifier(clusterColumn) + L" in cluster " + quotedCluster + L" is not clustered." +
                            (ownerAssumed ? L"  The table owner was assumed to be the same as the cluster owner. "
                                            L"Possibly the table is actually owned by another schema?"
                                          : L""),
                        kHelpTableNotClustered);
            return false;
        }
        // The dictionary numbers a clustered table's segment columns as if its LONG column came last.
        const unsigned longPosition = owner->getLongColumnID();
        if (longPosition != 0) {
            const unsigned columnPosition = owner->getColumnID(tableColumn);
            // Names at or after the LONG column move one place on. With four columns and the LONG
            // at 2, a retrieved position 2 becomes 3 and 3 becomes 4, while 1 stays because it
            // precedes the LONG and 4 stays because nothing follows it.
            if (longPosition <= columnPosition && columnPosition < owner->getColumnCount())
                tableColumn = owner->getColumnName(columnPosition + 1);
        }
        // position is the column's place in the cluster key, so the pair does not depend on the
        // order in which rows arrive.
        static_cast<TableOrgClustered*>(owner->getOrganization())->addClusterColumn(position, tableColumn);
    }
    // A negative row number is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned count.
    return endStep(start, L"Cluster-Table Columns", static_cast<unsigned>(std::max(rs->getRowNumber(), 0)));
}

} // namespace orvo::schema
