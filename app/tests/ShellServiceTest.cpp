// Opening links and starting programs: only safe schemes, and never through a shell.
#include "SettingsFolder.h"

#include "app/QtShellService.h"
#include "app/TApplicationSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace {

// Checks how QtShellService opens addresses, starts programs and reports failures. The fixture
// gives the service an opener that merely records the URL, so no desktop program is launched by
// the tests of addresses. Other tests start real processes: short shell scripts, or a helper
// program that records the arguments it received in a file. Their results arrive later, so these
// tests poll with a time limit, and where a callback or a message box is expected they also keep
// the Qt event loop running.
class ShellService : public testing::Test {
protected:
    // Members are built in the order of their declaration, not of this list. The settings need the
    // folder and the log, and the shell needs the settings, so the declarations below must keep
    // their order.
    ShellService()
        : settings(folder.path(), folder.programFolder(), L"1.0", log), shell(settings, log, [this](const QUrl& url) {
              opened.push_back(url.toString().toStdWString());
              return true;
          })
    {
    }

    orvo::test::SettingsFolder folder;
    std::wostringstream log;
    orvo::TApplicationSettings settings;
    // Declared before the shell, whose opener writes to it through the captured this pointer.
    std::vector<std::wstring> opened;
    orvo::QtShellService shell;
};

TEST_F(ShellService, opensOnlyWebMailAndLocalFileTargets)
{
    struct Case {
        const wchar_t* target;
        // The URL the opener must receive, or null when the target must be refused.
        const wchar_t* url;
    };
    // The accepted rows also show the normal form: HTTPS becomes lower case, and a plain path
    // turns into a file URL. The space in "a b.htm" stays a space because the recorded text is the
    // readable form of the URL.
    const Case cases[] = {
        {L"http://orvo.invalid/a", L"http://orvo.invalid/a"},
        {L"HTTPS://orvo.invalid/", L"https://orvo.invalid/"},
        {L"mailto:dev@orvo.invalid", L"mailto:dev@orvo.invalid"},
        {L"/tmp/a b.htm", L"file:///tmp/a b.htm"},
        {L"file:///tmp/x.htm", L"file:///tmp/x.htm"},
        {L"javascript:x", nullptr},
        {L"ftp://orvo.invalid/", nullptr},
        {L"smb://server/share", nullptr},
        {L"vbscript:run", nullptr},
        {L"data:text/html,x", nullptr},
        {L"x-scheme-handler:run", nullptr},
    };
    for (const Case& test : cases) {
        opened.clear();
        // Drops what earlier rows logged. Otherwise a refusal would make the check for an empty
        // log fail in a later row.
        log.str(L"");
        std::wstring reason;
        const bool done = shell.ShellOpen(test.target, reason);
        EXPECT_EQ(done, test.url != nullptr) << QString::fromStdWString(test.target).toStdString();
        if (test.url != nullptr) {
            EXPECT_EQ(opened, std::vector<std::wstring>{test.url})
                << QString::fromStdWString(test.target).toStdString();
            EXPECT_TRUE(log.str().empty());
            EXPECT_TRUE(reason.empty());
        } else {
            EXPECT_TRUE(opened.empty()) << QString::fromStdWString(test.target).toStdString();
            // A refusal is visible in three ways: the opener is not called, the target is logged,
            // and the caller gets a reason fit to show the user.
            EXPECT_NE(log.str().find(test.target), std::wstring::npos);
            EXPECT_EQ(reason, L"Only web, mail and local file addresses are opened.");
        }
    }
    opened.clear();
    // The caller passes the bare address and the service puts the mailto scheme in front.
    shell.SendMailTo(L"support@orvo.invalid");
    EXPECT_EQ(opened, std::vector<std::wstring>{L"mailto:support@orvo.invalid"});
}

TEST(ShellServiceOpener, aRefusalOfTheDesktopsOpenerIsReportedWithItsReason)
{
    orvo::test::SettingsFolder folder;
    std::wostringstream log;
    orvo::TApplicationSettings settings(folder.path(), folder.programFolder(), L"1.0", log);
    // The target below has an accepted form, so the failure can come only from this opener, which
    // refuses everything.
    orvo::QtShellService shell(settings, log, [](const QUrl&) { return false; });
    std::wstring reason;
    EXPECT_FALSE(shell.ShellOpen(L"/tmp/diffs.htm", reason));
    EXPECT_EQ(reason, L"There is no application associated with the given filename extension.");
}

TEST(ShellServiceOpener, anOpenerThatEndsWithAFailureIsReportedWithItsReason)
{
    struct Case {
        const char* name;
        const char* script;
        // The end of the expected message, starting at the quote that closes the opener's path.
        // Null stands for an opener that succeeds and must report nothing.
        const wchar_t* reason;
    };
    // Statuses 2, 3 and 4 each have their own explanation. The script that kills itself ends by a
    // signal, so there is no status to quote and the text says so.
    const Case cases[] = {
        {"fileMissing", "#!/bin/sh\nexit 2\n", L"\" ended with exit status 2: the file does not exist."},
        {"noProgramForIt", "#!/bin/sh\nexit 3\n",
         L"\" ended with exit status 3: no program to open the file with was found."},
        {"actionFailed", "#!/bin/sh\nexit 4\n",
         L"\" ended with exit status 4: the program that should open the file failed."},
        {"crashed", "#!/bin/sh\nkill -9 $$\n", L"\" ended without an exit status."},
        {"opened", "#!/bin/sh\nexit 0\n", nullptr},
    };
    QTemporaryDir dir;
    for (const Case& test : cases) {
        const QString opener = dir.path() + QStringLiteral("/opener-") + QString::fromLatin1(test.name);
        // The temporary stream is closed at the end of this statement. Linux refuses to execute a
        // file that is still open for writing, so the script must be closed before it is started.
        std::ofstream(opener.toStdString()) << test.script;
        ::chmod(opener.toLocal8Bit().constData(), 0755);
        std::vector<std::wstring> reasons;
        // True means that the opener was started, not that it succeeded. Even the failing scripts
        // give true here, and their failure arrives later through the callback.
        ASSERT_TRUE(orvo::QtShellService::openWithDesktop(
            QUrl::fromLocalFile(QStringLiteral("/tmp/report.htm")),
            [&reasons](const std::wstring& reason) { reasons.push_back(reason); }, opener))
            << test.name;
        QElapsedTimer clock;
        clock.start();
        // The opener's end is seen by the main loop; a good one reports nothing.
        while (reasons.empty() && clock.elapsed() < (test.reason != nullptr ? 20000 : 500)) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        // The reason names the opener that failed.
        if (test.reason != nullptr)
            EXPECT_EQ(reasons, std::vector<std::wstring>{L"\"" + opener.toStdWString() + test.reason}) << test.name;
        else
            EXPECT_TRUE(reasons.empty()) << test.name;
    }
}

TEST_F(ShellService, executeErrorTextsFollowTheShellsCodes)
{
    std::wstring error;
    // A full path and a bare name that is searched for must lead to the same text, with the fourth
    // argument off as well as on.
    EXPECT_FALSE(shell.ShellExecuteErrorText(error, L"/nonexistent/program", L"", false, L""));
    EXPECT_EQ(error, L"The specified file was not found.");
    error.clear();
    EXPECT_FALSE(shell.ShellExecuteErrorText(error, L"no-such-program-orvo", L"", true, L""));
    EXPECT_EQ(error, L"The specified file was not found.");

    QTemporaryDir dir;
    const std::string plain = dir.path().toStdString() + "/plain";
    // The file exists but mode 0644 has no execute bit, so the answer is denied access and not a
    // missing file.
    std::ofstream(plain) << "not a program";
    ::chmod(plain.c_str(), 0644);
    EXPECT_FALSE(shell.ShellExecuteErrorText(error, QString::fromStdString(plain).toStdWString(), L"", false, L""));
    EXPECT_EQ(error, L"The operating system denied access to the specified file.");
    // The program is there and the working folder is not. The text speaks of the path, which lets
    // the user tell this from a missing program.
    EXPECT_FALSE(shell.ShellExecuteErrorText(error, ORVO_RECORD_ARGS_W, L"", false, L"/nonexistent/folder"));
    EXPECT_EQ(error, L"The specified path was not found.");
    // A successful start leaves the error text alone. A caller must therefore go by the result,
    // since an old message is not cleared.
    error = L"unchanged";
    EXPECT_TRUE(shell.ShellExecuteErrorText(error, L"true", L"a b", false, L"/"));
    EXPECT_EQ(error, L"unchanged");
}

/// The texts of the message boxes that the action shows, each closed with OK, waiting up to 20 seconds for the
/// first one; a box that would read its text as markup is marked so.
std::vector<std::wstring> boxesShownBy(const std::function<void()>& action)
{
    std::vector<std::wstring> texts;
    QTimer timer;
    // A modal box runs its own event loop inside action(), so code after the call could not close
    // it. The timer still fires in that loop, notes the box and accepts it, and action() can
    // return.
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Joins title and text, so one comparison covers both. The suffix makes a box fail the
            // comparison if its text format is anything but plain.
            texts.push_back(box->windowTitle().toStdWString() + L": " + box->text().toStdWString() +
                            (box->textFormat() == Qt::PlainText ? L"" : L" [markup]"));
            box->accept();
        }
    });
    timer.start(10);
    action();
    QElapsedTimer clock;
    clock.start();
    // Some failures are known only after action() has returned, for example when a started opener
    // ends badly. The loop keeps events flowing until such a box has been seen.
    while (texts.empty() && clock.elapsed() < 20000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    // Long enough for a second box to show, should there be one.
    for (int round = 0; round < 20; ++round) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    return texts;
}

TEST_F(ShellService, anEditorOrOpenerThatFailsIsReportedWithTheShellsText)
{
    struct Case {
        const char* name;
        const wchar_t* command;
        const wchar_t* program;
    };
    // Without xdg-open installed, the second case fails to start it: the same text.
    const Case cases[] = {
        {"missingEditor", L"no-such-editor-orvo --new-window", L"no-such-editor-orvo"},
        {"openerEndsWithFailure", L"xdg-open", L"xdg-open"},
    };
    // A tag-like file name is shown as its characters.
    const std::wstring file = L"/nonexistent/orvo/<b>x</b>.sql";
    // Ends the message in both rows, so the user learns which setting to correct whichever way the
    // failure came about.
    const std::wstring setting = L"\nThe editor is named by the Editor Command setting (Options > DDL > Editor).";
    for (const Case& test : cases) {
        settings.setDDLEditorCommand(test.command);
        // The expected text depends on the machine. With xdg-open installed it starts and ends
        // with status 2, without it the start itself fails.
        const bool opens = test.program == std::wstring(L"xdg-open") &&
                           !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
        // An opener that starts and fails says how it ended.
        const std::wstring expected = opens ? L"Error: Error opening \"" + file +
                                                  L"\": \"xdg-open\" ended with exit status 2: the file does not "
                                                  L"exist." +
                                                  setting
                                            : L"Error: Error executing \"" + std::wstring(test.program) +
                                                  L"\" to open \"" + file + L"\": The specified file was not found." +
                                                  setting;
        // Comparing whole lists demands exactly one box, so a failure reported twice would be
        // noticed.
        EXPECT_EQ(boxesShownBy([this, &file] { shell.OpenFileInEditor(file); }), std::vector<std::wstring>{expected})
            << test.name;
    }
    // An empty command leaves nothing to start, so the message names the setting and not a
    // program.
    settings.setDDLEditorCommand(L"");
    EXPECT_EQ(boxesShownBy([this, &file] { shell.OpenFileInEditor(file); }),
              std::vector<std::wstring>{L"Error: No editor to open \"" + file +
                                        L"\": the Editor Command setting (Options > DDL > Editor) is empty."});
}

TEST_F(ShellService, editorReceivesAFileNameWithShellCharactersAsOneArgument)
{
    QTemporaryDir dir;
    const QString record = dir.path() + QStringLiteral("/args.txt");
    ::setenv("RECORD_ARGS_FILE", record.toLocal8Bit().constData(), 1);
    ::setenv("RECORD_ARGS_PARTIAL", (record + QStringLiteral(".part")).toLocal8Bit().constData(), 1);
    // The quotes keep the helper's path together as the program name even if it contains spaces.
    // What follows them is passed as a separate argument ahead of the file name.
    settings.setDDLEditorCommand(L"\"" ORVO_RECORD_ARGS_W L"\" --new-window");
    // A shell would split this at the spaces, expand $HOME, run the text in backquotes and end the
    // command at the semicolon. Arriving unchanged proves that no shell took part.
    const std::wstring fileName = L"/tmp/my \"odd\" $HOME `id`; rm -rf x.sql";
    // The helper inherits the environment as it is at its start, so the variables above must be
    // set before this call. They are removed again once the record exists or the time is up.
    shell.OpenFileInEditor(fileName);
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(record) && clock.elapsed() < 20000)
        QThread::msleep(20);
    ::unsetenv("RECORD_ARGS_FILE");
    ::unsetenv("RECORD_ARGS_PARTIAL");
    std::ifstream in(record.toStdString());
    std::string first;
    std::string second;
    std::string third;
    std::getline(in, first);
    std::getline(in, second);
    // The record holds one argument per line. Reading a third line must fail, which proves that
    // the file name was not split.
    const bool more = static_cast<bool>(std::getline(in, third));
    EXPECT_EQ(first, "--new-window");
    EXPECT_EQ(QString::fromStdString(second).toStdWString(), fileName);
    EXPECT_FALSE(more);
}

TEST_F(ShellService, startedProgramReceivesEachArgumentWhole)
{
    std::wstring error;
    EXPECT_FALSE(shell.StartProgram(error, L"no-such-program-orvo", {L"a"}, L""));
    EXPECT_EQ(error, L"The specified file was not found.");
    error.clear();
    // An empty program name is reported like a missing one and must not count as started.
    EXPECT_FALSE(shell.StartProgram(error, L"", {}, L""));
    EXPECT_EQ(error, L"The specified file was not found.");

    QTemporaryDir dir;
    const QString record = dir.path() + QStringLiteral("/args.txt");
    ::setenv("RECORD_ARGS_FILE", record.toLocal8Bit().constData(), 1);
    ::setenv("RECORD_ARGS_PARTIAL", (record + QStringLiteral(".part")).toLocal8Bit().constData(), 1);
    // The third argument is empty and must arrive as a blank line of its own, so four lines are
    // expected. Dropping it would shift 'q' into its place.
    const std::vector<std::wstring> arguments = {L"--diff", L"my \"odd\" $HOME `id`; rm -rf x", L"", L"'q'"};
    error = L"unchanged";
    const bool started = shell.StartProgram(error, ORVO_RECORD_ARGS_W, arguments, dir.path().toStdWString());
    QElapsedTimer clock;
    clock.start();
    // Waits only if the program started, since otherwise no record would appear and the full 20
    // seconds would pass.
    while (started && !QFileInfo::exists(record) && clock.elapsed() < 20000)
        QThread::msleep(20);
    ::unsetenv("RECORD_ARGS_FILE");
    ::unsetenv("RECORD_ARGS_PARTIAL");
    // Stands after the variables are unset because a failed ASSERT leaves the test at once and
    // would skip that cleanup.
    ASSERT_TRUE(started);
    EXPECT_EQ(error, L"unchanged");
    std::ifstream in(record.toStdString());
    std::vector<std::wstring> received;
    for (std::string line; std::getline(in, line);)
        received.push_back(QString::fromStdString(line).toStdWString());
    EXPECT_EQ(received, arguments);
}

} // namespace
