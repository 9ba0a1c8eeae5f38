// Builds schema models through the database's factories, for tests.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "schema/Index.h"
#include "schema/Schema.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
class CheckConstraint;
class Cluster;
class Database;
class DataType;
class ForeignKey;
class MatView;
class NotNullConstraint;
class ObjGrants;
class PrimaryKey;
class SchemaDependency;
class Table;
class TableColumn;
class Trigger;
class UniqueConstraint;
class UniqueKey;
class View;
} // namespace orvo::schema

namespace orvo::testsupport {

/// Column names of a table, a key or an index, in order.
using Columns = std::vector<std::wstring>;

/// The state a constraint is made with; the rules apply to foreign keys only.
struct ConstraintState {
    bool generated = false;
    bool enabled = true;
    /// schema::deferrability code.
    int deferrability = 0;
    int updateAction = 0;
    int deleteAction = 0;
    int matchType = 0;
};

/// Every object is created in the owned database and linked as capture links it; the references
/// returned stay valid while the database lives.
class ModelBuilder {
public:
    /// Starts with a new, empty database.
    ModelBuilder();
    ~ModelBuilder();
    ModelBuilder(const ModelBuilder&) = delete;
    ModelBuilder& operator=(const ModelBuilder&) = delete;

    schema::Database& database() { return *database_; }
    /// Hands the database over; the builder must not be used afterwards.
    std::unique_ptr<schema::Database> release();

    /// The schema of that name (created when missing), given the type.
    schema::Schema& schema(const sql::Identifier& name, int type = schema::Schema::kCore);

    /// A heap table of NUMBER(10) columns; the first column is NOT NULL.
    schema::Table& table(const sql::Identifier& owner, const sql::Identifier& name, const Columns& columns);
    /// A column of that type appended to the table, which takes the type.
    schema::TableColumn& column(schema::Table& table, const sql::Identifier& name, schema::DataType* type,
                                bool nullable);
    /// A new hard dependency on the object (owner, name) of that object-type code.
    static std::unique_ptr<schema::SchemaDependency> dependency(const sql::Identifier& owner,
                                                                const sql::Identifier& name, int type);

    /// An enabled key names the index of its own name as its supporting index; a disabled key has none.
    schema::PrimaryKey& primaryKey(schema::Table& table, const sql::Identifier& name, const Columns& columns,
                                   const ConstraintState& state = {});
    schema::UniqueKey& uniqueKey(schema::Table& table, const sql::Identifier& name, const Columns& columns,
                                 const ConstraintState& state = {});
    /// Linked both ways with the referenced key when there is one.
    schema::ForeignKey& foreignKey(schema::Table& table, const sql::Identifier& name, const Columns& columns,
                                   schema::UniqueConstraint* referenced, const ConstraintState& state = {});
    /// A NOT NULL constraint on the named column.
    schema::NotNullConstraint& notNull(schema::Table& table, const sql::Identifier& name, const std::wstring& column,
                                       const ConstraintState& state = {});
    schema::CheckConstraint& check(schema::Table& table, const sql::Identifier& name, const std::wstring& condition,
                                   const ConstraintState& state = {});
    /// An index of the table's owner on the table.
    schema::Index& index(schema::Table& table, const sql::Identifier& name, const Columns& columns,
                         int type = schema::Index::kNormal, bool unique = false);
    /// A bitmap join index on the fact table with one join condition to the joined table.
    schema::Index& bitmapJoinIndex(schema::Table& fact, const sql::Identifier& name, const sql::Identifier& factColumn,
                                   const sql::QualifiedName& joined, const sql::Identifier& joinColumn);

    /// An index cluster with NUMBER(10) key columns.
    schema::Cluster& cluster(const sql::Identifier& owner, const sql::Identifier& name, const Columns& keyColumns);
    /// The cluster's index, of the cluster's owner.
    schema::Index& clusterIndex(schema::Cluster& cluster, const sql::Identifier& name);
    /// A table stored in the cluster; its first columns hold the cluster key, in order.
    schema::Table& clusteredTable(schema::Cluster& cluster, const sql::Identifier& owner, const sql::Identifier& name,
                                  const Columns& columns);

    /// A view with NUMBER(10) columns.
    schema::View& view(const sql::Identifier& owner, const sql::Identifier& name, const std::wstring& subquery,
                       const Columns& columns);
    /// A materialized view with its container table of the same name.
    schema::MatView& matView(const sql::Identifier& owner, const sql::Identifier& name, const std::wstring& subquery,
                             const Columns& columns);

    /// A BEFORE EACH ROW trigger on the table, owned by the table's owner.
    schema::Trigger& tableTrigger(schema::Table& table, const sql::Identifier& name);
    /// An INSTEAD OF trigger on the view, owned by the view's owner.
    schema::Trigger& viewTrigger(schema::View& view, const sql::Identifier& name);
    /// An AFTER LOGON trigger on the schema `on`, owned by `owner` and listed as an event trigger of `on`.
    schema::Trigger& schemaTrigger(const sql::Identifier& owner, const sql::Identifier& name,
                                   const sql::Identifier& on);
    /// An AFTER STARTUP database trigger owned by SYS and listed as an event trigger of SYS.
    schema::Trigger& databaseTrigger(const sql::Identifier& name);

    /// Adds a grant of the named privilege to an object's or a column's grants; an empty grantor
    /// records none.
    static void grant(schema::ObjGrants& grants, const sql::Identifier& grantor, const sql::Identifier& grantee,
                      const std::wstring& privilege, bool grantOption = false);

private:
    std::unique_ptr<schema::Database> database_;
};

} // namespace orvo::testsupport
