// The objects an emulated data dictionary holds, as plain data: tablespaces, users, links, sequences, tables and
// their columns, clusters, constraints, indexes, LOBs, triggers, materialized views, dependencies, grants and
// partitions. DictionaryBuilder writes them; a description that only builds these values needs no builder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace oraemu {

/// The description types, reached as DictionaryBuilder::Table and so on, or as DictionaryDescription::Table.
struct DictionaryDescription {
    enum class Contents : std::uint8_t { Permanent = 0, Temporary = 1, Undo = 2 };
    enum class Allocation : std::uint8_t { User, System, Uniform };
    enum class TablespaceStatus : std::uint8_t { Online = 1, Offline = 2, Invalid = 3, ReadOnly = 4 };
    enum class UnitKind : std::uint8_t {
        Procedure = 7,
        Function = 8,
        Package = 9,
        PackageBody = 11,
        Type = 13,
        TypeBody = 14,
    };

    struct Tablespace {
        std::string name;
        bool local = true;                          ///< extent management LOCAL, else DICTIONARY
        Allocation allocation = Allocation::System; ///< of a local tablespace
        bool autoSegmentSpace = false;
        int blockSize = 8192;
        Contents contents = Contents::Permanent;
        TablespaceStatus status = TablespaceStatus::Online;
    };
    struct User {
        std::string name;
        std::string password;
        std::string defaultTablespace;   ///< empty: none
        std::string temporaryTablespace; ///< empty: none
        std::vector<std::string> privileges;
        std::vector<std::string> roles;
        bool sysdba = false; ///< SYSDBA then shows in SESSION_PRIVS
    };
    struct DatabaseLink {
        std::string owner; ///< "PUBLIC" for a public link
        std::string name;
        std::string user;
        std::string password;
        std::string host;
        bool shared = false;
        std::string authUser;
        std::string authPassword;
    };
    struct Sequence {
        std::string owner;
        std::string name;
        /// Decimal texts, so that values beyond 64 bits stay exact.
        std::string minValue = "1";
        std::string maxValue = "999999999999999999999999999";
        std::string incrementBy = "1";
        bool cycle = false;
        bool order = false;
        int cache = 20;
        std::string lastNumber = "1";
    };
    enum class BufferPool : std::uint8_t { Default = 0, Keep = 1, Recycle = 2 };
    /// Physical attributes of a segment; sizes in bytes (the dictionary keeps blocks).
    struct Segment {
        std::string tablespace; ///< empty: the owner's default tablespace, else the first one
        int pctFree = 10;
        int pctUsed = 40;
        int iniTrans = 1;
        int maxTrans = 255;
        std::int64_t initial = 65536;
        std::int64_t next = 1048576;
        int minExtents = 1;
        std::int64_t maxExtents = 2147483645;
        int pctIncrease = 0;
        int freeLists = 1;
        int freeListGroups = 1;
        BufferPool bufferPool = BufferPool::Default;
    };
    struct Column {
        std::string name;
        /// As declared: "NUMBER(7,2)", "VARCHAR2(10 CHAR)", "TIMESTAMP(3) WITH TIME ZONE", "INTERVAL DAY(2) TO
        /// SECOND(6)", a type of addObjectType ("ADDRESS_T", "SCOTT.ADDRESS_T", also through a synonym) or
        /// "REF" and such a type.
        std::string type;
        bool nullable = true;
        std::string defaultText; ///< empty: none; a virtual column's expression
        bool hidden = false;
        bool isVirtual = false; ///< computed from defaultText on every read (from 11.1)
    };
    enum class TableKind : std::uint8_t { Heap, Temporary, IndexOrganized };
    struct Table {
        std::string owner;
        std::string name;
        std::vector<Column> columns;
        Segment segment;
        TableKind kind = TableKind::Heap;
        bool preserveRows = false; ///< temporary tables: ON COMMIT PRESERVE ROWS
        bool compressed = false;
        bool logging = true;
        bool cache = false;
        bool rowMovement = false;
        bool monitoring = false;
        bool rowDependencies = false;
        std::optional<int> degree = 1;       ///< nullopt: DEFAULT
        std::optional<int> instances = 1;    ///< nullopt: DEFAULT
        std::optional<std::int64_t> numRows; ///< analyzed when set
        bool partitioned = false;
        bool secondary = false;
        bool dropped = false; ///< in the recycle bin
        bool nested = false;  ///< the storage table of a nested-table column (a secondary object)
        /// Nested tables: the parent table (of the same owner, added before) and its nested-table column.
        std::string parent;
        std::string parentColumn;
        /// Index-organised tables: an overflow segment and a mapping table, named as the server names them.
        std::optional<Segment> overflow;
        bool mappingTable = false;
        /// Object tables: the row type (as a column type names it) and whether the object identifier is the
        /// primary key.
        std::string objectType;
        bool userDefinedOid = false;
        /// Clustered tables: the cluster (of clusterOwner, empty: the table's owner) and the table's columns
        /// that hold the cluster key, in key order. The table is stored in the cluster's segment.
        std::string cluster;
        std::string clusterOwner;
        std::vector<std::string> clusterColumns;
        /// External tables (from 9.0): no segment, their rows read by an access driver.
        struct External {
            std::string driver = "ORACLE_LOADER";
            std::string defaultDirectory;
            std::string accessParameters;
            std::optional<std::int64_t> rejectLimit = 0; ///< nullopt: UNLIMITED
            /// (directory, file) in order; an empty directory is the default directory.
            std::vector<std::pair<std::string, std::string>> locations;
        };
        std::optional<External> external;
        /// XMLType tables (from 9.2): object tables of SYS.XMLTYPE, stored object-relationally for an XML
        /// schema's element or as a CLOB.
        struct Xml {
            bool objectRelational = false;
            std::string schemaUrl;
            std::string schemaOwner;
            std::string element;
        };
        std::optional<Xml> xml;
    };
    enum class ClusterKind : std::uint8_t { Index, Hash };
    struct Cluster {
        std::string owner;
        std::string name;
        ClusterKind kind = ClusterKind::Index;
        std::vector<Column> columns; ///< the cluster key
        Segment segment;
        std::optional<std::int64_t> keySize; ///< SIZE in bytes
        std::int64_t hashKeys = 0;           ///< hash clusters
        std::string hashExpression;          ///< hash clusters: HASH IS, empty for the default function
        bool singleTable = false;
        bool cache = false;
        std::optional<int> degree = 1;    ///< nullopt: DEFAULT
        std::optional<int> instances = 1; ///< nullopt: DEFAULT
    };
    enum class ConstraintKind : std::uint8_t { Check = 1, Primary = 2, Unique = 3, Foreign = 4, NotNull = 7 };
    enum class DeleteRule : std::uint8_t { NoAction = 0, Cascade = 1, SetNull = 2 };
    struct Constraint {
        std::string owner; ///< of the table and the constraint
        std::string table;
        std::string name; ///< empty: a generated SYS_C name
        ConstraintKind kind = ConstraintKind::Check;
        std::vector<std::string> columns; ///< in key order
        std::string condition;            ///< check constraints
        std::string refOwner;             ///< foreign keys: the referenced key
        std::string refName;
        DeleteRule deleteRule = DeleteRule::NoAction;
        bool enabled = true;
        bool deferrable = false;
        bool deferred = false;
        bool validated = true;
        bool bad = false;
        bool rely = false;
        /// Enabled keys: the enforcing index (a normal index on the key's columns is added when it does not
        /// exist); empty: one named after the constraint.
        std::string index;
    };
    enum class IndexKind : std::uint8_t { Normal = 1, Bitmap = 2, Cluster = 3, IotTop = 4, Lob = 8, Domain = 9 };
    enum class LobCache : std::uint8_t { Cache, NoCache, CacheReads };
    struct Lob {
        std::string owner;
        std::string table;
        std::string column;    ///< a LOB column, or the object column of a LOB attribute
        std::string attribute; ///< a LOB attribute of an object column: a hidden column is added for it
        std::string attributeType = "BLOB";
        std::string segmentName; ///< empty: a generated name
        std::string indexName;   ///< empty: a generated name
        std::string tablespace;  ///< empty: the table owner's default
        int chunk = 8192;        ///< bytes
        std::optional<int> pctVersion = 10;
        std::optional<int> retention; ///< from 9.2
        std::optional<int> freePools; ///< from 9.2
        LobCache cache = LobCache::NoCache;
        bool logging = true;
        bool inRow = true;
        bool endianSpecific = false;
    };
    struct IndexColumn {
        std::string column;     ///< a column of the table; empty for an expression
        std::string expression; ///< function-based columns
        bool descending = false;
        std::string
            table; ///< bitmap-join indexes: the joined table of the column (the table owner's); empty: the table
    };
    /// A join condition of a bitmap-join index: a column of the indexed table equal to one of a joined table.
    struct JoinCondition {
        std::string column;
        std::string tableOwner;
        std::string table;
        std::string joinedColumn;
    };
    struct Index {
        std::string owner;
        std::string name; ///< empty: a generated SYS_C name
        std::string tableOwner;
        std::string table; ///< a table, or a cluster for a cluster index
        IndexKind kind = IndexKind::Normal;
        std::vector<IndexColumn> columns;
        Segment segment;
        bool unique = false;
        bool reverse = false;
        bool logging = true;
        std::optional<int> degree = 1;
        std::optional<int> instances = 1;
        bool temporary = false;
        bool unusable = false;
        bool partitioned = false;
        bool analyzed = false;
        int prefixLength = 0;       ///< key compression
        int pctThreshold = 50;      ///< IOT - TOP
        int includeColumn = 0;      ///< IOT - TOP: the column number of INCLUDING, 0 for none
        std::string indextypeOwner; ///< domain indexes
        std::string indextype;
        std::string parameters;           ///< domain indexes: PARAMETERS, from 8.1
        std::vector<JoinCondition> joins; ///< bitmap-join indexes (from 9.0)
        bool byConstraint = false;        ///< made by a primary or unique key, which drops it with itself
    };

    // ---- Triggers ----
    enum class TriggerBase : std::uint8_t { Table, View, Schema, Database };
    enum class TriggerTiming : std::uint8_t { Before, After, InsteadOf };
    struct Trigger {
        std::string owner;
        std::string name;
        TriggerBase base = TriggerBase::Table;
        /// Tables and views: their owner (empty: the trigger's owner) and name. Schema triggers: the schema
        /// (empty: the trigger's owner).
        std::string baseOwner;
        std::string baseName;
        /// INSTEAD OF triggers on a nested-table column of the view (one of addViewColumns).
        std::string nestedColumn;
        TriggerTiming timing = TriggerTiming::Before;
        bool eachRow = false;
        /// "INSERT", "UPDATE", "DELETE"; for schema and database triggers the system events ("LOGON", "DDL",
        /// "CREATE" ...).
        std::vector<std::string> events;
        /// UPDATE OF: columns of the table or view; on a nested-table column, attributes of its element type.
        std::vector<std::string> updateColumns;
        std::string newName = "NEW";
        std::string oldName = "OLD";
        std::string parentName; ///< empty: PARENT on a nested-table column, else none
        std::string when;
        std::string body; ///< the PL/SQL block, or the CALL statement of a call trigger
        bool call = false;
        bool enabled = true;
        bool valid = true;
        std::string description; ///< empty: built from the trigger's header
    };

    // ---- Materialized views ----
    /// A materialized view (snapshot) over its container table, which is added before (addTable); from 8.1 an
    /// obj$ row of type 42. Refresh method, type and mode as the snapshots view spells them.
    struct MaterializedView {
        std::string owner;
        std::string name;
        std::string container; ///< the container table of the owner; empty: the view's name
        std::string query;
        std::string refreshMethod = "PRIMARY KEY"; ///< ROWID, PRIMARY KEY, JOIN VIEW, AGGREGATE, COMPLEX, OBJECT ID
        std::string refreshType = "FORCE";         ///< NEVER, COMPLETE, FAST, FORCE
        std::string refreshMode = "DEMAND";        ///< NEVER, DEMAND, COMMIT, PERIODIC (from 8.1)
        std::string masterView;
        std::string masterOwner; ///< empty: none
        std::string master;
        std::string masterLink; ///< empty: a local master
        bool canUseLog = false;
        bool updatable = false;
        std::string lastRefresh; ///< "YYYY-MM-DD HH:MM:SS"; empty: never refreshed
        int errors = 0;
        bool fastRefreshValid = true;     ///< else the fast refresh must be regenerated
        bool completeRefreshValid = true; ///< likewise the complete refresh
        std::string next;                 ///< the NEXT expression; empty: none
        std::string startWith;            ///< "YYYY-MM-DD HH:MM:SS"; empty: none
        std::optional<int> refreshGroup;
        std::string updateTrigger;
        std::string updateLog;
        std::string masterRollbackSegment;
        bool valid = true;
        bool prebuilt = false; ///< ON PREBUILT TABLE (from 8.1)
        std::string comment;   ///< held by the container table; empty: none
    };

    // ---- Dependencies ----
    /// The dependent object depends on the referenced one.
    struct Dependency {
        std::string owner;
        std::string name;
        int type = 4; ///< obj$ type number of the dependent object
        std::string refOwner;
        std::string refName;
        int refType = 2;
        bool ref = false; ///< a REF dependency, else a hard one
        std::string link; ///< the database link of a remote object
    };

    // ---- Object grants ----
    /// A grant on an object or one of its columns. An object without an obj$ row (a view of the dictionary)
    /// takes object grants only.
    struct ObjectGrant {
        std::string grantee; ///< a user, a role or PUBLIC
        std::string owner;
        std::string name;
        std::string privilege; ///< a name of TABLE_PRIVILEGE_MAP
        std::string column;    ///< empty: the object
        std::string grantor;   ///< empty: the owner
        bool grantable = false;
        bool hierarchy = false; ///< WITH HIERARCHY OPTION (from 9.0)
    };

    // ---- Table partitioning ----
    /// Partitioning and subpartitioning methods as partobj$ numbers them.
    enum class PartitionMethod : std::uint8_t { None = 0, Range = 1, Hash = 2, System = 3, List = 4, Reference = 5 };
    /// Compression of a partition or of the partitioning's default; Unspecified gives no default.
    enum class PartitionCompression : std::uint8_t { Unspecified = 0, Enabled = 1, Disabled = 2, ForAllOperations = 5 };
    /// The defaults of new partitions; unset storage values show as DEFAULT.
    struct PartitionDefaults {
        std::string tablespace; ///< empty: none
        int pctFree = 10;
        int pctUsed = 40;
        int iniTrans = 1;
        int maxTrans = 255;
        std::optional<std::int64_t> initial; ///< bytes
        std::optional<std::int64_t> next;    ///< bytes
        std::optional<int> minExtents;
        std::optional<std::int64_t> maxExtents;
        std::optional<int> pctIncrease;
        std::optional<int> freeLists;
        std::optional<int> freeListGroups;
        std::optional<std::int64_t> maxSize; ///< blocks (from 11.1)
        BufferPool bufferPool = BufferPool::Default;
        std::optional<bool> logging; ///< nullopt: neither LOGGING nor NOLOGGING
        PartitionCompression compression = PartitionCompression::Unspecified;
    };
    /// The partitioning description (partobj$, partcol$, subpartcol$ rows) of a partitioned table or index.
    struct PartitioningObject {
        PartitionMethod method = PartitionMethod::Range;
        int partitionCount = 0;
        /// In key order, by name among the columns of the table (of an index: of its table); "COLUMN.ATTRIBUTE"
        /// names an attribute of an object column (a hidden VARCHAR2(30) column is added for it when it has none).
        std::vector<std::string> keyColumns;
        PartitionMethod subpartitionMethod = PartitionMethod::None;
        std::vector<std::string> subpartitionKeyColumns;
        int defaultSubpartitionCount = 0;
        PartitionDefaults defaults;
        std::string interval;   ///< interval partitioning (from 11.1)
        bool local = false;     ///< indexes
        bool prefixed = false;  ///< indexes
        std::string parameters; ///< domain indexes: the default PARAMETERS (from 9.0)
    };
    /// A subpartition, or a partition of a table without subpartitioning.
    struct TableSubpartition {
        std::string name;      ///< empty: a generated SYS_SUBP name
        std::string highValue; ///< bound expression; empty for hash subpartitions
        Segment segment;       ///< tablespace empty: the partition's, else the partitioning default
        std::optional<bool> logging = true;
        PartitionCompression compression = PartitionCompression::Disabled;
        std::optional<std::int64_t> maxSize; ///< blocks; nullopt: UNLIMITED
    };
    struct TablePartition : TableSubpartition {
        /// Composite partitioning: the partition's subpartitions; when empty, those of the template, else as many
        /// generated ones as the default subpartition count. A composite partition has no segment.
        std::vector<TableSubpartition> subpartitions;
    };
    /// A template subpartition, with the LOB segments of its subpartitions (LOB column, segment name, tablespace).
    struct SubpartitionTemplate {
        std::string name;
        std::string tablespace; ///< empty: none
        std::string highBound;
        struct Lob {
            std::string column;
            std::string segmentName;
            std::string tablespace; ///< empty: none
        };
        std::vector<Lob> lobs;
    };
    /// The partitioning of a table added with `partitioned` set: method and defaults (the partition count is the
    /// number of partitions), partitions in position order, the subpartition template (from 9.2).
    struct TablePartitioning {
        PartitioningObject object;
        std::vector<TablePartition> partitions;
        std::vector<SubpartitionTemplate> templates;
        /// Reference partitioning: the foreign key (of the table, added before) by which it is partitioned.
        std::string referenceConstraint;
        bool unusable = false;
    };

    // ---- Index partitioning ----
    enum class IndexPartitionStatus : std::uint8_t { Usable, Unusable, InProgress };
    struct IndexSubpartition {
        std::string name;      ///< empty: a generated SYS_SUBP name
        std::string highValue; ///< list subpartitions (from 9.2)
        Segment segment;
        bool unusable = false;
        bool logging = true;
        bool compressed = false;
    };
    struct IndexPartition {
        std::string name;      ///< empty: a generated SYS_P name
        std::string highValue; ///< range and list partitions: the bound as written
        /// The partition's segment; of a composite partition, the defaults of its subpartitions.
        Segment segment;
        IndexPartitionStatus status = IndexPartitionStatus::Usable;
        bool logging = true;
        bool compressed = false;
        std::string parameters;                       ///< domain index partitions (from 9.0), which have no segment
        std::vector<IndexSubpartition> subpartitions; ///< composite partitions
    };

    // ---- LOB partitioning ----
    /// A LOB partition or subpartition; the segment's tablespace and storage are the LOB segment's.
    struct LobFragment {
        std::string name; ///< empty: a generated SYS_LOB_P or SYS_LOB_SUBP name
        Segment segment;
        int chunk = 8192; ///< bytes
        std::optional<int> pctVersion = 10;
        LobCache cache = LobCache::NoCache;
        bool logging = true;
        bool inRow = true;
    };
    struct LobPartitioning {
        std::string owner;
        std::string table;  ///< a partitioned table, its partitions and subpartitions added
        std::string column; ///< its LOB column, added with addLob
        /// The defaults of new LOB partitions.
        int chunk = 8192; ///< bytes
        std::optional<int> pctVersion = 10;
        LobCache cache = LobCache::NoCache;
        std::optional<bool> logging = true; ///< nullopt: neither LOGGING nor NOLOGGING
        bool inRow = true;
        PartitionDefaults defaults; ///< tablespace, extents, free lists and buffer pool (no block attributes)
        /// By table partition position; partitions past the end take the defaults.
        std::vector<LobFragment> partitions;
        /// By table partition and subpartition position; subpartitions past the end take their partition's.
        std::vector<std::vector<LobFragment>> subpartitions;
    };
};

} // namespace oraemu
