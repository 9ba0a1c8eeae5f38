/*
 * Holds the state and rules of a three-page wizard that saves a database snapshot: file name,
 * schemas, object types. FormShow comes first; it sets the path, lists the schemas and drops the
 * earlier selection. Next and Finish turn the schema ticks into selection_, whose object counts
 * decide which boxes are enabled and ticked, and ClickBox then keeps dependent boxes in step. A
 * path change through edPathChange clears pathChecked_, and Next and Finish validate the path
 * while it is clear. After a successful Finish, GetContentMask, SchemaFilter and DisplayName
 * describe what to save.
 */
#include "workspace/SaveSnapshotWizardState.h"

#include "app/MessageService.h"
#include "foundation/HelpContexts.h"
#include "foundation/util/PathText.h"
#include "schema/Database.h"
#include "schema/ObjectCounter.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "snapshot/XmlSerialize.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

namespace orvo {

namespace {

/// Where the file part of the path starts.
std::size_t fileStart(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? 0 : slash + 1;
}

/// The folder part with its trailing separator; empty without one.
std::wstring pathFolder(const std::wstring& path)
{
    return path.substr(0, fileStart(path));
}

std::wstring pathFile(const std::wstring& path)
{
    return path.substr(fileStart(path));
}

/// Where the extension starts (at its point); npos when the file part has none.
std::size_t pathExtensionStart(const std::wstring& path)
{
    const std::size_t dot = path.rfind(L'.');
    // A point in the folder part does not count: in "/a.b/c" the point is at 2 but the file part
    // starts at 5, so there is no extension.
    return dot == std::wstring::npos || dot < fileStart(path) ? std::wstring::npos : dot;
}

bool hasZipExtension(const std::wstring& path)
{
    const std::size_t dot = pathExtensionStart(path);
    if (dot == std::wstring::npos || path.size() - dot != 4)
        return false;
    std::wstring extension = path.substr(dot);
    for (wchar_t& unit : extension)
        unit = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(unit)));
    return extension == L".ZIP";
}

/// The path with its extension replaced by (or, without one, followed by) the given one, point included.
std::wstring changeExtension(const std::wstring& path, const std::wstring& extension)
{
    const std::size_t dot = pathExtensionStart(path);
    return (dot == std::wstring::npos ? path : path.substr(0, dot)) + extension;
}

std::filesystem::path fsPath(const std::wstring& path)
{
    return util::toPath(path);
}

bool pathFileExists(const std::wstring& path)
{
    // With the error_code overload, a check that fails counts as "not there" instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(fsPath(path), error);
}

bool pathDirectoryExists(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(fsPath(path), error);
}

std::wstring quoted(const sql::Identifier& owner, const sql::Identifier& name)
{
    return L"\"" + owner.toString() + L"\".\"" + name.toString() + L"\"";
}

/// The list box's alphabetical order: letters compared without case, ties in code-unit order.
bool listOrder(const std::pair<sql::Identifier, bool>& left, const std::pair<sql::Identifier, bool>& right)
{
    const auto fold = [](wchar_t unit) { return std::towupper(static_cast<wint_t>(unit)); };
    const bool less =
        std::lexicographical_compare(left.first.begin(), left.first.end(), right.first.begin(), right.first.end(),
                                     [&](wchar_t a, wchar_t b) { return fold(a) < fold(b); });
    const bool greater =
        std::lexicographical_compare(right.first.begin(), right.first.end(), left.first.begin(), left.first.end(),
                                     [&](wchar_t a, wchar_t b) { return fold(a) < fold(b); });
    // Neither less nor greater means that the names differ at most in case. The code-unit
    // comparison then puts "ABC" before "abc", so that the order does not depend on how std::sort
    // treats equal elements.
    if (less || greater)
        return less;
    return left.first.toString() < right.first.toString();
}

} // namespace

// Maps a box to its bit in the content mask. A value without a case yields 0, so a new box needs a
// case here or GetContentMask leaves it out silently.
std::uint32_t snapshotBoxBit(SnapshotBox box)
{
    switch (box) {
    case SnapshotBox::PrivateSynonyms:
        return schema::XmlSerialize::kSynonyms;
    case SnapshotBox::PrivateDatabaseLinks:
        return schema::XmlSerialize::kDatabaseLinks;
    case SnapshotBox::SchemaTriggers:
        return schema::XmlSerialize::kSchemaTriggers;
    case SnapshotBox::Libraries:
        return schema::XmlSerialize::kLibraries;
    case SnapshotBox::Sequences:
        return schema::XmlSerialize::kSequences;
    case SnapshotBox::Tables:
        return schema::XmlSerialize::kTables;
    case SnapshotBox::Views:
        return schema::XmlSerialize::kViews;
    case SnapshotBox::ObjectTriggers:
        return schema::XmlSerialize::kObjectTriggers;
    case SnapshotBox::UDTs:
        return schema::XmlSerialize::kUDTs;
    case SnapshotBox::ProgramUnits:
        return schema::XmlSerialize::kProgramUnits;
    case SnapshotBox::PublicSynonyms:
        return schema::XmlSerialize::kPublicSynonyms;
    case SnapshotBox::PublicDatabaseLinks:
        return schema::XmlSerialize::kPublicDatabaseLinks;
    case SnapshotBox::DatabaseTriggers:
        return schema::XmlSerialize::kDatabaseTriggers;
    case SnapshotBox::Directories:
        return schema::XmlSerialize::kDirectories;
    case SnapshotBox::BlockAttributes:
        return schema::XmlSerialize::kBlockAttributes;
    case SnapshotBox::SegmentStorage:
        return schema::XmlSerialize::kStorage;
    case SnapshotBox::Placement:
        return schema::XmlSerialize::kPlacement;
    case SnapshotBox::Partitioning:
        return schema::XmlSerialize::kPartitioning;
    case SnapshotBox::Grants:
        return schema::XmlSerialize::kGrants;
    case SnapshotBox::LnkPasswords:
        return schema::XmlSerialize::kLinkPasswords;
    }
    return 0;
}

SaveSnapshotWizardState::SaveSnapshotWizardState(MessageService& messages) : messages_(messages)
{
    // No rule in this class ticks this box by itself; link passwords go into a snapshot only after
    // the user has ticked it.
    boxRef(SnapshotBox::LnkPasswords).checked = false;
}

SaveSnapshotWizardState::~SaveSnapshotWizardState() = default;

// ---- showing the form

void SaveSnapshotWizardState::FormShow(const schema::Database& database, const std::wstring& snapshotFile,
                                       bool zippedDefault, const std::wstring& currentDirectory)
{
    if (snapshotFile.empty()) {
        zipped_ = zippedDefault;
        std::wstring folder = currentDirectory;
        if (!folder.empty() && folder.back() != L'/')
            folder += L'/';
        path_ = folder + L"untitled." + (zipped_ ? std::wstring(L"zip") : snapshotExtension_);
        // The proposed path, such as "/home/u/untitled.zip" for the folder "/home/u", stays
        // unchecked so that leaving the page validates it.
        pathChecked_ = false;
    } else {
        zipped_ = hasZipExtension(snapshotFile);
        path_ = snapshotFile;
        const std::wstring folder = pathFolder(path_);
        // A path that names an existing file counts as checked, so saving to the same snapshot
        // again raises no replace question. A missing folder leaves the path unchecked, and Next
        // then reports it.
        pathChecked_ = pathFileExists(path_) || folder.empty() || pathDirectoryExists(folder);
    }
    FillSchemaList(database);
    // Without a selection, the next ApplySchemaSelection is bound to rebuild the object boxes,
    // even when the same schemas are ticked.
    selection_.reset();
    page_ = SnapshotPage::Filename;
    UpdateButtons();
}

void SaveSnapshotWizardState::FillSchemaList(const schema::Database& database)
{
    schemas_.clear();
    for (const auto& [name, schema] : database.getSchemas()) {
        // Only core schemas can be chosen. PUBLIC is left out; public synonyms and public database
        // links have boxes of their own.
        if (schema == nullptr || schema->getType() != schema::Schema::kCore || name == sql::PUBLIC())
            continue;
        schemas_.emplace_back(name, true);
    }
    std::sort(schemas_.begin(), schemas_.end(), listOrder);
}

void SaveSnapshotWizardState::CheckAllSchemas(bool checked)
{
    for (auto& entry : schemas_)
        entry.second = checked;
}

void SaveSnapshotWizardState::SetSchemaChecked(std::size_t index, bool checked)
{
    if (index < schemas_.size())
        schemas_[index].second = checked;
}

sql::IdentifierSet SaveSnapshotWizardState::CollectCheckedSchemas() const
{
    sql::IdentifierSet checkedSchemas;
    for (const auto& [name, isChecked] : schemas_)
        if (isChecked)
            checkedSchemas.insert(name);
    return checkedSchemas;
}

// ---- object boxes

bool SaveSnapshotWizardState::ApplySchemaSelection(const schema::Database& database)
{
    // The boxes are rebuilt only when the set of schemas differs from the last one applied. Going
    // back and forward without a change therefore keeps the user's own ticks. The result tells
    // whether a rebuild took place.
    sql::IdentifierSet collected = CollectCheckedSchemas();
    if (selection_ == nullptr)
        selection_ = std::make_unique<sql::IdentifierSet>(std::move(collected));
    else if (*selection_ == collected)
        return false;
    else
        *selection_ = std::move(collected);
    UpdateObjectTypeBoxes(database);
    return true;
}

// Enables and ticks each counted box exactly when its count is not zero. No tables but one cluster
// still turns Tables on, since clusters and materialized views are counted with it. The dependent
// boxes come last because they read the ticks set here.
void SaveSnapshotWizardState::UpdateObjectTypeBoxes(const schema::Database& database)
{
    const schema::ObjectCounter counts(&database, selection_.get());
    const auto set = [this](SnapshotBox which, std::uint32_t count) {
        boxRef(which) = BoxState{count != 0, count != 0};
    };
    set(SnapshotBox::PrivateSynonyms, counts.getSynonymCount());
    set(SnapshotBox::PrivateDatabaseLinks, counts.getDatabaseLinkCount());
    set(SnapshotBox::SchemaTriggers, counts.getEventTriggerCount());
    set(SnapshotBox::Libraries, counts.getLibraryCount());
    set(SnapshotBox::Sequences, counts.getSequenceCount());
    set(SnapshotBox::Tables, counts.getTableCount() + counts.getClusterCount() + counts.getMatViewCount());
    set(SnapshotBox::Views, counts.getViewCount());
    set(SnapshotBox::UDTs, counts.getUDTCount());
    set(SnapshotBox::ProgramUnits, counts.getFunctionCount() + counts.getProcedureCount() + counts.getPackageCount());
    set(SnapshotBox::PublicSynonyms, counts.getPublicSynonymCount());
    set(SnapshotBox::PublicDatabaseLinks, counts.getPublicDatabaseLinkCount());
    set(SnapshotBox::DatabaseTriggers, counts.getSysEventTriggerCount());
    set(SnapshotBox::Directories, counts.getDirectoryCount());
    // Kept for later clicks, so that UpdateObjectTriggersBox can tell table triggers from view
    // triggers without counting again.
    tableTriggers_ = counts.getTableTriggerCount() != 0;
    viewTriggers_ = counts.getViewTriggerCount() != 0;
    set(SnapshotBox::ObjectTriggers, tableTriggers_ || viewTriggers_ ? 1 : 0);
    UpdateLinkPasswordsBox();
    UpdateGrantsBox();
    UpdatePartitioningBox();
    UpdateSegmentBoxes();
    UpdateObjectTriggersBox();
}

// Enables and ticks a dependent box, or disables and unticks it, only when its enabled state has
// to change. If the user has unticked Grants while Tables is on, ticking Views as well leaves
// Grants unticked.
void SaveSnapshotWizardState::follow(SnapshotBox which, bool value)
{
    BoxState& state = boxRef(which);
    if (state.enabled != value)
        state = BoxState{value, value};
}

void SaveSnapshotWizardState::UpdateGrantsBox()
{
    follow(SnapshotBox::Grants, checked(SnapshotBox::Tables) || checked(SnapshotBox::Views) ||
                                    checked(SnapshotBox::Sequences) || checked(SnapshotBox::Directories) ||
                                    checked(SnapshotBox::Libraries) || checked(SnapshotBox::ProgramUnits) ||
                                    checked(SnapshotBox::UDTs));
}

void SaveSnapshotWizardState::UpdatePartitioningBox()
{
    follow(SnapshotBox::Partitioning, checked(SnapshotBox::Tables));
}

void SaveSnapshotWizardState::UpdateSegmentBoxes()
{
    // Placement stands for all three boxes, which are switched together here. While it already
    // matches, the user's own ticks are left alone.
    const bool value = checked(SnapshotBox::Tables);
    if (box(SnapshotBox::Placement).enabled == value)
        return;
    for (SnapshotBox which : {SnapshotBox::Placement, SnapshotBox::BlockAttributes, SnapshotBox::SegmentStorage})
        boxRef(which) = BoxState{value, value};
}

void SaveSnapshotWizardState::UpdateObjectTriggersBox()
{
    // Triggers count only when their owners are saved: with triggers on views alone, unticking
    // Views turns the box off although Tables is ticked.
    follow(SnapshotBox::ObjectTriggers,
           (checked(SnapshotBox::Views) && viewTriggers_) || (checked(SnapshotBox::Tables) && tableTriggers_));
}

void SaveSnapshotWizardState::UpdateLinkPasswordsBox()
{
    // Only the enabled state follows the link boxes. The tick is kept, so it may be set while the
    // box is disabled; GetContentMask allows for that.
    boxRef(SnapshotBox::LnkPasswords).enabled =
        checked(SnapshotBox::PrivateDatabaseLinks) || checked(SnapshotBox::PublicDatabaseLinks);
}

void SaveSnapshotWizardState::ClickBox(SnapshotBox which, bool isChecked)
{
    // The tick must be stored before the updates below, which read it. Boxes that reach the
    // default case have no dependents.
    boxRef(which).checked = isChecked;
    switch (which) {
    case SnapshotBox::PrivateDatabaseLinks:
    case SnapshotBox::PublicDatabaseLinks:
        UpdateLinkPasswordsBox();
        break;
    case SnapshotBox::Tables:
        UpdateGrantsBox();
        UpdatePartitioningBox();
        UpdateSegmentBoxes();
        UpdateObjectTriggersBox();
        break;
    case SnapshotBox::Views:
        UpdateGrantsBox();
        UpdateObjectTriggersBox();
        break;
    case SnapshotBox::Sequences:
    case SnapshotBox::Libraries:
    case SnapshotBox::Directories:
    case SnapshotBox::ProgramUnits:
    case SnapshotBox::UDTs:
        UpdateGrantsBox();
        break;
    default:
        break;
    }
}

std::uint32_t SaveSnapshotWizardState::GetContentMask() const
{
    std::uint32_t mask = 0;
    for (int index = 0; index < kSnapshotBoxCount; ++index) {
        // The cast needs the enumerators to run from 0 to kSnapshotBoxCount - 1 without gaps.
        const auto which = static_cast<SnapshotBox>(index);
        if (which != SnapshotBox::LnkPasswords && checked(which))
            mask |= snapshotBoxBit(which);
    }
    // A link box must be ticked as well, because a tick left on the disabled password box must not
    // set the bit.
    if (checked(SnapshotBox::LnkPasswords) &&
        (checked(SnapshotBox::PrivateDatabaseLinks) || checked(SnapshotBox::PublicDatabaseLinks)))
        mask |= snapshotBoxBit(SnapshotBox::LnkPasswords);
    return mask;
}

// ---- the path

bool SaveSnapshotWizardState::ValidateSnapshotPath()
{
    std::wstring path = path_;
    // The extension is added before the tests, so that they and the replace question concern the
    // file to be written, not the shorter name that was typed.
    if (pathExtensionStart(path) == std::wstring::npos)
        path += L"." + snapshotExtension_;
    const bool exists = pathFileExists(path);
    const std::wstring folder = pathFolder(path);
    if (!exists && !folder.empty() && !pathDirectoryExists(folder)) {
        messages_.show(MessageType::Error, L"\"" + folder + L"\" is not a valid directory.", mbOK, kHelpValidation);
        return false;
    }
    if (exists && messages_.show(MessageType::Warning, L"\"" + path + L"\" already exists.\nDo you want to replace it?",
                                 mbOK | mbCancel, kHelpValidation) != mbOK)
        return false;
    // Stores the completed path only once it is accepted. This clears pathChecked_, which Next and
    // Finish then set from the result.
    edPathChange(path);
    return true;
}

// Takes a new path, typed or set by code. The old check no longer holds, zipped_ follows the
// extension, and an empty path blocks Next and Finish.
void SaveSnapshotWizardState::edPathChange(const std::wstring& text)
{
    path_ = text;
    pathChecked_ = false;
    zipped_ = hasZipExtension(text);
    nextEnabled_ = !text.empty();
    finishEnabled_ = nextEnabled_;
}

void SaveSnapshotWizardState::cbZippedClick(bool isChecked)
{
    zipped_ = isChecked;
    if (path_.empty() || hasZipExtension(path_) == isChecked)
        return;
    // Ticking turns "a.b" into "a.zip"; a path without an extension gets one appended.
    // edPathChange then derives zipped_ again from the new path.
    edPathChange(changeExtension(path_, isChecked ? std::wstring(L".zip") : L"." + snapshotExtension_));
}

// Stops at the first table whose cluster belongs to a schema that is not selected, and names both
// in a message. With only A selected, table A.T in cluster B.C fails, while a cluster in A passes.
// Without a selection nothing is tested.
bool SaveSnapshotWizardState::CheckClusteredTables(const schema::Database& database) const
{
    if (selection_ == nullptr)
        return true;
    for (const sql::Identifier& schemaName : *selection_) {
        const schema::Schema* schema = database.getSchema(schemaName);
        if (schema == nullptr)
            continue;
        for (const auto& [tableName, table] : schema->getTables()) {
            if (table == nullptr || table->getOrganizationType() != schema::tableorg::kClustered)
                continue;
            const auto* organization = dynamic_cast<const schema::TableOrgClustered*>(table->getOrganization());
            if (organization == nullptr)
                continue;
            const sql::Identifier& owner = organization->getClusterOwner();
            if (owner == schema->getName() || selection_->count(owner) != 0)
                continue;
            messages_.show(MessageType::Error,
                           L"A clustered table " + quoted(schema->getName(), tableName) + L" is in cluster " +
                               quoted(owner, organization->getClusterName()) + L" whose schema is not included.",
                           mbOK, kHelpValidation);
            return false;
        }
    }
    return true;
}

// ---- pages and buttons

void SaveSnapshotWizardState::UpdateButtons()
{
    switch (page_) {
    case SnapshotPage::Filename:
        backEnabled_ = false;
        nextEnabled_ = !path_.empty();
        finishEnabled_ = nextEnabled_;
        focus_ = nextEnabled_ ? WizardFocus::Next : WizardFocus::Browse;
        return;
    case SnapshotPage::Schemas:
        backEnabled_ = nextEnabled_ = finishEnabled_ = true;
        break;
    default:
        backEnabled_ = finishEnabled_ = true;
        nextEnabled_ = false;
        break;
    }
    // Next has the focus on the schemas page, and Finish on the objects page, where Next is
    // disabled.
    focus_ = nextEnabled_ ? WizardFocus::Next : finishEnabled_ ? WizardFocus::Finish : WizardFocus::Back;
}

void SaveSnapshotWizardState::Next(const schema::Database& database)
{
    if (page_ == SnapshotPage::Filename) {
        if (!pathChecked_) {
            pathChecked_ = ValidateSnapshotPath();
            if (!pathChecked_)
                return;
        }
        page_ = SnapshotPage::Schemas;
    } else if (page_ == SnapshotPage::Schemas) {
        // Applied before the page changes, so that the object boxes already match the ticked
        // schemas.
        ApplySchemaSelection(database);
        page_ = SnapshotPage::Objects;
    }
    UpdateButtons();
}

void SaveSnapshotWizardState::Back()
{
    if (page_ == SnapshotPage::Objects)
        page_ = SnapshotPage::Schemas;
    else if (page_ == SnapshotPage::Schemas)
        page_ = SnapshotPage::Filename;
    UpdateButtons();
}

// Goes back to the first page but keeps the path and the schema ticks, which FormShow would set
// anew.
void SaveSnapshotWizardState::Reopen()
{
    page_ = SnapshotPage::Filename;
    UpdateButtons();
}

bool SaveSnapshotWizardState::Finish(const schema::Database& database)
{
    // A path typed but not yet validated gets the check that Next makes, so Finish never writes an
    // incomplete path or replaces a file unasked.
    if (!pathChecked_) {
        pathChecked_ = ValidateSnapshotPath();
        if (!pathChecked_)
            return false;
    }
    // Finish can be used before the objects page has been reached; this call then creates the
    // selection and the boxes that the test below and GetContentMask read. Clusters are tested
    // only if tables are to be saved.
    ApplySchemaSelection(database);
    return !checked(SnapshotBox::Tables) || CheckClusteredTables(database);
}

HelpContext SaveSnapshotWizardState::HelpContextOf(SnapshotPage page)
{
    switch (page) {
    case SnapshotPage::Filename:
        return kHelpSnapshotFilename;
    case SnapshotPage::Schemas:
        return kHelpSnapshotSchemas;
    case SnapshotPage::Objects:
        break;
    }
    return kHelpSnapshotObjects;
}

// ---- the save dialog

FileDialogRequest SaveSnapshotWizardState::BrowseRequest(const std::wstring& currentDirectory,
                                                         bool mayChangeDirectory) const
{
    FileDialogRequest request;
    request.title = L"Save Database Snapshot";
    if (path_.empty()) {
        request.folder = currentDirectory;
    } else {
        const std::wstring folder = pathFolder(path_);
        // A folder that does not exist is replaced with the current directory; an empty one is
        // passed on as it is.
        request.folder = folder.empty() || pathDirectoryExists(folder) ? folder : currentDirectory;
        request.fileName = pathFile(path_);
    }
    request.mayChangeDirectory = mayChangeDirectory;
    request.defaultSuffix = zipped_ ? std::wstring(L"zip") : snapshotExtension_;
    if (zipped_)
        request.filter = L"Zipped snapshot files (*.zip)|*.zip";
    else
        request.filter = L"Snapshot files (*." + snapshotExtension_ + L")|*." + snapshotExtension_;
    request.filter += L"|All files|*.*";
    return request;
}

void SaveSnapshotWizardState::BrowseChosen(const std::wstring& path)
{
    edPathChange(path);
    // Must follow edPathChange, which clears the flag. Next and Finish then skip
    // ValidateSnapshotPath, so its replace question is not asked for a path chosen in the dialog.
    pathChecked_ = true;
}

// ---- the save

const sql::IdentifierSet* SaveSnapshotWizardState::SchemaFilter() const
{
    // selection_ is gathered from schemas_, so equal sizes mean that every listed schema is
    // selected and no filter is needed: 3 of 3 gives null, 2 of 3 gives the set.
    if (selection_ == nullptr || selection_->size() == schemas_.size())
        return nullptr;
    return selection_.get();
}

std::wstring SaveSnapshotWizardState::DisplayName() const
{
    // For "/tmp/db.zip" the folder is dropped and "zip" gives way to snapshotExtension_; when not
    // zipped, the file name stays unchanged.
    return pathFile(zipped_ ? changeExtension(path_, L"." + snapshotExtension_) : path_);
}

} // namespace orvo
