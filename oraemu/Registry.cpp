/*
 * Maps the addresses of the caller's data areas to shared sessions and cursors, and keeps the last
 * error of each logon area. The addresses serve only as keys and are not dereferenced here. One
 * mutex guards both maps, and lookups return shared pointers, so an object stays alive for its
 * user after its entry is gone.
 */
#include "oraemu/Registry.h"

#include "oraemu/Cursor.h"
#include "oraemu/Session.h"

namespace oraemu {

Registry& Registry::instance()
{
    static Registry registry;
    return registry;
}

void Registry::addSession(const void* lda, std::shared_ptr<Session> session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    logons_[lda].session = std::move(session);
}

std::shared_ptr<Session> Registry::session(const void* lda) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = logons_.find(lda);
    return found == logons_.end() ? nullptr : found->second.session;
}

std::shared_ptr<Session> Registry::removeSession(const void* lda)
{
    // Declared outside the locked block, so these references are dropped after the mutex is
    // released. The mutex is not recursive, and a destructor that came back here under the lock
    // would hang.
    std::vector<std::shared_ptr<Cursor>> orphans;
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = cursors_.begin(); it != cursors_.end();) {
            if (it->second.lda == lda) {
                orphans.push_back(std::move(it->second.cursor));
                it = cursors_.erase(it);
            } else {
                ++it;
            }
        }
        const auto found = logons_.find(lda);
        if (found != logons_.end()) {
            session = std::move(found->second.session);
            // The logon entry itself stays, so its last error can still be read after logoff.
            found->second.session.reset();
        }
    }
    // The cursors' statements end before their connection does.
    orphans.clear();
    return session;
}

void Registry::addCursor(const void* cda, std::shared_ptr<Cursor> cursor, const void* lda)
{
    // Holds a replaced cursor until the lock is released, when an area is opened again.
    std::shared_ptr<Cursor> previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& entry = cursors_[cda];
        previous = std::move(entry.cursor);
        entry.cursor = std::move(cursor);
        entry.lda = lda;
    }
}

std::shared_ptr<Cursor> Registry::cursor(const void* cda) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = cursors_.find(cda);
    return found == cursors_.end() ? nullptr : found->second.cursor;
}

const void* Registry::logonOf(const void* cda) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = cursors_.find(cda);
    return found == cursors_.end() ? nullptr : found->second.lda;
}

std::shared_ptr<Cursor> Registry::removeCursor(const void* cda)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = cursors_.find(cda);
    if (found == cursors_.end())
        return nullptr;
    std::shared_ptr<Cursor> cursor = std::move(found->second.cursor);
    cursors_.erase(found);
    return cursor;
}

void Registry::setError(const void* lda, int code, std::string message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Creates the entry if there is none, so an error can be kept for an area without a session.
    auto& logon = logons_[lda];
    logon.lastCode = code;
    logon.lastMessage = std::move(message);
}

std::optional<std::string> Registry::lastMessage(const void* lda, int code) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = logons_.find(lda);
    // The message is returned only for the code it was stored with; another code gives nullopt.
    if (found == logons_.end() || found->second.lastCode != code)
        return std::nullopt;
    return found->second.lastMessage;
}

} // namespace oraemu
