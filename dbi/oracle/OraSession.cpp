/*
 * Holds one connection and answers questions about its server, keeping the answers until the
 * connection changes. Version, privileges and roles are each queried on first demand, through a
 * statement created for that query. close() resets the marks that say an answer is present, and
 * both setConnection and the destructor go through it, so one connection's privileges and roles
 * are not reported for the next.
 */
#include "dbi/oracle/OraSession.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"

namespace orvo::ora {

namespace {

int sessionCounter = 0;

constexpr int kTableDoesNotExist = 942;
constexpr int kInvalidIdentifier = 904;

// Tried in this order: the first two read a version text from the server's views, while the last
// two return a fixed version when a certain dictionary column exists.
constexpr const wchar_t* kVersionProbes[] = {
    L"SELECT version FROM sys.product_component_version WHERE upper(product) LIKE '%ORACLE%'",
    L"SELECT substr(banner,instr(banner,'Version')+8, instr(banner,' - ')-(instr(banner,'Version')+8)) as version "
    L"FROM sys.v$version WHERE instr(banner,'Version') > 0 AND ((instr(banner,'Version') < instr(banner,'Release')) "
    L"OR instr(banner,'Release') = 0) AND upper(substr(banner,1,instr(banner,'Version')-1)) LIKE '%ORACLE%' UNION "
    L"SELECT substr(banner,instr(banner,'Release')+8,instr(banner,' - ')-(instr(banner,'Release')+8)) FROM "
    L"sys.v$version WHERE instr(banner,'Release') > 0 AND instr(banner,'Release') < instr(banner,' - ') AND "
    L"upper(substr(banner,1,instr(banner,'Release')-1)) LIKE '%ORACLE%'",
    L"SELECT '8.1' AS version FROM user_tab_columns WHERE owner = 'SYS' AND table_name = 'USER_CONSTRAINTS' AND "
    L"column_name = 'RELY'",
    L"SELECT '8.0' AS version FROM user_tab_columns WHERE owner = 'SYS' AND table_name = 'USER_CONSTRAINTS' AND "
    L"column_name = 'GENERATED'",
};

} // namespace

OraSession::OraSession() : sessionNumber_(++sessionCounter) {}

OraSession::~OraSession()
{
    close();
}

// The old connection is closed before the new one is stored, so the argument must not be the
// connection already held.
void OraSession::setConnection(dbi::Connection* connection)
{
    close();
    connection_ = connection;
}

void OraSession::close()
{
    versionProbed_ = false;
    privileges_ = -1;
    roles_.reset();
    if (connection_ != nullptr) {
        dbi::Connection* connection = connection_;
        // Cleared before the call, so the session no longer points to the connection even if its
        // close raises, and a second close() does nothing.
        connection_ = nullptr;
        connection->close();
    }
}

std::wstring OraSession::getSessionLabel() const
{
    return connection_ != nullptr ? connection_->getDescription() : std::wstring();
}

std::wstring OraSession::getDatabaseName() const
{
    return connection_ != nullptr ? connection_->getDatabase() : std::wstring();
}

std::wstring OraSession::getUserName() const
{
    return connection_ != nullptr ? connection_->getUserName() : std::wstring();
}

std::wstring OraSession::getPassword() const
{
    return connection_ != nullptr ? connection_->getPassword() : std::wstring();
}

const orvo::schema::OraVersion& OraSession::getServerVersion()
{
    if (!versionProbed_ && connection_ != nullptr) {
        dbi::auto_statement statement(connection_->createStatement());
        probeVersion(*statement.get());
        // Set even when no probe gave a valid version, so the probes are not repeated until
        // close() resets the flag.
        versionProbed_ = true;
    }
    return version_;
}

// Stops at the first probe that leaves a valid version. A probe that returns no row or an unusable
// text simply leads to the next one, as do the two tolerated error codes.
void OraSession::probeVersion(dbi::Statement& statement)
{
    for (const wchar_t* query : kVersionProbes) {
        try {
            dbi::ResultSet* rows = statement.executeQuery(query);
            if (rows->next())
                version_ = rows->getString(1);
        } catch (const dbi::SQLParseException& error) {
            // A view the session cannot see, or (for the user_tab_columns probes) a column that
            // view does not have: go on with the next probe.
            if (error.getErrorCode() != kTableDoesNotExist && error.getErrorCode() != kInvalidIdentifier)
                throw;
        }
        if (version_.isValid())
            return;
    }
}

// The value -1 marks privileges not yet asked for. The query adds one distinct power of two per
// known privilege, so the sum serves as a bit mask: SELECT ANY TABLE and SYSDBA give 1 + 4 = 5,
// and other privileges add 0.
int OraSession::getSessionPrivileges(bool refresh)
{
    if (privileges_ != -1 && !refresh)
        return privileges_;
    if (connection_ == nullptr)
        return 0;
    dbi::auto_statement statement(connection_->createStatement());
    dbi::ResultSet* rows = statement->executeQuery(
        L"SELECT sum(decode(privilege, 'SELECT ANY TABLE',1, 'SELECT ANY DICTIONARY',2, 'SYSDBA',4, 0)) "
        L"FROM session_privs");
    if (rows->next())
        privileges_ = rows->getInt(1);
    return privileges_;
}

// A null roles_ means not loaded, which differs from an empty set: a session without roles is
// asked once, a failed load again on the next call.
bool OraSession::hasRole(const orvo::sql::Identifier& role)
{
    if (!roles_)
        loadRoles();
    return roles_ && roles_->count(role) != 0;
}

void OraSession::loadRoles()
{
    if (connection_ == nullptr)
        return;
    if (!roles_)
        roles_ = std::make_unique<std::set<orvo::sql::Identifier>>();
    else
        roles_->clear();
    try {
        dbi::auto_statement statement(connection_->createStatement());
        dbi::ResultSet* rows = statement->executeQuery(L"SELECT role FROM session_roles");
        while (rows->next())
            roles_->insert(orvo::sql::Identifier(rows->getString(1)));
    } catch (...) {
        // Roles are optional facts: the next hasRole asks again.
        roles_.reset();
    }
}

} // namespace orvo::ora
