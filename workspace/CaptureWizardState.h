// What the capture wizard decides, without widgets: the object boxes, the schema list and the pages.
#pragma once

#include "capture/CaptureMask.h"
#include "foundation/HelpContext.h"
#include "foundation/sql/Identifier.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvo::ora {
class OraSession;
}

namespace orvo {

/// The check boxes of the Objects page.
enum class CaptureBox : int {
    PrivateSynonyms,
    PrivateDbLinks,
    SchemaTriggers,
    Libraries,
    Sequences,
    Tables,
    Views,
    ObjectTriggers,
    Types,
    ProgramUnits,
    PublicSynonyms,
    PublicDbLinks,
    DatabaseTriggers,
    Directories,
    ProgramUnitSource,
    Grants,
    Partitioning,
    TriggerColumns,
};
inline constexpr int kCaptureBoxCount = static_cast<int>(CaptureBox::TriggerColumns) + 1;

/// The capture option bit of a box.
std::uint32_t captureBoxBit(CaptureBox box);
/// The bits every capture from the wizard carries.
inline constexpr std::uint32_t kAlwaysCapturedBits =
    schema::capture_mask::kReserved15 | schema::capture_mask::kReserved16 | schema::capture_mask::kReserved17;

struct CaptureBoxState {
    bool checked = true;
    bool enabled = true;
};

/// Where the schema list comes from.
enum class SchemaListSource { SysTables, CatalogViews, OwnSchema };

/// SELECT ANY TABLE below server type 10, SELECT ANY DICTIONARY from 10 (OraSession privilege bits).
bool hasDictionaryAccess(int serverType, int privileges);
SchemaListSource schemaListSource(int serverType, int privileges, bool useSelectCatalogRole, bool hasSelectCatalogRole);
/// The expanded query that lists the schemas; empty for OwnSchema. catType must be a checked prefix.
std::wstring schemaListQuery(SchemaListSource source, int serverType, bool ownersOnly, const std::wstring& catType);

/// The control that UpdateButtons gives the focus.
enum class CaptureFocus { Next, New, Back, Finish };

/// The wizard's pages, in order.
enum class CapturePage { Session, Schema, Objects };

class CaptureWizardState {
public:
    /// The boxes in their design state.
    CaptureWizardState();

    const CaptureBoxState& box(CaptureBox which) const { return boxes_[static_cast<int>(which)]; }
    /// The user's click on a box, with the rule the box runs.
    void ClickBox(CaptureBox which, bool checked);
    void cbTablesClick();
    void cbObjectTriggersClick();
    /// Program-unit source follows types and program units only when its enabled state differs.
    void cbTypesClick();
    std::uint32_t GetCaptureOptions() const;

    /// The boxes, caption and page of a new run; the owners box from the setting.
    void FormShow(bool showObjectOwnersOnly);

    // The schema list.
    /// Empty and nothing checked.
    void ClearSchemas();
    /// The names unchecked and sorted; the list and the owners box enabled.
    void SetSchemaList(const std::vector<std::wstring>& names);
    /// Only the session's user, checked; the list and the owners box disabled.
    void SetOwnSchema(const std::wstring& user);
    void SetLoadedSession(const ora::OraSession* session, const std::wstring& label);
    void ForgetLoadedSession();
    /// Next on page 0 reloads when nothing is loaded or the list belongs to another session.
    bool NeedsSchemaList(const ora::OraSession* current) const;
    void SetSchemaChecked(std::size_t index, bool checked);
    void SetAllSchemasChecked(bool checked);
    void SetOwnersOnly(bool checked) { ownersOnly_.checked = checked; }
    /// Empty while the list is disabled.
    sql::IdentifierSet GetSelectedSchemas() const;

    // Pages and buttons.
    void SetSessionSelected(bool selected) { sessionSelected_ = selected; }
    /// Caption and page after Next (on page 0 after any reload of the list).
    void Next();
    void Back();
    void UpdateButtons();
    /// The Objects page's prompt.
    std::wstring MainPrompt() const;
    orvo::HelpContext HelpContext() const { return HelpContextOf(page_); }
    static orvo::HelpContext HelpContextOf(CapturePage page);

    const std::wstring& captionBase() const { return captionBase_; }
    const std::wstring& caption() const { return caption_; }
    CapturePage page() const { return page_; }
    const std::vector<std::pair<std::wstring, bool>>& schemas() const { return schemas_; }
    int checkedCount() const { return checkedCount_; }
    bool listEnabled() const { return listEnabled_; }
    const CaptureBoxState& ownersOnly() const { return ownersOnly_; }
    const ora::OraSession* loadedSession() const { return loadedSession_; }
    bool backEnabled() const { return backEnabled_; }
    bool nextEnabled() const { return nextEnabled_; }
    bool finishEnabled() const { return finishEnabled_; }
    bool selectButtonsEnabled() const { return selectButtonsEnabled_; }
    CaptureFocus focus() const { return focus_; }

private:
    CaptureBoxState& boxRef(CaptureBox which) { return boxes_[static_cast<int>(which)]; }
    bool checked(CaptureBox which) const { return box(which).checked; }

    std::array<CaptureBoxState, kCaptureBoxCount> boxes_;
    std::wstring captionBase_ = L"Capture Database Definitions";
    std::wstring caption_;
    CapturePage page_ = CapturePage::Session;
    std::vector<std::pair<std::wstring, bool>> schemas_;
    int checkedCount_ = 0;
    bool listEnabled_ = true;
    CaptureBoxState ownersOnly_;
    const ora::OraSession* loadedSession_ = nullptr;
    std::wstring loadedLabel_;
    bool sessionSelected_ = false;
    bool backEnabled_ = false;
    bool nextEnabled_ = false;
    bool finishEnabled_ = false;
    bool selectButtonsEnabled_ = true;
    CaptureFocus focus_ = CaptureFocus::Next;
};

} // namespace orvo
