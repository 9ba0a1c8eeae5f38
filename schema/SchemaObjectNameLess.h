// Orders schema objects by owner, then name, in identifier order.
#pragma once

#include "schema/SchemaObject.h"

namespace orvo::schema {

/// The owner is taken as stored; a mapping given at construction is kept for callers that pass one and
/// is not used.
class SchemaObjectNameLess {
public:
    explicit SchemaObjectNameLess(const IdentMap* mapping = nullptr) noexcept : mapping_(mapping) {}

    bool operator()(const SchemaObject* a, const SchemaObject* b) const noexcept
    {
        const sql::Identifier& ownerA = a->getSchemaName();
        const sql::Identifier& ownerB = b->getSchemaName();
        if (ownerA < ownerB)
            return true;
        if (ownerB < ownerA)
            return false;
        return a->getName() < b->getName();
    }
    bool operator()(const SchemaObject& a, const SchemaObject& b) const noexcept { return (*this)(&a, &b); }

    const IdentMap* mapping() const noexcept { return mapping_; }

private:
    const IdentMap* mapping_;
};

} // namespace orvo::schema
