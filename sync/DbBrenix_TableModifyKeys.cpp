// The index and key steps of one modified table: index alterations, key validation, deferral and rely,
// then the indexes and keys to create and the keys to enable.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/IndexDelta.h"
#include "delta/TableDelta.h"
#include "delta/UkDelta.h"
#include "schema/ConstraintNameLess.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Table.h"
#include "schema/UniqueConstraint.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvo::delta {

namespace {

// Compared with getConstraintType() when a key's state is modified: this value takes the primary
// key form, any other value takes the unique form with its column list.
constexpr int kPrimaryKey = 3;

// The cast is unchecked, so the delta's new constraint has to be a unique or primary key.
const schema::UniqueConstraint* newKey(const UkDelta* delta)
{
    return static_cast<const schema::UniqueConstraint*>(delta->getNewConstraint());
}

NamePair tableOf(const schema::TableConstraint& constraint)
{
    return NamePair(constraint.getSchemaName(), constraint.getTableName());
}

// An index can live in another schema than its table, so the pair uses the table's owner and not
// the index's. With the index's own schema, find() would miss the group of the table being
// modified.
NamePair tableOf(const schema::Index& index)
{
    return NamePair(index.getTableOwner(nullptr), index.getTableName());
}

/// List order within a group.
struct KeepOrder {
    // Finding no entry less than another makes all of them equal. place() also recognises the type
    // itself and leaves out the sort.
    template <class T> bool operator()(const T*, const T*) const noexcept { return false; }
};

} // namespace

// Sorts the six work lists by table once, so that each modified table finds its entries with one
// hash lookup instead of scanning every list. The groups hold spans into the member vectors, so a
// vector must not be resized after its place() call.
ModifiedTableKeyGroups::ModifiedTableKeyGroups(const SyncWorkLists& w)
{
    // Each entry names one table, so this sum is an upper bound on the number of groups.
    const std::size_t entries = w.indexDeltasToAlter.size() + w.keyDeltasValidated.size() +
                                w.keyDeltasDeferRely.size() + w.indexesToCreate.size() + w.keysToCreate.size() +
                                w.keyDeltasToEnable.size();
    std::size_t capacity = 16;
    // Capacity stays a power of two, which lets a mask replace the modulo, and is at least twice
    // the entries: 20 entries need 40 and get 64. The table never grows, and the half left empty
    // is what ends every probe for an unknown table.
    while (capacity < 2 * entries)
        capacity *= 2;
    // A slot holds the group's number plus one, so 0 can mean empty.
    slots_.assign(capacity, 0);
    const auto same = [](const auto* entry) { return entry; };
    const auto ofNewIndex = [](const IndexDelta* delta) { return tableOf(*delta->getNew()); };
    const auto ofNewKey = [](const UkDelta* delta) { return tableOf(*newKey(delta)); };
    const auto ofObject = [](const auto* object) { return tableOf(*object); };
    place(w.indexDeltasToAlter, indexDeltasToAlter_, &ModifiedTableKeyGroup::indexDeltasToAlter, ofNewIndex, same,
          KeepOrder());
    place(w.keyDeltasValidated, keyDeltasValidated_, &ModifiedTableKeyGroup::keyDeltasValidated, ofNewKey, same,
          KeepOrder());
    place(w.keyDeltasDeferRely, keyDeltasDeferRely_, &ModifiedTableKeyGroup::keyDeltasDeferRely, ofNewKey, same,
          KeepOrder());
    place(w.indexesToCreate, indexesToCreate_, &ModifiedTableKeyGroup::indexesToCreate, ofObject, same,
          schema::SchemaObjectNameLess());
    place(w.keysToCreate, keysToCreate_, &ModifiedTableKeyGroup::keysToCreate, ofObject, same,
          schema::ConstraintNameLess());
    // The only list whose stored value differs from its entry: the table is read from the delta,
    // but newKey turns it into the key itself, so that these can later be merged with newly
    // created keys.
    place(w.keyDeltasToEnable, keysToEnable_, &ModifiedTableKeyGroup::keysToEnable, ofNewKey, &newKey, KeepOrder());
}

// Returns null when no list has an entry for the table. The hash is taken from views of the two
// names, without building a NamePair, and must equal what NamePairHash gives for the same names,
// or the probe would start at a different slot than groupOf() used.
const ModifiedTableKeyGroup* ModifiedTableKeyGroups::find(const sql::Identifier& owner,
                                                          const sql::Identifier& name) const
{
    const std::size_t mask = slots_.size() - 1;
    const std::size_t hash =
        hashNamePair(std::wstring_view(owner.data(), owner.size()), std::wstring_view(name.data(), name.size()));
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0)
            return nullptr;
        const NamePair& table = tables_[entry - 1];
        if (table.first == owner && table.second == name)
            return &groups_[entry - 1];
    }
}

// Finds the table's group or appends a new one. Appending can move groups_, so callers keep the
// returned number and not a pointer to the group.
std::uint32_t ModifiedTableKeyGroups::groupOf(const NamePair& table)
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = NamePairHash()(table) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0) {
            tables_.push_back(table);
            groups_.emplace_back();
            // The size after the push is already the number plus one: the first table stores 1 and
            // returns 0.
            slots_[slot] = static_cast<std::uint32_t>(tables_.size());
            return slots_[slot] - 1;
        }
        if (tables_[entry - 1] == table)
            return entry - 1;
    }
}

// One list's entries, counted into contiguous pieces by their group in list order, then each piece sorted.
template <class Entry, class Value, class TableOf, class ValueOf, class Less>
void ModifiedTableKeyGroups::place(const std::vector<Entry>& list, std::vector<Value>& pieces,
                                   std::span<const Value> ModifiedTableKeyGroup::*member, TableOf tableOf,
                                   ValueOf valueOf, Less less)
{
    // The groups' spans for this list simply stay empty.
    if (list.empty())
        return;
    std::vector<std::uint32_t> groupOfEntry(list.size());
    for (std::size_t entry = 0; entry < list.size(); ++entry)
        groupOfEntry[entry] = groupOf(tableOf(list[entry]));
    // Sized only after the loop above, because groupOf() may have added groups. Counts go one
    // place to the right, so the running sum turns them into start positions. Entries of groups 0,
    // 2, 0 among three groups count as {0, 2, 0, 1} and sum to {0, 2, 2, 3}: group 0 owns
    // positions 0 and 1, group 1 none, group 2 position 2.
    std::vector<std::uint32_t> starts(groups_.size() + 1, 0);
    for (const std::uint32_t group : groupOfEntry)
        ++starts[group + 1];
    for (std::size_t group = 0; group < groups_.size(); ++group)
        starts[group + 1] += starts[group];
    pieces.resize(list.size());
    // A separate write cursor per group, since starts is needed unchanged for the bounds below.
    // Walking the list forwards keeps list order within each piece.
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t entry = 0; entry < list.size(); ++entry)
        pieces[next[groupOfEntry[entry]]++] = valueOf(list[entry]);
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        const auto first = pieces.begin() + starts[group];
        const auto last = pieces.begin() + starts[group + 1];
        if constexpr (!std::is_same_v<Less, KeepOrder>) {
            if (last - first > 1)
                std::stable_sort(first, last, less);
        }
        // The test also protects the dereference: an empty piece at the end of the vector has
        // first equal to end().
        if (first != last)
            groups_[group].*member = std::span<const Value>(&*first, static_cast<std::size_t>(last - first));
    }
}

// The order of the steps matters: indexes are created before the keys that may use them, and keys
// are added before any is enabled. Entries come from the table's group, and nothing is written if
// it has none.
void DbBrenix::writeModifiedTableKeys(SyncScriptContext& context, const TableDelta& delta)
{
    // Built on the first call and reused for every later table, so the work lists must be complete
    // by then; later additions would not be seen.
    if (!context.modifiedTableKeys)
        context.modifiedTableKeys.emplace(context.lists);
    const schema::Table& table = *delta.getNew();
    const ModifiedTableKeyGroup* found = context.modifiedTableKeys->find(table.getSchemaName(), table.getName());
    if (found == nullptr)
        return;
    const ModifiedTableKeyGroup& group = *found;

    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    int* const warnings = context.options.nonPortableCounter;
    const unsigned indexBits =
        context.attributeMask | (options_.includePartitioning ? schema::physflag::kPartitioning : 0u);

    for (const IndexDelta* indexDelta : group.indexDeltasToAlter) {
        // Tested before anything is written, so an index without alterations leaves no error
        // setting or connect in the script.
        const unsigned bits = getIndexAlterations(*indexDelta);
        if (bits == 0)
            continue;
        const schema::Index& index = *indexDelta->getNew();
        writeWheneverSqlError(out, context.whenever, true, false);
        connectToSchema(out, index.getSchemaName(schemaMappings_), generator);
        // A generated name is the server's: only the working index's name reaches the index.
        const sql::Identifier* name = &index.getName();
        if (index.isGenerated()) {
            name = &indexDelta->getOld()->getName();
            warnGeneratedName(out, warnings);
        }
        generator.writeAlterIndex(out, index.getSchemaName(), *name, index, bits);
    }

    for (const UkDelta* keyDelta : group.keyDeltasValidated) {
        const schema::UniqueConstraint& key = *newKey(keyDelta);
        // Unlike the index steps, a failure here lets the script go on, for example when existing
        // rows break the key.
        writeWheneverSqlError(out, context.whenever, false, false);
        connectToSchema(out, key.getOwner(schemaMappings_), generator);
        generator.writeEnableKeyConstraint(out, key, 0, key.isValidated(), false, 0);
    }

    for (const UkDelta* keyDelta : group.keyDeltasDeferRely) {
        // The mask names the attributes that differ and values gives their new settings. If only
        // rely was switched off, mask is kRely and values lacks that bit, which is how an
        // attribute is cleared.
        const int mask =
            (keyDelta->getInitiallyDeferredDiffers().isTrue() ? schema::constraintstate::kInitiallyDeferred : 0) |
            (keyDelta->getRelyDiffers().isTrue() ? schema::constraintstate::kRely : 0);
        if (mask == 0)
            continue;
        const schema::UniqueConstraint& key = *newKey(keyDelta);
        const int values = (key.isInitiallyDeferred() ? schema::constraintstate::kInitiallyDeferred : 0) |
                           (key.isRely() ? schema::constraintstate::kRely : 0);
        writeWheneverSqlError(out, context.whenever, false, false);
        connectToSchema(out, key.getOwner(schemaMappings_), generator);
        // Neither form is given the constraint's name, so keys with generated names work too. A
        // table has one primary key at most, while a unique key has to be told apart by its
        // columns.
        if (key.getConstraintType() == kPrimaryKey)
            generator.writeModifyPrimaryKeyState(out, key.getOwner(), key.getTableName(), mask, values);
        else
            generator.writeModifyUniqueState(out, key.getOwner(), key.getTableName(), key.getColumns(), mask, values);
    }

    if (!group.indexesToCreate.empty()) {
        writeWheneverSqlError(out, context.whenever, true, false);
        for (const schema::Index* index : group.indexesToCreate) {
            connectToSchema(out, index->getSchemaName(schemaMappings_), generator);
            generator.writeCreateIndex(out, *index, indexBits);
        }
    }

    // This vector belongs to the context and is reused between tables; assign() discards the keys
    // of the previous one.
    std::vector<const schema::UniqueConstraint*>& keysToEnable = context.keysToEnable;
    keysToEnable.assign(group.keysToEnable.begin(), group.keysToEnable.end());
    if (!group.keysToCreate.empty()) {
        // A key that is disabled by definition also takes the else branch: it is added and never
        // queued for enabling.
        for (const schema::UniqueConstraint* key : group.keysToCreate) {
            connectToSchema(out, key->getOwner(schemaMappings_), generator);
            const schema::Index* index = key->getSupportingIndex();
            if (key->isEnabled() && index != nullptr) {
                // A key and index both named by the server cannot be addressed afterwards: stop on failure.
                if (key->isGenerated() && index->isGenerated())
                    writeWheneverSqlError(out, context.whenever, true, false);
                generator.writeAddKeyConstraint(out, *key, 0, 2, 2, 0, false);
                keysToEnable.push_back(key);
            } else {
                // Without a known index the key stays disabled: enabling it would build an index nobody chose.
                writeWheneverSqlError(out, context.whenever, true, false);
                generator.writeAddKeyConstraint(out, *key, 0, 2, 2, 0, false);
            }
        }
    }

    if (keysToEnable.empty())
        return;
    // Existing keys arrive in list order and new ones in name order; sorting the combined list
    // gives one order by name.
    if (keysToEnable.size() > 1)
        std::stable_sort(keysToEnable.begin(), keysToEnable.end(), schema::ConstraintNameLess());
    for (const schema::UniqueConstraint* key : keysToEnable) {
        const schema::Index* index = key->getSupportingIndex();
        // Only keys that came from the deltas can get here without an index, as the loop above
        // queues a new key only when it has one.
        if (index == nullptr)
            continue;
        connectToSchema(out, key->getOwner(schemaMappings_), generator);
        writeWheneverSqlError(out, context.whenever, false, false);
        // A generated index name in the definition need not be the name on the server, so it
        // cannot be used to point at the index. The other form passes indexBits instead of a name.
        if (context.capabilities.canNameSupportingIndex && !index->isGenerated())
            generator.writeEnableKeyUsingIndex(out, *key, index->getSchemaName(), index->getName(), true, false);
        else
            generator.writeEnableKeyConstraint(out, *key, indexBits, true, false, 0);
    }
}

} // namespace orvo::delta
