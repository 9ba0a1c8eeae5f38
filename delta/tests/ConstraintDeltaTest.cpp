/*
 * Checks how pairs of check, key, foreign key and not-null constraints compare under chosen
 * switches, column and table renames and schema mappings. A test builds a working and a reference
 * constraint, puts its switches into the delta options, calls the compare function of the kind and
 * has the result turned into text by describe, so one string shows which flags are true, false or
 * null. Fixtures hold the two models and the options, which must be set before the compare that
 * should see them. The last tests write the delta as XML and match it against a golden file.
 */
#include "delta/CkDelta.h"
#include "delta/FkDelta.h"
#include "delta/NNDelta.h"
#include "delta/UkDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/tests/GoldenFile.h"
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace orvo;
using delta::CkDelta;
using delta::CompareOptions;
using delta::ConstraintDelta;
using delta::DeltaOptions;
using delta::FkDelta;
using delta::NNDelta;
using delta::UkDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;
namespace deferrability = schema::deferrability;

void addFlag(std::string& text, const char* name, const bdt::Boolean& flag)
{
    // Null means the property was not compared. Leaving it out keeps that case apart from "=0",
    // which means compared and equal.
    if (flag.isNull())
        return;
    // The comma goes in front of every entry but the first, so the text has no leading or trailing
    // separator.
    if (!text.empty())
        text += ',';
    text += std::string(name) + (flag.isTrue() ? "=1" : "=0");
}

// The non-null flags as name=0/1, common ones in row order, then the kind's; "equivalent" for null.
std::string describe(const ConstraintDelta* delta)
{
    // A compare that finds no difference under the given switches yields a null delta, so the
    // flags that were compared and equal are visible only when something else differs.
    if (!delta)
        return "equivalent";
    std::string text;
    addFlag(text, "name", delta->getNameDiffers());
    addFlag(text, "columns", delta->getColumnsDiffer());
    addFlag(text, "deferrable", delta->getDeferrableDiffers());
    addFlag(text, "initiallyDeferred", delta->getInitiallyDeferredDiffers());
    addFlag(text, "validated", delta->getValidatedDiffers());
    addFlag(text, "bad", delta->getBadDiffers());
    addFlag(text, "rely", delta->getRelyDiffers());
    addFlag(text, "enabled", delta->getEnabledDiffers());
    // The casts find the kind at run time and yield null for the others. A not-null delta passes
    // none of them and shows just the common flags.
    if (const auto* check = dynamic_cast<const CkDelta*>(delta))
        addFlag(text, "search", check->getSearchConditionDiffers());
    if (const auto* key = dynamic_cast<const UkDelta*>(delta)) {
        addFlag(text, "constraintType", key->getConstraintTypeDiffers());
        addFlag(text, "indexColumnOrder", key->getIndexColumnOrderDiffers());
    }
    if (const auto* fk = dynamic_cast<const FkDelta*>(delta)) {
        addFlag(text, "refOwner", fk->getRefTableOwnerDiffers());
        addFlag(text, "refTable", fk->getRefTableNameDiffers());
        addFlag(text, "refColumns", fk->getRefColumnsDiffers());
        addFlag(text, "updateRule", fk->getUpdateRuleDiffers());
        addFlag(text, "deleteRule", fk->getDeleteRuleDiffers());
        addFlag(text, "matchType", fk->getMatchTypeDiffers());
    }
    return text;
}

// One bit for each check switch, so a case can combine them: Enabled | Validated is 2 + 4 = 6. A
// new value must be the next free power of two, and setCheckSwitches and kAll must learn it too.
enum Switch : unsigned {
    Name = 1,
    Enabled = 2,
    Validated = 4,
    Defer = 8,
    InitDefer = 16,
    Bad = 32,
    Rely = 64,
    Search = 128,
};

// Writes all eight switches, the cleared ones as well, so a case does not depend on the defaults
// of CompareOptions.
void setCheckSwitches(CompareOptions& options, unsigned switches)
{
    options.setCheckName((switches & Name) != 0);
    options.setCheckEnabledStatus((switches & Enabled) != 0);
    options.setCheckValidated((switches & Validated) != 0);
    options.setCheckDeferability((switches & Defer) != 0);
    options.setCheckInitialDeferState((switches & InitDefer) != 0);
    options.setCheckBad((switches & Bad) != 0);
    options.setCheckRely((switches & Rely) != 0);
    options.setCheckSearchCondition((switches & Search) != 0);
}

// The defaults describe one plain constraint. Two untouched specs therefore compare as equal, and
// a case needs to change only the properties it is about.
struct CheckSpec {
    const wchar_t* name = L"CK";
    bool generated = false;
    bool enabled = true;
    int deferrability = deferrability::kNotDeferrable;
    bool validated = true;
    bool bad = false;
    bool rely = false;
    const wchar_t* condition = L"A > 0";

    std::unique_ptr<schema::CheckConstraint> make() const
    {
        // The flags are passed by position and several are plain bools, so two swapped arguments
        // would still compile and make the cases test the wrong property.
        return std::make_unique<schema::CheckConstraint>(Identifier(name), generated, enabled, deferrability, validated,
                                                         bad, rely, condition);
    }
};

struct CheckCase {
    // Also serves as the GoogleTest name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    // Edits the two default specs in place, before the constraints are made from them.
    std::function<void(CheckSpec& oldSpec, CheckSpec& newSpec)> change;
    unsigned switches;
    // The exact text of describe, including the order of the flags and those that come out as
    // "=0".
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name when a test
// fails, instead of the bytes of the struct.
void PrintTo(const CheckCase& param, std::ostream* out)
{
    *out << param.name;
}

class CheckConstraintCompareTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckConstraintCompareTest, flagsFollowTheSwitches)
{
    const CheckCase& param = GetParam();
    CheckSpec oldSpec;
    CheckSpec newSpec;
    param.change(oldSpec, newSpec);
    CompareOptions compareOptions;
    setCheckSwitches(compareOptions, param.switches);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    // The locals own both constraints and outlive the compare, which gets plain pointers.
    const auto oldCheck = oldSpec.make();
    const auto newCheck = newSpec.make();
    // The delta is a temporary that lives to the end of the statement, long enough for describe,
    // which returns its own string. The comparison with param.expected is by content, as the left
    // side is a std::string.
    EXPECT_EQ(describe(CkDelta::compare(oldCheck.get(), newCheck.get(), options).get()), param.expected);
}

// The sum of all bits, 1 + 2 + 4 + ... + 128 = 255.
const unsigned kAll = Name | Enabled | Validated | Defer | InitDefer | Bad | Rely | Search;

const CheckCase kCheckCases[] = {
    {"generatedNamesOfDifferentTextAreEqual",
     [](auto& o, auto& n) {
         // Two generated names count as equal whatever their text, so SYS_C001 against SYS_C002
         // gives no delta even with the name switch on.
         o.name = L"SYS_C001", o.generated = true;
         n.name = L"SYS_C002", n.generated = true;
     },
     Name, "equivalent"},
    {"generatedAgainstGivenNameOfTheSameTextDiffers",
     [](auto& o, auto& n) {
         // Only the old name is generated here. The same text on both sides does not help:
         // generated against given is a difference.
         o.name = L"SYS_C001", o.generated = true;
         n.name = L"SYS_C001";
     },
     Name, "name=1"},
    {"givenNamesDifferingInCaseDiffer", [](auto&, auto& n) { n.name = L"Ck"; }, Name, "name=1"},
    {"validatedWithoutTheEnabledSwitchStaysNull",
     [](auto& o, auto&) {
         // The validated states differ, but with the enabled switch off that flag stays null. The
         // rely difference is there to keep a delta, without which the null flag could not be told
         // from an equal one.
         o.validated = false;
         o.rely = true;
     },
     Validated | Rely, "rely=1"},
    {"validatedUnderTheEnabledSwitch", [](auto& o, auto&) { o.validated = false; }, Enabled | Validated,
     "validated=1,enabled=0"},
    {"validatedStaysNullWhenEnabledDiffers",
     [](auto& o, auto&) {
         // Both properties differ and both switches are on, yet only enabled is reported:
         // validated is compared only when the enabled states were compared and are equal.
         o.validated = false;
         o.enabled = false;
     },
     Enabled | Validated, "enabled=1"},
    {"deferrable", [](auto&, auto& n) { n.deferrability = deferrability::kInitiallyImmediate; }, Defer | InitDefer,
     "deferrable=1,initiallyDeferred=0"},
    {"initiallyDeferred",
     [](auto& o, auto& n) {
         // Both sides are deferrable and differ only in the initial state, so deferrable is 0 and
         // initiallyDeferred is 1. The case before is the reverse: not deferrable against
         // initially immediate differs in the first flag, while neither side starts out deferred.
         o.deferrability = deferrability::kInitiallyImmediate;
         n.deferrability = deferrability::kInitiallyDeferred;
     },
     Defer | InitDefer, "deferrable=0,initiallyDeferred=1"},
    {"badAndRely",
     [](auto&, auto& n) {
         n.bad = true;
         n.rely = true;
     },
     Bad | Rely, "bad=1,rely=1"},
    {"conditionDifferingInWhiteSpace", [](auto& o, auto&) { o.condition = L"\n  A>0  "; }, Search, "equivalent"},
    {"conditionDifferingInComments", [](auto& o, auto&) { o.condition = L"A /* positive */ > 0 -- only\n"; }, Search,
     "equivalent"},
    {"conditionDifferingInKeywordCase",
     [](auto& o, auto& n) {
         // The column name differs in case as well as the keywords, and neither counts as a
         // difference outside a literal.
         o.condition = L"a is not null";
         n.condition = L"A IS NOT NULL";
     },
     Search, "equivalent"},
    {"conditionLiteralsKeepTheirCase",
     [](auto& o, auto& n) {
         // Counterpart of the case before: inside quotes the case is part of the value, so 'x' and
         // 'X' are different conditions.
         o.condition = L"A = 'x'";
         n.condition = L"A = 'X'";
     },
     Search, "search=1"},
    {"everySwitchOff",
     [](auto& o, auto& n) {
         // Name, enabled, bad, deferrability, rely and condition all differ. With no switch on,
         // none of them may produce a delta.
         o.name = L"SYS_C1", o.generated = true, o.enabled = false, o.bad = true;
         n.deferrability = deferrability::kInitiallyDeferred, n.rely = true, n.condition = L"B < 0";
     },
     0, "equivalent"},
    {"everySwitchOnAndEqual", [](auto&, auto&) {}, kAll, "equivalent"},
};

// The generator replaces the numeric suffix of each test with the case name, so a failing case can
// be found and filtered by it.
INSTANTIATE_TEST_SUITE_P(Checks, CheckConstraintCompareTest, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A working table A.T and a reference table B.T whose column NEWCOL was OLDCOL.
class RenamedTableTest : public ::testing::Test {
protected:
    RenamedTableTest()
        : workTable(work.table(Identifier(L"A"), Identifier(L"T"), {L"A", L"B", L"C", L"OLDCOL"})),
          refTable(ref.table(Identifier(L"B"), Identifier(L"T"), {L"A", L"B", L"C", L"NEWCOL"}))
    {
        auto renames = std::make_unique<delta::SchemaObjectRenames>();
        // The rename is filed under the reference table B.T and runs from the old to the new
        // column name. Comparing A.T with B.T relies on it together with the schema mapping from A
        // to B below.
        renames->addColumnRename(QualifiedName(Identifier(L"B"), Identifier(L"T")), Identifier(L"OLDCOL"),
                                 Identifier(L"NEWCOL"));
        // The options take over the renames here; the local pointer is empty afterwards, so all
        // renames must be added before this line.
        options.setRenames(std::move(renames));
        options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    }

    // Starts from fresh compare options on each call, so switches of an earlier call in the same
    // test do not linger. The renames and the schema mapping stay as the constructor set them.
    void setOptions(const std::function<void(CompareOptions&)>& set)
    {
        CompareOptions compareOptions;
        set(compareOptions);
        options.setCompareOptions(compareOptions);
    }

    // The builders must stay declared above the table references: members are initialized in
    // declaration order, and the references are obtained from the builders.
    ModelBuilder work;
    ModelBuilder ref;
    schema::Table& workTable;
    schema::Table& refTable;
    DeltaOptions options;
};

struct RenamedConditionCase {
    const char* name;
    const wchar_t* oldCondition;
    const wchar_t* newCondition;
    bool differs;
};

void PrintTo(const RenamedConditionCase& param, std::ostream* out)
{
    *out << param.name;
}

// Takes the parameter through WithParamInterface because RenamedTableTest already derives from
// Test; TestWithParam would bring in a second Test base.
class RenamedConditionTest : public RenamedTableTest, public ::testing::WithParamInterface<RenamedConditionCase> {};

TEST_P(RenamedConditionTest, referenceConditionGoesThroughTheColumnRenames)
{
    const RenamedConditionCase& param = GetParam();
    setOptions([](CompareOptions& o) { o.setCheckSearchCondition(true); });
    // The checks are added to tables, unlike those of CheckSpec, because the renames are filed by
    // table.
    const auto& oldCheck = work.check(workTable, Identifier(L"CK"), param.oldCondition);
    const auto& newCheck = ref.check(refTable, Identifier(L"CK"), param.newCondition);
    EXPECT_EQ(describe(CkDelta::compare(&oldCheck, &newCheck, options).get()),
              param.differs ? "search=1" : "equivalent");
}

// The first five rows put the column after different kinds of token and expect the rename to be
// found each time. Renaming works on the reference side only: in workingSideIsNotRenamed its
// NEWCOL turns into OLDCOL, which no longer matches the NEWCOL of the working side. The extra
// blank there is not what differs, as white space is not compared.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RenamedConditionTest,
    ::testing::Values(RenamedConditionCase{"atTheStart", L"OLDCOL > 0", L"NEWCOL > 0", false},
                      RenamedConditionCase{"afterAnOperator", L"A+OLDCOL > 0", L"A+NEWCOL > 0", false},
                      RenamedConditionCase{"afterAParenthesis", L"NVL(OLDCOL, 0) > 0", L"NVL(NEWCOL, 0) > 0", false},
                      RenamedConditionCase{"afterAKeyword", L"A = 1 AND OLDCOL > 0", L"a = 1 and newcol > 0", false},
                      RenamedConditionCase{"afterANumber", L"X > 1 OLDCOL", L"X > 1 NEWCOL", false},
                      RenamedConditionCase{"workingSideIsNotRenamed", L"NEWCOL > 0", L"NEWCOL >  0", true},
                      RenamedConditionCase{"otherColumnStillDiffers", L"OLDCOL > 0", L"C > 0", true}),
    [](const ::testing::TestParamInfo<RenamedConditionCase>& info) { return std::string(info.param.name); });

TEST_F(RenamedTableTest, keyColumnsGoThroughTheColumnRenamesInOrder)
{
    setOptions([](CompareOptions& o) { o.setUniqueKeyColumns(true); });
    const auto& oldKey = work.uniqueKey(workTable, Identifier(L"UK"), {L"A", L"OLDCOL"});
    const auto& renamedKey = ref.uniqueKey(refTable, Identifier(L"UK"), {L"A", L"NEWCOL"});
    // The names UK2 and UK3 differ from UK too, but the name switch is off, so only the columns
    // can show up in the result.
    const auto& reordered = ref.uniqueKey(refTable, Identifier(L"UK2"), {L"NEWCOL", L"A"});
    const auto& longer = ref.uniqueKey(refTable, Identifier(L"UK3"), {L"A", L"NEWCOL", L"B"});
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &renamedKey, options).get()), "equivalent");
    // The reference list reads NEWCOL, A, which is OLDCOL, A after the rename. The same columns in
    // another order are a difference, as is the additional column B in the next check.
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &reordered, options).get()), "columns=1");
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &longer, options).get()), "columns=1");
}

TEST_F(RenamedTableTest, uniqueKeyAgainstPrimaryKeyDiffersOnlyInTypeUnderItsSwitch)
{
    const auto& oldKey = work.uniqueKey(workTable, Identifier(L"K"), {L"A"});
    const auto& newKey = ref.primaryKey(refTable, Identifier(L"K"), {L"A"});
    setOptions([](CompareOptions& o) {
        o.setUniqueKeyName(true);
        o.setUniqueKeyColumns(true);
        o.setUniqueKeyConstraintType(true);
    });
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &newKey, options).get()), "name=0,columns=0,constraintType=1");
    // The same pair without the type switch. Name and columns are still compared and equal, so no
    // delta remains, which shows that the type alone made the first one.
    setOptions([](CompareOptions& o) {
        o.setUniqueKeyName(true);
        o.setUniqueKeyColumns(true);
    });
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &newKey, options).get()), "equivalent");
}

// A unique key with RELY set and its supporting index named after it.
schema::UniqueKey& relyKey(schema::Table& table, const wchar_t* name, const testsupport::Columns& columns)
{
    auto key = std::make_unique<schema::UniqueKey>(&table, Identifier(name), false, 0, true, false, true);
    for (const std::wstring& column : columns)
        key->addColumn(column);
    // The index is referred to by name, in the schema of the table, and need not exist yet. A test
    // can therefore create the key first and add the index of that name later.
    key->setSupportingIndex(QualifiedName(table.getSchemaName(nullptr), Identifier(name)));
    table.addUniqueKey(key.get());
    // The pointer is released only after the table has received the key. Otherwise the key would
    // be deleted on return, while the table and the caller still refer to it.
    return *key.release();
}

TEST_F(RenamedTableTest, indexColumnOrderNeedsBothSupportingIndexes)
{
    // A rely difference keeps a delta in every step, so that a null flag can be seen.
    setOptions([](CompareOptions& o) {
        o.setUniqueKeySupportingIndex(true);
        o.setUniqueKeyRely(true);
    });
    const auto& oldKey = work.uniqueKey(workTable, Identifier(L"UK"), {L"A", L"OLDCOL"});
    const auto& newKey = relyKey(refTable, L"UK", {L"A", L"NEWCOL"});
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &newKey, options).get()), "rely=1") << "no index";
    // Only the working side has its index now, so there is nothing to compare it with and the
    // order flag stays null.
    work.index(workTable, Identifier(L"UK"), {L"A", L"OLDCOL"});
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &newKey, options).get()), "rely=1") << "one index";
    // The keys themselves are unchanged. The index columns are A, OLDCOL against NEWCOL, A, so
    // with both indexes present the flag becomes true.
    ref.index(refTable, Identifier(L"UK"), {L"NEWCOL", L"A"});
    EXPECT_EQ(describe(UkDelta::compare(&oldKey, &newKey, options).get()), "rely=1,indexColumnOrder=1");

    // The second pair covers the equal outcome: both indexes read A, OLDCOL once the rename is
    // applied, so the flag is 0 rather than null.
    const auto& oldRenamed = work.uniqueKey(workTable, Identifier(L"UK2"), {L"OLDCOL"});
    const auto& newRenamed = relyKey(refTable, L"UK2", {L"NEWCOL"});
    work.index(workTable, Identifier(L"UK2"), {L"A", L"OLDCOL"});
    ref.index(refTable, Identifier(L"UK2"), {L"A", L"NEWCOL"});
    EXPECT_EQ(describe(UkDelta::compare(&oldRenamed, &newRenamed, options).get()), "rely=1,indexColumnOrder=0");
}

// Working A.T(ID, PID) referencing A.P(ID); reference B.T referencing B.P, or B.P2 when renamed.
class ForeignKeyTest : public ::testing::Test {
protected:
    ForeignKeyTest()
        : workParent(work.table(Identifier(L"A"), Identifier(L"P"), {L"ID"})),
          workChild(work.table(Identifier(L"A"), Identifier(L"T"), {L"ID", L"PID"})),
          workKey(work.primaryKey(workParent, Identifier(L"PK_P"), {L"ID"}))
    {
    }

    // Builds the whole reference side at once: parent table, child table B.T, primary key and
    // foreign key. A test calls it once and passes the parent name and the rule codes it wants to
    // vary.
    const schema::ForeignKey& refForeignKey(const wchar_t* parentName, int updateRule = 0, int deleteRule = 0,
                                            int matchType = 0)
    {
        schema::Table& parent = ref.table(Identifier(L"B"), Identifier(parentName), {L"ID"});
        schema::Table& child = ref.table(Identifier(L"B"), Identifier(L"T"), {L"ID", L"PID"});
        schema::PrimaryKey& key = ref.primaryKey(parent, Identifier(L"PK_P"), {L"ID"});
        auto fk = std::make_unique<schema::ForeignKey>(&child, Identifier(L"FK_T"), false, true, 0, true, false, false,
                                                       updateRule, deleteRule, matchType);
        fk->addColumn(L"PID");
        // The constructor is not told which key is referenced. This call makes the link, and
        // without it the foreign key would have no referenced table to compare.
        key.addReferencingKey(fk.get());
        child.addForeignKey(fk.get());
        return *fk.release();
    }

    // Passing null gives a foreign key whose reference is unresolved.
    const schema::ForeignKey& workForeignKey(schema::UniqueConstraint* referenced)
    {
        return work.foreignKey(workChild, Identifier(L"FK_T"), {L"PID"}, referenced);
    }

    std::string compare(const schema::ForeignKey& oldKey, const schema::ForeignKey& newKey,
                        const std::function<void(CompareOptions&)>& set = {})
    {
        CompareOptions compareOptions;
        // The default argument is an empty function, and calling that would throw
        // std::bad_function_call. Without a setter the compare runs with default switches.
        if (set)
            set(compareOptions);
        options.setCompareOptions(compareOptions);
        return describe(FkDelta::compare(&oldKey, &newKey, options).get());
    }

    // Order matters here: the tables come from work, and workKey is created on workParent, so each
    // must be declared after what it is built from.
    ModelBuilder work;
    ModelBuilder ref;
    schema::Table& workParent;
    schema::Table& workChild;
    schema::PrimaryKey& workKey;
    DeltaOptions options;
};

TEST_F(ForeignKeyTest, referencedTableInAMappedSchemaIsEqual)
{
    const auto& oldKey = workForeignKey(&workKey);
    const auto& newKey = refForeignKey(L"P");
    // The referenced table is compared although no switch is set. Owner A against B differs as
    // long as no mapping ties the schemas, while the table name P is the same.
    EXPECT_EQ(compare(oldKey, newKey), "refOwner=1,refTable=0") << "without a mapping";
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    EXPECT_EQ(compare(oldKey, newKey), "equivalent");
}

TEST_F(ForeignKeyTest, referencedTableRenamedInTheRenamesIsEqual)
{
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    const auto& oldKey = workForeignKey(&workKey);
    const auto& newKey = refForeignKey(L"P2");
    // The mapping settles the owner, which leaves P against P2 as the only difference.
    EXPECT_EQ(compare(oldKey, newKey), "refOwner=0,refTable=1") << "without the rename";
    auto renames = std::make_unique<delta::SchemaObjectRenames>();
    // Both names are in the reference schema B: the old name there is the mapped form of the
    // working table A.P.
    renames->addTableRename(QualifiedName(Identifier(L"B"), Identifier(L"P")),
                            QualifiedName(Identifier(L"B"), Identifier(L"P2")));
    options.setRenames(std::move(renames));
    EXPECT_EQ(compare(oldKey, newKey, [](CompareOptions& o) { o.setForeignKeyColumns(true); }), "equivalent");
}

TEST_F(ForeignKeyTest, unresolvedReferenceDiffersOnlyOnOneSide)
{
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    const auto& unresolved = workForeignKey(nullptr);
    const auto& resolved = refForeignKey(L"P");
    const auto columns = [](CompareOptions& o) { o.setForeignKeyColumns(true); };
    // One side has no referenced table at all, so owner and name both count as different, even
    // with the schema mapping in place.
    EXPECT_EQ(compare(unresolved, resolved), "refOwner=1,refTable=1");
    // The switch covers two lists. The foreign key's own columns are PID on both sides and equal;
    // the referenced columns exist on one side only and differ.
    EXPECT_EQ(compare(unresolved, resolved, columns), "columns=0,refOwner=1,refTable=1,refColumns=1");
    EXPECT_EQ(compare(unresolved, unresolved, columns), "equivalent");
}

TEST_F(ForeignKeyTest, rulesAndMatchTypeFollowTheirSwitches)
{
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    const auto& oldKey = workForeignKey(&workKey);
    const auto& newKey = refForeignKey(L"P", 2, 3, 2);
    // The rule codes already differ here, but each waits for its own switch, and the referenced
    // tables are equal through the mapping.
    EXPECT_EQ(compare(oldKey, newKey), "equivalent") << "every switch off";
    EXPECT_EQ(compare(oldKey, newKey,
                      [](CompareOptions& o) {
                          o.setForeignKeyUpdateRule(true);
                          o.setForeignKeyDeleteRule(true);
                          o.setForeignKeyMatchType(true);
                      }),
              "refOwner=0,refTable=0,updateRule=1,deleteRule=1,matchType=1");
}

TEST(NNDelta, columnIsNeverCompared)
{
    ModelBuilder work;
    ModelBuilder ref;
    auto& oldTable = work.table(Identifier(L"A"), Identifier(L"T"), {L"X", L"Y"});
    auto& newTable = ref.table(Identifier(L"A"), Identifier(L"T"), {L"X", L"Y"});
    const auto& oldNotNull = work.notNull(oldTable, Identifier(L"NN"), L"X");
    // Both the name and the column differ. The name difference keeps a delta, so the absence of
    // "columns" in the text proves that X against Y was left null and not merely found equal.
    const auto& newNotNull = ref.notNull(newTable, Identifier(L"NN2"), L"Y");
    CompareOptions compareOptions;
    compareOptions.setNotNullName(true);
    compareOptions.setNotNullEnabledStatus(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    EXPECT_EQ(describe(NNDelta::compare(&oldNotNull, &newNotNull, options).get()), "name=1,enabled=0");
}

// Golden elements.

TEST(ConstraintDeltaXml, checkConstraintDifferingInItsConditionOnly)
{
    const CheckSpec oldSpec;
    CheckSpec newSpec;
    newSpec.condition = L"A >= 1";
    CompareOptions compareOptions;
    // With every switch on, the element also depends on how the properties that were compared and
    // found equal are written.
    setCheckSwitches(compareOptions, kAll);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    const auto oldCheck = oldSpec.make();
    const auto newCheck = newSpec.make();
    const auto result = CkDelta::compare(oldCheck.get(), newCheck.get(), options);
    // Ends the test when there is no delta; the code below dereferences the result.
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "tables/check-search-condition.xml");
}

TEST_F(RenamedTableTest, keyDifferingInItsColumnsOnlyWritesNoRows)
{
    setOptions([](CompareOptions& o) {
        o.setUniqueKeyName(true);
        o.setUniqueKeyColumns(true);
        o.setUniqueKeyEnabledStatus(true);
    });
    const auto& oldKey = work.uniqueKey(workTable, Identifier(L"UK"), {L"A", L"B"});
    // B against C is the single difference, as name and enabled state match.
    const auto& newKey = ref.uniqueKey(refTable, Identifier(L"UK"), {L"A", L"C"});
    const auto result = UkDelta::compare(&oldKey, &newKey, options);
    ASSERT_TRUE(result);
    // A delta exists because the columns differ, but a column difference does not count as an
    // attribute difference.
    EXPECT_FALSE(result->attributesDiffer());
    std::wostringstream out;
    result->writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "tables/unique-key-columns-only.xml");
}

TEST_F(RenamedTableTest, uniqueKeyWritesItsOwnRowsAfterEnabled)
{
    setOptions([](CompareOptions& o) {
        o.setUniqueKeyName(true);
        o.setUniqueKeyColumns(true);
        o.setUniqueKeyEnabledStatus(true);
        o.setUniqueKeyValidated(true);
        o.setUniqueKeyRely(true);
        o.setUniqueKeyConstraintType(true);
        o.setUniqueKeySupportingIndex(true);
    });
    // The keys differ in name and in constraint type; their columns are equal through the rename.
    const auto& oldKey = work.uniqueKey(workTable, Identifier(L"K"), {L"A", L"OLDCOL"});
    const auto& newKey = ref.primaryKey(refTable, Identifier(L"PK"), {L"A", L"NEWCOL"});
    work.index(workTable, Identifier(L"K"), {L"A", L"OLDCOL"});
    // The reference index reverses the two columns, so the index order differs although the key
    // columns do not. Both indexes have to exist for that flag to be set.
    ref.index(refTable, Identifier(L"PK"), {L"NEWCOL", L"A"});
    const auto result = UkDelta::compare(&oldKey, &newKey, options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "tables/unique-key-own-rows.xml");
}

TEST_F(ForeignKeyTest, foreignKeyWritesItsOwnRowsAndTheNewNameWithoutTheNameSwitch)
{
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    // The names FK_OLD and FK_T differ, but the name switch is left off below. The delta comes
    // from the update rule, for which the reference key gets code 2.
    const auto& oldKey = work.foreignKey(workChild, Identifier(L"FK_OLD"), {L"PID"}, &workKey);
    const auto& newKey = refForeignKey(L"P", 2, 0, 0);
    CompareOptions compareOptions;
    compareOptions.setForeignKeyColumns(true);
    compareOptions.setForeignKeyEnabledStatus(true);
    compareOptions.setForeignKeyUpdateRule(true);
    compareOptions.setForeignKeyDeleteRule(true);
    compareOptions.setForeignKeyMatchType(true);
    options.setCompareOptions(compareOptions);
    // Calls the compare directly instead of the fixture's helper, which returns only the text,
    // because the delta itself is needed for the XML.
    const auto result = FkDelta::compare(&oldKey, &newKey, options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "tables/foreign-key-own-rows.xml");
}

} // namespace
