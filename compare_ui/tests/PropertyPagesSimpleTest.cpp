// The pages of directories, libraries, database links, synonyms, sequences and views, as golden row dumps.
#include "PropertyPageHarness.h"

#include "compare_ui/NavNode.h"
#include "compare_ui/PropertyGridModel.h"
#include "compare_ui/PropertyPageBuilder.h"
#include "dbi/Number.h"
#include "delta/DatabaseDelta.h"
#include "delta/SequenceDelta.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/View.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using testsupport::DeltaFixture;

// Checks the rows of property pages for simple schema objects, one PageCase at a time. A case
// bundles a name, a golden file, a function that fills both databases, the captions leading to a
// navigator node and the page to build, with optional cloaking and a hook that works on the node.
// simpleCases gathers them and the parameterized test passes them to the shared harness. Small
// builders make like objects on both sides, so that a case spells out little more than its
// differences. The last test bypasses the harness and builds the link page itself, to count calls
// of the cloak callback.
void schemas(DeltaFixture& f, const wchar_t* working, const wchar_t* reference)
{
    f.working().schema(Identifier(working));
    f.reference().schema(Identifier(reference));
}

// Called for both databases it gives equal sequences: minimum 1, maximum 999999, increment 1,
// cache size 20. It returns a reference so that a case can go on to alter one side. The callers
// create the schema APP first, through schemas.
schema::Sequence& sequence(schema::Database& database, const wchar_t* name)
{
    schema::Sequence& made = *database.createSequence(Identifier(L"APP"), Identifier(name));
    made.setMinValue(dbi::Number(1));
    made.setMaxValue(dbi::Number(999999));
    made.setIncrement(dbi::Number(1));
    made.setStartWith(dbi::Number(1));
    made.setCacheSize(20);
    return made;
}

/// A changed sequence APP.S whose request the view set to reset mode and value.
PageCase resetCase(const char* name, int mode, const dbi::Number& value)
{
    // The hook copies mode and value, because it runs after this function has returned.
    return {name,
            "simple.txt",
            [](DeltaFixture& f) {
                schemas(f, L"APP", L"APP");
                sequence(f.workingDatabase(), L"S");
                // The increments, 1 against 5, make the two sequences differ, so that the node has
                // a delta for the hook to work on.
                sequence(f.referenceDatabase(), L"S").setIncrement(dbi::Number(5));
            },
            {L"Sequences", L"APP", L"S"},
            DetailPageOp::SequenceProperties,
            true,
            false,
            [mode, value](const NavNode& node) {
                // Both steps check the node: std::get throws if it holds something other than a
                // delta, and the dynamic_cast throws if the delta is not one of a sequence. The
                // const_cast is needed because the node gives out its delta as const, while the
                // request is stored in it.
                const auto* changed = std::get<const delta::Delta*>(node.data());
                const_cast<delta::SequenceDelta&>(dynamic_cast<const delta::SequenceDelta&>(*changed))
                    .setResetRequest(mode, value);
            }};
}

// The auth password is the same for each link made here, so a pair of links has one password that
// is equal on both sides and, through the argument, one that can differ.
schema::DatabaseLink& link(schema::Database& database, const wchar_t* password)
{
    schema::DatabaseLink& made = *database.createDatabaseLink(Identifier(L"APP"), Identifier(L"REMOTE"));
    made.setHost(L"prod.example");
    made.setUserName(Identifier(L"SCOTT"));
    made.setPassword(password);
    made.setAuthUserName(Identifier(L"AUTH"));
    made.setAuthPassword(L"Auth-Same-Pw");
    return made;
}

// Both cases made here share their data and page, which leaves cloak as the only input that sets
// them apart.
PageCase linkCase(const char* name, bool cloak)
{
    return {name,
            "simple.txt",
            [](DeltaFixture& f) {
                schemas(f, L"APP", L"APP");
                link(f.workingDatabase(), L"");
                // The password is present on this side only, and the host is changed from
                // prod.example to test.example.
                link(f.referenceDatabase(), L"Ref-Only-Pw").setHost(L"test.example");
            },
            {L"Database Links", L"APP", L"REMOTE"},
            DetailPageOp::DbLinkProperties,
            cloak};
}

std::vector<PageCase> simpleCases()
{
    // A case name becomes part of a test name, so it must be unique in this list and use only
    // letters, digits and underscores. Members left out at the end of a case's braces take their
    // defaults.
    std::vector<PageCase> cases{
        {"directory_path_differs",
         "simple.txt",
         [](DeltaFixture& f) {
             schemas(f, L"SYS", L"SYS");
             f.workingDatabase().createDirectory(Identifier(L"SYS"), Identifier(L"DATA"))->setPathName(L"/var/data");
             f.referenceDatabase().createDirectory(Identifier(L"SYS"), Identifier(L"DATA"))->setPathName(L"/srv/data");
         },
         {L"Directories", L"SYS", L"DATA"},
         DetailPageOp::DirectoryProperties},
        {"library_every_row",
         "simple.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP", L"APP");
             schema::Library& working = *f.workingDatabase().createLibrary(Identifier(L"APP"), Identifier(L"EXT"));
             working.setFileName(L"/usr/lib/libext.so");
             working.setDynamic(true);
             working.setValid(true);
             schema::Library& reference = *f.referenceDatabase().createLibrary(Identifier(L"APP"), Identifier(L"EXT"));
             reference.setFileName(L"/opt/lib/libext.so");
             // The agent link is set on this side alone, and the file name and valid flag differ,
             // while dynamic is true on both. The page therefore meets equal, differing and
             // one-sided values.
             reference.setAgentDatabaseLink(L"AGENT");
             reference.setDynamic(true);
             reference.setValid(false);
         },
         {L"Libraries", L"APP", L"EXT"},
         DetailPageOp::LibraryProperties},
        linkCase("link_password_on_one_side_cloaked", true),
        linkCase("link_password_on_one_side_clear", false),
        {"synonym_of_a_mapped_owner",
         "simple.txt",
         [](DeltaFixture& f) {
             // The mapping pairs the two synonyms although their owners differ, and the navigator
             // caption joins both schema names. The targets WORK.EMPLOYEES and REF.STAFF still
             // differ once the owners are mapped, because their object names do.
             f.mapSchema(Identifier(L"WORK"), Identifier(L"REF"));
             schemas(f, L"WORK", L"REF");
             f.workingDatabase()
                 .createSynonym(Identifier(L"WORK"), Identifier(L"EMP"))
                 ->setObjectName(QualifiedName(Identifier(L"WORK"), Identifier(L"EMPLOYEES")));
             f.referenceDatabase()
                 .createSynonym(Identifier(L"REF"), Identifier(L"EMP"))
                 ->setObjectName(QualifiedName(Identifier(L"REF"), Identifier(L"STAFF")));
         },
         {L"Synonyms", L"WORK  <==>  REF", L"EMP"},
         DetailPageOp::SynonymProperties},
        {"sequence_cache_size_not_compared",
         "simple.txt",
         [](DeltaFixture& f) {
             // The cache sizes, 20 and 50, are left out of the comparison by this option. The
             // cycle flag set on the reference gives the sequences another difference.
             f.compareOptions().setSequenceCacheSize(false);
             schemas(f, L"APP", L"APP");
             sequence(f.workingDatabase(), L"S");
             schema::Sequence& reference = sequence(f.referenceDatabase(), L"S");
             reference.setCacheSize(50);
             reference.setCycle(true);
         },
         {L"Sequences", L"APP", L"S"},
         DetailPageOp::SequenceProperties},
        resetCase("sequence_reset_to_start_with", delta::SequenceDelta::ResetToStartWith, dbi::Number()),
        resetCase("sequence_reset_to_last_number", delta::SequenceDelta::ResetToLastNumber, dbi::Number()),
        resetCase("sequence_reset_to_a_value", delta::SequenceDelta::ResetToValue, dbi::Number(L"1000.5", L'.')),
        {"view_valid_differs",
         "simple.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP", L"APP");
             // Query and column are the same on both sides, so the valid flag is what differs.
             f.working().view(Identifier(L"APP"), Identifier(L"V"), L"SELECT 1 X FROM DUAL", {L"X"}).setValid(true);
             f.reference().view(Identifier(L"APP"), Identifier(L"V"), L"SELECT 1 X FROM DUAL", {L"X"}).setValid(false);
         },
         {L"Views", L"APP", L"V"},
         DetailPageOp::ViewProperties},
        // The sequence page on a directory's node leaves the page as it was.
        {"node_of_another_class",
         "simple.txt",
         [](DeltaFixture& f) {
             schemas(f, L"SYS", L"SYS");
             // The paths differ so that the directory is a changed object, with a node the case
             // can reach.
             f.workingDatabase().createDirectory(Identifier(L"SYS"), Identifier(L"DATA"))->setPathName(L"/a");
             f.referenceDatabase().createDirectory(Identifier(L"SYS"), Identifier(L"DATA"))->setPathName(L"/b");
         },
         {L"Directories", L"SYS", L"DATA"},
         DetailPageOp::SequenceProperties},
    };
    return cases;
}

class SimplePages : public ::testing::TestWithParam<PageCase> {};

TEST_P(SimplePages, rowsMatchTheGolden)
{
    expectPageCaseMatchesGolden(GetParam());
}

// Uses the case name as the test's suffix in place of a running index, so a failure points to its
// case.
INSTANTIATE_TEST_SUITE_P(Cases, SimplePages, ::testing::ValuesIn(simpleCases()),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

/// The link page of two links whose passwords are compared or not, counting the reads of the cloak setting.
int cloakReads(bool passwordsCompared)
{
    DeltaFixture f;
    // The options must be set before compare is called, since the comparison reads them.
    f.compareOptions().setDbLinkPassword(passwordsCompared);
    f.compareOptions().setDbLinkAuthPassword(passwordsCompared);
    schemas(f, L"APP", L"APP");
    link(f.workingDatabase(), L"");
    // The hosts differ as well, so the link remains a changed object when its passwords are not
    // compared.
    link(f.referenceDatabase(), L"Ref-Only-Pw").setHost(L"test.example");
    const delta::DatabaseDelta* delta = f.compare();
    // The value -1 is one that the counter cannot reach, so a failed setup is not mistaken for
    // zero reads.
    if (delta == nullptr)
        return -1;
    const auto root = buildNavTree(*delta, kPageObjectFlags | pfShowEquivalentProperties);
    const NavNode* node = findNode(*root, {L"Database Links", L"APP", L"REMOTE"});
    if (node == nullptr)
        return -1;
    // Measures a text as one unit per character, so the grid needs no font here.
    PropertyGridModel grid([](const std::wstring& text) { return static_cast<int>(text.size()); });
    int reads = 0;
    PropertyPageContext context;
    context.options = delta->getOptions();
    context.presentationFlags = kPageObjectFlags | 16;
    // Captures the local counter by reference, which holds because the builder is a temporary that
    // is gone before the function returns.
    context.cloakDbLinkPasswords = [&reads] {
        ++reads;
        return true;
    };
    PropertyPageBuilder(grid, std::move(context)).ShowDbLinkProperties(*node);
    return reads;
}

TEST(DbLinkPage, readsTheCloakSettingForEveryNonEmptyPasswordOnly)
{
    // One password on one side, and the auth password on both.
    EXPECT_EQ(cloakReads(true), 3);
    // With both password options off, the callback must not be called at all, though the same
    // passwords are present.
    EXPECT_EQ(cloakReads(false), 0);
}

} // namespace
} // namespace orvo::test
