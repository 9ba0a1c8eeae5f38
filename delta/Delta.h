// Root of the delta tree, the state codes and the generic list comparisons the compare functions use.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/util/Utf16.h"
#include "schema/ColumnList.h"

#include <cstddef>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvo::delta {

class DeltaOptions;

/// Outcome of a property with more than two values; the sides are named from the working database.
enum class DeltaState : int {
    NotCompared = -1,
    Equal = 0,
    /// Only on the new (reference) side.
    Extra = 1,
    /// Only on the old (working) side.
    Absent = 2,
    NotEqual = 3,
};

/// Any delta can be owned and deleted through this class.
class Delta {
public:
    Delta() = default;
    virtual ~Delta();

protected:
    Delta(const Delta&) = default;
    Delta& operator=(const Delta&) = default;
};

/// The delta of one position of a cluster's or an index's column list.
class ColumnDelta : public Delta {
public:
    virtual const schema::ColumnObject* getOldColumn() const = 0;
    virtual const schema::ColumnObject* getNewColumn() const = 0;
    virtual bool isEquivalent() const = 0;
    /// The "column" element of the delta.
    virtual void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                          bool includeTextDetails) const = 0;
    virtual bool nameDiffers() const = 0;
};

/// Text keys (grant keys, LOB keys) order by UTF-16 code unit, case-sensitive.
struct TextKeyLess {
    bool operator()(const std::wstring& lhs, const std::wstring& rhs) const noexcept
    {
        return util::compareUtf16Units(lhs, rhs) < 0;
    }
};

/// The map type for text keys: never ordered by raw wchar_t values.
template <class Obj> using TextKeyMap = std::map<std::wstring, const Obj*, TextKeyLess>;

/// A key that stays in its map; compares by the referenced key.
template <class T> class KeyRef {
public:
    explicit KeyRef(const T& key) noexcept : key_(&key) {}
    const T& get() const noexcept { return *key_; }
    bool operator<(const KeyRef& other) const noexcept
    {
        if constexpr (std::is_same_v<T, std::wstring>)
            return TextKeyLess()(*key_, *other.key_);
        else
            return *key_ < *other.key_;
    }

private:
    const T* key_;
};

/// Stops the program when an invariant of the model is broken; not compiled out by NDEBUG.
[[noreturn]] void deltaAssertionFailed(const char* expression, const char* file, int line);

#define ORVO_DELTA_ASSERT(expr)                                                                                        \
    ((expr) ? static_cast<void>(0) : ::orvo::delta::deltaAssertionFailed(#expr, __FILE__, __LINE__))

template <class Obj, class D = Delta>
using CompareFn = std::unique_ptr<D> (*)(const Obj* oldObj, const Obj* newObj, const DeltaOptions& options);

template <class X>
using ColumnCompareFn = std::unique_ptr<ColumnDelta> (*)(const schema::ColumnObject* oldColumn,
                                                         const schema::ColumnObject* newColumn,
                                                         const DeltaOptions& options, X extra);

/// Equivalent list of the pair-keeping instances: (old, new).
template <class Obj> using EquivalentPairs = std::vector<std::pair<const Obj*, const Obj*>>;

namespace detail {

template <class Key>
inline constexpr bool kKeyByRef = std::is_same_v<Key, std::wstring> || std::is_same_v<Key, sql::Identifier>;

template <class Key> using CollectedKey = std::conditional_t<kKeyByRef<Key>, KeyRef<Key>, Key>;

template <class Key> const Key& keyOf(const CollectedKey<Key>& key) noexcept
{
    if constexpr (kKeyByRef<Key>)
        return key.get();
    else
        return key;
}

template <class Map> std::vector<CollectedKey<typename Map::key_type>> collectKeys(const Map& map)
{
    std::vector<CollectedKey<typename Map::key_type>> keys;
    keys.reserve(map.size());
    for (const auto& entry : map)
        keys.emplace_back(entry.first);
    return keys;
}

template <class Obj> void appendEquivalent(EquivalentPairs<Obj>& list, const Obj* oldObj, const Obj* newObj)
{
    list.emplace_back(oldObj, newObj);
}

template <class Obj> void appendEquivalent(std::vector<const Obj*>& list, const Obj* oldObj, const Obj*)
{
    list.push_back(oldObj);
}

} // namespace detail

/// Pairs the objects of two maps by key into four lists, each in ascending key order: extra (new
/// only), absent (old only), equivalent (pairs, or the old object in the old-keeping instances)
/// and the deltas of the differing pairs. The lists are appended to.
template <class Map, class Obj, class EquivalentList, class D>
void compareKeyed(const DeltaOptions& options, const Map& oldMap, const Map& newMap, std::vector<const Obj*>& extra,
                  std::vector<const Obj*>& absent, EquivalentList& equivalent,
                  std::vector<std::unique_ptr<D>>& notEqual, CompareFn<Obj, D> compare)
{
    using Key = typename Map::key_type;
    static_assert(std::is_same_v<typename Map::mapped_type, const Obj*>, "maps hold const object pointers");
    static_assert(!std::is_same_v<Key, std::wstring> || std::is_same_v<typename Map::key_compare, TextKeyLess>,
                  "text keys are ordered by code unit");
    using Collected = detail::CollectedKey<Key>;
    const auto less = [cmp = oldMap.key_comp()](const Collected& lhs, const Collected& rhs) {
        return cmp(detail::keyOf<Key>(lhs), detail::keyOf<Key>(rhs));
    };

    const std::vector<Collected> oldKeys = detail::collectKeys(oldMap);
    const std::vector<Collected> newKeys = detail::collectKeys(newMap);

    // One linear merge: new-only keys go to extra, old-only to absent; common keys are compared after.
    std::vector<Collected> common;
    common.reserve(oldKeys.size() < newKeys.size() ? oldKeys.size() : newKeys.size());
    auto oldIt = oldKeys.begin();
    auto newIt = newKeys.begin();
    while (oldIt != oldKeys.end() || newIt != newKeys.end()) {
        if (newIt == newKeys.end() || (oldIt != oldKeys.end() && less(*oldIt, *newIt))) {
            absent.push_back(oldMap.find(detail::keyOf<Key>(*oldIt))->second);
            ++oldIt;
        } else if (oldIt == oldKeys.end() || less(*newIt, *oldIt)) {
            extra.push_back(newMap.find(detail::keyOf<Key>(*newIt))->second);
            ++newIt;
        } else {
            common.push_back(*oldIt);
            ++oldIt;
            ++newIt;
        }
    }

    for (const Collected& key : common) {
        const Obj* pOldObj = oldMap.find(detail::keyOf<Key>(key))->second;
        ORVO_DELTA_ASSERT(pOldObj);
        const Obj* pNewObj = newMap.find(detail::keyOf<Key>(key))->second;
        ORVO_DELTA_ASSERT(pNewObj);
        std::unique_ptr<D> delta = compare(pOldObj, pNewObj, options);
        if (!delta)
            detail::appendEquivalent(equivalent, pOldObj, pNewObj);
        else
            notEqual.push_back(std::move(delta));
    }
}

/// Compares two column lists position by position over the shorter length. `out` stays empty when
/// every position is equivalent and the lengths agree (or one list is empty); otherwise it holds
/// one entry per compared position, null where that position is equivalent.
template <class X>
void compareColumnLists(const DeltaOptions& options, const schema::ColumnList& oldList,
                        const schema::ColumnList& newList, std::vector<std::unique_ptr<ColumnDelta>>& out,
                        ColumnCompareFn<X> compare, X extra)
{
    const unsigned oldCount = oldList.getColumnCount();
    const unsigned newCount = newList.getColumnCount();
    const unsigned count = oldCount < newCount ? oldCount : newCount;
    for (unsigned id = 1; id <= count; ++id) {
        std::unique_ptr<ColumnDelta> delta = compare(oldList.getColumn(id), newList.getColumn(id), options, extra);
        if (!delta)
            continue;
        if (out.empty())
            out.reserve(count);
        while (out.size() < id)
            out.emplace_back();
        out[id - 1] = std::move(delta);
    }
    if (out.empty() && oldCount == newCount)
        return;
    if (out.empty())
        out.reserve(count);
    while (out.size() < count)
        out.emplace_back();
}

/// The state of two optional texts (empty is missing): Equal, Extra, Absent or NotEqual.
DeltaState compareTextState(const std::wstring& oldText, const std::wstring& newText);

} // namespace orvo::delta
