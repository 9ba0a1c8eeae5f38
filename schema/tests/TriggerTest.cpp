/*
 * Exercises a trigger model object through its public interface: defaults, event mask and its text
 * form, code texts, schema mapping, numbered columns, cloning and visiting. Each test builds its
 * own trigger through newTrigger(), so no state passes between tests and their order does not
 * matter. The event texts run through a parameterised suite that checks the resulting mask, while
 * the reverse direction, from mask to text, has a test of its own.
 */
#include "schema/Trigger.h"
#include "schema/TriggerColumn.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// create() takes no name, so the name is set here; the clone test relies on the default APP.TRG.
std::unique_ptr<Trigger> newTrigger(const wchar_t* owner = L"APP", const wchar_t* name = L"TRG")
{
    std::unique_ptr<Trigger> trigger(Trigger::create());
    trigger->setQualifiedName(QualifiedName(owner, name));
    return trigger;
}

TEST(TriggerTest, newTriggerHasTheDefaults)
{
    auto trigger = newTrigger();
    EXPECT_EQ(trigger->getObjectType(), objtype::kTrigger);
    // -1 stands for a code not set yet, and its text is UNKNOWN. The action type differs: it
    // starts as PL/SQL.
    EXPECT_EQ(trigger->getTriggerType(), -1);
    EXPECT_STREQ(trigger->getTypeName(), L"UNKNOWN");
    EXPECT_EQ(trigger->getBaseObjectType(), -1);
    EXPECT_STREQ(trigger->getBaseTypeName(), L"UNKNOWN");
    EXPECT_EQ(trigger->getActionType(), Trigger::kActionPlSql);
    EXPECT_STREQ(trigger->getActionTypeName(), L"PL/SQL");
    EXPECT_TRUE(trigger->isEnabled());
    // A new trigger is enabled but not valid until setValid(true) is called.
    EXPECT_FALSE(trigger->isValid());
    EXPECT_EQ(trigger->getFiringEvents(), 0u);
    EXPECT_EQ(trigger->getFiringEventsText(nullptr), L"");
    EXPECT_EQ(trigger->getColumnCount(), 0u);
    EXPECT_TRUE(trigger->getBaseObject(nullptr).getName().empty());
}

// One event text and the mask it must give. The name becomes part of the test name, so it has to
// be unique and made of letters, digits or underscores.
struct EventCase {
    const char* name;
    const wchar_t* text;
    std::uint32_t events;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EventCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EventCase& c, std::ostream* out)
{
    *out << c.name;
}

class FiringEventTextTest : public testing::TestWithParam<EventCase> {};

TEST_P(FiringEventTextTest, setsTheBitsOfTheNamesThePiecesBegin)
{
    auto trigger = newTrigger();
    // Bit 8 is expected by none of the cases, so it would show up if the text were added to the
    // old mask instead of replacing it.
    trigger->setFiringEvents(0x100); // replaced by the text
    // A null end means that the text runs to its terminator.
    trigger->setFiringEvents(GetParam().text, nullptr);
    EXPECT_EQ(trigger->getFiringEvents(), GetParam().events) << GetParam().text;
}

// Only commas separate pieces, and a piece counts if it is the beginning of an event name, case
// included. The first such name wins: D gives bit 2 although DROP, bit 10, also begins with it,
// while DR can only reach bit 10. A piece longer than the name matches nothing, and blanks are not
// trimmed, so in "INSERT, UPDATE" the second piece is lost and the mask is 0x1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FiringEventTextTest,
    testing::Values(EventCase{"insertUpdateDelete", L"INSERT,UPDATE,DELETE", 0x7},
                    EventCase{"blankSeparatedWords", L"INSERT OR UPDATE", 0}, EventCase{"prefixOfInsert", L"INS", 0x1},
                    EventCase{"prefixOfDelete", L"D", 1u << 2}, EventCase{"prefixOfAlter", L"A", 1u << 9},
                    EventCase{"prefixOfDrop", L"DR", 1u << 10}, EventCase{"prefixOfAssociate", L"ASSOC", 1u << 17},
                    EventCase{"disassociateStatistics", L"DISASSOCIATE STATISTICS", 1u << 19},
                    EventCase{"suspend", L"SUSPEND", 1u << 22}, EventCase{"longerThanSuspend", L"SUSPENDED", 0},
                    EventCase{"longerThanInsert", L"INSERTS", 0}, EventCase{"lowerCase", L"insert", 0},
                    EventCase{"blankAfterComma", L"INSERT, UPDATE", 0x1},
                    EventCase{"emptyPieces", L",,DROP,", 1u << 10}, EventCase{"emptyText", L"", 0},
                    EventCase{"commaOnly", L",", 0},
                    EventCase{"databaseEvents", L"LOGON,LOGOFF,STARTUP", (1u << 6) | (1u << 7) | (1u << 3)}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST(TriggerTest, eventTextEndsAtTheGivenEnd)
{
    auto trigger = newTrigger();
    const std::wstring text = L"INSERT,UPDATE";
    // The end lies three characters in, so only INS is read and UPDATE is not seen.
    trigger->setFiringEvents(text.c_str(), text.c_str() + 3);
    EXPECT_EQ(trigger->getFiringEvents(), 0x1u);

    // Offset 7 is just past "INSERT,". Adding keeps the bits already there: 0x1 with 0x2 gives
    // 0x3, and the three calls that follow leave this unchanged.
    trigger->addFiringEvent(text.c_str() + 7, text.c_str() + 9); // "UP"
    trigger->addFiringEvent(L"NOPE", nullptr);
    trigger->addFiringEvent(text.c_str(), text.c_str()); // empty names no event
    trigger->addFiringEvent(nullptr, nullptr);
    EXPECT_EQ(trigger->getFiringEvents(), 0x3u);

    // Setting from a null text clears the mask, whereas adding a null text above left it alone.
    trigger->setFiringEvents(nullptr, nullptr);
    EXPECT_EQ(trigger->getFiringEvents(), 0u);
}

TEST(TriggerTest, eventTextRoundTripsAndTheMaskKeepsTwentyThreeBits)
{
    auto trigger = newTrigger();
    trigger->setFiringEvents(L"INSERT,UPDATE,DELETE", nullptr);
    EXPECT_EQ(trigger->getFiringEventsText(L","), L"INSERT,UPDATE,DELETE");
    EXPECT_EQ(trigger->getFiringEventsText(L" OR "), L"INSERT OR UPDATE OR DELETE");

    // The cast selects the overload that takes a mask. All 32 bits go in and bits 0 to 22 remain,
    // which is 0x7FFFFF; SUSPEND is the highest of them.
    trigger->setFiringEvents(static_cast<int>(0xFFFFFFFFu));
    EXPECT_EQ(trigger->getFiringEvents(), 0x7FFFFFu);
    // A null separator joins the names with a comma.
    const std::wstring all = trigger->getFiringEventsText(nullptr);
    // rfind with position 0 can match only at the start, so this checks the beginning of the text.
    // The next check does the same for its end, by comparing the length left from the last match
    // with that of the tail.
    EXPECT_EQ(all.rfind(L"INSERT,UPDATE,DELETE,STARTUP", 0), 0u);
    EXPECT_EQ(all.size() - all.rfind(L",NOAUDIT,DDL,SUSPEND"), std::wstring(L",NOAUDIT,DDL,SUSPEND").size());

    // Reading the text back sets the same bits: each name begins no earlier name.
    auto reread = newTrigger();
    reread->setFiringEvents(all.c_str(), nullptr);
    EXPECT_EQ(reread->getFiringEvents(), 0x7FFFFFu);
}

TEST(TriggerTest, codeTextsFollowTheTables)
{
    auto trigger = newTrigger();
    // Indexed by code + 1, so the first entry belongs to -1 and the last to 7, the first code past
    // the table. Code 2, for example, reads entry 3, AFTER STATEMENT.
    const wchar_t* const typeTexts[] = {L"UNKNOWN",         L"BEFORE STATEMENT", L"BEFORE EACH ROW",
                                        L"AFTER STATEMENT", L"AFTER EACH ROW",   L"INSTEAD OF",
                                        L"BEFORE EVENT",    L"AFTER EVENT",      L"UNKNOWN"};
    for (int code = -1; code <= 7; ++code) {
        trigger->setTriggerType(code);
        // The setter keeps a code outside the table as given; only its text falls back to UNKNOWN.
        EXPECT_EQ(trigger->getTriggerType(), code);
        EXPECT_STREQ(trigger->getTypeName(), typeTexts[code + 1]) << code;
    }
    // The same layout: TABLE is code 0, and 4 is the first code without a text.
    const wchar_t* const baseTexts[] = {L"UNKNOWN", L"TABLE", L"VIEW", L"SCHEMA", L"DATABASE", L"UNKNOWN"};
    for (int code = -1; code <= 4; ++code) {
        trigger->setBaseObjectType(code);
        EXPECT_STREQ(trigger->getBaseTypeName(), baseTexts[code + 1]) << code;
    }
    trigger->setActionType(Trigger::kActionCall);
    EXPECT_STREQ(trigger->getActionTypeName(), L"CALL");
    trigger->setActionType(2);
    EXPECT_STREQ(trigger->getActionTypeName(), L"UNKNOWN");
}

TEST(TriggerTest, ownerAndBaseObjectPassThroughTheSchemaMapping)
{
    auto trigger = newTrigger();
    trigger->setTableOwner(L"APP");
    trigger->setBaseObject(QualifiedName(L"APP", L"ORDERS"));
    // The map is applied when a name is read and the stored name stays as set, which is why the
    // later reads with another map or none still give APP.
    const IdentMap map{{L"APP", L"APP_TEST"}};
    const IdentMap other{{L"HR", L"HR_TEST"}};

    EXPECT_EQ(trigger->getTableOwner(&map), L"APP_TEST");
    EXPECT_EQ(trigger->getTableOwner(&other), L"APP");
    EXPECT_EQ(trigger->getTableOwner(nullptr), L"APP");
    // Only the owner is mapped; the object name ORDERS passes through.
    EXPECT_EQ(trigger->getBaseObject(&map), QualifiedName(L"APP_TEST", L"ORDERS"));
    EXPECT_EQ(trigger->getBaseObject(&other), QualifiedName(L"APP", L"ORDERS"));
    EXPECT_EQ(trigger->getBaseObject(nullptr), QualifiedName(L"APP", L"ORDERS"));
}

TEST(TriggerTest, columnsAreNumberedAndFailForABadId)
{
    auto trigger = newTrigger();
    // Id 0 asks for the next free number, here 1.
    trigger->addColumn(0, L"STATUS", true);
    // An explicit id may skip numbers. Column 2 is now a hole, and the count is the highest id, 3,
    // not the two columns present.
    trigger->addColumn(3, L"NOTE", false);
    ASSERT_EQ(trigger->getColumnCount(), 3u);
    EXPECT_EQ(trigger->getColumn(1)->getName(), L"STATUS");
    EXPECT_TRUE(trigger->getColumn(1)->isInColumnList());
    EXPECT_FALSE(trigger->getColumn(3)->isInColumnList());
    EXPECT_EQ(trigger->getColumn(3)->getObjectType(), objtype::kTriggerColumn);
    // Ids start at 1, so 0 and anything above the count are out of range. range_error derives from
    // runtime_error, so a caller catching the latter also handles the hole below.
    EXPECT_THROW(trigger->getColumn(0), std::range_error);
    EXPECT_THROW(trigger->getColumn(4), std::range_error);
    EXPECT_THROW(trigger->getColumn(2), std::runtime_error); // a hole
    // An id already taken is refused, and the count stays as it was.
    EXPECT_THROW(trigger->addColumn(1, L"AGAIN", false), std::runtime_error);
    EXPECT_EQ(trigger->getColumnCount(), 3u);
}

TEST(TriggerTest, cloneCopiesEveryFieldAndItsOwnColumns)
{
    auto trigger = newTrigger();
    trigger->setBaseObjectType(Trigger::kBaseTable);
    trigger->setTableOwner(L"APP");
    trigger->setBaseObject(QualifiedName(L"APP", L"ORDERS"));
    trigger->setTriggerType(Trigger::kBeforeEachRow);
    trigger->setColumnName(L"LINES");
    trigger->setRefOld(L"O");
    trigger->setRefNew(L"N");
    trigger->setRefParent(L"P");
    trigger->setWhenCondition(L"N.QTY > 0");
    // Enabled, valid and action type are set to the opposite of their defaults, so that a field
    // the clone leaves out shows up.
    trigger->setEnabled(false);
    trigger->setValid(true);
    trigger->setFiringEvents(L"UPDATE", nullptr);
    trigger->addColumn(0, L"QTY", true);
    trigger->setActionType(Trigger::kActionCall);
    trigger->setBody(L"CALL P()");

    std::unique_ptr<Trigger> copy(trigger->clone());
    // The original goes before the checks, so the copy has to stand on columns and texts of its
    // own.
    trigger.reset();

    EXPECT_EQ(copy->getQualifiedName(nullptr), QualifiedName(L"APP", L"TRG"));
    EXPECT_EQ(copy->getBaseObjectType(), Trigger::kBaseTable);
    EXPECT_EQ(copy->getTableOwner(nullptr), L"APP");
    EXPECT_EQ(copy->getBaseObject(nullptr), QualifiedName(L"APP", L"ORDERS"));
    EXPECT_EQ(copy->getTriggerType(), Trigger::kBeforeEachRow);
    EXPECT_EQ(copy->getColumnName(), L"LINES");
    EXPECT_EQ(copy->getRefOld(), L"O");
    EXPECT_EQ(copy->getRefNew(), L"N");
    EXPECT_EQ(copy->getRefParent(), L"P");
    EXPECT_EQ(copy->getWhenCondition(), L"N.QTY > 0");
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(copy->isValid());
    EXPECT_EQ(copy->getFiringEventsText(nullptr), L"UPDATE");
    EXPECT_EQ(copy->getActionType(), Trigger::kActionCall);
    EXPECT_EQ(copy->getBody(), L"CALL P()");
    // An assertion that ends the test, because getColumn(1) below throws if there is no column.
    ASSERT_EQ(copy->getColumnCount(), 1u);
    EXPECT_EQ(copy->getColumn(1)->getName(), L"QTY");
    EXPECT_TRUE(copy->getColumn(1)->isInColumnList());
}

TEST(TriggerTest, acceptVisitsTheTriggerAndAcceptColumnsItsColumns)
{
    auto trigger = newTrigger();
    trigger->addColumn(0, L"A", false);
    trigger->addColumn(0, L"B", true);
    test::RecordingVisitor visitor;
    // accept() reports the trigger alone; a visitor that also needs the columns must be passed to
    // acceptColumns() as well.
    trigger->accept(visitor);
    trigger->acceptColumns(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitTrigger", "visitTriggerColumn", "visitTriggerColumn"}));
}

} // namespace
} // namespace orvo::schema
