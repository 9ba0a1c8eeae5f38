/*
 * Shows pages of the program's help folder by handing their file addresses to an opener.
 * showContext turns a context number into a page name through the map in contexts.txt, read on the
 * first call and kept in pages_, and adds the anchor as the address's section; showTopic takes the
 * page name directly. With the default opener, an address with a plain section is first replaced
 * by a small page that forwards to it, since the desktop's opener gets a local file as a bare
 * path. The folder of these pages is held by forwards_.
 */
#include "app/QtHelpService.h"

#include "app/FileUtils.h"
#include "app/PrivateTempFolder.h"
#include "app/QtMessageService.h"
#include "app/QtShellService.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <charconv>

namespace orvo {

namespace {

constexpr int kNoAssociationError = 31;
/// The map is a few kilobytes; anything far larger is not ours.
constexpr qint64 kMaxMapSize = 256 * 1024;

/// Opens the page; when the desktop has no program to open it with, says so.
void openPage(const QtHelpService::UrlOpener& opener, const QUrl& url)
{
    // False means the page was not handed over. With the default opener, a failure that shows only
    // after the start is told by the callback set in the constructor instead.
    if (opener(url))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QStringLiteral("Error opening the help page \"%1\": %2")
                        .arg(url.toString(), QString::fromStdWString(QtShellService::errorTextOf(kNoAssociationError))),
                    QMessageBox::Ok, QApplication::activeWindow());
    // The page's path holds the program folder's name, which is shown as it stands, never as markup.
    box.setTextFormat(Qt::PlainText);
    FitMessageBoxToText(box);
    box.exec();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

QtHelpService::QtHelpService(std::wstring programFolder, UrlOpener opener)
    : programFolder_(std::move(programFolder)), opener_(std::move(opener))
{
    if (!opener_)
        opener_ = [this](const QUrl& url) {
            // The page handed over may be the forwarding one, but the message names the address
            // asked for. url is copied into the callback because that can run after this call has
            // returned.
            return QtShellService::openWithDesktop(forwardingPage(url), [url](const std::wstring& reason) {
                QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                                QStringLiteral("Error opening the help page \"%1\": %2")
                                    .arg(url.toString(), QString::fromStdWString(reason)),
                                QMessageBox::Ok, QApplication::activeWindow());
                box.setTextFormat(Qt::PlainText);
                FitMessageBoxToText(box);
                box.exec();
            });
        };
}

// Defined here, where PrivateTempFolder is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
QtHelpService::~QtHelpService() = default;

QUrl QtHelpService::forwardingPage(const QUrl& target)
{
    // The section becomes part of a file name, so only letters, digits and "-" pass: "context-12"
    // gives help-context-12.htm, while a section with "/" or "%" leaves the target unchanged.
    const QString section = target.fragment(QUrl::FullyEncoded);
    const bool plainSection = !section.isEmpty() && std::all_of(section.begin(), section.end(), [](QChar ch) {
        return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'-';
    });
    if (!target.isLocalFile() || !plainSection)
        return target;
    // The folder is made on first need and kept only once create has succeeded, so after a failure
    // the next call tries again.
    if (!forwards_) {
        std::wstring tempFolder;
        auto folder = std::make_unique<PrivateTempFolder>();
        if (!GetTempFolder(tempFolder, true) || !folder->create(tempFolder + L"orvo-"))
            return target;
        forwards_ = std::move(folder);
    }
    // One page per section; the address is percent-encoded, so it holds no quote or angle bracket.
    const QString address = QString::fromLatin1(target.toEncoded()).toHtmlEscaped();
    const QString name = QStringLiteral("help-%1.htm").arg(section);
    QFile page(QString::fromStdWString(forwards_->file(name.toStdWString())));
    const QByteArray text = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                           "<meta http-equiv=\"refresh\" content=\"0; url=%1\">"
                                           "<title>ORVO Help</title></head>\n"
                                           "<body><p><a href=\"%1\">ORVO Help</a></p></body></html>\n")
                                .arg(address)
                                .toUtf8();
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) || page.write(text) != text.size())
        return target;
    page.close();
    return QUrl::fromLocalFile(page.fileName());
}

void QtHelpService::showContext(HelpContext helpContext)
{
    // A map that cannot be read is kept as an empty one, so it is not read again and each context
    // then opens index.htm.
    if (!pages_)
        pages_ = readContextMap(programFolder_);
    const auto page = pages_->find(helpContext.number());
    if (page == pages_->end()) {
        openPage(opener_, QUrl::fromLocalFile(QString::fromStdWString(programFolder_ + L"help/index.htm")));
        return;
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdWString(programFolder_ + L"help/" + page->second));
    url.setFragment(QStringLiteral("context-%1").arg(helpContext.number()));
    openPage(opener_, url);
}

void QtHelpService::showTopic(const std::wstring& topic)
{
    // A topic names a page of the help folder, never a path outside it.
    if (topic.empty() || topic.find(L'/') != std::wstring::npos || topic.find(L"..") != std::wstring::npos)
        return;
    openPage(opener_, QUrl::fromLocalFile(QString::fromStdWString(programFolder_ + L"help/" + topic)));
}

bool QtHelpService::isPageName(const std::wstring& page)
{
    constexpr std::wstring_view kExtension = L".htm";
    if (page.size() <= kExtension.size() || !page.ends_with(kExtension))
        return false;
    // Checks the part before the extension: for "a-1.htm" the size is 7 and at runs from 0 to 2. A
    // dot or slash there fails, so no accepted name can lead out of the folder.
    for (std::size_t at = 0; at + kExtension.size() < page.size(); ++at) {
        const wchar_t c = page[at];
        const bool plain =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
        if (!plain)
            return false;
    }
    return true;
}

QtHelpService::ContextMap QtHelpService::parseContextMap(const std::string& text)
{
    ContextMap pages;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // Traced: "12 intro.htm # start" is cut at "#" and trimmed to "12 intro.htm"; from_chars
        // reads 12 and stops at the blank, and the rest gives pages[12] = "intro.htm".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        while (!line.empty() && isBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back()))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        int context = 0;
        const auto [after, error] = std::from_chars(line.data(), line.data() + line.size(), context);
        // The end test comes before *after is read, as a line "12" leaves after at the end. Also
        // dropped are "12a.htm", zero, negative numbers and numbers too large for int.
        if (error != std::errc() || context <= 0 || after == line.data() + line.size() || !isBlank(*after))
            continue;
        std::string_view name(after, static_cast<std::size_t>(line.data() + line.size() - after));
        while (!name.empty() && isBlank(name.front()))
            name.remove_prefix(1);
        const std::wstring page(name.begin(), name.end());
        // A number given twice keeps its last valid page.
        if (isPageName(page))
            pages[context] = page;
    }
    return pages;
}

QtHelpService::ContextMap QtHelpService::readContextMap(const std::wstring& programFolder)
{
    QFile file(QString::fromStdWString(programFolder + L"help/contexts.txt"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMapSize)
        return {};
    return parseContextMap(file.read(kMaxMapSize).toStdString());
}

} // namespace orvo
