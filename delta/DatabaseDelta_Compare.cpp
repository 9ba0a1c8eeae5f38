/*
 * Compares two database models kind by kind and collects the outcome in a DatabaseDelta. The
 * selected objects of both sides go into maps keyed by qualified name, with schema mappings and
 * renames applied to the reference side so that counterparts get equal keys. Names left out by a
 * capture are then erased, the weighted total for the progress is taken, and the two maps of a
 * kind are merged into absent, extra, equivalent and differing objects. The order matters: the
 * total must come from the final maps, and collecting and comparing must be gated by the same
 * options.
 */
#include "delta/DatabaseDelta.h"

#include "delta/ClusterDelta.h"
#include "delta/CompareProgress.h"
#include "delta/DbLinkDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/DirectoryDelta.h"
#include "delta/LeftOutNames.h"
#include "delta/LibraryDelta.h"
#include "delta/MatViewDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"

#include <iterator>
#include <map>

namespace orvo::delta {

namespace {

// Codes of getBaseObjectType that collectSide accepts. Triggers with another base type are not
// collected there.
constexpr int kSchemaTriggerBase = 2;
constexpr int kDatabaseTriggerBase = 3;

// The pointers do not own their objects, so both databases must outlive the maps. The merge in
// compareKind relies on both sides being sorted by the same ordering of QualifiedName.
template <class Obj> using KeyedMap = std::map<sql::QualifiedName, const Obj*>;

// The working and the reference map of one kind.
template <class Obj> struct KindMaps {
    KeyedMap<Obj> working;
    KeyedMap<Obj> reference;

    // Counts entries, not pairs, so an object present on both sides counts twice: 3 working and 2
    // reference entries give 5, whatever they have in common.
    std::uint64_t size() const noexcept { return working.size() + reference.size(); }
};

// A key already taken keeps its first object. Objects mostly come in key order, so the end is tried first.
template <class Obj> void insertFirst(KeyedMap<Obj>& map, sql::QualifiedName key, const Obj* object)
{
    // An existing key leaves the map unchanged, which gives the first-wins rule. The hint affects
    // speed only: a key that belongs at the end goes in at amortized constant cost, another one
    // needs a normal search.
    map.emplace_hint(map.end(), std::move(key), object);
}

// Key for the kinds without renames. A null mapping gives the name as the object has it.
template <class Obj> struct PlainKey {
    sql::QualifiedName operator()(const Obj& object, const IdentMap* mapping) const
    {
        return object.getQualifiedName(mapping);
    }
};

// Hands over the unmapped name and the mapping separately, so the options see the name as the
// reference side has it and produce the final key. It holds the options by reference and must not
// outlive them.
struct RenamedSequenceKey {
    const DeltaOptions& options;
    sql::QualifiedName operator()(const schema::Sequence& object, const IdentMap* mapping) const
    {
        return options.getRenamedSequence(object.getQualifiedName(nullptr), mapping);
    }
};

// Same scheme as RenamedSequenceKey. Without it a renamed table would come out as one absent and
// one extra object instead of a pair.
struct RenamedTableKey {
    const DeltaOptions& options;
    sql::QualifiedName operator()(const schema::Table& object, const IdentMap* mapping) const
    {
        return options.getRenamedTable(object.getQualifiedName(nullptr), mapping);
    }
};

// Working side: no mapping and no renames.
template <class Obj, class Container> void addWorking(KeyedMap<Obj>& map, const Container& container)
{
    for (const auto& entry : container)
        insertFirst<Obj>(map, entry.second->getQualifiedName(nullptr), entry.second);
}

template <class Obj, class Container, class KeyFn>
void addReference(KeyedMap<Obj>& map, const Container& container, const IdentMap* mapping, KeyFn key)
{
    // Two objects can arrive at the same key here, for instance when two schemas are mapped to
    // one. The one met first in the walk then stays.
    for (const auto& entry : container)
        insertFirst<Obj>(map, key(*entry.second, mapping), entry.second);
}

/// How many pairs are compared between two looks at the cancel flag.
constexpr std::size_t kPairsPerCancelCheck = 256;

// The pairs of one kind: one linear merge of the keys, then the common keys compared in order.
template <class Obj, class D>
void compareKind(const DeltaOptions& options, const KindMaps<Obj>& maps, DeltaKindLists<Obj>& lists,
                 std::unique_ptr<D> (*compare)(const Obj*, const Obj*, const DeltaOptions&), const CompareProgress& run)
{
    auto oldIt = maps.working.begin();
    auto newIt = maps.reference.begin();
    std::vector<std::pair<const Obj*, const Obj*>> common;
    // No more keys can be common than the smaller map holds, so this vector does not reallocate
    // during the merge.
    common.reserve(maps.working.size() < maps.reference.size() ? maps.working.size() : maps.reference.size());
    // Example: with working keys A, B, D and reference keys B, C, A is absent, B is common, C is
    // extra, and D becomes absent once the reference side has run out.
    while (oldIt != maps.working.end() || newIt != maps.reference.end()) {
        // The end tests stand before the key tests because an end iterator must not be
        // dereferenced. When the reference side is used up, the rest of the working side falls in
        // here.
        if (newIt == maps.reference.end() || (oldIt != maps.working.end() && oldIt->first < newIt->first)) {
            lists.absent.push_back(oldIt->second);
            ++oldIt;
        } else if (oldIt == maps.working.end() || newIt->first < oldIt->first) {
            lists.extra.push_back(newIt->second);
            ++newIt;
        } else {
            // Neither key is less than the other, so they are equal. The pair is only set aside,
            // so the absent and extra lists are complete before the first object compare runs.
            common.emplace_back(oldIt->second, newIt->second);
            ++oldIt;
            ++newIt;
        }
    }
    // Counts down to the next look at the cancel flag: the first comes just before pair 256 is
    // compared, the next before pair 512. With fewer than 256 common keys this loop makes no
    // check, and the one made before the kind starts has to do.
    std::size_t untilCheck = kPairsPerCancelCheck;
    for (const auto& [oldObj, newObj] : common) {
        if (--untilCheck == 0) {
            run.checkCancel();
            untilCheck = kPairsPerCancelCheck;
        }
        ORVO_DELTA_ASSERT(oldObj);
        ORVO_DELTA_ASSERT(newObj);
        // A null result means equivalent under the given options. Otherwise ownership of the delta
        // moves into the lists.
        std::unique_ptr<D> delta = compare(oldObj, newObj, options);
        if (!delta)
            lists.equivalent.emplace_back(oldObj, newObj);
        else
            lists.addDelta(std::move(delta), oldObj, newObj);
    }
}

// Adds a flat 10 when grants are compared too, so 1000 becomes 1010 and 10 becomes 20.
unsigned withGrants(unsigned weight, bool grants)
{
    return weight + (grants ? 10 : 0);
}

} // namespace

// Every map of one run.
struct DatabaseDelta::RunMaps {
    KindMaps<schema::Directory> directories;
    KindMaps<schema::Library> libraries;
    KindMaps<schema::DatabaseLink> databaseLinks;
    KindMaps<schema::Synonym> synonyms;
    KindMaps<schema::Sequence> sequences;
    KindMaps<schema::Cluster> clusters;
    KindMaps<schema::Table> tables;
    KindMaps<schema::View> views;
    KindMaps<schema::MatView> matViews;
    // Functions and procedures share the type StoredProgram but need separate maps, because they
    // go to separate result lists and carry different weights.
    KindMaps<schema::StoredProgram> functions;
    KindMaps<schema::StoredProgram> procedures;
    KindMaps<schema::StoredPackage> packages;
    KindMaps<schema::UDT> udts;
    KindMaps<schema::Trigger> triggers;
};

namespace {

// The selection rules shared by both sides; `reference` decides map, key mapping and renames.
template <class Maps>
void collectSide(Maps& maps, const schema::Database& database, const DeltaOptions& o, bool reference)
{
    // A null mapping leaves names as they are, which is how the working side is keyed. The
    // reference names are mapped onto it.
    const IdentMap* mapping = reference ? o.getSchemaMappings() : nullptr;
    // The auto& return type matters: with plain auto the map would be copied and the inserts would
    // be lost.
    auto side = [reference](auto& kind) -> auto&
    {
        return reference ? kind.reference : kind.working;
    };
    // Finds the object type from the map's value type: from a const Obj pointer first the pointer
    // is removed, then the const. This lets one lambda serve the kinds that have no renames.
    auto add = [&](auto& kind, const auto& container) {
        using Obj = typename std::remove_reference_t<decltype(kind.working)>::mapped_type;
        using Plain = PlainKey<std::remove_const_t<std::remove_pointer_t<Obj>>>;
        if (reference)
            addReference(kind.reference, container, mapping, Plain());
        else
            addWorking(kind.working, container);
    };
    for (const auto& [name, schema] : database.getSchemas()) {
        if (schema->getType() != schema::Schema::kCore)
            continue;
        // PUBLIC contributes only synonyms and database links, each under a switch of its own. The
        // continue further down keeps its other kinds out.
        const bool isPublic = name == sql::PUBLIC();
        if (isPublic ? o.getSynonymPublic() : o.getSynonymPrivate())
            add(maps.synonyms, schema->getSynonyms());
        if (isPublic ? o.getDbLinkPublic() : o.getDbLinkPrivate())
            add(maps.databaseLinks, schema->getDatabaseLinks());
        if (isPublic)
            continue;
        if (o.getDirectoryInclude())
            add(maps.directories, schema->getDirectories());
        if (o.getLibraryInclude())
            add(maps.libraries, schema->getLibraries());
        // Sequences, like tables below, bypass add because their reference key has to take the
        // renames into account.
        if (o.getSequenceInclude()) {
            if (reference)
                addReference(maps.sequences.reference, schema->getSequences(), mapping, RenamedSequenceKey{o});
            else
                addWorking(maps.sequences.working, schema->getSequences());
        }
        if (o.getClusterInclude())
            add(maps.clusters, schema->getClusters());
        if (o.getTableInclude()) {
            if (reference)
                addReference(maps.tables.reference, schema->getTables(), mapping, RenamedTableKey{o});
            else
                addWorking(maps.tables.working, schema->getTables());
        }
        if (o.getViewInclude())
            add(maps.views, schema->getViews());
        if (o.getMatViewInclude())
            add(maps.matViews, schema->getMatViews());
        // One switch covers both kinds. The mapping is already null for the working side, so the
        // same call builds the right key for either side.
        if (o.getProcedureInclude()) {
            for (const auto& entry : schema->getFunctions())
                insertFirst<schema::StoredProgram>(side(maps.functions), entry.second->getQualifiedName(mapping),
                                                   entry.second);
            for (const auto& entry : schema->getProcedures())
                insertFirst<schema::StoredProgram>(side(maps.procedures), entry.second->getQualifiedName(mapping),
                                                   entry.second);
        }
        if (o.getPackageInclude())
            add(maps.packages, schema->getPackages());
        if (o.getUdtInclude())
            add(maps.udts, schema->getUDTs());
        const bool schemaTriggers = o.getTriggerSchemaTriggers();
        const bool databaseTriggers = o.getTriggerDatabaseTriggers();
        if (schemaTriggers || databaseTriggers) {
            // A trigger needs both a matching base type and the switch for it. With only the
            // schema switch on, a trigger of base type 3 is passed over.
            for (const auto& entry : schema->getTriggers()) {
                const int base = entry.second->getBaseObjectType();
                if ((base == kSchemaTriggerBase && schemaTriggers) ||
                    (base == kDatabaseTriggerBase && databaseTriggers))
                    insertFirst<schema::Trigger>(side(maps.triggers), entry.second->getQualifiedName(mapping),
                                                 entry.second);
            }
        }
    }
}

// Takes the objects either capture left out from both sides: unknown, they are neither absent nor extra.
template <class Obj, class Known> void eraseLeftOut(KindMaps<Obj>& kind, Known isLeftOut)
{
    for (auto* side : {&kind.working, &kind.reference}) {
        // The loop has no increment of its own: erase returns the entry after the removed one, and
        // stepping on from an erased iterator would be undefined.
        for (auto entry = side->begin(); entry != side->end();)
            entry = isLeftOut(entry->first) ? side->erase(entry) : std::next(entry);
    }
}

// The names are matched against the final keys, so on the reference side after mapping and
// renames. Triggers are looked up through isTrigger, the other kinds through isObject.
template <class Maps> void eraseLeftOut(Maps& maps, const LeftOutNames& leftOut)
{
    const auto object = [&leftOut](const sql::QualifiedName& name) { return leftOut.isObject(name); };
    eraseLeftOut(maps.directories, object);
    eraseLeftOut(maps.libraries, object);
    eraseLeftOut(maps.databaseLinks, object);
    eraseLeftOut(maps.synonyms, object);
    eraseLeftOut(maps.sequences, object);
    eraseLeftOut(maps.clusters, object);
    eraseLeftOut(maps.tables, object);
    eraseLeftOut(maps.views, object);
    eraseLeftOut(maps.matViews, object);
    eraseLeftOut(maps.functions, object);
    eraseLeftOut(maps.procedures, object);
    eraseLeftOut(maps.packages, object);
    eraseLeftOut(maps.udts, object);
    eraseLeftOut(maps.triggers, [&leftOut](const sql::QualifiedName& name) { return leftOut.isTrigger(name); });
}

} // namespace

// Both databases must be non-null, since they are dereferenced without a test. The caller owns the
// result and has to expect null, which stands for no difference.
std::unique_ptr<DatabaseDelta> DatabaseDelta::compare(ProgressFn progress, void* progressContext,
                                                      const schema::Database* working,
                                                      const schema::Database* reference, const DeltaOptions& options,
                                                      const std::atomic<bool>* cancel)
{
    auto delta = std::make_unique<DatabaseDelta>(working, reference, &options);
    // Every compare reads the delta's own copy, which the result keeps.
    const DeltaOptions& o = *delta->options_;
    // The weights are relative costs per map entry. They shape the progress only and have no
    // influence on what is found.
    const unsigned wDirectories = withGrants(10, o.getDirectoryGrants());
    const unsigned wLibraries = withGrants(10, o.getLibraryGrants());
    const unsigned wDatabaseLinks = 10;
    const unsigned wSynonyms = 10;
    const unsigned wSequences = withGrants(10, o.getSequenceGrants());
    const unsigned wClusters = 50;
    const unsigned wTables = withGrants(1000, o.getTableGrants());
    const unsigned wViews = withGrants(50, o.getViewGrants());
    const unsigned wMatViews = 25;
    const unsigned wFunctions = withGrants(100, o.getProcedureGrants());
    const unsigned wProcedures = withGrants(200, o.getProcedureGrants());
    const unsigned wPackages = withGrants(700, o.getPackageGrants());
    const unsigned wUdts = withGrants(500, o.getUdtGrants());
    const unsigned wTriggers = 200;

    RunMaps maps;
    collectSide(maps, *working, o, false);
    collectSide(maps, *reference, o, true);
    // Has to run before the total is taken and before the merge, otherwise erased names would
    // still count as work or be reported.
    if (const LeftOutNames* leftOut = o.getLeftOutNames())
        eraseLeftOut(maps, *leftOut);

    // size() is 64 bits wide, so the products and the sum are too. For example, 3 working and 2
    // reference tables with grants add 5 * 1010 = 5050. A kind that is switched off has empty maps
    // and adds nothing.
    const std::uint64_t total = maps.directories.size() * wDirectories + maps.libraries.size() * wLibraries +
                                maps.databaseLinks.size() * wDatabaseLinks + maps.synonyms.size() * wSynonyms +
                                maps.sequences.size() * wSequences + maps.clusters.size() * wClusters +
                                maps.tables.size() * wTables + maps.views.size() * wViews +
                                maps.matViews.size() * wMatViews + maps.functions.size() * wFunctions +
                                maps.procedures.size() * wProcedures + maps.packages.size() * wPackages +
                                maps.udts.size() * wUdts + maps.triggers.size() * wTriggers;
    // Needs the finished total, so the first look at the cancel flag comes only after both sides
    // have been collected.
    CompareProgress run(progress, progressContext, total, cancel);
    run.checkCancel();
    run.reportMapsBuilt();

    // Advances by exactly the amount the kind put into the total, so the advances add up to it at
    // the end. The progress therefore moves once per kind, not per pair.
    auto step = [&](const auto& kind, auto& lists, auto compareFn, unsigned weight) {
        run.checkCancel();
        compareKind(o, kind, lists, compareFn, run);
        run.advance(kind.size() * weight);
    };
    // The conditions here repeat those in collectSide. If one of them changed on one side only, a
    // filled map would go uncompared and the progress would stop short of the total.
    if (o.getDirectoryInclude())
        step(maps.directories, delta->directories_, &DirectoryDelta::compare, wDirectories);
    if (o.getLibraryInclude())
        step(maps.libraries, delta->libraries_, &LibraryDelta::compare, wLibraries);
    if (o.getDbLinkPublic() || o.getDbLinkPrivate())
        step(maps.databaseLinks, delta->databaseLinks_, &DbLinkDelta::compare, wDatabaseLinks);
    if (o.getSynonymPublic() || o.getSynonymPrivate())
        step(maps.synonyms, delta->synonyms_, &SynonymDelta::compare, wSynonyms);
    if (o.getSequenceInclude())
        step(maps.sequences, delta->sequences_, &SequenceDelta::compare, wSequences);
    if (o.getClusterInclude())
        step(maps.clusters, delta->clusters_, &ClusterDelta::compare, wClusters);
    if (o.getTableInclude())
        step(maps.tables, delta->tables_, &TableDelta::compare, wTables);
    if (o.getViewInclude())
        step(maps.views, delta->views_, &ViewDelta::compare, wViews);
    if (o.getMatViewInclude())
        step(maps.matViews, delta->matViews_, &MatViewDelta::compare, wMatViews);
    if (o.getProcedureInclude()) {
        step(maps.functions, delta->functions_, &ProcDelta::compare, wFunctions);
        step(maps.procedures, delta->procedures_, &ProcDelta::compare, wProcedures);
    }
    if (o.getPackageInclude())
        step(maps.packages, delta->packages_, &PkgDelta::compare, wPackages);
    if (o.getUdtInclude())
        step(maps.udts, delta->udts_, &UDTDelta::compare, wUdts);
    if (o.getTriggerSchemaTriggers() || o.getTriggerDatabaseTriggers())
        step(maps.triggers, delta->triggers_, &TrgDelta::compare, wTriggers);

    // With no difference the whole object is dropped, including its lists of equivalent pairs.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

} // namespace orvo::delta
