// Writes a DDL archive: one folder per user schema, one DDL file per object.
#pragma once

#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace orvo::sql {
class Identifier;
}
namespace orvo::schema {
class Database;
class DdlGenerator;
class Schema;
} // namespace orvo::schema

namespace orvo {

/// The identifier as a file name: lower-case letters, punctuation that file systems treat specially and
/// UTF-16 units outside 32 to 127 escaped with "~", so that the name stays one name inside its folder.
std::wstring encodeFileName(const std::wstring& identifier);
/// The name, a point and the extension; no point for an empty extension.
std::wstring joinFileName(const std::wstring& name, const std::wstring& extension);
/// The encoded name joined with the extension.
std::wstring objectFileName(const sql::Identifier& name, const std::wstring& extension = L"sql");
/// "-- Connect as \"NAME\"" and an empty line; flushes.
void writeConnectComment(std::wostream& out, const sql::Identifier& schema, void* context);

class DdlMulti {
public:
    /// Receives the whole percentage when it changes; its answer is not consulted.
    using ProgressCallback = bool (*)(void* context, unsigned percent);

    DdlMulti();
    ~DdlMulti();
    DdlMulti(const DdlMulti&) = delete;
    DdlMulti& operator=(const DdlMulti&) = delete;

    void setProgressCallback(ProgressCallback callback, void* context);
    void setDdlOptions(const schema::DdlOptions& options) { options_ = options; }
    const schema::DdlOptions& getDdlOptions() const { return options_; }

    /// Writes the archive below the root folder, which must exist; the process's current directory is left
    /// alone. A zero mask writes every content flag. Failures are exceptions: UiException for folders,
    /// transcode::IOError and std::ios_base::failure for files, and what the generator throws.
    void writeArchive(const schema::Database& database, schema::DdlContentMask mask, const std::filesystem::path& root);

    void addProgress(std::uint32_t weight);

    std::uint32_t getProgressTotal() const { return progressTotal_; }
    std::uint32_t getProgressDone() const { return progressDone_; }

private:
    void writeSchema(const schema::Schema& schema);
    /// Creates the folder below the current one unless it exists.
    void createFolder(const std::wstring& name);
    /// Moves the current folder to that sub-folder, or to the parent with "..".
    void enterFolder(const std::wstring& name);
    /// The current folder's path relative to the root, with "/" between names.
    std::wstring relativeName(const std::wstring& name) const;
    std::wstring filePath(const std::wstring& fileName) const;

    ProgressCallback callback_ = nullptr;
    void* callbackContext_ = nullptr;
    std::uint32_t progressTotal_ = 0;
    std::uint32_t progressDone_ = 0;
    schema::DdlOptions options_{1, 0};
    std::unique_ptr<schema::DdlGenerator> generator_;
    schema::DdlContentMask mask_ = 0;
    std::filesystem::path root_;
    /// Below the root; empty for the root itself.
    std::filesystem::path current_;
};

} // namespace orvo
