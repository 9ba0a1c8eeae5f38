// The values one synchronisation script shares between its sections, held for one writeSyncScript call.
#pragma once

#include "sync/DbBrenix.h"
#include "sync/Migrate.h"
#include "sync/NamePairHash.h"
#include "sync/SyncWorkLists.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace orvo::schema {
class Database;
}

namespace orvo::delta {

/// The target generator's answers, asked once before the dependency analysis.
struct SyncCapabilities {
    bool canDirectLoadInsert = false;
    bool canDropNotNullByIdentity = false;
    bool canDropPrimaryKeyByIdentity = false;
    bool canDropUniqueKeyByIdentity = false;
    bool canAddColumnDefault = false;
    bool canAddColumnWithDefault = false;
    bool canAddNotNullColumn = false;
    bool canAddColumns = false;
    bool canDropColumns = false;
    bool canDropColumnCascade = false;
    bool canDropClusterIncludingTables = false;
    bool canDisableUniqueKeyCascade = false;
    bool canDropUniqueKeyCascade = false;
    bool canDropClusterCascade = false;
    bool canKeepSupportingIndex = false;
    bool canDropTableCascade = false;
    /// canNameSupportingIndex and canQualifySupportingIndex.
    bool canNameSupportingIndex = false;
    bool canDropKeyWithoutDisable = false;
    /// 0: no limit known.
    int maxIdentifierLength = 0;
};

// Modified tables, index and key steps: the work lists they read, grouped by the table.
struct ModifiedTableKeyGroup {
    std::span<const IndexDelta* const> indexDeltasToAlter;
    std::span<const UkDelta* const> keyDeltasValidated;
    std::span<const UkDelta* const> keyDeltasDeferRely;
    std::span<const schema::Index* const> indexesToCreate;
    std::span<const schema::UniqueConstraint* const> keysToCreate;
    /// The new keys of keyDeltasToEnable.
    std::span<const schema::UniqueConstraint* const> keysToEnable;
};

/// The groups of every table, by the table's owner as stored and its name; each group in list order, but the
/// indexes and keys to create in the order they are written (by name, list order among equals). The groups'
/// lists are pieces of one list per kind.
class ModifiedTableKeyGroups {
public:
    /// Read after the deferral list has been sorted.
    explicit ModifiedTableKeyGroups(const SyncWorkLists& lists);

    /// The table's group, or null when it has none.
    const ModifiedTableKeyGroup* find(const sql::Identifier& owner, const sql::Identifier& name) const;

private:
    std::uint32_t groupOf(const NamePair& table);
    template <class Entry, class Value, class TableOf, class ValueOf, class Less>
    void place(const std::vector<Entry>& list, std::vector<Value>& pieces,
               std::span<const Value> ModifiedTableKeyGroup::*member, TableOf tableOf, ValueOf valueOf, Less less);

    std::vector<NamePair> tables_;
    std::vector<ModifiedTableKeyGroup> groups_;
    /// Open addressing over tables_: a group's number plus one, 0 for a free slot.
    std::vector<std::uint32_t> slots_;
    std::vector<const IndexDelta*> indexDeltasToAlter_;
    std::vector<const UkDelta*> keyDeltasValidated_;
    std::vector<const UkDelta*> keyDeltasDeferRely_;
    std::vector<const schema::Index*> indexesToCreate_;
    std::vector<const schema::UniqueConstraint*> keysToCreate_;
    std::vector<const schema::UniqueConstraint*> keysToEnable_;
};

struct DbBrenix::SyncScriptContext {
    SyncScriptContext(std::wostream& script, const SyncScriptOptions& scriptOptions)
        : out(script), options(scriptOptions)
    {
    }

    std::wostream& out;
    const SyncScriptOptions& options;
    unsigned attributeMask = 0;
    /// What a re-built table's CREATE TABLE carries: the attribute mask, column defaults, partitioning when
    /// included, and always the LOB storage, so that the table keeps its LOBs' cache, chunk and in-row setting.
    unsigned rebuildTableFlags = 0;
    int serverType = 0;
    bool logDataLoad = true;
    /// The WHENEVER SQLERROR mode last written: true for EXIT FAILURE.
    bool whenever = false;
    const schema::Database* working = nullptr;
    const schema::Database* reference = nullptr;
    std::unique_ptr<Migrate> migrate;
    SyncCapabilities capabilities;
    unsigned temporaryNameCounter = 0;
    /// The reference table's mapped qualified name to its temporary name.
    std::map<std::wstring, std::wstring> preservedNames;
    /// The reference sequence's mapped qualified name to the temporary name of its working sequence.
    std::map<std::wstring, std::wstring> preservedSequenceNames;
    SyncWorkLists lists;
    /// A modified table's indexes to drop, kept for the next table.
    std::vector<const schema::Index*> tableDrops;

    // Renames: the working model's constraints by owner and name, built when first needed.
    std::optional<ConstraintNameIndex> workingConstraints;

    // Modified tables, index and key steps: the groups, built on the first table, and the keys one table
    // enables, kept for the next table.
    std::optional<ModifiedTableKeyGroups> modifiedTableKeys;
    std::vector<const schema::UniqueConstraint*> keysToEnable;
};

} // namespace orvo::delta
