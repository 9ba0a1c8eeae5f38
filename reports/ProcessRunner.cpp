#include "reports/ProcessRunner.h"

#include "app/MessageService.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

namespace orvo {

namespace {

constexpr int kIdleNice = 19;

} // namespace

bool RunProcessCaptured(const std::wstring& commandTemplate, const util::paramMap& params,
                        const std::wstring& workingFolder, MessageService& messages)
{
    // The command as the user reads it; the arguments are expanded one by one, so that a value
    // holding blanks or quotes stays one argument.
    const std::wstring command = util::expandTemplate(commandTemplate, params);
    QStringList arguments = QProcess::splitCommand(QString::fromStdWString(commandTemplate));
    for (QString& argument : arguments)
        argument = QString::fromStdWString(util::expandTemplate(argument.toStdWString(), params));
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdWString(workingFolder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] { ::setpriority(PRIO_PROCESS, 0, kIdleNice); });
    process.start();
    if (!process.waitForStarted(-1)) {
        messages.show(MessageType::Error,
                      L"Unable to execute program: " + command + L"\r\n\r\n" + process.errorString().toStdWString() +
                          L"\r\n\r\nThe report needs an XSLT processor: install the xsltproc package, or name "
                          L"another in the XSLTProcessorCommand setting ([DiffReporting] in ORVO.ini).",
                      mbOK, 0);
        return false;
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray output = process.readAll();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    messages.show(MessageType::Error,
                  L"Error executing command: " + command + L"\r\n\r\n" + QString::fromLocal8Bit(output).toStdWString(),
                  mbOK, 0);
    return false;
}

} // namespace orvo
