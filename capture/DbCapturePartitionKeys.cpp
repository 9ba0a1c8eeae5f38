// The partition and subpartition key columns of captured table and index partitionings, and the subpartition
// templates of tables.
#include "capture/DbCapture.h"
#include "capture/PartitionColumns.h"

#include "dbi/ResultSet.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexPartitioning.h"
#include "schema/SubpartTemplate.h"
#include "schema/TablePartitioning.h"

namespace orvo::schema {

namespace {

// Fills in the key columns and subpartition templates of partitionings that are already in the
// model. The four key-column fetchers hand two flags to fetchKeyColumns, which picks the step and
// its query text, while the templates go through the shared fetchPartitionStep with a handler for
// its rows. The table queries are built here, over SYS base tables or over catalog views, and both
// forms give the same column aliases so that one reader serves both. Rows are matched to objects
// by lookup and create no table, index or partitioning, so those must be captured first. Key
// columns are added as rows arrive, which makes the ORDER BY on position part of the result.
constexpr partition_columns::PartitionStep kSubpartTemplates{42,
                                                             L"Table subpartition templates...",
                                                             L"TABLE",
                                                             nullptr,
                                                             L"SUBPARTITION_NAME",
                                                             L"HIGH_BOUND",
                                                             L"Retrieve table subpartition templates",
                                                             L"TABLE SUBPARTITION TEMPLATE",
                                                             true,
                                                             L"Table Subpartion Templates"};

/// A key-columns step: its number, its progress text and its line in the timings log.
struct KeyColumnsStep {
    // Passed to eachRow and addMissingWeight, so both must get the number of the same step.
    std::size_t step;
    const wchar_t* progress;
    // Written only when query timings are logged; the progress text is shown by runStepQuery
    // instead.
    const wchar_t* logLabel;
};

/// The key-columns steps of tables and of indexes, each for partitions and for subpartitions.
constexpr KeyColumnsStep kKeyColumnsSteps[2][2] = {
    {{40, L"Table partition key columns...", L"Table Partion Key Columns"},
     {41, L"Table subpartition key columns...", L"Table Subpart Key Columns"}},
    {{50, L"Index partition key columns...", L"Index Partion Key Columns"},
     {51, L"Index subpartition key columns...", L"Index Subpart Key Columns"}},
};

/// The key-column query over a base key table or over a key-columns view.
std::wstring keyColumnQuery(const DbCapture& capture, CaptureQuery query, const wchar_t* baseTable,
                            const wchar_t* alias, const wchar_t* view)
{
    // Both texts alias the result as table_owner, table_name and column_name, but the base form
    // puts the owner's number in table_owner and the view form an expression from the shared
    // parameters. fetchKeyColumns copes with either through object.byNumber.
    util::paramMap params = capture.sharedParams(L"owner");
    params[L"Hint"] = L"CHOOSE";
    // The base tables need both a server of at least 6 and the capture's consent for this
    // particular query; failing either, the view text below is used.
    if (capture.getServerType() >= 6 && capture.useBaseTables(query)) {
        params[L"KeyTable"] = baseTable;
        params[L"KeyAlias"] = alias;
        // When bit 1 of a column's property is set, its name is taken from attrcol$ instead of
        // col$. The outer join keeps columns that have no attrcol$ row, which would otherwise
        // vanish from the key. The test for a null subname holds the match to the object's own
        // obj$ row, not those of its partitions.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS table_owner, o.name AS table_name, decode(bitand(c.property,1), "
            L"1,a.name, c.name) AS column_name FROM %KeyTable% %KeyAlias%, sys.obj$ o, sys.col$ c, sys.attrcol$ a "
            L"WHERE %KeyAlias%.obj# = o.obj# AND %KeyAlias%.obj# = c.obj# AND c.intcol# = %KeyAlias%.intcol# AND "
            L"o.owner# %OwnerIdPred% AND c.obj# = a.obj#(+) AND c.intcol# = a.intcol#(+) AND o.namespace = 1 AND "
            L"o.remoteowner IS NULL AND o.linkname IS NULL AND o.subname IS NULL ORDER BY o.owner#, o.name, "
            L"%KeyAlias%.pos#",
            params);
    }
    params[L"View"] = view;
    // Below version 10 the type is trimmed before the comparison, so that trailing blanks cannot
    // make a table's row miss the literal 'TABLE'. The filter itself is needed because these views
    // list the keys of indexes too.
    params[L"ObjectTypeExpr"] = capture.getServerType() < 10 ? L"rtrim(object_type)" : L"object_type";
    // The template sets this directly after the 'TABLE' literal, so a non-empty predicate has to
    // bring its own leading AND.
    params[L"ExtraPreds"] = params[L"OwnershipPred"];
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, name AS table_name, column_name "
                                L"FROM %CatType%_%View% WHERE %ObjectTypeExpr% = 'TABLE'%ExtraPreds% ORDER BY "
                                L"table_owner, table_name, column_position",
                                params);
}

} // namespace

// The alias pc serves as the prefix of obj#, intcol# and pos# in the base text, so table and alias
// must be changed together.
std::wstring DbCapture::buildPartitionKeyColumnQuery() const
{
    return keyColumnQuery(*this, CaptureQuery::TablePartitionKeyColumns, L"sys.partcol$", L"pc", L"part_key_columns");
}

std::wstring DbCapture::buildSubpartitionKeyColumnQuery() const
{
    return keyColumnQuery(*this, CaptureQuery::TableSubpartitionKeyColumns, L"sys.subpartcol$", L"spc",
                          L"subpart_key_columns");
}

// Gives one row for each template entry in position order, from defsubpart$ or from the templates
// view, with aliases that match the columns looked up by fetchSubpartTemplates and
// kSubpartTemplates.
std::wstring DbCapture::buildSubpartTemplateQuery() const
{
    // The templates view calls its owner column user_name, where the key-column views have owner.
    util::paramMap params = sharedParams(L"user_name");
    params[L"Hint"] = L"CHOOSE";
    // Compares the first four characters: SYS_SUBP12 gives 1, P_EAST gives 0.
    params[L"GeneratedExpr"] = L"decode(substr(subpartition_name,1,4), 'SYS_',1, 0)";
    // Base tables are used here only in SysTables mode and from version 10. There the stored
    // position counts from 0, so 1 is added to it and a stored 0 comes out as 1. The outer join to
    // ts$ keeps templates that name no tablespace.
    if (catalogMode_ == CatalogMode::SysTables && serverType_ >= 10 &&
        useBaseTables(CaptureQuery::SubpartitionTemplates))
        // Generated is judged by the name as in the views: the table's own obj$ flags say nothing of it.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS table_owner, o.name AS table_name, st.spart_name AS subpartition_name, "
            L"decode(substr(st.spart_name,1,4), 'SYS_',1, 0) AS generated, st.spart_position + 1 AS "
            L"subpartition_position, ts.name AS tablespace_name, st.hiboundval AS high_bound FROM sys.obj$ o, "
            L"sys.defsubpart$ st, sys.ts$ ts WHERE st.bo# = o.obj# AND st.ts# = ts.ts#(+) AND o.owner# "
            L"%OwnerIdPred% AND o.namespace = 1 AND o.remoteowner IS NULL AND o.linkname IS NULL AND o.subname IS "
            L"NULL ORDER BY o.owner#, o.name, st.spart_position",
            params);
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS table_owner, table_name, subpartition_name, %GeneratedExpr% AS "
        L"generated, subpartition_position, tablespace_name, high_bound FROM "
        L"%CatType%_subpartition_templates%WhereClause% ORDER BY table_owner, table_name, subpartition_position",
        params);
}

// The flags are index first, then subpartition; swapping them would still compile and would load
// the wrong keys.
bool DbCapture::fetchPartitionKeyColumns()
{
    return fetchKeyColumns(false, false);
}

bool DbCapture::fetchSubpartitionKeyColumns()
{
    return fetchKeyColumns(false, true);
}

bool DbCapture::fetchIndexPartitionKeyColumns()
{
    return fetchKeyColumns(true, false);
}

bool DbCapture::fetchIndexSubpartitionKeyColumns()
{
    return fetchKeyColumns(true, true);
}

// Runs one key-columns step for the kind and level chosen by the flags. Returns false as soon as
// eachRow reports that it did not finish; key columns added up to then stay in the model.
bool DbCapture::fetchKeyColumns(bool index, bool subpartition)
{
    // The first subscript is the kind and the second the level: an index's subpartition keys take
    // [1][1], which is step 51.
    const KeyColumnsStep& shape = kKeyColumnsSteps[index ? 1 : 0][subpartition ? 1 : 0];
    // Taken before the query is run, so the logged time covers the query as well as the reading of
    // its rows.
    const std::uint32_t start = tickCount();
    const std::wstring text =
        index ? (subpartition ? buildIndexSubpartitionKeyColumnQuery() : buildIndexPartitionKeyColumnQuery())
              : (subpartition ? buildSubpartitionKeyColumnQuery() : buildPartitionKeyColumnQuery());
    dbi::ResultSet* rs = runStepQuery(shape.progress, text, 100);
    const partition_columns::ObjectColumns object(rs, index ? L"INDEX" : L"TABLE");
    const int column = rs->findColumn(L"COLUMN_NAME");
    unsigned rows = 0;
    // The handler works on the row the result set currently stands on and adds nothing to rows
    // itself; the count passed by reference is what the weight and log calls below use.
    const bool done = eachRow(rs, shape.step, RowCost::UpToEstimate, 100, rows, [&] {
        const sql::Identifier ownerName = readOwner(rs, object.owner, object.byNumber);
        const sql::Identifier objectName(rs->getString(object.name));
        // An object outside the model has no partitioning to take the column.
        if (index) {
            Index* found = database_->findIndex(ownerName, objectName);
            // An index that was captured but is not partitioned gives null here, and its row is
            // passed over like that of an unknown index.
            IndexPartitioning* partitioning = found != nullptr ? found->getPartitioning() : nullptr;
            if (partitioning != nullptr && subpartition)
                partitioning->addSubpartitioningKeyColumn(rs->getString(column));
            else if (partitioning != nullptr)
                partitioning->addPartitioningKeyColumn(rs->getString(column));
        } else if (TablePartitioning* partitioning = findTablePartitioning(ownerName, objectName)) {
            if (subpartition)
                partitioning->addSubpartitionKeyColumn(rs->getString(column));
            else
                partitioning->addPartitionKeyColumn(rs->getString(column));
        }
        // Rows without a match also return true, so an object left out of the capture does not end
        // the step.
        return true;
    });
    if (!done)
        return false;
    addMissingWeight(shape.step, rows);
    if (logQueryTimings_)
        logStep(start, shape.logLabel, rows);
    return true;
}

// The outer lambda looks up the extra columns once for the result set and returns the handler that
// is then called with the rows.
bool DbCapture::fetchSubpartTemplates()
{
    return fetchPartitionStep(kSubpartTemplates, buildSubpartTemplateQuery(), [&](dbi::ResultSet* rs) {
        const int generated = rs->findColumn(L"GENERATED");
        const int tablespace = rs->findColumn(L"TABLESPACE_NAME");
        // Column numbers and the result set pointer are copied, since the outer lambda's locals
        // are gone by the time the handler runs.
        return [=, this](const partition_columns::PartitionRow& row) {
            TablePartitioning* partitioning = findTablePartitioning(row.owner, row.object);
            if (partitioning == nullptr)
                return true;
            // Nothing here deletes the entry, so the partitioning has to take it over. It is
            // attached while still blank, which means addSubpartTemplate cannot rely on its name
            // or bound.
            auto* entry = new SubpartTemplate();
            partitioning->addSubpartTemplate(entry);
            entry->setName(row.name);
            entry->setGenerated(rs->getBoolean(generated));
            entry->setTablespace(sql::Identifier(rs->getString(tablespace)));
            // The bound comes with the row, from the HIGH_BOUND column named in kSubpartTemplates,
            // and is not read again here.
            entry->setHighValue(row.bound);
            return true;
        };
    });
}

} // namespace orvo::schema
