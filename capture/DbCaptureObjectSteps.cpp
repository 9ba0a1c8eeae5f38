// The steps of directories, libraries, database links, synonyms, sequences and views.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/View.h"

namespace orvo::schema {

namespace {

// Index of the synonyms in estimatedRows_.
constexpr std::size_t kSynonymsStep = 3;

// The builders may return owner# or an owner name under the same alias. Asking the result set for
// the column type spares the fetch methods from knowing which query was chosen.
bool ownerByNumber(dbi::ResultSet* rs, int column)
{
    return rs->getColumnType(column) == dbi::column_type::kNumber;
}

} // namespace

// Neither form restricts the owner, so every directory the catalog shows is returned and the
// choice is left to leavesOut in fetchDirectories. The base tables are used only when the catalog
// mode, the server type and useBaseTables all allow it.
std::wstring DbCapture::buildDirectoryQuery() const
{
    util::paramMap params = sharedParams(nullptr);
    // Up to 32 schemas get CHOOSE; from 33 on the hint is ALL_ROWS.
    params[L"Hint"] = schemas_.size() <= 32 ? L"CHOOSE" : L"ALL_ROWS";
    // Oracle has no USER_ view of directories, so user-views mode takes the ALL prefix here.
    params[L"CatType"] = catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_;
    if (catalogMode_ == CatalogMode::SysTables && serverType_ >= 5 && useBaseTables(CaptureQuery::Directories))
        return util::expandTemplate(L"SELECT /*+%Hint%*/ o.owner# AS owner, o.name AS directory_name, d.os_path AS "
                                    L"directory_path FROM sys.obj$ o, sys.dir$ d WHERE o.obj# = d.obj#",
                                    params);
    return util::expandTemplate(L"SELECT /*+%Hint%*/ owner, directory_name, directory_path FROM %CatType%_directories",
                                params);
}

// Both forms must return the five aliases that fetchLibraries looks up. In the base-table form
// dynamic is the inverse of the lowest property bit: a property of 4 gives 1, a property of 5
// gives 0. Status 0 and 1 count as valid there, other values as invalid.
std::wstring DbCapture::buildLibraryQuery() const
{
    util::paramMap params = sharedParams(L"owner");
    params[L"Hint"] = schemas_.size() <= 2 ? L"CHOOSE" : L"ALL_ROWS";
    if (catalogMode_ == CatalogMode::SysTables && serverType_ >= 5 && useBaseTables(CaptureQuery::Libraries))
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS owner, o.name AS library_name, l.filespec AS file_spec, "
            L"decode(bitand(l.property,1), 0,1, 1,0, to_number(NULL)) AS dynamic, decode(o.status, 0,1, 1,1, 0) AS "
            L"valid FROM sys.%SYSObjects% o, sys.library$ l WHERE o.obj# = l.obj# AND o.owner# %OwnerIdPred%",
            params);
    // Here a status that is neither VALID nor INVALID counts as valid.
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, library_name, file_spec, dynamic AS "
                                L"dynamic, decode(status, 'VALID',1, 'INVALID',0, 1) AS valid FROM "
                                L"%CatType%_libraries%WhereClause%",
                                params);
}

// Chooses between sys.link$, the DBA view and the per-user and ALL views, all with the same eight
// aliases. At least one of the two link bits must be set in objectTypeMask_, because the first two
// forms append WHERE before they know of a condition, and the third would return an empty text.
std::wstring DbCapture::buildDatabaseLinkQuery() const
{
    const bool own = (objectTypeMask_ & capture_mask::kPrivateDbLinks) != 0;
    const bool pub = (objectTypeMask_ & capture_mask::kPublicDbLinks) != 0;
    // In SysTables mode, server types 3 to 9 read sys.link$ unconditionally. Above 9 that also
    // takes the useBaseTables setting and a SYSDBA session, so type 10 without SYSDBA goes to the
    // DBA view.
    const bool baseTables = catalogMode_ == CatalogMode::SysTables && serverType_ >= 3 &&
                            (serverType_ <= 9 || (useBaseTables(CaptureQuery::DatabaseLinks) && hasSysdba_));
    if (baseTables) {
        // Below server type 6 the flag and the authentication columns are not read; constants keep
        // their aliases present.
        const bool old = serverType_ < 6;
        util::paramMap params = sharedParams(nullptr);
        params[L"SharedLinkExpr"] = old ? L"0" : L"l.flag";
        params[L"AuthUsernameExpr"] = old ? L"NULL" : L"l.authusr";
        params[L"AuthPasswordExpr"] = old ? L"NULL" : L"l.authpwd";
        std::wstring text = util::expandTemplate(
            L"SELECT /*+CHOOSE*/ l.owner# AS owner, l.name AS db_link, l.userid AS username, l.password AS "
            L"password, %SharedLinkExpr% AS shared_link, %AuthUsernameExpr% AS auth_username, %AuthPasswordExpr% "
            L"AS auth_password, l.host AS host FROM sys.link$ l",
            params);
        text += L" WHERE ";
        if (own)
            text += L"(l.owner# " + ownerIdPred_ + L")";
        // The conditions are alternatives: a link qualifies through a captured owner or through
        // owner number 1, which is PUBLIC.
        if (own && pub)
            text += L" OR ";
        if (pub)
            text += L"(l.owner# = 1)";
        return text;
    }
    // Shared by the DBA form and the user's own links. The password is a parameter because
    // DBA_DB_LINKS has no such column while USER_DB_LINKS does. The constants fill the columns
    // that only sys.link$ supplies.
    constexpr const wchar_t* kView =
        L"SELECT /*+CHOOSE*/ %OwnerExpr% AS owner, db_link, username, %PasswordExpr% AS password, 0 AS "
        L"shared_link, NULL AS auth_username, NULL AS auth_password, host FROM %CatType%_db_links";
    if (catalogMode_ != CatalogMode::UserViews) {
        const util::paramMap params{
            {L"OwnerExpr", L"owner"}, {L"PasswordExpr", L"NULL"}, {L"CatType", catalogPrefixDba_}};
        std::wstring text = util::expandTemplate(kView, params) + L" WHERE ";
        if (own)
            text += L"( owner " + ownerNamePred_ + L" )";
        if (own && pub)
            text += L" OR ";
        if (pub)
            text += L"( owner = 'PUBLIC' )";
        return text;
    }
    // The per-user view does not list public links, so these come from the ALL view as a second
    // SELECT. Its columns must keep the number and order used in kView for the union to work, and
    // the two halves cannot overlap.
    std::wstring text;
    if (own)
        text = util::expandTemplate(
            kView, {{L"OwnerExpr", L"user"}, {L"PasswordExpr", L"password"}, {L"CatType", catalogPrefixUser_}});
    if (pub) {
        if (own)
            text += L" UNION ALL ";
        text += util::expandTemplate(L"SELECT /*+CHOOSE*/ owner, db_link, username, NULL AS password, 0 AS "
                                     L"shared_link, NULL AS auth_username, NULL AS auth_password, host FROM "
                                     L"%CatType2%_db_links WHERE owner = 'PUBLIC'",
                                     {{L"CatType2", catalogPrefixAll_}});
    }
    return text;
}

// Private synonyms are chosen by their owner, public ones by the owner of their target, so PUBLIC
// contributes only synonyms that point into the captured schemas. All forms return the same five
// aliases for fetchSynonyms.
std::wstring DbCapture::buildSynonymQuery() const
{
    const bool own = (objectTypeMask_ & capture_mask::kPrivateSynonyms) != 0;
    const bool pub = (objectTypeMask_ & capture_mask::kPublicSynonyms) != 0;
    util::paramMap params = sharedParams(L"owner");
    params[L"Hint"] = L"ALL_ROWS";
    // This form needs at least one synonym bit in the mask, since its text is assembled from the
    // two halves alone.
    if (useBaseTables(CaptureQuery::Synonyms)) {
        std::wstring text;
        if (own)
            text = util::expandTemplate(
                L"SELECT /*+%Hint%*/ o.owner# AS owner, o.name AS synonym_name, s.owner AS table_owner, s.name AS "
                L"table_name, s.node AS db_link FROM sys.syn$ s, sys.%SYSObjects% o WHERE o.obj# = s.obj# AND "
                L"o.%NameOfObjTypeColumn% = 5 AND o.owner# %OwnerIdPred%",
                params);
        if (pub) {
            if (own)
                text += L" UNION ALL";
            // The leading blank separates this SELECT from UNION ALL when both halves are present.
            // Adding 0 to s.obj# leaves the value alone but keeps Oracle from using an index on
            // that column for the join.
            text += util::expandTemplate(
                L" SELECT o.owner# AS owner, o.name AS synonym_name, s.owner AS table_owner, s.name AS table_name, "
                L"s.node AS db_link FROM sys.syn$ s, sys.%SYSObjects% o WHERE o.obj# = s.obj#+0 AND o.owner# = 1 AND "
                L"s.owner %OwnerPred%",
                params);
        }
        return text;
    }
    const std::wstring& pred = ownerNamePred_;
    // With both kinds requested, the public condition has its own parentheses, so the test on
    // table_owner does not narrow the private synonyms.
    if (catalogMode_ != CatalogMode::UserViews) {
        params[L"OwnerExpr"] = L"owner";
        params[L"CatType"] = catalogPrefixDba_;
        if (own && pub)
            params[L"WhereClause"] =
                L" WHERE (owner " + pred + L" OR (owner = 'PUBLIC' AND table_owner " + pred + L"))";
        else if (pub)
            params[L"WhereClause"] = L" WHERE owner = 'PUBLIC' AND table_owner " + pred;
        else
            params[L"WhereClause"] = L" WHERE owner " + pred;
    } else if (pub) {
        // The per-user view holds no public synonyms, so the ALL view is read and its rows are cut
        // back to the session user's synonyms and the public ones that point at the user's
        // objects.
        params[L"OwnerExpr"] = L"owner";
        params[L"CatType"] = catalogPrefixAll_;
        params[L"WhereClause"] = own ? L" WHERE (owner = user OR (owner = 'PUBLIC' AND table_owner = user))"
                                     : L" WHERE (owner = 'PUBLIC' AND table_owner = user)";
    } else {
        // The per-user view already contains nothing but the user's own synonyms, so no condition
        // is needed.
        params[L"OwnerExpr"] = L"user";
        params[L"CatType"] = catalogPrefixUser_;
        params[L"WhereClause"] = L"";
    }
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, synonym_name, table_owner, table_name, "
                                L"db_link FROM %CatType%_synonyms%WhereClause%",
                                params);
}

// The catalog views call the owner column sequence_owner, which is why that name goes to
// sharedParams. The base-table form renames its columns, such as highwater to last_number, to
// match what fetchSequences looks up.
std::wstring DbCapture::buildSequenceQuery() const
{
    util::paramMap params = sharedParams(L"sequence_owner");
    params[L"Hint"] = L"FIRST_ROWS";
    if (useBaseTables(CaptureQuery::Sequences))
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS owner, o.name AS sequence_name, s.minvalue AS min_value, s.maxvalue AS "
            L"max_value, s.increment$ AS increment_by, s.%NameOfCycleColumn% AS cycle_flag, s.order$ AS order_flag, "
            L"s.cache AS cache_size, s.highwater AS last_number FROM sys.seq$ s, sys.obj$ o WHERE o.obj# = s.obj# "
            L"AND o.owner# %OwnerIdPred%",
            params);
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, sequence_name, min_value, max_value, "
                                L"increment_by, cycle_flag, order_flag, cache_size, last_number FROM "
                                L"%CatType%_sequences%WhereClause%",
                                params);
}

// Starts a step in a fixed order: progress text, optional SQL log, then execution on the run
// statement, so the log has the text even if execution fails. The rows must be read before that
// statement is executed again. A fetchRows of 0 or less leaves the fetch size unchanged.
dbi::ResultSet* DbCapture::runStepQuery(const wchar_t* progressText, const std::wstring& text, int fetchRows)
{
    reportProgress(progressText);
    if (logSqlText_)
        logSql(text);
    dbi::ResultSet* rs = getRunStatement()->executeQuery(text);
    if (fetchRows > 0)
        rs->setFetchRows(fetchRows);
    return rs;
}

// Adds the row's weight to the overall progress but refreshes the display only at multiples of
// progressEvery. With weight 20 and 50 rows, the first refresh comes after 1000 units.
// progressEvery must not be 0, as it is a divisor. The result is true in every case.
bool DbCapture::countRow(unsigned& rows, std::uint32_t weight, unsigned progressEvery)
{
    ++rows;
    doneWeight_ += weight;
    if (rows % progressEvery == 0)
        updateProgress();
    return true;
}

// Turns a cancellation into the step's false result. A cancelled step writes no timing entry, so
// logged times and row counts belong to loops that ran to their end.
bool DbCapture::endStep(std::uint32_t start, const wchar_t* label, unsigned rows)
{
    if (cancelled_)
        return false;
    if (logQueryTimings_)
        logStep(start, label, rows);
    return true;
}

// A server type below 5 counts as success without a query. Otherwise the columns are located once
// by alias, and each row passes the left-out check before an object is created, so a rejected row
// leaves nothing in database_.
bool DbCapture::fetchDirectories()
{
    if (serverType_ < 5)
        return true;
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Directories...", buildDirectoryQuery(), 50);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"DIRECTORY_NAME");
    const int path = rs->findColumn(L"DIRECTORY_PATH");
    const bool byNumber = ownerByNumber(rs, owner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        // Counting comes first, so rejected rows contribute to the progress and to the logged row
        // count.
        countRow(rows, 20, 50);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier directoryName(rs->getString(name));
        if (leavesOut(L"Directory", ownerName, directoryName))
            continue;
        Directory* directory = database_->createDirectory(ownerName, directoryName);
        directory->setPathName(rs->getString(path));
    }
    return endStep(start, L"Directories", rows);
}

// Uses the same server limit and row sequence as fetchDirectories, with owner filtering already
// done in the query.
bool DbCapture::fetchLibraries()
{
    if (serverType_ < 5)
        return true;
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Libraries...", buildLibraryQuery(), 50);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"LIBRARY_NAME");
    const int file = rs->findColumn(L"FILE_SPEC");
    const int dynamic = rs->findColumn(L"DYNAMIC");
    const int valid = rs->findColumn(L"VALID");
    const bool byNumber = ownerByNumber(rs, owner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countRow(rows, 20, 50);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier libraryName(rs->getString(name));
        if (leavesOut(L"Library", ownerName, libraryName))
            continue;
        Library* library = database_->createLibrary(ownerName, libraryName);
        library->setFileName(rs->getString(file));
        library->setDynamic(rs->getBoolean(dynamic));
        library->setValid(rs->getBoolean(valid));
    }
    return endStep(start, L"Libraries", rows);
}

// Runs on all server types, because buildDatabaseLinkQuery supplies constants for the columns a
// server or view lacks. A NULL password or authentication name can therefore mean that the chosen
// source does not offer it, not that the link has none.
bool DbCapture::fetchDatabaseLinks()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Database links...", buildDatabaseLinkQuery(), 50);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"DB_LINK");
    const int user = rs->findColumn(L"USERNAME");
    const int password = rs->findColumn(L"PASSWORD");
    const int shared = rs->findColumn(L"SHARED_LINK");
    const int authUser = rs->findColumn(L"AUTH_USERNAME");
    const int authPassword = rs->findColumn(L"AUTH_PASSWORD");
    const int host = rs->findColumn(L"HOST");
    const bool byNumber = ownerByNumber(rs, owner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countRow(rows, 20, 50);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier linkName(rs->getString(name));
        // Both user names are read ahead of the filter because leavesOut takes their addresses
        // along with the link's own name.
        const sql::Identifier userName(rs->getString(user));
        const sql::Identifier authUserName(rs->getString(authUser));
        if (leavesOut(L"Database link", ownerName, linkName, {&userName, &authUserName}))
            continue;
        DatabaseLink* link = database_->createDatabaseLink(ownerName, linkName);
        link->setUserName(userName);
        link->setPassword(rs->getString(password));
        link->setShared(rs->getBoolean(shared));
        link->setAuthUserName(authUserName);
        link->setAuthPassword(rs->getString(authPassword));
        link->setHost(rs->getString(host));
    }
    return endStep(start, L"Database Links", rows);
}

// Unlike the neighbouring steps, this one does not call countRow: the loop counts rows for the
// log, and the progress weight is added in one sum after it. Hence the progress does not move
// while synonyms are being read.
bool DbCapture::fetchSynonyms()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Synonyms...", buildSynonymQuery(), 50);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"SYNONYM_NAME");
    const int tableOwner = rs->findColumn(L"TABLE_OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int dbLink = rs->findColumn(L"DB_LINK");
    const bool byNumber = ownerByNumber(rs, owner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        ++rows;
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier synonymName(rs->getString(name));
        sql::Identifier target(rs->getString(tableName));
        sql::Identifier targetOwner(rs->getString(tableOwner));
        const sql::Identifier link(rs->getString(dbLink));
        // The target's owner, its name and the link are handed over too, so the decision can rest
        // on where the synonym points and not just on its own name.
        if (leavesOut(L"Synonym", ownerName, synonymName, {&targetOwner, &target, &link}))
            continue;
        Synonym* synonym = database_->createSynonym(ownerName, synonymName);
        if (target == synonymName)
            target = synonymName;
        // A target in the synonym's own schema needs no schema lookup. For another owner the
        // schema is fetched or created, so the target's schema exists in database_ even if it is
        // not among the captured ones, and the synonym uses the name held there.
        if (targetOwner == ownerName)
            targetOwner = ownerName;
        else
            targetOwner = database_->getOrCreateSchema(targetOwner)->getName();
        synonym->setObjectName(sql::QualifiedName(targetOwner, target));
        synonym->setDatabaseLink(link);
    }
    // Returning here keeps a cancelled loop from claiming the weight of the whole step.
    if (cancelled_)
        return false;
    // The weight follows the estimate, not the rows read: an estimate of 250 adds 2500 even if 240
    // rows came back.
    doneWeight_ += static_cast<std::uint32_t>(estimatedRows_[kSynonymsStep]) * 10U;
    return endStep(start, L"Synonyms", rows);
}

// Follows the common row sequence with a weight of 10 per row. Limits, increment and last number
// are read as dbi::Number, so they are not forced into a C++ integer type; only the cache size is
// read as an int.
bool DbCapture::fetchSequences()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Sequences...", buildSequenceQuery(), 50);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"SEQUENCE_NAME");
    const int minValue = rs->findColumn(L"MIN_VALUE");
    const int maxValue = rs->findColumn(L"MAX_VALUE");
    const int increment = rs->findColumn(L"INCREMENT_BY");
    const int lastNumber = rs->findColumn(L"LAST_NUMBER");
    const int cycle = rs->findColumn(L"CYCLE_FLAG");
    const int order = rs->findColumn(L"ORDER_FLAG");
    const int cache = rs->findColumn(L"CACHE_SIZE");
    const bool byNumber = ownerByNumber(rs, owner);
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countRow(rows, 10, 50);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier sequenceName(rs->getString(name));
        if (leavesOut(L"Sequence", ownerName, sequenceName))
            continue;
        Sequence* sequence = database_->createSequence(ownerName, sequenceName);
        sequence->setMinValue(rs->getNumber(minValue));
        sequence->setMaxValue(rs->getNumber(maxValue));
        const dbi::Number step = rs->getNumber(increment);
        // A NULL increment is stored as 1; the other numbers are passed on as they were read.
        sequence->setIncrement(step.isNull() ? dbi::Number(1) : step);
        sequence->setLastNumber(rs->getNumber(lastNumber));
        sequence->setCycle(rs->getBoolean(cycle));
        sequence->setOrder(rs->getBoolean(order));
        sequence->setCacheSize(rs->getInt(cache));
    }
    return endStep(start, L"Sequences", rows);
}

// The owner is qualified with v because the view form joins two catalog views that both have an
// owner column. The base-table form needs no such join condition, since obj# identifies the object
// on its own.
std::wstring DbCapture::buildViewQuery() const
{
    util::paramMap params = sharedParams(L"v.owner");
    // FIRST_ROWS applies only in SysTables mode with at most 64 schemas; a 65th schema or another
    // catalog mode switches to ALL_ROWS.
    params[L"Hint"] = schemas_.size() > 64 || catalogMode_ != CatalogMode::SysTables ? L"ALL_ROWS" : L"FIRST_ROWS";
    if (useBaseTables(CaptureQuery::Views))
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ o.owner# AS owner, o.name AS view_name, decode(o.status, 0,1, 1,1, 0) AS valid, "
            L"v.text FROM sys.%SYSObjects% o, sys.view$ v WHERE o.obj# = v.obj# AND o.owner# %OwnerIdPred%",
            params);
    // Across several schemas the owners must match as well as the names. If A and B both had a
    // view V1, joining by name alone would give four rows instead of two. The per-user views cover
    // a single schema and need neither condition.
    params[L"ExtraPreds"] = catalogMode_ == CatalogMode::UserViews
                                ? std::wstring()
                                : L" AND v.owner " + ownerNamePred_ + L" AND o.owner = v.owner";
    // The object type keeps an index or trigger of the view's name from joining as a second row.
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, v.view_name, decode(o.status, "
                                L"'INVALID',0, 1) AS valid, v.text FROM %CatType%_views v, %CatType%_objects o WHERE "
                                L"o.object_name = v.view_name AND o.object_type = 'VIEW'%ExtraPreds%",
                                params);
}

// Like the other steps, but a failed read of the view text ends it with false, and the view
// created for that row remains in database_ without its subquery. Each row weighs 100, and
// progress is refreshed every 32 rows, that is every 3200 units.
bool DbCapture::fetchViews()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Views...", buildViewQuery(), 0);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"VIEW_NAME");
    const int valid = rs->findColumn(L"VALID");
    const int text = rs->findColumn(L"TEXT");
    const bool byNumber = ownerByNumber(rs, owner);
    // Declared outside the loop so that a choice to ignore unreadable text can hold for the
    // remaining views.
    bool ignoreAll = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countRow(rows, 100, 32);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier viewName(rs->getString(name));
        if (leavesOut(L"View", ownerName, viewName))
            continue;
        View* view = database_->createView(ownerName, viewName);
        view->setValid(rs->getBoolean(valid));
        // A new string for each row, so text from the previous view cannot carry over.
        std::wstring subquery;
        if (!readStringColumn(L"Retrieve views", view, rs, text, subquery, &ignoreAll))
            return false;
        // Must come before setSubquery, so that the view receives the normalized text.
        normalizeSourceText(subquery);
        view->setSubquery(subquery);
    }
    return endStep(start, L"Views", rows);
}

} // namespace orvo::schema
