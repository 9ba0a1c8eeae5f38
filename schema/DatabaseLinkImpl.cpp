/*
 * Gives the concrete database link its type code, its visitor call and its copy, with defaulted
 * constructors and destructor.
 */
#include "schema/DatabaseLinkImpl.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

DatabaseLinkImpl::DatabaseLinkImpl() = default;

DatabaseLinkImpl::DatabaseLinkImpl(const DatabaseLinkImpl& other) = default;

DatabaseLinkImpl::~DatabaseLinkImpl() = default;

int DatabaseLinkImpl::getObjectType() const
{
    return objtype::kDatabaseLink;
}

void DatabaseLinkImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitDatabaseLink(*this);
}

std::unique_ptr<DatabaseLink> DatabaseLinkImpl::clone() const
{
    // Copies member by member, so the clone carries both passwords too.
    return std::make_unique<DatabaseLinkImpl>(*this);
}

} // namespace orvo::schema
