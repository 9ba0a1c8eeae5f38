// The table-partitioning step with its sub-steps, the partitioning lookup and the high-value reader.
#include "capture/DbCapture.h"
#include "capture/NullableColumns.h"
#include "capture/PartitionColumns.h"
#include "capture/SegmentColumns.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLDataTruncation.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartitioning.h"

#include <memory>

namespace orvo::schema {

namespace {

// Captures how tables are partitioned and attaches the result to tables that were captured
// earlier. The step runs one query, over the SYS base tables or over the catalog views; both forms
// use the same column aliases, so the reading code does not depend on which one ran. A row whose
// heap or index-organized table is known fills a new TablePartitioning there, and totals gathered
// on the way decide which sub-steps for keys, templates and partitions follow. The high-value
// helpers limit the length of a partition's bound expression and turn read failures into a yes or
// no for the caller.
constexpr std::size_t kPartitioningStep = 39;

} // namespace

// Returns null when the table is unknown, has another organization, or has an organization object
// that does not match its type code. The pointer belongs to the table's organization, so callers
// must not delete it.
TablePartitioning* DbCapture::findTablePartitioning(const sql::Identifier& owner, const sql::Identifier& table) const
{
    Table* found = database_->findTable(owner, table);
    if (found == nullptr)
        return nullptr;
    switch (found->getOrganizationType()) {
    case tableorg::kHeap:
        if (auto* heap = dynamic_cast<TableOrgHeap*>(found->getOrganization()))
            return heap->getPartitioning();
        return nullptr;
    case tableorg::kIndexOrganized:
        if (auto* iot = dynamic_cast<TableOrgIot*>(found->getOrganization()))
            return iot->getPartitioning();
        return nullptr;
    default:
        return nullptr;
    }
}

void DbCapture::applyHighValueLimit(dbi::ResultSet* rs) const
{
    // 0 and values above 10000 keep the connection's own LONG size.
    const auto limit = static_cast<std::uint32_t>(maxHighValExprLength_);
    if (limit >= 1 && limit <= 10000) {
        rs->setFetchRows(100);
        rs->setMaxLongSize(maxHighValExprLength_);
    }
}

// Answers whether the caller may go on. On success the text is in target; a truncated value gives
// false after a warning, and for corrupt data the answer comes from reportDataCorruption, which
// also receives the caller's ignoreAll flag.
bool DbCapture::readHighValue(const sql::Identifier& owner, const sql::Identifier& object,
                              const sql::Identifier& partition, const wchar_t* queryText, const wchar_t* objectType,
                              dbi::ResultSet* rs, int column, std::wstring& target, bool* ignoreAll)
{
    try {
        // If getString throws, the assignment does not happen, so target keeps what the caller had
        // in it.
        target = rs->getString(column);
        return true;
    } catch (const dbi::SQLDataCorruption& error) {
        return reportDataCorruption(error, ignoreAll, queryText, objectType, owner, object, partition);
    } catch (const dbi::SQLDataTruncation&) {
        // The advice to set the option to zero works because applyHighValueLimit sets no limit for
        // 0.
        showWarning(L"ORVO-74: Length of the high-value expression for [sub]partition " + quoteIdentifier(partition) +
                        L" in table/index " + quoteQualifiedName(owner, object) +
                        L" exceeds the current option value of " +
                        std::to_wstring(static_cast<std::uint32_t>(maxHighValExprLength_)) +
                        L".\n\nPlease increase the setting for option \"Max Partition High Value Expr Length\". "
                        L"Alternatively you can set it to zero.",
                    kHelpPartitionBoundTooLong);
        return false;
    }
}

// Builds one of two query texts with the same aliases. The base-table form needs the SysTables
// mode, server type 10 or higher and the switch for this query; otherwise the views are read. A
// column added to one form has to be added to the other under the same alias, because
// fetchTablePartitioning finds columns by name.
std::wstring DbCapture::buildTablePartitioningQuery() const
{
    const int t = serverType_;
    util::paramMap params = sharedParams(L"owner");
    params[L"Hint"] = L"CHOOSE";
    if (catalogMode_ == CatalogMode::SysTables && t >= 10 && useBaseTables(CaptureQuery::TablePartitioning)) {
        // The low byte of spare2 holds the subpartitioning type. Partitioning type 1 with a low
        // byte of 2 gives 7, the code that the view form gives for RANGE with HASH. The two
        // decodes have to stay in step, since the stored code does not tell which form ran.
        params[L"PartitioningTypeExpr"] =
            L"decode(po.parttype, 1,decode(mod(po.spare2,256), 0,1, 1,6, 2,7, 4,8, 0), 2,decode(mod(po.spare2,256), "
            L"0,2, 1,9, 2,10, 4,11, 0), 3,3, 4,decode(mod(po.spare2,256), 0,4, 1,12, 2,13, 4,14, 0), 5,5, 0)";
        // The column disappears from type 12 on. The two parameters serve the two halves of the
        // UNION ALL and have to change together, or the halves would differ in their number of
        // columns. Each carries its own leading comma.
        params[L"DefMaxTransExpr1"] = t < 12 ? L", po.defmaxtrans AS def_max_trans" : L"";
        params[L"DefMaxTransExpr2"] = t < 12 ? L", to_number(NULL)" : L"";
        // Dividing by 4294967296 brings the fifth byte of spare2 down to the low end. From type 14
        // on just its lowest three bits count: 13 is masked to 5 and gives 2, while without the
        // mask it would fall through to -1.
        params[L"DefCompressionTypeExpr"] =
            t < 14 ? L"decode(mod(trunc(po.spare2/4294967296),256), 1,1, 2,0, -1)"
                   : L"decode(bitand(mod(trunc(po.spare2/4294967296),256),7), 1,1, 2,0, 5,2, -1)";
        params[L"DefMaxSizeExpr"] = t < 14 ? L"to_number(NULL)" : L"po.defmaxsize";
        params[L"RefPtnConstraintNameExpr"] =
            t < 14 ? L"NULL"
                   : L"( SELECT c.name FROM sys.con$ c, sys.cdef$ cd WHERE c.con# = cd.con# AND cd.obj# = o.obj# AND "
                     L"cd.type# = 4 AND bitand(cd.defer,512) != 0 )";
        params[L"IntervalExpr"] = t < 14 ? L"NULL" : L"po.interval_str";
        // The decode turns the flag around: a set bit means not valid and gives 0. Below type 13
        // the value stays null, so validity is unknown rather than false.
        params[L"ValidExpr"] = t < 13 ? L"to_number(NULL)" : L"decode(bitand(t.trigflag,1073741824), 1073741824,0, 1)";
        // The halves split on property bits 64 and 128, so a table comes from one of them and not
        // from both. The second half selects nulls for the default tablespace and extent columns.
        // Other parts of spare2 are cut out by division: 262402 is 4*65536 + 1*256 + 2, which
        // means 4 default subpartitions, 1 subpartitioning key and subpartitioning type 2. The
        // outer join to ts$ keeps tables that have no default tablespace.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS table_owner, o.name AS table_name, %PartitioningTypeExpr% AS "
            L"partitioning_type, po.partcnt AS partition_count, mod(trunc(po.spare2/65536),65536) AS "
            L"def_subpartition_count, po.partkeycols AS partitioning_key_count, mod(trunc(po.spare2/256),256) AS "
            L"subpartitioning_key_count, %ValidExpr% AS valid, ts.name AS def_tablespace_name, po.defpctfree AS "
            L"def_pct_free, decode(bitand(ts.flags,32), 32,to_number(NULL), po.defpctused) AS def_pct_used, "
            L"po.definitrans AS def_ini_trans%DefMaxTransExpr1%, po.deftiniexts AS def_initial_extent, "
            L"po.defextsize AS def_next_extent, po.defminexts AS def_min_extents, po.defmaxexts AS def_max_extents, "
            L"%DefMaxSizeExpr% AS def_max_size, po.defextpct AS def_pct_increase, decode(bitand(ts.flags,32), "
            L"32,to_number(NULL), po.deflists) AS def_freelists, decode(bitand(ts.flags,32), 32,to_number(NULL), "
            L"po.defgroups) AS def_freelist_groups, decode(po.deflogging, 1,1, 2,0) AS def_logging, "
            L"%DefCompressionTypeExpr% AS def_compression_type, decode(po.spare1, 0,0, 1,1, 2,2, NULL) AS "
            L"def_buffer_pool, %RefPtnConstraintNameExpr% AS ref_ptn_constraint_name, %IntervalExpr% AS interval "
            L"FROM sys.obj$ o, sys.partobj$ po, sys.tab$ t, sys.ts$ ts WHERE o.obj# = po.obj# AND t.obj# = o.obj# "
            L"AND po.defts# = ts.ts#(+) AND bitand(t.property,64+128) = 0 AND o.owner# %OwnerIdPred% AND o.subname "
            L"IS NULL AND o.namespace = 1 AND o.remoteowner IS NULL AND o.linkname IS NULL "
            L"UNION ALL "
            L"SELECT o.owner#, o.name, %PartitioningTypeExpr%, po.partcnt, mod(trunc(po.spare2/65536),65536), "
            L"po.partkeycols, mod(trunc(po.spare2/256),256), %ValidExpr%, NULL, to_number(NULL), to_number(NULL), "
            L"to_number(NULL)%DefMaxTransExpr2%, to_number(NULL), to_number(NULL), to_number(NULL), to_number(NULL), "
            L"to_number(NULL), to_number(NULL), to_number(NULL), to_number(NULL), decode(po.deflogging, 1,1, 2,0), "
            L"to_number(NULL), decode(po.spare1, 0,0, 1,1, 2,2, NULL), NULL, %IntervalExpr% FROM sys.obj$ o, "
            L"sys.partobj$ po, sys.tab$ t WHERE o.obj# = po.obj# AND t.obj# = o.obj# AND bitand(t.property,64+128) "
            L"!= 0 AND o.owner# %OwnerIdPred% AND o.subname IS NULL AND o.namespace = 1 AND o.remoteowner IS NULL "
            L"AND o.linkname IS NULL",
            params);
    }
    // Gives one code for each pair of partitioning and subpartitioning type, for example 13 for
    // LIST with HASH and 4 for LIST with NONE. A combination outside the lists gives 0.
    params[L"PartitioningTypeExpr"] =
        L"decode(partitioning_type, 'RANGE',decode(subpartitioning_type, 'NONE',1, 'RANGE',6, 'HASH',7, 'LIST',8, "
        L"0), 'HASH',decode(subpartitioning_type, 'NONE',2, 'RANGE',9, 'HASH',10, 'LIST',11, 0), 'SYSTEM',3, "
        L"'LIST',decode(subpartitioning_type, 'NONE',4, 'RANGE',12, 'HASH',13, 'LIST',14, 0), 'REFERENCE',5, 0)";
    params[L"DefSubpartitionCountExpr"] = L"def_subpartition_count";
    params[L"SubpartitioningKeyCountExpr"] = L"subpartitioning_key_count";
    params[L"DefMaxTransExpr"] = t < 12 ? L", def_max_trans" : L"";
    // -1 means that the setting is not known. From type 14 on, ENABLED splits into 2 for FOR ALL
    // OPERATIONS and 1 for the rest.
    params[L"DefCompressionTypeExpr"] =
        t < 10   ? L"-1"
        : t < 14 ? L"decode(def_compression, 'DISABLED',0, 'ENABLED',1, -1)"
                 : L"decode(def_compression, 'DISABLED',0, 'ENABLED',decode(def_compress_for, 'FOR ALL "
                   L"OPERATIONS',2, 1), -1)";
    params[L"DefBufferPoolExpr"] = L"decode(def_buffer_pool," + makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    // The word DEFAULT has to become null before the conversion, because to_number fails on text
    // that is not a number. The extent columns in the query text below are treated the same way.
    params[L"DefMaxSizeExpr"] =
        t < 14 ? L"to_number(NULL)" : L"decode(def_max_size, 'DEFAULT',to_number(NULL), to_number(def_max_size))";
    params[L"RefPtnConstraintNameExpr"] = t < 14 ? L"NULL" : L"ref_ptn_constraint_name";
    params[L"IntervalExpr"] = t < 14 ? L"NULL" : L"interval";
    // The decode has no fallback, so a status other than these two arrives as null and is kept as
    // null by nullableBoolean.
    params[L"ValidExpr"] = t < 13 ? L"to_number(NULL)" : L"decode(status, 'UNUSABLE',0, 'VALID',1)";
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, %PartitioningTypeExpr% AS partitioning_type, "
        L"partition_count, %DefSubpartitionCountExpr% AS def_subpartition_count, partitioning_key_count, "
        L"%SubpartitioningKeyCountExpr% AS subpartitioning_key_count, %ValidExpr% AS valid, def_tablespace_name, "
        L"def_pct_free, def_pct_used, def_ini_trans%DefMaxTransExpr%, decode(def_initial_extent, "
        L"'DEFAULT',to_number(NULL), to_number(def_initial_extent)) AS def_initial_extent, decode(def_next_extent, "
        L"'DEFAULT',to_number(NULL), to_number(def_next_extent)) AS def_next_extent, decode(def_min_extents, "
        L"'DEFAULT',to_number(NULL), to_number(def_min_extents)) AS def_min_extents, decode(def_max_extents, "
        L"'DEFAULT',to_number(NULL), to_number(def_max_extents)) AS def_max_extents, %DefMaxSizeExpr% AS "
        L"def_max_size, decode(def_pct_increase, 'DEFAULT',to_number(NULL), to_number(def_pct_increase)) AS "
        L"def_pct_increase, def_freelists, def_freelist_groups, decode(def_logging, 'YES',1, 'NO',0) AS "
        L"def_logging, %DefCompressionTypeExpr% AS def_compression_type, %DefBufferPoolExpr% AS def_buffer_pool, "
        L"%RefPtnConstraintNameExpr% AS ref_ptn_constraint_name, %IntervalExpr% AS interval FROM "
        L"%CatType%_part_tables%WhereClause%",
        params);
}

// Needs the tables in the database object already, since rows are matched against them and no
// table is created here. Returns false when the rows or a sub-step report that the run should
// stop.
bool DbCapture::fetchTablePartitioning()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Table partitioning...", buildTablePartitioningQuery(), 64);
    const int owner = rs->findColumn(L"TABLE_OWNER");
    const int name = rs->findColumn(L"TABLE_NAME");
    const int type = rs->findColumn(L"PARTITIONING_TYPE");
    const int partitionCount = rs->findColumn(L"PARTITION_COUNT");
    const int defSubpartitionCount = rs->findColumn(L"DEF_SUBPARTITION_COUNT");
    const int keyCount = rs->findColumn(L"PARTITIONING_KEY_COUNT");
    const int subKeyCount = rs->findColumn(L"SUBPARTITIONING_KEY_COUNT");
    const int valid = rs->findColumn(L"VALID");
    const SegmentColumns segment(rs, L"DEF_");
    const int maxSize = rs->findColumn(L"DEF_MAX_SIZE");
    const int logging = rs->findColumn(L"DEF_LOGGING");
    const int compression = rs->findColumn(L"DEF_COMPRESSION_TYPE");
    const int refConstraint = rs->findColumn(L"REF_PTN_CONSTRAINT_NAME");
    const int interval = rs->findColumn(L"INTERVAL");
    // The base-table form selects the owner as a number and the views select it as a name;
    // readOwner has to be told which one it gets.
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;

    unsigned rows = 0;
    unsigned attached = 0;
    std::uint64_t partitionSum = 0;
    std::uint64_t keySum = 0;
    std::uint64_t subKeySum = 0;
    // Returning true from the row function means carry on with the next row, so the early exits
    // below skip one table without ending the step.
    const bool done = eachRow(rs, kPartitioningStep, RowCost::UpToEstimate, 64, rows, [&] {
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        Table* table = database_->findTable(ownerName, sql::Identifier(rs->getString(name)));
        // A table that was not captured gets no partitioning, and its counts stay out of the sums
        // below.
        if (table == nullptr)
            return true;
        // Ends up with exactly one holder: it is handed to the heap or index-organized
        // organization, or deleted when neither fits. An exit added between here and the hand-over
        // would leak it.
        auto* partitioning = new TablePartitioning();
        // The type code and the actual class are both checked, which makes the static_cast that
        // follows valid.
        if (table->getOrganizationType() == tableorg::kHeap &&
            dynamic_cast<TableOrgHeap*>(table->getOrganization()) != nullptr) {
            static_cast<TableOrgHeap*>(table->getOrganization())->setPartitioning(partitioning);
        } else if (table->getOrganizationType() == tableorg::kIndexOrganized &&
                   dynamic_cast<TableOrgIot*>(table->getOrganization()) != nullptr) {
            static_cast<TableOrgIot*>(table->getOrganization())->setPartitioning(partitioning);
        } else {
            delete partitioning;
            return true;
        }
        partitioning->setPartitioningType(rs->getLong(type));
        partitioning->setDefaultSubpartitionCount(nullableLong(rs, defSubpartitionCount));
        partitioning->setPartitioningKeyCount(nullableLong(rs, keyCount));
        partitioning->setSubpartitioningKeyCount(nullableLong(rs, subKeyCount));
        partitioning->setDefaultLogging(nullableBoolean(rs, logging));
        partitioning->setDefaultCompression(rs->getLong(compression));
        partitioning->setDefaultMaxSize(rs->getNumber(maxSize));
        partitioning->setValid(nullableBoolean(rs, valid));
        partitioning->setRefPtnConstraintName(sql::Identifier(rs->getString(refConstraint)));
        partitioning->setInterval(rs->getString(interval));
        // The default attributes go through the same filter as a real segment, so a default
        // tablespace with automatic segment space management drops the free lists and extent
        // settings here too.
        segment.read(*this, partitioning->getSegmentAttributes(), rs);
        ++attached;
        // The sums cover attached tables and serve just as a test for more than zero. Two tables
        // with one key each and no subpartitioning give a key sum of 2 and a subpartitioning key
        // sum of 0, so the subpartition key query is not run.
        partitionSum += rs->getUInt(partitionCount);
        keySum += rs->getUInt(keyCount);
        subKeySum += rs->getUInt(subKeyCount);
        return true;
    });
    if (!done)
        return false;
    addMissingWeight(kPartitioningStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Table Partitioning", rows);
    // With nothing attached, the sub-steps would have no partitioning to fill, so their queries
    // are saved.
    if (attached == 0)
        return true;
    if (keySum != 0 && !fetchPartitionKeyColumns())
        return false;
    if (subKeySum != 0 && !fetchSubpartitionKeyColumns())
        return false;
    // Subpartition templates are asked for from type 10 on, and not at all when the attached
    // tables report no partitions.
    if (serverType_ >= 10 && partitionSum != 0 && !fetchSubpartTemplates())
        return false;
    if (partitionSum != 0 && !fetchTablePartitions())
        return false;
    return true;
}

} // namespace orvo::schema
