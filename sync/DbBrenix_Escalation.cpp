// Cluster escalation: clusters of dropped or rebuilt tables, and the tables of rebuilt clusters, move to RE-BUILD.
#include "sync/DbBrenix.h"

#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/TableDelta.h"
#include "schema/Cluster.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "sync/LogBuffer.h"

#include <cstddef>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

namespace orvo::delta {

namespace {

// The cluster that stores the table; null for a table that is not clustered or names no cluster.
const schema::Cluster* clusterOf(const schema::Table& table)
{
    // The organization type is tested first, so the cast runs only for clustered tables. A failed
    // cast gives null just as an unclustered table does, and callers need a single null test.
    if (table.getOrganizationType() != schema::tableorg::kClustered) {
        return nullptr;
    }
    const auto* organization = dynamic_cast<const schema::TableOrgClustered*>(table.getOrganization());
    return organization != nullptr ? organization->getCluster() : nullptr;
}

// Candidates in order of discovery, each with the number of its tables that are dropped or rebuilt.
struct Candidates {
    // clusters and counts run in parallel: counts[i] belongs to clusters[i], and positions gives
    // that i for a cluster. An entry must be added to all three together, or the indexes stop
    // matching.
    std::vector<const schema::Cluster*> clusters;
    std::vector<unsigned> counts;
    std::unordered_map<const schema::Cluster*, std::size_t> positions;
};

} // namespace

// Rewrites the analysis lists in place, in an order that matters. Dropped and rebuilt tables are
// counted per working cluster, the policy picks the clusters to escalate, those clusters move to
// rebuildClusters, and only then do the remaining tables of dropped or rebuilt clusters move to
// rebuildTables. The index warnings come last because they need the final lists. In the pairs,
// first is the working side and second the reference side.
void DbBrenix::escalateClusters(SyncAnalysisLists& lists, std::wostream& out) const
{
    const ClusterEscalationPolicy policy = options_.clusterEscalationPolicy;
    out << L"\nAnalyzing effects of cluster escalation on clustered tables:\n";
    // Every later line of the escalation goes through the one buffer.
    LogBuffer log(out);

    Candidates candidates;
    auto noteTable = [&](const schema::Table& table) {
        const schema::Cluster* cluster = clusterOf(table);
        if (cluster == nullptr) {
            return;
        }
        log << L"% Table " << quoted(table) << L" in cluster " << quoted(*cluster) << L" is being dropped.\n";
        // The size before the insertion is the index the new cluster is about to get, so the first
        // cluster is stored with position 0. For a cluster already known, try_emplace changes
        // nothing and found leads to its existing count.
        const auto [found, added] = candidates.positions.try_emplace(cluster, candidates.clusters.size());
        if (added) {
            log << L"% Added cluster to escalation candidates.\n";
            candidates.clusters.push_back(cluster);
            candidates.counts.push_back(1);
        } else {
            log << L"% Found cluster in escalation candidates.\n";
            ++candidates.counts[found->second];
        }
    };
    for (const schema::Table* table : lists.dropTables) {
        noteTable(*table);
    }
    // Only the working side is noted, since that is the table that leaves its present cluster.
    for (const auto& pair : lists.rebuildTables) {
        noteTable(*pair.first);
    }

    // Working clusters that will not survive as they are. The set first keeps them from being
    // escalated a second time, then grows with each escalated cluster, and finally decides which
    // tables must be rebuilt.
    std::unordered_set<const schema::Cluster*> dropped(lists.dropClusters.begin(), lists.dropClusters.end());
    for (const auto& pair : lists.rebuildClusters) {
        dropped.insert(pair.first);
    }

    std::vector<const schema::Cluster*> escalated;
    // Under kNever no cluster is escalated, but the table steps below still run: a cluster the
    // analysis has already put in the drop or rebuild list still pulls its tables along.
    if (policy != ClusterEscalationPolicy::kNever) {
        for (std::size_t candidate_idx = 0; candidate_idx < candidates.clusters.size(); ++candidate_idx) {
            const schema::Cluster& cluster = *candidates.clusters[candidate_idx];
            const unsigned count = candidates.counts[candidate_idx];
            log << L"% Processing cluster " << quoted(cluster) << L" as drop candidate.\n";
            if (dropped.count(&cluster) != 0) {
                continue;
            }
            log << L"% Cluster " << quoted(cluster) << L" not in drop/re-build list.\n";
            const std::size_t tableCount = cluster.getTables().size();
            const wchar_t* reason = nullptr;
            switch (policy) {
            // The count covers dropped and rebuilt tables together, so a cluster of three tables
            // with one dropped and two rebuilt qualifies, while two out of three does not.
            case ClusterEscalationPolicy::kAll:
                reason = count == tableCount ? L"ALL its" : nullptr;
                break;
            // A candidate enters the list with a count of 1, so this holds for each cluster that
            // gets here.
            case ClusterEscalationPolicy::kAny:
                reason = count != 0 ? L"AT LEAST ONE of its" : nullptr;
                break;
            // Two of four tables give 0.5 and escalate; one of three gives about 0.33 and does
            // not. Integer division would turn both into 0.
            case ClusterEscalationPolicy::kMajority:
                // At least half, in floating point as the policy is defined.
                reason = static_cast<double>(count) / static_cast<double>(tableCount) >= 0.5 ? L"AT LEAST HALF of its"
                                                                                             : nullptr;
                break;
            case ClusterEscalationPolicy::kNever:
                break;
            }
            if (reason != nullptr) {
                log << L"! Cluster " << quoted(cluster) << L" will be escalated to status of RE-BUILD because "
                    << std::wstring_view(reason) << L" tables are being dropped/re-built.\n";
                escalated.push_back(&cluster);
            }
        }
    }

    // The equal cluster pairs that stay unchanged, with their places by working cluster.
    const EquivalentPairs<schema::Cluster>& equalClusters = delta_->getEquivalentClusters();
    // Flags by position in equalClusters. The equal pairs themselves are not altered, so the index
    // check at the end relies on these flags to pass over pairs that have moved to
    // rebuildClusters.
    std::vector<bool> equalEscalated(equalClusters.size(), false);
    std::unordered_map<const schema::Cluster*, std::size_t> equalByWorking;
    std::unordered_map<const schema::Cluster*, std::size_t> modifiedByWorking;
    // The lookup maps are built only when there is something to look up; otherwise they stay empty
    // and the loop over escalated does nothing.
    if (!escalated.empty()) {
        equalByWorking.reserve(equalClusters.size());
        modifiedByWorking.reserve(lists.modifyClusters.size());
        for (std::size_t pair_idx = 0; pair_idx < equalClusters.size(); ++pair_idx) {
            equalByWorking.try_emplace(equalClusters[pair_idx].first, pair_idx);
        }
        for (std::size_t delta_idx = 0; delta_idx < lists.modifyClusters.size(); ++delta_idx) {
            modifiedByWorking.try_emplace(lists.modifyClusters[delta_idx]->getOld(), delta_idx);
        }
    }
    std::vector<bool> modifiedEscalated(lists.modifyClusters.size(), false);
    bool anyModifiedEscalated = false;
    for (const schema::Cluster* cluster : escalated) {
        if (const auto equal = equalByWorking.find(cluster); equal != equalByWorking.end()) {
            log << L"! Changing status of cluster " << quoted(*cluster) << L" from UNCHANGED to RE-BUILD.\n";
            // An unchanged cluster already has its working and reference sides paired, so the pair
            // is taken over as it stands.
            lists.rebuildClusters.push_back(equalClusters[equal->second]);
            equalEscalated[equal->second] = true;
            equalByWorking.erase(equal);
            dropped.insert(cluster);
            continue;
        }
        const auto modified = modifiedByWorking.find(cluster);
        // A cluster found in neither map keeps its status and is not added to dropped, so it does
        // not cause its tables to be rebuilt.
        if (modified == modifiedByWorking.end()) {
            continue;
        }
        const ClusterDelta& clusterDelta = *lists.modifyClusters[modified->second];
        log << L"! Changing status of cluster " << quoted(*cluster) << L" from MODIFY to RE-BUILD.\n";
        lists.rebuildClusters.emplace_back(cluster, clusterDelta.getNew());
        log << L"DEBUG: old cluster " << quoted(*clusterDelta.getOld()) << L", new cluster "
            << quoted(*clusterDelta.getNew()) << L"\n";
        dropped.insert(cluster);
        // The delta is only marked here. Removing it at once would shift the later elements and
        // invalidate the positions held in modifiedByWorking.
        modifiedEscalated[modified->second] = true;
        anyModifiedEscalated = true;
        modifiedByWorking.erase(modified);
    }
    if (anyModifiedEscalated) {
        // Closes the gaps while keeping the order of the remaining deltas.
        std::size_t kept = 0;
        for (std::size_t delta_idx = 0; delta_idx < lists.modifyClusters.size(); ++delta_idx) {
            if (!modifiedEscalated[delta_idx]) {
                lists.modifyClusters[kept++] = lists.modifyClusters[delta_idx];
            }
        }
        lists.modifyClusters.resize(kept);
    }

    // Needs the completed dropped set. The tables added here sit in clusters already in that set,
    // so they cannot make a further cluster a candidate and one pass is enough.
    for (const auto& pair : delta_->getEquivalentTables()) {
        const schema::Cluster* cluster = clusterOf(*pair.first);
        if (cluster == nullptr) {
            continue;
        }
        log << L"% Checking unchanged table " << quoted(*pair.first) << L" in cluster " << quoted(*cluster)
            << L" to determine if escalation required.\n";
        if (dropped.count(cluster) != 0) {
            log << L"! Changing status of clustered table " << quoted(*pair.first)
                << L" from UNCHANGED to RE-BUILD because its cluster [" << quoted(*cluster)
                << L"] is being re-built.\n";
            lists.rebuildTables.push_back(pair);
        }
    }

    // Filters modifyTables in place. kept never exceeds delta_idx, so no unread element is
    // overwritten: with the second of three deltas escalated, the first stays in slot 0, the third
    // moves to slot 1 and the list shrinks to two.
    std::size_t kept = 0;
    for (std::size_t delta_idx = 0; delta_idx < lists.modifyTables.size(); ++delta_idx) {
        const TableDelta* tableDelta = lists.modifyTables[delta_idx];
        const schema::Cluster* cluster = clusterOf(*tableDelta->getOld());
        bool escalate = false;
        if (cluster != nullptr) {
            log << L"% Checking altered table " << quoted(*tableDelta->getOld()) << L" in cluster " << quoted(*cluster)
                << L" to determine if escalation required.\n";
            escalate = dropped.count(cluster) != 0;
        }
        if (escalate) {
            log << L"! Changing status of clustered table " << quoted(*tableDelta->getOld())
                << L" from MODIFY to RE-BUILD because its cluster [" << quoted(*cluster) << L"] is being re-built.\n";
            // The delta is reduced to its two tables, because a rebuild replaces the table instead
            // of altering it.
            lists.rebuildTables.emplace_back(tableDelta->getOld(), tableDelta->getNew());
        } else {
            lists.modifyTables[kept++] = tableDelta;
        }
    }
    lists.modifyTables.resize(kept);

    // Index clusters without an index: one warning for every rebuilt table they hold. The rebuilt tables are
    // counted only once such a cluster turns up.
    std::unordered_map<const schema::Table*, unsigned> rebuildsByReference;
    // Counting happens once, on first need, so rebuildTables must not change after the first call
    // of checkIndex that gets past the index test.
    bool rebuildsCounted = false;
    auto checkIndex = [&](const schema::Cluster& cluster) {
        // A hash cluster locates rows by hash value and needs no cluster index, so only index
        // clusters can be reported.
        if (cluster.getClusterType() == schema::Cluster::kHashCluster || cluster.getIndex() != nullptr) {
            return;
        }
        if (!rebuildsCounted) {
            rebuildsCounted = true;
            rebuildsByReference.reserve(lists.rebuildTables.size());
            for (const auto& pair : lists.rebuildTables) {
                // Keyed by the reference table, since the clusters passed to checkIndex below come
                // from the reference side of their pairs and deltas, and tables are matched by
                // address.
                ++rebuildsByReference[pair.second];
            }
        }
        for (const schema::Table* table : cluster.getTables()) {
            const auto found = rebuildsByReference.find(table);
            if (found == rebuildsByReference.end()) {
                continue;
            }
            for (unsigned rebuild_idx = 0; rebuild_idx < found->second; ++rebuild_idx) {
                log << L"? WARNING: Cluster \"" << cluster.getSchemaName(schemaMappings_) << L"\".\""
                    << cluster.getName() << L"\" requires an index as it contains tables being re-built.\n\n";
            }
        }
    };
    // Without rebuilt tables no warning could arise, so the clusters are not visited at all.
    if (!lists.rebuildTables.empty()) {
        for (const schema::Cluster* cluster : lists.createClusters) {
            checkIndex(*cluster);
        }
        for (const ClusterDelta* clusterDelta : lists.modifyClusters) {
            checkIndex(*clusterDelta->getNew());
        }
        for (const auto& pair : lists.rebuildClusters) {
            checkIndex(*pair.second);
        }
        for (std::size_t pair_idx = 0; pair_idx < equalClusters.size(); ++pair_idx) {
            // Escalated pairs were checked in the loop over rebuildClusters; checking them again
            // would repeat their warnings.
            if (!equalEscalated[pair_idx]) {
                checkIndex(*equalClusters[pair_idx].second);
            }
        }
    }

    log << L"Analysis of cluster escalation effects on clustered tables completed.\n";
}

} // namespace orvo::delta
