// The schema report wizard's folder checks and Finish steps, without widgets.
#include "reports/SchemaReportWizardRules.h"

#include "reports/tests/SchemaReportTestSupport.h"
#include "testsupport/TempFolder.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::MessageButton;
using orvo::SchemaReportImageLocation;
using orvo::test::expandRoot;
using orvo::test::makeEntries;
using orvo::test::rootText;

// ---- The output folder check

struct FolderCase {
    const char* name;
    // What makeEntries lays out before the check: "report/" is an empty folder, "report" a file
    // with one byte.
    std::vector<std::string> entries;
    /// P with "<tmp>/" for the test's folder; as it stands when it does not start with it.
    std::wstring path;
    /// The refusal with "<tmp>/" for the folder; empty for valid.
    std::wstring message;
};

// Each case gets its own temporary folder, so entries of one case cannot make another one's folder
// look used.
class ValidateFolderTest : public ::testing::TestWithParam<FolderCase> {};

// An accepted folder is told by an empty refusal text, which is why one comparison serves both
// outcomes.
TEST_P(ValidateFolderTest, refusesWithTheMessageOrAccepts)
{
    const FolderCase& c = GetParam();
    const orvo::testsupport::TempFolder folder("schema-report-folder");
    makeEntries(folder.path(), c.entries);
    // Path and message are expanded with the same root. With a root of "/tmp/a/", the path
    // "<tmp>/report" becomes "/tmp/a/report", and the refusal has to name exactly that path.
    const orvo::SchemaReportMessage refusal =
        orvo::ValidateSchemaReportFolder(expandRoot(c.path, rootText(folder.path())));
    EXPECT_EQ(refusal.text, expandRoot(c.message, rootText(folder.path())));
    // Buttons and help context are compared just for a refusal; an accepted folder has nothing to
    // show.
    if (!c.message.empty()) {
        EXPECT_EQ(refusal.buttons, unsigned(orvo::mbOK));
        EXPECT_EQ(refusal.helpContext.number(), 28440);
    }
}

// A missing folder is valid as long as its parent exists, with or without a slash at the end. For
// an existing folder any entry counts as content, also a hidden file or an empty sub-folder.
// RelativeName has no "<tmp>/" and is looked up from the current folder, so it needs a name that
// is unlikely to exist there.
INSTANTIATE_TEST_SUITE_P(
    Folders, ValidateFolderTest,
    ::testing::Values(
        FolderCase{"EmptyPath", {}, L"", L"No folder specified!"},
        FolderCase{"File",
                   {"report"},
                   L"<tmp>/report",
                   L"A file named \"<tmp>/report\" already exists.\nPlease specify an empty folder to use."},
        FolderCase{"MissingParent",
                   {},
                   L"<tmp>/gone/report",
                   L"The parent folder \"<tmp>/gone/\" does not exist.\nPlease specify a valid path or an empty "
                   L"folder to use."},
        FolderCase{"MissingFolderOfAnExistingParent", {}, L"<tmp>/report", L""},
        FolderCase{"MissingFolderTypedWithASlash", {}, L"<tmp>/report/", L""},
        FolderCase{"RelativeName", {}, L"orvo-schema-report-not-there", L""},
        FolderCase{"EmptyFolder", {"report/"}, L"<tmp>/report", L""},
        FolderCase{"OnlyADotFile",
                   {"report/.hidden"},
                   L"<tmp>/report",
                   L"Folder \"<tmp>/report\" is not empty.\nPlease specify an empty folder to use."},
        FolderCase{"OnlyASubFolder",
                   {"report/images/"},
                   L"<tmp>/report",
                   L"Folder \"<tmp>/report\" is not empty.\nPlease specify an empty folder to use."},
        FolderCase{"NewFolderExistingAndNotEmpty",
                   {"New Folder/contents.xml"},
                   L"<tmp>/New Folder",
                   L"Folder \"<tmp>/New Folder\" is not empty.\nPlease specify an empty folder to use."}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The parent part is the text before the last name and keeps its slash, so a folder name can be
// appended to it directly.
TEST(SchemaReportParentPart, endsWithTheSlashAndIgnoresOneAtTheEnd)
{
    EXPECT_EQ(orvo::schemaReportParentPart(L"/data/reports/New Folder"), L"/data/reports/");
    EXPECT_EQ(orvo::schemaReportParentPart(L"/data/reports/New Folder/"), L"/data/reports/");
    // A bare name has no parent part. The empty result stands for the current folder, not for a
    // missing parent, as the accepted RelativeName case above shows.
    EXPECT_EQ(orvo::schemaReportParentPart(L"report"), L"");
    EXPECT_EQ(orvo::schemaReportParentPart(L"report/"), L"");
    // Here the slash is the whole parent. Dropping it would turn a path at the root into a
    // relative one.
    EXPECT_EQ(orvo::schemaReportParentPart(L"/report"), L"/");
}

// ---- The Finish steps

struct FinishCase {
    const char* name;
    SchemaReportImageLocation location;
    std::vector<std::string> entries;
    // The user's reply to the image question. It is empty in the cases that expect no question.
    std::optional<MessageButton> answer;
    /// The question's opening words with "<tmp>/"; empty for none.
    std::wstring question;
    // False in the two Cancel cases, where the wizard stays open.
    bool closes;
    /// The image folder relative to the test's folder, when the wizard closes.
    std::wstring imageFolder;
    /// Folders that exist afterwards, and folders that do not.
    std::vector<std::string> made;
    // Shows that answering No or Cancel leaves no images folder behind.
    std::vector<std::string> notMade;
};

// Runs the Finish step on real folders, with a callback in place of the message box.
class FinishFolderTest : public ::testing::TestWithParam<FinishCase> {};

// Both questions name the images folder with its slash. They keep the "<tmp>/" mark because the
// root is known only once a test has made its folder.
const std::wstring kImagesLack = L"The images folder \"<tmp>/images/\" exists but does not contain all required image "
                                 L"files.\n\nDo you wish to copy image files to this folder?";
const std::wstring kImagesMissing = L"The images folder \"<tmp>/images/\" does not exist.\n\nDo you wish to create it "
                                    L"and copy the required image files to it?";

// The entries are made first, then Finish runs once on "report" below the root. The result, the
// recorded questions and the folders on disk are checked afterwards.
TEST_P(FinishFolderTest, makesTheFoldersAndSettlesTheImageFolder)
{
    const FinishCase& c = GetParam();
    const orvo::testsupport::TempFolder folder("schema-report-finish");
    makeEntries(folder.path(), c.entries);
    const std::wstring root = rootText(folder.path());
    std::vector<std::wstring> asked;
    // The callback records each question and replies for the user, so the test can tell both
    // whether it was asked and with which words.
    const orvo::SchemaReportFinish finish =
        orvo::FinishSchemaReportFolder(root + L"report", c.location, [&](const std::wstring& question) {
            asked.push_back(question);
            // An unexpected question is answered with Cancel. It is still recorded, so the
            // comparison of the questions below fails.
            return c.answer.value_or(orvo::mbCancel);
        });
    EXPECT_EQ(finish.close, c.closes);
    // Cancel is a choice and not a failure, so the error has to be empty even when the wizard
    // stays open.
    EXPECT_TRUE(finish.error.empty()) << QString::fromStdWString(finish.error.text).toStdString();
    if (c.closes) {
        // The text is compared exactly, with its ending: the report folder comes back as it was
        // passed, without a slash, while an images folder ends in one.
        EXPECT_EQ(finish.imageFolder, root + c.imageFolder);
    }
    if (c.question.empty()) {
        EXPECT_TRUE(asked.empty());
    } else {
        // Comparing with a list of one also proves that the question was asked just once.
        EXPECT_EQ(asked, std::vector<std::wstring>{expandRoot(c.question, root)});
    }
    // Holds for the Cancel cases too: a cancelled Finish leaves the report folder behind.
    EXPECT_TRUE(fs::is_directory(folder / "report"));
    for (const std::string& made : c.made) {
        EXPECT_TRUE(fs::is_directory(folder / made)) << made;
    }
    for (const std::string& notMade : c.notMade) {
        // Tests for existence and not for a folder, so a file of that name would fail as well.
        EXPECT_FALSE(fs::exists(folder / notMade)) << notMade;
    }
}

// An adjacent folder that holds "equiv.gif" is taken without a question, while an empty one counts
// as lacking the images. Yes settles on the adjacent folder, No falls back to the report folder
// and still closes, and Cancel keeps the wizard open.
INSTANTIATE_TEST_SUITE_P(
    Locations, FinishFolderTest,
    ::testing::Values(
        FinishCase{"ReportFolder", SchemaReportImageLocation::ReportFolder, {}, {}, L"", true, L"report", {}, {}},
        FinishCase{"ReportFolderExisting",
                   SchemaReportImageLocation::ReportFolder,
                   {"report/"},
                   {},
                   L"",
                   true,
                   L"report",
                   {},
                   {}},
        FinishCase{"SubFolderMade",
                   SchemaReportImageLocation::SubFolder,
                   {},
                   {},
                   L"",
                   true,
                   L"report/images/",
                   {"report/images"},
                   {}},
        FinishCase{"SubFolderExisting",
                   SchemaReportImageLocation::SubFolder,
                   {"report/images/"},
                   {},
                   L"",
                   true,
                   L"report/images/",
                   {},
                   {}},
        FinishCase{"AdjacentHoldingTheImages",
                   SchemaReportImageLocation::AdjacentFolder,
                   {"images/equiv.gif"},
                   {},
                   L"",
                   true,
                   L"images/",
                   {},
                   {}},
        FinishCase{"AdjacentLackingYes",
                   SchemaReportImageLocation::AdjacentFolder,
                   {"images/"},
                   orvo::mbYes,
                   kImagesLack,
                   true,
                   L"images/",
                   {},
                   {}},
        FinishCase{"AdjacentLackingNo",
                   SchemaReportImageLocation::AdjacentFolder,
                   {"images/"},
                   orvo::mbNo,
                   kImagesLack,
                   true,
                   L"report",
                   {},
                   {}},
        FinishCase{"AdjacentLackingCancel",
                   SchemaReportImageLocation::AdjacentFolder,
                   {"images/"},
                   orvo::mbCancel,
                   kImagesLack,
                   false,
                   L"",
                   {},
                   {}},
        FinishCase{"AdjacentMissingYes",
                   SchemaReportImageLocation::AdjacentFolder,
                   {},
                   orvo::mbYes,
                   kImagesMissing,
                   true,
                   L"images/",
                   {"images"},
                   {}},
        FinishCase{"AdjacentMissingNo",
                   SchemaReportImageLocation::AdjacentFolder,
                   {},
                   orvo::mbNo,
                   kImagesMissing,
                   true,
                   L"report",
                   {},
                   {"images"}},
        FinishCase{"AdjacentMissingCancel",
                   SchemaReportImageLocation::AdjacentFolder,
                   {},
                   orvo::mbCancel,
                   kImagesMissing,
                   false,
                   L"",
                   {},
                   {"images"}}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

// Cutting at the last slash of "report/" would look for the images inside the report folder. They
// would not be found there, the question would come up, and its Cancel would leave close false.
TEST(FinishFolder, adjacentToAFolderTypedWithASlashIsBesideIt)
{
    const orvo::testsupport::TempFolder folder("schema-report-finish");
    makeEntries(folder.path(), {"images/equiv.gif"});
    const orvo::SchemaReportFinish finish =
        orvo::FinishSchemaReportFolder(rootText(folder.path()) + L"report/", SchemaReportImageLocation::AdjacentFolder,
                                       [](const std::wstring&) { return orvo::mbCancel; });
    EXPECT_TRUE(finish.close);
    EXPECT_EQ(finish.imageFolder, rootText(folder.path()) + L"images/");
}

// A Finish that cannot make one of its folders, with the message the user gets for it.
struct FailedCreationCase {
    const char* name;
    std::wstring path;
    SchemaReportImageLocation location;
    std::vector<std::string> entries;
    // Set when the failure comes after the image question. It also decides how many questions the
    // test expects.
    std::optional<MessageButton> answer;
    std::wstring message;
    // Unsigned and not a MessageButton, because a case may combine several button flags.
    unsigned buttons;
    int helpContext;
};

class FailedCreationTest : public ::testing::TestWithParam<FailedCreationCase> {};

// A failure is reported in the result and leaves the wizard open, so the user can choose another
// folder.
TEST_P(FailedCreationTest, showsTheMessageAndStaysOpen)
{
    const FailedCreationCase& c = GetParam();
    const orvo::testsupport::TempFolder folder("schema-report-finish");
    makeEntries(folder.path(), c.entries);
    const std::wstring root = rootText(folder.path());
    unsigned questions = 0;
    const orvo::SchemaReportFinish finish =
        orvo::FinishSchemaReportFolder(expandRoot(c.path, root), c.location, [&](const std::wstring&) {
            ++questions;
            return c.answer.value_or(orvo::mbCancel);
        });
    EXPECT_FALSE(finish.close);
    // The expected text includes the system's reason, so the message must pass on the error of the
    // failed call.
    EXPECT_EQ(finish.error.text, expandRoot(c.message, root));
    EXPECT_EQ(finish.error.buttons, c.buttons);
    EXPECT_EQ(finish.error.helpContext.number(), c.helpContext);
    // With no answer given, the failure has to come without any question before it.
    EXPECT_EQ(questions, c.answer ? 1U : 0U);
}

// The first case fails because a missing parent is not made along with the report folder. In the
// second, the file "images" counts as a missing folder, so the question is asked and Yes leads to
// the failed creation. The sub-folder is made without a question, so the third case needs no
// answer.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedCreationTest,
    ::testing::Values(
        FailedCreationCase{"OutputFolderWithoutParent",
                           L"<tmp>/gone/report",
                           SchemaReportImageLocation::AdjacentFolder,
                           {},
                           {},
                           L"Could not create the output folder \"<tmp>/gone/report\": No such file or directory",
                           orvo::mbOK | orvo::mbHelp,
                           306},
        // "images" is a file beside the report folder: no folder, and none can be made.
        FailedCreationCase{"AdjacentImagesFolder",
                           L"<tmp>/report",
                           SchemaReportImageLocation::AdjacentFolder,
                           {"images"},
                           orvo::mbYes,
                           L"Unable to create the images folder \"<tmp>/images/\": File exists",
                           orvo::mbOK,
                           28440},
        FailedCreationCase{"SubFolder",
                           L"<tmp>/report",
                           SchemaReportImageLocation::SubFolder,
                           {"report/images"},
                           {},
                           L"Unable to create the images folder \"<tmp>/report/images/\": File exists",
                           orvo::mbOK,
                           28440}),
    [](const ::testing::TestParamInfo<FailedCreationCase>& info) { return std::string(info.param.name); });

} // namespace
