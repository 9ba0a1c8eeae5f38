// Every file a user asks for, in a read-only and in a missing folder: the message names the file and gives the
// system's reason.
#include "app/AppContext.h"
#include "app/TApplicationSettings.h"
#include "app/TProgressForm.h"
#include "compare_ui/CompareWizardFiles.h"
#include "compare_ui/ExternalDiffViewer.h"
#include "delta/CompareOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "schema/Database.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FileFaults.h"
#include "testsupport/SnapshotModel.h"
#include "workspace/DbSave.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The context owns the fake message service, while the test scripts answers and reads messages
// through a plain pointer to it. The log is declared before the context, so it outlives the
// settings that were given it.
class FileCreationFailures : public testing::Test {
public:
    FileCreationFailures()
    {
        context.settings = std::make_unique<orvo::TApplicationSettings>(fs::path(root.path().toStdString()),
                                                                        L"/opt/orvo/", L"1.0.45", log);
        auto fake = std::make_unique<orvo::test::FakeMessageService>();
        // The pointer must be taken before the move, which leaves `fake` empty.
        messages = fake.get();
        context.messages = std::move(fake);
    }

    /// The text of the one message that `write` showed.
    std::optional<std::wstring> shownBy(const std::function<void()>& write)
    {
        // One fixture object serves all the rows of the test, so messages of earlier rows are
        // still in the list and only the growth counts.
        const std::size_t before = messages->shown().size();
        // The answer has to be scripted before the write, because the message is shown inside that
        // call.
        messages->expect(orvo::mbOK);
        write();
        // No message, or two, gives no text, which the caller's ASSERT_TRUE reports as a failure.
        if (messages->shown().size() != before + 1)
            return std::nullopt;
        return messages->shown().back().text;
    }

    QTemporaryDir root;
    std::wostringstream log;
    orvo::AppContext context;
    // Not owned: valid only while context.messages holds the service that the constructor put
    // there.
    orvo::test::FakeMessageService* messages = nullptr;
};

// One way of writing a file. The test puts the full path in place of %F in `start` and compares
// that with the text that `write` returns.
struct WriterCase {
    const char* name;
    const wchar_t* file;
    /// The message's start before the reason.
    const wchar_t* start;
    // Gives the text of the failure, or nothing when the write did not fail as expected.
    std::function<std::optional<std::wstring>(FileCreationFailures&, const std::wstring&)> write;
};

// Serves both the .snp and the .zip row: the file name is all that differs between them. The save
// runs through the progress form, so its error arrives as a shown message and not as a return
// value.
std::optional<std::wstring> saveSnapshot(FileCreationFailures& test, const std::wstring& file)
{
    // Built on the first call and shared by the later ones, as the saves only need a model to
    // write.
    static const std::unique_ptr<orvo::schema::Database> model = orvo::testsupport::buildSnapshotModel();
    constexpr std::uint32_t kMask =
        orvo::schema::XmlSerialize::kAllSnapshotOptions & ~orvo::schema::XmlSerialize::kLinkPasswords;
    orvo::TProgressForm form(*test.context.messages, nullptr);
    return test.shownBy([&] {
        EXPECT_EQ(form.RunThread(std::make_unique<orvo::DbSave>(file, *model, kMask, *test.context.settings)),
                  orvo::prFailed);
    });
}

TEST_F(FileCreationFailures, nameTheFileAndTheSystemsReasonInAReadOnlyAndInAMissingFolder)
{
    // The rows report in two ways: the snapshot and viewer writers show a message, which shownBy
    // catches, while the options and renames writers return a failure whose text is taken
    // directly.
    const WriterCase writers[] = {
        {"snapshot", L"hr.snp", L"Error creating XML file \"%F\":\n", saveSnapshot},
        {"snapshotArchive", L"hr.zip", L"Error creating XML file \"%F\":\n", saveSnapshot},
        {"compareOptions", L"options.xml", L"Error creating XML file \"%F\":\n",
         [](FileCreationFailures& test, const std::wstring& file) -> std::optional<std::wstring> {
             const auto failure =
                 orvo::CompareWizardFiles(*test.context.settings).SaveOptionsFile(file, orvo::delta::CompareOptions());
             return failure ? std::optional<std::wstring>(failure->text) : std::nullopt;
         }},
        {"renames", L"renames.xml", L"Error creating XML file \"%F\":\n",
         [](FileCreationFailures& test, const std::wstring& file) -> std::optional<std::wstring> {
             const auto failure = orvo::CompareWizardFiles(*test.context.settings)
                                      .SaveRenamesFile(file, orvo::delta::SchemaObjectRenames());
             return failure ? std::optional<std::wstring>(failure->text) : std::nullopt;
         }},
        {"viewerFile", L"wrk.sql", L"Error creating file \"%F\":\n",
         [](FileCreationFailures& test, const std::wstring& file) {
             return test.shownBy(
                 [&] { EXPECT_FALSE(orvo::WriteWideTextFile(test.context, file, L"x", 1, orvo::kWideTextUtf8)); });
         }},
    };
    struct FolderCase {
        const char* name;
        const char* folder;
        const wchar_t* reason;
    };
    // The "missing" folder is never created; "locked" is made just below.
    const FolderCase folders[] = {
        {"missing", "missing", L"No such file or directory"},
        {"readOnly", "locked", L"Permission denied"},
    };
    // Lives until the end of the test body, and so is gone before the fixture's `root` removes the
    // whole tree.
    const orvo::testsupport::ReadOnlyFolder locked(fs::path(root.path().toStdString()) / "locked");
    for (const FolderCase& folder : folders) {
        // Permission bits do not stop every user, root for example. Where the folder does not
        // hold, the writers would succeed, so the row is left out; the "missing" row runs in any
        // case.
        if (std::wstring(folder.reason) == L"Permission denied" && !locked.holds())
            continue;
        for (const WriterCase& writer : writers) {
            SCOPED_TRACE(std::string(folder.name) + "/" + writer.name);
            const std::wstring file = root.path().toStdWString() + L"/" +
                                      std::wstring(folder.folder, folder.folder + std::strlen(folder.folder)) + L"/" +
                                      writer.file;
            std::wstring start = writer.start;
            // Each start must contain %F: without it find() gives npos and replace() throws.
            start.replace(start.find(L"%F"), 2, file);
            const std::optional<std::wstring> text = writer.write(*this, file);
            // Guards the dereferences below. It ends the whole test, so the rows after a failing
            // one are not tried.
            ASSERT_TRUE(text.has_value());
            EXPECT_THAT(*text, testing::StartsWith(start));
            // Only the start and the end are compared; whatever stands between them is left open.
            EXPECT_THAT(*text, testing::EndsWith(std::wstring(L": ") + folder.reason));
        }
    }
}

} // namespace
