// The message box's Help button, and F1, open the help and leave the box open; the help opens its pages.
#include "app/QtHelpService.h"
#include "app/QtMessageService.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Tests the real message box and help services, with help calls and opened pages recorded instead
// of carried out. Showing a message blocks in a modal loop, so each message test starts a
// repeating timer first; its handler waits until a box is active, inspects it, presses something
// and closes it. The handler has to close the box, or the call would not return. What it saw is
// passed out through captured variables and checked afterwards. The help tests check how contexts
// and topics become page addresses, which lines of the map count, and how a failed opening is
// reported.
QAbstractButton* buttonOf(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

TEST(QtMessageService, helpOpensTheContextAndTheBoxStaysUntilAnotherButtonIsPressed)
{
    orvo::test::FakeHelpService help;
    orvo::QtMessageService messages(help);
    bool stayedOpen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer can fire before the box is up; such a tick does nothing and the next one tries
        // again.
        if (box == nullptr)
            return;
        // Stopped before anything else, because processEvents() below would otherwise let the
        // timer run this handler again.
        timer.stop();
        QAbstractButton* helpButton = buttonOf(*box, QStringLiteral("Help"));
        QAbstractButton* cancel = buttonOf(*box, QStringLiteral("Cancel"));
        ASSERT_NE(helpButton, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(buttonOf(*box, QStringLiteral("OK")) != nullptr, true);
        helpButton->click();
        QApplication::processEvents();
        // Read after the click has been processed, when a Help button that closed the box would
        // already show.
        stayedOpen = box->isVisible();
        orvo::test::saveScreenshot(*box, QStringLiteral("message-box"), QStringLiteral("error-message"));
        cancel->click();
    });
    timer.start(10);
    const orvo::MessageButton answer =
        messages.show(orvo::MessageType::Error, L"Unable to open file \"/x/orvo.log\" for output: No such file",
                      orvo::mbOK | orvo::mbCancel | orvo::mbHelp, orvo::HelpContext(501));
    // The answer has to be the button that closed the box, although Help was pressed before it.
    EXPECT_EQ(answer, orvo::mbCancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(help.contexts, std::vector<int>{501});
}

// F1 opens the help only if the box has a Help button: the first two cases expect context 521,
// while okOnly expects no call although it passes the same context.
TEST(QtMessageService, f1OpensTheHelpOfABoxWithAHelpButtonAndTheBoxStays)
{
    struct Case {
        const char* name;
        unsigned buttons;
        std::vector<int> opened;
    };
    const Case cases[] = {
        {"okAndHelp", orvo::mbOK | orvo::mbHelp, {521}},
        {"yesNoAndHelp", orvo::mbYes | orvo::mbNo | orvo::mbHelp, {521}},
        {"okOnly", orvo::mbOK, {}},
    };
    for (const Case& test : cases) {
        orvo::test::FakeHelpService help;
        orvo::QtMessageService messages(help);
        bool stayedOpen = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            timer.stop();
            // Wherever the focus is in the box: on its default button.
            QWidget* focused = QApplication::focusWidget();
            // Sent to the focused widget, as a real key press would be. If the platform gave the
            // box no focus, the box itself receives it.
            QTest::keyClick(focused != nullptr && focused->window() == box ? focused : box, Qt::Key_F1);
            QApplication::processEvents();
            stayedOpen = box->isVisible();
            if (test.opened.size() == 1)
                orvo::test::saveScreenshot(*box, QStringLiteral("message-box"), QStringLiteral("after-f1"));
            // Closes the box without pressing a button; the answer is not examined in this test.
            box->done(0);
        });
        timer.start(10);
        messages.show(orvo::MessageType::Error, L"Error creating XML file \"/ro/x.snp\".", test.buttons,
                      orvo::HelpContext(521));
        EXPECT_TRUE(stayedOpen) << test.name;
        EXPECT_EQ(help.contexts, test.opened) << test.name;
    }
}

// Escape must choose a real answer and not Help: Cancel if there is one, No in a yes/no box, and
// OK if that is the only other button.
TEST(QtMessageService, escapeAnswersAsTheBoxsCancelOrOkButtonBesideHelp)
{
    struct Case {
        const char* name;
        unsigned buttons;
        orvo::MessageButton answer;
    };
    const Case cases[] = {
        {"okAndHelp", orvo::mbOK | orvo::mbHelp, orvo::mbOK},
        {"okCancelAndHelp", orvo::mbOK | orvo::mbCancel | orvo::mbHelp, orvo::mbCancel},
        {"yesNoAndHelp", orvo::mbYes | orvo::mbNo | orvo::mbHelp, orvo::mbNo},
    };
    for (const Case& test : cases) {
        orvo::test::FakeHelpService help;
        orvo::QtMessageService messages(help);
        bool stayedOpen = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            timer.stop();
            QTest::keyClick(box, Qt::Key_Escape);
            stayedOpen = box->isVisible();
            // Reached only if Escape failed. Closing the box here lets the test fail with a
            // message instead of hanging in the modal loop.
            if (stayedOpen)
                box->done(0);
        });
        timer.start(10);
        const orvo::MessageButton answer = messages.show(
            orvo::MessageType::Error, L"Error creating XML file \"/ro/x.snp\".", test.buttons, orvo::HelpContext(521));
        EXPECT_FALSE(stayedOpen) << test.name;
        EXPECT_EQ(answer, test.answer) << test.name;
        EXPECT_TRUE(help.contexts.empty()) << test.name;
    }
}

// A tag-like name in a message is shown as its characters, never as markup.
TEST(QtMessageService, showsItsTextAsPlainText)
{
    orvo::test::FakeHelpService help;
    orvo::QtMessageService messages(help);
    // Starts with a value other than the expected one, so the check also fails if the handler did
    // not run.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        timer.stop();
        format = box->textFormat();
        shown = box->text();
        orvo::test::saveScreenshot(*box, QStringLiteral("ui-01"), QStringLiteral("plain-text-message"));
        box->done(0);
    });
    timer.start(10);
    messages.show(orvo::MessageType::Warning, L"<b>x</b> <img src=\"y.png\"> is not valid.", orvo::mbOK,
                  orvo::HelpContext());
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QStringLiteral("<b>x</b> <img src=\"y.png\"> is not valid."));
}

// Every line of a message is seen whole: a long path is never cut at the box's edge or below it.
TEST(QtMessageService, sizesTheBoxToItsText)
{
    struct Case {
        const char* name;
        std::wstring text;
    };
    // A long path without spaces, which offers word wrapping few places to break and so tests the
    // width of the box.
    const std::wstring home = L"/home/user/projects/orvo-release-candidate/build/release/app/oraemu-home";
    const Case cases[] = {
        {"unresolvedName", L"ORA-12154: TNS:could not resolve the connect identifier specified (no database "
                           L"\"nosuchdb\" in " +
                               home + L")"},
        {"longPathAlone", L"Unable to create the folder \"" + home + home + L"/ddl\":\nPermission denied"},
        {"filesReplaced", L"These files already exist:\n    " + home + L"/nightly.par\n    " + home +
                              L"/nightly.sh\nDo you want to replace them?"},
    };
    orvo::test::FakeHelpService help;
    orvo::QtMessageService messages(help);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Without this flag the test would pass even if the handler had never measured a box.
        bool checked = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            timer.stop();
            // Lets the layout settle, since the label's size is only meaningful after that.
            QApplication::processEvents();
            // Qt's own object name for the label with the message text; the box offers no public
            // access to it.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QFontMetrics metrics(label->font());
            // Measures the text wrapped at the label's actual width, with a height limit of 1 <<
            // 20 (1048576) pixels that no message reaches. The result is the space the text needs:
            // too high means lines are cut off below, too wide means a word sticks out.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.width(), label->width());
            EXPECT_LE(needed.height(), label->height());
            // The label's geometry is relative to the box, so its right and bottom edges can be
            // compared with the box's own size.
            EXPECT_LE(label->geometry().right(), box->width());
            EXPECT_LE(label->geometry().bottom(), box->height());
            orvo::test::saveScreenshot(*box, QStringLiteral("message-box"), QString::fromLatin1(test.name));
            checked = true;
            box->done(0);
        });
        timer.start(10);
        messages.show(orvo::MessageType::Error, test.text, orvo::mbOK | orvo::mbHelp, orvo::HelpContext(306));
        EXPECT_TRUE(checked);
    }
}

// A mapped context opens its page with an anchor made from the number, so 501 gives
// messages.htm#context-501. An unmapped one, such as 77, opens the contents page without an
// anchor.
TEST(QtHelpService, opensTheMappedPageAtTheContextsAnchorAndTheContentsOtherwise)
{
    const QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("help")));
    QFile map(program.filePath(QStringLiteral("help/contexts.txt")));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    // The two entries differ on purpose: one separates number and page by a space, the other by a
    // tab.
    map.write("# context page\n501 messages.htm\n2\tmain.htm\n");
    map.close();
    const QString folder = program.path() + QLatin1Char('/');
    std::vector<QString> opened;
    orvo::QtHelpService help(folder.toStdWString(), [&](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    });
    help.showContext(orvo::HelpContext(501));
    help.showContext(orvo::HelpContext(2));
    help.showContext(orvo::HelpContext(77));
    help.showTopic(L"connecting.htm");
    // This name leads out of the help folder and must open nothing, so five calls give only four
    // addresses.
    help.showTopic(L"../../etc/passwd");
    const QString base = QUrl::fromLocalFile(folder).toString();
    EXPECT_EQ(opened, (std::vector<QString>{base + QStringLiteral("help/messages.htm#context-501"),
                                            base + QStringLiteral("help/main.htm#context-2"),
                                            base + QStringLiteral("help/index.htm"),
                                            base + QStringLiteral("help/connecting.htm")}));
}

// Two lines survive: 20, despite its comment and carriage return, and 28, despite the missing
// final newline. The others each break one rule: a path instead of a plain name (21, 22), another
// file type (23), a number that is not positive (-5, 0), not numeric (x12) or too large, no page
// (24), no separator (25), an extra word (26), or nothing before the extension (27).
TEST(QtHelpService, theMapKeepsOnlyNumbersWithPlainPagesOfTheHelpFolder)
{
    const std::string map = "20 capture.htm # the wizard\r\n"
                            "21 ../etc/passwd.htm\n"
                            "22 /tmp/x.htm\n"
                            "23 notes.txt\n"
                            "-5 main.htm\n"
                            "0 main.htm\n"
                            "x12 main.htm\n"
                            "99999999999999999999 main.htm\n"
                            "24\n"
                            "25main.htm\n"
                            "26 sync_wizard-2.htm trailing\n"
                            "27 .htm\n"
                            "28 sync.htm";
    const orvo::QtHelpService::ContextMap pages = orvo::QtHelpService::parseContextMap(map);
    EXPECT_EQ(pages, (orvo::QtHelpService::ContextMap{{20, L"capture.htm"}, {28, L"sync.htm"}}));
}

// The opener returns false, which is how it reports that the page could not be opened. Each of the
// two requests must then show its own message box.
TEST(QtHelpService, aPageTheDesktopCannotOpenIsReported)
{
    orvo::QtHelpService help(L"/opt/orvo/", [](const QUrl&) { return false; });
    std::vector<QString> texts;
    QTimer timer;
    // This timer is left running, because two boxes appear one after the other and both have to be
    // closed.
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // A box not set to plain text gets a suffix, so a wrong text format fails the same
            // comparison as wrong wording.
            texts.push_back(box->text() +
                            (box->textFormat() == Qt::PlainText ? QString() : QStringLiteral(" [markup]")));
            box->accept();
        }
    });
    timer.start(10);
    help.showContext(orvo::HelpContext(501));
    help.showTopic(L"connecting.htm");
    EXPECT_EQ(texts, (std::vector<QString>{
                         QStringLiteral("Error opening the help page \"file:///opt/orvo/help/index.htm\": There is "
                                        "no application associated with the given filename extension."),
                         QStringLiteral("Error opening the help page \"file:///opt/orvo/help/connecting.htm\": There "
                                        "is no application associated with the given filename extension.")}));
}

} // namespace
