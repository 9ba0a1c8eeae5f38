// Directories: Oracle only, so the neutral writers write nothing.
#include "ddl/DdlGen_Base.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Base::writeCreateDirectory(std::wostream&, const Directory&, bool) {}

void DdlGen_Base::writeDropDirectory(std::wostream&, const Directory&) {}

} // namespace orvo::schema
