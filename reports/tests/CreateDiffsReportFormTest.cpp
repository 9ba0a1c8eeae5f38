// The differences report dialog: the path and image-folder checks, Run, and the report from the view.
#include "reports/TCreateDiffsReportForm.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/FileUtils.h"
#include "app/QtHelpService.h"
#include "app/QtShellService.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "app/UiException.h"
#include "compare_ui/CompareUiMainFormParts.h"
#include "compare_ui/TDeltaViewFrame.h"
#include "delta/CompareOptionsFile.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "reports/DiffsReportChoices.h"
#include "reports/tests/ReportTestSupport.h"
#include "schema/Database.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FakeSchemaBrowser.h"
#include "testsupport/FakeShellService.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/KeyPresses.h"
#include "testsupport/Screenshot.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <signal.h>

namespace {

namespace fs = std::filesystem;
using orvo::MessageButton;
using orvo::test::FakeMessageService;

/// A folder of its own for the report files.
class ReportFolder {
public:
    // Ends in a slash, so the tests append names directly and the text can stand in for the
    // "<tmp>/" mark.
    std::wstring path() const { return dir_.path().toStdWString() + L"/"; }
    // The content does not matter to the checks, which look only at whether a file of that name
    // exists.
    void touch(const std::wstring& name) const { orvo::test::writeFile(fs::path(path() + name), "x"); }
    // Makes a single level: the parent has to exist already, so a case lists a folder before the
    // files inside it.
    void mkdir(const std::wstring& name) const { fs::create_directory(fs::path(path() + name)); }

private:
    // Removes the folder with everything in it when the test ends, so cases cannot see each
    // other's files.
    QTemporaryDir dir_;
};

// The path checks.

struct PathCase {
    // The cases below fill this struct by position, so a new field or a changed order means
    // editing each of them.
    const char* name;
    /// The path relative to the folder ("<tmp>/"); an empty text is the empty path.
    std::wstring relative;
    // Needed because an empty relative text alone would still give the folder's own path,
    // "<tmp>/", and not an empty string.
    bool empty = false;
    // Files made before the check. They can lie under reports/ or v1.2/, the two folders the test
    // creates for each case.
    std::vector<std::wstring> existing;
    // The user's reply to the replace question. When it is absent, the test queues OK if a message
    // is expected and nothing otherwise.
    std::optional<MessageButton> answer;
    bool valid;
    // The path after the call, also for a refusal: the extension is completed in place before the
    // question, so "reports/old" answered with Cancel still ends as "reports/old.htm".
    std::wstring expectedRelative;
    /// The message, with "<tmp>/" for the folder.
    std::wstring message;
};

class ValidateReportPathTest : public ::testing::TestWithParam<PathCase> {};

// Replaces each mark with the real folder: with /tmp/a/ the text "<tmp>/gone/" becomes
// "/tmp/a/gone/". The search restarts from the front after each replacement, so the loop ends only
// because the folder itself never contains the mark.
std::wstring expand(std::wstring text, const std::wstring& folder)
{
    const std::wstring mark = L"<tmp>/";
    for (std::size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark))
        text.replace(at, mark.size(), folder);
    return text;
}

// Runs one path through ValidateReportPath, which may rewrite its argument, and checks three
// things: the verdict, the path left behind and the message shown. The answer is queued before the
// call because the question is asked inside it.
TEST_P(ValidateReportPathTest, givesTheMessageOrTheCompletedPath)
{
    const PathCase& c = GetParam();
    ReportFolder folder;
    folder.mkdir(L"reports");
    folder.mkdir(L"v1.2");
    for (const std::wstring& name : c.existing)
        folder.touch(name);
    FakeMessageService messages;
    if (c.answer)
        messages.expect(*c.answer);
    else if (!c.message.empty())
        messages.expect(orvo::mbOK);
    std::wstring path = c.empty ? std::wstring() : folder.path() + c.relative;
    EXPECT_EQ(orvo::ValidateReportPath(path, L"htm", messages), c.valid);
    // The empty path is left out of the comparison, since the expected value always starts with
    // the folder.
    if (c.valid || !c.empty) {
        EXPECT_EQ(path, folder.path() + c.expectedRelative);
    }
    if (c.message.empty()) {
        EXPECT_TRUE(messages.shown().empty());
    } else {
        // Exactly one message: a refused path must not also lead to the replace question, nor an
        // accepted one to a second dialog.
        ASSERT_EQ(messages.shown().size(), 1U);
        EXPECT_EQ(messages.shown()[0].text, expand(c.message, folder.path()));
    }
}

// The cases fix the finer rules. The dot in "v1.2/nightly" belongs to the folder, so the name
// still gets ".htm". The extension is compared with its case, so ".HTM" is refused just like
// ".html". An existing file is a matter of the answer: OK accepts the path and Cancel refuses it.
INSTANTIATE_TEST_SUITE_P(
    Paths, ValidateReportPathTest,
    ::testing::Values(PathCase{"EmptyPath", L"", true, {}, {}, false, L"", L"No filename specified!"},
                      PathCase{"MissingFolder",
                               L"gone/diffs.htm",
                               false,
                               {},
                               {},
                               false,
                               L"gone/diffs.htm",
                               L"Invalid directory: <tmp>/gone/"},
                      PathCase{
                          "NoExtensionGetsHtm", L"reports/nightly", false, {}, {}, true, L"reports/nightly.htm", L""},
                      PathCase{"DotInFolderOnly", L"v1.2/nightly", false, {}, {}, true, L"v1.2/nightly.htm", L""},
                      PathCase{"UpperCaseExtensionRefused",
                               L"reports/nightly.HTM",
                               false,
                               {},
                               {},
                               false,
                               L"reports/nightly.HTM",
                               L"File type is invalid.  Must be \".htm\"."},
                      PathCase{"OtherExtensionRefused",
                               L"reports/nightly.html",
                               false,
                               {},
                               {},
                               false,
                               L"reports/nightly.html",
                               L"File type is invalid.  Must be \".htm\"."},
                      PathCase{"ExistingFileReplaced",
                               L"reports/old.htm",
                               false,
                               {L"reports/old.htm"},
                               orvo::mbOK,
                               true,
                               L"reports/old.htm",
                               L"<tmp>/reports/old.htm already exists.\nDo you want to replace it?"},
                      PathCase{"ExistingFileCancelStays",
                               L"reports/old",
                               false,
                               {L"reports/old.htm"},
                               orvo::mbCancel,
                               false,
                               L"reports/old.htm",
                               L"<tmp>/reports/old.htm already exists.\nDo you want to replace it?"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// The image-location step of Finish.

struct ImageCase {
    // Filled by position like the path cases. The two optionals carry meaning when empty: no
    // answer means no question is expected, and no images folder means nothing is to be copied.
    const char* name;
    // The index of the chosen radio button. In the cases below, 0 and 1 never ask, 2 looks for the
    // images beside the report and 3 looks in its "images/" folder.
    int location;
    /// Files and folders made first: names ending in "/" are folders.
    std::vector<std::wstring> existing;
    std::optional<MessageButton> answer;
    /// Whether the dialog closes.
    bool closes;
    /// FImagesFolder relative to the report folder; none for none.
    std::optional<std::wstring> imagesFolder;
    /// The question's opening words; empty for none.
    std::wstring question;
};

class ChooseImagesFolderTest : public ::testing::TestWithParam<ImageCase> {};

// Sets up the files, lets ChooseImagesFolder ask its question and checks both results: whether the
// dialog may close and which folder the images are to be copied into.
TEST_P(ChooseImagesFolderTest, asksAndGivesTheFolderToCopyInto)
{
    const ImageCase& c = GetParam();
    ReportFolder folder;
    for (const std::wstring& name : c.existing) {
        // The trailing slash decides between folder and file. The entries are made in order, so
        // "images/" has to come before "images/equiv.gif".
        if (name.ends_with(L'/'))
            folder.mkdir(name);
        else
            folder.touch(name);
    }
    FakeMessageService messages;
    if (c.answer)
        messages.expect(*c.answer);
    // Starts with a wrong value on purpose: the cases that expect no folder pass only if the
    // function clears the text, so an earlier choice cannot leak into the next report.
    std::wstring imagesFolder = L"stale";
    EXPECT_EQ(orvo::ChooseImagesFolder(c.location, folder.path() + L"diffs.htm", messages, imagesFolder), c.closes);
    // An empty optional and an empty text differ here: none expects an empty result, while L""
    // expects the report folder itself, as when Yes answers the question for location 2.
    EXPECT_EQ(imagesFolder, c.imagesFolder ? folder.path() + *c.imagesFolder : std::wstring());
    if (c.question.empty()) {
        EXPECT_TRUE(messages.shown().empty());
    } else {
        ASSERT_FALSE(messages.shown().empty());
        // Compares just the opening words, as the question goes on after them. The real text is
        // printed when they differ.
        EXPECT_TRUE(messages.shown()[0].text.starts_with(expand(c.question, folder.path())))
            << QString::fromStdWString(messages.shown()[0].text).toStdString();
    }
    // True for a single combination: the images folder was chosen, it did not exist and the user
    // said Yes. That is the one case in which the function has to create it.
    const bool created = c.location == 3 && c.answer == orvo::mbYes && c.existing.empty();
    if (created) {
        EXPECT_TRUE(fs::is_directory(fs::path(folder.path() + L"images")));
    }
}

const std::wstring kReportFolderQuestion = L"The report folder \"<tmp>/\" does not contain all required image files.";
const std::wstring kImagesLackQuestion =
    L"The images folder \"<tmp>/images/\" exists but does not contain all required image files.";
const std::wstring kImagesMissingQuestion = L"The images folder \"<tmp>/images/\" does not exist.";

// Locations 2 and 3 go through the same answers: Yes closes and names the folder, No closes
// without copying, Cancel keeps the dialog open. A lone equiv.gif is enough for a folder to count
// as holding the images, so those cases ask nothing.
INSTANTIATE_TEST_SUITE_P(
    ImageLocations, ChooseImagesFolderTest,
    ::testing::Values(
        ImageCase{"InstallationFolders", 0, {}, {}, true, std::nullopt, L""},
        ImageCase{"WebSite", 1, {}, {}, true, std::nullopt, L""},
        ImageCase{"ReportFolderWithImages", 2, {L"equiv.gif"}, {}, true, std::nullopt, L""},
        ImageCase{"ReportFolderLackingYes", 2, {}, orvo::mbYes, true, L"", kReportFolderQuestion},
        ImageCase{"ReportFolderLackingNo", 2, {}, orvo::mbNo, true, std::nullopt, kReportFolderQuestion},
        ImageCase{"ReportFolderLackingCancel", 2, {}, orvo::mbCancel, false, std::nullopt, kReportFolderQuestion},
        ImageCase{"ImagesFolderWithImages", 3, {L"images/", L"images/equiv.gif"}, {}, true, std::nullopt, L""},
        ImageCase{"ImagesFolderLackingYes", 3, {L"images/"}, orvo::mbYes, true, L"images/", kImagesLackQuestion},
        ImageCase{"ImagesFolderLackingNo", 3, {L"images/"}, orvo::mbNo, true, std::nullopt, kImagesLackQuestion},
        ImageCase{
            "ImagesFolderLackingCancel", 3, {L"images/"}, orvo::mbCancel, false, std::nullopt, kImagesLackQuestion},
        ImageCase{"ImagesFolderMissingYesCreates", 3, {}, orvo::mbYes, true, L"images/", kImagesMissingQuestion},
        ImageCase{"ImagesFolderMissingNo", 3, {}, orvo::mbNo, true, std::nullopt, kImagesMissingQuestion},
        ImageCase{"ImagesFolderMissingCancel", 3, {}, orvo::mbCancel, false, std::nullopt, kImagesMissingQuestion}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// Two replies are queued because two messages follow each other: Yes to creating the folder, then
// OK to the error. The false result keeps the dialog open and the folder stays empty, so nothing
// would be copied to a place that could not be made.
TEST(ChooseImagesFolder, aFailedCreationIsShownAndTheDialogStays)
{
    ReportFolder folder;
    FakeMessageService messages;
    messages.expect(orvo::mbYes);
    messages.expect(orvo::mbOK);
    // "images" is a file, so "images/" is no folder and cannot be made.
    folder.touch(L"images");
    std::wstring imagesFolder;
    EXPECT_FALSE(orvo::ChooseImagesFolder(3, folder.path() + L"diffs.htm", messages, imagesFolder));
    EXPECT_TRUE(imagesFolder.empty());
    ASSERT_EQ(messages.shown().size(), 2U);
    EXPECT_EQ(messages.shown()[1].text, L"Unable to create the images folder \"" + folder.path() + L"images/\".");
}

// The dialog on a main window with the comparison parts and this launcher.

class CreateDiffsReportFormTest : public ::testing::Test {
protected:
    // Fills the context with fakes before the main window is built from it. Each fake's raw
    // pointer is taken before the unique_ptr moves into the context; the context owns the object
    // and the pointer lets a test queue replies and read what happened.
    CreateDiffsReportFormTest()
    {
        context.programFolder = (QCoreApplication::applicationDirPath() + "/").toStdWString();
        // The settings live in a temporary folder, so a test neither reads nor changes those of
        // the person running it.
        context.settings = std::make_unique<orvo::TApplicationSettings>(settingsFolder.path().toStdString(),
                                                                        context.programFolder, L"0.1.0", log);
        auto fakeMessages = std::make_unique<FakeMessageService>();
        messages = fakeMessages.get();
        context.messages = std::move(fakeMessages);
        auto fakeHelp = std::make_unique<orvo::test::FakeHelpService>();
        help = fakeHelp.get();
        context.help = std::move(fakeHelp);
        auto fakeShell = std::make_unique<orvo::test::FakeShellService>();
        shell = fakeShell.get();
        context.shell = std::move(fakeShell);
        auto fakeDialogs = std::make_unique<orvo::test::FakeFileDialogService>();
        dialogs = fakeDialogs.get();
        context.fileDialogs = std::move(fakeDialogs);
        auto fakeClock = std::make_unique<orvo::test::FakeClock>();
        clock = fakeClock.get();
        context.clock = std::move(fakeClock);
        context.commonResources = std::make_unique<orvo::CommonResources>();

        // The comparison parts are the real ones, with the real report launcher behind them; only
        // the two schema browsers are replaced. Index 0 stands for the working side and any other
        // for the reference side.
        orvo::MainFormParts parts;
        parts.schemaBrowser = [](orvo::TMainForm&, QWidget* page, int index) -> std::unique_ptr<orvo::SchemaBrowser> {
            return std::make_unique<orvo::test::FakeSchemaBrowser>(page, index == 0 ? L"W" : L"R");
        };
        context.mainForm = std::make_unique<orvo::TMainForm>(
            context, orvo::compareUiMainFormParts(context, std::move(parts), orvo::diffsReportLauncher(context)));
        window = context.mainForm.get();
        // Gives null if the window's delta view were of another class, so the tests depend on the
        // comparison parts supplying a TDeltaViewFrame.
        view = dynamic_cast<orvo::TDeltaViewFrame*>(window->GetDeltaView());
    }

    // Loads both snapshots and the compare options from the test data and gives their delta to the
    // view. The databases are kept as fixture members because compare receives bare pointers to
    // them.
    void showFixtureDelta()
    {
        working = orvo::testsupport::readSnapshotFile(orvo::testsupport::testDataPath("fixture/working.xml"));
        reference = orvo::testsupport::readSnapshotFile(orvo::testsupport::testDataPath("fixture/reference.xml"));
        options.setCompareOptions(
            *orvo::delta::loadCompareOptionsFile(orvo::testsupport::testDataPath("fixture/options.xml")));
        view->SetDelta(orvo::delta::DatabaseDelta::compare(nullptr, nullptr, working.get(), reference.get(), options));
        window->ShowDifferences();
    }

    orvo::TCreateDiffsReportForm& form() { return orvo::TCreateDiffsReportForm::Instance(context, window); }

    /// A form ready to run over the fixture's delta with the report stubbed.
    orvo::TCreateDiffsReportForm& stubbedForm(std::function<bool(const orvo::DiffsReportInputs&)> maker)
    {
        // The delta is loaded on the first call only, so a test that calls this in a loop goes on
        // with the same one.
        if (view->GetDelta() == nullptr)
            showFixtureDelta();
        orvo::TCreateDiffsReportForm& dialog = form();
        dialog.SetDeltaViewFrame(view);
        dialog.edPath->setText(QString::fromStdWString(out.path() + L"diffs.htm"));
        // With the stub in place Run skips the real report, so the tests see just what surrounds
        // it: timing, status text, messages and the browser.
        dialog.SetReportMaker(std::move(maker));
        return dialog;
    }

    // The first member, so it is set up before the others and torn down after them.
    orvo::test::PrivateTempFolder temp;
    QTemporaryDir settingsFolder;
    ReportFolder out;
    std::wostringstream log;
    // Declared before the context, as are the reference database and the options, so that they are
    // destroyed after it and after the view that shows their delta.
    std::unique_ptr<orvo::schema::Database> working;
    std::unique_ptr<orvo::schema::Database> reference;
    orvo::delta::DeltaOptions options;
    orvo::AppContext context;
    FakeMessageService* messages = nullptr;
    orvo::test::FakeHelpService* help = nullptr;
    orvo::test::FakeShellService* shell = nullptr;
    orvo::test::FakeFileDialogService* dialogs = nullptr;
    orvo::test::FakeClock* clock = nullptr;
    orvo::TMainForm* window = nullptr;
    orvo::TDeltaViewFrame* view = nullptr;
};

// Asking for the form twice has to give the same object, which the first expectation checks by
// address. The rest reads the state before the dialog was ever shown, so these values come from
// its construction.
TEST_F(CreateDiffsReportFormTest, startsWithTheCurrentFolderTheStylesheetAndTheInitialChoices)
{
    orvo::TCreateDiffsReportForm& dialog = form();
    EXPECT_EQ(&dialog, &form());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Differences Report"));
    EXPECT_EQ(dialog.edPath->text(), QDir::currentPath() + QStringLiteral("/diffs.htm"));
    EXPECT_EQ(dialog.StylesheetReference(), context.programFolder + L"XSLT/report.xsl");
    EXPECT_TRUE(dialog.cbIncludeTextDetails->isChecked());
    EXPECT_TRUE(dialog.cbOpenInBrowser->isChecked());
    EXPECT_EQ(dialog.cbOpenInBrowser->toolTip(),
              QStringLiteral("Opens the generated XML file using your default browser."));
    EXPECT_EQ(dialog.ImageLocation(), 0);
    // Looks the widgets up by object name and not through the members, so renaming an object fails
    // here even though the code still compiles.
    for (const char* name :
         {"pages", "FileName", "ReportOptions", "cbIncludeTextDetails", "edPath", "btnBrowse", "rgLocationOfImages",
          "cbOpenInBrowser", "btnBack", "btnNext", "btnFinish", "btkCancel", "btnHelp"})
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// Clicks through both pages. Starting from "nightly" shows that Next completes the path to
// "nightly.htm" before it moves on. Help is pressed once on each page.
TEST_F(CreateDiffsReportFormTest, walksThePagesWithTheirButtonsAndHelp)
{
    orvo::TCreateDiffsReportForm& dialog = form();
    dialog.edPath->setText(QString::fromStdWString(out.path() + L"nightly"));
    dialog.show();
    EXPECT_EQ(dialog.pages->currentIndex(), 0);
    EXPECT_FALSE(dialog.btnBack->isEnabled());
    EXPECT_TRUE(dialog.btnNext->isEnabled());
    dialog.btnHelp->click();
    orvo::test::saveScreenshot(dialog, QStringLiteral("diffs-report-dialog"), QStringLiteral("file-name-page"));
    dialog.btnNext->click();
    EXPECT_EQ(dialog.edPath->text(), QString::fromStdWString(out.path() + L"nightly.htm"));
    EXPECT_EQ(dialog.pages->currentIndex(), 1);
    EXPECT_TRUE(dialog.btnBack->isEnabled());
    EXPECT_FALSE(dialog.btnNext->isEnabled());
    EXPECT_TRUE(dialog.btnFinish->isEnabled());
    dialog.btnHelp->click();
    orvo::test::saveScreenshot(dialog, QStringLiteral("diffs-report-dialog"), QStringLiteral("report-options-page"));
    dialog.btnBack->click();
    EXPECT_EQ(dialog.pages->currentIndex(), 0);
    // One entry for each press of Help, in page order: 62 from the first page and 63 from the
    // second, so the context follows the current page.
    EXPECT_EQ(help->contexts, (std::vector<int>{62, 63}));
    dialog.hide();
}

// The default button has to move with the page, as Return presses whichever is default. The image
// location is still 0, which asks nothing, so the second Return closes the dialog without a
// message.
TEST_F(CreateDiffsReportFormTest, returnPressesNextThenFinish)
{
    orvo::TCreateDiffsReportForm& dialog = form();
    dialog.edPath->setText(QString::fromStdWString(out.path() + L"nightly"));
    dialog.show();
    EXPECT_TRUE(dialog.btnNext->isDefault());
    orvo::test::pressReturn(dialog);
    EXPECT_EQ(dialog.pages->currentIndex(), 1);
    EXPECT_TRUE(dialog.btnFinish->isDefault());
    orvo::test::pressReturn(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    dialog.hide();
}

TEST_F(CreateDiffsReportFormTest, finishOnTheFirstPageAsksWithTheImageLocationLastChosen)
{
    orvo::TCreateDiffsReportForm& dialog = form();
    dialog.edPath->setText(QString::fromStdWString(out.path() + L"diffs.htm"));
    // Set without ever opening the options page: Finish on the first page has to use this choice
    // all the same. The report folder has no images, so the question is certain to come.
    dialog.locationButtons->button(2)->setChecked(true);
    dialog.show();
    ASSERT_EQ(dialog.pages->currentIndex(), 0);
    messages->expect(orvo::mbCancel);
    dialog.btnFinish->click();
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_TRUE(messages->shown()[0].text.starts_with(L"The report folder "));
    EXPECT_TRUE(dialog.isVisible());
    // Pressed again with a different reply: Cancel left the dialog open, No closes it and leaves
    // the images folder empty, so nothing is copied.
    messages->expect(orvo::mbNo);
    dialog.btnFinish->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.ImagesFolder().empty());
}

// The chooser starts from the path in the edit field, split into folder and file name. The first
// half picks a file and the second dismisses the chooser.
TEST_F(CreateDiffsReportFormTest, browseAsksForAnHtmlFileInTheFolderOfThePath)
{
    orvo::TCreateDiffsReportForm& dialog = form();
    dialog.edPath->setText(QString::fromStdWString(out.path() + L"old.htm"));
    dialogs->expect(out.path() + L"chosen.htm");
    dialog.btnBrowse->click();
    ASSERT_EQ(dialogs->shown().size(), 1U);
    const orvo::FileDialogRequest& request = dialogs->shown()[0].request;
    EXPECT_EQ(request.filter, L"HTML files (*.htm)|*.htm|All files|*.*");
    EXPECT_EQ(request.defaultSuffix, L"htm");
    EXPECT_EQ(request.folder, out.path());
    EXPECT_EQ(request.fileName, L"old.htm");
    EXPECT_TRUE(request.mayChangeDirectory);
    EXPECT_EQ(dialog.edPath->text(), QString::fromStdWString(out.path() + L"chosen.htm"));

    // The folder "gone" does not exist, so the request carries neither a folder nor a file name.
    // An empty reply stands for a dismissed chooser, and the typed path has to survive it.
    dialog.edPath->setText(QString::fromStdWString(out.path() + L"gone/old.htm"));
    dialogs->expect(std::nullopt);
    dialog.btnBrowse->click();
    EXPECT_TRUE(dialogs->shown()[1].request.folder.empty());
    EXPECT_TRUE(dialogs->shown()[1].request.fileName.empty());
    EXPECT_EQ(dialog.edPath->text(), QString::fromStdWString(out.path() + L"gone/old.htm"));
}

// Covers two reasons for having nothing to report: first no view was set, then a view without a
// delta. Both have to end before the maker is called, which the counter proves.
TEST_F(CreateDiffsReportFormTest, runWithoutADeltaMakesNoReport)
{
    orvo::TCreateDiffsReportForm& dialog = form();
    int calls = 0;
    // The comma expression counts the call and still answers true, so a false from Run cannot come
    // from the stub.
    dialog.SetReportMaker([&calls](const orvo::DiffsReportInputs&) { return ++calls, true; });
    EXPECT_FALSE(dialog.Run());
    dialog.SetDeltaViewFrame(view);
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(calls, 0);
}

TEST_F(CreateDiffsReportFormTest, runTimesTheReportAndOpensItInTheBrowser)
{
    // Keeps a copy of what the maker received, so the inputs can be checked after Run has
    // returned.
    orvo::DiffsReportInputs seen;
    orvo::TCreateDiffsReportForm& dialog = stubbedForm([this, &seen](const orvo::DiffsReportInputs& inputs) {
        seen = inputs;
        // Checked inside the maker, as the progress bar shows only while the report is made.
        // isVisibleTo is used because the main window itself is not shown in this test.
        EXPECT_TRUE(window->pbProgress->isVisibleTo(window));
        EXPECT_EQ(window->pbProgress->value(), 0);
        // Moves the fake clock instead of waiting: it starts at 1000 and ends at 3500, and the
        // 2500 ms between them must read as "2.5 seconds" in the status bar.
        clock->now += 2500;
        return true;
    });
    clock->now = 1000;
    dialog.cbIncludeTextDetails->setChecked(false);
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(seen.delta, view->GetDelta());
    EXPECT_EQ(seen.reportPath, out.path() + L"diffs.htm");
    EXPECT_FALSE(seen.includeTextDetails);
    EXPECT_EQ(seen.stylesheetHref, dialog.StylesheetReference());
    EXPECT_EQ(window->sbPanel1->text(), QStringLiteral(" Operation completed [ 2.5 seconds ]"));
    EXPECT_FALSE(window->pbProgress->isVisibleTo(window));
    EXPECT_EQ(shell->opened, (std::vector<std::wstring>{orvo::MakeFileUrl(out.path() + L"diffs.htm")}));
    // No override cursor may be left on the application's stack, otherwise the busy cursor would
    // stay after the report.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CreateDiffsReportFormTest, runWithoutOpenInBrowserOnlySaysSo)
{
    orvo::TCreateDiffsReportForm& dialog = stubbedForm([](const orvo::DiffsReportInputs&) { return true; });
    dialog.cbOpenInBrowser->setChecked(false);
    EXPECT_TRUE(dialog.Run());
    EXPECT_TRUE(window->sbPanel1->text().startsWith(QStringLiteral(" Operation completed [ ")));
    EXPECT_TRUE(shell->opened.empty());
}

// Run still answers true: the report was made and only opening it failed. The shell's own reason
// is appended to the dialog's opening words.
TEST_F(CreateDiffsReportFormTest, aBrowserTheShellRefusesIsSaid)
{
    orvo::TCreateDiffsReportForm& dialog = stubbedForm([](const orvo::DiffsReportInputs&) { return true; });
    shell->openResult = false;
    shell->openError = L"There is no application associated with the given filename extension.";
    messages->expect(orvo::mbOK);
    EXPECT_TRUE(dialog.Run());
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages->shown()[0].text, L"Error executing browser to view report: There is no application "
                                         L"associated with the given filename extension.");
}

// ---- An open the desktop refuses, for the browser on completion, F1 and the Help button

enum class OpenTrigger { BrowserOnCompletion, F1, HelpButton };

// One way of opening a file together with one way for that to fail.
struct RefusedOpenCase {
    const char* name;
    OpenTrigger trigger;
    /// The services of the program over an xdg-open on the path that exits 4; else services that refuse at once.
    bool realOpener;
    /// The start of the message and its reason.
    std::wstring start;
    // The message has to end with ": " and this text. What stands between start and reason, such
    // as the path, is not compared.
    std::wstring reason;
};

// Takes the parameter through WithParamInterface because the base fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class RefusedOpenTest : public CreateDiffsReportFormTest, public ::testing::WithParamInterface<RefusedOpenCase> {
protected:
    RefusedOpenTest()
    {
        if (!GetParam().realOpener) {
            shell->openResult = false;
            shell->openError = L"There is no application associated with the given filename extension.";
            // The function passed in takes the place of the opener and always answers false, so
            // the help page is refused at once without starting a program.
            context.help =
                std::make_unique<orvo::QtHelpService>(context.programFolder, [](const QUrl&) { return false; });
            return;
        }
        // The desktop's opener, first on the path, fails as xdg-open does for a file it cannot open.
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        // The stream is a temporary, so the script is written and closed by the end of this
        // statement, before it is made executable and run.
        std::ofstream(opener.toStdString()) << "#!/bin/sh\nexit 4\n";
        QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The script's folder goes in front of the old path: this xdg-open is found first, while
        // other programs are still found behind it.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + savedPath);
        context.shell = std::make_unique<orvo::QtShellService>(*context.settings, log);
        context.help = std::make_unique<orvo::QtHelpService>(context.programFolder);
    }
    // The environment belongs to the whole process, so without this the failing opener would stay
    // on the path for the tests that follow.
    ~RefusedOpenTest() override { qputenv("PATH", savedPath); }

    /// Acts, then gathers the messages shown, those of the message service and the desktop's own boxes, until
    /// one came or 20 s passed.
    std::vector<std::wstring> messagesAfter(const std::function<void()>& act)
    {
        std::vector<std::wstring> texts;
        // Polls every 5 ms because the action may block in a message box of its own. The timer
        // still fires in that box's event loop, where it can read the text and close the box.
        QTimer boxes;
        QObject::connect(&boxes, &QTimer::timeout, [&texts, this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // In rich text, characters such as "<" or "&" in a file name would be taken as markup.
            EXPECT_EQ(box->textFormat(), Qt::PlainText) << "a path is shown as it stands";
            texts.push_back(box->text().toStdWString());
            orvo::test::saveScreenshot(*box, QStringLiteral("message-box"), QString::fromUtf8(GetParam().name));
            box->accept();
        });
        boxes.start(5);
        act();
        QElapsedTimer clock;
        clock.start();
        // An opener that is started as a program fails some time after the action has returned, so
        // events have to be processed until its message comes. The 20 seconds are counted from the
        // end of the action.
        while (texts.empty() && messages->shown().empty() && clock.elapsed() < 20000) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        for (const FakeMessageService::Shown& shown : messages->shown())
            texts.push_back(shown.text);
        return texts;
    }

    // Read when the fixture is built, before the constructor's body changes the variable, and
    // still alive when the destructor's body restores it.
    const QByteArray savedPath = qgetenv("PATH");
    QTemporaryDir bin;
};

// Triggers the open in one of three ways and expects a single message, whichever service shows it.
TEST_P(RefusedOpenTest, saysThatTheDesktopCouldNotOpenIt)
{
    const RefusedOpenCase& c = GetParam();
    orvo::TCreateDiffsReportForm& dialog = stubbedForm([](const orvo::DiffsReportInputs&) { return true; });
    // Only here does the message go through the fake message service and need a queued reply. In
    // the other cases the timer in messagesAfter closes the box.
    if (!c.realOpener && c.trigger == OpenTrigger::BrowserOnCompletion)
        messages->expect(orvo::mbOK);
    const std::vector<std::wstring> texts = messagesAfter([&] {
        switch (c.trigger) {
        case OpenTrigger::BrowserOnCompletion:
            // An ASSERT macro returns from the enclosing function without a value, which works
            // here because the lambda returns nothing.
            ASSERT_TRUE(dialog.cbOpenInBrowser->isChecked());
            EXPECT_TRUE(dialog.Run());
            break;
        case OpenTrigger::F1:
            dialog.show();
            dialog.edPath->setFocus();
            orvo::test::pressKey(dialog, Qt::Key_F1);
            break;
        case OpenTrigger::HelpButton:
            dialog.show();
            dialog.btnHelp->click();
            break;
        }
    });
    // Hidden before the assertions, since a failed ASSERT leaves the test and would otherwise keep
    // the dialog on the screen.
    dialog.hide();
    // One message and no more: a failure reported by both the dialog and the shell service would
    // give two texts.
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_TRUE(texts[0].starts_with(c.start)) << QString::fromStdWString(texts[0]).toStdString();
    EXPECT_TRUE(texts[0].ends_with(L": " + c.reason)) << QString::fromStdWString(texts[0]).toStdString();
}

const std::wstring kNoProgram = L"There is no application associated with the given filename extension.";
const std::wstring kOpenerFailed = L"the program that should open the file failed.";

// Pairs each of the three triggers with both kinds of failure. The browser's opening words depend
// on the kind: a refusal at once is worded by the dialog, "Error executing browser", while an
// opener that fails later gives "Error opening". For help the words are the same in both.
INSTANTIATE_TEST_SUITE_P(
    Triggers, RefusedOpenTest,
    ::testing::Values(RefusedOpenCase{"BrowserRefusedByTheShell", OpenTrigger::BrowserOnCompletion, false,
                                      L"Error executing browser to view report", kNoProgram},
                      RefusedOpenCase{"F1RefusedByTheShell", OpenTrigger::F1, false,
                                      L"Error opening the help page \"file://", kNoProgram},
                      RefusedOpenCase{"HelpButtonRefusedByTheShell", OpenTrigger::HelpButton, false,
                                      L"Error opening the help page \"file://", kNoProgram},
                      RefusedOpenCase{"BrowserWhoseOpenerFails", OpenTrigger::BrowserOnCompletion, true,
                                      L"Error opening \"", kOpenerFailed},
                      RefusedOpenCase{"F1WhoseOpenerFails", OpenTrigger::F1, true,
                                      L"Error opening the help page \"file://", kOpenerFailed},
                      RefusedOpenCase{"HelpButtonWhoseOpenerFails", OpenTrigger::HelpButton, true,
                                      L"Error opening the help page \"file://", kOpenerFailed}),
    [](const ::testing::TestParamInfo<RefusedOpenCase>& info) { return std::string(info.param.name); });

// A maker that fails in one particular way and the message expected from it. An empty message
// means that Run has to stay silent.
struct FailureCase {
    const char* name;
    std::function<bool(const orvo::DiffsReportInputs&)> maker;
    std::wstring message;
    int helpContext;
};

// Passes four kinds of failure through Run. A maker that answers false has shown its own message,
// so nothing is added. Each kind of exception becomes one error with its own help context: 502 for
// UiException, 501 for a standard exception and 500 for anything else, such as the thrown 7.
TEST_F(CreateDiffsReportFormTest, aFailingReportWritesNoStatusTextAndOpensNothing)
{
    const std::vector<FailureCase> cases = {
        {"Failed", [](const orvo::DiffsReportInputs&) { return false; }, L"", 0},
        {"UiException",
         [](const orvo::DiffsReportInputs&) -> bool { throw orvo::UiException(L"The stylesheet broke."); },
         L"The stylesheet broke.", 502},
        {"StdException", [](const orvo::DiffsReportInputs&) -> bool { throw std::runtime_error("disk full"); },
         L"disk full", 501},
        {"Unknown", [](const orvo::DiffsReportInputs&) -> bool { throw 7; }, L"Unknown exception raised.", 500},
    };
    showFixtureDelta();
    // Gives the status bar a known text, so an unwanted "completed" message would show up as a
    // change.
    window->SetStatusText(L"before");
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        orvo::TCreateDiffsReportForm& dialog = stubbedForm(c.maker);
        // The messages of earlier cases stay in the list, so each case compares with the count
        // before it and not with a fixed number.
        const std::size_t before = messages->shown().size();
        if (!c.message.empty())
            messages->expect(orvo::mbOK);
        EXPECT_FALSE(dialog.Run());
        EXPECT_EQ(window->sbPanel1->text(), QStringLiteral(" before"));
        EXPECT_FALSE(window->pbProgress->isVisibleTo(window));
        // Checked for each case, since an exception must not skip the step that restores the
        // cursor.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (c.message.empty()) {
            EXPECT_EQ(messages->shown().size(), before);
        } else {
            ASSERT_EQ(messages->shown().size(), before + 1);
            EXPECT_EQ(messages->shown().back().text, c.message);
            EXPECT_EQ(messages->shown().back().helpContext, c.helpContext);
            EXPECT_EQ(messages->shown().back().buttons, unsigned(orvo::mbOK | orvo::mbHelp));
        }
    }
    EXPECT_TRUE(shell->opened.empty());
}

TEST_F(CreateDiffsReportFormTest, theViewsActionMakesTheReportAndOpensIt)
{
    showFixtureDelta();
    form().edPath->setText(QString::fromStdWString(out.path() + L"diffs.htm"));
    bool clicked = false;
    // Queued before the action is triggered, because the trigger blocks in the modal dialog. The
    // zero timer then fires inside the dialog's event loop and presses Finish there.
    QTimer::singleShot(0, [this, &clicked] {
        clicked = true;
        form().btnFinish->click();
    });
    window->ActionCreateDiffsReport->trigger();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(messages->shown().empty());
    // No stub was set in this test, so the file comes from the default maker.
    EXPECT_TRUE(fs::exists(fs::path(out.path() + L"diffs.htm")));
    EXPECT_EQ(shell->opened, (std::vector<std::wstring>{orvo::MakeFileUrl(out.path() + L"diffs.htm")}));
    EXPECT_TRUE(window->sbPanel1->text().startsWith(QStringLiteral(" Operation completed [ ")));

    // The second report proposes the path last used.
    EXPECT_EQ(form().edPath->text(), QString::fromStdWString(out.path() + L"diffs.htm"));
}

// The processor's run under the progress dialog, with the fake processor as the configured command.

class DiffsReportProgressTest : public CreateDiffsReportFormTest {
protected:
    // Sets up a run with a separate processor program and the progress dialog. The fake processor
    // is steered through environment variables, which a started program inherits from the test.
    DiffsReportProgressTest()
    {
        // The processor's path is a string macro, joined with its neighbours into one literal at
        // compile time. The quotes around it and around the placeholders keep paths with spaces in
        // one piece.
        orvo::test::writeFile(fs::path(settingsFolder.path().toStdString()) / "ORVO.ini",
                              "[DiffReporting]\nXSLTProcessorCommand=\"" ORVO_FAKE_XSLT_PROCESSOR
                              "\" -o \"%OutFile%\" \"%Stylesheet%\" \"%InFile%\"\n");
        // Made anew after the ini file is written, since the settings from the base fixture were
        // created before that file existed.
        context.settings = std::make_unique<orvo::TApplicationSettings>(settingsFolder.path().toStdString(),
                                                                        context.programFolder, L"0.1.0", log);
        context.progressForm = std::make_unique<orvo::TProgressForm>(*context.messages, window);
        progress = context.progressForm.get();
        showFixtureDelta();
        dialog().SetDeltaViewFrame(view);
        dialog().edPath->setText(QString::fromStdWString(report()));
        dialog().cbOpenInBrowser->setChecked(false);
        // The processor waits until this file appears, so a test decides how long it runs and can
        // look at the dialog meanwhile.
        qputenv("ORVO_FAKE_WAIT_FOR", (scratch.path() + "/go").toUtf8());
        qputenv("ORVO_FAKE_PID_FILE", (scratch.path() + "/pid").toUtf8());
    }
    // Clears the variables so that they do not reach later tests, including the one that
    // individual tests set themselves.
    ~DiffsReportProgressTest() override
    {
        for (const char* name : {"ORVO_FAKE_WAIT_FOR", "ORVO_FAKE_PID_FILE", "ORVO_FAKE_WRITE"})
            qunsetenv(name);
    }

    orvo::TCreateDiffsReportForm& dialog() { return form(); }
    std::wstring report() const { return out.path() + L"diffs.htm"; }
    /// Lets the fake processor end.
    void release() const { orvo::test::writeFile(fs::path(scratch.path().toStdString()) / "go", ""); }
    // Answers 0 while the file is missing or still empty, because the failed read leaves the
    // starting value. The tests take 0 to mean that the processor has not started.
    pid_t processorPid() const
    {
        std::ifstream in(scratch.path().toStdString() + "/pid");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }
    /// The run's own files in the temporary folder: the intermediate XML file and the stylesheet folder.
    std::vector<std::string> runFiles() const
    {
        std::vector<std::string> names = orvo::test::folderNames(temp.path());
        // The run's own entries are recognised by a leading "~"; anything else in the temporary
        // folder is ignored.
        std::erase_if(names, [](const std::string& name) { return !name.starts_with('~'); });
        return names;
    }
    /// Calls the check every 20 ms on the main thread until it answers true, 20 seconds at most.
    static void whenReady(std::function<bool()> check)
    {
        // Has no parent and outlives this call, so it deletes itself once it has stopped. The
        // check may refer to the test's local variables, so it has to be done before the test
        // returns.
        auto* timer = new QTimer;
        timer->setInterval(20);
        // The count is shared through a pointer because a lambda that is not mutable cannot change
        // its own captures. It allows 1000 ticks of 20 ms, which makes the 20 seconds.
        auto deadline = std::make_shared<int>(1000);
        QObject::connect(timer, &QTimer::timeout, [timer, check = std::move(check), deadline] {
            if (check() || --*deadline == 0) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
    }

    // Kept apart from the report folder, so the control files do not appear when a test lists what
    // the report left there.
    QTemporaryDir scratch;
    orvo::TProgressForm* progress = nullptr;
};

// Holds the processor back, counts timer ticks while it waits and lets it go at the fifth. Had Run
// blocked the main thread, no tick would have come and the processor would never have been
// released.
TEST_F(DiffsReportProgressTest, theWindowKeepsPaintingUnderTheProgressDialogWhileTheProcessorRuns)
{
    qputenv("ORVO_FAKE_WRITE", "1");
    int ticksWhileRunning = 0;
    whenReady([&] {
        // Ticks arrive only while an event loop runs on the main thread.
        if (!progress->isVisible() || processorPid() == 0)
            return false;
        if (++ticksWhileRunning < 5)
            return false;
        EXPECT_EQ(progress->windowTitle(), QStringLiteral("Creating differences report"));
        EXPECT_EQ(progress->lblWhat->text(), QStringLiteral("Running the XSLT processor..."));
        EXPECT_TRUE(progress->Cancel->isEnabled());
        // Two entries while the processor works: the intermediate XML file and the stylesheet
        // folder. After Run the same list has to be empty.
        EXPECT_EQ(runFiles().size(), 2U);
        orvo::test::saveScreenshot(*progress, QStringLiteral("progress-dialog"),
                                   QStringLiteral("diffs-report-progress"));
        release();
        return true;
    });
    EXPECT_TRUE(dialog().Run());
    // Exactly 5, because the timer stops at the tick that answers true. A smaller number would
    // mean that the run ended before the check was through.
    EXPECT_EQ(ticksWhileRunning, 5);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(orvo::test::readFile(fs::path(report())), "<html><body>report</body></html>\n");
    EXPECT_EQ(runFiles(), std::vector<std::string>{});
    EXPECT_TRUE(window->sbPanel1->text().startsWith(QStringLiteral(" Operation completed [ ")));
}

TEST_F(DiffsReportProgressTest, cancelKillsTheProcessorAndLeavesNothingHalfWritten)
{
    // Makes the fake write part of its output before it waits, so that Cancel has a half-written
    // report to clear away.
    qputenv("ORVO_FAKE_WRITE", "partial");
    window->SetStatusText(L"before");
    bool cancelled = false;
    whenReady([&] {
        // Waits for the report file too: cancelling earlier would prove nothing about the removal
        // of partial output.
        if (!progress->isVisible() || processorPid() == 0 || !fs::exists(fs::path(report())))
            return false;
        EXPECT_EQ(runFiles().size(), 2U);
        // release() is not called in this test, so the processor cannot end by itself; only being
        // killed ends it.
        progress->Cancel->click();
        cancelled = true;
        return true;
    });
    EXPECT_FALSE(dialog().Run());
    // Guards the checks that follow: if the wait ran out without a click, they would describe some
    // other failure and not a cancelled run.
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_FALSE(fs::exists(fs::path(report())));
    EXPECT_EQ(orvo::test::folderNames(fs::path(out.path())), std::vector<std::string>{});
    EXPECT_EQ(runFiles(), std::vector<std::string>{});
    // Signal 0 sends nothing and only asks whether the process exists, so a result other than 0
    // means it is gone.
    EXPECT_NE(::kill(processorPid(), 0), 0);
    // The status bar and the message window say so.
    EXPECT_EQ(window->sbPanel1->text(), QStringLiteral(" Differences report cancelled"));
    ASSERT_TRUE(context.logWindow);
    EXPECT_TRUE(context.logWindow->memLog->toPlainText().contains(QStringLiteral("[ Differences report cancelled ]")));
    EXPECT_FALSE(window->pbProgress->isVisibleTo(window));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The intermediate XML of a large comparison is written on the worker too: the main loop runs under the
// dialog while it is written, and Cancel stops it before the processor starts, leaving nothing behind.
TEST_F(DiffsReportProgressTest, cancelDuringTheXmlLeavesNothingAndTheProcessorNeverStarts)
{
    // Declared before the view takes their delta, which it lets go of at the end.
    const orvo::testsupport::GeneratedModelPair pair = orvo::testsupport::buildGeneratedModelPair(20000);
    view->SetDelta(
        orvo::delta::DatabaseDelta::compare(nullptr, nullptr, pair.working.get(), pair.reference.get(), options));
    window->SetStatusText(L"before");
    int ticksInXml = 0;
    whenReady([&] {
        // The label's text tells the phases apart: ticks count only while the XML is being
        // written, before the processor's turn.
        if (!progress->isVisible() ||
            progress->lblWhat->text() != QStringLiteral("Writing the differences XML file..."))
            return false;
        // Cancels at the second tick and not the first, which shows that the main loop kept
        // running during the phase and did not just get one turn at its start.
        if (++ticksInXml < 2)
            return false;
        orvo::test::saveScreenshot(*progress, QStringLiteral("progress-dialog"),
                                   QStringLiteral("diffs-report-xml-progress"));
        progress->Cancel->click();
        return true;
    });
    EXPECT_FALSE(dialog().Run());
    EXPECT_EQ(ticksInXml, 2) << "the main loop ran while the XML was written";
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(processorPid(), 0) << "the processor never started";
    EXPECT_FALSE(fs::exists(fs::path(report())));
    EXPECT_EQ(runFiles(), std::vector<std::string>{});
    EXPECT_EQ(window->sbPanel1->text(), QStringLiteral(" Differences report cancelled"));
    EXPECT_FALSE(window->pbProgress->isVisibleTo(window));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The view outlives this test's local databases, so it has to drop their delta before they are
    // destroyed at the closing brace.
    view->CloseDelta();
}

} // namespace
