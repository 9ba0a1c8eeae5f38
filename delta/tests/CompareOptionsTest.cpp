/*
 * Checks the option object itself, without any XML: its initial state, what its setters do with
 * values out of range, and how normalise clears settings whose parent is switched off. Settings
 * are addressed by the stem of their descriptor, which lets the tests walk through the whole table
 * or name single settings as strings. Two complementary tables drive normalise, one starting from
 * an object with everything on and the other from an empty one. In both, a complete expected
 * object is built and compared, so a setting cleared too much counts as a failure just like one
 * cleared too little.
 */
#include "delta/CompareOptions.h"
#include "delta/CompareOptionDesc.h"
#include "delta/tests/CompareOptionsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orvo::delta::CompareOptionDesc;
using orvo::delta::CompareOptions;
using orvo::delta::getCompareOptionDescs;
using namespace orvo::delta::testing;

// Establishes the baseline for the other tests, which treat a new object as everything off. The
// grants of tables are also asked through their two getters, because the descriptor shows them as
// a single number.
TEST(CompareOptionsTest, newObjectHasEverySettingOff)
{
    const CompareOptions options;
    EXPECT_TRUE(differences(options, CompareOptions()).empty());
    for (const CompareOptionDesc& desc : getCompareOptionDescs())
        EXPECT_EQ(desc.get(options), 0) << narrow(desc.stem);
    EXPECT_FALSE(options.getTableGrants());
    EXPECT_FALSE(options.getTableGrantOption());
}

TEST(CompareOptionsTest, tableHoldsEverySettingOnceWithItsOwnField)
{
    std::set<std::wstring> stems;
    // The insertion reports false for a stem that is already there. Stems have to be unique
    // because descOf looks settings up by them and the round trip tests use them as test names.
    for (const CompareOptionDesc& desc : getCompareOptionDescs())
        EXPECT_TRUE(stems.insert(desc.stem).second) << narrow(desc.stem);
    // Has to be changed together with the table: adding or removing a descriptor makes this fail
    // until the number is adjusted.
    EXPECT_EQ(stems.size(), 181u);
    // Setting one at a time changes that one and nothing else.
    for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
        // Starts from a new object each time and expects exactly one difference. If two
        // descriptors worked on the same field, setting one would report both stems, and a getter
        // paired with the wrong setter would report a different stem or none. The entry has the
        // form stem=value, for example TableInclude=1.
        CompareOptions options;
        desc.set(options, fullValueOf(desc));
        EXPECT_EQ(differences(options, CompareOptions()),
                  std::vector<std::string>{narrow(desc.stem) + "=" + std::to_string(fullValueOf(desc))});
    }
}

// A call of a setter, the way to read the result back as a number, and the number expected.
struct SetterCase {
    const char* name;
    std::function<void(CompareOptions&)> set;
    std::function<int(const CompareOptions&)> get;
    int expected;
};

void PrintTo(const SetterCase& param, std::ostream* out)
{
    *out << param.name;
}

// Folds the two getters into one number: 0 for no grants, -1 for grants without the grant option
// and 1 for grants with it. A grant option without the inclusion is reported as 0.
int tableGrants(const CompareOptions& options)
{
    return options.getTableGrants() ? (options.getTableGrantOption() ? 1 : -1) : 0;
}

class CompareOptionsSetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(CompareOptionsSetterTest, storesTheExpectedValue)
{
    const SetterCase& param = GetParam();
    CompareOptions options;
    param.set(options);
    EXPECT_EQ(param.get(options), param.expected);
}

// Out-of-range values are handled in two ways here. Mode and spaces fall back to 0, so mode 3 or
// -1 gives the exact comparison. The physical values keep their low bits instead: 16 has none of
// its low four bits set and gives 0, -1 has all of them set and gives 15, and 300 less 256 leaves
// 44. A grant option counts only together with the inclusion.
INSTANTIATE_TEST_SUITE_P(
    Setters, CompareOptionsSetterTest,
    ::testing::Values(SetterCase{"modeThreeStoresExact", [](CompareOptions& o) { o.setCodeCompareMode(3); },
                                 [](const CompareOptions& o) { return o.getCodeCompareMode(); }, 0},
                      SetterCase{"modeMinusOneStoresExact", [](CompareOptions& o) { o.setCodeCompareMode(-1); },
                                 [](const CompareOptions& o) { return o.getCodeCompareMode(); }, 0},
                      SetterCase{"modeTwoIsKept", [](CompareOptions& o) { o.setCodeCompareMode(2); },
                                 [](const CompareOptions& o) { return o.getCodeCompareMode(); }, 2},
                      SetterCase{"spacesTwoIsKept", [](CompareOptions& o) { o.setCodeCompareSpaces(2); },
                                 [](const CompareOptions& o) { return o.getCodeCompareSpaces(); }, 2},
                      SetterCase{"spacesThreeStoresMatchAll", [](CompareOptions& o) { o.setCodeCompareSpaces(3); },
                                 [](const CompareOptions& o) { return o.getCodeCompareSpaces(); }, 0},
                      SetterCase{"levelTwoIsKept", [](CompareOptions& o) { o.setCheckInclude(2); },
                                 [](const CompareOptions& o) { return o.getCheckInclude(); }, 2},
                      SetterCase{"grantOptionWithoutIncludeStoresNone",
                                 [](CompareOptions& o) { o.setTableGrants(false, true); }, tableGrants, 0},
                      SetterCase{"includeWithoutGrantOptionStoresMinusOne",
                                 [](CompareOptions& o) { o.setTableGrants(true, false); }, tableGrants, -1},
                      SetterCase{"includeWithGrantOptionStoresOne",
                                 [](CompareOptions& o) { o.setTableGrants(true, true); }, tableGrants, 1},
                      SetterCase{"blockAttributesFifteenIsKept",
                                 [](CompareOptions& o) { o.setPhysicalBlockAttributes(15); },
                                 [](const CompareOptions& o) { return o.getPhysicalBlockAttributes(); }, 15},
                      SetterCase{"blockAttributesSixteenKeepsTheLowFourBits",
                                 [](CompareOptions& o) { o.setPhysicalBlockAttributes(16); },
                                 [](const CompareOptions& o) { return o.getPhysicalBlockAttributes(); }, 0},
                      SetterCase{"blockAttributesMinusOneKeepsTheLowFourBits",
                                 [](CompareOptions& o) { o.setPhysicalBlockAttributes(-1); },
                                 [](const CompareOptions& o) { return o.getPhysicalBlockAttributes(); }, 15},
                      SetterCase{"storageThreeHundredKeepsTheLowEightBits",
                                 [](CompareOptions& o) { o.setPhysicalStorage(300); },
                                 [](const CompareOptions& o) { return o.getPhysicalStorage(); }, 300 & 0xFF}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// Constraint levels are the strict kind: instead of falling back or masking, the setter throws.
// The message is built from the stem, so for CheckInclude and 3 it must read
// "CompareOptions::setCheckInclude: level 3 is out of range (0 to 2)".
TEST(CompareOptionsTest, constraintLevelOutsideZeroToTwoIsRefusedNamingTheOption)
{
    for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
        if (desc.kind != orvo::delta::CompareOptionKind::Level)
            continue;
        for (const int value : {-1, 3, 7}) {
            CompareOptions options;
            // Puts a valid value in first that is neither 0 nor one of the refused ones. The check
            // after the exception can then tell an untouched field from one that was overwritten
            // or reset before the throw.
            desc.set(options, 1);
            try {
                desc.set(options, value);
                // Unlike FAIL this does not leave the test, so the remaining values and settings
                // are still tried.
                ADD_FAILURE() << narrow(desc.stem) << " took " << value;
            } catch (const std::invalid_argument& error) {
                EXPECT_EQ(std::string(error.what()), "CompareOptions::set" + narrow(desc.stem) + ": level " +
                                                         std::to_string(value) + " is out of range (0 to 2)");
            }
            EXPECT_EQ(desc.get(options), 1) << narrow(desc.stem);
        }
    }
}

// One rule at a time: from an object with every setting on, the parents are switched off and
// exactly the listed settings (with the parents) must end off.
struct RuleCase {
    const char* name;
    // Stems of the parents, set to 0 before normalise runs. A rule with several parents lists them
    // together, because it acts only when none of them is on.
    std::vector<const wchar_t*> off;
    // Stems that normalise itself must set to 0, including those reached through a child that was
    // cleared on the way.
    std::vector<const wchar_t*> cleared;
};

void PrintTo(const RuleCase& param, std::ostream* out)
{
    *out << param.name;
}

class CompareOptionsNormaliseRuleTest : public ::testing::TestWithParam<RuleCase> {};

// The expected object is copied after the parents are switched off and before normalise runs, so
// it differs from the input only by the listed stems. Since everything else starts at its full
// value, a rule that clears too much is noticed as well.
TEST_P(CompareOptionsNormaliseRuleTest, clearsWhatTheSwitchedOffParentGoverns)
{
    const RuleCase& param = GetParam();
    CompareOptions options = allOn();
    for (const wchar_t* stem : param.off)
        descOf(stem).set(options, 0);
    CompareOptions expected = options;
    for (const wchar_t* stem : param.cleared)
        descOf(stem).set(expected, 0);
    options.normalise();
    EXPECT_EQ(differences(options, expected), std::vector<std::string>{});
}

// Several rules depend on the outcome of others, so parents have to be handled before their
// children for one call to be enough. Switching off ColumnInclude clears NotNullInclude, and that
// in turn clears the not-null details; ViewInclude reaches ViewColumnDataType through
// ViewColumnInclude in the same way. Groups with several parents survive the loss of one: the
// tables case clears IndexTableIndexes and TriggerTableTriggers, yet no property of indexes or
// triggers is listed, because cluster indexes and the other trigger kinds are still on. The last
// case shows that a complete object passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rules, CompareOptionsNormaliseRuleTest,
    ::testing::Values(
        RuleCase{"directories", {L"DirectoryInclude"}, {L"DirectoryPath", L"DirectoryGrants"}},
        RuleCase{"libraries",
                 {L"LibraryInclude"},
                 {L"LibraryLibraryType", L"LibraryFileSpec", L"LibraryAgentDbLink", L"LibraryValidStatus",
                  L"LibraryGrants"}},
        RuleCase{"databaseLinks",
                 {L"DbLinkPrivate", L"DbLinkPublic"},
                 {L"DbLinkName", L"DbLinkShared", L"DbLinkHost", L"DbLinkUsername", L"DbLinkPassword",
                  L"DbLinkAuthUsername", L"DbLinkAuthPassword"}},
        RuleCase{"synonyms",
                 {L"SynonymPrivate", L"SynonymPublic"},
                 {L"SynonymTargetOwner", L"SynonymTargetName", L"SynonymDatabaseLinkName"}},
        RuleCase{"sequences",
                 {L"SequenceInclude"},
                 {L"SequenceName", L"SequenceMinimum", L"SequenceMaximum", L"SequenceIncrement", L"SequenceCacheSize",
                  L"SequenceCycle", L"SequenceOrder", L"SequenceLastNumber", L"SequenceStartWith", L"SequenceGrants"}},
        RuleCase{"clusters", {L"ClusterInclude"}, {L"ClusterColumns", L"ClusterColumnName", L"IndexClusterIndexes"}},
        RuleCase{"tablesWithWhatTheirClearedChildrenGovern",
                 {L"TableInclude"},
                 {L"TableName", L"TableComments", L"TableColumnOrder", L"TablePrimaryKeyColumns",
                  L"TableRowDependencies", L"TableAnalyzed", L"TableMonitoring", L"TableGrants",
                  L"ExternalTableDriverType", L"ExternalTableDefaultDirectory", L"ExternalTableAccessParameters",
                  L"ExternalTableLocations", L"ExternalTableRejectLimit", L"ColumnInclude", L"LobStorageInclude",
                  L"TriggerTableTriggers", L"IndexTableIndexes", L"CheckInclude", L"UniqueKeyInclude",
                  L"ForeignKeyInclude",
                  // rules 8 to 10 and 14 to 17 on the children cleared by rule 7
                  L"ColumnName", L"ColumnDataType", L"ColumnDefaultValue", L"NotNullInclude",
                  L"ColumnNullExprIsEmptyDefault", L"LobStorageSegmentName", L"LobStorageChunkSize",
                  L"LobStoragePctVersion", L"LobStorageRetention", L"LobStorageFreePools", L"LobStorageInRow",
                  L"LobStorageCacheType", L"NotNullName", L"NotNullEnabledStatus", L"NotNullValidated",
                  L"NotNullDeferability", L"NotNullInitialDeferState", L"NotNullBad", L"NotNullRely", L"CheckName",
                  L"CheckColumns", L"CheckEnabledStatus", L"CheckValidated", L"CheckDeferability",
                  L"CheckInitialDeferState", L"CheckBad", L"CheckRely", L"CheckSearchCondition", L"UniqueKeyName",
                  L"UniqueKeyColumns", L"UniqueKeyEnabledStatus", L"UniqueKeyValidated", L"UniqueKeyDeferability",
                  L"UniqueKeyInitialDeferState", L"UniqueKeyBad", L"UniqueKeyRely", L"UniqueKeyConstraintType",
                  L"UniqueKeySupportingIndex", L"ForeignKeyName", L"ForeignKeyColumns", L"ForeignKeyEnabledStatus",
                  L"ForeignKeyValidated", L"ForeignKeyDeferability", L"ForeignKeyInitialDeferState", L"ForeignKeyBad",
                  L"ForeignKeyRely", L"ForeignKeyMatchType", L"ForeignKeyUpdateRule", L"ForeignKeyDeleteRule"}},
        RuleCase{"tableColumns",
                 {L"ColumnInclude"},
                 {L"ColumnName", L"ColumnDataType", L"ColumnDefaultValue", L"NotNullInclude",
                  L"ColumnNullExprIsEmptyDefault", L"NotNullName", L"NotNullEnabledStatus", L"NotNullValidated",
                  L"NotNullDeferability", L"NotNullInitialDeferState", L"NotNullBad", L"NotNullRely"}},
        RuleCase{"columnDefaultValue", {L"ColumnDefaultValue"}, {L"ColumnNullExprIsEmptyDefault"}},
        RuleCase{"lobStorage",
                 {L"LobStorageInclude"},
                 {L"LobStorageSegmentName", L"LobStorageChunkSize", L"LobStoragePctVersion", L"LobStorageRetention",
                  L"LobStorageFreePools", L"LobStorageInRow", L"LobStorageCacheType"}},
        RuleCase{"views",
                 {L"ViewInclude"},
                 {L"ViewComments", L"ViewValidStatus", L"ViewQuery", L"ViewColumnInclude", L"TriggerViewTriggers",
                  L"ViewGrants", L"ViewColumnDataType"}},
        RuleCase{"viewColumns", {L"ViewColumnInclude"}, {L"ViewColumnDataType"}},
        RuleCase{"materializedViews",
                 {L"MatViewInclude"},
                 {L"MatViewValidStatus", L"MatViewQuery", L"MatViewLogs", L"MatViewGrants"}},
        RuleCase{"notNullConstraints",
                 {L"NotNullInclude"},
                 {L"NotNullName", L"NotNullEnabledStatus", L"NotNullValidated", L"NotNullDeferability",
                  L"NotNullInitialDeferState", L"NotNullBad", L"NotNullRely"}},
        RuleCase{"checkConstraints",
                 {L"CheckInclude"},
                 {L"CheckName", L"CheckColumns", L"CheckEnabledStatus", L"CheckValidated", L"CheckDeferability",
                  L"CheckInitialDeferState", L"CheckBad", L"CheckRely", L"CheckSearchCondition"}},
        RuleCase{"uniqueKeys",
                 {L"UniqueKeyInclude"},
                 {L"UniqueKeyName", L"UniqueKeyColumns", L"UniqueKeyEnabledStatus", L"UniqueKeyValidated",
                  L"UniqueKeyDeferability", L"UniqueKeyInitialDeferState", L"UniqueKeyBad", L"UniqueKeyRely",
                  L"UniqueKeyConstraintType", L"UniqueKeySupportingIndex"}},
        RuleCase{"foreignKeys",
                 {L"ForeignKeyInclude"},
                 {L"ForeignKeyName", L"ForeignKeyColumns", L"ForeignKeyEnabledStatus", L"ForeignKeyValidated",
                  L"ForeignKeyDeferability", L"ForeignKeyInitialDeferState", L"ForeignKeyBad", L"ForeignKeyRely",
                  L"ForeignKeyMatchType", L"ForeignKeyUpdateRule", L"ForeignKeyDeleteRule"}},
        RuleCase{"indexes",
                 {L"IndexClusterIndexes", L"IndexTableIndexes"},
                 {L"IndexName", L"IndexIndexType", L"IndexIndexColumns", L"IndexUniqueness", L"IndexIsReversed",
                  L"IndexIsFunctionBased", L"IndexPrefixLength", L"IndexValidStatus", L"IndexBitmapJoinIndexConditions",
                  L"IndexAnalyzed", L"IndexMonitoring"}},
        RuleCase{
            "triggers",
            {L"TriggerDatabaseTriggers", L"TriggerSchemaTriggers", L"TriggerTableTriggers", L"TriggerViewTriggers"},
            {L"TriggerEnabledStatus", L"TriggerValidStatus", L"TriggerWhenClause", L"TriggerAction", L"TriggerRefNames",
             L"TriggerOnEvents", L"TriggerTriggerType", L"TriggerActionType", L"TriggerTriggerColumns"}},
        RuleCase{
            "procedures", {L"ProcedureInclude"}, {L"ProcedureValidStatus", L"ProcedureSource", L"ProcedureGrants"}},
        RuleCase{"packages",
                 {L"PackageInclude"},
                 {L"PackageDeclInclude", L"PackageBodyInclude", L"PackageGrants", L"PackageDeclValidStatus",
                  L"PackageDeclSource", L"PackageBodyValidStatus", L"PackageBodySource"}},
        RuleCase{"packageDecl", {L"PackageDeclInclude"}, {L"PackageDeclValidStatus", L"PackageDeclSource"}},
        RuleCase{"packageBody", {L"PackageBodyInclude"}, {L"PackageBodyValidStatus", L"PackageBodySource"}},
        RuleCase{"udts",
                 {L"UdtInclude"},
                 {L"UdtDeclInclude", L"UdtBodyInclude", L"UdtGrants", L"UdtDeclValidStatus", L"UdtDeclSource",
                  L"UdtBodyValidStatus", L"UdtBodySource"}},
        RuleCase{"udtDecl", {L"UdtDeclInclude"}, {L"UdtDeclValidStatus", L"UdtDeclSource"}},
        RuleCase{"udtBody", {L"UdtBodyInclude"}, {L"UdtBodyValidStatus", L"UdtBodySource"}},
        RuleCase{"nothingOffClearsNothing", {}, {}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// From a new object with only the listed settings on (at full value): which stay on.
struct ScenarioCase {
    const char* name;
    // Stems switched on at their full value before the call. A parent that is not listed is off,
    // which is how a scenario switches it off.
    std::vector<const wchar_t*> on;
    // The part of the list above that must still be on afterwards, with its value unchanged.
    std::vector<const wchar_t*> kept;
};

void PrintTo(const ScenarioCase& param, std::ostream* out)
{
    *out << param.name;
}

class CompareOptionsNormaliseScenarioTest : public ::testing::TestWithParam<ScenarioCase> {};

// Works in the opposite direction to the rule test: most settings are off from the start, so this
// shows what a combination keeps. An empty list of kept settings means that the result must equal
// a new object.
TEST_P(CompareOptionsNormaliseScenarioTest, keepsOnlyWhatItsParentsAllow)
{
    const ScenarioCase& param = GetParam();
    CompareOptions options;
    for (const wchar_t* stem : param.on)
        descOf(stem).set(options, fullValueOf(descOf(stem)));
    CompareOptions expected;
    for (const wchar_t* stem : param.kept)
        descOf(stem).set(expected, fullValueOf(descOf(stem)));
    options.normalise();
    EXPECT_EQ(differences(options, expected), std::vector<std::string>{});
}

// TableInclude is missing from the first two scenarios, so both lose CheckInclude and
// IndexTableIndexes. In the first nothing else supports the index properties and they go too,
// while in the second ClusterInclude keeps IndexClusterIndexes on, which is enough to keep
// IndexName. The trigger scenario follows the same pattern: the view triggers go with the views,
// but the database triggers hold the shared properties. One of the two database link switches is
// enough for the link details. The last scenario lists settings that have no parent and must come
// through untouched.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, CompareOptionsNormaliseScenarioTest,
    ::testing::Values(
        // Rule 7 clears what rules 8, 14, 15 and 18 then find switched off.
        ScenarioCase{"tablesOffWithCheckConstraintsTwo",
                     {L"CheckInclude", L"CheckName", L"ColumnInclude", L"NotNullInclude", L"NotNullName",
                      L"NotNullRely", L"IndexTableIndexes", L"IndexName", L"IndexMonitoring"},
                     {}},
        ScenarioCase{"tablesOffKeepsClusterIndexProperties",
                     {L"CheckInclude", L"IndexTableIndexes", L"IndexName", L"ClusterInclude", L"IndexClusterIndexes"},
                     {L"IndexName", L"ClusterInclude", L"IndexClusterIndexes"}},
        ScenarioCase{"viewsOffWithDatabaseTriggers",
                     {L"TriggerViewTriggers", L"TriggerDatabaseTriggers", L"TriggerAction", L"TriggerWhenClause"},
                     {L"TriggerDatabaseTriggers", L"TriggerAction", L"TriggerWhenClause"}},
        ScenarioCase{"databaseLinksPrivateOnly",
                     {L"DbLinkPrivate", L"DbLinkName", L"DbLinkPassword"},
                     {L"DbLinkPrivate", L"DbLinkName", L"DbLinkPassword"}},
        ScenarioCase{
            "codeComparisonCommonAndPhysicalUntouched",
            {L"SyncCompatible", L"CodeCompareMode", L"CodeCompareSpaces", L"CodeCompareIgnoreBlankLines",
             L"CodeCompareIgnoreCase", L"CodeCompareIgnoreComments", L"OsFileNamesIgnoreCase", L"CommonCharLengthType",
             L"CommonNumericScale", L"PhysicalStorage", L"PhysicalBlockAttributes", L"PhysicalLogging"},
            {L"SyncCompatible", L"CodeCompareMode", L"CodeCompareSpaces", L"CodeCompareIgnoreBlankLines",
             L"CodeCompareIgnoreCase", L"CodeCompareIgnoreComments", L"OsFileNamesIgnoreCase", L"CommonCharLengthType",
             L"CommonNumericScale", L"PhysicalStorage", L"PhysicalBlockAttributes", L"PhysicalLogging"}}),
    [](const ::testing::TestParamInfo<ScenarioCase>& info) { return std::string(info.param.name); });

} // namespace
