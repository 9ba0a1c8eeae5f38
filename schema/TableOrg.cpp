/*
 * Defines the virtual destructor that lets an organisation be deleted through a TableOrg pointer.
 */
#include "schema/TableOrg.h"

namespace orvo::schema {

TableOrg::~TableOrg() = default;

} // namespace orvo::schema
