// Every stylesheet the program ships: well-formed XSLT 1.0 with EXSLT at most, HTML output in UTF-8, and
// nothing that escapes output escaping or writes a file of its own.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Compared as a whole, unlike the EXSLT prefix below, which covers a family of namespaces.
constexpr const char* kXslNamespace = "http://www.w3.org/1999/XSL/Transform";
constexpr const char* kExsltPrefix = "http://exslt.org/";

// Turns null into an empty string, so an absent attribute or namespace simply compares as
// different. The result is a copy and stays valid after the libxml2 string is freed.
std::string text(const xmlChar* value)
{
    return value != nullptr ? reinterpret_cast<const char*>(value) : "";
}

std::string namespaceOf(const xmlNode* node)
{
    return node->ns != nullptr ? text(node->ns->href) : std::string();
}

// Sorted because directory iteration has no specified order; failures then appear in the same
// sequence on each run.
std::vector<fs::path> stylesheets()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ORVO_REPORT_STYLESHEETS_DIR))
        if (entry.path().extension() == ".xsl")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// One instance is passed through the whole recursion, so it sums up a complete stylesheet.
struct Findings {
    std::vector<std::string> faults;
    int outputs = 0;
};

// Walks the siblings in a loop and descends into children by recursion. Faults are collected
// instead of asserted, so one run reports everything wrong in a file.
void sweep(const xmlNode* node, Findings& findings)
{
    for (; node != nullptr; node = node->next) {
        // Text nodes are skipped, so the image folder placeholder is accepted as element content
        // and reported only in attributes.
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const std::string ns = namespaceOf(node);
        const std::string name = text(node->name);
        // Elements without a namespace are literal output such as HTML and pass. rfind with
        // position 0 tests only whether the string starts with the prefix.
        if (!ns.empty() && ns != kXslNamespace && ns.rfind(kExsltPrefix, 0) != 0)
            findings.faults.push_back("element of a foreign namespace: " + name + " in " + ns);
        if (!ns.empty() && name == "document")
            findings.faults.push_back("an element that writes another file: " + name + " in " + ns);
        for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            if (text(attribute->name) == "disable-output-escaping")
                findings.faults.push_back("disable-output-escaping on " + name);
            // xmlNodeGetContent returns an allocated copy that the caller must release.
            if (xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute))) {
                if (text(value).find("%ImagesDir%") != std::string::npos)
                    findings.faults.push_back("the image folder in an attribute of " + name);
                xmlFree(value);
            }
        }
        if (ns == kXslNamespace && name == "output") {
            ++findings.outputs;
            xmlChar* method = xmlGetProp(node, reinterpret_cast<const xmlChar*>("method"));
            xmlChar* encoding = xmlGetProp(node, reinterpret_cast<const xmlChar*>("encoding"));
            // A missing method or encoding reads as empty and counts as a fault. The comparison is
            // exact, so utf-8 in lower case is one too.
            if (text(method) != "html" || text(encoding) != "UTF-8")
                findings.faults.push_back("an output other than HTML in UTF-8");
            xmlFree(method);
            xmlFree(encoding);
        }
        sweep(node->children, findings);
    }
}

TEST(ShippedStylesheets, areXslt10WithHtmlOutputAndNoFileWritingOrUnescapedOutput)
{
    const std::vector<fs::path> files = stylesheets();
    // An empty or wrong directory would otherwise let the loop pass without checking anything.
    ASSERT_GE(files.size(), 2u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.lexically_relative(ORVO_REPORT_STYLESHEETS_DIR).string());
        // XML_PARSE_NONET keeps the parser from fetching anything over the network. A file that is
        // not well-formed gives null and fails the next assertion.
        xmlDoc* doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        ASSERT_NE(doc, nullptr);
        const xmlNode* root = xmlDocGetRootElement(doc);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(text(root->name), "stylesheet");
        EXPECT_EQ(namespaceOf(root), kXslNamespace);
        xmlChar* version = xmlGetProp(root, reinterpret_cast<const xmlChar*>("version"));
        EXPECT_EQ(text(version), "1.0");
        xmlFree(version);
        Findings findings;
        sweep(root, findings);
        EXPECT_TRUE(findings.faults.empty()) << ::testing::PrintToString(findings.faults);
        // The program's own transformations register no EXSLT.
        if (file.parent_path().filename() == "schemareport") {
            for (const xmlNs* ns = root->nsDef; ns != nullptr; ns = ns->next)
                EXPECT_NE(text(ns->href).rfind(kExsltPrefix, 0), 0u) << text(ns->href);
        }
        // Exactly one output declaration is required here; in other stylesheets sweep() only
        // checks those it meets.
        if (file.filename() == "report.xsl") {
            EXPECT_EQ(findings.outputs, 1);
        }
        // The root and all nodes belong to the document, so it is freed after the last use of
        // them.
        xmlFreeDoc(doc);
    }
}

} // namespace
