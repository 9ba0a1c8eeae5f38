// The schema report of one run: its settings, progress and the pages of each reported schema.
#pragma once

#include "ddl/DdlContentMask.h"
#include "reports/ReportDocuments.h"
#include "snapshot/XmlSerialize.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bcb_xmldom {
class XMLDOMElement;
}
namespace orvo::schema {
class Database;
class DdlGenerator;
class DdlOptions;
class Schema;
class SchemaObject;
} // namespace orvo::schema

namespace orvo {

class SchemaReportIndex;
struct SchemaReportKind;

class CreateSchemaReport {
public:
    /// What every report holds: each option of the snapshot writer but database-link passwords.
    static constexpr std::uint32_t kContentSet =
        schema::XmlSerialize::kDatabaseTriggers | schema::XmlSerialize::kPublicDatabaseLinks |
        schema::XmlSerialize::kPublicSynonyms | schema::XmlSerialize::kDirectories |
        schema::XmlSerialize::kDatabaseLinks | schema::XmlSerialize::kSynonyms | schema::XmlSerialize::kSequences |
        schema::XmlSerialize::kTables | schema::XmlSerialize::kViews | schema::XmlSerialize::kProgramUnits |
        schema::XmlSerialize::kLibraries | schema::XmlSerialize::kUDTs | schema::XmlSerialize::kSchemaTriggers |
        schema::XmlSerialize::kObjectTriggers | schema::XmlSerialize::kBlockAttributes |
        schema::XmlSerialize::kStorage | schema::XmlSerialize::kPlacement | schema::XmlSerialize::kPartitioning |
        schema::XmlSerialize::kGrants | schema::XmlSerialize::kDdlAndGroupedSynonyms |
        schema::XmlSerialize::kReportForm;

    /// Receives the context and the percentage done (never above 100); the answer is not consulted.
    using ProgressCallback = bool (*)(void* context, unsigned percent);

    CreateSchemaReport();
    ~CreateSchemaReport();
    CreateSchemaReport(const CreateSchemaReport&) = delete;
    CreateSchemaReport& operator=(const CreateSchemaReport&) = delete;

    /// The whole report of the database into the output folder: the image files copied into the image
    /// destination, the resource files into the output folder, every core schema's pages, "contents.xml"
    /// and "report-summary.htm". A zero DDL mask means every DDL part. Throws on failure; what was
    /// written stays.
    void generate(const std::wstring& outputFolder, const std::wstring& stylesheetFolder,
                  const std::wstring& imageDestination, const std::wstring& imageSource,
                  const std::wstring& resourceSource, const schema::Database& database, bool includeDdl,
                  schema::DdlContentMask ddlMask, const schema::DdlOptions& ddlOptions);
    /// The work of the report of the database in weight units, by the content set.
    static std::uint64_t weightOf(const schema::Database& database, std::uint32_t contentSet);

    void setProgressCallback(ProgressCallback callback, void* context);
    /// Each folder is kept with a "/" at its end.
    void setOutputFolder(const std::wstring& folder);
    void setStylesheetFolder(const std::wstring& folder);
    const std::wstring& getOutputFolder() const { return outputFolder_; }
    const std::wstring& getStylesheetFolder() const { return stylesheetFolder_; }
    /// Whether object documents carry their DDL (true from construction).
    void setIncludeDdl(bool includeDdl) { includeDdl_ = includeDdl; }
    void setDdlMask(schema::DdlContentMask mask) { ddlMask_ = mask; }
    schema::DdlContentMask getDdlMask() const { return ddlMask_; }
    /// The folder of the image files as the pages see it; empty: the output folder.
    void setImageFolder(const std::wstring& folder);
    /// The value of the pages' "images" parameter: the image folder relative to the output folder,
    /// ending with "/", or empty.
    const std::wstring& getImagesParameter() const { return imagesParameter_; }
    /// Replaces the generator of the DDL texts; its current schema is changed while schemas are written.
    void setDdlGenerator(std::unique_ptr<schema::DdlGenerator> generator);
    schema::DdlGenerator* getDdlGenerator() const { return ddlGenerator_.get(); }
    void setTotalWeight(std::uint64_t weight) { totalWeight_ = weight; }
    std::uint64_t getTotalWeight() const { return totalWeight_; }
    std::uint64_t getDoneWeight() const { return doneWeight_; }
    /// The clock of the contents document's time stamp; the current time by default.
    void setClock(ReportClock clock) { clock_ = clock; }
    ReportClock getClock() const { return clock_; }

    /// Writes the object files, pages and summaries of the schema into the output folder and appends the
    /// schema's entries under the contents document's header. The content set holds the snapshot writer's
    /// options; database-link passwords are never written, whatever it holds.
    void writeSchema(const bcb_xmldom::XMLDOMElement& header, std::uint32_t contentSet,
                     const schema::Database& database, const schema::Schema& schema);
    /// The objects left out because their files could not be written, each "<kind> <owner>.<name>: <reason>",
    /// in the order met; generate starts the list anew.
    const std::vector<std::wstring>& getSkippedObjects() const { return skipped_; }

    /// Adds the weight to the work done and reports the percentage when it changes; nothing without a
    /// callback, no percentage without a total.
    void advance(unsigned weight);

    /// The object's file in the output folder: "<prefix>.<owner>.<name>.xml", both names escaped.
    std::wstring objectFileName(const wchar_t* prefix, const schema::SchemaObject& object) const;
    /// A summary's file in the output folder: "<prefix>-summary.<schema><extension>", the name escaped.
    std::wstring summaryFileName(const wchar_t* prefix, const sql::Identifier& schemaName,
                                 const wchar_t* extension) const;

private:
    /// The stylesheet of the file in the stylesheet folder, loaded and compiled once per report.
    ReportStylesheet& stylesheet(const wchar_t* fileName);
    /// The object's file (its document with its DDL); false, with the file removed and the reason given, when it
    /// cannot be made.
    bool writeObjectFile(const SchemaReportKind& kind, const schema::SchemaObject& object, std::uint32_t options,
                         schema::DdlContentMask ddlMask, std::wstring& failure);
    /// The object's page from its file; false, with both removed and the object listed as skipped, when it cannot
    /// be made.
    bool writeObjectPage(const SchemaReportKind& kind, const schema::SchemaObject& object,
                         ReportStylesheet& stylesheet);
    /// The files of every object that the index gives a page (of the one schema, unless null), written before
    /// any page: an object whose file cannot be made (its DDL or its document refuses a name) is taken out of the
    /// index, so that no page links to it, and is left out.
    void writeObjectFiles(SchemaReportIndex& index, const schema::Database& database, const schema::Schema* only,
                          std::uint32_t options, schema::DdlContentMask ddlMask);
    /// Lists the object as skipped, its names shown with their control characters as code points.
    void skip(const SchemaReportKind& kind, const schema::SchemaObject& object, const std::wstring& reason);
    void writePage(const bcb_xmldom::XMLDOMNode& document, ReportStylesheet& stylesheet, const std::wstring& page);
    void writePage(const std::wstring& xmlFile, ReportStylesheet& stylesheet, const std::wstring& page);

    ProgressCallback progressCallback_ = nullptr;
    void* progressContext_ = nullptr;
    std::uint64_t totalWeight_ = 0;
    std::uint64_t doneWeight_ = 0;
    bool includeDdl_ = true;
    std::unique_ptr<schema::DdlGenerator> ddlGenerator_;
    schema::DdlContentMask ddlMask_ = 0;
    std::wstring outputFolder_;
    std::wstring stylesheetFolder_;
    ReportClock clock_;
    std::wstring imagesParameter_;
    std::map<std::wstring, ReportStylesheet> stylesheets_;
    std::vector<std::wstring> skipped_;
    /// The objects whose files writeObjectFiles wrote.
    std::unordered_set<const schema::SchemaObject*> written_;
    /// Why the file of an object could not be written, by object.
    std::unordered_map<const schema::SchemaObject*, std::wstring> refused_;
};

} // namespace orvo
