#include "app/PrivateTempFolder.h"

#include "app/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orvo {

PrivateTempFolder::~PrivateTempFolder()
{
    remove();
}

bool PrivateTempFolder::create(const std::wstring& prefix)
{
    remove();
    std::string pattern = toLocalPath(prefix) + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(buffer.data()) == nullptr)
        return false;
    // The unique part is six ASCII characters.
    const std::string made(buffer.data());
    path_ = prefix + std::wstring(made.end() - 6, made.end());
    return true;
}

std::wstring PrivateTempFolder::file(const std::wstring& name) const
{
    return path_ + L"/" + name;
}

void PrivateTempFolder::remove() noexcept
{
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(toLocalPath(path_)), ignored);
    path_.clear();
}

} // namespace orvo
