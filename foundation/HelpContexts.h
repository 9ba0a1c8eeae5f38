// The help contexts: one name per number, each with its page in help/contexts.txt. The capture passes
// some of them to its question callback, so they live below every layer that uses them.
#pragma once

namespace orvo {

// Contents and the main window.
inline constexpr int kHelpContents = 2;
inline constexpr int kHelpSaveCaptureSnapshot = 300;
inline constexpr int kHelpSaveSnapshotChanges = 301;
inline constexpr int kHelpCloseSession = 302;
inline constexpr int kHelpCloseAllSessions = 303;
inline constexpr int kHelpSaveCurrentSnapshot = 304;
inline constexpr int kHelpClearSnapshot = 305;
inline constexpr int kHelpCreateFolder = 306;
inline constexpr int kHelpSwapSnapshots = 307;

// The capture wizard and the capture's questions.
inline constexpr int kHelpCaptureWizard = 20;
inline constexpr int kHelpCaptureSession = 21;
inline constexpr int kHelpCaptureSchemas = 22;
inline constexpr int kHelpCaptureObjects = 23;
inline constexpr int kHelpObjectNotLinked = 503;
inline constexpr int kHelpDatabaseError = 505;
inline constexpr int kHelpQueryRefused = 506;
inline constexpr int kHelpIndexTypeNotHandled = 507;
inline constexpr int kHelpKeyIndexNotFound = 701;
inline constexpr int kHelpDataCorruption = 703;
inline constexpr int kHelpSecondNotNull = 705;
inline constexpr int kHelpIndexExpressionTooLong = 706;
inline constexpr int kHelpCheckConditionTooLong = 707;
inline constexpr int kHelpPartitionBoundTooLong = 709;
inline constexpr int kHelpDataConversion = 710;
inline constexpr int kHelpNotNullColumnNotFound = 711;
inline constexpr int kHelpClusteredTableOutside = 713;
inline constexpr int kHelpClusterInOtherSchema = 714;
inline constexpr int kHelpTableNotClustered = 717;
inline constexpr int kHelpVersionUnknown = 720;
inline constexpr int kHelpVersionTooNew = 721;
inline constexpr int kHelpVersionTooOld = 722;
inline constexpr int kHelpContainerTableNotFound = 723;
inline constexpr int kHelpInsufficientPrivileges = 724;
inline constexpr int kHelpTableNotVisible = 725;

// The DDL generation wizard, by page.
inline constexpr int kHelpDdlWizard = 30;
inline constexpr int kHelpDdlScriptType = 31;
inline constexpr int kHelpDdlFileNames = 32;
inline constexpr int kHelpDdlSchemas = 33;
inline constexpr int kHelpDdlObjectTypes = 34;
inline constexpr int kHelpDdlGrantTypes = 35;
inline constexpr int kHelpDdlIndexTypes = 36;
inline constexpr int kHelpDdlConstraintTypes = 37;
inline constexpr int kHelpDdlTranslation = 38;
inline constexpr int kHelpDdlCompatibility = 39;

// The save-snapshot wizard, by page.
inline constexpr int kHelpSnapshotFilename = 41;
inline constexpr int kHelpSnapshotObjects = 42;
inline constexpr int kHelpSnapshotSchemas = 43;

// The synchronisation wizard, by page, and its messages.
inline constexpr int kHelpSyncWizard = 50;
inline constexpr int kHelpSyncMethod = 51;
inline constexpr int kHelpSyncDdlScript = 52;
inline constexpr int kHelpSyncArchiveMethod = 53;
inline constexpr int kHelpSyncExportFile = 54;
inline constexpr int kHelpSyncLoaderFolder = 55;
inline constexpr int kHelpNoSession = 310;
inline constexpr int kHelpNonPortableDdl = 311;
inline constexpr int kHelpScriptFileCreate = 312;
inline constexpr int kHelpArchiveCreate = 313;
inline constexpr int kHelpSyncIncompatibleOptions = 318;

// The reports.
inline constexpr int kHelpDiffsReportFileName = 62;
inline constexpr int kHelpDiffsReportOptions = 63;
inline constexpr int kHelpSchemaReportWizard = 65;
inline constexpr int kHelpSchemaReportType = 66;
inline constexpr int kHelpSchemaReportFolder = 67;
inline constexpr int kHelpSchemaReportOptions = 68;

// The compare wizard, by page, its schema mapping and the differences view.
inline constexpr int kHelpCompareWizard = 70;
inline constexpr int kHelpCompareOptions = 71;
inline constexpr int kHelpCompareMapSchemas = 72;
inline constexpr int kHelpCompareRenames = 73;
inline constexpr int kHelpBothSnapshots = 308;
inline constexpr int kHelpNoDifferencesToReport = 309;
inline constexpr int kHelpMapDifferentKinds = 320;
inline constexpr int kHelpMapNoReference = 321;
inline constexpr int kHelpMapSeveralReferences = 322;
inline constexpr int kHelpMapCannotRename = 323;

// The options dialog, by page.
inline constexpr int kHelpOptionsDatabase = 80;
inline constexpr int kHelpOptionsCapture = 81;
inline constexpr int kHelpOptionsEditor = 82;
inline constexpr int kHelpOptionsStyle = 83;
inline constexpr int kHelpOptionsFiles = 84;
inline constexpr int kHelpOptionsGeneral = 85;
inline constexpr int kHelpOptionsOracleClient = 86;
inline constexpr int kHelpOptionsGeneration = 87;
inline constexpr int kHelpOptionsSqlPlus = 88;
inline constexpr int kHelpOptionsStartUp = 89;
inline constexpr int kHelpOptionsSync = 90;
inline constexpr int kHelpOptionsDeltaView = 92;
inline constexpr int kHelpOptionsBrowser = 93;
inline constexpr int kHelpOptionsDiffViewer = 94;
inline constexpr int kHelpBadOracleVersion = 530;

// The Oracle client at start-up.
inline constexpr int kHelpOracleHomeMissing = 601;
inline constexpr int kHelpInstallKeyMissing = 602;
inline constexpr int kHelpClientLibraryMissing = 603;

// Failures and input checks.
inline constexpr int kHelpUnknown = 500;
inline constexpr int kHelpStdException = 501;
inline constexpr int kHelpUiException = 502;
inline constexpr int kHelpUnmappedChar = 520;
inline constexpr int kHelpFileCreate = 521;
inline constexpr int kHelpValidation = 28440;

// Reading XML files: snapshots, and the comparison's options and renames files.
inline constexpr int kHelpXmlRead = 801;
inline constexpr int kHelpXmlNotRead = 802;
inline constexpr int kHelpXmlEmpty = 803;
inline constexpr int kHelpXmlMalformed = 804;
inline constexpr int kHelpXmlOtherKind = 805;
inline constexpr int kHelpXmlOlderVersion = 806;
inline constexpr int kHelpXmlNewerVersion = 807;
inline constexpr int kHelpOptionsXmlMalformed = 814;
inline constexpr int kHelpOptionsXmlOtherKind = 815;
inline constexpr int kHelpOptionsXmlOlderVersion = 816;
inline constexpr int kHelpOptionsXmlNewerVersion = 817;
inline constexpr int kHelpRenamesXmlMalformed = 820;
inline constexpr int kHelpRenamesXmlOtherKind = 821;
inline constexpr int kHelpRenamesXmlOlderVersion = 822;
inline constexpr int kHelpRenamesXmlNewerVersion = 823;

} // namespace orvo
