// The columns step: the columns of tables, views and clusters with their data types and defaults.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataTruncation.h"
#include "dbi/Statement.h"
#include "foundation/HelpContexts.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/DataType.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/SimpleDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/UserDataType.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

#include <cwctype>
#include <set>
#include <stdexcept>

namespace orvo::schema {

namespace {

// Reads one row per column and hangs a new column on the table, view or cluster it belongs to.
// Those objects are only looked up here, so they must be in database_ before. The base table text
// names the kind of each owning object; the catalog view text does not, so there the owner is
// found by name, and names shared by a cluster and a table or view end the step. A row with a type
// owner becomes a user data type, after synonyms are followed, and other rows go through
// makeDataType. The two progress helpers here also serve the comments steps.
constexpr std::size_t kTableColumnsStep = 15;
constexpr int kSynonymType = 5;
constexpr int kTypeType = 13;
// The limit is inclusive: 4096 is accepted, 4097 and negative IDs raise an exception.
constexpr std::int32_t kMaxColumnId = 4096;

// Walks back from the end, so inner blanks stay: "0 \n" becomes "0", and a text of blanks alone
// becomes empty.
void trimTrailingSpace(std::wstring& text)
{
    std::size_t end = text.size();
    while (end > 0 && std::iswspace(static_cast<wint_t>(text[end - 1])) != 0)
        --end;
    text.erase(end);
}

/// Keeps a new column until its owner has taken it.
template <typename Owner, typename Column> void addOwned(Owner* owner, std::unique_ptr<Column> column)
{
    // The order matters: if addColumn throws, the unique_ptr still holds the column and deletes
    // it. Releasing first would leak it.
    owner->addColumn(column.get());
    column.release();
}

} // namespace

// The comparison is against this fixed list of upper-case names. resolveTypeSynonym relies on it
// to decide whether a resolved type may replace the name found in the row.
bool DbCapture::isOracleSuppliedSchema(const sql::Identifier& name)
{
    // Built once, on the first call, and constant from then on.
    static const std::set<sql::Identifier> schemas = [] {
        std::set<sql::Identifier> set;
        for (const wchar_t* schema : {L"SYS", L"SYSTEM", L"XDB", L"RM", L"MDSYS", L"CTXSYS", L"ODM", L"OLAPSYS",
                                      L"WKSYS", L"WMSYS", L"ORDSYS", L"DMSYS", L"EXFSYS"})
            set.emplace(schema);
        return set;
    }();
    return schemas.count(name) != 0;
}

// Both texts share their aliases except object_type, which only the base table text has;
// captureColumns tells the two apart by it. The branches on t must keep every other alias, because
// the reader looks the columns up by name.
std::wstring DbCapture::buildColumnQuery() const
{
    const int t = serverType_;
    // These flags go into the SQL as literals. They stand in for a per-column answer below server
    // type 9, where the length unit is derived from the character set instead.
    const std::wstring dbChars = isCharLengthCharset(databaseCharset_, preferCharLengthSemantics_) ? L"1" : L"0";
    const std::wstring nlChars = isCharLengthCharset(nationalCharset_, preferCharLengthSemantics_) ? L"1" : L"0";
    const util::paramMap charsets{{L"DBCharSetIsInChars", dbChars}, {L"NLCharSetIsInChars", nlChars}};
    util::paramMap params = sharedParams(L"owner");
    if (catalogMode_ == CatalogMode::SysTables && t >= 5 && useBaseTables(CaptureQuery::TableColumns)) {
        params[L"Hint"] = schemas_.size() > 15 ? L"CHOOSE" : L"ALL_ROWS";
        // From server type 9 on, a column number of 0 becomes NULL, which captureColumns reads
        // back as ID 0.
        params[L"ColumnIdExpr"] = t < 9 ? L"c.col#" : L"decode(c.col#, 0,to_number(null), c.col#)";
        // From server type 10 on, a type reached through a synonym object takes that object's
        // name. DataTypeOwnerExpr makes the same choice for the owner; the two must change
        // together, or name and owner would come from different objects.
        const std::wstring typeName =
            t < 10 ? L"ot.name" : L"nvl2(ac.synobj#, (select o.name from sys.obj$ o where o.obj#=ac.synobj#), ot.name)";
        std::wstring types;
        // Produces " 58,ot.name, 111,ot.name," and so on for the five codes. The closing comma is
        // needed because the template goes on with the pair for 178.
        for (const wchar_t* code : {L"58", L"111", L"121", L"122", L"123"})
            types += L" " + std::wstring(code) + L"," + typeName + L",";
        params[L"VersionSpecificTypes"] = types;
        // Only server type 6 reads the precision of codes 182 and 183 from spare2, and the scale
        // of 178 to 181 and 183 from spare1. Types 5 and 7 use the regular columns.
        params[L"PrecisionExpr"] =
            t == 6 ? L"decode(c.type#, 182,c.spare2, 183,c.spare2, c.precision#)" : L"c.precision#";
        params[L"ScaleExpr"] =
            t == 6 ? L"decode(c.type#, 178,c.spare1, 179,c.spare1, 180,c.spare1, 181,c.spare1, 183,c.spare1, c.scale)"
                   : L"c.scale";
        params[L"DataTypeOwnerExpr"] =
            t < 10 ? L"ot.owner#"
                   : L"nvl2(ac.synobj#, (select dto.owner# from sys.obj$ dto where dto.obj#=ac.synobj#), ot.owner#)";
        // Below server type 9 the stored length is converted to the declared one with the column's
        // character set, unless the set is 0 or NULL. From 9 on, codes 1, 9 and 96 take spare3 and
        // the others keep c.length.
        params[L"LengthExpr"] = t < 9 ? L"nvl(decode(c.charsetid, 0,c.length, to_number(NULL),c.length, "
                                        L"nls_charset_decl_len(c.length,c.charsetid)),0)"
                                      : L"nvl(decode(c.type#, 1,c.spare3, 9,c.spare3, 96,c.spare3, c.length),0)";
        // From server type 9 on, a property bit tells for each column whether the length counts
        // characters. Before that, charsetform 2 selects the national flag and anything else the
        // database flag. The decode has no default, so a NUMBER column gives NULL.
        params[L"LengthIsCharsExpr"] =
            t > 8 ? L"decode(c.type#, 1,decode(bitand(c.property,8388608), 0,0, 1), 9,decode(bitand(c.property,"
                    L"8388608), 0,0, 1), 96,decode(bitand(c.property,8388608), 0,0, 1))"
                  : util::expandTemplate(L"decode(c.type#, 1,decode(c.charsetform, 2,%NLCharSetIsInChars%, "
                                         L"%DBCharSetIsInChars%), 9,decode(c.charsetform, 2,%NLCharSetIsInChars%, "
                                         L"%DBCharSetIsInChars%), 96,decode(c.charsetform, 2,%NLCharSetIsInChars%, "
                                         L"%DBCharSetIsInChars%))",
                                         charsets);
        // The type test lets views and clusters pass, so the flag filters tables only.
        params[L"DroppedFilterPred"] = t >= 12 ? L" AND ( o.type# != 2 OR bitand(o.flags,128) != 128 )" : L"";
        // The outer joins to coltype$ and the type object keep columns of built-in types, whose
        // data_type_owner is then NULL; captureColumns separates built-in from user types by that.
        // The text ends inside an open bracket that the code below fills and closes.
        std::wstring text = util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS owner, o.type# AS object_type, o.name AS table_name, %ColumnIdExpr% AS "
            L"column_id, c.name AS column_name, decode(c.type#, 1,decode(c.charsetform, 2,'NVARCHAR2', 'VARCHAR2'), "
            L"2,'NUMBER', 8,'LONG', 9,decode(c.charsetform, 2,'NCHAR VARYING', 'VARCHAR'), 12,'DATE', 23,'RAW', "
            L"24,'LONG RAW', 69,'ROWID', 96,decode(c.charsetform, 2,'NCHAR', 'CHAR'), 100,'BINARY_FLOAT', "
            L"101,'BINARY_DOUBLE', 105,'MLSLABEL', 106,'MLSLABEL', 112,decode(c.charsetform, 2,'NCLOB', 'CLOB'), "
            L"113,'BLOB', 114,'BFILE', 115,'CFILE',%VersionSpecificTypes% 178,'TIME', 179,'TIME WITH TIME ZONE', "
            L"180,'TIMESTAMP', 181,'TIMESTAMP WITH TIME ZONE', 231,'TIMESTAMP WITH LOCAL TIME ZONE', "
            L"182,'INTERVAL YEAR-MONTH', 183,'INTERVAL DAY-TIME', 208,'UROWID', 'UNDEFINED') AS data_type, "
            L"%PrecisionExpr% AS data_precision, %ScaleExpr% AS data_scale, %DataTypeOwnerExpr% AS data_type_owner, "
            L"decode(c.type#, 111,1, 0) AS is_ref, %LengthExpr% AS length, %LengthIsCharsExpr% AS length_is_chars, "
            L"decode(sign(c.null$), -1,-1, 0,1, 0) AS nullable, c.default$ AS data_default FROM sys.col$ c, "
            L"sys.obj$ o, sys.coltype$ ac, sys.obj$ ot WHERE o.obj# = c.obj# AND bitand(c.property,32) = 0 AND "
            L"c.obj# = ac.obj#(+) AND c.intcol# = ac.intcol#(+) AND ac.toid = ot.oid$(+) AND ot.type#(+) = 13 AND "
            L"o.owner# %OwnerIdPred%%DroppedFilterPred% AND (",
            params);
        static const int kClusterAndView[] = {3, 4, -1};
        const std::vector<int> clusterAndView = typeNosForMask(objectTypeMask_, kClusterAndView);
        const bool tables = (objectTypeMask_ & capture_mask::kTables) != 0;
        // The bracket needs at least one condition, so the mask must select tables, views or
        // clusters. Clusters with tables, for instance, give "o.type# IN (3) OR ( o.type# = 2
        // ...", and tables alone start without the OR.
        if (!clusterAndView.empty()) {
            text += L" o.type# IN (" + makeIdList(clusterAndView) + L")";
            if (tables)
                text += L" OR ";
        }
        // Tables with either of the two property bits are kept out by the subquery, so their
        // columns never reach the reader.
        if (tables)
            text += L"( o.type# = 2 AND NOT EXISTS ( SELECT NULL FROM sys.tab$ t WHERE t.obj# = o.obj# AND ( "
                    L"bitand(t.property,512) = 512 OR bitand(t.property,8192) = 8192 )))";
        return text + L" )";
    }
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    params[L"Hint"] = userViews ? L"CHOOSE" : L"ALL_ROWS";
    // The _tab_cols views also list hidden columns, which is why the hidden_column condition is
    // added for the same server types.
    params[L"CatName"] = t > 8 ? L"_tab_cols" : L"_tab_columns";
    // The user views cover just the current user and need no owner condition. The clause can
    // therefore be empty here, and the next condition has to choose between WHERE and AND.
    std::wstring where = userViews ? std::wstring() : L" WHERE owner " + ownerNamePred_;
    if (t > 8)
        where += (where.empty() ? L" WHERE " : L" AND ") + std::wstring(L"hidden_column = 'NO'");
    params[L"WhereClause"] = where;
    // Below server type 5 the type owner is a constant NULL, so each row from this text is handled
    // as a built-in type.
    params[L"DataTypeOwnerExpr"] = t < 5 ? L"NULL" : L"data_type_owner";
    params[L"IsRefExpr"] = t < 5 ? L"to_number(NULL)" : L"decode(data_type_mod, 'REF',1, 0)";
    // The expressions differ in unit: from server type 9 on, the character types use char_length
    // while the rest keep data_length. The outer nvl turns a missing length into 0.
    if (t < 5)
        params[L"LengthExpr"] = L"nvl(data_length,0)";
    else if (t < 9)
        params[L"LengthExpr"] = L"nvl(char_col_decl_length,nvl(data_length,0))";
    else
        params[L"LengthExpr"] = L"nvl(decode(data_type, 'VARCHAR2',char_length, 'VARCHAR',char_length, "
                                L"'CHAR',char_length, 'NVARCHAR2',char_length, 'NCHAR VARYING',char_length, "
                                L"'NCHAR',char_length, data_length),0)";
    // Below 5 only three type names get a flag, from 5 to 8 the national types are added with
    // their own flag, and from 9 on char_used states the unit for each column.
    if (t < 5)
        params[L"LengthIsCharsExpr"] =
            util::expandTemplate(L"decode(data_type, 'VARCHAR2',%DBCharSetIsInChars%, 'VARCHAR',%DBCharSetIsInChars%, "
                                 L"'CHAR',%DBCharSetIsInChars%)",
                                 charsets);
    else if (t < 9)
        params[L"LengthIsCharsExpr"] = util::expandTemplate(
            L"decode(data_type, 'VARCHAR2',%DBCharSetIsInChars%, 'VARCHAR',%DBCharSetIsInChars%, "
            L"'CHAR',%DBCharSetIsInChars%, 'NVARCHAR2',%NLCharSetIsInChars%, 'NCHAR VARYING',%NLCharSetIsInChars%, "
            L"'NCHAR',%NLCharSetIsInChars%)",
            charsets);
    else
        params[L"LengthIsCharsExpr"] = L"decode(char_used, 'C',1, 'B',0)";
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, table_name, column_id, column_name, data_type, data_precision, "
        L"data_scale, %DataTypeOwnerExpr% AS data_type_owner, %IsRefExpr% AS is_ref, %LengthExpr% AS length, "
        L"%LengthIsCharsExpr% AS length_is_chars, decode(NULLABLE, 'D',-1, 'Y',1, 0) AS nullable, data_default "
        L"FROM %CatType%%CatName%%WhereClause%",
        params);
}

// Grouping by owner and name leaves only names that occur more than once among tables, clusters
// and views. The caller reads the two columns by position, so their order must stay.
std::wstring DbCapture::buildDuplicateNameQuery() const
{
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ %OwnerExpr% AS owner, object_name FROM %CatType%_objects WHERE object_type IN "
        L"('TABLE','CLUSTER','VIEW')%OwnershipPred% GROUP BY %OwnerExpr%, object_name HAVING count(*) > 1",
        sharedParams(L"owner"));
}

// Fills duplicateNameSet_, which captureColumns checks for each row of the catalog view text. The
// statement is closed on both paths, and an exception travels on to the caller.
void DbCapture::fetchDuplicateObjectNames()
{
    const std::wstring text = buildDuplicateNameQuery();
    if (logSqlText_)
        logSql(text);
    // The column result is still open on the run's statement.
    dbi::Statement* statement = connection_->createStatement();
    try {
        dbi::ResultSet* rs = statement->executeQuery(text);
        while (rs->next())
            duplicateNameSet_.emplace(sql::Identifier(rs->getString(1)), sql::Identifier(rs->getString(2)));
    } catch (...) {
        statement->close();
        throw;
    }
    statement->close();
}

// Returns null if the name itself is unknown, otherwise the last entry reached. That entry can
// still be a synonym when the next target is unknown or the chain loops, so the caller has to
// check its type. With A pointing to B and B back to A, the entry of A leads to that of B, whose
// target A was already seen, and the entry of B is returned.
const DbCapture::SynMapItem* DbCapture::resolveSynonymChain(const sql::QualifiedName& name)
{
    const SynMapItem* item = resolveName(name);
    // A chain of synonyms that comes back to itself ends at the last new entry.
    std::set<sql::QualifiedName> seen{name};
    while (item != nullptr && item->type == kSynonymType && seen.insert(item->target).second) {
        const SynMapItem* next = resolveName(item->target);
        if (next == nullptr)
            break;
        item = next;
    }
    return item;
}

// Changes typeName only if the chain ends at a type in one of the supplied schemas; in other cases
// the name from the row stays as it was.
void DbCapture::resolveTypeSynonym(const sql::Identifier& columnOwner, sql::QualifiedName& typeName)
{
    const SynMapItem* item = resolveSynonymChain(typeName);
    // A public synonym is tried only if the name was not found and its schema is the column
    // owner's, since a type qualified with another schema does not refer to a public synonym.
    if (item == nullptr && typeName.getSchema() == columnOwner)
        item = resolveSynonymChain(sql::QualifiedName(sql::PUBLIC(), typeName.getName()));
    if (item != nullptr && item->type == kTypeType && isOracleSuppliedSchema(item->target.getSchema()))
        typeName = item->target;
}

// Rows beyond the estimate are counted but add no weight, so a step cannot take more than its
// planned share. With an estimate of 250 and progressEvery 100, rows 1 to 250 add the step's cost
// and progress is refreshed at 100 and 200. A negative estimate counts as 0, and progressEvery
// must not be 0.
bool DbCapture::countEstimatedRow(unsigned& rows, std::size_t step, unsigned progressEvery)
{
    ++rows;
    if (rows <= static_cast<unsigned>(std::max(estimatedRows_[step], 0))) {
        doneWeight_ += captureStepWeights()[step].cost;
        if (rows % progressEvery == 0)
            updateProgress();
    }
    return !cancelled_;
}

// Adds the share of rows that were expected but did not come: 80 rows of an estimated 100 add 20
// times the cost. Together with countEstimatedRow a finished step adds exactly estimate times
// cost. The test also keeps the unsigned subtraction from wrapping.
void DbCapture::addMissingWeight(std::size_t step, unsigned rows)
{
    const auto estimated = static_cast<unsigned>(std::max(estimatedRows_[step], 0));
    if (rows < estimated)
        doneWeight_ += (estimated - rows) * captureStepWeights()[step].cost;
}

// Returns false on cancellation, a name clash, an unreadable or overlong default, or when the user
// declines to go on. Columns attached up to then stay on their objects.
bool DbCapture::captureColumns(bool withClusters)
{
    const std::uint32_t start = tickCount();
    reportProgress(L"Columns...");
    const std::wstring text = buildColumnQuery();
    if (logSqlText_)
        logSql(text);
    dbi::ResultSet* rs = getRunStatement()->executeQuery(text);
    // Limits from 1 to 10000 are passed to the result. With 0 or a larger value the fetch settings
    // are left alone.
    const bool limitedDefaults = maxDataDefaultExprLength_ >= 1 && maxDataDefaultExprLength_ <= 10000;
    if (limitedDefaults) {
        rs->setFetchRows(100);
        rs->setMaxLongSize(maxDataDefaultExprLength_);
    }
    const int owner = rs->findColumn(L"OWNER");
    // The view text has no such column; an index that is not positive switches the loop below to
    // lookups by name.
    const int objectType = rs->findColumn(L"OBJECT_TYPE");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int columnId = rs->findColumn(L"COLUMN_ID");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    const int dataType = rs->findColumn(L"DATA_TYPE");
    const int precision = rs->findColumn(L"DATA_PRECISION");
    const int scale = rs->findColumn(L"DATA_SCALE");
    const int typeOwner = rs->findColumn(L"DATA_TYPE_OWNER");
    const int isRef = rs->findColumn(L"IS_REF");
    const int length = rs->findColumn(L"LENGTH");
    const int lengthIsChars = rs->findColumn(L"LENGTH_IS_CHARS");
    const int nullable = rs->findColumn(L"NULLABLE");
    const int dataDefault = rs->findColumn(L"DATA_DEFAULT");
    const bool ownerByNumber = dbi::isNumberColumn(rs, owner);
    // The base text's type owner is a user number as its owner is, whatever type its subquery reports.
    const bool typeOwnerByNumber = dbi::isNumberColumn(rs, typeOwner) || (objectType > 0 && ownerByNumber);
    const bool tables = (objectTypeMask_ & capture_mask::kTables) != 0;
    const bool views = (objectTypeMask_ & capture_mask::kViews) != 0;

    // The extra query is needed where the lookups alone cannot show a clash. If tables and
    // clusters are captured without views, a view that shares a cluster's name is not in
    // database_, and its columns would end up on the cluster.
    if (objectType <= 0 && ((!views && withClusters) || !tables))
        fetchDuplicateObjectNames();
    enum class Lookup { Table, Cluster, View };
    // Without tables only views are searched. Otherwise the search starts at clusters if they take
    // part, then goes on to tables and, if captured, views.
    const Lookup first = !tables ? Lookup::View : (!withClusters ? Lookup::Table : Lookup::Cluster);

    bool ignoreUnknownTypes = false;
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kTableColumnsStep, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        // An empty owner marks a built-in type in the branch further down.
        const sql::Identifier ownerOfType =
            rs->isNull(typeOwner) ? sql::Identifier() : readOwner(rs, typeOwner, typeOwnerByNumber);
        const sql::Identifier objectName(rs->getString(tableName));
        const int type = objectType > 0 ? rs->getInt(objectType) : 0;
        const std::int32_t rawId = rs->isNull(columnId) ? 0 : rs->getLong(columnId);
        // A column list grows to the ID it is given: an ID no table can have must not size it.
        if (rawId < 0 || rawId > kMaxColumnId)
            throw std::runtime_error("Column ID " + std::to_string(rawId) + " is out of range");
        const auto id = static_cast<unsigned>(rawId);

        Table* table = nullptr;
        Cluster* cluster = nullptr;
        View* view = nullptr;
        // The object type decides here, so a cluster and a table of the same name each get their
        // own columns.
        if (objectType > 0) {
            if (type == 2)
                table = database_->findTable(ownerName, objectName);
            else if (type == 3)
                cluster = database_->findCluster(ownerName, objectName);
            else if (type == 4)
                view = database_->findView(ownerName, objectName);
        } else {
            if (first == Lookup::View) {
                view = database_->findView(ownerName, objectName);
            } else {
                if (first == Lookup::Cluster)
                    cluster = database_->findCluster(ownerName, objectName);
                // The table, and failing that the view, is looked up even after a cluster was
                // found. Stopping at the cluster would hide the clash tested below.
                table = database_->findTable(ownerName, objectName);
                if (table == nullptr && views)
                    view = database_->findView(ownerName, objectName);
            }
            const bool duplicate =
                !duplicateNameSet_.empty() && duplicateNameSet_.count(sql::QualifiedName(ownerName, objectName)) != 0;
            if ((cluster != nullptr && (table != nullptr || view != nullptr)) || duplicate) {
                showError(L"ORVO-49: Cluster " + quoteQualifiedName(ownerName, objectName) +
                              L" has the same name as a table or view. You need to enable base table queries so "
                              L"that this can be resolved.",
                          kHelpObjectNotLinked);
                return false;
            }
        }

        const sql::Identifier name(rs->getString(columnName));
        // Rows whose object was not found are not reported here; they run through with three null
        // pointers and attach nothing.
        if (!sql::isValidIdentifierText(name) && (table != nullptr || view != nullptr || cluster != nullptr)) {
            // A table without one of its columns would be wrong: the whole object is left out.
            leaveOutForPart(table != nullptr ? L"Table" : (view != nullptr ? L"View" : L"Cluster"), ownerName,
                            objectName, L"column", name);
            continue;
        }
        std::unique_ptr<DataType> columnType;
        if (!ownerOfType.empty()) {
            sql::QualifiedName typeName(ownerOfType, sql::Identifier(rs->getString(dataType)));
            // Done before the type is built, because the UserDataType is created from the resolved
            // schema and name.
            if (serverType_ >= 9)
                resolveTypeSynonym(ownerName, typeName);
            // Creates the type's schema if database_ does not have it yet, and takes the name from
            // that schema object.
            const sql::Identifier& typeSchema = database_->getOrCreateSchema(typeName.getSchema())->getName();
            columnType = std::make_unique<UserDataType>(sql::QualifiedName(typeSchema, typeName.getName()),
                                                        rs->getBoolean(isRef));
        } else {
            columnType = makeDataType(rs, dataType, precision, scale, length, lengthIsChars);
            // If the user goes on, SimpleDataType(0) takes the place of the unknown type, so the
            // column is still added under its ID.
            if (!columnType) {
                if (!askContinue(L"ORVO-79: Unhandled data type " + rs->getString(dataType) + L" found in column " +
                                     quoteIdentifier(name) + L" of " + quoteQualifiedName(ownerName, objectName) + L".",
                                 &ignoreUnknownTypes, false, kHelpObjectNotLinked))
                    return false;
                columnType = std::make_unique<SimpleDataType>(0);
            }
        }

        const bool isNullable = rs->getBoolean(nullable);
        // Only table columns read DATA_DEFAULT; for view columns it is ignored, and cluster
        // columns are given no nullability either. In the three branches the new column is handed
        // the data type through release().
        if (table != nullptr) {
            auto column = std::make_unique<TableColumn>(table, name, columnType.release(), isNullable);
            // A NULL default leaves the column without an expression instead of giving it an empty
            // one.
            if (!rs->isNull(dataDefault)) {
                std::wstring expression;
                // A default over the limit set on the result arrives as SQLDataTruncation. It ends
                // the capture with a message naming the option, so a shortened expression is never
                // stored.
                try {
                    if (!readStringColumn(L"Retrieve cluster / table / view columns", table, rs, dataDefault,
                                          expression, &ignoreCorrupt))
                        return false;
                } catch (const dbi::SQLDataTruncation&) {
                    showError(L"ORVO-70: Length of the default expression for column " + quoteIdentifier(name) +
                                  L" in table " + quoteQualifiedName(ownerName, objectName) +
                                  L" exceeds the current option value of " +
                                  std::to_wstring(static_cast<unsigned>(maxDataDefaultExprLength_)) +
                                  L".\n\nPlease increase the setting for option \"Max Data Default Expr Length\". "
                                  L"Alternatively you can set it to zero.",
                              kHelpObjectNotLinked);
                    return false;
                }
                trimTrailingSpace(expression);
                column->setDataDefault(expression);
            }
            // The ID has to be set before addOwned, because the list places the column by it.
            column->setId(id);
            addOwned(table, std::move(column));
        } else if (view != nullptr) {
            auto column = std::make_unique<ViewColumn>(view, name, columnType.release(), isNullable);
            column->setId(id);
            addOwned(view, std::move(column));
        } else if (cluster != nullptr) {
            auto column = std::make_unique<ClusterColumn>(name, columnType.release());
            column->setId(id);
            addOwned(cluster, std::move(column));
        }
    }
    // A cancelled run leaves before the missing weight is added, so progress does not jump to the
    // full share of an unfinished step.
    if (cancelled_)
        return false;
    addMissingWeight(kTableColumnsStep, rows);
    return endStep(start, L"Table Columns", rows);
}

} // namespace orvo::schema
