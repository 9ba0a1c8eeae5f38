/*
 * Writes the DDL script of a comparison to the requested path and reports how that ended as a
 * SyncOutcome. Settings, session state and switches are gathered first; the analysis and the
 * writing then run as one job under runSyncStep, and message boxes wait until it has returned.
 * Exceptions carry a failure or a cancel out of the job: an int ends quietly, other types become
 * an error box and a line in the log.
 */
#include "compare_ui/SyncScriptWriter.h"

#include "app/AppContext.h"
#include "app/MessageService.h"
#include "app/TApplicationSettings.h"
#include "app/UiException.h"
#include "compare_ui/HourglassCursor.h"
#include "compare_ui/SyncChoices.h"
#include "compare_ui/SyncStep.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/utf16_ofstream.h"

#include <ios>
#include <ostream>

namespace orvo {

namespace {

std::wstring scriptQuoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

} // namespace

schema::DdlScriptVersion syncScriptVersion(const AppContext& context)
{
    const VersionInfo& version = context.versionInfo;
    // The values go in by position, so their order has to match what DdlScriptVersion expects.
    return {version.getProductName(), version.getInternalName(), version.getComments(), version.getFileVersion(),
            version.getLegalCopyright()};
}

SyncOutcome CreateDdlUpdateScript(AppContext& context, const delta::DatabaseDelta& delta, int workingSession,
                                  const SyncScriptRequest& request, std::wostream& log)
{
    MessageService& messages = *context.messages;
    const TApplicationSettings& settings = *context.settings;
    // Lets each handler below report and return in one statement. By the time a handler runs,
    // unwinding has destroyed stepLog, whose destructor hands over its pending text, so this line
    // lands after everything the step logged.
    const auto failed = [&](const std::wstring& text, HelpContext helpContext, const std::wstring& logLine) {
        messages.show(MessageType::Error, text, mbOK | mbHelp, helpContext);
        log << logLine;
        return SyncOutcome::Failed;
    };
    HourglassCursor hourglass;
    try {
        const schema::DdlOptions ddlOptions = getDdlOptions(settings);
        delta::SyncAnalysisOptions analysis = request.analysis;
        // Replaces whatever the request holds. Session 0, or one without a connection, gives
        // false, and the script is still written.
        analysis.workingDbIsLive = liveSyncSession(context.databaseSessions.get(), workingSession) != nullptr;
        const delta::DeltaOptions* deltaOptions = delta.getOptions();
        // Thrown inside the try block, so the std::exception handler below shows it like other
        // failures.
        if (deltaOptions == nullptr)
            throw std::logic_error("the comparison has no options");
        // This counter and the unmapped flag live outside the job because it fills them by
        // reference and they are read after it ends. With the warning switched off the counter
        // pointer is null, so the count stays 0 and no warning appears.
        int nonPortable = 0;
        delta::SyncScriptOptions options = request.script;
        options.nonPortableCounter = request.warnOnNonPortable ? &nonPortable : nullptr;
        options.version = syncScriptVersion(context);
        const bool translateNewLines = settings.getNLTranslationForScripts();
        const bool byteOrderMark = request.codePage == transcode::kUtf8CodePage && settings.getAddBOMtoScripts();
        bool unmapped = false;
        SyncStepLog stepLog(log);
        runSyncStep(context, L"Creating DDL synchronization script", stepLog, [&] {
            // The analysis object is built before the script is opened, so a cancel or an error
            // raised while building it leaves an existing script untouched.
            delta::DbBrenix brenix(stepLog, 2, delta, *deltaOptions, deltaOptions->getSchemaMappings(), ddlOptions,
                                   analysis);

            // Destroyed by an exception, the stream removes its unfinished file and the previous one stays.
            transcode::utf16_ofstream script;
            // A script that may carry database link passwords is opened in the owner-only mode.
            const transcode::OpenMode mode =
                request.script.dbLinkPasswords ? transcode::OpenMode::ReplaceOwnerOnly : transcode::OpenMode::Replace;
            script.open(request.path, request.codePage, translateNewLines, mode);
            // From here a failed write throws and ends the job instead of leaving a truncated
            // script that looks complete. Setting the mask also throws at once if the stream is
            // already in a failed state.
            script.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
            // The mark has to be the first character, ahead of the optional validation section.
            if (byteOrderMark)
                script << L'\xFEFF';

            if (request.validationSection)
                delta::DbBrenix::writeValidationSection(script);
            brenix.writeSyncScript(script, options);

            // Copied out because the stream ends with the job. Closing explicitly, still inside
            // the job, lets an error in completing the file reach the handlers below.
            unmapped = script.hasUnmappedChars();
            script.close();
        });
        // The script is already complete here, so neither this warning nor the next one changes
        // the outcome from Written.
        if (unmapped && settings.getWarnOnUnmappedChar())
            messages.show(MessageType::Warning,
                          L"At least one character was unable to be represented in the Windows's character set.  "
                          L"The script may be invalid.",
                          mbOK | mbHelp, kHelpUnmappedChar);
        if (nonPortable > 0)
            messages.show(MessageType::Warning,
                          L"Some DDL statements were generated that are valid only when executed against the working "
                          L"database.\nThese statements reference objects with system generated names and "
                          L"consequently are not portable.",
                          mbOK | mbHelp, kHelpNonPortableDdl);
        log << L"\n[ DDL script " << scriptQuoted(request.path) << L" created successfully ]\n\n";
        log.flush();
        return SyncOutcome::Written;
    } catch (int) {
        // For a step cancelled under the progress dialog, runSyncStep has already logged the
        // cancellation, so nothing is added here.
        return SyncOutcome::NotWritten;
    } catch (const std::ios_base::failure&) {
        // This type derives from std::exception, so its handler must stay ahead of the general one
        // or the file's name would be lost from the message.
        return failed(L"Error creating DDL script file " + scriptQuoted(request.path) + L".", kHelpScriptFileCreate,
                      L"[ Script creation failed due to I/O error ]\n\n");
    } catch (const transcode::IOError& error) {
        // The stream's text names the file and gives the system's reason.
        const std::wstring reason = error.reason();
        return failed(L"Error creating DDL script file " + scriptQuoted(request.path) + L".\n" + reason,
                      kHelpScriptFileCreate, L"[ Script creation failed due to I/O error: " + reason + L" ]\n\n");
    } catch (const UiException& error) {
        return failed(L"Error raised: " + error.message(), kHelpUiException,
                      L"[ Script creation failed: " + error.message() + L" ]\n\n");
    } catch (const std::exception& error) {
        const std::wstring reason = transcode::fromUtf8Lenient(error.what());
        return failed(L"Error raised: " + reason, kHelpStdException,
                      L"[ Script creation failed: " + reason + L" ]\n\n");
    } catch (...) {
        return failed(L"Unknown exception raised while creating DDL script " + scriptQuoted(request.path), kHelpUnknown,
                      L"[ Script creation failed ]\n\n");
    }
}

} // namespace orvo
