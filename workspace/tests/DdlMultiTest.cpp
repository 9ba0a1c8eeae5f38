// The DDL archive: file names, the folder layout against a golden listing, and the worker's outcomes.
#include "workspace/DdlMulti.h"
#include "app/ProgressThread.h"
#include "app/TProgressForm.h"
#include "app/UiException.h"
#include "foundation/sql/Identifier.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SampleModel.h"
#include "testsupport/TestData.h"
#include "workspace/DdlGenMulti.h"
#include "workspace/TDbViewFrame.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::DdlMulti;
using orvo::encodeFileName;

// One row of the escaping table: the test suffix, the raw identifier and the file name it must
// become.
struct EncodeCase {
    // Becomes the last part of the test's name, which GoogleTest requires to be unique in the
    // suite and made of letters, digits or underscores.
    const char* name;
    std::wstring identifier;
    std::wstring encoded;
};

class EncodeFileName : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeFileName, escapesWhatCouldLeaveOrMergeANameAndKeepsTheRest)
{
    EXPECT_EQ(encodeFileName(GetParam().identifier), GetParam().encoded);
}

// A lower-case letter keeps its place behind a tilde, so Scott and SCOTT stay apart on file
// systems that ignore case. Listed punctuation becomes a tilde and one character: "/" gives ~B, so
// A/B turns into A~BB, and ".." gives ~A~A, which can't name the parent folder. The tilde itself
// becomes ~R. Other characters are written as a decimal code between tildes, by UTF-16 unit:
// U+1F600 is the pair 55357 and 56832 even where wchar_t holds it in one element.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeFileName,
    testing::Values(EncodeCase{"mixedCase", L"Scott", L"S~c~o~t~t"}, EncodeCase{"upperCase", L"SCOTT", L"SCOTT"},
                    EncodeCase{"dollar", L"ORDERS$HIST", L"ORDERS$HIST"}, EncodeCase{"slash", L"A/B", L"A~BB"},
                    EncodeCase{"point", L"V.1", L"V~A1"}, EncodeCase{"underscore", L"P_1", L"P_1"},
                    EncodeCase{"accented", L"\u00e9", L"~233~"},
                    EncodeCase{"supplementary", L"\U0001F600", L"~55357~~56832~"}, EncodeCase{"parent", L"..", L"~A~A"},
                    EncodeCase{"control", L"A\tB", L"A~9~B"}, EncodeCase{"del", L"\x7f", L"\x7f"},
                    EncodeCase{"kept", L" #$-09AZ_", L" #$-09AZ_"},
                    EncodeCase{"table", L"!\"%&'()*+,./:;<=>?@[\\]^`{|}~",
                               L"~0~1~2~3~4~5~6~7~8~9~A~B~C~D~E~F~G~H~I~J~K~L~M~N~O~P~Q~R"}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

// Only objectFileName escapes its name. joinFileName leaves the lower-case "synonyms" as it is,
// and an empty extension also drops the dot.
TEST(ObjectFileName, joinsTheEncodedNameWithTheExtensionAndDefaultsToSql)
{
    EXPECT_EQ(orvo::objectFileName(orvo::sql::Identifier(L"Emp"), L"pks"), L"E~m~p.pks");
    EXPECT_EQ(orvo::objectFileName(orvo::sql::Identifier(L"EMP")), L"EMP.sql");
    EXPECT_EQ(orvo::joinFileName(L"synonyms", L""), L"synonyms");
    EXPECT_EQ(orvo::joinFileName(L"synonyms", L"sql"), L"synonyms.sql");
}

// Reads in binary mode so that line endings count in the comparison. A file that can't be opened
// gives an empty string, not an error.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Every file below the folder with its size, and every folder, relative and sorted; "/" after a folder.
std::string listing(const fs::path& root, bool withSizes = true)
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory())
            lines.push_back(relative + "/");
        else
            lines.push_back(withSizes ? relative + " " + std::to_string(entry.file_size()) : relative);
    }
    // The directory iterator promises no order, so sorting is what makes the text comparable. The
    // order is by byte: "~" comes after the capitals, which puts SYS/ before S~c~o~t~t/.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Gives each test its own empty archive folder inside a temporary directory, which is deleted with
// the fixture.
class ArchiveWriter : public testing::Test {
protected:
    fs::path root() const { return fs::path(folder.path().toStdString()) / "archive"; }

    void SetUp() override { fs::create_directory(root()); }

    // Runs the writer directly on the calling thread, without the worker or its dialog, and uses a
    // new DdlMulti for each call.
    void write(const orvo::schema::Database& database, orvo::schema::DdlContentMask mask = orvo::kDdlArchiveMask)
    {
        DdlMulti writer;
        writer.writeArchive(database, mask, root());
    }

    QTemporaryDir folder;
};

TEST_F(ArchiveWriter, writesTheSampleModelAsTheGoldenListingAndFiles)
{
    const auto model = orvo::testsupport::buildSampleModel();
    // The working directory belongs to the whole process, so the writer has to leave it as it
    // found it.
    const fs::path before = fs::current_path();
    write(*model);
    EXPECT_EQ(fs::current_path(), before);
    // The listing holds sizes, so a change in the length of any generated file breaks it. A change
    // that keeps the length shows only in the three files compared by content below.
    EXPECT_EQ(listing(root()), orvo::testsupport::readTestFile("archive/sample-listing.txt"));
    EXPECT_EQ(readFile(root() / "SCOTT/tables/EMP.sql"), orvo::testsupport::readTestFile("archive/SCOTT-EMP.sql"));
    EXPECT_EQ(readFile(root() / "PUBLIC/synonyms.sql"), orvo::testsupport::readTestFile("archive/PUBLIC-synonyms.sql"));
    EXPECT_EQ(readFile(root() / "SCOTT/database links/REMOTE.sql"),
              orvo::testsupport::readTestFile("archive/SCOTT-REMOTE.sql"));
}

/// Names that need escaping, a schema without synonyms, and a database and a table trigger in one schema.
std::unique_ptr<orvo::schema::Database> namesModel()
{
    orvo::testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.database().setServerVersion(L"10.2.0.4.0");
    const orvo::sql::Identifier scott(L"Scott");
    builder.schema(scott);
    builder.schema(orvo::sql::SYS());
    builder.table(scott, L"ORDERS$HIST", {L"ID"});
    builder.table(scott, L"A/B", {L"ID"});
    builder.view(scott, L"V.1", L"SELECT 1 ID FROM DUAL", {L"ID"});
    builder.database().createProcedure(scott, L"P_1");
    // No schema is named here; the expected listing places this trigger under SYS, next to the
    // table trigger AUD_BIU.
    builder.databaseTrigger(L"DB_STARTUP");
    builder.tableTrigger(builder.table(orvo::sql::SYS(), L"AUD", {L"ID"}), L"AUD_BIU");
    // A schema without objects still gets its folder in the archive.
    builder.schema(L"EMPTY");
    return builder.release();
}

TEST_F(ArchiveWriter, escapesNamesAndPutsEveryTriggerOfASchemaInItsTriggersFolder)
{
    write(*namesModel());
    EXPECT_EQ(listing(root(), false), "EMPTY/\n"
                                      "SYS/\n"
                                      "SYS/tables/\n"
                                      "SYS/tables/AUD.sql\n"
                                      "SYS/triggers/\n"
                                      "SYS/triggers/AUD_BIU.sql\n"
                                      "SYS/triggers/DB_STARTUP.sql\n"
                                      "S~c~o~t~t/\n"
                                      "S~c~o~t~t/program units/\n"
                                      "S~c~o~t~t/program units/P_1.prc\n"
                                      "S~c~o~t~t/tables/\n"
                                      "S~c~o~t~t/tables/A~BB.sql\n"
                                      "S~c~o~t~t/tables/ORDERS$HIST.sql\n"
                                      "S~c~o~t~t/views/\n"
                                      "S~c~o~t~t/views/V~A1.sql\n");
    // The trigger's text belongs only in the triggers folder. The listing above has already proved
    // that this file exists, which matters because a missing file would read as empty and pass as
    // well.
    EXPECT_EQ(readFile(root() / "SYS/tables/AUD.sql").find("TRIGGER"), std::string::npos);
}

TEST_F(ArchiveWriter, reportsEachChangeOfTheWholePercentageOfTheCountedWeights)
{
    const auto model = orvo::testsupport::buildSampleModel();
    DdlMulti writer;
    std::vector<unsigned> percents;
    // The lambda captures nothing; the vector reaches it through the untyped context pointer, so
    // the cast must match the type passed as the last argument.
    writer.setProgressCallback(
        [](void* context, unsigned percent) {
            static_cast<std::vector<unsigned>*>(context)->push_back(percent);
            return false;
        },
        &percents);
    writer.writeArchive(*model, orvo::kDdlArchiveMask, root());
    // Links 2 x 20, synonyms 3 x 1, a directory and a library 50 each, sequences 2 x 25, a cluster 35, tables
    // 6 x 100, a view and a materialized view 50 each, a function and a procedure 100 each, a package and a type
    // 300 each, four triggers 70 each; the 100 per schema is added as written but not counted.
    EXPECT_EQ(writer.getProgressTotal(), 2008U);
    // The expected figure takes 100 off the counted total and adds 100 for each of four schemas:
    // 1908 + 400 = 2308.
    EXPECT_EQ(writer.getProgressDone(), 2008U - 100U + 4U * 100U);
    // Without a report the loop below would pass without checking anything, and back() on an empty
    // vector is undefined.
    ASSERT_FALSE(percents.empty());
    // Strictly rising values show that a report comes only when the whole percentage changes, not
    // once per object.
    for (std::size_t index = 1; index < percents.size(); ++index)
        EXPECT_LT(percents[index - 1], percents[index]);
    // 230800 / 2008 truncates to 114, so the last report lies above 100: the writer passes the
    // percentage on unclamped, and a receiver has to cope with that.
    EXPECT_EQ(percents.back(), 2308U * 100U / 2008U);
}

TEST_F(ArchiveWriter, writesEmptySchemaFoldersAndNoProgressForAModelWithoutObjects)
{
    orvo::testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.schema(L"A");
    builder.schema(L"B");
    // A schema marked as referenced gets no folder, unlike the equally empty A and B.
    builder.schema(L"R", orvo::schema::Schema::kReferenced);
    DdlMulti writer;
    int calls = 0;
    writer.setProgressCallback(
        [](void* context, unsigned) {
            ++*static_cast<int*>(context);
            return true;
        },
        &calls);
    writer.writeArchive(builder.database(), orvo::kDdlArchiveMask, root());
    EXPECT_EQ(listing(root()), "A/\nB/\n");
    // The 100 added for each written schema must not lead to a report when no object has been
    // counted.
    EXPECT_EQ(calls, 0);
}

TEST_F(ArchiveWriter, aSecondRunReplacesTheFilesOfObjectsAndKeepsThoseOfObjectsGone)
{
    const auto model = orvo::testsupport::buildSampleModel();
    write(*model);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // second run starts.
    std::ofstream(root() / "SCOTT/tables/EMP.sql", std::ios::binary) << "old";
    std::ofstream(root() / "SCOTT/tables/GONE.sql", std::ios::binary) << "gone";
    write(*model);
    EXPECT_EQ(readFile(root() / "SCOTT/tables/EMP.sql"), orvo::testsupport::readTestFile("archive/SCOTT-EMP.sql"));
    // The writer never clears the folder: files it doesn't write itself survive a run, including
    // those of objects that no longer exist.
    EXPECT_EQ(readFile(root() / "SCOTT/tables/GONE.sql"), "gone");
}

// Mask 0 stands for every flag, so it must give the same EMP.sql as a mask with the low 48 bits
// set.
TEST_F(ArchiveWriter, aZeroMaskWritesEveryContentFlagAndLinksNeverShowTheirPassword)
{
    const auto model = orvo::testsupport::buildSampleModel();
    write(*model, 0);
    const std::string zero = readFile(root() / "SCOTT/tables/EMP.sql");
    // The folder is emptied between runs so that the next comparison can't read a file left by the
    // previous one; the first result is already held in memory.
    fs::remove_all(root());
    fs::create_directory(root());
    write(*model, 0x0000FFFFFFFFFFFFULL);
    EXPECT_EQ(zero, readFile(root() / "SCOTT/tables/EMP.sql"));
    EXPECT_EQ(zero.rfind("DROP TABLE emp CASCADE CONSTRAINTS;", 0), 0U) << "the drop flag is among every flag";

    // Without the placeholder flag in the mask the archive still adds it.
    fs::remove_all(root());
    fs::create_directory(root());
    write(*model, orvo::schema::DdlContentPrivateDbLinks | orvo::schema::DdlContentSwitchSchema);
    EXPECT_EQ(readFile(root() / "SCOTT/database links/REMOTE.sql"),
              orvo::testsupport::readTestFile("archive/SCOTT-REMOTE.sql"));
}

/// Records the dialog's text and percentage at each report; may press Cancel on the first.
class RecordedArchiveWorker : public orvo::DdlGenMulti {
public:
    using DdlGenMulti::DdlGenMulti;
    std::vector<std::wstring>* texts = nullptr;
    bool cancelOnFirstReport = false;

protected:
    void DoUpdateProgress() override
    {
        // The base class has to run first, because it updates the dialog whose label is read next.
        DdlGenMulti::DoUpdateProgress();
        orvo::TProgressForm& form = *GetForm();
        if (texts != nullptr)
            texts->push_back(form.lblWhat->text().toStdWString());
        // A disabled button is left alone, as a user could not press it either.
        if (cancelOnFirstReport && form.Cancel->isEnabled())
            form.CancelClick();
    }
};

// Runs the same archive through the worker thread and its progress dialog, with message boxes
// answered by the fake service.
class ArchiveWorker : public ArchiveWriter {
protected:
    orvo::ProgressResult run(const orvo::schema::Database& database, bool cancel = false)
    {
        const fs::path before = fs::current_path();
        auto worker =
            std::make_unique<RecordedArchiveWorker>(database, QString::fromStdString(root().string()).toStdWString(),
                                                    orvo::schema::DdlOptions(1, 0), orvo::kDdlArchiveMask);
        // Both settings must be made before RunThread, which takes ownership of the worker. The
        // vector belongs to the fixture and so outlives it.
        worker->texts = &texts;
        worker->cancelOnFirstReport = cancel;
        const orvo::ProgressResult result = form.RunThread(std::move(worker));
        EXPECT_EQ(fs::current_path(), before);
        return result;
    }

    // Declared before the form, which is constructed with it, so that it's also destroyed after
    // the form.
    orvo::test::FakeMessageService messages;
    orvo::TProgressForm form{messages};
    std::vector<std::wstring> texts;
};

TEST_F(ArchiveWorker, writesTheArchiveUnderGeneratingDdl)
{
    const auto model = orvo::testsupport::buildSampleModel();
    EXPECT_EQ(run(*model), orvo::prSucceeded);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), L"Generating DDL ...");
    EXPECT_EQ(listing(root()), orvo::testsupport::readTestFile("archive/sample-listing.txt"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ArchiveWorker, aFileInPlaceOfASchemaFolderEndsWithTheFolderMessage)
{
    const auto model = orvo::testsupport::buildSampleModel();
    // A plain file takes the name of the schema's folder, so creating that folder must fail.
    std::ofstream(root() / "SCOTT", std::ios::binary) << "taken";
    // The answer has to be queued before the run, since the message is shown during it.
    messages.expect(orvo::mbOK);
    EXPECT_EQ(run(*model), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages.shown()[0].text, L"Error creating DDL files:\nUnable to create the folder \"SCOTT\".");
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK | orvo::mbHelp});
    // A folder that can't be created has help topic 502; a file that can't be opened has 501.
    EXPECT_EQ(messages.shown()[0].helpContext, 502);
}

TEST_F(ArchiveWorker, aFileThatCannotBeOpenedEndsTheRunAndKeepsTheFilesWrittenWhole)
{
    const auto model = orvo::testsupport::buildSampleModel();
    ASSERT_EQ(run(*model), orvo::prSucceeded);
    // The listing of a full run, sizes included, serves as the reference for the partial one.
    const std::string complete = listing(root());
    fs::remove_all(root());
    // A folder named EMP.sql makes opening that file fail, while its parent folders exist and
    // accept the other tables.
    fs::create_directories(root() / "SCOTT/tables/EMP.sql");
    messages.expect(orvo::mbOK);

    EXPECT_EQ(run(*model), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    // Only the start is compared, because the rest of the message varies with the file.
    EXPECT_EQ(messages.shown()[0].text.rfind(L"Error creating DDL files:\nUnable to open file ", 0), 0U)
        << QString::fromStdWString(messages.shown()[0].text).toStdString();
    EXPECT_EQ(messages.shown()[0].helpContext, 501);
    // The files before EMP as a complete run writes them, none after it and no temporary file.
    std::istringstream lines(listing(root()));
    std::vector<std::string> partial;
    for (std::string line; std::getline(lines, line);)
        if (line != "SCOTT/tables/EMP.sql/")
            partial.push_back(line);
    // Each line carries name and size, so a file cut short or left under a temporary name would
    // not be found in the full listing.
    for (const std::string& line : partial)
        EXPECT_NE(complete.find(line + "\n"), std::string::npos) << line;
    const std::string written = listing(root());
    // DEPT is written before EMP and stays whole. EMP_HIST, the views and SYS come later and must
    // be absent, since the first failure ends the run.
    EXPECT_NE(written.find("SCOTT/tables/DEPT.sql 558\n"), std::string::npos);
    EXPECT_EQ(written.find("SCOTT/tables/EMP_HIST.sql"), std::string::npos);
    EXPECT_EQ(written.find("SCOTT/views/"), std::string::npos);
    EXPECT_EQ(written.find("SYS/"), std::string::npos);
}

TEST_F(ArchiveWorker, cancelDuringTheRunStillCompletesTheArchive)
{
    const auto model = orvo::testsupport::buildGeneratedModel(200);
    // Cancel is pressed while the worker runs, yet the result is success, not a cancelled state,
    // and all 200 table files are there.
    EXPECT_EQ(run(*model, true), orvo::prSucceeded);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(root() / "BENCH/tables"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 200);
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
