/*
 * Tests table constraints alone and then as part of tables, with the weight on foreign key links.
 * A link has two sides: the foreign key points to its key, and the key lists the foreign keys that
 * refer to it. addReferencingKey() and removeReferencingKey() keep the sides together, and
 * destroying either end must clear the other. Constraints are created without a table, and become
 * owned by one when it takes them. The last test combines this, tearing down two tables that refer
 * to each other.
 */
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "schema/tests/RecordingVisitor.h"
#include "schema/tests/TableBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using namespace test;

// The last three arguments are codes for the update action, the delete action and the match type.
// The constructor checks them, so this helper throws for a code out of range.
std::unique_ptr<ForeignKey> foreignKey(const wchar_t* name, Table* table = nullptr, int update = 0, int del = 0,
                                       int match = 0)
{
    return std::make_unique<ForeignKey>(table, Identifier(name), false, true, 0, true, false, false, update, del,
                                        match);
}

std::unique_ptr<PrimaryKey> primaryKey(const wchar_t* name)
{
    return std::make_unique<PrimaryKey>(nullptr, Identifier(name), false, 0, true, false, false);
}

TEST(ConstraintTest, typesTextsAndDeferrability)
{
    // The number after the second flag sets deferrability: 0 is not deferrable, 1 is deferrable,
    // and 2 is deferrable and initially deferred. The checks below use one constraint for each.
    NotNullConstraint notNull(L"NN", true, false, 2, false, true, true);
    CheckConstraint check(L"CK", false, true, 1, true, false, false, L"X > 0");
    auto fk = foreignKey(L"FK");
    auto pk = primaryKey(L"PK");
    UniqueKey uk(nullptr, L"UK", false, 0, true, false, false);

    // The order matters: the loop expects the type code to be the position plus one, from 1 for
    // NOT NULL to 5 for FOREIGN KEY.
    const std::vector<std::pair<const TableConstraint*, const wchar_t*>> kinds = {{&notNull, L"NOT NULL"},
                                                                                  {&check, L"CHECK"},
                                                                                  {pk.get(), L"PRIMARY KEY"},
                                                                                  {&uk, L"UNIQUE KEY"},
                                                                                  {fk.get(), L"FOREIGN KEY"}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].first->getConstraintType(), static_cast<int>(i) + 1);
        EXPECT_STREQ(kinds[i].first->getConstraintTypeText(), kinds[i].second);
        EXPECT_EQ(kinds[i].first->getObjectType(), objtype::kTableConstraint);
    }

    EXPECT_TRUE(notNull.isDeferrable());
    EXPECT_TRUE(notNull.isInitiallyDeferred());
    EXPECT_TRUE(check.isDeferrable());
    EXPECT_FALSE(check.isInitiallyDeferred());
    EXPECT_FALSE(uk.isDeferrable());
    EXPECT_FALSE(uk.isInitiallyDeferred());
    EXPECT_TRUE(notNull.isGenerated());
    EXPECT_FALSE(notNull.isEnabled());
    EXPECT_TRUE(notNull.isBad());
    EXPECT_TRUE(notNull.isRely());
    EXPECT_EQ(check.getSearchCondition(), L"X > 0");

    test::RecordingVisitor visitor;
    // The element type is spelled out because the pointers are of different classes and need a
    // common base.
    for (DbObject* object : std::vector<DbObject*>{&notNull, &check, pk.get(), &uk, fk.get()})
        object->accept(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitNotNullConstraint", "visitCheckConstraint",
                                                       "visitPrimaryKey", "visitUniqueKey", "visitForeignKey"}));
}

TEST(ConstraintTest, aConstraintWithoutTableAnswersEmptyNamesAndAfterwardsTheTables)
{
    auto table = makeTable(L"APP", L"T");
    addColumn(*table, L"A");
    auto constraint = notNull(L"NN_A", L"A");
    EXPECT_EQ(constraint->getTable(), nullptr);
    // Schema and table name come from the table, so they are empty until there is one; the
    // constraint's own name is available at once.
    EXPECT_TRUE(constraint->getSchemaName().empty());
    EXPECT_TRUE(constraint->getTableName().empty());
    EXPECT_TRUE(constraint->getQualifiedName().isSchemaEmpty());
    EXPECT_EQ(constraint->getQualifiedName().getName(), Identifier(L"NN_A"));

    table->addNotNullConstraint(constraint.get());
    // The table owns the constraint now. release() returns the same pointer, which stays valid as
    // long as the table lives.
    NotNullConstraint* added = constraint.release();
    EXPECT_EQ(added->getTableName(), Identifier(L"T"));
    const IdentMap map{{Identifier(L"APP"), Identifier(L"PROD")}};
    // The map renames the schema of the table, APP to PROD; the constraint name NN_A has no entry
    // and stays as it is.
    EXPECT_EQ(added->getOwner(&map), Identifier(L"PROD"));
    EXPECT_EQ(added->getQualifiedName(&map), QualifiedName(L"PROD", L"NN_A"));
    EXPECT_EQ(added->getTableQualifiedName(), QualifiedName(L"APP", L"T"));
}

TEST(ConstraintTest, columnsAreParsedPlacedAndSorted)
{
    UniqueKey key(nullptr, L"UK", false, 0, true, false, false);
    key.addColumnSorted(L"C");
    // Column texts are parsed as paths and placed by name, so C, A.M, B ends up as A.M, B, C.
    key.addColumnSorted(L"\"A\".\"M\"");
    key.addColumnSorted(L"B");
    ASSERT_EQ(key.getColumnCount(), 3u);
    EXPECT_EQ(key.getColumn(1)->getSqlText(), L"\"A\".\"M\"");
    EXPECT_EQ(key.getColumn(3)->getName(), Identifier(L"C"));
    EXPECT_THROW(key.getColumn(0), std::range_error);
    EXPECT_THROW(key.getColumn(4), std::range_error);

    CheckConstraint check(L"CK", false, true, 0, true, false, false, L"");
    // Starting at place 2 leaves a hole at 1, so reading column 1 below throws although the count
    // covers it. std::range_error derives from std::runtime_error, so these checks accept either.
    check.insertColumn(2, L"Y");
    EXPECT_THROW(check.insertColumn(2, L"Z"), std::runtime_error);
    EXPECT_THROW(check.insertColumn(0, L"Z"), std::runtime_error);
    EXPECT_THROW(check.getColumn(1), std::runtime_error);
}

TEST(ConstraintTest, supportingIndexEnablesTheKey)
{
    auto pk = primaryKey(L"PK");
    EXPECT_FALSE(pk->isEnabled());
    // Enabled follows from the supporting index for a key: it needs both schema and name. An empty
    // name switches it off again, and so does PK_IDX without a schema.
    pk->setSupportingIndex(QualifiedName(L"APP", L"PK_IDX"));
    EXPECT_TRUE(pk->isEnabled());
    EXPECT_EQ(pk->getSupportingIndex(), nullptr); // no table yet
    pk->setSupportingIndex(QualifiedName());
    EXPECT_FALSE(pk->isEnabled());
    pk->setSupportingIndex(QualifiedName(L"", L"PK_IDX"));
    EXPECT_FALSE(pk->isEnabled());
}

TEST(ConstraintTest, foreignKeyActionsAndPreconditions)
{
    // Codes are positions in the text arrays: action 2 is CASCADE, action 3 is SET NULL, match
    // type 2 is FULL.
    auto fk = foreignKey(L"FK", nullptr, 2, 3, 2);
    EXPECT_STREQ(fk->getUpdateActionText(), L"CASCADE");
    EXPECT_STREQ(fk->getDeleteActionText(), L"SET NULL");
    EXPECT_STREQ(fk->getMatchTypeText(), L"FULL");
    const wchar_t* const* actions = ForeignKey::referentialActionTexts();
    EXPECT_STREQ(actions[4], L"SET DEFAULT");
    // The arrays end with a null entry, after five actions and three match types, so a caller can
    // walk them without a count.
    EXPECT_EQ(actions[5], nullptr);
    EXPECT_EQ(ForeignKey::matchTypeTexts()[3], nullptr);

    auto key = primaryKey(L"PK");
    key->addReferencingKey(fk.get());
    // A copy takes the action codes but not the link, and the key must not list it: its list still
    // has one entry.
    ForeignKey copy(*fk);
    EXPECT_EQ(copy.getReferencedKey(), nullptr);
    EXPECT_STREQ(copy.getUpdateActionText(), L"CASCADE");
    EXPECT_EQ(copy.getMatchType(), 2);
    EXPECT_EQ(key->getRefByColl().size(), 1u);

    // The codes tried are 5 and 3, one past the last action and match type, and -1, just below the
    // first.
    EXPECT_THROW(foreignKey(L"BAD", nullptr, 5, 0, 0), std::invalid_argument);
    EXPECT_THROW(foreignKey(L"BAD", nullptr, 0, -1, 0), std::invalid_argument);
    EXPECT_THROW(foreignKey(L"BAD", nullptr, 0, 0, 3), std::invalid_argument);
}

TEST(ConstraintTest, keyDestroyedFirstLeavesItsForeignKeysWithoutReference)
{
    auto key = primaryKey(L"PK");
    auto first = foreignKey(L"FK1");
    auto second = foreignKey(L"FK2");
    key->addReferencingKey(first.get());
    key->addReferencingKey(second.get());
    EXPECT_EQ(key->getRefByColl(), (RefByColl{first.get(), second.get()}));
    EXPECT_EQ(first->getReferencedKey(), key.get());

    // Neither foreign key belongs to the key, so both outlive it, and their pointers have to be
    // cleared.
    key.reset();
    EXPECT_EQ(first->getReferencedKey(), nullptr);
    EXPECT_EQ(second->getReferencedKey(), nullptr);
}

TEST(ConstraintTest, foreignKeyDestroyedFirstLeavesTheKeysList)
{
    auto key = primaryKey(L"PK");
    auto first = foreignKey(L"FK1");
    auto second = foreignKey(L"FK2");
    key->addReferencingKey(first.get());
    key->addReferencingKey(second.get());
    // The destroyed foreign key has to leave the key's list, which would otherwise hold a dangling
    // pointer.
    first.reset();
    EXPECT_EQ(key->getRefByColl(), RefByColl{second.get()});
}

TEST(ConstraintTest, removeAndRelinkKeepBothSidesConsistent)
{
    auto k1 = primaryKey(L"K1");
    auto k2 = primaryKey(L"K2");
    auto fk = foreignKey(L"FK");
    auto loose = foreignKey(L"LOOSE");

    // A foreign key the key does not list: its reference is cleared, the list stays.
    k1->addReferencingKey(fk.get());
    // Sets the foreign key's side alone; the list of k1 is not touched, which creates the
    // one-sided state this step needs.
    loose->setReferencedKey(k1.get());
    k1->removeReferencingKey(loose.get());
    EXPECT_EQ(loose->getReferencedKey(), nullptr);
    EXPECT_EQ(k1->getRefByColl(), RefByColl{fk.get()});
    k1->removeReferencingKey(nullptr);

    // Linking twice lists once; linking to another key leaves the first.
    k1->addReferencingKey(fk.get());
    EXPECT_EQ(k1->getRefByColl().size(), 1u);
    k2->addReferencingKey(fk.get());
    EXPECT_TRUE(k1->getRefByColl().empty());
    EXPECT_EQ(fk->getReferencedKey(), k2.get());

    // Removing through a key that does not list it also takes it off the key that does.
    k1->removeReferencingKey(fk.get());
    // The call went to k1, but the link to k2 has to end on both sides.
    EXPECT_EQ(fk->getReferencedKey(), nullptr);
    EXPECT_TRUE(k2->getRefByColl().empty());
}

// Two tables with a foreign key each way and one onto its own table's key, torn down in both orders.
TEST(ConstraintTest, tablesWithCrossLinkedKeysTearDownInEitherOrder)
{
    for (bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst ? "parent first" : "child first");
        auto parent = makeTable(L"APP", L"PARENT");
        auto child = makeTable(L"APP", L"CHILD");
        addColumn(*parent, L"ID");
        addColumn(*child, L"ID");

        auto pk = primaryKey(L"PK_PARENT");
        pk->addColumn(L"ID");
        parent->setPrimaryKey(pk.get());
        PrimaryKey* parentKey = pk.release();
        UniqueKey* childKey = addUniqueKey(*child, L"UK_CHILD", {L"ID"});

        // The casts give the three tuples one common type; with PrimaryKey* and UniqueKey* mixed,
        // the list would not compile.
        for (auto [from, name, to] :
             {std::tuple{child.get(), L"FK_TO_PARENT", static_cast<UniqueConstraint*>(parentKey)},
              std::tuple{parent.get(), L"FK_TO_CHILD", static_cast<UniqueConstraint*>(childKey)},
              std::tuple{parent.get(), L"FK_SELF", static_cast<UniqueConstraint*>(parentKey)}}) {
            auto fk = foreignKey(name);
            // The key stores a plain pointer and the table takes ownership, which is why release()
            // follows addForeignKey().
            to->addReferencingKey(fk.get());
            from->addForeignKey(fk.get());
            fk.release();
        }
        // The parent's key is referred to by FK_TO_PARENT and by FK_SELF.
        ASSERT_EQ(parentKey->getRefByColl().size(), 2u);
        // Fetched while both tables exist. After one table is destroyed, just the constraints of
        // the other may still be read.
        ForeignKey* toParent = child->findForeignKey(L"FK_TO_PARENT");
        ForeignKey* toChild = parent->findForeignKey(L"FK_TO_CHILD");
        EXPECT_EQ(toParent->getReferencedKey(), parentKey);

        if (parentFirst) {
            // Takes the parent's key and its two foreign keys along: the child's foreign key loses
            // its reference, and the child's key loses FK_TO_CHILD from its list. parentKey and
            // toChild dangle from here on.
            parent.reset();
            EXPECT_EQ(toParent->getReferencedKey(), nullptr);
            EXPECT_TRUE(childKey->getRefByColl().empty());
        } else {
            // Removes FK_TO_PARENT from the parent key's list, so the count drops from 2 to 1,
            // with FK_SELF left. The parent, still referring to itself, is then destroyed at the
            // end of the loop pass.
            child.reset();
            EXPECT_EQ(toChild->getReferencedKey(), nullptr);
            EXPECT_EQ(parentKey->getRefByColl().size(), 1u);
        }
    }
}

} // namespace
} // namespace orvo::schema
