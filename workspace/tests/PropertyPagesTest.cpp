// The label/value lists of the frame, filled by selecting objects in the navigator.
#include "WorkspaceFixture.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/DatabaseLink.h"
#include "schema/Index.h"
#include "schema/IotOverflow.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/RelationalTable.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/Screenshot.h"
#include "workspace/PropertyListWidget.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace orvo::test {
namespace {

using sql::Identifier;

// Drives the property lists of a real frame through navigator selections and reads the result back
// as text. The constructor builds one small schema, hands the database to the frame and sizes the
// window, so a test starts from a freshly built model. Tests then select an object by its path, or
// call a frame method directly, and compare row counts and rows written as "label = value".
// Several also save a screenshot and treat an empty return as failure; the picture itself is not
// compared.
class PropertyPages : public FrameFixture {
protected:
    PropertyPages()
    {
        testsupport::ModelBuilder model;
        const Identifier scott(L"SCOTT");
        model.schema(scott);
        schema::Table& emp = model.table(scott, L"EMP", {L"EMPNO", L"ENAME", L"DEPTNO"});
        emp.setTableType(new schema::RelationalTable);
        // The CRLF pair matters: the comment test expects two text blocks and a plain "\n", so the
        // pair has to arrive as a single line break.
        emp.setComment(L"One row per employee.\r\nMaintained by HR.");
        auto* heap = dynamic_cast<schema::TableOrgHeap*>(emp.getOrganization());
        heap->setLogging(true);
        schema::SegmentAttributes attributes;
        // The arguments are initial trans, max trans, pct free and pct used. With the eight
        // storage rows and the tablespace they account for the 13 rows expected for EMP.
        attributes.setBlockAttributes(schema::BlockAttributes(1, 255, 10, 40));
        schema::Storage storage;
        storage.setInitial(dbi::Number(65536));
        storage.setNext(dbi::Number(L"1048576", L'.'));
        storage.setMinExtents(1);
        storage.setMaxExtents(-1);
        storage.setBufferPool(0);
        // Storage goes into the attributes, and the attributes into the heap, after their values
        // are set, so the result does not depend on later changes reaching a stored object.
        attributes.setStorage(storage);
        attributes.setTablespace(Identifier(L"USERS"));
        heap->setSegmentAttributes(attributes);
        schema::Index& pk = model.index(emp, L"EMP_PK", {L"EMPNO"}, schema::Index::kNormal, true);
        pk.setLogging(true);
        pk.setValid(true);
        // The index gets a tablespace and a logging flag but no block or storage values, which is
        // why its storage list shrinks to two rows.
        pk.getSegmentAttributes().setTablespace(Identifier(L"INDX"));

        schema::Table& docs = model.table(scott, L"DOCS", {L"ID", L"TEXT"});
        schema::Index& text = model.index(docs, L"DOCS_TEXT_IX", {L"TEXT"}, schema::Index::kDomain);
        text.setDomainIndexType(sql::QualifiedName(Identifier(L"CTXSYS"), Identifier(L"CONTEXT")));
        text.setParameters(L"SYNC (ON COMMIT)");
        text.setValid(true);

        schema::Table& lookup = model.table(scott, L"LOOKUP", {L"CODE", L"TEXT"});
        // This organization replaces the table's earlier one and gets no segment attributes of its
        // own, so the storage list must be empty for LOOKUP. The objects made with new are not
        // deleted here; ownership passes on with the pointer.
        auto* iot = new schema::TableOrgIot;
        auto* overflow = new schema::IotOverflow;
        overflow->setSegmentName(Identifier(L"SYS_IOT_OVER_5150"));
        overflow->setLogging(true);
        schema::SegmentAttributes overflowAttributes;
        // Pct used is left null. The block group still has a row for it, with an empty value.
        overflowAttributes.setBlockAttributes(schema::BlockAttributes(1, 255, 10, bdt::NInteger()));
        overflowAttributes.setTablespace(Identifier(L"USERS"));
        overflow->setSegmentAttributes(overflowAttributes);
        iot->setOverflow(overflow);
        iot->setPctThreshold(50);
        lookup.setOrganization(iot);

        schema::StoredPackage* package = model.database().createPackage(scott, Identifier(L"EMP_PKG"));
        auto* decl = new schema::PackageDecl;
        decl->setSource(L"PACKAGE EMP_PKG IS END;", false);
        decl->setValid(true);
        package->setDecl(decl);
        auto* body = new schema::PackageBody;
        // The second argument is the wrapped flag. Declaration and body get opposite flags and
        // opposite validity, so mixing up the two parts would show in the rows.
        body->setSource(L"PACKAGE BODY EMP_PKG IS END;", true);
        body->setValid(false);
        package->setBody(body);

        schema::DatabaseLink* link = model.database().createDatabaseLink(scott, Identifier(L"REMOTE"));
        link->setHost(L"remote.example");
        link->setUserName(Identifier(L"APP"));
        link->setPassword(L"tiger");

        model.database().setServerType(L"ORACLE");
        model.database().setServerVersion(L"10.2.0.1.0");
        // The release has to come last: the builder is local to this constructor, and the frame
        // takes the finished database from it.
        frame->SetDatabase(model.release());
        frame->resize(900, 520);
    }

    // A cell without an item reads "(none)", which keeps it distinct from an existing item with
    // empty text.
    static QString cell(const QTableWidget& list, int row, int column)
    {
        const QTableWidgetItem* item = list.item(row, column);
        return item != nullptr ? item->text() : QStringLiteral("(none)");
    }

    // An empty value leaves the separator in place, so an unset tablespace reads "Tablespace = "
    // with a trailing blank.
    static std::string rowText(const QTableWidget& list, int row)
    {
        return (cell(list, row, 0) + QStringLiteral(" = ") + cell(list, row, 1)).toStdString();
    }

    // The enum value is used directly as the tab index, so the order of ObjectDetailPage must
    // match the order of the tabs.
    void showPage(ObjectDetailPage page) { frame->pcObjectDetails->setCurrentIndex(static_cast<int>(page)); }
};

// Nothing is selected in this test, so it sees the lists as the frame sets them up, preset rows
// included.
TEST_F(PropertyPages, theListsAreReadOnlyTwoColumnTablesWithTheirWidths)
{
    struct Expected {
        PropertyListWidget* list;
        int first;
        int second;
    };
    for (const Expected& expected :
         {Expected{frame->vleObjectProperties, 150, 489}, Expected{frame->vleSegAttributes, 150, 492},
          Expected{frame->vleOverflow, 150, 492}, Expected{frame->vleIndexProperties, 110, 521},
          Expected{frame->vleIndexStorage, 110, 504}}) {
        // Five lists share the loop body; the trace puts the list's object name into a failure
        // message.
        SCOPED_TRACE(expected.list->objectName().toStdString());
        // This must be an assertion, because the header items of both columns are dereferenced
        // next.
        ASSERT_EQ(expected.list->columnCount(), 2);
        EXPECT_EQ(expected.list->horizontalHeaderItem(0)->text(), QStringLiteral("Property"));
        EXPECT_EQ(expected.list->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
        EXPECT_EQ(expected.list->columnWidth(0), expected.first);
        EXPECT_EQ(expected.list->columnWidth(1), expected.second);
        EXPECT_EQ(expected.list->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    // The preset rows are 13 labels with empty values. They stay until the first index is shown.
    ASSERT_EQ(frame->vleIndexStorage->rowCount(), 13);
    EXPECT_EQ(rowText(*frame->vleIndexStorage, 0), "Initial Trans = ");
    EXPECT_EQ(rowText(*frame->vleIndexStorage, 12), "Tablespace = ");
}

TEST_F(PropertyPages, selectingATableFillsPropertiesStorageAndComment)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    const QTableWidget& list = *frame->vleObjectProperties;
    ASSERT_EQ(list.rowCount(), 11);
    EXPECT_EQ(rowText(list, 0), "Container Type = TABLE");
    EXPECT_EQ(rowText(list, 3), "Organization = HEAP");
    EXPECT_EQ(rowText(list, 10), "Analyzed? = No");
    // This checks the item's own flag, in addition to the edit triggers of the whole list.
    EXPECT_EQ(list.item(0, 1)->flags() & Qt::ItemIsEditable, Qt::NoItemFlags);
    EXPECT_EQ(frame->memoTableComment->document()->blockCount(), 2);
    EXPECT_EQ(frame->memoTableComment->toPlainText(), QStringLiteral("One row per employee.\nMaintained by HR."));
    EXPECT_EQ(frame->vleSegAttributes->rowCount(), 13);
    EXPECT_EQ(rowText(*frame->vleSegAttributes, 12), "Tablespace = USERS");
    // A heap table has no overflow segment, and the list is then empty instead of showing labels
    // without values.
    EXPECT_EQ(frame->vleOverflow->rowCount(), 0);
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("properties"), QStringLiteral("table-properties")).isEmpty());
    showPage(ObjectDetailPage::SegAttributes);
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("properties"), QStringLiteral("table-storage")).isEmpty());
}

// EMP goes first to leave a comment and storage rows behind; LOOKUP has neither, so anything left
// over would show.
TEST_F(PropertyPages, theNextTableReplacesTheRowsAndTheComment)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("LOOKUP"));
    EXPECT_TRUE(frame->memoTableComment->toPlainText().isEmpty());
    EXPECT_EQ(frame->vleSegAttributes->rowCount(), 0);
    // Seven rows match a segment name, a logging flag, four block rows and a tablespace.
    ASSERT_EQ(frame->vleOverflow->rowCount(), 7);
    EXPECT_EQ(rowText(*frame->vleOverflow, 0), "Segment Name = SYS_IOT_OVER_5150");
    showPage(ObjectDetailPage::IOTOverflow);
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("properties"), QStringLiteral("iot-overflow")).isEmpty());
}

TEST_F(PropertyPages, theFirstIndexOnTheIndexesPageDropsTheDesignTimeRows)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    auto* table = dynamic_cast<schema::Table*>(frame->GetSelectedObject());
    ASSERT_NE(table, nullptr);
    // EMP has a single index, so front() is EMP_PK. The call fills the index lists without a
    // navigator selection.
    frame->ShowIndexDetails(table->getIndexes(true).front());
    const QTableWidget& storage = *frame->vleIndexStorage;
    // If the preset rows were not removed first, their empty labels would still stand beside these
    // two.
    ASSERT_EQ(storage.rowCount(), 2);
    EXPECT_EQ(rowText(storage, 0), "Logging? = Yes");
    EXPECT_EQ(rowText(storage, 1), "Tablespace = INDX");
    EXPECT_EQ(rowText(*frame->vleIndexProperties, 1), "Index Type = NORMAL");
    // The object lists keep the table.
    EXPECT_EQ(rowText(*frame->vleObjectProperties, 0), "Container Type = TABLE");
}

TEST_F(PropertyPages, aDomainIndexFromTheNavigatorShowsItsIndexTypeOnce)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Indexes"), QStringLiteral("DOCS_TEXT_IX"));
    const QTableWidget& list = *frame->vleObjectProperties;
    EXPECT_EQ(rowText(list, 1), "Base Object Type = TABLE");
    EXPECT_EQ(rowText(list, 2), "Base Object Name = DOCS");
    EXPECT_EQ(rowText(list, 3), "Index Type = CTXSYS . CONTEXT");
    // A second "Index Type" row further up would push the parameters away from row 8.
    EXPECT_EQ(rowText(list, 8), "Index Type Params = SYNC (ON COMMIT)");
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("properties"), QStringLiteral("domain-index")).isEmpty());
}

TEST_F(PropertyPages, aPackageShowsBothParts)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Packages"), QStringLiteral("EMP_PKG"));
    const QTableWidget& list = *frame->vleObjectProperties;
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(rowText(list, 2), "Body Status = Invalid");
    EXPECT_EQ(rowText(list, 3), "Body Wrapped? = Yes");
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("properties"), QStringLiteral("package")).isEmpty());
}

TEST_F(PropertyPages, theLinkPasswordFollowsTheCloakSettingAtEachFill)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Database Links"), QStringLiteral("REMOTE"));
    // The mask has eight characters while the password has five, so its length is not given away.
    // Cloaking has to be on in the settings at the start.
    EXPECT_EQ(rowText(*frame->vleObjectProperties, 3), "Password = ########");
    EXPECT_FALSE(saveScreenshot(*frame, QStringLiteral("properties"), QStringLiteral("database-link")).isEmpty());
    context.settings->setCloakDbLinkPasswords(false);
    // The list is filled again explicitly after the setting changes, and this new fill must show
    // the plain text.
    frame->ShowDatabaseLinkProperties();
    EXPECT_EQ(rowText(*frame->vleObjectProperties, 3), "Password = tiger");
}

} // namespace
} // namespace orvo::test
