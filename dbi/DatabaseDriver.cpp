/*
 * Keeps the process-wide driver and the list of connections it owns. The free connect function
 * gets the driver from getInstance, which creates it on first use, and logs on through it. A
 * connection enters the list by addConnection and is deleted by releaseConnection or the
 * destructor. One mutex guards both the creation and the list. Connect text is split by
 * parseConnectString, which getDescription uses to drop the password.
 */
#include "dbi/DatabaseDriver.h"

#include "dbi/Connection.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "foundation/util/CharClass.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace dbi {

namespace {

bool isBlank(wchar_t ch)
{
    return orvo::util::isSpace(ch);
}

std::wstring trimmedRange(const wchar_t* begin, const wchar_t* end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    return std::wstring(begin, end);
}

// Connect threads may open connections while another is being released.
std::mutex& driverMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<DatabaseDriver>& driverHolder()
{
    static std::unique_ptr<DatabaseDriver> holder;
    return holder;
}

} // namespace

// Takes no lock, so no other thread may still use the driver. A connection's destructor must not
// call releaseConnection, which would change the list during the loop.
DatabaseDriver::~DatabaseDriver()
{
    for (Connection* connection : connections_)
        delete connection;
    connections_.clear();
}

std::wstring DatabaseDriver::getDescription(const std::wstring& connectText)
{
    std::wstring database;
    std::wstring user;
    std::wstring password;
    parseConnectString(connectText, database, user, password);
    std::fill(password.begin(), password.end(), L'\0');
    return database.empty() ? user : user + L"@" + database;
}

void DatabaseDriver::parseConnectString(const std::wstring& text, std::wstring& database, std::wstring& user,
                                        std::wstring& password)
{
    database.clear();
    user.clear();
    password.clear();
    const wchar_t* begin = text.data();
    const wchar_t* end = begin + text.size();
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;

    // The first '/' or '@' ends the user, so "u@h/s" has no password and the database "h/s".
    const wchar_t* separator = std::find_if(begin, end, [](wchar_t ch) { return ch == L'/' || ch == L'@'; });
    user = trimmedRange(begin, separator);
    if (separator == end)
        return;
    const wchar_t* at = separator;
    if (*separator == L'/') {
        at = std::find(separator + 1, end, L'@');
        password = trimmedRange(separator + 1, at);
        if (at == end)
            return;
    }
    database = trimmedRange(at + 1, end);
}

void DatabaseDriver::releaseConnection(Connection* connection)
{
    std::unique_lock lock(driverMutex());
    const auto found = std::find(connections_.begin(), connections_.end(), connection);
    if (found == connections_.end())
        return;
    connections_.erase(found);
    // The session ends outside the lock, so other threads need not wait for it.
    lock.unlock();
    delete connection;
}

void DatabaseDriver::addConnection(Connection* connection)
{
    const std::lock_guard lock(driverMutex());
    connections_.push_back(connection);
}

DatabaseDriver* DatabaseDriver::getInstance()
{
    // Held during construction and not recursive, so the driver's constructor must not call
    // getInstance or addConnection.
    const std::lock_guard lock(driverMutex());
    std::unique_ptr<DatabaseDriver>& holder = driverHolder();
    // A constructor that raises leaves no driver, so the next request loads the library again.
    if (!holder)
        holder = std::make_unique<Oracle7Driver>();
    return holder.get();
}

Connection* connect(const std::wstring& database, const std::wstring& user, const std::wstring& password)
{
    return DatabaseDriver::getInstance()->connect(database, user, password);
}

} // namespace dbi
