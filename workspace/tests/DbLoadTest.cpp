// Loading snapshot files, plain and zipped, through the real progress dialog.
#include "workspace/DbLoad.h"
#include "app/PrivateTempFolder.h"
#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/ModelDescription.h"
#include "testsupport/SnapshotModel.h"
#include "workspace/tests/SnapshotWorkerFixture.h"

#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using orvo::DbLoad;
using orvo::test::ProgressRecord;
using orvo::test::Recorded;
using orvo::test::SnapshotWorkerTest;
using orvo::test::ZipEntry;

/// What the completion callback took out of the worker.
struct Loaded {
    // Counted rather than flagged, so a test can tell one call from a repeated one, and a
    // cancelled load from a finished one.
    int calls = 0;
    // Stays null unless the callback ran and the worker had a model to release.
    std::unique_ptr<orvo::schema::Database> database;
    std::wstring path;
    std::wstring documentName;
};

class DbLoadTest : public SnapshotWorkerTest {
protected:
    // Runs a DbLoad through the dialog's RunThread, with its progress going to `record` and its
    // results to `loaded`. The settings are taken here, so a test must call useIni before it. Both
    // references are used while the load runs and must outlive it.
    orvo::ProgressResult load(const std::filesystem::path& path, ProgressRecord& record, Loaded& loaded)
    {
        auto worker = std::make_unique<Recorded<DbLoad>>(record, wide(path), settings());
        return form->RunThread(std::move(worker), [&loaded](orvo::ProgressThread* done, orvo::ProgressResult, void*) {
            // The cast is unchecked and holds because the worker handed over above is built on
            // DbLoad.
            auto* worker = static_cast<DbLoad*>(done);
            ++loaded.calls;
            // The worker now belongs to RunThread and the test keeps no pointer to it, so whatever
            // is checked later has to be taken out here.
            loaded.database = worker->ReleaseDatabase();
            loaded.path = worker->GetPath();
            loaded.documentName = worker->GetDocumentName();
        });
    }

    static const std::string& sampleBytes()
    {
        // Built on first use and then shared, so the bytes written to disk, the size used for the
        // limits and the expected description all stem from one document.
        static const std::string bytes = [] {
            const auto scratch = std::filesystem::temp_directory_path() / "orvo-dbload-sample.snp";
            return snapshotBytes(*orvo::testsupport::buildSnapshotModel(), scratch);
        }();
        return bytes;
    }
    /// The sample as the snapshot reader reads it from memory.
    static const std::wstring& sampleDescription()
    {
        // Describing what the reader makes of the bytes, not the model they were built from,
        // leaves the dialog, the file and the archive as the only sources of a difference.
        static const std::wstring text = orvo::testsupport::describeModel(
            *orvo::schema::SnapshotReader().read(sampleBytes().data(), sampleBytes().size()));
        return text;
    }
};

void expectRising(const std::vector<orvo::test::ProgressReport>& reports)
{
    // Equal neighbours pass, since progress may repeat a percentage but not fall back. An empty
    // list passes too, which is why the caller asserts first that there are reports.
    for (std::size_t index = 1; index < reports.size(); ++index)
        EXPECT_GE(reports[index].percent, reports[index - 1].percent) << "report " << index;
}

/// The largest file in the folder or below it, other than a private folder's marker; 0 when it holds none.
std::uintmax_t largestFile(const std::filesystem::path& folder)
{
    // The folder itself must exist, because the directory iterator throws otherwise. Directories
    // add nothing, so a private folder with only its marker gives 0.
    std::uintmax_t largest = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        if (item.is_regular_file() && item.path().filename() != orvo::PrivateTempFolder::kMarkerName)
            largest = std::max(largest, item.file_size());
    return largest;
}

bool hasReport(const std::vector<orvo::test::ProgressReport>& reports, int percent, const std::wstring& text)
{
    // Percentage and text must match within one report; finding them in two different reports is
    // not enough.
    for (const auto& report : reports)
        if (report.percent == percent && report.text == text)
            return true;
    return false;
}

enum class Form { Plain, Zipped };
/// How Zip/UnzipToMemMaxSize compares with the entry's size.
enum class Limit { Default, EntrySize, EntrySizeLessOne, Zero };

struct LoadCase {
    const char* name;
    Form form;
    const char* file;
    // Unused for a plain file, which has no entry.
    const char* entry;
    Limit limit;
    /// Where the parse starts: 0 plain, 30 in memory, 40 extracted.
    int parseStart;
};

class LoadsSnapshot : public DbLoadTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadsSnapshot, givesTheModelAndNamesWithRisingProgressAndLeavesNoTemporaryFiles)
{
    const LoadCase& param = GetParam();
    const std::size_t size = sampleBytes().size();
    // The limit is inclusive: an entry of exactly that many bytes is still unpacked in memory and
    // parsing starts at 30, while a limit one byte lower sends it down the extraction route,
    // starting at 40. Zero does that to any entry with content. Default writes no setting at all.
    switch (param.limit) {
    case Limit::Default:
        break;
    case Limit::EntrySize:
        useIni("[Zip]\nUnzipToMemMaxSize=" + std::to_string(size) + "\n");
        break;
    case Limit::EntrySizeLessOne:
        useIni("[Zip]\nUnzipToMemMaxSize=" + std::to_string(size - 1) + "\n");
        break;
    case Limit::Zero:
        useIni("[Zip]\nUnzipToMemMaxSize=0\n");
        break;
    }
    const auto path = file(param.file);
    if (param.form == Form::Plain)
        writeFile(path, sampleBytes());
    else
        writeZip(path, {{param.entry, sampleBytes()}});

    ProgressRecord record;
    bool tempUsed = false;
    std::uintmax_t written = 0;
    // The temporary folder is sampled at each report because it is empty again once the load ends.
    // The first value notes that something existed there, the second how large any file in it
    // grew.
    record.onReport = [&](orvo::TProgressForm&) {
        tempUsed = tempUsed || !listTree(tempFolder()).empty();
        written = std::max(written, largestFile(tempFolder()));
    };
    Loaded loaded;
    EXPECT_EQ(load(path, record, loaded), orvo::prSucceeded);

    EXPECT_TRUE(messages.shown().empty());
    // These two stop the test on failure, since the database is dereferenced next.
    ASSERT_EQ(loaded.calls, 1);
    ASSERT_NE(loaded.database, nullptr);
    EXPECT_EQ(orvo::testsupport::describeModel(*loaded.database), sampleDescription());
    EXPECT_EQ(loaded.path, wide(path));
    // The same name is expected for entries such as "../../x.snp" and "dir/x.snp", so the folder
    // part must be dropped for slashes and backslashes alike.
    EXPECT_EQ(loaded.documentName, L"x.snp");

    ASSERT_FALSE(record.reports.empty());
    expectRising(record.reports);
    EXPECT_EQ(record.reports.front().percent, 0);
    // Only an archive starts with an unpacking phase; a plain file shows its own name from the
    // first report.
    EXPECT_EQ(record.reports.front().text, param.form == Form::Plain ? L"x.snp" : L"Unzipping ...");
    // A report with the document's name at this percentage marks the change from unpacking to
    // parsing and so reveals which route was taken.
    EXPECT_TRUE(hasReport(record.reports, param.parseStart, L"x.snp"));
    EXPECT_EQ(record.reports.back().percent, 100);

    // Only the extraction route may touch the temporary folder; plain files and entries unpacked
    // in memory must not.
    EXPECT_EQ(tempUsed, param.parseStart == 40);
    // A large entry is parsed as it is unpacked: its folder stays empty.
    EXPECT_EQ(written, 0U);
    EXPECT_TRUE(listTree(tempFolder()).empty());
    // Nothing was written beside the file or above it, whatever the entry's name says.
    std::vector<std::string> expected{"tmp", "work", "work/" + std::string(param.file)};
    // The whole tree is compared, so a stray file anywhere under the root fails the test. For
    // example, "../../x.snp" taken from a subfolder of tmp would show up as x.snp in the root.
    EXPECT_EQ(listTree(root()), expected);
}

// The climbing and absolute names are paired with a limit of zero because that puts them on the
// route that uses a temporary folder. The case names become test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadsSnapshot,
    testing::Values(LoadCase{"plainFile", Form::Plain, "x.snp", "", Limit::Default, 0},
                    LoadCase{"archiveWithMixedCaseExtension", Form::Zipped, "x.ZiP", "x.snp", Limit::Default, 30},
                    LoadCase{"entryAsLongAsTheLimitInMemory", Form::Zipped, "x.zip", "x.snp", Limit::EntrySize, 30},
                    LoadCase{"entryOneByteOverTheLimitExtracted", Form::Zipped, "x.zip", "x.snp",
                             Limit::EntrySizeLessOne, 40},
                    LoadCase{"entryClimbingOutOfTheFolder", Form::Zipped, "x.zip", "../../x.snp", Limit::Zero, 40},
                    LoadCase{"entryWithAnAbsoluteName", Form::Zipped, "x.zip", "/x.snp", Limit::Zero, 40},
                    LoadCase{"entryClimbingWithBackslashes", Form::Zipped, "x.zip", "..\\..\\x.snp", Limit::Zero, 40},
                    LoadCase{"entryInAFolder", Form::Zipped, "x.zip", "dir/x.snp", Limit::Default, 30}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    const char* file;
    /// Writes the file from the sample document.
    std::function<void(const std::filesystem::path&, const std::string&)> make;
    /// "%P" stands for the file's path.
    const wchar_t* message;
    // Compared as a whole value, so a missing Help button fails as well as a surplus one.
    unsigned buttons;
    int helpContext;
};

std::wstring withPath(std::wstring text, const std::wstring& path)
{
    // The search resumes behind the inserted path, so a path that itself contains "%P" is not
    // expanded again and the loop ends. It has to be a loop because the message for a missing file
    // names the path twice.
    for (std::size_t at = text.find(L"%P"); at != std::wstring::npos; at = text.find(L"%P", at + path.size()))
        text.replace(at, 2, path);
    return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match is replaced, and a text without a match comes back unchanged. A case
    // built on it would then load the intact sample and fail on its expected error.
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class LoadFailure : public DbLoadTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailure, showsTheMessageWithItsHelpContextAndGivesNoModel)
{
    const FailureCase& param = GetParam();
    const auto path = file(param.file);
    param.make(path, sampleBytes());
    // The answer has to be set up before the load, because the message appears while the load is
    // still running.
    messages.expect(orvo::mbOK);
    ProgressRecord record;
    Loaded loaded;
    EXPECT_EQ(load(path, record, loaded), orvo::prFailed);
    // Stops the test unless there is exactly one message, as the lines below index the first.
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages.shown()[0].text, withPath(param.message, wide(path)));
    EXPECT_EQ(messages.shown()[0].buttons, param.buttons);
    EXPECT_EQ(messages.shown()[0].helpContext, param.helpContext);
    EXPECT_EQ(loaded.database, nullptr);
    // A failed load must clear its temporary folder just like a successful one.
    EXPECT_TRUE(listTree(tempFolder()).empty());
}

// In the table below, the two errors about the number of entries offer only OK, while those raised
// on reading the document add Help.
constexpr unsigned kOkHelp = orvo::mbOK | orvo::mbHelp;

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailure,
    testing::Values(
        FailureCase{"archiveWithoutEntries", "x.zip",
                    [](const auto& path, const auto&) { SnapshotWorkerTest::writeZip(path, {}); },
                    L"Zip archive \"%P\" is empty.", orvo::mbOK, 28440},
        FailureCase{"archiveWithTwoEntries", "x.zip",
                    [](const auto& path, const auto& bytes) {
                        // Both entries are valid snapshots, so it is their number and not their
                        // content that gets the archive refused.
                        SnapshotWorkerTest::writeZip(path, {{"a.snp", bytes}, {"b.snp", bytes}});
                    },
                    L"Zip archive \"%P\" contains more than one file.", orvo::mbOK, 28440},
        FailureCase{
            "emptyPlainFile", "x.snp", [](const auto& path, const auto&) { SnapshotWorkerTest::writeFile(path, ""); },
            L"Error processing XML: input file is empty or unreadable\n[ detected reading \"%P\" ]", kOkHelp, 803},
        FailureCase{"fileThatIsNotXml", "x.snp",
                    [](const auto& path, const auto&) { SnapshotWorkerTest::writeFile(path, "just some text\n"); },
                    L"Error processing XML: input file is not a valid XML document\n[ detected reading \"%P\" ]",
                    kOkHelp, 803},
        FailureCase{"laterFormatVersion", "x.snp",
                    [](const auto& path, const auto& bytes) {
                        // Only the version attribute changes, so the rest of the document is still
                        // readable. 3.99 lies above 3.13 and asks for a later program, with help
                        // context 807.
                        SnapshotWorkerTest::writeFile(path, replaced(bytes, "version=\"3.13\"", "version=\"3.99\""));
                    },
                    L"Error processing XML: This document was written using a DTD version (3.99) which is "
                    L"incompatible with the current version (3.13).  You will need to install a later version of "
                    L"ORVO.\n[ detected reading \"%P\", line 3, column 1 ]",
                    kOkHelp, 807},
        FailureCase{"earlierIncompatibleFormatVersion", "x.snp",
                    [](const auto& path, const auto& bytes) {
                        // 2.4 lies below 3.13, so the message asks for a translation instead and
                        // the help context is 806.
                        SnapshotWorkerTest::writeFile(path, replaced(bytes, "version=\"3.13\"", "version=\"2.4\""));
                    },
                    L"Error processing XML: This document was written using a DTD version (2.4) which is "
                    L"incompatible with the current version (3.13).  You will need to translate this document.\n"
                    L"[ detected reading \"%P\", line 3, column 1 ]",
                    kOkHelp, 806},
        FailureCase{
            "malformedXml", "x.snp",
            [](const auto& path, const auto&) {
                // Columns in the message count from 1: on the third line two spaces, the 14
                // characters of the version attribute and one more space precede the ampersand,
                // which puts it at column 18.
                SnapshotWorkerTest::writeFile(path,
                                              "<?xml version=\"1.0\"?>\n<database-archive\n  version=\"3.13\" &>\n");
            },
            L"Error processing XML: not well-formed (invalid token)\n[ detected reading \"%P\", line 3, column 18 ]",
            kOkHelp, 804},
        FailureCase{"missingFile", "missing.snp", [](const auto&, const auto&) {},
                    L"Error processing XML: Cannot open file \"%P\". No such file or directory\n"
                    L"[ detected reading \"%P\" ]",
                    kOkHelp, 502}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

/// Rewrites the uncompressed size of an archive's only entry, in its local header and in the central directory.
void understateEntrySize(std::string& archive, std::uint32_t size)
{
    // The first match is the right header because the archive has one entry. The assertion leaves
    // only this lambda, not the calling test.
    const auto patch = [&](const char* signature, std::size_t offset) {
        const std::size_t at = archive.find(std::string(signature, 4));
        ASSERT_NE(at, std::string::npos);
        // ZIP stores numbers with the lowest byte first, so 0x00012345 is written as 45 23 01 00.
        for (int byte = 0; byte < 4; ++byte)
            archive[at + offset + static_cast<std::size_t>(byte)] = static_cast<char>((size >> (8 * byte)) & 0xFF);
    };
    // The size lies two bytes further on in the central directory, whose header has one more
    // two-byte field near its start. Both copies are changed so that they agree with each other
    // and differ only from the data.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
}

TEST_F(DbLoadTest, anEntryLongerThanItsHeaderStatesIsDamageAndNothingOfItIsWritten)
{
    // A limit of zero keeps the entry off the in-memory route, so the check is made on the one
    // that streams large entries.
    useIni("[Zip]\nUnzipToMemMaxSize=0\n");
    const auto path = file("x.zip");
    writeZip(path, {{"x.snp", sampleBytes()}});
    // Half the real length, so unpacking reaches the stated end with as much data again still to
    // come.
    const std::uint32_t stated = static_cast<std::uint32_t>(sampleBytes().size() / 2);
    std::string archive = readFile(path);
    understateEntrySize(archive, stated);
    writeFile(path, archive);

    messages.expect(orvo::mbOK);
    ProgressRecord record;
    std::uintmax_t largest = 0;
    // Sampled during the load, since a file written and then deleted would leave no trace for the
    // final listing.
    record.onReport = [&](orvo::TProgressForm&) { largest = std::max(largest, largestFile(tempFolder())); };
    Loaded loaded;
    EXPECT_EQ(load(path, record, loaded), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    // The place is given as the entry's name within the archive's path, whereas a plain file is
    // reported by path alone.
    EXPECT_EQ(messages.shown()[0].text, L"Error processing XML: Zip archive \"" + wide(path) +
                                            L"\" is damaged: its entry is longer than its header states.\n"
                                            L"[ detected reading \"x.snp\" in \"" +
                                            wide(path) + L"\" ]");
    // The text opens like a parse error, but the help context is the one used for the other
    // archive faults.
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    EXPECT_EQ(largest, 0U);
    EXPECT_EQ(loaded.database, nullptr);
    EXPECT_TRUE(listTree(tempFolder()).empty());
}

TEST_F(DbLoadTest, aLargeEntryIsParsedAsItIsUnpackedAndItsFaultIsShownWithoutWritingIt)
{
    useIni("[Zip]\nUnzipToMemMaxSize=0\n");
    const auto path = file("x.zip");
    // The stray ampersand follows the closing root tag, so the fault is met only after the whole
    // model has been read. Even then no model may be handed out.
    writeZip(path, {{"x.snp", replaced(sampleBytes(), "</database-archive>", "</database-archive>&")}});

    messages.expect(orvo::mbOK);
    ProgressRecord record;
    std::uintmax_t largest = 0;
    record.onReport = [&](orvo::TProgressForm&) { largest = std::max(largest, largestFile(tempFolder())); };
    Loaded loaded;
    EXPECT_EQ(load(path, record, loaded), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    const std::wstring& text = messages.shown()[0].text;
    // The comparison stops before the line number, which depends on the length of the generated
    // sample. The text is converted for the failure output because the stream takes narrow
    // strings.
    EXPECT_TRUE(
        text.starts_with(L"Error processing XML: not well-formed (invalid token)\n[ detected reading \"x.snp\" in \"" +
                         wide(path) + L"\", line "))
        << QString::fromStdWString(text).toStdString();
    // The same context as for malformed XML in a plain file, so unpacking does not change how a
    // parse error is classed.
    EXPECT_EQ(messages.shown()[0].helpContext, 804);
    EXPECT_EQ(largest, 0U);
    EXPECT_EQ(loaded.database, nullptr);
    EXPECT_TRUE(listTree(tempFolder()).empty());
}

TEST_F(DbLoadTest, cancelWhileParsingEndsWithoutMessageOrModel)
{
    const auto path = file("big.snp");
    // A generated model is used instead of the small sample, to leave room for a report between
    // the start and the end at which to cancel.
    writeFile(path, snapshotBytes(*orvo::testsupport::buildGeneratedModel(300), file("scratch.snp")));
    ProgressRecord record;
    record.onReport = [](orvo::TProgressForm& dialog) {
        // Waits until the bar has left 0, so that parsing is under way, and clicks only while the
        // button is enabled.
        if (dialog.ProgressBar->value() > 0 && dialog.Cancel->isEnabled())
            dialog.CancelClick();
    };
    Loaded loaded;
    // Cancelling gives the same result as an error. What sets it apart is that no message is
    // shown, and the completion callback is not called either.
    EXPECT_EQ(load(path, record, loaded), orvo::prFailed);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(loaded.calls, 0);
    ASSERT_FALSE(record.reports.empty());
    EXPECT_LT(record.reports.back().percent, 100);
}

TEST_F(DbLoadTest, anEntryToExtractWithoutATemporaryFolderIsRefusedAndNothingIsWrittenElsewhere)
{
    // Without this the sample would be unpacked in memory, as in the default case, and no
    // temporary folder would be needed.
    useIni("[Zip]\nUnzipToMemMaxSize=0\n");
    const auto path = file("x.zip");
    writeZip(path, {{"x.snp", sampleBytes()}});
    // The folder is named but never created, and the environment points to it before the load
    // starts, so creating a subfolder in it must fail.
    const auto missing = tempFolder() / "missing";
    ::setenv("TMPDIR", missing.c_str(), 1);
    messages.expect(orvo::mbOK);
    ProgressRecord record;
    Loaded loaded;
    EXPECT_EQ(load(path, record, loaded), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].text, L"Unable to create temporary subfolder in \"" + wide(missing) + L"/\".");
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK});
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    EXPECT_EQ(loaded.database, nullptr);
    // The full listing shows that the missing folder was not created on the way and that the entry
    // was not unpacked beside the archive instead.
    EXPECT_EQ(listTree(root()), (std::vector<std::string>{"tmp", "work", "work/x.zip"}));
}

} // namespace
