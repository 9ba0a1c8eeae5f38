// The mapping page's lists without widgets: the automatic mapping, Add and Remove, the mouse and menu
// rules, renames and the schema mapping built from the pairs.
#include "compare_ui/SchemaMappingModel.h"
#include "compare_ui/ListTextOrder.h"
#include "delta/DeltaOptions.h"
#include "schema/Database.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orvo::test {
namespace {

using schema::Schema;
using Schemas = std::vector<std::pair<std::wstring, int>>;
using Texts = std::vector<std::wstring>;

// Exercises the mapping model through the texts and selections of its three lists: working schemas
// on the left, reference schemas on the right and the mapped pairs. The fixture builds two
// databases from name and type pairs and fills the lists, which already maps what can be mapped;
// Add then moves selected items into the mapped list and Remove gives them back. Message boxes go
// to a fake service, so a test queues the answer before the call that asks. The last tests turn
// the pairs into delta options and a log.
constexpr int kCore = Schema::kCore;
constexpr int kRef = Schema::kReferenced;
constexpr int kRole = Schema::kRole;

// Adds the schemas in the order given, then releases the finished database from the builder to the
// caller.
std::unique_ptr<schema::Database> model(const Schemas& schemas)
{
    testsupport::ModelBuilder builder;
    for (const auto& [name, type] : schemas)
        builder.schema(sql::Identifier(name), type);
    return builder.release();
}

// A template because the mapped list and the side lists hold different items that share a text.
// The texts keep list order, so comparing them checks the sorting as well as the content.
template <typename Items> Texts texts(const Items& items)
{
    Texts out;
    for (const auto& item : items)
        out.push_back(item.text);
    return out;
}

// Gives row numbers in ascending order, and an empty vector for an empty list or no selection.
template <typename Items> std::vector<int> selectedRows(const Items& items)
{
    std::vector<int> rows;
    for (std::size_t row = 0; row < items.size(); ++row)
        if (items[row].selected)
            rows.push_back(static_cast<int>(row));
    return rows;
}

class SchemaMappingModelTest : public testing::Test {
protected:
    // The databases are kept in members because FillSchemaLists() receives plain pointers; they
    // have to live as long as the lists may use them.
    void fill(const Schemas& workingSchemas, const Schemas& referenceSchemas)
    {
        working = model(workingSchemas);
        reference = model(referenceSchemas);
        lists.FillSchemaLists(working.get(), reference.get());
    }
    int row(MappingList list, const std::wstring& text) const
    {
        const Texts all = list == MappingList::Left    ? texts(lists.left())
                          : list == MappingList::Right ? texts(lists.right())
                                                       : texts(lists.mapped());
        for (std::size_t at = 0; at < all.size(); ++at)
            if (all[at] == text)
                return static_cast<int>(at);
        // Reports a failure without stopping, since ASSERT cannot be used in a function that
        // returns a value. Copying wide characters one by one is enough for the ASCII captions
        // used here.
        ADD_FAILURE() << "no item " << std::string(text.begin(), text.end());
        return -1;
    }
    // Adds to the selection and does not replace it: two calls on the right list leave two items
    // selected.
    void select(MappingList list, const std::wstring& text) { lists.Select(list, row(list, text), true); }

    // Declared before the model, which is constructed with it; members are initialised in the
    // order of declaration.
    FakeMessageService messages;
    SchemaMappingModel lists{messages};
    std::unique_ptr<schema::Database> working;
    std::unique_ptr<schema::Database> reference;
};

// ---- Filling the lists

struct FillCase {
    // Becomes the test's name suffix, so it must be unique and free of spaces and punctuation.
    std::string name;
    Schemas working;
    Schemas reference;
    // Expected pairs in list order. The fixed pairs PUBLIC and SYS show bare names, while other
    // pairs add the type, or "assigned name" for a side that has no schema of its own.
    Texts mapped;
    // Working schemas left over, sorted. An equal name is not enough for a pair: APP as a role
    // stays here when the reference has APP as a ref schema.
    Texts left;
    Texts right;
};

class SchemaMappingFill : public SchemaMappingModelTest, public testing::WithParamInterface<FillCase> {};

TEST_P(SchemaMappingFill, mapsWhatItCanAndSortsTheRest)
{
    const FillCase& param = GetParam();
    fill(param.working, param.reference);
    EXPECT_EQ(texts(lists.mapped()), param.mapped);
    EXPECT_EQ(texts(lists.left()), param.left);
    EXPECT_EQ(texts(lists.right()), param.right);
    // Whether the page can be finished is tied to the reference list alone; working schemas left
    // over do not count.
    EXPECT_EQ(lists.IsFinishable(), param.right.empty());
    // The automatic mapping asks nothing, even when it pairs schemas with different names.
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(selectedRows(lists.left()).empty());
    EXPECT_TRUE(selectedRows(lists.right()).empty());
}

// With a single core schema on each side, the two are paired whatever their names, and reference
// roles then get working names. Role A cannot become A if the working core schema is called A, so
// it becomes A1; if A1 is taken by a working role too, it becomes A2. With several core schemas,
// pairs need the same name and type and are made from the last reference item backwards, so SCOTT
// comes before HR. PUBLIC and SYS are paired even when one side lacks them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaMappingFill,
    testing::Values(
        FillCase{"oneCoreSchemaOnEachSide",
                 {{L"PUBLIC", kRole}, {L"SYS", kCore}, {L"SCOTT", kCore}},
                 {{L"PUBLIC", kRole}, {L"SYS", kCore}, {L"TIGER", kCore}},
                 {L"PUBLIC  <==>  PUBLIC", L"SYS  <==>  SYS", L"SCOTT (core schema)  <==>  TIGER (core schema)"},
                 {},
                 {}},
        FillCase{"roleToItsOwnName",
                 {{L"A", kCore}},
                 {{L"B", kCore}, {L"R", kRole}},
                 {L"A (core schema)  <==>  B (core schema)", L"R (assigned name)  <==>  R (role)"},
                 {},
                 {}},
        FillCase{"roleToName1",
                 {{L"A", kCore}},
                 {{L"B", kCore}, {L"A", kRole}},
                 {L"A (core schema)  <==>  B (core schema)", L"A1 (assigned name)  <==>  A (role)"},
                 {},
                 {}},
        FillCase{"roleToName2",
                 {{L"A", kCore}, {L"A1", kRole}},
                 {{L"B", kCore}, {L"A", kRole}, {L"A1", kRole}},
                 {L"A (core schema)  <==>  B (core schema)", L"A1 (role)  <==>  A1 (role)",
                  L"A2 (assigned name)  <==>  A (role)"},
                 {},
                 {}},
        FillCase{"sameNameAndTypeFromTheLastReferenceItem",
                 {{L"HR", kCore}, {L"SCOTT", kCore}, {L"APP", kRole}},
                 {{L"HR", kCore}, {L"SCOTT", kCore}, {L"APP", kRef}, {L"DBA", kRole}},
                 {L"SCOTT (core schema)  <==>  SCOTT (core schema)", L"HR (core schema)  <==>  HR (core schema)"},
                 {L"APP (role)"},
                 {L"APP (ref schema)", L"DBA (role)"}},
        FillCase{"systemWithDifferingTypesInBothLists",
                 {{L"SYSTEM", kCore}, {L"SCOTT", kCore}, {L"HR", kCore}},
                 {{L"SYSTEM", kRef}, {L"SCOTT", kCore}},
                 {L"SCOTT (core schema)  <==>  SCOTT (core schema)"},
                 {L"HR (core schema)", L"SYSTEM (core schema)"},
                 {L"SYSTEM (ref schema)"}},
        FillCase{"fixedAndSystemPairsWithOneSideOnly",
                 {{L"PUBLIC", kRole}, {L"SYSTEM", kCore}},
                 {{L"SYS", kCore}},
                 {L"PUBLIC  <==>  PUBLIC", L"SYS  <==>  SYS", L"SYSTEM (core schema)  <==>  SYSTEM (assigned name)"},
                 {},
                 {}},
        FillCase{"noAutomaticMappingListsSortedIgnoringCase",
                 {{L"b", kCore}, {L"A", kCore}, {L"C", kRef}},
                 {{L"Y", kCore}, {L"X", kCore}},
                 {},
                 {L"A (core schema)", L"b (core schema)", L"C (ref schema)"},
                 {L"X (core schema)", L"Y (core schema)"}}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(ListTextOrder, ignoresCaseByUtf16UnitsAndBreaksTiesExactly)
{
    // Without folding, the comparison would be settled by "A" sorting before "a", and the result
    // would be the opposite.
    EXPECT_LT(compareListTexts(L"abc", L"ABD"), 0);
    // The folded texts agree up to the end of the shorter one, which then comes first.
    EXPECT_LT(compareListTexts(L"AB", L"abc"), 0);
    // Equal after folding, so the exact characters decide: "A" is U+0041 and "a" is U+0061. The
    // order is therefore total, and 0 is left for identical texts.
    EXPECT_LT(compareListTexts(L"ABC", L"abc"), 0);
    EXPECT_EQ(compareListTexts(L"abc", L"abc"), 0);
    // Folded to lower case, so "_" comes before the letters.
    EXPECT_LT(compareListTexts(L"_", L"A"), 0);
    // A code point above U+FFFF sorts as its surrogates, below U+FFFD.
    EXPECT_LT(compareListTexts(L"\U00010000", L"\uFFFD"), 0);
    // Folding reaches beyond ASCII. Compared exactly, U+00E9 would come after U+00C9; folded, the
    // first text is a prefix of the second.
    EXPECT_LT(compareListTexts(L"\u00e9", L"\u00c9x"), 0);
}

// ---- Add

TEST_F(SchemaMappingModelTest, mappingACoreSchemaToARoleAsksAndCancelChangesNothing)
{
    // Two core schemas on each side with no name in common keep the automatic mapping from pairing
    // anything, so all items start in the side lists.
    fill({{L"SCOTT", kCore}, {L"HR", kCore}}, {{L"APP", kRole}, {L"X", kCore}, {L"Y", kCore}});
    select(MappingList::Left, L"SCOTT (core schema)");
    select(MappingList::Right, L"APP (role)");
    // The answer is queued before the click, because the question is asked and answered inside
    // that call.
    messages.expect(mbCancel);
    // The result is true although the user cancels, so it does not tell whether a pair was made;
    // the lists do.
    EXPECT_TRUE(lists.btnAddSchemaMappingClick());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, MessageType::Confirmation);
    EXPECT_EQ(messages.shown()[0].text,
              L"You have mapped a \"core schema\" to a \"role\". Are you sure you wish to do this?");
    EXPECT_EQ(messages.shown()[0].buttons, static_cast<unsigned>(mbOK | mbCancel | mbHelp));
    EXPECT_EQ(messages.shown()[0].helpContext, 320);
    EXPECT_EQ(texts(lists.left()), (Texts{L"HR (core schema)", L"SCOTT (core schema)"}));
    EXPECT_EQ(texts(lists.right()), (Texts{L"APP (role)", L"X (core schema)", L"Y (core schema)"}));
    EXPECT_TRUE(lists.mapped().empty());

    // Nothing is selected anew: the second click works on the selections that survived the cancel.
    messages.expect(mbOK);
    EXPECT_TRUE(lists.btnAddSchemaMappingClick());
    EXPECT_EQ(texts(lists.mapped()), (Texts{L"SCOTT (core schema)  <==>  APP (role)"}));
    EXPECT_EQ(texts(lists.left()), (Texts{L"HR (core schema)"}));
    EXPECT_EQ(texts(lists.right()), (Texts{L"X (core schema)", L"Y (core schema)"}));

    // Same types: no question.
    select(MappingList::Left, L"HR (core schema)");
    // Both are core schemas, so no answer is queued, and the message count below stays at 2.
    select(MappingList::Right, L"Y (core schema)");
    EXPECT_TRUE(lists.btnAddSchemaMappingClick());
    EXPECT_EQ(messages.shown().size(), 2u);
    // HR would sort before SCOTT, yet it comes last: the mapped list keeps the order of adding,
    // unlike the sorted side lists.
    EXPECT_EQ(texts(lists.mapped()).back(), L"HR (core schema)  <==>  Y (core schema)");
}

TEST_F(SchemaMappingModelTest, addRefusesAWorkingItemWithoutOneReferenceItem)
{
    fill({{L"SCOTT", kCore}, {L"HR", kCore}}, {{L"X", kCore}, {L"Y", kCore}});
    // With nothing selected at all, the click is refused without a message.
    EXPECT_FALSE(lists.btnAddSchemaMappingClick());
    EXPECT_TRUE(messages.shown().empty());

    // A working item with no reference item is the first of the two errors.
    select(MappingList::Left, L"HR (core schema)");
    messages.expect(mbOK);
    EXPECT_FALSE(lists.btnAddSchemaMappingClick());
    // HR is still selected on the left, so two reference items now compete for one working item,
    // which gives the second error.
    select(MappingList::Right, L"X (core schema)");
    select(MappingList::Right, L"Y (core schema)");
    messages.expect(mbOK);
    EXPECT_FALSE(lists.btnAddSchemaMappingClick());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, L"You must select an entry in your reference database to map to the "
                                        L"selected entry in your working database.");
    EXPECT_EQ(messages.shown()[0].helpContext, 321);
    EXPECT_EQ(messages.shown()[1].text, L"You cannot map multiple entries in your reference database to a single "
                                        L"entry in your working database.");
    EXPECT_EQ(messages.shown()[1].helpContext, 322);
    for (const auto& shown : messages.shown()) {
        EXPECT_EQ(shown.type, MessageType::Error);
        EXPECT_EQ(shown.buttons, static_cast<unsigned>(mbOK | mbHelp));
    }
    EXPECT_TRUE(lists.mapped().empty());

    // Reference items alone get assigned names, in list order.
    lists.ClearSelection(MappingList::Left);
    // X and Y are still selected from the refused click, and one Add maps both. Without a working
    // item, several reference items are allowed.
    EXPECT_TRUE(lists.btnAddSchemaMappingClick());
    EXPECT_EQ(texts(lists.mapped()),
              (Texts{L"X (assigned name)  <==>  X (core schema)", L"Y (assigned name)  <==>  Y (core schema)"}));
    // HR and SCOTT are still unmapped in the working list, which does not stand in the way of
    // finishing.
    EXPECT_TRUE(lists.IsFinishable());
}

// ---- Remove

TEST_F(SchemaMappingModelTest, removeKeepsAndDeselectsTheFixedPairsAndGivesTheSidesBack)
{
    // SCOTT and TIGER are the only core schemas on their sides and are paired in spite of their
    // names; ZED has no counterpart and stays on the left.
    fill({{L"PUBLIC", kRole}, {L"SCOTT", kCore}, {L"ZED", kRole}}, {{L"PUBLIC", kRole}, {L"TIGER", kCore}});
    ASSERT_EQ(texts(lists.mapped()),
              (Texts{L"PUBLIC  <==>  PUBLIC", L"SCOTT (core schema)  <==>  TIGER (core schema)"}));
    // Row 0 is the fixed pair PUBLIC. Nothing can be removed, so the call returns false, but it
    // still drops the selection.
    lists.Select(MappingList::Mapped, 0, true);
    EXPECT_FALSE(lists.btnRemoveSchemaMappingClick());
    EXPECT_TRUE(selectedRows(lists.mapped()).empty());

    // The selection now mixes a fixed pair with a removable one. The fixed pair is passed over,
    // and the call returns true because the other went.
    lists.miSelectAll1Click();
    EXPECT_TRUE(lists.btnRemoveSchemaMappingClick());
    EXPECT_EQ(texts(lists.mapped()), (Texts{L"PUBLIC  <==>  PUBLIC"}));
    EXPECT_TRUE(selectedRows(lists.mapped()).empty());
    // Each side returns to its own sorted list under its earlier caption, so SCOTT is placed ahead
    // of ZED. TIGER, unmapped again, is what makes the lists unfinishable.
    EXPECT_EQ(texts(lists.left()), (Texts{L"SCOTT (core schema)", L"ZED (role)"}));
    EXPECT_EQ(texts(lists.right()), (Texts{L"TIGER (core schema)"}));
    EXPECT_FALSE(lists.IsFinishable());

    // An assigned name gives nothing back to the working list.
    select(MappingList::Right, L"TIGER (core schema)");
    EXPECT_TRUE(lists.btnAddSchemaMappingClick());
    // The new pair stands behind PUBLIC, at row 1. Its working side is an assigned name with no
    // schema behind it, so only TIGER goes back and the left list stays as it was.
    lists.Select(MappingList::Mapped, 1, true);
    EXPECT_TRUE(lists.btnRemoveSchemaMappingClick());
    EXPECT_EQ(texts(lists.left()), (Texts{L"SCOTT (core schema)", L"ZED (role)"}));
    EXPECT_EQ(texts(lists.right()), (Texts{L"TIGER (core schema)"}));
}

// ---- Mouse and menu

struct MouseCase {
    std::string name;
    MappingList list;
    MappingMouseButton button;
    // Row under the mouse, or -1 for a click outside the items.
    int hit;
    // Expected result of MouseDown(); false where the click is left to the list's own handling.
    bool handled;
    // Rows expected to be selected after the click, list by list.
    std::vector<int> left, right, mapped;
};

class SchemaMappingMouse : public SchemaMappingModelTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(SchemaMappingMouse, selectsOrClearsAndClearsTheOtherSide)
{
    // Three working core schemas against two with other names leave both side lists full: A, B, C
    // and X, Y are rows counted from 0. PUBLIC is the single mapped pair.
    fill({{L"PUBLIC", kRole}, {L"A", kCore}, {L"B", kCore}, {L"C", kCore}},
         {{L"PUBLIC", kRole}, {L"X", kCore}, {L"Y", kCore}});
    select(MappingList::Left, L"A (core schema)");
    select(MappingList::Right, L"X (core schema)");
    const MouseCase& param = GetParam();
    // Each case thus starts with row 0 selected in all three lists, and an empty expectation means
    // that the click cleared that list.
    lists.Select(MappingList::Mapped, 0, true);
    const bool handled = lists.MouseDown(param.list, param.button, param.hit);
    EXPECT_EQ(handled, param.handled);
    EXPECT_EQ(selectedRows(lists.left()), param.left);
    EXPECT_EQ(selectedRows(lists.right()), param.right);
    EXPECT_EQ(selectedRows(lists.mapped()), param.mapped);
}

using L = MappingList;
using B = MappingMouseButton;

// The left list holds one selection, so a right click on row 2 turns {0} into {2}; the right list
// takes several, so row 1 turns {0} into {0, 1}. Outside the items, the left button clears the
// clicked list and the right button does not. A click in a side list also clears the mapped
// selection, and one in the mapped list clears both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaMappingMouse,
    testing::Values(MouseCase{"rightOnALeftItemReplacesTheOneSelection", L::Left, B::Right, 2, true, {2}, {0}, {}},
                    MouseCase{"rightOnARightItemAddsToTheSelection", L::Right, B::Right, 1, true, {0}, {0, 1}, {}},
                    MouseCase{"middleOnARightItemAddsToTheSelection", L::Right, B::Middle, 1, true, {0}, {0, 1}, {}},
                    MouseCase{"leftOnAnItemIsTheListsOwn", L::Right, B::Left, 1, false, {0}, {0}, {}},
                    MouseCase{"leftOutsideTheItemsClears", L::Left, B::Left, -1, true, {}, {0}, {}},
                    MouseCase{"rightOutsideTheItemsKeeps", L::Right, B::Right, -1, false, {0}, {0}, {}},
                    MouseCase{"inTheMappedListClearsBothSides", L::Mapped, B::Left, 0, false, {}, {}, {0}},
                    MouseCase{"leftOutsideTheMappedItemsClears", L::Mapped, B::Left, -1, true, {}, {}, {}}),
    [](const testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

TEST_F(SchemaMappingModelTest, theMenuFollowsTheSelectedPairs)
{
    struct Row {
        // Rows of the mapped list to select before the menu is opened.
        std::vector<int> selected;
        // Menu entries expected to be enabled for that selection.
        bool selectAll, remove, rename;
    };
    // Nothing has been filled in yet, so there is no pair to select.
    EXPECT_FALSE(lists.menuMappedItemsPopup().selectAll);
    // PUBLIC (fixed) and TIGER with an assigned name.
    fill({{L"PUBLIC", kRole}, {L"SCOTT", kCore}}, {{L"PUBLIC", kRole}, {L"TIGER", kCore}});
    // The automatic mapping paired TIGER with SCOTT. Removing that pair and adding TIGER alone
    // gives it an assigned name, the kind of pair that can be renamed.
    lists.Select(MappingList::Mapped, 1, true);
    ASSERT_TRUE(lists.btnRemoveSchemaMappingClick());
    select(MappingList::Right, L"TIGER (core schema)");
    ASSERT_TRUE(lists.btnAddSchemaMappingClick());
    ASSERT_EQ(texts(lists.mapped()), (Texts{L"PUBLIC  <==>  PUBLIC", L"TIGER (assigned name)  <==>  TIGER (core "
                                                                     L"schema)"}));
    // Remove is enabled for any selection, even the fixed pair alone, which the click itself then
    // keeps. Rename needs exactly one selected pair, and one that is not fixed.
    for (const Row& row : {Row{{}, true, false, false}, Row{{0}, true, true, false}, Row{{1}, true, true, true},
                           Row{{0, 1}, true, true, false}}) {
        lists.ClearSelection(MappingList::Mapped);
        for (int index : row.selected)
            lists.Select(MappingList::Mapped, index, true);
        const MappedItemsMenu menu = lists.menuMappedItemsPopup();
        EXPECT_EQ(menu.selectAll, row.selectAll) << row.selected.size();
        EXPECT_EQ(menu.remove, row.remove) << row.selected.size();
        EXPECT_EQ(menu.rename, row.rename) << row.selected.size();
    }

    lists.ClearSelection(MappingList::Mapped);
    // No selection gives null without a message, which is why the count after the next call is 1.
    EXPECT_EQ(lists.RenameTarget(), nullptr);
    lists.Select(MappingList::Mapped, 0, true);
    messages.expect(mbOK);
    // The fixed pair gives null too, but with an error first; the two nulls differ for the user,
    // not for the caller.
    EXPECT_EQ(lists.RenameTarget(), nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, L"You cannot re-name this mapping.");
    EXPECT_EQ(messages.shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages.shown()[0].buttons, static_cast<unsigned>(mbOK | mbHelp));
    EXPECT_EQ(messages.shown()[0].helpContext, 323);

    lists.ClearSelection(MappingList::Mapped);
    lists.Select(MappingList::Mapped, 1, true);
    MappedPair* pair = lists.RenameTarget();
    ASSERT_NE(pair, nullptr);
    // RenamePair() accepts SCOTT although that schema is back in the working list. The check for
    // names in use is the separate IsWorkingNameInUse(), so a caller has to ask it beforehand.
    lists.RenamePair(*pair, sql::Identifier(L"SCOTT"));
    EXPECT_EQ(texts(lists.mapped())[1], L"SCOTT (assigned name)  <==>  TIGER (core schema)");
}

TEST_F(SchemaMappingModelTest, aNameStillInTheWorkingListIsRefusedAsANewName)
{
    fill({{L"HR", kCore}, {L"SCOTT", kCore}}, {{L"APP", kRole}, {L"X", kCore}, {L"Y", kCore}});
    // No working item is selected, so APP receives its own name as the assigned one.
    select(MappingList::Right, L"APP (role)");
    ASSERT_TRUE(lists.btnAddSchemaMappingClick());
    // HR counts as in use because it waits in the working list, APP because it is the assigned
    // side of a pair.
    EXPECT_TRUE(lists.IsWorkingNameInUse(sql::Identifier(L"HR")));
    EXPECT_TRUE(lists.IsWorkingNameInUse(sql::Identifier(L"APP")));
    // Names are compared exactly here, although the lists are sorted without regard to case.
    EXPECT_FALSE(lists.IsWorkingNameInUse(sql::Identifier(L"hr")));
    // X exists in the reference alone, so it is free as a working name.
    EXPECT_FALSE(lists.IsWorkingNameInUse(sql::Identifier(L"X")));
}

// ---- The schema mapping

TEST_F(SchemaMappingModelTest, anIdentityMappingLeavesNoMappingButLogsEveryPair)
{
    fill({{L"PUBLIC", kRole}, {L"SCOTT", kCore}}, {{L"PUBLIC", kRole}, {L"SCOTT", kCore}, {L"APP", kRole}});
    delta::DeltaOptions options;
    // A mapping left from before, to show that building replaces what the options hold.
    options.addSchemaMapping(sql::Identifier(L"OLD"), sql::Identifier(L"STALE"));
    std::wostringstream log;
    lists.BuildSchemaMapping(options, log);
    // Where all pairs have equal names, the old mapping is dropped and the options hold null, not
    // an empty map.
    EXPECT_EQ(options.getSchemaMappings(), nullptr);
    // The log follows the order of the mapped list and writes plain names with single spaces,
    // without the types that the list captions show.
    EXPECT_EQ(log.str(), L"PUBLIC <==> PUBLIC\nSCOTT <==> SCOTT\nAPP <==> APP\n");
}

TEST_F(SchemaMappingModelTest, differingNamesMapTheReferenceNameToTheWorkingName)
{
    fill({{L"SCOTT", kCore}, {L"SYSTEM", kCore}}, {{L"TIGER", kCore}, {L"ROLE1", kRole}});
    // SYSTEM has no reference counterpart; ROLE1 gets an assigned name.
    delta::DeltaOptions options;
    std::wostringstream log;
    lists.BuildSchemaMapping(options, log);
    EXPECT_EQ(log.str(), L"SYSTEM <==> SYSTEM\nSCOTT <==> TIGER\nROLE1 <==> ROLE1\n");
    ASSERT_NE(options.getSchemaMappings(), nullptr);
    // One pair with differing names is enough for all three to be stored, including the two that
    // map a name to itself.
    EXPECT_EQ(options.getSchemaMappings()->size(), 3u);
    // The key is the reference name and the value the working name, the reverse of the order in
    // the captions and the log.
    EXPECT_EQ(options.getSchemaMappings()->at(sql::Identifier(L"TIGER")), sql::Identifier(L"SCOTT"));

    lists.ResetSchemaMappings();
    EXPECT_TRUE(lists.ListsEmpty());
    // Resetting empties the lists, but does not touch options that were built earlier.
    EXPECT_NE(options.getSchemaMappings(), nullptr);
}

} // namespace
} // namespace orvo::test
