/*
 * Exercises how the root handler resolves references between keys, tables, triggers and clusters
 * while a snapshot is being read. Each test fills a shared list of functions, then parses a small
 * document whose step elements call them by index with the live root handler. The functions build
 * schema objects directly and register them or their references, so a test controls the order in
 * which both arrive. Results are checked inside a step for immediate links, and after the read for
 * those completed later or for the error raised.
 */
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/EltTable.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXException.h"
#include "schema/ColumnNameList.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/DocumentElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/SnapshotEltTable.h"
#include "snapshot/SnapshotReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace orvo::schema;
using orvo::sql::Identifier;
using orvo::sql::QualifiedName;

namespace database_elt_resolve_test {
namespace {

// The handlers that call the resolution operations are stood in for by <step n="..."/>
// elements under the root, each running one function of the test with the root handler.
std::vector<std::function<void(DatabaseElt&)>> gSteps;
// Holds the value from the most recent step element, so a test has to read it before parsing
// another document.
unsigned gLastReserve = 0;

// Bridges the parser to the test functions: it records the text reserve of its attributes, then
// runs the function selected by n.
class StepElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory) { return new (memory) StepElt(); }
    void beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes) override
    {
        gLastReserve = getTextReserve(attributes);
        // The cast holds because the element table allows step only beneath database-archive. An
        // index past the end of the list makes at() throw instead of reading outside it.
        gSteps.at(attributes.getUnsigned(L"n", 0))(*static_cast<DatabaseElt*>(getParent()));
    }
};

// Builds a reduced grammar with the real document, root and schema handlers plus the step element.
// The table is static, so it is filled on the first call and shared by later reads.
const XmlSaxParser::EltTable& stepTable()
{
    static XmlSaxParser::EltTable table;
    if (table.isEmpty()) {
        table.addElement(0, L"<DOCUMENT>", sizeof(DocumentElt), &DocumentElt::create);
        table.addElement(1, L"database-archive", sizeof(DatabaseElt), &DatabaseElt::create);
        table.addElement(3, L"schema", sizeof(SchemaElt), &SchemaElt::create);
        table.addElement(900, L"step", sizeof(StepElt), &StepElt::create);
        table.addChild(0, 1);
        table.addChild(1, 3);
        table.addChild(1, 900);
        // The definitions end at an entry with a null name. Only those of elements 1 and 3 are
        // copied, because the other snapshot elements are not in this table.
        for (const XmlSaxParser::AttrDef* def = getSnapshotAttributes(); def->name; ++def)
            if (def->eltId == 1 || def->eltId == 3)
                table.addAttribute(def->eltId, def->name, def->kind, def->defaultValue, def->values);
        table.addAttribute(900, L"n", 1, nullptr, nullptr);
        table.addAttribute(900, L"length", 2, nullptr, nullptr);
    }
    return table;
}

// Wraps the body in a root element and reads it with the reduced grammar. The caller must hold the
// returned database for as long as it uses raw pointers saved by the steps, since the objects
// belong to it. Exceptions pass through.
std::unique_ptr<Database> run(const std::string& body)
{
    const std::string document = "<database-archive server-type=\"Oracle10g\">" + body + "</database-archive>";
    return SnapshotReader(stepTable()).read(document.data(), document.size());
}

// Returns the message of the parser exception, after checking that its code is DocumentKind. A
// document that reads without error gives "(accepted)", which then fails the comparison with the
// expected message; other exception types propagate to the test.
std::wstring errorOf(const std::string& body)
{
    try {
        run(body);
    } catch (const XmlSaxParser::SAXException& error) {
        EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::DocumentKind);
        return error.getMessage();
    }
    return L"(accepted)";
}

// Numbers the elements from 0 to match the indexes of gSteps: steps(2) gives n="0" followed by
// n="1", so the functions run in list order.
std::string steps(unsigned count)
{
    std::string text;
    for (unsigned idx = 0; idx < count; ++idx)
        text += "<step n=\"" + std::to_string(idx) + "\"/>";
    return text;
}

const Identifier kApp(L"APP");

// Reuses the table if it exists, which lets several foreign keys share CHILD. The table takes
// ownership of the key, and the returned pointer only observes it.
ForeignKey* addForeignKey(Database& database, const wchar_t* table, const wchar_t* name)
{
    Table* owner = database.findTable(kApp, Identifier(table));
    if (!owner)
        owner = database.createTable(kApp, Identifier(table));
    auto key = std::make_unique<ForeignKey>(owner, Identifier(name), false, true, 0, true, false, false, 0, 0, 0);
    ForeignKey* raw = key.get();
    owner->addForeignKey(key.release());
    return raw;
}

// Creates the table every time, so callers give a table name not used before in the same database.
// The key has the single column ID, which the cases that look up a key by its columns depend on.
PrimaryKey* addPrimaryKey(Database& database, const wchar_t* table, const wchar_t* name)
{
    Table* owner = database.createTable(kApp, Identifier(table));
    auto key = std::make_unique<PrimaryKey>(owner, Identifier(name), false, 0, true, false, false);
    key->insertColumn(1, L"ID");
    PrimaryKey* raw = key.get();
    owner->setPrimaryKey(key.release());
    return raw;
}

// Positions start at 1 because the counter is incremented before use: {A, B} places A at 1 and B
// at 2.
std::unique_ptr<ColumnNameList> columns(std::initializer_list<const wchar_t*> names)
{
    auto list = std::make_unique<ColumnNameList>();
    unsigned id = 0;
    for (const wchar_t* name : names)
        list->insertColumn(++id, Identifier(name));
    return list;
}

class DatabaseEltResolve : public ::testing::Test {
protected:
    // The steps capture locals of the test body by reference, so they are dropped before another
    // test could run them.
    void TearDown() override { gSteps.clear(); }
};

// Covers both orders of arrival: FK_LATE is recorded before its key exists, FK_EARLY after the key
// has been registered.
TEST_F(DatabaseEltResolve, linksForeignKeysByKeyNameEarlierAtOnceAndLaterAtTheEnd)
{
    ForeignKey* early = nullptr;
    ForeignKey* late = nullptr;
    PrimaryKey* key = nullptr;
    gSteps = {
        [&](DatabaseElt& elt) {
            late = addForeignKey(*elt.getDatabase(), L"CHILD", L"FK_LATE");
            // A null column list means that the qualified name is that of a key; with a list it
            // names the referenced table.
            elt.addForeignKeyRef(late, QualifiedName(kApp, Identifier(L"PK_PARENT")), nullptr);
            // The key has not been registered yet, so the reference has to stay open instead of
            // failing at this point.
            EXPECT_EQ(late->getReferencedKey(), nullptr);
        },
        [&](DatabaseElt& elt) {
            key = addPrimaryKey(*elt.getDatabase(), L"PARENT", L"PK_PARENT");
            // Registration has to precede the next reference, which is expected to be linked as
            // soon as it is added.
            elt.registerKey(key);
            early = addForeignKey(*elt.getDatabase(), L"CHILD", L"FK_EARLY");
            elt.addForeignKeyRef(early, QualifiedName(kApp, Identifier(L"PK_PARENT")), nullptr);
            EXPECT_EQ(early->getReferencedKey(), key);
        },
    };
    const std::unique_ptr<Database> database = run("<schema name=\"APP\"/>" + steps(2));
    ASSERT_NE(database, nullptr);
    // Checked only after the read, when the reference left open by the first step must have been
    // completed.
    EXPECT_EQ(late->getReferencedKey(), key);
}

// The document declares only APP, so a reference into FAR cannot find its table there. Schema,
// table and unique key are expected to be generated in its place.
TEST_F(DatabaseEltResolve, generatesOneKeyPerReferencedColumnsOutsideTheDocument)
{
    ForeignKey* first = nullptr;
    ForeignKey* second = nullptr;
    gSteps = {
        [&](DatabaseElt& elt) {
            first = addForeignKey(*elt.getDatabase(), L"CHILD", L"FK1");
            elt.addForeignKeyRef(first, QualifiedName(Identifier(L"FAR"), Identifier(L"PARENT")),
                                 columns({L"A", L"B"}));
            second = addForeignKey(*elt.getDatabase(), L"CHILD", L"FK2");
            // Names the same table and columns as the first reference, so it must share the
            // generated key and not add a second one.
            elt.addForeignKeyRef(second, QualifiedName(Identifier(L"FAR"), Identifier(L"PARENT")),
                                 columns({L"A", L"B"}));
        },
    };
    const std::unique_ptr<Database> database = run("<schema name=\"APP\"/>" + steps(1));
    ASSERT_NE(database, nullptr);
    const Schema* far = database->getSchema(Identifier(L"FAR"));
    ASSERT_NE(far, nullptr);
    // The generated schema is marked as referenced, which sets it apart from the schemas the
    // document declares.
    EXPECT_EQ(far->getType(), Schema::kReferenced);
    const Table* parent = database->findTable(Identifier(L"FAR"), Identifier(L"PARENT"));
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->getUniqueKeys().size(), 1u);
    const UniqueKey* generated = parent->getUniqueKeys().front();
    EXPECT_EQ(first->getReferencedKey(), generated);
    EXPECT_EQ(second->getReferencedKey(), generated);
    const std::wstring name = generated->getQualifiedName(nullptr).getName().toString();
    // Twelve characters are the six of the ORVO_C prefix plus a number padded to six digits.
    ASSERT_EQ(name.size(), 12u);
    EXPECT_EQ(name.substr(0, 6), L"ORVO_C");
    EXPECT_EQ(generated->getColumns().getText(L",", nullptr), L"A,B");

    // The numbering continues in the next document.
    gSteps = {[&](DatabaseElt& elt) {
        ForeignKey* fk = addForeignKey(*elt.getDatabase(), L"CHILD", L"FK3");
        elt.addForeignKeyRef(fk, QualifiedName(Identifier(L"FAR"), Identifier(L"OTHER")), columns({L"X"}));
    }};
    const std::unique_ptr<Database> next = run("<schema name=\"APP\"/>" + steps(1));
    const Table* other = next->findTable(Identifier(L"FAR"), Identifier(L"OTHER"));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->getUniqueKeys().size(), 1u);
    // The starting number is read from the first name because it may depend on earlier reads in
    // the process. If the first key were ORVO_C000007, substr(6) would parse to 7 and the next key
    // would have to be ORVO_C000008.
    const unsigned firstNumber = static_cast<unsigned>(std::stoul(name.substr(6)));
    wchar_t expected[16];
    std::swprintf(expected, 16, L"ORVO_C%06u", firstNumber + 1);
    EXPECT_EQ(other->getUniqueKeys().front()->getQualifiedName(nullptr).getName().toString(), expected);
}

// Each case reads a fresh document with one step that leaves a reference unresolvable, and
// compares the complete message, including the quoted names.
TEST_F(DatabaseEltResolve, reportsUnresolvedReferences)
{
    struct Case {
        const char* name;
        std::string schemas;
        std::function<void(DatabaseElt&)> step;
        std::wstring message;
    };
    // The schemas listed in a case decide which lookups are errors: a schema declared in the
    // document must contain the table, while an undeclared one may have it generated.
    const Case cases[] = {
        {"missing key by name", "<schema name=\"APP\"/>",
         [](DatabaseElt& elt) {
             elt.addForeignKeyRef(addForeignKey(*elt.getDatabase(), L"T", L"FK"),
                                  QualifiedName(kApp, Identifier(L"PK")), nullptr);
         },
         L"Could not find unique constraint \"APP\".\"PK\" for foreign key \"APP\".\"FK\""},
        {"missing table in a core schema", "<schema name=\"APP\"/><schema name=\"B\"/>",
         [](DatabaseElt& elt) {
             // B is declared in the document, so its missing table is reported, unlike the table
             // in FAR that the previous test expects to be generated.
             elt.addForeignKeyRef(addForeignKey(*elt.getDatabase(), L"T", L"FK"),
                                  QualifiedName(Identifier(L"B"), Identifier(L"P")), columns({L"ID"}));
         },
         L"Could not find referenced table \"B\".\"P\" for referencing foreign key \"APP\".\"FK\""},
        {"no key with the columns", "<schema name=\"APP\"/>",
         [](DatabaseElt& elt) {
             // The table exists but its only key covers ID, so the requested pair ID and X matches
             // no key. That separates this message from the one for a missing table.
             addPrimaryKey(*elt.getDatabase(), L"P", L"PK");
             elt.addForeignKeyRef(addForeignKey(*elt.getDatabase(), L"T", L"FK"), QualifiedName(kApp, Identifier(L"P")),
                                  columns({L"ID", L"X"}));
         },
         L"Could not find referenced unique/primary key in table \"APP\".\"P\" for referencing foreign key "
         L"\"APP\".\"FK\" [ columns \"ID\",\"X\" ]"},
        {"table in a role", "<schema name=\"APP\"/>",
         [](DatabaseElt& elt) {
             // R is not declared in the document either, but its role type rules out generating a
             // table in it.
             elt.getDatabase()->getOrCreateSchema(Identifier(L"R"))->setType(Schema::kRole);
             elt.addForeignKeyRef(addForeignKey(*elt.getDatabase(), L"T", L"FK"),
                                  QualifiedName(Identifier(L"R"), Identifier(L"P")), columns({L"ID"}));
         },
         L"Referenced table \"R\".\"P\" for referencing foreign key \"APP\".\"FK\" cannot exist in a role."},
        {"missing trigger target", "<schema name=\"APP\"/>",
         [](DatabaseElt& elt) {
             Trigger* trigger = elt.getDatabase()->createTrigger(kApp, Identifier(L"TRG"));
             elt.addTriggerTarget(trigger, QualifiedName(kApp, Identifier(L"NOWHERE")));
         },
         L"Could not find table/view \"APP\".\"NOWHERE\" for trigger \"APP\".\"TRG\""},
        {"missing cluster", "<schema name=\"APP\"/>",
         [](DatabaseElt& elt) {
             Table* table = elt.getDatabase()->createTable(kApp, Identifier(L"T"));
             elt.addTableCluster(table, QualifiedName(kApp, Identifier(L"CL")));
         },
         L"Could not find cluster \"APP\".\"CL\" for associate table \"APP\".\"T\""},
    };
    for (const Case& c : cases) {
        gSteps = {c.step};
        // The case name is attached to the failure output, since all cases share this one
        // assertion.
        EXPECT_EQ(errorOf(c.schemas + steps(1)), c.message) << c.name;
    }
}

TEST_F(DatabaseEltResolve, textReserveTrustsAnAnnouncedLengthOnlyUpToACap)
{
    // The step does nothing, but the list must still have an entry 0 because the handler looks it
    // up after recording the reserve.
    gSteps = {[](DatabaseElt&) {}};
    // No length gives 0 and 300 is taken as it is. Both 4000000000 and -1 must give the cap, so
    // neither a huge nor a negative length can lead to a larger reservation.
    const std::pair<const char*, unsigned> cases[] = {{"", 0},
                                                      {" length=\"300\"", 300},
                                                      {" length=\"4000000000\"", kMaxTextReserve},
                                                      {" length=\"-1\"", kMaxTextReserve}};
    for (const auto& [attribute, reserve] : cases) {
        // The returned database is discarded, as only the value recorded by the handler matters
        // here.
        run(std::string("<step n=\"0\"") + attribute + "/>");
        EXPECT_EQ(gLastReserve, reserve) << attribute;
    }
}

// Two triggers wait for the same table, so a store that kept one entry per target would lose one
// of them. A third trigger targets a view.
TEST_F(DatabaseEltResolve, keepsEveryPendingTriggerOfOneTargetAndFindsViews)
{
    gSteps = {[](DatabaseElt& elt) {
        Database& database = *elt.getDatabase();
        database.createTable(kApp, Identifier(L"T"));
        database.createView(kApp, Identifier(L"V"));
        for (const wchar_t* name : {L"TRG1", L"TRG2"})
            elt.addTriggerTarget(database.createTrigger(kApp, Identifier(name)), QualifiedName(kApp, Identifier(L"T")));
        elt.addTriggerTarget(database.createTrigger(kApp, Identifier(L"TRG_V")), QualifiedName(kApp, Identifier(L"V")));
    }};
    const std::unique_ptr<Database> database = run("<schema name=\"APP\"/>" + steps(1));
    ASSERT_NE(database, nullptr);
    // Both TRG1 and TRG2 must have reached the table by the end of the read.
    EXPECT_EQ(database->findTable(kApp, Identifier(L"T"))->getTriggers().size(), 2u);
    const Trigger* onView = database->findTrigger(kApp, Identifier(L"TRG_V"));
    ASSERT_NE(onView, nullptr);
    EXPECT_EQ(onView->getBaseObjectType(), 1);
}

// Keys recorded out of name order: every one is found, the names between them are not, and a name recorded again
// takes the later key.
TEST_F(DatabaseEltResolve, findsKeysRecordedInAnyOrder)
{
    // The order makes new names fall before, between and after those already recorded: K1 goes
    // ahead of K5, K3 between them, K7 behind all so far, and K0 comes last but sorts first.
    const std::vector<const wchar_t*> order = {L"K5", L"K1", L"K3", L"K2", L"K4", L"K7", L"K6", L"K0"};
    PrimaryKey* replacement = nullptr;
    gSteps = {
        [&](DatabaseElt& elt) {
            for (const wchar_t* name : order) {
                // Asked just before the name is recorded, while the earlier ones are present, so a
                // lookup that settles for a neighbouring key is caught.
                EXPECT_FALSE(elt.hasKey(QualifiedName(kApp, Identifier(name)))) << name;
                // Every key needs a table of its own, because addPrimaryKey creates the table on
                // each call.
                const std::wstring table = std::wstring(L"T_") + name;
                elt.registerKey(addPrimaryKey(*elt.getDatabase(), table.c_str(), name));
            }
            // Repeats the lookups once all are recorded, to show that later additions did not hide
            // earlier keys.
            for (const wchar_t* name : order)
                EXPECT_TRUE(elt.hasKey(QualifiedName(kApp, Identifier(name)))) << name;
            // These fall in the gaps and at the ends: J9 and K sort before K0, K15 between K1 and
            // K2, K35 between K3 and K4, and K8 after K7.
            for (const wchar_t* name : {L"K", L"K15", L"K35", L"K8", L"J9"})
                EXPECT_FALSE(elt.hasKey(QualifiedName(kApp, Identifier(name)))) << name;
            // The second K3 sits on another table, so the two keys are distinct objects and the
            // pointer comparison below shows which one the name leads to.
            replacement = addPrimaryKey(*elt.getDatabase(), L"T_K3_AGAIN", L"K3");
            elt.registerKey(replacement);
            ForeignKey* reference = addForeignKey(*elt.getDatabase(), L"CHILD", L"FK");
            elt.addForeignKeyRef(reference, QualifiedName(kApp, Identifier(L"K3")), nullptr);
            EXPECT_EQ(reference->getReferencedKey(), replacement);
        },
    };
    ASSERT_NE(run("<schema name=\"APP\"/>" + steps(1)), nullptr);
}

} // namespace
} // namespace database_elt_resolve_test
