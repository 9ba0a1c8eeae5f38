/*
 * Builds a small XML document from the settings and the version information, turns it into HTML
 * with a stylesheet and shows that in a text browser. Each time the program shows the dialog,
 * showEvent runs FormShow, which makes the page anew and keeps it in html_. The click handler uses
 * html_ to put the page back, and hands web links to the shell service instead of letting the
 * browser follow them.
 */
#include "app/TAboutForm.h"

#include "app/AppContext.h"
#include "app/DialogKeys.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/ProjectLinks.h"
#include "app/ShellService.h"
#include "app/TApplicationSettings.h"
#include "app/VersionInfo.h"
#include "foundation/xml/dom/XMLDOMElement.h"
#include "foundation/xml/dom/XMLDOMParseError.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace orvo {

namespace {

void appendText(const bcb_xmldom::XMLDOMElement& parent, const wchar_t* name, const std::wstring& text)
{
    bcb_xmldom::XMLDOMNode(parent.appendElement(name)).setText(text);
}

// Writes an ISO date in the short form of the user's locale. Text that is no ISO date comes back
// unchanged, so the page still shows what the version information holds.
std::wstring shortDate(const std::wstring& isoDate)
{
    const QDate date = QDate::fromString(QString::fromStdWString(isoDate), Qt::ISODate);
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat).toStdWString() : isoDate;
}

} // namespace

TAboutForm::TAboutForm(AppContext& context, QWidget* parent, QString stylesheetResource)
    : QDialog(parent), context_(context), stylesheetResource_(std::move(stylesheetResource))
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About ORVO"));
    // With CustomizeWindowHint only the hints named here apply, so no close button is asked for in
    // the title bar.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(515, 443);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The heights depend on each other: of the fixed 443 pixels the panel takes 409, the spacing 2
    // and the bottom margin 4, which leaves 28 for the button.
    Panel1->setFixedHeight(409);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    wbAbout = new QTextBrowser(Panel1);
    wbAbout->setObjectName(QStringLiteral("wbAbout"));
    // With link opening off the browser only emits anchorClicked. Otherwise it would load the
    // target itself and replace the generated page.
    wbAbout->setOpenLinks(false);
    wbAbout->setOpenExternalLinks(false);
    wbAbout->setFrameShape(QFrame::NoFrame);
    panelLayout->addWidget(wbAbout);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    keepDefaultButton(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(Panel1);
    layout->addWidget(btnOk, 0, Qt::AlignHCenter);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(wbAbout, &QTextBrowser::anchorClicked, this, &TAboutForm::wbAboutBeforeNavigate);
}

TAboutForm::~TAboutForm() = default;

// Needs no dialog, only its arguments. Each element is created through its parent, so the order of
// the calls is the order in the document.
bcb_xmldom::XMLDOMDocument TAboutForm::BuildAboutDocument(const std::wstring& homeUrl, const std::wstring& imageFolder,
                                                          const VersionInfo& version)
{
    bcb_xmldom::XMLDOMDocument document;
    const bcb_xmldom::XMLDOMElement root(document.appendElement(L"about-orvo"));
    const bcb_xmldom::XMLDOMElement environment(root.appendElement(L"environment"));
    appendText(environment, L"home-url", homeUrl.empty() ? std::wstring(ORVO_HOME_PAGE) : homeUrl);
    appendText(environment, L"image-folder", MakeFileUrl(imageFolder));
    appendText(environment, L"copyright", CopyrightHolder(version.getLegalCopyright()));
    const bcb_xmldom::XMLDOMElement program(root.appendElement(L"program"));
    appendText(program, L"long-name", version.getProductName());
    appendText(program, L"short-name", version.getInternalName());
    appendText(program, L"version", version.getFileVersion());
    appendText(program, L"build-date", shortDate(version.getBuildDate()));
    return document;
}

std::wstring TAboutForm::CopyrightHolder(const std::wstring& copyright)
{
    QString holder = QString::fromStdWString(copyright).trimmed();
    for (const QString& prefix : {QStringLiteral("Copyright"), QStringLiteral("(C)"), QStringLiteral("\u00A9")}) {
        if (holder.startsWith(prefix, Qt::CaseInsensitive))
            holder = holder.mid(prefix.size()).trimmed();
    }
    return holder.toStdWString();
}

bool TAboutForm::LoadXslResource(bcb_xmldom::XMLDOMDocument& stylesheet)
{
    QFile file(stylesheetResource_);
    // A resource that cannot be opened goes to the parser as empty text; it has no message of its
    // own.
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // These options govern the parse, so they are set before loadXML.
    stylesheet.setASync(false);
    stylesheet.setPreserveWhiteSpace(false);
    stylesheet.setValidateOnParse(true);
    if (stylesheet.loadXML(text.toStdWString()))
        return true;
    const bcb_xmldom::XMLDOMParseError error(stylesheet.getParseError());
    context_.messages->show(MessageType::Plain,
                            error.getReason() + L" in resource \"" + stylesheetResource_.toStdWString() +
                                L"\" at line " + std::to_wstring(error.getLine()) + L", position " +
                                std::to_wstring(error.getLinePosition()),
                            mbOK, HelpContext());
    return false;
}

// Fills the page from the current settings. The result of the transformation goes into html_
// before it is displayed, because wbAboutBeforeNavigate restores the page from there.
void TAboutForm::FormShow()
{
    const TApplicationSettings& settings = *context_.settings;
    const bcb_xmldom::XMLDOMDocument about =
        BuildAboutDocument(settings.getURLInfoAbout(), settings.getImagesDir(), context_.versionInfo);
    bcb_xmldom::XMLDOMDocument stylesheet;
    LoadXslResource(stylesheet);
    // A stylesheet that failed to load shows whatever the transformation gives, as the box always did.
    std::wstring html;
    about.transformNode(stylesheet.getInterface(), html);
    html_ = QString::fromStdWString(html);
    wbAbout->setHtml(html_);
    btnOk->setFocus();
}

// Sorts a clicked link by its scheme. An "orvo:" link shows the stored page again, http and https
// go to the shell service, and anything else, such as "file:" or "mailto:", is ignored.
void TAboutForm::wbAboutBeforeNavigate(const QUrl& url)
{
    if (url.toString().startsWith(QLatin1String("orvo:"))) {
        wbAbout->setHtml(html_);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    const std::wstring target = url.toString().toStdWString();
    std::wstring reason;
    // The reason is used only when the call fails, and the user then sees it together with the
    // address.
    if (!context_.shell->ShellOpen(target, reason))
        context_.messages->show(MessageType::Error, L"Error opening \"" + target + L"\": " + reason, mbOK,
                                HelpContext());
}

void TAboutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They keep the page as it is.
    if (!event->spontaneous())
        FormShow();
}

} // namespace orvo
