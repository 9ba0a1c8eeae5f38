// What the "Create DDL Script" wizard shows and decides, without widgets: pages, buttons, file
// names, schemas, the object-type boxes with their rules, and the schema translation.
#pragma once

#include "foundation/HelpContext.h"
#include "foundation/sql/Identifier.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace orvo::schema {
class Database;
}

namespace orvo {

class FileDialogService;
class MessageService;
class TApplicationSettings;

/// The wizard's pages, in order.
enum class DdlPage {
    ScriptType,
    NameFiles,
    Schema,
    ObjectTypes,
    GrantTypes,
    IndexTypes,
    ConstraintTypes,
    Translation,
    Compatibility,
};

class DdlWizardState {
public:
    /// The script types, as the items of the script-type group.
    enum ScriptType : int { kSingle = 0, kPair = 1, kGrants = 2, kConstraints = 3, kIndexes = 4 };

    /// The check boxes of the object-type pages 3 to 6.
    enum BoxId : int {
        // Page 3, kinds.
        cbPubDbLinks,
        cbPteDbLinks,
        cbPubSynonyms,
        cbPteSynonyms,
        cbDirectories,
        cbLibraries,
        cbSequences,
        cbTables,
        cbClusters,
        cbMatViews,
        cbViews,
        cbProcedures,
        cbPackages,
        cbTypes,
        cbDatabaseTriggers,
        cbSchemaTriggers,
        // Page 3, dependent boxes.
        cbLnkPasswords,
        cbMatViewLogs,
        cbPackageBodies,
        cbTypeBodies,
        cbNotNulls,
        cbEnableNotNulls,
        cbNotNullsInLine,
        cbChecks,
        cbEnableChecks,
        cbUniqueKeys,
        cbEnableUniqueKeys,
        cbForeignKeys,
        cbEnableForeignKeys,
        cbLOBStorage,
        cbObjectTriggers,
        cbIndexes,
        cbComments,
        cbGrants,
        cbPartitioning,
        cbPlacement,
        cbBlockAttributes,
        cbSegStorage,
        // Page 4.
        cbDirectories2,
        cbLibraries2,
        cbSequences2,
        cbTables2,
        cbViews2,
        cbMatViews2,
        cbProcedures2,
        cbPackages2,
        cbTypes2,
        // Page 5.
        cbClusterIndexes3,
        cbNormalTableIndexes3,
        cbBitmapJoinIndexes3,
        cbFunctionIndexes3,
        cbPartitioning3,
        cbPlacement3,
        cbBlockAttributes3,
        cbSegStorage3,
        // Page 6; the unique-key pair is hidden and never read.
        cbChecks4,
        cbEnableChecks4,
        cbUniqueKeys4,
        cbEnableUniqueKeys4,
        cbForeignKeys4,
        cbEnableForeignKeys4,
        kBoxCount
    };

    struct Box {
        bool checked = false;
        bool enabled = false;
    };

    /// A schema of the schema page's check list.
    struct SchemaEntry {
        std::wstring name;
        bool checked = false;
    };

    /// Runs the rename dialog over the new names for entry `index`; true when it closed with OK.
    using RenameDialog = std::function<bool(std::vector<std::wstring>& newNames, int index)>;

    DdlWizardState(const TApplicationSettings& settings, MessageService& messages);
    ~DdlWizardState();
    DdlWizardState(const DdlWizardState&) = delete;
    DdlWizardState& operator=(const DdlWizardState&) = delete;

    // ---- Set by the caller before the wizard is shown.
    /// Not owned; may be null.
    const schema::Database* database = nullptr;
    /// The file the model was loaded from; empty when none. Seeds the default script names.
    std::wstring snapshotFile;

    // ---- The pages' values.
    int scriptType = kSingle;
    DdlPage page = DdlPage::ScriptType;
    bool backEnabled = false;
    bool nextEnabled = true;
    bool finishEnabled = false;

    std::wstring path;
    std::wstring path2;
    /// labelPath2, edPath2 and btnBrowse2.
    bool path2Visible = false;
    std::wstring labelChooseFiles;

    bool openInEditor = true;
    std::vector<SchemaEntry> schemas;

    std::array<Box, kBoxCount> boxes{};
    int startWithIndex = 0;
    bool startWithEnabled = false;
    /// Keeps its design item "As defined"; only its enabled state changes.
    int validateConstraintsIndex = 1;
    bool validateConstraintsEnabled = false;

    bool substituteSchemaNames = false;
    /// btnRename, btnReset and lbSchemaTranslation.
    bool translationEnabled = true;
    /// The checked schemas when the translation page was last built, and the names given to them.
    std::vector<std::wstring> schemaNames;
    std::vector<std::wstring> newNames;
    /// The rows of lbSchemaTranslation and its selected row (-1 for none).
    std::vector<std::wstring> translationRows;
    int selectedTranslationRow = -1;

    /// Every schema given a new name, with that name; copied out when the form hides.
    std::vector<std::pair<std::wstring, std::wstring>> renames;

    // ---- The counts of the selection that the object-type rules use.
    std::uint32_t clusterIndexCount = 0;
    std::uint32_t tableIndexCount = 0;
    std::uint32_t tableTriggerCount = 0;
    std::uint32_t viewTriggerCount = 0;

    /// The schemas chosen on the schema page; null until it is left with Next.
    const sql::IdentifierSet* GetSelection() const { return selection_.get(); }

    // ---- Form events.
    void FormShow();
    /// Copies the renames out and frees both name lists.
    void FormHide();
    /// Shows again the choices of the last Finish, on the page of the file names: the name lists come back
    /// from the checked schemas and the renames.
    void FormReopen();
    void rgScriptTypeClick(int type);
    void btnNextClick();
    void btnBackClick();
    /// True when the wizard may close with OK.
    bool btnFinishClick();
    orvo::HelpContext HelpContext() const { return HelpContextOf(page); }
    static orvo::HelpContext HelpContextOf(DdlPage page);
    void btnBrowseClick(FileDialogService& dialogs, QWidget* parent);
    void btnBrowse2Click(FileDialogService& dialogs, QWidget* parent);

    // ---- Schema page.
    void ListUserSchemas();
    void SetAllSchemaChecks(bool checked);
    /// True when the selection was new or changed (the object-type boxes were reset).
    bool TakeSchemaSelection();
    static void CollectCheckedSchemas(const std::vector<SchemaEntry>& list, sql::IdentifierSet& set);

    // ---- Translation page.
    void cbSubstituteSchemaNamesClick(bool checked);
    void BuildTranslationList();
    void btnResetClick();
    void ShowTranslationRow(int row);
    void btnRenameClick(const RenameDialog& dialog);

    // ---- Object-type pages.
    void ResetObjectTypeBoxes();
    /// The user set the box: its check changes and its handler runs.
    void ClickBox(BoxId id, bool checked);
    const Box& box(BoxId id) const { return boxes[id]; }

    // ---- File names, as the file page checks them.
    static std::wstring DefaultScriptName(const std::wstring& snapshotFile, const std::wstring& base,
                                          const std::wstring& suffix, const std::wstring& extension);
    /// Completes a name without extension and writes it back; false (after a message) when it is empty
    /// or names a new file in a folder that does not exist.
    static bool CheckScriptFileName(std::wstring& name, const std::wstring& extension, MessageService& messages);
    static bool CheckScriptFileNames(bool pair, std::wstring& first, std::wstring& second,
                                     const std::wstring& extension, MessageService& messages);
    /// "SQL scripts (*.ext)|*.ext|All files|*.*", with *.sql added for another extension.
    static std::wstring ScriptFileFilter(const std::wstring& extension);
    static void BrowseScriptFile(FileDialogService& dialogs, QWidget* parent, std::wstring& name,
                                 const std::wstring& extension, bool alterWorkingDir);
    /// False (after a message) when a selected schema's table lies in a cluster of a schema outside the selection.
    static bool CheckClusteredTables(const sql::IdentifierSet& selection, const schema::Database& database,
                                     MessageService& messages);

private:
    void showPage(DdlPage newPage);
    void setUpFilePage();
    void setCheck(BoxId id, bool checked);
    void runHandler(BoxId id);
    void follow(BoxId target, BoxId source);
    void setKindBox(BoxId id, std::uint32_t count);
    void applyAvailability(BoxId target, bool available, bool checkedWhenAvailable);
    void ruleLinkPasswords();
    void ruleStartWith();
    void ruleValidate();
    void ruleGrants();
    void ruleComments();
    void ruleIndexes();
    void ruleObjectTriggers();
    void rulePartitioning();
    void ruleStorage();
    void ruleIndexOptions();
    void substitutionRule();
    std::wstring extension() const;

    const TApplicationSettings& settings_;
    MessageService& messages_;
    std::unique_ptr<sql::IdentifierSet> selection_;
};

} // namespace orvo
