// Removing the unpacked stylesheets and copying the report's images.
#include "reports/ReportFolders.h"
#include "reports/tests/ReportTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using orvo::test::folderNames;
using orvo::test::readFile;
using orvo::test::writeFile;

TEST(DeleteFolder, removesPlainAndHiddenFilesThenTheFolder)
{
    QTemporaryDir root;
    const fs::path folder = fs::path(root.path().toStdString()) / "S";
    fs::create_directory(folder);
    writeFile(folder / "report.xsl", "x");
    // A listing that skips names with a leading dot would leave this file behind, and a folder
    // that is not empty cannot be removed.
    writeFile(folder / ".hidden", "x");
    EXPECT_TRUE(orvo::DeleteFolder(folder.wstring()));
    EXPECT_FALSE(fs::exists(folder));
}

TEST(DeleteFolder, removesSubFoldersTooAndLinksWithoutFollowingThem)
{
    QTemporaryDir root;
    const fs::path base(root.path().toStdString());
    const fs::path folder = base / "S";
    const fs::path outside = base / "outside";
    fs::create_directories(folder / "sub");
    fs::create_directory(outside);
    writeFile(folder / "sub" / "inner.xsl", "x");
    writeFile(folder / "a.xsl", "x");
    writeFile(outside / "kept.txt", "x");
    // The link lies inside the folder but leads out of it. Deleting through it would remove
    // kept.txt, so only the link itself may go.
    fs::create_directory_symlink(outside, folder / "link");
    EXPECT_TRUE(orvo::DeleteFolder(folder.wstring()));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(folderNames(outside), (std::vector<std::string>{"kept.txt"}));
}

TEST(DeleteFolder, failsForAMissingFolder)
{
    QTemporaryDir root;
    // A folder that does not exist is reported by the return value, not by an exception.
    EXPECT_FALSE(orvo::DeleteFolder((fs::path(root.path().toStdString()) / "none").wstring()));
}

TEST(CopyImageFiles, copiesGifFilesOnlyAndKeepsOnesAlreadyThere)
{
    QTemporaryDir root;
    const fs::path base(root.path().toStdString());
    const fs::path source = base / "source";
    const fs::path target = base / "target";
    // This is a folder whose name ends in ".gif": it passes a test of the extension alone, yet
    // must not be copied.
    fs::create_directories(source / "nested.gif");
    fs::create_directory(target);
    writeFile(source / "equiv.gif", "new equiv");
    writeFile(source / "extra.gif", "new extra");
    writeFile(source / "notes.txt", "text");
    writeFile(source / "picture.png", "png");
    // The target already has a file of this name with other bytes, which shows below whether the
    // copy overwrites.
    writeFile(target / "equiv.gif", "own equiv");
    // The source is given with a trailing slash and the target without one; both forms have to
    // work. Leaving an existing file alone still counts as success.
    EXPECT_TRUE(orvo::CopyImageFiles(source.wstring() + L"/", target.wstring()));
    EXPECT_EQ(folderNames(target), (std::vector<std::string>{"equiv.gif", "extra.gif"}));
    EXPECT_EQ(readFile(target / "equiv.gif"), "own equiv");
    EXPECT_EQ(readFile(target / "extra.gif"), "new extra");
}

} // namespace
