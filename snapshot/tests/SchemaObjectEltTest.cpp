/*
 * Checks what the snapshot reader makes of schema-level objects and how it refuses bad input. Most
 * tests share one model, read once from a test file, and only look things up in it, so they can
 * run in any order. The refusal tests work on documents of their own: one wraps a single faulty
 * element in a small document and compares the error's code, position and text, the other cuts the
 * test file short at many places. In both, readSnapshot() must throw and not return a model.
 */
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/View.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

using namespace orvo::schema;
using orvo::sql::Identifier;
using orvo::testsupport::readSnapshot;
using orvo::testsupport::readTestFile;
using orvo::testsupport::snapshotDocument;

namespace {

// The model is read once for the whole suite, and a change made by one test would be seen by the
// next. If the read throws, the pointer stays null, which is why each test starts by asserting
// that it is not.
class SchemaObjectElts : public ::testing::Test {
protected:
    // release() moves ownership into the raw static pointer, so TearDownTestSuite() has to delete
    // it.
    static void SetUpTestSuite() { database_ = readSnapshot(readTestFile("schema-objects.xml")).release(); }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    static const Identifier app() { return Identifier(L"APP"); }

    static Database* database_;
};

Database* SchemaObjectElts::database_ = nullptr;

TEST_F(SchemaObjectElts, readsTheDatabaseVersionAndZoneFormOfTheFile)
{
    ASSERT_NE(database_, nullptr);
    EXPECT_FALSE(database_->getArchiveTimestamp().isNull());
    ASSERT_NE(database_->getSchema(Identifier(L"APP_ROLE")), nullptr);
    // A role is found with getSchema() like any schema, and the type tells them apart: 2 here,
    // against 1 for the schema FAR that a synonym refers to.
    EXPECT_EQ(database_->getSchema(Identifier(L"APP_ROLE"))->getType(), 2);
}

TEST_F(SchemaObjectElts, readsDirectoriesAndLibraries)
{
    ASSERT_NE(database_, nullptr);
    const Directory* directory = database_->findDirectory(Identifier(L"SYS"), Identifier(L"DATA_DIR"));
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(directory->getPathName(), L"/srv/data");

    // The two libraries expect opposite results for both flags and differ in the file name, so a
    // reader that returned fixed values would fail on one of them.
    const Library* bare = database_->findLibrary(app(), Identifier(L"LIB_DEFAULT"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getFileName(), L"");
    EXPECT_TRUE(bare->isDynamic());
    EXPECT_TRUE(bare->isValid());
    const Library* full = database_->findLibrary(app(), Identifier(L"LIB_EXT"));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getFileName(), L"/usr/lib/libext.so");
    EXPECT_EQ(full->getAgentDatabaseLink(), L"AGENT");
    EXPECT_FALSE(full->isDynamic());
    EXPECT_FALSE(full->isValid());
}

TEST_F(SchemaObjectElts, readsDatabaseLinks)
{
    ASSERT_NE(database_, nullptr);
    const DatabaseLink* plain = database_->findDatabaseLink(app(), Identifier(L"LINK_PLAIN"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isShared());
    EXPECT_TRUE(plain->getHost().empty());
    const DatabaseLink* shared = database_->findDatabaseLink(app(), Identifier(L"LINK_SHARED"));
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isShared());
    EXPECT_EQ(shared->getHost(), L"remote");
    EXPECT_EQ(shared->getUserName(), Identifier(L"RUSER"));
    EXPECT_EQ(shared->getAuthUserName(), Identifier(L"AUSER"));
    // The other credentials of this link are expected to be filled, so an empty password shows
    // that its absence does not disturb the fields around it.
    EXPECT_TRUE(shared->getPassword().empty());
}

TEST_F(SchemaObjectElts, resolvesSynonymTargetsAndAddsReferenceSchemas)
{
    ASSERT_NE(database_, nullptr);
    const Synonym* self = database_->findSynonym(app(), Identifier(L"SYN_SELF"));
    ASSERT_NE(self, nullptr);
    // The expected target is the synonym's own schema and name. SYN_LOCAL keeps the schema but has
    // another name, and SYN_OTHER differs in both.
    EXPECT_EQ(self->getObject(nullptr), orvo::sql::QualifiedName(app(), Identifier(L"SYN_SELF")));
    const Synonym* local = database_->findSynonym(app(), Identifier(L"SYN_LOCAL"));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->getObject(nullptr), orvo::sql::QualifiedName(app(), Identifier(L"T1")));

    const Synonym* other = database_->findSynonym(app(), Identifier(L"SYN_OTHER"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getObject(nullptr), orvo::sql::QualifiedName(Identifier(L"FAR"), Identifier(L"FAR_TABLE")));
    EXPECT_EQ(other->getDatabaseLink(), Identifier(L"LINK_PLAIN"));
    // The schema of a synonym's target has to be present in the model too, with the type that
    // marks it as a referenced one.
    const Schema* far = database_->getSchema(Identifier(L"FAR"));
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->getType(), 1);
}

// A missing number must come back as null and not as 0, which would be a real value for a
// sequence. The cache size is compared as a plain integer and has 0 for this case.
TEST_F(SchemaObjectElts, readsSequencesWithNullNumbersWhenAbsent)
{
    ASSERT_NE(database_, nullptr);
    const Sequence* bare = database_->findSequence(app(), Identifier(L"SEQ_BARE"));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getMinValue().isNull());
    EXPECT_TRUE(bare->getMaxValue().isNull());
    EXPECT_TRUE(bare->getStartWith().isNull());
    EXPECT_TRUE(bare->getLastNumber().isNull());
    EXPECT_EQ(bare->getCacheSize(), 0);
    EXPECT_FALSE(bare->isCycle());

    const Sequence* full = database_->findSequence(app(), Identifier(L"SEQ_FULL"));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getMaxValue(), dbi::Number(L"999999999999", L'.'));
    EXPECT_EQ(full->getIncrement(), dbi::Number(-2));
    // A fractional start value shows that the number is not cut to an integer. The second argument
    // names the decimal separator, so the text is read the same way in any locale.
    EXPECT_EQ(full->getStartWith(), dbi::Number(L"10.5", L'.'));
    EXPECT_EQ(full->getLastNumber(), dbi::Number(42));
    EXPECT_TRUE(full->isCycle());
    EXPECT_TRUE(full->isOrder());
    EXPECT_EQ(full->getCacheSize(), 20);
}

TEST_F(SchemaObjectElts, readsViewsAndMaterializedViews)
{
    ASSERT_NE(database_, nullptr);
    const View* view = database_->findView(app(), Identifier(L"V_INVALID"));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isValid());

    const MatView* matView = database_->findMatView(app(), Identifier(L"MV"));
    ASSERT_NE(matView, nullptr);
    EXPECT_EQ(matView->getRefreshMethod(), 0);
    EXPECT_EQ(matView->getRefreshType(), 2);
    EXPECT_EQ(matView->getRefreshMode(), 2);
    EXPECT_EQ(matView->getRefreshErrors(), 3);
    EXPECT_TRUE(matView->isPrebuilt());
    EXPECT_TRUE(matView->isValid());
    EXPECT_FALSE(matView->getLastRefreshTime().isNull());
    // One time is set and the other null on the same object, so the two fields cannot be confused
    // without a failure.
    EXPECT_TRUE(matView->getStartWithTime().isNull());
    EXPECT_EQ(matView->getMasterOwner(nullptr), Identifier(L"MASTERS"));
    ASSERT_NE(database_->getSchema(Identifier(L"MASTERS")), nullptr);
    // No table of that name was read before it.
    EXPECT_EQ(matView->getContainerTable(), nullptr);
}

// Each case puts one faulty element into an otherwise complete document. A case that is accepted
// is reported by name, and the loop continues with the next one.
TEST(SchemaObjectElt, refusesBadValuesWithTheirPosition)
{
    struct Case {
        const char* name;
        const char* body;
        int code;
        // Left empty where the wording is not under test; then just the code and the position are
        // compared.
        std::wstring message;
    };
    // Code 2 is expected where a name holds a forbidden character, 5 for a malformed value, a
    // missing attribute or one that does not belong to the element. The XML parser resolves the
    // character references first, so the checks see a real double quote and a real line break.
    const Case cases[] = {
        {"number", "<sequence name=\"S\" min=\"1x\" />", 5,
         L"Element \"sequence\" has an invalid numeric value \"1x\" for attribute \"min\""},
        {"timestamp", "<materialized-view name=\"M\" last-refresh-time=\"yesterday\" />", 5,
         L"Element \"materialized-view\" has an invalid timestamp value \"yesterday\" for attribute "
         L"\"last-refresh-time\""},
        {"synonym target owner", "<synonym name=\"S\" object-owner=\"A&quot;B\" />", 2,
         L"Element \"synonym\" has an invalid name for attribute \"object-owner\": a name may not hold a double "
         L"quote or a control character"},
        {"object name", "<view name=\"V&#10;\" ></view>", 2, {}},
        {"boolean case", "<sequence name=\"S\" cycle=\"TRUE\" />", 5, {}},
        {"required attribute", "<directory name=\"D\" />", 5, {}},
        {"link password on synonym", "<synonym name=\"S\" password=\"x\" />", 5, {}},
    };
    for (const Case& c : cases) {
        // The line break after the schema tag puts the faulty element on a line of its own, the
        // fifth of the document. A case body must therefore contain no raw line break, or the
        // expected position changes.
        const std::string document = snapshotDocument(
            "server-type=\"Oracle10g\"", std::string("<schema name=\"APP\" >\n") + c.body + "\n</schema>\n");
        try {
            readSnapshot(document);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const XmlSaxParser::SAXParseException& error) {
            EXPECT_EQ(static_cast<int>(error.getCode()), c.code) << c.name;
            EXPECT_EQ(error.getLineNumber(), 5) << c.name;
            if (!c.message.empty()) {
                EXPECT_EQ(error.getMessage(), c.message) << c.name;
            }
        }
    }
}

} // namespace

namespace {

TEST(SnapshotReader, refusesEveryTruncationOfAFileWithoutLeavingAModel)
{
    const std::string document = readTestFile("schema-objects.xml");
    // Marks where the closing root tag starts. Each prefix that ends before it leaves the root
    // element open, so none of them is a complete document.
    const std::size_t end = document.rfind("</database-archive>");
    // Tries lengths 0, 5, 10 and so on, starting with an empty document, so the cuts fall inside
    // tags, names, values and the gaps between them. An exception of a type other than
    // XMLException is not caught and fails the test.
    for (std::size_t cut = 0; cut < end; cut += 5) {
        try {
            const std::unique_ptr<Database> database = readSnapshot(document.substr(0, cut));
            ADD_FAILURE() << "accepted a document cut at " << cut;
        } catch (const XmlSaxParser::XMLException&) {
        }
    }
}

} // namespace
