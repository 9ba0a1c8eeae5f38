// What the save-snapshot wizard decides, without widgets: the path, the schemas, the object boxes and the pages.
#pragma once

#include "app/FileDialogService.h"
#include "foundation/HelpContext.h"
#include "foundation/sql/Identifier.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvo::schema {
class Database;
}

namespace orvo {

class MessageService;

/// The check boxes of the Objects page.
enum class SnapshotBox : int {
    PrivateSynonyms,
    PrivateDatabaseLinks,
    SchemaTriggers,
    Libraries,
    Sequences,
    Tables,
    Views,
    ObjectTriggers,
    UDTs,
    ProgramUnits,
    PublicSynonyms,
    PublicDatabaseLinks,
    DatabaseTriggers,
    Directories,
    BlockAttributes,
    SegmentStorage,
    Placement,
    Partitioning,
    Grants,
    LnkPasswords,
};
inline constexpr int kSnapshotBoxCount = static_cast<int>(SnapshotBox::LnkPasswords) + 1;

/// The snapshot content-mask bit of a box.
std::uint32_t snapshotBoxBit(SnapshotBox box);

struct BoxState {
    bool checked = true;
    bool enabled = true;
};

/// The control that UpdateButtons gives the focus.
enum class WizardFocus { Next, Browse, Finish, Back };

/// The wizard's pages, in order.
enum class SnapshotPage { Filename, Schemas, Objects };

class SaveSnapshotWizardState {
public:
    /// The boxes as the form is created: every box checked and enabled, the link-passwords box unchecked.
    explicit SaveSnapshotWizardState(MessageService& messages);
    ~SaveSnapshotWizardState();

    /// FileTypes/SNPFileExt, without the point.
    void setSnapshotExtension(const std::wstring& extension) { snapshotExtension_ = extension; }
    const std::wstring& snapshotExtension() const { return snapshotExtension_; }

    /// Path, zip box, schema list, selection and page for a run; the object boxes stay as they were.
    /// The snapshot file is the frame's, empty when it has none.
    void FormShow(const schema::Database& database, const std::wstring& snapshotFile, bool zippedDefault,
                  const std::wstring& currentDirectory);
    /// The model's user schemas except PUBLIC, sorted, all checked.
    void FillSchemaList(const schema::Database& database);
    void CheckAllSchemas(bool checked);
    void SetSchemaChecked(std::size_t index, bool checked);
    /// True when the selection was new or changed, and the object boxes were recomputed.
    bool ApplySchemaSelection(const schema::Database& database);
    void UpdateObjectTypeBoxes(const schema::Database& database);
    void UpdateGrantsBox();
    void UpdatePartitioningBox();
    void UpdateSegmentBoxes();
    void UpdateObjectTriggersBox();
    /// The rule of both link boxes: the passwords box is enabled while either is checked.
    void UpdateLinkPasswordsBox();
    /// The user's click on a box of the Objects page, with the rules it runs.
    void ClickBox(SnapshotBox box, bool checked);
    std::uint32_t GetContentMask() const;

    /// Completes a path without extension, checks the folder and asks before replacing; false keeps page 0.
    bool ValidateSnapshotPath();
    void edPathChange(const std::wstring& text);
    void cbZippedClick(bool checked);
    bool CheckClusteredTables(const schema::Database& database) const;
    void UpdateButtons();

    void Next(const schema::Database& database);
    void Back();
    /// The file page again after a failed save, every choice kept.
    void Reopen();
    /// True when the wizard may close with OK.
    bool Finish(const schema::Database& database);
    orvo::HelpContext HelpContext() const { return HelpContextOf(page_); }
    static orvo::HelpContext HelpContextOf(SnapshotPage page);

    /// The save dialog's request for the current path; the parent is left to the caller.
    FileDialogRequest BrowseRequest(const std::wstring& currentDirectory, bool mayChangeDirectory) const;
    /// The file the save dialog returned, which has already been confirmed.
    void BrowseChosen(const std::wstring& path);

    /// The selection to give the worker: null when none was taken or every listed schema is selected.
    const sql::IdentifierSet* SchemaFilter() const;
    /// The frame's display name after a save to the path: its file part, for a zip the snapshot inside it.
    std::wstring DisplayName() const;

    const BoxState& box(SnapshotBox which) const { return boxes_[static_cast<int>(which)]; }
    const std::wstring& path() const { return path_; }
    bool zipped() const { return zipped_; }
    bool pathChecked() const { return pathChecked_; }
    SnapshotPage page() const { return page_; }
    const std::vector<std::pair<sql::Identifier, bool>>& schemas() const { return schemas_; }
    const sql::IdentifierSet* selection() const { return selection_.get(); }
    bool backEnabled() const { return backEnabled_; }
    bool nextEnabled() const { return nextEnabled_; }
    bool finishEnabled() const { return finishEnabled_; }
    WizardFocus focus() const { return focus_; }

private:
    BoxState& boxRef(SnapshotBox which) { return boxes_[static_cast<int>(which)]; }
    /// Sets checked and enabled to the value when it differs from the box's enabled state.
    void follow(SnapshotBox which, bool value);
    bool checked(SnapshotBox which) const { return box(which).checked; }
    sql::IdentifierSet CollectCheckedSchemas() const;

    MessageService& messages_;
    std::wstring snapshotExtension_ = L"snp";
    std::array<BoxState, kSnapshotBoxCount> boxes_;
    std::wstring path_;
    bool zipped_ = false;
    bool pathChecked_ = false;
    SnapshotPage page_ = SnapshotPage::Filename;
    std::vector<std::pair<sql::Identifier, bool>> schemas_;
    std::unique_ptr<sql::IdentifierSet> selection_;
    bool tableTriggers_ = false;
    bool viewTriggers_ = false;
    bool backEnabled_ = false;
    bool nextEnabled_ = false;
    bool finishEnabled_ = false;
    WizardFocus focus_ = WizardFocus::Browse;
};

} // namespace orvo
