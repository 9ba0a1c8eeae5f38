// The DDL generation run: the content mask, the target, the editor question, and "Create DDL Script" from the
// main window through the wizard, the worker and the progress dialog.
#include "WorkspaceFixture.h"

#include "app/QtMessageService.h"
#include "app/TMainForm.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeShellService.h"
#include "testsupport/SampleModel.h"
#include "testsupport/Screenshot.h"
#include "workspace/DbViewServiceWiring.h"
#include "workspace/DdlGenScript.h"
#include "workspace/DdlGenerateRules.h"
#include "workspace/DdlWizardState.h"
#include "workspace/TDdlGenerateWizard.h"
#include "workspace/WorkspaceMainFormParts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>

namespace orvo::test {
namespace {

using S = DdlWizardState;
using schema::DdlContentMask;

// Builds a mask from bit numbers, so bits({0, 43, 46}) has exactly those three bits set. The 1 is
// of the mask's own type because the numbers go up to 47, and shifting a 32-bit int that far is
// undefined.
DdlContentMask bits(std::initializer_list<int> numbers)
{
    DdlContentMask mask = 0;
    for (int number : numbers)
        mask |= DdlContentMask{1} << number;
    return mask;
}

// ---- Content mask

struct MaskCase {
    std::string name;
    int scriptType;
    // Boxes that are both checked and enabled, the state in which a box counts for the mask if its
    // script type reads it.
    std::vector<S::BoxId> on;
    // Bit 46 is expected in each row, and bit 43 in each row for a single or a pair script. These
    // two come from the script type, not from a box.
    DdlContentMask expected;
    /// Enabled and clear.
    std::vector<S::BoxId> enabledOnly = {};
    /// Checked and disabled.
    std::vector<S::BoxId> checkedDisabled = {};
    // Index 1 adds bit 34, but just together with the sequences box; without that box the choice
    // has no effect.
    int startWith = 0;
    // Counts only while validateEnabled is true. Index 0 then adds nothing, 1 adds bit 29, and 2
    // adds bits 29 and 30.
    int validate = 1;
    bool validateEnabled = false;
};

// The members are initialised in the order written here, and the settings need the directory and
// the log stream, so those two must stand before them.
class ContentMask : public testing::TestWithParam<MaskCase> {
protected:
    QTemporaryDir settingsDir;
    std::wostringstream log;
    TApplicationSettings settings{settingsDir.path().toStdString(), L"/opt/orvo/", L"1.0.45", log};
    FakeMessageService messages;
};

// Sets up a wizard state without any form, applies the row's boxes and compares the whole mask, so
// a surplus bit fails as surely as a missing one.
TEST_P(ContentMask, holdsTheBitsOfTheScriptTypeAndItsBoxes)
{
    const MaskCase& param = GetParam();
    DdlWizardState state(settings, messages);
    state.scriptType = param.scriptType;
    // The pair is checked first, enabled second. A box in more than one list would end up with the
    // value of the last loop.
    for (S::BoxId id : param.on)
        state.boxes[id] = {true, true};
    // An enabled, clear box can still matter: the link passwords box in this state adds bit 44,
    // while checked or left alone it adds none. A clear "enable foreign keys" box adds nothing,
    // leaving bits 22 and 46.
    for (S::BoxId id : param.enabledOnly)
        state.boxes[id] = {false, true};
    // A disabled box does not count even when checked. Views with comments and grants in this
    // state give bits 10, 43, 46 and 47, without the 6, 23 and 45 that the enabled boxes bring.
    for (S::BoxId id : param.checkedDisabled)
        state.boxes[id] = {true, false};
    state.startWithIndex = param.startWith;
    state.validateConstraintsIndex = param.validate;
    state.validateConstraintsEnabled = param.validateEnabled;
    // On failure the mask is also printed in hexadecimal, which is easier to match with bit
    // numbers than a decimal value.
    EXPECT_EQ(BuildContentMask(state), param.expected) << std::hex << BuildContentMask(state);
}

// Casts the numbers from 0 up to kBoxCount, so it relies on BoxId being numbered without gaps and
// on kBoxCount being the number of boxes.
const std::vector<S::BoxId> kEveryBox = [] {
    std::vector<S::BoxId> all;
    for (int id = 0; id < S::kBoxCount; ++id)
        all.push_back(static_cast<S::BoxId>(id));
    return all;
}();

// Many rows show a box that needs a partner: cluster indexes give bit 33 with clusters, and
// materialized view logs give bit 12 just with materialized views. The two last rows tick
// everything. The full script's 0x0000EBFFFFFFFFFF has bits 0 to 47 except 42 and 44; 44 is
// missing because the link passwords box is checked. The indexes script keeps to its own nine
// bits, which shows that boxes of other pages are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentMask,
    testing::Values(
        MaskCase{"grantsOfTablesOnly", S::kGrants, {S::cbTables2}, bits({9, 23, 46})},
        MaskCase{"grantsOfEveryKind",
                 S::kGrants,
                 {S::cbDirectories2, S::cbLibraries2, S::cbSequences2, S::cbTables2, S::cbViews2, S::cbMatViews2,
                  S::cbProcedures2, S::cbPackages2, S::cbTypes2},
                 bits({7, 9, 10, 11, 13, 14, 16, 23, 35, 36, 46})},
        MaskCase{
            "enabledChecksWithoutForeignKeys", S::kConstraints, {S::cbChecks4, S::cbEnableChecks4}, bits({20, 26, 46})},
        MaskCase{"foreignKeysWrittenDisabled",
                 S::kConstraints,
                 {S::cbForeignKeys4},
                 bits({22, 46}),
                 {S::cbEnableForeignKeys4}},
        MaskCase{"constraintsNeverReadTheHiddenUniqueKeys",
                 S::kConstraints,
                 {S::cbUniqueKeys4, S::cbEnableUniqueKeys4},
                 bits({46})},
        MaskCase{"everyIndexKindWithPartitioning",
                 S::kIndexes,
                 {S::cbClusterIndexes3, S::cbNormalTableIndexes3, S::cbBitmapJoinIndexes3, S::cbFunctionIndexes3,
                  S::cbPartitioning3},
                 bits({18, 31, 32, 33, 40, 46})},
        MaskCase{"indexStorageOptions",
                 S::kIndexes,
                 {S::cbPlacement3, S::cbBlockAttributes3, S::cbSegStorage3},
                 bits({37, 38, 39, 46})},
        MaskCase{"viewsWithTheirDependentBoxes",
                 S::kSingle,
                 {S::cbViews, S::cbComments, S::cbGrants, S::cbObjectTriggers},
                 bits({6, 10, 23, 43, 45, 46, 47})},
        MaskCase{"viewsWithDisabledCommentsAndGrants",
                 S::kSingle,
                 {S::cbViews},
                 bits({10, 43, 46, 47}),
                 {},
                 {S::cbComments, S::cbGrants}},
        MaskCase{"pairTablesWithIndexesAndLobStorage",
                 S::kPair,
                 {S::cbTables, S::cbIndexes, S::cbLOBStorage},
                 bits({9, 18, 31, 32, 41, 43, 46})},
        MaskCase{"clusterIndexesNeedClusters", S::kSingle, {S::cbClusters, S::cbIndexes}, bits({8, 33, 43, 46})},
        MaskCase{"inLineNotNullsNeedTables",
                 S::kSingle,
                 {S::cbNotNulls, S::cbNotNullsInLine, S::cbEnableNotNulls},
                 bits({19, 25, 43, 46})},
        MaskCase{"linkPasswordsDisabled", S::kSingle, {}, bits({43, 46})},
        MaskCase{
            "linkPasswordsEnabledAndClear", S::kSingle, {S::cbPteDbLinks}, bits({1, 43, 44, 46}), {S::cbLnkPasswords}},
        MaskCase{"linkPasswordsChecked", S::kSingle, {S::cbPubDbLinks, S::cbLnkPasswords}, bits({0, 43, 46})},
        MaskCase{"validateNever", S::kSingle, {}, bits({43, 46}), {}, {}, 0, 0, true},
        MaskCase{"validateAsDefined", S::kSingle, {}, bits({29, 43, 46}), {}, {}, 0, 1, true},
        MaskCase{"validateAlways", S::kSingle, {}, bits({29, 30, 43, 46}), {}, {}, 0, 2, true},
        MaskCase{"validateDisabled", S::kSingle, {}, bits({43, 46}), {}, {}, 0, 2, false},
        MaskCase{"lastNumberWithSequences", S::kSingle, {S::cbSequences}, bits({7, 34, 43, 46}), {}, {}, 1},
        MaskCase{"lastNumberWithoutSequences", S::kSingle, {}, bits({43, 46}), {}, {}, 1},
        MaskCase{"materializedViewLogs", S::kSingle, {S::cbMatViews, S::cbMatViewLogs}, bits({11, 12, 43, 46})},
        MaskCase{"logsWithoutMaterializedViews", S::kSingle, {S::cbMatViewLogs, S::cbPackageBodies}, bits({43, 46})},
        MaskCase{"everyBoxOfAFullScript", S::kSingle, kEveryBox, 0x0000EBFFFFFFFFFFULL, {}, {}, 1, 2, true},
        MaskCase{"everyBoxOfAnIndexesScript", S::kIndexes, kEveryBox, bits({18, 31, 32, 33, 37, 38, 39, 40, 46})}),
    [](const testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

// ---- Target version and editor question

TEST(TargetVersion, eachItemGivesTheVersionTextOfItsRelease)
{
    // The position is the row in the wizard's target version list, with DEFAULT first as the empty
    // text. A release added to the list needs its text at the same position here.
    const std::vector<std::wstring> expected = {L"", L"7.3", L"8", L"8.1", L"9.0", L"9.2", L"10.1"};
    for (int index = 0; index < static_cast<int>(expected.size()); ++index)
        EXPECT_EQ(TargetVersionText(index), expected[index]) << index;
    // -1 is what a Qt combo box reports when no row is selected; it is treated like DEFAULT.
    EXPECT_EQ(TargetVersionText(-1), L"");
}

constexpr std::int64_t kKB = 1024;
constexpr std::int64_t kMB = 1048576;

// Describes the launch question for one script. The second file is not touched, and that is what
// marks a single script.
EditorLaunch single(int confirm, int thresholdMiB, std::int64_t size)
{
    EditorLaunch launch;
    launch.confirm = confirm;
    launch.thresholdMiB = thresholdMiB;
    launch.firstFile = L"/out/a.sql";
    launch.firstSize = size;
    return launch;
}

// Starts from the single launch and then replaces the first file's name, so both kinds share the
// setting and threshold handling.
EditorLaunch pair(int confirm, int thresholdMiB, std::int64_t firstSize, std::int64_t secondSize)
{
    EditorLaunch launch = single(confirm, thresholdMiB, firstSize);
    launch.firstFile = L"/out/a-pre.sql";
    launch.secondFile = L"/out/a-post.sql";
    launch.secondSize = secondSize;
    return launch;
}

struct QuestionCase {
    std::string name;
    EditorLaunch launch;
    // An empty optional means that the editor opens without asking.
    std::optional<std::wstring> question;
};

class EditorQuestions : public testing::TestWithParam<QuestionCase> {};

// EditorQuestion is a plain function from launch to text, so the limits can be tested here without
// a run or a box.
TEST_P(EditorQuestions, askWhenTheSettingOrASizeSaysSo)
{
    EXPECT_EQ(EditorQuestion(GetParam().launch), GetParam().question);
}

// The file was given as /out/a.sql; the question names it without its folder.
const std::wstring kSingleOf2MB = L"File \"a.sql\" created successfully.  Size is 2 MB.  Open in editor?";

// Confirm 0 asks in no case, 1 asks by size and 2 asks regardless of size. The threshold is
// inclusive: 1048576 bytes against 1 MiB asks, 900 KB does not. For a pair one large file is
// enough. A threshold of 4096 MiB is 4294967296 bytes, which would wrap to 0 in 32 bits and make 2
// MB ask. Sizes are rounded up, so 1025 bytes reads as 2 KB.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorQuestions,
    testing::Values(QuestionCase{"belowTheThreshold", single(1, 1, 900 * kKB), std::nullopt},
                    QuestionCase{"atTheThreshold", single(1, 1, kMB),
                                 L"File \"a.sql\" created successfully.  Size is 1 MB.  Open in editor?"},
                    QuestionCase{"aboveTheThreshold", single(1, 1, 2 * kMB), kSingleOf2MB},
                    QuestionCase{"neverAsked", single(0, 1, 2 * kMB), std::nullopt},
                    QuestionCase{"alwaysAsked", single(2, 1, 10),
                                 L"File \"a.sql\" created successfully.  Size is 10 bytes.  Open in editor?"},
                    QuestionCase{"thresholdZeroAsksForAnEmptyFile", single(1, 0, 0),
                                 L"File \"a.sql\" created successfully.  Size is 0 bytes.  Open in editor?"},
                    QuestionCase{"thresholdZeroNeverAsked", single(0, 0, 0), std::nullopt},
                    QuestionCase{"thresholdInMebibytesWithoutOverflow", single(1, 4096, 2 * kMB), std::nullopt},
                    QuestionCase{"pairBelowTheThreshold", pair(1, 1, 10, 900 * kKB), std::nullopt},
                    QuestionCase{"pairWithOnlyTheSecondAtTheThreshold", pair(1, 1, 10, 2 * kMB),
                                 L"Files created successfully.  Sizes are 10 bytes and 2 MB.  Open files in editor?"},
                    QuestionCase{"pairAlwaysAsked", pair(2, 1, 1025, 0),
                                 L"Files created successfully.  Sizes are 2 KB and 0 bytes.  Open files in editor?"}),
    [](const testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

// ---- The run from the main window

/// Gives the listed tick counts one by one, then the last one.
class SteppingClock : public Clock {
public:
    // The list must hold at least one value, since the first reading takes an element without a
    // check.
    explicit SteppingClock(std::vector<std::uint32_t> ticks) : ticks_(std::move(ticks)) {}
    // Advances on each reading until the last value, which then repeats. With {500, 2500} the
    // first reading is 500 and later ones are 2500, however often the clock is asked.
    std::uint32_t milliseconds() const override
    {
        const std::uint32_t value = ticks_[next_];
        if (next_ + 1 < ticks_.size())
            ++next_;
        return value;
    }

private:
    std::vector<std::uint32_t> ticks_;
    // Mutable because reading the time is const in the interface, yet moves on to the next value.
    mutable std::size_t next_ = 0;
};

/// Counts the times the watched window is shown.
class ShowCounter : public QObject {
public:
    // Keeps a reference to the caller's counter, so that variable must live as long as the filter
    // is installed.
    explicit ShowCounter(std::size_t& shows) : shows_(shows) {}
    // Returns false so that the window still gets the event; the filter just watches.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows_;
        return false;
    }

private:
    std::size_t& shows_;
};

// Sets up a main window around the wired view services, with a fake shell that records which files
// would be opened. Generate blocks in modal loops, so the helpers below drive the wizard from a
// timer while it runs.
class DdlGenerationRunTest : public FrameFixture {
protected:
    DdlGenerationRunTest()
    {
        auto fakeShell = std::make_unique<FakeShellService>();
        // Taken before the move hands the shell over to the context.
        shell = fakeShell.get();
        context.shell = std::move(fakeShell);
        // Opening in the editor is on by default for these tests, so shell->edited tells whether a
        // run got that far. Tests that want no launch switch it off.
        context.settings->setEditDDLFiles(true);
        // The context has its shell and settings by now, as the main window and its view services
        // are built from it.
        context.mainForm = std::make_unique<TMainForm>(
            context, workspaceMainFormParts(context, otherParts.parts(), wiredDbViewServices(context)));
        window = context.mainForm.get();
        sample = testsupport::buildSampleModel();
    }
    ~DdlGenerationRunTest() override
    {
        // The wizard is a child of the main window.
        context.ddlGenerateWizard.reset();
        // Comes second on purpose. The main window deletes its children, so a wizard still held by
        // the context at this point would be deleted by its parent and then again by its own
        // pointer.
        context.mainForm.reset();
    }

    // Passes the main window as the parent. It gives the context's one instance, so helpers and
    // tests work on the same form.
    TDdlGenerateWizard& wizard() { return TDdlGenerateWizard::Instance(context, window); }
    // Places a name inside the temporary directory, so scripts do not outlast the test.
    std::wstring path(const std::string& name) const
    {
        return work.filePath(QString::fromStdString(name)).toStdWString();
    }

    /// Chooses the script type and the files on the first two pages of the shown wizard.
    void chooseFiles(int scriptType, const std::wstring& first, const std::wstring& second = L"")
    {
        TDdlGenerateWizard& form = wizard();
        // Chosen before the names, because a change of the type empties the paths held in the
        // state.
        form.rgScriptType->button(scriptType)->click();
        form.btnNext->click();
        form.edPath->setText(QString::fromStdWString(first));
        // Field and state are set together, so the page leaves with the intended path whichever of
        // the two it reads.
        form.state().path = first;
        form.edPath2->setText(QString::fromStdWString(second));
        form.state().path2 = second;
        // Leaves the file page; the wizard then stands on the schema page.
        form.btnNext->click();
    }
    /// Goes to the last page and finishes there.
    void finish()
    {
        TDdlGenerateWizard& form = wizard();
        // The last page disables Next, which ends the loop. The number of pages passed depends on
        // the script type, so it is not counted here.
        while (form.btnNext->isEnabled())
            form.btnNext->click();
        form.btnFinish->click();
    }
    using Steps = std::function<void(TDdlGenerateWizard&)>;

    /// Runs Generate with the wizard driven by the steps once it shows.
    bool generate(Steps steps, const std::wstring& snapshotFile = L"")
    {
        return generateShows({std::move(steps)}, snapshotFile);
    }
    /// Runs Generate with one set of steps for each time the wizard is shown; a further show fails the test and
    /// is cancelled.
    bool generateShows(std::vector<Steps> shows, const std::wstring& snapshotFile = L"")
    {
        TDdlGenerateWizard& form = wizard();
        // Two counters work together: shownTimes is raised by the event filter, and done counts
        // the sets of steps already started. A set is due while shownTimes is the larger one.
        std::size_t shownTimes = 0;
        ShowCounter counter(shownTimes);
        form.installEventFilter(&counter);
        std::size_t done = 0;
        // Generate does not return until the wizard is closed for good, so the steps have to come
        // from an event that its modal loop delivers.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Waits until the wizard itself is the active modal window, not a progress dialog or a
            // box. On the first show shownTimes is 1 and done 0, so the steps run; later ticks
            // find 1 and 1 and do nothing until the wizard is shown again.
            if (QApplication::activeModalWidget() != &form || shownTimes <= done)
                return;
            // A show without steps would leave the modal loop waiting without end. It is recorded
            // as a failure, counted so that it is reported once, and cancelled.
            if (done == shows.size()) {
                ADD_FAILURE() << "the wizard was shown " << done + 1 << " times";
                ++done;
                form.reject();
                return;
            }
            // done is raised before the steps run. Steps that enter an event loop of their own let
            // the timer tick again, and that tick must not start them twice.
            shows[done++](form);
        });
        timer.start(5);
        const bool generated = form.Generate(*sample, snapshotFile);
        // The wizard stays in the context and may be run again, while the counter ends with this
        // call.
        form.removeEventFilter(&counter);
        // Catches the opposite case too: a wizard shown fewer times than there are steps.
        EXPECT_EQ(done, shows.size()) << "the times the wizard was shown";
        return generated;
    }
    // The file name is captured by value, so the steps have their own copy whenever they run.
    bool generateSingle(const std::wstring& file)
    {
        return generate([this, file](TDdlGenerateWizard&) {
            chooseFiles(S::kSingle, file);
            finish();
        });
    }
    // The panel puts a space before its text: "before" reads back as " before", and an emptied
    // status as " ".
    std::wstring statusText() const { return window->sbPanel1->text().toStdWString(); }

    QTemporaryDir work;
    // Owned by the context; its edited list holds the opened files in order.
    FakeShellService* shell = nullptr;
    TMainForm* window = nullptr;
    // The database that Generate and MakeWorker read. The fixture owns it, so it must not be
    // released while the wizard's state still points to it.
    std::unique_ptr<schema::Database> sample;
};

struct ElapsedCase {
    std::string name;
    // Clock readings in milliseconds, kept in 32 bits so that a row can cross the wrap-around.
    std::uint32_t start;
    std::uint32_t end;
    std::wstring status;
};

// The fixture already is a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base.
class CompletionText : public DdlGenerationRunTest, public testing::WithParamInterface<ElapsedCase> {};

TEST_P(CompletionText, namesTheSecondsOfTheRun)
{
    // Replaces the clock before the run, so its first reading is the start and the following one
    // the end.
    context.clock = std::make_unique<SteppingClock>(std::vector<std::uint32_t>{GetParam().start, GetParam().end});
    // Keeps the editor question and the launch out of a test about the status text.
    context.settings->setEditDDLFiles(false);
    ASSERT_TRUE(generateSingle(path("one.sql")));
    EXPECT_EQ(statusText(), L" " + GetParam().status);
    EXPECT_TRUE(shell->edited.empty());
    // The dialog is closed by now but keeps the title that the run gave it.
    EXPECT_EQ(context.progressForm->windowTitle(), QStringLiteral("Creating DDL script"));
}

// The elapsed time is the unsigned difference of the readings. 0xFFFFFC18 lies 1000 below the
// wrap-around, so an end at 1000 makes 2000 milliseconds and the text says 2 seconds. Whole
// seconds are written without decimals, while 1234 milliseconds become 1.234.
INSTANTIATE_TEST_SUITE_P(
    Runs, CompletionText,
    testing::Values(ElapsedCase{"wholeSeconds", 500, 2500, L"DDL Generation completed [ 2 seconds ]"},
                    ElapsedCase{"milliseconds", 0, 1234, L"DDL Generation completed [ 1.234 seconds ]"},
                    ElapsedCase{"acrossTheWrapAround", 0xFFFFFC18u, 1000, L"DDL Generation completed [ 2 seconds ]"}),
    [](const testing::TestParamInfo<ElapsedCase>& info) { return info.param.name; });

struct EditorCase {
    std::string name;
    int confirm;
    int threshold;
    bool pair;
    /// The answer to the question; none when no question is due.
    std::optional<MessageButton> answer;
    // Whether the scripts reach the editor: after Yes, or without a question if none is due.
    bool opens;
};

class EditorLaunchRun : public DdlGenerationRunTest, public testing::WithParamInterface<EditorCase> {};

// Carries the rules checked in EditorQuestions through a real run: settings in, scripts written, a
// box where one is due, and the files handed to the shell.
TEST_P(EditorLaunchRun, opensTheScriptsAfterTheQuestionWhenOneIsDue)
{
    const EditorCase& param = GetParam();
    // Both settings are in place before the run, because the decision falls at its end.
    context.settings->setConfirmEditorLaunch(param.confirm);
    context.settings->setDDLFileEdConfirmThreshold(param.threshold);
    if (param.answer)
        messages->expect(*param.answer);
    const std::wstring first = path(param.pair ? "s-pre.sql" : "s.sql");
    const std::wstring second = param.pair ? path("s-post.sql") : L"";
    ASSERT_TRUE(generate([&](TDdlGenerateWizard&) {
        chooseFiles(param.pair ? S::kPair : S::kSingle, first, second);
        finish();
    }));
    // Asserted, because the block below reads the first box. Without an answer in the row, not
    // even one box may have appeared.
    ASSERT_EQ(messages->shown().size(), param.answer ? 1u : 0u);
    if (param.answer) {
        const FakeMessageService::Shown& box = messages->shown()[0];
        const std::wstring start =
            param.pair ? L"Files created successfully.  Sizes are " : L"File \"s.sql\" created successfully.  Size is ";
        // Only the start is compared, since the rest contains the size of the generated script.
        EXPECT_EQ(box.text.substr(0, start.size()), start);
        EXPECT_EQ(box.type, MessageType::Confirmation);
        EXPECT_EQ(box.buttons, unsigned{mbYes | mbNo});
        EXPECT_EQ(box.helpContext, 28440);
    }
    // Builds the expected list in the order of opening: the first file, then the second of a pair.
    // No gives an empty list although the scripts were written.
    std::vector<std::wstring> opened;
    if (param.opens) {
        opened.push_back(first);
        if (param.pair)
            opened.push_back(second);
    }
    EXPECT_EQ(shell->edited, opened);
}

// With confirm 1 and a limit of 1 MiB the sample's script is small enough to open at once, while a
// limit of 0 makes the same script ask. Confirm 0 opens without asking even at a limit of 0. For a
// pair one answer covers both files.
INSTANTIATE_TEST_SUITE_P(Cases, EditorLaunchRun,
                         testing::Values(EditorCase{"smallScriptOpensAtOnce", 1, 1, false, std::nullopt, true},
                                         EditorCase{"neverAsked", 0, 0, false, std::nullopt, true},
                                         EditorCase{"alwaysAskedYes", 2, 1, false, mbYes, true},
                                         EditorCase{"alwaysAskedNo", 2, 1, false, mbNo, false},
                                         EditorCase{"thresholdZeroAsks", 1, 0, false, mbYes, true},
                                         EditorCase{"pairYesOpensBothInOrder", 1, 0, true, mbYes, true},
                                         EditorCase{"pairNo", 2, 1, true, mbNo, false}),
                         [](const testing::TestParamInfo<EditorCase>& info) { return info.param.name; });

// Swaps the real message service in for the final question, to see an actual QMessageBox with its
// buttons.
TEST_F(DdlGenerationRunTest, theEditorQuestionIsAModalBoxWithYesAndNo)
{
    FakeHelpService help;
    // The progress dialog keeps the fake; the run's own question goes through the real boxes.
    std::unique_ptr<MessageService> fake = std::move(context.messages);
    // The fake was moved into a local above and not destroyed, because the progress dialog goes on
    // using it. The help service is a local too and is declared first, so it outlives this
    // service's use.
    context.messages = std::make_unique<QtMessageService>(help);
    context.settings->setConfirmEditorLaunch(2);
    bool asked = false;
    // The question comes after the progress dialog, in the next modal loop.
    std::function<void()> answer = [&] {
        // While no message box is up, this comes out null, and the function queues itself again
        // after 10 milliseconds. The wizard and the progress dialog are passed over in this way.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(10, answer);
            return;
        }
        // Without this flag the test would pass if the box did not appear and the files were
        // opened anyway.
        asked = true;
        EXPECT_NE(box->text().indexOf(QStringLiteral("File \"asked.sql\" created successfully.  Size is ")), -1);
        EXPECT_FALSE(
            saveScreenshot(*box, QStringLiteral("message-box"), QStringLiteral("ddl-run-editor-question")).isEmpty());
        // Ends the box's modal loop, after which the run goes on and opens the file.
        box->button(QMessageBox::Yes)->click();
    };
    ASSERT_TRUE(generate([&](TDdlGenerateWizard&) {
        chooseFiles(S::kSingle, path("asked.sql"));
        finish();
        // Queued after finish, as the last step in the wizard, so the polling begins when the
        // wizard has been accepted.
        QTimer::singleShot(0, answer);
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(shell->edited, std::vector<std::wstring>{path("asked.sql")});
    // Puts the fake back before the local help service goes out of scope, so the context is not
    // left with a service built on it.
    context.messages = std::move(fake);
}

// Cancel in the progress dialog does not break off a script being written: the file is complete,
// the run reports success and the editor opens it.
TEST_F(DdlGenerationRunTest, cancelInTheProgressDialogLetsTheScriptCompleteAndTheRunSucceed)
{
    context.settings->setConfirmEditorLaunch(0);
    bool cancelled = false;
    // A change of the progress value is the moment when the run is surely under way, so cancelling
    // is tied to it and not to a delay.
    QObject::connect(context.progressForm->ProgressBar, &QProgressBar::valueChanged, context.progressForm.get(),
                     [this, &cancelled] {
                         // Cancels only while the button could be pressed by a user.
                         if (context.progressForm->Cancel->isEnabled()) {
                             context.progressForm->CancelClick();
                             cancelled = true;
                         }
                     });
    ASSERT_TRUE(generateSingle(path("cancelled.sql")));
    // Proves that the cancel really happened during the run; without it the remaining checks would
    // hold for an ordinary run as well.
    EXPECT_TRUE(cancelled);
    std::ifstream in(std::filesystem::path(QString::fromStdWString(path("cancelled.sql")).toStdString()));
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing marker is written at the end of a script, so finding it shows that nothing was
    // cut off.
    EXPECT_NE(script.find("#### END OF GENERATED DDL ####"), std::string::npos);
    // rfind with position 0 tests for a prefix. The seconds after it vary from run to run.
    EXPECT_EQ(statusText().rfind(L" DDL Generation completed [ ", 0), 0u);
    EXPECT_EQ(shell->edited, std::vector<std::wstring>{path("cancelled.sql")});
}

// Lets the first attempt fail and looks at the wizard when it comes back, then cancels it.
TEST_F(DdlGenerationRunTest, aFailedRunEmptiesTheStatusTextOpensNothingAndShowsTheWizardAgainWithItsChoices)
{
    window->SetStatusText(L"before");
    // A directory with the script's name makes opening the file for writing fail, without touching
    // permissions.
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("folder.sql")));
    // The answer to the error box that comes between the two showings of the wizard.
    messages->expect(mbOK);
    std::wstring renamedSchema;
    const bool generated = generateShows(
        {[&](TDdlGenerateWizard& form) {
             chooseFiles(S::kSingle, path("folder.sql"));
             // Two choices of later pages: a schema left out and a schema renamed.
             form.clbSchemas->item(0)->setCheckState(Qt::Unchecked);
             // The state is changed along with the list row, so both agree that the schema is left
             // out.
             form.state().schemas[0].checked = false;
             while (form.state().page != DdlPage::Translation)
                 form.btnNext->click();
             // Remembered so that the second showing can prove that the new name still belongs to
             // the same schema. Using at() makes an empty list throw instead of reading past the
             // end.
             renamedSchema = form.state().schemaNames.at(0);
             form.state().newNames[0] = L"RENAMED";
             // Looked up by the code page stored with the entry, so the test does not depend on
             // the entry's position.
             form.cbCharSet->setCurrentIndex(form.cbCharSet->findData(1252u));
             // Row 3 is the release with the version text 8.1.
             form.cbTargetVersion->setCurrentIndex(3);
             finish();
         },
         [&](TDdlGenerateWizard& form) {
             // The wizard comes back on the file page, since the name is what the user has to
             // correct, and not on the first page.
             EXPECT_EQ(form.state().page, DdlPage::NameFiles);
             EXPECT_EQ(form.pages->currentIndex(), 1);
             EXPECT_EQ(form.edPath->text().toStdWString(), path("folder.sql"));
             // The cursor is in the name field, ready for another name.
             EXPECT_EQ(form.focusWidget(), form.edPath);
             EXPECT_EQ(form.clbSchemas->item(0)->checkState(), Qt::Unchecked);
             EXPECT_EQ(form.GetCodePage(), 1252u);
             EXPECT_EQ(form.GetTargetVersionIndex(), 3);
             ASSERT_FALSE(form.state().newNames.empty());
             // Checked together with the next line: the old and new names are parallel lists, so
             // the same position must still hold the same schema.
             EXPECT_EQ(form.state().schemaNames[0], renamedSchema);
             EXPECT_EQ(form.state().newNames[0], L"RENAMED");
             EXPECT_FALSE(saveScreenshot(form, QStringLiteral("ddl-wizard"), QStringLiteral("opened-again")).isEmpty());
             // Cancelling the second showing ends Generate, which then returns false.
             form.btkCancel->click();
         }});
    EXPECT_FALSE(generated);
    ASSERT_EQ(messages->shown().size(), 1u);
    // The reason behind the line break comes from the failure itself, so just the heading is
    // compared.
    EXPECT_EQ(messages->shown()[0].text.rfind(L"Error creating DDL script(s):\n", 0), 0u);
    // A failed run clears the earlier "before"; a cancelled wizard leaves it in place.
    EXPECT_EQ(statusText(), L" ");
    EXPECT_TRUE(shell->edited.empty());
}

// Same failure as above, but the user gives another name. The second run must carry the choices of
// the first, even those of pages not visited again.
TEST_F(DdlGenerationRunTest, theWizardShownAgainAfterAFailureWritesTheScriptToAnotherFileWithTheSameChoices)
{
    context.settings->setConfirmEditorLaunch(0);
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("folder.sql")));
    messages->expect(mbOK);
    std::wstring renamedSchema;
    schema::DdlContentMask firstMask = 0;
    const bool generated = generateShows({[&](TDdlGenerateWizard& form) {
                                              chooseFiles(S::kSingle, path("folder.sql"));
                                              while (form.state().page != DdlPage::Translation)
                                                  form.btnNext->click();
                                              renamedSchema = form.state().schemaNames.at(0);
                                              form.state().newNames[0] = L"RENAMED";
                                              form.cbCharSet->setCurrentIndex(form.cbCharSet->findData(1252u));
                                              // Taken from the form just before the first run, to
                                              // be compared with the worker's mask after the
                                              // second one.
                                              firstMask = form.BuildContentMask();
                                              finish();
                                          },
                                          [&](TDdlGenerateWizard& form) {
                                              // Another file, then on to the first page that can finish.
                                              form.edPath->setText(QString::fromStdWString(path("second.sql")));
                                              // Replaces the path that failed, in the state as
                                              // well as in the field.
                                              form.state().path = path("second.sql");
                                              form.btnNext->click();
                                              // Two steps lead from the file page to the object
                                              // types page, where Finish is already enabled. The
                                              // rename page and the compatibility page are left
                                              // out, so their values must come from the first
                                              // showing.
                                              form.btnNext->click();
                                              ASSERT_TRUE(form.btnFinish->isEnabled());
                                              form.btnFinish->click();
                                          }});
    EXPECT_TRUE(generated);
    EXPECT_TRUE(QFileInfo(QString::fromStdWString(path("second.sql"))).isFile());
    EXPECT_EQ(shell->edited, std::vector<std::wstring>{path("second.sql")});
    // Makes another worker from the wizard's final state to read what a run is given; this one is
    // not started.
    const std::unique_ptr<DdlGenScript> second = wizard().MakeWorker(*sample);
    // The map holds one entry, the renamed schema; unchanged schemas do not appear in it.
    EXPECT_EQ(second->getSchemaMap(), (sql::IdentMap{{sql::Identifier(renamedSchema), sql::Identifier(L"RENAMED")}}))
        << "the rename of the first run";
    EXPECT_EQ(second->getCodePage(), 1252u);
    // The object types page was passed without a click, so the mask must equal the one of the
    // first attempt.
    EXPECT_EQ(second->getContentMask(), firstMask);
    EXPECT_EQ(statusText().rfind(L" DDL Generation completed [ ", 0), 0u);
}

// Cancelling on the first page leaves no trace: Generate returns false, the status text stays and
// the directory stays empty.
TEST_F(DdlGenerationRunTest, aCancelledWizardWritesNothing)
{
    window->SetStatusText(L"before");
    EXPECT_FALSE(generate([](TDdlGenerateWizard& form) { form.btkCancel->click(); }));
    EXPECT_EQ(statusText(), L" before");
    EXPECT_TRUE(QDir(work.path()).isEmpty());
}

// ---- The worker made from the wizard's final state

class WorkerFromWizard : public DdlGenerationRunTest {
protected:
    /// Shows the wizard without a modal loop, lets the steps run and finishes it.
    std::unique_ptr<DdlGenScript> make(const std::function<void(TDdlGenerateWizard&)>& steps)
    {
        TDdlGenerateWizard& form = wizard();
        // Sets by hand what the wizard needs to know before it is shown, because Generate is not
        // called here.
        form.state().database = sample.get();
        // The wizard is reused from call to call, so an earlier snapshot name is cleared.
        form.state().snapshotFile.clear();
        form.edServerType->setText(QStringLiteral("ORACLE"));
        form.show();
        steps(form);
        // Steps may close the wizard themselves; otherwise it is taken to its last page and
        // finished, since the worker is made from the final state.
        if (form.isVisible())
            finish();
        EXPECT_FALSE(form.isVisible());
        // The worker is handed over without being started, so a test reads its inputs and no
        // script is written.
        return form.MakeWorker(*sample);
    }
};

TEST_F(WorkerFromWizard, everyListedSchemaSelectedGivesNoFilterAndOneDeselectedGivesIt)
{
    auto all = make([this](TDdlGenerateWizard&) { chooseFiles(S::kSingle, path("a.sql")); });
    // A null filter stands for the whole database. Naming every schema one by one would not be the
    // same thing as no restriction.
    EXPECT_EQ(all->getSchemaFilter(), nullptr);

    auto some = make([this](TDdlGenerateWizard& form) {
        chooseFiles(S::kSingle, path("a.sql"));
        ASSERT_GT(form.clbSchemas->count(), 1);
        // One schema less is enough to turn the null filter into an explicit set, here of one
        // entry fewer than the list has rows.
        form.clbSchemas->item(0)->setCheckState(Qt::Unchecked);
    });
    // Asserted before the pointer is followed on the next line.
    ASSERT_NE(some->getSchemaFilter(), nullptr);
    EXPECT_EQ(some->getSchemaFilter()->size(), static_cast<std::size_t>(wizard().clbSchemas->count() - 1));
}

TEST_F(WorkerFromWizard, eachTargetItemHandsItsVersionTextAndDefaultWritesUtf8)
{
    // The same texts as in the TargetVersion test, this time followed from the combo box through
    // to the worker.
    const std::vector<std::wstring> expected = {L"", L"7.3", L"8", L"8.1", L"9.0", L"9.2", L"10.1"};
    for (int index = 0; index < static_cast<int>(expected.size()); ++index) {
        // Each round reopens the same wizard, so the row is set anew every time, beginning with
        // DEFAULT.
        auto worker = make([&](TDdlGenerateWizard& form) {
            chooseFiles(S::kSingle, path("a.sql"));
            ASSERT_EQ(form.cbTargetVersion->count(), static_cast<int>(expected.size()));
            form.cbTargetVersion->setCurrentIndex(index);
        });
        // The type comes from the server type field that make filled in, independent of the chosen
        // release.
        EXPECT_EQ(worker->getTargetServerType(), L"ORACLE");
        EXPECT_EQ(worker->getTargetVersion(), expected[index]) << index;
        // The character set was left at DEFAULT, so the code page is that of UTF-8 for every
        // target.
        EXPECT_EQ(worker->getCodePage(), 65001u);
    }
}

TEST_F(WorkerFromWizard, theScriptKindDecidesTheSecondFileAndTheDependentObjects)
{
    // The flag says whether the worker writes dependent objects alone: true for grants,
    // constraints and indexes, false for the two full kinds.
    const std::vector<std::pair<int, bool>> kinds = {
        {S::kSingle, false}, {S::kPair, false}, {S::kGrants, true}, {S::kConstraints, true}, {S::kIndexes, true}};
    for (const auto& [type, dependent] : kinds) {
        // A second name is supplied for each kind. It reaches the worker of the pair alone, so a
        // leftover path does no harm to the others.
        auto worker = make([&](TDdlGenerateWizard&) { chooseFiles(type, path("a.sql"), path("b.sql")); });
        EXPECT_EQ(worker->getDependentObjectsOnly(), dependent) << type;
        EXPECT_EQ(worker->getSecondFile(), type == S::kPair ? path("b.sql") : L"") << type;
        // The worker has to carry the very mask that the form builds from its boxes.
        EXPECT_EQ(worker->getContentMask(), wizard().BuildContentMask()) << type;
    }
}

// Renames and substitution variables exclude each other: the worker gets either a schema map or an
// owner template.
TEST_F(WorkerFromWizard, renamesBecomeTheSchemaMapUnlessSubstitutionVariablesAreUsed)
{
    // Set in both halves of the test. In the first half the worker must still come out with an
    // empty template, because the choice was not made.
    context.settings->setOwnershipTemplate(L"&&OWNER.");
    // Kept as a named function because both halves take the same steps and differ by one click.
    const auto renameFirst = [this](TDdlGenerateWizard& form) {
        chooseFiles(S::kSingle, path("a.sql"));
        while (form.state().page != DdlPage::Translation)
            form.btnNext->click();
        form.state().newNames[0] = L"X";
    };
    auto renamed = make(renameFirst);
    // With every schema selected, the rename page starts with the same schema as the schema list,
    // so the first row gives the name that was replaced.
    const std::wstring firstSchema = wizard().clbSchemas->item(0)->text().toStdWString();
    EXPECT_EQ(renamed->getSchemaMap(), (sql::IdentMap{{sql::Identifier(firstSchema), sql::Identifier(L"X")}}));
    EXPECT_TRUE(renamed->getOwnerTemplate().empty());
    EXPECT_FALSE(renamed->getSubstitution());

    auto substituted = make([&](TDdlGenerateWizard& form) {
        renameFirst(form);
        form.cbSubstituteSchemaNames->click();
    });
    // The new name X was entered here too, yet substitution takes precedence and the map stays
    // empty.
    EXPECT_TRUE(substituted->getSchemaMap().empty());
    EXPECT_EQ(substituted->getOwnerTemplate(), L"&&OWNER.");
    EXPECT_TRUE(substituted->getSubstitution());
}

// ---- End to end

TEST_F(DdlGenerationRunTest, createDdlScriptWritesAPairInCodePage1252AndOpensBothFiles)
{
    auto* working = dynamic_cast<TDbViewFrame*>(window->GetWorkingView());
    ASSERT_NE(working, nullptr);
    // Gives the working view its own sample database, since the menu action works on the view and
    // not on the fixture's sample.
    working->SetDatabase(testsupport::buildSampleModel());
    window->resize(900, 600);
    window->show();
    const std::wstring pre = path("sample-pre.sql");
    const std::wstring post = path("sample-post.sql");
    // Queued before the action is triggered, because the trigger blocks while the wizard is open.
    // The timer fires inside the wizard's modal loop.
    QTimer::singleShot(0, [&] {
        TDdlGenerateWizard& form = wizard();
        ASSERT_TRUE(form.isVisible());
        chooseFiles(S::kPair, pre, post);
        // findData returns -1 for an unknown code page, and the next line stops on that before it
        // could clear the selection.
        const int windows = form.cbCharSet->findData(1252u);
        ASSERT_GE(windows, 0);
        form.cbCharSet->setCurrentIndex(windows);
        finish();
    });
    // A disabled action ignores trigger, so the test would otherwise go on without a wizard and
    // fail far from the cause.
    ASSERT_TRUE(window->ActionGenerateDDL->isEnabled());
    window->ActionGenerateDDL->trigger();

    // Neither an error nor an editor question came up: the run succeeded and both files were
    // opened without asking.
    EXPECT_TRUE(messages->shown().empty());
    for (const std::wstring& name : {pre, post}) {
        // Opened in binary mode, so that the line ends arrive as written and the check for "\r\n"
        // after the marker means something on each platform.
        std::ifstream in(std::filesystem::path(QString::fromStdWString(name).toStdString()), std::ios::binary);
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(script.find("#### END OF GENERATED DDL ####\r\n"), std::string::npos);
    }
    EXPECT_EQ(statusText().rfind(L" DDL Generation completed [ ", 0), 0u);
    // The list is compared in order: the script to run first is opened first.
    EXPECT_EQ(shell->edited, (std::vector<std::wstring>{pre, post}));
    EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("main-window"), QStringLiteral("ddl-run-completed")).isEmpty());
}

} // namespace
} // namespace orvo::test
