/*
 * Checks that a set of compare options survives the trip from object to XML and back, and that
 * unacceptable documents are refused with the right error. The small helpers at the top turn an
 * object into UTF-8 text and text into an object, so a test can compare with a golden file, with
 * another object, or with both. Most tests are tables of cases run through one body, and the round
 * trip table is built from the option descriptors, so a setting added there is covered without a
 * new case. Objects are compared through differences, which reports the settings that differ. The
 * last group goes through real files in a temporary folder that the fixture creates and removes.
 */
#include "delta/CompareOptionsFile.h"
#include "delta/CompareOptionDesc.h"
#include "delta/CompareOptions.h"
#include "delta/tests/CompareOptionsTestSupport.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/xml/SAXException.h"
#include "foundation/xml/SAXParseException.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvo::delta::CompareOptionDesc;
using orvo::delta::CompareOptionGroup;
using orvo::delta::CompareOptionKind;
using orvo::delta::CompareOptions;
using orvo::delta::getCompareOptionDescs;
using orvo::testsupport::readTestFile;
using namespace orvo::delta::testing;

// Gives the complete document, head included. The writer works on wide characters, so the result
// is converted to UTF-8 to be comparable with golden files and with bytes read from disk, and to
// be fit for parsed.
std::string saved(const CompareOptions& options, unsigned indent = 2, const wchar_t* stylesheet = nullptr)
{
    std::wostringstream out;
    options.saveToFile(out, indent, stylesheet);
    return transcode::toUtf8Lenient(out.str());
}

// Gives only the options element, without the declaration that saved puts in front. With level 0
// and writeAll true it equals the part of saved that follows the head, which the stylesheet test
// relies on.
std::string written(const CompareOptions& options, unsigned level, unsigned indent, bool writeAll)
{
    std::wostringstream out;
    options.writeXml(out, level, indent, writeAll);
    return transcode::toUtf8Lenient(out.str());
}

// Passes pointer and length, so an empty document reaches the parser as size 0. Refused input
// leaves here as an exception; otherwise the caller owns the returned object.
std::unique_ptr<CompareOptions> parsed(const std::string& document)
{
    return orvo::delta::parseCompareOptions(document.data(), document.size());
}

std::string golden(const char* name)
{
    return readTestFile(std::string("compare-options/") + name);
}

// The mode is set explicitly because it decides which code comparison element is written, so the
// golden file holds the inexact form with its spaces, case and blank line settings.
TEST(CompareOptionsWriterTest, savesAnAllOnObjectInTheFileLayout)
{
    CompareOptions options = allOn();
    options.setCodeCompareMode(1);
    EXPECT_EQ(saved(options), golden("all-on.xml"));
}

// With writeAll false the output depends on which kinds are included. Only tables are switched on
// here, and level 1 shifts the element to the depth it has inside an enclosing document.
TEST(CompareOptionsWriterTest, differencesDocumentFormWritesOnlyTheIncludedKindsAndTheFixedGroups)
{
    CompareOptions options;
    options.setTableInclude(true);
    EXPECT_EQ(written(options, 1, 2, false), golden("tables-only-level1.xml"));
}

// Each object also carries a setting that belongs to another mode. The reader takes spaces, case
// and blank lines from code-compare-inexact and comments from code-compare-sql-syntax, so the
// exact object with spaces 2 and comments ignored shows what becomes of settings its mode does not
// use. The first object sets no mode because 0, the exact one, is the value of a new object.
TEST(CompareOptionsWriterTest, writesTheElementOfEachCodeComparisonMode)
{
    CompareOptions exact;
    exact.setCodeCompareSpaces(2);
    exact.setCodeCompareIgnoreComments(true);
    EXPECT_EQ(written(exact, 0, 3, false), golden("mode-exact.xml"));

    CompareOptions inexact;
    inexact.setCodeCompareMode(1);
    inexact.setCodeCompareSpaces(1);
    inexact.setCodeCompareIgnoreCase(true);
    inexact.setCodeCompareIgnoreComments(true);
    EXPECT_EQ(written(inexact, 0, 3, false), golden("mode-inexact.xml"));

    CompareOptions sql;
    sql.setCodeCompareMode(2);
    sql.setCodeCompareIgnoreComments(true);
    sql.setCodeCompareIgnoreCase(true);
    EXPECT_EQ(written(sql, 0, 3, false), golden("mode-sql-syntax.xml"));
}

// The ampersand in the name makes the golden head also pin how a special character is written
// inside the instruction. The rest must be the same text as writeXml gives at level 0 with
// everything written.
TEST(CompareOptionsWriterTest, stylesheetInstructionFollowsTheDeclaration)
{
    const CompareOptions options = allOn();
    EXPECT_EQ(saved(options, 2, L"a&b.xsl"), golden("stylesheet-head.xml") + written(options, 0, 2, true));
}

TEST(CompareOptionsWriterTest, emptyGroupsOfTheDifferencesDocument)
{
    // Groups without a written child close at once, except those that always have an end tag.
    CompareOptions options;
    options.setDirectoryInclude(true);
    options.setViewInclude(true);
    options.setPackageInclude(true);
    // Indent 0 puts child and end tags at the start of a line, so the expected strings need no
    // leading blanks. They are searched for rather than compared whole because the text also holds
    // other groups.
    const std::string text = written(options, 0, 0, false);
    EXPECT_NE(text.find("<directories include=\"1\" path=\"0\" />\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<views include=\"1\" comments=\"0\" valid-status=\"0\" query=\"0\" >\n</views>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<packages include=\"1\">\n</packages>\n"), std::string::npos) << text;
}

// One setting and the value to send through a save and a load. The pointer refers into the table
// returned by getCompareOptionDescs, so that table has to outlive the registered tests.
struct RoundTripCase {
    std::string name;
    const CompareOptionDesc* desc;
    int value;
};

// GoogleTest finds this overload through the namespace of the type and uses it in failure
// messages. Without it the parameter would be shown as raw bytes. The other case types below have
// one for the same reason.
void PrintTo(const RoundTripCase& param, std::ostream* out)
{
    *out << param.name;
}

// Gives each descriptor a case with its full value and adds the other nonzero values worth
// testing. A setting whose full value is 2 yields two cases, 2 under the plain stem and 1 under
// the stem with One appended. The suffixes keep the names distinct, which GoogleTest demands of
// parameter names.
std::vector<RoundTripCase> roundTripCases()
{
    std::vector<RoundTripCase> cases;
    for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
        cases.push_back({narrow(desc.stem), &desc, fullValueOf(desc)});
        // Grants are coded in one number: 0 is none, 1 is with grant option and -1 is without it.
        // The value -1 therefore needs a case of its own, and the kind is left out of the
        // condition that follows.
        if (desc.kind == CompareOptionKind::Grants)
            cases.push_back({narrow(desc.stem) + "WithoutGrantOption", &desc, -1});
        if (desc.kind != CompareOptionKind::Flag && desc.kind != CompareOptionKind::Grants && fullValueOf(desc) != 1)
            cases.push_back({narrow(desc.stem) + "One", &desc, 1});
    }
    return cases;
}

class CompareOptionsRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CompareOptionsRoundTripTest, settingComesBackUnlessItsCodeComparisonModeIsNotSaved)
{
    const RoundTripCase& param = GetParam();
    CompareOptions options;
    param.desc->set(options, param.value);
    // Stops here if the setter did not keep the value, because a later mismatch would then say
    // nothing about the saving or the reading.
    ASSERT_EQ(param.desc->get(options), param.value);
    const std::unique_ptr<CompareOptions> loaded = parsed(saved(options));
    ASSERT_TRUE(loaded);
    // The saved object compares exactly, so the settings of the other two modes are not written.
    const bool otherMode =
        param.desc->group == CompareOptionGroup::InExact || param.desc->group == CompareOptionGroup::SqlSyntax;
    // Comparing with an empty vector instead of testing for emptiness makes a failure print the
    // differing settings. For a setting of the inexact or SQL syntax mode the loaded object must
    // equal a new one, since the value was never written.
    EXPECT_EQ(differences(*loaded, otherMode ? CompareOptions() : options), std::vector<std::string>{});
}

// The names returned by the lambda become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EverySetting, CompareOptionsRoundTripTest, ::testing::ValuesIn(roundTripCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// The parameterized tests above are registered with the prefix EverySetting, so this plain test
// with the same suite name does not mix two fixture classes in one suite, which GoogleTest would
// reject.
TEST(CompareOptionsRoundTripTest, allOnObjectComesBackInEachMode)
{
    for (int mode = 0; mode <= 2; ++mode) {
        CompareOptions options = allOn();
        options.setCodeCompareMode(mode);
        const std::unique_ptr<CompareOptions> loaded = parsed(saved(options));
        ASSERT_TRUE(loaded);
        // The settings of the modes not saved keep the values of a new object.
        CompareOptions expected = options;
        // Mode 0 resets both groups, mode 1 only the SQL syntax settings and mode 2 only the
        // inexact ones. The mode itself stays in the expected object and so is checked as well.
        for (const CompareOptionDesc& desc : getCompareOptionDescs())
            if ((mode != 1 && desc.group == CompareOptionGroup::InExact) ||
                (mode != 2 && desc.group == CompareOptionGroup::SqlSyntax))
                desc.set(expected, 0);
        EXPECT_EQ(differences(*loaded, expected), std::vector<std::string>{}) << "mode " << mode;
    }
}

// The reader refuses block attributes of 16 and ignores a storage above 255, so the setters must
// cut the values down before they are saved. Block attributes 15, 16 and -1 become 15, 0 and 15,
// and storage 300 becomes 44. Without the mask, an object that had been given 16 would save a
// document that cannot be loaded again.
TEST(CompareOptionsRoundTripTest, maskedSettersSaveWhatTheReaderAccepts)
{
    for (const int blockAttributes : {15, 16, -1}) {
        CompareOptions options;
        options.setPhysicalBlockAttributes(blockAttributes);
        options.setPhysicalStorage(300);
        const std::unique_ptr<CompareOptions> loaded = parsed(saved(options));
        ASSERT_TRUE(loaded) << blockAttributes;
        EXPECT_EQ(loaded->getPhysicalBlockAttributes(), blockAttributes & 0x0F);
        EXPECT_EQ(loaded->getPhysicalStorage(), 300 & 0xFF);
    }
}

// The level setters throw for values outside 0 to 2, so these three are the complete range. Level
// 0 is included here, which the round trip table leaves out because it uses nonzero values.
TEST(CompareOptionsRoundTripTest, everyConstraintLevelTheSetterTakesComesBack)
{
    for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
        if (desc.kind != CompareOptionKind::Level)
            continue;
        for (int level = 0; level <= 2; ++level) {
            CompareOptions options;
            desc.set(options, level);
            const std::unique_ptr<CompareOptions> loaded = parsed(saved(options));
            ASSERT_TRUE(loaded) << narrow(desc.stem) << " " << level;
            EXPECT_EQ(desc.get(*loaded), level) << narrow(desc.stem);
        }
    }
}

// One value of the version attribute with the expected outcome. The message is compared only when
// subCode is not 0, so the cases that load leave it null.
struct VersionCase {
    const char* name;
    const char* version; ///< null: no version attribute
    int subCode;         ///< 0: loads
    const wchar_t* message;
};

void PrintTo(const VersionCase& param, std::ostream* out)
{
    *out << param.name;
}

class CompareOptionsVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CompareOptionsVersionTest, acceptsOnlyMajorTwoUpToMinorThree)
{
    const VersionCase& param = GetParam();
    std::string document = "<compare-options sync-compatible=\"1\"";
    if (param.version)
        document += std::string(" version=\"") + param.version + "\"";
    document += "/>";
    if (param.subCode == 0) {
        const std::unique_ptr<CompareOptions> loaded = parsed(document);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->getSyncCompatible());
        return;
    }
    try {
        parsed(document);
        // FAIL records a fatal failure and returns from the test; it throws nothing, so the
        // handler below does not see it. An exception of an unrelated type passes the handler and
        // is reported by GoogleTest as a failure.
        FAIL() << "no exception";
    } catch (const XmlSaxParser::SAXParseException& error) {
        EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::DocumentKind);
        EXPECT_EQ(error.getSubCode(), param.subCode);
        EXPECT_EQ(error.getMessage(), param.message);
        EXPECT_EQ(error.getLineNumber(), 1);
    }
}

// The cases sit on both sides of the limits. 2.4 fails on the minor number and 3.0 on the major
// one, both with sub code 2 for a newer document. 1.9 is older although its minor number exceeds
// 3, which shows that the major number decides first. Text without a number counts as major 0 and
// so gets sub code 1, like 1.9. The message quotes the attribute as it was written.
INSTANTIATE_TEST_SUITE_P(
    Versions, CompareOptionsVersionTest,
    ::testing::Values(VersionCase{"absent", nullptr, 0, nullptr}, VersionCase{"twoZero", "2.0", 0, nullptr},
                      VersionCase{"twoThree", "2.3", 0, nullptr},
                      VersionCase{"twoFourIsNewer", "2.4", 2,
                                  L"This document was written using a DTD version (2.4) which is incompatible with "
                                  L"the current version (2.3).  You will need to install a later version of ORVO."},
                      VersionCase{"threeZeroIsNewer", "3.0", 2,
                                  L"This document was written using a DTD version (3.0) which is incompatible with "
                                  L"the current version (2.3).  You will need to install a later version of ORVO."},
                      VersionCase{"oneNineIsOlder", "1.9", 1,
                                  L"This document was written using a DTD version (1.9) which is incompatible with "
                                  L"the current version (2.3).  You will need to not use or preferably delete this "
                                  L"document."},
                      VersionCase{"noNumberCountsAsMajorZero", "x", 1,
                                  L"This document was written using a DTD version (x) which is incompatible with "
                                  L"the current version (2.3).  You will need to not use or preferably delete this "
                                  L"document."}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// A fragment of XML and the changes it must cause. The function receives a new object, and
// whatever it does not set has to stay at the initial value after the load too, so an unwanted
// side effect of an element also fails the case.
struct ReaderCase {
    const char* name;
    const char* body; ///< the children of "compare-options"
    std::function<void(CompareOptions&)> expect;
};

void PrintTo(const ReaderCase& param, std::ostream* out)
{
    *out << param.name;
}

class CompareOptionsReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CompareOptionsReaderTest, appliesTheRuleOfTheElement)
{
    const ReaderCase& param = GetParam();
    // The root has no version attribute, which the version tests show to be accepted.
    const std::unique_ptr<CompareOptions> loaded =
        parsed(std::string("<compare-options>") + param.body + "</compare-options>");
    ASSERT_TRUE(loaded);
    CompareOptions expected;
    param.expect(expected);
    EXPECT_EQ(differences(*loaded, expected), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CompareOptionsReaderTest,
    ::testing::Values(
        ReaderCase{"tablesWithoutLobStorageClearsAnEarlierOne",
                   R"(<tables include="1"><lob-storage include="1" in-row="1"/></tables><tables include="1"/>)",
                   [](CompareOptions& o) {
                       // The second tables element has no lob-storage child, and its start
                       // switches the inclusion off again. Only that switch is reset: the in-row
                       // setting of the first element stays.
                       o.setTableInclude(true);
                       o.setLobStorageInRow(true);
                   }},
        ReaderCase{"lobStorageAfterTablesSetsItAgain", R"(<tables><lob-storage include="1"/></tables>)",
                   [](CompareOptions& o) { o.setLobStorageInclude(true); }},
        ReaderCase{"tableColumnsSwitchNotNullConstraints", R"(<tables><columns not-null-constraint="1"/></tables>)",
                   [](CompareOptions& o) { o.setNotNullInclude(true); }},
        ReaderCase{"tableColumnsWithoutNotNullConstraintClearIt",
                   R"(<tables><constraints><not-null-constraints include="1" bad="1"/></constraints>)"
                   R"(<columns include="1"/></tables>)",
                   [](CompareOptions& o) {
                       // The not-null switch can be set from two places and the later one wins.
                       // Here the columns element comes second without the attribute and clears
                       // the inclusion, while the bad setting remains. In the next case the order
                       // is reversed, and not-null-constraints without include clears what columns
                       // had set.
                       o.setColumnInclude(true);
                       o.setNotNullBad(true);
                   }},
        ReaderCase{"notNullConstraintsAfterColumnsOverride",
                   R"(<tables><columns not-null-constraint="1"/><constraints><not-null-constraints/></constraints>)"
                   R"(</tables>)",
                   [](CompareOptions&) {}},
        ReaderCase{"inexactWithoutAttributesIgnoresSpansCaseAndBlankLines", R"(<code-compare-inexact/>)",
                   [](CompareOptions& o) {
                       // The attributes say what is compared while the settings say what is
                       // ignored, so a missing case-sensitive or blank-lines attribute turns the
                       // ignoring on. Missing spaces gives 1, whereas IGNORE ALL gives 2. When an
                       // exact element follows, as two cases further on, only the mode goes back
                       // to 0 and the spaces value stays.
                       o.setCodeCompareMode(1);
                       o.setCodeCompareSpaces(1);
                       o.setCodeCompareIgnoreCase(true);
                       o.setCodeCompareIgnoreBlankLines(true);
                   }},
        ReaderCase{"sqlSyntaxWithCommentsComparesThem", R"(<code-compare-sql-syntax comments="1"/>)",
                   [](CompareOptions& o) { o.setCodeCompareMode(2); }},
        ReaderCase{"laterCodeComparisonOverridesTheMode",
                   R"(<code-compare-inexact spaces="IGNORE ALL" case-sensitive="1" blank-lines="1"/>)"
                   R"(<code-compare-exact/>)",
                   [](CompareOptions& o) { o.setCodeCompareSpaces(2); }},
        ReaderCase{"commonWithoutAttributesComparesNumericScaleAndPrecision", R"(<common/>)",
                   [](CompareOptions& o) {
                       // A bare common element is not neutral: it switches on scale, precision and
                       // the ignoring of case in file names. The other cases that use common
                       // therefore spell out these three attributes with the opposite values, to
                       // keep them out of their expected objects.
                       o.setCommonNumericScale(true);
                       o.setCommonNumericPrecision(true);
                       o.setOsFileNamesIgnoreCase(true);
                   }},
        ReaderCase{"commonFansOutCommentsAnalyzedAndMonitoring",
                   R"(<tables monitoring="1"/><indexes monitoring="1"/>)"
                   R"(<common case-sensitive-os-files="1" numeric-scale="0" numeric-precision="0" comments="1")"
                   R"( analyzed="1" monitoring="0"/>)",
                   [](CompareOptions& o) {
                       // One attribute of common acts on two groups: comments on tables and views,
                       // analyzed and monitoring on tables and indexes. The monitoring values set
                       // to 1 beforehand are missing from this list because the later 0 overrides
                       // both.
                       o.setTableComments(true);
                       o.setViewComments(true);
                       o.setTableAnalyzed(true);
                       o.setIndexAnalyzed(true);
                   }},
        ReaderCase{"attributesWithoutValueLeaveTheSettingAlone",
                   R"(<views comments="1"/><tables analyzed="1"/><tables/><views/>)"
                   R"(<common case-sensitive-os-files="1" numeric-scale="0" numeric-precision="0"/>)",
                   [](CompareOptions& o) {
                       // The bare tables and views elements and a common element without comments
                       // or analyzed come after the values were set. They must not reset them,
                       // unlike the switches that are cleared by absence in the cases above.
                       o.setViewComments(true);
                       o.setTableAnalyzed(true);
                   }},
        ReaderCase{"grantsUnderCommonSetAllNine",
                   R"(<common case-sensitive-os-files="1" numeric-scale="0" numeric-precision="0">)"
                   R"(<grants include="1" grant-option="1"/></common>)",
                   [](CompareOptions& o) {
                       // The value 1 means included with grant option. Going through the
                       // descriptors picks up each setting of the grants kind.
                       for (const CompareOptionDesc& desc : getCompareOptionDescs())
                           if (desc.kind == CompareOptionKind::Grants)
                               desc.set(o, 1);
                   }},
        ReaderCase{"grantsActForTheirParent",
                   R"(<views><grants include="1"/></views><sequences><grants include="1" grant-option="1"/>)"
                   R"(</sequences><udts><grants include="0" grant-option="1"/></udts>)",
                   [](CompareOptions& o) {
                       // The same grants element fills a different setting depending on its
                       // parent. The one under udts has include 0, so its grant option counts for
                       // nothing and no grant is expected there.
                       o.setViewGrants(true, false);
                       o.setSequenceGrants(true, true);
                   }},
        ReaderCase{"declAndBodyActForTheirParent",
                   R"(<packages include="1"><decl include="1" source="1"/></packages>)"
                   R"(<udts><body include="1" valid-status="1"/></udts>)",
                   [](CompareOptions& o) {
                       // Only what an element states is switched on: the udts element has no
                       // include, so the body settings are set while the inclusion of the type
                       // stays off.
                       o.setPackageInclude(true);
                       o.setPackageDeclInclude(true);
                       o.setPackageDeclSource(true);
                       o.setUdtBodyInclude(true);
                       o.setUdtBodyValidStatus(true);
                   }},
        ReaderCase{"viewColumnsHaveTheirOwnSettings", R"(<views><columns include="1" data-type="1"/></views>)",
                   [](CompareOptions& o) {
                       // The columns element exists under tables and under views. Nothing of the
                       // table column settings may change here.
                       o.setViewColumnInclude(true);
                       o.setViewColumnDataType(true);
                   }},
        ReaderCase{"constraintsFanOutToTheFourKinds",
                   R"(<tables><constraints name="1" columns="1" rely="1">)"
                   R"(<foreign-keys include="2" rely="0" include-orphans="1"/></constraints></tables>)",
                   [](CompareOptions& o) {
                       // Attributes of constraints are copied to the four kinds, except that
                       // not-null has no columns setting to receive. The nested foreign-keys
                       // element comes later, so its rely of 0 undoes the copied 1 and
                       // ForeignKeyRely is missing from the list. The include-orphans attribute is
                       // accepted but changes none of the compared settings.
                       o.setNotNullName(true);
                       o.setCheckName(true);
                       o.setUniqueKeyName(true);
                       o.setForeignKeyName(true);
                       o.setCheckColumns(true);
                       o.setUniqueKeyColumns(true);
                       o.setForeignKeyColumns(true);
                       o.setNotNullRely(true);
                       o.setCheckRely(true);
                       o.setUniqueKeyRely(true);
                       o.setForeignKeyInclude(2);
                   }},
        ReaderCase{"tableIndexesByName", R"(<indexes table-indexes="SOME" cluster-indexes="1" name="1"/>)",
                   [](CompareOptions& o) {
                       // The word SOME is stored as 1. The values of this attribute are
                       // case-sensitive, as the refused lower-case one among the documents below
                       // shows.
                       o.setIndexTableIndexes(1);
                       o.setIndexClusterIndexes(true);
                       o.setIndexName(true);
                   }},
        ReaderCase{"storageAboveTwoHundredFiftyFiveIsIgnored",
                   R"(<common case-sensitive-os-files="1" numeric-scale="0" numeric-precision="0">)"
                   R"(<physical storage="7" block-attributes="9"/><physical storage="300" logging="1"/></common>)",
                   [](CompareOptions& o) {
                       // The storage of 300 in the second element is skipped and the earlier 7
                       // survives. The block attributes do not: the second element does not name
                       // them, so the 9 is expected to be back at 0.
                       o.setPhysicalStorage(7);
                       o.setPhysicalLogging(true);
                   }}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// A document that must not load, with the error code as a plain number. An empty string is a valid
// case and stands for input of size 0.
struct RefusedCase {
    const char* name;
    const char* document;
    int code;
    const wchar_t* message; ///< null: not checked
};

void PrintTo(const RefusedCase& param, std::ostream* out)
{
    *out << param.name;
}

class CompareOptionsRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Catches the base exception, because the errors come from different stages, from an empty input
// to an attribute value. An unchecked message still leaves the code to be compared.
TEST_P(CompareOptionsRefusedTest, endsTheParseWithTheLayersError)
{
    const RefusedCase& param = GetParam();
    try {
        parsed(param.document);
        FAIL() << "no exception";
    } catch (const XmlSaxParser::SAXException& error) {
        EXPECT_EQ(static_cast<int>(error.getCode()), param.code);
        if (param.message) {
            EXPECT_EQ(error.getMessage(), param.message);
        }
    }
}

// In these cases code 5 goes with a bad attribute or value, 6 with an element in the wrong place,
// 3 with malformed XML and 7 with empty input. Text such as "many" for the storage ends the parse,
// while the number 300 is merely ignored. A wrong root element is reported as a misplaced child of
// the document itself.
INSTANTIATE_TEST_SUITE_P(
    Documents, CompareOptionsRefusedTest,
    ::testing::Values(
        RefusedCase{"trueForAFlag", R"(<compare-options><tables include="true"/></compare-options>)", 5,
                    LR"(invalid value "true" for enumerated attribute "include" in element "tables")"},
        RefusedCase{"valueInOtherCase", R"(<compare-options><indexes table-indexes="all"/></compare-options>)", 5,
                    LR"(invalid value "all" for enumerated attribute "table-indexes" in element "indexes")"},
        RefusedCase{"blockAttributesSixteen",
                    R"(<compare-options><common><physical block-attributes="16"/></common></compare-options>)", 5,
                    LR"(invalid value "16" for enumerated attribute "block-attributes" in element "physical")"},
        RefusedCase{"elementUnderAWrongParent", R"(<compare-options><views><lob-storage/></views></compare-options>)",
                    6, LR"(element "lob-storage" is not valid within element "views")"},
        RefusedCase{"grantsUnderTheRoot", R"(<compare-options><grants/></compare-options>)", 6,
                    LR"(element "grants" is not valid within element "compare-options")"},
        RefusedCase{"undeclaredAttribute", R"(<compare-options><synonyms colour="1"/></compare-options>)", 5,
                    LR"(invalid attribute "colour" in element "synonyms")"},
        RefusedCase{"notNullConstraintOnViewColumns",
                    R"(<compare-options><views><columns not-null-constraint="1"/></views></compare-options>)", 5,
                    LR"(invalid attribute "not-null-constraint" in element "columns")"},
        RefusedCase{"nonNumericStorage",
                    R"(<compare-options><common><physical storage="many"/></common></compare-options>)", 5,
                    LR"(attribute storage="many" is not a valid number (UNSIGNED INTEGER).)"},
        RefusedCase{"otherRootElement", R"(<renames version="2.0"/>)", 6,
                    LR"(element "renames" is not valid within element "<DOCUMENT>")"},
        RefusedCase{"malformedXml", R"(<compare-options><tables></compare-options>)", 3, nullptr},
        RefusedCase{"emptyInput", "", 7, L"input file is empty or unreadable"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Gives each test a folder of its own, so that tests running side by side do not touch each
// other's files.
class CompareOptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("orvo-compare-options-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name. Removing a
        // folder that does not exist is not an error.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Compare Options");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Only builds the path. The folder, whose name contains a blank, exists after SetUp, but the
    // file does not until a test saves it.
    std::filesystem::path file() const { return folder_ / "Compare Options" / "DEFAULT.xml"; }

    // Reads in binary mode, since text mode could translate line ends and hide the very bytes
    // under test. A missing file gives an empty string.
    std::string bytes() const
    {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder_;
};

TEST_F(CompareOptionsFileTest, byteOrderMarkAndCrLfWhenAsked)
{
    const CompareOptions options = allOn();
    orvo::delta::saveCompareOptionsFile(file(), options, 2, true, true);
    const std::string content = bytes();
    // Must be fatal, because taking the substring from position 3 of shorter content would throw.
    ASSERT_GE(content.size(), 3u);
    EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    std::string expected = saved(options);
    // After the insertion the line feed sits at pos + 1, so the search resumes at pos + 2;
    // starting earlier would find the same one for ever. For "a\nb\n" the first hit is 1, the text
    // becomes "a\r\nb\n", and the next search starts at 3 and finds 4.
    for (std::size_t pos = expected.find('\n'); pos != std::string::npos; pos = expected.find('\n', pos + 2))
        expected.insert(pos, 1, '\r');
    EXPECT_EQ(content.substr(3), expected);

    const std::unique_ptr<CompareOptions> loaded = orvo::delta::loadCompareOptionsFile(file());
    ASSERT_TRUE(loaded);
    CompareOptions expectedLoaded = options;
    // These three belong to the inexact mode, which is not the one saved here, so they come back
    // as in a new object. The setting for comments is not reset and must survive.
    expectedLoaded.setCodeCompareIgnoreBlankLines(false);
    expectedLoaded.setCodeCompareIgnoreCase(false);
    expectedLoaded.setCodeCompareSpaces(0);
    EXPECT_EQ(differences(*loaded, expectedLoaded), std::vector<std::string>{});
}

// The whole content is compared, so a mark at the start or a carriage return anywhere would fail
// the test.
TEST_F(CompareOptionsFileTest, neitherMarkNorCrWithoutThem)
{
    const CompareOptions options = allOn();
    orvo::delta::saveCompareOptionsFile(file(), options, 4, false, false);
    EXPECT_EQ(bytes(), saved(options, 4));
}

TEST_F(CompareOptionsFileTest, missingFileGivesAMessageNamingIt)
{
    try {
        orvo::delta::loadCompareOptionsFile(folder_ / "missing.xml");
        FAIL() << "no exception";
    } catch (const XmlSaxParser::SAXException& error) {
        EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::NotXml);
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // beginning of the message and leaves the rest, which depends on the temporary folder, to
        // the next line.
        EXPECT_EQ(error.getMessage().rfind(L"cannot read compare options file \"", 0), 0U);
        EXPECT_NE(error.getMessage().find(L"missing.xml"), std::wstring::npos);
    }
    // A folder given as the file must fail as well. On some systems a directory can be opened as a
    // stream and fails only when it is read, so a check of the opening alone would not be enough.
    EXPECT_THROW(orvo::delta::loadCompareOptionsFile(folder_), XmlSaxParser::SAXException);
}

} // namespace
