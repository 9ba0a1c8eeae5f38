// The settings' descriptor table against the settings file's key table.
#include "app/SettingDescriptor.h"
#include "app/TApplicationSettings.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <sstream>
#include <string>

namespace {

// One expected setting. Rows are matched with the descriptors by position, so a new setting has to
// be added at the same place in both tables. Section, key and getter are narrow text here; the
// test widens the first two before comparing them.
struct KeyRow {
    const char* section;
    // Unique only together with its section: XMLIndent occurs under GeneralPrefs with default 2
    // and under DiffReporting with default 0.
    const char* key;
    // Written out because it does not always follow from the key: Retain is read by
    // getLoginHistoryRetain, Indent by getDDLIndent.
    const char* getter;
    // 'B', 'I' or 'S', the letters that typeCode returns for a descriptor's type.
    char type;
    // Defaults are text for every type, as in the settings file: a switch has 0 or 1 and a number
    // its decimal digits. An empty text has two meanings. For Version the default really is empty,
    // while for ImagesDir a value is built in its place; the descriptor's kWhenEmpty flag tells
    // them apart.
    const wchar_t* defaultValue;
    // False for settings that the program offers to read but not to change through a setter, such
    // as LogFileName.
    bool hasSetter;
};

// Section, key, getter, type, default of a missing key (empty where a folder or command is built
// in its place), whether the key has a setter. The editor's default is the desktop's opener.
const KeyRow kKeyTable[] = {
    {"ApplicationState", "Version", "getVersion", 'S', L"", true},
    {"ApplicationState", "LastWorkingDir", "getLastWorkingDir", 'S', L"", true},
    {"ApplicationState", "RenamesDir", "getRenamesDir", 'S', L"", true},
    {"ApplicationState", "ImagesDir", "getImagesDir", 'S', L"", false},
    {"ExternalDiffViewer", "Command", "getExternalDiffViewerCommand", 'S', L"", true},
    {"ExternalDiffViewer", "Arguments", "getExternalDiffViewerArguments", 'S', L"", true},
    {"ExternalDiffViewer", "MatchCase", "getExternalDiffViewerMatchCase", 'S', L"", true},
    {"ExternalDiffViewer", "IgnoreCase", "getExternalDiffViewerIgnoreCase", 'S', L"", true},
    {"ExternalDiffViewer", "MatchBlankLines", "getExternalDiffViewerMatchBlankLines", 'S', L"", true},
    {"ExternalDiffViewer", "IgnoreBlankLines", "getExternalDiffViewerIgnoreBlankLines", 'S', L"", true},
    {"ExternalDiffViewer", "MatchSpaces", "getExternalDiffViewerMatchSpaces", 'S', L"", true},
    {"ExternalDiffViewer", "IgnoreAllSpaces", "getExternalDiffViewerIgnoreAllSpaces", 'S', L"", true},
    {"ExternalDiffViewer", "IgnoreSpans", "getExternalDiffViewerIgnoreSpans", 'S', L"", true},
    {"ExternalDiffViewer", "Enabled", "getExternalDiffViewerEnabled", 'B', L"0", true},
    {"ExternalDiffViewer", "UseForSQL", "getExternalDiffViewerUseForSQL", 'B', L"1", true},
    {"ExternalDiffViewer", "Threshold", "getExternalDiffViewerThreshold", 'I', L"0", true},
    {"ExternalDiffViewer", "EncodeAsUTF8", "getExternalDiffViewerEncodeAsUTF8", 'B', L"0", true},
    {"ExternalDiffViewer", "AddBOM", "getExternalDiffViewerAddBOM", 'B', L"0", true},
    {"Startup", "SingleInstance", "getSingleInstance", 'B', L"0", true},
    {"Startup", "StartupWindowState", "getStartupWindowState", 'I', L"0", true},
    {"Startup", "StartupWorkingDir", "getStartupWorkingDir", 'I', L"0", true},
    {"GeneralPrefs", "ShowHints", "getShowHints", 'B', L"1", true},
    {"GeneralPrefs", "PromptSaveSnapshot", "getPromptSaveSnapshot", 'B', L"1", true},
    {"GeneralPrefs", "PromptOnClearSnapshot", "getPromptOnClearSnapshot", 'B', L"0", true},
    {"GeneralPrefs", "UseLargeIconsOnToolBars", "getUseLargeIconsOnToolBars", 'B', L"0", true},
    {"GeneralPrefs", "UseCaptionsOnToolBars", "getUseCaptionsOnToolBars", 'B', L"1", true},
    {"GeneralPrefs", "AlterWorkingDir", "getAlterWorkingDir", 'B', L"1", true},
    {"GeneralPrefs", "LogFileName", "getLogFileName", 'S', L"orvo.log", false},
    {"GeneralPrefs", "XMLIndent", "getXMLIndent", 'I', L"2", false},
    {"GeneralPrefs", "SaveSnapshotsZipped", "getSaveSnapshotsZipped", 'B', L"0", true},
    {"GeneralPrefs", "EnableLogging", "getEnableLogging", 'B', L"0", false},
    {"TransCoding", "WarnOnUnmappedChar", "getWarnOnUnmappedChar", 'B', L"1", true},
    {"TransCoding", "ShowCodePageID", "getShowCodePageID", 'B', L"0", true},
    {"TransCoding", "AddBOMtoSnapshots", "getAddBOMtoSnapshots", 'B', L"0", true},
    {"TransCoding", "AddBOMtoLogs", "getAddBOMtoLogs", 'B', L"0", true},
    {"TransCoding", "AddBOMtoScripts", "getAddBOMtoScripts", 'B', L"0", true},
    {"TransCoding", "AddBOMtoConfigFiles", "getAddBOMtoConfigFiles", 'B', L"0", true},
    {"TransCoding", "NLTranslationForSnapshots", "getNLTranslationForSnapshots", 'B', L"1", true},
    {"TransCoding", "NLTranslationForLogs", "getNLTranslationForLogs", 'B', L"1", true},
    {"TransCoding", "NLTranslationForScripts", "getNLTranslationForScripts", 'B', L"1", true},
    {"TransCoding", "NLTranslationForConfigFiles", "getNLTranslationForConfigFiles", 'B', L"1", true},
    {"FileTypes", "SNPFileExt", "getSNPFileExt", 'S', L"snp", true},
    {"FileTypes", "DDLFileExt", "getDDLFileExt", 'S', L"sql", true},
    {"FileTypes", "DMPFileExt", "getDMPFileExt", 'S', L"dmp", true},
    {"FileTypes", "DATFileExt", "getDATFileExt", 'S', L"dat", true},
    {"FileTypes", "CTLFileExt", "getCTLFileExt", 'S', L"ctl", true},
    {"FileTypes", "XMLFileExt", "getXMLFileExt", 'S', L"xml", true},
    {"FileTypes", "HTMLFileExt", "getHTMLFileExt", 'S', L"htm", true},
    {"FileTypes", "TEXTFileExt", "getTEXTFileExt", 'S', L"txt", false},
    {"Zip", "UnzipToMemMaxSize", "getUnzipToMemMaxSize", 'I', L"2097152", false},
    {"DDLEditor", "DDLEditorCommand", "getDDLEditorCommand", 'S', L"xdg-open", true},
    {"DDLEditor", "EditDDLFiles", "getEditDDLFiles", 'B', L"1", true},
    {"DDLEditor", "ConfirmEditorLaunch", "getConfirmEditorLaunch", 'I', L"1", true},
    {"DDLEditor", "DDLFileEdConfirmThreshold", "getDDLFileEdConfirmThreshold", 'I', L"1", true},
    {"MainNavigator", "Style", "getMainNavigatorStyle", 'I', L"0", false},
    {"MainNavigator", "TabPosition", "getMainNavigatorTabPosition", 'I', L"0", false},
    {"MainNavigator", "HotTrack", "getMainNavigatorHotTrack", 'B', L"1", false},
    {"DatabaseBrowser", "DisplayOfCharLengthUnit", "getDisplayOfCharLengthUnit", 'I', L"1", true},
    {"DatabaseBrowser", "CloakDbLinkPasswords", "getCloakDbLinkPasswords", 'B', L"1", true},
    {"LoginHistory", "Retain", "getLoginHistoryRetain", 'I', L"100", true},
    {"LoginHistory", "SavePasswords", "getLoginHistorySavePasswords", 'B', L"1", true},
    {"LoginHistory", "EncryptPasswords", "getLoginHistoryEncryptPasswords", 'B', L"1", true},
    {"DDLStyle", "IdentifierStyle", "getIdentifierStyle", 'I', L"1", true},
    {"DDLStyle", "KeyWordStyle", "getKeyWordStyle", 'I', L"0", true},
    {"DDLStyle", "Indent", "getDDLIndent", 'I', L"2", true},
    {"DDLStyle", "RightMargin", "getDDLRightMargin", 'I', L"80", true},
    {"DDLMethod", "Partitioning", "getPartitioning", 'B', L"1", true},
    {"DDLMethod", "BlockAttributes", "getBlockAttributes", 'B', L"0", true},
    {"DDLMethod", "Placement", "getPlacement", 'B', L"0", true},
    {"DDLMethod", "SegmentStorage", "getSegmentStorage", 'B', L"0", true},
    {"DDLMethod", "UseOwnershipTemplate", "getUseOwnershipTemplate", 'B', L"0", true},
    {"DDLMethod", "OwnershipTemplate", "getOwnershipTemplate", 'S', L"", true},
    {"DDLMethod", "StartWith", "getDDLStartWith", 'I', L"0", true},
    {"Synchronization", "ForceDropOfColumnDefaults", "getForceDropOfColumnDefaults", 'B', L"0", true},
    {"PLSQLMigration", "RowsPerCommit", "getRowsPerCommit", 'I', L"100", true},
    {"PLSQLMigration", "RowsPerCommitLong", "getRowsPerCommitLong", 'I', L"10", true},
    {"SchemaCapture", "TraceCapture", "getTraceCapture", 'B', L"0", false},
    {"SchemaCapture", "LogQueryTimings", "getLogQueryTimings", 'B', L"0", false},
    {"SchemaCapture", "ShowObjectOwnersOnly", "getShowObjectOwnersOnly", 'B', L"1", true},
    {"SchemaCapture", "UseBaseTables", "getUseBaseTables", 'I', L"2", true},
    {"SchemaCapture", "UseBaseTablesVersion", "getUseBaseTablesVersion", 'S', L"", true},
    {"SchemaCapture", "UseSelectCatalogRole", "getUseSelectCatalogRole", 'B', L"1", true},
    {"SchemaCapture", "IncludeRefFKs", "getIncludeRefFKs", 'B', L"0", true},
    {"SchemaCapture", "MaxDataDefaultExprLength", "getMaxDataDefaultExprLength", 'I', L"500", true},
    {"SchemaCapture", "MaxCheckExprLength", "getMaxCheckExprLength", 'I', L"1000", true},
    {"SchemaCapture", "MaxIndexExprLength", "getMaxIndexExprLength", 'I', L"500", true},
    {"SchemaCapture", "MaxHighValExprLength", "getMaxHighValExprLength", 'I', L"1000", true},
    {"SchemaCapture", "PreferCharLengthSemantics", "getPreferCharLengthSemantics", 'B', L"0", true},
    {"SchemaCapture", "CatalogPrefixDBA", "getCatalogPrefixDBA", 'S', L"sys.dba", false},
    {"SchemaCapture", "CatalogPrefixALL", "getCatalogPrefixALL", 'S', L"all", false},
    {"SchemaCapture", "CatalogPrefixUSER", "getCatalogPrefixUSER", 'S', L"user", false},
    {"OracleConfig", "UTF8Encoding", "getUTF8Encoding", 'I', L"2", true},
    {"OracleConfig", "OracleDSNTranslation", "getOracleDSNTranslation", 'B', L"1", true},
    {"OracleConfig", "OracleDfltLisenerPort", "getOracleDfltLisenerPort", 'I', L"1521", true},
    {"OracleConfig", "OracleRegistryKey", "getOracleRegistryKey", 'S', L"SOFTWARE\\ORACLE", true},
    {"OracleConfig", "DoTNSNamesLookup", "getDoTNSNamesLookup", 'B', L"1", true},
    {"OracleConfig", "ShowVerifyOfOraConfig", "getShowVerifyOfOraConfig", 'B', L"0", true},
    {"OracleConfig", "SuppressOraConfigWarnings", "getSuppressOraConfigWarnings", 'B', L"0", true},
    {"SQLPlus", "StdTerm", "getSQLPlusStdTerm", 'I', L"0", true},
    {"DeltaView", "ShowEquivalentObjects", "getShowEquivalentObjects", 'B', L"0", true},
    {"DeltaView", "ShowExtraObjects", "getShowExtraObjects", 'B', L"1", true},
    {"DeltaView", "ShowAbsentObjects", "getShowAbsentObjects", 'B', L"1", true},
    {"DeltaView", "ShowChangedObjects", "getShowChangedObjects", 'B', L"1", true},
    {"DeltaView", "ShowEquivalentProperties", "getShowEquivalentProperties", 'B', L"1", true},
    {"DeltaView", "DeltaGroupBy", "getDeltaGroupBy", 'I', L"1", true},
    {"DeltaView", "CodeDiffsDisplayMethod", "getCodeDiffsDisplayMethod", 'I', L"0", true},
    {"DeltaView", "DisplayLineNumbers", "getDisplayLineNumbers", 'B', L"1", true},
    {"DeltaView", "CodeDiffsPresentation", "getCodeDiffsPresentation", 'I', L"0", true},
    {"DeltaView", "ShowMappingsForGrants", "getShowMappingsForGrants", 'B', L"0", true},
    {"DiffReporting", "DiffReportTextXSLArchive", "getDiffReportTextXSLArchive", 'S', L"", false},
    {"DiffReporting", "DiffReportHTMLXSLArchive", "getDiffReportHTMLXSLArchive", 'S', L"", false},
    {"DiffReporting", "DiffReportImagesSubfolder", "getDiffReportImagesSubfolder", 'S', L"images", false},
    {"DiffReporting", "DiffReportLocalImages", "getDiffReportLocalImages", 'S', L"", false},
    {"DiffReporting", "DiffReportWWWImages", "getDiffReportWWWImages", 'S', L"", false},
    {"DiffReporting", "DiffReportXSLTFolder", "getDiffReportXSLTFolder", 'S', L"", false},
    {"DiffReporting", "XSLTProcessorCommand", "getXSLTProcessorCommand", 'S', L"", false},
    {"DiffReporting", "XMLIndent", "getDiffReportXMLIndent", 'I', L"0", false},
    {"DiffReporting", "KeepInterimFolder", "getKeepInterimFolder", 'B', L"0", false},
    {"DiffReporting", "KeepInterimXML", "getKeepInterimXML", 'B', L"0", false},
    {"DiffReporting", "StylesheetKey", "getDiffReportStylesheetKey", 'S', L"", false},
    {"SchemaReport", "StylesheetsDir", "getStylesheetsDir", 'S', L"", false},
    {"SchemaReport", "LocalResourcesDir", "getLocalResourcesDir", 'S', L"", false},
    {"SchemaReport", "LocalImagesDir", "getLocalImagesDir", 'S', L"", false},
};

// Copies each char into one wchar_t without decoding, which is right only for ASCII. The section
// and key names are all ASCII; a name with a multi-byte character would come out wrong. The
// pointer must not be null.
std::wstring widen(const char* text)
{
    // The length leaves out the terminating zero, so "Zip" becomes exactly three wide characters.
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Turns a descriptor's type into the letter used in the key table, so that a mismatch is reported
// as two letters.
char typeCode(orvo::SettingType type)
{
    switch (type) {
    case orvo::SettingType::Bool:
        return 'B';
    case orvo::SettingType::Int:
        return 'I';
    // Covers strings and every type without a case of its own. A new SettingType therefore needs
    // its own case here, or it would pass for 'S' in the comparison.
    default:
        return 'S';
    }
}

// Compares position by position, so order counts as well as content. A row inserted in only one
// table stops the test at the count; two rows swapped in one table show up as mismatches at both
// positions.
TEST(SettingDescriptors, matchTheKeyTableRowForRow)
{
    // Must stop the test when it fails: the loop uses one index for both tables, and with unequal
    // counts it could read past the end of the shorter one.
    ASSERT_EQ(orvo::settingDescriptorCount(), std::size(kKeyTable));
    // Collects each section name once, however many keys the section has.
    std::set<std::wstring> sections;
    for (std::size_t idx = 0; idx < std::size(kKeyTable); ++idx) {
        const KeyRow& expected = kKeyTable[idx];
        const orvo::SettingDescriptor& row = orvo::settingDescriptors()[idx];
        // Adds the row's name, for example DDLStyle/Indent, to each failure in this pass of the
        // loop. Without it a failed comparison would not say which setting it concerns.
        SCOPED_TRACE(std::string(expected.section) + "/" + expected.key);
        // The std::wstring on the right makes this a comparison of characters and not of
        // addresses.
        EXPECT_EQ(row.section, widen(expected.section));
        EXPECT_EQ(row.key, widen(expected.key));
        // Both sides are C strings, so EXPECT_EQ would compare pointers; this form compares the
        // text.
        EXPECT_STREQ(row.getter, expected.getter);
        EXPECT_EQ(typeCode(row.type), expected.type);
        EXPECT_EQ(row.hasSetter, expected.hasSetter);
        // A flagged descriptor has its default built, so the key table must hold an empty text and
        // the descriptor's own default is not compared. Unflagged rows must agree exactly:
        // DDLEditorCommand needs xdg-open on both sides, and Version needs an empty text. A null
        // pointer does not count as an empty text here.
        if ((row.flags & orvo::SettingDescriptor::kWhenEmpty) != 0)
            EXPECT_STREQ(expected.defaultValue, L"") << "a built default stands for an empty key only";
        else
            EXPECT_STREQ(row.defaultValue, expected.defaultValue);
        sections.insert(row.section);
    }
    // Catches a section that is added, removed or misspelt in the descriptors. If one DDLStyle row
    // said DDLStyles, the set would hold 22 names.
    EXPECT_EQ(sections.size(), 21u);
}

// The first test only checks that flagged rows have an empty default in the key table. It would
// not notice a flag that is missing from, or wrongly set on, a row whose default is empty. This
// test therefore fixes the exact set of flagged keys.
TEST(SettingDescriptors, twelveKeysTakeTheirDefaultAlsoWhenEmpty)
{
    // Holds key names without their sections, which is enough as long as no two flagged settings
    // share a key; two that did would count as one.
    std::set<std::wstring> whenEmpty;
    for (std::size_t idx = 0; idx < orvo::settingDescriptorCount(); ++idx)
        if ((orvo::settingDescriptors()[idx].flags & orvo::SettingDescriptor::kWhenEmpty) != 0)
            whenEmpty.insert(orvo::settingDescriptors()[idx].key);
    // An empty default alone does not put a key in this list. LastWorkingDir and StylesheetKey
    // have one too, but are not flagged, so for them an empty value is not replaced through this
    // flag. The set sorts its entries, so their order here does not matter.
    const std::set<std::wstring> expected = {L"RenamesDir",
                                             L"ImagesDir",
                                             L"OwnershipTemplate",
                                             L"DiffReportTextXSLArchive",
                                             L"DiffReportHTMLXSLArchive",
                                             L"DiffReportLocalImages",
                                             L"DiffReportWWWImages",
                                             L"DiffReportXSLTFolder",
                                             L"XSLTProcessorCommand",
                                             L"StylesheetsDir",
                                             L"LocalResourcesDir",
                                             L"LocalImagesDir"};
    // Equality works in both directions: a flag lost from one of the twelve keys fails, and so
    // does a flag set on any other key.
    EXPECT_EQ(whenEmpty, expected);
}

} // namespace
