/*
 * Keeps users of the interface independent of the DirectoryImpl header.
 */
#include "schema/Directory.h"

#include "schema/DirectoryImpl.h"

namespace orvo::schema {

Directory::~Directory() = default;

std::unique_ptr<Directory> Directory::create()
{
    return std::make_unique<DirectoryImpl>();
}

} // namespace orvo::schema
