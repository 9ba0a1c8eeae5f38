// The primary analysis: what the target can do, the options in force, and every differing object filed
// into the DROP, CREATE, MODIFY or RE-BUILD list of its kind.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/Library.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "sync/LogBuffer.h"
#include "sync/QualifiedNames.h"

#include <ostream>

namespace orvo::delta {

namespace {

// One row of the capability table: the text to print and the DdlGenerator query that answers it.
// Keeping the query as a member pointer, not as a result, lets the table be constexpr and be put
// to whichever generator the analysis runs with.
struct Capability {
    const wchar_t* label;
    // Fits only a const member that takes no argument and returns bool, so a query that needs an
    // argument cannot become a row.
    bool (schema::DdlGenerator::*query)() const;
};

// The rows of the log's capability table, in the log's order.
constexpr Capability kCapabilities[] = {
    {L"Add Table Column", &schema::DdlGenerator::canAddColumn},
    {L"Add Multiple Table Columns", &schema::DdlGenerator::canAddColumns},
    {L"Add Table Column With Default", &schema::DdlGenerator::canAddColumnWithDefault},
    {L"Add Not Null With New Column", &schema::DdlGenerator::canAddNotNullColumn},
    {L"Drop Table Column", &schema::DdlGenerator::canDropColumn},
    {L"Drop Multiple Table Columns", &schema::DdlGenerator::canDropColumns},
    {L"Drop Table Column Cascade", &schema::DdlGenerator::canDropColumnCascade},
    {L"Mark Table Column Unused", &schema::DdlGenerator::canSetColumnUnused},
    {L"Rename Table Column", &schema::DdlGenerator::canRenameColumn},
    {L"Rename Clustered Table Column", &schema::DdlGenerator::canRenameClusteredColumn},
    {L"Reorder Table Column", &schema::DdlGenerator::canReorderColumns},
    {L"Alter Table Column Data Type", &schema::DdlGenerator::canAlterColumnType},
    {L"Add Table Column Default", &schema::DdlGenerator::canAddColumnDefault},
    {L"Alter Table Column Default", &schema::DdlGenerator::canAlterColumnDefault},
    {L"Drop Table Column Default", &schema::DdlGenerator::canDropColumnDefault},
    {L"Add Clustered Column Default", &schema::DdlGenerator::canAddClusteredColumnDefault},
    {L"Alter Clustered Column Default", &schema::DdlGenerator::canAlterClusteredColumnDefault},
    {L"Drop Clustered Column Default", &schema::DdlGenerator::canDropClusteredColumnDefault},
    {L"Rename Library", &schema::DdlGenerator::canRenameLibrary},
    {L"Rename Synonym", &schema::DdlGenerator::canRenameSynonym},
    {L"Rename Sequence", &schema::DdlGenerator::canRenameSequence},
    {L"Rename Table", &schema::DdlGenerator::canRenameTable},
    {L"Rename View", &schema::DdlGenerator::canRenameView},
    {L"Rename Index", &schema::DdlGenerator::canRenameIndex},
    {L"Rename Trigger", &schema::DdlGenerator::canRenameTrigger},
    {L"Rename Constraint", &schema::DdlGenerator::canRenameConstraint},
    {L"Rename Database Link", &schema::DdlGenerator::canRenameDatabaseLink},
    {L"Rename Cluster", &schema::DdlGenerator::canRenameCluster},
    {L"Rename Materialized View", &schema::DdlGenerator::canRenameMatView},
    {L"Rename PU", &schema::DdlGenerator::canRenameProgramUnit},
    {L"Rename UDT", &schema::DdlGenerator::canRenameUdt},
    {L"Add Not-Null constraint", &schema::DdlGenerator::canAddNotNullConstraint},
    {L"Drop Not-Null constraint", &schema::DdlGenerator::canDropNotNullConstraint},
    {L"Drop Not-Null By Identity", &schema::DdlGenerator::canDropNotNullByIdentity},
    {L"Drop Check constraint", &schema::DdlGenerator::canDropCheckConstraint},
    {L"Drop Primary-Key constraint", &schema::DdlGenerator::canDropPrimaryKey},
    {L"Drop Primary-Key By Identity", &schema::DdlGenerator::canDropPrimaryKeyByIdentity},
    {L"Drop Unique-Key constraint", &schema::DdlGenerator::canDropUniqueKey},
    {L"Drop Unique-Key By Identity", &schema::DdlGenerator::canDropUniqueKeyByIdentity},
    {L"Drop Foreign-Key constraint", &schema::DdlGenerator::canDropForeignKey},
    {L"Alter Not-Null constraint status", &schema::DdlGenerator::canAlterNotNullState},
    {L"Alter Not-Null By Identity", &schema::DdlGenerator::canAlterNotNullByIdentity},
    {L"Alter Check constraint status", &schema::DdlGenerator::canAlterCheckState},
    {L"Alter Primary-Key status", &schema::DdlGenerator::canAlterPrimaryKeyState},
    {L"Alter Primary-Key By Identity", &schema::DdlGenerator::canAlterPrimaryKeyByIdentity},
    {L"Alter Unique-Key status", &schema::DdlGenerator::canAlterUniqueKeyState},
    {L"Alter Unique-Key By Identity", &schema::DdlGenerator::canAlterUniqueKeyByIdentity},
    {L"Alter Foreign-Key status", &schema::DdlGenerator::canAlterForeignKeyState},
    {L"Alter Ref Update Action", &schema::DdlGenerator::canAlterUpdateRule},
    {L"Alter Ref Delete Action", &schema::DdlGenerator::canAlterDeleteRule},
    {L"Alter Ref Match Type", &schema::DdlGenerator::canAlterMatchType},
    {L"Alter Not-Null Deferrability", &schema::DdlGenerator::canAlterNotNullDeferrability},
    {L"Alter Check Deferrability", &schema::DdlGenerator::canAlterCheckDeferrability},
    {L"Alter Primary-Key Deferrability", &schema::DdlGenerator::canAlterPrimaryKeyDeferrability},
    {L"Alter Unique-Key Deferrability", &schema::DdlGenerator::canAlterUniqueKeyDeferrability},
    {L"Alter Foreign-Key Deferrability", &schema::DdlGenerator::canAlterForeignKeyDeferrability},
    {L"Alter Not-Null Initial Defer State", &schema::DdlGenerator::canAlterNotNullInitialState},
    {L"Alter Check Initial Defer State", &schema::DdlGenerator::canAlterCheckInitialState},
    {L"Alter Primary-Key Initial Defer State", &schema::DdlGenerator::canAlterPrimaryKeyInitialState},
    {L"Alter Unique-Key Initial Defer State", &schema::DdlGenerator::canAlterUniqueKeyInitialState},
    {L"Alter Foreign-Key Initial Defer State", &schema::DdlGenerator::canAlterForeignKeyInitialState},
    {L"Disable UK Cascade", &schema::DdlGenerator::canDisableUniqueKeyCascade},
    {L"Drop UK Cascade", &schema::DdlGenerator::canDropUniqueKeyCascade},
    {L"Drop UK With Foreign Index", &schema::DdlGenerator::canDropUniqueKeyWithForeignIndex},
    {L"Drop Table Cascade", &schema::DdlGenerator::canDropTableCascade},
    {L"Drop Cluster Including Tables", &schema::DdlGenerator::canDropClusterIncludingTables},
    {L"Drop Cluster Cascade", &schema::DdlGenerator::canDropClusterCascade},
    {L"Modify UDT", &schema::DdlGenerator::canModifyUdt},
    {L"Keep Supporting Index", &schema::DdlGenerator::canKeepSupportingIndex},
    {L"Name Supporting Index", &schema::DdlGenerator::canNameSupportingIndex},
    {L"Qualify Supporting Index", &schema::DdlGenerator::canQualifySupportingIndex},
    {L"Rebuild Index", &schema::DdlGenerator::canRebuildIndex},
    {L"Direct Load Insert", &schema::DdlGenerator::canDirectLoadInsert},
};

// The wordings for one kind's opening lines. They are separate because the counts beside them can
// cover different sets: for LIBRARIES the DROP and CREATE counts are of dynamic libraries, while
// the differences line counts every library delta, since only the absent and extra lists go
// through dynamicOnly.
struct KindWords {
    const wchar_t* heading;
    const wchar_t* plural;
    const wchar_t* differences;
};

// Turns 3, "absent", "views" and "DROP" into ". Setting 3 absent views to status of DROP." It only
// writes the log: the caller leaves out zero counts, and the filing into lists happens elsewhere.
void writeSetting(std::wostream& out, std::size_t count, const wchar_t* side, const wchar_t* plural,
                  const wchar_t* status)
{
    out << L". Setting " << count << L' ' << side << L' ' << plural << L" to status of " << status << L".\n";
}

// The heading and the two ". Setting" lines of a kind; false when the kind has nothing to do.
bool writeKindOpening(std::wostream& out, const KindWords& words, std::size_t absent, std::size_t extra,
                      std::size_t deltas)
{
    // A kind with nothing to do leaves no trace in the log, not even its heading, and the false
    // tells the caller to skip the filing too.
    if (absent == 0 && extra == 0 && deltas == 0) {
        return false;
    }
    out << L"\nAnalyzing " << words.heading << L":\n";
    // Each line stands on its own count. With 0 absent, 2 extra and 1 delta, the heading is
    // followed by the CREATE line and the differences line, with no DROP line between them.
    if (absent != 0) {
        writeSetting(out, absent, L"absent", words.plural, L"DROP");
    }
    if (extra != 0) {
        writeSetting(out, extra, L"extra", words.plural, L"CREATE");
    }
    if (deltas != 0) {
        out << L". Analyzing " << deltas << L' ' << words.differences << L" with differences.\n";
    }
    return true;
}

// Adds the pointers of one list to the end of another, keeping their order and whatever the target
// already holds. Two type parameters allow a target list of a base type, as long as From* converts
// to To* implicitly. The objects themselves are not copied, and the two vectors must not be the
// same one, because insert may not read from the vector it grows.
template <class To, class From> void appendAll(std::vector<const To*>& to, const std::vector<const From*>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Keeps the dynamic libraries in their given order, so the opening lines count the filtered list:
// of 5 absent libraries with 2 dynamic, the log says 2. The vector returned is a temporary that
// lives until the analyzeKind call ends, which is enough because the lists take over the library
// pointers and not the vector.
std::vector<const schema::Library*> dynamicOnly(const std::vector<const schema::Library*>& libraries)
{
    std::vector<const schema::Library*> dynamic;
    for (const schema::Library* library : libraries) {
        if (library->isDynamic()) {
            dynamic.push_back(library);
        }
    }
    return dynamic;
}

// Picks out the tables that are replaced by a drop and a create instead of a rebuild. Any nonzero
// duration counts as temporary, whatever its value. The caller asks this of both sides of a delta,
// since one such side is enough.
bool isTemporaryOrExternal(const schema::Table& table)
{
    return table.getDuration() != 0 || table.getOrganizationType() == schema::tableorg::kExternal;
}

} // namespace

// Logs the target's capabilities and the options, files the kinds one after another into lists_,
// and then runs the steps that need the filled lists. It adds to lists_ without clearing it, so a
// second run on the same lists would file everything twice and double recreatedTableCount. The
// modify lists point at deltas owned by delta_, which must therefore outlive their use. log_,
// generator_ and delta_ must be set, as they are dereferenced at once.
void DbBrenix::analyzePrimaryDifferences()
{
    std::wostream& out = *log_;
    const schema::DdlGenerator& generator = *generator_;
    const DatabaseDelta& delta = *delta_;

    writeTimestampedLine(out, L"Analyzing primary database differences.\n");

    writeTableRow(out, L"Target Database", L" Server Capabilities", L"");
    writeTableRow(out, L"---------------", L"--------------------", L"");
    writeTableRowText(out, L"Target Server", generator.getServerName());
    for (const Capability& capability : kCapabilities) {
        // The member pointer is called on the generator in use, so a query that is virtual answers
        // for the generator's actual class.
        writeTableRowFlag(out, capability.label, (generator.*capability.query)());
    }
    out << L"\n\n";

    // The policy is overridden before the options are printed, so the log shows the one in force
    // and not the one asked for. The change is made in options_ itself and so also holds for
    // whatever reads the policy after this point, such as the later steps of the analysis.
    if (!generator.canDropClusterIncludingTables()) {
        options_.clusterEscalationPolicy = ClusterEscalationPolicy::kNever;
    }

    writeTableRow(out, L"Analysis ", L"Options", L"");
    writeTableRow(out, L"---------", L"-------", L"");
    writeTableRowFlag(out, L"Working DB is live", options_.workingDbIsLive);
    writeTableRowFlag(out, L"Avoid using generated names", options_.avoidGeneratedNames);
    writeTableRow(out, L"Cluster escalation policy", getClusterEscalationPolicyName(options_.clusterEscalationPolicy));
    writeTableRowFlag(out, L"Force drop of column default", options_.forceDropColumnDefaults);
    writeTableRowFlag(out, L"Force constraint state [VALIDATE-> NOVALIDATE]", options_.forceConstraintNoValidate);
    writeTableRowFlag(out, L"Force constraint re-names [user -> generated]", options_.forceConstraintRenames);
    writeTableRowFlag(out, L"Force index re-names [user -> generated]", options_.forceIndexRenames);
    writeTableRowFlag(out, L"Block Attributes", options_.includeBlockAttributes);
    writeTableRowFlag(out, L"Segment Storage", options_.includeSegmentStorage);
    writeTableRowFlag(out, L"Placement", options_.includePlacement);
    // This flag comes from a member of its own and not from options_, unlike the other rows of
    // this table.
    writeTableRowFlag(out, L"LOB Storage", includeLobStorage_);
    out << L'\n';

    // Every kind but clusters and tables: the delta to MODIFY or RE-BUILD by its decision.
    const auto analyzeKind = [&](const KindWords& words, const auto& absent, const auto& extra, const auto& deltas,
                                 auto& drops, auto& creates, auto& modify, auto& rebuild, auto decide) {
        // On false the lists stay as they are. Otherwise the opening lines are already in the log
        // before the first decision of the kind is taken.
        if (!writeKindOpening(out, words, absent.size(), extra.size(), deltas.size())) {
            return;
        }
        appendAll(drops, absent);
        appendAll(creates, extra);
        using DeltaType = std::remove_cv_t<std::remove_pointer_t<typename std::decay_t<decltype(modify)>::value_type>>;
        // Both lists get room for all the deltas, because the split between them is known only
        // once each one is decided. The present size is added since the list may already hold
        // entries: 4 entries and 3 deltas reserve 7.
        modify.reserve(modify.size() + deltas.size());
        rebuild.reserve(rebuild.size() + deltas.size());
        for (const std::unique_ptr<Delta>& each : deltas) {
            // The target type is read off the modify list, while the deltas arrive as plain Delta
            // pointers. The compiler therefore cannot tell whether a call below pairs a getter
            // with the lists of another kind. Such a mix would compile and make this cast
            // undefined behaviour, so getter, lists and decision must be changed together.
            const auto& kindDelta = static_cast<const DeltaType&>(*each);
            ((this->*decide)(kindDelta) ? rebuild : modify).push_back(&kindDelta);
        }
    };

    analyzeKind({L"DATABASE LINKS", L"database links", L"database links"}, delta.getAbsentDatabaseLinks(),
                delta.getExtraDatabaseLinks(), delta.getDatabaseLinkDeltas(), lists_.dropDbLinks, lists_.createDbLinks,
                lists_.modifyDbLinks, lists_.rebuildDbLinks, &DbBrenix::determineDbLinkAction);
    // Only the absent and extra libraries are filtered. A library delta reaches
    // determineLibraryAction whether or not the library is dynamic.
    analyzeKind({L"LIBRARIES", L"dynamic libraries", L"libraries"}, dynamicOnly(delta.getAbsentLibraries()),
                dynamicOnly(delta.getExtraLibraries()), delta.getLibraryDeltas(), lists_.dropLibraries,
                lists_.createLibraries, lists_.modifyLibraries, lists_.rebuildLibraries,
                &DbBrenix::determineLibraryAction);
    analyzeKind({L"SYNONYMS", L"synonyms", L"synonyms"}, delta.getAbsentSynonyms(), delta.getExtraSynonyms(),
                delta.getSynonymDeltas(), lists_.dropSynonyms, lists_.createSynonyms, lists_.modifySynonyms,
                lists_.rebuildSynonyms, &DbBrenix::determineSynonymAction);
    analyzeKind({L"SEQUENCES", L"sequences", L"sequences"}, delta.getAbsentSequences(), delta.getExtraSequences(),
                delta.getSequenceDeltas(), lists_.dropSequences, lists_.createSequences, lists_.modifySequences,
                lists_.rebuildSequences, &DbBrenix::determineSequenceAction);
    analyzeKind({L"SCHEMA TRIGGERS", L"schema triggers", L"triggers"}, delta.getAbsentTriggers(),
                delta.getExtraTriggers(), delta.getTriggerDeltas(), lists_.dropSchemaTriggers,
                lists_.createSchemaTriggers, lists_.modifySchemaTriggers, lists_.rebuildSchemaTriggers,
                &DbBrenix::determineTriggerAction);
    analyzeKind({L"VIEWS", L"views", L"views"}, delta.getAbsentViews(), delta.getExtraViews(), delta.getViewDeltas(),
                lists_.dropViews, lists_.createViews, lists_.modifyViews, lists_.rebuildViews,
                &DbBrenix::determineViewAction);
    // Functions and procedures share one decision method but keep separate lists, so their drops
    // and creates stay apart.
    analyzeKind({L"FUNCTIONS", L"functions", L"functions"}, delta.getAbsentFunctions(), delta.getExtraFunctions(),
                delta.getFunctionDeltas(), lists_.dropFunctions, lists_.createFunctions, lists_.modifyFunctions,
                lists_.rebuildFunctions, &DbBrenix::determineStoredProcAction);
    analyzeKind({L"PROCEDURES", L"procedures", L"procedures"}, delta.getAbsentProcedures(), delta.getExtraProcedures(),
                delta.getProcedureDeltas(), lists_.dropProcedures, lists_.createProcedures, lists_.modifyProcedures,
                lists_.rebuildProcedures, &DbBrenix::determineStoredProcAction);
    analyzeKind({L"PACKAGES", L"packages", L"packages"}, delta.getAbsentPackages(), delta.getExtraPackages(),
                delta.getPackageDeltas(), lists_.dropPackages, lists_.createPackages, lists_.modifyPackages,
                lists_.rebuildPackages, &DbBrenix::determinePackageAction);
    analyzeKind({L"USER DEFINED TYPES", L"UDTs", L"UDTs"}, delta.getAbsentUDTs(), delta.getExtraUDTs(),
                delta.getUDTDeltas(), lists_.dropUDTs, lists_.createUDTs, lists_.modifyUDTs, lists_.rebuildUDTs,
                &DbBrenix::determineUDTAction);

    // Clusters do not go through analyzeKind because their rebuild list holds pairs of working and
    // reference cluster instead of pointers to deltas.
    if (writeKindOpening(out, {L"CLUSTERS", L"clusters", L"clusters"}, delta.getAbsentClusters().size(),
                         delta.getExtraClusters().size(), delta.getClusterDeltas().size())) {
        appendAll(lists_.dropClusters, delta.getAbsentClusters());
        appendAll(lists_.createClusters, delta.getExtraClusters());
        lists_.modifyClusters.reserve(delta.getClusterDeltas().size());
        lists_.rebuildClusters.reserve(delta.getClusterDeltas().size());
        for (const std::unique_ptr<Delta>& each : delta.getClusterDeltas()) {
            const auto& clusterDelta = static_cast<const ClusterDelta&>(*each);
            // As with the other kinds, true means a rebuild and false a change in place.
            if (determineClusterAction(clusterDelta)) {
                lists_.rebuildClusters.emplace_back(clusterDelta.getOld(), clusterDelta.getNew());
            } else {
                lists_.modifyClusters.push_back(&clusterDelta);
            }
        }
    }

    // Tables need their own loop, as a delta here has four ways to go: into the modify list, into
    // the rebuild list, into the drop and create lists as a pair, or into none of them.
    if (writeKindOpening(out, {L"TABLES", L"tables", L"tables"}, delta.getAbsentTables().size(),
                         delta.getExtraTables().size(), delta.getTableDeltas().size())) {
        appendAll(lists_.dropTables, delta.getAbsentTables());
        appendAll(lists_.createTables, delta.getExtraTables());
        lists_.modifyTables.reserve(delta.getTableDeltas().size());
        lists_.rebuildTables.reserve(delta.getTableDeltas().size());
        // One buffer for every decision, flushed before anything else writes.
        LogBuffer decisions(out);
        for (const std::unique_ptr<Delta>& each : delta.getTableDeltas()) {
            const auto& tableDelta = static_cast<const TableDelta&>(*each);
            const schema::Table& working = *tableDelta.getOld();
            const schema::Table& reference = *tableDelta.getNew();
            // The decision comes first because leavesMatViewContainer takes its result as an
            // argument. When that call returns true, the table is filed nowhere, although the
            // opening line has already counted it among the differences.
            const bool rebuild = determineTableAction(tableDelta, decisions);
            if (leavesMatViewContainer(tableDelta, rebuild, decisions))
                continue;
            if (!rebuild) {
                lists_.modifyTables.push_back(&tableDelta);
                continue;
            }
            // Kept in a variable because the warning below depends on the working side alone.
            // Temporary to persistent gives a drop and a create without a warning; persistent to
            // external gives the same pair with one.
            const bool workingRecreated = isTemporaryOrExternal(working);
            if (workingRecreated || isTemporaryOrExternal(reference)) {
                // These two entries and the counter must change together. They go behind the
                // absent and extra tables, so when the loop ends the last recreatedTableCount
                // entries of both lists match in order. With 3 absent, 1 extra and 2 re-created
                // tables, the lists hold 5 and 3 entries, and the last two of each belong
                // together.
                lists_.dropTables.push_back(&working);
                lists_.createTables.push_back(&reference);
                ++lists_.recreatedTableCount;
                // Only a persistent working table gets the warning, and its reference must then be
                // temporary or external, or this branch would not have been entered.
                if (!workingRecreated) {
                    // The warning goes straight to the log, past the buffer. Without the flush it
                    // would appear ahead of decision text written earlier.
                    decisions.flush();
                    out << L"  ! WARNING: Change of table ";
                    writeQualifiedName(out, working);
                    // A reference with zero duration can only be external here, so its
                    // organization name is the right word for it.
                    out << L" from a PERSISTENT TABLE to a "
                        << (reference.getDuration() != 0 ? reference.getDurationText()
                                                         : reference.getOrganizationTypeName())
                        << L" TABLE does not preserve data.\n";
                }
                // Keeps the pair out of rebuildTables. writeAddedObjectChecks walks both the
                // rebuilt and the re-created tables, so a table filed in both would be checked
                // twice.
                continue;
            }
            lists_.rebuildTables.emplace_back(&working, &reference);
        }
    }

    // The decision buffer went out of scope with the block above, so it is gone before these steps
    // write to the same log.
    noteChangedMatViewQueries();
    // Needs clusters and tables both filed, as it works on the lists as a whole. The summary and
    // the affected objects come after it, so that any change it makes to the lists is in place
    // before they are written.
    escalateClusters(lists_, out);
    writeAnalysisSummary(out);
    writeAffectedObjects(out);
    writeTimestampedLine(out, L"Analysis of primary database differences completed.");
}

} // namespace orvo::delta
