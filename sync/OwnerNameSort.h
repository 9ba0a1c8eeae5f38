// Sorting a list of schema objects by owner, then name, with each element's names read once.
#pragma once

#include "foundation/sql/Identifier.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

namespace orvo::delta {

/// The order of std::sort with schema::SchemaObjectNameLess, to the element: std::sort's steps depend only on
/// the answers of the comparisons, and these answer alike, so even objects of one owner and name end up in
/// the same places. The owner and name are fetched once per element instead of twice per comparison, and
/// owners are ordered only when they differ: most comparisons are within one owner, whose name the objects
/// may each hold in a value of their own, and identical texts are told in one pass instead of two orderings.
/// A list already in strictly ascending order costs one comparison per element.
template <class T> void sortByOwnerAndName(std::vector<const T*>& list)
{
    struct Keyed {
        const sql::Identifier* owner;
        const sql::Identifier* name;
        const T* element;
    };
    const auto less = [](const Keyed& a, const Keyed& b) {
        // Identical texts order as equal; any other pair of owners is ordered as the name order would.
        if (!a.owner->sameValue(*b.owner) && *a.owner != *b.owner) {
            if (*a.owner < *b.owner)
                return true;
            if (*b.owner < *a.owner)
                return false;
        }
        return *a.name < *b.name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (const T* element : list)
        keyed.push_back({&element->getSchemaName(), &element->getName(), element});
    // Lists gathered in the model's own order mostly arrive sorted. A strictly ascending list is what std::sort
    // would leave, so it stays as it is; one with an equal pair is sorted, so that equal elements end up where
    // std::sort puts them.
    bool ascending = true;
    for (std::size_t i = 1; i < keyed.size() && ascending; ++i)
        ascending = less(keyed[i - 1], keyed[i]);
    if (ascending)
        return;
    std::sort(keyed.begin(), keyed.end(), less);
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].element;
}

/// The order of sortByOwnerAndName, to the element, for objects that their owners' maps by name hold: the
/// list is read off the maps of its owners, in owner order, with no name compared. `mapOf(owner)` gives the
/// owner's map (null when there is none). A list much shorter than the maps it would walk, of many owners, or
/// with an element that is not in its owner's map under its own name, is sorted by sortByOwnerAndName.
/// Every element found in a map has a name of its own within its owner, so the order is the only sorted one.
template <class T, class MapOf> void sortByOwnerAndNameInMaps(std::vector<const T*>& list, MapOf mapOf)
{
    constexpr std::size_t kMostOwners = 16;
    if (list.size() < 2)
        return;
    std::vector<const sql::Identifier*> owners;
    for (const T* element : list) {
        const sql::Identifier& owner = element->getSchemaName();
        if (std::none_of(owners.begin(), owners.end(), [&](const sql::Identifier* seen) { return *seen == owner; })) {
            if (owners.size() == kMostOwners)
                return sortByOwnerAndName(list);
            owners.push_back(&owner);
        }
    }
    std::sort(owners.begin(), owners.end(), [](const sql::Identifier* a, const sql::Identifier* b) { return *a < *b; });
    using Map = std::remove_cv_t<std::remove_reference_t<decltype(*mapOf(*owners.front()))>>;
    std::vector<const Map*> maps;
    std::size_t walked = 0;
    for (const sql::Identifier* owner : owners) {
        const Map* map = mapOf(*owner);
        if (map == nullptr)
            return sortByOwnerAndName(list);
        walked += map->size();
        maps.push_back(map);
    }
    // Walking a map costs about what a few comparisons cost; beyond that the sort is cheaper.
    if (walked > 4 * list.size())
        return sortByOwnerAndName(list);
    // The elements by address, for their counts in one block rather than a node each.
    std::vector<const T*> members(list);
    std::sort(members.begin(), members.end(), std::less<const T*>());
    std::vector<const T*> ordered;
    ordered.reserve(list.size());
    for (std::size_t owner_idx = 0; owner_idx < maps.size(); ++owner_idx) {
        for (const auto& [name, object] : *maps[owner_idx]) {
            const auto [first, last] = std::equal_range(members.begin(), members.end(), object, std::less<const T*>());
            if (first == last)
                continue;
            if (name != object->getName() || object->getSchemaName() != *owners[owner_idx])
                return sortByOwnerAndName(list);
            ordered.insert(ordered.end(), last - first, object);
        }
    }
    if (ordered.size() != list.size())
        return sortByOwnerAndName(list);
    list.swap(ordered);
}

} // namespace orvo::delta
