/*
 * Runs the writers of PL/SQL blocks for dropping and enabling NOT NULL and check constraints, and
 * holds their output against golden texts. The accepted cases are also passed through the SQL*Plus
 * script checker, so a golden text that breaks its rules fails as well. A second suite feeds names
 * and conditions that must be refused, and expects an exception that names the culprit and an
 * untouched stream.
 */
#include "sync/PlsqlBlocks.h"

#include "foundation/transcode/LenientUtf8.h"
#include "schema/NestedColumnNameList.h"
#include "testsupport/CaseTable.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace plsql_blocks_test {
namespace {

using namespace orvo;
using sql::Identifier;

// Called with an empty vector, it returns a list without columns, which the emptyColumnList case
// relies on.
schema::NestedColumnNameList columnList(const std::vector<std::wstring>& names)
{
    schema::NestedColumnNameList list;
    for (const std::wstring& name : names)
        list.appendColumn(name);
    return list;
}

struct BlockCase {
    std::string name;
    std::function<void(std::wostream&)> write;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlockCase. It prints the name where a failure would otherwise show the raw bytes of the object.
void PrintTo(const BlockCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlsqlBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(PlsqlBlockTest, writesTheGoldenBlock)
{
    std::wostringstream out;
    GetParam().write(out);
    const auto expected = testsupport::readCaseTable("plsql_blocks.txt");
    const auto found = expected.find("body." + GetParam().name);
    // Ends the test when the golden file has no entry for the case, because the next line
    // dereferences the iterator.
    ASSERT_NE(found, expected.end());
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), found->second);
    // The synchronisation script runs its blocks with substitution off.
    const auto checked = testsupport::checkSqlPlusScript(L"SET define OFF\n" + out.str());
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
}

const Identifier kS(L"S");
const Identifier kT(L"T");
const Identifier kC(L"C");
const std::wstring kCondition = L"V > 0";

// In the case names, the number after the verb is the one passed right after the stream, and the
// number after State is the state argument. That argument comes last in writeEnableNotNull but
// third in writeEnableCheck: enableNotNull9State7 passes 9 and 7 around the names,
// enableCheck8State0 passes 8 and 0 side by side.
INSTANTIATE_TEST_SUITE_P(
    Blocks, PlsqlBlockTest,
    ::testing::Values(
        BlockCase{"dropNotNull5", [](auto& out) { delta::writeDropNotNullBlock(out, 5, kS, kT, kC); }},
        BlockCase{"dropNotNull6", [](auto& out) { delta::writeDropNotNullBlock(out, 6, kS, kT, kC); }},
        BlockCase{"dropNotNull8", [](auto& out) { delta::writeDropNotNullBlock(out, 8, kS, kT, kC); }},
        BlockCase{"dropNotNull9", [](auto& out) { delta::writeDropNotNullBlock(out, 9, kS, kT, kC); }},
        BlockCase{"dropCheck8",
                  [](auto& out) {
                      delta::writeDropCheckBlock(out, 8, kS, kT, columnList({L"A", L"B"}), kCondition);
                  }},
        BlockCase{"dropCheck9",
                  [](auto& out) {
                      delta::writeDropCheckBlock(out, 9, kS, kT, columnList({L"A", L"B"}), kCondition);
                  }},
        BlockCase{"enableNotNull9State0", [](auto& out) { delta::writeEnableNotNull(out, 9, kS, kT, kC, 0); }},
        BlockCase{"enableNotNull8State1", [](auto& out) { delta::writeEnableNotNull(out, 8, kS, kT, kC, 1); }},
        BlockCase{"enableNotNull5State2", [](auto& out) { delta::writeEnableNotNull(out, 5, kS, kT, kC, 2); }},
        BlockCase{"enableNotNull9State7", [](auto& out) { delta::writeEnableNotNull(out, 9, kS, kT, kC, 7); }},
        BlockCase{"enableCheck8State0",
                  [](auto& out) { delta::writeEnableCheck(out, 8, 0, kS, kT, columnList({L"A"}), kCondition); }},
        BlockCase{"enableCheck9State2",
                  [](auto& out) { delta::writeEnableCheck(out, 9, 2, kS, kT, columnList({L"A"}), kCondition); }},
        BlockCase{"enableNotNull4CommentOnly", [](auto& out) { delta::writeEnableNotNull(out, 4, kS, kT, kC, 1); }},
        BlockCase{"enableCheck4CommentOnly",
                  [](auto& out) { delta::writeEnableCheck(out, 4, 0, kS, kT, columnList({L"A"}), kCondition); }},
        BlockCase{"quotesDoubledInLiteralsOnly",
                  [](auto& out) {
                      // Both blocks go to one stream and are compared as a single golden text.
                      // Each name and the condition contain a quote, so a wrongly doubled or
                      // undoubled one shows up wherever it is written.
                      delta::writeDropNotNullBlock(out, 9, Identifier(L"O'S"), Identifier(L"T'Q"), Identifier(L"C'X"));
                      delta::writeEnableCheck(out, 9, 1, Identifier(L"O'S"), Identifier(L"T'Q"), columnList({L"C'X"}),
                                              L"C'X <> 'n'");
                  }},
        BlockCase{"emptyColumnList",
                  [](auto& out) { delta::writeDropCheckBlock(out, 9, kS, kT, columnList({}), kCondition); }}),
    [](const auto& info) { return info.param.name; });

// Names that would end a comment line and conditions that would end the block.
struct RefusedBlockCase {
    std::string name;
    std::function<void(std::wostream&)> write;
    // Text that must occur in the exception message. A line feed is expected in visible form, so
    // the table name T, line feed, HOST x is looked for as "T<U+000A>HOST x".
    std::string named;
};

void PrintTo(const RefusedBlockCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedBlockTest : public ::testing::TestWithParam<RefusedBlockCase> {};

TEST_P(RefusedBlockTest, refusesNamingTheTableAndWritesNothing)
{
    std::wostringstream out;
    // Only std::invalid_argument counts as a refusal. Another exception leaves the test body and
    // is reported by googletest as a failure.
    try {
        GetParam().write(out);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().named), std::string::npos) << error.what();
    }
    // Holds only if the writer checks its arguments before the first output, so a refused block
    // leaves no half-written text in a script.
    EXPECT_TRUE(out.str().empty());
}

// In SQL*Plus a line with only a slash ends the block and runs it, which would cut the condition
// in two. The last case below uses a lone period, which also ends block input.
const std::wstring kBlockEnding = L"a\n/\nb > 1";

INSTANTIATE_TEST_SUITE_P(
    Refused, RefusedBlockTest,
    ::testing::Values(
        RefusedBlockCase{"tableWithLineFeed",
                         [](auto& out) { delta::writeDropNotNullBlock(out, 9, kS, Identifier(L"T\nHOST x"), kC); },
                         "\"S\".\"T<U+000A>HOST x\""},
        RefusedBlockCase{"schemaWithLineFeed",
                         [](auto& out) { delta::writeEnableNotNull(out, 4, Identifier(L"S\n"), kT, kC, 1); },
                         "\"S<U+000A>\".\"T\""},
        RefusedBlockCase{"columnWithLineFeed",
                         [](auto& out) { delta::writeEnableNotNull(out, 9, kS, kT, Identifier(L"C\n/"), 2); },
                         "\"C<U+000A>/\""},
        RefusedBlockCase{
            "dropConditionEndingTheBlock",
            [](auto& out) { delta::writeDropCheckBlock(out, 9, kS, kT, columnList({L"A"}), kBlockEnding); },
            "\"S\".\"T\""},
        RefusedBlockCase{"enableConditionEndingTheBlock",
                         [](auto& out) { delta::writeEnableCheck(out, 8, 1, kS, kT, columnList({L"A"}), L"a\n.\n"); },
                         "\"S\".\"T\""}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace plsql_blocks_test
