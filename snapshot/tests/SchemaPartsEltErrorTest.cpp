/*
 * Feeds small broken snapshot documents to readSnapshot and pins how the load is refused. Helper
 * functions nest a fragment in an otherwise complete table, index or partitioning, so that the
 * fault a case is named for is the first one met, and document() places the result in schema APP.
 * One test runs a list of cases that must end in a SAXException with a fixed code and an exact
 * message. The other covers grants on a missing column, where a std::range_error from the table or
 * view ends the load instead. Each case reads its own document, so none depends on another.
 */
#include "foundation/xml/SAXException.h"
#include "schema/Database.h"
#include "testsupport/SnapshotReading.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

using orvo::testsupport::readSnapshot;
using orvo::testsupport::snapshotDocument;

namespace schema_parts_elt_error_test {
namespace {

// Column A serves as key column for indexes and partitionings. Column B is a CLOB, so that the LOB
// storage cases have a column to name.
const std::string kColumns = "<column name=\"A\"><sql-datatype type=\"NUMBER\" /></column>"
                             "<column name=\"B\"><sql-datatype type=\"CLOB\" /></column>";

std::string table(const std::string& body)
{
    return "<table name=\"T\">" + kColumns + body + "</table>\n";
}

// The body is the whole content of the partitioning element, so a case provokes an error by what
// it leaves out: with only a key column the partitions are missing, with only a partition the key
// columns are.
std::string heapPartitioning(const std::string& body)
{
    return table("<organization><heap-table partitioned=\"1\"><table-partitioning type=\"HASH\">" + body +
                 "</table-partitioning></heap-table></organization>");
}

// The index gets its own column A ahead of the partitioning. Without it the document would also be
// an index without columns, which is refused with a different message.
std::string indexPartitioning(const std::string& body)
{
    return table("<index name=\"IX\" type=\"NORMAL\"><column name=\"A\" />"
                 "<index-partitioning type=\"RANGE\" locality=\"LOCAL\">" +
                 body + "</index-partitioning></index>");
}

// Complete with key column and partition, so that one copy is acceptable and a document with two
// copies can fail only because of the second. The same holds for the index and LOB variants below.
const std::string kHashPartitioning = "<table-partitioning type=\"HASH\"><column name=\"A\" />"
                                      "<table-partition partition-name=\"P\" /></table-partitioning>";
const std::string kIndexPartitioning = "<index-partitioning type=\"HASH\" locality=\"GLOBAL\"><column name=\"A\" />"
                                       "<index-partition partition-name=\"P\" /></index-partitioning>";
// A LOB partitioning has no key columns here, unlike the table and index ones; the cases demand
// only partitions of it.
const std::string kLobPartitioning = "<lob-partitioning><lob-partition partition-name=\"P\" /></lob-partitioning>";
const std::string kClusterKey = "<column name=\"K\"><sql-datatype type=\"NUMBER\" /></column>";

std::string document(const std::string& body)
{
    return snapshotDocument("server-type=\"Oracle10g\"", "<schema name=\"APP\" >\n" + body + "</schema>\n");
}

// One refused document. The name appears only in failure output, while the message must match the
// reader's text character for character, including the two spaces before "Error within element".
struct BadDocument {
    const char* name;
    std::string body; ///< content of schema APP
    std::wstring message;
};

TEST(SchemaPartEltErrors, refuseBadDocumentsWithTheirMessages)
{
    // Where an element may occur only once, the message names the element that came second:
    // heap-table followed by temporary-table is reported within "temporary-table". The index
    // subpartitioning case has no partitions either, but its subpartitioning element ends before
    // the enclosing partitioning does, so the missing subpartition keys are what gets reported.
    // The two trigger cases differ only in table-owner: without it the message speaks of "NOPE"
    // within schema "APP", with it of the qualified name "APP"."NOPE".
    const BadDocument cases[] = {
        {"domain index without its index type",
         table("<index name=\"IX\" type=\"DOMAIN\" index-type-owner=\"CTXSYS\"><column name=\"B\" /></index>"),
         L"Index Type-Name not specified for a DOMAIN index in element \"index\""},
        {"index without columns", table("<index name=\"IX\" type=\"NORMAL\" />"),
         L"no columns specified within element \"index\""},
        {"cluster without columns", "<cluster name=\"C\" />", L"no columns specified within element \"cluster\""},
        {"cluster column without data type", "<cluster name=\"C\"><column name=\"K\" /></cluster>",
         L"No data type specified within element \"column\""},
        {"trigger on nothing in its schema",
         "<trigger name=\"TRG\" type=\"AFTER STATEMENT\" table=\"NOPE\"><body>NULL;</body></trigger>",
         L"Could not find table/view \"NOPE\" within schema \"APP\" for trigger \"TRG\""},
        {"trigger on nothing at the end of the document",
         "<trigger name=\"TRG\" type=\"AFTER STATEMENT\" table-owner=\"APP\" table=\"NOPE\"><body>NULL;</body>"
         "</trigger>",
         L"Could not find table/view \"APP\".\"NOPE\" for trigger \"APP\".\"TRG\""},
        {"hash partitioning without partitions", heapPartitioning("<column name=\"A\" />"),
         L"no partitions specified within element \"table-partitioning\""},
        {"LOB partitioning without partitions",
         table("<lob-storage column-name=\"B\" segment-name=\"S\" chunk=\"8192\"><lob-partitioning>"
               "<lob-partition-template subpartition-name=\"SP\" /></lob-partitioning></lob-storage>"),
         L"no partitions specified within element \"lob-partitioning\""},
        {"index partitioning without partitions", indexPartitioning("<column name=\"A\" />"),
         L"no partitions specified within element \"index-partitioning\""},
        {"table partitioning without key columns", heapPartitioning("<table-partition partition-name=\"P\" />"),
         L"no partition key columns specified within element \"table-partitioning\""},
        {"index partitioning without key columns", indexPartitioning("<index-partition partition-name=\"P\" />"),
         L"no partition key columns specified within element \"index-partitioning\""},
        {"table subpartitioning without key columns",
         heapPartitioning("<column name=\"A\" /><table-subpartitioning /><table-partition partition-name=\"P\" />"),
         L"no subpartition key columns specified within element \"table-subpartitioning\""},
        {"index subpartitioning without key columns",
         indexPartitioning("<column name=\"A\" /><index-subpartitioning />"),
         L"no subpartition key columns specified within element \"index-subpartitioning\""},
        // A second one of these would replace the first, which the reader may still hold.
        {"two table partitionings",
         table("<organization><heap-table partitioned=\"1\">" + kHashPartitioning + kHashPartitioning +
               "</heap-table></organization>"),
         L"Only one partitioning can be specified here.  Error within element \"table-partitioning\""},
        {"two index partitionings",
         table("<index name=\"IX\" type=\"NORMAL\"><column name=\"A\" />" + kIndexPartitioning + kIndexPartitioning +
               "</index>"),
         L"Only one partitioning can be specified here.  Error within element \"index-partitioning\""},
        {"two LOB partitionings",
         table("<lob-storage column-name=\"B\" segment-name=\"S\" chunk=\"8192\">" + kLobPartitioning +
               kLobPartitioning + "</lob-storage>"),
         L"Only one partitioning can be specified here.  Error within element \"lob-partitioning\""},
        {"two organizations in one element", table("<organization><heap-table /><temporary-table /></organization>"),
         L"A table cannot have more than one organization.  Error within element \"temporary-table\""},
        {"two organization elements",
         table("<organization><heap-table /></organization><organization><nested-table /></organization>"),
         L"A table cannot have more than one organization.  Error within element \"nested-table\""},
        {"two LOB indexes",
         table("<lob-storage column-name=\"B\" segment-name=\"S\" chunk=\"8192\"><index name=\"L1\" type=\"LOB\" />"
               "<index name=\"L2\" type=\"LOB\" /></lob-storage>"),
         L"LOB storage cannot have more than one index.  Error within element \"index\""},
        {"two cluster indexes",
         "<cluster name=\"C\">" + kClusterKey + "<index name=\"CI\" type=\"CLUSTER\"><column name=\"K\" /></index>" +
             "<index name=\"CI2\" type=\"CLUSTER\"><column name=\"K\" /></index></cluster>",
         L"A cluster cannot have more than one index.  Error within element \"index\""},
        {"column grant on a sequence",
         "<sequence name=\"S\"><grant column-name=\"A\" grantee=\"HR\" privilege=\"SELECT\" /></sequence>",
         L"Column privileges supported for tables and views only."},
    };
    for (const BadDocument& c : cases) {
        // Reaching the line after readSnapshot means that the document was accepted. ADD_FAILURE
        // records this without leaving the loop, so the remaining cases still run.
        try {
            readSnapshot(document(c.body));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const XmlSaxParser::SAXException& error) {
            // The code is the same for the whole list, so only the message tells whether a
            // document was refused for the intended reason.
            EXPECT_EQ(error.getCode(), XmlSaxParser::SaxErrorCode::DocumentKind) << c.name;
            EXPECT_EQ(error.getMessage(), c.message) << c.name;
        }
    }
}

// Here the column lookup of the table or view throws, not a check of the reader, and the exception
// reaches the caller of readSnapshot as a plain std::range_error. A SAXException would not be
// caught below and would fail the test.
TEST(SchemaPartEltErrors, columnGrantOnAMissingColumnEndsTheLoad)
{
    // Both elements must have the same type for the list to be deduced. table() returns a
    // std::string, so the view's literal is wrapped in one too, and both become a pair of
    // std::string and const char*.
    for (const auto& [body, message] : {
             std::pair{table("<grant column-name=\"NOPE\" grantee=\"HR\" privilege=\"UPDATE\" />"),
                       "TableImpl::getColumn(): column not found!"},
             std::pair{std::string("<view name=\"V\">"
                                   "<column name=\"A\"><sql-datatype type=\"NUMBER\" /></column>"
                                   "<grant column-name=\"NOPE\" grantee=\"HR\" privilege=\"SELECT\" /></view>"),
                       "ViewImpl::getColumn(): column not found!"},
         }) {
        try {
            readSnapshot(document(body));
            ADD_FAILURE() << message << ": accepted";
        } catch (const std::range_error& error) {
            // Both sides are C strings, so EXPECT_STREQ is needed to compare the text; EXPECT_EQ
            // would compare the pointers.
            EXPECT_STREQ(error.what(), message);
        }
    }
}

} // namespace
} // namespace schema_parts_elt_error_test
