#include "reports/ReportFunctions.h"

#include "foundation/sql/Identifier.h"
#include "foundation/transcode/LenientUtf8.h"
#include "reports/ReportFileNames.h"

#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>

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
    for (int i = count - 1; i >= 0; --i) {
        xmlChar* value = xmlXPathPopString(context);
        if (xmlXPathCheckError(context)) {
            xmlFree(value);
            return false;
        }
        values[i] = transcode::fromUtf8Lenient(value != nullptr ? reinterpret_cast<const char*>(value) : "");
        xmlFree(value);
    }
    return true;
}

void returnLink(xmlXPathParserContextPtr context, const std::wstring& fileName)
{
    const std::string link = transcode::toUtf8Lenient(pageLink(fileName));
    valuePush(context, xmlXPathNewString(asXmlChars(link.c_str())));
}

// page:object(prefix, owner, name): "<prefix>.<owner>.<name>.htm".
void objectPage(xmlXPathParserContextPtr context, int nargs)
{
    std::wstring values[3];
    if (!popStrings(context, nargs, 3, values))
        return;
    returnLink(context, objectFileBase(values[0], sql::Identifier(values[1]), sql::Identifier(values[2])) + L".htm");
}

// page:summary(prefix, schema): "<prefix>-summary.<schema>.htm".
void summaryPage(xmlXPathParserContextPtr context, int nargs)
{
    std::wstring values[2];
    if (!popStrings(context, nargs, 2, values))
        return;
    returnLink(context, summaryFileBase(values[0], sql::Identifier(values[1])) + L".htm");
}

} // namespace

void registerReportFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xsltRegisterExtModuleFunction(asXmlChars("object"), asXmlChars(kReportFunctionsNamespace), &objectPage);
        xsltRegisterExtModuleFunction(asXmlChars("summary"), asXmlChars(kReportFunctionsNamespace), &summaryPage);
    });
}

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
            link += kHex[byte >> 4];
            link += kHex[byte & 0xF];
        }
    }
    return link;
}

} // namespace orvo
