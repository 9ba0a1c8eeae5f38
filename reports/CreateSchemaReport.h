// The schema report of one run: its settings, progress and the pages of each reported schema.
#pragma once

#include "ddl/DdlContentMask.h"
#include "reports/ReportDocuments.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bcb_xmldom {
class XMLDOMElement;
}
namespace orvo::schema {
class Database;
class DdlGenerator;
class Schema;
class SchemaObject;
} // namespace orvo::schema

namespace orvo {

class CreateSchemaReport {
public:
    /// Receives the context and the percentage done (never above 100); the answer is not consulted.
    using ProgressCallback = bool (*)(void* context, unsigned percent);

    CreateSchemaReport();
    ~CreateSchemaReport();
    CreateSchemaReport(const CreateSchemaReport&) = delete;
    CreateSchemaReport& operator=(const CreateSchemaReport&) = delete;

    void setProgressCallback(ProgressCallback callback, void* context);
    /// Each folder is kept with a "/" at its end.
    void setOutputFolder(const std::wstring& folder);
    void setStylesheetFolder(const std::wstring& folder);
    const std::wstring& getOutputFolder() const { return outputFolder_; }
    const std::wstring& getStylesheetFolder() const { return stylesheetFolder_; }
    /// Whether object documents carry their DDL (true from construction).
    void setIncludeDdl(bool includeDdl) { includeDdl_ = includeDdl; }
    void setDdlMask(schema::DdlContentMask mask) { ddlMask_ = mask; }
    /// Replaces the generator of the DDL texts; its current schema is changed while schemas are written.
    void setDdlGenerator(std::unique_ptr<schema::DdlGenerator> generator);
    schema::DdlGenerator* getDdlGenerator() const { return ddlGenerator_.get(); }
    void setTotalWeight(std::uint32_t weight) { totalWeight_ = weight; }
    std::uint32_t getTotalWeight() const { return totalWeight_; }
    std::uint32_t getDoneWeight() const { return doneWeight_; }
    /// The clock of the contents document's time stamp; the current time by default.
    void setClock(ReportClock clock) { clock_ = clock; }
    ReportClock getClock() const { return clock_; }

    /// Writes the object files, pages and summaries of the schema into the output folder and appends the
    /// schema's entries under the contents document's header. The content set holds the snapshot writer's
    /// options; database-link passwords are never written, whatever it holds.
    void writeSchema(const bcb_xmldom::XMLDOMElement& header, std::uint32_t contentSet,
                     const schema::Database& database, const schema::Schema& schema);
    /// Adds the weight to the work done and reports the percentage when it changes; nothing without a
    /// callback, no percentage without a total.
    void advance(unsigned weight);

    /// The object's file in the output folder: "<prefix>.<owner>.<name>.xml", both names escaped.
    std::wstring objectFileName(const wchar_t* prefix, const schema::SchemaObject& object) const;
    /// A summary's file in the output folder: "<prefix>-summary.<schema><extension>", the name escaped.
    std::wstring summaryFileName(const wchar_t* prefix, const sql::Identifier& schemaName,
                                 const wchar_t* extension) const;

private:
    ProgressCallback progressCallback_ = nullptr;
    void* progressContext_ = nullptr;
    std::uint32_t totalWeight_ = 0;
    std::uint32_t doneWeight_ = 0;
    bool includeDdl_ = true;
    std::unique_ptr<schema::DdlGenerator> ddlGenerator_;
    schema::DdlContentMask ddlMask_ = 0;
    std::wstring outputFolder_;
    std::wstring stylesheetFolder_;
    ReportClock clock_;
};

} // namespace orvo
