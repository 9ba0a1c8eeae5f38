// The presentation dialog: loading and saving the DeltaView settings, and the main window's Presentation action.
#include "CompareUiFixture.h"

#include "compare_ui/TDeltaPresentation.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace orvo::test {
namespace {

// Drives a modal dialog from inside its own event loop. Triggering the action does not return
// until the dialog closes, so present() starts a timer first, and the timer's handler finds the
// dialog and passes it to the test's callback.
class DeltaPresentationTest : public CompareUiFixture {
protected:
    /// Runs the window's Presentation action; `onShow` acts on the dialog once it is shown and closes it.
    void present(std::function<void(TDeltaPresentation&)> onShow)
    {
        // Cleared on each call because a test may present the dialog twice, and a leftover true
        // would hide that the second one never appeared.
        shown = false;
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, [this, timer, onShow] {
            // Null until the modal dialog is up, in which case the handler returns and the timer
            // tries again 5 ms later.
            auto* dialog = qobject_cast<TDeltaPresentation*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            // Stopped before the callback runs, so that events handled inside the callback cannot
            // fire the timer and enter it a second time.
            timer->stop();
            shown = true;
            onShow(*dialog);
        });
        timer->start(5);
        window->ShowDifferences();
        // Blocks until the callback has closed the dialog. A callback that neither accepts nor
        // cancels it would leave the test hanging here.
        window->ActionDeltaPresentation->trigger();
        delete timer;
    }

    TApplicationSettings& settings() { return *context.settings; }
    bool shown = false;
};

TEST_F(DeltaPresentationTest, showsTheSettingsAndSavesWhatOkConfirms)
{
    // These three values differ from the defaults, so the checks in the dialog pass only if it
    // really loaded the settings.
    settings().setShowEquivalentObjects(true);
    settings().setShowAbsentObjects(false);
    settings().setDeltaGroupBy(0);
    present([this](TDeltaPresentation& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Delta Presentation Options"));
        EXPECT_TRUE(dialog.cbShowEquivalentObjects->isChecked());
        EXPECT_TRUE(dialog.cbShowExtraObjects->isChecked());
        EXPECT_FALSE(dialog.cbShowAbsentObjects->isChecked());
        EXPECT_TRUE(dialog.cbShowChangedObjects->isChecked());
        EXPECT_TRUE(dialog.cbShowEquivalentProperties->isChecked());
        EXPECT_EQ(dialog.groupByButtons->checkedId(), 0);
        EXPECT_FALSE(dialog.rgGroupBy->isEnabled());
        EXPECT_EQ(dialog.cbShowExtraObjects->toolTip(),
                  QStringLiteral("Show objects which are extra in the reference database"));
        EXPECT_TRUE(dialog.btnOk->isDefault());
        saveScreenshot(dialog, QStringLiteral("delta-presentation-dialog"), QStringLiteral("delta-presentation"));

        dialog.cbShowEquivalentObjects->setChecked(false);
        dialog.cbShowExtraObjects->setChecked(false);
        dialog.cbShowAbsentObjects->setChecked(true);
        dialog.cbShowChangedObjects->setChecked(false);
        dialog.cbShowEquivalentProperties->setChecked(false);
        // The group box is disabled, but setChecked() still works on a disabled button, where
        // click() would do nothing.
        dialog.groupByButtons->button(1)->setChecked(true);
        dialog.btnOk->click();
    });
    ASSERT_TRUE(shown);
    // Each option was flipped in the dialog, which leaves absent objects as the only one switched
    // on. That is why the view's flags come out as the single bit 4 below.
    EXPECT_FALSE(settings().getShowEquivalentObjects());
    EXPECT_FALSE(settings().getShowExtraObjects());
    EXPECT_TRUE(settings().getShowAbsentObjects());
    EXPECT_FALSE(settings().getShowChangedObjects());
    EXPECT_FALSE(settings().getShowEquivalentProperties());
    EXPECT_EQ(settings().getDeltaGroupBy(), 1);
    // OK applied them to the view.
    EXPECT_EQ(view->GetPresentationFlags(), 4);
    EXPECT_EQ(view->GetGroupBy(), 1);
}

TEST_F(DeltaPresentationTest, cancelSavesNothingAndAppliesNothing)
{
    // Three controls are moved away from the default settings before Cancel, so a value that
    // leaked into the settings or the view would show in the checks that follow.
    present([](TDeltaPresentation& dialog) {
        dialog.cbShowEquivalentObjects->setChecked(true);
        dialog.cbShowChangedObjects->setChecked(false);
        dialog.groupByButtons->button(0)->setChecked(true);
        dialog.btnCancel->click();
    });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(settings().getShowEquivalentObjects());
    EXPECT_TRUE(settings().getShowChangedObjects());
    EXPECT_EQ(settings().getDeltaGroupBy(), 1);
    // 30 is the default set of flags: extra, absent and changed objects plus equivalent
    // properties, without equivalent objects.
    EXPECT_EQ(view->GetPresentationFlags(), 30);

    // The next show loads the settings again, not what was cancelled.
    present([](TDeltaPresentation& dialog) {
        EXPECT_FALSE(dialog.cbShowEquivalentObjects->isChecked());
        EXPECT_TRUE(dialog.cbShowChangedObjects->isChecked());
        EXPECT_EQ(dialog.groupByButtons->checkedId(), 1);
        dialog.btnCancel->click();
    });
    EXPECT_TRUE(shown);
}

TEST_F(DeltaPresentationTest, aGroupingWithoutAnItemIsKeptAsItStands)
{
    // No button has the id 7, so the dialog has nothing to check for this stored value.
    settings().setDeltaGroupBy(7);
    present([](TDeltaPresentation& dialog) {
        // QButtonGroup returns -1 when no button is checked.
        EXPECT_EQ(dialog.groupByButtons->checkedId(), -1);
        dialog.cbShowEquivalentObjects->setChecked(true);
        dialog.btnOk->click();
    });
    EXPECT_TRUE(settings().getShowEquivalentObjects());
    // The other options are saved by OK, but the -1 of an empty choice must not overwrite the
    // stored 7.
    EXPECT_EQ(settings().getDeltaGroupBy(), 7);
}

TEST_F(DeltaPresentationTest, f1OpensTheDialogsHelpPageWhereverTheFocusIs)
{
    present([this](TDeltaPresentation& dialog) {
        dialog.cbShowExtraObjects->setFocus();
        // The focus widget can be null when the test's window is not the active one, so the key
        // then goes to the dialog itself.
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog, Qt::Key_F1);
        QTest::keyClick(dialog.btnOk, Qt::Key_F1);
        // Asking for help must leave the dialog open.
        EXPECT_TRUE(dialog.isVisible());
        dialog.btnCancel->click();
    });
    ASSERT_TRUE(shown);
    // One entry for each of the two key presses: the same page opens from a check box and from the
    // OK button.
    EXPECT_EQ(help->contexts, (std::vector<int>{74, 74}));
}

TEST_F(DeltaPresentationTest, isMadeOnceForTheProgramRun)
{
    // The addresses are kept only to be compared after the dialogs have closed; nothing is read
    // through them.
    TDeltaPresentation* first = nullptr;
    present([&first](TDeltaPresentation& dialog) {
        first = &dialog;
        dialog.btnCancel->click();
    });
    TDeltaPresentation* second = nullptr;
    present([&second](TDeltaPresentation& dialog) {
        second = &dialog;
        dialog.btnCancel->click();
    });
    // Without this check two dialogs that never appeared would leave two null pointers, which also
    // compare equal.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace orvo::test
