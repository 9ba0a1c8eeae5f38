/*
 * Pins down two comparators used as std::sort predicates. Schema objects sort by owner and then
 * name, whether or not an identifier map is passed in; constraints sort by name, without regard to
 * the table they belong to. Each test builds its objects in a ModelBuilder, sorts pointers to them
 * and compares the resulting order.
 */
#include "schema/CheckConstraint.h"
#include "schema/ConstraintNameLess.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Table.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;

std::vector<std::wstring> names(const std::vector<const Table*>& tables)
{
    std::vector<std::wstring> result;
    for (const Table* table : tables)
        result.push_back(table->getSchemaName() + L"." + table->getName());
    return result;
}

TEST(NameLessTest, objectsByOwnerThenNameAndMappingUnused)
{
    testsupport::ModelBuilder model;
    const Table& bA = model.table(L"B", L"A", {L"ID"});
    const Table& aZ = model.table(L"A", L"Z", {L"ID"});
    const Table& aB = model.table(L"A", L"B", {L"ID"});
    // Lower-case a belongs after Z, which shows that names compare by character code and not
    // alphabetically without case.
    const Table& lower = model.table(L"A", L"a", {L"ID"});
    // Maps A behind B: were the mapping used, A's tables would sort last.
    const IdentMap mapping{{Identifier(L"A"), Identifier(L"C")}};

    // The cast gives both list elements the same type, which the braced list needs. Both passes
    // must end in the same order.
    for (const IdentMap* map : {static_cast<const IdentMap*>(nullptr), &mapping}) {
        std::vector<const Table*> tables{&bA, &aZ, &lower, &aB};
        std::sort(tables.begin(), tables.end(), SchemaObjectNameLess(map));
        EXPECT_EQ(names(tables), (std::vector<std::wstring>{L"A.B", L"A.Z", L"A.a", L"B.A"}));
    }
    // An object must not be less than itself, as std::sort requires a strict ordering.
    EXPECT_FALSE(SchemaObjectNameLess()(aB, aB));
}

TEST(NameLessTest, constraintsByNameAloneWhateverTheirTable)
{
    testsupport::ModelBuilder model;
    Table& b = model.table(L"B", L"T", {L"ID"});
    Table& a = model.table(L"A", L"T", {L"ID"});
    // The variable names do not give the sort order: third holds C1, second C2 and first C3. C3
    // sits on A's table, so sorting by owner first would wrongly put it in front.
    const TableConstraint& second = model.check(b, L"C2", L"ID > 0");
    const TableConstraint& first = model.check(a, L"C3", L"ID > 0");
    const TableConstraint& third = model.check(b, L"C1", L"ID > 0");

    std::vector<const TableConstraint*> constraints{&first, &second, &third};
    std::sort(constraints.begin(), constraints.end(), ConstraintNameLess());
    EXPECT_EQ(constraints, (std::vector<const TableConstraint*>{&third, &second, &first}));
    EXPECT_FALSE(ConstraintNameLess()(first, first));
}

} // namespace
} // namespace orvo::schema
