// The connect dialog against the bundled demo database, shown without a modal loop.
#include "MainWindowFixture.h"

#include "app/ConnectThread.h"
#include "app/QtMessageService.h"
#include "app/TConnectForm.h"
#include "app/TLogWindow.h"
#include "app/TLoginHistory.h"
#include "app/TLoginRecord.h"
#include "oraemu/TestHookApi.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

namespace {

using orvo::MessageType;
using orvo::TConnectForm;
using orvo::test::MainWindowFixture;

/// A test function of the emulator beside the program, the library the driver loads.
template <typename Fn> Fn emulatorFunction(const char* name)
{
    // Loaded on the first call and kept open. Each function type has its own copy of this static,
    // but dlopen gives the same loaded library for the same file, so the hooks share one state.
    static void* const handle = [] {
        // The link gives the program's real path, so the library is found whatever the working
        // directory is.
        const auto library = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "liboraemu.so";
        return dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    }();
    // Null when the library or the symbol is missing, so callers check before they call. The cast
    // is unchecked: Fn must match the declaration in TestHookApi.h.
    return handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
}

/// Holds every logon for a while, for as long as the object lives.
class SlowLogons {
public:
    explicit SlowLogons(int milliseconds)
    {
        // A missing hook leaves the object without effect; ok() tells the test so.
        setDelay_ = emulatorFunction<OraemuSetLogonDelayFn>("oraemuSetLogonDelay");
        if (setDelay_)
            setDelay_(milliseconds);
    }
    ~SlowLogons()
    {
        // Sets the delay back to zero, not to an earlier value, so two of these objects must not
        // overlap.
        if (setDelay_)
            setDelay_(0);
    }
    // Tests assert this first: without the delay a logon could be over before the test has
    // cancelled or closed anything.
    bool ok() const { return setDelay_ != nullptr; }

private:
    OraemuSetLogonDelayFn setDelay_ = nullptr;
};

/// Calls of the emulator's entry point `name` in this process, -1 when it cannot tell.
long long emulatorCalls(const char* name)
{
    // The lookup runs on each call, and the figure covers the whole process, not one test.
    const auto count = emulatorFunction<OraemuCallCountFn>("oraemuCallCount");
    return count ? count(name) : -1;
}

/// Logons minus logoffs in the emulator since the process started, failed logons included: an earlier test of the
/// process may have left some, so a test compares with the figure it began with.
long long openEmulatorSessions()
{
    // With 5 logons and 3 logoffs the figure is 2. A test that leaves nothing open ends with the
    // figure it began with.
    return emulatorCalls("orlon") - emulatorCalls("ologof");
}

/// Waits until the emulator has entered more logons than `before`, the logon delay then running.
bool waitForLogonsBeyond(long long before)
{
    // Events are processed while waiting, so the dialog stays alive. If the counter is missing,
    // both figures are -1, the condition stays false and the wait ends with false after 20
    // seconds.
    return QTest::qWaitFor([before] { return emulatorCalls("orlon") > before; }, 20000);
}

// Fixture that drives the connect dialog without a modal loop. The usual path is open(),
// connectWith() and then waitIdle(), which lets the worker finish and its result reach the dialog;
// after that the sessions, messages and fields can be checked.
class ConnectForm : public MainWindowFixture {
protected:
    // Makes the dialog on the first call and shows the same object again on later ones, so a test
    // can see what a second show resets. The reference is valid until context.connectForm is
    // reset.
    TConnectForm& open()
    {
        if (!context.connectForm)
            context.connectForm = std::make_unique<TConnectForm>(context, window);
        TConnectForm& form = *context.connectForm;
        form.show();
        QApplication::processEvents();
        return form;
    }
    /// Types into the fields and presses OK.
    void connectWith(TConnectForm& form, const QString& user, const QString& password, const QString& database)
    {
        // The fields are overwritten even with empty text, so nothing from an earlier attempt is
        // left. The click returns while the logon still runs; validation messages, in contrast,
        // are raised within it.
        form.edUsername->setText(user);
        form.edPassword->setText(password);
        form.cbDSN->setEditText(database);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
    }
    // Waits for the worker threads and not for IsConnecting(), because a cancelled attempt stops
    // connecting at once while its thread is still in the logon.
    static bool waitIdle(TConnectForm& form)
    {
        return QTest::qWaitFor([&form] { return form.RunningThreadCount() == 0; }, 20000);
    }
    // The top level holds the databases; the users are their children and are not listed here.
    QStringList topNodes(TConnectForm& form) const
    {
        QStringList texts;
        for (int i = 0; i < form.tvHistory->topLevelItemCount(); ++i)
            texts << form.tvHistory->topLevelItem(i)->text(0);
        return texts;
    }
    std::wstring currentLabel() const { return context.databaseSessions->GetCurrentSessionLabel(); }
};

TEST_F(ConnectForm, demoWithAnEmptyDatabaseConnectsAndBecomesCurrent)
{
    TConnectForm& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Open New Connection"));
    EXPECT_EQ(form.focusWidget(), form.edUsername);
    EXPECT_EQ(form.edPassword->echoMode(), QLineEdit::Password);
    // User and password are typed into one field. The dialog must split "DEMO/demo" into DEMO and
    // demo, which is checked once the logon is done.
    connectWith(form, QStringLiteral("DEMO/demo"), QString(), QString());
    // While the logon runs, OK and the user field are locked and Cancel stays usable.
    EXPECT_TRUE(form.IsConnecting());
    EXPECT_FALSE(form.btnOk->isEnabled());
    EXPECT_FALSE(form.edUsername->isEnabled());
    EXPECT_TRUE(form.btnCancel->isEnabled());
    EXPECT_FALSE(
        orvo::test::saveScreenshot(form, QStringLiteral("connect-dialog"), QStringLiteral("connecting")).isEmpty());
    ASSERT_TRUE(waitIdle(form));

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 1);
    EXPECT_EQ(currentLabel(), L"DEMO");
    EXPECT_EQ(form.edUsername->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(form.edPassword->text(), QStringLiteral("demo"));
    EXPECT_EQ(form.edPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(messages->shown().empty());

    // The same dialog is shown again: the login must now be in the history, under "<default>"
    // because its database was empty, and the user and password fields must be blank.
    open();
    EXPECT_EQ(topNodes(form), QStringList{QStringLiteral("<default>")});
    ASSERT_EQ(form.tvHistory->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(form.tvHistory->topLevelItem(0)->child(0)->text(0), QStringLiteral("DEMO"));
    EXPECT_TRUE(form.edUsername->text().isEmpty());
    EXPECT_TRUE(form.edPassword->text().isEmpty());
    form.close();
}

TEST_F(ConnectForm, theConnectActionOpensTheDialogAndConnects)
{
    // The dialog is modal here; a timer drives it, and a second one ends it should the first fail.
    QTimer::singleShot(0, [this] {
        // Runs inside the modal loop of ConnectSession(), by which time the dialog must exist in
        // the context.
        TConnectForm* form = context.connectForm.get();
        ASSERT_NE(form, nullptr);
        form->edUsername->setText(QStringLiteral("DEMO/demo"));
        QTest::mouseClick(form->btnOk, Qt::LeftButton);
    });
    // Rejecting the dialog ends its loop, so a failure shows up as a failed test and not as one
    // that hangs.
    QTimer::singleShot(20000, [this] {
        if (context.connectForm)
            context.connectForm->done(QDialog::Rejected);
    });
    EXPECT_TRUE(window->ConnectSession());
    EXPECT_EQ(currentLabel(), L"DEMO");
    EXPECT_EQ(window->sbPanel0->text(), QStringLiteral(" DEMO"));
}

TEST_F(ConnectForm, wrongPasswordShowsTheErrorAndASecondAttemptSucceeds)
{
    TConnectForm& form = open();
    // Set up before the attempt, as the error box is raised while waitIdle() processes events.
    messages->expect(orvo::mbOK);
    connectWith(form, QStringLiteral("DEMO"), QStringLiteral("wrong"), QString());
    ASSERT_TRUE(waitIdle(form));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Error);
    EXPECT_NE(messages->shown()[0].text.find(L"ORA-01017"), std::wstring::npos);
    EXPECT_EQ(messages->shown()[0].buttons, orvo::mbOK);
    EXPECT_EQ(messages->shown()[0].helpContext, 28440);
    // The password must not appear in the error text.
    EXPECT_EQ(messages->shown()[0].text.find(L"wrong"), std::wstring::npos);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.btnOk->isEnabled());
    // After a failure the dialog stays open with the entries kept and the focus on Cancel.
    EXPECT_EQ(form.focusWidget(), form.btnCancel);
    EXPECT_EQ(form.edUsername->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(form.edPassword->text(), QStringLiteral("wrong"));
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 0);

    // Only the password is corrected; the user name must still be in place for this attempt to
    // succeed.
    form.edPassword->setText(QStringLiteral("demo"));
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    ASSERT_TRUE(waitIdle(form));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(currentLabel(), L"DEMO");
}

TEST_F(ConnectForm, anUnknownDemoDatabaseShowsTheWholeResolveError)
{
    // Replaces the recording message service with the real one, so that a real box is laid out and
    // can be measured. Its text is therefore read from the box and not from messages.
    context.messages = std::make_unique<orvo::QtMessageService>(*help);
    TConnectForm& form = open();
    QString shown;
    // The box is modal; a timer reads it, takes its picture and closes it.
    QTimer poll;
    // A repeating timer, because the moment the box appears depends on the worker; ticks before
    // that find no message box and return.
    QObject::connect(&poll, &QTimer::timeout, [&shown, &poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped before the box is handled, so that no further tick takes the same box again if
        // events are processed below.
        poll.stop();
        shown = box->text();
        EXPECT_FALSE(
            orvo::test::saveScreenshot(*box, QStringLiteral("connect-dialog"), QStringLiteral("unknown-database"))
                .isEmpty());
        // The label is as high as its wrapped text, so that no line of it is cut.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        box->accept();
    });
    poll.start(20);
    connectWith(form, QStringLiteral("DEMO/demo"), QString(), QStringLiteral("nosuchdb"));
    ASSERT_TRUE(waitIdle(form));
    // The thread may have ended before the box was read, so the text is waited for on its own.
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, 20000));
    // The start stops short of the path of the names file, which depends on the machine. The
    // closing bracket checked next shows that the end of the message was not cut off.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified "
                                                "(no database \"nosuchdb\" in ")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QLatin1Char(')'))) << shown.toStdString();
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 0);
    EXPECT_TRUE(form.isVisible());
    form.close();
}

TEST_F(ConnectForm, cancelDuringASlowLogonDropsTheResultAndClosesTheConnection)
{
    // The delay leaves time to cancel while the logon is under way.
    SlowLogons slow(800);
    ASSERT_TRUE(slow.ok());
    // Both figures are taken before the attempt, as the counters run on through the whole process.
    const long long sessionsBefore = openEmulatorSessions();
    const long long logonsBefore = emulatorCalls("orlon");
    TConnectForm& form = open();
    connectWith(form, QStringLiteral("DEMO/demo"), QString(), QString());
    // Makes sure that the worker is inside the logon. A cancel before that point would test a
    // different path.
    ASSERT_TRUE(waitForLogonsBeyond(logonsBefore));
    ASSERT_TRUE(form.IsConnecting());
    // Cancel frees the dialog at once, but the logon itself runs on: IsConnecting() is false while
    // one thread is still counted.
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(form.IsConnecting());
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.RunningThreadCount(), 1);
    ASSERT_TRUE(waitIdle(form));
    // Delivers anything the worker may still have queued, so that a late result would show up as a
    // session in the next check.
    QApplication::processEvents();
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 0);
    // The late connection must have been logged off again, or the figure would be one higher than
    // at the start.
    EXPECT_EQ(openEmulatorSessions(), sessionsBefore);
    EXPECT_TRUE(form.isVisible());
    form.close();
}

TEST_F(ConnectForm, closingThroughTheTitleBarDuringASlowLogonStillAddsTheSession)
{
    SlowLogons slow(500);
    ASSERT_TRUE(slow.ok());
    const long long logonsBefore = emulatorCalls("orlon");
    TConnectForm& form = open();
    connectWith(form, QStringLiteral("DEMO/demo"), QString(), QString());
    ASSERT_TRUE(waitForLogonsBeyond(logonsBefore));
    ASSERT_TRUE(form.IsConnecting());
    // Closing is not cancelling: the dialog is hidden, the attempt goes on and its session becomes
    // current. The cancel test above expects the opposite result for the session.
    form.close();
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(waitIdle(form));
    EXPECT_EQ(currentLabel(), L"DEMO");
}

TEST_F(ConnectForm, twoDialogsConnectingAtOnceBeforeTheDriverExistsBothSucceed)
{
    // The delay makes the two logons overlap.
    SlowLogons slow(300);
    ASSERT_TRUE(slow.ok());
    TConnectForm& first = open();
    // A separate local object, since open() would give back the first dialog.
    TConnectForm second(context, window);
    second.show();
    QApplication::processEvents();
    connectWith(first, QStringLiteral("DEMO/demo"), QString(), QString());
    connectWith(second, QStringLiteral("DEMO/demo"), QString(), QString());
    // Events of both dialogs are processed during this wait, so the second may already be idle
    // when its own wait begins.
    ASSERT_TRUE(waitIdle(first));
    ASSERT_TRUE(waitIdle(second));
    EXPECT_EQ(first.result(), QDialog::Accepted);
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(context.databaseSessions->GetSessionCount(), 2);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(ConnectForm, showVerifyOfOraConfigWritesTheCheckToTheMessageWindow)
{
    QTemporaryDir admin;
    ASSERT_TRUE(admin.isValid());
    const std::wstring folder = admin.path().toStdWString();
    std::ofstream(std::filesystem::path(admin.path().toStdString()) / "tnsnames.ora")
        << "ZED =\n  (DESCRIPTION=)\nALPHA.WORLD=(DESCRIPTION=)\n";
    // Has to be set before open(), because the check is made when the dialog is shown.
    context.settings->setShowVerifyOfOraConfig(true);
    environment->variables[L"TNS_ADMIN"] = folder;
    files->folders.insert(folder);
    files->files[folder + L"/tnsnames.ora"];

    TConnectForm& form = open();
    ASSERT_NE(context.logWindow, nullptr);
    EXPECT_TRUE(context.logWindow->isVisible());
    // The report is compared as a whole, so its wording, spelling and line breaks are all fixed
    // here. It lists the entries in the order of the file, ZED first.
    EXPECT_EQ(context.logWindow->memLog->toPlainText().toStdWString(),
              L"\nVerifying the installation of the Oracle Net client:\n\n"
              L"Client DLL (\"libclntsh.so\") not found in ORACLE_HOME/lib or LD_LIBRARY_PATH.\n"
              L"Client DLL (\"/opt/orvo/liboraemu.so\") exists.\n"
              L"Enviroment variable TNS_ADMIN = \"" +
                  folder +
                  L"\".\n"
                  L"Oracle Network Admin folder (\"" +
                  folder +
                  L"\") exists!\n"
                  L"TNSNAMES file (\"" +
                  folder +
                  L"/tnsnames.ora\") exists!\n"
                  L"Reading entries.\n"
                  L". network service name = \"ZED\"\n"
                  L". network service name = \"ALPHA.WORLD\"\n"
                  L"[ 2 entries found ]");
    // The drop-down list has its own order: ALPHA.WORLD comes first, although it is second in the
    // file.
    ASSERT_EQ(form.cbDSN->count(), 2);
    EXPECT_EQ(form.cbDSN->itemText(0), QStringLiteral("ALPHA.WORLD"));
    EXPECT_FALSE(
        orvo::test::saveScreenshot(*context.logWindow, QStringLiteral("message-window"), QStringLiteral("client-check"))
            .isEmpty());

    // Once per dialog: a second show adds nothing.
    form.close();
    // Emptied so that whatever a second check wrote would be seen.
    context.logWindow->memLog->clear();
    open();
    QApplication::processEvents();
    EXPECT_TRUE(context.logWindow->memLog->toPlainText().isEmpty());
    form.close();
}

// A pasted text with line breaks stays on one line, so that no line of it reaches the settings file.
TEST_F(ConnectForm, aPastedDatabaseStaysOnOneLine)
{
    TConnectForm& form = open();
    QApplication::clipboard()->setText(QStringLiteral("ORCL\n[Zip]\r\nUnzipToMemMaxSize=1"));
    // Pasted through the line edit, as a user would do it, since setting the text directly would
    // not go through the paste. Both "\n" and "\r\n" must become a single space.
    form.cbDSN->lineEdit()->clear();
    form.cbDSN->lineEdit()->paste();
    EXPECT_EQ(form.cbDSN->currentText(), QStringLiteral("ORCL [Zip] UnzipToMemMaxSize=1"));
    form.close();
}

TEST_F(ConnectForm, validationStopsBeforeConnecting)
{
    TConnectForm& form = open();
    // One reply for each of the two attempts. An empty user field and one of blanks alone are
    // refused with different messages.
    messages->expect(orvo::mbOK);
    messages->expect(orvo::mbOK);
    connectWith(form, QString(), QString(), QString());
    connectWith(form, QStringLiteral("   "), QString(), QString());
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[0].text, L"Username must be entered");
    EXPECT_EQ(messages->shown()[1].text, L"Username not specified in connection string");
    EXPECT_FALSE(form.IsConnecting());
    EXPECT_EQ(form.focusWidget(), form.edUsername);

    // Declining the database question keeps the password already taken from the user field.
    messages->expect(orvo::mbCancel);
    // The user field names the database "other" while the database field says "typed", so the
    // dialog must ask. After Cancel the user and database fields stay as typed, and no attempt is
    // started.
    connectWith(form, QStringLiteral("DEMO/demo@other"), QString(), QStringLiteral("typed"));
    ASSERT_EQ(messages->shown().size(), 3u);
    EXPECT_EQ(messages->shown()[2].type, MessageType::Confirmation);
    EXPECT_EQ(messages->shown()[2].text, L"You have specified a database in both the Username and Database fields.  "
                                         L"Use the value in the Username field?");
    EXPECT_EQ(form.edPassword->text(), QStringLiteral("demo"));
    EXPECT_EQ(form.cbDSN->currentText(), QStringLiteral("typed"));
    EXPECT_EQ(form.edUsername->text(), QStringLiteral("DEMO/demo@other"));
    EXPECT_EQ(form.focusWidget(), form.edUsername);
    EXPECT_FALSE(form.IsConnecting());
    form.close();
}

TEST_F(ConnectForm, historyGroupsDatabasesAndFillsTheFields)
{
    // The records are written straight into the history, so no logon is needed. An empty database
    // is grouped under "<default>", and an empty password counts as not recorded.
    orvo::TLoginHistory& logins = *context.databaseSessions->GetLoginHistory();
    logins.RecordLogin(L"", L"DEMO", L"secret");
    logins.RecordLogin(L"", L"HR", L"");
    logins.RecordLogin(L"ORCL", L"SCOTT", L"");
    TConnectForm& form = open();
    form.tvHistory->expandAll();
    EXPECT_EQ(topNodes(form), (QStringList{QStringLiteral("<default>"), QStringLiteral("ORCL")}));
    EXPECT_GE(form.cbDSN->findText(QStringLiteral("ORCL")), 0);
    EXPECT_FALSE(
        orvo::test::saveScreenshot(form, QStringLiteral("connect-dialog"), QStringLiteral("history-shown")).isEmpty());

    // DEMO is the first child of the default group and HR the second. The handler is called
    // directly and works on the current item, which has to be set first.
    QTreeWidgetItem* demo = form.tvHistory->topLevelItem(0)->child(0);
    form.tvHistory->setCurrentItem(demo);
    form.tvHistoryClick();
    EXPECT_EQ(form.edUsername->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(form.edPassword->text(), QStringLiteral("secret"));
    EXPECT_TRUE(form.cbDSN->currentText().isEmpty());

    // A database node fills the database field alone and clears the user and password left by the
    // click before.
    form.tvHistory->setCurrentItem(form.tvHistory->topLevelItem(1));
    form.tvHistoryClick();
    EXPECT_EQ(form.cbDSN->currentText(), QStringLiteral("ORCL"));
    EXPECT_TRUE(form.edUsername->text().isEmpty());
    EXPECT_TRUE(form.edPassword->text().isEmpty());

    messages->expect(orvo::mbOK);
    messages->expect(orvo::mbOK);
    form.tvHistory->setCurrentItem(demo);
    form.miPropertiesClick();
    form.tvHistory->setCurrentItem(form.tvHistory->topLevelItem(0)->child(1));
    form.miPropertiesClick();
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[0].type, MessageType::Information);
    EXPECT_NE(messages->shown()[0].text.find(L"\nPassword: recorded\n"), std::wstring::npos);
    // The box tells that a password is recorded but must not show it.
    EXPECT_EQ(messages->shown()[0].text.find(L"secret"), std::wstring::npos);
    EXPECT_NE(messages->shown()[1].text.find(L"\nPassword: not recorded\n"), std::wstring::npos);
    // Recording the login is enough to count as an open connection: HR shows 1 although this test
    // opened no session.
    EXPECT_NE(messages->shown()[1].text.find(L"\n [ 1 open connections ]"), std::wstring::npos);
    form.close();
}

TEST_F(ConnectForm, deleteKeepsRecordsInUse)
{
    // The open session keeps its login record in use, which is what must protect it from both ways
    // of deleting below.
    addSession(L"DEMO", L"demo");
    TConnectForm& form = open();
    ASSERT_EQ(form.tvHistory->topLevelItemCount(), 1);
    messages->expect(orvo::mbOK);
    // The database node is selected, not the user under it; its one record is in use, so the node
    // must remain.
    form.tvHistory->setCurrentItem(form.tvHistory->topLevelItem(0));
    form.miDeleteClick();
    EXPECT_EQ(form.tvHistory->topLevelItemCount(), 1);
    EXPECT_EQ(context.databaseSessions->GetLoginHistory()->GetCount(), 1);
    // The question is answered with OK, so the record is kept because it is in use and not because
    // the user declined.
    messages->expect(orvo::mbOK);
    form.miDeleteAllClick();
    EXPECT_EQ(context.databaseSessions->GetLoginHistory()->GetCount(), 1);
    EXPECT_EQ(messages->shown()[1].text, L"Are you sure you wish to erase ALL login history?");
    form.close();
}

TEST_F(ConnectForm, hiddenHistoryIsRememberedAndFixesTheSize)
{
    TConnectForm& form = open();
    ASSERT_TRUE(form.IsHistoryVisible());
    QTest::mouseClick(form.btnHideHistory, Qt::LeftButton);
    EXPECT_FALSE(form.IsHistoryVisible());
    EXPECT_TRUE(form.btnShowHistory->isVisible());
    // Equal minimum and maximum sizes mean that the dialog cannot be resized while the history is
    // hidden.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(
        orvo::test::saveScreenshot(form, QStringLiteral("connect-dialog"), QStringLiteral("collapsed")).isEmpty());
    form.close();
    // Destroys the dialog, so the next open() builds a new one that has to take its state from the
    // settings. The reference form must not be used from here on.
    context.connectForm.reset();
    // The default passed is true, so false can only come from a stored value.
    EXPECT_FALSE(context.settings->readComponentFlag(L"ConnectForm", L"HistoryVisible", true));

    TConnectForm& again = open();
    EXPECT_FALSE(again.IsHistoryVisible());
    EXPECT_EQ(again.minimumSize(), again.maximumSize());
    QTest::mouseClick(again.btnShowHistory, Qt::LeftButton);
    EXPECT_TRUE(again.IsHistoryVisible());
    again.close();
}

} // namespace
