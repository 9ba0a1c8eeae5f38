/*
 * Compares pairs of triggers with TrgDelta::compare() and checks both the verdict on each property
 * and the XML written for the pair. A case starts from two equal triggers, changes them and the
 * options, and then examines the delta, which is null when the pair is equivalent. A verdict has
 * three outcomes: it differs, it doesn't differ, or it is null because the property was not
 * compared; the cases tell the last two apart where it matters. A second parameterised test writes
 * one changed pair with and without text details and holds each output against a golden file.
 */
#include "delta/TrgDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Trigger.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <sstream>
#include <string>

namespace trg_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::TrgDelta;
using schema::Trigger;
using sql::Identifier;
using sql::QualifiedName;

// An enabled AFTER EACH ROW INSERT trigger A.TR on the table A.T.
std::unique_ptr<Trigger> makeTrigger()
{
    auto trigger = Trigger::create();
    trigger->setQualifiedName(QualifiedName(Identifier(L"A"), Identifier(L"TR")));
    trigger->setBaseObjectType(Trigger::kBaseTable);
    // The table owner and the schema of the base object start out alike. Cases below pull them
    // apart to show which of the two a table trigger or a schema trigger is compared by.
    trigger->setTableOwner(Identifier(L"A"));
    trigger->setBaseObject(QualifiedName(Identifier(L"A"), Identifier(L"T")));
    trigger->setTriggerType(Trigger::kAfterEachRow);
    trigger->setFiringEvents(1);
    trigger->setRefOld(Identifier(L"OLD"));
    trigger->setRefNew(Identifier(L"NEW"));
    trigger->setRefParent(Identifier(L"PARENT"));
    trigger->setEnabled(true);
    trigger->setValid(true);
    trigger->setActionType(Trigger::kActionPlSql);
    trigger->setWhenCondition(L"NEW.X > 0");
    trigger->setBody(L"BEGIN\n  :NEW.Y := 1;\nEND;\n");
    return trigger;
}

// Turns the trigger into one on a whole schema. The base object is emptied, so the schema is held
// by the table owner alone, and the trigger type changes with it because a row trigger needs a
// table or view.
void onSchema(Trigger& trigger, const wchar_t* schema)
{
    trigger.setBaseObjectType(Trigger::kBaseSchema);
    trigger.setTriggerType(Trigger::kAfterEvent);
    trigger.setTableOwner(Identifier(schema));
    trigger.setBaseObject(QualifiedName());
}

// Hands the comma-separated list over as a pointer range that ends before the terminating null.
void setEvents(Trigger& trigger, const wchar_t* events)
{
    trigger.setFiringEvents(events, events + std::wcslen(events));
}

// A plain substring search, so the part must match attribute order, blanks and quotes exactly,
// while its place in the output goes unchecked.
bool contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

// One row of the case table: change prepares the pair before the comparison, expect judges the
// outcome after it.
struct TriggerCase {
    const char* name;
    // Compare flags belong on co. The test installs co into options after this call, so compare
    // options set directly on options here would be overwritten.
    std::function<void(Trigger& oldObj, Trigger& newObj, CompareOptions& co, DeltaOptions& options)> change;
    // Called with null when the pair came out equivalent; xml is the element at level 0, indent 0.
    std::function<void(const TrgDelta* delta, const std::wstring& xml)> expect;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TriggerCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TriggerCase& param, std::ostream* out)
{
    *out << param.name;
}

class TrgDeltaCaseTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TrgDeltaCaseTest, comparesAndWritesThePair)
{
    // Both triggers are built anew for each case, so a difference can come only from what the case
    // changes.
    auto oldObj = makeTrigger();
    auto newObj = makeTrigger();
    CompareOptions co;
    DeltaOptions options;
    GetParam().change(*oldObj, *newObj, co, options);
    // Has to follow change(), which fills in co.
    options.setCompareOptions(co);
    auto result = TrgDelta::compare(oldObj.get(), newObj.get(), options);
    // A null pointer stays null through the cast, which is how an equivalent pair reaches expect.
    // The result owns the delta and must live until expect has returned.
    const auto* delta = static_cast<const TrgDelta*>(result.get());
    std::wostringstream out;
    if (delta)
        delta->writeXml(out, 0, 0, &options, true);
    // An ASSERT inside expect returns from that lambda only, not from this test, so nothing that
    // relies on it may follow this call.
    GetParam().expect(delta, out.str());
}

const TriggerCase kTriggerCases[] = {
    {"tableTriggerAgainstViewTrigger",
     [](Trigger&, Trigger& n, CompareOptions&, DeltaOptions&) {
         // The new trigger differs in the kind of its base object, in owner, in name and in nested
         // column at once. Once the kinds differ the other three are not compared: their verdicts
         // are null and their rows are left out of the XML.
         n.setBaseObjectType(Trigger::kBaseView);
         n.setBaseObject(QualifiedName(Identifier(L"B"), Identifier(L"V")));
         n.setColumnName(Identifier(L"NC"));
     },
     [](const TrgDelta* delta, const std::wstring& xml) {
         ASSERT_TRUE(delta);
         EXPECT_TRUE(delta->getBaseObjectTypeDiffers().isTrue());
         EXPECT_TRUE(delta->getBaseObjectOwnerDiffers().isNull());
         EXPECT_TRUE(delta->getBaseObjectNameDiffers().isNull());
         EXPECT_TRUE(delta->getNestedColumnDiffers().isNull());
         EXPECT_TRUE(contains(xml, L"<property name=\"Base Object Type\" type=\"string\" value=\"TABLE\" "
                                   L"new-value=\"VIEW\" state=\"not-equal\" />"))
             << xml;
         EXPECT_FALSE(contains(xml, L"Base Object Owner")) << xml;
         EXPECT_FALSE(contains(xml, L"Base Object Name")) << xml;
         EXPECT_FALSE(contains(xml, L"Nested Column")) << xml;
     }},
    {"schemaTriggersOnDifferentSchemas",
     [](Trigger& o, Trigger& n, CompareOptions&, DeltaOptions&) {
         // Both triggers sit on a schema, so the kind is equal and the owner is compared, taken
         // from the table owner. There is no base object to name, so the name and nested column
         // verdicts stay null.
         onSchema(o, L"S1");
         onSchema(n, L"S2");
     },
     [](const TrgDelta* delta, const std::wstring& xml) {
         ASSERT_TRUE(delta);
         EXPECT_FALSE(delta->getBaseObjectTypeDiffers().isTrue());
         EXPECT_TRUE(delta->getBaseObjectOwnerDiffers().isTrue());
         EXPECT_TRUE(delta->getBaseObjectNameDiffers().isNull());
         EXPECT_TRUE(delta->getNestedColumnDiffers().isNull());
         EXPECT_TRUE(contains(xml, L"<property name=\"Base Object Owner\" type=\"identifier\" value=\"S1\" "
                                   L"new-value=\"S2\" state=\"not-equal\" />"))
             << xml;
         EXPECT_FALSE(contains(xml, L"Base Object Name")) << xml;
     }},
    {"schemaTriggerBaseSchemaThroughTheMapping",
     [](Trigger& o, Trigger& n, CompareOptions&, DeltaOptions& options) {
         // The trigger's own owner and the schema it fires on both move from A to B. The single
         // mapping must cover both for the pair to come out equivalent.
         onSchema(o, L"A");
         onSchema(n, L"B");
         n.setQualifiedName(QualifiedName(Identifier(L"B"), Identifier(L"TR")));
         options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
     },
     [](const TrgDelta* delta, const std::wstring&) { EXPECT_FALSE(delta); }},
    {"tableTriggerBaseOwnerRowShowsTheBaseObjectSchemasUnmapped",
     [](Trigger& o, Trigger& n, CompareOptions&, DeltaOptions& options) {
         // The table owners X1 and X2 are decoys: for a trigger on a table the base owner comes
         // from the base object's schema, here A against C.
         o.setTableOwner(Identifier(L"X1"));
         n.setTableOwner(Identifier(L"X2"));
         n.setBaseObject(QualifiedName(Identifier(L"C"), Identifier(L"T")));
         // Maps D, not A, to C, so A and C still differ. It also shows that the row isn't
         // translated back: a mapped value would read D where the output has C.
         options.addSchemaMapping(Identifier(L"D"), Identifier(L"C"));
     },
     [](const TrgDelta* delta, const std::wstring& xml) {
         ASSERT_TRUE(delta);
         EXPECT_TRUE(delta->getBaseObjectOwnerDiffers().isTrue());
         EXPECT_FALSE(delta->getBaseObjectNameDiffers().isTrue());
         EXPECT_TRUE(contains(xml, L"<property name=\"Base Object Owner\" type=\"identifier\" value=\"A\" "
                                   L"new-value=\"C\" state=\"not-equal\" />"))
             << xml;
     }},
    {"nestedColumn", [](Trigger&, Trigger& n, CompareOptions&, DeltaOptions&) { n.setColumnName(Identifier(L"NC")); },
     [](const TrgDelta* delta, const std::wstring&) {
         // This case sets no compare flag, so the nested column of a table trigger is compared
         // regardless of the flags.
         ASSERT_TRUE(delta);
         EXPECT_TRUE(delta->getNestedColumnDiffers().isTrue());
     }},
    {"optionsOffCompareNothingButNamesAndBaseObject",
     [](Trigger&, Trigger& n, CompareOptions&, DeltaOptions&) {
         // Each property changed from here on counts only when its compare flag is set. None is
         // set, so even a trigger with a different body, type and status is equivalent.
         n.setEnabled(false);
         n.setValid(false);
         n.setFiringEvents(4);
         n.setRefNew(Identifier(L"N"));
         n.setTriggerType(Trigger::kBeforeEachRow);
         n.setActionType(Trigger::kActionCall);
         n.setWhenCondition(L"NEW.X > 9");
         n.setBody(L"CALL P");
         n.addColumn(0, Identifier(L"C"), true);
     },
     [](const TrgDelta* delta, const std::wstring&) { EXPECT_FALSE(delta); }},
    {"sameColumnsInAnotherOrderDiffer",
     [](Trigger& o, Trigger& n, CompareOptions& co, DeltaOptions&) {
         co.setTriggerTriggerColumns(true);
         // Columns are compared position by position, not as a set: C1, C2 against C2, C1 has the
         // same members and still differs.
         o.addColumn(0, Identifier(L"C1"), true);
         o.addColumn(0, Identifier(L"C2"), true);
         n.addColumn(0, Identifier(L"C2"), true);
         n.addColumn(0, Identifier(L"C1"), true);
     },
     [](const TrgDelta* delta, const std::wstring& xml) {
         ASSERT_TRUE(delta);
         EXPECT_TRUE(delta->getColumnsDiffers().isTrue());
         // The row carries only a state, without the column names of either side.
         EXPECT_TRUE(contains(xml, L"<property name=\"Columns\" type=\"any\" state=\"not-equal\" />")) << xml;
     }},
    {"moreColumnsOnOneSideDiffer",
     [](Trigger& o, Trigger& n, CompareOptions& co, DeltaOptions&) {
         co.setTriggerTriggerColumns(true);
         // The first column agrees on both sides, so the difference rests on the number of columns
         // alone, one against two.
         o.addColumn(0, Identifier(L"C1"), true);
         n.addColumn(0, Identifier(L"C1"), true);
         n.addColumn(0, Identifier(L"C2"), true);
     },
     [](const TrgDelta* delta, const std::wstring&) {
         ASSERT_TRUE(delta);
         EXPECT_TRUE(delta->getColumnsDiffers().isTrue());
     }},
    {"columnsThroughTheRenamesOfTheNewBaseObject",
     [](Trigger& o, Trigger& n, CompareOptions& co, DeltaOptions& options) {
         co.setTriggerTriggerColumns(true);
         o.addColumn(0, Identifier(L"OLD_C"), true);
         n.addColumn(0, Identifier(L"NEW_C"), true);
         // The base object goes from A.T to R.T2. The schema mapping turns A into R, and the
         // renames below are written in terms of the mapped schema R, not A.
         n.setBaseObject(QualifiedName(Identifier(L"R"), Identifier(L"T2")));
         options.addSchemaMapping(Identifier(L"A"), Identifier(L"R"));
         auto renames = std::make_unique<delta::SchemaObjectRenames>();
         renames->addTableRename(QualifiedName(Identifier(L"R"), Identifier(L"T")),
                                 QualifiedName(Identifier(L"R"), Identifier(L"T2")));
         // The column rename is filed under the new table name R.T2; through it OLD_C is matched
         // with NEW_C and the columns come out equal.
         renames->addColumnRename(QualifiedName(Identifier(L"R"), Identifier(L"T2")), Identifier(L"OLD_C"),
                                  Identifier(L"NEW_C"));
         // The renames must be filled in before this line, since the local pointer gives them up
         // here.
         options.setRenames(std::move(renames));
     },
     [](const TrgDelta* delta, const std::wstring&) {
         // Only the base object's name differs, not its columns.
         ASSERT_TRUE(delta);
         // The table rename doesn't make the two names equal: T against T2 is still reported, and
         // this is what keeps the delta from being null.
         EXPECT_TRUE(delta->getBaseObjectNameDiffers().isTrue());
         EXPECT_FALSE(delta->getBaseObjectOwnerDiffers().isTrue());
         EXPECT_FALSE(delta->getColumnsDiffers().isTrue());
         // A null verdict is not true either, so this second check is needed to prove that the
         // columns were compared and found equal.
         EXPECT_FALSE(delta->getColumnsDiffers().isNull());
     }},
    {"equalColumnsStillGiveTheColumnsRowBeforeEnabledAndValid",
     [](Trigger& o, Trigger& n, CompareOptions& co, DeltaOptions&) {
         co.setTriggerTriggerColumns(true);
         co.setTriggerEnabledStatus(true);
         co.setTriggerValidStatus(true);
         // The type is equal on both sides; the flag is set so that its row is written too, which
         // fixes its place before the columns.
         co.setTriggerTriggerType(true);
         o.addColumn(0, Identifier(L"C1"), true);
         n.addColumn(0, Identifier(L"C1"), true);
         // The only real difference. Without it the delta would be null and there would be no XML
         // to check.
         n.setEnabled(false);
     },
     [](const TrgDelta* delta, const std::wstring& xml) {
         ASSERT_TRUE(delta);
         EXPECT_FALSE(delta->getColumnsDiffers().isTrue());
         // The whole text is compared, so the order of the rows counts as well. Equal properties
         // that were compared get a row without a state, and those whose flag is off, such as the
         // firing events, get none. The nested column has a row with an empty value although
         // neither trigger has one.
         EXPECT_EQ(xml, L"<trigger owner=\"A\" name=\"TR\" state=\"not-equal\" >\n"
                        L"<properties state=\"not-equal\" >\n"
                        L"<property name=\"Owner\" type=\"identifier\" value=\"A\" />\n"
                        L"<property name=\"Name\" type=\"identifier\" value=\"TR\" />\n"
                        L"<property name=\"Base Object Type\" type=\"string\" value=\"TABLE\" />\n"
                        L"<property name=\"Base Object Owner\" type=\"identifier\" value=\"A\" />\n"
                        L"<property name=\"Base Object Name\" type=\"identifier\" value=\"T\" />\n"
                        L"<property name=\"Nested Column\" type=\"identifier\" value=\"\" />\n"
                        L"<property name=\"Trigger Type\" type=\"string\" value=\"AFTER EACH ROW\" />\n"
                        L"<property name=\"Columns\" type=\"any\" />\n"
                        L"<property name=\"Enabled?\" type=\"boolean\" value=\"1\" new-value=\"0\" "
                        L"state=\"not-equal\" />\n"
                        L"<property name=\"Valid?\" type=\"boolean\" value=\"1\" />\n"
                        L"</properties>\n"
                        L"</trigger>\n");
     }},
    {"whenClauseWithBlankLinesAroundIsEqual",
     [](Trigger&, Trigger& n, CompareOptions& co, DeltaOptions&) {
         co.setTriggerWhenClause(true);
         co.setTriggerAction(true);
         // Blank lines and blanks around the condition are ignored, and so are the leading line
         // feed and the missing final one in the body below. The text between is the same on both
         // sides.
         n.setWhenCondition(L"\n\n  NEW.X > 0 \n\n");
         n.setBody(L"\nBEGIN\n  :NEW.Y := 1;\nEND;");
     },
     [](const TrgDelta* delta, const std::wstring&) { EXPECT_FALSE(delta); }},
    {"firingEventsJoinedWithOr",
     [](Trigger& o, Trigger& n, CompareOptions& co, DeltaOptions&) {
         co.setTriggerOnEvents(true);
         // The list goes in with commas and is written with OR between the events, as the expected
         // row shows.
         setEvents(o, L"INSERT,UPDATE");
         setEvents(n, L"INSERT");
     },
     [](const TrgDelta* delta, const std::wstring& xml) {
         ASSERT_TRUE(delta);
         EXPECT_TRUE(delta->getFiringEventsDiffers().isTrue());
         EXPECT_TRUE(contains(xml, L"<property name=\"Firing Events\" type=\"string\" value=\"INSERT OR UPDATE\" "
                                   L"new-value=\"INSERT\" state=\"not-equal\" />"))
             << xml;
     }},
    {"sameEventsInAnotherOrderAreEqual",
     [](Trigger& o, Trigger& n, CompareOptions& co, DeltaOptions&) {
         co.setTriggerOnEvents(true);
         // Events are compared without regard to order, unlike the trigger's columns.
         setEvents(o, L"UPDATE,INSERT");
         setEvents(n, L"INSERT,UPDATE");
     },
     [](const TrgDelta* delta, const std::wstring&) { EXPECT_FALSE(delta); }},
    {"ownerThroughTheMapping",
     [](Trigger&, Trigger& n, CompareOptions&, DeltaOptions& options) {
         // The new name TR2 gives the pair a difference; with the owner alone changed, the mapping
         // would make the triggers equivalent and leave nothing to inspect.
         n.setQualifiedName(QualifiedName(Identifier(L"B"), Identifier(L"TR2")));
         n.setBaseObject(QualifiedName(Identifier(L"B"), Identifier(L"T")));
         options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
     },
     [](const TrgDelta* delta, const std::wstring& xml) {
         ASSERT_TRUE(delta);
         EXPECT_FALSE(delta->getOwnerDiffers().isTrue());
         EXPECT_FALSE(delta->getBaseObjectOwnerDiffers().isTrue());
         EXPECT_TRUE(delta->getNameDiffers().isTrue());
         // The element's head gives a new name but no new owner, since the owners are equal
         // through the mapping. The Owner row still shows both A and B, yet without a not-equal
         // state.
         EXPECT_TRUE(contains(xml, L"<trigger owner=\"A\" name=\"TR\" new-name=\"TR2\" state=\"not-equal\" >")) << xml;
         EXPECT_TRUE(contains(xml, L"<property name=\"Owner\" type=\"identifier\" value=\"A\" new-value=\"B\" />"))
             << xml;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrgDeltaCaseTest, ::testing::ValuesIn(kTriggerCases),
                         [](const ::testing::TestParamInfo<TriggerCase>& info) {
                             // The case name becomes part of the test name, so it must be unique
                             // and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

// The triggers are the same in both cases, so the two golden files differ only by what the text
// details flag adds.
struct DetailsCase {
    const char* name;
    bool includeTextDetails;
    const char* golden;
};

class TrgDeltaTextsTest : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(TrgDeltaTextsTest, writesWhenClauseAndActionAsSourceElements)
{
    auto oldObj = makeTrigger();
    auto newObj = makeTrigger();
    // The NEW alias, the condition and the body differ. The trigger type is compared as well but
    // stays equal.
    newObj->setRefNew(Identifier(L"NEWROW"));
    newObj->setWhenCondition(L"NEW.X > 1");
    newObj->setBody(L"BEGIN\n  :NEW.Y := 2;\nEND;\n");
    CompareOptions co;
    co.setTriggerRefNames(true);
    co.setTriggerTriggerType(true);
    co.setTriggerWhenClause(true);
    co.setTriggerAction(true);
    DeltaOptions options;
    options.setCompareOptions(co);
    auto result = TrgDelta::compare(oldObj.get(), newObj.get(), options);
    // The cast below dereferences the result, so a null one has to end the test here.
    ASSERT_TRUE(result);
    std::wostringstream out;
    // Written at level 1 and indent 2, where the case test uses 0 and 0, so this covers nested
    // output as well.
    static_cast<const TrgDelta&>(*result).writeXml(out, 1, 2, &options, GetParam().includeTextDetails);
    delta::testing::expectGolden(out, GetParam().golden);
}

INSTANTIATE_TEST_SUITE_P(Details, TrgDeltaTextsTest,
                         ::testing::Values(DetailsCase{"withTextDetails", true, "objects/trigger-texts-details.xml"},
                                           DetailsCase{"withoutTextDetails", false, "objects/trigger-texts.xml"}),
                         [](const ::testing::TestParamInfo<DetailsCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace trg_delta_test
