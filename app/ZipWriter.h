// Writes a new zip archive of entries taken from files; its failures are ZipError, as the reader's.
#pragma once

#include "app/ZipReader.h"

#include <string>

typedef struct zip zip_t;

namespace orvo {

class ZipWriter {
public:
    /// Called with the share of the archive written so far, from 0 to 1, while close() writes it.
    using ProgressCallback = void (*)(void* context, double progress);

    /// Creates the archive; an existing file of that name is refused. Raises ZipError when it cannot.
    explicit ZipWriter(const std::wstring& path);
    /// An archive not closed is discarded: nothing of it stays on disk.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    /// Adds the file's bytes, deflated, under the entry name (stored as UTF-8); the file is read by close().
    /// Raises ZipError.
    void addFile(const std::wstring& entryName, const std::wstring& file);
    void setProgressCallback(ProgressCallback callback, void* context);
    /// Writes the archive. Raises ZipError, after which nothing of it stays on disk.
    void close();

private:
    static void progress(zip_t* archive, double done, void* writer);

    zip_t* archive_ = nullptr;
    ProgressCallback callback_ = nullptr;
    void* context_ = nullptr;
};

} // namespace orvo
