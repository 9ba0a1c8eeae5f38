// Folders and files held in sets; a file's text in a map.
#pragma once

#include "app/FileSystem.h"

#include <map>
#include <set>
#include <string>

namespace orvo::test {

class FakeFileSystem : public FileSystem {
public:
    bool isDirectory(const std::wstring& path) const override { return folders.count(path) != 0; }
    bool isFile(const std::wstring& path) const override { return files.count(path) != 0; }
    std::wstring readFirstLine(const std::wstring& path) const override
    {
        const auto found = files.find(path);
        if (found == files.end())
            return {};
        return found->second.substr(0, found->second.find(L'\n'));
    }

    std::set<std::wstring> folders;
    /// Path to content.
    std::map<std::wstring, std::wstring> files;
};

} // namespace orvo::test
