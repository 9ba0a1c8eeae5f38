// The indexes step: every index on a table or cluster of the captured schemas, handed to its LOB storage or
// registered in its schema, completed by its sub-steps and attached to its table or cluster.
#include "capture/DbCapture.h"
#include "capture/NullableColumns.h"
#include "capture/SegmentColumns.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/ParallelSpec.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgIot.h"

#include <memory>

namespace orvo::schema {

namespace {

// Builds the catalog query for indexes, turns the rows into Index objects and ties them to their
// tables or clusters. buildIndexQuery chooses between base tables and catalog views by server type
// and catalog mode; both texts share the aliases that fetchIndexes looks up. fetchIndexes hands a
// LOB index to its storage, registers the others in the database and notes them in objIndexMap_
// beside the name of their table. Once the rows are read, columns and join conditions are fetched,
// then linkIndexes attaches the indexes, and expressions come last. A false result from one stage
// ends the whole step.
constexpr std::size_t kIndexesStep = 5;

/// Null also where the query variant has no such column (0).
bdt::NInteger integerOfOptionalColumn(dbi::ResultSet* rs, int column)
{
    return column == 0 ? bdt::NInteger() : nullableInteger(rs, column);
}

/// One view-variant parameter: its text below the server type and from it on.
struct VersionedParam {
    const wchar_t* name;
    const wchar_t* before;
    const wchar_t* from;
    // The first server type that takes the from text: with 6, server type 5 still gets before, and
    // 6 gets from.
    int threshold;
};

// Whichever variant is used, it has to yield the codes that fetchIndexes expects. For example,
// 'FUNCTION-BASED NORMAL' loses its prefix through replace and becomes 1, like a plain 'NORMAL'.
// In the older GeneratedExpr, 'SYS_C0012' trims to 'SYS_C' and has 9 characters, so sign(4) gives
// 1, while a bare 'SYS_C' ends in sign(0) and gives 0.
constexpr VersionedParam kIndexViewParams[] = {
    {L"AnalyzedExpr", L"decode(blevel, NULL,0, 1)", L"decode(last_analyzed, NULL,0, 1)", 5},
    {L"StatusExpr", L"decode(status, 'VALID',1, 'DIRECT LOAD',2, -1)",
     L"decode(status, 'VALID',1, 'INPROGRS',2, 'N/A',3, 'UNUSABLE',0, -1)", 5},
    {L"IsReversedExpr", L"0", L"instr(index_type,'NORMAL/REV')", 5},
    {L"IndexTypeExpr", L"decode(uniqueness, 'BITMAP',2,decode(table_type, 'CLUSTER',3, 1))",
     L"decode(replace(index_type,'FUNCTION-BASED '),'NORMAL',1,'NORMAL/REV',1,'BITMAP',2,'CLUSTER',3,'IOT - "
     L"TOP',4,'IOT - NESTED',5,'SECONDARY',6,'ANSI',7,'LOB',8,'DOMAIN',9,0)",
     5},
    {L"PctThresholdExpr", L"to_number(NULL)", L"pct_threshold", 5},
    {L"IncludeColumnExpr", L"to_number(NULL)", L"include_column", 5},
    {L"LoggingExpr", L"NULL", L"logging", 5},
    {L"PartitionedExpr", L"0", L"partitioned", 5},
    {L"TemporaryExpr", L"0", L"temporary", 5},
    {L"GeneratedExpr", L"decode(rtrim(INDEX_NAME,'0123456789'),'SYS_C',decode(sign(length(INDEX_NAME)-5), 1,1, 0), 0)",
     L"generated", 5},
    {L"DegreeExpr", L"to_number(NULL)", L"decode(degree,'DEFAULT',to_number(NULL),to_number(degree))", 5},
    {L"InstancesExpr", L"to_number(NULL)", L"decode(instances,'DEFAULT',to_number(NULL),to_number(instances))", 5},
    {L"IsFuncBasedExpr", L"0", L"decode(funcidx_status,NULL,0,1)", 6},
    {L"PrefixLengthExpr", L"to_number(NULL)", L"prefix_length", 6},
    {L"SecondaryExpr", L"0", L"secondary", 6},
    {L"ITypOwnerExpr", L"NULL", L"ityp_owner", 6},
    {L"ITypNameExpr", L"NULL", L"ityp_name", 6},
    {L"JoinIndexExpr", L"0", L"join_index", 9},
    {L"DroppedFilterPred", L"", L" AND dropped != 'YES'", 12},
};

// The aliases are the contract with the findColumn calls in fetchIndexes, so a rename has to be
// made there and in the base table query as well. %PhysAttsExprs% and %DroppedFilterPred% follow
// the text before them without a separator, so their values have to bring their own leading comma
// or AND.
constexpr const wchar_t* kIndexViewTemplate =
    L"SELECT /*+%Hint%*/ %OwnerExpr% AS index_owner, index_name, table_owner, table_name, decode(uniqueness, "
    L"'NONUNIQUE',0, 'UNIQUE',1) AS is_unique, %IsFuncBasedExpr% AS function_based, %IsReversedExpr% AS reversed, "
    L"%IndexTypeExpr% AS index_type, %PrefixLengthExpr% AS prefix_length, %PctThresholdExpr% AS pct_threshold, "
    L"%IncludeColumnExpr% AS include_column, %LoggingExpr% AS logging, %StatusExpr% AS status, %PartitionedExpr% "
    L"AS partitioned, %TemporaryExpr% AS temporary, %SecondaryExpr% AS secondary, %GeneratedExpr% AS generated, "
    L"%AnalyzedExpr% AS analyzed, %JoinIndexExpr% AS join_index, %ITypOwnerExpr% AS ityp_owner, %ITypNameExpr% AS "
    L"ityp_name, %DegreeExpr% AS degree, %InstancesExpr% AS instances%PhysAttsExprs% FROM %CatType%_indexes WHERE "
    L"%ExtraPreds%%DroppedFilterPred%";

} // namespace

// Selects by the owner of the table rather than of the index, so an index that another schema
// holds on a captured table is found too. The base table query needs SysTables mode, server type 6
// or later and the consent of useBaseTables; in the other cases the catalog views are read.
std::wstring DbCapture::buildIndexQuery() const
{
    const int t = serverType_;
    util::paramMap params = sharedParams(L"owner");
    if (catalogMode_ == CatalogMode::SysTables && t >= 6 && useBaseTables(CaptureQuery::Indexes)) {
        // A wide capture asks for throughput, a narrower one for early rows. With 3 schemas and
        // 4000 estimated rows the hint is FIRST_ROWS, with 10001 rows it becomes ALL_ROWS, and a
        // single small schema gets CHOOSE.
        const std::size_t schemas = schemas_.size();
        if (schemas >= 32 || estimatedRows_[kIndexesStep] > 10000)
            params[L"Hint"] = L"ALL_ROWS";
        else
            params[L"Hint"] = schemas <= 1 ? L"CHOOSE" : L"FIRST_ROWS";
        // The text opens with a comma because the template puts it straight after ini_trans. From
        // server type 12 on the column drops out of the select list altogether.
        params[L"MaxTransExpr"] = t < 12 ? L", decode(bitand(i.property,2), 0,i.maxtrans) AS max_trans" : L"";
        // Temporary objects, marked by flag 2 of obj$, report 1, and a stored 0 is read as 1 too.
        // From server type 9 on, tablespace flag 32 makes the value null before this text is
        // reached.
        const wchar_t* lists = L"decode(bitand(o.flags,2), 2,1, decode(s.lists, 0,1, s.lists))";
        const wchar_t* groups = L"decode(bitand(o.flags,2), 2,1, decode(s.groups, 0,1, s.groups))";
        params[L"FreeListsExpr"] =
            t < 9 ? std::wstring(lists)
                  : L"decode(bitand(ts.flags,32), 32,to_number(NULL), " + std::wstring(lists) + L")";
        params[L"FreeListGroupsExpr"] =
            t < 9 ? std::wstring(groups)
                  : L"decode(bitand(ts.flags,32), 32,to_number(NULL), " + std::wstring(groups) + L")";
        // The mask 34 tests bits 2 and 32 of property together. With 32 alone the older text
        // matches no branch and yields null, while the text for server type 14 on falls to its
        // default and gives the tablespace name unless ts# is 0. With 2 alone both give null.
        params[L"TablespaceNameExpr"] = t < 14 ? L"decode(bitand(i.property,34), 0,decode(i.type#, 9,NULL, ts.name))"
                                               : L"decode(bitand(i.property,34), 0,decode(i.type#, 9,NULL, ts.name), "
                                                 L"2,NULL, decode(i.ts#, 0,NULL, ts.name))";
        // What counts for fetchIndexes is whether the code is 0, which it reads as not valid. A
        // partitioned index gives 3 before flag 1 is looked at, so that flag does not show there.
        // From server type 9 on, a partitioned index of type 9 gives 1 or 2 instead.
        params[L"StatusExpr"] =
            t < 9 ? L"decode(bitand(i.property,2), 2,3, decode(bitand(i.flags,1), 1,0, decode(bitand(i.flags,8), 8,2, "
                    L"1)))"
                  : L"decode(bitand(i.property,2), 2, decode(i.type#, 9,decode(bitand(i.flags,8), 8,2, 1), 3), "
                    L"decode(bitand(i.flags,1), 1,0, decode(bitand(i.flags,8), 8,2, 1)))";
        params[L"JoinIndexExpr"] = t < 9 ? L"0" : L"decode(bitand(i.property,1024), 1024,1, 0)";
        params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND bitand(o.flags,128) = 0";
        params[L"ExtraPreds_9"] = t < 9 ? L"" : L" AND bitand(i.flags,4096) = 0";
        // Owners come back as numbers here, not as names, which is why fetchIndexes checks the
        // column type before reading them. The outer joins to ts$, seg$ and ito keep indexes
        // without a tablespace, segment or index type; an inner join to seg$ would lose a
        // partitioned index, which has no segment of its own.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS index_owner, o.name AS index_name, io.owner# AS table_owner, io.name AS "
            L"table_name, decode(bitand(i.property,1), 0,0, 1,1) AS is_unique, decode(bitand(i.property, 16), 0,0, "
            L"1) AS function_based, decode(i.type#, 1,decode(bitand(i.property,4), 0,0, 4,1), 0) AS reversed, "
            L"decode(i.type#, 1,1, 2,2, 3,3, 4,4, 5,5, 6,6, 7,7, 8,8, 9,9, 0) AS index_type, i.spare2 AS "
            L"prefix_length, decode(i.type#, 4,mod(i.pctthres$,256), to_number(NULL)) AS pct_threshold, i.trunccnt "
            L"AS include_column, decode(bitand(i.property,2), 2,to_number(NULL), decode(bitand(i.flags,4), 0,1, 0)) "
            L"AS logging, %StatusExpr% AS status, decode(bitand(i.property,2), 2,1, 0) AS partitioned, "
            L"decode(bitand(o.flags,2), 2,1, 0) AS temporary, decode(bitand(o.flags,16), 16,1, 0) AS secondary, "
            L"decode(bitand(o.flags,4), 4,1, 0) AS generated, decode(i.analyzetime, NULL,0, 1) AS analyzed, "
            L"%JoinIndexExpr% AS join_index, ito.owner# AS ityp_owner, ito.name AS ityp_name, decode(i.degree, "
            L"to_number(NULL),1, 32767,to_number(NULL), i.degree) AS degree, decode(i.instances, to_number(NULL),1, "
            L"32767,to_number(NULL), i.instances) AS instances, decode(bitand(i.property,2), 0,i.pctfree$) AS "
            L"pct_free, decode(bitand(i.property,2), 0,i.initrans) AS ini_trans%MaxTransExpr%, s.iniexts * "
            L"ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), 1,to_number(NULL), s.extsize * ts.blocksize) "
            L"AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, decode(bitand(ts.flags,3), "
            L"1,to_number(NULL), s.extpct) AS pct_increase, %FreeListsExpr% AS freelists, %FreeListGroupsExpr% AS "
            L"freelist_groups, decode(bitand(o.flags,2), 2,0, decode(s.cachehint, 0,0, 1,1, 2,2, -1)) AS buffer_pool, "
            L"%TablespaceNameExpr% AS tablespace_name FROM sys.ts$ ts, sys.seg$ s, sys.obj$ io, sys.ind$ i, sys.obj$ "
            L"o, sys.obj$ ito WHERE io.owner# %OwnerIdPred% AND io.type# IN (2,3) AND o.type# = "
            L"1%DroppedFilterPred% AND o.obj# = i.obj# AND i.bo# = io.obj#%ExtraPreds_9% AND i.ts# = ts.ts#(+) AND "
            L"i.file# = s.file#(+) AND i.block# = s.block#(+) AND i.ts# = s.ts# (+) AND i.indmethod# = ito.obj#(+)",
            params);
    }
    for (const VersionedParam& param : kIndexViewParams)
        params[param.name] = t < param.threshold ? param.before : param.from;
    params[L"PhysAttsExprs"] = indexPhysAttsColumns_;
    params[L"Hint"] = L"CHOOSE";
    if (catalogMode_ != CatalogMode::UserViews) {
        params[L"OwnerExpr"] = L"owner";
        params[L"CatType"] = catalogPrefixDba_;
        params[L"ExtraPreds"] = L"table_owner " + ownerNamePred_;
        return util::expandTemplate(kIndexViewTemplate, params);
    }
    // The user views list just the indexes the user owns, so a second query adds other owners'
    // indexes on the user's tables. The test owner != user keeps the halves apart: UNION ALL
    // removes no duplicates, so without it an own index would arrive twice.
    params[L"OwnerExpr"] = L"user";
    params[L"CatType"] = catalogPrefixUser_;
    params[L"ExtraPreds"] = L"table_owner = user";
    std::wstring text = util::expandTemplate(kIndexViewTemplate, params);
    // The remaining parameters stay as they were for the first half, which gives both halves the
    // same column list, as UNION ALL requires.
    params[L"OwnerExpr"] = L"owner";
    params[L"CatType"] = catalogPrefixAll_;
    params[L"ExtraPreds"] = L"owner != user AND table_owner = user";
    return text + L" UNION ALL " + util::expandTemplate(kIndexViewTemplate, params);
}

// Returns false on cancellation, when askContinue returns false or when a sub-step fails; indexes
// placed by then stay in the database. Tables, clusters and LOB storage have to be in place
// beforehand, since they are looked up here and in linkIndexes.
bool DbCapture::fetchIndexes()
{
    const std::uint32_t start = tickCount();
    bool functionBased = false;
    unsigned joinIndexes = 0;
    // Each kind of problem has its own flag outside the row loop, so what askContinue keeps in it
    // lasts from row to row without touching the other kinds.
    bool ignoreType = false;
    bool ignoreIot = false;
    bool ignoreLob = false;

    dbi::ResultSet* rs = runStepQuery(L"Indexes...", buildIndexQuery(), 50);
    const int indexOwner = rs->findColumn(L"INDEX_OWNER");
    const int indexName = rs->findColumn(L"INDEX_NAME");
    const int tableOwner = rs->findColumn(L"TABLE_OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int isUnique = rs->findColumn(L"IS_UNIQUE");
    const int isFunctionBased = rs->findColumn(L"FUNCTION_BASED");
    const int reversed = rs->findColumn(L"REVERSED");
    const int indexType = rs->findColumn(L"INDEX_TYPE");
    const int joinIndex = rs->findColumn(L"JOIN_INDEX");
    const int prefixLength = rs->findColumn(L"PREFIX_LENGTH");
    const int pctThreshold = rs->findColumn(L"PCT_THRESHOLD");
    const int includeColumn = rs->findColumn(L"INCLUDE_COLUMN");
    const int logging = rs->findColumn(L"LOGGING");
    const int status = rs->findColumn(L"STATUS");
    const int degree = rs->findColumn(L"DEGREE");
    const int instances = rs->findColumn(L"INSTANCES");
    const int partitioned = rs->findColumn(L"PARTITIONED");
    const int temporary = rs->findColumn(L"TEMPORARY");
    const int generated = rs->findColumn(L"GENERATED");
    const int secondary = rs->findColumn(L"SECONDARY");
    const int analyzed = rs->findColumn(L"ANALYZED");
    const int itypOwner = rs->findColumn(L"ITYP_OWNER");
    const int itypName = rs->findColumn(L"ITYP_NAME");
    // An index has no PCT_USED; a LOB index reads no block attributes.
    SegmentColumns indexSegment(rs);
    indexSegment.pctUsed = 0;
    SegmentColumns lobSegment = indexSegment;
    lobSegment.iniTrans = lobSegment.maxTrans = lobSegment.pctFree = 0;
    // Base table queries deliver owner numbers and the views deliver names. The type holds for the
    // whole result, so it is settled once and passed to readOwner for each row.
    const bool indexOwnerByNumber = dbi::isNumberColumn(rs, indexOwner);
    const bool tableOwnerByNumber = dbi::isNumberColumn(rs, tableOwner);
    const bool itypOwnerByNumber = dbi::isNumberColumn(rs, itypOwner);

    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        // Called before any row is skipped, so rows left out or ignored below still go through the
        // progress count.
        countEstimatedRow(rows, kIndexesStep, 50);
        const sql::Identifier ownerOfIndex = readOwner(rs, indexOwner, indexOwnerByNumber);
        const sql::Identifier nameOfIndex(rs->getString(indexName));
        const sql::Identifier ownerOfTable = readOwner(rs, tableOwner, tableOwnerByNumber);
        const sql::Identifier nameOfTable(rs->getString(tableName));
        const sql::QualifiedName qualifiedIndex(ownerOfIndex, nameOfIndex);
        const sql::QualifiedName qualifiedTable(ownerOfTable, nameOfTable);
        // An index of a table or cluster left out goes with it, under its warning.
        if (isLeftOut(ownerOfTable, nameOfTable))
            continue;
        if (leavesOutIndex(ownerOfIndex, nameOfIndex))
            continue;
        // Counted ahead of the type check, so an index that is ignored further down is still
        // included.
        if (ownerOfIndex != ownerOfTable)
            ++foreignIndexCount_;

        // A join index takes this type whatever the index_type column says; that column is read
        // for the others only.
        int type = Index::kBitmapJoin;
        if (rs->getBoolean(joinIndex)) {
            ++joinIndexes;
        } else {
            type = rs->getInt(indexType);
            // Continuing drops just this row. No Index has been created yet, so there is nothing
            // to undo.
            if (type == Index::kUnknown || type == Index::kAnsi) {
                if (!askContinue(std::wstring(L"FEATURE NOT IMPLMENTED: : Index type ") +
                                     Index::getIndexTypeNames()[type] +
                                     L" is currently not handled by ORVO.\n\nIndex: " +
                                     quoteQualifiedName(ownerOfIndex, nameOfIndex) +
                                     L"\n\nIf you choose to continue this index will be ignored.",
                                 &ignoreType, false, kHelpIndexTypeNotHandled))
                    return false;
                continue;
            }
        }

        // The threshold and include column of an index-organized table are kept in the table's
        // organization, not in the index. The index itself is still created and registered below.
        if (type == Index::kIotTop) {
            Table* table = database_->findTable(qualifiedTable);
            if (table == nullptr || table->getOrganizationType() != tableorg::kIndexOrganized) {
                if (!askContinue(L"LOGIC-ERROR-81: Could not find IOT table " +
                                     quoteQualifiedName(ownerOfTable, nameOfTable) + L" for retrieved IOT-TOP index " +
                                     quoteQualifiedName(ownerOfIndex, nameOfIndex),
                                 &ignoreIot, false, kHelpObjectNotLinked))
                    return false;
                continue;
            }
            // The cast relies on the organization test above, after which no other kind of table
            // gets this far.
            auto* iot = static_cast<TableOrgIot*>(table->getOrganization());
            iot->setPctThreshold(integerOfOptionalColumn(rs, pctThreshold));
            iot->setIncludeColumn(integerOfOptionalColumn(rs, includeColumn));
        }

        // The unique_ptr holds the index until the LOB storage or the database takes over, so
        // leaving early through continue or return frees it.
        std::unique_ptr<Index> index = Index::create();
        index->setQualifiedName(qualifiedIndex);
        index->setGenerated(rs->getBoolean(generated));
        index->setIndexType(type);
        // A temporary index takes neither logging nor segment attributes from the row; they stay
        // as Index::create left them.
        if (rs->getBoolean(temporary)) {
            index->setTemporary(true);
        } else {
            index->setLogging(rs->getBoolean(logging));
            (type == Index::kLob ? lobSegment : indexSegment).read(*this, index->getSegmentAttributes(), rs);
        }

        if (type == Index::kLob) {
            // lobIndexMap_ is keyed by the name of the index and has to be filled before this
            // step. A LOB index ends in this block: it is neither registered in a schema nor noted
            // in objIndexMap_, so linkIndexes does not see it.
            const auto storage = lobIndexMap_.find(qualifiedIndex);
            if (storage == lobIndexMap_.end()) {
                if (!askContinue(L"LOGIC-ERROR-82: Could not find LOB storage for retrieved LOB index " +
                                     quoteQualifiedName(ownerOfIndex, nameOfIndex),
                                 &ignoreLob, false, kHelpObjectNotLinked))
                    return false;
                continue;
            }
            storage->second->setIndex(index.release());
            continue;
        }

        // The raw pointer is taken first because release empties the unique_ptr. The setters that
        // follow work on the index already registered in the database.
        Index* placed = index.get();
        database_->addIndex(ownerOfIndex, index.release());
        // For these types the uniqueness column is overruled: a cluster index whose row says 1 is
        // still stored with 0.
        const bool neverUnique = type == Index::kBitmap || type == Index::kCluster || type == Index::kDomain;
        placed->setUniqueness(!neverUnique && rs->getBoolean(isUnique) ? 1 : 0);
        placed->setSecondary(rs->getBoolean(secondary));
        placed->setAnalyzed(rs->getBoolean(analyzed));
        placed->setPrefixLength(integerOfOptionalColumn(rs, prefixLength));
        placed->setReversed(rs->getBoolean(reversed));
        // The codes 1, 2 and 3 count as valid, and so does the -1 that the view query gives for a
        // status text it does not know.
        placed->setValid(rs->getInt(status) != 0);
        // The view query turns DEFAULT into null, and the base table query turns 32767 into null
        // but an unset degree into 1. Null and 1 are therefore different answers and must not be
        // merged.
        placed->setParallel(ParallelSpec(integerOfOptionalColumn(rs, degree), integerOfOptionalColumn(rs, instances)));
        if (type == Index::kDomain) {
            // Creates the schema of the index type when it is not there yet, so an owner outside
            // the captured schemas can gain an entry in the database.
            const Schema* schema = database_->getOrCreateSchema(readOwner(rs, itypOwner, itypOwnerByNumber));
            placed->setDomainIndexType(sql::QualifiedName(schema->getName(), sql::Identifier(rs->getString(itypName))));
        }
        if (rs->getBoolean(partitioned)) {
            placed->setPartitioned(true);
            ++partitionedIndexCount_;
        }
        // One such index is enough to make the expression step run at the end.
        if (rs->getBoolean(isFunctionBased))
            functionBased = true;
        // The table is noted by name and looked up later in linkIndexes. The database already owns
        // the index, so the item just refers to it.
        objIndexMap_.push_back(std::make_unique<ObjIndexMapItem>(qualifiedTable, placed));
    }
    // The loop ends at the last row and on cancellation alike; a partial list must not go on to
    // the sub-steps.
    if (cancelled_)
        return false;
    addMissingWeight(kIndexesStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Indexes", rows);

    // A sub-step with nothing to do is skipped but still reported with zero rows, so that it is
    // entered in the progress weights.
    if (objIndexMap_.empty())
        addMissingWeight(kIndexColumnsStep, 0);
    else if (!fetchIndexColumns())
        return false;
    if (joinIndexes == 0)
        addMissingWeight(kJoinConditionsStep, 0);
    else if (!fetchJoinConditions())
        return false;
    // linkIndexes clears the pointer in each item it attaches, so a sub-step that relies on those
    // pointers has to come before it.
    if (!linkIndexes())
        return false;
    if (!functionBased) {
        addMissingWeight(kIndexExpressionsStep, 0);
        return true;
    }
    return fetchIndexExpressions();
}

// Attaches the noted indexes to their tables or clusters by name. A cluster takes a single index
// through setIndex, while a table collects them through addIndex. If the target is missing and the
// capture goes on, the index stays registered in its schema, unattached.
bool DbCapture::linkIndexes()
{
    reportProgress(L"Linking indexes...");
    bool ignoreCluster = false;
    bool ignoreTable = false;
    for (const std::unique_ptr<ObjIndexMapItem>& item : objIndexMap_) {
        Index* index = item->index;
        // Attaching clears the pointer, so an item without an index is done, and running over the
        // list again would attach nothing twice.
        if (index == nullptr)
            continue;
        const sql::QualifiedName& indexName = index->getQualifiedName();
        const std::wstring names = quoteQualifiedName(item->table.getSchema(), item->table.getName()) +
                                   L" for retrieved index " +
                                   quoteQualifiedName(indexName.getSchema(), indexName.getName());
        if (index->getIndexType() == Index::kCluster) {
            if (Cluster* cluster = database_->findCluster(item->table)) {
                cluster->setIndex(index);
                // After the loop, an item that still has its index is one that found no target.
                item->index = nullptr;
            } else if (!askContinue(L"LOGIC-ERROR-85: Could not find CLUSTER " + names, &ignoreCluster, false,
                                    kHelpObjectNotLinked)) {
                return false;
            }
        } else if (Table* table = database_->findTable(item->table)) {
            table->addIndex(index);
            item->index = nullptr;
        } else if (!askContinue(L"LOGIC-ERROR-84: Could not find TABLE " + names, &ignoreTable, false,
                                kHelpObjectNotLinked)) {
            return false;
        }
    }
    return !cancelled_;
}

} // namespace orvo::schema
