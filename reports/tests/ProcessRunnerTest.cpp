// The XSLT processor run: arguments, output capture, exit codes and priority, through a fake processor.
#include "reports/ProcessRunner.h"
#include "reports/tests/ReportTestSupport.h"
#include "testsupport/FakeMessageService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <signal.h>

namespace {

namespace fs = std::filesystem;
using orvo::test::FakeMessageService;

// The macro has to be an unprefixed string literal: joined to L"" it becomes wide as well.
constexpr const wchar_t* kFake = L"" ORVO_FAKE_XSLT_PROCESSOR;

// Environment variables steer the fake processor, which inherits them from the test. It writes its
// arguments and its priority to `record`, which the tests read after the run.
class ProcessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        record = fs::path(dir.path().toStdString()) / "record.txt";
        // Has to be set before the processor starts, as a child gets a copy of the environment at
        // that moment.
        qputenv("ORVO_FAKE_RECORD", QByteArray::fromStdString(record.string()));
    }
    void TearDown() override
    {
        qunsetenv("ORVO_FAKE_RECORD");
        // Cleared here and not in the one test that sets it, so a failed assertion there cannot
        // pass the exit code on to the next test.
        qunsetenv("ORVO_FAKE_EXIT");
    }
    // True when the run succeeded; a failure is shown through `messages`, so the test must script
    // the answer first.
    bool run(const std::wstring& commandTemplate)
    {
        return orvo::RunProcessCaptured(commandTemplate, params, dir.path().toStdWString(), messages);
    }
    std::string recorded() const { return orvo::test::readFile(record); }

    QTemporaryDir dir;
    fs::path record;
    FakeMessageService messages;
    // The output file holds both spaces and quotes, to show that values are put in after the
    // command line has been split.
    orvo::util::paramMap params = {{L"InFile", L"/tmp/in.xml"},
                                   {L"Stylesheet", L"/tmp/S/report.xsl"},
                                   {L"OutFile", L"/home/u/my \"best\" report.htm"},
                                   {L"InstallDir", L"/opt/orvo/"}};
};

TEST_F(ProcessRunnerTest, expandsEachArgumentOnItsOwnAndRunsAtIdlePriority)
{
    // "%OutFile%" stays one argument although its value has spaces and quotes, and its own quotes
    // reach the processor. %Foo% has no value and is passed on as written. The last line recorded,
    // nice=19, is the lowest priority on Linux.
    ASSERT_TRUE(run(std::wstring(L"\"") + kFake + L"\" -o \"%OutFile%\" %Foo% \"%Stylesheet%\" \"%InFile%\""));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(recorded(), "-o\n/home/u/my \"best\" report.htm\n%Foo%\n/tmp/S/report.xsl\n/tmp/in.xml\nnice=19\n");
}

TEST_F(ProcessRunnerTest, aNonZeroExitShowsTheCommandItsFirstErrorLineAndAllItWrote)
{
    qputenv("ORVO_FAKE_EXIT", "2");
    messages.expect(orvo::mbOK);
    EXPECT_FALSE(run(std::wstring(kFake) + L" \"%InFile%\""));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    // First the expanded command, then the first line of standard error, then everything written,
    // with standard output ahead of standard error.
    EXPECT_EQ(messages.shown()[0].text, L"Error executing command: " + std::wstring(kFake) +
                                            L" \"/tmp/in.xml\"\r\n\r\n"
                                            L"fake processor: standard error\r\n\r\n"
                                            L"fake processor: standard output\n"
                                            L"fake processor: standard error\n");
}

// A finished run and the text expected for it. No process is started, so outcomes that are hard to
// bring about can be checked as well.
struct FailureWording {
    const char* name;
    orvo::ProcessorRun run;
    std::wstring message;
};

class ProcessorFailureMessage : public ::testing::TestWithParam<FailureWording> {};

TEST_P(ProcessorFailureMessage, namesTheCommandAndWhatWentWrongInWords)
{
    orvo::ProcessorCommand command;
    // Must stay equal to kCommandText below, from which the expected messages are built.
    command.text = L"xsltproc -o \"/r/diffs.htm\" \"/tmp/S/report.xsl\" \"/tmp/X\"";
    // Kept apart from the full command, as the "was not found" sentence names the program alone.
    command.program = L"xsltproc";
    EXPECT_EQ(orvo::processorFailureMessage(command, GetParam().run), GetParam().message);
}

// Fills in just the four fields that the wording is tested with; the cases pass -1 as the exit
// code where no process ended by itself.
orvo::ProcessorRun runOf(orvo::ProcessorRun::Outcome outcome, int exitCode, std::string output, std::string error)
{
    orvo::ProcessorRun run;
    run.outcome = outcome;
    run.exitCode = exitCode;
    run.output = std::move(output);
    run.errorOutput = std::move(error);
    return run;
}

using Outcome = orvo::ProcessorRun::Outcome;
// Closes each "was not found" message, here and in the two tests with a missing program; the other
// failures do not have it.
const std::wstring kProcessorNeeded =
    L"\r\n\r\nThe report needs an XSLT processor: install the xsltproc package, or name another in the "
    L"XSLTProcessorCommand setting ([DiffReporting] in ORVO.ini).";
const std::wstring kCommandText = L"xsltproc -o \"/r/diffs.htm\" \"/tmp/S/report.xsl\" \"/tmp/X\"";

// A single error line is shown once, without its line feed. With several, the first line that is
// not blank leads, "runsaving : error", and the whole text follows unchanged, its leading blank
// line included. With no output at all, the exit code or the abnormal end is stated. A cancelled
// run gives an empty message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessorFailureMessage,
    ::testing::Values(
        FailureWording{"NotFound", runOf(Outcome::NotFound, -1, "", ""),
                       L"Unable to execute program: " + kCommandText +
                           L"\r\n\r\nThe program \"xsltproc\" was not found." + kProcessorNeeded},
        FailureWording{"OneErrorLineShownOnce",
                       runOf(Outcome::Finished, 1, "", "I/O error : Operation not permitted\n"),
                       L"Error executing command: " + kCommandText + L"\r\n\r\nI/O error : Operation not permitted"},
        FailureWording{"FirstOfSeveralErrorLines",
                       runOf(Outcome::Finished, 6, "", "\nrunsaving : error\nsecond line\n"),
                       L"Error executing command: " + kCommandText +
                           L"\r\n\r\nrunsaving : error\r\n\r\n\nrunsaving : error\nsecond line\n"},
        FailureWording{"NothingWritten", runOf(Outcome::Finished, 3, "", ""),
                       L"Error executing command: " + kCommandText + L"\r\n\r\nThe program ended with exit code 3."},
        FailureWording{"Crashed", runOf(Outcome::Crashed, 0, "", ""),
                       L"Error executing command: " + kCommandText + L"\r\n\r\nThe program ended abnormally."},
        FailureWording{"Cancelled", runOf(Outcome::Cancelled, -1, "", ""), L""}),
    [](const ::testing::TestParamInfo<FailureWording>& info) { return std::string(info.param.name); });

TEST_F(ProcessRunnerTest, aMissingProcessorOnThePathIsNotFoundAndNeverStarted)
{
    messages.expect(orvo::mbOK);
    // A bare name, without a slash, is looked up on the PATH. The message shows the command with
    // %InFile% already replaced.
    EXPECT_FALSE(run(L"no-such-xslt-processor-here \"%InFile%\""));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              L"Unable to execute program: no-such-xslt-processor-here \"/tmp/in.xml\"\r\n\r\n"
              L"The program \"no-such-xslt-processor-here\" was not found." +
                  kProcessorNeeded);
}

TEST_F(ProcessRunnerTest, aCancelledRunKillsTheProcessor)
{
    const fs::path pidFile = fs::path(dir.path().toStdString()) / "pid.txt";
    qputenv("ORVO_FAKE_PID_FILE", QByteArray::fromStdString(pidFile.string()));
    // A full minute of sleep, so that the processor cannot end by itself before it is cancelled.
    qputenv("ORVO_FAKE_SLEEP_MS", "60000");
    const orvo::ProcessorCommand command = orvo::makeProcessorCommand(kFake, params, dir.path().toStdWString());
    // The cancel check turns true once the pid file exists, so the run is cancelled only after the
    // processor has really started.
    const orvo::ProcessorRun outcome = orvo::runProcessor(command, [&pidFile] { return fs::exists(pidFile); });
    // TearDown does not clear these two, so they are removed before any assertion can end the
    // test.
    qunsetenv("ORVO_FAKE_PID_FILE");
    qunsetenv("ORVO_FAKE_SLEEP_MS");
    EXPECT_EQ(outcome.outcome, orvo::ProcessorRun::Outcome::Cancelled);
    const int pid = std::stoi(orvo::test::readFile(pidFile));
    // Signal 0 only asks whether the process exists. A killed child that nobody has waited for
    // still counts as existing, so the runner has to collect it as well.
    EXPECT_NE(::kill(pid, 0), 0) << "the processor still runs";
}

TEST_F(ProcessRunnerTest, aProgramThatIsNotExecutableIsReportedWithTheSystemsReason)
{
    messages.expect(orvo::mbOK);
    const fs::path plain = fs::path(dir.path().toStdString()) / "plain-file";
    // The file exists but is not a program, so the failure differs from "was not found".
    orvo::test::writeFile(plain, "not a program");
    EXPECT_FALSE(run(plain.wstring() + L" %InFile%"));
    ASSERT_EQ(messages.shown().size(), 1u);
    const std::wstring start = L"Unable to execute program: " + plain.wstring() + L" /tmp/in.xml\r\n\r\n";
    // rfind from position 0 is a test of the prefix.
    EXPECT_EQ(messages.shown()[0].text.rfind(start, 0), 0u) << testing::PrintToString(messages.shown()[0].text);
    // Some reason has to follow, but its wording is the system's and is not compared.
    EXPECT_GT(messages.shown()[0].text.size(), start.size());
}

TEST_F(ProcessRunnerTest, aProgramMissingAtItsPathIsNotFound)
{
    messages.expect(orvo::mbOK);
    // A full path, so the PATH plays no part, and the message names the program with its folder.
    const std::wstring missing = dir.path().toStdWString() + L"/no-such-processor";
    EXPECT_FALSE(run(missing + L" %InFile%"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, L"Unable to execute program: " + missing +
                                            L" /tmp/in.xml\r\n\r\nThe program \"" + missing + L"\" was not found." +
                                            kProcessorNeeded)
        << testing::PrintToString(messages.shown()[0].text);
    // The ending is spelled out here instead of taken from kProcessorNeeded, so a change to that
    // constant alone does not pass unnoticed.
    EXPECT_TRUE(messages.shown()[0].text.ends_with(
        L"\r\n\r\nThe report needs an XSLT processor: install the xsltproc package, or name another in the "
        L"XSLTProcessorCommand setting ([DiffReporting] in ORVO.ini)."))
        << testing::PrintToString(messages.shown()[0].text);
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
