/*
 * Builds small procedures, functions, packages and object types in memory, compares them in pairs
 * and checks the resulting delta and its XML. The first argument of compare is the working
 * database's object and the second the reference's; an empty result means the two are equivalent.
 * The gating cases switch options on one by one and read states and flags, where null means that a
 * value was not compared. The tests after them cover blanks at the ends of sources, then whole XML
 * elements, most of them checked against golden files. Options and schema mappings must be
 * complete before compare is called, and the same options go to the writer.
 */
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/UDTDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace stored_program_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::PkgDelta;
using delta::ProcDelta;
using delta::UDTDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// Shared by both sides of many pairs, so that the source is equal unless a test gives one side
// another text.
constexpr wchar_t kBody[] = L"BEGIN\n  NULL;\nEND;\n";

// Builds a procedure or function that is always named P, so that two of them can differ only in
// owner, source and whatever the test sets afterwards.
template <class Program> std::unique_ptr<Program> makeProgram(const wchar_t* owner, const wchar_t* source)
{
    auto program = std::make_unique<Program>();
    program->setQualifiedName(QualifiedName(Identifier(owner), Identifier(L"P")));
    // The second argument is the wrapped flag. A test that needs a wrapped unit calls setSource
    // again with true.
    program->setSource(source, false);
    return program;
}

// A package or type with the parts whose texts are given; null leaves the part out.
template <class Object, class Decl, class Body>
std::unique_ptr<Object> makeTwoPart(const wchar_t* owner, const wchar_t* specSource, const wchar_t* bodySource)
{
    auto object = std::make_unique<Object>();
    object->setQualifiedName(QualifiedName(Identifier(owner), Identifier(L"PK")));
    if (specSource) {
        // The part is created only for a non-null text, so a missing part is a null pointer
        // argument and not a part without text. The raw pointer is handed to the object and never
        // deleted here.
        auto* decl = new Decl();
        object->setDecl(decl);
        decl->setSource(specSource, false);
    }
    if (bodySource) {
        auto* body = new Body();
        object->setBody(body);
        body->setSource(bodySource, false);
    }
    return object;
}

// These are function pointers to the two instantiations, which lets the tests call them without
// repeating the three template arguments.
auto makePackage = makeTwoPart<schema::StoredPackage, schema::PackageDecl, schema::PackageBody>;
auto makeType = makeTwoPart<schema::UDT, schema::UDTDecl, schema::UDTBody>;

// The options come back modifiable, so a test can still add a schema mapping before it compares.
std::unique_ptr<DeltaOptions> makeOptions(const CompareOptions& compareOptions)
{
    auto options = std::make_unique<DeltaOptions>();
    options->setCompareOptions(compareOptions);
    return options;
}

// Returns the XML as a string for exact or partial checks. The cast is unchecked: D must be the
// delta class whose compare produced the result.
template <class D> std::wstring written(const delta::Delta& result, const DeltaOptions& options, bool details = true)
{
    std::wostringstream out;
    // Level 0 and step 0 leave the elements without indentation, so the expected strings in the
    // gating cases start at the first column.
    static_cast<const D&>(result).writeXml(out, 0, 0, &options, details);
    return out.str();
}

bool contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

// ---- Gating: which parts and flags are compared under which options.

struct GatingCase {
    // Also serves as the test name suffix, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Builds the pair, sets the options, compares and checks the outcome.
    std::function<void()> run;
};

void PrintTo(const GatingCase& param, std::ostream* out)
{
    *out << param.name;
}

// The cases share no fixture state; each lambda builds its own objects and options, so they can
// run in any order.
class StoredProgramGatingTest : public ::testing::TestWithParam<GatingCase> {};

TEST_P(StoredProgramGatingTest, comparesWhatTheOptionsAsk)
{
    // An ASSERT inside the lambda only leaves the lambda. That is enough here, because nothing
    // follows the call.
    GetParam().run();
}

// Most cases need some difference that yields a delta, since an equivalent pair gives none to
// read. Where the part under test is expected to stay uncompared, another difference, such as the
// owner or the valid state, supplies it.
const GatingCase kGatingCases[] = {
    {"wrappedOnOneSideLeavesTheSourceUncompared",
     [] {
         auto oldObj = makeProgram<schema::StoredProcedure>(L"A", kBody);
         auto newObj = makeProgram<schema::StoredProcedure>(L"A", L"wrapped a000000\n");
         // Replaces the source that makeProgram stored as not wrapped. Now only the new side is
         // wrapped, and a wrapped text cannot be matched against a plain one, so the source flag
         // is expected to be null, not true.
         newObj->setSource(L"wrapped a000000\n", true);
         CompareOptions co;
         co.setProcedureSource(true);
         auto options = makeOptions(co);
         auto result = ProcDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const ProcDelta&>(*result);
         EXPECT_EQ(delta.getDefinitionState(), delta::DeltaState::NotEqual);
         EXPECT_TRUE(delta.getDefinitionWrappedDiffers().isTrue());
         EXPECT_TRUE(delta.getDefinitionSourceDiffers().isNull());
         // The valid status option was not set in this case, so the flag stays null although a
         // definition delta exists.
         EXPECT_TRUE(delta.getDefinitionDelta()->getValidDiffers().isNull());
         const std::wstring xml = written<ProcDelta>(*result, *options);
         // The old value comes first: 0 for the plain procedure, 1 for the wrapped one.
         EXPECT_TRUE(contains(xml, L"name=\"Wrapped?\" type=\"boolean\" value=\"0\" new-value=\"1\"")) << xml;
         EXPECT_FALSE(contains(xml, L"<source")) << xml;
     }},
    {"unitWithoutSourceLeavesWrappedAndSourceNull",
     [] {
         // Built by hand because makeProgram would call setSource, and this side must have no
         // source at all.
         auto oldObj = std::make_unique<schema::StoredFunction>();
         oldObj->setQualifiedName(QualifiedName(Identifier(L"A"), Identifier(L"P")));
         // Owner and name agree and the source cannot be compared, so the valid state is the one
         // difference that yields the delta.
         oldObj->setValid(false);
         auto newObj = makeProgram<schema::StoredFunction>(L"A", kBody);
         CompareOptions co;
         co.setProcedureSource(true);
         co.setProcedureValidStatus(true);
         auto options = makeOptions(co);
         auto result = ProcDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const ProcDelta&>(*result);
         EXPECT_TRUE(delta.getDefinitionDelta()->getValidDiffers().isTrue());
         EXPECT_TRUE(delta.getDefinitionWrappedDiffers().isNull());
         EXPECT_TRUE(delta.getDefinitionSourceDiffers().isNull());
     }},
    {"procedureSourceOffComparesNoDefinitionNorValidState",
     [] {
         auto oldObj = makeProgram<schema::StoredFunction>(L"A", kBody);
         // Source, valid state and owner all differ, but only the owner may be reported. The valid
         // status option is on and still has no effect, because the definition it belongs to is
         // not compared while the source option is off.
         auto newObj = makeProgram<schema::StoredFunction>(L"B", L"BEGIN\n  RETURN 1;\nEND;\n");
         newObj->setValid(false);
         CompareOptions co;
         co.setProcedureValidStatus(true);
         auto options = makeOptions(co);
         auto result = ProcDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const ProcDelta&>(*result);
         EXPECT_TRUE(delta.getOwnerDiffers().isTrue());
         EXPECT_FALSE(delta.getNameDiffers().isTrue());
         EXPECT_EQ(delta.getDefinitionState(), delta::DeltaState::NotCompared);
         EXPECT_EQ(delta.getDefinitionDelta(), nullptr);
         EXPECT_TRUE(delta.getDefinitionSourceDiffers().isNull());
         // The full string is compared so that a stray definition or valid state element would
         // fail the case.
         EXPECT_EQ(written<ProcDelta>(*result, *options),
                   L"<function owner=\"A\" new-owner=\"B\" name=\"P\" state=\"not-equal\" >\n</function>\n");
     }},
    {"mappedOwnerAndEqualDefinitionAreEquivalent",
     [] {
         auto oldObj = makeProgram<schema::StoredProcedure>(L"A", kBody);
         auto newObj = makeProgram<schema::StoredProcedure>(L"B", kBody);
         CompareOptions co;
         co.setProcedureSource(true);
         co.setProcedureValidStatus(true);
         auto options = makeOptions(co);
         // With A mapped to B the owners count as equal. Without this line the pair would differ
         // by owner, as in the case above, and compare would return a delta.
         options->addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
         EXPECT_FALSE(ProcDelta::compare(oldObj.get(), newObj.get(), *options));
     }},
    {"packageBodyOnlyInTheReference",
     [] {
         auto oldObj = makePackage(L"A", L"PACKAGE PK IS END;", nullptr);
         // Only the second object has a body, which makes the body extra. There is no counterpart
         // to compare it with, so both the body delta and the source flag stay empty although the
         // body source option is on.
         auto newObj = makePackage(L"A", L"PACKAGE PK IS END;", kBody);
         CompareOptions co;
         co.setPackageDeclInclude(true);
         co.setPackageDeclSource(true);
         co.setPackageBodyInclude(true);
         co.setPackageBodySource(true);
         auto options = makeOptions(co);
         auto result = PkgDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const PkgDelta&>(*result);
         EXPECT_EQ(delta.getSpecState(), delta::DeltaState::Equal);
         EXPECT_EQ(delta.getBodyState(), delta::DeltaState::Extra);
         EXPECT_EQ(delta.getBodyDelta(), nullptr);
         EXPECT_TRUE(delta.getBodySourceDiffers().isNull());
         EXPECT_TRUE(contains(written<PkgDelta>(*result, *options), L"<body state=\"extra\" />\n"));
     }},
    {"packageBodyOnlyInTheWorkingDatabase",
     [] {
         auto oldObj = makePackage(L"A", L"PACKAGE PK IS END;", kBody);
         auto newObj = makePackage(L"A", L"PACKAGE PK IS END;", nullptr);
         CompareOptions co;
         // Including the body is enough to notice that one side lacks it; no source option is
         // needed. The specification exists on both sides but is not included, so its state is
         // NotCompared and the XML has no element for it.
         co.setPackageBodyInclude(true);
         auto options = makeOptions(co);
         auto result = PkgDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         EXPECT_EQ(static_cast<const PkgDelta&>(*result).getSpecState(), delta::DeltaState::NotCompared);
         EXPECT_EQ(static_cast<const PkgDelta&>(*result).getBodyState(), delta::DeltaState::Absent);
         EXPECT_EQ(written<PkgDelta>(*result, *options),
                   L"<package name=\"PK\" owner=\"A\" state=\"not-equal\" >\n<body state=\"absent\" />\n</package>\n");
     }},
    {"specificationMissingOnBothSidesComparesNoGrants",
     [] {
         // Two missing specifications count as Equal, not as Absent or Extra.
         auto oldObj = makePackage(L"A", nullptr, kBody);
         // The changed body supplies the delta through which the missing grants can be checked.
         auto newObj = makePackage(L"A", nullptr, L"BEGIN\n  X;\nEND;\n");
         CompareOptions co;
         co.setPackageDeclInclude(true);
         co.setPackageBodyInclude(true);
         co.setPackageBodySource(true);
         // Grants hang on the declaration, as the getDecl()->getGrants() calls in other cases
         // show. With no declaration on either side there is nothing to compare, even with the
         // option on.
         co.setPackageGrants(true, true);
         auto options = makeOptions(co);
         auto result = PkgDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const PkgDelta&>(*result);
         EXPECT_EQ(delta.getSpecState(), delta::DeltaState::Equal);
         EXPECT_EQ(delta.getBodyState(), delta::DeltaState::NotEqual);
         EXPECT_TRUE(delta.getBodySourceDiffers().isTrue());
         EXPECT_EQ(delta.getGrantsDelta(), nullptr);
         EXPECT_FALSE(contains(written<PkgDelta>(*result, *options), L"grants"));
     }},
    {"specificationOnlyInTheWorkingDatabaseComparesNoGrants",
     [] {
         auto oldObj = makeType(L"A", L"TYPE PK AS OBJECT (X NUMBER);", nullptr);
         // An object with neither part: the type itself exists on both sides, so the result is a
         // delta with an absent specification and not a missing type.
         auto newObj = makeType(L"A", nullptr, nullptr);
         // Gives the old side a grant that would show up as a difference if grants were compared
         // against the missing specification.
         ModelBuilder::grant(oldObj->getDecl()->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"EXECUTE");
         CompareOptions co;
         co.setUdtDeclInclude(true);
         co.setUdtGrants(true, false);
         auto options = makeOptions(co);
         auto result = UDTDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const UDTDelta&>(*result);
         EXPECT_EQ(delta.getSpecState(), delta::DeltaState::Absent);
         EXPECT_EQ(delta.getGrantsDelta(), nullptr);
         EXPECT_EQ(written<UDTDelta>(*result, *options),
                   L"<udt name=\"PK\" owner=\"A\" state=\"not-equal\" >\n<specification state=\"absent\" />\n</udt>\n");
     }},
    {"typeGrantsAreTheSpecificationsGrants",
     [] {
         auto oldObj = makeType(L"A", L"TYPE PK AS OBJECT (X NUMBER);", nullptr);
         auto newObj = makeType(L"A", L"TYPE PK AS OBJECT (X NUMBER);", nullptr);
         ModelBuilder::grant(newObj->getDecl()->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"EXECUTE");
         CompareOptions co;
         // Only the grants are switched on. They are compared although the specification is not
         // included, so the two options work independently.
         co.setUdtGrants(true, false);
         auto options = makeOptions(co);
         auto result = UDTDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const UDTDelta&>(*result);
         EXPECT_EQ(delta.getSpecState(), delta::DeltaState::NotCompared);
         // Asserted and not merely expected, because the next line dereferences the pointer.
         ASSERT_NE(delta.getGrantsDelta(), nullptr);
         // The one grant was given to the new side alone, so it counts as extra.
         EXPECT_EQ(delta.getGrantsDelta()->getExtraGrants().size(), 1u);
     }},
    {"validStatusOfTheBodyFollowsItsOwnOption",
     [] {
         auto oldObj = makeType(L"A", L"TYPE PK AS OBJECT (X NUMBER);", kBody);
         auto newObj = makeType(L"A", L"TYPE PK AS OBJECT (X NUMBER);", kBody);
         // Both parts of the new type are made invalid, but only the body's valid status option is
         // on. The specification must therefore stay Equal while the body becomes NotEqual.
         newObj->getDecl()->setValid(false);
         newObj->getBody()->setValid(false);
         CompareOptions co;
         co.setUdtDeclInclude(true);
         co.setUdtBodyInclude(true);
         co.setUdtBodyValidStatus(true);
         auto options = makeOptions(co);
         auto result = UDTDelta::compare(oldObj.get(), newObj.get(), *options);
         ASSERT_TRUE(result);
         const auto& delta = static_cast<const UDTDelta&>(*result);
         EXPECT_EQ(delta.getSpecState(), delta::DeltaState::Equal);
         EXPECT_EQ(delta.getBodyState(), delta::DeltaState::NotEqual);
         EXPECT_TRUE(delta.getBodyDelta()->getValidDiffers().isTrue());
         // No source option is set for the specification, so its wrapped flag is null even though
         // its state is Equal.
         EXPECT_TRUE(delta.getSpecWrappedDiffers().isNull());
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoredProgramGatingTest, ::testing::ValuesIn(kGatingCases),
                         [](const ::testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

// ---- Sources that differ only at their ends are equal in every code-compare mode.

struct ModeCase {
    const char* name;
    int mode;
};

// Each parameter is a code-compare mode, and both tests of equality run under it.
class SourceEndsTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SourceEndsTest, blanksAroundTheSourceMakeNoDifference)
{
    auto oldProc = makeProgram<schema::StoredProcedure>(L"A", kBody);
    // Blanks are added only before BEGIN and after the last END; the line between them keeps its
    // two leading spaces. A difference inside the text would not test what is meant here.
    auto newProc = makeProgram<schema::StoredProcedure>(L"A", L"\n  BEGIN\n  NULL;\nEND;  \n\n\t");
    auto oldPkg = makePackage(L"A", L"PACKAGE PK IS END;", kBody);
    // The specification and the body both get blanks at their ends, so a package is equivalent
    // only if each part is trimmed on its own.
    auto newPkg = makePackage(L"A", L" PACKAGE PK IS END;\n", L"\n\nBEGIN\n  NULL;\nEND;");
    CompareOptions co;
    co.setCodeCompareMode(GetParam().mode);
    co.setProcedureSource(true);
    co.setPackageDeclInclude(true);
    co.setPackageDeclSource(true);
    co.setPackageBodyInclude(true);
    co.setPackageBodySource(true);
    auto options = makeOptions(co);
    // No delta at all is expected, which is stricter than a source flag that is false.
    EXPECT_FALSE(ProcDelta::compare(oldProc.get(), newProc.get(), *options));
    EXPECT_FALSE(PkgDelta::compare(oldPkg.get(), newPkg.get(), *options));
}

INSTANTIATE_TEST_SUITE_P(Modes, SourceEndsTest,
                         ::testing::Values(ModeCase{"exact", 0}, ModeCase{"inExact", 1}, ModeCase{"sqlSyntax", 2}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// ---- Writers.

TEST(StoredProgramDeltaWriter, equivalentPackageIsAnEmptyElementAndEquivalentTypeNothing)
{
    auto pkg = makePackage(L"A", L"PACKAGE PK IS END;", nullptr);
    auto type = makeType(L"A", L"TYPE PK AS OBJECT (X NUMBER);", nullptr);
    // Default options are enough, since no comparison runs through them.
    DeltaOptions options;
    std::wostringstream out;
    // The deltas are constructed directly, with the same object on both sides, because compare
    // returns nothing for an equivalent pair and there would be no delta to write. Level 1 with
    // step 2 gives the two leading spaces in the expected text.
    PkgDelta(pkg.get(), pkg.get()).writeXml(out, 1, 2, &options, true);
    // Writes to the same stream as the package, so anything the type produced would appear after
    // the package element and fail the check.
    UDTDelta(type.get(), type.get()).writeXml(out, 1, 2, &options, true);
    EXPECT_EQ(out.str(), L"  <package/>\n");
}

TEST(StoredProgramDeltaWriter, functionWithChangedSource)
{
    auto oldObj = makeProgram<schema::StoredFunction>(L"A", L"FUNCTION P RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;\n");
    // Only the third line differs, RETURN 1 against RETURN 2. The valid state and the grants are
    // compared as well but are the same on both sides.
    auto newObj = makeProgram<schema::StoredFunction>(L"A", L"FUNCTION P RETURN NUMBER IS\nBEGIN\n  RETURN 2;\nEND;\n");
    CompareOptions co;
    co.setProcedureSource(true);
    co.setProcedureValidStatus(true);
    co.setProcedureGrants(true, false);
    auto options = makeOptions(co);
    auto result = ProcDelta::compare(oldObj.get(), newObj.get(), *options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const ProcDelta&>(*result).writeXml(out, 1, 2, options.get(), true);
    delta::testing::expectGolden(out, "objects/function-source.xml");
}

// The sources are equal here, so the reported changes can come only from the valid state and from
// the grant that the new side alone has.
TEST(StoredProgramDeltaWriter, procedureWithValidStateAndGrants)
{
    auto oldObj = makeProgram<schema::StoredProcedure>(L"A", kBody);
    auto newObj = makeProgram<schema::StoredProcedure>(L"A", kBody);
    newObj->setValid(false);
    ModelBuilder::grant(newObj->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"EXECUTE");
    CompareOptions co;
    co.setProcedureSource(true);
    co.setProcedureValidStatus(true);
    co.setProcedureGrants(true, false);
    auto options = makeOptions(co);
    auto result = ProcDelta::compare(oldObj.get(), newObj.get(), *options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const ProcDelta&>(*result).writeXml(out, 1, 2, options.get(), true);
    delta::testing::expectGolden(out, "objects/procedure-valid-grants.xml");
}

TEST(StoredProgramDeltaWriter, wrappedProcedureTakesItsChunksFromTheExactEngine)
{
    // The run ignores blank runs, so only the exact engine sees the second line change.
    auto oldObj = makeProgram<schema::StoredProcedure>(L"A", L"");
    auto newObj = makeProgram<schema::StoredProcedure>(L"A", L"");
    // Both sides are marked wrapped, so unlike a pair wrapped on one side only, their texts are
    // compared. The new text adds two blanks after a000000 and a second blank between b2 and 3.
    oldObj->setSource(L"wrapped\na000000\nb2 3\n", true);
    newObj->setSource(L"wrapped\na000000  \nb2  3\n", true);
    CompareOptions co;
    co.setCodeCompareMode(1);
    co.setCodeCompareSpaces(2);
    co.setProcedureSource(true);
    auto options = makeOptions(co);
    auto result = ProcDelta::compare(oldObj.get(), newObj.get(), *options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const ProcDelta&>(*result).writeXml(out, 1, 2, options.get(), true);
    delta::testing::expectGolden(out, "objects/procedure-wrapped.xml");
}

TEST(StoredProgramDeltaWriter, packageWithChangedBody)
{
    auto oldObj = makePackage(L"A", L"PACKAGE PK IS\nEND;\n", L"PACKAGE BODY PK IS\nBEGIN\n  NULL;\nEND;\n");
    // The third line of the body changes from NULL to an assignment, while the specifications are
    // identical.
    auto newObj = makePackage(L"A", L"PACKAGE PK IS\nEND;\n", L"PACKAGE BODY PK IS\nBEGIN\n  X := 1;\nEND;\n");
    ModelBuilder::grant(oldObj->getDecl()->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"EXECUTE");
    // Both sides get the same grant, so grants are compared and found equal, leaving the body as
    // the only difference.
    ModelBuilder::grant(newObj->getDecl()->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"EXECUTE");
    CompareOptions co;
    co.setPackageDeclInclude(true);
    co.setPackageDeclSource(true);
    co.setPackageBodyInclude(true);
    co.setPackageBodySource(true);
    co.setPackageBodyValidStatus(true);
    co.setPackageGrants(true, false);
    auto options = makeOptions(co);
    auto result = PkgDelta::compare(oldObj.get(), newObj.get(), *options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const PkgDelta&>(*result).writeXml(out, 1, 2, options.get(), true);
    delta::testing::expectGolden(out, "objects/package-body-changed.xml");
}

TEST(StoredProgramDeltaWriter, packageWhoseBodyOnlyTheReferenceHas)
{
    auto oldObj = makePackage(L"A", L"PACKAGE PK IS\nEND;\n", nullptr);
    // The owners differ on purpose. The mapping added below makes them correspond, so the extra
    // body is what keeps the packages from being equivalent.
    auto newObj = makePackage(L"B", L"PACKAGE PK IS\nEND;\n", L"PACKAGE BODY PK IS\nEND;\n");
    CompareOptions co;
    co.setPackageDeclInclude(true);
    co.setPackageDeclSource(true);
    co.setPackageBodyInclude(true);
    co.setPackageBodySource(true);
    co.setPackageGrants(true, false);
    auto options = makeOptions(co);
    options->addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    auto result = PkgDelta::compare(oldObj.get(), newObj.get(), *options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const PkgDelta&>(*result).writeXml(out, 1, 2, options.get(), true);
    delta::testing::expectGolden(out, "objects/package-body-extra.xml");
}

TEST(StoredProgramDeltaWriter, typeWithInvalidSpecificationAndChangedSource)
{
    auto oldObj = makeType(L"A", L"TYPE PK AS OBJECT (\n  X NUMBER\n);\n", kBody);
    // The second line of the specification changes its attribute type, and the specification is
    // also made invalid, so one element has to carry both differences. The bodies are equal and
    // their options are not set.
    auto newObj = makeType(L"A", L"TYPE PK AS OBJECT (\n  X VARCHAR2(10)\n);\n", kBody);
    newObj->getDecl()->setValid(false);
    CompareOptions co;
    co.setUdtDeclInclude(true);
    co.setUdtDeclSource(true);
    co.setUdtDeclValidStatus(true);
    auto options = makeOptions(co);
    auto result = UDTDelta::compare(oldObj.get(), newObj.get(), *options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const UDTDelta&>(*result).writeXml(out, 1, 2, options.get(), true);
    delta::testing::expectGolden(out, "objects/udt-declaration.xml");
}

} // namespace
} // namespace stored_program_delta_test
