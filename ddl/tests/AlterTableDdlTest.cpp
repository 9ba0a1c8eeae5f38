// DROP and RENAME TABLE, ALTER TABLE for changed attributes, comments and the column statements, in the
// dialect-neutral and the Oracle forms.
#include "GoldenCases.h"

#include "dbi/Number.h"
#include "ddl/DdlGenerator.h"
#include "schema/BlockAttributes.h"
#include "schema/CharacterDataType.h"
#include "schema/Cluster.h"
#include "schema/ColumnNameList.h"
#include "schema/Database.h"
#include "schema/DateTimeDataType.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/ParallelSpec.h"
#include "schema/PrimaryKey.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using golden::DdlCase;
using sql::Identifier;

// Bits 0 to 12 and 16 to 21 are set, bits 13 to 15 are clear. The narrower masks used in the
// tests, 0x0001, 0x10000, 0x40000, 0x50000 and 0x100000, all lie within it.
constexpr unsigned kEveryChange = 0x3f1fff;

// Keeps the order of the given names and checks them against no table, so a list may name columns
// that the model lacks.
ColumnNameList names(std::initializer_list<const wchar_t*> columns)
{
    ColumnNameList list;
    for (const wchar_t* column : columns)
        list.appendColumn(Identifier(column));
    return list;
}

// GoogleTest builds a new fixture for each test, so a table changed by one test does not reach the
// next. The tables are not members: a builder adds its table to the model when a test calls it,
// under a fixed name, and a test therefore calls each builder once per name.
class AlterTableDdl : public testing::Test {
protected:
    // Must stay ahead of the database reference, because members are initialised in declaration
    // order and the reference is taken from the model.
    testsupport::ModelBuilder model;
    Database& database = model.database();

    // SCOTT.EMP: a named NOT NULL constraint, defaults, physical attributes and every heap property set.
    Table& emp()
    {
        Table& table = model.table(Identifier(L"SCOTT"), Identifier(L"EMP"), {L"EMPNO"});
        model.column(table, Identifier(L"JOB"), new CharacterDataType(datatype::kVarchar2, 9, false), true)
            .setDataDefault(L"'CLERK'");
        model.column(table, Identifier(L"HIREDATE"), new DateTimeDataType(), false).setDataDefault(L"SYSDATE");
        // Oracle folds unquoted names to upper case, so this mixed-case name survives only where
        // it is written in quotes.
        model.column(table, Identifier(L"Note"), new CharacterDataType(datatype::kVarchar2, 400, false), true);
        model.notNull(table, Identifier(L"EMP_EMPNO_NN"), L"EMPNO");
        // A second NOT NULL constraint, this one with a system-style name and its generated flag
        // set, in contrast to EMP_EMPNO_NN. The unique_ptr keeps it until its column is added;
        // release() then passes the bare pointer to the table and the test no longer frees it.
        auto generated =
            std::make_unique<NotNullConstraint>(Identifier(L"SYS_C0042"), true, false, 0, true, false, false);
        generated->addColumn(L"HIREDATE");
        table.addNotNullConstraint(generated.release());
        // The cast is unchecked and relies on the builder giving a plain table a heap
        // organisation. With another organisation the setters below would act on an object of the
        // wrong type.
        auto& heap = static_cast<TableOrgHeap&>(*table.getOrganization());
        // The parts are filled from the inside out, storage into the segment attributes and these
        // into the heap, so each is complete before it is handed on.
        SegmentAttributes attributes;
        // Of the four block values only the third is given, as 10; the others are
        // default-constructed and carry no number.
        attributes.setBlockAttributes(BlockAttributes(bdt::NInteger(), bdt::NInteger(), 10, bdt::NInteger()));
        Storage storage;
        storage.setInitial(dbi::Number(std::int32_t{65536}));
        attributes.setStorage(storage);
        attributes.setTablespace(Identifier(L"USERS"));
        heap.setSegmentAttributes(attributes);
        heap.setLogging(false);
        heap.setCached(true);
        heap.setMonitoring(true);
        heap.setParallel(ParallelSpec(4, 1));
        table.setComment(L"Employees");
        // The apostrophe has to be doubled inside a SQL string literal, where this text reads 'The
        // job''s title'.
        table.setColumnComment(Identifier(L"JOB"), L"The job's title");
        return table;
    }

    // Creates a SCOTT table around an organisation that the caller has already filled. The table
    // receives the bare pointer through release(), so the caller must not use the organisation
    // afterwards. Each such table gets the one column ID, on which the index-organised variant
    // builds its key.
    template <class Org> Table& organized(const wchar_t* name, std::unique_ptr<Org> organization)
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(name));
        table.setOrganization(organization.release());
        model.column(table, Identifier(L"ID"), new CharacterDataType(datatype::kVarchar2, 10, false), true);
        return table;
    }

    Table& temporary()
    {
        // The cached flag is the only attribute set here, so a mask with every change still finds
        // little to write for this table.
        auto organization = std::make_unique<TableOrgTemp>();
        organization->setCached(true);
        return organized(L"TMP", std::move(organization));
    }

    // The two variants have different names, IOT_T with a key and IOT_N without, so one test can
    // hold both in the same model.
    Table& indexOrganized(bool withKey)
    {
        auto organization = std::make_unique<TableOrgIot>();
        organization->setMonitoring(true);
        Table& table = organized(withKey ? L"IOT_T" : L"IOT_N", std::move(organization));
        // Returning here leaves the table with no index and no primary key; only the monitoring
        // flag of its organisation is set.
        if (!withKey)
            return table;
        // Logging, parallel and block attributes are put on this top index and not on the table's
        // organisation, so a writer has to go through the index to find them. The index and the
        // primary key share their name and their column.
        Index& index = model.index(table, Identifier(L"IOT_T_PK"), {L"ID"}, Index::kIotTop, true);
        index.setLogging(false);
        // A parallel specification is present but has neither of its two values, unlike the heap
        // table's 4 and 1.
        index.setParallel(ParallelSpec(bdt::NInteger(), bdt::NInteger()));
        index.getSegmentAttributes().setBlockAttributes(
            BlockAttributes(4, bdt::NInteger(), bdt::NInteger(), bdt::NInteger()));
        model.primaryKey(table, Identifier(L"IOT_T_PK"), {L"ID"});
        return table;
    }

    // The cluster has to exist before its table, which is built from it and shares the column
    // DEPTNO. The unchecked cast below relies on clusteredTable() having set a clustered
    // organisation.
    Table& clustered()
    {
        Cluster& cluster = model.cluster(Identifier(L"SCOTT"), Identifier(L"EMP_CLU"), {L"DEPTNO"});
        Table& table = model.clusteredTable(cluster, Identifier(L"SCOTT"), Identifier(L"EMP_C"), {L"DEPTNO"});
        static_cast<TableOrgClustered&>(*table.getOrganization()).setMonitoring(true);
        return table;
    }

    // The access parameters come from the caller, which lets one test pass harmless text and
    // another a text with a line that SQL*Plus would act on. The remaining external settings are
    // the same for both.
    Table& external(const wchar_t* accessParameters)
    {
        auto organization = std::make_unique<TableOrgExternal>();
        organization->setDriverTypeName(Identifier(L"ORACLE_LOADER"));
        organization->setDefaultDirName(Identifier(L"DATA_DIR"));
        organization->setAccessParameters(accessParameters);
        // The first argument is an empty identifier, so the location gives only its file name,
        // next to the default directory DATA_DIR set above.
        organization->addLocation(Identifier(), L"a.csv");
        organization->setRejectLimit(dbi::Number(std::int32_t{50}));
        return organized(L"EXT_T", std::move(organization));
    }
};

TEST_F(AlterTableDdl, tableStatements)
{
    // Both tables are built once and captured by reference, so the three cases write from the same
    // model. A writer that changed a table would alter the output of the cases after it.
    const Table& table = emp();
    Table& bare = model.table(Identifier(L"SCOTT"), Identifier(L"BARE"), {L"ID"});
    const auto statements = [&](DdlGenerator& g, std::wostream& out) {
        g.writeDropTable(out, table, false);
        g.writeDropTable(out, table, true);
        g.writeDropTableByName(out, Identifier(L"HR"), Identifier(L"JOBS"), false);
        // SCOTT has to be the generator's current schema in the releases that check the owner;
        // otherwise the exception would escape from this lambda. The refusal itself is tried with
        // HR in renameElsewhere.
        g.renameTable(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"EMPLOYEES"));
        EXPECT_TRUE(g.writeTableComment(out, table, false));
        // The return value tells whether there was a comment to write. BARE has none, so the
        // answer is false for either value of the last flag, and the same answers are expected of
        // every dialect in the table.
        EXPECT_FALSE(g.writeTableComment(out, bare, false));
        EXPECT_FALSE(g.writeTableComment(out, bare, true));
        // Columns are counted from one: EMPNO is 1, JOB is 2 and has a comment, HIREDATE is 3 and
        // has none.
        EXPECT_TRUE(g.writeColumnComment(out, table, 2, false));
        EXPECT_FALSE(g.writeColumnComment(out, table, 3, false));
        EXPECT_FALSE(g.writeColumnComment(out, table, 3, true));
        g.writeAlterTableLogging(out, Identifier(L"HR"), Identifier(L"JOBS"), false);
        g.writeAlterTableLogging(out, Identifier(L"HR"), Identifier(L"JOBS"), true);
    };
    // Run only for 7.3 and SQL-92, whose rename refuses a foreign owner; the 8.0 case leaves it
    // out. ADD_FAILURE is reached only when nothing is thrown, and the catch compares the whole
    // message, so rewording it in the generator breaks this test.
    const auto renameElsewhere = [](DdlGenerator& g, std::wostream& out) {
        try {
            g.renameTable(out, Identifier(L"HR"), Identifier(L"JOBS"), Identifier(L"ROLES"));
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "DdlGen_Base::renameTable(): owner does not match current schema!");
        }
    };
    const std::vector<DdlCase> cases = {
        {"table-statements-8.0", L"ORACLE", L"8.0.6", 1, 1, statements},
        // 7.3 renames with RENAME and has no logging clause, so ALTER TABLE ... LOGGING writes nothing.
        {"table-statements-7.3", L"ORACLE", L"7.3.4", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             statements(g, out);
             renameElsewhere(g, out);
         }},
        {"table-statements-sql92", L"SQL92", L"", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             statements(g, out);
             renameElsewhere(g, out);
         }},
    };
    golden::expectCaseTable("alter_table.txt", cases);
}

TEST_F(AlterTableDdl, attributeChangesByOrganization)
{
    // All six tables live in one model and have distinct names. They are built before the lambda,
    // which runs once per case and would otherwise create them again each time.
    const Table& heap = emp();
    const Table& tmp = temporary();
    const Table& iot = indexOrganized(true);
    const Table& iotWithoutKey = indexOrganized(false);
    const Table& clusteredTable = clustered();
    const Table& ext = external(L"records delimited by newline");
    const auto attributes = [&](DdlGenerator& g, std::wostream& out) {
        g.writeAlterTableAttributes(out, heap, kEveryChange);
        // Bit 0 is combined with 0x40000, the bit that unsafeTextsAndBadColumns uses for the
        // access parameters of an external table, which a heap table does not have.
        g.writeAlterTableAttributes(out, heap, 0x0001 | 0x40000);
        g.writeAlterTableAttributes(out, tmp, kEveryChange);
        g.writeAlterTableAttributes(out, iot, kEveryChange);
        g.writeAlterTableAttributes(out, clusteredTable, kEveryChange);
        // With the reject-limit bit only the limit is written.
        g.writeAlterTableAttributes(out, ext, kEveryChange);
        // 0x50000 is 0x10000 plus 0x40000, so this call asks for two changes where the one before
        // asked for all of them.
        g.writeAlterTableAttributes(out, ext, 0x50000);
        // No bit that applies to the organisation: nothing at all.
        g.writeAlterTableAttributes(out, tmp, 0x10000);
        // With no top index there is nowhere to read index attributes from; the writer has to get
        // through this without throwing.
        g.writeAlterTableAttributes(out, iotWithoutKey, kEveryChange);
        g.writeAlterTableAttributes(out, heap, 0x100000);
    };
    const std::vector<DdlCase> cases = {
        {"attributes-10g", L"ORACLE", L"10.2.0", 1, 1, attributes},
        {"attributes-10g-one-line", L"ORACLE", L"10.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // Has to precede the shared statements, since it affects only what is written after
             // it.
             g.setPrettyPrint(false);
             attributes(g, out);
         }},
        // Only the physical attributes and the external parameters exist in 7.3's syntax.
        {"attributes-7.3", L"ORACLE", L"7.3.4", 1, 1, attributes},
        {"attributes-mysql", L"MySQL", L"", 1, 1, attributes},
    };
    golden::expectCaseTable("alter_table_attributes.txt", cases);
}

TEST_F(AlterTableDdl, columnStatements)
{
    const Table& table = emp();
    const ColumnNameList one = names({L"JOB"});
    const ColumnNameList several = names({L"EMPNO", L"JOB", L"HIREDATE"});
    // Each name has 20 characters, so the four take 80 before any quotes and separators, which
    // makes a long column list. EMP has no such columns; the list goes only to writeDropColumns,
    // which receives names and no table.
    const ColumnNameList wide =
        names({L"DEPARTMENT_NUMBER_01", L"DEPARTMENT_NUMBER_02", L"DEPARTMENT_NUMBER_03", L"DEPARTMENT_NUMBER_04"});
    // The length 20 differs from the 9 that JOB has in the model, so the output shows that the
    // type comes from this argument.
    const CharacterDataType type(datatype::kVarchar2, 20, false);
    const auto columns = [&](DdlGenerator& g, std::wostream& out) {
        const Identifier owner(L"SCOTT");
        // Hides the fixture's method emp() inside the lambda, which is why the table is fetched
        // outside.
        const Identifier emp(L"EMP");
        g.writeRenameColumn(out, owner, emp, Identifier(L"JOB"), Identifier(L"Title"));
        g.writeModifyColumnType(out, owner, emp, Identifier(L"JOB"), type);
        g.writeDropColumnDefault(out, owner, emp, Identifier(L"JOB"));
        g.writeSetColumnDefault(out, owner, emp, Identifier(L"JOB"), L"'CLERK'");
        g.writeAlterColumnDefault(out, Identifier(L"HR"), emp, Identifier(L"HIREDATE"), L"SYSDATE - 1");
        // The column is looked up in the table by name, and the flag decides whether its default
        // is written: JOB has the default 'CLERK', while EMPNO has none but carries a named NOT
        // NULL constraint.
        g.writeAddColumn(out, table, Identifier(L"JOB"), true, 1);
        g.writeAddColumn(out, table, Identifier(L"EMPNO"), false, 1);
        g.writeAddColumns(out, table, one, true, 0);
        g.writeAddColumns(out, table, several, true, 1);
        // An empty list is a valid argument here and for writeDropColumns below: an exception
        // would fail the test, as nothing catches it.
        g.writeAddColumns(out, table, ColumnNameList(), true, 1);
        for (int mode : {1, 2, 3})
            g.writeDropColumn(out, owner, emp, Identifier(L"JOB"), mode, false);
        g.writeDropColumn(out, owner, emp, Identifier(L"JOB"), 2, true);
        g.writeDropColumns(out, owner, emp, one, 2, false);
        g.writeDropColumns(out, owner, emp, one, 0, true);
        // Together with the calls around it, the list form is run with modes 0 to 3; mode 1 comes
        // with the wide list.
        for (int mode : {0, 2, 3})
            g.writeDropColumns(out, owner, emp, several, mode, false);
        g.writeDropColumns(out, owner, emp, wide, 1, true);
        g.writeDropColumns(out, owner, emp, ColumnNameList(), 2, false);
    };
    const std::vector<DdlCase> cases = {
        {"columns-sql92", L"SQL92", L"", 1, 1, columns},
        {"columns-mysql-upper-case", L"MySQL", L"", 0, 0, columns},
        {"columns-9i", L"ORACLE", L"9.0.1", 1, 1, columns},
        {"columns-9i-one-line", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             columns(g, out);
         }},
        // No state keywords of NOT NULL before 8.0.
        {"add-columns-7.3", L"ORACLE", L"7.3.4", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeAddColumns(out, table, several, true, 1); }},
    };
    golden::expectCaseTable("alter_columns.txt", cases);
}

// A default or an access parameter holding a line "/" would make SQL*Plus run the statement early: the
// statement is left out with a warning. Control characters in names and unknown columns are refused.
TEST_F(AlterTableDdl, unsafeTextsAndBadColumns)
{
    Table& table = emp();
    // The column is reached through a const pointer, hence the cast; it is dereferenced unchecked,
    // so JOB must exist. The new default puts a slash alone on its second line.
    const_cast<TableColumn*>(table.getColumn(Identifier(L"JOB")))->setDataDefault(L"'A'\n/\n");
    // The second line is a lone period, which SQL*Plus by default takes as the end of the
    // statement buffer, so a check for slashes alone would not catch it.
    const Table& ext = external(L"x\n.\ny");
    const std::vector<DdlCase> cases = {
        {"unsafe-alter-texts", L"ORACLE", L"10.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // The slash ends the text with no line break after it, so a search for a slash
             // followed by a newline would miss this case.
             g.writeSetColumnDefault(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"JOB"), L"1\n/");
             g.writeAddColumn(out, table, Identifier(L"JOB"), true, 1);
             // EMPNO is harmless by itself, but both columns share one call, so the default of JOB
             // affects it as well.
             g.writeAddColumns(out, table, names({L"EMPNO", L"JOB"}), true, 1);
             // Without its default the column is safe to add.
             g.writeAddColumn(out, table, Identifier(L"JOB"), false, 1);
             g.writeAlterTableAttributes(out, ext, 0x40000);
             // EMP has no such column, and the writer reports that by throwing instead of writing
             // a warning as it does for the texts above.
             EXPECT_THROW(g.writeAddColumn(out, table, Identifier(L"MISSING"), true, 1), std::invalid_argument);
             EXPECT_THROW(
                 g.writeDropColumn(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"A\nB"), 1, false),
                 std::invalid_argument);
             // The name ends in the escape character, 0x1b, a control character other than the
             // line break tried before.
             EXPECT_THROW(g.writeDropTableByName(out, Identifier(L"SCOTT"), Identifier(L"A\x1b"), false),
                          std::invalid_argument);
         }},
        {"unsafe-default-sql92", L"SQL92", L"", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // The same text goes to a dialect that is not Oracle, so the golden file also records
             // how the check behaves outside SQL*Plus.
             g.writeSetColumnDefault(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"JOB"), L"1\n/");
         }},
    };
    golden::expectCaseTable("alter_unsafe.txt", cases);
}

} // namespace
} // namespace orvo::schema
