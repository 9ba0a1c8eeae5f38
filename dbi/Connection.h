// One logged-on database session.
#pragma once

#include <string>

namespace dbi {

class Statement;

/// Owned by its driver; owns the statements it created. Declaration order is the slot order.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Rows per array fetch for statements created from now on (25 at creation).
    virtual int getFetchRows() = 0;
    /// Largest LONG value read by statements created from now on (32000 at creation).
    virtual int getMaxLongSize() = 0;
    /// The database text passed to connect.
    virtual const std::wstring& getDatabase() = 0;
    virtual const std::wstring& getUserName() = 0;
    virtual const std::wstring& getPassword() = 0;
    /// The user, "@" and the database, or the user alone when the database is empty.
    virtual std::wstring getDescription() = 0;
    virtual bool isDetached() = 0;
    /// Seconds east of UTC.
    virtual int getSessionTZD() = 0;
    /// Seconds east of UTC.
    virtual int getServerTZD() = 0;
    virtual void setAutoCommit(bool on) = 0;
    virtual void setFetchRows(int rows) = 0;
    virtual void setMaxLongSize(int size) = 0;
    /// A new statement without SQL text; hold it in an auto_statement.
    virtual Statement* createStatement() = 0;
    /// A new statement prepared (deferred) with the text; an empty text is the form without text.
    virtual Statement* createStatement(const std::wstring& sql) = 0;
    /// Hands the connection back to its driver, which deletes it.
    virtual void close() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    /// Asks the server to interrupt the running call; the client library's result, never raises.
    virtual int breakExecution() = 0;
    /// Deletes the statements and ends the session.
    virtual ~Connection() = default;
};

} // namespace dbi
