// The values one synchronisation script shares between its sections, held for one writeSyncScript call.
#pragma once

#include "sync/DbBrenix.h"
#include "sync/Migrate.h"
#include "sync/NamePairHash.h"
#include "sync/SyncWorkLists.h"

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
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
    std::vector<const IndexDelta*> indexDeltasToAlter;
    std::vector<const UkDelta*> keyDeltasValidated;
    std::vector<const UkDelta*> keyDeltasDeferRely;
    std::vector<const schema::Index*> indexesToCreate;
    std::vector<const schema::UniqueConstraint*> keysToCreate;
    /// The new keys of keyDeltasToEnable.
    std::vector<const schema::UniqueConstraint*> keysToEnable;
};
/// By the table's owner as stored and its name.
using ModifiedTableKeyGroups = std::unordered_map<NamePair, ModifiedTableKeyGroup, NamePairHash>;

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

    // Renames: the working model's constraints by owner and name, built when first needed.
    std::optional<ConstraintNameIndex> workingConstraints;

    // Modified tables, index and key steps: the groups, built on the first table.
    std::optional<ModifiedTableKeyGroups> modifiedTableKeys;
};

} // namespace orvo::delta
