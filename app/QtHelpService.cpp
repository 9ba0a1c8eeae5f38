#include "app/QtHelpService.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace orvo {

QtHelpService::QtHelpService(std::wstring programFolder, UrlOpener opener)
    : programFolder_(std::move(programFolder)), opener_(std::move(opener))
{
    if (!opener_)
        opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void QtHelpService::showContext(int helpContext)
{
    QUrl url = QUrl::fromLocalFile(QString::fromStdWString(programFolder_ + L"help/index.htm"));
    url.setFragment(QStringLiteral("context-%1").arg(helpContext));
    opener_(url);
}

void QtHelpService::showTopic(const std::wstring& topic)
{
    // A topic names a page of the help folder, never a path outside it.
    if (topic.empty() || topic.find(L'/') != std::wstring::npos || topic.find(L"..") != std::wstring::npos)
        return;
    opener_(QUrl::fromLocalFile(QString::fromStdWString(programFolder_ + L"help/" + topic)));
}

} // namespace orvo
