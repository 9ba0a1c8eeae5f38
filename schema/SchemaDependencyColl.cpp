/*
 * Implements a reference-counted, copy-on-write list of dependencies. Copies and assignments share
 * one DepColl; add() first gives the handle a list of its own. A handle starts on the shared empty
 * list, so list_ is never null and the readers need no check.
 */
#include "schema/SchemaDependencyColl.h"

#include "schema/DepColl.h"
#include "schema/SchemaObject.h"

#include <stdexcept>

namespace orvo::schema {

SchemaDependencyColl::SchemaDependencyColl() : SchemaDependencyColl(nullptr) {}

SchemaDependencyColl::SchemaDependencyColl(SchemaObject* owner) : owner_(owner), list_(DepColl::retainEmpty()) {}

SchemaDependencyColl::SchemaDependencyColl(const SchemaDependencyColl& other) : owner_(other.owner_), list_(other.list_)
{
    list_->retain();
}

SchemaDependencyColl::~SchemaDependencyColl()
{
    DepColl::release(list_);
}

SchemaDependencyColl& SchemaDependencyColl::operator=(const SchemaDependencyColl& other)
{
    // Handles already on the same list, self-assignment included, leave the count alone.
    if (list_ != other.list_) {
        other.list_->retain();
        DepColl::release(list_);
        list_ = other.list_;
    }
    return *this;
}

void SchemaDependencyColl::makePrivate()
{
    if (!list_->isShared())
        return;
    // The copy is finished before the old reference is released, so a failed allocation leaves the
    // handle unchanged.
    std::unique_ptr<DepColl> copy = list_->entries().empty() ? std::make_unique<DepColl>() : list_->copy();
    DepColl::release(list_);
    list_ = copy.release();
}

void SchemaDependencyColl::add(SchemaDependency* dependency)
{
    if (!dependency)
        return;
    // Must come before the append, or the entry would appear in every handle that shares the list.
    makePrivate();
    list_->entries().emplace_back(dependency);
}

bool SchemaDependencyColl::empty() const
{
    return list_->entries().empty();
}

unsigned SchemaDependencyColl::getCount() const
{
    return static_cast<unsigned>(list_->entries().size());
}

const SchemaDependency* SchemaDependencyColl::getDependency(unsigned index) const
{
    if (index >= list_->entries().size())
        throw std::out_of_range("SchemaDependencyColl::getDependency(): index is out of range");
    return list_->entries()[index].get();
}

const sql::Identifier& SchemaDependencyColl::getOwnerName(const IdentMap* map) const
{
    return owner_ ? owner_->getSchemaName(map) : sql::EMPTY();
}

} // namespace orvo::schema
