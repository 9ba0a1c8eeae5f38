/*
 * Stores both style numbers unchecked and gives the virtual destructor its one definition.
 */
#include "ddl/DdlOptions.h"

namespace orvo::schema {

DdlOptions::DdlOptions(int identifierStyle, int keywordStyle)
    : identifierStyle(identifierStyle), keywordStyle(keywordStyle)
{
}

DdlOptions::~DdlOptions() = default;

} // namespace orvo::schema
