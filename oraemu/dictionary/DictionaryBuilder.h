// Writes an emulated database with a consistent data dictionary, at the level a test thinks in: users,
// tablespaces, links, synonyms, sequences, views, program units. Numbers objects, users and tablespaces itself.
#pragma once

#include "oraemu/dictionary/DictionaryDescription.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace oraemu {

class DictionaryBuilder : public DictionaryDescription {
public:
    /// Bytes written as a text value as they stand, valid UTF-8 or not.
    struct RawText {
        std::string bytes;
    };
    using Value = std::variant<std::monostate, std::int64_t, std::string, RawText>;
    /// The ind$ property bit of an index that a primary or unique key made for itself.
    static constexpr int kIndexByConstraint = 0x1000;

    /// Creates the database for the profile beside the output; commit() puts it in place.
    DictionaryBuilder(std::filesystem::path output, const ServerProfile& profile);
    /// Works on the dictionary of an open database (its base tables reachable unqualified), its numbering read
    /// from the rows it holds; the caller owns the connection and the transaction.
    DictionaryBuilder(sqlite3* db, const ServerProfile& profile);
    ~DictionaryBuilder();
    DictionaryBuilder(const DictionaryBuilder&) = delete;
    DictionaryBuilder& operator=(const DictionaryBuilder&) = delete;

    const ServerProfile& profile() const noexcept { return profile_; }

    int addTablespace(const Tablespace& tablespace);
    int addRole(const std::string& name, const std::vector<std::string>& privileges = {});
    int addUser(const User& user);
    void grantSystemPrivilege(const std::string& grantee, const std::string& privilege);
    void grantRole(const std::string& grantee, const std::string& role, bool defaultRole = true);
    void grantObject(const std::string& grantee, const std::string& owner, const std::string& name,
                     const std::string& privilege);

    /// An object of any obj$ type number; namespace, status and flags as Oracle sets them.
    int addObject(const std::string& owner, const std::string& name, int typeNumber, bool valid = true,
                  const std::string& subname = {});
    int addDirectory(const std::string& name, const std::string& path);
    int addLibrary(const std::string& owner, const std::string& name, const std::string& fileSpec, bool dynamic = true,
                   bool valid = true);
    void addDatabaseLink(const DatabaseLink& link);
    /// owner "PUBLIC" for a public synonym; link empty for a local one.
    int addSynonym(const std::string& owner, const std::string& name, const std::string& tableOwner,
                   const std::string& tableName, const std::string& link = {});
    int addSequence(const Sequence& sequence);
    int addView(const std::string& owner, const std::string& name, const std::string& text, bool valid = true);
    int addProgramUnit(const std::string& owner, const std::string& name, UnitKind kind,
                       const std::vector<std::string>& lines, bool valid = true);

    /// An object type; a collection type is a nested-table type.
    int addObjectType(const std::string& owner, const std::string& name, bool collection = false);
    /// A table with its columns, its segment and, for an index-organised table, its overflow segment and
    /// mapping table.
    int addTable(const Table& table);
    /// An index or hash cluster with its key columns, its segment and, for HASH IS, its hash expression. The
    /// cluster index of an index cluster is an addIndex of kind Cluster on the cluster.
    int addCluster(const Cluster& cluster);
    /// A comment on a table or view, or (column given) on one of its columns.
    void addComment(const std::string& owner, const std::string& table, const std::string& column,
                    const std::string& text);
    /// An index with its columns; function-based and descending columns become hidden columns of the table whose
    /// default is the expression (a descending plain column's is its name in double quotes).
    int addIndex(const Index& index);
    /// The LOB segment and LOB index of a LOB column (or attribute), as objects of their own.
    int addLob(const Lob& lob);
    /// A constraint of a table; a NOT NULL constraint also marks its column. Returns the constraint number.
    int addConstraint(const Constraint& constraint);
    // ---- Triggers ----
    /// A trigger (obj$ type 12) with its UPDATE OF columns.
    int addTrigger(const Trigger& trigger);
    /// The columns of a view, as its col$ (and for object and collection types coltype$) rows.
    void addViewColumns(const std::string& owner, const std::string& view, const std::vector<Column>& columns);
    /// The attributes of an object type in order.
    void addTypeAttributes(const std::string& owner, const std::string& type, const std::vector<std::string>& names);
    /// The element type of a collection type (an object type of addObjectType).
    void setCollectionElement(const std::string& owner, const std::string& collection, const std::string& element);

    // ---- Materialized views ----
    /// Returns the view's object number; 0 before 8.1, where it has no obj$ row.
    int addMaterializedView(const MaterializedView& view);
    /// A rewrite equivalence (from 10.1): a type-42 object whose summary is flagged as one.
    int addRewriteEquivalence(const std::string& owner, const std::string& name);

    // ---- Dependencies ----
    /// Both objects are added before, except a remote object (link given: refOwner is the remote owner) and a
    /// non-existent one (refType 10), which this adds.
    void addDependency(const Dependency& dependency);

    // ---- Object grants ----
    void grantObject(const ObjectGrant& grant);

    // ---- Table partitioning ----
    /// Writes the partitioning rows of a partitioned table or index (any object number).
    void addPartitioningObject(int objectNumber, const PartitioningObject& partitioning);
    void addTablePartitioning(const std::string& owner, const std::string& table,
                              const TablePartitioning& partitioning);

    // ---- Partition maintenance ----
    /// A partition of a table as the dictionary holds it.
    struct PartitionEntry {
        int number = 0;
        int position = 0;
        std::string name;
        std::string highValue;
    };
    /// The partitions of a partitioned table in position order.
    std::vector<PartitionEntry> tablePartitions(int tableNumber) const;
    /// A partition that SPLIT PARTITION makes; what is not written is the split partition's.
    struct SplitPartition {
        std::string name;
        std::string highValue;
        std::string tablespace; ///< empty: the split partition's
        std::optional<bool> logging;
    };
    /// Replaces a partition by two at its place, the later ones moving up; a composite partition's subpartitions
    /// come from the template, else the default count. The partitions of the table's LOCAL indexes follow (named
    /// as the table's where the name is free), unusable when asked.
    void splitTablePartition(int tableNumber, const std::string& partition, const SplitPartition& first,
                             const SplitPartition& second, bool unusableIndexes);
    /// Removes a partition with its subpartitions and the LOCAL indexes' partitions at its place.
    void dropTablePartition(int tableNumber, const std::string& partition);
    /// Marks the table's indexes that are not LOCAL unusable (each partition of a partitioned one).
    void markGlobalIndexesUnusable(int tableNumber);
    /// The partitions (and subpartitions) of the table's local indexes at a table partition's position made
    /// usable or unusable, as MOVE PARTITION and MODIFY PARTITION ... LOCAL INDEXES leave them.
    void setLocalIndexPartitionsUsable(int tableNumber, int position, bool usable);

    // ---- Index partitioning ----
    /// The partitioning of an index added with Index::partitioned: its partitioning object (the partition count
    /// taken from the partitions when not given) and its partitions in position order.
    void addIndexPartitioning(const std::string& owner, const std::string& index, PartitioningObject partitioning,
                              const std::vector<IndexPartition>& partitions);

    // ---- LOB partitioning ----
    /// The partitioning of a LOB of a partitioned table: its defaults, one LOB partition per partition of the
    /// table and one LOB subpartition per subpartition, with the partitions of the LOB index that they use.
    void addLobPartitioning(const LobPartitioning& lob);

    /// The object number of an object of the type number; raises std::invalid_argument when unknown.
    int objectNumber(const std::string& owner, const std::string& name, int typeNumber) const;

    /// A row of any table as it stands (columns by name).
    void insertRow(const std::string& table, const std::vector<std::pair<std::string, Value>>& values);
    /// SQLite statements run on the file as they stand.
    void execute(const std::string& sql);

    int userNumber(const std::string& name) const;
    int tablespaceNumber(const std::string& name) const;

    // ---- Changes to an existing dictionary ----
    /// Removes an object's rows (obj$ and those of its kind: columns, constraints, indexes, LOBs, segments,
    /// comments, grants, source, dependencies, partitions); a table takes its indexes, constraints and triggers.
    void dropObject(int objectNumber);
    /// Removes a constraint's rows; keeps its index when asked.
    void dropConstraint(int constraintNumber, bool keepIndex);
    /// Renames an object, keeping its number.
    void renameObject(int objectNumber, const std::string& name);
    /// The object number of an object of the type number, nullopt when there is none.
    std::optional<int> findObject(const std::string& owner, const std::string& name, int typeNumber) const;
    /// The constraint number by owner and name, nullopt when there is none.
    std::optional<int> findConstraint(const std::string& owner, const std::string& name) const;
    /// Adds a column at the end of a table (its col$ row, and NOT NULL when not nullable).
    void addTableColumn(const std::string& owner, const std::string& table, const Column& column);
    /// Sets COL$.NULL$ of a table's columns from their NOT NULL constraints and the enabled primary key, whose
    /// columns a server keeps NOT NULL without a constraint of their own.
    void refreshColumnNulls(int tableNumber);
    /// Gives a column of a table a new type, keeping its numbers, nullity and default.
    void modifyColumnType(int tableNumber, const std::string& owner, const std::string& column,
                          const std::string& type);
    /// Marks invalid (OBJ$.STATUS 5) the views that depend on the object, and the views that depend on those.
    /// With a column given, only the views whose text may read it (by name or through "*"). Materialized views
    /// that depend on them become invalid too (their containers stay).
    void invalidateDependentViews(int objectNumber, const std::string& column = {});
    /// A materialized view (its OBJ$ object, from 8.1) made valid or invalid, as DDL on its masters and COMPILE do.
    void setMaterializedViewValid(int objectNumber, bool valid);
    /// Replaces the columns of a view (a compiled view takes the columns its query gives now).
    void replaceViewColumns(const std::string& owner, const std::string& view, const std::vector<Column>& columns);
    /// Renames a column of a table.
    void renameColumn(int tableNumber, const std::string& column, const std::string& name);
    /// Removes a column of a table, renumbering the later ones.
    void dropColumn(int tableNumber, const std::string& column);
    /// The columns of a table by name, in column order (hidden ones too).
    std::vector<std::string> columnNames(int tableNumber) const;
    /// Enables or disables a constraint and sets whether it is validated; an enabled key is given its index (the
    /// one named, else one on its columns, else its own) and a disabled one loses its own index unless kept.
    void setConstraintState(int constraintNumber, bool enabled, bool validated, const std::string& index,
                            bool keepIndex);
    void renameConstraint(int constraintNumber, const std::string& name);
    /// Statements with values and integer queries on the dictionary, as the builder runs them.
    void runStatement(const std::string& sql, const std::vector<Value>& values) { run(sql, values); }
    std::vector<std::vector<std::int64_t>> queryIntegers(const std::string& sql,
                                                         const std::vector<std::int64_t>& parameters) const
    {
        return integerRows(sql, parameters);
    }
    sqlite3* connection() const noexcept { return db_; }
    /// Segments need a tablespace: a dictionary without one is given SYSTEM, as every server has.
    void ensureTablespace()
    {
        if (tablespaces_.empty())
            addTablespace(Tablespace{"SYSTEM"});
    }

    /// Ends the transaction and renames the file into place. Raises std::runtime_error on failure.
    void commit();

private:
    struct ColumnNumbers {
        std::string name;
        int column = 0; ///< col#, 0 for a hidden column
        int internal = 0;
        std::string type;
    };
    struct TypeInfo {
        int objectNumber = 0;
        std::string oid;
        bool collection = false;
    };
    sqlite3_stmt* prepared(const std::string& sql);
    void setObjectFlags(int objectNumber, int flags);
    int tablespaceFor(const std::string& owner, const std::string& tablespace) const;
    /// Writes the segment's seg$ row; returns its (ts#, file#, block#).
    std::array<int, 3> addSegment(const std::string& owner, const Segment& segment, bool compressed);
    void addTabRow(int objectNumber, const Segment& segment, std::array<int, 3> place, int bobj, std::int64_t property,
                   int flags, int columns, const Table* table);
    void addColumns(int objectNumber, const std::string& owner, const std::vector<Column>& columns, int firstColumn,
                    int firstInternal);
    void addColumn(int objectNumber, const std::string& owner, const Column& column, int columnNumber,
                   int internalNumber, int property = 0);
    struct ClusterInfo;
    /// A clustered table's key columns take the cluster key's segment column numbers.
    void placeInCluster(int objectNumber, const Table& table, ClusterInfo& cluster);
    /// The type named by a column type: owner and name, through a synonym when one is named.
    const TypeInfo& typeOf(const std::string& owner, const std::string& name, int* synonym) const;
    void run(const std::string& sql, const std::vector<Value>& values);
    /// Whether a key made the index for itself (so that dropping or disabling the key drops it).
    bool madeByConstraint(int indexNumber) const;
    /// The objects_ key of an object (owner, name, type); nullopt for a subobject or an unknown number.
    std::optional<std::tuple<std::string, std::string, int>> objectKey(int objectNumber) const;
    /// The constraints_ key of a constraint (owner, name).
    std::optional<std::pair<std::string, std::string>> constraintKey(int constraintNumber) const;

    // ---- Triggers (private) ----
    /// The internal column number of a column of an object; raises std::invalid_argument when unknown.
    int internalColumn(int objectNumber, const std::string& column, const std::string& what) const;
    /// By type OID: the attribute names of object types, the element type OID of collection types.
    std::map<std::string, std::vector<std::string>> typeAttributes_;
    std::map<std::string, std::string> collectionElements_;

    // ---- Materialized views (private) ----

    // ---- Dependencies (private) ----
    /// The obj$ row of a remote or non-existent referenced object, made on first use.
    int referencedObject(const Dependency& dependency);
    std::map<std::tuple<std::string, std::string, std::string, int>, int> referenced_;
    std::map<int, int> dependencyOrder_; ///< the next ORDER# of a dependent object

    // ---- Object grants (private) ----
    int nextGrant_ = 1;

    // ---- Table partitioning (private) ----
    /// A key column named as in PartitioningObject::keyColumns, of the table whose columns the object uses.
    ColumnNumbers partitionKeyColumn(int tableNumber, const std::string& owner, const std::string& name);
    /// The object's owner and the table whose columns it uses (itself, or an index's table).
    std::pair<std::string, int> partitionedBase(int objectNumber);
    /// Blocks of a size in bytes in the tablespace (empty name: 8192-byte blocks).
    std::int64_t blocksOf(const std::string& tablespace, std::int64_t bytes) const;
    /// The obj$ row and the emulator's row of a partition (parent 0) or subpartition; returns its object number.
    int addTablePartitionRow(const std::string& owner, const std::string& table, int tableNumber, int parent,
                             int position, const TableSubpartition& partition, const std::string& defaultTablespace,
                             int subpartitions);

    // ---- Partition maintenance (private) ----
    /// The segment attributes kept at a segment's place, with its tablespace's name.
    Segment segmentAt(std::int64_t ts, std::int64_t file, std::int64_t block) const;
    /// Removes the obj$ rows, segments and rows of a table or index partition and its subpartitions.
    void removePartitionRows(int partitionNumber, bool index);
    /// The LOCAL indexes of a table.
    std::vector<std::pair<int, std::string>> localIndexes(int tableNumber) const;

    // ---- Index partitioning (private) ----
    /// A partition or subpartition's obj$ row; an empty name gets the prefix and the object number, flag 4.
    int addSubobject(const std::string& owner, const std::string& name, int typeNumber, const std::string& subname,
                     const char* prefix, bool segment);
    /// Raises std::invalid_argument for a partition that the server type cannot have.
    void checkIndexPartition(const IndexPartition& partition) const;
    /// An index partition at a position, with its subpartitions; returns its object number.
    int addIndexPartition(const std::string& owner, const std::string& index, int indexNumber, int position,
                          const IndexPartition& partition, const char* prefix, const char* subprefix);

    // ---- LOB partitioning (private) ----
    /// The rows of a query with integer parameters, as integers (NULL as 0).
    std::vector<std::vector<std::int64_t>> integerRows(const std::string& sql,
                                                       const std::vector<std::int64_t>& parameters) const;

    std::filesystem::path output_;
    std::filesystem::path temporary_;
    ServerProfile profile_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::map<std::string, int> users_;
    std::map<std::string, int> tablespaces_;
    int nextUser_ = 100;
    int nextTablespace_ = 0;
    int nextObject_ = 1000;
    int nextBlock_ = 2;
    std::map<std::tuple<std::string, std::string, int>, int> objects_;
    std::map<std::pair<std::string, std::string>, TypeInfo> types_;
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> synonyms_;
    std::map<int, std::vector<ColumnNumbers>> columns_;
    std::map<int, int> blockSizes_;
    struct ClusterInfo {
        int objectNumber = 0;
        Segment segment;
        std::array<int, 3> place{};
        int tables = 0;
    };
    std::map<std::pair<std::string, std::string>, ClusterInfo> clusters_;
    std::map<std::pair<std::string, std::string>, int> constraints_;
    int nextConstraint_ = 1;
    bool committed_ = false;
    bool attached_ = false;                 ///< the connection is the caller's
    std::vector<std::string> objectTables_; ///< the base tables with an OBJ# column, once read
    /// The objects that the drops under way remove: an index-organised table and its overflow name each other.
    std::set<int> dropping_;
    /// Reads users, tablespaces, objects, columns, clusters, constraints and the next numbers from the rows.
    void loadState();
};

} // namespace oraemu
