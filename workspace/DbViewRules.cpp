/*
 * Holds the schema browser frame's decisions as free functions without state. Titles, captions and
 * status texts are composed from values passed in, and the two save questions go through the
 * message service and a save callback, so neither touches a widget. A false answer from CloseQuery
 * or QueryClear means the caller must not go on.
 */
#include "workspace/DbViewRules.h"

#include "app/MessageService.h"
#include "app/TDatabaseSessions.h"
#include "app/UiText.h"
#include "dbi/oracle/OraSession.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"

namespace orvo {

namespace {

} // namespace

std::wstring BuildTitle(const schema::Database* model, const std::wstring& snapshotDisplayName)
{
    if (model == nullptr)
        return kNoSnapshotTitle;
    // An archive name stands alone as the title, without the bracketed part.
    if (!model->getArchiveName().empty())
        return model->getArchiveName();
    // The service name steps in for an empty database name. With the name PROD and the document
    // a.xml the title is "PROD [ a.xml ]"; without a document the brackets hold server type and
    // version.
    std::wstring title = model->getDatabaseName().empty() ? model->getServiceName() : model->getDatabaseName();
    title += L" [ ";
    if (!snapshotDisplayName.empty())
        title += snapshotDisplayName;
    else
        title += model->getServerType() + L" " + model->getServerVersion();
    title += L" ]";
    return title;
}

// With user SCOTT, database PROD and two schemas the result is "Reading definitions using
// SCOTT@PROD"; with no schemas it is "for SCOTT@PROD". A single schema is named in place of the
// user.
std::wstring captureCaption(const std::wstring& userName, const std::wstring& databaseName,
                            const std::set<sql::Identifier>& schemas)
{
    std::wstring caption = L"Reading definitions ";
    if (schemas.empty())
        caption += L"for " + userName;
    else if (schemas.size() == 1)
        caption += L"for " + schemas.begin()->toString();
    else
        caption += L"using " + userName;
    if (!databaseName.empty())
        caption += L"@" + databaseName;
    return caption;
}

bool CloseQuery(const UnsavedSnapshot& state, bool promptSaveSnapshot, MessageService& messages,
                const std::function<bool()>& save)
{
    if (!state.hasModel || !state.modified || !promptSaveSnapshot)
        return true;
    const bool noFile = state.snapshotFile.empty();
    const std::wstring question =
        (noFile ? L"Save snapshot of " + state.title : L"Save changes to " + state.snapshotFile) + L"?";
    switch (messages.show(MessageType::Confirmation, question, mbYes | mbNo | mbCancel | mbHelp,
                          noFile ? kHelpSaveCaptureSnapshot : kHelpSaveSnapshotChanges)) {
    case mbYes:
        // A save that fails or is abandoned answers false and so also keeps the program open.
        return save();
    case mbNo:
        return true;
    default:
        return false;
    }
}

bool QueryClear(const UnsavedSnapshot& state, bool promptSaveSnapshot, bool promptOnClearSnapshot,
                MessageService& messages, const std::function<bool()>& save)
{
    if (!state.hasModel)
        return true;
    // Once the save question has been asked, its answer decides alone and the clear question below
    // is not shown as well. It comes up only for an unmodified model or when save prompts are
    // switched off.
    if (state.modified && promptSaveSnapshot) {
        switch (messages.show(MessageType::Confirmation, L"Save current database snapshot?",
                              mbYes | mbNo | mbCancel | mbHelp, kHelpSaveCurrentSnapshot)) {
        case mbCancel:
            return false;
        case mbYes:
            return save();
        default:
            return true;
        }
    }
    if (promptOnClearSnapshot)
        return messages.show(MessageType::Confirmation, L"Clear database snapshot?", mbOK | mbCancel | mbHelp,
                             kHelpClearSnapshot) != mbCancel;
    return true;
}

bool CanReload(bool hasModel, unsigned captureSession, const TDatabaseSessions* sessions)
{
    // Session number 0 stands for a model without a capture session, so there is nothing to read
    // again from.
    if (!hasModel || captureSession == 0 || sessions == nullptr)
        return false;
    const ora::OraSession* session = sessions->FindSession(static_cast<int>(captureSession));
    // The session may have been closed since the capture, or be listed without a connection; both
    // rule out a reload.
    return session != nullptr && session->getConnection() != nullptr;
}

std::wstring completedStatus(const std::wstring& what, std::uint32_t milliseconds)
{
    return what + L" [ " + util::secondsText(milliseconds).toStdWString() + L" seconds ]";
}

} // namespace orvo
