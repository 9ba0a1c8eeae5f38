/*
 * Gives the tests a temporary folder of their own and the text forms in which they compare files.
 * Entry names and file bytes come out as plain strings, and bytesOfListing undoes hexListing, so a
 * listing can be compared as text or turned back into bytes.
 */
#include "TestFiles.h"

#include "testsupport/TestData.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace odx::test {

ScratchFolder::ScratchFolder()
{
    std::random_device random;
    // The process id and a random number keep the folders of parallel runs apart.
    path_ = std::filesystem::temp_directory_path() /
            ("orvo-sync-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::wstring ScratchFolder::file(const std::string& name) const
{
    const std::string path = (path_ / name).string();
    // Each char becomes one wide character, so the path comes out right for ASCII only.
    return std::wstring(path.begin(), path.end());
}

std::string ScratchFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string result;
    for (const auto& name : names)
        result += name + "\n";
    return result;
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string hexListing(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string result;
    for (std::size_t idx = 0; idx < bytes.size(); ++idx) {
        const auto byte = static_cast<unsigned char>(bytes[idx]);
        if (idx % 16 != 0)
            result += ' ';
        result += kDigits[byte >> 4];
        result += kDigits[byte & 0xF];
        // For 17 bytes the line feed follows indexes 15 and 16; empty input gives no line at all.
        if (idx % 16 == 15 || idx + 1 == bytes.size())
            result += '\n';
    }
    return result;
}

std::string bytesOfListing(const std::string& listing)
{
    std::istringstream in(listing);
    std::string result;
    std::string pair;
    while (in >> pair)
        result += static_cast<char>(std::stoi(pair, nullptr, 16));
    return result;
}

std::string golden(const std::string& name)
{
    return orvo::testsupport::readTestFile(name);
}

} // namespace odx::test
