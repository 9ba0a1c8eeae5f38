// Sorting a list of schema objects by owner, then name, with each element's names read once.
#pragma once

#include "foundation/sql/Identifier.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orvo::delta {

/// The order of std::sort with schema::SchemaObjectNameLess, to the element: std::sort's steps depend only on
/// the answers of the comparisons, and these answer alike, so even objects of one owner and name end up in
/// the same places. The owner and name are fetched once per element instead of twice per comparison, and
/// owners are ordered only when they differ: most comparisons are within one owner, whose name the objects
/// may each hold in a value of their own, and identical texts are told in one pass instead of two orderings.
template <class T> void sortByOwnerAndName(std::vector<const T*>& list)
{
    struct Keyed {
        const sql::Identifier* owner;
        const sql::Identifier* name;
        const T* element;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (const T* element : list)
        keyed.push_back({&element->getSchemaName(), &element->getName(), element});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Identical texts order as equal; any other pair of owners is ordered as the name order would.
        if (!a.owner->sameValue(*b.owner) && *a.owner != *b.owner) {
            if (*a.owner < *b.owner)
                return true;
            if (*b.owner < *a.owner)
                return false;
        }
        return *a.name < *b.name;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].element;
}

} // namespace orvo::delta
