// Session facts against the emulator: server version probe, privileges and roles.
#include "EmulatorFixture.h"

#include "dbi/SQLException.h"
#include "dbi/oracle/OraSession.h"

#include <gtest/gtest.h>

namespace dbi::test {
namespace {

using orvo::ora::OraSession;
using orvo::sql::Identifier;

class OraSessionFacts : public EmulatorTest {
protected:
    // Counts the statements parsed so far. An unchanged count between two calls shows that the
    // answer came from the session's cache.
    long long parses() { return EmulatorHooks::get().callCount("oparse"); }
};

TEST_F(OraSessionFacts, numbersSessionsAndReportsTheirConnection)
{
    OraSession first;
    OraSession second;
    // The numbers are consecutive because no other session is created between the two.
    EXPECT_EQ(second.getSessionNumber(), first.getSessionNumber() + 1);
    EXPECT_EQ(first.getConnection(), nullptr);
    EXPECT_EQ(first.getSessionLabel(), L"");
    // Without a connection the questions get empty answers: no privileges, no roles and an empty
    // version, and nothing raises.
    EXPECT_EQ(first.getSessionPrivileges(false), 0);
    EXPECT_FALSE(first.hasRole(Identifier(L"CONNECT")));
    EXPECT_TRUE(first.getServerVersion().isEmpty());

    first.setConnection(connect(L"test", L"scott", L"tiger"));
    EXPECT_EQ(first.getSessionLabel(), L"scott@test");
    EXPECT_EQ(first.getDatabaseName(), L"test");
    EXPECT_EQ(first.getUserName(), L"scott");
    EXPECT_EQ(first.getPassword(), L"tiger");
    first.close();
    EXPECT_EQ(first.getConnection(), nullptr);
    // Closing the session also logs its connection off, exactly once.
    EXPECT_EQ(EmulatorHooks::get().callCount("ologof"), 1);
}

TEST_F(OraSessionFacts, probesTheServerVersionOnce)
{
    OraSession session;
    session.setConnection(connect(L"test"));
    EXPECT_EQ(session.getServerVersion().toString(), L"10.2.0.4.0");
    const long long before = parses();
    EXPECT_EQ(session.getServerVersion().getMajor(), 10);
    // The version is already known, so asking for another part of it sends nothing.
    EXPECT_EQ(parses(), before);

    // A new connection is probed again.
    session.setConnection(connect(L"test_utf8"));
    EXPECT_EQ(session.getServerVersion().toString(), L"8.1.7.4.0");
}

TEST_F(OraSessionFacts, versionProbeGoesOnAfterMissingViewsAndColumns)
{
    OraSession session;
    session.setConnection(connect(L"test"));
    EmulatorHooks& hooks = EmulatorHooks::get();
    // The pattern is a regular expression, so the dollar sign of the view's name has to be
    // escaped.
    hooks.injectError("product_component_version", 942, 0, 20);
    hooks.injectError("v\\$version", 942, 0, 20);
    // The user_tab_columns probes fail with ORA-00904 as on a real server: no version, no error.
    const long long before = parses();
    EXPECT_FALSE(session.getServerVersion().isValid());
    // Four parses are the two views and the user_tab_columns probes after them. The fruitless
    // outcome is remembered too, so the second question adds none.
    EXPECT_EQ(parses() - before, 4);
    EXPECT_FALSE(session.getServerVersion().isValid());
    EXPECT_EQ(parses() - before, 4);
}

TEST_F(OraSessionFacts, otherProbeErrorsPropagateAndTheProbeIsRepeated)
{
    OraSession session;
    session.setConnection(connect(L"test"));
    EmulatorHooks& hooks = EmulatorHooks::get();
    // Error 1031 is not one of those that lead on to the next probe; it reaches the caller.
    hooks.injectError("product_component_version", 1031, 0, 20);
    try {
        session.getServerVersion();
        ADD_FAILURE() << "probed";
    } catch (const SQLException& error) {
        EXPECT_EQ(error.getErrorCode(), 1031);
    }
    hooks.clearInjectedErrors();
    // The failure was not stored: once the error is gone, the same session probes again and
    // succeeds.
    EXPECT_EQ(session.getServerVersion().toString(), L"10.2.0.4.0");
}

TEST_F(OraSessionFacts, readsAndCachesPrivileges)
{
    OraSession session;
    session.setConnection(connect(L"test", L"scott", L"tiger"));
    // SELECT ANY TABLE directly, SELECT ANY DICTIONARY through a nested role.
    EXPECT_EQ(session.getSessionPrivileges(false), OraSession::kSelectAnyTable | OraSession::kSelectAnyDictionary);
    const long long before = parses();
    // With false a stored result is good enough. With true the privileges are read again, at the
    // cost of one parse.
    session.getSessionPrivileges(false);
    EXPECT_EQ(parses(), before);
    session.getSessionPrivileges(true);
    EXPECT_EQ(parses(), before + 1);

    // The new connection must not inherit the flags cached for scott.
    session.setConnection(connect(L"test", L"hr", L"hr"));
    EXPECT_EQ(session.getSessionPrivileges(false), 0);
}

TEST_F(OraSessionFacts, readsEnabledRolesCaseSensitively)
{
    OraSession session;
    session.setConnection(connect(L"test", L"scott", L"tiger"));
    EXPECT_TRUE(session.hasRole(Identifier(L"SELECT_CATALOG_ROLE")));
    EXPECT_TRUE(session.hasRole(Identifier(L"CONNECT")));
    // The role exists in capitals, and the lookup does not fold case.
    EXPECT_FALSE(session.hasRole(Identifier(L"select_catalog_role")));

    session.setConnection(connect(L"test", L"hr", L"hr"));
    EXPECT_FALSE(session.hasRole(Identifier(L"SELECT_CATALOG_ROLE")));
    EXPECT_TRUE(session.hasRole(Identifier(L"CONNECT")));
}

TEST_F(OraSessionFacts, aFailedRoleQueryLeavesNoRolesAndIsRepeated)
{
    OraSession session;
    session.setConnection(connect(L"test", L"scott", L"tiger"));
    EmulatorHooks::get().injectError("session_roles", 942, 0, 12);
    // An error in the role query is not raised but looks like having no roles. That answer is not
    // kept, or the question after clearing the error would still be answered with false.
    EXPECT_FALSE(session.hasRole(Identifier(L"CONNECT")));
    EmulatorHooks::get().clearInjectedErrors();
    EXPECT_TRUE(session.hasRole(Identifier(L"CONNECT")));
}

} // namespace
} // namespace dbi::test
