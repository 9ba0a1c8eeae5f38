// The logon and cursor data areas handed to the library and the sessions and cursors behind them.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace oraemu {

class Cursor;
class Session;

class Registry {
public:
    static Registry& instance();

    void addSession(const void* lda, std::shared_ptr<Session> session);
    std::shared_ptr<Session> session(const void* lda) const;
    /// Forgets the logon and every cursor opened on it; returns the session so it can be closed.
    std::shared_ptr<Session> removeSession(const void* lda);

    void addCursor(const void* cda, std::shared_ptr<Cursor> cursor, const void* lda);
    std::shared_ptr<Cursor> cursor(const void* cda) const;
    const void* logonOf(const void* cda) const;
    std::shared_ptr<Cursor> removeCursor(const void* cda);

    /// The message of the last error reported on a logon area (its own calls and its cursors').
    void setError(const void* lda, int code, std::string message);
    std::optional<std::string> lastMessage(const void* lda, int code) const;

private:
    struct Logon {
        std::shared_ptr<Session> session;
        int lastCode = 0;
        std::string lastMessage;
    };
    struct CursorEntry {
        std::shared_ptr<Cursor> cursor;
        const void* lda = nullptr;
    };

    mutable std::mutex mutex_;
    std::unordered_map<const void*, Logon> logons_;
    std::unordered_map<const void*, CursorEntry> cursors_;
};

} // namespace oraemu
