/*
 * Holds the out-of-line parts of the materialized view: copying, visitor dispatch and the mapped
 * owner lookup.
 */
#include "schema/MatViewImpl.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

MatViewImpl::MatViewImpl() = default;

MatViewImpl::MatViewImpl(const MatViewImpl& other) = default;

MatViewImpl::~MatViewImpl() = default;

int MatViewImpl::getObjectType() const
{
    return objtype::kMatView;
}

void MatViewImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitMatView(*this);
}

std::unique_ptr<MatView> MatViewImpl::clone() const
{
    return std::make_unique<MatViewImpl>(*this);
}

const sql::Identifier& MatViewImpl::getMasterOwner(const IdentMap* map) const
{
    // Only the returned name goes through the map; masterOwner_ keeps what the setter stored.
    return sql::mapIdentifier(masterOwner_, map);
}

} // namespace orvo::schema
