// model -> writer -> reader -> writer: the two documents are identical and the two models describe alike.
#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "schema/CharacterDataType.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/DateTimeDataType.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IntervalDataType.h"
#include "schema/IotOverflow.h"
#include "schema/LOBStorage.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/ObjGrants.h"
#include "schema/ObjectTable.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/ParallelSpec.h"
#include "schema/PrimaryKey.h"
#include "schema/Priv.h"
#include "schema/SchemaDependency.h"
#include "schema/SegmentAttributes.h"
#include "schema/Sequence.h"
#include "schema/SimpleDataType.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/UniqueKey.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "schema/XmlTypeTable.h"
#include "snapshot/XmlSerialize.h"
#include "snapshot/tests/WriterTestSupport.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/ModelDescription.h"
#include "testsupport/SnapshotModel.h"
#include "testsupport/SnapshotReading.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// Model fields that do not round-trip, because the format does not carry them; the comparisons below leave them
// out (the models are built so that they hold the values a read gives back):
// - the type of a schema: every schema read back is a core schema; referenced schemas (SYS excepted) are not
//   written at all, and roles only as role elements;
// - the alias of a role or schema (never written);
// - the container type of a table that holds a materialized view's rows (kMatView, kMatViewPrebuilt);
// - database-link passwords, unless the save asks for them (this round trip does);
// - an index's monitoring flag and an index subpartition's usable flag (declared, never written);
// - row movement of a heap table that is not partitioned;
// - a key's supporting-index name when the table holds no such index (the key then reads back disabled);
// - a program unit marked as having source with an empty text, and a cluster's list of tables (rebuilt from the
//   clustered tables);
// - anything a save option leaves out (the options below select every family that is written).
// The second document being identical to the first shows that every field the format carries read back as it was
// written; describeModel() adds the links between objects.

const Identifier kApp(L"APP");
const Identifier kHr(L"HR");
const Identifier kRole(L"APP_ROLE");

// Grants store a privilege as its numeric code. Looking it up by name keeps the codes out of the
// builders below, so a privilege is written there as READ, EXECUTE or SELECT.
int priv(const wchar_t* name)
{
    return Priv::getPrivTypeCode(name);
}

// Returns a bare heap pointer and keeps no hold on it; each caller here passes it straight to
// builder.column(). The last constructor argument stays null; the RATING column further down is
// the number that fills it, with 22.
DataType* number(int precision, int scale)
{
    return new NumericDataType(datatype::kNumber, precision, scale, bdt::NInteger());
}

// Without supporting index, which the indexes family sets: the model ties a key's enabled state to it.
PrimaryKey& primaryKey(Table& table, const wchar_t* name, const wchar_t* column)
{
    // The pointer is copied into held before release() empties the unique_ptr, so the caller can
    // still reach the key once the table has it. buildTables() needs that reference to register
    // foreign keys with the key they point to.
    auto key = std::make_unique<PrimaryKey>(&table, name, false, 0, true, false, false);
    key->addColumn(column);
    PrimaryKey* held = key.get();
    table.setPrimaryKey(key.release());
    return *held;
}

// One stage of the test model. The test runs build for all stages on a single shared builder, ORs
// their options into one save mask, and then looks for every entry of elements in the written
// document.
struct Family {
    const char* name;
    // Element names without brackets. They name what this stage is expected to add to the
    // document, so a new kind of object in a build function needs its element listed here to be
    // checked.
    std::vector<std::wstring> elements;
    // XmlSerialize option bits. Zero adds nothing to the mask: such a stage relies on the bits
    // that other stages contribute, as all options are joined before the first write.
    std::uint32_t options;
    std::function<void(ModelBuilder&)> build;
};

// Has to run first. The grants and dependencies stages look up DATA_DIR, EXTLIB and SEQ by name
// and use the result unchecked, and later tables, views and clusters go into the APP and HR
// schemas created here.
void buildBase(ModelBuilder& builder)
{
    Database& db = builder.database();
    db.setServerType(L"Oracle10g");
    db.setServerVersion(L"10.2.0.4.0");
    db.setDatabaseName(L"ORCL");
    db.setServiceName(L"orcl");
    db.setUserName(L"SYSTEM");
    // The offset is one hour ahead of UTC, so a zone lost or shifted on the way through the
    // document shows up as a difference between the two models or the two texts.
    db.setArchiveTimestamp(dbi::GregorianCalendar::getInstance().parseTimestamp(L"2024-03-01T10:20:30+01:00"));
    db.setArchiveName(L"round trip");
    db.setDatabaseCharset(L"AL32UTF8");
    db.setNationalCharset(L"AL16UTF16");
    builder.schema(kApp);
    builder.schema(kHr);
    builder.schema(sql::SYS());
    builder.schema(sql::PUBLIC());
    builder.schema(kRole, Schema::kRole);

    // The ampersand is markup in XML, so the path survives only if the writer escapes it and the
    // reader turns it back into one character.
    db.createDirectory(sql::SYS(), L"DATA_DIR")->setPathName(L"/srv/data & more");
    Library* library = db.createLibrary(kApp, L"EXTLIB");
    library->setFileName(L"/usr/lib/libext.so");
    library->setAgentDatabaseLink(L"AGENT");
    library->setDynamic(true);
    // Stands beside EXTLIB with no file name, agent or dynamic flag set, so the fields of a
    // library are covered both filled and left as constructed.
    db.createLibrary(kApp, L"PLAIN")->setValid(true);
    DatabaseLink* link = db.createDatabaseLink(kApp, L"REMOTE");
    link->setHost(L"remote");
    link->setUserName(L"SCOTT");
    // The embedded double quote would end a double-quoted attribute early unless it is escaped.
    // The password reaches the document at all because kSchemaLevel includes kLinkPasswords.
    link->setPassword(L"ti\"ger");
    // Fills the fields that REMOTE leaves alone (shared flag, authentication user and password)
    // and sets no host, so the two links together cover both sets of attributes.
    DatabaseLink* shared = db.createDatabaseLink(kApp, L"SHARED");
    shared->setShared(true);
    shared->setAuthUserName(L"AUTH");
    shared->setAuthPassword(L"secret");
    db.createDatabaseLink(sql::PUBLIC(), L"PUBLIC_LINK")->setHost(L"pub");
    db.createSynonym(sql::PUBLIC(), L"LOC")->setObjectName(QualifiedName(kHr, L"LOC"));
    // The target equals the synonym's own schema and name, while LOC points from PUBLIC into HR
    // and FAR points through a database link. The three cover a target in the same schema, in
    // another one and on a remote database.
    db.createSynonym(kApp, L"SELF")->setObjectName(QualifiedName(kApp, L"SELF"));
    Synonym* far = db.createSynonym(kApp, L"FAR");
    far->setObjectName(QualifiedName(kHr, L"FAR_TABLE"));
    far->setDatabaseLink(L"REMOTE");
    Sequence* sequence = db.createSequence(kApp, L"SEQ");
    sequence->setMinValue(dbi::Number(1));
    sequence->setMaxValue(dbi::Number(999999999));
    // A negative step, with a start of 100 and a last number of 42, checks that the sign is kept
    // and that these numbers are carried independently of each other.
    sequence->setIncrement(dbi::Number(-2));
    sequence->setStartWith(dbi::Number(100));
    sequence->setLastNumber(dbi::Number(42));
    sequence->setCycle(true);
    sequence->setOrder(true);
    sequence->setCacheSize(20);
    // Nothing is set on this sequence, so its unset values must read back as unset.
    // buildDependencies() also uses it as the object that SEQ depends on.
    db.createSequence(kHr, L"BARE");
}

// Puts one grant on each of three kinds of object that buildBase() made. The find calls are
// dereferenced without a check, so renaming an object there without changing it here breaks the
// test with a crash and not with a readable failure.
void buildGrants(ModelBuilder& builder)
{
    Database& db = builder.database();
    db.findDirectory(sql::SYS(), L"DATA_DIR")->getGrants().addGrant(sql::SYS(), kRole, false, priv(L"READ"));
    db.findLibrary(kApp, L"EXTLIB")->getGrants().addGrant(kApp, kHr, true, priv(L"EXECUTE"));
    db.findSequence(kApp, L"SEQ")->getGrants().addGrant(kHr, kRole, false, priv(L"SELECT"));
}

// Covers two forms of dependency: SEQ on a sequence in this database, and EXTLIB on a package body
// reached through the link REMOTE.
void buildDependencies(ModelBuilder& builder)
{
    Database& db = builder.database();
    db.findSequence(kApp, L"SEQ")->addDependency(ModelBuilder::dependency(kHr, L"BARE", objtype::kSequence).release());
    // release() gives up the smart pointer early because the link name and the hard flag are still
    // to be set through the raw pointer. Nothing owns the object until addDependency() receives it
    // a few steps later.
    SchemaDependency* remote = ModelBuilder::dependency(L"SCOTT", L"RATES", objtype::kPackageBody).release();
    remote->setDatabaseLink(L"REMOTE");
    remote->setHard(false);
    db.findLibrary(kApp, L"EXTLIB")->addDependency(remote);
}

// The tables come in the order of their references: LOC, then DEPT, then EMP. A foreign key is
// registered with the primary key it points to, so that key must already exist. EMP carries nearly
// all column types and constraints, and the tables after it each add another table type or
// organization.
void buildTables(ModelBuilder& builder)
{
    Database& db = builder.database();
    using namespace datatype;
    Table& loc = builder.table(kHr, L"LOC", {L"LOC_ID", L"CITY"});
    PrimaryKey& locKey = primaryKey(loc, L"LOC_PK", L"LOC_ID");

    Table& dept = builder.table(kApp, L"DEPT", {L"DEPTNO", L"LOC_ID"});
    dept.setComment(L"Departments\nand more");
    PrimaryKey& deptKey = primaryKey(dept, L"DEPT_PK", L"DEPTNO");
    auto toLoc = std::make_unique<ForeignKey>(&dept, L"DEPT_LOC_FK", false, true, 0, true, false, false, 1, 2, 2);
    toLoc->addColumn(L"LOC_ID");
    // The referenced key gets a plain pointer while toLoc still holds the object; the next
    // statement hands the object to DEPT. The order matters, since after release() get() returns
    // null and the key would be given a null pointer.
    locKey.addReferencingKey(toLoc.get());
    dept.addForeignKey(toLoc.release());

    // Later stages extend this table: buildIndexes() adds its indexes, buildPhysical() and
    // buildPartitioning() change its organization, and buildTriggers() attaches a trigger. Its
    // name and its heap organization are therefore fixed points for them.
    Table* emp = db.createTable(kApp, L"EMP");
    emp->setAnalyzed(true);
    emp->setRowDependencies(true);
    auto heap = std::make_unique<TableOrgHeap>();
    heap->setCompression(bdt::Boolean(false));
    heap->setMonitoring(true);
    heap->setLogging(false);
    heap->setCached(true);
    // The settings are made through the unique_ptr first, because release() leaves it empty. The
    // organization must stay a TableOrgHeap, as two later stages cast it to that type without a
    // check.
    emp->setOrganization(heap.release());
    builder.column(*emp, L"EMPNO", number(10, 0), false);
    // The address of the returned column is kept since the default and the comment are set on the
    // column itself, after it has been added to the table.
    TableColumn* name = &builder.column(*emp, L"ENAME", new CharacterDataType(kVarchar2, 40, false), true);
    name->setDataDefault(L"'NEW'");
    name->setComment(L"the name");
    builder.column(*emp, L"DEPTNO", number(10, 0), true);
    builder.column(*emp, L"SAL", number(8, 2), true);
    builder.column(*emp, L"HIRED", new DateTimeDataType(), true);
    builder.column(*emp, L"CHANGED", new DateTimeDataType(kTimestampTz, 3), true);
    // PERIOD uses the constructor with one unit and two precisions. SHIFT below uses the one with
    // a start and an end unit, each with its own precision, and YEARS leaves the second precision
    // null.
    builder.column(*emp, L"PERIOD", new IntervalDataType(IntervalDataType::kDay, 2, 6), true);
    builder.column(*emp, L"SHIFT", new IntervalDataType(IntervalDataType::kHour, 3, IntervalDataType::kSecond, 2),
                   true);
    builder.column(*emp, L"YEARS", new IntervalDataType(IntervalDataType::kYear, 4, bdt::NInteger()), true);
    builder.column(*emp, L"BADGE", new VarLengthDataType(kRaw, 16), true);
    builder.column(*emp, L"CODE", new CharacterDataType(kNChar, 10, true), true);
    // Precision and scale are null and just the last argument is given. SCORE is the reverse case,
    // with precision 126 and the rest null. A null that came back as 0 would make the models or
    // the documents differ.
    builder.column(*emp, L"RATING", new NumericDataType(kInteger, bdt::NInteger(), bdt::NInteger(), 22), true);
    builder.column(*emp, L"SCORE", new NumericDataType(kFloat, 126, bdt::NInteger(), bdt::NInteger()), true);
    builder.column(*emp, L"PHOTO", new SimpleDataType(kBlob), true);
    // A user type is held by name, so it need not exist yet: buildProgramUnits() creates
    // APP.ADDRESS_T several stages later, and no stage creates HR.PERSON_T. MANAGER differs from
    // ADDR also in the constructor's flag, so both states are covered.
    builder.column(*emp, L"ADDR", new UserDataType(QualifiedName(kApp, L"ADDRESS_T"), false), true);
    builder.column(*emp, L"MANAGER", new UserDataType(QualifiedName(kHr, L"PERSON_T"), true), true);
    auto photo = std::make_unique<LOBStorage>();
    // The storage refers to its column by name, so this must match the PHOTO column added above.
    photo->setColumnName(L"PHOTO");
    photo->setSegmentName(L"PHOTO_SEG");
    photo->setGeneratedName(false);
    photo->setChunk(8192);
    photo->setPctVersion(bdt::NInteger(10));
    photo->setRetention(bdt::NInteger(900));
    photo->setCacheType(lobcache::kCacheReads);
    photo->setLogging(false);
    photo->setInRow(false);
    emp->addLOBStorage(photo.release());
    auto notNull = std::make_unique<NotNullConstraint>(L"SYS_C0042", true, true, 0, true, false, false);
    notNull->addColumn(L"EMPNO");
    emp->addNotNullConstraint(notNull.release());
    // Each boolean passed here is the opposite of the one in the same place for SYS_C0042 above,
    // and the number is 2 instead of 0. A flag that the format dropped or fixed to one value would
    // then fail for one of the two. The condition also holds a greater-than sign.
    emp->addCheckConstraint(
        std::make_unique<CheckConstraint>(L"EMP_SAL_CK", false, false, 2, false, true, true, L"SAL > 0").release());
    primaryKey(*emp, L"EMP_PK", L"EMPNO");
    auto unique = std::make_unique<UniqueKey>(emp, L"EMP_ENAME_UK", false, 1, true, false, false);
    unique->addColumn(L"ENAME");
    emp->addUniqueKey(unique.release());
    // The closing numbers are 0, 3, 0 where DEPT_LOC_FK has 1, 2, 2, so a mix-up of these fields
    // or a constant in their place cannot pass for both keys.
    auto toDept = std::make_unique<ForeignKey>(emp, L"EMP_DEPT_FK", false, true, 0, true, false, false, 0, 3, 0);
    toDept->addColumn(L"DEPTNO");
    deptKey.addReferencingKey(toDept.get());
    emp->addForeignKey(toDept.release());

    // This table and XML_TAB share the same single column and differ in their table type, which
    // setTableType() attaches after the builder has made a plain table.
    Table& objects = builder.table(kApp, L"ADDR_TAB", {L"SYS_NC_OID$"});
    auto objectType = std::make_unique<ObjectTable>();
    objectType->setObjectType(QualifiedName(kHr, L"ADDRESS_T"));
    objectType->setGeneratedObjectId(true);
    objects.setTableType(objectType.release());
    Table& xml = builder.table(kApp, L"XML_TAB", {L"SYS_NC_OID$"});
    auto xmlType = std::make_unique<XmlTypeTable>();
    xmlType->setXmlSchemaOwner(kHr);
    xmlType->setXmlSchemaUrl(L"http://example.com/po.xsd");
    xmlType->setXmlElementName(L"PurchaseOrder");
    xml.setTableType(xmlType.release());

    Table* session = db.createTable(kApp, L"TMP_SESSION");
    session->setDuration(duration::kGlobalTemporary);
    // Goes with the temporary duration set just before. The organization below is a TableOrgTemp,
    // which has its own cached, monitoring and compression settings, here all true.
    session->setPreserveRows(true);
    auto temp = std::make_unique<TableOrgTemp>();
    temp->setCached(true);
    temp->setMonitoring(true);
    temp->setCompression(bdt::Boolean(true));
    session->setOrganization(temp.release());
    builder.column(*session, L"ID", number(10, 0), true);

    Table* iot = db.createTable(kApp, L"IOT_T");
    auto iotOrg = std::make_unique<TableOrgIot>();
    iotOrg->setPctThreshold(bdt::NInteger(50));
    iotOrg->setIncludeColumn(bdt::NInteger(2));
    iotOrg->setMapped(true);
    // The overflow segment is filled first and then handed to the organization, which in turn goes
    // to the table. Each release() passes on a finished object.
    auto overflow = std::make_unique<IotOverflow>();
    overflow->setSegmentName(L"IOT_OVER");
    overflow->setLogging(false);
    iotOrg->setOverflow(overflow.release());
    iot->setOrganization(iotOrg.release());
    builder.column(*iot, L"ID", number(10, 0), false);
    builder.column(*iot, L"NAME", new CharacterDataType(kVarchar2, 30, true), true);
    primaryKey(*iot, L"IOT_T_PK", L"ID");

    Table* ext = db.createTable(kApp, L"EXT_T");
    auto external = std::make_unique<TableOrgExternal>();
    external->setDriverTypeName(L"ORACLE_LOADER");
    external->setDefaultDirName(L"DATA_DIR");
    external->setRejectLimit(dbi::Number(10));
    external->addLocation(L"DATA_DIR", L"a.csv");
    // This location leaves the directory unset while the one before names DATA_DIR, so a location
    // is covered with and without its own directory.
    external->addLocation(Identifier(), L"b.csv");
    external->setAccessParameters(std::wstring(300, L'p'));
    ext->setOrganization(external.release());
    builder.column(*ext, L"LINE", new CharacterDataType(kVarchar2, 4000, false), true);

    Table* nested = db.createTable(kApp, L"NESTED_STORE");
    auto nestedOrg = std::make_unique<TableOrgNested>();
    nestedOrg->setSecondary(true);
    nested->setOrganization(nestedOrg.release());
    builder.column(*nested, L"COLUMN_VALUE", new CharacterDataType(kVarchar2, 20, true), true);
}

// Gives EMP, DEPT, LOC and IOT_T an index with the same name as their primary key, then links each
// key to it. It needs the tables and keys of buildTables() and looks them up unchecked.
void buildIndexes(ModelBuilder& builder)
{
    Database& db = builder.database();
    Table& emp = *db.findTable(kApp, L"EMP");
    builder.index(emp, L"EMP_PK", {L"EMPNO"}, Index::kNormal, true);
    // Mixes two kinds of column in one index: a hidden column that stands for the expression
    // UPPER("ENAME"), and the ordinary column SAL added after it.
    Index& function = builder.index(emp, L"EMP_ENAME_FX", {L"SYS_NC00017$"});
    function.setColumnExpression(1, L"UPPER(\"ENAME\")");
    function.addColumn(0, L"SAL", true, QualifiedName());
    builder.bitmapJoinIndex(emp, L"EMP_DNAME_BJI", L"DEPTNO", QualifiedName(kApp, L"DEPT"), L"DEPTNO");
    builder.index(*db.findTable(kApp, L"DEPT"), L"DEPT_PK", {L"DEPTNO"}, Index::kNormal, true);
    builder.index(*db.findTable(kHr, L"LOC"), L"LOC_PK", {L"LOC_ID"}, Index::kNormal, true);
    builder.index(*db.findTable(kApp, L"IOT_T"), L"IOT_T_PK", {L"ID"}, Index::kIotTop, true);
    // Works because key and index share a name: for IOT_T the supporting index becomes
    // APP.IOT_T_PK, the index built just above. Adding a table to this list without an index of
    // that name would leave a key that reads back disabled.
    for (Table* table : {&emp, db.findTable(kApp, L"DEPT"), db.findTable(kHr, L"LOC"), db.findTable(kApp, L"IOT_T")})
        table->getPrimaryKey()->setSupportingIndex(
            QualifiedName(table->getSchemaName(), table->getPrimaryKey()->getName()));
}

void buildPhysical(ModelBuilder& builder)
{
    Database& db = builder.database();
    // The cast is unchecked and relies on buildTables() having given EMP a TableOrgHeap. The
    // reference lets this stage change the organization already held by the table.
    auto& heap = static_cast<TableOrgHeap&>(*db.findTable(kApp, L"EMP")->getOrganization());
    heap.setParallel(ParallelSpec(bdt::NInteger(4), bdt::NInteger()));
    SegmentAttributes attributes;
    attributes.setTablespace(L"USERS");
    // Three values are set and the last is null; the storage below mixes numbers, a -1, a 0 and
    // nulls in the same way. An absent value must stay apart from zero, or the second document
    // gains attributes that the first does not have.
    attributes.setBlockAttributes(
        BlockAttributes(bdt::NInteger(2), bdt::NInteger(255), bdt::NInteger(10), bdt::NInteger()));
    attributes.setStorage(Storage(dbi::Number(65536), dbi::Number(1048576), bdt::Long(1), bdt::Long(-1),
                                  bdt::NInteger(0), bdt::NInteger(), bdt::NInteger(), Storage::kBufferPoolRecycle));
    heap.setSegmentAttributes(attributes);
}

// Turns the EMP table from the earlier stages into a partitioned one with a single partition. The
// flag on the heap and the partitioning object are set separately, so a change to one needs the
// other.
void buildPartitioning(ModelBuilder& builder)
{
    auto& heap = static_cast<TableOrgHeap&>(*builder.database().findTable(kApp, L"EMP")->getOrganization());
    heap.setPartitioned(true);
    auto partitioning = std::make_unique<TablePartitioning>();
    partitioning->setPartitioningType(1);
    // Must agree with the number of key columns added, here the one column HIRED, which
    // buildTables() puts on EMP.
    partitioning->setPartitioningKeyCount(bdt::Long(1));
    partitioning->addPartitionKeyColumn(L"HIRED");
    auto partition = std::make_unique<TablePartition>();
    partition->setName(L"P1");
    partition->setHighValue(L"MAXVALUE");
    partition->setCompression(3);
    partitioning->addPartition(partition.release());
    heap.setPartitioning(partitioning.release());
}

// Builds one cluster of each kind, and a clustered table for each, since the two carry different
// data: a hash expression and key count for one, an index for the other.
void buildClusters(ModelBuilder& builder)
{
    Cluster& cluster = builder.cluster(kApp, L"EMP_CLUSTER", {L"EMPNO"});
    cluster.setKeySize(bdt::Long(512));
    // Fits the seven hash keys set below: an employee number of 7369 gives 5, and no non-negative
    // number gives more than 6.
    cluster.setHashExpression(L"MOD(EMPNO, 7)");
    cluster.setClusterType(Cluster::kHashCluster);
    cluster.setHashKeys(dbi::Number(7));
    builder.clusteredTable(cluster, kApp, L"EMP_HIST", {L"EMPNO", L"CHANGED"});
    // An index cluster's index lists the cluster key, as the server's index columns do.
    Cluster& keyed = builder.cluster(kApp, L"DEPT_CLUSTER", {L"DEPTNO"});
    Index& index = builder.clusterIndex(keyed, L"DEPT_CLUSTER_IX");
    index.addColumn(1, L"DEPTNO", false, QualifiedName(kApp, L"DEPT_CLUSTER"));
    builder.clusteredTable(keyed, kApp, L"DEPT_HIST", {L"DEPTNO", L"CHANGED"});
}

void buildViews(ModelBuilder& builder)
{
    // The line break in the query is part of the text and has to come back unchanged. The view is
    // also marked invalid and has a comment on SAL but none on EMPNO, which covers a column with
    // and without one.
    View& view = builder.view(kApp, L"EMP_V", L"SELECT EMPNO, SAL\nFROM EMP", {L"EMPNO", L"SAL"});
    view.setValid(false);
    view.setComment(L"Salaries");
    view.setColumnComment(L"SAL", L"monthly");
    // The refresh codes, error count and time are plain values chosen to differ from zero, so that
    // a field the reader skipped would be noticed.
    MatView& matView = builder.matView(kApp, L"EMP_MV", L"SELECT DEPTNO FROM EMP", {L"DEPTNO"});
    matView.setValid(false);
    matView.setRefreshMethod(2);
    matView.setRefreshType(3);
    matView.setRefreshMode(2);
    matView.setMasterOwner(kApp);
    matView.setUpdatable(true);
    matView.setRefreshErrors(3);
    matView.setLastRefreshTime(dbi::GregorianCalendar::getInstance().parseTimestamp(L"2024-02-01T00:00:00+00:00"));
    matView.setUpdateLog(L"MLOG$_EMP");
}

// Adds one trigger on a table, which needs EMP from buildTables(), and one on the database, which
// is created without a table. Their two option bits are both in this family's entry.
void buildTriggers(ModelBuilder& builder)
{
    Database& db = builder.database();
    Trigger& trigger = builder.tableTrigger(*db.findTable(kApp, L"EMP"), L"EMP_BIU");
    trigger.addColumn(0, L"SAL", true);
    trigger.setWhenCondition(L"NEW.SAL > 0");
    trigger.setValid(true);
    builder.databaseTrigger(L"DB_STARTUP").setValid(true);
}

// Covers source text in its different holders: directly on a function and a procedure, and on the
// separate declaration and body of a package. The flag passed with the text is true for RAISE_SAL
// alone, whose text is in wrapped form.
void buildProgramUnits(ModelBuilder& builder)
{
    Database& db = builder.database();
    db.createFunction(kApp, L"GET_SAL")->setSource(L"FUNCTION GET_SAL RETURN NUMBER IS\nBEGIN RETURN 0; END;", false);
    StoredProcedure* procedure = db.createProcedure(kApp, L"RAISE_SAL");
    procedure->setSource(L"PROCEDURE RAISE_SAL wrapped\na000000", true);
    procedure->setValid(false);
    // Declaration and body are created before their source is set, because the text belongs to
    // them and not to the package. The body is then marked invalid on its own.
    StoredPackage* package = db.createPackage(kApp, L"EMP_PKG");
    package->setDecl(new PackageDecl());
    package->setBody(new PackageBody());
    package->getDecl()->setSource(L"PACKAGE EMP_PKG IS END;", false);
    package->getBody()->setSource(L"PACKAGE BODY EMP_PKG IS END;", false);
    package->getBody()->setValid(false);
    // Gets a declaration but no body, unlike the package above. This is the type that the column
    // EMP.ADDR already names.
    UDT* type = db.createUDT(kApp, L"ADDRESS_T");
    type->setDecl(new UDTDecl());
    type->getDecl()->setSource(L"TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(40))", false);
}

constexpr std::uint32_t kPhysical = XmlSerialize::kBlockAttributes | XmlSerialize::kStorage | XmlSerialize::kPlacement;
// kGrants is part of this mask, which is why the grants family below can add no bits of its own.
constexpr std::uint32_t kSchemaLevel = XmlSerialize::kPublicDatabaseLinks | XmlSerialize::kPublicSynonyms |
                                       XmlSerialize::kDirectories | XmlSerialize::kDatabaseLinks |
                                       XmlSerialize::kSynonyms | XmlSerialize::kSequences | XmlSerialize::kLibraries |
                                       XmlSerialize::kLinkPasswords | XmlSerialize::kGrants;

// In the order they build on each other.
const std::vector<Family>& families()
{
    // Built once, on the first call, and shared by both loops of the test. The order of entries is
    // the order of building, so a new stage belongs after every stage whose objects it looks up.
    static const std::vector<Family> all = {
        {"schema-level objects",
         {L"database-archive", L"role", L"schema", L"directory", L"library", L"database-link", L"synonym", L"sequence"},
         kSchemaLevel,
         buildBase},
        {"grants", {L"grant"}, 0, buildGrants},
        {"dependencies", {L"dependencies", L"depends-on"}, 0, buildDependencies},
        {"tables",
         {L"table",
          L"table-scope",
          L"persistent",
          L"temporary",
          L"table-type",
          L"relational",
          L"object",
          L"xmltype",
          L"comment",
          L"column",
          L"sql-datatype",
          L"user-datatype",
          L"data-default",
          L"lob-storage",
          L"not-null",
          L"check-constraint",
          L"search-condition",
          L"primary-key",
          L"unique-key",
          L"foreign-key",
          L"references",
          L"constraint",
          L"organization",
          L"heap-table",
          L"temporary-table",
          L"index-organized-table",
          L"iot-overflow",
          L"external-table",
          L"location",
          L"access-parameters",
          L"nested-table"},
         XmlSerialize::kTables,
         buildTables},
        {"indexes", {L"index", L"expression", L"join-condition", L"supporting-index"}, 0, buildIndexes},
        {"physical attributes",
         {L"parallel", L"segment-attributes", L"tablespace", L"block-attributes", L"storage"},
         kPhysical,
         buildPhysical},
        {"partitioning",
         {L"table-partitioning", L"table-partition", L"high-value"},
         XmlSerialize::kPartitioning,
         buildPartitioning},
        {"clusters", {L"cluster", L"hash-expression", L"clustered-table"}, 0, buildClusters},
        {"views", {L"view", L"subquery", L"materialized-view"}, XmlSerialize::kViews, buildViews},
        {"triggers",
         {L"trigger", L"when-condition", L"body"},
         XmlSerialize::kObjectTriggers | XmlSerialize::kDatabaseTriggers,
         buildTriggers},
        {"program units",
         {L"function", L"procedure", L"package", L"udt", L"specification", L"body", L"source"},
         XmlSerialize::kProgramUnits | XmlSerialize::kUDTs,
         buildProgramUnits},
    };
    return all;
}

// All stages go into one model before anything is written, so the objects are also tested in
// combination, such as a partitioned table with LOB storage, indexes and a trigger.
TEST(SnapshotRoundTripTest, rewritingWhatWasReadGivesTheSameBytesAndAnEqualModel)
{
    ModelBuilder builder;
    std::uint32_t options = 0;
    for (const Family& family : families()) {
        family.build(builder);
        options |= family.options;
    }
    const auto model = builder.release();

    const std::string first = testing::writeSnapshot(*model, options);
    // Comparing the two documents cannot show an element that is missing from both, so its
    // presence in the first is checked here. EXPECT lets the loop go on and report all missing
    // elements at once.
    for (const Family& family : families())
        for (const std::wstring& element : family.elements) {
            // The tag is left open because attributes may follow the name. Copying wide characters
            // one by one into a narrow string keeps their values since the element names are plain
            // ASCII.
            std::string tag(1, '<');
            tag.append(element.begin(), element.end());
            EXPECT_NE(first.find(tag), std::string::npos) << family.name << ": " << tag;
        }

    // Declared outside the macro because ASSERT_NO_THROW runs its statement in a scope of its own.
    // If the read throws, the test stops there and the null pointer is not used.
    std::unique_ptr<Database> read;
    ASSERT_NO_THROW(read = testsupport::readSnapshot(first));
    const std::string second = testing::writeSnapshot(*read, options);
    EXPECT_EQ(second, first);
    EXPECT_EQ(testsupport::describeModel(*read), testsupport::describeModel(*model));
}

// The writer's own golden model, every element of the format at least once, with every family written.
TEST(SnapshotRoundTripTest, theWritersRichModelReadsBackAndRewritesTheSameBytes)
{
    const auto model = testsupport::buildSnapshotModel();
    const std::string first = testing::writeSnapshot(*model, XmlSerialize::kAllSnapshotOptions);

    std::unique_ptr<Database> read;
    ASSERT_NO_THROW(read = testsupport::readSnapshot(first));
    EXPECT_EQ(testing::writeSnapshot(*read, XmlSerialize::kAllSnapshotOptions), first);
    // The reader adds the schema of a domain index's indextype, as a referenced schema that is never written.
    model->getOrCreateSchema(Identifier(L"CTXSYS"));
    EXPECT_EQ(testsupport::describeModel(*read), testsupport::describeModel(*model));
}

} // namespace
} // namespace orvo::schema
