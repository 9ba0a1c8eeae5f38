// Saving snapshot files, plain and zipped, through the real progress dialog.
#include "workspace/DbSave.h"
#include "app/FileUtils.h"
#include "app/PrivateTempFolder.h"
#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/FileFaults.h"
#include "testsupport/ModelDescription.h"
#include "testsupport/OtherRun.h"
#include "testsupport/SnapshotModel.h"
#include "workspace/DbLoad.h"
#include "workspace/tests/SnapshotWorkerFixture.h"

#include <QPushButton>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using orvo::DbLoad;
using orvo::DbSave;
using orvo::schema::XmlSerialize;
using orvo::test::ProgressRecord;
using orvo::test::Recorded;
using orvo::test::SnapshotWorkerTest;
using orvo::test::ZipEntry;
using orvo::testsupport::FileSizeLimit;
using orvo::testsupport::ReadOnlyFolder;

constexpr std::uint32_t kAll = XmlSerialize::kAllSnapshotOptions;
// Clears just the link password bit and keeps the other options. This is the default for saves
// here, and the tests that need the passwords in the file pass kAll themselves.
constexpr std::uint32_t kWithoutPasswords = kAll & ~XmlSerialize::kLinkPasswords;

class DbSaveTest : public SnapshotWorkerTest {
protected:
    // Without a database the shared model is saved, and a null filter is handed on as it is. The
    // filter must be set before RunThread, because the worker is moved into that call and cannot
    // be reached afterwards.
    orvo::ProgressResult save(const std::filesystem::path& path, std::uint32_t mask, ProgressRecord& record,
                              const orvo::sql::IdentifierSet* filter = nullptr,
                              const orvo::schema::Database* database = nullptr)
    {
        auto worker =
            std::make_unique<Recorded<DbSave>>(record, wide(path), database ? *database : model(), mask, settings());
        worker->SetSchemaFilter(filter);
        return form->RunThread(std::move(worker));
    }
    orvo::ProgressResult save(const std::filesystem::path& path, std::uint32_t mask = kWithoutPasswords)
    {
        // A throwaway record for tests that look only at the result and the file.
        ProgressRecord record;
        return save(path, mask, record);
    }

    // The worker belongs to RunThread once it is moved in, so the model is taken out in the
    // callback that receives the finished worker. If the worker has no model to release, the
    // caller gets null, which is why the round trip test checks for it first.
    std::unique_ptr<orvo::schema::Database> load(const std::filesystem::path& path)
    {
        std::unique_ptr<orvo::schema::Database> database;
        form->RunThread(std::make_unique<DbLoad>(wide(path), settings()),
                        [&database](orvo::ProgressThread* worker, orvo::ProgressResult, void*) {
                            // The cast is valid because the worker started by this same call is a
                            // DbLoad.
                            database = static_cast<DbLoad*>(worker)->ReleaseDatabase();
                        });
        return database;
    }

    static const orvo::schema::Database& model()
    {
        // Built on first use and then shared by the tests of this program. It is const, so one
        // test cannot change what another one saves.
        static const std::unique_ptr<orvo::schema::Database> database = orvo::testsupport::buildSnapshotModel();
        return *database;
    }

    /// Only the target is left in the work folder, and nothing in the temporary folder.
    void expectNoTemporaryFiles(const std::string& target)
    {
        // Compares the whole tree and not just the presence of the target, so that one leftover
        // file or folder is enough to fail.
        EXPECT_EQ(listTree(file("")), std::vector<std::string>{target});
        EXPECT_TRUE(listTree(tempFolder()).empty());
    }

    static std::string utf8(const std::filesystem::path& path) { return path.string(); }
};

// Counts matches that do not overlap, since the search goes on behind each match: "aa" is found
// twice in "aaaa". The part must not be empty, or the search would stay at the same position.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// The ini text is the whole configuration of a case, and the two flags say what the saved bytes
// must look like under it.
struct EncodingCase {
    const char* name;
    const char* ini;
    bool byteOrderMark;
    bool crLf;
};

class SavesPlainFile : public DbSaveTest, public testing::WithParamInterface<EncodingCase> {};

TEST_P(SavesPlainFile, withTheEncodingOfTheSettingsAndTheChosenPathAsComment)
{
    // The configuration has to be written before save(), which hands settings() to the worker as
    // it builds it.
    useIni(GetParam().ini);
    const auto path = file("x.snp");
    ProgressRecord record;
    EXPECT_EQ(save(path, kWithoutPasswords, record), orvo::prSucceeded);
    EXPECT_TRUE(messages.shown().empty());

    const std::string bytes = readFile(path);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // UTF-8 byte order mark as a prefix.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, GetParam().byteOrderMark);
    const std::size_t lineFeeds = count(bytes, "\n");
    // Guards the comparison below: in a file without line breaks both counts would be 0 and the
    // check would prove nothing.
    ASSERT_GT(lineFeeds, 10U);
    // With translation on, each line feed must have a carriage return before it, so both counts
    // are equal. With it off there must be no such pair at all, which also catches a file with
    // mixed line ends.
    EXPECT_EQ(count(bytes, "\r\n"), GetParam().crLf ? lineFeeds : 0U);
    EXPECT_EQ(count(bytes, "<!-- " + utf8(path) + " -->"), 1U);

    ASSERT_FALSE(record.reports.empty());
    EXPECT_EQ(record.reports.front().percent, 0);
    EXPECT_EQ(record.reports.front().text, L"x.snp");
    EXPECT_EQ(record.reports.back().percent, 100);
    // Equal neighbours are allowed, but progress must not go back. Together with the checks on the
    // first and last report this makes it run from 0 to 100.
    for (std::size_t index = 1; index < record.reports.size(); ++index)
        EXPECT_GE(record.reports[index].percent, record.reports[index - 1].percent);
    expectNoTemporaryFiles("x.snp");
}

// An empty configuration means no byte order mark but translated line ends. Each of the other rows
// changes one of the two away from that default.
INSTANTIATE_TEST_SUITE_P(
    Settings, SavesPlainFile,
    testing::Values(EncodingCase{"defaults", "", false, true},
                    EncodingCase{"byteOrderMark", "[TransCoding]\nAddBOMtoSnapshots=1\n", true, true},
                    EncodingCase{"lineFeedsAlone", "[TransCoding]\nNLTranslationForSnapshots=0\n", false, false}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// The entry is the name expected inside the archive, which differs from the name of the archive
// itself.
struct ArchiveCase {
    const char* name;
    const char* ini;
    const char* file;
    const char* entry;
};

class SavesArchive : public DbSaveTest, public testing::WithParamInterface<ArchiveCase> {};

TEST_P(SavesArchive, replacingEveryEntryWithTheOneDocument)
{
    useIni(GetParam().ini);
    const auto path = file(GetParam().file);
    // The old archive holds an unrelated entry and one with the name that the first case will
    // write. The single entry expected afterwards shows that the archive is written anew and not
    // added to.
    writeZip(path, {{"other.txt", "other"}, {"x.snp", "old"}});
    ProgressRecord record;
    EXPECT_EQ(save(path, kWithoutPasswords, record), orvo::prSucceeded);
    EXPECT_TRUE(messages.shown().empty());

    const std::vector<ZipEntry> entries = readZip(path);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].name, GetParam().entry);
    // The comment names the archive, not the temporary file the XML was written to.
    EXPECT_EQ(count(entries[0].bytes, "<!-- " + utf8(path) + " -->"), 1U);
    // One closing tag shows that the document was written to its end and is in the entry only
    // once.
    EXPECT_EQ(count(entries[0].bytes, "</database-archive>"), 1U);

    ASSERT_FALSE(record.reports.empty());
    EXPECT_EQ(record.reports.front().percent, 0);
    EXPECT_EQ(record.reports.front().text, L"Serializing as XML ...");
    bool zipping = false;
    // Percentage and text must belong to the same report, so a 40 with another text does not
    // count.
    for (const auto& report : record.reports)
        zipping = zipping || (report.percent == 40 && report.text == L"Zipping ...");
    EXPECT_TRUE(zipping);
    EXPECT_EQ(record.reports.back().percent, 100);
    for (std::size_t index = 1; index < record.reports.size(); ++index)
        EXPECT_GE(record.reports[index].percent, record.reports[index - 1].percent);
    expectNoTemporaryFiles(GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Targets, SavesArchive,
                         testing::Values(ArchiveCase{"upperCaseExtension", "", "x.ZIP", "x.snp"},
                                         ArchiveCase{"configuredExtension", "[FileTypes]\nSNPFileExt=xml\n", "db.zip",
                                                     "db.xml"}),
                         [](const testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

struct FormCase {
    const char* name;
    const char* file;
};

// Shared by the tests that must hold for both kinds of target, so that a rule checked for the
// plain file is checked for the archive too.
const auto kForms = testing::Values(FormCase{"plain", "x.snp"}, FormCase{"zipped", "x.zip"});
const auto formName = [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); };

class SaveForms : public DbSaveTest, public testing::WithParamInterface<FormCase> {};

TEST_P(SaveForms, linkPasswordsMakeTheFileReadableByItsOwnerOnly)
{
    const auto path = file(GetParam().file);
    ASSERT_EQ(save(path, kAll), orvo::prSucceeded);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that stat() puts in the same field. What is left must be
    // read and write for the owner and nothing for the group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_P(SaveForms, aTargetInAMissingFolderShowsTheStreamErrorAndLeavesNothingBehind)
{
    // The folder is deliberately not created. The empty listing at the end shows that the save
    // does not create it either.
    const auto path = file("missing/" + std::string(GetParam().file));
    messages.expect(orvo::mbOK);
    EXPECT_EQ(save(path), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    // Only the start and the end of the text are fixed, which leaves room between them for what
    // the stream error says. The path must be the chosen target for the archive as well, not a
    // temporary file.
    EXPECT_THAT(messages.shown()[0].text,
                testing::AllOf(testing::StartsWith(L"Error creating XML file \"" + wide(path) + L"\":\n"),
                               testing::EndsWith(L": No such file or directory")));
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK | orvo::mbHelp});
    EXPECT_EQ(messages.shown()[0].helpContext, 521);
    EXPECT_TRUE(listTree(file("")).empty());
    EXPECT_TRUE(listTree(tempFolder()).empty());
}

TEST_P(SaveForms, aTargetInAReadOnlyFolderShowsTheStreamErrorAndLeavesNothingBehind)
{
    const auto path = file("locked/" + std::string(GetParam().file));
    {
        // The guard lives in its own block, so it is gone before the checks list the folder. Where
        // permissions do not bind the user, as for root, holds() is false and the test is skipped,
        // because the save would then succeed.
        const ReadOnlyFolder locked(path.parent_path());
        if (!locked.holds())
            GTEST_SKIP() << "files can still be made in a read-only folder here";
        messages.expect(orvo::mbOK);
        EXPECT_EQ(save(path), orvo::prFailed);
    }
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_THAT(messages.shown()[0].text,
                testing::AllOf(testing::StartsWith(L"Error creating XML file \"" + wide(path) + L"\":\n"),
                               testing::EndsWith(L": Permission denied")));
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK | orvo::mbHelp});
    EXPECT_EQ(messages.shown()[0].helpContext, 521);
    // The folder itself remains and must be empty, as a file in it would appear as a second entry.
    EXPECT_EQ(listTree(file("")), std::vector<std::string>{"locked"});
    EXPECT_TRUE(listTree(tempFolder()).empty());
}

TEST_P(SaveForms, cancelLetsTheSaveFinishAndTheDialogReportsSuccess)
{
    const auto path = file(GetParam().file);
    const bool zipped = std::string(GetParam().name) == "zipped";
    ASSERT_EQ(save(path), orvo::prSucceeded);
    // Kept as the reference for the cancelled save. For an archive the entry's bytes are compared
    // and not the zip file, so data of the container plays no part.
    const std::string uncancelled = zipped ? readZip(path).at(0).bytes : readFile(path);
    // Without the first file, what is read at the end can come only from the second save.
    std::filesystem::remove(path);
    ProgressRecord record;
    // Runs at a report, while the save is under way. The button is pressed only while it is
    // enabled.
    record.onReport = [](orvo::TProgressForm& dialog) {
        if (dialog.Cancel->isEnabled())
            dialog.CancelClick();
    };
    EXPECT_EQ(save(path, kWithoutPasswords, record), orvo::prSucceeded);
    // The press comes with the first report, and no further one is recorded after it, although the
    // save goes on and writes the complete document.
    EXPECT_EQ(record.reports.size(), 1U);
    EXPECT_EQ(zipped ? readZip(path).at(0).bytes : readFile(path), uncancelled);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_P(SaveForms, aRoundTripGivesAnEqualModelAndTheSameDocumentAgain)
{
    const auto path = file(GetParam().file);
    ASSERT_EQ(save(path, kAll), orvo::prSucceeded);
    const bool zipped = std::string(GetParam().name) == "zipped";
    const std::string first = zipped ? readZip(path).at(0).bytes : readFile(path);

    const std::unique_ptr<orvo::schema::Database> loaded = load(path);
    ASSERT_NE(loaded, nullptr);
    // Reads the same bytes without the load worker, so a difference between the two models would
    // point to DbLoad and not to the format.
    const auto reference = orvo::schema::SnapshotReader().read(first.data(), first.size());
    EXPECT_EQ(orvo::testsupport::describeModel(*loaded), orvo::testsupport::describeModel(*reference));

    ProgressRecord record;
    // Saved to the same path on purpose: the document carries its path in a comment, so another
    // target would make the bytes differ even for an equal model.
    ASSERT_EQ(save(path, kAll, record, nullptr, loaded.get()), orvo::prSucceeded);
    EXPECT_EQ(zipped ? readZip(path).at(0).bytes : readFile(path), first);
}

INSTANTIATE_TEST_SUITE_P(Forms, SaveForms, kForms, formName);

/// When the save is made to fail: at its first report (the XML is being written) or when zipping starts.
struct FailingCase {
    const char* name;
    const char* file;
    // The text of the dialog's label at which the failure is set off. For a plain file that is the
    // file name, shown by the first report.
    const wchar_t* failAt;
};

class SaveFailingPartWay : public DbSaveTest, public testing::WithParamInterface<FailingCase> {};

TEST_P(SaveFailingPartWay, leavesThePreviousFileAsItWasAndNoTemporaryFiles)
{
    const auto path = file(GetParam().file);
    ASSERT_EQ(save(path), orvo::prSucceeded);
    const std::string previous = readFile(path);

    // Held outside the callback so that the limit stays in force after the callback returns. The
    // callback also uses the pointer to see that the limit is already set, so it is set only once.
    std::unique_ptr<FileSizeLimit> limit;
    ProgressRecord record;
    record.onReport = [&](orvo::TProgressForm& dialog) {
        if (!limit && dialog.lblWhat->text().toStdWString() == GetParam().failAt)
            limit = std::make_unique<FileSizeLimit>(512);
    };
    messages.expect(orvo::mbOK);
    const orvo::ProgressResult code = save(path, kWithoutPasswords, record);
    // Lifted before the checks, so that nothing but the save runs under the limit.
    limit.reset();
    EXPECT_EQ(code, orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    // The reason follows the file's name.
    EXPECT_THAT(messages.shown()[0].text, testing::StartsWith(L"Error creating XML file \"" + wide(path) + L"\":\n"));
    // The text must be longer than its fixed beginning, so some reason has to follow, but its
    // wording is left open.
    EXPECT_GT(messages.shown()[0].text.size(), (L"Error creating XML file \"" + wide(path) + L"\":\n").size());
    EXPECT_EQ(messages.shown()[0].helpContext, 521);
    // The failed save must not have touched the old file, whichever stage it broke off at.
    // Compared with the raw bytes, so for an archive the container has to be the same too.
    EXPECT_EQ(readFile(path), previous);
    expectNoTemporaryFiles(GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Stages, SaveFailingPartWay,
                         testing::Values(FailingCase{"plainWhileWriting", "x.snp", L"x.snp"},
                                         FailingCase{"archiveWhileWritingXml", "x.zip", L"Serializing as XML ..."},
                                         FailingCase{"archiveWhileZipping", "x.zip", L"Zipping ..."}),
                         [](const testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

TEST_F(DbSaveTest, theSchemaFilterIsACopyTakenWhenItIsSet)
{
    const auto path = file("x.snp");
    auto filter = std::make_unique<orvo::sql::IdentifierSet>();
    filter->insert(orvo::sql::Identifier(L"HR"));
    ProgressRecord record;
    auto worker = std::make_unique<Recorded<DbSave>>(record, wide(path), model(), kWithoutPasswords, settings());
    worker->SetSchemaFilter(filter.get());
    // The caller's set is destroyed before the run starts. A worker that kept only the pointer
    // would read freed memory here, so the filter has to be copied in SetSchemaFilter().
    filter.reset();
    ASSERT_EQ(form->RunThread(std::move(worker)), orvo::prSucceeded);
    const std::string bytes = readFile(path);
    // The opening of the tag is matched with its name attribute, so HR must be there once and APP,
    // which the filter leaves out, not at all.
    EXPECT_EQ(count(bytes, "<schema name=\"HR\""), 1U);
    EXPECT_EQ(count(bytes, "<schema name=\"APP\""), 0U);
}

TEST_F(DbSaveTest, anArchiveWithoutATemporaryFolderIsRefusedAndThePreviousOneStays)
{
    const auto path = file("x.zip");
    writeZip(path, {{"other.txt", "other"}});
    const std::string previous = readFile(path);
    // Only the path is formed and the folder is not made, so a temporary folder below it cannot be
    // created.
    const auto missing = tempFolder() / "missing";
    ::setenv("TMPDIR", missing.c_str(), 1);
    messages.expect(orvo::mbOK);
    EXPECT_EQ(save(path), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    // The box names the folder with a slash at its end and offers no Help, unlike the stream
    // errors of the other tests.
    EXPECT_EQ(messages.shown()[0].text, L"Unable to create temporary subfolder in \"" + wide(missing) + L"/\".");
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK});
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    EXPECT_EQ(readFile(path), previous);
    expectNoTemporaryFiles("x.zip");
}

// A zipped save that was killed leaves the document in two private folders; the next zipped save takes those
// away, and keeps folders in use and one that only looks like a leftover.
TEST_F(DbSaveTest, aZippedSaveRemovesTheFoldersThatAKilledSaveLeftBehind)
{
    namespace fs = std::filesystem;
    using orvo::test::OtherRun;
    // The private folders beside an archive begin with its full name and a dot. The leftovers, the
    // running folder and the user's backup below share this beginning, so the name alone cannot
    // decide what is removed.
    const std::wstring besideTarget = wide(file("x.zip."));
    // Stands for the XML stage, whose folder is in the temporary folder and not beside the target.
    OtherRun killedXml(wide(tempFolder() / "orvo-"), {"snapshot.xml"});
    OtherRun killedZip(besideTarget, {"snapshot.zip"});
    // The file in this folder has a further suffix behind snapshot.zip, and the folder must be
    // removed all the same.
    OtherRun zipped(besideTarget, {"snapshot.zip.Ab12Cd"});
    OtherRun opened(besideTarget, {"snapshot.zip"});
    ASSERT_FALSE(killedXml.folder().empty());
    ASSERT_FALSE(killedZip.folder().empty());
    ASSERT_FALSE(zipped.folder().empty());
    ASSERT_FALSE(opened.folder().empty());
    // The one difference from killedZip is that others may enter this folder. It must be kept for
    // that reason, even though its run has ended too.
    fs::permissions(opened.folder(), fs::perms(0755));
    for (OtherRun* run : {&killedXml, &killedZip, &zipped, &opened})
        run->kill();
    // Has the right beginning, private permissions and a snapshot.zip, but no marker file. That
    // must be enough to keep it, since it may be a folder the user made.
    fs::create_directory(file("x.zip.backup"));
    fs::permissions(file("x.zip.backup"), fs::perms(0700));
    std::ofstream(file("x.zip.backup") / "snapshot.zip") << "mine";
    // Belongs to this process, which is still alive, so the cleanup has to see it as in use. The
    // object must live until the listing is compared.
    orvo::PrivateTempFolder running;
    ASSERT_TRUE(running.create(besideTarget));
    std::ofstream(orvo::toLocalPath(running.file(L"snapshot.zip"))) << "being written";
    const std::string runningName = fs::path(orvo::toLocalPath(running.path())).filename().string();
    const std::string openedName = opened.folder().filename().string();
    const std::string marker(orvo::PrivateTempFolder::kMarkerName);

    ASSERT_EQ(save(file("x.zip")), orvo::prSucceeded);
    EXPECT_TRUE(listTree(tempFolder()).empty());
    // The folders killedXml, killedZip and zipped are missing from this list because the save must
    // remove them. The opened and the running folder stay with their marker and their content.
    std::vector<std::string> expected{"x.zip",
                                      "x.zip.backup",
                                      "x.zip.backup/snapshot.zip",
                                      openedName,
                                      openedName + "/" + marker,
                                      openedName + "/snapshot.zip",
                                      runningName,
                                      runningName + "/" + marker,
                                      runningName + "/snapshot.zip"};
    // The private folders have generated names, so their place among the others is known only at
    // run time. The expected list is sorted to match the order in which listTree() gives its
    // entries.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listTree(file("")), expected);
}

} // namespace
