// An open database session with the server facts that are costly to ask for twice.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/OraVersion.h"

#include <memory>
#include <set>
#include <string>

namespace dbi {
class Connection;
class Statement;
} // namespace dbi

namespace orvo::ora {

class OraSession {
public:
    /// Privilege bits of getSessionPrivileges.
    static constexpr int kSelectAnyTable = 1;
    static constexpr int kSelectAnyDictionary = 2;
    static constexpr int kSysdba = 4;

    /// Takes the next process-wide session number (the first is 1); no connection.
    OraSession();
    OraSession(const OraSession&) = delete;
    OraSession& operator=(const OraSession&) = delete;
    /// Closes the connection.
    virtual ~OraSession();

    /// Closes the current connection and discards the cached facts, then takes the new one.
    void setConnection(dbi::Connection* connection);
    /// Discards the cached facts (not the version) and closes the connection.
    void close();

    int getSessionNumber() const noexcept { return sessionNumber_; }
    /// Null once the connection was closed.
    dbi::Connection* getConnection() const noexcept { return connection_; }
    /// These four are empty without a connection.
    std::wstring getSessionLabel() const;
    std::wstring getDatabaseName() const;
    std::wstring getUserName() const;
    std::wstring getPassword() const;

    /// Probes the server version on first use; a probe that raises is tried again next time.
    const orvo::schema::OraVersion& getServerVersion();
    /// The privilege bits, queried once unless refresh is set; 0 without a connection.
    int getSessionPrivileges(bool refresh);
    /// Whether the role (upper case, as the server stores it) is enabled; false when the roles
    /// cannot be read.
    bool hasRole(const orvo::sql::Identifier& role);

private:
    void probeVersion(dbi::Statement& statement);
    void loadRoles();

    int sessionNumber_;
    dbi::Connection* connection_ = nullptr;
    orvo::schema::OraVersion version_;
    bool versionProbed_ = false;
    int privileges_ = -1;
    std::unique_ptr<std::set<orvo::sql::Identifier>> roles_;
};

} // namespace orvo::ora
