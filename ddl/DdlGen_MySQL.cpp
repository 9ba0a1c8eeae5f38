// MySQL identifier rules: back-quotes and the MySQL reserved words.
#include "ddl/DdlGen_MySQL.h"

#include "ddl/ReservedWords.h"
#include "foundation/util/CharClass.h"

#include <string_view>

namespace orvo::schema {

// Sets the back-quote as the quoting character and decides which identifiers count as plain. The
// name test goes from left to right, gives up at the first character that breaks the rule, and
// looks up reserved words last.
DdlGen_MySQL::DdlGen_MySQL(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Base(options, schemaMap)
{
    quoteChar_ = L'`';
}

DdlGen_MySQL::DdlGen_MySQL(const DdlGen_MySQL& other) = default;

DdlGen_MySQL::~DdlGen_MySQL() = default;

bool DdlGen_MySQL::isPlainIdentifier(const sql::Identifier& name) const
{
    if (name.empty())
        return false;
    const wchar_t first = *name.begin();
    if (!util::isDigit(first) && !util::isUpper(first))
        return false;
    // Starts true for both 12 and 1A; the A clears it later, so 12 is refused and 1A goes on to
    // the reserved-word test.
    bool digitsOnly = util::isDigit(first);
    for (const wchar_t* ch = name.begin() + 1; ch != name.end(); ++ch) {
        if (util::isDigit(*ch))
            continue;
        if (!util::isUpper(*ch) && *ch != L'_' && *ch != L'$')
            return false;
        digitsOnly = false;
    }
    return !digitsOnly && !isMySqlReservedWord(std::wstring_view(name.begin(), name.size()));
}

} // namespace orvo::schema
