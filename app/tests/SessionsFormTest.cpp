// The "Select Session" dialog over real sessions on the demo database.
#include "MainWindowFixture.h"

#include "app/TConnectForm.h"
#include "app/TSessionsForm.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using orvo::test::MainWindowFixture;

class SessionsForm : public MainWindowFixture {
protected:
    // The context owns the form, and a second call replaces the first form. Running the pending
    // events completes the showing, so that the line rectangles used by lineCentre are laid out.
    orvo::TSessionsForm& open()
    {
        context.sessionsForm = std::make_unique<orvo::TSessionsForm>(context, *window);
        orvo::TSessionsForm& form = *context.sessionsForm;
        form.show();
        QApplication::processEvents();
        return form;
    }
    // The point is in viewport coordinates, so clicks must go to lbSessions->viewport(). The row
    // must exist.
    QPoint lineCentre(orvo::TSessionsForm& form, int row) const
    {
        return form.lbSessions->visualItemRect(form.lbSessions->item(row)).center();
    }
    QStringList lines(orvo::TSessionsForm& form) const
    {
        QStringList texts;
        for (int i = 0; i < form.lbSessions->count(); ++i)
            texts << form.lbSessions->item(i)->text();
        return texts;
    }
};

TEST_F(SessionsForm, clickingALineMakesItCurrentAtOnceAndEscapeKeepsIt)
{
    orvo::ora::OraSession* demo = addSession(L"DEMO", L"demo");
    addSession(L"HR", L"hr");
    orvo::TSessionsForm& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select Session"));
    EXPECT_EQ(form.size(), QSize(387, 229));
    EXPECT_EQ(lines(form), (QStringList{QStringLiteral("DEMO"), QStringLiteral("HR")}));
    // The session added last is the current one, hence row 1.
    EXPECT_EQ(form.lbSessions->currentRow(), 1);
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.btnOK);
    EXPECT_FALSE(orvo::test::saveScreenshot(form, QStringLiteral("sessions-dialog"), QStringLiteral("sessions-dialog"))
                     .isEmpty());

    QTest::mouseClick(form.lbSessions->viewport(), Qt::LeftButton, {}, lineCentre(form, 0));
    // The click alone switches the session; OK was not pressed.
    EXPECT_EQ(context.databaseSessions->GetCurrentSession(), demo);
    EXPECT_EQ(window->sbPanel0->text(), QStringLiteral(" DEMO"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Escape closes with 1, the value of QDialog::Accepted, because the choice has already taken
    // effect.
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(context.databaseSessions->GetCurrentSession(), demo);
}

TEST_F(SessionsForm, rightClickThenCloseClosesTheLineUnderThePointer)
{
    orvo::ora::OraSession* demo = addSession(L"DEMO", L"demo");
    orvo::ora::OraSession* hr = addSession(L"HR", L"hr");
    orvo::TSessionsForm& form = open();
    // HR is current here, so the test closes a session other than the current one.
    ASSERT_EQ(context.databaseSessions->GetCurrentSession(), hr);
    QTest::mouseClick(form.lbSessions->viewport(), Qt::RightButton, {}, lineCentre(form, 0));
    // The right click has to move the selection first, as the close item works on the selected
    // line.
    EXPECT_EQ(form.lbSessions->currentRow(), 0);
    form.PopupMenu2Popup();
    ASSERT_TRUE(form.miCloseSession->isEnabled());
    // Queued before the trigger, because the question is asked and answered inside it.
    messages->expect(orvo::mbOK);
    form.miCloseSession->trigger();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Close session DEMO?");
    ASSERT_EQ(context.databaseSessions->GetSessionCount(), 1);
    EXPECT_EQ(context.databaseSessions->GetSession(0), hr);
    // After the close demo serves only as an address to compare and is not dereferenced.
    EXPECT_NE(context.databaseSessions->GetSession(0), demo);
    EXPECT_EQ(lines(form), QStringList{QStringLiteral("HR")});

    // No right click comes before this close; it takes the one line left. With the list then
    // empty, OK goes off and the focus moves to New.
    messages->expect(orvo::mbOK);
    form.miCloseSession->trigger();
    EXPECT_EQ(form.lbSessions->count(), 0);
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.btnNew);
}

TEST_F(SessionsForm, withoutSessionsTheListIsEmptyAndTheCloseItemsAreOff)
{
    orvo::TSessionsForm& form = open();
    EXPECT_EQ(form.lbSessions->count(), 0);
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.btnNew);
    form.PopupMenu2Popup();
    EXPECT_FALSE(form.miCloseSession->isEnabled());
    EXPECT_FALSE(form.miCloseAllSessions->isEnabled());
    EXPECT_TRUE(form.NewSession1->isEnabled());
    // New opens the modal connect dialog; a timer connects, a second one ends it should that fail.
    QTimer::singleShot(0, [this] {
        // Inside a lambda a failed assertion leaves only the lambda. The dialog would stay open,
        // and the second timer would end it.
        ASSERT_TRUE(context.connectForm);
        // The user name field takes name and password together, divided by a slash.
        context.connectForm->edUsername->setText(QStringLiteral("DEMO/demo"));
        context.connectForm->btnOk->click();
    });
    // Without this limit of 20 seconds a failed connect would leave the modal dialog open and the
    // click below would never return.
    QTimer::singleShot(20000, [this] {
        if (context.connectForm)
            context.connectForm->done(QDialog::Rejected);
    });
    // Returns only when the connect dialog has closed, so both timers must be set before it.
    form.btnNew->click();
    EXPECT_EQ(lines(form), QStringList{QStringLiteral("DEMO")});
}

TEST_F(SessionsForm, closeAllCancelledKeepsTheListAndOkEmptiesIt)
{
    addSession(L"DEMO", L"demo");
    addSession(L"HR", L"hr");
    orvo::TSessionsForm& form = open();
    // Each trigger asks once and uses up one answer, so the second attempt needs its own.
    messages->expect(orvo::mbCancel);
    form.miCloseAllSessions->trigger();
    EXPECT_EQ(form.lbSessions->count(), 2);
    messages->expect(orvo::mbOK);
    form.miCloseAllSessions->trigger();
    // The last message belongs to the second attempt; the cancelled one asked before it.
    EXPECT_EQ(messages->shown().back().text, L"Close ALL sessions?");
    EXPECT_EQ(form.lbSessions->count(), 0);
    EXPECT_FALSE(form.btnOK->isEnabled());
}

} // namespace
