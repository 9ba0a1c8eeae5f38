/*
 * Builds a fixed Oracle model whose objects carry many explicit attributes: partitions, LOB
 * storage, constraint states, grants, dependencies and several table organizations.
 * buildSnapshotModel() fills in the database, the simple objects and the tables LOC and DEPT, then
 * passes one ModelBuilder to helpers for EMP, the other tables, the views and the program units.
 * DEPT's key goes to buildEmp() because EMP's foreign key registers with it. Larger parts are
 * assembled in a unique_ptr and released into their parent once complete. Times and numbers are
 * literals, so the model does not depend on when it is built.
 */
#include "testsupport/SnapshotModel.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "schema/CharacterDataType.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/DateTimeDataType.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/IntervalDataType.h"
#include "schema/IotOverflow.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitionTemplate.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/LOBSubpartition.h"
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
#include "schema/SubpartTemplate.h"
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
#include "schema/TableSubpartition.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/UniqueKey.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "schema/XmlTypeTable.h"
#include "testsupport/ModelBuilder.h"

namespace orvo::testsupport {

using sql::Identifier;
using sql::QualifiedName;

namespace {

// Shared by the build functions, so that owners, grantees and references to one schema are spelled
// alike.
const Identifier kApp(L"APP");
const Identifier kHr(L"HR");
const Identifier kAppRole(L"APP_ROLE");

// Grants take a numeric privilege code; the lookup by name keeps the grants below readable.
int priv(const wchar_t* name)
{
    return schema::Priv::getPrivTypeCode(name);
}

// Sets the tablespace alone and returns by value, so a caller can go on to fill its own object, as
// buildEmp() does with block and storage attributes.
schema::SegmentAttributes segment(const wchar_t* tablespace)
{
    schema::SegmentAttributes attributes;
    attributes.setTablespace(tablespace);
    return attributes;
}

// Partitions EMP by HIREDATE and subpartitions it by EMPNO. The two partitions differ on purpose
// of coverage: P2023 is composite and has its own settings and a subpartition, while PMAX has only
// a name and a bound.
void addEmpPartitioning(schema::TableOrgHeap& heap)
{
    auto partitioning = std::make_unique<schema::TablePartitioning>();
    partitioning->setPartitioningType(7);
    // The counts agree with what is added below: one partitioning column, one subpartitioning
    // column and two templates, SP1 and SP2. A change to one of these lists needs the matching
    // count changed too.
    partitioning->setPartitioningKeyCount(bdt::Long(1));
    partitioning->setSubpartitioningKeyCount(bdt::Long(1));
    partitioning->setDefaultSubpartitionCount(bdt::Long(2));
    partitioning->setDefaultCompression(1);
    partitioning->setDefaultLogging(bdt::Boolean(true));
    // Held as the text of an Oracle expression, as the partition bounds are; nothing here
    // evaluates it.
    partitioning->setInterval(L"NUMTOYMINTERVAL(1, 'MONTH')");
    partitioning->addPartitionKeyColumn(L"HIREDATE");
    partitioning->addSubpartitionKeyColumn(L"EMPNO");
    partitioning->getSegmentAttributes().setTablespace(L"PART_TS");
    for (const wchar_t* name : {L"SP1", L"SP2"}) {
        auto entry = std::make_unique<schema::SubpartTemplate>();
        entry->setName(name);
        entry->setTablespace(L"SUB_TS");
        partitioning->addSubpartTemplate(entry.release());
    }
    auto first = std::make_unique<schema::TablePartition>();
    first->setName(L"P2023");
    // An upper bound in Oracle is exclusive: a date in the last minute of 2023 belongs to P2023,
    // while midnight of 1 January 2024 already falls into PMAX.
    first->setHighValue(L"TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    first->setComposite(bdt::Boolean(true));
    // Compression and logging differ from the defaults set on the partitioning (0 against 1, false
    // against true), so the partition's own values can be told from inherited ones.
    first->setCompression(0);
    first->setLogging(bdt::Boolean(false));
    first->getSegmentAttributes().setTablespace(L"P2023_TS");
    auto subpartition = std::make_unique<schema::TableSubpartition>();
    subpartition->setName(L"SYS_SUBP1");
    // The flag is set separately from the SYS_ name; the partitions with chosen names do not set
    // it.
    subpartition->setGenerated(true);
    subpartition->setCompression(2);
    subpartition->setMaxSize(dbi::Number(1000));
    first->addSubpartition(subpartition.release());
    partitioning->addPartition(first.release());
    auto last = std::make_unique<schema::TablePartition>();
    last->setName(L"PMAX");
    last->setHighValue(L"MAXVALUE");
    // Added last because range partitions stand in ascending order of their bounds, and MAXVALUE
    // is above every date.
    partitioning->addPartition(last.release());
    heap.setPartitioning(partitioning.release());
}

// Describes how the PHOTO column's LOB is partitioned. The names P2023 and SP1 repeat those of
// EMP's partition and subpartition template, so a rename there has to be made here as well. The
// result is a raw pointer that the caller must hand to an owner at once; until the return, the
// unique_ptr frees the parts if an exception is thrown.
schema::LOBPartitioning* photoPartitioning()
{
    auto partitioning = std::make_unique<schema::LOBPartitioning>();
    partitioning->setLogging(bdt::Boolean(true));
    partitioning->setChunk(bdt::NInteger(8192));
    partitioning->setCacheMode(3);
    auto entry = std::make_unique<schema::LOBPartitionTemplate>();
    entry->setName(L"SP1");
    entry->setTablespace(L"LOB_TS");
    partitioning->addLobPartitionTemplate(entry.release());
    auto partition = std::make_unique<schema::LOBPartition>();
    partition->setName(L"P2023");
    partition->setComposite(bdt::Boolean(true));
    partition->setInRow(bdt::Boolean(false));
    auto subpartition = std::make_unique<schema::LOBSubpartition>();
    subpartition->setName(L"SYS_LOB_SUBP1");
    subpartition->setGenerated(true);
    subpartition->setPctVersion(bdt::NInteger(10));
    subpartition->getSegmentAttributes().setTablespace(L"LOB_TS");
    partition->addLobSubpartition(subpartition.release());
    partitioning->addLobPartition(partition.release());
    return partitioning.release();
}

// Describes the partitioning of EMP_LOCAL_IX. A local index follows its table, so the key columns,
// the partition name P2023 and its bound repeat those of addEmpPartitioning(). It counts as
// prefixed because HIREDATE, the partitioning key, is also the index's leading column. The caller
// takes ownership of the returned pointer.
schema::IndexPartitioning* localPartitioning()
{
    auto partitioning = std::make_unique<schema::IndexPartitioning>();
    partitioning->setPartitioningType(schema::IndexPartitioning::kTypeRange);
    partitioning->setSubpartitioningType(schema::IndexPartitioning::kSubtypeHash);
    partitioning->setLocality(schema::IndexPartitioning::kLocal);
    partitioning->setAlignment(schema::IndexPartitioning::kAlignPrefixed);
    partitioning->setLogging(bdt::Boolean(false));
    partitioning->addPartitioningKeyColumn(L"HIREDATE");
    partitioning->addSubpartitioningKeyColumn(L"EMPNO");
    partitioning->setParameters(L"NOSYNC");
    auto partition = std::make_unique<schema::IndexPartition>();
    partition->setName(L"P2023");
    partition->setStatus(schema::IndexPartition::kStatusUsable);
    partition->setComposite(bdt::Boolean(true));
    partition->setCompression(bdt::Boolean(false));
    partition->setHighValue(L"TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    auto subpartition = std::make_unique<schema::IndexSubpartition>();
    subpartition->setName(L"SYS_ISUBP1");
    subpartition->setGenerated(true);
    subpartition->setLogging(bdt::Boolean(true));
    subpartition->setUsable(bdt::Boolean(true));
    partition->addIndexSubpartition(subpartition.release());
    partitioning->addPartition(partition.release());
    return partitioning.release();
}

// Builds EMP from the inside out: organization and columns first, then the LOB storage,
// constraints, indexes and triggers that name those columns. deptKey must belong to the same
// database, since the foreign key is registered with it and the link has to stay valid as long as
// the model.
void buildEmp(ModelBuilder& builder, schema::PrimaryKey& deptKey)
{
    schema::Database& db = builder.database();
    schema::Table* emp = db.createTable(kApp, L"EMP");
    // The ampersand and the angle brackets are markup characters in XML, where a writer must
    // escape them for the text to come back unchanged.
    emp->setComment(L"Employees & their <managers>");
    emp->setAnalyzed(true);
    emp->setRowDependencies(true);
    auto heap = std::make_unique<schema::TableOrgHeap>();
    heap->setCompression(bdt::Boolean(true));
    heap->setMonitoring(true);
    heap->setPartitioned(true);
    heap->setRowMovement(true);
    heap->setLogging(false);
    heap->setCached(true);
    heap->setParallel(schema::ParallelSpec(bdt::NInteger(4), bdt::NInteger()));
    // Starts from the tablespace alone; the block and storage attributes are added before the
    // whole is handed to the heap.
    schema::SegmentAttributes attributes = segment(L"USERS");
    attributes.setBlockAttributes(
        schema::BlockAttributes(bdt::NInteger(2), bdt::NInteger(255), bdt::NInteger(10), bdt::NInteger()));
    attributes.setStorage(schema::Storage(dbi::Number(65536), dbi::Number(1048576), bdt::Long(1), bdt::Long(-1),
                                          bdt::NInteger(0), bdt::NInteger(), bdt::NInteger(), 1));
    heap->setSegmentAttributes(attributes);
    // Must come before the release below, which leaves the unique_ptr null.
    addEmpPartitioning(*heap);
    emp->setOrganization(heap.release());

    using namespace schema::datatype;
    // The last argument is false for EMPNO alone, the column of both the primary key and the NOT
    // NULL constraint below. Between them, EMP's columns use all seven data type classes included
    // above. LOB storage, keys, indexes and triggers refer to columns by name, so a renamed column
    // must be followed through this function and the partitioning helpers.
    builder.column(*emp, L"EMPNO", new schema::NumericDataType(kNumber, 10, 0, bdt::NInteger()), false);
    schema::TableColumn* ename =
        &builder.column(*emp, L"ENAME", new schema::CharacterDataType(kVarchar2, 40, false), true);
    // A default is the text of an SQL expression, so the string literal keeps its own quotes.
    ename->setDataDefault(L"'NEW'");
    builder.column(*emp, L"SAL", new schema::NumericDataType(kNumber, 8, 2, bdt::NInteger()), true);
    builder.column(*emp, L"DEPTNO", new schema::NumericDataType(kNumber, 10, 0, bdt::NInteger()), true);
    builder.column(*emp, L"HIREDATE", new schema::DateTimeDataType(), true);
    builder.column(*emp, L"PHOTO", new schema::SimpleDataType(kBlob), true);
    builder.column(*emp, L"NOTES", new schema::SimpleDataType(kClob), true);
    // A column refers to a user type by name only: ADDRESS_T is created later, in
    // buildProgramUnits(), and nothing here creates HR.PERSON_T.
    builder.column(*emp, L"ADDR", new schema::UserDataType(QualifiedName(kApp, L"ADDRESS_T"), false), true);
    builder.column(*emp, L"MANAGER", new schema::UserDataType(QualifiedName(kHr, L"PERSON_T"), true), true);
    builder.column(*emp, L"CHANGED", new schema::DateTimeDataType(kTimestampTz, 3), true);
    // PERIOD and SHIFT use different constructors: the first gives one field and two numbers, the
    // second a start field and an end field, each with its own number.
    builder.column(*emp, L"PERIOD", new schema::IntervalDataType(schema::IntervalDataType::kDay, 2, 6), true);
    builder.column(
        *emp, L"SHIFT",
        new schema::IntervalDataType(schema::IntervalDataType::kHour, 3, schema::IntervalDataType::kSecond, 2), true);
    builder.column(*emp, L"BADGE", new schema::VarLengthDataType(kRaw, 16), true);
    builder.column(*emp, L"CODE", new schema::CharacterDataType(kNChar, 10, true), true);
    // Fills only the last argument, which EMP's other numeric columns leave empty, and leaves the
    // first two empty.
    builder.column(*emp, L"RATING", new schema::NumericDataType(kInteger, bdt::NInteger(), bdt::NInteger(), 22), true);
    builder.column(*emp, L"SCORE", new schema::NumericDataType(kFloat, 126, bdt::NInteger(), bdt::NInteger()), true);
    schema::TableColumn* row = &builder.column(*emp, L"ROW_REF", new schema::SimpleDataType(kRowid), true);
    row->setComment(L"where the row was");
    // A grant on this single column, kept apart from the grants on the whole table that follow.
    row->getGrants().addGrant(kApp, kHr, false, priv(L"UPDATE"));
    emp->getGrants().addGrant(kApp, kAppRole, true, priv(L"SELECT"));
    // HR stands here in the place where the other grants name the object's owner, so APP_ROLE
    // holds privileges on EMP from two sources.
    emp->getGrants().addGrant(kHr, kAppRole, false, priv(L"INSERT"));

    auto photo = std::make_unique<schema::LOBStorage>();
    photo->setColumnName(L"PHOTO");
    photo->setSegmentName(L"PHOTO_SEG");
    photo->setGeneratedName(false);
    photo->setChunk(8192);
    photo->setPctVersion(bdt::NInteger(10));
    photo->setFreePools(bdt::NInteger(1));
    photo->setCacheType(2);
    photo->setLogging(false);
    photo->setInRow(false);
    // The index of the LOB is made on its own, not through the database or the builder, and handed
    // to the LOB storage. It is therefore not added to EMP's indexes, unlike those built below.
    // Nothing owns the raw pointer until setIndex() takes it.
    schema::Index* lobIndex = schema::Index::create().release();
    lobIndex->setQualifiedName(QualifiedName(kApp, L"SYS_IL0000012345C00005$$"));
    lobIndex->setIndexType(schema::Index::kLob);
    lobIndex->setGenerated(true);
    lobIndex->setUniqueness(1);
    photo->setIndex(lobIndex);
    photo->setLobPartitioning(photoPartitioning());
    emp->addLOBStorage(photo.release());
    auto notes = std::make_unique<schema::LOBStorage>();
    notes->setColumnName(L"NOTES");
    notes->setSegmentName(L"SYS_LOB0000012345C00006$$");
    notes->setChunk(8192);
    // NOTES uses retention where PHOTO uses a version percentage; Oracle treats the two as
    // alternatives for one LOB.
    notes->setRetention(bdt::NInteger(900));
    emp->addLOBStorage(notes.release());

    builder.primaryKey(*emp, L"EMP_PK", {L"EMPNO"});
    schema::Index& pkIndex = builder.index(*emp, L"EMP_PK", {L"EMPNO"}, schema::Index::kNormal, true);
    pkIndex.setPrefixLength(bdt::NInteger(1));
    pkIndex.setAnalyzed(true);
    pkIndex.getSegmentAttributes().setTablespace(L"INDX");
    // Constructed directly, which sets each state flag explicitly; DEPT_LOC_FK in
    // buildSnapshotModel() is made in the same way with other values near the end of the list.
    auto toDept =
        std::make_unique<schema::ForeignKey>(emp, L"EMP_DEPT_FK", false, true, 0, true, false, false, 0, 0, 2);
    toDept->addColumn(L"DEPTNO");
    // The foreign key is linked from both ends: DEPT's key gets a plain pointer, and EMP takes
    // ownership on the next line. The order matters, because get() would return null after
    // release().
    deptKey.addReferencingKey(toDept.get());
    emp->addForeignKey(toDept.release());
    auto notNull = std::make_unique<schema::NotNullConstraint>(L"SYS_C001234", true, true, 0, true, false, false);
    notNull->addColumn(L"EMPNO");
    emp->addNotNullConstraint(notNull.release());
    // Its flags are the opposite of those of the NOT NULL constraint above in every position, so
    // each flag occurs in both states.
    auto check = std::make_unique<schema::CheckConstraint>(L"EMP_SAL_CK", false, false, 2, false, true, true,
                                                           L"SAL > 0 AND SAL < 1000000");
    emp->addCheckConstraint(check.release());
    auto unique = std::make_unique<schema::UniqueKey>(emp, L"EMP_ENAME_UK", false, 1, true, false, false);
    unique->addColumn(L"ENAME");
    emp->addUniqueKey(unique.release());

    // SYS_NC00017$ is not among the columns added to EMP: Oracle gives such names to the hidden
    // columns behind function-based indexes. What the index really covers is the expression set
    // next. Position 1 is meant there because the index has just that one column so far; SAL is
    // added afterwards.
    schema::Index& function = builder.index(*emp, L"EMP_ENAME_FX", {L"SYS_NC00017$"});
    function.setColumnExpression(1, L"UPPER(\"ENAME\")");
    function.addColumn(0, L"SAL", true, QualifiedName());
    function.setReversed(true);
    function.setValid(false);
    function.setLogging(false);
    builder.bitmapJoinIndex(*emp, L"EMP_DNAME_BJI", L"DEPTNO", QualifiedName(kApp, L"DEPT"), L"DEPTNO");
    schema::Index& local = builder.index(*emp, L"EMP_LOCAL_IX", {L"HIREDATE"});
    // The flag and the partitioning object are set separately, so both are needed for a
    // partitioned index, as for the heap above.
    local.setPartitioned(true);
    local.setParallel(schema::ParallelSpec(bdt::NInteger(2), bdt::NInteger(2)));
    local.setPartitioning(localPartitioning());
    schema::Index& text = builder.index(*emp, L"EMP_TEXT_IX", {L"NOTES"}, schema::Index::kDomain);
    // CTXSYS is named without being registered as a schema of this model; the index type is a
    // reference by name.
    text.setDomainIndexType(QualifiedName(L"CTXSYS", L"CONTEXT"));
    text.setParameters(L"SYNC (ON COMMIT)");
    // Belongs to HR although its table belongs to APP. createIndex() is told only the owner and
    // the name, so addIndex() below is what ties the index to EMP.
    schema::Index* foreignIndex = db.createIndex(kHr, L"EMP_SAL_IX");
    foreignIndex->setIndexType(schema::Index::kNormal);
    foreignIndex->addColumn(0, L"SAL", false, QualifiedName());
    foreignIndex->setTemporary(true);
    foreignIndex->setSecondary(true);
    emp->addIndex(foreignIndex);

    schema::Trigger& biu = builder.tableTrigger(*emp, L"EMP_BIU");
    biu.addColumn(0, L"SAL", true);
    biu.addColumn(0, L"ENAME", false);
    biu.setWhenCondition(L"NEW.SAL > 0");
    biu.setRefNew(L"NEWROW");
    // Enabled and valid are independent states: this trigger is disabled yet valid, whereas
    // EMP_AUDIT below is marked invalid.
    biu.setEnabled(false);
    biu.setValid(true);
    // A trigger of HR on a table of APP, so the table's owner has to be stated apart from the
    // trigger's own. As with the index above, a last call adds it to EMP. Its action is a call, so
    // the body holds a CALL statement in place of a PL/SQL block.
    schema::Trigger* audit = db.createTrigger(kHr, L"EMP_AUDIT");
    audit->setBaseObjectType(schema::Trigger::kBaseTable);
    audit->setTableOwner(kApp);
    audit->setTriggerType(schema::Trigger::kAfterStatement);
    audit->setFiringEvents(L"DELETE", nullptr);
    audit->setActionType(schema::Trigger::kActionCall);
    audit->setValid(false);
    audit->setBody(L"CALL HR.LOG_DELETE");
    emp->addTrigger(audit);
}

// Adds tables that are not ordinary heap tables: object and XMLType tables, temporary,
// index-organized, external and nested ones, and the clusters. Each organization or table type is
// configured while a unique_ptr still owns it, then released into its table.
void buildOtherTables(ModelBuilder& builder)
{
    schema::Database& db = builder.database();
    using namespace schema::datatype;

    // Object and XMLType tables have a hidden object identifier column of this name in Oracle,
    // here given as their only column.
    schema::Table& addrTab = builder.table(kApp, L"ADDR_TAB", {L"SYS_NC_OID$"});
    auto objectType = std::make_unique<schema::ObjectTable>();
    objectType->setObjectType(QualifiedName(kApp, L"ADDRESS_T"));
    objectType->setGeneratedObjectId(true);
    addrTab.setTableType(objectType.release());

    schema::Table& xmlTab = builder.table(kApp, L"XML_TAB", {L"SYS_NC_OID$"});
    auto xmlType = std::make_unique<schema::XmlTypeTable>();
    xmlType->setXmlSchemaOwner(kHr);
    xmlType->setXmlSchemaUrl(L"http://example.com/po.xsd");
    xmlType->setXmlElementName(L"PurchaseOrder");
    xmlTab.setTableType(xmlType.release());

    schema::Table* session = db.createTable(kApp, L"TMP_SESSION");
    session->setDuration(schema::duration::kGlobalTemporary);
    // Rows outlive a commit and last for the session; LOCAL_TMP below leaves this at its default.
    session->setPreserveRows(true);
    auto temp = std::make_unique<schema::TableOrgTemp>();
    temp->setCached(true);
    temp->setParallel(schema::ParallelSpec(bdt::NInteger(), bdt::NInteger()));
    session->setOrganization(temp.release());
    builder.column(*session, L"ID", new schema::NumericDataType(kNumber, 10, 0, bdt::NInteger()), true);

    schema::Table* localTmp = db.createTable(kApp, L"LOCAL_TMP");
    localTmp->setDuration(schema::duration::kLocalTemporary);
    localTmp->setOrganization(new schema::TableOrgTemp());
    builder.column(*localTmp, L"ID", new schema::NumericDataType(kNumber, 10, 0, bdt::NInteger()), true);

    schema::Table* iot = db.createTable(kApp, L"IOT_T");
    auto iotOrg = std::make_unique<schema::TableOrgIot>();
    iotOrg->setPctThreshold(bdt::NInteger(50));
    // A column position, not a name: 2 is NAME, the second column added below.
    iotOrg->setIncludeColumn(bdt::NInteger(2));
    iotOrg->setMapped(true);
    auto overflow = std::make_unique<schema::IotOverflow>();
    overflow->setSegmentName(L"SYS_IOT_OVER_1");
    overflow->setLogging(false);
    overflow->setSegmentAttributes(segment(L"OVERFLOW_TS"));
    iotOrg->setOverflow(overflow.release());
    iot->setOrganization(iotOrg.release());
    builder.column(*iot, L"ID", new schema::NumericDataType(kNumber, 10, 0, bdt::NInteger()), false);
    builder.column(*iot, L"NAME", new schema::CharacterDataType(kVarchar2, 30, true), true);
    builder.primaryKey(*iot, L"IOT_T_PK", {L"ID"});
    // In an index-organized table the primary key's index holds the rows themselves, hence the
    // index type of its own under the key's name.
    builder.index(*iot, L"IOT_T_PK", {L"ID"}, schema::Index::kIotTop, true);

    schema::Table* ext = db.createTable(kApp, L"EXT_T");
    auto external = std::make_unique<schema::TableOrgExternal>();
    external->setDriverTypeName(L"ORACLE_LOADER");
    external->setDefaultDirName(L"DATA_DIR");
    external->setRejectLimit(dbi::Number(10));
    external->addLocation(L"DATA_DIR", L"a.csv");
    // No directory of its own: Oracle then looks for the file in the default directory set above,
    // the same DATA_DIR that a.csv names explicitly.
    external->addLocation(Identifier(), L"b.csv");
    // Makes a long text without line breaks: 30 pieces of ten characters (FIELD, one digit, four
    // spaces) give 300 characters, ending in spaces. The modulo keeps the number to one digit;
    // without it, pieces from field 10 on would be eleven long.
    std::wstring parameters;
    for (int field = 0; field < 30; ++field)
        parameters += L"FIELD" + std::to_wstring(field % 10) + L"    ";
    external->setAccessParameters(parameters);
    ext->setOrganization(external.release());
    builder.column(*ext, L"LINE", new schema::CharacterDataType(kVarchar2, 4000, false), true);

    schema::Table* nested = db.createTable(kApp, L"NESTED_STORE");
    auto nestedOrg = std::make_unique<schema::TableOrgNested>();
    nestedOrg->setSecondary(true);
    nested->setOrganization(nestedOrg.release());
    builder.column(*nested, L"COLUMN_VALUE", new schema::CharacterDataType(kVarchar2, 20, true), true);

    schema::Cluster& cluster = builder.cluster(kApp, L"EMP_CLUSTER", {L"EMPNO"});
    cluster.setKeySize(bdt::Long(512));
    cluster.setCache(true);
    cluster.getSegmentAttributes().setTablespace(L"USERS");
    // As captured: a cluster index lists the cluster's key columns.
    builder.clusterIndex(cluster, L"EMP_CLUSTER_IX").addColumn(0, L"EMPNO", false, QualifiedName());
    builder.clusteredTable(cluster, kApp, L"EMP_HIST", {L"EMPNO", L"CHANGED"});

    // A hash cluster needs no cluster index, since a row is located by the hash of its key. For an
    // ID from 0 up, the expression yields 0 to 999 (2345 gives 345), which matches the 1000 hash
    // keys.
    schema::Cluster* hash = db.createCluster(kApp, L"HASH_CLU");
    hash->setClusterType(schema::Cluster::kHashCluster);
    hash->setSingleTable(true);
    hash->setHashKeys(dbi::Number(1000));
    hash->setHashExpression(L"MOD(ID, 1000)");
    hash->setParallel(schema::ParallelSpec(bdt::NInteger(4), bdt::NInteger(1)));
    auto key =
        std::make_unique<schema::ClusterColumn>(L"ID", new schema::UserDataType(QualifiedName(kHr, L"ID_T"), false));
    hash->addColumn(key.release());
}

// Adds a view and a materialized view, both of which read EMP and record it as a dependency.
// Dependencies hold an owner, a name and a type code, so they are not links to the table object.
void buildViews(ModelBuilder& builder)
{
    schema::Database& db = builder.database();
    schema::View& view = builder.view(kApp, L"EMP_V", L"SELECT EMPNO, SAL\nFROM EMP", {L"EMPNO", L"SAL"});
    view.setValid(false);
    view.setComment(L"Salaries");
    view.setColumnComment(L"SAL", L"monthly");
    // getColumn() returns a pointer to const, whereas adding a grant changes the column. The cast
    // is acceptable only because the view is still being built here through a non-const reference.
    const_cast<schema::ViewColumn*>(view.getColumn(1))->getGrants().addGrant(kApp, kHr, false, priv(L"SELECT"));
    view.getGrants().addGrant(kApp, kAppRole, false, priv(L"SELECT"));
    view.addDependency(ModelBuilder::dependency(kApp, L"EMP", schema::objtype::kTable).release());
    schema::Trigger& insteadOf = builder.viewTrigger(view, L"EMP_V_IOI");
    insteadOf.setRefOld(L"OLDROW");
    insteadOf.setRefParent(L"PARENTROW");
    insteadOf.setValid(true);

    // The container must exist first, because the materialized view takes its address. Its name
    // differs from EMP_MV, so the pointer is what joins them; its columns match the subquery's
    // output. Its container type and setPrebuilt(true) below state the same fact and must agree.
    schema::Table& container = builder.table(kApp, L"MV_TAB", {L"DEPTNO", L"TOTAL"});
    container.setContainerType(schema::containertype::kMatViewPrebuilt);
    schema::MatView* matView = db.createMatView(kApp, L"EMP_MV");
    matView->setSubquery(L"SELECT DEPTNO, SUM(SAL) TOTAL FROM EMP GROUP BY DEPTNO");
    matView->setContainerTable(&container);
    matView->setValid(true);
    matView->setRefreshMethod(2);
    matView->setRefreshType(2);
    matView->setRefreshMode(1);
    matView->setMasterOwner(kApp);
    matView->setMasterName(L"EMP");
    matView->setMasterLink(L"@REMOTE");
    matView->setCanUseLog(true);
    // The offset is written out, so the instant does not depend on the machine's time zone.
    matView->setLastRefreshTime(dbi::GregorianCalendar::getInstance().parseTimestamp(L"2024-02-01T00:00:00+00:00"));
    matView->setRefreshErrors(2);
    matView->setFastRefreshed(true);
    matView->setNextExpression(L"SYSDATE + 1");
    matView->setRefreshGroup(L"EMP_GROUP");
    matView->setPrebuilt(true);
    matView->addDependency(ModelBuilder::dependency(kApp, L"EMP", schema::objtype::kTable).release());
}

// Adds a function, a procedure, a package and a type whose sources, validity, grants and
// dependencies differ. EMP, which they depend on by name, comes from buildEmp().
void buildProgramUnits(ModelBuilder& builder)
{
    schema::Database& db = builder.database();
    schema::StoredFunction* function = db.createFunction(kApp, L"GET_SAL");
    function->setSource(L"FUNCTION GET_SAL(P_EMPNO NUMBER) RETURN NUMBER IS\nBEGIN\n  RETURN 0;\nEND;", false);
    function->addDependency(ModelBuilder::dependency(kApp, L"EMP", schema::objtype::kTable).release());
    function->addDependency(ModelBuilder::dependency(kHr, L"LOC_SEQ", schema::objtype::kSequence).release());
    // A dependency on an object in another database: SCOTT is no schema of this model, and REMOTE
    // is the link that buildSnapshotModel() creates for APP. The raw pointer has no owner until
    // addDependency() takes it.
    schema::SchemaDependency* remote =
        ModelBuilder::dependency(L"SCOTT", L"RATES", schema::objtype::kPackageBody).release();
    remote->setDatabaseLink(L"REMOTE");
    remote->setHard(false);
    function->addDependency(remote);
    function->getGrants().addGrant(kApp, kAppRole, false, priv(L"EXECUTE"));

    schema::StoredProcedure* procedure = db.createProcedure(kApp, L"RAISE_SAL");
    // The only source here passed with true as its second argument, and its text has the wrapped
    // keyword after the name.
    procedure->setSource(L"PROCEDURE RAISE_SAL wrapped\na000000\n1f", true);
    procedure->setValid(false);

    // Both parts must be set before they are reached through the getters. Grants go on the
    // specification, while the body has its own validity and dependencies, so an invalid body
    // leaves the specification's state alone.
    schema::StoredPackage* package = db.createPackage(kApp, L"EMP_PKG");
    package->setDecl(new schema::PackageDecl());
    package->setBody(new schema::PackageBody());
    package->getDecl()->setSource(L"PACKAGE EMP_PKG IS\n  PROCEDURE HIRE;\nEND;", false);
    package->getDecl()->getGrants().addGrant(kApp, kHr, false, priv(L"EXECUTE"));
    package->getBody()->setSource(L"PACKAGE BODY EMP_PKG IS\n  PROCEDURE HIRE IS BEGIN NULL; END;\nEND;", false);
    package->getBody()->setValid(false);
    package->getBody()->addDependency(ModelBuilder::dependency(kApp, L"EMP", schema::objtype::kTable).release());

    schema::UDT* type = db.createUDT(kApp, L"ADDRESS_T");
    type->setDecl(new schema::UDTDecl());
    type->getDecl()->setSource(L"TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(40))", false);
    type->getDecl()->getGrants().addGrant(kApp, kHr, false, priv(L"EXECUTE"));
}

} // namespace

std::unique_ptr<schema::Database> buildSnapshotModel()
{
    ModelBuilder builder;
    schema::Database& db = builder.database();
    db.setServerType(L"Oracle10g");
    db.setServerVersion(L"10.2.0.4.0");
    db.setDatabaseName(L"ORCL");
    db.setServiceName(L"orcl.example.com");
    db.setUserName(L"SYSTEM");
    // Equal to 09:20:30 UTC: an offset other than zero shows whether the time zone is taken into
    // account.
    db.setArchiveTimestamp(dbi::GregorianCalendar::getInstance().parseTimestamp(L"2024-03-01T10:20:30+01:00"));
    db.setArchiveName(L"nightly");
    db.setDatabaseCharset(L"AL32UTF8");
    db.setNationalCharset(L"AL16UTF16");

    builder.schema(kApp);
    builder.schema(kHr);
    builder.schema(sql::SYS());
    builder.schema(sql::PUBLIC());
    builder.schema(kAppRole, schema::Schema::kRole);
    // A role without any grant, in contrast to APP_ROLE, which is a grantee of several objects.
    builder.schema(L"IDLE_ROLE", schema::Schema::kRole);

    // The directory that EXT_T names for its files in buildOtherTables().
    schema::Directory* directory = db.createDirectory(sql::SYS(), L"DATA_DIR");
    directory->setPathName(L"/srv/data");
    directory->getGrants().addGrant(sql::SYS(), kAppRole, false, priv(L"READ"));
    builder.databaseTrigger(L"DB_STARTUP").setValid(true);

    db.createSynonym(sql::PUBLIC(), L"EMP")->setObjectName(QualifiedName(kApp, L"EMP"));
    db.createSynonym(sql::PUBLIC(), L"LOC")->setObjectName(QualifiedName(kHr, L"LOC"));
    db.createDatabaseLink(sql::PUBLIC(), L"PUBLIC_LINK")->setHost(L"pub");

    schema::Library* library = db.createLibrary(kApp, L"EXTLIB");
    library->setFileName(L"/usr/lib/libext.so");
    library->setDynamic(true);
    library->setValid(true);
    library->getGrants().addGrant(kApp, kHr, false, priv(L"EXECUTE"));
    schema::DatabaseLink* remote = db.createDatabaseLink(kApp, L"REMOTE");
    remote->setHost(L"remote.example.com");
    remote->setUserName(L"SCOTT");
    remote->setPassword(L"tiger");
    // Unlike REMOTE, this link has no user name or password of its own and names an authentication
    // user instead.
    schema::DatabaseLink* shared = db.createDatabaseLink(kApp, L"SHARED_LINK");
    shared->setShared(true);
    shared->setHost(L"shared");
    shared->setAuthUserName(L"AUTH");
    db.createSynonym(kApp, L"EMPLOYEES")->setObjectName(QualifiedName(kApp, L"EMP"));
    // Its target name, HR.LOC, also exists in this model. Only the link tells that the synonym
    // means the table in the remote database.
    schema::Synonym* remoteLoc = db.createSynonym(kApp, L"REMOTE_LOC");
    remoteLoc->setObjectName(QualifiedName(kHr, L"LOC"));
    remoteLoc->setDatabaseLink(L"REMOTE");
    schema::Sequence* sequence = db.createSequence(kApp, L"EMP_SEQ");
    sequence->setMinValue(dbi::Number(1));
    sequence->setMaxValue(dbi::Number(999999));
    sequence->setStartWith(dbi::Number(1000));
    // Equals the start value plus two caches of 20 numbers (1000 + 40) and lies within the limits
    // above.
    sequence->setLastNumber(dbi::Number(1040));
    sequence->setCycle(true);
    sequence->setOrder(true);
    sequence->setCacheSize(20);
    sequence->getGrants().addGrant(kApp, kAppRole, true, priv(L"SELECT"));

    schema::Table& loc = builder.table(kHr, L"LOC", {L"LOC_ID", L"CITY"});
    schema::PrimaryKey& locKey = builder.primaryKey(loc, L"LOC_PK", {L"LOC_ID"});
    builder.index(loc, L"LOC_PK", {L"LOC_ID"}, schema::Index::kNormal, true);
    db.createSequence(kHr, L"LOC_SEQ");

    schema::Table& dept = builder.table(kApp, L"DEPT", {L"DEPTNO", L"DNAME", L"LOC_ID"});
    schema::PrimaryKey& deptKey = builder.primaryKey(dept, L"DEPT_PK", {L"DEPTNO"});
    builder.index(dept, L"DEPT_PK", {L"DEPTNO"}, schema::Index::kNormal, true);
    auto toLoc =
        std::make_unique<schema::ForeignKey>(&dept, L"DEPT_LOC_FK", false, true, 0, true, false, false, 1, 2, 2);
    toLoc->addColumn(L"LOC_ID");
    // Registered with LOC's key before release(), for the same reason as EMP_DEPT_FK in
    // buildEmp().
    locKey.addReferencingKey(toLoc.get());
    dept.addForeignKey(toLoc.release());

    // EMP comes after DEPT because it needs the actual key object. The later helpers refer to EMP
    // by name.
    buildEmp(builder, deptKey);
    buildOtherTables(builder);
    buildViews(builder);
    buildProgramUnits(builder);
    builder.schemaTrigger(kApp, L"APP_LOGON", kApp).setValid(true);
    // Hands the finished database to the caller, so whatever belongs to the model has to be added
    // before this.
    return builder.release();
}

} // namespace orvo::testsupport
