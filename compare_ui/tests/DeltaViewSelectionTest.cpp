// The differences view's selection dispatch on the main window: the assertion box and the pages of nodes.
#include "CompareUiFixture.h"

#include "compare_ui/NavTreeModel.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/Sequence.h"
#include "testsupport/DeltaFixture.h"

#include <QTreeView>

#include <utility>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;

class DeltaViewSelectionTest : public CompareUiFixture {
protected:
    void SetUp() override
    {
        view->applicationMessageBox = [this](const QString& text, const QString& caption) {
            boxes.emplace_back(text, caption);
        };
    }
    void TearDown() override { view->CloseDelta(); }

    testsupport::DeltaFixture fixture;
    std::vector<std::pair<QString, QString>> boxes;
};

TEST_F(DeltaViewSelectionTest, aChangeWithoutANodeShowsTheAssertionBox)
{
    view->tvNavigatorChange(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("TDeltaViewFrame::tvNavigatorChange(): NULL TTreeNode/data passed"));
    EXPECT_EQ(boxes[0].second, QStringLiteral("ASSERTION"));
}

TEST_F(DeltaViewSelectionTest, selectingAnExtraObjectShowsNoDetailPage)
{
    fixture.working().schema(Identifier(L"APP"));
    fixture.reference().schema(Identifier(L"APP"));
    fixture.referenceDatabase().createSequence(Identifier(L"APP"), Identifier(L"ORDER_SEQ"))->setCacheSize(20);
    ASSERT_NE(fixture.compare(), nullptr);
    view->SetDelta(delta::DatabaseDelta::compare(nullptr, nullptr, &fixture.workingDatabase(),
                                                 &fixture.referenceDatabase(), fixture.deltaOptions()));
    NavTreeModel& nav = *view->navigatorModel();
    const QModelIndex folder = nav.index(0, 0, nav.rootIndex());
    nav.fetchMore(folder);
    const QModelIndex sequence = nav.index(0, 0, nav.index(0, 0, folder));
    ASSERT_TRUE(sequence.isValid());
    view->tvNavigator->setCurrentIndex(sequence);
    EXPECT_TRUE(view->pnlProperties->isHidden());
    EXPECT_TRUE(view->pnlObjectSummary->isHidden());
    EXPECT_TRUE(view->pnlObjectsList->isHidden());
    EXPECT_TRUE(view->pnlTextDiffs->isHidden());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace orvo::test
