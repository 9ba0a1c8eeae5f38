#include "compare_ui/SyncArchiveWriter.h"

#include "app/AppContext.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/ShellService.h"
#include "app/TApplicationSettings.h"
#include "app/TLogWindow.h"
#include "app/UiException.h"
#include "compare_ui/HourglassCursor.h"
#include "compare_ui/SyncChoices.h"
#include "compare_ui/SyncScriptWriter.h"
#include "compare_ui/SyncStep.h"
#include "dbi/Connection.h"
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "schema/Database.h"
#include "sync/odx/IOError.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ios>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace orvo {

namespace {

/// The unloader, looked for in the program's folder; none ships with the program.
constexpr const wchar_t* kUnloaderName = L"kwl";
/// The terminal that runs the launcher at once.
constexpr const wchar_t* kTerminalProgram = L"x-terminal-emulator";

std::wstring archiveQuoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

std::wstring fileNamePart(const std::wstring& path)
{
    return path.substr(syncFolderPart(path).size());
}

std::wstring absolutePath(const std::wstring& path)
{
    return !path.empty() && path.front() == L'/' ? path : syncCurrentFolder() + L"/" + path;
}

/// Runs one archive builder, showing what it throws as its failure table says and ending the log with it.
/// `exportArchive` picks the texts of the export file (P) or of the loader folder (F).
template <typename Body>
SyncOutcome guarded(AppContext& context, std::wostream& log, bool exportArchive, const std::wstring& target,
                    Body&& body)
{
    MessageService& messages = *context.messages;
    const auto failed = [&](const std::wstring& text, HelpContext helpContext) {
        messages.show(MessageType::Error, text, mbOK | mbHelp, helpContext);
        std::wstring line = text;
        std::replace(line.begin(), line.end(), L'\n', L' ');
        log << L"[ Archive creation failed: " << line << L" ]\n\n";
        log.flush();
        return SyncOutcome::Failed;
    };
    // The archive streams' texts name the file and give the system's reason.
    const auto ioFailure = [&](std::wstring reason = {}) {
        while (!reason.empty() && reason.back() == L'\n')
            reason.pop_back();
        if (!reason.empty())
            reason.insert(0, 1, L'\n');
        return failed((exportArchive ? L"Error creating EXPort archive file " + archiveQuoted(target) + L"."
                                     : L"Error creating archive in " + archiveQuoted(target) + L".") +
                          reason,
                      kHelpArchiveCreate);
    };
    const auto unknown = [&] {
        return failed(exportArchive
                          ? L"Unknown exception raised while creating EXPort archive file " + archiveQuoted(target)
                          : L"Unknown exception raised while creating archive in " + archiveQuoted(target),
                      kHelpUnknown);
    };
    try {
        return body();
    } catch (int) {
        return SyncOutcome::NotWritten;
    } catch (const std::ios_base::failure&) {
        return ioFailure();
    } catch (const transcode::IOError& error) {
        return ioFailure(transcode::fromUtf8Lenient(error.what()));
    } catch (const odx::IOError& error) {
        return ioFailure(error.getMessage());
    } catch (const UiException& error) {
        // The loader archive's table knows no framework exception: it is shown as an unknown one.
        return exportArchive ? failed(L"Error raised: " + error.message(), kHelpUiException) : unknown();
    } catch (const std::exception& error) {
        return failed(L"Error raised: " + transcode::fromUtf8Lenient(error.what()), kHelpStdException);
    } catch (...) {
        return unknown();
    }
}

/// The archive's whole log from its spool, as the message window's text would be saved: with a final line feed.
std::string spooledLog(std::FILE* spool)
{
    std::string text;
    std::fflush(spool);
    std::rewind(spool);
    char chunk[65536];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, spool)) > 0;)
        text.append(chunk, read);
    std::fseek(spool, 0, SEEK_END);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}

/// Asks whether to review the log of an archive whose writer counted errors or warnings; Yes saves the
/// message window's text to the file and opens it in the editor. A window that kept only its latest lines
/// saves the archive's whole log, from its spool.
void offerLogReview(AppContext& context, const std::wstring& logFile, SyncStepLog& archiveLog)
{
    if (context.messages->show(MessageType::Confirmation, L"Errors raised writing unload scripts. Review log?",
                               mbYes | mbNo, HelpContext()) != mbYes)
        return;
    archiveLog.flush();
    TLogWindow& window = ensureLogWindow(context);
    window.OutStream.flush();
    std::string text;
    if (window.OutStream.droppedLines() && archiveLog.spool() != nullptr) {
        text = spooledLog(archiveLog.spool());
    } else {
        QString shown = window.memLog->toPlainText();
        if (!window.memLog->document()->isEmpty())
            shown += QLatin1Char('\n');
        text = shown.toStdString();
    }
    if (!WriteTextFile(logFile, text, false)) {
        const int error = errno;
        context.messages->show(MessageType::Error,
                               L"Error raised: Cannot create file " + archiveQuoted(logFile) + L". " +
                                   QString::fromLocal8Bit(std::strerror(error)).toStdWString(),
                               mbOK | mbHelp, kHelpUiException);
        return;
    }
    // Should the editor not start, the log is still there to read.
    window.show();
    context.shell->OpenFileInEditor(logFile);
}

} // namespace

std::wstring shellQuoted(const std::wstring& text)
{
    std::wstring result = L"'";
    for (const wchar_t ch : text) {
        if (ch == L'\'')
            result += L"'\\''";
        else
            result += ch;
    }
    return result + L"'";
}

std::wstring unloadLauncherText(const UnloadLauncher& launcher)
{
    // The password is read when the script runs and stands only in its variable and on the unloader's
    // command line, which the unloader fixes.
    std::wstring connect = shellQuoted(launcher.user + L"/") + L"\"$password\"";
    if (!launcher.database.empty())
        connect += shellQuoted(L"@" + launcher.database);
    std::wstring text;
    text += L"#!/bin/sh\n";
    text += L"printf '%s' " + shellQuoted(L"Password for " + launcher.user + L": ") + L"\n";
    text += L"if [ -t 0 ]; then\n";
    text += L"    trap 'stty echo; exit 130' HUP INT TERM\n";
    text += L"    stty -echo\n";
    text += L"fi\n";
    text += L"IFS= read -r password\n";
    text += L"if [ -t 0 ]; then\n";
    text += L"    stty echo\n";
    text += L"    trap - HUP INT TERM\n";
    text += L"    echo\n";
    text += L"fi\n";
    text += shellQuoted(launcher.unloader) + L" " + connect + L" " + shellQuoted(launcher.parameterFile) + L" " +
            shellQuoted(launcher.temporaryDump) + L" " + shellQuoted(launcher.dump) + L" '0' '1'\n";
    text += L"status=$?\n";
    text += L"if [ -t 0 ]; then\n";
    text += L"    printf '%s' 'Press Enter to continue . . . '\n";
    text += L"    read -r reply\n";
    text += L"fi\n";
    text += L"exit $status\n";
    return text;
}

void writeUnloadLauncher(const std::wstring& path, const std::wstring& text)
{
    transcode::utf16_ofstream script;
    script.open(path, transcode::kUtf8CodePage, false, transcode::OpenMode::ReplaceOwnerOnly);
    script.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
    script << text;
    script.close();
    std::filesystem::permissions(toLocalPath(path), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

std::wstring changeFileExt(const std::wstring& path, const std::wstring& ext)
{
    const std::size_t nameStart = syncFolderPart(path).size();
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot < nameStart)
        return path + ext;
    return path.substr(0, dot) + ext;
}

SyncOutcome WriteUnloadScripts(AppContext& context, const SyncArchiveMaker& archive, SyncStepLog& archiveLog,
                               dbi::Connection& connection, const std::wstring& exportPath)
{
    return guarded(context, archiveLog, true, exportPath, [&] {
        HourglassCursor hourglass;
        MessageService& messages = *context.messages;
        const std::wstring dump = absolutePath(exportPath);
        const std::wstring parameterFile = changeFileExt(dump, L".par");
        const std::wstring temporaryDump = changeFileExt(dump, L".tmp");
        const std::wstring script = changeFileExt(dump, L".sh");
        int errors = 0;
        int warnings = 0;
        runSyncStep(context, L"Creating export archive", archiveLog,
                    [&] { archive().writeExportArchive(errors, warnings, parameterFile, temporaryDump); });
        if (errors != 0 || warnings != 0) {
            offerLogReview(context, changeFileExt(dump, L".log"), archiveLog);
            return SyncOutcome::NotWritten;
        }

        UnloadLauncher launcher;
        launcher.unloader = context.programFolder + kUnloaderName;
        launcher.user = connection.getUserName();
        launcher.database = connection.getDatabase();
        launcher.parameterFile = fileNamePart(parameterFile);
        launcher.temporaryDump = fileNamePart(temporaryDump);
        launcher.dump = fileNamePart(dump);
        writeUnloadLauncher(script, unloadLauncherText(launcher));

        const std::wstring folder = syncFolderPart(dump);
        const std::wstring byHand = L"To execute the unload task do the following:\n\n  1. Change to folder " +
                                    archiveQuoted(folder) + L".\n  2. Execute the batch command file " +
                                    archiveQuoted(fileNamePart(script)) +
                                    L".\n\nYou may wish to modify this batch file.";
        if (messages.show(MessageType::Information, L"Unload scripts written successfully. Execute Now?", mbYes | mbNo,
                          HelpContext()) != mbYes) {
            messages.show(MessageType::Information, byHand, mbOK, HelpContext());
            return SyncOutcome::Written;
        }
        std::wstring error;
        if (!context.shell->StartProgram(error, kTerminalProgram, {L"-e", script}, folder))
            messages.show(MessageType::Error,
                          L"Error executing batch file to create EXPort: the terminal program " +
                              archiveQuoted(kTerminalProgram) + L" could not be started: " + error + L"\n\n" + byHand,
                          mbOK, HelpContext());
        return SyncOutcome::Written;
    });
}

SyncOutcome CreateArchive(AppContext& context, const SyncArchiveMaker& archive, SyncStepLog& archiveLog,
                          const std::wstring& folder, unsigned codePage)
{
    return guarded(context, archiveLog, false, folder, [&] {
        const std::filesystem::path local = toLocalPath(folder);
        std::error_code error;
        // The wizard refuses such a path; a file that came since is left alone.
        if (std::filesystem::exists(local, error) && !std::filesystem::is_directory(local, error))
            return SyncOutcome::NotWritten;
        if (!std::filesystem::create_directory(local, error) || error) {
            const std::wstring reason =
                error ? L"\n" + QString::fromLocal8Bit(error.message()).toStdWString() : std::wstring();
            context.messages->show(MessageType::Error,
                                   L"Unable to create the folder " + archiveQuoted(folder) + L"." + reason, mbOK,
                                   HelpContext());
            return SyncOutcome::Failed;
        }
        HourglassCursor hourglass;
        const TApplicationSettings& settings = *context.settings;
        int errors = 0;
        int warnings = 0;
        const bool translateNewLines = settings.getNLTranslationForScripts();
        const bool byteOrderMark = codePage == transcode::kUtf8CodePage && settings.getAddBOMtoScripts();
        bool setUp = false;
        try {
            runSyncStep(context, L"Creating SQL*Loader archive", archiveLog, [&] {
                delta::SyncArchive& made = archive();
                setUp = true;
                made.writeLoaderArchive(errors, warnings, folder, translateNewLines, codePage, byteOrderMark, true);
            });
        } catch (int) {
            // Cancelled: the writer's unfinished files are gone; the folder made for them goes too.
            std::filesystem::remove(local, error);
            throw;
        } catch (...) {
            // An archive that could not be set up has written nothing: the folder goes as if never made.
            if (!setUp)
                std::filesystem::remove(local, error);
            throw;
        }
        if (errors != 0 || warnings != 0)
            offerLogReview(context, folder + L".log", archiveLog);
        return SyncOutcome::Written;
    });
}

SyncOutcome CreateSyncArchive(AppContext& context, const delta::DatabaseDelta& delta, dbi::Connection& connection,
                              const SyncArchiveRequest& request, std::wostream& log)
{
    const bool exportArchive = request.archiveType == kArchiveTypeExport;
    return guarded(context, log, exportArchive, exportArchive ? request.exportPath : request.loaderFolder, [&] {
        const schema::DdlOptions ddlOptions = getDdlOptions(*context.settings);
        const schema::Database* working = delta.getWorkingDatabase();
        if (working == nullptr)
            throw std::logic_error("the comparison has no working database");
        const delta::DeltaOptions* deltaOptions = delta.getOptions();
        delta::SyncArchiveOptions options = request.options;
        options.version = syncScriptVersion(context);
        SyncOutcome written = SyncOutcome::NotWritten;
        {
            HourglassCursor hourglass;
            // The whole log, for a review when the message window keeps only its latest lines; an unnamed file
            // that goes when it is closed, after the log has written its last block.
            const std::unique_ptr<std::FILE, int (*)(std::FILE*)> spool(std::tmpfile(), &std::fclose);
            SyncStepLog archiveLog(log);
            archiveLog.setSpool(spool.get());
            // Made by the step on its worker: the set-up runs a query per table and sequence. Destroyed here,
            // on the main thread, after the step.
            std::unique_ptr<delta::SyncArchive> made;
            const SyncArchiveMaker archive = [&]() -> delta::SyncArchive& {
                if (!made)
                    made = std::make_unique<delta::SyncArchive>(
                        archiveLog, connection, working->getServerVersion(), delta,
                        deltaOptions != nullptr ? deltaOptions->getSchemaMappings() : nullptr, ddlOptions, options);
                return *made;
            };
            written = exportArchive
                          ? WriteUnloadScripts(context, archive, archiveLog, connection, request.exportPath)
                          : CreateArchive(context, archive, archiveLog, request.loaderFolder, request.codePage);
        }
        log.flush();
        return written;
    });
}

} // namespace orvo
