// Logging on: connect strings that name no database, and passwords compared as the server's release did.
#include "OciLibrary.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace oraemu::test;

namespace {

// The password is the same for all cases, so only the connect string decides the outcome: 0 for a
// logon, 12154 for a string that leads to no database.
struct ConnectCase {
    const char* name;
    const char* logon;
    int code;
};

// Lets GoogleTest print the case by name.
void PrintTo(const ConnectCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConnectStringTest : public ::testing::TestWithParam<ConnectCase> {};

TEST_P(ConnectStringTest, reachesTheNamedDatabaseOrNone)
{
    const ConnectCase& entry = GetParam();
    // A logon that gets through also proves that the string led to a database that knows scott,
    // not merely that it was parsed.
    Connection c(entry.logon, "tiger");
    EXPECT_EQ(c.code(), entry.code) << c.message(c.code());
    // A successful logon has no error text to check.
    if (entry.code == 0)
        return;
    // rfind with position 0 only tests the beginning, so the message may go on with details after
    // this text.
    EXPECT_EQ(c.message(c.code()).rfind("ORA-12154: TNS:could not resolve the connect identifier specified", 0), 0u)
        << c.message(c.code());
}

// Three spellings reach the database test; the other eight must not. The brackets have to balance
// exactly: the full descriptor opens three, and closing none, two or four of them is refused
// alike. A balanced descriptor or a host and port without a service name fails as well.
INSTANTIATE_TEST_SUITE_P(
    LogonInput, ConnectStringTest,
    ::testing::Values(
        ConnectCase{"descriptor", "scott@(DESCRIPTION=(CONNECT_DATA=(SERVICE_NAME=test)))", 0},
        ConnectCase{"descriptorWithSid", "scott@(DESCRIPTION=(CONNECT_DATA=(SID=test)))", 0},
        ConnectCase{"easyConnect", "scott@//dbhost:1521/test", 0},
        ConnectCase{"descriptorWithoutClosingParenthesis", "scott@(DESCRIPTION=(CONNECT_DATA=(SERVICE_NAME=test",
                    12154},
        ConnectCase{"descriptorMissingOneClosingParenthesis", "scott@(DESCRIPTION=(CONNECT_DATA=(SERVICE_NAME=test))",
                    12154},
        ConnectCase{"descriptorClosingTooOften", "scott@(DESCRIPTION=(CONNECT_DATA=(SERVICE_NAME=test))))", 12154},
        ConnectCase{"descriptorWithoutService", "scott@(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521)))",
                    12154},
        ConnectCase{"descriptorWithEmptyService", "scott@(DESCRIPTION=(CONNECT_DATA=(SERVICE_NAME=)))", 12154},
        ConnectCase{"easyConnectWithEmptyService", "scott@//dbhost:1521/", 12154},
        ConnectCase{"easyConnectWithBlankService", "scott@//dbhost:1521/  ", 12154},
        ConnectCase{"easyConnectWithoutService", "scott@//dbhost:1521", 12154}),
    [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

// The code is 0 when the password is accepted and 1017 when it is refused.
struct PasswordCase {
    const char* name;
    const char* logon;
    const char* password;
    int code;
};

void PrintTo(const PasswordCase& c, std::ostream* out)
{
    *out << c.name;
}

/// Databases of a 10.2 and an 11.1 server: the fixture database (its hashes are of the passwords as typed)
/// and dictionary databases (their hashes as such a server keeps them), each user with a mixed-case password.
class PasswordCaseTest : public ::testing::TestWithParam<PasswordCase> {
public:
    // Runs once for all cases, which only log on and so can share the databases. GoogleTest needs
    // it public in a parameterized fixture.
    static void SetUpTestSuite()
    {
        // The databases are made in a scratch folder, so the changes below do not touch the common
        // fixtures.
        home_ = std::make_unique<ScratchHome>("test");
        const std::filesystem::path folder = home_->folder();
        // Copied before the change, so that test and test11 differ in nothing but the configured
        // server type.
        std::filesystem::copy_file(folder / "test.db", folder / "test11.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "test11.db").c_str(), &db), SQLITE_OK);
        // Makes the copy answer as an 11.1 server. The stored password hashes stay as they were.
        EXPECT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO oraemu_config VALUES ('server_type', '14')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // The file is closed before a case logs on to it.
        sqlite3_close(db);
        // Gives dict13.db and dict14.db, which the cases name as "@dict13" and "@dict14".
        for (const int serverType : {13, 14}) {
            oraemu::DictionaryBuilder builder(folder / ("dict" + std::to_string(serverType) + ".db"),
                                              oraemu::ServerProfile::forServerType(serverType));
            // A password with both cases lets the tests tell "as set" from all lower, all upper
            // and swapped case. The user is stored in capitals while the cases log on as "mixed".
            builder.addUser({"MIXED", "Tiger", {}, {}, {"CREATE SESSION"}, {}});
            builder.commit();
        }
    }
    // Removes the scratch home with the last case instead of leaving it to the end of the program.
    static void TearDownTestSuite() { home_.reset(); }

private:
    // A pointer, because the home can only be made once the suite starts, not when the program's
    // static objects are built.
    static std::unique_ptr<ScratchHome> home_;
};

std::unique_ptr<ScratchHome> PasswordCaseTest::home_;

TEST_P(PasswordCaseTest, comparesCaseAsTheReleaseDid)
{
    const PasswordCase& entry = GetParam();
    Connection c(entry.logon, entry.password);
    // The message is only put together for the failure output.
    EXPECT_EQ(c.code(), entry.code) << c.message(c.code());
}

// Cases come in pairs across the releases: "TIGER" opens scott@test but gets 1017 on scott@test11.
// The passwords with an added "s" show that the older release ignores case only and still refuses
// a different password.
INSTANTIATE_TEST_SUITE_P(LogonInput, PasswordCaseTest,
                         ::testing::Values(
                             // Before 11.1: any case.
                             PasswordCase{"release10FixtureAsSet", "scott@test", "tiger", 0},
                             PasswordCase{"release10FixtureUpperCase", "scott@test", "TIGER", 0},
                             PasswordCase{"release10FixtureMixedCase", "scott@test", "tIgEr", 0},
                             PasswordCase{"release10FixtureWrongPassword", "scott@test", "tigers", 1017},
                             PasswordCase{"release10DictionaryAsSet", "mixed@dict13", "Tiger", 0},
                             PasswordCase{"release10DictionaryLowerCase", "mixed@dict13", "tiger", 0},
                             PasswordCase{"release10DictionaryOtherMixedCase", "mixed@dict13", "tIGER", 0},
                             PasswordCase{"release10DictionaryWrongPassword", "mixed@dict13", "Tigers", 1017},
                             // From 11.1: the case as set.
                             PasswordCase{"release11FixtureAsSet", "scott@test11", "tiger", 0},
                             PasswordCase{"release11FixtureUpperCase", "scott@test11", "TIGER", 1017},
                             PasswordCase{"release11DictionaryAsSet", "mixed@dict14", "Tiger", 0},
                             PasswordCase{"release11DictionaryLowerCase", "mixed@dict14", "tiger", 1017},
                             PasswordCase{"release11DictionaryUpperCase", "mixed@dict14", "TIGER", 1017}),
                         [](const ::testing::TestParamInfo<PasswordCase>& info) {
                             // The name alone is enough here, as each case appears once.
                             return std::string(info.param.name);
                         });

} // namespace
