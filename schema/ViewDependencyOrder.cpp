/*
 * Orders views so that each follows the views it reads, as far as cycles allow. Names are first
 * resolved to positions in the given list, and the dependencies become a graph over those
 * positions. Views with nothing left to wait for are then written, lowest position first, and each
 * one written may release its dependants. When none is ready, a walk along the unwritten reads
 * picks a view to force out.
 */
#include "schema/ViewDependencyOrder.h"

#include "schema/DbObject.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaDependencyColl.h"
#include "schema/View.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <queue>
#include <tuple>

namespace orvo::schema {

namespace {

// Points at identifiers inside the views, which must therefore stay unchanged during the sort;
// index is the position in the given list.
struct NamedView {
    const sql::Identifier* owner;
    const sql::Identifier* name;
    std::size_t index;
};

bool nameLess(const sql::Identifier& ownerA, const sql::Identifier& nameA, const sql::Identifier& ownerB,
              const sql::Identifier& nameB)
{
    if (ownerA == ownerB)
        return nameA < nameB;
    return ownerA < ownerB;
}

} // namespace

// Kahn's algorithm with the given position as the priority: O((V + E) log V) for V views and E dependencies.
void sortByViewDependencies(std::vector<const View*>& views)
{
    const std::size_t count = views.size();
    if (count < 2)
        return;
    std::vector<NamedView> byName;
    byName.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        byName.push_back({&views[index]->getSchemaName(nullptr), &views[index]->getName(), index});
    // The sorted table lets find() use a binary search with the same nameLess() order; the two
    // must agree.
    std::sort(byName.begin(), byName.end(),
              [](const NamedView& a, const NamedView& b) { return nameLess(*a.owner, *a.name, *b.owner, *b.name); });
    const auto find = [&](const sql::Identifier& owner, const sql::Identifier& name) -> const NamedView* {
        // The 0 is a dummy, as the comparison uses the captured owner and name instead.
        const auto found = std::lower_bound(byName.begin(), byName.end(), 0, [&](const NamedView& entry, int) {
            return nameLess(*entry.owner, *entry.name, owner, name);
        });
        return found != byName.end() && *found->owner == owner && *found->name == name ? &*found : nullptr;
    };

    // waitingOn counts the distinct listed views a view still waits for. dependants leads from a
    // view to its readers, reads the other way, which only the cycle walk needs.
    std::vector<std::size_t> waitingOn(count, 0);
    std::vector<std::vector<std::size_t>> dependants(count);
    std::vector<std::vector<std::size_t>> reads(count);
    for (std::size_t index = 0; index < count; ++index) {
        const SchemaDependencyColl& dependencies = views[index]->getDependencies();
        for (unsigned at = 0; at < dependencies.getCount(); ++at) {
            const SchemaDependency& dependency = *dependencies.getDependency(at);
            if (dependency.getType() != objtype::kView || !dependency.getDatabaseLink().empty())
                continue;
            const NamedView* read = find(dependency.getOwner(), dependency.getName());
            // A view that reads itself would wait for itself forever, and one outside the list is
            // never written here.
            if (read == nullptr || read->index == index)
                continue;
            std::vector<std::size_t>& list = dependants[read->index];
            // A view listed twice among the dependencies counts once.
            if (!list.empty() && list.back() == index)
                continue;
            list.push_back(index);
            reads[index].push_back(read->index);
            ++waitingOn[index];
        }
    }

    // std::greater turns the queue into a min-heap, so the lowest given position comes out first.
    // With A reading B and B reading C, the counts for A, B, C are 1, 1, 0, and the result is C,
    // B, A.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t index = 0; index < count; ++index) {
        if (waitingOn[index] == 0)
            ready.push(index);
    }
    std::vector<bool> written(count, false);
    std::vector<std::size_t> walked(count, 0);
    std::size_t walk = 0;
    std::vector<const View*> ordered;
    ordered.reserve(count);
    // Only moves forward, since a written view never becomes unwritten again.
    std::size_t firstUnwritten = 0;
    while (ordered.size() < count) {
        if (ready.empty()) {
            // Only cycles and the views over them are left. From the first view left, the views it reads lead
            // into a cycle; the first view met twice breaks it.
            while (written[firstUnwritten])
                ++firstUnwritten;
            // A new number for each walk marks the views met in it, so the marks need no clearing.
            ++walk;
            std::size_t at = firstUnwritten;
            while (walked[at] != walk) {
                walked[at] = walk;
                const auto next =
                    std::find_if(reads[at].begin(), reads[at].end(), [&](std::size_t read) { return !written[read]; });
                if (next == reads[at].end())
                    break;
                at = *next;
            }
            // With A reading B, and B and C reading each other, the walk goes A, B, C, B and stops
            // at B. Writing B releases both A and C, so the result is B, A, C.
            waitingOn[at] = 0;
            ready.push(at);
        }
        const std::size_t next = ready.top();
        ready.pop();
        if (written[next])
            continue;
        written[next] = true;
        ordered.push_back(views[next]);
        for (const std::size_t dependant : dependants[next]) {
            // The test for 0 keeps the unsigned count from wrapping and a view from being queued
            // twice, which matters once a cycle has been broken by force.
            if (!written[dependant] && waitingOn[dependant] != 0 && --waitingOn[dependant] == 0)
                ready.push(dependant);
        }
    }
    views = std::move(ordered);
}

} // namespace orvo::schema
