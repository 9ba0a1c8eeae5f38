// The table pass: statement order, keys recreated on system-named and user-named indexes per release, and
// the warning and error comments.
#include "GoldenCases.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlOptions.h"
#include "schema/CheckConstraint.h"
#include "schema/Index.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Priv.h"
#include "schema/Table.h"
#include "schema/TableOrgIot.h"
#include "schema/UniqueKey.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace orvo::schema {
namespace table_pass_test {
namespace {

using sql::Identifier;
using sql::QualifiedName;

const Identifier kHr(L"HR");

// Writes the schema change as an SQL comment, so the golden text shows where the pass asks for
// another schema. tableCase hands it to writeTableDdl with a null context, which is why the last
// parameter is ignored.
void connect(std::wostream& out, const Identifier& schema, void*)
{
    out << L"-- connect " << schema << L"\n";
}

// Leaves out DdlContentNotNullsInline, so the whole-table cases ask for NOT NULL constraints
// without the inline option; the emp-not-nulls-inline case covers that one.
constexpr DdlContentMask kWholeTable =
    DdlContentTables | DdlContentComments | DdlContentGrants | DdlContentNotNulls | DdlContentChecks |
    DdlContentUniqueKeys | DdlContentTableIndexes | DdlContentForeignKeys | DdlContentBitmapJoinIndexes |
    DdlContentFunctionIndexes | DdlContentObjectTriggers | DdlContentSwitchSchema | DdlContentDrop |
    DdlContentEnableNotNulls | DdlContentEnableChecks | DdlContentEnableForeignKeys | DdlContentValidateAsDefined;

// Members are initialised in declaration order and their initialisers use one another, so model
// must come first and a table must precede its keys and indexes. Links that need both a key and an
// index are made later, in SetUp. GoogleTest builds a new fixture for every test, so no model
// state carries over between tests.
class TablePass : public testing::Test {
protected:
    testsupport::ModelBuilder model;

    // EMP: a primary key on a system-named index, a unique key on a user-named index, a function-based
    // index, a foreign key, constraints, a comment, a grant and a trigger.
    Table& emp = model.table(kHr, Identifier(L"EMP"), {L"EMPNO", L"ENAME", L"MGR"});
    PrimaryKey& empKey = model.primaryKey(emp, Identifier(L"EMP_PK"), {L"EMPNO"});
    Index& empKeyIndex = systemIndex(emp, L"SYS_C0011", {L"EMPNO"}, true);
    UniqueKey& nameKey = model.uniqueKey(emp, Identifier(L"EMP_ENAME_UK"), {L"ENAME"});
    Index& nameIndex = model.index(emp, Identifier(L"EMP_ENAME_IX"), {L"ENAME"}, Index::kNormal, true);
    Index& upperIndex = model.index(emp, Identifier(L"EMP_UPPER_IX"), {L"ENAME"});

    // DEPT: what the pass can only report. A deferrable key on a unique system-named index (it does not
    // fit), an enabled key on a descending system-named index (not a candidate), and a system-named index
    // that supports no key.
    Table& dept = model.table(kHr, Identifier(L"DEPT"), {L"DEPTNO", L"DNAME", L"LOC"});
    UniqueKey& dnameKey = deferrableKey();
    Index& dnameIndex = systemIndex(dept, L"SYS_C0021", {L"DNAME"}, true);
    UniqueKey& locKey = model.uniqueKey(dept, Identifier(L"DEPT_LOC_UK"), {L"LOC"});
    // Starts without columns because its one column, LOC, is descending; SetUp adds it through
    // addColumn, which takes that flag.
    Index& locIndex = systemIndex(dept, L"SYS_C0022", {}, true);
    Index& looseIndex = systemIndex(dept, L"SYS_C0023", {L"DNAME", L"LOC"}, true);

    // LINE: two keys on the same columns, each fitting its own index; index-organized ORDERS.
    Table& line = model.table(kHr, Identifier(L"LINE"), {L"ORDER_ID", L"LINE_NO"});
    Table& orders = model.table(kHr, Identifier(L"ORDERS"), {L"ORDER_ID"});

    // Builds a normal index through the model and then sets its generated flag, which is what
    // tells it from the user-named indexes of this fixture.
    Index& systemIndex(Table& table, const wchar_t* name, const testsupport::Columns& columns, bool unique)
    {
        Index& index = model.index(table, Identifier(name), columns, Index::kNormal, unique);
        index.setGenerated(true);
        return index;
    }

    // Calls the constructor directly to pass kInitiallyImmediate, for which the model.uniqueKey
    // calls here have no argument. It reads dept, so dnameKey has to stay declared below that
    // table. The unique_ptr holds the key until addUniqueKey has returned, and release then leaves
    // it to the table.
    UniqueKey& deferrableKey()
    {
        auto key = std::make_unique<UniqueKey>(&dept, Identifier(L"DEPT_DNAME_UK"), false,
                                               deferrability::kInitiallyImmediate, true, false, false);
        key->addColumn(L"DNAME");
        dept.addUniqueKey(key.get());
        return *key.release();
    }

    void SetUp() override
    {
        // A key refers to its index by qualified name, not by pointer. Taking the name from the
        // index itself keeps the two in step when a literal above changes.
        empKey.setSupportingIndex(QualifiedName(kHr, empKeyIndex.getName()));
        nameKey.setSupportingIndex(QualifiedName(kHr, nameIndex.getName()));
        // Created as a plain index on ENAME, EMP_UPPER_IX becomes function-based only through this
        // expression.
        upperIndex.setColumnExpression(1, L"UPPER(\"ENAME\")");
        // MGR refers to EMP's own primary key, so the foreign key is self-referencing and needs no
        // second table.
        model.foreignKey(emp, Identifier(L"EMP_MGR_FK"), {L"MGR"}, &empKey);
        model.notNull(emp, Identifier(L"EMP_ENAME_NN"), L"ENAME");
        model.check(emp, Identifier(L"EMP_EMPNO_CK"), L"empno > 0");
        emp.setComment(L"Employees");
        emp.getGrants().addGrant(kHr, Identifier(L"SCOTT"), false, Priv::getPrivTypeCode(L"SELECT"));
        model.tableTrigger(emp, Identifier(L"EMP_BIU"));

        dnameKey.setSupportingIndex(QualifiedName(kHr, dnameIndex.getName()));
        locIndex.addColumn(0, L"LOC", true, QualifiedName());
        locKey.setSupportingIndex(QualifiedName(kHr, locIndex.getName()));
        (void)looseIndex;

        // Both LINE keys cover ORDER_ID and LINE_NO, so columns alone cannot tell which index
        // belongs to which key. LINE_A_UK is deferrable and gets a non-unique index, as Oracle
        // requires for deferrable keys; LINE_B_UK gets a unique one.
        auto deferrable = std::make_unique<UniqueKey>(&line, Identifier(L"LINE_A_UK"), false,
                                                      deferrability::kInitiallyImmediate, true, false, false);
        deferrable->addColumn(L"ORDER_ID");
        deferrable->addColumn(L"LINE_NO");
        // The index is named before it exists. That works because the link is just a name, and
        // LINE_A_IX joins the table a few lines below.
        deferrable->setSupportingIndex(QualifiedName(kHr, Identifier(L"LINE_A_IX")));
        line.addUniqueKey(deferrable.get());
        deferrable.release();
        model.index(line, Identifier(L"LINE_A_IX"), {L"ORDER_ID", L"LINE_NO"}, Index::kNormal, false);
        UniqueKey& plain = model.uniqueKey(line, Identifier(L"LINE_B_UK"), {L"ORDER_ID", L"LINE_NO"});
        plain.setSupportingIndex(QualifiedName(kHr, Identifier(L"LINE_B_IX")));
        model.index(line, Identifier(L"LINE_B_IX"), {L"ORDER_ID", L"LINE_NO"}, Index::kNormal, true);

        auto organization = std::make_unique<TableOrgIot>();
        orders.setOrganization(organization.get());
        organization.release();
        // The primary key and the kIotTop index share the name ORDERS_PK, and no supporting index
        // is set, unlike for the keys of the other tables.
        model.primaryKey(orders, Identifier(L"ORDERS_PK"), {L"ORDER_ID"});
        model.index(orders, Identifier(L"ORDERS_PK"), {L"ORDER_ID"}, Index::kIotTop, true);
    }

    // The lambda keeps the table by reference and the mask by value, so the table must outlive the
    // returned case. The fixture's own tables do, since the cases are used up within the test
    // body.
    golden::DdlCase tableCase(const char* name, const wchar_t* version, const Table& table, DdlContentMask mask)
    {
        return {name,
                L"ORACLE",
                version,
                1,
                2,
                [&table, mask](DdlGenerator& g, std::wostream& out) {
                    writeTableDdl(out, g, table, mask, connect, nullptr); }};
    }
};

TEST_F(TablePass, matchesGoldenCasesPerRelease)
{
    // Leaves out DdlContentTables, so the DEPT, LINE and ORDERS cases look at keys and indexes
    // apart from the table content. The schema switch stays in the mask.
    const DdlContentMask keysAndIndexes = DdlContentUniqueKeys | DdlContentTableIndexes | DdlContentSwitchSchema;
    // EMP and DEPT run under three releases because the treatment of key indexes depends on the
    // version. The last four cases stay on 9.2.0 and narrow the mask instead.
    const std::vector<golden::DdlCase> cases = {
        tableCase("emp-9i", L"9.0.1", emp, kWholeTable),
        tableCase("emp-9iR2", L"9.2.0", emp, kWholeTable),
        tableCase("emp-8i", L"8.1.7", emp, kWholeTable),
        tableCase("dept-9i", L"9.0.1", dept, keysAndIndexes),
        tableCase("dept-9iR2", L"9.2.0", dept, keysAndIndexes),
        tableCase("dept-8i", L"8.1.7", dept, keysAndIndexes),
        // The index of the key that fits it comes before the listed index that covers the same columns.
        tableCase("line-8i", L"8.1.7", line, keysAndIndexes),
        // CREATE TABLE carries an index-organized table's primary key.
        tableCase("orders-9iR2", L"9.2.0", orders, keysAndIndexes),
        tableCase("orders-8i", L"8.1.7", orders, keysAndIndexes),
        tableCase("emp-indexes-only", L"9.2.0", emp, DdlContentTableIndexes),
        tableCase("emp-keys-only", L"9.2.0", emp, DdlContentUniqueKeys),
        tableCase("emp-grants-only", L"9.2.0", emp, DdlContentGrants),
        tableCase("emp-not-nulls-inline", L"9.2.0", emp,
                  DdlContentTables | DdlContentNotNulls | DdlContentNotNullsInline),
    };
    golden::expectCaseTable("table_pass.txt", cases);
}

} // namespace
} // namespace table_pass_test
} // namespace orvo::schema
