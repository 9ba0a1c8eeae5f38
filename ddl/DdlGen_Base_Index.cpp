// DROP INDEX and ALTER INDEX ... RENAME TO for every generator; index creation is Oracle only.
#include "ddl/DdlGen_Base.h"

#include "schema/Index.h"

#include <ostream>

namespace orvo::schema {

// Supplies the index statements that need no Oracle-only syntax: drop and rename fill in the word
// "index" and pass on to the shared statement writers. The create, alter and rebuild writers leave
// the stream untouched, and leavesOutIndex reports no index as left out.
void DdlGen_Base::writeCreateIndex(std::wostream&, const Index&, unsigned) {}

bool DdlGen_Base::leavesOutIndex(const Index&, unsigned) const
{
    return false;
}

void DdlGen_Base::writeDropIndex(std::wostream& out, const Index& index)
{
    // Only a domain index gets FORCE, with which Oracle drops it even if its indextype routine
    // fails. For other index types the null option leaves the clause out.
    writeDropStatement(out, L"index", index.getSchemaName(nullptr), index.getName(),
                       index.getIndexType() == Index::kDomain ? L"force" : nullptr);
}

void DdlGen_Base::writeRenameIndex(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                                   const sql::Identifier& newName)
{
    writeAlterRenameStatement(out, L"index", owner, oldName, newName);
}

void DdlGen_Base::writeAlterIndex(std::wostream&, const sql::Identifier&, const sql::Identifier&, const Index&,
                                  unsigned)
{
}

void DdlGen_Base::writeRebuildIndexPartition(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                             const IndexPartition&)
{
}

void DdlGen_Base::writeRebuildIndexSubpartition(std::wostream&, const sql::Identifier&, const sql::Identifier&,
                                                const IndexSubpartition&)
{
}

} // namespace orvo::schema
