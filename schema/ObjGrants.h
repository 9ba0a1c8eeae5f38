// The privileges granted on one object or column: a copy-on-write handle over a shared GrantColl.
#pragma once

#include "schema/Priv.h"

#include <vector>

namespace orvo::schema {

class GrantColl;
class SchemaObject;

class ObjGrants {
public:
    using const_iterator = std::vector<Priv>::const_iterator;

    /// Shares the empty list; the owner may be null.
    explicit ObjGrants(SchemaObject* owner);
    /// Same owner; shares the source's list.
    ObjGrants(const ObjGrants& other);
    /// Shares the other's list, keeps this owner and makes every grant name this owner.
    ObjGrants& operator=(const ObjGrants& other);
    ~ObjGrants();

    /// Adds a grant; when one with the same grantor, grantee and privilege exists, only raises its grant option.
    void addGrant(const sql::Identifier& grantor, const sql::Identifier& grantee, bool grantOption, int privType);
    /// Drops every grant.
    void clear();
    /// Sets the owner; the grants then name the new owner.
    void setOwner(SchemaObject* owner);
    SchemaObject* getOwner() const { return owner_; }
    /// The owner's schema name through the mapping; empty without owner.
    const sql::Identifier& getOwnerName(const IdentMap* map = nullptr) const;

    bool isEmpty() const;
    unsigned getCount() const;
    /// In the order of addition.
    const_iterator begin() const;
    const_iterator end() const;

    /// True when both share one list value.
    bool sharesWith(const ObjGrants& other) const { return list_ == other.list_; }

private:
    void makePrivate();
    void renameTo(const sql::QualifiedName& object);

    SchemaObject* owner_;
    GrantColl* list_;
};

} // namespace orvo::schema
