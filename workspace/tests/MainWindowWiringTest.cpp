// The main window with the workspace's frames, wizards and workers.
#include "WorkspaceFixture.h"

#include "app/TMainForm.h"
#include "workspace/DbViewServiceWiring.h"
#include "workspace/TCaptureWizard.h"
#include "workspace/WorkspaceMainFormParts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace orvo::test {
namespace {

// Builds a real TMainForm from the workspace's parts and checks its two view pages and its capture
// and clear actions. The constructor puts the form into the shared context and keeps a plain
// pointer to it; the tests then trigger the form's actions and read the outcome back from the
// frame on the working page.
class MainWindowWiring : public FrameFixture {
protected:
    MainWindowWiring()
    {
        context.mainForm = std::make_unique<TMainForm>(
            context, workspaceMainFormParts(context, otherParts.parts(), wiredDbViewServices(context)));
        window = context.mainForm.get();
    }
    // Runs before the base fixture is torn down, so the window goes first; the plain pointer
    // dangles from here on.
    ~MainWindowWiring() override { context.mainForm.reset(); }

    TDbViewFrame* working() const { return dynamic_cast<TDbViewFrame*>(window->GetWorkingView()); }

    TMainForm* window = nullptr;
};

TEST_F(MainWindowWiring, bothPagesHoldEmptyFramesNamedAfterTheirIndex)
{
    ASSERT_NE(working(), nullptr);
    ASSERT_NE(dynamic_cast<TDbViewFrame*>(window->GetReferenceView()), nullptr);
    EXPECT_EQ(working()->objectName(), QStringLiteral("DbView0"));
    EXPECT_EQ(window->GetReferenceView()->widget()->objectName(), QStringLiteral("DbView1"));
    EXPECT_EQ(window->GetWorkingView()->GetTitle(), L"There is no snapshot in this view.");
}

TEST_F(MainWindowWiring, captureShowsTheWizardAndItsCancelLeavesThePageEmpty)
{
    bool shown = false;
    auto* timer = new QTimer(window);
    // The wizard is modal and holds up trigger() below, so a timer ticking in the meantime has to
    // press Cancel. Ticks that find no wizard yet do nothing.
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
        auto* wizard = qobject_cast<TCaptureWizard*>(QApplication::activeModalWidget());
        if (wizard == nullptr)
            return;
        timer->stop();
        shown = true;
        wizard->btkCancel->click();
    });
    timer->start(5);
    window->ActionCapture->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(working()->GetDatabase(), nullptr);
}

TEST_F(MainWindowWiring, aFrameWithAModelTellsTheWindow)
{
    // Set straight on the frame, without the wizard, so the enabled action can only come from the
    // frame's own notice.
    working()->SetDatabase(namedModel());
    EXPECT_TRUE(window->ActionClearSnapshot->isEnabled());
    window->ActionClearSnapshot->trigger();
    EXPECT_EQ(working()->GetDatabase(), nullptr);
    EXPECT_FALSE(window->ActionClearSnapshot->isEnabled());
}

} // namespace
} // namespace orvo::test
