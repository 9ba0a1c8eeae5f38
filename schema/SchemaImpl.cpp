/*
 * Keeps a schema's objects in one name-ordered map per kind and manages their lifetime. The add
 * methods for owned objects go through store(), which files the object under its name and moves a
 * replaced one to the displaced list of its kind. The find methods read the same maps without
 * changing them. Because the maps hold raw pointers, the destructor has to pass each one to
 * destroy(), which also frees the displaced objects of that kind.
 */
#include "schema/SchemaImpl.h"

#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/DbObjectVisitor.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"

#include <algorithm>
#include <iterator>

namespace orvo::schema {

namespace {

// Uses find() rather than operator[], which would insert a null entry for an unknown name and
// could not be called on a const map.
template <class Map> typename Map::mapped_type lookUp(const Map& map, const sql::Identifier& name)
{
    auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

SchemaImpl::SchemaImpl(Database* database) : database_(database) {}

SchemaImpl::~SchemaImpl()
{
    // Tables, views and clusters go before the indexes and triggers that hang on them, so that
    // every index detaches from a live table.
    destroy(directories_, Kind::Directory);
    destroy(libraries_, Kind::Library);
    destroy(databaseLinks_, Kind::DatabaseLink);
    destroy(synonyms_, Kind::Synonym);
    destroy(sequences_, Kind::Sequence);
    destroy(clusters_, Kind::Cluster);
    destroy(tables_, Kind::Table);
    destroy(views_, Kind::View);
    destroy(matViews_, Kind::MatView);
    destroy(functions_, Kind::Function);
    destroy(procedures_, Kind::Procedure);
    destroy(packages_, Kind::Package);
    destroy(udts_, Kind::UDT);
    destroy(indexes_, Kind::Index);
    destroy(triggers_, Kind::Trigger);
    // Drops pointers only; the list owns none of its triggers.
    eventTriggers_.clear();
}

// Does everything that may throw first: growing the displaced list and inserting the map entry. If
// either throws, the object still belongs to the caller and no stored object has been replaced.
// The map key is taken from the object's name at this moment, so renaming the object later does
// not move its entry.
template <class Map, class Object> void SchemaImpl::store(Map& map, Object* object, Kind kind)
{
    if (!object)
        return;
    auto& displaced = displaced_[static_cast<int>(kind)];
    // One search: the place found is the hint for a new entry. Objects mostly come in name order (a snapshot is
    // written so), so a name after the last one needs no search.
    const sql::Identifier& name = object->getName();
    // With keys A and C, adding D compares it with C and takes end() at once; adding B searches
    // and gets C, the right hint for inserting before it.
    auto entry = !map.empty() && map.key_comp()(std::prev(map.end())->first, name) ? map.end() : map.lower_bound(name);
    // lower_bound gives the first key not less than the name, so the key is equal when the name is
    // not less than it either.
    const bool found = entry != map.end() && !map.key_comp()(name, entry->first);
    if (found && entry->second != object) {
        // Makes room now so that the emplace_back below cannot allocate. Capacity grows 0, 4, 8,
        // 16, which keeps repeated replacements from reallocating each time.
        if (displaced.size() == displaced.capacity())
            displaced.reserve(std::max<std::size_t>(4, 2 * displaced.capacity()));
    } else if (!found) {
        // The null value is a placeholder until the object is assigned below; it also tells the
        // later check that nothing was replaced.
        entry = map.emplace_hint(entry, name, nullptr);
    }

    // Nothing below can fail: the schema owns the object from here on.
    object->setDatabase(database_);
    // Adding the object already stored under this name displaces nothing; otherwise it would be
    // owned by both the map and the list.
    if (entry->second && entry->second != object)
        displaced.emplace_back(entry->second);
    entry->second = object;
    // An object that was displaced earlier and comes back must not be owned twice.
    auto again = std::find_if(displaced.begin(), displaced.end(),
                              [object](const std::unique_ptr<SchemaObject>& held) { return held.get() == object; });
    if (again != displaced.end()) {
        // Releasing comes before erasing, since erase would delete the object. Example: T1 is
        // stored, T2 replaces it, then T1 is added again. T2 joins the list, T1 leaves it, and the
        // map holds T1.
        again->release();
        displaced.erase(again);
    }
}

// Frees the objects in the map first, then those displaced from it. The kind must be the one
// passed to store() for this map, or another kind's displaced objects would be deleted at this
// stage.
template <class Map> void SchemaImpl::destroy(Map& map, Kind kind) noexcept
{
    for (auto& entry : map) {
        delete entry.second;
        // A lookup made while the loop is still running finds null here instead of a pointer to a
        // deleted object.
        entry.second = nullptr;
    }
    map.clear();
    displaced_[static_cast<int>(kind)].clear();
}

int SchemaImpl::getObjectType() const
{
    return objtype::kSchema;
}

void SchemaImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitSchema(*this);
}

const sql::Identifier& SchemaImpl::getName(const IdentMap* map) const
{
    return sql::mapIdentifier(name_, map);
}

void SchemaImpl::addDirectory(Directory* directory)
{
    store(directories_, directory, Kind::Directory);
}

void SchemaImpl::addLibrary(Library* library)
{
    store(libraries_, library, Kind::Library);
}

void SchemaImpl::addDatabaseLink(DatabaseLink* link)
{
    store(databaseLinks_, link, Kind::DatabaseLink);
}

void SchemaImpl::addSynonym(Synonym* synonym)
{
    store(synonyms_, synonym, Kind::Synonym);
}

void SchemaImpl::addSequence(Sequence* sequence)
{
    store(sequences_, sequence, Kind::Sequence);
}

void SchemaImpl::addCluster(Cluster* cluster)
{
    store(clusters_, cluster, Kind::Cluster);
}

void SchemaImpl::addTable(Table* table)
{
    store(tables_, table, Kind::Table);
}

void SchemaImpl::addView(View* view)
{
    store(views_, view, Kind::View);
}

void SchemaImpl::addMatView(MatView* matView)
{
    store(matViews_, matView, Kind::MatView);
}

void SchemaImpl::addIndex(Index* index)
{
    store(indexes_, index, Kind::Index);
}

void SchemaImpl::addTrigger(Trigger* trigger)
{
    store(triggers_, trigger, Kind::Trigger);
}

// Bypasses store(): the trigger's database is left as it is, and adding the same trigger twice
// lists it twice.
void SchemaImpl::addEventTrigger(Trigger* trigger)
{
    eventTriggers_.push_back(trigger);
}

void SchemaImpl::addFunction(StoredFunction* function)
{
    store(functions_, function, Kind::Function);
}

void SchemaImpl::addProcedure(StoredProcedure* procedure)
{
    store(procedures_, procedure, Kind::Procedure);
}

void SchemaImpl::addPackage(StoredPackage* package)
{
    store(packages_, package, Kind::Package);
}

void SchemaImpl::addUDT(UDT* type)
{
    store(udts_, type, Kind::UDT);
}

// Each kind has its own map, so one name can occur in several and the order of the tests decides:
// with a table and a synonym both named T, the table is returned. Clusters, indexes, triggers,
// libraries, directories and database links are not searched.
SchemaObject* SchemaImpl::findObject(const sql::Identifier& name) const
{
    if (SchemaObject* found = findTable(name))
        return found;
    if (SchemaObject* found = findView(name))
        return found;
    if (SchemaObject* found = findMatView(name))
        return found;
    if (SchemaObject* found = findProcedure(name))
        return found;
    if (SchemaObject* found = findFunction(name))
        return found;
    if (SchemaObject* found = findPackage(name))
        return found;
    if (SchemaObject* found = findUDT(name))
        return found;
    if (SchemaObject* found = findSequence(name))
        return found;
    return findSynonym(name);
}

Directory* SchemaImpl::findDirectory(const sql::Identifier& name) const
{
    return lookUp(directories_, name);
}

Library* SchemaImpl::findLibrary(const sql::Identifier& name) const
{
    return lookUp(libraries_, name);
}

DatabaseLink* SchemaImpl::findDatabaseLink(const sql::Identifier& name) const
{
    return lookUp(databaseLinks_, name);
}

Synonym* SchemaImpl::findSynonym(const sql::Identifier& name) const
{
    return lookUp(synonyms_, name);
}

Sequence* SchemaImpl::findSequence(const sql::Identifier& name) const
{
    return lookUp(sequences_, name);
}

Cluster* SchemaImpl::findCluster(const sql::Identifier& name) const
{
    return lookUp(clusters_, name);
}

Table* SchemaImpl::findTable(const sql::Identifier& name) const
{
    return lookUp(tables_, name);
}

View* SchemaImpl::findView(const sql::Identifier& name) const
{
    return lookUp(views_, name);
}

MatView* SchemaImpl::findMatView(const sql::Identifier& name) const
{
    return lookUp(matViews_, name);
}

Index* SchemaImpl::findIndex(const sql::Identifier& name) const
{
    return lookUp(indexes_, name);
}

Trigger* SchemaImpl::findTrigger(const sql::Identifier& name) const
{
    return lookUp(triggers_, name);
}

// Constraints have no map of their own, so the tables are asked one after another and the cost
// grows with their number. store() leaves no null entry behind, which is why the entries are used
// unchecked.
TableConstraint* SchemaImpl::findConstraint(const sql::Identifier& name) const
{
    for (const auto& entry : tables_) {
        if (TableConstraint* found = entry.second->findConstraint(name))
            return found;
    }
    return nullptr;
}

StoredFunction* SchemaImpl::findFunction(const sql::Identifier& name) const
{
    return lookUp(functions_, name);
}

StoredProcedure* SchemaImpl::findProcedure(const sql::Identifier& name) const
{
    return lookUp(procedures_, name);
}

StoredPackage* SchemaImpl::findPackage(const sql::Identifier& name) const
{
    return lookUp(packages_, name);
}

UDT* SchemaImpl::findUDT(const sql::Identifier& name) const
{
    return lookUp(udts_, name);
}

} // namespace orvo::schema
