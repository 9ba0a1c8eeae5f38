// Crafted documents: each is refused at its position with the reader's message, or read whole.
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrgExternal.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SnapshotReader.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace orvo::schema {
namespace {

// The document is a function, so that 64 MB of text or 100,000 declarations are built when the
// test runs, not when the suite is registered. An empty message picks the other half of the test:
// the document must be read, and code, line and column stay unused.
struct HostileDocument {
    const char* name;
    std::function<std::string()> document;
    /// Empty when the document is read; else the code, message and position of its refusal.
    std::wstring message;
    int code = 0;
    int line = 0;
    int column = 0;
    /// Checks the model of a document that is read.
    std::function<void(const Database&)> check = {};
};

// GoogleTest finds this through the namespace of its argument, so it has to stay in the namespace
// of HostileDocument. Without it, a failure would show the object's raw bytes instead of the row's
// name.
void PrintTo(const HostileDocument& hostile, std::ostream* out)
{
    *out << hostile.name;
}

std::string dataFile(const char* name)
{
    return testsupport::readTestFile(name);
}

// Each entity doubles the one before: expanded, the last would be 2^100000 characters long, and a recursive
// expansion 100,000 frames deep.
std::string chainedEntities()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE database-archive [\n"
                       "<!ENTITY e0 \"x\">\n";
    constexpr int kEntities = 100000;
    for (int idx = 1; idx < kEntities; ++idx)
        text += "<!ENTITY e" + std::to_string(idx) + " \"&e" + std::to_string(idx - 1) + ";&e" +
                std::to_string(idx - 1) + ";\">\n";
    text += "]>\n<database-archive version=\"3.13\" server-type=\"Oracle10g\" >\n<schema name=\"&e" +
            std::to_string(kEntities - 1) + ";\" />\n</database-archive>\n";
    return text;
}

// 67,108,864 characters. This has to stay within kMaxTextLength, because the row that uses it
// expects the document to be read.
constexpr std::size_t kLongAttribute = 64u << 20;

/// A document whose one location's spec is the text.
std::string locationDocument(const std::string& spec)
{
    return testsupport::snapshotDocument(
        "version=\"3.13\" server-type=\"Oracle10g\"",
        "<schema name=\"APP\" >\n<table name=\"EXT\" >\n"
        "<column name=\"A\" ><sql-datatype type=\"NUMBER\" /></column>\n<organization>\n"
        "<external-table driver-type-name=\"ORACLE_LOADER\" default-dir-name=\"DATA_DIR\" >\n"
        "<location spec=\"" +
            spec + "\" />\n</external-table>\n</organization>\n</table>\n</schema>\n");
}

std::string longAttribute(std::size_t length)
{
    std::string spec(length, 'a');
    // A digit opens each block of 4096 characters and counts the blocks modulo 10, so that a lost
    // or shifted piece can show in the check. 64 MB make 16,384 blocks; the last has number 16,383
    // and begins with 3.
    for (std::size_t pos = 0; pos < spec.size(); pos += 4096)
        spec[pos] = static_cast<char>('0' + pos / 4096 % 10);
    return locationDocument(spec);
}

void checkLongAttribute(const Database& database)
{
    const Table* table = database.findTable(sql::QualifiedName(L"APP", L"EXT"));
    ASSERT_NE(table, nullptr);
    // The cast gives null for a table without an organization as well as for one of another kind,
    // and the assertion below stops at both.
    const auto* organization = dynamic_cast<const TableOrgExternal*>(table->getOrganization());
    ASSERT_NE(organization, nullptr);
    ASSERT_EQ(organization->getLocationCount(), 1u);
    const std::wstring& spec = organization->getLocationSpec(0);
    // The length has to be settled first: substr throws when its start lies past the end of a
    // shorter text.
    ASSERT_EQ(spec.size(), kLongAttribute);
    EXPECT_EQ(spec.substr(0, 5), L"0aaaa");
    EXPECT_EQ(spec.substr(kLongAttribute - 4096, 2), L"3a");
    EXPECT_EQ(spec.back(), L'a');
}

void checkWriterGolden(const Database& database)
{
    const Table* table = database.findTable(sql::QualifiedName(L"APP", L"EMP"));
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->getPrimaryKey(), nullptr);
}

class HostileDocumentTest : public ::testing::TestWithParam<HostileDocument> {};

TEST_P(HostileDocumentTest, isRefusedAtItsPositionOrReadWhole)
{
    const HostileDocument& hostile = GetParam();
    const std::string document = hostile.document();
    if (hostile.message.empty()) {
        std::unique_ptr<Database> database;
        ASSERT_NO_THROW(database = testsupport::readSnapshot(document));
        ASSERT_NE(database, nullptr);
        if (hostile.check)
            hostile.check(*database);
        return;
    }
    try {
        testsupport::readSnapshot(document);
        // FAIL returns from the test. An exception of another type passes the handler by and fails
        // the test too.
        FAIL() << "read";
    } catch (const XmlSaxParser::SAXParseException& error) {
        EXPECT_EQ(error.getMessage(), hostile.message);
        EXPECT_EQ(static_cast<int>(error.getCode()), hostile.code);
        EXPECT_EQ(error.getLineNumber(), hostile.line);
        EXPECT_EQ(error.getColumnNumber(), hostile.column);
    }
}

// A row that is read leaves code, line and column at 0 and ends with its check; a refused row
// gives message, code, line and column. The last function names the tests: GoogleTest accepts
// letters, digits and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, HostileDocumentTest,
    ::testing::Values(
        HostileDocument{
            "twoPrimaryKeysWithAForeignKeyToTheFirst", [] { return dataFile("hostile/two-primary-keys.xml"); },
            L"A table cannot have more than one primary key.  Error within element \"primary-key\"", 2, 15, 7},
        HostileDocument{"lobStorageWithTwoIndexes", [] { return dataFile("hostile/lob-storage-two-indexes.xml"); },
                        L"LOB storage cannot have more than one index.  Error within element \"index\"", 2, 14, 39},
        HostileDocument{"chainOf100000EntityDeclarations", chainedEntities,
                        L"entity \"e0\" is declared: documents that declare entities are not read", 7, 3, 13},
        HostileDocument{
            "attributeOf64MB", [] { return longAttribute(kLongAttribute); }, {}, 0, 0, 0, checkLongAttribute},
        HostileDocument{"attributeLongerThanTheBoundOnOneText", [] { return longAttribute(kMaxTextLength + 1); },
                        L"Text longer than " + std::to_wstring(kMaxTextLength) +
                            L" characters within element \"location\"",
                        2, 9, 1},
        HostileDocument{
            "writersFullGolden", [] { return dataFile("writer-full.xml"); }, {}, 0, 0, 0, checkWriterGolden}),
    [](const ::testing::TestParamInfo<HostileDocument>& info) { return std::string(info.param.name); });

/// A document whose text stands at "@" in a template: the text, of `length` letters "a", is made as it is read.
struct GeneratedText {
    // `head` must stay declared before `tail`: members are initialised in the order of their
    // declaration, and the tail's start is worked out from head.size(). "ab@cd" gives "ab" and
    // "cd". Without an "@" the head takes the whole document and the second substr throws.
    GeneratedText(const std::string& document, std::uint64_t textLength)
        : head(document.substr(0, document.find('@'))), length(textLength), tail(document.substr(head.size() + 1))
    {
    }

    // The source callback for SnapshotReader: `count` holds the room in the buffer on entry and
    // the bytes filled on return. Past the end a call fills 0 bytes and still returns true. The
    // position lives in the object behind `context`, so each reading needs a fresh one.
    static bool read(void* context, char* buffer, unsigned* count)
    {
        auto& self = *static_cast<GeneratedText*>(context);
        unsigned filled = 0;
        for (; filled < *count && self.handed < self.head.size() + self.length + self.tail.size(); ++filled) {
            const std::uint64_t pos = self.handed++;
            // With a head of 2 and a length of 3, positions 0 and 1 come from the head, 2 to 4 are
            // "a", and 5 is tail[0].
            buffer[filled] = pos < self.head.size()                 ? self.head[pos]
                             : pos < self.head.size() + self.length ? 'a'
                                                                    : self.tail[pos - self.head.size() - self.length];
        }
        *count = filled;
        return true;
    }

    std::string head;
    std::uint64_t length;
    std::string tail;
    // The next position to hand out, kept across calls; the gigabyte test reads it afterwards to
    // learn how far the reader went.
    std::uint64_t handed = 0;
};

// A gigabyte text made as it is read: the reader refuses it once it has read its bound and a little more of it, and
// never holds it whole.
struct GigabyteText {
    const char* name;
    std::string document;
    std::size_t bound;
    const wchar_t* element;
    int line;
    /// The refusal stands in the text, where the piece past the bound began.
    int firstColumn;
    // A piece that crosses the bound can begin at most `bound` characters into the text, so the
    // rows for element text set this to firstColumn plus the bound. For the attribute the refusal
    // stands at the start tag, and both columns are 1.
    int lastColumn;
};

void PrintTo(const GigabyteText& text, std::ostream* out)
{
    *out << text.name;
}

class GigabyteTextTest : public ::testing::TestWithParam<GigabyteText> {};

TEST_P(GigabyteTextTest, isRefusedBeforeItIsReadWhole)
{
    const GigabyteText& text = GetParam();
    GeneratedText source(text.document, std::uint64_t{1} << 30);
    try {
        SnapshotReader().read(&GeneratedText::read, &source);
        FAIL() << "read";
    } catch (const XmlSaxParser::SAXParseException& error) {
        EXPECT_EQ(error.getMessage(), L"Text longer than " + std::to_wstring(text.bound) +
                                          L" characters within element \"" + text.element + L"\"");
        EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::DocumentKind);
        EXPECT_EQ(error.getLineNumber(), text.line);
        EXPECT_GE(error.getColumnNumber(), text.firstColumn);
        EXPECT_LE(error.getColumnNumber(), text.lastColumn);
    }
    // `handed` counts from the first byte of the document, so the limit also has to cover the
    // markup before the text and what was read ahead in blocks.
    EXPECT_LE(source.handed,
              text.bound + XmlSaxParser::Parser::kMarkupAllowance + 3 * XmlSaxParser::Parser::kReadBlockSize);
}

const std::string kTableComment = testsupport::snapshotDocument(
    "server-type=\"Oracle10g\"", "<schema name=\"APP\">\n<table name=\"T\"><comment>@</comment></table>\n</schema>\n");

// A server keeps at most 4000 bytes of a comment: a far longer one is refused at its own bound, long before
// the bound of other texts.
constexpr int kCommentColumn = sizeof("<table name=\"T\"><comment>");

// The long texts of other objects, each refused at the bound on one text as it arrives.
const std::string kProcedureSource = testsupport::snapshotDocument(
    "server-type=\"Oracle10g\"",
    "<schema name=\"APP\">\n<procedure name=\"P\"><source>@</source></procedure>\n</schema>\n");
// sizeof counts the literal's terminating null, which makes it the column, from 1, just after the
// tags: 28 characters here, so the text starts at column 29. The literal has to repeat the
// template's tags exactly.
constexpr int kSourceColumn = sizeof("<procedure name=\"P\"><source>");
const std::string kViewQuery = testsupport::snapshotDocument(
    "server-type=\"Oracle10g\"", "<schema name=\"APP\">\n<view name=\"V\"><subquery>@</subquery></view>\n</schema>\n");
constexpr int kQueryColumn = sizeof("<view name=\"V\"><subquery>");
const std::string kTriggerBody = testsupport::snapshotDocument(
    "server-type=\"Oracle10g\"", "<schema name=\"APP\">\n<trigger name=\"G\" type=\"AFTER EVENT\" base-type=\"SCHEMA\" "
                                 "firing-events=\"LOGON\"><body>@</body></trigger>\n</schema>\n");
// The tags take 84 characters, so the text starts at column 85. The template splits them over two
// literals, but they stand on one line of the document.
constexpr int kBodyColumn =
    sizeof("<trigger name=\"G\" type=\"AFTER EVENT\" base-type=\"SCHEMA\" firing-events=\"LOGON\"><body>");

INSTANTIATE_TEST_SUITE_P(
    Snapshot, GigabyteTextTest,
    ::testing::Values(GigabyteText{"attribute", locationDocument("@"), kMaxTextLength, L"location", 9, 1, 1},
                      GigabyteText{"comment", kTableComment, kMaxCommentLength, L"comment", 5, kCommentColumn,
                                   kCommentColumn + static_cast<int>(kMaxCommentLength)},
                      GigabyteText{"procedureSource", kProcedureSource, kMaxLongTextLength, L"source", 5, kSourceColumn,
                                   kSourceColumn + static_cast<int>(kMaxLongTextLength)},
                      GigabyteText{"viewQuery", kViewQuery, kMaxLongTextLength, L"subquery", 5, kQueryColumn,
                                   kQueryColumn + static_cast<int>(kMaxLongTextLength)},
                      GigabyteText{"triggerBody", kTriggerBody, kMaxLongTextLength, L"body", 5, kBodyColumn,
                                   kBodyColumn + static_cast<int>(kMaxLongTextLength)}),
    [](const ::testing::TestParamInfo<GigabyteText>& info) { return std::string(info.param.name); });

// Together with the comment row above, this holds the bound from both sides: exactly
// kMaxCommentLength letters are read, a gigabyte is refused.
TEST(HostileComment, atItsBoundIsRead)
{
    GeneratedText source(kTableComment, kMaxCommentLength);
    const std::unique_ptr<Database> database = SnapshotReader().read(&GeneratedText::read, &source);
    const Table* table = database->findTable(sql::Identifier(L"APP"), sql::Identifier(L"T"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getComment().size(), kMaxCommentLength);
}

} // namespace
} // namespace orvo::schema
