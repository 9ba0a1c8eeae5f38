// The about box: the about document, its page and its links.
#include "MainWindowFixture.h"

#include "app/ProjectLinks.h"
#include "app/TAboutForm.h"
#include "testsupport/Screenshot.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <fstream>

namespace {

using orvo::TAboutForm;
using orvo::test::MainWindowFixture;

class AboutForm : public MainWindowFixture {
protected:
    // Shows the box without a modal loop, so the test goes on at once. The pending events are run
    // first, so that the box has been shown and laid out before anything is read from it. Another
    // stylesheet path replaces the bundled resource.
    std::unique_ptr<TAboutForm> show(const QString& stylesheet = QStringLiteral(":/orvo/about.xsl"))
    {
        auto form = std::make_unique<TAboutForm>(context, window, stylesheet);
        form->show();
        QApplication::processEvents();
        return form;
    }
};

TEST_F(AboutForm, theDocumentHoldsTheProgramAndItsEnvironment)
{
    const orvo::VersionInfo& version = context.versionInfo;
    // The ISO build date is formatted with the default locale, so the expectation follows the
    // machine the test runs on instead of one fixed date form.
    const std::wstring date =
        QLocale()
            .toString(QDate::fromString(QString::fromStdWString(version.getBuildDate()), Qt::ISODate),
                      QLocale::ShortFormat)
            .toStdWString();
    // The project has no home page of its own; the page puts the word and the sign before the holder.
    EXPECT_EQ(std::wstring(ORVO_HOME_PAGE), L"");
    const std::wstring expected = L"<about-orvo><environment><home-url/><image-folder>file:///opt/orvo/Images/"
                                  L"</image-folder><copyright>The Orvo developers</copyright></environment>"
                                  L"<program><long-name>" +
                                  version.getProductName() + L"</long-name><short-name>" + version.getInternalName() +
                                  L"</short-name><version>" + version.getFileVersion() + L"</version><build-date>" +
                                  date + L"</build-date></program></about-orvo>";
    // Searched for the text instead of compared whole, so that an XML declaration may stand before
    // the root element.
    const auto built = TAboutForm::BuildAboutDocument(L"", L"/opt/orvo/Images/", version);
    EXPECT_NE(built.getXML().find(expected), std::wstring::npos) << built.getXML();

    const auto configured = TAboutForm::BuildAboutDocument(L"https://example.invalid/orvo", L"/x/", version);
    EXPECT_NE(configured.getXML().find(L"<home-url>https://example.invalid/orvo</home-url>"), std::wstring::npos);
}

TEST_F(AboutForm, thePageShowsTheProgramAndTheLibraryNotices)
{
    auto form = show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("About ORVO"));
    EXPECT_EQ(form->size(), QSize(515, 443));
    const QString html = form->AboutHtml();
    const orvo::VersionInfo& version = context.versionInfo;
    EXPECT_TRUE(html.contains(QStringLiteral("<title>About ORVO</title>")));
    EXPECT_TRUE(html.contains(QString::fromStdWString(version.getFileVersion())));
    // One copyright notice, and the long name without a link to a home page the project does not have.
    const QString text = form->wbAbout->toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("Copyright")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Copyright \u00A9 The Orvo developers"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("(C)")));
    // The paragraph tag must be directly followed by the bold tag, so a link around the name would
    // break the match. The name is escaped because it is sought in markup.
    EXPECT_TRUE(html.contains(QStringLiteral("<p><b>") +
                              QString::fromStdWString(version.getProductName()).toHtmlEscaped() +
                              QStringLiteral("</b></p>")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("href=\"\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("Built on ")));
    for (const char* library : {"Qt", "libzip", "zlib", "Expat", "libxml2 and libxslt", "SQLite", "ICU"})
        EXPECT_TRUE(html.contains(QStringLiteral("<li>") + QString::fromLatin1(library) + QStringLiteral(":")))
            << library;
    EXPECT_TRUE(form->wbAbout->toPlainText().contains(QStringLiteral("Built on")));
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_FALSE(orvo::test::saveScreenshot(*form, QStringLiteral("about-dialog"), QStringLiteral("about")).isEmpty());
}

// The inputs cover the word in both cases, the sign as "(C)" and as ©, a sign without the word,
// and a leading space. The year belongs to what is kept, so each gives "2026 Somebody".
TEST(AboutFormCopyright, anyCopyrightWordOrSignBeforeTheHolderIsDropped)
{
    for (const wchar_t* copyright :
         {L"Copyright (C) 2026 Somebody", L"copyright \u00A9 2026 Somebody", L"(C) 2026 Somebody", L" 2026 Somebody"})
        EXPECT_EQ(TAboutForm::CopyrightHolder(copyright), L"2026 Somebody")
            << QString::fromStdWString(copyright).toStdString();
}

// Runs the stylesheet directly on a built document, because the program's own home page address is
// empty and the shown box therefore cannot reach the linked form of the name.
TEST_F(AboutForm, aHomePageAddressLinksTheLongName)
{
    const orvo::VersionInfo& version = context.versionInfo;
    QFile file(QStringLiteral(":/orvo/about.xsl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bcb_xmldom::XMLDOMDocument stylesheet;
    ASSERT_TRUE(stylesheet.loadXML(QString::fromUtf8(file.readAll()).toStdWString()));
    std::wstring html;
    TAboutForm::BuildAboutDocument(L"https://example.invalid/orvo", L"/x/", version)
        .transformNode(stylesheet.getInterface(), html);
    EXPECT_NE(html.find(L"<a href=\"https://example.invalid/orvo\" target=\"_blank\"><b>" +
                        QString::fromStdWString(version.getProductName()).toHtmlEscaped().toStdWString() + L"</b></a>"),
              std::wstring::npos)
        << QString::fromStdWString(html).toStdString();
}

TEST_F(AboutForm, linksToTheProgramShowThePageAgainAndWebLinksGoToTheShell)
{
    auto form = show();
    const QString before = form->wbAbout->toHtml();
    // anchorClicked is a signal, so this call emits it as a click on the link would, without
    // having to find the link on the page.
    form->wbAbout->anchorClicked(QUrl(QStringLiteral("orvo:about")));
    EXPECT_EQ(form->wbAbout->toHtml(), before);
    EXPECT_TRUE(shell->opened.empty());

    form->wbAbout->anchorClicked(QUrl(QStringLiteral("https://www.qt.io/licensing/")));
    // The file address must go nowhere: the list compared below holds the https address alone.
    form->wbAbout->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(shell->opened, std::vector<std::wstring>{L"https://www.qt.io/licensing/"});
    EXPECT_EQ(form->wbAbout->toHtml(), before);
}

TEST_F(AboutForm, enterAndEscapeCloseTheBox)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A new box per key, since the key before has closed the last one.
        auto form = show();
        ASSERT_TRUE(form->isVisible());
        // Without an active window there may be no focus widget; the key then goes to the form
        // itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), key);
        EXPECT_FALSE(form->isVisible()) << key;
    }
}

TEST_F(AboutForm, aBrokenStylesheetIsReportedWithItsLineAndPosition)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/broken.xsl");
    // The unnamed stream is destroyed at the end of this statement, so the file is complete on
    // disk before the form reads it. The mismatched end tag stands on the third line, which the
    // message must name.
    std::ofstream(path.toStdString()) << "<?xml version=\"1.0\"?>\n<xsl:stylesheet>\n  <oops></wrong>\n";
    // The reply is set up before the box is made, because the error is reported while show() runs.
    messages->expect(orvo::mbOK);
    auto form = show(path);
    ASSERT_EQ(messages->shown().size(), 1u);
    const std::wstring& text = messages->shown()[0].text;
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Plain);
    EXPECT_NE(text.find(L" in resource \"" + path.toStdWString() + L"\" at line 3, position "), std::wstring::npos)
        << text;
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AboutForm, theAboutActionShowsTheBoxModally)
{
    bool shown = false;
    // The timer fires inside the modal loop that the action starts. It has to accept the box, or
    // trigger() would not return. A failed ASSERT leaves just this lambda, so the outcome is
    // carried out through shown.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle() == QStringLiteral("About ORVO");
        box->accept();
    });
    window->ActionAbout->trigger();
    EXPECT_TRUE(shown);
}

} // namespace
