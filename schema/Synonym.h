// A synonym of the schema model (interface).
#pragma once

#include "schema/SchemaObject.h"

#include <memory>

namespace orvo::schema {

class Synonym : public SchemaObject {
public:
    ~Synonym() override;

    /// A new, empty SynonymImpl.
    static std::unique_ptr<Synonym> create();

    virtual std::unique_ptr<Synonym> clone() const = 0;

    /// The object the synonym stands for.
    virtual void setObjectName(const sql::QualifiedName& object) = 0;
    /// Empty for a local target.
    virtual void setDatabaseLink(const sql::Identifier& link) = 0;
    /// The target with its owner through the map; the stored name when the map is null.
    virtual sql::QualifiedName getObject(const IdentMap* map) const = 0;
    /// The target's owner through the map.
    virtual const sql::Identifier& getObjectOwner(const IdentMap* map) const = 0;
    /// The target's name part.
    virtual const sql::Identifier& getObjectName() const = 0;
    /// Empty for a local target.
    virtual const sql::Identifier& getDatabaseLink() const = 0;

protected:
    Synonym() = default;
    Synonym(const Synonym&) = default;
};

} // namespace orvo::schema
