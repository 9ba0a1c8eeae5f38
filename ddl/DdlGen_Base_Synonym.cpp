// Synonyms: Oracle only, so the neutral writers write nothing.
#include "ddl/DdlGen_Base.h"

#include <ostream>

namespace orvo::schema {

void DdlGen_Base::writeSynonymName(std::wostream&, const Synonym&) {}

void DdlGen_Base::writeCreateSynonym(std::wostream&, const Synonym&) {}

void DdlGen_Base::writeDropSynonym(std::wostream&, const Synonym&) {}

void DdlGen_Base::renameSynonym(std::wostream&, const sql::Identifier&, const sql::Identifier&, const sql::Identifier&)
{
}

} // namespace orvo::schema
