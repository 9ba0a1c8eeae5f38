// The text page of the differences view: source texts under each display method, and comment nodes.
#include "CompareUiFixture.h"
#include "TextNodesFixture.h"

#include "app/QtShellService.h"
#include "compare_ui/HtmlDiffWriter.h"
#include "compare_ui/NavTreeModel.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/diff/TextCompare.h"
#include "testsupport/FakeShellService.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QThread>
#include <QTreeView>

#include <fstream>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;

// A test fills the two databases, sets `options`, calls compare() and then select() with a path of
// captions. It reads the result from the heading labels and from the text browser. The fake shell
// records what would have been opened outside the window, which separates the display in the pane
// from the browser page.
class DeltaViewTextDiffsTest : public CompareUiFixture {
protected:
    DeltaViewTextDiffsTest()
    {
        // The context takes over the fake, so its address is noted before the move to let the
        // tests read what it recorded.
        auto fakeShell = std::make_unique<FakeShellService>();
        shell = fakeShell.get();
        context.shell = std::move(fakeShell);
    }
    void TearDown() override { view->CloseDelta(); }

    // Returns void because a failing ASSERT leaves the function with a plain return. It ends only
    // this helper, not the test that called it.
    void compare()
    {
        // The tests set the text compare's bits of their own.
        const int bits = options.getTextCompare().getOptions();
        // Takes over the fixture's compare options as a whole. The text compare's bits were read
        // before and are put back after, so kIgnoreCase set by a test is still in force for the
        // comparison.
        options.setCompareOptions(fixture.compareOptions());
        options.getTextCompare().setOptions(bits);
        view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                     &fixture.referenceDatabase(), options));
        ASSERT_NE(view->GetDelta(), nullptr);
    }

    /// Selects the node of the captions below the root, building the levels on the way.
    void select(const QString& path)
    {
        NavTreeModel& nav = *view->navigatorModel();
        QModelIndex index = nav.rootIndex();
        for (const QString& caption : path.split(QLatin1Char('/'))) {
            // The rows are counted only after the model has nothing more to fetch at this node, so
            // the search sees the complete level.
            while (nav.canFetchMore(index))
                nav.fetchMore(index);
            QModelIndex next;
            for (int row = 0; row < nav.rowCount(index) && !next.isValid(); ++row)
                if (nav.index(row, 0, index).data().toString() == caption)
                    next = nav.index(row, 0, index);
            ASSERT_TRUE(next.isValid()) << path.toStdString() << ": no " << caption.toStdString();
            index = next;
        }
        // Goes by way of the root so that selecting the node that is already current still counts
        // as a change and draws the page again.
        view->tvNavigator->setCurrentIndex(nav.rootIndex());
        view->tvNavigator->setCurrentIndex(index);
    }

    // The plain text keeps the blanks of the line number columns, so the strings the tests look
    // for have to match them exactly.
    std::wstring shownText() const { return view->wbDiffs->toPlainText().toStdWString(); }
    bool shows(const std::wstring& part) const { return shownText().find(part) != std::wstring::npos; }

    DeltaFixture fixture;
    delta::DeltaOptions options;
    // Owned by the context, so it is valid only as long as context.shell has not been replaced.
    FakeShellService* shell = nullptr;
};

TEST_F(DeltaViewTextDiffsTest, rendersAChangedPackageBodyInThePane)
{
    TextModel::build(fixture);
    compare();
    select(QStringLiteral("Packages/APP/P/Body"));
    EXPECT_FALSE(view->pnlTextDiffs->isHidden());
    EXPECT_EQ(view->stTextDiffsCaption->text(), QStringLiteral("Package Body"));
    EXPECT_EQ(view->stTextDiffsSchemaName->text(), QStringLiteral("APP"));
    EXPECT_EQ(view->stTextDiffsObjectName->text(), QStringLiteral("P"));
    EXPECT_FALSE(view->imageObjectTypeTextDiffs->pixmap().isNull());
    EXPECT_TRUE(shows(L"    3          x := 1;")) << view->wbDiffs->toPlainText().toStdString();
    EXPECT_TRUE(shows(L"          3    x := 2;"));
    EXPECT_TRUE(shows(L"    4     4  END;"));
    // The text was drawn in the pane and nothing was handed to the shell.
    EXPECT_TRUE(shell->opened.empty());

    window->ShowDifferences();
    window->resize(900, 500);
    window->show();
    view->tvNavigator->expandAll();
    view->tvNavigator->scrollTo(view->tvNavigator->currentIndex());
    QApplication::processEvents();
    EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("package-body-text-page"))
                     .isEmpty());
}

// Both functions get a source that the comparison takes as equal, and a grant on one side that
// still makes them differ. H is also equal for the page's own text compare, J is not.
TEST_F(DeltaViewTextDiffsTest, equalTextShowsTheMessageAndABrowserPageOnlyWhenTheCompareDiffers)
{
    const Identifier app(L"APP");
    fixture.working().schema(app);
    fixture.reference().schema(app);
    // The two sources of H differ in upper and lower case only.
    fixture.workingDatabase().createFunction(app, Identifier(L"H"))->setSource(L"FUNCTION H\nRETURN 1;\n", false);
    schema::StoredFunction* reference = fixture.referenceDatabase().createFunction(app, Identifier(L"H"));
    reference->setSource(L"function h\nreturn 1;\n", false);
    // Lets the grants take part in the comparison. The grant below exists in the reference alone,
    // so it makes H a changed function with a node to select although its text is equal.
    fixture.compareOptions().setProcedureGrants(true, false);
    // Inexact: the comparison's text compare decides, which ignores case here.
    fixture.compareOptions().setCodeCompareMode(1);
    testsupport::ModelBuilder::grant(reference->getGrants(), Identifier(), Identifier(L"HR"), L"EXECUTE");
    // Equal to the comparison, as only a blank line at the end differs; not to the text compare of the page.
    fixture.workingDatabase().createFunction(app, Identifier(L"J"))->setSource(L"FUNCTION J\nRETURN 1;\n", false);
    schema::StoredFunction* blankLine = fixture.referenceDatabase().createFunction(app, Identifier(L"J"));
    blankLine->setSource(L"FUNCTION J\nRETURN 1;\n\n", false);
    testsupport::ModelBuilder::grant(blankLine->getGrants(), Identifier(), Identifier(L"HR"), L"EXECUTE");
    // Only case is ignored. The extra blank line of J therefore still counts for the page. Set
    // before compare(), which carries the bits over into the comparison.
    options.getTextCompare().setOptions(diff::TextCompare::kIgnoreCase);
    compare();

    select(QStringLiteral("Functions/APP/H/Definition"));
    EXPECT_FALSE(view->pnlTextDiffs->isHidden());
    EXPECT_TRUE(shows(L"--- No differences detected ---")) << view->wbDiffs->toPlainText().toStdString();
    // With case ignored the page's compare finds H equal too, so no browser page is opened.
    EXPECT_TRUE(shell->opened.empty());

    select(QStringLiteral("Functions/APP/J/Definition"));
    // The pane follows the result of the comparison and reports no differences for J, even though
    // the page's text compare finds the blank line.
    EXPECT_TRUE(shows(L"--- No differences detected ---"));
    // H added nothing, so the one page recorded here belongs to J.
    ASSERT_EQ(shell->opened.size(), 1u);
    EXPECT_NE(shell->opened[0].find(L"diffs.htm"), std::wstring::npos);
}

TEST_F(DeltaViewTextDiffsTest, aMappedFunctionNamesBothSchemasInTheHeading)
{
    fixture.working().schema(Identifier(L"W"));
    fixture.reference().schema(Identifier(L"R"));
    // Without the mapping W and R would be two unrelated schemas and the functions would not be
    // paired. It has to be in the options before the comparison is made.
    options.addSchemaMapping(Identifier(L"W"), Identifier(L"R"));
    fixture.workingDatabase().createFunction(Identifier(L"W"), Identifier(L"F"))->setSource(L"RETURN 1;\n", false);
    fixture.referenceDatabase().createFunction(Identifier(L"R"), Identifier(L"F"))->setSource(L"RETURN 2;\n", false);
    compare();
    // A mapped schema is a single node whose caption joins both names with two blanks on either
    // side of the arrow.
    select(QStringLiteral("Functions/W  <==>  R/F/Definition"));
    EXPECT_EQ(view->stTextDiffsSchemaName->text(), QStringLiteral("W  <==>  R"));
    EXPECT_EQ(view->stTextDiffsObjectName->text(), QStringLiteral("F"));
    EXPECT_EQ(view->stTextDiffsCaption->text(), QStringLiteral("Function Definition"));
}

TEST_F(DeltaViewTextDiffsTest, anUnknownMethodWritesOnlyMessagesAndAnAboveRangeOneIsTheRightPane)
{
    TextModel::build(fixture);
    compare();
    context.settings->setCodeDiffsDisplayMethod(-1);
    // Puts a known page into the browser first, so that the test can tell afterwards whether the
    // next selection wrote to it.
    select(QStringLiteral("Views/APP/V/Comment"));
    const QString comment = view->wbDiffs->toHtml();
    select(QStringLiteral("Functions/APP/F/Definition"));
    EXPECT_FALSE(view->pnlTextDiffs->isHidden());
    EXPECT_EQ(view->stTextDiffsCaption->text(), QStringLiteral("Function Definition"));
    // F differs, and with method -1 no branch draws the difference: the heading has moved on to F
    // but the browser still holds the comment.
    EXPECT_EQ(view->wbDiffs->toHtml(), comment);
    select(QStringLiteral("Functions/APP/G/Definition"));
    // The message for equal text does not depend on the display method, so it appears here as
    // well.
    EXPECT_TRUE(shows(L"--- No differences detected ---")) << view->wbDiffs->toPlainText().toStdString();
    EXPECT_TRUE(shell->opened.empty());

    context.settings->setCodeDiffsDisplayMethod(5);
    // With a method above the range the difference of F is drawn in the pane as in the first test,
    // and the shell is still not used.
    select(QStringLiteral("Functions/APP/F/Definition"));
    EXPECT_TRUE(shows(L"    3          RETURN 1;")) << view->wbDiffs->toPlainText().toStdString();
    select(QStringLiteral("Functions/APP/G/Definition"));
    EXPECT_TRUE(shows(L"--- No differences detected ---"));
    EXPECT_TRUE(shell->opened.empty());
}

TEST_F(DeltaViewTextDiffsTest, theViewerGetsTheSwitchesOfTheTextCompare)
{
    TextModel::build(fixture);
    compare();
    TApplicationSettings& settings = *context.settings;
    // With this method the difference goes to the external viewer, whose command and arguments are
    // set below, and the pane only reports that there is one.
    settings.setCodeDiffsDisplayMethod(2);
    settings.setExternalDiffViewerCommand(ORVO_FAKE_VIEWER_W);
    // The order of the placeholders fixes the order of the recorded arguments: three switches
    // first, then the two files.
    settings.setExternalDiffViewerArguments(L"%Case% %BlankLines% %Spaces% %File1% %File2%");
    settings.setExternalDiffViewerMatchCase(L"--match-case");
    settings.setExternalDiffViewerIgnoreCase(L"--ignore-case");
    settings.setExternalDiffViewerMatchBlankLines(L"--match-blank-lines");
    settings.setExternalDiffViewerIgnoreBlankLines(L"--ignore-blank-lines");
    settings.setExternalDiffViewerMatchSpaces(L"--match-spaces");
    settings.setExternalDiffViewerIgnoreSpans(L"--ignore-space-change");
    settings.setExternalDiffViewerIgnoreAllSpaces(L"--ignore-all-space");
    // The real service is needed to start a process. It replaces the fake, so `shell` must not be
    // used from here on.
    context.shell = std::make_unique<QtShellService>(settings, log);

    struct Case {
        const char* name;
        int bits;
        // The switches expected for case, blank lines and spaces, in the order of the argument
        // template.
        std::vector<std::string> switches;
    };
    const Case cases[] = {
        {"IgnoreCaseBlankLinesAndAllSpace",
         diff::TextCompare::kIgnoreCase | diff::TextCompare::kIgnoreBlankLines | diff::TextCompare::kIgnoreAllSpace,
         {"--ignore-case", "--ignore-blank-lines", "--ignore-space-change"}},
        {"MatchAllButSpaceChange",
         diff::TextCompare::kIgnoreSpaceChange,
         {"--match-case", "--match-blank-lines", "--ignore-space-change"}},
    };
    int run = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The bits belong to the comparison, so each case needs a new one; changing them alone
        // would not affect the delta already shown.
        options.getTextCompare().setOptions(test.bits);
        compare();
        // A folder for each run, so that the record of the first case cannot be taken for that of
        // the second.
        const QString out = folder.path() + QStringLiteral("/viewer") + QString::number(++run);
        QDir().mkpath(out);
        ::setenv("FAKE_VIEWER_OUT", out.toLocal8Bit().constData(), 1);
        // The viewer starts during this call and inherits the variable that tells it where to
        // write. It is set for this call only and removed again.
        select(QStringLiteral("Functions/APP/F/Definition"));
        ::unsetenv("FAKE_VIEWER_OUT");
        EXPECT_TRUE(shows(L"--- Differences detected ---")) << view->wbDiffs->toPlainText().toStdString();
        const QString record = out + QStringLiteral("/args.txt");
        QElapsedTimer clock;
        clock.start();
        // The viewer is a process of its own and the selection does not wait for it. The loop
        // looks for its record every 20 ms for up to 20 seconds; if there is still none, the list
        // of arguments stays empty and the count below fails.
        while (!QFileInfo::exists(record) && clock.elapsed() < 20000)
            QThread::msleep(20);
        std::ifstream in(record.toStdString());
        std::vector<std::string> arguments;
        for (std::string line; std::getline(in, line);)
            arguments.push_back(line);
        // Three switches and two files. It also protects the access to the arguments by position
        // below.
        ASSERT_EQ(arguments.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 3), test.switches);
        // The file names consist of the side, the schema and the object, with the working file
        // before the reference file.
        EXPECT_EQ(QFileInfo(QString::fromStdString(arguments[3])).fileName(), QStringLiteral("wrk.APP.F"));
        EXPECT_EQ(QFileInfo(QString::fromStdString(arguments[4])).fileName(), QStringLiteral("ref.APP.F"));
    }
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(DeltaViewTextDiffsTest, commentNodesShowTheirCommentsAndAShapeWithoutDataKeepsThePage)
{
    TextModel::build(fixture);
    compare();
    select(QStringLiteral("Tables/APP/T2/Columns/C/Comment"));
    EXPECT_FALSE(view->pnlTextDiffs->isHidden());
    EXPECT_EQ(view->stTextDiffsCaption->text(), QStringLiteral("Comment on table column C is changed"));
    EXPECT_EQ(view->stTextDiffsSchemaName->text(), QStringLiteral("APP"));
    EXPECT_EQ(view->stTextDiffsObjectName->text(), QStringLiteral("T2"));
    EXPECT_EQ(view->wbDiffs->documentTitle(), QStringLiteral("Comment Differences"));
    EXPECT_TRUE(shows(L"Order number\n"));
    // The angle brackets have to arrive as text. Written into the HTML unescaped, "<unique>" would
    // be taken for a tag and vanish from the plain text.
    EXPECT_TRUE(shows(L"Number of the order <unique>"));

    select(QStringLiteral("Views/APP/V/Comment"));
    EXPECT_EQ(view->stTextDiffsCaption->text(), QStringLiteral("Comment on view is unchanged"));
    EXPECT_TRUE(shows(L"Orders seen by the shop"));

    // Kept to show that the change at the end of the test leaves the browser as it is.
    const QString page = view->wbDiffs->toHtml();
    NavNode* comment = findNavNode(*view->navigatorModel()->node(view->navigatorModel()->rootIndex()),
                                   QStringLiteral("Views/APP/V/Comment"));
    ASSERT_NE(comment, nullptr);
    // A view node made without data, outside the model. Its child below borrows the data of the
    // real comment, so what is lacking is the view the comment belongs to.
    NavNode bare(QStringLiteral("V2"), niView, niView, NavState::Different);
    const NavNode& orphan =
        bare.add(QStringLiteral("Comment"), niComment, niComment, NavState::Different, comment->data());
    // Called directly, since a node outside the model cannot be selected in the tree.
    view->tvNavigatorChange(&orphan);
    EXPECT_FALSE(view->pnlTextDiffs->isHidden());
    // Heading and page are still those of V: the change was dropped before either was touched.
    EXPECT_EQ(view->stTextDiffsCaption->text(), QStringLiteral("Comment on view is unchanged"));
    EXPECT_EQ(view->wbDiffs->toHtml(), page);
}

} // namespace
} // namespace orvo::test
