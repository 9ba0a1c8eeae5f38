// The help contexts: one name per number, each with its page in help/contexts.txt. The capture passes
// some of them to its question callback, so they live below every layer that uses them.
#pragma once

#include "foundation/HelpContext.h"

namespace orvo {

// Contents and the main window.
inline constexpr HelpContext kHelpContents{2};
// A number must occur only once in the whole header, not just in its group. The compiler accepts
// two names with one number, and operator== would then treat them as the same context. Groups
// share ranges: 300 to 307 are here, 308 and 309 stand with the compare wizard, and 310 to 313
// with the synchronisation wizard.
inline constexpr HelpContext kHelpSaveCaptureSnapshot{300};
// The braces are needed because the constructor of HelpContext is explicit; "= 301" would not
// compile. Being inline, each constant is one object across all sources that include this header.
inline constexpr HelpContext kHelpSaveSnapshotChanges{301};
inline constexpr HelpContext kHelpCloseSession{302};
inline constexpr HelpContext kHelpCloseAllSessions{303};
inline constexpr HelpContext kHelpSaveCurrentSnapshot{304};
inline constexpr HelpContext kHelpClearSnapshot{305};
inline constexpr HelpContext kHelpCreateFolder{306};
inline constexpr HelpContext kHelpSwapSnapshots{307};

// The capture wizard and the capture's questions.
inline constexpr HelpContext kHelpCaptureWizard{20};
// The wizard as a whole has the round number 20 and its pages follow from 21. The DDL,
// synchronisation and compare wizards are numbered the same way, from 30, 50 and 70.
inline constexpr HelpContext kHelpCaptureSession{21};
inline constexpr HelpContext kHelpCaptureSchemas{22};
inline constexpr HelpContext kHelpCaptureObjects{23};
// The questions leave the twenties for the 500s and 700s. Gaps such as 504 and 702 are normal, so
// a number can't serve as an index or be reached by counting on from its neighbour.
inline constexpr HelpContext kHelpObjectNotLinked{503};
inline constexpr HelpContext kHelpDatabaseError{505};
inline constexpr HelpContext kHelpQueryRefused{506};
inline constexpr HelpContext kHelpIndexTypeNotHandled{507};
inline constexpr HelpContext kHelpKeyIndexNotFound{701};
inline constexpr HelpContext kHelpDataCorruption{703};
inline constexpr HelpContext kHelpSecondNotNull{705};
inline constexpr HelpContext kHelpIndexExpressionTooLong{706};
inline constexpr HelpContext kHelpCheckConditionTooLong{707};
inline constexpr HelpContext kHelpPartitionBoundTooLong{709};
inline constexpr HelpContext kHelpDataConversion{710};
inline constexpr HelpContext kHelpNotNullColumnNotFound{711};
inline constexpr HelpContext kHelpClusteredTableOutside{713};
inline constexpr HelpContext kHelpClusterInOtherSchema{714};
inline constexpr HelpContext kHelpTableNotClustered{717};
inline constexpr HelpContext kHelpVersionUnknown{720};
inline constexpr HelpContext kHelpVersionTooNew{721};
inline constexpr HelpContext kHelpVersionTooOld{722};
inline constexpr HelpContext kHelpContainerTableNotFound{723};
inline constexpr HelpContext kHelpInsufficientPrivileges{724};
inline constexpr HelpContext kHelpTableNotVisible{725};

// The DDL generation wizard, by page.
inline constexpr HelpContext kHelpDdlWizard{30};
// A page keeps its number even if the order of the pages changes, because help/contexts.txt finds
// the page by that number. Changing one means changing both places.
inline constexpr HelpContext kHelpDdlScriptType{31};
inline constexpr HelpContext kHelpDdlFileNames{32};
inline constexpr HelpContext kHelpDdlSchemas{33};
inline constexpr HelpContext kHelpDdlObjectTypes{34};
inline constexpr HelpContext kHelpDdlGrantTypes{35};
inline constexpr HelpContext kHelpDdlIndexTypes{36};
inline constexpr HelpContext kHelpDdlConstraintTypes{37};
inline constexpr HelpContext kHelpDdlTranslation{38};
// Only 40 is still unused between this number and the next group, which starts at 41.
inline constexpr HelpContext kHelpDdlCompatibility{39};

// The save-snapshot wizard, by page.
inline constexpr HelpContext kHelpSnapshotFilename{41};
// This group has no constant for the wizard as a whole, so there is no 40 to fall back on.
inline constexpr HelpContext kHelpSnapshotObjects{42};
inline constexpr HelpContext kHelpSnapshotSchemas{43};

// The synchronisation wizard, by page, and its messages.
inline constexpr HelpContext kHelpSyncWizard{50};
inline constexpr HelpContext kHelpSyncMethod{51};
inline constexpr HelpContext kHelpSyncDdlScript{52};
inline constexpr HelpContext kHelpSyncArchiveMethod{53};
inline constexpr HelpContext kHelpSyncExportFile{54};
inline constexpr HelpContext kHelpSyncLoaderFolder{55};
// The messages continue in the 300s, away from the pages at 51 to 55, and skip from 313 to 318.
inline constexpr HelpContext kHelpNoSession{310};
inline constexpr HelpContext kHelpNonPortableDdl{311};
inline constexpr HelpContext kHelpScriptFileCreate{312};
inline constexpr HelpContext kHelpArchiveCreate{313};
inline constexpr HelpContext kHelpSyncIncompatibleOptions{318};

// The reports.
inline constexpr HelpContext kHelpDiffsReportFileName{62};
// Two reports share the sixties: 62 and 63 for the differences report, 65 to 68 for the schema
// report. Only the second has a number for its wizard as a whole.
inline constexpr HelpContext kHelpDiffsReportOptions{63};
inline constexpr HelpContext kHelpSchemaReportWizard{65};
inline constexpr HelpContext kHelpSchemaReportType{66};
inline constexpr HelpContext kHelpSchemaReportFolder{67};
inline constexpr HelpContext kHelpSchemaReportOptions{68};

// The compare wizard, by page, its schema mapping and the differences view.
inline constexpr HelpContext kHelpCompareWizard{70};
inline constexpr HelpContext kHelpCompareOptions{71};
inline constexpr HelpContext kHelpCompareMapSchemas{72};
inline constexpr HelpContext kHelpCompareRenames{73};
inline constexpr HelpContext kHelpDeltaPresentation{74};
// These two carry on from the main window's 307, so a new number there can't simply be 308.
inline constexpr HelpContext kHelpBothSnapshots{308};
inline constexpr HelpContext kHelpNoDifferencesToReport{309};
inline constexpr HelpContext kHelpMapDifferentKinds{320};
inline constexpr HelpContext kHelpMapNoReference{321};
inline constexpr HelpContext kHelpMapSeveralReferences{322};
inline constexpr HelpContext kHelpMapCannotRename{323};

// The options dialog, by page.
inline constexpr HelpContext kHelpOptionsDatabase{80};
inline constexpr HelpContext kHelpOptionsCapture{81};
inline constexpr HelpContext kHelpOptionsEditor{82};
inline constexpr HelpContext kHelpOptionsStyle{83};
inline constexpr HelpContext kHelpOptionsFiles{84};
inline constexpr HelpContext kHelpOptionsGeneral{85};
inline constexpr HelpContext kHelpOptionsOracleClient{86};
inline constexpr HelpContext kHelpOptionsGeneration{87};
inline constexpr HelpContext kHelpOptionsSqlPlus{88};
inline constexpr HelpContext kHelpOptionsStartUp{89};
inline constexpr HelpContext kHelpOptionsSync{90};
// 91 is skipped here, and the options dialog runs on into the nineties.
inline constexpr HelpContext kHelpOptionsDeltaView{92};
inline constexpr HelpContext kHelpOptionsBrowser{93};
inline constexpr HelpContext kHelpOptionsDiffViewer{94};
// Kept with the options although its number lies among the 500s, next to none of the dialog's
// pages.
inline constexpr HelpContext kHelpBadOracleVersion{530};

// The Oracle client at start-up.
inline constexpr HelpContext kHelpOracleHomeMissing{601};
inline constexpr HelpContext kHelpInstallKeyMissing{602};
inline constexpr HelpContext kHelpClientLibraryMissing{603};

// Failures and input checks.
inline constexpr HelpContext kHelpUnknown{500};
// The 500 above is a real context with a page of its own. It is not the same as a default
// HelpContext, whose number is 0 and for which isNone() is true.
inline constexpr HelpContext kHelpStdException{501};
inline constexpr HelpContext kHelpUiException{502};
inline constexpr HelpContext kHelpUnmappedChar{520};
inline constexpr HelpContext kHelpFileCreate{521};
// By far the largest number here, so code must not assume three digits or size a table by the
// highest context.
inline constexpr HelpContext kHelpValidation{28440};

// Reading XML files: snapshots, and the comparison's options and renames files.
inline constexpr HelpContext kHelpXmlRead{801};
inline constexpr HelpContext kHelpXmlNotRead{802};
inline constexpr HelpContext kHelpXmlEmpty{803};
inline constexpr HelpContext kHelpXmlMalformed{804};
inline constexpr HelpContext kHelpXmlOtherKind{805};
inline constexpr HelpContext kHelpXmlOlderVersion{806};
inline constexpr HelpContext kHelpXmlNewerVersion{807};
// The options file repeats four of the cases above in the same order: malformed, other kind, older
// version, newer version. 804 to 807 become 814 to 817.
inline constexpr HelpContext kHelpOptionsXmlMalformed{814};
inline constexpr HelpContext kHelpOptionsXmlOtherKind{815};
inline constexpr HelpContext kHelpOptionsXmlOlderVersion{816};
inline constexpr HelpContext kHelpOptionsXmlNewerVersion{817};
// The same four cases again for the renames file, but from 820 on. The step from 804 is 16 here
// and 10 for the options file, so pick the constant by name instead of adding an offset.
inline constexpr HelpContext kHelpRenamesXmlMalformed{820};
inline constexpr HelpContext kHelpRenamesXmlOtherKind{821};
inline constexpr HelpContext kHelpRenamesXmlOlderVersion{822};
inline constexpr HelpContext kHelpRenamesXmlNewerVersion{823};

} // namespace orvo
