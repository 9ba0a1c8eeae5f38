// File names between wide text and the system's bytes, under the "C" locale a plain shell gives.
#include "foundation/util/PathText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using orvo::util::fromGenericPath;
using orvo::util::fromPath;
using orvo::util::pathBytes;
using orvo::util::toPath;

// The locale belongs to the whole process, so the fixture switches to "C" for one test and puts
// the former setting back afterwards.
class PathTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because the next `setlocale` call may overwrite the text that the
        // returned pointer refers to.
        saved_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

struct NameCase {
    const char* name;
    std::wstring wide;
    std::string bytes;
};

// The expected bytes are spelt out, so an error that cancels itself on the way there and back
// still shows. U+00E9, for example, must become C3 A9.
TEST_F(PathTextTest, convertsEveryNameThroughUtf8WhateverTheLocale)
{
    const NameCase cases[] = {
        {"ascii", L"/tmp/reports/hr.zip", "/tmp/reports/hr.zip"},
        {"accented", L"/home/jos\u00E9/My Reports \u00E9/hr.zip", "/home/jos\xC3\xA9/My Reports \xC3\xA9/hr.zip"},
        {"cjk", L"\u6771\u4EAC/hr.snp", "\xE6\x9D\xB1\xE4\xBA\xAC/hr.snp"},
        {"outsideTheBasicPlane", L"a\U0001F600/b", "a\xF0\x9F\x98\x80/b"},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(pathBytes(test.wide), test.bytes);
        EXPECT_EQ(toPath(test.wide).native(), test.bytes);
        EXPECT_EQ(fromPath(toPath(test.wide)), test.wide);
        EXPECT_EQ(fromGenericPath(toPath(test.wide)), test.wide);
    }
}

// Both directions put U+FFFD in place of what they cannot convert, which in UTF-8 is EF BF BD.
// Such a name does not survive a round trip.
TEST_F(PathTextTest, replacesWhatNoUtf8NameCanHold)
{
    // A lone surrogate has no UTF-8 form; a byte that is not UTF-8 has no wide one.
    EXPECT_EQ(pathBytes(std::wstring(L"a") + wchar_t(0xD800)), "a\xEF\xBF\xBD");
    EXPECT_EQ(fromPath(std::filesystem::path("a\xFF")), L"a\uFFFD");
}

TEST_F(PathTextTest, namesAFileThatTheSystemFindsByItsUtf8Name)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("orvo-pathtext-" + std::to_string(::getpid()));
    const std::wstring folder = fromPath(root) + L"/My Reports \u00E9 \u6771\u4EAC \U0001F600";
    // `create_directories` returns true only if it made a new directory, so one left over under
    // the same name fails here.
    ASSERT_TRUE(std::filesystem::create_directories(toPath(folder)));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // lookup.
    std::ofstream(toPath(folder + L"/hr.snp")) << "x";
    // Looks the file up by literal bytes, without `toPath`, to confirm the name that the system
    // really stored.
    EXPECT_TRUE(std::filesystem::is_regular_file(
        root / "My Reports \xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80" / "hr.snp"));
    std::filesystem::remove_all(root);
}

} // namespace
