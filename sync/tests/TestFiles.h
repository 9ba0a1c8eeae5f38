// Files of the archive stream tests: a scratch folder, file bytes and hex listings of sixteen bytes a line.
#pragma once

#include <filesystem>
#include <string>

namespace odx::test {

/// A fresh folder, removed with everything in it on destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }
    std::wstring file(const std::string& name) const;
    /// The names of the entries in the folder, sorted.
    std::string entries() const;

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);
/// Upper-case hex pairs, one blank between two, sixteen a line, each line ending in a line feed.
std::string hexListing(const std::string& bytes);
/// The bytes of a hex listing; blanks and line ends are ignored.
std::string bytesOfListing(const std::string& listing);
/// A golden file of the suite's data folder.
std::string golden(const std::string& name);

} // namespace odx::test
