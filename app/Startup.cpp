#include "app/Startup.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/FileUtils.h"
#include "app/OrvoApplication.h"
#include "app/PrivateTempFolder.h"
#include "app/QtFileDialogService.h"
#include "app/QtHelpService.h"
#include "app/QtMessageService.h"
#include "app/QtShellService.h"
#include "app/SteadyClock.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TLogWindow.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/win32_ofstreambuf.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <exception>
#include <filesystem>

namespace orvo {

namespace {

std::wstring logFilePath(const std::wstring& name)
{
    const QString file = QString::fromStdWString(name);
    return QDir::isAbsolutePath(file) ? name : QDir::current().absoluteFilePath(file).toStdWString();
}

void openLog(AppContext& context)
{
    const TApplicationSettings& settings = *context.settings;
    try {
        // In place and a line at a time: a crash leaves the log of the run that crashed.
        context.logStream.open(logFilePath(settings.getLogFileName()), transcode::kUtf8CodePage,
                               settings.getNLTranslationForLogs(), transcode::OpenMode::InPlaceLines);
    } catch (const std::exception& error) {
        context.logStream.clear();
        context.messages->show(MessageType::Plain, QString::fromLocal8Bit(error.what()).toStdWString(), mbOK,
                               HelpContext());
    }
}

} // namespace

void removeStalePrivateFolders()
{
    std::wstring tempFolder;
    if (!GetTempFolder(tempFolder, true))
        return;
    // The files each kind of folder holds: the zipped save's document, the difference page, the two texts
    // handed to the external viewer, the help's forwarding pages.
    PrivateTempFolder::removeStale(tempFolder + L"orvo-", {"snapshot.xml", "diffs.htm", "wrk.*", "ref.*", "help-*"});
    // Last: the folders above are told from a running program's by these locks.
    PrivateTempFolder::removeStaleLocks();
}

QString instanceLockFileName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/{5E2A9C41-7B3D-4F08-A6E1-2C94D7B0F35A}.lock");
}

int runProgram(AppContext& context)
{
    context.settings = std::make_unique<TApplicationSettings>(context.settingsFolder, context.programFolder,
                                                              context.versionInfo.getFileVersion(), context.logStream);
    context.settings->apply();
    removeStalePrivateFolders();
    if (!context.help)
        context.help = std::make_unique<QtHelpService>(context.programFolder);
    if (!context.messages)
        context.messages = std::make_unique<QtMessageService>(*context.help);
    if (!context.shell)
        context.shell = std::make_unique<QtShellService>(*context.settings, context.logStream);
    if (!context.fileDialogs)
        context.fileDialogs = std::make_unique<QtFileDialogService>(
            [&context] { return context.settings && context.settings->getAlterWorkingDir(); });
    if (!context.clock)
        context.clock = std::make_unique<SteadyClock>();

    if (context.settings->getSingleInstance()) {
        auto lock = std::make_unique<QLockFile>(instanceLockFileName());
        // A running instance's lock never grows stale; a dead process's lock is taken over.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            context.messages->show(MessageType::Plain, L"Program is already running!", mbOK, HelpContext());
            context.settings.reset();
            return 0;
        }
        context.instanceLock = std::move(lock);
    }

    // Only now: a second instance that has just been refused leaves the temporary folder alone.
    for (const auto& cleanUp : context.startUpCleanUps)
        cleanUp(*context.settings);

    if (context.settings->getEnableLogging())
        openLog(context);
    context.databaseSessions =
        std::make_unique<TDatabaseSessions>(*context.settings, context.logStream, context.messages.get());

    auto* application = qobject_cast<OrvoApplication*>(QCoreApplication::instance());
    if (application != nullptr)
        application->setMessageService(context.messages.get());
    try {
        context.commonResources = std::make_unique<CommonResources>();
        context.mainForm = std::make_unique<TMainForm>(context, context.mainFormParts);
        context.mainForm->show();
        context.progressForm = std::make_unique<TProgressForm>(*context.messages, context.mainForm.get());
        QApplication::exec();
    } catch (const std::exception& error) {
        context.messages->show(MessageType::Error, QString::fromLocal8Bit(error.what()).toStdWString(), mbOK | mbHelp,
                               kHelpStdException);
    }
    if (application != nullptr)
        application->setMessageService(nullptr);
    // The main window destroys the sessions module (saving the login history) before the settings are written.
    context.closeWindows();
    context.databaseSessions.reset();
    if (context.settings) {
        context.settings->save();
        context.settings.reset();
    }
    return 0;
}

} // namespace orvo
