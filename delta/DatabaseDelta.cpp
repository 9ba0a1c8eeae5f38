/*
 * Builds the result object of a database comparison and draws summaries from it: whether anything
 * differs, the counts per object kind, and the counts per schema within one kind. They read the
 * same lists kept for each kind, so they are meaningful once the comparison has filled these.
 * Totals are not stored but worked out on each call and handed to a callback. The kind codes
 * reported by the kind totals are the ones the schema totals accept, so the two methods have to
 * stay in agreement.
 */
#include "delta/DatabaseDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/LeftOutNames.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"

#include <map>

namespace orvo::delta {

namespace {

// The counts of one schema for one kind.
struct TDeltaTotals {
    sql::Identifier schemaName;
    sql::Identifier secondSchemaName;
    std::uint32_t workingCount = 0;
    std::uint32_t referenceCount = 0;
    std::uint32_t equivalent = 0;
    std::uint32_t notEqual = 0;
    std::uint32_t extra = 0;
    std::uint32_t absent = 0;
};

using TotalsMap = std::map<sql::Identifier, TDeltaTotals>;

TDeltaTotals& record(TotalsMap& totals, const sql::Identifier& key, const sql::Identifier& second)
{
    auto found = totals.find(key);
    // An existing entry keeps its second name, and the `second` of later calls is ignored. If
    // reference schemas B and C both map to A, row A shows whichever was counted first.
    if (found == totals.end())
        found = totals.emplace(key, TDeltaTotals{key, second}).first;
    return found->second;
}

template <class Obj> void countPair(TotalsMap& totals, const Obj* w, const Obj* r, const IdentMap* mapping, bool equal)
{
    const sql::Identifier& owner = w->getSchemaName(nullptr);
    const sql::Identifier& referenceOwner = r->getSchemaName(nullptr);
    const sql::Identifier& mappedOwner = r->getSchemaName(mapping);
    TDeltaTotals& entry = record(totals, owner, referenceOwner);
    ++entry.workingCount;
    ++(equal ? entry.equivalent : entry.notEqual);
    // The two objects of a pair may belong to different rows. With a working object in A and a
    // reference object in B, mapping B to A puts both counts on row A. If B stays B, row A gets
    // the working count and the equivalent or not-equal count, while row B gets only the reference
    // count.
    if (mappedOwner == owner)
        ++entry.referenceCount;
    else
        ++record(totals, mappedOwner, referenceOwner).referenceCount;
}

template <class Obj> TotalsMap countSchemas(const DeltaKindLists<Obj>& lists, const IdentMap* mapping)
{
    TotalsMap totals;
    for (const auto& [w, r] : lists.equivalent)
        countPair(totals, w, r, mapping, true);
    for (const auto& [w, r] : lists.getDeltaObjects())
        countPair(totals, w, r, mapping, false);
    for (const Obj* r : lists.extra) {
        // The key is the mapped name, so an extra object lands on the row of the working schema it
        // corresponds to.
        TDeltaTotals& entry = record(totals, r->getSchemaName(mapping), r->getSchemaName(nullptr));
        ++entry.extra;
        ++entry.referenceCount;
    }
    for (const Obj* w : lists.absent) {
        TDeltaTotals& entry = record(totals, w->getSchemaName(nullptr), w->getSchemaName(mapping));
        ++entry.absent;
        ++entry.workingCount;
    }
    return totals;
}

template <class Obj> bool isKindEquivalent(const DeltaKindLists<Obj>& lists)
{
    // Equivalent pairs play no part, so a kind without objects also counts as equivalent.
    return lists.extra.empty() && lists.absent.empty() && lists.getDeltas().empty();
}

template <class Obj>
void reportKind(KindTotalsFn callback, void* context, int objectType, const DeltaKindLists<Obj>& lists)
{
    const auto extra = static_cast<std::uint32_t>(lists.extra.size());
    const auto absent = static_cast<std::uint32_t>(lists.absent.size());
    const auto equivalent = static_cast<std::uint32_t>(lists.equivalent.size());
    const auto notEqual = static_cast<std::uint32_t>(lists.getDeltas().size());
    // Pairs exist on both sides and enter both totals: with 2 absent, 3 extra, 5 equivalent and 1
    // not equal, the working count is 8 and the reference count 9.
    callback(context, objectType, absent + equivalent + notEqual, extra + equivalent + notEqual, equivalent, notEqual,
             extra, absent);
}

} // namespace

namespace {

/// The run's own copy of the options, with the names the captures left out.
std::unique_ptr<const DeltaOptions> runOptions(const schema::Database* working, const schema::Database* reference,
                                               const DeltaOptions* options)
{
    if (options == nullptr)
        return nullptr;
    // The left-out names go into the copy, so the caller's options stay unchanged. They are
    // attached only when both models are given and at least one of them left objects out.
    auto copy = std::make_unique<DeltaOptions>(*options);
    if (working != nullptr && reference != nullptr &&
        (!working->getLeftOutObjects().empty() || !reference->getLeftOutObjects().empty()))
        copy->setLeftOutNames(std::make_shared<const LeftOutNames>(*working, *reference, copy->getSchemaMappings()));
    return copy;
}

} // namespace

DatabaseDelta::DatabaseDelta(const schema::Database* working, const schema::Database* reference,
                             const DeltaOptions* options)
    : working_(working), reference_(reference), options_(runOptions(working, reference, options))
{
}

// Defined here, where DeltaOptions is complete: the header only declares it forward, and
// destroying the options pointer needs the full type.
DatabaseDelta::~DatabaseDelta() = default;

bool DatabaseDelta::isEquivalent() const noexcept
{
    // A kind added to the class has to be added here too, or its differences would go unnoticed.
    return isKindEquivalent(directories_) && isKindEquivalent(libraries_) && isKindEquivalent(databaseLinks_) &&
           isKindEquivalent(synonyms_) && isKindEquivalent(sequences_) && isKindEquivalent(tables_) &&
           isKindEquivalent(clusters_) && isKindEquivalent(views_) && isKindEquivalent(matViews_) &&
           isKindEquivalent(functions_) && isKindEquivalent(procedures_) && isKindEquivalent(packages_) &&
           isKindEquivalent(udts_) && isKindEquivalent(triggers_);
}

void DatabaseDelta::reportKindTotals(KindTotalsFn callback, void* context) const
{
    // The options tell which kinds to report, so without them there is no callback.
    if (!options_)
        return;
    const DeltaOptions& o = *options_;
    if (o.getDirectoryInclude())
        reportKind(callback, context, 34, directories_);
    if (o.getLibraryInclude())
        reportKind(callback, context, 35, libraries_);
    // Public and private links share one list, so either option is enough for a single callback
    // that counts both. Synonyms and the two trigger options work alike.
    if (o.getDbLinkPublic() || o.getDbLinkPrivate())
        reportKind(callback, context, 32, databaseLinks_);
    if (o.getSynonymPublic() || o.getSynonymPrivate())
        reportKind(callback, context, 4, synonyms_);
    if (o.getSequenceInclude())
        reportKind(callback, context, 5, sequences_);
    if (o.getUdtInclude())
        reportKind(callback, context, 26, udts_);
    if (o.getClusterInclude())
        reportKind(callback, context, 6, clusters_);
    if (o.getTableInclude())
        reportKind(callback, context, 8, tables_);
    if (o.getViewInclude())
        reportKind(callback, context, 14, views_);
    if (o.getMatViewInclude())
        reportKind(callback, context, 16, matViews_);
    // One option covers functions and procedures, which are still reported as separate kinds.
    if (o.getProcedureInclude()) {
        reportKind(callback, context, 22, functions_);
        reportKind(callback, context, 21, procedures_);
    }
    if (o.getPackageInclude())
        reportKind(callback, context, 23, packages_);
    if (o.getTriggerDatabaseTriggers() || o.getTriggerSchemaTriggers())
        reportKind(callback, context, 19, triggers_);
}

void DatabaseDelta::reportSchemaTotals(SchemaTotalsFn callback, void* context, int objectType,
                                       const IdentMap* mapping) const
{
    TotalsMap totals;
    // Unlike the kind totals, this does not consult the stored options: the mapping comes from the
    // caller, and a kind whose lists are empty gives no callback.
    switch (objectType) {
    case 34:
        totals = countSchemas(directories_, mapping);
        break;
    case 35:
        totals = countSchemas(libraries_, mapping);
        break;
    case 32:
        totals = countSchemas(databaseLinks_, mapping);
        break;
    case 4:
        totals = countSchemas(synonyms_, mapping);
        break;
    case 5:
        totals = countSchemas(sequences_, mapping);
        break;
    case 8:
        totals = countSchemas(tables_, mapping);
        break;
    case 6:
        totals = countSchemas(clusters_, mapping);
        break;
    case 14:
        totals = countSchemas(views_, mapping);
        break;
    case 16:
        totals = countSchemas(matViews_, mapping);
        break;
    case 22:
        totals = countSchemas(functions_, mapping);
        break;
    case 21:
        totals = countSchemas(procedures_, mapping);
        break;
    case 23:
        totals = countSchemas(packages_, mapping);
        break;
    case 26:
        totals = countSchemas(udts_, mapping);
        break;
    case 19:
        totals = countSchemas(triggers_, mapping);
        break;
    default:
        return;
    }
    // The map is local, so the identifiers passed by reference last only for the call; a callback
    // that keeps them has to copy them.
    for (const auto& [key, entry] : totals)
        callback(context, entry.schemaName, entry.secondSchemaName, entry.workingCount, entry.referenceCount,
                 entry.equivalent, entry.notEqual, entry.extra, entry.absent);
}

} // namespace orvo::delta
