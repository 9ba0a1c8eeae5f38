// The schema report wizard without its widgets: the checks of the output folder and the folder work of Finish.
#pragma once

#include "app/MessageService.h"

#include <functional>
#include <string>

namespace orvo {

/// The items of "Image files are located in", by index.
enum class SchemaReportImageLocation : int { ReportFolder = 0, SubFolder = 1, AdjacentFolder = 2 };

/// A box the wizard shows; an empty text for none.
struct SchemaReportMessage {
    std::wstring text;
    unsigned buttons = mbOK;
    HelpContext helpContext;

    bool empty() const { return text.empty(); }
};

/// Asks the question with Yes, No and Cancel and returns the answer.
using SchemaReportQuestion = std::function<MessageButton(const std::wstring& text)>;

/// What Finish settled.
struct SchemaReportFinish {
    /// True: the wizard closes with OK; false: it stays open, after the error when there is one.
    bool close = false;
    /// The folder the image files are copied into, as the worker gets it; set when the wizard closes.
    std::wstring imageFolder;
    SchemaReportMessage error;
};

/// The path up to and including its last "/", a "/" at its very end not counted; empty for a bare name.
std::wstring schemaReportParentPart(const std::wstring& path);

/// True when the folder holds no entry at all (hidden files and sub-folders count); a folder that cannot be
/// listed is not empty.
bool IsFolderEmpty(const std::wstring& folder);

/// The refusal of the output folder P as typed, or an empty message when P is valid: an empty folder, or a
/// folder still to be made whose parent exists.
SchemaReportMessage ValidateSchemaReportFolder(const std::wstring& path);

/// Finish after the check: makes P when it is missing, then the image folder of the location: P itself, P's
/// "images/" (made when missing), or the "images/" folder beside P when the user agrees to it or it holds
/// the images already (asked through `ask`; made on Yes when missing), else P. A folder made stays when the
/// wizard stays open.
SchemaReportFinish FinishSchemaReportFolder(const std::wstring& path, SchemaReportImageLocation location,
                                            const SchemaReportQuestion& ask);

} // namespace orvo
