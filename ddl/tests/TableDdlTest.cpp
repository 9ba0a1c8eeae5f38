// CREATE TABLE for every table kind, with the organisation, physical, property and LOB clauses.
#include "GoldenCases.h"

#include "dbi/Number.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/BlockAttributes.h"
#include "schema/CharacterDataType.h"
#include "schema/Cluster.h"
#include "schema/ColumnNameList.h"
#include "schema/Database.h"
#include "schema/DateTimeDataType.h"
#include "schema/Index.h"
#include "schema/IotOverflow.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectTable.h"
#include "schema/ParallelSpec.h"
#include "schema/PrimaryKey.h"
#include "schema/SegmentAttributes.h"
#include "schema/SimpleDataType.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/TablePartitioning.h"
#include "schema/VarLengthDataType.h"
#include "schema/XmlTypeTable.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvo::schema {
namespace table_ddl_test {
namespace {

using golden::DdlCase;
using sql::Identifier;
using sql::QualifiedName;

// The value is 0x70000 plus 0x3fff: bits 0 to 13 and 16 to 18 are set, while 14 and 15 stay clear.
// Cases that want fewer clauses pass a part of it, such as 0x3fff, 0x2000 or 0x10000.
constexpr unsigned kAllClauses = 0x73fff;

// The object is returned as an owning raw pointer and nothing in this helper frees it. Pass it
// straight to the constructor of a TableColumn, as the callers here do.
DataType* number(int precision, int scale = 0)
{
    return new NumericDataType(datatype::kNumber, precision, scale, bdt::NInteger());
}

DataType* varchar2(int length)
{
    return new CharacterDataType(datatype::kVarchar2, length, false);
}

// The default is stored even when it is empty, so a column without one goes through the same path.
// The text is an SQL expression and not a value: a string default has to bring its own quotes, as
// 'CLERK' does.
TableColumn& addColumn(Table& table, const wchar_t* name, DataType* type, const wchar_t* defaultText = L"")
{
    auto column = std::make_unique<TableColumn>(&table, Identifier(name), type, true);
    column->setDataDefault(defaultText);
    // The reference has to be taken before release, because the unique_ptr is null afterwards.
    TableColumn& added = *column;
    table.addColumn(column.release());
    return added;
}

// The flags "generated" and "enabled" and the deferrability vary between the callers, and the
// remaining constructor arguments are fixed.
void addNotNull(Table& table, const wchar_t* name, const wchar_t* column, bool generated, bool enabled,
                int deferrability)
{
    auto constraint =
        std::make_unique<NotNullConstraint>(Identifier(name), generated, enabled, deferrability, true, false, false);
    constraint->addColumn(column);
    // The table receives the pointer while the unique_ptr still owns the constraint, and the
    // release follows once the call has returned. If the call throws, the constraint is freed
    // here; after success it belongs to the table.
    table.addNotNullConstraint(constraint.get());
    constraint.release();
}

// The concrete type is returned so that a fixture can go on setting members of that organisation
// after the table has taken it over. The reference is valid as long as the table keeps this
// organisation, so do not organise a table twice while using the first result.
template <class Org> Org& organize(Table& table, std::unique_ptr<Org> organization)
{
    Org& held = *organization;
    table.setOrganization(organization.release());
    return held;
}

// Ownership passes from the caller through the parameter to the table. The release comes after
// addLOBStorage for the same reason as in addNotNull: an exception must not leak the storage.
void addLob(Table& table, std::unique_ptr<LOBStorage> lob)
{
    table.addLOBStorage(lob.get());
    lob.release();
}

// GoogleTest creates a new fixture object for each test, so tables of the same name in different
// tests do not meet. Within one test, the methods below add their tables to one shared database.
class TableDdl : public testing::Test {
protected:
    testsupport::ModelBuilder model;
    // Members are initialised in the order of their declaration, so the model has to stay declared
    // above this reference, which is taken from it.
    Database& database = model.database();

    // SCOTT.EMP: named and generated NOT NULL constraints, a quoted name, defaults, physical attributes.
    Table& emp(const wchar_t* salDefault = L"")
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"EMP"));
        auto& heap = organize(table, std::make_unique<TableOrgHeap>());
        SegmentAttributes attributes;
        // Just the third value is given. The other three are null NIntegers, which stand for
        // attributes that are not set.
        attributes.setBlockAttributes(BlockAttributes(bdt::NInteger(), bdt::NInteger(), 10, bdt::NInteger()));
        Storage storage;
        storage.setInitial(dbi::Number(std::int32_t{65536}));
        attributes.setStorage(storage);
        attributes.setTablespace(Identifier(L"USERS"));
        heap.setSegmentAttributes(attributes);
        addColumn(table, L"EMPNO", number(4));
        addColumn(table, L"ENAME", varchar2(10));
        // The mixed-case name has to be written in quotes, since Oracle would fold an unquoted Job
        // to JOB.
        addColumn(table, L"Job", varchar2(9), L"'CLERK'");
        addColumn(table, L"HIREDATE", new DateTimeDataType(), L"SYSDATE");
        // The parameter lets the test for unsafe texts put a slash line into this default, while
        // the rest of the table stays the same as in the plain cases.
        addColumn(table, L"SAL", number(7, 2), salDefault);
        addNotNull(table, L"EMP_EMPNO_NN", L"EMPNO", false, true, 0);
        // In contrast to the constraint above, this one has a system-generated name, is disabled
        // and has deferrability 1, so one table covers both forms of NOT NULL.
        addNotNull(table, L"SYS_C0042", L"ENAME", true, false, 1);
        return table;
    }

    // The same table is written for 8.0 and for 9.2, so the two entries show which of its
    // properties each version gets.
    Table& heapWithProperties()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"HOT"));
        auto& heap = organize(table, std::make_unique<TableOrgHeap>());
        heap.setCached(true);
        heap.setLogging(false);
        heap.setMonitoring(true);
        heap.setParallel(ParallelSpec(4, 1));
        heap.setCompression(bdt::Boolean(true));
        // Row dependencies belong to the table itself, while the properties above are kept in its
        // heap organisation.
        table.setRowDependencies(true);
        addColumn(table, L"ID", number(10));
        return table;
    }

    Table& temporary()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"TMP"));
        // The cache flag is set through the reference that organize returns, since the unique_ptr
        // passed in no longer holds the organisation.
        organize(table, std::make_unique<TableOrgTemp>()).setCached(true);
        table.setDuration(duration::kGlobalTemporary);
        table.setPreserveRows(true);
        addColumn(table, L"ID", number(10));
        return table;
    }

    Table& indexOrganized(bool withKey)
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(withKey ? L"IOT_T" : L"IOT_N"));
        auto& iot = organize(table, std::make_unique<TableOrgIot>());
        addColumn(table, L"ID", number(10));
        // The table without a key stops here with one column, no index and no primary key. The
        // generator has to handle an index-organised table whose key it cannot find.
        if (!withKey)
            return table;
        addColumn(table, L"NAME", varchar2(30));
        addColumn(table, L"NOTE", varchar2(400));
        iot.setMapped(true);
        iot.setPctThreshold(20);
        // Counted from 1, position 2 is NAME. Oracle's INCLUDING clause keeps the columns up to
        // the named one in the index, so NOTE, the third, goes to the overflow segment.
        iot.setIncludeColumn(2);
        auto overflow = std::make_unique<IotOverflow>();
        overflow->setLogging(false);
        overflow->getSegmentAttributes().setTablespace(Identifier(L"OVF"));
        // The overflow segment is filled before it is handed over, because the local pointer is
        // null after the release.
        iot.setOverflow(overflow.release());
        // The index and the primary key below share the name IOT_T_PK and the column ID. Keep both
        // in step, since together they describe one key.
        Index& index = model.index(table, Identifier(L"IOT_T_PK"), {L"ID"}, Index::kIotTop, true);
        index.setPrefixLength(1);
        index.getSegmentAttributes().setTablespace(Identifier(L"INDX"));
        model.primaryKey(table, Identifier(L"IOT_T_PK"), {L"ID"});
        return table;
    }

    // Four long key columns that wrap the key lists; a LOB of an IOT without overflow segment.
    Table& wideIndexOrganized()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"WIDE_IOT"));
        organize(table, std::make_unique<TableOrgIot>());
        for (const wchar_t* name : kWideColumns)
            addColumn(table, name, number(10));
        addColumn(table, L"NOTES", new SimpleDataType(datatype::kClob));
        auto lob = std::make_unique<LOBStorage>();
        lob->setColumnName(L"NOTES");
        // The table has no overflow segment, so this LOB storage is described for an
        // index-organised table without one.
        lob->setChunk(8192);
        lob->setCacheType(lobcache::kNotCached);
        addLob(table, std::move(lob));
        // The index, the primary key and the columns added in the loop come from the same array,
        // so the key always matches the table.
        const testsupport::Columns key(std::begin(kWideColumns), std::end(kWideColumns));
        model.index(table, Identifier(L"WIDE_PK"), key, Index::kIotTop, true);
        model.primaryKey(table, Identifier(L"WIDE_PK"), key);
        return table;
    }

    // Each name has 20 characters, so four of them with separators come to more than 80, which is
    // enough to wrap a key list. The test with the clusters uses the same names.
    static constexpr const wchar_t* kWideColumns[] = {L"DEPARTMENT_NUMBER_01", L"DEPARTMENT_NUMBER_02",
                                                      L"DEPARTMENT_NUMBER_03", L"DEPARTMENT_NUMBER_04"};

    Table& external()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"EXT_T"));
        auto& external = organize(table, std::make_unique<TableOrgExternal>());
        external.setDriverTypeName(Identifier(L"ORACLE_LOADER"));
        external.setDefaultDirName(Identifier(L"DATA_DIR"));
        external.setAccessParameters(L"records delimited by newline");
        // The empty identifier means that this file has no directory of its own, in contrast to
        // the next one, which names LOG_DIR.
        external.addLocation(Identifier(), L"a.csv");
        // The file name contains a single quote. Inside an SQL literal it has to be doubled, so
        // the name has to appear as 'b''s.csv'.
        external.addLocation(Identifier(L"LOG_DIR"), L"b's.csv");
        addColumn(table, L"ID", number(10));
        return table;
    }

    // This is the counterpart of external(): it has no location but a reject limit of 100, so the
    // writer meets an empty file list. Its access parameters contain a comma and single quotes of
    // their own.
    Table& externalWithoutLocations()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"EXT_N"));
        auto& external = organize(table, std::make_unique<TableOrgExternal>());
        external.setDriverTypeName(Identifier(L"ORACLE_LOADER"));
        external.setDefaultDirName(Identifier(L"DATA_DIR"));
        external.setAccessParameters(L"fields terminated by ','");
        external.setRejectLimit(dbi::Number(std::int32_t{100}));
        addColumn(table, L"ID", number(10));
        return table;
    }

    // Two LOB columns cover different settings: PIC is stored out of row and cached and has no
    // segment name, while BODY has a named segment, a version percentage and an index with its own
    // tablespace and storage.
    Table& withLobs()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"DOC"));
        organize(table, std::make_unique<TableOrgHeap>());
        addColumn(table, L"ID", number(10));
        addColumn(table, L"PIC", new SimpleDataType(datatype::kBlob));
        addColumn(table, L"BODY", new SimpleDataType(datatype::kClob));
        auto picture = std::make_unique<LOBStorage>();
        picture->setColumnName(L"PIC");
        picture->setInRow(false);
        picture->setChunk(16384);
        picture->setCacheType(lobcache::kCached);
        // The storage has to be complete at this point, because the move leaves the local pointer
        // empty.
        addLob(table, std::move(picture));
        auto body = std::make_unique<LOBStorage>();
        body->setColumnName(L"BODY");
        body->setSegmentName(Identifier(L"DOC_BODY_SEG"));
        // The name above was chosen by a user and not by the server. Without this line the flag
        // would keep its default, and the name might be treated as a system name.
        body->setGeneratedName(false);
        body->setChunk(8192);
        body->setPctVersion(10);
        std::unique_ptr<Index> lobIndex = Index::create();
        lobIndex->getSegmentAttributes().setTablespace(Identifier(L"LOBS"));
        Storage storage;
        storage.setInitial(dbi::Number(std::int32_t{1048576}));
        lobIndex->getSegmentAttributes().setStorage(storage);
        // The index goes to the LOB storage and then, with that storage, to the table, so nothing
        // here may touch it after the release.
        body->setIndex(lobIndex.release());
        addLob(table, std::move(body));
        return table;
    }

    // An object table is modelled with its hidden object identifier: a RAW column of 16 bytes and
    // a unique index on it whose name is generated. The index carries the tablespace, which has to
    // be found through that column.
    Table& objectTable()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"ADDR_TAB"));
        auto type = std::make_unique<ObjectTable>();
        type->setObjectType(QualifiedName(Identifier(L"SCOTT"), Identifier(L"ADDRESS_T")));
        type->setGeneratedObjectId(true);
        table.setTableType(type.release());
        organize(table, std::make_unique<TableOrgHeap>());
        addColumn(table, L"SYS_NC_OID$", new VarLengthDataType(datatype::kRaw, 16));
        Index& oid = model.index(table, Identifier(L"SYS_C0077"), {L"SYS_NC_OID$"}, Index::kNormal, true);
        oid.setGenerated(true);
        oid.getSegmentAttributes().setTablespace(Identifier(L"USERS"));
        return table;
    }

    // A named, temporary OID index, and a system-named one without attributes.
    Table& objectTableWithOidIndex(const wchar_t* tableName, const wchar_t* indexName, bool generated)
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(tableName));
        auto type = std::make_unique<ObjectTable>();
        type->setObjectType(QualifiedName(Identifier(L"HR"), Identifier(L"PERSON_T")));
        type->setGeneratedObjectId(true);
        table.setTableType(type.release());
        organize(table, std::make_unique<TableOrgHeap>()).setLogging(false);
        addColumn(table, L"SYS_NC_OID$", new VarLengthDataType(datatype::kRaw, 16));
        Index& oid = model.index(table, Identifier(indexName), {L"SYS_NC_OID$"}, Index::kNormal, true);
        oid.setGenerated(generated);
        // The temporary flag is the opposite of the generated flag. ADDR2_OID is passed with false
        // and becomes a temporary index with a chosen name; SYS_C0078 is passed with true and is a
        // normal index with a system name.
        oid.setTemporary(!generated);
        // The tablespace is set for both variants. Whether it can appear is decided by the mask
        // the test passes for each table.
        oid.getSegmentAttributes().setTablespace(Identifier(L"USERS"));
        return table;
    }

    Table& partitionedHeap()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"SALES"));
        auto& heap = organize(table, std::make_unique<TableOrgHeap>());
        // The name IGNORED is a marker: if it turns up in the output, the heap's own attributes
        // were written in place of those of the partitioning, which name PART_TS.
        heap.getSegmentAttributes().setTablespace(Identifier(L"IGNORED"));
        auto partitioning = std::make_unique<TablePartitioning>();
        partitioning->setPartitioningType(1);
        partitioning->setDefaultLogging(bdt::Boolean(false));
        partitioning->setDefaultCompression(2);
        partitioning->getSegmentAttributes().setTablespace(Identifier(L"PART_TS"));
        heap.setPartitioning(partitioning.release());
        // The flag is kept apart from the partitioning object, so the fixture sets both. No
        // partition is added, which suits the cases that write this table without its partitioning
        // clause.
        heap.setPartitioned(true);
        addColumn(table, L"ID", number(10));
        return table;
    }

    Table& objectTableWithKey()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"OBJ2"));
        // The table type keeps its defaults: no object type name and no generated object
        // identifier are set. The primary key on ID is there instead, unlike in objectTable().
        table.setTableType(std::make_unique<ObjectTable>().release());
        organize(table, std::make_unique<TableOrgHeap>());
        addColumn(table, L"ID", number(10));
        model.index(table, Identifier(L"OBJ2_PK"), {L"ID"}, Index::kNormal, true);
        model.primaryKey(table, Identifier(L"OBJ2_PK"), {L"ID"});
        return table;
    }

    // With a schema the table has a URL, an element name, a generated object identifier and a LOB
    // storage; without one it has just its single column. The two names differ so that both tables
    // can live in one database.
    Table& xmlTable(bool withSchema)
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(withSchema ? L"XML_T" : L"XML2"));
        auto type = std::make_unique<XmlTypeTable>();
        if (withSchema) {
            type->setXmlSchemaUrl(L"http://example.com/a.xsd");
            // The element name contains a double quote, the character that delimits a quoted name
            // in SQL, so it cannot simply be put between two of them.
            type->setXmlElementName(L"do\"c");
            type->setGeneratedObjectId(true);
        }
        table.setTableType(type.release());
        organize(table, std::make_unique<TableOrgHeap>());
        addColumn(table, L"SYS_NC_ROWINFO$", new SimpleDataType(datatype::kClob));
        if (withSchema) {
            auto lob = std::make_unique<LOBStorage>();
            lob->setColumnName(L"SYS_NC_ROWINFO$");
            lob->setChunk(4096);
            lob->setCacheType(lobcache::kNotCached);
            addLob(table, std::move(lob));
        }
        return table;
    }

    // The storage table of a nested table is created by the server together with its parent table,
    // so the cases pass it on its own to see that no statement results.
    Table& nested()
    {
        Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"NT_STORE"));
        organize(table, std::make_unique<TableOrgNested>());
        addColumn(table, L"ID", number(10));
        return table;
    }
};

// One table runs through the modes 0 to 3, a column list, a reduced mask and several versions, so
// each entry differs from its neighbours in little. A change to emp() therefore affects many
// entries at once.
TEST_F(TableDdl, relationalHeapTables)
{
    const Table& table = emp();
    const Table& hot = heapWithProperties();
    // The list names one of the five columns, and the case passes it together with 2 as the last
    // argument, where the other calls pass a null pointer and 0.
    ColumnNameList onlyEname;
    onlyEname.appendColumn(Identifier(L"ENAME"));
    // The mode is captured by value because it is a parameter of this lambda and is gone when the
    // inner callback runs. The table outlives both, so a reference is enough for it.
    const auto create = [&table](int mode) {
        return [&table, mode](DdlGenerator& g, std::wostream& out) {
            g.writeCreateTable(out, table, kAllClauses, mode, nullptr, 0);
        };
    };
    const std::vector<DdlCase> cases = {
        {"heap-9i-mode-1", L"ORACLE", L"9.0.1", 1, 1, create(1)},
        {"heap-9i-mode-0", L"ORACLE", L"9.0.1", 1, 1, create(0)},
        {"heap-9i-modes-2-and-3", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // Two modes go into one entry, so their statements follow each other in the same
             // output, and their order must not change.
             g.writeCreateTable(out, table, kAllClauses, 2, nullptr, 0);
             g.writeCreateTable(out, table, kAllClauses, 3, nullptr, 0);
         }},
        {"heap-9i-column-list", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, table, kAllClauses, 0, &onlyEname, 2); }},
        {"heap-9i-no-defaults-no-attributes", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, table, 0x10000, 1, nullptr, 0); }},
        {"heap-7.3", L"ORACLE", L"7.3.4", 1, 1, create(1)},
        {"heap-10g-upper-case", L"ORACLE", L"10.2.0", 0, 0, create(1)},
        {"heap-9i-one-line", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateTable(out, table, kAllClauses, 1, nullptr, 0);
         }},
        {"heap-properties-8.0", L"ORACLE", L"8.0.6", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, hot, kAllClauses, 1, nullptr, 0); }},
        {"heap-properties-9iR2", L"ORACLE", L"9.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, hot, kAllClauses, 1, nullptr, 0); }},
    };
    golden::expectCaseTable("create_table_heap.txt", cases);
}

// The tables are built first and the callbacks refer to them later, when expectCaseTable runs.
// Constant references are used because writing a table must not change it, and many of the tables
// are written by more than one case.
TEST_F(TableDdl, otherOrganizationsAndTableTypes)
{
    const Table& tmp = temporary();
    const Table& iot = indexOrganized(true);
    const Table& iotWithoutKey = indexOrganized(false);
    const Table& ext = external();
    const Table& extNoLocations = externalWithoutLocations();
    const Table& doc = withLobs();
    const Table& addresses = objectTable();
    const Table& keyed = objectTableWithKey();
    const Table& namedOid = objectTableWithOidIndex(L"ADDR2", L"ADDR2_OID", false);
    const Table& bareOid = objectTableWithOidIndex(L"ADDR3", L"SYS_C0078", true);
    const Table& sales = partitionedHeap();
    const Table& xml = xmlTable(true);
    const Table& xml2 = xmlTable(false);
    const Table& store = nested();
    // Columns 1 and 3 only: the model leaves position 2 empty.
    Table& withHole = *database.createTable(Identifier(L"SCOTT"), Identifier(L"HOLES"));
    organize(withHole, std::make_unique<TableOrgHeap>());
    addColumn(withHole, L"A", number(10));
    // The helper addColumn hands the column over at once, but here the position has to be changed
    // first, so the column is built by hand.
    auto third = std::make_unique<TableColumn>(&withHole, Identifier(L"C"), number(10), true);
    third->setID(3);
    withHole.addColumn(third.release());
    // If the model closed the gap by itself, the case for the column hole would prove nothing.
    // This assertion stops the test before that can happen.
    ASSERT_FALSE(withHole.getColumns().isComplete());
    // The clusters and their tables live in a second model. It has to stay in scope as long as the
    // first one, because the callbacks refer to its tables too.
    testsupport::ModelBuilder clusters;
    Cluster& cluster = clusters.cluster(Identifier(L"SCOTT"), Identifier(L"EMP_CLU"), {L"DEPTNO"});
    const Table& clustered =
        clusters.clusteredTable(cluster, Identifier(L"SCOTT"), Identifier(L"EMP_C"), {L"DEPTNO", L"ENAME"});
    // The cluster key and the columns of the clustered table are the same four long names, so both
    // lists in the statement are long enough to wrap.
    const testsupport::Columns wide(std::begin(kWideColumns), std::end(kWideColumns));
    Cluster& wideCluster = clusters.cluster(Identifier(L"SCOTT"), Identifier(L"EMP_WIDE"), wide);
    const Table& wideClustered =
        clusters.clusteredTable(wideCluster, Identifier(L"SCOTT"), Identifier(L"WIDE_C"), wide);
    const Table& wideIot = wideIndexOrganized();
    // The callback keeps a reference to the table it was given, so it must be called with a table
    // that lives in a model and not with a temporary object.
    const auto create = [](const Table& table) {
        return [&table](DdlGenerator& g, std::wostream& out) {
            g.writeCreateTable(out, table, kAllClauses, 1, nullptr, 0);
        };
    };
    // This callback serves the cases for 8.0 and 8i. The nested storage table and the XMLType
    // table are expected to give no statement there, while the 9i case writes the same XMLType
    // table.
    const auto nothing = [&](DdlGenerator& g, std::wostream& out) {
        g.writeCreateTable(out, store, kAllClauses, 1, nullptr, 0);
        g.writeCreateTable(out, xml, kAllClauses, 1, nullptr, 0);
    };
    const std::vector<DdlCase> cases = {
        // Without the partitioning flag: the defaults of the partitioning stand in for the heap's own.
        {"partitioned-heap-defaults-11gR2", L"ORACLE", L"11.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, sales, 0x3fff, 1, nullptr, 0); }},
        {"partitioned-heap-defaults-10g", L"ORACLE", L"10.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, sales, 0x3fff, 1, nullptr, 0); }},
        {"temporary-8.0", L"ORACLE", L"8.0.6", 1, 1, create(tmp)},
        {"temporary-8i", L"ORACLE", L"8.1.7", 1, 1, create(tmp)},
        {"iot-with-overflow-9i", L"ORACLE", L"9.0.1", 1, 1, create(iot)},
        {"iot-with-overflow-7.3", L"ORACLE", L"7.3.4", 1, 1, create(iot)},
        {"iot-and-object-one-line", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateTable(out, iot, kAllClauses, 1, nullptr, 0);
             g.writeCreateTable(out, keyed, kAllClauses, 1, nullptr, 0);
         }},
        {"iot-without-key", L"ORACLE", L"9.0.1", 1, 1, create(iotWithoutKey)},
        {"column-hole-skipped", L"ORACLE", L"9.0.1", 1, 1, create(withHole)},
        {"clustered", L"ORACLE", L"9.0.1", 1, 1, create(clustered)},
        {"key-lists-wrapped", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateTable(out, wideClustered, kAllClauses, 1, nullptr, 0);
             g.writeCreateTable(out, wideIot, kAllClauses, 1, nullptr, 0);
         }},
        {"external-10g", L"ORACLE", L"10.1.0", 1, 1, create(ext)},
        {"external-one-line", L"ORACLE", L"10.1.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateTable(out, extNoLocations, kAllClauses, 1, nullptr, 0);
         }},
        {"lob-storage-9i", L"ORACLE", L"9.0.1", 1, 1, create(doc)},
        {"lob-storage-one-line", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateTable(out, doc, kAllClauses, 1, nullptr, 0);
         }},
        {"object-tables-8i", L"ORACLE", L"8.1.7", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateTable(out, addresses, kAllClauses, 1, nullptr, 0);
             g.writeCreateTable(out, keyed, kAllClauses, 1, nullptr, 0);
             // The two masks divide 0x3fff between them: 0x2000 is exactly the bit that 0x1fff on
             // the next line lacks. The index with the chosen name is thus written with that one
             // bit, and the system-named one with the others.
             g.writeCreateTable(out, namedOid, 0x2000, 1, nullptr, 0);
             g.writeCreateTable(out, bareOid, 0x1fff, 1, nullptr, 0);
         }},
        {"xmltype-tables-9i", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateTable(out, xml, kAllClauses, 1, nullptr, 0);
             g.writeCreateTable(out, xml2, kAllClauses, 1, nullptr, 0);
         }},
        {"nothing-nested-and-8.0-object", L"ORACLE", L"8.0.6", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // The object table after these calls is written on the same stream, so the entry
             // shows both groups together under 8.0.
             nothing(g, out);
             g.writeCreateTable(out, addresses, kAllClauses, 1, nullptr, 0);
         }},
        {"nothing-8i-xmltype", L"ORACLE", L"8.1.7", 1, 1, nothing},
        {"nothing-sql92", L"SQL92", L"", 1, 1, create(emp())},
        {"nothing-mysql", L"MySQL", L"", 1, 1, create(tmp)},
    };
    golden::expectCaseTable("create_table_kinds.txt", cases);
}

// A default, an access parameter or a comment holding a line "/" would make SQL*Plus run the statement
// early: the object is left out with a warning, as is a table whose name holds a control character; such a
// name is refused elsewhere.
TEST_F(TableDdl, unsafeTextsAreLeftOutWithAWarning)
{
    Table& bad = emp(L"0\n/\n");
    Table& badExternal = external();
    // The downcast is valid because external() has just given this table a TableOrgExternal. The
    // new text has its lone dot between blanks, so the check must ignore white space around it.
    static_cast<TableOrgExternal*>(badExternal.getOrganization())->setAccessParameters(L"x\n  .  \ny");
    Table& badName = *database.createTable(Identifier(L"SCOTT"), Identifier(L"BAD\nNAME"));
    organize(badName, std::make_unique<TableOrgHeap>());
    addColumn(badName, L"ID", number(10));

    const std::vector<DdlCase> cases = {
        {"unsafe-texts", L"ORACLE", L"10.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateTable(out, bad, kAllClauses, 1, nullptr, 0);
             // The second call leaves out the bits 0x70000 and keeps the rest, so the entry
             // records how the same bad default is treated when fewer clauses are asked for.
             g.writeCreateTable(out, bad, 0x3fff, 1, nullptr, 0);
             g.writeCreateTable(out, badExternal, kAllClauses, 1, nullptr, 0);
             // The method takes names and a text and needs no table object. The text ends right
             // after its slash, without a newline.
             g.writeCommentOnColumn(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"SAL"), L"a\n/");
             // The question is asked before the statement is written, so a caller can learn that
             // the table will be missing and skip what depends on it.
             EXPECT_TRUE(g.leavesOutTable(badName, kAllClauses));
             g.writeCreateTable(out, badName, kAllClauses, 1, nullptr, 0);
             // The tab is a control character in a name. In contrast to the create call above,
             // which leaves the table out, this method throws.
             EXPECT_THROW(g.writeCommentOnTable(out, Identifier(L"SCOTT"), Identifier(L"A\tB"), L"x"),
                          std::invalid_argument);
         }},
    };
    golden::expectCaseTable("create_table_unsafe.txt", cases);
}

// A column list with an empty position, as a capture still filling it leaves: CREATE TABLE, its checks and the
// comments skip it, and the comment of the empty position itself is refused as the table's lookup refuses it.
TEST_F(TableDdl, anEmptyColumnPositionIsSkipped)
{
    Table& table = *database.createTable(Identifier(L"SCOTT"), Identifier(L"HOLE"));
    organize(table, std::make_unique<TableOrgHeap>());
    // The pairs give the positions 1 and 3, so position 2 stays empty. The columns are built by
    // hand because the position and the comment have to be set before the table takes them.
    for (const auto& [name, id] : {std::pair{L"A", 1U}, std::pair{L"C", 3U}}) {
        auto column = std::make_unique<TableColumn>(&table, Identifier(name), number(4), true);
        // The conversion to std::wstring is needed because two character pointers cannot be added.
        column->setComment(std::wstring(L"about ") + name);
        column->setID(id);
        table.addColumn(column.get());
        column.release();
    }
    // The checks below mean something only while the gap is really there, so the test ends here if
    // the table reports a complete list.
    ASSERT_FALSE(table.getColumns().isComplete());
    const std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(
        DdlOptions(DdlOptions::kIdentifierUpper, DdlOptions::kKeywordLower), L"ORACLE", L"10.2.0", nullptr));
    // The current schema equals the owner of the table, so the expected text says HOLE and not
    // SCOTT.HOLE.
    generator->setCurrentSchema(Identifier(L"SCOTT"));
    std::wostringstream out;
    EXPECT_FALSE(generator->leavesOutTable(table, 0));
    // Mask 0 leaves out the optional clauses, yet the expected text still has the NULL markers and
    // the word "logging", which do not depend on it here.
    generator->writeCreateTable(out, table, 0, 1, nullptr, 0);
    // The argument is the position of the column and not its place among those present: 3 finds C,
    // although the table holds just two columns.
    EXPECT_TRUE(generator->writeColumnComment(out, table, 3, false));
    // The refusal must not write anything: the comparison below covers the whole output, and a
    // started statement for position 2 would show up in it.
    EXPECT_THROW(generator->writeColumnComment(out, table, 2, false), std::runtime_error);
    const std::wstring text = out.str();
    // The line of A ends in a comma and that of C follows at once, so the gap leaves neither an
    // empty line nor a second comma. The column widths are part of the comparison as well.
    EXPECT_EQ(text, L"create table HOLE\n"
                    L"  (\n"
                    L"    A    number (4)                          null,\n"
                    L"    C    number (4)                          null\n"
                    L"  )\n"
                    L"  logging;\n"
                    L"\n"
                    L"comment on column HOLE.C is\n"
                    L"  'about C';\n"
                    L"\n");
    // The comparison above fixes the wording, and this check reads the same text as a SQL*Plus
    // script. If it finds problems, their description is added to the failure message.
    const testsupport::SqlPlusCheckResult check = testsupport::checkSqlPlusScript(text);
    EXPECT_TRUE(check.problems.empty()) << testsupport::describeProblems(check);
}

} // namespace
} // namespace table_ddl_test
} // namespace orvo::schema
