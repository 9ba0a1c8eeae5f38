// The comments steps: comments of tables and views, then of their columns.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/Table.h"
#include "schema/VTColumn.h"
#include "schema/View.h"

namespace orvo::schema {

namespace {

// Copies comment texts onto tables, views and their columns that are already in database_; nothing
// is created here, so the objects and columns must be captured first. Each step builds its query
// for the base tables or the catalog views, then matches the rows by owner and name. Table comment
// rows carry type number 2 or 4 from either source, while column comment rows from the catalog
// views carry no type and are matched with the help of the object type mask. An object that is not
// found can lead to a question in the first step but is skipped silently in the second.
constexpr std::size_t kTableCommentsStep = 16;
constexpr std::size_t kColumnCommentsStep = 17;

// Offers 2 for tables and 4 for views, and the mask decides which remain. Both builders use the
// result, so they ask for the same kinds of object.
std::vector<int> commentTypeNos(std::uint32_t mask)
{
    static const int kTablesAndViews[] = {2, 4, -1};
    return DbCapture::typeNosForMask(mask, kTablesAndViews);
}

} // namespace

// Whichever source is used, table_type comes back as a number, since captureTableComments compares
// it with 2 and 4.
std::wstring DbCapture::buildTableCommentQuery() const
{
    const std::vector<int> typeNos = commentTypeNos(objectTypeMask_);
    const bool tables = (objectTypeMask_ & capture_mask::kTables) != 0;
    const bool views = (objectTypeMask_ & capture_mask::kViews) != 0;
    util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::TableComments)) {
        params[L"ObjTypes"] = makeIdList(typeNos);
        // The filter matters from server type 12 on and for tables only. When views are read as
        // well, the type test in front of the flag lets them pass.
        if (serverType_ < 12 || !tables)
            params[L"DroppedFilterPred"] = L"";
        else if (!views)
            params[L"DroppedFilterPred"] = L" AND bitand(o.flags,128) != 128";
        else
            params[L"DroppedFilterPred"] = L" AND ( o.type# != 2 OR bitand(o.flags,128) != 128 )";
        // The condition co.col# IS NULL picks the comment on the object itself; rows with a column
        // number belong to the column comments.
        return util::expandTemplate(
            L"SELECT /*+ALL_ROWS*/ o.owner# AS owner, o.name AS table_name, o.%NameOfCDefTypeColumn% AS table_type, "
            L"co.comment$ AS comments FROM sys.%SYSObjects% o, sys.com$ co WHERE o.%NameOfCDefTypeColumn% IN "
            L"(%ObjTypes%) AND o.owner# %OwnerIdPred% AND o.obj# = co.obj# AND co.col# IS NULL%DroppedFilterPred%",
            params);
    }
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    // The catalog views hold type names where the base tables hold numbers. One list filters by
    // name, and the decode built from the same numbers turns the names back into them.
    params[L"ObjTypes"] = makeTypeNameList(typeNos, typeNames());
    params[L"ObjTypeNameDecode"] = makeTypeNameDecode(typeNos, typeNames());
    params[L"ExtraPreds"] = userViews ? std::wstring() : L" AND owner " + ownerNamePred_;
    std::wstring text = util::expandTemplate(
        L"SELECT /*+ALL_ROWS*/ %OwnerExpr% AS owner, table_name, decode(table_type, %ObjTypeNameDecode%) AS "
        L"table_type, comments FROM %CatType%_tab_comments WHERE comments IS NOT NULL AND table_type IN "
        L"(%ObjTypes%)%ExtraPreds%",
        params);
    // From server type 14 on, comments of materialized views come from a view of their own. They
    // are given type 2, so the reader looks for them among the tables. The second half is expanded
    // with the same params and so repeats the owner condition.
    if (serverType_ >= 14 && tables)
        text += util::expandTemplate(L" UNION ALL SELECT /*+ALL_ROWS*/ %OwnerExpr% AS owner, mview_name AS "
                                     L"table_name, 2 AS table_type, comments FROM %CatType%_mview_comments WHERE "
                                     L"comments IS NOT NULL%ExtraPreds%",
                                     params);
    return text;
}

// The base table text delivers a table_type, the catalog view text does not; captureColumnComments
// copes with both.
std::wstring DbCapture::buildColumnCommentQuery() const
{
    util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::ColumnComments)) {
        const bool tables = (objectTypeMask_ & capture_mask::kTables) != 0;
        const bool views = (objectTypeMask_ & capture_mask::kViews) != 0;
        params[L"ObjTypes"] = makeIdList(commentTypeNos(objectTypeMask_));
        if (serverType_ < 12 || !tables)
            params[L"DroppedFilterPred"] = L"";
        else if (!views)
            params[L"DroppedFilterPred"] = L" AND bitand(o.flags,128) != 128";
        else
            params[L"DroppedFilterPred"] = L" AND ( o.type# != 2 OR bitand(o.flags,128) != 128 )";
        // The join must use the column number that com$ refers to: col# up to server type 5,
        // intcol# from 6 on. The test of property bit 32 starts at 5, so 5 is the one type that
        // combines it with col#.
        if (serverType_ < 5)
            params[L"ExtraPreds"] = L" AND c.col# = co.col#";
        else if (serverType_ == 5)
            params[L"ExtraPreds"] = L" AND c.col# = co.col# AND bitand(c.property,32) = 0";
        else
            params[L"ExtraPreds"] = L" AND c.intcol# = co.col# AND bitand(c.property,32) = 0";
        return util::expandTemplate(
            L"SELECT /*+ALL_ROWS*/ o.owner# AS owner, o.name AS table_name, o.%NameOfCDefTypeColumn% AS table_type, "
            L"c.name AS column_name, co.comment$ AS comments FROM sys.%SYSObjects% o, sys.col$ c, sys.com$ co WHERE "
            L"o.owner# %OwnerIdPred% AND o.%NameOfCDefTypeColumn% IN (%ObjTypes%) AND o.obj# = co.obj# AND c.obj# = "
            L"co.obj#%ExtraPreds%%DroppedFilterPred%",
            params);
    }
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    params[L"ExtraPreds"] = userViews ? std::wstring() : L" AND owner " + ownerNamePred_;
    // ALL_ROWS is chosen only for the DBA views, and then for 17 or more schemas or an estimate
    // above 2000; the brackets keep the mode a condition for both.
    params[L"Hint"] = catalogMode_ == CatalogMode::DbaViews && (schemas_.size() > 16 || estimatedRows_[14] > 2000)
                          ? L"ALL_ROWS"
                          : L"CHOOSE";
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, table_name, column_name, comments FROM "
                                L"%CatType%_col_comments WHERE comments IS NOT NULL%ExtraPreds%",
                                params);
}

// Returns false on cancellation, on a text that cannot be read, or when the user declines to go on
// after a missing object.
bool DbCapture::captureTableComments()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Comments...", buildTableCommentQuery(), 100);
    const int owner = rs->findColumn(L"OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int tableType = rs->findColumn(L"TABLE_TYPE");
    const int comments = rs->findColumn(L"COMMENTS");
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    // Declared outside the loop and shared by tables and views, so an answer kept in a flag covers
    // later rows of either kind.
    bool ignoreMissing = false;
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kTableCommentsStep, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier name(rs->getString(tableName));
        const int type = rs->getInt(tableType);
        if (type == 2) {
            Table* table = database_->findTable(ownerName, name);
            // A missing table leads to a question only below server type 12 and if it was not left
            // out on purpose. From 12 on its comment is dropped without a word.
            if (table != nullptr) {
                std::wstring text;
                if (!readStringColumn(L"Retrieve table comments", table, rs, comments, text, &ignoreCorrupt))
                    return false;
                table->setComment(text);
            } else if (serverType_ < 12 && !isLeftOut(ownerName, name) &&
                       !askContinue(L"LOGIC-ERROR-23: Could not find table " + quoteQualifiedName(ownerName, name) +
                                        L" for retrieved comment",
                                    &ignoreMissing, false, kHelpObjectNotLinked)) {
                return false;
            }
        } else if (type == 4) {
            View* view = database_->findView(ownerName, name);
            // For views the question does not depend on the server type; only a view left out on
            // purpose is passed over quietly.
            if (view != nullptr) {
                std::wstring text;
                if (!readStringColumn(L"Retrieve view comments", view, rs, comments, text, &ignoreCorrupt))
                    return false;
                view->setComment(text);
            } else if (!isLeftOut(ownerName, name) &&
                       !askContinue(L"LOGIC-ERROR-23: Could not find view " + quoteQualifiedName(ownerName, name) +
                                        L" for retrieved comment",
                                    &ignoreMissing, false, kHelpObjectNotLinked)) {
                return false;
            }
        }
    }
    if (cancelled_)
        return false;
    addMissingWeight(kTableCommentsStep, rows);
    return endStep(start, L"Table Comments", rows);
}

// Only cancellation or an unreadable text makes this fail. A comment whose object or column is
// unknown is skipped, as the owning object may have been left out.
bool DbCapture::captureColumnComments()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Column Comments...", buildColumnCommentQuery(), 50);
    const int owner = rs->findColumn(L"OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int tableType = rs->findColumn(L"TABLE_TYPE");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    const int comments = rs->findColumn(L"COMMENTS");
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    const bool tables = (objectTypeMask_ & capture_mask::kTables) != 0;
    const bool views = (objectTypeMask_ & capture_mask::kViews) != 0;
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kColumnCommentsStep, 50);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier name(rs->getString(tableName));
        // Type 0 stands for "not delivered", and the mask then decides which kinds are tried.
        const int type = tableType > 0 ? rs->getInt(tableType) : 0;
        SchemaObject* object = nullptr;
        ColumnList* columns = nullptr;
        Table* table = nullptr;
        // With type 0 the table is tried first and the view only if no table was found. A row of
        // type 4 never reaches the table lookup.
        if (type == 2 || (type == 0 && tables))
            table = database_->findTable(ownerName, name);
        if (table != nullptr) {
            object = table;
            columns = &table->getColumns();
        } else if (type == 4 || (type == 0 && views)) {
            if (View* view = database_->findView(ownerName, name)) {
                object = view;
                columns = &view->getColumns();
            }
        }
        if (columns == nullptr)
            continue;
        // An ID of 0 means that the list has no column of that name.
        const unsigned id = columns->getColumnID(sql::Identifier(rs->getString(columnName)));
        if (id == 0)
            continue;
        // The comment is set through VTColumn, so an entry of another class is skipped. A null
        // entry is covered too, because dynamic_cast passes null through.
        auto* column = dynamic_cast<VTColumn*>(columns->getColumn(id));
        if (column == nullptr)
            continue;
        std::wstring text;
        // Read only after the column is known, so an unreadable comment of a skipped column cannot
        // stop the step.
        if (!readStringColumn(L"Retrieve table/view column comments", object, rs, comments, text, &ignoreCorrupt))
            return false;
        column->setComment(text);
    }
    if (cancelled_)
        return false;
    // Comes before endStep so that the step closes with its full estimated weight even if fewer
    // comments arrived than expected.
    addMissingWeight(kColumnCommentsStep, rows);
    return endStep(start, L"Column Comments", rows);
}

} // namespace orvo::schema
