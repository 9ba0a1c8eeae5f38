// Replacing a file whole: a temporary file beside the target, put in place only when it is complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvo::util {

/// The permission bits of the file put in place.
enum class FileMode {
    /// An existing target's bits are kept; a new file gets 0666 less the umask. The temporary file is created
    /// 0600 when the target exists, so that the text is never readable by more than the old file allowed.
    KeepExisting,
    /// 0600 from the temporary file's creation on, also over a target with wider bits; the old file keeps its
    /// bits until the new one replaces it.
    OwnerOnly,
};

struct AtomicFileOptions {
    FileMode mode = FileMode::KeepExisting;
    /// The file's bytes reach the disk (fsync) before it is put in place, for small files whose loss after a
    /// crash costs the user state (settings, keys). Off for output that is written again on demand, where a
    /// sync per file would cost more than the file; the folder itself is never synced.
    bool sync = false;
    /// Links the complete file to the target's name instead of renaming it over the target: any existing name,
    /// a symbolic link included, is kept and commit fails with EEXIST.
    bool neverReplace = false;
};

/// Writes a file through a temporary file ".name.PID.xxxxxx" beside its target, created exclusively and never
/// through a symbolic link, and puts it in place by commit; a failure at any step, or a writer destroyed
/// uncommitted, removes the temporary file and leaves the target byte for byte as it was.
///
/// The target's name is resolved once, by open:
/// - a symbolic link to an existing file: that file is replaced and the link stays, as editors do; a link whose
///   file does not exist is replaced by the new file (never created through);
/// - an existing target that is not a regular file (a folder, a device, a pipe) is refused (EISDIR, EINVAL):
///   a caller that writes to devices opens them itself;
/// - an existing file that the user may not write is refused (EACCES), though its folder would allow the rename.
/// The new file belongs to the writing user. Opening also removes the temporary files of the same target that
/// processes of the same user left behind when they died.
///
/// Failures answer false and keep the system's error number in `error()`.
class AtomicFile {
public:
    AtomicFile() = default;
    /// Discards a file still open.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Discards a file still open, then creates the temporary file of `target` (a UTF-8 path).
    bool open(const std::string& target, const AtomicFileOptions& options = {});
    /// All of the bytes, short writes continued.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    /// Closes the temporary file and syncs it when asked; it waits beside the target for commit.
    bool finish();
    /// Finishes a file still open and puts it in place.
    bool commit();
    /// Finishes both files, then puts both in place: both targets are replaced or neither. A failing second
    /// rename puts the first target's old file back (kept meanwhile as a hard link beside it, where the file
    /// system has them). 0, or the error number of the file that failed; both are closed after.
    static int commitTogether(AtomicFile& first, AtomicFile& second);
    /// Closes and removes the temporary file; the target stays as it was.
    void discard() noexcept;

    bool isOpen() const noexcept { return fd_ >= 0; }
    /// Open or finished, not yet put in place nor discarded.
    bool isPending() const noexcept { return !temporary_.empty(); }
    /// The temporary file's descriptor, for writers that write themselves; -1 when none is open.
    int descriptor() const noexcept { return fd_; }
    /// The file that commit replaces (a link resolved).
    const std::string& target() const noexcept { return target_; }
    int error() const noexcept { return error_; }

    /// Where a file written for `target` goes: the file a symbolic link names, else `target`.
    static std::string resolveTarget(const std::string& target);
    /// Puts a complete file that a library wrote itself (`made`, on the target's file system, removed in any
    /// case) in place of `target` as commit does, with the same checks of the target: 0, or an error number.
    static int replaceWith(const std::string& made, const std::string& target, const AtomicFileOptions& options = {});

private:
    bool fail(int error) noexcept;

    AtomicFileOptions options_;
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};

/// Writes `bytes` as the whole file `target` through an AtomicFile: 0, or the error number.
int writeFileAtomically(const std::string& target, std::string_view bytes, const AtomicFileOptions& options = {});

} // namespace orvo::util
