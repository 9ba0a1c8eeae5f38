// The row rule of the label/value lists, the storage group and the text forms of values.
#include "workspace/PropertyRows.h"
#include "dbi/Number.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"
#include "schema/BlockAttributes.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "workspace/PropertyBuilders.h"
#include "workspace/PropertyText.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <string>

namespace orvo::test {
namespace {

// Checks the label/value rows without widgets: how a list keeps its labels unique, which rows the
// segment attributes add, and how single values become text. The function below flattens a list
// into one string such as "Initial = 64|Next = ", so a single comparison covers labels, values,
// order and row count. The first two groups are driven by tables whose cases carry a function that
// changes or builds the input, and the expected string. The remaining tests call the text
// conversions directly, one of them under a German locale.
QString joined(const PropertyRows& rows)
{
    QStringList lines;
    for (const auto& [label, value] : rows.rows())
        lines << label + QStringLiteral(" = ") + value;
    return lines.join(QLatin1Char('|'));
}

struct RowRuleCase {
    const char* name;
    std::function<void(PropertyRows&)> steps;
    const char* expected;
};

class RowRule : public testing::TestWithParam<RowRuleCase> {};

TEST_P(RowRule, keepsOneRowPerLabel)
{
    // Two rows with empty values let a case tell replacing from appending: a known label leaves
    // two rows, a new one gives three.
    PropertyRows rows{{QStringLiteral("Initial"), QString()}, {QStringLiteral("Next"), QString()}};
    GetParam().steps(rows);
    EXPECT_EQ(joined(rows).toStdString(), GetParam().expected);
}

// The case names become part of the test names, so they must be unique and hold only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowRule,
    testing::Values(RowRuleCase{"aKnownLabelIsReplacedInPlace",
                                [](PropertyRows& r) { r.set(QStringLiteral("Initial"), QStringLiteral("64")); },
                                "Initial = 64|Next = "},
                    RowRuleCase{"aNewLabelIsAppended",
                                [](PropertyRows& r) { r.set(QStringLiteral("Tablespace"), QStringLiteral("USERS")); },
                                "Initial = |Next = |Tablespace = USERS"},
                    RowRuleCase{"theSecondIndexTypeStaysAtTheFirstPlace",
                                [](PropertyRows& r) {
                                    // Without this the two starting rows would come first in the
                                    // expected string.
                                    r.clear();
                                    r.set(QStringLiteral("Index Type"), QStringLiteral("DOMAIN"));
                                    r.set(QStringLiteral("Temporary?"), QStringLiteral("No"));
                                    // The label already stands in the first row, so its value
                                    // changes there and "Temporary?" stays second.
                                    r.set(QStringLiteral("Index Type"), QStringLiteral("CTXSYS . CONTEXT"));
                                },
                                "Index Type = CTXSYS . CONTEXT|Temporary? = No"},
                    RowRuleCase{"clearingRemovesTheDesignTimeRows", [](PropertyRows& r) { r.clear(); }, ""}),
    [](const testing::TestParamInfo<RowRuleCase>& info) { return std::string(info.param.name); });

struct SegmentCase {
    const char* name;
    // A factory instead of a finished value, so the attributes are built when the test body runs.
    std::function<schema::SegmentAttributes()> make;
    const char* expected;
};

class StorageGroup : public testing::TestWithParam<SegmentCase> {};

TEST_P(StorageGroup, appendsTheNonEmptyBlocks)
{
    // A row that is already present shows that the group is added behind it and does not clear the
    // list.
    PropertyRows rows{{QStringLiteral("Logging?"), QStringLiteral("Yes")}};
    properties::ShowSegmentAttributes(rows, GetParam().make());
    EXPECT_EQ(joined(rows).toStdString(), GetParam().expected);
}

// Passes a fresh storage to the case, so whatever the case does not set stays null, and attaches
// it once it is filled.
schema::SegmentAttributes withStorage(const std::function<void(schema::Storage&)>& fill)
{
    schema::Storage storage;
    fill(storage);
    schema::SegmentAttributes attributes;
    attributes.setStorage(storage);
    return attributes;
}

// Block attributes and storage appear as whole groups: one set value brings out all rows of its
// group, the others empty, and a group without values adds nothing. Zero counts as set, so a pct
// increase of 0 gives all eight storage rows. The tablespace is a single row at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageGroup,
    testing::Values(
        SegmentCase{"allEmptyAddsNothing", [] { return schema::SegmentAttributes(); }, "Logging? = Yes"},
        SegmentCase{"aBufferPoolAloneGivesTheEightStorageRows",
                    [] { return withStorage([](schema::Storage& s) { s.setBufferPool(1); }); },
                    "Logging? = Yes|Initial = |Next = |Pct Increase = |Min Extents = |Max Extents = |Free Lists = "
                    "|Free List Groups = |Buffer Pool = KEEP"},
        SegmentCase{"aNegativeMaxExtentsIsUnlimited",
                    [] {
                        return withStorage([](schema::Storage& s) {
                            // A negative number becomes UNLIMITED, while a null one gives an empty
                            // value.
                            s.setMaxExtents(-1);
                            // Min extents is set second but listed first: the row order is fixed
                            // and does not follow the setters.
                            s.setMinExtents(1);
                        });
                    },
                    "Logging? = Yes|Initial = |Next = |Pct Increase = |Min Extents = 1|Max Extents = UNLIMITED"
                    "|Free Lists = |Free List Groups = |Buffer Pool = "},
        SegmentCase{"aNullMaxExtentsIsEmpty",
                    [] { return withStorage([](schema::Storage& s) { s.setPctIncrease(0); }); },
                    "Logging? = Yes|Initial = |Next = |Pct Increase = 0|Min Extents = |Max Extents = |Free Lists = "
                    "|Free List Groups = |Buffer Pool = "},
        SegmentCase{"blockAttributesComeFirst",
                    [] {
                        schema::SegmentAttributes attributes;
                        // The rows do not follow the argument order. 2 is initial trans and 255
                        // max trans, yet pct free, here 10, is listed first; the null pct used
                        // keeps its row.
                        attributes.setBlockAttributes(schema::BlockAttributes(2, 255, 10, bdt::NInteger()));
                        attributes.setTablespace(sql::Identifier(L"USERS"));
                        return attributes;
                    },
                    "Logging? = Yes|Pct Free = 10|Pct Used = |Initial Trans = 2|Max Trans = 255|Tablespace = USERS"},
        SegmentCase{"aTablespaceAloneGivesOneRow",
                    [] {
                        schema::SegmentAttributes attributes;
                        // Lower case must survive, as the name is shown as it is stored.
                        attributes.setTablespace(sql::Identifier(L"users"));
                        return attributes;
                    },
                    "Logging? = Yes|Tablespace = users"}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

TEST(PropertyText, oneAndAHalfUsesAPointUnderAGermanLocale)
{
    const QLocale previousQt;
    // With a null pointer setlocale only reports the current locale. The result is copied because
    // a later call may overwrite the returned string.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    schema::SegmentAttributes attributes;
    schema::Storage storage;
    storage.setInitial(dbi::Number(L"1.5", L'.'));
    attributes.setStorage(storage);
    PropertyRows rows;
    properties::ShowSegmentAttributes(rows, attributes);
    const QString initial = rows.value(QStringLiteral("Initial"));
    // German grouping would turn this into 1.234.567, so the number also covers thousands
    // separators.
    const QString number = propertytext::number(dbi::Number(1234567));
    // Both locales are process-wide. They are restored before the expectations, so failure output
    // and later tests run under the earlier settings.
    QLocale::setDefault(previousQt);
    std::setlocale(LC_ALL, previousC.c_str());
    EXPECT_EQ(initial, QStringLiteral("1.5"));
    EXPECT_EQ(number, QStringLiteral("1234567"));
}

TEST(PropertyText, nullValuesAreEmptyAndSetOnesDecimal)
{
    EXPECT_EQ(propertytext::flag(true), QStringLiteral("Yes"));
    EXPECT_EQ(propertytext::flag(false), QStringLiteral("No"));
    // Null and false must stay apart: null gives empty text, false gives "No".
    EXPECT_EQ(propertytext::boolean(bdt::Boolean()), QString());
    EXPECT_EQ(propertytext::boolean(bdt::Boolean(false)), QStringLiteral("No"));
    EXPECT_EQ(propertytext::integer(bdt::NInteger()), QString());
    EXPECT_EQ(propertytext::integer(bdt::NInteger(-7)), QStringLiteral("-7"));
    EXPECT_EQ(propertytext::longInteger(bdt::Long()), QString());
    // The largest signed 32-bit value, written in full and without grouping.
    EXPECT_EQ(propertytext::longInteger(bdt::Long(2147483647)), QStringLiteral("2147483647"));
    EXPECT_EQ(propertytext::number(dbi::Number()), QString());
}

TEST(PropertyText, theOwnerRuleComparesOwnersExactly)
{
    const sql::Identifier scott(L"SCOTT");
    const sql::Identifier emp(L"EMP");
    // The owner is left out when it equals the third argument; otherwise it precedes the name,
    // with blanks around the point.
    EXPECT_EQ(propertytext::ownedName(scott, emp, scott), QStringLiteral("EMP"));
    EXPECT_EQ(propertytext::ownedName(scott, emp, sql::Identifier(L"HR")), QStringLiteral("SCOTT . EMP"));
    // A difference in case alone makes two owners different, so the prefix appears.
    EXPECT_EQ(propertytext::ownedName(scott, emp, sql::Identifier(L"Scott")), QStringLiteral("SCOTT . EMP"));
    EXPECT_EQ(propertytext::ident(sql::Identifier(L"Mixed Case")), QStringLiteral("Mixed Case"));
}

} // namespace
} // namespace orvo::test
