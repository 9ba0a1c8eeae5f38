// Materialized views: Oracle only, so the neutral writers write nothing.
#include "ddl/DdlGen_Base.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Base::writeCreateMatView(std::wostream&, const MatView&) {}

void DdlGen_Base::writeDropMatView(std::wostream&, const MatView&) {}

void DdlGen_Base::writeDropMatViewKeepingTable(std::wostream&, const MatView&) {}

void DdlGen_Base::writeCompileMatView(std::wostream&, const MatView&) {}

void DdlGen_Base::renameMatView(std::wostream&, const sql::Identifier&, const sql::Identifier&, const sql::Identifier&)
{
}

} // namespace orvo::schema
