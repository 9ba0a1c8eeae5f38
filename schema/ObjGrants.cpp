/*
 * Keeps the grants of one object in a reference-counted GrantColl that several handles may share.
 * Each handle holds one reference, taken on construction and given back on destruction. Edits to a
 * list go through makePrivate() first, so other handles do not see them, and renameTo() makes the
 * grants name the owner.
 */
#include "schema/ObjGrants.h"

#include "schema/GrantColl.h"
#include "schema/SchemaObject.h"

#include <algorithm>
#include <memory>

namespace orvo::schema {

namespace {

sql::QualifiedName qualifiedNameOf(const SchemaObject* object)
{
    return object ? object->getQualifiedName(nullptr) : sql::QualifiedName();
}

} // namespace

// The empty list is a retained object, so list_ is not null and the other methods use it
// unchecked.
ObjGrants::ObjGrants(SchemaObject* owner) : owner_(owner), list_(GrantColl::retainEmpty()) {}

ObjGrants::ObjGrants(const ObjGrants& other) : owner_(other.owner_), list_(other.list_)
{
    list_->retain();
}

ObjGrants::~ObjGrants()
{
    GrantColl::release(list_);
}

ObjGrants& ObjGrants::operator=(const ObjGrants& other)
{
    if (this == &other)
        return *this;
    if (list_ != other.list_) {
        other.list_->retain();
        GrantColl::release(list_);
        list_ = other.list_;
    }
    // The adopted grants still name the other's object. If the owners' names differ, this step
    // unshares the list again.
    renameTo(qualifiedNameOf(owner_));
    return *this;
}

void ObjGrants::makePrivate()
{
    if (!list_->isShared())
        return;
    // The copy is made before the old reference is released, so list_ stays usable if copying
    // throws.
    auto copy = std::make_unique<GrantColl>(list_->grants());
    GrantColl::release(list_);
    list_ = copy.release();
}

// Only a list that names another object is unshared, so copies of unchanged objects keep sharing.
void ObjGrants::renameTo(const sql::QualifiedName& object)
{
    const auto& grants = list_->grants();
    const bool differs =
        std::any_of(grants.begin(), grants.end(), [&](const Priv& grant) { return grant.object_ != object; });
    if (!differs)
        return;
    makePrivate();
    // makePrivate() may have replaced list_, so the grants are fetched again instead of using the
    // reference taken above.
    for (Priv& grant : list_->grants())
        grant.object_ = object;
}

void ObjGrants::addGrant(const sql::Identifier& grantor, const sql::Identifier& grantee, bool grantOption, int privType)
{
    // Must precede the lookup, which may change a grant in place.
    makePrivate();
    auto& grants = list_->grants();
    for (Priv& grant : grants) {
        // Raw identifiers: an empty grantor and the owner's name as grantor are different grants.
        if (grant.grantor_ == grantor && grant.grantee_ == grantee && grant.privType_ == privType) {
            if (grantOption)
                grant.grantOption_ = 1;
            return;
        }
    }
    grants.emplace_back(qualifiedNameOf(owner_), grantor, grantee, privType, grantOption);
}

void ObjGrants::clear()
{
    if (list_->grants().empty())
        return;
    // Switching to the empty list leaves the grants of other sharing handles intact and needs no
    // copy.
    GrantColl* empty = GrantColl::retainEmpty();
    GrantColl::release(list_);
    list_ = empty;
}

void ObjGrants::setOwner(SchemaObject* owner)
{
    if (!list_->grants().empty())
        renameTo(qualifiedNameOf(owner));
    owner_ = owner;
}

const sql::Identifier& ObjGrants::getOwnerName(const IdentMap* map) const
{
    return owner_ ? owner_->getSchemaName(map) : sql::EMPTY();
}

bool ObjGrants::isEmpty() const
{
    return list_->grants().empty();
}

unsigned ObjGrants::getCount() const
{
    return static_cast<unsigned>(list_->grants().size());
}

// Iterators point into the current list; adding a grant, clearing, assigning or changing the owner
// can invalidate them.
ObjGrants::const_iterator ObjGrants::begin() const
{
    return list_->grants().begin();
}

ObjGrants::const_iterator ObjGrants::end() const
{
    return list_->grants().end();
}

} // namespace orvo::schema
