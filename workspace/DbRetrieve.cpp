/*
 * Runs a live catalog capture on the worker side of the progress dialog. The constructor builds
 * the capture and copies the settings into it, the setters narrow what it reads, and Run registers
 * two static callbacks before it starts the capture. Through these callbacks the capture reports
 * progress and asks what to do about errors, with the worker itself passed as the context pointer.
 * Afterwards the model is taken out with ReleaseDatabase.
 */
#include "workspace/DbRetrieve.h"

#include "app/TApplicationSettings.h"
#include "app/UiException.h"
#include "capture/DbCapture.h"
#include "dbi/SQLException.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"

#include <QString>

#include <exception>

namespace orvo {

DbRetrieve::DbRetrieve(ora::OraSession* session, const TApplicationSettings& settings, std::wostream* log)
    : capture_(std::make_unique<schema::DbCapture>(log, session))
{
    schema::DbCapture& capture = *capture_;
    capture.setTraceCapture(settings.getTraceCapture());
    capture.setLogQueryTimings(settings.getLogQueryTimings());
    capture.setIncludeRefFKs(settings.getIncludeRefFKs());
    capture.setMaxDataDefaultExprLength(settings.getMaxDataDefaultExprLength());
    capture.setMaxCheckExprLength(settings.getMaxCheckExprLength());
    capture.setMaxIndexExprLength(settings.getMaxIndexExprLength());
    capture.setMaxHighValExprLength(settings.getMaxHighValExprLength());
    capture.setPreferCharLengthSemantics(settings.getPreferCharLengthSemantics());
    // The capture checks the prefixes itself.
    capture.setCatalogPrefixDba(settings.getCatalogPrefixDBA());
    capture.setCatalogPrefixAll(settings.getCatalogPrefixALL());
    capture.setCatalogPrefixUser(settings.getCatalogPrefixUSER());
    capture.setUseSelectCatalogRole(settings.getUseSelectCatalogRole());
    // The setting has three outcomes: 0 turns base tables off, 1 passes the configured version to
    // the capture instead of a flag, and any other value turns them on.
    switch (settings.getUseBaseTables()) {
    case 0:
        capture.setUseBaseTables(false);
        break;
    case 1:
        capture.setUseBaseTablesVersion(settings.getUseBaseTablesVersion());
        break;
    default:
        capture.setUseBaseTables(true);
        break;
    }
}

DbRetrieve::~DbRetrieve()
{
    // The run uses capture_ and hands out this worker as callback context, so it has to end before
    // the members are destroyed.
    wait();
}

void DbRetrieve::SetSchemas(const sql::IdentifierSet& schemas)
{
    if (capture_)
        capture_->setSchemas(schemas);
}

void DbRetrieve::SetCaptureOptions(std::uint32_t options)
{
    if (capture_)
        capture_->setObjectTypeMask(options);
}

std::unique_ptr<schema::Database> DbRetrieve::ReleaseDatabase()
{
    // Ownership of the model moves from the capture to the caller.
    return capture_ ? capture_->releaseDatabase() : nullptr;
}

int DbRetrieve::CaptureSchemas()
{
    return capture_->captureSchemas();
}

ProgressResult DbRetrieve::Run()
{
    SetProgress(0, L"Initializing...");
    try {
        capture_->setProgressCallback(&DbRetrieve::captureProgress, this);
        capture_->setQuestionCallback(&DbRetrieve::captureErrorPrompt, this);
        const int result = CaptureSchemas();
        // A result of 0 succeeds and 1 counts as cancelled; any other number, such as 2 or -1, is
        // a failure.
        return result == 0 ? prSucceeded : result == 1 ? prCancelled : prFailed;
    } catch (const UiException& error) {
        MessageBox(L"SYSTEM-ERROR: " + error.message(), MessageType::Error, mbOK | mbHelp, kHelpUiException);
    } catch (const dbi::SQLException& error) {
        // Its what() is a fixed word; the database's message is the text to show.
        MessageBox(L"SYSTEM-ERROR: " + error.getMessage(), MessageType::Error, mbOK | mbHelp, kHelpStdException);
    } catch (const std::exception& error) {
        MessageBox(L"SYSTEM-ERROR: " + QString::fromUtf8(error.what()).toStdWString(), MessageType::Error,
                   mbOK | mbHelp, kHelpStdException);
    } catch (...) {
        MessageBox(std::wstring(L"Unknown exception raised in catalog retrieval!"), MessageType::Error, mbOK | mbHelp,
                   kHelpUnknown);
    }
    return prFailed;
}

bool DbRetrieve::captureProgress(void* context, int percent, const wchar_t* text)
{
    auto* self = static_cast<DbRetrieve*>(context);
    if (self == nullptr)
        return false;
    // A negative percent is raised to 0 before the cast, since -1 would otherwise become a huge
    // unsigned value.
    const unsigned value = percent < 0 ? 0U : static_cast<unsigned>(percent);
    // Without a text only the position is passed on. The dialog's answer goes back to the capture,
    // where false stops it.
    return text == nullptr ? self->SetProgress(value) : self->SetProgress(value, text);
}

// The mode picks the buttons: 0 offers only OK, 1 adds Cancel, and any other value offers Yes, Yes
// to all and Cancel. For example, mode 2 answered with Yes to all matches neither test below and
// returns 2, while Yes returns 1.
int DbRetrieve::captureErrorPrompt(void* context, const wchar_t* message, bool warning, int mode,
                                   HelpContext helpContext)
{
    auto* self = static_cast<DbRetrieve*>(context);
    // Without a worker there is nobody to ask, so the capture is told to terminate.
    if (self == nullptr)
        return 0;
    std::wstring text = message != nullptr ? message : L"";
    text += L"\n\n";
    unsigned buttons = mbOK;
    if (mode == 1) {
        text += L"Continue?\n\nClick \"OK\" to continue, \"Cancel\" to terminate the capture.";
        buttons = mbOK | mbCancel;
    } else if (mode != 0) {
        text += L"Ignore this error?\n\nClick \"Yes\" to ignore this error, \"Cancel\" to terminate the capture.";
        buttons = mbYes | mbYesToAll | mbCancel;
    }
    if (!helpContext.isNone())
        buttons |= mbHelp;
    const int answer =
        self->MessageBox(text, warning ? MessageType::Warning : MessageType::Error, buttons, helpContext);
    if (answer == mbCancel)
        return 0;
    if (answer == mbOK || answer == mbYes)
        return 1;
    return 2;
}

} // namespace orvo
