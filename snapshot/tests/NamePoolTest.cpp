/*
 * Checks that equal names share one value while a NamePool is alive, which sameValue tells apart
 * from mere equality of text. NamePool::intern is called without a pool object and uses the pool
 * that lives at that moment, so the scopes in the first test are themselves what is tested. The
 * second test names no pool and sees the sharing through SnapshotReader.
 */
#include "snapshot/NamePool.h"

#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "snapshot/SnapshotReader.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::schema {
namespace {

TEST(NamePool, SharesEqualNamesWhileItLivesAndUpToItsLimit)
{
    EXPECT_FALSE(NamePool::intern(L"ID").sameValue(NamePool::intern(L"ID")));
    {
        const NamePool pool;
        const sql::Identifier first = NamePool::intern(L"ID");
        EXPECT_TRUE(first.sameValue(NamePool::intern(L"ID")));
        EXPECT_FALSE(first.sameValue(NamePool::intern(L"Id")));
        EXPECT_TRUE(NamePool::intern(L"").empty());
        {
            // An inner pool starts empty and hands the outer one back when it ends.
            const NamePool inner;
            EXPECT_FALSE(first.sameValue(NamePool::intern(L"ID")));
        }
        EXPECT_TRUE(first.sameValue(NamePool::intern(L"ID")));
        // The pool already holds ID, so kMaxNames further names are more than it has room for. The
        // numbers match no other name used in the test.
        for (std::size_t idx = 0; idx < NamePool::kMaxNames; ++idx)
            NamePool::intern(std::to_wstring(idx).c_str());
        const sql::Identifier late = NamePool::intern(L"LATE");
        // Past the limit intern still returns the right name, just unshared, and names taken in
        // earlier go on being shared.
        EXPECT_EQ(late, L"LATE");
        EXPECT_FALSE(late.sameValue(NamePool::intern(L"LATE")));
        EXPECT_TRUE(first.sameValue(NamePool::intern(L"ID")));
    }
    EXPECT_FALSE(NamePool::intern(L"ID").sameValue(NamePool::intern(L"ID")));
}

TEST(NamePool, LoadedTablesShareTheirColumnNames)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                 "<database-archive version=\"3.13\" server-type=\"Oracle10g\" >\n"
                                 "<schema name=\"APP\" >\n"
                                 "<table name=\"A\" ><column name=\"ID\" ><sql-datatype type=\"NUMBER\" /></column>"
                                 "</table>\n"
                                 "<table name=\"B\" ><column name=\"ID\" ><sql-datatype type=\"NUMBER\" /></column>"
                                 "</table>\n"
                                 "</schema>\n</database-archive>\n";
    const auto database = SnapshotReader().read(document.data(), document.size());
    const Schema* schema = database->getSchema(sql::Identifier(L"APP"));
    ASSERT_NE(schema, nullptr);
    const Table* a = schema->getTables().at(sql::Identifier(L"A"));
    const Table* b = schema->getTables().at(sql::Identifier(L"B"));
    EXPECT_EQ(a->getColumn(1)->getName(), L"ID");
    // Equal text alone would not show the sharing, hence sameValue, asked after the read has
    // ended.
    EXPECT_TRUE(a->getColumn(1)->getName().sameValue(b->getColumn(1)->getName()));
}

} // namespace
} // namespace orvo::schema
