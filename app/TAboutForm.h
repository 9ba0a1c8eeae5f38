// The modal "About ORVO" box: the about document transformed by the program's stylesheet.
#pragma once

#include "foundation/xml/dom/XMLDOMDocument.h"

#include <QDialog>
#include <QString>

#include <string>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace orvo {

class AppContext;
class VersionInfo;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    /// The stylesheet is read from that resource (or file).
    explicit TAboutForm(AppContext& context, QWidget* parent = nullptr,
                        QString stylesheetResource = QStringLiteral(":/orvo/about.xsl"));
    ~TAboutForm() override;

    QWidget* Panel1;
    QTextBrowser* wbAbout;
    QPushButton* btnOk;

    /// "about-orvo" with its "environment" and "program"; an empty homeUrl gives the built-in home page
    /// (none: the long name is then shown without a link).
    static bcb_xmldom::XMLDOMDocument BuildAboutDocument(const std::wstring& homeUrl, const std::wstring& imageFolder,
                                                         const VersionInfo& version);
    /// The copyright text without a leading "Copyright", "(C)" or copyright sign, which the page writes itself.
    static std::wstring CopyrightHolder(const std::wstring& copyright);
    /// The page as the transformation made it; empty until the box is shown.
    const QString& AboutHtml() const { return html_; }

public slots:
    void wbAboutBeforeNavigate(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    /// Loads the stylesheet; reports a text that does not parse.
    bool LoadXslResource(bcb_xmldom::XMLDOMDocument& stylesheet);

    AppContext& context_;
    QString stylesheetResource_;
    QString html_;
};

} // namespace orvo
