// Reads the definitions of schemas of a live Oracle database into a new schema model.
#pragma once

#include "capture/CaptureMask.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "foundation/HelpContext.h"
#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/util/Template.h"
#include "schema/OraVersion.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dbi {
class Connection;
class ResultSet;
class SQLDataCorruption;
class SQLDataException;
class SQLException;
class SQLParseException;
class Statement;
} // namespace dbi

namespace orvo::util {
class StringBuffer;
} // namespace orvo::util

namespace orvo::ora {
class OraSession;
} // namespace orvo::ora

namespace orvo::schema {

namespace partition_columns {
struct PartitionStep;
} // namespace partition_columns

class Database;
class DataType;
class Index;
class IotOverflow;
class LOBStorage;
class ProgramUnit;
class SchemaObject;
class SegmentAttributes;
class Table;
class TableConstraint;
class TablePartitioning;

/// Where the dictionary is read: the SYS base tables, the DBA views or the USER views.
enum class CatalogMode : int { SysTables = 0, DbaViews = 1, UserViews = 2 };

/// The step queries that may read the SYS base tables, for the per-query server-type limit.
enum class CaptureQuery : int {
    Synonyms,
    Sequences,
    DatabaseLinks,
    TableComments,
    ColumnComments,
    Constraints,
    ProgramUnits,
    SourceText,
    Dependencies,
    ObjectCounts,
    Directories,
    Libraries,
    Clusters,
    ClusterHashExpressions,
    Views,
    Triggers,
    Indexes,
    IndexColumnPositions,
    IndexColumnExpressions,
    BitmapJoinIndexConditions,
    ObjectPrivileges,
    ColumnPrivileges,
    TablePartitioning,
    TablePartitionKeyColumns,
    TableSubpartitionKeyColumns,
    SubpartitionTemplates,
    IndexPartitionKeyColumns,
    IndexSubpartitionKeyColumns,
    LobSubpartitionTemplates,
    ExternalTables,
    ExternalTableLocations,
    LobStorage,
    IndexPartitioning,
    IndexPartitions,
    IndexSubpartitions,
    LobPartitioning,
    LobPartitions,
    LobSubpartitions,
    TableColumns,
    ClusterColumns,
    TriggerColumns,
    Count
};

class DbCapture {
public:
    /// A null text means that only the percent changed; false stops the capture.
    using ProgressCallback = bool (*)(void* context, int percent, const wchar_t* text);
    /// choices 0 acknowledge, 1 continue or cancel, 2 continue, continue for all or cancel; answers 0 cancel,
    /// 1 continue, 2 continue for all.
    using QuestionCallback = int (*)(void* context, const wchar_t* text, bool warning, int choices,
                                     HelpContext helpContext);
    /// Milliseconds of a steady clock, wrapping at 32 bits.
    using TickSource = std::uint32_t (*)();

    struct TablespaceDef {
        TablespaceDef(const sql::Identifier& name, std::uint32_t blockSize, bool locallyManaged, int allocationType,
                      bool autoSegmentSpaceManagement);
        sql::Identifier name;
        std::uint32_t blockSize;
        bool locallyManaged;
        int allocationType; ///< 1 USER, 2 SYSTEM, 3 UNIFORM, 0 other
        bool autoSegmentSpaceManagement;
    };

    /// What an (owner, name) pair denotes: type 5 a local synonym, -1 a synonym over a database link, else the
    /// obj$ type number of the object itself.
    struct SynMapItem {
        sql::QualifiedName target;
        int type;
    };

    /// An index still to be attached to its table or cluster; the index belongs to its schema.
    struct ObjIndexMapItem {
        ObjIndexMapItem(const sql::QualifiedName& table, Index* index) : table(table), index(index) {}
        sql::QualifiedName table;
        Index* index;
    };

    /// A constraint still to be handed to its table; deleted with the item while it is still held.
    struct ConstraintMapItem {
        ConstraintMapItem(const sql::Identifier& tableName, TableConstraint* constraint, bool findSupportingIndex);
        ~ConstraintMapItem();
        ConstraintMapItem(const ConstraintMapItem&) = delete;
        ConstraintMapItem& operator=(const ConstraintMapItem&) = delete;
        sql::Identifier tableName;
        TableConstraint* constraint;
        bool findSupportingIndex;
    };

    /// A program unit whose source text is read at the end; the unit belongs to the model.
    struct SourceUnit {
        dbi::Number objectNumber;
        ProgramUnit* unit;
    };

    /// Type number 0 to 129 to name (index = type number).
    using TypeNameTable = std::array<std::wstring, 130>;
    /// A dictionary name and the code that stands for it.
    struct NameCode {
        const wchar_t* name;
        int code;
    };
    /// A catalog view suffix and the flag that its probe adds.
    struct ViewFlag {
        const wchar_t* suffix;
        int flag;
    };
    /// The catalog view flags: the DBA views that a user without dictionary access can read.
    static constexpr int kCatalogConstraints = 0x200;
    static constexpr int kCatalogConsColumns = 0x400;
    static constexpr int kCatalogDependencies = 0x8000;
    /// Every view: a session with dictionary access.
    static constexpr int kCatalogAllViews = 0x7fffffff;

    /// Throws std::runtime_error "LOGIC-ERRORNo Oracle connection available" when the session has no connection.
    DbCapture(std::wostream* log, ora::OraSession* session);
    DbCapture(const DbCapture&) = delete;
    DbCapture& operator=(const DbCapture&) = delete;
    virtual ~DbCapture();

    void setProgressCallback(ProgressCallback callback, void* context);
    void setQuestionCallback(QuestionCallback callback, void* context);
    void setObjectTypeMask(std::uint32_t mask);
    /// Replaces the requested schema set; a name holding a control character is refused with
    /// std::invalid_argument naming its position, and the set stays as it was.
    void setSchemas(const std::set<sql::Identifier>& schemas);
    /// baseTableUse 2 when true, 0 when false.
    void setUseBaseTables(bool always);
    /// Empty: base tables always; valid: base tables below that version; an unparsable version changes nothing.
    void setUseBaseTablesVersion(const OraVersion& version);
    void setTraceCapture(bool on);
    void setLogQueryTimings(bool on);
    void setIncludeRefFKs(bool on);
    void setMaxDataDefaultExprLength(int length);
    void setMaxCheckExprLength(int length);
    void setMaxIndexExprLength(int length);
    void setMaxHighValExprLength(int length);
    void setPreferCharLengthSemantics(bool on);
    /// The prefixes must be one or two plain names joined by a point; any other value keeps the default and
    /// writes a warning naming the setting to the log.
    void setCatalogPrefixDba(const std::wstring& prefix);
    void setCatalogPrefixAll(const std::wstring& prefix);
    void setCatalogPrefixUser(const std::wstring& prefix);
    void setUseSelectCatalogRole(bool on);
    /// Replaces the clock of the tick counts (tests).
    void setTickSource(TickSource source);

    /// One term of a progress step's estimate: count(typeNo) × factor, or count(typeNo) / −factor when negative.
    struct EstimateTerm {
        int typeNo;
        int factor;
    };
    /// A progress step: its log title, cost per row and estimate terms (typeNo 0 ends the list).
    struct StepWeight {
        const wchar_t* name;
        unsigned cost;
        std::array<EstimateTerm, 9> terms;
    };
    static constexpr std::size_t kStepCount = 54;
    static const std::array<StepWeight, kStepCount>& captureStepWeights();

    /// The capture run: 0 completed, 1 cancelled or stopped, 2 ended by a database error. Any other exception
    /// passes to the caller after the session has been put back.
    int captureSchemas();
    /// Time, user, database name and character sets of the server; false when no text gives a row.
    bool queryIdentity(dbi::Statement* statement, int serverType, dbi::Timestamp& time, std::wstring& user,
                       std::wstring& databaseName, std::wstring& charset, std::wstring& nationalCharset);
    /// The object-count query of the current mode, version, mask and predicates.
    std::wstring queryObjectCounts() const;
    /// Counts of dictionary type numbers, read by the run.
    std::map<int, unsigned>& objectCounts() noexcept { return objectCounts_; }
    unsigned countOf(int typeNo) const;
    /// estimatedRows, totalWeight and the starting doneWeight from the object counts, mask and server type.
    void computeWeights();
    const std::array<int, kStepCount>& getEstimatedRows() const noexcept { return estimatedRows_; }
    /// The part of a connect text that names the database: what follows the last '@', else the whole text.
    static std::wstring serviceNameOf(const std::wstring& connectText);
    /// The run's message for each kind of database error, with its help context.
    static std::wstring dataErrorText(const dbi::SQLDataException& error, HelpContext& helpContext);
    static std::wstring parseErrorText(const dbi::SQLParseException& error, HelpContext& helpContext);
    static std::wstring sqlErrorText(const dbi::SQLException& error, HelpContext& helpContext);
    /// The secret columns of the capture, whose bytes a report never shows.
    static bool isSecretColumn(const std::wstring& name);
    /// "SYS", "DBA", "DBA (via SELECT_CATALOG_ROLE)" or "USER".
    std::wstring modeText() const;
    int getCatalogViewFlags() const noexcept { return catalogViewFlags_; }
    void setCatalogViewFlags(int flags) noexcept { catalogViewFlags_ = flags; }
    bool isSysCaptured() const noexcept { return sysCaptured_; }

    // Physical-attribute and constraint queries.
    void preparePhysAttsColumns();
    const std::wstring& getTablePhysAttsColumns() const noexcept { return tablePhysAttsColumns_; }
    const std::wstring& getIndexPhysAttsColumns() const noexcept { return indexPhysAttsColumns_; }
    const std::wstring& getViewConsColumns();
    const std::wstring& getSysConsColumns();
    std::wstring buildNotNullQuery();
    std::wstring buildCheckQuery();
    std::wstring buildUniqueQuery();
    std::wstring buildForeignKeyQuery();
    std::wstring buildConsColumnsQuery();
    /// Sets the estimated rows of a progress step (tests of the hints).
    void setEstimatedRows(std::size_t step, int rows) { estimatedRows_.at(step) = rows; }

    // Step queries of the current mode, version, mask and predicates.
    std::wstring buildDirectoryQuery() const;
    std::wstring buildLibraryQuery() const;
    /// capture_mask::kPrivateDbLinks selects the captured schemas' links, kPublicDbLinks the public links.
    std::wstring buildDatabaseLinkQuery() const;
    /// capture_mask::kPrivateSynonyms selects the captured schemas' synonyms, kPublicSynonyms the public synonyms into
    /// them.
    std::wstring buildSynonymQuery() const;
    std::wstring buildSequenceQuery() const;
    std::wstring buildViewQuery() const;
    std::wstring buildProgramUnitQuery() const;
    /// bindMode 0 binds the object number, 1 type, owner and name, 2 type and name.
    std::wstring buildSourceQuery(int& bindMode) const;
    /// Fills buffer with the unit's source rows; false only when the user stops at a corrupt line.
    bool readSourceLines(ProgramUnit* unit, const wchar_t* typeName, dbi::ResultSet* rs, util::StringBuffer& buffer,
                         bool& ignoreAll);

    /// Fills the parts of target that the row's physical attributes give; a column position of 0 is a column
    /// the query does not have. Values that the tablespace's kind makes irrelevant are dropped.
    void readSegmentAttributes(SegmentAttributes& target, dbi::ResultSet* rs, int iniTrans, int maxTrans, int pctFree,
                               int pctUsed, int initial, int next, int minExtents, int maxExtents, int pctIncrease,
                               int freeLists, int freeListGroups, int bufferPool, int tablespace);
    std::wstring buildTablespaceQuery() const;
    std::wstring buildClusterQuery() const;
    std::wstring buildClusterHashExprQuery() const;
    /// withoutCompression leaves out the compression column (the retry of an 11 server's parse error).
    std::wstring buildTableQuery(bool objectTables, bool withoutCompression) const;
    /// Empty below server type 9.
    std::wstring buildExternalTableQuery() const;
    std::wstring buildExternalLocationQuery() const;
    /// Empty below server type 10.
    std::wstring buildXmlTableQuery() const;
    unsigned getPartitionedTableCount() const noexcept { return partitionedTableCount_; }

    // Columns, cluster columns and comments.
    std::wstring buildColumnQuery() const;
    std::wstring buildDuplicateNameQuery() const;
    /// Fills duplicateNameSet on a statement of its own.
    void fetchDuplicateObjectNames();
    const std::set<sql::QualifiedName>& getDuplicateNameSet() const noexcept { return duplicateNameSet_; }
    /// The last entry reached through synonyms (a synonym whose target denotes nothing is itself the result);
    /// null when the name denotes nothing.
    const SynMapItem* resolveSynonymChain(const sql::QualifiedName& name);
    /// Replaces the type name by a type of a server-supplied schema that it names through synonyms.
    void resolveTypeSynonym(const sql::Identifier& columnOwner, sql::QualifiedName& typeName);
    static bool isOracleSuppliedSchema(const sql::Identifier& name);
    std::wstring buildClusterColumnQuery() const;
    std::wstring buildTableCommentQuery() const;
    std::wstring buildColumnCommentQuery() const;

    // The capture steps, in run order. Each answers false when the run must stop.
    bool fetchTablespaces();
    bool fetchDirectories();
    bool fetchLibraries();
    bool fetchDatabaseLinks();
    bool fetchSynonyms();
    bool fetchSequences();
    bool fetchViews();
    bool captureClusters();
    bool captureExternalTables();
    /// The number of tables read, negative to stop; objectTables selects the object-table pass.
    int captureTables(bool objectTables);
    bool captureXmlTables();
    bool captureColumns(bool withClusters);
    bool captureClusterColumns();
    bool captureTableComments();
    bool captureColumnComments();
    bool fetchLobStorage();
    bool fetchIndexes();
    bool fetchTablePartitioning();
    bool fetchIndexPartitioning();
    bool fetchLobPartitioning();
    bool fetchLobSubpartitions();
    bool fetchConstraints();
    bool captureTriggers();
    bool fetchMatViews();
    bool captureProgramUnits(unsigned unitCount);
    bool fetchDependencies();
    bool fetchObjectPrivileges();
    bool fetchColumnPrivileges();
    bool captureSourceText();

    // Triggers, materialized views, dependencies and privileges.
    /// Empty when no selected trigger kind applies to the server.
    std::wstring buildTriggerQuery() const;
    std::wstring buildTriggerColumnQuery() const;
    /// The dictionary type names of obj$ type numbers (the list ended by -1), quoted and comma-separated.
    static std::wstring typeNameListOf(const int* list);
    std::wstring buildMatViewQuery() const;
    std::wstring buildDependencyQuery() const;
    /// The name and number pairs of every type number that the dependencies step knows.
    static std::wstring makeFullTypeNameDecode();
    std::wstring buildObjectPrivilegeQuery() const;
    std::wstring buildColumnPrivilegeQuery() const;

    // Table partitioning and its sub-steps.
    std::wstring buildTablePartitioningQuery() const;
    std::wstring buildPartitionKeyColumnQuery() const;
    std::wstring buildSubpartitionKeyColumnQuery() const;
    std::wstring buildSubpartTemplateQuery() const;
    std::wstring buildTablePartitionQuery() const;
    std::wstring buildTableSubpartitionQuery() const;
    bool fetchPartitionKeyColumns();
    bool fetchSubpartitionKeyColumns();
    bool fetchSubpartTemplates();
    bool fetchTablePartitions();
    bool fetchTableSubpartitions();
    // Index partitioning and its sub-steps; LOB partitioning and its sub-steps.
    std::wstring buildIndexPartitioningQuery() const;
    std::wstring buildIndexPartitionKeyColumnQuery() const;
    std::wstring buildIndexSubpartitionKeyColumnQuery() const;
    std::wstring buildIndexPartitionQuery() const;
    std::wstring buildIndexSubpartitionQuery() const;
    bool fetchIndexPartitionKeyColumns();
    bool fetchIndexSubpartitionKeyColumns();
    bool fetchIndexPartitions();
    bool fetchIndexSubpartitions();
    /// Reads a PARAMETERS text of the current row into target; false stops the step (a corrupt value the user
    /// does not continue past; one continued past leaves target as it was).
    bool readParametersColumn(const sql::Identifier& owner, const sql::Identifier& index,
                              const sql::Identifier& partition, const wchar_t* queryText, const wchar_t* objectType,
                              dbi::ResultSet* rs, int column, std::wstring& target, bool* ignoreAll);
    std::wstring buildLobPartitioningQuery() const;
    std::wstring buildLobPartitionQuery() const;
    std::wstring buildLobPartitionTemplateQuery() const;
    std::wstring buildLobSubpartitionQuery() const;
    bool fetchLobPartitions();
    bool fetchLobPartitionTemplates();
    // LOB storage and indexes with their columns, expressions and bitmap-join conditions.
    /// Empty below server type 5.
    std::wstring buildLobStorageQuery() const;
    std::wstring buildIndexQuery() const;
    std::wstring buildIndexColumnQuery() const;
    std::wstring buildJoinConditionQuery() const;
    std::wstring buildIndexExpressionQuery() const;
    /// Reads an index column expression into target; a corrupt value is reported and leaves target empty.
    /// dbi::SQLDataTruncation passes to the caller.
    bool readIndexExpressionColumn(const sql::Identifier& owner, const sql::Identifier& index, unsigned position,
                                   dbi::ResultSet* rs, int column, std::wstring& target, bool* ignoreAll);
    /// (owner, LOB index name) to the LOB storage of that segment; the tables own the storages.
    const std::map<sql::QualifiedName, LOBStorage*>& getLobIndexMap() const noexcept { return lobIndexMap_; }
    const std::vector<std::unique_ptr<ObjIndexMapItem>>& getObjIndexMap() const noexcept { return objIndexMap_; }
    unsigned getForeignIndexCount() const noexcept { return foreignIndexCount_; }
    unsigned getPartitionedIndexCount() const noexcept { return partitionedIndexCount_; }

    /// Reads a partition bound of the current row into target; false stops the step (a corrupt value the user
    /// does not continue past, or a value longer than the high-value limit).
    bool readHighValue(const sql::Identifier& owner, const sql::Identifier& object, const sql::Identifier& partition,
                       const wchar_t* queryText, const wchar_t* objectType, dbi::ResultSet* rs, int column,
                       std::wstring& target, bool* ignoreAll);

    /// Reads the search condition of the current row into condition; a corrupt value is reported and leaves it
    /// empty. False only when the user stops at the corruption.
    bool readCheckCondition(const sql::Identifier& owner, const sql::Identifier& name, dbi::ResultSet* rs, int column,
                            std::wstring& condition, bool* ignoreAll);
    /// (owner, constraint name) to the constraints read and not yet handed to their tables.
    const std::map<sql::QualifiedName, std::unique_ptr<ConstraintMapItem>>& getConstraintMap() const noexcept
    {
        return constraintMap_;
    }

    /// Hands the model over; a second call returns null.
    std::unique_ptr<Database> releaseDatabase();

    void reportProgress(const wchar_t* text);
    bool updateProgress();
    bool isCancelled() const noexcept { return cancelled_; }

    void showError(const std::wstring& text, HelpContext helpContext);
    void showWarning(const std::wstring& text, HelpContext helpContext);
    /// True unless the capture is cancelled; without a callback or with *ignoreAll set, true without asking.
    bool askContinue(const std::wstring& text, bool* ignoreAll, bool warning, HelpContext helpContext);
    bool reportDataCorruption(const dbi::SQLDataCorruption& error, bool* ignoreAll, const wchar_t* queryText,
                              const wchar_t* objectType, const sql::Identifier& owner, const sql::Identifier& name,
                              const sql::Identifier& column);

    void logSql(const std::wstring& text);
    void logStep(std::uint32_t startTicks, const wchar_t* title, unsigned rows);
    std::uint32_t tickCount() const;

    /// Switches the server's SQL trace when traceCapture is set.
    void setSqlTrace(bool on);
    /// Runs a statement without rows on runStatement; failures are ignored.
    void executeSql(const std::wstring& text);
    /// Read one column of the current row into target; a corrupt value is reported and leaves target as it was.
    bool readStringColumn(const wchar_t* queryText, const SchemaObject* object, dbi::ResultSet* rs, int column,
                          std::wstring& target, bool* ignoreAll);
    bool readTimestampColumn(const wchar_t* queryText, const SchemaObject* object, dbi::ResultSet* rs, int column,
                             dbi::Timestamp& target, bool* ignoreAll);
    const TablespaceDef* findTablespace(const sql::Identifier& name) const;

    // Lookups.
    /// Empty when the number is unknown.
    sql::Identifier lookupUserName(const dbi::Number& userNo);
    sql::Identifier readOwner(dbi::ResultSet* rs, int column, bool byNumber);
    bool isRole(const sql::Identifier& name);
    /// Null when the name denotes nothing; the item stays owned by the cache.
    const SynMapItem* resolveName(const sql::QualifiedName& name);

    // Query templates.
    bool useBaseTables(CaptureQuery query) const;
    /// catalogPrefixUser in mode 2, else catalogPrefixDba.
    const std::wstring& catType() const;
    /// "obj$" below server type 14, else the current-edition view in double quotes.
    std::wstring sysObjects() const;
    /// The shared template parameters for a view or base-table query whose owner column is ownerColumn.
    util::paramMap sharedParams(const wchar_t* ownerColumn) const;
    /// The schema names in set order as literals separated by ",".
    std::wstring makeSchemaNameList() const;
    /// ownerNamePred and ownerNameNotPred from the requested schemas.
    void buildOwnerNamePredicates();
    /// ownerIdPred and ownerIdNotPred from the user numbers known (mode 0).
    void buildOwnerIdPredicates();
    /// Sets serverVersion and serverType.
    void setServerVersion(const OraVersion& version);
    /// hasSysdba and hasDictionaryAccess from the session's privilege bits (after the version).
    void setSessionPrivileges(int privileges);
    /// The catalog mode from the privileges and settings; mode 2 empties the requested schemas.
    void chooseCatalogMode(bool hasSelectCatalogRole);
    /// The lookup statement texts of the current mode (logged and prepared on first use).
    std::wstring userNameQuery() const;
    std::wstring roleQuery() const;
    std::wstring publicSynonymQuery() const;
    std::wstring objectQuery() const;
    /// The catalog views probed without dictionary access, with their flags.
    static const std::vector<ViewFlag>& catalogProbeViews();

    static const TypeNameTable& typeNames();
    static int objectTypeOfTypeNo(int typeNo);
    static std::vector<int> filterTypeNosByMask(std::uint32_t mask, const std::vector<int>& typeNos);
    static std::vector<int> typeNosForMask(std::uint32_t mask, const int* list);
    static std::vector<int> makeIntList(const int* list);
    static std::vector<int> concatIntLists(const std::vector<int>& a, const std::vector<int>& b);
    static std::wstring makeIdList(const std::vector<int>& list);
    static std::wstring makeTypeNameList(const std::vector<int>& list, const TypeNameTable& names);
    static std::wstring makeTypeNameDecode(const std::vector<int>& list, const TypeNameTable& names);
    static std::wstring makeTypeCodeDecode(const std::vector<int>& list, const TypeNameTable& names);
    static std::wstring makePairDecode(const NameCode* pairs);
    static std::wstring makeIndexDecode(const wchar_t* const* names);
    /// Message forms only: no escaping.
    static std::wstring quoteIdentifier(const sql::Identifier& name);
    static std::wstring quoteQualifiedName(const sql::Identifier& schema, const sql::Identifier& name);
    static std::wstring quoteIfNeeded(const std::wstring& text);
    static std::wstring replaceFirst(const std::wstring& text, const std::wstring& what, const std::wstring& with);
    /// -1 variable, 1, 2 or 4 bytes; 0 for a name not known.
    static int charsetWidth(const std::wstring& name);
    static bool isCharLengthCharset(const std::wstring& name, bool singleByteAnswer);
    static std::vector<std::wstring> charsetNames();
    static int dateTimeTypeCode(const std::wstring& text, std::size_t length);
    static std::unique_ptr<DataType> makeDataType(dbi::ResultSet* rs, int typeNameColumn, int precisionColumn,
                                                  int scaleColumn, int lengthColumn, int charSemanticsColumn);
    static void normalizeSourceText(std::wstring& text);
    static bool isPlainNotNullCheck(const std::wstring& condition, int quoting);
    static bool isWrappedSource(const wchar_t* text, std::size_t length, const wchar_t* keyword);
    static bool canSelectFrom(dbi::Statement* statement, const std::wstring& view);
    static int probeCatalogViews(dbi::Statement* statement, const std::vector<ViewFlag>& views,
                                 const std::wstring& prefix);
    /// Every type number but the synonyms, over the list that names resolve to.
    static const std::vector<int>& nameResolutionTypes();

    // Read by the run and its steps.
    CatalogMode getCatalogMode() const noexcept { return catalogMode_; }
    int getServerType() const noexcept { return serverType_; }
    const std::wstring& getOwnerNamePred() const noexcept { return ownerNamePred_; }
    const std::wstring& getOwnerNameNotPred() const noexcept { return ownerNameNotPred_; }
    const std::wstring& getOwnerIdPred() const noexcept { return ownerIdPred_; }
    const std::wstring& getOwnerIdNotPred() const noexcept { return ownerIdNotPred_; }
    const std::wstring& getCatalogPrefixDba() const noexcept { return catalogPrefixDba_; }
    const std::wstring& getCatalogPrefixAll() const noexcept { return catalogPrefixAll_; }
    const std::wstring& getCatalogPrefixUser() const noexcept { return catalogPrefixUser_; }
    const std::set<sql::Identifier>& getSchemas() const noexcept { return schemas_; }
    bool hasDictionaryAccess() const noexcept { return hasDictionaryAccess_; }
    bool hasSysdba() const noexcept { return hasSysdba_; }
    int getBaseTableUse() const noexcept { return baseTableUse_; }
    const OraVersion& getBaseTableVersion() const noexcept { return baseTableVersion_; }
    /// Name lookups, name misses, role lookups, object lookups, synonym queries, object queries.
    std::array<unsigned, 6> getLookupCounters() const noexcept;
    /// The user-number map, filled by the run's schema query and by lookupUserName.
    std::map<dbi::Number, sql::Identifier>& userNames() noexcept { return userNames_; }
    void setDoneWeight(std::uint32_t done, std::uint32_t total) noexcept;
    std::uint32_t getDoneWeight() const noexcept { return doneWeight_; }
    std::uint32_t getTotalWeight() const noexcept { return totalWeight_; }
    /// Creates runStatement when it does not exist yet.
    dbi::Statement* getRunStatement();

private:
    int runSteps(bool& readOnly);
    bool runCaptureSteps();
    bool linkIots();
    /// Reports the progress text, logs and runs a step query on runStatement; fetchRows 0 keeps the array size.
    dbi::ResultSet* runStepQuery(const wchar_t* progressText, const std::wstring& text, int fetchRows);
    /// Counts a row, adds its weight and refreshes the progress at every progressEvery-th row.
    bool countRow(unsigned& rows, std::uint32_t weight, unsigned progressEvery);
    /// Counts a row; up to the step's estimate adds its cost and refreshes the progress at every progressEvery-th.
    bool countEstimatedRow(unsigned& rows, std::size_t step, unsigned progressEvery);
    /// Adds the cost of the estimated rows that did not come.
    void addMissingWeight(std::size_t step, unsigned rows);
    /// The steps of the index columns, which the index step also passes over.
    static constexpr std::size_t kIndexColumnsStep = 6;
    static constexpr std::size_t kIndexExpressionsStep = 7;
    static constexpr std::size_t kJoinConditionsStep = 8;
    /// How a step's fetch loop weighs its rows: each row its step's cost, or only the rows up to the estimate.
    enum class RowCost { EachRow, UpToEstimate };
    /// The fetch loop of a step: false when cancelled before a row or when row() returns false, true at the end;
    /// counts every row before row() reads it. Defined in PartitionColumns.h.
    template <class Row>
    bool eachRow(dbi::ResultSet* rs, std::size_t step, RowCost cost, unsigned progressEvery, unsigned& rows, Row&& row);
    /// A partitions, subpartitions or subpartition-templates step: runs the query, reads each row's names and bound,
    /// then hands the row to the reader that prepare(rs) returns (false stops the step). Defined in
    /// PartitionColumns.h.
    template <class Prepare>
    bool fetchPartitionStep(const partition_columns::PartitionStep& shape, const std::wstring& query,
                            Prepare&& prepare);
    /// False when cancelled; else logs the step line when timings are on.
    bool endStep(std::uint32_t start, const wchar_t* label, unsigned rows);
    /// Drops a unit about to be deleted from the units whose source is read.
    void forgetSourceUnit(const ProgramUnit* unit);
    void logWeightsTable();
    /// True for the DBA form of the constraint view queries.
    bool constraintDbaForm() const;
    const wchar_t* constraintHint(int schemaLimit, int tableLimit, const wchar_t* otherwise) const;
    bool ask(const std::wstring& text, bool warning, int choices, HelpContext helpContext, int& answer);
    void setCatalogPrefix(std::wstring& target, const std::wstring& prefix, const wchar_t* setting,
                          const wchar_t* fallback);
    bool reportColumnCorruption(const dbi::SQLDataCorruption& error, const wchar_t* queryText,
                                const SchemaObject* object, dbi::ResultSet* rs, int column, bool withColumnName,
                                bool* ignoreAll);
    dbi::Statement* lookupStatement(dbi::Statement*& statement, const std::wstring& text);
    /// The partitioning of a captured heap or index-organised table; null when it has none.
    TablePartitioning* findTablePartitioning(const sql::Identifier& owner, const sql::Identifier& table) const;
    /// Fetch rows and maximum LONG size for a step that reads high values, when the limit asks for them.
    void applyHighValueLimit(dbi::ResultSet* rs) const;
    /// The UPDATE OF columns of the captured table and view triggers.
    bool fetchTriggerColumns();
    /// The grantor of a grant on an object of owner: the owner itself, else the name of its (new) schema.
    sql::Identifier privilegesGrantorName(const sql::Identifier& grantor, const sql::Identifier& owner);
    /// PUBLIC, else the name of the grantee's schema; a new schema of a role is marked as one.
    sql::Identifier privilegesGranteeName(const sql::Identifier& grantee);
    /// The partition key columns step of tables or of indexes, or with subpartition set the subpartition one.
    bool fetchKeyColumns(bool index, bool subpartition);
    /// The partitions step of tables or of indexes, and the subpartitions step when the partitions have any.
    bool fetchPartitions(bool index);
    bool fetchSubpartitions(bool index);
    /// The LOB of a captured table by its segment name; a table without it writes "LOB not found" to the log.
    LOBStorage* findPartitionedLob(const sql::Identifier& owner, const sql::Identifier& table,
                                   const sql::Identifier& lob);
    /// The sub-steps of the indexes step.
    bool fetchIndexColumns();
    bool fetchJoinConditions();
    /// In mode 2 a bitmap-join index column names its table without a schema: the table of that name among the
    /// index's join conditions, else the login's own.
    void placeUserJoinColumnTables();
    bool linkIndexes();
    bool fetchIndexExpressions();
    /// The sub-steps of the constraints step.
    bool fetchConstraintsNotNull();
    bool fetchConstraintsChecks(bool nullsFromBaseTables);
    bool fetchConstraintsKeys();
    bool fetchConstraintsForeignKeys();
    bool fetchConstraintsColumns();
    bool fetchConstraintsAttach(bool nullsFromBaseTables);
    /// Stores the item under (owner, name); a constraint already stored there keeps its place and the item dies.
    void fetchConstraintsKeep(const sql::Identifier& owner, const sql::Identifier& name,
                              std::unique_ptr<ConstraintMapItem> item);

    // Names the capture refuses as a snapshot reader refuses them: a double quote or a control character.
    /// False when the owner, the name and the others are all safe; else logs that the object is left out,
    /// remembers it as left out and returns true.
    bool leavesOut(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                   std::initializer_list<const sql::Identifier*> others = {});
    /// leavesOut for an index, remembered apart from the objects.
    bool leavesOutIndex(const sql::Identifier& owner, const sql::Identifier& name);
    /// leavesOut for a constraint, remembered apart from the objects.
    bool leavesOutConstraint(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                             std::initializer_list<const sql::Identifier*> others = {});
    /// Leaves out an object read before (a table, view or cluster; with index an index) for the unsafe name of one
    /// of its parts, logged once per object; it leaves the model in dropLeftOutObjects.
    void leaveOutForPart(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                         const std::wstring& part, const sql::Identifier& partName, bool index = false);
    /// Logs "<kind> "owner"."name" left out: <reason>"; an object of safe names is also listed in the model,
    /// with the listed reason, which names no unsafe name.
    void logLeftOut(const std::wstring& kind, const sql::Identifier& owner, const sql::Identifier& name,
                    const std::wstring& reason, const std::wstring& listed);
    /// " "owner"."name"" when both names are safe, else empty: for a listed reason.
    static std::wstring namedIfSafe(const sql::Identifier& owner, const sql::Identifier& name);
    /// A constraint of a table left out goes with it, remembered without a warning of its own; else leavesOut
    /// for the constraint.
    bool leavesOutConstraintOf(const sql::Identifier& owner, const sql::Identifier& table, const sql::Identifier& name);
    /// leavesOut for a grant of a privilege on an object (a column, when not empty) by a grantor to a grantee.
    bool leavesOutGrant(const std::wstring& privilege, const sql::Identifier& owner, const sql::Identifier& name,
                        const sql::Identifier& column, const sql::Identifier& grantor, const sql::Identifier& grantee);
    bool isLeftOut(const sql::Identifier& owner, const sql::Identifier& name) const;
    bool isLeftOutIndex(const sql::Identifier& owner, const sql::Identifier& name) const;
    bool isLeftOutConstraint(const sql::Identifier& owner, const sql::Identifier& name) const;
    /// Leaves out each table, index and cluster read whose tablespace, column type, index type or XML schema owner
    /// has an unsafe name.
    void leaveOutForUnsafeReferences();
    /// Takes the objects left out for a part out of the model, each table with its indexes and each cluster with
    /// its tables; before the constraints, triggers and grants, which then find them left out.
    void dropLeftOutObjects();
    void dropTable(Table* table);
    void dropIndex(Index* index);

    std::wostream* log_;
    ProgressCallback progressCallback_ = nullptr;
    void* progressContext_ = nullptr;
    QuestionCallback questionCallback_ = nullptr;
    void* questionContext_ = nullptr;
    bool cancelled_ = false;
    ora::OraSession* session_;
    dbi::Connection* connection_;
    dbi::Statement* runStatement_ = nullptr;
    dbi::Statement* userNameStatement_ = nullptr;
    dbi::Statement* roleStatement_ = nullptr;
    dbi::Statement* publicSynonymStatement_ = nullptr;
    dbi::Statement* objectStatement_ = nullptr;
    std::map<dbi::Number, sql::Identifier> userNames_;
    std::map<sql::Identifier, std::unique_ptr<TablespaceDef>> tablespaces_;
    std::unique_ptr<Database> database_;
    std::set<sql::Identifier> schemas_;
    bool hasSysdba_ = false;
    bool hasDictionaryAccess_ = false;
    std::uint32_t objectTypeMask_ = capture_mask::kAll;
    bool sysCaptured_ = false;
    std::vector<std::unique_ptr<ObjIndexMapItem>> objIndexMap_;
    std::map<sql::QualifiedName, std::unique_ptr<ConstraintMapItem>> constraintMap_;
    std::map<sql::QualifiedName, LOBStorage*> lobIndexMap_;
    std::map<sql::QualifiedName, std::unique_ptr<IotOverflow>> iotMappingMap_;
    std::map<sql::QualifiedName, std::unique_ptr<IotOverflow>> iotOverflowMap_;
    std::set<sql::QualifiedName> duplicateNameSet_;
    /// Objects (tables, views, clusters and every other kind) left out for an unsafe name.
    std::set<sql::QualifiedName> leftOutObjects_;
    std::set<sql::QualifiedName> leftOutIndexes_;
    std::set<sql::QualifiedName> leftOutConstraints_;
    std::vector<SourceUnit> sourceUnits_;
    std::map<sql::QualifiedName, std::unique_ptr<SynMapItem>> nameResolutions_;
    OraVersion serverVersion_;
    int serverType_ = 3;
    int baseTableUse_ = 2;
    bool useSelectCatalogRole_ = false;
    CatalogMode catalogMode_ = CatalogMode::UserViews;
    OraVersion baseTableVersion_;
    int catalogViewFlags_ = 0;
    std::wstring ownerNamePred_;
    std::wstring ownerNameNotPred_;
    std::wstring ownerIdPred_;
    std::wstring ownerIdNotPred_;
    std::wstring catalogPrefixDba_ = L"sys.dba";
    std::wstring catalogPrefixAll_ = L"all";
    std::wstring catalogPrefixUser_ = L"user";
    std::wstring databaseCharset_;
    std::wstring nationalCharset_;
    bool preferCharLengthSemantics_ = false;
    bool includeRefFKs_ = false;
    std::wstring tablePhysAttsColumns_;
    std::wstring indexPhysAttsColumns_;
    std::wstring viewConsColumns_;
    std::wstring sysConsColumns_;
    std::array<int, kStepCount> estimatedRows_{};
    std::map<int, unsigned> objectCounts_;
    std::uint32_t totalWeight_ = 1;
    std::uint32_t doneWeight_ = 0;
    bool traceCapture_ = false;
    bool logQueryTimings_ = false;
    bool logSqlText_ = true;
    unsigned nameLookups_ = 0;
    unsigned nameMisses_ = 0;
    unsigned roleLookups_ = 0;
    unsigned objectLookups_ = 0;
    unsigned synonymQueries_ = 0;
    unsigned objectQueries_ = 0;
    unsigned foreignIndexCount_ = 0;
    unsigned partitionedTableCount_ = 0;
    unsigned partitionedIndexCount_ = 0;
    int maxDataDefaultExprLength_ = 500;
    int maxCheckExprLength_ = 1000;
    int maxIndexExprLength_ = 500;
    int maxHighValExprLength_ = 1000;
    std::array<int, static_cast<std::size_t>(CaptureQuery::Count)> baseTableMaxServerType_{};
    TickSource tickSource_;
};

} // namespace orvo::schema
