// The tables steps (relational and object tables), external tables with their locations, and XMLType tables.
#include "capture/DbCapture.h"
#include "capture/NullableColumns.h"
#include "capture/SegmentColumns.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/IotOverflow.h"
#include "schema/ObjectTable.h"
#include "schema/ParallelSpec.h"
#include "schema/RelationalTable.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/XmlTypeTable.h"

namespace orvo::schema {

namespace {

// Reads tables from the catalog and builds their schema objects with type, organization and
// physical attributes. The tables step expects external tables to have been created by their own
// step: it finds such a table, keeps its organization and adds the general properties. Overflow
// and mapping segments of index-organized tables come back as rows of the same query and go into
// side maps instead of becoming tables. The XML step has to follow the object tables step, because
// it replaces the ObjectTable made there. The query builders choose base tables or views and give
// both forms matching aliases for the readers.
constexpr std::size_t kTablesStep = 14;

} // namespace

// Builds the base-table text for types 6 to 10 in SysTables mode and the view text otherwise.
// withoutCompression puts a null in place of the compression value but keeps the alias, so
// captureTables reads the result of its second try without a change.
std::wstring DbCapture::buildTableQuery(bool objectTables, bool withoutCompression) const
{
    const int t = serverType_;
    if (catalogMode_ == CatalogMode::SysTables && t >= 6 && t <= 10) {
        const bool first = t == 6;
        std::wstring text = L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, "
                            L"decode(t.analyzetime, NULL,0, 1) AS analyzed, ";
        // Compression is read from the segment's flags, so a partitioned table, marked by property
        // bit 32, gives null: the setting is unknown at table level.
        text += t == 10 && !withoutCompression
                    ? L"decode(bitand(t.property,32), 32,to_number(null), decode(bitand(s.spare1,2048), 2048,1, 0))"
                    : L"to_number(null)";
        // The alias co is the object behind bobj#. It is the cluster when property bit 1024 is set
        // and the index-organized table for overflow and mapping rows, so the flags decide which
        // name column it fills.
        text += L" AS compressed, decode(bitand(t.property,1024), 0,to_number(NULL), co.owner#) AS cluster_owner, "
                L"decode(bitand(t.property,1024), 0,NULL, co.name) AS cluster_name, decode(bitand(o.flags,2), 0,0, "
                L"2,1, 0) AS temporary, ";
        // The codes are 1 for an index-organized table, 2 for its overflow segment and 3 for its
        // mapping table, as in the view form. captureTables branches on these numbers. Type 6 has
        // no case for code 3.
        text += first ? L"decode(bitand(o.flags,2), 0,0, decode(bitand(t.property,64), 64,1, 0)) AS preserve_rows, "
                        L"decode(bitand(t.property,512), 0,NULL, co.name) AS iot_name, decode(bitand(t.property,64), "
                        L"64,1, decode(bitand(t.property,512), 512,2, 0)) AS iot_type, "
                      : L"decode(bitand(o.flags,2), 0,NULL, decode(bitand(t.property,8388608), 8388608,1, 0)) AS "
                        L"preserve_rows, decode((bitand(t.property,512)+bitand(t.flags, 536870912)), 0,NULL, co.name) "
                        L"AS iot_name, decode(bitand(t.property,64), 64,1, decode(bitand(t.property,512), 512,2, "
                        L"decode(bitand(t.flags,536870912), 536870912,3, 0))) AS iot_type, ";
        text += L"decode(bitand(t.property,32), 32,1, 0) AS partitioned, decode(bitand(t.flags,131072), 131072,1, 0) "
                L"AS row_movement, ";
        text += objectTables ? L"decode(bitand(t.property,8192), 8192,1, 0)"
                             : L"decode(bitand(t.property,8192), 8192,1, decode(bitand(t.property,1), 0,0, 1))";
        // For degree and instances a missing value becomes 1, while 32767 becomes null, the same
        // result that the word DEFAULT gets in the view form.
        text += L" AS nested, decode(bitand(o.flags,16), 0,0, 16,1, 0) AS secondary, decode(bitand(t.flags,2097152), "
                L"2097152,1, 0) AS monitoring, decode(bitand(t.property,32), 32,null, decode(bitand(t.flags,32), 0,1, "
                L"0)) AS logging, decode(t.degree, NULL,1, 32767,to_number(NULL), t.degree) AS degree, "
                L"decode(t.instances, NULL,1, 32767,to_number(NULL), t.instances) AS instances, "
                L"decode(bitand(t.flags,8), 8,1, 0) AS cache, ";
        // From the second variant on, bits 32 and 64 are tested together: neither set gives the
        // stored percentages, 64 alone gives 0, and a set bit 32 gives null because a partitioned
        // table has no block attributes of its own.
        text += first ? L"to_number(NULL) as row_dependencies, decode(bitand(t.property,32), 0,mod(t.pctfree$,100)) "
                        L"AS pct_free, decode(bitand(t.property,32), 0,t.pctused$) AS pct_used, "
                      : L"decode(bitand(t.flags,8388608), 8388608,1, 0) as row_dependencies, "
                        L"decode(bitand(t.property,32+64), 0,mod(t.pctfree$,100), 64,0) AS pct_free, "
                        L"decode(bitand(t.property,32+64), 0,t.pctused$, 64,0) AS pct_used, ";
        // Extent sizes are kept in blocks and are multiplied by the block size: 8 blocks of 8192
        // bytes give 65536. Next extent and percent increase become null when the low two bits of
        // the tablespace flags equal 1.
        text += L"decode(bitand(t.property,32), 0,t.initrans) AS ini_trans, decode(bitand(t.property,32), "
                L"0,t.maxtrans) AS max_trans, s.iniexts * ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), "
                L"1,to_number(NULL), s.extsize * ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS "
                L"max_extents, decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase, ";
        // A stored 0 is read as 1, so an untouched segment gives the pair 1 and 1, which
        // readSegmentAttributes does not store.
        text += first ? L"decode(bitand(o.flags,2), 2,1, decode(s.lists, 0,1, s.lists)) AS freelists, "
                        L"decode(bitand(o.flags,2), 2,1, decode(s.groups, 0,1, s.groups)) AS freelist_groups, "
                      : L"decode(bitand(ts.flags,32), 32,to_number(NULL), decode(bitand(o.flags,2), 2,1, "
                        L"decode(s.lists, 0,1, s.lists))) AS freelists, decode(bitand(ts.flags,32), 32, "
                        L"to_number(NULL), decode(bitand(o.flags,2), 2,1, decode(s.groups, 0,1, s.groups))) AS "
                        L"freelist_groups, ";
        // The mask 4194400 is 4194304 + 64 + 32. It leaves the tablespace null for partitioned and
        // index-organized tables, among others.
        text += L"decode(bitand(o.flags,2), 2,0, nvl(s.cachehint,-1)) AS buffer_pool, "
                L"decode(bitand(t.property,4194400), 0,ts.name) AS tablespace_name";
        std::wstring tables;
        // Property bit 1 divides the tables between the two calls: relational tables have it clear
        // and object tables have it set, so no table is returned by both.
        std::wstring preds = L" AND bitand(t.property,1) = 0";
        if (objectTables) {
            // At type 10 an object table's type may be reached through a synonym. The nvl2 calls
            // then give the synonym's owner and name instead of those of the type itself.
            if (t == 10) {
                text += L", decode(bitand(t.property,4096), 4096,0, 1) AS generated_object_id, nvl2(ac.synobj#, "
                        L"so.owner#, ty.owner#) AS table_type_owner, nvl2(ac.synobj#, so.name, ty.name) AS "
                        L"table_type_name";
                tables = L", sys.coltype$ ac, sys.obj$ ty, sys.col$ tc, sys.obj$ so";
            } else {
                text += L", decode(bitand(t.property,4096), 4096,0, 1) AS generated_object_id, ty.owner# AS "
                        L"table_type_owner, ty.name AS table_type_name";
                tables = L", sys.coltype$ ac, sys.obj$ ty, sys.col$ tc";
            }
            // The type of an object table hangs on its SYS_NC_ROWINFO$ column, so the joins go
            // from the table through that column to the type's object identifier.
            preds = L" AND bitand(t.property,1) = 1 AND t.obj# = tc.obj# AND tc.name = 'SYS_NC_ROWINFO$' AND tc.obj# "
                    L"= ac.obj# AND tc.intcol# = ac.intcol# AND ac.toid = ty.oid$ AND ty.type# <> 10";
            // The outer join keeps tables whose type is not used through a synonym.
            if (t == 10)
                preds += L" AND ac.synobj# = so.obj# (+)";
        }
        // The segment is joined with (+) on file, block and tablespace, so tables without a
        // segment of their own still return a row, with null storage values.
        text += L" FROM sys.ts$ ts, sys.seg$ s, sys.obj$ co, sys.tab$ t, sys.obj$ o" + tables +
                L" WHERE o.obj# = t.obj#" + preds +
                L" AND t.bobj# = co.obj# (+) AND t.ts# = ts.ts# AND t.file# = s.file# (+) AND t.block# = s.block# (+) "
                L"AND t.ts# = s.ts# (+) AND o.owner# " +
                ownerIdPred_;
        return text;
    }
    const bool old = t < 5;
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    util::paramMap params;
    params[L"TabOwnerExpr"] = userViews ? L"user" : L"owner";
    // From here on, expressions that depend on the server type fall back to constants or nulls
    // under the same aliases, so captureTables can look up one fixed set of columns.
    params[L"CatType"] = catType();
    params[L"CatPrefix"] = objectTables ? L"object_" : L"";
    params[L"ObjTabSpecificColumns"] = objectTables ? L", decode(object_id_type, 'USER-DEFINED',0, 1) AS "
                                                      L"generated_object_id, table_type_owner, table_type AS "
                                                      L"table_type_name"
                                                    : L"";
    // The user views hold just the current user's tables and have no owner column to filter on, so
    // the clause starts empty in that mode.
    std::wstring where = userViews ? std::wstring() : L" WHERE owner " + ownerNamePred_;
    // Dropped tables that are still in the recycle bin are excluded. The clause opens with WHERE
    // for user views and continues with AND after an owner filter.
    if (t >= 12)
        where += (where.empty() ? L" WHERE " : L" AND ") + std::wstring(L"dropped != 'YES'");
    params[L"WhereClause"] = where;
    params[L"AnalyzedExpr"] = old ? L"decode(num_rows, NULL,0, 1)" : L"decode(last_analyzed, NULL,0, 1)";
    params[L"CacheExpr"] = old ? L"decode(cache, 'Y',1, 0)" : L"cache";
    params[L"TemporaryExpr"] = old ? L"0" : L"temporary";
    params[L"IotNameExpr"] = old ? L"NULL" : L"iot_name";
    // The numbers have to match the base-table form and the branches on kind in captureTables;
    // other values, null included, give 0.
    params[L"IotTypeExpr"] = old ? L"0" : L"decode(iot_type, 'IOT',1, 'IOT_OVERFLOW',2, 'IOT_MAPPING',3, 0)";
    params[L"LoggingExpr"] = old ? L"to_number(NULL)" : L"logging";
    params[L"PartitionedExpr"] = old ? L"0" : L"partitioned";
    params[L"NestedExpr"] = old ? L"0" : L"nested";
    // A duration that is neither of the two, as for a permanent table, gives null.
    params[L"PreserveExpr"] = t < 6 ? L"to_number(NULL)" : L"decode(duration,'SYS$SESSION',1,'SYS$TRANSACTION',0)";
    params[L"SecondaryExpr"] = t < 6 ? L"NULL" : L"secondary";
    params[L"RowMovementExpr"] = t < 6 ? L"to_number(NULL)" : L"decode(row_movement, 'ENABLED',1, 0)";
    params[L"MonitoringExpr"] = t < 6 ? L"NULL" : L"monitoring";
    params[L"RowDependenciesExpr"] = t < 9 ? L"to_number(NULL)" : L"decode(dependencies, 'ENABLED',1, 0)";
    // Without this column captureTables falls back to the table's own owner, and its error text
    // for a cluster it cannot find takes that into account.
    params[L"CluOwnerExpr"] = t < 9 ? L"NULL" : L"cluster_owner";
    params[L"CompressedExpr"] =
        t >= 11 && !withoutCompression ? L"decode(compression , 'ENABLED',1, 'DISABLED',0)" : L"to_number(NULL)";
    // The template places this directly after row_dependencies with no comma between them, so the
    // member has to bring its own leading comma.
    params[L"PhysAttsExprs"] = tablePhysAttsColumns_;
    // The word DEFAULT is caught before to_number, which would fail on it. ltrim is needed because
    // these columns are padded with blanks on the left.
    return util::expandTemplate(
        L"SELECT /*+FIRST_ROWS*/ %TabOwnerExpr% AS table_owner, table_name, %AnalyzedExpr% AS analyzed, "
        L"%CompressedExpr% AS compressed%ObjTabSpecificColumns%, %CluOwnerExpr% AS cluster_owner, cluster_name, "
        L"%TemporaryExpr% AS temporary, %PreserveExpr% AS preserve_rows, %IotNameExpr% AS iot_name, %IotTypeExpr% AS "
        L"iot_type, %PartitionedExpr% as partitioned, %RowMovementExpr% AS row_movement, %NestedExpr% AS nested, "
        L"%SecondaryExpr% AS secondary, %MonitoringExpr% AS monitoring, %LoggingExpr% AS logging, "
        L"decode(ltrim(degree),'DEFAULT',to_number(NULL),to_number(degree)) AS degree, "
        L"decode(ltrim(instances),'DEFAULT',to_number(NULL),to_number(instances)) AS instances, %CacheExpr% AS "
        L"cache, %RowDependenciesExpr% as row_dependencies%PhysAttsExprs% FROM %CatType%_%CatPrefix%tables"
        L"%WhereClause%",
        params);
}

// Returns the number of rows read, or -1 when the step stops. The count includes rows that were
// skipped or stored as overflow or mapping entries, so it can exceed the number of tables created.
int DbCapture::captureTables(bool objectTables)
{
    const std::uint32_t start = tickCount();
    const wchar_t* label = objectTables ? L"Object Tables" : L"Tables";
    dbi::ResultSet* rs = nullptr;
    try {
        rs = runStepQuery(objectTables ? L"Object Tables..." : L"Tables...", buildTableQuery(objectTables, false), 64);
    } catch (const dbi::SQLParseException&) {
        // Some 9.2 releases have no compression column in their views: one more try without it.
        if (serverType_ != 11)
            throw;
        // This path does not go through runStepQuery, so logging the text and setting the fetch
        // size have to be done here.
        const std::wstring text = buildTableQuery(objectTables, true);
        if (logSqlText_)
            logSql(text);
        rs = getRunStatement()->executeQuery(text);
        rs->setFetchRows(64);
    }
    const int owner = rs->findColumn(L"TABLE_OWNER");
    const int name = rs->findColumn(L"TABLE_NAME");
    const int analyzed = rs->findColumn(L"ANALYZED");
    const int compressed = rs->findColumn(L"COMPRESSED");
    const int clusterOwner = rs->findColumn(L"CLUSTER_OWNER");
    const int clusterName = rs->findColumn(L"CLUSTER_NAME");
    const int temporary = rs->findColumn(L"TEMPORARY");
    const int preserveRows = rs->findColumn(L"PRESERVE_ROWS");
    const int iotName = rs->findColumn(L"IOT_NAME");
    const int iotType = rs->findColumn(L"IOT_TYPE");
    const int partitioned = rs->findColumn(L"PARTITIONED");
    const int rowMovement = rs->findColumn(L"ROW_MOVEMENT");
    const int nested = rs->findColumn(L"NESTED");
    const int secondary = rs->findColumn(L"SECONDARY");
    const int monitoring = rs->findColumn(L"MONITORING");
    const int logging = rs->findColumn(L"LOGGING");
    const int degree = rs->findColumn(L"DEGREE");
    const int instances = rs->findColumn(L"INSTANCES");
    const int cache = rs->findColumn(L"CACHE");
    const int rowDependencies = rs->findColumn(L"ROW_DEPENDENCIES");
    const SegmentColumns segment(rs);
    // Relational queries do not select these three columns. The positions are used just in the
    // branch for object tables.
    const int generatedOid = objectTables ? rs->findColumn(L"GENERATED_OBJECT_ID") : 0;
    const int typeOwner = objectTables ? rs->findColumn(L"TABLE_TYPE_OWNER") : 0;
    const int typeName = objectTables ? rs->findColumn(L"TABLE_TYPE_NAME") : 0;
    // Owner columns are numbers in the base-table form and names in the views. Each one is tested
    // by itself, because a query can select NULL in place of the cluster's owner.
    const bool ownerByNumber = dbi::isNumberColumn(rs, owner);
    const bool clusterOwnerByNumber = dbi::isNumberColumn(rs, clusterOwner);
    const bool typeOwnerByNumber = dbi::isNumberColumn(rs, typeOwner);
    const std::uint32_t weight = captureStepWeights()[kTablesStep].cost;
    const auto readSegment = [&](SegmentAttributes& target) { segment.read(*this, target, rs); };

    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countRow(rows, weight, 64);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        const sql::Identifier tableName(rs->getString(name));
        const int kind = rs->getInt(iotType);
        if (kind == 3) {
            // The subscript alone is enough: it creates an empty entry for the index-organized
            // table and so records that a mapping table exists. An entry already there is left as
            // it is.
            iotMappingMap_[sql::QualifiedName(ownerName, sql::Identifier(rs->getString(iotName)))];
            continue;
        }
        if (kind == 2) {
            // The overflow segment is a part of its table.
            if (!sql::isValidIdentifierText(tableName)) {
                // The entry names the index-organized table and not the segment, since a table
                // cannot be kept with a part whose name is unusable.
                leaveOutForPart(L"Table", ownerName, sql::Identifier(rs->getString(iotName)), L"overflow segment",
                                tableName);
                continue;
            }
            // The overflow row may come before or after the row of its table, so it is parked
            // under the table's qualified name and not attached here. The map takes ownership, and
            // a second row for the same table would replace the first.
            auto overflow = std::make_unique<IotOverflow>();
            overflow->setSegmentName(tableName);
            overflow->setLogging(rs->getBoolean(logging));
            readSegment(overflow->getSegmentAttributes());
            iotOverflowMap_[sql::QualifiedName(ownerName, sql::Identifier(rs->getString(iotName)))] =
                std::move(overflow);
            continue;
        }
        // Clustered tables are tested before a Table is created, so nothing is left in the
        // database that points to a cluster that was left out.
        if (kind == 0 && !rs->isNull(clusterName)) {
            const sql::Identifier cluster(rs->getString(clusterName));
            // Without a cluster owner the table's own schema is assumed; the lookup further down
            // makes the same assumption.
            const sql::Identifier ownerOfCluster =
                rs->isNull(clusterOwner) ? ownerName : readOwner(rs, clusterOwner, clusterOwnerByNumber);
            if (isLeftOut(ownerOfCluster, cluster)) {
                // Recording the table here makes it count as left out for later checks, just like
                // its cluster.
                leftOutObjects_.emplace(ownerName, tableName);
                logLeftOut(L"Table", ownerName, tableName,
                           L"its cluster \"" + sql::shownName(ownerOfCluster) + L"\".\"" + sql::shownName(cluster) +
                               L"\" is left out.",
                           L"its cluster" + namedIfSafe(ownerOfCluster, cluster) + L" is left out.");
                continue;
            }
        }
        // The order matters: an object already recorded as left out is skipped at once and does
        // not reach leavesOut a second time.
        if (isLeftOut(ownerName, tableName) || leavesOut(L"Table", ownerName, tableName))
            continue;
        // A table can exist already, for instance when the external tables step created it, so it
        // is looked up first and created just when missing.
        Table* table = database_->findTable(ownerName, tableName);
        if (table == nullptr)
            table = database_->createTable(ownerName, tableName);
        // A type set by an earlier step is kept; replacing it would lose what that step stored in
        // it.
        if (table->getTableTypeObject() == nullptr) {
            if (objectTables)
                table->setTableType(new ObjectTable());
            else
                table->setTableType(new RelationalTable());
        }
        // The static_cast relies on type code 1, so a table whose existing type is of another kind
        // skips this part.
        if (objectTables && table->getTableType() == 1) {
            auto* objectTable = static_cast<ObjectTable*>(table->getTableTypeObject());
            sql::Identifier ownerOfType = readOwner(rs, typeOwner, typeOwnerByNumber);
            // An empty type owner is taken to mean the schema of the table.
            if (ownerOfType.empty())
                ownerOfType = ownerName;
            // The type can live in a schema that has no entry yet, so the schema is created on
            // demand and its own name is used in the reference.
            objectTable->setObjectType(sql::QualifiedName(database_->getOrCreateSchema(ownerOfType)->getName(),
                                                          sql::Identifier(rs->getString(typeName))));
            objectTable->setGeneratedObjectId(rs->getBoolean(generatedOid));
        }
        table->setAnalyzed(rs->getBoolean(analyzed));
        table->setRowDependencies(rs->getBoolean(rowDependencies));
        // The organization of an external table was filled by captureExternalTables. Going on
        // would replace it with a heap and lose the driver, directory and locations.
        if (table->getOrganizationType() == tableorg::kExternal)
            continue;
        // The organization is chosen by the first test that matches: index-organized, temporary,
        // clustered, nested, then heap. Kinds 2 and 3 have left the loop by now, so a table of
        // another kind than 0 is the index-organized table itself.
        if (kind != 0) {
            auto* iot = new TableOrgIot();
            table->setOrganization(iot);
            iot->setMonitoring(rs->getBoolean(monitoring));
            const bool isPartitioned = rs->getBoolean(partitioned);
            iot->setPartitioned(isPartitioned);
            // Heap and index-organized tables both add to this count; the other organizations are
            // not asked for the flag.
            partitionedTableCount_ += isPartitioned ? 1U : 0U;
        } else if (rs->getBoolean(temporary)) {
            // Temporary tables get no segment attributes, and the same goes for clustered ones,
            // whose rows are stored in the cluster's segment.
            table->setDuration(1);
            table->setPreserveRows(rs->getBoolean(preserveRows));
            auto* temp = new TableOrgTemp();
            table->setOrganization(temp);
            temp->setCached(rs->getBoolean(cache));
        } else if (!rs->isNull(clusterName)) {
            auto* clustered = new TableOrgClustered();
            table->setOrganization(clustered);
            clustered->setMonitoring(rs->getBoolean(monitoring));
            const sql::Identifier cluster(rs->getString(clusterName));
            // Kept for the error text: it tells whether the owner came from the catalog or was
            // assumed from the table.
            const bool ownerKnown = !rs->isNull(clusterOwner);
            const sql::Identifier ownerOfCluster =
                ownerKnown ? readOwner(rs, clusterOwner, clusterOwnerByNumber) : ownerName;
            // Clusters have to be captured before tables, because the link is made to an existing
            // Cluster object.
            Cluster* found = database_->findCluster(ownerOfCluster, cluster);
            if (found == nullptr) {
                const std::wstring missing = L"Could not find cluster " + quoteQualifiedName(ownerOfCluster, cluster) +
                                             L" for table " + quoteQualifiedName(ownerName, tableName);
                // An assumed owner may simply be wrong, so the advice is to use base table
                // queries. A known owner means that its schema is out of scope.
                if (!ownerKnown)
                    showError(L"ORVO-44: " + missing +
                                  L".  The cluster most likely exists in a different schema to the table.  Because "
                                  L"this version of the Oracle catalogs does not handle this, you need to run the "
                                  L"capture with base table queries enabled to resolve it.",
                              kHelpObjectNotLinked);
                else
                    showError(L"ORVO-48: " + missing +
                                  L".  The cluster exists in a schema that is not included in scope.  You need to "
                                  L"include schema " +
                                  quoteIdentifier(ownerOfCluster) + L" to resolve this.",
                              kHelpObjectNotLinked);
                // The whole step stops here, since the table already has a clustered organization
                // without a cluster. endStep is not reached on this path.
                return -1;
            }
            clustered->setCluster(found);
            // The link goes both ways: the table knows its cluster and the cluster lists its
            // tables. Setting one side alone would leave the model inconsistent.
            found->addTable(table);
        } else if (rs->getBoolean(nested)) {
            auto* nestedOrg = new TableOrgNested();
            table->setOrganization(nestedOrg);
            nestedOrg->setSecondary(rs->getBoolean(secondary));
        } else {
            auto* heap = new TableOrgHeap();
            table->setOrganization(heap);
            // Null has to stay distinct from false: it means the query could not tell, as for
            // partitioned tables or after the second try without the compression column.
            heap->setCompression(rs->isNull(compressed) ? bdt::Boolean() : bdt::Boolean(rs->getBoolean(compressed)));
            heap->setMonitoring(rs->getBoolean(monitoring));
            heap->setRowMovement(rs->getBoolean(rowMovement));
            heap->setLogging(rs->getBoolean(logging));
            heap->setCached(rs->getBoolean(cache));
            // A null degree or number of instances stands for DEFAULT, so both are read as
            // nullable values and not as 0.
            heap->setParallel(ParallelSpec(nullableInteger(rs, degree), nullableInteger(rs, instances)));
            const bool isPartitioned = rs->getBoolean(partitioned);
            heap->setPartitioned(isPartitioned);
            partitionedTableCount_ += isPartitioned ? 1U : 0U;
            readSegment(heap->getSegmentAttributes());
        }
    }
    // A cancelled or failed step is reported as -1, the same value that the missing cluster gives,
    // so callers have a single stop value to test.
    if (!endStep(start, label, rows))
        return -1;
    return static_cast<int>(rows);
}

std::wstring DbCapture::buildExternalTableQuery() const
{
    // Empty text means there is nothing to query at this server type; captureExternalTables
    // returns before it would use it.
    if (serverType_ < 9)
        return {};
    util::paramMap params = sharedParams(L"owner");
    // In this form a reject limit of 2147483647 becomes null, which is what UNLIMITED gives in the
    // view form. Access parameters are returned for par_type 2 and are null for the others.
    if (useBaseTables(CaptureQuery::ExternalTables))
        return util::expandTemplate(
            L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, xt.type$ AS type_name, "
            L"xt.default_dir AS default_directory_name, decode(xt.reject_limit, 2147483647,to_number(NULL), "
            L"xt.reject_limit) AS reject_limit, decode(xt.par_type, 1,NULL, 2,xt.param_clob, NULL) AS "
            L"access_parameters from sys.external_tab$ xt, sys.obj$ o where o.obj# = xt.obj# AND o.owner# "
            L"%OwnerIdPred%",
            params);
    params[L"AccessParamsExpr"] = serverType_ < 10 ? L"access_parameters" : L"to_char(access_parameters)";
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ %OwnerExpr% AS table_owner, table_name, type_name, default_directory_name, "
        L"decode(reject_limit,'UNLIMITED',to_number(NULL),to_number(reject_limit)) AS reject_limit, "
        L"%AccessParamsExpr% AS access_parameters FROM %CatType%_external_tables%WhereClause%",
        params);
}

// Has its own switch for base tables, so it can take another form than the external tables query
// in the same run.
std::wstring DbCapture::buildExternalLocationQuery() const
{
    if (serverType_ < 9)
        return {};
    const util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::ExternalTableLocations))
        return util::expandTemplate(
            L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, xl.name AS location, xl.dir AS "
            L"directory_name from sys.external_location$ xl, sys.obj$ o where o.obj# = xl.obj# AND o.owner# "
            L"%OwnerIdPred%",
            params);
    return util::expandTemplate(L"SELECT /*+CHOOSE*/ %OwnerExpr% AS table_owner, table_name, location, "
                                L"directory_name FROM %CatType%_external_locations%WhereClause%",
                                params);
}

// This query has no base-table form; the views are read in every mode.
std::wstring DbCapture::buildXmlTableQuery() const
{
    if (serverType_ < 10)
        return {};
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ %OwnerExpr% AS table_owner, table_name, xmlschema AS xml_schema_url, schema_owner AS "
        L"xml_schema_owner, element_name AS xml_element_name, decode(storage_type, 'OBJECT-RELATIONAL',1, 0) AS "
        L"object_relational FROM %CatType%_xml_tables%WhereClause%",
        sharedParams(L"owner"));
}

// Runs two queries, first the tables and then their locations, and reuses the variables of the
// first for the second. It answers true at once for server types without external tables.
bool DbCapture::captureExternalTables()
{
    if (serverType_ < 9)
        return true;
    std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"External Tables...", buildExternalTableQuery(), 64);
    int owner = rs->findColumn(L"TABLE_OWNER");
    int name = rs->findColumn(L"TABLE_NAME");
    const int typeName = rs->findColumn(L"TYPE_NAME");
    const int defaultDirectory = rs->findColumn(L"DEFAULT_DIRECTORY_NAME");
    const int rejectLimit = rs->findColumn(L"REJECT_LIMIT");
    const int accessParameters = rs->findColumn(L"ACCESS_PARAMETERS");
    bool byNumber = dbi::isNumberColumn(rs, owner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        ++rows;
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier tableName(rs->getString(name));
        if (leavesOut(L"Table", ownerName, tableName))
            continue;
        // The table is created without a lookup, so this step counts on being the first to meet
        // it. The type object and general properties are filled in later by captureTables.
        Table* table = database_->createTable(ownerName, tableName);
        auto* external = new TableOrgExternal();
        table->setOrganization(external);
        external->setDriverTypeName(sql::Identifier(rs->getString(typeName)));
        external->setDefaultDirName(sql::Identifier(rs->getString(defaultDirectory)));
        external->setAccessParameters(rs->getString(accessParameters));
        external->setRejectLimit(rs->getNumber(rejectLimit));
    }
    if (!endStep(start, L"External Tables", rows))
        return false;
    // Without external tables there is nothing that a location could belong to, so the second
    // query is saved.
    if (rows == 0)
        return true;

    start = tickCount();
    rs = runStepQuery(L"External Locations...", buildExternalLocationQuery(), 64);
    owner = rs->findColumn(L"TABLE_OWNER");
    name = rs->findColumn(L"TABLE_NAME");
    const int location = rs->findColumn(L"LOCATION");
    const int directory = rs->findColumn(L"DIRECTORY_NAME");
    // Has to be worked out again, because the two queries choose base tables or views
    // independently and the owner may change from number to name.
    byNumber = dbi::isNumberColumn(rs, owner);
    rows = 0;
    while (!cancelled_ && rs->next()) {
        ++rows;
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        Table* table = database_->findTable(ownerName, sql::Identifier(rs->getString(name)));
        // Skips locations of tables that were left out and guards the static_cast below, which is
        // valid for external organizations alone.
        if (table == nullptr || table->getOrganizationType() != tableorg::kExternal)
            continue;
        auto* external = static_cast<TableOrgExternal*>(table->getOrganization());
        // With a default directory of DIR_A, a view row naming DIR_A is stored with an empty
        // directory, while DIR_B is kept. Base-table rows are stored as they come.
        sql::Identifier directoryName(rs->getString(directory));
        // The views name the default directory where the location gives none.
        if (!byNumber && directoryName == external->getDefaultDirName())
            directoryName = sql::Identifier();
        external->addLocation(directoryName, rs->getString(location));
    }
    return endStep(start, L"External Locations", rows);
}

// Turns object tables that the catalog lists as XML tables into XmlTypeTable. It creates no
// tables, so object tables have to be captured before it runs.
bool DbCapture::captureXmlTables()
{
    if (serverType_ < 10)
        return true;
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"XML Tables...", buildXmlTableQuery(), 64);
    const int owner = rs->findColumn(L"TABLE_OWNER");
    const int name = rs->findColumn(L"TABLE_NAME");
    const int url = rs->findColumn(L"XML_SCHEMA_URL");
    const int schemaOwner = rs->findColumn(L"XML_SCHEMA_OWNER");
    const int element = rs->findColumn(L"XML_ELEMENT_NAME");
    const int objectRelational = rs->findColumn(L"OBJECT_RELATIONAL");
    const bool byNumber = dbi::isNumberColumn(rs, owner);
    const bool schemaOwnerByNumber = dbi::isNumberColumn(rs, schemaOwner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        ++rows;
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        Table* table = database_->findTable(ownerName, sql::Identifier(rs->getString(name)));
        // Tables that were left out or are not object tables are skipped; the cast below depends
        // on type code 1 and on a type object being present.
        if (table == nullptr || table->getTableType() != 1 || table->getTableTypeObject() == nullptr)
            continue;
        // Read before setTableType, because that call replaces the object the flag is stored in.
        const bool generated = static_cast<const ObjectTable*>(table->getTableTypeObject())->isGeneratedObjectId();
        auto* xml = new XmlTypeTable();
        table->setTableType(xml);
        xml->setGeneratedObjectId(generated);
        // The schema details are stored just for object-relational storage; other XML tables keep
        // an XmlTypeTable without them.
        if (rs->getBoolean(objectRelational)) {
            xml->setXmlSchemaUrl(rs->getString(url));
            xml->setXmlElementName(rs->getString(element));
            // The owner may be missing, and asking for a schema with an empty name would create a
            // meaningless entry.
            const sql::Identifier ownerOfSchema = readOwner(rs, schemaOwner, schemaOwnerByNumber);
            if (!ownerOfSchema.empty())
                xml->setXmlSchemaOwner(database_->getOrCreateSchema(ownerOfSchema)->getName());
        }
    }
    return endStep(start, L"XML Tables", rows);
}

} // namespace orvo::schema
