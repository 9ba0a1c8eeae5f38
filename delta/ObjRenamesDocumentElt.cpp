/*
 * Keeps the renames between the handler that delivers them as a raw pointer and the caller that
 * takes them out, so they are deleted if nobody does.
 */
#include "delta/ObjRenamesDocumentElt.h"

#include "delta/SchemaObjectRenames.h"

namespace orvo::delta {

ObjRenamesParentElt::~ObjRenamesParentElt() = default;

ObjRenamesDocumentElt::ObjRenamesDocumentElt() = default;

ObjRenamesDocumentElt::~ObjRenamesDocumentElt() = default;

void ObjRenamesDocumentElt::setObjectRenames(SchemaObjectRenames* renames)
{
    renames_.reset(renames);
}

std::unique_ptr<SchemaObjectRenames> ObjRenamesDocumentElt::releaseObjectRenames() noexcept
{
    return std::move(renames_);
}

} // namespace orvo::delta
