// The system's environment, file system and (absent) Oracle registry.
#include "app/Environment.h"
#include "app/FileSystem.h"
#include "app/RegistryLookup.h"
#include "foundation/util/PathText.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace orvo {

namespace {

std::filesystem::path toPath(const std::wstring& path)
{
    return util::toPath(path);
}

class SystemEnvironment : public Environment {
public:
    bool get(const std::wstring& name, std::wstring& value) const override
    {
        // A variable that is set but empty still returns true, with an empty value; only an unset
        // one returns false, and then value keeps what it held.
        const char* text = std::getenv(QString::fromStdWString(name).toStdString().c_str());
        if (text == nullptr)
            return false;
        value = QString::fromLocal8Bit(text).toStdWString();
        return true;
    }
};

class SystemFileSystem : public FileSystem {
public:
    bool isDirectory(const std::wstring& path) const override
    {
        std::error_code error;
        // The error_code overload makes a missing or unreadable path answer false where the other
        // overload would throw. The error itself is dropped, so callers cannot tell the two apart.
        return !path.empty() && std::filesystem::is_directory(toPath(path), error);
    }
    bool isFile(const std::wstring& path) const override
    {
        std::error_code error;
        return !path.empty() && std::filesystem::is_regular_file(toPath(path), error);
    }
    std::wstring readFirstLine(const std::wstring& path) const override
    {
        std::ifstream in(toPath(path), std::ios::binary);
        std::string line;
        // A file that cannot be opened and one with no content both give an empty string, the same
        // as a blank first line.
        if (!in || !std::getline(in, line))
            return {};
        // getline removes only the line feed, so a line stored as "abc\r\n" arrives as "abc\r" and
        // is cut to "abc" here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).toStdWString();
    }
};

// Every key counts as absent and every string as empty, so callers get a working object and need
// no null check.
class NoRegistry : public RegistryLookup {
public:
    bool keyExists(const std::wstring&) const override { return false; }
    std::wstring readString(const std::wstring&, const std::wstring&) const override { return {}; }
};

} // namespace

std::unique_ptr<Environment> Environment::system()
{
    return std::make_unique<SystemEnvironment>();
}

std::unique_ptr<FileSystem> FileSystem::system()
{
    return std::make_unique<SystemFileSystem>();
}

std::unique_ptr<RegistryLookup> RegistryLookup::system()
{
    return std::make_unique<NoRegistry>();
}

} // namespace orvo
