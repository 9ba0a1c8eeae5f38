/*
 * Defines the abstract base's destructor out of line for the derived deltas.
 */
#include "delta/TableOrgDelta.h"

namespace orvo::delta {

TableOrgDelta::~TableOrgDelta() = default;

} // namespace orvo::delta
