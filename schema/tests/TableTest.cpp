/*
 * Checks the table as the holder of its columns, constraints, keys, indexes, triggers, LOB
 * storages and grants. Tests add components in an unsorted order, read them back through lists,
 * lookups and visitor walks, and then clone or destroy the table to see which links survive.
 * Ownership differs by component: columns and constraints pass to the table, while indexes and
 * triggers stay with the test and are only linked. Constraints and indexes are sorted on reading,
 * and one test lets several threads make that first read together.
 */
#include "schema/Table.h"
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjGrants.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/RelationalTable.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgHeap.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/tests/RecordingVisitor.h"
#include "schema/tests/TableBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using namespace test;

// Works for any container of pointers whose elements have getName. For indexes this is the bare
// name without the owner.
template <typename Container> std::vector<std::wstring> namesOf(const Container& container)
{
    std::vector<std::wstring> names;
    for (const auto* element : container)
        names.push_back(element->getName().toString());
    return names;
}

// Turns a failure into text that can be compared whole. If nothing is thrown, the marker text is
// returned, so a missing exception also fails the comparison.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

/// Records the names of the components that the table's walks visit.
class NameVisitor : public RecordingVisitor {
public:
    // All walks append to this one list, so it records the order of the walks as well as the order
    // within each.
    std::vector<std::wstring> visited;

    void visitTableColumn(TableColumn& column) override { visited.push_back(column.getName().toString()); }
    // A LOB storage is identified by its column, which may be a path such as B.M.
    void visitLOBStorage(LOBStorage& storage) override { visited.push_back(storage.getColumnNameText()); }
    void visitNotNullConstraint(NotNullConstraint& c) override { visited.push_back(c.getName().toString()); }
    void visitCheckConstraint(CheckConstraint& c) override { visited.push_back(c.getName().toString()); }
    void visitPrimaryKey(PrimaryKey& key) override { visited.push_back(key.getName().toString()); }
    void visitUniqueKey(UniqueKey& key) override { visited.push_back(key.getName().toString()); }
    void visitForeignKey(ForeignKey& key) override { visited.push_back(key.getName().toString()); }
    // Indexes and triggers are recorded with their owner, since two of them may differ only in
    // that; the text is quoted, unlike the plain names above.
    void visitIndex(Index& index) override { visited.push_back(index.getQualifiedName().toString()); }
    void visitTrigger(Trigger& trigger) override { visited.push_back(trigger.getQualifiedName().toString()); }
};

TEST(TableTest, newTableIsEmptyAndPersistent)
{
    auto table = Table::create();
    EXPECT_EQ(table->getObjectType(), objtype::kTable);
    EXPECT_EQ(table->getDuration(), 0);
    EXPECT_STREQ(table->getDurationText(), L"PERSISTENT");
    // A persistent table reports true here, although no one has set the flag.
    EXPECT_TRUE(table->isPreserveRows());
    EXPECT_EQ(table->getTableType(), 0);
    // Without a table type object the code is 0 and the name UNKNOWN. RelationalTable also has
    // code 0, so only the name tells the two states apart.
    EXPECT_STREQ(table->getTableTypeName(), L"UNKNOWN");
    EXPECT_EQ(table->getOrganizationType(), 0);
    EXPECT_STREQ(table->getOrganizationTypeName(), L"UNKNOWN");
    EXPECT_STREQ(table->getContainerTypeText(), L"TABLE");
    EXPECT_EQ(table->getColumnCount(), 0u);
    // Column IDs start at 1, so 0 means that there is no LONG column.
    EXPECT_EQ(table->getLongColumnID(), 0u);
    EXPECT_EQ(table->getPrimaryKey(), nullptr);
    EXPECT_TRUE(table->getLOBStorages().empty());
    EXPECT_TRUE(table->getNotNullConstraints().empty());
    EXPECT_TRUE(table->getCheckConstraints().empty());
    EXPECT_TRUE(table->getUniqueKeys().empty());
    EXPECT_TRUE(table->getForeignKeys().empty());
    EXPECT_TRUE(table->getIndexes(true).empty());
    EXPECT_TRUE(table->getTriggers().empty());
    // The grants are part of the table and refer back to it from the start.
    EXPECT_EQ(table->getGrants().getOwner(), table.get());

    RecordingVisitor visitor;
    table->accept(visitor);
    // Accepting a visitor reports only the table itself; components are reached through the
    // separate accept calls.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visitTable"});
}

TEST(TableTest, durationAndPreserveRowsFollowTheTemporaryFlags)
{
    // One setter call and the state of both getters after it. The steps of a case run on the same
    // table, so each builds on the one before.
    struct Step {
        bool setDuration;
        int value; // the duration, or the preserve-rows flag
        int duration;
        bool preserveRows;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The two setters affect each other. In the second case, setting preserve rows makes a
    // persistent table global temporary (1, true); duration 0 makes it persistent, which reads as
    // true; clearing the flag then makes it temporary again (1, false). Changing between durations
    // 1 and 2 keeps the flag, and the unknown duration 7 ends as 0.
    const std::vector<Case> cases = {
        {"preserve rows makes a global temporary table", {{false, 1, 1, true}}},
        {"persistent again clears preserve rows", {{false, 1, 1, true}, {true, 0, 0, true}, {false, 0, 1, false}}},
        {"local then global", {{true, 2, 2, false}, {true, 1, 1, false}}},
        {"duration keeps preserve rows", {{true, 1, 1, false}, {false, 1, 1, true}, {true, 2, 2, true}}},
        {"an unknown duration is persistent", {{true, 2, 2, false}, {true, 7, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = Table::create();
        for (const Step& step : c.steps) {
            // The value is a duration for one setter and a flag for the other, where any number
            // but 0 means true.
            if (step.setDuration)
                table->setDuration(step.value);
            else
                table->setPreserveRows(step.value != 0);
            EXPECT_EQ(table->getDuration(), step.duration);
            EXPECT_EQ(table->isPreserveRows(), step.preserveRows);
        }
    }
    auto table = Table::create();
    table->setDuration(2);
    EXPECT_STREQ(table->getDurationText(), L"LOCAL TEMPORARY");
    table->setDuration(1);
    EXPECT_STREQ(table->getDurationText(), L"GLOBAL TEMPORARY");
    // The container type is separate from the duration; a new table has the text TABLE.
    table->setContainerType(1);
    EXPECT_STREQ(table->getContainerTypeText(), L"MVIEW");
    table->setContainerType(2);
    EXPECT_STREQ(table->getContainerTypeText(), L"MVIEW PREBUILT");
}

// The scenario that capture and the snapshot reader produce: columns with a LONG RAW column, not-null
// constraints, keys, indexes of an object table, then a copy.
TEST(TableTest, tableScenarioFromBuildToCopy)
{
    auto table = makeTable(L"APP", L"T1");
    table->setTableType(new ObjectTable());
    addColumn(*table, L"ID");
    // LONG RAW counts as the table's LONG column. It is added second, so its ID is 2.
    addColumn(*table, L"DATA", datatype::kLongRaw);
    addColumn(*table, L"SYS_NC_OID$", datatype::kRaw);
    EXPECT_EQ(table->getLongColumnID(), 2u);
    EXPECT_EQ(table->getColumnID(L"DATA"), 2u);
    EXPECT_EQ(table->getColumn(L"ID")->getOwner(), table.get());

    // Adding the constraint links three objects: the column points to the constraint, and the
    // constraint to the table, from which it takes the qualified name.
    NotNullConstraint* first = addNotNull(*table, L"NN_ID", L"ID");
    EXPECT_EQ(table->getColumn(1u)->getNotNullConstraint(), first);
    EXPECT_EQ(first->getTable(), table.get());
    EXPECT_EQ(first->getTableQualifiedName(), QualifiedName(L"APP", L"T1"));

    auto second = notNull(L"NN_ID2", L"ID");
    // ID already has NN_ID and a column holds only one not-null constraint. The refused constraint
    // still belongs to the unique_ptr, so it is not leaked or deleted twice.
    EXPECT_EQ(messageOf([&] { table->addNotNullConstraint(second.get()); }),
              "ORVO-101: Attempt to add second not-null constraint \"NN_ID2\" to column \"ID\" in table "
              "\"APP\".\"T1\".  Existing not null constraint is \"NN_ID\"");
    auto missing = notNull(L"NN_X", L"NOPE");
    EXPECT_EQ(messageOf([&] { table->addNotNullConstraint(missing.get()); }),
              "TableImpl::addNotNullConstraint(): column \"NOPE\" not found in table \"APP\".\"T1\" for not null "
              "constraint \"NN_X\"");
    // Both refusals must leave the table as it was: one constraint in the list, the same one on
    // the column, and no table in the refused constraint.
    EXPECT_EQ(table->getNotNullConstraints().size(), 1u);
    EXPECT_EQ(table->getColumn(1u)->getNotNullConstraint(), first);
    EXPECT_EQ(second->getTable(), nullptr);

    // B goes in before A, so the expected A, B order can come only from sorting.
    addUniqueKey(*table, L"UK_B", {L"DATA"});
    addUniqueKey(*table, L"UK_A", {L"ID"});
    EXPECT_EQ(namesOf(table->getUniqueKeys()), (std::vector<std::wstring>{L"UK_A", L"UK_B"}));

    // Indexes keep their order until the first sorted read, which sorts them for good.
    auto indexB = makeIndex(L"APP", L"I_B", Index::kNormal, false, {L"DATA"});
    // A unique normal index on SYS_NC_OID$ alone, in an object table, is what getOidIndex looks
    // for below.
    auto oid = makeIndex(L"APP", L"I_OID", Index::kNormal, true, {L"SYS_NC_OID$"});
    auto indexA = makeIndex(L"APP", L"I_A", Index::kNormal, true, {L"ID"});
    table->addIndex(indexB.get());
    table->addIndex(oid.get());
    table->addIndex(indexA.get());
    EXPECT_EQ(namesOf(table->getIndexes(false)), (std::vector<std::wstring>{L"I_B", L"I_OID", L"I_A"}));
    EXPECT_EQ(namesOf(table->getIndexes(true)), (std::vector<std::wstring>{L"I_A", L"I_B", L"I_OID"}));
    EXPECT_EQ(namesOf(table->getIndexes(false)), (std::vector<std::wstring>{L"I_A", L"I_B", L"I_OID"}));
    EXPECT_EQ(oid->getTable(), table.get());
    EXPECT_EQ(table->getOidIndex(), oid.get());
    EXPECT_EQ(table->findIndex(QualifiedName(L"APP", L"I_A")), indexA.get());
    // The owner is part of the lookup, so a matching name alone finds nothing.
    EXPECT_EQ(table->findIndex(L"OTHER", L"I_A"), nullptr);

    auto pk = std::make_unique<PrimaryKey>(nullptr, Identifier(L"PK_T1"), false, 0, true, false, false);
    pk->addColumn(L"ID");
    // The key stores only the name of its index. Once the key is in the table, getSupportingIndex
    // finds the object among the table's indexes, so I_A has to be added for this to succeed.
    pk->setSupportingIndex(QualifiedName(L"APP", L"I_A"));
    table->setPrimaryKey(pk.get());
    PrimaryKey* key = pk.release();
    EXPECT_EQ(key->getSupportingIndex(), indexA.get());
    EXPECT_EQ(table->findConstraint(L"PK_T1"), key);
    // One lookup covers the different kinds of constraint, here a primary key and a not-null
    // constraint.
    EXPECT_EQ(table->findConstraint(L"NN_ID"), first);

    auto copy = table->clone();
    const TableColumn* copiedId = copy->getColumn(1u);
    ASSERT_NE(copiedId->getNotNullConstraint(), nullptr);
    EXPECT_NE(copiedId->getNotNullConstraint(), first);
    // The column's pointer and the constraint list of the copy must lead to the same new object. A
    // pointer copied from the source would dangle once the source is deleted.
    EXPECT_EQ(copiedId->getNotNullConstraint(), copy->findNotNullConstraint(L"NN_ID"));
    EXPECT_EQ(copiedId->getNotNullConstraint()->getTable(), copy.get());
    for (unsigned id = 1; id <= copy->getColumnCount(); ++id)
        EXPECT_EQ(copy->getColumn(id)->getOwner(), copy.get());
    // The LONG column must be known in the copy as well, not just in a table filled through
    // addColumn by the test.
    EXPECT_EQ(copy->getLongColumnID(), 2u);
    EXPECT_EQ(copy->getTableType(), 1);
    // The type object is cloned too, because each table owns its own.
    EXPECT_NE(copy->getTableTypeObject(), table->getTableTypeObject());
    EXPECT_EQ(namesOf(copy->getUniqueKeys()), (std::vector<std::wstring>{L"UK_A", L"UK_B"}));
    ASSERT_NE(copy->getPrimaryKey(), nullptr);
    EXPECT_NE(copy->getPrimaryKey(), key);
    // The source has three indexes and the copy has none. Indexes belong to their owner outside
    // the table, so the copy has no OID index either.
    EXPECT_TRUE(copy->getIndexes(true).empty());
    EXPECT_TRUE(copy->getForeignKeys().empty());
    EXPECT_TRUE(copy->getTriggers().empty());
    EXPECT_EQ(copy->getOidIndex(), nullptr);

    // The source goes first: its indexes are detached, the copy keeps everything of its own.
    table.reset();
    // The index outlives the table, so the table has to clear the link when it is destroyed.
    EXPECT_EQ(oid->getTable(), nullptr);
    EXPECT_EQ(copy->getColumn(1u)->getNotNullConstraint()->getName(), Identifier(L"NN_ID"));
    EXPECT_EQ(copy->getColumn(L"DATA")->getDataTypeCode(), datatype::kLongRaw);
}

TEST(TableTest, oidIndexOnlyForObjectTablesAndOnlyTheUniqueNormalSingleColumnOne)
{
    auto table = makeTable(L"APP", L"T");
    // Each of the first four indexes misses one condition: the type, the uniqueness, the single
    // column, or the plain column name, where I4 names a path below it.
    auto wrongType = makeIndex(L"APP", L"I1", Index::kBitmap, true, {L"SYS_NC_OID$"});
    auto notUnique = makeIndex(L"APP", L"I2", Index::kNormal, false, {L"SYS_NC_OID$"});
    auto twoColumns = makeIndex(L"APP", L"I3", Index::kNormal, true, {L"SYS_NC_OID$", L"X"});
    auto member = makeIndex(L"APP", L"I4", Index::kNormal, true, {L"\"SYS_NC_OID$\".\"A\""});
    auto oid = makeIndex(L"APP", L"I5", Index::kNormal, true, {L"SYS_NC_OID$"});
    // The right index is added last and also sorts last by name, so a lookup that is too lenient
    // returns one of the others.
    for (Index* index : {wrongType.get(), notUnique.get(), twoColumns.get(), member.get(), oid.get()})
        table->addIndex(index);

    // The indexes alone are not enough: without a table type, and with a relational one, there is
    // no OID index. Only the change to an object table below makes I5 the answer.
    EXPECT_EQ(table->getOidIndex(), nullptr);
    table->setTableType(new RelationalTable());
    EXPECT_EQ(table->getOidIndex(), nullptr);
    table->setTableType(new ObjectTable());
    EXPECT_EQ(table->getOidIndex(), oid.get());
}

TEST(TableTest, indexesAreAttachedDetachedAndLobIndexesRefused)
{
    auto table = makeTable(L"APP", L"T");
    auto lob = makeIndex(L"APP", L"SYS_IL01", Index::kLob, true, {});
    // The refusal has to come before any linking, so the index keeps no table and the list stays
    // empty.
    EXPECT_EQ(messageOf([&] { table->addIndex(lob.get()); }),
              "TableImpl::addIndex(): index \"SYS_IL01\" is a LOB index and may not be added directly to table "
              "\"APP\".\"T\"");
    EXPECT_EQ(lob->getTable(), nullptr);
    EXPECT_TRUE(table->getIndexes(false).empty());

    auto a = makeIndex(L"APP", L"A", Index::kNormal, false, {L"X"});
    auto b = makeIndex(L"APP", L"B", Index::kNormal, false, {L"Y", L"X"});
    auto other = makeIndex(L"APP", L"C", Index::kNormal, false, {L"Z"});
    // Adding null is accepted and changes nothing.
    table->addIndex(nullptr);
    table->addIndex(a.get());
    table->addIndex(b.get());
    EXPECT_FALSE(table->removeIndex(nullptr));
    // An index that was never added gives false, as null does.
    EXPECT_FALSE(table->removeIndex(other.get()));

    // findIndexByColumns: same column count; the order counts only when asked.
    EXPECT_EQ(table->findIndexByColumns(other->getColumns(), false), nullptr);
    // This index is never added to the table; only its column list serves as the search key. X, Y
    // matches the Y, X of index B when order is ignored, and nothing when it counts.
    auto xy = makeIndex(L"APP", L"XY", Index::kNormal, false, {L"X", L"Y"});
    EXPECT_EQ(table->findIndexByColumns(xy->getColumns(), false), b.get());
    EXPECT_EQ(table->findIndexByColumns(xy->getColumns(), true), nullptr);

    // Removing only unlinks the index. It still belongs to the test, so it can be asked for its
    // table afterwards.
    EXPECT_TRUE(table->removeIndex(a.get()));
    EXPECT_EQ(a->getTable(), nullptr);
    EXPECT_EQ(namesOf(table->getIndexes(false)), std::vector<std::wstring>{L"B"});

    // An index deleted by its schema leaves the table's list.
    b.reset();
    EXPECT_TRUE(table->getIndexes(true).empty());
}

TEST(TableTest, columnLookupsAndCommentsFailWithTheirMessages)
{
    auto table = makeTable(L"APP", L"T");
    addColumn(*table, L"A");
    // The comment is stored on the column found by name; a name without a column raises an error.
    table->setColumnComment(L"A", L"the a");
    EXPECT_EQ(table->getColumn(L"A")->getComment(), L"the a");
    EXPECT_EQ(messageOf([&] { table->setColumnComment(L"B", L"x"); }),
              "Could not find column \"B\" in table \"APP\".\"T\"");

    // Reading through a const reference selects the const form of getColumn, which reports a
    // missing column by throwing.
    const Table& view = *table;
    EXPECT_THROW(view.getColumn(L"B"), std::range_error);
    EXPECT_EQ(messageOf([&] { view.getColumn(L"B"); }), "TableImpl::getColumn(): column not found!");
    // The table has one column, so the valid IDs begin and end at 1, and both 2 and 0 are out of
    // range.
    EXPECT_THROW(view.getColumn(2u), std::range_error);
    EXPECT_THROW(view.getColumn(0u), std::range_error);

    // A column placed at ID 3 leaves a hole at 2.
    auto column = std::make_unique<TableColumn>(table.get(), Identifier(L"C"), makeType(datatype::kBlob), true);
    // The ID has to be set before addColumn, which then uses it as the place instead of appending.
    column->setID(3);
    table->addColumn(column.get());
    column.release();
    // ID 2 is now below the highest ID but has no column, so the lookup must throw and not return
    // null. As range_error derives from runtime_error, this check accepts either.
    EXPECT_THROW(view.getColumn(2u), std::runtime_error);
    auto taken = std::make_unique<TableColumn>(table.get(), Identifier(L"D"), makeType(datatype::kBlob), true);
    taken->setID(3);
    // Place 3 is occupied. The refused column stays with its unique_ptr, which deletes it.
    EXPECT_THROW(table->addColumn(taken.get()), std::runtime_error);
    // Unlike getColumn, getColumnID does not throw for an unknown name but returns 0, which is no
    // valid ID.
    EXPECT_EQ(view.getColumnID(L"D"), 0u);
    EXPECT_EQ(view.getColumnName(3), Identifier(L"C"));
}

TEST(TableTest, walksVisitTheComponentsInSortedOrder)
{
    auto table = makeTable(L"APP", L"T");
    // Columns are the exception to the sorting: their order has meaning, so the walk must give B
    // before A.
    addColumn(*table, L"B");
    addColumn(*table, L"A");
    addNotNull(*table, L"NN_B", L"B");
    addNotNull(*table, L"NN_A", L"A");
    // The check and foreign key constraints are added in reverse, so a walk that does not sort
    // them is noticed.
    for (const wchar_t* name : {L"CK_2", L"CK_1"}) {
        auto check = std::make_unique<CheckConstraint>(Identifier(name), false, true, 0, true, false, false, L"A > 0");
        table->addCheckConstraint(check.get());
        check.release();
    }
    for (const wchar_t* name : {L"FK_2", L"FK_1"}) {
        auto fk = std::make_unique<ForeignKey>(nullptr, Identifier(name), false, true, 0, true, false, false, 0, 0, 0);
        table->addForeignKey(fk.get());
        // Releasing and checking in one expression works because the table already owns the key;
        // the key was built without a table and must have received it from addForeignKey.
        EXPECT_EQ(fk.release()->getTable(), table.get());
    }
    for (const wchar_t* column : {L"\"B\".\"M\"", L"B", L"A"}) {
        auto lob = std::make_unique<LOBStorage>();
        lob->setColumnName(column);
        // The table takes the storage out of the passed unique_ptr, which is null afterwards; no
        // release is needed here, unlike for constraints.
        table->addLOBStorage(lob);
        EXPECT_EQ(lob, nullptr);
    }
    auto i2 = makeIndex(L"B_OWNER", L"I", Index::kNormal, false, {L"A"});
    auto i1 = makeIndex(L"A_OWNER", L"Z", Index::kNormal, false, {L"B"});
    table->addIndex(i2.get());
    table->addIndex(i1.get());
    // As with indexes, the test owns the triggers. They are declared after the table and are
    // destroyed before it.
    std::unique_ptr<Trigger> t2(Trigger::create());
    t2->setQualifiedName(QualifiedName(L"APP", L"TRG_2"));
    std::unique_ptr<Trigger> t1(Trigger::create());
    t1->setQualifiedName(QualifiedName(L"APP", L"TRG_1"));
    table->addTrigger(t2.get());
    table->addTrigger(t1.get());
    table->addTrigger(nullptr);
    // The trigger was given no base object of its own, so this name comes from the table it was
    // added to.
    EXPECT_EQ(t1->getBaseObject(nullptr), QualifiedName(L"APP", L"T"));

    NameVisitor visitor;
    // The order of these calls decides the order of the groups in the expected list.
    table->acceptColumns(visitor);
    table->acceptLOBStorages(visitor);
    table->acceptNotNullConstraints(visitor);
    table->acceptCheckConstraints(visitor);
    table->acceptPrimaryKey(visitor);
    table->acceptForeignKeys(visitor);
    table->acceptIndexes(visitor);
    table->acceptTriggers(visitor);
    // Columns come first as B, A, then the LOB storages as A, B, B.M, then the constraints by
    // name, and last the indexes and triggers by qualified name. acceptPrimaryKey adds nothing,
    // because the table has no primary key.
    EXPECT_EQ(visitor.visited,
              (std::vector<std::wstring>{L"B", L"A", L"A", L"B", L"B.M", L"NN_A", L"NN_B", L"CK_1", L"CK_2", L"FK_1",
                                         L"FK_2", L"\"A_OWNER\".\"Z\"", L"\"B_OWNER\".\"I\"", L"\"APP\".\"TRG_1\"",
                                         L"\"APP\".\"TRG_2\""}));
    // The sorted list starts with CK_1 although it was added second, and in the same way FK_2 is
    // now the last foreign key.
    EXPECT_EQ(table->findCheckConstraint(L"CK_1"), table->getCheckConstraints().front());
    EXPECT_EQ(table->findConstraint(L"FK_2"), table->getForeignKeys().back());
    EXPECT_EQ(table->findConstraint(L"NONE"), nullptr);
}

TEST(TableTest, firstReadsOnSeveralThreadsAtOnceAllSeeTheSortedComponents)
{
    auto table = makeTable(L"APP", L"T");
    addColumn(*table, L"A");
    std::vector<std::wstring> expected;
    // Enough for the sorting to take a while, so that the readers meet in it.
    for (int index = 0; index < 20000; ++index)
        expected.push_back(L"CK_" + std::to_wstring(100000 + index));
    // Adding from the last name to the first leaves the list in reverse order. All the numbers
    // have six digits, 100000 to 119999, so comparing them as text gives the same order as
    // comparing them as numbers.
    for (auto name = expected.rbegin(); name != expected.rend(); ++name) {
        auto check = std::make_unique<CheckConstraint>(Identifier(*name), false, true, 0, true, false, false, L"A > 0");
        table->addCheckConstraint(check.get());
        check.release();
    }
    // The readers use only the const interface, yet the first read still has to sort the list, and
    // that is where the threads meet.
    const Table& shared = *table;
    // The four slots exist before a thread starts and the vector never grows, so each thread can
    // fill its own slot without a lock.
    std::vector<std::vector<std::wstring>> seen(4);
    // The count equals the number of readers, so none of them passes the latch until all four have
    // arrived.
    std::latch start(static_cast<std::ptrdiff_t>(seen.size()));
    std::vector<std::thread> readers;
    for (auto& names : seen)
        readers.emplace_back([&shared, &names, &start] {
            // Without this wait, the first thread could finish the sorting before the others had
            // even started.
            start.arrive_and_wait();
            names = namesOf(shared.getCheckConstraints());
        });
    // The slots may be read only after the joins, and the latch and table must outlive the threads
    // that refer to them.
    for (std::thread& reader : readers)
        reader.join();
    for (const auto& names : seen)
        EXPECT_EQ(names, expected);
}

TEST(TableTest, copyOfAClusteredTableHasNoOrganisationAndCopyOfAHeapTableHasItsOwn)
{
    auto clustered = makeTable(L"APP", L"C");
    clustered->setOrganization(new TableOrgClustered());
    EXPECT_EQ(clustered->getOrganization()->getTable(), clustered.get());
    // Code 0 means that the copy has no organisation at all, not an unlinked clustered one.
    EXPECT_EQ(clustered->clone()->getOrganizationType(), 0);

    auto heap = makeTable(L"APP", L"H");
    heap->setOrganization(new TableOrgHeap());
    // The grant gives the copy something to carry over, so that the count below is not trivially
    // zero.
    heap->getGrants().addGrant(L"APP", L"SCOTT", false, 1);
    auto copy = heap->clone();
    ASSERT_EQ(copy->getOrganizationType(), 1);
    EXPECT_STREQ(copy->getOrganizationTypeName(), L"HEAP");
    EXPECT_NE(copy->getOrganization(), heap->getOrganization());
    // Both the cloned organisation and the cloned grants must refer to the new table, since the
    // source may be destroyed before the copy.
    EXPECT_EQ(copy->getOrganization()->getTable(), copy.get());
    EXPECT_EQ(copy->getGrants().getCount(), 1u);
    EXPECT_EQ(copy->getGrants().getOwner(), copy.get());
}

} // namespace
} // namespace orvo::schema
