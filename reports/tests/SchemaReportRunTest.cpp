// The whole schema report with the shipped stylesheets: its files, pages, links and images, and the
// worker that runs it under the progress dialog.
#include "app/TProgressForm.h"
#include "ddl/DdlOptions.h"
#include "reports/CreateSchemaReport.h"
#include "reports/CreateSchemaReportThread.h"
#include "reports/tests/ReportTestSupport.h"
#include "reports/tests/SchemaReportTestSupport.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SampleModel.h"
#include "testsupport/Screenshot.h"
#include "testsupport/TestData.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::CreateSchemaReport;
using orvo::test::kSchemaReportStylesheets;
using orvo::test::kWizardMask;
using orvo::test::pagesOf;
using orvo::test::percentDecoded;
using orvo::test::readFile;
using orvo::testsupport::readTestFile;

const fs::path kImages = fs::path(ORVO_SCHEMA_REPORT_IMAGES_DIR);
const fs::path kResources = fs::path(ORVO_SCHEMA_REPORT_RESOURCES_DIR);

/// The names below the folder, relative to it and sorted, one a line.
std::string listTree(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

// A page can have links although parsed is false, because the HTML parser also builds a tree from
// faulty input.
struct HtmlPage {
    bool parsed = false;
    std::vector<std::string> links;  ///< a/@href and link/@href
    std::vector<std::string> images; ///< img/@src
};

// Walks the siblings in the loop and the children by recursion, so the links arrive in document
// order. A null node ends the walk at once, which covers elements without children and a document
// without a root.
void collect(const xmlNode* node, HtmlPage& page)
{
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            const std::string name = reinterpret_cast<const char*>(node->name);
            // Other elements get a null attribute name and are only passed through on the way to
            // their children.
            const char* attribute = name == "img" ? "src" : (name == "a" || name == "link") ? "href" : nullptr;
            if (attribute != nullptr) {
                // xmlGetProp returns null when the attribute is missing, so an anchor without href
                // adds nothing. Otherwise it returns a copy that the caller must release with
                // xmlFree, after the vector has made its own string.
                if (xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute))) {
                    (name == "img" ? page.images : page.links).push_back(reinterpret_cast<const char*>(value));
                    xmlFree(value);
                }
            }
        }
        collect(node->children, page);
    }
}

HtmlPage readHtmlPage(const fs::path& file)
{
    HtmlPage page;
    htmlParserCtxtPtr context = htmlNewParserCtxt();
    htmlDocPtr document =
        htmlCtxtReadFile(context, file.c_str(), "UTF-8", HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    // A document alone proves little, as the parser recovers from errors. Both error fields belong
    // to the context and so are read before it is freed.
    page.parsed = document != nullptr && context->wellFormed != 0 && context->errNo == 0;
    if (document != nullptr) {
        collect(xmlDocGetRootElement(document), page);
        xmlFreeDoc(document);
    }
    htmlFreeParserCtxt(context);
    return page;
}

/// A database without schemas, of an Oracle server.
struct EmptyDatabase {
    // The server type is set in the constructor, so a test only has to add the schemas and tables
    // it needs.
    EmptyDatabase() { builder.database().setServerType(L"ORACLE"); }
    orvo::schema::Database& database() { return builder.database(); }
    orvo::testsupport::ModelBuilder builder;
};

/// A report folder "report" and its neighbours in a temporary folder of their own.
class SchemaReportRun : public ::testing::Test {
protected:
    fs::path root() const { return dir.path().toStdString(); }
    fs::path output() const { return root() / "report"; }

    // Runs a whole report into output(). The parameter images is the folder the pages take their
    // images from, while kImages and kResources are the sources of the copied files.
    void generate(const orvo::schema::Database& database, const fs::path& images, const fs::path& stylesheets,
                  orvo::schema::DdlContentMask mask = kWizardMask)
    {
        // An existing folder is accepted, so a test may generate several times or prepare the
        // folder beforehand.
        fs::create_directories(output());
        // A fixed time keeps the timestamp in the output constant; without it the comparison with
        // stored files would differ on each run.
        report.setClock(&orvo::test::fixedReportTime);
        report.generate(output().wstring(), stylesheets.wstring(), images.wstring(), kImages.wstring(),
                        kResources.wstring(), database, true, mask, options);
    }

    QTemporaryDir dir;
    CreateSchemaReport report;
    orvo::schema::DdlOptions options{0, 0};
};

class SampleReport : public SchemaReportRun {
protected:
    void SetUp() override
    {
        // The report is generated afresh for each test of this fixture, so no test sees files
        // changed by another.
        model = orvo::testsupport::buildSampleModel();
        generate(*model, output(), kSchemaReportStylesheets);
    }

    std::unique_ptr<orvo::schema::Database> model;
};

TEST_F(SampleReport, writesTheGoldenFilesAndContents)
{
    // Comparing the full listing catches surplus files as well as missing ones. Only three of the
    // files are then compared by content.
    EXPECT_EQ(listTree(output()), readTestFile("schema_report_run/files.txt"));
    EXPECT_EQ(readFile(output() / "contents.xml"), readTestFile("schema_report_run/contents.xml"));
    EXPECT_EQ(readFile(output() / "report-summary.htm"), readTestFile("schema_report_run/report-summary.htm"));
    EXPECT_EQ(readFile(output() / "tab.SCOTT.EMP.htm"), readTestFile("schema_report_run/tab.SCOTT.EMP.htm"));
}

TEST_F(SampleReport, everyPageParsesAndEveryLinkNamesAFileOfTheReport)
{
    const std::vector<fs::path> pages = pagesOf(output());
    // Guards the loop below, which would pass without checking anything if no pages were found.
    ASSERT_GT(pages.size(), 20u);
    for (const fs::path& file : pages) {
        SCOPED_TRACE(file.filename().string());
        const HtmlPage page = readHtmlPage(file);
        EXPECT_TRUE(page.parsed);
        EXPECT_FALSE(page.links.empty());
        for (const std::string& link : page.links) {
            // In a URL these characters start a fragment, a query or a scheme. A link to a file of
            // the report must therefore be relative and carry them only in percent-encoded form.
            EXPECT_EQ(link.find_first_of("#?:"), std::string::npos) << link;
            // Decoding turns the link back into the name on disk, which is resolved against the
            // folder that holds the pages.
            EXPECT_TRUE(fs::is_regular_file(output() / percentDecoded(link))) << link;
        }
    }
}

TEST_F(SampleReport, holdsNoDatabaseLinkPassword)
{
    std::vector<std::string> passwords;
    for (const auto& [name, schema] : model->getSchemas())
        for (const auto& [linkName, link] : schema->getDatabaseLinks())
            if (!link->getPassword().empty())
                passwords.push_back(QString::fromStdWString(link->getPassword()).toStdString());
    // Without at least one password in the sample model the search below would succeed trivially.
    ASSERT_FALSE(passwords.empty());
    // Looks into each entry of the output folder, so the XML files are searched as well as the
    // pages made from them.
    for (const auto& entry : fs::directory_iterator(output())) {
        const std::string text = readFile(entry.path());
        for (const std::string& password : passwords)
            EXPECT_EQ(text.find(password), std::string::npos) << entry.path().filename();
    }
}

TEST_F(SampleReport, everyPageOpensInATextBrowser)
{
    QTextBrowser browser;
    browser.resize(900, 700);
    for (const fs::path& file : pagesOf(output())) {
        browser.setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        // A page that cannot be loaded leaves the browser without text.
        EXPECT_FALSE(browser.toPlainText().isEmpty()) << file.filename();
    }
    for (const char* page : {"report-summary.htm", "schema-summary.SCOTT.htm", "tab.SCOTT.EMP.htm"}) {
        browser.setSource(QUrl::fromLocalFile(QString::fromStdString((output() / page).string())));
        browser.show();
        orvo::test::saveScreenshot(browser, "schema-report-pages", QString(page).replace(".htm", ""));
    }
}

TEST_F(SchemaReportRun, linksFollowTheEscapedFileNamesOfOddNames)
{
    EmptyDatabase model;
    model.builder.schema(L"Sales");
    model.builder.table(L"Sales", L"Emp/1", {L"ID"});
    // "#", "?" and "%" each have a meaning in a URL. They stay unescaped in the file name, so the
    // link has to percent-encode them to reach the file.
    model.builder.table(L"Sales", L"A#B?%C", {L"ID"});
    model.builder.table(L"Sales", L"N\u00e4me", {L"ID"});
    generate(model.database(), output(), kSchemaReportStylesheets);
    // Schema "Sales" becomes "S~a~l~e~s" and table "Emp/1" becomes "E~m~p&#47;1". Without the
    // escape the slash would be taken as a folder separator.
    ASSERT_TRUE(fs::is_regular_file(output() / "tab.S~a~l~e~s.E~m~p&#47;1.htm"));
    std::size_t objectLinks = 0;
    for (const fs::path& file : pagesOf(output())) {
        SCOPED_TRACE(file.filename().string());
        for (const std::string& link : readHtmlPage(file).links) {
            EXPECT_TRUE(fs::is_regular_file(output() / percentDecoded(link))) << link;
            // The dot matters: "tab." matches the page of a table but not "tab-summary.".
            objectLinks += link.rfind("tab.", 0) == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(objectLinks, 3u * 2); // the kind summary and the schema summary
}

// Table "B.C" of schema A and table C of schema "A.B" were one file name before the dot was escaped.
TEST_F(SchemaReportRun, namesThatDotsWouldJoinGetAPageEachAndEachSummaryLinksItsOwn)
{
    EmptyDatabase model;
    model.builder.schema(L"A");
    model.builder.schema(L"A.B");
    model.builder.table(L"A", L"B.C", {L"ID"});
    model.builder.table(L"A.B", L"C", {L"ID"});
    generate(model.database(), output(), kSchemaReportStylesheets);
    // With plain dots both tables would be called "tab.A.B.C". Escaping the dot inside a name
    // gives "tab.A.B&#46;C" for table B.C of schema A, and "tab.A&#46;B.C" for table C of schema
    // A.B.
    const struct {
        const char* summary;
        const char* page;
    } schemas[] = {{"tab-summary.A.htm", "tab.A.B&#46;C.htm"}, {"tab-summary.A&#46;B.htm", "tab.A&#46;B.C.htm"}};
    for (const auto& schema : schemas) {
        SCOPED_TRACE(schema.summary);
        ASSERT_TRUE(fs::is_regular_file(output() / schema.page));
        std::vector<std::string> tableLinks;
        for (const std::string& link : readHtmlPage(output() / schema.summary).links)
            if (link.rfind("tab.", 0) == 0)
                tableLinks.push_back(percentDecoded(link));
        // Comparing the whole list requires exactly one table link in each summary, and the right
        // one.
        EXPECT_EQ(tableLinks, std::vector<std::string>{schema.page});
    }
    // An object that could not be written would be listed here while the run itself goes on, so an
    // empty list is part of the proof.
    EXPECT_TRUE(report.getSkippedObjects().empty());
}

TEST_F(SchemaReportRun, namesOfOneHundredTwentyEightCharactersGiveEveryPage)
{
    EmptyDatabase model;
    const std::wstring schema(128, L'S');
    model.builder.schema(schema);
    // The names escape to 128, 256, 768 and 255 units. The second and the last share their first
    // 127 letters and differ only behind the cut, so their files are told apart by the hash alone.
    const std::vector<std::wstring> tables = {std::wstring(128, L'T'), std::wstring(128, L't'),
                                              std::wstring(128, L'\u00C9'), std::wstring(127, L't') + L"2"};
    for (const std::wstring& table : tables)
        model.builder.table(schema, table, {L"ID"});
    generate(model.database(), output(), kSchemaReportStylesheets);
    std::size_t objectPages = 0;
    for (const fs::path& file : pagesOf(output())) {
        SCOPED_TRACE(file.filename().string());
        // Bounds the complete file name, extension included.
        EXPECT_LE(file.filename().string().size(), 200u);
        objectPages += file.filename().string().rfind("tab.", 0) == 0 ? 1 : 0;
        for (const std::string& link : readHtmlPage(file).links)
            EXPECT_TRUE(fs::is_regular_file(output() / percentDecoded(link))) << link;
    }
    // If two tables shared a file, the later page would replace the earlier one and the count
    // would fall short of four.
    EXPECT_EQ(objectPages, tables.size());
    EXPECT_TRUE(report.getSkippedObjects().empty());
}

// Two names too long for a file whose whole bases share their cut and their hash (found by a collision search over
// the tails): the whole run gives each its own file and page, and each summary link opens its own table's page.
TEST_F(SchemaReportRun, twoCutNamesOfOneHashGetAPageEachAndEachLinkOpensItsOwn)
{
    EmptyDatabase model;
    model.builder.schema(L"APP");
    // The 200 equal letters fill all of the part that survives the cut, so the differing tails
    // count only through the hash. As the two tails hash alike, the names collide on the first
    // attempt.
    const std::wstring common(200, L'T');
    const std::wstring names[] = {common + L"AAKAUQZVPYT2J", common + L"CKHXMCACIFU4K"};
    for (const std::wstring& name : names)
        model.builder.table(L"APP", name, {L"ID"});
    // The collision has to be settled once for the files and the links together. If the summary
    // worked out its names separately, both rows could lead to the same page.
    generate(model.database(), output(), kSchemaReportStylesheets);
    EXPECT_TRUE(report.getSkippedObjects().empty());
    std::vector<std::string> tableLinks;
    for (const std::string& link : readHtmlPage(output() / "tab-summary.APP.htm").links)
        if (link.rfind("tab.", 0) == 0)
            tableLinks.push_back(percentDecoded(link));
    // Must stay an assertion, because the code below indexes both elements.
    ASSERT_EQ(tableLinks.size(), 2u);
    EXPECT_NE(tableLinks[0], tableLinks[1]);
    // Pairs link and name by position. This relies on the summary listing the tables by name,
    // where the tail starting with "A" comes before the one starting with "C", as in the array.
    for (std::size_t index = 0; index < 2; ++index) {
        SCOPED_TRACE(tableLinks[index]);
        const std::string page = readFile(output() / tableLinks[index]);
        const std::string own = QString::fromStdWString(names[index]).toStdString();
        const std::string other = QString::fromStdWString(names[1 - index]).toStdString();
        EXPECT_NE(page.find(own), std::string::npos);
        // Checking that the other name is absent shows that the page was not built from the other
        // table's data.
        EXPECT_EQ(page.find(other), std::string::npos);
        // Drops the four characters of ".htm" to get the name of the XML file that belongs to the
        // page.
        const std::string xml = tableLinks[index].substr(0, tableLinks[index].size() - 4) + ".xml";
        EXPECT_TRUE(fs::is_regular_file(output() / xml)) << xml;
    }
}

/// Where the wizard puts the images: the report folder, a sub-folder of it, or a folder beside it.
struct ImageLocation {
    const char* name;
    const char* folder; ///< relative to the report folder
};

class ImageLocations : public SchemaReportRun, public ::testing::WithParamInterface<ImageLocation> {};

TEST_P(ImageLocations, everyImageAPageReferencesExistsAsSeenFromThePage)
{
    const std::unique_ptr<orvo::schema::Database> model = orvo::testsupport::buildSampleModel();
    // Normalizing resolves "report/../images" to the neighbour "images", so the folder created and
    // the one handed to the report are written without detours.
    const fs::path images = (output() / GetParam().folder).lexically_normal();
    fs::create_directories(images);
    generate(*model, images, kSchemaReportStylesheets);
    // Shows that the image was copied to the chosen folder and not just into the report folder.
    EXPECT_TRUE(fs::is_regular_file(images / "equiv.gif"));
    for (const fs::path& file : pagesOf(output())) {
        SCOPED_TRACE(file.filename().string());
        const HtmlPage page = readHtmlPage(file);
        EXPECT_FALSE(page.images.empty());
        // The reference is resolved from the folder of the page, as a browser does. For the
        // adjacent folder it therefore has to climb out of the report folder first.
        for (const std::string& image : page.images)
            EXPECT_TRUE(fs::is_regular_file(output() / percentDecoded(image))) << image;
    }
}

// One folder is given with a trailing slash and one without, so both spellings are covered.
INSTANTIATE_TEST_SUITE_P(Folders, ImageLocations,
                         ::testing::Values(ImageLocation{"ReportFolder", "."}, ImageLocation{"SubFolder", "images/"},
                                           ImageLocation{"AdjacentFolder", "../images"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchemaReportRun, aDatabaseWithoutCoreSchemaGetsItsContentsAndSummary)
{
    EmptyDatabase builder;
    // The stylesheet folder gets a trailing slash here, while the other tests pass it without one.
    generate(builder.database(), output(), kSchemaReportStylesheets.wstring() + L"/");
    // Two of the four files are generated; equiv.gif and schemareport.css are copied. With no
    // schema there is no schema page and no kind summary.
    EXPECT_EQ(listTree(output()), "contents.xml\nequiv.gif\nreport-summary.htm\nschemareport.css\n");
    EXPECT_TRUE(readHtmlPage(output() / "report-summary.htm").parsed);
    const std::string contents = readFile(output() / "contents.xml");
    EXPECT_NE(contents.find("<report-contents report-timestamp=\"2000-01-01T10:00:00+0100\">"), std::string::npos);
    // The opening text without ">" would also match an element with attributes.
    EXPECT_EQ(contents.find("<schema"), std::string::npos);
}

TEST_F(SchemaReportRun, aZeroMaskMeansEveryDdlPartAndTheWizardsMaskStaysAsItIs)
{
    EmptyDatabase builder;
    generate(builder.database(), output(), kSchemaReportStylesheets, 0);
    // Zero stands for the full set, which is the lower 48 bits.
    EXPECT_EQ(report.getDdlMask(), 0x0000FFFFFFFFFFFFull);
    generate(builder.database(), output(), kSchemaReportStylesheets, kWizardMask);
    // The same report object is used again, so this also shows that the mask of the previous run
    // does not linger.
    EXPECT_EQ(report.getDdlMask(), kWizardMask);
    generate(builder.database(), output(), kSchemaReportStylesheets, 1);
    // Bit 44 is added to the requested bit 0, so a mask other than zero is not necessarily used as
    // given.
    EXPECT_EQ(report.getDdlMask(), 0x0000100000000001ull);
}

TEST_F(SchemaReportRun, emptyImageAndResourceFoldersCopyNothing)
{
    EmptyDatabase builder;
    fs::create_directories(root() / "empty");
    fs::create_directories(output());
    // Calls the report directly because the fixture's generate() passes the real image and
    // resource folders. No clock is set, which does no harm as only file names are compared.
    report.generate(output().wstring(), kSchemaReportStylesheets.wstring(), output().wstring(),
                    (root() / "empty").wstring(), (root() / "empty").wstring(), builder.database(), true, 0, options);
    // What remains is what the report generates itself; empty source folders are no error.
    EXPECT_EQ(listTree(output()), "contents.xml\nreport-summary.htm\n");
}

TEST_F(SchemaReportRun, theTotalWeightFollowsTheObjectCounts)
{
    const std::unique_ptr<orvo::schema::Database> model = orvo::testsupport::buildSampleModel();
    // With no content chosen nothing is counted, even for a model full of objects. The caller has
    // to expect a total of zero.
    EXPECT_EQ(CreateSchemaReport::weightOf(*model, 0), 0u);
    EXPECT_GT(CreateSchemaReport::weightOf(*model, CreateSchemaReport::kContentSet),
              CreateSchemaReport::weightOf(*model, 0x80));
}

/// The worker under the offscreen progress dialog, recording what the dialog shows.
class RecordedReportThread : public orvo::CreateSchemaReportThread {
public:
    using CreateSchemaReportThread::CreateSchemaReportThread;

    // Both pointers must be set before the thread runs, as DoUpdateProgress uses them without a
    // check. The vectors stay with the fixture, so they can still be read after the worker is
    // gone.
    std::vector<std::wstring>* statuses = nullptr;
    std::vector<int>* percents = nullptr;

protected:
    void DoUpdateProgress() override
    {
        // The base class updates the form first; reading before that call would record the values
        // of the previous update.
        CreateSchemaReportThread::DoUpdateProgress();
        statuses->push_back(GetForm()->lblWhat->text().toStdWString());
        percents->push_back(GetForm()->ProgressBar->value());
    }
};

class SchemaReportWorker : public SchemaReportRun {
protected:
    // Runs the worker under a real progress form and returns its result. The worker gets pointers
    // to the database and to options, so both have to live until RunThread returns.
    orvo::ProgressResult run(const fs::path& stylesheets)
    {
        fs::create_directories(output());
        auto worker = std::make_unique<RecordedReportThread>(database, output().wstring(), stylesheets.wstring(),
                                                             output().wstring(), kImages.wstring(),
                                                             kResources.wstring(), true, kWizardMask, &options);
        // The recorders are attached before the worker is moved into the form, since the local
        // pointer is empty afterwards.
        worker->statuses = &statuses;
        worker->percents = &percents;
        orvo::TProgressForm form(messages);
        return form.RunThread(std::move(worker));
    }

    std::unique_ptr<orvo::schema::Database> model = orvo::testsupport::buildSampleModel();
    // Declared after model because its initializer reads it. A test that replaces the model must
    // also redirect this pointer.
    const orvo::schema::Database* database = model.get();
    orvo::test::FakeMessageService messages;
    std::vector<std::wstring> statuses;
    std::vector<int> percents;
};

TEST_F(SchemaReportWorker, showsTheOutputFolderFirstAndRisesTo100)
{
    EXPECT_EQ(run(kSchemaReportStylesheets), orvo::prSucceeded);
    ASSERT_FALSE(statuses.empty());
    // The first text shown is the folder, before the name of any object.
    EXPECT_EQ(statuses.front(), output().wstring());
    // Equal neighbours are allowed: the bar may stand still but must not go back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // The vector is not empty here, because each update adds to both and statuses was checked
    // above.
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(fs::is_regular_file(output() / "report-summary.htm"));
}

TEST_F(SchemaReportWorker, aTotalWeightOfZeroPostsNoPercentage)
{
    EmptyDatabase empty;
    empty.builder.schema(L"S");
    // The sample model is released and the pointer moved to the local database, which outlives the
    // run.
    model.reset();
    database = &empty.database();
    EXPECT_EQ(run(kSchemaReportStylesheets), orvo::prSucceeded);
    EXPECT_EQ(statuses, std::vector<std::wstring>{output().wstring()});
    // A schema without objects weighs nothing, so there is no total to take a percentage of. One
    // update arrives, for the folder, with the bar still at 0.
    EXPECT_EQ(percents, std::vector<int>{0});
    // The pages are written all the same; only the progress lacks steps.
    EXPECT_TRUE(fs::is_regular_file(output() / "schema-summary.S.htm"));
}

TEST_F(SchemaReportWorker, anObjectThatCannotBeWrittenIsNamedInAWarningAndTheReportGoesOn)
{
    // A folder takes the name of the XML file for table SCOTT.EMP, so the file cannot be created.
    // The other names stay free.
    fs::create_directories(output() / "tab.SCOTT.EMP.xml");
    messages.expect(orvo::mbOK);
    // A left-out object does not turn the run into a failure; it is reported in one warning.
    EXPECT_EQ(run(kSchemaReportStylesheets), orvo::prSucceeded);
    ASSERT_EQ(messages.shown().size(), 1u);
    const std::wstring expected =
        L"These objects could not be written and were left out of the report:\n\ntable SCOTT.EMP: ";
    // Only the beginning is compared, because the reason after the colon depends on the system.
    EXPECT_EQ(messages.shown()[0].text.substr(0, expected.size()), expected);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Warning);
    // Without its XML file the table gets no page either, whereas its neighbour DEPT and the
    // summary are complete.
    EXPECT_FALSE(fs::exists(output() / "tab.SCOTT.EMP.htm"));
    EXPECT_TRUE(fs::is_regular_file(output() / "tab.SCOTT.DEPT.htm"));
    EXPECT_TRUE(fs::is_regular_file(output() / "report-summary.htm"));
}

TEST_F(SchemaReportWorker, aMissingSummaryStylesheetFailsAfterTheContents)
{
    const fs::path stylesheets = root() / "xsl";
    fs::create_directories(stylesheets);
    // Copies the shipped stylesheets except one, so that the run fails at exactly that stylesheet
    // and nowhere earlier.
    for (const auto& entry : fs::directory_iterator(kSchemaReportStylesheets))
        if (entry.path().filename() != "report_summary.xsl")
            fs::copy_file(entry.path(), stylesheets / entry.path().filename());
    messages.expect(orvo::mbOK);
    // Unlike an object that cannot be written, a stylesheet that cannot be loaded ends the whole
    // run as failed.
    EXPECT_EQ(run(stylesheets), orvo::prFailed);
    ASSERT_EQ(messages.shown().size(), 1u);
    const std::wstring expected = L"Error creating HTML files:\nError loading stylesheet:\n\n";
    EXPECT_EQ(messages.shown()[0].text.substr(0, expected.size()), expected);
    // The path is searched for separately, as the text around it is not fixed here.
    EXPECT_NE(messages.shown()[0].text.find((stylesheets / "report_summary.xsl").wstring()), std::wstring::npos);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbOK | orvo::mbHelp});
    EXPECT_EQ(messages.shown()[0].helpContext, 502);
    // The contents are written before the summary stylesheet is needed, so they remain on disk
    // after the failure while the summary page is missing.
    EXPECT_TRUE(fs::is_regular_file(output() / "contents.xml"));
    EXPECT_FALSE(fs::exists(output() / "report-summary.htm"));
}

} // namespace
