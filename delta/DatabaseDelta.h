// The result of comparing two schema models: per object kind the extra, absent and equivalent
// objects and the deltas of the differing pairs.
#pragma once

#include "delta/CompareProgress.h"
#include "delta/Delta.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvo::schema {
class Database;
class Cluster;
class DatabaseLink;
class Directory;
class Library;
class MatView;
class Sequence;
class StoredPackage;
class StoredProgram;
class Synonym;
class Table;
class Trigger;
class UDT;
class View;
} // namespace orvo::schema

namespace orvo::delta {

class DeltaOptions;

/// The four lists of one object kind, each in ascending key order. A delta is added with its two
/// objects, which the per-schema totals count.
template <class Obj> class DeltaKindLists {
public:
    /// Only in the reference database.
    std::vector<const Obj*> extra;
    /// Only in the working database.
    std::vector<const Obj*> absent;
    /// (working, reference) pairs found equivalent.
    EquivalentPairs<Obj> equivalent;

    const std::vector<std::unique_ptr<Delta>>& getDeltas() const noexcept { return deltas_; }
    /// The (working, reference) objects of each delta, in the order of the deltas.
    const EquivalentPairs<Obj>& getDeltaObjects() const noexcept { return deltaObjects_; }
    /// Takes over the delta (not null) of the two objects.
    void addDelta(std::unique_ptr<Delta> delta, const Obj* oldObj, const Obj* newObj)
    {
        // Both lists grow geometrically; should the second one fail to grow, the first gives its entry back,
        // so that the lists stay in step.
        deltas_.push_back(std::move(delta));
        try {
            deltaObjects_.emplace_back(oldObj, newObj);
        } catch (...) {
            deltas_.pop_back();
            throw;
        }
    }

private:
    std::vector<std::unique_ptr<Delta>> deltas_;
    EquivalentPairs<Obj> deltaObjects_;
};

/// Per compared kind: object type code, working and reference counts, equivalent, not-equal, extra, absent.
using KindTotalsFn = void (*)(void* context, int objectType, std::uint32_t workingCount, std::uint32_t referenceCount,
                              std::uint32_t equivalent, std::uint32_t notEqual, std::uint32_t extra,
                              std::uint32_t absent);
/// Per schema of one kind: the schema (working-database terms), the second name, then the counts as above.
using SchemaTotalsFn = void (*)(void* context, const sql::Identifier& schemaName,
                                const sql::Identifier& secondSchemaName, std::uint32_t workingCount,
                                std::uint32_t referenceCount, std::uint32_t equivalent, std::uint32_t notEqual,
                                std::uint32_t extra, std::uint32_t absent);

/// Points into both models without owning them; owns a copy of the options it was made with and every delta
/// of its lists.
class DatabaseDelta : public Delta {
public:
    /// Copies the options (null: none).
    DatabaseDelta(const schema::Database* working, const schema::Database* reference, const DeltaOptions* options);
    ~DatabaseDelta() override;
    DatabaseDelta(const DatabaseDelta&) = delete;
    DatabaseDelta& operator=(const DatabaseDelta&) = delete;

    /// Compares the working model with the reference model under the options, reporting whole
    /// percents through `progress` (may be null). Null when nothing compared differs. Both models must
    /// outlive the result, which compares under its own copy of the options. Of two reference objects with
    /// one key only the first (in schema and container order) takes part. Throws CompareCancelled when
    /// `progress` answers false, or when `cancel` (may be null) is found set between two kinds or two runs
    /// of a few hundred objects; the delta built so far is freed.
    static std::unique_ptr<DatabaseDelta> compare(ProgressFn progress, void* progressContext,
                                                  const schema::Database* working, const schema::Database* reference,
                                                  const DeltaOptions& options,
                                                  const std::atomic<bool>* cancel = nullptr);

    const schema::Database* getWorkingDatabase() const noexcept { return working_; }
    const schema::Database* getReferenceDatabase() const noexcept { return reference_; }
    /// The copy of the options the delta was made with; null when made without.
    const DeltaOptions* getOptions() const noexcept { return options_.get(); }

    const std::vector<const schema::Directory*>& getExtraDirectories() const noexcept { return directories_.extra; }
    const std::vector<const schema::Directory*>& getAbsentDirectories() const noexcept { return directories_.absent; }
    const EquivalentPairs<schema::Directory>& getEquivalentDirectories() const noexcept
    {
        return directories_.equivalent;
    }
    const std::vector<std::unique_ptr<Delta>>& getDirectoryDeltas() const noexcept { return directories_.getDeltas(); }

    const std::vector<const schema::Library*>& getExtraLibraries() const noexcept { return libraries_.extra; }
    const std::vector<const schema::Library*>& getAbsentLibraries() const noexcept { return libraries_.absent; }
    const EquivalentPairs<schema::Library>& getEquivalentLibraries() const noexcept { return libraries_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getLibraryDeltas() const noexcept { return libraries_.getDeltas(); }

    const std::vector<const schema::DatabaseLink*>& getExtraDatabaseLinks() const noexcept
    {
        return databaseLinks_.extra;
    }
    const std::vector<const schema::DatabaseLink*>& getAbsentDatabaseLinks() const noexcept
    {
        return databaseLinks_.absent;
    }
    const EquivalentPairs<schema::DatabaseLink>& getEquivalentDatabaseLinks() const noexcept
    {
        return databaseLinks_.equivalent;
    }
    const std::vector<std::unique_ptr<Delta>>& getDatabaseLinkDeltas() const noexcept
    {
        return databaseLinks_.getDeltas();
    }

    const std::vector<const schema::Synonym*>& getExtraSynonyms() const noexcept { return synonyms_.extra; }
    const std::vector<const schema::Synonym*>& getAbsentSynonyms() const noexcept { return synonyms_.absent; }
    const EquivalentPairs<schema::Synonym>& getEquivalentSynonyms() const noexcept { return synonyms_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getSynonymDeltas() const noexcept { return synonyms_.getDeltas(); }

    const std::vector<const schema::Sequence*>& getExtraSequences() const noexcept { return sequences_.extra; }
    const std::vector<const schema::Sequence*>& getAbsentSequences() const noexcept { return sequences_.absent; }
    const EquivalentPairs<schema::Sequence>& getEquivalentSequences() const noexcept { return sequences_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getSequenceDeltas() const noexcept { return sequences_.getDeltas(); }

    const std::vector<const schema::Table*>& getExtraTables() const noexcept { return tables_.extra; }
    const std::vector<const schema::Table*>& getAbsentTables() const noexcept { return tables_.absent; }
    const EquivalentPairs<schema::Table>& getEquivalentTables() const noexcept { return tables_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getTableDeltas() const noexcept { return tables_.getDeltas(); }

    const std::vector<const schema::Cluster*>& getExtraClusters() const noexcept { return clusters_.extra; }
    const std::vector<const schema::Cluster*>& getAbsentClusters() const noexcept { return clusters_.absent; }
    const EquivalentPairs<schema::Cluster>& getEquivalentClusters() const noexcept { return clusters_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getClusterDeltas() const noexcept { return clusters_.getDeltas(); }

    const std::vector<const schema::View*>& getExtraViews() const noexcept { return views_.extra; }
    const std::vector<const schema::View*>& getAbsentViews() const noexcept { return views_.absent; }
    const EquivalentPairs<schema::View>& getEquivalentViews() const noexcept { return views_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getViewDeltas() const noexcept { return views_.getDeltas(); }

    const std::vector<const schema::MatView*>& getExtraMatViews() const noexcept { return matViews_.extra; }
    const std::vector<const schema::MatView*>& getAbsentMatViews() const noexcept { return matViews_.absent; }
    const EquivalentPairs<schema::MatView>& getEquivalentMatViews() const noexcept { return matViews_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getMatViewDeltas() const noexcept { return matViews_.getDeltas(); }

    const std::vector<const schema::StoredProgram*>& getExtraFunctions() const noexcept { return functions_.extra; }
    const std::vector<const schema::StoredProgram*>& getAbsentFunctions() const noexcept { return functions_.absent; }
    const EquivalentPairs<schema::StoredProgram>& getEquivalentFunctions() const noexcept
    {
        return functions_.equivalent;
    }
    const std::vector<std::unique_ptr<Delta>>& getFunctionDeltas() const noexcept { return functions_.getDeltas(); }

    const std::vector<const schema::StoredProgram*>& getExtraProcedures() const noexcept { return procedures_.extra; }
    const std::vector<const schema::StoredProgram*>& getAbsentProcedures() const noexcept { return procedures_.absent; }
    const EquivalentPairs<schema::StoredProgram>& getEquivalentProcedures() const noexcept
    {
        return procedures_.equivalent;
    }
    const std::vector<std::unique_ptr<Delta>>& getProcedureDeltas() const noexcept { return procedures_.getDeltas(); }

    const std::vector<const schema::StoredPackage*>& getExtraPackages() const noexcept { return packages_.extra; }
    const std::vector<const schema::StoredPackage*>& getAbsentPackages() const noexcept { return packages_.absent; }
    const EquivalentPairs<schema::StoredPackage>& getEquivalentPackages() const noexcept
    {
        return packages_.equivalent;
    }
    const std::vector<std::unique_ptr<Delta>>& getPackageDeltas() const noexcept { return packages_.getDeltas(); }

    const std::vector<const schema::UDT*>& getExtraUDTs() const noexcept { return udts_.extra; }
    const std::vector<const schema::UDT*>& getAbsentUDTs() const noexcept { return udts_.absent; }
    const EquivalentPairs<schema::UDT>& getEquivalentUDTs() const noexcept { return udts_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getUDTDeltas() const noexcept { return udts_.getDeltas(); }

    const std::vector<const schema::Trigger*>& getExtraTriggers() const noexcept { return triggers_.extra; }
    const std::vector<const schema::Trigger*>& getAbsentTriggers() const noexcept { return triggers_.absent; }
    const EquivalentPairs<schema::Trigger>& getEquivalentTriggers() const noexcept { return triggers_.equivalent; }
    const std::vector<std::unique_ptr<Delta>>& getTriggerDeltas() const noexcept { return triggers_.getDeltas(); }

    /// No kind has an extra, absent or differing object.
    bool isEquivalent() const noexcept;
    /// One callback per kind that the options compared.
    void reportKindTotals(KindTotalsFn callback, void* context) const;
    /// One callback per schema, in identifier order, for the kind of that object type code; an
    /// unknown code gives none. `mapping` maps reference schemas to working ones.
    void reportSchemaTotals(SchemaTotalsFn callback, void* context, int objectType, const IdentMap* mapping) const;
    /// The "database" element of the differences document: the fourteen kind sections in document order.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, bool includeTextDetails) const;

private:
    // The comparison driver fills the lists, and tests through this access.
    friend struct DatabaseDeltaLists;
    struct RunMaps;

    const schema::Database* working_;
    const schema::Database* reference_;
    std::unique_ptr<const DeltaOptions> options_;
    DeltaKindLists<schema::Directory> directories_;
    DeltaKindLists<schema::Library> libraries_;
    DeltaKindLists<schema::DatabaseLink> databaseLinks_;
    DeltaKindLists<schema::Synonym> synonyms_;
    DeltaKindLists<schema::Sequence> sequences_;
    DeltaKindLists<schema::Table> tables_;
    DeltaKindLists<schema::Cluster> clusters_;
    DeltaKindLists<schema::View> views_;
    DeltaKindLists<schema::MatView> matViews_;
    DeltaKindLists<schema::StoredProgram> functions_;
    DeltaKindLists<schema::StoredProgram> procedures_;
    DeltaKindLists<schema::StoredPackage> packages_;
    DeltaKindLists<schema::UDT> udts_;
    DeltaKindLists<schema::Trigger> triggers_;
};

} // namespace orvo::delta
