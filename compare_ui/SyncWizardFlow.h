// The synchronisation wizard's decisions without widgets: its pages and buttons, the checks of Finish,
// the defaults and filters of its paths, and the checks that come before the wizard is shown.
#pragma once

#include "app/WizardButtons.h"
#include "compare_ui/SyncChoices.h"
#include "compare_ui/SyncScriptWriter.h"
#include "foundation/HelpContext.h"

#include <optional>
#include <string>

namespace orvo {

class AppContext;
class MessageService;
class TDatabaseSessions;
class TMainForm;

namespace delta {
class DatabaseDelta;
}

namespace ora {
class OraSession;
}

/// The wizard's pages, in order.
enum class SyncPage { Method, DdlScript, ArchiveMethod, ExportFile, LoaderFolder };

WizardButtons syncWizardButtons(SyncPage page);
/// 51 to 55 for the five pages.
HelpContext syncWizardHelpContext(SyncPage page);
/// The page Back goes to; the same page where Back does nothing.
SyncPage syncWizardBackPage(SyncPage page);

/// "SQL scripts (*.ext,*.sql)|*.ext;*.sql|All files|*.*", without the second pattern when ext is "sql".
std::wstring syncScriptFilter(const std::wstring& ext);
std::wstring syncExportFilter(const std::wstring& ext);

/// The script page's choices as the user leaves them.
struct SyncScriptChoices {
    std::wstring path;
    unsigned codePage = 0;
    bool validationScript = false;
    bool preserveData = true;
    bool avoidGeneratedNames = false;
    bool warnOnNonPortable = true;
    delta::ClusterEscalationPolicy clusterEscalation = delta::ClusterEscalationPolicy::kAny;
    bool dbLinkPasswords = false;
    bool forceConstraintValidate = false;
    bool forceDropColumnDefaults = false;
    bool setDroppedUnused = false;
    bool preferFastCopy = false;
    delta::LoggingChoice logging = delta::LoggingChoice::Always;
    bool blockAttributes = false;
    bool storage = false;
    bool placement = false;
};

/// The script writer's request for the choices; partitioning, constraint and index renames are always on,
/// and every synchronised object type is included.
SyncScriptRequest syncScriptRequest(const SyncScriptChoices& choices);

/// The three path edits of the wizard.
struct SyncWizardPaths {
    std::wstring script;
    std::wstring exportFile;
    std::wstring loaderFolder;
};

/// Fills the empty paths with their defaults in the folder (which ends without "/").
void fillSyncWizardDefaults(SyncWizardPaths& paths, const std::wstring& folder, const std::wstring& scriptExt);

class SyncWizardFlow {
public:
    SyncWizardFlow(AppContext& context, TMainForm& window);

    SyncPage page() const { return page_; }
    void setPage(SyncPage page) { page_ = page; }
    WizardButtons buttons() const { return syncWizardButtons(page_); }
    int workingSession() const { return workingSession_; }

    /// Moves on from the page with the method and archive type chosen; on the first page the working
    /// session is refreshed, and an archive without a live session stays there with its message.
    void Next(SyncMethod method, ArchiveType archiveType);
    void Back() { page_ = syncWizardBackPage(page_); }

    /// The Finish checks: the completed path, or nothing when the wizard stays open (after its message).
    std::optional<std::wstring> checkScriptPath(const std::wstring& path) const;
    std::optional<std::wstring> checkExportPath(const std::wstring& path) const;
    std::optional<std::wstring> checkLoaderFolder(const std::wstring& path) const;

    /// The delta to synchronise, or null after the message that says why there is none.
    delta::DatabaseDelta* checkRun() const;

    /// The current folder, the one the defaults go into.
    static std::wstring currentFolder();

private:
    /// With `exportSet` the question names every file of the export archive that is there already.
    std::optional<std::wstring> checkFilePath(const std::wstring& path, const std::wstring& ext, bool exportSet) const;

    AppContext& context_;
    TMainForm& window_;
    SyncPage page_ = SyncPage::Method;
    int workingSession_ = 0;
};

} // namespace orvo
