// The clusters step with its pass over the hash expressions.
#include "capture/DbCapture.h"
#include "capture/NullableColumns.h"
#include "capture/SegmentColumns.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "foundation/bdt/Long.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/ParallelSpec.h"

namespace orvo::schema {

namespace {

// Runs the clusters step in two passes: the first creates the cluster objects in database_, the
// second looks them up again to attach their hash expressions, so the order is fixed. Each pass
// has a query builder that chooses between text on the sys base tables and text on the catalog
// views, with the same aliases in either, so that one reading loop serves both. The second query
// runs only if the first pass met a hash cluster. Both passes stop on cancellation, and what was
// created before a stop stays in database_.
constexpr std::size_t kClustersStep = 9;
constexpr std::size_t kHashExpressionsStep = 10;

} // namespace

std::wstring DbCapture::buildClusterQuery() const
{
    util::paramMap params = sharedParams(L"owner");
    params[L"Hint"] = schemas_.size() <= 4 ? L"CHOOSE" : L"ALL_ROWS";
    if (catalogMode_ == CatalogMode::SysTables && serverType_ >= 4 && useBaseTables(CaptureQuery::Clusters)) {
        params[L"MaxTransExpr"] = serverType_ < 12 ? L", c.maxtrans AS max_trans" : L"";
        std::wstring extra;
        // Each fragment starts with a comma because %VersionSpecificExprs% stands directly behind
        // the last fixed column. From server type 9 on, tablespaces with bit 32 in ts.flags give
        // NULL here and for the free lists below.
        if (serverType_ < 9)
            extra = L", c.pctused$ AS pct_used";
        else
            extra = L", decode(bitand(ts.flags,32), 32,to_number(NULL), c.pctused$) AS pct_used";
        if (serverType_ < 6)
            extra += L", s.extsize * ts.blocksize AS next_extent, s.extpct AS pct_increase";
        else
            extra += L", decode(bitand(ts.flags,3), 1,to_number(NULL), s.extsize * ts.blocksize) AS next_extent, "
                     L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase";
        // A stored 0 is reported as 1, while a stored 3 stays 3.
        if (serverType_ < 9)
            extra += L", decode(s.lists, 0,1, s.lists) AS freelists, decode(s.groups, 0,1, s.groups) AS "
                     L"freelist_groups";
        else
            extra += L", decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.lists, 0,1, s.lists)) AS "
                     L"freelists, decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.groups, 0,1, s.groups)) "
                     L"AS freelist_groups";
        // Below server type 5, spare6 holds two values: 65540 gives mod 4 for instances and floor
        // 1 for cache. For degree and instances NULL and 0 become 1, and the marker that becomes
        // NULL is 1 here but 32767 in the newer columns.
        if (serverType_ < 5)
            extra += L", -1 AS buffer_pool, decode(c.spare5, NULL,1, 0,1, 1,to_number(NULL), c.spare5) AS degree, "
                     L"decode(mod(c.spare6,65536), NULL,1, 0,1, 1,to_number(NULL), mod(c.spare6,65536)) AS "
                     L"instances, floor(c.spare6/65536) AS cache";
        else
            extra += L", nvl(s.cachehint,-1) AS buffer_pool, decode(c.degree, NULL,1, 0,1, 32767,to_number(NULL), "
                     L"c.degree) AS degree, decode(c.instances, NULL,1, 0,1, 32767,to_number(NULL), c.instances) AS "
                     L"instances, decode(bitand(c.flags,8), 8,1, 0) AS cache";
        // The alias must exist for every server type, because captureClusters finds the column by
        // name.
        extra +=
            serverType_ < 6 ? L", 0 AS single_table" : L", decode(bitand(c.flags,65536), 65536,1, 0) AS single_table";
        params[L"VersionSpecificExprs"] = extra;
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS owner, o.name AS cluster_name, decode(c.hashkeys, 0,0, 1) AS "
            L"cluster_type, c.size$ AS key_size, c.hashkeys AS hashkeys, mod(c.pctfree$,100) AS pct_free, c.initrans "
            L"AS ini_trans%MaxTransExpr%, s.iniexts*ts.blocksize AS initial_extent, s.minexts AS min_extents, "
            L"s.maxexts AS max_extents, ts.name AS tablespace_name%VersionSpecificExprs% FROM sys.ts$ ts, sys.seg$ s, "
            L"sys.clu$ c, sys.obj$ o WHERE o.owner# %OwnerIdPred% AND o.obj# = c.obj# AND c.ts# = ts.ts# AND c.ts# = "
            L"s.ts# AND c.file# = s.file# AND c.block# = s.block#",
            params);
    }
    params[L"KeySizeExpr"] = serverType_ < 4 ? L"to_number(NULL)" : L"key_size";
    params[L"CacheExpr"] = serverType_ < 5 ? L"decode(cache,'Y',1,0)" : L"cache";
    params[L"SingleTableExpr"] = serverType_ < 6 ? L"0" : L"single_table";
    // This text lands directly behind "AS cache", so it has to bring its own leading comma.
    params[L"PhysAttsTable"] = tablePhysAttsColumns_;
    // The decode maps the type names to the same 0 and 1 that the base table text derives from
    // hashkeys. A degree or instances value of 'DEFAULT' becomes NULL, since to_number would fail
    // on it.
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, cluster_name, decode(cluster_type, 'INDEX',0, 'HASH',1) AS "
        L"cluster_type, %KeySizeExpr% AS key_size, hashkeys, %SingleTableExpr% AS single_table, "
        L"decode(ltrim(degree), 'DEFAULT',to_number(NULL), to_number(degree)) AS degree, decode(ltrim(instances), "
        L"'DEFAULT',to_number(NULL), to_number(instances)) AS instances, %CacheExpr% AS cache%PhysAttsTable% FROM "
        L"%CatType%_clusters%WhereClause%",
        params);
}

// The base table text is tried first, whatever the server type. Up to ten schemas get the
// FIRST_ROWS hint, eleven or more get ALL_ROWS.
std::wstring DbCapture::buildClusterHashExprQuery() const
{
    util::paramMap params = sharedParams(L"owner");
    params[L"Hint"] = schemas_.size() <= 10 ? L"FIRST_ROWS" : L"ALL_ROWS";
    if (useBaseTables(CaptureQuery::ClusterHashExpressions))
        return util::expandTemplate(L"SELECT /*+%Hint%*/ o.owner# AS owner, o.name AS cluster_name, c.condition AS "
                                    L"hash_expression FROM sys.cdef$ c, sys.obj$ o WHERE o.owner# %OwnerIdPred% AND "
                                    L"c.%NameOfCDefTypeColumn% = 8 AND c.obj# = o.obj#",
                                    params);
    // The condition 1 = 0 gives a result without rows that still has the three expected columns,
    // so the caller needs no special case.
    if (serverType_ < 4)
        return L"SELECT NULL AS owner, NULL AS cluster_name, NULL AS hash_expression FROM sys.dual WHERE 1 = 0";
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, cluster_name, hash_expression FROM "
                                L"%CatType%_cluster_hash_expressions%WhereClause%",
                                params);
}

// Returns false if a step is ended early, a text cannot be read or the user declines to go on
// after a missing cluster.
bool DbCapture::captureClusters()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Clusters...", buildClusterQuery(), 50);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"CLUSTER_NAME");
    const int type = rs->findColumn(L"CLUSTER_TYPE");
    const int keySize = rs->findColumn(L"KEY_SIZE");
    const int hashKeys = rs->findColumn(L"HASHKEYS");
    const int singleTable = rs->findColumn(L"SINGLE_TABLE");
    const int degree = rs->findColumn(L"DEGREE");
    const int instances = rs->findColumn(L"INSTANCES");
    const int cache = rs->findColumn(L"CACHE");
    const SegmentColumns segment(rs);
    // The base table text delivers the owner as a user number, the view text as a name. One check
    // before the loop tells readOwner which to expect.
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    const std::uint32_t weight = captureStepWeights()[kClustersStep].cost;
    bool hashSeen = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countRow(rows, weight, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier clusterName(rs->getString(name));
        if (leavesOut(L"Cluster", ownerName, clusterName))
            continue;
        Cluster* cluster = database_->createCluster(ownerName, clusterName);
        cluster->setCache(rs->getBoolean(cache));
        // A NULL key size becomes a default Long, so that it stays distinct from a number read
        // from the row.
        cluster->setKeySize(rs->isNull(keySize) ? bdt::Long() : bdt::Long(rs->getLong(keySize)));
        cluster->setParallel(ParallelSpec(nullableInteger(rs, degree), nullableInteger(rs, instances)));
        const int clusterType = rs->getInt(type);
        cluster->setClusterType(clusterType);
        // Only type 1, a hash cluster, has these two attributes set; an index cluster keeps what
        // createCluster gave it.
        if (clusterType == 1) {
            hashSeen = true;
            cluster->setSingleTable(rs->getBoolean(singleTable));
            cluster->setHashKeys(rs->getNumber(hashKeys));
        }
        segment.read(*this, cluster->getSegmentAttributes(), rs);
    }
    if (!endStep(start, L"Clusters", rows))
        return false;

    if (hashSeen) {
        const std::uint32_t hashStart = tickCount();
        dbi::ResultSet* hash = runStepQuery(L"Hash Cluster Expressions...", buildClusterHashExprQuery(), 0);
        const int hashOwner = hash->findColumn(L"OWNER");
        const int hashName = hash->findColumn(L"CLUSTER_NAME");
        const int expression = hash->findColumn(L"HASH_EXPRESSION");
        const bool hashByNumber = hash->getColumnType(hashOwner) == dbi::column_type::kNumber;
        // Both flags live outside the loop so that an answer stored in them holds for the rows
        // that follow.
        bool ignoreMissing = false;
        bool ignoreCorrupt = false;
        while (!cancelled_ && hash->next()) {
            const sql::Identifier ownerName = readOwner(hash, hashOwner, hashByNumber);
            const sql::Identifier clusterName(hash->getString(hashName));
            Cluster* cluster = database_->findCluster(ownerName, clusterName);
            // A cluster left out on purpose is also absent from database_, so this test comes
            // before the error and skips its row quietly.
            if (cluster == nullptr && isLeftOut(ownerName, clusterName))
                continue;
            if (cluster == nullptr) {
                if (!askContinue(L"LOGIC-ERROR-33: Could not find cluster " +
                                     quoteQualifiedName(ownerName, clusterName) + L" for retrieved hash expression.",
                                 &ignoreMissing, false, kHelpObjectNotLinked))
                    return false;
                continue;
            }
            std::wstring text;
            if (!readStringColumn(L"Retrieve hash cluster expressions", cluster, hash, expression, text,
                                  &ignoreCorrupt))
                return false;
            cluster->setHashExpression(text);
        }
        // No rows are counted in this loop, so the result's row number serves as the count. A
        // negative one is raised to 0 first, as the cast would turn -1 into a huge unsigned
        // number.
        if (!endStep(hashStart, L"Cluster Hash Expressions", static_cast<unsigned>(std::max(hash->getRowNumber(), 0))))
            return false;
    }
    // The hash pass adds no weight row by row. Its whole estimate is added here, outside the if,
    // so that progress also moves on when no hash cluster was seen: 20 estimated rows at cost 3
    // add 60.
    doneWeight_ += static_cast<std::uint32_t>(estimatedRows_[kHashExpressionsStep]) *
                   captureStepWeights()[kHashExpressionsStep].cost;
    return true;
}

} // namespace orvo::schema
