// The whole-schema script of the demo's HR and SALES schemas, written by the 10.2 generator, replayed on an empty
// emulated 10.2 database: every statement runs, and the dictionary then holds what the script made.
#include "dbi/oracle/Oracle7Driver.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "foundation/transcode/LenientUtf8.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "schema/Database.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/SqlPlusReplay.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using namespace orvo;

/// A fresh folder for the emulator's home, removed after.
class TemporaryHome {
public:
    // The folder exists once construction succeeds. If `mkdtemp` fails, the constructor throws, so
    // the destructor never runs and nothing is removed.
    TemporaryHome()
    {
        // `mkdtemp` overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/oraemu-script-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryHome() { std::filesystem::remove_all(path_); }
    // A copy would hold the same path, and whichever object died first would delete the folder
    // under the other.
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    const std::filesystem::path& path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

/// The whole mask of the script dialog with physical clauses, without DROP and FORCE.
constexpr schema::DdlContentMask kWholeSchema =
    0x007FEFFF | schema::DdlContentBitmapJoinIndexes | schema::DdlContentFunctionIndexes |
    schema::DdlContentClusterIndexes | schema::DdlContentDirectories | schema::DdlContentLibraries |
    schema::DdlContentEnableNotNulls | schema::DdlContentEnableChecks | schema::DdlContentEnableUniqueKeys |
    schema::DdlContentEnableForeignKeys | schema::DdlContentValidateAsDefined | schema::DdlContentOrReplace |
    schema::DdlContentComments | schema::DdlContentSwitchSchema | schema::DdlContentGrants |
    schema::DdlContentBlockAttributes | schema::DdlContentSegmentStorage | schema::DdlContentPlacement |
    schema::DdlContentPartitioning | schema::DdlContentLobStorage;

// Both stream arguments of `writeScript` are the same `out`, so whatever goes to either one lands
// in a single text, in the order written.
std::wstring demoScript()
{
    const auto model = testsupport::readSnapshotFile(ORAEMU_DEMO_SNAPSHOT_PATH);
    schema::DdlScripter scripter(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), kWholeSchema, L"",
        nullptr);
    // This release has to stay in step with the server profile chosen in `writeEmptyDatabase`,
    // since the script is replayed there.
    scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
    scripter.setVersionInfo({L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"});
    std::wostringstream out;
    sql::IdentifierSet selection{sql::Identifier(L"HR"), sql::Identifier(L"SALES")};
    scripter.writeScript(out, out, *model, &selection);
    return out.str();
}

// Read twice, to create the users and to log in during the replay, so the two cannot disagree.
// `REPORTS` is left out because the replay gets no login for it.
const std::map<std::string, std::string> kPasswords{{"SYSTEM", "manager"}, {"HR", "hr"}, {"SALES", "sales"}};

/// An empty 10.2 database: the demo's tablespaces and the two owners, nothing else.
void writeEmptyDatabase(const std::filesystem::path& file)
{
    oraemu::DictionaryBuilder builder(file, oraemu::ServerProfile::forServerType(13));
    for (const char* name : {"SYSTEM", "USERS", "SALES_DATA", "TEMP"}) {
        oraemu::DictionaryBuilder::Tablespace tablespace;
        tablespace.name = name;
        // The conversion to `std::string` makes this compare text; `==` on two `const char*`
        // values would compare addresses.
        if (std::string(name) == "TEMP")
            tablespace.contents = oraemu::DictionaryBuilder::Contents::Temporary;
        builder.addTablespace(tablespace);
    }
    for (const char* name : {"SYSTEM", "HR", "SALES"}) {
        oraemu::DictionaryBuilder::User user;
        user.name = name;
        // `at` throws if a name is added to this loop but not to `kPasswords`.
        user.password = kPasswords.at(name);
        user.defaultTablespace = std::string(name) == "SYSTEM" ? "SYSTEM" : "USERS";
        user.temporaryTablespace = "TEMP";
        // This assignment replaces the whole list, so it must come before the SYSTEM extras are
        // appended. HR ends with two privileges, SYSTEM with eight.
        user.privileges = {"CREATE SESSION", "UNLIMITED TABLESPACE"};
        if (std::string(name) == "SYSTEM")
            user.privileges.insert(user.privileges.end(),
                                   {"CREATE PUBLIC SYNONYM", "DROP PUBLIC SYNONYM", "CREATE ANY DIRECTORY",
                                    "DROP ANY DIRECTORY", "CREATE PUBLIC DATABASE LINK", "SELECT ANY DICTIONARY"});
        builder.addUser(user);
    }
    // The grantees of the demo's grants.
    oraemu::DictionaryBuilder::User reports;
    reports.name = "REPORTS";
    reports.password = "reports";
    reports.privileges = {"CREATE SESSION"};
    builder.addUser(reports);
    builder.addRole("SALES_REPORTING");
    builder.commit();
}

// Runs in stages: generate and patch the text, check it, then replay it. The ASSERTs end the test
// before a database is built when the text itself is wrong.
TEST(DemoScript, runsOnAnEmptyDatabaseWithoutAFailedStatement)
{
    // The database link's password is a placeholder the user replaces before running the script: left as it
    // stands, a literal '&' under SET define OFF, the server rejects it (ORA-00911). Replace it as a user does.
    std::wstring script = demoScript();
    const std::wstring placeholder = L"&Zfywy_Tmfy_Itzlgdpr";
    const std::size_t at = script.find(placeholder);
    // Stops here if the generator words the placeholder differently; `replace` at `npos` would
    // throw instead.
    ASSERT_NE(at, std::wstring::npos);
    script.replace(at, placeholder.size(), L"demo");
    // Only the first occurrence was replaced, so this proves there was no second one.
    ASSERT_EQ(script.find(placeholder), std::wstring::npos);
    // The units found here are handed to the replay together with `script`, so the text must not
    // change after this point.
    const testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(script, {});
    ASSERT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
    // Declared before the driver, so it is destroyed after it and the folder outlasts the driver.
    TemporaryHome home;
    writeEmptyDatabase(home.path() / "empty.db");
    testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, home.path());
    dbi::Oracle7Driver driver;
    testsupport::SqlPlusLogins logins;
    // Matches the stem of `empty.db`, the database file written into the emulator's home; rename
    // both together.
    logins.connectIdentifier = L"empty";
    for (const auto& [user, password] : kPasswords)
        logins.passwords[transcode::fromUtf8Lenient(user)] = transcode::fromUtf8Lenient(password);
    const testsupport::SqlPlusReplayResult result =
        testsupport::replaySqlPlusScript(script, checked.units, logins, driver);
    const std::string listing = transcode::toUtf8Lenient(result.listing);
    std::string failures;
    std::size_t start = 0;
    // Walks the listing line by line. For "a failed b\nok", `end` is 10, the first line is
    // collected and `start` becomes 11; the next search finds no newline, "ok" is passed over and
    // `start` becomes 13, the size, which ends the loop.
    while (start < listing.size()) {
        const std::size_t end = listing.find('\n', start);
        // On a last line without a newline `end` is `npos`; the huge length is then cut by
        // `substr` to what remains.
        const std::string line = listing.substr(start, end - start);
        if (line.find(" failed ") != std::string::npos)
            failures += line + "\n";
        start = end == std::string::npos ? listing.size() : end + 1;
    }
    // Comparing the collected lines with an empty string makes a mismatch print every failed
    // statement, followed by the full listing for context.
    EXPECT_EQ(failures, "") << listing;
    EXPECT_EQ(listing.find(" not run "), std::string::npos) << listing;
    EXPECT_EQ(result.exitLine, 0u);
}

} // namespace
