// The frame's detail grids over small models: what each cell shows and what choosing a row shows.
#include "WorkspaceFixture.h"

#include "app/CellLayout.h"
#include "app/TMainForm.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/SegmentAttributes.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/Screenshot.h"
#include "workspace/DbViewServiceWiring.h"
#include "workspace/DetailGridModel.h"
#include "workspace/DetailGridView.h"
#include "workspace/PropertyListWidget.h"
#include "workspace/WorkspaceMainFormParts.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>

namespace orvo::test {
namespace {

using sql::Identifier;

const Identifier kScott(L"SCOTT");

// The constructor builds one small model and gives it to the frame. The tests then select objects
// in the tree and read back what the grids hold. GoogleTest constructs the fixture anew for each
// test, so widths dragged or rows chosen in one test do not reach the next. Names, order and flags
// set here are the expected values of many tests below, so a change here has to be followed
// through them.
class DetailGrids : public FrameFixture {
protected:
    DetailGrids()
    {
        testsupport::ModelBuilder model;
        model.schema(kScott);

        // DEPT and its key come first because the foreign key of EMP is attached to deptKey
        // further down.
        schema::Table& dept = model.table(kScott, L"DEPT", {L"DEPTNO", L"DNAME"});
        schema::PrimaryKey& deptKey = model.primaryKey(dept, L"PK_DEPT", {L"DEPTNO"});

        // "ID" and "Id" differ in case alone. The key covers "ID", so a comparison that ignores
        // case would put a key icon on both rows.
        schema::Table& emp = model.table(kScott, L"EMP", {L"ID", L"Id", L"ENAME", L"SAL", L"DEPTNO"});
        // getColumn counts from 1, while grid rows count from 0: column 3 is ENAME and appears in
        // row 2. The line break is written as CR LF on purpose, since the comment test expects the
        // memo to give back a single newline.
        const_cast<schema::TableColumn*>(emp.getColumn(3))->setComment(L"The employee's name.\r\nAs written.");
        // Column 4 is SAL, so this default is expected in row 3 of the columns grid.
        const_cast<schema::TableColumn*>(emp.getColumn(4))->setDataDefault(L"0");
        model.primaryKey(emp, L"PK_T", {L"ID"});
        model.uniqueKey(emp, L"UK_A", {L"ENAME"});
        // Built by hand with the same trailing arguments as FK_GONE below. The tests of both keys
        // expect CASCADE as the delete action, so changing the numbers in one place changes what
        // its detail box shows.
        auto* foreignKey =
            new schema::ForeignKey(&emp, Identifier(L"FK_B"), false, true, 0, true, false, false, 0, 2, 0);
        foreignKey->addColumn(L"DEPTNO");
        // The key is linked from both sides: the list on PK_DEPT is what the "referenced by" grid
        // of DEPT shows, and the list on EMP feeds its constraints grid. FK_GONE goes without this
        // first link, and its referenced table stays blank.
        deptKey.addReferencingKey(foreignKey);
        emp.addForeignKey(foreignKey);
        // No condition text is set for this constraint. The search condition its test expects,
        // "ENAME" IS NOT NULL, has to come from the column added on the next line.
        auto* notNull = new schema::NotNullConstraint(Identifier(L"SYS_C0042"), true, true, 0, true, false, false);
        notNull->addColumn(L"ENAME");
        emp.addNotNullConstraint(notNull);
        model.check(emp, L"CK_C", L"SAL > 0");
        // The index carries the name of the primary key over the same column. The last argument
        // makes it the unique one that the indexes test looks for in row 2.
        model.index(emp, L"PK_T", {L"ID"}, schema::Index::kNormal, true).setValid(true);
        schema::Index& upper = model.index(emp, L"EMP_UPPER_IX", {L"SYS_NC00006$"}, schema::Index::kNormal);
        // The index column has a system-style name, and the expression set here is what the index
        // columns grid must show in its place.
        upper.getColumn(1)->setExpression(L"UPPER(\"ENAME\")");
        // The indexes grid draws the name of a generated index in bold; PK_T, without this flag,
        // is expected in the normal weight.
        upper.setGenerated(true);
        model.bitmapJoinIndex(emp, L"EMP_DNAME_BJX", L"DEPTNO", sql::QualifiedName(kScott, Identifier(L"DEPT")),
                              L"DNAME");
        // The grants are added in an order that could not be run as a script: HR passes SELECT on
        // before it has received it. The grid has to reorder them, so keep this order. The empty
        // grantor on the next line is expected to show as the owner, SCOTT.
        testsupport::ModelBuilder::grant(emp.getGrants(), L"HR", L"CLERK", L"SELECT");
        testsupport::ModelBuilder::grant(emp.getGrants(), L"", L"HR", L"SELECT", true);
        // This grant sits on column SAL and not on the table, which is why its row is the one with
        // a name under "Column".
        testsupport::ModelBuilder::grant(const_cast<schema::TableColumn*>(emp.getColumn(4))->getGrants(), L"SCOTT",
                                         L"PAYROLL", L"UPDATE");

        // BARE has no columns, constraints, indexes or grants. It is the table that drives the
        // empty state of the grids.
        model.table(kScott, L"BARE", {});

        schema::Table& orphan = model.table(kScott, L"ORPHAN", {L"DEPTNO"});
        // This key is added to its table but to no referenced key, so it stays unresolved. Its
        // action boxes still have values to show.
        auto* unresolved =
            new schema::ForeignKey(&orphan, Identifier(L"FK_GONE"), false, true, 0, true, false, false, 0, 2, 0);
        unresolved->addColumn(L"DEPTNO");
        orphan.addForeignKey(unresolved);

        schema::Table& docs = model.table(kScott, L"DOCS", {L"ID", L"BODY", L"NOTES"});
        // Both clauses get the same settings, but NOTES alone gets a LOB index. That gives one
        // clause with nine property rows and one with the index storage rows after them.
        for (const wchar_t* column : {L"BODY", L"NOTES"}) {
            auto storage = std::make_unique<schema::LOBStorage>();
            storage->setColumnName(column);
            storage->setSegmentName(Identifier(std::wstring(L"SYS_LOB_") + column));
            storage->setChunk(8192);
            storage->setCacheType(schema::lobcache::kCacheReads);
            if (std::wstring(column) == L"NOTES") {
                // The index is released from its smart pointer because setIndex takes a raw
                // pointer, just as addLOBStorage does with the clause below.
                schema::Index* lobIndex = schema::Index::create().release();
                lobIndex->setIndexType(schema::Index::kLob);
                lobIndex->getSegmentAttributes().setTablespace(Identifier(L"LOBIDX"));
                storage->setIndex(lobIndex);
            }
            docs.addLOBStorage(storage.release());
        }

        schema::View& view = model.view(kScott, L"EMP_V", L"SELECT ID, ENAME FROM EMP", {L"ID", L"ENAME"});
        // Column 2 counted from 1 is ENAME, row 1 of the view's grid.
        const_cast<schema::ViewColumn*>(view.getColumn(2))->setComment(L"Shown name.");

        // The package is created without a specification, so selecting it gives the grants grid
        // nothing to list.
        model.database().createPackage(kScott, Identifier(L"NOSPEC"));

        model.database().setServerType(L"ORACLE");
        model.database().setServerVersion(L"10.2.0.1.0");
        // release() gives the finished model away, so whatever goes into it, the server type and
        // version included, must be set before this line.
        frame->SetDatabase(model.release());
        frame->resize(1000, 600);
    }

    void showTable(const wchar_t* name)
    {
        // Selecting goes through the navigator path, as a user would, and refills the detail
        // grids. Tests often show a filled table before an empty one, so that leftovers of the
        // first would be noticed.
        select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QString::fromWCharArray(name));
    }
    // The enum value is used directly as the tab index, so the order of ObjectDetailPage has to
    // match the order of the tabs.
    void showPage(ObjectDetailPage page) { frame->pcObjectDetails->setCurrentIndex(static_cast<int>(page)); }

    // The cast is unchecked: it holds only for grids whose model is a DetailGridModel.
    static DetailGridModel& model(DetailGridView* grid) { return *static_cast<DetailGridModel*>(grid->model()); }
    static QString header(DetailGridView* grid, int column)
    {
        return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    static std::vector<std::string> headers(DetailGridView* grid)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            texts.push_back(header(grid, column).toStdString());
        return texts;
    }
    static std::string text(DetailGridView* grid, int row, int column)
    {
        // Reads the cell from the model directly, so the text is compared before any cutting or
        // painting by the view.
        return model(grid).cell(row, column).text.toStdString();
    }
    /// The texts of one column, row after row.
    static std::vector<std::string> column(DetailGridView* grid, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts.push_back(text(grid, row, column));
        return texts;
    }
    /// Rows whose column 0 draws the marker.
    static std::vector<int> markers(DetailGridView* grid)
    {
        std::vector<int> rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (model(grid).cell(row, 0).marker)
                rows.push_back(row);
        return rows;
    }
    // Making a cell current stands in for a click and sets off the same change of row. Column 1
    // exists in all the grids, and the index is also valid for the single empty row, which is at
    // row 0.
    static void choose(DetailGridView* grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 1)); }
    // Handle 1 lies between the first and the second widget; Qt keeps handle 0 hidden whatever
    // happens. isHidden() is asked instead of isVisible() because it also answers correctly while
    // the page lies behind another tab.
    static bool handleHidden(QSplitter* splitter) { return splitter->handle(1)->isHidden(); }
    void shoot(const char* name)
    {
        // An empty result means that no picture was saved and fails the test. The picture itself
        // is not compared with anything here.
        EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("grids"), QString::fromLatin1(name)).isEmpty());
    }
};

using Strings = std::vector<std::string>;

// ---- columns

TEST_F(DetailGrids, aTableWithoutColumnsShowsItsHeadersAndOneEmptyRow)
{
    showTable(L"EMP");
    // EMP was shown first, so its five rows, marker and comment have to be cleared here and not
    // merely be absent.
    showTable(L"BARE");
    EXPECT_EQ(headers(frame->dgTabColumns), (Strings{"", "#", "Column Name", "Data Type", "Not Null?", "Default"}));
    EXPECT_EQ(frame->dgTabColumns->model()->rowCount(), 1);
    // One element holding an empty text, not an empty list: the grid keeps one blank row when
    // there is nothing to show.
    EXPECT_EQ(column(frame->dgTabColumns, 2), Strings{""});
    EXPECT_TRUE(markers(frame->dgTabColumns).empty());
    EXPECT_TRUE(frame->memoTabColComment->toPlainText().isEmpty());
    // Choosing the empty row keeps the memo empty.
    choose(frame->dgTabColumns, 0);
    EXPECT_TRUE(frame->memoTabColComment->toPlainText().isEmpty());
}

TEST_F(DetailGrids, theColumnsGridShowsNumbersKeysFlagsAndDefaults)
{
    showTable(L"EMP");
    DetailGridView* grid = frame->dgTabColumns;
    EXPECT_EQ(column(grid, 1), (Strings{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(grid, 2), (Strings{"ID", "Id", "ENAME", "SAL", "DEPTNO"}));
    EXPECT_EQ(text(grid, 0, 3), "NUMBER (10)");
    // Row 3 is SAL, the column whose default was set through getColumn(4).
    EXPECT_EQ(text(grid, 3, 5), "0");
    EXPECT_EQ(model(grid).cell(0, 1).align, CellAlign::Right);
    // The role's value may carry a vertical alignment too, so the horizontal part is masked out
    // before comparing.
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // Exact comparison: "Id" is not the key column "ID"; every name sits at the icon margin.
    EXPECT_EQ(model(grid).cell(0, 2).kindIcon, 25);
    EXPECT_EQ(model(grid).cell(1, 2).kindIcon, -1);
    // The name keeps the margin of 26 although there is no icon, so names with and without a key
    // line up. The grid of a view, which has no key icons, uses 5.
    EXPECT_EQ(model(grid).cell(1, 2).margin, 26);
    // The builder makes the first column mandatory.
    EXPECT_EQ(model(grid).cell(0, 4).flag, 1);
    EXPECT_EQ(model(grid).cell(1, 4).flag, 0);
    EXPECT_EQ(model(grid).cell(0, 4).align, CellAlign::Centre);
    EXPECT_EQ(markers(grid), std::vector<int>{0});
    showPage(ObjectDetailPage::TabColumns);
    shoot("table-columns");
}

TEST_F(DetailGrids, choosingARowMovesTheMarkerAndShowsThatColumnsComment)
{
    showTable(L"EMP");
    choose(frame->dgTabColumns, 2);
    EXPECT_EQ(markers(frame->dgTabColumns), std::vector<int>{2});
    EXPECT_EQ(frame->memoTabColComment->toPlainText(), QStringLiteral("The employee's name.\nAs written."));
    // ID has no comment, so going back to it must empty the memo and not leave the text of ENAME
    // standing.
    choose(frame->dgTabColumns, 0);
    EXPECT_TRUE(frame->memoTabColComment->toPlainText().isEmpty());
}

TEST_F(DetailGrids, aViewsGridHasNoDefaultColumnAndNoKeyIcon)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Views"), QStringLiteral("EMP_V"));
    DetailGridView* grid = frame->dgViewColumns;
    EXPECT_EQ(headers(grid), (Strings{"", "#", "Column Name", "Data Type", "Not Null?"}));
    EXPECT_EQ(column(grid, 2), (Strings{"ID", "ENAME"}));
    // ID is the key column of EMP, but the view shows no key icon for it.
    EXPECT_EQ(model(grid).cell(0, 2).kindIcon, -1);
    EXPECT_EQ(model(grid).cell(0, 2).margin, 5);
    choose(grid, 1);
    EXPECT_EQ(frame->memoViewColComment->toPlainText(), QStringLiteral("Shown name."));
}

TEST_F(DetailGrids, aDraggedColumnWidthSurvivesTheNextTable)
{
    showTable(L"EMP");
    // 221 is the width the column has before any drag. The 300 set next must outlive the refill
    // for DEPT, unlike widths in the LOB grid, which are reset.
    EXPECT_EQ(frame->dgTabColumns->columnWidth(2), 221);
    frame->dgTabColumns->setColumnWidth(2, 300);
    showTable(L"DEPT");
    EXPECT_EQ(frame->dgTabColumns->columnWidth(2), 300);
}

// ---- LOB storage

TEST_F(DetailGrids, aTableWithoutLobsHidesThePropertyListAndItsSplitter)
{
    // DOCS brings up the property list first, so the checks prove that EMP hides it again.
    showTable(L"DOCS");
    showTable(L"EMP");
    EXPECT_EQ(frame->dgLOBStorage->model()->rowCount(), 1);
    EXPECT_EQ(text(frame->dgLOBStorage, 0, 1), "");
    EXPECT_TRUE(frame->vleLOBStorage->isHidden());
    EXPECT_TRUE(handleHidden(frame->splLOBStorage));
}

TEST_F(DetailGrids, aLobClauseShowsNineRowsThenItsIndexStorage)
{
    showTable(L"DOCS");
    EXPECT_EQ(column(frame->dgLOBStorage, 1), (Strings{"BODY", "NOTES"}));
    EXPECT_FALSE(frame->vleLOBStorage->isHidden());
    // This is a reference to the rows held by the widget, so after choose() below it shows the
    // second clause without being fetched again. A copy would still hold BODY.
    const PropertyRows& rows = frame->vleLOBStorage->rows();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.value(QStringLiteral("Segment Name")), QStringLiteral("SYS_LOB_BODY"));
    EXPECT_EQ(rows.value(QStringLiteral("Cache")), QStringLiteral("CACHE READS"));
    EXPECT_EQ(rows.value(QStringLiteral("Chunk")), QStringLiteral("8192"));
    EXPECT_EQ(rows.value(QStringLiteral("Percent Version")), QStringLiteral("0"));
    // The name is checked apart from the value, so the empty value that follows belongs to a row
    // that is listed. An unset retention shows blank, whereas an unset percent version shows "0".
    EXPECT_TRUE(rows.contains(QStringLiteral("Retention")));
    EXPECT_EQ(rows.value(QStringLiteral("Retention")), QString());
    EXPECT_EQ(rows.value(QStringLiteral("Free Pools")), QString());
    EXPECT_EQ(rows.rows().back().first, QStringLiteral("In Row?"));
    choose(frame->dgLOBStorage, 1);
    EXPECT_EQ(rows.value(QStringLiteral("Segment Name")), QStringLiteral("SYS_LOB_NOTES"));
    // Then the storage group of the LOB index.
    EXPECT_GT(rows.size(), 9u);
    // Index 8 is the ninth and last row of the clause itself. The storage rows of the index are
    // appended behind it, so the first nine keep their places.
    EXPECT_EQ(rows.rows()[8].first, QStringLiteral("In Row?"));
    EXPECT_EQ(rows.value(QStringLiteral("Tablespace")), QStringLiteral("LOBIDX"));
    EXPECT_EQ(markers(frame->dgLOBStorage), std::vector<int>{1});
    showPage(ObjectDetailPage::LOBStorage);
    shoot("lob-storage");
}

TEST_F(DetailGrids, theLobGridReturnsToItsWidthsAtEveryFill)
{
    showTable(L"DOCS");
    frame->dgLOBStorage->setColumnWidth(0, 40);
    frame->dgLOBStorage->setColumnWidth(1, 50);
    showTable(L"EMP");
    // Both dragged widths are gone after the next fill, even though EMP has no LOB clause and the
    // fill leaves one empty row.
    EXPECT_EQ(frame->dgLOBStorage->columnWidth(0), 16);
    EXPECT_EQ(frame->dgLOBStorage->columnWidth(1), 300);
}

// ---- grants

TEST_F(DetailGrids, noGrantsShowTheFiveHeadersAndOneEmptyRow)
{
    showTable(L"BARE");
    EXPECT_EQ(headers(frame->dgGrants), (Strings{"Granted By", "Granted To", "Privilege", "Column", "Grant Option?"}));
    EXPECT_EQ(frame->dgGrants->model()->rowCount(), 1);
    EXPECT_EQ(text(frame->dgGrants, 0, 0), "");
    EXPECT_EQ(model(frame->dgGrants).cell(0, 4).flag, -1);
}

TEST_F(DetailGrids, grantsAreListedInScriptOrderWithTheirColumnsOwnersAndOptions)
{
    showTable(L"EMP");
    DetailGridView* grid = frame->dgGrants;
    // The owner's grants come first; HR passes SELECT on only after it received it with the grant option.
    EXPECT_EQ(column(grid, 0), (Strings{"SCOTT", "SCOTT", "HR"}));
    EXPECT_EQ(column(grid, 1), (Strings{"HR", "PAYROLL", "CLERK"}));
    EXPECT_EQ(column(grid, 2), (Strings{"SELECT", "UPDATE", "SELECT"}));
    EXPECT_EQ(column(grid, 3), (Strings{"", "SAL", ""}));
    EXPECT_EQ(model(grid).cell(0, 4).flag, 1);
    EXPECT_EQ(model(grid).cell(1, 4).flag, 0);
    // Column 0 of this grid is a real text column, "Granted By", so no row may draw the marker
    // there, not even the current one.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            EXPECT_FALSE(model(grid).cell(row, col).bold);
            EXPECT_FALSE(model(grid).cell(row, col).marker);
        }
    showPage(ObjectDetailPage::Grants);
    shoot("grants");
}

TEST_F(DetailGrids, theGrantsColumnWidthReturnsTo180WhileOtherDraggedWidthsStay)
{
    showTable(L"EMP");
    frame->dgGrants->setColumnWidth(0, 60);
    frame->dgGrants->setColumnWidth(3, 40);
    showTable(L"DEPT");
    EXPECT_EQ(frame->dgGrants->columnWidth(0), 60);
    // Column 3 returns from 40 to 180 at the next fill, while column 0 keeps its dragged 60.
    EXPECT_EQ(frame->dgGrants->columnWidth(3), 180);
}

TEST_F(DetailGrids, aPackageWithoutSpecificationEmptiesTheGrants)
{
    showTable(L"EMP");
    select(QStringLiteral("SCOTT"), QStringLiteral("Packages"), QStringLiteral("NOSPEC"));
    // The three grants of EMP were listed just before, so the one blank row shows that they were
    // dropped.
    EXPECT_EQ(frame->dgGrants->model()->rowCount(), 1);
    EXPECT_EQ(text(frame->dgGrants, 0, 1), "");
}

// ---- constraints

TEST_F(DetailGrids, constraintsAreListedByKindThenName)
{
    showTable(L"EMP");
    DetailGridView* grid = frame->dgConstraints;
    EXPECT_EQ(headers(grid), (Strings{"", "Constraint Name", "Type", "Columns", "Enabled?", "Deferable?", "Deferred?",
                                      "Validated?", "Rely?", "Bad?"}));
    // The order is primary key, unique key, foreign key, not null, check. Sorting by name alone
    // would put CK_C first. The tests below choose rows by these positions, for example row 2 for
    // the foreign key.
    EXPECT_EQ(column(grid, 1), (Strings{"PK_T", "UK_A", "FK_B", "SYS_C0042", "CK_C"}));
    EXPECT_EQ(column(grid, 2), (Strings{"PRIMARY KEY", "UNIQUE KEY", "FOREIGN KEY", "NOT NULL", "CHECK"}));
    std::vector<int> icons;
    for (int row = 0; row < 5; ++row)
        icons.push_back(model(grid).cell(row, 1).kindIcon);
    // Primary and unique keys share icon 25, the one used for key columns. Icon 26 of the foreign
    // key is used again in the "referenced by" grid.
    EXPECT_EQ(icons, (std::vector<int>{25, 25, 26, 23, 24}));
    // The NOT NULL constraint is the one here with a system-style name, and it is shown in bold.
    EXPECT_TRUE(model(grid).cell(3, 1).bold);
    EXPECT_FALSE(model(grid).cell(0, 1).bold);
    EXPECT_EQ(text(grid, 2, 3), "DEPTNO");
    EXPECT_EQ(model(grid).cell(0, 4).flag, 1);
    EXPECT_EQ(model(grid).cell(0, 5).flag, 0);
    EXPECT_EQ(markers(grid), std::vector<int>{0});
}

TEST_F(DetailGrids, aTableWithoutConstraintsHidesTheDetailsPanel)
{
    showTable(L"EMP");
    showTable(L"BARE");
    EXPECT_EQ(frame->dgConstraints->model()->rowCount(), 1);
    // The row reported here counts from 1, with 0 for no constraint. Choosing grid row 3 in the
    // next test accordingly gives 4.
    EXPECT_EQ(frame->GetConstraintRow(), 0);
    EXPECT_TRUE(markers(frame->dgConstraints).empty());
    EXPECT_TRUE(frame->pnlConstraintDetails->isHidden());
    EXPECT_TRUE(handleHidden(frame->splConstraints1));
    // The blank row can be made current like any other, but that must neither draw a marker nor
    // bring the panel back.
    choose(frame->dgConstraints, 0);
    EXPECT_TRUE(markers(frame->dgConstraints).empty());
    EXPECT_TRUE(frame->pnlConstraintDetails->isHidden());
}

TEST_F(DetailGrids, choosingAConstraintShowsItsDetailBox)
{
    showTable(L"EMP");
    // The primary key nobody references: one empty row.
    EXPECT_FALSE(frame->gbReferencedBy->isHidden());
    EXPECT_TRUE(frame->gbSearchCondition->isHidden());
    EXPECT_EQ(frame->dgReferencedBy->model()->rowCount(), 1);
    EXPECT_EQ(text(frame->dgReferencedBy, 0, 2), "");

    // Going from a key to a condition to a foreign key checks that the detail boxes replace each
    // other: one appears as the one before it goes.
    choose(frame->dgConstraints, 3);
    EXPECT_EQ(frame->GetConstraintRow(), 4);
    EXPECT_EQ(markers(frame->dgConstraints), std::vector<int>{3});
    EXPECT_EQ(frame->memoSearchCondition->toPlainText(), QStringLiteral("\"ENAME\" IS NOT NULL"));
    EXPECT_FALSE(frame->gbSearchCondition->isHidden());
    EXPECT_TRUE(frame->gbReferencedBy->isHidden());

    choose(frame->dgConstraints, 4);
    // A check constraint shows its condition as it was written, while the text for NOT NULL above
    // is put together from the column name.
    EXPECT_EQ(frame->memoSearchCondition->toPlainText(), QStringLiteral("SAL > 0"));

    choose(frame->dgConstraints, 2);
    EXPECT_FALSE(frame->gbRefTable->isHidden());
    EXPECT_TRUE(frame->gbSearchCondition->isHidden());
    EXPECT_EQ(frame->edRefTableName->text(), QStringLiteral("SCOTT . DEPT"));
    EXPECT_EQ(frame->edRefConstraintName->text(), QStringLiteral("PK_DEPT"));
    EXPECT_FALSE(frame->edRefConstraintName->font().bold());
    EXPECT_EQ(frame->edRefColumns->text(), QStringLiteral("DEPTNO"));
    EXPECT_EQ(frame->edUpdateAction->text(), QStringLiteral("NO ACTION"));
    EXPECT_EQ(frame->edDeleteAction->text(), QStringLiteral("CASCADE"));
    showPage(ObjectDetailPage::Constraints);
    shoot("constraints-foreign-key");
}

TEST_F(DetailGrids, aReferencedKeyListsItsForeignKeys)
{
    // The first constraint is current as soon as the table is shown, so PK_DEPT fills the grid
    // without a call to choose().
    showTable(L"DEPT");
    DetailGridView* grid = frame->dgReferencedBy;
    EXPECT_EQ(headers(grid), (Strings{"Owner", "Table Name", "Constraint Name", "Columns"}));
    EXPECT_EQ(text(grid, 0, 0), "SCOTT");
    EXPECT_EQ(text(grid, 0, 1), "EMP");
    EXPECT_EQ(text(grid, 0, 2), "FK_B");
    EXPECT_EQ(model(grid).cell(0, 2).kindIcon, 26);
    EXPECT_EQ(text(grid, 0, 3), "DEPTNO");
}

TEST_F(DetailGrids, anUnresolvedForeignKeyShowsEmptyBoxesButItsActions)
{
    showTable(L"EMP");
    // FK_B is shown first to fill the boxes with SCOTT . DEPT and PK_DEPT. If the unresolved key
    // merely skipped them, that text would still be there.
    choose(frame->dgConstraints, 2);
    showTable(L"ORPHAN");
    EXPECT_FALSE(frame->gbRefTable->isHidden());
    EXPECT_TRUE(frame->edRefTableName->text().isEmpty());
    EXPECT_TRUE(frame->edRefConstraintName->text().isEmpty());
    EXPECT_TRUE(frame->edRefColumns->text().isEmpty());
    EXPECT_EQ(frame->edDeleteAction->text(), QStringLiteral("CASCADE"));
}

// ---- indexes

TEST_F(DetailGrids, aTableWithoutIndexesHidesTheSubPagesAndTheirSplitter)
{
    showTable(L"EMP");
    showTable(L"BARE");
    EXPECT_EQ(frame->dgTabIndexes->model()->rowCount(), 1);
    EXPECT_TRUE(frame->pcIndexDetails->isHidden());
    EXPECT_TRUE(handleHidden(frame->splIndexes1));
}

TEST_F(DetailGrids, theFirstIndexShowsAtOnceAndChoosingAnotherFollows)
{
    showTable(L"EMP");
    DetailGridView* grid = frame->dgTabIndexes;
    EXPECT_EQ(headers(grid), (Strings{"", "Owner", "Index Name", "Type", "Unique?", "Valid?"}));
    // The rows are sorted by name, not kept in the order of creation: PK_T was added first and
    // comes last.
    EXPECT_EQ(column(grid, 2), (Strings{"EMP_DNAME_BJX", "EMP_UPPER_IX", "PK_T"}));
    EXPECT_EQ(text(grid, 0, 1), "SCOTT");
    EXPECT_TRUE(model(grid).cell(1, 2).bold);
    EXPECT_FALSE(model(grid).cell(2, 2).bold);
    EXPECT_EQ(model(grid).cell(2, 4).flag, 1);
    EXPECT_FALSE(frame->pcIndexDetails->isHidden());
    EXPECT_EQ(frame->pcIndexDetails->tabText(0), QStringLiteral("Columns"));
    // The storage page is the current one at first, although the tab at position 0 is "Columns".
    EXPECT_EQ(frame->pcIndexDetails->currentWidget(), frame->vleIndexStorage);
    EXPECT_EQ(headers(frame->dgIndexColumns), (Strings{"#", "Column Name / Expression", "Desc?"}));
    // A bitmap join index names the joined table's column.
    EXPECT_EQ(column(frame->dgIndexColumns, 1), Strings{"SCOTT . DEPT . DNAME"});
    EXPECT_EQ(frame->vleIndexProperties->rows().value(QStringLiteral("Index Type")), QStringLiteral("BITMAP JOIN"));

    choose(grid, 1);
    EXPECT_EQ(markers(grid), std::vector<int>{1});
    // The expression is shown in place of the SYS_NC00006$ name that the index column carries.
    EXPECT_EQ(column(frame->dgIndexColumns, 1), Strings{"UPPER(\"ENAME\")"});
    EXPECT_EQ(text(frame->dgIndexColumns, 0, 0), "1");

    choose(grid, 0);
    frame->pcIndexDetails->setCurrentWidget(frame->dgIndexColumns);
    showPage(ObjectDetailPage::Indexes);
    shoot("indexes-bitmap-join");
}

TEST_F(DetailGrids, theIndexColumnsFollowTheIndexesGridsCurrentRow)
{
    showTable(L"EMP");
    // Row 2 is PK_T, whose one column is ID.
    choose(frame->dgTabIndexes, 2);
    // Another index given directly sets the row count, the cells stay with the current row's index.
    auto* table = dynamic_cast<schema::Table*>(frame->GetSelectedObject());
    frame->ShowIndexColumns(table->getIndexes(true)[1]);
    // All three indexes of EMP have one column, so the count stays 1 whichever is passed in. The
    // text "ID" shows that the cells still belong to PK_T.
    EXPECT_EQ(column(frame->dgIndexColumns, 1), Strings{"ID"});
}

TEST_F(DetailGrids, clearingTheModelLeavesEveryGridWithItsEmptyRow)
{
    showTable(L"EMP");
    // A row other than the first is chosen so that a marker, a comment and filled grids exist for
    // Clear() to remove.
    choose(frame->dgTabColumns, 2);
    frame->Clear();
    for (DetailGridView* grid :
         {frame->dgTabColumns, frame->dgViewColumns, frame->dgLOBStorage, frame->dgGrants, frame->dgTabIndexes,
          frame->dgIndexColumns, frame->dgConstraints, frame->dgReferencedBy}) {
        // Adds the grid's name to a failure message, since the same checks run for eight grids.
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(grid->model()->rowCount(), 1);
        for (int col = 0; col < grid->model()->columnCount(); ++col) {
            EXPECT_EQ(text(grid, 0, col), "");
            EXPECT_FALSE(model(grid).cell(0, col).marker);
        }
    }
    EXPECT_TRUE(frame->memoTabColComment->toPlainText().isEmpty());
}

// ---- widths in the font in use

/// A table of 120 columns with long names and defaults, and constraints and indexes of long names, on the
/// working page of the main window at its default size.
class GridsInTheWindow : public FrameFixture {
protected:
    GridsInTheWindow()
    {
        testsupport::ModelBuilder model;
        model.schema(kScott);
        schema::Table& dept = model.table(kScott, L"DEPARTMENTS_OF_THE_COMPANY", {L"DEPARTMENT_IDENTIFIER"});
        schema::PrimaryKey& deptKey =
            model.primaryKey(dept, L"DEPARTMENTS_PRIMARY_KEY_CONS", {L"DEPARTMENT_IDENTIFIER"});
        std::vector<std::wstring> names;
        // The numbers run up to three digits so that the "#" column needs more than its least
        // width.
        for (int number = 1; number <= 120; ++number)
            names.push_back(L"A_RATHER_LONG_COLUMN_NAME_" + std::to_wstring(number));
        // The last name is replaced, not added to, so the table keeps 120 columns. The foreign key
        // below needs this column.
        names.back() = L"DEPARTMENT_IDENTIFIER";
        schema::Table& wide = model.table(kScott, L"WIDE", names);
        // Column 7 counted from 1 is grid row 6. This long default is what pushes the "Default"
        // column beyond its least width of 100.
        const_cast<schema::TableColumn*>(wide.getColumn(7))->setDataDefault(L"SYS_CONTEXT('USERENV', 'SESSION_USER')");
        model.primaryKey(wide, L"WIDE_TABLE_PRIMARY_KEY_CONSTR", {names[0]});
        model.uniqueKey(wide, L"WIDE_TABLE_UNIQUE_KEY_OF_NAMES", {names[1], names[2], names[3]});
        testsupport::ConstraintState deferred;
        deferred.deferrability = 3;
        model.foreignKey(wide, L"WIDE_TABLE_REFERS_TO_DEPTS_FK", {L"DEPARTMENT_IDENTIFIER"}, &deptKey, deferred);
        // names[4] is the fifth name, so the condition reads A_RATHER_LONG_COLUMN_NAME_5 BETWEEN 0
        // AND 1000000.
        model.check(wide, L"WIDE_TABLE_CHECKS_THE_AMOUNTS", names[4] + L" BETWEEN 0 AND 1000000");
        model.index(wide, L"WIDE_TABLE_INDEX_OVER_3_NAMES", {names[1], names[2], names[3]});
        model.database().setServerType(L"ORACLE");
        model.database().setServerVersion(L"10.2.0.1.0");

        context.mainForm = std::make_unique<TMainForm>(
            context, workspaceMainFormParts(context, otherParts.parts(), wiredDbViewServices(context)));
        // The context owns the main form. window and working are plain pointers into it and are
        // valid until the destructor resets it.
        window = context.mainForm.get();
        working = dynamic_cast<TDbViewFrame*>(window->GetWorkingView());
        working->SetDatabase(model.release());
        showWorkingTable(QStringLiteral("WIDE"));
    }
    // The form is destroyed here, while the members of the base fixture still exist. Those it was
    // built from would otherwise be torn down in an order this class does not control.
    ~GridsInTheWindow() override { context.mainForm.reset(); }

    void showWorkingTable(const QString& name)
    {
        NavigatorModel& navigator = *working->navigatorModel();
        const auto childOf = [&navigator](const QModelIndex& parent, const QString& caption) {
            // The navigator loads children on demand, so without this call rowCount() could be 0
            // for a node that has not been opened. If no caption matches, the result is an invalid
            // index.
            if (navigator.canFetchMore(parent))
                navigator.fetchMore(parent);
            for (int row = 0; row < navigator.rowCount(parent); ++row)
                if (navigator.caption(navigator.index(row, 0, parent)) == caption)
                    return navigator.index(row, 0, parent);
            return QModelIndex();
        };
        const QModelIndex tables =
            childOf(childOf(navigator.rootIndex(), QStringLiteral("SCOTT")), QStringLiteral("Tables"));
        // The branches are opened from the outside in: the parent of the schema, the schema, then
        // its tables. Making the table current afterwards fills the detail grids.
        working->tvNavigator->expand(tables.parent().parent());
        working->tvNavigator->expand(tables.parent());
        working->tvNavigator->expand(tables);
        working->tvNavigator->setCurrentIndex(childOf(tables, name));
    }

    /// The cells and headers whose text does not show in full in its column, measured as the grid paints.
    static std::vector<std::string> cutTexts(DetailGridView* grid)
    {
        std::vector<std::string> cut;
        const QAbstractItemModel& cells = *grid->model();
        // Bold names are wider than normal ones, so cells drawn in bold are measured with a bold
        // copy of the grid's font.
        QFont bold = grid->font();
        bold.setBold(true);
        const int gridLine = grid->showGrid() ? 1 : 0;
        const QHeaderView& header = *grid->horizontalHeader();
        const int headerMargin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int col = 0; col < cells.columnCount(); ++col) {
            const int width = grid->columnWidth(col);
            const QString title = cells.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
            // A title needs its own width plus the style's margin on both sides. With a text of 50
            // and a margin of 4, a column of 57 cuts it and one of 58 does not.
            if (header.fontMetrics().horizontalAdvance(title) + 2 * headerMargin > width)
                cut.push_back("header " + title.toStdString());
            for (int row = 0; row < cells.rowCount(); ++row) {
                const GridCell cell = gridModel(grid).cell(row, col);
                if (cell.text.isEmpty())
                    continue;
                const QFontMetrics metrics(cell.bold ? bold : grid->font());
                const int textWidth = metrics.horizontalAdvance(cell.text);
                // The grid line takes one pixel of the column. A width of 100 leaves 99 for the
                // cell, so text starting at 26 may be 73 wide, and 74 counts as cut.
                const int cellWidth = width - gridLine;
                const std::optional<CellTextPlacement> placement =
                    layoutCellText(cellWidth, kGridRowHeight - gridLine, cell.margin, textWidth,
                                   static_cast<int>(cell.text.size()), cell.align);
                // Three outcomes count as cut: no placement at all, hashes drawn in place of the
                // text, or text that runs over the right edge of the cell.
                if (!placement || placement->hashes || placement->x + textWidth > cellWidth)
                    cut.push_back(std::to_string(row) + ": " + cell.text.toStdString());
            }
        }
        return cut;
    }
    static DetailGridModel& gridModel(DetailGridView* grid) { return *static_cast<DetailGridModel*>(grid->model()); }
    void showPageOf(ObjectDetailPage page) { working->pcObjectDetails->setCurrentIndex(static_cast<int>(page)); }

    TMainForm* window = nullptr;
    TDbViewFrame* working = nullptr;
};

TEST_F(GridsInTheWindow, everyHeaderAndCellShowsInFullInTheFontInUse)
{
    EXPECT_EQ(window->size(), QSize(758, 506));
    EXPECT_EQ(working->dgTabColumns->model()->rowCount(), 120);
    for (DetailGridView* grid : {working->dgTabColumns, working->dgConstraints, working->dgTabIndexes,
                                 working->dgIndexColumns, working->dgGrants, working->dgLOBStorage}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the cut headers and the row number and text of the cut cells.
        EXPECT_EQ(cutTexts(grid), std::vector<std::string>{});
    }
    // No width is below the least width the grid is laid out with.
    const std::vector<int> least = {16, 25, 221, 150, 55, 100};
    for (std::size_t col = 0; col < least.size(); ++col)
        EXPECT_GE(working->dgTabColumns->columnWidth(static_cast<int>(col)), least[col]) << col;
    EXPECT_GT(working->dgTabColumns->columnWidth(1), 25) << "three digits need more than the least width";

    showPageOf(ObjectDetailPage::TabColumns);
    working->dgTabColumns->scrollToBottom();
    EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("main-window"), QStringLiteral("grid-columns")).isEmpty());
    showPageOf(ObjectDetailPage::Constraints);
    EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("main-window"), QStringLiteral("grid-constraints")).isEmpty());
    // The flag columns lie at the right end of this grid, so it is scrolled there for the second
    // picture.
    working->dgConstraints->horizontalScrollBar()->setValue(working->dgConstraints->horizontalScrollBar()->maximum());
    EXPECT_FALSE(
        saveScreenshot(*window, QStringLiteral("main-window"), QStringLiteral("grid-constraints-flags")).isEmpty());
    showPageOf(ObjectDetailPage::Indexes);
    EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("main-window"), QStringLiteral("grid-indexes")).isEmpty());

    // The departments' key lists the foreign key that refers to it in the grid below the constraints.
    showWorkingTable(QStringLiteral("DEPARTMENTS_OF_THE_COMPANY"));
    // The key of this table is current as soon as the table is shown, so its one foreign key is
    // already listed.
    EXPECT_EQ(gridModel(working->dgReferencedBy).cell(0, 2).text, QStringLiteral("WIDE_TABLE_REFERS_TO_DEPTS_FK"));
    EXPECT_EQ(cutTexts(working->dgReferencedBy), std::vector<std::string>{});
    showPageOf(ObjectDetailPage::Constraints);
    // The same grid was scrolled to its right end above, and is moved back so that the picture
    // starts at the first column.
    working->dgConstraints->horizontalScrollBar()->setValue(0);
    EXPECT_FALSE(
        saveScreenshot(*window, QStringLiteral("main-window"), QStringLiteral("grid-referenced-by")).isEmpty());
}

TEST_F(GridsInTheWindow, aColumnFollowsItsCellsUntilTheUserDragsIt)
{
    DetailGridView* grid = working->dgTabColumns;
    EXPECT_GT(grid->columnWidth(5), 100);
    showWorkingTable(QStringLiteral("DEPARTMENTS_OF_THE_COMPANY"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // With one short row both columns fall back to their least widths, so a fitted column shrinks
    // as well as grows.
    EXPECT_EQ(grid->columnWidth(1), 25);
    EXPECT_EQ(grid->columnWidth(5), 100);
    // 20 is less than the least width of 25. A dragged width is kept all the same, even when 120
    // rows need more, while column 5, which was not dragged, grows again.
    grid->setColumnWidth(1, 20);
    showWorkingTable(QStringLiteral("WIDE"));
    EXPECT_EQ(grid->columnWidth(1), 20);
    EXPECT_GT(grid->columnWidth(5), 100);
}

} // namespace
} // namespace orvo::test
