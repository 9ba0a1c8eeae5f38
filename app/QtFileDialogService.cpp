/*
 * Answers the program's requests for files and folders with Qt's dialogs. Each chooser turns the
 * request's strings into Qt's form, runs the dialog and, once something is chosen, may move the
 * current directory before it hands back the path. A cancelled dialog returns false and leaves the
 * caller's path as it was.
 */
#include "app/QtFileDialogService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace orvo {

namespace {

// Folder "/a" and name "b.txt" give "/a/b.txt"; when one of them is empty the other is used alone.
QString startPath(const FileDialogRequest& request)
{
    const QString folder = QString::fromStdWString(request.folder);
    const QString name = QString::fromStdWString(request.fileName);
    if (folder.isEmpty())
        return name;
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

QString addSuffix(const QString& path, const FileDialogRequest& request)
{
    // Any suffix counts, not just the default one: with "txt" as default, "report" becomes
    // "report.txt" but "report.v2" stays.
    if (request.defaultSuffix.empty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + QString::fromStdWString(request.defaultSuffix);
}

} // namespace

QString toQtFilter(const std::wstring& filter)
{
    const QStringList parts = QString::fromStdWString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs, and a last description without patterns is dropped.
    // "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*)".
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
        const QString description = parts[index].trimmed();
        QStringList patterns = parts[index + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // Read as a wildcard, "*.*" demands a dot in the name, while "*" also matches names
            // without one.
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            entries.append(description);
        else
            entries.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

QtFileDialogService::QtFileDialogService(std::function<bool()> alterWorkingDir)
    : alterWorkingDir_(std::move(alterWorkingDir))
{
}

bool QtFileDialogService::chooseOpenFile(const FileDialogRequest& request, std::wstring& path)
{
    const QString chosen = QFileDialog::getOpenFileName(request.parent, QString::fromStdWString(request.title),
                                                        startPath(request), toQtFilter(request.filter));
    if (chosen.isEmpty())
        return false;
    takeFolder(request, QFileInfo(chosen).absolutePath());
    path = chosen.toStdWString();
    return true;
}

bool QtFileDialogService::chooseSaveFile(const FileDialogRequest& request, std::wstring& path)
{
    // Built as an object because the static getSaveFileName has no parameter for a default suffix.
    QFileDialog dialog(request.parent, QString::fromStdWString(request.title), startPath(request),
                       toQtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromStdWString(request.defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // Completes a name that the dialog returned without a suffix; one already completed passes
    // unchanged, so nothing is added twice.
    const QString chosen = addSuffix(dialog.selectedFiles().constFirst(), request);
    takeFolder(request, QFileInfo(chosen).absolutePath());
    path = chosen.toStdWString();
    return true;
}

bool QtFileDialogService::chooseFolder(const FileDialogRequest& request, std::wstring& path)
{
    const QString chosen = QFileDialog::getExistingDirectory(request.parent, QString::fromStdWString(request.title),
                                                             QString::fromStdWString(request.folder));
    if (chosen.isEmpty())
        return false;
    // The choice is itself the folder to move to, whereas the file choosers pass the folder that
    // contains the file.
    takeFolder(request, chosen);
    path = chosen.toStdWString();
    return true;
}

void QtFileDialogService::takeFolder(const FileDialogRequest& request, const QString& folder) const
{
    // The order matters: calling an empty std::function would throw, so it is tested first. The
    // setting is asked for at each choice, so a change takes effect without a new service. The
    // current directory belongs to the whole process, so relative paths used elsewhere resolve
    // against the new folder afterwards.
    if (request.mayChangeDirectory && alterWorkingDir_ && alterWorkingDir_())
        QDir::setCurrent(folder);
}

} // namespace orvo
