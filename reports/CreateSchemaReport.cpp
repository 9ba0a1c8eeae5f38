/*
 * Writes a database's core schemas as XML documents and turns them into HTML pages through
 * stylesheets. generate sets up the folders, the DDL generator and the progress total, then writes
 * the object files of all those schemas before the first page, so that the index has already lost
 * the objects without a file when pages are made. writeSchema follows for each schema, making its
 * pages and summaries and adding its entries to the contents document, which is saved last. The
 * two passes share written_ and refused_, which tell writeSchema what became of each object's
 * file.
 */
#include "reports/CreateSchemaReport.h"

#include "app/FileUtils.h"
#include "app/UiException.h"
#include "dbi/Timestamp.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/Identifier.h"
#include "foundation/sql/IdentifierText.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/util/PathText.h"
#include "foundation/xml/XmlWriter.h"
#include "reports/ReportFileNames.h"
#include "reports/SchemaReportIndex.h"
#include "reports/SchemaReportKinds.h"
#include "schema/Database.h"
#include "schema/ObjectCounter.h"
#include "schema/Schema.h"
#include "schema/Synonym.h"
#include "snapshot/XmlSerialize.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace orvo {

using bcb_xmldom::XMLDOMDocument;
using bcb_xmldom::XMLDOMElement;
using schema::XmlSerialize;

namespace {

constexpr unsigned kSchemaSummaryWeight = 100;
// Directories and libraries have no pages, but the progress counts them all the same.
constexpr unsigned kDirectoryWeight = 50;
constexpr unsigned kLibraryWeight = 50;
// Added to every mask the report is given.
constexpr schema::DdlContentMask kReportDdlBit = schema::DdlContentOmitLinkPasswords;
// What a zero mask stands for: every defined bit, up to the highest.
constexpr schema::DdlContentMask kWholeDdlMask = (schema::DdlContentForceViews << 1) - 1;

// File names are appended to these folders with no separator in between, so the slash has to be
// there.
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

    // schemaElement is a node of document, so the two are kept together and entries added through
    // the element end up in the document that is saved.
    XMLDOMDocument document;
    XMLDOMElement schemaElement;
};

unsigned percentOf(std::uint64_t done, std::uint64_t total)
{
    // In 64 bits: done x 100 overflows 32 bits beyond 42,949,672 weight units.
    const std::uint64_t percent = done * 100 / total;
    // The division rounds down, so 199 of 200 units give 99. The cap holds the answer at 100 when
    // more work is reported than the total foresaw.
    return static_cast<unsigned>(std::min<std::uint64_t>(percent, 100));
}

} // namespace

CreateSchemaReport::CreateSchemaReport() : clock_(&dbi::Timestamp::now) {}

// Defined here, where DdlGenerator is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CreateSchemaReport::~CreateSchemaReport() = default;

void CreateSchemaReport::setProgressCallback(ProgressCallback callback, void* context)
{
    // The context is a plain pointer that is handed back with each call, so it must stay valid for
    // as long as the callback is set.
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

void CreateSchemaReport::setImageFolder(const std::wstring& folder)
{
    namespace fs = std::filesystem;
    imagesParameter_.clear();
    // The output folder must be set before the image folder, because the parameter is worked out
    // relative to it; a later change of the output folder does not update it.
    if (folder.empty() || outputFolder_.empty())
        return;
    // Both paths are made absolute first so that they share a root. With output "/r/out/", images
    // in "/r/out/img" give "img/" and images in "/r/img" give "../img/"; the output folder itself
    // gives "." and leaves the parameter empty.
    const fs::path images = fs::absolute(util::toPath(folder)).lexically_normal();
    const fs::path output = fs::absolute(util::toPath(outputFolder_)).lexically_normal();
    const fs::path relative = images.lexically_relative(output);
    // Another root, on no other platform than Windows: the absolute folder.
    std::wstring text = util::fromGenericPath(relative.empty() ? images : relative);
    if (text == L"." || text == L"./")
        return;
    if (text.back() != L'/')
        text += L'/';
    imagesParameter_ = text;
}

ReportStylesheet& CreateSchemaReport::stylesheet(const wchar_t* fileName)
{
    const auto found = stylesheets_.find(fileName);
    if (found != stylesheets_.end())
        return found->second;
    ReportStylesheet loaded;
    loadStylesheet(loaded.document, stylesheetFolder_ + fileName);
    // Now rather than at the first page, so that a stylesheet that does not compile stops the report instead
    // of failing every object of its kind.
    compileReportStylesheet(loaded);
    // A std::map keeps its elements in place when others are added, so writeSchema can hold
    // several of these references while it loads further stylesheets.
    return stylesheets_.emplace(fileName, std::move(loaded)).first->second;
}

void CreateSchemaReport::writePage(const bcb_xmldom::XMLDOMNode& document, ReportStylesheet& stylesheet,
                                   const std::wstring& page)
{
    // The images parameter is read at each transformation, so setImageFolder has to run before the
    // first page for the pages to agree.
    transformToHtmlFile(document, stylesheet, page, {{L"images", imagesParameter_}});
}

void CreateSchemaReport::writePage(const std::wstring& xmlFile, ReportStylesheet& stylesheet, const std::wstring& page)
{
    transformXmlFileToHtmlFile(xmlFile, stylesheet, page, {{L"images", imagesParameter_}});
}

std::uint64_t CreateSchemaReport::weightOf(const schema::Database& database, std::uint32_t contentSet)
{
    const schema::ObjectCounter counter(&database, nullptr);
    std::uint64_t total = 0;
    // Each kind adds its weight times the number of objects it counts for the content set: 3
    // objects of weight 20 add 60.
    for (const SchemaReportKind& kind : schemaReportKinds())
        total += kind.weight * kind.counted(counter, contentSet);
    if ((contentSet & XmlSerialize::kDirectories) != 0)
        total += std::uint64_t{kDirectoryWeight} * counter.getDirectoryCount();
    if ((contentSet & XmlSerialize::kLibraries) != 0)
        total += std::uint64_t{kLibraryWeight} * counter.getLibraryCount();
    return total;
}

void CreateSchemaReport::generate(const std::wstring& outputFolder, const std::wstring& stylesheetFolder,
                                  const std::wstring& imageDestination, const std::wstring& imageSource,
                                  const std::wstring& resourceSource, const schema::Database& database, bool includeDdl,
                                  schema::DdlContentMask ddlMask, const schema::DdlOptions& ddlOptions)
{
    setOutputFolder(outputFolder);
    setStylesheetFolder(stylesheetFolder);
    // Loaded stylesheets are keyed by file name without the folder, so those of an earlier run
    // must go or they would stand in for the files of the new folder.
    stylesheets_.clear();
    if (!imageSource.empty())
        copyFolderFiles(imageSource, imageDestination, L"*.*");
    if (!resourceSource.empty())
        copyFolderFiles(resourceSource, outputFolder_, L"*.*");
    // Runs after setOutputFolder, whose result it needs.
    setImageFolder(imageDestination);

    includeDdl_ = includeDdl;
    // A zero mask selects every part and does not switch the DDL off; includeDdl does that.
    ddlMask_ = ddlMask != 0 ? ddlMask | kReportDdlBit : kWholeDdlMask;
    // The old generator goes first, so that if create throws, none is left rather than one made
    // for another database.
    ddlGenerator_.reset();
    ddlGenerator_.reset(
        schema::DdlGenerator::create(ddlOptions, database.getServerType(), database.getServerVersion(), nullptr));
    ddlGenerator_->setSchemaPrefixMode(schema::SchemaPrefixMode::OtherSchemas);

    // The total has to be known before the first advance, which takes its percentages from it.
    totalWeight_ = weightOf(database, kContentSet);
    doneWeight_ = 0;
    skipped_.clear();

    SchemaReportIndex index(database, kContentSet);
    // Null stands for all core schemas. Doing them all now matters because a page of one schema
    // may link to an object of another whose file could not be made.
    writeObjectFiles(index, database, nullptr, kContentSet & ~XmlSerialize::kLinkPasswords,
                     ddlMask_ | schema::DdlContentOmitLinkPasswords);
    const ScopedSchemaReportIndex pagesSee(&index);
    XMLDOMDocument contents;
    appendXmlDeclaration(contents);
    const XMLDOMElement header = appendReportHeader(contents, database);
    appendReportContents(header, kContentSet, clock_);
    for (const auto& [name, schema] : database.getSchemas())
        if (schema->getType() == schema::Schema::kCore)
            writeSchema(header, kContentSet, database, *schema);

    // Saved after the loop, since each writeSchema call appends its schema's entries to this
    // document.
    saveXmlDocument(contents, outputFolder_ + L"contents.xml");
    writePage(contents, stylesheet(L"report_summary.xsl"), outputFolder_ + L"report-summary.htm");
}

void CreateSchemaReport::setDdlGenerator(std::unique_ptr<schema::DdlGenerator> generator)
{
    // The previous generator is destroyed here, so a pointer taken from getDdlGenerator before
    // this call is no longer valid. generate also replaces whatever was set.
    ddlGenerator_ = std::move(generator);
}

void CreateSchemaReport::advance(unsigned weight)
{
    if (progressCallback_ == nullptr)
        return;
    // Without a total there is nothing to divide by, so the work is added up and no percentage is
    // reported.
    if (totalWeight_ == 0) {
        doneWeight_ += weight;
        return;
    }
    // The callback runs when the whole percentage moves. With a total of 400, going from 100 to
    // 103 stays at 25 and is silent, while reaching 104 gives 26 and is reported.
    const unsigned before = percentOf(doneWeight_, totalWeight_);
    doneWeight_ += weight;
    const unsigned after = percentOf(doneWeight_, totalWeight_);
    if (after != before)
        progressCallback_(progressContext_, after);
}

std::wstring CreateSchemaReport::objectFileName(const wchar_t* prefix, const schema::SchemaObject& object) const
{
    const SchemaReportIndex* index = ScopedSchemaReportIndex::current();
    return makeReportFileName(outputFolder_,
                              index != nullptr ? index->objectBase(prefix, object.getSchemaName(), object.getName())
                                               : objectFileBase(prefix, object.getSchemaName(), object.getName()),
                              L".xml");
}

std::wstring CreateSchemaReport::summaryFileName(const wchar_t* prefix, const sql::Identifier& schemaName,
                                                 const wchar_t* extension) const
{
    const SchemaReportIndex* index = ScopedSchemaReportIndex::current();
    return makeReportFileName(
        outputFolder_, index != nullptr ? index->summaryBase(prefix, schemaName) : summaryFileBase(prefix, schemaName),
        extension);
}

bool CreateSchemaReport::writeObjectFile(const SchemaReportKind& kind, const schema::SchemaObject& object,
                                         std::uint32_t options, schema::DdlContentMask ddlMask, std::wstring& failure)
{
    const std::wstring objectFile = objectFileName(kind.prefix, object);
    try {
        // The DDL is built in memory before the file is opened, so an object whose DDL fails does
        // not leave a half-written file behind.
        std::wstring ddl;
        const bool withDdl = includeDdl_ && kind.writeDdl != nullptr;
        if (withDdl) {
            // The first pass goes through objects of many schemas with one generator, so its
            // current schema is set again for each object.
            ddlGenerator_->setCurrentSchema(object.getSchemaName());
            std::wostringstream text;
            kind.writeDdl(text, *ddlGenerator_, object, ddlMask, &connectAsComment, this);
            ddl = text.str();
        }

        transcode::utf16_ofstream out;
        // Opened before the exceptions are switched on, so that a failed open raises the stream's own
        // message naming the file.
        out.open(objectFile, transcode::kUtf8CodePage, false);
        out.exceptions(std::ios_base::eofbit | std::ios_base::failbit | std::ios_base::badbit);
        xml::writeXmlDeclaration(out, 1, 2);
        kind.writeObject(out, 2, options, object, withDdl ? &ddl : nullptr);
        // Closed inside the try block, so that an error in writing out the last buffered text
        // still throws and counts as a failure.
        out.close();
        return true;
    } catch (const UiException& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = transcode::fromUtf8Lenient(error.what());
    }
    // The stream was destroyed on the way out of the try block, so the file is closed by now,
    // which Windows needs before it can be removed. A failed removal is ignored and the first
    // reason is kept.
    std::error_code ignored;
    std::filesystem::remove(toLocalPath(objectFile), ignored);
    return false;
}

bool CreateSchemaReport::writeObjectPage(const SchemaReportKind& kind, const schema::SchemaObject& object,
                                         ReportStylesheet& stylesheet)
{
    const std::wstring objectFile = objectFileName(kind.prefix, object);
    // Cuts the four characters of ".xml", the extension objectFileName gives, so "x.xml" becomes
    // "x.htm".
    const std::wstring objectPage = objectFile.substr(0, objectFile.size() - 4) + L".htm";
    std::wstring failure;
    try {
        // The page is made from the file on disk, so writeObjectFile must have succeeded for this
        // object before.
        writePage(objectFile, stylesheet, objectPage);
        return true;
    } catch (const UiException& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = transcode::fromUtf8Lenient(error.what());
    }
    std::error_code ignored;
    std::filesystem::remove(toLocalPath(objectFile), ignored);
    std::filesystem::remove(toLocalPath(objectPage), ignored);
    skip(kind, object, failure);
    return false;
}

void CreateSchemaReport::skip(const SchemaReportKind& kind, const schema::SchemaObject& object,
                              const std::wstring& reason)
{
    skipped_.push_back(std::wstring(kind.entryElement) + L" " + sql::shownName(object.getSchemaName()) + L"." +
                       sql::shownName(object.getName()) + L": " + reason);
}

void CreateSchemaReport::writeObjectFiles(SchemaReportIndex& index, const schema::Database& database,
                                          const schema::Schema* only, std::uint32_t options,
                                          schema::DdlContentMask ddlMask)
{
    // Both hold bare object pointers, so results of an earlier database must not remain: a new
    // object at the same address would be taken for an old one.
    written_.clear();
    refused_.clear();
    for (const auto& [schemaName, schema] : database.getSchemas()) {
        // The schema is compared by address, so only has to come from this same database.
        if (schema->getType() != schema::Schema::kCore || (only != nullptr && schema != only))
            continue;
        const bool publicSchema = schemaName == sql::PUBLIC();
        for (const SchemaReportKind& kind : schemaReportKinds()) {
            if (kind.stylesheet == nullptr || !kind.isSelected(options, publicSchema))
                continue;
            for (const schema::SchemaObject* object : kind.objects(*schema)) {
                // writeSchema applies the same filter. If the two differed, an object passed over
                // here would have its file written during the page pass, too late to be taken out
                // of the index.
                if (kind.reports != nullptr && !kind.reports(*object, options))
                    continue;
                std::wstring failure;
                if (writeObjectFile(kind, *object, options, ddlMask, failure)) {
                    written_.insert(object);
                } else {
                    // The reason is kept for writeSchema, which lists the object as skipped when
                    // it reaches it; listing it here as well would give two entries.
                    refused_.emplace(object, std::move(failure));
                    index.leaveOut(kind.prefix, object->getSchemaName(), object->getName());
                }
            }
        }
    }
}

void CreateSchemaReport::writeSchema(const XMLDOMElement& header, std::uint32_t contentSet,
                                     const schema::Database& database, const schema::Schema& schema)
{
    // A direct call has no generate before it to make the generator, so the caller must supply one
    // or switch the DDL off. Checked before any file is written.
    if (includeDdl_ && !ddlGenerator_)
        throw std::logic_error("The schema report has no DDL generator");
    // No report document carries a database-link password, neither in the object nor in its DDL.
    const std::uint32_t options = contentSet & ~XmlSerialize::kLinkPasswords;
    const schema::DdlContentMask ddlMask = ddlMask_ | schema::DdlContentOmitLinkPasswords;
    const sql::Identifier& schemaName = schema.getName();
    if (ddlGenerator_)
        ddlGenerator_->setCurrentSchema(schemaName);

    // A call of its own (not from generate) indexes the database for its pages.
    std::optional<SchemaReportIndex> ownIndex;
    // Declared after ownIndex and so destroyed before it, which ends the scope while the index it
    // points to still exists.
    std::optional<ScopedSchemaReportIndex> pagesSee;
    const SchemaReportIndex* current = ScopedSchemaReportIndex::current();
    // An index in scope for another database does not count; the two are compared by address.
    // Within generate the index already covers this database, so its files are not written again.
    if (current == nullptr || &current->database() != &database) {
        ownIndex.emplace(database, options);
        writeObjectFiles(*ownIndex, database, &schema, options, ddlMask);
        pagesSee.emplace(&*ownIndex);
        // Writing the object files moved the generator's current schema, so it is put back.
        if (ddlGenerator_)
            ddlGenerator_->setCurrentSchema(schemaName);
    }

    ReportStylesheet& objectSummaryStylesheet = stylesheet(L"object_summary.xsl");
    ReportStylesheet& schemaSummaryStylesheet = stylesheet(L"schema_summary.xsl");

    const SummaryDocument schemaSummary(database, schema);
    const XMLDOMElement contentsSchema = appendSchemaElement(header, schema);
    const bool publicSchema = schemaName == sql::PUBLIC();

    for (const SchemaReportKind& kind : schemaReportKinds()) {
        if (!kind.isSelected(options, publicSchema))
            continue;
        const ReportObjects objects = kind.objects(schema);
        // A kind without objects gets no list element and no summary page.
        if (objects.empty())
            continue;

        const SummaryDocument kindSummary(database, schema);
        // The same entry goes to three places: the contents document, the schema summary and the
        // summary of this kind.
        const XMLDOMElement lists[] = {appendList(contentsSchema, kind.listElement),
                                       appendList(schemaSummary.schemaElement, kind.listElement),
                                       appendList(kindSummary.schemaElement, kind.listElement)};
        const std::wstring page = summaryFileName(kind.prefix, schemaName, L".htm");

        if (kind.stylesheet == nullptr) {
            // Grouped synonyms: entries in the kind summary only, and no page of their own.
            for (const schema::SchemaObject* object : objects) {
                // lists[2] is the kind summary's list, so the other two keep an empty element. The
                // cast is unchecked and relies on kinds without a stylesheet holding nothing but
                // synonyms.
                appendSynonymElement(lists[2], static_cast<const schema::Synonym&>(*object));
                advance(kind.weight);
            }
        } else {
            ReportStylesheet& objectStylesheet = stylesheet(kind.stylesheet);
            for (const schema::SchemaObject* object : objects) {
                // An object the filter drops still moves the progress on, but it is not listed as
                // skipped.
                if (kind.reports != nullptr && !kind.reports(*object, options)) {
                    advance(kind.weight);
                    continue;
                }
                // An object whose file cannot be written has no page, and no page links to it; one whose page
                // cannot be made is left out with no entry that would link to it.
                std::wstring failure;
                // The order of the tests matters. An object refused in the first pass is listed
                // with the reason kept then. One found in written_ stops the && before a second
                // write and goes straight to its page; one in neither set has its file written
                // now. When the page fails, writeObjectPage has already listed the object, so no
                // further branch is needed.
                if (const auto refused = refused_.find(object); refused != refused_.end())
                    skip(kind, *object, refused->second);
                else if (written_.count(object) == 0 && !writeObjectFile(kind, *object, options, ddlMask, failure))
                    skip(kind, *object, failure);
                else if (writeObjectPage(kind, *object, objectStylesheet))
                    for (const XMLDOMElement& list : lists)
                        appendNameElement(list, kind.entryElement, object->getName());
                // Reached whether the object got a page or was skipped, so failures do not hold
                // the progress back.
                advance(kind.weight);
            }
        }

        // The XML file is an extra for the kinds that ask for it; the page below is made from the
        // document in memory either way.
        if (kind.savesSummaryXml)
            saveXmlDocument(kindSummary.document, summaryFileName(kind.prefix, schemaName, L".xml"));
        if (kind.summaryStylesheet != nullptr) {
            writePage(kindSummary.document, stylesheet(kind.summaryStylesheet), page);
        } else {
            writePage(kindSummary.document, objectSummaryStylesheet, page);
        }
    }

    // The schema summary waits until the loop is over, because each kind adds its list to it.
    saveXmlDocument(schemaSummary.document, summaryFileName(L"schema", schemaName, L".xml"));
    writePage(schemaSummary.document, schemaSummaryStylesheet, summaryFileName(L"schema", schemaName, L".htm"));
    advance(kSchemaSummaryWeight);
}

} // namespace orvo
