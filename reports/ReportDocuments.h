// The documents of the schema report: building them, loading, saving and transforming them into pages,
// and the files and texts around them.
#pragma once

#include "foundation/xml/dom/XMLDOMDocument.h"
#include "foundation/xml/dom/XMLDOMElement.h"
#include "foundation/xml/dom/XSLTemplate.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace dbi {
class Timestamp;
}
namespace orvo::sql {
class Identifier;
}
namespace orvo::schema {
class Database;
class Schema;
class Synonym;
} // namespace orvo::schema

namespace orvo {

/// The clock of the report's "report-contents" time stamp.
using ReportClock = dbi::Timestamp (*)();

/// A stylesheet document and its compiled form, which its first transformation makes and the next ones
/// reuse. Load the document with loadStylesheet.
struct ReportStylesheet {
    bcb_xmldom::XMLDOMDocument document;
    bcb_xmldom::XSLTemplate compiled;
};

/// The processing instruction "xml" with version="1.0".
void appendXmlDeclaration(const bcb_xmldom::XMLDOMDocument& document);
/// The root element "database-archive" with the database's header attributes.
bcb_xmldom::XMLDOMElement appendReportHeader(const bcb_xmldom::XMLDOMDocument& document,
                                             const schema::Database& database);
/// "report-contents" with the clock's time and one "report-option" per option of the content set.
void appendReportContents(const bcb_xmldom::XMLDOMElement& parent, std::uint32_t contentSet, ReportClock clock);
void appendReportOption(const bcb_xmldom::XMLDOMElement& parent, const wchar_t* name, const wchar_t* caption,
                        bool value);
/// "%Y-%m-%dT%H:%M:%S%z" (2024-03-05T10:20:30+0100); empty for a null time stamp.
std::wstring formatReportTimestamp(const dbi::Timestamp& timestamp);

/// An entry element with the name, as it stands, in its "name" attribute.
void appendNameElement(const bcb_xmldom::XMLDOMElement& parent, const wchar_t* elementName,
                       const sql::Identifier& name);
/// A "synonym" element; its target's owner and name only where they differ from the synonym's, its
/// database link only when it has one.
void appendSynonymElement(const bcb_xmldom::XMLDOMElement& parent, const schema::Synonym& synonym);
bcb_xmldom::XMLDOMElement appendSchemaElement(const bcb_xmldom::XMLDOMElement& parent, const schema::Schema& schema);

/// Loads the file with white space kept; throws UiException "Error loading stylesheet:..." with the
/// reason, the file, the line and the position when it cannot be loaded.
void loadStylesheet(bcb_xmldom::XMLDOMDocument& document, const std::wstring& fileName);
/// As loadStylesheet, the message beginning "Error loading XML document:".
void loadXmlDocument(bcb_xmldom::XMLDOMDocument& document, const std::wstring& fileName);
/// Throws bcb_xmldom::DomError naming the file when it cannot be written.
void saveXmlDocument(const bcb_xmldom::XMLDOMDocument& document, const std::wstring& fileName);

/// Compiles the loaded stylesheet unless it is; throws UiException "Error transforming with stylesheet ..."
/// when it does not compile.
void compileReportStylesheet(ReportStylesheet& stylesheet);
/// The text of the transformation; throws UiException "Error transforming with stylesheet ..." with
/// libxslt's messages when the stylesheet does not compile or fails.
std::wstring transformDocument(const bcb_xmldom::XMLDOMNode& document, ReportStylesheet& stylesheet,
                               const bcb_xmldom::XSLParameters& parameters = {});
/// Writes the transformation as UTF-8 without byte order mark, through a temporary file beside the
/// target, so that a failure leaves no page; throws UiException "Unable to create intermediate HTML
/// file ..." when it cannot be written.
void transformToHtmlFile(const bcb_xmldom::XMLDOMNode& document, ReportStylesheet& stylesheet,
                         const std::wstring& htmlFile, const bcb_xmldom::XSLParameters& parameters = {});
/// loadXmlDocument, then transformToHtmlFile.
void transformXmlFileToHtmlFile(const std::wstring& xmlFile, ReportStylesheet& stylesheet, const std::wstring& htmlFile,
                                const bcb_xmldom::XSLParameters& parameters = {});

/// Copies the plain files of the source folder that match the pattern ("*.*" is every file, dot files
/// included) into the destination folder, keeping a file that is already there. Files that cannot be
/// copied are skipped; a missing source copies nothing; the destination is not created. Always true.
bool copyFolderFiles(const std::wstring& sourceFolder, const std::wstring& destinationFolder,
                     const std::wstring& pattern);

/// The connect callback of the report's DDL: "-- Connect as "NAME"", a line break and a flushed empty line.
void connectAsComment(std::wostream& out, const sql::Identifier& schema, void* context);

} // namespace orvo
