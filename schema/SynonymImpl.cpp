/*
 * Implements a synonym over a stored qualified name, translating the target's owner at the time of
 * reading and leaving the stored name as it is.
 */
#include "schema/SynonymImpl.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

SynonymImpl::SynonymImpl() = default;

SynonymImpl::SynonymImpl(const SynonymImpl& other) = default;

SynonymImpl::~SynonymImpl() = default;

int SynonymImpl::getObjectType() const
{
    return objtype::kSynonym;
}

void SynonymImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitSynonym(*this);
}

std::unique_ptr<Synonym> SynonymImpl::clone() const
{
    return std::make_unique<SynonymImpl>(*this);
}

sql::QualifiedName SynonymImpl::getObject(const IdentMap* map) const
{
    if (!map)
        return object_;
    // Only the owner goes through the map; the name part is taken over unchanged, and the result
    // is a new name.
    return sql::QualifiedName(getObjectOwner(map), object_.getName());
}

const sql::Identifier& SynonymImpl::getObjectOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(object_.getSchema(), map);
}

} // namespace orvo::schema
