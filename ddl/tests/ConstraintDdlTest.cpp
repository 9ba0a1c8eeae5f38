// Constraint statements per release: add, drop, enable, disable, rename, state changes and foreign keys.
#include "GoldenCases.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnNameList.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace orvo::schema {
namespace {

using golden::DdlCase;
using sql::Identifier;
using sql::QualifiedName;

const Identifier kScott(L"SCOTT");

// Adds the columns in the given order, which is the key's own column order. A template, because it
// serves unique keys and foreign keys alike.
template <class Key> Key& addKeyColumns(Key& key, std::initializer_list<const wchar_t*> columns)
{
    for (const wchar_t* column : columns)
        key.addColumn(column);
    return key;
}

// The whole model is built by member initialisers, which run in declaration order: tables first,
// then keys and indexes, then the foreign keys that refer to them. Moving a member ahead of one it
// uses would read a reference that is not bound yet.
class ConstraintDdl : public testing::Test {
protected:
    testsupport::ModelBuilder model;
    Database& database = model.database();

    Table& dept = model.table(kScott, Identifier(L"DEPT"), {L"DEPTNO", L"DNAME"});
    Table& emp = model.table(kScott, Identifier(L"EMP"), {L"EMPNO", L"ENAME", L"JOB", L"DEPTNO", L"MGR", L"SAL"});
    Table& line = model.table(kScott, Identifier(L"LINE"), {L"ORDER_ID", L"LINE_NO"});
    Table& ship = model.table(kScott, Identifier(L"SHIP"), {L"ORDER_ID", L"LINE_NO"});
    Table& wide = model.table(
        kScott, Identifier(L"WIDE"),
        {L"DEPARTMENT_NUMBER_01", L"DEPARTMENT_NUMBER_02", L"DEPARTMENT_NUMBER_03", L"DEPARTMENT_NUMBER_04"});

    PrimaryKey& deptKey = model.primaryKey(dept, Identifier(L"DEPT_PK"), {L"DEPTNO"});
    PrimaryKey& empKey = model.primaryKey(emp, Identifier(L"EMP_PK"), {L"EMPNO"});
    Index& empIndex = model.index(emp, Identifier(L"EMP_PK"), {L"EMPNO"}, Index::kNormal, true);
    PrimaryKey& lineKey = model.primaryKey(line, Identifier(L"LINE_PK"), {L"ORDER_ID", L"LINE_NO"});

    // A system-named unique key, deferrable, not validated, with its index.
    UniqueKey& empUnique = makeUnique();
    // Has the same name as the unique key, but its generated flag is set only in indexesOfKeys.
    Index& empUniqueIndex = model.index(emp, Identifier(L"SYS_C0051"), {L"ENAME", L"JOB"}, Index::kNormal, true);
    // Without a supporting index: never a using-index clause.
    UniqueKey& wideUnique = model.uniqueKey(
        wide, Identifier(L"WIDE_UK"),
        {L"DEPARTMENT_NUMBER_01", L"DEPARTMENT_NUMBER_02", L"DEPARTMENT_NUMBER_03", L"DEPARTMENT_NUMBER_04"});

    NotNullConstraint& namedNotNull = model.notNull(emp, Identifier(L"EMP_ENAME_NN"), L"ENAME");
    NotNullConstraint& generatedNotNull = makeNotNull();
    CheckConstraint& namedCheck = model.check(emp, Identifier(L"EMP_SAL_CK"), L"sal > 0");
    CheckConstraint& generatedCheck = makeCheck();

    // Builds the key by hand because it needs the generated flag and a deferrability. It uses emp,
    // so that table must be declared before empUnique.
    UniqueKey& makeUnique()
    {
        auto key = std::make_unique<UniqueKey>(&emp, Identifier(L"SYS_C0051"), true, deferrability::kInitiallyDeferred,
                                               false, false, false);
        addKeyColumns(*key, {L"ENAME", L"JOB"});
        // The link to the index is by name: no index SYS_C0051 exists yet at this point, it is
        // added by the member declared after the key.
        key->setSupportingIndex(QualifiedName(kScott, Identifier(L"SYS_C0051")));
        // The table gets the pointer while the unique_ptr still holds it, so the key is freed if
        // adding it throws. Only afterwards does release() give it up.
        emp.addUniqueKey(key.get());
        return *key.release();
    }

    // The system-named counterpart of EMP_ENAME_NN. It sits on EMPNO, so the two constraints do
    // not meet on one column, and it is deferrable where the other is built with the builder's
    // defaults.
    NotNullConstraint& makeNotNull()
    {
        auto constraint = std::make_unique<NotNullConstraint>(Identifier(L"SYS_C0053"), true, true,
                                                              deferrability::kInitiallyImmediate, true, false, false);
        constraint->addColumn(L"EMPNO");
        emp.addNotNullConstraint(constraint.get());
        return *constraint.release();
    }

    // The condition contains quotes, a comma and parentheses, so the output shows whether a stored
    // text is carried over unaltered.
    CheckConstraint& makeCheck()
    {
        auto constraint =
            std::make_unique<CheckConstraint>(Identifier(L"SYS_C0054"), true, true, deferrability::kInitiallyDeferred,
                                              true, false, false, L"job in ('CLERK', 'MANAGER')");
        emp.addCheckConstraint(constraint.get());
        return *constraint.release();
    }

    // Registers the key on both sides, with the constraint it refers to and with its own table. A
    // null reference skips the first step and leaves a key whose target is unknown.
    ForeignKey& foreignKey(Table& table, const wchar_t* name, bool generated,
                           std::initializer_list<const wchar_t*> columns, UniqueConstraint* referenced,
                           int deferrability, int updateAction, int deleteAction)
    {
        auto key = std::make_unique<ForeignKey>(&table, Identifier(name), generated, true, deferrability, true, false,
                                                false, updateAction, deleteAction, 0);
        addKeyColumns(*key, columns);
        if (referenced != nullptr)
            referenced->addReferencingKey(key.get());
        table.addForeignKey(key.get());
        return *key.release();
    }

    // Across these seven keys the delete action takes each value from 0 to 4 and the deferrability
    // each from 0 to 2, while only this key has an update action other than 0. Changing one number
    // can drop a value from the coverage.
    ForeignKey& toDept = foreignKey(emp, L"EMP_DEPT_FK", false, {L"DEPTNO"}, &deptKey, 0, 2, 3);
    ForeignKey& toManager = foreignKey(emp, L"SYS_C0052", true, {L"MGR"}, &empKey, 1, 0, 2);
    ForeignKey& sameOrder = foreignKey(ship, L"SHIP_LINE_FK", false, {L"ORDER_ID", L"LINE_NO"}, &lineKey, 0, 0, 1);
    // The columns stand in the reverse of their order in LINE_PK, so the names agree as a set but
    // not place by place, unlike in sameOrder.
    ForeignKey& otherOrder = foreignKey(ship, L"SHIP_LINE_REV_FK", false, {L"LINE_NO", L"ORDER_ID"}, &lineKey, 2, 0, 4);
    // Refers to a unique key. In SQL a REFERENCES clause without columns means the primary key, so
    // here the referenced columns matter.
    ForeignKey& toUnique = foreignKey(ship, L"SHIP_EMP_FK", false, {L"ENAME", L"JOB"}, &empUnique, 0, 0, 0);
    ForeignKey& unresolved = foreignKey(ship, L"SHIP_NONE_FK", false, {L"ORDER_ID"}, nullptr, 0, 0, 2);
    ForeignKey& wideKey =
        foreignKey(wide, L"WIDE_FK", false,
                   {L"DEPARTMENT_NUMBER_01", L"DEPARTMENT_NUMBER_02", L"DEPARTMENT_NUMBER_03", L"DEPARTMENT_NUMBER_04"},
                   &wideUnique, 0, 0, 0);

    // Every statement of the constraint writers, in one fixed sequence.
    void writeAll(DdlGenerator& g, std::wostream& out)
    {
        // The same calls run for every release, including those that lack some of the statements,
        // so no writer may throw here. The heading lines split the output into groups; adding or
        // moving a call changes the expected text of each case.
        const Identifier table(L"EMP");
        const Identifier check(L"EMP_SAL_CK");
        out << L"-- drop, enable, rename\n";
        g.writeDropConstraint(out, kScott, table, check);
        g.writeEnableConstraint(out, kScott, table, check, 0);
        g.writeEnableConstraint(out, kScott, table, check, 1);
        g.writeEnableConstraint(out, kScott, table, check, 2);
        g.writeRenameConstraint(out, kScott, table, check, Identifier(L"EMP_SAL_POSITIVE"));
        out << L"-- state changes\n";
        // In these three calls the bits of the second number lie within those of the first: 0x1 in
        // 0x5, nothing in 0x1, and 0x4 in 0x4.
        g.writeModifyConstraintState(out, kScott, table, check, 0x5, 0x1);
        g.writeModifyPrimaryKeyState(out, kScott, table, 0x1, 0x0);
        g.writeModifyUniqueState(out, kScott, table, empUnique.getColumns(), 0x4, 0x4);
        out << L"-- not null\n";
        g.writeAddNotNull(out, namedNotNull, 2);
        g.writeAddNotNull(out, generatedNotNull, 1);
        g.writeAddNotNull(out, namedNotNull, 0);
        g.writeDropNotNull(out, namedNotNull, false);
        g.writeDropNotNull(out, namedNotNull, true);
        out << L"-- check\n";
        g.writeAddCheckConstraint(out, namedCheck, 2);
        g.writeAddCheckConstraint(out, generatedCheck, 1);
        g.writeAddCheckConstraint(out, namedCheck, 0);
        out << L"-- add keys\n";
        g.writeAddPrimaryKey(out, empKey, 0, 0, 0, 2, false);
        g.writeAddUniqueKey(out, empUnique, 0, 0, 0, 2, false);
        // The general writer takes a primary key here and a unique key in the next call, while the
        // two calls before go through the writers for one kind of key.
        g.writeAddKeyConstraint(out, empKey, 0, 2, 2, 2, true);
        g.writeAddKeyConstraint(out, wideUnique, 0, 1, 2, 1, false);
        out << L"-- drop keys\n";
        g.writeDropPrimaryKey(out, empKey, false, true, true);
        g.writeDropKeyConstraint(out, empKey, true, true, false);
        g.writeDropUniqueKey(out, empUnique, false, true, true);
        g.writeDropKeyConstraint(out, empUnique, true, true, true);
        g.writeDropUniqueKey(out, wideUnique, false, false, false);
        out << L"-- enable keys\n";
        g.writeEnableKeyConstraint(out, empKey, 0, false, false, 2);
        g.writeEnableKeyConstraint(out, empUnique, 0, true, false, 2);
        g.writeEnableKeyConstraint(out, empKey, 0, true, true, 0);
        // EMP_IDX and EMP_UIX are not in the model. The writer gets just owner and name, so it has
        // to work without looking the index up.
        g.writeEnableKeyUsingIndex(out, empKey, kScott, Identifier(L"EMP_IDX"), false, false);
        g.writeEnableKeyUsingIndex(out, empUnique, kScott, Identifier(L"EMP_UIX"), true, false);
        g.writeEnableKeyUsingIndex(out, empKey, kScott, Identifier(L"EMP_IDX"), true, true);
        out << L"-- disable keys\n";
        g.writeDisableKeyConstraint(out, empKey, false, true, true);
        g.writeDisableKeyConstraint(out, empUnique, false, false, false);
        g.writeDisableKeyConstraint(out, empKey, true, false, true);
        out << L"-- foreign keys\n";
        g.writeAddForeignKeyConstraint(out, toDept, 2);
        g.writeAddForeignKeyConstraint(out, toManager, 1);
        g.writeAddForeignKeyConstraint(out, sameOrder, 2);
        g.writeAddForeignKeyConstraint(out, otherOrder, 0);
        g.writeAddForeignKeyConstraint(out, toUnique, 2);
        // With no referenced constraint there is no target table or column to read, and the call
        // must still return normally.
        g.writeAddForeignKeyConstraint(out, unresolved, 2);
        g.writeAddForeignKeyConstraint(out, wideKey, 2);
        ColumnNameList orderId;
        orderId.appendColumn(Identifier(L"ORDER_ID"));
        // Built from loose names and not from a key in the model. The empty identifier leaves the
        // constraint unnamed, and the empty column list gives no referenced columns, which in SQL
        // means the primary key of LINE.
        g.writeAddForeignKey(out, kScott, Identifier(L"SHIP"), Identifier(), orderId, kScott, Identifier(L"LINE"),
                             ColumnNameList(), 0, 0, 0, 0, 2);
    }
};

TEST_F(ConstraintDdl, statementsPerRelease)
{
    const auto all = [this](DdlGenerator& g, std::wostream& out) { writeAll(g, out); };
    const std::vector<DdlCase> cases = {
        {"oracle-7.3", L"ORACLE", L"7.3.4", 1, 1, all},
        {"oracle-8.0", L"ORACLE", L"8.0.6", 1, 1, all},
        {"oracle-8i", L"ORACLE", L"8.1.7", 1, 1, all},
        {"oracle-9i", L"ORACLE", L"9.0.1", 1, 1, all},
        {"oracle-9iR2", L"ORACLE", L"9.2.0", 1, 1, all},
        {"oracle-9iR2-one-line-upper-case", L"ORACLE", L"9.2.0", 0, 0,
         [this](DdlGenerator& g, std::wostream& out) {
             // The layout has to be switched before the statements are written, as it does not
             // affect text already in the stream.
             g.setPrettyPrint(false);
             writeAll(g, out);
         }},
        {"sql92", L"SQL92", L"", 1, 1, all},
    };
    golden::expectCaseTable("constraints.txt", cases);
}

// A condition holding a line that SQL*Plus would run leaves the statement out with a warning.
TEST_F(ConstraintDdl, unsafeCheckConditionIsLeftOut)
{
    // Replaces the condition in this test's own model; the slash now stands alone on the second
    // line.
    namedCheck.setSearchCondition(L"sal > 0\n/\n");
    std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", L"9.2.0", nullptr));
    std::wostringstream out;
    std::wostringstream log;
    // The generator is given the address of the log, so it must be set before the write and the
    // stream has to outlive that call.
    g->setLogStream(&log);
    g->writeAddCheckConstraint(out, namedCheck, 2);
    // The whole output is compared, so this also shows that no part of the ALTER TABLE statement
    // was written. The warning is a SQL comment, which lets the rest of a script run on.
    EXPECT_EQ(out.str(), L"/* WARNING: Constraint \"SCOTT\".\"EMP_SAL_CK\" left out: a stored text holds a line "
                         L"that SQL*Plus would read as a command. */\n");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the end of the log line is left open.
    EXPECT_EQ(log.str().rfind(L"WARNING: Constraint \"SCOTT\".\"EMP_SAL_CK\" left out", 0), 0u);
}

// The blocks build on each other: empUniqueIndex is first marked as generated and then made
// non-unique, and each set of answers holds only for the state reached by then. Reordering them
// changes the expected results.
TEST_F(ConstraintDdl, indexesOfKeys)
{
    std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", L"9.2.0", nullptr));
    // A named index of a named key is the user's own index, not the key's.
    EXPECT_FALSE(g->isConstraintIndexImplicit(empKey));
    EXPECT_FALSE(g->isIndexCreatedByConstraint(empIndex));
    // This question does not depend on who named the index: EMP_PK serves an enabled key although
    // the key did not create it.
    EXPECT_TRUE(g->isIndexOfEnabledKey(empIndex));
    EXPECT_FALSE(g->usesNonUniqueIndex(empKey));
    // A system-named index of a system-named key of the same name comes with the key.
    empUniqueIndex.setGenerated(true);
    EXPECT_TRUE(g->isConstraintIndexImplicit(empUnique));
    EXPECT_TRUE(g->isIndexCreatedByConstraint(empUniqueIndex));
    // A non-unique index supports the key but is never created by it.
    empUniqueIndex.setUniqueness(0);
    EXPECT_FALSE(g->isConstraintIndexImplicit(empUnique));
    EXPECT_FALSE(g->isIndexOfEnabledKey(empUniqueIndex));
    // The one answer that turns true with the change: the key still finds its index, which is now
    // non-unique.
    EXPECT_TRUE(g->usesNonUniqueIndex(empUnique));
    // Without a key over its columns, or without a table.
    Index& other = model.index(emp, Identifier(L"EMP_JOB_IX"), {L"JOB"}, Index::kNormal, true);
    // JOB is one of the two columns of the unique key on ENAME and JOB; covering part of a key is
    // not enough.
    EXPECT_FALSE(g->isIndexCreatedByConstraint(other));
    EXPECT_FALSE(g->isIndexOfEnabledKey(other));
    EXPECT_FALSE(g->isConstraintIndexImplicit(wideUnique));
    std::unique_ptr<Index> loose = Index::create();
    // Made unique on purpose, so the two negative answers below come from the missing table and
    // not from the uniqueness. The unique_ptr keeps the index, as no table takes it.
    loose->setUniqueness(1);
    EXPECT_FALSE(g->isIndexCreatedByConstraint(*loose));
    EXPECT_FALSE(g->isIndexOfEnabledKey(*loose));
}

} // namespace
} // namespace orvo::schema
