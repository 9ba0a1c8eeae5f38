/*
 * Runs one logged-on session over a SQLite connection whose main database is in memory and whose
 * real data is a file attached as sys. Logon connects, reads the stored configuration, checks
 * character set and password, and then builds the catalog that translation uses. Statements are
 * translated first, which may compile invalid views on the way, and DDL then runs inside a
 * savepoint together with its dictionary changes. The transaction flags here follow SQLite's own
 * state, and callers bracket writes with beginWrite and endStatement. Breaks may come from another
 * thread, so closing the connection and interrupting it share a mutex.
 */
#include "oraemu/Session.h"

#include "oraemu/Ascii.h"
#include "oraemu/ConstraintTriggers.h"
#include "oraemu/DatabaseLocator.h"
#include "oraemu/OraError.h"
#include "oraemu/PasswordHash.h"
#include "oraemu/SqliteErrors.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/plsql/PlsqlSessionState.h"
#include "oraemu/sql/SqlFunctions.h"
#include "oraemu/sql/SqlTranslator.h"
#include "oraemu/sql/StoreFunctions.h"
#include "oraemu/values/Charsets.h"
#include "oraemu/values/DateFormat.h"
#include "oraemu/values/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace oraemu {

namespace {

// Prepares one statement and steps it once. A first row counts as success and further rows are not
// read, so this suits statements run for their effect. Errors are translated with the help of the
// translation they came from.
void runSql(sqlite3* db, const Translation& translation, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        // The error is built before finalize, while the connection still describes this failure.
        const OraError error = SqliteErrors::toOracle(db, rc, &translation);
        sqlite3_finalize(stmt);
        throw error;
    }
    sqlite3_finalize(stmt);
}

/// Compiles that one statement may set off: views on views, each compiled once.
constexpr int kMaxCompiles = 64;

} // namespace

namespace {

constexpr int kBusyTimeoutMs = 5000;

std::string_view trim(std::string_view text)
{
    while (!text.empty() && ascii::isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ascii::isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The client character set of NLS_LANG ("language_territory.charset"); AL32UTF8 when it names none.
std::string nlsCharset()
{
    const char* value = std::getenv("NLS_LANG");
    if (value == nullptr)
        return "AL32UTF8";
    const std::string_view text = value;
    // The last dot counts: "AMERICAN_AMERICA.utf8" gives "UTF8". A value without a dot, or with
    // nothing after it, falls back to the default.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot + 1 >= text.size())
        return "AL32UTF8";
    std::string charset(trim(text.substr(dot + 1)));
    for (char& ch : charset)
        ch = ascii::toUpper(ch);
    return charset;
}

bool listContains(std::string_view list, std::string_view item)
{
    std::size_t start = 0;
    // The bound includes list.size(), so an empty item at the end is compared too. With "AL32UTF8,
    // UTF8" the second item is found because the blank after the comma is trimmed.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (trim(list.substr(start, end - start)) == item)
            return true;
        start = end + 1;
    }
    return false;
}

/// Whether the password matches USER$ on a server of the type: from 11.1 exactly, before it in any case.
bool passwordMatches(std::string_view stored, std::string_view password, int serverType)
{
    if (!PasswordHash::foldsCase(serverType))
        return PasswordHash::verify(stored, password);
    // The dictionary of such a server keeps the hash of the folded password; the fixtures keep the hash of the
    // password as typed, which the typed and lower-case forms match when it was typed in one case.
    const std::string upper = utf8::toUpper(password);
    const std::string lower = utf8::toLower(password);
    return PasswordHash::verify(stored, upper) || (password != upper && PasswordHash::verify(stored, password)) ||
           (lower != upper && lower != password && PasswordHash::verify(stored, lower));
}

std::string localZone()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, so 7200 becomes 120 minutes.
    return formatZoneOffset(static_cast<int>(local.tm_gmtoff / 60));
}

/// The zone a session starts in, as a client's: $ORA_SDTZ ("+02:00", "OS_TZ" or "DB_TZ") when it names one, else
/// the zone of the operating system.
std::string sessionZone(const std::string& dbZone)
{
    const char* given = std::getenv("ORA_SDTZ");
    const std::string zone = given == nullptr ? std::string() : utf8::toUpper(given);
    if (zone == "DB_TZ")
        return dbZone;
    // Text that does not parse as an offset, including an unset variable, is not an error but
    // leads to the system's zone.
    if (const auto minutes = parseZoneOffset(zone); minutes && zone != "OS_TZ")
        return formatZoneOffset(*minutes);
    return localZone();
}

/// False when $ORAEMU_SYNCHRONOUS is OFF: commits then leave out the disk sync.
bool durableCommits()
{
    const char* value = std::getenv("ORAEMU_SYNCHRONOUS");
    if (value == nullptr)
        return true;
    const std::string off = "OFF";
    std::string given(value);
    std::transform(given.begin(), given.end(), given.begin(), ascii::toUpper);
    return given != off;
}

} // namespace

// Opens the connection and sets it up before any statement of the user runs. If a step after the
// open throws, db_ is already set and the destructor closes it.
void Session::connect(const std::filesystem::path& file)
{
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not run
    // statements on one session at the same time.
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        throw OraError(ora::kInternal, "[sqlite], [cannot open a connection]");
    // Double-quoted names must never turn into strings, or a misspelt column would not fail.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    SqliteStatement attach(db_, "ATTACH DATABASE ?1 AS sys");
    // The path is bound as a parameter, so quotes in a file name need no escaping.
    attach.bind(1, file.string());
    attach.step();
    // SQLite ignores a change of foreign_keys inside a transaction, so this has to run before one
    // is opened.
    execSql(db_, "PRAGMA case_sensitive_like = ON; PRAGMA foreign_keys = ON");
    // Every schema change makes SQLite read its whole schema table again: a large dictionary stays in memory
    // rather than being read from the file each time.
    execSql(db_, "PRAGMA sys.cache_size = -65536; PRAGMA sys.mmap_size = 1073741824");
    // Every commit is synced to disk, unless benchmarks and tests trade that durability for speed.
    if (!durableCommits())
        execSql(db_, "PRAGMA sys.synchronous = OFF");
    SqlFunctions::registerAll(db_, &state_);
    registerStoreFunctions(db_);
}

// Names that are not listed here are skipped, and settings without a row keep their defaults.
void Session::readConfiguration()
{
    SqliteStatement config(db_, "SELECT name, value FROM sys.oraemu_config");
    while (config.step()) {
        const std::string name = config.text(0);
        const std::string value = config.text(1);
        if (name == "charset")
            state_.databaseCharset = value;
        else if (name == "ncharset")
            state_.nationalCharset = value;
        else if (name == "client_charsets")
            clientCharsets_ = value;
        else if (name == "dbtimezone")
            state_.dbTimeZone = value;
        else if (name == "server_type")
            serverType_ = std::stoi(value);
    }
    // Derived after the loop, because the charset row may come at any position or be absent.
    state_.maxBytesPerChar = Charsets::maxBytesPerChar(state_.databaseCharset);
}

// Unlike logon, this neither looks the user up nor loads privileges, and userId keeps its default.
std::unique_ptr<Session> Session::open(const std::filesystem::path& file, const std::string& user)
{
    std::unique_ptr<Session> session(new Session());
    session->connect(file);
    session->readConfiguration();
    session->clientCharset_ = "AL32UTF8";
    session->state_.user = user;
    session->state_.sessionTimeZone = sessionZone(session->state_.dbTimeZone);
    session->catalog_ = std::make_unique<Catalog>(session->db_, user);
    session->catalog_->setMaxBytesPerChar(session->state_.maxBytesPerChar);
    session->catalog_->setServerType(session->serverType_);
    return session;
}

// The checks run in a fixed order that decides which error is seen: first the database, then the
// client character set, then the account. The catalog is made last, since it needs the verified
// user and the configuration.
std::unique_ptr<Session> Session::logon(std::string_view userText, std::string_view password)
{
    // "user@connect": the first '@' outside a quoted user name separates the two.
    std::size_t at = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < userText.size(); ++i) {
        if (userText[i] == '"')
            quoted = !quoted;
        else if (userText[i] == '@' && !quoted) {
            at = i;
            break;
        }
    }
    // Without an '@', at is npos and substr takes the whole text as the user part.
    const std::string_view userPart = trim(userText.substr(0, at));
    const std::string_view connect = at == std::string_view::npos ? std::string_view() : userText.substr(at + 1);
    const std::filesystem::path file = DatabaseLocator::locate(connect);

    std::unique_ptr<Session> session(new Session());
    session->connect(file);
    session->readConfiguration();
    const std::string charset = nlsCharset();
    // Both conditions must hold: a character set listed by the database is still refused when it
    // is outside the UTF-8 family.
    if (!Charsets::isUtf8Family(charset) || !listContains(session->clientCharsets_, charset))
        throw OraError(ora::kNlsEnvironment);
    session->clientCharset_ = charset;

    std::string user;
    // A quoted name keeps its case and loses its quotes; an unquoted one is folded to upper case,
    // so scott and SCOTT are the same user. An empty name, even a quoted one, is refused below.
    if (userPart.size() >= 2 && userPart.front() == '"' && userPart.back() == '"')
        user = std::string(userPart.substr(1, userPart.size() - 2));
    else
        user = utf8::toUpper(userPart);
    if (user.empty())
        throw OraError(ora::kInvalidLogon);
    SqliteStatement account(session->db_, "SELECT \"USER#\", \"PASSWORD\" FROM sys.\"USER$\""
                                          " WHERE \"NAME\" = ?1 AND \"TYPE#\" = 1");
    account.bind(1, user);
    // An unknown user, a null password and a wrong password all give the same error. The order
    // matters too: the column is read only when there is a row and it is not null.
    if (!account.step() || account.isNull(1) || !passwordMatches(account.text(1), password, session->serverType_))
        throw OraError(ora::kInvalidLogon);
    session->state_.user = user;
    session->state_.userId = account.integer(0);
    session->state_.sessionTimeZone = sessionZone(session->state_.dbTimeZone);
    session->catalog_ = std::make_unique<Catalog>(session->db_, user);
    session->catalog_->setMaxBytesPerChar(session->state_.maxBytesPerChar);
    session->catalog_->setServerType(session->serverType_);
    session->catalog_->loadPrivileges();
    return session;
}

// The answer is looked up once and then kept for the life of the session.
bool Session::holdsDictionary()
{
    if (!hasDictionary_) {
        SqliteStatement probe(db_, "SELECT 1 FROM sys.sqlite_master WHERE type = 'table' AND name = 'OBJ$'");
        hasDictionary_ = probe.step();
    }
    return *hasDictionary_;
}

// The pointer belongs to the session and is valid only until the builder is replaced or discarded,
// so callers should fetch it again rather than keep it.
DictionaryBuilder* Session::dictionary()
{
    if (!holdsDictionary())
        return nullptr;
    // SQLite changes data_version when another connection commits to the file, not for this
    // connection's own changes. The builder therefore survives the session's own DDL and is
    // rebuilt after someone else's commit.
    SqliteStatement version(db_, "PRAGMA sys.data_version");
    const long long current = version.step() ? version.integer(0) : 0;
    if (dictionary_ == nullptr || current != dictionaryVersion_) {
        // Cleared before the new one is built: if the constructor throws, the pointer stays null
        // and the next call tries again.
        dictionary_.reset();
        dictionary_ = std::make_unique<DictionaryBuilder>(db_, ServerProfile::forServerType(serverType_));
        dictionaryVersion_ = current;
    }
    return dictionary_.get();
}

plsql::PlsqlSessionState& Session::plsqlState()
{
    if (plsqlState_ == nullptr)
        plsqlState_ = std::make_unique<plsql::PlsqlSessionState>();
    return *plsqlState_;
}

// A null builder makes the next dictionary() call read the file again even though data_version has
// not moved.
void Session::discardDictionary()
{
    dictionary_.reset();
}

// Commits nothing, unlike close(). After close() has run, db_ is null and the connection is not
// closed a second time.
Session::~Session()
{
    std::lock_guard<std::mutex> lock(closeMutex_);
    dictionary_.reset();
    plsqlState_.reset();
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Session::close()
{
    if (inTransaction_) {
        try {
            commit();
        } catch (const OraError&) {
            // Logging off cannot fail; the transaction is lost as with a broken connection.
        }
    }
    // Taken only after the commit. It keeps requestBreak from interrupting a connection that is
    // just being closed.
    std::lock_guard<std::mutex> lock(closeMutex_);
    plsqlState_.reset();
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

Translation Session::translate(std::string_view sql)
{
    return translateAs(sql, state_.user);
}

// Translates in a loop: each time the translator reports a view that needs compiling, the view is
// compiled and the whole statement is read again. If view A uses view B, compiling A comes back
// here at depth 1, compiles B at depth 2, then finishes A, and only then is the original statement
// translated.
Translation Session::translateAs(std::string_view sql, const std::string& user, Catalog* catalog)
{
    if (catalog == nullptr)
        catalog = catalog_.get();
    TranslationContext context;
    context.catalog = catalog;
    context.user = user;
    context.currentSchema = catalog->currentSchema();
    context.maxBytesPerChar = state_.maxBytesPerChar;
    context.rowChecks = holdsDictionary();
    // An invalid view that the statement uses is compiled first, as a server does; the statement is then read
    // again. One that does not compile is met as it stands, with ORA-04063, which a FORCE view's query survives.
    if (compileDepth_ == 0)
        uncompiledViews_.clear();
    catalog->setUncompiledViews(&uncompiledViews_);
    for (int compiles = 0;; ++compiles) {
        try {
            return SqlTranslator(context).translate(sql);
        } catch (const ViewNeedsCompile& needed) {
            // The limit applies twice: to the compiles of this loop and to the nesting depth, so
            // views that keep asking for each other end in an error instead of endless recursion.
            if (compiles >= kMaxCompiles || compileDepth_ >= kMaxCompiles)
                throw OraError(4063, "view \"" + needed.owner() + "." + needed.name() + "\"");
            if (!compileView(needed.owner(), needed.name()))
                uncompiledViews_.emplace(needed.owner(), needed.name());
            // The compile changed the dictionary that another owner's catalog read.
            catalog->invalidate();
        }
    }
}

// Errors thrown by the translation or by runDdl pass through to the caller; false means that the
// compile ran but left the view invalid.
bool Session::compileView(const std::string& owner, const std::string& name)
{
    ++compileDepth_;
    // The destructor lowers the depth on every way out, exceptions included. Otherwise a failed
    // compile would leave the depth raised, and later statements would no longer clear the set of
    // failed views.
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{compileDepth_};
    // As the owner, who may compile the view; the statement does not commit the session's transaction.
    // The owner's names and privileges, not the session's, make the view's query.
    std::unique_ptr<Catalog> ownerCatalog;
    if (owner != state_.user) {
        ownerCatalog = std::make_unique<Catalog>(db_, owner);
        ownerCatalog->setMaxBytesPerChar(state_.maxBytesPerChar);
        ownerCatalog->setServerType(serverType_);
        ownerCatalog->loadPrivileges();
    }
    const Translation translation =
        translateAs("ALTER VIEW \"" + owner + "\".\"" + name + "\" COMPILE", owner, ownerCatalog.get());
    runDdl(translation);
    // Read after runDdl has applied the changes. A null leftInvalid counts as not left invalid.
    return !translation.compilationErrors && !(translation.leftInvalid != nullptr && *translation.leftInvalid);
}

void Session::runDdl(const Translation& translation)
{
    // The stored table and the dictionary change together or not at all.
    runSql(db_, translation, "SAVEPOINT oraemu_ddl");
    try {
        for (const std::string& sql : translation.preStatements)
            runSql(db_, translation, sql);
        // A translation may consist of dictionary changes alone, so blank SQL is skipped.
        if (!translation.sql.empty() && translation.sql.find_first_not_of(" \t\r\n") != std::string::npos)
            runSql(db_, translation, translation.sql);
        if (!translation.dictionaryChanges.empty()) {
            if (DictionaryBuilder* builder = dictionary()) {
                // The tables whose row checks change: those named and those their foreign keys link them to, before
                // and after the change.
                std::set<std::pair<std::string, std::string>> checked(translation.checkedTables.begin(),
                                                                      translation.checkedTables.end());
                // Called on both sides of the changes, since a dropped foreign key is visible only
                // before them and a new one only after. The set removes tables found twice.
                const auto linked = [&] {
                    for (const auto& table : translation.checkedTables) {
                        for (auto& other : ConstraintTriggers::linkedTables(*builder, table.first, table.second))
                            checked.insert(std::move(other));
                    }
                };
                linked();
                for (const auto& change : translation.dictionaryChanges) {
                    try {
                        change(*builder);
                    } catch (const std::invalid_argument& error) {
                        throw OraError(ora::kInternal, std::string("[dictionary], [") + error.what() + "]");
                    } catch (const std::runtime_error& error) {
                        throw OraError(ora::kInternal, std::string("[dictionary], [") + error.what() + "]");
                    }
                }
                linked();
                for (const auto& [owner, table] : checked) {
                    // A dropped table has no object number any more, so the column step is
                    // skipped, but its triggers are still refreshed.
                    if (const auto number = builder->findObject(owner, table, 2))
                        builder->refreshColumnNulls(*number);
                    ConstraintTriggers::refresh(*builder, owner, table);
                }
            }
        }
        runSql(db_, translation, "RELEASE oraemu_ddl");
    } catch (...) {
        // The builder may already hold changes that the rollback undoes, so it is thrown away
        // rather than repaired.
        discardDictionary();
        try {
            // ROLLBACK TO undoes the work but leaves the savepoint open, so a release must follow.
            // An error from either is dropped so that the original one reaches the caller.
            runSql(db_, translation, "ROLLBACK TO oraemu_ddl");
            runSql(db_, translation, "RELEASE oraemu_ddl");
        } catch (const OraError&) {
        }
        catalog().invalidate();
        throw;
    }
    catalog().invalidate();
}

// Settings take effect one by one in the given order; when one raises an error, those before it
// remain in force.
void Session::applySettings(const std::vector<SessionSetting>& settings)
{
    // Apart from SQL_TRACE, which has its own branch below, these names are accepted without any
    // effect. A name found neither here nor in a branch raises an error that carries its offset in
    // the statement.
    static constexpr std::string_view kAccepted[] = {"NLS_NUMERIC_CHARACTERS",
                                                     "NLS_CALENDAR",
                                                     "NLS_LANGUAGE",
                                                     "NLS_TERRITORY",
                                                     "NLS_SORT",
                                                     "NLS_COMP",
                                                     "NLS_TIMESTAMP_FORMAT",
                                                     "NLS_TIMESTAMP_TZ_FORMAT",
                                                     "NLS_LENGTH_SEMANTICS",
                                                     "NLS_DATE_LANGUAGE",
                                                     "NLS_CURRENCY",
                                                     "NLS_ISO_CURRENCY",
                                                     "NLS_DUAL_CURRENCY",
                                                     "OPTIMIZER_MODE",
                                                     "SQL_TRACE",
                                                     "ISOLATION_LEVEL",
                                                     "SKIP_UNUSABLE_INDEXES",
                                                     "STATISTICS_LEVEL",
                                                     "EVENTS",
                                                     "CURSOR_SHARING"};
    for (const SessionSetting& setting : settings) {
        if (setting.name == "TIME_ZONE") {
            std::string zone = setting.value;
            const std::string upperZone = utf8::toUpper(zone);
            if (upperZone == "LOCAL")
                zone = localZone();
            else if (upperZone == "DBTIMEZONE")
                zone = state_.dbTimeZone;
            // LOCAL and DBTIMEZONE have been replaced by real zones at this point, so all forms
            // pass the same check and are stored in the same normalized form.
            const auto minutes = parseZoneOffset(zone);
            if (!minutes)
                throw OraError(ora::kInvalidTimeZone);
            state_.sessionTimeZone = formatZoneOffset(*minutes);
        } else if (setting.name == "NLS_DATE_FORMAT") {
            // A trial run whose result is dropped: if the format makes it throw, the old one stays
            // in force.
            DateFormat::format(DateTimeValue(), setting.value);
            state_.dateFormat = setting.value;
        } else if (setting.name == "SQL_TRACE") {
            if (catalog_->privileges().count("ALTER SESSION") == 0)
                throw OraError(ora::kInsufficientPrivileges);
        } else if (setting.name == "CURRENT_SCHEMA") {
            SqliteStatement user(db_, "SELECT 1 FROM sys.\"USER$\" WHERE \"NAME\" = ?1");
            user.bind(1, setting.value);
            if (!user.step())
                throw OraError(1435);
            catalog_->setCurrentSchema(setting.value);
        } else if (std::find(std::begin(kAccepted), std::end(kAccepted), setting.name) == std::end(kAccepted)) {
            throw OraError(ora::kInvalidAlterSession, {}, setting.offset);
        }
    }
}

void Session::setTransaction(bool readOnly)
{
    if (inTransaction_)
        throw OraError(ora::kSetTransactionFirst);
    // A plain BEGIN takes no snapshot until the first read. The flags are set only after it has
    // succeeded.
    execSql(db_, "BEGIN");
    inTransaction_ = true;
    readOnly_ = readOnly;
    if (readOnly) {
        // Reading once takes the snapshot that the transaction keeps.
        execSql(db_, "SELECT count(*) FROM sys.sqlite_master");
    }
}

// A read-only transaction is enforced by this flag, so each write has to pass here first. With
// auto-commit on, no transaction is opened and SQLite commits the statement itself.
void Session::beginWrite()
{
    if (readOnly_)
        throw OraError(ora::kReadOnlyTransaction);
    if (!inTransaction_ && !autoCommit_) {
        execSql(db_, "BEGIN");
        inTransaction_ = true;
    }
}

void Session::endStatement()
{
    // Applies when a transaction is open although auto-commit is on, for instance because
    // auto-commit was switched on in the middle of it.
    if (autoCommit_ && inTransaction_)
        commit();
}

void Session::beginDdl()
{
    if (inTransaction_)
        commit();
}

void Session::commit()
{
    // SQLite can end a transaction by itself after some errors, and a COMMIT would then fail, so
    // its own state is asked as well. If COMMIT throws, the flags stay set and the transaction
    // still counts as open.
    if (inTransaction_ && sqlite3_get_autocommit(db_) == 0)
        execSql(db_, "COMMIT");
    inTransaction_ = false;
    readOnly_ = false;
}

void Session::rollback()
{
    // The same double check as in commit(): after SQLite has rolled back by itself, only the flags
    // are left to reset.
    if (inTransaction_ && sqlite3_get_autocommit(db_) == 0)
        execSql(db_, "ROLLBACK");
    inTransaction_ = false;
    readOnly_ = false;
}

void Session::setAutoCommit(bool on)
{
    autoCommit_ = on;
}

void Session::enterCall() noexcept
{
    // Only the outermost call clears an old break. A nested call, which finds the count at 1 or
    // more, keeps a break meant for the call around it.
    if (activeCalls_.fetch_add(1) == 0)
        breakRequested_.store(false);
}

void Session::leaveCall() noexcept
{
    activeCalls_.fetch_sub(1);
}

void Session::requestBreak()
{
    std::lock_guard<std::mutex> lock(closeMutex_);
    // A break only concerns a running call; when none runs it has nothing to end.
    if (activeCalls_.load() == 0 || db_ == nullptr)
        return;
    // The flag is set before the interrupt, so code that sees its statement interrupted already
    // finds the break recorded. It also covers the time between statements, when sqlite3_interrupt
    // has nothing to stop.
    breakRequested_.store(true);
    sqlite3_interrupt(db_);
}

} // namespace oraemu
