// F1 and the Help buttons open the page and section of their window in the help of the program's folder.
#include "HelpPages.h"
#include "MainWindowFixture.h"

#include "app/QtHelpService.h"
#include "app/TConnectForm.h"
#include "app/TOptionsForm.h"
#include "compare_ui/CompareWizardRules.h"
#include "compare_ui/SyncWizardFlow.h"
#include "compare_ui/TCompareWizard.h"
#include "compare_ui/TSyncWizard.h"
#include "foundation/HelpContexts.h"
#include "reports/TCreateDiffsReportForm.h"
#include "reports/TCreateSchemaReportWizard.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/KeyPresses.h"
#include "testsupport/Screenshot.h"
#include "workspace/CaptureWizardState.h"
#include "workspace/DdlWizardState.h"
#include "workspace/TCaptureWizard.h"
#include "workspace/TDdlGenerateWizard.h"
#include "workspace/TSaveSnapshotWizard.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace orvo::test;

/// The program's folder, where the build copies the help.
std::wstring programFolder()
{
    // applicationDirPath has no slash at its end. It is added here because callers append "help/"
    // directly.
    return (QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdWString();
}

/// The pages the real help service opens for these contexts, as "page#anchor", each checked to exist.
std::vector<std::string> opened(const std::vector<int>& contexts)
{
    // The function given to the service records each address in place of opening a browser, and
    // returns true to report success. The list is declared before the service because the function
    // holds a reference to it.
    std::vector<QUrl> urls;
    orvo::QtHelpService help(programFolder(), [&urls](const QUrl& url) {
        urls.push_back(url);
        return true;
    });
    for (const int context : contexts)
        help.showContext(orvo::HelpContext(context));
    std::vector<std::string> pages;
    for (const QUrl& url : urls) {
        // toLocalFile leaves the fragment out, so the path can be checked and read as a file.
        const std::filesystem::path file = url.toLocalFile().toStdString();
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        if (url.hasFragment()) {
            EXPECT_TRUE(anchorsIn(readFile(file)).contains(url.fragment().toStdString()))
                << url.toString().toStdString();
        }
        // Context 2 gives "index.htm#context-2"; an address without a section gives the bare file
        // name. The results keep the order of the contexts, so callers can compare them by index.
        pages.push_back(file.filename().string() + (url.hasFragment() ? "#" + url.fragment().toStdString() : ""));
    }
    return pages;
}

TEST(HelpForwarding, aSectionIsOpenedThroughAPrivatePageThatForwardsToIt)
{
    QTemporaryDir temp;
    // The variable belongs to the whole process, so its value is kept and put back at the end for
    // the tests that follow.
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QString forwardFolder;
    {
        // The service is created after TMPDIR is set, so that its private folder lies inside
        // `temp`. The block ends its life before the check that the folder is gone.
        orvo::QtHelpService help(programFolder());
        // The file need not exist, since only the address is used. The space in its name shows
        // whether the address is encoded when it is written into the page.
        QUrl target = QUrl::fromLocalFile(QString::fromStdWString(programFolder()) + QStringLiteral("help/a b.htm"));
        EXPECT_EQ(help.forwardingPage(target), target) << "an address without a section is opened as it is";
        target.setFragment(QStringLiteral("context-71"));
        const QUrl page = help.forwardingPage(target);
        ASSERT_TRUE(page.isLocalFile());
        // The section moves from the address into the content of the forwarding page, so what is
        // handed on is a plain file address.
        EXPECT_FALSE(page.hasFragment());
        const QFileInfo info(page.toLocalFile());
        EXPECT_EQ(info.fileName(), QStringLiteral("help-context-71.htm"));
        forwardFolder = info.absolutePath();
        // The folder must sit directly below the temporary directory, which shows that TMPDIR was
        // respected.
        EXPECT_EQ(QFileInfo(forwardFolder).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        // Other users of the machine must not be able to list the folder.
        EXPECT_EQ(QFileInfo(forwardFolder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        const std::string text = readFile(info.absoluteFilePath().toStdString());
        // The expected text is built from the encoded address, so the page must hold
        // "a%20b.htm#context-71" and not the raw space.
        const std::string address = target.toEncoded().toStdString();
        EXPECT_NE(text.find("<meta http-equiv=\"refresh\" content=\"0; url=" + address + "\">"), std::string::npos)
            << text;
        EXPECT_NE(address.find("a%20b.htm#context-71"), std::string::npos) << address;
        // A section of other characters is not made a file name.
        target.setFragment(QStringLiteral("../x"));
        EXPECT_EQ(help.forwardingPage(target), target);
    }
    // The path was copied out of the block because the service that owned the folder no longer
    // exists here.
    EXPECT_FALSE(QFileInfo::exists(forwardFolder)) << "the pages go with the service";
    // qgetenv gives an empty result for an unset variable, and in that case the variable is
    // removed again.
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

// In these tests the fixture's `help` records the contexts and topics the windows ask for. The
// tests then pass the records to the real service through opened, or to a service of their own, to
// see which page results.
class HelpWindows : public MainWindowFixture {};

TEST_F(HelpWindows, f1AndTheHelpMenuOpenTheContents)
{
    EXPECT_EQ(window->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
    // Triggers the action itself; the shortcut was compared above, so no key press is needed.
    window->ActionHelp->trigger();
    ASSERT_EQ(help->contexts, std::vector<int>{2});
    EXPECT_EQ(opened(help->contexts), std::vector<std::string>{"index.htm#context-2"});
}

TEST_F(HelpWindows, theOptionsDialogsHelpOpensTheSectionOfEachPage)
{
    orvo::TOptionsForm form(context, window);
    form.show();
    QApplication::processEvents();
    QStringList captions;
    // The iterator visits nested items as well as top-level ones. One caption is stored for each
    // click, so captions and recorded contexts share an index and a failure can name its item.
    for (QTreeWidgetItemIterator it(form.tvOptions); *it; ++it) {
        captions << (*it)->text(0);
        form.tvOptions->setCurrentItem(*it);
        QTest::mouseClick(form.btnHelp, Qt::LeftButton);
    }
    // Must hold before the loop below uses one index for both lists. It also fails if a page's
    // Help button asks for nothing, or for more than one context.
    ASSERT_EQ(help->contexts.size(), static_cast<std::size_t>(captions.size()));
    const std::vector<std::string> pages = opened(help->contexts);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Only the page and the form of the anchor are fixed here, not the number of each section.
        EXPECT_EQ(pages[index].rfind("options.htm#context-", 0), 0u) << captions[int(index)].toStdString();
    }
    form.reject();
}

TEST_F(HelpWindows, theConnectDialogsHelpOpensItsPage)
{
    orvo::TConnectForm form(context, window);
    form.show();
    QApplication::processEvents();
    form.btnHelp->click();
    // This dialog asks for a page by name and not by context number, so the record is in `topics`.
    ASSERT_EQ(help->topics, std::vector<std::wstring>{L"connecting.htm"});
    std::vector<QUrl> urls;
    orvo::QtHelpService service(programFolder(), [&urls](const QUrl& url) {
        urls.push_back(url);
        return true;
    });
    // Passes the recorded topic to the real service, to show that it leads to a file that exists.
    service.showTopic(help->topics[0]);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(urls[0].toLocalFile().toStdString()));
    form.reject();
}

TEST(HelpWizardPages, eachPageOfEachWizardOpensItsSection)
{
    struct Case {
        const char* wizard;
        std::vector<int> contexts;
        const char* page;
    };
    using orvo::ComparePage;
    // The page contexts come first and the context of the wizard as a whole last. The order does
    // not matter for the check, which handles each number by itself.
    std::vector<int> compare;
    for (const ComparePage page : {ComparePage::Options, ComparePage::MapSchema, ComparePage::ObjectRenames})
        compare.push_back(orvo::compareWizardHelpContext(page).number());
    compare.push_back(orvo::kHelpCompareWizard.number());
    using orvo::SyncPage;
    std::vector<int> sync = {orvo::kHelpSyncWizard.number()};
    for (const SyncPage page :
         {SyncPage::Method, SyncPage::DdlScript, SyncPage::ArchiveMethod, SyncPage::ExportFile, SyncPage::LoaderFolder})
        sync.push_back(orvo::syncWizardHelpContext(page).number());
    // The capture contexts are read from the state while it moves through its pages. A session
    // must be selected before the first Next, and a schema listed and checked before the second,
    // so that each step leads to a new page and the numbers come out as 21, 22 and 23.
    std::vector<int> capture;
    orvo::CaptureWizardState captureState;
    captureState.FormShow(true);
    captureState.SetSessionSelected(true);
    capture.push_back(captureState.HelpContext().number());
    captureState.Next();
    capture.push_back(captureState.HelpContext().number());
    captureState.SetSchemaList({L"HR"});
    captureState.SetSchemaChecked(0, true);
    captureState.Next();
    capture.push_back(captureState.HelpContext().number());
    const Case cases[] = {
        {"compare", compare, "compare.htm"},          {"sync", sync, "sync.htm"},
        {"capture", capture, "capture.htm"},          {"saveSnapshot", {41, 43, 42}, "savesnapshot.htm"},
        {"diffsReport", {62, 63}, "diffsreport.htm"}, {"schemaReport", {65, 66, 67, 68}, "schemareport.htm"},
    };
    // For each number the service must open the wizard's own page at the anchor of that number: 62
    // must give "diffsreport.htm#context-62".
    for (const Case& test : cases) {
        const std::vector<std::string> pages = opened(test.contexts);
        ASSERT_EQ(pages.size(), test.contexts.size()) << test.wizard;
        for (std::size_t index = 0; index < pages.size(); ++index) {
            EXPECT_EQ(pages[index], std::string(test.page) + "#context-" + std::to_string(test.contexts[index]))
                << test.wizard;
        }
    }
    // The loop builds its expected text from the same numbers it passes in, so it cannot notice
    // that a wizard page returns another valid number. These two lines fix the numbers themselves,
    // in page order.
    EXPECT_EQ(capture, (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(sync, (std::vector<int>{50, 51, 52, 53, 54, 55}));
}

TEST_F(HelpWindows, eachPageOfTheDdlWizardOpensItsSection)
{
    FakeMessageService ddlMessages;
    orvo::DdlWizardState state(*context.settings, ddlMessages);
    // Begins with the context of the wizard as a whole, which is the 30 in the expected list; the
    // pages follow with 31 to 39.
    std::vector<int> contexts = {orvo::kHelpDdlWizard.number()};
    using orvo::DdlPage;
    for (const DdlPage page :
         {DdlPage::ScriptType, DdlPage::NameFiles, DdlPage::Schema, DdlPage::ObjectTypes, DdlPage::GrantTypes,
          DdlPage::IndexTypes, DdlPage::ConstraintTypes, DdlPage::Translation, DdlPage::Compatibility}) {
        // Sets the page directly, so pages that depend on earlier choices are reached without
        // making those choices.
        state.page = page;
        contexts.push_back(state.HelpContext().number());
    }
    EXPECT_EQ(contexts, (std::vector<int>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    for (const std::string& page : opened(contexts)) {
        EXPECT_EQ(page.rfind("ddl.htm#context-", 0), 0u) << page;
    }
}

// One wizard for the parameterized tests below. `make` is a function pointer because the cases are
// built before any fixture exists; the wizard itself is created inside the test, with that test's
// context and main window.
struct F1Case {
    const char* name;
    std::unique_ptr<orvo::WizardShell> (*make)(orvo::AppContext&, orvo::TMainForm&);
    /// The help context of each page, in the order of the stack.
    std::vector<orvo::HelpContext> contexts;
};

// GoogleTest finds this by argument lookup and prints the name of the case in place of its raw
// bytes.
void PrintTo(const F1Case& test, std::ostream* out)
{
    *out << test.name;
}

template <typename Wizard>
std::unique_ptr<orvo::WizardShell> makeWizard(orvo::AppContext& context, orvo::TMainForm& window)
{
    // The wizards differ in taking the main window by reference or by pointer. Only the branch
    // that fits the type is compiled, which gives all the cases the same function signature.
    if constexpr (std::is_constructible_v<Wizard, orvo::AppContext&, orvo::TMainForm&>)
        return std::make_unique<Wizard>(context, window);
    else
        return std::make_unique<Wizard>(context, &window);
}

class HelpOnF1 : public MainWindowFixture, public testing::WithParamInterface<F1Case> {};

TEST_P(HelpOnF1, f1WhereverTheFocusIsOpensTheHelpOfTheCurrentPage)
{
    const std::unique_ptr<orvo::WizardShell> wizard = GetParam().make(context, *window);
    wizard->show();
    // Keyboard focus goes to the active window only, so without this and the event processing the
    // focus checks below could fail.
    QApplication::setActiveWindow(wizard.get());
    QApplication::processEvents();
    const std::vector<orvo::HelpContext>& contexts = GetParam().contexts;
    // The page number is used as an index into the expected contexts, so a page added to the
    // wizard without a case entry stops the test here.
    ASSERT_EQ(wizard->pages->count(), static_cast<int>(contexts.size()));
    for (int page = 0; page < wizard->pages->count(); ++page) {
        // Changes the page on the stack directly, without Next, so no page has to be filled in
        // first.
        wizard->pages->setCurrentIndex(page);
        QApplication::processEvents();
        // Every field of the page that Tab reaches, then the page with the focus on the button row.
        std::vector<QWidget*> targets;
        // Looks through nested widgets too, and leaves out hidden or disabled ones, which cannot
        // take the focus.
        for (QWidget* field : wizard->pages->currentWidget()->findChildren<QWidget*>())
            if (field->isVisible() && field->isEnabled() && (field->focusPolicy() & Qt::TabFocus) != 0)
                targets.push_back(field);
        targets.push_back(wizard->btkCancel);
        for (QWidget* target : targets) {
            target->setFocus();
            QWidget* focused = QApplication::focusWidget();
            // A composite widget may pass the focus on to an inner one, so a focused descendant is
            // accepted too.
            ASSERT_TRUE(focused == target || target->isAncestorOf(focused)) << target->objectName().toStdString();
            // Cleared before each key press, so the comparison needs exactly one request. A press
            // handled twice fails just as one that is lost.
            help->contexts.clear();
            pressKey(*wizard, Qt::Key_F1);
            EXPECT_EQ(help->contexts, std::vector<int>{contexts[static_cast<std::size_t>(page)].number()})
                << "page " << page << ", focus on " << target->metaObject()->className() << " "
                << target->objectName().toStdString();
        }
    }
    wizard->reject();
}

// The contexts follow the order of the pages in each wizard's stack. Contexts for a wizard as a
// whole, such as kHelpSyncWizard, are absent because F1 must name the current page. Both
// parameterized suites below use this list.
const F1Case kF1Cases[] = {
    {"capture",
     makeWizard<orvo::TCaptureWizard>,
     {orvo::kHelpCaptureSession, orvo::kHelpCaptureSchemas, orvo::kHelpCaptureObjects}},
    {"saveSnapshot",
     makeWizard<orvo::TSaveSnapshotWizard>,
     {orvo::kHelpSnapshotFilename, orvo::kHelpSnapshotSchemas, orvo::kHelpSnapshotObjects}},
    {"ddl",
     makeWizard<orvo::TDdlGenerateWizard>,
     {orvo::kHelpDdlScriptType, orvo::kHelpDdlFileNames, orvo::kHelpDdlSchemas, orvo::kHelpDdlObjectTypes,
      orvo::kHelpDdlGrantTypes, orvo::kHelpDdlIndexTypes, orvo::kHelpDdlConstraintTypes, orvo::kHelpDdlTranslation,
      orvo::kHelpDdlCompatibility}},
    {"compare",
     makeWizard<orvo::TCompareWizard>,
     {orvo::kHelpCompareOptions, orvo::kHelpCompareMapSchemas, orvo::kHelpCompareRenames}},
    {"sync",
     makeWizard<orvo::TSyncWizard>,
     {orvo::kHelpSyncMethod, orvo::kHelpSyncDdlScript, orvo::kHelpSyncArchiveMethod, orvo::kHelpSyncExportFile,
      orvo::kHelpSyncLoaderFolder}},
    {"schemaReport",
     makeWizard<orvo::TCreateSchemaReportWizard>,
     {orvo::kHelpSchemaReportType, orvo::kHelpSchemaReportFolder, orvo::kHelpSchemaReportOptions}},
    {"diffsReport",
     makeWizard<orvo::TCreateDiffsReportForm>,
     {orvo::kHelpDiffsReportFileName, orvo::kHelpDiffsReportOptions}},
};

// The case name becomes the end of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Wizards, HelpOnF1, testing::ValuesIn(kF1Cases),
                         [](const testing::TestParamInfo<F1Case>& info) { return std::string(info.param.name); });

class DefaultAfterAClick : public MainWindowFixture, public testing::WithParamInterface<F1Case> {};

// Help, Browse and Save Options clicked with the mouse leave Next the default button, or Finish where there is no
// Next, so that Return goes on with the wizard rather than pressing the clicked button again.
TEST_P(DefaultAfterAClick, helpBrowseAndSaveOptionsLeaveNextOrFinishTheDefault)
{
    // The cast is unchecked, so the fixture must have installed the fake dialog service in the
    // context.
    auto* fileDialogs = static_cast<FakeFileDialogService*>(context.fileDialogs.get());
    const std::unique_ptr<orvo::WizardShell> wizard = GetParam().make(context, *window);
    wizard->show();
    QApplication::setActiveWindow(wizard.get());
    QApplication::processEvents();
    int clicked = 0;
    for (int page = 0; page < wizard->pages->count(); ++page) {
        wizard->pages->setCurrentIndex(page);
        QApplication::processEvents();
        std::vector<QPushButton*> buttons;
        // The buttons are recognized by their captions, since each page has its own objects for
        // them.
        for (QPushButton* button : wizard->pages->currentWidget()->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled() &&
                (button->text() == QStringLiteral("Browse") || button->text() == QStringLiteral("Save Options")))
                buttons.push_back(button);
        // Help belongs to the wizard and not to a page, so it is added by hand and clicked last on
        // each page.
        buttons.push_back(wizard->btnHelp);
        for (QPushButton* button : buttons) {
            // Next, or Finish where there is no Next; a wizard shown without its run may have neither.
            QPushButton* before = wizard->btnNext->isDefault()     ? wizard->btnNext
                                  : wizard->btnFinish->isDefault() ? wizard->btnFinish
                                                                   : nullptr;
            // Browse and Save Options ask for a file, so an answer without a file is queued before
            // the click. Help opens no file dialog, and an answer queued for it would be left
            // over.
            if (button != wizard->btnHelp)
                fileDialogs->expect(std::nullopt);
            QTest::mouseClick(button, Qt::LeftButton);
            ++clicked;
            // With neither Next nor Finish as default beforehand there is nothing to preserve, and
            // only the check on the clicked button remains.
            if (before != nullptr) {
                EXPECT_TRUE(before->isDefault()) << "page " << page << ", after " << button->text().toStdString();
            }
            // In a dialog, Qt makes an auto-default push button the default when it takes the
            // focus, which is what a mouse click could otherwise cause here.
            EXPECT_FALSE(button->isDefault()) << "page " << page << ", " << button->text().toStdString();
        }
    }
    EXPECT_GT(clicked, wizard->pages->count() - 1);
    wizard->reject();
}

INSTANTIATE_TEST_SUITE_P(Wizards, DefaultAfterAClick, testing::ValuesIn(kF1Cases),
                         [](const testing::TestParamInfo<F1Case>& info) { return std::string(info.param.name); });

TEST(HelpPages, aContextTheMapLacksOpensTheContents)
{
    // The number must stay out of contexts.txt. The expected address has no section, which sets it
    // apart from context 2, whose result is "index.htm#context-2".
    EXPECT_EQ(opened({123456}), std::vector<std::string>{"index.htm"});
}

TEST(HelpPages, screenshotsOfTheContentsAndTwoWizardPages)
{
    const std::wstring folder = programFolder() + L"help/";
    for (const char* page : {"index", "capture", "sync"}) {
        QTextBrowser browser;
        browser.resize(760, 900);
        browser.setSource(QUrl::fromLocalFile(QString::fromStdWString(folder) + QString::fromLatin1(page) + ".htm"));
        // A page that could not be loaded leaves the document empty, so this fails before a blank
        // picture could pass for a good one.
        EXPECT_FALSE(browser.document()->isEmpty()) << page;
        EXPECT_FALSE(saveScreenshot(browser, QStringLiteral("help-pages"), QString::fromLatin1(page)).isEmpty())
            << page;
    }
}

TEST(HelpPages, aTextBrowserScrollsToTheSectionOfAContext)
{
    std::vector<QUrl> urls;
    orvo::QtHelpService help(programFolder(), [&urls](const QUrl& url) {
        urls.push_back(url);
        return true;
    });
    // Context 55 is the loader folder page of the sync wizard, a section of sync.htm that must lie
    // below the top for this test to mean anything.
    help.showContext(orvo::HelpContext(55));
    ASSERT_EQ(urls.size(), 1u);
    QTextBrowser browser;
    // The low window keeps the page taller than the view; if everything fitted, the scroll bar
    // would stay at 0 even with a correct anchor.
    browser.resize(760, 500);
    // Shown before the address is set, so that the layout has its real size when the browser looks
    // for the section.
    browser.show();
    browser.setSource(urls[0]);
    QApplication::processEvents();
    EXPECT_GT(browser.verticalScrollBar()->value(), 0);
}

} // namespace
