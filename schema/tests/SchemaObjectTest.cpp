/*
 * Checks what SchemaObject gives to its subclasses, with TestObject as the concrete class: names,
 * owner mapping and the dependency list. A copied list shares its entries with the source until
 * one holder adds to it; that holder then gets deep copies and the others keep theirs. The owner
 * is not part of the shared value, so lists that share entries can still belong to different
 * objects. The last tests cover the index limits of the list and the defaults of a single
 * dependency.
 */
#include "schema/SchemaObject.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaDependencyColl.h"
#include "schema/tests/TestObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using test::TestObject;

// Makes a dependency with the given name and type. It keeps the default hard flag and sets no
// database link, so a test that needs other values sets them itself.
std::unique_ptr<SchemaDependency> dependency(const wchar_t* owner, const wchar_t* name, int type = objtype::kTable)
{
    auto dep = std::make_unique<SchemaDependency>();
    dep->setName(QualifiedName(owner, name));
    dep->setType(type);
    return dep;
}

// Hands the dependency over to the object. The release comes after the add, so the unique_ptr
// still deletes the dependency if the add throws.
void addTo(SchemaObject& object, std::unique_ptr<SchemaDependency> dep)
{
    object.addDependency(dep.get());
    dep.release();
}

TEST(SchemaObjectTest, newObjectIsUnnamedWithoutDatabaseOrDependencies)
{
    TestObject object;
    EXPECT_TRUE(object.getSchemaName().empty());
    EXPECT_TRUE(object.getName().empty());
    EXPECT_EQ(object.getDatabase(), nullptr);
    EXPECT_EQ(object.getSchema(), nullptr);
    EXPECT_TRUE(object.getDependencies().empty());
    EXPECT_EQ(object.getDependencies().getOwner(), &object);
    EXPECT_EQ(object.getObjectTypeName(), L"TABLE");
}

TEST(SchemaObjectTest, schemaMappingReplacesOnlyTheOwner)
{
    TestObject object(L"A", L"T");
    // Maps an owner that the object doesn't have. A miss must return the stored owner A, just as a
    // null mapping does.
    const IdentMap other{{Identifier(L"B"), Identifier(L"X")}};
    const IdentMap mapsA{{Identifier(L"A"), Identifier(L"Z")}};

    EXPECT_EQ(object.getSchemaName(nullptr), L"A");
    EXPECT_EQ(object.getSchemaName(&other), L"A");
    EXPECT_EQ(object.getSchemaName(&mapsA), L"Z");
    EXPECT_EQ(object.getQualifiedName(&other), QualifiedName(L"A", L"T"));
    EXPECT_EQ(object.getQualifiedName(&mapsA), QualifiedName(L"Z", L"T"));
    // The mapped lookups above must not have changed the stored owner.
    EXPECT_EQ(object.getSchemaName(), L"A");
}

TEST(SchemaObjectTest, copySharesDependenciesUntilTheCopyAddsOne)
{
    TestObject original(L"A", L"V");
    addTo(original, dependency(L"A", L"T1"));
    TestObject copy(original);

    EXPECT_TRUE(copy.getName().sameValue(original.getName()));
    EXPECT_TRUE(copy.getDependencies().sharesWith(original.getDependencies()));
    // The entries are shared, but the owner is separate for each holder.
    EXPECT_EQ(copy.getDependencies().getOwner(), &copy);

    // The first write ends the sharing: the copy goes on with its own T1 at index 0 and T2 at
    // index 1, while the original still has one entry.
    addTo(copy, dependency(L"A", L"T2"));
    EXPECT_FALSE(copy.getDependencies().sharesWith(original.getDependencies()));
    EXPECT_EQ(original.getDependencies().getCount(), 1u);
    EXPECT_EQ(copy.getDependencies().getCount(), 2u);
    EXPECT_EQ(copy.getDependencies().getOwner(), &copy);
    EXPECT_EQ(original.getDependencies().getDependency(0)->getName(), L"T1");
    EXPECT_EQ(copy.getDependencies().getDependency(1)->getName(), L"T2");
}

TEST(SchemaObjectTest, addingToACopyOfAnEmptyObjectLeavesTheOriginalEmptyAndUnshared)
{
    TestObject original(L"A", L"V");
    TestObject copy(original);
    // Here the shared list is empty, so there is nothing to copy, yet the new entry still must not
    // show up in the original.
    addTo(copy, dependency(L"A", L"T"));
    EXPECT_TRUE(original.getDependencies().empty());
    EXPECT_FALSE(original.getDependencies().sharesWith(copy.getDependencies()));
}

TEST(SchemaObjectTest, nullDependencyChangesNothing)
{
    TestObject object(L"A", L"V");
    TestObject copy(object);
    // The copy exists so that sharesWith can show that a null leaves the list alone and doesn't
    // split it off first.
    object.addDependency(nullptr);
    EXPECT_TRUE(object.getDependencies().empty());
    EXPECT_TRUE(object.getDependencies().sharesWith(copy.getDependencies()));
}

TEST(SchemaObjectTest, setDependenciesSharesTheValueAndKeepsTheOwner)
{
    // A list on its own, without an owner. Assigning it to an object must not give it one, and its
    // owner name stays empty.
    SchemaDependencyColl built;
    auto dep = dependency(L"S", L"T");
    built.add(dep.get());
    dep.release();

    TestObject object(L"A", L"V");
    object.setDependencies(built);
    EXPECT_TRUE(object.getDependencies().sharesWith(built));
    EXPECT_EQ(object.getDependencies().getOwner(), &object);
    EXPECT_EQ(built.getOwner(), nullptr);
    // The owner name comes from the object that holds the list, not from the dependencies, whose
    // owner is S.
    EXPECT_EQ(object.getDependencies().getOwnerName(), L"A");
    EXPECT_TRUE(built.getOwnerName().empty());
}

TEST(SchemaDependencyCollTest, addingToAListSharedByThreeHoldersDeepCopiesForTheWriterOnly)
{
    SchemaDependencyColl first;
    auto dep = dependency(L"S", L"T", objtype::kView);
    // Link, type and hard flag differ from the defaults, so a deep copy that lost one of them
    // would be noticed below.
    dep->setDatabaseLink(L"LNK");
    dep->setHard(false);
    first.add(dep.get());
    dep.release();
    SchemaDependencyColl second(first);
    SchemaDependencyColl third;
    // Assigns to an existing list, while second above is copy-constructed, so both ways of sharing
    // are covered.
    third = first;

    auto more = dependency(L"S", L"U");
    third.add(more.get());
    more.release();

    // The two holders that didn't write still share their entries with each other.
    EXPECT_TRUE(first.sharesWith(second));
    EXPECT_EQ(first.getCount(), 1u);
    ASSERT_EQ(third.getCount(), 2u);
    const SchemaDependency* copied = third.getDependency(0);
    // A different address shows that the entry was copied and not just its pointer, which two
    // lists would otherwise both own.
    EXPECT_NE(copied, first.getDependency(0));
    EXPECT_EQ(copied->getQualifiedName(), QualifiedName(L"S", L"T"));
    EXPECT_EQ(copied->getDatabaseLink(), L"LNK");
    EXPECT_EQ(copied->getType(), objtype::kView);
    EXPECT_FALSE(copied->isHard());
}

TEST(SchemaDependencyCollTest, indexAtTheCountIsOutOfRange)
{
    SchemaDependencyColl coll;
    // An empty list has no valid index, so even 0 throws.
    EXPECT_THROW(coll.getDependency(0), std::out_of_range);
    for (const wchar_t* name : {L"T1", L"T2"}) {
        auto dep = dependency(L"S", name);
        coll.add(dep.get());
        dep.release();
    }
    EXPECT_EQ(coll.getDependency(1)->getName(), L"T2");
    // With two entries the valid indexes are 0 and 1; the count itself is already out of range.
    EXPECT_THROW(coll.getDependency(2), std::out_of_range);
}

TEST(SchemaDependencyTest, defaultsAndMappedOwner)
{
    SchemaDependency dep;
    EXPECT_TRUE(dep.getOwner().empty());
    EXPECT_TRUE(dep.getName().empty());
    // Type 0 stands for a type not set yet, and a dependency is hard unless told otherwise.
    EXPECT_EQ(dep.getType(), 0);
    EXPECT_TRUE(dep.isHard());

    dep.setName(QualifiedName(L"S", L"T"));
    const IdentMap map{{Identifier(L"S"), Identifier(L"M")}};
    EXPECT_EQ(dep.getOwner(&map), L"M");
    EXPECT_EQ(dep.getOwner(nullptr), L"S");
}

} // namespace
} // namespace orvo::schema
