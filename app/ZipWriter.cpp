/*
 * Creates a zip archive through libzip from files on disk. addFile registers a source for an
 * entry; the packing and writing happen in close(), which also drives the progress callback. The
 * callback and the files therefore have to be in place before close(), and the archive handle is
 * gone after it, whether it succeeds or fails.
 */
#include "app/ZipWriter.h"

#include "app/FileUtils.h"

#include <QString>

#include <zip.h>

namespace orvo {

namespace {

std::wstring zipErrorText(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "").toStdWString();
}

} // namespace

ZipWriter::ZipWriter(const std::wstring& path)
{
    int error = 0;
    archive_ = zip_open(toLocalPath(path).c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (archive_ == nullptr) {
        zip_error_t detail;
        zip_error_init_with_code(&detail, error);
        const std::wstring reason = zipErrorText(zip_error_strerror(&detail));
        zip_error_fini(&detail);
        throw ZipError(reason);
    }
}

ZipWriter::~ZipWriter()
{
    if (archive_ != nullptr)
        zip_discard(archive_);
}

void ZipWriter::addFile(const std::wstring& entryName, const std::wstring& file)
{
    // Start 0 and length -1 take the whole file.
    zip_source_t* source = zip_source_file(archive_, toLocalPath(file).c_str(), 0, -1);
    if (source == nullptr)
        throw ZipError(zipErrorText(zip_strerror(archive_)));
    const std::string name = QString::fromStdWString(entryName).toStdString();
    // On success the archive takes over the source; on failure it still belongs to this method and
    // is freed below.
    if (zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        const std::wstring reason = zipErrorText(zip_strerror(archive_));
        zip_source_free(source);
        throw ZipError(reason);
    }
}

void ZipWriter::setProgressCallback(ProgressCallback callback, void* context)
{
    callback_ = callback;
    context_ = context;
    // Reports come in steps of about 0.01. libzip keeps the this pointer as state, so the writer
    // must stay alive while close() runs.
    zip_register_progress_callback_with_state(archive_, 0.01, callback != nullptr ? &ZipWriter::progress : nullptr,
                                              nullptr, this);
}

void ZipWriter::close()
{
    // A failed zip_close leaves the archive open, so its error text is copied first, then the
    // handle is discarded and nulled, which keeps the destructor from discarding it again.
    if (zip_close(archive_) != 0) {
        const std::wstring reason = zipErrorText(zip_strerror(archive_));
        zip_discard(archive_);
        archive_ = nullptr;
        throw ZipError(reason);
    }
    archive_ = nullptr;
}

void ZipWriter::progress(zip_t*, double done, void* writer)
{
    const auto* self = static_cast<const ZipWriter*>(writer);
    if (self != nullptr && self->callback_ != nullptr)
        self->callback_(self->context_, done);
}

} // namespace orvo
