/*
 * Checks the rows, codes, cell texts, headings and column widths that PropertyGridModel ends up
 * with, and the free functions that choose colours, text positions and images for drawing a cell.
 * The table-driven cases prepare a model with InitPropertyGrid, add rows, and compare the whole
 * page, flattened by describe(), with the expected lines. A row's code joins the delta state in
 * its low bits (0 equal, 1 extra, 2 absent, 3 changed) with a value kind above it (0 boolean, 16
 * number, 32 text), so 35 is a changed text. Text is measured at a fixed width per character,
 * which keeps the expected pixel counts independent of fonts.
 */
#include "compare_ui/PropertyGridModel.h"

#include "compare_ui/DeltaViewModel.h"

#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SegmentAttributesDelta.h"
#include "foundation/sql/Identifier.h"
#include "schema/BlockAttributes.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using sql::Identifier;

// The widths expected from models built with fixedMeasure rest on this value, so changing it means
// recomputing them.
constexpr int kCharWidth = 6;

int fixedMeasure(const std::wstring& text)
{
    // The cast comes before the multiplication so that the product is computed in int and not in
    // the unsigned size type.
    return static_cast<int>(text.size()) * kCharWidth;
}

// One line per data row: "code|label|old|new".
std::vector<std::wstring> describe(const PropertyGridModel& model)
{
    std::vector<std::wstring> lines;
    for (const auto& row : model.rows()) {
        std::wstring line = std::to_wstring(row.code);
        // The bar goes before each cell, so empty cells stay countable: code 32 with three empty
        // cells reads "32|||", and a grant row shows five bars.
        for (const auto& cell : row.cells)
            line += L"|" + cell;
        lines.push_back(line);
    }
    return lines;
}

// A default-constructed Boolean is null, the third state of a differs flag: nothing was compared,
// which is not the same as equal.
const bdt::Boolean kNull;
const bdt::Boolean kFalse(false);
const bdt::Boolean kTrue(true);

// The add function runs on a model that InitPropertyGrid has just reset. The expected lines are
// the complete page, so a row too many fails just as a missing one does.
struct RowCase {
    // Not owned: the text must outlive the test run, because PrintTo and the test name generator
    // read it later. Literals do; names put together at run time need static storage, as in
    // typedRowCases().
    const char* name;
    std::function<void(PropertyGridModel&)> add;
    bool showEquivalent;
    std::vector<std::wstring> expected;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failure message would
// show the bytes of the case.
void PrintTo(const RowCase& param, std::ostream* out)
{
    *out << param.name;
}

// A page without properties still holds one row, of text kind and equal state, with a blank label
// and blank values. The first row added takes its place, which is why a case that adds one row
// expects one line and not two.
const std::vector<std::wstring> kEmptyPage{L"32|||"};

// Each typed operation with null, false (hidden and shown) and true differs flags.
std::vector<RowCase> typedRowCases()
{
    using Add = std::function<void(PropertyGridModel&, bdt::Boolean)>;
    // Both lines hold the same cells; only the code differs, by the 3 of the changed state.
    struct Operation {
        const char* name;
        Add add;
        std::wstring equalLine;
        std::wstring differentLine;
    };
    // The differs flag alone decides the state, since the values are not compared: Timestamp
    // passes two nulls and still gives 35 when the flag is true. The values also exercise the
    // conversion to cell text: the UTF-8 bytes C3 A9 become one wide character, and a null
    // pointer, number, timestamp or integer gives an empty cell, while a null boolean gives -1.
    const std::vector<Operation> operations{
        {"String", [](PropertyGridModel& m, bdt::Boolean d) { m.AddStringRow(L"S", d, "a\xc3\xa9", "b"); },
         L"32|S|a\u00e9|b", L"35|S|a\u00e9|b"},
        {"Identifier",
         [](PropertyGridModel& m, bdt::Boolean d) { m.AddIdentifierRow(L"I", d, Identifier(L"A"), Identifier(L"B")); },
         L"32|I|A|B", L"35|I|A|B"},
        {"WString", [](PropertyGridModel& m, bdt::Boolean d) { m.AddWStringRow(L"W", d, L"x", L"y"); }, L"32|W|x|y",
         L"35|W|x|y"},
        {"Text", [](PropertyGridModel& m, bdt::Boolean d) { m.AddTextRow(L"T", d, L"p", nullptr); }, L"32|T|p|",
         L"35|T|p|"},
        {"Number",
         [](PropertyGridModel& m, bdt::Boolean d) {
             m.AddNumberRow(L"N", d, dbi::Number(L"1048576.5", L'.'), dbi::Number());
         },
         L"16|N|1048576.5|", L"19|N|1048576.5|"},
        {"Timestamp",
         [](PropertyGridModel& m, bdt::Boolean d) { m.AddTimestampRow(L"D", d, dbi::Timestamp(), dbi::Timestamp()); },
         L"32|D||", L"35|D||"},
        {"Long", [](PropertyGridModel& m, bdt::Boolean d) { m.AddLongRow(L"L", d, bdt::Long(-7), bdt::Long()); },
         L"16|L|-7|", L"19|L|-7|"},
        {"NInteger",
         [](PropertyGridModel& m, bdt::Boolean d) { m.AddNIntegerRow(L"G", d, bdt::NInteger(), bdt::NInteger(42)); },
         L"16|G||42", L"19|G||42"},
        {"LongValue", [](PropertyGridModel& m, bdt::Boolean d) { m.AddLongValueRow(L"V", d, 2147483647L, -1L); },
         L"16|V|2147483647|-1", L"19|V|2147483647|-1"},
        {"NullableBool",
         [](PropertyGridModel& m, bdt::Boolean d) { m.AddNullableBoolRow(L"B", d, bdt::Boolean(), kTrue); },
         L"0|B|-1|1", L"3|B|-1|1"},
        {"Bool", [](PropertyGridModel& m, bdt::Boolean d) { m.AddBoolRow(L"O", d, false, true); }, L"0|O|0|1",
         L"3|O|0|1"},
        {"MarkedNone",
         [](PropertyGridModel& m, bdt::Boolean d) {
             // With neither side marked the row keeps the plain text kind, 32, just as
             // AddIdentifierRow gives.
             m.AddMarkedIdentifierRow(L"M", d, Identifier(L"A"), false, Identifier(L"B"), false);
         },
         L"32|M|A|B", L"35|M|A|B"},
        {"MarkedOld",
         [](PropertyGridModel& m, bdt::Boolean d) {
             // A mark changes the kind from 32 to 48, and the old side adds 128: 48 + 128 = 176,
             // or 179 when changed.
             m.AddMarkedIdentifierRow(L"M", d, Identifier(L"A"), true, Identifier(L"B"), false);
         },
         L"176|M|A|B", L"179|M|A|B"},
        {"MarkedNew",
         [](PropertyGridModel& m, bdt::Boolean d) {
             // The new side adds 64 instead: 48 + 64 = 112, or 115 when changed.
             m.AddMarkedIdentifierRow(L"M", d, Identifier(L"A"), false, Identifier(L"B"), true);
         },
         L"112|M|A|B", L"115|M|A|B"},
        {"MarkedBoth",
         [](PropertyGridModel& m, bdt::Boolean d) {
             // The two side bits are independent and add up: 48 + 64 + 128 = 240, or 243 when
             // changed.
             m.AddMarkedIdentifierRow(L"M", d, Identifier(L"A"), true, Identifier(L"B"), true);
         },
         L"240|M|A|B", L"243|M|A|B"},
    };
    std::vector<RowCase> cases;
    // Static because the cases keep bare pointers into these strings after the function has
    // returned.
    static std::vector<std::string> names;
    // The room must be there before the first c_str() is taken: a reallocation would move the
    // strings, and a short one kept inside its string object would leave the earlier pointers
    // dangling. The factor 4 matches the four cases pushed per operation below, so another case
    // needs a larger factor.
    names.reserve(operations.size() * 4);
    for (const auto& op : operations) {
        const auto name = [&](const char* suffix) {
            names.push_back(std::string(op.name) + suffix);
            return names.back().c_str();
        };
        // A null flag adds no row even with equal rows shown. The operation is captured by copy,
        // here and below, because the operations vector is gone when the case runs.
        cases.push_back({name("NullShown"), [add = op.add](PropertyGridModel& m) { add(m, kNull); }, true, kEmptyPage});
        cases.push_back(
            {name("FalseHidden"), [add = op.add](PropertyGridModel& m) { add(m, kFalse); }, false, kEmptyPage});
        // Same call as the hidden case before it; only the show flag differs, so the pair pins
        // down the filter on equal rows.
        cases.push_back(
            {name("FalseShown"), [add = op.add](PropertyGridModel& m) { add(m, kFalse); }, true, {op.equalLine}});
        // Run with equal rows hidden, to show that a changed row does not depend on that setting.
        cases.push_back(
            {name("True"), [add = op.add](PropertyGridModel& m) { add(m, kTrue); }, false, {op.differentLine}});
    }
    return cases;
}

// These cases pass AddPropertyRow the state and the kind directly, without a differs flag, and
// then look at how several rows follow one another.
std::vector<RowCase> propertyRowCases()
{
    return {
        {"StateMinusOneAddsNothing",
         [](PropertyGridModel& m) { m.AddPropertyRow(L"a", delta::DeltaState::NotCompared, L"", L"", 32); }, true,
         kEmptyPage},
        {"EqualHiddenAddsNothing",
         [](PropertyGridModel& m) { m.AddPropertyRow(L"a", delta::DeltaState::Equal, L"", L"", 32); }, false,
         kEmptyPage},
        {"ExtraAndAbsentStates",
         [](PropertyGridModel& m) {
             // Extra is 1, so with the text kind the code is 32 + 1 = 33.
             m.AddPropertyRow(L"a", delta::DeltaState::Extra, L"", L"n", 32);
             // Absent is 2, so with the number kind the code is 16 + 2 = 18.
             m.AddPropertyRow(L"b", delta::DeltaState::Absent, L"o", L"", 16);
         },
         false,
         {L"33|a||n", L"18|b|o|"}},
        {"SecondRowAppends",
         [](PropertyGridModel& m) {
             m.AddWStringRow(L"a", kTrue, L"1", L"2");
             m.AddWStringRow(L"b", kTrue, L"3", L"4");
         },
         false,
         {L"35|a|1|2", L"35|b|3|4"}},
        {"RowWithEmptyLabelIsReusedAgain",
         [](PropertyGridModel& m) {
             // A row whose label is empty counts as the blank starting row, so the next row
             // overwrites it and its values 1 and 2 are lost.
             m.AddWStringRow(L"", kTrue, L"1", L"2");
             m.AddWStringRow(L"b", kTrue, L"3", L"4");
         },
         false,
         {L"35|b|3|4"}},
    };
}

class PropertyRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(PropertyRowTest, givesTheRowsOfTheTable)
{
    const RowCase& param = GetParam();
    // The second argument holds presentation flags: 16 lets equal rows through and 0 leaves them
    // out, as the FalseShown and FalseHidden cases tell apart.
    PropertyGridModel model(fixedMeasure, param.showEquivalent ? 16 : 0);
    // Needed before any row is added: it sets the property layout and puts in the blank row that
    // the first addition replaces.
    model.InitPropertyGrid(L"S", L"O", L"Table", 13);
    param.add(model);
    EXPECT_EQ(describe(model), param.expected);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within the instantiation, so a new case name must keep to that.
INSTANTIATE_TEST_SUITE_P(Typed, PropertyRowTest, ::testing::ValuesIn(typedRowCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Plain, PropertyRowTest, ::testing::ValuesIn(propertyRowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyGridModel, initialisationResetsHeadingRowsAndWidths)
{
    PropertyGridModel model(fixedMeasure);
    EXPECT_EQ(model.getLayout(), PropertyGridLayout::None);
    EXPECT_EQ(model.getCaption(), L"Properties");
    model.InitPropertyGrid(L"SCOTT", L"EMP", L"Table", 13);
    // The label measures 40 * 6 + 15 = 255 and pushes its column to the limit of 150, so the 50
    // expected after the second initialisation proves that the widths are reset and not just the
    // rows.
    model.AddWStringRow(std::wstring(40, L'x'), kTrue, L"1", L"2");
    model.InitPropertyGrid(L"HR", L"DEPT", L"View", 14);
    EXPECT_EQ(model.getSchemaName(), L"HR");
    EXPECT_EQ(model.getObjectName(), L"DEPT");
    EXPECT_EQ(model.getCaption(), L"View");
    EXPECT_EQ(model.getImageIndex(), 14);
    EXPECT_EQ(model.getLayout(), PropertyGridLayout::Property);
    EXPECT_EQ(describe(model), kEmptyPage);
    EXPECT_EQ(model.columnWidths(), (std::vector<int>{20, 50, 75, 75}));
    EXPECT_EQ(model.headerTexts(), (std::vector<std::wstring>{L"1", L"Property", L"Old Value", L"New Value"}));
}

// All rows go into one model and widths only grow, so each expectation depends on the rows added
// before it.
TEST(PropertyGridModel, widensByTextWidthPlus15UpToTheLimits)
{
    PropertyGridModel model(fixedMeasure);
    model.InitPropertyGrid(L"", L"", L"", 0);
    // 5 characters: 30 + 15 = 45 does not widen the label column of 50; values of 12 characters give 87.
    model.AddWStringRow(L"abcde", kTrue, std::wstring(12, L'o'), L"n");
    EXPECT_EQ(model.columnWidths(), (std::vector<int>{20, 50, 87, 75}));
    // 10 characters give 75; a long text stops at the limits 150 and 250; a shorter one never shrinks.
    model.AddWStringRow(std::wstring(10, L'l'), kTrue, L"", L"");
    EXPECT_EQ(model.columnWidths()[1], 75);
    model.AddWStringRow(std::wstring(100, L'l'), kTrue, std::wstring(100, L'o'), std::wstring(100, L'n'));
    EXPECT_EQ(model.columnWidths(), (std::vector<int>{20, 150, 250, 250}));
    model.AddWStringRow(L"a", kTrue, L"b", L"c");
    EXPECT_EQ(model.columnWidths(), (std::vector<int>{20, 150, 250, 250}));
}

TEST(PropertyGridModel, booleanRowsNeverWidenTheValueColumns)
{
    PropertyGridModel model(fixedMeasure);
    model.InitPropertyGrid(L"", L"", L"", 0);
    // The label grows to 20 * 6 + 15 = 135. The values would measure 50 * 6 + 15 = 315 and reach
    // the limit, but kind 0 is boolean, so their columns stay at 75.
    model.AddPropertyRow(std::wstring(20, L'l'), delta::DeltaState::NotEqual, std::wstring(50, L'o'),
                         std::wstring(50, L'n'), 0);
    EXPECT_EQ(model.columnWidths(), (std::vector<int>{20, 135, 75, 75}));
}

TEST(PropertyGridModel, grantLayoutHoldsItsRows)
{
    PropertyGridModel model(fixedMeasure);
    model.InitGrantsGrid(L"S", L"T", L"Grants", 29, 0);
    EXPECT_EQ(model.getLayout(), PropertyGridLayout::Grant);
    // A row count of 0 still leaves one blank row, as in the property layout.
    EXPECT_EQ(model.rows().size(), 1u);
    // "Grant Option?" is 78 pixels wide here: with the image's 21 and the margin its columns need 114.
    EXPECT_EQ(model.columnWidths(), (std::vector<int>{20, 80, 80, 50, 114, 114}));
    // At 4 pixels per character the heading is 13 * 4 = 52 wide, and 52 + 21 + 15 = 88 stays below
    // the starting width of 100, so nothing widens.
    PropertyGridModel narrow([](const std::wstring& text) { return static_cast<int>(text.size()) * 4; });
    narrow.InitGrantsGrid(L"S", L"T", L"Grants", 29, 0);
    EXPECT_EQ(narrow.columnWidths(), (std::vector<int>{20, 80, 80, 50, 100, 100}));
    model.InitGrantsGrid(L"S", L"T", L"Grants", 29, 2);
    // Row numbers start at 1: number 2 fills the second of the two rows and leaves the first blank
    // with code 0. Grant codes carry the state alone, with no kind added.
    model.SetGrantRow(2, delta::DeltaState::Absent, L"SYS", L"PUBLIC", L"SELECT", 0, -1);
    // Only two rows were set up, so number 3 is out of range and is ignored; the grid does not
    // grow to hold it.
    model.SetGrantRow(3, delta::DeltaState::Extra, L"out", L"of", L"range", 1, 1);
    EXPECT_EQ(describe(model), (std::vector<std::wstring>{L"0|||||", L"2|SYS|PUBLIC|SELECT|0|-1"}));
    EXPECT_EQ(model.headerTexts().back(), L"Grant Option?");
}

// ShowStorage over a compared pair of segments.
struct StorageCase {
    const char* name;
    bool block;
    bool storage;
    bool placement;
    const wchar_t* suffix;
    std::vector<std::wstring> expected;
};

void PrintTo(const StorageCase& param, std::ostream* out)
{
    *out << param.name;
}

class ShowStorageTest : public ::testing::TestWithParam<StorageCase> {};

TEST_P(ShowStorageTest, addsTheRowsOfTheDifferingParts)
{
    const StorageCase& param = GetParam();
    schema::SegmentAttributes oldAttributes;
    schema::SegmentAttributes newAttributes;
    // The two sides differ in the third value only, 10 against 20, so a single Percent Free row is
    // expected.
    oldAttributes.setBlockAttributes(schema::BlockAttributes(2, 255, 10, 40));
    newAttributes.setBlockAttributes(schema::BlockAttributes(2, 255, 20, 40));
    // Next extent, maximum extents and buffer pool differ from the new side. The -1 for maximum
    // extents must appear as UNLIMITED and not as a number.
    oldAttributes.setStorage(
        schema::Storage(dbi::Number(65536), dbi::Number(65536), 1, -1, 0, 1, 1, schema::Storage::kBufferPoolDefault));
    newAttributes.setStorage(
        schema::Storage(dbi::Number(65536), dbi::Number(131072), 1, 200, 0, 1, 1, schema::Storage::kBufferPoolKeep));
    oldAttributes.setTablespace(Identifier(L"USERS"));
    newAttributes.setTablespace(Identifier(L"DATA"));
    delta::CompareOptions compareOptions;
    // A zero mask takes the part out of the comparison; ShowStorage then has no row to add for it,
    // even though the attributes differ.
    compareOptions.setPhysicalBlockAttributes(param.block ? 15 : 0);
    compareOptions.setPhysicalStorage(param.storage ? 255 : 0);
    compareOptions.setPhysicalPlacement(param.placement);
    delta::DeltaOptions options;
    options.setCompareOptions(compareOptions);
    const auto segmentDelta = delta::SegmentAttributesDelta::compare(&oldAttributes, &newAttributes, options);

    // Built without the flag for equal rows, so the properties that match on both sides do not
    // appear in the expected lines.
    PropertyGridModel model(fixedMeasure);
    model.InitPropertyGrid(L"", L"", L"", 0);
    model.ShowStorage(segmentDelta.get(), param.suffix);
    EXPECT_EQ(describe(model), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ShowStorageTest,
    ::testing::Values(StorageCase{"BlockAttributesOnly", true, false, false, nullptr, {L"19|Percent Free|10|20"}},
                      StorageCase{"StorageWithUnlimitedAndBufferPool",
                                  false,
                                  true,
                                  false,
                                  nullptr,
                                  {L"19|Next Extent|65536|131072", L"35|Max Extents|UNLIMITED|200",
                                   L"35|Buffer Pool|DEFAULT|KEEP"}},
                      StorageCase{"Placement", false, false, true, nullptr, {L"35|Tablespace|USERS|DATA"}},
                      StorageCase{"OverflowSuffix",
                                  true,
                                  false,
                                  true,
                                  L" (Overflow)",
                                  {L"19|Percent Free (Overflow)|10|20", L"35|Tablespace (Overflow)|USERS|DATA"}},
                      StorageCase{"NothingCompared", false, false, false, nullptr, {L"32|||"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyGridModel, nullSegmentDeltaAddsNoRows)
{
    // Equal rows are shown here, so the blank page comes from the null delta and not from the
    // filter.
    PropertyGridModel model(fixedMeasure, pfShowEquivalentProperties);
    model.InitPropertyGrid(L"", L"", L"", 0);
    model.ShowStorage(nullptr, L" (Overflow)");
    EXPECT_EQ(describe(model), kEmptyPage);
}

TEST(PropertyGridDrawing, stateColoursAreRgbAndSelectionHasNone)
{
    EXPECT_EQ(stateColour(delta::DeltaState::Equal, false), CellColour::Black);
    // The red part is in the high byte and the blue part in the low one: extra is green, absent
    // red and changed blue.
    EXPECT_EQ(static_cast<std::uint32_t>(*stateColour(delta::DeltaState::Extra, false)), 0x008000u);
    EXPECT_EQ(static_cast<std::uint32_t>(*stateColour(delta::DeltaState::Absent, false)), 0xFF0000u);
    EXPECT_EQ(static_cast<std::uint32_t>(*stateColour(delta::DeltaState::NotEqual, false)), 0x0000FFu);
    // A selected cell gives no colour of its own whatever its state would be here, so callers must
    // test the result before reading it.
    EXPECT_FALSE(stateColour(delta::DeltaState::NotEqual, true).has_value());
}

// A text 30 wide in a cell 100 wide starts at 100 - 30 - 5 = 65 when right-aligned and at (100 -
// 30) / 2 = 35 when centred.
TEST(PropertyGridDrawing, placesTextsAsTheGridsDo)
{
    // Right-aligned with room, centred, right without room gives "#", and a cell too small shows nothing.
    EXPECT_EQ(placePropertyCellText(100, 17, 30, 5, CellAlign::Right, 4)->placement, (CellTextPlacement{65, false}));
    EXPECT_EQ(placePropertyCellText(100, 17, 30, 5, CellAlign::Right, 4)->top, 4);
    EXPECT_EQ(placePropertyCellText(100, 17, 30, 5, CellAlign::Centre, 0)->placement, (CellTextPlacement{35, false}));
    // The last argument is not simply handed back as the top: 4 above stays 4, but 0 becomes 2.
    EXPECT_EQ(placePropertyCellText(100, 17, 30, 5, CellAlign::Centre, 0)->top, 2);
    // The edge case: 40 - 30 - 5 = 5 already counts as too little room for right alignment. The
    // centred text below starts at 5 as well but is not replaced by "#".
    EXPECT_EQ(placePropertyCellText(40, 17, 30, 5, CellAlign::Right, 2)->placement, (CellTextPlacement{5, true}));
    EXPECT_EQ(placePropertyCellText(40, 17, 30, 5, CellAlign::Centre, 2)->placement, (CellTextPlacement{5, false}));
    // Each dimension fails by itself: here the height of 17 is one that the calls above accept,
    // and in the next call the width of 100 is.
    EXPECT_FALSE(placePropertyCellText(14, 17, 0, 0, CellAlign::Left, 2));
    EXPECT_FALSE(placePropertyCellText(100, 9, 0, 0, CellAlign::Left, 2));
}

TEST(PropertyGridDrawing, checkImagesAndImageOffsets)
{
    EXPECT_EQ(deltaCheckImage(delta::DeltaState::Equal, 0), 0);
    // Of these four calls, only the changed state turns the given number into another one; -1
    // passes through unchanged.
    EXPECT_EQ(deltaCheckImage(delta::DeltaState::NotEqual, 1), 7);
    EXPECT_EQ(deltaCheckImage(delta::DeltaState::Absent, 5), 5);
    EXPECT_EQ(deltaCheckImage(delta::DeltaState::Extra, -1), -1);
    // Both results fit (size - 16) / 2: 20 gives 2 and 16 gives 0.
    EXPECT_EQ(centredImageOffset(20), 2);
    EXPECT_EQ(centredImageOffset(16), 0);
}

} // namespace
