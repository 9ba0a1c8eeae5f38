#include "reports/CreateSchemaReport.h"

#include "dbi/Timestamp.h"
#include "ddl/DdlGenerator.h"
#include "foundation/sql/Identifier.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/xml/XmlWriter.h"
#include "reports/ReportFileNames.h"
#include "reports/SchemaReportKinds.h"
#include "schema/Schema.h"
#include "schema/Synonym.h"
#include "snapshot/XmlSerialize.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace orvo {

using bcb_xmldom::XMLDOMDocument;
using bcb_xmldom::XMLDOMElement;
using schema::XmlSerialize;

namespace {

constexpr unsigned kUtf8CodePage = 65001;
constexpr unsigned kSchemaSummaryWeight = 100;

std::wstring withTrailingSlash(const std::wstring& folder)
{
    return !folder.empty() && folder.back() == L'/' ? folder : folder + L'/';
}

XMLDOMElement appendList(const XMLDOMElement& parent, const wchar_t* name)
{
    return XMLDOMElement(bcb_xmldom::IXMLDOMElementPtr(parent.appendElement(name)));
}

// A summary document: the declaration, the header of the database and the schema's element.
struct SummaryDocument {
    SummaryDocument(const schema::Database& database, const schema::Schema& schema)
    {
        appendXmlDeclaration(document);
        schemaElement = appendSchemaElement(appendReportHeader(document, database), schema);
    }

    XMLDOMDocument document;
    XMLDOMElement schemaElement;
};

unsigned percentOf(std::uint32_t done, std::uint32_t total)
{
    // In 64 bits: done x 100 overflows 32 bits beyond 42,949,672 weight units.
    const std::uint64_t percent = static_cast<std::uint64_t>(done) * 100 / total;
    return static_cast<unsigned>(std::min<std::uint64_t>(percent, 100));
}

} // namespace

CreateSchemaReport::CreateSchemaReport() : clock_(&dbi::Timestamp::now) {}

CreateSchemaReport::~CreateSchemaReport() = default;

void CreateSchemaReport::setProgressCallback(ProgressCallback callback, void* context)
{
    progressCallback_ = callback;
    progressContext_ = context;
}

void CreateSchemaReport::setOutputFolder(const std::wstring& folder)
{
    outputFolder_ = withTrailingSlash(folder);
}

void CreateSchemaReport::setStylesheetFolder(const std::wstring& folder)
{
    stylesheetFolder_ = withTrailingSlash(folder);
}

void CreateSchemaReport::setDdlGenerator(std::unique_ptr<schema::DdlGenerator> generator)
{
    ddlGenerator_ = std::move(generator);
}

void CreateSchemaReport::advance(unsigned weight)
{
    if (progressCallback_ == nullptr)
        return;
    if (totalWeight_ == 0) {
        doneWeight_ += weight;
        return;
    }
    const unsigned before = percentOf(doneWeight_, totalWeight_);
    doneWeight_ += weight;
    const unsigned after = percentOf(doneWeight_, totalWeight_);
    if (after != before)
        progressCallback_(progressContext_, after);
}

std::wstring CreateSchemaReport::objectFileName(const wchar_t* prefix, const schema::SchemaObject& object) const
{
    const std::wstring base = std::wstring(prefix) + L'.' + escapeNameForFile(object.getSchemaName()) + L'.' +
                              escapeNameForFile(object.getName());
    return makeReportFileName(outputFolder_, base, L".xml");
}

std::wstring CreateSchemaReport::summaryFileName(const wchar_t* prefix, const sql::Identifier& schemaName,
                                                 const wchar_t* extension) const
{
    const std::wstring base = std::wstring(prefix) + L"-summary." + escapeNameForFile(schemaName);
    return makeReportFileName(outputFolder_, base, extension);
}

void CreateSchemaReport::writeSchema(const XMLDOMElement& header, std::uint32_t contentSet,
                                     const schema::Database& database, const schema::Schema& schema)
{
    if (includeDdl_ && !ddlGenerator_)
        throw std::logic_error("The schema report has no DDL generator");
    // No report document carries a database-link password, neither in the object nor in its DDL.
    const std::uint32_t options = contentSet & ~XmlSerialize::kLinkPasswords;
    const schema::DdlContentMask ddlMask = ddlMask_ | schema::DdlContentOmitLinkPasswords;
    const sql::Identifier& schemaName = schema.getName();
    if (ddlGenerator_)
        ddlGenerator_->setCurrentSchema(schemaName);

    ReportStylesheet objectSummaryStylesheet;
    loadStylesheet(objectSummaryStylesheet.document, stylesheetFolder_ + L"object_summary.xsl");
    ReportStylesheet schemaSummaryStylesheet;
    loadStylesheet(schemaSummaryStylesheet.document, stylesheetFolder_ + L"schema_summary.xsl");

    const SummaryDocument schemaSummary(database, schema);
    const XMLDOMElement contentsSchema = appendSchemaElement(header, schema);
    const bool publicSchema = schemaName == sql::PUBLIC();

    for (const SchemaReportKind& kind : schemaReportKinds()) {
        if (!kind.isSelected(options, publicSchema))
            continue;
        const ReportObjects objects = kind.objects(schema);
        if (objects.empty())
            continue;

        const SummaryDocument kindSummary(database, schema);
        const XMLDOMElement lists[] = {appendList(contentsSchema, kind.listElement),
                                       appendList(schemaSummary.schemaElement, kind.listElement),
                                       appendList(kindSummary.schemaElement, kind.listElement)};
        const std::wstring page = summaryFileName(kind.prefix, schemaName, L".htm");

        if (kind.stylesheet == nullptr) {
            // Grouped synonyms: entries in the kind summary only, and no page of their own.
            for (const schema::SchemaObject* object : objects) {
                appendSynonymElement(lists[2], static_cast<const schema::Synonym&>(*object));
                advance(kind.weight);
            }
        } else {
            ReportStylesheet stylesheet;
            loadStylesheet(stylesheet.document, stylesheetFolder_ + kind.stylesheet);
            for (const schema::SchemaObject* object : objects) {
                if (kind.reports != nullptr && !kind.reports(*object, options)) {
                    advance(kind.weight);
                    continue;
                }
                for (const XMLDOMElement& list : lists)
                    appendNameElement(list, kind.entryElement, object->getName());

                std::wstring ddl;
                const bool withDdl = includeDdl_ && kind.writeDdl != nullptr;
                if (withDdl) {
                    ddlGenerator_->setCurrentSchema(object->getSchemaName());
                    std::wostringstream text;
                    kind.writeDdl(text, *ddlGenerator_, *object, ddlMask, &connectAsComment, this);
                    ddl = text.str();
                }

                const std::wstring objectFile = objectFileName(kind.prefix, *object);
                transcode::utf16_ofstream out;
                // Opened before the exceptions are switched on, so that a failed open raises the
                // stream's own message naming the file.
                out.open(objectFile, kUtf8CodePage, false);
                out.exceptions(std::ios_base::eofbit | std::ios_base::failbit | std::ios_base::badbit);
                xml::writeXmlDeclaration(out, 1, 2);
                kind.writeObject(out, 2, options, *object, withDdl ? &ddl : nullptr);
                out.close();

                const std::wstring objectPage = objectFile.substr(0, objectFile.size() - 4) + L".htm";
                transformXmlFileToHtmlFile(objectFile, stylesheet, objectPage);
                advance(kind.weight);
            }
        }

        if (kind.savesSummaryXml)
            saveXmlDocument(kindSummary.document, summaryFileName(kind.prefix, schemaName, L".xml"));
        if (kind.summaryStylesheet != nullptr) {
            ReportStylesheet summaryStylesheet;
            loadStylesheet(summaryStylesheet.document, stylesheetFolder_ + kind.summaryStylesheet);
            transformToHtmlFile(kindSummary.document, summaryStylesheet, page);
        } else {
            transformToHtmlFile(kindSummary.document, objectSummaryStylesheet, page);
        }
    }

    saveXmlDocument(schemaSummary.document, summaryFileName(L"schema", schemaName, L".xml"));
    transformToHtmlFile(schemaSummary.document, schemaSummaryStylesheet,
                        summaryFileName(L"schema", schemaName, L".htm"));
    advance(kSchemaSummaryWeight);
}

} // namespace orvo
