/*
 * Checks XSLT transformations of loaded and built documents, with the result going into a string
 * or into another document. The helpers supply source and stylesheet as documents, transformNode()
 * or transformNodeToObject() runs them, and a bool tells whether it worked. On failure the string
 * passed in must keep its content, which is why some tests fill it beforehand.
 */
#include "foundation/xml/dom/DomNodeList.h"
#include "foundation/xml/dom/XMLDOMDocument.h"
#include "foundation/xml/dom/XMLDOMElement.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <string>

using namespace bcb_xmldom;

namespace {

// Widens byte by byte, which is right only for ASCII; a UTF-8 sequence would become several wrong
// characters.
std::wstring fromAscii(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

XMLDOMDocument loaded(const std::string& name)
{
    XMLDOMDocument document;
    // Both settings are made before load(), as they concern how the text is read and parsed.
    document.setASync(false);
    document.setValidateOnParse(true);
    // EXPECT and not ASSERT, because an ASSERT macro returns without a value and cannot be used in
    // a function that returns one. After a failure the caller goes on with whatever the document
    // holds.
    EXPECT_TRUE(document.load(orvo::testsupport::testDataPath(name).wstring())) << "cannot load " << name;
    return document;
}

XMLDOMDocument stylesheetFrom(const std::wstring& xml)
{
    XMLDOMDocument stylesheet;
    EXPECT_TRUE(stylesheet.loadXML(xml)) << "cannot load the stylesheet";
    return stylesheet;
}

// The root element is left open; a test appends its templates and the closing tag.
const wchar_t* const kStylesheetStart = L"<xsl:stylesheet version=\"1.0\" "
                                        L"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

TEST(DomTransform, transformsALoadedDocumentIntoHtml)
{
    const XMLDOMDocument source = loaded("dom/schema.xml");
    const XMLDOMDocument stylesheet = loaded("dom/schema.xsl");
    // Kept for a comparison after the run, to show that the stylesheet document was not altered.
    const std::wstring stylesheetBefore = stylesheet.getXML();
    std::wstring html;
    ASSERT_TRUE(source.transformNode(stylesheet.getInterface(), html));
    EXPECT_EQ(html, fromAscii(orvo::testsupport::readTestFile("dom/schema.html")));
    // Both documents are as they were: the transformation works on copies.
    EXPECT_EQ(stylesheet.getXML(), stylesheetBefore);
    EXPECT_EQ(XMLDOMNode(source.getRootNode()).getNodes()->getLength(), 2);
}

TEST(DomTransform, aBuiltDocumentAndAnElementTransform)
{
    // The way the about box works: a built document and a stylesheet from a text.
    XMLDOMDocument document;
    const XMLDOMElement about(document.appendElement(L"about"));
    XMLDOMNode(about.appendChild(document.createElement(L"version"))).setText(L"1.2 <beta>");
    const XMLDOMDocument stylesheet =
        stylesheetFrom(std::wstring(kStylesheetStart) +
                       L"<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"*/version\"/>]"
                       L"</xsl:template></xsl:stylesheet>");
    std::wstring text;
    ASSERT_TRUE(XMLDOMNode(document.getInterface()).transformNode(stylesheet.getInterface(), text));
    EXPECT_EQ(text, L"[1.2 <beta>]");
    // An element is transformed as the document element of a document of its own.
    ASSERT_TRUE(about.transformNode(stylesheet.getInterface(), text));
    EXPECT_EQ(text, L"[1.2 <beta>]");
}

TEST(DomTransform, resultIsDecodedByTheOutputEncoding)
{
    XMLDOMDocument source;
    source.appendElement(L"a");
    XMLDOMNode(source.getRootNode()).setText(L"\u00E9t\u00E9 \u20AC");
    // The text has to come back the same although its bytes differ: the euro sign is three bytes
    // in UTF-8, one in ISO-8859-15 and two in UTF-16. Decoding with a fixed encoding would fail
    // for at least one of them.
    for (const wchar_t* encoding : {L"UTF-8", L"ISO-8859-15", L"UTF-16"}) {
        const XMLDOMDocument stylesheet = stylesheetFrom(
            std::wstring(kStylesheetStart) + L"<xsl:output method=\"text\" encoding=\"" + encoding +
            L"\"/><xsl:template match=\"/\"><xsl:value-of select=\"a\"/></xsl:template></xsl:stylesheet>");
        std::wstring text;
        ASSERT_TRUE(source.transformNode(stylesheet.getInterface(), text)) << encoding;
        EXPECT_EQ(text, L"\u00E9t\u00E9 \u20AC") << encoding;
    }
}

TEST(DomTransform, aFailedTransformationLeavesTheResultUnchanged)
{
    XMLDOMDocument source;
    source.appendElement(L"a");
    // All three are well-formed XML, so they load, and fail later for different reasons: the root
    // is no stylesheet, the XPath expression is malformed, or the template stops itself with a
    // terminating message.
    const std::wstring stylesheets[] = {
        L"<not-a-stylesheet/>",
        std::wstring(kStylesheetStart) + L"<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template>"
                                         L"</xsl:stylesheet>",
        std::wstring(kStylesheetStart) + L"<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop"
                                         L"</xsl:message></xsl:template></xsl:stylesheet>",
    };
    for (const std::wstring& xml : stylesheets) {
        const XMLDOMDocument stylesheet = stylesheetFrom(xml);
        // Set anew for each stylesheet, so that a partial result of one run cannot hide behind
        // another.
        std::wstring result = L"unchanged";
        EXPECT_FALSE(source.transformNode(stylesheet.getInterface(), result)) << xml;
        EXPECT_EQ(result, L"unchanged");
    }
}

TEST(DomTransform, transformNodeToObjectFillsADocument)
{
    const XMLDOMDocument source = loaded("dom/schema.xml");
    const XMLDOMDocument stylesheet = stylesheetFrom(
        std::wstring(kStylesheetStart) +
        L"<xsl:template match=\"/\"><names><xsl:for-each select=\"//table\"><n><xsl:value-of select=\"@name\"/>"
        L"</n></xsl:for-each></names></xsl:template></xsl:stylesheet>");
    XMLDOMDocument output;
    // Gives the output a root beforehand, to show that the result replaces the old content instead
    // of being added to it.
    output.appendElement(L"old");
    ASSERT_TRUE(source.transformNodeToObject(stylesheet.getInterface(), output.getInterface()));
    EXPECT_EQ(XMLDOMNode(output.getRootNode()).getXML(), L"<names><n>DEPT</n><n>EMP</n></names>");
    // The target has to be a document; a string, here looking like a file name, is refused with
    // false rather than an exception.
    EXPECT_FALSE(source.transformNodeToObject(stylesheet.getInterface(), std::wstring(L"out.xml")));
}

} // namespace
