/*
 * Joins a caller's folder and file name into one path, which the reader then opens to load the
 * whole file into memory.
 */
#include "testsupport/TestData.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvo::testsupport {

std::filesystem::path testDataPathIn(std::string_view folder, std::string_view name)
{
    // An absolute name discards the folder: "data" with "/tmp/a.xml" gives "/tmp/a.xml".
    return std::filesystem::path(std::string(folder)) / std::filesystem::path(std::string(name));
}

std::string readTestFileIn(std::string_view folder, std::string_view name)
{
    const std::filesystem::path path = testDataPathIn(folder, name);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read test data " + path.string());
    // An empty file gives an empty string, not an exception.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace orvo::testsupport
