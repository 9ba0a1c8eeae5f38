/*
 * Holds, as compile-time tables, the layout of the option pages and the option behind each
 * control. kControls lists the check boxes and radio controls, kPanels the tabs and group boxes
 * around them, and kPages the page texts. Small constexpr builders make the control rows: one set
 * fills the value part, box() and radio() the rest, and beside(), indented(), hidden() and
 * disabled() adjust one field of a finished row. Controls and panels are tied by name strings, so
 * a renamed panel must be changed in both tables. Callers get read-only spans and text pointers
 * into static storage.
 */
#include "compare_ui/CompareOptionsPageTable.h"

#include <iterator>

namespace orvo {
namespace {

using P = OptionsPageId;
using V = OptionValueKind;

// Start states for the controls. kPanels carries matching states in its last field: gbSequences
// has false while cbSequences starts with kOff, and gbClusters has true while cbClusters starts
// with kOn. Changing the start state of such a head box therefore means looking at its panel row
// as well.
constexpr std::uint8_t kOff = 0;
// A property box can start on while the box of its object kind starts off: cbSequences is off, yet
// cbSeqName in gbSequences is on.
constexpr std::uint8_t kOn = 1;

// Marks a control that stands for no option of its own. Both name pointers are null, so code that
// walks the table has to look at the kind before it uses a stem. It serves the three items of
// rgSpacesInCode, whose group row carries the value, and the boxes in the last block of kControls,
// such as cbGrants.
constexpr OptionValueDesc kNoValue{V::None, nullptr, 0, nullptr};

// Ties a control to a yes/no option. The stem matches the accessor names of CompareOptions without
// their prefix: L"SyncCompatible" goes with setSyncCompatible(), and
// L"ColumnNullExprIsEmptyDefault" with setColumnNullExprIsEmptyDefault(). It is plain text, so a
// misspelt stem still compiles.
constexpr OptionValueDesc flag(const wchar_t* stem)
{
    // The third field is a bit or mode number and the fourth a second stem; a plain flag needs
    // neither. Only cbIndexes fills the fourth field, with L"IndexClusterIndexes", and since no
    // builder takes a second stem, its value is written out by hand.
    return {V::Flag, stem, 0, nullptr};
}
// Has the same shape as flag() but another kind, and the kind alone tells that box and option are
// linked in the opposite sense. The stem gives no hint, since CodeCompareIgnoreCase and the
// caption "Ignore case" read alike. The four rows that use it are the "Ignore" boxes for file name
// case, code case, blank lines and comments. Swapping it for flag() would compile and change what
// a tick means.
constexpr OptionValueDesc negated(const wchar_t* stem)
{
    return {V::NegatedFlag, stem, 0, nullptr};
}
// One grants option is shared by two boxes: the same stem goes to grants() and to grantOption(),
// and only the kind tells them apart. L"SequenceGrants", for instance, stands in the rows of both
// cbSeqGrants and cbSeqGrantOption. A new object kind with grants needs both rows with an
// identical stem, or the two boxes would address different options.
constexpr OptionValueDesc grants(const wchar_t* stem)
{
    return {V::Grants, stem, 0, nullptr};
}
// The second half of a grants() pair. In each of the nine pairs this row is listed just before the
// grants() row, has the same row number and is wrapped in beside(), so the pair forms one line
// with "Grants" at column 0 and "Grant Option" at column 1.
constexpr OptionValueDesc grantOption(const wchar_t* stem)
{
    return {V::GrantOption, stem, 0, nullptr};
}
// Used for check, unique and referential constraints, whose option is shared with an "Orphans" box
// through the same stem. Not-null constraints have no such second box, so cbNotNulls uses a plain
// flag(L"NotNullInclude") instead.
constexpr OptionValueDesc constraintInclude(const wchar_t* stem)
{
    return {V::ConstraintInclude, stem, 0, nullptr};
}
// Pairs with constraintInclude() on one stem: L"CheckInclude" is given to cbCheckConstraints and
// cbOrphanedCKs, both on row 2 of the page. Indexes have a similar pair on L"IndexTableIndexes",
// written out by hand with the kinds TableIndexes and IndexOrphans.
constexpr OptionValueDesc constraintOrphans(const wchar_t* stem)
{
    return {V::ConstraintOrphans, stem, 0, nullptr};
}
// The head box of an option that is a set of bits. It passes no bit, since it stands for the set
// as a whole; the bitSetBit() rows with the same stem supply the members. PhysicalBlockAttributes
// has four of them and PhysicalStorage eight.
constexpr OptionValueDesc bitSetMaster(const wchar_t* stem)
{
    return {V::BitSetMaster, stem, 0, nullptr};
}
constexpr OptionValueDesc bitSetBit(const wchar_t* stem, int bit)
{
    return {V::BitSetBit, stem, bit, nullptr};
}
// Three radio buttons share the one option CodeCompareMode, so the stem is fixed here and only the
// number varies: 0 for rbMatchExact, 1 for rbMatchInExact and 2 for rbMatchSQL. The number is
// independent of the row: rbMatchSQL is mode 2 but stands on row 5, after the controls indented
// below the second button.
constexpr OptionValueDesc codeCompareMode(int mode)
{
    return {V::CodeCompareMode, L"CodeCompareMode", mode, nullptr};
}

// Makes a check box row with column, indent, hidden and disabled at their zero values; the
// wrappers below change them. The caption may be null, as for cbSequences and other boxes at row 0
// of a page. A null container means the box lies straight on its page; otherwise the container
// must spell the name of a kPanels row. Rows count from 0 within one container, so gbSequences and
// gbTriggers both have a row 0.
constexpr OptionControlDesc box(const wchar_t* name, const wchar_t* caption, P page, const wchar_t* container, int row,
                                std::uint8_t initial, OptionValueDesc value)
{
    // The fields are positional, so their order must follow the declaration of OptionControlDesc.
    // The cast is needed because narrowing an int parameter inside braces is ill-formed, even in a
    // constexpr function; callers can thus pass plain literals. Rows above 255 would wrap, while
    // the largest in the table is 10.
    return {name,      OptionControlType::CheckBox,
            caption,   page,
            container, static_cast<std::uint8_t>(row),
            0,         false,
            initial,   false,
            false,     value};
}
// Makes the radio rows, which are all on the Common Properties page, so the page is fixed and the
// type is passed instead. The type separates free buttons, a group and the items of a group. An
// item names its group as the container: "rgSpacesInCode[1]" lies in L"rgSpacesInCode", which is a
// control and not a kPanels row. Code that resolves containers has to expect both cases.
constexpr OptionControlDesc radio(const wchar_t* name, OptionControlType type, const wchar_t* caption,
                                  const wchar_t* container, int row, std::uint8_t initial, OptionValueDesc value)
{
    // Column, indent, hidden and disabled start as in box(), so the wrappers work on the result of
    // either builder; rgSpacesInCode, for one, is an indented radio group.
    return {name,  type,  caption, P::CommonProperties, container, static_cast<std::uint8_t>(row), 0, false, initial,
            false, false, value};
}
/// Beside the first box of its row.
constexpr OptionControlDesc beside(OptionControlDesc desc)
{
    // Row and column together give the place: cbForeignKeys is at row 4, column 0 and
    // cbOrphanedFKs at row 4, column 1. A row made with beside() must therefore repeat the row
    // number of its partner. The table has the two in either order: "Grant Option" is listed
    // before "Grants", but "Orphans" after the box it goes with.
    desc.column = 1;
    return desc;
}
// Marks a control that belongs to one above it. The parent is not named and follows from the rows
// alone: cbUDTDeclSource (row 1) and cbUDTDeclValidStatus (row 2) hang below cbUDTDecl (row 0),
// and cbUDTBody starts the next group at row 3. Moving a parent to another row therefore means
// moving its indented rows with it.
constexpr OptionControlDesc indented(OptionControlDesc desc)
{
    // As in the other wrappers, desc is a copy, so changing and returning it leaves the argument
    // alone and lets calls be nested inside the constexpr table.
    desc.indent = true;
    return desc;
}
// Keeps a row and its option in the table but marks the box as not shown. cbTabAnalyzed and
// cbIndexAnalyzed are hidden yet tied to options, whereas the visible cbAnalyzed has kNoValue.
// Hidden boxes still take a row number: in tsTables rows 3 and 4 are hidden, so the shown rows go
// from 2 to 5. Dropping such a row would also drop the link to its option.
constexpr OptionControlDesc hidden(OptionControlDesc desc)
{
    desc.hidden = true;
    return desc;
}
// Used once, for cbNNColumns in the Not Null tab. That box starts with kOn but has no option
// behind it. It fills row 1 between cbNNName and cbNNEnabledStatus, so the tab lines up with the
// Check, Unique and Referential tabs, which also have "Columns" on row 1.
constexpr OptionControlDesc disabled(OptionControlDesc desc)
{
    desc.disabled = true;
    return desc;
}

// Container name shared by the code comparison rows; it must equal the name of the "Code Compare"
// row in kPanels. Within that tab the rows form a small tree: the buttons are on rows 0, 1 and 5,
// the case, blank line and spaces controls are indented on rows 2 to 4, and the comments box is
// indented on row 6. Inserting a control means renumbering those after it.
constexpr const wchar_t* kCodeCompare = L"tsCodeCompare";

// clang-format off
constexpr OptionControlDesc kControls[] = {
    box(L"cbEnforceSyncOptions", L"Enforce synchronization compatible options", P::Footer, nullptr, 0, kOff, flag(L"SyncCompatible")),

    box(L"cbIgnoreOSFileCase", L"Ignore OS Filename Case", P::CommonProperties, L"tsCommonMiscellaneous", 0, kOn, negated(L"OsFileNamesIgnoreCase")),
    radio(L"rbMatchExact", OptionControlType::RadioButton, L"Exactly", kCodeCompare, 0, kOn, codeCompareMode(0)),
    radio(L"rbMatchInExact", OptionControlType::RadioButton, L"Inexactly", kCodeCompare, 1, kOff, codeCompareMode(1)),
    indented(box(L"cbIgnoreCaseInCode", L"Ignore case", P::CommonProperties, kCodeCompare, 2, kOff, negated(L"CodeCompareIgnoreCase"))),
    indented(box(L"cbIgnoreBlankLinesInCode", L"Ignore blank lines", P::CommonProperties, kCodeCompare, 3, kOff, negated(L"CodeCompareIgnoreBlankLines"))),
    indented(radio(L"rgSpacesInCode", OptionControlType::RadioGroup, L"Spaces", kCodeCompare, 4, kOff, {V::CodeCompareSpaces, L"CodeCompareSpaces", 0, nullptr})),
    radio(L"rgSpacesInCode[0]", OptionControlType::RadioItem, L"Match All", L"rgSpacesInCode", 0, kOff, kNoValue),
    radio(L"rgSpacesInCode[1]", OptionControlType::RadioItem, L"Ignore spans", L"rgSpacesInCode", 1, kOff, kNoValue),
    radio(L"rgSpacesInCode[2]", OptionControlType::RadioItem, L"Ignore All", L"rgSpacesInCode", 2, kOff, kNoValue),
    radio(L"rbMatchSQL", OptionControlType::RadioButton, L"Using SQL syntax rules", kCodeCompare, 5, kOff, codeCompareMode(2)),
    indented(box(L"cbIgnoreCommentsInSQL", L"Ignore comments", P::CommonProperties, kCodeCompare, 6, kOff, negated(L"CodeCompareIgnoreComments"))),

    box(L"cbDirectories", nullptr, P::Directories, nullptr, 0, kOff, flag(L"DirectoryInclude")),
    box(L"cbDirPathName", L"Path", P::Directories, L"gbDirectories", 0, kOn, flag(L"DirectoryPath")),
    beside(box(L"cbDirGrantOption", L"Grant Option", P::Directories, L"gbDirectories", 1, kOn, grantOption(L"DirectoryGrants"))),
    box(L"cbDirGrants", L"Grants", P::Directories, L"gbDirectories", 1, kOn, grants(L"DirectoryGrants")),

    box(L"cbLibraries", nullptr, P::Libraries, nullptr, 0, kOff, flag(L"LibraryInclude")),
    box(L"cbLibraryType", L"Library Type", P::Libraries, L"gbLibraries", 0, kOn, flag(L"LibraryLibraryType")),
    box(L"cbLibFileSpec", L"File Spec", P::Libraries, L"gbLibraries", 1, kOn, flag(L"LibraryFileSpec")),
    box(L"cbLibAgentDbLink", L"Agent DB Link", P::Libraries, L"gbLibraries", 2, kOn, flag(L"LibraryAgentDbLink")),
    box(L"cbLibValidStatus", L"Valid Status", P::Libraries, L"gbLibraries", 3, kOn, flag(L"LibraryValidStatus")),
    beside(box(L"cbLibGrantOption", L"Grant Option", P::Libraries, L"gbLibraries", 4, kOn, grantOption(L"LibraryGrants"))),
    box(L"cbLibGrants", L"Grants", P::Libraries, L"gbLibraries", 4, kOn, grants(L"LibraryGrants")),

    box(L"cbPublicDbLinks", L"Public", P::DatabaseLinks, nullptr, 1, kOff, flag(L"DbLinkPublic")),
    box(L"cbPrivateDbLinks", L"Private", P::DatabaseLinks, nullptr, 2, kOff, flag(L"DbLinkPrivate")),
    box(L"cbDbLinkName", L"DB Link Name", P::DatabaseLinks, L"gbDbLinks", 0, kOn, flag(L"DbLinkName")),
    box(L"cbDbLinkShared", L"Shared", P::DatabaseLinks, L"gbDbLinks", 1, kOn, flag(L"DbLinkShared")),
    box(L"cbDbLinkHost", L"Host", P::DatabaseLinks, L"gbDbLinks", 2, kOn, flag(L"DbLinkHost")),
    box(L"cbDbLinkUsername", L"Username", P::DatabaseLinks, L"gbDbLinks", 3, kOn, flag(L"DbLinkUsername")),
    box(L"cbDbLinkPassword", L"Password", P::DatabaseLinks, L"gbDbLinks", 4, kOff, flag(L"DbLinkPassword")),
    box(L"cbDbLinkAuthUsername", L"Auth Username", P::DatabaseLinks, L"gbDbLinks", 5, kOn, flag(L"DbLinkAuthUsername")),
    box(L"cbDbLinkAuthPassword", L"Auth Password", P::DatabaseLinks, L"gbDbLinks", 6, kOff, flag(L"DbLinkAuthPassword")),

    box(L"cbPublicSynonyms", L"Public", P::Synonyms, nullptr, 1, kOff, flag(L"SynonymPublic")),
    box(L"cbPrivateSynonyms", L"Private", P::Synonyms, nullptr, 2, kOff, flag(L"SynonymPrivate")),
    box(L"cbSynTargetOwner", L"Target Owner", P::Synonyms, L"gbSynonyms", 0, kOn, flag(L"SynonymTargetOwner")),
    box(L"cbSynTargetName", L"Target Name", P::Synonyms, L"gbSynonyms", 1, kOn, flag(L"SynonymTargetName")),
    box(L"cbSynDBLinkName", L"DB Link Name", P::Synonyms, L"gbSynonyms", 2, kOn, flag(L"SynonymDatabaseLinkName")),

    box(L"cbSequences", nullptr, P::Sequences, nullptr, 0, kOff, flag(L"SequenceInclude")),
    box(L"cbSeqName", L"Sequence Name", P::Sequences, L"gbSequences", 0, kOn, flag(L"SequenceName")),
    box(L"cbSeqMinimum", L"Minimum", P::Sequences, L"gbSequences", 1, kOn, flag(L"SequenceMinimum")),
    box(L"cbSeqMaximum", L"Maximum", P::Sequences, L"gbSequences", 2, kOn, flag(L"SequenceMaximum")),
    box(L"cbSeqIncrement", L"Increment", P::Sequences, L"gbSequences", 3, kOn, flag(L"SequenceIncrement")),
    box(L"cbSeqCacheSize", L"Cache Size", P::Sequences, L"gbSequences", 4, kOn, flag(L"SequenceCacheSize")),
    box(L"cbSeqCycle", L"Cycle", P::Sequences, L"gbSequences", 5, kOn, flag(L"SequenceCycle")),
    box(L"cbSeqOrder", L"Order", P::Sequences, L"gbSequences", 6, kOn, flag(L"SequenceOrder")),
    box(L"cbSeqStartWith", L"Start With", P::Sequences, L"gbSequences", 7, kOn, flag(L"SequenceStartWith")),
    box(L"cbSeqLastNumber", L"Last Number", P::Sequences, L"gbSequences", 8, kOff, flag(L"SequenceLastNumber")),
    beside(box(L"cbSeqGrantOption", L"Grant Option", P::Sequences, L"gbSequences", 9, kOn, grantOption(L"SequenceGrants"))),
    box(L"cbSeqGrants", L"Grants", P::Sequences, L"gbSequences", 9, kOn, grants(L"SequenceGrants")),

    // The rows follow the shown boxes: each part's "Source" and "Valid Status" below it, then "Grants".
    box(L"cbUDTs", nullptr, P::UserDefinedTypes, nullptr, 0, kOff, flag(L"UdtInclude")),
    box(L"cbUDTDecl", L"Specification", P::UserDefinedTypes, L"gbUDTs", 0, kOn, flag(L"UdtDeclInclude")),
    indented(box(L"cbUDTDeclValidStatus", L"Valid Status", P::UserDefinedTypes, L"gbUDTs", 2, kOn, flag(L"UdtDeclValidStatus"))),
    indented(box(L"cbUDTDeclSource", L"Source", P::UserDefinedTypes, L"gbUDTs", 1, kOn, flag(L"UdtDeclSource"))),
    box(L"cbUDTBody", L"Body", P::UserDefinedTypes, L"gbUDTs", 3, kOn, flag(L"UdtBodyInclude")),
    indented(box(L"cbUDTBodyValidStatus", L"Valid Status", P::UserDefinedTypes, L"gbUDTs", 5, kOn, flag(L"UdtBodyValidStatus"))),
    indented(box(L"cbUDTBodySource", L"Source", P::UserDefinedTypes, L"gbUDTs", 4, kOn, flag(L"UdtBodySource"))),
    beside(box(L"cbUDTGrantOption", L"Grant Option", P::UserDefinedTypes, L"gbUDTs", 6, kOn, grantOption(L"UdtGrants"))),
    box(L"cbUDTGrants", L"Grants", P::UserDefinedTypes, L"gbUDTs", 6, kOn, grants(L"UdtGrants")),

    box(L"cbPackages", nullptr, P::Packages, nullptr, 0, kOff, flag(L"PackageInclude")),
    box(L"cbPkgDecl", L"Specification", P::Packages, L"gbPackages", 0, kOn, flag(L"PackageDeclInclude")),
    indented(box(L"cbPkgDeclValidStatus", L"Valid Status", P::Packages, L"gbPackages", 2, kOn, flag(L"PackageDeclValidStatus"))),
    indented(box(L"cbPkgDeclSource", L"Source", P::Packages, L"gbPackages", 1, kOn, flag(L"PackageDeclSource"))),
    box(L"cbPkgBody", L"Body", P::Packages, L"gbPackages", 3, kOn, flag(L"PackageBodyInclude")),
    indented(box(L"cbPkgBodyValidStatus", L"Valid Status", P::Packages, L"gbPackages", 5, kOn, flag(L"PackageBodyValidStatus"))),
    indented(box(L"cbPkgBodySource", L"Source", P::Packages, L"gbPackages", 4, kOn, flag(L"PackageBodySource"))),
    beside(box(L"cbPkgGrantOption", L"Grant Option", P::Packages, L"gbPackages", 6, kOn, grantOption(L"PackageGrants"))),
    box(L"cbPkgGrants", L"Grants", P::Packages, L"gbPackages", 6, kOn, grants(L"PackageGrants")),

    box(L"cbProcedures", nullptr, P::Procedures, nullptr, 0, kOff, flag(L"ProcedureInclude")),
    box(L"cbProcValidStatus", L"Valid Status", P::Procedures, L"gbProcedures", 0, kOn, flag(L"ProcedureValidStatus")),
    box(L"cbProcSource", L"Source", P::Procedures, L"gbProcedures", 1, kOn, flag(L"ProcedureSource")),
    beside(box(L"cbProcGrantOption", L"Grant Option", P::Procedures, L"gbProcedures", 2, kOn, grantOption(L"ProcedureGrants"))),
    box(L"cbProcGrants", L"Grants", P::Procedures, L"gbProcedures", 2, kOn, grants(L"ProcedureGrants")),

    box(L"cbDatabaseTriggers", L"Database Triggers", P::Triggers, nullptr, 1, kOff, flag(L"TriggerDatabaseTriggers")),
    box(L"cbSchemaTriggers", L"Schema Triggers", P::Triggers, nullptr, 2, kOff, flag(L"TriggerSchemaTriggers")),
    hidden(box(L"cbTableTriggers", L"Table Triggers", P::Triggers, nullptr, 3, kOff, flag(L"TriggerTableTriggers"))),
    hidden(box(L"cbViewTriggers", L"View Triggers", P::Triggers, nullptr, 4, kOff, flag(L"TriggerViewTriggers"))),
    box(L"cbTriggerEnabledStatus", L"Enabled Status", P::Triggers, L"gbTriggers", 0, kOn, flag(L"TriggerEnabledStatus")),
    box(L"cbTriggerValidStatus", L"Valid Status", P::Triggers, L"gbTriggers", 1, kOn, flag(L"TriggerValidStatus")),
    box(L"cbTriggerWhenClause", L"When Clause", P::Triggers, L"gbTriggers", 2, kOn, flag(L"TriggerWhenClause")),
    box(L"cbTriggerAction", L"Action", P::Triggers, L"gbTriggers", 3, kOn, flag(L"TriggerAction")),
    box(L"cbTriggerRefNames", L"Ref Names", P::Triggers, L"gbTriggers", 4, kOn, flag(L"TriggerRefNames")),
    box(L"cbTriggerOnEvents", L"Triggering Events", P::Triggers, L"gbTriggers", 5, kOn, flag(L"TriggerOnEvents")),
    box(L"cbTriggerType", L"Trigger Type", P::Triggers, L"gbTriggers", 6, kOn, flag(L"TriggerTriggerType")),
    box(L"cbTriggerActionType", L"Action Type", P::Triggers, L"gbTriggers", 7, kOn, flag(L"TriggerActionType")),
    box(L"cbTriggerColumns", L"Triggering Columns", P::Triggers, L"gbTriggers", 8, kOn, flag(L"TriggerTriggerColumns")),

    box(L"cbCSLengthSemantics", L"Char Length Type", P::DatasetTypes, L"tsDataType", 0, kOff, flag(L"CommonCharLengthType")),
    box(L"cbNLLengthSemantics", L"NChar Length Type", P::DatasetTypes, L"tsDataType", 1, kOff, flag(L"CommonNcharLengthType")),
    box(L"cbColumnLength", L"Character Length", P::DatasetTypes, L"tsDataType", 2, kOn, flag(L"CommonCharacterLength")),
    box(L"cbNumericScale", L"Numeric Scale", P::DatasetTypes, L"tsDataType", 3, kOn, flag(L"CommonNumericScale")),
    box(L"cbNumericPrecision", L"Numeric Precision", P::DatasetTypes, L"tsDataType", 4, kOn, flag(L"CommonNumericPrecision")),

    box(L"cbTables", nullptr, P::Tables, nullptr, 0, kOff, flag(L"TableInclude")),
    box(L"cbTabComments", L"Comments", P::Tables, L"tsTables", 0, kOn, flag(L"TableComments")),
    box(L"cbTabName", L"Table Name", P::Tables, L"tsTables", 1, kOn, flag(L"TableName")),
    box(L"cbTabRowDependencies", L"Row Dependencies", P::Tables, L"tsTables", 2, kOff, flag(L"TableRowDependencies")),
    hidden(box(L"cbTabAnalyzed", L"Analyzed", P::Tables, L"tsTables", 3, kOff, flag(L"TableAnalyzed"))),
    hidden(box(L"cbTabMonitoring", L"Monitoring", P::Tables, L"tsTables", 4, kOff, flag(L"TableMonitoring"))),
    beside(box(L"cbTabGrantOption", L"Grant Option", P::Tables, L"tsTables", 5, kOn, grantOption(L"TableGrants"))),
    box(L"cbTabGrants", L"Grants", P::Tables, L"tsTables", 5, kOn, grants(L"TableGrants")),
    box(L"cbClusters", L"Clusters", P::Tables, L"tsClusters", 0, kOn, flag(L"ClusterInclude")),
    box(L"cbCluColumns", L"Cluster Columns", P::Tables, L"gbClusters", 0, kOn, flag(L"ClusterColumns")),
    indented(box(L"cbCluColumnName", L"Cluster Column Name", P::Tables, L"gbClusters", 1, kOn, flag(L"ClusterColumnName"))),
    box(L"cbIndexes", L"Indexes", P::Tables, L"tsIndexes", 0, kOn, {V::TableIndexes, L"IndexTableIndexes", 0, L"IndexClusterIndexes"}),
    beside(box(L"cbOrphanedIndexes", L"Orphans", P::Tables, L"tsIndexes", 0, kOn, {V::IndexOrphans, L"IndexTableIndexes", 0, nullptr})),
    box(L"cbIndexName", L"Index Name", P::Tables, L"gbIndexes", 0, kOn, flag(L"IndexName")),
    box(L"cbIndexColumns", L"Columns", P::Tables, L"gbIndexes", 1, kOn, flag(L"IndexIndexColumns")),
    box(L"cbIndexType", L"Index Type", P::Tables, L"gbIndexes", 2, kOn, flag(L"IndexIndexType")),
    box(L"cbIndexUniqueness", L"Uniqueness", P::Tables, L"gbIndexes", 3, kOn, flag(L"IndexUniqueness")),
    box(L"cbIndexReversed", L"Reversed", P::Tables, L"gbIndexes", 4, kOn, flag(L"IndexIsReversed")),
    box(L"cbIndexFunctionBased", L"Function Based", P::Tables, L"gbIndexes", 5, kOn, flag(L"IndexIsFunctionBased")),
    box(L"cbIndexPrefixLength", L"Prefix Length", P::Tables, L"gbIndexes", 6, kOn, flag(L"IndexPrefixLength")),
    box(L"cbIndexValidStatus", L"Valid Status", P::Tables, L"gbIndexes", 7, kOn, flag(L"IndexValidStatus")),
    hidden(box(L"cbIndexAnalyzed", L"Analyzed", P::Tables, L"tsIndexes", 2, kOff, flag(L"IndexAnalyzed"))),
    hidden(box(L"cbIndexMonitoring", L"Monitoring", P::Tables, L"tsIndexes", 3, kOff, flag(L"IndexMonitoring"))),
    box(L"cbBitmapJoinIndexConds", L"Bitmap-join Index Conditions", P::Tables, L"gbIndexes", 8, kOn, flag(L"IndexBitmapJoinIndexConditions")),
    box(L"cbTabColumns", L"Columns", P::Tables, L"tsColumns", 0, kOn, flag(L"ColumnInclude")),
    box(L"cbTabColumnName", L"Column Name", P::Tables, L"gbTabColumnProperties", 0, kOn, flag(L"ColumnName")),
    box(L"cbTabColumnDataType", L"Data Type", P::Tables, L"gbTabColumnProperties", 1, kOn, flag(L"ColumnDataType")),
    box(L"cbTabColumnDefault", L"Default Value", P::Tables, L"gbTabColumnProperties", 2, kOn, flag(L"ColumnDefaultValue")),
    indented(box(L"cbTabNullExprIsEmptyDefault", L"Treat \"NULL\" as equal <no default>", P::Tables, L"gbTabColumnProperties", 3, kOff, flag(L"ColumnNullExprIsEmptyDefault"))),
    box(L"cbTabColumnOrder", L"Column Order", P::Tables, L"tsColumns", 2, kOff, flag(L"TableColumnOrder")),
    box(L"cbTabPrimaryKeyColumns", L"Columns in PK ", P::Tables, L"tsColumns", 3, kOff, flag(L"TablePrimaryKeyColumns")),
    box(L"cbPlacement", L"Tablespace", P::Tables, L"tsPhysicalAtts", 0, kOff, flag(L"PhysicalPlacement")),
    box(L"cbPartitioning", L"Partitioning", P::Tables, L"tsPhysicalAtts", 1, kOff, flag(L"PhysicalPartitioning")),
    box(L"cbParallelism", L"Parallel", P::Tables, L"tsPhysicalAtts", 2, kOn, flag(L"PhysicalParallelism")),
    box(L"cbLogging", L"Logging", P::Tables, L"tsPhysicalAtts", 3, kOn, flag(L"PhysicalLogging")),
    box(L"cbBlockAttributes", L"Block Attributes", P::Tables, L"tsBlockAttributes", 0, kOff, bitSetMaster(L"PhysicalBlockAttributes")),
    box(L"cbPctFree", L"Percent Free", P::Tables, L"gbBlockAttributes", 0, kOff, bitSetBit(L"PhysicalBlockAttributes", 1)),
    box(L"cbPctUsed", L"Percent Used", P::Tables, L"gbBlockAttributes", 1, kOff, bitSetBit(L"PhysicalBlockAttributes", 2)),
    box(L"cbIniTrans", L"Ini Trans", P::Tables, L"gbBlockAttributes", 2, kOff, bitSetBit(L"PhysicalBlockAttributes", 4)),
    box(L"cbMaxTrans", L"Max Trans", P::Tables, L"gbBlockAttributes", 3, kOff, bitSetBit(L"PhysicalBlockAttributes", 8)),
    box(L"cbStorage", L"Storage", P::Tables, L"tsStorage", 0, kOff, bitSetMaster(L"PhysicalStorage")),
    box(L"cbInitialExtent", L"Initial Extent", P::Tables, L"gbStorage", 0, kOff, bitSetBit(L"PhysicalStorage", 1)),
    box(L"cbNextExtent", L"Next Extent", P::Tables, L"gbStorage", 1, kOff, bitSetBit(L"PhysicalStorage", 2)),
    box(L"cbMinExtents", L"Min Extents", P::Tables, L"gbStorage", 2, kOff, bitSetBit(L"PhysicalStorage", 4)),
    box(L"cbMaxExtents", L"Max Extents", P::Tables, L"gbStorage", 3, kOff, bitSetBit(L"PhysicalStorage", 8)),
    box(L"cbPctIncrease", L"Percent Increase", P::Tables, L"gbStorage", 4, kOff, bitSetBit(L"PhysicalStorage", 16)),
    box(L"cbFreeLists", L"Free Lists", P::Tables, L"gbStorage", 5, kOff, bitSetBit(L"PhysicalStorage", 32)),
    box(L"cbFreeListGroups", L"Free List Groups", P::Tables, L"gbStorage", 6, kOff, bitSetBit(L"PhysicalStorage", 64)),
    box(L"cbBufferPool", L"Buffer Pool", P::Tables, L"gbStorage", 7, kOff, bitSetBit(L"PhysicalStorage", 128)),
    box(L"cbLOBStorage", L"LOB Storage", P::Tables, L"tsLOBs", 0, kOn, flag(L"LobStorageInclude")),
    box(L"cbLOBSegmentName", L"Segment Name", P::Tables, L"gbLOBStorageProperties", 0, kOn, flag(L"LobStorageSegmentName")),
    box(L"cbLOBChunkSize", L"Chunk Size", P::Tables, L"gbLOBStorageProperties", 1, kOn, flag(L"LobStorageChunkSize")),
    box(L"cbLOBPctVersion", L"Pct Version", P::Tables, L"gbLOBStorageProperties", 2, kOn, flag(L"LobStoragePctVersion")),
    box(L"cbLOBRetention", L"Retention", P::Tables, L"gbLOBStorageProperties", 3, kOn, flag(L"LobStorageRetention")),
    box(L"cbLOBFreePools", L"Free Pools", P::Tables, L"gbLOBStorageProperties", 4, kOn, flag(L"LobStorageFreePools")),
    box(L"cbLOBInRow", L"In Row", P::Tables, L"gbLOBStorageProperties", 5, kOn, flag(L"LobStorageInRow")),
    box(L"cbLOBCacheType", L"Cache Type", P::Tables, L"gbLOBStorageProperties", 6, kOn, flag(L"LobStorageCacheType")),
    box(L"cbExtDriverType", L"Driver Type", P::Tables, L"tsExternalTables", 0, kOn, flag(L"ExternalTableDriverType")),
    box(L"cbExtDefaultDir", L"Default Directory", P::Tables, L"tsExternalTables", 1, kOn, flag(L"ExternalTableDefaultDirectory")),
    box(L"cbExtAccessParams", L"Access Parameters", P::Tables, L"tsExternalTables", 2, kOn, flag(L"ExternalTableAccessParameters")),
    box(L"cbExtLocations", L"Locations", P::Tables, L"tsExternalTables", 3, kOn, flag(L"ExternalTableLocations")),
    box(L"cbExtRejectLimit", L"Reject Limit", P::Tables, L"tsExternalTables", 4, kOn, flag(L"ExternalTableRejectLimit")),

    // "Query" follows "Data Type" (or "Columns"), then "Valid Status" and "Grants".
    box(L"cbViews", nullptr, P::Views, nullptr, 0, kOff, flag(L"ViewInclude")),
    box(L"cbViewComments", L"Comments", P::Views, L"gbViews", 0, kOn, flag(L"ViewComments")),
    box(L"cbViewValidStatus", L"Valid Status", P::Views, L"gbViews", 4, kOn, flag(L"ViewValidStatus")),
    box(L"cbViewQuery", L"Query", P::Views, L"gbViews", 3, kOn, flag(L"ViewQuery")),
    box(L"cbViewColumns", L"Columns", P::Views, L"gbViews", 1, kOn, flag(L"ViewColumnInclude")),
    indented(box(L"cbViewColumnDataType", L"Data Type", P::Views, L"gbViews", 2, kOn, flag(L"ViewColumnDataType"))),
    beside(box(L"cbViewGrantOption", L"Grant Option", P::Views, L"gbViews", 5, kOn, grantOption(L"ViewGrants"))),
    box(L"cbViewGrants", L"Grants", P::Views, L"gbViews", 5, kOn, grants(L"ViewGrants")),

    box(L"cbMatViews", nullptr, P::MaterializedViews, nullptr, 0, kOff, flag(L"MatViewInclude")),
    box(L"cbMatViewValidStatus", L"Valid Status", P::MaterializedViews, L"gbMatViews", 0, kOn, flag(L"MatViewValidStatus")),
    box(L"cbMatViewQuery", L"Query", P::MaterializedViews, L"gbMatViews", 1, kOn, flag(L"MatViewQuery")),
    box(L"cbMatViewLogs", L"Logs", P::MaterializedViews, L"gbMatViews", 2, kOff, flag(L"MatViewLogs")),
    beside(box(L"cbMatViewGrantOption", L"Grant Option", P::MaterializedViews, L"gbMatViews", 3, kOn, grantOption(L"MatViewGrants"))),
    box(L"cbMatViewGrants", L"Grants", P::MaterializedViews, L"gbMatViews", 3, kOn, grants(L"MatViewGrants")),

    box(L"cbNotNulls", L"Not Null", P::Constraints, nullptr, 1, kOff, flag(L"NotNullInclude")),
    box(L"cbCheckConstraints", L"Check", P::Constraints, nullptr, 2, kOff, constraintInclude(L"CheckInclude")),
    beside(box(L"cbOrphanedCKs", L"Orphans", P::Constraints, nullptr, 2, kOff, constraintOrphans(L"CheckInclude"))),
    box(L"cbUniqueKeys", L"Unique", P::Constraints, nullptr, 3, kOff, constraintInclude(L"UniqueKeyInclude")),
    beside(box(L"cbOrphanedUKs", L"Orphans", P::Constraints, nullptr, 3, kOff, constraintOrphans(L"UniqueKeyInclude"))),
    box(L"cbForeignKeys", L"Referential", P::Constraints, nullptr, 4, kOff, constraintInclude(L"ForeignKeyInclude")),
    beside(box(L"cbOrphanedFKs", L"Orphans", P::Constraints, nullptr, 4, kOff, constraintOrphans(L"ForeignKeyInclude"))),
    box(L"cbNNName", L"Constraint Name", P::Constraints, L"tsNotNulls", 0, kOn, flag(L"NotNullName")),
    box(L"cbNNEnabledStatus", L"Enabled Status", P::Constraints, L"tsNotNulls", 2, kOn, flag(L"NotNullEnabledStatus")),
    box(L"cbNNValidated", L"Validated Status", P::Constraints, L"tsNotNulls", 3, kOff, flag(L"NotNullValidated")),
    box(L"cbNNDeferability", L"Deferability", P::Constraints, L"tsNotNulls", 4, kOn, flag(L"NotNullDeferability")),
    box(L"cbNNInitDeferState", L"Init Defer State", P::Constraints, L"tsNotNulls", 5, kOn, flag(L"NotNullInitialDeferState")),
    box(L"cbNNBad", L"Bad", P::Constraints, L"tsNotNulls", 6, kOff, flag(L"NotNullBad")),
    box(L"cbNNRely", L"Rely", P::Constraints, L"tsNotNulls", 7, kOff, flag(L"NotNullRely")),
    box(L"cbCKName", L"Constraint Name", P::Constraints, L"tsChecks", 0, kOn, flag(L"CheckName")),
    box(L"cbCKColumns", L"Columns", P::Constraints, L"tsChecks", 1, kOn, flag(L"CheckColumns")),
    box(L"cbCKEnabledStatus", L"Enabled Status", P::Constraints, L"tsChecks", 2, kOn, flag(L"CheckEnabledStatus")),
    box(L"cbCKValidated", L"Validated Status", P::Constraints, L"tsChecks", 3, kOff, flag(L"CheckValidated")),
    box(L"cbCKDeferability", L"Deferability", P::Constraints, L"tsChecks", 4, kOn, flag(L"CheckDeferability")),
    box(L"cbCKInitDeferState", L"Init Defer State", P::Constraints, L"tsChecks", 5, kOn, flag(L"CheckInitialDeferState")),
    box(L"cbCKBad", L"Bad", P::Constraints, L"tsChecks", 6, kOff, flag(L"CheckBad")),
    box(L"cbCKRely", L"Rely", P::Constraints, L"tsChecks", 7, kOff, flag(L"CheckRely")),
    box(L"cbSearchCondition", L"Search Condition", P::Constraints, L"tsChecks", 8, kOn, flag(L"CheckSearchCondition")),
    box(L"cbUKName", L"Constraint Name", P::Constraints, L"tsUKs", 0, kOn, flag(L"UniqueKeyName")),
    box(L"cbUKColumns", L"Columns", P::Constraints, L"tsUKs", 1, kOn, flag(L"UniqueKeyColumns")),
    box(L"cbUKEnabledStatus", L"Enabled Status", P::Constraints, L"tsUKs", 2, kOn, flag(L"UniqueKeyEnabledStatus")),
    box(L"cbUKValidated", L"Validated Status", P::Constraints, L"tsUKs", 3, kOff, flag(L"UniqueKeyValidated")),
    box(L"cbUKDeferability", L"Deferability", P::Constraints, L"tsUKs", 4, kOn, flag(L"UniqueKeyDeferability")),
    box(L"cbUKInitDeferState", L"Init Defer State", P::Constraints, L"tsUKs", 5, kOn, flag(L"UniqueKeyInitialDeferState")),
    box(L"cbUKBad", L"Bad", P::Constraints, L"tsUKs", 6, kOff, flag(L"UniqueKeyBad")),
    box(L"cbUKRely", L"Rely", P::Constraints, L"tsUKs", 7, kOff, flag(L"UniqueKeyRely")),
    box(L"cbUniqueKeyType", L"Unique Key Type", P::Constraints, L"tsUKs", 8, kOn, flag(L"UniqueKeyConstraintType")),
    box(L"cbSupportingIndex", L"Supporting Index", P::Constraints, L"tsUKs", 9, kOn, flag(L"UniqueKeySupportingIndex")),
    box(L"cbFKName", L"Constraint Name", P::Constraints, L"tsFKs", 0, kOn, flag(L"ForeignKeyName")),
    box(L"cbFKColumns", L"Columns", P::Constraints, L"tsFKs", 1, kOn, flag(L"ForeignKeyColumns")),
    box(L"cbFKEnabledStatus", L"Enabled Status", P::Constraints, L"tsFKs", 2, kOn, flag(L"ForeignKeyEnabledStatus")),
    box(L"cbFKValidated", L"Validated Status", P::Constraints, L"tsFKs", 3, kOff, flag(L"ForeignKeyValidated")),
    box(L"cbFKDeferability", L"Deferability", P::Constraints, L"tsFKs", 4, kOn, flag(L"ForeignKeyDeferability")),
    box(L"cbFKInitDeferState", L"Init Defer State", P::Constraints, L"tsFKs", 5, kOn, flag(L"ForeignKeyInitialDeferState")),
    box(L"cbFKBad", L"Bad", P::Constraints, L"tsFKs", 6, kOff, flag(L"ForeignKeyBad")),
    box(L"cbFKRely", L"Rely", P::Constraints, L"tsFKs", 7, kOff, flag(L"ForeignKeyRely")),
    box(L"cbMatchType", L"Match Type", P::Constraints, L"tsFKs", 8, kOff, flag(L"ForeignKeyMatchType")),
    box(L"cbUpdateRule", L"Update Rule", P::Constraints, L"tsFKs", 9, kOff, flag(L"ForeignKeyUpdateRule")),
    box(L"cbDeleteRule", L"Delete Rule", P::Constraints, L"tsFKs", 10, kOn, flag(L"ForeignKeyDeleteRule")),

    // Controls without an option of their own: they drive other boxes.
    box(L"cbLinkageTypes", nullptr, P::LinkageTypes, nullptr, 0, kOff, kNoValue),
    box(L"cbProgramUnits", nullptr, P::ProgramUnits, nullptr, 0, kOff, kNoValue),
    box(L"cbDatasetTypes", nullptr, P::DatasetTypes, nullptr, 0, kOff, kNoValue),
    indented(box(L"cbDirectoriesMenu", L"Directories", P::LinkageTypes, nullptr, 1, kOff, kNoValue)),
    indented(box(L"cbLibrariesMenu", L"Libraries", P::LinkageTypes, nullptr, 2, kOff, kNoValue)),
    indented(box(L"cbDbLinksMenu", L"Database Links", P::LinkageTypes, nullptr, 3, kOff, kNoValue)),
    indented(box(L"cbSynonymsMenu", L"Synonyms", P::LinkageTypes, nullptr, 4, kOff, kNoValue)),
    indented(box(L"cbSequencesMenu", L"Sequences", P::LinkageTypes, nullptr, 5, kOff, kNoValue)),
    indented(box(L"cbUDTsMenu", L"User Defined Types", P::ProgramUnits, nullptr, 1, kOff, kNoValue)),
    indented(box(L"cbPackagesMenu", L"Packages", P::ProgramUnits, nullptr, 2, kOff, kNoValue)),
    indented(box(L"cbProceduresMenu", L"Functions and Procedures", P::ProgramUnits, nullptr, 3, kOff, kNoValue)),
    indented(box(L"cbTriggersMenu", L"Triggers", P::ProgramUnits, nullptr, 4, kOff, kNoValue)),
    indented(box(L"cbTablesMenu", L"Tables", P::DatasetTypes, nullptr, 1, kOff, kNoValue)),
    indented(box(L"cbViewsMenu", L"Views", P::DatasetTypes, nullptr, 2, kOff, kNoValue)),
    indented(box(L"cbMatViewsMenu", L"Materialized Views", P::DatasetTypes, nullptr, 3, kOff, kNoValue)),
    box(L"cbDbLinks", nullptr, P::DatabaseLinks, nullptr, 0, kOff, kNoValue),
    box(L"cbSynonyms", nullptr, P::Synonyms, nullptr, 0, kOff, kNoValue),
    box(L"cbTriggers", nullptr, P::Triggers, nullptr, 0, kOff, kNoValue),
    box(L"cbConstraints", nullptr, P::Constraints, nullptr, 0, kOff, kNoValue),
    box(L"cbGrants", L"Object Grants", P::CommonProperties, L"tsCommonMiscellaneous", 1, kOn, kNoValue),
    beside(box(L"cbGrantOption", L"Grant Option", P::CommonProperties, L"tsCommonMiscellaneous", 1, kOn, kNoValue)),
    box(L"cbComments", L"Table and View Comments", P::DatasetTypes, L"tsDatasetMiscellaneous", 0, kOn, kNoValue),
    box(L"cbAnalyzed", L"Analyzed", P::Tables, L"tsPhysicalAtts", 4, kOff, kNoValue),
    box(L"cbMonitoring", L"Monitoring", P::Tables, L"tsPhysicalAtts", 5, kOff, kNoValue),
    box(L"cbConName", L"Constraint Name", P::Constraints, L"tsConCommon", 0, kOn, kNoValue),
    box(L"cbConColumns", L"Columns", P::Constraints, L"tsConCommon", 1, kOn, kNoValue),
    box(L"cbConEnabledStatus", L"Enabled Status", P::Constraints, L"tsConCommon", 2, kOn, kNoValue),
    box(L"cbConValidated", L"Validated Status", P::Constraints, L"tsConCommon", 3, kOn, kNoValue),
    box(L"cbConDeferability", L"Deferability", P::Constraints, L"tsConCommon", 4, kOn, kNoValue),
    box(L"cbConInitDeferState", L"Init Defer State", P::Constraints, L"tsConCommon", 5, kOff, kNoValue),
    box(L"cbConBad", L"Bad", P::Constraints, L"tsConCommon", 6, kOff, kNoValue),
    box(L"cbConRely", L"Rely", P::Constraints, L"tsConCommon", 7, kOff, kNoValue),
    disabled(box(L"cbNNColumns", L"Columns", P::Constraints, L"tsNotNulls", 1, kOn, kNoValue)),
};

// The container names the parent panel, or is null when the panel lies straight on its page.
// Panels and controls share one row sequence per container: in tsColumns, cbTabColumns has row 0,
// gbTabColumnProperties row 1 and cbTabColumnOrder row 2. For a tab the number is its place among
// the tabs, 0 to 8 in pcTabOptions. Each parent stands before its children, so one pass in order
// meets it first. Only tsCodeCompare has a text in the field before the last.
constexpr OptionPanelDesc kPanels[] = {
    {L"pcCommonOptions", OptionPanelType::TabControl, nullptr, P::CommonProperties, nullptr, 1, nullptr, true},
    {L"tsCommonMiscellaneous", OptionPanelType::Tab, L"Miscellaneous", P::CommonProperties, L"pcCommonOptions", 0, nullptr, true},
    {L"tsCodeCompare", OptionPanelType::Tab, L"Code Compare", P::CommonProperties, L"pcCommonOptions", 1,
     L"When comparing code in views and program units match text lines:", true},
    {L"gbDirectories", OptionPanelType::GroupBox, L"Properties", P::Directories, nullptr, 1, nullptr, false},
    {L"gbLibraries", OptionPanelType::GroupBox, L"Properties", P::Libraries, nullptr, 1, nullptr, false},
    {L"gbDbLinks", OptionPanelType::GroupBox, L"Properties", P::DatabaseLinks, nullptr, 3, nullptr, false},
    {L"gbSynonyms", OptionPanelType::GroupBox, L"Properties", P::Synonyms, nullptr, 3, nullptr, false},
    {L"gbSequences", OptionPanelType::GroupBox, L"Properties", P::Sequences, nullptr, 1, nullptr, false},
    {L"gbUDTs", OptionPanelType::GroupBox, L"Properties", P::UserDefinedTypes, nullptr, 1, nullptr, false},
    {L"gbPackages", OptionPanelType::GroupBox, L"Properties", P::Packages, nullptr, 1, nullptr, false},
    {L"gbProcedures", OptionPanelType::GroupBox, L"Properties", P::Procedures, nullptr, 1, nullptr, false},
    {L"gbTriggers", OptionPanelType::GroupBox, L"Properties", P::Triggers, nullptr, 5, nullptr, false},
    {L"pcDatasetOptions", OptionPanelType::TabControl, nullptr, P::DatasetTypes, nullptr, 4, nullptr, true},
    {L"tsDataType", OptionPanelType::Tab, L"Data Type", P::DatasetTypes, L"pcDatasetOptions", 0, nullptr, true},
    {L"tsDatasetMiscellaneous", OptionPanelType::Tab, L"Miscellaneous", P::DatasetTypes, L"pcDatasetOptions", 1, nullptr, true},
    {L"pcTabOptions", OptionPanelType::TabControl, nullptr, P::Tables, nullptr, 1, nullptr, false},
    {L"tsTables", OptionPanelType::Tab, L"Tables", P::Tables, L"pcTabOptions", 0, nullptr, true},
    {L"tsClusters", OptionPanelType::Tab, L"Clusters", P::Tables, L"pcTabOptions", 1, nullptr, true},
    {L"gbClusters", OptionPanelType::GroupBox, L"Cluster Properties", P::Tables, L"tsClusters", 1, nullptr, true},
    {L"tsIndexes", OptionPanelType::Tab, L"Indexes", P::Tables, L"pcTabOptions", 2, nullptr, true},
    {L"gbIndexes", OptionPanelType::GroupBox, L"Index Properties", P::Tables, L"tsIndexes", 1, nullptr, true},
    {L"tsColumns", OptionPanelType::Tab, L"Columns", P::Tables, L"pcTabOptions", 3, nullptr, true},
    {L"gbTabColumnProperties", OptionPanelType::GroupBox, L"Column Properties", P::Tables, L"tsColumns", 1, nullptr, true},
    {L"tsPhysicalAtts", OptionPanelType::Tab, L"Physical Atts", P::Tables, L"pcTabOptions", 4, nullptr, true},
    {L"tsBlockAttributes", OptionPanelType::Tab, L"Block Attributes", P::Tables, L"pcTabOptions", 5, nullptr, true},
    {L"gbBlockAttributes", OptionPanelType::GroupBox, L"Properties", P::Tables, L"tsBlockAttributes", 1, nullptr, false},
    {L"tsStorage", OptionPanelType::Tab, L"Storage", P::Tables, L"pcTabOptions", 6, nullptr, true},
    {L"gbStorage", OptionPanelType::GroupBox, L"Properties", P::Tables, L"tsStorage", 1, nullptr, false},
    {L"tsLOBs", OptionPanelType::Tab, L"LOBs", P::Tables, L"pcTabOptions", 7, nullptr, true},
    {L"gbLOBStorageProperties", OptionPanelType::GroupBox, L"Properties", P::Tables, L"tsLOBs", 1, nullptr, true},
    {L"tsExternalTables", OptionPanelType::Tab, L"External Tables", P::Tables, L"pcTabOptions", 8, nullptr, true},
    {L"gbViews", OptionPanelType::GroupBox, L"Properties", P::Views, nullptr, 1, nullptr, false},
    {L"gbMatViews", OptionPanelType::GroupBox, L"Properties", P::MaterializedViews, nullptr, 1, nullptr, false},
    {L"pcConstraints", OptionPanelType::TabControl, nullptr, P::Constraints, nullptr, 5, nullptr, false},
    {L"tsConCommon", OptionPanelType::Tab, L"Common", P::Constraints, L"pcConstraints", 0, nullptr, true},
    {L"tsNotNulls", OptionPanelType::Tab, L"Not Null", P::Constraints, L"pcConstraints", 1, nullptr, false},
    {L"tsChecks", OptionPanelType::Tab, L"Check", P::Constraints, L"pcConstraints", 2, nullptr, false},
    {L"tsUKs", OptionPanelType::Tab, L"Unique", P::Constraints, L"pcConstraints", 3, nullptr, false},
    {L"tsFKs", OptionPanelType::Tab, L"Referential", P::Constraints, L"pcConstraints", 4, nullptr, false},
};
// clang-format on

struct PageText {
    // The text returned by optionsPageCaption(). It is kept apart from the heading because the two
    // can differ: one row has "Functions & Procedures" here and "Functions and Procedures" as its
    // heading.
    const wchar_t* caption;
    const wchar_t* heading;
};

// One row per page, found by position: the numeric value of OptionsPageId is the index, so the
// rows must stand in the order of the enumerators and be added, removed or moved together with
// them. The Footer page, which holds cbEnforceSyncOptions, has no row here.
constexpr PageText kPages[] = {
    {L"Common Properties", L"Common Properties"},
    {L"Linkage Types", L"Linkage Types"},
    {L"Directories", L"Directories"},
    {L"Libraries", L"Libraries"},
    {L"Database Links", L"Database Links"},
    {L"Synonyms", L"Synonyms"},
    {L"Sequences", L"Sequences"},
    {L"Program Units", L"Program Units"},
    {L"User Defined Types", L"User Defined Types"},
    {L"Packages", L"Packages"},
    {L"Functions & Procedures", L"Functions and Procedures"},
    {L"Triggers", L"Triggers"},
    {L"Dataset Types", L"Dataset Types"},
    {L"Tables", L"Tables"},
    {L"Views", L"Views"},
    {L"Materialized Views", L"Materialised Views"},
    {L"Constraints", L"Constraints"},
};
// Stops the build when the number of rows and kOptionsPageCount differ, for example when a page is
// counted but its texts are not added. It compares counts only, 17 rows against the constant; two
// swapped rows would pass and give both pages the wrong texts.
static_assert(std::size(kPages) == kOptionsPageCount);

} // namespace

// Returns null for a page without a row in kPages, so callers have to check the result before they
// use it as text.
const wchar_t* optionsPageCaption(OptionsPageId page) noexcept
{
    // Should the value be negative, the conversion makes it very large, so the single upper bound
    // test below covers both ends.
    const auto index = static_cast<std::size_t>(page);
    // Value 2 gives row 2, "Directories"; a value of 17 or more gives null instead of reading past
    // the array. The pointer refers to a string literal and stays valid for the whole run, so
    // callers must not free it.
    return index < std::size(kPages) ? kPages[index].caption : nullptr;
}

// The same lookup as optionsPageCaption() with the same null result, so the two agree on which
// pages have texts. A change to the index rule has to be made in both.
const wchar_t* optionsPageHeading(OptionsPageId page) noexcept
{
    const auto index = static_cast<std::size_t>(page);
    return index < std::size(kPages) ? kPages[index].heading : nullptr;
}

// The span refers to the constexpr array, so nothing is copied and it stays valid for the whole
// run. Its order is that of the table and not of the screen: cbUDTDeclValidStatus (row 2) comes
// before cbUDTDeclSource (row 1). Code that lays out the controls has to place them by container,
// row and column.
std::span<const OptionControlDesc> getOptionControlDescs() noexcept
{
    // The span takes its length from the array type, so rows can be added without keeping a count
    // anywhere.
    return kControls;
}

// Has the same lifetime as getOptionControlDescs(), and the two belong together, since controls
// name their containers from this table. A caller that creates the panels first finds each
// container by name, except for the three items of rgSpacesInCode: their container is a radio
// group from the control table, listed there just ahead of them.
std::span<const OptionPanelDesc> getOptionPanelDescs() noexcept
{
    return kPanels;
}

} // namespace orvo
