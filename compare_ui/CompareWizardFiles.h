// The compare wizard's compare-options and renames files: the file dialogs, reading and writing with the
// messages of their failures, and the rows of the renames grids.
#pragma once

#include "app/FileDialogService.h"
#include "foundation/HelpContext.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::delta {
class CompareOptions;
class SchemaObjectRenames;
} // namespace orvo::delta

namespace orvo {

class TApplicationSettings;

enum class CompareWizardDialog { SaveOptions, ReloadOptions, SaveRenames, LoadRenames };

/// The text of an error box and its help context.
struct CompareWizardMessage {
    std::wstring text;
    HelpContext helpContext;
};

/// A file read: the object, or null and the message of the failure.
template <class Object> struct CompareWizardLoad {
    std::unique_ptr<Object> object;
    std::optional<CompareWizardMessage> failure;
};

/// The grids of the renames page, row 0 the headers.
struct RenameGrids {
    std::vector<std::array<std::wstring, 5>> objects;
    std::vector<std::array<std::wstring, 4>> columns;
};

enum class RenamesTab { RenamedObjects, RenamedColumns };

/// The folder of a path, up to and including its last "/"; empty when it holds none.
std::wstring fileFolderPart(const std::wstring& path);

class CompareWizardFiles {
public:
    explicit CompareWizardFiles(const TApplicationSettings& settings) : settings_(settings) {}

    /// The request of one of the four dialogs; `remembered` is the file of that kind last loaded or saved.
    /// None of them changes the current folder.
    FileDialogRequest PrepareDialog(CompareWizardDialog dialog, const std::wstring& remembered) const;
    /// "DEFAULT." and the XML extension in the Compare Options folder.
    std::wstring DefaultOptionsFile() const;

    /// None when the file was written; a failed save leaves the file that was there.
    std::optional<CompareWizardMessage> SaveOptionsFile(const std::wstring& file,
                                                        const delta::CompareOptions& options) const;
    std::optional<CompareWizardMessage> SaveRenamesFile(const std::wstring& file,
                                                        const delta::SchemaObjectRenames& renames) const;
    CompareWizardLoad<delta::CompareOptions> LoadOptionsFile(const std::wstring& file) const;
    CompareWizardLoad<delta::SchemaObjectRenames> LoadRenamesFile(const std::wstring& file) const;

    /// The headers and one empty row in each grid.
    static RenameGrids ResetRenameGrids();
    /// Fills the grids from row 1 (sequences, then tables; then the columns) and answers the tab to show.
    static RenamesTab FillRenameGrids(const delta::SchemaObjectRenames& renames, RenameGrids& grids);

private:
    const TApplicationSettings& settings_;
};

} // namespace orvo
