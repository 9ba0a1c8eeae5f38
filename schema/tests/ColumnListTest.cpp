/*
 * Covers the path from column name text to column lists. QualMemberName splits a text into a head
 * name and members, column objects wrap a plain name or such a path, and ColumnList holds the
 * objects by id, counted from 1. Inserting by id may leave holes, and the tests pin down which
 * operations still work on such a list and which throw. Rename maps are applied to the argument of
 * a comparison, not to the object it is called on. Lists own their columns, so the tests give up a
 * pointer after the list has accepted it.
 */
#include "schema/ColumnList.h"
#include "schema/ColumnNameList.h"
#include "schema/ColumnNameObject.h"
#include "schema/NestedColumnNameList.h"
#include "schema/NestedColumnNameObject.h"
#include "schema/PrimaryColumnObject.h"
#include "schema/QualMemberName.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;

// Runs fn and returns the text of the exception, so a test can compare the exact message. If
// nothing is thrown the result is "no error", which fails the comparison; an exception not derived
// from std::exception passes through.
template <typename Fn> std::string errorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// Appends in the given order, so the first name gets id 1 and the list has no holes.
ColumnNameList names(std::initializer_list<const wchar_t*> list)
{
    ColumnNameList result;
    for (const wchar_t* name : list)
        result.appendColumn(Identifier(name));
    return result;
}

std::vector<std::wstring> members(const QualMemberName& name)
{
    std::vector<std::wstring> result;
    // Segment 0 is the head name, so the members run from 1 up to and including the count:
    // "A"."B"."C" has two and yields B and C.
    for (unsigned depth = 1; depth <= name.getMemberCount(); ++depth)
        result.push_back(name.getNameSegment(static_cast<int>(depth)).toString());
    return result;
}

// One parser input with the expected head name and the expected members after it.
struct ParseCase {
    std::wstring text;
    std::wstring name;
    std::vector<std::wstring> members;
};

TEST(QualMemberNameTest, parsesQuotedPathsAndTakesOtherTextWhole)
{
    // Text that does not start with a quote is taken whole, dots and leading blanks included, so
    // ADDR.STREET is one name. Text that starts with a quote is read segment by segment, and
    // reading ends at the first part that does not fit while keeping what came before:
    // "ADDR".STREET gives ADDR without members, and an unclosed "A gives an empty name. Trailing
    // white space is dropped. An empty head is filled by the next segment, so ""."B" gives B, but
    // an empty segment after a head stays as an empty member.
    const ParseCase cases[] = {
        {L"", L"", {}},
        {L"ADDR", L"ADDR", {}},
        {L"ADDR.STREET", L"ADDR.STREET", {}},
        {L" \"A\"", L" \"A\"", {}},
        {L"\"ADDR\".\"STREET\"", L"ADDR", {L"STREET"}},
        {L"\"A\".\"B\"  ", L"A", {L"B"}},
        {L"\"A\".\"B\"\t\n", L"A", {L"B"}},
        {L"\"A\".\"B\".\"C\"", L"A", {L"B", L"C"}},
        {L"\"ADDR\".STREET", L"ADDR", {}},
        {L"\"A", L"", {}},
        {L"\"\".\"B\"", L"B", {}},
        {L"\"A\".\"\".\"C\"", L"A", {L"", L"C"}},
        {L"\"A\"x\"B\"", L"A", {}},
        {L"\"A\".", L"A", {}},
        {L"\"A\".\"B", L"A", {}},
        {L"\"a b\".\"c.d\"", L"a b", {L"c.d"}},
    };
    for (const auto& c : cases) {
        const QualMemberName parsed(c.text);
        EXPECT_EQ(parsed.getName(), c.name.c_str()) << c.text;
        EXPECT_EQ(members(parsed), c.members) << c.text;
    }
}

TEST(QualMemberNameTest, assignReplacesThePreviousParse)
{
    QualMemberName name(std::wstring(L"\"A\".\"B\".\"C\""));
    name.assign(L"D");
    EXPECT_EQ(name.getName(), L"D");
    // The two members of the earlier path must be gone, not left behind the new head name.
    EXPECT_EQ(name.getMemberCount(), 0u);
}

TEST(QualMemberNameTest, textsQuoteEverySegmentOnlyWithMembers)
{
    const QualMemberName plain(std::wstring(L"COL"));
    // The SQL text leaves the lone name COL bare but quotes every segment as soon as there are
    // members. The quoted text has quotes in both cases, and the display text has them in neither.
    EXPECT_EQ(plain.getSqlText(), L"COL");
    EXPECT_EQ(plain.getDisplayText(), L"COL");
    EXPECT_EQ(plain.getQuotedText(), L"\"COL\"");

    const QualMemberName nested(std::wstring(L"\"ADDR\".\"STREET\".\"NO\""));
    EXPECT_EQ(nested.getSqlText(), L"\"ADDR\".\"STREET\".\"NO\"");
    EXPECT_EQ(nested.getQuotedText(), L"\"ADDR\".\"STREET\".\"NO\"");
    EXPECT_EQ(nested.getDisplayText(), L"ADDR.STREET.NO");
    EXPECT_EQ(nested.getNameSegment(0), L"ADDR");
    EXPECT_EQ(nested.getNameSegment(2), L"NO");
    // Two members make 0, 1 and 2 the valid depths, so 3 is the first one refused.
    EXPECT_THROW(nested.getNameSegment(3), std::range_error);
}

TEST(QualMemberNameTest, equalityOrderingAndMappedSameness)
{
    const QualMemberName a(std::wstring(L"\"A\""));
    const QualMemberName ab(std::wstring(L"\"A\".\"B\""));
    const QualMemberName ac(std::wstring(L"\"A\".\"C\""));
    const QualMemberName b(std::wstring(L"B"));
    EXPECT_EQ(ab, QualMemberName(std::wstring(L"\"A\".\"B\"")));
    EXPECT_NE(ab, ac);
    EXPECT_NE(a, ab);
    // Order is decided by the head name first and then by the members, with the shorter path
    // first: A, A.B, A.C, B.
    EXPECT_TRUE(a < ab);
    EXPECT_TRUE(ab < ac);
    EXPECT_TRUE(ac < b);
    EXPECT_FALSE(ab < ab);

    // Each entry leads from the old name to the new one. The map is applied to the head of the
    // argument, so "X"."B" becomes "A"."B" and matches.
    const IdentMap map{{Identifier(L"X"), Identifier(L"A")}, {Identifier(L"Y"), Identifier(L"B")}};
    EXPECT_TRUE(ab.isSame(QualMemberName(std::wstring(L"\"X\".\"B\"")), &map));
    EXPECT_FALSE(ab.isSame(QualMemberName(std::wstring(L"\"X\".\"Y\"")), &map)) << "members are never mapped";
    // A path and its bare head are not the same column; the null map means no renaming.
    EXPECT_FALSE(ab.isSame(a, nullptr));
}

TEST(ColumnListTest, insertingIdsInAnyOrderCompletesTheList)
{
    ColumnNameList list;
    // Inserting id 3 into an empty list makes the count 3, with holes at 1 and 2: the count
    // follows the highest id, not the number of columns present.
    list.insertColumn(3, Identifier(L"C"));
    EXPECT_EQ(list.getColumnCount(), 3u);
    EXPECT_FALSE(list.isComplete());
    // A hole inside the range has its own message, different from the one for an id beyond the
    // list.
    EXPECT_EQ(errorOf([&] { list.getColumn(1); }), "ColumnList::getColumn(ID): list is not complete.");
    // Lookup by name has to work while holes remain, passing over the empty slots.
    ASSERT_NE(list.getColumnByName(L"C"), nullptr);
    EXPECT_EQ(list.getColumnByName(L"C")->getID(), 3u);
    EXPECT_EQ(list.getColumnID(L"C"), 3u);

    list.insertColumn(1, Identifier(L"A"));
    list.insertColumn(2, Identifier(L"B"));
    EXPECT_TRUE(list.isComplete());
    EXPECT_EQ(list.getText(nullptr, nullptr), L"A,B,C");
    EXPECT_EQ(list.getColumnName(2), L"B");
}

TEST(ColumnListTest, refusedInsertsLeaveTheListAndTheCallersColumn)
{
    ColumnList list;
    auto first = std::make_unique<ColumnNameObject>(2, Identifier(L"A"));
    list.insertColumn(first.get());
    // The list owns the column once insertColumn() has returned; releasing earlier would leak it
    // if the call threw.
    first.release();

    auto duplicate = std::make_unique<ColumnNameObject>(2, Identifier(L"B"));
    // After a refusal the caller still owns the column, so duplicate is not released and is freed
    // by its unique_ptr.
    EXPECT_EQ(errorOf([&] { list.insertColumn(duplicate.get()); }), "ColumnList::insertColumn(): duplicate entry!");
    // This constructor sets no id, leaving 0, which marks a column without a place and is refused
    // by insertColumn().
    auto zero = std::make_unique<ColumnNameObject>(Identifier(L"Z"));
    EXPECT_EQ(errorOf([&] { list.insertColumn(zero.get()); }), "ColumnList::insertColumn(): zero ID passed!");
    EXPECT_EQ(errorOf([&] { list.insertColumn(nullptr); }), "ColumnList::insertColumn(): NULL pointer passed!");
    // Still 2, from the hole at 1 and the column A at 2; the refused calls added nothing.
    EXPECT_EQ(list.getColumnCount(), 2u);
    EXPECT_EQ(list.getColumnByName(L"A")->getID(), 2u);
    EXPECT_EQ(list.getColumnByName(L"B"), nullptr);
}

TEST(ColumnListTest, addPlacesByIdOrAppends)
{
    ColumnList list;
    auto placed = std::make_unique<ColumnNameObject>(2, Identifier(L"B"));
    // A column with an id goes to that place, here 2, leaving a hole at 1.
    list.addColumn(placed.get());
    placed.release();
    auto appended = std::make_unique<ColumnNameObject>(Identifier(L"C"));
    // A column with id 0 goes behind the last place instead: the count was 2, so it gets 3, and
    // the id is written into the column object as well.
    list.add(appended.get());
    appended.release();
    EXPECT_EQ(list.getColumnCount(), 3u);
    EXPECT_EQ(list.getColumnID(L"C"), 3u);
    EXPECT_EQ(list.getColumn(3)->getID(), 3u);
}

TEST(ColumnListTest, idsOutsideTheListAreOutOfRange)
{
    const ColumnNameList list = names({L"A", L"B"});
    // Ids 0 and 3 lie just outside a list of two.
    for (unsigned id : {0u, 3u})
        EXPECT_EQ(errorOf([&] { list.getColumn(id); }), "ColumnList::getColumn(ID): ID is out of range") << id;
    EXPECT_THROW(list.getColumn(3), std::range_error);
}

TEST(ColumnListTest, textJoinsMappedHeadNames)
{
    // An empty list yields empty text, with no separator.
    EXPECT_EQ(ColumnNameList().getText(L", ", nullptr), L"");
    const ColumnNameList list = names({L"A", L"B", L"C"});
    const IdentMap renames{{Identifier(L"B"), Identifier(L"X")}};
    // A null separator stands for a comma without a space; a given one is used as it is.
    EXPECT_EQ(list.getText(nullptr, nullptr), L"A,B,C");
    EXPECT_EQ(list.getText(L", ", &renames), L"A, X, C");
    EXPECT_EQ(list.getNamesText(L"|"), L"A|B|C");
    EXPECT_EQ(list.getColumnName(2, &renames), L"X");

    NestedColumnNameList nested;
    nested.appendColumn(L"\"ADDR\".\"STREET\"");
    nested.appendColumn(L"ID");
    // A nested path contributes its head name alone, so the member STREET does not show up in the
    // text.
    EXPECT_EQ(nested.getText(nullptr, nullptr), L"ADDR,ID");

    ColumnNameList holes;
    holes.insertColumn(2, Identifier(L"B"));
    // Text cannot be built across a hole: id 1 is empty here, and the call throws instead of
    // skipping it.
    EXPECT_THROW(holes.getText(nullptr, nullptr), std::runtime_error);
}

TEST(ColumnListTest, sameColumnsHonoursOrderAndExtraColumns)
{
    const ColumnNameList ab = names({L"A", L"B"});
    const ColumnNameList ba = names({L"B", L"A"});
    const ColumnNameList abc = names({L"A", L"B", L"C"});
    const ColumnNameList aa = names({L"A", L"A"});
    // The last two arguments say whether the order counts and whether this list may have columns
    // beyond those of the other.
    EXPECT_FALSE(ab.hasSameColumns(ba, nullptr, true, false));
    EXPECT_TRUE(ab.hasSameColumns(ba, nullptr, false, false));
    EXPECT_TRUE(abc.hasSameColumns(ab, nullptr, true, true));
    EXPECT_FALSE(abc.hasSameColumns(ab, nullptr, true, false));
    // The allowance works one way: the list called on may be longer, while a longer argument is
    // refused even with the flag set.
    EXPECT_FALSE(ab.hasSameColumns(abc, nullptr, false, true));
    // With equal counts, the names of the argument are looked up in this list. Both entries of A,A
    // find A, and nobody notices that B was not asked for.
    EXPECT_TRUE(ab.hasSameColumns(aa, nullptr, false, false)) << "duplicates are not paired off";

    const ColumnNameList renamed = names({L"A", L"OLD"});
    const IdentMap renames{{Identifier(L"OLD"), Identifier(L"B")}};
    // OLD in the argument is mapped to B and then matches. In the reverse call, A and B are not
    // keys of the map, so OLD on the left stays unmatched.
    EXPECT_TRUE(ab.hasSameColumns(renamed, &renames, true, false));
    EXPECT_FALSE(renamed.hasSameColumns(ab, &renames, true, false)) << "the map applies to the other list";
}

TEST(ColumnListTest, sameColumnsAndOrderingRefuseHoles)
{
    ColumnNameList holes;
    holes.insertColumn(2, Identifier(L"B"));
    const ColumnNameList ab = names({L"A", L"B"});
    const std::string sameMessage = "ColumnList::hasSameColumns(): list is not complete.";
    // A hole on either side throws, whether or not the order counts; the result is not a plain
    // false.
    EXPECT_EQ(errorOf([&] { ab.hasSameColumns(holes, nullptr, true, false); }), sameMessage);
    EXPECT_EQ(errorOf([&] { holes.hasSameColumns(ab, nullptr, false, false); }), sameMessage);
    EXPECT_EQ(errorOf([&] { (void)(ab < holes); }), "ColumnList::operator==(): list is not complete.");
}

TEST(ColumnListTest, orderingIsByNameWithProperPrefixFirst)
{
    const ColumnNameList a = names({L"A"});
    const ColumnNameList ab = names({L"A", L"B"});
    const ColumnNameList b = names({L"B"});
    // Names are compared place by place, and a list that is the beginning of another sorts first:
    // A, then A,B, then B. The empty list therefore comes before A.
    EXPECT_TRUE(a < ab);
    EXPECT_TRUE(ab < b);
    EXPECT_FALSE(ab < a);
    EXPECT_FALSE(ab < ab);
    EXPECT_TRUE(ColumnNameList() < a);
}

TEST(ColumnListTest, copiesAreDeepAndKeepHoles)
{
    ColumnNameList original;
    original.insertColumn(2, Identifier(L"B"));
    ColumnNameList copy(original);
    // The copy keeps the hole at 1 and the id 2 but has column objects of its own, so neither list
    // can free those of the other.
    EXPECT_EQ(copy.getColumnCount(), 2u);
    EXPECT_FALSE(copy.isComplete());
    EXPECT_NE(copy.getColumn(2), original.getColumn(2));

    std::unique_ptr<ColumnList> cloned = original.clone();
    // clone() returns the base type, yet the object behind it must still be a ColumnNameList.
    EXPECT_NE(dynamic_cast<ColumnNameList*>(cloned.get()), nullptr);
    copy = names({L"X"});
    EXPECT_EQ(copy.getText(nullptr, nullptr), L"X");
    // Self-assignment must not free the columns before they are copied; the single column X has to
    // survive.
    copy = copy;
    EXPECT_EQ(copy.getColumnCount(), 1u);
}

TEST(ColumnListTest, sortedAddKeepsNameOrderWithFreshIds)
{
    NestedColumnNameList list;
    list.addColumnSorted(L"C");
    list.addColumnSorted(L"A");
    // Places shift with each sorted insert: C starts at 1, moves to 2 when A arrives and to 3 when
    // B does. The loop below checks that the ids stored in the columns were renumbered to match.
    list.addColumnSorted(L"\"B\".\"X\"");
    EXPECT_EQ(list.getText(nullptr, nullptr), L"A,B,C");
    for (unsigned id = 1; id <= 3; ++id)
        EXPECT_EQ(list.getColumn(id)->getID(), id);
    // Place 2 holds "B"."X", whose depth of 1 is its number of members.
    EXPECT_EQ(list.getColumn(2)->getDepth(), 1);
}

TEST(ColumnObjectTest, plainAndNestedColumnsMatchOnlyWithoutMembers)
{
    const ColumnNameObject plain(Identifier(L"A"));
    const NestedColumnNameObject quoted(L"\"A\"");
    const NestedColumnNameObject path(L"\"A\".\"X\"");
    const NestedColumnNameObject otherPath(L"\"A\".\"X\"");
    // A quoted name without members equals the plain column, in both directions. With a member it
    // matches just another path with the same member.
    EXPECT_TRUE(plain.isSameColumn(&quoted, nullptr));
    EXPECT_TRUE(quoted.isSameColumn(&plain, nullptr));
    EXPECT_FALSE(path.isSameColumn(&plain, nullptr));
    EXPECT_FALSE(plain.isSameColumn(&path, nullptr));
    EXPECT_TRUE(path.isSameColumn(&otherPath, nullptr));

    const IdentMap renames{{Identifier(L"OLD"), Identifier(L"A")}};
    const ColumnNameObject old(Identifier(L"OLD"));
    EXPECT_TRUE(plain.isSameColumn(&old, &renames));
    EXPECT_TRUE(quoted.isSameColumn(&old, &renames));
    // The map turns OLD into A but applies to the argument, which is already A here, so OLD on the
    // left does not match.
    EXPECT_FALSE(old.isSameColumn(&plain, &renames));
}

TEST(ColumnObjectTest, plainTextsAndSegments)
{
    const ColumnNameObject plain(7, Identifier(L"COL"));
    EXPECT_EQ(plain.getID(), 7u);
    EXPECT_EQ(plain.getSqlText(), L"COL");
    EXPECT_EQ(plain.getQuotedText(), L"\"COL\"");
    EXPECT_EQ(plain.getNameText(), L"COL");
    EXPECT_EQ(plain.getNameSegment(0), L"COL");
    // A plain column has nothing but segment 0, so depth 1 is an error.
    EXPECT_EQ(errorOf([&] { plain.getNameSegment(1); }),
              "PrimaryColumnObject::getNameSegment() : called with non-zero depth.");
    EXPECT_EQ(plain.getObjectType(), objtype::kColumn);

    const NestedColumnNameObject nested(L"\"ADDR\".\"STREET\"");
    EXPECT_EQ(nested.getSqlText(), L"\"ADDR\".\"STREET\"");
    EXPECT_EQ(nested.getQuotedText(), L"\"ADDR\".\"STREET\"");
    EXPECT_EQ(nested.getNameText(), L"ADDR.STREET");
    // getName() returns the head alone, while getNameText() above gives the whole path.
    EXPECT_EQ(nested.getName(), L"ADDR");
    EXPECT_EQ(nested.getObjectType(), objtype::kColumn);
}

// A plain column that keeps ColumnObject's default accept().
class BareColumn : public PrimaryColumnObject {
public:
    explicit BareColumn(const Identifier& name) : PrimaryColumnObject(name) {}
    int getObjectType() const override { return objtype::kColumn; }
    std::unique_ptr<ColumnObject> clone() const override { return std::make_unique<BareColumn>(*this); }
};

TEST(ColumnObjectTest, defaultAcceptVisitsTheBareName)
{
    BareColumn column(Identifier(L"N"));
    test::RecordingVisitor visitor;
    column.accept(visitor);
    // Without an accept() of its own, the column falls back to visitColumnName, which is handed
    // just the name.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visitColumnName"});
    EXPECT_EQ(visitor.names, std::vector<std::wstring>{L"N"});
}

TEST(ColumnObjectTest, listAcceptVisitsEachColumnByItsClass)
{
    ColumnList list;
    auto plain = std::make_unique<ColumnNameObject>(Identifier(L"A"));
    list.appendColumn(plain.get());
    plain.release();
    auto nested = std::make_unique<NestedColumnNameObject>(L"\"B\".\"X\"");
    list.appendColumn(nested.get());
    nested.release();

    test::RecordingVisitor visitor;
    list.accept(visitor);
    // The list reports no visit of itself; each column dispatches by its own class, in id order.
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitColumnNameObject", "visitNestedColumnNameObject"}));

    ColumnNameList holes;
    holes.insertColumn(2, Identifier(L"B"));
    // Visiting refuses a list with a hole, as building the text does.
    EXPECT_EQ(errorOf([&] { holes.accept(visitor); }), "ColumnList::accept(): list is not complete.");
}

} // namespace
} // namespace orvo::schema
