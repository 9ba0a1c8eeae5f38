// The differences report end to end: a fixture comparison through the shipped archive and xsltproc.
#include "reports/DiffsReport.h"
#include "app/TApplicationSettings.h"
#include "dbi/DateTime.h"
#include "dbi/Timestamp.h"
#include "delta/CompareOptions.h"
#include "delta/CompareOptionsFile.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "foundation/util/DesKeySchedule.h"
#include "reports/DiffsReportLeftovers.h"
#include "reports/ProcessRunner.h"
#include "reports/tests/ReportTestSupport.h"
#include "schema/Database.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/Screenshot.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <algorithm>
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

// One fixed instant for the report's time stamp, so that its HTML comes out byte for byte the same
// in each run and can be compared with the stored golden. The stamp is a function-local static
// because the inputs keep a pointer to it, which must stay valid as long as a test uses them.
const dbi::Timestamp& reportTimestamp()
{
    static const dbi::Timestamp stamp(dbi::DateTime(2451545, 32400, 0), 3600);
    return stamp;
}

// Each test gets its own comparison, output folder and temporary folder. A test first adjusts
// `inputs` and the settings, then calls makeReport, and afterwards looks at the messages, the
// progress positions, the output folder and what is left in the temporary folder.
class DiffsReportTest : public ::testing::Test {
protected:
    // The options go in before the comparison, which reads them. A failed assertion here makes the
    // framework skip the test body, so no test runs with a null delta.
    void SetUp() override
    {
        working = orvo::testsupport::readSnapshotFile(orvo::testsupport::testDataPath("fixture/working.xml"));
        reference = orvo::testsupport::readSnapshotFile(orvo::testsupport::testDataPath("fixture/reference.xml"));
        options.setCompareOptions(
            *orvo::delta::loadCompareOptionsFile(orvo::testsupport::testDataPath("fixture/options.xml")));
        delta = orvo::delta::DatabaseDelta::compare(nullptr, nullptr, working.get(), reference.get(), options);
        ASSERT_NE(delta, nullptr);
        outFolder = fs::path(out.path().toStdString());
        inputs.delta = delta.get();
        inputs.reportPath = (outFolder / "diffs.htm").wstring();
        inputs.imageLocation = static_cast<int>(orvo::ReportImageLocation::ImagesSubfolder);
        inputs.reportTimestamp = &reportTimestamp();
    }

    // Builds a new report object for each call and destroys it on return, so whatever the object
    // holds is released before the test looks at the result. An empty runner leaves the report's
    // own way of starting the processor in place. Positions are appended and not cleared between
    // calls, so a test that checks them should make one report.
    bool makeReport(ReportSettings& settings, orvo::DiffsReport::ProcessorRunner runner = {})
    {
        orvo::DiffsReport report(
            inputs, settings.settings(), keySchedule, [this](int position) { positions.push_back(position); },
            messages);
        if (runner)
            report.setProcessorRunner(std::move(runner));
        return report.CreateReport();
    }
    /// What the report left in the temporary folder: its names start with "~" (the intermediate XML
    /// file and the stylesheet folder); the test's own folders are there too.
    std::vector<std::string> leftInTemp() const
    {
        // Folder names carry a trailing slash, as in "~3.TMP/", and the counting loops in the
        // tests below rely on it to tell folders from files. Directory entries are never empty, so
        // front() is valid here.
        std::vector<std::string> names = folderNames(temp.path());
        std::erase_if(names, [](const std::string& name) { return name.front() != '~'; });
        return names;
    }

    // The comparison is made from pointers to both snapshots, so they are declared before `delta`:
    // members are destroyed in reverse order, and the delta goes first.
    std::unique_ptr<orvo::schema::Database> working;
    std::unique_ptr<orvo::schema::Database> reference;
    orvo::delta::DeltaOptions options;
    std::unique_ptr<orvo::delta::DatabaseDelta> delta;
    orvo::test::PrivateTempFolder temp;
    QTemporaryDir out;
    fs::path outFolder;
    // Holds raw pointers to the delta and the time stamp and owns neither.
    orvo::DiffsReportInputs inputs;
    std::unique_ptr<orvo::util::DesKeySchedule> keySchedule;
    FakeMessageService messages;
    std::vector<int> positions;
};

TEST_F(DiffsReportTest, makesTheHtmlGoldenWithItsImagesAndLeavesNothingBehind)
{
    // No processor command is set, so this run goes through the default one, and the output is
    // compared whole.
    ReportSettings settings;
    const fs::path images = outFolder / "images";
    fs::create_directory(images);
    // The folder is passed with its trailing slash.
    inputs.imagesFolder = images.wstring() + L"/";
    ASSERT_TRUE(makeReport(settings));
    EXPECT_TRUE(messages.shown().empty());
    const std::string html = readFile(outFolder / "diffs.htm");
    EXPECT_EQ(html, orvo::testsupport::readTestFile("fixture/diffs.htm"));
    // Position 90 shows up only when an images folder is given. The runs in KeepInterimTest leave
    // it unset and go from 26 straight to 100.
    EXPECT_EQ(positions, (std::vector<int>{10, 25, 26, 90, 100}));
    EXPECT_EQ(folderNames(images), (std::vector<std::string>{"absent.gif", "changed.gif", "equiv.gif", "extra.gif"}));
    EXPECT_TRUE(leftInTemp().empty());

    // The parser recovers from bad markup and its complaints are switched off, so this checks only
    // that a document with an html root comes out, not that the markup is valid. NONET keeps it
    // from fetching anything over the network.
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr);
    const xmlNode* root = xmlDocGetRootElement(doc);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "html");
    xmlFreeDoc(doc);
}

// Reads the report as a user would see it: the browser's plain text has the markup resolved, so an
// expected string spans several table cells joined by line breaks. For example
// "Length\n20\n40\nchanged\n" is one row of four cells.
TEST_F(DiffsReportTest, showsTheCountsAndTheChangedRowsInATextBrowser)
{
    ReportSettings settings;
    const fs::path images = outFolder / "images";
    fs::create_directory(images);
    inputs.imagesFolder = images.wstring() + L"/";
    ASSERT_TRUE(makeReport(settings));

    QTextBrowser browser;
    browser.resize(760, 1400);
    browser.setSource(QUrl::fromLocalFile(QString::fromStdWString(inputs.reportPath)));
    const QString shown = browser.toPlainText();
    // A table's cells come one a line.
    EXPECT_TRUE(shown.contains("Sequences\n1\n0\n1\n1\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Tables\n1\n1\n0\n0\n"));
    EXPECT_TRUE(shown.contains("Changed: APP.ORDERS\n"));
    EXPECT_TRUE(shown.contains("column NOTE\n"));
    EXPECT_TRUE(shown.contains("Length\n20\n40\nchanged\n"));
    // The tags can appear in the plain text only if the report escaped them; unescaped, the
    // browser would take them as markup and they would be missing here.
    EXPECT_TRUE(shown.contains("Orders <script>alert(1)</script>")) << "the comment is text, never markup";
    EXPECT_TRUE(shown.contains("LOG_IT;"));
    orvo::test::saveScreenshot(browser, "reports", "differences-report");
}

struct KeepCase {
    const char* name;
    bool keepXml;
    bool keepFolder;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class KeepInterimTest : public DiffsReportTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepInterimTest, keepsOrRemovesTheXmlAndTheFolderAfterASuccess)
{
    // For the "xmlOnly" case this gives KeepInterimXML=1 and KeepInterimFolder=0, after which one
    // file and no folder must remain.
    ReportSettings settings(std::string("[DiffReporting]\nKeepInterimXML=") + (GetParam().keepXml ? "1" : "0") +
                            "\nKeepInterimFolder=" + (GetParam().keepFolder ? "1" : "0") + "\n");
    ASSERT_TRUE(makeReport(settings));
    EXPECT_EQ(positions, (std::vector<int>{10, 25, 26, 100}));
    int files = 0;
    int folders = 0;
    for (const std::string& name : leftInTemp())
        ++(name.back() == '/' ? folders : files);
    EXPECT_EQ(files, GetParam().keepXml ? 1 : 0);
    EXPECT_EQ(folders, GetParam().keepFolder ? 1 : 0);
}

// The last argument names each case after its `name` field. The framework accepts only letters,
// digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Settings, KeepInterimTest,
                         ::testing::Values(KeepCase{"neither", false, false}, KeepCase{"xmlOnly", true, false},
                                           KeepCase{"folderOnly", false, true}, KeepCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiffsReportTest, theIntermediateXmlFollowsTheSnapshotTranscodingSettings)
{
    ReportSettings settings("[DiffReporting]\nKeepInterimXML=1\n[TransCoding]\nAddBOMtoSnapshots=1\n");
    inputs.stylesheetHref = L"XSLT/report.xsl";
    ASSERT_TRUE(makeReport(settings));
    const std::vector<std::string> left = leftInTemp();
    // Only the XML is kept; the stylesheet folder goes after a success, so the single entry is the
    // file.
    ASSERT_EQ(left.size(), 1u);
    const std::string xml = readFile(temp.path() / left[0]);
    // rfind with position 0 tests for a prefix without searching further. The text must begin with
    // the three bytes of the byte order mark, and the lines end in CR LF.
    EXPECT_EQ(xml.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n\r\n"
                        "<?xml-stylesheet type=\"text/xsl\" href=\"XSLT/report.xsl\" ?>\r\n",
                        0),
              0u);
    // The owner alone may read and write the file. The clean-up tests remove leftover files of
    // this mode and keep one of mode 0644, so a wider mode here would leave failed reports' files
    // behind.
    EXPECT_EQ(fs::status(temp.path() / left[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DiffsReportTest, aFailedProcessorRunKeepsTheXmlAndTheStylesheets)
{
    ReportSettings settings("[DiffReporting]\nXSLTProcessorCommand=\"" ORVO_FAKE_XSLT_PROCESSOR "\" \"%InFile%\"\n");
    // The fake processor takes its exit code from the environment, which the whole test process
    // shares. It is unset right after the run, before any ASSERT could return early and pass the
    // value on to later tests.
    qputenv("ORVO_FAKE_EXIT", "2");
    // The expected answer is registered before the run, because the message is shown inside
    // CreateReport.
    messages.expect(orvo::mbOK);
    EXPECT_FALSE(makeReport(settings));
    qunsetenv("ORVO_FAKE_EXIT");
    ASSERT_EQ(messages.shown().size(), 1u);
    const std::wstring& text = messages.shown()[0].text;
    EXPECT_EQ(text.rfind(L"Error executing command: ", 0), 0u);
    // The run stops at 26: neither 90 nor 100 is reported after a failed processor.
    EXPECT_EQ(positions, (std::vector<int>{10, 25, 26}));
    const std::vector<std::string> left = leftInTemp();
    ASSERT_EQ(left.size(), 2u);
    // The names are taken in order, with the folder first and the XML file second. This cuts the
    // folder's trailing slash, so "~3.TMP/" becomes "~3.TMP", the form used in the message.
    const std::string folder = left[0].substr(0, left[0].size() - 1);
    EXPECT_EQ(folderNames(temp.path() / folder),
              (std::vector<std::string>{".orvo-folder", "parameters.xsl", "report.xsl"}));
    EXPECT_FALSE(fs::exists(outFolder / "diffs.htm"));
    // The message names what was left and what becomes of it.
    const std::wstring note = L"\r\n\r\nLeft for a look: the intermediate XML file \"" + temp.wpath() + L"/" +
                              QString::fromStdString(left[1]).toStdWString() + L"\" and the stylesheet folder \"" +
                              temp.wpath() + L"/" + QString::fromStdString(folder).toStdWString() +
                              L"\". Both are removed when the program next starts.";
    // Compares the end of the message with the note. Without the min, a message shorter than the
    // note would make the unsigned subtraction wrap and substr throw; with it the start becomes 0,
    // the whole text is compared, and the test fails with a readable message.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), note.size())), note)
        << QString::fromStdWString(text).toStdString();
}

TEST_F(DiffsReportTest, aProcessorThatWritesNoReportFailsAndSaysSo)
{
    // With no exit code set, the fake processor ends normally but writes nothing, so success must
    // be judged by the report file as well as by the exit code.
    ReportSettings settings("[DiffReporting]\nXSLTProcessorCommand=\"" ORVO_FAKE_XSLT_PROCESSOR "\" \"%InFile%\"\n"
                            "KeepInterimXML=1\n");
    messages.expect(orvo::mbOK);
    EXPECT_FALSE(makeReport(settings));
    ASSERT_EQ(messages.shown().size(), 1u);
    const std::wstring& text = messages.shown()[0].text;
    EXPECT_EQ(text.rfind(L"The XSLT processor ended without an error but wrote no report file \"" +
                             (outFolder / "diffs.htm").wstring() + L"\".\r\n\r\nCommand: ",
                         0),
              0u)
        << QString::fromStdWString(text).toStdString();
    EXPECT_NE(text.find(L"The folder is removed when the program next starts; the file stays, as KeepInterimXML asks."),
              std::wstring::npos);
    // Both remain although only the XML is to be kept by the settings: a failure leaves the folder
    // too, until the next start.
    EXPECT_EQ(leftInTemp().size(), 2u);
}

// The last two fields are the numbers of files and folders that must remain after the clean-up
// following the failed run.
struct LeftoversCase {
    const char* name;
    bool keepXml;
    bool keepFolder;
    std::size_t files;
    std::size_t folders;
};

class LeftoversTest : public DiffsReportTest, public ::testing::WithParamInterface<LeftoversCase> {};

TEST_P(LeftoversTest, theStartUpCleanUpRemovesWhatAFailedRunLeftUnlessTheSettingsKeepIt)
{
    const LeftoversCase& c = GetParam();
    ReportSettings settings(std::string("[DiffReporting]\nKeepInterimXML=") + (c.keepXml ? "1" : "0") +
                            "\nKeepInterimFolder=" + (c.keepFolder ? "1" : "0") + "\n");
    // A report that runs meanwhile (in another instance) holds its files: the clean-up leaves them.
    const auto failingRunner = [this, &settings](const orvo::ProcessorCommand&) {
        // This runs inside CreateReport, while the report still has its files in use, so both must
        // survive even in the "neither" case.
        orvo::removeDiffsReportLeftovers(settings.settings());
        EXPECT_EQ(leftInTemp().size(), 2u);
        // No process is started: the result describes one that ran to its end and returned 1,
        // which the report must treat as a failure.
        orvo::ProcessorRun run;
        run.outcome = orvo::ProcessorRun::Outcome::Finished;
        run.exitCode = 1;
        return run;
    };
    messages.expect(orvo::mbOK);
    ASSERT_FALSE(makeReport(settings, failingRunner));
    // After a failure both are left whatever the settings say. The settings take effect only in
    // the clean-up that follows.
    ASSERT_EQ(leftInTemp().size(), 2u);
    // The same call as in the runner, but the report object is gone by now and nothing is in use.
    // With "xmlKept" the folder goes and one file stays.
    orvo::removeDiffsReportLeftovers(settings.settings());
    std::size_t files = 0;
    std::size_t folders = 0;
    for (const std::string& name : leftInTemp())
        ++(name.back() == '/' ? folders : files);
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(folders, c.folders);
}

INSTANTIATE_TEST_SUITE_P(Settings, LeftoversTest,
                         ::testing::Values(LeftoversCase{"neither", false, false, 0, 0},
                                           LeftoversCase{"xmlKept", true, false, 1, 0},
                                           LeftoversCase{"folderKept", false, true, 0, 1},
                                           LeftoversCase{"bothKept", true, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The current folder while it lives.
class CurrentFolder {
public:
    // The old folder is stored in the initializer, before the body changes it. The current folder
    // belongs to the whole process, so it must be put back for later tests.
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

TEST_F(DiffsReportTest, aRelativeReportPathWritesTheReportInTheCurrentFolder)
{
    ReportSettings settings;
    fs::create_directory(outFolder / "sub");
    // Being local to the test, this restores the old folder before the fixture's members, and with
    // them the temporary output folder, are destroyed.
    const CurrentFolder current(outFolder);
    // One path is a bare file name and the other has a folder part; both must give the same bytes
    // as the run with an absolute path.
    for (const wchar_t* path : {L"diffs-rel.htm", L"sub/diffs-rel.htm"}) {
        SCOPED_TRACE(QString::fromWCharArray(path).toStdString());
        inputs.reportPath = path;
        ASSERT_TRUE(makeReport(settings));
        EXPECT_EQ(readFile(outFolder / path), orvo::testsupport::readTestFile("fixture/diffs.htm"));
        EXPECT_TRUE(leftInTemp().empty());
    }
    EXPECT_TRUE(messages.shown().empty());
    // The ".." step is resolved as well: "sub/../diffs.htm" becomes diffs.htm directly under the
    // current folder, while a path that is already absolute comes back unchanged.
    EXPECT_EQ(orvo::absoluteReportPath(L"sub/../diffs.htm"), (outFolder / "diffs.htm").wstring());
    EXPECT_EQ(orvo::absoluteReportPath(L"/r/diffs.htm"), L"/r/diffs.htm");
}

TEST_F(DiffsReportTest, aMissingArchiveStopsTheReportAndRemovesItsTemporaryFiles)
{
    ReportSettings settings("[DiffReporting]\nDiffReportHTMLXSLArchive=" + (outFolder / "none.zip").string() + "\n");
    messages.expect(orvo::mbOK);
    EXPECT_FALSE(makeReport(settings));
    EXPECT_EQ(messages.shown().at(0).text,
              L"Zip archive \"" + (outFolder / "none.zip").wstring() + L"\" not found or empty.");
    // The report gives up after its first position. Unlike after a failed processor run, there is
    // nothing worth a look, so the temporary files go at once.
    EXPECT_EQ(positions, (std::vector<int>{10}));
    EXPECT_TRUE(leftInTemp().empty());
}

TEST_F(DiffsReportTest, anExceptionFromTheStylesheetsPassesOnAndRemovesTheTemporaryFiles)
{
    const fs::path archive = outFolder / "broken.zip";
    // The placeholder lacks its closing percent sign, which makes preparing the stylesheets throw.
    orvo::test::writeZip(archive, {{"report.xsl", "<x/>"}, {"parameters.xsl", "<v>%ImagesDir</v>"}});
    ReportSettings settings("[DiffReporting]\nDiffReportHTMLXSLArchive=" + archive.string() + "\n");
    // No message is expected here: the exception reaches the caller instead of being shown, and
    // the temporary files must still be removed on the way out.
    EXPECT_THROW(makeReport(settings), std::runtime_error);
    EXPECT_TRUE(leftInTemp().empty());
}

TEST_F(DiffsReportTest, aWriteErrorOfTheXmlIsReportedWithItsPath)
{
    ReportSettings settings;
    // Calls the writing step directly, with an empty progress callback, so that the path can be
    // chosen by the test.
    orvo::DiffsReport report(inputs, settings.settings(), keySchedule, {}, messages);
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const std::wstring file = (outFolder / "missing" / "x.xml").wstring();
    int position = 25;
    messages.expect(orvo::mbOK);
    EXPECT_FALSE(report.WriteDifferencesXml(file, position, 1));
    // A failed write leaves the caller's position where it was.
    EXPECT_EQ(position, 25);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, L"Write error raised while creating XML file \"" + file + L"\".");
    EXPECT_EQ(messages.shown()[0].helpContext, 521);
    EXPECT_EQ(messages.shown()[0].buttons, static_cast<unsigned>(orvo::mbOK | orvo::mbHelp));
}

} // namespace
