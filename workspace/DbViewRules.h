// The decisions of the schema browser frame that need no widget: titles, captions, questions, reload.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo {

class MessageService;
class TDatabaseSessions;

inline constexpr wchar_t kNoSnapshotTitle[] = L"There is no snapshot in this view.";

/// The frame's title for its model (null when empty) and its snapshot document's name.
std::wstring BuildTitle(const schema::Database* model, const std::wstring& snapshotDisplayName);

/// The progress caption of a capture by the user through the database (connect string) of the schemas.
std::wstring captureCaption(const std::wstring& userName, const std::wstring& databaseName,
                            const std::set<sql::Identifier>& schemas);

/// What the questions about unsaved changes look at.
struct UnsavedSnapshot {
    bool hasModel = false;
    /// The unsaved-changes flag.
    bool modified = false;
    std::wstring snapshotFile;
    /// The title without its leading blanks.
    std::wstring title;
};

/// False refuses closing the program; save runs the frame's save command and answers whether it saved.
bool CloseQuery(const UnsavedSnapshot& state, bool promptSaveSnapshot, MessageService& messages,
                const std::function<bool()>& save);

/// False cancels the command that would replace the model.
bool QueryClear(const UnsavedSnapshot& state, bool promptSaveSnapshot, bool promptOnClearSnapshot,
                MessageService& messages, const std::function<bool()>& save);

/// True while the session of the capture is open and connected.
bool CanReload(bool hasModel, unsigned captureSession, const TDatabaseSessions* sessions);

/// What followed by " [ <seconds> seconds ]".
std::wstring completedStatus(const std::wstring& what, std::uint32_t milliseconds);

} // namespace orvo
