// The pages of functions, procedures, packages and types, as golden row dumps.
#include "PropertyPageHarness.h"

#include "compare_ui/NavNode.h"
#include "compare_ui/PropertyGridModel.h"
#include "compare_ui/PropertyPageBuilder.h"
#include "delta/PUDelta.h"
#include "schema/Database.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;

// Owner of every unit made here, and the second caption of each path.
const Identifier kApp(L"APP");

// Each case calls this before it creates a unit, as the units are created straight in the
// databases and not through a builder that adds a schema.
void schemas(DeltaFixture& f)
{
    f.working().schema(kApp);
    f.reference().schema(kApp);
}

/// APP.PKG with a specification and, when asked, a body of the given sources.
schema::StoredPackage& package(schema::Database& database, const wchar_t* spec, const wchar_t* body)
{
    // Used for one side at a time, so a case states the sources of the two sides next to each
    // other. The name PKG is fixed because the package cases all select it.
    schema::StoredPackage& made = *database.createPackage(kApp, Identifier(L"PKG"));
    // The new specification is handed over as a raw pointer and is reached only through getDecl()
    // afterwards. It has to be set before the lines below can fill it.
    made.setDecl(new schema::PackageDecl());
    made.getDecl()->setSource(spec, false);
    // Both parts start out valid, so a case that wants an invalid one has to change it afterwards.
    made.getDecl()->setValid(true);
    // Null means that the package has no body at all, which is not the same as a body with an
    // empty source.
    if (body != nullptr) {
        made.setBody(new schema::PackageBody());
        made.getBody()->setSource(body, false);
        made.getBody()->setValid(true);
    }
    // Returned by reference so that a case can go on changing the package, as the one with the
    // valid status off does with its body.
    return made;
}

std::vector<PageCase> programUnitCases()
{
    std::vector<PageCase> cases{
        {"package_body_only_in_the_reference",
         "program_units.txt",
         [](DeltaFixture& f) {
             // The specifications are equal and valid on both sides, so the body that exists only
             // in the reference is the whole difference.
             schemas(f);
             package(f.workingDatabase(), L"PACKAGE PKG IS END;", nullptr);
             package(f.referenceDatabase(), L"PACKAGE PKG IS END;", L"PACKAGE BODY PKG IS END;");
         },
         {L"Packages", L"APP", L"PKG"},
         DetailPageOp::PackageProperties},
        // A specification that is not equal: the delta's rows, equal ones only with pfShowEquivalentProperties.
        {"specification_differs_only_in_its_source",
         "program_units.txt",
         [](DeltaFixture& f) {
             // The variable X becomes Y in the specification while the bodies stay equal, so one
             // page covers a changed part and an unchanged one.
             schemas(f);
             package(f.workingDatabase(), L"PACKAGE PKG IS X NUMBER; END;", L"PACKAGE BODY PKG IS END;");
             package(f.referenceDatabase(), L"PACKAGE PKG IS Y NUMBER; END;", L"PACKAGE BODY PKG IS END;");
         },
         {L"Packages", L"APP", L"PKG"},
         DetailPageOp::PackageProperties},
        // The valid status is then compared neither for the delta nor for the equal body's rows.
        {"specification_source_differs_valid_status_off",
         "program_units.txt",
         [](DeltaFixture& f) {
             // Both parts have an option of their own. The reference body is made invalid below,
             // and with its option off this does not make the bodies differ.
             f.compareOptions().setPackageDeclValidStatus(false);
             f.compareOptions().setPackageBodyValidStatus(false);
             schemas(f);
             package(f.workingDatabase(), L"PACKAGE PKG IS X NUMBER; END;", L"PACKAGE BODY PKG IS END;");
             package(f.referenceDatabase(), L"PACKAGE PKG IS Y NUMBER; END;", L"PACKAGE BODY PKG IS END;")
                 .getBody()
                 ->setValid(false);
         },
         {L"Packages", L"APP", L"PKG"},
         DetailPageOp::PackageProperties},
        {"procedure_definition_not_compared",
         "program_units.txt",
         [](DeltaFixture& f) {
             // Leaves the source out of the comparison. It is the same on both sides anyway, so
             // the case is about how a definition that was not compared is shown.
             f.compareOptions().setProcedureSource(false);
             // Set for the sake of the grant below, which is what makes the procedures differ.
             f.compareOptions().setProcedureGrants(true, false);
             schemas(f);
             f.workingDatabase()
                 .createProcedure(kApp, Identifier(L"P"))
                 ->setSource(L"PROCEDURE P IS BEGIN NULL; END;", false);
             schema::StoredProcedure& reference = *f.referenceDatabase().createProcedure(kApp, Identifier(L"P"));
             reference.setSource(L"PROCEDURE P IS BEGIN NULL; END;", false);
             // EXECUTE is granted to CLERK on the reference side only. Without it the two
             // procedures would have nothing to tell them apart.
             testsupport::ModelBuilder::grant(reference.getGrants(), kApp, Identifier(L"CLERK"), L"EXECUTE");
         },
         {L"Procedures", L"APP", L"P"},
         DetailPageOp::ProcedureProperties},
        {"procedure_wrapped_on_one_side",
         "program_units.txt",
         [](DeltaFixture& f) {
             schemas(f);
             // The last argument marks the source as wrapped. The other side has plain text with
             // false, so both the flag and the text differ.
             f.workingDatabase().createProcedure(kApp, Identifier(L"P"))->setSource(L"PROCEDURE P wrapped\na000", true);
             f.referenceDatabase()
                 .createProcedure(kApp, Identifier(L"P"))
                 ->setSource(L"PROCEDURE P IS BEGIN NULL; END;", false);
         },
         {L"Procedures", L"APP", L"P"},
         DetailPageOp::ProcedureProperties},
        // Equal because the valid status was not compared; its page still shows the status.
        {"equal_function_whose_valid_status_differs",
         "program_units.txt",
         [](DeltaFixture& f) {
             // Has to be off for this case: otherwise the differing validity would make F a
             // changed function and not an equal one.
             f.compareOptions().setProcedureValidStatus(false);
             schemas(f);
             // Shared by both sides, so the sources are certain to be the same.
             const wchar_t* source = L"FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END;";
             schema::StoredFunction& working = *f.workingDatabase().createFunction(kApp, Identifier(L"F"));
             working.setSource(source, false);
             working.setValid(true);
             schema::StoredFunction& reference = *f.referenceDatabase().createFunction(kApp, Identifier(L"F"));
             reference.setSource(source, false);
             // The only difference between the two functions, and one that the option above keeps
             // out of the comparison.
             reference.setValid(false);
             // Something else differs, so that the comparison has a page to show.
             f.referenceDatabase().createFunction(kApp, Identifier(L"G"))->setSource(L"FUNCTION G", false);
         },
         {L"Functions", L"APP", L"F"},
         DetailPageOp::EqualProcedureProperties},
        {"type_specification_invalid",
         "program_units.txt",
         [](DeltaFixture& f) {
             schemas(f);
             // One loop fills both databases, so everything but the validity is the same on the
             // two sides.
             for (schema::Database* database : {&f.workingDatabase(), &f.referenceDatabase()}) {
                 schema::UDT& type = *database->createUDT(kApp, Identifier(L"ADDRESS_T"));
                 // The type gets a specification but no body, so the page has only one part to
                 // describe.
                 type.setDecl(new schema::UDTDecl());
                 type.getDecl()->setSource(L"TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(40))", false);
                 // True for the working database and false for the reference, so the type turns
                 // invalid from old to new.
                 type.getDecl()->setValid(database == &f.workingDatabase());
             }
         },
         {L"Types", L"APP", L"ADDRESS_T"},
         DetailPageOp::TypeProperties},
    };
    return cases;
}

// Covers functions, procedures, packages and types alike; the operation in each case says which
// page is expected.
class ProgramUnitPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(ProgramUnitPages, rowsMatchTheGolden)
{
    expectPageCaseMatchesGolden(GetParam());
}

// These cases need a full comparison and a navigator path. The test below calls the page builder
// directly instead.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramUnitPages, ::testing::ValuesIn(programUnitCases()),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// A unit delta without a true flag adds nothing, also while equal properties are shown.
TEST(ProgramUnitRows, anEquivalentDeltaAddsNoRows)
{
    // The delta gets the addresses of both specifications, so they are declared before it and
    // destroyed after it.
    schema::PackageDecl oldSpec;
    schema::PackageDecl newSpec;
    // Equal text and equal wrapped flags are what make the delta below equivalent.
    oldSpec.setSource(L"PACKAGE PKG IS END;", false);
    newSpec.setSource(L"PACKAGE PKG IS END;", false);
    const delta::PUDelta equivalent(&oldSpec, &newSpec);
    // Guards the premise. If the two specifications differed, the rows checked below would say
    // nothing about an equivalent delta.
    ASSERT_TRUE(equivalent.isEquivalent());
    // Text is measured as its length times a constant and not with a font, so the widths in the
    // expected dump are the same on every machine.
    PropertyGridModel grid([](const std::wstring& text) { return static_cast<int>(text.size()) * kPageCharWidth; });
    PropertyPageContext context;
    context.presentationFlags = kPageObjectFlags | 16;
    PropertyPageBuilder builder(grid, context);
    // Sets up the heading and the layout, so it has to come before any rows are added.
    grid.InitPropertyGrid(L"APP", L"PKG", L"Package properties", niPackage);
    builder.AddProgramUnitDeltaRows(equivalent, L"Specification");
    // The label Specification must not appear. What remains is the heading, the layout, the widths
    // and one row with empty cells, so a unit row added by mistake would show up as an extra line.
    EXPECT_EQ(dumpPropertyGrid(grid), "heading: APP | PKG | Package properties | 18\n"
                                      "layout: property\n"
                                      "widths: 20 50 75 75\n"
                                      "32 (text, equal)  |  | \n");
}

} // namespace
} // namespace orvo::test
