/*
 * Checks how the children of two tables are paired with each other and how a table delta is
 * written as XML. Each pairing case fills two models, and the test compares them and condenses the
 * result into a text of lists and a text of flags, which are matched against expected strings. The
 * writer tests build similar pairs but append the XML to a stream and hold it against a golden
 * file. In both, the compare options are gathered first and copied into the DeltaOptions just
 * before the comparison, because that is the object the comparison reads. A null result means the
 * tables are equal under those options.
 */
#include "delta/TableDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/TableMatchKeys.h"
#include "delta/tests/GoldenFile.h"
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/ObjGrants.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgTemp.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace table_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::TableDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// Cuts each wide character down to a char, which keeps the text intact for the plain ASCII names
// used in these cases.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

std::string nameOf(const schema::TableColumn* column)
{
    return narrow(column->getNameText());
}
std::string nameOf(const schema::TableConstraint* constraint)
{
    return narrow(constraint->getName().toString());
}
// Serves the objects that are neither columns, constraints nor LOB storages, here indexes and
// triggers, through conversion to their base class.
std::string nameOf(const schema::SchemaObject* object)
{
    return narrow(object->getName().toString());
}
// A LOB storage is identified in the expected texts by the column it belongs to.
std::string nameOf(const schema::LOBStorage* storage)
{
    return narrow(storage->getColumnName().getDisplayText());
}

// Shows a shared name once and two different names as old/new, so a renamed index reads
// IX_OLD/IX_NEW. Both pointers must be set, since both names are read.
template <class Obj> std::string pairText(const Obj* oldObj, const Obj* newObj)
{
    const std::string oldName = nameOf(oldObj);
    const std::string newName = nameOf(newObj);
    return oldName == newName ? oldName : oldName + "/" + newName;
}

void addToken(std::string& text, const std::string& token)
{
    text += ' ';
    text += token;
}

// Equivalent entries come in two shapes: a list of single objects yields one name through this
// overload, a list of pairs goes through the next one and can show two names.
template <class Obj> void addEquivalent(std::string& text, const Obj* column)
{
    addToken(text, "=" + nameOf(column));
}
template <class Obj> void addEquivalent(std::string& text, const std::pair<const Obj*, const Obj*>& pair)
{
    addToken(text, "=" + pairText(pair.first, pair.second));
}

// A group as "tag: +extra -absent =equivalent ~changed" in list order; nothing for an empty group.
template <class Lists, class PairOf>
void describeGroup(std::string& text, const char* tag, const Lists& extra, const Lists& absent, const auto& equivalent,
                   const auto& notEqual, PairOf pairOf)
{
    // A group without entries leaves no trace, not even its tag, so an expected text names just
    // the kinds of children that matter to its case.
    if (extra.empty() && absent.empty() && equivalent.empty() && notEqual.empty())
        return;
    // The separator depends on what earlier groups wrote, which keeps a skipped first group from
    // leaving a leading semicolon.
    if (!text.empty())
        text += "; ";
    text += tag;
    text += ':';
    // The four lists follow in a fixed order, extra, absent, equivalent, changed, and each keeps
    // the order the delta gave it. Expected texts therefore also test the sorting, as in "+E -D =A
    // =B =C".
    for (const auto* obj : extra)
        addToken(text, "+" + nameOf(obj));
    for (const auto* obj : absent)
        addToken(text, "-" + nameOf(obj));
    for (const auto& entry : equivalent)
        addEquivalent(text, entry);
    for (const auto& delta : notEqual)
        addToken(text, "~" + pairOf(*delta));
}

// The order of the calls fixes the order of the groups in every expected text: columns, indexes,
// checks, uniques, foreigns, triggers, lobs.
std::string describeLists(const TableDelta& d)
{
    std::string text;
    describeGroup(text, "columns", d.getExtraColumns(), d.getAbsentColumns(), d.getEquivalentColumns(),
                  d.getColumnDeltas(), [](const auto& c) { return pairText(c.getOld(), c.getNew()); });
    describeGroup(text, "indexes", d.getExtraIndexes(), d.getAbsentIndexes(), d.getEquivalentIndexes(),
                  d.getIndexDeltas(), [](const auto& c) { return pairText(c.getOld(), c.getNew()); });
    // Constraint deltas offer their two sides under other getter names than the rest, so the three
    // constraint groups share this lambda, which takes the common base type.
    const auto constraintPair = [](const delta::ConstraintDelta& c) {
        return pairText(c.getOldConstraint(), c.getNewConstraint());
    };
    describeGroup(text, "checks", d.getExtraCheckConstraints(), d.getAbsentCheckConstraints(),
                  d.getEquivalentCheckConstraints(), d.getCheckConstraintDeltas(), constraintPair);
    describeGroup(text, "uniques", d.getExtraUniqueKeys(), d.getAbsentUniqueKeys(), d.getEquivalentUniqueKeys(),
                  d.getUniqueKeyDeltas(), constraintPair);
    describeGroup(text, "foreigns", d.getExtraForeignKeys(), d.getAbsentForeignKeys(), d.getEquivalentForeignKeys(),
                  d.getForeignKeyDeltas(), constraintPair);
    describeGroup(text, "triggers", d.getExtraTriggers(), d.getAbsentTriggers(), d.getEquivalentTriggers(),
                  d.getTriggerDeltas(), [](const auto& c) { return pairText(c.getOld(), c.getNew()); });
    describeGroup(text, "lobs", d.getExtraLOBStorages(), d.getAbsentLOBStorages(), d.getEquivalentLOBStorages(),
                  d.getLOBStorageDeltas(), [](const auto& c) { return pairText(c.getOld(), c.getNew()); });
    return text;
}

// Null is tested first because it means that the setting was not compared, which must stay
// distinct from compared and equal.
char flagLetter(const bdt::Boolean& flag)
{
    return flag.isNull() ? '-' : (flag.isTrue() ? 'T' : 'F');
}

// One letter per flag (T true, F false, - null) in the order: table type, scope, preserved, organisation,
// column order, row dependencies; then the primary key columns state.
std::string describeFlags(const TableDelta& d)
{
    // The braces list single characters, which makes a text of six letters. In "FF-FFF" the third
    // letter is the preserved flag, which stays null for two tables that are not temporary.
    std::string text{flagLetter(d.getTableTypeDiffers()),   flagLetter(d.getTableScopeDiffers()),
                     flagLetter(d.getPreservedDiffers()),   flagLetter(d.getOrganizationTypeDiffers()),
                     flagLetter(d.getColumnOrderDiffers()), flagLetter(d.getRowDependenciesDiffers())};
    // The state is written as its number: -1 not compared, 0 equal, 1 a primary key in the new
    // table alone, 2 one in the old table alone.
    return text + " pk=" + std::to_string(static_cast<int>(d.getPrimaryKeyColumnsState()));
}

// Builds the constraint directly instead of through ModelBuilder::check, because the cases for
// generated names need constructor flags that the builder call does not take here.
void generatedCheck(schema::Table& table, const wchar_t* name, const std::wstring& condition)
{
    auto check =
        std::make_unique<schema::CheckConstraint>(Identifier(name), true, true, 0, true, false, false, condition);
    table.addCheckConstraint(check.get());
    // Ownership is given up after the table has accepted the raw pointer; if the call before
    // throws, the unique_ptr still frees the constraint.
    check.release();
}

void addLob(schema::Table& table, const wchar_t* column)
{
    auto storage = std::make_unique<schema::LOBStorage>();
    storage->setColumnName(column);
    // The chunk size is the same for each storage made here, so two storages of the same column
    // are equal even with the chunk size option on.
    storage->setChunk(8192);
    table.addLOBStorage(storage);
}

/// The common options of the pairing cases: every child kind compared, each under "ALL".
CompareOptions pairingOptions()
{
    CompareOptions options;
    // Needed by each case that expects a delta despite equal children: the differing comments set
    // by Models::tables count through this option.
    options.setTableComments(true);
    options.setTableColumnOrder(true);
    options.setTablePrimaryKeyColumns(true);
    options.setTableRowDependencies(true);
    options.setColumnInclude(true);
    options.setColumnName(true);
    // Mode 2 takes every index, while mode 1 leaves out an index on a column that the other table
    // lacks; two cases below show the same tables under both.
    options.setIndexTableIndexes(2);
    options.setIndexIndexColumns(true);
    options.setCheckInclude(2);
    options.setCheckSearchCondition(true);
    options.setUniqueKeyInclude(2);
    options.setUniqueKeyConstraintType(true);
    options.setForeignKeyInclude(2);
    options.setTriggerTableTriggers(true);
    options.setLobStorageInclude(true);
    options.setLobStorageChunkSize(true);
    return options;
}

// The working state of one pairing case. A build function fills it, and the test then copies
// compareOptions into options and compares the two tables, so a build function may still change
// any of the options.
struct Models {
    ModelBuilder work;
    ModelBuilder ref;
    schema::Table* oldTable = nullptr;
    schema::Table* newTable = nullptr;
    CompareOptions compareOptions = pairingOptions();
    DeltaOptions options;

    // Has to run first in a build function, since it sets the two table pointers that the other
    // steps dereference.
    void tables(const testsupport::Columns& oldColumns, const testsupport::Columns& newColumns)
    {
        oldTable = &work.table(Identifier(L"A"), Identifier(L"T"), oldColumns);
        newTable = &ref.table(Identifier(L"A"), Identifier(L"T"), newColumns);
        // A comment difference keeps the delta alive when the children are all equal.
        oldTable->setComment(L"old");
        newTable->setComment(L"new");
    }
    // Records the rename under the qualified name of the old table, A.T, from the old column name
    // to the new one. The options take over the rename object.
    void renameColumn(const wchar_t* oldName, const wchar_t* newName)
    {
        auto renames = std::make_unique<delta::SchemaObjectRenames>();
        renames->addColumnRename(QualifiedName(Identifier(L"A"), Identifier(L"T")), Identifier(oldName),
                                 Identifier(newName));
        options.setRenames(std::move(renames));
    }
};

struct PairingCase {
    const char* name;
    std::function<void(Models&)> build;
    /// "null" for an equivalent pair.
    std::string lists;
    /// Empty when the flags are not looked at.
    std::string flags;
};

void PrintTo(const PairingCase& param, std::ostream* out)
{
    *out << param.name;
}

class TablePairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(TablePairingTest, listsAndFlagsFollowThePairing)
{
    const PairingCase& param = GetParam();
    Models models;
    param.build(models);
    // Copied after the build step so that options changed by the case, such as another index mode,
    // take effect.
    models.options.setCompareOptions(models.compareOptions);
    const auto result = TableDelta::compare(models.oldTable, models.newTable, models.options);
    if (param.lists == "null") {
        EXPECT_FALSE(result);
        // Leaves before the checks below, which dereference the result.
        return;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(describeLists(*result), param.lists);
    if (!param.flags.empty()) {
        EXPECT_EQ(describeFlags(*result), param.flags);
    }
}

// Children are paired by definition first, and those left over by name; the cases cover both
// steps, the options that limit which children take part, and the flags. An expected "null" needs
// equal comments as well.
const PairingCase kPairingCases[] = {
    {"equalTablesGiveNull",
     [](Models& m) {
         m.tables({L"A", L"B"}, {L"A", L"B"});
         // Undoes the comment difference made by tables(), which would otherwise yield a delta for
         // two equal tables.
         m.newTable->setComment(L"old");
         m.work.primaryKey(*m.oldTable, Identifier(L"PK"), {L"A"});
         m.ref.primaryKey(*m.newTable, Identifier(L"PK"), {L"A"});
         m.work.index(*m.oldTable, Identifier(L"IX"), {L"B"});
         m.ref.index(*m.newTable, Identifier(L"IX"), {L"B"});
         m.work.check(*m.oldTable, Identifier(L"CK"), L"A > 0");
         // Written without blanks and in lower case to show that conditions are compared by
         // content: a>0 equals A > 0.
         m.ref.check(*m.newTable, Identifier(L"CK"), L"a>0");
     },
     "null", ""},
    {"generatedCheckPairsByConditionDespiteANewName",
     [](Models& m) {
         m.tables({L"A"}, {L"A"});
         generatedCheck(*m.oldTable, L"SYS_C001", L"A > 0");
         generatedCheck(*m.newTable, L"SYS_C777", L"a>0");
         // Generated and without a partner by condition: never paired by name.
         generatedCheck(*m.oldTable, L"SYS_C002", L"A < 9");
         generatedCheck(*m.newTable, L"SYS_C002", L"A < 8");
     },
     "columns: =A; checks: +SYS_C002 -SYS_C002 =SYS_C001/SYS_C777", ""},
    {"equalConditionsPairInTurnAndTheRestByName",
     [](Models& m) {
         m.tables({L"A", L"B"}, {L"A", L"B"});
         // O1 and O2 share one condition with C1 and C2. They pair in turn, the first old with the
         // first new and the second with the second, not both with C1.
         m.work.check(*m.oldTable, Identifier(L"O1"), L"A > 0");
         m.work.check(*m.oldTable, Identifier(L"O2"), L"A > 0");
         m.work.check(*m.oldTable, Identifier(L"N3"), L"B < 0");
         m.ref.check(*m.newTable, Identifier(L"C1"), L"A > 0");
         m.ref.check(*m.newTable, Identifier(L"C2"), L"A > 0");
         // B > 0 finds no partner by condition, as the old N3 says B < 0. The shared name then
         // pairs them, and the difference makes the entry ~N3.
         m.ref.check(*m.newTable, Identifier(L"N3"), L"B > 0");
     },
     "columns: =A =B; checks: =O1/C1 =O2/C2 ~N3", ""},
    {"indexPairsByDefinitionDespiteANewName",
     [](Models& m) {
         m.tables({L"A", L"B"}, {L"A", L"B"});
         m.work.index(*m.oldTable, Identifier(L"IX_OLD"), {L"A", L"B"});
         m.ref.index(*m.newTable, Identifier(L"IX_NEW"), {L"A", L"B"});
         // No old index covers B alone and no old index is named IX_B, so it is extra.
         m.ref.index(*m.newTable, Identifier(L"IX_B"), {L"B"});
     },
     "columns: =A =B; indexes: +IX_B =IX_OLD/IX_NEW", ""},
    {"primaryKeyPairsWithAnIdenticalUniqueKey",
     [](Models& m) {
         m.tables({L"A", L"B"}, {L"A", L"B"});
         m.work.primaryKey(*m.oldTable, Identifier(L"PK_T"), {L"A"});
         // A unique key on the same column as the old primary key becomes its partner, and the
         // differing constraint type makes the pair a change. The new table has no primary key,
         // hence pk=2.
         m.ref.uniqueKey(*m.newTable, Identifier(L"UK_T"), {L"A"});
     },
     "columns: =A =B; uniques: ~PK_T/UK_T", "FF-FFF pk=2"},
    {"unresolvedForeignKeysPairByTheirColumns",
     [](Models& m) {
         m.tables({L"A", L"B"}, {L"A", L"B"});
         // Without a referenced key the foreign keys have just their own columns to match on:
         // FK_OLD and FK_NEW both use A and B and pair despite their names.
         m.work.foreignKey(*m.oldTable, Identifier(L"FK_OLD"), {L"A", L"B"}, nullptr);
         m.ref.foreignKey(*m.newTable, Identifier(L"FK_NEW"), {L"A", L"B"}, nullptr);
         m.ref.foreignKey(*m.newTable, Identifier(L"FK_B"), {L"B"}, nullptr);
     },
     "columns: =A =B; foreigns: +FK_B =FK_OLD/FK_NEW", ""},
    {"someLeavesOutAnIndexOnAColumnTheOtherTableLacks",
     [](Models& m) {
         m.tables({L"A", L"GONE"}, {L"A"});
         m.compareOptions.setIndexTableIndexes(1);
         // The new table has no column GONE, so mode 1 passes over this index; IX_A uses a column
         // both tables have and is reported absent.
         m.work.index(*m.oldTable, Identifier(L"IX_GONE"), {L"GONE"});
         m.work.index(*m.oldTable, Identifier(L"IX_A"), {L"A"});
     },
     "columns: -GONE =A; indexes: -IX_A", ""},
    {"allTakesEveryIndex",
     [](Models& m) {
         m.tables({L"A", L"GONE"}, {L"A"});
         // Added before IX_A, yet listed after it: the expected text has the absent indexes in
         // name order.
         m.work.index(*m.oldTable, Identifier(L"IX_GONE"), {L"GONE"});
         m.work.index(*m.oldTable, Identifier(L"IX_A"), {L"A"});
     },
     "columns: -GONE =A; indexes: -IX_A -IX_GONE", ""},
    {"renamedColumnPairsAndKeepsTheOrder",
     [](Models& m) {
         m.tables({L"A", L"B"}, {L"A", L"NEWB"});
         // The rename makes B and NEWB partners, so neither is extra or absent. Their names still
         // differ, hence ~B/NEWB, and with both in second place the order flag stays false. The
         // index on the renamed column comes out equal.
         m.renameColumn(L"B", L"NEWB");
         m.work.index(*m.oldTable, Identifier(L"IX"), {L"B"});
         m.ref.index(*m.newTable, Identifier(L"IX"), {L"NEWB"});
         m.work.check(*m.oldTable, Identifier(L"CK"), L"B > 0").addColumn(L"B");
         // The renames apply to a condition only through its columns.
         m.ref.check(*m.newTable, Identifier(L"CK2"), L"NEWB > 0").addColumn(L"NEWB");
         m.ref.tableTrigger(*m.newTable, Identifier(L"TRG"));
         m.work.tableTrigger(*m.oldTable, Identifier(L"TRG"));
     },
     "columns: =A ~B/NEWB; indexes: =IX; checks: =CK/CK2; triggers: =TRG", "FF-FFF pk=0"},
    {"swappedColumnsSetTheOrderFlag",
     [](Models& m) {
         // Both columns are equal in themselves; the swap shows up in the fifth flag alone.
         m.tables({L"A", L"B"}, {L"B", L"A"});
     },
     "columns: =A =B", "FF-FTF pk=0"},
    {"columnsOutOfNameOrderListInNameOrder",
     [](Models& m) {
         // Neither table lists its columns alphabetically, yet A, B and C must be paired, D found
         // absent and E found extra, with each list in name order.
         m.tables({L"C", L"A", L"D", L"B"}, {L"C", L"A", L"B", L"E"});
     },
     "columns: +E -D =A =B =C", ""},
    {"sameUnorderedColumnsPairByName",
     [](Models& m) {
         m.tables({L"C", L"A", L"B"}, {L"C", L"A", L"B"});
     },
     "columns: =A =B =C", "FF-FFF pk=0"},
    {"repeatedColumnNameCountsOnce",
     [](Models& m) {
         // The second A must neither be listed again nor be taken for an extra or absent column.
         m.tables({L"A", L"B", L"A"}, {L"A", L"B", L"A"});
     },
     "columns: =A =B", ""},
    {"appendedColumnKeepsTheOrder",
     [](Models& m) {
         // A new column at the end leaves the shared columns A and B in place, so the order flag
         // stays false.
         m.tables({L"A", L"B"}, {L"A", L"B", L"C"});
     },
     "columns: +C =A =B", "FF-FFF pk=0"},
    {"missingColumnSetsTheOrderFlag",
     [](Models& m) {
         // Unlike an appended column, a missing one sets the order flag, even though it was the
         // last.
         m.tables({L"A", L"B", L"C"}, {L"A", L"B"});
     },
     "columns: -C =A =B", "FF-FTF pk=0"},
    {"lobStorageOfAnAbsentColumnIsLeftOut",
     [](Models& m) {
         m.tables({L"A", L"DOC"}, {L"A", L"TEXT"});
         // DOC and TEXT each exist in one table only, and the column entries already tell that.
         // Their storages are therefore not listed; those of A are compared and equal.
         addLob(*m.oldTable, L"DOC");
         addLob(*m.newTable, L"TEXT");
         addLob(*m.oldTable, L"A");
         addLob(*m.newTable, L"A");
     },
     "columns: +TEXT -DOC =A; lobs: =A", ""},
    {"lobStoragesAllComparedWithoutColumns",
     [](Models& m) {
         m.tables({L"A", L"DOC"}, {L"A", L"TEXT"});
         // With columns out of the comparison no column entry stands for DOC or TEXT, so their
         // storages are reported themselves.
         m.compareOptions.setColumnInclude(false);
         m.compareOptions.setIndexTableIndexes(1);
         addLob(*m.oldTable, L"DOC");
         addLob(*m.newTable, L"TEXT");
         // Mode 1 still checks whether the other table has the column although columns are not
         // compared: IX_DOC is left out and IX_A stays.
         m.work.index(*m.oldTable, Identifier(L"IX_DOC"), {L"DOC"});
         m.work.index(*m.oldTable, Identifier(L"IX_A"), {L"A"});
     },
     "indexes: -IX_A; lobs: +TEXT -DOC", ""},
    {"objectTableAgainstARelationalOneComparesNoChildren",
     [](Models& m) {
         m.tables({L"A"}, {L"B"});
         // The kind of table differs, so the comparison stops at the type and scope flags. The
         // other column, the index and the row dependencies give no entry, and the primary key
         // state stays at -1.
         m.newTable->setTableType(new schema::ObjectTable());
         m.newTable->setRowDependencies(true);
         m.ref.index(*m.newTable, Identifier(L"IX"), {L"B"});
     },
     "", "TF---- pk=-1"},
    {"temporaryAgainstAHeapTableComparesNoOrganisation",
     [](Models& m) {
         m.tables({L"A"}, {L"A"});
         // Preserved rows and row dependencies are set on the new side to show that they stay null
         // when one table is temporary and the other is not. The scope flag is true, and the
         // columns are still compared.
         m.newTable->setPreserveRows(true);
         m.newTable->setOrganization(new schema::TableOrgTemp());
         m.newTable->setRowDependencies(true);
     },
     "columns: =A", "FT--F- pk=0"},
    {"secondOldIndexOfOneDefinitionIsAbsent",
     [](Models& m) {
         m.tables({L"A"}, {L"A"});
         m.work.index(*m.oldTable, Identifier(L"IX1"), {L"A"});
         // IX1 has already taken the single new index with this definition, and the new table has
         // nothing named IX2, so this one is absent.
         m.work.index(*m.oldTable, Identifier(L"IX2"), {L"A"});
         m.ref.index(*m.newTable, Identifier(L"IX1"), {L"A"});
     },
     "columns: =A; indexes: -IX2 =IX1", ""},
    {"secondOldIndexOfOneDefinitionPairsByName",
     [](Models& m) {
         m.tables({L"A", L"B"}, {L"A", L"B"});
         m.work.index(*m.oldTable, Identifier(L"IX1"), {L"A"});
         m.work.index(*m.oldTable, Identifier(L"IX2"), {L"A"});
         m.ref.index(*m.newTable, Identifier(L"IX1"), {L"A"});
         // The old IX2 has the same definition as IX1 and loses that match to it. The name then
         // pairs it with this index, and the extra column B makes the pair a change.
         m.ref.index(*m.newTable, Identifier(L"IX2"), {L"A", L"B"});
     },
     "columns: =A =B; indexes: =IX1 ~IX2", ""},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TablePairingTest, ::testing::ValuesIn(kPairingCases),
                         [](const ::testing::TestParamInfo<PairingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TableMatchKeys, unresolvedForeignKeyHasEmptyNamesAndOneQuoteFewerThanColumns)
{
    ModelBuilder work;
    auto& table = work.table(Identifier(L"A"), Identifier(L"T"), {L"A", L"B", L"C"});
    const auto& key = work.foreignKey(table, Identifier(L"FK"), {L"A", L"B", L"C"}, nullptr);
    // Each own column is followed by a quote, and one more quote ends the list. Then come an empty
    // owner and an empty table, each with its quote, and three empty column names joined by two
    // quotes. That makes 1 + 1 + 1 + 1 + 2 = 6 quotes after C.
    EXPECT_EQ(delta::foreignKeyMatchKey(key, nullptr, nullptr), L"A\"B\"C\"\"\"\"\"\"");
    auto& parent = work.table(Identifier(L"A"), Identifier(L"P"), {L"X", L"Y"});
    auto& referenced = work.primaryKey(parent, Identifier(L"PK"), {L"X", L"Y"});
    const auto& resolved = work.foreignKey(table, Identifier(L"FK2"), {L"A", L"B"}, &referenced);
    // The resolved key fills the same places: own columns A and B, the closing quote, owner A,
    // table P, and the referenced columns X and Y without a quote at the end.
    EXPECT_EQ(delta::foreignKeyMatchKey(resolved, nullptr, nullptr), L"A\"B\"\"A\"P\"X\"Y");
}

// Writer goldens: level 1, two blanks per level, without text details.
class TableWriterTest : public ::testing::Test {
protected:
    // Both tables get the same columns; owner and name of the new one are free, so a test can make
    // the name itself the difference.
    void tables(const wchar_t* newOwner, const wchar_t* newName, const testsupport::Columns& columns)
    {
        oldTable = &work.table(Identifier(L"A"), Identifier(L"T"), columns);
        newTable = &ref.table(Identifier(newOwner), Identifier(newName), columns);
    }
    // Gives a delta to tables that are otherwise equal. It needs the table pointers and so has to
    // follow tables().
    void differingComments()
    {
        compareOptions.setTableComments(true);
        oldTable->setComment(L"old");
        newTable->setComment(L"new");
    }
    // Copies the options on each call, so changes between two calls count, and appends to the
    // shared stream, so one golden file can hold several elements. A failed assertion ends this
    // helper but not the calling test, which still goes on to its golden comparison.
    void write(const schema::Table& oldObj, const schema::Table& newObj)
    {
        options.setCompareOptions(compareOptions);
        const auto result = TableDelta::compare(&oldObj, &newObj, options);
        ASSERT_TRUE(result);
        result->writeXml(out, 1, 2, &options, false);
    }

    ModelBuilder work;
    ModelBuilder ref;
    schema::Table* oldTable = nullptr;
    schema::Table* newTable = nullptr;
    CompareOptions compareOptions;
    DeltaOptions options;
    std::wostringstream out;
};

TEST_F(TableWriterTest, commentOnlyWritesEmptyListsForGroupsWithEquivalents)
{
    tables(L"A", L"T", {L"A", L"B"});
    differingComments();
    compareOptions.setColumnInclude(true);
    compareOptions.setUniqueKeyInclude(2);
    // Checks and LOB storages are compared although neither table has any, in contrast to the
    // columns and the primary key, which have equal partners.
    compareOptions.setCheckInclude(2);
    compareOptions.setLobStorageInclude(true);
    work.primaryKey(*oldTable, Identifier(L"PK_T"), {L"A"});
    ref.primaryKey(*newTable, Identifier(L"PK_T"), {L"A"});
    write(*oldTable, *newTable);
    delta::testing::expectGolden(out, "tables/table-comment-only.xml");
}

TEST_F(TableWriterTest, oneDifferingIndexListsItemsBeforeTheIndexDelta)
{
    tables(L"A", L"T", {L"A", L"B"});
    compareOptions.setColumnInclude(true);
    compareOptions.setIndexTableIndexes(2);
    compareOptions.setIndexUniqueness(true);
    work.index(*oldTable, Identifier(L"IX_A"), {L"A"});
    ref.index(*newTable, Identifier(L"IX_A"), {L"A"});
    work.index(*oldTable, Identifier(L"IX_B"), {L"B"});
    // Unique in the new table only, which is the difference the uniqueness option turns into an
    // index delta; IX_A stays equal.
    ref.index(*newTable, Identifier(L"IX_B"), {L"B"}, schema::Index::kNormal, true);
    work.index(*oldTable, Identifier(L"IX_OLD"), {L"A", L"B"});
    // Shares neither its name nor its column order with IX_OLD, so there is nothing to pair the
    // two by.
    ref.index(*newTable, Identifier(L"IX_NEW"), {L"B", L"A"});
    write(*oldTable, *newTable);
    delta::testing::expectGolden(out, "tables/table-one-index-differs.xml");
}

TEST_F(TableWriterTest, equalLobStoragesWriteAnEmptyListElement)
{
    tables(L"A", L"T", {L"A", L"DOC"});
    differingComments();
    compareOptions.setColumnInclude(true);
    compareOptions.setLobStorageInclude(true);
    compareOptions.setLobStorageChunkSize(true);
    addLob(*oldTable, L"DOC");
    addLob(*newTable, L"DOC");
    write(*oldTable, *newTable);
    delta::testing::expectGolden(out, "tables/table-lob-equal.xml");
}

TEST_F(TableWriterTest, primaryKeyColumnsRowFollowsItsState)
{
    compareOptions.setTableName(true);
    // States -1 (not compared), 0 (equal keys) and 1 (only the new table has one).
    for (const int state : {-1, 0, 1}) {
        // Each round needs models of its own, because a primary key added for one state would
        // still be there in the next. The stream lives in the fixture and collects the three
        // elements in order.
        ModelBuilder oldModel;
        ModelBuilder newModel;
        auto& oldObj = oldModel.table(Identifier(L"A"), Identifier(L"T"), {L"A", L"B"});
        // The other table name keeps the delta alive in rounds -1 and 0, where the primary keys
        // give no difference.
        auto& newObj = newModel.table(Identifier(L"A"), Identifier(L"T2"), {L"A", L"B"});
        compareOptions.setTablePrimaryKeyColumns(state != -1);
        // State 0 gives both tables the key, state 1 the new table alone, and state -1 neither,
        // with the option off.
        if (state == 0)
            oldModel.primaryKey(oldObj, Identifier(L"PK"), {L"A", L"B"});
        if (state >= 0)
            newModel.primaryKey(newObj, Identifier(L"PK"), {L"A", L"B"});
        write(oldObj, newObj);
    }
    delta::testing::expectGolden(out, "tables/table-primary-key-states.xml");
}

// Owner and name both differ but their option is off. The row dependencies supply the difference
// without which there would be no delta to write.
TEST_F(TableWriterTest, namesNotComparedStillWriteOwnerAndNameRowsWithoutState)
{
    tables(L"B", L"T2", {L"A"});
    compareOptions.setTableRowDependencies(true);
    newTable->setRowDependencies(true);
    write(*oldTable, *newTable);
    delta::testing::expectGolden(out, "tables/table-name-off.xml");
}

TEST_F(TableWriterTest, equalGrantsWriteAnEmptyElementOnlyWhenThereAreGrants)
{
    tables(L"A", L"T", {L"A"});
    differingComments();
    compareOptions.setTableGrants(true, false);
    write(*oldTable, *newTable);
    // A second pair of tables with equal grants. Its element follows that of the pair without
    // grants in the same stream, so the golden file shows both outcomes side by side.
    auto& oldGranted = work.table(Identifier(L"A"), Identifier(L"G"), {L"A"});
    auto& newGranted = ref.table(Identifier(L"A"), Identifier(L"G"), {L"A"});
    oldGranted.setComment(L"old");
    newGranted.setComment(L"new");
    ModelBuilder::grant(oldGranted.getGrants(), Identifier(L"A"), Identifier(L"Z"), L"SELECT");
    ModelBuilder::grant(newGranted.getGrants(), Identifier(L"A"), Identifier(L"Z"), L"SELECT");
    write(oldGranted, newGranted);
    delta::testing::expectGolden(out, "tables/table-grants-equal.xml");
}

TEST_F(TableWriterTest, ownerMappedToTheOldOneGetsNoNewOwner)
{
    tables(L"B", L"T", {L"A"});
    differingComments();
    compareOptions.setTableName(true);
    // Declares old owner A and new owner B to be counterparts. It must be in place before write()
    // compares, and the comment difference is needed because the mapped owners no longer count as
    // one.
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    write(*oldTable, *newTable);
    delta::testing::expectGolden(out, "tables/table-mapped-owner.xml");
}

} // namespace
} // namespace table_delta_test
