// The containers of one schema; owns every object of its maps.
#pragma once

#include "schema/Schema.h"

#include <array>
#include <memory>
#include <vector>

namespace orvo::schema {

// Owns its objects through raw pointers in the maps and through unique_ptr in the displaced lists;
// an object must be in only one of these places at a time. The base class forbids copying, which
// matters here because a member-wise copy of the maps would lead to double deletion. A new kind of
// owned object needs a map, a Kind value, a larger kKindCount and a destroy() call in the
// destructor.
class SchemaImpl : public Schema {
public:
    // Only records the database pointer; name and type are set afterwards through the setters.
    explicit SchemaImpl(Database* database);
    /// Deletes the objects kind by kind, each kind in name order; indexes and triggers last.
    ~SchemaImpl() override;

    int getObjectType() const override;
    // Hands the schema itself to the visitor and does not walk the contained objects.
    void accept(DbObjectVisitor& visitor) override;

    // Changes the schema's own name only; the qualified names of objects already stored keep their
    // owner part.
    void setName(const sql::Identifier& name) override { name_ = name; }
    // Stores the value unchecked; callers are expected to pass kCore, kReferenced or kRole.
    void setType(int type) override { type_ = type; }

    // Objects passed to these methods must come from new, because the schema later frees them with
    // delete. Set the object's name before adding it, since the name becomes the map key.
    void addDirectory(Directory* directory) override;
    void addLibrary(Library* library) override;
    void addDatabaseLink(DatabaseLink* link) override;
    void addSynonym(Synonym* synonym) override;
    void addSequence(Sequence* sequence) override;
    void addCluster(Cluster* cluster) override;
    void addTable(Table* table) override;
    void addView(View* view) override;
    void addMatView(MatView* matView) override;
    void addIndex(Index* index) override;
    void addTrigger(Trigger* trigger) override;
    // The exception among the adds: the caller keeps responsibility for the trigger's lifetime.
    void addEventTrigger(Trigger* trigger) override;
    void addFunction(StoredFunction* function) override;
    void addProcedure(StoredProcedure* procedure) override;
    void addPackage(StoredPackage* package) override;
    void addUDT(UDT* type) override;

    Database* getDatabase() const override { return database_; }
    // Returns a reference, so the result should not be kept beyond the life of the schema or of
    // the map passed in.
    const sql::Identifier& getName(const IdentMap* map = nullptr) const override;
    int getType() const override { return type_; }

    SchemaObject* findObject(const sql::Identifier& name) const override;
    Directory* findDirectory(const sql::Identifier& name) const override;
    Library* findLibrary(const sql::Identifier& name) const override;
    DatabaseLink* findDatabaseLink(const sql::Identifier& name) const override;
    Synonym* findSynonym(const sql::Identifier& name) const override;
    Sequence* findSequence(const sql::Identifier& name) const override;
    Cluster* findCluster(const sql::Identifier& name) const override;
    Table* findTable(const sql::Identifier& name) const override;
    View* findView(const sql::Identifier& name) const override;
    MatView* findMatView(const sql::Identifier& name) const override;
    Index* findIndex(const sql::Identifier& name) const override;
    Trigger* findTrigger(const sql::Identifier& name) const override;
    // Searches through the tables, so a constraint is found only while its table is in the table
    // map.
    TableConstraint* findConstraint(const sql::Identifier& name) const override;
    StoredFunction* findFunction(const sql::Identifier& name) const override;
    StoredProcedure* findProcedure(const sql::Identifier& name) const override;
    StoredPackage* findPackage(const sql::Identifier& name) const override;
    UDT* findUDT(const sql::Identifier& name) const override;

    // The non-const getters expose the live maps, and changes made through them bypass store(). A
    // pointer erased this way is no longer freed by the schema, and one inserted this way will be
    // deleted by it without having received the schema's database.
    SchemaDirectoryCntr& getDirectories() override { return directories_; }
    const SchemaDirectoryCntr& getDirectories() const override { return directories_; }
    SchemaLibraryCntr& getLibraries() override { return libraries_; }
    const SchemaLibraryCntr& getLibraries() const override { return libraries_; }
    SchemaDatabaseLinkCntr& getDatabaseLinks() override { return databaseLinks_; }
    const SchemaDatabaseLinkCntr& getDatabaseLinks() const override { return databaseLinks_; }
    SchemaSynonymCntr& getSynonyms() override { return synonyms_; }
    const SchemaSynonymCntr& getSynonyms() const override { return synonyms_; }
    SchemaSequenceCntr& getSequences() override { return sequences_; }
    const SchemaSequenceCntr& getSequences() const override { return sequences_; }
    SchemaClusterCntr& getClusters() override { return clusters_; }
    const SchemaClusterCntr& getClusters() const override { return clusters_; }
    SchemaTableCntr& getTables() override { return tables_; }
    const SchemaTableCntr& getTables() const override { return tables_; }
    SchemaViewCntr& getViews() override { return views_; }
    const SchemaViewCntr& getViews() const override { return views_; }
    SchemaMatViewCntr& getMatViews() override { return matViews_; }
    const SchemaMatViewCntr& getMatViews() const override { return matViews_; }
    SchemaIndexCntr& getIndexes() override { return indexes_; }
    const SchemaIndexCntr& getIndexes() const override { return indexes_; }
    SchemaTriggerCntr& getTriggers() override { return triggers_; }
    const SchemaTriggerCntr& getTriggers() const override { return triggers_; }
    SchemaEventTriggerCntr& getEventTriggers() override { return eventTriggers_; }
    const SchemaEventTriggerCntr& getEventTriggers() const override { return eventTriggers_; }
    SchemaFunctionCntr& getFunctions() override { return functions_; }
    const SchemaFunctionCntr& getFunctions() const override { return functions_; }
    SchemaProcedureCntr& getProcedures() override { return procedures_; }
    const SchemaProcedureCntr& getProcedures() const override { return procedures_; }
    SchemaPackageCntr& getPackages() override { return packages_; }
    const SchemaPackageCntr& getPackages() const override { return packages_; }
    SchemaUDTCntr& getUDTs() override { return udts_; }
    const SchemaUDTCntr& getUDTs() const override { return udts_; }

private:
    /// Kinds in the order the destructor deletes them.
    enum class Kind : int {
        // The values index displaced_, so they must start at 0 and have no gaps.
        Directory,
        Library,
        DatabaseLink,
        Synonym,
        Sequence,
        Cluster,
        Table,
        View,
        MatView,
        Function,
        Procedure,
        Package,
        UDT,
        Index,
        Trigger,
    };
    // Must equal the number of Kind values: Directory is 0 and Trigger is 14, which makes 15. With
    // a smaller count, the last kind would index past the end of displaced_.
    static constexpr int kKindCount = 15;

    // Nothing checks that map and kind belong together; each add method has to pass the matching
    // pair.
    template <class Map, class Object> void store(Map& map, Object* object, Kind kind);
    // Declared noexcept because the destructor runs it; an exception leaving it would end the
    // program.
    template <class Map> void destroy(Map& map, Kind kind) noexcept;

    // Not owned and fixed at construction; store() copies it into each object added.
    Database* database_;
    sql::Identifier name_;
    int type_ = kReferenced;
    // Destroying a map frees only its nodes, not the objects behind the pointers, hence the
    // explicit destroy() calls.
    SchemaDirectoryCntr directories_;
    SchemaLibraryCntr libraries_;
    SchemaDatabaseLinkCntr databaseLinks_;
    SchemaSynonymCntr synonyms_;
    SchemaSequenceCntr sequences_;
    SchemaClusterCntr clusters_;
    SchemaTableCntr tables_;
    SchemaViewCntr views_;
    SchemaMatViewCntr matViews_;
    SchemaIndexCntr indexes_;
    SchemaTriggerCntr triggers_;
    // Has no Kind and no displaced list because it owns nothing.
    SchemaEventTriggerCntr eventTriggers_;
    SchemaFunctionCntr functions_;
    SchemaProcedureCntr procedures_;
    SchemaPackageCntr packages_;
    SchemaUDTCntr udts_;
    /// Objects replaced in their map by a later add of the same name, kept alive until destruction.
    std::array<std::vector<std::unique_ptr<SchemaObject>>, kKindCount> displaced_;
};

} // namespace orvo::schema
