/*
 * Decides how the synchronisation wizard moves between its pages and which paths and comparisons
 * it accepts. Next records the working session when the first page is left and changes page_ only
 * if the choice can be carried out; free functions give the buttons, help topic and way back for a
 * page. The check methods turn typed text into the path to use, or return nothing after a message
 * or a declined question. Choices for a script are mapped to the writer's request by
 * syncScriptRequest.
 */
#include "compare_ui/SyncWizardFlow.h"

#include "app/AppContext.h"
#include "app/CompareWizard.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/ReplaceQuestion.h"
#include "app/SchemaBrowser.h"
#include "app/TApplicationSettings.h"
#include "app/TDatabaseSessions.h"
#include "app/TMainForm.h"
#include "compare_ui/SyncArchiveWriter.h"
#include "dbi/oracle/OraSession.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/LenientUtf8.h"

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace orvo {

namespace {

bool isDirectory(const std::wstring& path)
{
    // With an error code the test does not throw: a path that is missing or cannot be examined
    // counts as no directory.
    std::error_code error;
    return std::filesystem::is_directory(toLocalPath(path), error);
}

bool exists(const std::wstring& path)
{
    // The link itself is examined, not its target, so a dangling link counts as existing; a new
    // folder could not be created under that name either. A status that cannot be read counts as
    // absent.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(toLocalPath(path), error));
}

/// Empty when a file can be made in the folder (empty: the current one), else the system's reason, so that
/// Finish can refuse a folder that the step would fail in after the wizard has closed.
std::wstring creationRefusal(const std::wstring& folder)
{
    // The folder is expected to end in "/", as syncFolderPart leaves it: "/data/" gives
    // "/data/.orvo-XXXXXX". mkstemp writes the unique name back into this buffer, which is why it
    // is a modifiable string and why the unlink below finds the right file.
    std::string probe = toLocalPath((folder.empty() ? std::wstring(L"./") : folder) + L".orvo-XXXXXX");
    // Making a real file also reveals what permission bits do not show, such as a read-only file
    // system.
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno)).toStdWString();
    ::close(descriptor);
    ::unlink(probe.c_str());
    return {};
}

// True means refused with the message already shown, so callers just return without one of their
// own.
bool refusedFolder(MessageService& messages, const std::wstring& folder)
{
    const std::wstring reason = creationRefusal(folder);
    if (reason.empty())
        return false;
    messages.show(MessageType::Error, L"Cannot create files in the folder \"" + folder + L"\": " + reason, mbOK,
                  HelpContext());
    return true;
}

std::wstring upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

} // namespace

WizardButtons syncWizardButtons(SyncPage page)
{
    // The flags must agree with the moves below: the first is set where syncWizardBackPage leads
    // to another page, the second where Next can change the page, the third on the three pages
    // that Next does not leave. Without a default label, compilers can warn when a new page is not
    // handled.
    switch (page) {
    case SyncPage::Method:
        return {false, true, false};
    case SyncPage::ArchiveMethod:
        return {true, true, false};
    case SyncPage::DdlScript:
    case SyncPage::ExportFile:
    case SyncPage::LoaderFolder:
        return {true, false, true};
    }
    return {};
}

HelpContext syncWizardHelpContext(SyncPage page)
{
    switch (page) {
    case SyncPage::Method:
        return kHelpSyncMethod;
    case SyncPage::DdlScript:
        return kHelpSyncDdlScript;
    case SyncPage::ArchiveMethod:
        return kHelpSyncArchiveMethod;
    case SyncPage::ExportFile:
        return kHelpSyncExportFile;
    case SyncPage::LoaderFolder:
        return kHelpSyncLoaderFolder;
    }
    return kHelpSyncWizard;
}

// Each later page has exactly one predecessor, so no history of visited pages is kept. The first
// page answers itself.
SyncPage syncWizardBackPage(SyncPage page)
{
    switch (page) {
    case SyncPage::DdlScript:
    case SyncPage::ArchiveMethod:
        return SyncPage::Method;
    case SyncPage::ExportFile:
    case SyncPage::LoaderFolder:
        return SyncPage::ArchiveMethod;
    case SyncPage::Method:
        break;
    }
    return page;
}

SyncScriptRequest syncScriptRequest(const SyncScriptChoices& choices)
{
    // The live-database flag, the counter and the version strings are left alone here, since
    // CreateDdlUpdateScript sets them when it runs.
    SyncScriptRequest request;
    request.path = choices.path;
    request.codePage = choices.codePage;
    request.validationSection = choices.validationScript;
    request.warnOnNonPortable = choices.warnOnNonPortable;
    delta::SyncAnalysisOptions& analysis = request.analysis;
    analysis.avoidGeneratedNames = choices.avoidGeneratedNames;
    analysis.includeBlockAttributes = choices.blockAttributes;
    analysis.includeSegmentStorage = choices.storage;
    analysis.includePlacement = choices.placement;
    // Does not depend on the choices; the same holds for the two rename switches and the object
    // type mask below.
    analysis.includePartitioning = true;
    analysis.forceConstraintNoValidate = choices.forceConstraintValidate;
    analysis.forceConstraintRenames = true;
    analysis.forceIndexRenames = true;
    analysis.forceDropColumnDefaults = choices.forceDropColumnDefaults;
    analysis.clusterEscalationPolicy = choices.clusterEscalation;
    analysis.objectTypeMask = delta::kSyncObjectTypes;
    delta::SyncScriptOptions& script = request.script;
    script.preserveData = choices.preserveData;
    script.preferFastCopy = choices.preferFastCopy;
    script.loggingChoice = choices.logging;
    script.dbLinkPasswords = choices.dbLinkPasswords;
    script.setDroppedUnused = choices.setDroppedUnused;
    return request;
}

std::wstring syncScriptFilter(const std::wstring& ext)
{
    // Avoids listing the same pattern twice. Extension "ddl" gives "SQL scripts
    // (*.ddl,*.sql)|*.ddl;*.sql|All files|*.*", while "sql" or "Sql" leaves the extra pattern out.
    const bool addSql = upper(ext) != L"SQL";
    return L"SQL scripts (*." + ext + (addSql ? L",*.sql" : L"") + L")|*." + ext + (addSql ? L";*.sql" : L"") +
           L"|All files|*.*";
}

std::wstring syncExportFilter(const std::wstring& ext)
{
    return L"EXPort dump files (*." + ext + L")|*." + ext + L"|All files|*.*";
}

void fillSyncWizardDefaults(SyncWizardPaths& paths, const std::wstring& folder, const std::wstring& scriptExt)
{
    // Only empty paths are filled, so one chosen earlier survives another call. The folder comes
    // without a trailing slash: "/data" and "sql" give "/data/sync.sql", "/data/archive.dmp" and
    // "/data/archive".
    if (paths.script.empty())
        paths.script = folder + L"/sync." + scriptExt;
    if (paths.exportFile.empty())
        paths.exportFile = folder + L"/archive.dmp";
    if (paths.loaderFolder.empty())
        paths.loaderFolder = folder + L"/archive";
}

SyncWizardFlow::SyncWizardFlow(AppContext& context, TMainForm& window) : context_(context), window_(window) {}

void SyncWizardFlow::Next(SyncMethod method, ArchiveType archiveType)
{
    switch (page_) {
    case SyncPage::Method: {
        const SchemaBrowser* working = window_.GetWorkingView();
        // Read again whenever the first page is left, so a working view changed after going back
        // is picked up. 0 means there is no view.
        workingSession_ = working != nullptr ? working->GetSessionNumber() : 0;
        // A script needs no live session, so this branch leaves before the session checks.
        if (method != kSyncMethodArchive) {
            page_ = SyncPage::DdlScript;
            return;
        }
        const TDatabaseSessions* sessions = context_.databaseSessions.get();
        // These are the conditions of liveSyncSession, tested one by one so that a missing session
        // and a closed connection get different messages. Either refusal leaves page_ at the first
        // page.
        ora::OraSession* session =
            workingSession_ != 0 && sessions != nullptr ? sessions->FindSession(workingSession_) : nullptr;
        if (session == nullptr) {
            context_.messages->show(MessageType::Error,
                                    L"Your working database snapshot must be associated with an active session in "
                                    L"order to create a synchronized archive.",
                                    mbOK | mbHelp, kHelpNoSession);
            return;
        }
        if (session->getConnection() == nullptr) {
            context_.messages->show(MessageType::Error, L"Session is stale (Database connection is no longer open).",
                                    mbOK | mbHelp, kHelpNoSession);
            return;
        }
        page_ = SyncPage::ArchiveMethod;
        return;
    }
    case SyncPage::ArchiveMethod:
        // As in archiveTypeOfItem, a value other than Export leads to the loader.
        page_ = archiveType != kArchiveTypeExport ? SyncPage::LoaderFolder : SyncPage::ExportFile;
        return;
    case SyncPage::DdlScript:
    case SyncPage::ExportFile:
    case SyncPage::LoaderFolder:
        return;
    }
}

// The order of the checks matters: the question about replacing files comes last, so the user is
// asked only about a path that has passed the other tests.
std::optional<std::wstring> SyncWizardFlow::checkFilePath(const std::wstring& text, const std::wstring& ext,
                                                          bool exportSet) const
{
    if (text.empty()) {
        context_.messages->show(MessageType::Error, L"No filename specified!", mbOK, HelpContext());
        return std::nullopt;
    }
    const std::wstring folder = syncFolderPart(text);
    // An empty folder part means the current folder, which needs no test here; creationRefusal
    // probes it as "./".
    if (!folder.empty() && !isDirectory(folder)) {
        context_.messages->show(MessageType::Error, L"Invalid directory: " + folder, mbOK, HelpContext());
        return std::nullopt;
    }
    if (refusedFolder(*context_.messages, folder))
        return std::nullopt;
    std::wstring path = text;
    // Only the file name is searched for a dot, so with "sql" the text "/a.b/sync" becomes
    // "/a.b/sync.sql" while "sync.v2" stays as typed. This must precede the question below, which
    // has to name the files that will really be written.
    if (path.substr(folder.size()).find(L'.') == std::wstring::npos)
        path += L"." + ext;
    // The export archive writes its parameter file and its launcher; the launcher writes the two dumps.
    std::vector<std::wstring> written{path};
    // For "/data/x.dmp" the question also covers "/data/x.par", "/data/x.tmp" and "/data/x.sh".
    if (exportSet)
        written = {path, changeFileExt(path, L".par"), changeFileExt(path, L".tmp"), changeFileExt(path, L".sh")};
    if (!ConfirmReplacingFiles(*context_.messages, written, MessageType::Warning, HelpContext()))
        return std::nullopt;
    return path;
}

std::optional<std::wstring> SyncWizardFlow::checkScriptPath(const std::wstring& path) const
{
    return checkFilePath(path, context_.settings->getDDLFileExt(), false);
}

std::optional<std::wstring> SyncWizardFlow::checkExportPath(const std::wstring& path) const
{
    return checkFilePath(path, context_.settings->getDMPFileExt(), true);
}

// Unlike a file, the loader folder must not exist yet and there is no offer to replace it:
// CreateArchive creates it and removes it again after a cancel, which must not touch a folder the
// user already had.
std::optional<std::wstring> SyncWizardFlow::checkLoaderFolder(const std::wstring& text) const
{
    if (text.empty()) {
        context_.messages->show(MessageType::Error, L"No path specified!", mbOK, HelpContext());
        return std::nullopt;
    }
    std::wstring path = text;
    // With a trailing slash, syncFolderPart would return the folder itself instead of its parent.
    // "/data/archive//" becomes "/data/archive" with the parent "/data/"; the size test keeps "/"
    // from becoming empty.
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    const std::wstring parent = syncFolderPart(path);
    if (!parent.empty() && !isDirectory(parent)) {
        context_.messages->show(MessageType::Error, L"Invalid directory: " + parent, mbOK, HelpContext());
        return std::nullopt;
    }
    // The parent is probed because the folder itself is only created later, by the step.
    if (refusedFolder(*context_.messages, parent))
        return std::nullopt;
    if (exists(path)) {
        context_.messages->show(MessageType::Error, L"Folder \"" + path + L"\" already exists.  Please choose another.",
                                mbOK, HelpContext());
        return std::nullopt;
    }
    return path;
}

delta::DatabaseDelta* SyncWizardFlow::checkRun() const
{
    delta::DatabaseDelta* delta = window_.GetDelta();
    if (delta == nullptr) {
        context_.messages->show(MessageType::Error, L"You must have differences in order to synchronize.",
                                mbOK | mbHelp, kHelpNoDifferencesToReport);
        return nullptr;
    }
    // The options the delta was made with, not the wizard's box, which may have changed since.
    const delta::DeltaOptions* options = delta->getOptions();
    // A missing compare wizard or missing options get the same refusal as incompatible ones. Null
    // options are stopped here with a clear message, where CreateDdlUpdateScript would throw.
    if (window_.GetCompareWizard() == nullptr || options == nullptr || !options->getSyncCompatible()) {
        context_.messages->show(
            MessageType::Error,
            L"You must have performed the compare with synchronization compatible options in order to synchronize",
            mbOK | mbHelp, kHelpSyncIncompatibleOptions);
        return nullptr;
    }
    return delta;
}

std::wstring SyncWizardFlow::currentFolder()
{
    return syncCurrentFolder();
}

} // namespace orvo
