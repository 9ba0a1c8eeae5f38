/*
 * Prepares the capture of schemas over an Oracle connection and gives its steps their common
 * services: settings, progress, questions to the user, logging and column reads that survive
 * corrupt values. A corrupt value travels from the read helper through the two report methods to
 * askContinue and ask, and the user's answer comes back as the helper's bool. Refusals from the
 * progress and question callbacks end in the shared cancelled_ flag. The log and both callbacks
 * are optional, and a null one silences its part. Session statements run on one statement that is
 * created on first use and closed by the destructor.
 */
#include "capture/DbCapture.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/Statement.h"
#include "dbi/oracle/OraSession.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "schema/DbObject.h"
#include "schema/IotOverflow.h"
#include "schema/SchemaObject.h"
#include "schema/TableConstraint.h"

#include <chrono>
#include <climits>
#include <locale>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace orvo::schema {

namespace {

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days; only differences taken
// in 32-bit unsigned arithmetic mean anything.
std::uint32_t steadyTicks()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

/// doneWeight × 100 / totalWeight in 64 bits, so that a large weight cannot wrap.
int percentOf(std::uint32_t done, std::uint32_t total)
{
    // A total of zero is a legal state, for instance after setDoneWeight(0, 0), and must not reach
    // the division.
    if (total == 0)
        return 0;
    // A done weight of 50,000,000 gives 5,000,000,000 before the division, which is already more
    // than 32 bits hold.
    const std::uint64_t percent = static_cast<std::uint64_t>(done) * 100U / total;
    // Nothing caps the result at 100: done 150 of total 100 yields 150. The limit only keeps the
    // conversion to int in range.
    return percent > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(percent);
}

// Consumes a letter followed by letters, digits, _, $ or #, ASCII only, and leaves pos on the
// first character that does not belong. For "sys.dba" starting at 0 it stops at 3, on the point.
// On failure pos has not moved.
bool isPlainName(const std::wstring& text, std::size_t& pos)
{
    const auto isLetter = [](wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z'); };
    if (pos >= text.size() || !isLetter(text[pos]))
        return false;
    for (++pos; pos < text.size(); ++pos) {
        const wchar_t ch = text[pos];
        if (!isLetter(ch) && !(ch >= L'0' && ch <= L'9') && ch != L'_' && ch != L'$' && ch != L'#')
            break;
    }
    return true;
}

/// One or two plain names joined by a point.
bool isValidCatalogPrefix(const std::wstring& prefix)
{
    std::size_t pos = 0;
    if (!isPlainName(prefix, pos))
        return false;
    // A point demands a second name, so "sys." fails here because pos 4 is already the end of the
    // text.
    if (pos < prefix.size() && prefix[pos] == L'.') {
        ++pos;
        if (!isPlainName(prefix, pos))
            return false;
    }
    // Whatever remains after the second name makes the prefix invalid: "a.b.c" stops at position 3
    // of 5, and "sys dba" stops at the blank.
    return pos == prefix.size();
}

// Covers the C0 range, DEL and the C1 range. The test for a negative value matters where wchar_t
// is signed.
bool isControlCharacter(wchar_t ch)
{
    const auto code = static_cast<std::uint32_t>(ch);
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || ch < 0;
}

} // namespace

DbCapture::TablespaceDef::TablespaceDef(const sql::Identifier& name, std::uint32_t blockSize, bool locallyManaged,
                                        int allocationType, bool autoSegmentSpaceManagement)
    : name(name), blockSize(blockSize), locallyManaged(locallyManaged), allocationType(allocationType),
      autoSegmentSpaceManagement(autoSegmentSpaceManagement)
{
}

// Takes over the constraint: from here on the item's destructor deletes it.
DbCapture::ConstraintMapItem::ConstraintMapItem(const sql::Identifier& tableName, TableConstraint* constraint,
                                                bool findSupportingIndex)
    : tableName(tableName), constraint(constraint), findSupportingIndex(findSupportingIndex)
{
}

DbCapture::ConstraintMapItem::~ConstraintMapItem()
{
    // Code that hands the constraint to a table must set this pointer to null first, or the table
    // is left with a deleted object. Deleting null does nothing.
    delete constraint;
}

DbCapture::DbCapture(std::wostream* log, ora::OraSession* session)
    : log_(log), session_(session), connection_(session != nullptr ? session->getConnection() : nullptr),
      database_(Database::create()), tickSource_(&steadyTicks)
{
    // A null session ends here too, because the initializer list turns it into a null connection.
    // The destructor does not run after this throw, but the members already built are released.
    if (connection_ == nullptr)
        throw std::runtime_error("LOGIC-ERRORNo Oracle connection available");
    // Each query starts with the limit 14, and the assignments below lower the exceptions to 12,
    // 13 or 10. The array is indexed by the enumerator's value, so a new CaptureQuery gets 14
    // unless it is listed here.
    baseTableMaxServerType_.fill(14);
    for (const CaptureQuery query :
         {CaptureQuery::ExternalTables, CaptureQuery::ExternalTableLocations, CaptureQuery::LobStorage,
          CaptureQuery::IndexPartitioning, CaptureQuery::IndexPartitions, CaptureQuery::IndexSubpartitions,
          CaptureQuery::LobPartitioning, CaptureQuery::LobPartitions, CaptureQuery::LobSubpartitions})
        baseTableMaxServerType_[static_cast<std::size_t>(query)] = 12;
    baseTableMaxServerType_[static_cast<std::size_t>(CaptureQuery::TableColumns)] = 13;
    baseTableMaxServerType_[static_cast<std::size_t>(CaptureQuery::ClusterColumns)] = 13;
    baseTableMaxServerType_[static_cast<std::size_t>(CaptureQuery::TriggerColumns)] = 10;
}

DbCapture::~DbCapture()
{
    // Any of these may still be null, since statements come into being only when first needed. The
    // connection itself is not closed here.
    for (dbi::Statement* statement :
         {runStatement_, userNameStatement_, roleStatement_, publicSynonymStatement_, objectStatement_}) {
        if (statement != nullptr)
            statement->close();
    }
}

void DbCapture::setProgressCallback(ProgressCallback callback, void* context)
{
    progressCallback_ = callback;
    progressContext_ = context;
}

void DbCapture::setQuestionCallback(QuestionCallback callback, void* context)
{
    questionCallback_ = callback;
    questionContext_ = context;
}

void DbCapture::setObjectTypeMask(std::uint32_t mask)
{
    objectTypeMask_ = mask;
}

void DbCapture::setSchemas(const std::set<sql::Identifier>& schemas)
{
    // All names are checked before the assignment below, so one bad name cannot leave a
    // half-replaced set.
    for (const sql::Identifier& name : schemas) {
        for (std::size_t pos = 0; pos < name.size(); ++pos) {
            // The reported position counts from 1: a tab as the first character is reported at
            // position 1.
            if (isControlCharacter(name.c_str()[pos]))
                throw std::invalid_argument("A requested schema name holds a control character at position " +
                                            std::to_string(pos + 1) + ".");
        }
    }
    schemas_ = schemas;
}

void DbCapture::setUseBaseTables(bool always)
{
    baseTableUse_ = always ? 2 : 0;
}

void DbCapture::setUseBaseTablesVersion(const OraVersion& version)
{
    // The empty version has to be recognised first because it carries a meaning of its own,
    // "always". Mode and version change together, and a version that is neither empty nor valid
    // leaves both alone.
    if (version.isEmpty()) {
        baseTableUse_ = 2;
        baseTableVersion_ = version;
    } else if (version.isValid()) {
        baseTableUse_ = 1;
        baseTableVersion_ = version;
    }
}

void DbCapture::setTraceCapture(bool on)
{
    traceCapture_ = on;
}

void DbCapture::setLogQueryTimings(bool on)
{
    logQueryTimings_ = on;
}

void DbCapture::setIncludeRefFKs(bool on)
{
    includeRefFKs_ = on;
}

void DbCapture::setMaxDataDefaultExprLength(int length)
{
    maxDataDefaultExprLength_ = length;
}

void DbCapture::setMaxCheckExprLength(int length)
{
    maxCheckExprLength_ = length;
}

void DbCapture::setMaxIndexExprLength(int length)
{
    maxIndexExprLength_ = length;
}

void DbCapture::setMaxHighValExprLength(int length)
{
    maxHighValExprLength_ = length;
}

void DbCapture::setPreferCharLengthSemantics(bool on)
{
    preferCharLengthSemantics_ = on;
}

// A refused value resets target to the fallback and does not keep an earlier valid one: after
// "my.dba", the value "a b" leaves "sys.dba". The warning names the setting but not the refused
// text.
void DbCapture::setCatalogPrefix(std::wstring& target, const std::wstring& prefix, const wchar_t* setting,
                                 const wchar_t* fallback)
{
    if (isValidCatalogPrefix(prefix)) {
        target = prefix;
        return;
    }
    // The value goes into every view query; anything but a plain name could change what the SQL does.
    target = fallback;
    if (log_ != nullptr)
        *log_ << L"WARNING: The setting " << setting << L" is not a valid catalog prefix; \"" << fallback
              << L"\" is used.\n";
}

void DbCapture::setCatalogPrefixDba(const std::wstring& prefix)
{
    // The fallback repeats the member's initial value in the class; change the two together. The
    // same holds for the ALL and USER prefixes.
    setCatalogPrefix(catalogPrefixDba_, prefix, L"CatalogPrefixDBA", L"sys.dba");
}

void DbCapture::setCatalogPrefixAll(const std::wstring& prefix)
{
    setCatalogPrefix(catalogPrefixAll_, prefix, L"CatalogPrefixALL", L"all");
}

void DbCapture::setCatalogPrefixUser(const std::wstring& prefix)
{
    setCatalogPrefix(catalogPrefixUser_, prefix, L"CatalogPrefixUSER", L"user");
}

void DbCapture::setUseSelectCatalogRole(bool on)
{
    useSelectCatalogRole_ = on;
}

void DbCapture::setTickSource(TickSource source)
{
    // Null brings back the steady clock, so tickSource_ is never null and tickCount can call it
    // unchecked. Do not switch clocks between the start of a step and its logStep, as the
    // difference would mix two time bases.
    tickSource_ = source != nullptr ? source : &steadyTicks;
}

std::unique_ptr<Database> DbCapture::releaseDatabase()
{
    return std::move(database_);
}

// Returns nothing: a caller learns of a refusal through isCancelled.
void DbCapture::reportProgress(const wchar_t* text)
{
    if (progressCallback_ == nullptr)
        return;
    if (!progressCallback_(progressContext_, percentOf(doneWeight_, totalWeight_), text))
        cancelled_ = true;
}

bool DbCapture::updateProgress()
{
    if (progressCallback_ == nullptr)
        return false;
    const bool goOn = progressCallback_(progressContext_, percentOf(doneWeight_, totalWeight_), nullptr);
    if (!goOn)
        cancelled_ = true;
    return goOn;
}

// A total of 0 is accepted; percentOf and logStep both show it as 0 percent.
void DbCapture::setDoneWeight(std::uint32_t done, std::uint32_t total) noexcept
{
    doneWeight_ = done;
    totalWeight_ = total;
}

// The result says whether a question was put, not what was answered. Without a callback answer
// stays untouched, so callers preset it to 1. An answer of 0 cancels the capture whatever the
// number of choices.
bool DbCapture::ask(const std::wstring& text, bool warning, int choices, HelpContext helpContext, int& answer)
{
    if (questionCallback_ == nullptr)
        return false;
    answer = questionCallback_(questionContext_, text.c_str(), warning, choices, helpContext);
    if (answer == 0)
        cancelled_ = true;
    return true;
}

// Although the text only asks for acknowledgement, a callback that returns 0 still cancels the
// capture. The same goes for showWarning.
void DbCapture::showError(const std::wstring& text, HelpContext helpContext)
{
    int answer = 1;
    ask(text, false, 0, helpContext, answer);
}

void DbCapture::showWarning(const std::wstring& text, HelpContext helpContext)
{
    int answer = 1;
    ask(text, true, 0, helpContext, answer);
}

// Compares the whole name without regard to ASCII case and independently of the locale:
// "auth_password" matches, "PASSWORD_DATE" does not.
bool DbCapture::isSecretColumn(const std::wstring& name)
{
    std::wstring upper;
    for (const wchar_t ch : name)
        upper += (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
    return upper == L"PASSWORD" || upper == L"AUTH_PASSWORD";
}

bool DbCapture::askContinue(const std::wstring& text, bool* ignoreAll, bool warning, HelpContext helpContext)
{
    if (questionCallback_ == nullptr || (ignoreAll != nullptr && *ignoreAll))
        return true;
    int answer = 1;
    // "Continue for all" is offered only when the caller supplies a flag to remember it in. Answer
    // 2 sets that flag, and later calls with the same flag return true at the top without asking.
    ask(text, warning, ignoreAll != nullptr ? 2 : 1, helpContext, answer);
    if (answer == 2 && ignoreAll != nullptr)
        *ignoreAll = true;
    // Tests the shared flag and not just this answer, so a cancellation from an earlier callback
    // also gives false.
    return !cancelled_;
}

bool DbCapture::reportDataCorruption(const dbi::SQLDataCorruption& error, bool* ignoreAll, const wchar_t* queryText,
                                     const wchar_t* objectType, const sql::Identifier& owner,
                                     const sql::Identifier& name, const sql::Identifier& column)
{
    // Repeats the test of askContinue so that no message is built when nobody will see it.
    if (questionCallback_ == nullptr || (ignoreAll != nullptr && *ignoreAll))
        return true;
    std::wstring text = L"DATA-CORRUPTION-ERROR: " + error.getMessage();
    text += L"\n\nQuery: ";
    text += queryText != nullptr ? std::wstring(queryText) : error.getSQL();
    text += L"\n";
    if (objectType != nullptr)
        text += std::wstring(L"\nObject Type: ") + objectType;
    text += L"\nObject Name: " + quoteQualifiedName(owner, name);
    if (!column.empty())
        text += L"." + quoteIdentifier(column);
    if (!error.getData().empty()) {
        // A database link's password must not reach a question.
        text += L"\nRetrieved Data: ";
        text += isSecretColumn(error.getName()) ? std::wstring(L"<hidden>") : error.getData();
        text += L"\n";
    }
    text += L"\nThis error is indicative of a corruption in the Oracle catalogs.\nThe value will be substituted "
            L"with a NULL value.";
    return askContinue(text, ignoreAll, false, kHelpDataCorruption);
}

void DbCapture::logSql(const std::wstring& text)
{
    if (log_ == nullptr)
        return;
    *log_ << L"\nSQL: " << text << L"\n";
    // Flushed at once, so that the statement is in the log even if the process ends while the
    // query runs.
    log_->flush();
}

void DbCapture::logStep(std::uint32_t startTicks, const wchar_t* title, unsigned rows)
{
    if (log_ == nullptr)
        return;
    // The 32-bit subtraction stays right across one wrap of the clock: from 4294967000 to 704 it
    // gives 1000 ticks, hence 1 second. startTicks must come from tickCount.
    const double seconds = static_cast<std::uint32_t>(tickCount() - startTicks) * 0.001;
    // Computed in floating point, so unlike the callback's percent it keeps its fraction: 1 of 3
    // is logged as 33.3333.
    const double percent = totalWeight_ == 0 ? 0.0 : doneWeight_ * 100.0 / totalWeight_;
    // A decimal comma of the global locale must not reach the log.
    std::wostringstream line;
    line.imbue(std::locale::classic());
    line << title << L" [ " << rows << L" rows in " << seconds << L" secs ], accum-weight: " << doneWeight_
         << L", completed: " << percent << L"%\n";
    *log_ << line.str();
}

std::uint32_t DbCapture::tickCount() const
{
    return tickSource_();
}

// The statement is shared by setSqlTrace, executeSql and the step queries, and it stays open until
// the destructor closes it.
dbi::Statement* DbCapture::getRunStatement()
{
    if (runStatement_ == nullptr)
        runStatement_ = connection_->createStatement();
    return runStatement_;
}

// Unlike executeSql, this lets a failure of the ALTER SESSION pass to the caller.
void DbCapture::setSqlTrace(bool on)
{
    if (!traceCapture_)
        return;
    getRunStatement()->execute(on ? L"ALTER SESSION SET sql_trace = TRUE" : L"ALTER SESSION SET sql_trace = FALSE");
}

void DbCapture::executeSql(const std::wstring& text)
{
    // Obtaining the statement lies inside the try as well, so a failure to create it is swallowed
    // too and the caller gets no sign of it.
    try {
        getRunStatement()->execute(text);
    } catch (...) {
        // A session statement that fails does not stop the run.
    }
}

bool DbCapture::reportColumnCorruption(const dbi::SQLDataCorruption& error, const wchar_t* queryText,
                                       const SchemaObject* object, dbi::ResultSet* rs, int column, bool withColumnName,
                                       bool* ignoreAll)
{
    const bool trigger = object->getObjectType() == objtype::kTrigger;
    // A position of 0 stands for "no column name to report", which is what triggers and callers
    // without withColumnName get.
    const int columnNameColumn = withColumnName && !trigger ? rs->findColumn(L"COLUMN_NAME") : 0;
    sql::Identifier columnName;
    if (columnNameColumn > 0) {
        try {
            columnName = rs->getString(columnNameColumn);
        } catch (const dbi::SQLDataCorruption&) {
            // The column name is itself unreadable: report the object alone.
        }
    }
    // The brackets hold the query column that could not be read, while the value of COLUMN_NAME is
    // appended to the object name. A corrupt DATA_DEFAULT thus gives the type name followed by "
    // COLUMN [ DATA_DEFAULT ]", or " [ DATA_DEFAULT ]" when there is no COLUMN_NAME.
    const std::wstring objectType = object->getObjectTypeName() + (columnNameColumn > 0 ? L" COLUMN [ " : L" [ ") +
                                    rs->getColumnName(column) + L" ]";
    return reportDataCorruption(error, ignoreAll, queryText, objectType.c_str(), object->getSchemaName(),
                                object->getName(), columnName);
}

// True means "go on", not "value read": it also comes back when the user continues past a corrupt
// value. Callers should therefore give target a sensible value beforehand. Exceptions other than
// SQLDataCorruption pass through.
bool DbCapture::readStringColumn(const wchar_t* queryText, const SchemaObject* object, dbi::ResultSet* rs, int column,
                                 std::wstring& target, bool* ignoreAll)
{
    try {
        target = rs->getString(column);
        return true;
    } catch (const dbi::SQLDataCorruption& error) {
        return reportColumnCorruption(error, queryText, object, rs, column, true, ignoreAll);
    }
}

bool DbCapture::readTimestampColumn(const wchar_t* queryText, const SchemaObject* object, dbi::ResultSet* rs,
                                    int column, dbi::Timestamp& target, bool* ignoreAll)
{
    try {
        target = rs->getTimestamp(column);
        return true;
    } catch (const dbi::SQLDataCorruption& error) {
        // Passes false for the column name, so the report names the object alone even if the query
        // has a COLUMN_NAME.
        return reportColumnCorruption(error, queryText, object, rs, column, false, ignoreAll);
    }
}

// Null for an unknown name. The definition remains owned by the map, so the pointer is good only
// as long as its entry is.
const DbCapture::TablespaceDef* DbCapture::findTablespace(const sql::Identifier& name) const
{
    const auto found = tablespaces_.find(name);
    return found != tablespaces_.end() ? found->second.get() : nullptr;
}

std::array<unsigned, 6> DbCapture::getLookupCounters() const noexcept
{
    // The values are told apart by position alone, so their order must stay as it is.
    return {nameLookups_, nameMisses_, roleLookups_, objectLookups_, synonymQueries_, objectQueries_};
}

} // namespace orvo::schema
