// The generator for plain SQL-92.
#include "ddl/DdlGen_SQL92.h"

#include "ddl/ReservedWords.h"
#include "foundation/util/CharClass.h"

#include <string_view>

namespace orvo::schema {

DdlGen_SQL92::DdlGen_SQL92(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Base(options, schemaMap) {}

DdlGen_SQL92::DdlGen_SQL92(const DdlGen_SQL92& other) = default;

DdlGen_SQL92::~DdlGen_SQL92() = default;

// The caller owns the copy; deleting it through the returned pointer works because the
// DdlGenerator destructor is virtual.
DdlGenerator* DdlGen_SQL92::clone() const
{
    return new DdlGen_SQL92(*this);
}

std::wstring DdlGen_SQL92::getServerName() const
{
    return L"SQL92";
}

bool DdlGen_SQL92::isPlainIdentifier(const sql::Identifier& name) const
{
    // The empty test has to come first, because the second test reads the first character.
    if (name.empty() || !util::isUpper(*name.begin()))
        return false;
    // EMP_2 passes this loop, while Emp stops at the m and gives false.
    for (const wchar_t* ch = name.begin() + 1; ch != name.end(); ++ch) {
        if (!util::isUpper(*ch) && !util::isDigit(*ch) && *ch != L'_')
            return false;
    }
    // Reached only by names of the right shape, so the word lookup sees no lower-case letters.
    return !isSql92ReservedWord(std::wstring_view(name.begin(), name.size()));
}

DdlGenerator* createSql92Generator(const DdlOptions& options, const std::wstring&, const IdentMap* schemaMap)
{
    return new DdlGen_SQL92(options, schemaMap);
}

} // namespace orvo::schema
