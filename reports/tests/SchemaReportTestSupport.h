// Folders, stylesheets and a fixed clock for the schema report tests.
#pragma once

#include "dbi/Timestamp.h"
#include "ddl/DdlContentMask.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace orvo::test {

/// The DDL mask that the schema report wizard gives the report.
inline constexpr schema::DdlContentMask kWizardMask = 0x0000FB1BFFFFFFFFull;

/// The folder of the schema report's own stylesheets.
inline const std::filesystem::path kSchemaReportStylesheets =
    std::filesystem::path(ORVO_REPORT_STYLESHEETS_DIR) / "schemareport";
/// The report's pages (".htm") in the folder, sorted.
std::vector<std::filesystem::path> pagesOf(const std::filesystem::path& folder);
/// The link with each "%XX" decoded.
std::string percentDecoded(const std::string& link);

/// 2000-01-01 10:00:00 at +01:00.
dbi::Timestamp fixedReportTime();

/// Every stylesheet that the pages of one schema use.
const std::vector<std::string>& schemaReportStylesheets();

/// Makes the entries below the root: a name ending in "/" is a folder (with its parents), any other a file.
void makeEntries(const std::filesystem::path& root, const std::vector<std::string>& entries);
/// The folder as text with a "/" at its end.
std::wstring rootText(const std::filesystem::path& folder);
/// The text with every "<tmp>/" replaced by the root.
std::wstring expandRoot(std::wstring text, const std::wstring& root);

/// An output folder and a stylesheet folder of their own. Each stylesheet is the test's echo stylesheet,
/// which puts the document it receives into a "page" element that names the stylesheet.
class SchemaReportFolders {
public:
    SchemaReportFolders();

    std::filesystem::path output() const { return root() / "out"; }
    std::filesystem::path stylesheets() const { return root() / "xsl"; }
    std::wstring outputText() const { return output().wstring(); }
    std::wstring stylesheetsText() const { return stylesheets().wstring(); }
    /// The stylesheet of that name becomes the test data file (a name in schema_report/).
    void replaceStylesheet(const std::string& name, const std::string& dataFile) const;
    void removeStylesheet(const std::string& name) const;
    /// The file's bytes in the output folder.
    std::string outputFile(const std::string& name) const;
    /// The names in the output folder, sorted.
    std::vector<std::string> outputNames() const;

private:
    std::filesystem::path root() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
};

} // namespace orvo::test
