// The schema report of the bundled demo database, as its reviewed snapshot holds it, read the way a browser
// reads its pages: the structure the table page shows, goldens of a table, a view, a package and the
// summaries, every link reaching a file of the report; and hostile names and texts staying text.
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "reports/CreateSchemaReport.h"
#include "reports/tests/ReportTestSupport.h"
#include "reports/tests/SchemaReportTestSupport.h"
#include "schema/Database.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::test::kSchemaReportStylesheets;
using orvo::test::kWizardMask;
using orvo::test::pagesOf;
using orvo::test::percentDecoded;
using orvo::test::readFile;

// Joins the text of the node and everything below it, with entities already resolved. libxml2
// returns a copy that the caller must free, or null, which becomes an empty string.
std::string textOf(const xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// A missing attribute and an empty one both give an empty string. The returned value is a copy to
// be freed, as in textOf.
std::string attribute(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// The type is checked first because text and comment nodes carry names as well. Comparing with
// lower-case names works since the HTML parser turns tag names into lower case.
bool named(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == name;
}

/// One cell of a table: its text and the links in it.
struct Cell {
    std::string text;
    std::vector<std::string> links;
};
using Row = std::vector<Cell>;

/// A page as a reader sees it: each section (h2) with the rows of the table below it, the text of its
/// preformatted blocks, its links and whether any script element is in it.
struct Page {
    // Keyed by the heading's text. Tables under the same heading add their rows to one list, while
    // a later preformatted block replaces an earlier one.
    std::map<std::string, std::vector<Row>> sections;
    std::map<std::string, std::string> blocks;
    std::vector<std::string> links;
    bool script = false;
    // True only when the parser built a document and met no error, so it also stands for
    // well-formed markup.
    bool parsed = false;
};

// Goes through the node and its following siblings, each with its descendants, in document order.
// An anchor without href adds an empty string, which no check for an existing file accepts.
void collectLinks(const xmlNode* node, std::vector<std::string>& links)
{
    for (; node != nullptr; node = node->next) {
        if (named(node, "a") || named(node, "link"))
            links.push_back(attribute(node, "href"));
        if (named(node, "img"))
            links.push_back(attribute(node, "src"));
        collectLinks(node->children, links);
    }
}

// The section is passed by reference so that a heading found deep in one branch still applies to
// tables and blocks in the branches after it. Tables and blocks ahead of the first heading are not
// recorded.
void walk(const xmlNode* node, Page& page, std::string& section)
{
    for (; node != nullptr; node = node->next) {
        if (named(node, "script"))
            page.script = true;
        if (named(node, "h2")) {
            section = textOf(node);
        } else if (named(node, "pre") && !section.empty()) {
            page.blocks[section] = textOf(node);
        } else if (named(node, "table") && !section.empty()) {
            // Takes rows that are direct children of the table. The parser of libxml2 adds no
            // tbody element of its own, so rows written straight into the table are found here.
            for (const xmlNode* row = node->children; row != nullptr; row = row->next) {
                if (!named(row, "tr"))
                    continue;
                Row cells;
                for (const xmlNode* cell = row->children; cell != nullptr; cell = cell->next) {
                    if (!named(cell, "td"))
                        continue;
                    // Starts from the cell's children, because collectLinks also visits siblings
                    // and would otherwise gather the links of the cells to the right.
                    Cell value{textOf(cell), {}};
                    collectLinks(cell->children, value.links);
                    cells.push_back(value);
                }
                // A heading row has no data cell; a property row has its label in a heading cell.
                if (!cells.empty())
                    page.sections[section].push_back(cells);
            }
            continue;
        }
        walk(node->children, page, section);
    }
}

Page readPage(const fs::path& file)
{
    Page page;
    // The parser context is made by hand because the verdict on the markup is read from it after
    // parsing.
    htmlParserCtxtPtr context = htmlNewParserCtxt();
    htmlDocPtr document =
        htmlCtxtReadFile(context, file.c_str(), "UTF-8", HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    // The options above silence the messages but do not stop the parser from recording errors. It
    // repairs bad HTML and still returns a document, so a document alone would prove little.
    page.parsed = document != nullptr && context->wellFormed != 0 && context->errNo == 0;
    if (document != nullptr) {
        std::string section;
        walk(xmlDocGetRootElement(document), page, section);
        collectLinks(xmlDocGetRootElement(document), page.links);
        // The document is not freed with the context and needs its own call. The page keeps copies
        // of all strings, so it outlives both.
        xmlFreeDoc(document);
    }
    htmlFreeParserCtxt(context);
    return page;
}

/// Writes the report and gives the objects it left out.
std::vector<std::wstring> writeReportLeavingOut(const orvo::schema::Database& model, const fs::path& output)
{
    fs::create_directories(output);
    orvo::CreateSchemaReport report;
    // A fixed time keeps the pages the same from run to run, which the comparison with golden
    // files needs.
    report.setClock(&orvo::test::fixedReportTime);
    const orvo::schema::DdlOptions options{0, 0};
    report.generate(output.wstring(), kSchemaReportStylesheets.wstring(), output.wstring(),
                    fs::path(ORVO_SCHEMA_REPORT_IMAGES_DIR).wstring(),
                    fs::path(ORVO_SCHEMA_REPORT_RESOURCES_DIR).wstring(), model, true, kWizardMask, options);
    return report.getSkippedObjects();
}

// For models whose objects must all get a page. ASSERT macros need a function returning void, and
// a failure here leaves this function alone; the calling test goes on.
void writeReport(const orvo::schema::Database& model, const fs::path& output)
{
    const std::vector<std::wstring> skipped = writeReportLeavingOut(model, output);
    ASSERT_TRUE(skipped.empty()) << ::testing::PrintToString(skipped);
}

/// The demo's report, written once for the suite.
class DemoReport : public ::testing::Test {
protected:
    // Writing the whole report for each test would be slow, and the tests only read it. The model
    // is needed just while the report is written; afterwards the files are all that is used.
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const auto model = orvo::testsupport::readSnapshotFile(
            orvo::testsupport::testDataPathIn(ORVO_DEMO_SNAPSHOT_DIR, "demo-dba-views.xml"));
        writeReport(*model, output());
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with the report in it.
        delete folder_;
        folder_ = nullptr;
    }
    // Needs the folder made in SetUpTestSuite. The subfolder itself is created when the report is
    // written.
    static fs::path output() { return fs::path(folder_->path().toStdString()) / "report"; }

    static QTemporaryDir* folder_;
};

QTemporaryDir* DemoReport::folder_ = nullptr;

// A row that is too short gives "(none)", so a wrong layout shows as a difference in the compared
// lists and not as an access out of range. The index counts data cells; heading cells are not in
// the row.
std::vector<std::string> column(const std::vector<Row>& rows, std::size_t index)
{
    std::vector<std::string> values;
    for (const Row& row : rows)
        values.push_back(index < row.size() ? row[index].text : "(none)");
    return values;
}

// Takes the first link of the cell. "(none)" stands for a cell without links as well as for a
// missing cell.
std::vector<std::string> linksOf(const std::vector<Row>& rows, std::size_t index)
{
    std::vector<std::string> links;
    for (const Row& row : rows)
        links.push_back(index < row.size() && !row[index].links.empty() ? row[index].links.front() : "(none)");
    return links;
}

TEST_F(DemoReport, theEmployeesPageShowsTheTablesStructureAsADatabaseAdministratorReadsIt)
{
    const Page page = readPage(output() / "tab.HR.EMPLOYEES.htm");
    ASSERT_TRUE(page.parsed);
    // A missing section makes at throw, which fails the test, so no separate check is needed.
    const std::vector<Row>& columns = page.sections.at("Columns");
    EXPECT_EQ(column(columns, 1),
              (std::vector<std::string>{"EMPLOYEE_ID", "FIRST_NAME", "LAST_NAME", "EMAIL", "HIRE_DATE", "JOB_ID",
                                        "SALARY", "COMMISSION_PCT", "MANAGER_ID", "DEPARTMENT_ID"}));
    EXPECT_EQ(column(columns, 2), (std::vector<std::string>{"NUMBER(6)", "VARCHAR2(20 BYTE)", "VARCHAR2(25 BYTE)",
                                                            "VARCHAR2(25 BYTE)", "DATE", "VARCHAR2(10 BYTE)",
                                                            "NUMBER(8,2)", "NUMBER(2,2)", "NUMBER(6)", "NUMBER(4)"}));
    EXPECT_EQ(column(columns, 3),
              (std::vector<std::string>{"No", "Yes", "No", "No", "No", "No", "Yes", "Yes", "Yes", "Yes"}));
    // Indexes count from 0: row 4 is HIRE_DATE with its default value, and row 6 is SALARY with
    // its comment.
    EXPECT_EQ(columns[4][4].text, "SYSDATE");
    EXPECT_EQ(columns[6][6].text, "Monthly salary; must be greater than zero.");

    // This section lists properties, one per row, with the label in a heading cell. Cell 0 is
    // therefore the value, and the second row holds the key's column.
    EXPECT_EQ(column(page.sections.at("Primary key"), 0)[1], "EMPLOYEE_ID");
    EXPECT_EQ(column(page.sections.at("Unique key"), 0)[0], "EMP_EMAIL_UK");

    const std::vector<Row>& foreignKeys = page.sections.at("Foreign keys");
    EXPECT_EQ(column(foreignKeys, 0), (std::vector<std::string>{"EMP_DEPT_FK", "EMP_MANAGER_FK"}));
    // The manager key refers to the table itself, so its link leads back to this same page. For
    // the same reason the table appears in its own "Referenced by" section below.
    EXPECT_EQ(linksOf(foreignKeys, 2), (std::vector<std::string>{"tab.HR.DEPARTMENTS.htm", "tab.HR.EMPLOYEES.htm"}));
    EXPECT_EQ(column(foreignKeys, 3), (std::vector<std::string>{"DEPARTMENT_ID", "EMPLOYEE_ID"}));

    const std::vector<Row>& referencing = page.sections.at("Referenced by");
    EXPECT_EQ(linksOf(referencing, 0),
              (std::vector<std::string>{"tab.HR.EMPLOYEES.htm", "tab.HR.JOB_HISTORY.htm", "tab.HR.DEPARTMENTS.htm"}));
    EXPECT_EQ(column(referencing, 1), (std::vector<std::string>{"EMP_MANAGER_FK", "JHIST_EMP_FK", "DEPT_MGR_FK"}));

    EXPECT_EQ(column(page.sections.at("Check constraints"), 1), std::vector<std::string>{"salary > 0"});
    EXPECT_EQ(column(page.sections.at("Indexes"), 0),
              (std::vector<std::string>{"EMP_DEPARTMENT_IX", "EMP_EMAIL_UK", "EMP_EMP_ID_PK", "EMP_UPPER_NAME_IX"}));
    EXPECT_EQ(column(page.sections.at("Indexes"), 3).back(), "UPPER(\"LAST_NAME\")");
    EXPECT_EQ(linksOf(page.sections.at("Triggers"), 0), std::vector<std::string>{"trg.HR.EMP_SALARY_CHECK.htm"});
    EXPECT_EQ(column(page.sections.at("Grants"), 0), std::vector<std::string>{"REPORTS"});
    EXPECT_EQ(page.blocks.at("DDL").rfind("CREATE TABLE EMPLOYEES\n", 0), 0u);
}

TEST_F(DemoReport, sourcesCarryLineNumbersAndViewsLinkWhatTheyDependOn)
{
    const Page package = readPage(output() / "pkg.HR.EMP_ADMIN.htm");
    EXPECT_EQ(package.blocks.at("Specification").substr(0, 28), "     1 PACKAGE emp_admin AS\n");
    EXPECT_NE(package.blocks.at("Body").find("    14 END emp_admin;\n"), std::string::npos);
    const Page view = readPage(output() / "vw.REPORTS.DEPARTMENT_SALES.htm");
    // The view depends on tables of two other schemas, so the links must carry the schema of each
    // table and not that of the view.
    EXPECT_EQ(linksOf(view.sections.at("Depends on"), 0),
              (std::vector<std::string>{"tab.HR.DEPARTMENTS.htm", "tab.HR.EMPLOYEES.htm", "tab.SALES.ORDERS.htm"}));
    EXPECT_EQ(column(view.sections.at("Depends on"), 0)[0], "HR.DEPARTMENTS");
}

// Compares whole files, so any change in the stylesheets or the texts shows up here, and the
// golden files then have to be renewed along with it.
TEST_F(DemoReport, pagesMatchTheirGoldens)
{
    for (const char* name : {"tab.HR.EMPLOYEES.htm", "vw.HR.EMP_DETAILS_VIEW.htm", "pkg.HR.EMP_ADMIN.htm",
                             "tab-summary.HR.htm", "schema-summary.HR.htm", "report-summary.htm"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(output() / name), orvo::testsupport::readTestFile(std::string("demo_report/") + name));
    }
}

TEST_F(DemoReport, everyLinkOfEveryPageReachesAFileOfTheReport)
{
    const std::vector<fs::path> pages = pagesOf(output());
    // Together with the count of links at the end this keeps the test from passing on an empty or
    // nearly empty report.
    ASSERT_GT(pages.size(), 30u);
    std::size_t links = 0;
    for (const fs::path& file : pages) {
        SCOPED_TRACE(file.filename().string());
        const Page page = readPage(file);
        EXPECT_TRUE(page.parsed);
        for (const std::string& link : page.links) {
            // The links have to be plain relative file names. A fragment, a query or a scheme
            // would bring one of these characters and would not name a file in the folder.
            EXPECT_EQ(link.find_first_of("#?:"), std::string::npos) << link;
            // Escaped file names contain characters that a link must percent-encode, so the link
            // is decoded before the file is looked up.
            EXPECT_TRUE(fs::is_regular_file(output() / percentDecoded(link))) << link;
            ++links;
        }
    }
    EXPECT_GT(links, 200u);
}

TEST(HostileSchemaReport, namesCommentsAndSourcesStayTextOnEveryPage)
{
    // Combines what could break out of its place in a page: a tag, both kinds of quotes, text that
    // already looks like an entity, and a control character.
    const std::wstring hostile = L"<script>alert(1)</script>\"'&amp;\x01";
    orvo::testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.schema(L"S");
    orvo::schema::Table& table = builder.table(L"S", hostile, {L"ID"});
    // The closing tag would end the paragraph around the comment if it were written unescaped. The
    // package source below tries the same with its preformatted block.
    table.setComment(L"</p><script>alert(2)</script>");
    // The DDL of a program unit refuses a control character in its name.
    orvo::schema::StoredPackage* package =
        builder.database().createPackage(L"S", hostile.substr(0, hostile.size() - 1));
    package->setDecl(new orvo::schema::PackageDecl());
    package->getDecl()->setSource(L"PACKAGE P IS\n</pre><script>alert(3)</script>\nEND;", false);
    QTemporaryDir folder;
    const fs::path output = fs::path(folder.path().toStdString()) / "report";
    writeReport(builder.database(), output);
    std::size_t shown = 0;
    for (const fs::path& file : pagesOf(output)) {
        SCOPED_TRACE(file.filename().string());
        const Page page = readPage(file);
        EXPECT_TRUE(page.parsed);
        EXPECT_FALSE(page.script);
        for (const std::string& link : page.links)
            EXPECT_TRUE(fs::is_regular_file(output / percentDecoded(link))) << link;
        const std::string text = readFile(file);
        // Counts the pages where the tag appears in escaped form. Without this the test would also
        // pass if the names were simply dropped from the pages.
        shown += text.find("&lt;script&gt;alert(") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(shown, 4u); // the table's and the package's pages, their summaries and the schema's
}

TEST(HostileSchemaReport, anObjectLeftOutForItsNameIsLinkedFromNoPage)
{
    // A page's UTF-8 cannot hold a lone surrogate: the trigger of that name has no page, nor has its table, whose
    // page would name it.
    const std::wstring bad(1, static_cast<wchar_t>(0xD800));
    orvo::testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.schema(L"S");
    orvo::schema::Table& parent = builder.table(L"S", L"PARENT", {L"ID"});
    // The parent needs a key for the child's foreign key to refer to. Without that reference no
    // other page would have a reason to link to the parent.
    builder.primaryKey(parent, L"PARENT_PK", {L"ID"});
    builder.tableTrigger(parent, bad).setBody(L"BEGIN\n  NULL;\nEND;");
    orvo::schema::Table& child = builder.table(L"S", L"CHILD", {L"ID", L"PARENT_ID"});
    builder.foreignKey(child, L"CHILD_FK", {L"PARENT_ID"}, parent.getPrimaryKey());
    QTemporaryDir folder;
    const fs::path output = fs::path(folder.path().toStdString()) / "report";
    // Objects are expected to be left out here, so writeReport, which fails on any skipped object,
    // cannot be used.
    const std::vector<std::wstring> skipped = writeReportLeavingOut(builder.database(), output);

    ASSERT_EQ(skipped.size(), 2u) << ::testing::PrintToString(skipped);
    // The reasons may quote the name with the surrogate, which strict conversion to UTF-8 refuses,
    // so failures are printed with the lenient one. The table comes before its trigger because
    // tables are written first.
    EXPECT_EQ(skipped[0].rfind(L"table S.PARENT: ", 0), 0u) << transcode::toUtf8Lenient(skipped[0]);
    EXPECT_EQ(skipped[1].rfind(L"trigger S." + bad + L": ", 0), 0u) << transcode::toUtf8Lenient(skipped[1]);
    EXPECT_FALSE(fs::exists(output / "tab.S.PARENT.htm"));
    for (const fs::path& file : pagesOf(output)) {
        SCOPED_TRACE(file.filename().string());
        const Page page = readPage(file);
        EXPECT_TRUE(page.parsed);
        // Checks all remaining pages, since a summary or the child's page could link to the parent
        // or its trigger.
        for (const std::string& link : page.links)
            EXPECT_TRUE(fs::is_regular_file(output / percentDecoded(link))) << link;
    }
    // The child's page names the table its key references as text.
    const std::string childPage = readFile(output / "tab.S.CHILD.htm");
    EXPECT_NE(childPage.find("PARENT"), std::string::npos) << childPage;
    EXPECT_EQ(childPage.find("tab.S.PARENT.htm"), std::string::npos) << childPage;
}

} // namespace
