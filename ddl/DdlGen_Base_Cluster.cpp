// Clusters: Oracle only, so the neutral writers write nothing.
#include "ddl/DdlGen_Base.h"

#include <ostream>

namespace orvo::schema {

// A call leaves the stream untouched: no statement head, terminator or warning comes out, so the
// caller cannot tell from the output that a cluster was passed over. The six writers behave alike
// in this.
void DdlGen_Base::writeCreateCluster(std::wostream&, const Cluster&, unsigned) {}

void DdlGen_Base::writeDropCluster(std::wostream&, const Cluster&) {}

void DdlGen_Base::writeRenameCluster(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                     const sql::Identifier&)
{
}

void DdlGen_Base::writeAlterCluster(std::wostream&, const Cluster&, unsigned) {}

void DdlGen_Base::writeClusterColumn(std::wostream&, int, const ClusterColumn&) {}

void DdlGen_Base::writeClusterTypeClause(std::wostream&, const Cluster&) {}

} // namespace orvo::schema
