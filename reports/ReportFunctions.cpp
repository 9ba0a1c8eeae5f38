/*
 * Gives the report's stylesheets functions for links, lookups and text splitting, through
 * libxslt's extension interface. Each function pops its arguments from the XPath stack, works out
 * its answer and pushes one result object, or sets an arity or conversion error and pushes
 * nothing. The lookups read the index that ScopedSchemaReportIndex has set on the calling thread,
 * so it must be in place before a transformation starts. Node results are built in a fragment
 * owned by the transformation.
 */
#include "reports/ReportFunctions.h"

#include "foundation/sql/Identifier.h"
#include "foundation/transcode/LenientUtf8.h"
#include "reports/ReportFileNames.h"

#include "reports/SchemaReportIndex.h"
#include "schema/Trigger.h"

#include <libxml/tree.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/xsltInternals.h>

#include <mutex>
#include <string>

namespace orvo {

namespace {

const xmlChar* asXmlChars(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

// Pops the string arguments in their order; false (with the error set) when there are not `count`.
bool popStrings(xmlXPathParserContextPtr context, int nargs, int count, std::wstring* values)
{
    if (nargs != count) {
        xmlXPathSetArityError(context);
        return false;
    }
    // The last argument lies on top of the stack, so the array is filled from its end.
    for (int i = count - 1; i >= 0; --i) {
        xmlChar* value = xmlXPathPopString(context);
        if (xmlXPathCheckError(context)) {
            xmlFree(value);
            return false;
        }
        // Copied into a wide string first, because the popped text belongs to this function and is
        // freed on the next line.
        values[i] = transcode::fromUtf8Lenient(value != nullptr ? reinterpret_cast<const char*>(value) : "");
        xmlFree(value);
    }
    return true;
}

void returnLink(xmlXPathParserContextPtr context, const std::wstring& fileName)
{
    // xmlXPathNewString copies the text, so the local string may end here; the stack takes over
    // the pushed object.
    const std::string link = transcode::toUtf8Lenient(pageLink(fileName));
    valuePush(context, xmlXPathNewString(asXmlChars(link.c_str())));
}

// page:object(prefix, owner, name): "<prefix>.<owner>.<name>.htm".
void objectPage(xmlXPathParserContextPtr context, int nargs)
{
    std::wstring values[3];
    if (!popStrings(context, nargs, 3, values))
        return;
    const sql::Identifier owner(values[1]);
    const sql::Identifier name(values[2]);
    // A cut name that clashed got another base when the index was built, and only the index knows
    // it. Without an index the link uses the plain fitted base, which is the same for every name
    // that was not cut.
    const SchemaReportIndex* index = ScopedSchemaReportIndex::current();
    returnLink(context,
               (index != nullptr ? index->objectBase(values[0], owner, name) : objectFileBase(values[0], owner, name)) +
                   L".htm");
}

// page:summary(prefix, schema): "<prefix>-summary.<schema>.htm".
void summaryPage(xmlXPathParserContextPtr context, int nargs)
{
    std::wstring values[2];
    if (!popStrings(context, nargs, 2, values))
        return;
    const sql::Identifier schema(values[1]);
    // As for object pages, the index comes first so that the link matches the base given to the
    // page.
    const SchemaReportIndex* index = ScopedSchemaReportIndex::current();
    returnLink(context,
               (index != nullptr ? index->summaryBase(values[0], schema) : summaryFileBase(values[0], schema)) +
                   L".htm");
}

std::string utf8(const std::wstring& text)
{
    return transcode::toUtf8Lenient(text);
}

// page:reported(prefix, owner, name): whether the report makes the object's page.
void reportedPage(xmlXPathParserContextPtr context, int nargs)
{
    std::wstring values[3];
    if (!popStrings(context, nargs, 3, values))
        return;
    const SchemaReportIndex* index = ScopedSchemaReportIndex::current();
    // Without an index the test short-circuits to false, so a stylesheet can guard its links with
    // this function in either case.
    valuePush(context, xmlXPathNewBoolean(index != nullptr && index->object(values[0], sql::Identifier(values[1]),
                                                                            sql::Identifier(values[2])) != nullptr));
}

// page:comment(prefix, owner, name): the comment of a reported table or view, else empty.
void objectComment(xmlXPathParserContextPtr context, int nargs)
{
    std::wstring values[3];
    if (!popStrings(context, nargs, 3, values))
        return;
    const SchemaReportIndex* index = ScopedSchemaReportIndex::current();
    // No index gives an empty string and not an error, so the transformation goes on.
    const std::string text =
        index == nullptr ? std::string()
                         : utf8(index->comment(values[0], sql::Identifier(values[1]), sql::Identifier(values[2])));
    valuePush(context, xmlXPathNewString(asXmlChars(text.c_str())));
}

/// A fragment the transformation frees with the instruction that made it, as EXSLT's functions do.
xmlNodePtr newFragmentRoot(xmlXPathParserContextPtr context)
{
    xsltTransformContextPtr transform = xsltXPathGetTransformContext(context);
    // There is no transform context when the expression is evaluated outside XSLT; the callers
    // then push an empty set.
    if (transform == nullptr)
        return nullptr;
    xmlDocPtr container = xsltCreateRVT(transform);
    if (container == nullptr)
        return nullptr;
    // Registration hands the container to the transform context; without it nothing would free the
    // tree behind the returned nodes.
    xsltRegisterLocalRVT(transform, container);
    xmlNodePtr root = xmlNewDocNode(container, nullptr, asXmlChars("fragment"), nullptr);
    // The returned elements hang below this one root, which is not itself put in the result set.
    xmlAddChild(reinterpret_cast<xmlNodePtr>(container), root);
    return root;
}

xmlNodePtr appendElement(xmlNodePtr parent, const char* name, xmlXPathObjectPtr set)
{
    xmlNodePtr element = xmlNewDocNode(parent->doc, nullptr, asXmlChars(name), nullptr);
    xmlAddChild(parent, element);
    // The unique variant skips the search for a duplicate, which holds because the element has
    // just been made.
    xmlXPathNodeSetAddUnique(set->nodesetval, element);
    return element;
}

void setAttribute(xmlNodePtr element, const char* name, const std::wstring& value)
{
    const std::string text = utf8(value);
    xmlNewProp(element, asXmlChars(name), asXmlChars(text.c_str()));
}

// page:triggers(owner, name): one "trigger" element per reported trigger on the table or view, with its owner,
// name, type, firing events and whether it is enabled.
void triggersOn(xmlXPathParserContextPtr context, int nargs)
{
    std::wstring values[2];
    if (!popStrings(context, nargs, 2, values))
        return;
    // Made before any check, because the function must leave a result on the stack: with no index,
    // no fragment or no triggers, the set is pushed empty.
    xmlXPathObjectPtr set = xmlXPathNewNodeSet(nullptr);
    const SchemaReportIndex* index = ScopedSchemaReportIndex::current();
    xmlNodePtr root = index != nullptr ? newFragmentRoot(context) : nullptr;
    if (root != nullptr) {
        // The index holds triggers by their base table or view, so the two arguments are joined to
        // a qualified name as the key.
        for (const schema::Trigger* trigger :
             index->triggersOn(sql::QualifiedName(sql::Identifier(values[0]), sql::Identifier(values[1])))) {
            xmlNodePtr element = appendElement(root, "trigger", set);
            setAttribute(element, "owner", trigger->getSchemaName().toString());
            setAttribute(element, "name", trigger->getName().toString());
            setAttribute(element, "type", trigger->getTypeName());
            // Several events are joined into one text with " OR " between them.
            setAttribute(element, "firing-events", trigger->getFiringEventsText(L" OR "));
            setAttribute(element, "enabled", trigger->isEnabled() ? L"1" : L"0");
        }
    }
    valuePush(context, set);
}

// page:lines(text): one "line" element per line of the text, without the line ends; a final line end
// starts no line of its own.
void linesOf(xmlXPathParserContextPtr context, int nargs)
{
    if (nargs != 1) {
        xmlXPathSetArityError(context);
        return;
    }
    xmlChar* value = xmlXPathPopString(context);
    if (xmlXPathCheckError(context)) {
        xmlFree(value);
        return;
    }
    // The text stays UTF-8: the bytes of "\n" and "\r" cannot occur inside a multi-byte character,
    // so a search by byte is enough.
    const std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    xmlXPathObjectPtr set = xmlXPathNewNodeSet(nullptr);
    xmlNodePtr root = newFragmentRoot(context);
    // "a\r\n\nb\n" gives "a", "" and "b": after the last line end start equals the size and the
    // loop stops. An empty text gives no line.
    for (std::size_t start = 0; root != nullptr && start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t stop = end;
        // The test of stop against start keeps an empty first line from reading before the
        // beginning of the text.
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        xmlNodePtr line = appendElement(root, "line", set);
        const std::string piece = text.substr(start, stop - start);
        // An empty line still gets its element, so the position of an element in the set matches
        // its line number.
        xmlAddChild(line, xmlNewDocTextLen(line->doc, asXmlChars(piece.c_str()), static_cast<int>(piece.size())));
        start = end + 1;
    }
    valuePush(context, set);
}

} // namespace

void registerReportFunctions()
{
    // The libxslt registry is shared by the whole process; call_once makes threads that arrive
    // meanwhile wait until all functions are in it.
    static std::once_flag once;
    std::call_once(once, [] {
        // Registered by namespace and local name, so the names carry no "page:" here; a stylesheet
        // reaches them through the prefix it binds to this namespace.
        xsltRegisterExtModuleFunction(asXmlChars("object"), asXmlChars(kReportFunctionsNamespace), &objectPage);
        xsltRegisterExtModuleFunction(asXmlChars("summary"), asXmlChars(kReportFunctionsNamespace), &summaryPage);
        xsltRegisterExtModuleFunction(asXmlChars("reported"), asXmlChars(kReportFunctionsNamespace), &reportedPage);
        xsltRegisterExtModuleFunction(asXmlChars("comment"), asXmlChars(kReportFunctionsNamespace), &objectComment);
        xsltRegisterExtModuleFunction(asXmlChars("triggers"), asXmlChars(kReportFunctionsNamespace), &triggersOn);
        xsltRegisterExtModuleFunction(asXmlChars("lines"), asXmlChars(kReportFunctionsNamespace), &linesOf);
    });
}

// The names hold "&", "#" and ";" from their escapes, and a bare "#" in a URL would begin a
// fragment. So "&#47;" is written "%26%2347%3B", which a browser decodes back to the name on disk.
std::wstring pageLink(const std::wstring& fileName)
{
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring link;
    for (const unsigned char byte : transcode::toUtf8Lenient(fileName)) {
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            link += static_cast<wchar_t>(byte);
        } else {
            link += L'%';
            // High four bits first: "#" is 0x23 and becomes "%23".
            link += kHex[byte >> 4];
            link += kHex[byte & 0xF];
        }
    }
    return link;
}

} // namespace orvo
