// The schema report's documents: header and contents, loading, saving, transforming, copying and the
// connect comment.
#include "reports/ReportDocuments.h"

#include "app/UiException.h"
#include "dbi/DateTime.h"
#include "foundation/xml/dom/DomError.h"
#include "reports/tests/ReportTestSupport.h"
#include "reports/tests/SchemaReportTestSupport.h"
#include "schema/Database.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/TestData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using bcb_xmldom::XMLDOMDocument;
using bcb_xmldom::XMLDOMElement;
using orvo::schema::XmlSerialize;
using orvo::test::messageOf;
using orvo::test::readFile;
using orvo::test::writeFile;
using orvo::testsupport::readTestFile;
using orvo::testsupport::testDataPath;

// Cuts each character down to one byte, which is right for ASCII only. It is used here for file
// paths in expected messages, so those have to be ASCII.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A model with its header values filled in, for the golden file that shows them all;
// Database::create() alone gives the model that says nothing.
std::unique_ptr<orvo::schema::Database> describedDatabase()
{
    auto database = orvo::schema::Database::create();
    database->setServerType(L"ORACLE");
    database->setServerVersion(L"10.2.0.1.0");
    database->setDatabaseName(L"ORCL");
    database->setServiceName(L"orcl.example.com");
    database->setUserName(L"SYSTEM");
    // The time is in UTC and the zone in seconds: -19800 is five and a half hours behind.
    database->setArchiveTimestamp(dbi::Timestamp(dbi::DateTime(2451910, 45296, 0), -19800));
    // Has the characters that XML must escape, so the golden file covers that too.
    database->setArchiveName(L"nightly <full> & \"all\"");
    database->setDatabaseCharset(L"AL32UTF8");
    database->setNationalCharset(L"AL16UTF16");
    return database;
}

// `golden` is a file name within the schema_report test data, and `contentSet` a mask of
// XmlSerialize bits.
struct ContentsCase {
    const char* name;
    bool describedDatabase;
    std::uint32_t contentSet;
    const char* golden;
};

class ReportContents : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(ReportContents, headerAndOptionsAsTheGoldenFile)
{
    const ContentsCase& testCase = GetParam();
    const std::unique_ptr<orvo::schema::Database> database =
        testCase.describedDatabase ? describedDatabase() : orvo::schema::Database::create();
    XMLDOMDocument document;
    orvo::appendXmlDeclaration(document);
    // The contents go inside the header element, so the header has to be appended first.
    const XMLDOMElement header = orvo::appendReportHeader(document, *database);
    // The clock is passed as a function; a fixed one keeps the output the same on every run,
    // without which it could not be compared with a stored file.
    orvo::appendReportContents(header, testCase.contentSet, &orvo::test::fixedReportTime);
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "contents.xml";
    orvo::saveXmlDocument(document, file.wstring());
    // The whole text is compared, so a change in indentation or attribute order fails as well.
    EXPECT_EQ(readFile(file), readTestFile(std::string("schema_report/") + testCase.golden));
}

INSTANTIATE_TEST_SUITE_P(
    Golden, ReportContents,
    ::testing::Values(
        // "ddl" and "group-synonyms" both follow one bit.
        ContentsCase{"DescribedDatabaseSomeOptions", true,
                     XmlSerialize::kPublicSynonyms | XmlSerialize::kTables | XmlSerialize::kSchemaTriggers |
                         XmlSerialize::kGrants | XmlSerialize::kDdlAndGroupedSynonyms,
                     "contents-some-options.xml"},
        // Only "version", "server-type" and an empty "report-timestamp" for a model that says nothing.
        ContentsCase{"EmptyDatabaseNoOptions", false, 0, "contents-no-options.xml"}),
    [](const ::testing::TestParamInfo<ContentsCase>& info) { return std::string(info.param.name); });

TEST(FormatReportTimestamp, givesTheZoneAsHoursAndMinutesAndNothingForNull)
{
    EXPECT_EQ(orvo::formatReportTimestamp(orvo::test::fixedReportTime()), L"2000-01-01T10:00:00+0100");
    // 45296 seconds are 12:34:56 in UTC; less 5:30 that gives 07:04:56, and the zone is written as
    // -0530 without a colon.
    EXPECT_EQ(orvo::formatReportTimestamp(dbi::Timestamp(dbi::DateTime(2451910, 45296, 0), -19800)),
              L"2000-12-31T07:04:56-0530");
    EXPECT_EQ(orvo::formatReportTimestamp(dbi::Timestamp()), L"");
}

TEST(LoadStylesheet, aBadOrMissingFileGivesReasonFileLineAndPosition)
{
    const std::wstring malformed = testDataPath("schema_report/malformed.xsl").wstring();
    XMLDOMDocument document;
    // messageOf runs the call and gives the text of the error it raises.
    const std::string message = messageOf([&] { orvo::loadStylesheet(document, malformed); });
    const std::string start = "Error loading stylesheet:\n\n";
    ASSERT_EQ(message.substr(0, start.size()), start) << message;
    const std::string end = " in \"" + narrow(malformed) + "\" at line 4, position 19";
    // There must be a reason between the two fixed parts. The check also keeps the subtraction
    // below from going under zero.
    ASSERT_GT(message.size(), start.size() + end.size()) << message;
    EXPECT_EQ(message.substr(message.size() - end.size()), end) << message;
    // The parser's own wording is left open, except that it has to name the offending tag.
    EXPECT_NE(message.find("stemplate"), std::string::npos) << message;

    QTemporaryDir dir;
    const std::string missing = dir.path().toStdString() + "/missing.xsl";
    // Nothing was parsed, so line and position are both 0. The same document object is used again
    // after the failed load above.
    EXPECT_EQ(messageOf([&] { orvo::loadStylesheet(document, fs::path(missing).wstring()); }),
              "Error loading stylesheet:\n\nThe file \"" + missing +
                  "\" cannot be read: No such file or directory in \"" + missing + "\" at line 0, position 0");
    // The same text under another heading, as this loader is not tied to stylesheets.
    EXPECT_EQ(messageOf([&] { orvo::loadXmlDocument(document, fs::path(missing).wstring()); }),
              "Error loading XML document:\n\nThe file \"" + missing +
                  "\" cannot be read: No such file or directory in \"" + missing + "\" at line 0, position 0");
}

TEST(LoadStylesheet, keepsWhiteSpace)
{
    XMLDOMDocument document;
    orvo::loadStylesheet(document, testDataPath("schema_report/failing.xsl").wstring());
    // Without this, the white space between the elements would be dropped while loading, and the
    // indentation searched for below would be lost.
    EXPECT_TRUE(document.getPreserveWhiteSpace());
    // Loading is not asynchronous, so the document is complete when the call returns.
    EXPECT_FALSE(document.getASync());
    EXPECT_NE(document.getXML().find(L"\n  <xsl:template"), std::wstring::npos);
}

// Holds a source document of one table, whose name is outside ASCII, and a loaded stylesheet that
// wraps its input in a page element. Both conversions can thus be checked from the page alone.
class TransformToHtml : public ::testing::Test {
protected:
    void SetUp() override
    {
        XMLDOMElement(source.appendElement(L"table")).setAttribute(L"name", L"\u00C9T\u00C9");
        orvo::loadStylesheet(echo.document, (folders.stylesheets() / "table.xsl").wstring());
    }

    orvo::test::SchemaReportFolders folders;
    XMLDOMDocument source;
    orvo::ReportStylesheet echo;
};

TEST_F(TransformToHtml, writesUtf8WithoutByteOrderMarkAndReplacesAPage)
{
    const fs::path page = folders.output() / "page.htm";
    // Longer than the new page, so that a file written over without being cut would show its old
    // tail.
    writeFile(page, "old page, longer than the new one ....................................................");
    orvo::transformToHtmlFile(source, echo, page.wstring());
    // \xC3\x89 is the accented E in UTF-8. The text starts directly with the tag, so there is no
    // byte order mark.
    EXPECT_EQ(readFile(page), "<page stylesheet=\"table.xsl\"><table name=\"\xC3\x89T\xC3\x89\"/></page>\n");
    // The compiled stylesheet is reused for the next document.
    ASSERT_TRUE(echo.compiled);
    const fs::path xmlFile = folders.output() / "in.xml";
    // The blank line and the indentation before the root element must not reach the page.
    writeFile(xmlFile, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n    <view name=\"V\"/>");
    orvo::transformXmlFileToHtmlFile(xmlFile.wstring(), echo, page.wstring());
    EXPECT_EQ(readFile(page), "<page stylesheet=\"table.xsl\"><view name=\"V\"/></page>\n");
    // The page and the input are all that is left: no intermediate file stays behind.
    EXPECT_EQ(folders.outputNames(), (std::vector<std::string>{"in.xml", "page.htm"}));
}

TEST_F(TransformToHtml, aStylesheetFailingWhileAppliedRaisesItsMessageAndLeavesNoPage)
{
    orvo::ReportStylesheet failing;
    const std::wstring failingFile = testDataPath("schema_report/failing.xsl").wstring();
    orvo::loadStylesheet(failing.document, failingFile);
    const fs::path page = folders.output() / "page.htm";
    // The error names the stylesheet and then gives the text with which the stylesheet stopped, in
    // UTF-8.
    EXPECT_EQ(messageOf([&] { orvo::transformToHtmlFile(source, failing, page.wstring()); }),
              "Error transforming with stylesheet \"" + narrow(failingFile) + "\":\n\nstopped at \xC3\x89T\xC3\x89");
    // Has to come before plain.xml is written below, since that file goes into the same folder.
    EXPECT_TRUE(folders.outputNames().empty());

    // A stylesheet that does not compile fails the same way.
    orvo::ReportStylesheet notAStylesheet;
    const std::wstring notAStylesheetFile = (folders.output() / "plain.xml").wstring();
    writeFile(notAStylesheetFile, "<plain/>");
    // Well-formed XML loads without complaint; that it is no stylesheet comes out only when it is
    // applied.
    orvo::loadStylesheet(notAStylesheet.document, notAStylesheetFile);
    const std::string message = messageOf([&] { orvo::transformDocument(source, notAStylesheet); });
    EXPECT_EQ(message.rfind("Error transforming with stylesheet \"" + narrow(notAStylesheetFile) + "\":\n\n", 0), 0u)
        << message;
    EXPECT_NE(message.find("not a stylesheet"), std::string::npos) << message;
}

TEST_F(TransformToHtml, anUnwritablePageOrDocumentRaisesAnErrorNamingTheFile)
{
    // The "missing" folder is never created, so neither the page nor the document can be opened
    // for writing.
    const std::wstring page = (folders.output() / "missing" / "page.htm").wstring();
    EXPECT_EQ(messageOf([&] { orvo::transformToHtmlFile(source, echo, page); }),
              "Unable to create intermediate HTML file \"" + narrow(page) + "\".");
    const std::wstring xmlFile = (folders.output() / "missing" / "summary.xml").wstring();
    try {
        orvo::saveXmlDocument(source, xmlFile);
        // Reached only when no error was raised, which would otherwise pass without notice.
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const bcb_xmldom::DomError& error) {
        // The wide message is searched for the quoted path; the rest of its wording is left open.
        EXPECT_NE(error.getMessage().find(L"\"" + xmlFile + L"\""), std::wstring::npos) << error.what();
    }
}

TEST(CopyFolderFiles, copiesPlainFilesKeepsExistingOnesAndNeverCreatesTheDestination)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    const fs::path source = root / "source";
    const fs::path target = root / "target";
    fs::create_directories(source / "sub");
    fs::create_directory(target);
    writeFile(source / "style.css", "new css");
    writeFile(source / ".hidden", "hidden");
    writeFile(source / "README", "no extension");
    writeFile(source / "equiv.gif", "new gif");
    writeFile(source / "sub" / "inner.gif", "inner");
    // The same name as a file in the source, with other content, to show which of the two
    // survives.
    writeFile(target / "equiv.gif", "kept gif");

    // The mask *.* also takes names without an extension, such as README, and names that start
    // with a dot. The subfolder is neither copied nor searched, so inner.gif does not appear.
    EXPECT_TRUE(orvo::copyFolderFiles(source.wstring(), target.wstring(), L"*.*"));
    EXPECT_EQ(orvo::test::folderNames(target),
              (std::vector<std::string>{".hidden", "README", "equiv.gif", "style.css"}));
    EXPECT_EQ(readFile(target / "equiv.gif"), "kept gif");
    EXPECT_EQ(readFile(target / "style.css"), "new css");

    const fs::path gifs = root / "gifs";
    fs::create_directory(gifs);
    // Both folders may also be given with a slash at the end.
    EXPECT_TRUE(orvo::copyFolderFiles(source.wstring() + L"/", gifs.wstring() + L"/", L"*.gif"));
    EXPECT_EQ(orvo::test::folderNames(gifs), (std::vector<std::string>{"equiv.gif"}));

    // A source folder that does not exist counts as success with nothing to copy.
    EXPECT_TRUE(orvo::copyFolderFiles((root / "none").wstring(), target.wstring(), L"*.*"));
    // A missing destination gives true as well, so the result does not tell whether anything was
    // copied; callers have to create the folder first.
    EXPECT_TRUE(orvo::copyFolderFiles(source.wstring(), (root / "absent").wstring(), L"*.*"));
    EXPECT_FALSE(fs::exists(root / "absent"));
}

// Counts the flushes that reach the buffer.
class FlushCountingBuffer : public std::wstringbuf {
public:
    int flushes = 0;

protected:
    // The stream's flush() ends up here, while plain writing to a string buffer does not.
    int sync() override
    {
        ++flushes;
        // The base result is passed on, because -1 would set the stream's bad bit.
        return std::wstringbuf::sync();
    }
};

TEST(ConnectAsComment, writesTheCommentAndAFlushedEmptyLine)
{
    FlushCountingBuffer buffer;
    // The stream does not own the buffer, which therefore has to be declared first and outlive it.
    std::wostream out(&buffer);
    orvo::connectAsComment(out, orvo::sql::Identifier(L"Hr \u00C9"), nullptr);
    // The name is put in double quotes. The first line feed ends the comment and the second makes
    // the empty line.
    EXPECT_EQ(buffer.str(), L"-- Connect as \"Hr \u00C9\"\n\n");
    // Exactly one flush for the two lines, so ending each line with std::endl would fail here.
    EXPECT_EQ(buffer.flushes, 1);
}

} // namespace
