/*
 * Makes SynonymImpl the class behind create(), so callers need only the interface.
 */
#include "schema/Synonym.h"

#include "schema/SynonymImpl.h"

namespace orvo::schema {

Synonym::~Synonym() = default;

std::unique_ptr<Synonym> Synonym::create()
{
    return std::make_unique<SynonymImpl>();
}

} // namespace orvo::schema
