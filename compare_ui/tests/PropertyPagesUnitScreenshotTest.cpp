// The index, package, foreign key and table pages on the main window: what the pages draw, and their pictures.
#include "CompareUiFixture.h"

#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeModel.h"
#include "compare_ui/PropertyGridModel.h"
#include "compare_ui/PropertyPageBuilder.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/StoredPackage.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTreeView>

#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;

// Drives the real main window to check property pages as they appear on screen. A test fills the
// two models of the fixture, then showPage() compares them, walks the navigator to a node and
// builds that node's page into the view's grid; after that the test reads caption and rows, and
// may check that the texts fit and save a picture. The model has to be complete before showPage(),
// since the comparison is made there, and the later helpers work on the grid it leaves behind.
const Identifier kApp(L"APP");

class PropertyPagesUnitScreenshotTest : public CompareUiFixture {
protected:
    // The comparison is built from pointers to the fixture's databases. The fixture is a member of
    // this class and is destroyed before the inherited view, so the view has to let go of the
    // comparison here.
    void TearDown() override { view->CloseDelta(); }

    /// Hands the comparison to the view, selects the node at the path and fills the grid with its page.
    void showPage(const std::vector<QString>& path, DetailPageOp op,
                  int presentationFlags = pfShowEquivalentObjects | pfShowExtraObjects | pfShowAbsentObjects |
                                          pfShowChangedObjects | pfShowEquivalentProperties)
    {
        // A failed ASSERT leaves this helper only and the calling test goes on, so tests check the
        // row count again before they index a row.
        ASSERT_NE(fixture.compare(), nullptr);
        // The view receives a comparison of its own, made from the same databases and options as
        // the one checked above.
        view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                     &fixture.referenceDatabase(), fixture.deltaOptions()));
        NavTreeModel& nav = *view->navigatorModel();
        QModelIndex at = nav.rootIndex();
        for (const QString& caption : path) {
            // Children are loaded on demand; without the fetch, rowCount() would not yet include
            // them and the caption would not be found.
            if (nav.canFetchMore(at))
                nav.fetchMore(at);
            view->tvNavigator->expand(at);
            QModelIndex next;
            // Stops at the first row with the caption, so among equal captions the topmost wins.
            for (int row = 0; row < nav.rowCount(at) && !next.isValid(); ++row)
                if (nav.index(row, 0, at).data().toString() == caption)
                    next = nav.index(row, 0, at);
            ASSERT_TRUE(next.isValid()) << caption.toStdString();
            at = next;
        }
        view->tvNavigator->setCurrentIndex(at);
        PropertyPageContext context;
        // The context holds a pointer, not a copy, so the options must stay alive while the
        // builder uses them.
        context.options = &fixture.deltaOptions();
        context.presentationFlags = presentationFlags;
        // The builder writes straight into the view's grid, so the page must be built before
        // ShowPropertyPage() brings up the panel.
        PropertyPageBuilder builder(view->propertyGrid(), context);
        ASSERT_NE(builder.BuildPage(op, *nav.node(at)), PageFill::NotBuilt);
        view->ShowPropertyPage();
        EXPECT_FALSE(view->pnlProperties->isHidden());
    }

    /// The header and every row's label are drawn as text in the grid's font, not as a row of "#" characters.
    void expectCaptionsFit()
    {
        // The window is shown and its events are processed before measuring, so that the column
        // width read below comes from a finished layout.
        window->ShowDifferences();
        window->show();
        QApplication::processEvents();
        const QTableView& grid = *view->sgProperties;
        // Feeds the column width and the text's pixel width in the grid's font to the placement
        // function. No placement at all counts as a misfit, just like one that falls back to "#"
        // characters.
        const auto fits = [&grid](const std::wstring& text) {
            const QString shown = QString::fromStdWString(text);
            const auto at =
                placePropertyCellText(grid.columnWidth(1), kGridRowHeight, grid.fontMetrics().horizontalAdvance(shown),
                                      static_cast<int>(shown.size()), CellAlign::Right, 2);
            return at && !at->placement.hashes;
        };
        // Grid column 1 has header text 1 but takes its rows from cells[0], so the two indexes
        // differ by one.
        EXPECT_TRUE(fits(view->propertyGrid().headerTexts()[1])) << "the header at width " << grid.columnWidth(1);
        for (const PropertyGridRow& row : view->propertyGrid().rows())
            EXPECT_TRUE(fits(row.cells[0]))
                << QString::fromStdWString(row.cells[0]).toStdString() << " at width " << grid.columnWidth(1);
    }

    void save(const QString& name)
    {
        window->ShowDifferences();
        // A fixed size keeps the picture's dimensions independent of the window's default size.
        window->resize(1000, 560);
        window->show();
        QApplication::processEvents();
        // An empty result means that no picture was saved.
        EXPECT_FALSE(orvo::test::saveScreenshot(*window, QStringLiteral("differences-view"), name).isEmpty());
    }

    testsupport::DeltaFixture fixture;
};

TEST_F(PropertyPagesUnitScreenshotTest, indexWithAGeneratedName)
{
    const auto [w, r] = fixture.bothTables(kApp, Identifier(L"ORDERS"), {L"ID", L"CUSTOMER"});
    schema::Index& working = fixture.working().index(*w, Identifier(L"SYS_C0042"), {L"CUSTOMER"});
    // The generated flag and the prefix length are set on the working index, logging on the
    // reference, so the differences come from both sides.
    working.setGenerated(true);
    working.setPrefixLength(bdt::NInteger(1));
    fixture.reference().index(*r, Identifier(L"SYS_C0042"), {L"CUSTOMER"}).setLogging(false);
    showPage({QStringLiteral("Tables"), QStringLiteral("APP"), QStringLiteral("ORDERS"), QStringLiteral("Indexes"),
              QStringLiteral("SYS_C0042")},
             DetailPageOp::IndexProperties);
    EXPECT_EQ(view->propertyGrid().getCaption(), L"Index properties (SYS_C0042)");
    // Guards the access to the second row below: ASSERT ends the test where EXPECT would go on and
    // index past the end.
    ASSERT_GE(view->propertyGrid().rows().size(), 2u);
    EXPECT_EQ(view->propertyGrid().rows()[1].code, 179);
    save(QStringLiteral("index-generated-name"));
}

TEST_F(PropertyPagesUnitScreenshotTest, packageWithABodyOnlyInTheReference)
{
    fixture.working().schema(kApp);
    fixture.reference().schema(kApp);
    // Both sides get the same valid specification, which leaves the body added to the reference as
    // the difference.
    for (schema::Database* database : {&fixture.workingDatabase(), &fixture.referenceDatabase()}) {
        schema::StoredPackage& package = *database->createPackage(kApp, Identifier(L"ORDER_API"));
        package.setDecl(new schema::PackageDecl());
        package.getDecl()->setSource(L"PACKAGE ORDER_API IS PROCEDURE PLACE; END;", false);
        package.getDecl()->setValid(true);
    }
    // The loop's variable is gone by now, so the reference package is looked up again by name.
    schema::StoredPackage& reference = *fixture.referenceDatabase().findPackage(kApp, Identifier(L"ORDER_API"));
    reference.setBody(new schema::PackageBody());
    reference.getBody()->setSource(L"PACKAGE BODY ORDER_API IS PROCEDURE PLACE IS BEGIN NULL; END; END;", false);
    showPage({QStringLiteral("Packages"), QStringLiteral("APP"), QStringLiteral("ORDER_API")},
             DetailPageOp::PackageProperties);
    EXPECT_EQ(view->propertyGrid().getCaption(), L"Package properties");
    ASSERT_GE(view->propertyGrid().rows().size(), 4u);
    EXPECT_EQ(view->propertyGrid().rows()[3].cells[0], L"Specification Wrapped?");
    expectCaptionsFit();
    save(QStringLiteral("package"));
}

TEST_F(PropertyPagesUnitScreenshotTest, foreignKeyWithAnotherDeleteRule)
{
    const auto [wp, rp] = fixture.bothTables(kApp, Identifier(L"CUSTOMERS"), {L"ID", L"BRANCH"});
    // The key spans two columns because the foreign key does: CUSTOMER_ID pairs with ID, and
    // BRANCH with BRANCH.
    schema::PrimaryKey& wpk = fixture.working().primaryKey(*wp, Identifier(L"CUSTOMERS_PK"), {L"ID", L"BRANCH"});
    schema::PrimaryKey& rpk = fixture.reference().primaryKey(*rp, Identifier(L"CUSTOMERS_PK"), {L"ID", L"BRANCH"});
    const auto [wc, rc] = fixture.bothTables(kApp, Identifier(L"ORDERS"), {L"ID", L"CUSTOMER_ID", L"BRANCH"});
    testsupport::ConstraintState cascade;
    cascade.deleteAction = 2;
    // Each foreign key points to the primary key of its own model. The working call leaves out the
    // state and takes the default, so the delete action differs.
    fixture.working().foreignKey(*wc, Identifier(L"ORDERS_FK"), {L"CUSTOMER_ID", L"BRANCH"}, &wpk);
    fixture.reference().foreignKey(*rc, Identifier(L"ORDERS_FK"), {L"CUSTOMER_ID", L"BRANCH"}, &rpk, cascade);
    showPage({QStringLiteral("Tables"), QStringLiteral("APP"), QStringLiteral("ORDERS"), QStringLiteral("Foreign Keys"),
              QStringLiteral("ORDERS_FK")},
             DetailPageOp::ForeignKeyProperties);
    EXPECT_EQ(view->propertyGrid().getCaption(), L"Foreign key constraint properties (ORDERS_FK)");
    expectCaptionsFit();
    save(QStringLiteral("foreign-key"));
}

TEST_F(PropertyPagesUnitScreenshotTest, tableWithoutAChangeOfItsOwnAndEquivalentPropertiesOff)
{
    fixture.working().schema(kApp);
    fixture.reference().schema(kApp);
    // CUSTOMER exists in the working table alone. With column order left out of the comparison,
    // this does not make the table's own properties differ.
    fixture.working().table(kApp, Identifier(L"ORDERS"), {L"ID", L"CUSTOMER"});
    fixture.reference().table(kApp, Identifier(L"ORDERS"), {L"ID"});
    // Only a column differs.
    fixture.compareOptions().setTableColumnOrder(false);
    // The flags given here replace the default set and leave equivalent properties out, so a table
    // with nothing changed of its own has no property to list.
    showPage({QStringLiteral("Tables"), QStringLiteral("APP"), QStringLiteral("ORDERS")}, DetailPageOp::TableProperties,
             1 | 2 | 4 | 8);
    // The page is not empty even then: one row remains, with no caption.
    ASSERT_EQ(view->propertyGrid().rows().size(), 1u);
    EXPECT_TRUE(view->propertyGrid().rows()[0].cells[0].empty())
        << QString::fromStdWString(view->propertyGrid().rows()[0].cells[0]).toStdString();
    expectCaptionsFit();
    save(QStringLiteral("table-without-own-change"));
}

} // namespace
} // namespace orvo::test
