/*
 * Builds, loads, validates, saves and empties XML documents through XMLDOMDocument and the
 * wrappers around the nodes it returns. Two ways of failing run through the tests: a source that
 * cannot be read or parsed makes load and loadXML return false and fill the parse error, while a
 * bad argument, a second root element or a failed save throws DomError. Files that a test writes
 * go to a directory the fixture creates for it, and fixed inputs come from the test data.
 */
#include "foundation/xml/dom/DomError.h"
#include "foundation/xml/dom/DomImplementation.h"
#include "foundation/xml/dom/DomNodeList.h"
#include "foundation/xml/dom/XMLDOMDocument.h"
#include "foundation/xml/dom/XMLDOMElement.h"
#include "foundation/xml/dom/XMLDOMParseError.h"
#include "testsupport/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace bcb_xmldom;
using orvo::testsupport::readTestFile;
using orvo::testsupport::readTestFileIn;
using orvo::testsupport::testDataPath;
using ::testing::HasSubstr;

namespace {

// Advances by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa". An empty part would match at each position, the end included.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

class DomDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests apart when they run in parallel
        // processes.
        directory =
            std::filesystem::temp_directory_path() / ("dom-document-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    // Removes whatever the test wrote, and also runs after a failed assertion.
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::wstring pathOf(const std::string& name) const { return (directory / name).wstring(); }

    std::filesystem::path directory;
};

// The way the schema report builds its documents.
void buildReport(const XMLDOMDocument& document)
{
    // The append calls work on a const document, so constness of the wrapper does not protect the
    // tree. The markup characters and quotes in the values below have to be escaped on output and
    // restored on reading.
    document.appendProcessingInstruction(L"xml", L"version=\"1.0\"");
    document.appendComment(L"schema report");
    const XMLDOMElement report(document.appendElement(L"report"));
    report.setAttribute(L"title", L"A & B <C> \"q\"");
    const XMLDOMElement table(report.appendElement(L"table"));
    table.setAttribute(L"owner", L"SCOTT");
    table.setText(L"EMP & \"DEPT\" <x/> \u00DCber");
    // An empty second table shows how an element without content is written.
    report.appendElement(L"table");
    document.appendComment(L"end");
}

TEST_F(DomDocument, savesABuiltDocumentWithOneDeclarationAndReadsItBack)
{
    XMLDOMDocument document;
    buildReport(document);
    const std::wstring path = pathOf("report.xml");
    document.save(path);
    const std::string saved = readTestFileIn(directory.string(), "report.xml");
    // The declaration was appended as an instruction, and saving must not put a second one in
    // front of it.
    EXPECT_EQ(count(saved, "<?xml"), 1u);
    // Compares byte for byte, so any change in line breaks, escaping or encoding shows up here.
    EXPECT_EQ(saved, readTestFile("dom/built.xml"));

    XMLDOMDocument reread;
    ASSERT_TRUE(reread.load(path));
    // Both sides are serialised, so the document read back must match the built one in its
    // comments and declaration as well.
    EXPECT_EQ(reread.getXML(), document.getXML());
    EXPECT_EQ(XMLDOMElement(reread.getRootNode()).getNodeAttributeValue(L"title"), L"A & B <C> \"q\"");
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()), 1);
}

TEST_F(DomDocument, secondAppendElementThrowsAndChangesNothing)
{
    XMLDOMDocument document;
    document.appendComment(L"before");
    document.appendElement(L"first");
    // Taken before the failing call; the comparison at the end proves that the first element and
    // the comment survived.
    const std::wstring before = document.getXML();
    try {
        document.appendElement(L"second");
        // Reached only if no exception came; FAIL() records the failure and leaves the test.
        FAIL() << "no exception";
    } catch (const DomError& error) {
        EXPECT_EQ(error.getMessage(), L"A document already exists");
    }
    // The document must still accept nodes after the exception, and the new comment lands behind
    // the root element.
    document.appendComment(L"after");
    EXPECT_EQ(before, L"<!--before-->\n<first/>\n");
    EXPECT_EQ(document.getXML(), L"<!--before-->\n<first/>\n<!--after-->\n");
}

TEST_F(DomDocument, declarationInstructionIsCheckedAndKeepsItsEncoding)
{
    XMLDOMDocument document;
    // The mixed quotes are deliberate input: the output below has double quotes throughout.
    document.appendProcessingInstruction(L"xml", L"version='1.0' encoding=\"ISO-8859-1\" standalone='yes'");
    document.appendElement(L"a");
    // Text set on the document itself leaves no trace in the output; it has to be set on the root
    // element, as in the next statement.
    document.setText(L"ignored");
    XMLDOMNode(document.getRootNode()).setText(L"\u00E9");
    // getXML returns wide characters whatever encoding is declared. The encoding takes effect in
    // the saved file, where the same letter is the single byte E9.
    EXPECT_EQ(document.getXML(),
              L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<a>\u00E9</a>\n");
    document.save(pathOf("latin1.xml"));
    EXPECT_EQ(readTestFileIn(directory.string(), "latin1.xml"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<a>\xE9</a>\n");

    // In order: no data, a missing version, an unknown encoding, a bad standalone value, an
    // unknown attribute and an unclosed quote.
    for (const wchar_t* data :
         {L"", L"encoding=\"UTF-8\"", L"version=\"1.0\" encoding=\"no-such-encoding\"",
          L"version=\"1.0\" standalone=\"maybe\"", L"version=\"1.0\" other=\"x\"", L"version=\"1.0"}) {
        EXPECT_THROW(document.appendProcessingInstruction(L"xml", data), DomError) << data;
    }
}

TEST_F(DomDocument, loadXMLKeepsTheDeclaredEncodingForSaving)
{
    XMLDOMDocument document;
    ASSERT_TRUE(document.loadXML(L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00E9</a>"));
    EXPECT_EQ(document.getText(), L"\u00E9");
    document.save(pathOf("a.xml"));
    EXPECT_EQ(readTestFileIn(directory.string(), "a.xml"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9</a>\n");

    // Loading again into the same document drops the earlier encoding: without a declaration the
    // letter is saved as the two UTF-8 bytes C3 A9, and no declaration is added.
    ASSERT_TRUE(document.loadXML(L"<a>\u00E9</a>"));
    document.save(pathOf("b.xml"));
    EXPECT_EQ(readTestFileIn(directory.string(), "b.xml"), "<a>\xC3\xA9</a>\n");
}

TEST_F(DomDocument, malformedTextGivesReasonLineAndPosition)
{
    struct Case {
        const wchar_t* xml;
        std::int32_t line;
        const wchar_t* sourceText;
    };
    const Case cases[] = {
        {L"<a>\n  <b></a>", 2, L"  <b></a>"},
        {L"<a x=1/>", 1, L"<a x=1/>"},
        {L"<a>&undefined;</a>", 1, L"<a>&undefined;</a>"},
        {L"", 1, L""},
    };
    for (const Case& testCase : cases) {
        XMLDOMDocument document;
        // Gives the document some content first, so the check for a missing root shows that a
        // failed load discards the old tree.
        document.appendElement(L"old");
        EXPECT_FALSE(document.loadXML(testCase.xml)) << testCase.xml;
        const XMLDOMParseError error(document.getParseError());
        EXPECT_FALSE(error.getReason().empty()) << testCase.xml;
        EXPECT_NE(error.getErrorCode(), 0);
        EXPECT_EQ(error.getLine(), testCase.line) << testCase.xml;
        EXPECT_EQ(error.getSourceText(), testCase.sourceText) << testCase.xml;
        if (testCase.line > 0) {
            EXPECT_GT(error.getLinePosition(), 0) << testCase.xml;
        }
        EXPECT_FALSE(document.getRootNode()) << testCase.xml;
    }

    XMLDOMDocument document;
    ASSERT_FALSE(document.loadXML(L"<a>\n  <b></a>"));
    const XMLDOMParseError error(document.getParseError());
    EXPECT_THAT(error.getReason(), HasSubstr(L"mismatch"));
    // The file position counts from 0 and the line position from 1. The first line, "<a>" and its
    // line break, takes 4 characters, so line position 1 on the second line is file position 4.
    EXPECT_EQ(error.getFilePosition(), 4 + error.getLinePosition() - 1);
    // A successful load resets the error left by the failed one.
    ASSERT_TRUE(document.loadXML(L"<ok/>"));
    EXPECT_EQ(XMLDOMParseError(document.getParseError()).getErrorCode(), 0);
}

TEST_F(DomDocument, loadOfAFileThatCannotBeReadFails)
{
    const std::wstring missing = pathOf("missing.xml");
    // A missing file, a network address and a directory are all refused in the same way, with the
    // source named in the reason and in the URL.
    for (const std::wstring& source : {missing, std::wstring(L"http://127.0.0.1:9/x.xml"), directory.wstring()}) {
        XMLDOMDocument document;
        EXPECT_FALSE(document.load(source)) << source;
        const XMLDOMParseError error(document.getParseError());
        EXPECT_THAT(error.getReason(), HasSubstr(source));
        EXPECT_EQ(error.getURL(), source);
    }
    XMLDOMDocument document;
    // A variant that holds a number is a misuse by the caller, so it throws instead of returning
    // false.
    EXPECT_THROW(document.load(TVariant(std::int32_t{1})), DomError);
}

TEST_F(DomDocument, aDocumentIsCheckedAgainstItsDtd)
{
    struct Case {
        const char* name;
        bool loads;
    };
    // A DTD that cannot be found fails the load just as an invalid document does.
    const Case files[] = {
        {"dom/valid-external.xml", true},
        {"dom/invalid-external.xml", false},
        {"dom/missing-dtd.xml", false},
        {"dom/schema.xml", true},
    };
    for (const Case& file : files) {
        XMLDOMDocument document;
        EXPECT_EQ(document.load(testDataPath(file.name).wstring()), file.loads) << file.name;
        if (!file.loads) {
            EXPECT_FALSE(XMLDOMParseError(document.getParseError()).getReason().empty()) << file.name;
        }
    }

    // The invalid texts are well formed: one has an element that the DTD does not allow, the other
    // lacks a required attribute.
    const struct {
        const wchar_t* xml;
        bool loads;
    } texts[] = {
        {L"<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a><b/></a>", true},
        {L"<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a><c/></a>", false},
        {L"<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a n CDATA #REQUIRED>]><a/>", false},
    };
    for (const auto& text : texts) {
        XMLDOMDocument document;
        EXPECT_EQ(document.loadXML(text.xml), text.loads) << text.xml;
        // Validation is on by default, as the check before this shows. With it off, the same
        // document object accepts all three texts, including those it has just refused.
        document.setValidateOnParse(false);
        EXPECT_TRUE(document.loadXML(text.xml)) << text.xml;
    }

    XMLDOMDocument invalid;
    ASSERT_FALSE(invalid.load(testDataPath("dom/invalid-external.xml").wstring()));
    const XMLDOMParseError error(invalid.getParseError());
    EXPECT_THAT(error.getReason(), HasSubstr(L"report"));
    // A validity error carries a line and source text just like a syntax error.
    EXPECT_EQ(error.getLine(), 3);
    EXPECT_EQ(error.getSourceText(), L"<report title=\"Schema\">");
}

TEST_F(DomDocument, elementsAndIdsOfALoadedDocument)
{
    XMLDOMDocument document;
    const std::wstring path = testDataPath("dom/valid-external.xml").wstring();
    ASSERT_TRUE(document.load(path));
    EXPECT_EQ(document.getURL(), path);
    EXPECT_EQ(document.getElementsByTagName(L"table")->getLength(), 2);
    // The star matches the root element as well: report and its two tables make three.
    EXPECT_EQ(document.getElementsByTagName(L"*")->getLength(), 3);
    EXPECT_EQ(XMLDOMNode(document.getNodeFromID(L"t2")).getText(), L"DEPT");
    // An unknown id gives an empty node rather than an exception.
    EXPECT_FALSE(document.getNodeFromID(L"t3"));
    EXPECT_EQ(XMLDOMNode(document.getDocType()).getNodeName(), L"report");
    EXPECT_EQ(document.getReadyState(), 4);
    EXPECT_TRUE(document.getImplementation()->hasFeature(L"xml", L"1.0"));
}

TEST_F(DomDocument, whiteSpaceBetweenElementsIsKeptOnlyWhenAsked)
{
    XMLDOMDocument document;
    EXPECT_FALSE(document.getPreserveWhiteSpace());
    ASSERT_TRUE(document.loadXML(L"<a>\n  <b/>\n</a>"));
    // With the default setting the blanks around b are dropped, leaving b as the only child.
    EXPECT_EQ(XMLDOMNode(document.getRootNode()).getNodes()->getLength(), 1);
    // The setting acts while parsing, so the text is loaded again; the three children are then
    // text, b and text.
    document.setPreserveWhiteSpace(true);
    ASSERT_TRUE(document.loadXML(L"<a>\n  <b/>\n</a>"));
    EXPECT_TRUE(document.getPreserveWhiteSpace());
    EXPECT_EQ(XMLDOMNode(document.getRootNode()).getNodes()->getLength(), 3);
}

TEST_F(DomDocument, unloadLeavesAnEmptyDocument)
{
    XMLDOMDocument document;
    ASSERT_TRUE(document.loadXML(L"<a><b/></a>"));
    // Holds on to a node across unload(). The old tree must stay alive as long as this wrapper
    // refers to it, as the last check shows.
    const XMLDOMNode oldRoot(document.getRootNode());
    document.unload();
    EXPECT_FALSE(document.getRootNode());
    EXPECT_EQ(document.getXML(), L"");
    // An unloaded document can be filled again, and the old root does not count as an existing
    // document element.
    document.appendElement(L"c");
    EXPECT_EQ(document.getXML(), L"<c/>\n");
    EXPECT_EQ(oldRoot.getXML(), L"<a><b/></a>");
}

TEST_F(DomDocument, saveToAPathThatCannotBeWrittenThrows)
{
    XMLDOMDocument document;
    document.appendElement(L"a");
    // The folder does not exist, and save must report that rather than create it.
    const std::wstring path = pathOf("no-such-folder/a.xml");
    try {
        document.save(path);
        FAIL() << "no exception";
    } catch (const DomError& error) {
        EXPECT_THAT(error.getMessage(), HasSubstr(L"cannot be written"));
        EXPECT_THAT(error.getMessage(), HasSubstr(path));
    }
    // Addresses and empty variants are refused as targets as well.
    EXPECT_THROW(document.save(std::wstring(L"http://127.0.0.1:9/a.xml")), DomError);
    EXPECT_THROW(document.save(TVariant()), DomError);

    // An existing file is replaced whole.
    std::ofstream(directory / "old.xml") << "previous content that is longer than the new one";
    document.save(pathOf("old.xml"));
    EXPECT_EQ(readTestFileIn(directory.string(), "old.xml"), "<a/>\n");
}

TEST_F(DomDocument, createsEveryKindOfNode)
{
    XMLDOMDocument document;
    // A node kind can be given by its number or by its name, so the list mixes both.
    const struct {
        TVariant type;
        DOMNodeType expected;
    } cases[] = {
        {std::int32_t{1}, DOMNodeType::NODE_ELEMENT},
        {std::wstring(L"attribute"), DOMNodeType::NODE_ATTRIBUTE},
        {std::wstring(L"text"), DOMNodeType::NODE_TEXT},
        {std::int32_t{4}, DOMNodeType::NODE_CDATA_SECTION},
        {std::int32_t{5}, DOMNodeType::NODE_ENTITY_REFERENCE},
        {std::int32_t{7}, DOMNodeType::NODE_PROCESSING_INSTRUCTION},
        {std::int32_t{8}, DOMNodeType::NODE_COMMENT},
        {std::wstring(L"documentfragment"), DOMNodeType::NODE_DOCUMENT_FRAGMENT},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(XMLDOMNode(document.createNode(testCase.type, L"n", L"")).getNodeType(), testCase.expected);
    // 9 is the DOM number of a document node, which cannot be created as part of another document.
    EXPECT_THROW(document.createNode(std::int32_t{9}, L"n", L""), DomError);

    EXPECT_EQ(XMLDOMNode(document.createEntityReference(L"amp")).getNodeType(), DOMNodeType::NODE_ENTITY_REFERENCE);
    // The prefix and its address become a namespace declaration on the element itself, so it can
    // be written on its own.
    const XMLDOMElement element(document.createNode(std::int32_t{1}, L"p:x", L"urn:p"));
    EXPECT_EQ(element.getNamespaceURI(), L"urn:p");
    EXPECT_EQ(element.getXML(), L"<p:x xmlns:p=\"urn:p\"/>");
    // A created node belongs to no parent until it is inserted.
    EXPECT_FALSE(element.getParentNode());
}

TEST_F(DomDocument, setRootNodeReplacesTheDocumentElement)
{
    XMLDOMDocument document;
    document.appendElement(L"old");
    // Unlike appendElement, this accepts a document that already has a root and takes the old
    // one's place.
    document.setRootNode(document.createElement(L"new"));
    EXPECT_EQ(document.getXML(), L"<new/>\n");
    XMLDOMDocument other;
    // An element created by another document is ignored without an exception, so the caller gets
    // no sign that the root stayed the same.
    document.setRootNode(other.createElement(L"foreign"));
    EXPECT_EQ(document.getXML(), L"<new/>\n");
}

} // namespace
