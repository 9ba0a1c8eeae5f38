// Unpacking the stylesheet archive: names, enciphered entries, the image folder parameter and refusals.
#include "foundation/util/DesKeySchedule.h"
#include "reports/DiffsReport.h"
#include "reports/tests/ReportTestSupport.h"
#include "testsupport/FakeMessageService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::test::FakeMessageService;
using orvo::test::folderNames;
using orvo::test::readFile;
using orvo::test::ReportSettings;
using orvo::test::writeZip;

// Sixteen hexadecimal digits. scrambled() copies exactly 16 characters from here, so that count
// has to follow a change in length.
constexpr const char* kTestKey = "0123456789ABCDEF";

// Every test gets a temporary root that holds the archive and, beside it, the target folder S. An
// entry that climbed out of S would therefore show up in a listing of root.
class StylesheetArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(dir.path().toStdString());
        archive = root / "drhtml.zip";
        folder = root / "S";
        fs::create_directory(folder);
    }
    // Builds a new report for each call but hands it the fixture's keySchedule and messages, so a
    // schedule derived in one call outlives that report and shown messages add up over several
    // calls.
    bool prepare(ReportSettings& settings, int location = 0)
    {
        orvo::DiffsReport report({}, settings.settings(), keySchedule, {}, messages);
        return report.PrepareReportStylesheets(archive.wstring(), folder.wstring(), location);
    }
    // Enciphers with a local schedule made from kTestKey. The fixture's keySchedule stays
    // untouched, so tests can tell from it whether the report derived one itself.
    std::string scrambled(const std::string& text) const
    {
        const orvo::util::DesKeySchedule key(std::wstring(kTestKey, kTestKey + 16));
        return orvo::util::desScramble(text, key);
    }
    // The archive path in double quotes, as the expected messages quote it.
    std::wstring archiveText() const { return L"\"" + archive.wstring() + L"\""; }

    QTemporaryDir dir;
    fs::path root;
    fs::path archive;
    fs::path folder;
    // Null until a report has derived a schedule from the key in the settings.
    std::unique_ptr<orvo::util::DesKeySchedule> keySchedule;
    FakeMessageService messages;
};

// The suffix is matched by case: parameters.e is deciphered, while Report.E keeps its bytes
// although a key is set. Both end up with the suffix .xsl. Report.xsl and report.xsl must stay two
// files, so the test needs a file system that distinguishes case.
TEST_F(StylesheetArchiveTest, writesEveryEntryAsXslDecipheringOnlyLowerCaseE)
{
    ReportSettings settings(std::string("[DiffReporting]\nStylesheetKey=") + kTestKey +
                            "\nDiffReportWWWImages=https://example.invalid/img\n");
    const std::string reportText = "<xsl:stylesheet/>\n";
    const std::string upperE = "kept as it is, not deciphered";
    writeZip(archive,
             {{"parameters.e", scrambled("<p>%ImagesDir%</p>\n")}, {"report.xsl", reportText}, {"Report.E", upperE}});
    ASSERT_TRUE(prepare(settings, 1));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(folderNames(folder), (std::vector<std::string>{"Report.xsl", "parameters.xsl", "report.xsl"}));
    // The placeholder was enciphered too, so it can only be filled in after deciphering. Location
    // 1 takes the web address, and the missing final slash is added.
    EXPECT_EQ(readFile(folder / "parameters.xsl"), "<p>https://example.invalid/img/</p>\n");
    EXPECT_EQ(readFile(folder / "report.xsl"), reportText);
    EXPECT_EQ(readFile(folder / "Report.xsl"), upperE);
    ASSERT_NE(keySchedule, nullptr) << "the schedule is kept for the next report";
}

// The name becomes part of the test's name, so it may hold only letters and digits and must be
// unique. The size is the number of filler bytes in the entry.
struct RefusedCase {
    const char* name;
    std::string entry;
    std::size_t size;
};

class RefusedEntryTest : public StylesheetArchiveTest, public ::testing::WithParamInterface<RefusedCase> {};

// The acceptable report.xsl comes first in the archive and stays in the folder after the refusal:
// entries are written one by one and earlier ones are not taken back.
TEST_P(RefusedEntryTest, stopsTheReportAndWritesNothingOfTheEntry)
{
    ReportSettings settings;
    writeZip(archive, {{"report.xsl", "<x/>"}, {GetParam().entry, std::string(GetParam().size, 'a')}});
    messages.expect(orvo::mbOK);
    EXPECT_FALSE(prepare(settings));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, L"Zip archive " + archiveText() + L" holds an entry that cannot be used: \"" +
                                            std::wstring(GetParam().entry.begin(), GetParam().entry.end()) + L"\".");
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    // For ../x.xsl, a file written outside S would land here, next to the archive.
    EXPECT_EQ(folderNames(root), (std::vector<std::string>{"S/", "drhtml.zip"}));
    EXPECT_EQ(folderNames(folder), (std::vector<std::string>{"report.xsl"}));
}

// The 4-byte entries are refused for their names alone. The last has an acceptable name but (16 <<
// 20) + 1 = 16777217 bytes, one more than 16 MiB.
INSTANTIATE_TEST_SUITE_P(Entries, RefusedEntryTest,
                         ::testing::Values(RefusedCase{"parentFolder", "../x.xsl", 4},
                                           RefusedCase{"subFolder", "a/b.xsl", 4},
                                           RefusedCase{"absolute", "/abs.xsl", 4},
                                           RefusedCase{"backslash", "..\\x.xsl", 4}, RefusedCase{"hidden", ".x.xsl", 4},
                                           RefusedCase{"overSixteenMiB", "big.xsl", (std::size_t{16} << 20) + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both states give the same message. The first pass runs before any archive exists; the second
// writes a zip end record alone, 4 signature bytes and 18 zeros, which is a valid archive without
// entries. Messages are not cleared between passes, hence back() inside the loop and two in total
// after it.
TEST_F(StylesheetArchiveTest, aMissingOrEmptyArchiveIsReported)
{
    ReportSettings settings;
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty" : "missing");
        if (exists)
            orvo::test::writeFile(archive, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        messages.expect(orvo::mbOK);
        EXPECT_FALSE(prepare(settings));
        EXPECT_EQ(messages.shown().back().text, L"Zip archive " + archiveText() + L" not found or empty.");
    }
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(StylesheetArchiveTest, anEncipheredEntryNeedsAWellFormedKey)
{
    // Enciphered with a good key, so both failures below come from the settings and not from the
    // entry.
    writeZip(archive, {{"parameters.e", scrambled("%ImagesDir%")}});
    {
        ReportSettings settings;
        messages.expect(orvo::mbOK);
        EXPECT_FALSE(prepare(settings));
        EXPECT_EQ(messages.shown().back().text, L"The stylesheet archive " + archiveText() +
                                                    L" holds enciphered entries, but no stylesheet key is set.");
    }
    {
        // The right length, but the last digit Z is not hexadecimal.
        ReportSettings settings("[DiffReporting]\nStylesheetKey=0123456789ABCDEZ\n");
        messages.expect(orvo::mbOK);
        EXPECT_FALSE(prepare(settings));
        EXPECT_EQ(messages.shown().back().helpContext, 501);
        EXPECT_NE(messages.shown().back().text.find(L"hexadecimal"), std::wstring::npos)
            << "the schedule's own message";
    }
    // Neither failure may leave a schedule behind, which a later report would otherwise take for a
    // usable one.
    EXPECT_EQ(keySchedule, nullptr);
    EXPECT_TRUE(folderNames(folder).empty());
}

// ini is the complete settings text; an empty one leaves the defaults in force.
struct ImagesDirCase {
    const char* name;
    std::string ini;
    int location;
    std::string expected;
};

class ImagesDirTest : public StylesheetArchiveTest, public ::testing::WithParamInterface<ImagesDirCase> {};

// The entry has a plain .xsl name, so the placeholder is filled in without any key. The doubled
// percent sign must come out as a single one.
TEST_P(ImagesDirTest, fillsTheParameterStylesheetForTheLocation)
{
    ReportSettings settings(GetParam().ini);
    writeZip(archive, {{"parameters.xsl", "<v>%ImagesDir%</v> 100%%"}});
    ASSERT_TRUE(prepare(settings, GetParam().location));
    EXPECT_EQ(readFile(folder / "parameters.xsl"), "<v>" + GetParam().expected + "</v> 100%");
}

// Location 0 gives a file URL, 1 the web address, 2 nothing and 3 a subfolder, which is images/
// unless set. A missing final slash is added, but an empty value stays empty. Escaping differs:
// the local path turns a blank into %20 and angle brackets into %3C and %3E, while the subfolder
// turns angle brackets into entities. The ampersand becomes an entity in both.
INSTANTIATE_TEST_SUITE_P(
    Locations, ImagesDirTest,
    ::testing::Values(
        ImagesDirCase{"installationFolder", "[DiffReporting]\nDiffReportLocalImages=/opt/orvo/Images/DiffReport/\n", 0,
                      "file:///opt/orvo/Images/DiffReport/"},
        ImagesDirCase{"installationFolderHoldingAnAmpersand", "[DiffReporting]\nDiffReportLocalImages=/opt/a&b <c>\n",
                      0, "file:///opt/a&amp;b%20%3Cc%3E/"},
        ImagesDirCase{"webSiteUnsetByDefault", "", 1, ""},
        ImagesDirCase{"webSite", "[DiffReporting]\nDiffReportWWWImages=https://example.invalid/images/\n", 1,
                      "https://example.invalid/images/"},
        ImagesDirCase{"webSiteWithoutSlash", "[DiffReporting]\nDiffReportWWWImages=https://example.invalid/img\n", 1,
                      "https://example.invalid/img/"},
        ImagesDirCase{"reportFolder", "", 2, ""}, ImagesDirCase{"imagesSubfolder", "", 3, "images/"},
        ImagesDirCase{"imagesSubfolderHoldingMarkup", "[DiffReporting]\nDiffReportImagesSubfolder=a&b<c>\n", 3,
                      "a&amp;b&lt;c&gt;/"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
