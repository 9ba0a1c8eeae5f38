/*
 * Drives one schema capture from session set-up to the closing commit, and turns what stops it
 * into a result code and an error text. captureSchemas wraps runSteps, which settles version,
 * catalog mode and owner predicates, opens a read-only transaction, fills the model's header,
 * counts the objects and hands over to runCaptureSteps. The counts serve twice: computeWeights
 * derives progress weights from them, and runCaptureSteps uses them to skip steps with nothing to
 * read. The order is binding, since predicates depend on the mode, weights on the counts, and
 * later steps on objects that earlier ones put into the model.
 */
#include "capture/DbCapture.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataConversionError.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "dbi/oracle/OraSession.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "schema/IotOverflow.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgIot.h"

#include <climits>
#include <iomanip>
#include <locale>
#include <ostream>
#include <sstream>

namespace orvo::schema {

namespace {

// Serves both as the version assumed when the server's cannot be determined and as the limit named
// in the warning about newer servers.
constexpr const wchar_t* kLatestSupported = L"11.1";

// Ordered from richest to simplest, each with the same five columns, because queryIdentity reads
// by position. What a text cannot supply is selected as an empty string. The decode cuts the
// domain off the global name: PROD.WORLD becomes PROD, and a name without a dot stays whole.
constexpr const wchar_t* kIdentityQueries[] = {
    L"SELECT sysdate, user, decode(instr(global_name,'.'), 0,global_name, "
    L"substr(global_name,1,instr(global_name,'.')-1)), nls_charset_name(nls_charset_id('CHAR_CS')), "
    L"nls_charset_name(nls_charset_id('NCHAR_CS')) FROM global_name",
    L"SELECT sysdate, user, '', nls_charset_name(nls_charset_id('CHAR_CS')), "
    L"nls_charset_name(nls_charset_id('NCHAR_CS')) FROM dual",
};
// The variants for levels below 5 take the character set from nls_database_parameters and leave
// the national one empty. The middle two give up either the character set or the name, in case
// just one source is readable.
constexpr const wchar_t* kIdentityQueries7[] = {
    L"SELECT sysdate, user, decode(instr(g.global_name,'.'), 0,g.global_name, "
    L"substr(g.global_name,1,instr(g.global_name,'.')-1)), p.value, '' FROM global_name g, "
    L"nls_database_parameters p WHERE p.parameter = 'NLS_CHARACTERSET'",
    L"SELECT sysdate, user, decode(instr(global_name,'.'), 0,global_name, "
    L"substr(global_name,1,instr(global_name,'.')-1)), '', '' FROM global_name g",
    L"SELECT sysdate, user, '', value, '' FROM nls_database_parameters WHERE parameter = 'NLS_CHARACTERSET'",
    L"SELECT sysdate, user, '', '', '' FROM dual",
};

// Oracle reports 942 for a table or view that does not exist or is not visible, and 1031 for
// insufficient privileges. Both get their own help page; other codes keep the caller's.
HelpContext databaseErrorHelp(int code, HelpContext otherwise)
{
    return code == 942 ? kHelpTableNotVisible : code == 1031 ? kHelpInsufficientPrivileges : otherwise;
}

// The classic locale keeps digit grouping out of the numbers, which would otherwise follow the
// program's global locale and upset the table columns.
std::wostringstream classicStream()
{
    std::wostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

} // namespace

// A row's position is its step number. computeWeights clears ranges by number and runCaptureSteps
// reads row 11, so inserting or moving a row means adjusting those numbers. Each row has a name, a
// cost per row and terms that pair a type number with a factor. A positive factor multiplies the
// object count, a negative one divides it.
const std::array<DbCapture::StepWeight, DbCapture::kStepCount>& DbCapture::captureStepWeights()
{
    static const std::array<StepWeight, kStepCount> steps = {{
        {L"Directories", 20, {{{23, 1}}}},
        {L"Libraries", 20, {{{22, 1}}}},
        {L"Database Links", 20, {{{129, 1}}}},
        {L"Synonyms", 10, {{{5, 1}}}},
        {L"Sequences", 10, {{{6, 1}}}},
        {L"Indexes", 20, {{{1, 1}}}},
        {L"Index Columns", 10, {{{1, 3}}}},
        {L"Index Column Expressions", 2, {{{1, -20}}}},
        {L"Bitmap Join Index Conds", 1, {{{1, -20}}}},
        {L"Clusters", 400, {{{3, 1}}}},
        {L"Cluster Hash Expressions", 5, {{{3, -2}}}},
        {L"Cluster-Table Columns", 5, {{{3, 5}}}},
        {L"Mat Views", 5, {{{2, -15}}}},
        {L"Views", 100, {{{4, 1}}}},
        {L"Tables", 30, {{{2, 1}}}},
        {L"Table Columns", 5, {{{3, 3}, {4, 15}, {2, 20}}}},
        {L"Table Comments", 5, {{{2, -2}, {4, -2}}}},
        {L"Column Comments", 5, {{{2, 10}, {4, 5}}}},
        {L"External Tables", 20, {{{2, -30}}}},
        {L"External Locations", 20, {{{2, -10}}}},
        {L"XML Tables", 20, {{{2, -20}}}},
        {L"Not-Nulls", 6, {{{2, 6}}}},
        {L"Checks Constraints", 10, {{{2, 3}}}},
        {L"Unique Constraints", 15, {{{2, 2}}}},
        {L"Foreign Keys", 15, {{{2, 2}}}},
        {L"Constraint Columns", 8, {{{2, 16}}}},
        {L"LOB Segments", 1, {{{21, 1}}}},
        {L"Triggers", 200, {{{12, 1}}}},
        {L"Trigger Columns", 20, {{}}},
        {L"Dependencies", 5, {{{2, 1}, {4, 1}, {7, 1}, {8, 1}, {9, 1}, {13, 1}}}},
        {L"Object Privileges", 5, {{{2, 1}, {4, 1}, {6, 1}, {23, 1}, {22, 1}, {7, 1}, {8, 1}, {9, 1}, {13, 1}}}},
        {L"Column Privileges", 5, {{{2, 1}, {4, 1}}}},
        {L"Program Units", 5, {{{7, 1}, {8, 1}, {9, 1}, {11, 1}, {13, 1}, {14, 1}}}},
        {L"Function Source", 300, {{{7, 1}}}},
        {L"Procedure Source", 300, {{{8, 1}}}},
        {L"Package Source", 150, {{{9, 1}}}},
        {L"Package Body Source", 1800, {{{11, 1}}}},
        {L"UDT Source", 150, {{{13, 1}}}},
        {L"UDT Body Source", 600, {{{14, 1}}}},
        {L"Table Partitioning", 5, {{{19, -5}}}},
        {L"Table Partion Key Columns", 5, {{{19, 1}}}},
        {L"Table Subpart Key Columns", 5, {{{19, -5}}}},
        {L"Table Subpartion Templates", 5, {{{19, -5}}}},
        {L"Table Partitions", 5, {{{19, 1}}}},
        {L"Table Subpartitions", 5, {{{34, 1}}}},
        {L"LOB Partitioning", 5, {{{40, -5}}}},
        {L"LOB Partionion Templates", 5, {{{40, -5}}}},
        {L"LOB Partitions", 5, {{{40, 1}}}},
        {L"LOB Subpartitions", 5, {{{41, 1}}}},
        {L"Index Partitioning", 5, {{{20, -5}}}},
        {L"Index Partion Key Columns", 5, {{{20, 1}}}},
        {L"Index Subpart Key Columns", 5, {{{35, 1}}}},
        {L"Index Partitions", 5, {{{20, 1}}}},
        {L"Index Subpartitions", 5, {{{35, 1}}}},
    }};
    return steps;
}

// Uses find because a type without objects may have no entry; such a type counts as zero, which
// makes runCaptureSteps skip the steps that depend on it.
unsigned DbCapture::countOf(int typeNo) const
{
    const auto found = objectCounts_.find(typeNo);
    return found != objectCounts_.end() ? found->second : 0U;
}

// Fills estimatedRows_, then totalWeight_ and the starting value of doneWeight_. It needs
// objectCounts_ complete and has to run before the first capture step adds to doneWeight_.
void DbCapture::computeWeights()
{
    const auto& steps = captureStepWeights();
    for (std::size_t step = 0; step < kStepCount; ++step) {
        std::int64_t rows = 0;
        for (const EstimateTerm& term : steps[step].terms) {
            // A type number of zero marks the end of the terms in use; a step with no terms is
            // estimated at zero rows.
            if (term.typeNo == 0)
                break;
            const std::int64_t count = countOf(term.typeNo);
            // With 45 objects, a factor of 3 gives 135 rows and a factor of -20 gives 45 / 20 = 2.
            // Small counts can therefore round down to nothing.
            rows += term.factor > 0 ? count * term.factor : count / -term.factor;
        }
        estimatedRows_[step] = rows > INT_MAX ? INT_MAX : static_cast<int>(rows);
    }
    // Both ends of the range are included.
    const auto zero = [this](std::size_t from, std::size_t to) {
        for (std::size_t step = from; step <= to; ++step)
            estimatedRows_[step] = 0;
    };
    // Steps 33 to 38 are the six source steps. Steps that will not run must not weigh in, or the
    // progress would stop short of the end.
    if ((objectTypeMask_ & capture_mask::kProgramUnitSource) == 0)
        zero(33, 38);
    // Steps 30 and 31 are the object and column privileges.
    if ((objectTypeMask_ & capture_mask::kGrants) == 0)
        zero(30, 31);
    // Steps 18 and 19 are the external tables and their locations, step 20 below the XML tables;
    // servers under these levels get no estimate for them.
    if (serverType_ < 9)
        zero(18, 19);
    if (serverType_ < 10)
        zero(20, 20);
    // 64-bit intermediates: sum × 100 passes 32 bits long before the weights themselves do.
    std::uint64_t sum = 1;
    for (std::size_t step = 0; step < kStepCount; ++step)
        sum += static_cast<std::uint64_t>(estimatedRows_[step]) * steps[step].cost;
    // Scales the sum so that the steps make up 98 per cent of the total. A sum of 9801 gives
    // 10001, leaving a margin of 200.
    std::uint64_t total = sum * 100U / 98U;
    // The weights are kept in 32 bits, so a larger total is cut to the maximum and the sum
    // recomputed to keep the same 98 per cent ratio.
    if (total > UINT32_MAX) {
        total = UINT32_MAX;
        sum = total * 98U / 100U;
    }
    const std::uint64_t margin = total - sum;
    totalWeight_ = total == 0 ? 1U : static_cast<std::uint32_t>(total);
    // Three quarters of the margin count as done before the first step: 150 of a margin of 200.
    // The last quarter is not covered by the step estimates.
    doneWeight_ = static_cast<std::uint32_t>(margin / 2U + margin / 4U);
}

// Call it after computeWeights, as the percentage divides by totalWeight_, which that method
// leaves at 1 or more.
void DbCapture::logWeightsTable()
{
    if (log_ == nullptr)
        return;
    std::wostringstream out = classicStream();
    out << std::right << std::setw(28) << L"Query" << std::setw(10) << L"Est.Rows" << std::setw(10) << L"Cost/Row"
        << std::setw(10) << L"Total" << std::setw(6) << L"%" << L"\n";
    out << std::setw(28) << L"-----" << std::setw(10) << L"--------" << std::setw(10) << L"--------" << std::setw(10)
        << L"-----" << std::setw(6) << L"---" << L"\n";
    const auto& steps = captureStepWeights();
    for (std::size_t step = 0; step < kStepCount; ++step) {
        // Widened before multiplying, because rows times cost can exceed 32 bits.
        const std::uint64_t product = static_cast<std::uint64_t>(estimatedRows_[step]) * steps[step].cost;
        out << std::setw(28) << steps[step].name << std::setw(10) << estimatedRows_[step] << std::setw(10)
            << steps[step].cost << std::setw(10) << product << std::setw(6) << product * 100U / totalWeight_ << L"\n";
    }
    out << L"Total=" << totalWeight_ << L"\n";
    *log_ << out.str();
}

std::wstring DbCapture::serviceNameOf(const std::wstring& connectText)
{
    // A connect text of the form user/password@database must not carry its credentials into the model.
    const std::size_t at = connectText.rfind(L'@');
    // Splits at the last @, so a password that contains one is still removed whole: user/a@b@prod
    // gives prod. Text without an @ is returned unchanged.
    return at == std::wstring::npos ? connectText : connectText.substr(at + 1);
}

// Builds the message from whichever details the error carries; empty fields and a zero position
// are left out. The two special kinds are tested first, and what remains is treated as a general
// database error whose help page depends on its code.
std::wstring DbCapture::dataErrorText(const dbi::SQLDataException& error, HelpContext& helpContext)
{
    std::wstring text;
    if (dynamic_cast<const dbi::SQLDataCorruption*>(&error) != nullptr) {
        text = L"DATA-CORRUPTION-ERROR: ";
        helpContext = kHelpDataCorruption;
    } else if (dynamic_cast<const dbi::SQLDataConversionError*>(&error) != nullptr) {
        text = L"DATA-CONVERSION-ERROR: ";
        helpContext = kHelpDataConversion;
    } else {
        text = L"DATABASE-ERROR: ";
        helpContext = databaseErrorHelp(error.getErrorCode(), kHelpDatabaseError);
    }
    text += error.getMessage() + L"\n\n";
    if (!error.getSQL().empty())
        text += L"Statement: " + error.getSQL() + L"\n\n";
    if (error.getPosition() != 0)
        text += L"Row: #" + std::to_wstring(error.getPosition()) + L"\n";
    if (!error.getName().empty())
        text += L"Column: \"" + error.getName() + L"\"\n";
    if (!error.getData().empty()) {
        const std::wstring& data = error.getData();
        // The message is shown to the user, so a value from a secret column is replaced. This test
        // must stay ahead of the two that print data.
        if (isSecretColumn(error.getName()))
            text += L"Data: <hidden>\n";
        else if (data.size() >= 80)
            text += L"Data: " + data.substr(0, 80) + L"...\n";
        else
            text += L"Data: " + data + L"\n";
    }
    return text;
}

std::wstring DbCapture::parseErrorText(const dbi::SQLParseException& error, HelpContext& helpContext)
{
    std::wstring text = L"DATABASE-ERROR: " + error.getMessage();
    // The offset counts from zero and the message from one: offset 0 is shown as position 1.
    if (!error.getSQL().empty())
        text += L"[ at position " + std::to_wstring(error.getOffset() + 1) + L" in: \"" + error.getSQL() + L"\" ]";
    helpContext = databaseErrorHelp(error.getErrorCode(), kHelpQueryRefused);
    return text;
}

std::wstring DbCapture::sqlErrorText(const dbi::SQLException& error, HelpContext& helpContext)
{
    std::wstring text = L"DATABASE-ERROR: " + error.getMessage();
    if (!error.getSQL().empty())
        text += L"\n[ in: \"" + error.getSQL() + L"\" ]";
    helpContext = kHelpDatabaseError;
    return text;
}

// Describes the mode for the log. In DBA mode it also tells whether access comes from the
// session's own dictionary access or through the role.
std::wstring DbCapture::modeText() const
{
    switch (catalogMode_) {
    case CatalogMode::SysTables:
        return L"SYS";
    case CatalogMode::DbaViews:
        return hasDictionaryAccess_ ? L"DBA" : L"DBA (via SELECT_CATALOG_ROLE)";
    default:
        return L"USER";
    }
}

// Tries the texts in turn until one runs. Returns false if all of them fail or if one runs but
// yields no row. A failure while reading can leave some outputs already set, so the caller
// replaces time and user itself.
bool DbCapture::queryIdentity(dbi::Statement* statement, int serverType, dbi::Timestamp& time, std::wstring& user,
                              std::wstring& databaseName, std::wstring& charset, std::wstring& nationalCharset)
{
    const wchar_t* const* begin = serverType >= 5 ? std::begin(kIdentityQueries) : std::begin(kIdentityQueries7);
    const wchar_t* const* end = serverType >= 5 ? std::end(kIdentityQueries) : std::end(kIdentityQueries7);
    for (const wchar_t* const* text = begin; text != end; ++text) {
        dbi::ResultSet* rs = nullptr;
        try {
            // The statement is shared with the capture steps, so the fetch size is lowered to the
            // single row expected here and put back on both the normal and the failing path.
            const int fetchRows = statement->getFetchRows();
            statement->setFetchRows(1);
            try {
                rs = statement->executeQuery(*text);
            } catch (...) {
                statement->setFetchRows(fetchRows);
                throw;
            }
            statement->setFetchRows(fetchRows);
            if (!rs->next())
                return false;
            time = rs->getTimestamp(1);
            user = rs->getString(2);
            databaseName = rs->getString(3);
            charset = rs->getString(4);
            nationalCharset = rs->getString(5);
            return true;
        } catch (const dbi::SQLException&) {
            // The next, simpler text.
        }
    }
    return false;
}

// Returns 0 for a finished capture, 1 when it was stopped and 2 when a database error was shown.
// Exceptions of other kinds are passed on after the session has been restored.
int DbCapture::captureSchemas()
{
    // Declared outside the try block so that the handlers can see how far runSteps got.
    bool readOnly = false;
    // Every end but the normal one puts the session back: no read-only transaction, no trace.
    const auto restoreSession = [this, &readOnly] {
        // The rollback ends the read-only transaction. The flag is cleared first, and a failing
        // rollback is swallowed, so the trace is still switched off afterwards.
        if (readOnly) {
            readOnly = false;
            try {
                connection_->rollback();
            } catch (...) {
                // The error that ended the run is the one to report.
            }
        }
        try {
            setSqlTrace(false);
        } catch (...) {
            // As above.
        }
    };
    try {
        const int result = runSteps(readOnly);
        // A stop by return value raises no exception, so the session has to be restored here as
        // well.
        if (result != 0)
            restoreSession();
        // Handlers are tried from top to bottom, so the general SQLException handler stands after
        // the two that build more detailed texts.
        return result;
    } catch (const dbi::SQLDataException& error) {
        restoreSession();
        HelpContext help = kHelpDatabaseError;
        const std::wstring text = dataErrorText(error, help);
        showError(text, help);
        return 2;
    } catch (const dbi::SQLParseException& error) {
        restoreSession();
        HelpContext help = kHelpQueryRefused;
        const std::wstring text = parseErrorText(error, help);
        showError(text, help);
        return 2;
    } catch (const dbi::SQLException& error) {
        restoreSession();
        HelpContext help = kHelpDatabaseError;
        const std::wstring text = sqlErrorText(error, help);
        showError(text, help);
        return 2;
    } catch (int) {
        // A thrown int ends the run quietly, with the same result as a step that returned false.
        restoreSession();
        return 1;
    } catch (...) {
        restoreSession();
        throw;
    }
}

// readOnly tells captureSchemas whether a read-only transaction is open. It is set right after the
// transaction starts and cleared right after the commit, so an error on either side of that span
// causes no rollback.
int DbCapture::runSteps(bool& readOnly)
{
    const std::uint32_t runStart = tickCount();
    const bool timings = logQueryTimings_ && log_ != nullptr;
    if (timings)
        *log_ << L"\n<<< BEGIN SCHEMA CAPTURE >>>\n";

    dbi::Statement* statement = getRunStatement();
    setSqlTrace(true);

    OraVersion version = session_->getServerVersion();
    setServerVersion(version);
    // Level 0 means the version was not recognised. The latest supported one is set instead, so
    // that the level tests in the steps have something to work with.
    if (serverType_ == 0) {
        showWarning(std::wstring(L"Could not determine Oracle version. Using [ ") + kLatestSupported + L" ]",
                    kHelpVersionUnknown);
        setServerVersion(OraVersion(kLatestSupported));
    } else if (serverType_ < 6) {
        // Versions outside the supported range bring up a warning, but the capture goes on.
        showWarning(L"Oracle version is " + serverVersion_.toString() +
                        L" which is earlier than the earliest supported [ Oracle 8i ].\n\nYou will likely get "
                        L"incorrect results!",
                    kHelpVersionTooOld);
    } else if (serverType_ > 14) {
        showWarning(L"Oracle version is " + serverVersion_.toString() +
                        L" which is later than the latest supported [ Oracle " + kLatestSupported +
                        L" ].\n\nYou may get incorrect results!",
                    kHelpVersionTooNew);
    }

    setSessionPrivileges(session_->getSessionPrivileges(false));

    // cursor_sharing is added above level 6 only; older servers get the shorter statement. EXACT
    // stops the server from replacing literals in the queries with bind variables.
    executeSql(serverType_ > 6 ? L"ALTER SESSION SET optimizer_mode = CHOOSE cursor_sharing = EXACT"
                               : L"ALTER SESSION SET optimizer_mode = CHOOSE");
    // Oracle accepts SET TRANSACTION only as the first statement of a transaction, so whatever is
    // open is committed first. From then on, the queries see the database as it was at one moment,
    // which keeps the results of separate steps consistent.
    connection_->commit();
    statement->execute(L"SET TRANSACTION READ ONLY");
    readOnly = true;

    // The role matters only when the session lacks dictionary access of its own, so it is not
    // looked up otherwise.
    chooseCatalogMode(!hasDictionaryAccess_ && session_->hasRole(sql::Identifier(L"SELECT_CATALOG_ROLE")));
    // After the mode: mode 2 has emptied the requested set, and its predicates must say "= user".
    buildOwnerNamePredicates();

    if (timings) {
        *log_ << L"Filter: " << ownerNamePred_ << L"\n";
        *log_ << L"Mode: " << modeText() << L"\n";
        *log_ << L"Oracle version is: " << serverVersion_.toString() << L" [compatibility: " << serverType_ << L"]\n";
    }

    dbi::Timestamp serverTime;
    std::wstring user;
    std::wstring databaseName;
    // If no identity text works, the local clock and the connection's user name stand in, and the
    // capture continues without a database name.
    if (!queryIdentity(statement, serverType_, serverTime, user, databaseName, databaseCharset_, nationalCharset_)) {
        serverTime = dbi::Timestamp::now();
        user = connection_->getUserName();
    }
    database_->setServerType(L"ORACLE");
    database_->setServerVersion(serverVersion_.toString());
    database_->setDatabaseName(databaseName);
    database_->setServiceName(serviceNameOf(connection_->getDatabase()));
    database_->setUserName(user);
    database_->setArchiveTimestamp(serverTime);
    database_->setDatabaseCharset(databaseCharset_);
    database_->setNationalCharset(nationalCharset_);
    if (timings)
        *log_ << L"Database character set: " << databaseCharset_ << L", National character set: " << nationalCharset_
              << L".\n";

    // The requested schemas are marked as core before anything is read. With no request, the
    // connected user's schema takes that role.
    if (!schemas_.empty()) {
        for (const sql::Identifier& name : schemas_)
            database_->getOrCreateSchema(name)->setType(Schema::kCore);
    } else {
        database_->getOrCreateSchema(sql::Identifier(user))->setType(Schema::kCore);
    }

    // Base tables name owners by number, so the number-to-name map must be filled before any step
    // reads them. The owner number predicates can be built only after this query, which itself
    // still selects by name.
    if (catalogMode_ == CatalogMode::SysTables) {
        const std::uint32_t start = tickCount();
        const std::wstring text = L"SELECT user#, name FROM sys.user$ WHERE name " + ownerNamePred_;
        if (logSqlText_)
            logSql(text);
        dbi::ResultSet* rs = statement->executeQuery(text);
        unsigned rows = 0;
        while (rs->next()) {
            userNames_[rs->getNumber(1)] = sql::Identifier(rs->getString(2));
            ++rows;
        }
        buildOwnerIdPredicates();
        // Added after the predicates are built, so that this entry takes no part in them. It maps
        // a default number to an empty name.
        userNames_[dbi::Number()] = sql::Identifier();
        if (timings)
            logStep(start, L"Schemas", rows);
    }

    // With dictionary access the views are taken as present; otherwise the probe finds out which
    // can be read.
    catalogViewFlags_ =
        hasDictionaryAccess_ ? kCatalogAllViews : probeCatalogViews(statement, catalogProbeViews(), catalogPrefixDba_);

    estimatedRows_.fill(0);

    {
        // These counts decide both the progress weights and which steps run at all, so the query
        // comes before both.
        const std::uint32_t start = tickCount();
        const std::wstring text = queryObjectCounts();
        if (timings)
            *log_ << L"\n" << text << L"\n\n";
        dbi::ResultSet* rs = statement->executeQuery(text);
        rs->setFetchRows(40);
        unsigned rows = 0;
        while (!cancelled_ && rs->next()) {
            const int typeNo = rs->getInt(1);
            const unsigned count = rs->getUInt(2);
            objectCounts_[typeNo] = count;
            ++rows;
            if (timings) {
                // The negative test comes before the cast, which would otherwise turn -1 into a
                // very large index. Numbers beyond the name list are logged as they are.
                if (typeNo >= 0 && static_cast<std::size_t>(typeNo) < typeNames().size())
                    *log_ << typeNames()[static_cast<std::size_t>(typeNo)];
                else
                    *log_ << L"TYPE# " << typeNo;
                *log_ << L": " << count << L" rows\n";
            }
        }
        if (timings)
            logStep(start, L"Object Counts", rows);
    }

    computeWeights();
    if (timings)
        logWeightsTable();

    // The transaction is still open at this point; captureSchemas rolls it back when it sees the
    // 1.
    if (!runCaptureSteps())
        return 1;

    // Ends the read-only transaction. With the flag cleared, an error in the closing lines below
    // does not lead to a rollback of a finished transaction.
    connection_->commit();
    readOnly = false;
    reportProgress(L"Completed");
    setSqlTrace(false);
    if (timings) {
        *log_ << L"Names:- Count: " << nameLookups_ << L", Misses: " << nameMisses_ << L"\n";
        *log_ << L"Role Lookups:- Count: " << roleLookups_ << L"\n";
        *log_ << L"Object Lookups:- Count: " << objectLookups_ << L"\n";
        *log_ << L"Synonym Queries:- Count: " << synonymQueries_ << L"\n";
        *log_ << L"Object Queries:- Count: " << objectQueries_ << L"\n";
        logStep(runStart, L"Snapshot Retrieval", 0);
        *log_ << L"<<< END OF SCHEMA CAPTURE >>>\n";
        log_->flush();
    }
    return 0;
}

// Runs the steps in dependency order and returns false as soon as one does. A step runs if its
// kind was requested and, for most kinds, if the counts show at least one such object. Moving a
// step means checking what it looks up in the model and what it leaves there.
bool DbCapture::runCaptureSteps()
{
    const std::uint32_t mask = objectTypeMask_;
    // True if at least one of the given bits is set, so a combined mask such as kGrantedKinds asks
    // for any of its kinds.
    const auto has = [mask](std::uint32_t bits) { return (mask & bits) != 0; };
    const auto counted = [this](int typeNo) { return countOf(typeNo) > 0; };

    if (has(capture_mask::kTables) && !fetchTablespaces())
        return false;
    preparePhysAttsColumns();
    if (has(capture_mask::kDirectories) && !fetchDirectories())
        return false;
    // Directories are held under SYS, which is marked as core only if some were found; otherwise
    // SYS keeps the type it had.
    if (has(capture_mask::kDirectories)) {
        Schema* sys = database_->getSchema(sql::SYS());
        if (sys != nullptr && !sys->getDirectories().empty())
            sys->setType(Schema::kCore);
    }
    if (has(capture_mask::kLibraries) && counted(22) && !fetchLibraries())
        return false;
    // Public links run on request alone, while private ones also need a count above zero. Synonyms
    // below follow the same rule.
    if ((has(capture_mask::kPublicDbLinks) || (has(capture_mask::kPrivateDbLinks) && counted(129))) &&
        !fetchDatabaseLinks())
        return false;
    if ((has(capture_mask::kPublicSynonyms) || (has(capture_mask::kPrivateSynonyms) && counted(5))) && !fetchSynonyms())
        return false;
    // PUBLIC is treated like SYS above: it becomes core once it holds a synonym or a database
    // link.
    if (Schema* pub = database_->getSchema(sql::PUBLIC());
        pub != nullptr && (!pub->getSynonyms().empty() || !pub->getDatabaseLinks().empty()))
        pub->setType(Schema::kCore);
    if (has(capture_mask::kSequences) && counted(6) && !fetchSequences())
        return false;
    if (has(capture_mask::kViews) && counted(4) && !fetchViews())
        return false;
    if (has(capture_mask::kTables) && counted(3) && !captureClusters())
        return false;
    if (has(capture_mask::kTables) && counted(2) && serverType_ > 8 && !captureExternalTables())
        return false;
    if (has(capture_mask::kTables) && counted(2)) {
        // The result is the number of tables read, or negative for a stop, which has to be tested
        // before the cast to unsigned below.
        const int read = captureTables(false);
        if (read < 0)
            return false;
        // Fewer or more tables than counted means the first pass did not match the count, so a
        // second pass and the XML tables follow. If 10 were counted and 10 read, both are skipped.
        if (static_cast<unsigned>(read) != countOf(2) && serverType_ > 4) {
            if (captureTables(true) < 0)
                return false;
            try {
                if (!captureXmlTables())
                    return false;
            } catch (const dbi::SQLException& error) {
                // Error 942 means the queried view is missing or not visible, and the capture goes
                // on without XML tables. Any other error ends the run.
                if (error.getErrorCode() != 942)
                    throw;
            }
        }
    }
    // Needs the tables in the model, because it finds index-organized tables by name.
    if (!linkIots())
        return false;
    if ((has(capture_mask::kTables) || has(capture_mask::kViews)) && (counted(2) || counted(3) || counted(4)) &&
        !captureColumns(counted(3)))
        return false;
    if (has(capture_mask::kTables) && counted(3) && !captureClusterColumns())
        return false;
    // Credits step 11, the cluster table columns, at its cost of 5 per row. Without clusters the
    // estimate is zero and nothing is added.
    doneWeight_ += static_cast<std::uint32_t>(estimatedRows_[11]) * 5U;
    if ((has(capture_mask::kTables) || has(capture_mask::kViews)) && (counted(2) || counted(4)) &&
        (!captureTableComments() || !captureColumnComments()))
        return false;
    if (has(capture_mask::kTables) && counted(2) && (serverType_ <= 7 || counted(21)) && !fetchLobStorage())
        return false;
    if (has(capture_mask::kTables) && (counted(2) || counted(3)) && !fetchIndexes())
        return false;
    const bool partitioning =
        has(capture_mask::kTables) && has(capture_mask::kPartitioning) && serverType_ > 5 && partitionedTableCount_ > 0;
    if (partitioning && !fetchTablePartitioning())
        return false;
    // A partitioned index may be on a table that is not partitioned.
    if (has(capture_mask::kTables) && has(capture_mask::kPartitioning) && serverType_ > 5 &&
        partitionedIndexCount_ > 0 && !fetchIndexPartitioning())
        return false;
    // LOB partitions need partitioned tables as well as a count of their own; subpartitions are
    // read only after them.
    if (partitioning && counted(40)) {
        if (!fetchLobPartitioning())
            return false;
        if (counted(41) && !fetchLobSubpartitions())
            return false;
    }
    // Constraints, triggers and grants find what is left out gone.
    leaveOutForUnsafeReferences();
    dropLeftOutObjects();
    if (has(capture_mask::kTables) && (counted(2) || counted(4)) && !fetchConstraints())
        return false;
    // Object triggers are wanted only if tables or views are captured too, since those are what
    // they belong to. Database and schema triggers have no such condition.
    if ((has(capture_mask::kDatabaseTriggers) || has(capture_mask::kSchemaTriggers) ||
         (has(capture_mask::kObjectTriggers) && (has(capture_mask::kTables) || has(capture_mask::kViews)))) &&
        !captureTriggers())
        return false;
    if (has(capture_mask::kTables) && counted(42) && !fetchMatViews())
        return false;
    // The six counts together give the number of rows to expect, which captureProgramUnits uses to
    // reserve its list.
    if ((has(capture_mask::kProgramUnits) || (has(capture_mask::kTypes) && serverType_ >= 5)) &&
        !captureProgramUnits(countOf(7) + countOf(8) + countOf(9) + countOf(11) + countOf(13) + countOf(14)))
        return false;
    if (!fetchDependencies())
        return false;
    if (has(capture_mask::kGrants) && has(capture_mask::kGrantedKinds) && !fetchObjectPrivileges())
        return false;
    if (has(capture_mask::kGrants) && (has(capture_mask::kTables) || has(capture_mask::kViews)) &&
        !fetchColumnPrivileges())
        return false;
    // Comes last because it works through sourceUnits_, which captureProgramUnits filled. The
    // entries point at units in the model, so no step in between may delete one without removing
    // its entry.
    if (has(capture_mask::kProgramUnitSource) && !sourceUnits_.empty() && !captureSourceText())
        return false;
    return true;
}

// Attaches mapping tables and overflow segments to their index-organized tables once these exist.
// Returns false if the user chooses not to continue after a missing table.
bool DbCapture::linkIots()
{
    // Shared by both loops, so an answer to ignore all in the first also covers the second.
    bool ignoreAll = false;
    const auto iotOf = [this](const sql::QualifiedName& name) -> TableOrgIot* {
        Table* table = database_->findTable(name);
        // A table that is absent and one with another organization are treated alike: there is
        // nothing to attach to.
        if (table == nullptr || table->getOrganizationType() != tableorg::kIndexOrganized)
            return nullptr;
        return dynamic_cast<TableOrgIot*>(table->getOrganization());
    };
    for (const auto& entry : iotMappingMap_) {
        if (TableOrgIot* iot = iotOf(entry.first)) {
            iot->setMapped(true);
        } else if (!askContinue(L"LOGIC-ERROR-31: Cannot find IOT table " +
                                    quoteQualifiedName(entry.first.getSchema(), entry.first.getName()) +
                                    L" for IOT Mapping Table.",
                                &ignoreAll, false, kHelpObjectNotLinked)) {
            return false;
        }
    }
    for (auto& entry : iotOverflowMap_) {
        // An entry without a segment, for instance one already released by an earlier pass, is
        // skipped.
        if (!entry.second)
            continue;
        if (TableOrgIot* iot = iotOf(entry.first)) {
            // Ownership passes to the table's organization, leaving the map entry empty.
            iot->setOverflow(entry.second.release());
            continue;
        }
        // The text is put together before the reset below, because it reads the segment's name.
        const std::wstring text = L"LOGIC-ERROR-32: Cannot find IOT table " +
                                  quoteQualifiedName(entry.first.getSchema(), entry.first.getName()) +
                                  L" for IOT overflow segment " + quoteIdentifier(entry.second->getSegmentName()) +
                                  L".";
        // Without a table to own it, the segment is destroyed here, whatever the user answers
        // next.
        entry.second.reset();
        if (!askContinue(text, &ignoreAll, false, kHelpObjectNotLinked))
            return false;
    }
    return true;
}

} // namespace orvo::schema
