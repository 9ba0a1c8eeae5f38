/*
 * Supplies the body of the pure virtual destructor, which derived destructors call and could not
 * link without.
 */
#include "schema/TableOfType.h"

namespace orvo::schema {

TableOfType::~TableOfType() = default;

} // namespace orvo::schema
