/*
 * Checks the order that ConstraintDeltaLess gives to constraint deltas: owner, table, constraint
 * type and then name. The same vector of pointers is sorted twice, first with the plain comparator
 * and then with one that sees the owners through a schema mapping.
 */
#include "sync/ConstraintDeltaLess.h"

#include "delta/CkDelta.h"
#include "delta/UkDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace orvo;

TEST(ConstraintDeltaLessTest, ordersByOwnerTableTypeThenName)
{
    testsupport::ModelBuilder model;
    schema::Table& bt = model.table(L"B", L"T", {L"ID"});
    schema::Table& az = model.table(L"A", L"Z", {L"ID"});
    schema::Table& at = model.table(L"A", L"T", {L"ID", L"X"});
    // By name alone A_CK would come before C1 and A_PK, so its place at the very end shows that
    // the owner is compared first.
    const delta::CkDelta bCheck(&model.check(bt, L"A_CK", L"ID > 0"), &model.check(bt, L"A_CK", L"ID > 0"));
    const delta::CkDelta zCheck(&model.check(az, L"A_CK", L"ID > 0"), &model.check(az, L"A_CK", L"ID > 0"));
    const delta::CkDelta tCheck2(&model.check(at, L"C2", L"ID > 0"), &model.check(at, L"C2", L"ID > 0"));
    const delta::CkDelta tCheck1(&model.check(at, L"C1", L"ID > 0"), &model.check(at, L"C1", L"ID > 0"));
    schema::PrimaryKey& key = model.primaryKey(at, L"A_PK", {L"ID"});
    const delta::UkDelta tKey(&key, &key);
    schema::UniqueKey& unique = model.uniqueKey(at, L"A_UK", {L"X"});
    const delta::UkDelta tUnique(&unique, &unique);

    std::vector<const delta::ConstraintDelta*> deltas{&bCheck, &tUnique, &zCheck, &tKey, &tCheck2, &tCheck1};
    std::sort(deltas.begin(), deltas.end(), delta::ConstraintDeltaLess());
    // A.T: checks (2) by name, the primary key (3), the unique key (4); then A.Z; then B.T.
    EXPECT_EQ(deltas,
              (std::vector<const delta::ConstraintDelta*>{&tCheck1, &tCheck2, &tKey, &tUnique, &zCheck, &bCheck}));

    // Through a mapping that puts A behind B.
    const IdentMap mapping{{sql::Identifier(L"A"), sql::Identifier(L"C")}};
    // The mapping turns A into C, so the owners compared are C and B. B sorts first, and bCheck
    // moves from the last place to the front.
    std::sort(deltas.begin(), deltas.end(), delta::ConstraintDeltaLess(&mapping));
    EXPECT_EQ(deltas.front(), &bCheck);
}

} // namespace
