// The names of the objects either side's capture left out: unknown, so the comparison pairs nothing with them.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"

#include <map>
#include <set>
#include <string>

namespace orvo::schema {
class Database;
class ForeignKey;
struct LeftOutObject;
class Trigger;
} // namespace orvo::schema

namespace orvo::delta {

class LeftOutNames {
public:
    /// The reference side's names pass through the mapping, as its objects do.
    LeftOutNames(const schema::Database& working, const schema::Database& reference, const IdentMap* mapping);

    bool empty() const noexcept;
    /// A table, view, cluster or any other object of a schema's shared name space.
    bool isObject(const sql::QualifiedName& name) const { return objects_.count(name) != 0; }
    bool isIndex(const sql::QualifiedName& name) const { return indexes_.count(name) != 0; }
    bool isConstraint(const sql::QualifiedName& name) const { return constraints_.count(name) != 0; }
    bool isTrigger(const sql::QualifiedName& name) const { return triggers_.count(name) != 0; }
    /// A foreign key left out, or one that refers to a table left out.
    bool isForeignKey(const schema::ForeignKey& key, const IdentMap* mapping) const;

private:
    void add(const schema::Database& database, const IdentMap* mapping);

    std::set<sql::QualifiedName> objects_;
    std::set<sql::QualifiedName> indexes_;
    std::set<sql::QualifiedName> constraints_;
    std::set<sql::QualifiedName> triggers_;
};

/// "<kind> "owner"."name" left out of the <side> capture: <reason>", every text in it shown escaped.
std::wstring describeLeftOut(const schema::LeftOutObject& object, const wchar_t* side);

/// The triggers of a table or view by name (through `mapping`), without those a capture left out.
template <class Triggers>
std::map<sql::QualifiedName, const schema::Trigger*> triggersByName(const Triggers& triggers, const IdentMap* mapping,
                                                                    const LeftOutNames* leftOut)
{
    std::map<sql::QualifiedName, const schema::Trigger*> byName;
    for (const auto* trigger : triggers) {
        sql::QualifiedName name = trigger->getQualifiedName(mapping);
        if (leftOut == nullptr || !leftOut->isTrigger(name))
            byName.emplace(std::move(name), trigger);
    }
    return byName;
}

} // namespace orvo::delta
