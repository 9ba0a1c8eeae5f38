// The start-up clean-up of failed differences reports: what it removes and what it leaves alone.
#include "reports/DiffsReportLeftovers.h"

#include "app/FolderMark.h"
#include "reports/tests/ReportTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::test::folderNames;
using orvo::test::writeFile;

const std::string kDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<?xml-stylesheet type=\"text/xsl\" href=\"report.xsl\"?>\n"
                              "<database-differences report-timestamp=\"2000-01-01\">\n";

class DiffsReportLeftovers : public ::testing::Test {
protected:
    DiffsReportLeftovers() : root(dir.path().toStdString())
    {
        // The program started a little after the entries were made, before the young ones were.
        std::timespec_get(&now, TIME_UTC);
        now.tv_sec += 30;
    }

    void file(const std::string& name, const std::string& bytes, mode_t mode = 0600) const
    {
        writeFile(root / name, bytes);
        ::chmod((root / name).c_str(), mode);
    }
    /// A folder as the report makes it (marked), or with `marked` false as a user may.
    void folder(const std::string& name, const std::vector<std::string>& files, mode_t mode = 0700,
                bool marked = true) const
    {
        // A folder made again keeps its mark.
        if (fs::create_directory(root / name) && marked) {
            ASSERT_TRUE(orvo::MarkFolder((root / name).string()));
        }
        for (const std::string& entry : files)
            writeFile(root / name / entry, "<xsl:stylesheet/>");
        ::chmod((root / name).c_str(), mode);
    }
    /// Changed after the program started.
    void young(const std::string& name) const
    {
        const struct timespec times[2] = {{now.tv_sec + 30, 0}, {now.tv_sec + 30, 0}};
        ::utimensat(AT_FDCWD, (root / name).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    void cleanUp(bool keepXml = false, bool keepFolder = false) const
    {
        orvo::removeDiffsReportLeftovers(QString::fromStdString(root.string() + "/").toStdWString(), keepXml,
                                         keepFolder, now);
    }

    QTemporaryDir dir;
    fs::path root;
    std::timespec now{};
};

TEST_F(DiffsReportLeftovers, removesOnlyTheReportsOwnFilesAndFoldersOfEarlierRuns)
{
    // Removed: intermediate files, empty or a differences document (with a byte order mark too), and
    // stylesheet folders, empty or holding .xsl files.
    file("~1.TMP", "");
    file("~2A.TMP", kDocument);
    file("~FFFF.TMP", "\xEF\xBB\xBF" + kDocument);
    folder("~3.TMP", {});
    folder("~4B.TMP", {"report.xsl", "parameters.xsl"});
    // Kept: other names, other contents, other modes, a link, a sub-folder, young entries.
    file("~10000.TMP", kDocument);
    file("~a.TMP", kDocument);
    file("~5.tmp", kDocument);
    file("x5.TMP", kDocument);
    file("~6.TMP", "<?xml version=\"1.0\"?>\n<notes/>\n");
    file("~7.TMP", kDocument, 0644);
    file("~8.TMP", kDocument);
    young("~8.TMP");
    file("target.xml", kDocument);
    fs::create_symlink(root / "target.xml", root / "~9.TMP");
    folder("~C.TMP", {"report.xsl", "notes.txt"});
    folder("~D.TMP", {"report.xsl"}, 0755);
    folder("~E.TMP", {"report.xsl"});
    fs::create_directory(root / "~E.TMP" / "sub.xsl");
    folder("~F.TMP", {"report.xsl"});
    young("~F.TMP");
    // Rewritten in place: the folder's own time stays as it was.
    folder("~1F.TMP", {"report.xsl", "parameters.xsl"});
    young("~1F.TMP/parameters.xsl");
    fs::create_symlink(root / "~4B.TMP" / "report.xsl", root / "~4B.TMP" / "linked.txt");

    cleanUp();
    EXPECT_EQ(folderNames(root), (std::vector<std::string>{"target.xml", "x5.TMP", "~10000.TMP", "~1F.TMP/", "~4B.TMP/",
                                                           "~5.tmp", "~6.TMP", "~7.TMP", "~8.TMP", "~9.TMP", "~C.TMP/",
                                                           "~D.TMP/", "~E.TMP/", "~F.TMP/", "~a.TMP"}));

    fs::remove(root / "~4B.TMP" / "linked.txt");
    cleanUp();
    EXPECT_FALSE(fs::exists(root / "~4B.TMP"));
    EXPECT_TRUE(fs::exists(root / "target.xml"));
}

TEST_F(DiffsReportLeftovers, leavesWhatARunningReportHoldsAndWhatTheSettingsKeep)
{
    file("~1.TMP", kDocument);
    folder("~2.TMP", {"report.xsl"});
    const int held = ::open((root / "~1.TMP").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    cleanUp();
    EXPECT_EQ(folderNames(root), (std::vector<std::string>{"~1.TMP"}));
    ::close(held);

    folder("~2.TMP", {"report.xsl"});
    cleanUp(true, false);
    EXPECT_EQ(folderNames(root), (std::vector<std::string>{"~1.TMP"}));
    folder("~2.TMP", {"report.xsl"});
    cleanUp(false, true);
    EXPECT_EQ(folderNames(root), (std::vector<std::string>{"~2.TMP/"}));
    cleanUp(true, true);
    EXPECT_EQ(folderNames(root), (std::vector<std::string>{"~2.TMP/"}));
}

// A user's folder of a fitting name, a copy of the report's folder (its mark copied with it) and a folder whose
// mark is a link to a real one are kept with their files; only the report's own folder goes.
TEST_F(DiffsReportLeftovers, keepsFoldersWithoutTheirOwnMark)
{
    folder("~5.TMP", {"report.xsl"});
    folder("~6.TMP", {"mine.xsl"}, 0700, false);
    folder("~7.TMP", {"report.xsl"}, 0700, false);
    fs::copy_file(root / "~5.TMP" / std::string(orvo::kFolderMarkName),
                  root / "~7.TMP" / std::string(orvo::kFolderMarkName));
    folder("~8.TMP", {"report.xsl"}, 0700, false);
    fs::create_symlink(root / "~5.TMP" / std::string(orvo::kFolderMarkName),
                       root / "~8.TMP" / std::string(orvo::kFolderMarkName));
    cleanUp();
    EXPECT_EQ(folderNames(root), (std::vector<std::string>{"~6.TMP/", "~7.TMP/", "~8.TMP/"}));
    EXPECT_TRUE(fs::exists(root / "~6.TMP" / "mine.xsl"));
    EXPECT_TRUE(fs::exists(root / "~7.TMP" / "report.xsl"));
}

TEST_F(DiffsReportLeftovers, aMissingFolderIsNoError)
{
    orvo::removeDiffsReportLeftovers(L"/nonexistent-orvo-folder/", false, false, now);
}

} // namespace
