// The sub-steps of the indexes step: index columns, bitmap-join conditions and column expressions.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLDataTruncation.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/DbObject.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/Table.h"

#include <stdexcept>
#include <string>

namespace orvo::schema {

namespace {

/// More key columns than any server allows in one index; a position beyond it would only size the list.
constexpr unsigned kMaxIndexColumnPosition = 1000;

// The threshold itself still gets the other hint: with a limit of 32, 32 schemas give the fallback
// and 33 give ALL_ROWS.
const wchar_t* manySchemasHint(std::size_t schemas, std::size_t above, const wchar_t* otherwise)
{
    return schemas > above ? L"ALL_ROWS" : otherwise;
}

} // namespace

// Chooses among two base-table queries, the user view and the wider views. All of them return the
// same aliases for fetchIndexColumns, but owners come as numbers from the base tables and as names
// from the views.
std::wstring DbCapture::buildIndexColumnQuery() const
{
    const int t = serverType_;
    util::paramMap params = sharedParams(L"owner");
    if (catalogMode_ == CatalogMode::SysTables && t >= 6 && useBaseTables(CaptureQuery::IndexColumnPositions)) {
        params[L"Hint"] = manySchemasHint(schemas_.size(), 1, L"CHOOSE");
        // Here a column takes its attrcol$ name when exactly one of the property bits 1 and 524288
        // is set, since 524289 is their sum; with neither or both, col$ supplies the name. Bit
        // 131072 marks a descending column.
        if (t < 9)
            return util::expandTemplate(
                L"SELECT /*+%Hint%*/ idx.owner# AS index_owner, idx.name AS index_name, ic.pos# AS column_position, "
                L"base.owner# AS table_owner, base.name AS table_name, decode(bitand(c.property,524289), 1,ac.name, "
                L"524288,ac.name, c.name) AS column_name, decode(bitand(c.property,131072), 131072,1, 0) AS descend "
                L"FROM sys.col$ c, sys.obj$ idx, sys.obj$ base, sys.icol$ ic, sys.ind$ i, sys.attrcol$ ac WHERE "
                L"base.owner# %OwnerIdPred% AND base.type# IN (2,3) AND i.bo# = base.obj# AND i.type# IN "
                L"(1,2,3,4,6,7,9) AND idx.obj# = i.obj# AND ic.obj# = idx.obj# AND ic.bo# = c.obj# AND ic.intcol# = "
                L"c.intcol# AND c.obj# = ac.obj#(+) AND c.intcol# = ac.intcol#(+)",
                params);
        // An attribute name wins over the plain column name. From server type 12 on, a column with
        // property bit 1024 takes its name from the column whose intcol# is one lower, so intcol#
        // 5 is reported under the name of intcol# 4.
        params[L"ColumnNameExpr"] =
            t < 12 ? L"decode(ac.name,NULL,c.name,ac.name)"
                   : L"decode(bitand(c.property,1024), 1024,( SELECT decode(bitand(tc.property,1), 1,ac.name, tc.name) "
                     L"FROM sys.col$ tc, sys.attrcol$ ac WHERE tc.intcol# = c.intcol#-1 AND tc.obj# = c.obj# AND "
                     L"tc.obj# = ac.obj#(+) AND tc.intcol# = ac.intcol#(+) ), decode(ac.name, null,c.name, ac.name) )";
        // From server type 12 on, tables whose obj$ flag 128 is set are left out, and their
        // indexes with them.
        params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND bitand(base.flags,128) != 128";
        // The schema filter applies to base, the table the index belongs to, while t is the table
        // the column comes from. They are joined separately because an index column can belong to
        // another table. For indexes with property bit 1024 the column number is taken from spare2
        // instead of intcol#.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ idx.owner# AS index_owner, idx.name AS index_name, ic.pos# AS column_position, "
            L"t.owner# AS table_owner, t.name AS table_name, %ColumnNameExpr% AS column_name, "
            L"decode(bitand(c.property,131072), 131072,1, 0) AS descend FROM sys.col$ c, sys.obj$ idx, sys.obj$ base, "
            L"sys.obj$ t, sys.icol$ ic, sys.ind$ i, sys.attrcol$ ac WHERE base.owner# %OwnerIdPred% AND base.type# IN "
            L"(2,3)%DroppedFilterPred% AND i.bo# = base.obj# AND i.type# IN (1,2,3,4,6,7,9) AND idx.obj# = i.obj# AND "
            L"ic.obj# = idx.obj# AND ic.bo# = t.obj# AND ic.bo# = c.obj# AND decode(bitand(i.property,1024), "
            L"0,ic.intcol#, ic.spare2) = c.intcol# AND c.obj# = ac.obj#(+) AND c.intcol# = ac.intcol#(+)",
            params);
    }
    // The views switch to ALL_ROWS only above 32 schemas, whereas the base tables do so from two
    // schemas on.
    params[L"Hint"] = manySchemasHint(schemas_.size(), 32, L"CHOOSE");
    params[L"DescExpr"] = t < 6 ? L"0" : L"decode(descend, 'DESC',1, 0)";
    // The user view has no owner columns, so the session user is reported as owner of both index
    // and table. For a join index the table owner may therefore be wrong, which
    // placeUserJoinColumnTables settles later.
    if (catalogMode_ == CatalogMode::UserViews)
        return util::expandTemplate(L"SELECT /*+%Hint%*/ user AS index_owner, index_name, column_position, user AS "
                                    L"table_owner, table_name, column_name, %DescExpr% AS descend FROM "
                                    L"%CatType%_ind_columns",
                                    params);
    // Selection goes by the owner of the table, not of the index, so an index kept in another
    // schema is still found when its table is captured.
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ index_owner, index_name, column_position, table_owner, table_name, column_name, "
        L"%DescExpr% AS descend FROM %CatType%_ind_columns WHERE ( index_owner, index_name ) IN ( SELECT owner, "
        L"index_name FROM %CatType%_indexes WHERE table_owner %OwnerPred% )",
        params);
}

// One row stands for one pair of joined columns: the fact table's column and the column of the
// table joined to it. Rows are selected by the fact table's owner, on either path.
std::wstring DbCapture::buildJoinConditionQuery() const
{
    util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::BitmapJoinIndexConditions)) {
        params[L"Hint"] = manySchemasHint(schemas_.size(), 24, L"CHOOSE");
        params[L"DroppedFilterPred"] = serverType_ < 12 ? L"" : L" AND bitand(oti.flags,128) != 128";
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ oi.owner# AS index_owner, oi.name AS index_name, ci.name AS fact_column_name, "
            L"oto.owner# AS join_table_owner, oto.name AS join_table_name, co.name AS join_column_name FROM sys.obj$ "
            L"oi, sys.obj$ oti, sys.obj$ oto, sys.col$ ci, sys.col$ co, sys.jijoin$ ji WHERE ji.obj# = oi.obj# AND "
            L"ji.tab1obj# = oti.obj# AND ci.obj# = oti.obj# AND ji.tab1col# = ci.intcol# AND ji.tab2obj# = oto.obj# "
            L"AND co.obj# = oto.obj# AND ji.tab2col# = co.intcol# AND oti.owner# %OwnerIdPred%%DroppedFilterPred%",
            params);
    }
    params[L"Hint"] = manySchemasHint(schemas_.size(), 24, L"FIRST_ROWS");
    // In user mode the query reads the ALL view, which carries the owner columns that the
    // predicate and the result need.
    params[L"CatType"] = catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_;
    params[L"WhereClause"] = L" WHERE inner_table_owner " + ownerNamePred_;
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ index_owner, index_name, inner_table_column AS fact_column_name, outer_table_owner AS "
        L"join_table_owner, outer_table_name AS join_table_name, outer_table_column AS join_column_name FROM "
        L"%CatType%_join_ind_columns%WhereClause%",
        params);
}

// Gives bitmap-join columns their real table once the join conditions are known. In user mode a
// column may have been recorded as APP.CUSTOMERS only because APP is the session user; if a join
// condition names DW.CUSTOMERS, the column is moved to that table. It must run after every
// condition has been added.
void DbCapture::placeUserJoinColumnTables()
{
    for (const auto& item : objIndexMap_) {
        Index* index = item->index;
        if (index->getIndexType() != Index::kBitmapJoin)
            continue;
        // Column ids start at 1, while join conditions below are counted from 0.
        for (unsigned id = 1; id <= index->getColumnCount(); ++id) {
            const IndexColumn* column = index->getColumn(id);
            if (column->getTableName().empty())
                continue;
            sql::QualifiedName named = column->getQualifiedTableName(nullptr);
            // A table that already exists under the recorded schema is taken as right.
            if (database_->findTable(named.getSchema(), named.getName()) != nullptr)
                continue;
            // Only the bare name is compared, as the schema is the part in doubt, and the first
            // match wins.
            for (unsigned pos = 0; pos < index->getJoinConditionCount(); ++pos) {
                if (index->getJoinTableName(static_cast<int>(pos)) == named.getName()) {
                    named = index->getJoinTable(static_cast<int>(pos), nullptr);
                    break;
                }
            }
            // Looked up again because the schema may have changed. Without a matching condition
            // the table is created under the schema first recorded.
            Table* table = database_->findTable(named.getSchema(), named.getName());
            if (table == nullptr)
                table = database_->createTable(named.getSchema(), named.getName());
            index->setBitmapJoinTable(id, table->getQualifiedName());
        }
    }
}

// Finds the text behind expression columns: default$ of the index's column on the base tables, or
// column_expression in the views. Position and index name are returned with it so that
// fetchIndexExpressions can find the column again.
std::wstring DbCapture::buildIndexExpressionQuery() const
{
    const int t = serverType_;
    util::paramMap params = sharedParams(L"owner");
    params[L"Hint"] = manySchemasHint(schemas_.size(), 24, L"CHOOSE");
    if (catalogMode_ == CatalogMode::SysTables && t >= 6 && useBaseTables(CaptureQuery::IndexColumnExpressions)) {
        // From server type 9 on, indexes with property bit 1024 are excluded, the same ones whose
        // column number buildIndexColumnQuery takes from spare2.
        params[L"ExtraPred1"] = t < 9 ? L"" : L" AND (bitand(i.property,1024) = 0)";
        params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND bitand(base.flags,128) != 128";
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ idx.owner# AS index_owner, idx.name AS index_name, ic.pos# AS column_position, "
            L"c.default$ AS column_expression FROM sys.col$ c, sys.obj$ idx, sys.obj$ base, sys.icol$ ic, sys.ind$ i "
            L"WHERE bitand(ic.spare1,1) = 1%ExtraPred1% AND ic.bo# = c.obj# AND ic.intcol# = c.intcol# AND ic.bo# = "
            L"base.obj# AND ic.obj# = idx.obj# AND idx.obj# = i.obj# AND i.type# IN (1,2,3,4,6,7,9) AND base.owner# "
            L"%OwnerIdPred%%DroppedFilterPred%",
            params);
    }
    // Replaces the hint set above for the base tables; the threshold stays at 24 schemas.
    params[L"Hint"] = manySchemasHint(schemas_.size(), 24, L"FIRST_ROWS");
    params[L"CatType"] = catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_;
    // Below server type 10 an empty string is appended to the owner column, the usual Oracle way
    // to keep an index on it from being used. It does not change which rows match.
    params[L"WhereClause"] = std::wstring(L" WHERE table_owner") + (t < 10 ? L"||'' " : L" ") + ownerNamePred_;
    return util::expandTemplate(L"SELECT /*+%Hint%*/ index_owner, index_name, column_position, column_expression FROM "
                                L"%CatType%_ind_expressions%WhereClause%",
                                params);
}

// Adds key columns to indexes already in the database, so the indexes must have been read first.
// The join-condition and expression sub-steps build on the columns placed here.
bool DbCapture::fetchIndexColumns()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Index Columns...", buildIndexColumnQuery(), 200);
    const int indexOwner = rs->findColumn(L"INDEX_OWNER");
    const int indexName = rs->findColumn(L"INDEX_NAME");
    const int position = rs->findColumn(L"COLUMN_POSITION");
    const int tableOwner = rs->findColumn(L"TABLE_OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    const int descend = rs->findColumn(L"DESCEND");
    const bool indexOwnerByNumber = dbi::isNumberColumn(rs, indexOwner);
    const bool tableOwnerByNumber = dbi::isNumberColumn(rs, tableOwner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kIndexColumnsStep, 200);
        const sql::Identifier owner = readOwner(rs, indexOwner, indexOwnerByNumber);
        Index* index = database_->findIndex(owner, sql::Identifier(rs->getString(indexName)));
        // Rows of an index that was not captured are passed over without a warning.
        if (index == nullptr)
            continue;
        // Stays empty for ordinary indexes; placeUserJoinColumnTables skips columns with an empty
        // table name.
        sql::QualifiedName columnTable;
        if (index->getIndexType() == Index::kBitmapJoin) {
            const sql::Identifier ownerOfTable = readOwner(rs, tableOwner, tableOwnerByNumber);
            const sql::Identifier nameOfTable(rs->getString(tableName));
            Table* table = database_->findTable(ownerOfTable, nameOfTable);
            if (table != nullptr)
                columnTable = table->getQualifiedName();
            else if (catalogMode_ == CatalogMode::UserViews)
                // The user views give no table owner: the join conditions name the dimension table's schema.
                columnTable = sql::QualifiedName(ownerOfTable, nameOfTable);
            else
                columnTable = database_->createTable(ownerOfTable, nameOfTable)->getQualifiedName();
        }
        // Checked before the list is touched: 1000 is still accepted, while 1001 ends the step
        // with an exception.
        const unsigned at = rs->getUInt(position);
        if (at > kMaxIndexColumnPosition)
            throw std::runtime_error("Index column position " + std::to_string(at) + " is out of range");
        // The column of an object type's attribute is named by its path, of the type's attribute names.
        const std::wstring column = rs->getString(columnName);
        if (!sql::isValidColumnPathText(column.c_str())) {
            leaveOutForPart(L"Index", owner, index->getName(), L"column", sql::Identifier(column), true);
            continue;
        }
        // The queries have no ORDER BY, so the column is placed by its position and not by the
        // order of arrival.
        index->addColumn(at, column, rs->getBoolean(descend), columnTable);
    }
    if (cancelled_)
        return false;
    addMissingWeight(kIndexColumnsStep, rows);
    return endStep(start, L"Index Columns", rows);
}

// Adds the join conditions to their bitmap-join indexes, creating a joined table that is not yet
// known so that its qualified name can be recorded.
bool DbCapture::fetchJoinConditions()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Bitmap-join Index Conditions...", buildJoinConditionQuery(), 200);
    const int indexOwner = rs->findColumn(L"INDEX_OWNER");
    const int indexName = rs->findColumn(L"INDEX_NAME");
    const int factColumn = rs->findColumn(L"FACT_COLUMN_NAME");
    const int joinTableOwner = rs->findColumn(L"JOIN_TABLE_OWNER");
    const int joinTableName = rs->findColumn(L"JOIN_TABLE_NAME");
    const int joinColumn = rs->findColumn(L"JOIN_COLUMN_NAME");
    const bool indexOwnerByNumber = dbi::isNumberColumn(rs, indexOwner);
    const bool joinOwnerByNumber = dbi::isNumberColumn(rs, joinTableOwner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kJoinConditionsStep, 200);
        const sql::Identifier owner = readOwner(rs, indexOwner, indexOwnerByNumber);
        const sql::Identifier name(rs->getString(indexName));
        const sql::Identifier fact(rs->getString(factColumn));
        const sql::Identifier ownerOfTable = readOwner(rs, joinTableOwner, joinOwnerByNumber);
        const sql::Identifier nameOfTable(rs->getString(joinTableName));
        const sql::Identifier joined(rs->getString(joinColumn));
        Index* index = database_->findIndex(owner, name);
        // An index left out earlier is expected to be missing, so its conditions are dropped
        // quietly; any other missing index gets a warning, and the step goes on.
        if (index == nullptr && isLeftOutIndex(owner, name))
            continue;
        if (index == nullptr) {
            showWarning(L"LOGIC-ERROR-183: Could not find index " + quoteQualifiedName(owner, name) +
                            L" for retrieved join condition for fact column " + quoteIdentifier(fact),
                        HelpContext());
            continue;
        }
        Table* table = database_->findTable(ownerOfTable, nameOfTable);
        if (table == nullptr)
            table = database_->createTable(ownerOfTable, nameOfTable);
        index->addJoinCondition(fact, joined, table->getQualifiedName());
    }
    if (cancelled_)
        return false;
    // Needs the complete set of conditions, hence its place after the loop and after the
    // cancellation check.
    if (catalogMode_ == CatalogMode::UserViews)
        placeUserJoinColumnTables();
    addMissingWeight(kJoinConditionsStep, rows);
    return endStep(start, L"Bitmap Join Index Conds", rows);
}

// Reads one expression and returns true when the text is usable. On corrupt data the target is
// emptied and the result of reportDataCorruption decides whether the caller goes on. Truncation is
// not handled here but passes through to fetchIndexExpressions.
bool DbCapture::readIndexExpressionColumn(const sql::Identifier& owner, const sql::Identifier& index, unsigned position,
                                          dbi::ResultSet* rs, int column, std::wstring& target, bool* ignoreAll)
{
    try {
        target = rs->getString(column);
        return true;
    } catch (const dbi::SQLDataCorruption& error) {
        target.clear();
        const std::wstring objectType =
            L"INDEX COLUMN [ COLUMN_EXPRESSION ( COLUMN_POSITION = " + std::to_wstring(position) + L" ) ]";
        return reportDataCorruption(error, ignoreAll, L"Retrieve index column expressions", objectType.c_str(), owner,
                                    index, sql::Identifier());
    }
}

// Turns the columns placed by fetchIndexColumns into expression columns, so that sub-step must run
// first. It returns false on cancellation, on an expression longer than the option allows, or when
// a reported problem is not to be passed over.
bool DbCapture::fetchIndexExpressions()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Index column expressions...", buildIndexExpressionQuery(), 0);
    // Limits from 1 to 10000 allow fetching 100 rows at a time with a bounded buffer. Zero leaves
    // the result set's own settings alone, and so does a negative value, which becomes a huge
    // number in the unsigned comparison.
    if (maxIndexExprLength_ != 0 && static_cast<unsigned>(maxIndexExprLength_) <= 10000U) {
        rs->setFetchRows(100);
        rs->setMaxLongSize(maxIndexExprLength_);
    }
    const int indexOwner = rs->findColumn(L"INDEX_OWNER");
    const int indexName = rs->findColumn(L"INDEX_NAME");
    const int position = rs->findColumn(L"COLUMN_POSITION");
    const int expressionColumn = rs->findColumn(L"COLUMN_EXPRESSION");
    const bool ownerByNumber = dbi::isNumberColumn(rs, indexOwner);
    // Both flags live outside the loop so that a choice stored for one row still holds for the
    // rows after it.
    bool ignorePosition = false;
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kIndexExpressionsStep, 100);
        const sql::Identifier owner = readOwner(rs, indexOwner, ownerByNumber);
        const sql::Identifier name(rs->getString(indexName));
        const unsigned at = rs->getUInt(position);
        std::wstring expression;
        try {
            // The text is read before the index is looked up, so a corrupt or overlong expression
            // is reported even if its index is not in the database.
            if (!readIndexExpressionColumn(owner, name, at, rs, expressionColumn, expression, &ignoreCorrupt))
                return false;
        } catch (const dbi::SQLDataTruncation&) {
            showError(L"ORVO-72: Length of the column expression for index column #" + std::to_wstring(at) +
                          L" in index " + quoteQualifiedName(owner, name) + L" exceeds the current option value of " +
                          std::to_wstring(static_cast<unsigned>(maxIndexExprLength_)) +
                          L".\n\nPlease increase the setting for option \"Max Index Expr Length\". Alternatively "
                          L"you can set it to zero.",
                      kHelpIndexExpressionTooLong);
            return false;
        }
        Index* index = database_->findIndex(owner, name);
        if (index == nullptr)
            continue;
        IndexColumn* column = nullptr;
        // Position 0 and positions past the end are ruled out here; a gap within the list shows
        // itself by the exception caught below.
        if (at != 0 && at <= index->getColumnCount()) {
            try {
                column = index->getColumn(at);
            } catch (const std::runtime_error&) {
                column = nullptr; // an empty place of the list
            }
        }
        // Reached for an invalid position as well as for a gap. Going on skips just this
        // expression.
        if (column == nullptr) {
            if (!askContinue(L"LOGIC-ERROR-87: Column position out of range for retrieved column expression for "
                             L"index " +
                                 quoteQualifiedName(owner, name),
                             &ignorePosition, false, kHelpObjectNotLinked))
                return false;
            continue;
        }
        // The dictionary reports a descending column as the quoted name of a hidden column's expression.
        if (column->isDescending() && expression.size() > 2 && expression.front() == L'"' &&
            expression.find(L'"', 1) == expression.size() - 1) {
            // The test above wants the second quote to be the last character, so "SALARY" becomes
            // SALARY, while "A"||"B" remains an expression.
            const std::wstring plain = expression.substr(1, expression.size() - 2);
            // The text is taken as a column name only if the index's table really has that column.
            // The object type is checked before the cast; in all other cases the text is stored as
            // an expression.
            SchemaObject* owning = index->getTable();
            if (owning != nullptr && owning->getObjectType() == objtype::kTable &&
                static_cast<Table*>(owning)->getColumnID(sql::Identifier(plain)) != 0) {
                column->setName(plain);
                continue;
            }
        }
        index->setColumnExpression(at, expression);
    }
    if (cancelled_)
        return false;
    addMissingWeight(kIndexExpressionsStep, rows);
    // The row number is raised to at least 0 before the cast, since a negative one would turn into
    // a huge unsigned count.
    return endStep(start, L"Index Column Expressions", static_cast<unsigned>(std::max(rs->getRowNumber(), 0)));
}

} // namespace orvo::schema
