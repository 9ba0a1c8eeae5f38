// The synchronized archives written through the wizard over a live working session of the emulated database:
// the export archive with its launcher and the loader folder, with their questions and failures.
#include "SyncWizardFixture.h"

#include "app/FileUtils.h"
#include "app/TLogWindow.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/TSyncWizard.h"
#include "dbi/oracle/Oci7Library.h"
#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/FakeShellService.h"
#include "testsupport/Screenshot.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Binary mode matters here, as tests look for CR both where it must be and where it must not. A
// file that cannot be opened reads as empty.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring wide(const fs::path& path)
{
    return transcode::fromUtf8Lenient(path.string());
}

/// The lines the fake unloader recorded in the folder.
std::vector<std::string> unloaderArguments(const fs::path& folder)
{
    // Without a kwl.args file the list is empty, so a launcher that never reached the unloader
    // fails the comparison of the arguments.
    std::vector<std::string> lines;
    std::istringstream in(readBytes(folder / "kwl.args"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// Runs the launcher with sh in its folder, the password on its standard input; false when it did not end
/// with status 0.
bool runLauncher(const fs::path& script, const std::string& password)
{
    QProcess shell;
    // The launcher is given bare file names such as "nightly.par", which hold only in its own
    // folder; the unloader's kwl.args is looked for there too.
    shell.setWorkingDirectory(QString::fromStdString(script.parent_path().string()));
    shell.start(QStringLiteral("sh"), {QString::fromStdString(script.string())});
    if (!shell.waitForStarted(10000))
        return false;
    // The line feed completes the password's line, and closing the channel then gives end of file,
    // so a script that reads further cannot wait for more input.
    shell.write(QByteArray::fromStdString(password + "\n"));
    shell.closeWriteChannel();
    // The order counts: the exit status and code mean something only once the process has
    // finished, and the code only after a normal exit.
    return shell.waitForFinished(10000) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

/// Places the fake unloader as "kwl" in a folder of its own.
void placeUnloader(const fs::path& programFolder)
{
    // The folder may exist already and an earlier copy is replaced, so the call can be repeated.
    fs::create_directories(programFolder);
    fs::copy_file(ORVO_FAKE_UNLOADER, programFolder / "kwl", fs::copy_options::overwrite_existing);
}

// Compares the generated text alone, without running it. The case's name also names its golden
// file: "no_database" is read from launcher/no_database.sh. Only the database differs between the
// cases.
TEST(UnloadLauncherTest, matchesItsGoldens)
{
    struct Case {
        const char* name;
        const wchar_t* database;
    };
    const Case cases[] = {
        {"user_and_database", L"archive"},
        {"blank_and_quote", L"my db's"},
        {"no_database", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnloadLauncher launcher{L"/opt/orvo/kwl", L"SCOTT",       c.database,
                                      L"nightly.par",   L"nightly.tmp", L"nightly.dmp"};
        EXPECT_EQ(QString::fromStdWString(unloadLauncherText(launcher)).toStdString(),
                  testsupport::readTestFile(std::string("launcher/") + c.name + ".sh"));
    }
}

// Runs the written script with a real sh and looks at what reaches the unloader, which shows the
// quoting to work and not only to look right.
TEST(UnloadLauncherTest, handsTheUnloaderThePasswordItAsksForAndHoldsItNowhere)
{
    struct Case {
        const char* name;
        const wchar_t* database;
        const char* password;
        const char* connect;
    };
    // The expected connect string is user, slash, password, and then "@" with the database if
    // there is one: "my db's" gives SCOTT/tiger@my db's, an empty database gives no "@" at all.
    // The last password has a blank at each end, a quote, $(x), a backslash and a double quote,
    // which a shell would trim, expand or drop if the script read or quoted them carelessly.
    const Case cases[] = {
        {"plain", L"archive", "tiger", "SCOTT/tiger@archive"},
        {"blankAndQuoteInTheDatabase", L"my db's", "tiger", "SCOTT/tiger@my db's"},
        {"shellCharactersInThePassword", L"", " t'i$(x)\\\"ger ", "SCOTT/ t'i$(x)\\\"ger "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the arguments recorded by one case cannot satisfy the
        // next.
        testsupport::TempFolder folder("cui-launcher");
        // Folders with a blank and a quote, as the user's may be.
        const fs::path program = folder / "my prog's";
        const fs::path archive = folder / "arch ive";
        placeUnloader(program);
        fs::create_directories(archive);
        // The program is given by its full path because it lies in another folder than the script;
        // the three archive files are bare names beside the script.
        const UnloadLauncher launcher{wide(program / "kwl"), L"SCOTT",       c.database,
                                      L"nightly.par",        L"nightly.tmp", L"nightly.dmp"};
        const fs::path script = archive / "nightly.sh";
        writeUnloadLauncher(wide(script), unloadLauncherText(launcher));
        // The whole set of permission bits is compared: the owner may read, write and run the
        // script, the group and others may do nothing.
        EXPECT_EQ(fs::status(script).permissions() & fs::perms::all, fs::perms::owner_all);
        const std::string text = readBytes(script);
        // The script needs plain line feeds, as sh would take a CR as part of the command or
        // argument before it.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_THAT(text, Not(HasSubstr(c.password)));
        ASSERT_TRUE(runLauncher(script, c.password));
        // The recorded lines must match in number and order, so a connect string split at its
        // blanks would fail here as extra arguments.
        EXPECT_THAT(unloaderArguments(archive),
                    ElementsAre(c.connect, "nightly.par", "nightly.tmp", "nightly.dmp", "0", "1"));
    }
}

// Only the last dot of the file name counts: "nightly.x.dmp" becomes "nightly.x.sh". The dot in
// the folder "/arch.v2" is no extension, so there ".tmp" is appended to "nightly".
TEST(UnloadLauncherTest, changesTheExtensionOfTheFileNameOnly)
{
    EXPECT_EQ(changeFileExt(L"/arch/nightly.dmp", L".par"), L"/arch/nightly.par");
    EXPECT_EQ(changeFileExt(L"/arch.v2/nightly", L".tmp"), L"/arch.v2/nightly.tmp");
    EXPECT_EQ(changeFileExt(L"nightly.x.dmp", L".sh"), L"nightly.x.sh");
}

// A test first picks its session with useArchiveSession or useDemoSession, then compares, queues
// the answers to the expected messages and calls synchronizeArchive. The constructor puts a fake
// shell and the fake unloader in place, so nothing is started on the desktop and the launcher
// still finds a program to run.
class SyncArchiveTest : public SyncWizardFixture {
protected:
    SyncArchiveTest()
    {
        auto fakeShell = std::make_unique<FakeShellService>();
        // The plain pointer is taken before ownership moves to the context; through it the tests
        // read what was started or edited and set the next result.
        shell = fakeShell.get();
        context.shell = std::move(fakeShell);
        context.programFolder = wide(folder / "program") + L"/";
        placeUnloader(folder / "program");
    }
    // Closes what the test opened and, if the test had pointed the emulator at the archive
    // databases, points it back for the tests that follow in the same process.
    ~SyncArchiveTest() override
    {
        // The sessions close before the emulator is pointed back at its own databases.
        context.logWindow.reset();
        context.databaseSessions.reset();
        // Tests on the demo session never changed the emulator, so there is nothing to put back
        // for them.
        if (pointed) {
            testsupport::DictionaryFixture::useEmulator(programEmulator(), {});
            dbi::ociLibraryPath.clear();
        }
    }

    static std::string programEmulator()
    {
        // The emulator library is looked for beside the test executable, which needs the Qt
        // application object to exist already.
        return (QCoreApplication::applicationDirPath() + QStringLiteral("/liboraemu.so")).toStdString();
    }

    /// SCOTT's session of the archive database, tied to the working snapshot.
    void useArchiveSession()
    {
        // The emulator must be pointed at the archive home before the connect, which looks up the
        // database "archive". The flag is set between the two, so the destructor restores the
        // emulator even when the connect throws.
        testsupport::DictionaryFixture::useEmulator(programEmulator(), COMPARE_UI_ARCHIVE_HOME);
        pointed = true;
        context.databaseSessions->AddSession(dbi::connect(L"archive", L"SCOTT", L"tiger"));
        // The number is read from the current session, so this counts on the session just added
        // being the current one.
        working->sessionNumber = context.databaseSessions->GetCurrentSession()->getSessionNumber();
    }

    /// The demo database's session, whose unload checks all fail, tied to the working snapshot.
    void useDemoSession() { working->sessionNumber = addSession()->getSessionNumber(); }

    /// The models of one of the archive writer's cases.
    void compareArchiveModels(const char* name)
    {
        // The name is a folder of the test data: "changes" reads changes/working.xml and
        // changes/reference.xml.
        const std::string folderName = name;
        compare(
            true,
            testsupport::readSnapshotFile(testsupport::testDataPathIn(SYNC_ARCHIVE_DATA, folderName + "/working.xml")),
            testsupport::readSnapshotFile(
                testsupport::testDataPathIn(SYNC_ARCHIVE_DATA, folderName + "/reference.xml")));
    }

    /// Synchronize with the archive method and type, the path typed and Finish; `afterFinish` runs before the
    /// wizard's modal loop ends. `reopened` acts on the wizard shown again after a failure, and must close it.
    void synchronizeArchive(ArchiveType archiveType, const fs::path& path, std::function<void()> afterFinish = {},
                            std::function<void(TSyncWizard&)> reopened = {})
    {
        // One function for each time the wizard is shown, in order. The first fills in the pages
        // and presses Finish; `reopened` is added only when given, so without it a single showing
        // is provided for. The functions refer to this method's parameters and must not outlive
        // the call.
        std::vector<std::function<void(TSyncWizard&)>> shows{[&](TSyncWizard& dialog) {
            dialog.rgSyncMethod->setItemIndex(itemIndexOf(kSyncMethodArchive));
            dialog.btnNextClick();
            ASSERT_EQ(dialog.pages->currentIndex(), 2);
            dialog.rgArchiveType->setItemIndex(itemIndexOf(archiveType));
            dialog.btnNextClick();
            QLineEdit* edit = archiveType == kArchiveTypeExport ? dialog.edExpPath : dialog.edLdrPath;
            edit->setText(QString::fromStdString(path.string()));
            dialog.btnFinish->click();
            // Here the Finish click has been handled but the archive is not yet written, so a test
            // can remove a folder or close the session between the wizard's checks and the
            // writing.
            if (afterFinish)
                afterFinish();
            // A Finish that was refused leaves the wizard open; rejecting it ends the modal loop,
            // which would otherwise hold the test.
            if (dialog.isVisible())
                dialog.reject();
        }};
        if (reopened)
            shows.push_back(reopened);
        synchronizeShows(std::move(shows));
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(shown);
    }

    /// On the wizard shown again after a failed archive: the archive's page with the path and the choices.
    static void expectArchiveChoicesKept(TSyncWizard& dialog, ArchiveType archiveType, const fs::path& path)
    {
        const bool exportArchive = archiveType == kArchiveTypeExport;
        // The export's path is on page 3 and the loader's on page 4, so the wizard must open on
        // the page where the failure can be corrected and not on its first page.
        EXPECT_EQ(dialog.pages->currentIndex(), exportArchive ? 3 : 4);
        EXPECT_EQ(dialog.rgSyncMethod->itemIndex(), itemIndexOf(kSyncMethodArchive));
        EXPECT_EQ(dialog.rgArchiveType->itemIndex(), itemIndexOf(archiveType));
        EXPECT_EQ((exportArchive ? dialog.edExpPath : dialog.edLdrPath)->text().toStdString(), path.string());
        // Finish has to be usable at once, without a further edit or a walk through the pages.
        EXPECT_TRUE(dialog.btnFinish->isEnabled());
    }

    std::vector<std::string> entries(const fs::path& where) const
    {
        std::vector<std::string> names;
        // Names only, without descending into subfolders. A folder that does not exist throws, so
        // tests for a missing archive folder list its parent or ask fs::exists.
        for (const auto& entry : fs::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        // The iterator's order is unspecified; sorting lets the tests name the files in a fixed
        // order.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempFolder folder{"cui-archive"};
    // Built from `folder`, which therefore has to stay declared above it. The path is only named
    // here: the export tests create the folder themselves, the loader makes its own.
    fs::path archive = folder / "arch";
    // Owned by the context, and valid as long as the context keeps this shell service.
    FakeShellService* shell = nullptr;
    // True once useArchiveSession has redirected the emulator; the destructor reads it.
    bool pointed = false;
};

// Follows the export from the wizard to a run of its launcher, with the offer to execute it
// declined.
TEST_F(SyncArchiveTest, exportWritesItsFilesAndLauncherAndExplainsIt)
{
    useArchiveSession();
    compare(true);
    fs::create_directories(archive);
    messages->expect(mbNo);
    messages->expect(mbOK);
    // The path is typed without an extension; the launcher run below still receives "nightly.dmp"
    // as the dump file.
    synchronizeArchive(kArchiveTypeExport, archive / "nightly");
    // Listed before the launcher is run, as that run adds the unloader's kwl.args to the folder.
    // No dump is there yet, because writing it is the launcher's task.
    EXPECT_THAT(entries(archive), ElementsAre("nightly.par", "nightly.sh", "nightly.tmp"));
    ASSERT_EQ(messages->shown().size(), 2u) << messages->shown().back().text;
    EXPECT_EQ(messages->shown()[0].text, L"Unload scripts written successfully. Execute Now?");
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(mbYes | mbNo));
    EXPECT_EQ(messages->shown()[1].text, L"To execute the unload task do the following:\n\n  1. Change to folder \"" +
                                             wide(archive) +
                                             L"/\".\n  2. Execute the batch command file "
                                             L"\"nightly.sh\".\n\nYou may wish to modify this batch "
                                             L"file.");
    // Answering No must start no program; the user gets the instructions instead.
    EXPECT_TRUE(shell->started.empty());

    const fs::path script = archive / "nightly.sh";
    EXPECT_EQ(fs::status(script).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_THAT(readBytes(script), Not(HasSubstr("tiger")));
    // The fixture placed the fake unloader in the program folder, so this proves that the script
    // names that program, and that the user and database come from the session.
    ASSERT_TRUE(runLauncher(script, "tiger"));
    EXPECT_THAT(unloaderArguments(archive),
                ElementsAre("SCOTT/tiger@archive", "nightly.par", "nightly.tmp", "nightly.dmp", "0", "1"));
    // The password may show up neither in the script nor in the message log.
    EXPECT_THAT(context.logWindow->memLog->toPlainText().toStdString(), Not(HasSubstr("tiger")));
}

// The first run starts the terminal, the second meets a terminal that cannot be started and must
// fall back to the written instructions.
TEST_F(SyncArchiveTest, executeNowRunsTheLauncherInATerminal)
{
    useArchiveSession();
    compare(true);
    fs::create_directories(archive);
    // A single answer is enough: when the launcher starts, no instructions follow, and the count
    // below stays at one.
    messages->expect(mbYes);
    synchronizeArchive(kArchiveTypeExport, archive / "nightly.dmp");
    ASSERT_EQ(shell->started.size(), 1u);
    EXPECT_EQ(shell->started[0].program, L"x-terminal-emulator");
    // The terminal receives the script by its full path and is started in the archive's folder,
    // where the script's bare file names hold.
    EXPECT_THAT(shell->started[0].arguments, ElementsAre(L"-e", wide(archive / "nightly.sh")));
    EXPECT_EQ(shell->started[0].folder, wide(archive) + L"/");
    EXPECT_EQ(messages->shown().size(), 1u);

    // Again over the first archive's files, without a terminal program: asked first about the files it replaces.
    shell->executeResult = false;
    shell->executeError = L"The specified file was not found.";
    // The second run's answers in order: OK to replacing the files, Yes to executing, OK to the
    // error. With the first run's message that makes four, so index 1 is the warning and index 3
    // the error.
    messages->expect(mbOK);
    messages->expect(mbYes);
    messages->expect(mbOK);
    synchronizeArchive(kArchiveTypeExport, archive / "nightly.dmp");
    ASSERT_EQ(messages->shown().size(), 4u);
    EXPECT_EQ(messages->shown()[1].type, MessageType::Warning);
    EXPECT_THAT(messages->shown()[1].text, testing::StartsWith(L"These files already exist:\n"));
    EXPECT_THAT(messages->shown()[1].text, HasSubstr(wide(archive / "nightly.par") + L"\n"));
    EXPECT_THAT(messages->shown()[1].text, HasSubstr(wide(archive / "nightly.sh") + L"\n"));
    // This text hides the fixture's member `folder` for the rest of the test.
    const std::wstring folder = wide(archive) + L"/";
    EXPECT_EQ(messages->shown()[3].text,
              L"Error executing batch file to create EXPort: the terminal program \"x-terminal-emulator\" could not "
              L"be started: The specified file was not found.\n\nTo execute the unload task do the following:\n\n"
              L"  1. Change to folder \"" +
                  folder +
                  L"\".\n  2. Execute the batch command file \"nightly.sh\".\n\nYou may wish to modify "
                  L"this batch file.");
    EXPECT_EQ(messages->shown()[3].type, MessageType::Error);
}

// The demo session makes the unload checks fail. The parameter files are still written, but no
// launcher is, and the user is offered the log: declined in the first run, accepted in the second.
TEST_F(SyncArchiveTest, exportErrorsOfferTheLogAndWriteNoLauncher)
{
    useDemoSession();
    compare(true);
    fs::create_directories(archive);
    messages->expect(mbNo);
    synchronizeArchive(kArchiveTypeExport, archive / "nightly.dmp");
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Errors raised writing unload scripts. Review log?");
    EXPECT_EQ(messages->shown()[0].type, MessageType::Confirmation);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(mbYes | mbNo));
    // After No there is neither a launcher nor a log file, and no editor was asked for.
    EXPECT_THAT(entries(archive), ElementsAre("nightly.par", "nightly.tmp"));
    EXPECT_TRUE(shell->edited.empty());

    // Emptied so that the second run is not asked about files it would replace; the only queued
    // answer is meant for the log question.
    fs::remove_all(archive);
    fs::create_directories(archive);
    messages->expect(mbYes);
    synchronizeArchive(kArchiveTypeExport, archive / "nightly.dmp");
    // Yes saves the log beside the dump under the same base name and hands it to the editor.
    EXPECT_THAT(entries(archive), ElementsAre("nightly.log", "nightly.par", "nightly.tmp"));
    EXPECT_THAT(shell->edited, ElementsAre(wide(archive / "nightly.log")));
    const std::string logged = readBytes(archive / "nightly.log");
    EXPECT_THAT(logged, HasSubstr("ORA-00942"));
    EXPECT_THAT(logged, HasSubstr("Export completed with "));
}

// The folder is there when Finish checks it and gone when the files are to be written. The failure
// must be told once and the wizard shown again with its choices.
TEST_F(SyncArchiveTest, exportIntoAVanishedFolderShowsTheFileErrorAndTheWizardAgain)
{
    useArchiveSession();
    compare(true);
    fs::create_directories(archive);
    messages->expect(mbOK);
    const fs::path dump = archive / "nightly.dmp";
    // fs::remove deletes a folder only when it is empty, so this step also relies on nothing
    // having been written by the time Finish returns.
    synchronizeArchive(
        kArchiveTypeExport, dump, [&] { fs::remove(archive); },
        [&](TSyncWizard& dialog) {
            expectArchiveChoicesKept(dialog, kArchiveTypeExport, dump);
            EXPECT_FALSE(
                saveScreenshot(dialog, QStringLiteral("sync-wizard"), QStringLiteral("export-opened-again")).isEmpty());
            dialog.btkCancel->click();
        });
    ASSERT_EQ(messages->shown().size(), 1u);
    const std::wstring& text = messages->shown()[0].text;
    // Only the start is compared exactly, as the lines after it carry the system's own reason.
    EXPECT_TRUE(text.starts_with(L"Error creating EXPort archive file \"" + wide(dump) + L"\".\n")) << text;
    EXPECT_NE(text.find(L"No such file or directory"), std::wstring::npos) << "the system's reason: " << text;
    EXPECT_EQ(messages->shown()[0].helpContext, 313);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(mbOK | mbHelp));
    // The export does not create the missing folder again: only the program folder made by the
    // constructor is left.
    EXPECT_THAT(entries(folder.path()), ElementsAre("program"));
}

TEST_F(SyncArchiveTest, loaderWritesItsFolder)
{
    useArchiveSession();
    compare(true);
    // Unlike the export, the loader is given a folder that does not exist yet and creates it.
    synchronizeArchive(kArchiveTypeLoader, archive);
    EXPECT_TRUE(messages->shown().empty()) << messages->shown().front().text;
    EXPECT_THAT(entries(archive), ElementsAre("post_load.sql", "pre_load.sql", "unload.par"));
    // Nothing lies beside the new folder: a run without errors or warnings leaves no "arch.log".
    EXPECT_THAT(entries(folder.path()), ElementsAre("arch", "program"));
    const std::string preLoad = readBytes(archive / "pre_load.sql");
    // The SQL scripts follow the script setting for line ends, while the launcher of the export
    // has plain line feeds.
    EXPECT_NE(preLoad.find("\r\n"), std::string::npos) << "CR LF by the script setting";
}

// One warning without any error is enough to raise the question about the log, and the archive
// itself is still written in full.
TEST_F(SyncArchiveTest, loaderWarningOffersTheLog)
{
    useArchiveSession();
    compareArchiveModels("changes");
    messages->expect(mbYes);
    synchronizeArchive(kArchiveTypeLoader, archive);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Errors raised writing unload scripts. Review log?");
    EXPECT_THAT(entries(archive), ElementsAre("post_load.sql", "pre_load.sql", "unload.par"));
    // The log is named after the folder and placed beside it: the archive "arch" has its log in
    // "arch.log", so the folder holds only the archive's own files.
    const fs::path log = folder / "arch.log";
    EXPECT_THAT(shell->edited, ElementsAre(wide(log)));
    ASSERT_NE(context.logWindow, nullptr);
    EXPECT_TRUE(context.logWindow->isVisible()) << "the log stays readable should the editor not start";
    EXPECT_THAT(readBytes(log), HasSubstr("Export completed with 0 errors, 1 warning."));
}

TEST_F(SyncArchiveTest, loaderFolderThatCannotBeCreatedWritesNothingAndShowsTheWizardAgain)
{
    useArchiveSession();
    compare(true);
    const fs::path parent = folder / "gone";
    fs::create_directories(parent);
    messages->expect(mbOK);
    // The parent passes the Finish check and is gone before the folder is made; the wizard shown again takes
    // another folder.
    synchronizeArchive(
        kArchiveTypeLoader, parent / "arch", [&] { fs::remove(parent); },
        [&](TSyncWizard& dialog) {
            // The failed path is still in the field. This showing ends by a second Finish with a
            // path that works, so the same wizard completes the archive.
            expectArchiveChoicesKept(dialog, kArchiveTypeLoader, parent / "arch");
            dialog.edLdrPath->setText(QString::fromStdString(archive.string()));
            dialog.btnFinish->click();
        });
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text,
              L"Unable to create the folder \"" + wide(parent / "arch") + L"\".\nNo such file or directory");
    // The removed parent "gone" must not come back: the failed attempt leaves nothing behind.
    EXPECT_THAT(entries(folder.path()), ElementsAre("arch", "program"));
    EXPECT_THAT(entries(archive), ElementsAre("post_load.sql", "pre_load.sql", "unload.par"));
    EXPECT_EQ(window->sbPanel1->text().toStdWString(),
              L" SQL*Loader archive created in \"" + wide(archive) + L"\" (see the Message Window)");
}

// One archive kind with the answers it needs. The name becomes the suffix of the test's name, so
// it has to be unique and made of letters and digits.
struct FrontCase {
    const char* name;
    ArchiveType archiveType;
    /// The answers to the archive's questions.
    std::vector<MessageButton> answers;
    const char* screenshot;
};

class SyncArchiveFrontTest : public SyncArchiveTest, public testing::WithParamInterface<FrontCase> {};

// Runs the same archive twice: first with no log window yet, then with one left open. Both times
// the log must end up as the active window.
TEST_P(SyncArchiveFrontTest, theArchivesLogIsShownInFrontAndItsResultInTheStatusBar)
{
    const FrontCase& c = GetParam();
    useArchiveSession();
    compare(true);
    fs::create_directories(archive);
    const bool exportArchive = c.archiveType == kArchiveTypeExport;
    // The export writes beside a dump in a folder that exists, the loader into a folder of its
    // own, and the status bar quotes exactly this path.
    const fs::path path = exportArchive ? archive / "nightly.dmp" : folder / "loader";
    for (int run = 0; run < 2; ++run) {
        // The second run finds the window open behind the main window.
        if (context.logWindow)
            context.logWindow->lower();
        // The main window is made active first, so that finding the log window active afterwards
        // is the work of the archive run.
        window->activateWindow();
        // The loader's folder from the first run is removed, so each run creates it afresh and has
        // no question to answer. The export's files stay, which is why its second run is asked
        // about them.
        fs::remove_all(folder / "loader");
        // The export's second run is asked about the first run's files.
        if (exportArchive && run == 1)
            messages->expect(mbOK);
        // For the export this queues No and OK in the first run, and in the second OK, No and OK.
        // The loader queues nothing.
        for (const MessageButton answer : c.answers)
            messages->expect(answer);
        synchronizeArchive(c.archiveType, path);
        ASSERT_TRUE(context.logWindow);
        EXPECT_TRUE(context.logWindow->isVisible()) << "run " << run;
        // The change of the active window arrives as an event, so the queue is worked off before
        // it is read.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), context.logWindow.get()) << "run " << run;
        EXPECT_EQ(window->sbPanel1->text().toStdWString(),
                  (exportArchive ? L" Export archive files written beside \"" : L" SQL*Loader archive created in \"") +
                      wide(path) + L"\" (see the Message Window)")
            << "run " << run;
    }
    EXPECT_FALSE(saveScreenshot(*context.logWindow, QStringLiteral("message-window"), QString::fromUtf8(c.screenshot))
                     .isEmpty());
}

// The empty answer list of the loader states that it asks nothing when all goes well.
INSTANTIATE_TEST_SUITE_P(Archives, SyncArchiveFrontTest,
                         testing::Values(FrontCase{"Export", kArchiveTypeExport, {mbNo, mbOK}, "after-export-archive"},
                                         FrontCase{"Loader", kArchiveTypeLoader, {}, "after-loader-archive"}),
                         [](const testing::TestParamInfo<FrontCase>& info) { return std::string(info.param.name); });

// The session is open when Finish is pressed and closed before the archive is begun. The number
// kept in the working snapshot then finds no open session, and the run ends with one message.
TEST_F(SyncArchiveTest, sessionClosedAfterFinishWritesNoArchive)
{
    useArchiveSession();
    compare(true);
    messages->expect(mbOK);
    synchronizeArchive(kArchiveTypeLoader, archive,
                       [&] { context.databaseSessions->CloseSession(context.databaseSessions->GetCurrentSession()); });
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"No session or DBI connection open.");
    EXPECT_EQ(messages->shown()[0].helpContext, 310);
    // The session is looked for before the folder is made, so not even an empty folder is left.
    EXPECT_FALSE(fs::exists(archive));
}

} // namespace
} // namespace orvo::test
