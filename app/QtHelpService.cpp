#include "app/QtHelpService.h"

#include "app/QtShellService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QString>
#include <QUrl>

namespace orvo {

namespace {

constexpr int kNoAssociation = 31;

/// Opens the page; when the desktop has no program to open it with, says so.
void openPage(const QtHelpService::UrlOpener& opener, const QUrl& url)
{
    if (opener(url))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QStringLiteral("Error opening the help page \"%1\": %2")
                        .arg(url.toString(), QString::fromStdWString(QtShellService::errorTextOf(kNoAssociation))),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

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
    openPage(opener_, url);
}

void QtHelpService::showTopic(const std::wstring& topic)
{
    // A topic names a page of the help folder, never a path outside it.
    if (topic.empty() || topic.find(L'/') != std::wstring::npos || topic.find(L"..") != std::wstring::npos)
        return;
    openPage(opener_, QUrl::fromLocalFile(QString::fromStdWString(programFolder_ + L"help/" + topic)));
}

} // namespace orvo
