// Database links: the link-name writer; the statements are Oracle only.
#include "ddl/DdlGen_Base.h"

#include "foundation/util/CharClass.h"

#include <ostream>
#include <string>

namespace orvo::schema {

void DdlGen_Base::writeLinkName(std::wostream& out, const sql::Identifier& name)
{
    requireSafeName("DdlGen_Base::writeLinkName", name);
    // Link names are written as stored, periods and "@" included; anything else could change the
    // statement, so such a name is quoted.
    bool plain = !name.empty();
    for (const wchar_t ch : name) {
        if (!util::isLetter(ch) && !util::isDigit(ch) && ch != L'_' && ch != L'$' && ch != L'#' && ch != L'.' &&
            ch != L'@')
            plain = false;
    }
    if (plain) {
        out << name;
        return;
    }
    out << quoteChar_;
    for (const wchar_t ch : name) {
        if (ch == quoteChar_)
            out << quoteChar_;
        out << ch;
    }
    out << quoteChar_;
}

void DdlGen_Base::writeCreateDatabaseLink(std::wostream&, const DatabaseLink&, bool) {}

void DdlGen_Base::writeDatabaseLinkStatement(std::wostream&, const sql::Identifier&, const sql::Identifier&, bool,
                                             const std::wstring&, const std::wstring&, const std::wstring&,
                                             const std::wstring&, const std::wstring&, bool)
{
}

void DdlGen_Base::writeDropDatabaseLink(std::wostream&, const DatabaseLink&) {}

} // namespace orvo::schema
