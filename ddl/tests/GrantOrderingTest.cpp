// The privilege collection orders grants so that every grantor holds its grant option first; the grants
// pass connects as each grantor.
#include "GoldenCases.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlPrivColl.h"
#include "schema/ColumnList.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;

// Owner of both the table and the view in the fixture, and so the grantor that needs no grant
// option.
const Identifier kHr(L"HR");

// "GRANTOR>GRANTEE PRIV(COLUMN)" per entry, with "!" after the privilege for the grant option.
std::vector<std::wstring> describe(const DdlPrivColl& grants)
{
    std::vector<std::wstring> result;
    for (const DdlPrivColl::Entry& entry : grants) {
        const Priv& priv = *entry.first;
        std::wstring text =
            priv.getGrantor().toString() + L">" + priv.getGrantee().toString() + L" " + priv.getPrivTypeName();
        if (priv.hasGrantOption())
            text += L"!";
        // The second half of an entry is the column, and is null for a grant on the whole object.
        if (entry.second != nullptr)
            text += L"(" + entry.second->toString() + L")";
        result.push_back(text);
    }
    return result;
}

// The model is declared first because members are initialised in order and both references are
// obtained from it. Every test gets a new fixture, so grants never carry over.
class GrantOrdering : public testing::Test {
protected:
    testsupport::ModelBuilder model;
    Table& emp = model.table(kHr, Identifier(L"EMP"), {L"EMPNO", L"SAL"});
    View& view = model.view(kHr, Identifier(L"EMP_V"), L"select empno, sal from emp", {L"EMPNO", L"SAL"});

    static void grant(ObjGrants& grants, const wchar_t* grantor, const wchar_t* grantee, const wchar_t* privilege,
                      bool grantOption = false)
    {
        grants.addGrant(Identifier(grantor), Identifier(grantee), grantOption, Priv::getPrivTypeCode(privilege));
    }

    ObjGrants& columnGrants(const wchar_t* column)
    {
        // The cast gives null for a name that is not a column of EMP, so pass only EMPNO or SAL.
        auto* tableColumn = dynamic_cast<TableColumn*>(emp.getColumns().getColumnByName(Identifier(column)));
        return tableColumn->getGrants();
    }
};

TEST_F(GrantOrdering, objectWithoutGrantsGivesEmptyCollection)
{
    EXPECT_TRUE(DdlPrivColl().empty());
    EXPECT_TRUE(DdlPrivColl::build(emp.getGrants()).empty());
    EXPECT_TRUE(DdlPrivColl::build(emp).empty());
    EXPECT_TRUE(DdlPrivColl::build(view).empty());
}

TEST_F(GrantOrdering, ownerGrantsComeFirstInSortedOrder)
{
    ObjGrants& grants = emp.getGrants();
    grant(grants, L"ADAMS", L"ZOE", L"SELECT");
    grant(grants, L"HR", L"SCOTT", L"UPDATE");
    // An empty grantor stands for the owner: this grant is expected below as HR>SCOTT INSERT.
    grant(grants, L"", L"SCOTT", L"INSERT");
    grant(grants, L"HR", L"ADAMS", L"SELECT", true);
    grant(grants, L"HR", L"SCOTT", L"DELETE");
    // SAL is granted before EMPNO on purpose. The result is sorted by grantee, then privilege,
    // with the object grant ahead of the column grants and the columns by name.
    grant(columnGrants(L"SAL"), L"HR", L"SCOTT", L"UPDATE");
    grant(columnGrants(L"EMPNO"), L"HR", L"SCOTT", L"UPDATE");
    // ADAMS sorts before HR by name, but the owner's grants come first.
    const std::vector<std::wstring> expected = {
        L"HR>ADAMS SELECT!",       L"HR>SCOTT DELETE",      L"HR>SCOTT INSERT",  L"HR>SCOTT UPDATE",
        L"HR>SCOTT UPDATE(EMPNO)", L"HR>SCOTT UPDATE(SAL)", L"ADAMS>ZOE SELECT",
    };
    EXPECT_EQ(describe(DdlPrivColl::build(emp)), expected);
    // Building from the grants of the table alone leaves out the two column grants, so five of the
    // seven entries remain.
    EXPECT_EQ(describe(DdlPrivColl::build(grants)).size(), 5u);
}

// ALLEN>BOB sorts ahead of ZED>ALLEN but has to wait for it, since ALLEN gets the grant option
// only there. ZED in turn depends on HR>ZED, which is an owner's grant and comes first.
TEST_F(GrantOrdering, grantorFollowsTheGrantThatGaveItTheGrantOption)
{
    ObjGrants& grants = emp.getGrants();
    // A chain whose names sort against it: each move restarts the scan.
    grant(grants, L"ALLEN", L"BOB", L"SELECT");
    grant(grants, L"ZED", L"ALLEN", L"SELECT", true);
    grant(grants, L"HR", L"ZED", L"SELECT", true);
    const std::vector<std::wstring> expected = {L"HR>ZED SELECT!", L"ZED>ALLEN SELECT!", L"ALLEN>BOB SELECT"};
    EXPECT_EQ(describe(DdlPrivColl::build(grants)), expected);
}

// Grants whose grantor never gets a matching grant option are kept, not dropped. They follow the
// placed ones in sorted order, here ADAMS, BLAKE, KING. The option counts per privilege: KING may
// pass on SELECT, so KING>JONES is placed, while KING>CLARK UPDATE is not.
TEST_F(GrantOrdering, grantThatCanNeverBePlacedComesLast)
{
    ObjGrants& grants = emp.getGrants();
    grant(grants, L"BLAKE", L"CLARK", L"SELECT"); // BLAKE holds SELECT without grant option
    grant(grants, L"ADAMS", L"CLARK", L"SELECT"); // nobody granted ADAMS anything
    grant(grants, L"KING", L"CLARK", L"UPDATE");  // KING holds SELECT, not UPDATE, with grant option
    grant(grants, L"KING", L"JONES", L"SELECT");
    grant(grants, L"HR", L"BLAKE", L"SELECT");
    grant(grants, L"HR", L"KING", L"SELECT", true);
    const std::vector<std::wstring> expected = {
        L"HR>BLAKE SELECT",    L"HR>KING SELECT!",    L"KING>JONES SELECT",
        L"ADAMS>CLARK SELECT", L"BLAKE>CLARK SELECT", L"KING>CLARK UPDATE",
    };
    EXPECT_EQ(describe(DdlPrivColl::build(grants)), expected);
}

// A grant option on the whole object covers its columns, so BLAKE may grant UPDATE on SAL. An
// option on one column covers that column alone, so of KING's three grants only the one on EMPNO
// is placed. The other two end the list, ADAMS before CLARK.
TEST_F(GrantOrdering, columnGrantFollowsObjectGrantButNotTheOtherWayRound)
{
    grant(emp.getGrants(), L"HR", L"BLAKE", L"UPDATE", true);
    grant(columnGrants(L"SAL"), L"BLAKE", L"CLARK", L"UPDATE");
    grant(columnGrants(L"EMPNO"), L"HR", L"KING", L"UPDATE", true);
    grant(emp.getGrants(), L"KING", L"CLARK", L"UPDATE");
    grant(columnGrants(L"SAL"), L"KING", L"ADAMS", L"UPDATE");
    grant(columnGrants(L"EMPNO"), L"KING", L"JONES", L"UPDATE");
    // KING holds the grant option on EMPNO only: its object grant and its SAL grant cannot be placed.
    const std::vector<std::wstring> expected = {
        L"HR>BLAKE UPDATE!",         L"HR>KING UPDATE!(EMPNO)", L"BLAKE>CLARK UPDATE(SAL)",
        L"KING>JONES UPDATE(EMPNO)", L"KING>ADAMS UPDATE(SAL)", L"KING>CLARK UPDATE",
    };
    EXPECT_EQ(describe(DdlPrivColl::build(emp)), expected);
}

TEST_F(GrantOrdering, collectsColumnGrantsOfTablesAndViews)
{
    grant(columnGrants(L"SAL"), L"HR", L"SCOTT", L"UPDATE");
    EXPECT_EQ(describe(DdlPrivColl::build(emp)), std::vector<std::wstring>{L"HR>SCOTT UPDATE(SAL)"});

    grant(view.getGrants(), L"HR", L"SCOTT", L"SELECT");
    // Columns are numbered from 1, so 2 is SAL. The lookup returns a pointer to const, which the
    // cast lifts so that the test can add a grant.
    auto* column = const_cast<ViewColumn*>(view.getColumn(2));
    grant(column->getGrants(), L"HR", L"SCOTT", L"UPDATE");
    const std::vector<std::wstring> expected = {L"HR>SCOTT SELECT", L"HR>SCOTT UPDATE(SAL)"};
    EXPECT_EQ(describe(DdlPrivColl::build(view)), expected);
}

// Collects the schemas passed to recordConnect(), in call order.
struct Connects {
    std::vector<std::wstring> schemas;
};

// Connect callback for writeGrantsDdl(). The context is the pointer given as that function's last
// argument and must point to a Connects. The line written here becomes part of the output that is
// compared with the golden text.
void recordConnect(std::wostream& out, const Identifier& schema, void* context)
{
    static_cast<Connects*>(context)->schemas.push_back(schema.toString());
    out << L"-- connect " << schema << L"\n";
}

TEST_F(GrantOrdering, grantsPassConnectsAsEachGrantor)
{
    ObjGrants& grants = emp.getGrants();
    grant(grants, L"HR", L"BLAKE", L"SELECT", true);
    grant(grants, L"HR", L"KING", L"SELECT", true);
    grant(grants, L"BLAKE", L"CLARK", L"SELECT");
    grant(grants, L"BLAKE", L"JONES", L"SELECT");
    grant(grants, L"KING", L"ADAMS", L"SELECT");
    grant(columnGrants(L"SAL"), L"HR", L"SCOTT", L"UPDATE");
    // Only BLAKE is renamed, so the second case shows a mapped grantor next to unmapped ones.
    const IdentMap map{{Identifier(L"BLAKE"), Identifier(L"BLAKE_T")}};
    const DdlPrivColl collection = DdlPrivColl::build(emp);

    // Shared by both cases, so the list checked at the end depends on the order in which they run.
    Connects connects;
    // The lambdas capture by reference, which holds because expectCaseTable() runs them before
    // this test returns.
    const auto writeAll = [&](DdlGenerator& g, std::wostream& out) {
        writeGrantsDdl(out, g, collection, DdlContentSwitchSchema, recordConnect, &connects);
        out << L"-- no switching\n";
        // Without DdlContentSwitchSchema the callback is passed but not called, so this pass adds
        // nothing to the recorded schemas.
        writeGrantsDdl(out, g, collection, DdlContentGrants, recordConnect, &connects);
    };
    const std::vector<golden::DdlCase> cases = {
        {"connect-per-grantor", L"ORACLE", L"9.2.0", 1, 2, writeAll},
        {"connect-per-mapped-grantor", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setIdentMap(&map);
             // With no callback the pass still moves the generator's current schema, which ends at
             // KING, the last grantor. Nothing is recorded, so the schemas of this case come from
             // the second pass alone.
             writeGrantsDdl(out, g, collection, DdlContentSwitchSchema, nullptr, nullptr);
             EXPECT_EQ(g.getCurrentSchema(), Identifier(L"KING"));
             // The same collection again: the switch back to the owner comes first.
             writeGrantsDdl(out, g, collection, DdlContentSwitchSchema, recordConnect, &connects);
         }},
    };
    golden::expectCaseTable("grant_ordering.txt", cases);
    // Consecutive grants by one grantor connect once; the owner after another grantor connects again.
    const std::vector<std::wstring> expected = {L"HR", L"BLAKE", L"KING", L"HR", L"BLAKE_T", L"KING"};
    EXPECT_EQ(connects.schemas, expected);
}

// With no grants there is no grantor to connect as, so even with the switch requested the callback
// is not called and the current schema stays empty.
TEST_F(GrantOrdering, emptyCollectionWritesNothingNotEvenASwitch)
{
    std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 2), L"ORACLE", L"9.2.0", nullptr));
    Connects connects;
    std::wostringstream out;
    writeGrantsDdl(out, *g, DdlPrivColl::build(emp), DdlContentSwitchSchema | DdlContentGrants, recordConnect,
                   &connects);
    EXPECT_EQ(out.str(), L"");
    EXPECT_TRUE(connects.schemas.empty());
    EXPECT_EQ(g->getCurrentSchema(), Identifier());
}

} // namespace
} // namespace orvo::schema
