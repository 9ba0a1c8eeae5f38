/*
 * Builds pairs of directories in memory, compares them with DirectoryDelta::compare under chosen
 * options, and checks both the resulting flags and the XML written from them. An empty result
 * means that nothing which took part in the comparison differed. A flag has three states, so a
 * test can tell a property that was left out (null) from one that was compared and found equal
 * (false). The path and the grants take part under their own switches, while owner and name take
 * part with default options too.
 */
#include "delta/DirectoryDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Directory.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace directory_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::DirectoryDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

std::unique_ptr<schema::Directory> makeDirectory(const std::wstring& path)
{
    auto directory = schema::Directory::create();
    // Both sides of a pair start with the same owner and name, so a test that leaves them alone
    // sees differences from the path or the grants alone.
    directory->setQualifiedName(QualifiedName(Identifier(L"SYS"), Identifier(L"DATA_DIR")));
    directory->setPathName(path);
    return directory;
}

// Null is tested first because it must stay apart from false: -1 is a property that was not
// compared, 0 one that was compared and is equal.
int flagCode(const bdt::Boolean& flag)
{
    return flag.isNull() ? -1 : (flag.isTrue() ? 1 : 0);
}

struct PathCase {
    const char* name;
    std::wstring oldPath;
    std::wstring newPath;
    bool pathOption;
    bool ignoreCase;
    // The path flag: -1 null (no delta), 0 equal (no delta), 1 differs.
    int expected;
};

void PrintTo(const PathCase& param, std::ostream* out)
{
    *out << param.name;
}

class DirectoryPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DirectoryPathTest, pathFlagFollowsItsOptionAndTheCaseSetting)
{
    const PathCase& param = GetParam();
    auto oldDir = makeDirectory(param.oldPath);
    auto newDir = makeDirectory(param.newPath);
    CompareOptions compareOptions;
    compareOptions.setDirectoryPath(param.pathOption);
    compareOptions.setOsFileNamesIgnoreCase(param.ignoreCase);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = DirectoryDelta::compare(oldDir.get(), newDir.get(), options);
    // Owner and name are equal here, so an unset and an equal path flag both leave nothing to
    // report and compare returns an empty result. The cases for -1 and 0 therefore pass through
    // the same check.
    if (param.expected != 1) {
        EXPECT_FALSE(result);
        return;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(flagCode(static_cast<const DirectoryDelta&>(*result).getPathDiffers()), 1);
}

// The NUL case passes the length 7, six characters of "/u01/a" plus the terminator, because a
// string built from the bare literal would stop before the NUL. Blanks, tabs and a NUL at the ends
// do not count as a difference. In the last case ignoring letter case does not hide the extra "b".
const PathCase kPathCases[] = {
    {"differentPathOptionOff", L"/u01/a", L"/u01/b", false, false, -1},
    {"differentPath", L"/u01/a", L"/u01/b", true, false, 1},
    {"blanksAroundPath", L" /u01/a\t", L"/u01/a", true, false, 0},
    {"nulAtEnd", std::wstring(L"/u01/a\0", 7), L"/u01/a", true, false, 0},
    {"caseOnlyCaseSensitive", L"/U01/A", L"/u01/a", true, false, 1},
    {"caseOnlyIgnoringCase", L"/U01/A", L"/u01/a", true, true, 0},
    {"lengthsDifferIgnoringCase", L"/u01/ab", L"/u01/a", true, true, 1},
};

// The case name becomes part of the test name, so it has to be unique in the table and hold only
// characters GoogleTest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Paths, DirectoryPathTest, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(DirectoryDelta, ownerAndNameAreAlwaysCompared)
{
    auto oldDir = makeDirectory(L"/a");
    auto newDir = makeDirectory(L"/a");
    newDir->setQualifiedName(QualifiedName(Identifier(L"X"), Identifier(L"OTHER")));
    DeltaOptions options;
    auto result = DirectoryDelta::compare(oldDir.get(), newDir.get(), options);
    ASSERT_TRUE(result);
    const auto& delta = static_cast<const DirectoryDelta&>(*result);
    EXPECT_EQ(flagCode(delta.getOwnerDiffers()), 1);
    EXPECT_EQ(flagCode(delta.getNameDiffers()), 1);
    // The paths are equal, yet the flag is null and not false: with default options the path is
    // not compared at all.
    EXPECT_EQ(flagCode(delta.getPathDiffers()), -1);
    EXPECT_EQ(delta.getGrantsDelta(), nullptr);
}

TEST(DirectoryDelta, grantsAreComparedOnlyUnderTheirOption)
{
    auto oldDir = makeDirectory(L"/a");
    auto newDir = makeDirectory(L"/a");
    // The grant exists on the new side alone, so the two sets differ in both passes and the switch
    // decides whether that is seen.
    ModelBuilder::grant(newDir->getGrants(), Identifier(L"SYS"), Identifier(L"SCOTT"), L"READ");
    for (bool on : {false, true}) {
        CompareOptions compareOptions;
        compareOptions.setDirectoryGrants(on, false);
        DeltaOptions options;
        options.setCompareOptions(compareOptions);
        auto result = DirectoryDelta::compare(oldDir.get(), newDir.get(), options);
        ASSERT_EQ(static_cast<bool>(result), on);
        if (on) {
            const auto& delta = static_cast<const DirectoryDelta&>(*result);
            // anyDiffers speaks for the directory's own properties and stays false, while
            // isEquivalent also takes the grants into account. Code that asks anyDiffers alone
            // would miss this difference.
            EXPECT_FALSE(delta.anyDiffers());
            EXPECT_FALSE(delta.isEquivalent());
            ASSERT_NE(delta.getGrantsDelta(), nullptr);
        }
    }
}

TEST(DirectoryDelta, onlyGrantsDifferingGivesEmptyPropertiesThenTheGrants)
{
    auto oldDir = makeDirectory(L"/a");
    auto newDir = makeDirectory(L"/a");
    ModelBuilder::grant(oldDir->getGrants(), Identifier(L"SYS"), Identifier(L"SCOTT"), L"READ");
    ModelBuilder::grant(newDir->getGrants(), Identifier(L"SYS"), Identifier(L"SCOTT"), L"WRITE");
    CompareOptions compareOptions;
    // The path is compared too and is equal, so the properties part has no difference to show.
    compareOptions.setDirectoryPath(true);
    compareOptions.setDirectoryGrants(true, false);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = DirectoryDelta::compare(oldDir.get(), newDir.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const DirectoryDelta&>(*result).writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "objects/directory-grants.xml");
}

TEST(DirectoryDelta, equalGrantsAreAnEmptyGrantsElementBesideAPathRow)
{
    auto oldDir = makeDirectory(L"/u01/A");
    auto newDir = makeDirectory(L"/u01/a");
    // The new name is what makes a delta exist. The paths differ in case alone, which is ignored
    // here, and the grants are equal, so without it compare would return nothing to write.
    newDir->setQualifiedName(QualifiedName(Identifier(L"SYS"), Identifier(L"NEW_DIR")));
    ModelBuilder::grant(oldDir->getGrants(), Identifier(L"SYS"), Identifier(L"SCOTT"), L"READ");
    ModelBuilder::grant(newDir->getGrants(), Identifier(L"SYS"), Identifier(L"SCOTT"), L"READ");
    CompareOptions compareOptions;
    compareOptions.setDirectoryPath(true);
    compareOptions.setOsFileNamesIgnoreCase(true);
    compareOptions.setDirectoryGrants(true, false);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = DirectoryDelta::compare(oldDir.get(), newDir.get(), options);
    ASSERT_TRUE(result);
    // Equal grants leave no grants delta, yet the element written below still ends with an empty
    // grants tag because their switch is on.
    EXPECT_EQ(static_cast<const DirectoryDelta&>(*result).getGrantsDelta(), nullptr);
    std::wostringstream out;
    static_cast<const DirectoryDelta&>(*result).writeXml(out, 0, 0, &options, true);
    // The Path row carries both texts but no state attribute: the texts are not identical, but the
    // comparison counted them as equal.
    EXPECT_EQ(out.str(), L"<directory owner=\"SYS\" name=\"DATA_DIR\" new-name=\"NEW_DIR\" state=\"not-equal\" >\n"
                         L"<properties state=\"not-equal\" >\n"
                         L"<property name=\"Owner\" type=\"identifier\" value=\"SYS\" />\n"
                         L"<property name=\"Name\" type=\"identifier\" value=\"DATA_DIR\" new-value=\"NEW_DIR\" "
                         L"state=\"not-equal\" />\n"
                         L"<property name=\"Path\" type=\"string\" value=\"/u01/A\" new-value=\"/u01/a\" />\n"
                         L"</properties>\n<grants/>\n</directory>\n");
}

} // namespace
} // namespace directory_delta_test
