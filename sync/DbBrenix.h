// The synchronisation analysis of one script: what the target can do, the options in force and, per
// object kind, the objects to drop, create, alter in place or rebuild.
#pragma once

#include "dbi/Timestamp.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlScripter.h"
#include "foundation/sql/Identifier.h"
#include "sync/ConstraintNameIndex.h"
#include "sync/SyncWorkLists.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bdt {
class NInteger;
}

namespace orvo::schema {
class CheckConstraint;
class Cluster;
class Database;
class ForeignKey;
class Index;
class ProgramUnit;
class ColumnList;
class DataType;
class DdlGenerator;
class DdlOptions;
class DdlPrivColl;
class Library;
class MatView;
class SchemaObject;
class Sequence;
class StoredPackage;
class StoredProgram;
class Synonym;
class Table;
class Trigger;
class UDT;
class View;
} // namespace orvo::schema

namespace orvo::delta {

class BlockAttributesDelta;
class ClusterDelta;
class CkDelta;
class ConstraintDelta;
class DatabaseDelta;
class DbLinkDelta;
class DeltaOptions;
class FkDelta;
class IndexDelta;
class LibraryDelta;
class LogBuffer;
class Migrate;
class NNDelta;
class ObjGrantsDelta;
class PkgDelta;
class ProcDelta;
class SegmentAttributesDelta;
class SequenceDelta;
class StorageDelta;
class SynonymDelta;
class TableColDelta;
class TableDelta;
class TrgDelta;
class UDTDelta;
class UkDelta;
class ViewDelta;

/// When a cluster is rebuilt because some of its tables are dropped or rebuilt.
enum class ClusterEscalationPolicy : int { kNever = 0, kAny = 1, kMajority = 2, kAll = 3 };

/// "Use Logging": tables and indexes, the data's tables only, or never; the values are the wizard's items.
enum class LoggingChoice : int { Always = 0, DataOnly = 1, Never = 2 };

/// "NEVER", "ANY", "MAJORITY" or "ALL"; "NEVER" for a value out of range.
const wchar_t* getClusterEscalationPolicyName(ClusterEscalationPolicy policy) noexcept;

/// The object kinds a synchronisation covers, as DDL content bits: every bit from the public database
/// links to the in-line NOT NULL constraints.
inline constexpr std::uint32_t kSyncObjectTypes = static_cast<std::uint32_t>(
    schema::DdlContentPublicDbLinks | schema::DdlContentPrivateDbLinks | schema::DdlContentPublicSynonyms |
    schema::DdlContentPrivateSynonyms | schema::DdlContentDatabaseTriggers | schema::DdlContentSchemaTriggers |
    schema::DdlContentObjectTriggers | schema::DdlContentSequences | schema::DdlContentClusters |
    schema::DdlContentTables | schema::DdlContentViews | schema::DdlContentMatViews | schema::DdlContentMatViewLogs |
    schema::DdlContentProcedures | schema::DdlContentPackages | schema::DdlContentPackageBodies |
    schema::DdlContentTypes | schema::DdlContentTypeBodies | schema::DdlContentTableIndexes |
    schema::DdlContentNotNulls | schema::DdlContentChecks | schema::DdlContentUniqueKeys |
    schema::DdlContentForeignKeys | schema::DdlContentGrants | schema::DdlContentNotNullsInline);
static_assert(kSyncObjectTypes == 0x1ffffff);

/// The user's synchronisation options.
struct SyncAnalysisOptions {
    using Clock = std::function<dbi::Timestamp()>;

    bool workingDbIsLive = false;
    bool avoidGeneratedNames = false;
    bool includeBlockAttributes = false;
    bool includeSegmentStorage = false;
    bool includePlacement = false;
    bool includePartitioning = true;
    bool forceConstraintNoValidate = false;
    bool forceConstraintRenames = true;
    bool forceIndexRenames = true;
    bool forceDropColumnDefaults = false;
    ClusterEscalationPolicy clusterEscalationPolicy = ClusterEscalationPolicy::kAny;
    std::uint32_t objectTypeMask = kSyncObjectTypes;
    /// The time of every timestamped line.
    Clock clock = &dbi::Timestamp::now;
};

/// The outcome of the analysis; every element points into the delta or one of its two models.
/// Pairs are (working, reference).
struct SyncAnalysisLists {
    template <class T> using Pairs = std::vector<std::pair<const T*, const T*>>;

    std::vector<const schema::SchemaObject*> dropDbLinks;
    std::vector<const schema::SchemaObject*> createDbLinks;
    std::vector<const DbLinkDelta*> modifyDbLinks;
    std::vector<const DbLinkDelta*> rebuildDbLinks;
    std::vector<const schema::Library*> dropLibraries;
    std::vector<const schema::Library*> createLibraries;
    std::vector<const LibraryDelta*> modifyLibraries;
    std::vector<const LibraryDelta*> rebuildLibraries;
    std::vector<const schema::Synonym*> dropSynonyms;
    std::vector<const schema::Synonym*> createSynonyms;
    std::vector<const SynonymDelta*> modifySynonyms;
    std::vector<const SynonymDelta*> rebuildSynonyms;
    std::vector<const schema::Sequence*> dropSequences;
    std::vector<const schema::Sequence*> createSequences;
    std::vector<const SequenceDelta*> modifySequences;
    std::vector<const SequenceDelta*> rebuildSequences;
    std::vector<const schema::Cluster*> dropClusters;
    std::vector<const schema::Cluster*> createClusters;
    std::vector<const ClusterDelta*> modifyClusters;
    Pairs<schema::Cluster> rebuildClusters;
    std::vector<const schema::Table*> dropTables;
    std::vector<const schema::Table*> createTables;
    std::vector<const TableDelta*> modifyTables;
    Pairs<schema::Table> rebuildTables;
    /// Table rebuilds carried out as a drop and a create; each such table is in dropTables and createTables.
    int recreatedTableCount = 0;
    std::vector<const schema::Trigger*> dropSchemaTriggers;
    std::vector<const schema::Trigger*> createSchemaTriggers;
    std::vector<const TrgDelta*> modifySchemaTriggers;
    std::vector<const TrgDelta*> rebuildSchemaTriggers;
    std::vector<const schema::View*> dropViews;
    std::vector<const schema::View*> createViews;
    std::vector<const ViewDelta*> modifyViews;
    std::vector<const ViewDelta*> rebuildViews;
    std::vector<const schema::StoredProgram*> dropFunctions;
    std::vector<const schema::StoredProgram*> createFunctions;
    std::vector<const ProcDelta*> modifyFunctions;
    std::vector<const ProcDelta*> rebuildFunctions;
    std::vector<const schema::StoredProgram*> dropProcedures;
    std::vector<const schema::StoredProgram*> createProcedures;
    std::vector<const ProcDelta*> modifyProcedures;
    std::vector<const ProcDelta*> rebuildProcedures;
    std::vector<const schema::StoredPackage*> dropPackages;
    std::vector<const schema::StoredPackage*> createPackages;
    std::vector<const PkgDelta*> modifyPackages;
    std::vector<const PkgDelta*> rebuildPackages;
    std::vector<const schema::UDT*> dropUDTs;
    std::vector<const schema::UDT*> createUDTs;
    std::vector<const UDTDelta*> modifyUDTs;
    std::vector<const UDTDelta*> rebuildUDTs;
};

/// The arguments of writeSyncScript.
struct SyncScriptOptions {
    /// "Use internal preservation": rebuilt tables keep their rows inside the working database.
    bool preserveData = true;
    bool preferFastCopy = false;
    LoggingChoice loggingChoice = LoggingChoice::Always;
    /// Null unless generated names are to be warned of; each warning adds one.
    int* nonPortableCounter = nullptr;
    bool dbLinkPasswords = false;
    bool setDroppedUnused = false;
    /// The strings of the script header; the caller fills them from the program's version information.
    schema::DdlScriptVersion version;
};

/// Lives for one script generation, on the caller's stack, in the main thread. Owns its generator only;
/// the delta, its options, its models and the mapping must outlive it.
class DbBrenix {
public:
    /// Creates the generator for the working database's server type and version.
    /// Throws what DdlGenerator::create throws, with nothing logged.
    DbBrenix(std::wostream& log, int detailLevel, const DatabaseDelta& delta, const DeltaOptions& deltaOptions,
             const IdentMap* schemaMappings, const schema::DdlOptions& ddlOptions, const SyncAnalysisOptions& options);
    /// Takes the generator (not null) in place of creating one.
    DbBrenix(std::wostream& log, int detailLevel, const DatabaseDelta& delta, const DeltaOptions& deltaOptions,
             const IdentMap* schemaMappings, std::unique_ptr<schema::DdlGenerator> generator,
             const SyncAnalysisOptions& options);
    ~DbBrenix();
    DbBrenix(const DbBrenix&) = delete;
    DbBrenix& operator=(const DbBrenix&) = delete;

    const SyncAnalysisLists& lists() const noexcept { return lists_; }
    const SyncAnalysisOptions& options() const noexcept { return options_; }
    schema::DdlGenerator& generator() const noexcept { return *generator_; }
    const std::wstring& getServerType() const noexcept { return serverType_; }
    const std::wstring& getServerVersion() const noexcept { return serverVersion_; }
    int getDetailLevel() const noexcept { return detailLevel_; }

    // Log helpers.
    /// The label right-aligned in 48 characters (never cut), the separator (null: ": "), the value
    /// (null: empty) and a line feed. Sets its own adjustment, fill and width.
    static void writeTableRow(std::wostream& out, const wchar_t* label, const wchar_t* value,
                              const wchar_t* separator = nullptr);
    static void writeTableRowText(std::wostream& out, const wchar_t* label, const std::wstring& value);
    static void writeTableRowFlag(std::wostream& out, const wchar_t* label, bool value);
    /// A line feed, the clock's time, ": ", the text and a line feed.
    void writeTimestampedLine(std::wostream& out, const wchar_t* text) const;

    // Summaries and cluster escalation.
    /// Action codes of the affected-objects list.
    enum class AffectedAction : int { kCreate = 0, kModify = 1, kRebuild = 2, kDrop = 3, kLeftOut = 4 };
    /// "CREATE", "MODIFY", "REBUILD", "DROP" or "LEFT OUT"; empty for a value out of range.
    static const wchar_t* getAffectedActionText(AffectedAction action) noexcept;
    /// The PRIMARY ANALYSIS SUMMARY of lists(): the header, one row per kind with an object, an empty line.
    void writeAnalysisSummary(std::wostream& out) const;
    /// The affected clusters, tables and sequences of lists(): the header, one row per object, an empty line.
    void writeAffectedObjects(std::wostream& out) const;
    static void writeAnalysisSummary(std::wostream& out, const SyncAnalysisLists& lists);
    /// The owners of every sequence, of created and dropped clusters and of created tables go through the
    /// mapping (may be null). A created table for which `leavesOut` holds is listed as LEFT OUT. A name with a
    /// control character is shown as the warnings show it.
    static void writeAffectedObjects(std::wostream& out, const SyncAnalysisLists& lists, const IdentMap* schemaMappings,
                                     const std::function<bool(const schema::Table&)>& leavesOut = {});
    static void writeAnalysisSummaryHeader(std::wostream& out);
    static void writeAffectedObjectsHeader(std::wostream& out);
    /// The label right-aligned in 17, each count and their total right-aligned in 9; nothing when all
    /// four counts are 0.
    static void writeAnalysisSummaryRow(std::wostream& out, const wchar_t* label, long long drops, long long creates,
                                        long long rebuilds, long long modifies);
    /// Leaves the stream in left adjustment.
    static void writeAffectedObjectRow(std::wostream& out, const wchar_t* type, AffectedAction action,
                                       const sql::Identifier& owner, const sql::Identifier& name);
    /// One row per object, its owner through the mapping (may be null). For sequences, clusters and tables.
    template <class Obj>
    static void writeAffectedObjectList(std::wostream& out, AffectedAction action, const wchar_t* type,
                                        const std::vector<const Obj*>& objects, const IdentMap* mapping);
    /// One row per pair, of its working object with the owner unmapped. For clusters and tables.
    template <class Obj>
    static void writeAffectedObjectPairs(std::wostream& out, AffectedAction action, const wchar_t* type,
                                         const SyncAnalysisLists::Pairs<Obj>& pairs);
    /// Escalates to RE-BUILD the clusters whose tables are dropped or rebuilt, as the options' policy
    /// says, then every equal or altered clustered table whose cluster is dropped or rebuilt, and warns
    /// of index clusters without an index that hold rebuilt tables; the trace goes to `out`. The
    /// analysis runs it on its own lists and log; tests run it on lists they fill themselves. Reads the
    /// equal clusters and tables of the delta.
    void escalateClusters(SyncAnalysisLists& lists, std::wostream& out) const;

    // Segment attributes and table alterations.
    unsigned getBlockAttributeChanges(const BlockAttributesDelta& delta) const;
    unsigned getStorageChanges(const StorageDelta& delta) const;
    unsigned getSegmentAttributeChanges(const SegmentAttributesDelta& delta) const;
    /// Logs the first selected difference within `mask` and returns true; false without a line.
    bool segmentAttributesRequireRebuild(const SegmentAttributesDelta& delta, unsigned mask) const;
    unsigned getTableAlterations(const TableDelta& delta) const;

    // Constraints. Each returns true when the constraint must be dropped and created again.
    bool determineCommonConstraintAction(const ConstraintDelta& delta, int level, bool canAlterDeferrability,
                                         bool canAlterInitialDeferState) const;
    bool determineNotNullAction(const NNDelta& delta) const;
    bool determineCheckAction(const CkDelta& delta) const;
    bool determineUniqueKeyAction(const UkDelta& delta, bool testSupportingIndex) const;
    bool determineForeignKeyAction(const FkDelta& delta) const;
    /// 2 x level blanks; one blank for level 0.
    static void writeIndent(std::wostream& out, int level);
    /// Plain columns quoted, nested ones by their full name, joined by ",".
    static void writeColumnNameList(std::wostream& out, const schema::ColumnList& columns);

    // Columns.
    /// True when the change forces the table to be rebuilt.
    bool determineColumnAction(const TableColDelta& delta) const;
    /// The same, told whether the working column is in the cluster key, writing through the table's buffer.
    bool determineColumnAction(const TableColDelta& delta, bool clusterKey, LogBuffer& log) const;
    static bool isEquivalentCharacterType(int working, int reference) noexcept;
    static bool isConvertibleCharacterType(int working, int reference) noexcept;
    static bool isNumericPrecisionReduced(const schema::DataType& working, const schema::DataType& reference);
    static bool isLessRaw(const bdt::NInteger& first, const bdt::NInteger& second) noexcept;
    /// 1 when the column's data type changes, else 0.
    static unsigned getColumnAlterations(const TableColDelta& delta) noexcept;

    // Indexes.
    /// True when the index must be dropped and created again.
    bool determineIndexAction(const IndexDelta& delta) const;
    unsigned getIndexAlterations(const IndexDelta& delta) const;

    // Tables and other objects.
    // Each decision returns true when the object must be dropped and created again (a table: rebuilt), false
    // when it can be altered in place.
    bool determineTableAction(const TableDelta& delta) const;
    /// The same, writing through a buffer that the caller keeps over many tables.
    bool determineTableAction(const TableDelta& delta, LogBuffer& log) const;
    bool determineDbLinkAction(const DbLinkDelta& delta) const;
    /// Never true for a library that is static on either side.
    bool determineLibraryAction(const LibraryDelta& delta) const;
    bool determineSynonymAction(const SynonymDelta& delta) const;
    bool determineSequenceAction(const SequenceDelta& delta) const;
    bool determineClusterAction(const ClusterDelta& delta) const;
    bool determineViewAction(const ViewDelta& delta) const;
    /// Schema and table triggers alike.
    bool determineTriggerAction(const TrgDelta& delta) const;
    /// Stored functions and procedures alike.
    bool determineStoredProcAction(const ProcDelta& delta) const;
    bool determinePackageAction(const PkgDelta& delta) const;
    bool determineUDTAction(const UDTDelta& delta) const;
    /// The clause mask of the generator's alterSequence.
    unsigned getSequenceAlterations(const SequenceDelta& delta) const;
    /// The attribute mask of the generator's alterCluster.
    unsigned getClusterAlterations(const ClusterDelta& delta) const;

    // The synchronisation script.
    /// Writes the whole script for the analysed delta; the analysis log gets the dependency analysis, the
    /// warnings and the options. Callable once per object (throws std::logic_error the second time). The
    /// generator logs to the analysis log while it runs and to no stream afterwards.
    void writeSyncScript(std::wostream& out, const SyncScriptOptions& options);
    /// The dependency analysis of writeSyncScript alone, to the analysis log, with its work lists returned.
    /// Counts as the object's one script: throws std::logic_error when one was written.
    SyncWorkLists analyzeSyncDependencies(const SyncScriptOptions& options);
    /// The validation stub: three banners and two line breaks.
    static void writeValidationSection(std::wostream& out);
    /// The header's description of one database; label is "Working" or "Reference".
    static void writeDatabaseDescription(std::wostream& out, const schema::Database& database, const wchar_t* label);
    /// The header box's text.
    void writeSyncScriptHeader(std::wostream& out, const schema::DdlScriptVersion& version) const;
    /// The object-table and partitioning warnings and the options table, to `out`.
    static void writeSyncWarnings(std::wostream& out, const SyncWorkLists& lists, const SyncScriptOptions& options);
    static void writeSyncOptions(std::wostream& out, const SyncScriptOptions& options);

    // Grants and revokes of the script's sections.
    /// One GRANT per entry after the CONNECT of its grantor, with the schema mapping on; for an empty
    /// collection nothing at all, the mapping left as it was.
    void writeObjectGrants(std::wostream& out, const schema::DdlPrivColl& grants);
    /// The REVOKE of every working-only grant and of every grant whose grant option is withdrawn.
    void writeObjectRevokes(std::wostream& out, const ObjGrantsDelta& grants);
    /// The revokes of the object's grants and of its columns' grants, a column grant left out where the
    /// object's revokes take the same privilege of the same grantor from the same grantee.
    void writeTableRevokes(std::wostream& out, const TableDelta& delta);
    void writeViewRevokes(std::wostream& out, const ViewDelta& delta);

private:
    struct SyncScriptContext;
    /// Marks the script written and sets up the script-wide values.
    void beginSyncScript(SyncScriptContext& context);
    void writeSyncScriptSections(SyncScriptContext& context);
    void analyzeDependencies(SyncScriptContext& context);
    void analyzeClusterDependencies(SyncScriptContext& context);
    void analyzeTableDependencies(SyncScriptContext& context);
    void analyzeModifiedTable(SyncScriptContext& context, const TableDelta& delta);
    void analyzeViewDependencies(SyncScriptContext& context);
    void analyzeInwardsForeignKeys(SyncScriptContext& context, const std::vector<const schema::ForeignKey*>& keys,
                                   const schema::Table& newTable);
    // The sections, in script order.
    void writeExportSection(SyncScriptContext& context);
    /// Stops the script before its first drop when a rebuilt table, or a key dropped with CASCADE, has gained
    /// objects since the capture.
    void writeAddedObjectChecks(SyncScriptContext& context);
    void writeDropPhase(SyncScriptContext& context);
    void writeHeapCopySection(SyncScriptContext& context);
    void writeTableRenameSection(SyncScriptContext& context);
    void writeSequenceRenameSection(SyncScriptContext& context);
    void writeClusterDropPhase(SyncScriptContext& context);
    void writeRevokeSection(SyncScriptContext& context);
    void writeRenameSection(SyncScriptContext& context);
    void writeGrantSection(SyncScriptContext& context);
    void writeSequenceRebuildSection(SyncScriptContext& context);
    void writeSequenceAlterSection(SyncScriptContext& context);
    void writeClusterCreateSection(SyncScriptContext& context);
    void writeClusterModifySection(SyncScriptContext& context);
    void writeTableRebuildPass1(SyncScriptContext& context);
    void writeTableRebuildPass2(SyncScriptContext& context);
    void writeIndexTableSection(SyncScriptContext& context);
    void writeTableModifySection(SyncScriptContext& context);
    /// Steps 10 to 15 of one modified table: index alterations, key states, indexes and keys to create.
    void writeModifiedTableKeys(SyncScriptContext& context, const TableDelta& delta);
    /// Modified tables, index and key steps: writes them for every modified table in tests.
    friend struct ModifiedTableKeysProbe;
    /// The unusable partitions of the working database's indexes that the script keeps; writes its own title.
    void writeIndexPartitionRebuildSection(SyncScriptContext& context);
    void writeViewAlterSection(SyncScriptContext& context);
    /// The views and materialized views the script leaves invalid by the target's rules, for the section below.
    void collectViewCompiles(int serverType);
    void writeViewCompileSection(SyncScriptContext& context);
    void writeDbLinkCreateSection(SyncScriptContext& context);
    void writeLibraryCreateSection(SyncScriptContext& context);
    void writeSynonymCreateSection(SyncScriptContext& context);
    void writeSequenceCreateSection(SyncScriptContext& context);
    void writeTableCreateSection(SyncScriptContext& context);
    void writeForeignKeyValidatedSection(SyncScriptContext& context);
    void writeForeignKeyDeferRelySection(SyncScriptContext& context);
    void writeForeignKeyCreateSection(SyncScriptContext& context);
    void writeForeignKeyEnableSection(SyncScriptContext& context);
    /// Sorts the deltas and sets each new key's validated or enabled state.
    void writeForeignKeyStates(SyncScriptContext& context, std::vector<const FkDelta*>& deltas);
    void writeNewForeignKeyEnableSection(SyncScriptContext& context);
    void writeInwardsReferenceSection(SyncScriptContext& context);
    void writeViewCreateSection(SyncScriptContext& context);
    // Program units, triggers and function-based indexes.
    /// Fills the program and trigger lists of the context from the analysis and the work lists.
    void buildProgramLists(SyncScriptContext& context);
    void writeProgramUnitDropSection(SyncScriptContext& context);
    void writeStoredProgramCreateSection(SyncScriptContext& context);
    void writeBodyCreateSection(SyncScriptContext& context);
    void writeTriggerCreateSection(SyncScriptContext& context);
    void writeTriggerAlterSection(SyncScriptContext& context);
    void writeFunctionBasedIndexAlterSection(SyncScriptContext& context);
    void writeFunctionBasedIndexCreateSection(SyncScriptContext& context);
    void writeClosing(SyncScriptContext& context);
    bool syncScriptWritten_ = false;

    // Re-builds left out: those whose new object the generator would leave out as unsafe are taken out of
    // the lists before anything is written, so that the old object is not dropped.
    /// The analysis lists' re-builds of tables, views, triggers, links, libraries and program units; the
    /// flags are those the re-built tables are created with.
    void leaveOutUnwritableRebuilds(unsigned tableFlags);
    /// Takes out of the link creates and re-builds each link whose statement would ask for a password with
    /// substitution on while another of its texts holds an "&", with a warning each.
    void leaveOutSubstitutedLinks(bool usePasswordTemplates);
    /// The trigger re-builds again, after the dependency analysis added those of tables and views.
    void leaveOutUnwritableTriggerRebuilds();
    /// True when the generator would leave the object's CREATE out; asked of a copy that writes nowhere.
    template <class Write> bool probeLeavesOut(Write write);
    /// False for null.
    bool leavesOutUnit(const schema::ProgramUnit* unit);
    bool leavesOutCheck(const schema::CheckConstraint& check);
    /// `flags`: the attribute bits the index is created with. The index is one of a table whose part names
    /// leaveOutUnnamableTables found safe.
    bool leavesOutIndex(const schema::Index& index, unsigned flags);
    bool leavesOutTrigger(const schema::Trigger& trigger);
    template <class Delta, class LeavesOut>
    void dropLeftOutRebuilds(std::vector<const Delta*>& rebuilds, const wchar_t* kind, LeavesOut leavesOut);
    /// Logs the warning and keeps it for the script.
    void noteRebuildLeftOut(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name);
    /// One warning comment per re-build left out, and an empty line after them.
    void writeLeftOutRebuilds(std::wostream& out) const;
    /// Takes out of the analysis lists every object of an owner that no CONNECT line can name, with one
    /// warning per owner; with `triggersOnly` the trigger lists alone, which the dependency analysis extends.
    void leaveOutUnwritableSchemas(bool triggersOnly);
    template <class T> void leaveOutUnnamableDrop(std::vector<const T*>& drops, const wchar_t* kind);
    /// Takes out of a list of creates, changes or re-builds every entry whose statements would write a name
    /// with a control character (the generator's rule), with a warning each.
    template <class Entry> void leaveOutUnnamable(std::vector<Entry>& list, const wchar_t* kind);
    /// The same for the tables: a table any name of which, or of its parts, cannot be written is left out
    /// whole; a new one stays in its list, shown as left out, and leavesOutNewTable holds for it.
    void leaveOutUnnamableTables();
    /// The (working, reference) pairs of the tables re-created as a drop and a create.
    std::vector<std::pair<const schema::Table*, const schema::Table*>> recreatedTablePairs() const;
    /// `part`, when not null and not the object's own name, is shown as the name that leaves it out.
    void noteUnnamableLeftOut(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                              const sql::Identifier* part);

public:
    /// True for a new table that the script leaves out for a name it or one of its parts writes.
    static bool leavesOutNewTable(const schema::Table& table);

private:
    /// For a grantor that no CONNECT line can name: writes and logs the warning and returns true.
    bool leavesOutGrantor(std::wostream& out, const sql::Identifier& grantor);
    static void writeWarningComment(std::wostream& out, const std::wstring& text);
    sql::IdentifierSet leftOutSchemas_;
    std::unique_ptr<schema::DdlGenerator> probe_;
    /// What the probe writes to, a stream that keeps nothing: made once, as a stream's construction costs more
    /// than most statements.
    std::unique_ptr<std::wstreambuf> probeBuffer_;
    std::unique_ptr<std::wostream> probeOut_;
    std::vector<std::wstring> leftOutRebuilds_;
    /// Logs and keeps for the header a warning for each column of a rebuilt table whose values no conversion
    /// carries into the new table: the script stops before the copy when it holds one.
    void noteUnconvertedColumns(const Migrate& migrate);
    std::vector<std::wstring> unconvertedColumns_;

    // Materialized views, which the script neither creates nor alters.
    /// For a table that is a materialized view's container on both sides: true when the change reaches its
    /// columns or needs a rebuild, with the view noted to re-create by hand.
    bool leavesMatViewContainer(const TableDelta& delta, bool rebuild, LogBuffer& log);
    /// Notes every materialized view whose query differs from the reference's.
    void noteChangedMatViewQueries();
    /// Logs and keeps for the header, once per view.
    void noteMatViewToRecreate(const sql::Identifier& owner, const sql::Identifier& name);
    /// Under internal preservation, leaves out the rebuild of a view's container into a table where the
    /// server cannot drop the view and keep the rows.
    void leaveOutUnkeptContainers(bool preserving);
    /// Under internal preservation, drops the views whose containers are rebuilt as tables, keeping the rows.
    void writeRebuiltContainerDrops(SyncScriptContext& context);
    std::vector<std::wstring> matViewsToRecreate_;
    /// In dependency order.
    std::vector<const schema::View*> viewCompiles_;
    std::vector<const schema::MatView*> matViewCompiles_;
    std::set<std::pair<sql::Identifier, sql::Identifier>> notedMatViews_;

    /// Files every differing object into its kind's lists and writes the analysis log; run by the constructor.
    void analyzePrimaryDifferences();
    /// Logs and keeps for the header each object a capture left out: unknown, the script leaves it untouched.
    void noteLeftOutObjects();
    std::vector<std::wstring> leftOutObjects_;
    /// Whether the reference database holds a constraint of that owner and name.
    bool referenceHasConstraint(const sql::Identifier& owner, const sql::Identifier& name) const;

    std::wostream* log_;
    int detailLevel_;
    const IdentMap* schemaMappings_;
    std::wstring serverType_;
    std::wstring serverVersion_;
    std::unique_ptr<schema::DdlGenerator> generator_;
    SyncAnalysisOptions options_;
    bool includeLobStorage_ = false;
    const DatabaseDelta* delta_;
    const DeltaOptions* deltaOptions_;
    SyncAnalysisLists lists_;
    mutable std::optional<ConstraintNameIndex> referenceConstraints_;
    /// The generator's answers that the table and column decisions need for every table, asked once.
    struct DecisionCapabilities {
        bool renameTable = false;
        bool reorderColumns = false;
        bool addColumn = false;
        bool dropColumn = false;
        bool renameColumn = false;
        bool renameClusteredColumn = false;
        bool addNotNullConstraint = false;
        bool addNotNullColumn = false;
        bool dropNotNullConstraint = false;
        bool dropColumnCascade = false;
        bool dropCheckConstraint = false;
        bool dropPrimaryKey = false;
        bool dropUniqueKey = false;
        bool dropUniqueKeyWithForeignIndex = false;
        bool keepSupportingIndex = false;
        bool dropForeignKey = false;
    };
    DecisionCapabilities can_;
    /// Room for the texts of two data types in a column decision's line, kept over many decisions.
    mutable std::wstring typeTexts_;
};

} // namespace orvo::delta
