/*
 * Checks how DeltaOptions takes over compare settings, schema mappings and renames, and how it
 * writes them as XML. The parameterised tests fill a CompareOptions, hand it over with
 * setCompareOptions and only then read the derived values: the text compare mask, the grant flags
 * or the verdict of sourceTextDiffers. The mapping and rename tests look up a reference name and
 * expect the working name. The writer tests render through written and compare the result with
 * stored files, so a change of layout there needs new files as well.
 */
#include "delta/DeltaOptions.h"
#include "delta/CompareOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/diff/TextCompare.h"
#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using orvo::delta::CompareOptions;
using orvo::delta::DeltaOptions;
using orvo::delta::SchemaObjectRenames;
using orvo::sql::Identifier;
using orvo::sql::QualifiedName;
using orvo::testsupport::readTestFile;

// Renders the options into a wide stream and converts the result to UTF-8, because the stored
// files are compared as narrow text.
std::string written(const DeltaOptions& options, unsigned level, unsigned indent)
{
    std::wostringstream out;
    options.writeXml(out, level, indent, true);
    return transcode::toUtf8Lenient(out.str());
}

// One row of the mask test. handed is the mask given straight to a text compare engine, held the
// mask read back from it; the two differ where the engine adds bits of its own, as in 12 and 140.
struct MaskCase {
    std::string name;
    std::function<void(CompareOptions&)> setUp;
    int handed;
    int held;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MaskCase. Without it a failing test would show the parameter as raw bytes.
void PrintTo(const MaskCase& param, std::ostream* out)
{
    *out << param.name;
}

class DeltaOptionsMaskTest : public ::testing::TestWithParam<MaskCase> {};

// Reaches the same mask by two ways: through setCompareOptions, and by handing the raw number to a
// separate engine. Both must end at held, which ties the number built from the settings to the one
// the engine accepts. The check for 0 before the handover shows that the mask comes from the
// settings and not from a default.
TEST_P(DeltaOptionsMaskTest, onlyTheSelectedModesSettingsSetTheMask)
{
    const MaskCase& param = GetParam();
    CompareOptions compareOptions;
    param.setUp(compareOptions);
    DeltaOptions options;
    EXPECT_EQ(options.getTextCompare().getOptions(), 0);
    options.setCompareOptions(compareOptions);
    EXPECT_EQ(options.getTextCompare().getOptions(), param.held);
    diff::TextCompare engine;
    engine.setOptions(param.handed);
    EXPECT_EQ(engine.getOptions(), param.held);
}

// Switches on the settings of more than one mode together. The mask then shows which of them the
// chosen mode reads: the same settings give 0 in mode 0, 176 in mode 1 and 140 in mode 2.
void setAllCodeSettings(CompareOptions& options, int mode)
{
    options.setCodeCompareMode(mode);
    options.setCodeCompareSpaces(2);
    options.setCodeCompareIgnoreBlankLines(true);
    options.setCodeCompareIgnoreCase(true);
    options.setCodeCompareIgnoreComments(true);
}

// In mode 2 the engine adds 128 to what it is handed: 12 + 128 = 140 and 4 + 128 = 132. The two
// rows differ only in the comment setting, which accounts for the 8 between them. In mode 1 the
// comment setting leaves no trace, since 176 is 128 + 32 + 16 and holds no 8.
INSTANTIATE_TEST_SUITE_P(Modes, DeltaOptionsMaskTest,
                         ::testing::Values(MaskCase{"exactIgnoresEverySetting",
                                                    [](CompareOptions& o) { setAllCodeSettings(o, 0); }, 0, 0},
                                           MaskCase{"inexactIgnoreAllBlankLinesAndCase",
                                                    [](CompareOptions& o) { setAllCodeSettings(o, 1); }, 176, 176},
                                           MaskCase{"inexactIgnoreSpans",
                                                    [](CompareOptions& o) {
                                                        o.setCodeCompareMode(1);
                                                        o.setCodeCompareSpaces(1);
                                                    },
                                                    64, 64},
                                           MaskCase{"inexactMatchAll",
                                                    [](CompareOptions& o) {
                                                        o.setCodeCompareMode(1);
                                                        o.setCodeCompareSpaces(0);
                                                    },
                                                    0, 0},
                                           MaskCase{"sqlSyntaxWithCommentsIgnored",
                                                    [](CompareOptions& o) { setAllCodeSettings(o, 2); }, 12, 140},
                                           MaskCase{"sqlSyntaxWithComments",
                                                    [](CompareOptions& o) {
                                                        // Must come after setAllCodeSettings, which would
                                                        // otherwise turn the comment setting on again.
                                                        setAllCodeSettings(o, 2);
                                                        o.setCodeCompareIgnoreComments(false);
                                                    },
                                                    4, 132}),
                         [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

// include and grantOption are the inputs of the setters, grants and compareGrantOption the
// expected answers of the getters.
struct GrantsCase {
    std::string name;
    bool include;
    bool grantOption;
    bool grants;
    bool compareGrantOption;
};

class DeltaOptionsGrantsTest : public ::testing::TestWithParam<GrantsCase> {};

// Runs tables and UDTs through the same row, so that a getter wired to the other's setting does
// not go unnoticed in the rest of the options. In the row zeroExcludes the grant option is asked
// for without the grants, and both getters must still answer false.
TEST_P(DeltaOptionsGrantsTest, grantGettersFollowTheSignedSetting)
{
    const GrantsCase& param = GetParam();
    CompareOptions compareOptions;
    compareOptions.setTableGrants(param.include, param.grantOption);
    compareOptions.setUdtGrants(param.include, param.grantOption);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    EXPECT_EQ(options.getTableGrants(), param.grants);
    EXPECT_EQ(options.getTableGrantOption(), param.compareGrantOption);
    EXPECT_EQ(options.getUdtGrants(), param.grants);
    EXPECT_EQ(options.getUdtGrantOption(), param.compareGrantOption);
    // View grants were not set, so they must stay off whatever the table and UDT settings are.
    EXPECT_FALSE(options.getViewGrants());
}

// The settings -1, 1 and 0 of the compare options.
INSTANTIATE_TEST_SUITE_P(Settings, DeltaOptionsGrantsTest,
                         ::testing::Values(GrantsCase{"minusOneIncludes", true, false, true, false},
                                           GrantsCase{"oneIncludesWithGrantOption", true, true, true, true},
                                           GrantsCase{"zeroExcludes", false, true, false, false}),
                         [](const ::testing::TestParamInfo<GrantsCase>& info) { return info.param.name; });

// Reads each setting back through DeltaOptions after the handover. getDirectoryPath is also read
// before it, to show that the true comes from the handed options, and getTableInclude stands for a
// setting that was left alone.
TEST(DeltaOptionsTest, forwardersReturnTheEmbeddedOptions)
{
    CompareOptions compareOptions;
    compareOptions.setDirectoryPath(true);
    compareOptions.setOsFileNamesIgnoreCase(true);
    compareOptions.setPhysicalStorage(0x25);
    compareOptions.setCodeCompareMode(2);
    DeltaOptions options;
    EXPECT_FALSE(options.getDirectoryPath());
    options.setCompareOptions(compareOptions);
    EXPECT_TRUE(options.getDirectoryPath());
    EXPECT_TRUE(options.getOsFileNamesIgnoreCase());
    EXPECT_EQ(options.getPhysicalStorage(), 0x25);
    EXPECT_EQ(options.getCodeCompareMode(), 2);
    EXPECT_FALSE(options.getTableInclude());
}

// The first argument of addSchemaMapping is the working schema, the second the reference schema,
// and the map is keyed by the reference. A second mapping for the same reference replaces the
// first, so R ends at W2. With no mappings the getter gives null and not an empty map, which
// callers have to allow for.
TEST(DeltaOptionsTest, schemaMappingsMapReferenceToWorking)
{
    DeltaOptions options;
    EXPECT_EQ(options.getSchemaMappings(), nullptr);
    // Clearing must also work while there is no map, here before the first mapping and below after
    // an earlier clear.
    options.clearSchemaMappings();
    options.addSchemaMapping(L"W1", L"R");
    options.addSchemaMapping(L"W2", L"R");
    ASSERT_NE(options.getSchemaMappings(), nullptr);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(*options.getSchemaMappings(), (IdentMap{{Identifier(L"R"), Identifier(L"W2")}}));
    options.clearSchemaMappings();
    EXPECT_EQ(options.getSchemaMappings(), nullptr);
    options.clearSchemaMappings();
    EXPECT_EQ(options.getSchemaMappings(), nullptr);
}

// A double quote, a line feed, a tab and the control character U+009F are refused in either
// argument.
TEST(DeltaOptionsTest, addSchemaMappingRefusesUnsafeNames)
{
    DeltaOptions options;
    for (const wchar_t* bad : {L"A\"B", L"A\nB", L"\tA", L"A\u009F"}) {
        EXPECT_THROW(options.addSchemaMapping(bad, L"R"), std::invalid_argument);
        EXPECT_THROW(options.addSchemaMapping(L"W", bad), std::invalid_argument);
    }
    // A refused name must leave nothing behind: the getter still gives null, so no map was set up
    // before the check failed.
    EXPECT_EQ(options.getSchemaMappings(), nullptr);
}

// Renames are added as old name, then new name, but looked up by the new one. With the mapping
// from R to W, the table R.NEW_T gives W.OLD_T: the rename changes the name and the mapping
// changes the owner. The sequence lookup passes null mappings and so keeps the owner R.
TEST(DeltaOptionsTest, renameLookupsGoThroughTheHeldRenames)
{
    DeltaOptions options;
    ASSERT_NE(options.getRenames(), nullptr);
    EXPECT_TRUE(options.getRenames()->isEmpty());
    auto renames = std::make_unique<SchemaObjectRenames>();
    renames->addTableRename(QualifiedName(L"R", L"OLD_T"), QualifiedName(L"R", L"NEW_T"));
    renames->addSequenceRename(QualifiedName(L"R", L"OLD_Q"), QualifiedName(L"R", L"NEW_Q"));
    // Column renames are filed under the table's new name. The lookup with R.NEW_T finds them, the
    // one with the working owner W gives null.
    renames->addColumnRename(QualifiedName(L"R", L"NEW_T"), L"OLD_C", L"NEW_C");
    options.setRenames(std::move(renames));
    options.addSchemaMapping(L"W", L"R");
    EXPECT_EQ(options.getRenamedTable(QualifiedName(L"R", L"NEW_T"), options.getSchemaMappings()),
              QualifiedName(L"W", L"OLD_T"));
    EXPECT_EQ(options.getRenamedSequence(QualifiedName(L"R", L"NEW_Q"), nullptr), QualifiedName(L"R", L"OLD_Q"));
    ASSERT_NE(options.getRenamedColumns(QualifiedName(L"R", L"NEW_T")), nullptr);
    EXPECT_EQ(options.getRenamedColumns(QualifiedName(L"W", L"NEW_T")), nullptr);
    // Passing null resets to an empty set of renames; getRenames still gives an object that can be
    // used without a null check.
    options.setRenames(nullptr);
    EXPECT_TRUE(options.getRenames()->isEmpty());
}

// wrapped is the last argument of sourceTextDiffers. It forces an exact compare even where the
// mode would forgive blanks and letter case.
struct SourceCase {
    std::string name;
    int mode;
    std::wstring oldText;
    std::wstring newText;
    bool wrapped;
    bool differs;
};

void PrintTo(const SourceCase& param, std::ostream* out)
{
    *out << param.name;
}

class SourceTextDiffersTest : public ::testing::TestWithParam<SourceCase> {};

// Blanks and letter case are set to be ignored in each row, so only the mode and the wrapped flag
// decide whether these settings count.
TEST_P(SourceTextDiffersTest, comparesUnderTheCodeCompareMode)
{
    const SourceCase& param = GetParam();
    CompareOptions compareOptions;
    compareOptions.setCodeCompareMode(param.mode);
    compareOptions.setCodeCompareSpaces(2);
    compareOptions.setCodeCompareIgnoreCase(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    EXPECT_EQ(orvo::delta::sourceTextDiffers(param.oldText, param.newText, options, param.wrapped), param.differs);
}

// Even the exact compare drops blanks, line feeds and NULs at the ends of the text, but not a
// changed blank in the middle. The NUL row passes the length 6 because a string built from the
// literal alone would stop before the NUL. The same pair of texts is equal in mode 1 and different
// once it is wrapped.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourceTextDiffersTest,
    ::testing::Values(
        SourceCase{"bothEmpty", 0, L"", L"", false, false},
        SourceCase{"exactTrailingBlankLine", 0, L"BEGIN\n  NULL;\nEND;", L"BEGIN\n  NULL;\nEND;\n\n", false, false},
        SourceCase{"exactLeadingBlanksAndNul", 0, std::wstring(L" \n\tX;\0", 6), L"X;", false, false},
        SourceCase{"exactChangedBlankInTheMiddle", 0, L"BEGIN\n  NULL;\nEND;", L"BEGIN\n   NULL;\nEND;", false, true},
        SourceCase{"exactCaseChange", 0, L"begin null; end;", L"BEGIN NULL; END;", false, true},
        SourceCase{"inexactChangedBlankInTheMiddle", 1, L"BEGIN\n  NULL;\nEND;", L"BEGIN\n   null;\nEND;", false,
                   false},
        SourceCase{"inexactRealChange", 1, L"BEGIN\n  NULL;\nEND;", L"BEGIN\n  X := 1;\nEND;", false, true},
        SourceCase{"wrappedIsComparedExactlyInInexactMode", 1, L"BEGIN\n  NULL;\nEND;", L"BEGIN\n   null;\nEND;", true,
                   true},
        SourceCase{"wrappedEqualAfterTrimming", 1, L"abc\n", L"abc", true, false},
        SourceCase{"sqlSyntaxLayoutChange", 2, L"SELECT a,b\nFROM t;", L"select A , B\n  from T;", false, false}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// Switches on a single object type to keep the stored files short.
CompareOptions sequencesOnly()
{
    CompareOptions options;
    options.setSequenceInclude(true);
    return options;
}

TEST(DeltaOptionsWriterTest, writesOnlyTheCompareOptionsWithoutMappingsAndRenames)
{
    DeltaOptions options;
    options.setCompareOptions(sequencesOnly());
    EXPECT_EQ(written(options, 1, 2), readTestFile("delta-options/plain.xml"));
}

// The pairs are added against the key order: R&A sorts before R_B, as & has a lower code than _,
// yet it comes second here. The & in the name also has to be escaped in the XML.
TEST(DeltaOptionsWriterTest, writesMappingsInKeyOrderAndTheRenames)
{
    DeltaOptions options;
    options.setCompareOptions(sequencesOnly());
    options.addSchemaMapping(L"W_B", L"R_B");
    options.addSchemaMapping(L"W_A", L"R&A");
    auto renames = std::make_unique<SchemaObjectRenames>();
    renames->addTableRename(QualifiedName(L"R_B", L"OLD_T"), QualifiedName(L"R_B", L"NEW_T"));
    options.setRenames(std::move(renames));
    EXPECT_EQ(written(options, 0, 2), readTestFile("delta-options/mappings-and-renames.xml"));
}

} // namespace
