// Screenshots of property pages on the main window, the navigator at the node shown.
#include "CompareUiFixture.h"

#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeModel.h"
#include "compare_ui/PropertyPageBuilder.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/IotOverflow.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/Trigger.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;

// Fills a properties page in the main window for a chosen navigator node and saves a picture of
// the result. A test first shapes the working and reference databases held by the fixture member,
// then calls showPage, which compares them, walks the navigator and fills the grid, and last calls
// saveWindow to capture the window. The view and the window come from the base class. The order
// matters: showPage compares what the databases hold at that moment, so a change made to them
// afterwards is not in the delta it builds.
class PropertyPagesScreenshotTest : public CompareUiFixture {
protected:
    // Runs before the fixture member is destroyed, so the view closes its delta while the
    // databases it was compared from still exist.
    void TearDown() override { view->CloseDelta(); }

    /// Selects the node at the path in the view's navigator and fills the properties page with the page op.
    void showPage(const std::vector<std::wstring>& path, DetailPageOp op)
    {
        // A failed ASSERT leaves showPage only, not the calling test, which then goes on to its
        // own checks. The result of this comparison is tested for null and dropped; the view gets
        // a delta of its own in the next step.
        ASSERT_NE(fixture.compare(), nullptr);
        view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                     &fixture.referenceDatabase(), fixture.deltaOptions()));
        NavTreeModel& nav = *view->navigatorModel();
        QModelIndex at = nav.rootIndex();
        for (const std::wstring& caption : path) {
            // The model may load children on demand, so they are fetched before rowCount is asked;
            // otherwise the caption could be missed.
            if (nav.canFetchMore(at))
                nav.fetchMore(at);
            QModelIndex next;
            // Stops at the first row whose caption matches. For Tables, APP, ORDERS the outer loop
            // goes down three levels, and a caption that is not found fails the test with its
            // text.
            for (int row = 0; row < nav.rowCount(at) && !next.isValid(); ++row)
                if (nav.index(row, 0, at).data().toString() == QString::fromStdWString(caption))
                    next = nav.index(row, 0, at);
            ASSERT_TRUE(next.isValid()) << QString::fromStdWString(caption).toStdString();
            // Expands the parent and not the node just found, so the last node of the path ends up
            // selected but is not expanded here.
            view->tvNavigator->expand(at);
            at = next;
        }
        view->tvNavigator->setCurrentIndex(at);
        PropertyPageContext context;
        context.options = &fixture.deltaOptions();
        context.presentationFlags = view->GetPresentationFlags() | 16;
        PropertyPageBuilder builder(view->propertyGrid(), context);
        ASSERT_EQ(builder.BuildPage(op, *nav.node(at)), PageFill::Filled);
        view->ShowPropertyPage();
    }

    void saveWindow(const char* name)
    {
        window->ShowDifferences();
        window->resize(1000, 620);
        window->show();
        // Handles the pending show and resize events, so that the window is laid out before the
        // picture is taken.
        QApplication::processEvents();
        EXPECT_FALSE(saveScreenshot(*window, QStringLiteral("differences-view"), QString::fromLatin1(name)).isEmpty());
    }

    testsupport::DeltaFixture fixture;
};

void setPctFree(schema::SegmentAttributes& attributes, int pctFree)
{
    // This is a copy, so the new value reaches the segment only when the copy is set back. The
    // other block attributes go along unchanged.
    schema::BlockAttributes block = attributes.getBlockAttributes();
    block.setPctFree(bdt::NInteger(pctFree));
    attributes.setBlockAttributes(block);
}

TEST_F(PropertyPagesScreenshotTest, heapTableWithStorageRows)
{
    auto [working, reference] = fixture.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID", L"NAME"});
    auto& oldHeap = dynamic_cast<schema::TableOrgHeap&>(*working->getOrganization());
    auto& newHeap = dynamic_cast<schema::TableOrgHeap&>(*reference->getOrganization());
    oldHeap.setCompression(bdt::Boolean(false));
    newHeap.setCompression(bdt::Boolean(true));
    newHeap.setCached(true);
    setPctFree(oldHeap.getSegmentAttributes(), 10);
    setPctFree(newHeap.getSegmentAttributes(), 20);
    showPage({L"Tables", L"APP", L"ORDERS"}, DetailPageOp::TableProperties);
    EXPECT_FALSE(view->pnlProperties->isHidden());
    const std::vector<PropertyGridRow>& rows = view->propertyGrid().rows();
    const auto cache = std::find_if(rows.begin(), rows.end(), [](const PropertyGridRow& row) {
        return !row.cells.empty() && row.cells[0] == L"Cache?";
    });
    ASSERT_NE(cache, rows.end());
    // The row found may be the last one, and reading the row after it would then run past the end.
    ASSERT_NE(cache + 1, rows.end());
    EXPECT_EQ((cache + 1)->cells[0], L"Percent Free");
    saveWindow("heap-table-with-storage");
}

TEST_F(PropertyPagesScreenshotTest, indexOrganizedTableWithOverflowRows)
{
    auto [working, reference] = fixture.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID", L"NAME"});
    for (schema::Table* table : {working, reference}) {
        auto* organization = new schema::TableOrgIot();
        auto* overflow = new schema::IotOverflow();
        overflow->setSegmentName(Identifier(L"SYS_IOT_OVER_7"));
        // Both overflow segments have the same name, so the sides differ in percent free, 10
        // against 30, and in logging.
        setPctFree(overflow->getSegmentAttributes(), table == working ? 10 : 30);
        overflow->setLogging(table == working);
        organization->setOverflow(overflow);
        table->setOrganization(organization);
    }
    showPage({L"Tables", L"APP", L"ORDERS"}, DetailPageOp::TableProperties);
    EXPECT_FALSE(view->pnlProperties->isHidden());
    saveWindow("index-organized-table-with-overflow");
}

TEST_F(PropertyPagesScreenshotTest, tableTriggerPage)
{
    auto [working, reference] = fixture.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID", L"NAME"});
    fixture.working().tableTrigger(*working, Identifier(L"ORDERS_BIU"));
    schema::Trigger& changed = fixture.reference().tableTrigger(*reference, Identifier(L"ORDERS_BIU"));
    changed.setFiringEvents(L"INSERT", nullptr);
    changed.setEnabled(false);
    showPage({L"Tables", L"APP", L"ORDERS", L"Triggers", L"ORDERS_BIU"}, DetailPageOp::TriggerProperties);
    EXPECT_EQ(view->propertyGrid().getCaption(), L"Trigger properties (ORDERS_BIU)");
    // The caption names the trigger, while this label names the table it belongs to.
    EXPECT_EQ(view->stPropertiesObjectName->text(), QStringLiteral("ORDERS"));
    saveWindow("table-trigger");
}

} // namespace
} // namespace orvo::test
