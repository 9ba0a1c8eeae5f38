// The materialized views step: the snapshots of the captured schemas, linked to their container tables.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/Database.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "schema/Table.h"

namespace orvo::schema {

namespace {

// The row counting and the closing weight call must use the same step number.
constexpr std::size_t kMatViewsStep = 12;

} // namespace

// Every variant delivers the same column aliases, because fetchMatViews looks each of them up by
// name. Differences between servers and catalog modes are confined to the expressions behind the
// aliases and to the view that is read.
std::wstring DbCapture::buildMatViewQuery() const
{
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    util::paramMap params;
    // The per-user view lists just the session user's snapshots, so the owner comes from Oracle's
    // user function and no owner predicate is added.
    params[L"OwnerExpr"] = userViews ? L"user" : L"owner";
    params[L"CatType"] = userViews ? catalogPrefixUser_ : catalogPrefixDba_;
    params[L"ExtraPreds"] = userViews ? std::wstring() : L" WHERE owner " + ownerNamePred_;
    // These lists become the search and result pairs of a decode. A value outside them falls to
    // the default written in the query: 0 for refresh method and mode, 4 for refresh type.
    params[L"RefreshMethodDecode"] = makeIndexDecode(MatView::refreshMethodNames());
    params[L"RefreshTypeDecode"] = makeIndexDecode(MatView::refreshTypeNames());
    params[L"RefreshModeDecode"] = makeIndexDecode(MatView::refreshModeNames());
    // Constants stand in for columns that are not read on lower server types. With serverType_ 5,
    // for example, refresh_method and cr_operations come from the catalog, while prebuilt is 0 and
    // the refresh mode is 'NEVER'.
    const bool v80 = serverType_ >= 5;
    const bool v81 = serverType_ >= 6;
    params[L"RefreshMethodPrimaryExpr"] = v80 ? L"refresh_method" : L"'ROWID'";
    params[L"MasterRollbackSegExpr"] = v80 ? L"master_rollback_seg" : L"NULL";
    params[L"FastRefreshedExpr"] = v80 ? L"decode(fr_operations, 'REGENERATE',0, 'VALID',1)" : L"1";
    params[L"CompleteRefreshedExpr"] = v80 ? L"decode(cr_operations, 'REGENERATE',0, 'VALID',1)" : L"1";
    params[L"PrebuiltExpr"] = v81 ? L"prebuilt" : L"0";
    // A status other than INVALID or VALID yields NULL, as do the lower server types. The
    // to_number call keeps the column numeric in both cases.
    params[L"IsValidExpr"] = v81 ? L"decode(status, 'INVALID',0, 'VALID',1, to_number(NULL))" : L"to_number(NULL)";
    params[L"RefreshModePrimaryExpr"] = v81 ? L"refresh_mode" : L"'NEVER'";
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ %OwnerExpr% AS owner, name, table_name AS container_name, master_view, master_owner, "
        L"master AS master_name, master_link, can_use_log, updatable, decode(%RefreshMethodPrimaryExpr%, "
        L"%RefreshMethodDecode%, 0) AS refresh_method, last_refresh, error, %FastRefreshedExpr% AS fast_refreshed, "
        L"%CompleteRefreshedExpr% AS complete_refreshed, decode(type, %RefreshTypeDecode%, 4) AS refresh_type, next "
        L"AS next_expression, start_with, refresh_group, update_trig, update_log, query, %MasterRollbackSegExpr% AS "
        L"master_rollback_seg, %IsValidExpr% AS valid, decode(%RefreshModePrimaryExpr%, %RefreshModeDecode%, 0) AS "
        L"refresh_mode, %PrebuiltExpr% AS prebuilt FROM %CatType%_snapshots%ExtraPreds%",
        params);
}

// The tables must have been captured before this step, because the container is looked up in
// database_ and a missing one raises a question to the user. The result is false on cancellation,
// when that question is not answered with continue, or when a column read reports failure; views
// created up to then stay in database_.
bool DbCapture::fetchMatViews()
{
    const std::uint32_t start = tickCount();
    // A fetch size of 0 makes runStepQuery leave the result set's own setting alone.
    dbi::ResultSet* rs = runStepQuery(L"Materialized Views...", buildMatViewQuery(), 0);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"NAME");
    const int containerName = rs->findColumn(L"CONTAINER_NAME");
    const int masterView = rs->findColumn(L"MASTER_VIEW");
    const int masterOwner = rs->findColumn(L"MASTER_OWNER");
    const int masterName = rs->findColumn(L"MASTER_NAME");
    const int masterLink = rs->findColumn(L"MASTER_LINK");
    const int canUseLog = rs->findColumn(L"CAN_USE_LOG");
    const int updatable = rs->findColumn(L"UPDATABLE");
    const int refreshMethod = rs->findColumn(L"REFRESH_METHOD");
    const int lastRefresh = rs->findColumn(L"LAST_REFRESH");
    const int error = rs->findColumn(L"ERROR");
    const int fastRefreshed = rs->findColumn(L"FAST_REFRESHED");
    const int completeRefreshed = rs->findColumn(L"COMPLETE_REFRESHED");
    const int refreshType = rs->findColumn(L"REFRESH_TYPE");
    const int nextExpression = rs->findColumn(L"NEXT_EXPRESSION");
    const int startWith = rs->findColumn(L"START_WITH");
    const int refreshGroup = rs->findColumn(L"REFRESH_GROUP");
    const int updateTrigger = rs->findColumn(L"UPDATE_TRIG");
    const int updateLog = rs->findColumn(L"UPDATE_LOG");
    const int query = rs->findColumn(L"QUERY");
    const int rollbackSegment = rs->findColumn(L"MASTER_ROLLBACK_SEG");
    const int valid = rs->findColumn(L"VALID");
    const int refreshMode = rs->findColumn(L"REFRESH_MODE");
    const int prebuilt = rs->findColumn(L"PREBUILT");
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    // Both flags live outside the loop so that a choice to ignore can carry over to later rows.
    // Keeping two of them separates missing containers from unreadable column values.
    bool ignoreContainer = false;
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    const auto identifier = [rs](int column) { return sql::Identifier(rs->getString(column)); };
    while (!cancelled_ && rs->next()) {
        // Counted before the filters, so rows that are left out still move the progress.
        countEstimatedRow(rows, kMatViewsStep, 50);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier viewName = identifier(name);
        const sql::Identifier container = identifier(containerName);
        if (leavesOut(L"Materialized view", ownerName, viewName, {&container}))
            continue;
        // A view cannot be linked to a container that was left out, so it is left out as well and
        // recorded in leftOutObjects_. Without this check the row would go on to the
        // missing-container question below.
        if (isLeftOut(ownerName, container)) {
            leftOutObjects_.emplace(ownerName, viewName);
            logLeftOut(L"Materialized view", ownerName, viewName,
                       L"its container table \"" + sql::shownName(ownerName) + L"\".\"" + sql::shownName(container) +
                           L"\" is left out.",
                       L"its container table" + namedIfSafe(ownerName, container) + L" is left out.");
            continue;
        }
        MatView* view = database_->createMatView(ownerName, viewName);
        view->setValid(rs->getBoolean(valid));
        view->setRefreshMethod(rs->getLong(refreshMethod));
        view->setRefreshType(rs->getLong(refreshType));
        view->setRefreshMode(rs->getLong(refreshMode));
        view->setMasterView(identifier(masterView));
        view->setMasterName(identifier(masterName));
        view->setMasterLink(rs->getString(masterLink));
        view->setCanUseLog(rs->getBoolean(canUseLog));
        view->setUpdatable(rs->getBoolean(updatable));
        view->setRefreshErrors(rs->getLong(error));
        view->setFastRefreshed(rs->getBoolean(fastRefreshed));
        view->setCompleteRefreshed(rs->getBoolean(completeRefreshed));
        view->setRefreshGroup(identifier(refreshGroup));
        view->setUpdateTrigger(identifier(updateTrigger));
        view->setUpdateLog(identifier(updateLog));
        view->setMasterRollbackSegment(identifier(rollbackSegment));
        // Kept in a local because the container table's type depends on it as well.
        const bool isPrebuilt = rs->getBoolean(prebuilt);
        if (isPrebuilt)
            view->setPrebuilt(true);
        // With no master owner the property stays unset and no schema is requested for an empty
        // name.
        if (!rs->isNull(masterOwner))
            view->setMasterOwner(database_->getOrCreateSchema(identifier(masterOwner))->getName());

        // The container is sought under the view's own owner. The link is made on both sides: the
        // table is marked 2 for a prebuilt container or 1 otherwise, and the view gets the table.
        if (Table* table = database_->findTable(ownerName, container)) {
            table->setContainerType(isPrebuilt ? 2 : 1);
            view->setContainerTable(table);
        } else {
            // Server type 8 gets the ORVO-78 text with its Oracle 8 explanation, type 9 the
            // LOGIC-ERROR-77 text. The help context follows the same split.
            const bool oracle8 = serverType_ < 9;
            const std::wstring text =
                std::wstring(oracle8 ? L"ORVO-78: " : L"LOGIC-ERROR-77: ") + L"Container table " +
                quoteQualifiedName(ownerName, container) + L" not found for materialized view.\n\n" +
                (oracle8 ? L"This is most likely due to a bug in Oracle 8 allowing container tables for materialized "
                           L"views to be dropped/re-named."
                         : L"The cause of this is unknown.") +
                L"\n\nPlease correct this problem before attempting to synchronize.";
            // If the user continues, the view is kept without a container table and the rest of
            // its row is still read.
            if (!askContinue(text, &ignoreContainer, false,
                             oracle8 ? kHelpContainerTableNotFound : kHelpObjectNotLinked))
                return false;
        }

        dbi::Timestamp time;
        if (!readTimestampColumn(L"Retrieve materialized views", view, rs, lastRefresh, time, &ignoreCorrupt))
            return false;
        view->setLastRefreshTime(time);
        // Reset so that a read which leaves its output untouched cannot pass the last refresh time
        // off as the start time.
        time = dbi::Timestamp();
        if (!readTimestampColumn(L"Retrieve materialized views", view, rs, startWith, time, &ignoreCorrupt))
            return false;
        view->setStartWithTime(time);
        std::wstring text;
        if (!readStringColumn(L"Retrieve materialized views", view, rs, nextExpression, text, &ignoreCorrupt))
            return false;
        view->setNextExpression(text);
        // The buffer still holds the next expression and must be emptied before it receives the
        // query.
        text.clear();
        if (!readStringColumn(L"Retrieve materialized views", view, rs, query, text, &ignoreCorrupt))
            return false;
        // Only the query text is normalized; the next expression is stored as it was read.
        normalizeSourceText(text);
        view->setSubquery(text);
    }
    // Checked before the weight is settled, so a cancelled step is not credited with rows it did
    // not read.
    if (cancelled_)
        return false;
    addMissingWeight(kMatViewsStep, rows);
    return endStep(start, L"Mat Views", rows);
}

} // namespace orvo::schema
