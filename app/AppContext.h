// The program's process-wide objects, built by main and handed to what needs them.
#pragma once

#include "app/MainFormParts.h"
#include "app/VersionInfo.h"
#include "foundation/transcode/utf16_ofstream.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QLockFile;

namespace orvo::util {
class DesKeySchedule;
}

namespace orvo {

class Clock;
class Environment;
class FileSystem;
class FreeingQueue;
class RegistryLookup;
class CommonResources;
class FileDialogService;
class HelpService;
class MessageService;
class PrivateTempFolder;
class ShellService;
class TApplicationSettings;
class TConnectForm;
class TDatabaseSessions;
class TLogWindow;
class TMainForm;
class TOptionsForm;
class TProgressForm;
class TSessionsForm;

class AppContext {
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    /// Destroys the windows, the dialogs that the main window owns before the main window itself, so that
    /// none is deleted twice. The destructor calls it too.
    void closeWindows();

    /// Frees dropped models and comparisons off the main thread; made with the context and, declared first,
    /// destroyed last, after every window that hands it objects.
    std::unique_ptr<FreeingQueue> freeingQueue;

    /// The program's folder, ending with "/".
    std::wstring programFolder;
    /// The folder of "ORVO.ini".
    std::filesystem::path settingsFolder;

    VersionInfo versionInfo;
    /// The log; closed (output discarded) unless logging is on.
    transcode::utf16_ofstream logStream;
    std::unique_ptr<TApplicationSettings> settings;

    std::unique_ptr<HelpService> help;
    std::unique_ptr<MessageService> messages;
    std::unique_ptr<ShellService> shell;
    std::unique_ptr<FileDialogService> fileDialogs;
    std::unique_ptr<Clock> clock;
    /// What the Oracle Net client check looks at; null: the system's.
    std::unique_ptr<Environment> environment;
    std::unique_ptr<FileSystem> fileSystem;
    std::unique_ptr<RegistryLookup> registry;

    std::unique_ptr<CommonResources> commonResources;
    /// What the main window's pages are made of; main hands in the workspace's and the comparison's parts.
    MainFormParts mainFormParts;
    std::unique_ptr<TMainForm> mainForm;
    /// The sessions dialog; null until first used. Destroyed with the main window.
    std::unique_ptr<TSessionsForm> sessionsForm;
    /// The connect dialog; null until first used. Destroyed with the main window, before the sessions.
    std::unique_ptr<TConnectForm> connectForm;
    /// The options dialog; null until first used. Destroyed with the main window.
    std::unique_ptr<TOptionsForm> optionsForm;
    /// The DDL generation wizard and the rename dialog of its schema translation page; null until first used.
    std::unique_ptr<QDialog> ddlGenerateWizard;
    std::unique_ptr<QDialog> renameSchema;
    /// The compare wizard's rename dialog of assigned names; null until first used.
    std::unique_ptr<QDialog> renameMappedItem;
    /// The capture wizard; null until first used.
    std::unique_ptr<QDialog> captureWizard;
    /// The differences report dialog; null until first used.
    std::unique_ptr<QDialog> diffsReportForm;
    /// The schema report wizard; null until first used.
    std::unique_ptr<QDialog> schemaReportWizard;
    /// The one progress dialog, over the main window.
    std::unique_ptr<TProgressForm> progressForm;
    /// The message window; null until first used (ensureLogWindow). Main thread only.
    std::unique_ptr<TLogWindow> logWindow;
    /// Held for the life of the process in single-instance mode.
    std::unique_ptr<QLockFile> instanceLock;
    /// The open sessions and the login history; destroyed before the settings are written.
    std::unique_ptr<TDatabaseSessions> databaseSessions;
    /// Private folders of files handed to other programs (difference pages, text pairs); removed with their
    /// files when the program ends.
    std::vector<std::unique_ptr<PrivateTempFolder>> privateTempFolders;
    /// Each removes what earlier runs of the program left in the temporary folder; called once at start-up,
    /// with the settings read. Main hands them in.
    std::vector<std::function<void(const TApplicationSettings&)>> startUpCleanUps;
    /// The key of the differences report's enciphered stylesheets; built by the first report that needs it.
    std::unique_ptr<util::DesKeySchedule> stylesheetKeySchedule;
};

} // namespace orvo
