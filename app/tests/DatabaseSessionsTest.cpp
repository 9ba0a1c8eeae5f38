// The open sessions against the bundled demo database, and the login history they keep.
#include "SettingsFolder.h"

#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TLoginHistory.h"
#include "app/TLoginRecord.h"
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/OraSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using orvo::TApplicationSettings;
using orvo::TDatabaseSessions;
using orvo::ora::OraSession;
using orvo::test::SettingsFolder;

// Asks the database who is logged on instead of trusting the session object, which also proves
// that the connection still works. The fallback text matches no user name, so a missing row fails
// the comparison.
std::wstring currentUser(OraSession& session)
{
    dbi::auto_statement statement(session.getConnection()->createStatement());
    dbi::ResultSet* rows = statement->executeQuery(L"SELECT USER FROM DUAL");
    return rows->next() ? rows->getString(1) : L"<no row>";
}

class DatabaseSessions : public testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("ORVO_OCI_LIBRARY");
        ::unsetenv("ORAEMU_HOME");
        // Built after the two environment variables are cleared, so that values from the shell
        // that started the tests do not reach these objects.
        settings = std::make_unique<TApplicationSettings>(folder.path(), folder.programFolder(), L"1.0.45", log);
        sessions = std::make_unique<TDatabaseSessions>(*settings, log, nullptr);
        sessions->setSessionStateCallback([this] { ++notified; });
    }

    // Returns the current session as the new one, which relies on AddSession making what it adds
    // current. The pointer is borrowed from the sessions object and must not be used once that
    // session is closed.
    OraSession* add(const std::wstring& user, const std::wstring& password)
    {
        sessions->AddSession(dbi::connect(L"", user, password));
        return sessions->GetCurrentSession();
    }
    const orvo::TLoginRecord* record(int index) const { return sessions->GetLoginHistory()->GetRecord(index); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // sessions go before the settings and the log they were given by reference, and the folder
    // outlives them.
    SettingsFolder folder;
    std::wostringstream log;
    std::unique_ptr<TApplicationSettings> settings;
    std::unique_ptr<TDatabaseSessions> sessions;
    int notified = 0;
};

TEST_F(DatabaseSessions, theSameLoginTwiceGivesTwoSessionsThatCloseIndependently)
{
    OraSession* first = add(L"DEMO", L"demo");
    OraSession* second = add(L"DEMO", L"demo");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(sessions->GetSessionCount(), 2);
    EXPECT_EQ(sessions->GetCurrentIndex(), 1);
    EXPECT_EQ(sessions->GetCurrentSessionLabel(), L"DEMO");
    // Both logins share one history record, which counts the open connections: 2 here, and 1 after
    // the first session is closed.
    ASSERT_EQ(sessions->GetLoginHistory()->GetCount(), 1);
    EXPECT_EQ(record(0)->GetUsername(), L"DEMO");
    EXPECT_EQ(record(0)->GetConnectionCount(), 2);

    sessions->CloseSession(first);
    EXPECT_EQ(notified, 3);
    ASSERT_EQ(sessions->GetSessionCount(), 1);
    EXPECT_EQ(sessions->GetSession(0), second);
    EXPECT_EQ(currentUser(*second), L"DEMO");
    EXPECT_EQ(record(0)->GetConnectionCount(), 1);
}

TEST_F(DatabaseSessions, closingASessionMakesTheLastOneCurrentAndNumbersStillFindTheRest)
{
    OraSession* demo = add(L"DEMO", L"demo");
    OraSession* hr = add(L"HR", L"hr");
    OraSession* last = add(L"DEMO", L"demo");
    // A session's number, unlike its index, still finds it after an earlier session has been
    // closed and the later ones have moved down.
    const int hrNumber = hr->getSessionNumber();
    EXPECT_EQ(sessions->GetCurrentSessionLabel(), L"DEMO");

    sessions->SelectSession(hr);
    EXPECT_EQ(sessions->GetCurrentSession(), hr);
    EXPECT_EQ(sessions->GetCurrentSessionLabel(), L"HR");
    sessions->SelectSession(demo);
    sessions->CloseSession(demo);
    EXPECT_EQ(sessions->GetCurrentSession(), last);
    EXPECT_EQ(sessions->FindSession(hrNumber), hr);
    EXPECT_EQ(sessions->FindSession(last->getSessionNumber()), last);

    sessions->SelectSession(hr);
    // Closing a session that is not current leaves the selection alone, although the current
    // session is now the only one left.
    sessions->CloseSession(last);
    EXPECT_EQ(sessions->GetCurrentSession(), hr);
    EXPECT_EQ(currentUser(*hr), L"HR");
    // Three sessions added, two selections, one close, then one more selection and close: 8
    // notifications.
    EXPECT_EQ(notified, 3 + 2 + 1 + 2);

    OraSession stranger;
    sessions->SelectSession(&stranger);
    sessions->CloseSession(&stranger);
    sessions->CloseSession(nullptr);
    // A session that was never added, and a null pointer, are ignored without a notification, so
    // the count stays at 8.
    EXPECT_EQ(notified, 8);
    EXPECT_EQ(sessions->FindSession(stranger.getSessionNumber()), nullptr);
    EXPECT_EQ(sessions->GetSession(1), nullptr);
    EXPECT_EQ(sessions->GetSession(-1), nullptr);
}

TEST_F(DatabaseSessions, closeAllLeavesTheIndexButNoCurrentSessionAndNoOpenCounts)
{
    add(L"DEMO", L"demo");
    OraSession* hr = add(L"HR", L"hr");
    add(L"DEMO", L"demo");
    sessions->SelectSession(hr);
    sessions->CloseAllSessions();
    // Three additions, one selection and a single notification for closing all three sessions.
    EXPECT_EQ(notified, 5);
    EXPECT_EQ(sessions->GetSessionCount(), 0);
    // The index keeps the value that selecting HR gave it, so an index alone does not show that a
    // session exists. Test GetCurrentSession for null instead.
    EXPECT_EQ(sessions->GetCurrentIndex(), 1);
    EXPECT_EQ(sessions->GetCurrentSession(), nullptr);
    EXPECT_EQ(sessions->GetCurrentSessionLabel(), L"");
    ASSERT_EQ(sessions->GetLoginHistory()->GetCount(), 2);
    for (int idx = 0; idx < 2; ++idx)
        EXPECT_EQ(record(idx)->GetConnectionCount(), 0) << idx;
}

TEST_F(DatabaseSessions, withoutACallbackChangesStillTakeEffect)
{
    sessions->setSessionStateCallback(nullptr);
    OraSession* demo = add(L"DEMO", L"demo");
    sessions->CloseSession(demo);
    EXPECT_EQ(sessions->GetSessionCount(), 0);
    EXPECT_EQ(notified, 0);
}

TEST_F(DatabaseSessions, aRunThatLoadsLogsOnTwiceAndSavesLogsNoPassword)
{
    // The object made by SetUp is destroyed before the settings text is replaced, and a new one is
    // built afterwards, so that it starts from these two stored logins. The new object has no
    // callback.
    sessions.reset();
    settings->ini.parse("[Login1]\nDSN=orcl\nUsername=scott\nEncoding=0\nPassword=s3cret!\n"
                        "[Login2]\nDSN=orcl\nUsername=adams\nEncoding=3\nPassword=bm73NREdT0dnrYAeHMO=\n");
    sessions = std::make_unique<TDatabaseSessions>(*settings, log, nullptr);
    add(L"DEMO", L"demo");
    add(L"HR", L"hr");
    // Destroyed before the settings are read, so that the checks also cover whatever is written
    // when the sessions end.
    sessions.reset();

    EXPECT_EQ(settings->ini.readString(L"Login1", L"Username", L""), L"DEMO");
    EXPECT_EQ(settings->ini.readString(L"Login1", L"Encoding", L""), L"3");
    const std::string ini = settings->ini.text();
    // The search is case-sensitive: the user name is stored as DEMO, so a lower-case match could
    // only be the password. The shorter "hr" is looked for as a whole value, since two letters
    // could turn up inside other text.
    EXPECT_EQ(ini.find("demo"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("=hr\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("s3cret!"), std::string::npos) << ini;

    const std::wstring text = log.str();
    // The log has to name the section it reports on, yet hold neither the passwords used to log on
    // nor those from the settings.
    EXPECT_NE(text.find(L"[Login2]"), std::wstring::npos) << text;
    for (const wchar_t* secret : {L"demo", L"hr", L"s3cret!", L"not enciphered"})
        EXPECT_EQ(text.find(secret), std::wstring::npos) << secret;
}

} // namespace
