/*
 * Tests that a file is replaced whole or left as it was. A table of cases drives
 * writeFileAtomically: each row prepares a folder, writes under a fixed umask and, where asked, a
 * held fault, then compares the error, the folder's names, and the target's bytes and mode.
 * Separate tests cover an uncommitted file, a file made elsewhere and a pair committed together.
 * Listing the folder is what shows temporary files left behind.
 */
#include "foundation/util/AtomicFile.h"
#include "testsupport/FileFaults.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::util::AtomicFile;
using orvo::util::AtomicFileOptions;
using orvo::util::FileMode;

// A file that cannot be opened reads as empty text, which the row with a kept dangling link
// expects.
std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& file, const std::string& bytes, unsigned mode = 0644)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are written
    // before the mode changes. Setting the mode afterwards makes it independent of the umask.
    std::ofstream(file, std::ios::binary) << bytes;
    fs::permissions(file, fs::perms(mode));
}

// Follows links and keeps the permission bits alone. A missing file or a dangling link gives 0.
unsigned modeOf(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to compare with a fixed
    // list.
    std::sort(found.begin(), found.end());
    return found;
}

/// While alive, the process's umask is the given one.
class Umask {
public:
    // umask returns the mask it replaces, which the destructor puts back. The mask belongs to the
    // whole process, so a copy would restore it a second time.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

const std::string kOld = "old text\n";
// 64 KiB, well above the 4 KiB size limit, so that a limited write fails after some bytes have
// gone out. The table below copies both strings and must stay after them.
const std::string kNew = std::string(64 * 1024, 'n');

// One row of the table. The two flags at the end default to false, so most rows leave them out.
struct ReplaceCase {
    const char* name;
    /// Makes what lies at `target` (and beside it) before the write.
    std::function<void(const fs::path& folder, const fs::path& target)> before;
    AtomicFileOptions options;
    /// The error number the write ends with, 0 for success.
    int error;
    /// The target's bytes and mode after the write, read through any link.
    std::string after;
    unsigned mode;
    /// The folder's names after the write.
    std::vector<std::string> names;
    /// Faults held while writing: a file size limit of 4 KiB, file permissions holding also for root.
    bool sizeLimit = false;
    bool permissionsHold = false;
};

AtomicFileOptions ownerOnly(bool neverReplace = false)
{
    AtomicFileOptions options;
    options.mode = FileMode::OwnerOnly;
    options.sync = true;
    options.neverReplace = neverReplace;
    return options;
}

AtomicFileOptions neverReplace()
{
    AtomicFileOptions options;
    options.neverReplace = true;
    return options;
}

const auto kNothing = [](const fs::path&, const fs::path&) {};
const auto kOldFile = [](const fs::path&, const fs::path& target) { write(target, kOld, 0640); };

// The modes follow from the umask 027 used in the test: a plain new file gets 0666 without those
// bits, 0640, and an owner-only file 0600. A row whose write fails expects the old bytes and mode.
const ReplaceCase kReplaceCases[] = {
    {"newFileTakesTheUmask", kNothing, {}, 0, kNew, 0640, {"t.txt"}},
    {"newOwnerOnlyFileIsPrivate", kNothing, ownerOnly(), 0, kNew, 0600, {"t.txt"}},
    {"replacementKeepsTheOldMode", kOldFile, {}, 0, kNew, 0640, {"t.txt"}},
    {"ownerOnlyReplacementNarrowsTheMode", kOldFile, ownerOnly(), 0, kNew, 0600, {"t.txt"}},
    {"failurePartWayKeepsTheOldFile", kOldFile, {}, EFBIG, kOld, 0640, {"t.txt"}, true},
    {"readOnlyFolderKeepsTheOldFile",
     [](const fs::path& folder, const fs::path& target) {
         // The file is written while the folder still allows it. Mode 0555 then lets the folder be
         // listed but no entry be made or renamed in it.
         write(target, kOld, 0640);
         fs::permissions(folder, fs::perms(0555));
     },
     {},
     EACCES,
     kOld,
     0640,
     {"t.txt"},
     false,
     true},
    {"readOnlyFileIsNotReplaced",
     [](const fs::path&, const fs::path& target) { write(target, kOld, 0444); },
     {},
     EACCES,
     kOld,
     0444,
     {"t.txt"},
     false,
     true},
    {"linkToAFileReplacesTheFileAndKeepsTheLink",
     [](const fs::path& folder, const fs::path& target) {
         // The link's relative target is resolved from the link's own folder. Both names must
         // remain, and the new bytes are read through the link.
         write(folder / "real.txt", kOld, 0640);
         fs::create_symlink("real.txt", target);
     },
     {},
     0,
     kNew,
     0640,
     {"real.txt", "t.txt"}},
    {"danglingLinkIsReplacedNotFollowed",
     [](const fs::path& folder, const fs::path& target) { fs::create_symlink(folder / "missing.txt", target); },
     {},
     0,
     kNew,
     0640,
     {"t.txt"}},
    {"folderIsRefused",
     [](const fs::path&, const fs::path& target) { fs::create_directory(target); },
     {},
     EISDIR,
     "",
     0,
     {"t.txt"}},
    {"neverReplaceCreatesANewFile", kNothing, ownerOnly(true), 0, kNew, 0600, {"t.txt"}},
    {"neverReplaceKeepsAnExistingFile", kOldFile, neverReplace(), EEXIST, kOld, 0640, {"t.txt"}},
    {"neverReplaceKeepsALinkAndCreatesNothingThroughIt",
     [](const fs::path& folder, const fs::path& target) { fs::create_symlink(folder / "missing.txt", target); },
     neverReplace(),
     EEXIST,
     "",
     0,
     {"t.txt"}},
};

class AtomicFileReplace : public ::testing::TestWithParam<ReplaceCase> {};

// The target is prepared before the umask and the faults begin, so they act on the write under
// test alone.
TEST_P(AtomicFileReplace, writesTheWholeFileOrLeavesTheTargetAsItWas)
{
    const ReplaceCase& test = GetParam();
    orvo::testsupport::TempFolder temp("orvo-atomic");
    const fs::path folder = temp / "f";
    fs::create_directory(folder);
    const fs::path target = folder / "t.txt";
    test.before(folder, target);
    int error = 0;
    {
        // This block ends before the checks, so the limit, the permissions and the umask are
        // lifted, in that order, before files are read again.
        const Umask mask(027);
        std::unique_ptr<orvo::testsupport::PermissionsHold> hold;
        if (test.permissionsHold)
            hold = std::make_unique<orvo::testsupport::PermissionsHold>();
        std::unique_ptr<orvo::testsupport::FileSizeLimit> limit;
        if (test.sizeLimit)
            limit = std::make_unique<orvo::testsupport::FileSizeLimit>(4096);
        error = orvo::util::writeFileAtomically(target.string(), kNew, test.options);
    }
    // Undoes the 0555 of the read-only row, so that entries can be removed from the folder again.
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(error, test.error);
    EXPECT_EQ(names(folder), test.names);
    // A target that is a folder has no bytes to compare. is_directory follows links, so a dangling
    // link is still checked, as empty text with mode 0.
    if (!fs::is_directory(target)) {
        EXPECT_EQ(read(target), test.after);
        EXPECT_EQ(modeOf(target), test.mode);
    }
}

// The row's name becomes part of the test's name, so names must be unique and hold letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileReplace, ::testing::ValuesIn(kReplaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

TEST(AtomicFile, anUncommittedFileLeavesTheTargetAndNothingBeside)
{
    orvo::testsupport::TempFolder temp("orvo-atomic");
    const fs::path target = temp / "t.txt";
    write(target, kOld, 0640);
    {
        AtomicFile file;
        ASSERT_TRUE(file.open(target.string()));
        ASSERT_TRUE(file.write(kNew));
        EXPECT_EQ(read(target), kOld);
        // The second name is the new file under way, which lies beside the target until it is
        // committed or dropped.
        EXPECT_EQ(names(temp.path()).size(), 2u);
    }
    // The block's end destroyed the file without a commit, which must remove the file under way
    // and leave the old text.
    EXPECT_EQ(read(target), kOld);
    EXPECT_EQ(names(temp.path()), std::vector<std::string>{"t.txt"});
}

TEST(AtomicFile, aFileMadeElsewhereIsPutInPlaceWithTheTargetsMode)
{
    orvo::testsupport::TempFolder temp("orvo-atomic");
    const fs::path target = temp / "t.zip";
    write(target, kOld, 0640);
    // The mode 0644 differs from the target's 0640 on purpose: the check below can then tell whose
    // mode the result has.
    write(temp / "made", kNew, 0644);
    EXPECT_EQ(AtomicFile::replaceWith((temp / "made").string(), target.string()), 0);
    EXPECT_EQ(read(target), kNew);
    EXPECT_EQ(modeOf(target), 0640u);
    // The made file is gone under its own name, as it was moved into place.
    EXPECT_EQ(names(temp.path()), std::vector<std::string>{"t.zip"});

    // A refused target removes the made file too.
    write(temp / "made", kNew, 0644);
    fs::create_directory(temp / "folder");
    EXPECT_EQ(AtomicFile::replaceWith((temp / "made").string(), (temp / "folder").string()), EISDIR);
    EXPECT_EQ(names(temp.path()), (std::vector<std::string>{"folder", "t.zip"}));
}

// A pair is put in place whole: when the second rename fails, the first target gets its old file back, or goes
// again when it had none.
TEST(AtomicFile, aPairWhoseSecondRenameFailsLeavesTheFirstTargetAsItWas)
{
    // Two rounds, as undoing differs: with an old file its bytes and mode must come back, and
    // without one the new file must go.
    for (const bool firstExisted : {true, false}) {
        orvo::testsupport::TempFolder temp("orvo-atomic");
        if (firstExisted)
            write(temp / "pre.sql", kOld, 0640);
        AtomicFile first;
        AtomicFile second;
        ASSERT_TRUE(first.open((temp / "pre.sql").string()));
        ASSERT_TRUE(second.open((temp / "post.sql").string()));
        ASSERT_TRUE(first.write(kNew));
        ASSERT_TRUE(second.write(kNew));
        // A folder in the second's way, holding a file, makes its rename fail.
        fs::create_directory(temp / "post.sql");
        write(temp / "post.sql" / "in the way", "");
        EXPECT_EQ(AtomicFile::commitTogether(first, second), EISDIR);
        if (firstExisted) {
            EXPECT_EQ(read(temp / "pre.sql"), kOld);
            EXPECT_EQ(modeOf(temp / "pre.sql"), 0640u);
            // No other names may remain, so neither the files under way nor a kept copy of the old
            // file is left.
            EXPECT_EQ(names(temp.path()), (std::vector<std::string>{"post.sql", "pre.sql"}));
        } else {
            EXPECT_EQ(names(temp.path()), std::vector<std::string>{"post.sql"});
        }
    }
}

TEST(AtomicFile, aPairIsPutInPlaceTogether)
{
    // The first target exists and the second does not, so one commit covers both a replacement and
    // a new file.
    orvo::testsupport::TempFolder temp("orvo-atomic");
    write(temp / "pre.sql", kOld, 0640);
    AtomicFile first;
    AtomicFile second;
    ASSERT_TRUE(first.open((temp / "pre.sql").string()));
    ASSERT_TRUE(second.open((temp / "post.sql").string()));
    ASSERT_TRUE(first.write("pre"));
    ASSERT_TRUE(second.write("post"));
    EXPECT_EQ(AtomicFile::commitTogether(first, second), 0);
    EXPECT_EQ(read(temp / "pre.sql"), "pre");
    EXPECT_EQ(read(temp / "post.sql"), "post");
    EXPECT_EQ(names(temp.path()), (std::vector<std::string>{"post.sql", "pre.sql"}));
}

} // namespace
