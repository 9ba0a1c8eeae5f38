// The relations between the boxes of the compare options page that the check-box rules follow.
#pragma once

#include <array>
#include <cstddef>

namespace orvo::option_rules {

/// A group page: its master box, and per kind the group box and the kind's include box.
struct KindGroup {
    const wchar_t* master;
    std::size_t count;
    std::array<const wchar_t*, 5> groupBoxes;
    std::array<const wchar_t*, 5> includeBoxes;
};

inline constexpr std::array<KindGroup, 3> kKindGroups{{
    {L"cbLinkageTypes",
     5,
     {L"cbDirectoriesMenu", L"cbLibrariesMenu", L"cbDbLinksMenu", L"cbSynonymsMenu", L"cbSequencesMenu"},
     {L"cbDirectories", L"cbLibraries", L"cbDbLinks", L"cbSynonyms", L"cbSequences"}},
    {L"cbProgramUnits",
     4,
     {L"cbUDTsMenu", L"cbPackagesMenu", L"cbProceduresMenu", L"cbTriggersMenu", nullptr},
     {L"cbUDTs", L"cbPackages", L"cbProcedures", L"cbTriggers", nullptr}},
    {L"cbDatasetTypes",
     3,
     {L"cbTablesMenu", L"cbViewsMenu", L"cbMatViewsMenu", nullptr, nullptr},
     {L"cbTables", L"cbViews", L"cbMatViews", nullptr, nullptr}},
}};

/// A kind's include box, the panel it shows, its tree node and its sub-kind boxes.
struct IncludeBox {
    const wchar_t* include;
    const wchar_t* propertyGroup;
    const wchar_t* node;
    /// The group shows while the box is included (grayed too), not only while it is checked.
    bool showWhileIncluded;
    bool grants;
    std::size_t subKindCount;
    std::array<const wchar_t*, 4> subKinds;
};

inline constexpr std::array<IncludeBox, 12> kIncludeBoxes{{
    {L"cbDirectories", L"gbDirectories", L"Directories", false, true, 0, {}},
    {L"cbLibraries", L"gbLibraries", L"Libraries", false, true, 0, {}},
    {L"cbDbLinks", L"gbDbLinks", L"Database Links", true, false, 2, {L"cbPublicDbLinks", L"cbPrivateDbLinks"}},
    {L"cbSynonyms", L"gbSynonyms", L"Synonyms", true, false, 2, {L"cbPublicSynonyms", L"cbPrivateSynonyms"}},
    {L"cbSequences", L"gbSequences", L"Sequences", false, true, 0, {}},
    {L"cbUDTs", L"gbUDTs", L"User Defined Types", false, true, 0, {}},
    {L"cbPackages", L"gbPackages", L"Packages", false, true, 0, {}},
    {L"cbProcedures", L"gbProcedures", L"Functions & Procedures", false, true, 0, {}},
    {L"cbTriggers",
     L"gbTriggers",
     L"Triggers",
     true,
     false,
     4,
     {L"cbDatabaseTriggers", L"cbViewTriggers", L"cbTableTriggers", L"cbSchemaTriggers"}},
    {L"cbTables", L"pcTabOptions", L"Tables", false, true, 0, {}},
    {L"cbViews", L"gbViews", L"Views", false, true, 0, {}},
    {L"cbMatViews", L"gbMatViews", L"Materialized Views", false, true, 0, {}},
}};

/// Per kind with grants, in the order the grant summaries count them.
struct GrantBoxes {
    const wchar_t* include;
    const wchar_t* grants;
    const wchar_t* grantOption;
};

inline constexpr std::array<GrantBoxes, 9> kGrantBoxes{{
    {L"cbLibraries", L"cbLibGrants", L"cbLibGrantOption"},
    {L"cbSequences", L"cbSeqGrants", L"cbSeqGrantOption"},
    {L"cbTables", L"cbTabGrants", L"cbTabGrantOption"},
    {L"cbViews", L"cbViewGrants", L"cbViewGrantOption"},
    {L"cbMatViews", L"cbMatViewGrants", L"cbMatViewGrantOption"},
    {L"cbProcedures", L"cbProcGrants", L"cbProcGrantOption"},
    {L"cbPackages", L"cbPkgGrants", L"cbPkgGrantOption"},
    {L"cbUDTs", L"cbUDTGrants", L"cbUDTGrantOption"},
    {L"cbDirectories", L"cbDirGrants", L"cbDirGrantOption"},
}};

/// The constraint kinds in the order not null, check, unique, referential.
inline constexpr std::array<const wchar_t*, 4> kConstraintKindBoxes{L"cbNotNulls", L"cbCheckConstraints",
                                                                    L"cbUniqueKeys", L"cbForeignKeys"};
inline constexpr std::array<const wchar_t*, 4> kConstraintKindTabs{L"tsNotNulls", L"tsChecks", L"tsUKs", L"tsFKs"};

/// A constraint attribute: its summary box on the "Common" tab and its box per kind.
struct ConstraintAttribute {
    const wchar_t* summary;
    std::array<const wchar_t*, 4> perKind;
};

inline constexpr std::array<ConstraintAttribute, 8> kConstraintAttributes{{
    {L"cbConName", {L"cbNNName", L"cbCKName", L"cbUKName", L"cbFKName"}},
    {L"cbConColumns", {L"cbNNColumns", L"cbCKColumns", L"cbUKColumns", L"cbFKColumns"}},
    {L"cbConEnabledStatus", {L"cbNNEnabledStatus", L"cbCKEnabledStatus", L"cbUKEnabledStatus", L"cbFKEnabledStatus"}},
    {L"cbConValidated", {L"cbNNValidated", L"cbCKValidated", L"cbUKValidated", L"cbFKValidated"}},
    {L"cbConDeferability", {L"cbNNDeferability", L"cbCKDeferability", L"cbUKDeferability", L"cbFKDeferability"}},
    {L"cbConInitDeferState",
     {L"cbNNInitDeferState", L"cbCKInitDeferState", L"cbUKInitDeferState", L"cbFKInitDeferState"}},
    {L"cbConBad", {L"cbNNBad", L"cbCKBad", L"cbUKBad", L"cbFKBad"}},
    {L"cbConRely", {L"cbNNRely", L"cbCKRely", L"cbUKRely", L"cbFKRely"}},
}};

/// The index of the check kind, whose boxes the attribute rules of the summaries run.
inline constexpr std::size_t kCheckKind = 1;

/// A summary box driving two boxes (comments, analyzed, monitoring).
struct SummaryPair {
    const wchar_t* summary;
    std::array<const wchar_t*, 2> driven;
};

inline constexpr std::array<SummaryPair, 3> kSummaryPairs{{
    {L"cbComments", {L"cbTabComments", L"cbViewComments"}},
    {L"cbAnalyzed", {L"cbTabAnalyzed", L"cbIndexAnalyzed"}},
    {L"cbMonitoring", {L"cbTabMonitoring", L"cbIndexMonitoring"}},
}};

/// A box that, while checked, shows a panel or boxes.
struct ShowWhileChecked {
    const wchar_t* box;
    /// A panel's name, or null.
    const wchar_t* panel;
    std::array<const wchar_t*, 2> boxes;
};

inline constexpr std::array<ShowWhileChecked, 12> kShowWhileChecked{{
    {L"cbClusters", L"gbClusters", {}},
    {L"cbIndexes", L"gbIndexes", {}},
    {L"cbBlockAttributes", L"gbBlockAttributes", {}},
    {L"cbStorage", L"gbStorage", {}},
    {L"cbLOBStorage", L"gbLOBStorageProperties", {}},
    {L"cbCluColumns", nullptr, {L"cbCluColumnName", nullptr}},
    {L"cbTabColumnDefault", nullptr, {L"cbTabNullExprIsEmptyDefault", nullptr}},
    {L"cbViewColumns", nullptr, {L"cbViewColumnDataType", nullptr}},
    {L"cbUDTDecl", nullptr, {L"cbUDTDeclSource", L"cbUDTDeclValidStatus"}},
    {L"cbUDTBody", nullptr, {L"cbUDTBodySource", L"cbUDTBodyValidStatus"}},
    {L"cbPkgDecl", nullptr, {L"cbPkgDeclSource", L"cbPkgDeclValidStatus"}},
    {L"cbPkgBody", nullptr, {L"cbPkgBodySource", L"cbPkgBodyValidStatus"}},
}};

/// The boxes that synchronisation-compatible options force; `cbClusters` follows `cbTables`, the others are
/// checked. Their options are the ones restored when enforcement goes off.
inline constexpr const wchar_t* kClustersBox = L"cbClusters";
inline constexpr std::array<const wchar_t*, 56> kForcedCheckedBoxes{
    L"cbSeqName",
    L"cbCluColumns",
    L"cbTabName",
    L"cbTabColumns",
    L"cbTabColumnName",
    L"cbTabColumnDataType",
    L"cbNotNulls",
    L"cbCheckConstraints",
    L"cbTabPrimaryKeyColumns",
    L"cbUniqueKeys",
    L"cbForeignKeys",
    L"cbNNName",
    L"cbNNEnabledStatus",
    L"cbNNDeferability",
    L"cbNNInitDeferState",
    L"cbCKName",
    L"cbCKColumns",
    L"cbCKEnabledStatus",
    L"cbCKDeferability",
    L"cbCKInitDeferState",
    L"cbSearchCondition",
    L"cbOrphanedCKs",
    L"cbUKName",
    L"cbUKColumns",
    L"cbUKEnabledStatus",
    L"cbUKDeferability",
    L"cbUKInitDeferState",
    L"cbUniqueKeyType",
    L"cbSupportingIndex",
    L"cbOrphanedUKs",
    L"cbFKName",
    L"cbFKColumns",
    L"cbFKEnabledStatus",
    L"cbFKDeferability",
    L"cbFKInitDeferState",
    L"cbDeleteRule",
    L"cbUpdateRule",
    L"cbMatchType",
    L"cbOrphanedFKs",
    L"cbIndexes",
    L"cbIndexName",
    L"cbIndexColumns",
    L"cbIndexType",
    L"cbIndexUniqueness",
    L"cbIndexReversed",
    L"cbIndexFunctionBased",
    L"cbIndexPrefixLength",
    L"cbOrphanedIndexes",
    L"cbBitmapJoinIndexConds",
    L"cbTriggerWhenClause",
    L"cbTriggerAction",
    L"cbTriggerRefNames",
    L"cbTriggerOnEvents",
    L"cbTriggerType",
    L"cbTriggerActionType",
    L"cbTriggerColumns",
};
/// The summary boxes disabled with the forced boxes.
inline constexpr std::array<const wchar_t*, 5> kEnforcementSummaryBoxes{
    L"cbConName", L"cbConColumns", L"cbConEnabledStatus", L"cbConDeferability", L"cbConInitDeferState"};

} // namespace orvo::option_rules
