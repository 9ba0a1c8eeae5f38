// The operations that accept() of each model class calls.
#pragma once

namespace orvo::sql {
// Declares the visitor interface through which code acts on model objects by their concrete kind
// without casts. An object's accept() calls the matching operation with itself, as
// DatabaseLinkImpl::accept does with visitDatabaseLink(*this). Walking into children is not part
// of that call, so a visitor that wants columns or constraints must have them visited separately.
class Identifier;
}

namespace orvo::schema {

// Forward declarations are enough because the operations take references only. This also keeps the
// header free of the model headers, which need the visitor themselves; a visitor's source file
// must include those whose members it uses.
class Database;
class Schema;
class Directory;
class Library;
class DatabaseLink;
class Synonym;
class Sequence;
class Cluster;
class ClusterColumn;
class Table;
class TableColumn;
class View;
class ViewColumn;
class MatView;
class LOBStorage;
class Index;
class IndexColumn;
class Trigger;
class TriggerColumn;
class NotNullConstraint;
class CheckConstraint;
class PrimaryKey;
class UniqueKey;
class ForeignKey;
class StoredFunction;
class StoredProcedure;
class StoredPackage;
class PackageBody;
class UDT;
class UDTBody;
class ColumnNameObject;
class NestedColumnNameObject;

/// accept() of an object visits that object only; containers offer their own operations to visit children.
class DbObjectVisitor {
public:
    // Virtual, so that a visitor can be deleted through this base.
    virtual ~DbObjectVisitor() = default;

    // The operations are pure virtual, so a new one stops concrete visitors from compiling until
    // they implement it. The arguments are not const, which lets a visitor change what it visits.
    virtual void visitDatabase(Database& database) = 0;
    virtual void visitSchema(Schema& schema) = 0;
    virtual void visitDirectory(Directory& directory) = 0;
    virtual void visitLibrary(Library& library) = 0;
    virtual void visitDatabaseLink(DatabaseLink& link) = 0;
    virtual void visitSynonym(Synonym& synonym) = 0;
    virtual void visitSequence(Sequence& sequence) = 0;
    virtual void visitCluster(Cluster& cluster) = 0;
    // Columns have operations of their own, by the kind of object they belong to.
    virtual void visitClusterColumn(ClusterColumn& column) = 0;
    virtual void visitTable(Table& table) = 0;
    virtual void visitTableColumn(TableColumn& column) = 0;
    virtual void visitView(View& view) = 0;
    virtual void visitViewColumn(ViewColumn& column) = 0;
    virtual void visitMatView(MatView& matView) = 0;
    /// Called by the table's LOB-storage walk; a LOB storage clause is no DbObject.
    virtual void visitLOBStorage(LOBStorage& storage) = 0;
    virtual void visitIndex(Index& index) = 0;
    virtual void visitIndexColumn(IndexColumn& column) = 0;
    virtual void visitTrigger(Trigger& trigger) = 0;
    virtual void visitTriggerColumn(TriggerColumn& column) = 0;
    // Constraints are told apart by operation here, while the object-type codes name just one
    // kTableConstraint for them.
    virtual void visitNotNullConstraint(NotNullConstraint& constraint) = 0;
    virtual void visitCheckConstraint(CheckConstraint& constraint) = 0;
    virtual void visitPrimaryKey(PrimaryKey& key) = 0;
    virtual void visitUniqueKey(UniqueKey& key) = 0;
    virtual void visitForeignKey(ForeignKey& key) = 0;
    virtual void visitStoredFunction(StoredFunction& function) = 0;
    virtual void visitStoredProcedure(StoredProcedure& procedure) = 0;
    virtual void visitStoredPackage(StoredPackage& package) = 0;
    // A package body is visited apart from its package, and likewise a UDT body from its type.
    virtual void visitPackageBody(PackageBody& body) = 0;
    virtual void visitUDT(UDT& type) = 0;
    virtual void visitUDTBody(UDTBody& body) = 0;
    virtual void visitColumnNameObject(ColumnNameObject& column) = 0;
    /// Called by ColumnObject's default accept() with the column's name.
    virtual void visitColumnName(const sql::Identifier& name) = 0;
    // Separate from visitColumnNameObject, so a visitor that treats both alike must implement
    // both.
    virtual void visitNestedColumnNameObject(NestedColumnNameObject& column) = 0;
};

} // namespace orvo::schema
