/*
 * Hands addresses to the desktop and starts programs, reporting failures as texts. ShellOpen and
 * SendMailTo meet in openUrl, which lets a few schemes through to opener_; by default that is
 * openWithDesktop, which starts the opener and watches its end. OpenFileInEditor starts the editor
 * through startWatched and tells failures in message boxes. ShellExecuteErrorText splits its
 * parameters and goes on to StartProgram, which detaches the program and returns errors as text.
 * The watching relies on QProcess signals, so failures after the start are told only while the
 * application's event loop runs.
 */
#include "app/QtShellService.h"

#include "app/QtMessageService.h"
#include "app/TApplicationSettings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace orvo {

namespace {

// These share the numbering of errorTextOf; a value without a case there would leave the user an
// empty reason.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kOutOfResources = 0;

constexpr int kNoAssociation = 31;

/// What the desktop's opener said by its exit status (or by ending without one).
std::wstring openerFailureText(const QString& program, int exitCode, bool crashed)
{
    std::wstring text = L"\"" + program.toStdWString() + L"\" ";
    if (crashed)
        return text + L"ended without an exit status.";
    text += L"ended with exit status " + std::to_wstring(exitCode) + L": ";
    switch (exitCode) {
    case 1:
        return text + L"it did not understand its command line.";
    case 2:
        return text + L"the file does not exist.";
    case 3:
        return text + L"no program to open the file with was found.";
    case 4:
        return text + L"the program that should open the file failed.";
    default:
        return text + L"the file could not be opened.";
    }
}

/// The shell's code for a program that could not be started.
int startFailureCode(const QString& program)
{
    // A bare name is looked up on the path, and a name with "/" is checked as a file. A program
    // that exists but did not start is reported as access denied, a missing one as file not found.
    const bool exists = program.contains(QLatin1Char('/')) ? QFileInfo::exists(program)
                                                           : !QStandardPaths::findExecutable(program).isEmpty();
    return exists ? kAccessDenied : kFileNotFound;
}

/// Where the user names the editor, for the messages of an editor that cannot start.
const QString kEditorSetting =
    QStringLiteral("The editor is named by the Editor Command setting (Options > DDL > Editor).");

void showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Program and file names are shown as they stand, never as markup.
    box.setTextFormat(Qt::PlainText);
    FitMessageBoxToText(box);
    box.exec();
}

void showOpenError(const QString& program, const QString& target, int code)
{
    showError(QStringLiteral("Error executing \"%1\" to open \"%2\": %3\n%4")
                  .arg(program, target, QString::fromStdWString(QtShellService::errorTextOf(code)), kEditorSetting));
}

void showOpenerError(const QString& program, const QString& target, int exitCode)
{
    showError(QStringLiteral("Error opening \"%1\": %2\n%3")
                  .arg(target, QString::fromStdWString(openerFailureText(program, exitCode, false)), kEditorSetting));
}

/// Starts the editor without waiting for it. An editor that cannot be started, and the desktop's opener
/// when it ends with a failure, is reported in a message box that names the setting.
void startWatched(const QString& program, const QStringList& arguments, const QString& target)
{
    // The process outlives this call, so it is made on the heap; the handlers below delete it when
    // it fails to start or ends.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    // Reads by the child end at once and its normal output is dropped, while its error messages go
    // to this program's error stream.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    // Exit codes are read only for xdg-open, with or without a folder before it; what an editor
    // means by a non-zero status is its own affair.
    const bool opener = QFileInfo(program).fileName() == QLatin1String("xdg-open");
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, program, target](QProcess::ProcessError error) {
                         // Only a failed start is handled here, as finished does not follow it. A
                         // crash reports an error too, but finished comes after it and deletes the
                         // process.
                         if (error != QProcess::FailedToStart)
                             return;
                         showOpenError(program, target, startFailureCode(program));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, program, target, opener](int exitCode, QProcess::ExitStatus status) {
                         if (opener && status == QProcess::NormalExit && exitCode != 0)
                             showOpenerError(program, target, exitCode);
                         process->deleteLater();
                     });
    process->start();
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& folder)
{
    // startDetached leaves the child running on its own, so the local QProcess may go at once, and
    // true says only that the program started.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    return process.startDetached();
}

} // namespace

// settings and log are kept as references and must outlive the service.
QtShellService::QtShellService(const TApplicationSettings& settings, std::wostream& log, UrlOpener opener)
    : settings_(settings), log_(log), opener_(std::move(opener))
{
    if (!opener_)
        opener_ = [](const QUrl& url) {
            return openWithDesktop(url, [url](const std::wstring& reason) {
                showError(QStringLiteral("Error opening \"%1\": %2")
                              .arg(url.toDisplayString(), QString::fromStdWString(reason)));
            });
        };
}

bool QtShellService::openWithDesktop(const QUrl& url, std::function<void(const std::wstring& reason)> failed,
                                     const QString& program)
{
    // QDesktopServices starts xdg-open detached and forgets it, so an opener that fails would go unnoticed.
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return QDesktopServices::openUrl(url);
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(executable);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed, executable](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed(openerFailureText(executable, exitCode, status != QProcess::NormalExit));
                     });
    process->start();
    // Waits only for the start, not for the end. An opener that cannot start gives false here and
    // never sends finished, so failed is not called for it.
    if (!process->waitForStarted()) {
        process->deleteLater();
        return false;
    }
    return true;
}

std::wstring QtShellService::errorTextOf(int code)
{
    switch (code) {
    case 0:
        return L"The operating system is out of memory or resources.";
    case 2:
        return L"The specified file was not found.";
    case 3:
        return L"The specified path was not found.";
    case 5:
        return L"The operating system denied access to the specified file.";
    case 8:
        return L"There was not enough memory to complete the operation.";
    case 11:
        return L"The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26:
        return L"A sharing violation occurred.";
    case 27:
        return L"The filename association is incomplete or invalid.";
    case 28:
        return L"The DDE transaction could not be completed because the request timed out.";
    case 29:
        return L"The DDE transaction failed.";
    case 30:
        return L"The DDE transaction could not be completed because other DDE transactions were being processed.";
    case 31:
        return L"There is no application associated with the given filename extension.";
    case 32:
        return L"The specified dynamic-link library was not found.";
    default:
        return std::wstring();
    }
}

// errorText is set only when the result is false. True means that the address was handed over;
// with the default opener, a later failure appears in its own message box. target serves the log
// alone.
bool QtShellService::openUrl(const QUrl& url, const std::wstring& target, std::wstring& errorText)
{
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("mailto") || scheme == QLatin1String("file"))) {
        if (opener_(url))
            return true;
        // The desktop's opener gives no reason of its own.
        errorText = errorTextOf(kNoAssociation);
        return false;
    }
    log_ << L"Not opened (only web, mail and local file addresses are): " << target << std::endl;
    errorText = L"Only web, mail and local file addresses are opened.";
    return false;
}

bool QtShellService::ShellOpen(const std::wstring& target, std::wstring& errorText)
{
    const QString text = QString::fromStdWString(target);
    // A full path skips URL parsing, which would take the "#" in "/tmp/a#1.txt" for the start of a
    // section and lose the rest of the name.
    if (text.startsWith(QLatin1Char('/')))
        return openUrl(QUrl::fromLocalFile(text), target, errorText);
    const QUrl url(text, QUrl::StrictMode);
    // Without a scheme the text is a path from the current folder: in /srv, "docs/a.txt" becomes
    // /srv/docs/a.txt.
    if (url.scheme().isEmpty() && !text.isEmpty()) {
        // A relative path.
        return openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(text)), target, errorText);
    }
    return openUrl(url, target, errorText);
}

void QtShellService::SendMailTo(const std::wstring& address)
{
    const std::wstring target = L"mailto:" + address;
    // The reason is dropped, since the method returns nothing; a refused address still leaves a
    // line in the log.
    std::wstring ignored;
    (void)openUrl(QUrl(QString::fromStdWString(target), QUrl::StrictMode), target, ignored);
}

void QtShellService::OpenFileInEditor(const std::wstring& fileName)
{
    // splitCommand keeps double-quoted parts together: "/opt/my ed/ed" -n gives the program
    // /opt/my ed/ed and the argument -n. The file is appended after the split, so blanks in its
    // name do not break it up.
    QStringList command = QProcess::splitCommand(QString::fromStdWString(settings_.getDDLEditorCommand()));
    const QString file = QString::fromStdWString(fileName);
    if (command.isEmpty()) {
        showError(QStringLiteral("No editor to open \"%1\": the Editor Command setting (Options > DDL > Editor) is "
                                 "empty.")
                      .arg(file));
        return;
    }
    const QString program = command.takeFirst();
    command.append(file);
    startWatched(program, command, file);
}

// Double quotes group words in parameters; variables and wildcards reach the program as written,
// as no shell reads them. The hidden flag has no effect.
bool QtShellService::ShellExecuteErrorText(std::wstring& errorText, const std::wstring& program,
                                           const std::wstring& parameters, bool /*hidden*/, const std::wstring& folder)
{
    std::vector<std::wstring> arguments;
    for (const QString& argument : QProcess::splitCommand(QString::fromStdWString(parameters)))
        arguments.push_back(argument.toStdWString());
    return StartProgram(errorText, program, arguments, folder);
}

bool QtShellService::StartProgram(std::wstring& errorText, const std::wstring& program,
                                  const std::vector<std::wstring>& arguments, const std::wstring& folder)
{
    const QString name = QString::fromStdWString(program);
    const QString workingFolder = QString::fromStdWString(folder);
    // -1 means no failure so far; 0 cannot, because it is the code for a failed start.
    int code = -1;
    QString executable;
    if (name.isEmpty()) {
        code = kFileNotFound;
    } else if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir()) {
        code = kPathNotFound;
    } else if (name.contains(QLatin1Char('/'))) {
        // A relative name counts from the working folder: "bin/tool" in "/opt/x" is
        // /opt/x/bin/tool. The start gets the absolute path, so changing to that folder cannot
        // alter which file is meant.
        const QFileInfo info(name.startsWith(QLatin1Char('/')) || workingFolder.isEmpty()
                                 ? name
                                 : QDir(workingFolder).absoluteFilePath(name));
        if (!info.exists())
            code = kFileNotFound;
        else if (!info.isFile() || !info.isExecutable())
            code = kAccessDenied;
        else
            executable = info.absoluteFilePath();
    } else {
        executable = QStandardPaths::findExecutable(name);
        if (executable.isEmpty())
            code = kFileNotFound;
    }
    if (code < 0) {
        QStringList argumentList;
        for (const std::wstring& argument : arguments)
            argumentList.append(QString::fromStdWString(argument));
        if (startProgram(executable, argumentList, workingFolder))
            return true;
        // startDetached is asked only for a yes or no, so each failure at this point gets the same
        // code.
        code = kOutOfResources;
    }
    errorText = errorTextOf(code);
    return false;
}

} // namespace orvo
