/*
 * Tests the DeltaFixture that the decision and dependency tests build on. It must give exactly the
 * delta that the models call for, null for equal models, and an exception when a delta is asked
 * for that does not exist.
 */
#include "testsupport/DeltaFixture.h"
#include "delta/DatabaseDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace orvo;
using sql::Identifier;

TEST(DeltaFixtureTest, oneChangedColumnTypeGivesOneTableDeltaWithOneColumnDelta)
{
    testsupport::DeltaFixture fixture;
    auto [working, reference] = fixture.bothTables(Identifier(L"S"), Identifier(L"T"), {L"ID"});
    fixture.working().column(*working, Identifier(L"C"),
                             new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    fixture.reference().column(*reference, Identifier(L"C"),
                               new schema::NumericDataType(schema::datatype::kNumber, 12, 0, {}), true);
    ASSERT_NE(fixture.compare(), nullptr);
    // ID is the same on both sides and C goes from NUMBER(10) to NUMBER(12), so a second table or
    // column delta would mean that something equal was reported.
    ASSERT_EQ(fixture.delta().getTableDeltas().size(), 1u);
    const delta::TableDelta& table = fixture.tableDelta(Identifier(L"S"), Identifier(L"T"));
    ASSERT_EQ(table.getColumnDeltas().size(), 1u);
    EXPECT_NE(fixture.columnDelta(Identifier(L"S"), Identifier(L"T"), Identifier(L"C")).getDataTypeDelta(), nullptr);
}

TEST(DeltaFixtureTest, identicalPairGivesNoDifference)
{
    testsupport::DeltaFixture fixture;
    fixture.bothTables(Identifier(L"S"), Identifier(L"T"), {L"ID", L"V"});
    EXPECT_EQ(fixture.compare(), nullptr);
    // A compare without a difference leaves no delta to refer to, so the accessor throws.
    EXPECT_THROW(fixture.delta(), std::logic_error);
}

TEST(DeltaFixtureTest, missingDeltaNamesWhatIsMissing)
{
    testsupport::DeltaFixture fixture;
    auto [working, reference] = fixture.bothTables(Identifier(L"S"), Identifier(L"T"), {L"ID"});
    // The conditions differ so that compare has a delta to return; the lookup below then fails for
    // the index and not for want of any difference.
    fixture.working().check(*working, Identifier(L"CK"), L"ID > 0");
    fixture.reference().check(*reference, Identifier(L"CK"), L"ID > 1");
    ASSERT_NE(fixture.compare(), nullptr);
    try {
        fixture.indexDelta(Identifier(L"S"), Identifier(L"T"), Identifier(L"IX"));
        FAIL() << "found";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "no delta for index S.T.IX");
    }
}

} // namespace
