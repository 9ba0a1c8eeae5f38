// Every kind of file the program reads or writes, in folders and under names outside ASCII, under the "C"
// locale that a plain shell gives: settings, snapshots and their archives, the temporary folders, options,
// renames, scripts, report folders and the help.
#include "app/AppContext.h"
#include "app/FileUtils.h"
#include "app/QtHelpService.h"
#include "app/TApplicationSettings.h"
#include "app/TProgressForm.h"
#include "compare_ui/CompareWizardFiles.h"
#include "compare_ui/ExternalDiffViewer.h"
#include "delta/CompareOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "foundation/HelpContexts.h"
#include "foundation/util/PathText.h"
#include "reports/DiffsReportChoices.h"
#include "reports/SchemaReportWizardRules.h"
#include "schema/Database.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/SnapshotModel.h"
#include "workspace/DbLoad.h"
#include "workspace/DbSave.h"
#include "workspace/SaveSnapshotWizardState.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using orvo::util::fromPath;
using orvo::util::toPath;

// `name` becomes part of the test's name, so it has to keep to ASCII letters and digits; `folder`
// is the part of the path under test.
struct FolderName {
    const char* name;
    std::wstring folder;
};

// Each test runs once per folder name. The locale and TMPDIR belong to the whole process, so SetUp
// saves both and TearDown puts them back for the tests that follow.
class NamesOutsideAscii : public testing::TestWithParam<FolderName> {
protected:
    void SetUp() override
    {
        // With a null argument setlocale only reports the current locale. The text it returns may
        // be overwritten by the next call, hence the copy into a string before the change below.
        locale_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        folder_ = fromPath(fs::path(root_.path().toStdString())) + L"/" + GetParam().folder;
        // Creates the named folder along with its tmp subfolder. If it fails, the test body is
        // skipped.
        ASSERT_TRUE(fs::create_directories(toPath(folder_ + L"/tmp")));
        const char* tmp = std::getenv("TMPDIR");
        // Copied before setenv, which may invalidate the pointer from getenv. The optional tells
        // an unset variable from a set one, so that TearDown can unset it again.
        savedTmp_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
        ::setenv("TMPDIR", orvo::util::pathBytes(folder_ + L"/tmp").c_str(), 1);
        // Made last, when the folder exists and the "C" locale is in force. The folder serves both
        // as the settings folder and, with a slash added, as the program folder.
        settings_ = std::make_unique<orvo::TApplicationSettings>(toPath(folder_), folder_ + L"/", L"1.0.45", log_);
    }
    void TearDown() override
    {
        if (savedTmp_)
            ::setenv("TMPDIR", savedTmp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::setlocale(LC_ALL, locale_.c_str());
    }

    std::wstring file(const std::wstring& name) const { return folder_ + L"/" + name; }
    // The error_code overload makes a failed lookup read as "not there" instead of throwing.
    bool exists(const std::wstring& path) const
    {
        std::error_code error;
        return fs::exists(toPath(path), error);
    }

    // Declared first and so destroyed last, after the settings and the log that were set up on top
    // of it.
    QTemporaryDir root_;
    std::wstring folder_;
    std::wostringstream log_;
    std::unique_ptr<orvo::TApplicationSettings> settings_;
    orvo::test::FakeMessageService messages_;

private:
    std::string locale_;
    std::optional<std::string> savedTmp_;
};

TEST_P(NamesOutsideAscii, settingsKeepTheWorkingFolderForTheNextStart)
{
    const QString before = QDir::currentPath();
    // The folder has to be the current one while save() runs: that is the value which the second
    // settings object is expected to read back.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdWString(folder_)));
    const bool saved = settings_->save();
    // Restored before the check, so that a failed save does not leave the process in a folder that
    // is about to be removed.
    QDir::setCurrent(before);
    ASSERT_TRUE(saved) << orvo::util::pathBytes(log_.str());
    // A second object on the same folder plays the next start; it can know the working folder only
    // from what was saved.
    const orvo::TApplicationSettings again(toPath(folder_), folder_ + L"/", L"1.0.45", log_);
    EXPECT_EQ(again.getLastWorkingDir(), folder_);
}

TEST_P(NamesOutsideAscii, snapshotsAndTheirArchivesAreSavedAndReadBack)
{
    const std::unique_ptr<orvo::schema::Database> model = orvo::testsupport::buildSnapshotModel();
    constexpr std::uint32_t kMask =
        orvo::schema::XmlSerialize::kAllSnapshotOptions & ~orvo::schema::XmlSerialize::kLinkPasswords;
    orvo::TProgressForm form(messages_, nullptr);
    // The extension differs as well as the letters: .snp gives the plain snapshot and .zip the
    // archive.
    for (const std::wstring name : {L"hr \u00E9.snp", L"hr \u6771\u4EAC.zip"}) {
        SCOPED_TRACE(orvo::util::pathBytes(name));
        // The save wizard's check of the chosen path, which asks before a file is replaced.
        orvo::SaveSnapshotWizardState state(messages_);
        state.setSnapshotExtension(L"snp");
        state.edPathChange(file(name));
        // The file does not exist yet and no answer is scripted; the count after the loop shows
        // that nothing was asked here.
        EXPECT_TRUE(state.ValidateSnapshotPath());
        EXPECT_EQ(form.RunThread(std::make_unique<orvo::DbSave>(file(name), *model, kMask, *settings_)),
                  orvo::prSucceeded);
        ASSERT_TRUE(exists(file(name)));
        std::unique_ptr<orvo::schema::Database> read;
        // The callback takes the database out of the worker. `read` stays null when the load hands
        // nothing over, which the check below catches.
        form.RunThread(std::make_unique<orvo::DbLoad>(file(name), *settings_),
                       [&read](orvo::ProgressThread* worker, orvo::ProgressResult, void*) {
                           read = static_cast<orvo::DbLoad*>(worker)->ReleaseDatabase();
                       });
        EXPECT_NE(read, nullptr);
        // Now the file exists, so the same check has to ask, and the answer is scripted first.
        messages_.expect(orvo::mbOK);
        EXPECT_TRUE(state.ValidateSnapshotPath()) << "asked before the file is replaced";
    }
    // One question for each of the two names. An error message from a save or a load would raise
    // the count.
    EXPECT_TRUE(messages_.shown().size() == 2);
    // The temporary folders of the archive, beside it and in TMPDIR, are gone.
    EXPECT_TRUE(fs::is_empty(toPath(file(L"tmp"))));
}

TEST_P(NamesOutsideAscii, compareOptionsAndRenamesAreSavedAndLoaded)
{
    const orvo::CompareWizardFiles files(*settings_);
    // Saving returns a failure or nothing, so an empty result means that the file was written;
    // loading returns the object itself.
    EXPECT_FALSE(files.SaveOptionsFile(file(L"options \u00E9.xml"), orvo::delta::CompareOptions()).has_value());
    EXPECT_TRUE(files.LoadOptionsFile(file(L"options \u00E9.xml")).object);
    EXPECT_FALSE(files.SaveRenamesFile(file(L"renames.xml"), orvo::delta::SchemaObjectRenames()).has_value());
    EXPECT_TRUE(files.LoadRenamesFile(file(L"renames.xml")).object);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_P(NamesOutsideAscii, scriptsAndTextFilesAreWritten)
{
    // WriteWideTextFile takes a whole context, so the test builds one with its own settings and
    // message service.
    orvo::AppContext context;
    context.settings = std::make_unique<orvo::TApplicationSettings>(toPath(folder_), folder_ + L"/", L"1.0.45", log_);
    context.messages = std::make_unique<orvo::test::FakeMessageService>();
    const std::wstring text = L"SELECT 1 FROM dual;\n";
    EXPECT_TRUE(
        orvo::WriteWideTextFile(context, file(L"sync \U0001F600.sql"), text.data(), text.size(), orvo::kWideTextUtf8));
    EXPECT_TRUE(orvo::WriteTextFile(file(L"plan.sql"), std::string("x"), false));
    // The line feed is written as CR LF.
    EXPECT_EQ(orvo::GetFileSizeByName(file(L"sync \U0001F600.sql")), static_cast<std::int64_t>(text.size() + 1));
}

TEST_P(NamesOutsideAscii, reportFoldersAndReportFilesAreChecked)
{
    // An empty text means that the folder is accepted, though nothing has created it.
    EXPECT_TRUE(orvo::ValidateSchemaReportFolder(file(L"report")).empty());
    // The tmp folder from SetUp is already in it.
    EXPECT_FALSE(orvo::IsFolderEmpty(folder_));
    std::wstring path = file(L"diffs.htm");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // path is checked.
    std::ofstream(toPath(path)) << "old";
    messages_.expect(orvo::mbOK);
    EXPECT_TRUE(orvo::ValidateReportPath(path, L"htm", messages_));
    // Guards the index below.
    ASSERT_EQ(messages_.shown().size(), 1U);
    EXPECT_EQ(messages_.shown()[0].text, path + L" already exists.\nDo you want to replace it?");
}

TEST_P(NamesOutsideAscii, theHelpOpensFromAProgramFolderOfThatName)
{
    ASSERT_TRUE(fs::create_directories(toPath(file(L"help"))));
    // Each line pairs a context number with a page: asking for context 2 should open index.htm
    // with the fragment "context-2".
    std::ofstream(toPath(file(L"help/contexts.txt"))) << "2 index.htm\n";
    std::ofstream(toPath(file(L"help/index.htm"))) << "<html></html>\n";
    QUrl opened;
    // Stands in for the browser: it keeps the address and reports success. `opened` is declared
    // before the service, so the reference stays valid.
    orvo::QtHelpService help(folder_ + L"/", [&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    help.showContext(orvo::kHelpContents);
    // toLocalFile() undoes the percent encoding, so the real file names are compared.
    EXPECT_EQ(opened.toLocalFile().toStdWString(), file(L"help/index.htm"));
    EXPECT_EQ(opened.fragment(), QStringLiteral("context-2"));
}

// Three ranges of characters: one accented letter, two CJK characters, and one character beyond
// U+FFFF, which takes four bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(Folders, NamesOutsideAscii,
                         testing::Values(FolderName{"accented", L"My Reports \u00E9"},
                                         FolderName{"cjk", L"\u6771\u4EAC"},
                                         FolderName{"outsideTheBasicPlane", L"files \U0001F600"}),
                         [](const testing::TestParamInfo<FolderName>& info) { return std::string(info.param.name); });

} // namespace
