// Per-kind object counts of a database model, taken once at construction, for progress and choices.
#pragma once

#include "foundation/sql/Identifier.h"

#include <array>
#include <cstdint>

namespace orvo::schema {

class Database;
class Schema;

class ObjectCounter {
public:
    /// Counts the core schemas of the database; with a selection only the selected ones, except that the
    /// directories and event triggers of SYS always count and PUBLIC's synonyms count by their target owner.
    ObjectCounter(const Database* database, const sql::IdentifierSet* selection);
    virtual ~ObjectCounter();

    /// Schemas counted: neither PUBLIC nor filtered out.
    std::uint32_t getSchemaCount() const { return counts_[kSchemas]; }
    /// Directories of SYS.
    std::uint32_t getDirectoryCount() const { return counts_[kDirectories]; }
    std::uint32_t getLibraryCount() const { return counts_[kLibraries]; }
    /// Database links of PUBLIC.
    std::uint32_t getPublicDatabaseLinkCount() const { return counts_[kPublicDatabaseLinks]; }
    /// Database links of the other schemas.
    std::uint32_t getDatabaseLinkCount() const { return counts_[kDatabaseLinks]; }
    /// Synonyms of PUBLIC; with a selection only those whose target owner is selected.
    std::uint32_t getPublicSynonymCount() const { return counts_[kPublicSynonyms]; }
    /// Synonyms of the other schemas.
    std::uint32_t getSynonymCount() const { return counts_[kSynonyms]; }
    std::uint32_t getSequenceCount() const { return counts_[kSequences]; }
    std::uint32_t getClusterCount() const { return counts_[kClusters]; }
    std::uint32_t getTableCount() const { return counts_[kTables]; }
    std::uint32_t getViewCount() const { return counts_[kViews]; }
    std::uint32_t getMatViewCount() const { return counts_[kMatViews]; }
    /// Clusters that have a cluster index.
    std::uint32_t getClusterIndexCount() const { return counts_[kClusterIndexes]; }
    /// Indexes of tables that are not LOB indexes.
    std::uint32_t getTableIndexCount() const { return counts_[kTableIndexes]; }
    /// Indexes of tables whose kind is LOB.
    std::uint32_t getLOBIndexCount() const { return counts_[kLOBIndexes]; }
    /// Event triggers of SYS.
    std::uint32_t getSysEventTriggerCount() const { return counts_[kSysEventTriggers]; }
    /// Event triggers of the other schemas.
    std::uint32_t getEventTriggerCount() const { return counts_[kEventTriggers]; }
    /// Triggers defined on tables.
    std::uint32_t getTableTriggerCount() const { return counts_[kTableTriggers]; }
    /// Triggers defined on views.
    std::uint32_t getViewTriggerCount() const { return counts_[kViewTriggers]; }
    std::uint32_t getFunctionCount() const { return counts_[kFunctions]; }
    std::uint32_t getProcedureCount() const { return counts_[kProcedures]; }
    std::uint32_t getPackageCount() const { return counts_[kPackages]; }
    std::uint32_t getUDTCount() const { return counts_[kTypes]; }

private:
    enum Counter : int {
        kSchemas,
        kDirectories,
        kLibraries,
        kPublicDatabaseLinks,
        kDatabaseLinks,
        kPublicSynonyms,
        kSynonyms,
        kSequences,
        kClusters,
        kTables,
        kViews,
        kMatViews,
        kClusterIndexes,
        kTableIndexes,
        kLOBIndexes,
        kSysEventTriggers,
        kEventTriggers,
        kTableTriggers,
        kViewTriggers,
        kFunctions,
        kProcedures,
        kPackages,
        kTypes,
        kCounterCount
    };

    void countPublic(const Schema& schema, const sql::IdentifierSet* selection);
    void countSchema(const Schema& schema, bool isSys);
    void add(Counter counter, std::size_t amount) { counts_[counter] += static_cast<std::uint32_t>(amount); }

    std::array<std::uint32_t, kCounterCount> counts_{};
};

} // namespace orvo::schema
