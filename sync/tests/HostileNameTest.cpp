// One object of a line-feed name per kind, beside a plain change: the whole-schema DDL script, the
// synchronisation script and the loader archive are all written, pass the SQL*Plus checker, hold no line that
// SQL*Plus would run as a "#" command, name the object as left out and still hold the plain change. A link
// asking for its password with substitution on, with an "&" in another of its texts, is left out the same way.
#include "ArchiveFixture.h"
#include "TestFiles.h"
#include "dbi/GregorianCalendar.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "delta/CompareOptions.h"
#include "delta/DatabaseDelta.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/IotOverflow.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectTable.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/Sequence.h"
#include "schema/SimpleDataType.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/SubpartTemplate.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/UserDataType.h"
#include "schema/ViewColumn.h"
#include "schema/XmlTypeTable.h"
#include "sync/DbBrenix.h"
#include "sync/SyncArchive.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ExportDumpWalker.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orvo::delta::test {
namespace hostile_name_test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// Schema of the shared table T and owner of nearly every object the cases add. build() gives both
// databases the same user name, so the connected user is no difference between the two sides.
const Identifier kScott(L"SCOTT");
/// The name of the hostile object: its second line is a SQL*Plus command.
const Identifier kBad(L"X\n#host touch pwned");
/// The name as the warnings show it.
const wchar_t* const kShown = L"X<U+000A>#host touch pwned";

// gtest messages are narrow streams, so the wide scripts and logs go through this before they are
// added to a failure message.
std::string utf8(const std::wstring& text)
{
    return transcode::toUtf8Lenient(text);
}

// Everything one test needs to describe two databases. The two pointers are borrowed from the
// fixture's models, stay null until build() fills them, and must not outlive the fixture, so each
// test makes its own Models.
struct Models {
    DeltaFixture fixture;
    /// The table both sides hold, SCOTT.T (ID, V, REF) with the primary key T_PK.
    schema::Table* working = nullptr;
    schema::Table* reference = nullptr;
    // Shorthand for the builder of the side that the case objects are added to. What stands only
    // on this side is what the synchronisation script would have to create, as PLAIN_SEQ shows.
    ModelBuilder& ref() { return fixture.reference(); }
};

// Hangs an index T_PX on column V of the table, with a single local partition of the given name.
// IndexPartition passes the hostile name here; IndexSubpartition passes the plain P1 and puts the
// hostile name one level deeper. The table must have a column V.
schema::Index& localPartitionedIndex(ModelBuilder& model, schema::Table& table, const Identifier& partitionName)
{
    schema::Index& index = model.index(table, Identifier(L"T_PX"), {L"V"});
    auto partitioning = std::make_unique<schema::IndexPartitioning>();
    partitioning->setLocality(schema::IndexPartitioning::kLocal);
    auto partition = std::make_unique<schema::IndexPartition>();
    partition->setName(partitionName);
    // release() gives up the unique_ptr's ownership within the call, so from here on the partition
    // is reached through its partitioning and must not be touched through the local variable.
    partitioning->addPartition(partition.release());
    index.setPartitioning(partitioning.release());
    // The flag is set apart from the partitioning object, so both are needed to describe a
    // partitioned index. rangePartition() does the same for a table.
    index.setPartitioned(true);
    return index;
}

// Gives the table one partition keyed on ID and bounded by MAXVALUE, which takes rows of any ID.
// The table needs a column ID and must not be index-organised, because of the cast below.
void rangePartition(schema::Table& table, const Identifier& partitionName)
{
    auto partitioning = std::make_unique<schema::TablePartitioning>();
    partitioning->setPartitioningType(1);
    partitioning->addPartitionKeyColumn(L"ID");
    auto partition = std::make_unique<schema::TablePartition>();
    partition->setName(partitionName);
    partition->setHighValue(L"MAXVALUE");
    partitioning->addPartition(partition.release());
    // static_cast does not check the type: a table with another organisation, such as the one
    // built for IotOverflow, would give undefined behaviour here.
    auto& heap = static_cast<schema::TableOrgHeap&>(*table.getOrganization());
    heap.setPartitioning(partitioning.release());
    heap.setPartitioned(true);
}

// A template so that procedures, functions, package parts and type parts can share it; the unit
// needs no more than a setSource() taking the text and a flag. The pointer is used unchecked and
// must not be null.
template <class Unit> void withSource(Unit* unit, const std::wstring& source)
{
    unit->setSource(source, false);
}

/// The outputs a case's object reaches; an output it never reaches is only checked written and clean.
enum Reach : unsigned {
    // A case with this value still runs in all four tests and must still give clean output; only
    // the search for the "left out" warning is skipped.
    kNowhere = 0,
    kDdlScript = 1,
    kSyncScript = 2,
    kLoaderArchive = 4,
    kExportArchive = 8,
    // The sum of the bits, 1 + 2 + 4 + 8. A further output would take bit 16 and raise this to 31;
    // otherwise the cases that rely on the default would skip its warning check.
    kEverywhere = 15
};

// Filled by position in nameCases(), so the order of the fields matters: a case that narrows reach
// has to spell out inSyncHeader as well, which is why many entries end in "true, kDdlScript" or
// the like.
struct NameCase {
    // Becomes the last part of the gtest name, so it must be unique among the cases and hold
    // nothing but letters, digits and underscores.
    const char* name;
    /// Adds the object of the line-feed name to the reference model, whose table T both sides hold.
    std::function<void(Models&)> add;
    /// Whether the synchronisation script names the object in its header: a grant left out is named where
    /// it would stand, as a grant of a grantor that CONNECT cannot name is.
    bool inSyncHeader = true;
    // The default asks for the warning in each output, so a new case gets the strictest check
    // unless it is narrowed on purpose.
    unsigned reach = kEverywhere;
};

// Builds the list once for the instantiation at the end; the lambdas run later, inside each test,
// on that test's own Models. They capture nothing, so no state passes from one test to the next.
std::vector<NameCase> nameCases()
{
    return {
        {"CheckConstraint", [](Models& m) { m.ref().check(*m.reference, kBad, L"V > 0"); }},
        {"PrimaryKeyOnANewTable",
         [](Models& m) {
             // N stands on the reference side alone, so the key comes along with a new table. The
             // next case puts the same key on a table K that both sides hold, where the key and
             // its index are the only difference.
             schema::Table& table = m.ref().table(kScott, Identifier(L"N"), {L"ID"});
             m.ref().primaryKey(table, kBad, {L"ID"});
             // The index behind the key bears the same hostile name, just as T_PK names both the
             // key and its index in build(). Both objects have to be left out, not just the
             // constraint.
             m.ref().index(table, kBad, {L"ID"}, schema::Index::kNormal, true);
         }},
        {"PrimaryKeyOfATableBothHold",
         [](Models& m) {
             // New on a table that both sides hold.
             m.fixture.working().table(kScott, Identifier(L"K"), {L"ID"});
             schema::Table& table = m.ref().table(kScott, Identifier(L"K"), {L"ID"});
             m.ref().primaryKey(table, kBad, {L"ID"});
             // Table K is equal on both sides up to here, so the name can reach the script only
             // through a change to an existing table, not through its creation.
             m.ref().index(table, kBad, {L"ID"}, schema::Index::kNormal, true);
         }},
        {"UniqueKey",
         [](Models& m) {
             m.ref().uniqueKey(*m.reference, kBad, {L"V"}, {false, false});
         }},
        {"NotNullConstraint", [](Models& m) { m.ref().notNull(*m.reference, kBad, L"V"); }},
        {"TablePartition", [](Models& m) { rangePartition(m.ref().table(kScott, Identifier(L"PT"), {L"ID"}), kBad); }},
        {"IndexPartition", [](Models& m) { localPartitionedIndex(m.ref(), *m.reference, kBad); }},
        {"LobSegment",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"L"), {L"ID"});
             m.ref().column(table, Identifier(L"DOC"), new schema::SimpleDataType(schema::datatype::kClob), true);
             auto lob = std::make_unique<schema::LOBStorage>();
             // The storage is tied to its column by name, so this text must match the CLOB column
             // DOC added above.
             lob->setColumnName(L"DOC");
             lob->setSegmentName(kBad);
             lob->setGeneratedName(false);
             // The raw pointer is passed first and released after the call returns, so lob still
             // frees the storage if the call throws.
             table.addLOBStorage(lob.get());
             lob.release();
         }},
        {"Cluster",
         [](Models& m) {
             // The cluster index and the clustered table have plain names, yet in Oracle DDL both
             // statements name their cluster. The hostile name could therefore come back through
             // them even when the cluster itself is left out.
             schema::Cluster& cluster = m.ref().cluster(kScott, kBad, {L"ID"});
             m.ref().clusterIndex(cluster, Identifier(L"C_IX"));
             m.ref().clusteredTable(cluster, kScott, Identifier(L"CT"), {L"ID", L"V"});
         }},
        {"Sequence", [](Models& m) { m.fixture.referenceDatabase().createSequence(kScott, kBad); }},
        {"Synonym",
         [](Models& m) {
             m.fixture.referenceDatabase()
                 .createSynonym(kScott, kBad)
                 ->setObjectName(sql::QualifiedName(kScott, Identifier(L"T")));
         }},
        {"SynonymTarget",
         [](Models& m) {
             // The reverse of the case before: the synonym S is plain and its target holds the
             // line feed. The warning is searched for the hostile name, so it has to show the
             // target and not just S.
             m.fixture.referenceDatabase()
                 .createSynonym(kScott, Identifier(L"S"))
                 ->setObjectName(sql::QualifiedName(kScott, kBad));
         }},
        {"Procedure",
         [](Models& m) {
             // The source calls the unit P, so the line feed can come only from the name held in
             // the model. The other stored units follow the same pattern with F, K and Y.
             withSource(m.fixture.referenceDatabase().createProcedure(kScott, kBad),
                        L"procedure P is\nbegin\n  null;\nend;");
         }},
        {"Function",
         [](Models& m) {
             withSource(m.fixture.referenceDatabase().createFunction(kScott, kBad),
                        L"function F return number is\nbegin\n  return 1;\nend;");
         }},
        {"Package",
         [](Models& m) {
             schema::StoredPackage* package = m.fixture.referenceDatabase().createPackage(kScott, kBad);
             package->setDecl(new schema::PackageDecl());
             package->setBody(new schema::PackageBody());
             // The declaration and the body must be set before this point, since withSource()
             // dereferences what getDecl() and getBody() return.
             withSource(package->getDecl(), L"package K is\n  c constant number := 1;\nend;");
             withSource(package->getBody(), L"package body K is\nend;");
         }},
        {"Type",
         [](Models& m) {
             schema::UDT* type = m.fixture.referenceDatabase().createUDT(kScott, kBad);
             type->setDecl(new schema::UDTDecl());
             withSource(type->getDecl(), L"type Y as object (a number);");
         }},
        {"View", [](Models& m) { m.ref().view(kScott, kBad, L"select 1 x from dual", {L"X"}); }},
        {"ViewColumn",
         [](Models& m) { m.ref().view(kScott, Identifier(L"W"), L"select 1 x from dual", {kBad.toString()}); }},
        {"Index", [](Models& m) { m.ref().index(*m.reference, kBad, {L"V"}); }},
        {"Trigger", [](Models& m) { m.ref().tableTrigger(*m.reference, kBad).setBody(L"BEGIN\n  NULL;\nEND;"); }},
        {"ForeignKey",
         [](Models& m) { m.ref().foreignKey(*m.reference, kBad, {L"REF"}, m.reference->getPrimaryKey()); }},
        {"DatabaseLink",
         [](Models& m) { m.fixture.referenceDatabase().createDatabaseLink(kScott, kBad)->setHost(L"remote"); }},
        {"Grantee",
         [](Models& m) {
             // Options are changed inside the case because compare() runs after build(). The grant
             // sits on the shared table T, so the table itself stays unaffected and only the
             // grantee is hostile.
             m.fixture.compareOptions().setTableGrants(true, false);
             ModelBuilder::grant(m.reference->getGrants(), kScott, kBad, L"SELECT");
         },
         false},
        {"ColumnOfATableBothHold",
         [](Models& m) {
             // Only the reference side of T gets the column, which makes this a column added to an
             // existing table; ColumnOfANewTable covers a column written as part of the table's
             // creation.
             m.ref().column(*m.reference, kBad, new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}),
                            true);
         }},
        {"MatView", [](Models& m) { m.ref().matView(kScott, kBad, L"select 1 x from dual", {L"X"}); }},
        {"MatViewContainerColumn",
         [](Models& m) { m.ref().matView(kScott, Identifier(L"MV"), L"select 1 x from dual", {kBad.toString()}); },
         true, kSyncScript | kLoaderArchive | kExportArchive},
        {"IndexOnAMatViewContainer",
         [](Models& m) {
             // The view MV and its column are plain. The index hangs on the container table that
             // the builder made for the view, so it is reached through the view and not through a
             // table of its own.
             schema::MatView& view = m.ref().matView(kScott, Identifier(L"MV"), L"select 1 x from dual", {L"X"});
             m.ref().index(*view.getContainerTable(), kBad, {L"X"});
         }},
        {"Directory",
         [](Models& m) {
             // Directories are switched on for the comparison here. The object belongs to SYS,
             // unlike the SCOTT objects around it, and with kNowhere the case checks the outputs
             // for cleanliness without expecting a warning.
             m.fixture.compareOptions().setDirectoryInclude(true);
             m.fixture.referenceDatabase().createDirectory(sql::SYS(), kBad)->setPathName(L"/data");
         },
         true, kNowhere},
        {"Library",
         [](Models& m) {
             // Libraries need their compare option too, but this case expects its warning in the
             // whole-schema script alone; the other three outputs are only checked for clean text.
             m.fixture.compareOptions().setLibraryInclude(true);
             m.fixture.referenceDatabase().createLibrary(kScott, kBad)->setFileName(L"/lib/a.so");
         },
         true, kDdlScript},
        {"TypeWithBody",
         [](Models& m) {
             schema::UDT* type = m.fixture.referenceDatabase().createUDT(kScott, kBad);
             type->setDecl(new schema::UDTDecl());
             // Unlike the Type case, there are two source units under one hostile name, so leaving
             // out the declaration is not enough: the body must not be written either.
             type->setBody(new schema::UDTBody());
             withSource(type->getDecl(), L"type Y as object (a number, member function f return number);");
             withSource(type->getBody(), L"type body Y as\n  member function f return number is\n  begin\n"
                                         L"    return a;\n  end;\nend;");
         }},
        {"TableSubpartition",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"PT"), {L"ID"});
             // The partition gets the plain name P1, so the subpartition added below is the only
             // part of the table with a line feed in its name.
             rangePartition(table, Identifier(L"P1"));
             auto& heap = static_cast<schema::TableOrgHeap&>(*table.getOrganization());
             // Replaces the type that rangePartition() set, to go with the subpartition key added
             // on the next line.
             heap.getPartitioning()->setPartitioningType(7);
             heap.getPartitioning()->addSubpartitionKeyColumn(L"ID");
             auto subpartition = std::make_unique<schema::TableSubpartition>();
             subpartition->setName(kBad);
             // Positions count from one: rangePartition() added a single partition, and 1 is that
             // partition.
             heap.getPartitioning()->getTablePartitioning(1)->addSubpartition(subpartition.release());
         }},
        {"SubpartitionTemplate",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"PT"), {L"ID"});
             rangePartition(table, Identifier(L"P1"));
             auto& heap = static_cast<schema::TableOrgHeap&>(*table.getOrganization());
             heap.getPartitioning()->setPartitioningType(7);
             heap.getPartitioning()->addSubpartitionKeyColumn(L"ID");
             // A template entry belongs to the partitioning as a whole, whereas the
             // TableSubpartition case hangs its subpartition on one partition. The name therefore
             // takes another path to the script.
             auto entry = std::make_unique<schema::SubpartTemplate>();
             entry->setName(kBad);
             heap.getPartitioning()->addSubpartTemplate(entry.release());
         }},
        {"ClusterKeyColumn",
         [](Models& m) {
             // Column lists take plain text rather than an Identifier, hence toString(). The
             // cluster's own name C is harmless, and the hostile part is its key column.
             schema::Cluster& cluster = m.ref().cluster(kScott, Identifier(L"C"), {kBad.toString()});
             m.ref().clusterIndex(cluster, Identifier(L"C_IX"));
         }},
        {"IndexSubpartition",
         [](Models& m) {
             // The helper is given P1, so the index partition is plain and the subpartition below
             // is the one object with a line feed.
             schema::Index& index = localPartitionedIndex(m.ref(), *m.reference, Identifier(L"P1"));
             index.getPartitioning()->setSubpartitioningType(schema::IndexPartitioning::kSubtypeHash);
             index.getPartitioning()->addSubpartitioningKeyColumn(L"V");
             auto subpartition = std::make_unique<schema::IndexSubpartition>();
             subpartition->setName(kBad);
             index.getPartitioning()->getIndexPartitioning(1)->addIndexSubpartition(subpartition.release());
         },
         true, kNowhere},
        {"LobPartition",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"LP"), {L"ID"});
             rangePartition(table, Identifier(L"P1"));
             m.ref().column(table, Identifier(L"DOC"), new schema::SimpleDataType(schema::datatype::kClob), true);
             auto partitioning = std::make_unique<schema::LOBPartitioning>();
             auto partition = std::make_unique<schema::LOBPartition>();
             // The table partition P1 and the column DOC are plain and no segment name is set,
             // which leaves the LOB partition as the only place of the hostile name.
             partition->setName(kBad);
             partitioning->addLobPartition(partition.release());
             auto lob = std::make_unique<schema::LOBStorage>();
             lob->setColumnName(L"DOC");
             lob->setLobPartitioning(partitioning.release());
             table.addLOBStorage(lob.release());
         },
         true, kNowhere},
        {"IotOverflow",
         [](Models& m) {
             // Created directly in the database instead of through the builder, because the tables
             // of the builder are treated as heap tables throughout these cases and this one needs
             // an index organisation with an overflow segment.
             schema::Table& table = *m.fixture.referenceDatabase().createTable(kScott, Identifier(L"IOT"));
             auto iot = std::make_unique<schema::TableOrgIot>();
             auto overflow = std::make_unique<schema::IotOverflow>();
             overflow->setSegmentName(kBad);
             iot->setOverflow(overflow.release());
             table.setOrganization(iot.release());
             m.ref().column(table, Identifier(L"ID"), new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}),
                            false);
             // In an index-organised table the rows live in the primary key's index, so the model
             // needs an index of kIotTop under the same name as the key.
             m.ref().index(table, Identifier(L"IOT_PK"), {L"ID"}, schema::Index::kIotTop, true);
             m.ref().primaryKey(table, Identifier(L"IOT_PK"), {L"ID"});
         },
         true, kNowhere},
        {"ObjectTableType",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"OT"), {L"ID"});
             auto type = std::make_unique<schema::ObjectTable>();
             // The table OT has a plain name and the type it is made of has the hostile one. The
             // table cannot be written without naming its type, so the warning must come from a
             // reference and not from the object's own name.
             type->setObjectType(sql::QualifiedName(kScott, kBad));
             table.setTableType(type.release());
         }},
        {"XmlTypeTableSchemaOwner",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"XT"), {L"ID"});
             auto type = std::make_unique<schema::XmlTypeTable>();
             // Of the three texts that describe the XML schema, only the owner is hostile; the URL
             // and the element name are ordinary values.
             type->setXmlSchemaOwner(kBad);
             type->setXmlSchemaUrl(L"http://example.com/a.xsd");
             type->setXmlElementName(L"doc");
             table.setTableType(type.release());
         },
         true, kNowhere},
        {"PartitionOfATableBothHold",
         [](Models& m) {
             // Both sides hold PT with the same column and one partition, named P1 here and
             // hostile on the reference side. The difference is thus a partition of an existing
             // table, and the reach leaves out the synchronisation script.
             rangePartition(m.fixture.working().table(kScott, Identifier(L"PT"), {L"ID"}), Identifier(L"P1"));
             rangePartition(m.ref().table(kScott, Identifier(L"PT"), {L"ID"}), kBad);
         },
         true, kDdlScript | kLoaderArchive | kExportArchive},
        {"IndexOnTheContainerOfAMatViewBothHold",
         [](Models& m) {
             // The same view on both sides, so that the index on its container is the one
             // difference; IndexOnAMatViewContainer covers the view that is new as well.
             m.fixture.working().matView(kScott, Identifier(L"MV"), L"select 1 x from dual", {L"X"});
             schema::MatView& view = m.ref().matView(kScott, Identifier(L"MV"), L"select 1 x from dual", {L"X"});
             m.ref().index(*view.getContainerTable(), kBad, {L"X"});
         }},
        {"CheckOfANewTable",
         [](Models& m) { m.ref().check(m.ref().table(kScott, Identifier(L"N"), {L"ID"}), kBad, L"ID > 0"); }},
        {"NotNullOfANewTable",
         [](Models& m) { m.ref().notNull(m.ref().table(kScott, Identifier(L"N"), {L"ID"}), kBad, L"ID"); }},
        {"ColumnOfANewTable",
         [](Models& m) {
             // The hostile column sits beside a plain ID, so the table has a valid column even
             // without it.
             m.ref().table(kScott, Identifier(L"N"), {L"ID", kBad.toString()});
         }},
        {"TableTablespace",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"TS"), {L"ID"});
             // First of the tablespace cases: the object is plain and its storage names a hostile
             // tablespace. Most of them expect the warning in the whole-schema script alone. The
             // cast relies on the builder's table being a heap table.
             static_cast<schema::TableOrgHeap&>(*table.getOrganization()).getSegmentAttributes().setTablespace(kBad);
         },
         true, kDdlScript},
        {"PartitionTablespace",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"PT"), {L"ID"});
             rangePartition(table, Identifier(L"P1"));
             // Here the tablespace belongs to the single partition P1 rather than to the table, so
             // the table-level attributes stay plain.
             static_cast<schema::TableOrgHeap&>(*table.getOrganization())
                 .getPartitioning()
                 ->getTablePartitioning(1)
                 ->getSegmentAttributes()
                 .setTablespace(kBad);
         },
         true, kDdlScript},
        {"IndexTablespace",
         [](Models& m) {
             m.ref().index(*m.reference, Identifier(L"TS_IX"), {L"V"}).getSegmentAttributes().setTablespace(kBad);
         },
         true, kDdlScript},
        {"ClusterTablespace",
         [](Models& m) {
             schema::Cluster& cluster = m.ref().cluster(kScott, Identifier(L"C"), {L"ID"});
             // The cluster index and the clustered table are added with plain names and without a
             // tablespace of their own, which leaves the cluster as the one place of the hostile
             // name.
             cluster.getSegmentAttributes().setTablespace(kBad);
             m.ref().clusterIndex(cluster, Identifier(L"C_IX"));
             m.ref().clusteredTable(cluster, kScott, Identifier(L"CT"), {L"ID", L"V"});
         },
         true, kDdlScript},
        {"MatViewTablespace",
         [](Models& m) {
             schema::MatView& view = m.ref().matView(kScott, Identifier(L"MV"), L"select 1 x from dual", {L"X"});
             // The view's storage is that of its container table, so the tablespace is set there;
             // the cast needs that container to be a heap table.
             static_cast<schema::TableOrgHeap&>(*view.getContainerTable()->getOrganization())
                 .getSegmentAttributes()
                 .setTablespace(kBad);
         },
         true, kNowhere},
        {"LobSegmentTablespace",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"L"), {L"ID"});
             m.ref().column(table, Identifier(L"DOC"), new schema::SimpleDataType(schema::datatype::kClob), true);
             auto lob = std::make_unique<schema::LOBStorage>();
             lob->setColumnName(L"DOC");
             lob->setSegmentName(Identifier(L"DOC_SEG"));
             lob->setGeneratedName(false);
             schema::Index* lobIndex = schema::Index::create().release();
             // The name has the form Oracle gives to the index it makes for a LOB, and the index
             // is marked as generated to match. Its name and the segment name DOC_SEG are
             // harmless; the line feed is in the tablespace of this index.
             lobIndex->setQualifiedName(sql::QualifiedName(kScott, Identifier(L"SYS_IL0000012345C00002$$")));
             lobIndex->setIndexType(schema::Index::kLob);
             lobIndex->setGenerated(true);
             lobIndex->getSegmentAttributes().setTablespace(kBad);
             lob->setIndex(lobIndex);
             table.addLOBStorage(lob.release());
         },
         true, kDdlScript},
        {"DomainIndexType",
         [](Models& m) {
             schema::Index& index = m.ref().index(*m.reference, Identifier(L"DX"), {L"V"});
             // The index starts as an ordinary one on V and is turned into a domain index, whose
             // index type is named by owner and name. That reference is hostile while DX is not,
             // and its warning may stand anywhere in the script, not just in the header.
             index.setIndexType(schema::Index::kDomain);
             index.setDomainIndexType(sql::QualifiedName(kScott, kBad));
         },
         false},
        {"ColumnTypeOfANewTable",
         [](Models& m) {
             schema::Table& table = m.ref().table(kScott, Identifier(L"N"), {L"ID"});
             m.ref().column(table, Identifier(L"A"), new schema::UserDataType(sql::QualifiedName(kScott, kBad), false),
                            true);
         }},
        {"ColumnTypeOwnerOfATableBothHold",
         [](Models& m) {
             // The line feed is in the owner of the type and ADDRESS_T is plain, so checking the
             // last part of a qualified name would not be enough. The case before has it the other
             // way round.
             m.ref().column(*m.reference, Identifier(L"A"),
                            new schema::UserDataType(sql::QualifiedName(kBad, Identifier(L"ADDRESS_T")), false), true);
         }},
        {"ViewColumnComment",
         [](Models& m) {
             schema::View& view = m.ref().view(kScott, Identifier(L"W"), L"select 1 x from dual", {kBad.toString()});
             // A comment on a column is a statement of its own that names the column, so the
             // hostile name has a second way into the script besides the view's column list.
             static_cast<schema::ViewColumn*>(view.getColumns().getColumn(1))->setComment(L"note");
         }},
    };
}

// gtest finds this by argument-dependent lookup and prints the case's name instead of the bytes of
// the struct, so it has to stay in the namespace of NameCase.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

/// Both sides hold SCOTT.T; the reference adds the plain sequence PLAIN_SEQ and the case's object.
void build(Models& m, const NameCase& c)
{
    m.fixture.workingDatabase().setUserName(L"SCOTT");
    m.fixture.referenceDatabase().setUserName(L"SCOTT");
    std::tie(m.working, m.reference) = m.fixture.bothTables(kScott, Identifier(L"T"), {L"ID", L"V", L"REF"});
    // T gets the same key and index on both sides, so it adds no difference of its own. The key is
    // also needed by the ForeignKey case, which refers to T's primary key.
    for (auto [model, table] : {std::pair{&m.fixture.working(), m.working}, std::pair{&m.ref(), m.reference}}) {
        model->primaryKey(*table, Identifier(L"T_PK"), {L"ID"});
        model->index(*table, Identifier(L"T_PK"), {L"ID"}, schema::Index::kNormal, true);
    }
    // Without this plain change a script that wrote nothing would pass the cleanliness checks;
    // finding PLAIN_SEQ shows that only the hostile object was dropped.
    m.fixture.referenceDatabase().createSequence(kScott, Identifier(L"PLAIN_SEQ"));
    // Runs last because the cases use the reference table, its key and the options without
    // checking that they are there.
    c.add(m);
}

/// Each line with its leading blanks removed starts with "#": SQL*Plus would run it as a command.
bool holdsCommandLine(const std::wstring& script)
{
    // Works on plain lines and knows nothing of quotes or comments, so a "#" at the start of a
    // line inside a block comment counts too. That is stricter than needed for most text, but it
    // catches the name wherever it was written raw.
    std::wistringstream in(script);
    for (std::wstring line; std::getline(in, line);) {
        // For "  #host x" this gives 2 and the character there is "#", so the line counts; for "a
        // #b" it gives 0 and the line does not. A blank line gives npos and is passed over.
        const std::size_t first = line.find_first_not_of(L" \t\r");
        if (first != std::wstring::npos && line[first] == L'#')
            return true;
    }
    return false;
}

/// A warning line naming the object escaped and saying it is left out.
bool namesItLeftOut(const std::wstring& text)
{
    // Both texts must stand on one line. A name written raw would be broken in two at its line
    // feed and would not match, so this also proves that the warning itself escapes the name.
    std::wistringstream in(text);
    for (std::wstring line; std::getline(in, line);) {
        if (line.find(kShown) != std::wstring::npos && line.find(L"left out") != std::wstring::npos)
            return true;
    }
    return false;
}

// Two independent checks: the script checker with the rules of the caller, and the plain line
// search. Both are EXPECTs, so a failure shows the whole script and the test goes on to its other
// checks.
void expectClean(const std::wstring& script, const testsupport::SqlPlusCheckOptions& options)
{
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script, options);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result) << utf8(script);
    EXPECT_FALSE(holdsCommandLine(script)) << utf8(script);
}

// Each case runs through the four tests below, one for each output, and each test builds its
// models anew.
class HostileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostileName, leavesTheObjectOutOfTheDdlScript)
{
    Models m;
    build(m, GetParam());
    // One mask serves every case, so it asks for many kinds of content at once. A kind that is not
    // asked for would give its case nothing to leave out.
    constexpr schema::DdlContentMask kMask =
        0x007FEFFF | schema::DdlContentBitmapJoinIndexes | schema::DdlContentFunctionIndexes |
        schema::DdlContentEnableChecks | schema::DdlContentOrReplace | schema::DdlContentComments |
        schema::DdlContentSwitchSchema | schema::DdlContentGrants | schema::DdlContentDrop |
        schema::DdlContentPartitioning | schema::DdlContentLobStorage | schema::DdlContentDirectories |
        schema::DdlContentLibraries | schema::DdlContentPlacement;
    schema::DdlScripter scripter(schema::DdlOptions(0, 2), kMask, L"", nullptr);
    scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
    scripter.setVersionInfo({L"Studio", L"studio", L"tests", L"1"});
    // A fixed time keeps the script the same from run to run.
    scripter.setClock([] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00Z"); });
    std::wostringstream log;
    scripter.setLogStream(&log);
    std::wostringstream out;
    // The same stream is given for both outputs, so whatever goes to either of them ends up in the
    // one text that is checked. No comparison takes part: the reference database is scripted as a
    // whole.
    ASSERT_NO_THROW(scripter.writeScript(out, out, m.fixture.referenceDatabase(), nullptr));
    const std::wstring script = out.str();
    expectClean(script, {});
    // The warning has to appear twice, in the script for whoever runs it and in the log for
    // whoever makes it.
    if ((GetParam().reach & kDdlScript) != 0) {
        EXPECT_TRUE(namesItLeftOut(script)) << utf8(script);
        EXPECT_TRUE(namesItLeftOut(log.str())) << utf8(log.str());
    }
    EXPECT_NE(script.find(L"PLAIN_SEQ"), std::wstring::npos);
}

TEST_P(HostileName, leavesTheObjectOutOfTheSynchronisationScript)
{
    Models m;
    build(m, GetParam());
    const DatabaseDelta* delta = m.fixture.compare();
    // Fatal on purpose, since the delta is dereferenced right below.
    ASSERT_NE(delta, nullptr);
    std::wostringstream log;
    std::wostringstream out;
    // The analysis lives only within this block; log and out are declared outside it so that their
    // text can still be read afterwards.
    ASSERT_NO_THROW({
        DbBrenix analysis(log, 2, *delta, m.fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1),
                          SyncAnalysisOptions());
        analysis.writeSyncScript(out, SyncScriptOptions());
    });
    const std::wstring script = out.str();
    // This output is a complete script, so both rule sets are switched on. The loader's files are
    // checked with frameRules alone, and the DDL script with the defaults.
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    rules.wholeScript = true;
    expectClean(script, rules);
    // The header is all that comes before the first section.
    const std::wstring header = script.substr(0, script.find(L"/* -- "));
    if ((GetParam().reach & kSyncScript) != 0) {
        // A case with inSyncHeader set must be named before the first section; for the others,
        // Grantee and DomainIndexType, the whole script is searched.
        EXPECT_TRUE(namesItLeftOut(GetParam().inSyncHeader ? header : script)) << utf8(script);
        EXPECT_TRUE(namesItLeftOut(log.str())) << utf8(log.str());
    }
    EXPECT_NE(script.find(L"PLAIN_SEQ"), std::wstring::npos) << utf8(script);
}

/// The archive of the case's changes, as both archive forms start from it.
std::unique_ptr<SyncArchive> makeArchive(ArchiveFixture& archiveFixture, Models& m, const NameCase& c)
{
    // Shared by the loader and export tests. The archive is built on the fixture's log and
    // connection and on a delta borrowed from m, so callers declare both before the archive, which
    // is then destroyed first.
    build(m, c);
    const DatabaseDelta* delta = m.fixture.compare();
    // gtest's fatal assertions need a function returning void, so a missing delta is passed on as
    // null and the caller asserts on it.
    if (delta == nullptr)
        return nullptr;
    const schema::DdlOptions ddlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper);
    return std::make_unique<SyncArchive>(archiveFixture.log, archiveFixture.connection(), L"10.2.0.4.0", *delta,
                                         nullptr, ddlOptions, ArchiveFixture::options());
}

TEST_P(HostileName, leavesTheObjectOutOfTheLoaderArchive)
{
    ArchiveFixture archiveFixture;
    Models m;
    const std::unique_ptr<SyncArchive> archive = makeArchive(archiveFixture, m, GetParam());
    ASSERT_NE(archive, nullptr);
    odx::test::ScratchFolder folder;
    // The call needs somewhere to put its counts; the test judges the files and the log instead.
    int errors = 0;
    int warnings = 0;
    ASSERT_NO_THROW(archive->writeLoaderArchive(errors, warnings, transcode::fromUtf8Lenient(folder.path().string()),
                                                false, 65001, false, true));
    testsupport::SqlPlusCheckOptions frame;
    frame.frameRules = true;
    for (const char* name : {"pre_load.sql", "post_load.sql"}) {
        // Adds the file name to each failure within the loop, as both files go through the same
        // checks.
        SCOPED_TRACE(name);
        expectClean(transcode::fromUtf8Lenient(odx::test::readBytes(folder.path() / name)), frame);
    }
    // The log must not hold the raw name either. This applies to each case, also to those whose
    // reach does not include this archive.
    EXPECT_EQ(archiveFixture.log.str().find(L"\n#host"), std::wstring::npos);
    if ((GetParam().reach & kLoaderArchive) != 0) {
        EXPECT_TRUE(namesItLeftOut(archiveFixture.log.str())) << utf8(archiveFixture.log.str());
    }
}

TEST_P(HostileName, leavesTheObjectOutOfTheExportArchive)
{
    ArchiveFixture archiveFixture;
    Models m;
    const std::unique_ptr<SyncArchive> archive = makeArchive(archiveFixture, m, GetParam());
    ASSERT_NE(archive, nullptr);
    odx::test::ScratchFolder folder;
    int errors = 0;
    int warnings = 0;
    ASSERT_NO_THROW(archive->writeExportArchive(errors, warnings,
                                                transcode::fromUtf8Lenient((folder.path() / "a.par").string()),
                                                transcode::fromUtf8Lenient((folder.path() / "a.tmp").string())));
    // The dump is taken apart into records first and each text is searched on its own, so a "#" is
    // judged at the start of a line of a record and not among the bytes around it. The records
    // mean something only if the walk succeeded, hence the fatal check.
    const testsupport::ExportDumpWalker walker(odx::test::readBytes(folder.path() / "a.tmp"));
    ASSERT_TRUE(walker.ok()) << walker.listing();
    for (const auto& record : walker.records())
        EXPECT_FALSE(holdsCommandLine(transcode::fromUtf8Lenient(record.text))) << record.text;
    if ((GetParam().reach & kExportArchive) != 0) {
        EXPECT_TRUE(namesItLeftOut(archiveFixture.log.str())) << utf8(archiveFixture.log.str());
    }
}

// The case's name ends the test's name, as in
// Kinds/HostileName.leavesTheObjectOutOfTheExportArchive/Sequence, so a single kind can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileName, ::testing::ValuesIn(nameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

/// A link whose password is written as its placeholder, with an "&" in another of its texts.
struct LinkAmpersandCase {
    const char* name;
    /// Changes the link SCOTT.REMOTE, which connects as HR to "remote" and has no password.
    std::function<void(schema::DatabaseLink&)> change;
    /// The link's name as the warnings show it.
    const wchar_t* shown = L"REMOTE";
};

void PrintTo(const LinkAmpersandCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds the models in SetUp(), so its tests start at the comparison. gtest makes a new fixture
// object for each test, and no link carries over to the next.
class HostileLinkAmpersand : public ::testing::TestWithParam<LinkAmpersandCase> {
protected:
    /// Both sides hold SCOTT.T; the reference adds the plain sequence PLAIN_SEQ and the case's link.
    void SetUp() override
    {
        // Wraps the link in a NameCase to reuse build(). Only its add function is used; the other
        // fields keep their defaults and are not read here, since the tests of this class go by
        // their own parameter.
        build(m, {"link", [this](Models& models) {
                      schema::DatabaseLink& link =
                          *models.fixture.referenceDatabase().createDatabaseLink(kScott, Identifier(GetParam().shown));
                      link.setHost(L"remote");
                      link.setUserName(Identifier(L"HR"));
                      // Applied after the defaults so that it can override them: the Host case
                      // turns "remote" into "remote&x". The Name case changes nothing here,
                      // because its "&" is already in the name the link was created with.
                      GetParam().change(link);
                  }});
    }
    /// A warning line naming the link and saying it is left out.
    bool namesTheLinkLeftOut(const std::wstring& text) const
    {
        // For the Name case this is: Database link "SCOTT"."REMOTE&X" left out: and so on. An "&"
        // is shown as it is, unlike a line feed, so one text can serve both as the link's name and
        // as the expected warning.
        const std::wstring named = L"Database link \"SCOTT\".\"" + std::wstring(GetParam().shown) + L"\" left out: ";
        std::wistringstream in(text);
        for (std::wstring line; std::getline(in, line);) {
            if (line.find(L"WARNING: ") != std::wstring::npos && line.find(named) != std::wstring::npos)
                return true;
        }
        return false;
    }
    Models m;
};

TEST_P(HostileLinkAmpersand, leavesTheLinkOutOfTheSynchronisationScript)
{
    const DatabaseDelta* delta = m.fixture.compare();
    ASSERT_NE(delta, nullptr);
    std::wostringstream log;
    std::wostringstream out;
    ASSERT_NO_THROW({
        DbBrenix analysis(log, 2, *delta, m.fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1),
                          SyncAnalysisOptions());
        analysis.writeSyncScript(out, SyncScriptOptions());
    });
    const std::wstring script = out.str();
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    rules.wholeScript = true;
    expectClean(script, rules);
    // If there is no section marker, find() gives npos and the header is the whole script.
    const std::wstring header = script.substr(0, script.find(L"/* -- "));
    EXPECT_TRUE(namesTheLinkLeftOut(header)) << utf8(script);
    EXPECT_TRUE(namesTheLinkLeftOut(log.str())) << utf8(log.str());
    // The search is case-sensitive. The warning starts with "Database link" and does not match,
    // while a statement in lower-case keywords would. The loader test below asks for upper-case
    // keywords and so looks for "DATABASE LINK".
    EXPECT_EQ(script.find(L"database link"), std::wstring::npos) << utf8(script);
    EXPECT_NE(script.find(L"PLAIN_SEQ"), std::wstring::npos) << utf8(script);
}

TEST_P(HostileLinkAmpersand, leavesTheLinkOutOfTheLoaderArchive)
{
    ArchiveFixture archiveFixture;
    const DatabaseDelta* delta = m.fixture.compare();
    ASSERT_NE(delta, nullptr);
    const schema::DdlOptions ddlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper);
    SyncArchive archive(archiveFixture.log, archiveFixture.connection(), L"10.2.0.4.0", *delta, nullptr, ddlOptions,
                        ArchiveFixture::options());
    odx::test::ScratchFolder folder;
    int errors = 0;
    int warnings = 0;
    ASSERT_NO_THROW(archive.writeLoaderArchive(errors, warnings, transcode::fromUtf8Lenient(folder.path().string()),
                                               false, 65001, false, true));
    testsupport::SqlPlusCheckOptions frame;
    frame.frameRules = true;
    // The plain sequence and any link statement are looked for in this file alone, and the warning
    // in the archive's log.
    const std::wstring preLoad = transcode::fromUtf8Lenient(odx::test::readBytes(folder.path() / "pre_load.sql"));
    expectClean(preLoad, frame);
    EXPECT_EQ(preLoad.find(L"DATABASE LINK"), std::wstring::npos) << utf8(preLoad);
    EXPECT_NE(preLoad.find(L"PLAIN_SEQ"), std::wstring::npos) << utf8(preLoad);
    EXPECT_TRUE(namesTheLinkLeftOut(archiveFixture.log.str())) << utf8(archiveFixture.log.str());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HostileLinkAmpersand,
    ::testing::Values(LinkAmpersandCase{"Host", [](schema::DatabaseLink& link) { link.setHost(L"remote&x"); }},
                      LinkAmpersandCase{"UserName",
                                        [](schema::DatabaseLink& link) { link.setUserName(Identifier(L"H&R")); }},
                      LinkAmpersandCase{"AuthUserName",
                                        [](schema::DatabaseLink& link) {
                                            // The "&" is in the name used for authentication,
                                            // which comes with a password of its own. The link's
                                            // main password stays unset, so it still has to be
                                            // asked for.
                                            link.setAuthUserName(Identifier(L"A&U"));
                                            link.setAuthPassword(L"secret");
                                        }},
                      LinkAmpersandCase{"Name", [](schema::DatabaseLink&) {}, L"REMOTE&X"}),
    [](const ::testing::TestParamInfo<LinkAmpersandCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace hostile_name_test
} // namespace orvo::delta::test
