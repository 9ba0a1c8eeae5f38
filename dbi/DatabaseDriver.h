// The process-wide database driver: opens connections and owns them.
#pragma once

#include <list>
#include <string>

namespace dbi {

class Connection;

class DatabaseDriver {
public:
    DatabaseDriver(const DatabaseDriver&) = delete;
    DatabaseDriver& operator=(const DatabaseDriver&) = delete;

    /// Deletes every connection still open, front to back.
    virtual ~DatabaseDriver();
    /// Logs on and sets a connection up; nothing is added when it raises.
    virtual Connection* connect(const std::wstring& database, const std::wstring& user,
                                const std::wstring& password) = 0;
    /// The connect text without its password: user "@" database, or the user alone.
    virtual std::wstring getDescription(const std::wstring& connectText);
    /// Splits "user/password@database"; blanks around '/' and '@' belong to no part.
    virtual void parseConnectString(const std::wstring& text, std::wstring& database, std::wstring& user,
                                    std::wstring& password);

    /// Deletes the connection when it is one of this driver's; anything else is left alone.
    void releaseConnection(Connection* connection);

    /// The Oracle driver, created by the first call; a failed creation is tried again next time. Safe to call
    /// from several threads, as are adding and releasing connections.
    static DatabaseDriver* getInstance();

protected:
    DatabaseDriver() = default;
    /// Takes ownership of a connection that has been opened.
    void addConnection(Connection* connection);

private:
    std::list<Connection*> connections_;
};

/// Connects through the process-wide driver.
Connection* connect(const std::wstring& database, const std::wstring& user, const std::wstring& password);

} // namespace dbi
