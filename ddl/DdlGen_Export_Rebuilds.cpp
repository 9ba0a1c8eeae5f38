// The export generator's forwards for compiling materialized views and rebuilding index subpartitions.
#include "ddl/DdlGen_Export.h"

namespace orvo::schema {

void DdlGen_Export::writeCompileMatView(std::wostream& out, const MatView& matView)
{
    wrapped_->writeCompileMatView(out, matView);
}

void DdlGen_Export::writeRebuildIndexSubpartition(std::wostream& out, const sql::Identifier& owner,
                                                  const sql::Identifier& name, const IndexSubpartition& subpartition)
{
    wrapped_->writeRebuildIndexSubpartition(out, owner, name, subpartition);
}

} // namespace orvo::schema
