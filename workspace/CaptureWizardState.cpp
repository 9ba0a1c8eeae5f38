/*
 * Keeps the capture wizard's state and computes from it the option bits, the schema query and the
 * enabled buttons. The caller reports clicks and loaded lists; the box rules then adjust dependent
 * boxes, and Next and Back move between pages and recompute the buttons. listEnabled_ steers much
 * of this: when it is false the Schema page is skipped and no selected schemas are reported.
 * checkedCount_ must match the checked entries of schemas_, since both the buttons and the prompt
 * rely on it. The schema list has to be loaded before Next leaves the Session page.
 */
#include "workspace/CaptureWizardState.h"

#include "dbi/oracle/OraSession.h"
#include "foundation/HelpContexts.h"
#include "foundation/util/Template.h"

#include <algorithm>

namespace orvo {

namespace {

} // namespace

std::uint32_t captureBoxBit(CaptureBox box)
{
    switch (box) {
    case CaptureBox::PrivateSynonyms:
        return schema::capture_mask::kPrivateSynonyms;
    case CaptureBox::PrivateDbLinks:
        return schema::capture_mask::kPrivateDbLinks;
    case CaptureBox::SchemaTriggers:
        return schema::capture_mask::kSchemaTriggers;
    case CaptureBox::Libraries:
        return schema::capture_mask::kLibraries;
    case CaptureBox::Sequences:
        return schema::capture_mask::kSequences;
    case CaptureBox::Tables:
        return schema::capture_mask::kTables;
    case CaptureBox::Views:
        return schema::capture_mask::kViews;
    case CaptureBox::ObjectTriggers:
        return schema::capture_mask::kObjectTriggers;
    case CaptureBox::Types:
        return schema::capture_mask::kTypes;
    case CaptureBox::ProgramUnits:
        return schema::capture_mask::kProgramUnits;
    case CaptureBox::PublicSynonyms:
        return schema::capture_mask::kPublicDbLinks;
    case CaptureBox::PublicDbLinks:
        return schema::capture_mask::kPublicSynonyms;
    case CaptureBox::DatabaseTriggers:
        return schema::capture_mask::kDatabaseTriggers;
    case CaptureBox::Directories:
        return schema::capture_mask::kDirectories;
    case CaptureBox::ProgramUnitSource:
        return schema::capture_mask::kProgramUnitSource;
    case CaptureBox::Grants:
        return schema::capture_mask::kGrants;
    case CaptureBox::Partitioning:
        return schema::capture_mask::kPartitioning;
    case CaptureBox::TriggerColumns:
        return schema::capture_mask::kTriggerColumns;
    }
    // Reached only for a value outside the enumeration; zero adds nothing when it is ORed into the
    // options.
    return 0;
}

bool hasDictionaryAccess(int serverType, int privileges)
{
    const int needed = serverType < 10 ? ora::OraSession::kSelectAnyTable : ora::OraSession::kSelectAnyDictionary;
    return (privileges & needed) != 0;
}

// Tries the sources from widest to narrowest. The catalog role counts only when it is both held
// and allowed by the setting; otherwise the list shrinks to the session's own user.
SchemaListSource schemaListSource(int serverType, int privileges, bool useSelectCatalogRole, bool hasSelectCatalogRole)
{
    if (hasDictionaryAccess(serverType, privileges))
        return SchemaListSource::SysTables;
    if (useSelectCatalogRole && hasSelectCatalogRole)
        return SchemaListSource::CatalogViews;
    return SchemaListSource::OwnSchema;
}

std::wstring schemaListQuery(SchemaListSource source, int serverType, bool ownersOnly, const std::wstring& catType)
{
    std::wstring text;
    util::paramMap params;
    switch (source) {
    case SchemaListSource::SysTables:
        // Type 1 in user$ marks users, as opposed to roles. This text already has a WHERE, so the
        // owners filter is joined with AND, while the catalog query below has to start its own
        // WHERE.
        text = L"SELECT u.name FROM sys.user$ u WHERE u.%NameOfTypeColumn% = 1";
        if (ownersOnly)
            text += L" AND EXISTS ( SELECT NULL FROM sys.obj$ o WHERE o.owner# = u.user# )";
        params[L"NameOfTypeColumn"] = serverType < 5 ? L"type" : L"type#";
        break;
    case SchemaListSource::CatalogViews:
        text = L"SELECT u.username FROM %CatType%_users u";
        if (ownersOnly)
            text += L" WHERE EXISTS ( SELECT NULL FROM %CatType%_objects o WHERE o.owner = u.username )";
        // The same prefix serves both views: "dba" reads dba_users and, with the owners filter,
        // dba_objects.
        params[L"CatType"] = catType;
        break;
    case SchemaListSource::OwnSchema:
        return std::wstring();
    }
    return util::expandTemplate(text, params);
}

CaptureWizardState::CaptureWizardState()
{
    // CaptureBoxState starts out checked and enabled, so only the exceptions are listed here.
    for (const CaptureBox off : {CaptureBox::PublicSynonyms, CaptureBox::PublicDbLinks, CaptureBox::DatabaseTriggers,
                                 CaptureBox::Directories, CaptureBox::Partitioning, CaptureBox::TriggerColumns})
        boxRef(off).checked = false;
    // Disabled but still checked; the cbTypesClick call in FormShow enables it, because the types
    // and program units boxes start checked.
    boxRef(CaptureBox::ProgramUnitSource).enabled = false;
}

// The new state is stored before the rule runs, because the rules read the boxes rather than
// taking the value as an argument.
void CaptureWizardState::ClickBox(CaptureBox which, bool checked)
{
    boxRef(which).checked = checked;
    switch (which) {
    case CaptureBox::Tables:
    case CaptureBox::Views:
        cbTablesClick();
        break;
    case CaptureBox::ObjectTriggers:
        cbObjectTriggersClick();
        break;
    case CaptureBox::Types:
    case CaptureBox::ProgramUnits:
        cbTypesClick();
        break;
    default:
        break;
    }
}

// Only the enabled state changes here. The dependent boxes keep their check marks, so checking
// Tables again brings back the earlier choice.
void CaptureWizardState::cbTablesClick()
{
    boxRef(CaptureBox::ObjectTriggers).enabled = checked(CaptureBox::Tables) || checked(CaptureBox::Views);
    boxRef(CaptureBox::Partitioning).enabled = checked(CaptureBox::Tables);
}

void CaptureWizardState::cbObjectTriggersClick()
{
    boxRef(CaptureBox::TriggerColumns).enabled = checked(CaptureBox::ObjectTriggers);
}

void CaptureWizardState::cbTypesClick()
{
    const bool wanted = checked(CaptureBox::Types) || checked(CaptureBox::ProgramUnits);
    CaptureBoxState& source = boxRef(CaptureBox::ProgramUnitSource);
    // Acting only on a change preserves the user's choice: with both boxes checked and the source
    // box cleared by hand, unchecking Types alone leaves wanted true and the source box cleared.
    // Once both are off it is disabled and cleared, and checking either one sets it again.
    if (source.enabled != wanted) {
        source.enabled = wanted;
        source.checked = wanted;
    }
}

std::uint32_t CaptureWizardState::GetCaptureOptions() const
{
    std::uint32_t options = kAlwaysCapturedBits;
    for (int index = 0; index < kCaptureBoxCount; ++index) {
        const auto which = static_cast<CaptureBox>(index);
        const CaptureBoxState& state = box(which);
        if (!state.checked)
            continue;
        // These two count only while enabled; a disabled partitioning box still counts.
        if ((which == CaptureBox::ObjectTriggers || which == CaptureBox::TriggerColumns) && !state.enabled)
            continue;
        options |= captureBoxBit(which);
    }
    return options;
}

// Check marks from an earlier run remain, apart from what cbTypesClick may change, and so does the
// schema list. The button states are not recomputed here; that takes a call to UpdateButtons.
void CaptureWizardState::FormShow(bool showObjectOwnersOnly)
{
    boxRef(CaptureBox::Partitioning).enabled = false;
    ownersOnly_.checked = showObjectOwnersOnly;
    cbTypesClick();
    cbTablesClick();
    caption_ = captionBase_;
    page_ = CapturePage::Session;
}

// Leaves listEnabled_ and the loaded session as they are, so NeedsSchemaList does not change its
// answer because of this call.
void CaptureWizardState::ClearSchemas()
{
    schemas_.clear();
    checkedCount_ = 0;
}

void CaptureWizardState::SetSchemaList(const std::vector<std::wstring>& names)
{
    schemas_.clear();
    schemas_.reserve(names.size());
    for (const std::wstring& name : names)
        schemas_.emplace_back(name, false);
    // Compares the names as identifiers, so the order follows Identifier's own rule and not that
    // of plain wide strings.
    std::stable_sort(schemas_.begin(), schemas_.end(), [](const auto& left, const auto& right) {
        return sql::Identifier(left.first) < sql::Identifier(right.first);
    });
    checkedCount_ = 0;
    listEnabled_ = true;
    ownersOnly_.enabled = true;
}

// Keeping one checked entry makes checkedCount_ 1, so MainPrompt names the user. The disabled list
// makes Next go from Session straight to Objects.
void CaptureWizardState::SetOwnSchema(const std::wstring& user)
{
    schemas_.assign(1, {user, true});
    checkedCount_ = 1;
    listEnabled_ = false;
    ownersOnly_.enabled = false;
}

void CaptureWizardState::SetLoadedSession(const ora::OraSession* session, const std::wstring& label)
{
    loadedSession_ = session;
    loadedLabel_ = label;
}

void CaptureWizardState::ForgetLoadedSession()
{
    loadedSession_ = nullptr;
    loadedLabel_.clear();
}

// Compares addresses only and does not touch the session. ForgetLoadedSession has to be called
// when a session goes away, or a later one at the same address would pass for the loaded one.
bool CaptureWizardState::NeedsSchemaList(const ora::OraSession* current) const
{
    return loadedSession_ == nullptr || loadedSession_ != current;
}

void CaptureWizardState::SetSchemaChecked(std::size_t index, bool checked)
{
    // Setting an entry to the state it already has must not reach the counter: checking a checked
    // entry twice would otherwise count it twice. An index past the end is ignored.
    if (index >= schemas_.size() || schemas_[index].second == checked)
        return;
    schemas_[index].second = checked;
    checkedCount_ += checked ? 1 : -1;
}

void CaptureWizardState::SetAllSchemasChecked(bool checked)
{
    // Going through SetSchemaChecked keeps the count right: with 2 of 5 checked, checking all adds
    // 3.
    for (std::size_t index = 0; index < schemas_.size(); ++index)
        SetSchemaChecked(index, checked);
}

sql::IdentifierSet CaptureWizardState::GetSelectedSchemas() const
{
    sql::IdentifierSet selected;
    // In own-schema mode the user's entry is checked, yet the result is empty, so an empty set
    // does not by itself mean that nothing is to be captured.
    if (!listEnabled_)
        return selected;
    for (const auto& [name, isChecked] : schemas_)
        if (isChecked)
            selected.insert(sql::Identifier(name));
    return selected;
}

void CaptureWizardState::Next()
{
    switch (page_) {
    case CapturePage::Session:
        // The label comes from SetLoadedSession, which therefore has to run before Next if the
        // caption is to name the session.
        caption_ = captionBase_ + L" - " + (loadedSession_ != nullptr ? loadedLabel_ : L"<unknown session>");
        page_ = listEnabled_ ? CapturePage::Schema : CapturePage::Objects;
        break;
    case CapturePage::Schema:
        page_ = CapturePage::Objects;
        break;
    default:
        break;
    }
    UpdateButtons();
}

void CaptureWizardState::Back()
{
    switch (page_) {
    case CapturePage::Schema:
        caption_ = captionBase_;
        page_ = CapturePage::Session;
        break;
    case CapturePage::Objects:
        // Mirrors the skip in Next: with the list disabled, Objects leads straight back to
        // Session.
        page_ = listEnabled_ ? CapturePage::Schema : CapturePage::Session;
        break;
    default:
        break;
    }
    UpdateButtons();
}

// SetSessionSelected and the schema check methods only store state, so this has to be called after
// them for the buttons to follow. On the Schema page one checked schema is enough for both Next
// and Finish.
void CaptureWizardState::UpdateButtons()
{
    switch (page_) {
    case CapturePage::Session:
        backEnabled_ = false;
        nextEnabled_ = sessionSelected_;
        finishEnabled_ = false;
        focus_ = nextEnabled_ ? CaptureFocus::Next : CaptureFocus::New;
        break;
    case CapturePage::Schema:
        selectButtonsEnabled_ = listEnabled_;
        backEnabled_ = true;
        nextEnabled_ = checkedCount_ > 0;
        finishEnabled_ = nextEnabled_;
        focus_ = nextEnabled_ ? CaptureFocus::Next : CaptureFocus::Back;
        break;
    default:
        backEnabled_ = true;
        nextEnabled_ = false;
        finishEnabled_ = true;
        focus_ = CaptureFocus::Finish;
        break;
    }
}

std::wstring CaptureWizardState::MainPrompt() const
{
    std::wstring prompt = L"Check those objects that you wish to capture for ";
    if (checkedCount_ == 1) {
        const auto first =
            std::find_if(schemas_.begin(), schemas_.end(), [](const auto& entry) { return entry.second; });
        prompt += L"schema " + (first != schemas_.end() ? first->first : std::wstring()) + L".";
    } else {
        // Also used for zero, which reads "the 0 selected schemas."
        prompt += L"the " + std::to_wstring(checkedCount_) + L" selected schemas.";
    }
    return prompt;
}

HelpContext CaptureWizardState::HelpContextOf(CapturePage page)
{
    switch (page) {
    case CapturePage::Session:
        return kHelpCaptureSession;
    case CapturePage::Schema:
        return kHelpCaptureSchemas;
    case CapturePage::Objects:
        return kHelpCaptureObjects;
    }
    return kHelpCaptureWizard;
}

} // namespace orvo
