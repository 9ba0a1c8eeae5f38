// The re-builds whose new object the generator would leave out as unsafe: decided before the drop phase, so
// that the working object is neither dropped nor followed by statements that depend on the new one.
#include "sync/DbBrenix.h"

#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlScripter.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/SchemaObject.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "sync/DbLinkSubstitution.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <set>
#include <stdexcept>
#include <streambuf>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo::delta {

namespace {

/// A stream buffer that keeps nothing: a write fills the put area, which an overflow empties again.
class DiscardingBuffer final : public std::wstreambuf {
public:
    DiscardingBuffer() { setp(area_, area_ + kSize); }

protected:
    int_type overflow(int_type ch) override
    {
        setp(area_, area_ + kSize);
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const wchar_t*, std::streamsize count) override { return count > 0 ? count : 0; }

private:
    static constexpr std::size_t kSize = 512;
    wchar_t area_[kSize];
};

} // namespace

template <class Write> bool DbBrenix::probeLeavesOut(Write write)
{
    if (!probe_) {
        probe_.reset(generator_->clone());
        probe_->setLogStream(nullptr);
        probe_->setIdentMap(schemaMappings_);
    }
    if (!probeOut_) {
        probeBuffer_ = std::make_unique<DiscardingBuffer>();
        probeOut_ = std::make_unique<std::wostream>(probeBuffer_.get());
    }
    // Every probe starts from a new stream's state.
    std::wostream& scratch = *probeOut_;
    scratch.clear();
    scratch.flags(std::ios_base::skipws | std::ios_base::dec);
    scratch.width(0);
    scratch.precision(6);
    scratch.fill(L' ');
    const unsigned before = probe_->getLeftOutCount();
    try {
        write(scratch, *probe_);
    } catch (const std::invalid_argument&) {
        // A refused name is the writer's own error, raised where the object is written.
        return false;
    }
    return probe_->getLeftOutCount() != before;
}

bool DbBrenix::leavesOutUnit(const schema::ProgramUnit* unit)
{
    return unit != nullptr && probeLeavesOut([unit](std::wostream& out, schema::DdlGenerator& generator) {
               generator.writeCreateProgramUnit(out, *unit, true);
           });
}

bool DbBrenix::leavesOutCheck(const schema::CheckConstraint& check)
{
    return probeLeavesOut([&check](std::wostream& out, schema::DdlGenerator& generator) {
        generator.writeAddCheckConstraint(out, check, 0);
    });
}

bool DbBrenix::leavesOutIndex(const schema::Index& index, unsigned flags)
{
    try {
        if (generator_->leavesOutIndex(index, flags))
            return true;
    } catch (const std::invalid_argument&) {
        // A refused name is the writer's own error, raised where the index is written.
        return false;
    }
    // Any other name the statement writes (a tablespace, say) leaves it out as well: the writer's own answer,
    // asked only when one of the names it may write is unsafe. The index's own names are its table's parts,
    // which the walk of leaveOutUnnamableTables has read.
    if (schema::DdlGen_Base::areIndexOtherStatementNamesSafe(index))
        return false;
    return probeLeavesOut([&index, flags](std::wostream& out, schema::DdlGenerator& generator) {
        generator.writeCreateIndex(out, index, flags);
    });
}

bool DbBrenix::leavesOutTrigger(const schema::Trigger& trigger)
{
    return probeLeavesOut([&trigger](std::wostream& out, schema::DdlGenerator& generator) {
        generator.writeCreateTrigger(out, trigger, true);
    });
}

void DbBrenix::noteRebuildLeftOut(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name)
{
    std::wstring text = std::wstring(kind) + L" \"" + schema::shownSchemaName(owner.toString()) + L"\".\"" +
                        schema::shownSchemaName(name.toString()) +
                        L"\" is not re-built: the new definition holds a text that SQL*Plus would read as a command.";
    *log_ << L"WARNING: " << text << L'\n';
    leftOutRebuilds_.push_back(std::move(text));
}

template <class Delta, class LeavesOut>
void DbBrenix::dropLeftOutRebuilds(std::vector<const Delta*>& rebuilds, const wchar_t* kind, LeavesOut leavesOut)
{
    std::erase_if(rebuilds, [&](const Delta* delta) {
        if (!leavesOut(*delta->getNew()))
            return false;
        noteRebuildLeftOut(kind, delta->getOld()->getSchemaName(), delta->getOld()->getName());
        return true;
    });
}

void DbBrenix::leaveOutUnwritableRebuilds(unsigned tableFlags)
{
    leaveOutUnwritableSchemas(false);
    SyncAnalysisLists& l = lists_;
    // A table re-built in place is renamed and dropped once its rows are copied into the new one.
    std::erase_if(l.rebuildTables, [&](const std::pair<const schema::Table*, const schema::Table*>& pair) {
        if (!generator_->leavesOutTable(*pair.second, tableFlags))
            return false;
        noteRebuildLeftOut(L"Table", pair.first->getSchemaName(), pair.first->getName());
        return true;
    });
    dropLeftOutRebuilds(l.rebuildViews, L"View", [this](const schema::View& view) {
        return probeLeavesOut([&view](std::wostream& out, schema::DdlGenerator& generator) {
            generator.writeCreateView(out, view, true, true);
        });
    });
    leaveOutUnwritableTriggerRebuilds();
    dropLeftOutRebuilds(l.rebuildDbLinks, L"Database link", [this](const schema::SchemaObject& object) {
        const auto& link = static_cast<const schema::DatabaseLink&>(object);
        return probeLeavesOut([&link](std::wostream& out, schema::DdlGenerator& generator) {
            generator.writeCreateDatabaseLink(out, link, true);
        });
    });
    dropLeftOutRebuilds(l.rebuildLibraries, L"Library", [this](const schema::Library& library) {
        return probeLeavesOut([&library](std::wostream& out, schema::DdlGenerator& generator) {
            generator.writeCreateLibrary(out, library, true);
        });
    });
    dropLeftOutRebuilds(l.rebuildFunctions, L"Function",
                        [this](const schema::StoredProgram& program) { return leavesOutUnit(&program); });
    dropLeftOutRebuilds(l.rebuildProcedures, L"Procedure",
                        [this](const schema::StoredProgram& program) { return leavesOutUnit(&program); });
    // The drop takes the specification and the body: either one left out keeps both.
    dropLeftOutRebuilds(l.rebuildPackages, L"Package", [this](const schema::StoredPackage& package) {
        return leavesOutUnit(package.getDecl()) || leavesOutUnit(package.getBody());
    });
    dropLeftOutRebuilds(l.rebuildUDTs, L"Type", [this](const schema::UDT& type) {
        return leavesOutUnit(type.getDecl()) || leavesOutUnit(type.getBody());
    });
}

namespace {

/// Whether a CONNECT line can name the owner; PUBLIC objects are written without one.
bool writableOwner(const sql::Identifier& owner)
{
    return owner == sql::PUBLIC() || schema::isConnectableSchemaName(owner);
}

/// Takes out every object and delta with an owner no CONNECT line can name, and collects those owners.
class UnwritableOwners {
public:
    explicit UnwritableOwners(const IdentMap* mapping) : mapping_(mapping) {}

    /// Working objects: the owner as stored.
    template <class T> void working(std::vector<const T*>& list)
    {
        std::erase_if(list, [&](const T* object) { return refused(object->getSchemaName()); });
    }
    /// Reference objects: the owner as mapped.
    template <class T> void reference(std::vector<const T*>& list)
    {
        std::erase_if(list, [&](const T* object) { return refused(object->getSchemaName(mapping_)); });
    }
    template <class Delta> void deltas(std::vector<const Delta*>& list)
    {
        std::erase_if(list, [&](const Delta* delta) {
            return refused(delta->getOld()->getSchemaName()) || refused(delta->getNew()->getSchemaName(mapping_));
        });
    }
    template <class T> void pairs(std::vector<std::pair<const T*, const T*>>& list)
    {
        std::erase_if(list, [&](const std::pair<const T*, const T*>& pair) {
            return refused(pair.first->getSchemaName()) || refused(pair.second->getSchemaName(mapping_));
        });
    }

    const std::set<sql::Identifier>& owners() const noexcept { return owners_; }

private:
    bool refused(const sql::Identifier& owner)
    {
        if (writableOwner(owner))
            return false;
        owners_.insert(owner);
        return true;
    }

    const IdentMap* mapping_;
    std::set<sql::Identifier> owners_;
};

} // namespace

namespace {

using schema::DdlGen_Base;

// The names each kind's statements write, by the generator's one rule: a name with a control character.
bool namesSafe(const schema::SchemaObject& object)
{
    // The links' lists hold them as schema objects.
    if (const auto* link = dynamic_cast<const schema::DatabaseLink*>(&object))
        return DdlGen_Base::areObjectNamesSafe(*link);
    return DdlGen_Base::areObjectNamesSafe(object);
}
bool namesSafe(const schema::Synonym& synonym)
{
    return DdlGen_Base::areObjectNamesSafe(synonym);
}
bool namesSafe(const schema::View& view)
{
    return DdlGen_Base::areObjectNamesSafe(view);
}
bool namesSafe(const schema::DatabaseLink& link)
{
    return DdlGen_Base::areObjectNamesSafe(link);
}
bool namesSafe(const schema::Trigger& trigger)
{
    return DdlGen_Base::areObjectNamesSafe(trigger);
}
bool namesSafe(const schema::Cluster& cluster)
{
    const schema::Index* index = cluster.getIndex();
    return DdlGen_Base::areObjectNamesSafe(cluster) && (index == nullptr || DdlGen_Base::areIndexNamesSafe(*index));
}
bool namesSafe(const schema::Table& table)
{
    return DdlGen_Base::areTablePartNamesSafe(table);
}

/// The name that leaves the object out, shown in its warning.
const sql::Identifier* unsafePartName(const schema::SchemaObject& object)
{
    if (const auto* link = dynamic_cast<const schema::DatabaseLink*>(&object))
        return DdlGen_Base::findUnsafeObjectName(*link);
    return DdlGen_Base::findUnsafeObjectName(object);
}
const sql::Identifier* unsafePartName(const schema::Synonym& synonym)
{
    return DdlGen_Base::findUnsafeObjectName(synonym);
}
const sql::Identifier* unsafePartName(const schema::View& view)
{
    return DdlGen_Base::findUnsafeObjectName(view);
}
const sql::Identifier* unsafePartName(const schema::Trigger& trigger)
{
    return DdlGen_Base::findUnsafeObjectName(trigger);
}
const sql::Identifier* unsafePartName(const schema::Cluster& cluster)
{
    if (const sql::Identifier* name = DdlGen_Base::findUnsafeObjectName(cluster))
        return name;
    return cluster.getIndex() != nullptr ? DdlGen_Base::findUnsafeIndexName(*cluster.getIndex()) : nullptr;
}
const sql::Identifier* unsafePartName(const schema::Table& table)
{
    return DdlGen_Base::findUnsafeTablePartName(table);
}
bool namesSafe(const schema::StoredPackage& package)
{
    return DdlGen_Base::areObjectNamesSafe(static_cast<const schema::SchemaObject&>(package)) &&
           (package.getDecl() == nullptr || DdlGen_Base::areObjectNamesSafe(*package.getDecl())) &&
           (package.getBody() == nullptr || DdlGen_Base::areObjectNamesSafe(*package.getBody()));
}
bool namesSafe(const schema::UDT& type)
{
    return DdlGen_Base::areObjectNamesSafe(static_cast<const schema::SchemaObject&>(type)) &&
           (type.getDecl() == nullptr || DdlGen_Base::areObjectNamesSafe(*type.getDecl())) &&
           (type.getBody() == nullptr || DdlGen_Base::areObjectNamesSafe(*type.getBody()));
}

template <class T>
concept IsDelta = requires(const T* delta)
{
    delta->getNew();
};

/// The reference side of a list entry: the object itself, a delta's new object or a pair's second.
template <class T> const auto& newSide(const T* entry)
{
    if constexpr (IsDelta<T>)
        return *entry->getNew();
    else
        return *entry;
}
template <class T> const T& newSide(const std::pair<const T*, const T*>& pair)
{
    return *pair.second;
}
/// The working side: null for a create.
template <class T> auto oldSide(const T* entry)
{
    if constexpr (IsDelta<T>)
        return entry->getOld();
    else
        return static_cast<const T*>(nullptr);
}
template <class T> const T* oldSide(const std::pair<const T*, const T*>& pair)
{
    return pair.first;
}

} // namespace

template <class Entry> void DbBrenix::leaveOutUnnamable(std::vector<Entry>& list, const wchar_t* kind)
{
    // A create, change or re-build whose statements would write a name with a control character is left out
    // whole, named in a warning; for a change or a re-build the working object stays as it is.
    std::erase_if(list, [&](const Entry& entry) {
        const auto& reference = newSide(entry);
        const auto* working = oldSide(entry);
        if (namesSafe(reference) && (working == nullptr || namesSafe(*working)))
            return false;
        const auto& shown = working != nullptr ? *working : reference;
        const sql::Identifier* part = unsafePartName(reference);
        if (part == nullptr && working != nullptr)
            part = unsafePartName(*working);
        noteUnnamableLeftOut(kind, shown.getSchemaName(nullptr), shown.getName(), part);
        return true;
    });
}

void DbBrenix::noteUnnamableLeftOut(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                                    const sql::Identifier* part)
{
    std::wstring text = std::wstring(kind) + L" \"" + schema::shownSchemaName(owner.toString()) + L"\".\"" +
                        schema::shownSchemaName(name.toString()) + L"\" left out: " +
                        DdlGen_Base::unsafeNameReason(owner, name,
                                                      part != nullptr ? schema::shownSchemaName(part->toString())
                                                                      : schema::shownSchemaName(name.toString()));
    *log_ << L"WARNING: " << text << L'\n';
    leftOutRebuilds_.push_back(std::move(text));
}

void DbBrenix::leaveOutUnnamableTables()
{
    SyncAnalysisLists& l = lists_;
    // A table re-created as a drop and a create stands in both lists: a side left out keeps the other one.
    std::unordered_set<const schema::Table*> refused;
    for (const auto& [working, reference] : recreatedTablePairs()) {
        if (namesSafe(*working) && namesSafe(*reference))
            continue;
        refused.insert(working);
        refused.insert(reference);
        const sql::Identifier* part = unsafePartName(*reference);
        noteUnnamableLeftOut(L"Table", working->getSchemaName(nullptr), working->getName(),
                             part != nullptr ? part : unsafePartName(*working));
        --l.recreatedTableCount;
    }
    if (!refused.empty()) {
        std::erase_if(l.dropTables, [&](const schema::Table* table) { return refused.contains(table); });
        std::erase_if(l.createTables, [&](const schema::Table* table) { return refused.contains(table); });
    }
    leaveOutUnnamable(l.modifyTables, L"Table");
    leaveOutUnnamable(l.rebuildTables, L"Table");
    // A new table stays in its list, shown there as left out; the dependency analysis skips it.
    for (const schema::Table* table : l.createTables) {
        if (!namesSafe(*table))
            noteUnnamableLeftOut(L"Table", table->getSchemaName(nullptr), table->getName(), unsafePartName(*table));
    }
}

std::vector<std::pair<const schema::Table*, const schema::Table*>> DbBrenix::recreatedTablePairs() const
{
    std::vector<std::pair<const schema::Table*, const schema::Table*>> pairs;
    if (lists_.recreatedTableCount == 0)
        return pairs;
    const std::unordered_set<const schema::Table*> drops(lists_.dropTables.begin(), lists_.dropTables.end());
    const std::unordered_set<const schema::Table*> creates(lists_.createTables.begin(), lists_.createTables.end());
    for (const auto& each : delta_->getTableDeltas()) {
        const auto& tableDelta = static_cast<const TableDelta&>(*each);
        if (drops.contains(tableDelta.getOld()) && creates.contains(tableDelta.getNew()))
            pairs.emplace_back(tableDelta.getOld(), tableDelta.getNew());
    }
    return pairs;
}

bool DbBrenix::leavesOutNewTable(const schema::Table& table)
{
    return !namesSafe(table);
}

template <class T> void DbBrenix::leaveOutUnnamableDrop(std::vector<const T*>& drops, const wchar_t* kind)
{
    // No statement can name an object whose name holds a control character: it stays, named in a warning.
    std::erase_if(drops, [&](const T* object) {
        if (schema::DdlGen_Base::isSafeName(object->getName()))
            return false;
        std::wstring text = std::wstring(kind) + L" \"" + schema::shownSchemaName(object->getSchemaName().toString()) +
                            L"\".\"" + schema::shownSchemaName(object->getName().toString()) +
                            L"\" is not dropped: its name holds a control character.";
        *log_ << L"WARNING: " << text << L'\n';
        leftOutRebuilds_.push_back(std::move(text));
        return true;
    });
}

void DbBrenix::leaveOutUnwritableSchemas(bool triggersOnly)
{
    SyncAnalysisLists& l = lists_;
    UnwritableOwners filter(schemaMappings_);
    filter.working(l.dropSchemaTriggers);
    filter.reference(l.createSchemaTriggers);
    filter.deltas(l.modifySchemaTriggers);
    filter.deltas(l.rebuildSchemaTriggers);
    if (!triggersOnly) {
        filter.working(l.dropDbLinks);
        filter.reference(l.createDbLinks);
        filter.deltas(l.modifyDbLinks);
        filter.deltas(l.rebuildDbLinks);
        filter.working(l.dropLibraries);
        filter.reference(l.createLibraries);
        filter.deltas(l.modifyLibraries);
        filter.deltas(l.rebuildLibraries);
        filter.working(l.dropSynonyms);
        filter.reference(l.createSynonyms);
        filter.deltas(l.modifySynonyms);
        filter.deltas(l.rebuildSynonyms);
        filter.working(l.dropSequences);
        filter.reference(l.createSequences);
        filter.deltas(l.modifySequences);
        filter.deltas(l.rebuildSequences);
        filter.working(l.dropClusters);
        filter.reference(l.createClusters);
        filter.deltas(l.modifyClusters);
        filter.pairs(l.rebuildClusters);
        filter.working(l.dropTables);
        filter.reference(l.createTables);
        filter.deltas(l.modifyTables);
        filter.pairs(l.rebuildTables);
        filter.working(l.dropViews);
        filter.reference(l.createViews);
        filter.deltas(l.modifyViews);
        filter.deltas(l.rebuildViews);
        filter.working(l.dropFunctions);
        filter.reference(l.createFunctions);
        filter.deltas(l.modifyFunctions);
        filter.deltas(l.rebuildFunctions);
        filter.working(l.dropProcedures);
        filter.reference(l.createProcedures);
        filter.deltas(l.modifyProcedures);
        filter.deltas(l.rebuildProcedures);
        filter.working(l.dropPackages);
        filter.reference(l.createPackages);
        filter.deltas(l.modifyPackages);
        filter.deltas(l.rebuildPackages);
        filter.working(l.dropUDTs);
        filter.reference(l.createUDTs);
        filter.deltas(l.modifyUDTs);
        filter.deltas(l.rebuildUDTs);
    }
    leaveOutUnnamableDrop(l.dropSchemaTriggers, L"Trigger");
    leaveOutUnnamable(l.createSchemaTriggers, L"Trigger");
    leaveOutUnnamable(l.modifySchemaTriggers, L"Trigger");
    leaveOutUnnamable(l.rebuildSchemaTriggers, L"Trigger");
    if (!triggersOnly) {
        leaveOutUnnamable(l.createDbLinks, L"Database link");
        leaveOutUnnamable(l.modifyDbLinks, L"Database link");
        leaveOutUnnamable(l.rebuildDbLinks, L"Database link");
        leaveOutUnnamable(l.createLibraries, L"Library");
        leaveOutUnnamable(l.modifyLibraries, L"Library");
        leaveOutUnnamable(l.rebuildLibraries, L"Library");
        leaveOutUnnamable(l.createSynonyms, L"Synonym");
        leaveOutUnnamable(l.modifySynonyms, L"Synonym");
        leaveOutUnnamable(l.rebuildSynonyms, L"Synonym");
        leaveOutUnnamable(l.createSequences, L"Sequence");
        leaveOutUnnamable(l.modifySequences, L"Sequence");
        leaveOutUnnamable(l.rebuildSequences, L"Sequence");
        leaveOutUnnamable(l.createClusters, L"Cluster");
        leaveOutUnnamable(l.modifyClusters, L"Cluster");
        leaveOutUnnamable(l.rebuildClusters, L"Cluster");
        leaveOutUnnamableTables();
        leaveOutUnnamable(l.createViews, L"View");
        leaveOutUnnamable(l.modifyViews, L"View");
        leaveOutUnnamable(l.rebuildViews, L"View");
        leaveOutUnnamable(l.createFunctions, L"Function");
        leaveOutUnnamable(l.modifyFunctions, L"Function");
        leaveOutUnnamable(l.rebuildFunctions, L"Function");
        leaveOutUnnamable(l.createProcedures, L"Procedure");
        leaveOutUnnamable(l.modifyProcedures, L"Procedure");
        leaveOutUnnamable(l.rebuildProcedures, L"Procedure");
        leaveOutUnnamable(l.createPackages, L"Package");
        leaveOutUnnamable(l.modifyPackages, L"Package");
        leaveOutUnnamable(l.rebuildPackages, L"Package");
        leaveOutUnnamable(l.createUDTs, L"Type");
        leaveOutUnnamable(l.modifyUDTs, L"Type");
        leaveOutUnnamable(l.rebuildUDTs, L"Type");
        leaveOutUnnamableDrop(l.dropDbLinks, L"Database link");
        leaveOutUnnamableDrop(l.dropLibraries, L"Library");
        leaveOutUnnamableDrop(l.dropSynonyms, L"Synonym");
        leaveOutUnnamableDrop(l.dropSequences, L"Sequence");
        leaveOutUnnamableDrop(l.dropClusters, L"Cluster");
        leaveOutUnnamableDrop(l.dropTables, L"Table");
        leaveOutUnnamableDrop(l.dropViews, L"View");
        leaveOutUnnamableDrop(l.dropFunctions, L"Function");
        leaveOutUnnamableDrop(l.dropProcedures, L"Procedure");
        leaveOutUnnamableDrop(l.dropPackages, L"Package");
        leaveOutUnnamableDrop(l.dropUDTs, L"Type");
    }
    for (const sql::Identifier& owner : filter.owners()) {
        if (!leftOutSchemas_.insert(owner).second)
            continue;
        std::wstring text = L"Schema \"" + schema::shownSchemaName(owner.toString()) +
                            L"\" left out: its name cannot be written in a CONNECT line.";
        *log_ << L"WARNING: " << text << L'\n';
        leftOutRebuilds_.push_back(std::move(text));
    }
}

bool DbBrenix::leavesOutGrantor(std::wostream& out, const sql::Identifier& grantor)
{
    if (writableOwner(grantor))
        return false;
    const std::wstring text = L"Grant by \"" + schema::shownSchemaName(grantor.toString()) +
                              L"\" left out: the grantor's name cannot be written in a CONNECT line.";
    *log_ << L"WARNING: " << text << L'\n';
    writeWarningComment(out, text);
    return true;
}

void DbBrenix::leaveOutSubstitutedLinks(bool usePasswordTemplates)
{
    const auto leavesOut = [&](const schema::DatabaseLink& link, const schema::DatabaseLink& shown) {
        if (!linkNeedsUnsafeSubstitution(link, link.getSchemaName(nullptr), usePasswordTemplates))
            return false;
        std::wstring text = L"Database link \"" + schema::shownSchemaName(shown.getSchemaName().toString()) + L"\".\"" +
                            schema::shownSchemaName(shown.getName().toString()) + L"\" left out: " +
                            linkSubstitutionReason();
        *log_ << L"WARNING: " << text << L'\n';
        leftOutRebuilds_.push_back(std::move(text));
        return true;
    };
    std::erase_if(lists_.createDbLinks, [&](const schema::SchemaObject* object) {
        const auto& link = static_cast<const schema::DatabaseLink&>(*object);
        return leavesOut(link, link);
    });
    // The working link of a re-build stays as it is.
    std::erase_if(lists_.rebuildDbLinks,
                  [&](const DbLinkDelta* delta) { return leavesOut(*delta->getNew(), *delta->getOld()); });
}

void DbBrenix::leaveOutUnwritableTriggerRebuilds()
{
    dropLeftOutRebuilds(lists_.rebuildSchemaTriggers, L"Trigger",
                        [this](const schema::Trigger& trigger) { return leavesOutTrigger(trigger); });
}

void DbBrenix::writeWarningComment(std::wostream& out, const std::wstring& text)
{
    // A captured name must not end the comment early.
    out << L"/* WARNING: ";
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        out << text[pos];
        if (text[pos] == L'*' && pos + 1 < text.size() && text[pos + 1] == L'/')
            out << L' ';
    }
    out << L" */\n";
}

void DbBrenix::writeLeftOutRebuilds(std::wostream& out) const
{
    for (const std::wstring& text : leftOutRebuilds_)
        writeWarningComment(out, text);
    if (!leftOutRebuilds_.empty())
        out << L'\n';
}

} // namespace orvo::delta
