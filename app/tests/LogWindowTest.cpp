// The message window: lines from its stream, saving, the menu and hiding.
#include "app/TLogWindow.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Drives the message window through its public members: text goes into its output stream, menu
// actions are triggered directly, and the result is read from the text field line by line. Text
// written to the stream is expected in the field after a flush, which is why the writes end in
// one. Fake dialog and message services take the place of real dialogs; their answers are queued
// before the action that needs them, and what was shown is examined afterwards. A last group
// writes more lines than the window keeps and compares the field with a full copy.
QStringList linesOf(const orvo::TLogWindow& window)
{
    return window.memLog->toPlainText().split(QLatin1Char('\n'));
}

// One way of writing to the stream and the lines the field must then hold. A closing line end adds
// no empty line to that list.
struct WriteCase {
    const char* name;
    std::function<void(orvo::TMemoOutStream&)> write;
    QStringList lines;
};

class LogWindowWriting : public testing::TestWithParam<WriteCase> {};

TEST_P(LogWindowWriting, joinsAndSplitsLinesAsWritten)
{
    // Both fakes are declared ahead of the window that uses them, so they are destroyed after it.
    orvo::test::FakeFileDialogService dialogs;
    orvo::test::FakeMessageService messages;
    orvo::TLogWindow window(dialogs, messages);
    GetParam().write(window.OutStream);
    EXPECT_EQ(linesOf(window), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Writes, LogWindowWriting,
                         testing::Values(WriteCase{"continuedAfterFlush",
                                                   [](orvo::TMemoOutStream& out) {
                                                       // Flushing does not end a line: b has to join the a
                                                       // already on display, which gives ab.
                                                       out << L"a" << std::flush;
                                                       out << L"b\n" << std::flush;
                                                   },
                                                   {QStringLiteral("ab")}},
                                         WriteCase{"emptyLineBetween",
                                                   [](orvo::TMemoOutStream& out) { out << L"x\n\ny\n"
                                                                                       << std::flush; },
                                                   {QStringLiteral("x"), QString(), QStringLiteral("y")}},
                                         WriteCase{"longerThanThePutArea",
                                                   [](orvo::TMemoOutStream& out) {
                                                       // One line of 5000 characters, meant to exceed the
                                                       // stream's buffer, must arrive whole and unbroken.
                                                       out << std::wstring(5000, L'z') << std::flush;
                                                   },
                                                   {QString(5000, QLatin1Char('z'))}},
                                         WriteCase{"clearDropsUnflushedText",
                                                   [](orvo::TMemoOutStream& out) {
                                                       // At the clear, kept is already on display and
                                                       // pending is still in the buffer; both have to go,
                                                       // or pending would turn up in front of after.
                                                       out << L"kept\n" << std::flush << L"pending";
                                                       out.clear();
                                                       out << L"after\n" << std::flush;
                                                   },
                                                   {QStringLiteral("after")}}),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(LogWindow, saveAsProposesUntitledTxtAndWritesTheLinesAsUtf8)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("log.txt"));
    orvo::test::FakeFileDialogService dialogs;
    // Queues the answer for the next dialog, as if the user had picked this path.
    dialogs.expect(file.toStdWString());
    orvo::test::FakeMessageService messages;
    orvo::TLogWindow window(dialogs, messages);
    window.OutStream << L"Oracle Net client: found\nK\u00f6ln \u20ac\n" << std::flush;
    const QString before = QDir::currentPath();
    window.miSave1->trigger();
    // Saving must leave the working directory of the process alone; the request also asks the
    // dialog not to change it.
    EXPECT_EQ(QDir::currentPath(), before);
    // An assertion that ends the test, because the lines below index the first dialog.
    ASSERT_EQ(dialogs.shown().size(), 1U);
    const orvo::FileDialogRequest& request = dialogs.shown()[0].request;
    EXPECT_EQ(dialogs.shown()[0].kind, orvo::test::FakeFileDialogService::Kind::Save);
    EXPECT_EQ(request.title, L"Save as");
    EXPECT_EQ(request.fileName, L"untitled.txt");
    EXPECT_EQ(request.filter, L"Text files (*.txt)|*.txt|All files|*.*");
    EXPECT_FALSE(request.mayChangeDirectory);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The field shows no empty line after the last one, yet the file ends in a line end: each line
    // is written with its own. The two characters outside ASCII take two and three bytes.
    EXPECT_EQ(saved.readAll(), QByteArray("Oracle Net client: found\nK\xc3\xb6ln \xe2\x82\xac\n"));
}

TEST(LogWindow, aFailedSaveIsReportedAndCancelWritesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    orvo::test::FakeFileDialogService dialogs;
    // The answers are used in order: the first dialog is cancelled, the second returns a path.
    dialogs.expect(std::nullopt);
    // The folder named missing is never created, so the file cannot be opened for writing.
    dialogs.expect(folder.filePath(QStringLiteral("missing/log.txt")).toStdWString());
    orvo::test::FakeMessageService messages;
    // The answer for the one error message that is expected, from the second attempt.
    messages.expect(orvo::mbOK);
    orvo::TLogWindow window(dialogs, messages);
    window.OutStream << L"line\n" << std::flush;
    window.miSave1->trigger();
    // Checked between the two attempts, so a message after the cancel is not mistaken for the one
    // about the failed save.
    EXPECT_TRUE(messages.shown().empty());
    window.miSave1->trigger();
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    EXPECT_NE(messages.shown()[0].text.find(L"missing/log.txt"), std::wstring::npos);
}

TEST(LogWindow, copyIsEnabledOnlyWithASelection)
{
    orvo::test::FakeFileDialogService dialogs;
    orvo::test::FakeMessageService messages;
    orvo::TLogWindow window(dialogs, messages);
    window.OutStream << L"one line\n" << std::flush;
    // Calls the popup handler directly, since it sets the state of the menu items and no menu is
    // opened here.
    window.PopupMenu1Popup();
    EXPECT_FALSE(window.miCopy1->isEnabled());
    window.miSelectAll1->trigger();
    // Run again after the selection, as it would be when the menu next opens.
    window.PopupMenu1Popup();
    EXPECT_TRUE(window.miCopy1->isEnabled());
}

TEST(LogWindow, escapeHidesTheWindowAndItsTextIsThereWhenShownAgain)
{
    orvo::test::FakeFileDialogService dialogs;
    orvo::test::FakeMessageService messages;
    orvo::TLogWindow window(dialogs, messages);
    window.show();
    window.OutStream << L"Checking the Oracle Net client...\n"
                     << L"  client library: liboraemu.so\n"
                     << L"  TNSNAMES.ORA: not found\n"
                     << L"Connected to SCOTT@DEMO in 0.042 seconds\n"
                     << std::flush;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Message Window"));
    orvo::test::saveScreenshot(window, QStringLiteral("message-window"), QStringLiteral("message-window"));
    // The key goes to the text field, not to the window, so the test also covers that Escape is
    // handled while the field is the target.
    QTest::keyClick(window.memLog, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    // Hiding must not clear the text. Four line ends give four lines, with no empty fifth.
    EXPECT_EQ(linesOf(window).size(), 4);
    EXPECT_EQ(linesOf(window)[2], QStringLiteral("  TNSNAMES.ORA: not found"));
}

} // namespace

// How the long log is split into writes; the window must end in the same state for either way of
// writing.
struct LongLogCase {
    const char* name;
    /// Lines per write; 0 writes the whole log at once.
    int linesPerWrite;
};

class LogWindowLongLog : public testing::TestWithParam<LongLogCase> {};

TEST_P(LogWindowLongLog, keepsTheLatestLinesAndCopiesEveryLine)
{
    orvo::test::FakeFileDialogService dialogs;
    orvo::test::FakeMessageService messages;
    orvo::TLogWindow window(dialogs, messages);
    std::wostringstream copy;
    // The second stream receives the whole text, including lines the window has already let go.
    window.OutStream.setCopy(&copy);
    // Half as many lines again as the limit, enough to force old ones out.
    const int total = orvo::TLogWindow::kMaxLines * 3 / 2;
    std::wstring log = L"open ";
    for (int line = 0; line < total; ++line) {
        log += L"line " + std::to_wstring(line) + L"\n";
        if (GetParam().linesPerWrite != 0 && line % GetParam().linesPerWrite == 0) {
            window.OutStream << log << std::flush;
            log.clear();
        }
    }
    // Writes what is left over, or the whole log if nothing was written in the loop, and ends
    // without a line end.
    window.OutStream << log << L"last" << std::flush;
    // The latest lines, in order, at least the limit and at most a quarter more.
    const QStringList lines = linesOf(window);
    ASSERT_GE(lines.size(), orvo::TLogWindow::kMaxLines);
    // The window may run over the limit by a quarter before it cuts, so the exact count depends on
    // how the text was split.
    ASSERT_LE(lines.size(), orvo::TLogWindow::kMaxLines + orvo::TLogWindow::kMaxLines / 4);
    EXPECT_EQ(lines.back(), QStringLiteral("last"));
    // The log has total numbered lines plus "last". With 1500 numbered lines and 1000 kept, the
    // first one kept is 501.
    const int firstKept = total + 1 - static_cast<int>(lines.size());
    // Stops one short of the end, since "last" carries no number.
    for (int at = 0; at + 1 < lines.size(); ++at)
        ASSERT_EQ(lines[at], QStringLiteral("line %1").arg(firstKept + at)) << at;
    EXPECT_TRUE(window.OutStream.droppedLines());
    const std::wstring copied = copy.str();
    // Searching backwards from position 0 can match only there, so this tests how the copy begins.
    EXPECT_EQ(copied.rfind(L"open line 0\nline 1\n", 0), 0u);
    // As many line ends as numbered lines: nothing was dropped or doubled, and "last" has none.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), L'\n'), total);

    // Clearing also resets the dropped mark and closes the open line, or the next text would
    // continue "last".
    window.OutStream.clear();
    window.OutStream << L"short\n" << std::flush;
    EXPECT_FALSE(window.OutStream.droppedLines());
    EXPECT_EQ(linesOf(window), QStringList{QStringLiteral("short")});
}

INSTANTIATE_TEST_SUITE_P(Writes, LogWindowLongLog,
                         testing::Values(LongLogCase{"wholeLogAtOnce", 0}, LongLogCase{"blockByBlock", 997}),
                         [](const testing::TestParamInfo<LongLogCase>& info) { return std::string(info.param.name); });
