/*
 * Checks Schema as the owner of its objects: adding, finding by name, ordering, name mapping,
 * visiting and destruction. Objects are named first, then handed over as raw pointers, and the
 * schema stores them per kind under their name. The last two tests turn on lifetime: event
 * triggers are listed without being owned, and indexes and triggers are owned by the schema while
 * a table or cluster refers to them.
 */
#include "schema/Schema.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/PrimaryKey.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// Names the object within schema S and gives up ownership, so the caller has to pass the result on
// to a schema. The name is set before the add because the schema files objects under it.
template <class Object> Object* named(std::unique_ptr<Object> object, const wchar_t* name)
{
    object->setQualifiedName(QualifiedName(L"S", name));
    return object.release();
}

// Takes a raw pointer and wraps it at once, so the object is deleted if setting the name throws.
template <class Object> Object* named(Object* object, const wchar_t* name)
{
    return named(std::unique_ptr<Object>(object), name);
}

// Calls the given add method and returns the object as its base class, which lets adders of
// different kinds share one function type. Object is deduced from both the method and the pointer,
// so the two have to agree.
template <class Object> SchemaObject* addTo(Schema& schema, void (Schema::*add)(Object*), Object* object)
{
    (schema.*add)(object);
    return object;
}

// Lists the keys in the order of the map and doesn't sort them, so a test can check that order.
std::vector<std::wstring> tableNames(const Schema& schema)
{
    std::vector<std::wstring> names;
    for (const auto& entry : schema.getTables())
        names.push_back(entry.first.toString());
    return names;
}

TEST(SchemaTest, newSchemaIsAnEmptyReferencedSchema)
{
    // A null database is accepted; most tests here need none.
    const auto schema = Schema::create(nullptr);
    EXPECT_EQ(schema->getType(), Schema::kReferenced);
    EXPECT_TRUE(schema->getName().empty());
    EXPECT_EQ(schema->getObjectType(), objtype::kSchema);
    EXPECT_TRUE(schema->getDirectories().empty());
    EXPECT_TRUE(schema->getLibraries().empty());
    EXPECT_TRUE(schema->getDatabaseLinks().empty());
    EXPECT_TRUE(schema->getSynonyms().empty());
    EXPECT_TRUE(schema->getSequences().empty());
    EXPECT_TRUE(schema->getClusters().empty());
    EXPECT_TRUE(schema->getTables().empty());
    EXPECT_TRUE(schema->getViews().empty());
    EXPECT_TRUE(schema->getMatViews().empty());
    EXPECT_TRUE(schema->getIndexes().empty());
    EXPECT_TRUE(schema->getTriggers().empty());
    EXPECT_TRUE(schema->getEventTriggers().empty());
    EXPECT_TRUE(schema->getFunctions().empty());
    EXPECT_TRUE(schema->getProcedures().empty());
    EXPECT_TRUE(schema->getPackages().empty());
    EXPECT_TRUE(schema->getUDTs().empty());
    const Identifier name(L"X");
    // The lookups on an empty schema must answer null and not throw.
    EXPECT_EQ(schema->findObject(name), nullptr);
    EXPECT_EQ(schema->findDirectory(name), nullptr);
    EXPECT_EQ(schema->findTable(name), nullptr);
    EXPECT_EQ(schema->findIndex(name), nullptr);
    EXPECT_EQ(schema->findTrigger(name), nullptr);
    EXPECT_EQ(schema->findConstraint(name), nullptr);
    EXPECT_EQ(schema->findUDT(name), nullptr);

    test::RecordingVisitor visitor;
    schema->accept(visitor);
    // With no objects to pass on, accept makes just the one call for the schema itself.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visitSchema"});
}

TEST(SchemaTest, addGivesTheObjectTheSchemasDatabaseAndIgnoresNull)
{
    const auto database = Database::create();
    Schema* schema = database->getOrCreateSchema(L"S");
    Sequence* sequence = named(Sequence::create(), L"SEQ");
    schema->addSequence(sequence);
    // The sequence was created without a database; it gets this one from the schema it is added
    // to.
    EXPECT_EQ(sequence->getDatabase(), database.get());
    EXPECT_EQ(sequence->getSchema(), schema);
    // A null is ignored and must not leave an empty entry, so the size stays at 1.
    schema->addSequence(nullptr);
    EXPECT_EQ(schema->getSequences().size(), 1u);
}

TEST(SchemaTest, tablesAreOrderedByIdentifierAndFoundCaseSensitively)
{
    const auto schema = Schema::create(nullptr);
    schema->addTable(named(Table::create(), L"B"));
    schema->addTable(named(Table::create(), L"A"));
    // Asked while just A and B are present: a lookup that ignored case would return A here.
    EXPECT_EQ(schema->findTable(L"a"), nullptr);
    schema->addTable(named(Table::create(), L"a"));
    // The order follows the character codes, A (65), B (66), a (97), and not the alphabet
    // regardless of case or the order of adding.
    EXPECT_EQ(tableNames(*schema), (std::vector<std::wstring>{L"A", L"B", L"a"}));
    EXPECT_EQ(schema->findTable(L"a")->getName(), L"a");
}

TEST(SchemaTest, aSecondObjectOfTheSameNameTakesTheEntryAndTheFirstStaysAlive)
{
    const auto schema = Schema::create(nullptr);
    Table* first = named(Table::create(), L"T");
    Table* second = named(Table::create(), L"T");
    schema->addTable(first);
    // The map has one entry per name, so the second table replaces the first as the answer to T
    // while the schema goes on owning both.
    schema->addTable(second);
    ASSERT_EQ(schema->getTables().size(), 1u);
    EXPECT_EQ(schema->findTable(L"T"), second);
    // The displaced table is still owned by the schema, so it may still be read.
    EXPECT_EQ(first->getName(), L"T");

    // Adding an object that is held already, or one that was displaced, never owns it twice.
    schema->addTable(second);
    // Adding the displaced table again moves the entry back to it: the last add wins, also for
    // objects the schema already owns. Owning one twice would delete it twice when the schema is
    // destroyed.
    schema->addTable(first);
    EXPECT_EQ(schema->findTable(L"T"), first);
    schema->addTable(second);
    EXPECT_EQ(schema->findTable(L"T"), second);
}

TEST(SchemaTest, findObjectTriesTheKindsInItsOrderAndSkipsTheOthers)
{
    const auto schema = Schema::create(nullptr);
    // Added from the last kind asked to the first, each must take over the answer.
    const std::vector<std::function<SchemaObject*()>> adders{
        [&] { return addTo(*schema, &Schema::addSynonym, named(Synonym::create(), L"X")); },
        [&] { return addTo(*schema, &Schema::addSequence, named(Sequence::create(), L"X")); },
        [&] { return addTo(*schema, &Schema::addUDT, named(std::make_unique<UDT>(), L"X")); },
        [&] { return addTo(*schema, &Schema::addPackage, named(std::make_unique<StoredPackage>(), L"X")); },
        [&] { return addTo(*schema, &Schema::addFunction, named(std::make_unique<StoredFunction>(), L"X")); },
        [&] { return addTo(*schema, &Schema::addProcedure, named(std::make_unique<StoredProcedure>(), L"X")); },
        [&] { return addTo(*schema, &Schema::addMatView, named(MatView::create(), L"X")); },
        [&] { return addTo(*schema, &Schema::addView, named(View::create(), L"X")); },
        [&] { return addTo(*schema, &Schema::addTable, named(Table::create(), L"X")); },
    };
    // After each step the kind just added must win over the kinds added before it. At the second
    // step, for example, X is both a synonym and a sequence, and findObject must return the
    // sequence. Read backwards, the list gives the search order: table, view, materialized view,
    // procedure, function, package, UDT, sequence, synonym.
    for (std::size_t pos = 0; pos < adders.size(); ++pos) {
        SCOPED_TRACE(pos);
        SchemaObject* added = adders[pos]();
        EXPECT_EQ(schema->findObject(L"X"), added);
    }

    // These six kinds are left out of findObject, so Y is not found there although the lookup of
    // each kind finds it. A new name is needed because X is already taken by the kinds above.
    schema->addIndex(named(Index::create(), L"Y"));
    schema->addTrigger(named(Trigger::create(), L"Y"));
    schema->addCluster(named(Cluster::create(), L"Y"));
    schema->addDirectory(named(Directory::create(), L"Y"));
    schema->addLibrary(named(Library::create(), L"Y"));
    schema->addDatabaseLink(named(DatabaseLink::create(), L"Y"));
    EXPECT_EQ(schema->findObject(L"Y"), nullptr);
    EXPECT_NE(schema->findIndex(L"Y"), nullptr);
    EXPECT_NE(schema->findTrigger(L"Y"), nullptr);
    EXPECT_NE(schema->findCluster(L"Y"), nullptr);
    EXPECT_NE(schema->findDirectory(L"Y"), nullptr);
    EXPECT_NE(schema->findLibrary(L"Y"), nullptr);
    EXPECT_NE(schema->findDatabaseLink(L"Y"), nullptr);
}

TEST(SchemaTest, findConstraintSearchesTheTablesInNameOrder)
{
    const auto schema = Schema::create(nullptr);
    // Table B is added and given its key first, so a search in the order of adding would return
    // the key of B; the search by table name must return that of A.
    Table* second = named(Table::create(), L"B");
    Table* first = named(Table::create(), L"A");
    schema->addTable(second);
    schema->addTable(first);
    auto key = std::make_unique<PrimaryKey>(second, L"PK", false, 0, true, false, false);
    second->setPrimaryKey(key.release());
    // The release above left key empty, so this assignment deletes nothing.
    key = std::make_unique<PrimaryKey>(first, L"PK", false, 0, true, false, false);
    // Keeps the address for the comparison, because the table takes ownership on the next line.
    PrimaryKey* expected = key.get();
    first->setPrimaryKey(key.release());

    EXPECT_EQ(schema->findConstraint(L"PK"), expected);
    EXPECT_EQ(schema->findConstraint(L"NONE"), nullptr);
}

TEST(SchemaTest, getNameGoesThroughTheMappingAndKeepsTheStoredName)
{
    const auto schema = Schema::create(nullptr);
    schema->setName(L"SCOTT");
    const IdentMap map{{Identifier(L"SCOTT"), Identifier(L"TEST")}};
    const IdentMap other{{Identifier(L"HR"), Identifier(L"TEST")}};
    EXPECT_EQ(schema->getName(&map), L"TEST");
    // The mapping has no entry for SCOTT, so the stored name comes back unchanged.
    EXPECT_EQ(schema->getName(&other), L"SCOTT");
    EXPECT_EQ(schema->getName(), L"SCOTT");
}

TEST(SchemaTest, destroyingASchemaLeavesTheTriggersOfOthersThatItLists)
{
    // Declared outside the block so that the owner, and with it the trigger, outlives the schema
    // that merely lists it.
    auto owner = Schema::create(nullptr);
    Trigger* trigger = named(Trigger::create(), L"LOGON_TRG");
    owner->addTrigger(trigger);
    {
        auto listing = Schema::create(nullptr);
        // Lists the trigger without taking ownership. If the listing schema deleted it at the end
        // of the block, the reads below would touch freed memory and the owner would delete it a
        // second time.
        listing->addEventTrigger(trigger);
        EXPECT_EQ(listing->getEventTriggers(), SchemaEventTriggerCntr{trigger});
    }
    EXPECT_EQ(owner->findTrigger(L"LOGON_TRG"), trigger);
    EXPECT_EQ(trigger->getName(), L"LOGON_TRG");
}

TEST(SchemaTest, indexesAndTriggersOutliveTheTablesTheyHangOn)
{
    const auto schema = Schema::create(nullptr);
    Table* table = named(Table::create(), L"T");
    schema->addTable(table);
    // Names sort the index and the trigger before the table; destruction must still take tables first.
    Index* index = named(Index::create(), L"A_IDX");
    index->setIndexType(Index::kNormal);
    // The schema owns the index; the table call after it only links the two. The same division
    // holds for the trigger.
    schema->addIndex(index);
    table->addIndex(index);
    Trigger* trigger = named(Trigger::create(), L"A_TRG");
    schema->addTrigger(trigger);
    table->addTrigger(trigger);
    Cluster* cluster = named(Cluster::create(), L"C");
    schema->addCluster(cluster);
    Index* clusterIndex = named(Index::create(), L"B_IDX");
    clusterIndex->setIndexType(Index::kCluster);
    schema->addIndex(clusterIndex);
    // The cluster refers to its index in the same way, so clusters too have to be destroyed before
    // the indexes.
    cluster->setIndex(clusterIndex);
    EXPECT_EQ(index->getTable(), table);
    // For a cluster index, getTable answers with the cluster. The checks end here, but the real
    // test is the destruction of the schema that follows: a wrong order would use objects already
    // freed.
    EXPECT_EQ(clusterIndex->getTable(), cluster);
}

} // namespace
} // namespace orvo::schema
