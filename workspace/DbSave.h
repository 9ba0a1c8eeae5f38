// Writes a model to a snapshot file, plain XML or a zip archive of one document, under the progress dialog.
#pragma once

#include "app/PrivateTempFolder.h"
#include "app/ProgressThread.h"
#include "foundation/sql/Identifier.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo {

class TApplicationSettings;

class DbSave : public ProgressThread {
    Q_OBJECT
public:
    /// The model and the settings are read during the run and must outlive it; the mask chooses what is written.
    DbSave(std::wstring path, const schema::Database& database, std::uint32_t contentMask,
           const TApplicationSettings& settings);
    /// Removes the temporary files and folders of an archive save.
    ~DbSave() override;

    /// Keeps a copy of the schemas to write; null writes every schema. Before the run.
    void SetSchemaFilter(const sql::IdentifierSet* filter);
    const std::wstring& GetPath() const { return path_; }

protected:
    ProgressResult Run() override;

private:
    /// The writer's progress callback; the worker is the context.
    static int SerializeProgress(void* worker, unsigned percent);
    static void ZipProgress(void* worker, double progress);

    ProgressResult WriteArchive();
    void WriteXml(const std::wstring& file);
    void Zip(const std::wstring& xmlFile, const std::wstring& documentName);
    ProgressResult ShowError(const std::wstring& text, HelpContext helpContext);

    const schema::Database& database_;
    std::uint32_t contentMask_;
    const TApplicationSettings& settings_;
    std::unique_ptr<sql::IdentifierSet> filter_;
    std::wstring path_;
    /// The XML of an archive, before it is zipped.
    PrivateTempFolder xmlFolder_;
    /// The new archive, beside the target until it is renamed over it.
    PrivateTempFolder archiveFolder_;
    /// The share of the progress range that writing the XML covers.
    unsigned writeShare_ = 100;
};

} // namespace orvo
