/*
 * Checks the three generic compare helpers: compareKeyed for two maps, compareColumnLists for two
 * column lists and compareTextState for two optional texts. The first two are handed a compare
 * function that returns null for equal objects and a delta otherwise, and the tests supply small
 * stand-alone functions for it. Results are mostly turned into short strings, so that one
 * expectation covers both content and order. The keyed compare functions count their calls in
 * compareCalls, which a test has to reset before it relies on the number.
 */
#include "delta/Delta.h"

#include "delta/DeltaOptions.h"
#include "schema/ColumnNameList.h"
#include "schema/ColumnNameObject.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using delta::compareColumnLists;
using delta::compareKeyed;
using delta::compareTextState;
using delta::Delta;
using delta::DeltaOptions;
using sql::Identifier;
using sql::QualifiedName;

// The name serves as key and label, the value alone decides whether two items differ.
struct Item {
    std::wstring name;
    int value;
};

// Counts calls of compareItems and compareNever across tests, as both are plain functions without
// state of their own.
int compareCalls = 0;

// Keeps bare pointers to the items it was made from, so the items must outlive the delta.
class ItemDelta : public Delta {
public:
    ItemDelta(const Item* oldItem, const Item* newItem) : oldItem(oldItem), newItem(newItem) {}
    const Item* oldItem;
    const Item* newItem;
};

// Items differ when their values differ.
std::unique_ptr<Delta> compareItems(const Item* oldItem, const Item* newItem, const DeltaOptions&)
{
    // Reads both items without a null check, because compareKeyed is expected to stop on a null
    // object before it gets here.
    ++compareCalls;
    if (oldItem->value == newItem->value)
        return nullptr;
    return std::make_unique<ItemDelta>(oldItem, newItem);
}

// Reports equality whatever the values are. This shows that compareKeyed goes by the returned
// pointer and does not look at the objects itself.
std::unique_ptr<Delta> compareNever(const Item*, const Item*, const DeltaOptions&)
{
    ++compareCalls;
    return nullptr;
}

// The three overloads flatten a result list into text, one entry per semicolon, so a wrong order
// fails just as a missing entry does.
std::wstring names(const std::vector<const Item*>& list)
{
    std::wstring text;
    for (const Item* item : list)
        text += item->name + L";";
    return text;
}

std::wstring names(const std::vector<std::pair<const Item*, const Item*>>& list)
{
    std::wstring text;
    for (const auto& [oldItem, newItem] : list)
        text += oldItem->name + L"=" + newItem->name + L";";
    return text;
}

// The downcast holds because the lists given to it were filled through compareItems, which makes
// nothing but ItemDelta objects.
std::wstring names(const std::vector<std::unique_ptr<Delta>>& list)
{
    std::wstring text;
    for (const auto& entry : list)
        text += static_cast<const ItemDelta&>(*entry).oldItem->name + L";";
    return text;
}

// extra, absent, equivalent and notEqual are the expected lists as text. calls is the number of
// keys found on both sides, since only those are compared.
struct KeyedCase {
    const char* name;
    std::vector<Item> oldItems;
    std::vector<Item> newItems;
    bool neverDiffers;
    std::wstring extra;
    std::wstring absent;
    std::wstring equivalent;
    std::wstring notEqual;
    int calls;
};

class CompareKeyedTest : public ::testing::TestWithParam<KeyedCase> {};

// Keys are the item names as identifiers; the new side's names carry a trailing "'" in the lists.
TEST_P(CompareKeyedTest, partitionsTheKeysIntoFourListsInKeyOrder)
{
    const KeyedCase& param = GetParam();
    std::map<Identifier, const Item*> oldMap;
    std::map<Identifier, const Item*> newMap;
    // A copy, because the parameter is const and the names are changed below. The maps hold
    // addresses of vector elements, so neither vector may grow from here on.
    std::vector<Item> newItems = param.newItems;
    for (const Item& item : param.oldItems)
        oldMap[Identifier(item.name)] = &item;
    for (Item& item : newItems) {
        // The key has to be built before the mark is appended; otherwise no new key would match an
        // old one.
        newMap[Identifier(item.name)] = &item;
        item.name += L"'";
    }
    DeltaOptions options;
    std::vector<const Item*> extra;
    std::vector<const Item*> absent;
    delta::EquivalentPairs<Item> equivalent;
    std::vector<std::unique_ptr<Delta>> notEqual;
    // Clears the count left by earlier tests in the same process.
    compareCalls = 0;
    // Both compare functions share one signature, which lets the conditional pick between their
    // addresses.
    compareKeyed(options, oldMap, newMap, extra, absent, equivalent, notEqual,
                 param.neverDiffers ? &compareNever : &compareItems);
    EXPECT_EQ(names(extra), param.extra);
    EXPECT_EQ(names(absent), param.absent);
    EXPECT_EQ(names(equivalent), param.equivalent);
    EXPECT_EQ(names(notEqual), param.notEqual);
    EXPECT_EQ(compareCalls, param.calls);
}

// In the mixed row B and E exist only on the new side and A only on the old one. C, D and F are on
// both, which makes 3 calls: C has equal values and goes to the equivalent list, D (1 and 2) and F
// (2 and 3) become deltas. The last row lists its items out of order and still expects A, M, Z,
// the order of the map.
INSTANTIATE_TEST_SUITE_P(
    Delta, CompareKeyedTest,
    ::testing::Values(KeyedCase{"twoEmptyMaps", {}, {}, false, L"", L"", L"", L"", 0},
                      KeyedCase{"onlyNew", {}, {{L"B", 1}, {L"A", 1}}, false, L"A';B';", L"", L"", L"", 0},
                      KeyedCase{"onlyOld", {{L"B", 1}, {L"A", 1}}, {}, false, L"", L"A;B;", L"", L"", 0},
                      KeyedCase{"caseDiffersGivesTwoKeys", {{L"t", 1}}, {{L"T", 1}}, false, L"T';", L"t;", L"", L"", 0},
                      KeyedCase{"mixed",
                                {{L"A", 1}, {L"C", 1}, {L"D", 1}, {L"F", 2}},
                                {{L"B", 1}, {L"C", 1}, {L"D", 2}, {L"E", 1}, {L"F", 3}},
                                false,
                                L"B';E';",
                                L"A;",
                                L"C=C';",
                                L"D;F;",
                                3},
                      KeyedCase{"compareNeverDiffers",
                                {{L"Z", 1}, {L"M", 2}, {L"A", 3}},
                                {{L"A", 9}, {L"Z", 8}, {L"M", 7}},
                                true,
                                L"",
                                L"",
                                L"A=A';M=M';Z=Z';",
                                L"",
                                3}),
    [](const ::testing::TestParamInfo<KeyedCase>& info) { return std::string(info.param.name); });

// The equivalent list may be a plain vector of objects instead of a vector of pairs. It then keeps
// just the old object of each equal pair, which the address check proves, as the two items have
// the same content.
TEST(Delta, compareKeyedOldKeepingListHoldsTheOldObject)
{
    const Item oldItem{L"A", 1};
    const Item newItem{L"A", 1};
    const std::map<Identifier, const Item*> oldMap{{Identifier(L"A"), &oldItem}};
    const std::map<Identifier, const Item*> newMap{{Identifier(L"A"), &newItem}};
    DeltaOptions options;
    std::vector<const Item*> extra, absent, equivalent;
    std::vector<std::unique_ptr<Delta>> notEqual;
    compareKeyed(options, oldMap, newMap, extra, absent, equivalent, notEqual, &compareItems);
    ASSERT_EQ(equivalent.size(), 1u);
    EXPECT_EQ(equivalent[0], &oldItem);
}

// U+10000 is D800 DC00 in UTF-16 and so comes before U+FFFF; letter case makes two keys.
TEST(Delta, compareKeyedOrdersTextKeysByCodeUnit)
{
    const Item high{L"high", 1}, bmp{L"bmp", 1}, lower{L"lower", 1}, upper{L"upper", 1};
    delta::TextKeyMap<Item> oldMap{{L"a", &lower}};
    // Where wchar_t has 32 bits, a plain std::map over std::wstring would put U+FFFF before
    // U+10000. TextKeyMap must give A, U+10000, U+FFFF on such a platform too.
    delta::TextKeyMap<Item> newMap{{L"\U00010000", &high}, {L"\uFFFF", &bmp}, {L"A", &upper}};
    DeltaOptions options;
    std::vector<const Item*> extra, absent, equivalent;
    std::vector<std::unique_ptr<Delta>> notEqual;
    compareKeyed(options, oldMap, newMap, extra, absent, equivalent, notEqual, &compareItems);
    EXPECT_EQ(names(extra), L"upper;high;bmp;");
    EXPECT_EQ(names(absent), L"lower;");
}

// The key type is free as long as both maps share it. The owners s and S make two different names,
// so b is extra while a pairs with c.
TEST(Delta, compareKeyedOverQualifiedAndIntegerKeys)
{
    const Item a{L"a", 1}, b{L"b", 1}, c{L"c", 1};
    const std::map<QualifiedName, const Item*> oldNames{{QualifiedName(Identifier(L"S"), Identifier(L"T")), &a}};
    const std::map<QualifiedName, const Item*> newNames{{QualifiedName(Identifier(L"s"), Identifier(L"T")), &b},
                                                        {QualifiedName(Identifier(L"S"), Identifier(L"T")), &c}};
    DeltaOptions options;
    std::vector<const Item*> extra, absent;
    delta::EquivalentPairs<Item> equivalent;
    std::vector<std::unique_ptr<Delta>> notEqual;
    compareKeyed(options, oldNames, newNames, extra, absent, equivalent, notEqual, &compareItems);
    EXPECT_EQ(names(extra), L"b;");
    EXPECT_EQ(names(equivalent), L"a=c;");

    const std::map<int, const Item*> oldNumbers{{-1, &a}, {2, &b}};
    const std::map<int, const Item*> newNumbers{{10, &c}, {-1, &c}};
    // Empties what the first call left, so that the second result is checked alone. notEqual can
    // stay as it is: the three items hold the value 1, and compareItems makes no delta for them.
    extra.clear();
    absent.clear();
    equivalent.clear();
    compareKeyed(options, oldNumbers, newNumbers, extra, absent, equivalent, notEqual, &compareItems);
    EXPECT_EQ(names(extra), L"c;");
    EXPECT_EQ(names(absent), L"b;");
    EXPECT_EQ(names(equivalent), L"a=c;");
}

// EXPECT_DEATH runs the call in a child process and looks for the given text in its error output.
// Swapping the two maps moves the null from the old side to the new one, and the message must name
// the side that was null.
TEST(DeltaDeathTest, compareKeyedStopsOnANullObject)
{
    const Item item{L"A", 1};
    const std::map<Identifier, const Item*> oldMap{{Identifier(L"A"), nullptr}};
    const std::map<Identifier, const Item*> newMap{{Identifier(L"A"), &item}};
    DeltaOptions options;
    std::vector<const Item*> extra, absent, equivalent;
    std::vector<std::unique_ptr<Delta>> notEqual;
    EXPECT_DEATH(compareKeyed(options, oldMap, newMap, extra, absent, equivalent, notEqual, &compareItems), "pOldObj");
    EXPECT_DEATH(compareKeyed(options, newMap, oldMap, extra, absent, equivalent, notEqual, &compareItems), "pNewObj");
}

// The least that makes ColumnDelta concrete. The tests ask only whether an entry is null, so the
// answers given here do not matter.
class FakeColumnDelta : public delta::ColumnDelta {
public:
    const schema::ColumnObject* getOldColumn() const override { return nullptr; }
    const schema::ColumnObject* getNewColumn() const override { return nullptr; }
    bool isEquivalent() const override { return false; }
    void writeXml(std::wostream&, unsigned, unsigned, const DeltaOptions*, bool) const override {}
    bool nameDiffers() const override { return true; }
};

// Columns differ when their names differ.
std::unique_ptr<delta::ColumnDelta> compareColumnNames(const schema::ColumnObject* oldColumn,
                                                       const schema::ColumnObject* newColumn, const DeltaOptions&,
                                                       int extra)
{
    // The 7 is the extra argument of compareColumnLists and must arrive unchanged. An ASSERT could
    // not stand here, because it returns without a value and this function has to return one.
    EXPECT_EQ(extra, 7);
    if (oldColumn->getName() == newColumn->getName())
        return nullptr;
    return std::make_unique<FakeColumnDelta>();
}

// Builds a list in the given order, which counts because compareColumnLists pairs columns by
// position and not by name.
schema::ColumnNameList columnList(const std::vector<std::wstring>& columns)
{
    schema::ColumnNameList list;
    for (const std::wstring& name : columns) {
        // The pointer stays owned here until appendColumn has returned, so a throw there does not
        // leak the column. release then gives it up without deleting it, and the list is relied on
        // to own it from that point.
        auto column = std::make_unique<schema::ColumnNameObject>(Identifier(name));
        list.appendColumn(column.get());
        column.release();
    }
    return list;
}

struct ColumnsCase {
    const char* name;
    std::vector<std::wstring> oldColumns;
    std::vector<std::wstring> newColumns;
    // One character per entry: '-' null, 'd' a delta.
    std::string expected;
};

class CompareColumnListsTest : public ::testing::TestWithParam<ColumnsCase> {};

// Turns each entry into one character, so the expected string shows the number of entries as well
// as their kind.
TEST_P(CompareColumnListsTest, givesOneEntryPerComparedPositionOrNone)
{
    const ColumnsCase& param = GetParam();
    const schema::ColumnNameList oldList = columnList(param.oldColumns);
    const schema::ColumnNameList newList = columnList(param.newColumns);
    DeltaOptions options;
    std::vector<std::unique_ptr<delta::ColumnDelta>> out;
    compareColumnLists(options, oldList, newList, out, &compareColumnNames, 7);
    std::string entries;
    for (const auto& entry : out)
        entries += entry ? 'd' : '-';
    EXPECT_EQ(entries, param.expected);
}

// There is one entry per position that both lists have: three against four columns give three
// entries, two against one give one. Lists of equal length without a difference give none at all.
// As zero against two columns also gives none, an empty result does not prove that the lists are
// equal; the column counts have to be compared too.
INSTANTIATE_TEST_SUITE_P(
    Delta, CompareColumnListsTest,
    ::testing::Values(ColumnsCase{"threeAndThreeEqual", {L"A", L"B", L"C"}, {L"A", L"B", L"C"}, ""},
                      ColumnsCase{"threeAndFourEqual", {L"A", L"B", L"C"}, {L"A", L"B", L"C", L"D"}, "---"},
                      ColumnsCase{"positionTwoDiffers", {L"A", L"B", L"C"}, {L"A", L"X", L"C"}, "-d-"},
                      ColumnsCase{"firstDiffersOldLonger", {L"A", L"B"}, {L"X"}, "d"},
                      ColumnsCase{"zeroAndTwo", {}, {L"A", L"B"}, ""}),
    [](const ::testing::TestParamInfo<ColumnsCase>& info) { return std::string(info.param.name); });

// An empty text means that the side has none.
struct TextStateCase {
    const char* name;
    std::wstring oldText;
    std::wstring newText;
    delta::DeltaState state;
};

class CompareTextStateTest : public ::testing::TestWithParam<TextStateCase> {};

TEST_P(CompareTextStateTest, givesTheStateOfTwoOptionalTexts)
{
    EXPECT_EQ(compareTextState(GetParam().oldText, GetParam().newText), GetParam().state);
}

// Empty on both sides counts as equal. Text on the new side alone is Extra, on the old side alone
// Absent, and two texts that differ just in letter case are NotEqual.
INSTANTIATE_TEST_SUITE_P(Delta, CompareTextStateTest,
                         ::testing::Values(TextStateCase{"bothEmpty", L"", L"", delta::DeltaState::Equal},
                                           TextStateCase{"onlyNew", L"", L"A", delta::DeltaState::Extra},
                                           TextStateCase{"onlyOld", L"A", L"", delta::DeltaState::Absent},
                                           TextStateCase{"same", L"A", L"A", delta::DeltaState::Equal},
                                           TextStateCase{"caseDiffers", L"A", L"a", delta::DeltaState::NotEqual}),
                         [](const ::testing::TestParamInfo<TextStateCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
