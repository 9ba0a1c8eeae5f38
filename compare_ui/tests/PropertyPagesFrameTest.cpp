// The property pages on the main window: reached through the navigator, shown with their heading.
#include "CompareUiFixture.h"

#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeModel.h"
#include "dbi/Number.h"
#include "delta/DatabaseDelta.h"
#include "delta/SequenceDelta.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Sequence.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTreeView>

#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;

// The two sides have different passwords, so a search in a text tells which side it came from.
// Both are unusual enough not to turn up in a caption or a log line by chance.
constexpr const wchar_t* kWorkingPassword = L"Wk-Secret-91";
constexpr const wchar_t* kReferencePassword = L"Rf-Secret-27";

// Passes APP as the first identifier for every grant. The option flag defaults to false, so calls
// that give true stand out as the ones that differ in it.
void grant(schema::ObjGrants& grants, const wchar_t* grantee, const wchar_t* privilege, bool option = false)
{
    testsupport::ModelBuilder::grant(grants, Identifier(L"APP"), Identifier(grantee), privilege, option);
}

// SetUp builds the same pair of databases anew for each test: the sequence APP.S with differing
// grants and the link APP.REMOTE with differing host and password. The tests then move the
// navigator, mostly through select, and read the page back from the heading labels and the
// property grid.
class PropertyPagesFrameTest : public CompareUiFixture {
protected:
    void SetUp() override
    {
        // Replaced before anything else happens, so that a message box raised during SetUp is also
        // recorded. Only its text is kept; the second argument is ignored.
        view->applicationMessageBox = [this](const QString& text, const QString&) { boxes.push_back(text); };
        // Options have to be set before the comparisons at the end of SetUp, which are made with
        // them.
        fixture.compareOptions().setSequenceGrants(true, true);
        fixture.working().schema(Identifier(L"APP"));
        fixture.reference().schema(Identifier(L"APP"));
        // The increments 1 and 5 make the sequence itself differ, apart from its grants.
        schema::Sequence& working = *fixture.workingDatabase().createSequence(Identifier(L"APP"), Identifier(L"S"));
        working.setIncrement(dbi::Number(1));
        schema::Sequence& reference = *fixture.referenceDatabase().createSequence(Identifier(L"APP"), Identifier(L"S"));
        reference.setIncrement(dbi::Number(5));
        // Four grantees cover the four states. CLERK is the same on both sides, AUDITOR is in the
        // reference only, BATCH is in the working database only, and MANAGER is on both sides with
        // a different option.
        grant(working.getGrants(), L"CLERK", L"SELECT");
        grant(reference.getGrants(), L"CLERK", L"SELECT");
        grant(reference.getGrants(), L"AUDITOR", L"SELECT");
        grant(working.getGrants(), L"BATCH", L"SELECT", true);
        grant(working.getGrants(), L"MANAGER", L"ALTER");
        grant(reference.getGrants(), L"MANAGER", L"ALTER", true);
        // Both links share their name and user. Host and password depend on the side, which is
        // found by comparing the database's address.
        for (auto* database : {&fixture.workingDatabase(), &fixture.referenceDatabase()}) {
            schema::DatabaseLink& link = *database->createDatabaseLink(Identifier(L"APP"), Identifier(L"REMOTE"));
            const bool isWorking = database == &fixture.workingDatabase();
            link.setHost(isWorking ? L"prod.example" : L"test.example");
            link.setUserName(Identifier(L"SCOTT"));
            link.setPassword(isWorking ? kWorkingPassword : kReferencePassword);
        }
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // select nodes without a delta.
        ASSERT_NE(fixture.compare(), nullptr);
        // The view gets a delta of its own, built over the fixture's databases. These must stay
        // alive for as long as the view shows it.
        view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                     &fixture.referenceDatabase(), fixture.deltaOptions()));
        window->ShowDifferences();
        // A fixed size, so the screenshots do not depend on the window's default geometry.
        window->resize(900, 500);
        window->show();
    }
    // Runs before the members are destroyed. The fixture below goes before the base class's
    // members do, so a delta left open would refer to databases that no longer exist.
    void TearDown() override { view->CloseDelta(); }

    /// Selects the navigator node at the path of captions below the root, building folders on the way.
    const NavNode* select(const std::vector<QString>& path)
    {
        // Walks down one caption at a time and touches the view only once the whole path is found.
        // On a miss it returns null and leaves the selection as it was.
        NavTreeModel& nav = *view->navigatorModel();
        QModelIndex at = nav.rootIndex();
        for (const QString& caption : path) {
            // Children are built on demand, so without this step an unopened folder could report
            // no rows and the caption would not be found.
            if (nav.canFetchMore(at))
                nav.fetchMore(at);
            QModelIndex next;
            // Stops at the first row whose caption matches exactly, so with equal captions under
            // one parent the upper one wins.
            for (int row = 0; row < nav.rowCount(at) && !next.isValid(); ++row)
                if (nav.index(row, 0, at).data().toString() == caption)
                    next = nav.index(row, 0, at);
            if (!next.isValid())
                return nullptr;
            at = next;
        }
        // Makes the node current, which is what fills the page. Qt reports no change when the
        // index is current already, so refilling a page takes a detour over another node.
        view->tvNavigator->setCurrentIndex(at);
        // Lets pending events run, so that callers read the page after the selection has taken
        // effect.
        QApplication::processEvents();
        return nav.node(at);
    }

    /// Every text the properties page holds: the heading and the cells.
    std::wstring pageTexts() const
    {
        // Each text ends with a line break, so a search cannot match across the end of one text
        // and the start of the next.
        std::wstring texts = view->stPropertiesSchemaName->text().toStdWString() + L"\n" +
                             view->stPropertiesObjectName->text().toStdWString() + L"\n" +
                             view->stPropertiesCaption->text().toStdWString() + L"\n";
        // Reads the rows kept by the grid and not the painted cells, so text that is cut off or
        // scrolled out of sight is included.
        for (const PropertyGridRow& row : view->propertyGrid().rows())
            for (const std::wstring& cell : row.cells)
                texts += cell + L"\n";
        return texts;
    }

    testsupport::DeltaFixture fixture;
    // Filled by the handler that SetUp installs, so it also holds the texts of boxes shown before
    // the test body starts.
    std::vector<QString> boxes;
};

TEST_F(PropertyPagesFrameTest, grantsPageShowsRowsOfEveryState)
{
    // Fatal, because the checks below would read whatever page was there before if the node were
    // not found.
    ASSERT_NE(
        select({QStringLiteral("Sequences"), QStringLiteral("APP"), QStringLiteral("S"), QStringLiteral("Grants")}),
        nullptr);
    EXPECT_FALSE(view->pnlProperties->isHidden());
    EXPECT_EQ(view->stPropertiesCaption->text(), QStringLiteral("Changed grants"));
    EXPECT_EQ(view->stPropertiesSchemaName->text(), QStringLiteral("APP"));
    EXPECT_EQ(view->stPropertiesObjectName->text(), QStringLiteral("S"));
    EXPECT_EQ(view->sgProperties->model()->columnCount(), 6);
    // One row per state below the header.
    EXPECT_EQ(view->sgProperties->model()->rowCount(), 4);
    std::vector<int> states;
    // The codes are compared as a list, so the order of the rows is checked as well: the states
    // have to appear from 0 to 3.
    for (const PropertyGridRow& row : view->propertyGrid().rows())
        states.push_back(row.code);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3}));
    // An empty result means that no screenshot was saved, which fails the test.
    EXPECT_FALSE(orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("grants-page"))
                     .isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PropertyPagesFrameTest, databaseLinkPageCloaksThePasswordsAndNeverLogsThem)
{
    // The first selection uses the cloaking setting as the base fixture leaves it; this test
    // changes it only further down.
    ASSERT_NE(select({QStringLiteral("Database Links"), QStringLiteral("APP"), QStringLiteral("REMOTE")}), nullptr);
    EXPECT_FALSE(view->pnlProperties->isHidden());
    EXPECT_EQ(view->stPropertiesCaption->text(), QStringLiteral("Database link properties"));
    // Kept as a copy, because the page is filled again before the passwords are searched for.
    const std::wstring cloaked = pageTexts();
    EXPECT_NE(cloaked.find(L"########"), std::wstring::npos);
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("database-link-page"))
            .isEmpty());

    // Read anew at every fill: turned off, the next selection shows the texts.
    context.settings->setCloakDbLinkPasswords(false);
    // Moves to the parent first. REMOTE is still current, and selecting it again would change
    // nothing and leave the cloaked rows in place.
    select({QStringLiteral("Database Links"), QStringLiteral("APP")});
    select({QStringLiteral("Database Links"), QStringLiteral("APP"), QStringLiteral("REMOTE")});
    const std::wstring clear = pageTexts();
    // Shows that the page does carry both passwords once cloaking is off. Without this, their
    // absence from the cloaked texts would prove little.
    EXPECT_NE(clear.find(kWorkingPassword), std::wstring::npos);
    EXPECT_NE(clear.find(kReferencePassword), std::wstring::npos);

    // Placed after both fills, so the log, the messages and the boxes are also checked for the
    // time when the page showed the passwords in clear.
    for (const wchar_t* password : {kWorkingPassword, kReferencePassword}) {
        EXPECT_EQ(cloaked.find(password), std::wstring::npos);
        EXPECT_EQ(log.str().find(password), std::wstring::npos);
        for (const auto& shown : messages->shown())
            EXPECT_EQ(shown.text.find(password), std::wstring::npos);
        for (const QString& box : boxes)
            EXPECT_EQ(box.toStdWString().find(password), std::wstring::npos);
    }
}

TEST_F(PropertyPagesFrameTest, sequencePageEndsWithResetTo)
{
    NavTreeModel& nav = *view->navigatorModel();
    const NavNode* node = select({QStringLiteral("Sequences"), QStringLiteral("APP"), QStringLiteral("S")});
    ASSERT_NE(node, nullptr);
    // The node hands out a const delta, and the cast lets the test change it in place. A node
    // holding something else ends the test with an exception, from std::get or from the cast to
    // the reference.
    auto& sequence = const_cast<delta::SequenceDelta&>(
        dynamic_cast<const delta::SequenceDelta&>(*std::get<const delta::Delta*>(node->data())));
    // Set after the page was filled, so the rows on display do not include the request yet.
    sequence.setResetRequest(delta::SequenceDelta::ResetToStartWith, dbi::Number());
    // Going to the parent and back makes the selection change twice, and the second change fills
    // the page from the altered delta.
    view->tvNavigator->setCurrentIndex(nav.indexOf(node->parent()));
    view->tvNavigator->setCurrentIndex(nav.indexOf(node));
    QApplication::processEvents();
    EXPECT_EQ(view->stPropertiesCaption->text(), QStringLiteral("Sequence properties"));
    ASSERT_FALSE(view->propertyGrid().rows().empty());
    // A reference into the grid's rows, valid only until the page is filled again.
    const PropertyGridRow& last = view->propertyGrid().rows().back();
    EXPECT_EQ(last.code, 35);
    // The middle cell stays empty, as the request exists on one side only and the text START WITH
    // stands in the last cell.
    EXPECT_EQ(last.cells, (std::vector<std::wstring>{L"Reset To", L"", L"START WITH"}));
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), QStringLiteral("sequence-page"))
            .isEmpty());
}

TEST_F(PropertyPagesFrameTest, aNodeOfAnotherClassLeavesThePageAsItWas)
{
    const NavNode* link = select({QStringLiteral("Database Links"), QStringLiteral("APP"), QStringLiteral("REMOTE")});
    ASSERT_NE(link, nullptr);
    // A copy and not a reference; otherwise the comparison below would hold the grid's rows
    // against themselves.
    const auto rows = view->propertyGrid().rows();
    // A sequence node whose data is the link's delta.
    NavNode stray(QStringLiteral("S"), niSequence, niSequence, NavState::Different, link->data());
    // The handler is called directly, since the stray node is not part of the tree and cannot be
    // selected there.
    view->tvNavigatorChange(&stray);
    EXPECT_FALSE(view->pnlProperties->isHidden());
    // Rows and caption are both checked, so neither a cleared grid nor a new heading over the old
    // rows would pass.
    EXPECT_EQ(view->propertyGrid().rows(), rows);
    EXPECT_EQ(view->stPropertiesCaption->text(), QStringLiteral("Database link properties"));
}

} // namespace
} // namespace orvo::test
