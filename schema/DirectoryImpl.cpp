/*
 * Builds, copies and dispatches a directory, whose grants are constructed with a pointer to the
 * object holding them.
 */
#include "schema/DirectoryImpl.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

DirectoryImpl::DirectoryImpl() : grants_(this) {}

DirectoryImpl::DirectoryImpl(const DirectoryImpl& other) : Directory(other), pathName_(other.pathName_), grants_(this)
{
    // The member is first built on this and then assigned, so the grants never name the source as
    // holder.
    grants_ = other.grants_;
}

DirectoryImpl::~DirectoryImpl() = default;

int DirectoryImpl::getObjectType() const
{
    return objtype::kDirectory;
}

void DirectoryImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitDirectory(*this);
}

std::unique_ptr<Directory> DirectoryImpl::clone() const
{
    return std::make_unique<DirectoryImpl>(*this);
}

} // namespace orvo::schema
