// Test data of the suite being built: files below its tests/data folder, found from any working folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::testsupport {

std::filesystem::path testDataPathIn(std::string_view folder, std::string_view name);
/// The file's bytes as they stand; throws std::runtime_error naming the path when it cannot be read.
std::string readTestFileIn(std::string_view folder, std::string_view name);

// orvo_add_tests defines ORVO_TEST_DATA_DIR for every test executable.
#ifdef ORVO_TEST_DATA_DIR
/// `name` relative to the suite's data folder ("xml/catalog.xml").
inline std::filesystem::path testDataPath(std::string_view name)
{
    return testDataPathIn(ORVO_TEST_DATA_DIR, name);
}

inline std::string readTestFile(std::string_view name)
{
    return readTestFileIn(ORVO_TEST_DATA_DIR, name);
}
#endif

} // namespace orvo::testsupport
