// Temporary names, unique files and folders, text files, sizes and their display.
#include "app/FileUtils.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::wstring wide(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string()).toStdWString();
}

// Reads the raw bytes, so that byte marks and line ends can be compared exactly. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FormatByteSize, roundsUpToWholeKilobytesAndMegabytes)
{
    struct Case {
        std::int64_t size;
        const wchar_t* text;
    };
    // The unit is chosen from the size before rounding: 1048575 is below a megabyte and rounds up
    // to 1024 KB, while one byte more gives 1 MB. Megabytes are the largest unit, so 5368709120
    // shows as 5120 MB, and a negative size stays in bytes.
    for (const Case& test : {Case{0, L"0 bytes"}, Case{1023, L"1023 bytes"}, Case{1024, L"1 KB"}, Case{1025, L"2 KB"},
                             Case{1048575, L"1024 KB"}, Case{1048576, L"1 MB"}, Case{1048577, L"2 MB"},
                             Case{-5, L"-5 bytes"}, Case{5368709120LL, L"5120 MB"}})
        EXPECT_EQ(orvo::FormatByteSize(test.size), test.text) << test.size;
    // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit
    // the signed type before the minus sign is applied.
    EXPECT_EQ(orvo::FormatInt64(-9223372036854775807LL - 1), L"-9223372036854775808");
}

TEST(MakeFileUrl, givesAFileUrlOfTheLocalPath)
{
    EXPECT_EQ(orvo::MakeFileUrl(L"/x/y.htm"), L"file:///x/y.htm");
    EXPECT_EQ(orvo::MakeFileUrl(L"/a b/c.htm"), L"file:///a%20b/c.htm");
}

TEST(UpperCaseKey, changesOnlyLowerCaseAsciiLetters)
{
    for (const auto& [in, out] :
         {std::pair{L'a', L'A'}, {L'z', L'Z'}, {L'A', L'A'}, {L'1', L'1'}, {L'\u00E4', L'\u00E4'}}) {
        wchar_t key = in;
        orvo::UpperCaseKey(key);
        EXPECT_EQ(key, out);
    }
}

TEST(MakeTempFileName, joinsFolderPrefixAndTheNumbersLowBitsInHexadecimal)
{
    std::wstring name;
    // The prefix is cut to three characters, and the number that was used is returned.
    EXPECT_EQ(orvo::MakeTempFileName(L"/tmp/x", L"abcd", 0x12AB, name), 0x12ABu);
    EXPECT_EQ(name, L"/tmp/x/abc12AB.TMP");
    // Only the low 16 bits go into the name, without padding: 0x1000F becomes F. A null prefix
    // gives a tilde, and the folder's own trailing slash is not doubled.
    orvo::MakeTempFileName(L"/tmp/x/", nullptr, 0x1000F, name);
    EXPECT_EQ(name, L"/tmp/x/~F.TMP");
}

TEST(WriteTextFile, writesTheMarkAndTheTextExactly)
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "t.txt";
    // The mark is written even when the text is empty. The next call replaces the file, so nothing
    // of the mark remains.
    ASSERT_TRUE(orvo::WriteTextFile(wide(file), std::string(), true));
    EXPECT_EQ(contents(file), "\xEF\xBB\xBF");
    ASSERT_TRUE(orvo::WriteTextFile(wide(file), std::wstring(L"\u00E9\n"), false));
    EXPECT_EQ(contents(file), "\xC3\xA9\n");
    // A path below a regular file cannot be opened, which makes the failure independent of the
    // user's rights.
    EXPECT_FALSE(orvo::WriteTextFile(wide(file / "below a file"), std::string("x"), false));
    EXPECT_FALSE(orvo::WriteFileText(-1, "x", false));
}

TEST(CreateUniqueFolder, takesTheNextFreeNumberAndNeverFollowsALink)
{
    QTemporaryDir dir;
    const std::filesystem::path parent = dir.path().toStdString();
    // A folder holds number 1 and a file number 2, so either kind of entry makes a name count as
    // taken.
    std::filesystem::create_directory(parent / "~1.TMP");
    std::ofstream(parent / "~2.TMP") << "x";
    std::wstring folder;
    ASSERT_TRUE(orvo::CreateUniqueFolder(wide(parent), folder));
    EXPECT_EQ(folder, wide(parent / "~3.TMP"));
    struct stat info {};
    ASSERT_EQ(::stat((parent / "~3.TMP").c_str(), &info), 0);
    // The new folder is open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link planted at the next name, pointing at a folder elsewhere: the name after it is taken.
    const std::filesystem::path elsewhere = parent / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, parent / "~4.TMP");
    ASSERT_TRUE(orvo::CreateUniqueFolder(wide(parent), folder));
    EXPECT_EQ(folder, wide(parent / "~5.TMP"));
    EXPECT_TRUE(std::filesystem::is_symlink(parent / "~4.TMP"));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST(CreateUniqueFileName, createsTheFileExclusivelyAndSkipsALinkPlantedAtTheName)
{
    QTemporaryDir dir;
    const std::filesystem::path parent = dir.path().toStdString();
    std::ofstream(parent / "~1.snp") << "taken";
    // A dangling link: creating through it would make the file it points at.
    std::filesystem::create_symlink(parent / "target", parent / "~2.snp");
    std::wstring name;
    // On success the caller owns the open descriptor and has to close it; a negative value means
    // failure. Handing back the descriptor lets the caller write without opening the name a second
    // time.
    const int fd = orvo::CreateUniqueFileName(wide(parent), L"snp", name);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(name, wide(parent / "~3.snp"));
    EXPECT_TRUE(orvo::WriteFileText(fd, "data", true));
    ::close(fd);
    // The literal is in two pieces because a hexadecimal escape takes every hexadecimal digit that
    // follows it, and the d and a of "data" would be read as part of the last byte.
    EXPECT_EQ(contents(parent / "~3.snp"), "\xEF\xBB\xBF"
                                           "data");
    EXPECT_FALSE(std::filesystem::exists(parent / "target"));
    struct stat info {};
    ASSERT_EQ(::stat((parent / "~3.snp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A missing folder must end the search with a failure instead of trying number after number.
    EXPECT_LT(orvo::CreateUniqueFileName(wide(parent / "missing"), L"snp", name), 0);
}

TEST(GetTempFolder, withMustExistFailsForARemovedFolder)
{
    std::wstring folder;
    ASSERT_TRUE(orvo::GetTempFolder(folder, true));
    EXPECT_EQ(folder.back(), L'/');
    std::string removed;
    {
        // The folder is deleted at the end of this block, which leaves a path that was valid a
        // moment ago and no longer exists.
        QTemporaryDir dir;
        removed = dir.path().toStdString();
    }
    const char* saved = std::getenv("TMPDIR");
    // Copied at once, because setenv may invalidate the text that getenv returned. Afterwards the
    // pointer is only tested for null.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("TMPDIR", removed.c_str(), 1);
    std::wstring missing = L"unchanged";
    EXPECT_FALSE(orvo::GetTempFolder(missing, true));
    // A failed call leaves the caller's string as it was.
    EXPECT_EQ(missing, L"unchanged");
    EXPECT_TRUE(orvo::GetTempFolder(missing, false));
    // Puts the environment back for later tests in the same process, and keeps an unset variable
    // apart from an empty one.
    if (saved != nullptr)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(GetFileSizeByName, measuresASparseThreeGibibyteFileAndGivesZeroForAMissingOne)
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "sparse";
    {
        std::ofstream(file) << "";
    }
    // 3221225472 bytes is more than a signed 32-bit number can hold. Resizing extends the file
    // without writing its data, so the test needs next to no disk space on file systems with
    // sparse files.
    const std::int64_t size = 3LL * 1024 * 1024 * 1024;
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size));
    EXPECT_EQ(orvo::GetFileSizeByName(wide(file)), size);
    EXPECT_EQ(orvo::GetFileSizeByName(wide(file) + L".missing"), 0);
}

TEST(StreamLength, measuresAndKeepsThePosition)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fputs("hello world", stream);
    // The position is moved away from both ends, so that a measurement that leaves the stream at
    // its start or end would be noticed.
    std::fseek(stream, 3, SEEK_SET);
    EXPECT_EQ(orvo::StreamLength(stream), 11);
    EXPECT_EQ(std::ftell(stream), 3);
    std::fclose(stream);
}

} // namespace
