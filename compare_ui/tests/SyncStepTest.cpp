// The long steps of the synchronisation wizard on a large comparison: each runs under the progress dialog while
// the main loop goes on, logs what it logs on the calling thread, and Cancel leaves nothing written.
#include "SyncWizardFixture.h"

#include "app/FileUtils.h"
#include "app/TProgressForm.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/SyncScriptWriter.h"
#include "compare_ui/SyncStep.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/FakeShellService.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/Screenshot.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TempFolder.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Runs the script and archive writers on a generated pair of models with 20000 tables, large
// enough for the progress dialog to be seen at work. The helper watched starts a timer on the main
// loop, runs a step and lets the ticks count, photograph or cancel the dialog, so ticksShown tells
// whether events were handled meanwhile. The writers share the fixture's context and temporary
// folder and take their comparison from a cache, since building it for each test would be slow.
// The last test exercises the buffering of SyncStepLog on its own.
constexpr int kTables = 20000;

/// Large texts compared without the test framework's line diff: the first difference, or nothing.
std::string firstDifference(const std::wstring& actual, const std::wstring& expected)
{
    // Given both ends, mismatch stops at the shorter text, so a text that is a prefix of the other
    // still counts as different.
    const auto [at, other] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (at == actual.end() && other == expected.end())
        return {};
    const std::size_t offset = static_cast<std::size_t>(at - actual.begin());
    // Shows up to 80 characters before the difference and 80 from it on: offset 200 starts at 120,
    // offset 30 at 0. The offset never exceeds either length, so substr cannot throw.
    const std::size_t from = offset < 80 ? 0 : offset - 80;
    return "at " + std::to_string(offset) + " of " + std::to_string(actual.size()) + "/" +
           std::to_string(expected.size()) + ":\n" + QString::fromStdWString(actual.substr(from, 160)).toStdString() +
           "\n---\n" + QString::fromStdWString(expected.substr(from, 160)).toStdString();
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The pair of `tables` tables in which every table differs, compared once for the whole suite.
const delta::DatabaseDelta& generatedDelta(int tables)
{
    static std::map<int, std::unique_ptr<testsupport::DeltaFixture>> fixtures;
    // Looking up a new table count inserts a null pointer, which marks a pair not built yet. The
    // map is static and its entries stay put, so the returned references remain valid across
    // tests.
    std::unique_ptr<testsupport::DeltaFixture>& fixture = fixtures[tables];
    if (fixture == nullptr) {
        testsupport::GeneratedModelPair pair = testsupport::buildGeneratedModelPair(tables);
        fixture = std::make_unique<testsupport::DeltaFixture>(std::move(pair.working), std::move(pair.reference));
        fixture->compare();
    }
    return fixture->delta();
}

const delta::DatabaseDelta& largeDelta()
{
    return generatedDelta(kTables);
}

class SyncStepTest : public SyncWizardFixture {
protected:
    SyncStepTest()
    {
        context.progressForm = std::make_unique<TProgressForm>(*context.messages, window);
        request.path = (folder / "plan.sql").wstring();
        // A fixed time, so that two runs log and write the same.
        request.analysis.clock = [] { return dbi::Timestamp(); };
    }
    // The form was built on the message service and the window, so it goes first, before the base
    // classes are torn down.
    ~SyncStepTest() override { context.progressForm.reset(); }

    /// Runs `step` with a timer of the main loop that counts its ticks while the progress dialog is shown, and
    /// presses Cancel at the first one when asked; a screenshot name saves the dialog at the second.
    template <class Step> auto watched(bool cancel, Step step, const char* screenshot = nullptr)
    {
        ticksShown = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [this, cancel, screenshot] {
            TProgressForm& form = *context.progressForm;
            if (!form.isVisible())
                return;
            // The increment must stay the left operand: behind the screenshot test it would be
            // skipped whenever no screenshot is asked for, and ticksShown would stay 0.
            if (++ticksShown == 2 && screenshot != nullptr)
                saveScreenshot(form, QStringLiteral("progress-dialog"), QString::fromUtf8(screenshot));
            // A tick that finds the button disabled does nothing, and the next one tries again.
            if (cancel && form.Cancel->isEnabled())
                form.Cancel->click();
        });
        timer.start(1);
        // The timer belongs to this thread, so it can tick only while the step lets events run. A
        // step that blocked the thread would leave ticksShown at 0.
        return step();
    }

    SyncOutcome writeScript(std::wostream& log)
    {
        return CreateDdlUpdateScript(context, largeDelta(), 0, request, log);
    }

    SyncOutcome writeArchive(ArchiveType archiveType, std::wostream& log,
                             const delta::DatabaseDelta& compared = largeDelta())
    {
        SyncArchiveRequest archive;
        archive.archiveType = archiveType;
        // Both destinations are set whichever type runs, so the folder listing also shows that the
        // type not chosen wrote nothing.
        archive.exportPath = (folder / "arch" / "nightly.dmp").wstring();
        archive.loaderFolder = (folder / "loader").wstring();
        return CreateSyncArchive(context, compared, *addSession()->getConnection(), archive, log);
    }

    testsupport::TempFolder folder{"cui-sync-step"};
    SyncScriptRequest request;
    int ticksShown = 0;
};

TEST_F(SyncStepTest, scriptRunsUnderTheProgressDialogWithTheLogAndBytesOfARunInPlace)
{
    std::wostringstream inPlaceLog;
    // Without a progress form in the context the writer runs in place. The form is only set aside
    // here and goes back for the second run.
    std::unique_ptr<TProgressForm> form = std::move(context.progressForm);
    ASSERT_EQ(writeScript(inPlaceLog), SyncOutcome::Written);
    context.progressForm = std::move(form);
    const std::string inPlace = readBytes(folder / "plan.sql");
    // Removed so that the bytes read later can come only from the second run.
    fs::remove(folder / "plan.sql");

    std::wostringstream log;
    ASSERT_EQ(watched(
                  false, [&] { return writeScript(log); }, "sync-script-progress"),
              SyncOutcome::Written);
    EXPECT_GT(ticksShown, 1) << "the main loop ran while the script was written";
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(firstDifference(log.str(), inPlaceLog.str()), "");
    const std::string bytes = readBytes(folder / "plan.sql");
    // A plain bool keeps the framework from printing two huge strings on failure.
    EXPECT_TRUE(bytes == inPlace) << "the script is byte-identical";
    testsupport::SqlPlusCheckOptions check;
    check.wholeScript = true;
    const auto result = testsupport::checkSqlPlusScript(transcode::fromUtf8Lenient(bytes), check);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
}

TEST_F(SyncStepTest, cancelledScriptLeavesNoFileAndNoMessage)
{
    std::wostringstream log;
    EXPECT_EQ(watched(true, [&] { return writeScript(log); }), SyncOutcome::NotWritten)
        << "a cancel is no failure: the wizard is not shown again";
    // One tick is enough here, since the first may already press Cancel and end the dialog; an
    // uncancelled run must show more than one.
    EXPECT_GE(ticksShown, 1);
    EXPECT_FALSE(fs::exists(folder / "plan.sql"));
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(log.str().find(L"created successfully"), std::wstring::npos);
    const std::wstring cancelled = L"\n[ Creating DDL synchronization script cancelled ]\n\n";
    EXPECT_TRUE(log.str().ends_with(cancelled)) << "the log ends with the line that says it was cancelled";
}

struct ArchiveCase {
    const char* name;
    ArchiveType archiveType;
    /// What the archive leaves in the test's folder when it ends, and when it is cancelled.
    std::vector<std::string> written;
};

class SyncArchiveStepTest : public SyncStepTest, public testing::WithParamInterface<ArchiveCase> {
protected:
    std::vector<std::string> entries()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            names.push_back(fs::relative(entry.path(), folder.path()).string());
        // Directory iteration has no fixed order, so the names are sorted to compare with the
        // expected list. Folders are listed as well as files.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(SyncArchiveStepTest, runsUnderTheProgressDialogAndCancelLeavesNothing)
{
    // Gives the export path an existing folder, which is why "arch" appears in the expected lists
    // of both types.
    fs::create_directories(folder / "arch");
    // The demo database has none of the tables, so each unload check fails and the log is offered.
    messages->expect(mbNo);
    std::wostringstream log;
    watched(false, [&] { return writeArchive(GetParam().archiveType, log); });
    EXPECT_GT(ticksShown, 1) << "the main loop ran while the archive was written";
    ASSERT_FALSE(messages->shown().empty());
    EXPECT_EQ(messages->shown().front().text, L"Errors raised writing unload scripts. Review log?");
    EXPECT_EQ(entries(), GetParam().written);
    EXPECT_FALSE(log.str().empty());

    // This deletes the temporary folder itself; the next line recreates it along with "arch", so
    // the cancelled run starts without the first run's files.
    fs::remove_all(folder.path());
    fs::create_directories(folder / "arch");
    // No further answer is queued, because a cancelled archive must not offer its log for review.
    const std::size_t shownBefore = messages->shown().size();
    std::wostringstream cancelledLog;
    EXPECT_EQ(watched(true, [&] { return writeArchive(GetParam().archiveType, cancelledLog); }),
              SyncOutcome::NotWritten);
    EXPECT_GE(ticksShown, 1);
    EXPECT_EQ(entries(), std::vector<std::string>{"arch"});
    EXPECT_EQ(messages->shown().size(), shownBefore);
    EXPECT_TRUE(cancelledLog.str().ends_with(L" cancelled ]\n\n")) << "the log ends with the line that says so";
}

// Each list is in the order entries() sorts to: "arch" comes before "arch/nightly.par", and
// "post_load.sql" before "pre_load.sql".
INSTANTIATE_TEST_SUITE_P(
    Archives, SyncArchiveStepTest,
    testing::Values(ArchiveCase{"Export", kArchiveTypeExport, {"arch", "arch/nightly.par", "arch/nightly.tmp"}},
                    ArchiveCase{
                        "Loader",
                        kArchiveTypeLoader,
                        {"arch", "loader", "loader/post_load.sql", "loader/pre_load.sql", "loader/unload.par"}}),
    [](const testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

// The message window keeps only its latest lines; the log offered for review is still the archive's whole log.
TEST_F(SyncStepTest, theReviewedLogOfALongArchiveLogIsWhole)
{
    auto fakeShell = std::make_unique<FakeShellService>();
    FakeShellService& shell = *fakeShell;
    context.shell = std::move(fakeShell);
    TLogWindow& window = ensureLogWindow(context);
    window.OutStream.setMaxLines(200);
    std::wostringstream everything;
    window.OutStream.setCopy(&everything);
    messages->expect(mbYes);
    writeArchive(kArchiveTypeLoader, window.OutStream, generatedDelta(300));
    window.OutStream.flush();
    // The test means something only if the window has really lost lines; otherwise its own text
    // would match the whole log too.
    ASSERT_TRUE(window.OutStream.droppedLines());
    const fs::path review = folder / "loader.log";
    ASSERT_EQ(shell.edited, std::vector<std::wstring>{review.wstring()});
    std::wstring whole = everything.str();
    // The review file is expected to end in a newline, so the copy gets one if it lacks it.
    if (!whole.empty() && whole.back() != L'\n')
        whole += L'\n';
    EXPECT_EQ(firstDifference(transcode::fromUtf8Lenient(readBytes(review)), whole), "");
    // The bound leaves some room above the limit of 200 lines set earlier.
    EXPECT_LT(window.memLog->document()->blockCount(), 260);
}

TEST(SyncStepLogTest, writesItsTargetInBlocksAndEverythingAtAFlush)
{
    std::wostringstream target;
    SyncStepLog log(target);
    log << L"line\n";
    EXPECT_TRUE(target.str().empty());
    log.flush();
    EXPECT_EQ(target.str(), L"line\n");
    const std::wstring longText(300000, L'x');
    log << longText;
    // The target held the 5 characters of "line\n", so a larger size shows that part of the long
    // text went through before the flush. The flush then delivers the rest in order.
    EXPECT_GT(target.str().size(), 5u);
    log.flush();
    EXPECT_EQ(target.str(), L"line\n" + longText);
}

} // namespace
} // namespace orvo::test
