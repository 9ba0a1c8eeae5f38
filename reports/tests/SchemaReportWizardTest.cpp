// The schema report wizard: its pages, Execute and the report from the schema browser.
#include "reports/TCreateSchemaReportWizard.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/TApplicationSettings.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "ddl/DdlOptions.h"
#include "reports/tests/SchemaReportTestSupport.h"
#include "schema/Database.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/FakeMainFormParts.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FakeWorker.h"
#include "testsupport/FileFaults.h"
#include "testsupport/KeyPresses.h"
#include "testsupport/SampleModel.h"
#include "testsupport/Screenshot.h"
#include "testsupport/TempFolder.h"
#include "workspace/DbViewServiceWiring.h"
#include "workspace/TDbViewFrame.h"
#include "workspace/WorkspaceMainFormParts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvo::MessageButton;
using orvo::test::FakeMessageService;
using orvo::test::FakeWorkerEnding;
using orvo::test::makeEntries;
using orvo::test::rootText;

// ---- The wizard on a main window with the services of the program

/// Counts the times the watched window is shown.
class ShowCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // False passes the event on. True would keep the show event from the wizard itself.
        return false;
    }
    std::size_t shows = 0;
};

// Builds a context as the program does, but with fakes for messages, help, file dialogs and the
// clock. The context owns them; the fixture keeps plain pointers so that tests can queue answers
// and read what was shown.
class SchemaReportWizardTest : public ::testing::Test {
protected:
    SchemaReportWizardTest()
    {
        // The program folder is that of the test binary and needs its slash, because the
        // stylesheet, image and resource folders are appended to it as text.
        context.programFolder = (QCoreApplication::applicationDirPath() + "/").toStdWString();
        context.settings = std::make_unique<orvo::TApplicationSettings>(settingsFolder.path().string(),
                                                                        context.programFolder, L"0.1.0", log);
        auto fakeMessages = std::make_unique<FakeMessageService>();
        // Taken before the move, which leaves the unique_ptr empty. The same goes for the other
        // fakes below.
        messages = fakeMessages.get();
        context.messages = std::move(fakeMessages);
        auto fakeHelp = std::make_unique<orvo::test::FakeHelpService>();
        help = fakeHelp.get();
        context.help = std::move(fakeHelp);
        auto fakeDialogs = std::make_unique<orvo::test::FakeFileDialogService>();
        dialogs = fakeDialogs.get();
        context.fileDialogs = std::move(fakeDialogs);
        auto fakeClock = std::make_unique<orvo::test::FakeClock>();
        clock = fakeClock.get();
        context.clock = std::move(fakeClock);
        context.commonResources = std::make_unique<orvo::CommonResources>();

        // As main builds them.
        orvo::DbViewServices services = orvo::wiredDbViewServices(context);
        // Set before the services are handed to the main window's parts, so that the schema
        // browser's command can reach the wizard.
        services.schemaReportWizard = orvo::schemaReportWizardService(context);
        context.mainForm = std::make_unique<orvo::TMainForm>(
            context, orvo::workspaceMainFormParts(context, otherParts.parts(), services));
        window = context.mainForm.get();
        // Comes after the main window, which it takes as its parent.
        context.progressForm = std::make_unique<orvo::TProgressForm>(*context.messages, window);
        sample = orvo::testsupport::buildSampleModel();
    }
    // The current folder belongs to the whole process. Restoring it here keeps a test that moved
    // it, or failed halfway, from disturbing the next one.
    ~SchemaReportWizardTest() override { QDir::setCurrent(startFolder); }

    // Gives the same wizard on each call, so a worker maker or an option set through it still
    // holds when Execute runs.
    orvo::TCreateSchemaReportWizard& wizard() { return orvo::TCreateSchemaReportWizard::Instance(context, window); }
    std::wstring root() const { return rootText(out.path()); }
    // The status text has a blank in front: a status set as "before" reads back as " before".
    std::wstring statusText() const { return window->sbPanel1->text().toStdWString(); }

    using Steps = std::function<void(orvo::TCreateSchemaReportWizard&)>;

    /// Runs Execute with the steps done on the shown wizard.
    bool execute(Steps steps) { return executeShows({std::move(steps)}); }

    /// Runs Execute with one set of steps for each time the wizard is shown; a further show fails the test and
    /// is cancelled.
    bool executeShows(std::vector<Steps> shows)
    {
        orvo::TCreateSchemaReportWizard& dialog = wizard();
        ShowCounter counter;
        dialog.installEventFilter(&counter);
        std::size_t done = 0;
        // Execute does not return while the wizard is open. The timer fires inside its event loop,
        // which is how the steps get to run on the shown wizard.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Waits until the wizard is the active modal window and has been shown more often than
            // sets were run. After the first set both counts are 1, so later ticks do nothing
            // until a second show makes it 2.
            if (QApplication::activeModalWidget() != &dialog || counter.shows <= done)
                return;
            // One show too many. Without the reject the wizard would wait for input and the test
            // would hang.
            if (done == shows.size()) {
                ADD_FAILURE() << "the wizard was shown " << done + 1 << " times";
                ++done;
                dialog.reject();
                return;
            }
            // The count goes up before the steps run, so a tick from an event loop inside them
            // does not start the same set again.
            shows[done++](dialog);
        });
        timer.start();
        const bool ran = dialog.Execute(*sample);
        // The wizard lives on after this call, while the counter ends with it.
        dialog.removeEventFilter(&counter);
        // Catches the opposite case as well: a wizard that was not opened again leaves sets that
        // never ran.
        EXPECT_EQ(done, shows.size()) << "the times the wizard was shown";
        return ran;
    }

    /// On a wizard shown again: the folder, the page and the options of the failed run are still there.
    void expectChoicesKept(orvo::TCreateSchemaReportWizard& dialog, const std::wstring& path, bool includeDdl,
                           int location)
    {
        EXPECT_EQ(dialog.GetPath(), path);
        // Index 1 is the folder page, the one the wizard opens on.
        EXPECT_EQ(dialog.pages->currentIndex(), 1);
        EXPECT_EQ(dialog.cbIncludeDDL->isChecked(), includeDdl);
        // The ids follow the order of the choices: 0 is the report folder, 1 its sub-folder and 2
        // the adjacent folder.
        EXPECT_EQ(dialog.locationButtons->checkedId(), location);
    }

    /// A stubbed worker that ends so; the job it was made for goes into `job`.
    void stubWorker(orvo::test::FakeWorkerEnding ending, std::function<void()> whileMade = {})
    {
        // The wizard calls the maker later, from Execute, so the ending and the hook are captured
        // by value and not by reference to parameters that are gone by then.
        wizard().SetWorkerMaker([this, ending, whileMade](const orvo::SchemaReportJob& made) {
            job = made;
            // The job holds just a pointer to the options. Copying them here keeps the checks
            // after the run independent of how long that object lives.
            options =
                made.ddlOptions != nullptr ? std::optional<orvo::schema::DdlOptions>(*made.ddlOptions) : std::nullopt;
            // The hook runs while the worker is being made, after Execute has begun and before the
            // worker ends. Tests use it to move the clock or the current folder in mid-run.
            if (whileMade)
                whileMade();
            return std::make_unique<orvo::test::FakeWorker>(std::vector<orvo::test::FakeWorkerStep>{}, ending, record);
        });
    }

    // Read when the fixture is made, before a test can change the current folder.
    const QString startFolder = QDir::currentPath();
    orvo::testsupport::TempFolder settingsFolder{"schema-report-settings"};
    orvo::testsupport::TempFolder out{"schema-report-wizard"};
    // Declared before the context, as are the folders and the other parts. Members are destroyed
    // in reverse order, so these outlive what the context built with them.
    std::wostringstream log;
    orvo::test::FakeMainFormParts otherParts;
    orvo::AppContext context;
    // This and the pointers below are borrowed from the context and valid as long as it holds the
    // services.
    FakeMessageService* messages = nullptr;
    orvo::test::FakeHelpService* help = nullptr;
    orvo::test::FakeFileDialogService* dialogs = nullptr;
    orvo::test::FakeClock* clock = nullptr;
    orvo::TMainForm* window = nullptr;
    // Owned here until a test moves it into a view; after that the pointer is null.
    std::unique_ptr<orvo::schema::Database> sample;
    // Keeps its empty output folder when no worker was made, which is how tests see that nothing
    // ran.
    orvo::SchemaReportJob job;
    std::optional<orvo::schema::DdlOptions> options;
    orvo::test::FakeWorkerRecord record;
};

TEST_F(SchemaReportWizardTest, holdsTheControlsWithTheirCaptionsAndDefaults)
{
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    // The second call must find the existing wizard and not build another one.
    EXPECT_EQ(&dialog, &wizard());
    EXPECT_EQ(context.schemaReportWizard.get(), &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Schema Report"));
    EXPECT_EQ(dialog.pages->count(), 3);
    // Looks the controls up by object name, so renaming one in the wizard shows up here with the
    // missing name.
    for (const char* name :
         {"pages",  "ReportType",         "FileName", "ReportOptions", "Label6",    "Label2",          "rgReportType",
          "Label3", "rgReportFormat",     "Label1",   "edPath",        "btnBrowse", "gbReportOptions", "cbIncludeDDL",
          "Label8", "rgLocationOfImages", "bevel1",   "btnBack",       "btnNext",   "btnFinish",       "btnCancel",
          "btnHelp"})
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // Report type and format are shown with their one selected choice but cannot be changed.
    EXPECT_FALSE(dialog.rgReportType->isEnabled());
    EXPECT_EQ(dialog.reportTypeButtons->checkedButton()->text(), QStringLiteral("Multi page HTML report"));
    EXPECT_FALSE(dialog.rgReportFormat->isEnabled());
    EXPECT_EQ(dialog.reportFormatButtons->checkedButton()->text(), QStringLiteral("Folder"));
    EXPECT_EQ(dialog.cbIncludeDDL->text(), QStringLiteral("Include DDL for each object"));
    EXPECT_TRUE(dialog.cbIncludeDDL->isChecked());
    EXPECT_EQ(dialog.rgLocationOfImages->title(), QStringLiteral("Image files are located in"));
    EXPECT_EQ(dialog.locationButtons->checkedButton()->text(), QStringLiteral("a sub-folder of the report folder"));
    EXPECT_EQ(dialog.btnBack->text(), QStringLiteral("< &Back"));
    EXPECT_EQ(dialog.btnNext->text(), QStringLiteral("&Next >"));
    EXPECT_EQ(dialog.btnFinish->text(), QStringLiteral("&Finish"));
}

// The wizard is a child of the main window and is destroyed with it, so the context must not keep
// a pointer to it.
TEST_F(SchemaReportWizardTest, goesWithItsOwnerWindowAndTheContextLetsGo)
{
    wizard();
    // As the program ends: the progress dialog first, then the window with its children.
    context.progressForm.reset();
    // The progress dialog has the same parent and is owned by the context as well, so it has to go
    // first.
    context.mainForm.reset();
    EXPECT_EQ(context.schemaReportWizard, nullptr);
}

// The wizard starts on the second of its three pages, and Back does not lead to the first one.
TEST_F(SchemaReportWizardTest, opensOnTheFolderPageAndWalksThePagesWithTheirHelp)
{
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    dialog.show();
    EXPECT_EQ(dialog.edPath->text(), QDir::currentPath() + QStringLiteral("/New Folder"));
    EXPECT_EQ(dialog.pages->currentIndex(), 1);
    // The page at index 0 exists, but Back stays off on the folder page and keeps it out of reach.
    EXPECT_FALSE(dialog.btnBack->isEnabled());
    EXPECT_TRUE(dialog.btnNext->isEnabled());
    EXPECT_TRUE(dialog.btnFinish->isEnabled());
    dialog.btnHelp->click();
    // The preset path lies in the current folder, whose content the test does not control. Below
    // the root "report" is missing and its parent exists, so Next accepts it.
    dialog.SetPath(root() + L"report");
    orvo::test::saveScreenshot(dialog, QStringLiteral("schema-report-wizard"), QStringLiteral("folder-page"));

    dialog.btnNext->click();
    EXPECT_EQ(dialog.pages->currentIndex(), 2);
    EXPECT_TRUE(dialog.btnBack->isEnabled());
    EXPECT_FALSE(dialog.btnNext->isEnabled());
    EXPECT_TRUE(dialog.btnFinish->isEnabled());
    dialog.btnHelp->click();
    orvo::test::saveScreenshot(dialog, QStringLiteral("schema-report-wizard"), QStringLiteral("report-options-page"));

    dialog.btnBack->click();
    EXPECT_EQ(dialog.pages->currentIndex(), 1);
    EXPECT_FALSE(dialog.btnBack->isEnabled());
    // One entry for each Help click, in order: the folder page and the options page have help
    // contexts of their own.
    EXPECT_EQ(help->contexts, (std::vector<int>{67, 68}));
    EXPECT_TRUE(messages->shown().empty());
    dialog.hide();
}

// Return presses the default button, so the default has to move from Next to Finish on the last
// page, where Next is disabled.
TEST_F(SchemaReportWizardTest, returnPressesNextThenFinish)
{
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    dialog.show();
    dialog.SetPath(root() + L"report");
    EXPECT_TRUE(dialog.btnNext->isDefault());
    orvo::test::pressReturn(dialog);
    EXPECT_EQ(dialog.pages->currentIndex(), 2);
    EXPECT_TRUE(dialog.btnFinish->isDefault());
    orvo::test::pressReturn(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages->shown().empty());
    dialog.hide();
}

// Both ways off the folder page run the same check, so the message has to come twice with the same
// words. The hidden file is enough to make the folder count as not empty.
TEST_F(SchemaReportWizardTest, nextAndFinishOnTheFolderPageRefuseAFolderThatIsNotEmpty)
{
    makeEntries(out.path(), {"report/.hidden"});
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    dialog.show();
    dialog.SetPath(root() + L"report");
    const std::wstring refusal =
        L"Folder \"" + root() + L"report\" is not empty.\nPlease specify an empty folder to use.";
    // The answer is queued before the click, because the message is shown and answered while the
    // click is still being handled.
    messages->expect(orvo::mbOK);
    dialog.btnNext->click();
    messages->expect(orvo::mbOK);
    dialog.btnFinish->click();
    // Stops the test here if a message is missing, as the loop would otherwise check fewer than
    // two.
    ASSERT_EQ(messages->shown().size(), 2U);
    for (const FakeMessageService::Shown& shown : messages->shown()) {
        EXPECT_EQ(shown.text, refusal);
        EXPECT_EQ(shown.type, orvo::MessageType::Error);
        EXPECT_EQ(shown.helpContext, 28440);
    }
    EXPECT_EQ(dialog.pages->currentIndex(), 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
}

// The folder check belongs to the folder page. Once past it, Finish takes the path as it is and
// makes the folder if it is no longer there.
TEST_F(SchemaReportWizardTest, finishOnTheOptionsPageChecksNoMoreButMakesTheFolderThatWent)
{
    makeEntries(out.path(), {"report/", "full/contents.xml"});
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    // With the images in the report folder no question can come up, so the test expects no message
    // at all.
    dialog.locationButtons->button(0)->setChecked(true);
    dialog.show();
    dialog.SetPath(root() + L"report");
    dialog.btnNext->click();
    ASSERT_EQ(dialog.pages->currentIndex(), 2);
    // Removed after Next has accepted it, so the folder found below can only come from Finish.
    fs::remove(out / "report");
    dialog.btnFinish->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::is_directory(out / "report"));
    EXPECT_EQ(dialog.ImagesFolder(), root() + L"report");

    // A folder that is not empty passes on this page.
    dialog.show();
    // Showing the wizard again resets path and page, so the walk to the options page starts over.
    dialog.SetPath(root() + L"report");
    dialog.btnNext->click();
    // Changed after Next has checked "report". The folder "full" holds a file and would have been
    // refused on the folder page.
    dialog.SetPath(root() + L"full");
    dialog.btnFinish->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ImagesFolder(), root() + L"full");
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(SchemaReportWizardTest, cancelInTheImageQuestionKeepsTheWizardAndItsFolderAndAsksAgain)
{
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    // The adjacent folder does not exist yet, and that is what brings up the question.
    dialog.locationButtons->button(2)->setChecked(true);
    dialog.show();
    dialog.SetPath(root() + L"report");
    messages->expect(orvo::mbCancel);
    dialog.btnFinish->click();
    EXPECT_TRUE(dialog.isVisible());
    // The report folder made before the cancelled question stays on disk.
    EXPECT_TRUE(fs::is_directory(out / "report"));
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Confirmation);
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(orvo::mbYes | orvo::mbNo | orvo::mbCancel));
    EXPECT_EQ(messages->shown()[0].helpContext, 28440);

    // The folder made by the first Finish is empty, so the check passes again.
    messages->expect(orvo::mbYes);
    dialog.btnFinish->click();
    ASSERT_EQ(messages->shown().size(), 2U);
    // Nothing was made beside the report folder after Cancel, so the second Finish has to ask the
    // same question.
    EXPECT_EQ(messages->shown()[1].text, messages->shown()[0].text);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ImagesFolder(), root() + L"images/");
    EXPECT_TRUE(fs::is_directory(out / "images"));
}

// Each show presets the folder and the page anew, while the DDL and image choices last as long as
// the wizard does.
TEST_F(SchemaReportWizardTest, theOptionsSurviveWhileTheFolderAndThePageAreReset)
{
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    dialog.show();
    dialog.SetPath(root() + L"report");
    dialog.btnNext->click();
    // Both options are moved away from their defaults, so finding them again cannot be the result
    // of a reset.
    dialog.cbIncludeDDL->setChecked(false);
    dialog.locationButtons->button(0)->setChecked(true);
    dialog.btkCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancel makes no folder, even though Next had already accepted the path.
    EXPECT_FALSE(fs::exists(out / "report"));

    dialog.show();
    EXPECT_EQ(dialog.pages->currentIndex(), 1);
    EXPECT_EQ(dialog.edPath->text(), QDir::currentPath() + QStringLiteral("/New Folder"));
    EXPECT_FALSE(dialog.cbIncludeDDL->isChecked());
    EXPECT_EQ(dialog.locationButtons->checkedId(), 0);
    dialog.hide();
}

TEST_F(SchemaReportWizardTest, browseChoosesAFolderFromTheCurrentOne)
{
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    dialog.show();
    dialogs->expect(root() + L"chosen");
    dialog.btnBrowse->click();
    ASSERT_EQ(dialogs->shown().size(), 1U);
    const orvo::test::FakeFileDialogService::Shown& shown = dialogs->shown()[0];
    EXPECT_EQ(shown.kind, orvo::test::FakeFileDialogService::Kind::Folder);
    EXPECT_EQ(shown.request.title, L"Choose a directory");
    // The dialog starts in the current folder, not in the preset path below it, which need not
    // exist.
    EXPECT_EQ(shown.request.folder, QDir::currentPath().toStdWString());
    EXPECT_EQ(shown.request.parent, &dialog);
    EXPECT_EQ(dialog.GetPath(), root() + L"chosen");

    // No value stands for a cancelled dialog, which must leave the chosen path alone.
    dialogs->expect(std::nullopt);
    dialog.btnBrowse->click();
    EXPECT_EQ(dialog.GetPath(), root() + L"chosen");
    dialog.hide();
}

// ---- Execute with the worker stubbed

TEST_F(SchemaReportWizardTest, executeHandsTheWorkerTheJobAndTimesIt)
{
    clock->now = 1000;
    // The clock advances by 2500 while the worker is made, so the run has to be timed from before
    // that point to give the 2.5 seconds in the status text.
    stubWorker(FakeWorkerEnding::returning(orvo::prSucceeded), [this] { clock->now += 2500; });
    const QString before = QDir::currentPath();
    const bool ran = execute([this](orvo::TCreateSchemaReportWizard& dialog) {
        dialog.SetPath(root() + L"report");
        dialog.btnNext->click();
        dialog.cbIncludeDDL->setChecked(false);
        dialog.locationButtons->button(1)->setChecked(true);
        dialog.btnFinish->click();
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(job.database, sample.get());
    EXPECT_EQ(job.outputFolder, root() + L"report");
    EXPECT_EQ(job.stylesheetFolder, context.programFolder + L"Stylesheets/SchemaRpt/");
    // Choice 1 puts the images into a sub-folder. The destination ends in a slash, unlike the
    // output folder, which stays as it was typed.
    EXPECT_EQ(job.imageDestination, root() + L"report/images/");
    EXPECT_EQ(job.imageSource, context.programFolder + L"Images/SchemaReport/");
    EXPECT_EQ(job.resourceSource, context.programFolder + L"Resources/SchemaReport/");
    EXPECT_FALSE(job.includeDdl);
    EXPECT_EQ(job.ddlMask, orvo::schema::DdlContentMask{0x0000FB1BFFFFFFFFULL});
    // The value is checked both as a number and against the program's constant, so a change to
    // either one is noticed.
    EXPECT_EQ(job.ddlMask, orvo::kDdlArchiveMask);
    // The options come along even though the DDL was switched off.
    EXPECT_TRUE(options.has_value());
    EXPECT_EQ(context.progressForm->windowTitle(), QStringLiteral("Creating schema report"));
    EXPECT_EQ(statusText(), L" Generation of schema report completed [ 2.5 seconds ]");
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(messages->shown().empty());
}

struct EndingCase {
    const char* name;
    orvo::test::FakeWorkerEnding ending;
    /// A failed run opens the wizard again; a cancelled one does not.
    bool reopens;
};

// Takes the parameter through WithParamInterface because the fixture is already a Test;
// TestWithParam would bring in a second Test base.
class ExecuteEndingTest : public SchemaReportWizardTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ExecuteEndingTest, aRunThatDoesNotSucceedWritesNoStatusAndRestoresTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    // A local of the test, so this folder is gone before the fixture's destructor runs. The
    // current folder must have left it by then.
    const orvo::testsupport::TempFolder elsewhere("schema-report-elsewhere");
    // The current folder moves while the run is under way.
    stubWorker(GetParam().ending, [&elsewhere] { QDir::setCurrent(QString::fromStdString(elsewhere.path())); });
    // A known text in the status bar shows whether the run wrote anything over it.
    window->SetStatusText(L"before");
    // The first set starts the run. A second one is added just for the failed ending; if the
    // wizard opened again after another ending, executeShows would report the extra show.
    std::vector<Steps> shows{[this](orvo::TCreateSchemaReportWizard& dialog) {
        dialog.SetPath(root() + L"report");
        dialog.locationButtons->button(0)->setChecked(true);
        dialog.btnFinish->click();
    }};
    if (GetParam().reopens)
        shows.push_back([this, before](orvo::TCreateSchemaReportWizard& dialog) {
            // Checked inside the steps, because after Execute it could no longer be told when the
            // folder was restored.
            EXPECT_EQ(QDir::currentPath(), before) << "restored before the wizard opens again";
            expectChoicesKept(dialog, root() + L"report", true, 0);
            dialog.btkCancel->click();
        });
    EXPECT_FALSE(executeShows(std::move(shows)));
    EXPECT_EQ(statusText(), L" before");
    EXPECT_EQ(QDir::currentPath(), before);
}

// An int is not a std::exception, so the third case covers a worker that throws something without
// a message. It ends like the cancelled run, with false and without a second show.
INSTANTIATE_TEST_SUITE_P(
    Endings, ExecuteEndingTest,
    ::testing::Values(EndingCase{"Failed", FakeWorkerEnding::returning(orvo::prFailed), true},
                      EndingCase{"Aborted", FakeWorkerEnding::returning(orvo::prCancelled), false},
                      EndingCase{"Thrown", FakeWorkerEnding::throwing(FakeWorkerEnding::Kind::ThrowInt), false}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(SchemaReportWizardTest, executeAfterTheFolderWentSaysSoRunsNothingAndOpensTheWizardAgain)
{
    // A worker that would succeed, so a false result can only come from the check before the run.
    stubWorker(FakeWorkerEnding::returning(orvo::prSucceeded));
    messages->expect(orvo::mbOK);
    const bool ran = executeShows({[this](orvo::TCreateSchemaReportWizard& dialog) {
                                       dialog.SetPath(root() + L"report");
                                       dialog.btnNext->click();
                                       // Not the default, so the second show proves that the
                                       // choice was kept and not set anew.
                                       dialog.cbIncludeDDL->setChecked(false);
                                       dialog.locationButtons->button(0)->setChecked(true);
                                       dialog.btnFinish->click();
                                       // The click has only accepted the wizard. Execute goes on
                                       // once these steps return, so the folder is already gone
                                       // when it looks for it.
                                       fs::remove(out / "report");
                                   },
                                   [this](orvo::TCreateSchemaReportWizard& dialog) {
                                       expectChoicesKept(dialog, root() + L"report", false, 0);
                                       dialog.btkCancel->click();
                                   }});
    EXPECT_FALSE(ran);
    // No job was recorded, so the worker was not even made.
    EXPECT_TRUE(job.outputFolder.empty());
    ASSERT_EQ(messages->shown().size(), 1U);
    EXPECT_EQ(messages->shown()[0].text, L"Folder \"" + root() + L"report\" does not exist.");
    EXPECT_EQ(messages->shown()[0].buttons, unsigned(orvo::mbOK | orvo::mbHelp));
    EXPECT_EQ(messages->shown()[0].helpContext, 306);
}

TEST_F(SchemaReportWizardTest, finishInAReadOnlyFolderSaysWhyAndTheWizardStaysOpen)
{
    const orvo::testsupport::PermissionsHold permissions;
    const fs::path locked = out / "locked";
    fs::create_directory(locked);
    // Without the write right the folder can still be read and entered. The check of the parent
    // passes, and making "report" inside it is what fails.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    orvo::TCreateSchemaReportWizard& dialog = wizard();
    dialog.show();
    dialog.SetPath(root() + L"locked/report");
    messages->expect(orvo::mbOK);
    dialog.btnFinish->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.pages->currentIndex(), 1);
    dialog.hide();
    // Comes before the ASSERT, which may leave the test early, so that the temporary folder can be
    // cleared in any case.
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(messages->shown().size(), 1U);
    const std::wstring& text = messages->shown()[0].text;
    // The start is the wizard's own text and what follows is the system's reason, so the two are
    // checked separately.
    EXPECT_TRUE(text.starts_with(L"Could not create the output folder \"" + root() + L"locked/report\"")) << text;
    EXPECT_NE(text.find(L"Permission denied"), std::wstring::npos) << "the system's reason: " << text;
}

// No worker is stubbed here: the first run fails on a real folder, and the second one writes a
// real report.
TEST_F(SchemaReportWizardTest, aFolderMadeReadOnlyAfterFinishSaysWhyAndTheWizardOpensAgainForAnotherFolder)
{
    const orvo::testsupport::PermissionsHold permissions;
    const fs::path first = out / "report";
    messages->expect(orvo::mbOK);
    const bool ran = executeShows(
        {[this, &first](orvo::TCreateSchemaReportWizard& dialog) {
             dialog.SetPath(root() + L"report");
             dialog.btnNext->click();
             dialog.cbIncludeDDL->setChecked(false);
             dialog.locationButtons->button(0)->setChecked(true);
             dialog.btnFinish->click();
             // Made by Finish, then closed to writing before the report starts.
             ASSERT_TRUE(fs::is_directory(first));
             // Takes effect between Finish and the start of the report, so the failure has to be
             // found by the run and not by the wizard's checks.
             fs::permissions(first, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
         },
         [this](orvo::TCreateSchemaReportWizard& dialog) {
             expectChoicesKept(dialog, root() + L"report", false, 0);
             // Opened again after a failure, the wizard puts the focus on the path, the entry most
             // likely to need a change.
             EXPECT_EQ(dialog.focusWidget(), dialog.edPath) << "the folder is there to be changed";
             EXPECT_FALSE(orvo::test::saveScreenshot(dialog, QStringLiteral("schema-report-wizard"),
                                                     QStringLiteral("opened-again-after-failure"))
                              .isEmpty());
             // The DDL and image choices are left as they were kept, so a new path is enough for a
             // second try.
             dialog.SetPath(root() + L"second");
             dialog.btnFinish->click();
         }});
    fs::permissions(first, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_TRUE(ran);
    ASSERT_EQ(messages->shown().size(), 1U);
    const std::wstring& text = messages->shown()[0].text;
    EXPECT_TRUE(text.starts_with(L"Error creating HTML files:\n")) << text;
    EXPECT_NE(text.find(L"Permission denied"), std::wstring::npos) << "the system's reason: " << text;
    // Just the beginning is compared, because the duration behind it is not what this test is
    // about.
    EXPECT_TRUE(statusText().starts_with(L" Generation of schema report completed [ ")) << statusText().size();
    EXPECT_TRUE(fs::is_regular_file(out / "second" / "report-summary.htm"));
    // The failed run left no summary page, and the second run did not write into the first folder.
    EXPECT_FALSE(fs::exists(first / "report-summary.htm"));
}

TEST_F(SchemaReportWizardTest, cancelRunsNothing)
{
    // The worker would succeed if it were made, so an empty job and an untouched status text show
    // that Cancel ended Execute early.
    stubWorker(FakeWorkerEnding::returning(orvo::prSucceeded));
    window->SetStatusText(L"before");
    EXPECT_FALSE(execute([](orvo::TCreateSchemaReportWizard& dialog) { dialog.btkCancel->click(); }));
    EXPECT_TRUE(job.outputFolder.empty());
    EXPECT_EQ(statusText(), L" before");
}

// ---- The sample model's report from the schema browser

struct EndToEndCase {
    const char* name;
    // The id of the image choice, as in the wizard's button group.
    int location;
    /// The answer to the image question, when one is asked.
    std::optional<MessageButton> answer;
    /// Where "equiv.gif" lands, relative to the test's folder, and how the pages name it.
    std::string imageFile;
    // Relative to the pages in "report", so an adjacent images folder is reached through "../".
    std::string source;
};

// Goes the whole way, from the browser's command through the wizard and the worker to the files on
// disk.
class SchemaReportEndToEnd : public SchemaReportWizardTest, public ::testing::WithParamInterface<EndToEndCase> {};

TEST_P(SchemaReportEndToEnd, theBrowsersCommandWritesThePagesWithTheirImagesWhereChosen)
{
    const EndToEndCase& c = GetParam();
    auto* frame = dynamic_cast<orvo::TDbViewFrame*>(window->GetWorkingView());
    ASSERT_NE(frame, nullptr);
    // Hands the sample over to the view, so the command has to take its database from there. The
    // fixture's pointer is null from here on.
    frame->SetDatabase(std::move(sample));
    ASSERT_EQ(window->GetCurrentView(), frame);
    if (c.answer)
        messages->expect(*c.answer);
    bool clicked = false;
    // Queued before the command is triggered, because trigger does not return until the wizard is
    // closed and the report is done. The wizard's event loop then runs these steps.
    QTimer::singleShot(0, [this, &c, &clicked] {
        orvo::TCreateSchemaReportWizard& dialog = wizard();
        // Kept for the check after the command. If the command had not opened the wizard, the
        // steps would run on a hidden one, or not at all.
        clicked = dialog.isVisible();
        dialog.SetPath(root() + L"report");
        dialog.btnNext->click();
        dialog.locationButtons->button(c.location)->setChecked(true);
        dialog.btnFinish->click();
    });
    window->ActionCreateSchemaReport->trigger();
    EXPECT_TRUE(clicked);
    // The question comes up for the adjacent folder alone, and then once.
    EXPECT_EQ(messages->shown().size(), c.answer ? 1U : 0U);
    EXPECT_TRUE(statusText().starts_with(L" Generation of schema report completed [ ")) << statusText().size();
    EXPECT_TRUE(fs::is_regular_file(out / "report" / "report-summary.htm"));
    EXPECT_TRUE(fs::is_regular_file(out / c.imageFile));
    const std::string image = "src=\"" + c.source + "\"";
    unsigned pages = 0;
    // The image file being in place is not enough: each page must also name it by a path that
    // leads there from the report folder.
    for (const auto& entry : fs::directory_iterator(out / "report")) {
        if (entry.path().extension() != ".htm")
            continue;
        ++pages;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(image), std::string::npos) << entry.path().filename().string();
    }
    // Without this, a folder with hardly any pages would pass the loop above almost unchecked.
    EXPECT_GT(pages, 10U);
}

// Declining the adjacent folder has to give the same result as choosing the report folder, in the
// place of the image and in the pages' links.
INSTANTIATE_TEST_SUITE_P(
    Locations, SchemaReportEndToEnd,
    ::testing::Values(EndToEndCase{"ReportFolder", 0, {}, "report/equiv.gif", "equiv.gif"},
                      EndToEndCase{"SubFolder", 1, {}, "report/images/equiv.gif", "images/equiv.gif"},
                      EndToEndCase{"AdjacentFolder", 2, orvo::mbYes, "images/equiv.gif", "../images/equiv.gif"},
                      EndToEndCase{"AdjacentFolderDeclined", 2, orvo::mbNo, "report/equiv.gif", "equiv.gif"}),
    [](const ::testing::TestParamInfo<EndToEndCase>& info) { return std::string(info.param.name); });

} // namespace
