/*
 * Defines the interface's destructor and a factory that returns the implementation as its base
 * type.
 */
#include "schema/DatabaseLink.h"

#include "schema/DatabaseLinkImpl.h"

namespace orvo::schema {

DatabaseLink::~DatabaseLink() = default;

std::unique_ptr<DatabaseLink> DatabaseLink::create()
{
    return std::make_unique<DatabaseLinkImpl>();
}

} // namespace orvo::schema
