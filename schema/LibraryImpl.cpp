/*
 * Implements the concrete library: construction ties the grants to their library, and accept() and
 * getObjectType() identify it to generic code.
 */
#include "schema/LibraryImpl.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

LibraryImpl::LibraryImpl() : grants_(this) {}

LibraryImpl::LibraryImpl(const LibraryImpl& other)
    : Library(other), fileName_(other.fileName_), agentDatabaseLink_(other.agentDatabaseLink_),
      dynamic_(other.dynamic_), valid_(other.valid_), grants_(this)
{
    // Assigned only after grants_ was built with this, so that the copy's grants belong to the
    // copy and not to the source.
    grants_ = other.grants_;
}

LibraryImpl::~LibraryImpl() = default;

int LibraryImpl::getObjectType() const
{
    return objtype::kLibrary;
}

void LibraryImpl::accept(DbObjectVisitor& visitor)
{
    // Picks the visitor method by the object's dynamic type, so callers need no cast.
    visitor.visitLibrary(*this);
}

std::unique_ptr<Library> LibraryImpl::clone() const
{
    return std::make_unique<LibraryImpl>(*this);
}

} // namespace orvo::schema
