// The archive writers: the loader folder and the export dump of one fixture, byte for byte, the log of the
// Export-style progress, and the writers' edge cases; every script goes through the SQL*Plus checker.
#include "ArchiveFixture.h"
#include "TestFiles.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/DatabaseLink.h"
#include "schema/NumericDataType.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgHeap.h"
#include "sync/SyncArchive.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ExportDumpWalker.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::delta::test {
namespace sync_archive_writer_test {
namespace {

using odx::test::golden;
using odx::test::readBytes;
using odx::test::ScratchFolder;
using sql::Identifier;
using ::testing::HasSubstr;
using ::testing::Not;

// The log is a wide stream while the golden files are bytes, so the log is converted before the
// two are compared.
std::string utf8(const std::wstring& text)
{
    return transcode::toUtf8Lenient(text);
}

// The way back, for the script checker and the folder argument, which take wide text.
std::wstring wide(const std::string& text)
{
    return transcode::fromUtf8Lenient(text);
}

// Puts a carriage return before every line feed. The input has to hold bare line feeds: an
// existing "\r\n" would become "\r\r\n".
std::string withCrLf(const std::string& text)
{
    std::string result;
    for (const char ch : text) {
        if (ch == '\n')
            result += '\r';
        result += ch;
    }
    return result;
}

void expectCleanScript(const std::string& bytes, const testsupport::SqlPlusCheckOptions& options = {})
{
    const auto result = testsupport::checkSqlPlusScript(wide(bytes), options);
    // A non-fatal check, so a script with problems lists them all and the test still goes on to
    // its other files.
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
}

// Holds one set of models, one scratch folder and the two counts for each test. The derived
// classes differ in the model folder they name, and the tests then compare the written files and
// the log with golden texts.
class SyncArchiveWriterTest : public ::testing::Test {
protected:
    // The default argument makes this the default constructor that TEST_F needs, while a derived
    // class can still pass another model folder.
    explicit SyncArchiveWriterTest(const std::string& models = "archive") : fixture_(models) {}

    std::string file(const char* name) const { return readBytes(folder_.path() / name); }
    std::wstring folder() const { return wide(folder_.path().string()); }

    // Makes a new archive for each call, because an archive object writes just once. It is
    // destroyed on return, before the tests read the files.
    void writeLoader(const SyncArchiveOptions& options, bool translateNewLines = false, bool byteOrderMark = false)
    {
        const auto archive = fixture_.makeArchive(options);
        archive->writeLoaderArchive(errors_, warnings_, folder(), translateNewLines, 65001, byteOrderMark, true);
    }

    ArchiveFixture fixture_;
    ScratchFolder folder_;
    // Starts at -1 so that an expected 0 proves the writer set the value. A writer that merely
    // added to it would come out one short.
    int errors_ = -1;
    int warnings_ = -1;
};

TEST_F(SyncArchiveWriterTest, writesTheLoaderFolder)
{
    writeLoader(ArchiveFixture::options());
    // The unload query that fails its check is counted and reported, and the folder is still
    // written in full.
    EXPECT_EQ(errors_, 1);
    // The database link whose password has to be replaced by a placeholder. In a script this is a
    // warning, while the dump counts the same link as an error.
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(utf8(fixture_.log.str()), golden("archive/loader/log.txt"));
    EXPECT_EQ(file("pre_load.sql"), golden("archive/loader/pre_load.sql"));
    EXPECT_EQ(file("post_load.sql"), golden("archive/loader/post_load.sql"));
    EXPECT_EQ(file("unload.par"), golden("archive/loader/unload.par"));
    testsupport::SqlPlusCheckOptions frame;
    frame.frameRules = true;
    expectCleanScript(file("pre_load.sql"), frame);
    expectCleanScript(file("post_load.sql"), frame);
}

TEST_F(SyncArchiveWriterTest, writesSchemaNamesAsSubstitutionVariables)
{
    SyncArchiveOptions options = ArchiveFixture::options();
    options.substituteSchemaNames = true;
    writeLoader(options);
    EXPECT_EQ(file("pre_load.sql"), golden("archive/substitution/pre_load.sql"));
    EXPECT_EQ(file("post_load.sql"), golden("archive/substitution/post_load.sql"));
    // The same golden file as without substitution: the variables go into the two scripts, and the
    // parameter file keeps the real schema names.
    EXPECT_EQ(file("unload.par"), golden("archive/loader/unload.par"));
    testsupport::SqlPlusCheckOptions substitution;
    // Tells the checker which form of variable to expect in place of an owner name.
    substitution.substitutionTemplate = L"&&%OWNER%_UID.";
    substitution.frameRules = true;
    // SQL*Plus replaces && variables only while define is on, so these scripts must not turn it
    // off.
    substitution.defineStaysOn = true;
    expectCleanScript(file("pre_load.sql"), substitution);
    expectCleanScript(file("post_load.sql"), substitution);
}

// Tests the checker rather than the archive. A clean result in the substitution test means
// something only if the checker does notice this mistake.
TEST(SyncArchiveCheckerTest, findsDefineTurnedOffInAScriptWhoseSubstitutionStaysOn)
{
    std::string script = golden("archive/substitution/pre_load.sql");
    const std::string on = "SET define ON\n";
    // If the golden script had no such line, find() would return npos and replace() would throw,
    // so the test cannot pass on an unchanged script.
    script.replace(script.find(on), on.size(), "SET define OFF\n");
    testsupport::SqlPlusCheckOptions options;
    options.substitutionTemplate = L"&&%OWNER%_UID.";
    options.frameRules = true;
    options.defineStaysOn = true;
    const auto result = testsupport::checkSqlPlusScript(wide(script), options);
    // One wrong setting gives two findings: the SET line itself, and the CONNECT line after it,
    // whose variable would not be replaced.
    EXPECT_THAT(testsupport::describeProblems(result),
                HasSubstr("SET define OFF in a script whose substitution stays on"));
    EXPECT_THAT(testsupport::describeProblems(result), HasSubstr("the CONNECT line runs while define is OFF"));
}

TEST_F(SyncArchiveWriterTest, translatesLineEndsAndWritesAByteOrderMark)
{
    writeLoader(ArchiveFixture::options(), true, true);
    // The expected text is derived from the plain golden file, so the two variants cannot drift
    // apart. The mark comes once, before the first line.
    EXPECT_EQ(file("pre_load.sql"), "\xEF\xBB\xBF" + withCrLf(golden("archive/loader/pre_load.sql")));
    EXPECT_EQ(file("post_load.sql"), "\xEF\xBB\xBF" + withCrLf(golden("archive/loader/post_load.sql")));
    // Neither option touches the parameter file, which keeps its bare line feeds and has no mark.
    EXPECT_EQ(file("unload.par"), golden("archive/loader/unload.par"));
}

TEST_F(SyncArchiveWriterTest, refusesASecondArchive)
{
    const auto archive = fixture_.makeArchive();
    archive->writeLoaderArchive(errors_, warnings_, folder(), false, 65001, false, true);
    // The second call is of the other kind, which shows that the two writers share one limit:
    // after either has run, the object is used up.
    EXPECT_THROW(archive->writeExportArchive(errors_, warnings_, folder_.file("a.par"), folder_.file("a.tmp")),
                 std::logic_error);
}

/// The TABLE lines of a parameter file, each as its fields.
std::vector<std::vector<std::string>> parameterLines(const std::string& bytes)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of a CRLF line, which would otherwise end up in the last
        // field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each tab closes one field and the text after the last tab is added below, so five tabs
        // give six fields. Empty fields are kept, which holds the later ones at their index.
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(line.substr(start));
        lines.push_back(fields);
    }
    return lines;
}

TEST_F(SyncArchiveWriterTest, writesTheExportDumpWithTheRowPositions)
{
    const auto archive = fixture_.makeArchive();
    archive->writeExportArchive(errors_, warnings_, folder_.file("archive.par"), folder_.file("archive.tmp"));
    // The failing unload query, and the link whose password the dump cannot carry.
    EXPECT_EQ(errors_, 2);
    const std::string dump = file("archive.tmp");
    const testsupport::ExportDumpWalker walker(dump);
    // The listing is shown on failure because it tells how far the walker got through the dump.
    EXPECT_TRUE(walker.ok()) << walker.listing();
    EXPECT_EQ(walker.listing(), golden("archive/export/dump.listing"));
    const std::string parameters = file("archive.par");
    EXPECT_EQ(parameters, golden("archive/export/archive.par"));
    // The left-out link's placeholder warning is not given: its statement is not written.
    EXPECT_THAT(utf8(fixture_.log.str()), HasSubstr("Export completed with 2 errors, 0 warnings."));

    // Every position is the offset right after its table's CREATE TABLE statement: the next record after the
    // statement's lines, with no other statement between.
    std::size_t checked = 0;
    const auto& records = walker.records();
    for (const auto& fields : parameterLines(parameters)) {
        // TABLE, position, 0, owner, table and query. The loop uses field 1 as the position and
        // field 4 as the table name, so the count is checked before either is read.
        ASSERT_EQ(fields.size(), 6u);
        const std::size_t position = std::stoul(fields[1]);
        // The offset has to match the start of a record exactly. A position inside a record finds
        // nothing and fails at the assertion below.
        const auto at =
            std::find_if(records.begin(), records.end(), [&](const auto& record) { return record.offset == position; });
        ASSERT_NE(at, records.end()) << fields[4];
        // A reverse iterator made from at points to the record before it, so the search starts
        // with the last line written ahead of the position.
        auto statement = std::make_reverse_iterator(at);
        // Steps back over the continuation lines of a statement to the nearest record that begins
        // with "CREATE ". Calling rfind() with position 0 tests the beginning of the text and
        // nothing else.
        while (statement != records.rend() && statement->text.rfind("CREATE ", 0) != 0)
            ++statement;
        ASSERT_NE(statement, records.rend()) << fields[4];
        // If an index or another table stood between, the search would have stopped at that
        // statement and this comparison would fail.
        EXPECT_EQ(statement->text.rfind("CREATE TABLE \"" + fields[4] + "\"", 0), 0u) << fields[4];
        ++checked;
    }
    // Without the count, an empty parameter file would pass, since the loop body would not run at
    // all.
    EXPECT_EQ(checked, 4u);
}

TEST_F(SyncArchiveWriterTest, raisesAnUnwritableParameterFileWithoutASummary)
{
    const auto archive = fixture_.makeArchive();
    // The scratch folder has no subfolder of that name, so the parameter file cannot be created,
    // while the path of the dump is a good one.
    EXPECT_ANY_THROW(archive->writeExportArchive(errors_, warnings_, folder_.file("missing/archive.par"),
                                                 folder_.file("archive.tmp")));
    // A summary line would make the log read as if the export had come to its end.
    EXPECT_THAT(utf8(fixture_.log.str()), Not(HasSubstr("Export completed")));
    // The dump must be gone as well: without its parameter file it is of no use.
    EXPECT_EQ(folder_.entries(), "");
}

// Exists to name another model folder, since TEST_F builds its fixture without arguments. The
// similar classes below do the same.
class SyncArchiveNoTablesTest : public SyncArchiveWriterTest {
protected:
    SyncArchiveNoTablesTest() : SyncArchiveWriterTest("archive/no_tables") {}
};

TEST_F(SyncArchiveNoTablesTest, writesTheFrameOfAnArchiveWithoutTables)
{
    writeLoader(ArchiveFixture::options());
    EXPECT_EQ(errors_, 0);
    EXPECT_EQ(warnings_, 0);
    EXPECT_EQ(utf8(fixture_.log.str()), golden("archive/no_tables/log.txt"));
    // The closing banner is the last part of the frame, so finding it shows that the script was
    // written to its end although there was nothing to put in it.
    EXPECT_THAT(file("pre_load.sql"), HasSubstr("E N D   O F   P R E - L O A D   D D L"));
    EXPECT_THAT(file("post_load.sql"), HasSubstr("E N D   O F   P O S T - L O A D   D D L"));
    EXPECT_EQ(file("unload.par"), "");
}

// With a single table the log has to say "1 table", a form that the larger models do not reach.
class SyncArchiveOneTableTest : public SyncArchiveWriterTest {
protected:
    SyncArchiveOneTableTest() : SyncArchiveWriterTest("archive/one_table") {}
};

TEST_F(SyncArchiveOneTableTest, countsInTheSingularAndWritesALongNameWhole)
{
    writeLoader(ArchiveFixture::options());
    EXPECT_EQ(utf8(fixture_.log.str()), golden("archive/one_table/log.txt"));
}

class SyncArchiveBadNameTest : public SyncArchiveWriterTest {
protected:
    /// SCOTT."BAD<tab>NAME", in both models so that its rows would be unloaded.
    void addTableWithATabInItsName()
    {
        // Has to run before the archive is made, so that the comparison sees the table on both
        // sides.
        for (schema::Database* model : {&fixture_.models().workingDatabase(), &fixture_.models().referenceDatabase()}) {
            schema::Table* bad = model->createTable(Identifier(L"SCOTT"), Identifier(L"BAD\tNAME"));
            bad->setOrganization(new schema::TableOrgHeap());
            bad->addColumn(new schema::TableColumn(
                bad, Identifier(L"ID"), new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true));
        }
    }
};

// A table name that no script can hold leaves that table out, named in a warning, and the rest is written.
TEST_F(SyncArchiveBadNameTest, leavesOutATableWhoseNameHoldsAControlCharacter)
{
    addTableWithATabInItsName();
    writeLoader(ArchiveFixture::options());
    // The fixture's own error and warning, and the left-out table's warning.
    EXPECT_EQ(errors_, 1);
    // One more warning than the plain fixture gives, while the error count stays the same: leaving
    // a table out is not an error.
    EXPECT_EQ(warnings_, 2);
    const std::string log = utf8(fixture_.log.str());
    // The name is shown with <U+0009> in place of the tab, and DEPT follows as usual, so the
    // writer goes on with the next table.
    EXPECT_THAT(log,
                HasSubstr(". exporting                BAD<U+0009>NAME           - LEFT OUT\n"
                          "WARNING: Table \"SCOTT\".\"BAD<U+0009>NAME\" left out: a name holds a control character.\n"
                          ". exporting                           DEPT           - OK\n"));
    EXPECT_THAT(log, Not(HasSubstr("BAD\tNAME")));
    const std::string preLoad = file("pre_load.sql");
    // The script itself also says what it lacks. The check at the end shows that this note does
    // not upset SQL*Plus.
    EXPECT_THAT(preLoad, HasSubstr("Table \"SCOTT\".\"BAD<U+0009>NAME\" left out"));
    EXPECT_THAT(preLoad, HasSubstr("CREATE TABLE DEPT"));
    // No rows are unloaded for a table that the script does not create. A raw tab in the name
    // would also split the line into one field too many.
    EXPECT_THAT(file("unload.par"), Not(HasSubstr("BAD")));
    testsupport::SqlPlusCheckOptions frame;
    frame.frameRules = true;
    expectCleanScript(preLoad, frame);
    expectCleanScript(file("post_load.sql"), frame);
}

TEST_F(SyncArchiveBadNameTest, leavesATableWhoseNameHoldsAControlCharacterOutOfTheDump)
{
    addTableWithATabInItsName();
    const auto archive = fixture_.makeArchive();
    archive->writeExportArchive(errors_, warnings_, folder_.file("archive.par"), folder_.file("archive.tmp"));
    EXPECT_EQ(errors_, 2);
    // The plain dump of this fixture has no warnings, so this one belongs to the left-out table.
    EXPECT_EQ(warnings_, 1);
    EXPECT_THAT(
        utf8(fixture_.log.str()),
        HasSubstr("WARNING: Table \"SCOTT\".\"BAD<U+0009>NAME\" left out: a name holds a control character.\n"));
    const testsupport::ExportDumpWalker walker(file("archive.tmp"));
    EXPECT_TRUE(walker.ok()) << walker.listing();
    // The same golden files as for the fixture without the bad table: it leaves no trace in the
    // dump, and the row positions of the other tables do not move.
    EXPECT_EQ(walker.listing(), golden("archive/export/dump.listing"));
    EXPECT_EQ(file("archive.par"), golden("archive/export/archive.par"));
}

class SyncArchiveChangesTest : public SyncArchiveWriterTest {
protected:
    SyncArchiveChangesTest() : SyncArchiveWriterTest("archive/changes") {}
};

TEST_F(SyncArchiveChangesTest, keepsALinkPasswordToItsOwnerAndWarnsOfALeftOutView)
{
    writeLoader(ArchiveFixture::options());
    EXPECT_EQ(errors_, 0);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(utf8(fixture_.log.str()), golden("archive/changes/log.txt"));
    EXPECT_EQ(file("pre_load.sql"), golden("archive/changes/pre_load.sql"));
    struct stat info {};
    ASSERT_EQ(::stat((folder_.path() / "pre_load.sql").c_str(), &info), 0);
    // The script holds the link's password in clear text, so only its owner may read or write it.
    // The mask keeps the nine permission bits and drops the file type.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The log is passed around more freely than the script, so the password must not appear in it.
    EXPECT_THAT(utf8(fixture_.log.str()), Not(HasSubstr("tiger")));
    testsupport::SqlPlusCheckOptions frame;
    frame.frameRules = true;
    expectCleanScript(file("pre_load.sql"), frame);
}

TEST_F(SyncArchiveChangesTest, keepsTheDumpWithALinkPasswordToItsOwner)
{
    const auto archive = fixture_.makeArchive();
    archive->writeExportArchive(errors_, warnings_, folder_.file("archive.par"), folder_.file("archive.tmp"));
    const testsupport::ExportDumpWalker walker(file("archive.tmp"));
    // The statement needs the password to create the link again. Finding it here also proves that
    // the permission check below is made on a file that does hold it.
    EXPECT_THAT(walker.listing(), HasSubstr("IDENTIFIED BY \"tiger\""));
    struct stat info {};
    ASSERT_EQ(::stat((folder_.path() / "archive.tmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_THAT(utf8(fixture_.log.str()), Not(HasSubstr("tiger")));
}

class SyncArchivePartitionedTest : public SyncArchiveWriterTest {
protected:
    SyncArchivePartitionedTest() : SyncArchiveWriterTest("archive/partitioned") {}
};

// With pretty printing off no clause of a partitioned table or of its local index starts a line of its own.
TEST_F(SyncArchivePartitionedTest, writesEachPartitionedStatementOnOneLineOfTheDump)
{
    const auto archive = fixture_.makeArchive();
    archive->writeExportArchive(errors_, warnings_, folder_.file("archive.par"), folder_.file("archive.tmp"));
    EXPECT_EQ(errors_, 0);
    const testsupport::ExportDumpWalker walker(file("archive.tmp"));
    EXPECT_TRUE(walker.ok()) << walker.listing();
    // The walker lists each line of a statement as a record of its own, so an unwanted line break
    // in a clause would show up as an extra entry.
    EXPECT_EQ(walker.listing(), golden("archive/partitioned/dump.listing"));
}

class SyncArchiveLinkWithoutPasswordTest : public SyncArchiveWriterTest {
protected:
    SyncArchiveLinkWithoutPasswordTest() : SyncArchiveWriterTest("archive/link_without_password") {}
};

// A password the model lacks, and one that cannot stand as a quoted identifier, both take the placeholder.
TEST(SyncArchiveLinkPlaceholderTest, asksForThePasswordWithDefineOnInTheLoaderScript)
{
    // The empty text stands for a password that is not known, and U+0085 is a control character
    // that a quoted identifier cannot hold. Both rounds must give the same script.
    for (const wchar_t* password : {L"", L"ti\u0085ger"}) {
        // Made anew in each round, because the password is changed in the model and has to be in
        // place before the archive is made.
        ArchiveFixture fixture("archive/link_without_password");
        schema::Schema* scott = fixture.models().referenceDatabase().getSchema(Identifier(L"SCOTT"));
        ASSERT_NE(scott, nullptr);
        // Takes the first link, so the model folder has to hold at least one for SCOTT.
        scott->getDatabaseLinks().begin()->second->setPassword(password);
        ScratchFolder folder;
        int errors = -1;
        int warnings = -1;
        fixture.makeArchive()->writeLoaderArchive(errors, warnings, wide(folder.path().string()), false, 65001, false,
                                                  true);
        EXPECT_EQ(errors, 0);
        const std::string script = readBytes(folder.path() / "pre_load.sql");
        // The password is printed on failure to tell which of the two rounds went wrong.
        EXPECT_EQ(script, golden("archive/link_without_password/pre_load.sql")) << utf8(password);
        testsupport::SqlPlusCheckOptions frame;
        frame.frameRules = true;
        expectCleanScript(script, frame);
    }
}

TEST_F(SyncArchiveLinkWithoutPasswordTest, leavesTheLinkOutOfTheDumpAsAnError)
{
    const auto archive = fixture_.makeArchive();
    archive->writeExportArchive(errors_, warnings_, folder_.file("archive.par"), folder_.file("archive.tmp"));
    // A script can ask for the password when it runs, but a dump cannot, so the link is lost and
    // counts as an error.
    EXPECT_EQ(errors_, 1);
    const testsupport::ExportDumpWalker walker(file("archive.tmp"));
    EXPECT_TRUE(walker.ok()) << walker.listing();
    // No placeholder may slip into the dump, where it would be taken as the literal password.
    EXPECT_THAT(walker.listing(), Not(HasSubstr("&")));
    EXPECT_THAT(walker.listing(), Not(HasSubstr("DATABASE LINK")));
    EXPECT_THAT(utf8(fixture_.log.str()),
                HasSubstr(". REMOTE\nDatabase link \"SCOTT\".\"REMOTE\" left out: its password cannot be written "
                          "into the dump.\n"));
    EXPECT_THAT(utf8(fixture_.log.str()), HasSubstr("Export completed with 1 error, 0 warnings."));
}

// Define is ON for a link that asks for its password: the link alone is left out, named in a warning.
TEST(SyncArchiveLinkRefusalTest, leavesOutALinkWhoseOtherTextsHoldAnAmpersandWhereDefineIsOn)
{
    ArchiveFixture fixture("archive/link_without_password");
    schema::Schema* scott = fixture.models().referenceDatabase().getSchema(Identifier(L"SCOTT"));
    ASSERT_NE(scott, nullptr);
    // While define is on, SQL*Plus would read &x as a variable and change the host name, so this
    // link cannot be written as it stands.
    scott->getDatabaseLinks().begin()->second->setHost(L"remote&x");
    const auto archive = fixture.makeArchive();
    ScratchFolder folder;
    int errors = 0;
    int warnings = 0;
    // The refusal must stay inside the writer: one bad link is no reason to give up the whole
    // archive.
    ASSERT_NO_THROW(
        archive->writeLoaderArchive(errors, warnings, wide(folder.path().string()), false, 65001, false, true));
    EXPECT_EQ(errors, 0);
    // The warning for the left-out link is the only one. As its statement is not written, there is
    // no placeholder to warn of as well.
    EXPECT_EQ(warnings, 1);
    const std::string preLoad = readBytes(folder.path() / "pre_load.sql");
    EXPECT_THAT(preLoad, Not(HasSubstr("remote&x")));
    EXPECT_THAT(preLoad, Not(HasSubstr("DATABASE LINK")));
    EXPECT_THAT(utf8(fixture.log.str()), HasSubstr("WARNING: Database link \"SCOTT\".\"REMOTE\" left out: "));
}

class SyncArchiveColumnlessViewTest : public SyncArchiveWriterTest {
protected:
    SyncArchiveColumnlessViewTest() : SyncArchiveWriterTest("archive/columnless_view") {}
};

TEST_F(SyncArchiveColumnlessViewTest, writesNoEmptyColumnListIntoTheDump)
{
    const auto archive = fixture_.makeArchive();
    archive->writeExportArchive(errors_, warnings_, folder_.file("archive.par"), folder_.file("archive.tmp"));
    const testsupport::ExportDumpWalker walker(file("archive.tmp"));
    EXPECT_TRUE(walker.ok()) << walker.listing();
    // AS follows the name directly. An empty pair of brackets between them would not be valid SQL.
    EXPECT_THAT(walker.listing(), HasSubstr(" LINE CREATE OR REPLACE FORCE VIEW \"V\" AS \n"));
}

TEST(SyncArchiveFailureTest, leavesNoFileOfAnArchiveThatFailsPartWay)
{
    // Supplies the log and the connection. The tables come from the separate models below, which
    // can be given a faulty column without touching the shared ones.
    ArchiveFixture fixture;
    testsupport::DeltaFixture models;
    auto [working, reference] = models.bothTables(Identifier(L"SCOTT"), Identifier(L"GOOD"), {L"ID"});
    models.working().column(*working, Identifier(L"C"),
                            new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    models.reference().column(*reference, Identifier(L"C"),
                              new schema::NumericDataType(schema::datatype::kNumber, 12, 0, {}), true);
    // A column without a data type stops the writer where the CREATE TABLE writes it.
    models.reference().column(models.reference().table(Identifier(L"SCOTT"), Identifier(L"BAD"), {L"ID"}),
                              Identifier(L"OBJ"), nullptr, true);
    const schema::DdlOptions ddlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper);
    const DatabaseDelta* delta = models.compare();
    ASSERT_NE(delta, nullptr);
    SyncArchive archive(fixture.log, fixture.connection(), L"10.2.0.4.0", *delta, nullptr, ddlOptions,
                        ArchiveFixture::options());
    ScratchFolder folder;
    int errors = 0;
    int warnings = 0;
    // The exception has to reach the caller, in contrast to a bad name or link, which is left out
    // with a warning.
    EXPECT_THROW(archive.writeLoaderArchive(errors, warnings, wide(folder.path().string()), false, 65001, false, true),
                 std::runtime_error);
    // Files begun before the failure are removed, so nobody can mistake half an archive for a
    // whole one.
    EXPECT_EQ(folder.entries(), "");
}

TEST(SyncArchiveBannerTest, boxesTheTitleAndCountsInTheSingular)
{
    // The border is two dashes wider than the title, one for the blank on each side: "ab" gives
    // four.
    EXPECT_EQ(SyncArchive::makeBanner(L"ab"), L"+----+\n| ab |\n+----+\n");
    std::wostringstream counts;
    // Writes the number, a blank and the noun, with an "s" unless the number is 1, so 0 takes the
    // plural. It adds no blank at the end, which is why the test puts one in between.
    SyncArchive::writeCount(counts, 1, L"table");
    counts << L' ';
    SyncArchive::writeCount(counts, 0, L"table");
    EXPECT_EQ(counts.str(), L"1 table 0 tables");
}

} // namespace
} // namespace sync_archive_writer_test
} // namespace orvo::delta::test
