// The revokes and grants of objects altered in place, through the Oracle 9.2 generator (whose statements
// show the grant option), and the grant writer's empty collection.
#include "OracleScript.h"
#include "ScriptBody.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlPrivColl.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "schema/Library.h"
#include "schema/ObjGrants.h"
#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace grant_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// Read by the parameterised test, which looks up its text, and by the check that no text is left
// unused.
const char kGoldens[] = "grant_sections.txt";
// Owns the objects on both sides and stands in as grantor where a grant names none.
const Identifier kApp(L"APP");
const Identifier kDev(L"DEV");

/// One grant; an empty grantor is the owner.
struct Grant {
    Grant(const wchar_t* to, const wchar_t* what, bool withGrantOption = false, const wchar_t* by = L"")
        : grantee(to), privilege(what), grantOption(withGrantOption), grantor(by)
    {
    }

    // The strings are kept as pointers and not copied, so pass literals or text that outlives the
    // grant.
    const wchar_t* grantee;
    const wchar_t* privilege;
    bool grantOption;
    const wchar_t* grantor;
};
using Grants = std::vector<Grant>;

void addGrants(schema::ObjGrants& grants, const Identifier& owner, const Grants& list)
{
    // With owner APP, {CLERK, SELECT} becomes a grant by APP, while a grant whose last field is
    // DEV is recorded as made by DEV.
    for (const Grant& grant : list)
        ModelBuilder::grant(grants, *grant.grantor != L'\0' ? Identifier(grant.grantor) : owner,
                            Identifier(grant.grantee), grant.privilege, grant.grantOption);
}

/// The grants of one object of each model; `make` creates it in a database and returns its grants.
using Maker = std::function<schema::ObjGrants&(DeltaFixture&, bool working)>;

// Builds the same object in both models and gives each its own list. The equal name and content
// leave the grants as the only difference, so the object is altered in place and not created or
// dropped.
void bothSides(DeltaFixture& fixture, const Maker& make, const Grants& working, const Grants& reference)
{
    addGrants(make(fixture, true), kApp, working);
    addGrants(make(fixture, false), kApp, reference);
}

schema::Database& side(DeltaFixture& fixture, bool working)
{
    return working ? fixture.workingDatabase() : fixture.referenceDatabase();
}

// The returned maker copies only the pointer to the name, so the name must outlive it; the
// literals used here do. The same holds for the makers below.
Maker library(const wchar_t* name)
{
    return [=](DeltaFixture& f, bool working) -> schema::ObjGrants& {
        schema::Library* made = side(f, working).createLibrary(kApp, Identifier(name));
        // Both sides get the same attributes, so that the library itself shows no difference.
        made->setDynamic(true);
        made->setFileName(L"/usr/lib/libext.so");
        made->setValid(true);
        return made->getGrants();
    };
}

Maker procedure(const wchar_t* name)
{
    return [=](DeltaFixture& f, bool working) -> schema::ObjGrants& {
        schema::StoredProcedure* made = side(f, working).createProcedure(kApp, Identifier(name));
        made->setSource(L"PROCEDURE " + std::wstring(name) + L" IS BEGIN NULL; END;", false);
        return made->getGrants();
    };
}

Maker package(const wchar_t* name)
{
    return [=](DeltaFixture& f, bool working) -> schema::ObjGrants& {
        schema::StoredPackage* made = side(f, working).createPackage(kApp, Identifier(name));
        // A package's grants are those of its declaration, so the declaration has to be set before
        // they can be reached.
        made->setDecl(new schema::PackageDecl());
        made->getDecl()->setSource(L"PACKAGE " + std::wstring(name) + L" IS END;", false);
        return made->getDecl()->getGrants();
    };
}

Maker type(const wchar_t* name)
{
    return [=](DeltaFixture& f, bool working) -> schema::ObjGrants& {
        schema::UDT* made = side(f, working).createUDT(kApp, Identifier(name));
        // As with packages, the grants hang on the declaration, which must exist first.
        made->setDecl(new schema::UDTDecl());
        made->getDecl()->setSource(L"TYPE " + std::wstring(name) + L" AS OBJECT (N NUMBER);", false);
        return made->getDecl()->getGrants();
    };
}

Maker view(const wchar_t* name)
{
    return [=](DeltaFixture& f, bool working) -> schema::ObjGrants& {
        ModelBuilder& builder = working ? f.working() : f.reference();
        return builder.view(kApp, Identifier(name), L"SELECT 1 ID FROM DUAL", {L"ID"}).getGrants();
    };
}

/// A table of the columns ID, A and B; the grants are the table's own.
Maker table(const wchar_t* name)
{
    return [=](DeltaFixture& f, bool working) -> schema::ObjGrants& {
        ModelBuilder& builder = working ? f.working() : f.reference();
        return builder.table(kApp, Identifier(name), {L"ID", L"A", L"B"}).getGrants();
    };
}

// The table and its column must already be in the working model, as neither lookup is checked;
// call it after bothSides has built them.
schema::ObjGrants& workingColumnGrants(DeltaFixture& f, const wchar_t* table, const wchar_t* column)
{
    schema::Table* found = f.workingDatabase().findTable(kApp, Identifier(table));
    // The table hands its columns out read-only; the test adds grants to one it built.
    return const_cast<schema::TableColumn*>(found->getColumn(Identifier(column)))->getGrants();
}

struct GrantCase {
    // Selects the golden text under "body." plus this name and also names the test, so it has to
    // be unique and a valid test name.
    std::string name;
    // Fills both models of a fixture in which the schema APP already exists.
    std::function<void(DeltaFixture&)> build;
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter; otherwise it
// would show the raw bytes of the struct.
void PrintTo(const GrantCase& c, std::ostream* out)
{
    *out << c.name;
}

const Grants kClerkExecutes{{L"CLERK", L"EXECUTE"}};
// Differs from the list above only in the grant option, so comparing the two isolates its
// withdrawal.
const Grants kClerkExecutesWithGrantOption{{L"CLERK", L"EXECUTE", true}};

// The single list of cases: it feeds the instantiation and the check for unused golden texts, so a
// case added here reaches both.
std::vector<GrantCase> grantCases()
{
    return {
        {"addedPrivilegesOnly",
         [](DeltaFixture& f) {
             // CLERK has the privilege on both sides, which leaves AUDITOR's grant as the only
             // change.
             bothSides(f, library(L"LIB"), kClerkExecutes, {{L"CLERK", L"EXECUTE"}, {L"AUDITOR", L"EXECUTE"}});
             bothSides(f, table(L"T"), {}, {{L"AUDITOR", L"SELECT"}});
         }},
        {"withdrawnGrantOption",
         [](DeltaFixture& f) {
             // Runs the same change through four kinds of object that take EXECUTE; the view needs
             // a line of its own because its privilege is SELECT.
             for (const Maker& make : {library(L"LIB"), procedure(L"PROC"), package(L"PKG"), type(L"T_ADDR")})
                 bothSides(f, make, kClerkExecutesWithGrantOption, kClerkExecutes);
             bothSides(f, view(L"V"), {{L"CLERK", L"SELECT", true}}, {{L"CLERK", L"SELECT"}});
         }},
        {"columnUpdates",
         [](DeltaFixture& f) {
             // T1 loses two column UPDATE grants; T2 also loses the table-level one.
             bothSides(f, table(L"T1"), {}, {});
             // The table-level UPDATE of CLERK exists in the working model only, beside the column
             // grants added below.
             bothSides(f, table(L"T2"), {{L"CLERK", L"UPDATE"}}, {});
             for (const wchar_t* name : {L"T1", L"T2"}) {
                 // Only the working columns get grants, so the reference lacks them and they are
                 // due to be revoked. The tables were built just before, as the lookup needs.
                 for (const wchar_t* column : {L"A", L"B"})
                     addGrants(workingColumnGrants(f, name, column), kApp, {{L"CLERK", L"UPDATE"}});
             }
         }},
        {"twoGrantors",
         [](DeltaFixture& f) {
             // DEV keeps its grant option on both sides. CLERK's grant by DEV and OPS's grant by
             // APP are gone in the reference, while AUDITOR's grant by DEV is new, so the changes
             // belong to two grantors.
             bothSides(f, package(L"PKG"),
                       {{L"DEV", L"EXECUTE", true}, {L"CLERK", L"EXECUTE", false, L"DEV"}, {L"OPS", L"EXECUTE"}},
                       {{L"DEV", L"EXECUTE", true}, {L"AUDITOR", L"EXECUTE", false, L"DEV"}});
         }},
    };
}

class GrantSectionTest : public ::testing::TestWithParam<GrantCase> {};

TEST_P(GrantSectionTest, bodyMatchesItsGoldenAndPassesTheChecker)
{
    DeltaFixture fixture;
    // Prepares the fixture for grants before the script is made, as the comparison happens later,
    // inside oracleSyncScript.
    orvo::sync::testing::compareGrants(fixture);
    fixture.working().schema(kApp);
    fixture.reference().schema(kApp);
    GetParam().build(fixture);
    const std::wstring body =
        orvo::sync::testing::scriptBody(orvo::sync::testing::oracleSyncScript(fixture, delta::SyncAnalysisOptions()));
    const auto golden = testsupport::readCaseTable(kGoldens);
    const auto found = golden.find("body." + GetParam().name);
    // Fatal, because found is dereferenced next. It catches a case without a golden text;
    // everyGoldenCaseIsRun catches the reverse.
    ASSERT_NE(found, golden.end()) << "no golden text for " << GetParam().name;
    EXPECT_EQ(transcode::toUtf8Lenient(body), found->second);
    // A check that does not depend on the golden text, so a wrongly recorded golden cannot hide
    // what it reports.
    EXPECT_EQ(orvo::sync::testing::frameProblems(body), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GrantSectionTest, ::testing::ValuesIn(grantCases()),
                         [](const auto& info) { return info.param.name; });

TEST(GrantSectionTest, everyGoldenCaseIsRun)
{
    const std::vector<GrantCase> cases = grantCases();
    for (const auto& [name, text] : testsupport::readCaseTable(kGoldens)) {
        // Keys are compared with their "body." prefix, so a golden entry under any other prefix
        // fails here too.
        bool listed = false;
        for (const GrantCase& c : cases)
            listed = listed || "body." + c.name == name;
        EXPECT_TRUE(listed) << "golden case not run: " << name;
    }
}

TEST(GrantSectionTest, anEmptyCollectionWritesNothingAndLeavesTheMappingAsItWas)
{
    // The reference schema REF_APP is the working APP.
    const Identifier referenceApp(L"REF_APP");
    DeltaFixture fixture;
    // Both models name the schema differently, so a script for the working side has to turn
    // REF_APP into APP.
    fixture.mapSchema(kApp, referenceApp);
    fixture.working().schema(kApp);
    fixture.reference().schema(referenceApp);
    // The table exists only in the working model and the library only in the reference, so the two
    // sides differ and compare has a delta to return.
    fixture.working().table(kApp, Identifier(L"ONLY_WORKING"), {L"ID"});
    schema::Library* reference = fixture.referenceDatabase().createLibrary(referenceApp, Identifier(L"LIB"));
    addGrants(reference->getGrants(), referenceApp, kClerkExecutes);
    const delta::DatabaseDelta* result = fixture.compare();
    ASSERT_NE(result, nullptr);
    std::wostringstream log;
    delta::DbBrenix analysis(
        log, 2, *result, fixture.deltaOptions(), fixture.deltaOptions().getSchemaMappings(),
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper),
        delta::SyncAnalysisOptions());
    schema::DdlGenerator& generator = analysis.generator();

    std::wostringstream out;
    // Cleared first, so that a mapping found afterwards can only have been set by the writer. With
    // an empty collection it must still be null.
    generator.setIdentMap(nullptr);
    analysis.writeObjectGrants(out, schema::DdlPrivColl());
    EXPECT_EQ(out.str(), L"");
    EXPECT_EQ(generator.getIdentMap(), nullptr);

    // A grant connects to its grantor through the mapping.
    analysis.writeObjectGrants(out, schema::DdlPrivColl::build(reference->getGrants()));
    // The same mapping object as in the options, not just an equal one, since pointers are
    // compared.
    EXPECT_EQ(generator.getIdentMap(), fixture.deltaOptions().getSchemaMappings());
    // Searching backwards from position 0 finds the text only at the very start. The stream was
    // still empty after the first call, so this is where the second begins: the grantor REF_APP
    // connects as APP.
    EXPECT_EQ(out.str().rfind(L"SET define ON\nCONNECT APP/", 0), 0u) << out.str();
    EXPECT_NE(out.str().find(L"GRANT EXECUTE ON LIB TO CLERK"), std::wstring::npos) << out.str();
}

} // namespace
} // namespace grant_section_test
