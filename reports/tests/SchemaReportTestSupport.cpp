#include "reports/tests/SchemaReportTestSupport.h"

#include "dbi/DateTime.h"
#include "reports/tests/ReportTestSupport.h"
#include "testsupport/TestData.h"

namespace orvo::test {

namespace fs = std::filesystem;

dbi::Timestamp fixedReportTime()
{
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

SchemaReportFolders::SchemaReportFolders()
{
    fs::create_directory(output());
    fs::create_directory(stylesheets());
    const std::string echo = testsupport::readTestFile("schema_report/echo.xsl");
    for (const std::string& name : schemaReportStylesheets()) {
        std::string text = echo;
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
