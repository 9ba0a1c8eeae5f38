// A logged-on session of the emulated database: its SQLite connection, user, settings and transaction.
#pragma once

#include "oraemu/Catalog.h"
#include "oraemu/SessionState.h"
#include "oraemu/sql/Translation.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

namespace oraemu {

class DictionaryBuilder;
namespace plsql {
class PlsqlSessionState;
}

class Session {
public:
    /// Logs on with "user" or "user@connect" and a password. NLS_LANG is read now. Raises OraError
    /// 12154 (unknown database), 12705 (client character set the database does not allow), 1017.
    static std::unique_ptr<Session> logon(std::string_view userText, std::string_view password);
    /// A session on a database file for building it: any user, no password, no NLS check.
    static std::unique_ptr<Session> open(const std::filesystem::path& file, const std::string& user);

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    sqlite3* db() const noexcept { return db_; }
    SessionState& state() noexcept { return state_; }
    Catalog& catalog() noexcept { return *catalog_; }
    /// The client character set named by NLS_LANG at logon.
    const std::string& clientCharset() const noexcept { return clientCharset_; }

    Translation translate(std::string_view sql);
    /// Runs a DDL statement's SQLite statements and dictionary changes, all or none; commits nothing before.
    void runDdl(const Translation& translation);

    void applySettings(const std::vector<SessionSetting>& settings);
    void setTransaction(bool readOnly);
    /// Before INSERT, UPDATE or DELETE: refuses a read-only transaction (1456), opens one when needed.
    void beginWrite();
    /// After a statement: commits when auto-commit is on.
    void endStatement();
    /// Before DDL, which commits.
    void beginDdl();
    void commit();
    void rollback();
    void setAutoCommit(bool on);
    /// Ends the session; pending work is committed.
    void close();
    /// The data dictionary of the database for DDL to change, read again when another session changed the file;
    /// nullptr for a database without one (the fixtures' catalog).
    DictionaryBuilder* dictionary();
    /// Whether the database has a data dictionary (whose row checks, not SQLite's, enforce the constraints).
    bool holdsDictionary();
    /// Forgets what dictionary() read, after a statement whose changes were rolled back.
    void discardDictionary();

    /// What the PL/SQL packages keep between the blocks of the session.
    plsql::PlsqlSessionState& plsqlState();

    /// Interrupts the call running on this session; safe from any thread.
    void requestBreak();
    /// Marks a call running (for break); returns false when a break arrived meanwhile.
    void enterCall() noexcept;
    void leaveCall() noexcept;
    bool breakRequested() const noexcept { return breakRequested_.load(); }

private:
    Session() = default;
    void connect(const std::filesystem::path& file);
    void readConfiguration();
    /// As the user, through the catalog given (the session's when null).
    Translation translateAs(std::string_view sql, const std::string& user, Catalog* catalog = nullptr);
    /// Compiles an invalid view; false when it stays invalid.
    bool compileView(const std::string& owner, const std::string& name);

    sqlite3* db_ = nullptr;
    SessionState state_;
    std::string clientCharset_;
    std::string clientCharsets_;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<DictionaryBuilder> dictionary_;
    std::unique_ptr<plsql::PlsqlSessionState> plsqlState_;
    std::optional<bool> hasDictionary_;
    long long dictionaryVersion_ = -1;
    int serverType_ = Catalog::kDefaultServerType;
    bool autoCommit_ = false;
    int compileDepth_ = 0;
    /// The views that did not compile in the statement being read (and in those it compiled).
    std::set<std::pair<std::string, std::string>> uncompiledViews_;
    bool inTransaction_ = false;
    bool readOnly_ = false;
    std::mutex closeMutex_;
    std::atomic<int> activeCalls_{0};
    std::atomic<bool> breakRequested_{false};
};

} // namespace oraemu
