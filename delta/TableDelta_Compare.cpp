/*
 * Compares two tables and records the outcome in a TableDelta. TableDelta::compare settles the
 * table type, scope and organisation before the steps that depend on their verdicts. Indexes,
 * checks, keys and foreign keys are paired by definition and the leftovers by name; each pairing
 * becomes a number in a Numbering, and compareSorted merges the two numbered lists into the four
 * result lists. Columns enter compareSorted under their names, while triggers and LOB storages go
 * through compareKeyed. Column renames and schema mappings are applied to the new table's side, so
 * that matching happens in the old table's terms.
 */
#include "delta/TableDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/LeftOutNames.h"
#include "delta/NormalizeSqlText.h"
#include "delta/TableOrgClusteredDelta.h"
#include "delta/TableOrgExternalDelta.h"
#include "delta/TableOrgHeapDelta.h"
#include "delta/TableOrgIotDelta.h"
#include "delta/TableOrgTempDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/ObjGrants.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOfType.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"

#include <algorithm>
#include <map>
#include <set>

namespace orvo::delta {

namespace {

// Levels of the child-kind options: 0 none, 2 every child; any other value only the children that touch a
// column the other table has.
constexpr int kLevelNone = 0;
constexpr int kLevelAll = 2;

/// Numbers the children of one kind so that the keyed comparison keeps the pairing order. The numbers rise,
/// so both lists are in number order as they are built.
template <class Obj> class Numbering {
public:
    using Entry = std::pair<unsigned, const Obj*>;
    using NumberList = std::vector<Entry>;

    Numbering(std::size_t oldCount, std::size_t newCount)
    {
        oldList_.reserve(oldCount);
        newList_.reserve(newCount);
    }

    // A number given to one side alone finds no partner in the merge, so the child ends up absent
    // (old) or extra (new). With a pair a/x, then old b, then new y, the old list is (1 a)(2 b)
    // and the new list (1 x)(3 y): a and x are compared, b is absent, y is extra.
    void numberOld(const Obj* obj) { oldList_.emplace_back(++counter_, obj); }
    void numberNew(const Obj* obj) { newList_.emplace_back(++counter_, obj); }
    // The shared number is what makes the merge treat the two as one child. Number a given child
    // once, or it is reported twice.
    void numberPair(const Obj* oldObj, const Obj* newObj)
    {
        ++counter_;
        oldList_.emplace_back(counter_, oldObj);
        newList_.emplace_back(counter_, newObj);
    }
    const NumberList& oldList() const noexcept { return oldList_; }
    const NumberList& newList() const noexcept { return newList_; }

private:
    unsigned counter_ = 0;
    NumberList oldList_;
    NumberList newList_;
};

/// Pairs two lists of (key, child) in ascending key order, without repeated keys, into the four lists as
/// compareKeyed does for maps: each list in ascending key order. `same` is the equality of `less`.
template <class Entry, class Less, class Same, class Lists, class Obj, class D>
void compareSorted(const DeltaOptions& options, const std::vector<Entry>& oldList, const std::vector<Entry>& newList,
                   Less less, Same same, Lists& lists, CompareFn<Obj, D> compare)
{
    const auto pair = [&](const Obj* oldObj, const Obj* newObj) {
        ORVO_DELTA_ASSERT(oldObj && newObj);
        std::unique_ptr<D> delta = compare(oldObj, newObj, options);
        if (!delta)
            detail::appendEquivalent(lists.equivalent, oldObj, newObj);
        else
            lists.notEqual.push_back(std::move(delta));
    };
    // The same keys on both sides, the usual case, pair by position without ordering them again.
    if (oldList.size() == newList.size() &&
        std::equal(oldList.begin(), oldList.end(), newList.begin(),
                   [&same](const Entry& lhs, const Entry& rhs) { return same(lhs.first, rhs.first); })) {
        lists.equivalent.reserve(lists.equivalent.size() + oldList.size());
        for (std::size_t at = 0; at < oldList.size(); ++at)
            pair(oldList[at].second, newList[at].second);
        // The merge below would give the same result here, as each of its steps would reach the
        // pairing branch.
        return;
    }
    auto oldIt = oldList.begin();
    auto newIt = newList.begin();
    while (oldIt != oldList.end() || newIt != newList.end()) {
        // When the new list is used up, the loop condition guarantees an old entry. Otherwise an
        // old key below the current new key cannot occur further on, because the new list ascends.
        // With old keys 2, 5 and new keys 3, 5, first 2 is absent, then 3 is extra, then the two
        // 5s are compared.
        if (newIt == newList.end() || (oldIt != oldList.end() && less(oldIt->first, newIt->first))) {
            lists.absent.push_back((oldIt++)->second);
        } else if (oldIt == oldList.end() || less(newIt->first, oldIt->first)) {
            lists.extra.push_back((newIt++)->second);
        } else {
            // Neither key is less, so they are equal and both sides move on. A key repeated in one
            // list could leave its second child one-sided, hence the rule against repeated keys.
            pair(oldIt->second, newIt->second);
            ++oldIt;
            ++newIt;
        }
    }
}

template <class Obj, class Lists, class D>
void compareNumbered(const DeltaOptions& options, const Numbering<Obj>& numbering, Lists& lists,
                     CompareFn<Obj, D> compare)
{
    compareSorted(options, numbering.oldList(), numbering.newList(), std::less<unsigned>(), std::equal_to<unsigned>(),
                  lists, compare);
}

/// Children under text keys, in TextKeyLess order with equal keys in the order added: a handful per table, so
/// a flat list sorted once in place of a tree. A child taken out stays in place, marked.
template <class Obj> class TextKeyList {
public:
    explicit TextKeyList(std::size_t expected) { entries_.reserve(expected); }

    // Entries stand in the order added until sort is called. The binary search in take needs
    // sorted entries, so call sort after the last add.
    void add(std::wstring key, const Obj* obj) { entries_.push_back({std::move(key), obj, false}); }

    /// Sorts the list; with `firstOfKey`, a later child of a key already held is taken out and returned, in
    /// the order added.
    std::vector<const Obj*> sort(bool firstOfKey)
    {
        std::vector<const Obj*> later;
        const auto less = [](const Entry& lhs, const Entry& rhs) { return TextKeyLess()(lhs.key, rhs.key); };
        const auto notBefore = [&less](const Entry& lhs, const Entry& rhs) { return !less(lhs, rhs); };
        // Looks for neighbours that are not strictly ascending. When there are none, the list is
        // already sorted and free of repeated keys, so both the sort and the search for repeats
        // can be skipped; an empty or one-element list ends here too.
        if (std::adjacent_find(entries_.begin(), entries_.end(), notBefore) == entries_.end())
            return later;
        for (std::size_t at = 0; at < entries_.size(); ++at)
            entries_[at].order = at;
        // Stability keeps equal keys in the order added, so that the first of them stays available
        // and take hands them out from the earliest on.
        std::stable_sort(entries_.begin(), entries_.end(), less);
        if (!firstOfKey)
            return later;
        std::vector<const Entry*> repeated;
        // Equal keys are neighbours now, so comparing with the predecessor picks all but the first
        // of a run: keys a, a, a, b give positions 1 and 2.
        for (std::size_t at = 1; at < entries_.size(); ++at)
            if (entries_[at].key == entries_[at - 1].key)
                repeated.push_back(&entries_[at]);
        // Repeats were found in key order and are put back in the order added. For keys added as
        // b, a, b, a, the sorted list yields the second a (order 3) before the second b (order 2);
        // afterwards b comes first.
        std::sort(repeated.begin(), repeated.end(),
                  [](const Entry* lhs, const Entry* rhs) { return lhs->order < rhs->order; });
        for (const Entry* entry : repeated) {
            later.push_back(entry->obj);
            const_cast<Entry*>(entry)->taken = true;
        }
        return later;
    }

    /// Takes out the first child of the key not taken yet; null when none.
    const Obj* take(const std::wstring& key)
    {
        // The search finds the first entry of the key, and the loop walks past those already
        // taken. Three entries of one key are thus handed out in the order added, one per call,
        // and a fourth call gives null.
        auto found =
            std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& entry, const std::wstring& k) { return TextKeyLess()(entry.key, k); });
        for (; found != entries_.end() && found->key == key; ++found) {
            if (!found->taken) {
                found->taken = true;
                return found->obj;
            }
        }
        return nullptr;
    }

    /// Calls `fn` for each child not taken, in list order.
    template <class Fn> void forEachLeft(Fn fn) const
    {
        // Children taken out by sort are passed over as well, so a caller that asked for
        // firstOfKey has to deal with the returned ones itself.
        for (const Entry& entry : entries_)
            if (!entry.taken)
                fn(entry.obj);
    }

private:
    struct Entry {
        std::wstring key;
        const Obj* obj;
        bool taken;
        std::size_t order = 0;
    };
    std::vector<Entry> entries_;
};

/// The leftover pairing by name shared by the keys: entered old keys that a new key names pair with it.
template <class Obj> class LeftoverByName {
public:
    explicit LeftoverByName(Numbering<Obj>& numbering) : numbering_(numbering) {}

    /// A generated child is numbered as old at once; a name taken already leaves the child unpaired too.
    void addOld(const Obj* obj)
    {
        // The test on isGenerated comes first and keeps generated children out of the name map, so
        // they are not matched by name. emplace leaves the first holder of a name in place and
        // reports the second, which is numbered as old.
        if (obj->isGenerated() || !byName_.emplace(obj->getName(), obj).second)
            numbering_.numberOld(obj);
    }
    // Callers send only new children that are not generated. This method does not test for that,
    // so generated ones have to be numbered as new beforehand.
    void pairOrNumberNew(const Obj* obj)
    {
        const auto found = byName_.find(obj->getName());
        if (found == byName_.end()) {
            numbering_.numberNew(obj);
            return;
        }
        numbering_.numberPair(found->second, obj);
        // An old child pairs once. A second new child of the same name then finds nothing and is
        // numbered as new.
        byName_.erase(found);
    }
    void numberRestAsOld()
    {
        for (const auto& entry : byName_)
            numbering_.numberOld(entry.second);
        byName_.clear();
    }

private:
    Numbering<Obj>& numbering_;
    std::map<sql::Identifier, const Obj*> byName_;
};

/// Keys and foreign keys: the old side enters its definition keys, the new side pairs by definition,
/// then by name.
template <class Obj> struct KeyPairing {
    std::vector<std::pair<const Obj*, std::wstring>> oldKeys;
    std::vector<std::pair<const Obj*, std::wstring>> newKeys;

    void run(Numbering<Obj>& numbering)
    {
        TextKeyList<Obj> byKey(oldKeys.size());
        // Moves the texts out of oldKeys, so run works once per object.
        for (auto& entry : oldKeys)
            byKey.add(std::move(entry.second), entry.first);
        // Repeated definitions stay in the list here, so two old keys over the same columns can
        // pair with two new ones.
        byKey.sort(false);
        std::vector<const Obj*> leftoverNew;
        for (const auto& entry : newKeys) {
            if (const Obj* found = byKey.take(entry.second)) {
                numbering.numberPair(found, entry.first);
            } else if (entry.first->isGenerated()) {
                numbering.numberNew(entry.first);
            } else {
                // Waits until each new key has had its chance by definition. Suppose old P is on
                // A, and the new keys are P on C, then Q on A. Pairing P by name at once would
                // leave Q without a partner; by waiting, Q takes old P by definition and new P is
                // numbered as new.
                leftoverNew.push_back(entry.first);
            }
        }
        LeftoverByName<Obj> leftover(numbering);
        byKey.forEachLeft([&leftover](const Obj* obj) { leftover.addOld(obj); });
        for (const Obj* obj : leftoverNew)
            leftover.pairOrNumberNew(obj);
        leftover.numberRestAsOld();
    }
};

/// Both lists complete, with the same names, the new one's through the renames.
bool sameColumnNames(const schema::ColumnList& oldList, const schema::ColumnList& newList, const IdentMap* renames)
{
    const unsigned count = oldList.getColumnCount();
    if (newList.getColumnCount() != count)
        return false;
    for (unsigned id = 1; id <= count; ++id) {
        const schema::ColumnObject* oldColumn = oldList.getColumn(id);
        const schema::ColumnObject* newColumn = newList.getColumn(id);
        if (!oldColumn || !newColumn || oldColumn->getName() != sql::mapIdentifier(newColumn->getName(), renames))
            return false;
    }
    return true;
}

// Decides whether a child counts at the chosen level. Level 0 is handled by the caller of the
// step, which does not start it then. Renames are passed for children of the new table and null
// for those of the old one, whose names need no mapping.
bool takesPart(int level, const TableColumnMap& otherColumns, const schema::ColumnList& columns,
               const IdentMap* renames)
{
    return level == kLevelAll || anyColumnIn(otherColumns, columns, renames);
}

} // namespace

std::unique_ptr<TableDelta> TableDelta::compare(const schema::Table* oldTable, const schema::Table* newTable,
                                                const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldTable && newTable);
    auto delta = std::make_unique<TableDelta>(oldTable, newTable);
    const IdentMap* renames = options.getRenamedColumns(newTable->getQualifiedName(nullptr));

    delta->compareNames(options);
    delta->containerTypeDiffers_ = oldTable->getContainerType() != newTable->getContainerType();
    delta->compareTableTypes(options);
    delta->tableScopeDiffers_ = oldTable->getDuration() != newTable->getDuration();
    if (oldTable->getDuration() != schema::duration::kPersistent &&
        newTable->getDuration() != schema::duration::kPersistent)
        delta->preservedDiffers_ = oldTable->isPreserveRows() != newTable->isPreserveRows();
    if (options.getTableAnalyzed())
        delta->analyzedDiffers_ = oldTable->isAnalyzed() != newTable->isAnalyzed();
    if (options.getTableComments())
        delta->commentState_ = compareTextState(oldTable->getComment(), newTable->getComment());
    // With a differing type or scope the organisations are not looked at, and
    // organizationTypeDiffers_ stays null rather than false.
    if (!delta->tableTypeDiffers_.isTrue() && !delta->tableScopeDiffers_.isTrue())
        delta->compareOrganizations(options, renames);
    // Uses the verdict of the step before. A null organisation type flag, as left when just one
    // table has an organisation code, does not block this comparison; a true one does.
    if (options.getTableRowDependencies() && !delta->tableTypeDiffers_.isTrue() &&
        !delta->tableScopeDiffers_.isTrue() && !delta->organizationTypeDiffers_.isTrue())
        delta->rowDependenciesDiffers_ = oldTable->hasRowDependencies() != newTable->hasRowDependencies();
    if (!delta->tableTypeDiffers_.isTrue())
        delta->compareChildren(options, renames);
    // Not gated by the flags above: grants are compared even when the table types differ.
    if (options.getTableGrants())
        delta->grantsDelta_ = ObjGrantsDelta::compare(&oldTable->getGrants(), &newTable->getGrants(), options,
                                                      options.getTableGrantOption());
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

void TableDelta::compareNames(const DeltaOptions& options)
{
    if (!options.getTableName())
        return;
    // Only the new side is mapped. If the mappings turn schema B into A, a new table in B and an
    // old one in A have the same owner.
    ownerDiffers_ = old_->getSchemaName() != new_->getSchemaName(options.getSchemaMappings());
    nameDiffers_ = old_->getName() != new_->getName();
}

void TableDelta::compareTableTypes(const DeltaOptions& options)
{
    const schema::TableOfType* oldType = old_->getTableTypeObject();
    const schema::TableOfType* newType = new_->getTableTypeObject();
    if (!oldType && !newType) {
        tableTypeDiffers_ = false;
    } else if (!oldType || !newType || oldType->getType() != newType->getType()) {
        tableTypeDiffers_ = true;
    } else {
        tableTypeDiffers_ = false;
        tableTypeDelta_ = TableOfTypeDelta::compare(oldType, newType, options);
    }
}

void TableDelta::compareOrganizations(const DeltaOptions& options, const IdentMap* renames)
{
    const int oldCode = old_->getOrganizationType();
    const int newCode = new_->getOrganizationType();
    if (oldCode != newCode) {
        // A table without an organisation code gives no verdict.
        if (oldCode != 0 && newCode != 0)
            organizationTypeDiffers_ = true;
        // Codes 1 and 3 give true; codes 0 and 3 leave the flag null. Neither case builds a
        // sub-delta, since the codes do not name one kind.
        return;
    }
    organizationTypeDiffers_ = false;
    const schema::TableOrg* oldOrg = old_->getOrganization();
    const schema::TableOrg* newOrg = new_->getOrganization();
    // The code names the class; a model whose object disagrees with its code gets no organisation delta.
    const auto both = [&](auto* tag) {
        using Org = std::remove_pointer_t<decltype(tag)>;
        // The tag is a null pointer whose type alone is used. dynamic_cast gives null for a
        // missing object as well as for one of another class, so one test on the results covers
        // both cases.
        return std::make_pair(dynamic_cast<const Org*>(oldOrg), dynamic_cast<const Org*>(newOrg));
    };
    switch (oldCode) {
    case 1: {
        const auto [o, n] = both(static_cast<schema::TableOrgHeap*>(nullptr));
        if (o && n)
            organizationDelta_ = TableOrgHeapDelta::compare(o, n, options);
        break;
    }
    case 2: {
        const auto [o, n] = both(static_cast<schema::TableOrgClustered*>(nullptr));
        if (o && n)
            organizationDelta_ = TableOrgClusteredDelta::compare(o, n, options, renames);
        break;
    }
    case 3: {
        const auto [o, n] = both(static_cast<schema::TableOrgIot*>(nullptr));
        if (o && n)
            organizationDelta_ = TableOrgIotDelta::compare(o, n, options, renames);
        break;
    }
    case 4: {
        const auto [o, n] = both(static_cast<schema::TableOrgTemp*>(nullptr));
        if (o && n)
            organizationDelta_ = TableOrgTempDelta::compare(o, n, options);
        break;
    }
    case 5: {
        const auto [o, n] = both(static_cast<schema::TableOrgExternal*>(nullptr));
        if (o && n)
            organizationDelta_ = TableOrgExternalDelta::compare(o, n, options);
        break;
    }
    default:
        break;
    }
}

void TableDelta::compareChildren(const DeltaOptions& options, const IdentMap* renames)
{
    // Built even when columns are not compared: the child filters look columns up in them.
    const TableColumnMap oldColumns(*old_, nullptr);
    // Keyed through the renames, so both maps use the old table's column names. The filters test
    // old children against the new map and new children against the old one.
    const TableColumnMap newColumns(*new_, renames, &oldColumns);
    // Called without a test because it checks two options itself: the columns may be left out
    // while their order is still compared.
    compareColumns(options, renames, oldColumns, newColumns);
    if (options.getIndexTableIndexes() != kLevelNone)
        compareIndexes(options, renames, oldColumns, newColumns);
    if (options.getCheckInclude() != kLevelNone)
        compareChecks(options, renames, oldColumns, newColumns);
    if (options.getTablePrimaryKeyColumns())
        comparePrimaryKeyColumns(renames);
    if (options.getUniqueKeyInclude() != kLevelNone)
        compareUniqueKeys(options, renames, oldColumns, newColumns);
    if (options.getForeignKeyInclude() != kLevelNone)
        compareForeignKeys(options, renames, oldColumns, newColumns);
    if (options.getTriggerTableTriggers())
        compareTriggers(options);
    if (options.getLobStorageInclude())
        compareLOBStorages(options);
}

void TableDelta::compareColumns(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                                const TableColumnMap& newColumns)
{
    // The entries hold pointers to names, so both functions compare the names behind them;
    // comparing the pointers would order by address. The entries have to be ascending and without
    // repeats, as compareSorted demands.
    if (options.getColumnInclude())
        compareSorted(
            options, oldColumns.entries(), newColumns.entries(),
            [](const sql::Identifier* lhs, const sql::Identifier* rhs) { return *lhs < *rhs; },
            [](const sql::Identifier* lhs, const sql::Identifier* rhs) { return *lhs == *rhs; }, columns_,
            &TableColDelta::compare);
    if (!options.getTableColumnOrder())
        return;
    const unsigned oldCount = old_->getColumnCount();
    // With fewer new columns the old sequence cannot be present in full, so the answer is true at
    // once. This also keeps the ids in the loop within the new list.
    if (new_->getColumnCount() < oldCount) {
        columnOrderDiffers_ = true;
        return;
    }
    columnOrderDiffers_ = false;
    // Columns appended to the new table are not looked at.
    const schema::ColumnList& oldList = old_->getColumns();
    const schema::ColumnList& newList = new_->getColumns();
    // Compares position by position. Old A, B, C against new A, B, C, D stays false; against new
    // A, D, B, C it turns true at id 2, where B meets D.
    for (unsigned id = 1; id <= oldCount; ++id) {
        if (oldList.getColumnName(id) != newList.getColumnName(id, renames)) {
            columnOrderDiffers_ = true;
            return;
        }
    }
}

void TableDelta::compareIndexes(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                                const TableColumnMap& newColumns)
{
    const int level = options.getIndexTableIndexes();
    const IdentMap* mapping = options.getSchemaMappings();
    const LeftOutNames* leftOut = options.getLeftOutNames();
    // An index a capture left out is unknown on both sides: never dropped, never created.
    const auto takesPartIndex = [level, leftOut, mapping, this](const schema::Index* index, const TableColumnMap& other,
                                                                const IdentMap* map) {
        // The new table's index is looked up under its mapped schema name, an old one under its
        // own; the owning table tells which side the index is on.
        if (leftOut != nullptr &&
            leftOut->isIndex(index->getQualifiedName(index->getTable() == new_ ? mapping : nullptr)))
            return false;
        // Function-based and bitmap join indexes take part without a look at their columns,
        // whatever the level.
        return level == kLevelAll || index->isFunctionBased() || index->getIndexType() == schema::Index::kBitmapJoin ||
               anyColumnIn(other, index->getColumns(), map);
    };
    Numbering<schema::Index> numbering(old_->getIndexes(true).size(), new_->getIndexes(true).size());
    TextKeyList<schema::Index> byKey(old_->getIndexes(true).size());
    for (const schema::Index* index : old_->getIndexes(true))
        if (takesPartIndex(index, newColumns, nullptr))
            byKey.add(indexMatchKey(*index, nullptr, nullptr), index);
    // An old index whose definition an earlier one holds is not lost: it is handled as unpaired below.
    const std::vector<const schema::Index*> sameKeyOld = byKey.sort(true);
    std::vector<const schema::Index*> leftoverNew;
    for (const schema::Index* index : new_->getIndexes(true)) {
        if (!takesPartIndex(index, oldColumns, renames))
            continue;
        // The key of a new index is built with the options and renames, that of an old one with
        // neither, so the texts meet in the old table's terms.
        if (const schema::Index* found = byKey.take(indexMatchKey(*index, &options, renames))) {
            numbering.numberPair(found, index);
        } else if (index->isGenerated()) {
            numbering.numberNew(index);
        } else {
            leftoverNew.push_back(index);
        }
    }
    std::map<sql::QualifiedName, const schema::Index*> leftoverOld;
    const auto addLeftoverOld = [&](const schema::Index* index) {
        if (index->isGenerated() || !leftoverOld.emplace(index->getQualifiedName(nullptr), index).second)
            numbering.numberOld(index);
    };
    byKey.forEachLeft(addLeftoverOld);
    // Suppose old X and Y share one definition, X first, and new X and Y share it too. Sorting
    // takes old Y out, new X pairs with old X, and new Y finds no key left. Entering old Y here
    // lets the names join the two.
    for (const schema::Index* index : sameKeyOld)
        addLeftoverOld(index);
    for (const schema::Index* index : leftoverNew) {
        const auto found = leftoverOld.find(index->getQualifiedName(mapping));
        if (found == leftoverOld.end()) {
            numbering.numberNew(index);
            continue;
        }
        numbering.numberPair(found->second, index);
        leftoverOld.erase(found);
    }
    for (const auto& entry : leftoverOld)
        numbering.numberOld(entry.second);
    compareNumbered(options, numbering, indexes_, &IndexDelta::compare);
}

void TableDelta::compareChecks(const DeltaOptions& options, const IdentMap* renames, const TableColumnMap& oldColumns,
                               const TableColumnMap& newColumns)
{
    const int level = options.getCheckInclude();
    const auto takesPartCheck = [level](const schema::CheckConstraint* check, const TableColumnMap& other,
                                        const IdentMap* map) {
        // A check without columns always takes part, as a test for shared columns would have
        // nothing to find.
        return check->getColumnCount() == 0 || takesPart(level, other, check->getColumns(), map);
    };
    const auto& oldChecks = old_->getCheckConstraints();
    const auto& newChecks = new_->getCheckConstraints();
    Numbering<schema::CheckConstraint> numbering(oldChecks.size(), newChecks.size());
    // The same conditions in the same order, all taking part and none touched by the renames, pair in turn,
    // as the pairing by normalised condition below would pair them.
    const auto sameInTurn = [&] {
        if (oldChecks.size() != newChecks.size())
            return false;
        for (std::size_t at = 0; at < oldChecks.size(); ++at) {
            const schema::CheckConstraint* oldCheck = oldChecks[at];
            const schema::CheckConstraint* newCheck = newChecks[at];
            // Equal raw text gives equal normalised text as long as the renames leave the columns
            // alone, so normalising can be skipped. A single mismatch sends the whole list to the
            // general pairing.
            if (oldCheck->getSearchCondition() != newCheck->getSearchCondition() ||
                !takesPartCheck(oldCheck, newColumns, nullptr) || !takesPartCheck(newCheck, oldColumns, renames) ||
                renamesTouchColumns(newCheck->getColumns(), renames))
                return false;
        }
        return true;
    };
    if (sameInTurn()) {
        for (std::size_t at = 0; at < oldChecks.size(); ++at)
            numbering.numberPair(oldChecks[at], newChecks[at]);
        compareNumbered(options, numbering, checks_, &CkDelta::compare);
        return;
    }
    // Here the new side is entered and the old side takes from it, the reverse of KeyPairing, so
    // the numbers of the pairs follow the old table's order.
    TextKeyList<schema::CheckConstraint> byCondition(newChecks.size());
    for (const schema::CheckConstraint* check : newChecks) {
        if (!takesPartCheck(check, oldColumns, renames))
            continue;
        const IdentMap* map = renamesTouchColumns(check->getColumns(), renames) ? renames : nullptr;
        byCondition.add(normalizeSqlText(check->getSearchCondition(), true, map), check);
    }
    byCondition.sort(false);
    LeftoverByName<schema::CheckConstraint> leftover(numbering);
    for (const schema::CheckConstraint* check : oldChecks) {
        if (!takesPartCheck(check, newColumns, nullptr))
            continue;
        if (const schema::CheckConstraint* found =
                byCondition.take(normalizeSqlText(check->getSearchCondition(), true, nullptr))) {
            numbering.numberPair(check, found);
        } else {
            // Old leftovers collect while the loop runs; new ones wait until it is done, so a
            // match by condition has precedence over one by name.
            leftover.addOld(check);
        }
    }
    byCondition.forEachLeft([&](const schema::CheckConstraint* check) {
        if (check->isGenerated())
            numbering.numberNew(check);
        else
            leftover.pairOrNumberNew(check);
    });
    leftover.numberRestAsOld();
    compareNumbered(options, numbering, checks_, &CkDelta::compare);
}

// Only the column lists enter the comparison, with the new key's names taken through the renames,
// so a changed key name alone leaves the state at Equal.
void TableDelta::comparePrimaryKeyColumns(const IdentMap* renames)
{
    const schema::PrimaryKey* oldKey = old_->getPrimaryKey();
    const schema::PrimaryKey* newKey = new_->getPrimaryKey();
    if (!oldKey)
        primaryKeyColumnsState_ = newKey ? DeltaState::Extra : DeltaState::Equal;
    else if (!newKey)
        primaryKeyColumnsState_ = DeltaState::Absent;
    else
        primaryKeyColumnsState_ = oldKey->getColumns().hasSameColumns(newKey->getColumns(), renames, true, false)
                                      ? DeltaState::Equal
                                      : DeltaState::NotEqual;
}

void TableDelta::compareUniqueKeys(const DeltaOptions& options, const IdentMap* renames,
                                   const TableColumnMap& oldColumns, const TableColumnMap& newColumns)
{
    const int level = options.getUniqueKeyInclude();
    std::vector<const schema::UniqueConstraint*> oldKeys;
    std::vector<const schema::UniqueConstraint*> newKeys;
    oldKeys.reserve(old_->getUniqueKeys().size() + 1);
    newKeys.reserve(new_->getUniqueKeys().size() + 1);
    // The primary key goes first on both sides and shares the list with the unique keys. In the
    // pairing in turn only the columns count, so a primary key over ID can meet a unique key over
    // ID.
    if (const schema::PrimaryKey* key = old_->getPrimaryKey())
        oldKeys.push_back(key);
    for (const schema::UniqueKey* key : old_->getUniqueKeys())
        oldKeys.push_back(key);
    if (const schema::PrimaryKey* key = new_->getPrimaryKey())
        newKeys.push_back(key);
    for (const schema::UniqueKey* key : new_->getUniqueKeys())
        newKeys.push_back(key);
    // Keys over the same column names in the same order, all taking part, pair in turn, as the pairing by
    // column text below would pair them.
    if (oldKeys.size() == newKeys.size()) {
        // Ends at the first mismatch. With no keys on either side it stays true, and the result
        // lists stay empty.
        bool inTurn = true;
        for (std::size_t at = 0; inTurn && at < oldKeys.size(); ++at)
            inTurn = sameColumnNames(oldKeys[at]->getColumns(), newKeys[at]->getColumns(), renames) &&
                     takesPart(level, newColumns, oldKeys[at]->getColumns(), nullptr) &&
                     takesPart(level, oldColumns, newKeys[at]->getColumns(), renames);
        if (inTurn) {
            Numbering<schema::UniqueConstraint> numbering(oldKeys.size(), newKeys.size());
            for (std::size_t at = 0; at < oldKeys.size(); ++at)
                numbering.numberPair(oldKeys[at], newKeys[at]);
            compareNumbered(options, numbering, uniques_, &UkDelta::compare);
            return;
        }
    }
    // Old keys are filtered against the new columns and new keys against the old ones, so below
    // the full level a key enters just when the other table has one of its columns.
    KeyPairing<schema::UniqueConstraint> pairing;
    for (const schema::UniqueConstraint* key : oldKeys)
        if (takesPart(level, newColumns, key->getColumns(), nullptr))
            pairing.oldKeys.emplace_back(key, keyColumnsMatchKey(*key, nullptr));
    for (const schema::UniqueConstraint* key : newKeys)
        if (takesPart(level, oldColumns, key->getColumns(), renames))
            pairing.newKeys.emplace_back(key, keyColumnsMatchKey(*key, renames));
    Numbering<schema::UniqueConstraint> numbering(pairing.oldKeys.size(), pairing.newKeys.size());
    pairing.run(numbering);
    compareNumbered(options, numbering, uniques_, &UkDelta::compare);
}

void TableDelta::compareForeignKeys(const DeltaOptions& options, const IdentMap* renames,
                                    const TableColumnMap& oldColumns, const TableColumnMap& newColumns)
{
    const int level = options.getForeignKeyInclude();
    // Unlike the unique keys, there is no short cut for equal lists: each key that takes part gets
    // its match text and goes through KeyPairing.
    KeyPairing<schema::ForeignKey> pairing;
    // A foreign key a capture left out, or one to a table left out, is unknown on both sides.
    const LeftOutNames* leftOut = options.getLeftOutNames();
    const IdentMap* mapping = options.getSchemaMappings();
    for (const schema::ForeignKey* key : old_->getForeignKeys())
        if (takesPart(level, newColumns, key->getColumns(), nullptr) &&
            (leftOut == nullptr || !leftOut->isForeignKey(*key, nullptr)))
            pairing.oldKeys.emplace_back(key, foreignKeyMatchKey(*key, nullptr, nullptr));
    for (const schema::ForeignKey* key : new_->getForeignKeys())
        if (takesPart(level, oldColumns, key->getColumns(), renames) &&
            (leftOut == nullptr || !leftOut->isForeignKey(*key, mapping)))
            pairing.newKeys.emplace_back(key, foreignKeyMatchKey(*key, &options, renames));
    Numbering<schema::ForeignKey> numbering(pairing.oldKeys.size(), pairing.newKeys.size());
    pairing.run(numbering);
    compareNumbered(options, numbering, foreigns_, &FkDelta::compare);
}

void TableDelta::compareTriggers(const DeltaOptions& options)
{
    // A trigger a capture left out is unknown on both sides.
    const LeftOutNames* leftOut = options.getLeftOutNames();
    // Only the new side gets the schema mappings. A left-out trigger is to be in neither map, so
    // that it cannot show up as absent or extra.
    const auto oldMap = triggersByName(old_->getTriggers(), nullptr, leftOut);
    const auto newMap = triggersByName(new_->getTriggers(), options.getSchemaMappings(), leftOut);
    compareKeyed(options, oldMap, newMap, triggers_.extra, triggers_.absent, triggers_.equivalent, triggers_.notEqual,
                 &TrgDelta::comparePair);
}

void TableDelta::compareLOBStorages(const DeltaOptions& options)
{
    // The absence of a column covers its LOB storage.
    std::set<sql::Identifier> absentColumns;
    // Reads the result of compareColumns. When columns are not compared, these lists are empty, no
    // storage is skipped here and each one is compared under its key.
    for (const schema::TableColumn* column : columns_.absent)
        absentColumns.insert(column->getName());
    std::set<sql::Identifier> extraColumns;
    for (const schema::TableColumn* column : columns_.extra)
        extraColumns.insert(column->getName());
    TextKeyMap<schema::LOBStorage> oldMap;
    TextKeyMap<schema::LOBStorage> newMap;
    for (const schema::LOBStorage* storage : old_->getLOBStorages())
        if (absentColumns.count(storage->getNameSegment(0)) == 0)
            oldMap.emplace(lobStorageKey(*storage), storage);
    // The names of extra columns and of the new table's storages are both in the new table's
    // terms, so this test needs no renames.
    for (const schema::LOBStorage* storage : new_->getLOBStorages())
        if (extraColumns.count(storage->getNameSegment(0)) == 0)
            newMap.emplace(lobStorageKey(*storage), storage);
    compareKeyed(options, oldMap, newMap, lobs_.extra, lobs_.absent, lobs_.equivalent, lobs_.notEqual,
                 &LOBStorageDelta::compare);
}

} // namespace orvo::delta
