/*
 * Assembles schema models for tests with one call per object. The builder owns a schema::Database
 * from construction until release; the methods create objects in it or attach them to an object
 * made earlier, and return references for further changes. Parents therefore come first: a table
 * before its keys and indexes, a cluster before its tables. Objects made here are held by a
 * unique_ptr until their parent has accepted them, and released only then.
 */
#include "testsupport/ModelBuilder.h"

#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/MatView.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Priv.h"
#include "schema/SchemaDependency.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgHeap.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

namespace orvo::testsupport {

using sql::Identifier;
using sql::QualifiedName;

namespace {

// A new NUMBER(10) on each call; the column it is passed to takes the raw pointer.
schema::DataType* number10()
{
    return new schema::NumericDataType(schema::datatype::kNumber, 10, 0, bdt::NInteger());
}

// Adds NUMBER(10) columns in the given order, of which only the first is mandatory: for ID, NAME
// and CODE, ID is not nullable and the others are.
void addColumns(schema::Table& table, const Columns& columns)
{
    bool first = true;
    for (const std::wstring& name : columns) {
        auto column = std::make_unique<schema::TableColumn>(&table, name, number10(), !first);
        table.addColumn(column.get());
        // Released only after addColumn has returned, so an exception in it still frees the
        // column; from here on the table holds it.
        column.release();
        first = false;
    }
}

// A template because the primary, unique and foreign keys share this loop. The order of the names
// is the order of the key columns.
template <class Key> void addKeyColumns(Key& key, const Columns& columns)
{
    for (const std::wstring& name : columns)
        key.addColumn(name);
}

} // namespace

ModelBuilder::ModelBuilder() : database_(schema::Database::create()) {}

ModelBuilder::~ModelBuilder() = default;

// Leaves database_ empty. Methods that create objects go through that pointer, so this has to be
// the last call on a builder.
std::unique_ptr<schema::Database> ModelBuilder::release()
{
    return std::move(database_);
}

// Calling this again for the same name returns the existing schema, but its type is overwritten
// with the new argument.
schema::Schema& ModelBuilder::schema(const Identifier& name, int type)
{
    schema::Schema* found = database_->getOrCreateSchema(name);
    found->setType(type);
    return *found;
}

// A heap table with columns from addColumns. For other types or nullability, pass fewer columns
// and add the rest with column().
schema::Table& ModelBuilder::table(const Identifier& owner, const Identifier& name, const Columns& columns)
{
    schema::Table* table = database_->createTable(owner, name);
    table->setOrganization(std::make_unique<schema::TableOrgHeap>().release());
    addColumns(*table, columns);
    return *table;
}

// Appends one column after those already there. The raw `type` pointer is handed over to the
// column, so pass a new object for each call.
schema::TableColumn& ModelBuilder::column(schema::Table& table, const Identifier& name, schema::DataType* type,
                                          bool nullable)
{
    auto column = std::make_unique<schema::TableColumn>(&table, name, type, nullable);
    table.addColumn(column.get());
    return *column.release();
}

// Only builds the entry; unlike the other methods it adds nothing to the model, so the caller owns
// the result and has to attach it.
std::unique_ptr<schema::SchemaDependency> ModelBuilder::dependency(const Identifier& owner, const Identifier& name,
                                                                   int type)
{
    auto entry = std::make_unique<schema::SchemaDependency>();
    entry->setName(QualifiedName(owner, name));
    entry->setType(type);
    return entry;
}

// Sets the table's single primary key, and so is meant to be called once per table. The columns
// are given by name and are not created here.
schema::PrimaryKey& ModelBuilder::primaryKey(schema::Table& table, const Identifier& name, const Columns& columns,
                                             const ConstraintState& state)
{
    auto key =
        std::make_unique<schema::PrimaryKey>(&table, name, state.generated, state.deferrability, true, false, false);
    addKeyColumns(*key, columns);
    // Only the name of the index is recorded, in the table's schema and equal to the key's name.
    // The index itself comes from a separate call of index() with that name. A disabled key has no
    // supporting index.
    if (state.enabled)
        key->setSupportingIndex(QualifiedName(table.getSchemaName(nullptr), name));
    table.setPrimaryKey(key.get());
    return *key.release();
}

// Works like primaryKey, but adds to the table's list, so a table can have several. The enabled
// state again shows only in the supporting index.
schema::UniqueKey& ModelBuilder::uniqueKey(schema::Table& table, const Identifier& name, const Columns& columns,
                                           const ConstraintState& state)
{
    auto key =
        std::make_unique<schema::UniqueKey>(&table, name, state.generated, state.deferrability, true, false, false);
    addKeyColumns(*key, columns);
    if (state.enabled)
        key->setSupportingIndex(QualifiedName(table.getSchemaName(nullptr), name));
    table.addUniqueKey(key.get());
    return *key.release();
}

// Unlike the other keys, a foreign key takes its enabled state in the constructor and names no
// supporting index.
schema::ForeignKey& ModelBuilder::foreignKey(schema::Table& table, const Identifier& name, const Columns& columns,
                                             schema::UniqueConstraint* referenced, const ConstraintState& state)
{
    auto key =
        std::make_unique<schema::ForeignKey>(&table, name, state.generated, state.enabled, state.deferrability, true,
                                             false, false, state.updateAction, state.deleteAction, state.matchType);
    addKeyColumns(*key, columns);
    // Links the new key to the one it refers to, which has to exist already. With null this step
    // is left out and the foreign key stays without a referenced key.
    if (referenced)
        referenced->addReferencingKey(key.get());
    table.addForeignKey(key.get());
    return *key.release();
}

// Covers exactly one column. The constraint is an object of its own, beside the nullable flag the
// column got when it was created.
schema::NotNullConstraint& ModelBuilder::notNull(schema::Table& table, const Identifier& name,
                                                 const std::wstring& column, const ConstraintState& state)
{
    auto constraint = std::make_unique<schema::NotNullConstraint>(name, state.generated, state.enabled,
                                                                  state.deferrability, true, false, false);
    constraint->addColumn(column);
    table.addNotNullConstraint(constraint.get());
    return *constraint.release();
}

// The condition is kept as text; no columns are worked out from it here.
schema::CheckConstraint& ModelBuilder::check(schema::Table& table, const Identifier& name,
                                             const std::wstring& condition, const ConstraintState& state)
{
    auto constraint = std::make_unique<schema::CheckConstraint>(name, state.generated, state.enabled,
                                                                state.deferrability, true, false, false, condition);
    table.addCheckConstraint(constraint.get());
    return *constraint.release();
}

// Creates the index in the schema of its table and then links it to the table. The columns are
// ascending plain names without an owning table, hence the empty QualifiedName.
schema::Index& ModelBuilder::index(schema::Table& table, const Identifier& name, const Columns& columns, int type,
                                   bool unique)
{
    // The database creates the object itself and returns a plain pointer, so there is nothing to
    // release, unlike for the constraints above.
    schema::Index* index = database_->createIndex(table.getSchemaName(nullptr), name);
    index->setIndexType(type);
    index->setUniqueness(unique ? 1 : 0);
    for (const std::wstring& column : columns)
        index->addColumn(0, column, false, QualifiedName());
    table.addIndex(index);
    return *index;
}

// The index belongs to the fact table, but its indexed column lies in the joined table, so the
// column is added with that table's name. The same joinColumn also serves in the join condition,
// where it is matched with factColumn.
schema::Index& ModelBuilder::bitmapJoinIndex(schema::Table& fact, const Identifier& name, const Identifier& factColumn,
                                             const QualifiedName& joined, const Identifier& joinColumn)
{
    schema::Index* index = database_->createIndex(fact.getSchemaName(nullptr), name);
    index->setIndexType(schema::Index::kBitmapJoin);
    index->addColumn(0, joinColumn.toString(), false, joined);
    index->addJoinCondition(factColumn, joinColumn, joined);
    fact.addIndex(index);
    return *index;
}

// The key columns are NUMBER(10), the type addColumns gives to table columns, so tables from
// clusteredTable fit the cluster's key.
schema::Cluster& ModelBuilder::cluster(const Identifier& owner, const Identifier& name, const Columns& keyColumns)
{
    schema::Cluster* cluster = database_->createCluster(owner, name);
    cluster->setClusterType(schema::Cluster::kIndexCluster);
    for (const std::wstring& column : keyColumns) {
        auto key = std::make_unique<schema::ClusterColumn>(column, number10());
        cluster->addColumn(key.get());
        key.release();
    }
    return *cluster;
}

// Lies in the cluster's schema and gets no columns of its own, as a cluster index is built on the
// cluster key.
schema::Index& ModelBuilder::clusterIndex(schema::Cluster& cluster, const Identifier& name)
{
    schema::Index* index = database_->createIndex(cluster.getSchemaName(nullptr), name);
    index->setIndexType(schema::Index::kCluster);
    cluster.setIndex(index);
    return *index;
}

// Stores a table in an existing cluster. The table's leading columns become the cluster columns by
// position, not by name, so `columns` needs at least as many entries as the cluster key.
schema::Table& ModelBuilder::clusteredTable(schema::Cluster& cluster, const Identifier& owner, const Identifier& name,
                                            const Columns& columns)
{
    schema::Table* table = database_->createTable(owner, name);
    // The columns have to be there before the loop below asks for their names.
    addColumns(*table, columns);
    auto organization = std::make_unique<schema::TableOrgClustered>();
    // Keeps a plain pointer, because release() empties the unique_ptr when the table takes the
    // organization.
    schema::TableOrgClustered* held = organization.get();
    table->setOrganization(organization.release());
    // Positions count from 1: with a key of two columns, the table's columns 1 and 2 are paired
    // with it and the rest are not.
    for (unsigned position = 1; position <= cluster.getColumnCount(); ++position)
        held->addClusterColumn(position, table->getColumnName(position));
    cluster.addTable(table);
    return *table;
}

// The columns are nullable NUMBER(10) whatever the subquery selects; the text and the column list
// are not compared.
schema::View& ModelBuilder::view(const Identifier& owner, const Identifier& name, const std::wstring& subquery,
                                 const Columns& columns)
{
    schema::View* view = database_->createView(owner, name);
    view->setSubquery(subquery);
    view->setValid(true);
    for (const std::wstring& column : columns) {
        auto added = std::make_unique<schema::ViewColumn>(view, column, number10(), true);
        view->addColumn(added.get());
        added.release();
    }
    return *view;
}

// Creates two objects of the same owner and name: a table as the container and the materialized
// view over it. The columns belong to the table, which is marked as a container so that it can be
// told from an ordinary one.
schema::MatView& ModelBuilder::matView(const Identifier& owner, const Identifier& name, const std::wstring& subquery,
                                       const Columns& columns)
{
    schema::Table& container = table(owner, name, columns);
    container.setContainerType(schema::containertype::kMatView);
    schema::MatView* matView = database_->createMatView(owner, name);
    matView->setSubquery(subquery);
    matView->setContainerTable(&container);
    return *matView;
}

// A row trigger before INSERT or UPDATE, in the schema of its table. The returned reference allows
// a test to change the timing, events or body.
schema::Trigger& ModelBuilder::tableTrigger(schema::Table& table, const Identifier& name)
{
    schema::Trigger* trigger = database_->createTrigger(table.getSchemaName(nullptr), name);
    trigger->setBaseObjectType(schema::Trigger::kBaseTable);
    trigger->setTableOwner(table.getSchemaName(nullptr));
    trigger->setTriggerType(schema::Trigger::kBeforeEachRow);
    trigger->setFiringEvents(L"INSERT,UPDATE", nullptr);
    trigger->setBody(L"BEGIN NULL; END;");
    table.addTrigger(trigger);
    return *trigger;
}

// An INSTEAD OF trigger on INSERT in the view's schema. The view's schema is stored through
// setTableOwner, as views have no setter of their own here.
schema::Trigger& ModelBuilder::viewTrigger(schema::View& view, const Identifier& name)
{
    schema::Trigger* trigger = database_->createTrigger(view.getSchemaName(nullptr), name);
    trigger->setBaseObjectType(schema::Trigger::kBaseView);
    trigger->setTableOwner(view.getSchemaName(nullptr));
    trigger->setTriggerType(schema::Trigger::kInsteadOf);
    trigger->setFiringEvents(L"INSERT", nullptr);
    trigger->setBody(L"BEGIN NULL; END;");
    view.addTrigger(trigger);
    return *trigger;
}

// The trigger belongs to `owner` but fires for the schema `on`, and the two may differ: A can own
// a logon trigger on the schema of B.
schema::Trigger& ModelBuilder::schemaTrigger(const Identifier& owner, const Identifier& name, const Identifier& on)
{
    schema::Trigger* trigger = database_->createTrigger(owner, name);
    trigger->setBaseObjectType(schema::Trigger::kBaseSchema);
    trigger->setTableOwner(on);
    trigger->setTriggerType(schema::Trigger::kAfterEvent);
    trigger->setFiringEvents(L"LOGON", nullptr);
    trigger->setBody(L"BEGIN NULL; END;");
    // Registered under the schema it fires for, not under its owner.
    database_->addEventTrigger(on, trigger);
    return *trigger;
}

// Owned by SYS and created by createEventTrigger, without the separate addEventTrigger step that a
// schema trigger takes.
schema::Trigger& ModelBuilder::databaseTrigger(const Identifier& name)
{
    schema::Trigger* trigger = database_->createEventTrigger(sql::SYS(), name);
    trigger->setBaseObjectType(schema::Trigger::kBaseDatabase);
    trigger->setTableOwner(sql::SYS());
    trigger->setTriggerType(schema::Trigger::kAfterEvent);
    trigger->setFiringEvents(L"STARTUP", nullptr);
    trigger->setBody(L"BEGIN NULL; END;");
    return *trigger;
}

// Turns the privilege's name, such as SELECT, into its code. Note that addGrant takes the grant
// option ahead of the privilege, the reverse of the order here.
void ModelBuilder::grant(schema::ObjGrants& grants, const Identifier& grantor, const Identifier& grantee,
                         const std::wstring& privilege, bool grantOption)
{
    grants.addGrant(grantor, grantee, grantOption, schema::Priv::getPrivTypeCode(privilege));
}

} // namespace orvo::testsupport
