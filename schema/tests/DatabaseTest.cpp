/*
 * Exercises a Database as the root of an in-memory model of schemas and the objects they hold. The
 * tests start from a fresh Database::create(), put objects in by owner and name, and look them up
 * again through the database or through the owner's Schema. Creating or adding an object makes the
 * owner's schema when there is none yet, while a lookup makes nothing and answers null for an
 * owner it does not know. Where an add could throw, the test passes the raw pointer first and
 * releases its smart pointer afterwards, so a refused object still has an owner.
 */
#include "schema/Database.h"
#include "dbi/Timestamp.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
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
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

TEST(DatabaseTest, newDatabaseHasEmptyPropertiesAndNoSchemas)
{
    const auto database = Database::create();
    EXPECT_EQ(database->getObjectType(), objtype::kDatabase);
    EXPECT_TRUE(database->getServerType().empty());
    EXPECT_TRUE(database->getServerVersion().empty());
    EXPECT_TRUE(database->getDatabaseName().empty());
    EXPECT_TRUE(database->getDatabaseCharset().empty());
    EXPECT_TRUE(database->getNationalCharset().empty());
    EXPECT_TRUE(database->getServiceName().empty());
    EXPECT_TRUE(database->getUserName().empty());
    EXPECT_TRUE(database->getArchiveTimestamp().isNull());
    EXPECT_TRUE(database->getArchiveName().empty());
    EXPECT_TRUE(database->getSchemas().empty());

    // The expected list has a single entry, so accept on an empty database must make exactly one
    // visit call, the one for the database itself.
    test::RecordingVisitor visitor;
    database->accept(visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visitDatabase"});
}

// Each property gets a different value, so a setter that writes to a neighbouring field, or a
// getter that reads one, shows up as a mismatch. All values are set before the first is read,
// which also catches one setter overwriting another's result.
TEST(DatabaseTest, propertiesReadBackAsSet)
{
    const auto database = Database::create();
    database->setServerType(L"ORACLE");
    database->setServerVersion(L"10.2.0.4.0");
    database->setDatabaseName(L"ORCL");
    database->setDatabaseCharset(L"AL32UTF8");
    database->setNationalCharset(L"AL16UTF16");
    database->setServiceName(L"orcl.example");
    database->setUserName(L"SYSTEM");
    database->setArchiveName(L"snapshot.xml");
    EXPECT_EQ(database->getServerType(), L"ORACLE");
    EXPECT_EQ(database->getServerVersion(), L"10.2.0.4.0");
    EXPECT_EQ(database->getDatabaseName(), L"ORCL");
    EXPECT_EQ(database->getDatabaseCharset(), L"AL32UTF8");
    EXPECT_EQ(database->getNationalCharset(), L"AL16UTF16");
    EXPECT_EQ(database->getServiceName(), L"orcl.example");
    EXPECT_EQ(database->getUserName(), L"SYSTEM");
    EXPECT_EQ(database->getArchiveName(), L"snapshot.xml");
}

TEST(DatabaseTest, createTableMakesTheOwnerSchemaAndFindsTheTableExactly)
{
    const auto database = Database::create();
    // Only the table is asked for here; schema A comes into being on the way, and the checks below
    // follow the links between the two in both directions.
    Table* table = database->createTable(L"A", L"T");
    ASSERT_NE(table, nullptr);
    Schema* schema = database->getSchema(L"A");
    ASSERT_NE(schema, nullptr);
    // A schema made on demand gets the type kReferenced. One that is built by the caller and added
    // keeps the type it was given, as the kRole case in the addSchema test shows.
    EXPECT_EQ(schema->getType(), Schema::kReferenced);
    EXPECT_EQ(schema->getName(), L"A");
    EXPECT_EQ(schema->getDatabase(), database.get());
    EXPECT_EQ(table->getSchemaName(), L"A");
    EXPECT_EQ(table->getName(), L"T");
    EXPECT_EQ(table->getDatabase(), database.get());
    EXPECT_EQ(table->getSchema(), schema);
    EXPECT_EQ(database->findTable(L"A", L"T"), table);
    EXPECT_EQ(database->findTable(QualifiedName(L"A", L"T")), table);
    // Owner names are compared exactly, case included, so "a" does not find what was stored under
    // "A".
    EXPECT_EQ(database->findTable(L"a", L"T"), nullptr);
    // Asking for a schema that exists must answer the same object; a second one would split the
    // owner's objects over two schemas.
    EXPECT_EQ(database->getOrCreateSchema(L"A"), schema);
}

// Runs the same checks over a table of object kinds. A new kind needs one more row, with its
// factory, its finder and its type code.
TEST(DatabaseTest, eachFactoryPlacesItsKindInTheOwnersContainer)
{
    const auto database = Database::create();
    Database& db = *database;
    const Identifier owner(L"S");
    const Identifier name(L"N");
    // Both functions return the base pointer SchemaObject*, so lambdas that answer pointers to the
    // concrete classes convert to it and one loop can check them all. The lambdas capture by
    // reference, so db, owner and name must outlive the rows.
    struct Case {
        const char* kind;
        std::function<SchemaObject*()> create;
        std::function<SchemaObject*()> find;
        int type;
    };
    // All fifteen rows use the same owner S and the same name N. The kinds therefore have to live
    // in separate containers: if two of them shared one, the later creation would clash with the
    // earlier or replace it.
    const std::vector<Case> cases{
        {"directory", [&] { return db.createDirectory(owner, name); }, [&] { return db.findDirectory(owner, name); },
         objtype::kDirectory},
        {"library", [&] { return db.createLibrary(owner, name); }, [&] { return db.findLibrary(owner, name); },
         objtype::kLibrary},
        {"database link", [&] { return db.createDatabaseLink(owner, name); },
         [&] { return db.findDatabaseLink(QualifiedName(owner, name)); }, objtype::kDatabaseLink},
        {"synonym", [&] { return db.createSynonym(owner, name); }, [&] { return db.findSynonym(owner, name); },
         objtype::kSynonym},
        {"sequence", [&] { return db.createSequence(owner, name); }, [&] { return db.findSequence(owner, name); },
         objtype::kSequence},
        {"cluster", [&] { return db.createCluster(owner, name); }, [&] { return db.findCluster(owner, name); },
         objtype::kCluster},
        {"table", [&] { return db.createTable(owner, name); }, [&] { return db.findTable(owner, name); },
         objtype::kTable},
        {"view", [&] { return db.createView(owner, name); }, [&] { return db.findView(owner, name); }, objtype::kView},
        {"materialized view", [&] { return db.createMatView(owner, name); },
         [&] { return db.findMatView(owner, name); }, objtype::kMatView},
        {"index", [&] { return db.createIndex(owner, name); }, [&] { return db.findIndex(owner, name); },
         objtype::kIndex},
        {"trigger", [&] { return db.createTrigger(owner, name); }, [&] { return db.findTrigger(owner, name); },
         objtype::kTrigger},
        {"function", [&] { return db.createFunction(owner, name); }, [&] { return db.findFunction(owner, name); },
         objtype::kFunction},
        {"procedure", [&] { return db.createProcedure(owner, name); },
         [&] { return db.findProcedure(QualifiedName(owner, name)); }, objtype::kProcedure},
        {"package", [&] { return db.createPackage(owner, name); }, [&] { return db.findPackage(owner, name); },
         objtype::kPackage},
        {"type", [&] { return db.createUDT(owner, name); }, [&] { return db.findUDT(owner, name); }, objtype::kType},
    };
    for (const Case& c : cases) {
        // Adds the kind to the message of any failure inside the loop, since the checks themselves
        // look alike for each row.
        SCOPED_TRACE(c.kind);
        SchemaObject* created = c.create();
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->getObjectType(), c.type);
        EXPECT_EQ(created->getQualifiedName(), QualifiedName(owner, name));
        EXPECT_EQ(created->getDatabase(), &db);
        // Objects of the earlier rows with the same name are still present at this point, so the
        // finder has to choose by kind and not just by name.
        EXPECT_EQ(c.find(), created);
    }
    // Fifteen creations under owner S must end in one schema, made by the first of them and reused
    // by the rest.
    EXPECT_EQ(db.getSchemas().size(), 1u);
    // With every kind present, findObject answers the table.
    EXPECT_EQ(db.findObject(owner, name), db.findTable(owner, name));
}

// Most finders have one overload taking owner and name and one taking a QualifiedName. This test
// mainly calls the overload that the factory test leaves out, such as findDatabaseLink(owner,
// name) here against the qualified form there.
TEST(DatabaseTest, findsWithAnUnknownOwnerAnswerNullAndCreateNoSchema)
{
    const auto database = Database::create();
    const Identifier owner(L"NOBODY");
    const Identifier name(L"N");
    const QualifiedName qualified(owner, name);
    EXPECT_EQ(database->findObject(owner, name), nullptr);
    EXPECT_EQ(database->findObject(qualified), nullptr);
    EXPECT_EQ(database->findDirectory(qualified), nullptr);
    EXPECT_EQ(database->findLibrary(qualified), nullptr);
    EXPECT_EQ(database->findDatabaseLink(owner, name), nullptr);
    EXPECT_EQ(database->findSynonym(qualified), nullptr);
    EXPECT_EQ(database->findSequence(qualified), nullptr);
    EXPECT_EQ(database->findCluster(qualified), nullptr);
    EXPECT_EQ(database->findTable(qualified), nullptr);
    EXPECT_EQ(database->findView(qualified), nullptr);
    EXPECT_EQ(database->findMatView(qualified), nullptr);
    EXPECT_EQ(database->findIndex(qualified), nullptr);
    EXPECT_EQ(database->findTrigger(qualified), nullptr);
    EXPECT_EQ(database->findConstraint(owner, name), nullptr);
    EXPECT_EQ(database->findConstraint(qualified), nullptr);
    EXPECT_EQ(database->findFunction(qualified), nullptr);
    EXPECT_EQ(database->findProcedure(owner, name), nullptr);
    EXPECT_EQ(database->findPackage(qualified), nullptr);
    EXPECT_EQ(database->findUDT(qualified), nullptr);
    EXPECT_EQ(database->getSchema(owner), nullptr);
    // Comes last on purpose: after all the lookups above there must still be no schema, so no
    // finder may go through getOrCreateSchema.
    EXPECT_TRUE(database->getSchemas().empty());
}

// A constraint is not created through the database like the other kinds. It hangs on a table, and
// the lookup reaches it by way of the owner's schema and that schema's tables.
TEST(DatabaseTest, findConstraintLooksAtTheOwnersTables)
{
    const auto database = Database::create();
    Table* table = database->createTable(L"S", L"T");
    auto key = std::make_unique<PrimaryKey>(table, L"T_PK", false, 0, true, false, false);
    // The address is kept for the comparisons below because release() empties key when the table
    // takes the primary key over.
    PrimaryKey* held = key.get();
    table->setPrimaryKey(key.release());
    EXPECT_EQ(database->findConstraint(L"S", L"T_PK"), held);
    EXPECT_EQ(database->findConstraint(QualifiedName(L"S", L"T_PK")), held);
    // The constraint name exists, but under S; the lookup must respect the owner and not search
    // the other schemas.
    EXPECT_EQ(database->findConstraint(L"OTHER", L"T_PK"), nullptr);
}

TEST(DatabaseTest, addSchemaRefusesATakenNameAndKeepsTheFirst)
{
    const auto database = Database::create();
    Schema* first = database->getOrCreateSchema(L"A");
    // Schema::create takes the database but does not enter the schema into it. The count of 1
    // after the refused add shows that only addSchema does that.
    auto second = Schema::create(database.get());
    second->setName(L"A");
    try {
        // Passing get() leaves second as the owner while the call may throw. Had it been released
        // first, the refused schema would belong to nobody.
        database->addSchema(second.get());
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The message is compared word for word, with its method prefix and the quoted schema
        // name, so changing the wording breaks this test.
        EXPECT_STREQ(error.what(),
                     "DatabaseImpl::addSchema(): schema with name \"A\" already exists in database object.");
    }
    EXPECT_EQ(database->getSchema(L"A"), first);
    EXPECT_EQ(database->getSchemas().size(), 1u);

    auto other = Schema::create(database.get());
    other->setName(L"B");
    other->setType(Schema::kRole);
    database->addSchema(other.get());
    // Ownership moves only now, after addSchema has returned without throwing. The raw pointer is
    // kept to check that the database holds this very object.
    Schema* added = other.release();
    EXPECT_EQ(database->getSchema(L"B"), added);
    // getOrCreateSchema finds the added schema and must leave its type alone instead of resetting
    // it to kReferenced.
    EXPECT_EQ(database->getOrCreateSchema(L"B")->getType(), Schema::kRole);
}

TEST(DatabaseTest, creatingATableTwiceKeepsTheSecond)
{
    const auto database = Database::create();
    Table* first = database->createTable(L"S", L"T");
    // The second creation under a taken name does not fail and does not add a second entry: the
    // new table takes the place of the old one. This differs from addSchema, which throws on a
    // taken name and keeps the first.
    Table* second = database->createTable(L"S", L"T");
    EXPECT_NE(first, second);
    EXPECT_EQ(database->getSchema(L"S")->getTables().size(), 1u);
    EXPECT_EQ(database->findTable(L"S", L"T"), second);
    // Reads through the pointer to the replaced table, so that object has to stay alive after
    // losing its place in the schema; callers may still hold pointers to it.
    EXPECT_EQ(first->getName(), L"T");
}

TEST(DatabaseTest, createEventTriggerIsOwnedAndListedByItsSchema)
{
    const auto database = Database::create();
    Trigger* trigger = database->createEventTrigger(L"SYS", L"ON_STARTUP");
    Schema* sys = database->getSchema(L"SYS");
    ASSERT_NE(sys, nullptr);
    // One call has two effects: the trigger can be found by name like any other, and the same
    // pointer is listed among the schema's event triggers.
    EXPECT_EQ(sys->findTrigger(L"ON_STARTUP"), trigger);
    EXPECT_EQ(sys->getEventTriggers(), SchemaEventTriggerCntr{trigger});
    EXPECT_EQ(trigger->getDatabase(), database.get());
}

TEST(DatabaseTest, addOperationsGoToTheOwnersSchema)
{
    const auto database = Database::create();
    auto index = std::unique_ptr<Index>(Index::create());
    index->setQualifiedName(QualifiedName(L"S", L"IDX"));
    // Schema S does not exist yet, so the add has to make it. The index was created without a
    // database and gets its link to one through this call.
    database->addIndex(L"S", index.get());
    Index* placed = index.release();
    EXPECT_EQ(database->findIndex(L"S", L"IDX"), placed);
    EXPECT_EQ(placed->getDatabase(), database.get());

    auto trigger = std::unique_ptr<Trigger>(Trigger::create());
    trigger->setQualifiedName(QualifiedName(L"S", L"TRG"));
    database->addTrigger(L"S", trigger.get());
    Trigger* owned = trigger.release();
    // Lists the trigger under schema T although S owns it. The lookup under S must still succeed,
    // so the call adds a listing and does not move the trigger.
    database->addEventTrigger(L"T", owned);
    EXPECT_EQ(database->findTrigger(QualifiedName(L"S", L"TRG")), owned);
    EXPECT_EQ(database->getSchema(L"T")->getEventTriggers(), SchemaEventTriggerCntr{owned});
    // Being owned by S is not enough to appear among the event triggers of S; only the explicit
    // listing counts.
    EXPECT_TRUE(database->getSchema(L"S")->getEventTriggers().empty());
}

} // namespace
} // namespace orvo::schema
