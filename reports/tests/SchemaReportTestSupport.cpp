/*
 * Sets up the scratch folders and the small path and text helpers that the schema report tests
 * share. A SchemaReportFolders object makes its two folders and fills the stylesheet folder from
 * one template; a test may then replace or remove single stylesheets and read back what a report
 * wrote. The free functions need no such object: they lay out files below a given root, put that
 * root into expected texts, and list or decode what a report produced.
 */
#include "reports/tests/SchemaReportTestSupport.h"

#include "dbi/DateTime.h"
#include "reports/tests/ReportTestSupport.h"
#include "testsupport/TestData.h"

#include <algorithm>
#include <fstream>

namespace orvo::test {

namespace fs = std::filesystem;

dbi::Timestamp fixedReportTime()
{
    // The day is the Julian day of 2000-01-01 and 32400 seconds are 09:00, so the time is held in
    // UTC and the offset of 3600 seconds makes it 10:00.
    return dbi::Timestamp(dbi::DateTime(2451545, 32400, 0), 3600);
}

const std::vector<std::string>& schemaReportStylesheets()
{
    static const std::vector<std::string> names = {
        "object_summary.xsl", "schema_summary.xsl", "syn_summary.xsl", "dblink.xsl",  "sequence.xsl",
        "cluster.xsl",        "table.xsl",          "view.xsl",        "matview.xsl", "trigger.xsl",
        "proc.xsl",           "package.xsl",        "udt.xsl",
    };
    return names;
}

std::vector<fs::path> pagesOf(const fs::path& folder)
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path());
    // A directory_iterator gives its entries in no fixed order, so tests that compare lists need
    // the sort.
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::string percentDecoded(const std::string& link)
{
    std::string text;
    for (std::size_t i = 0; i < link.size(); ++i) {
        // Both digits must be there: in "a%2" the sign is at 1, and 1 + 2 is not below 3, so it is
        // copied unchanged.
        if (link[i] == '%' && i + 2 < link.size()) {
            text += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += link[i];
        }
    }
    return text;
}

void makeEntries(const fs::path& root, const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries) {
        const fs::path path = root / entry;
        if (entry.ends_with('/')) {
            fs::create_directories(path);
        } else {
            // An ofstream makes no folders, so the parents must exist first.
            fs::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
    }
}

std::wstring rootText(const fs::path& folder)
{
    return folder.wstring() + L"/";
}

std::wstring expandRoot(std::wstring text, const std::wstring& root)
{
    const std::wstring mark = L"<tmp>/";
    // The search goes on behind the inserted root, so a root that holds the mark itself is not
    // expanded again.
    for (std::size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + root.size()))
        text.replace(at, mark.size(), root);
    return text;
}

SchemaReportFolders::SchemaReportFolders()
{
    fs::create_directory(output());
    fs::create_directory(stylesheets());
    const std::string echo = testsupport::readTestFile("schema_report/echo.xsl");
    for (const std::string& name : schemaReportStylesheets()) {
        std::string text = echo;
        // Replaces the first mark, 6 characters long. A template without it makes replace throw
        // std::out_of_range, as find then gives npos.
        text.replace(text.find("@NAME@"), 6, name);
        writeFile(stylesheets() / name, text);
    }
}

void SchemaReportFolders::replaceStylesheet(const std::string& name, const std::string& dataFile) const
{
    writeFile(stylesheets() / name, testsupport::readTestFile("schema_report/" + dataFile));
}

void SchemaReportFolders::removeStylesheet(const std::string& name) const
{
    fs::remove(stylesheets() / name);
}

std::string SchemaReportFolders::outputFile(const std::string& name) const
{
    return readFile(output() / name);
}

std::vector<std::string> SchemaReportFolders::outputNames() const
{
    return folderNames(output());
}

} // namespace orvo::test
