// Transforming with a compiled stylesheet: parameters, error texts, reuse and threads.
#include "foundation/xml/dom/XMLDOMDocument.h"
#include "foundation/xml/dom/XMLDOMElement.h"
#include "foundation/xml/dom/XSLTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace bcb_xmldom;

namespace {

// Leaves the root element open, so a test appends its templates and then kEnd. Text output keeps
// an XML declaration out of the results, which can then be compared literally.
const std::wstring kStart = L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                            L"<xsl:output method=\"text\"/>";
const std::wstring kEnd = L"</xsl:stylesheet>";

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function with
// a result; after a failure the caller gets whatever template is there. The stylesheet document is
// destroyed on return, so the template has to work without it.
XSLTemplate compiled(const std::wstring& xml)
{
    XMLDOMDocument stylesheet;
    EXPECT_TRUE(stylesheet.loadXML(xml)) << "cannot load the stylesheet";
    XSLTemplate result;
    std::wstring error;
    EXPECT_TRUE(stylesheet.compileStylesheet(result, error))
        << "cannot compile: " << std::string(error.begin(), error.end());
    return result;
}

// For EMP the document is a single table element whose name attribute is EMP.
XMLDOMDocument documentNamed(const std::wstring& name)
{
    XMLDOMDocument document;
    XMLDOMElement(document.appendElement(L"table")).setAttribute(L"name", name);
    return document;
}

TEST(DomCompiledTransform, parametersReachTheStylesheetAsStrings)
{
    const XSLTemplate stylesheet =
        compiled(kStart +
                 L"<xsl:param name=\"title\" select=\"'none'\"/><xsl:param name=\"kept\" select=\"'default'\"/>"
                 L"<xsl:template match=\"/\"><xsl:value-of select=\"concat($title, '|', $kept, '|', "
                 L"table/@name)\"/></xsl:template>" +
                 kEnd);
    // The document supplies the third part of the output, so the result shows parameters and input
    // side by side.
    const XMLDOMDocument document = documentNamed(L"EMP");
    std::wstring text;
    std::wstring error;
    // A value is never read as an expression: quotes of both kinds and XPath text stay as they are.
    ASSERT_TRUE(
        document.transformNode(stylesheet, {{L"title", L"it's \"1+1\" & <x>"}, {L"undeclared", L"x"}}, text, error));
    EXPECT_EQ(text, L"it's \"1+1\" & <x>|default|EMP");
    // Without parameters both defaults apply, which shows that the title from the previous call
    // did not stay in the compiled stylesheet.
    ASSERT_TRUE(document.transformNode(stylesheet, {}, text, error));
    EXPECT_EQ(text, L"none|default|EMP");
}

TEST(DomCompiledTransform, aFailureGivesLibxsltsMessagesAndLeavesTheResult)
{
    const XSLTemplate stylesheet = compiled(
        kStart +
        L"<xsl:param name=\"who\"/><xsl:template match=\"/\">partial<xsl:message terminate=\"yes\">stopped for "
        L"<xsl:value-of select=\"$who\"/></xsl:message></xsl:template>" +
        kEnd);
    const XMLDOMDocument document = documentNamed(L"EMP");
    // A marker value: the template emits "partial" before it stops, and neither that nor an empty
    // string may replace the marker.
    std::wstring text = L"unchanged";
    std::wstring error;
    EXPECT_FALSE(document.transformNode(stylesheet, {{L"who", L"EMP"}}, text, error));
    EXPECT_EQ(text, L"unchanged");
    // The whole message is compared, so an added prefix or a trailing line break would fail here.
    EXPECT_EQ(error, L"stopped for EMP");

    // An unknown function passes compilation and fails only when the expression runs, so this
    // error arises in transformNode.
    const XSLTemplate runtime = compiled(kStart +
                                         L"<xsl:template match=\"/\"><xsl:value-of select=\"no-such(1)\"/>"
                                         L"</xsl:template>" +
                                         kEnd);
    EXPECT_FALSE(document.transformNode(runtime, {}, text, error));
    EXPECT_NE(error.find(L"value-of"), std::wstring::npos) << std::string(error.begin(), error.end());

    // A parameter name that is not a name fails the transformation with libxslt's reason.
    EXPECT_FALSE(document.transformNode(runtime, {{L"p:q", L"x"}}, text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(text, L"unchanged");
}

TEST(DomCompiledTransform, aStylesheetThatDoesNotCompileGivesItsMessages)
{
    // All three are well-formed XML, so loadXML accepts them and the failure belongs to
    // compileStylesheet. The first is no stylesheet at all; the others hold XPath expressions that
    // break off.
    const std::wstring broken[] = {
        L"<not-a-stylesheet/>",
        kStart + L"<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template>" + kEnd,
        kStart + L"<xsl:template match=\"/\"><xsl:apply-templates select=\"*[\"/></xsl:template>" + kEnd,
    };
    for (const std::wstring& xml : broken) {
        XMLDOMDocument stylesheet;
        ASSERT_TRUE(stylesheet.loadXML(xml));
        XSLTemplate result;
        std::wstring error;
        EXPECT_FALSE(stylesheet.compileStylesheet(result, error)) << std::string(xml.begin(), xml.end());
        // A failed compilation leaves the template empty, which its conversion to bool reports.
        EXPECT_FALSE(result);
        EXPECT_FALSE(error.empty()) << std::string(xml.begin(), xml.end());
    }
}

TEST(DomCompiledTransform, aCompiledStylesheetReusedGivesTheResultsOfTransformNode)
{
    const std::wstring xml =
        kStart + L"<xsl:template match=\"table\">[<xsl:value-of select=\"@name\"/>]</xsl:template>" + kEnd;
    XMLDOMDocument stylesheetDocument;
    ASSERT_TRUE(stylesheetDocument.loadXML(xml));
    // Taken before compiling and compared afterwards, because compilation must not alter the
    // document it reads.
    const std::wstring before = stylesheetDocument.getXML();
    XSLTemplate stylesheet;
    std::wstring error;
    ASSERT_TRUE(stylesheetDocument.compileStylesheet(stylesheet, error));
    EXPECT_EQ(stylesheetDocument.getXML(), before);
    // The transformations below use the copy, so copying a template must give one that works just
    // as well.
    const XSLTemplate copy = stylesheet;
    // EMP comes first and last, so a result left over from the names between them would be
    // noticed.
    for (const wchar_t* name : {L"EMP", L"DEPT", L"\u00C9T\u00C9", L"EMP"}) {
        const XMLDOMDocument document = documentNamed(name);
        std::wstring expected;
        // Transforming straight from the stylesheet document gives the reference value. The
        // literal comparison below keeps both ways from being wrong together.
        ASSERT_TRUE(document.transformNode(stylesheetDocument.getInterface(), expected));
        std::wstring text;
        ASSERT_TRUE(document.transformNode(copy, {}, text, error));
        EXPECT_EQ(text, expected);
        EXPECT_EQ(text, std::wstring(L"[") + name + L"]");
    }
    // The document element of a stylesheet compiles as well.
    XSLTemplate fromElement;
    ASSERT_TRUE(XMLDOMNode(stylesheetDocument.getRootNode()).compileStylesheet(fromElement, error));
    std::wstring text;
    ASSERT_TRUE(documentNamed(L"X").transformNode(fromElement, {}, text, error));
    EXPECT_EQ(text, L"[X]");
}

// Three threads repeatedly cause a transformation error and a compile error that carry their own
// name. The texts are gathered first and checked after the joins, where a foreign name would
// reveal error text shared between threads.
TEST(DomCompiledTransform, threadsTransformingAtOnceEachGetTheirOwnErrorText)
{
    const std::wstring stoppingXml =
        kStart +
        L"<xsl:param name=\"who\"/><xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop "
        L"<xsl:value-of select=\"$who\"/></xsl:message></xsl:template>" +
        kEnd;
    constexpr int kRounds = 40;
    const std::vector<std::wstring> names = {L"first", L"second", L"third"};
    // Sized before any thread starts and never resized, so a thread appends to its own inner
    // vector and needs no lock.
    std::vector<std::vector<std::wstring>> errors(names.size());
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < names.size(); ++index) {
        // index is captured by value because the loop variable changes while the thread runs. What
        // is captured by reference outlives the threads, which are joined before the function
        // ends.
        threads.emplace_back([&, index] {
            const std::wstring& name = names[index];
            XMLDOMDocument stylesheetDocument;
            stylesheetDocument.loadXML(stoppingXml);
            XSLTemplate stopping;
            std::wstring error;
            stylesheetDocument.compileStylesheet(stopping, error);
            XMLDOMDocument broken;
            // The thread's name becomes part of a function name in a malformed expression, so the
            // compile message can be traced to its thread.
            broken.loadXML(kStart + L"<xsl:template match=\"/\"><xsl:value-of select=\"" + name +
                           L"-function((\"/></xsl:template>" + kEnd);
            const XMLDOMDocument document = documentNamed(name);
            for (int round = 0; round < kRounds; ++round) {
                std::wstring text;
                // An empty template, left by a failed setup, is recorded as "transformed" too, so
                // it fails the comparison below instead of going unnoticed.
                if (!stopping || document.transformNode(stopping, {{L"who", name}}, text, error)) {
                    error = L"transformed";
                }
                // A round adds two entries, the transformation error at an even position and the
                // compile error right after it.
                errors[index].push_back(error);
                XSLTemplate never;
                if (broken.compileStylesheet(never, error))
                    error = L"compiled";
                errors[index].push_back(error);
            }
        });
    }
    // The vectors may be read only after the joins, and destroying a thread that is still joinable
    // would terminate the program.
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t index = 0; index < names.size(); ++index) {
        // Forty rounds give 80 entries; the exact count also keeps errors[index][at + 1] within
        // bounds.
        ASSERT_EQ(errors[index].size(), 2u * kRounds);
        for (std::size_t at = 0; at < errors[index].size(); at += 2) {
            EXPECT_EQ(errors[index][at], L"stop " + names[index]);
            const std::wstring& compileError = errors[index][at + 1];
            EXPECT_NE(compileError.find(names[index] + L"-function"), std::wstring::npos);
            // None of the names is contained in another, so finding a different one means the text
            // came from another thread.
            for (std::size_t other = 0; other < names.size(); ++other) {
                if (other != index) {
                    EXPECT_EQ(compileError.find(names[other]), std::wstring::npos);
                }
            }
        }
    }
}

} // namespace
