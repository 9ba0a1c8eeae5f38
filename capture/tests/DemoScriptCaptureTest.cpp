// The whole-schema script of the demo's HR and SALES schemas, written by the 10.2 generator and replayed on an
// empty emulated 10.2 database, captured back: through the DBA views, through the base tables and, as HR, through
// the user views, each giving the same schema.
#include "CaptureTestSupport.h"

#include "dbi/oracle/Oracle7Driver.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "foundation/transcode/LenientUtf8.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "schema/Database.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/ModelComparison.h"
#include "testsupport/RecordingQuestions.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/SqlPlusReplay.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

using namespace orvo;
using schema::CatalogMode;

// The hexadecimal base sets bits 0 to 22 except bit 12, since 0x007FEFFF is 0x007FFFFF less
// 0x1000; the named flags are or-ed on top. Whatever the mask leaves out is not asked of the
// scripter, so it could not come back from the replay and the comparison with the snapshot would
// suffer.
constexpr schema::DdlContentMask kWholeSchema =
    0x007FEFFF | schema::DdlContentBitmapJoinIndexes | schema::DdlContentFunctionIndexes |
    schema::DdlContentClusterIndexes | schema::DdlContentDirectories | schema::DdlContentLibraries |
    schema::DdlContentEnableNotNulls | schema::DdlContentEnableChecks | schema::DdlContentEnableUniqueKeys |
    schema::DdlContentEnableForeignKeys | schema::DdlContentValidateAsDefined | schema::DdlContentOrReplace |
    schema::DdlContentComments | schema::DdlContentSwitchSchema | schema::DdlContentGrants |
    schema::DdlContentBlockAttributes | schema::DdlContentSegmentStorage | schema::DdlContentPlacement |
    schema::DdlContentPartitioning | schema::DdlContentLobStorage;

// One table serves three steps: creating the users, logging in during the replay and opening the
// capture sessions. A user missing here can be neither replayed nor captured, as captureReplayed
// looks the name up with at(), which throws for an unknown key.
const std::map<std::string, std::string> kPasswords{{"SYSTEM", "manager"}, {"HR", "hr"}, {"SALES", "sales"}};

/// The emulator's home with the replayed database, written once per process.
const std::filesystem::path& replayedHome()
{
    // The static's initialiser does all the work on the first call: build an empty database,
    // script the snapshot's model, replay the script. If a step throws, the static stays
    // uninitialised and the next call starts over.
    static const std::filesystem::path home = [] {
        const std::filesystem::path path = testsupport::DictionaryFixture::home() / "demo-script";
        std::filesystem::create_directories(path);
        {
            // The builder lives in its own block, so it is committed and destroyed before the
            // replay connects to the same database.
            oraemu::DictionaryBuilder builder(path / "replayed.db", oraemu::ServerProfile::forServerType(13));
            for (const char* name : {"SYSTEM", "USERS", "SALES_DATA", "TEMP"})
                builder.addTablespace({name});
            for (const auto& [name, password] : kPasswords) {
                oraemu::DictionaryBuilder::User user;
                user.name = name;
                user.password = password;
                user.defaultTablespace = name == "SYSTEM" ? "SYSTEM" : "USERS";
                user.privileges = {"CREATE SESSION"};
                // Only SYSTEM gets the dictionary privilege, which is what opens the DBA views and
                // base tables to it. HR must stay without it, because the last capture expects the
                // user views.
                if (name == "SYSTEM")
                    user.privileges.insert(user.privileges.end(),
                                           {"CREATE PUBLIC SYNONYM", "CREATE ANY DIRECTORY", "SELECT ANY DICTIONARY"});
                builder.addUser(user);
            }
            // REPORTS and the role are made here because the script is limited to HR and SALES.
            // REPORTS has no entry in kPasswords, so nothing logs in as it.
            builder.addUser({"REPORTS", "reports", "USERS", {}, {"CREATE SESSION"}, {}});
            builder.addRole("SALES_REPORTING");
            builder.commit();
        }
        // The script's source is the same snapshot that the second test compares with, so the
        // round trip starts and ends at one document.
        const auto model = testsupport::readSnapshotFile(testsupport::testDataPath("demo/demo-dba-views.xml"));
        schema::DdlScripter scripter(
            schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), kWholeSchema,
            L"", nullptr);
        scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
        scripter.setVersionInfo({L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"});
        std::wostringstream out;
        const sql::IdentifierSet selection{sql::Identifier(L"HR"), sql::Identifier(L"SALES")};
        // Both stream arguments are the same stream, so everything lands in one text in the order
        // it is written.
        scripter.writeScript(out, out, *model, &selection);
        // The link's password is a placeholder that the user replaces before running the script.
        std::wstring script = out.str();
        const std::wstring placeholder = L"&Zfywy_Tmfy_Itzlgdpr";
        // This has to happen before the check, because the units found there are replayed together
        // with this same text. SQL*Plus would take the ampersand for a substitution variable. Only
        // the first occurrence is replaced, and a script without one is left as it is.
        if (const std::size_t at = script.find(placeholder); at != std::wstring::npos)
            script.replace(at, placeholder.size(), L"demo");
        const auto checked = testsupport::checkSqlPlusScript(script, {});
        testsupport::EmulatorHooks::get().setHome(path.c_str());
        dbi::Oracle7Driver driver;
        testsupport::SqlPlusLogins logins;
        // The same name as the database file's stem and as the one captureReplayed connects to.
        logins.connectIdentifier = L"replayed";
        for (const auto& [user, password] : kPasswords)
            logins.passwords[transcode::fromUtf8Lenient(user)] = transcode::fromUtf8Lenient(password);
        testsupport::replaySqlPlusScript(script, checked.units, logins, driver);
        return path;
    }();
    return home;
}

// Captures HR and SALES from the replayed database as the given user and checks the catalog mode
// that was chosen. The checks are EXPECT because gtest's fatal assertions need a function
// returning void; the model is therefore returned even after a failed check.
std::unique_ptr<schema::Database> captureReplayed(const std::string& user, bool sysTables, CatalogMode expected)
{
    capture::test::harness();
    const std::filesystem::path& home = replayedHome();
    // Set on each call, since replayedHome sets it only while first building the database and
    // another test may have pointed the emulator elsewhere.
    testsupport::EmulatorHooks::get().setHome(home.c_str());
    auto session = capture::test::openSession("replayed", user, kPasswords.at(user));
    capture::test::CaptureWithLog capture(session.get());
    testsupport::RecordingQuestions questions;
    capture.capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
    capture.capture.setSchemas({sql::Identifier(L"HR"), sql::Identifier(L"SALES")});
    capture.capture.setUseBaseTables(sysTables);
    EXPECT_EQ(capture.capture.captureSchemas(), 0) << capture::test::narrow(capture.log.str());
    EXPECT_EQ(capture.capture.getCatalogMode(), expected);
    EXPECT_TRUE(questions.asked.empty());
    return capture.capture.releaseDatabase();
}

/// The lines of one schema's element in a snapshot document, empty when it has none.
std::string schemaElement(const std::string& document, const std::string& name)
{
    // The closing quote keeps HR from matching a longer name that begins with HR.
    const std::string start = "  <schema name=\"" + name + "\" >\n";
    const std::size_t from = document.find(start);
    if (from == std::string::npos)
        return {};
    const std::size_t to = document.find("  </schema>\n", from);
    // 12 is the length of the closing line: two spaces, nine characters of tag and the newline.
    // Without a closing line the rest of the document is returned.
    return document.substr(from, to == std::string::npos ? std::string::npos : to + 12 - from);
}

TEST(DemoScriptCapture, theDbaViewsTheBaseTablesAndTheUserViewsShowTheSameSchemas)
{
    auto views = captureReplayed("SYSTEM", false, CatalogMode::DbaViews);
    auto tables = captureReplayed("SYSTEM", true, CatalogMode::SysTables);
    // Base tables are requested here too, yet the user views are expected: HR's rights decide, not
    // the flag.
    auto user = captureReplayed("HR", true, CatalogMode::UserViews);
    const std::string viewsDocument = testsupport::snapshotDocument(*views);
    const std::string tablesDocument = testsupport::snapshotDocument(*tables);
    const std::string userDocument = testsupport::snapshotDocument(*user);
    for (const char* schema : {"HR", "SALES"}) {
        SCOPED_TRACE(schema);
        // Without this, a schema absent from both documents would pass, as two empty strings
        // compare equal.
        EXPECT_NE(schemaElement(viewsDocument, schema), "");
        EXPECT_EQ(testsupport::firstDifferingLines(schemaElement(viewsDocument, schema),
                                                   schemaElement(tablesDocument, schema), 12),
                  "");
    }
    // Only HR is compared, because the user views show a user its own schema alone.
    EXPECT_EQ(
        testsupport::firstDifferingLines(schemaElement(viewsDocument, "HR"), schemaElement(userDocument, "HR"), 12),
        "");
}

/// The schema's objects ("table DEPARTMENTS", "sequence EMPLOYEES_SEQ" ...), one a line, in document order.
std::string objectsOf(const std::string& element)
{
    std::string out;
    std::istringstream lines(element);
    std::string line;
    while (std::getline(lines, line)) {
        // Objects sit exactly four spaces deep in the snapshot. Closing tags and deeper lines,
        // such as columns, are skipped.
        if (line.rfind("    <", 0) != 0 || line.rfind("    </", 0) == 0 || line.rfind("     ", 0) == 0)
            continue;
        // For a line starting with four spaces and <table name="ORDERS", the tag ends at 10 and
        // name is at 11. The kind is then the 5 characters from 5, and the value runs from 17 to
        // the quote at 23, giving "table ORDERS".
        const std::size_t tagEnd = line.find(' ', 5);
        const std::size_t name = line.find("name=\"");
        if (tagEnd == std::string::npos || name == std::string::npos)
            continue;
        const std::size_t nameEnd = line.find('"', name + 6);
        out += line.substr(5, tagEnd - 5) + " " + line.substr(name + 6, nameEnd - name - 6) + "\n";
    }
    return out;
}

/// Each dependency of the schema's objects as "table ORDERS: <depends-on ... />", one a line, in document order.
std::string dependenciesOf(const std::string& element)
{
    std::string out;
    std::string object;
    std::istringstream lines(element);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tag = line.find('<');
        // An opening tag at depth four becomes the current object, and the deeper depends-on lines
        // that follow are credited to it until the next one.
        if (tag == 4 && line.compare(4, 2, "</") != 0)
            object = objectsOf(line);
        else if (tag != std::string::npos && line.compare(tag, 11, "<depends-on") == 0)
            out += object.substr(0, object.empty() ? 0 : object.size() - 1) + ": " + line.substr(tag) + "\n";
    }
    return out;
}

// Compares kinds, names and dependencies rather than whole elements. Both lists keep document
// order, so a changed order fails as well.
TEST(DemoScriptCapture, holdsTheObjectsOfTheReviewedSnapshot)
{
    auto views = captureReplayed("SYSTEM", false, CatalogMode::DbaViews);
    const std::string document = testsupport::snapshotDocument(*views);
    const std::string golden = testsupport::readTestFile("demo/demo-dba-views.xml");
    for (const char* schema : {"HR", "SALES"}) {
        SCOPED_TRACE(schema);
        EXPECT_EQ(objectsOf(schemaElement(document, schema)), objectsOf(schemaElement(golden, schema)));
        // Makes sure the snapshot has dependencies in this schema, so that the next comparison is
        // not between two empty lists.
        EXPECT_NE(dependenciesOf(schemaElement(golden, schema)), "");
        EXPECT_EQ(dependenciesOf(schemaElement(document, schema)), dependenciesOf(schemaElement(golden, schema)));
    }
    // The refresh's start time comes back as the script wrote it.
    EXPECT_NE(document.find("start-with-time=\"2010-07-01T22:00:00+00:00\""), std::string::npos);
}

} // namespace
