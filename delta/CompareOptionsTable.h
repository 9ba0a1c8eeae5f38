// The plain compare settings in compare-options file write order, as one X-macro list.
//
// Each row is X(kind, Stem, field, group, attribute, inverted, absent):
//   kind       Flag, Grants, Mode, Spaces, Level, TableIndexes, Storage or BlockAttributes
//   Stem       the accessor stem (for Grants the kind prefix K of getKGrants/getKGrantOption)
//   field      the member name without its trailing underscore
//   group      the CompareOptionGroup whose element holds the attribute (None: not in the file)
//   attribute  the attribute name (for Grants the "grants" child element)
//   inverted   the attribute holds the opposite sense of the setting
//   absent     the value read when the attribute is absent; nullptr leaves the setting unchanged
#pragma once

// clang-format off
#define ORVO_COMPARE_OPTIONS(X) \
    X(Flag, SyncCompatible, syncCompatible, Root, L"sync-compatible", false, L"0") \
    \
    X(Flag, DirectoryInclude, directoryInclude, Directories, L"include", false, L"0") \
    X(Flag, DirectoryPath, directoryPath, Directories, L"path", false, L"0") \
    X(Grants, Directory, directoryGrants, Directories, L"grants", false, L"0") \
    \
    X(Flag, LibraryInclude, libraryInclude, Libraries, L"include", false, L"0") \
    X(Flag, LibraryLibraryType, libraryLibraryType, Libraries, L"library-type", false, L"0") \
    X(Flag, LibraryFileSpec, libraryFileSpec, Libraries, L"file-spec", false, L"0") \
    X(Flag, LibraryAgentDbLink, libraryAgentDbLink, Libraries, L"agent-db-link", false, L"0") \
    X(Flag, LibraryValidStatus, libraryValidStatus, Libraries, L"valid-status", false, L"0") \
    X(Grants, Library, libraryGrants, Libraries, L"grants", false, L"0") \
    \
    X(Flag, DbLinkPrivate, dbLinkPrivate, DatabaseLinks, L"private", false, L"0") \
    X(Flag, DbLinkPublic, dbLinkPublic, DatabaseLinks, L"public", false, L"0") \
    X(Flag, DbLinkName, dbLinkName, DatabaseLinks, L"name", false, L"0") \
    X(Flag, DbLinkShared, dbLinkShared, DatabaseLinks, L"shared", false, L"0") \
    X(Flag, DbLinkHost, dbLinkHost, DatabaseLinks, L"host", false, L"0") \
    X(Flag, DbLinkUsername, dbLinkUsername, DatabaseLinks, L"username", false, L"0") \
    X(Flag, DbLinkPassword, dbLinkPassword, DatabaseLinks, L"password", false, L"0") \
    X(Flag, DbLinkAuthUsername, dbLinkAuthUsername, DatabaseLinks, L"auth-username", false, L"0") \
    X(Flag, DbLinkAuthPassword, dbLinkAuthPassword, DatabaseLinks, L"auth-password", false, L"0") \
    \
    X(Flag, SynonymPrivate, synonymPrivate, Synonyms, L"private", false, L"0") \
    X(Flag, SynonymPublic, synonymPublic, Synonyms, L"public", false, L"0") \
    X(Flag, SynonymTargetOwner, synonymTargetOwner, Synonyms, L"target-owner", false, L"0") \
    X(Flag, SynonymTargetName, synonymTargetName, Synonyms, L"target-name", false, L"0") \
    X(Flag, SynonymDatabaseLinkName, synonymDatabaseLinkName, Synonyms, L"database-link-name", false, L"0") \
    \
    X(Flag, SequenceInclude, sequenceInclude, Sequences, L"include", false, L"0") \
    X(Flag, SequenceName, sequenceName, Sequences, L"name", false, L"0") \
    X(Flag, SequenceMinimum, sequenceMinimum, Sequences, L"minimum", false, L"0") \
    X(Flag, SequenceMaximum, sequenceMaximum, Sequences, L"maximum", false, L"0") \
    X(Flag, SequenceIncrement, sequenceIncrement, Sequences, L"increment", false, L"0") \
    X(Flag, SequenceCacheSize, sequenceCacheSize, Sequences, L"cache-size", false, L"0") \
    X(Flag, SequenceCycle, sequenceCycle, Sequences, L"cycle", false, L"0") \
    X(Flag, SequenceOrder, sequenceOrder, Sequences, L"order", false, L"0") \
    X(Flag, SequenceStartWith, sequenceStartWith, Sequences, L"start-with", false, L"0") \
    X(Flag, SequenceLastNumber, sequenceLastNumber, Sequences, L"last-number", false, L"0") \
    X(Grants, Sequence, sequenceGrants, Sequences, L"grants", false, L"0") \
    \
    X(Flag, ClusterInclude, clusterInclude, Clusters, L"include", false, L"0") \
    X(Flag, ClusterColumns, clusterColumns, Clusters, L"columns", false, L"0") \
    X(Flag, ClusterColumnName, clusterColumnName, Clusters, L"column-name", false, L"0") \
    \
    X(Flag, TableInclude, tableInclude, Tables, L"include", false, L"0") \
    X(Flag, TableComments, tableComments, Tables, L"comments", false, nullptr) \
    X(Flag, TableName, tableName, Tables, L"name", false, L"0") \
    X(Flag, TableColumnOrder, tableColumnOrder, Tables, L"column-order", false, L"0") \
    X(Flag, TablePrimaryKeyColumns, tablePrimaryKeyColumns, Tables, L"primary-key-columns", false, L"0") \
    X(Flag, TableRowDependencies, tableRowDependencies, Tables, L"row-dependencies", false, L"0") \
    X(Flag, TableAnalyzed, tableAnalyzed, Tables, L"analyzed", false, nullptr) \
    X(Flag, TableMonitoring, tableMonitoring, Tables, L"monitoring", false, nullptr) \
    X(Grants, Table, tableGrants, Tables, L"grants", false, L"0") \
    X(Flag, ColumnInclude, columnInclude, TableColumns, L"include", false, L"0") \
    X(Flag, ColumnName, columnName, TableColumns, L"name", false, L"0") \
    X(Flag, ColumnDataType, columnDataType, TableColumns, L"data-type", false, L"0") \
    X(Flag, ColumnDefaultValue, columnDefaultValue, TableColumns, L"default-value", false, L"0") \
    X(Flag, ColumnNullExprIsEmptyDefault, columnNullExprIsEmptyDefault, TableColumns, L"null-expr-is-empty-default", false, L"0") \
    X(Flag, LobStorageInclude, lobStorageInclude, LobStorage, L"include", false, L"0") \
    X(Flag, LobStorageSegmentName, lobStorageSegmentName, LobStorage, L"segment-name", false, L"0") \
    X(Flag, LobStorageChunkSize, lobStorageChunkSize, LobStorage, L"chunk-size", false, L"0") \
    X(Flag, LobStoragePctVersion, lobStoragePctVersion, LobStorage, L"pct-version", false, L"0") \
    X(Flag, LobStorageRetention, lobStorageRetention, LobStorage, L"retention", false, L"0") \
    X(Flag, LobStorageFreePools, lobStorageFreePools, LobStorage, L"free-pools", false, L"0") \
    X(Flag, LobStorageInRow, lobStorageInRow, LobStorage, L"in-row", false, L"0") \
    X(Flag, LobStorageCacheType, lobStorageCacheType, LobStorage, L"cache-type", false, L"0") \
    X(Flag, ExternalTableDriverType, externalTableDriverType, ExternalTables, L"driver-type", false, L"0") \
    X(Flag, ExternalTableDefaultDirectory, externalTableDefaultDirectory, ExternalTables, L"default-directory", false, L"0") \
    X(Flag, ExternalTableAccessParameters, externalTableAccessParameters, ExternalTables, L"access-parameters", false, L"0") \
    X(Flag, ExternalTableLocations, externalTableLocations, ExternalTables, L"locations", false, L"0") \
    X(Flag, ExternalTableRejectLimit, externalTableRejectLimit, ExternalTables, L"reject-limit", false, L"0") \
    X(Flag, NotNullInclude, notNullInclude, NotNull, L"include", false, L"0") \
    X(Flag, NotNullName, notNullName, NotNull, L"name", false, L"0") \
    X(Flag, NotNullEnabledStatus, notNullEnabledStatus, NotNull, L"enabled-status", false, L"0") \
    X(Flag, NotNullValidated, notNullValidated, NotNull, L"validated", false, L"0") \
    X(Flag, NotNullDeferability, notNullDeferability, NotNull, L"deferability", false, L"0") \
    X(Flag, NotNullInitialDeferState, notNullInitialDeferState, NotNull, L"initial-defer-state", false, L"0") \
    X(Flag, NotNullBad, notNullBad, NotNull, L"bad", false, L"0") \
    X(Flag, NotNullRely, notNullRely, NotNull, L"rely", false, L"0") \
    X(Level, CheckInclude, checkInclude, Check, L"include", false, L"0") \
    X(Flag, CheckName, checkName, Check, L"name", false, nullptr) \
    X(Flag, CheckColumns, checkColumns, Check, L"columns", false, nullptr) \
    X(Flag, CheckEnabledStatus, checkEnabledStatus, Check, L"enabled-status", false, nullptr) \
    X(Flag, CheckValidated, checkValidated, Check, L"validated", false, nullptr) \
    X(Flag, CheckDeferability, checkDeferability, Check, L"deferability", false, nullptr) \
    X(Flag, CheckInitialDeferState, checkInitialDeferState, Check, L"initial-defer-state", false, nullptr) \
    X(Flag, CheckBad, checkBad, Check, L"bad", false, nullptr) \
    X(Flag, CheckRely, checkRely, Check, L"rely", false, nullptr) \
    X(Flag, CheckSearchCondition, checkSearchCondition, Check, L"search-condition", false, L"0") \
    X(Level, UniqueKeyInclude, uniqueKeyInclude, UniqueKey, L"include", false, L"0") \
    X(Flag, UniqueKeyName, uniqueKeyName, UniqueKey, L"name", false, nullptr) \
    X(Flag, UniqueKeyColumns, uniqueKeyColumns, UniqueKey, L"columns", false, nullptr) \
    X(Flag, UniqueKeyEnabledStatus, uniqueKeyEnabledStatus, UniqueKey, L"enabled-status", false, nullptr) \
    X(Flag, UniqueKeyValidated, uniqueKeyValidated, UniqueKey, L"validated", false, nullptr) \
    X(Flag, UniqueKeyDeferability, uniqueKeyDeferability, UniqueKey, L"deferability", false, nullptr) \
    X(Flag, UniqueKeyInitialDeferState, uniqueKeyInitialDeferState, UniqueKey, L"initial-defer-state", false, nullptr) \
    X(Flag, UniqueKeyBad, uniqueKeyBad, UniqueKey, L"bad", false, nullptr) \
    X(Flag, UniqueKeyRely, uniqueKeyRely, UniqueKey, L"rely", false, nullptr) \
    X(Flag, UniqueKeyConstraintType, uniqueKeyConstraintType, UniqueKey, L"constraint-type", false, L"0") \
    X(Flag, UniqueKeySupportingIndex, uniqueKeySupportingIndex, UniqueKey, L"supporting-index", false, L"0") \
    X(Level, ForeignKeyInclude, foreignKeyInclude, ForeignKey, L"include", false, L"0") \
    X(Flag, ForeignKeyName, foreignKeyName, ForeignKey, L"name", false, nullptr) \
    X(Flag, ForeignKeyColumns, foreignKeyColumns, ForeignKey, L"columns", false, nullptr) \
    X(Flag, ForeignKeyEnabledStatus, foreignKeyEnabledStatus, ForeignKey, L"enabled-status", false, nullptr) \
    X(Flag, ForeignKeyValidated, foreignKeyValidated, ForeignKey, L"validated", false, nullptr) \
    X(Flag, ForeignKeyDeferability, foreignKeyDeferability, ForeignKey, L"deferability", false, nullptr) \
    X(Flag, ForeignKeyInitialDeferState, foreignKeyInitialDeferState, ForeignKey, L"initial-defer-state", false, nullptr) \
    X(Flag, ForeignKeyBad, foreignKeyBad, ForeignKey, L"bad", false, nullptr) \
    X(Flag, ForeignKeyRely, foreignKeyRely, ForeignKey, L"rely", false, nullptr) \
    X(Flag, ForeignKeyMatchType, foreignKeyMatchType, ForeignKey, L"match-type", false, L"0") \
    X(Flag, ForeignKeyUpdateRule, foreignKeyUpdateRule, ForeignKey, L"update-rule", false, L"0") \
    X(Flag, ForeignKeyDeleteRule, foreignKeyDeleteRule, ForeignKey, L"delete-rule", false, L"0") \
    \
    X(Flag, IndexClusterIndexes, indexClusterIndexes, Indexes, L"cluster-indexes", false, L"0") \
    X(TableIndexes, IndexTableIndexes, indexTableIndexes, Indexes, L"table-indexes", false, L"NO") \
    X(Flag, IndexName, indexName, Indexes, L"name", false, L"0") \
    X(Flag, IndexIndexType, indexIndexType, Indexes, L"index-type", false, L"0") \
    X(Flag, IndexIndexColumns, indexIndexColumns, Indexes, L"index-columns", false, L"0") \
    X(Flag, IndexUniqueness, indexUniqueness, Indexes, L"uniqueness", false, L"0") \
    X(Flag, IndexIsReversed, indexIsReversed, Indexes, L"is-reversed", false, L"0") \
    X(Flag, IndexIsFunctionBased, indexIsFunctionBased, Indexes, L"is-function-based", false, L"0") \
    X(Flag, IndexPrefixLength, indexPrefixLength, Indexes, L"prefix-length", false, L"0") \
    X(Flag, IndexValidStatus, indexValidStatus, Indexes, L"valid-status", false, L"0") \
    X(Flag, IndexBitmapJoinIndexConditions, indexBitmapJoinIndexConditions, Indexes, L"bitmap-join-index-conditions", false, L"0") \
    X(Flag, IndexAnalyzed, indexAnalyzed, Indexes, L"analyzed", false, nullptr) \
    X(Flag, IndexMonitoring, indexMonitoring, Indexes, L"monitoring", false, nullptr) \
    \
    X(Flag, TriggerDatabaseTriggers, triggerDatabaseTriggers, Triggers, L"database-triggers", false, L"0") \
    X(Flag, TriggerSchemaTriggers, triggerSchemaTriggers, Triggers, L"schema-triggers", false, L"0") \
    X(Flag, TriggerTableTriggers, triggerTableTriggers, Triggers, L"table-triggers", false, L"0") \
    X(Flag, TriggerViewTriggers, triggerViewTriggers, Triggers, L"view-triggers", false, L"0") \
    X(Flag, TriggerEnabledStatus, triggerEnabledStatus, Triggers, L"enabled-status", false, L"0") \
    X(Flag, TriggerValidStatus, triggerValidStatus, Triggers, L"valid-status", false, L"0") \
    X(Flag, TriggerWhenClause, triggerWhenClause, Triggers, L"when-clause", false, L"0") \
    X(Flag, TriggerAction, triggerAction, Triggers, L"action", false, L"0") \
    X(Flag, TriggerRefNames, triggerRefNames, Triggers, L"ref-names", false, L"0") \
    X(Flag, TriggerOnEvents, triggerOnEvents, Triggers, L"on-events", false, L"0") \
    X(Flag, TriggerTriggerType, triggerTriggerType, Triggers, L"trigger-type", false, L"0") \
    X(Flag, TriggerActionType, triggerActionType, Triggers, L"action-type", false, L"0") \
    X(Flag, TriggerTriggerColumns, triggerTriggerColumns, Triggers, L"trigger-columns", false, L"0") \
    \
    X(Flag, ViewInclude, viewInclude, Views, L"include", false, L"0") \
    X(Flag, ViewComments, viewComments, Views, L"comments", false, nullptr) \
    X(Flag, ViewValidStatus, viewValidStatus, Views, L"valid-status", false, L"0") \
    X(Flag, ViewQuery, viewQuery, Views, L"query", false, L"0") \
    X(Flag, ViewColumnInclude, viewColumnInclude, ViewColumns, L"include", false, L"0") \
    X(Flag, ViewColumnDataType, viewColumnDataType, ViewColumns, L"data-type", false, L"0") \
    X(Grants, View, viewGrants, Views, L"grants", false, L"0") \
    \
    X(Flag, MatViewInclude, matViewInclude, MatViews, L"include", false, L"0") \
    X(Flag, MatViewValidStatus, matViewValidStatus, MatViews, L"valid-status", false, L"0") \
    X(Flag, MatViewQuery, matViewQuery, MatViews, L"query", false, L"0") \
    X(Flag, MatViewLogs, matViewLogs, MatViews, L"logs", false, L"0") \
    X(Grants, MatView, matViewGrants, MatViews, L"grants", false, L"0") \
    \
    X(Flag, ProcedureInclude, procedureInclude, Procedures, L"include", false, L"0") \
    X(Flag, ProcedureValidStatus, procedureValidStatus, Procedures, L"valid-status", false, L"0") \
    X(Flag, ProcedureSource, procedureSource, Procedures, L"source", false, L"0") \
    X(Grants, Procedure, procedureGrants, Procedures, L"grants", false, L"0") \
    \
    X(Flag, PackageInclude, packageInclude, Packages, L"include", false, L"0") \
    X(Grants, Package, packageGrants, Packages, L"grants", false, L"0") \
    X(Flag, PackageDeclInclude, packageDeclInclude, PackageDecl, L"include", false, L"0") \
    X(Flag, PackageDeclValidStatus, packageDeclValidStatus, PackageDecl, L"valid-status", false, L"0") \
    X(Flag, PackageDeclSource, packageDeclSource, PackageDecl, L"source", false, L"0") \
    X(Flag, PackageBodyInclude, packageBodyInclude, PackageBody, L"include", false, L"0") \
    X(Flag, PackageBodyValidStatus, packageBodyValidStatus, PackageBody, L"valid-status", false, L"0") \
    X(Flag, PackageBodySource, packageBodySource, PackageBody, L"source", false, L"0") \
    \
    X(Flag, UdtInclude, udtInclude, Udts, L"include", false, L"0") \
    X(Grants, Udt, udtGrants, Udts, L"grants", false, L"0") \
    X(Flag, UdtDeclInclude, udtDeclInclude, UdtDecl, L"include", false, L"0") \
    X(Flag, UdtDeclValidStatus, udtDeclValidStatus, UdtDecl, L"valid-status", false, L"0") \
    X(Flag, UdtDeclSource, udtDeclSource, UdtDecl, L"source", false, L"0") \
    X(Flag, UdtBodyInclude, udtBodyInclude, UdtBody, L"include", false, L"0") \
    X(Flag, UdtBodyValidStatus, udtBodyValidStatus, UdtBody, L"valid-status", false, L"0") \
    X(Flag, UdtBodySource, udtBodySource, UdtBody, L"source", false, L"0") \
    \
    X(Flag, OsFileNamesIgnoreCase, osFileNamesIgnoreCase, Common, L"case-sensitive-os-files", true, L"0") \
    X(Flag, CommonCharLengthType, commonCharLengthType, Common, L"char-length-type", false, L"0") \
    X(Flag, CommonNcharLengthType, commonNcharLengthType, Common, L"nchar-length-type", false, L"0") \
    X(Flag, CommonCharacterLength, commonCharacterLength, Common, L"character-length", false, L"0") \
    X(Flag, CommonNumericScale, commonNumericScale, Common, L"numeric-scale", false, L"1") \
    X(Flag, CommonNumericPrecision, commonNumericPrecision, Common, L"numeric-precision", false, L"1") \
    X(BlockAttributes, PhysicalBlockAttributes, physicalBlockAttributes, Physical, L"block-attributes", false, L"0") \
    X(Storage, PhysicalStorage, physicalStorage, Physical, L"storage", false, L"0") \
    X(Flag, PhysicalPlacement, physicalPlacement, Physical, L"placement", false, L"0") \
    X(Flag, PhysicalPartitioning, physicalPartitioning, Physical, L"partitioning", false, L"0") \
    X(Flag, PhysicalParallelism, physicalParallelism, Physical, L"parallelism", false, L"0") \
    X(Flag, PhysicalLogging, physicalLogging, Physical, L"logging", false, L"0") \
    \
    X(Mode, CodeCompareMode, codeCompareMode, None, nullptr, false, nullptr) \
    X(Spaces, CodeCompareSpaces, codeCompareSpaces, InExact, L"spaces", false, L"IGNORE SPANS") \
    X(Flag, CodeCompareIgnoreBlankLines, codeCompareIgnoreBlankLines, InExact, L"blank-lines", true, L"0") \
    X(Flag, CodeCompareIgnoreCase, codeCompareIgnoreCase, InExact, L"case-sensitive", true, L"0") \
    X(Flag, CodeCompareIgnoreComments, codeCompareIgnoreComments, SqlSyntax, L"comments", true, L"0")
// clang-format on
