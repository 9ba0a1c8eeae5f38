// The DDL update script of a small comparison: its file, its encoding, its warnings and its failures.
#include "compare_ui/SyncScriptWriter.h"
#include "app/AppContext.h"
#include "app/FileUtils.h"
#include "app/TApplicationSettings.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/ForeignKey.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FileFaults.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace orvo::test {
namespace {

using sql::Identifier;
namespace fs = std::filesystem;

// Drives CreateDdlUpdateScript on comparisons of one or two tables and checks the returned
// outcome, the bytes on disk, the log and the messages shown. The fixture owns a context with a
// fake message service; addedTable and systemNamedKey fill the shared delta fixture and compare
// it, and the result goes to the writer together with the shared request and log. Tests therefore
// change the request or the settings first, and where a message box is due they call expect before
// the write that raises it.
std::string readBytes(const std::wstring& path)
{
    // Binary mode keeps CR LF and the byte order mark as stored. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(toLocalPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SyncScriptWriterTest : public testing::Test {
protected:
    SyncScriptWriterTest()
    {
        // The settings get a folder of their own, apart from the scripts, so counting the entries
        // of the script folder sees nothing the settings leave on disk.
        context.settings =
            std::make_unique<TApplicationSettings>(folder.path().toStdString(), L"/opt/orvo/", L"1.0.45", settingsLog);
        auto fake = std::make_unique<FakeMessageService>();
        messages = fake.get();
        context.messages = std::move(fake);
        request.path = tmp() + L"/plan.sql";
    }

    std::wstring tmp() const { return scripts.path().toStdWString(); }

    /// The reference adds S.T (ID, NAME).
    const delta::DatabaseDelta& addedTable(const wchar_t* name = L"T")
    {
        // Both sides get schema S, so the table is the only difference and the script has to
        // create it in a schema that already exists.
        delta.working().schema(Identifier(L"S"));
        delta.reference().schema(Identifier(L"S"));
        delta.reference().table(Identifier(L"S"), Identifier(name), {L"ID", L"NAME"});
        return *delta.compare();
    }

    /// The system-named key of S.C is enabled; the reference names it differently.
    const delta::DatabaseDelta& systemNamedKey()
    {
        auto [wp, rp] = delta.bothTables(Identifier(L"S"), Identifier(L"P"), {L"ID"});
        schema::PrimaryKey& wk = delta.working().primaryKey(*wp, Identifier(L"PK_P"), {L"ID"});
        schema::PrimaryKey& rk = delta.reference().primaryKey(*rp, Identifier(L"PK_P"), {L"ID"});
        auto [w, r] = delta.bothTables(Identifier(L"S"), Identifier(L"C"), {L"ID", L"P"});
        const auto key = [](schema::Table& table, const wchar_t* name, schema::PrimaryKey& parent, bool enabled) {
            auto fk = std::make_unique<schema::ForeignKey>(&table, Identifier(name), true, enabled, 0, enabled, false,
                                                           false, 0, 0, 0);
            fk->addColumn(L"P");
            // The parent is given the raw pointer before release() empties the unique_ptr; after
            // that line fk.get() would be null.
            parent.addReferencingKey(fk.get());
            table.addForeignKey(fk.release());
        };
        // The tables and primary keys match on both sides. The foreign keys differ in name and in
        // the enabled flag, so the script must change a key known only by its generated name.
        key(*w, L"SYS_C0005", wk, false);
        key(*r, L"SYS_C0777", rk, true);
        return *delta.compare();
    }

    SyncOutcome write(const delta::DatabaseDelta& d) { return CreateDdlUpdateScript(context, d, 0, request, log); }

    QTemporaryDir folder;
    QTemporaryDir scripts;
    std::wostringstream settingsLog;
    AppContext context;
    FakeMessageService* messages = nullptr;
    testsupport::DeltaFixture delta;
    SyncScriptRequest request;
    std::wostringstream log;
};

TEST_F(SyncScriptWriterTest, writesAScriptThatSqlPlusRunsAsWrittenAndLogsIt)
{
    request.validationSection = true;
    ASSERT_EQ(write(addedTable()), SyncOutcome::Written);
    EXPECT_TRUE(messages->shown().empty());
    const std::string bytes = readBytes(request.path);
    ASSERT_FALSE(bytes.empty());
    // With position 0, rfind can match only at the very start, so this asks whether the file
    // begins with the mark.
    EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "no byte order mark without the setting";
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    // Compares the first LF with the first CR LF: in "ab\r\n" they are at 3 and 2. A bare LF ahead
    // of that pair would give a smaller position and fail.
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1) << "every line ends in CR LF";
    const std::wstring copyright = context.versionInfo.getLegalCopyright();
    if (!copyright.empty()) {
        EXPECT_NE(transcode::fromUtf8Lenient(bytes).find(copyright), std::wstring::npos);
    }
    const std::wstring text = transcode::fromUtf8Lenient(bytes);
    testsupport::SqlPlusCheckOptions check;
    check.frameRules = true;
    check.wholeScript = true;
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(text, check);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    const std::wstring logged = log.str();
    const std::wstring tail = L"[ DDL script \"" + request.path + L"\" created successfully ]\n\n";
    // Guards the subtraction below: with a log shorter than the tail the unsigned difference would
    // wrap and substr would throw.
    ASSERT_GE(logged.size(), tail.size());
    EXPECT_EQ(logged.substr(logged.size() - tail.size()), tail);
    EXPECT_EQ(fs::status(toLocalPath(request.path)).permissions() & fs::perms::group_read, fs::perms::group_read);
}

TEST_F(SyncScriptWriterTest, byteOrderMarkLineEndsAndOwnerOnlyFollowTheSettings)
{
    // The fields up to linkPasswords are inputs, and crLf is also the expected line end. The
    // expected mark has its own field because code page 1252 gets none even with bomSetting on.
    struct Case {
        const char* name;
        unsigned codePage;
        bool bomSetting;
        bool crLf;
        bool linkPasswords;
        bool bom;
    };
    const Case cases[] = {
        {"utf8WithBom", 65001, true, true, false, true},
        {"singleByteNeverBom", 1252, true, false, false, false},
        {"utf8LfOwnerOnly", 65001, false, false, true, false},
    };
    const delta::DatabaseDelta& d = addedTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.settings->setAddBOMtoScripts(c.bomSetting);
        context.settings->setNLTranslationForScripts(c.crLf);
        request.codePage = c.codePage;
        request.script.dbLinkPasswords = c.linkPasswords;
        // The name is widened char by char, which suits its ASCII letters. A file per case keeps
        // the bytes and permissions of an earlier case out of the checks.
        request.path = tmp() + L"/" + std::wstring(c.name, c.name + std::strlen(c.name)) + L".sql";
        ASSERT_EQ(CreateDdlUpdateScript(context, d, 0, request, log), SyncOutcome::Written);
        const std::string bytes = readBytes(request.path);
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.bom);
        EXPECT_EQ(bytes.find("\r\n") != std::string::npos, c.crLf);
        struct stat info {};
        ASSERT_EQ(::stat(toLocalPath(request.path).c_str(), &info), 0);
        if (c.linkPasswords) {
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(SyncScriptWriterTest, generatedNamesWarnOnlyWithTheOption)
{
    const delta::DatabaseDelta& d = systemNamedKey();
    messages->expect(mbOK);
    ASSERT_EQ(write(d), SyncOutcome::Written);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text,
              L"Some DDL statements were generated that are valid only when executed against the working database.\n"
              L"These statements reference objects with system generated names and consequently are not portable.");
    EXPECT_EQ(messages->shown()[0].buttons, static_cast<unsigned>(mbOK | mbHelp));
    EXPECT_EQ(messages->shown()[0].helpContext, 311);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Warning);

    request.warnOnNonPortable = false;
    ASSERT_EQ(write(d), SyncOutcome::Written);
    // The fake keeps its messages across writes, so a count still at 1 means the second write
    // showed none.
    EXPECT_EQ(messages->shown().size(), 1u);
}

TEST_F(SyncScriptWriterTest, aCharacterTheCodePageLacksWarns)
{
    request.codePage = 1252;
    messages->expect(mbOK);
    // U+0416 is a Cyrillic letter that Windows-1252 cannot hold. The outcome is still Written: the
    // loss is reported as a warning and does not stop the script.
    ASSERT_EQ(write(addedTable(L"T\x0416")), SyncOutcome::Written);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].helpContext, 520);
    EXPECT_EQ(messages->shown()[0].text, L"At least one character was unable to be represented in the Windows's "
                                         L"character set.  The script may be invalid.");
}

TEST_F(SyncScriptWriterTest, aReadOnlyFolderIsRefusedWithTheSystemsReason)
{
    const testsupport::PermissionsHold permissions;
    const std::string folder = toLocalPath(tmp() + L"/readonly");
    fs::create_directories(folder);
    // Without the write bit the folder can be entered and listed, but no file can be created in
    // it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    request.path = tmp() + L"/readonly/plan.sql";
    messages->expect(mbOK);
    EXPECT_EQ(write(addedTable()), SyncOutcome::Failed);
    // Write access comes back before the ASSERT below, which leaves the test at once when it fails
    // and would skip any later cleanup.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_NE(messages->shown()[0].text.find(L"Permission denied"), std::wstring::npos) << messages->shown()[0].text;
}

TEST_F(SyncScriptWriterTest, anUnwritableTargetLeavesNoFileAndLogsTheIoError)
{
    // A regular file stands where the target path needs a folder, so opening plan.sql beneath it
    // fails with "Not a directory" whatever the permissions are.
    std::ofstream(toLocalPath(tmp() + L"/file")) << "x";
    request.path = tmp() + L"/file/plan.sql";
    messages->expect(mbOK);
    EXPECT_EQ(write(addedTable()), SyncOutcome::Failed);
    ASSERT_EQ(messages->shown().size(), 1u);
    const std::wstring& text = messages->shown()[0].text;
    EXPECT_EQ(text.rfind(L"Error creating DDL script file \"" + request.path + L"\".\n", 0), 0u) << text;
    EXPECT_NE(text.find(L"Not a directory"), std::wstring::npos) << "the system's reason: " << text;
    EXPECT_EQ(messages->shown()[0].helpContext, 312);
    const std::wstring logged = log.str();
    // The log's last line gives the reason too.
    const std::wstring tail = L": Not a directory ]\n\n";
    ASSERT_GE(logged.size(), tail.size());
    EXPECT_EQ(logged.substr(logged.size() - tail.size()), tail);
    EXPECT_NE(logged.find(L"[ Script creation failed due to I/O error: Unable to open file \""), std::wstring::npos);
    EXPECT_EQ(readBytes(tmp() + L"/file"), "x");
    // Anything the failed write left beside the regular file would raise this count above 1.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(toLocalPath(tmp())))
        ++entries;
    EXPECT_EQ(entries, 1u) << "the regular file and nothing else";
}

} // namespace
} // namespace orvo::test
