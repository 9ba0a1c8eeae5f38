// The drop phase of the synchronisation script: what is absent from the reference database, the working
// versions of rebuilt objects and the constraints and indexes in their way, all in their working names.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/CkDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/Delta.h"
#include "delta/LibraryDelta.h"
#include "delta/NNDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TrgDelta.h"
#include "delta/ViewDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ColumnObject.h"
#include "schema/ConstraintNameLess.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NotNullConstraint.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UniqueConstraint.h"
#include "schema/View.h"
#include "sync/DeltaListHelpers.h"
#include "sync/OwnerNameSort.h"
#include "sync/PlsqlBlocks.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <ostream>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvo::delta {

namespace {

/// The order of a list that its stage has sorted itself.
struct SortedAlready {};

/// The script state one drop stage writes with.
class DropStages {
public:
    DropStages(std::wostream& out, schema::DdlGenerator& generator, bool& whenever, int* nonPortableCounter)
        : out_(out), generator_(generator), whenever_(whenever), nonPortableCounter_(nonPortableCounter)
    {
    }

    /// Nothing for an empty list. Otherwise the mapping off, EXIT FAILURE unless the stage sets its own mode
    /// per element, the list sorted in place (unstable) and each element handed to `drop`.
    template <class T, class Less, class Drop>
    void run(std::vector<const T*>& list, Less less, bool exitFirst, Drop drop)
    {
        if (list.empty())
            return;
        generator_.setIdentMap(nullptr);
        if (exitFirst)
            writeWheneverSqlError(out_, whenever_, true, false);
        if constexpr (std::is_same_v<Less, schema::SchemaObjectNameLess>)
            sortByOwnerAndName(list);
        else if constexpr (!std::is_same_v<Less, SortedAlready>)
            std::sort(list.begin(), list.end(), less);
        for (const T* element : list)
            drop(*element);
    }

    /// The common stage: in object order, the CONNECT to the owner as stored and the drop.
    template <class T, class Drop> void objects(std::vector<const T*> list, Drop drop)
    {
        run(list, schema::SchemaObjectNameLess(), true, [&](const T& object) {
            connect(object.getSchemaName());
            drop(object);
        });
    }

    /// Indexes in object order, read off the working database's index maps, each named by the generator; a
    /// system-generated name gets the warning.
    void indexes(std::vector<const schema::Index*> list, const schema::Database& working)
    {
        sortByOwnerAndNameInMaps(list, [&working](const sql::Identifier& owner) -> const schema::SchemaIndexCntr* {
            const schema::Schema* schema = working.getSchema(owner);
            return schema != nullptr ? &schema->getIndexes() : nullptr;
        });
        run(list, SortedAlready(), true, [&](const schema::Index& index) {
            connect(index.getSchemaName());
            if (index.isGenerated())
                warn();
            generator_.writeDropIndex(out_, index);
        });
    }

    void connect(const sql::Identifier& owner) { connectToSchema(out_, owner, generator_); }
    void warn() { warnGeneratedName(out_, nonPortableCounter_); }
    void continueOnError() { writeWheneverSqlError(out_, whenever_, false, false); }

    std::wostream& out() { return out_; }
    schema::DdlGenerator& generator() { return generator_; }

private:
    std::wostream& out_;
    schema::DdlGenerator& generator_;
    bool& whenever_;
    int* nonPortableCounter_;
};

/// The package's specification, or its body when it has none.
void appendPackageUnit(std::vector<const schema::ProgramUnit*>& units, const schema::StoredPackage* package)
{
    if (package == nullptr)
        return;
    if (package->getDecl() != nullptr)
        units.push_back(package->getDecl());
    else if (package->getBody() != nullptr)
        units.push_back(package->getBody());
}

/// The name of the constraint's first column; empty for a constraint without columns.
const sql::Identifier& firstColumnName(const schema::TableConstraint& constraint)
{
    static const sql::Identifier none;
    return constraint.getColumnCount() != 0 ? constraint.getColumn(1)->getName() : none;
}

} // namespace

void DbBrenix::writeDropPhase(SyncScriptContext& context)
{
    const SyncAnalysisLists& l = lists_;
    const SyncWorkLists& w = context.lists;
    const SyncCapabilities& can = context.capabilities;
    DropStages stages(context.out, *generator_, context.whenever, context.options.nonPortableCounter);
    std::wostream& out = stages.out();
    schema::DdlGenerator& generator = stages.generator();

    std::vector<const schema::Trigger*> triggers = l.dropSchemaTriggers;
    appendWorkingSides(triggers, l.rebuildSchemaTriggers);
    stages.objects(triggers, [&](const schema::Trigger& trigger) { generator.writeDropTrigger(out, trigger); });

    std::vector<const schema::ProgramUnit*> units;
    for (const PkgDelta* delta : l.modifyPackages) {
        if (delta->getBodyState() == DeltaState::Absent && delta->getOld()->getBody() != nullptr)
            units.push_back(delta->getOld()->getBody());
    }
    appendAll(units, w.storedProcsToDrop);
    appendWorkingSides(units, w.storedProcDeltasToRebuild);
    for (const schema::StoredPackage* package : l.dropPackages)
        appendPackageUnit(units, package);
    for (const PkgDelta* delta : l.rebuildPackages)
        appendPackageUnit(units, delta->getOld());
    stages.objects(units, [&](const schema::ProgramUnit& unit) { generator.writeDropProgramUnit(out, unit); });

    std::vector<const schema::View*> views = l.dropViews;
    appendWorkingSides(views, l.rebuildViews);
    stages.objects(views, [&](const schema::View& view) { generator.writeDropView(out, view); });

    std::vector<const schema::Synonym*> synonyms = l.dropSynonyms;
    appendWorkingSides(synonyms, l.rebuildSynonyms);
    stages.objects(synonyms, [&](const schema::Synonym& synonym) { generator.writeDropSynonym(out, synonym); });

    // The analysis fills dropDbLinks with the database links absent from the reference only.
    std::vector<const schema::DatabaseLink*> links;
    for (const schema::SchemaObject* link : l.dropDbLinks)
        links.push_back(static_cast<const schema::DatabaseLink*>(link));
    appendWorkingSides(links, l.rebuildDbLinks);
    stages.objects(links, [&](const schema::DatabaseLink& link) { generator.writeDropDatabaseLink(out, link); });

    stages.run(lists_.dropSequences, schema::SchemaObjectNameLess(), true, [&](const schema::Sequence& sequence) {
        stages.connect(sequence.getSchemaName());
        generator.writeDropSequence(out, sequence);
    });

    std::vector<const schema::Library*> libraries = l.dropLibraries;
    appendWorkingSides(libraries, l.rebuildLibraries);
    stages.run(libraries, schema::SchemaObjectNameLess(), true, [&](const schema::Library& library) {
        if (!library.isDynamic())
            return;
        stages.connect(library.getSchemaName());
        generator.writeDropLibrary(out, library);
    });

    // Disabling runs under CONTINUE: a key that is already disabled or gone must not stop the script.
    std::vector<const schema::ForeignKey*> foreignKeys = w.foreignKeysToDisable.items();
    stages.run(foreignKeys, schema::ConstraintNameLess(), false, [&](const schema::ForeignKey& key) {
        stages.connect(key.getOwner());
        stages.continueOnError();
        if (key.isGenerated())
            stages.warn();
        generator.writeEnableConstraint(out, key.getOwner(), key.getTableName(), key.getName(), 0);
    });

    foreignKeys = w.foreignKeysToDrop.items();
    stages.run(foreignKeys, schema::ConstraintNameLess(), true, [&](const schema::ForeignKey& key) {
        stages.connect(key.getOwner());
        if (key.isGenerated())
            stages.warn();
        generator.writeDropConstraint(out, key.getOwner(), key.getTableName(), key.getName());
    });

    const auto byName = [&](const schema::UniqueConstraint& key) {
        return !(key.getConstraintType() == schema::constrainttype::kPrimaryKey ? can.canDropPrimaryKeyByIdentity
                                                                                : can.canDropUniqueKeyByIdentity);
    };
    std::vector<const schema::UniqueConstraint*> keys = w.keysToDisable;
    stages.run(keys, schema::ConstraintNameLess(), false, [&](const schema::UniqueConstraint& key) {
        stages.connect(key.getOwner());
        stages.continueOnError();
        const bool named = byName(key);
        if (named && key.isGenerated())
            stages.warn();
        generator.writeDisableKeyConstraint(out, key, named, can.canDisableUniqueKeyCascade,
                                            can.canKeepSupportingIndex);
    });

    keys = w.keysToDrop;
    stages.run(keys, schema::ConstraintNameLess(), true, [&](const schema::UniqueConstraint& key) {
        stages.connect(key.getOwner());
        if (byName(key) && key.isGenerated())
            stages.warn();
        const bool enabled = key.isEnabled();
        if (enabled && can.canDropUniqueKeyCascade && can.canKeepSupportingIndex && !can.canDropKeyWithoutDisable) {
            // Disabled first so that the drop keeps the supporting index.
            generator.writeDisableKeyConstraint(out, key, false, true, true);
            generator.writeDropKeyConstraint(out, key, false, true, false);
        } else {
            generator.writeDropKeyConstraint(out, key, false, can.canDropUniqueKeyCascade,
                                             enabled && can.canKeepSupportingIndex);
        }
    });

    std::vector<const schema::NotNullConstraint*> notNulls = w.notNullsToDrop;
    appendWorkingConstraints(notNulls, w.notNullDeltasToRebuild);
    stages.run(notNulls, schema::ConstraintNameLess(), true, [&](const schema::NotNullConstraint& constraint) {
        const schema::Table* table = constraint.getTable();
        // Skipped before its CONNECT, which would name no user.
        if (table == nullptr)
            return;
        stages.connect(constraint.getOwner());
        const sql::Identifier& column = firstColumnName(constraint);
        if (!constraint.isGenerated()) {
            generator.writeDropNotNull(out, constraint, true);
        } else if (can.canDropNotNullByIdentity && !isClusterKeyColumn(*table, column)) {
            generator.writeDropNotNull(out, constraint, false);
        } else if (options_.avoidGeneratedNames) {
            writeDropNotNullBlock(out, context.serverType, table->getSchemaName(), table->getName(), column);
        } else {
            stages.warn();
            generator.writeDropNotNull(out, constraint, true);
        }
    });

    std::vector<const schema::CheckConstraint*> checks = w.checksToDrop;
    appendWorkingConstraints(checks, w.checkDeltasToRebuild);
    stages.run(checks, schema::ConstraintNameLess(), true, [&](const schema::CheckConstraint& constraint) {
        stages.connect(constraint.getOwner());
        if (constraint.isGenerated() && options_.avoidGeneratedNames) {
            writeDropCheckBlock(out, context.serverType, constraint.getOwner(), constraint.getTableName(),
                                constraint.getColumns(), constraint.getSearchCondition());
            return;
        }
        if (constraint.isGenerated())
            stages.warn();
        generator.writeDropConstraint(out, constraint.getOwner(), constraint.getTableName(), constraint.getName());
    });

    stages.indexes(w.indexesToDrop, *delta_->getWorkingDatabase());

    const schema::Database& working = *delta_->getWorkingDatabase();
    stages.objects(w.tablesToDrop, [&](const schema::Table& table) {
        // A server refuses DROP TABLE on a materialized view's container (ORA-12083): the view that the reference
        // lacks is dropped, which takes its table with it or leaves the prebuilt one, then dropped as a table.
        // A container rebuilt as a table is here only when its rows were exported.
        if (table.getContainerType() != 0) {
            const schema::MatView* matView = working.findMatView(table.getSchemaName(nullptr), table.getName());
            if (matView != nullptr && matView->getContainerTable() == &table) {
                generator.writeDropMatView(out, *matView);
                if (!matView->isPrebuilt())
                    return;
            }
        }
        generator.writeDropTable(out, table, can.canDropTableCascade);
    });

    writeRebuiltContainerDrops(context);
}

void DbBrenix::writeClusterDropPhase(SyncScriptContext& context)
{
    DropStages stages(context.out, *generator_, context.whenever, context.options.nonPortableCounter);
    std::wostream& out = stages.out();
    schema::DdlGenerator& generator = stages.generator();

    // The statement always drops the tables and their foreign keys with the cluster, which every target
    // that writes it allows.
    std::vector<const schema::Cluster*> clusters = lists_.dropClusters;
    for (const auto& [working, reference] : lists_.rebuildClusters)
        clusters.push_back(working);
    stages.objects(clusters, [&](const schema::Cluster& cluster) { generator.writeDropCluster(out, cluster); });

    stages.indexes(context.lists.clusterIndexesToDrop, *delta_->getWorkingDatabase());
}

} // namespace orvo::delta
