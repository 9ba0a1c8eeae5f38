/*
 * Ties the grants to the program that contains them, on construction and on copying.
 */
#include "schema/StoredProgram.h"

namespace orvo::schema {

StoredProgram::StoredProgram() : grants_(this) {}

StoredProgram::StoredProgram(const StoredProgram& other) : ProgramUnit(other), grants_(this)
{
    grants_ = other.grants_;
}

StoredProgram::~StoredProgram() = default;

} // namespace orvo::schema
