// The few file-system questions of the Oracle Net client check, as a seam that tests replace.
#pragma once

#include <memory>
#include <string>

namespace orvo {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool isDirectory(const std::wstring& path) const = 0;
    virtual bool isFile(const std::wstring& path) const = 0;
    /// The first line of a text file without its line end; empty when it is empty or cannot be read.
    virtual std::wstring readFirstLine(const std::wstring& path) const = 0;

    /// The real file system.
    static std::unique_ptr<FileSystem> system();
};

} // namespace orvo
