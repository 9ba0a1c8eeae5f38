// The open database sessions of the run, the current one, and the login history.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dbi {
class Connection;
}

namespace orvo::ora {
class OraSession;
}

namespace orvo {

class MessageService;
class TApplicationSettings;
class TLoginHistory;

/// Sessions keep the order in which they were opened. Main thread only: a worker uses a session's
/// connection only while the modal progress dialog blocks the main window.
class TDatabaseSessions {
public:
    /// Loads the login history; a failure is logged and shown through messages (when given), and
    /// the run goes on with an empty history.
    TDatabaseSessions(TApplicationSettings& settings, std::wostream& log, MessageService* messages);
    /// Closes every session, then saves the history into the settings' ini.
    ~TDatabaseSessions();
    TDatabaseSessions(const TDatabaseSessions&) = delete;
    TDatabaseSessions& operator=(const TDatabaseSessions&) = delete;

    int GetSessionCount() const;
    /// Null for an index out of range.
    ora::OraSession* GetSession(int index) const;
    /// Null when the current index is out of range.
    ora::OraSession* GetCurrentSession() const;
    /// Empty when no session is current.
    std::wstring GetCurrentSessionLabel() const;
    /// The current index as stored; it may lie out of range.
    int GetCurrentIndex() const { return current_; }
    /// The open session with that number, searched from the first; null when none.
    ora::OraSession* FindSession(int sessionNumber) const;

    /// Takes ownership of the connection, appends its session as the current one and records the login.
    void AddSession(dbi::Connection* connection);
    /// Makes the session current; one that is not open is ignored.
    void SelectSession(ora::OraSession* session);
    /// Records the logout and closes the session; the last remaining session becomes current.
    void CloseSession(ora::OraSession* session);
    /// Closes every session and resets the history's counts; the current index stays as it was.
    void CloseAllSessions();

    TLoginHistory* GetLoginHistory() const { return history_.get(); }

    /// Run after every change of the session list or of the current session.
    void setSessionStateCallback(std::function<void()> callback) { notify_ = std::move(callback); }

private:
    struct Entry {
        std::wstring label;
        std::unique_ptr<ora::OraSession> session;
    };

    void notifyMainWindow() const;

    std::wostream& log_;
    std::vector<Entry> sessions_;
    int current_ = -1;
    std::unique_ptr<TLoginHistory> history_;
    std::function<void()> notify_;
};

} // namespace orvo
