// Libraries: Oracle only, so the neutral writers write nothing.
#include "ddl/DdlGen_Base.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Base::writeCreateLibrary(std::wostream&, const Library&, bool) {}

void DdlGen_Base::writeDropLibrary(std::wostream&, const Library&) {}

} // namespace orvo::schema
