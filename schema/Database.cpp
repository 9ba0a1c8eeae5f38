/*
 * Binds the abstract Database to DatabaseImpl, so callers need no concrete type.
 */
#include "schema/Database.h"

#include "schema/DatabaseImpl.h"

namespace orvo::schema {

Database::~Database() = default;

std::unique_ptr<Database> Database::create()
{
    return std::make_unique<DatabaseImpl>();
}

} // namespace orvo::schema
