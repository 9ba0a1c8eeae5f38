// The rows of every object kind, per case a model fixture and its golden "label = value" lines.
#include "workspace/PropertyBuilders.h"
#include "dbi/Number.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/DataType.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/IotOverflow.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectTable.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/RelationalTable.h"
#include "schema/SegmentAttributes.h"
#include "schema/Sequence.h"
#include "schema/Storage.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/XmlTypeTable.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/TestData.h"
#include "workspace/PropertyRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

/// The lists a builder filled, each under its name in brackets; a list keeps its place once made.
struct Shown {
    // A std::list, because callers hold references to several entries at once: adding an entry to
    // it never moves the others, whereas a growing vector would leave those references dangling.
    std::list<std::pair<std::string, PropertyRows>> lists;
    QString comment;
    // Set by the fixtures of kinds that have a comment. The flag, not the text, decides whether
    // the [Comment] section is printed, so a comment that a builder leaves empty still appears in
    // the golden file.
    bool hasComment = false;

    // Finds the list by name or appends a new one. The first call for a name fixes its place in
    // the output, so a fixture controls the order of the sections by the order of its first calls.
    PropertyRows& list(const std::string& name)
    {
        for (auto& entry : lists)
            if (entry.first == name)
                return entry.second;
        lists.emplace_back(name, PropertyRows());
        return lists.back().second;
    }

    // Prints each list as a bracketed header followed by its rows, and the comment last. A list
    // without rows still prints its header, so the golden file also shows which lists stayed
    // empty.
    std::string text() const
    {
        std::string out;
        for (const auto& [name, rows] : lists) {
            out += "[" + name + "]\n";
            for (const auto& [label, value] : rows.rows())
                out += (label + QStringLiteral(" = ") + value).toStdString() + "\n";
        }
        if (hasComment) {
            // Works on a copy, since the method is const. Line breaks become visible characters: a
            // comment of A, CR, LF, B prints as the single line A\r\nB, which keeps the kind of
            // line ending comparable and the golden file line-based.
            QString escaped = comment;
            escaped.replace(QStringLiteral("\r"), QStringLiteral("\\r"))
                .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
            out += "[Comment]\n" + escaped.toStdString() + "\n";
        }
        return out;
    }
};

// The name serves twice, as the suffix of the test and as the stem of the golden file. The
// std::function accepts both the named fixtures and the lambdas that bind extra arguments.
struct BuilderCase {
    const char* name;
    std::function<void(ModelBuilder&, Shown&)> build;
};

class PropertyBuilders : public testing::TestWithParam<BuilderCase> {};

// Each run starts with an empty model and empty lists, lets the case fill them and compares the
// whole text. The case table_heap, for instance, is checked against properties/table_heap.txt, so
// adding a case also means adding its file.
TEST_P(PropertyBuilders, writeTheKindsRowsInOrder)
{
    ModelBuilder model;
    Shown shown;
    GetParam().build(model, shown);
    const std::string golden = testsupport::readTestFile(std::string("properties/") + GetParam().name + ".txt");
    EXPECT_EQ(shown.text(), golden);
}

// Googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BuilderCase. Without it, a parameter would be printed as raw bytes.
void PrintTo(const BuilderCase& value, std::ostream* out)
{
    *out << value.name;
}

// Shared by the four instantiations below. Googletest accepts only letters, digits and underscores
// here, which is why the case names use underscores.
std::string caseName(const testing::TestParamInfo<BuilderCase>& info)
{
    return info.param.name;
}

// ---- fixtures --------------------------------------------------------------------------------------------

const Identifier SCOTT(L"SCOTT");
// A second owner, for the cases in which an object and the thing it refers to live in different
// schemas.
const Identifier HR(L"HR");

// Runs the table builder on lists that already hold a row. A list the builder forgets to clear
// keeps its "stale = x" line and fails the comparison, even for kinds that have nothing to put in
// that list.
void showTable(Shown& shown, const schema::Table& table)
{
    // Stale rows in every list, which the builder must clear.
    shown.list("vleObjectProperties").set(QStringLiteral("stale"), QStringLiteral("x"));
    shown.list("vleSegAttributes").set(QStringLiteral("stale"), QStringLiteral("x"));
    shown.list("vleOverflow").set(QStringLiteral("stale"), QStringLiteral("x"));
    shown.hasComment = true;
    // The lists must exist before this call. Argument evaluation order is unspecified in C++, so
    // creating them here could change the order of the sections from one compiler to the next.
    properties::ShowTableProperties(shown.list("vleObjectProperties"), shown.list("vleSegAttributes"),
                                    shown.list("vleOverflow"), table, shown.comment);
}

// A table with the columns ID and NAME and the plain relational type. Fixtures for XMLType and
// object tables call model.table() themselves, because they set another table type.
schema::Table& relational(ModelBuilder& model, const Identifier& owner, const Identifier& name)
{
    schema::Table& table = model.table(owner, name, {L"ID", L"NAME"});
    table.setTableType(new schema::RelationalTable);
    return table;
}

// Segment attributes with block, storage and tablespace parts all filled. Both callers pass 10 for
// the first argument and differ in the tablespace: USERS for the heap table, INDX for the unique
// index.
schema::SegmentAttributes segment(std::int32_t pctFree, const wchar_t* tablespace)
{
    schema::SegmentAttributes attributes;
    schema::BlockAttributes block;
    block.setPctFree(pctFree);
    block.setIniTrans(2);
    attributes.setBlockAttributes(block);
    schema::Storage storage;
    storage.setInitial(dbi::Number(65536));
    storage.setMaxExtents(-1);
    storage.setBufferPool(0);
    attributes.setStorage(storage);
    attributes.setTablespace(Identifier(tablespace));
    return attributes;
}

void heapTable(ModelBuilder& model, Shown& shown)
{
    schema::Table& table = relational(model, SCOTT, L"EMP");
    // The comment holds a CR LF pair, so this case also exercises the escaping in Shown::text().
    table.setComment(L"Employees\r\nof the company");
    table.setAnalyzed(true);
    // Relies on the model builder giving a new table a heap organization. For any other
    // organization the cast would yield null and the calls below would fail.
    auto* heap = dynamic_cast<schema::TableOrgHeap*>(table.getOrganization());
    heap->setLogging(true);
    heap->setSegmentAttributes(segment(10, L"USERS"));
    showTable(shown, table);
}

void temporaryTable(ModelBuilder& model, Shown& shown)
{
    schema::Table& table = relational(model, SCOTT, L"SESSION_DATA");
    // The duration sits on the table and the organization is a separate object, so both have to be
    // set to describe a temporary table.
    table.setDuration(schema::duration::kGlobalTemporary);
    table.setPreserveRows(true);
    table.setOrganization(new schema::TableOrgTemp);
    showTable(shown, table);
}

void xmlTypeTable(ModelBuilder& model, Shown& shown)
{
    schema::Table& table = model.table(SCOTT, L"PURCHASE_ORDERS", {L"ID"});
    auto* xml = new schema::XmlTypeTable;
    xml->setGeneratedObjectId(true);
    table.setTableType(xml);
    showTable(shown, table);
}

void objectTable(ModelBuilder& model, Shown& shown)
{
    schema::Table& table = model.table(SCOTT, L"ADDRESSES", {L"ID"});
    auto* object = new schema::ObjectTable;
    // The type belongs to HR while the table belongs to SCOTT, so the golden file records how a
    // type from another schema is named.
    object->setObjectType(QualifiedName(HR, L"ADDRESS_T"));
    table.setTableType(object);
    showTable(shown, table);
}

// The organization gets no overflow and the table no key, so the builder has to manage without
// either. The stale row in vleOverflow must disappear all the same.
void iotWithoutKeyIndexOrOverflow(ModelBuilder& model, Shown& shown)
{
    schema::Table& table = relational(model, SCOTT, L"LOOKUP");
    auto* iot = new schema::TableOrgIot;
    iot->setMapped(true);
    table.setOrganization(iot);
    showTable(shown, table);
}

// The reject limit is a parameter because a default-constructed Number and Number(0) have separate
// golden files, table_external_unlimited and table_external_zero. A builder that confused the two
// would fail one of them.
void externalTable(ModelBuilder& model, Shown& shown, const dbi::Number& rejectLimit)
{
    schema::Table& table = relational(model, SCOTT, L"EXT_EMP");
    auto* external = new schema::TableOrgExternal;
    external->setDriverTypeName(Identifier(L"ORACLE_LOADER"));
    external->setDefaultDirName(Identifier(L"DATA_DIR"));
    external->addLocation(Identifier(L"DATA_DIR"), L"a.dat");
    // This location has a default-constructed directory, unlike the one before it, so both forms
    // of a location pass through the builder.
    external->addLocation(Identifier(), L"b.dat");
    external->setRejectLimit(rejectLimit);
    table.setOrganization(external);
    showTable(shown, table);
}

void tableWithoutOrganization(ModelBuilder& model, Shown& shown)
{
    schema::Table& table = relational(model, SCOTT, L"ODD");
    // Replaces the organization made by the model builder with null, so the table builder must
    // check the pointer before it looks for a particular kind.
    table.setOrganization(nullptr);
    showTable(shown, table);
}

// The cluster is owned by HR and its table by SCOTT, which makes the owner of the cluster matter
// in the output. The shared column DEPTNO ties the table to the cluster key.
void tableInOtherOwnersCluster(ModelBuilder& model, Shown& shown)
{
    schema::Cluster& cluster = model.cluster(HR, L"EMP_CLU", {L"DEPTNO"});
    schema::Table& table = model.clusteredTable(cluster, SCOTT, L"EMP", {L"DEPTNO", L"ENAME"});
    table.setTableType(new schema::RelationalTable);
    showTable(shown, table);
}

// Sets the flags that heapTable() leaves alone and omits the segment attributes that heapTable()
// fills, so the two cases cover different rows of the same organization.
void partitionedHeapTable(ModelBuilder& model, Shown& shown)
{
    schema::Table& table = relational(model, SCOTT, L"SALES");
    auto* heap = dynamic_cast<schema::TableOrgHeap*>(table.getOrganization());
    heap->setCompression(true);
    heap->setPartitioned(true);
    heap->setRowMovement(true);
    // Only the first part of the parallel setting has a value. The second is a default-constructed
    // NInteger.
    heap->setParallel(schema::ParallelSpec(4, bdt::NInteger()));
    showTable(shown, table);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PropertyBuilders,
    testing::Values(
        BuilderCase{"table_heap", heapTable}, BuilderCase{"table_temporary", temporaryTable},
        BuilderCase{"table_xmltype_clob", xmlTypeTable}, BuilderCase{"table_object_other_owner", objectTable},
        BuilderCase{"table_iot_bare", iotWithoutKeyIndexOrOverflow},
        BuilderCase{"table_external_unlimited", [](ModelBuilder& m, Shown& s) { externalTable(m, s, dbi::Number()); }},
        BuilderCase{"table_external_zero", [](ModelBuilder& m, Shown& s) { externalTable(m, s, dbi::Number(0)); }},
        BuilderCase{"table_unknown_organization", tableWithoutOrganization},
        BuilderCase{"table_other_owners_cluster", tableInOtherOwnersCluster},
        BuilderCase{"table_partitioned_heap", partitionedHeapTable}),
    caseName);

// ---- indexes -----------------------------------------------------------------------------------------------

void showIndex(Shown& shown, const schema::Index& index, bool showBaseObject)
{
    // Created in a statement of its own so that it precedes the storage list in the output. Making
    // both lists inside the call would leave their order to the compiler.
    PropertyRows& properties = shown.list("properties");
    // The local variable has the same name as the namespace. This compiles because a name in front
    // of :: is looked up only among namespaces, types and templates, so the variable does not hide
    // it there.
    properties::ShowIndexProperties(properties, shown.list("storage"), index, showBaseObject);
}

// The fully described index: unique, logged, valid and with segment attributes. The navigator case
// and the indexes page case both use it and differ only in showBaseObject, so a comparison of
// their golden files isolates the effect of that flag.
schema::Index& uniqueIndex(ModelBuilder& model)
{
    schema::Table& table = relational(model, SCOTT, L"EMP");
    schema::Index& index = model.index(table, L"EMP_PK", {L"ID"}, schema::Index::kNormal, true);
    index.setLogging(true);
    index.setValid(true);
    index.getSegmentAttributes() = segment(10, L"INDX");
    return index;
}

// A one-column index that is given nothing beyond its type, so cases built on it show how unset
// properties are written.
schema::Index& typedIndex(ModelBuilder& model, int type)
{
    schema::Table& table = relational(model, SCOTT, L"DOCS");
    return model.index(table, L"DOCS_IX", {L"ID"}, type);
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, PropertyBuilders,
    testing::Values(
        BuilderCase{"index_normal_navigator", [](ModelBuilder& m, Shown& s) { showIndex(s, uniqueIndex(m), true); }},
        BuilderCase{"index_normal_indexes_page",
                    [](ModelBuilder& m, Shown& s) { showIndex(s, uniqueIndex(m), false); }},
        BuilderCase{"index_prefix_two",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Index& index = typedIndex(m, schema::Index::kNormal);
                        index.setPrefixLength(2);
                        showIndex(s, index, false);
                    }},
        BuilderCase{"index_cluster",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Cluster& cluster = m.cluster(SCOTT, L"EMP_CLU", {L"DEPTNO"});
                        // The base object is a cluster here and not a table, and it is asked for
                        // with showBaseObject set to true.
                        showIndex(s, m.clusterIndex(cluster, L"EMP_CLU_IX"), true);
                    }},
        BuilderCase{"index_lob",
                    [](ModelBuilder& m, Shown& s) {
                        // A LOB index belongs to its LOB storage, never to a table's index list.
                        schema::Index* index = m.database().createIndex(SCOTT, Identifier(L"SYS_IL0000052$$"));
                        // Created directly in the database, without a base table, so the type has
                        // to be set by hand.
                        index->setIndexType(schema::Index::kLob);
                        showIndex(s, *index, false);
                    }},
        BuilderCase{"index_bitmap",
                    [](ModelBuilder& m, Shown& s) { showIndex(s, typedIndex(m, schema::Index::kBitmap), false); }},
        BuilderCase{"index_domain",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Index& index = typedIndex(m, schema::Index::kDomain);
                        // The index type is a qualified name with an owner of its own, CTXSYS,
                        // which differs from the owner of the index.
                        index.setDomainIndexType(QualifiedName(Identifier(L"CTXSYS"), Identifier(L"CONTEXT")));
                        index.setParameters(L"SYNC (ON COMMIT)");
                        showIndex(s, index, true);
                    }},
        BuilderCase{"index_without_base_object",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Index* index = m.database().createIndex(SCOTT, Identifier(L"LOOSE_IX"));
                        index->setIndexType(schema::Index::kNormal);
                        // Asks for the base object although none was ever set, so the builder has
                        // to handle its absence. The LOB case also lacks a base object but does
                        // not ask for it.
                        showIndex(s, *index, true);
                    }}),
    caseName);

// ---- views, materialized views, program units and triggers -----------------------------------------------

void showProps(Shown& shown, const std::function<void(PropertyRows&)>& builder)
{
    // The counterpart of showTable() for kinds with a single list. The stale row goes in first,
    // and the builder is called before this function returns, which is what lets the callers'
    // lambdas capture local variables by reference.
    PropertyRows& rows = shown.list("vleObjectProperties");
    rows.set(QStringLiteral("stale"), QStringLiteral("x"));
    builder(rows);
}

void viewCase(ModelBuilder& model, Shown& shown)
{
    schema::View& view = model.view(SCOTT, L"EMP_V", L"SELECT * FROM EMP", {L"ID"});
    view.setComment(L"All employees");
    // Views hand their comment back through a separate argument, as tables do, so the flag must be
    // set here for the text to be compared.
    shown.hasComment = true;
    showProps(shown, [&](PropertyRows& rows) { properties::ShowViewProperties(rows, view, shown.comment); });
}

void matViewWithContainer(ModelBuilder& model, Shown& shown)
{
    schema::MatView& matView = model.matView(SCOTT, L"EMP_MV", L"SELECT * FROM EMP", {L"ID"});
    // Everything from here on is set by hand on top of what the model builder supplies. The bare
    // case sets none of it, so the pair covers a described and an undescribed materialized view.
    matView.setValid(true);
    matView.setRefreshMethod(2);
    matView.setRefreshType(3);
    matView.setRefreshMode(1);
    // The master's owner and name are two separate fields here, not one QualifiedName.
    matView.setMasterOwner(SCOTT);
    matView.setMasterName(Identifier(L"EMP"));
    matView.setRefreshErrors(3);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowMatViewProperties(rows, matView); });
}

void matViewWithoutContainer(ModelBuilder& model, Shown& shown)
{
    // Made directly in the database with only an owner and a name. It skips the model builder, so
    // no query or column list is supplied.
    schema::MatView* matView = model.database().createMatView(SCOTT, Identifier(L"BARE_MV"));
    showProps(shown, [&](PropertyRows& rows) { properties::ShowMatViewProperties(rows, *matView); });
}

void packageCase(ModelBuilder& model, Shown& shown)
{
    schema::StoredPackage* package = model.database().createPackage(SCOTT, Identifier(L"EMP_PKG"));
    // Specification and body are separate objects, each with its own source and validity. Both are
    // set here, so the builder has to report on both.
    auto* decl = new schema::PackageDecl;
    decl->setSource(L"PACKAGE EMP_PKG IS END;", false);
    decl->setValid(true);
    package->setDecl(decl);
    auto* body = new schema::PackageBody;
    body->setSource(L"PACKAGE BODY EMP_PKG IS END;", false);
    body->setValid(true);
    package->setBody(body);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowPackageProperties(rows, *package); });
}

void procedureWithoutSource(ModelBuilder& model, Shown& shown)
{
    schema::StoredProcedure* proc = model.database().createProcedure(SCOTT, Identifier(L"RAISE_SAL"));
    // Marked invalid, and no source is set, so the builder must not depend on source text being
    // present.
    proc->setValid(false);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowStoredProcProperties(rows, *proc); });
}

void typeWithoutBody(ModelBuilder& model, Shown& shown)
{
    schema::UDT* type = model.database().createUDT(SCOTT, Identifier(L"ADDRESS_T"));
    // Only the declaration is attached. The body stays unset, which makes this the opposite of the
    // package case, where both parts exist.
    auto* decl = new schema::UDTDecl;
    decl->setSource(L"TYPE ADDRESS_T AS OBJECT (X NUMBER);", true);
    decl->setValid(true);
    type->setDecl(decl);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowTypeProperties(rows, *type); });
}

void otherOwnersRowTrigger(ModelBuilder& model, Shown& shown)
{
    // The returned table is not needed. The call puts SCOTT.EMP into the model, so the name that
    // the trigger refers to below belongs to an existing table.
    relational(model, SCOTT, L"EMP");
    // The trigger belongs to HR and its table to SCOTT, so the owner of the base object cannot be
    // taken from the trigger.
    schema::Trigger* trigger = model.database().createTrigger(HR, Identifier(L"EMP_AUDIT"));
    trigger->setBaseObjectType(schema::Trigger::kBaseTable);
    // The owner is given here and again in the qualified name below. Keep the two equal when
    // changing the fixture.
    trigger->setTableOwner(SCOTT);
    trigger->setBaseObject(QualifiedName(SCOTT, Identifier(L"EMP")));
    trigger->setTriggerType(schema::Trigger::kAfterEachRow);
    trigger->setFiringEvents(L"INSERT,DELETE", nullptr);
    trigger->setRefOld(Identifier(L"OLD"));
    trigger->setRefNew(Identifier(L"NEW"));
    trigger->setEnabled(true);
    trigger->setValid(true);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowTriggerProperties(rows, *trigger); });
}

void nestedColumnTrigger(ModelBuilder& model, Shown& shown)
{
    schema::View& view = model.view(SCOTT, L"DEPT_V", L"SELECT * FROM DEPT", {L"ID"});
    // A trigger on a view that also names a column, EMPS, and a parent reference. The old and new
    // references set in the previous fixture are left out, so the two cases cover different
    // correlation names.
    schema::Trigger& trigger = model.viewTrigger(view, L"DEPT_EMPS_IO");
    trigger.setColumnName(Identifier(L"EMPS"));
    trigger.setRefParent(Identifier(L"PARENT"));
    trigger.setActionType(schema::Trigger::kActionCall);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowTriggerProperties(rows, trigger); });
}

void schemaTriggerCase(ModelBuilder& model, Shown& shown)
{
    // SCOTT is passed twice, first as an owner and last as the schema the trigger is for. There is
    // no table or view behind it, so the builder has to do without a base object name.
    schema::Trigger& trigger = model.schemaTrigger(SCOTT, L"SCOTT_LOGON", SCOTT);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowTriggerProperties(rows, trigger); });
}

INSTANTIATE_TEST_SUITE_P(Programs, PropertyBuilders,
                         testing::Values(BuilderCase{"view", viewCase},
                                         BuilderCase{"matview_container", matViewWithContainer},
                                         BuilderCase{"matview_bare", matViewWithoutContainer},
                                         BuilderCase{"package_both_parts", packageCase},
                                         BuilderCase{"procedure_without_source", procedureWithoutSource},
                                         BuilderCase{"type_without_body", typeWithoutBody},
                                         BuilderCase{"trigger_other_owners_table", otherOwnersRowTrigger},
                                         BuilderCase{"trigger_nested_column", nestedColumnTrigger},
                                         BuilderCase{"trigger_schema", schemaTriggerCase}),
                         caseName);

// ---- directories, libraries, links, synonyms, sequences and clusters --------------------------------------

void linkCase(ModelBuilder& model, Shown& shown, const wchar_t* password, bool cloak)
{
    // The password and the cloak flag vary between cases. The cloaked and shown cases use the same
    // password and differ only in the flag, so their golden files show what cloaking changes.
    schema::DatabaseLink* link = model.database().createDatabaseLink(SCOTT, Identifier(L"REMOTE"));
    link->setHost(L"remote.example");
    link->setUserName(Identifier(L"APP"));
    link->setPassword(password);
    showProps(shown, [&](PropertyRows& rows) { properties::ShowDatabaseLinkProperties(rows, *link, cloak); });
}

// Builds the cluster directly so that its column gets an explicit data type, a number with 2 and 0
// as its size arguments. The cluster type is left to the caller, which lets the index and hash
// cases share the same key.
schema::Cluster& deptnoCluster(ModelBuilder& model, int type)
{
    schema::Cluster* cluster = model.database().createCluster(SCOTT, Identifier(L"DEPT_CLU"));
    cluster->setClusterType(type);
    cluster->addColumn(new schema::ClusterColumn(
        Identifier(L"DEPTNO"), new schema::NumericDataType(schema::datatype::kNumber, 2, 0, bdt::NInteger())));
    return *cluster;
}

void showCluster(Shown& shown, const schema::Cluster& cluster)
{
    // The result is unused, but the call gives this list the first place. Otherwise the next line
    // would create vleSegAttributes first, and the two sections would swap in the output.
    shown.list("vleObjectProperties");
    shown.list("vleSegAttributes").set(QStringLiteral("stale"), QStringLiteral("x"));
    showProps(shown, [&](PropertyRows& rows) {
        // Looks up a second list while showProps() holds a reference to the first. This is fine
        // because the list already exists, and because adding an entry would not move the others
        // either.
        properties::ShowClusterProperties(rows, shown.list("vleSegAttributes"), cluster);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Others, PropertyBuilders,
    testing::Values(
        BuilderCase{"directory",
                    [](ModelBuilder& m, Shown& s) {
                        // The directory is the one object in this group created under SYS and not
                        // SCOTT.
                        schema::Directory* directory =
                            m.database().createDirectory(Identifier(L"SYS"), Identifier(L"DATA_DIR"));
                        directory->setPathName(L"/u01/data");
                        showProps(s, [&](PropertyRows& r) { properties::ShowDirectoryProperties(r, *directory); });
                    }},
        BuilderCase{"library",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Library* library = m.database().createLibrary(SCOTT, Identifier(L"EXTLIB"));
                        library->setFileName(L"/usr/lib/libext.so");
                        library->setDynamic(true);
                        library->setValid(true);
                        showProps(s, [&](PropertyRows& r) { properties::ShowLibraryProperties(r, *library); });
                    }},
        BuilderCase{"link_cloaked", [](ModelBuilder& m, Shown& s) { linkCase(m, s, L"tiger", true); }},
        BuilderCase{"link_shown", [](ModelBuilder& m, Shown& s) { linkCase(m, s, L"tiger", false); }},
        BuilderCase{"link_without_password", [](ModelBuilder& m, Shown& s) { linkCase(m, s, L"", true); }},
        BuilderCase{"synonym",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Synonym* synonym = m.database().createSynonym(SCOTT, Identifier(L"EMPLOYEES"));
                        // The target has the same name as the synonym but another owner, so only
                        // the owner tells the two apart in the output.
                        synonym->setObjectName(QualifiedName(HR, Identifier(L"EMPLOYEES")));
                        showProps(s, [&](PropertyRows& r) { properties::ShowSynonymProperties(r, *synonym); });
                    }},
        BuilderCase{"sequence",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Sequence* sequence = m.database().createSequence(SCOTT, Identifier(L"EMP_SEQ"));
                        sequence->setMinValue(dbi::Number(1));
                        // A negative increment checks that the sign is written.
                        sequence->setIncrement(dbi::Number(-1));
                        sequence->setStartWith(dbi::Number(1));
                        // A fractional value given as text, with its decimal separator passed
                        // alongside. The other numbers in this case are whole, so this one alone
                        // shows how a fraction is written.
                        sequence->setLastNumber(dbi::Number(L"1.5", L'.'));
                        sequence->setCacheSize(20);
                        showProps(s, [&](PropertyRows& r) { properties::ShowSequenceProperties(r, *sequence); });
                    }},
        BuilderCase{"cluster_index_deptno",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Cluster& cluster = deptnoCluster(m, schema::Cluster::kIndexCluster);
                        // The returned index is not needed. The call matters because it registers
                        // an index for the cluster, which the case with three tables deliberately
                        // does without.
                        m.clusterIndex(cluster, L"DEPT_CLU_IX");
                        cluster.setKeySize(600);
                        // Only the tablespace is set, with no block attributes or storage, so the
                        // segment list is checked with most of its values unset.
                        cluster.getSegmentAttributes().setTablespace(Identifier(L"USERS"));
                        showCluster(s, cluster);
                    }},
        BuilderCase{"cluster_hash_without_expression",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Cluster& cluster = deptnoCluster(m, schema::Cluster::kHashCluster);
                        // Gives the number of hash keys but no hash expression, so the builder has
                        // to cope with a hash cluster that lacks one.
                        cluster.setHashKeys(dbi::Number(100));
                        cluster.setSingleTable(true);
                        showCluster(s, cluster);
                    }},
        BuilderCase{"cluster_tables_without_index",
                    [](ModelBuilder& m, Shown& s) {
                        schema::Cluster& cluster = m.cluster(SCOTT, L"EMP_DEPT", {L"DEPTNO"});
                        m.clusteredTable(cluster, SCOTT, L"EMP", {L"DEPTNO", L"ENAME"});
                        m.clusteredTable(cluster, SCOTT, L"DEPT", {L"DEPTNO", L"DNAME"});
                        // The third table belongs to HR while the cluster and the other two belong
                        // to SCOTT, so the output shows how a member table from another schema is
                        // named.
                        m.clusteredTable(cluster, HR, L"BONUS", {L"DEPTNO"});
                        showCluster(s, cluster);
                    }}),
    caseName);

} // namespace
} // namespace orvo::test
