// The synchronized archives of the bundled demo's schemas through the wizard, as a newcomer makes them: the schemas
// captured over the demo's session, compared with a changed copy, and both archive kinds written over that session.
#include "SyncWizardFixture.h"

#include "app/TLogWindow.h"
#include "capture/DbCapture.h"
#include "compare_ui/TSyncWizard.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "testsupport/Screenshot.h"
#include "testsupport/TempFolder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

// Reads in binary mode so that line ends arrive as they were written. A file that cannot be opened
// gives an empty string and no exception, so a missing parameter file turns up later as an empty
// table list.
std::string demoFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The owner and table of each TABLE line of an unload parameter file, and whether each names a query.
std::vector<std::string> unloadedTables(const fs::path& parameterFile)
{
    std::vector<std::string> tables;
    std::istringstream in(demoFileBytes(parameterFile));
    for (std::string line; std::getline(in, line);) {
        // The line is cut at tabs only, so blanks inside the query stay in one field. An empty
        // last field is not returned by getline: a TABLE line whose query is missing counts five
        // fields and is left out.
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // Fields 3 and 4 are the owner and the table, field 5 the query; rfind from position 0
        // tests the prefix alone. A line of TABLE, two further fields, HR, EMPLOYEES and "SELECT
        // ..." gives "HR.EMPLOYEES".
        if (fields.size() == 6 && fields[0] == "TABLE" && fields[5].rfind("SELECT ", 0) == 0)
            tables.push_back(fields[3] + "." + fields[4]);
    }
    return tables;
}

// A test calls compareWithChangedCopy first, which ties the working snapshot to the session and
// fills the expected tables, and then synchronizeArchive once for each archive kind. The message
// answers must be queued before the wizard runs.
class SyncArchiveDemoTest : public SyncWizardFixture {
protected:
    /// The schema captured over the session (the demo's capture login reads every schema).
    std::unique_ptr<schema::Database> captured(ora::OraSession& session, const wchar_t* name)
    {
        // The capture works with pointers to this local log and to the caller's session. The log
        // is printed only when the capture returns something other than 0, and the finished model
        // is released to the caller.
        std::wostringstream log;
        schema::DbCapture capture(&log, &session);
        capture.setSchemas({sql::Identifier(name)});
        EXPECT_EQ(capture.captureSchemas(), 0) << transcode::toUtf8Lenient(log.str());
        return capture.releaseDatabase();
    }

    /// The working snapshot is the schema captured over the demo's session, the reference the same with one
    /// table's comment changed.
    void compareWithChangedCopy(const wchar_t* schema, const wchar_t* table)
    {
        ora::OraSession* session = addSession();
        // Two captures give two separate models, so the comment set on the reference leaves the
        // working one as the database has it.
        auto workingModel = captured(*session, schema);
        auto referenceModel = captured(*session, schema);
        referenceModel->getSchema(sql::Identifier(schema))
            ->getTables()
            .at(sql::Identifier(table))
            ->setComment(L"Changed in the reference.");
        // The names come from the whole working model and not from the one changed table, and they
        // must be collected before compare takes the models over.
        tables.clear();
        for (const auto& entry : workingModel->getSchema(sql::Identifier(schema))->getTables()) {
            // A global temporary table has no rows to unload.
            if (entry.second->getOrganizationType() != schema::tableorg::kTemporary)
                tables.push_back(transcode::toUtf8Lenient(std::wstring(schema) + L"." + entry.first.toString()));
        }
        // The tests compare in order, so the list is sorted by its UTF-8 text and the parameter
        // file has to hold its tables in the same order.
        std::sort(tables.begin(), tables.end());
        compare(true, std::move(workingModel), std::move(referenceModel));
        working->sessionNumber = session->getSessionNumber();
    }

    void synchronizeArchive(ArchiveType archiveType, const fs::path& path)
    {
        synchronize([&](TSyncWizard& dialog) {
            dialog.rgSyncMethod->setItemIndex(itemIndexOf(kSyncMethodArchive));
            dialog.btnNextClick();
            ASSERT_EQ(dialog.pages->currentIndex(), 2);
            dialog.rgArchiveType->setItemIndex(itemIndexOf(archiveType));
            dialog.btnNextClick();
            QLineEdit* edit = archiveType == kArchiveTypeExport ? dialog.edExpPath : dialog.edLdrPath;
            edit->setText(QString::fromStdString(path.string()));
            dialog.btnFinish->click();
            // A wizard that Finish did not close is rejected here, as its modal loop would
            // otherwise keep the test waiting.
            if (dialog.isVisible())
                dialog.reject();
        });
        ASSERT_TRUE(shown);
    }

    // Uses the log window without testing it, so it may be called only while that window exists.
    std::string logText() const { return context.logWindow->memLog->toPlainText().toStdString(); }

    testsupport::TempFolder folder{"cui-archive-demo"};
    // The expected entries as OWNER.TABLE in sorted order, filled by compareWithChangedCopy.
    std::vector<std::string> tables;
};

TEST_F(SyncArchiveDemoTest, bothArchivesOfHrCheckEveryUnloadQueryOnTheDemo)
{
    compareWithChangedCopy(L"HR", L"EMPLOYEES");
    // Fixed by name, so that the later comparisons with this list cannot pass because both sides
    // are empty.
    ASSERT_THAT(tables, ElementsAre("HR.DEPARTMENTS", "HR.EMPLOYEES", "HR.JOB_HISTORY"));

    const fs::path exportFolder = folder / "export";
    fs::create_directories(exportFolder);
    // No declines to run the scripts now, OK closes the message that follows.
    messages->expect(mbNo);
    messages->expect(mbOK);
    synchronizeArchive(kArchiveTypeExport, exportFolder / "hr.dmp");
    ASSERT_FALSE(messages->shown().empty());
    EXPECT_EQ(messages->shown()[0].text, L"Unload scripts written successfully. Execute Now?");
    EXPECT_EQ(messages->shown().size(), 2u);
    EXPECT_THAT(unloadedTables(exportFolder / "hr.par"), ElementsAreArray(tables));
    EXPECT_TRUE(fs::exists(exportFolder / "hr.sh"));
    EXPECT_THAT(logText(), HasSubstr("Export completed successfully without errors or warnings."));
    EXPECT_THAT(logText(), Not(HasSubstr("ORA-")));
    saveScreenshot(*context.logWindow, QStringLiteral("emu-04"), QStringLiteral("demo-hr-export-log"));

    const fs::path loaderFolder = folder / "loader";
    synchronizeArchive(kArchiveTypeLoader, loaderFolder);
    // The loader has no answers queued and must ask nothing: the count stays at the export's two
    // messages.
    EXPECT_EQ(messages->shown().size(), 2u) << messages->shown().back().text;
    EXPECT_THAT(unloadedTables(loaderFolder / "unload.par"), ElementsAreArray(tables));
    EXPECT_THAT(demoFileBytes(loaderFolder / "pre_load.sql"), HasSubstr("CREATE TABLE"));
    EXPECT_THAT(logText(), Not(HasSubstr("ORA-")));
    saveScreenshot(*context.logWindow, QStringLiteral("emu-04"), QStringLiteral("demo-hr-loader-log"));
}

} // namespace
} // namespace orvo::test
