/*
 * Runs short snapshot documents through readSnapshot and checks what comes back: a refusal with
 * its code and message, or a Database with the expected attributes, schemas and left-out objects.
 * Most documents come from root(), which supplies attributes the reader accepts, so that a test
 * adds just the part it is about. Cases on the server type or the timestamp call snapshotDocument
 * directly. The table of outcomes goes through outcomeOf, which turns an exception into a plain
 * value that a row can hold.
 */
#include "dbi/Timestamp.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "snapshot/XmlSerialize.h"
#include "snapshot/tests/WriterTestSupport.h"
#include "testsupport/SnapshotReading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace orvo::schema;
using orvo::sql::Identifier;
using orvo::testsupport::readSnapshot;
using orvo::testsupport::snapshotDocument;

namespace {

constexpr const char* kRoot = "server-type=\"Oracle10g\" archive-timestamp=\"2024-03-01T10:20:30+00:00\"";

// Holds both what a document gave and what a row expects of it. In an expectation a negative
// subCode and an empty message mean "not compared": {5, -1, {}} asks for code 5 alone, while {}
// asks for code 0 and subCode 0.
struct Outcome {
    int code = 0; ///< 0: accepted
    int subCode = 0;
    std::wstring message; ///< compared whole when not empty
};

// A document that is read gives the default Outcome, all zero. An exception other than
// SAXException is not turned into a value: it leaves this function and fails the calling test.
Outcome outcomeOf(const std::string& document)
{
    try {
        const std::unique_ptr<Database> database = readSnapshot(document);
        // EXPECT, not ASSERT: the fatal form returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_NE(database, nullptr);
        return {};
    } catch (const XmlSaxParser::SAXException& error) {
        return {static_cast<int>(error.getCode()), error.getSubCode(), error.getMessage()};
    }
}

struct DocumentCase {
    const char* name;
    std::string document;
    Outcome expected;
};

// The rows compare these texts whole, down to the two spaces after the first sentence, and the
// 3.13 in them has to move with the version the reader calls current.
const std::wstring kNewerText = L"This document was written using a DTD version (3.14) which is incompatible with the "
                                L"current version (3.13).  You will need to install a later version of ORVO.";
const std::wstring kMajorText = L"This document was written using a DTD version (4.0) which is incompatible with the "
                                L"current version (3.13).  You will need to install a later version of ORVO.";
const std::wstring kOlderText = L"This document was written using a DTD version (2.9) which is incompatible with the "
                                L"current version (3.13).  You will need to translate this document.";

// The root element gets kRoot's attributes plus `extra`, which must not repeat one of them, since
// XML allows an attribute once in a tag.
std::string root(const std::string& extra, const std::string& body = "")
{
    return snapshotDocument(std::string(kRoot) + (extra.empty() ? "" : " " + extra), body);
}

TEST(DatabaseElt, givesOneOutcomePerDocument)
{
    // The current version is 3.13, so minor 14 and major 4 give subCode 2 and the older major 2
    // gives subCode 1; a document with no version, or a major version alone, is read. Undeclared
    // or missing attributes and unknown enumeration values give code 5, an element under the wrong
    // parent 6, and XML that is not well-formed 3. The truncated row ends inside the root's start
    // tag, since kRoot alone takes 69 of the 80 characters kept.
    const DocumentCase cases[] = {
        {"version 3.0", root("version=\"3.0\""), {}},
        {"version 3.13", root("version=\"3.13\""), {}},
        {"no version", root(""), {}},
        {"major only", root("major-version=\"3\""), {}},
        {"major and minor", root("major-version=\"3\" minor-version=\"12\""), {}},
        {"version 3.14", root("version=\"3.14\""), {2, 2, kNewerText}},
        {"version 4.0", root("version=\"4.0\""), {2, 2, kMajorText}},
        {"version 2.9", root("version=\"2.9\""), {2, 1, kOlderText}},
        {"minor 14", root("major-version=\"3\" minor-version=\"14\""), {2, 2, {}}},
        {"undeclared attribute", root("owner=\"X\""), {5, -1, {}}},
        {"undeclared attribute on role", root("", "<role name=\"R\" owner=\"X\" />"), {5, -1, {}}},
        {"missing server type", snapshotDocument("version=\"3.13\"", ""), {5, -1, {}}},
        {"wrong parent", root("", "<directory name=\"D\" path-name=\"/tmp\" />"), {6, -1, {}}},
        {"wrong parent deeper", root("", "<schema name=\"A\"><role name=\"R\" /></schema>"), {6, -1, {}}},
        {"enumeration is case-sensitive", root("", "<schema name=\"A\" type=\"core\" />"), {5, -1, {}}},
        {"name with double quote", root("", "<schema name=\"A&quot;B\" />"), {2, 0, {}}},
        {"name with line feed", root("", "<role name=\"A&#10;B\" />"), {2, 0, {}}},
        {"name with tab", root("", "<schema name=\"A&#9;B\" />"), {2, 0, {}}},
        {"element without reader", root("", "<schema name=\"A\"><cluster name=\"C\" /></schema>"), {2, 0, {}}},
        {"left-out object", root("", "<left-out kind=\"Table\" owner=\"RT\" name=\"T\" />"), {}},
        {"left-out without owner", root("", "<left-out kind=\"Table\" name=\"T\" />"), {5, -1, {}}},
        {"left-out owner with line feed",
         root("", "<left-out kind=\"Table\" owner=\"R&#10;T\" name=\"T\" />"),
         {2, 0, {}}},
        {"left-out name with double quote",
         root("", "<left-out kind=\"View\" owner=\"RT\" name=\"V&quot;\" />"),
         {2, 0, {}}},
        {"left-out in a schema",
         root("", "<schema name=\"A\"><left-out kind=\"Table\" owner=\"A\" name=\"T\" /></schema>"),
         {6, -1, {}}},
        {"truncated", root("").substr(0, 80), {3, -1, {}}},
        {"malformed", root("", "<schema name=\"A\"></role>"), {3, -1, {}}},
    };
    for (const DocumentCase& c : cases) {
        const Outcome actual = outcomeOf(c.document);
        EXPECT_EQ(actual.code, c.expected.code)
            << c.name << ": " << std::string(actual.message.begin(), actual.message.end());
        if (c.expected.subCode >= 0) {
            EXPECT_EQ(actual.subCode, c.expected.subCode) << c.name;
        }
        if (!c.expected.message.empty()) {
            EXPECT_EQ(actual.message, c.expected.message) << c.name;
        }
    }
}

TEST(DatabaseElt, refusedNameNamesTheAttributeAndPosition)
{
    try {
        readSnapshot(root("", "<schema name=\"A\" />\n<role name=\"X&quot;\" />"));
        FAIL() << "no exception";
    } catch (const XmlSaxParser::SAXParseException& error) {
        EXPECT_EQ(error.getMessage(), L"Element \"role\" has an invalid name for attribute \"name\": a name may not "
                                      L"hold a double quote or a control character");
        EXPECT_EQ(error.getLineNumber(), 5);
    }
}

TEST(DatabaseElt, readsTheDatabaseAttributes)
{
    // root() would give server-type and archive-timestamp a second time. The text values all
    // differ, so a getter that returned a neighbour's attribute would fail.
    const std::unique_ptr<Database> database = readSnapshot(snapshotDocument(
        "version=\"3.13\" server-type=\"Oracle9i\" server-version=\"9.2.0.1\" database-name=\"ORCL\" "
        "database-service-name=\"orcl.example\" user-name=\"SCOTT\" archive-timestamp=\"2024-03-01T10:20:30+00:00\" "
        "archive-name=\"nightly\" database-charset=\"AL32UTF8\" national-charset=\"AL16UTF16\"",
        ""));
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->getServerType(), L"Oracle9i");
    EXPECT_EQ(database->getServerVersion(), L"9.2.0.1");
    EXPECT_EQ(database->getDatabaseName(), L"ORCL");
    EXPECT_EQ(database->getServiceName(), L"orcl.example");
    EXPECT_EQ(database->getUserName(), L"SCOTT");
    EXPECT_EQ(database->getArchiveName(), L"nightly");
    EXPECT_EQ(database->getDatabaseCharset(), L"AL32UTF8");
    EXPECT_EQ(database->getNationalCharset(), L"AL16UTF16");
    EXPECT_FALSE(database->getArchiveTimestamp().isNull());
}

TEST(DatabaseElt, keepsTheLeftOutObjectsInOrderAndWritesThemBack)
{
    // A reason is only shown: a line feed in it reads as its escape, which is what is written back.
    const std::unique_ptr<Database> database =
        readSnapshot(root("", "<schema name=\"RT\" />\n"
                              "<left-out kind=\"View\" owner=\"RT\" name=\"W\" reason=\"one&#10;#two\" />\n"
                              "<left-out kind=\"Table\" owner=\"RT\" name=\"T\" reason=\"a column name\" />\n"
                              "<left-out kind=\"Index\" owner=\"RT\" name=\"T\" />\n"));
    ASSERT_NE(database, nullptr);
    std::vector<std::wstring> listed;
    for (const LeftOutObject& object : database->getLeftOutObjects())
        listed.push_back(object.kind + L" " + object.name.toString() + L": " + object.reason);
    // The document has View, Table, Index, but the list comes back as Index, Table, View, the
    // order in which it is also written below. An absent reason reads as empty text and is written
    // back without the attribute.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Index T: ", L"Table T: a column name", L"View W: one<U+000A>#two"}));

    const std::string written = orvo::schema::testing::writeSnapshot(*database, XmlSerialize::kAllSnapshotOptions);
    // One search for the whole fragment checks the order, that nothing stands between the entries,
    // and that they come after the schema and before the root's end tag.
    EXPECT_NE(written.find("  <schema name=\"RT\" >\n  </schema>\n"
                           "  <left-out kind=\"Index\" owner=\"RT\" name=\"T\" />\n"
                           "  <left-out kind=\"Table\" owner=\"RT\" name=\"T\" reason=\"a column name\" />\n"
                           "  <left-out kind=\"View\" owner=\"RT\" name=\"W\" reason=\"one&lt;U+000A&gt;#two\" />\n"
                           "</database-archive>"),
              std::string::npos)
        << written;
    // Saved for one schema, the list keeps that schema's objects only.
    const orvo::sql::IdentifierSet other{Identifier(L"OTHER")};
    EXPECT_EQ(
        orvo::schema::testing::writeSnapshot(*database, XmlSerialize::kAllSnapshotOptions, {}, &other).find("left-out"),
        std::string::npos);
}

TEST(DatabaseElt, readsAnAbsentArchiveTimestampAsNull)
{
    const std::unique_ptr<Database> database = readSnapshot(snapshotDocument("server-type=\"Oracle9i\"", ""));
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->getArchiveTimestamp().isNull());
}

TEST(RoleAndSchemaElt, shareOneSchemaWhoseTypeTheLastElementDecides)
{
    // Four elements give two schemas, since equal names meet in one object. APP is a role, then a
    // schema without a type, and ends as type 0; OTHER is a REF schema, then a role, and ends as
    // type 2.
    std::unique_ptr<Database> database = readSnapshot(root("", "<role name=\"APP\" />\n<schema name=\"APP\" />\n"
                                                               "<schema name=\"OTHER\" type=\"REF\" />\n"
                                                               "<role name=\"OTHER\" />\n"));
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->getSchemas().size(), 2u);
    ASSERT_NE(database->getSchema(Identifier(L"APP")), nullptr);
    EXPECT_EQ(database->getSchema(Identifier(L"APP"))->getType(), 0);
    ASSERT_NE(database->getSchema(Identifier(L"OTHER")), nullptr);
    EXPECT_EQ(database->getSchema(Identifier(L"OTHER"))->getType(), 2);

    // A REF schema alone has type 1, so the role above did replace it. The assignment destroys the
    // first Database: pointers taken from it must not be used after this line.
    database = readSnapshot(root("", "<schema name=\"X\" type=\"REF\" />\n"));
    EXPECT_EQ(database->getSchema(Identifier(L"X"))->getType(), 1);
}

} // namespace
