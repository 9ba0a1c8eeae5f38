// The properties and schemas of a database model, with the factories and the deep copy.
#pragma once

#include "dbi/Timestamp.h"
#include "schema/Database.h"

#include <string>
#include <utility>

namespace orvo::schema {

// Holds one database model in memory: descriptive texts, an archive timestamp, the schemas and the
// left-out objects. Setters copy their argument into a member and getters hand back references to
// those members, so such a reference is usable only while the database lives. Schema objects are
// made and looked up through an owner and a name, and cross the interface as raw pointers that the
// caller does not own. The copy constructor works in private passes whose order matters, since
// later passes link by name to objects that earlier ones have put into the copy.
class DatabaseImpl : public Database {
public:
    DatabaseImpl();
    /// A deep copy: properties, schemas and every object, re-linked to the copy's objects by name.
    /// On failure nothing of the partial copy survives.
    DatabaseImpl(const DatabaseImpl& source);
    /// Deletes every schema in name order.
    ~DatabaseImpl() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    // The result is held by the base type in a unique_ptr, so the caller owns it and its schemas
    // go when that pointer does.
    std::unique_ptr<Database> clone() const override;

    // The text is copied, so the caller's string may change or die afterwards.
    void setServerType(const std::wstring& serverType) override { serverType_ = serverType; }
    void setServerVersion(const std::wstring& version) override { serverVersion_ = version; }
    void setDatabaseName(const std::wstring& name) override { databaseName_ = name; }
    void setDatabaseCharset(const std::wstring& charset) override { databaseCharset_ = charset; }
    void setNationalCharset(const std::wstring& charset) override { nationalCharset_ = charset; }
    void setServiceName(const std::wstring& serviceName) override { serviceName_ = serviceName; }
    void setUserName(const std::wstring& userName) override { userName_ = userName; }
    void setArchiveTimestamp(const dbi::Timestamp& timestamp) override { archiveTimestamp_ = timestamp; }
    void setArchiveName(const std::wstring& archiveName) override { archiveName_ = archiveName; }

    Schema* getOrCreateSchema(const sql::Identifier& name) override;
    // Pass a heap object that has no other owner, because the destructor deletes the schemas held
    // here.
    void addSchema(Schema* schema) override;

    // In the factories the owner comes first and the name second. Both have the same type, so
    // swapped arguments compile without a warning.
    Directory* createDirectory(const sql::Identifier& owner, const sql::Identifier& name) override;
    Library* createLibrary(const sql::Identifier& owner, const sql::Identifier& name) override;
    DatabaseLink* createDatabaseLink(const sql::Identifier& owner, const sql::Identifier& name) override;
    Synonym* createSynonym(const sql::Identifier& owner, const sql::Identifier& name) override;
    Sequence* createSequence(const sql::Identifier& owner, const sql::Identifier& name) override;
    Cluster* createCluster(const sql::Identifier& owner, const sql::Identifier& name) override;
    Table* createTable(const sql::Identifier& owner, const sql::Identifier& name) override;
    View* createView(const sql::Identifier& owner, const sql::Identifier& name) override;
    MatView* createMatView(const sql::Identifier& owner, const sql::Identifier& name) override;
    Index* createIndex(const sql::Identifier& owner, const sql::Identifier& name) override;
    Trigger* createTrigger(const sql::Identifier& owner, const sql::Identifier& name) override;
    // Returns the same type as createTrigger, so the compiler cannot catch a call to the wrong one
    // of the two.
    Trigger* createEventTrigger(const sql::Identifier& owner, const sql::Identifier& name) override;
    StoredFunction* createFunction(const sql::Identifier& owner, const sql::Identifier& name) override;
    StoredProcedure* createProcedure(const sql::Identifier& owner, const sql::Identifier& name) override;
    StoredPackage* createPackage(const sql::Identifier& owner, const sql::Identifier& name) override;
    UDT* createUDT(const sql::Identifier& owner, const sql::Identifier& name) override;

    // Takes a ready-made index, where createIndex makes one from a name; the owner is passed
    // beside the object.
    void addIndex(const sql::Identifier& owner, Index* index) override;
    void addTrigger(const sql::Identifier& owner, Trigger* trigger) override;
    void addEventTrigger(const sql::Identifier& owner, Trigger* trigger) override;

    // A reference to the member, not a snapshot: a later setServerType shows through it. Copy the
    // text if the old value is still needed.
    const std::wstring& getServerType() const override { return serverType_; }
    const std::wstring& getServerVersion() const override { return serverVersion_; }
    const std::wstring& getDatabaseName() const override { return databaseName_; }
    const std::wstring& getDatabaseCharset() const override { return databaseCharset_; }
    const std::wstring& getNationalCharset() const override { return nationalCharset_; }
    const std::wstring& getServiceName() const override { return serviceName_; }
    const std::wstring& getUserName() const override { return userName_; }
    const dbi::Timestamp& getArchiveTimestamp() const override { return archiveTimestamp_; }
    const std::wstring& getArchiveName() const override { return archiveName_; }

    // Const here covers the database only. The returned schema is not const, so it can be changed
    // even through a const database.
    Schema* getSchema(const sql::Identifier& name) const override;

    // The lookups come in pairs, one taking a qualified name and one taking owner and name apart.
    SchemaObject* findObject(const sql::QualifiedName& name) const override;
    SchemaObject* findObject(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Directory* findDirectory(const sql::QualifiedName& name) const override;
    Directory* findDirectory(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Library* findLibrary(const sql::QualifiedName& name) const override;
    Library* findLibrary(const sql::Identifier& owner, const sql::Identifier& name) const override;
    DatabaseLink* findDatabaseLink(const sql::QualifiedName& name) const override;
    DatabaseLink* findDatabaseLink(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Synonym* findSynonym(const sql::QualifiedName& name) const override;
    Synonym* findSynonym(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Sequence* findSequence(const sql::QualifiedName& name) const override;
    Sequence* findSequence(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Cluster* findCluster(const sql::QualifiedName& name) const override;
    Cluster* findCluster(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Table* findTable(const sql::QualifiedName& name) const override;
    Table* findTable(const sql::Identifier& owner, const sql::Identifier& name) const override;
    View* findView(const sql::QualifiedName& name) const override;
    View* findView(const sql::Identifier& owner, const sql::Identifier& name) const override;
    MatView* findMatView(const sql::QualifiedName& name) const override;
    MatView* findMatView(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Index* findIndex(const sql::QualifiedName& name) const override;
    Index* findIndex(const sql::Identifier& owner, const sql::Identifier& name) const override;
    Trigger* findTrigger(const sql::QualifiedName& name) const override;
    Trigger* findTrigger(const sql::Identifier& owner, const sql::Identifier& name) const override;
    // Constraints can be looked up here, but this class declares no factory for them.
    TableConstraint* findConstraint(const sql::QualifiedName& name) const override;
    TableConstraint* findConstraint(const sql::Identifier& owner, const sql::Identifier& name) const override;
    StoredFunction* findFunction(const sql::QualifiedName& name) const override;
    StoredFunction* findFunction(const sql::Identifier& owner, const sql::Identifier& name) const override;
    StoredProcedure* findProcedure(const sql::QualifiedName& name) const override;
    StoredProcedure* findProcedure(const sql::Identifier& owner, const sql::Identifier& name) const override;
    StoredPackage* findPackage(const sql::QualifiedName& name) const override;
    StoredPackage* findPackage(const sql::Identifier& owner, const sql::Identifier& name) const override;
    UDT* findUDT(const sql::QualifiedName& name) const override;
    UDT* findUDT(const sql::Identifier& owner, const sql::Identifier& name) const override;

    // Gives direct write access to the container, past addSchema. Whoever changes it must keep to
    // the same ownership: what is in it gets deleted with the database.
    DatabaseSchemaCntr& getSchemas() override { return schemas_; }
    const DatabaseSchemaCntr& getSchemas() const override { return schemas_; }
    // Taken by value and then moved, so a caller that passes a temporary or a moved object pays
    // for no extra copy.
    void addLeftOutObject(LeftOutObject object) override { leftOut_.insert(std::move(object)); }
    const LeftOutObjects& getLeftOutObjects() const override { return leftOut_; }

private:
    // Being noexcept, it can run in the destructor or while another exception is unwinding; an
    // exception leaving it would end the program through std::terminate.
    void deleteSchemas() noexcept;

    // The passes of the copy constructor, in their order.
    void copySchemasAndFreeObjects(const DatabaseImpl& source);
    // Runs after the schemas are there. Foreign keys are left to the last pass.
    void copyTables(const DatabaseImpl& source);
    // Takes no source, unlike the other passes: it works on objects already in the copy, and after
    // copyTables so that the copied tables can be found.
    void relinkMatViews();
    // Follows the tables and materialized views, so that an index can be linked to the copy's own
    // objects.
    void copyIndexes(const DatabaseImpl& source);
    void copyTriggers(const DatabaseImpl& source);
    // Last, because a key may refer to a table copied after its own. With A referring to B and B
    // to A, no order of tables would let the keys be copied along with them.
    void copyForeignKeys(const DatabaseImpl& source);

    std::wstring serverType_;
    std::wstring databaseName_;
    std::wstring databaseCharset_;
    std::wstring nationalCharset_;
    std::wstring serverVersion_;
    std::wstring serviceName_;
    std::wstring userName_;
    dbi::Timestamp archiveTimestamp_;
    std::wstring archiveName_;
    // A schema pointer handed out earlier dangles once the database is destroyed.
    DatabaseSchemaCntr schemas_;
    // Kept apart from the schemas, as values rather than pointers, so these need no explicit
    // deletion.
    LeftOutObjects leftOut_;
};

} // namespace orvo::schema
