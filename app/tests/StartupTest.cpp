// Start-up in process, with the fake services: first start, single instance, log file, exceptions.
#include "app/Startup.h"
#include "app/AppContext.h"
#include "app/FileUtils.h"
#include "app/FolderMark.h"
#include "app/PrivateTempFolder.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeMainFormParts.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FakeShellService.h"
#include "testsupport/OtherRun.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QLockFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using orvo::test::FakeMessageService;

// Starts the program in process through orvo::runProgram, with a context filled with fake
// services, and checks the windows, messages, files and locks a start makes or leaves. A test
// writes its ini text and announces the messages it expects, then calls run, which feeds its steps
// to the event loop and closes the main window. What holds while the program runs is checked
// inside a step, and what holds afterwards in the test's body, with captured locals carrying
// results between the two. The last two tests also point TMPDIR at a folder of their own, filled
// with what other runs left behind.
std::string contents(const std::filesystem::path& file)
{
    // A file that cannot be opened gives an empty string and no error, so a missing file shows up
    // only in the comparison with the expected text.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// googletest builds a new fixture for each test, so folders, context and fakes are not shared
// between tests. The environment and the working folder belong to the whole process, which is why
// the constructor has to set them each time.
class Startup : public testing::Test {
protected:
    // The working folder is recorded in the initialiser, before the body changes it, since the
    // destructor has to go back there.
    Startup() : previousFolder_(std::filesystem::current_path())
    {
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
        std::filesystem::create_directories(workFolder());
        // Relative paths resolve here from now on: the log tests name their file just run.log and
        // then look for it in the work folder.
        std::filesystem::current_path(workFolder());
        // Only the name is set; unlike the settings folder, this folder is not created here.
        context.programFolder = QString(root_.path() + QStringLiteral("/program/")).toStdWString();
        context.settingsFolder = root_.path().toStdString() + "/settings";
        std::filesystem::create_directories(context.settingsFolder);
        auto messages = std::make_unique<FakeMessageService>();
        // The raw pointer has to be taken before the move, which leaves the local empty. The
        // context owns the service from then on. The this-> is needed because the local hides the
        // member of the same name.
        this->messages = messages.get();
        context.messages = std::move(messages);
        context.help = std::make_unique<orvo::test::FakeHelpService>();
        context.shell = std::make_unique<orvo::test::FakeShellService>();
        context.mainFormParts = fakes.parts();
    }
    // This body runs before the members are destroyed, so the process has left the work folder by
    // the time root_ removes its tree.
    ~Startup() override { std::filesystem::current_path(previousFolder_); }

    std::filesystem::path workFolder() const { return root_.path().toStdString() + "/work"; }
    std::filesystem::path iniFile() const { return context.settingsFolder / "ORVO.ini"; }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the program reads it.
    void writeIni(const std::string& text) const { std::ofstream(iniFile(), std::ios::binary) << text; }

    /// Runs the program; the steps run one after the other in the event loop, then the window closes.
    int run(std::vector<std::function<void()>> steps)
    {
        QTimer timer;
        std::size_t next = 0;
        // The locals are captured by reference. That holds because the timer lives in this same
        // function and its ticks come only while runProgram is running an event loop.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (next < steps.size()) {
                // The index moves on before the step is called, so a step that throws is not
                // repeated: if step 0 throws, the next tick runs step 1.
                const std::function<void()> step = steps[next++];
                step();
                return;
            }
            // All steps are done, or there were none. Stopping first keeps a later tick from
            // closing the window again.
            timer.stop();
            if (context.mainForm)
                context.mainForm->close();
        });
        // Started ahead of runProgram without a race: a timer fires only from an event loop, so no
        // step can run before the program enters one. A start that is refused earlier runs no step
        // at all.
        timer.start(10);
        return orvo::runProgram(context);
    }

    // Declared before context and so destroyed after it: the parts handed to the context never
    // outlive the object that made them.
    orvo::test::FakeMainFormParts fakes;
    orvo::AppContext context;
    // Not owned; it points into context.messages and is valid as long as the context keeps that
    // service.
    FakeMessageService* messages = nullptr;

private:
    // Holds the work and settings folders; the whole tree is removed with the fixture.
    QTemporaryDir root_;
    // Its path becomes XDG_RUNTIME_DIR, which keeps the user's real runtime folder out of the
    // tests.
    QTemporaryDir runtime_;
    std::filesystem::path previousFolder_;
};

// No ini file is written beforehand, so the values seen in the step are the defaults.
TEST_F(Startup, firstStartOpensTheWindowWithDefaultsAndSavesTheSettingsWhenItCloses)
{
    // An ASSERT that fails inside a lambda leaves only the lambda, and a step might not run at
    // all; the flag proves that the step got to its end.
    bool checked = false;
    const int result = run({[&] {
        ASSERT_TRUE(context.mainForm);
        orvo::TMainForm& window = *context.mainForm;
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(),
                  QStringLiteral("ORVO ") + QString::fromStdWString(context.versionInfo.getFileVersion()));
        EXPECT_EQ(window.size(), QSize(758, 506));
        EXPECT_TRUE(context.settings->getShowHints());
        EXPECT_EQ(context.settings->getSNPFileExt(), L"snp");
        // The settings are not to be written while the window is open; the same file is read after
        // the run, when closing has saved it.
        EXPECT_FALSE(std::filesystem::exists(iniFile()));
        EXPECT_FALSE(std::filesystem::exists(workFolder() / "orvo.log"));
        // Without the SingleInstance setting the program takes no lock.
        EXPECT_FALSE(context.instanceLock);
        EXPECT_FALSE(orvo::test::saveScreenshot(window, QStringLiteral("startup"), QStringLiteral("main-window-start"))
                         .isEmpty());
        checked = true;
    }});
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_FALSE(context.mainForm);
    EXPECT_FALSE(context.settings);
    // The header and both keys are searched for as one piece of text, so their order and their
    // line ends matter too.
    const std::string text = contents(iniFile());
    EXPECT_NE(text.find("[ApplicationState]\nVersion=" +
                        QString::fromStdWString(context.versionInfo.getFileVersion()).toStdString() +
                        "\nLastWorkingDir=" + workFolder().string() + "\n"),
              std::string::npos)
        << text;
    struct stat info {};
    ASSERT_EQ(::stat(iniFile().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 lets the owner read and
    // write, and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(workFolder() / "orvo.log"));
}

// The dialog has two owners, the unique_ptr in the context and the main window as its Qt parent.
// The pointer must be released before the window deletes its children, or the dialog would be
// deleted twice.
TEST_F(Startup, dialogsOwnedByTheMainWindowAreDeletedOnceWhenTheProgramEnds)
{
    // A QPointer turns null when its object is destroyed, so it can be asked after the run without
    // touching freed memory.
    QPointer<QDialog> dialog;
    EXPECT_EQ(run({[&] {
                  ASSERT_TRUE(context.mainForm);
                  context.ddlGenerateWizard = std::make_unique<QDialog>(context.mainForm.get());
                  dialog = context.ddlGenerateWizard.get();
              }}),
              0);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(context.ddlGenerateWizard);
    EXPECT_FALSE(context.mainForm);
}

TEST_F(Startup, theCleanUpsRunOnceWithTheSettingsReadBeforeTheWindowOpens)
{
    writeIni("[DiffReporting]\nKeepInterimXML=1\n");
    std::vector<bool> seen;
    // Two equal callbacks each append one value, so exactly two entries show that both ran, and
    // each just once.
    for (int idx = 0; idx < 2; ++idx)
        context.startUpCleanUps.push_back([&](const orvo::TApplicationSettings& settings) {
            // Comparing addresses shows that the callback gets the context's own settings object
            // and not a copy.
            EXPECT_EQ(&settings, context.settings.get());
            EXPECT_FALSE(context.mainForm);
            seen.push_back(settings.getKeepInterimXML());
        });
    // With no steps the first tick already closes the window.
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(Startup, secondInstanceIsRefusedWhileTheLockIsHeld)
{
    writeIni("[Startup]\nSingleInstance=1\n");
    // The test itself plays the first instance and keeps the lock until the end of its scope,
    // hence throughout the run. The 0 makes tryLock answer at once instead of waiting.
    QLockFile first(orvo::instanceLockFileName());
    ASSERT_TRUE(first.tryLock(0));
    // Announced before the run, since the message comes up while runProgram is at work.
    messages->expect(orvo::mbOK);
    bool ran = false;
    bool cleanedUp = false;
    context.startUpCleanUps.push_back([&](const orvo::TApplicationSettings&) { cleanedUp = true; });
    // A refused start still returns 0; only the message and the step that never ran tell it from a
    // normal one.
    EXPECT_EQ(run({[&] { ran = true; }}), 0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(cleanedUp);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Program is already running!");
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Plain);
    // The refusal has to come before the shared resources and the window are made, and before the
    // clean-ups.
    EXPECT_FALSE(context.commonResources);
    EXPECT_FALSE(context.mainForm);
    // The file keeps its exact text: a refused start must not save settings over those of the
    // running instance.
    EXPECT_EQ(contents(iniFile()), "[Startup]\nSingleInstance=1\n");
}

TEST_F(Startup, singleInstanceOnlyInTheSecondStartsSinceTheFirstTookNoLock)
{
    writeIni("[Startup]\nSingleInstance=1\n");
    // A first instance without the setting holds nothing; a stale lock of a dead process is taken over.
    bool locked = false;
    EXPECT_EQ(run({[&] {
                  ASSERT_TRUE(context.mainForm);
                  QLockFile other(orvo::instanceLockFileName());
                  // A failed try means that the running program holds the lock. The check has to
                  // be made in a step, while the program is still up.
                  locked = !other.tryLock(0);
              }}),
              0);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Startup, logFileInAMissingFolderShowsTheErrorAndTheWindowOpensWithoutALog)
{
    // The parent folder is never created, so opening the log is bound to fail.
    const std::filesystem::path missing = workFolder() / "missing" / "orvo.log";
    writeIni("[GeneralPrefs]\nEnableLogging=1\nLogFileName=" + missing.string() + "\n");
    messages->expect(orvo::mbOK);
    bool opened = false;
    run({[&] {
        opened = context.mainForm && context.mainForm->isVisible();
        // Writing without an open log must do no harm: an exception here would be shown as a
        // second message, and the count below would no longer be 1.
        context.logStream << L"discarded" << std::endl;
    }});
    EXPECT_TRUE(opened);
    ASSERT_EQ(messages->shown().size(), 1u);
    // The text is searched and not compared whole, so the message may say more than this part.
    EXPECT_NE(messages->shown()[0].text.find(L"Unable to open file \"" + missing.wstring() + L"\" for output"),
              std::wstring::npos)
        << QString::fromStdWString(messages->shown()[0].text).toStdString();
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// One run of the log test: the value for NLTranslationForLogs and the exact bytes the file must
// then hold.
struct LogCase {
    const char* name;
    const char* translation;
    const char* expected;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name in a
// failure, not the raw bytes of the struct.
void PrintTo(const LogCase& test, std::ostream* out)
{
    *out << test.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside the one Startup already has.
class StartupLog : public Startup, public testing::WithParamInterface<LogCase> {};

TEST_P(StartupLog, linesEndAsTheTranslationSettingSays)
{
    // AddBOMtoLogs is switched on as well, yet the expected bytes begin with the text itself: no
    // byte order mark is to be written.
    writeIni(std::string("[GeneralPrefs]\nEnableLogging=1\nLogFileName=run.log\n[TransCoding]\nNLTranslationForLogs=") +
             GetParam().translation + "\nAddBOMtoLogs=1\n");
    run({[&] { context.logStream << L"first\nsecond \u00E9\n" << std::flush; }});
    // The context outlives the run, so its stream is closed here to have everything in the file
    // before it is read.
    context.logStream.close();
    EXPECT_EQ(contents(workFolder() / "run.log"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupLog,
                         testing::Values(LogCase{"lineFeedOnly", "0", "first\nsecond \xC3\xA9\n"},
                                         LogCase{"carriageReturnLineFeed", "1", "first\r\nsecond \xC3\xA9\r\n"}),
                         [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// A crash leaves the log of the run that crashed: each line is in the file under its name once written.
TEST_F(Startup, eachLogLineIsInTheLogFileOnceWrittenAndNothingLiesBesideIt)
{
    writeIni("[GeneralPrefs]\nEnableLogging=1\nLogFileName=run.log\n[TransCoding]\nNLTranslationForLogs=0\n");
    // An earlier log under the same name: the new run has to replace it, since its text is missing
    // from what is expected below.
    std::ofstream(workFolder() / "run.log") << "the previous run's log\n";
    std::string whileOpen;
    std::vector<std::string> names;
    run({[&] {
        // There is no flush on purpose: the newline alone must bring the line into the file, which
        // is read back while the log is still open.
        context.logStream << L"first line\n";
        whileOpen = contents(workFolder() / "run.log");
        for (const auto& entry : std::filesystem::directory_iterator(workFolder()))
            names.push_back(entry.path().filename().string());
    }});
    EXPECT_EQ(whileOpen, "first line\n");
    // A log first written under a hidden temporary name would show up here as a file name that
    // starts with a dot.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return name[0] == '.'; }), 0);
    context.logStream.close();
    // Closing must add nothing and must not write the line a second time.
    EXPECT_EQ(contents(workFolder() / "run.log"), "first line\n");
}

TEST_F(Startup, exceptionFromAnEventHandlerIsShownAndTheProgramGoesOn)
{
    // One message is announced for each of the two exceptions thrown below.
    messages->expect(orvo::mbOK);
    messages->expect(orvo::mbOK);
    bool stillRunning = false;
    // The first exception carries a text, which is shown as it is; the thrown int has none and
    // gets the general message with another help context. The third step runs only if the event
    // loop has survived both.
    run({[] { throw std::runtime_error("a slot failed"); }, [] { throw 42; },
         [&] { stillRunning = context.mainForm && context.mainForm->isVisible(); }});
    EXPECT_TRUE(stillRunning);
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages->shown()[0].text, L"a slot failed");
    EXPECT_EQ(messages->shown()[0].helpContext, 501);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(orvo::mbOK | orvo::mbHelp));
    EXPECT_EQ(messages->shown()[1].text, L"Unknown exception raised!");
    EXPECT_EQ(messages->shown()[1].helpContext, 500);
}

// Inside the step the progress dialog already exists, hidden, while the message window does not:
// it is made by the first call of ensureLogWindow, and the second call must return the same
// object.
TEST_F(Startup, theProgressDialogBelongsToTheWindowAndTheMessageWindowIsMadeOnce)
{
    bool checked = false;
    run({[&] {
        ASSERT_TRUE(context.progressForm);
        EXPECT_EQ(context.progressForm->parentWidget(), context.mainForm.get());
        EXPECT_FALSE(context.progressForm->isVisible());
        EXPECT_TRUE(context.fileDialogs);
        EXPECT_TRUE(context.clock);
        EXPECT_FALSE(context.logWindow);
        orvo::TLogWindow& window = orvo::ensureLogWindow(context);
        EXPECT_EQ(&orvo::ensureLogWindow(context), &window);
        checked = true;
    }});
    EXPECT_TRUE(checked);
    // Both windows must be gone from the context when the run ends, not just hidden.
    EXPECT_FALSE(context.progressForm);
    EXPECT_FALSE(context.logWindow);
}

// Runs killed while they showed differences, opened the help or saved a zipped snapshot leave their private
// folders in the temporary folder; the next start takes those away with the runs' locks, and keeps the folders of
// running programs, a user's folder that only looks like one and a leftover changed since the start.
TEST_F(Startup, aStartRemovesOnlyThePrivateFoldersThatKilledRunsLeftBehind)
{
    namespace fs = std::filesystem;
    using orvo::test::OtherRun;
    const QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    // Kept so that the variable can be put back; a null array means it was not set, which differs
    // from set but empty.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    ::setenv("TMPDIR", folder.c_str(), 1);
    // The prefix is a path with the beginning of a folder name, so every folder made from it lies
    // directly in the temporary folder.
    const std::wstring prefix = QString::fromStdString(folder.string() + "/orvo-").toStdWString();
    const auto name = [](const fs::path& path) { return path.filename().string(); };

    OtherRun viewer(prefix, {"wrk.pks", "ref.pks"});
    // The second file has a further ending after .sql; the folder must still be recognised and
    // removed.
    OtherRun viewerWithLibraryFile(prefix, {"wrk.sql", "ref.sql.Ab12Cd"});
    OtherRun page(prefix, {"diffs.htm"});
    OtherRun save(prefix, {"snapshot.xml"});
    OtherRun help(prefix, {"help-context-71.htm", "help-context-2.htm"});
    // One file that is not among the program's own names is enough to keep the whole folder.
    OtherRun withNotes(prefix, {"wrk.sql", "notes.txt"});
    OtherRun opened(prefix, {"diffs.htm"});
    OtherRun changed(prefix, {"diffs.htm"});
    OtherRun otherPrefix(QString::fromStdString(folder.string() + "/other-").toStdWString(), {"diffs.htm"});
    // This run is left out of the kill list below, so its folder must survive the start although
    // its lock is missing.
    OtherRun runningWithoutItsLock(prefix, {"diffs.htm"}, true);
    for (OtherRun* run : {&viewer, &viewerWithLibraryFile, &page, &save, &help, &withNotes, &opened, &changed,
                          &otherPrefix, &runningWithoutItsLock})
        ASSERT_FALSE(run->folder().empty());
    // With 0755 others can read the folder, so it no longer counts as a private one and has to
    // stay.
    fs::permissions(opened.folder(), fs::perms(0755));
    // Rewritten after the start: the folder's own time stays as it was.
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    // Access and modification time are both set 60 seconds ahead, which puts them after the start
    // whatever the clock's resolution.
    const struct timespec later[2] = {{now.tv_sec + 60, 0}, {now.tv_sec + 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (changed.folder() / "diffs.htm").c_str(), later, 0), 0);
    // A user's own folder whose name fits.
    fs::create_directory(folder / "orvo-backup");
    fs::permissions(folder / "orvo-backup", fs::perms(0700));
    std::ofstream(folder / "orvo-backup" / "ref.docx") << "mine";
    std::ofstream(folder / "orvo-backup" / "wrk.ods") << "mine";
    // A private folder of this very process, so its owner is alive during the start and the folder
    // must be kept.
    orvo::PrivateTempFolder running;
    ASSERT_TRUE(running.create(prefix));
    std::ofstream(orvo::toLocalPath(running.file(L"wrk.sql"))) << "open";
    for (OtherRun* run :
         {&viewer, &viewerWithLibraryFile, &page, &save, &help, &withNotes, &opened, &changed, &otherPrefix})
        run->kill();

    run({});

    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        kept.push_back(name(entry.path()));
    // A directory iterator gives no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(kept.begin(), kept.end());
    // The five folders missing here, those of viewer, viewerWithLibraryFile, page, save and help,
    // are the ones the start has to remove.
    std::vector<std::string> expected{"orvo-backup",
                                      name(withNotes.folder()),
                                      name(opened.folder()),
                                      name(changed.folder()),
                                      name(otherPrefix.folder()),
                                      name(runningWithoutItsLock.folder()),
                                      name(orvo::toLocalPath(running.path()))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(fs::exists(folder / "orvo-backup" / "ref.docx"));
    EXPECT_TRUE(fs::exists(folder / "orvo-backup" / "wrk.ods"));
    // A dead run's lock goes even where its folder stays, as with changed.
    for (const OtherRun* run : {&viewer, &page, &help, &changed})
        EXPECT_FALSE(fs::exists(run->lock())) << run->lock();

    // Once that program has ended too, its folder goes as well.
    runningWithoutItsLock.kill();
    // Called directly instead of through another start. TMPDIR must still name the test's folder
    // here, so it is put back only afterwards.
    orvo::removeStalePrivateFolders();
    EXPECT_FALSE(fs::exists(runningWithoutItsLock.folder()));
    EXPECT_TRUE(fs::exists(orvo::toLocalPath(running.path())));
    if (previousTemp.isNull())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", previousTemp.constData(), 1);
}

// What only looks like a dead run's: a copy of its folder, a folder whose marker is a link to a dead run's, one
// whose marker names a file outside the folder of the locks as its lock, and a user's file of a lock's name. A start
// keeps them all, with every file in them, and removes the dead run's own folder.
TEST_F(Startup, aStartKeepsCopiesForgedMarkersAndFilesThatOnlyLookLikeLocks)
{
    namespace fs = std::filesystem;
    using orvo::test::OtherRun;
    const QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    const QByteArray previousTemp = qgetenv("TMPDIR");
    ::setenv("TMPDIR", folder.c_str(), 1);
    const std::wstring prefix = QString::fromStdString(folder.string() + "/orvo-").toStdWString();
    OtherRun dead(prefix, {"diffs.htm"});
    OtherRun other(prefix, {"diffs.htm"});
    ASSERT_FALSE(dead.folder().empty());
    ASSERT_FALSE(other.folder().empty());
    // Both owners are ended before their folders are copied and linked to, so that the imitations
    // stem from dead runs.
    dead.kill();
    other.kill();

    // cp -a of the dead run's folder, with a file of the user's that fits the names.
    const fs::path copy = folder / "orvo-copy01";
    fs::create_directory(copy);
    // The marker file is copied along, although it was made for another folder.
    fs::copy(dead.folder(), copy, fs::copy_options::recursive);
    fs::permissions(copy, fs::perms(0700));
    std::ofstream(copy / "wrk.mine") << "mine";
    // A marker that links to a dead run's marker.
    const fs::path linked = folder / "orvo-link01";
    fs::create_directory(linked);
    fs::permissions(linked, fs::perms(0700));
    std::ofstream(linked / "diffs.htm") << "mine";
    // The link's target is a real marker of a dead run, but it lies in that run's folder and not
    // in this one.
    fs::create_symlink(other.folder() / std::string(orvo::PrivateTempFolder::kMarkerName),
                       linked / std::string(orvo::PrivateTempFolder::kMarkerName));
    // A marker naming a file elsewhere as its lock, of a process that is gone.
    const fs::path outside = folder / "outside";
    // The content imitates that of a lock, so that the file's place is what tells it apart.
    std::ofstream(outside) << "orvo run lock\n";
    fs::permissions(outside, fs::perms(0600));
    const fs::path forged = folder / "orvo-forg01";
    fs::create_directory(forged);
    fs::permissions(forged, fs::perms(0700));
    std::ofstream(forged / "diffs.htm") << "mine";
    {
        // The identity is taken from an open descriptor of the folder, which is needed only for
        // that one call.
        const int fd = ::open(forged.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        // The forged marker gets its folder's true identity, so a mismatch there cannot be why the
        // folder is kept.
        const std::string identity = orvo::FolderIdentityText(fd);
        ::close(fd);
        std::ofstream(forged / std::string(orvo::PrivateTempFolder::kMarkerName))
            << "orvo private folder\n999999999\n"
            << identity << outside.string() << "\n";
    }
    // An hour-old file of a lock's name and mode in the folder of the locks.
    const fs::path lockFolder = fs::path(dead.lock()).parent_path();
    const fs::path lookalike = lockFolder / "orvo-run-abcdef";
    std::ofstream(lookalike) << "mine";
    fs::permissions(lookalike, fs::perms(0600));
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    // Both times go back 3600 seconds, so the file cannot owe its survival to being new.
    const struct timespec hourAgo[2] = {{now.tv_sec - 3600, 0}, {now.tv_sec - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lookalike.c_str(), hourAgo, 0), 0);

    run({});

    EXPECT_FALSE(fs::exists(dead.folder()));
    EXPECT_FALSE(fs::exists(other.folder()));
    // The linked marker is left out: its target disappears with the folder of the other run, and
    // fs::exists follows links, so it would answer false.
    for (const fs::path& file :
         {copy / "diffs.htm", copy / "wrk.mine", copy / std::string(orvo::PrivateTempFolder::kMarkerName),
          linked / "diffs.htm", forged / "diffs.htm", outside, lookalike})
        EXPECT_TRUE(fs::exists(file)) << file;
    if (previousTemp.isNull())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", previousTemp.constData(), 1);
}

} // namespace
