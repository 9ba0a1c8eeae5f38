/*
 * Runs the pages of a DDL script wizard as plain state: the current page, the buttons, file names,
 * schema marks, option boxes and new schema names. FormShow resets it, btnNextClick and
 * btnBackClick move between pages, and btnFinishClick makes the last checks. Leaving the schema
 * page stores the checked schemas in selection_, whose object counts then decide which boxes are
 * enabled and checked. A changed box runs its handler, which may set further boxes. FormHide keeps
 * the new schema names as pairs in renames, from which FormReopen restores them.
 */
#include "workspace/DdlWizardState.h"

#include "app/FileDialogService.h"
#include "app/MessageService.h"
#include "app/ReplaceQuestion.h"
#include "app/TApplicationSettings.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "schema/ObjectCounter.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <vector>

namespace orvo {

namespace {

QString toQ(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

bool fileExists(const std::wstring& name)
{
    // A folder of that name does not count as a file. The empty name is ruled out before Qt is
    // asked.
    return !name.empty() && QFileInfo(toQ(name)).isFile();
}

bool directoryExists(const std::wstring& name)
{
    return !name.empty() && QFileInfo(toQ(name)).isDir();
}

/// Up to and including the last "/"; empty when there is none.
std::wstring folderPart(const std::wstring& name)
{
    // Only "/" separates. "/work/a.sql" gives "/work/", and filePart gives "a.sql", so the two
    // parts joined are the whole name again.
    const std::size_t slash = name.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : name.substr(0, slash + 1);
}

std::wstring filePart(const std::wstring& name)
{
    const std::size_t slash = name.rfind(L'/');
    // A name that ends in "/" has an empty file part.
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

std::wstring upperAscii(std::wstring text)
{
    // Changes a to z and nothing else, so other letters still compare by their exact case.
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

void showError(MessageService& messages, const std::wstring& text)
{
    messages.show(MessageType::Error, text, mbOK | mbHelp, kHelpValidation);
}

/// The object-type page of a script type.
DdlPage objectTypesPage(int scriptType)
{
    switch (scriptType) {
    case DdlWizardState::kGrants:
        return DdlPage::GrantTypes;
    case DdlWizardState::kIndexes:
        return DdlPage::IndexTypes;
    case DdlWizardState::kConstraints:
        return DdlPage::ConstraintTypes;
    // Reached by the single script and the pair, which share one page.
    default:
        return DdlPage::ObjectTypes;
    }
}

bool finishPage(DdlPage page)
{
    // Finish is offered once the schema page has been passed, since only then has a selection been
    // taken and the boxes filled.
    return page != DdlPage::ScriptType && page != DdlPage::NameFiles && page != DdlPage::Schema;
}

} // namespace

DdlWizardState::DdlWizardState(const TApplicationSettings& settings, MessageService& messages)
    : settings_(settings), messages_(messages)
{
}

DdlWizardState::~DdlWizardState() = default;

std::wstring DdlWizardState::extension() const
{
    return settings_.getDDLFileExt();
}

// ---- Form events

void DdlWizardState::FormShow()
{
    // The names of an earlier run are dropped here, renames included. FormReopen is the way in
    // that keeps them.
    schemaNames.clear();
    newNames.clear();
    translationRows.clear();
    selectedTranslationRow = -1;
    renames.clear();

    openInEditor = settings_.getEditDDLFiles();
    // The group has two items; a stored index outside them selects the first.
    const int startWith = settings_.getDDLStartWith();
    startWithIndex = startWith == 1 ? 1 : 0;
    substituteSchemaNames = settings_.getUseOwnershipTemplate();
    substitutionRule();

    ListUserSchemas();
    // A null selection makes the next TakeSchemaSelection fill the boxes anew, even if the same
    // schemas are checked as before.
    selection_.reset();
    // Empty paths tell setUpFilePage to propose default names.
    path.clear();
    path2.clear();

    page = DdlPage::ScriptType;
    backEnabled = false;
    nextEnabled = true;
    finishEnabled = false;
}

void DdlWizardState::FormHide()
{
    renames.clear();
    // Stores just the rows that differ. With the names HR and SCOTT and the new names HR and TEST,
    // renames holds the single pair SCOTT, TEST.
    for (std::size_t row = 0; row < schemaNames.size() && row < newNames.size(); ++row)
        if (newNames[row] != schemaNames[row])
            renames.emplace_back(schemaNames[row], newNames[row]);
    // Cleared only after the loop, which compares both lists row by row.
    schemaNames.clear();
    newNames.clear();
}

void DdlWizardState::FormReopen()
{
    const std::map<std::wstring, std::wstring> renamed(renames.begin(), renames.end());
    // This sets every new name back to the schema's own, so it has to run before the stored names
    // are put in below.
    BuildTranslationList();
    for (std::size_t row = 0; row < schemaNames.size(); ++row) {
        // A stored pair whose schema is no longer checked finds no row and is ignored.
        const auto found = renamed.find(schemaNames[row]);
        if (found != renamed.end())
            newNames[row] = found->second;
        ShowTranslationRow(static_cast<int>(row));
    }
    showPage(DdlPage::NameFiles);
}

void DdlWizardState::rgScriptTypeClick(int type)
{
    scriptType = type;
    // The default names depend on the script type, as a pair uses "-pre" and "-post", so they are
    // proposed again.
    path.clear();
    path2.clear();
    // Each type has its own set of boxes. Dropping the selection forces them to be filled for the
    // new type although the schema marks stay.
    selection_.reset();
}

void DdlWizardState::btnNextClick()
{
    switch (page) {
    case DdlPage::ScriptType:
        showPage(DdlPage::NameFiles);
        break;
    case DdlPage::NameFiles:
        // A refused name leaves the wizard on this page. Accepted names come back in path and
        // path2 with their extension added.
        if (!CheckScriptFileNames(scriptType == kPair, path, path2, extension(), messages_))
            return;
        showPage(DdlPage::Schema);
        break;
    case DdlPage::Schema:
        // Must come before the page shows, because it fills the boxes from the counts of the
        // checked schemas.
        TakeSchemaSelection();
        showPage(objectTypesPage(scriptType));
        break;
    case DdlPage::ObjectTypes:
    case DdlPage::GrantTypes:
    case DdlPage::IndexTypes:
    case DdlPage::ConstraintTypes:
        showPage(DdlPage::Translation);
        // Rebuilt on each pass from the object-type page, so the rows follow the current schema
        // marks and start with the schemas' own names.
        BuildTranslationList();
        break;
    case DdlPage::Translation:
        showPage(DdlPage::Compatibility);
        break;
    case DdlPage::Compatibility:
        break;
    }
}

void DdlWizardState::showPage(DdlPage newPage)
{
    page = newPage;
    // True for any page shown this way, so the first page must not come through here; btnBackClick
    // sets it directly.
    backEnabled = true;
    if (page == DdlPage::NameFiles) {
        // Sets the Next and Finish buttons itself, hence the early return.
        setUpFilePage();
        return;
    }
    nextEnabled = page != DdlPage::Compatibility;
    finishEnabled = finishPage(page);
}

void DdlWizardState::setUpFilePage()
{
    const bool pair = scriptType == kPair;
    path2Visible = pair;
    // Only an empty name is filled, so a name typed earlier survives a return to this page. For a
    // pair, the snapshot "/d/prod.snap" and the extension "sql" give "/d/prod-pre.sql" here and
    // "/d/prod-post.sql" below.
    if (path.empty())
        path = DefaultScriptName(snapshotFile, L"untitled", pair ? L"-pre" : L"", extension());
    // A leftover second name would otherwise be included in the replace question of
    // btnFinishClick.
    if (!pair)
        path2.clear();
    else if (path2.empty())
        path2 = DefaultScriptName(snapshotFile, L"untitled", L"-post", extension());
    labelChooseFiles = pair ? L"Enter the names of the primary and post-load DDL scripts that are to be created."
                            : L"Enter the name of the DDL script that is to be created.";
    nextEnabled = true;
    finishEnabled = false;
}

void DdlWizardState::btnBackClick()
{
    // Going back changes the page and the buttons alone. Names, marks and the selection stay, so
    // the user finds the entries as they were.
    switch (page) {
    case DdlPage::NameFiles:
        page = DdlPage::ScriptType;
        break;
    case DdlPage::Schema:
        page = DdlPage::NameFiles;
        break;
    case DdlPage::ObjectTypes:
    case DdlPage::GrantTypes:
    case DdlPage::IndexTypes:
    case DdlPage::ConstraintTypes:
        page = DdlPage::Schema;
        break;
    case DdlPage::Translation:
        page = objectTypesPage(scriptType);
        break;
    case DdlPage::Compatibility:
        page = DdlPage::Translation;
        break;
    case DdlPage::ScriptType:
        break;
    }
    backEnabled = page != DdlPage::ScriptType;
    nextEnabled = page != DdlPage::Compatibility;
    finishEnabled = finishPage(page);
}

bool DdlWizardState::btnFinishClick()
{
    std::vector<std::wstring> existing;
    // Collects the files that would be overwritten. If both paths are the same text, the file is
    // listed once.
    for (const std::wstring* file : {&path, &path2})
        if (fileExists(*file) && (existing.empty() || existing.front() != *file))
            existing.push_back(*file);
    if (!existing.empty() && messages_.show(MessageType::Confirmation, ReplaceQuestionText(existing), mbOK | mbCancel,
                                            kHelpValidation) != mbOK)
        return false;
    // With unchanged schema marks this leaves the boxes alone; it makes sure that selection_
    // exists for the check below.
    TakeSchemaSelection();
    // The cluster check matters when tables and clusters both go into the script. It shows its own
    // message, so a false result needs no further one here.
    if (boxes[cbTables].checked && boxes[cbClusters].checked && selection_ && database != nullptr &&
        !CheckClusteredTables(*selection_, *database, messages_))
        return false;
    return true;
}

HelpContext DdlWizardState::HelpContextOf(DdlPage page)
{
    // There is no default branch, so a compiler can warn about a page that is missing here. The
    // return after the switch serves values outside the enumeration.
    switch (page) {
    case DdlPage::ScriptType:
        return kHelpDdlScriptType;
    case DdlPage::NameFiles:
        return kHelpDdlFileNames;
    case DdlPage::Schema:
        return kHelpDdlSchemas;
    case DdlPage::ObjectTypes:
        return kHelpDdlObjectTypes;
    case DdlPage::GrantTypes:
        return kHelpDdlGrantTypes;
    case DdlPage::IndexTypes:
        return kHelpDdlIndexTypes;
    case DdlPage::ConstraintTypes:
        return kHelpDdlConstraintTypes;
    case DdlPage::Translation:
        return kHelpDdlTranslation;
    case DdlPage::Compatibility:
        return kHelpDdlCompatibility;
    }
    return kHelpDdlWizard;
}

void DdlWizardState::btnBrowseClick(FileDialogService& dialogs, QWidget* parent)
{
    // The path is handed over by reference and changes only if the user chooses a file.
    BrowseScriptFile(dialogs, parent, path, extension(), settings_.getAlterWorkingDir());
}

void DdlWizardState::btnBrowse2Click(FileDialogService& dialogs, QWidget* parent)
{
    BrowseScriptFile(dialogs, parent, path2, extension(), settings_.getAlterWorkingDir());
}

// ---- Schema page

void DdlWizardState::ListUserSchemas()
{
    schemas.clear();
    if (database != nullptr)
        for (const auto& [name, schema] : database->getSchemas())
            if (schema != nullptr && schema->getType() == schema::Schema::kCore && name != L"PUBLIC")
                schemas.push_back({name.toString(), false});
    SetAllSchemaChecks(true);
}

void DdlWizardState::SetAllSchemaChecks(bool checked)
{
    for (SchemaEntry& entry : schemas)
        entry.checked = checked;
}

void DdlWizardState::CollectCheckedSchemas(const std::vector<SchemaEntry>& list, sql::IdentifierSet& set)
{
    // Adds to the set without clearing it, so the callers pass an empty one.
    for (const SchemaEntry& entry : list)
        if (entry.checked)
            set.insert(sql::Identifier(entry.name));
}

bool DdlWizardState::TakeSchemaSelection()
{
    // Null means that no selection has been taken yet, which differs from an empty one. The first
    // call therefore fills the boxes even if no schema is checked.
    if (!selection_) {
        selection_ = std::make_unique<sql::IdentifierSet>();
        CollectCheckedSchemas(schemas, *selection_);
        ResetObjectTypeBoxes();
        return true;
    }
    sql::IdentifierSet checked;
    CollectCheckedSchemas(schemas, checked);
    // Equal sets keep the boxes untouched, and with them whatever the user changed there. The
    // result tells whether the boxes were reset.
    if (checked == *selection_)
        return false;
    *selection_ = std::move(checked);
    // Has to follow the assignment, because the counting reads selection_.
    ResetObjectTypeBoxes();
    return true;
}

bool DdlWizardState::CheckClusteredTables(const sql::IdentifierSet& selection, const schema::Database& database,
                                          MessageService& messages)
{
    for (const sql::Identifier& schemaName : selection) {
        const schema::Schema* schema = database.getSchema(schemaName);
        if (schema == nullptr)
            continue;
        for (const auto& [tableName, table] : schema->getTables()) {
            // Only tables stored in a cluster matter; others cannot depend on a schema outside the
            // selection in this way.
            if (table == nullptr || table->getOrganizationType() != schema::tableorg::kClustered)
                continue;
            const auto* organization = dynamic_cast<const schema::TableOrgClustered*>(table->getOrganization());
            if (organization == nullptr)
                continue;
            const sql::Identifier& owner = organization->getClusterOwner();
            // The table's own schema is one of the selected ones, so a cluster there is included.
            // Otherwise its owner must be selected too: with only APP checked, a table of APP in a
            // cluster of CORE is reported.
            if (owner == table->getSchemaName() || selection.count(owner) != 0)
                continue;
            showError(messages, L"A clustered table \"" + table->getSchemaName() + L"\".\"" + table->getName() +
                                    L"\" is in cluster \"" + owner + L"\".\"" + organization->getClusterName() +
                                    L"\" whose schema is not included.");
            // Stops at the first table found, so the user sees one message per attempt.
            return false;
        }
    }
    return true;
}

// ---- Translation page

void DdlWizardState::substitutionRule()
{
    // The two ways of replacing schema names exclude each other: the list can be edited only while
    // substitution is off.
    translationEnabled = !substituteSchemaNames;
}

void DdlWizardState::cbSubstituteSchemaNamesClick(bool checked)
{
    substituteSchemaNames = checked;
    substitutionRule();
}

void DdlWizardState::BuildTranslationList()
{
    // The row number links schemaNames, newNames and translationRows, so the three lists must keep
    // the same order and length.
    schemaNames.clear();
    for (const SchemaEntry& entry : schemas)
        if (entry.checked)
            schemaNames.push_back(entry.name);
    btnResetClick();
}

void DdlWizardState::btnResetClick()
{
    newNames = schemaNames;
    translationRows.assign(schemaNames.size(), std::wstring());
    // Minus one means that no row is selected, and btnRenameClick then does nothing.
    selectedTranslationRow = -1;
    for (std::size_t row = 0; row < schemaNames.size(); ++row)
        ShowTranslationRow(static_cast<int>(row));
}

void DdlWizardState::ShowTranslationRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= schemaNames.size() ||
        static_cast<std::size_t>(row) >= newNames.size())
        return;
    // A renamed schema reads "Schema - HR  ==>  TEST", an unchanged one just "Schema - HR".
    std::wstring text = L"Schema - " + schemaNames[row];
    if (newNames[row] != schemaNames[row])
        text += L"  ==>  " + newNames[row];
    if (translationRows.size() <= static_cast<std::size_t>(row))
        translationRows.resize(row + 1);
    translationRows[row] = text;
}

void DdlWizardState::btnRenameClick(const RenameDialog& dialog)
{
    const int row = selectedTranslationRow;
    if (row < 0 || static_cast<std::size_t>(row) >= schemaNames.size())
        return;
    const std::wstring& name = schemaNames[row];
    // Refused before the dialog opens, so newNames keeps the original name for these two.
    if (name == L"SYS" || name == L"PUBLIC") {
        showError(messages_, L"You cannot re-name " + name + L".");
        return;
    }
    // The dialog gets the whole list and the row and edits the list in place. Only a true answer
    // redraws the row.
    if (dialog && dialog(newNames, row))
        ShowTranslationRow(row);
}

// ---- Object-type pages

void DdlWizardState::setCheck(BoxId id, bool checked)
{
    // A box set from code runs its handler, as a click would.
    if (boxes[id].checked == checked)
        return;
    // Stored before the handler runs, since the rules read the box. The early return above means
    // that an unchanged mark runs no handler, and callers that need one regardless call runHandler
    // themselves.
    boxes[id].checked = checked;
    runHandler(id);
}

void DdlWizardState::ClickBox(BoxId id, bool checked)
{
    if (id < 0 || id >= kBoxCount)
        return;
    // Unlike setCheck, this runs the handler even if the mark is the same as before.
    boxes[id].checked = checked;
    runHandler(id);
}

void DdlWizardState::follow(BoxId target, BoxId source)
{
    // Ties the target to the source in both respects. Clearing cbPackages clears and disables
    // cbPackageBodies; checking it again checks the bodies too, whatever the user had chosen.
    boxes[target].enabled = boxes[source].checked;
    setCheck(target, boxes[source].checked);
}

void DdlWizardState::setKindBox(BoxId id, std::uint32_t count)
{
    // A kind with no objects in the selection is disabled and unchecked; with one or more it is
    // enabled and checked.
    boxes[id].enabled = count > 0;
    setCheck(id, count > 0);
}

void DdlWizardState::applyAvailability(BoxId target, bool available, bool checkedWhenAvailable)
{
    // A box the user cleared stays clear while it stays available.
    if (available == boxes[target].enabled)
        return;
    // Reached only when availability changes. If the user clears cbGrants while tables are
    // checked, checking views as well leaves it clear; clearing all kinds and checking one again
    // sets it.
    boxes[target].enabled = available;
    setCheck(target, available && checkedWhenAvailable);
}

void DdlWizardState::ruleLinkPasswords()
{
    // Enables or disables the box but leaves its mark alone.
    boxes[cbLnkPasswords].enabled = boxes[cbPubDbLinks].checked || boxes[cbPteDbLinks].checked;
}

void DdlWizardState::ruleStartWith()
{
    startWithEnabled = boxes[cbSequences].checked;
}

void DdlWizardState::ruleValidate()
{
    // One enabled constraint kind is enough to make validation a choice.
    validateConstraintsEnabled = boxes[cbEnableNotNulls].checked || boxes[cbEnableChecks].checked ||
                                 boxes[cbEnableUniqueKeys].checked || boxes[cbEnableForeignKeys].checked;
}

void DdlWizardState::ruleGrants()
{
    // Kinds missing from this list, such as clusters and synonyms, do not make grants available by
    // themselves.
    bool available = false;
    for (BoxId kind :
         {cbMatViews, cbTables, cbViews, cbSequences, cbDirectories, cbLibraries, cbProcedures, cbPackages, cbTypes})
        available = available || boxes[kind].checked;
    applyAvailability(cbGrants, available, true);
}

void DdlWizardState::ruleComments()
{
    applyAvailability(cbComments, boxes[cbTables].checked || boxes[cbViews].checked, true);
}

void DdlWizardState::ruleIndexes()
{
    // Checked kinds are not enough; they must also own indexes. With tables checked, clusters
    // clear and a table index count of 0, the box stays off. The counts come from
    // ResetObjectTypeBoxes.
    applyAvailability(
        cbIndexes,
        (boxes[cbClusters].checked && clusterIndexCount > 0) || (boxes[cbTables].checked && tableIndexCount > 0), true);
}

void DdlWizardState::ruleObjectTriggers()
{
    applyAvailability(
        cbObjectTriggers,
        (boxes[cbViews].checked && viewTriggerCount > 0) || (boxes[cbTables].checked && tableTriggerCount > 0), true);
}

void DdlWizardState::rulePartitioning()
{
    // When it becomes available, the box takes its mark from the settings, not a plain true.
    applyAvailability(cbPartitioning, boxes[cbTables].checked || boxes[cbIndexes].checked, settings_.getPartitioning());
}

void DdlWizardState::ruleStorage()
{
    const bool available = boxes[cbTables].checked || boxes[cbClusters].checked || boxes[cbIndexes].checked;
    // The three boxes are switched together, so the enabled state of cbPlacement stands for all of
    // them. Enabling one of them elsewhere would break this test.
    if (available == boxes[cbPlacement].enabled)
        return;
    for (BoxId target : {cbPlacement, cbBlockAttributes, cbSegStorage})
        boxes[target].enabled = available;
    setCheck(cbPlacement, available && settings_.getPlacement());
    setCheck(cbBlockAttributes, available && settings_.getBlockAttributes());
    setCheck(cbSegStorage, available && settings_.getSegmentStorage());
}

void DdlWizardState::ruleIndexOptions()
{
    const bool available = boxes[cbClusterIndexes3].checked || boxes[cbNormalTableIndexes3].checked ||
                           boxes[cbFunctionIndexes3].checked || boxes[cbBitmapJoinIndexes3].checked;
    // The index page's counterpart of ruleStorage, with partitioning added; here cbPartitioning3
    // stands for the whole group.
    if (available == boxes[cbPartitioning3].enabled)
        return;
    for (BoxId target : {cbPartitioning3, cbPlacement3, cbBlockAttributes3, cbSegStorage3})
        boxes[target].enabled = available;
    setCheck(cbPartitioning3, available && settings_.getPartitioning());
    setCheck(cbPlacement3, available && settings_.getPlacement());
    setCheck(cbBlockAttributes3, available && settings_.getBlockAttributes());
    setCheck(cbSegStorage3, available && settings_.getSegmentStorage());
}

void DdlWizardState::runHandler(BoxId id)
{
    // Handlers lead from a box to those that depend on it, for example from cbTables to cbNotNulls
    // to cbEnableNotNulls. A new dependency must not lead back, or the calls could repeat without
    // end.
    switch (id) {
    case cbPubDbLinks:
    case cbPteDbLinks:
        ruleLinkPasswords();
        break;
    case cbSequences:
        ruleGrants();
        ruleStartWith();
        break;
    case cbDirectories:
    case cbLibraries:
    case cbProcedures:
        ruleGrants();
        break;
    case cbPackages:
        follow(cbPackageBodies, cbPackages);
        ruleGrants();
        break;
    case cbTypes:
        follow(cbTypeBodies, cbTypes);
        ruleGrants();
        break;
    case cbMatViews:
        follow(cbMatViewLogs, cbMatViews);
        ruleGrants();
        break;
    case cbViews:
        ruleObjectTriggers();
        ruleGrants();
        ruleComments();
        break;
    case cbIndexes:
        rulePartitioning();
        ruleStorage();
        break;
    case cbClusters:
        // May change cbIndexes, which ruleStorage reads next.
        ruleIndexes();
        ruleStorage();
        break;
    case cbTables:
        follow(cbNotNulls, cbTables);
        // Called explicitly because follow runs the handler only if the mark changes. The boxes
        // below cbNotNulls need their enabled state brought up to date even if it does not.
        runHandler(cbNotNulls);
        follow(cbChecks, cbTables);
        runHandler(cbChecks);
        follow(cbUniqueKeys, cbTables);
        runHandler(cbUniqueKeys);
        follow(cbForeignKeys, cbTables);
        runHandler(cbForeignKeys);
        follow(cbLOBStorage, cbTables);
        ruleObjectTriggers();
        ruleGrants();
        ruleComments();
        // Comes before the partitioning and storage rules, which read cbIndexes. They run here as
        // well because its own handler runs only when its mark changes.
        ruleIndexes();
        rulePartitioning();
        ruleStorage();
        break;
    case cbNotNulls:
        follow(cbEnableNotNulls, cbNotNulls);
        follow(cbNotNullsInLine, cbNotNulls);
        // Reads the mark of cbEnableNotNulls, so it comes after the follow calls.
        ruleValidate();
        break;
    case cbChecks:
        follow(cbEnableChecks, cbChecks);
        ruleValidate();
        break;
    case cbUniqueKeys:
        follow(cbEnableUniqueKeys, cbUniqueKeys);
        ruleValidate();
        break;
    case cbForeignKeys:
        follow(cbEnableForeignKeys, cbForeignKeys);
        ruleValidate();
        break;
    case cbEnableNotNulls:
    case cbEnableChecks:
    case cbEnableUniqueKeys:
    case cbEnableForeignKeys:
        ruleValidate();
        break;
    case cbClusterIndexes3:
    case cbNormalTableIndexes3:
    case cbBitmapJoinIndexes3:
    case cbFunctionIndexes3:
        ruleIndexOptions();
        break;
    case cbChecks4:
        follow(cbEnableChecks4, cbChecks4);
        break;
    case cbUniqueKeys4:
        follow(cbEnableUniqueKeys4, cbUniqueKeys4);
        break;
    case cbForeignKeys4:
        follow(cbEnableForeignKeys4, cbForeignKeys4);
        break;
    default:
        // Boxes on which no other box depends need no handler.
        break;
    }
}

void DdlWizardState::ResetObjectTypeBoxes()
{
    // Counts the objects of the selected schemas only. Without a database there is no counter, all
    // counts are 0 and the kind boxes end up disabled.
    const std::unique_ptr<schema::ObjectCounter> counter =
        database != nullptr ? std::make_unique<schema::ObjectCounter>(database, selection_.get()) : nullptr;
    const auto count = [&counter](std::uint32_t (schema::ObjectCounter::*get)() const) {
        return counter ? ((*counter).*get)() : 0u;
    };
    using C = schema::ObjectCounter;
    const std::uint32_t tables = count(&C::getTableCount);
    // Functions and procedures share one box, so their counts are added.
    const std::uint32_t routines = count(&C::getFunctionCount) + count(&C::getProcedureCount);

    // The page-3 rules read the counts, so they are stored before any box is set.
    clusterIndexCount = count(&C::getClusterIndexCount);
    tableIndexCount = count(&C::getTableIndexCount);
    tableTriggerCount = count(&C::getTableTriggerCount);
    viewTriggerCount = count(&C::getViewTriggerCount);

    switch (scriptType) {
    case kSingle:
    case kPair:
        setKindBox(cbPubDbLinks, count(&C::getPublicDatabaseLinkCount));
        setKindBox(cbPteDbLinks, count(&C::getDatabaseLinkCount));
        setKindBox(cbPubSynonyms, count(&C::getPublicSynonymCount));
        setKindBox(cbPteSynonyms, count(&C::getSynonymCount));
        setKindBox(cbDirectories, count(&C::getDirectoryCount));
        setKindBox(cbLibraries, count(&C::getLibraryCount));
        setKindBox(cbSequences, count(&C::getSequenceCount));
        setKindBox(cbTables, tables);
        setKindBox(cbClusters, count(&C::getClusterCount));
        setKindBox(cbMatViews, count(&C::getMatViewCount));
        setKindBox(cbViews, count(&C::getViewCount));
        setKindBox(cbProcedures, routines);
        setKindBox(cbPackages, count(&C::getPackageCount));
        setKindBox(cbTypes, count(&C::getUDTCount));
        setKindBox(cbDatabaseTriggers, count(&C::getSysEventTriggerCount));
        setKindBox(cbSchemaTriggers, count(&C::getEventTriggerCount));
        // setKindBox runs no handler for an unchanged mark, yet the counts may be new. If tables
        // stay checked while the table index count goes from 0 to 5, only this call lets
        // ruleIndexes enable cbIndexes.
        for (BoxId handler :
             {cbPteDbLinks, cbSequences, cbMatViews, cbViews, cbClusters, cbTables, cbPackages, cbTypes})
            runHandler(handler);
        break;
    case kGrants:
        // The boxes of this page stand alone: they have no handlers, so setting them is enough.
        setKindBox(cbDirectories2, count(&C::getDirectoryCount));
        setKindBox(cbLibraries2, count(&C::getLibraryCount));
        setKindBox(cbSequences2, count(&C::getSequenceCount));
        setKindBox(cbTables2, tables);
        setKindBox(cbMatViews2, count(&C::getMatViewCount));
        setKindBox(cbViews2, count(&C::getViewCount));
        setKindBox(cbProcedures2, routines);
        setKindBox(cbPackages2, count(&C::getPackageCount));
        setKindBox(cbTypes2, count(&C::getUDTCount));
        break;
    case kIndexes:
        // These boxes go by the number of clusters and tables, not of indexes, so one can be
        // checked although no index of its kind exists.
        setKindBox(cbClusterIndexes3, count(&C::getClusterCount));
        setKindBox(cbNormalTableIndexes3, tables);
        setKindBox(cbFunctionIndexes3, tables);
        setKindBox(cbBitmapJoinIndexes3, tables);
        ruleIndexOptions();
        break;
    case kConstraints:
        for (BoxId kind : {cbChecks4, cbUniqueKeys4, cbForeignKeys4}) {
            setKindBox(kind, tables);
            // Brings the "Enable" box beside each kind in line even if the mark did not change.
            runHandler(kind);
        }
        break;
    default:
        break;
    }
}

// ---- File names

std::wstring DdlWizardState::DefaultScriptName(const std::wstring& snapshotFile, const std::wstring& base,
                                               const std::wstring& suffix, const std::wstring& extension)
{
    // The base name serves only when there is no snapshot file. The script then goes to the
    // process's current folder, as in "untitled-pre.sql".
    if (snapshotFile.empty())
        return QDir::currentPath().toStdWString() + L"/" + base + suffix + L"." + extension;
    std::wstring file = filePart(snapshotFile);
    const std::size_t dot = file.rfind(L'.');
    // Only the last extension is cut: "prod.v2.snap" leaves "prod.v2".
    if (dot != std::wstring::npos)
        file.erase(dot);
    return folderPart(snapshotFile) + file + suffix + L"." + extension;
}

bool DdlWizardState::CheckScriptFileName(std::wstring& name, const std::wstring& extension, MessageService& messages)
{
    if (name.empty()) {
        showError(messages, L"You must specify a filename.");
        return false;
    }
    // Works on a copy, so a refused name stays as the user typed it.
    std::wstring completed = name;
    // Looks for a point in the file part alone, so "/my.dir/load" still becomes
    // "/my.dir/load.sql".
    if (filePart(completed).find(L'.') == std::wstring::npos)
        completed += L"." + extension;
    // An existing file proves its folder, so the folder is tested only for a new one. A name
    // without a folder is accepted.
    if (!fileExists(completed)) {
        const std::wstring folder = folderPart(completed);
        if (!folder.empty() && !directoryExists(folder)) {
            showError(messages, L"\"" + folder + L"\" is not a valid directory.");
            return false;
        }
    }
    name = completed;
    return true;
}

bool DdlWizardState::CheckScriptFileNames(bool pair, std::wstring& first, std::wstring& second,
                                          const std::wstring& extension, MessageService& messages)
{
    // On success this already changes the first name, which keeps its added extension even if the
    // second name is refused.
    if (!CheckScriptFileName(first, extension, messages))
        return false;
    if (!pair)
        return true;
    if (!CheckScriptFileName(second, extension, messages))
        return false;
    // Compares the completed names without regard to ASCII case, so with the extension "sql" the
    // names "Load" and "load.sql" count as the same.
    if (upperAscii(first) == upperAscii(second)) {
        showError(messages, L"You cannot specify the same path for both scripts.");
        return false;
    }
    return true;
}

std::wstring DdlWizardState::ScriptFileFilter(const std::wstring& extension)
{
    // Adds the "*.sql" pattern only if the extension is something else, so that it does not appear
    // twice. Commas separate the patterns in the caption, semicolons in the pattern part.
    const bool other = upperAscii(extension) != L"SQL";
    return L"SQL scripts (*." + extension + (other ? L",*.sql" : L"") + L")|*." + extension +
           (other ? L";*.sql" : L"") + L"|All files|*.*";
}

void DdlWizardState::BrowseScriptFile(FileDialogService& dialogs, QWidget* parent, std::wstring& name,
                                      const std::wstring& extension, bool alterWorkingDir)
{
    FileDialogRequest request;
    request.parent = parent;
    request.title = L"Create DDL Script";
    request.defaultSuffix = extension;
    const std::wstring folder = folderPart(name);
    // Folder and file name are preset only if the folder exists; otherwise the request carries
    // neither.
    if (!name.empty() && directoryExists(folder)) {
        request.folder = folder;
        request.fileName = filePart(name);
    }
    request.mayChangeDirectory = alterWorkingDir;
    request.filter = ScriptFileFilter(extension);
    std::wstring chosen;
    // A cancelled dialog leaves the name as it was. The chosen name is not checked here; that
    // happens when the user leaves the file page with Next.
    if (dialogs.chooseSaveFile(request, chosen))
        name = chosen;
}

} // namespace orvo
