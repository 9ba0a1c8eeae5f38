// The dependencies of one schema object: a copy-on-write handle over a shared DepColl.
#pragma once

#include "foundation/sql/Identifier.h"

namespace orvo::schema {

class DepColl;
class SchemaDependency;
class SchemaObject;

class SchemaDependencyColl {
public:
    /// No owner; shares the empty list.
    SchemaDependencyColl();
    explicit SchemaDependencyColl(SchemaObject* owner);
    /// Same owner; shares the source's list.
    SchemaDependencyColl(const SchemaDependencyColl& other);
    ~SchemaDependencyColl();
    /// Shares the other's list; keeps this holder's owner.
    SchemaDependencyColl& operator=(const SchemaDependencyColl& other);

    /// Appends the entry and takes ownership once it is stored; a null pointer is ignored.
    void add(SchemaDependency* dependency);

    bool empty() const;
    unsigned getCount() const;
    /// The entry at a 0-based index; std::out_of_range at or beyond the count.
    const SchemaDependency* getDependency(unsigned index) const;

    SchemaObject* getOwner() const { return owner_; }
    /// The owner's schema name through the optional mapping; empty without owner.
    const sql::Identifier& getOwnerName(const IdentMap* map = nullptr) const;

    /// True when both share one list value.
    bool sharesWith(const SchemaDependencyColl& other) const { return list_ == other.list_; }

private:
    void makePrivate();

    SchemaObject* owner_;
    DepColl* list_;
};

} // namespace orvo::schema
