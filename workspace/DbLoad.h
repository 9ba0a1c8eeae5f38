// Reads a snapshot file, plain XML or a zip archive of one document, into a new model under the progress dialog.
#pragma once

#include "app/LoadWorker.h"
#include "app/PrivateTempFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
class Database;
}

namespace orvo {

class TApplicationSettings;
class ZipEntryReader;
class ZipReader;

class DbLoad : public LoadWorker {
    Q_OBJECT
public:
    /// The settings are read during the run and must outlive the worker.
    DbLoad(std::wstring path, const TApplicationSettings& settings);
    /// Closes the input and removes the temporary folder of a large archive entry.
    ~DbLoad() override;

    /// The model read (null when none: the run failed or was cancelled); the caller owns it.
    std::unique_ptr<schema::Database> ReleaseDatabase() override;
    const std::wstring& GetPath() const override { return path_; }
    /// The document's name without folders: the entry's for an archive, the file's otherwise. Shown only.
    const std::wstring& GetDocumentName() const override { return documentName_; }
    /// How messages name the source.
    const std::wstring& GetDisplayName() const { return displayName_; }

protected:
    ProgressResult Run() override;

private:
    /// The parser's read callback; the worker is the context.
    static bool ReadStream(void* worker, char* buffer, unsigned* count);

    ProgressResult OpenArchive();
    void ReadEntryToMemory(std::uint64_t size);
    void OpenFile(const std::wstring& file);
    /// Fills the buffer from the archive entry up to its stated size; the entry's damage raises ZipError.
    unsigned ReadEntry(char* buffer, unsigned count);
    void Parse();
    ProgressResult ShowError(const std::wstring& text, HelpContext helpContext);

    const TApplicationSettings& settings_;
    std::wstring path_;
    std::wstring displayName_;
    std::wstring documentName_;
    /// The private folder of an entry too large for memory, which is parsed as it is unpacked.
    PrivateTempFolder extractFolder_;
    /// The plain file; -1 for an archive.
    int fd_ = -1;
    std::unique_ptr<ZipReader> archive_;
    /// The entry parsed as it is unpacked; null otherwise.
    std::unique_ptr<ZipEntryReader> entry_;
    /// An entry read into memory.
    std::vector<char> memory_;
    std::uint64_t inputSize_ = 0;
    std::uint64_t inputPosition_ = 0;
    std::unique_ptr<schema::Database> database_;
    /// The share of the progress range that the parse covers.
    unsigned parseShare_ = 100;
};

} // namespace orvo
