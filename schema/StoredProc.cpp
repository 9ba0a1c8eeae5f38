/*
 * Defines the destructor shared by stored functions and procedures.
 */
#include "schema/StoredProc.h"

namespace orvo::schema {

StoredProc::~StoredProc() = default;

} // namespace orvo::schema
