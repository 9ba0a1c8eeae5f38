/*
 * Keeps the choice of LibraryImpl inside create(), so callers need only the interface.
 */
#include "schema/Library.h"

#include "schema/LibraryImpl.h"

namespace orvo::schema {

Library::~Library() = default;

std::unique_ptr<Library> Library::create()
{
    return std::make_unique<LibraryImpl>();
}

} // namespace orvo::schema
