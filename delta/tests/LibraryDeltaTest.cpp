/*
 * Checks how two schema::Library objects compare: which difference flags the delta carries, and
 * how options and a schema mapping change them. The comparison tests build both sides from one
 * baseline, alter them, pass them to LibraryDelta::compare and look at the flags or the written
 * XML. An option that is off must leave its flag null, which is kept apart from a flag that was
 * compared and found equal. The last test calls pathsDiffer directly.
 */
#include "delta/LibraryDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Library.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace library_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::LibraryDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// Baseline that the cases deviate from. Dynamic and valid both start true, so a case makes a
// difference by setting them to false; another start value here would turn such a change into no
// change.
std::unique_ptr<schema::Library> makeLibrary(const wchar_t* owner)
{
    auto library = schema::Library::create();
    library->setQualifiedName(QualifiedName(Identifier(owner), Identifier(L"EXTLIB")));
    library->setFileName(L"/opt/lib/ext.so");
    library->setAgentDatabaseLink(L"AGENT");
    library->setDynamic(true);
    library->setValid(true);
    return library;
}

int flagCode(const bdt::Boolean& flag)
{
    return flag.isNull() ? -1 : (flag.isTrue() ? 1 : 0);
}

struct GatingCase {
    const char* name;
    // Only setters that take a single bool fit this pointer type. setLibraryGrants takes two
    // arguments, so it cannot be a row here.
    void (CompareOptions::*option)(bool);
    std::function<void(schema::Library& oldObj, schema::Library& newObj)> change;
    // Since C++17 noexcept is part of the function type, so a getter declared without it would not
    // convert to this pointer.
    bdt::Boolean (LibraryDelta::*flag)() const noexcept;
    // The flag with the option off and on: -1 null, 0 false, 1 true.
    int offCode;
    int onCode;
};

void PrintTo(const GatingCase& param, std::ostream* out)
{
    *out << param.name;
}

class LibraryGatingTest : public ::testing::TestWithParam<GatingCase> {};

TEST_P(LibraryGatingTest, flagFollowsItsOption)
{
    const GatingCase& param = GetParam();
    for (bool on : {false, true}) {
        // Both objects are rebuilt in each pass, because the case alters them and the second pass
        // must start from the baseline again.
        auto oldLib = makeLibrary(L"A");
        auto newLib = makeLibrary(L"A");
        param.change(*oldLib, *newLib);
        CompareOptions compareOptions;
        (compareOptions.*param.option)(on);
        // Valid status differs throughout, so that every case yields a delta to read.
        compareOptions.setLibraryValidStatus(true);
        newLib->setValid(false);
        DeltaOptions options;
        options.setCompareOptions(compareOptions);
        auto result = LibraryDelta::compare(oldLib.get(), newLib.get(), options);
        ASSERT_TRUE(result);
        EXPECT_EQ(flagCode((static_cast<LibraryDelta&>(*result).*param.flag)()), on ? param.onCode : param.offCode)
            << (on ? "on" : "off");
    }
}

// Blanks around a file name do not count, so " /opt/lib/ext.so " gives 0 with the option on. The
// link name is case-sensitive, so AGENT against agent gives 1. The owner and name rows expect 1 in
// both passes, whatever the option they toggle.
const GatingCase kGatingCases[] = {
    {"dynamic", &CompareOptions::setLibraryLibraryType, [](auto&, auto& n) { n.setDynamic(false); },
     &LibraryDelta::getDynamicDiffers, -1, 1},
    {"fileSpec", &CompareOptions::setLibraryFileSpec, [](auto&, auto& n) { n.setFileName(L"/opt/lib/other.so"); },
     &LibraryDelta::getFileSpecDiffers, -1, 1},
    {"fileSpecBlanksAround", &CompareOptions::setLibraryFileSpec,
     [](auto&, auto& n) { n.setFileName(L" /opt/lib/ext.so "); }, &LibraryDelta::getFileSpecDiffers, -1, 0},
    {"fileSpecDynamicToStaticEmptyOldName", &CompareOptions::setLibraryFileSpec,
     [](auto& o, auto& n) {
         // The old name is empty and the new one is /opt/lib/ext.so, yet 0 is expected, because
         // the type also goes from dynamic to static. The next row has the same names with the
         // type unchanged and expects 1.
         o.setFileName(L"");
         n.setDynamic(false);
     },
     &LibraryDelta::getFileSpecDiffers, -1, 0},
    {"fileSpecEmptyOldNameSameType", &CompareOptions::setLibraryFileSpec, [](auto& o, auto&) { o.setFileName(L""); },
     &LibraryDelta::getFileSpecDiffers, -1, 1},
    {"agentDbLink", &CompareOptions::setLibraryAgentDbLink, [](auto&, auto& n) { n.setAgentDatabaseLink(L"agent"); },
     &LibraryDelta::getAgentDbLinkDiffers, -1, 1},
    {"ownerAlwaysCompared", &CompareOptions::setLibraryFileSpec,
     [](auto&, auto& n) { n.setQualifiedName(QualifiedName(Identifier(L"B"), Identifier(L"EXTLIB"))); },
     &LibraryDelta::getOwnerDiffers, 1, 1},
    {"nameAlwaysCompared", &CompareOptions::setLibraryFileSpec,
     [](auto&, auto& n) { n.setQualifiedName(QualifiedName(Identifier(L"A"), Identifier(L"OTHER"))); },
     &LibraryDelta::getNameDiffers, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Flags, LibraryGatingTest, ::testing::ValuesIn(kGatingCases),
                         [](const ::testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

TEST(LibraryDelta, validFlagIsNullWithItsOptionOff)
{
    auto oldLib = makeLibrary(L"A");
    auto newLib = makeLibrary(L"A");
    // Validity is the only difference and the default options do not compare it, so compare must
    // return an empty result, not a delta with a null flag.
    newLib->setValid(false);
    DeltaOptions options;
    EXPECT_FALSE(LibraryDelta::compare(oldLib.get(), newLib.get(), options));
}

TEST(LibraryDelta, mappedOwnerIsARowWithNewValueAndNoState)
{
    auto oldLib = makeLibrary(L"A");
    auto newLib = makeLibrary(L"B");
    // The mapping below makes owners and grants equal, so this change is what leaves a difference
    // to report and a delta to write.
    newLib->setDynamic(false);
    ModelBuilder::grant(oldLib->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"EXECUTE");
    ModelBuilder::grant(newLib->getGrants(), Identifier(L"B"), Identifier(L"SCOTT"), L"EXECUTE");
    CompareOptions compareOptions;
    compareOptions.setLibraryLibraryType(true);
    compareOptions.setLibraryGrants(true, true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    auto result = LibraryDelta::compare(oldLib.get(), newLib.get(), options);
    ASSERT_TRUE(result);
    const auto& delta = static_cast<const LibraryDelta&>(*result);
    EXPECT_EQ(flagCode(delta.getOwnerDiffers()), 0);
    EXPECT_EQ(delta.getGrantsDelta(), nullptr);
    std::wostringstream out;
    delta.writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "objects/library-mapped-owner.xml");
}

TEST(LibraryDelta, pathsDifferTrimsAndFoldsCaseOnlyWhenAsked)
{
    using delta::pathsDiffer;
    EXPECT_FALSE(pathsDiffer(L"", L"", false));
    EXPECT_TRUE(pathsDiffer(L"", L"/a", true));
    // The explicit length of 6 keeps the embedded NULs; built from the pointer alone, the string
    // would end at the first one and be empty. NULs and blanks are both trimmed, which leaves /a.
    EXPECT_FALSE(pathsDiffer(std::wstring(L"\0 /a \0", 6), L"/a", false));
    EXPECT_TRUE(pathsDiffer(L"/A", L"/a", false));
    EXPECT_FALSE(pathsDiffer(L"/A", L"/a", true));
    EXPECT_TRUE(pathsDiffer(L"/A/b", L"/a/c", true));
}

} // namespace
} // namespace library_delta_test
