// The message box's Help button opens the help and leaves the box open; the help opens its pages.
#include "app/QtHelpService.h"
#include "app/QtMessageService.h"
#include "testsupport/FakeHelpService.h"
#include "testsupport/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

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
        if (box == nullptr)
            return;
        timer.stop();
        QAbstractButton* helpButton = buttonOf(*box, QStringLiteral("Help"));
        QAbstractButton* cancel = buttonOf(*box, QStringLiteral("Cancel"));
        ASSERT_NE(helpButton, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(buttonOf(*box, QStringLiteral("OK")) != nullptr, true);
        helpButton->click();
        QApplication::processEvents();
        stayedOpen = box->isVisible();
        orvo::test::saveScreenshot(*box, QStringLiteral("ui-01"), QStringLiteral("error-message"));
        cancel->click();
    });
    timer.start(10);
    const orvo::MessageButton answer =
        messages.show(orvo::MessageType::Error, L"Unable to open file \"/x/orvo.log\" for output: No such file",
                      orvo::mbOK | orvo::mbCancel | orvo::mbHelp, 501);
    EXPECT_EQ(answer, orvo::mbCancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(help.contexts, std::vector<int>{501});
}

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
            if (stayedOpen)
                box->done(0);
        });
        timer.start(10);
        const orvo::MessageButton answer =
            messages.show(orvo::MessageType::Error, L"Error creating XML file \"/ro/x.snp\".", test.buttons, 521);
        EXPECT_FALSE(stayedOpen) << test.name;
        EXPECT_EQ(answer, test.answer) << test.name;
        EXPECT_TRUE(help.contexts.empty()) << test.name;
    }
}

TEST(QtHelpService, opensTheIndexPageOfTheProgramFolderAtTheContextsAnchor)
{
    std::vector<QString> opened;
    orvo::QtHelpService help(L"/opt/orvo/", [&](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    });
    help.showContext(501);
    help.showTopic(L"connecting.htm");
    help.showTopic(L"../../etc/passwd");
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("file:///opt/orvo/help/index.htm#context-501"),
                                            QStringLiteral("file:///opt/orvo/help/connecting.htm")}));
}

TEST(QtHelpService, aPageTheDesktopCannotOpenIsReported)
{
    orvo::QtHelpService help(L"/opt/orvo/", [](const QUrl&) { return false; });
    std::vector<QString> texts;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text());
            box->accept();
        }
    });
    timer.start(10);
    help.showContext(501);
    help.showTopic(L"connecting.htm");
    EXPECT_EQ(texts, (std::vector<QString>{
                         QStringLiteral("Error opening the help page \"file:///opt/orvo/help/index.htm#context-501\": "
                                        "There is no application associated with the given filename extension."),
                         QStringLiteral("Error opening the help page \"file:///opt/orvo/help/connecting.htm\": There "
                                        "is no application associated with the given filename extension.")}));
}

} // namespace
