// The XSLT processor run: arguments, output capture, exit codes and priority, through a fake processor.
#include "reports/ProcessRunner.h"
#include "reports/tests/ReportTestSupport.h"
#include "testsupport/FakeMessageService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using orvo::test::FakeMessageService;

constexpr const wchar_t* kFake = L"" ORVO_FAKE_XSLT_PROCESSOR;

class ProcessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        record = fs::path(dir.path().toStdString()) / "record.txt";
        qputenv("ORVO_FAKE_RECORD", QByteArray::fromStdString(record.string()));
    }
    void TearDown() override
    {
        qunsetenv("ORVO_FAKE_RECORD");
        qunsetenv("ORVO_FAKE_EXIT");
    }
    bool run(const std::wstring& commandTemplate)
    {
        return orvo::RunProcessCaptured(commandTemplate, params, dir.path().toStdWString(), messages);
    }
    std::string recorded() const { return orvo::test::readFile(record); }

    QTemporaryDir dir;
    fs::path record;
    FakeMessageService messages;
    orvo::util::paramMap params = {{L"InFile", L"/tmp/in.xml"},
                                   {L"Stylesheet", L"/tmp/S/report.xsl"},
                                   {L"OutFile", L"/home/u/my \"best\" report.htm"},
                                   {L"InstallDir", L"/opt/orvo/"}};
};

TEST_F(ProcessRunnerTest, expandsEachArgumentOnItsOwnAndRunsAtIdlePriority)
{
    ASSERT_TRUE(run(std::wstring(L"\"") + kFake + L"\" -o \"%OutFile%\" %Foo% \"%Stylesheet%\" \"%InFile%\""));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(recorded(), "-o\n/home/u/my \"best\" report.htm\n%Foo%\n/tmp/S/report.xsl\n/tmp/in.xml\nnice=19\n");
}

TEST_F(ProcessRunnerTest, aNonZeroExitShowsTheCommandWithBothOutputs)
{
    qputenv("ORVO_FAKE_EXIT", "2");
    messages.expect(orvo::mbOK);
    EXPECT_FALSE(run(std::wstring(kFake) + L" \"%InFile%\""));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages.shown()[0].text, L"Error executing command: " + std::wstring(kFake) +
                                            L" \"/tmp/in.xml\"\r\n\r\n"
                                            L"fake processor: standard output\n"
                                            L"fake processor: standard error\n");
}

TEST_F(ProcessRunnerTest, aProgramThatCannotStartIsReported)
{
    messages.expect(orvo::mbOK);
    const std::wstring missing = dir.path().toStdWString() + L"/no-such-processor";
    EXPECT_FALSE(run(missing + L" %InFile%"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text.rfind(L"Unable to execute program: " + missing + L" /tmp/in.xml\r\n\r\n", 0), 0u)
        << testing::PrintToString(messages.shown()[0].text);
    EXPECT_TRUE(messages.shown()[0].text.ends_with(
        L"\r\n\r\nThe report needs an XSLT processor: install the xsltproc package, or name another in the "
        L"XSLTProcessorCommand setting ([DiffReporting] in ORVO.ini)."))
        << testing::PrintToString(messages.shown()[0].text);
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
