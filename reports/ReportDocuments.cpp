/*
 * Builds the XML documents of the schema report, loads and saves them, and turns them into HTML
 * pages with XSLT stylesheets. Callers put a document together with the append functions, several
 * of which return the new element so that children can be added to it. For a page,
 * transformToHtmlFile calls transformDocument, which has compileReportStylesheet prepare the
 * stylesheet first. The compiled form is kept in the caller's ReportStylesheet between calls.
 * Failures to load, compile, transform or write a page end as UiException, while copyFolderFiles
 * passes over its errors.
 */
#include "reports/ReportDocuments.h"

#include "app/FileUtils.h"
#include "app/UiException.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "foundation/sql/Identifier.h"
#include "foundation/xml/dom/XMLDOMParseError.h"
#include "reports/ReportFunctions.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Synonym.h"
#include "snapshot/XmlSerialize.h"
#include "workspace/DdlScriptRules.h"

#include <fnmatch.h>

#include <filesystem>
#include <ostream>
#include <system_error>

namespace orvo {

using bcb_xmldom::XMLDOMDocument;
using bcb_xmldom::XMLDOMElement;
using schema::XmlSerialize;

namespace {

// The snapshot format's version, which the report header repeats.
constexpr const wchar_t* kSnapshotFormatVersion = L"3.13";

// One "report-option" element: its name and caption, and the content bit that decides between 1
// and 0.
struct ReportOptionRow {
    const wchar_t* name;
    const wchar_t* caption;
    std::uint32_t bit;
};

// The order of the rows is the order of the elements in the document. Each row is written whether
// its bit is set or not, so a new row adds an element to every report-contents.
constexpr ReportOptionRow kReportOptions[] = {
    {L"public-database-links", L"Include Public Database Links?", XmlSerialize::kPublicDatabaseLinks},
    {L"private-database-links", L"Include Private Database Links?", XmlSerialize::kDatabaseLinks},
    {L"public-synonyms", L"Include Public Synonyms?", XmlSerialize::kPublicSynonyms},
    {L"private-synonyms", L"Include Private Synonyms?", XmlSerialize::kSynonyms},
    {L"sequences", L"Include Sequences?", XmlSerialize::kSequences},
    {L"tables", L"Include Tables?", XmlSerialize::kTables},
    {L"views", L"Include Views?", XmlSerialize::kViews},
    {L"database-triggers", L"Include Database Triggers?", XmlSerialize::kDatabaseTriggers},
    {L"schema-triggers", L"Include Schema Triggers?", XmlSerialize::kSchemaTriggers},
    {L"object-triggers", L"Include Object Triggers?", XmlSerialize::kObjectTriggers},
    {L"program-units", L"Include Program Units?", XmlSerialize::kProgramUnits},
    {L"grants", L"Include Grants?", XmlSerialize::kGrants},
    {L"block-attributes", L"Include Block Attributes?", XmlSerialize::kBlockAttributes},
    {L"storage", L"Include Storage?", XmlSerialize::kStorage},
    {L"placement", L"Include Placement?", XmlSerialize::kPlacement},
    // DDL and grouped synonyms have no content bit of their own: both follow the same one.
    {L"ddl", L"Include DDL?", XmlSerialize::kDdlAndGroupedSynonyms},
    {L"group-synonyms", L"Group synonyms?", XmlSerialize::kDdlAndGroupedSynonyms},
};

XMLDOMElement appendChildElement(const XMLDOMElement& parent, const wchar_t* name)
{
    return XMLDOMElement(bcb_xmldom::IXMLDOMElementPtr(parent.appendElement(name)));
}

// An empty value leaves the attribute out altogether instead of writing it empty.
void setWhenNotEmpty(const XMLDOMElement& element, const wchar_t* name, const std::wstring& value)
{
    if (!value.empty())
        element.setAttribute(name, value);
}

void loadDocument(XMLDOMDocument& document, const std::wstring& fileName, const wchar_t* heading)
{
    // The three settings govern how the file is parsed, so they have to be made before load.
    document.setASync(false);
    document.setPreserveWhiteSpace(true);
    document.setValidateOnParse(true);
    if (document.load(fileName))
        return;
    const bcb_xmldom::XMLDOMParseError error(document.getParseError());
    throw UiException(std::wstring(heading) + error.getReason() + L" in \"" + error.getURL() + L"\" at line " +
                      std::to_wstring(error.getLine()) + L", position " + std::to_wstring(error.getLinePosition()));
}

[[noreturn]] void throwTransformError(const ReportStylesheet& stylesheet, const std::wstring& reason)
{
    // The stylesheet is named by its document's URL, so the text is the same whether compiling or
    // transforming failed.
    throw UiException(L"Error transforming with stylesheet \"" + stylesheet.document.getURL() + L"\":\n\n" + reason);
}

// Windows lists every file for "*.*", names without a point included.
bool matchesPattern(const std::string& name, const std::string& pattern)
{
    // To fnmatch "*.*" would demand a point and refuse "README", hence the case of its own.
    // Without flags, "*" also matches a leading dot, and case counts: "*.css" takes "a.css" but
    // not "A.CSS".
    return pattern == "*.*" || pattern == "*" || ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

} // namespace

// Call this before the root element is appended, since XML allows the declaration only at the very
// start.
void appendXmlDeclaration(const XMLDOMDocument& document)
{
    document.appendProcessingInstruction(L"xml", L"version=\"1.0\"");
}

XMLDOMElement appendReportHeader(const XMLDOMDocument& document, const schema::Database& database)
{
    const XMLDOMElement header(bcb_xmldom::IXMLDOMElementPtr(document.appendElement(L"database-archive")));
    header.setAttribute(L"version", kSnapshotFormatVersion);
    header.setAttribute(L"server-type", database.getServerType());
    setWhenNotEmpty(header, L"server-version", database.getServerVersion());
    setWhenNotEmpty(header, L"database-name", database.getDatabaseName());
    setWhenNotEmpty(header, L"database-service-name", database.getServiceName());
    setWhenNotEmpty(header, L"user-name", database.getUserName());
    // This is the time of the archive, not of the report run, which appendReportContents takes
    // from its clock. A null time stamp still writes the attribute, with an empty value.
    header.setAttribute(L"report-timestamp", formatReportTimestamp(database.getArchiveTimestamp()));
    setWhenNotEmpty(header, L"archive-name", database.getArchiveName());
    setWhenNotEmpty(header, L"database-charset", database.getDatabaseCharset());
    setWhenNotEmpty(header, L"national-charset", database.getNationalCharset());
    return header;
}

void appendReportContents(const XMLDOMElement& parent, std::uint32_t contentSet, ReportClock clock)
{
    const XMLDOMElement contents = appendChildElement(parent, L"report-contents");
    contents.setAttribute(L"report-timestamp", formatReportTimestamp(clock()));
    // A content set with kDdlAndGroupedSynonyms, for example, gives 1 to both "ddl" and
    // "group-synonyms".
    for (const ReportOptionRow& row : kReportOptions)
        appendReportOption(contents, row.name, row.caption, (contentSet & row.bit) != 0);
}

void appendReportOption(const XMLDOMElement& parent, const wchar_t* name, const wchar_t* caption, bool value)
{
    const XMLDOMElement option = appendChildElement(parent, L"report-option");
    option.setAttribute(L"name", name);
    option.setAttribute(L"caption", caption);
    option.setAttribute(L"type", L"BOOLEAN");
    option.setText(value ? L"1" : L"0");
}

std::wstring formatReportTimestamp(const dbi::Timestamp& timestamp)
{
    if (timestamp.isNull())
        return {};
    wchar_t buffer[256];
    dbi::GregorianCalendar::getInstance().format(buffer, 256, &timestamp, L"%Y-%m-%dT%H:%M:%S");
    // The zone as "%z" has it in the report's documents: +hhmm, without the colon that the calendar puts in.
    std::wstring text = buffer;
    // The zone is taken as seconds from UTC, negative to the west.
    const std::int32_t zone = timestamp.getTZD();
    // Splitting the magnitude keeps the digits positive: -12600 gives 12600, so 3 hours and 1800 /
    // 60 = 30 minutes, written as "-0330". A zone of 0 becomes "+0000".
    const std::int32_t magnitude = zone < 0 ? -zone : zone;
    const std::int32_t hours = magnitude / 3600;
    const std::int32_t minutes = magnitude % 3600 / 60;
    text += zone < 0 ? L'-' : L'+';
    // Each part is written as two digits, with a leading zero where needed; this holds for values
    // below 100.
    text += static_cast<wchar_t>(L'0' + hours / 10);
    text += static_cast<wchar_t>(L'0' + hours % 10);
    text += static_cast<wchar_t>(L'0' + minutes / 10);
    text += static_cast<wchar_t>(L'0' + minutes % 10);
    return text;
}

void appendNameElement(const XMLDOMElement& parent, const wchar_t* elementName, const sql::Identifier& name)
{
    appendChildElement(parent, elementName).setAttribute(L"name", name.toString());
}

void appendSynonymElement(const XMLDOMElement& parent, const schema::Synonym& synonym)
{
    const XMLDOMElement element = appendChildElement(parent, L"synonym");
    element.setAttribute(L"name", synonym.getName().toString());
    // A reader of the document has to take a missing attribute as "same as the synonym". A synonym
    // EMP in schema SCOTT for HR.EMP gets object-owner "HR" but no object-name.
    const sql::Identifier& objectOwner = synonym.getObjectOwner(nullptr);
    if (objectOwner != synonym.getSchemaName())
        element.setAttribute(L"object-owner", objectOwner.toString());
    if (synonym.getObjectName() != synonym.getName())
        element.setAttribute(L"object-name", synonym.getObjectName().toString());
    if (!synonym.getDatabaseLink().empty())
        element.setAttribute(L"database-link", synonym.getDatabaseLink().toString());
}

// The returned element is the parent for the entries of this schema.
XMLDOMElement appendSchemaElement(const XMLDOMElement& parent, const schema::Schema& schema)
{
    const XMLDOMElement element = appendChildElement(parent, L"schema");
    element.setAttribute(L"name", schema.getName().toString());
    return element;
}

void loadStylesheet(XMLDOMDocument& document, const std::wstring& fileName)
{
    loadDocument(document, fileName, L"Error loading stylesheet:\n\n");
}

void loadXmlDocument(XMLDOMDocument& document, const std::wstring& fileName)
{
    loadDocument(document, fileName, L"Error loading XML document:\n\n");
}

void saveXmlDocument(const XMLDOMDocument& document, const std::wstring& fileName)
{
    document.save(fileName);
}

// Once compiled, the stylesheet is not compiled again, so a document loaded or changed afterwards
// has no effect on the transformations. Load it completely before the first one.
void compileReportStylesheet(ReportStylesheet& stylesheet)
{
    // Comes before compiling so that the report's functions are known by then. It runs on every
    // call, also when the stylesheet is already compiled.
    registerReportFunctions();
    std::wstring error;
    if (!stylesheet.compiled && !stylesheet.document.compileStylesheet(stylesheet.compiled, error))
        throwTransformError(stylesheet, error);
}

std::wstring transformDocument(const bcb_xmldom::XMLDOMNode& document, ReportStylesheet& stylesheet,
                               const bcb_xmldom::XSLParameters& parameters)
{
    // May store the compiled form in the stylesheet, which is why that parameter is not const.
    compileReportStylesheet(stylesheet);
    std::wstring error;
    std::wstring result;
    if (!document.transformNode(stylesheet.compiled, parameters, result, error))
        throwTransformError(stylesheet, error);
    return result;
}

void transformToHtmlFile(const bcb_xmldom::XMLDOMNode& document, ReportStylesheet& stylesheet,
                         const std::wstring& htmlFile, const bcb_xmldom::XSLParameters& parameters)
{
    // The whole page is made in memory before the file is touched, so a failing stylesheet leaves
    // a page already there as it was.
    const std::wstring html = transformDocument(document, stylesheet, parameters);
    if (!WriteTextFile(htmlFile, html, false))
        throw UiException(L"Unable to create intermediate HTML file \"" + htmlFile + L"\".");
}

void transformXmlFileToHtmlFile(const std::wstring& xmlFile, ReportStylesheet& stylesheet, const std::wstring& htmlFile,
                                const bcb_xmldom::XSLParameters& parameters)
{
    // The document lives for this one page and the file is parsed anew on each call. For several
    // pages from one document, load it once and call transformToHtmlFile.
    XMLDOMDocument document;
    loadXmlDocument(document, xmlFile);
    transformToHtmlFile(document, stylesheet, htmlFile, parameters);
}

bool copyFolderFiles(const std::wstring& sourceFolder, const std::wstring& destinationFolder,
                     const std::wstring& pattern)
{
    namespace fs = std::filesystem;
    const fs::path source(toLocalPath(sourceFolder));
    const fs::path destination(toLocalPath(destinationFolder));
    const std::string localPattern = toLocalPath(pattern);
    std::error_code error;
    // Only an error in opening or advancing the listing ends the loop. Subfolders are not entered.
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        // Takes the errors of this one file, kept apart from `error` so that a file that cannot be
        // read or copied does not stop the rest.
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        // The check follows symbolic links, so a link to a plain file is copied as a file with its
        // content.
        if (!it->is_regular_file(ignored) || !matchesPattern(name, localPattern))
            continue;
        fs::copy_file(it->path(), destination / name, fs::copy_options::skip_existing, ignored);
    }
    return true;
}

void connectAsComment(std::wostream& out, const sql::Identifier& schema, void* context)
{
    // The same comment as the schema browser's Script page writes.
    ScriptConnectComment(out, schema, context);
    // Pushes the comment out to the stream's target before the statements that follow it.
    out.flush();
}

} // namespace orvo
