// The worker that writes a DDL script, or a pre-load and post-load pair, under the progress dialog.
#pragma once

#include "app/ProgressThread.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "foundation/sql/Identifier.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo {

class TApplicationSettings;

class DdlGenScript : public ProgressThread {
    Q_OBJECT
public:
    /// The model and the settings are read during the run and must outlive it. An empty second file writes
    /// one script; an empty template writes no substitution variables.
    DdlGenScript(const TApplicationSettings& settings, const schema::Database& database, std::wstring firstFile,
                 std::wstring secondFile, unsigned codePage, const schema::DdlOptions& textStyle,
                 schema::DdlContentMask contentMask, std::wstring ownerTemplate);
    ~DdlGenScript() override;

    /// Keeps a copy; null scripts every schema.
    void setSchemaFilter(const sql::IdentifierSet* filter);
    /// An empty version leaves the choice of generator to the model's own server type and version.
    void setTarget(const std::wstring& serverType, const std::wstring& version);
    /// Grants, constraints or indexes only, into the first file.
    void setDependentObjectsOnly(bool on) { dependentObjectsOnly_ = on; }
    /// Schema renames applied to owners, CONNECT lines and grants; kept as a copy.
    void setSchemaMap(const sql::IdentMap& map) { schemaMap_ = map; }
    /// The strings that the script header names.
    void setVersionInfo(const schema::DdlScriptVersion& version) { version_ = version; }
    /// Receives the generators' warnings; may be null.
    void setLogStream(std::wostream* log) { log_ = log; }

    const std::wstring& getFirstFile() const { return firstFile_; }
    const std::wstring& getSecondFile() const { return secondFile_; }
    unsigned getCodePage() const { return codePage_; }
    schema::DdlContentMask getContentMask() const { return contentMask_; }
    const std::wstring& getOwnerTemplate() const { return ownerTemplate_; }
    bool getSubstitution() const { return substitution_; }
    const sql::IdentifierSet* getSchemaFilter() const { return schemaFilter_.get(); }
    const std::wstring& getTargetServerType() const { return targetServerType_; }
    const std::wstring& getTargetVersion() const { return targetVersion_; }
    bool getDependentObjectsOnly() const { return dependentObjectsOnly_; }
    const sql::IdentMap& getSchemaMap() const { return schemaMap_; }

protected:
    /// 0 after the script was written, 2 after an error that it showed itself.
    ProgressResult Run() override;

private:
    static void ReportProgress(void* context, unsigned percent);
    void WriteScripts();
    ProgressResult ShowError(const std::wstring& text, HelpContext helpContext);

    const TApplicationSettings& settings_;
    const schema::Database& database_;
    schema::DdlOptions textStyle_;
    schema::DdlContentMask contentMask_;
    bool substitution_;
    std::wstring ownerTemplate_;
    bool dependentObjectsOnly_ = false;
    std::wstring firstFile_;
    std::wstring secondFile_;
    unsigned codePage_;
    std::wstring targetServerType_;
    std::wstring targetVersion_;
    std::unique_ptr<sql::IdentifierSet> schemaFilter_;
    sql::IdentMap schemaMap_;
    schema::DdlScriptVersion version_;
    std::wostream* log_ = nullptr;
};

} // namespace orvo
