// The table compression forms of Oracle 11g Release 2.
#include "ddl/DdlGen_Ora11R2.h"

#include <iterator>
#include <ostream>

namespace orvo::schema {

// Uses the compression code as an index into a fixed list of clauses, so the order of the list
// must match the codes: 2 gives "compress for oltp". A code of -1 writes nothing, and one past the
// list, such as 7, gives plain "compress".
void DdlGen_Ora11R2::writeCompressionClause(std::wostream& out, int indent, int compression)
{
    static const wchar_t* const kForms[] = {
        L"nocompress",
        L"compress basic",
        L"compress for oltp",
        L"compress for query low",
        L"compress for query high",
        L"compress for archive low",
        L"compress for archive high",
    };
    if (compression == -1)
        return;
    const bool known = compression >= 0 && compression < static_cast<int>(std::size(kForms));
    writeKeywordLine(out, indent, known ? kForms[compression] : L"compress");
}

} // namespace orvo::schema
