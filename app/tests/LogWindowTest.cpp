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

#include <functional>
#include <string>

namespace {

QStringList linesOf(const orvo::TLogWindow& window)
{
    return window.memLog->toPlainText().split(QLatin1Char('\n'));
}

struct WriteCase {
    const char* name;
    std::function<void(orvo::TMemoOutStream&)> write;
    QStringList lines;
};

class LogWindowWriting : public testing::TestWithParam<WriteCase> {};

TEST_P(LogWindowWriting, joinsAndSplitsLinesAsWritten)
{
    orvo::test::FakeFileDialogService dialogs;
    orvo::test::FakeMessageService messages;
    orvo::TLogWindow window(dialogs, messages);
    GetParam().write(window.OutStream);
    EXPECT_EQ(linesOf(window), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Writes, LogWindowWriting,
                         testing::Values(WriteCase{"continuedAfterFlush",
                                                   [](orvo::TMemoOutStream& out) {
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
                                                       out << std::wstring(5000, L'z') << std::flush;
                                                   },
                                                   {QString(5000, QLatin1Char('z'))}},
                                         WriteCase{"clearDropsUnflushedText",
                                                   [](orvo::TMemoOutStream& out) {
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
    dialogs.expect(file.toStdWString());
    orvo::test::FakeMessageService messages;
    orvo::TLogWindow window(dialogs, messages);
    window.OutStream << L"Oracle Net client: found\nK\u00f6ln \u20ac\n" << std::flush;
    const QString before = QDir::currentPath();
    window.miSave1->trigger();
    EXPECT_EQ(QDir::currentPath(), before);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    const orvo::FileDialogRequest& request = dialogs.shown()[0].request;
    EXPECT_EQ(dialogs.shown()[0].kind, orvo::test::FakeFileDialogService::Kind::Save);
    EXPECT_EQ(request.title, L"Save as");
    EXPECT_EQ(request.fileName, L"untitled.txt");
    EXPECT_EQ(request.filter, L"Text files (*.txt)|*.txt|All files|*.*");
    EXPECT_FALSE(request.mayChangeDirectory);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("Oracle Net client: found\nK\xc3\xb6ln \xe2\x82\xac\n"));
}

TEST(LogWindow, aFailedSaveIsReportedAndCancelWritesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    orvo::test::FakeFileDialogService dialogs;
    dialogs.expect(std::nullopt);
    dialogs.expect(folder.filePath(QStringLiteral("missing/log.txt")).toStdWString());
    orvo::test::FakeMessageService messages;
    messages.expect(orvo::mbOK);
    orvo::TLogWindow window(dialogs, messages);
    window.OutStream << L"line\n" << std::flush;
    window.miSave1->trigger();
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
    window.PopupMenu1Popup();
    EXPECT_FALSE(window.miCopy1->isEnabled());
    window.miSelectAll1->trigger();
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
    orvo::test::saveScreenshot(window, QStringLiteral("ui-02"), QStringLiteral("message-window"));
    QTest::keyClick(window.memLog, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_EQ(linesOf(window).size(), 4);
    EXPECT_EQ(linesOf(window)[2], QStringLiteral("  TNSNAMES.ORA: not found"));
}

} // namespace
