// The external difference viewer started on a stand-in program that records its arguments and copies its files.
#include "PagesFixture.h"

#include "app/QtShellService.h"
#include "compare_ui/ExternalDiffViewer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvo::test::PagesFixture;

// Starts the viewer through the real shell service instead of a fake, so that the tests see the
// arguments a program really receives. The constructor stores the settings and show() runs the
// program once and reads back what it recorded. Tests change single settings between the calls,
// and each change applies from the next start on.
class ExternalViewer : public PagesFixture {
protected:
    /// What the viewer received: its arguments, and the files it copied by argument number.
    struct Run {
        // In the order received, counted from 0 here, while the recorded copies are numbered from
        // 1.
        std::vector<std::wstring> arguments;
        // Has one entry for each argument, so copies[3] belongs to arguments[3]. An argument that
        // left no readable copy has an empty string, just as an empty file has.
        std::vector<std::string> copies;
    };

    ExternalViewer()
    {
        orvo::TApplicationSettings& settings = *context->settings;
        settings.setExternalDiffViewerCommand(ORVO_FAKE_VIEWER_W);
        // Gives six arguments: three switches, the two files and the folder. The folder is not
        // quoted here although its name holds a blank, so the arguments come out right only if the
        // setting is split into words before the fragments are replaced.
        settings.setExternalDiffViewerArguments(L"%Case% %BlankLines% %Spaces% \"%File1%\" \"%File2%\" %UserTempDir%");
        settings.setExternalDiffViewerMatchCase(L"--match-case");
        settings.setExternalDiffViewerIgnoreCase(L"--ignore-case");
        settings.setExternalDiffViewerMatchBlankLines(L"--match-blank-lines");
        settings.setExternalDiffViewerIgnoreBlankLines(L"--ignore-blank-lines");
        settings.setExternalDiffViewerMatchSpaces(L"--match-spaces");
        settings.setExternalDiffViewerIgnoreSpans(L"--ignore-space-change");
        settings.setExternalDiffViewerIgnoreAllSpaces(L"--ignore-all-space");
        context->shell = std::make_unique<orvo::QtShellService>(settings, log);
    }

    /// Shows the texts and waits for the viewer to report.
    Run show(bool ignoreCase, bool ignoreBlankLines, int spacesMode, const std::wstring& oldExtension = L"SCOTT.V",
             const std::wstring& oldText = L"a\n", const std::wstring& newText = L"b\n")
    {
        // Each call gets an output folder of its own, run1, run2 and so on, so that the record of
        // an earlier start cannot be taken for that of this one.
        const QString out = root_.path() + QStringLiteral("/run") + QString::number(++runs_);
        QDir().mkpath(out);
        ::setenv("FAKE_VIEWER_OUT", out.toLocal8Bit().constData(), 1);
        // The viewer inherits the environment as it is at its start. The variable therefore has to
        // be set before this call, and can be removed right after it without touching the running
        // viewer.
        const bool started = orvo::ShowDiffsInExternalViewer(*context, ignoreCase, ignoreBlankLines, spacesMode,
                                                             oldExtension, oldText, L"HR.V", newText);
        ::unsetenv("FAKE_VIEWER_OUT");
        EXPECT_TRUE(started);
        Run run;
        const QString record = out + QStringLiteral("/args.txt");
        QElapsedTimer clock;
        clock.start();
        // The viewer runs on its own, so its record is looked for every 20 ms, for 20 seconds at
        // most. After a failed start there is no wait. If the record never comes, the run stays
        // without arguments and the size checks in the tests fail.
        while (started && !QFileInfo::exists(record) && clock.elapsed() < 20000)
            QThread::msleep(20);
        std::ifstream in(record.toStdString());
        // The record holds one argument per line, and an empty argument would be an empty line.
        for (std::string line; std::getline(in, line);)
            run.arguments.push_back(QString::fromStdString(line).toStdWString());
        // Copies are named after the argument's number starting at 1: arguments[3] is read from
        // copy-4 and ends up in copies[3].
        for (std::size_t idx = 1; idx <= run.arguments.size(); ++idx) {
            QFile copy(out + QStringLiteral("/copy-") + QString::number(idx));
            run.copies.push_back(copy.open(QIODevice::ReadOnly) ? copy.readAll().toStdString() : std::string());
        }
        return run;
    }

    int runs_ = 0;
};

TEST_F(ExternalViewer, expandsTheFragmentsOfTheSwitchesInEachArgument)
{
    struct Case {
        bool ignoreCase;
        bool ignoreBlankLines;
        int spacesMode;
        std::vector<std::wstring> switches;
    };
    // The rows take both values of each flag. For blanks, 0 matches them, 1 ignores changes in
    // their amount, and 2 as well as the larger value 5 ignore them all.
    const Case cases[] = {
        {false, false, 0, {L"--match-case", L"--match-blank-lines", L"--match-spaces"}},
        {true, true, 1, {L"--ignore-case", L"--ignore-blank-lines", L"--ignore-space-change"}},
        {false, true, 2, {L"--match-case", L"--ignore-blank-lines", L"--ignore-all-space"}},
        {true, false, 5, {L"--ignore-case", L"--match-blank-lines", L"--ignore-all-space"}},
    };
    std::vector<std::wstring> folders;
    for (const Case& test : cases) {
        const Run run = show(test.ignoreCase, test.ignoreBlankLines, test.spacesMode);
        // The checks below index up to argument 5, so the test has to stop here if fewer arrived.
        ASSERT_EQ(run.arguments.size(), 6u);
        EXPECT_EQ(std::vector<std::wstring>(run.arguments.begin(), run.arguments.begin() + 3), test.switches);
        // The folder's name holds a blank, a quote and "$": each file still arrives as one argument.
        const std::wstring& folder = run.arguments[5];
        EXPECT_EQ(QFileInfo(QString::fromStdWString(folder)).absolutePath(), QFileInfo(tempFolder).absoluteFilePath());
        // The old text goes to the first file, named "wrk." and its extension, the new text to the
        // second, named "ref." and its own. Both lie directly in the folder given as the sixth
        // argument.
        EXPECT_EQ(run.arguments[3], folder + L"/wrk.SCOTT.V");
        EXPECT_EQ(run.arguments[4], folder + L"/ref.HR.V");
        // The text passed in was "a" and a line feed; the file ends its lines with CR LF.
        EXPECT_EQ(run.copies[3], "a\r\n");
        EXPECT_EQ(run.copies[4], "b\r\n");
        folders.push_back(folder);
    }
    // Every call has a folder of its own, kept until the context ends.
    std::sort(folders.begin(), folders.end());
    // std::unique only finds equal neighbours, hence the sort before it. It returns the end of the
    // range exactly when no folder occurs twice.
    EXPECT_EQ(std::unique(folders.begin(), folders.end()), folders.end());
    EXPECT_EQ(context->privateTempFolders.size(), 4u);
    EXPECT_EQ(tempEntries().size(), 4);
    // The entries of this list own the folders on disk: dropping them removes the folders together
    // with the files inside.
    context->privateTempFolders.clear();
    EXPECT_TRUE(tempEntries().isEmpty());
}

TEST_F(ExternalViewer, writesTheTextsAsUtf8WithOrWithoutAByteOrderMark)
{
    // Characters of two, three and four bytes in UTF-8. The line feed between them becomes CR LF
    // in the file, and no line end is added after the last character.
    const std::wstring oldText = L"caf\u00E9 \u20AC\n\U0001F600";
    const std::string oldBytes = "caf\xC3\xA9 \xE2\x82\xAC\r\n\xF0\x9F\x98\x80";
    context->settings->setExternalDiffViewerEncodeAsUTF8(true);
    Run run = show(false, false, 0, L"SCOTT.V", oldText, L"");
    ASSERT_EQ(run.copies.size(), 6u);
    EXPECT_EQ(run.copies[3], oldBytes);
    // An empty text still gets its file and its argument; the file just has no bytes.
    EXPECT_EQ(run.copies[4], "");

    context->settings->setExternalDiffViewerAddBOM(true);
    run = show(false, false, 0, L"SCOTT.V", oldText, L"x");
    ASSERT_EQ(run.copies.size(), 6u);
    EXPECT_EQ(run.copies[3], "\xEF\xBB\xBF" + oldBytes);
    EXPECT_EQ(run.copies[4], "\xEF\xBB\xBF"
                             "x");

    // Without UTF-8 the ANSI code page, which is UTF-8 here, and never a byte order mark.
    context->settings->setExternalDiffViewerEncodeAsUTF8(false);
    run = show(false, false, 0, L"SCOTT.V", oldText, L"x");
    ASSERT_EQ(run.copies.size(), 6u);
    // The setting for the byte order mark is still on from the step before, yet the file starts
    // with the text, because the mark goes with the UTF-8 setting only.
    EXPECT_EQ(run.copies[3], oldBytes);
}

TEST_F(ExternalViewer, keepsTheFilesOfAnyNameInsideTheFolder)
{
    const Run run = show(false, false, 0, L"../../etc/x y\"z;$(id)");
    ASSERT_EQ(run.arguments.size(), 6u);
    // Slashes, blank, quote, semicolon and parentheses each become one underscore, while dots and
    // "$" stay: "../../etc/x" turns into ".._.._etc_x". Without a slash, and with "wrk." in front,
    // the dots are just part of a file name and do not lead to a parent folder.
    EXPECT_EQ(run.arguments[3], run.arguments[5] + L"/wrk..._.._etc_x_y_z_$_id_");
    EXPECT_EQ(run.copies[3], "a\r\n");
}

// The setting has three words. The first consists of the empty fragment alone and vanishes, the
// second keeps its "-x", so the viewer gets two arguments and no empty one.
TEST_F(ExternalViewer, dropsAnArgumentWhoseFragmentIsEmpty)
{
    context->settings->setExternalDiffViewerMatchCase(L"");
    context->settings->setExternalDiffViewerArguments(L"%Case% -x%Case% %File1%");
    const Run run = show(false, false, 0);
    ASSERT_EQ(run.arguments.size(), 2u);
    EXPECT_EQ(run.arguments[0], L"-x");
    EXPECT_EQ(QFileInfo(QString::fromStdWString(run.arguments[1])).fileName(), QStringLiteral("wrk.SCOTT.V"));
}

TEST_F(ExternalViewer, anEmptyArgumentsSettingHandsTheViewerTheTwoFiles)
{
    // A setting of blanks only counts as empty too. The two files are then the whole argument
    // list, so their copies are at 0 and 1 here.
    for (const wchar_t* setting : {L"", L"   "}) {
        context->settings->setExternalDiffViewerArguments(setting);
        const Run run = show(false, false, 0);
        ASSERT_EQ(run.arguments.size(), 2u);
        EXPECT_EQ(QFileInfo(QString::fromStdWString(run.arguments[0])).fileName(), QStringLiteral("wrk.SCOTT.V"));
        EXPECT_EQ(QFileInfo(QString::fromStdWString(run.arguments[1])).fileName(), QStringLiteral("ref.HR.V"));
        EXPECT_EQ(run.copies[0], "a\r\n");
        EXPECT_EQ(run.copies[1], "b\r\n");
    }
}

TEST_F(ExternalViewer, singleQuotesGroupAsAShellUserWritesThem)
{
    // The folder's name holds a blank, a double quote and "$", which reach the viewer as they are.
    context->settings->setExternalDiffViewerArguments(L"'%UserTempDir%' --file='%File1%'");
    const Run run = show(false, false, 0);
    ASSERT_EQ(run.arguments.size(), 2u);
    EXPECT_EQ(QFileInfo(QString::fromStdWString(run.arguments[0])).absolutePath(),
              QFileInfo(tempFolder).absoluteFilePath());
    EXPECT_EQ(run.arguments[1], L"--file=" + run.arguments[0] + L"/wrk.SCOTT.V");
}

TEST_F(ExternalViewer, anUnclosedQuoteIsRefusedAndLeavesNothingBehind)
{
    context->settings->setExternalDiffViewerArguments(L"'%File1% %File2%");
    messages->expect(orvo::mbOK);
    // Calls the function directly and not through show(), which expects the start to succeed and
    // would wait for a record.
    EXPECT_FALSE(orvo::ShowDiffsInExternalViewer(*context, false, false, 0, L"SCOTT.V", L"a", L"HR.V", L"b"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Error executing external file difference viewer: a quote in the "
                                         L"Arguments setting (Options, Ext Diff Viewer) is not closed.");
    EXPECT_EQ(messages->shown()[0].helpContext, 28440);
    // The refused start must leave neither an entry in the list nor a folder on disk.
    EXPECT_TRUE(context->privateTempFolders.empty());
    EXPECT_TRUE(tempEntries().isEmpty());
}

struct SplitCase {
    const char* name;
    const wchar_t* text;
    // Has no value for a text whose quote is not closed. That differs from an empty list, the
    // result for an empty or blank text.
    std::optional<std::vector<std::wstring>> words;
};

class SplitViewerArgumentsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitViewerArgumentsTest, splitsAsAShellWithoutExpandingAnything)
{
    EXPECT_EQ(orvo::SplitViewerArguments(GetParam().text), GetParam().words);
}

using Words = std::vector<std::wstring>;

// Inside single quotes each character is literal, also a backslash. Inside double quotes a
// backslash escapes a quote or another backslash and stays in front of "f". Outside quotes it
// takes the next character literally, and at the very end of the text it stays. Quoted and plain
// parts that touch form one word: --left='a b'"c"d gives "--left=a bcd". Empty quotes give an
// empty word. In the last case the escaped quote does not close the text, so there is no result.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitViewerArgumentsTest,
    testing::Values(
        SplitCase{"Empty", L"", Words{}}, SplitCase{"OnlyBlanks", L" \t\r\n ", Words{}},
        SplitCase{"PlainWords", L"  -a  %File1%\t%File2% ", Words{L"-a", L"%File1%", L"%File2%"}},
        SplitCase{"SingleQuotes", L"'%UserTempDir%' 'a b'", Words{L"%UserTempDir%", L"a b"}},
        SplitCase{"DoubleQuotes", L"\"%File1%\" \"c  d\"", Words{L"%File1%", L"c  d"}},
        SplitCase{"QuotesJoinedToAWord", L"--left='a b'\"c\"d", Words{L"--left=a bcd"}},
        SplitCase{"EmptyQuotes", L"'' \"\"", Words{L"", L""}},
        SplitCase{"QuoteInsideTheOtherQuotes", L"\"it's\" 'say \"hi\"'", Words{L"it's", L"say \"hi\""}},
        SplitCase{"SingleQuoteByConcatenation", L"'it'\"'\"'s'", Words{L"it's"}},
        SplitCase{"BackslashesInDoubleQuotes", L"\"a\\\"b\" \"c\\\\d\" \"e\\f\"", Words{L"a\"b", L"c\\d", L"e\\f"}},
        SplitCase{"BackslashOutsideQuotes", L"a\\ b \\'c \\\\", Words{L"a b", L"'c", L"\\"}},
        SplitCase{"BackslashInSingleQuotes", L"'a\\'", Words{L"a\\"}},
        SplitCase{"ShellCharactersStayText", L"$(id) `id` ; | & > < $HOME *",
                  Words{L"$(id)", L"`id`", L";", L"|", L"&", L">", L"<", L"$HOME", L"*"}},
        SplitCase{"QuotedShellCharacters", L"'$(rm -rf ~)' \"; reboot\"", Words{L"$(rm -rf ~)", L"; reboot"}},
        SplitCase{"TrailingBackslash", L"a\\", Words{L"a\\"}},
        SplitCase{"UnclosedSingleQuote", L"a 'b c", std::nullopt},
        SplitCase{"UnclosedDoubleQuote", L"\"a b", std::nullopt},
        SplitCase{"UnclosedAfterAnEscapedQuote", L"\"a\\\"", std::nullopt}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Each start keeps its folder until the program ends, but no descriptor: far more starts than the process may
// hold descriptors all succeed.
TEST_F(ExternalViewer, startsMoreTimesThanTheProcessMayOpenDescriptors)
{
    // Has to be larger than the limit below: if each start kept one descriptor, the process would
    // run out before the loop ends.
    constexpr std::size_t kStarts = 1200;
    const orvo::test::DescriptorLimit limit(1024);
    // Without its output folder the stand-in viewer ends at once.
    ::unsetenv("FAKE_VIEWER_OUT");
    const auto start = [this] {
        return orvo::ShowDiffsInExternalViewer(*context, false, false, 0, L"SCOTT.V", L"a", L"HR.V", L"b");
    };
    // The first start also opens what the process keeps for starting programs.
    ASSERT_TRUE(start());
    // Counted only after the first start, so that what the process opens once is already included.
    const std::ptrdiff_t before = orvo::test::openDescriptorCount();
    // Counting begins at 1 because the first start is already done, which makes kStarts starts in
    // all.
    for (std::size_t started = 1; started < kStarts; ++started)
        ASSERT_TRUE(start()) << "start " << started;
    // Equality is stricter than mere success: even one descriptor left open by one of the starts
    // would show here.
    EXPECT_EQ(orvo::test::openDescriptorCount(), before);
    EXPECT_EQ(context->privateTempFolders.size(), kStarts);
    EXPECT_TRUE(messages->shown().empty());
    context->privateTempFolders.clear();
    EXPECT_TRUE(tempEntries().isEmpty());
}

TEST_F(ExternalViewer, reportsAViewerThatCannotBeStartedAndLeavesNothingBehind)
{
    // An empty command and an unknown program fail in the same way, but the message names the
    // command only when there is one. The boxes of both rounds add up in the list that is checked
    // after the loop.
    for (const std::wstring& command : {std::wstring(), std::wstring(L"no-such-viewer-orvo")}) {
        context->settings->setExternalDiffViewerCommand(command);
        messages->expect(orvo::mbOK);
        EXPECT_FALSE(orvo::ShowDiffsInExternalViewer(*context, false, false, 0, L"SCOTT.V", L"a", L"HR.V", L"b"));
        EXPECT_TRUE(context->privateTempFolders.empty());
        EXPECT_TRUE(tempEntries().isEmpty());
    }
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[0].text,
              L"Error executing external file difference viewer: The specified file was not found.");
    EXPECT_EQ(messages->shown()[1].text, L"Error executing external file difference viewer \"no-such-viewer-orvo\": "
                                         L"The specified file was not found.");
    for (const auto& shown : messages->shown()) {
        EXPECT_EQ(shown.type, orvo::MessageType::Error);
        EXPECT_EQ(shown.buttons, orvo::mbOK);
        EXPECT_EQ(shown.helpContext, 28440);
    }
}

TEST(SafeFileExtension, keepsOnlyCharactersThatCannotLeaveTheFolder)
{
    struct Case {
        std::wstring name;
        std::wstring extension;
    };
    // Each replaced character gives its own underscore: a tab and a quote in a row become two.
    // Letters beyond ASCII stay, while the emoji does not. The length has two bounds. 150 letters
    // "n" are cut to 100 characters, but 90 letters of three UTF-8 bytes are cut to 66, which take
    // 198 bytes where one more would make 201.
    const Case cases[] = {
        {L"SCOTT.EMP_V$1#-x", L"SCOTT.EMP_V$1#-x"},
        {L"../a/b", L".._a_b"},
        {L"a b\t\"c'\\", L"a_b__c__"},
        {L"\u00C4RGER.\u03A9\u03BC\u03AD\u03B3\u03B1", L"\u00C4RGER.\u03A9\u03BC\u03AD\u03B3\u03B1"},
        {L"x\U0001F600", L"x_"},
        {std::wstring(150, L'n'), std::wstring(100, L'n')},
        {std::wstring(90, L'\u0905'), std::wstring(66, L'\u0905')},
        {L"", L""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(orvo::SafeFileExtension(test.name), test.extension)
            << QString::fromStdWString(test.name).toStdString();
}

TEST_F(PagesFixture, wideTextFileReportsAFileThatCannotBeCreated)
{
    messages->expect(orvo::mbOK);
    // The folder "missing" is never created, so opening the file for output fails there.
    const std::wstring path = tempFolder.toStdWString() + L"/missing/wrk.sql";
    EXPECT_FALSE(orvo::WriteWideTextFile(*context, path, L"x", 1, orvo::kWideTextUtf8));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Error creating file \"" + path + L"\":\nUnable to open file \"" + path +
                                             L"\" for output: No such file or directory");
    // The box offers OK and Help although mbOK was passed to expect(), so that argument does not
    // have to match the buttons shown.
    EXPECT_EQ(messages->shown()[0].buttons, orvo::mbOK | orvo::mbHelp);
    EXPECT_EQ(messages->shown()[0].helpContext, 312);
}

} // namespace
