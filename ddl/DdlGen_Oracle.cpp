// Oracle syntax shared by every Oracle release.
#include "ddl/DdlGen_Oracle.h"

#include "ddl/ReservedWords.h"
#include "foundation/util/CharClass.h"

#include <string_view>

namespace orvo::schema {

DdlGen_Oracle::DdlGen_Oracle(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Base(options, schemaMap) {}

DdlGen_Oracle::DdlGen_Oracle(const DdlGen_Oracle& other) = default;

DdlGen_Oracle::~DdlGen_Oracle() = default;

bool DdlGen_Oracle::isPlainIdentifier(const sql::Identifier& name) const
{
    if (name.empty() || !util::isUpper(*name.begin()))
        return false;
    for (const wchar_t* ch = name.begin() + 1; ch != name.end(); ++ch) {
        if (!util::isUpper(*ch) && !util::isDigit(*ch) && *ch != L'_' && *ch != L'$' && *ch != L'#')
            return false;
    }
    return !isOracleReservedWord(std::wstring_view(name.begin(), name.size()));
}

} // namespace orvo::schema
