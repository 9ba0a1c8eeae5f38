/*
 * Feeds small snapshot documents to the reader and checks how it treats tables, their keys and
 * other schema objects. Most documents are faulty: one table of cases compares error code and
 * message, another holds repeated elements and compares the message with the line and column.
 * Between them, one valid document checks how supporting indexes are tied to keys. The string
 * helpers at the top build the XML, so a case spells out little more than the part that matters.
 */
#include "foundation/xml/SAXException.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "testsupport/SnapshotReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace orvo::schema;
using orvo::sql::Identifier;
using orvo::testsupport::readSnapshot;
using orvo::testsupport::snapshotDocument;

namespace {

// A complete column with a data type. Every table made by the helper below starts with it, so keys
// and indexes on A refer to a column that exists.
const std::string kColumnA = "<column name=\"A\"><sql-datatype type=\"NUMBER\" /></column>";

// The trailing newline matters to the repeated-element cases, which find the faulty line by
// counting newlines and cut this one off when the table comes last.
std::string table(const std::string& name, const std::string& body)
{
    return "<table name=\"" + name + "\">" + kColumnA + body + "</table>\n";
}

// Puts the references element into key FK of table T, after the key's own column A, so a refusal
// comes from the reference and not from a key without columns.
std::string foreignKey(const std::string& references)
{
    return table("T", "<foreign-key name=\"FK\"><column name=\"A\" />" + references + "</foreign-key>");
}

// One document that must be refused, with the code and full message expected. The name appears
// only in failure output.
struct BadDocument {
    const char* name;
    // Stands outside the schema, for cases that need another top-level element first: the role R
    // must be known before APP refers to a table in it.
    std::string prefix; ///< elements before schema APP
    std::string body;   ///< content of schema APP
    // Compared as a number with the exception's code. The cases expect 2, except the reject limit
    // that does not parse as a number, which expects 5.
    int code;
    std::wstring message;
};

// Each case breaks one rule. Messages are compared in full, since they name the element or object
// at fault, and several rules share one code and can be told apart by the text alone.
TEST(TableEltErrors, refuseBadDocumentsWithTheirMessages)
{
    // Some cases turn on detail. Include column 2 is out of range because the table has only
    // column A. The key named UK collides although one is a unique key and the other a primary key
    // of another table, so key names are shared across the schema. The supporting index fails
    // because its index element comes later. The last reference to T finds the table, which has no
    // key on A.
    const BadDocument cases[] = {
        {"include column beyond the columns", "",
         table("T", "<organization><index-organized-table include-column=\"2\" /></organization>"), 2,
         L"IOT include column # is out of range within element \"index-organized-table\""},
        {"clustered table without columns", "",
         table("T", "<organization><clustered-table name=\"C\"></clustered-table></organization>"), 2,
         L"no columns specified within element \"clustered-table\""},
        {"cluster not in the document", "",
         table("T", "<organization><clustered-table name=\"C\"><column name=\"A\" /></clustered-table></organization>"),
         2, L"Could not find cluster \"APP\".\"C\" for associate table \"APP\".\"T\""},
        {"table column without data type", "", "<table name=\"T\"><column name=\"A\"></column></table>", 2,
         L"No data type specified within element \"column\""},
        {"view column without data type", "", "<view name=\"V\"><column name=\"A\" /></view>", 2,
         L"No data type specified within element \"column\""},
        {"user-defined type name", "",
         "<table name=\"T\"><column name=\"A\"><sql-datatype type=\"USER-DEFINED\" /></column></table>", 2,
         L"Unrecognized data type \"USER-DEFINED\" in element \"sql-datatype\""},
        {"not null without column", "", table("T", "<not-null name=\"NN\" />"), 2,
         L"Not Null Constraint must have exactly 1 column. Error in element \"not-null\""},
        {"not null with two columns", "",
         table("T", "<not-null name=\"NN\"><column name=\"A\" /><column name=\"A\" /></not-null>"), 2,
         L"Not Null Constraint must have exactly 1 column. Error in element \"not-null\""},
        {"primary key without columns", "", table("T", "<primary-key name=\"PK\" />"), 2,
         L"no columns specified within element \"primary-key\""},
        {"two primary keys", "",
         table("T", "<primary-key name=\"PK\"><column name=\"A\" /></primary-key>"
                    "<primary-key name=\"PK2\"><column name=\"A\" /></primary-key>"),
         2, L"A table cannot have more than one primary key.  Error within element \"primary-key\""},
        {"two keys of one name in a schema", "",
         table("T", "<unique-key name=\"UK\"><column name=\"A\" /></unique-key>") +
             table("T2", "<primary-key name=\"UK\"><column name=\"A\" /></primary-key>"),
         2, L"Key \"APP\".\"UK\" is defined more than once.  Error within element \"primary-key\""},
        {"unique key without columns", "", table("T", "<unique-key name=\"UK\" />"), 2,
         L"no columns specified within element \"unique-key\""},
        {"foreign key without columns", "", table("T", "<foreign-key name=\"FK\" />"), 2,
         L"no columns specified within element \"foreign-key\""},
        {"supporting index later in the document", "",
         table("T",
               "<primary-key name=\"PK\"><column name=\"A\" /><supporting-index name=\"PK_IDX\" /></primary-key>") +
             table("T2", "<index name=\"PK_IDX\" type=\"NORMAL\"><column name=\"A\" /></index>"),
         2, L"supporting index specified within element \"supporting-index\" not found"},
        {"referenced table as attribute and child", "",
         foreignKey("<references table=\"P\"><table name=\"P\" /></references>"), 2,
         L"A referenced table cannot be specified multiple times.  Error within element \"table\""},
        {"two referenced tables", "",
         foreignKey("<references><table name=\"P\" /><column name=\"A\" /><table name=\"Q\" /></references>"), 2,
         L"A referenced table cannot be specified multiple times.  Error within element \"table\""},
        {"referenced constraint after a table", "",
         foreignKey("<references><table name=\"P\" /><constraint name=\"PK\" /></references>"), 2,
         L"A referenced constraint cannot be specified after a referenced table.  Error within element "
         L"\"constraint\""},
        {"empty reference", "", foreignKey("<references />"), 2,
         L"Either a ref'd constraint or a ref'd table must be specified within element \"references\""},
        {"constraint without name", "", foreignKey("<references><constraint /></references>"), 2,
         L"Either a ref'd constraint or a ref'd table must be specified within element \"references\""},
        {"referenced table without columns", "", foreignKey("<references><table name=\"P\" /></references>"), 2,
         L"no columns specified for referenced table within element \"references\""},
        {"referenced key missing", "", foreignKey("<references><constraint name=\"NOPE\" /></references>"), 2,
         L"Could not find unique constraint \"APP\".\"NOPE\" for foreign key \"APP\".\"FK\""},
        {"referenced table missing in a core schema", "",
         foreignKey("<references><table name=\"NOPE\" /><column name=\"A\" /></references>"), 2,
         L"Could not find referenced table \"APP\".\"NOPE\" for referencing foreign key \"APP\".\"FK\""},
        {"no key with the referenced columns", "",
         foreignKey("<references><table name=\"T\" /><column name=\"A\" /></references>"), 2,
         L"Could not find referenced unique/primary key in table \"APP\".\"T\" for referencing foreign key "
         L"\"APP\".\"FK\" [ columns \"A\" ]"},
        {"referenced table in a role", "<role name=\"R\" />",
         foreignKey("<references><table owner=\"R\" name=\"P\" /><column name=\"A\" /></references>"), 2,
         L"Referenced table \"R\".\"P\" for referencing foreign key \"APP\".\"FK\" cannot exist in a role."},
        {"reject limit that is no number", "",
         table("T", "<organization><external-table driver-type-name=\"D\" default-dir-name=\"X\" "
                    "reject-limit=\"many\" /></organization>"),
         5, L"Element \"external-table\" has an invalid numeric value \"many\" for attribute \"reject-limit\""},
    };
    // The cases are independent: each builds its own document, and a failure is recorded without
    // leaving the loop, so one run shows every case that went wrong.
    for (const BadDocument& c : cases) {
        const std::string document = snapshotDocument("server-type=\"Oracle10g\"",
                                                      c.prefix + "<schema name=\"APP\" >\n" + c.body + "</schema>\n");
        try {
            readSnapshot(document);
            // Reached only when the reader returned normally. An exception of another type is not
            // caught here and fails the test as a whole.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const XmlSaxParser::SAXException& error) {
            EXPECT_EQ(static_cast<int>(error.getCode()), c.code) << c.name;
            EXPECT_EQ(error.getMessage(), c.message) << c.name;
        }
    }
}

// The counterpart of the case above where the index follows the key: here both indexes precede the
// keys that name them, so the lookup succeeds.
TEST(SupportIndexElt, enablesTheKeyWithAnIndexReadBeforeIt)
{
    // The two keys differ on purpose. PK names its index without an owner, which must resolve to
    // schema APP around it. UK names an index owned by IDX, although the index stands inside a
    // table of APP, and carries enabled="0".
    const std::string document = snapshotDocument(
        "server-type=\"Oracle10g\"",
        "<schema name=\"APP\" >\n" +
            table("T",
                  "<index name=\"PK_IDX\" type=\"NORMAL\"><column name=\"A\" /></index>"
                  "<index owner=\"IDX\" name=\"UK_IDX\" type=\"NORMAL\"><column name=\"A\" /></index>"
                  "<primary-key name=\"PK\"><column name=\"A\" /><supporting-index name=\"PK_IDX\" /></primary-key>"
                  "<unique-key name=\"UK\" enabled=\"0\"><column name=\"A\" />"
                  "<supporting-index owner=\"IDX\" name=\"UK_IDX\" /></unique-key>") +
            "</schema>\n");
    const std::unique_ptr<Database> database = readSnapshot(document);
    ASSERT_NE(database, nullptr);
    const Table* table = database->findTable(Identifier(L"APP"), Identifier(L"T"));
    ASSERT_NE(table, nullptr);
    const PrimaryKey* key = table->getPrimaryKey();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->isEnabled());
    // Compares pointers, so the key must refer to the very index object that the database holds
    // and not to a copy of it.
    EXPECT_EQ(key->getSupportingIndex(), database->findIndex(Identifier(L"APP"), Identifier(L"PK_IDX")));
    // Must stop the test when it fails, because front() on an empty list is undefined.
    ASSERT_EQ(table->getUniqueKeys().size(), 1u);
    const UniqueKey* unique = table->getUniqueKeys().front();
    // A supporting index enables a key whatever its enabled attribute says.
    EXPECT_TRUE(unique->isEnabled());
    // The index is looked up under IDX, its own owner, and not under the schema whose table
    // contains it.
    EXPECT_EQ(unique->getSupportingIndex(), database->findIndex(Identifier(L"IDX"), Identifier(L"UK_IDX")));
}

// A repeated element would replace the one read before it, which other elements may already refer to.
struct RepeatedElement {
    // Names the case in failure output; it does not enter the document.
    const char* name;
    /// The lines of schema APP; the repeated element is on the last one.
    std::string body;
    /// What the error points at on the last line: the start tag, or the end tag for an element checked at its
    /// end.
    std::string at;
    // The full text, with the owner APP that the objects take from the schema around them.
    std::wstring message;
    /// Closes what the last line leaves open.
    std::string after = {};
};

// Every document holds two definitions that cannot stand together, the second on the last line of
// the body. The error has to point at that second one, so line and column are worked out from the
// body's own text and not written down per case.
TEST(RepeatedElements, areRefusedAtTheirPosition)
{
    // Names table T, so its case puts that table in front of the two triggers.
    const std::string trigger = "<trigger name=\"TRG\" type=\"BEFORE EACH ROW\" table=\"T\" firing-events=\"INSERT\" >"
                                "<body>BEGIN NULL; END;</body></trigger>";
    const std::string procedure = "<procedure name=\"P\" ><source>PROCEDURE P IS BEGIN NULL; END;</source></procedure>";
    const std::string function = "<function name=\"F\" ><source>FUNCTION F RETURN NUMBER IS BEGIN RETURN 0; END;"
                                 "</source></function>";
    // Serves twice: doubled for the repeated view, and paired with a table of the same name V for
    // the clash between the two kinds.
    const std::string view = "<view name=\"V\" >" + kColumnA + "<subquery>SELECT 1 A FROM DUAL</subquery></view>";
    // The two leading spaces are part of the text, so the element does not begin in the first
    // column.
    const std::string index = "  <index name=\"I\" type=\"NORMAL\"><column name=\"A\" /></index>";
    const std::string oneTable = table("T", "");
    const std::string check =
        "<check-constraint name=\"CK\"><search-condition>A &gt; 0</search-condition></check-constraint>";
    // Contains a body of its own. That is why a separate package-body for PKG after it counts as a
    // second body, just like two package-body elements do.
    const std::string package = "<package name=\"PKG\" ><specification><source>PACKAGE PKG IS END;</source>"
                                "</specification><body><source>PACKAGE BODY PKG IS END;</source></body></package>";
    const std::string packageBody =
        "<package-body name=\"PKG\" ><source>PACKAGE BODY PKG IS END;</source></package-body>";
    const std::string sequence = "<sequence name=\"S\" increment=\"1\" />";
    const std::string synonym = "<synonym name=\"SYN\" object-owner=\"HR\" object-name=\"T\" />";
    const std::string link = "<database-link name=\"L\" host=\"remote\" />";
    const std::string library = "<library name=\"LIB\" file-name=\"/usr/lib/libx.so\" />";
    const std::string type = "<udt name=\"TY\" ><specification><source>TYPE TY AS OBJECT (A NUMBER)</source>"
                             "</specification></udt>";
    const std::string matView = "<materialized-view name=\"MV\" refresh-type=\"FAST\" ></materialized-view>";
    // Differing indents keep a reader that always reports column 1 from passing. A few cases pair
    // different elements: a package with a body and a package-body, and a table and a view named V
    // in both orders, since the two kinds share one set of names.
    const RepeatedElement cases[] = {
        {"table", oneTable + "  " + oneTable.substr(0, oneTable.size() - 1), "<table",
         L"Table \"APP\".\"T\" is defined more than once.  Error within element \"table\""},
        {"column", "<table name=\"T\">\n" + kColumnA + "\n  " + kColumnA, "</column>",
         L"Column \"A\" of table \"APP\".\"T\" is defined more than once.  Error within element \"column\"",
         "</table>"},
        {"index", "<table name=\"T\">" + kColumnA + "\n" + index + "\n" + index, "</index>",
         L"Index \"APP\".\"I\" is defined more than once.  Error within element \"index\"", "</table>"},
        {"trigger", oneTable + trigger + "\n  " + trigger, "</trigger>",
         L"Trigger \"APP\".\"TRG\" is defined more than once.  Error within element \"trigger\""},
        {"view", view + "\n " + view, "<view",
         L"View \"APP\".\"V\" is defined more than once.  Error within element \"view\""},
        {"procedure", procedure + "\n" + procedure, "<procedure",
         L"Procedure \"APP\".\"P\" is defined more than once.  Error within element \"procedure\""},
        {"function", function + "\n  " + function, "<function",
         L"Function \"APP\".\"F\" is defined more than once.  Error within element \"function\""},
        {"checkConstraint", "<table name=\"T\">" + kColumnA + "\n  " + check + "\n  " + check, "<check-constraint",
         L"Check constraint \"APP\".\"CK\" is defined more than once.  Error within element \"check-constraint\"",
         "</table>"},
        {"package", package + "\n" + package, "<package",
         L"Package \"APP\".\"PKG\" is defined more than once.  Error within element \"package\""},
        {"packageBody", packageBody + "\n" + packageBody, "<package-body",
         L"Package body \"APP\".\"PKG\" is defined more than once.  Error within element \"package-body\""},
        {"packageBodyOfAPackageWithABody", package + "\n" + packageBody, "<package-body",
         L"Package body \"APP\".\"PKG\" is defined more than once.  Error within element \"package-body\""},
        {"sequence", sequence + "\n " + sequence, "<sequence",
         L"Sequence \"APP\".\"S\" is defined more than once.  Error within element \"sequence\""},
        {"synonym", synonym + "\n " + synonym, "<synonym",
         L"Synonym \"APP\".\"SYN\" is defined more than once.  Error within element \"synonym\""},
        {"databaseLink", link + "\n " + link, "<database-link",
         L"Database link \"APP\".\"L\" is defined more than once.  Error within element \"database-link\""},
        {"library", library + "\n " + library, "<library",
         L"Library \"APP\".\"LIB\" is defined more than once.  Error within element \"library\""},
        {"type", type + "\n " + type, "<udt",
         L"Type \"APP\".\"TY\" is defined more than once.  Error within element \"udt\""},
        {"materializedView", matView + "\n " + matView, "<materialized-view",
         L"Materialized view \"APP\".\"MV\" is defined more than once.  Error within element "
         L"\"materialized-view\""},
        {"viewAfterTable", table("V", "") + view, "<view",
         L"View \"APP\".\"V\" has the name of a table.  Error within element \"view\""},
        {"tableAfterView", view + "\n  " + table("V", "").substr(0, table("V", "").size() - 1), "<table",
         L"Table \"APP\".\"V\" has the name of a view.  Error within element \"table\""},
    };
    for (const RepeatedElement& c : cases) {
        // The closing text in after follows the body directly, so it adds no newline to the count.
        // It keeps the document well formed, so a reader that missed the repetition would show up
        // as accepting it and not as failing on an open tag.
        const std::string document = snapshotDocument("server-type=\"Oracle10g\"",
                                                      "<schema name=\"APP\" >\n" + c.body + c.after + "\n</schema>\n");
        // The schema's first line is the document's fifth.
        const int line = 5 + static_cast<int>(std::count(c.body.begin(), c.body.end(), '\n'));
        // Takes the text after the last newline. This is why a table in last place has its own
        // newline removed: otherwise the last line would be empty and the tag could not be found.
        const std::string lastLine = c.body.substr(c.body.rfind('\n') + 1);
        const int column = 1 + static_cast<int>(c.at[1] == '/' ? lastLine.rfind(c.at) : lastLine.find(c.at));
        try {
            readSnapshot(document);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const XmlSaxParser::SAXParseException& error) {
            // Message and position are separate checks, so a failure tells a wrong text from a
            // right text reported at the wrong place.
            EXPECT_EQ(error.getMessage(), c.message) << c.name;
            EXPECT_EQ(error.getLineNumber(), line) << c.name;
            EXPECT_EQ(error.getColumnNumber(), column) << c.name;
        }
    }
}

} // namespace
