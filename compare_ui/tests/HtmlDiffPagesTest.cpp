// Pages in a text browser, and the difference page handed to the default browser.
#include "PagesFixture.h"

#include "compare_ui/HtmlDiffPages.h"
#include "compare_ui/HtmlDiffWriter.h"
#include "compare_ui/SourceTextDisplay.h"
#include "delta/diff/TextCompare.h"
#include "testsupport/FakeShellService.h"
#include "testsupport/Screenshot.h"
#include "testsupport/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using orvo::test::PagesFixture;

// Holds the browser that the page functions fill. The tests look at the plain text Qt makes of the
// page, where tags are gone and escaped characters are back to what they stand for.
class BrowserPages : public testing::Test {
protected:
    BrowserPages() { browser.resize(720, 260); }

    std::wstring plainText() const { return browser.toPlainText().toStdWString(); }

    QTextBrowser browser;
};

TEST_F(BrowserPages, showTheLinesOfADifferencePage)
{
    std::string page;
    const std::wstring oldText = L"CREATE VIEW v AS\nSELECT a, b\nFROM t\nWHERE a < 10 & b > 2\n";
    const std::wstring newText = L"CREATE VIEW v AS\nSELECT a, b, c\nFROM t\nWHERE a < 10 & b > 2\nORDER BY a\n";
    ASSERT_TRUE(orvo::RenderDiffPage(page, diff::TextCompare(), oldText, newText));
    orvo::LoadStreamIntoBrowser(&browser, page);
    const std::wstring text = plainText();
    // Each line starts with the old line number, five characters wide, then the new one in six,
    // then two blanks. A deleted line leaves the second column blank and an added line the first:
    // "SELECT a, b" has only the old number 2, "ORDER BY a" only the new number 5.
    EXPECT_NE(text.find(L"    1     1  CREATE VIEW v AS"), std::wstring::npos) << browser.toPlainText().toStdString();
    // The line feed at the end makes sure that the old line is found and not one that goes on with
    // ", c".
    EXPECT_NE(text.find(L"    2        SELECT a, b\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"          2  SELECT a, b, c"), std::wstring::npos);
    EXPECT_NE(text.find(L"    4     4  WHERE a < 10 & b > 2"), std::wstring::npos);
    EXPECT_NE(text.find(L"          5  ORDER BY a"), std::wstring::npos);
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Code Differences"));
    orvo::test::saveScreenshot(browser, QStringLiteral("difference-pages"), QStringLiteral("difference-page"));
}

TEST_F(BrowserPages, showMessagesAndCommentsAsText)
{
    orvo::ShowMessagePage(&browser, orvo::NavState::Absent, L" --- Text object is absent in reference database ---\n");
    EXPECT_NE(plainText().find(L"--- Text object is absent in reference database ---"), std::wstring::npos);
    orvo::test::saveScreenshot(browser, QStringLiteral("difference-pages"), QStringLiteral("message-page"));

    // Had the text gone into the page unescaped, the browser would have taken these as tags and
    // they would be missing from the plain text.
    orvo::ShowCommentPage(&browser, orvo::NavState::Extra, L"<script>alert(1)</script> & <b>not bold</b>");
    EXPECT_NE(plainText().find(L"<script>alert(1)</script> & <b>not bold</b>"), std::wstring::npos);
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Comment Differences"));

    orvo::ShowCommentChangePage(&browser, orvo::NavState::Different, L"Orders of a customer",
                                L"Orders of a customer <since 2001>");
    // The new comment starts with the same words, so only the line feed shows that the old one is
    // there as well.
    EXPECT_NE(plainText().find(L"Orders of a customer\n"), std::wstring::npos);
    EXPECT_NE(plainText().find(L"Orders of a customer <since 2001>"), std::wstring::npos);
    orvo::test::saveScreenshot(browser, QStringLiteral("difference-pages"), QStringLiteral("comment-change-page"));

    // In contrast to the calls above, this one takes finished HTML: the tags take effect and do
    // not show up in the text.
    orvo::LoadTextIntoBrowser(&browser, L"<HTML><BODY>wide \u00E9\u20AC</BODY></HTML>");
    EXPECT_EQ(browser.toPlainText(), QStringLiteral("wide \u00E9\u20AC"));
    orvo::LoadAnsiTextIntoBrowser(&browser, "<HTML><BODY>ansi \xC3\xA9</BODY></HTML>");
    EXPECT_EQ(browser.toPlainText(), QStringLiteral("ansi \u00E9"));
    // A null browser is allowed. Nothing is checked afterwards; the call only has to return.
    orvo::ShowMessagePage(nullptr, orvo::NavState::Equivalent, L"no browser");
}

// Replaces the context's shell service with a fake that records what it is asked to open, so no
// browser starts.
class DiffsInBrowser : public PagesFixture {
protected:
    DiffsInBrowser()
    {
        auto fakeShell = std::make_unique<orvo::test::FakeShellService>();
        // The pointer is taken before the move below hands the fake to the context. The context
        // owns it from then on, and the pointer is good only as long as that shell is in place.
        shell = fakeShell.get();
        context->shell = std::move(fakeShell);
    }

    orvo::test::FakeShellService* shell = nullptr;
};

TEST_F(DiffsInBrowser, opensThePageFromAPrivateFolderThatLastsUntilTheContextEnds)
{
    ASSERT_TRUE(orvo::ShowDiffsInBrowser(*context, L"SCOTT . A<B", L"SCOTT . A&B", L"Body <x> & 100%",
                                         diff::TextCompare(), L"a\nb\nc\n", L"a\nB\nc\n"));
    ASSERT_EQ(shell->opened.size(), 1u);
    const QUrl url(QString::fromStdWString(shell->opened.front()));
    ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    const QFileInfo page(url.toLocalFile());
    EXPECT_EQ(page.fileName(), QStringLiteral("diffs.htm"));
    ASSERT_TRUE(page.isFile());
    // The page lies in a folder of its own directly below the temporary folder, not in the
    // temporary folder itself.
    EXPECT_EQ(QFileInfo(page.absolutePath()).absolutePath(), QFileInfo(tempFolder).absoluteFilePath());
    // The keyword struct is needed because a function named stat exists beside the type.
    struct stat info {};
    ASSERT_EQ(::stat(page.absolutePath().toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type and leaves the permission bits: the owner has full access,
    // group and others have none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    QFile file(page.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::string bytes = file.readAll().toStdString();
    file.close();
    // The page file ends its lines with CR LF.
    std::erase(bytes, '\r');
    // The reference file is compared byte for byte apart from the CR characters, so a change to
    // the page's HTML, its styles or its heading needs the same change there.
    EXPECT_EQ(bytes, orvo::testsupport::readTestFile("html/page-with-heading.htm"));

    // The list owns the folder, so emptying it stands for the end of the context and takes the
    // page away.
    context->privateTempFolders.clear();
    EXPECT_FALSE(QFileInfo::exists(page.absolutePath()));
    EXPECT_TRUE(tempEntries().isEmpty());
}

// Each page keeps its folder until the program ends, but no descriptor: far more pages than the process may hold
// descriptors all open.
TEST_F(DiffsInBrowser, opensMorePagesThanTheProcessMayOpenDescriptors)
{
    // Lies above the descriptor limit set next, so keeping one descriptor per page would make a
    // later page fail.
    constexpr std::size_t kPages = 1200;
    const orvo::test::DescriptorLimit limit(1024);
    // Called ahead of the count so that whatever it opens once for the process is already part of
    // the count before the loop.
    orvo::PrivateTempFolder::processLock();
    const std::ptrdiff_t before = orvo::test::openDescriptorCount();
    // The new text is "b" and the page's number, which always differs from "a"; equal texts would
    // open no page and leave no folder.
    for (std::size_t page = 0; page < kPages; ++page)
        ASSERT_TRUE(orvo::ShowDiffsInBrowser(*context, L"A", L"B", L"Body", diff::TextCompare(), L"a\n",
                                             L"b" + std::to_wstring(page) + L"\n"))
            << "page " << page;
    EXPECT_EQ(orvo::test::openDescriptorCount(), before);
    EXPECT_EQ(shell->opened.size(), kPages);
    EXPECT_EQ(context->privateTempFolders.size(), kPages);
    EXPECT_TRUE(messages->shown().empty());
    context->privateTempFolders.clear();
    EXPECT_TRUE(tempEntries().isEmpty());
}

// Equal texts are a success with nothing to show, so the result is true although no page is
// written. What counts as equal is up to the comparison passed in: the second pair differs in case
// only and is equal just because of kIgnoreCase.
TEST_F(DiffsInBrowser, opensNothingForEqualTexts)
{
    EXPECT_TRUE(orvo::ShowDiffsInBrowser(*context, L"A", L"", L"Body", diff::TextCompare(), L"a\nb\n", L"a\nb\n"));
    EXPECT_TRUE(orvo::ShowDiffsInBrowser(*context, L"A", L"", L"Body",
                                         diff::TextCompare(diff::TextCompare::kIgnoreCase), L"a\nB\n", L"A\nb\n"));
    EXPECT_TRUE(shell->opened.empty());
    EXPECT_TRUE(context->privateTempFolders.empty());
    EXPECT_TRUE(tempEntries().isEmpty());
}

TEST_F(DiffsInBrowser, reportsAMissingTemporaryFolder)
{
    // The folder is removed before the call, so the failure comes before any page could be written
    // or opened.
    ASSERT_TRUE(QDir(tempFolder).removeRecursively());
    messages->expect(orvo::mbOK);
    EXPECT_FALSE(orvo::ShowDiffsInBrowser(*context, L"A", L"", L"Body", diff::TextCompare(), L"a\n", L"b\n"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Cannot locate the system temporary folder.");
    EXPECT_EQ(messages->shown()[0].helpContext, 28440);
    EXPECT_EQ(messages->shown()[0].buttons, orvo::mbOK);
    EXPECT_TRUE(shell->opened.empty());
}

TEST_F(DiffsInBrowser, aRefusedOpenIsAnErrorAndLeavesNoFiles)
{
    shell->openResult = false;
    shell->openError = L"There is no application associated with the given filename extension.";
    messages->expect(orvo::mbOK);
    EXPECT_FALSE(orvo::ShowDiffsInBrowser(*context, L"A", L"", L"Body", diff::TextCompare(), L"a\n", L"b\n"));
    // The fake records the address even when it refuses, which shows that the shell was asked. The
    // folder made for the page is then given up, so the list and the disk are both empty
    // afterwards.
    EXPECT_EQ(shell->opened.size(), 1u);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages->shown()[0].text, L"Error executing browser to view differences: There is no application "
                                         L"associated with the given filename extension.");
    EXPECT_EQ(messages->shown()[0].helpContext, 28440);
    EXPECT_TRUE(context->privateTempFolders.empty());
    EXPECT_TRUE(tempEntries().isEmpty());
}

} // namespace

namespace built_pages {

struct BuiltPageCase {
    const char* name;
    const wchar_t* oldText;
    const wchar_t* newText;
    // Passed to TextCompare as its flags; 0 sets none of them.
    int options;
};

class BuiltDifferencePage : public testing::TestWithParam<BuiltPageCase> {};

// The page built into the document is the one the HTML makes: the same blocks, text, colours and marks.
TEST_P(BuiltDifferencePage, isThePageItsHtmlMakes)
{
    const std::wstring oldText = GetParam().oldText;
    const std::wstring newText = GetParam().newText;
    const diff::TextCompare compare(GetParam().options);
    orvo::SourceTexts texts;
    // Only addresses are stored, so the two strings above have to outlive texts and each call that
    // uses it.
    texts.oldText = &oldText;
    texts.newText = &newText;
    const orvo::TextDiffsPlan plan =
        orvo::ShowTextDiffs(texts, orvo::NavState::Different, orvo::cdmRightPane, compare, compare, nullptr);
    QTextBrowser built;
    built.resize(720, 260);
    // Gives the browser an earlier page to get rid of. The other browser never showed one, so
    // anything left over would make the two documents differ.
    built.setHtml(QStringLiteral("<P>an earlier page</P>"));
    built.verticalScrollBar()->setValue(built.verticalScrollBar()->maximum());
    orvo::ShowRenderedTextDiffs(&built, plan, texts);
    QTextBrowser parsed;
    // The same plan and texts go the other way, through HTML that the browser parses, and give the
    // document to compare with.
    orvo::LoadStreamIntoBrowser(&parsed, orvo::RenderedTextDiffsPage(plan, texts));
    // toHtml() writes out the formats too, so a different colour or block setting fails here even
    // where the plain text is the same.
    EXPECT_EQ(built.toHtml(), parsed.toHtml());
    EXPECT_EQ(built.toPlainText(), parsed.toPlainText());
    EXPECT_EQ(built.documentTitle(), QStringLiteral("Code Differences"));
    // The new page has to start at its top, with the text cursor at the first position, wherever
    // the earlier page was left.
    EXPECT_EQ(built.verticalScrollBar()->value(), 0);
    EXPECT_EQ(built.textCursor().position(), 0);
    // Made into a std::string because comparing two character pointers would compare addresses.
    // The name has to match the table below: after a rename there the screenshot is no longer
    // made, and no check fails.
    if (std::string(GetParam().name) == "changedAddedAndDeleted")
        orvo::test::saveScreenshot(built, QStringLiteral("difference-pages"), QStringLiteral("built-difference-page"));
}

// The names become part of the test names, so they have to be unique and free of blanks. The texts
// cover changed, added and deleted lines, characters HTML has to escape, a tab, a no-break space
// before a line end, a character beyond 16 bits, blank lines left out by the option, a last line
// without line feed, CR LF line ends, one-line texts and two equal texts.
INSTANTIATE_TEST_SUITE_P(
    Texts, BuiltDifferencePage,
    testing::Values(
        BuiltPageCase{"changedAddedAndDeleted",
                      L"CREATE PACKAGE BODY p AS\n  x NUMBER;\n  PROCEDURE a IS BEGIN NULL; END;\n  y NUMBER;\nEND;\n",
                      L"CREATE PACKAGE BODY p AS\n  x NUMBER(5);\n  PROCEDURE a IS BEGIN NULL; END;\nEND;\n-- new\n",
                      0},
        BuiltPageCase{"escapedAndWideCharacters", L"a\n<b> & \"c\"\n\td\u00e9\u00a0 \ne\n",
                      L"a\n<b> & \"c\" \U0001F600\n\td\u00e9\u00a0 \ne\n", 0},
        BuiltPageCase{"blankLinesIgnored", L"a\n\nb\nc\nd\n", L"a\nb\n\n\nc\nx\n",
                      diff::TextCompare::kIgnoreBlankLines},
        BuiltPageCase{"noFinalLineFeed", L"one\ntwo\nthree", L"one\n2\nthree", 0},
        BuiltPageCase{"controlCharactersTakeTheHtml", L"a\r\nb\r\nc\r\n", L"a\r\nB\r\nc\u2028\r\n", 0},
        BuiltPageCase{"shortBodyTakesTheHtml", L"a\n", L"b\n", 0},
        BuiltPageCase{"noDifferenceMessage", L"same\nlines\nhere\n", L"same\nlines\nhere\n", 0}),
    [](const testing::TestParamInfo<BuiltPageCase>& info) { return std::string(info.param.name); });

} // namespace built_pages
