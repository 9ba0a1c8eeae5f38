/*
 * Checks how privilege names are turned into integer codes, and how an ObjGrants list stores,
 * shares and renames the grants on one object. The codes come from a table shared by all callers
 * in the process, so the tests compare codes with each other and not with fixed numbers. Copies of
 * a list share their storage until one of them is changed, and a grant reports the name of the
 * object that owns its list. Both kinds of shared state, the name table and the shared lists, are
 * also used from several threads at once.
 */
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/tests/TestObject.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using test::TestObject;

// Collects the addresses of the grants so tests can index them. The pointers lead into the storage
// of the list, so they must be used before that list is changed or destroyed.
std::vector<const Priv*> grantsOf(const ObjGrants& grants)
{
    std::vector<const Priv*> result;
    for (const Priv& grant : grants)
        result.push_back(&grant);
    return result;
}

TEST(PrivTypeNamesTest, newNamesGetConsecutiveCodesInTheOrderFirstInterned)
{
    // The first code depends on which names were interned before this test ran, so everything
    // below is expressed relative to it.
    const int first = Priv::getPrivTypeCode(L"INTERN TEST ONE");
    const int second = Priv::getPrivTypeCode(std::wstring(L"INTERN TEST TWO"));
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Priv::getPrivTypeCode(L"INTERN TEST ONE"), first);
    // Names are case sensitive: the lower-case spelling is a new name and takes the next code,
    // second + 1.
    EXPECT_EQ(Priv::getPrivTypeCode(L"intern test one"), second + 1);
    // A null name answers 0 and uses up no code, which is why the next new name gets second + 2
    // and not second + 3.
    EXPECT_EQ(Priv::getPrivTypeCode(nullptr), 0);
    EXPECT_EQ(Priv::getPrivTypeCode(L"INTERN TEST THREE"), second + 2);

    const Priv grant(QualifiedName(), Identifier(), Identifier(L"U"), second, false);
    EXPECT_STREQ(grant.getPrivTypeName(), L"INTERN TEST TWO");
    // The code 1 << 30 has not been handed out to any name. The answer must be an empty string;
    // EXPECT_STREQ would tell a null pointer apart from it.
    const Priv never(QualifiedName(), Identifier(), Identifier(L"U"), 1 << 30, false);
    EXPECT_STREQ(never.getPrivTypeName(), L"");
}

TEST(PrivTypeNamesTest, internsConsistentlyFromSeveralThreads)
{
    // The outer vector gets its full size before any thread starts, so the references handed to
    // the threads stay valid. Each thread fills only its own inner vector and needs no lock for
    // it.
    std::vector<std::vector<int>> codes(4);
    std::vector<std::thread> threads;
    for (auto& mine : codes) {
        threads.emplace_back([&mine] {
            for (int i = 0; i < 200; ++i)
                mine.push_back(Priv::getPrivTypeCode(L"THREADED " + std::to_wstring(i)));
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The threads ask for the same 200 names at the same time. Whoever comes first fixes a name's
    // code, and the others must receive that same code.
    for (const auto& mine : codes)
        EXPECT_EQ(mine, codes.front());
    const Priv grant(QualifiedName(), Identifier(), Identifier(), codes[0][7], false);
    EXPECT_STREQ(grant.getPrivTypeName(), L"THREADED 7");
}

// The list keeps a pointer to its object, so table is declared before grants: it is then built
// earlier and destroyed later.
class ObjGrantsTest : public ::testing::Test {
protected:
    TestObject table{L"A", L"T"};
    ObjGrants grants{&table};
    const int select = Priv::getPrivTypeCode(L"SELECT");
    const int insert = Priv::getPrivTypeCode(L"INSERT");
};

TEST_F(ObjGrantsTest, addingTheSameGrantOnlyRaisesTheGrantOption)
{
    // The option goes false, true, false. The second call raises it, the third must not lower it,
    // and the three calls leave one entry.
    grants.addGrant(L"G", L"E", false, select);
    grants.addGrant(L"G", L"E", true, select);
    grants.addGrant(L"G", L"E", false, select);
    ASSERT_EQ(grants.getCount(), 1u);
    EXPECT_TRUE(grantsOf(grants)[0]->hasGrantOption());

    ObjGrants other(&table);
    other.addGrant(L"G", L"E", true, select);
    other.addGrant(L"G", L"E", false, select);
    ASSERT_EQ(other.getCount(), 1u);
    EXPECT_TRUE(grantsOf(other)[0]->hasGrantOption());
}

TEST_F(ObjGrantsTest, keepsGrantsInOrderAndComparesRawGrantors)
{
    // An empty grantor stands for the owner A, yet it is compared as stored. The first two grants
    // therefore stay separate entries although both answer A as their grantor.
    grants.addGrant(L"", L"E", false, select);
    grants.addGrant(L"A", L"E", false, select);
    grants.addGrant(L"", L"E", false, insert);
    grants.addGrant(L"", L"F", false, select);
    const auto list = grantsOf(grants);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->getGrantor(), L"A");
    EXPECT_EQ(list[1]->getGrantor(), L"A");
    EXPECT_STREQ(list[2]->getPrivTypeName(), L"INSERT");
    EXPECT_EQ(list[3]->getGrantee(), L"F");
    for (const Priv* grant : list) {
        EXPECT_EQ(grant->getObject(), QualifiedName(L"A", L"T"));
        EXPECT_TRUE(grant->isGrantorOwner());
    }
}

TEST_F(ObjGrantsTest, emptyGrantorStandsForTheMappedOwner)
{
    grants.addGrant(L"", L"E", false, select);
    grants.addGrant(L"B", L"E", true, select);
    // A and E are mapped, B and T are not. The empty grantor resolves to the owner A and then to
    // Z, while B comes through unchanged.
    const IdentMap map{{Identifier(L"A"), Identifier(L"Z")}, {Identifier(L"E"), Identifier(L"F")}};
    const auto list = grantsOf(grants);

    EXPECT_EQ(list[0]->getGrantor(), L"A");
    EXPECT_EQ(list[0]->getGrantor(&map), L"Z");
    EXPECT_EQ(list[0]->getObjectOwner(&map), L"Z");
    EXPECT_EQ(list[0]->getObjectName(), L"T");
    EXPECT_EQ(list[0]->getGrantee(&map), L"F");
    EXPECT_TRUE(list[0]->isGrantorOwner());
    EXPECT_EQ(list[1]->getGrantor(&map), L"B");
    EXPECT_FALSE(list[1]->isGrantorOwner());
    EXPECT_EQ(grants.getOwnerName(&map), L"Z");
    // A list without an owning object has no name to map and answers an empty one.
    EXPECT_TRUE(ObjGrants(nullptr).getOwnerName(&map).empty());
}

TEST_F(ObjGrantsTest, writingToACopyLeavesTheOriginalUnchanged)
{
    EXPECT_TRUE(grants.isEmpty());
    grants.addGrant(L"", L"E", false, select);
    ObjGrants copy(grants);
    EXPECT_TRUE(copy.sharesWith(grants));
    EXPECT_EQ(copy.getOwner(), &table);

    // The first write separates the copy from the original, which keeps its single grant while the
    // copy has two.
    copy.addGrant(L"", L"F", false, select);
    EXPECT_FALSE(copy.sharesWith(grants));
    EXPECT_EQ(grants.getCount(), 1u);
    EXPECT_EQ(copy.getCount(), 2u);

    copy.clear();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(grants.getCount(), 1u);
}

TEST_F(ObjGrantsTest, assignedGrantsNameTheirNewOwner)
{
    grants.addGrant(L"", L"E", false, select);
    TestObject copyTable(L"A", L"B");
    ObjGrants copyGrants(&copyTable);
    // Assignment takes over the grants but keeps the target's own object, unlike the copy
    // constructor, which takes the owner along. The copied grants therefore report A.B, and the
    // source still reports A.T.
    copyGrants = grants;

    EXPECT_EQ(copyGrants.getOwner(), &copyTable);
    EXPECT_EQ(grantsOf(copyGrants)[0]->getObject(), QualifiedName(L"A", L"B"));
    EXPECT_EQ(grantsOf(grants)[0]->getObject(), QualifiedName(L"A", L"T"));

    TestObject sameName(L"A", L"T");
    ObjGrants sameGrants(&sameName);
    // The target is a different object with the same qualified name. No grant has to change, so
    // the two lists can go on sharing.
    sameGrants = grants;
    EXPECT_TRUE(sameGrants.sharesWith(grants));
}

TEST_F(ObjGrantsTest, setOwnerRenamesTheGrantsWithoutTouchingSharers)
{
    grants.addGrant(L"", L"E", false, select);
    ObjGrants copy(grants);
    TestObject other(L"C", L"U");
    // The copy shares its grants with the original here, so renaming them in place would also
    // change what the original reports.
    copy.setOwner(&other);
    EXPECT_EQ(copy.getOwner(), &other);
    EXPECT_EQ(grantsOf(copy)[0]->getObject(), QualifiedName(L"C", L"U"));
    EXPECT_EQ(grantsOf(grants)[0]->getObject(), QualifiedName(L"A", L"T"));

    // Without an owner the grants remain, but the object they name becomes the empty
    // QualifiedName.
    copy.setOwner(nullptr);
    EXPECT_EQ(grantsOf(copy)[0]->getObject(), QualifiedName());
}

TEST_F(ObjGrantsTest, sharedListsSurviveCopiesFromSeveralThreads)
{
    grants.addGrant(L"", L"E", false, select);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            // Four threads with 2000 rounds each make 8000 copies and assignments that join and
            // leave the shared list, without writing a grant to it.
            for (int i = 0; i < 2000; ++i) {
                ObjGrants copy(grants);
                ObjGrants another(nullptr);
                another = copy;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // If the threads had left the list looking unshared, this write would go into the common
    // storage and grants would count 2 as well.
    ObjGrants copy(grants);
    copy.addGrant(L"", L"F", false, select);
    EXPECT_EQ(grants.getCount(), 1u);
    EXPECT_EQ(copy.getCount(), 2u);
}

} // namespace
} // namespace orvo::schema
